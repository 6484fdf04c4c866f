// The period's schedules made from the persons' descriptions, the working
// times copied from them, and the link of schedule rows to contract
// suspensions.

#include "common/shell/language.h"
#include "payroll/paydata/tooajakokku.h"
#include "payroll/paydata/toograafikud.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QHash>

namespace
{

// Keeps the date and the clock reading and only relabels them as UTC, so 08:00 stays 08:00.
// Nothing is converted, and later arithmetic on the result meets no daylight-saving jump.
QDateTime SeinaKell(const QDateTime &dbAeg)
{
    return QDateTime(dbAeg.date(), dbAeg.time(), Qt::UTC);
}

// One suspension of a person; both the first and the last day belong to it.
struct Peatumine {
    int id = 0;
    QDate algus;
    QDate lopp; // invalid: open
};

// The company's suspension register may not be in every database this
// module opens; without it no schedule day is suspended.
bool OnPeatumisteTabel(db::Transaction &t)
{
    db::SqlStatement sql(&t);
    // The system catalogue is asked first because a select from a table that does not exist would
    // fail instead of returning no rows.
    sql.setSQL(
        QStringLiteral("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = 'TL_PEATUMISED'"));
    sql.ExecQuery();
    const bool on = sql.AsInteger(0) > 0;
    sql.Close();
    return on;
}

// Reads in one query the suspensions that overlap the interval, grouped by person. Each person's
// list is in id order, which decides the choice PaevaPeatumine makes. A person without suspensions
// has no entry, and without the table the whole result is empty.
QHash<int, QVector<Peatumine>> LoePeatumised(db::Transaction &t, const QDate &algus, const QDate &lopp)
{
    QHash<int, QVector<Peatumine>> tulem;
    if (!OnPeatumisteTabel(t)) return tulem;
    db::SqlStatement sql(&t);
    sql.setSQL(QStringLiteral("select I_K_ID, TL_PEATUMISE_ID, TL_P_ALGUS, TL_P_LOPP from TL_PEATUMISED\n"
                              "where TL_P_ALGUS <= :LOPP and (TL_P_LOPP is null or TL_P_LOPP >= :ALGUS)\n"
                              "order by I_K_ID, TL_PEATUMISE_ID"));
    sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    sql.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp);
    for (sql.ExecQuery(); !sql.Eof(); sql.Next())
        tulem[sql.AsInteger(0)].append(
            { sql.AsInteger(1), sql.AsDate(2), sql.IsNull(3) ? QDate() : sql.AsDate(3) });
    sql.Close();
    return tulem;
}

// The first suspension covering the day wins, so of two overlapping ones the lower id is taken.
// Zero means that none covers it; GenereeriTooGraafikud writes that as NULL.
int PaevaPeatumine(const QVector<Peatumine> &peatumised, const QDate &paev)
{
    for (const Peatumine &p : peatumised)
        if (p.algus <= paev && (!p.lopp.isValid() || p.lopp >= paev)) return p.id;
    return 0;
}

} // namespace

// --- schedules

bool TdmTooGraafikud::OnTooGraafikuid(int isik, const QDate &alates, const QDate &kuni)
{
    db::Transaction &t = m_palk->trTooPalkFirma;
    db::TransactionScope scope(t, db::TransactionScope::Join);
    db::SqlStatement sql(&t);
    sql.setSQL(
        QStringLiteral("SELECT COUNT(*) FROM TOOGRAAFIK WHERE I_K_ID = :I_K_ID AND TG_ALGUS >= :ALATES")
        + (kuni.isValid() ? QStringLiteral("\nAND TG_ALGUS < :KUNI") : QString()));
    sql.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    sql.ParamByName(QStringLiteral("ALATES")).setAsDate(alates);
    // TG_ALGUS carries a time of day, so the limit is the start of the next day. With kuni 31
    // March the test is "before 1 April", and a shift that starts on 31 March at 22:00 still
    // counts.
    if (kuni.isValid()) sql.ParamByName(QStringLiteral("KUNI")).setAsDate(kuni.addDays(1));
    sql.ExecQuery();
    const bool on = sql.AsInteger(0) > 0;
    sql.Close();
    scope.commitRetaining();
    return on;
}

