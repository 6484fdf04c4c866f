/*
 * Computes sales revenue for the report and comparison periods, split by country inside and
 * outside the European Union, by activity and by EMTAK code. CalculateNote runs computeSums, which
 * empties the memory tables, reads the account filters, queries the ledger once per period for
 * each breakdown and adds the rounded amounts to the rows. Small rows are then folded into one row
 * without a code, and the totals are taken last. GetValue answers from those stored totals, so a
 * calculation has to come first. All the queries of a run share one transaction, committed when
 * the last is read and rolled back on failure.
 */
#include "common/declarations/salesrevenue.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/filtertext.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"

namespace
{

// The two money columns that all four tables share: report period first, comparison period second.
const char *const kAp = "AP_TULUD";
const char *const kVp = "VP_TULUD";

// Gives a table its four columns: code, name and the two amounts. The code's column name differs
// by table and is passed again to srAddToRow and FoldSmallRows, so the three must agree.
void srMakeTable(db::MemTable &table, const QString &name, const char *code, int codeSize, const char *title,
    const char *nameField)
{
    using db::FieldType;
    table.Name = name;
    table.addField(QLatin1String(code), FieldType::String, codeSize);
    table.addField(QLatin1String(nameField), FieldType::String, 100);
    table.addField(QLatin1String(kAp), FieldType::Float);
    table.addField(QLatin1String(kVp), FieldType::Float);
    // FoldSmallRows depends on this order: it takes the first row as the largest and expects the
    // small ones at the end.
    table.setSortFields(QLatin1String(kAp) + QStringLiteral(" DESC"));
    table.CreateDataSet();
    db::SetDisplayLabels(table, { { code, QLatin1String(title) } });
    for (const char *money : { kAp, kVp })
        table.FieldByName(QLatin1String(money))->DisplayFormat = QStringLiteral("#,##0.00");
}

// Adds the rounded amount to the row of the code, making the row when the
// code has none yet.
void srAddToRow(db::MemTable &table, const char *codeField, const QString &code, const char *nameField,
    const QString &name, const char *column, double amount)
{
    // A null code is a key of its own: it is looked up as a null value and left unset in a new
    // row, so repeated amounts without a code gather in one row.
    db::Field *codeF = table.FieldByName(QLatin1String(codeField));
    if (table.Locate(QLatin1String(codeField), code.isNull() ? QVariant() : QVariant(code))) {
        table.Edit();
    } else {
        table.Append();
        if (!code.isNull()) codeF->setAsString(code);
        // The name is written only when the row is made, so the first one met for a code stays.
        // Country tables pass no name field, because their names are produced on display.
        if (nameField) table.FieldByName(QLatin1String(nameField))->setAsString(name);
    }
    db::Field *f = table.FieldByName(QLatin1String(column));
    // A money field not yet written counts as zero. Adding 100 and then 50 to the same code and
    // column gives 150, while the other period's column stays untouched.
    f->setAsFloat((f->IsNull() ? 0.0 : f->AsFloat()) + amount);
    table.Post();
}

// Totals both columns over the rows as they stand and puts the table back on its first row.
void srSums(db::MemTable &table, double &ap, double &vp)
{
    ap = vp = 0;
    for (table.First(); !table.Eof(); table.Next()) {
        ap += db::col::number(table, kAp);
        vp += db::col::number(table, kVp);
    }
    table.First();
}

} // namespace

const QString TdmMyygiTuluAru::Tyyp = QStringLiteral("XBRL_LISA_32");

