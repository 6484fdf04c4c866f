/*
 * Builds the figures of a tax notice and turns them into payment data. Run reads the registers
 * through trRegistrid, creates one line per tax group in tamAruPais and one detail per tax kind in
 * tamAruRead, and assembles a single UNION ALL statement whose values wait in m_params. addUp
 * executes that statement through trAruanne, adds its rows to the lines and details, and merges
 * lines with equal payment data into tamKokku. Refresh repeats only this last stage, so it needs
 * an earlier successful Run. Payment then reads the current row of tamKokku or tamAruPais. While
 * m_busy is set, the detail filter lets all rows through.
 */
#include "common/subledger/taxnoticedata.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/rates.h"
#include "common/finders/filtertext.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"

#include <cmath>

namespace taxnotice
{

// Codes 0 and 3 pass both sums to KANDEREA_SALDO in opposite argument order; 1 and 2 take one side
// as it is, and 4 and 5 take that side negated. The result is pasted into the SQL text, so it has
// to be a fixed expression and any other code throws instead of reaching the statement.
QString SignedAmountSql(int signCode)
{
    switch (signCode) {
    case 0:
        return QStringLiteral("KANDEREA_SALDO(D_SUM, K_SUM)");
    case 1:
        return QStringLiteral("D_SUM");
    case 2:
        return QStringLiteral("K_SUM");
    case 3:
        return QStringLiteral("KANDEREA_SALDO(K_SUM, D_SUM)");
    case 4:
        return QStringLiteral("D_SUM*(-1)");
    case 5:
        return QStringLiteral("K_SUM*(-1)");
    default:
        throw EAppError(
            _(QStringLiteral("Tundmatu deebeti-kreediti kood %1: lubatud on 0 kuni 5")).arg(signCode));
    }
}

// The day is counted in the month after the given one. Text that is not a number, or a day below
// 1, gives a null date, which callers must expect.
QDate DueDate(const QString &dueDay, int month, int year, const std::function<bool(const QDate &)> &isHoliday)
{
    bool ok = false;
    const int day = dueDay.trimmed().toInt(&ok);
    if (!ok || day <= 0) return QDate();
    // Going through the first of the month lets addMonths carry December into January of the next
    // year.
    const QDate first = QDate(year, month, 1).addMonths(1);
    // The day is cut to the length of the month: day 31 for January 2023 becomes 28 February 2023.
    QDate due(first.year(), first.month(), qMin(day, first.daysInMonth()));
    // Moving forward may leave the month. Day 31 for August 2023 is first cut to 30 September, a
    // Saturday, and ends on Monday 2 October unless that is a holiday too. An empty isHoliday
    // function means that weekends alone are skipped.
    while (IsWeekend(due) || (isHoliday && isHoliday(due)))
        due = due.addDays(1);
    return due;
}

// Returns a parenthesised scalar subquery and appends the values it needs to params. The caller
// must give each call its own prefix, because the parameter names of all subqueries end up in one
// statement.
QString AmountSql(const TAmountDef &def, const QString &prefix, QList<TBoundValue> &params)
{
    const QString accounts = def.accounts.trimmed();
    // With no accounts there is nothing to select, so the result is a typed zero and params stays
    // untouched. The type matters where the expression becomes a column of a UNION.
    if (accounts.isEmpty()) return QStringLiteral("CAST(0.0 AS NUMERIC(18,4))");
    // Checked first: a bad code is a fault of the registers, whatever the list.
    const QString amount = SignedAmountSql(def.signCode);
    int n = 0;
    // Values never enter the SQL text; each gets the next name, such as K1P_1 and K1P_2 for prefix
    // K1P. The cast gives the server a type for a parameter that has none of its own from the
    // context.
    const auto bind = [&](const QVariant &value, const QString &cast) {
        const QString name = QStringLiteral("%1_%2").arg(prefix).arg(++n);
        params << TBoundValue { name, value };
        return cast.isEmpty() ? QLatin1Char(':') + name : QStringLiteral("CAST(:%1 AS %2)").arg(name, cast);
    };
    // The end date is bound once and its placeholder is used again in the date condition below, so
    // both places share one value.
    const QString to = bind(def.to, QStringLiteral("DATE"));
    const QString sum = BuildPresentationSumSql(
        to, QStringLiteral("PVAL_KOOD"), bind(def.currency, QStringLiteral("VARCHAR(10)")), amount, true);

    QList<TFilterParam> filterParams;
    // The account list is a filter text, which is turned into a condition on KONTO_NR. Its
    // parameters use the extra _K in their prefix to stay apart from the numbered ones made by
    // bind.
    const QString condition = FilterTextToParamSQL(accounts, QStringLiteral("KONTO_NR"), true, fvkText, false,
        prefix + QStringLiteral("_K"), filterParams);
    for (const TFilterParam &p : filterParams)
        params << TBoundValue { p.name, p.value };

    QString sql = QStringLiteral("(SELECT ") + sum + QStringLiteral(" FROM KANDE_READ WHERE STATE=0 AND (")
        + condition + QStringLiteral(") AND KANDE_KUUP");
    // A valid from date gives a turnover between two dates, both included. Without it the sum
    // covers everything up to the end date, that is, a balance.
    if (def.from.isValid())
        sql += QStringLiteral(" BETWEEN ") + bind(def.from, QStringLiteral("DATE")) + QStringLiteral(" AND ")
            + to;
    else
        sql += QStringLiteral(" <= ") + to;
    // Entries with no country of their own count as belonging to the company's country. The two
    // bind calls may run in either order, which is harmless because every placeholder is matched
    // to its value by name.
    if (!def.country.isEmpty())
        sql += QStringLiteral(" AND COALESCE(RIIGI_KOOD, ")
            + bind(def.companyCountry, QStringLiteral("VARCHAR(10)")) + QStringLiteral(")=")
            + bind(def.country, QStringLiteral("VARCHAR(10)"));
    if (!def.salesTaxCode.trimmed().isEmpty())
        sql += QStringLiteral(" AND MM_KOOD=")
            + bind(def.salesTaxCode.trimmed(), QStringLiteral("VARCHAR(10)"));
    return sql + QLatin1Char(')');
}

} // namespace taxnotice

using taxnotice::TBoundValue;

// The month is padded to two digits, so March 2024 gives 03/2024.
QString TMaksuTeatisParams::PeriodText() const
{
    return QStringLiteral("%1/%2").arg(Month, 2, 10, QLatin1Char('0')).arg(Year);
}