// A row belongs to the day its shift starts on, so a night shift begun the evening before alates
// stays even though it runs into the interval. Without kuni everything from alates on goes. The
// delete is not committed here; that is left to the caller.
void TdmTooGraafikud::KustutaTooGraafik(int isik, const QDate &alates, const QDate &kuni)
{
    db::Transaction &t = m_palk->trTooPalkFirma;
    if (!t.Active()) t.StartTransaction();
    // The pauses go with their rows (the database cascades the delete).
    db::SqlStatement sql(&t);
    sql.setSQL(QStringLiteral("DELETE FROM TOOGRAAFIK WHERE I_K_ID = :I_K_ID AND TG_ALGUS >= :ALATES")
        + (kuni.isValid() ? QStringLiteral("\nAND TG_ALGUS < :KUNI") : QString()));
    sql.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    sql.ParamByName(QStringLiteral("ALATES")).setAsDate(alates);
    if (kuni.isValid()) sql.ParamByName(QStringLiteral("KUNI")).setAsDate(kuni.addDays(1));
    sql.ExecQuery();
    sql.Close();
}

// Works in two steps: first the suspension lets go of the rows it holds, then it takes the
// person's rows in the new interval. Moving a suspension from 1–10 March to 5–15 March thus frees
// 1–4 March as well. Rows for which KONTROLLI_P_PER_LUKUS reports a lock are left as they are in
// both steps. Nothing is committed here.
void TdmTooGraafikud::SeoGraafikPeatumisega(
    int peatumiseId, int isik, db::Transaction &t, const QDate &algus, const QDate &lopp)
{
    if (!t.Active()) t.StartTransaction();
    db::SqlStatement vabasta(&t);
    vabasta.setSQL(QStringLiteral(
        "UPDATE TOOGRAAFIK SET TL_PEATUMISE_ID = NULL WHERE TL_PEATUMISE_ID = :ID\n"
        "AND (SELECT ON_LUKUS FROM KONTROLLI_P_PER_LUKUS(TOOGRAAFIK.TG_ALGUS, TOOGRAAFIK.TG_LOPP)) = 0"));
    vabasta.ParamByName(QStringLiteral("ID")).setAsInteger(peatumiseId);
    vabasta.ExecQuery();
    vabasta.Close();
    // Without a start the call only unlinks, and the interval's end is then not looked at.
    if (!algus.isValid()) return;

    // Only rows without a suspension are taken, so a day already linked to another one keeps that
    // link. This is also why the release has to run first: the suspension's own rows must be NULL
    // again to be found.
    db::SqlStatement seo(&t);
    seo.setSQL(
        QStringLiteral(
            "UPDATE TOOGRAAFIK SET TL_PEATUMISE_ID = :ID WHERE I_K_ID = :I_K_ID AND TG_ALGUS >= :ALGUS\n"
            "AND TL_PEATUMISE_ID IS NULL\n"
            "AND (SELECT ON_LUKUS FROM KONTROLLI_P_PER_LUKUS(TOOGRAAFIK.TG_ALGUS, TOOGRAAFIK.TG_LOPP)) = 0")
        + (lopp.isValid() ? QStringLiteral("\nAND TG_ALGUS < :LOPP") : QString()));
    seo.ParamByName(QStringLiteral("ID")).setAsInteger(peatumiseId);
    seo.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
    seo.ParamByName(QStringLiteral("ALGUS")).setAsDate(algus);
    if (lopp.isValid()) seo.ParamByName(QStringLiteral("LOPP")).setAsDate(lopp.addDays(1));
    seo.ExecQuery();
    seo.Close();
}