TdmMyygiTuluAru::TdmMyygiTuluAru(TdmTolvarMainData &mainData)
    : TdmXbrlLisaBaas(mainData, Tyyp)
    , quArvutaja(&mainData.dbFirma, &trAruanne)
{
    srMakeTable(Myyk_EL_Sise, QStringLiteral("Myyk_EL_Sise"), "RIIGI_KOOD", 10, "RIIK", "RIIGI_NIMI");
    srMakeTable(Myyk_EL_Valja, QStringLiteral("Myyk_EL_Valja"), "RIIGI_KOOD", 10, "RIIK", "RIIGI_NIMI");
    srMakeTable(Myyk_Takl, QStringLiteral("Myyk_Takl"), "TEGEVUSALA_KOOD", 25, "TEG.ALA", "TEGEVUSALA_NIMI");
    srMakeTable(Myyk_EMTAK, QStringLiteral("Myyk_EMTAK"), "EMTAK_KOOD", 25, "EMTAK", "EMTAK_NIMI");

    // A row without a code is the folded one and stands for all the others.
    const auto countryName = [this](const QString &otherText) {
        // This changes only the displayed text; the stored name stays unset. The code is read from
        // the field's own dataset, and the other text is captured by value because the handler
        // outlives the constructor.
        return [this, otherText](const db::Field &field, bool) {
            const QString code
                = field.dataSet()->FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString().trimmed();
            if (code.isEmpty()) return otherText;
            return dm.Caches->GetCountryName(code, 0);
        };
    };
    Myyk_EL_Sise.FieldByName(QStringLiteral("RIIGI_NIMI"))->OnGetText
        = countryName(_(QStringLiteral("Muud Euroopa Liidu riigid")));
    Myyk_EL_Valja.FieldByName(QStringLiteral("RIIGI_NIMI"))->OnGetText
        = countryName(_(QStringLiteral("Muud riigid väljaspool Euroopa Liidu riike")));
    // Runs at every post, so FoldSmallRows only has to clear the code for the row to be renamed.
    // Rows whose activity or EMTAK code was empty from the start get the same name. The captured
    // pointers are string literals and stay valid.
    const auto otherName = [](const char *codeField, const char *nameField) {
        return [codeField, nameField](db::DataSet &ds) {
            if (db::col::text(ds, codeField).trimmed().isEmpty())
                ds.FieldByName(QLatin1String(nameField))->setAsString(_(QStringLiteral("Muud")));
        };
    };
    Myyk_Takl.BeforePost = otherName("TEGEVUSALA_KOOD", "TEGEVUSALA_NIMI");
    Myyk_EMTAK.BeforePost = otherName("EMTAK_KOOD", "EMTAK_NIMI");
    MakeRepresentatives({ { QStringLiteral("Myyk_EL_Sise"), &Myyk_EL_Sise },
        { QStringLiteral("Myyk_EL_Valja"), &Myyk_EL_Valja }, { QStringLiteral("Myyk_Takl"), &Myyk_Takl } });
}

TdmMyygiTuluAru::~TdmMyygiTuluAru()
{
    if (trAruanne.Active()) trAruanne.Rollback();
}

void TdmMyygiTuluAru::CalculateNote()
{
    try {
        computeSums();
    } catch (...) {
        // The query is closed before the transaction it reads in is rolled back, and the error
        // then goes on to the caller.
        quArvutaja.Close();
        if (trAruanne.Active()) trAruanne.Rollback();
        throw;
    }
}

double TdmMyygiTuluAru::GetValue(const QString &reference, bool &found)
{
    // Built anew at each call, so it holds the totals of the latest calculation. The name must
    // match exactly: "Myyk_Takl_AP_Kokku" returns TaklAP, while an unknown name returns 0 with
    // found set to false.
    const std::pair<const char *, double> totals[] = {
        { "Myyk_EL_Sise_AP_Kokku", ElSiseAP },
        { "Myyk_EL_Sise_VP_Kokku", ElSiseVP },
        { "Myyk_EL_Valja_AP_Kokku", ElValjaAP },
        { "Myyk_EL_Valja_VP_Kokku", ElValjaVP },
        { "Myyk_Takl_AP_Kokku", TaklAP },
        { "Myyk_Takl_VP_Kokku", TaklVP },
    };
    for (const auto &[name, value] : totals)
        if (reference == QLatin1String(name)) {
            found = true;
            return value;
        }
    found = false;
    return 0;
}

