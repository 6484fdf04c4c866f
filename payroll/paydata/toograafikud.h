#pragma once

#include "payroll/paydata/palgaperparams.h"
#include "payroll/paydata/tooajaarvutus.h"
#include "payroll/paydata/toopalkfirma.h"

#include <QStringList>

// What a bulk working-time run did: whether it ran (false when the user
// cancelled one of its questions), how many persons and rows it touched, and
// what it passed over and why.
struct TTooaegTulemus {
    bool tehtud = false;
    int isikuid = 0;
    int ridu = 0;
    QStringList hoiatused;
    // The persons a totals run was asked to list, as it lists them.
    QString nimekiri;
};

// A person's working-time totals of a period, in hours.
struct TTooaegKokku {
    double norm = 0;
    double graafik = 0; // planned: the schedule without suspended days, less pauses
    double tegelik = 0; // actually worked
    double yle = 0; // worked - planned, negative when less was worked
    double pyhad = 0; // worked on public holidays
    double puhkep = 0; // worked on days without a schedule
    double oo = 0;
    double ohtu = 0;
    double paev = 0;
    // Overtime carried from earlier periods: overtime less what was paid,
    // cancelled or given as time off.
    double jaak = 0;
    // Overtime to pay: the period's overtime when above 0.
    double TasudaYle() const { return yle > 0 ? yle : 0; }
};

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

    // TOOAEG with the person's name; TOOAEG_KOKKU of the persons and
    // periods with the name, the period's dates, the card's TOOAEG_KASITSI,
    // the overtime carried in (TA_YLE_TUNDE_ALG) and the balance after the
    // period (TA_YLE_TUNDE_JAAK), both less the time given off.
    TPalkQuery quTooAeg;
    TPalkQuery quTooAegKokku;

    // --- the period's schedules
    // Replaces the selected employees' schedule rows of the period by the
    // rows of their descriptions, within their employment. Asks before
    // passing over employees without a description and before deleting
    // existing rows; not done when either answer is Cancel.
    TTooaegTulemus GenereeriTooGraafikud(const TPalgaPerArvutParams &params);
    // The person's schedule rows starting from the date on (to the end of
    // the to date when it is valid), with their pauses.
    void KustutaTooGraafik(int isik, const QDate &alates, const QDate &kuni);
    bool OnTooGraafikuid(int isik, const QDate &alates, const QDate &kuni);
    // A suspension was saved: the rows linked to it are unlinked and the
    // person's rows in its days linked, except rows of a locked pay period.
    // An open suspension (invalid end) runs on. Runs in the given
    // transaction; commits nothing.
    void SeoGraafikPeatumisega(
        int peatumiseId, int isik, db::Transaction &t, const QDate &algus, const QDate &lopp);

    // --- working times from the schedules
    // The selected persons' working time of the period, for persons not
    // entered by hand, replaced by their schedule rows split at the pauses.
    TTooaegTulemus KopeeriTooajadGraafikust(const TPalgaPerArvutParams &params);

    // --- totals
    // A person's totals of a period with the employment's dates (an invalid
    // end: still employed). A working time without an end counts nowhere
    // and is named in warnings.
    TTooaegKokku ArvutaTooaegKokku(int isik, const QDate &perAlgus, const QDate &perLopp,
        const QDate &tooAlgus, const QDate &tooLopp, QStringList *hoiatused = nullptr);
    // The norm hours of the window from the person's descriptions; false,
    // norm untouched, when no assignment overlaps the range.
    bool ArvutaNormKirjeldustest(int isik, double &norm, const QDate &vahemikAlgus, const QDate &vahemikLopp,
        const QDate &aknaAlgus, const QDate &aknaLopp);
    // Stores the totals of the person and period; the row's id. Commits
    // nothing.
    int SaveTooaegKokku(int isik, int perId, const TTooaegKokku &kokku);
    // The period run: for each selected person employed in the period,
    // unless only listing, the totals computed and stored; lists the
    // persons without totals (when asked) and those entered by hand whose
    // totals are not confirmed (when asked).
    TTooaegTulemus KontrolliTooajad(const TPalgaPerArvutParams &params, bool loetleTotalsita = false,
        bool loetleKinnitamata = false, bool ainultLoetle = false);

    void CloseAll();

private:
    struct TKokkuLugeja;
    TTooaegKokku arvutaKokku(TKokkuLugeja &lugeja, int isik, const QDate &perAlgus, const QDate &perLopp,
        const QDate &tooAlgus, const QDate &tooLopp, QStringList *hoiatused);
    void build();
    void buildKirjeldused();
    void buildIsikuGraafikud();
    void buildGraafikud();
    void buildTooAeg();
    TdmTooPalkFirma *m_palk;
};
