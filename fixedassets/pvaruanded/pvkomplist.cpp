/*
 * Builds the list of asset components as of one day, and the dialog that asks for the day. The
 * query brings the stored figures, and ArvutaRida puts beside them the figures forecast up to
 * KuniKuup, falling back to the stored ones where nothing is forecast. The visible columns and the
 * totals are taken from those computed fields, so the field names in the query, Valjad,
 * LisaArvutatavad and SummaValjad must agree. KuniKuup has to be set before the report runs.
 */
#include "fixedassets/pvaruanded/pvkomplist.h"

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

// The test on SOETUSM_KUUP drops components for which PV_KOMP_SUMMAD gives no row, despite the
// left join. A component whose ARVEL_KUNI is the report day itself is still listed. The two
// VIIMATI_MUUDETUD minimums look for the earliest document or reading dated within the computed
// period but made, changed or deleted after ARVUTAM_AEG; with no ARVUTAM_AEG the comparison holds
// for no row and they come out null.
const char *const kKompListSql
    = "select PV.PV_ID, PV.PV_NIMI, PVK.PV_KOMP_ID, PVK_NIMI, PV.PV_GR_KOOD, POHIVARA_GRUPP.PV_GR_NIMI,\n"
      "  CASE WHEN PV.ESMANE_ARVEL_ALATES IS NOT NULL AND PVS.ARVEL_ALATES = PVKS.SOETUSM_KUUP\n"
      "    THEN PV.ESMANE_ARVEL_ALATES ELSE PVKS.SOETUSM_KUUP END as ARVEL_ALATES,\n"
      "  PVKS.SOETUSMAKSUMUS, PVKS.AMORT_SOETUSEKS, PVKS.ARV_AMORT_RAHA, PVKS.JAAKVAARTUS, "
      "PVKS.JAAKVAARTUS_KUUP,\n"
      "  PVKS.ARVEL_KUNI, PVKS.SOETUSM_KUUP, PVK.ARVUTATUD_KUNI, PVK.ARVUTAM_AEG, PVK.AMORT_ALATES,\n"
      "  (SELECT MIN(DOK_KUUP) FROM PV_AKT_HEAD JOIN PV_AKT_READ ON "
      "PV_AKT_HEAD.PV_AKT_HEAD_ID=PV_AKT_READ.PV_AKT_HEAD_ID\n"
      "    WHERE PV_AKT_READ.PV_KOMP_ID = PVK.PV_KOMP_ID AND DOK_KUUP <= COALESCE(PVK.ARVUTATUD_KUNI, "
      "PVKS.SOETUSM_KUUP)\n"
      "      AND COALESCE(PV_AKT_HEAD.DELETED, PV_AKT_HEAD.LAST_MOD, PV_AKT_HEAD.MADE)>PVK.ARVUTAM_AEG) AS "
      "VIIMATI_MUUDETUD_MIN,\n"
      "  (SELECT MIN(PV_RK_KUUP) FROM PV_RESURSI_KASUTUS WHERE PV_RESURSI_KASUTUS.PV_ID=PVK.PV_ID\n"
      "      AND PV_RK_KUUP <= COALESCE(PVK.ARVUTATUD_KUNI, PVKS.SOETUSM_KUUP)\n"
      "      AND COALESCE(PV_RESURSI_KASUTUS.DELETED, PV_RESURSI_KASUTUS.MADE)>PVK.ARVUTAM_AEG) AS "
      "VIIMATI_MUUDETUD_PVRK_MIN,\n"
      "  VIIMATI_MUUDETUD_TEMP,\n"
      "  (SELECT MAX(H.DOK_KUUP) FROM PV_AKT_READ R JOIN PV_AKT_HEAD H ON H.PV_AKT_HEAD_ID = "
      "R.PV_AKT_HEAD_ID\n"
      "    WHERE R.PV_KOMP_ID = PVK.PV_KOMP_ID AND R.DELETED IS NULL AND H.DELETED IS NULL AND "
      "H.PV_AKTI_LIIK = 3) "
      "AS MAHA_KANTUD\n"
      "from POHIVARA PV join POHIVARA_KOMPONENT PVK on PVK.PV_ID=PV.PV_ID\n"
      "  LEFT JOIN PV_KOMP_SUMMAD(PVK.PV_KOMP_ID, :KUNI_KUUP, 0, :ESITUS_VAL) PVKS ON 1=1\n"
      "  LEFT JOIN PV_SUMMAD(PV.PV_ID, :KUNI_KUUP, NULL, 0, :ESITUS_VAL) PVS ON 1=1\n"
      "  left join POHIVARA_GRUPP on POHIVARA_GRUPP.PV_GR_KOOD=PV.PV_GR_KOOD\n"
      "WHERE PVKS.SOETUSM_KUUP IS NOT NULL and (PVKS.ARVEL_KUNI IS NULL or PVKS.ARVEL_KUNI >= :KUNI_KUUP)\n"
      "order by PV.PV_ID, PVK.PV_KOMP_ID";