namespace
{

// A chosen person employed in the period, once per description in force
// in it (once without one), in the order of persons and descriptions.
struct TGraafikuIsik {
    int isik = 0;
    QString nimi;
    int kirjeldus = 0; // 0: none in the period
    // An invalid kuni means the description has no end.
    QDateTime alates, kuni;
    QDate tooAlgus, tooLopp;
    // A person with a non-zero value here is left out of the warning about missing descriptions.
    int seos = 0;
};

// The description's period is tested in the join and not in the WHERE clause, so a person without
// a description in force still comes back, with kirjeldus 0. The employment dates are tested in
// the WHERE clause, so a person without a card of the current version drops out. The order by
// person is needed by GenereeriTooGraafikud, which deletes old rows when the person changes.
QVector<TGraafikuIsik> loeGraafikuIsikud(db::Transaction &t, const TPalgaPerArvutParams &params)
{
    const QDate perAlgus = params.periodStart, perLopp = params.periodEnd;
    QVector<TGraafikuIsik> read;
    db::SqlStatement sql(&t);
    sql.setSQL(
        QStringLiteral(
            "SELECT ISIKUTE_POHI.I_K_ID, ISIKUTE_POHI.ISIK_KOGUNIMI, "
            "ISIKU_TOOGRAAFIKUD.TG_KIRJELDUS_ID,\n"
            "ISIKU_TOOGRAAFIKUD.KEHTIV_ALATES, ISIKU_TOOGRAAFIKUD.KEHTIV_KUNI, "
            "ISIKU_KAARDID.TOOSUHE_ALATES,\n"
            "ISIKU_KAARDID.TOOSUHTE_LOPP, ISIKU_KAARDID.ISIKU_SEOS_LIIK\n"
            "FROM ISIKUTE_POHI\n"
            "LEFT JOIN ISIKU_KAARDID ON ISIKU_KAARDID.I_K_ID = ISIKUTE_POHI.I_K_ID\n"
            "AND ISIKU_KAARDID.VERSIOON = ISIKUTE_POHI.I_K_VERSIOON\n"
            "LEFT OUTER JOIN ISIKU_TOOGRAAFIKUD ON ISIKU_TOOGRAAFIKUD.I_K_ID = ISIKUTE_POHI.I_K_ID\n"
            "AND CAST(ISIKU_TOOGRAAFIKUD.KEHTIV_ALATES AS DATE) <= :LOPP\n"
            "AND (ISIKU_TOOGRAAFIKUD.KEHTIV_KUNI IS NULL OR CAST(ISIKU_TOOGRAAFIKUD.KEHTIV_KUNI AS DATE) "
            ">= :ALGUS)\n"
            "WHERE ISIKU_KAARDID.TOOSUHE_ALATES <= :LOPP\n"
            "AND (ISIKU_KAARDID.TOOSUHTE_LOPP IS NULL OR ISIKU_KAARDID.TOOSUHTE_LOPP >= :ALGUS)")
        + BuildIsikParamsWhere(params, QStringLiteral("ISIKUTE_POHI"), QStringLiteral(" AND "))
        + QStringLiteral("\nORDER BY ISIKUTE_POHI.I_K_ID, ISIKU_TOOGRAAFIKUD.KEHTIV_ALATES"));
    sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(perAlgus);
    sql.ParamByName(QStringLiteral("LOPP")).setAsDate(perLopp);
    for (sql.ExecQuery(); !sql.Eof(); sql.Next()) {
        TGraafikuIsik r;
        r.isik = sql.AsInteger(0);
        r.nimi = sql.AsString(1).trimmed();
        r.kirjeldus = sql.IsNull(2) ? 0 : sql.AsInteger(2);
        // The description's dates have a meaning only when the outer join found a description.
        if (r.kirjeldus) {
            r.alates = SeinaKell(sql.AsDateTime(3));
            if (!sql.IsNull(4)) r.kuni = SeinaKell(sql.AsDateTime(4));
        }
        if (!sql.IsNull(5)) r.tooAlgus = sql.AsDate(5);
        if (!sql.IsNull(6)) r.tooLopp = sql.AsDate(6);
        r.seos = sql.IsNull(7) ? 0 : sql.AsInteger(7);
        read.append(r);
    }
    sql.Close();
    return read;
}

} // namespace

