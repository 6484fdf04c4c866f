/*
 * Builds a note on the company's holdings as one in-memory row per related partner. Compute runs
 * computeRows, which first merges partner relations into rows with the share held at both period
 * ends, then visits the rows again so that FillPartnerSums can read their money columns.
 * ColumnKinds ties that second pass together: its names select the settings, label the rows of the
 * UNION query and name the table fields that receive the amounts. Posting a row recalculates its
 * closing balance. Both queries share the base class's transaction, committed at the end or rolled
 * back on an exception.
 */
#include "common/declarations/subsidiaries.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/filtertext.h"
#include "common/finders/partnerlinks.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"

namespace
{

const char *const kSubsidiaryMoneyFields[]
    = { "VP_LOPP", "OMANDAMINE", "MYYK", "DIVIDENDID", "KAKAKAOM", "MUUD", "AP_LOPP" };

// An unknown type gives 0, which is bound to :SEOTUSELIIK_ID like the other kinds, so such a note
// lists just the partners related with kind 0, if there are any.
int relationKindOf(const QString &aruTyyp)
{
    if (aruTyyp == QLatin1String("XBRL_LISA_8")) return 1;
    if (aruTyyp == QLatin1String("XBRL_LISA_9")) return 2;
    return 0;
}

} // namespace

// The transaction is a member of the base class and so exists before the two queries take its
// address. Sharing it lets one commit or rollback end the reads of both.
TdmTytarSidusAru::TdmTytarSidusAru(TdmTolvarMainData &mainData, const QString &aruTyyp)
    : TdmXbrlLisaBaas(mainData, aruTyyp)
    , SeotuseLiik(relationKindOf(aruTyyp))
    , quSeotPartn(&mainData.dbFirma, &trAruanne)
    , quPartnSaldod(&mainData.dbFirma, &trAruanne)
{
    // A relation qualifies when it overlaps the span from VP_LOPP to AP_LOPP, an empty date
    // counting as unlimited. For 31.12.2022 to 31.12.2023, one that ended on 30.06.2023 is listed
    // and one that ended on 30.12.2022 is not. computeRows relies on the order by partner: it
    // compares a relation only with the current table row, so unordered input could give a partner
    // two rows.
    quSeotPartn.setSQL(
        QStringLiteral("SELECT PART_SEOTUS.PART_ID, PARTNER.FULL_NAME AS PART_NIMI,\n"
                       "PARTNER.RIIGI_KOOD, PARTNER.REGNR,\n"
                       "PART_SEOTUS.SEOTUD_ALATES, PART_SEOTUS.SEOTUD_KUNI,\n"
                       "PART_SEOTUS.OSALUSE_MAAR, PART_SEOTUS.TEGEVUSALA\n"
                       "FROM PART_SEOTUS join PARTNER on PARTNER.PART_ID=PART_SEOTUS.PART_ID\n"
                       "where PART_SEOTUS.SEOTUSELIIK_ID = :SEOTUSELIIK_ID\n"
                       "and (PART_SEOTUS.SEOTUD_ALATES IS NULL or PART_SEOTUS.SEOTUD_ALATES <= :AP_LOPP)\n"
                       "and (PART_SEOTUS.SEOTUD_KUNI IS NULL or PART_SEOTUS.SEOTUD_KUNI >= :VP_LOPP)\n"
                       "order by PART_SEOTUS.PART_ID, PART_SEOTUS.SEOTUD_ALATES, PART_SEOTUS.SEOTUD_KUNI"));

    using db::FieldType;
    Aruanne.addField(QStringLiteral("PART_ID"), FieldType::Integer);
    Aruanne.addField(QStringLiteral("REGNR"), FieldType::String, 20);
    Aruanne.addField(QStringLiteral("PART_NIMI"), FieldType::String, 163);
    Aruanne.addField(QStringLiteral("RIIGI_KOOD"), FieldType::String, 10);
    Aruanne.addField(QStringLiteral("RIIGI_NIMI"), FieldType::String, 100);
    Aruanne.addField(QStringLiteral("TEGEVUSALA"), FieldType::String, 100);
    Aruanne.addField(QStringLiteral("OSALUSE_MAAR_APL"), FieldType::Float);
    Aruanne.addField(QStringLiteral("OSALUSE_MAAR_VPL"), FieldType::Float);
    Aruanne.addField(QStringLiteral("SEOTUD_ALATES"), FieldType::Date);
    Aruanne.addField(QStringLiteral("SEOTUD_KUNI"), FieldType::Date);
    for (const char *name : kSubsidiaryMoneyFields)
        if (QLatin1String(name) != QLatin1String("AP_LOPP"))
            Aruanne.addField(QLatin1String(name), FieldType::Float);
    Aruanne.addField(QStringLiteral("AP_LOPP"), FieldType::Float);
    Aruanne.addField(QStringLiteral("ALLKONTO_NR"), FieldType::Integer);
    Aruanne.CreateDataSet();
    const std::pair<const char *, int> widths[] = { { "PART_ID", 7 }, { "REGNR", 10 }, { "PART_NIMI", 24 },
        { "RIIGI_NIMI", 15 }, { "TEGEVUSALA", 15 } };
    for (const auto &[name, width] : widths)
        Aruanne.FieldByName(QLatin1String(name))->DisplayWidth = width;
    db::SetDisplayLabels(Aruanne,
        { { "REGNR", _(QStringLiteral("Registrikood")) },
            { "OSALUSE_MAAR_APL", _(QStringLiteral("Osalus % AP lõpus")) },
            { "OSALUSE_MAAR_VPL", _(QStringLiteral("Osalus % VP lõpus")) },
            { "VP_LOPP", _(QStringLiteral("Saldo VP lõpus")) },
            { "KAKAKAOM", _(QStringLiteral("Kasum/kahjum kapitaliosaluse meetodil")) },
            { "AP_LOPP", _(QStringLiteral("Saldo AP lõpus")) } });
    for (const char *name : kSubsidiaryMoneyFields)
        Aruanne.FieldByName(QLatin1String(name))->DisplayFormat = QStringLiteral("#,##0.00");
    // The closing balance is kept equal to the rounded columns on every
    // post, so a figure typed or fixed later cannot leave it stale.
    Aruanne.BeforePost = [this](db::DataSet &) { AruanneBeforePost(); };
    MakeRepresentatives({ { QStringLiteral("Aruanne"), &Aruanne } });
}