namespace
{

// These names are also the column aliases of the statement made in buildLines, and addUp zeroes,
// adds and rounds by looping over them. A new sum has to appear in both places.
const char *const kSums[] = { "PER_SUMMA", "KOKKU_SUMMA", "KOKKU_INTR", "PEALE_PER_SUMMA", "PEALE_PER_INTR" };

// The payment data of a line: lines that agree in all of it are paid together.
QStringList paymentFields()
{
    // The due date is deliberately absent from this list: lines that differ only in it are still
    // merged, and addUp blanks the date instead.
    QStringList names { QStringLiteral("KOGUJA_NIMI") };
    for (const char *base : { "KONTO_", "VIIVISE_KONTO_", "IBAN_KONTO_", "VIIVISE_IBAN_", "PANK_ID_K" })
        for (int n = 1; n <= 4; ++n)
            names << QString::fromLatin1(base) + QString::number(n);
    names << QStringLiteral("MAKSU_VIITENUMBER") << QStringLiteral("VIIVISE_VIITENUMBER");
    return names;
}

void bindAll(db::Query &query, const QList<TBoundValue> &values)
{
    for (const TBoundValue &v : values)
        query.ParamByName(v.name).setValue(v.value);
}

void addAmountFields(db::MemTable &table, bool withPrepayment)
{
    for (const char *name : kSums)
        table.addField(QLatin1String(name), db::FieldType::Float);
    table.addField(QStringLiteral("MAKSU_JAAK"), db::FieldType::Float);
    table.addField(QStringLiteral("INTR_JAAK"), db::FieldType::Float);
    // The detail table stops here, since a prepayment belongs to a collector and cannot be split
    // among single tax kinds.
    if (!withPrepayment) return;
    table.addField(QStringLiteral("ETTEM_KONTO_JAAK"), db::FieldType::Float);
    table.addField(QStringLiteral("ETTEM_KONTO_JAAK_ARVUTATUD"), db::FieldType::SmallInt);
    table.addField(QStringLiteral("TASUDA"), db::FieldType::Float);
}

void addPaymentDataFields(db::MemTable &table)
{
    table.addField(QStringLiteral("MAKSUAEG"), db::FieldType::String, 50);
    table.addField(QStringLiteral("MAKSUAEG_KUUP"), db::FieldType::Date);
    for (const QString &name : paymentFields()) {
        // The callers have already added the collector name with a larger size, and a second field
        // of the same name must not be added.
        if (name == QLatin1String("KOGUJA_NIMI")) continue;
        if (name.startsWith(QLatin1String("PANK_ID_K")))
            table.addField(name, db::FieldType::Integer);
        else
            table.addField(name, db::FieldType::String, name.contains(QLatin1String("IBAN")) ? 34 : 30);
    }
}

// Copies the fields both datasets have, by name.
void copyCommonFields(const db::DataSet &from, db::DataSet &to)
{
    // Target fields with no counterpart in the source keep their value. A null is carried over as
    // an empty QVariant rather than as a zero or an empty text.
    for (int i = 0; i < to.FieldCount(); ++i) {
        db::Field *target = to.Fields(i);
        if (const db::Field *source = from.FindField(target->FieldName()))
            target->setValue(source->IsNull() ? QVariant() : source->Value());
    }
}

} // namespace

