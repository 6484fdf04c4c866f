/*
 * Computes what the company's related parties owe, are owed, bought, sold, earned and borrowed,
 * for the report period and the comparison period. ComputeBalances runs one statement per account
 * filter and period; AddSums gathers the rows by partner in Partnerid, and totalPartners rounds
 * them and sums them by relation kind into Saldod. The hub reads Saldod through references, which
 * start the computation when it was put off. Loading silences the tables' filter and scroll
 * handler during the fill, and Computed is set once Saldod is complete.
 */
#include "common/declarations/relatedparties.h"

#include "common/dbcore/country.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/dbcore/tradelookups.h"
#include "common/finders/filtertext.h"
#include "common/services/esindajawrap.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"

namespace
{

// Also the prefix of the account filter parameters: with "_TULUD" it gives "XBRL_LISA_43_TULUD".
const char *const kTyyp = "XBRL_LISA_43";

const QString kSeotusLiik = QStringLiteral("SEOTUSELIIK_ID");
const QString kPartId = QStringLiteral("PART_ID");

// Both tables get the same money fields, which lets totalPartners add one to the other by name.
void addMoneyFields(db::MemTable &table)
{
    for (const QString &name : TdmSeotudOsaPooledAru::MoneyFields())
        table.addField(name, db::FieldType::Float);
}

// The turnovers read well by their names ("AP tulud"); the balances at a
// period's end do not.
void captionBalances(db::MemTable &table)
{
    db::SetDisplayLabels(table,
        { { "VP_LOPP_NOUDED", _(QStringLiteral("Nõuded VP lõpus")) },
            { "VP_LOPP_KOHUSTUSED", _(QStringLiteral("Kohustused VP lõpus")) },
            { "AP_LOPP_NOUDED", _(QStringLiteral("Nõuded AP lõpus")) },
            { "AP_LOPP_KOHUSTUSED", _(QStringLiteral("Kohustused AP lõpus")) } });
}

} // namespace

// AP_ marks the report period and VP_ the comparison period. ComputeBalances and addTurnover put
// these names together from prefix and field, and hub references begin with them, so a renamed
// field has to be renamed in those places too.
const QStringList &TdmSeotudOsaPooledAru::MoneyFields()
{
    static const QStringList fields = {
        QStringLiteral("VP_LOPP_NOUDED"),
        QStringLiteral("VP_LOPP_KOHUSTUSED"),
        QStringLiteral("AP_LOPP_NOUDED"),
        QStringLiteral("AP_LOPP_KOHUSTUSED"),
        QStringLiteral("VP_TULUD"),
        QStringLiteral("VP_KULUD"),
        QStringLiteral("AP_TULUD"),
        QStringLiteral("AP_KULUD"),
        QStringLiteral("VP_MYYGID"),
        QStringLiteral("VP_OSTUD"),
        QStringLiteral("AP_MYYGID"),
        QStringLiteral("AP_OSTUD"),
        QStringLiteral("AP_ANTUD_LAENUD"),
        QStringLiteral("VP_ANTUD_LAENUD"),
        QStringLiteral("AP_ANTUD_LAENUDE_TAGASIMAKSED"),
        QStringLiteral("VP_ANTUD_LAENUDE_TAGASIMAKSED"),
        QStringLiteral("AP_SAADUD_LAENUD"),
        QStringLiteral("VP_SAADUD_LAENUD"),
        QStringLiteral("AP_SAADUD_LAENUDE_TAGASIMAKSED"),
        QStringLiteral("VP_SAADUD_LAENUDE_TAGASIMAKSED"),
    };
    return fields;
}

