#pragma once

#include <QString>

// Small integer codes stored in many tables, as the words users see.

// The key word of a document class ("RAHA", "LADU", ...); "TUNDMATU" for a
// class without one. Fixed, not translated: callers also key by it.
QString GetDokClassKey(int dokClass);

// The kind of a built-in sub-account group by AKG_ID; "TUNDMATU" for any
// other. Fixed, not translated.
QString GetSubAccountGroupText(int groupId);

// The kind of a fixed-asset operation; "TUNDMATU" for any other. Fixed, not
// translated.
QString GetAssetOpText(int kind);

// Where a journal entry came from (KANDE_HEAD.PARITOLU), translated; "?"
// (as it is) for a code without a text.
QString GetEntryOriginText(int origin);

// The action of a document-log row (TOIMING), translated; empty for 0 and
// below, the number itself for a code without a text.
QString GetDokLogActionText(int action);

// A stored multi-line text on one grid row: every carriage return and line
// feed pair becomes one blank; a lone line feed or carriage return stays.
QString JoinCrLfLines(const QString &text);
