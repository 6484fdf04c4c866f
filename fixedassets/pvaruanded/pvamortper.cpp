/*
 * Fills the depreciation-for-a-period report and asks for its period. The report class hands the
 * shared base its SQL, column list and computed fields; the base then opens the query and calls
 * ArvutaRida for each row, where stored sums are replaced by forecast ones as needed. An invalid
 * day stands for an open end throughout the report and reaches the SQL as NULL. The dialog keeps
 * the last accepted period in static days, so it outlives the dialog object.
 */
#include "fixedassets/pvaruanded/pvamortper.h"

#include "common/shell/kuupvahe.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QVBoxLayout>

namespace
{

// PV_KOMP_SUMMAD is joined twice, for the state before the period's first day (suffix _A) and at
// its last day (suffix _L). The "ON 1=1" left joins keep a component that has sums at one end
// only, and WHERE then drops those with an acquisition day at neither. A component whose
// ARVEL_KUNI is 1 March is left out of a period starting 1 March; one with 2 March stays. The
// VIIMATI_MUUDETUD columns look for changes made after the stored computation that fall within the
// days it covered.
const char *const kAmortPerSql
    = "select PV.PV_ID, PV.PV_NIMI, PVK.PV_KOMP_ID, PVK_NIMI, PV.PV_GR_KOOD, POHIVARA_GRUPP.PV_GR_NIMI,\n"
      "  PVKSA.ARV_AMORT_RAHA AS ARV_AMORT_RAHA_A, PVKSK.ARV_AMORT_RAHA AS ARV_AMORT_RAHA_L, "
      "PVKSK.AMORT_SOETUSEKS,\n"
      "  PVKSK.SOETUSM_KUUP, PVKSK.ARVEL_KUNI, PVK.ARVUTATUD_KUNI, PVK.ARVUTAM_AEG, PVK.AMORT_ALATES,\n"
      "  (SELECT MIN(DOK_KUUP) FROM PV_AKT_HEAD JOIN PV_AKT_READ ON "
      "PV_AKT_HEAD.PV_AKT_HEAD_ID=PV_AKT_READ.PV_AKT_HEAD_ID\n"
      "    WHERE PV_AKT_READ.PV_KOMP_ID = PVK.PV_KOMP_ID AND DOK_KUUP <= COALESCE(PVK.ARVUTATUD_KUNI, "
      "PVKSK.SOETUSM_KUUP)\n"
      "      AND COALESCE(PV_AKT_HEAD.DELETED, PV_AKT_HEAD.LAST_MOD, PV_AKT_HEAD.MADE)>PVK.ARVUTAM_AEG) AS "
      "VIIMATI_MUUDETUD_MIN,\n"
      "  (SELECT MIN(PV_RK_KUUP) FROM PV_RESURSI_KASUTUS WHERE PV_RESURSI_KASUTUS.PV_ID=PVK.PV_ID\n"
      "      AND PV_RK_KUUP <= COALESCE(PVK.ARVUTATUD_KUNI, PVKSK.SOETUSM_KUUP)\n"
      "      AND COALESCE(PV_RESURSI_KASUTUS.DELETED, PV_RESURSI_KASUTUS.MADE)>PVK.ARVUTAM_AEG) AS "
      "VIIMATI_MUUDETUD_PVRK_MIN,\n"
      "  VIIMATI_MUUDETUD_TEMP,\n"
      "  (SELECT MAX(H.DOK_KUUP) FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = "
      "R.PV_AKT_HEAD_ID\n"
      "    WHERE R.PV_KOMP_ID = PVK.PV_KOMP_ID AND R.DELETED IS NULL AND H.DELETED IS NULL AND "
      "H.PV_AKTI_LIIK = 3) "
      "AS MAHA_KANTUD\n"
      "from POHIVARA PV join POHIVARA_KOMPONENT PVK on PVK.PV_ID=PV.PV_ID\n"
      "  LEFT JOIN PV_KOMP_SUMMAD(PVK.PV_KOMP_ID, :ALATES_KUUP, 0, :ESITUS_VAL, :ALATES_KUUP - 1) PVKSA ON "
      "1=1\n"
      "  LEFT JOIN PV_KOMP_SUMMAD(PVK.PV_KOMP_ID, :KUNI_KUUP, 0, :ESITUS_VAL) PVKSK ON 1=1\n"
      "  left join POHIVARA_GRUPP on POHIVARA_GRUPP.PV_GR_KOOD=PV.PV_GR_KOOD\n"
      "WHERE (PVKSA.SOETUSM_KUUP IS NOT NULL or PVKSK.SOETUSM_KUUP IS NOT NULL)\n"
      "  and (PVKSK.ARVEL_KUNI IS NULL or PVKSK.ARVEL_KUNI > :ALATES_KUUP)\n"
      "order by PV.PV_ID, PVK.PV_KOMP_ID";

void bindDate(db::Query &query, const char *name, const QDate &day)
{
    db::Param &p = query.ParamByName(QLatin1String(name));
    if (day.isValid())
        p.setAsDate(day);
    else
        p.Clear();
}

} // namespace