TdmSeotudOsaPooledAru::TdmSeotudOsaPooledAru(TdmTolvarMainData &mainData)
    : TdmXbrlLisaBaas(mainData, QLatin1String(kTyyp))
    , quEmaKontsern(&mainData.dbFirma, &trAruanne)
    , quSaldod(&mainData.dbFirma, &trAruanne)
{

    // The kind's name and the country's name are read per row as the grid
    // shows them, so the query keeps the fixed shape of the database's rows.
    quEmaKontsern.setSQL(QStringLiteral(
        "SELECT 1 AS AP_VP, PART_SEOTUS.SEOTUSELIIK_ID, CAST(NULL AS VARCHAR(100)) AS SEOTUSELIIK_NIMI,"
        " PARTNER.FULL_NAME AS PART_NIMI, PARTNER.RIIGI_KOOD, CAST(NULL AS VARCHAR(100)) AS RIIGI_NIMI"
        " FROM PART_SEOTUS join PARTNER on PARTNER.PART_ID=PART_SEOTUS.PART_ID"
        " where PART_SEOTUS.SEOTUSELIIK_ID IN (4, 7)"
        " and (PART_SEOTUS.SEOTUD_ALATES IS NULL or PART_SEOTUS.SEOTUD_ALATES <= :AP_LOPP)"
        " and (PART_SEOTUS.SEOTUD_KUNI IS NULL or PART_SEOTUS.SEOTUD_KUNI >= :AP_LOPP)"
        " order by 1, 2"));
    // Set up on each opening, since Prepare closes and reopens the query for every computation.
    // The two name columns hold NULL in the data; their content exists only as the display text
    // that OnGetText gives, so they must be read through Text and not AsString.
    quEmaKontsern.AfterOpen = [this](db::DataSet &ds) {
        ds.FieldByName(QStringLiteral("AP_VP"))->Visible = false;
        ds.FieldByName(kSeotusLiik)->Visible = false;
        ds.FieldByName(QStringLiteral("AP_VP"))->OnGetText = [](const db::Field &f, bool) {
            return f.AsInteger() == 1 ? QStringLiteral("AP") : QStringLiteral("VP");
        };
        db::Field *kind = ds.FieldByName(QStringLiteral("SEOTUSELIIK_NIMI"));
        kind->DisplayLabel = QStringLiteral("EMAETTEVOTE / KONSOLID.GRUPP");
        kind->DisplayWidth = 30;
        kind->OnGetText = [this, &ds](const db::Field &, bool) { return relationKindName(ds); };
        ds.FieldByName(QStringLiteral("PART_NIMI"))->DisplayWidth = 30;
        db::Field *country = ds.FieldByName(QStringLiteral("RIIGI_NIMI"));
        country->DisplayWidth = 20;
        country->OnGetText = [this, &ds](const db::Field &, bool) {
            return dm.Caches->GetCountryName(ds.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString(), 0);
        };
    };

    using db::FieldType;
    // One row per relation kind and partner: a partner related in two ways has two rows, and its
    // amounts count under both kinds.
    Partnerid.addField(kSeotusLiik, FieldType::Integer);
    Partnerid.addField(kPartId, FieldType::Integer);
    Partnerid.addField(QStringLiteral("PART_NIMI"), FieldType::String, 163);
    addMoneyFields(Partnerid);
    Partnerid.CreateDataSet();
    captionBalances(Partnerid);
    Partnerid.FieldByName(kSeotusLiik)->Visible = false;
    Partnerid.FieldByName(kPartId)->Visible = false;
    Partnerid.FieldByName(QStringLiteral("PART_NIMI"))->DisplayWidth = 26;
    // The bottom grid follows the kind chosen in the middle one.
    Partnerid.setFilter([this](db::DataSet &ds) {
        // While the tables are filled every row must pass, or AddSums and totalPartners would miss
        // rows of other kinds. Afterwards, with kind 4 current in Saldod, only partners of kind 4
        // remain visible.
        if (Loading || !Saldod.Active() || Saldod.IsEmpty()) return true;
        return ds.FieldByName(kSeotusLiik)->AsInteger() == Saldod.FieldByName(kSeotusLiik)->AsInteger();
    });

    // One row per relation kind. The kind's name is not stored when the row is made; the grid gets
    // it from relationKindName.
    Saldod.addField(kSeotusLiik, FieldType::Integer);
    Saldod.addField(QStringLiteral("SEOTUSELIIK_NIMI"), FieldType::String, 100);
    addMoneyFields(Saldod);
    Saldod.CreateDataSet();
    captionBalances(Saldod);
    Saldod.FieldByName(QStringLiteral("SEOTUSELIIK_NIMI"))->DisplayLabel = _(QStringLiteral("Seose liik"));
    Saldod.FieldByName(kSeotusLiik)->Visible = false;
    Saldod.FieldByName(QStringLiteral("SEOTUSELIIK_NIMI"))->DisplayWidth = 26;
    Saldod.FieldByName(QStringLiteral("SEOTUSELIIK_NIMI"))->OnGetText
        = [this](const db::Field &, bool) { return relationKindName(Saldod); };
    Saldod.AfterScroll = [this](db::DataSet &) {
        if (Loading) return;
        // The condition depends on Saldod's current row, which Partnerid doesn't watch. Turning
        // the filter off and on makes it test its rows again for the new kind.
        Partnerid.setFiltered(false);
        Partnerid.setFiltered(true);
        Partnerid.First();
    };
    // Only the totals by kind are exposed to the hub as a table; the partners' rows stay internal.
    MakeRepresentatives({ { QStringLiteral("Saldod"), &Saldod } });
    DMEsindajaWrap1->OnGetFieldAsString = [this](QObject *, const QString &field) {
        QString value;
        const bool found = GetFieldAsString(field, value);
        if (found) DMEsindajaWrap1->Set_StrValue(value);
        DMEsindajaWrap1->Set_Status(found ? hub::esOk : hub::esNotFound);
    };
    // Gives a postponed computation the chance to run before the hub reads the table.
    DMEsindajaWrap1->OnLeiaDataSet = [this](QObject *, const QString &name) { LeiaDataSet(name); };
}