TdmTytarSidusAru::~TdmTytarSidusAru() = default;

// AP_LOPP must stay out of this list: AruanneBeforePost would add the old closing balance to the
// new one, and AddColumnSql would ask for an account setting for it. A new kind needs a field of
// the same name in Aruanne.
const QStringList &TdmTytarSidusAru::ColumnKinds()
{
    static const QStringList kinds
        = { QStringLiteral("VP_LOPP"), QStringLiteral("OMANDAMINE"), QStringLiteral("MYYK"),
              QStringLiteral("DIVIDENDID"), QStringLiteral("KAKAKAOM"), QStringLiteral("MUUD") };
    return kinds;
}

double TdmTytarSidusAru::GetValue(const QString &, bool &found)
{
    found = false;
    return 0;
}

// The queries are closed before the rollback ends the transaction they read in, and a half-filled
// row is cancelled rather than posted. The exception goes on to the caller; rows already posted
// stay in Aruanne until the next run empties it.
void TdmTytarSidusAru::Compute()
{
    try {
        computeRows();
    } catch (...) {
        // Nothing half-read stays open for the next computation.
        quSeotPartn.Close();
        quPartnSaldod.Close();
        if (Aruanne.Editing()) Aruanne.Cancel();
        if (trAruanne.Active()) trAruanne.Rollback();
        throw;
    }
}