// Sets up the SQL and the table structures only; no query is opened here. The reports run in a
// transaction on the company database and the registers in another on the main database, so each
// query is tied to the pair it belongs to.
TdmMaksuTeatis::TdmMaksuTeatis(TdmTolvarMainData &owner)
    : trAruanne(&owner.dbFirma)
    , quAruanne(&owner.dbFirma, &trAruanne)
    , quEttemaksuKontoJaak(&owner.dbFirma, &trAruanne)
    , trRegistrid(&owner.dbMainData)
    , quMaksuLiigiGr(&owner.dbMainData, &trRegistrid)
    , quMaksuLiigid(&owner.dbMainData, &trRegistrid)
    , quMaksuLiigiArvut(&owner.dbMainData, &trRegistrid)
    , quFirMaksuLiigid(&owner.dbMainData, &trRegistrid)
    , quMaksuEttemArvut(&owner.dbMainData, &trRegistrid)
    , quYldViitenr(&owner.dbMainData, &trRegistrid)
    , dm(owner)
{
    // The transactions only read. With read_committed and rec_version a query sees the last
    // committed version of a row and does not stop at another user's uncommitted change, and a
    // reopened query sees what was committed in the meantime.
    trAruanne.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    trRegistrid.Params = trAruanne.Params;
    quAruanne.Name = QStringLiteral("quAruanne");
    quEttemaksuKontoJaak.Name = QStringLiteral("quEttemaksuKontoJaak");

    // The aliases bring the differently named register columns to one pattern of base name and
    // number 1 to 4. paymentFields, copyCommonFields and addBankAccounts depend on it, so an alias
    // that departs from the pattern would leave a field empty or not found.
    QString groupSql = QStringLiteral(
        "SELECT G.ML_GR_KOOD, G.MK_TEATE_GR_KOOD, G.ML_GR_NIMI, G.ML_GR_NIMI_2, G.ML_GR_MK_SELGITUS,\n"
        "  G.KOGUJA_NIMI, G.MAKSUAEG,\n"
        "  G.MAKSE_KONTO_1 AS KONTO_1, G.MAKSE_KONTO_2 AS KONTO_2, G.MAKSE_KONTO_3 AS KONTO_3,\n"
        "  G.MAKSE_KONTO_4 AS KONTO_4, G.IBAN_1 AS IBAN_KONTO_1, G.IBAN_2 AS IBAN_KONTO_2,\n"
        "  G.IBAN_3 AS IBAN_KONTO_3, G.IBAN_4 AS IBAN_KONTO_4, G.VIIVISE_KONTO AS VIIVISE_KONTO_1,\n"
        "  G.VIIVISE_KONTO_2, G.VIIVISE_KONTO_3, G.VIIVISE_KONTO_4, G.VIIVISE_IBAN AS VIIVISE_IBAN_1,\n"
        "  G.VIIVISE_IBAN_2, G.VIIVISE_IBAN_3, G.VIIVISE_IBAN_4");
    QString joins;
    for (int n = 1; n <= 4; ++n) {
        // The one argument n replaces every %1, giving each bank its own join alias B1 to B4. The
        // bank name falls back to the text stored in the group when the join finds no bank.
        groupSql
            += QStringLiteral(",\n  G.PANK_ID_K%1, COALESCE(B%1.PANGA_NIMI, G.PANK_%1) AS PANGA_NIMI_K%1,"
                              " B%1.PANGA_JUR_NIMI AS PANGA_JUR_NIMI_K%1,\n"
                              "  B%1.BIC AS BIC_K%1, B%1.PANGA_KOOD AS PANGA_KOOD_K%1")
                   .arg(n);
        // A left join keeps a group whose bank number is empty or unknown.
        joins += QStringLiteral("\n  LEFT JOIN PANGAD B%1 ON B%1.PANK_ID = G.PANK_ID_K%1").arg(n);
    }
    quMaksuLiigiGr.setSQL(groupSql + QStringLiteral("\nFROM MAKSU_LIIGI_GR G") + joins
        + QStringLiteral("\nWHERE G.RIIGI_KOOD = :RIIGI_KOOD\n"
                         "ORDER BY G.RIIGI_KOOD, G.MK_TEATE_GR_KOOD, G.ML_GR_KOOD"));
    quMaksuLiigid.setSQL(
        QStringLiteral("SELECT ML_KOOD, ML_GR_KOOD, ML_NIMI, ML_NIMI_2, MM_KOOD FROM MAKSU_LIIGID\n"
                       "WHERE RIIGI_KOOD = :RIIGI_KOOD ORDER BY RIIGI_KOOD, ML_GR_KOOD, ML_KOOD"));
    quMaksuLiigiArvut.setSQL(
        QStringLiteral("SELECT KPLAAN_ID, KONTOD_PER, KONTOD_KOKKU, KONTOD_INTR_KOKKU, KONTOD_KOKKU_2, "
                       "KONTOD_INTR_KOKKU_2,\n"
                       "  D_K_PER, D_K_KOKKU, D_K_INTR_KOKKU, D_K_KOKKU_2, D_K_INTR_KOKKU_2\n"
                       "FROM MAKSU_LIIGI_ARVUTUS WHERE ML_KOOD = :ML_KOOD AND TRIM(KPLAAN_ID) = :KPLAAN_ID"));
    quFirMaksuLiigid.setSQL(
        QStringLiteral("SELECT ML_GR_KOOD, MAKSU_VIITENUMBER, VIIVISE_VIITENUMBER FROM FIRMA_MAKSULIIGID\n"
                       "WHERE FIR_KOOD = :FIR_KOOD ORDER BY ML_GR_KOOD, FIRMA_ML_ID"));
    quMaksuEttemArvut.setSQL(QStringLiteral(
        "SELECT MAKSUKOGUJA_KOOD, MAKSUKOGUJA_NIMI, KPLAAN_ID, KONTOD, D_K FROM MAKSU_ETTEM_ARVUT\n"
        "ORDER BY MAKSUKOGUJA_KOOD, KPLAAN_ID"));
    quYldViitenr.setSQL(
        QStringLiteral("SELECT MAKSU_VIITENR_YLDINE FROM FIRMAD_VIEW WHERE FIR_KOOD = :FIR_KOOD"));

    tamAruPais.addField(QStringLiteral("ML_GR_KOOD"), db::FieldType::String, 10);
    tamAruPais.addField(QStringLiteral("KOGUJA_NIMI"), db::FieldType::String, 150);
    tamAruPais.addField(QStringLiteral("ML_GR_NIMI"), db::FieldType::String, 100);
    addAmountFields(tamAruPais, true);
    addPaymentDataFields(tamAruPais);
    tamAruPais.addField(QStringLiteral("ML_GR_NIMI_2"), db::FieldType::String, 100);
    tamAruPais.addField(QStringLiteral("ML_GR_MK_SELGITUS"), db::FieldType::String, 250);

    tamAruRead.addField(QStringLiteral("ML_GR_KOOD"), db::FieldType::String, 10);
    tamAruRead.addField(QStringLiteral("ML_KOOD"), db::FieldType::String, 10);
    tamAruRead.addField(QStringLiteral("ML_NIMI"), db::FieldType::String, 100);
    tamAruRead.addField(QStringLiteral("ML_NIMI_2"), db::FieldType::String, 100);
    addAmountFields(tamAruRead, false);
    // Details follow the current line of tamAruPais. While the figures are being built the filter
    // must pass everything, because the cursor of tamAruPais moves then for other reasons; with no
    // lines at all it also passes everything.
    tamAruRead.setFilter([this](db::DataSet &ds) {
        return m_busy || !tamAruPais.Active() || tamAruPais.IsEmpty()
            || db::col::text(ds, "ML_GR_KOOD") == db::col::text(tamAruPais, "ML_GR_KOOD");
    });
    tamAruRead.setFiltered(true);

    tamKokku.addField(QStringLiteral("KOGUJA_NIMI"), db::FieldType::String, 150);
    addAmountFields(tamKokku, true);
    addPaymentDataFields(tamKokku);

    MAKSUKOGUJA_PANGAKONTOD.addField(QStringLiteral("ID"), db::FieldType::Integer);
    for (const char *name : { "KOGUJA_NIMI", "PANGA_NIMI", "PANGA_JUR_NIMI" })
        MAKSUKOGUJA_PANGAKONTOD.addField(QLatin1String(name), db::FieldType::String, 150);
    MAKSUKOGUJA_PANGAKONTOD.addField(QStringLiteral("BIC"), db::FieldType::String, 15);
    MAKSUKOGUJA_PANGAKONTOD.addField(QStringLiteral("KONTO"), db::FieldType::String, 30);
    MAKSUKOGUJA_PANGAKONTOD.addField(QStringLiteral("IBAN_KONTO"), db::FieldType::String, 34);
    MAKSUKOGUJA_PANGAKONTOD.addField(QStringLiteral("VIIVISE_KONTO"), db::FieldType::String, 30);
    MAKSUKOGUJA_PANGAKONTOD.addField(QStringLiteral("VIIVISE_IBAN"), db::FieldType::String, 34);
    MAKSUKOGUJA_PANGAKONTOD.addField(QStringLiteral("PANK_ID"), db::FieldType::Integer);
    MAKSUKOGUJA_PANGAKONTOD.addField(QStringLiteral("PANGA_KOOD"), db::FieldType::String, 10);
    MAKSUKOGUJA_PANGAKONTOD.addField(QStringLiteral("PKONTO_NIMI"), db::FieldType::String, 100);
    MAKSUKOGUJA_PANGAKONTOD.setSortFields(QStringLiteral("KOGUJA_NIMI"));
    // An empty CollectorFilter shows the accounts of all collectors.
    MAKSUKOGUJA_PANGAKONTOD.setFilter([this](db::DataSet &ds) {
        return CollectorFilter.isEmpty() || db::col::text(ds, "KOGUJA_NIMI") == CollectorFilter;
    });
    MAKSUKOGUJA_PANGAKONTOD.setFiltered(true);

    // Without a rates object no day counts as a holiday, and due dates then avoid weekends only.
    IsHoliday = [this](const QDate &date) { return dm.Rates && dm.Rates->IsHoliday(date); };
}