TdmSeotudOsaPooledAru::~TdmSeotudOsaPooledAru()
{
    // The queries read through trAruanne, so they are closed before it ends. Rolling back here
    // leaves the base destructor no transaction to commit.
    quSaldod.Close();
    quEmaKontsern.Close();
    if (trAruanne.Active()) trAruanne.Rollback();
}

QString TdmSeotudOsaPooledAru::relationKindName(const db::DataSet &ds) const
{
    const db::Field *id = ds.FieldByName(kSeotusLiik);
    // A row without a kind shows an empty name instead of looking up kind 0.
    return id->IsNull() ? QString() : dm.TradeLookups->GetRelationKindName(id->AsInteger());
}

// -- computing -------------------------------------------------------------------

void TdmSeotudOsaPooledAru::CalculateNote()
{
    try {
        // A window or an open cache needs the figures at once. A headless note without a cache
        // opens only the parent and group query here, and the balances wait until the hub first
        // asks for one.
        Prepare(KujuAruCache() != nullptr || !Headless);
    } catch (...) {
        // Loading must not stay set after a failure, or the filter would go on passing every row
        // and the scroll handler would do nothing.
        Loading = false;
        quSaldod.Close();
        if (trAruanne.Active()) trAruanne.Rollback();
        throw;
    }
}

void TdmSeotudOsaPooledAru::Prepare(bool computeNow)
{
    Loading = true;
    // Cleared even when the balances are put off, so the next reference computes them for the new
    // parameters instead of answering old figures.
    Computed = false;
    // On a repeated run the earlier transaction is still open and has to end before a new one
    // starts.
    if (trAruanne.Active()) trAruanne.Commit();
    quEmaKontsern.Close();
    // The parent and group are those related on the last day of the period: with a period ending
    // 31 December, a relation that ended on 30 June is not listed.
    quEmaKontsern.ParamByName(QStringLiteral("AP_LOPP")).setAsDate(rtl::toQDate(PerLopp));
    trAruanne.StartTransaction();
    quEmaKontsern.Open();
    if (computeNow) ComputeBalances();
    Loading = false;
}

// Builds the SQL sum in the presentation currency. amountKind picks the amount: 1 is D_SUM, 2 is
// K_SUM, 0 the saldo of both and 3 the saldo with the sides swapped. rateMode 1 takes the rate of
// the period's last day, any other value that of each entry's own date. The alias is needed where
// the statement reads KANDE_READ under another name, as the income query does.
QString TdmSeotudOsaPooledAru::BuildSumExpression(int amountKind, int rateMode, const QString &alias) const
{
    const QString table = alias.isEmpty() ? QStringLiteral("KANDE_READ") : alias;
    const QString rateDate
        = rateMode == 1 ? QStringLiteral("CAST(:PER_LOPP AS DATE)") : table + QStringLiteral(".KANDE_KUUP");
    // The order is the meaning of amountKind. The index is bounded, so 7 reads the last entry and
    // -1 the first.
    static const char *const amounts[]
        = { "KANDEREA_SALDO(D_SUM, K_SUM)", "D_SUM", "K_SUM", "KANDEREA_SALDO(K_SUM, D_SUM)" };
    return BuildPresentationSumSql(rateDate, table + QStringLiteral(".PVAL_KOOD"),
        QStringLiteral("CAST(:ESITUS_VAL AS VARCHAR(3))"), QLatin1String(amounts[qBound(0, amountKind, 3)]),
        true);
}

