#pragma once

#include <QString>

// The base language file: in base-file mode every translatable text that a
// run meets is written into it (the writer's operations are those of
// TmunLanguage and TmunLanguageDispatcher in munlanguage.h), and translators
// work from copies of it.

// False for values a translator has nothing to do with: empty, blank, "-",
// "...", "?" and anything without a letter.
bool LangValueIsWritten(const QString &value);

// False for message texts that a language file cannot give back under the
// same name: empty ones, those with "=" (the name of an entry ends at its
// first "="), with blanks at either end (entries are trimmed), starting with
// ";" (a comment) or written like a section header.
bool LangMessageKeyCanBeRead(const QString &key);