TdmMaksuTeatis::~TdmMaksuTeatis()
{
    // An exception leaving a destructor would end the program, so a failed commit is swallowed.
    // Each transaction has its own try block, so a failure of the first does not keep the second
    // from being closed.
    for (db::Transaction *tr : { &trAruanne, &trRegistrid })
        if (tr->Active()) {
            try {
                tr->Commit();
            } catch (...) {
            }
        }
}

QDate TdmMaksuTeatis::dueDate(const QString &dueDay) const
{
    return taxnotice::DueDate(dueDay, P.Month, P.Year, IsHoliday);
}

void TdmMaksuTeatis::openTables()
{
    for (db::MemTable *table : { &tamAruPais, &tamAruRead, &tamKokku, &MAKSUKOGUJA_PANGAKONTOD })
        table->CreateDataSet();
}

// The order is fixed: buildLines makes the lines and the main statement, buildPrepaymentSql reads
// the collectors from those lines, and addUp executes both statements.
void TdmMaksuTeatis::Run()
{
    m_busy = true;
    const auto done = [this] { m_busy = false; };
    KoostamAeg = QDateTime::currentDateTime();
    quAruanne.Close();
    quEttemaksuKontoJaak.Close();
    openTables();
    // Both lists are only appended to later, so values of an earlier run would otherwise stay
    // beside the new ones.
    m_params.clear();
    m_prepaymentParams.clear();
    try {
        buildLines();
        // The statement is empty when no selected group has a tax kind with account lists for this
        // chart of accounts. That is reported as an error rather than shown as an empty notice.
        if (quAruanne.SQL.isEmpty() || quAruanne.SQL.join(QString()).trimmed().isEmpty())
            throw EAppError(_(QStringLiteral("Aruande arvutus kirjeldamata")));
        buildPrepaymentSql();
        addUp();
    } catch (...) {
        openTables();
        done();
        throw;
    }
    // m_busy has to be cleared before FollowCurrentLine, which returns at once while it is set.
    done();
    FollowCurrentLine();
}

// Executes the stored statements again with the stored values, which picks up changed entries. A
// changed period, country or date in P has no effect on the selected entries until Run builds the
// statements anew. Without a statement nothing happens.
void TdmMaksuTeatis::Refresh()
{
    if (quAruanne.SQL.join(QString()).trimmed().isEmpty()) return;
    m_busy = true;
    try {
        addUp();
    } catch (...) {
        m_busy = false;
        throw;
    }
    m_busy = false;
    FollowCurrentLine();
}

