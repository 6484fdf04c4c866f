#pragma once

#include "payroll/paydata/tooajaarvutus.h"
#include "payroll/paydata/toopalkfirma.h"

// The schedule descriptions of the open company (with their rows and the
// rows' pauses), the persons' assignments to them, and the dated schedule
// rows with their pauses. Every dataset reads and writes through the
// payroll module's transaction, and each post or delete is committed at
// once keeping the context, as the module's other registers are.
class TdmTooGraafikud
{
public:
    explicit TdmTooGraafikud(TdmTooPalkFirma &palk);
    ~TdmTooGraafikud();

    TdmTooPalkFirma &Palk() const { return *m_palk; }

    TPalkQuery quTgKirjeldused;
    TPalkQuery quTgkRead; // of quTgKirjeldused
    TPalkQuery quTgkReaPaus; // of quTgkRead
    TPalkQuery quIsikuTooGraafikud;
    TPalkQuery quTooGraafik;
    TPalkQuery quTooGrPausid; // of quTooGraafik

    // The kind of a description: "Nädalapäevad", "Perioodiline", any other
    // value its number; while editing the number.
    static QString KirjelduseLiikText(const db::Field &field, bool display);

    // Typed times and date-times: empty clears the field; a text that is no
    // time (or date and time) is refused naming it, the field unchanged.
    static void OnTimeFieldSetText(db::Field &field, const QString &text);
    static void OnSetTimeStampFieldText(db::Field &field, const QString &text);

    // A description as the shift expansion reads it; empty rows when the
    // description is missing. Database errors reach the caller.
    TgKirjeldus LoeKirjeldus(int kirjeldusId);

    // The public holidays of the company's regulation country from start to
    // the day after end (the shortened eve of end looks there), read once.
    // Database errors reach the caller.
    PyhaOtsija Pyhad(const QDate &algus, const QDate &lopp);

    void CloseAll();

private:
    void build();
    TdmTooPalkFirma *m_palk;
};