void TdmMyygiTuluAru::computeSums()
{
    // Amounts are added to whatever rows exist, so a second calculation must start from empty
    // tables or it would count everything twice.
    for (db::MemTable *table : { &Myyk_EL_Sise, &Myyk_EL_Valja, &Myyk_Takl, &Myyk_EMTAK }) {
        table->Close();
        table->CreateDataSet();
    }
    ElSiseAP = ElSiseVP = ElValjaAP = ElValjaVP = TaklAP = TaklVP = EmtakAP = EmtakVP = 0;

    // Mode 2 converts each row at its entry date, any other mode at the period's end. PER_LOPP is
    // bound for each query, so the comparison period is converted at its own end.
    const QString rateDate = KursiKuupaev == 2 ? QStringLiteral("KANDE_READ.KANDE_KUUP")
                                               : QStringLiteral("CAST(:PER_LOPP AS DATE)");
    // Credit less debit: sales are on the credit side.
    const QString sum = BuildBalanceDiffSql(rateDate, QStringLiteral("KANDE_READ.PVAL_KOOD"),
        QStringLiteral("CAST(:ESITUS_VAL AS VARCHAR(3))"), QStringLiteral("K_SUM"), QStringLiteral("D_SUM"));

    // All three are read before any query, so a missing one stops the note
    // before it has half a result.
    const QString names[] = { Tyyp + QStringLiteral("_MYYK_EL_SISE"), Tyyp + QStringLiteral("_MYYK_EL_VALJA"),
        Tyyp + QStringLiteral("_MYYK_TAKL") };
    const char *prefixes[] = { "EL_SISE", "EL_VALJA", "TAKL" };
    QString filters[3];
    for (int i = 0; i < 3; ++i)
        filters[i] = GetParamValue(names[i], true);
    // The three filters gather their parameters in one list, each under its own prefix. The
    // brackets around each condition keep an OR inside a filter from escaping the date and state
    // conditions before it.
    QString conditions[3];
    QList<TFilterParam> filterParams;
    for (int i = 0; i < 3; ++i)
        conditions[i] = QStringLiteral(" AND (")
            + FilterTextToParamSQL(filters[i], QStringLiteral("KANDE_READ.KONTO_NR"), true, fvkText, false,
                QLatin1String(prefixes[i]), filterParams)
            + QStringLiteral(")");

    // Rows without a country count for the company's own, rows without an
    // activity or EMTAK code for the default one.
    const bool hasActivity = !dm.Finance->GetDefaultActivityCode().isEmpty();
    // These flags decide both whether a parameter appears in the SQL and whether prepare binds it;
    // the two uses have to stay in step.
    const bool hasEmtak = !dm.Finance->GetDefaultEmtakCode().isEmpty();
    const QString country = QStringLiteral("COALESCE(KANDE_READ.RIIGI_KOOD, CAST(:KODURIIK AS VARCHAR(10)))");
    const QString activity = hasActivity
        ? QStringLiteral("COALESCE(KANDE_READ.TEGEVUSALA_KOOD, CAST(:TEGEVUSALA AS VARCHAR(25)))")
        : QStringLiteral("KANDE_READ.TEGEVUSALA_KOOD");
    const QString emtak = hasEmtak
        ? QStringLiteral("COALESCE(KANDE_READ.EMTAK_KOOD, CAST(:EMTAK AS VARCHAR(25)))")
        : QStringLiteral("KANDE_READ.EMTAK_KOOD");
    // Both end dates belong to the period.
    const QString where = QStringLiteral(
        " WHERE KANDE_READ.KANDE_KUUP BETWEEN CAST(:PER_ALGUS AS DATE) AND CAST(:PER_LOPP AS DATE)"
        " AND KANDE_READ.STATE = 0");

    // Ends at the WHERE clause so that each region can append its own account condition and the
    // grouping. Activity and EMTAK code are grouped on but not read: they make the groups as fine
    // as in the activity query, and rounding is done per group. If amounts were rounded to whole
    // units, two groups of 10.4 would give 20, not 21.
    const QString countrySql = QStringLiteral("SELECT ") + country + QStringLiteral(" AS RIIGI_KOOD, ")
        + activity + QStringLiteral(", ") + emtak + QStringLiteral(", ") + sum
        + QStringLiteral(" AS SALDO FROM KANDE_READ") + where;
    // The joins use the same expressions as the selected codes, so a row that falls back to the
    // default code also gets that code's name. Left joins keep amounts whose code has no entry in
    // the name tables.
    const QString activitySql = QStringLiteral("SELECT ") + activity
        + QStringLiteral(" AS TEGEVUSALA_KOOD, TEGEVUSALAD.TEGEVUSALA_NIMI, ") + country
        + QStringLiteral(", ") + emtak + QStringLiteral(" AS EMTAK_KOOD, EMTAKID.EMTAK_NIMI, ") + sum
        + QStringLiteral(" AS SALDO FROM KANDE_READ LEFT JOIN TEGEVUSALAD ON TEGEVUSALAD.TEGEVUSALA_KOOD = ")
        + activity + QStringLiteral(" LEFT JOIN EMTAKID ON EMTAKID.EMTAK_KOOD = ") + emtak + where
        + conditions[2] + QStringLiteral(" GROUP BY 1, 2, 3, 4, 5");

    // Binds and opens one statement for one period. Country, currency and dates are bound
    // unconditionally, the default codes only where the SQL contains them.
    const auto prepare = [&](const QString &sql, const rtl::TDateTime &start, const rtl::TDateTime &end) {
        quArvutaja.Close();
        quArvutaja.setSQL(sql);
        quArvutaja.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(rtl::toQDate(start));
        quArvutaja.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(rtl::toQDate(end));
        quArvutaja.ParamByName(QStringLiteral("ESITUS_VAL")).setAsString(EsitusValuuta);
        quArvutaja.ParamByName(QStringLiteral("KODURIIK")).setAsString(dm.GetCompanyCountryCode());
        if (hasActivity)
            quArvutaja.ParamByName(QStringLiteral("TEGEVUSALA"))
                .setAsString(dm.Finance->GetDefaultActivityCode());
        if (hasEmtak)
            quArvutaja.ParamByName(QStringLiteral("EMTAK")).setAsString(dm.Finance->GetDefaultEmtakCode());
        // The list holds the parameters of all three filters, but a statement contains only one
        // filter's condition, so the others are passed over.
        for (const TFilterParam &p : filterParams)
            if (quArvutaja.params().FindParam(p.name)) quArvutaja.ParamByName(p.name).setValue(p.value);
        // Only the first query of a run starts the transaction; the later ones join it.
        if (!trAruanne.Active()) trAruanne.StartTransaction();
        quArvutaja.Open();
    };

    TReferenceCaches &caches = *dm.Caches;
    // Fills one region's table for one period. A row counts only if its account passes the
    // region's filter and its country lies on the same side; a mismatch is skipped here, not moved
    // to the other table.
    const auto countries = [&](const QString &condition, bool eu, db::MemTable &table,
                               const rtl::TDateTime &start, const rtl::TDateTime &end, const char *column) {
        prepare(countrySql + condition + QStringLiteral(" GROUP BY 1, 2, 3"), start, end);
        for (; !quArvutaja.Eof(); quArvutaja.Next()) {
            const QString code = db::col::text(quArvutaja, "RIIGI_KOOD");
            // An unknown code counts as outside the Union.
            if (caches.IsEuCountry(code.trimmed()) != eu) continue;
            // The country comes back once per activity and EMTAK group, so several rounded amounts
            // may be added to the same row.
            srAddToRow(table, "RIIGI_KOOD", code, nullptr, QString(), column,
                RoundAmount(db::col::number(quArvutaja, "SALDO")));
        }
        quArvutaja.Close();
    };
    const auto activities = [&](const rtl::TDateTime &start, const rtl::TDateTime &end, const char *column) {
        prepare(activitySql, start, end);
        for (; !quArvutaja.Eof(); quArvutaja.Next()) {
            const double amount = RoundAmount(db::col::number(quArvutaja, "SALDO"));
            // Read as variants to keep a null code apart from a text value; srAddToRow gets a null
            // string for it.
            const QVariant activityCode = quArvutaja.FieldByName(QStringLiteral("TEGEVUSALA_KOOD"))->Value();
            const QVariant emtakCode = quArvutaja.FieldByName(QStringLiteral("EMTAK_KOOD"))->Value();
            // Each result row goes to both tables with the same rounded amount, so their totals
            // come from the same pieces.
            srAddToRow(Myyk_Takl, "TEGEVUSALA_KOOD",
                activityCode.isNull() ? QString() : activityCode.toString(), "TEGEVUSALA_NIMI",
                db::col::text(quArvutaja, "TEGEVUSALA_NIMI"), column, amount);
            srAddToRow(Myyk_EMTAK, "EMTAK_KOOD", emtakCode.isNull() ? QString() : emtakCode.toString(),
                "EMTAK_NIMI", db::col::text(quArvutaja, "EMTAK_NIMI"), column, amount);
        }
        quArvutaja.Close();
    };

    // Runs a step for the report period and, if there is one, for the comparison period. A code
    // found only in the latter still gets a row, with its report amount unset.
    const auto periods = [&](const auto &step) {
        step(PerAlgus, PerLopp, kAp);
        if (VordlusPeriood) step(VPerAlgus, VPerLopp, kVp);
    };
    periods([&](const rtl::TDateTime &s, const rtl::TDateTime &e, const char *c) {
        countries(conditions[0], true, Myyk_EL_Sise, s, e, c);
    });
    periods([&](const rtl::TDateTime &s, const rtl::TDateTime &e, const char *c) {
        countries(conditions[1], false, Myyk_EL_Valja, s, e, c);
    });
    periods(activities);
    // Everything is read by now; what follows works on the memory tables alone.
    if (trAruanne.Active()) trAruanne.Commit();

    // The first three tables fold by size and by count, the EMTAK table by count only. Folding
    // keeps the column sums, so the totals taken afterwards include the folded amounts.
    FoldSmallRows(Myyk_EL_Sise, QStringLiteral("RIIGI_KOOD"), true);
    FoldSmallRows(Myyk_EL_Valja, QStringLiteral("RIIGI_KOOD"), true);
    FoldSmallRows(Myyk_Takl, QStringLiteral("TEGEVUSALA_KOOD"), true);
    FoldSmallRows(Myyk_EMTAK, QStringLiteral("EMTAK_KOOD"), false);

    srSums(Myyk_EL_Sise, ElSiseAP, ElSiseVP);
    srSums(Myyk_EL_Valja, ElValjaAP, ElValjaVP);
    srSums(Myyk_Takl, TaklAP, TaklVP);
    srSums(Myyk_EMTAK, EmtakAP, EmtakVP);
    // Replaces the fixed format set when the tables were made with the note's own.
    for (db::MemTable *table : { &Myyk_EL_Sise, &Myyk_EL_Valja, &Myyk_Takl, &Myyk_EMTAK })
        for (const char *money : { kAp, kVp })
            table->FieldByName(QLatin1String(money))->DisplayFormat = GetMoneyFormat();
}