void TdmMaksuTeatis::buildLines()
{
    trRegistrid.ensureStarted();
    quYldViitenr.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(dm.CompanyCode);
    quYldViitenr.Open();
    // A general reference number, when there is one, serves both tax and interest on every line.
    // The references kept per group are consulted only when it is empty.
    const QString generalRef
        = quYldViitenr.IsEmpty() ? QString() : db::col::text(quYldViitenr, "MAKSU_VIITENR_YLDINE").trimmed();
    quYldViitenr.Close();

    const QString regCountry = dm.GetCompanyRegCountry();
    const QString chart = dm.ChartId.trimmed();
    quMaksuLiigiGr.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(regCountry);
    quMaksuLiigid.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(regCountry);
    quFirMaksuLiigid.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(dm.CompanyCode);
    quMaksuLiigiGr.Open();
    quMaksuLiigid.Open();
    quFirMaksuLiigid.Open();
    // Called on both the normal and the failing way out. The three register queries stay open
    // throughout the loops because the tax kinds are scanned again for each group.
    const auto closer = [this] {
        quMaksuLiigiGr.Close();
        quMaksuLiigid.Close();
        quFirMaksuLiigid.Close();
    };

    taxnotice::TAmountDef def;
    def.country = P.Country;
    def.companyCountry = dm.GetCompanyCountryCode();
    def.currency = P.Currency;
    const QDate start = P.PeriodStart(), end = P.PeriodEnd();
    QStringList sql;
    int kindNo = 0;
    try {
        for (quMaksuLiigiGr.First(); !quMaksuLiigiGr.Eof(); quMaksuLiigiGr.Next()) {
            const QString groupCode = db::col::text(quMaksuLiigiGr, "ML_GR_KOOD").trimmed();
            // Without AllGroups only the tax groups of the chosen notice group take part. Codes
            // are compared trimmed on both sides, so padding does not separate equal codes.
            if (!P.AllGroups
                && db::col::text(quMaksuLiigiGr, "MK_TEATE_GR_KOOD").trimmed() != P.GroupCode.trimmed())
                continue;
            bool taken = false;
            for (quMaksuLiigid.First(); !quMaksuLiigid.Eof(); quMaksuLiigid.Next()) {
                if (db::col::text(quMaksuLiigid, "ML_GR_KOOD").trimmed() != groupCode) continue;
                quMaksuLiigiArvut.ParamByName(QStringLiteral("ML_KOOD"))
                    .setAsString(db::col::text(quMaksuLiigid, "ML_KOOD"));
                quMaksuLiigiArvut.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(chart);
                quMaksuLiigiArvut.Open();
                // The calculation query is reopened with new parameters for each tax kind. Closing
                // it on scope exit also covers the continue statements below.
                const auto calcCloser = rtl::onScopeExit([this] { quMaksuLiigiArvut.Close(); });
                if (quMaksuLiigiArvut.IsEmpty()) continue;
                const db::Query &c = quMaksuLiigiArvut;
                // These three lists decide whether the kind takes part. A kind that has accounts
                // only in the lists for the time after the period is left out.
                if (db::col::text(c, "KONTOD_PER").trimmed().isEmpty()
                    && db::col::text(c, "KONTOD_KOKKU").trimmed().isEmpty()
                    && db::col::text(c, "KONTOD_INTR_KOKKU").trimmed().isEmpty())
                    continue;
                // Numbering the kinds keeps parameter names unique across the whole union. For the
                // third kind taken, the part S gives K3S_1 for the end date and K3S_2 for the
                // currency.
                const QString prefix = QStringLiteral("K%1").arg(++kindNo);
                const auto amount = [&](const char *list, const char *code, const QDate &from,
                                        const QDate &to, const char *part) {
                    // Working on a copy keeps the dates, accounts and sales tax code of one column
                    // out of the next one, while country and currency stay common.
                    taxnotice::TAmountDef s = def;
                    s.accounts = db::col::text(c, list);
                    s.signCode = db::col::integer(c, code);
                    s.from = from;
                    s.to = to;
                    s.salesTaxCode = db::col::text(quMaksuLiigid, "MM_KOOD");
                    return taxnotice::AmountSql(s, prefix + QLatin1String(part), m_params);
                };
                QStringList select;
                const QString grParam = prefix + QStringLiteral("_GR"),
                              mlParam = prefix + QStringLiteral("_ML");
                m_params << TBoundValue { grParam, groupCode }
                         << TBoundValue { mlParam, db::col::text(quMaksuLiigid, "ML_KOOD") };
                // The group and kind codes travel through the statement as bound constants, so
                // that addUp can find the rows to which each result belongs.
                select << QStringLiteral("SELECT CAST(:%1 AS VARCHAR(10)) AS ML_GR_KOOD,").arg(grParam)
                       << QStringLiteral("CAST(:%1 AS VARCHAR(10)) AS ML_KOOD").arg(mlParam)
                       << QStringLiteral(", ") + amount("KONTOD_PER", "D_K_PER", start, end, "P")
                        + QStringLiteral(" AS PER_SUMMA")
                       << QStringLiteral(", ") + amount("KONTOD_KOKKU", "D_K_KOKKU", QDate(), end, "S")
                        + QStringLiteral(" AS KOKKU_SUMMA")
                       << QStringLiteral(", ")
                        + amount("KONTOD_INTR_KOKKU", "D_K_INTR_KOKKU", QDate(), end, "I")
                        + QStringLiteral(" AS KOKKU_INTR");
                // This part begins on the day after the period, so it joins the total up to the
                // period end without gap or overlap. With a period ending 31 March and a balance
                // date of 15 April it covers 1 to 15 April. Otherwise a typed zero holds the
                // place, since all branches of the union need the same columns.
                if (P.TaxBalanceDate.isValid())
                    select << QStringLiteral(", ")
                            + amount("KONTOD_KOKKU_2", "D_K_KOKKU_2", end.addDays(1), P.TaxBalanceDate, "S2")
                            + QStringLiteral(" AS PEALE_PER_SUMMA");
                else
                    select << QStringLiteral(", CAST(0.0 AS NUMERIC(18,4)) AS PEALE_PER_SUMMA");
                // Later interest needs both option 2 and a valid date; a date alone is ignored.
                if (P.InterestOption == 2 && P.InterestDate.isValid())
                    select << QStringLiteral(", ")
                            + amount("KONTOD_INTR_KOKKU_2", "D_K_INTR_KOKKU_2", end.addDays(1),
                                P.InterestDate, "I2")
                            + QStringLiteral(" AS PEALE_PER_INTR");
                else
                    select << QStringLiteral(", CAST(0.0 AS NUMERIC(18,4)) AS PEALE_PER_INTR");
                // RDB$DATABASE is the Firebird system table with exactly one row, so each branch
                // returns one row even when no entry matches.
                select << QStringLiteral("FROM RDB$DATABASE");

                // The detail is added together with its branch of the statement, so each result
                // row has a detail to go to.
                tamAruRead.Append();
                copyCommonFields(quMaksuLiigid, tamAruRead);
                tamAruRead.Post();
                if (!sql.isEmpty()) sql << QStringLiteral("UNION ALL");
                sql << select;
                taken = true;
            }
            // A group without a single usable tax kind gets no line and no bank accounts.
            if (!taken) continue;
            tamAruPais.Append();
            copyCommonFields(quMaksuLiigiGr, tamAruPais);
            tamAruPais.FieldByName(QStringLiteral("MAKSUAEG_KUUP"))
                ->setAsDate(dueDate(db::col::text(quMaksuLiigiGr, "MAKSUAEG")));
            QString taxRef = generalRef, interestRef = generalRef;
            // When the group has no entry for this company either, both references stay empty.
            if (generalRef.isEmpty()
                && quFirMaksuLiigid.Locate(
                    QStringLiteral("ML_GR_KOOD"), db::col::text(quMaksuLiigiGr, "ML_GR_KOOD"))) {
                taxRef = db::col::text(quFirMaksuLiigid, "MAKSU_VIITENUMBER");
                interestRef = db::col::text(quFirMaksuLiigid, "VIIVISE_VIITENUMBER");
            }
            tamAruPais.FieldByName(QStringLiteral("MAKSU_VIITENUMBER"))->setAsString(taxRef);
            tamAruPais.FieldByName(QStringLiteral("VIIVISE_VIITENUMBER"))->setAsString(interestRef);
            tamAruPais.Post();
            // Reads the current record of quMaksuLiigiGr, so it has to run before the loop moves
            // on.
            addBankAccounts();
        }
    } catch (...) {
        closer();
        throw;
    }
    closer();
    quAruanne.setSQL(sql.join(QLatin1Char('\n')));
}