// Reads the persons, asks the user about missing descriptions and about rows to be replaced, and
// only then deletes and inserts. Both questions come before the first change, so a cancel leaves
// the schedules as they were. The flag tehtud is set to true only after the commit; an unusable
// period or a cancel returns without it.
TTooaegTulemus TdmTooGraafikud::GenereeriTooGraafikud(const TPalgaPerArvutParams &params)
{
    TTooaegTulemus tulemus;
    const QDate perAlgus = params.periodStart, perLopp = params.periodEnd;
    if (!perAlgus.isValid() || !perLopp.isValid() || perLopp < perAlgus) return tulemus;
    db::Transaction &t = m_palk->trTooPalkFirma;
    if (!t.Active()) t.StartTransaction();

    const QVector<TGraafikuIsik> read = loeGraafikuIsikud(t, params);

    // Who has no description, and whether any chosen person has rows that
    // would go.
    QString puuduvad;
    int puuduvaid = 0;
    QSet<int> olemas;
    {
        db::SqlStatement sql(&t);
        // This finds everyone with rows in the period, not only the chosen persons; the loop below
        // narrows it to those whose schedule will be made anew.
        sql.setSQL(QStringLiteral(
            "SELECT DISTINCT I_K_ID FROM TOOGRAAFIK WHERE TG_ALGUS >= :ALGUS AND TG_ALGUS < :PARAST"));
        sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(perAlgus);
        sql.ParamByName(QStringLiteral("PARAST")).setAsDate(perLopp.addDays(1));
        for (sql.ExecQuery(); !sql.Eof(); sql.Next())
            olemas.insert(sql.AsInteger(0));
        sql.Close();
    }
    bool kustutatakse = false;
    for (const TGraafikuIsik &r : read) {
        if (!r.kirjeldus) {
            // Such a person is passed over without a warning, and the loop that writes the
            // schedules skips the row too.
            if (r.seos != 0) continue;
            ++puuduvaid;
            // Every fourth name starts a new line: names 1 to 3 share the first line, and names 4
            // and 8 begin the next two.
            puuduvad += puuduvaid % 4 == 0 ? QStringLiteral("\r\n") : QStringLiteral("  ");
            puuduvad += QString::number(r.isik) + QStringLiteral(": ") + r.nimi;
            tulemus.hoiatused.append(_(QStringLiteral("Töögraafiku liik määramata:")) + QLatin1Char(' ')
                + QString::number(r.isik) + QStringLiteral(": ") + r.nimi);
        } else if (olemas.contains(r.isik)) {
            kustutatakse = true;
        }
    }
    // A cancel returns a fresh result, so the warnings gathered above are dropped with it.
    if (!puuduvad.isEmpty()
        && ui::MessageDlg(_(QStringLiteral("Isikutel töögraafiku liigid määramata:")) + QStringLiteral("\r\n")
                   + puuduvad + QStringLiteral("\r\n\r\n") + _(QStringLiteral("Jätame need isikud vahele?")),
               ui::mtWarning, ui::mbOKCancel)
            != ui::mrOk)
        return TTooaegTulemus {};
    if (kustutatakse
        && ui::MessageDlg(_(QStringLiteral("Vastavate isikute olemasolevad töögraafikud kustutatakse!"))
                   + QLatin1Char(' ') + _(QStringLiteral("Jätkame?")),
               ui::mtWarning, ui::mbOKCancel)
            != ui::mrOk)
        return TTooaegTulemus {};

    // Nothing of the run stays when it fails half-way.
    db::Savepoint savepoint(t, QStringLiteral("GRAAFIKUD"));
    const PyhaOtsija pyhad = Pyhad(perAlgus.addDays(-1), perLopp);
    const QHash<int, QVector<Peatumine>> peatumised = LoePeatumised(t, perAlgus, perLopp);
    // Descriptions already loaded, by id, so that persons who share one cause a single load.
    QHash<int, TgKirjeldus> kirjeldused;

    db::SqlStatement kustuta(&t);
    kustuta.setSQL(QStringLiteral(
        "DELETE FROM TOOGRAAFIK WHERE I_K_ID = :I_K_ID AND TG_ALGUS >= :ALGUS AND TG_ALGUS < :PARAST"));
    kustuta.ParamByName(QStringLiteral("ALGUS")).setAsDate(perAlgus);
    kustuta.ParamByName(QStringLiteral("PARAST")).setAsDate(perLopp.addDays(1));
    db::SqlStatement lisa(&t);
    lisa.setSQL(QStringLiteral(
        "INSERT INTO TOOGRAAFIK (TOOGRAFFIK_ID, I_K_ID, TG_ALGUS, TG_LOPP, TL_PEATUMISE_ID)\n"
        "VALUES (NEXT VALUE FOR GEN_TOOGRAAFIK_ID, :I_K_ID, :TG_ALGUS, :TG_LOPP, :TL_PEATUMISE_ID)\n"
        "RETURNING TOOGRAFFIK_ID"));
    db::SqlStatement lisaPaus(&t);
    lisaPaus.setSQL(QStringLiteral("INSERT INTO TOOGRAAFIKU_PAUSID (TG_P_ALGUS, TG_P_LOPP, TOOGRAFFIK_ID)\n"
                                   "VALUES (:TG_P_ALGUS, :TG_P_LOPP, :TOOGRAFFIK_ID)"));

    int eelmine = 0;
    for (const TGraafikuIsik &r : read) {
        if (!r.kirjeldus) continue;
        // A person with two descriptions in the period comes twice in a row. The old rows go only
        // at the first of them; deleting again at the second would remove the shifts just made
        // from the first. The same test keeps isikuid a count of persons and not of descriptions.
        if (r.isik != eelmine) {
            kustuta.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(r.isik);
            kustuta.ExecQuery();
            kustuta.Close();
            eelmine = r.isik;
            ++tulemus.isikuid;
        }
        // The days to fill are those shared by the period, the description and the employment. For
        // a period of 1–31 March, a description in force from 10 March without an end and
        // employment ending on 20 March, the result is 10–20 March.
        QDate algus = std::max(r.alates.date(), perAlgus);
        if (r.tooAlgus.isValid() && r.tooAlgus > algus) algus = r.tooAlgus;
        QDate lopp = !r.kuni.isValid() || r.kuni.date() > perLopp ? perLopp : r.kuni.date();
        if (r.tooLopp.isValid() && r.tooLopp < lopp) lopp = r.tooLopp;

        auto k = kirjeldused.constFind(r.kirjeldus);
        if (k == kirjeldused.constEnd()) k = kirjeldused.insert(r.kirjeldus, LoeKirjeldus(r.kirjeldus));
        // The lookup returns a copy, which the const reference keeps alive until the end of this
        // pass; a person without suspensions gets an empty list.
        const QVector<Peatumine> &isikuPeatumised = peatumised.value(r.isik);
        // The description's own start is passed unclipped beside the clipped days, so a
        // description that began before the period is still known by its real first day.
        for (const GraafikuVahetus &v :
            LooGraafikKirjeldusest(*k, algus, lopp, r.alates.date(), false, pyhad)) {
            lisa.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(r.isik);
            lisa.ParamByName(QStringLiteral("TG_ALGUS")).setAsDateTime(v.algus);
            lisa.ParamByName(QStringLiteral("TG_LOPP")).setAsDateTime(v.lopp);
            // The day the shift starts on decides. A shift begun on 9 March at 22:00 is not linked
            // to a suspension that starts on 10 March.
            const int peatumine = PaevaPeatumine(isikuPeatumised, v.algus.date());
            // The statement is reused for every shift, so the parameter must be cleared when there
            // is no suspension; otherwise the id set for an earlier shift would be written again.
            if (peatumine)
                lisa.ParamByName(QStringLiteral("TL_PEATUMISE_ID")).setAsInteger(peatumine);
            else
                lisa.ParamByName(QStringLiteral("TL_PEATUMISE_ID")).Clear();
            lisa.ExecQuery();
            // The new row's key is read before the statement is closed, because the pauses below
            // refer to it.
            const int id = lisa.AsInteger(0);
            lisa.Close();
            ++tulemus.ridu;
            for (const GraafikuPaus &p : v.pausid) {
                lisaPaus.ParamByName(QStringLiteral("TG_P_ALGUS")).setAsDateTime(p.algus);
                lisaPaus.ParamByName(QStringLiteral("TG_P_LOPP")).setAsDateTime(p.lopp);
                lisaPaus.ParamByName(QStringLiteral("TOOGRAFFIK_ID")).setAsInteger(id);
                lisaPaus.ExecQuery();
                lisaPaus.Close();
            }
        }
    }
    savepoint.release();
    t.CommitRetaining();
    // An open schedule query still shows the rows from before the run; a closed one is left
    // closed.
    if (quTooGraafik.Active()) {
        quTooGraafik.Close();
        quTooGraafik.Open();
    }
    tulemus.tehtud = true;
    return tulemus;
}