// Finishes a statement and loads it into quSaldod, setting the filter's values and the currency.
// The dates are left to the caller, who must set PER_LOPP, and PER_ALGUS where the statement has
// it, before AddSums opens the query. Callers pass a filter text that is not empty.
void TdmSeotudOsaPooledAru::setQuery(const QString &sql, const QString &filterText, const QString &column)
{
    // The filter's values travel as parameters, so an account filter can
    // never change what the statement does.
    QList<TFilterParam> filterParams;
    // Fills filterParams along with the condition, so it has to run before the values are set
    // below.
    const QString condition = FilterTextToParamSQL(
        filterText, column, true, fvkText, false, QStringLiteral("KONTO"), filterParams);
    QString text = sql;
    // The placeholder follows the last WHERE condition directly, hence the leading AND. The
    // brackets keep an OR inside the filter from escaping the date and state conditions.
    text.replace(QStringLiteral("%FILTER%"), QStringLiteral(" AND (") + condition + QLatin1Char(')'));
    quSaldod.Close();
    quSaldod.setSQL(text);
    // Parameters are found by name in the new text, so they are set after setSQL.
    for (const TFilterParam &p : filterParams)
        quSaldod.ParamByName(p.name).setValue(p.value);
    quSaldod.ParamByName(QStringLiteral("ESITUS_VAL")).setAsString(EsitusValuuta);
}

// Balances count every entry up to and including PER_LOPP, for partners related on that day. Rows
// are grouped by account as well, so AddSums splits claims and debts per account: a partner with
// 100 on one account and -40 on another gets 100 and 40, not a net 60.
void TdmSeotudOsaPooledAru::BuildBalanceSql(const QString &filterText, int amountKind, int rateMode)
{
    setQuery(QStringLiteral("SELECT PART_SEOTUS.PART_ID, PART_SEOTUS.SEOTUSELIIK_ID, KANDE_READ.KONTO_NR,"
                            " PARTNER.FULL_NAME AS PART_NIMI, ")
            + BuildSumExpression(amountKind, rateMode, QString())
            + QStringLiteral(
                " AS SALDO FROM PART_SEOTUS join PART_AK_VAST on PART_AK_VAST.PART_ID=PART_SEOTUS.PART_ID"
                " and (PART_SEOTUS.SEOTUD_ALATES IS NULL or PART_SEOTUS.SEOTUD_ALATES <= :PER_LOPP)"
                " and (PART_SEOTUS.SEOTUD_KUNI IS NULL or PART_SEOTUS.SEOTUD_KUNI >= :PER_LOPP)"
                " join KANDE_READ on KANDE_READ.ALLKONTO_NR = PART_AK_VAST.ALLKONTO_NR"
                " join KONTOPLAAN on KONTOPLAAN.KONTO_NR = KANDE_READ.KONTO_NR and KONTOPLAAN.AKG_ID = 1"
                " join PARTNER on PARTNER.PART_ID = PART_SEOTUS.PART_ID"
                " WHERE KANDE_KUUP <= :PER_LOPP AND STATE=0%FILTER%"
                " GROUP BY PART_SEOTUS.PART_ID, PART_SEOTUS.SEOTUSELIIK_ID, KANDE_READ.KONTO_NR,"
                " PARTNER.FULL_NAME"),
        filterText, QStringLiteral("KANDE_READ.KONTO_NR"));
}