// Adds up to four accounts of the current group to the list of collector accounts. Several groups
// may share a collector, so an account is added only if the same combination is not there yet.
void TdmMaksuTeatis::addBankAccounts()
{
    db::MemTable &b = MAKSUKOGUJA_PANGAKONTOD;
    const QString collector = db::col::text(quMaksuLiigiGr, "KOGUJA_NIMI");
    const bool filtered = b.Filtered();
    // With the filter on, accounts of other collectors would be hidden from the search and from
    // RecordCount, and numbers could then repeat. The former state is restored at the end.
    b.setFiltered(false);
    for (int n = 1; n <= 4; ++n) {
        const auto col = [&](const char *base) {
            return db::col::text(quMaksuLiigiGr, QString::fromLatin1(base) + QString::number(n));
        };
        const QString konto = col("KONTO_"), iban = col("IBAN_KONTO_"), vKonto = col("VIIVISE_KONTO_"),
                      vIban = col("VIIVISE_IBAN_");
        if (konto.isEmpty() && iban.isEmpty() && vKonto.isEmpty() && vIban.isEmpty()) continue;
        const db::Field *bankIdField = quMaksuLiigiGr.FieldByName(QStringLiteral("PANK_ID_K%1").arg(n));
        const int bankId = bankIdField->IsNull() ? 0 : bankIdField->AsInteger();
        bool known = false;
        // An account is the same only if collector, bank and all four numbers agree; one differing
        // interest account is enough for a new row.
        for (b.First(); !b.Eof() && !known; b.Next())
            known = db::col::text(b, "KOGUJA_NIMI") == collector
                && db::col::number(b, QStringLiteral("PANK_ID")) == bankId
                && db::col::text(b, "KONTO") == konto && db::col::text(b, "IBAN_KONTO") == iban
                && db::col::text(b, "VIIVISE_KONTO") == vKonto && db::col::text(b, "VIIVISE_IBAN") == vIban;
        if (known) continue;
        const int id = b.RecordCount() + 1;
        b.Append();
        b.FieldByName(QStringLiteral("ID"))->setAsInteger(id);
        b.FieldByName(QStringLiteral("KOGUJA_NIMI"))->setAsString(collector);
        QString bankName;
        // A missing bank number was read as 0, in which case the bank fields are left unset.
        if (bankId > 0) {
            b.FieldByName(QStringLiteral("PANK_ID"))->setAsInteger(bankId);
            bankName = col("PANGA_NIMI_K");
            b.FieldByName(QStringLiteral("PANGA_NIMI"))->setAsString(bankName);
            b.FieldByName(QStringLiteral("PANGA_JUR_NIMI"))->setAsString(col("PANGA_JUR_NIMI_K"));
            b.FieldByName(QStringLiteral("BIC"))->setAsString(col("BIC_K"));
            b.FieldByName(QStringLiteral("PANGA_KOOD"))->setAsString(col("PANGA_KOOD_K"));
        }
        b.FieldByName(QStringLiteral("KONTO"))->setAsString(konto);
        b.FieldByName(QStringLiteral("IBAN_KONTO"))->setAsString(iban);
        b.FieldByName(QStringLiteral("VIIVISE_KONTO"))->setAsString(vKonto);
        b.FieldByName(QStringLiteral("VIIVISE_IBAN"))->setAsString(vIban);
        b.FieldByName(QStringLiteral("PKONTO_NIMI"))
            ->setAsString((konto.isEmpty() ? iban : konto) + QStringLiteral(", ") + bankName);
        b.Post();
    }
    b.setFiltered(filtered);
}

void TdmMaksuTeatis::buildPrepaymentSql()
{
    // The wish in P is kept apart from the result: PrepaymentOn is switched off again below if no
    // prepayment account applies, and addUp and Payment go by PrepaymentOn.
    PrepaymentOn = P.PrepaymentWanted;
    quEttemaksuKontoJaak.setSQL(QString());
    if (!PrepaymentOn) return;
    // The prepayment date falls back first to the tax balance date and then, further down, to the
    // end of the period.
    const QDate date = P.PrepaymentDate.isValid() ? P.PrepaymentDate : P.TaxBalanceDate;
    QStringList collectors;
    for (tamAruPais.First(); !tamAruPais.Eof(); tamAruPais.Next())
        collectors << db::col::text(tamAruPais, "KOGUJA_NIMI");
    taxnotice::TAmountDef def;
    def.country = P.Country;
    def.companyCountry = dm.GetCompanyCountryCode();
    def.currency = P.Currency;
    def.to = date.isValid() ? date : P.PeriodEnd();
    QStringList sql;
    int n = 0;
    quMaksuEttemArvut.Open();
    const auto closer = rtl::onScopeExit([this] { quMaksuEttemArvut.Close(); });
    for (quMaksuEttemArvut.First(); !quMaksuEttemArvut.Eof(); quMaksuEttemArvut.Next()) {
        const db::Query &e = quMaksuEttemArvut;
        const QString name = db::col::text(e, "MAKSUKOGUJA_NIMI");
        // Only collectors present on the lines are taken. The match is by exact name, which is
        // also how addUp assigns the amounts, so a differing spelling in the two registers leaves
        // the line without a prepayment.
        if (db::col::text(e, "KPLAAN_ID").trimmed() != dm.ChartId.trimmed() || !collectors.contains(name))
            continue;
        const QString prefix = QStringLiteral("E%1").arg(++n);
        taxnotice::TAmountDef s = def;
        s.accounts = db::col::text(e, "KONTOD");
        // A missing code is taken as code 0.
        s.signCode = e.FieldByName(QStringLiteral("D_K"))->IsNull()
            ? 0
            : e.FieldByName(QStringLiteral("D_K"))->AsInteger();
        const QString amount = taxnotice::AmountSql(s, prefix, m_prepaymentParams);
        m_prepaymentParams << TBoundValue { prefix + QStringLiteral("_KOOD"),
            db::col::text(e, "MAKSUKOGUJA_KOOD").trimmed() }
                           << TBoundValue { prefix + QStringLiteral("_NIMI"), name };
        if (!sql.isEmpty()) sql << QStringLiteral("UNION ALL");
        sql << QStringLiteral("SELECT CAST(:%1_KOOD AS VARCHAR(20)) AS MAKSUKOGUJA_KOOD,").arg(prefix)
            << QStringLiteral("CAST(:%1_NIMI AS VARCHAR(150)) AS MAKSUKOGUJA_NIMI").arg(prefix)
            << QStringLiteral(", ") + amount + QStringLiteral(" AS SUMMA")
            << QStringLiteral("FROM RDB$DATABASE");
    }
    if (sql.isEmpty())
        PrepaymentOn = false;
    else
        quEttemaksuKontoJaak.setSQL(sql.join(QLatin1Char('\n')));
}

