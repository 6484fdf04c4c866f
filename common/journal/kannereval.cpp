/*
 * Revalues foreign currency balances of the accounts listed in KONTO_KORR at the rate of a given
 * day and books each difference as a gain or a loss in one correcting entry. ValKorrKanded drives
 * a run: it checks the period and filters, writes a log row, reads and checks the accounts, then
 * compares each balance with its value at the rate. The entry is begun only with the first
 * difference found, and the helpers share the module's datasets, above all the log row, which they
 * pass between edit and browse state. A run that succeeds with an entry leaves the entry, the log
 * and the transactions open for the user's decision, while the other outcomes end them here.
 */
#include "common/journal/kanne.h"

#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"

#include <QDate>
#include <QStringList>

#include <vector>

namespace
{

// The columns a run writes; ALGUS_KUUP, MADE and MADE_BY keep the table's
// defaults.
const char *const KorrLogWritten = "KORR_LOG_ID,KONTO_NR,ALLKONTO_NR,VAL_KOOD,KURSI_KUUP,LOPU_KUUP,"
                                   "KIRJELDUS,TEHTUD_KANNE";

// The log dataset is made ready on the first run of the module.
void PrepareKorrLog(TdmKanne &k)
{
    // The SQL text doubles as the mark that the setup is done. Without this return a second run
    // would wrap BeforePost around itself once more and ask for the key twice on each post.
    if (!k.quKorrLog.sqlText().isEmpty()) return;
    k.quKorrLog.setSQL(
        QStringLiteral("SELECT KORR_LOG_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, KURSI_KUUP, LOPU_KUUP, "
                       "KIRJELDUS, TEHTUD_KANNE, "
                       "ALGUS_KUUP, MADE, MADE_BY FROM KORR_LOG WHERE KORR_LOG_ID = :KORR_LOG_ID"));
    k.quKorrLog.Update = db::TableUpdateSql(
        QStringLiteral("KORR_LOG"), db::ColumnList(KorrLogWritten), { QStringLiteral("KORR_LOG_ID") });
    // A handler that was already set is kept and runs first, so the key is assigned after whatever
    // it does to the row.
    auto prev = k.quKorrLog.BeforePost;
    k.quKorrLog.BeforePost = [prev](db::DataSet &ds) {
        if (prev) prev(ds);
        db::AssignGeneratedKey(ds, QStringLiteral("KORR_LOG_ID"), QStringLiteral("KORR_LOG_ID_GEN"));
    };
}

// Puts the run's row into edit state, reading it again when a commit has
// closed the log in between.
void EditKorrLog(TdmKanne &k, int logId)
{
    if (!k.quKorrLog.Active()) {
        k.quKorrLog.ParamByName(QStringLiteral("KORR_LOG_ID")).setValue(logId);
        k.quKorrLog.Open();
    }
    if (!k.quKorrLog.Editing()) k.quKorrLog.Edit();
}

// The log row must be in edit state on entry. Post leaves it in browse state, so whoever writes to
// it next has to call Edit or EditKorrLog first.
void SetKorrLogText(TdmKanne &k, int tulemus)
{
    k.quKorrLog.FieldByName(QStringLiteral("KIRJELDUS"))->setAsString(TdmKanne::ValKorrTekst(tulemus));
    k.quKorrLog.Post();
}

// The balances of one account per sub-account and row currency. The rows
// are summed per presentation currency first and converted once per sum:
// the conversion is a factor of the day and the two currencies, so the
// function runs for each group instead of for each of the account's rows.
// KANDE_READ_KONTO_SALDO_IDX (KONTO_NR, STATE, KANDE_KUUP) finds the rows.
QString KorrSaldodSql(bool lopuKuup, bool valuuta, bool allkonto)
{
    // Only rows whose currency differs from their presentation currency are summed. The gain and
    // loss rows that AddKorrRows writes carry the same currency in both, so they never count as a
    // balance to revalue. A null currency code is dropped too, as the comparison with '' is then
    // not true.
    QString where = QStringLiteral("R.KONTO_NR = :KONTO_NR AND R.STATE = 0 AND R.VAL_KOOD <> '' "
                                   "AND R.VAL_KOOD <> R.PVAL_KOOD");
    if (lopuKuup) where += QStringLiteral(" AND R.KANDE_KUUP <= :LOPU_KUUP");
    if (valuuta) where += QStringLiteral(" AND R.VAL_KOOD = :VAL_KOOD");
    if (allkonto) where += QStringLiteral(" AND R.ALLKONTO_NR = :ALLKONTO_NR");
    // Each inner row is one sub-account, currency and presentation currency. If an account holds
    // USD rows kept partly in EEK and partly in EUR, the inner query gives two USD rows, and the
    // outer one converts both to PVAL_KOOD and adds them into a single balance. LOPU_KUUP is a
    // parameter here even when the date filter is left out, so it must be bound in either case.
    return QStringLiteral(
        "SELECT S.KONTO_NR, S.ALLKONTO_NR, S.VAL_KOOD, SUM(S.D_SUM_VAL) AS D_SUM_VAL, "
        "SUM(S.K_SUM_VAL) AS K_SUM_VAL, "
        "SUM(ESITUS_SUMD(CAST(:LOPU_KUUP AS DATE), S.PVAL_KOOD, CAST(:PVAL_KOOD AS VARCHAR(10)), S.D_SUM)) "
        "AS D_SUM, "
        "SUM(ESITUS_SUMD(CAST(:LOPU_KUUP AS DATE), S.PVAL_KOOD, CAST(:PVAL_KOOD AS VARCHAR(10)), S.K_SUM)) "
        "AS K_SUM "
        "FROM (SELECT R.KONTO_NR, R.ALLKONTO_NR, R.VAL_KOOD, R.PVAL_KOOD, SUM(R.D_SUM_VAL) AS D_SUM_VAL, "
        "SUM(R.K_SUM_VAL) AS K_SUM_VAL, SUM(R.D_SUM) AS D_SUM, SUM(R.K_SUM) AS K_SUM FROM KANDE_READ R "
        "WHERE %1 GROUP BY R.KONTO_NR, R.ALLKONTO_NR, R.VAL_KOOD, R.PVAL_KOOD) S "
        "GROUP BY S.KONTO_NR, S.ALLKONTO_NR, S.VAL_KOOD ORDER BY S.ALLKONTO_NR, S.VAL_KOOD")
        .arg(where);
}

// One account to revalue with its counter accounts: ValTulu is credited with a gain, ValKulu is
// debited with a loss. All three are stored trimmed.
struct KorrKonto {
    QString KontoNr;
    QString ValTulu;
    QString ValKulu;
};

// Several accounts may share a gain or loss account, so a line already in the list is not added
// again.
void AddKorrProbleem(QStringList &probleemid, const QString &line)
{
    if (!probleemid.contains(line)) probleemid << line;
}

// The run's log row, written as started before anything else; left in edit.
int StartKorrLog(TdmKanne &k, const QString &allkontoNr, const QString &kontoNr, const QString &valKood,
    const QDate &kurssDate, const QDate &lopuDate)
{
    db::Query &log = k.quKorrLog;
    PrepareKorrLog(k);
    log.Close();
    // The dataset is opened on key 0 just to have something to append to; the real key is assigned
    // by BeforePost during Post, which is why the id is read only after it.
    log.ParamByName(QStringLiteral("KORR_LOG_ID")).setValue(0);
    log.Open();
    log.Append();
    log.FieldByName(QStringLiteral("ALLKONTO_NR"))->setAsString(allkontoNr);
    log.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(kontoNr);
    log.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(valKood);
    log.FieldByName(QStringLiteral("KURSI_KUUP"))->setAsDate(kurssDate);
    log.FieldByName(QStringLiteral("LOPU_KUUP"))->setAsDate(lopuDate);
    log.FieldByName(QStringLiteral("KIRJELDUS"))->setAsString(_(QStringLiteral("ALUSTATUD")));
    log.Post();
    const int logId = db::col::integer(log, "KORR_LOG_ID");
    log.Edit();
    return logId;
}

// The accounts whose currency balances are corrected, with their gain and
// loss accounts.
std::vector<KorrKonto> ReadKorrKontod(TdmKanne &k, const QString &konto)
{
    db::Query &q = k.quKorrigeeritavadKontod;
    QString kontodSql = QStringLiteral(
        "select KONTO_NR, KPLAAN_ID, VAL_KULU, VAL_TULU from KONTO_KORR WHERE KPLAAN_ID = :KPLAAN_ID");
    if (!konto.isEmpty()) kontodSql += QStringLiteral(" AND KONTO_NR = :KONTO_NR");
    kontodSql += QStringLiteral(" ORDER BY KONTO_NR");
    // The text changes only between runs with and without an account filter, and the KONTO_NR
    // parameter exists only in the filtered one, so it is bound under the same condition below.
    if (q.sqlText() != kontodSql) q.setSQL(kontodSql);
    q.Close();
    q.ParamByName(QStringLiteral("KPLAAN_ID")).setValue(k.Main.ChartId.trimmed());
    if (!konto.isEmpty()) q.ParamByName(QStringLiteral("KONTO_NR")).setValue(konto);
    q.Open();
    std::vector<KorrKonto> kontod;
    const auto text = [&q](const char *name) { return TrimBlanksAndControls(db::col::text(q, name)); };
    for (q.First(); !q.Eof(); q.Next())
        kontod.push_back({ text("KONTO_NR"), text("VAL_TULU"), text("VAL_KULU") });
    return kontod;
}

// Returns vkKorras only if there is at least one account and each gain and loss account exists in
// the company's chart. The empty case writes its text to the log at once; missing accounts are
// logged later by EndValKorr.
int CheckKorrKontod(
    TdmKanne &k, const std::vector<KorrKonto> &kontod, const QString &konto, QStringList &probleemid)
{
    if (kontod.empty()) {
        // An empty list means different things to the user: without a filter no correction
        // accounts are set up at all, with one only the chosen account lacks them.
        const int tulemus
            = konto.isEmpty() ? TdmKanne::vkKorrKontodMaaramata : TdmKanne::vkKontolPoleKorrKontosid;
        SetKorrLogText(k, tulemus);
        return tulemus;
    }
    // Every gain and loss account is checked, so the user sees all that are
    // missing at once.
    int tulemus = TdmKanne::vkKorras;
    for (const KorrKonto &korr : kontod)
        for (const QString &nr : { korr.ValTulu, korr.ValKulu })
            if (nr.isEmpty() || !k.GetKontoAndmed(nr)) {
                tulemus = TdmKanne::vkKorrKontodPuuduvad;
                AddKorrProbleem(probleemid, _(QStringLiteral("Puudub konto:")) + QLatin1Char(' ') + nr);
            }
    return tulemus;
}

// Builds the entry's description from the filters of the run. A sub-account is named only together
// with its account, so a run filtered by sub-account alone shows nothing of it here.
QString KorrSelgitus(const QString &konto, const QString &allkonto, const QString &valuuta)
{
    QString selgitus = _(QStringLiteral("Valuuta korrektsioonkanne"));
    if (!konto.isEmpty()) {
        selgitus += QStringLiteral("  ") + _(QStringLiteral("Konto:")) + QLatin1Char(' ') + konto;
        if (!allkonto.isEmpty())
            selgitus += QStringLiteral("  ") + _(QStringLiteral("Allkonto:")) + QLatin1Char(' ') + allkonto;
    }
    if (!valuuta.isEmpty())
        selgitus += QStringLiteral("  ") + _(QStringLiteral("Valuuta:")) + QLatin1Char(' ') + valuuta;
    return selgitus;
}

// The entry of the run, made with its first correction and named in the log.
void StartKorrKanne(TdmKanne &k, int logId, const QDate &kurssDate, const QString &selgitus)
{
    const int headId = k.NewKanne(0);
    if (headId <= 0)
        throw EAppError(k.LastLoadError.isEmpty()
                ? _(QStringLiteral("Uus kanne")) + QStringLiteral(": ") + QString::number(headId)
                : k.LastLoadError);
    // Making the new entry may have closed the log, so the row is fetched again by its id if
    // needed before the entry's number goes into it.
    EditKorrLog(k, logId);
    db::Query &head = k.quKandeHead;
    k.quKorrLog.FieldByName(QStringLiteral("TEHTUD_KANNE"))->setAsInteger(db::col::integer(head, "KANDE_NR"));
    k.quKorrLog.Post();
    k.quKorrLog.Edit();
    if (!head.Editing()) head.Edit();
    head.FieldByName(QStringLiteral("KANDE_KUUP"))->setAsDate(kurssDate);
    head.FieldByName(QStringLiteral("DOK_KUUP"))->setAsDate(kurssDate);
    head.FieldByName(QStringLiteral("DOK_TYYP"))->setAsString(QStringLiteral("MEM"));
    head.FieldByName(QStringLiteral("DOK_TEG_NIMI"))->setAsString(_(QStringLiteral("Raamatupidamisõiend")));
    // PostKanne fills PARITOLU with 1 only where it is null, so the value set here survives the
    // posting.
    head.FieldByName(QStringLiteral("PARITOLU"))->setAsInteger(2);
    head.FieldByName(QStringLiteral("KANDE_SELGITUS"))->setAsString(selgitus);
    head.Post();
}

// One balance's correction: the account's row in its own currency and the
// gain or loss row in the base currency.
void AddKorrRows(TdmKanne &k, const KorrKonto &korrKonto, const QString &saldoVal, const db::Field &saldoAk,
    double korrektsioon, const QString &pValKood)
{
    db::Query &rows = k.quKandeRead;
    // The amounts in the row currency go first: the field rules recompute
    // the base amount from them, and the explicit base amount written after
    // stands.
    rows.Append();
    rows.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(korrKonto.KontoNr);
    rows.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(saldoVal);
    // Balances without a sub-account form a group of their own in the query, so the row keeps null
    // here instead of turning it into sub-account 0.
    if (saldoAk.IsNull())
        rows.FieldByName(QStringLiteral("ALLKONTO_NR"))->Clear();
    else
        rows.FieldByName(QStringLiteral("ALLKONTO_NR"))->setAsInteger(saldoAk.AsInteger());
    if (korrektsioon > 0) {
        // The balance in the row's own currency does not change through a revaluation, only its
        // base value does, hence zero beside a base amount that is not.
        rows.FieldByName(QStringLiteral("D_SUM_VAL"))->setAsFloat(0);
        rows.FieldByName(QStringLiteral("D_SUM"))->setAsFloat(korrektsioon);
    } else {
        rows.FieldByName(QStringLiteral("K_SUM_VAL"))->setAsFloat(0);
        rows.FieldByName(QStringLiteral("K_SUM"))->setAsFloat(-korrektsioon);
    }
    rows.Post();

    rows.Append();
    rows.FieldByName(QStringLiteral("KONTO_NR"))
        ->setAsString(korrektsioon > 0 ? korrKonto.ValTulu : korrKonto.ValKulu);
    rows.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(pValKood);
    // This row is in the base currency, so the currency amount and the base amount are equal.
    const char *valSide = korrektsioon > 0 ? "K_SUM_VAL" : "D_SUM_VAL";
    const char *side = korrektsioon > 0 ? "K_SUM" : "D_SUM";
    rows.FieldByName(QLatin1String(valSide))->setAsFloat(std::abs(korrektsioon));
    rows.FieldByName(QLatin1String(side))->setAsFloat(std::abs(korrektsioon));
    rows.Post();
}

} // namespace