// Unlike the balances, turnovers test the relation on each entry's own date: for a partner related
// until 30 June, entries from July on are left out. Only accounts with AKG_ID 1 take part, as the
// partner is found through the row's sub-account.
void TdmSeotudOsaPooledAru::BuildTurnoverSql(const QString &filterText, int amountKind, int rateMode)
{
    setQuery(QStringLiteral("SELECT PART_SEOTUS.PART_ID, PART_SEOTUS.SEOTUSELIIK_ID, KANDE_READ.KONTO_NR,"
                            " PARTNER.FULL_NAME AS PART_NIMI, ")
            + BuildSumExpression(amountKind, rateMode, QString())
            + QStringLiteral(
                " AS SALDO FROM KANDE_READ"
                " join KONTOPLAAN on KONTOPLAAN.KONTO_NR = KANDE_READ.KONTO_NR and KONTOPLAAN.AKG_ID = 1"
                " join PART_AK_VAST on KANDE_READ.ALLKONTO_NR = PART_AK_VAST.ALLKONTO_NR"
                " join PART_SEOTUS on PART_AK_VAST.PART_ID=PART_SEOTUS.PART_ID"
                " AND (PART_SEOTUS.SEOTUD_ALATES IS NULL OR PART_SEOTUS.SEOTUD_ALATES<=KANDE_READ.KANDE_KUUP)"
                " AND (PART_SEOTUS.SEOTUD_KUNI IS NULL OR PART_SEOTUS.SEOTUD_KUNI>=KANDE_READ.KANDE_KUUP)"
                " join PARTNER on PARTNER.PART_ID = PART_SEOTUS.PART_ID"
                " WHERE KANDE_READ.KANDE_KUUP BETWEEN :PER_ALGUS AND :PER_LOPP AND STATE=0%FILTER%"
                " GROUP BY PART_SEOTUS.PART_ID, PART_SEOTUS.SEOTUSELIIK_ID, KANDE_READ.KONTO_NR,"
                " PARTNER.FULL_NAME"),
        filterText, QStringLiteral("KANDE_READ.KONTO_NR"));
}

// Finds the partner in two steps. When an entry's rows carry two different partner sub-accounts,
// HAVING yields no row, COALESCE sees NULL and the name on the head decides. When the name matches
// nobody either, the join finds no partner and the entry is left out. MIN settles each step on one
// partner, the one with the lowest PART_ID.
void TdmSeotudOsaPooledAru::BuildIncomeSql(const QString &filterText, int amountKind, int rateMode)
{
    const QString c = GetCollateClause(&quSaldod);
    // Both sides of a name comparison go through this, so they are upper-cased under the same
    // collation.
    const auto upper = [&c](const char *column) {
        return QStringLiteral("UPPER(") + QLatin1String(column) + QLatin1Char(' ') + c + QLatin1Char(')');
    };
    // Income accounts carry no partner sub-account, so the row's partner is
    // the entry's: the one linked to the single partner sub-account its rows
    // carry, else the first partner named as the head names its partner.
    // The name decides one partner only: a row counted for every namesake
    // would be income of several related parties at once.
    const QString partner = QStringLiteral(
        "P1.PART_ID = COALESCE((select MIN(PART_AK_VAST.PART_ID) from KANDE_READ KR2, KONTOPLAAN,"
        " PART_AK_VAST WHERE KR2.HEAD_ID=KANDE_HEAD.HEAD_ID AND KONTOPLAAN.KONTO_NR=KR2.KONTO_NR"
        " AND KONTOPLAAN.AKG_ID=1 AND PART_AK_VAST.ALLKONTO_NR=KR2.ALLKONTO_NR"
        " AND PART_AK_VAST.AKG_ID=1 HAVING COUNT(DISTINCT KR2.ALLKONTO_NR)=1),"
        " (select MIN(P2.PART_ID) from PARTNER P2 where P2.TYYP_KOOD=1 and (%1=%2 OR %3=%2)))")
                                .arg(upper("P2.NIMI"), upper("KANDE_HEAD.PART_NIMI"), upper("P2.FULL_NAME"));
    // The account filter is tied to KR1, the row being summed, because the subselect reads the
    // same table as KR2. No account is grouped here, so a partner gives one row per relation kind.
    setQuery(QStringLiteral("SELECT PART_SEOTUS.SEOTUSELIIK_ID, P1.PART_ID, P1.FULL_NAME AS PART_NIMI, ")
            + BuildSumExpression(amountKind, rateMode, QStringLiteral("KR1"))
            + QStringLiteral(
                " AS SALDO FROM KANDE_READ KR1 join KANDE_HEAD on KANDE_HEAD.HEAD_ID = KR1.HEAD_ID"
                " join PARTNER P1 on ")
            + partner
            + QStringLiteral(
                " JOIN PART_SEOTUS on PART_SEOTUS.PART_ID = P1.PART_ID"
                " AND (PART_SEOTUS.SEOTUD_ALATES IS NULL OR PART_SEOTUS.SEOTUD_ALATES<=KR1.KANDE_KUUP)"
                " AND (PART_SEOTUS.SEOTUD_KUNI IS NULL OR PART_SEOTUS.SEOTUD_KUNI>=KR1.KANDE_KUUP)"
                " WHERE KR1.KANDE_KUUP BETWEEN :PER_ALGUS AND :PER_LOPP AND KR1.STATE=0%FILTER%"
                " GROUP BY PART_SEOTUS.SEOTUSELIIK_ID, P1.PART_ID, P1.FULL_NAME"),
        filterText, QStringLiteral("KR1.KONTO_NR"));
}