// Keeps at most ten rows and, with the threshold, only those reaching a tenth of the largest
// report amount; the rest become one row. With 1000, 400, 90 and 50 the limit is 100, so the last
// two fold into a row of 140. The comparison amounts play no part in the choice but are summed
// along.
void TdmMyygiTuluAru::FoldSmallRows(db::MemTable &table, const QString &codeField, bool threshold)
{
    table.First();
    if (table.Eof()) return;
    const double limit = 0.1 * db::col::number(table, kAp);
    double apSum = 0, vpSum = 0;
    int firstFolded = -1;
    for (int rowNo = 1; !table.Eof(); table.Next(), ++rowNo) {
        const double ap = db::col::number(table, kAp);
        // rowNo counts from 1, RecNo from 0. Without the threshold, twelve rows keep the first ten
        // and fold the last two into the row with RecNo 10.
        if (rowNo <= 10 && (!threshold || ap >= limit)) continue;
        apSum += ap;
        vpSum += db::col::number(table, kVp);
        if (firstFolded < 0) firstFolded = table.RecNo();
    }
    if (firstFolded < 0) return;
    // Because of the descending order the folded rows form an unbroken tail. Deleting from the end
    // leaves the numbers of earlier rows unchanged, and the first folded row stays to carry the
    // sums.
    for (int row = table.RecordCount() - 1; row > firstFolded; --row) {
        table.setRecNo(row);
        table.Delete();
    }
    table.setRecNo(firstFolded);
    table.Edit();
    // The missing code is what marks the row as the others: the country tables' display text and
    // the other tables' BeforePost both look for it.
    table.FieldByName(codeField)->Clear();
    table.FieldByName(QLatin1String(kAp))->setAsFloat(apSum);
    table.FieldByName(QLatin1String(kVp))->setAsFloat(vpSum);
    table.Post();
    table.First();
}