// Gives the text for a result code, used for the log row's KIRJELDUS. An unknown code gives an
// empty string.
QString TdmKanne::ValKorrTekst(int tulemus)
{
    switch (tulemus) {
    case vkKorras:
        return _(QStringLiteral("Korras"));
    case vkKontolPoleKorrKontosid:
        return _(QStringLiteral("Antud kontole pole määratud korrektsioonikontosid"));
    case vkKorrKontodMaaramata:
        return _(QStringLiteral("Korrektsioonikontod määramata"));
    case vkKorrKontodPuuduvad:
        return _(QStringLiteral("Korrektsioonkonto(d) puuduvad firma kontoplaanis"));
    case vkPuudubKurss:
        return _(QStringLiteral("Puudub valuutakurss"));
    case vkPoleVajalik:
        return _(QStringLiteral("Korrektsioonkanne pole vajalik"));
    default:
        return QString();
    }
}

// Returns a vk code and lists in probleemid what the user has to put right. After vkKorras the new
// entry is still unposted and the log stays open, so that PostKanne can write the user's
// confirmation into it. After any other code no entry is left and the log is closed. Exceptions
// are passed on after the same clean-up.
int TdmKanne::ValKorrKanded(const QString &kursiKuup, const QString &lopuKuup, QStringList &probleemid,
    const QString &valKood, const QString &allkontoNr, const QString &kontoNr)
{
    probleemid.clear();
    const rtl::TDateTime kurssPaev = StrToDate(kursiKuup);
    const QDate kurssDate = rtl::toQDate(kurssPaev);
    // The entry will be dated with the rate's day, so that day is what must lie in an open period.
    // The check comes before the transactions and the log row.
    Main.AssertPeriodsOpen(kurssDate, kurssDate);
    const QString pValKood = GetPValKood(kurssPaev);
    // The other filters are read before anything is written, so a typing
    // error leaves no log row behind.
    const QString lopuText = lopuKuup.trimmed();
    const QDate lopuDate = lopuText.isEmpty() ? QDate() : rtl::toQDate(StrToDate(lopuText));
    const QString konto = TrimBlanksAndControls(kontoNr);
    const QString allkonto = TrimBlanksAndControls(allkontoNr);
    const QString valuuta = TrimBlanksAndControls(valKood);
    // The 0 is only a filler for a missing filter; it is never bound, since the binding below
    // tests the text and not the number.
    const int allkontoInt = allkonto.isEmpty() ? 0 : StrToIntChecked(allkonto);

    if (!trKanne.Active()) trKanne.StartTransaction();
    trValKorr.ensureStarted();
    int tulemus = vkKorras;
    bool kanneTehtud = false;
    try {
        const int logId = StartKorrLog(*this, allkontoNr, kontoNr, valKood, kurssDate, lopuDate);
        const std::vector<KorrKonto> kontod = ReadKorrKontod(*this, konto);
        tulemus = CheckKorrKontod(*this, kontod, konto, probleemid);
        const QString selgitus = KorrSelgitus(konto, allkonto, valuuta);

        // The query is the same for each account, so it is built once. The conditions given here
        // must match those under which VAL_KOOD and ALLKONTO_NR are bound below, as these
        // parameters exist only in a filtered text.
        const QString saldodSql = KorrSaldodSql(lopuDate.isValid(), !valuuta.isEmpty(), !allkonto.isEmpty());
        // A failed account check leaves tulemus other than vkKorras, so the loop does not start
        // and the run goes straight to EndValKorr.
        for (size_t i = 0; tulemus == vkKorras && i < kontod.size(); ++i) {
            const KorrKonto &korrKonto = kontod[i];
            quKorrSaldod.Close();
            if (quKorrSaldod.sqlText() != saldodSql) quKorrSaldod.setSQL(saldodSql);
            quKorrSaldod.ParamByName(QStringLiteral("KONTO_NR")).setValue(korrKonto.KontoNr);
            quKorrSaldod.ParamByName(QStringLiteral("PVAL_KOOD")).setValue(pValKood);
            quKorrSaldod.ParamByName(QStringLiteral("LOPU_KUUP"))
                .setValue(lopuDate.isValid() ? QVariant(lopuDate) : QVariant());
            if (!valuuta.isEmpty()) quKorrSaldod.ParamByName(QStringLiteral("VAL_KOOD")).setValue(valuuta);
            if (!allkonto.isEmpty())
                quKorrSaldod.ParamByName(QStringLiteral("ALLKONTO_NR")).setValue(allkontoInt);
            quKorrSaldod.Open();

            for (; tulemus == vkKorras && !quKorrSaldod.Eof(); quKorrSaldod.Next()) {
                // Balances are debit minus credit, so a liability is negative. The same formula
                // then serves both sides.
                const double valSaldo
                    = db::col::money(quKorrSaldod, "D_SUM_VAL") - db::col::money(quKorrSaldod, "K_SUM_VAL");
                const double saldo
                    = db::col::money(quKorrSaldod, "D_SUM") - db::col::money(quKorrSaldod, "K_SUM");
                const QString saldoVal = TrimBlanksAndControls(db::col::text(quKorrSaldod, "VAL_KOOD"));
                const double kurss = GetKursMainData(saldoVal, pValKood, kurssPaev);
                // The first missing rate stops the whole run, even if earlier balances already
                // have their rows: EndValKorr then cancels the entry, so no partly revalued entry
                // remains.
                if (kurss <= 0) {
                    tulemus = vkPuudubKurss;
                    AddKorrProbleem(probleemid,
                        _(QStringLiteral("Puudub valuutakurss:")) + QLatin1Char(' ') + saldoVal
                            + QStringLiteral("    ") + _(QStringLiteral("Kuupäev:")) + QLatin1Char(' ')
                            + kursiKuup);
                    break;
                }
                // A balance of 100.00 USD held at 105.00 is worth 110.00 at a rate of 1.10, a gain
                // of 5.00. A debt of -100.00 held at -105.00 becomes -110.00, a correction of
                // -5.00 and so a loss.
                const double uusVaartus = RoundMoney(kurss * valSaldo);
                const double korrektsioon = RoundMoney(uusVaartus - saldo);
                // Differences under a cent either way get no rows. This also keeps zero away from
                // AddKorrRows.
                if (korrektsioon < 0.01 && korrektsioon > -0.01) continue;
                // Waiting for the first real difference means that a run with nothing to correct
                // makes no entry.
                if (!kanneTehtud) {
                    StartKorrKanne(*this, logId, kurssDate, selgitus);
                    kanneTehtud = true;
                }
                AddKorrRows(*this, korrKonto, saldoVal, db::col::field(quKorrSaldod, "ALLKONTO_NR"),
                    korrektsioon, pValKood);
            }
        }

        if (tulemus == vkKorras || tulemus == vkPoleVajalik) {
            if (!kanneTehtud) tulemus = vkPoleVajalik;
            EditKorrLog(*this, logId);
            SetKorrLogText(*this, tulemus);
            quKorrSaldod.Close();
            if (tulemus == vkPoleVajalik) {
                // No entry waits for the user, so nothing else will end the
                // transaction that holds the log row: commit it here, or
                // freeing the module would roll the row back.
                quKorrigeeritavadKontod.Close();
                quKorrLog.Close();
                if (trValKorr.Active()) trValKorr.Commit();
                if (trKanne.Active()) trKanne.Commit();
            }
        }
    } catch (...) {
        // EndValKorr works on the database and can fail as well; its exception is swallowed so
        // that the throw below passes on the original one.
        try {
            EndValKorr(kanneTehtud, tulemus);
        } catch (...) {
            // The first failure is the one the caller needs to see.
        }
        throw;
    }
    // Standing outside the try block, a failure in this call goes to the caller directly and does
    // not start the clean-up a second time.
    if (tulemus != vkKorras && tulemus != vkPoleVajalik) EndValKorr(kanneTehtud, tulemus);
    return tulemus;
}

// Ends a run that must leave no entry but should leave its trace. The log row gets the result's
// text and is closed before a begun entry is cancelled, and whichever transactions are still
// active are then committed, which keeps the log row.
void TdmKanne::EndValKorr(bool kanneTehtud, int tulemus)
{
    quKorrigeeritavadKontod.Close();
    // A row still being appended counts through Editing, a posted one through not being empty. If
    // the run failed between opening the log and appending to it, there is no row and nothing is
    // written.
    if (quKorrLog.Active() && (quKorrLog.Editing() || !quKorrLog.IsEmpty())) {
        if (!quKorrLog.Editing()) quKorrLog.Edit();
        SetKorrLogText(*this, tulemus);
    }
    quKorrLog.Close();
    quKorrSaldod.Close();
    if (kanneTehtud) CancelKanne(true);
    if (trValKorr.Active()) trValKorr.Commit();
    if (trKanne.Active()) trKanne.Commit();
}