// Adds the rows of the prepared query to the partners' rows. With two fields a saldo of -40 adds
// 40 to the second one and a positive saldo goes to the first; with one field the saldo is added
// with its sign, so -40 lowers it. The query's dates must be set beforehand.
void TdmSeotudOsaPooledAru::AddSums(const QString &firstField, const QString &secondField)
{
    if (!trAruanne.Active()) trAruanne.StartTransaction();
    quSaldod.Open();
    for (; !quSaldod.Eof(); quSaldod.Next()) {
        const QVariant kind = quSaldod.FieldByName(kSeotusLiik)->AsInteger();
        const QVariant id = quSaldod.FieldByName(kPartId)->AsInteger();
        // Several accounts of one partner, and several statements, meet in the same row, so an
        // existing row is looked for first.
        if (Partnerid.Locate(kSeotusLiik + QStringLiteral(";") + kPartId, { kind, id })) {
            Partnerid.Edit();
        } else {
            // The row is made before the amount is looked at, so a partner whose saldo is 0 still
            // appears in the note.
            Partnerid.Append();
            Partnerid.FieldByName(kSeotusLiik)->setAsInteger(kind.toInt());
            Partnerid.FieldByName(kPartId)->setAsInteger(id.toInt());
            Partnerid.FieldByName(QStringLiteral("PART_NIMI"))
                ->setAsString(quSaldod.FieldByName(QStringLiteral("PART_NIMI"))->AsString());
        }
        const double saldo = db::col::number(quSaldod, QStringLiteral("SALDO"));
        QString target;
        double amount = saldo;
        if (saldo > 0 || secondField.isEmpty()) {
            target = firstField;
        } else if (saldo < 0) {
            target = secondField;
            amount = -saldo;
        }
        if (!target.isEmpty()) {
            db::Field *f = Partnerid.FieldByName(target);
            // Amounts are gathered unrounded; totalPartners rounds them once at the end.
            f->setAsFloat(db::col::number(Partnerid, target) + amount);
        }
        Partnerid.Post();
    }
    quSaldod.Close();
}

// Empties both tables, since AddSums adds to what it finds and a second run would double every
// figure. The filter is switched off for the fill, and the scroll handler switches it on again at
// the end of ComputeBalances.
void TdmSeotudOsaPooledAru::reopenTables()
{
    Partnerid.setFiltered(false);
    Saldod.EmptyTable();
    Partnerid.EmptyTable();
    if (!Saldod.Active()) Saldod.Open();
    if (!Partnerid.Active()) Partnerid.Open();
}

// Runs one account filter for the report period and, if asked, the comparison period. "_MYYGID"
// reads the parameter "XBRL_LISA_43_MYYGID", and its sums go to AP_MYYGID and VP_MYYGID. An empty
// optional filter leaves both columns untouched; an empty required one raises an error.
void TdmSeotudOsaPooledAru::addTurnover(
    const QString &suffix, bool required, int amountKind, const QString &field, bool income)
{
    const QString filter = GetParamValue(QLatin1String(kTyyp) + suffix, required);
    if (filter.isEmpty()) return;
    const auto run = [&](const QDate &from, const QDate &to, const QString &prefix) {
        if (income)
            BuildIncomeSql(filter, amountKind, KaibeKursiViis);
        else
            BuildTurnoverSql(filter, amountKind, KaibeKursiViis);
        // Each run builds the statement anew, so both dates are set anew as well.
        quSaldod.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(from);
        quSaldod.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(to);
        AddSums(prefix + field);
    };
    run(rtl::toQDate(PerAlgus), rtl::toQDate(PerLopp), QStringLiteral("AP_"));
    if (VordlusPeriood) run(rtl::toQDate(VPerAlgus), rtl::toQDate(VPerLopp), QStringLiteral("VP_"));
}