// An invalid day is stored as null, so the column stays blank.
void setDate(db::Field *f, const QDate &day)
{
    if (day.isValid())
        f->setAsDate(day);
    else
        f->Clear();
}

} // namespace

TfmPvKompListAru::TfmPvKompListAru(QWidget *parent)
    : TfmPvAruBaas(parent)
{
    setObjectName(QStringLiteral("fmPvKompListAru"));
    setWindowTitle(_(QStringLiteral("Põhivarade nimekiri")));
    quAruanne->setSQL(QString::fromLatin1(kKompListSql));
}

// Stored figures that have a computed twin are listed but hidden, with a 0 at the end of the
// label; the _C twin is the one shown. The list is static because a reference to it is returned.
const std::vector<TfmPvAruBaas::TVali> &TfmPvKompListAru::Valjad() const
{
    static const std::vector<TVali> valjad = {
        { "PV_ID", "PvID", true },
        { "PV_NIMI", "PõhivaraNimi", true },
        { "PV_KOMP_ID", "PvKompId", true },
        { "PVK_NIMI", "PõhivaraKomponendiNimi", true },
        { "PV_GR_KOOD", "PvGrKood", true },
        { "PV_GR_NIMI", "PõhivaraGruppNimi", true },
        { "ARVEL_ALATES", "ArvelAlates", true },
        { "SOETUSMAKSUMUS", "SoetusMaksumus", true },
        { "AMORT_SOETUSEKS", "AmortSoetuseks", false },
        { "ARV_AMORT_RAHA", "AmordiSumma0", false },
        { "ARV_AMORT_RAHA_C", "AmordiSumma", true },
        { "JAAKVAARTUS", "JääkVäärtus0", false },
        { "JAAKVAARTUS_KUUP", "JääkVäärtuseKuup0", false },
        { "JAAKVAARTUS_C", "JääkVäärtus", true },
        { "JAAKVAARTUS_KUUP_C", "JääkVäärtuseKuup", true },
        { "ARVEL_KUNI", "ArvelKuni", true },
        { "VAJA_ARVUTADA", "ArvutuslikAmort", true },
    };
    return valjad;
}

// These fields are filled by ArvutaRida. ARVUTA_ALATES has no entry in Valjad: it holds the first
// day of the forecast as a date, while VAJA_ARVUTADA holds the interval as text.
void TfmPvKompListAru::LisaArvutatavad(db::MemTable &table)
{
    table.addField(QStringLiteral("ARV_AMORT_RAHA_C"), db::FieldType::Float, 0, 4);
    table.addField(QStringLiteral("JAAKVAARTUS_C"), db::FieldType::Float, 0, 4);
    table.addField(QStringLiteral("JAAKVAARTUS_KUUP_C"), db::FieldType::Date);
    table.addField(QStringLiteral("VAJA_ARVUTADA"), db::FieldType::String, 100);
    table.addField(QStringLiteral("ARVUTA_ALATES"), db::FieldType::Date);
}

// Sums the computed columns rather than the stored ones, so that the totals match the amounts on
// screen.
QStringList TfmPvKompListAru::SummaValjad() const
{
    return { QStringLiteral("SOETUSMAKSUMUS"), QStringLiteral("ARV_AMORT_RAHA_C"),
        QStringLiteral("JAAKVAARTUS_C") };
}

void TfmPvKompListAru::SeaParameetrid(db::Query &query)
{
    // One binding by name serves the three places where the query uses the day. Bound as null, it
    // makes the ARVEL_KUNI comparison true for no row, which leaves just the components without an
    // ARVEL_KUNI.
    db::Param &kuni = query.ParamByName(QStringLiteral("KUNI_KUUP"));
    if (KuniKuup.isValid())
        kuni.setAsDate(KuniKuup);
    else
        kuni.Clear();
    query.ParamByName(QStringLiteral("ESITUS_VAL")).setAsString(EsitusVal);
}