TfmPvAmortPerAru::TfmPvAmortPerAru(QWidget *parent)
    : TfmPvAruBaas(parent)
{
    setObjectName(QStringLiteral("fmPvAmortPerAru"));
    setWindowTitle(_(QStringLiteral("Põhivarade amortisatsioon perioodil")));
    quAruanne->setSQL(QString::fromLatin1(kAmortPerSql));
}

const std::vector<TfmPvAruBaas::TVali> &TfmPvAmortPerAru::Valjad() const
{
    // The order here is the grid's column order, and the flag says whether a column shows. The
    // stored sums stay hidden beside the computed ones that replace them on screen,
    // ARV_AMORT_RAHA_A beside ARV_AMORT_RAHA_AC for instance. A query field not listed is still in
    // the table, hidden, since ArvutaRida and the red marking read such fields.
    static const std::vector<TVali> valjad = {
        { "PV_ID", "PvID", true },
        { "PV_NIMI", "PõhivaraNimi", true },
        { "PV_KOMP_ID", "PvKompId", true },
        { "PVK_NIMI", "PõhivaraKomponendiNimi", true },
        { "PV_GR_KOOD", "PvGrKood", true },
        { "PV_GR_NIMI", "PõhivaraGruppNimi", true },
        { "AMORT_SOETUSEKS", "AmortSoetuseks", false },
        { "ARV_AMORT_RAHA_A", "AmortAlguseks0", false },
        { "ARV_AMORT_RAHA_AC", "AmortAlguseks", true },
        { "ARV_AMORT_RAHA_P", "AmortPerioodil", true },
        { "ARV_AMORT_RAHA_L", "AmortLõpuks0", false },
        { "ARV_AMORT_RAHA_LC", "AmortLõpuks", true },
        { "VAJA_ARVUTADA", "ArvutuslikAmort", true },
    };
    return valjad;
}

void TfmPvAmortPerAru::LisaArvutatavad(db::MemTable &table)
{
    // These names must match what ArvutaRida writes and SummaValjad totals. The base also looks up
    // VAJA_ARVUTADA by name after every load, and PvAruVananenud compares ARVUTA_ALATES with
    // ARVUTATUD_KUNI.
    table.addField(QStringLiteral("ARV_AMORT_RAHA_AC"), db::FieldType::Float, 0, 4);
    table.addField(QStringLiteral("ARV_AMORT_RAHA_P"), db::FieldType::Float, 0, 4);
    table.addField(QStringLiteral("ARV_AMORT_RAHA_LC"), db::FieldType::Float, 0, 4);
    table.addField(QStringLiteral("VAJA_ARVUTADA"), db::FieldType::String, 100);
    table.addField(QStringLiteral("ARVUTA_ALATES"), db::FieldType::Date);
}

QStringList TfmPvAmortPerAru::SummaValjad() const
{
    return { QStringLiteral("ARV_AMORT_RAHA_AC"), QStringLiteral("ARV_AMORT_RAHA_P"),
        QStringLiteral("ARV_AMORT_RAHA_LC") };
}

void TfmPvAmortPerAru::SeaParameetrid(db::Query &query)
{
    bindDate(query, "ALATES_KUUP", AlatesKuup);
    bindDate(query, "KUNI_KUUP", KuniKuup);
    query.ParamByName(QStringLiteral("ESITUS_VAL")).setAsString(EsitusVal);
}

void TfmPvAmortPerAru::SetParams()
{
    // Cleared first, so a second run does not repeat the lines. The base prints these same lines
    // on the report.
    lbAruParams->clear();
    if (AlatesKuup.isValid()) lbAruParams->addItem(_(QStringLiteral("Alates: ")) + PvLyhikeKuup(AlatesKuup));
    if (KuniKuup.isValid()) lbAruParams->addItem(_(QStringLiteral("Kuni: ")) + PvLyhikeKuup(KuniKuup));
    lbAruParams->addItem(_(QStringLiteral("Esitusvaluuta: ")) + EsitusVal);
}