// Called from Prepare, or later from whichever hub request comes first, so it sets and clears
// Loading itself. Computed becomes true only after the last step; after a failure the next request
// tries again.
void TdmSeotudOsaPooledAru::ComputeBalances()
{
    Loading = true;
    try {
        reopenTables();

        const QString balances
            = GetParamValue(QLatin1String(kTyyp) + QStringLiteral("_NOUDED_KOHUSTUSED"), true);
        // Income and expenses are both required: read them before any query
        // runs, so a missing one stops the note before it has half a result.
        GetParamValue(QLatin1String(kTyyp) + QStringLiteral("_TULUD"), true);
        GetParamValue(QLatin1String(kTyyp) + QStringLiteral("_KULUD"), true);

        const auto balanceAt = [&](const QDate &date, const QString &prefix) {
            // Amount kind 0 keeps the sign, which AddSums needs to tell claims from debts.
            BuildBalanceSql(balances, 0, SaldoKursiViis);
            quSaldod.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(date);
            AddSums(prefix + QStringLiteral("LOPP_NOUDED"), prefix + QStringLiteral("LOPP_KOHUSTUSED"));
        };
        balanceAt(rtl::toQDate(PerLopp), QStringLiteral("AP_"));
        if (VordlusPeriood) balanceAt(rtl::toQDate(VPerLopp), QStringLiteral("VP_"));

        // The third argument is the amountKind of BuildSumExpression. Sales, loans given and
        // repayments of loans received sum D_SUM; purchases, loans received and repayments of
        // loans given sum K_SUM.
        addTurnover(QStringLiteral("_MYYGID"), false, 1, QStringLiteral("MYYGID"), false);
        addTurnover(QStringLiteral("_OSTUD"), false, 2, QStringLiteral("OSTUD"), false);
        // Income and expenses use both sides of the entry, with the order swapped between them,
        // and go through the income query because their accounts name no partner.
        addTurnover(QStringLiteral("_TULUD"), true, 3, QStringLiteral("TULUD"), true);
        addTurnover(QStringLiteral("_KULUD"), true, 0, QStringLiteral("KULUD"), true);
        addTurnover(QStringLiteral("_ANTUD_LAENUD"), false, 1, QStringLiteral("ANTUD_LAENUD"), false);
        addTurnover(QStringLiteral("_ANTUD_LAENUDE_TAGASIMAKSED"), false, 2,
            QStringLiteral("ANTUD_LAENUDE_TAGASIMAKSED"), false);
        addTurnover(QStringLiteral("_SAADUD_LAENUD"), false, 2, QStringLiteral("SAADUD_LAENUD"), false);
        addTurnover(QStringLiteral("_SAADUD_LAENUDE_TAGASIMAKSED"), false, 1,
            QStringLiteral("SAADUD_LAENUDE_TAGASIMAKSED"), false);
        // Has to come last: it rounds the partners' amounts in place, and anything added
        // afterwards would mix rounded and unrounded figures.
        totalPartners();
    } catch (...) {
        quSaldod.Close();
        Loading = false;
        throw;
    }
    Loading = false;
    Computed = true;
    Saldod.First();
    // The handler ignored every scroll during the fill, so it is called by hand to narrow the
    // partners to the first kind.
    Saldod.AfterScroll(Saldod);
}