void TfmPvKompListAru::SetParams()
{
    // Cleared first, so that running the report again does not repeat the lines.
    lbAruParams->clear();
    if (KuniKuup.isValid()) lbAruParams->addItem(_(QStringLiteral("Seisuga: ")) + PvLyhikeKuup(KuniKuup));
    lbAruParams->addItem(_(QStringLiteral("Esitusvaluuta: ")) + EsitusVal);
}

// Starts from the stored figures and replaces them when Arvuta reports something due. With 400
// accumulated before the computation and 50 computed, the row shows 450, and the residual comes
// from the forecast too.
void TfmPvKompListAru::ArvutaRida(db::DataSet &q, db::MemTable &row)
{
    double amort = q.FieldByName(QStringLiteral("ARV_AMORT_RAHA"))->AsFloat();
    double jaak = q.FieldByName(QStringLiteral("JAAKVAARTUS"))->AsFloat();
    const db::Field *kuup = q.FieldByName(QStringLiteral("JAAKVAARTUS_KUUP"));
    QDate jaakKuup = kuup->IsNull() ? QDate() : kuup->AsDate();
    TPvAruArvutus t;
    // Without a valid day the test stops here, and the forecast is not even prepared.
    if (KuniKuup.isValid() && Ennustus().Arvuta(LoeRida(q), KuniKuup, t)) {
        amort = t.enneArvutust + t.arvutatud;
        jaak = t.jaakPeale;
        // A forecast without any interval that has an amount gives no date, so the stored residual
        // date is kept.
        if (t.viimaneAmortKuup.isValid()) jaakKuup = t.viimaneAmortKuup;
        setDate(row.FieldByName(QStringLiteral("ARVUTA_ALATES")), t.algus);
        // A forecast that comes to zero leaves the interval text unset, though ARVUTA_ALATES has
        // been filled.
        if (t.arvutatud != 0) row.FieldByName(QStringLiteral("VAJA_ARVUTADA"))->setAsString(PvAruVahemik(t));
    }
    row.FieldByName(QStringLiteral("ARV_AMORT_RAHA_C"))->setAsFloat(amort);
    row.FieldByName(QStringLiteral("JAAKVAARTUS_C"))->setAsFloat(jaak);
    setDate(row.FieldByName(QStringLiteral("JAAKVAARTUS_KUUP_C")), jaakKuup);
}

// --- the date dialog ------------------------------------------------------------------

QDate &TfmPvKompListParams::MeelesPeetud()
{
    static QDate day;
    return day;
}

TfmPvKompListParams::TfmPvKompListParams(QWidget *owner, const TPvAruHost &host)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("fmPvKompListParams"));
    setWindowTitle(_(QStringLiteral("Põhivarade nimekiri")));
    auto *outer = new QVBoxLayout(this);
    auto *row = new QHBoxLayout;
    outer->addLayout(row);
    Label1 = new QLabel(_(QStringLiteral("Kuupäev: ")), this);
    Label1->setObjectName(QStringLiteral("Label1"));
    edP_KUUP_LOPP = PvAruKuupEdit(this, "edP_KUUP_LOPP", host);
    Label1->setBuddy(edP_KUUP_LOPP);
    row->addWidget(Label1);
    row->addWidget(edP_KUUP_LOPP, 1);

    PvAruNupud(this, outer, btOk, btCancel, [this] { btOkClick(); });

    const QDate today = QDate::currentDate();
    // With nothing remembered, proposes the last day of the previous month: on 15 March 2024 the
    // first of the month less one day gives 29 February 2024.
    const QDate day
        = MeelesPeetud().isValid() ? MeelesPeetud() : QDate(today.year(), today.month(), 1).addDays(-1);
    edP_KUUP_LOPP->setText(PvLyhikeKuup(day));
}

void TfmPvKompListParams::btOkClick()
{
    // Converted before anything is stored: a text that is no date raises an error here, so the
    // remembered day stays as it was and accept is not reached.
    const QDate day = PvAruLoeKuup(edP_KUUP_LOPP);
    P_KUUP_LOPP = day;
    MeelesPeetud() = day;
    accept();
}