// The row must already be in edit or insert state, and its five sums must be final. PER_SUMMA
// takes no part in the balances.
void TdmMaksuTeatis::computeBalances(db::DataSet &ds, bool withToPay)
{
    const double tax = db::col::number(ds, QStringLiteral("KOKKU_SUMMA"))
        + db::col::number(ds, QStringLiteral("PEALE_PER_SUMMA"));
    const double interest = db::col::number(ds, QStringLiteral("KOKKU_INTR"))
        + db::col::number(ds, QStringLiteral("PEALE_PER_INTR"));
    ds.FieldByName(QStringLiteral("MAKSU_JAAK"))->setAsFloat(tax);
    ds.FieldByName(QStringLiteral("INTR_JAAK"))->setAsFloat(interest);
    if (!withToPay) return;
    db::Field *prepaid = ds.FieldByName(QStringLiteral("ETTEM_KONTO_JAAK"));
    db::Field *toPay = ds.FieldByName(QStringLiteral("TASUDA"));
    // No known prepayment leaves TASUDA null, which is different from zero: Payment then works
    // from the balances.
    if (prepaid->IsNull()) {
        toPay->Clear();
        return;
    }
    // A debt is a negative balance; a negative prepayment balance pays nothing.
    const double s = tax + qMax(prepaid->AsFloat(), 0.0) + interest;
    // With tax -500, interest -10 and prepayment 200 the sum is -310 and 310 is to be paid. A
    // prepayment of 600 gives 90, so nothing is due; a prepayment of -50 counts as 0 and leaves
    // 510.
    toPay->setAsFloat(s > 0 ? 0.0 : -s);
}

void TdmMaksuTeatis::addUp()
{
    tamAruPais.DisableControls();
    tamAruRead.DisableControls();
    tamKokku.DisableControls();
    // Runs on exceptions too, so the controls do not stay disabled after a failed query.
    const auto enable = rtl::onScopeExit([this] {
        tamAruPais.EnableControls();
        tamAruRead.EnableControls();
        tamKokku.EnableControls();
    });
    // All details must be reachable by the loops and by Locate below, not just those of the
    // current line.
    tamAruRead.setFiltered(false);
    for (db::MemTable *table : { &tamAruPais, &tamAruRead })
        for (table->First(); !table->Eof(); table->Next()) {
            table->Edit();
            // Refresh reuses the existing rows, so the old sums have to go before the results are
            // added.
            for (const char *name : kSums)
                table->FieldByName(QLatin1String(name))->setAsFloat(0);
            if (table == &tamAruPais) {
                table->FieldByName(QStringLiteral("ETTEM_KONTO_JAAK"))->Clear();
                table->FieldByName(QStringLiteral("ETTEM_KONTO_JAAK_ARVUTATUD"))->setAsInteger(0);
            }
            table->Post();
        }

    quAruanne.Close();
    trAruanne.ensureStarted();
    bindAll(quAruanne, m_params);
    quAruanne.Open();
    for (quAruanne.First(); !quAruanne.Eof(); quAruanne.Next()) {
        // Each result row is added twice, to its group line and to its detail. Adding instead of
        // assigning is what makes a group the total of its kinds: -100 and -40 give -140.
        const auto addTo = [this](db::MemTable &table, const char *key) {
            if (!table.Locate(QLatin1String(key), quAruanne.FieldByName(QLatin1String(key))->AsString()))
                return;
            table.Edit();
            for (const char *name : kSums) {
                db::Field *f = table.FieldByName(QLatin1String(name));
                f->setAsFloat(f->AsFloat() + db::col::number(quAruanne, QLatin1String(name)));
            }
            table.Post();
        };
        addTo(tamAruPais, "ML_GR_KOOD");
        addTo(tamAruRead, "ML_KOOD");
    }
    quAruanne.Close();

    // The amounts are copied out of the query because they are needed twice, for the lines and for
    // the collector totals.
    struct Prepaid {
        QString collector;
        double amount;
    };
    QList<Prepaid> prepaid;
    if (PrepaymentOn) {
        quEttemaksuKontoJaak.Close();
        bindAll(quEttemaksuKontoJaak, m_prepaymentParams);
        quEttemaksuKontoJaak.Open();
        for (quEttemaksuKontoJaak.First(); !quEttemaksuKontoJaak.Eof(); quEttemaksuKontoJaak.Next())
            prepaid << Prepaid { db::col::text(quEttemaksuKontoJaak, "MAKSUKOGUJA_NIMI"),
                db::col::number(quEttemaksuKontoJaak, QStringLiteral("SUMMA")) };
        quEttemaksuKontoJaak.Close();
    }
    // The first entry with the same collector name is used. The flag tells a found amount, which
    // may be zero, from one that was not found.
    const auto setPrepaid = [&](db::DataSet &ds) {
        for (const Prepaid &p : prepaid)
            if (p.collector == db::col::text(ds, "KOGUJA_NIMI")) {
                ds.FieldByName(QStringLiteral("ETTEM_KONTO_JAAK"))->setAsFloat(p.amount);
                ds.FieldByName(QStringLiteral("ETTEM_KONTO_JAAK_ARVUTATUD"))->setAsInteger(1);
                return;
            }
        ds.FieldByName(QStringLiteral("ETTEM_KONTO_JAAK_ARVUTATUD"))->setAsInteger(0);
    };

    const double step = dm.Rates ? dm.Rates->GetReportRoundingStep(P.Currency) : 0.01;
    for (tamAruPais.First(); !tamAruPais.Eof(); tamAruPais.Next()) {
        tamAruPais.Edit();
        for (const char *name : kSums) {
            db::Field *f = tamAruPais.FieldByName(QLatin1String(name));
            // Rounds to a multiple of the step: with step 0.05, 10.13 is 202.6 steps, becomes 203
            // and gives 10.15. This comes before the balances so that they agree with the rounded
            // parts. Details are not rounded, so their sum can differ slightly from the line.
            f->setAsFloat(step * RoundHalfAway(f->AsFloat() / step));
        }
        setPrepaid(tamAruPais);
        computeBalances(tamAruPais, true);
        tamAruPais.Post();
    }
    for (tamAruRead.First(); !tamAruRead.Eof(); tamAruRead.Next()) {
        tamAruRead.Edit();
        computeBalances(tamAruRead, false);
        tamAruRead.Post();
    }

    // Collector totals: lines with the same collector and payment data.
    tamKokku.EmptyTable();
    TotalsShown = false;
    const QStringList keys = paymentFields();
    for (tamAruPais.First(); !tamAruPais.Eof(); tamAruPais.Next()) {
        bool found = false;
        // The comparison goes through the text of every payment field; one difference rules the
        // row out. With an empty table the loop does not start and found stays false.
        for (tamKokku.First(); !tamKokku.Eof() && !found; tamKokku.Next()) {
            found = true;
            for (const QString &key : keys)
                if (tamKokku.FieldByName(key)->AsString() != tamAruPais.FieldByName(key)->AsString()) {
                    found = false;
                    break;
                }
            // Leaving before Next keeps the cursor on the matching row, which is then the one
            // edited below.
            if (found) break;
        }
        if (found) {
            // Set once two lines have been merged, since until then the totals would only repeat
            // the lines. Payment uses this flag to choose its table.
            TotalsShown = true;
            tamKokku.Edit();
            // A common row cannot show two different due dates, so a differing value is blanked
            // and later lines do not fill it again.
            if (db::col::text(tamKokku, "MAKSUAEG") != db::col::text(tamAruPais, "MAKSUAEG"))
                tamKokku.FieldByName(QStringLiteral("MAKSUAEG"))->Clear();
            if (db::col::text(tamKokku, "MAKSUAEG_KUUP") != db::col::text(tamAruPais, "MAKSUAEG_KUUP"))
                tamKokku.FieldByName(QStringLiteral("MAKSUAEG_KUUP"))->Clear();
        } else {
            tamKokku.Append();
            copyCommonFields(tamAruPais, tamKokku);
            // The copy brought the sums of the line along. Without zeroing them the first line
            // would count twice, -100 becoming -200.
            for (const char *name : kSums)
                tamKokku.FieldByName(QLatin1String(name))->setAsFloat(0);
            // The prepayment is taken from the list and not added up from the lines, because each
            // line of a collector carries the full amount. Two lines showing 200 must give 200,
            // not 400.
            tamKokku.FieldByName(QStringLiteral("ETTEM_KONTO_JAAK"))->Clear();
            setPrepaid(tamKokku);
        }
        for (const char *name : kSums) {
            db::Field *f = tamKokku.FieldByName(QLatin1String(name));
            f->setAsFloat(f->AsFloat() + db::col::number(tamAruPais, QLatin1String(name)));
        }
        // Recomputed after every added line; the values from the last one stand.
        computeBalances(tamKokku, true);
        tamKokku.Post();
    }
    tamKokku.First();
    tamAruPais.First();
    // During Run and Refresh m_busy is still set, so the filter passes everything for now.
    // FollowCurrentLine narrows it afterwards.
    tamAruRead.setFiltered(true);
}