void TdmSeotudOsaPooledAru::totalPartners()
{
    // A kind's total is the sum of its partners' rounded amounts, so the
    // note adds up as printed.
    for (Partnerid.First(); !Partnerid.Eof(); Partnerid.Next()) {
        Partnerid.Edit();
        // With whole units, two partners of 10.4 each become 10 and 10 and the total is 20, where
        // rounding the sum 20.8 would print 21.
        for (const QString &name : MoneyFields())
            Partnerid.FieldByName(name)->setAsFloat(RoundAmount(db::col::number(Partnerid, name)));
        Partnerid.Post();
        const int kind = Partnerid.FieldByName(kSeotusLiik)->AsInteger();
        // Saldod starts empty, so a kind's row is made by its first partner and a kind without
        // partners has none.
        if (Saldod.Locate(kSeotusLiik, kind)) {
            Saldod.Edit();
        } else {
            Saldod.Append();
            Saldod.FieldByName(kSeotusLiik)->setAsInteger(kind);
        }
        for (const QString &name : MoneyFields())
            Saldod.FieldByName(name)->setAsFloat(
                db::col::number(Saldod, name) + db::col::number(Partnerid, name));
        Saldod.Post();
    }
    // The rounding can differ from one run to the next, so the formats are set again with each
    // computation.
    const QString format = GetMoneyFormat();
    for (db::MemTable *table : { &Partnerid, &Saldod })
        for (const QString &name : MoneyFields())
            table->FieldByName(name)->DisplayFormat = format;
}

// -- references --------------------------------------------------------------------

bool TdmSeotudOsaPooledAru::ParseReference(
    const QString &reference, QString &fieldName, int &relationKind) const
{
    // A reference is a field name, an underscore and the relation kind: "AP_TULUD_4" gives
    // AP_TULUD and 4.
    fieldName.clear();
    relationKind = 0;
    for (const QString &name : Saldod.FieldNames()) {
        // The underscore belongs to the test. Without it "AP_ANTUD_LAENUDE_TAGASIMAKSED_7" would
        // match the shorter AP_ANTUD_LAENUD first.
        if (!reference.startsWith(name + QLatin1Char('_'))) continue;
        fieldName = name;
        bool ok = false;
        const int kind = reference.mid(name.size() + 1).toInt(&ok);
        relationKind = ok ? kind : 0;
        break;
    }
    // A missing, non-numeric or non-positive kind, as in "AP_TULUD_x", makes the reference
    // unknown.
    return relationKind > 0;
}

// found tells whether the reference is well formed, not whether there is a row: a kind without
// related partners is found with the value 0. Locate moves Saldod's current row, so a caller can't
// count on its position.
double TdmSeotudOsaPooledAru::GetValue(const QString &reference, bool &found)
{
    QString field;
    int kind = 0;
    found = ParseReference(reference, field, kind);
    if (!found) return 0;
    if (!Computed) ComputeBalances();
    if (!Saldod.Locate(kSeotusLiik, kind)) return 0;
    return db::col::number(Saldod, field);
}

// Answers the parent's and group's name and country from quEmaKontsern, without computing
// balances, and anything else as a reference into Saldod. True with an empty value means the field
// is known but has no row.
bool TdmSeotudOsaPooledAru::GetFieldAsString(const QString &fieldName, QString &value)
{
    value.clear();
    const auto firstOfKind = [&](int kind, const char *field) {
        // Locate takes one row even if several partners share the kind. Text is read because the
        // country's name exists only as display text.
        if (quEmaKontsern.Active()
            && quEmaKontsern.Locate(QStringLiteral("AP_VP;SEOTUSELIIK_ID"), { 1, kind }))
            value = quEmaKontsern.FieldByName(QLatin1String(field))->Text(true);
        return true;
    };
    // Kinds 4 and 7 are the ones the query of quEmaKontsern selects, so another kind here would
    // need a change there as well.
    if (fieldName == QLatin1String("EMAFIRMA_NIMI")) return firstOfKind(4, "PART_NIMI");
    if (fieldName == QLatin1String("EMAFIRMA_RIIK")) return firstOfKind(4, "RIIGI_NIMI");
    if (fieldName == QLatin1String("KONTSERNI_NIMI")) return firstOfKind(7, "PART_NIMI");
    if (fieldName == QLatin1String("KONTSERNI_RIIK")) return firstOfKind(7, "RIIGI_NIMI");
    QString field;
    int kind = 0;
    if (!ParseReference(fieldName, field, kind)) return false;
    // Comes after the reference has been parsed, so an unknown name never starts the computation.
    if (!Computed) ComputeBalances();
    if (Saldod.Locate(kSeotusLiik, kind)) value = Saldod.FieldByName(field)->AsString();
    return true;
}

void TdmSeotudOsaPooledAru::LeiaDataSet(const QString &dataSetName)
{
    // Any other name is ignored, and a finished result isn't computed twice.
    if (dataSetName == QLatin1String("Saldod") && !Computed) ComputeBalances();
}