void TdmTytarSidusAru::computeRows()
{
    const QDate perLopp = rtl::toQDate(PerLopp);
    const QDate vPerLopp = rtl::toQDate(VPerLopp);
    Aruanne.Close();
    Aruanne.Open();
    Aruanne.EmptyTable();
    for (const char *name : kSubsidiaryMoneyFields)
        Aruanne.FieldByName(QLatin1String(name))->DisplayFormat = GetMoneyFormat();

    if (!trAruanne.Active()) trAruanne.StartTransaction();
    quSeotPartn.Close();
    quSeotPartn.ParamByName(QStringLiteral("SEOTUSELIIK_ID")).setAsInteger(SeotuseLiik);
    quSeotPartn.ParamByName(QStringLiteral("AP_LOPP")).setAsDate(perLopp);
    quSeotPartn.ParamByName(QStringLiteral("VP_LOPP")).setAsDate(vPerLopp);
    quSeotPartn.Open();
    const auto field = [this](const char *name) { return quSeotPartn.FieldByName(QLatin1String(name)); };
    const auto target = [this](const char *name) { return Aruanne.FieldByName(QLatin1String(name)); };
    // Example with the comparison end 31.12.2022 and the period end 31.12.2023: a partner is held
    // at 30 % from 01.01.2022 to 30.06.2023 and at 40 % from 01.07.2023 on. The first relation
    // appends the row and sets OSALUSE_MAAR_VPL to 30; the second edits that row and sets only
    // OSALUSE_MAAR_APL, to 40.
    for (quSeotPartn.First(); !quSeotPartn.Eof(); quSeotPartn.Next()) {
        const int partId = field("PART_ID")->AsInteger();
        // The rows come by partner, so the partner's earlier relation is
        // the current table row.
        if (!Aruanne.IsEmpty() && target("PART_ID")->AsInteger() == partId) {
            Aruanne.Edit();
        } else {
            Aruanne.Append();
            target("PART_ID")->setAsInteger(partId);
            target("REGNR")->setAsString(field("REGNR")->AsString());
            target("PART_NIMI")->setAsString(field("PART_NIMI")->AsString());
            target("RIIGI_KOOD")->setAsString(field("RIIGI_KOOD")->AsString());
            if (!field("SEOTUD_ALATES")->IsNull())
                target("SEOTUD_ALATES")->setAsDate(field("SEOTUD_ALATES")->AsDate());
            target("ALLKONTO_NR")->setAsInteger(finders::FindPartneriAllkonto(partId, trAruanne));
            AruanneCalcFields();
        }
        target("TEGEVUSALA")->setAsString(field("TEGEVUSALA")->AsString());
        const QDate alates = field("SEOTUD_ALATES")->AsDate();
        const QDate kuni = field("SEOTUD_KUNI")->AsDate();
        // One date test per share is enough: the query has already dropped relations that start
        // after the period end or finish before the comparison end. An invalid date is treated as
        // an open end.
        if (!kuni.isValid() || kuni >= perLopp)
            target("OSALUSE_MAAR_APL")->setValue(field("OSALUSE_MAAR")->Value());
        if (!alates.isValid() || vPerLopp >= alates)
            target("OSALUSE_MAAR_VPL")->setValue(field("OSALUSE_MAAR")->Value());
        target("SEOTUD_KUNI")->setAsDate(kuni);
        Aruanne.Post();
    }
    quSeotPartn.Close();

    // The sums wait for a second pass so that they are read once per partner, however many
    // relations were merged into the row.
    for (Aruanne.First(); !Aruanne.Eof(); Aruanne.Next())
        FillPartnerSums();
    if (trAruanne.Active()) trAruanne.Commit();
    Aruanne.First();
}

// NIMI in each result row tells which field the amount belongs to, so the order of the rows does
// not matter. The amount is assigned, not added: a second row with the same name would replace the
// first.
void TdmTytarSidusAru::FillPartnerSums()
{
    BuildPartnerSql(Aruanne.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger());
    if (!trAruanne.Active()) trAruanne.StartTransaction();
    quPartnSaldod.Open();
    for (quPartnSaldod.First(); !quPartnSaldod.Eof(); quPartnSaldod.Next()) {
        const QString name = quPartnSaldod.FieldByName(QStringLiteral("NIMI"))->AsString().trimmed();
        if (name.isEmpty()) continue;
        if (!Aruanne.Editing()) Aruanne.Edit();
        Aruanne.FieldByName(name)->setAsFloat(RoundAmount(db::col::number(quPartnSaldod, "SUMMA")));
    }
    quPartnSaldod.Close();
    if (Aruanne.Editing()) Aruanne.Post();
}