// --- working times

TTooaegTulemus TdmTooGraafikud::KopeeriTooajadGraafikust(const TPalgaPerArvutParams &params)
{
    // Replaces the period's working times with ones made from the schedule: the old times are
    // deleted, the pauses and shifts are read, and each shift is written as the pieces its pauses
    // leave. All of it lies within one savepoint, so a failure on the way does not leave persons
    // with their times deleted and not rewritten.
    TTooaegTulemus tulemus;
    const QDate perAlgus = params.periodStart, perLopp = params.periodEnd;
    if (!perAlgus.isValid() || !perLopp.isValid() || perLopp < perAlgus) return tulemus;
    db::Transaction &t = m_palk->trTooPalkFirma;
    if (!t.Active()) t.StartTransaction();
    db::Savepoint savepoint(t, QStringLiteral("TOOAJAD"));

    // The joins shared by the three selects below, from a schedule row to the current version of
    // its person's card.
    const QString isikuga
        = QStringLiteral("FROM TOOGRAAFIK\n"
                         "LEFT JOIN ISIKUTE_POHI ON ISIKUTE_POHI.I_K_ID = TOOGRAAFIK.I_K_ID\n"
                         "LEFT JOIN ISIKU_KAARDID ON ISIKU_KAARDID.I_K_ID = ISIKUTE_POHI.I_K_ID\n"
                         "AND ISIKU_KAARDID.VERSIOON = ISIKUTE_POHI.I_K_VERSIOON\n");
    // A person whose card has TOOAEG_KASITSI set is left out of both the deletion and the copying,
    // so the times already there stay. NULL counts as not set.
    const QString valik = QStringLiteral("\nAND COALESCE(ISIKU_KAARDID.TOOAEG_KASITSI, 0) = 0")
        + BuildIsikParamsWhere(params, QStringLiteral("TOOGRAAFIK"), QStringLiteral(" AND "));

    // Everyone with a schedule in the period loses the period's working
    // time, whatever made it; a suspended day then stays without any.
    {
        db::SqlStatement isikud(&t);
        isikud.setSQL(QStringLiteral("SELECT DISTINCT TOOGRAAFIK.I_K_ID ") + isikuga
            + QStringLiteral("WHERE TG_ALGUS >= :ALGUS AND TG_ALGUS < :PARAST") + valik);
        isikud.ParamByName(QStringLiteral("ALGUS")).setAsDate(perAlgus);
        isikud.ParamByName(QStringLiteral("PARAST")).setAsDate(perLopp.addDays(1));
        // The persons are collected and the select closed before the first delete.
        QVector<int> kustutada;
        for (isikud.ExecQuery(); !isikud.Eof(); isikud.Next())
            kustutada.append(isikud.AsInteger(0));
        isikud.Close();
        db::SqlStatement kustuta(&t);
        kustuta.setSQL(QStringLiteral(
            "DELETE FROM TOOAEG WHERE I_K_ID = :I_K_ID AND TA_ALGUS >= :ALGUS\nAND TA_ALGUS < :PARAST"));
        kustuta.ParamByName(QStringLiteral("ALGUS")).setAsDate(perAlgus);
        kustuta.ParamByName(QStringLiteral("PARAST")).setAsDate(perLopp.addDays(1));
        for (int isik : kustutada) {
            kustuta.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(isik);
            kustuta.ExecQuery();
            kustuta.Close();
        }
        // Counts the persons whose times were cleared, including those for whom no shift is copied
        // afterwards.
        tulemus.isikuid = int(kustutada.size());
    }

    // These limits apply to the copying only, not to the deletion above. The last day of
    // employment counts in full: with an end on 20 March the test is "before 21 March", so a shift
    // starting on 20 March at 14:00 is copied.
    const QString kopeeritavad = QStringLiteral(
        "WHERE TG_ALGUS >= :ALGUS AND TG_ALGUS >= ISIKU_KAARDID.TOOSUHE_ALATES AND TG_ALGUS < :PARAST\n"
        "AND (ISIKU_KAARDID.TOOSUHTE_LOPP IS NULL OR TG_ALGUS < ISIKU_KAARDID.TOOSUHTE_LOPP + 1)\n"
        "AND TL_PEATUMISE_ID IS NULL");
    // The pauses of all the rows at once: one look instead of one a row.
    QHash<int, QVector<GraafikuPaus>> pausid;
    {
        // The inner select has the same joins and conditions as the select of shifts below, so the
        // two must be changed together; a shift whose pauses were missed here would be copied as
        // if it had none. The order gives each shift its pauses by start time.
        db::SqlStatement sql(&t);
        sql.setSQL(
            QStringLiteral("SELECT P.TOOGRAFFIK_ID, P.TG_P_ALGUS, P.TG_P_LOPP FROM TOOGRAAFIKU_PAUSID P\n"
                           "WHERE P.TOOGRAFFIK_ID IN (SELECT TOOGRAAFIK.TOOGRAFFIK_ID ")
            + isikuga + kopeeritavad + valik + QStringLiteral(")\nORDER BY P.TOOGRAFFIK_ID, P.TG_P_ALGUS"));
        sql.ParamByName(QStringLiteral("ALGUS")).setAsDate(perAlgus);
        sql.ParamByName(QStringLiteral("PARAST")).setAsDate(perLopp.addDays(1));
        for (sql.ExecQuery(); !sql.Eof(); sql.Next())
            pausid[sql.AsInteger(0)].append({ SeinaKell(sql.AsDateTime(1)), SeinaKell(sql.AsDateTime(2)) });
        sql.Close();
    }

    db::SqlStatement read(&t);
    read.setSQL(QStringLiteral("SELECT TOOGRAAFIK.TOOGRAFFIK_ID, TOOGRAAFIK.I_K_ID, TG_ALGUS, TG_LOPP ")
        + isikuga + kopeeritavad + valik + QStringLiteral("\nORDER BY TG_ALGUS, TOOGRAAFIK.I_K_ID"));
    read.ParamByName(QStringLiteral("ALGUS")).setAsDate(perAlgus);
    read.ParamByName(QStringLiteral("PARAST")).setAsDate(perLopp.addDays(1));
    db::SqlStatement lisa(&t);
    lisa.setSQL(QStringLiteral(
        "INSERT INTO TOOAEG (I_K_ID, TA_ALGUS, TA_LOPP) VALUES (:I_K_ID, :TA_ALGUS, :TA_LOPP)"));
    struct Vahetus {
        int id, isik;
        QDateTime algus, lopp;
    };
    // The shifts are read into memory first, so the select is closed before the inserts begin.
    QVector<Vahetus> vahetused;
    for (read.ExecQuery(); !read.Eof(); read.Next())
        vahetused.append({ read.AsInteger(0), read.AsInteger(1), SeinaKell(read.AsDateTime(2)),
            SeinaKell(read.AsDateTime(3)) });
    read.Close();
    for (const Vahetus &v : vahetused) {
        // Each piece becomes a row of its own, so ridu counts pieces and may exceed the number of
        // shifts. A shift without pauses passes an empty list.
        for (const TooajaTykk &tykk : TykeldaPausidega(v.algus, v.lopp, pausid.value(v.id))) {
            lisa.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(v.isik);
            lisa.ParamByName(QStringLiteral("TA_ALGUS")).setAsDateTime(tykk.algus);
            lisa.ParamByName(QStringLiteral("TA_LOPP")).setAsDateTime(tykk.lopp);
            lisa.ExecQuery();
            lisa.Close();
            ++tulemus.ridu;
        }
    }
    savepoint.release();
    t.CommitRetaining();
    // As with the schedule, an open query is reopened to show the new rows.
    if (quTooAeg.Active()) {
        quTooAeg.Close();
        quTooAeg.Open();
    }
    tulemus.tehtud = true;
    return tulemus;
}
