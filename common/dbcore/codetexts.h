#pragma once

#include "common/dbcore/maindata.h"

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

// Display texts of coded fields and the entry lists that use them. The main data module owns it
// (dmTolvarMainData->CodeTexts) and keeps it as long as it lives; every dataset here works on the
// owner's connections.
class TCodeTextsModule
{
    TdmTolvarMainData *const dm; // the owner

public:
    explicit TCodeTextsModule(TdmTolvarMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // Field text handlers that other modules bind or forward to. A null
    // value shows nothing.
    // ERR_TEXT of the import-session errors: one line for display (each CR LF
    // pair a blank), the stored text for editing.
    static QString quImpSessErrERR_TEXTGetText(const db::Field &field, bool display);
    // Document and entry STATE: its word for display, its number for editing.
    static QString OnDokStateFieldGetText(const db::Field &field, bool display);
    // DOK_KLASS of a posting problem: the class key for display, the number
    // for editing and for a class without a key.
    static QString quKonteerProblemsDOK_KLASSGetText(const db::Field &field, bool display);
    // TOIMING of a document log: the action's word for display and editing
    // alike; empty for 0 and below.
    static QString OnDokLogToimingGetText(const db::Field &field, bool display);

    // Entry search list (the search window adds its conditions); its STATE
    // column is required.
    db::Query quAvaKanne { &dm->dbFirma, &dm->trBaasAndmed };
    // Erroneous entries; the erroneous-entries window may replace the text.
    db::Query quHaigedKanded { &dm->dbFirma, &dm->trBaasAndmed };
    // The posting-problem log KONTER_PROB, edited; new keys from
    // GEN_KONTER_PROB_ID when a row is posted.
    db::Query quKonteerProblems { &dm->dbFirma, &dm->trBaasAndmed };
    void quAvaKanneAfterOpen(db::DataSet &dataSet);
    void quHaigedKandedAfterOpen(db::DataSet &dataSet);
    void quKonteerProblemsAfterOpen(db::DataSet &dataSet);
    void quKonteerProblemsBeforePost(db::DataSet &dataSet);
};