// The filter values are emptied first because AddColumnSql appends to them for each column.
// Binding has to follow setSQL, since the parameter names depend on the text just built.
void TdmTytarSidusAru::BuildPartnerSql(int allkontoNr)
{
    quPartnSaldod.Close();
    QStringList lines;
    m_filterParams.clear();
    for (const QString &kind : ColumnKinds())
        AddColumnSql(lines, kind, allkontoNr);
    quPartnSaldod.setSQL(lines.join(QLatin1Char('\n')));
    quPartnSaldod.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(rtl::toQDate(PerAlgus));
    quPartnSaldod.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(rtl::toQDate(PerLopp));
    quPartnSaldod.ParamByName(QStringLiteral("VPER_LOPP")).setAsDate(rtl::toQDate(VPerLopp));
    quPartnSaldod.ParamByName(QStringLiteral("ESITUS_VAL")).setAsString(EsitusValuuta);
    quPartnSaldod.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(allkontoNr);
    for (const TFilterParam &p : m_filterParams)
        quPartnSaldod.ParamByName(p.name).setValue(p.value);
}

// Adds one SELECT to the union. The kind is the name of the setting, the prefix of the filter
// parameters and, written straight into the SQL, the NIMI that FillPartnerSums uses as a field
// name, so it must come from ColumnKinds. The suffixes _K and _P keep account and classifier
// parameters apart within one statement.
void TdmTytarSidusAru::AddColumnSql(QStringList &lines, const QString &kind, int allkontoNr)
{
    Q_UNUSED(allkontoNr); // bound by BuildPartnerSql as :ALLKONTO_NR
    const QString accounts = GetNoteParam(kind, true);
    const QString classifiers = GetNoteParam(kind + QStringLiteral("_PVK"), false);
    const bool opening = kind == QLatin1String("VP_LOPP");
    // The opening balance is the whole history up to the comparison-period
    // end; the movements are those of the report period.
    const QString dates = opening
        ? QStringLiteral("KANDE_KUUP <= CAST(:VPER_LOPP AS DATE)")
        : QStringLiteral("KANDE_KUUP BETWEEN CAST(:PER_ALGUS AS DATE) AND CAST(:PER_LOPP AS DATE)");
    // Typed filters reach the statement only as bound values.
    QString condition = QStringLiteral(" AND (")
        + FilterTextToParamSQL(accounts, QStringLiteral("KONTO_NR"), true, fvkText, false,
            kind + QStringLiteral("_K"), m_filterParams)
        + QLatin1Char(')');
    if (!classifiers.isEmpty())
        condition += QStringLiteral(" AND (")
            + FilterTextToParamSQL(classifiers, QStringLiteral("PVK_KOOD"), true, fvkText, false,
                kind + QStringLiteral("_P"), m_filterParams)
            + QLatin1Char(')');
    // All movements share the rate date of the period end, whatever their entry date; the opening
    // balance takes that of the comparison end.
    const QString rateDate
        = opening ? QStringLiteral("CAST(:VPER_LOPP AS DATE)") : QStringLiteral("CAST(:PER_LOPP AS DATE)");
    if (!lines.isEmpty()) lines << QStringLiteral("UNION ALL");
    lines << QStringLiteral("SELECT ")
            + BuildBalanceDiffSql(rateDate, QStringLiteral("PVAL_KOOD"),
                QStringLiteral("CAST(:ESITUS_VAL AS VARCHAR(3))"), QStringLiteral("D_SUM"),
                QStringLiteral("K_SUM"))
            + QStringLiteral(" AS SUMMA, CAST('") + kind
            + QStringLiteral("' AS VARCHAR(20)) AS NIMI FROM KANDE_READ WHERE ") + dates + condition
            + QStringLiteral(" AND STATE = 0 AND ALLKONTO_NR = :ALLKONTO_NR");
}

// This is a plain sum, so reductions have to arrive as negative amounts: 1000, 200, -50, -30, 80
// and 0 give 1200. It runs while the relations are being merged and again when FillPartnerSums
// posts the amounts.
void TdmTytarSidusAru::AruanneBeforePost()
{
    double total = 0;
    for (const QString &kind : ColumnKinds())
        total += db::col::number(Aruanne, kind.toLatin1().constData());
    Aruanne.FieldByName(QStringLiteral("AP_LOPP"))->setAsFloat(total);
}

void TdmTytarSidusAru::AruanneCalcFields()
{
    Aruanne.FieldByName(QStringLiteral("RIIGI_NIMI"))
        ->setAsString(
            dm.Caches->GetCountryName(Aruanne.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString(), 0));
}