// The filter depends on the cursor of another table, so switching it off and on makes it evaluate
// the rows again. It has to be called after the current line of tamAruPais changes.
void TdmMaksuTeatis::FollowCurrentLine()
{
    if (m_busy || !tamAruRead.Active()) return;
    tamAruRead.setFiltered(false);
    tamAruRead.setFiltered(true);
    tamAruRead.First();
}

// Works on the current row of the chosen table, so the result depends on where its cursor stands.
// Without rows the payment is returned with its default values.
TMaksuTeatisPayment TdmMaksuTeatis::Payment()
{
    db::MemTable &row = TotalsShown ? tamKokku : tamAruPais;
    TMaksuTeatisPayment pay;
    if (!row.Active() || row.IsEmpty()) return pay;
    const db::Field *toPay = row.FieldByName(QStringLiteral("TASUDA"));
    // TASUDA already takes the prepayment into account. Otherwise the debt is the negated balance:
    // tax -120.50 and interest -3 give 123.50, while a positive balance gives 0.
    if (PrepaymentOn && !toPay->IsNull()) {
        pay.Amount = toPay->AsFloat();
    } else {
        const double s = db::col::number(row, QStringLiteral("MAKSU_JAAK"))
            + db::col::number(row, QStringLiteral("INTR_JAAK"));
        pay.Amount = s > 0 ? 0.0 : -s;
    }
    pay.Payee = db::col::text(row, "KOGUJA_NIMI");
    pay.ValueDate = row.FieldByName(QStringLiteral("MAKSUAEG_KUUP"))->AsDate();
    pay.Reference = db::col::text(row, "MAKSU_VIITENUMBER");
    QString explanation;
    // A single line is named after its tax group. A merged row covers several groups, so it takes
    // the name of the notice group, or no name when all groups were chosen.
    if (&row == &tamAruPais)
        explanation = db::col::text(row, "ML_GR_NIMI");
    else if (!P.AllGroups)
        explanation = P.Name;
    pay.Explanation = JoinNonEmpty(explanation, P.PeriodText(), QStringLiteral(" "));
    if (pay.Explanation.isEmpty()) pay.Explanation = P.PeriodText();
    return pay;
}

// Returns false when the group code is unknown and leaves the names in P as they were. A group
// without an article, or with one that is not found, still gives true with an empty ArticleName.
bool TdmMaksuTeatis::ReadNoticeGroup()
{
    trRegistrid.ensureStarted();
    db::Query group(&dm.dbMainData, &trRegistrid);
    group.setSQL(QStringLiteral("SELECT MK_TEATE_GR_NIMI_2, TEATE_ART_ID FROM MAKSUTEATE_GRUPID\n"
                                "WHERE MK_TEATE_GR_KOOD = :MK_TEATE_GR_KOOD"));
    group.ParamByName(QStringLiteral("MK_TEATE_GR_KOOD")).setAsString(P.GroupCode);
    group.Open();
    if (group.IsEmpty()) return false;
    P.Name2 = db::col::text(group, "MK_TEATE_GR_NIMI_2");
    P.ArticleId = db::col::text(group, "TEATE_ART_ID").trimmed();
    group.Close();
    // Cleared before the search so that the name of a previously read article does not remain.
    P.ArticleName.clear();
    if (P.ArticleId.isEmpty()) return true;
    // The article is the company's: its name is read from the company database.
    trAruanne.ensureStarted();
    db::Query article(&dm.dbFirma, &trAruanne);
    article.setSQL(QStringLiteral("SELECT NIMI FROM ARTIKKEL WHERE ART_ID = :ART_ID"));
    article.ParamByName(QStringLiteral("ART_ID")).setAsString(P.ArticleId);
    article.Open();
    if (!article.IsEmpty()) P.ArticleName = db::col::text(article, "NIMI").trimmed();
    return true;
}