// Starts from the stored sums and overrides them only where a forecast succeeds. With an open
// period end, or when Arvuta returns false, the stored figures stand and both VAJA_ARVUTADA and
// ARVUTA_ALATES stay unset.
void TfmPvAmortPerAru::ArvutaRida(db::DataSet &q, db::MemTable &row)
{
    double algus = q.FieldByName(QStringLiteral("ARV_AMORT_RAHA_A"))->AsFloat();
    double lopp = q.FieldByName(QStringLiteral("ARV_AMORT_RAHA_L"))->AsFloat();
    TPvAruArvutus t;
    if (KuniKuup.isValid()) {
        const TPvAruRida rida = LoeRida(q);
        if (Ennustus().Arvuta(rida, KuniKuup, t)) {
            // The forecast gives the sum before its interval and the amount within it: 1200 before
            // and 100 computed make 1300 at the end.
            lopp = t.enneArvutust + t.arvutatud;
            if (t.arvutatud != 0)
                row.FieldByName(QStringLiteral("VAJA_ARVUTADA"))->setAsString(PvAruVahemik(t));
            row.FieldByName(QStringLiteral("ARVUTA_ALATES"))->setAsDate(t.algus);
            // Only a row whose stored depreciation falls short of the
            // period's start needs the start computed as well.
            const QDate enne = AlatesKuup.isValid() ? AlatesKuup.addDays(-1) : QDate();
            // For a period from 1 April, enne is 31 March. A forecast starting 1 March covers that
            // day, so the start is computed up to 31 March; one starting 1 April does not, and the
            // stored start is already complete.
            TPvAruArvutus a;
            if (enne.isValid() && enne >= t.algus && Ennustus().Arvuta(rida, enne, a))
                algus = a.enneArvutust + a.arvutatud;
        }
    }
    // The period's amount is taken from the rounded ends, so the three printed figures agree. Ends
    // of 100.00004 and 150.00006 become 100.0000 and 150.0001 and give 50.0001, where the raw
    // difference would round to 50.0000.
    const double ac = PvRaha4(algus);
    const double lc = PvRaha4(lopp);
    row.FieldByName(QStringLiteral("ARV_AMORT_RAHA_AC"))->setAsFloat(ac);
    row.FieldByName(QStringLiteral("ARV_AMORT_RAHA_LC"))->setAsFloat(lc);
    row.FieldByName(QStringLiteral("ARV_AMORT_RAHA_P"))->setAsFloat(PvRaha4(lc - ac));
}

// --- the period dialog ----------------------------------------------------------------

QDate &TfmPvAmortPerParams::MeelesAlgus()
{
    static QDate day;
    return day;
}

QDate &TfmPvAmortPerParams::MeelesLopp()
{
    static QDate day;
    return day;
}

TfmPvAmortPerParams::TfmPvAmortPerParams(QWidget *owner, const TPvAruHost &host)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmPvAmortPerParams"));
    setWindowTitle(_(QStringLiteral("Põhivarade amortisatsioon perioodil")));
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    Label1 = new QLabel(_(QStringLiteral("Periood: ")), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edP_KUUP_ALG = PvAruKuupEdit(this, "edP_KUUP_ALG", host);
    edP_KUUP_LOPP = PvAruKuupEdit(this, "edP_KUUP_LOPP", host);
    Label1->setBuddy(edP_KUUP_ALG);
    auto *kriips = new QLabel(QStringLiteral("-"), this);
    kriips->setObjectName(QStringLiteral("Label2"));
    kriips->setBuddy(edP_KUUP_LOPP);
    row->addWidget(Label1);
    row->addWidget(edP_KUUP_ALG, 1);
    row->addWidget(kriips);
    row->addWidget(edP_KUUP_LOPP, 1);

    PvAruNupud(this, outer, btOk, btCancel, [this] { btOkClick(); });

    QDate algus = MeelesAlgus();
    QDate lopp = MeelesLopp();
    // The end day alone decides whether a period is remembered. Otherwise the day before the first
    // of this month ends the previous one: on 15 March 2024 that gives 1 to 29 February, and in
    // January it falls back to December of the year before.
    if (!lopp.isValid()) {
        const QDate today = QDate::currentDate();
        lopp = QDate(today.year(), today.month(), 1).addDays(-1);
        algus = QDate(lopp.year(), lopp.month(), 1);
    }
    if (algus.isValid()) edP_KUUP_ALG->setText(PvLyhikeKuup(algus));
    edP_KUUP_LOPP->setText(PvLyhikeKuup(lopp));
}

void TfmPvAmortPerParams::btOkClick()
{
    // Nothing is remembered until both days convert.
    const QDate algus = PvAruLoeKuup(edP_KUUP_ALG);
    const QDate lopp = PvAruLoeKuup(edP_KUUP_LOPP);
    // A failed conversion leaves by exception before this point, so the dialog stays open with its
    // old result, and the handler in PvAruNupud shows the error.
    P_KUUP_ALG = algus;
    P_KUUP_LOPP = lopp;
    MeelesAlgus() = algus;
    MeelesLopp() = lopp;
    accept();
}
