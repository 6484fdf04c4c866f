// The balances a sales document prints for its partner: one amount per
// balance definition, summed from the journal rows of the partner's
// sub-account up to the day before the document, stored with the document
// in L_DOK_SALDOD.
//
// A definition's account condition is the user's filter text; it reaches the
// statements only through the filter translator's parameters, as every other
// value does, so no definition can change what the statement reads.

#include "warehouse/documents/ldokdesktop.h"

#include "common/dbcore/rates.h"
#include "common/dbcore/taxregisters.h"
#include "common/finders/filtertext.h"
#include "common/finders/otsija.h"
#include "common/finders/partnerlinks.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <algorithm>
#include <cmath>

namespace warehouse
{

namespace
{

// The definitions as they stand when a computation starts: later edits of
// the register do not reach a computation that is going on.
struct TSaldoArvutus {
    QString Nimi, Nimi2, Nimi3, Kontod;
    // Picks the summed amount in SummedAmount, where 0 to 3 are accepted and another value throws.
    int DK = 0;
};

// Copies the whole register into memory, so the caller can run its own statements without
// depending on where the lookup's cursor stands. The lookup is opened when needed and stays open,
// standing after its last row.
std::vector<TSaldoArvutus> ReadDefinitions(TdmTolvarMainData &main)
{
    db::Query &lu = main.TaxRegisters->quLDokSaldoArvutLU;
    if (!lu.Active()) lu.Open();
    std::vector<TSaldoArvutus> result;
    const auto text = [&lu](const char *name) {
        // A column that is missing and one that is null both give an empty text, so the optional
        // names in other languages need no check later.
        const db::Field *f = lu.FindField(QLatin1String(name));
        return f && !f->IsNull() ? f->AsString() : QString();
    };
    for (lu.First(); !lu.Eof(); lu.Next()) {
        const db::Field *dk = lu.FindField(QStringLiteral("LDSA_D_K"));
        result.push_back({ text("LDSA_NIMI"), text("LDSA_NIMI_2"), text("LDSA_NIMI_3"), text("LDSA_KONTOD"),
            dk && !dk->IsNull() ? dk->AsInteger() : 0 });
    }
    return result;
}

// The account condition of a definition over the column, in parentheses,
// its values bound on the statement; empty when the definition has none.
QString AccountCondition(
    const QString &kontod, const QString &column, const QString &prefix, QList<TFilterParam> &params)
{
    // The text returned holds parameter names only. The values are added to params, so the caller
    // must hand the same list to BindAll once its statement has this SQL.
    const QString condition = FilterTextToParamSQL(kontod, column, true, fvkText, false, prefix, params);
    return condition.isEmpty() ? QString() : QStringLiteral(" AND (") + condition + QLatin1Char(')');
}

// Must run after setSQL, because the names exist only in the statement that was built together
// with params.
void BindAll(db::SqlStatement &sql, const QList<TFilterParam> &params)
{
    for (const TFilterParam &p : params)
        sql.ParamByName(p.name).setValue(p.value);
}

// The result goes into the SQL text itself, so it comes from this fixed set and never from the
// register. Codes 0 and 3 use the same function with the two sides swapped; 1 and 2 take one side
// alone.
QString SummedAmount(int dk)
{
    switch (dk) {
    case 0:
        return QStringLiteral("KANDEREA_SALDO(KANDE_READ.D_SUM_VAL, KANDE_READ.K_SUM_VAL)");
    case 1:
        return QStringLiteral("KANDE_READ.D_SUM_VAL");
    case 2:
        return QStringLiteral("KANDE_READ.K_SUM_VAL");
    case 3:
        return QStringLiteral("KANDEREA_SALDO(KANDE_READ.K_SUM_VAL, KANDE_READ.D_SUM_VAL)");
    default:
        throw EAppError(QStringLiteral("Tundmatu D_K väärtus '%1'").arg(dk));
    }
}

// An EAppError gives its own message unchanged; other exceptions get the text the user interface
// layer makes for them.
QString ErrorMessage(const std::exception &e)
{
    if (const auto *app = dynamic_cast<const EAppError *>(&e)) return app->message();
    return ui::exceptionText(e).text;
}

} // namespace

// Builds and runs the journal sum for one definition. On true sqlArvutaja is left open on its
// first row for the caller to read and close; on false it is already closed. An unknown dk throws
// before a statement is run.
bool TdmLDokDesktop::EntryRowBalance(int allkontoNr, const QString &kontod, const QString &viiteNr,
    int arveId, const QString &valKood, int dk, const QDate &kuni)
{
    // The statement is shared with earlier computations and must not be open when its SQL is
    // replaced.
    sqlArvutaja.Close();
    const QString amount = SummedAmount(dk);
    const bool leasing = Main.HasContracts;
    QList<TFilterParam> params;
    QString sql = QStringLiteral("SELECT ")
        + BuildPresentationSumSql(QStringLiteral("CAST(:KURSI_PAEV AS DATE)"),
            QStringLiteral("KANDE_READ.VAL_KOOD"), QStringLiteral("CAST(:ESITUS_VAL AS VARCHAR(10))"), amount,
            true)
        + QStringLiteral(" FROM KANDE_READ");
    // The STATE test belongs in the join and not in WHERE: a journal row without a contract in
    // those states has to survive with a null VIITE_NR, which the test for an empty reference
    // number below looks for.
    if (leasing)
        sql += QStringLiteral(" LEFT OUTER JOIN LEPING_ISE ON LEPING_ISE.LEPING_ID = KANDE_READ.LEPING_ID "
                              "AND LEPING_ISE.STATE IN (0, 4)");
    sql += QStringLiteral(" WHERE KANDE_READ.STATE = 0 AND KANDE_READ.RES_KUUP <= :KUNI "
                          "AND KANDE_READ.ALLKONTO_NR = :ALLKONTO_NR")
        + AccountCondition(kontod, QStringLiteral("KANDE_READ.KONTO_NR"), QStringLiteral("KT"), params);
    // With contracts in use the reference number narrows the rows and arveId is ignored; otherwise
    // arveId does and viiteNr is ignored. An empty number or an id of 0 selects the rows that
    // carry none, not all rows.
    if (leasing)
        sql += viiteNr.isEmpty() ? QStringLiteral(" AND LEPING_ISE.VIITE_NR IS NULL")
                                 : QStringLiteral(" AND LEPING_ISE.VIITE_NR = :VIITE_NR");
    else
        sql += arveId <= 0 ? QStringLiteral(" AND KANDE_READ.ARVE_ID IS NULL")
                           : QStringLiteral(" AND KANDE_READ.ARVE_ID = :ARVE_ID");

    sqlArvutaja.setSQL(sql);
    sqlArvutaja.ParamByName(QStringLiteral("KURSI_PAEV")).setAsDate(kuni);
    sqlArvutaja.ParamByName(QStringLiteral("ESITUS_VAL")).setAsString(valKood);
    sqlArvutaja.ParamByName(QStringLiteral("KUNI")).setAsDate(kuni);
    sqlArvutaja.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(allkontoNr);
    BindAll(sqlArvutaja, params);
    // These two conditions have to mirror the ones that put the parameters into the SQL, since a
    // name is present only in its own case.
    if (leasing && !viiteNr.isEmpty())
        sqlArvutaja.ParamByName(QStringLiteral("VIITE_NR")).setAsString(viiteNr);
    if (!leasing && arveId > 0) sqlArvutaja.ParamByName(QStringLiteral("ARVE_ID")).setAsInteger(arveId);
    sqlArvutaja.ExecQuery();
    if (sqlArvutaja.Eof()) {
        sqlArvutaja.Close();
        return false;
    }
    return true;
}

// Finds the earliest date up to which interest has been computed on the chosen accounts, but no
// later than kuupaev. With kuupaev 14 March, a stored 10 March gives 10 March and a stored 20
// March gives 14 March. An invalid date means that nothing is stored.
QDate TdmLDokDesktop::InterestComputedUntil(
    int allkontoNr, int arveId, const QString &kontod, const QDate &kuupaev)
{
    QList<TFilterParam> params;
    QString sql
        = QStringLiteral(
              "SELECT MIN(VIIVIS_ARVUTATUD_KUNI) FROM VIIVIS_ARVUTATUD WHERE ALLKONTO_NR = :ALLKONTO_NR")
        + AccountCondition(kontod, QStringLiteral("KONTO_NR"), QStringLiteral("VK"), params)
        + (arveId <= 0 ? QStringLiteral(" AND ARVE_ID IS NULL") : QStringLiteral(" AND ARVE_ID = :ARVE_ID"));
    db::SqlStatement q(&trKanne);
    q.setSQL(sql);
    q.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(allkontoNr);
    if (arveId > 0) q.ParamByName(QStringLiteral("ARVE_ID")).setAsInteger(arveId);
    BindAll(q, params);
    q.ExecQuery();
    // MIN over no rows still returns one row holding null, so the null test is the one that finds
    // the empty case.
    const QDate earliest = q.Eof() || q.IsNull(0) ? QDate() : q.Value(0).toDate();
    q.Close();
    if (!earliest.isValid()) return {};
    return kuupaev.isValid() && kuupaev < earliest ? kuupaev : earliest;
}

// Gathers all amounts first and replaces the stored rows only when every definition has succeeded.
// An error in that part ends in a warning and does not reach the caller.
void TdmLDokDesktop::RecalcSaldod(const QString &caption)
{
    if (!Main.UsesInvoiceBalances || OpenHeadId <= 0) return;
    const db::Field *part = quLDokHead.FindField(QStringLiteral("PART_ID"));
    if (!part || part->IsNull()) return;
    if (HeadInt("TAHAB_TASUMIST") >= 1) return;

    if (!quLDokSaldod.Active()) quLDokSaldod.Open();
    const bool stored = !quLDokSaldod.IsEmpty();
    const int versioon = HeadInt("VERSIOON");
    // With UseCount 0 the sums are made only for a VERSIOON below 2 that has none stored, and
    // without a question. With UseCount above 0, VERSIOON 1 is recomputed silently, while VERSIOON
    // 2 with stored rows is recomputed only after a yes.
    if (UseCount <= 0) {
        if (versioon >= 2 || stored) return;
    } else if (versioon > 1 && stored) {
        const QString title = caption.isEmpty() ? HeadText("DOK_TEG_NIMI") : caption;
        if (ui::messageBox(
                ui::mtConfirmation, title, QStringLiteral("Arvutame dokumendi rmtp-saldod üle?"), ui::mbYesNo)
            != ui::mrYes)
            return;
    }

    const int partId = part->AsInteger();
    const int allkonto = dmOtsija ? dmOtsija->FindPartneriAllkonto(partId, trKanne, false)
                                  : finders::FindPartneriAllkonto(partId, trKanne);
    if (allkonto <= 0) {
        ShowWarning(QStringLiteral("Ei leia partneri '%1' allkontot").arg(partId));
        return;
    }

    // The balance stops the day before the document: one dated 15 March sums the entries up to and
    // including 14 March.
    const QDate dokKuup = quLDokHead.FieldByName(QStringLiteral("DOK_KUUP"))->AsDateTime().date();
    const QDate kuni = dokKuup.addDays(-1);
    QString valKood = HeadText("VAL_KOOD");
    if (valKood.isEmpty()) valKood = Main.GetBaseCurrency(dokKuup);
    const QString viiteNr = HeadText("VIITENUMBER");
    // A failed search may give a negative id; it becomes 0, which the statements below read as "no
    // invoice".
    const int arveId = viiteNr.isEmpty() ? 0 : std::max(0, FindArveByKliendiViide(viiteNr));

    std::vector<TSaldoRida> rows;
    QString current;
    try {
        for (const TSaldoArvutus &d : ReadDefinitions(Main)) {
            // Kept for the warning, so that the user learns which definition failed.
            current = d.Nimi;
            const QDate viivis = InterestComputedUntil(allkonto, arveId, d.Kontod, kuni);
            if (EntryRowBalance(allkonto, d.Kontod, viiteNr, arveId, valKood, d.DK, kuni)) {
                for (; !sqlArvutaja.Eof(); sqlArvutaja.Next()) {
                    TSaldoRida r;
                    r.Selgitus = d.Nimi;
                    r.Selgitus2 = d.Nimi2;
                    r.Selgitus3 = d.Nimi3;
                    r.ValKood = valKood;
                    const QVariant v = sqlArvutaja.Value(0);
                    // Rounds to four decimals, so 12.34567 is stored as 12.3457. A null sum counts
                    // as 0 and still gives a row.
                    r.Summa = v.isNull() ? 0 : std::round(v.toDouble() * 10000) / 10000;
                    r.ArvutatudKuni = viivis.isValid() ? viivis : kuni;
                    rows.push_back(std::move(r));
                }
                sqlArvutaja.Close();
            }
        }
        // All definitions are through, so an error while storing must not be blamed on the last
        // one.
        current.clear();
        // Also called with no rows, which removes the balances stored earlier.
        ReplaceSaldod(rows);
    } catch (const std::exception &e) {
        sqlArvutaja.Close();
        ShowWarning(QStringLiteral("Rmtp-saldode arvutus: ") + current + QStringLiteral("\r\n\r\nViga:\r\n")
            + ErrorMessage(e));
    }
}

// Swaps the document's stored rows for the given ones as one unit: either all are replaced or the
// old ones remain and the error goes on to the caller.
void TdmLDokDesktop::ReplaceSaldod(const std::vector<TSaldoRida> &rows)
{
    db::Savepoint savepoint(trKanne, QStringLiteral("LDOK_SALDOD"));
    try {
        quLDokSaldod.Last();
        while (!quLDokSaldod.IsEmpty()) {
            quLDokSaldod.Last();
            quLDokSaldod.Delete();
        }
        for (const TSaldoRida &r : rows) {
            quLDokSaldod.Append();
            const auto set = [this](const char *name, const QString &value) {
                // An empty text is not written, so the field keeps what Append gave it.
                if (!value.isEmpty()) quLDokSaldod.FieldByName(QLatin1String(name))->setAsString(value);
            };
            quLDokSaldod.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->setAsInteger(OpenHeadId);
            set("SALDO_SELGITUS", r.Selgitus);
            set("SALDO_SELGITUS_2", r.Selgitus2);
            set("SALDO_SELGITUS_3", r.Selgitus3);
            set("SALDO_VAL_KOOD", r.ValKood);
            quLDokSaldod.FieldByName(QStringLiteral("SALDO_SUM_VAL"))->setAsFloat(r.Summa);
            quLDokSaldod.FieldByName(QStringLiteral("ALUS_ARVUTATUD_KUNI"))
                ->setAsDateTime(QDateTime(r.ArvutatudKuni, QTime(0, 0)));
            quLDokSaldod.Post();
        }
        savepoint.release();
    } catch (...) {
        // A row still being edited has to be dropped before the rollback and the reopening.
        if (quLDokSaldod.Editing()) quLDokSaldod.Cancel();
        savepoint.rollback();
        // The rows shown follow what the rollback left.
        quLDokSaldod.Close();
        quLDokSaldod.Open();
        throw;
    }
}

} // namespace warehouse
