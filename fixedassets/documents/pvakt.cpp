/*
 * Edits one act on a fixed asset, its head and its rows, and on saving creates the asset and
 * components that an acquisition describes. Open builds the row statements for the act's kind in
 * AktiLiik (1 acquisition, 2 revaluation, 3 write-off, 4 depreciation), and the dataset handlers
 * then guard edits, fill in defaults and clear values that merely repeat current ones. Save makes
 * its checks first, then writes asset, head and components in that order, because each needs the
 * id of the one before. A post may skip reading joined values back; flags remember this, and
 * LoeRead and PaisVali fetch them on demand. The act is written in trTrans, while lookups and
 * sub-accounts use the register's transaction. The class at the end adds the comparison of a
 * revaluation with the values before it.
 */
#include "fixedassets/documents/pvakt.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/language.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QDateTime>

// Called at the end of Save, when Save commits itself, and at the end of Delete. It may be empty,
// so both test it first.
std::function<void(int aktiId, int aktiLiik, bool deleted, int pvId)> PvAktMuudetud;

// Makes the handler that takes typed text into a code field. The common finder is read when text
// arrives, not when the handler is made, so it may be set later. A field that no finder knows gets
// the trimmed text as it is. The transaction is kept as a bare pointer and has to outlive the
// handler.
std::function<void(db::Field &, const QString &)> PvLookupSetText(
    TdmOtsija *otsija, db::Transaction *transaction)
{
    return [otsija, transaction](db::Field &field, const QString &text) {
        TdmOtsija *finder = otsija ? otsija : dmOtsija;
        finders::TLookupKind kind;
        if (finder && finder->GetLookupKind(field.FieldName().toUpper(), kind))
            finder->ClearLookupFields(field, text.trimmed(), transaction);
        else
            field.setAsString(text.trimmed());
    };
}

// Sets SisemineMuutus for one scope, restoring what it was.
class TdmPvAkt::TSisemine
{
public:
    // While the flag is set, checkStateBeforeChange lets everything pass and the row handlers ask
    // no questions, so the act's own code can write in any state. Scopes may be nested: an inner
    // one that found true leaves true behind. An exception restores the flag too.
    explicit TSisemine(TdmPvAkt &akt)
        : m_akt(akt)
        , m_was(akt.SisemineMuutus)
    {
        akt.SisemineMuutus = true;
    }
    ~TSisemine() { m_akt.SisemineMuutus = m_was; }
    TSisemine(const TSisemine &) = delete;
    TSisemine &operator=(const TSisemine &) = delete;

private:
    TdmPvAkt &m_akt;
    bool m_was;
};

namespace
{

const QString Money = QStringLiteral("#,##0.00");

QString f(const char *name)
{
    return QString::fromLatin1(name);
}

// A field's value as text without its own text handler: formatted for
// display when a format is given.
QString plainText(const db::Field &field, bool display, const QString &format)
{
    if (field.IsNull()) return QString();
    if (display && !format.isEmpty()) return db::formatFloat(format, field.AsFloat());
    return field.AsString();
}

// Treats a missing field, a null and a text of blanks alike.
bool isEmpty(const db::Field *field)
{
    return !field || field->IsNull() || field->AsString().trimmed().isEmpty();
}

// The head's stored columns, written by its update and insert.
const char *const HeadStored[] = { "AP_KOOD", "DELETED", "DELETED_BY", "DOK_KUUP", "KANDE_HEAD_ID",
    "PV_AKT_HEAD_ID", "PV_AKTI_LIIK", "PV_ID", "SELGITUS", "TEH_LIIK_KOOD", "PV_ARVELE_MAHA", "RESURSI_YHIK",
    "HINDAMISE_MEETOD", "PVK_KOOD", "PVAL_KOOD" };

// The asset's contract names the seller and the seller's invoice (PART_ID,
// OSTU_VIIDE); an acquisition's rows name those of each component's own
// contract, else these.
const char *const HeadSelect
    = "select H.PV_AKT_HEAD_ID, H.DOK_KUUP, H.PV_AKTI_LIIK, H.PV_ID, P.PV_NIMI, P.PV_NIMI_2, "
      "P.PV_KIRJELDUS,\n"
      "  P.PV_GR_KOOD, P.LEPING_ID, P.PROJEKT_ID, P.ALLKONTO_NUMBER, P.OBJKL_KOOD,\n"
      "  COALESCE(P.ESMANE_ARVEL_ALATES, PVS.ARVEL_ALATES) AS ESMANE_ARVEL_ALATES, H.SELGITUS,\n"
      "  H.TEH_LIIK_KOOD, T.TEH_LIIK_NIMI, H.KANDE_HEAD_ID, H.MADE, H.MADE_BY, H.LAST_MOD, H.LAST_MOD_BY,\n"
      "  H.DELETED, H.DELETED_BY, H.AP_KOOD, PVS.AP_KOOD AS AP_KOOD_A, PVS.AP_KOOD_GR, H.RESURSI_YHIK,\n"
      "  PVS.RESURSI_YHIK AS RESURSI_YHIK_A, PVS.RES_KULU_SISEST, H.PV_ARVELE_MAHA, H.HINDAMISE_MEETOD,\n"
      "  PVS.HINDAMISE_MEETOD AS HINDAMISE_MEETOD_A, PVS.HINDAMISE_MEETOD_GR, H.PVK_KOOD,\n"
      "  T.PVK_KOOD AS PVK_KOOD_GR,\n"
      "  COALESCE(P.AMORDI_KULUKONTO, G.AMORDI_KULUKONTO) AS AMORDI_KULUKONTO,\n"
      "  COALESCE(P.YH_KULUKONTO, G.YH_KULUKONTO) AS YH_KULUKONTO,\n"
      "  COALESCE(P.YH_TULUKONTO, G.YH_TULUKONTO) AS YH_TULUKONTO,\n"
      "  COALESCE(P.PV_AKTIVAKONTO, G.PV_AKTIVAKONTO) AS PV_AKTIVAKONTO,\n"
      "  COALESCE(P.PV_KONTRAAKTIVAKONTO, G.PV_KONTRAAKTIVAKONTO) AS PV_KONTRAAKTIVAKONTO,\n"
      "  G.YLDINE_KASULIK_ELUIGA, G.EELD_JAAK_VAART_PROTS, H.PVAL_KOOD, L.PART_ID, L.OSTU_VIIDE\n"
      "from PV_AKT_HEAD H\n"
      "  left join POHIVARA P on P.PV_ID = H.PV_ID\n"
      "  left join LEPING L on L.LEPING_ID = P.LEPING_ID\n"
      "  left join TEH_LIIK T on T.TEH_LIIK_KOOD = H.TEH_LIIK_KOOD\n"
      "  left join PV_SUMMAD(H.PV_ID, NULL, H.PV_AKT_HEAD_ID, 2, H.PVAL_KOOD) PVS on 1=1\n"
      "  left join POHIVARA_GRUPP G on G.PV_GRUPP_KOOD = P.PV_GR_KOOD\n"
      "where H.PV_AKT_HEAD_ID = :PV_AKT_HEAD_ID";

// The decimal values of a row, which take "." and "," alike.
const char *const RowDecimals[]
    = { "SOETUSMAKSUMUS", "JAAKVAARTUS", "JAAKVAARTUS_RESURSIS", "TURUVAARTUS", "AMORT", "AMORT_RESURSIS",
          "AMORT_RESURSIS_TEG", "KOGURESURSS", "EELDATAV_JAAK_VAARTUS", "AMORDI_MAAR", "KASULIK_ELUIGA" };

} // namespace

// All but sqlTehLiik run in trTrans, so a save is one unit of work. The row select, insert and
// update are not built here: they depend on AktiLiik, which can still change, and Open makes them
// through KoostaReaSQL.
TdmPvAkt::TdmPvAkt(TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, TdmOtsija *finder, QObject *owner)
    : TdmLBaasData(owner)
    , dm(mainData)
    , pv(pohiVarad)
    , otsija(finder ? finder : dmOtsija)
    , trTrans(&mainData.dbFirma)
    , quPvAktiHead(&mainData.dbFirma, &trTrans)
    , quPvAktiRead(&mainData.dbFirma, &trTrans)
    , quValiLisaPvKomp(&mainData.dbFirma, &trTrans)
    , quPohiVara(&mainData.dbFirma, &trTrans)
    , quPohiVaraKomp(&mainData.dbFirma, &trTrans)
    , quPvGrupp(&mainData.dbFirma, &trTrans)
    , sqlSetPvkMuudetud(&trTrans)
    , sqlSP(&trTrans)
    , sqlTehLiik(&pohiVarad.trPohiVarad)
{
    // A row locked by someone else is reported at once instead of being waited for.
    trTrans.Params = db::ReadCommittedNoWait();
    buildHead();
    buildRows();
    buildHelpers();
}

TdmPvAkt::~TdmPvAkt()
{
    quPvAktiRead.Close();
    quPvAktiHead.Close();
}

// --- datasets -------------------------------------------------------------------------

void TdmPvAkt::buildHead()
{
    db::Query &h = quPvAktiHead;
    h.Name = QStringLiteral("quPvAktiHead");
    h.setSQL(QLatin1String(HeadSelect));
    QStringList set, cols, vals;
    // One list gives the update, the columns and the values, so the three cannot drift apart.
    // Fields of the select that are not in the list are shown but not stored.
    for (const char *c : HeadStored) {
        set << QStringLiteral("%1 = :%1").arg(f(c));
        cols << f(c);
        vals << QLatin1Char(':') + f(c);
    }
    h.Update.ModifySQL
        = QStringLiteral("update PV_AKT_HEAD set %1\nwhere PV_AKT_HEAD_ID = :OLD_PV_AKT_HEAD_ID")
              .arg(set.join(QStringLiteral(", ")));
    // A new head takes its key from the trigger and gets it back from its
    // insert: a statement of its own for the number cost about as much.
    h.Update.InsertSQL = QStringLiteral("insert into PV_AKT_HEAD (%1)\nvalues (%2)\nreturning PV_AKT_HEAD_ID")
                             .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
    h.AddLookupField(QStringLiteral("PV_AKTI_LIIK_NIMI"), QStringLiteral("PV_AKTI_LIIK"), pv.tamPvAktiLiigid,
        QStringLiteral("PV_AKTI_LIIK"), QStringLiteral("NIMI"), db::FieldType::String, 30);
    // These two hold the "!" that headCalcFields sets beside a value that departs from the asset's
    // current one.
    h.AddCalcField(QStringLiteral("AP_KOOD_M"), db::FieldType::String, 1);
    h.AddCalcField(QStringLiteral("RESURSI_YHIK_M"), db::FieldType::String, 1);
    h.OnCalcFields = [this](db::DataSet &) { headCalcFields(); };
    h.BeforeEdit = [this](db::DataSet &) { checkStateBeforeChange(); };
    h.BeforePost = [this](db::DataSet &) { headBeforePost(); };
    // The new head takes its kind from AktiLiik, which therefore has to be set before the record
    // is added.
    h.OnNewRecord = [this](db::DataSet &ds) {
        ds.FieldByName(f("PV_AKTI_LIIK"))->setAsInteger(AktiLiik);
        ds.FieldByName(f("PV_ARVELE_MAHA"))->setAsInteger(0);
    };
    h.AfterOpen = [this](db::DataSet &ds) {
        db::SetDisplayLabels(ds, { { "PV_AKTI_LIIK", QStringLiteral("AKTI_LIIK") } });
        db::RequireFields(ds, { "DOK_KUUP", "PV_AKTI_LIIK", "TEH_LIIK_KOOD" });
        // Left empty, these show the asset's current value or the group's, found by
        // DoGetTextOrAlg, while the stored field stays null.
        for (const char *name : { "AP_KOOD", "RESURSI_YHIK", "HINDAMISE_MEETOD", "PVK_KOOD" })
            ds.FieldByName(f(name))->OnGetText = &TdmPvAkt::DoGetTextOrAlg;
        ds.FieldByName(f("HINDAMISE_MEETOD_A"))->OnGetText = &TdmPohiVarad::OnPvHindamiseMeetodGetText;
        ds.FieldByName(f("HINDAMISE_MEETOD_GR"))->OnGetText = &TdmPohiVarad::OnPvHindamiseMeetodGetText;
        // The name comes from a join and may be absent until the head is read back; the code then
        // stands in for it.
        ds.FieldByName(f("TEH_LIIK_NIMI"))->OnGetText = [](const db::Field &field, bool) {
            return field.IsNull() ? field.dataSet()->FieldByName(f("TEH_LIIK_KOOD"))->AsString()
                                  : field.AsString();
        };
        // An acquisition without a first day of use shows the act's own day. This is for display
        // alone: the editor shows the empty value.
        ds.FieldByName(f("ESMANE_ARVEL_ALATES"))->OnGetText = [this](const db::Field &field, bool display) {
            if (!field.IsNull() || !display) return field.AsString();
            return AktiLiik == 1 ? field.dataSet()->FieldByName(f("DOK_KUUP"))->Text(true) : QString();
        };
        ds.FieldByName(f("PV_GR_KOOD"))->OnChange = [this](db::Field &) { grupiMuutus(); };
        ds.FieldByName(f("PV_NIMI"))->OnSetText
            = [this](db::Field &field, const QString &text) { nimeMuutus(field, text, false); };
        ds.FieldByName(f("PV_NIMI_2"))->OnSetText
            = [this](db::Field &field, const QString &text) { nimeMuutus(field, text, true); };
        // The base currency is asked for the act's day, so a new day may bring another currency.
        ds.FieldByName(f("DOK_KUUP"))->OnChange = [this](db::Field &) { seaPvalKood(); };
        for (const char *name : { "YLDINE_KASULIK_ELUIGA", "EELD_JAAK_VAART_PROTS" })
            ds.FieldByName(f(name))->OnSetText = &TFieldHandlers::OnNumericFieldSetText;
        for (const char *name : { "TEH_LIIK_KOOD", "TEH_LIIK_NIMI", "PV_GR_KOOD", "LEPING_ID", "PROJEKT_ID",
                 "AP_KOOD", "RESURSI_YHIK", "PVK_KOOD", "OBJKL_KOOD" })
            ds.FieldByName(f(name))->OnSetText = PvLookupSetText(otsija, &pv.trPohiVarad);
    };
}

// Sets what is the same for every kind. KoostaReaSQL adds the select, insert and update, and
// readBeforePost chooses the RefreshSQL for each post.
void TdmPvAkt::buildRows()
{
    db::Query &r = quPvAktiRead;
    r.Name = QStringLiteral("quPvAktiRead");
    r.Update.DeleteSQL = QStringLiteral("delete from PV_AKT_READ where PV_AKT_READ_ID = :OLD_PV_AKT_READ_ID");
    r.BeforeInsert = [this](db::DataSet &) { readBeforeInsert(); };
    r.BeforeEdit = [this](db::DataSet &) { readBeforeEdit(); };
    r.BeforeDelete = [this](db::DataSet &) { readBeforeDelete(); };
    r.OnNewRecord = [this](db::DataSet &) { readNewRecord(); };
    r.BeforePost = [this](db::DataSet &ds) { readBeforePost(ds); };
    r.AfterOpen = [this](db::DataSet &ds) { readAfterOpen(ds); };
}

void TdmPvAkt::buildHelpers()
{
    // Lists the asset's components held on the given day: acquired on it or earlier, with
    // ARVEL_KUNI empty or later. For 31 March a component with ARVEL_KUNI 31 March is left out and
    // one with 1 April is listed. Save uses the list to refuse writing off a whole asset that
    // still has components.
    quValiLisaPvKomp.Name = QStringLiteral("quValiLisaPvKomp");
    quValiLisaPvKomp.setSQL(QStringLiteral(
        "select PV_KOMP_ID, PV_ID, PVK_NIMI, PVK_NIMI_2, PVKS.VIIMATI_MUUDETUD, ARVUTATUD_KUNI, LEPING_ID,\n"
        "  PROJEKT_ID, ALLKONTO_NUMBER, LIKVIDEERIMISE_AEG, PVKS.JAAKVAARTUS, PVKS.JAAKVAARTUS_RESURSIS,\n"
        "  PVKS.JAAKVAARTUS_KUUP, PVKS.TURUVAARTUS, PVKS.TURUVAARTUS_KUUP, PVKS.SOETUSMAKSUMUS,\n"
        "  PVKS.SOETUSM_KUUP, PVKS.AMORT_SOETUSEKS, PVKS.AMORT_SOETUS_RESURSS, PVKS.ARV_AMORT_RAHA,\n"
        "  PVKS.ARV_AMORT_RESURSS, PVKS.KOGURESURSS, PVKS.EELDATAV_JAAK_VAARTUS, PVKS.AMORDI_MAAR,\n"
        "  PVKS.KASULIK_ELUIGA, PVKS.ARVEL_KUNI\n"
        "from POHIVARA_KOMPONENT left join PV_KOMP_SUMMAD(PV_KOMP_ID, :DOK_KUUP, 0, NULL) PVKS on 1=1\n"
        "where POHIVARA_KOMPONENT.PV_ID = :PV_ID and PVKS.SOETUSM_KUUP <= :DOK_KUUP\n"
        "  and (PVKS.ARVEL_KUNI IS NULL OR PVKS.ARVEL_KUNI > :DOK_KUUP)"));

    // One list serves the select, the insert and its parameters. looPohivara copies by field name,
    // so a column added here is filled from the head when the head has a field of that name.
    const QString pvCols = QStringLiteral(
        "ALLKONTO_NUMBER, AMORDI_KULUKONTO, AMORT_TEH_LIIK, ARVUTATUD_KUNI, PV_KIRJELDUS, LEPING_ID, "
        "PROJEKT_ID, PV_AKTIVAKONTO, PV_GR_KOOD, PV_ID, PV_KONTRAAKTIVAKONTO, PV_NIMI, PV_NIMI_2, "
        "YH_KULUKONTO, "
        "YH_TEH_LIIK, YH_TULUKONTO, ESMANE_ARVEL_ALATES");
    const QStringList pvList = pvCols.split(QStringLiteral(", "));
    QStringList pvVals;
    for (const QString &c : pvList)
        pvVals << QLatin1Char(':') + c;
    quPohiVara.Name = QStringLiteral("quPohiVara");
    quPohiVara.setSQL(QStringLiteral("select %1 from POHIVARA where PV_ID = :PV_ID").arg(pvCols));
    quPohiVara.Update.InsertSQL = QStringLiteral("insert into POHIVARA (%1) values (%2)")
                                      .arg(pvCols, pvVals.join(QStringLiteral(", ")));
    // The number is drawn in the query's own transaction and before the insert, so looPohivara can
    // read it from the posted row.
    quPohiVara.BeforePost = [](db::DataSet &ds) {
        db::Field *id = ds.FieldByName(f("PV_ID"));
        if (id->IsNull())
            id->setAsInteger(int(
                db::GenId(*static_cast<db::Query &>(ds).transaction(), QStringLiteral("POHIVARA_ID_GEN"))));
    };

    const QString kompCols
        = QStringLiteral("ALLKONTO_NUMBER, ARVUTATUD_KUNI, LEPING_ID, LIKVIDEERIMISE_AEG, "
                         "PROJEKT_ID, PV_ID, PV_KOMP_ID, PVK_NIMI, PVK_NIMI_2, AMORT_ALATES");
    QStringList kompVals;
    for (const QString &c : kompCols.split(QStringLiteral(", ")))
        kompVals << QLatin1Char(':') + c;
    quPohiVaraKomp.Name = QStringLiteral("quPohiVaraKomp");
    quPohiVaraKomp.setSQL(
        QStringLiteral("select %1, OBJKL_KOOD from POHIVARA_KOMPONENT where PV_ID = :PV_ID").arg(kompCols));
    // It opens on the components of the asset loaded in quPohiVara, so looKomponendid has to open
    // the asset first.
    quPohiVaraKomp.setMaster(&quPohiVara);
    quPohiVaraKomp.Update.InsertSQL
        = QStringLiteral("insert into POHIVARA_KOMPONENT (%1, OBJKL_KOOD) values (%2, "
                         ":OBJKL_KOOD)")
              .arg(kompCols, kompVals.join(QStringLiteral(", ")));
    quPohiVaraKomp.BeforePost = [](db::DataSet &ds) {
        db::Field *id = ds.FieldByName(f("PV_KOMP_ID"));
        if (id->IsNull())
            id->setAsInteger(int(db::GenId(
                *static_cast<db::Query &>(ds).transaction(), QStringLiteral("POHIVARA_KOMPONENT_ID_GEN"))));
    };

    // RES_KULU_SISEST belongs to the group's principle, hence the join; a group without a
    // principle still gives its row.
    quPvGrupp.Name = QStringLiteral("quPvGrupp");
    quPvGrupp.setSQL(QStringLiteral(
        "select PV_GRUPP_KOOD AS PV_GR_KOOD, POHIVARA_GRUPP.AP_KOOD, EELD_JAAK_VAART_PROTS, "
        "HINDAMISE_MEETOD,\n"
        "  YLDINE_KASULIK_ELUIGA, AMORDI_POHIMOTE.RES_KULU_SISEST\n"
        "from POHIVARA_GRUPP left join AMORDI_POHIMOTE on AMORDI_POHIMOTE.AP_KOOD = POHIVARA_GRUPP.AP_KOOD\n"
        "where PV_GRUPP_KOOD = :PV_GR_KOOD"));

    // Keeps the earliest day from which a component has to be computed again. With ARVUTATUD_KUNI
    // 30 June and 15 May already noted, 1 May replaces it and 20 May does not. A day after 30 June
    // is not noted, as nothing has been computed there yet.
    sqlSetPvkMuudetud.setSQL(QStringLiteral(
        "update POHIVARA_KOMPONENT set VIIMATI_MUUDETUD_TEMP = :KUUP where PV_KOMP_ID = :PV_KOMP_ID\n"
        "  and ARVUTATUD_KUNI >= :KUUP and (VIIMATI_MUUDETUD_TEMP IS NULL or VIIMATI_MUUDETUD_TEMP > "
        ":KUUP)"));
}

// The row statements of the act's kind: what a kind stores, and what it
// reads from the component and from PV_KOMP_SUMMAD for the act.
void TdmPvAkt::KoostaReaSQL()
{
    const int k = AktiLiik;
    QString select = QStringLiteral(
        "select PV_AKT_READ_ID, PV_AKT_HEAD_ID, POHIVARA_KOMPONENT.PVK_NIMI, POHIVARA_KOMPONENT.PVK_NIMI_2,\n"
        "  PV_AKT_READ.PV_KOMP_ID, POHIVARA_KOMPONENT.ALLKONTO_NUMBER, POHIVARA_KOMPONENT.AMORT_ALATES,\n"
        "  PV_AKT_READ.DELETED");
    // The update changes neither the row's own id nor its head; both ids go into the insert alone.
    QStringList upd { QStringLiteral("PV_KOMP_ID = :PV_KOMP_ID") };
    QStringList cols { QStringLiteral("PV_AKT_READ_ID"), QStringLiteral("PV_AKT_HEAD_ID"),
        QStringLiteral("PV_KOMP_ID") };
    QStringList vals { QStringLiteral(":PV_AKT_READ_ID"), QStringLiteral(":PV_AKT_HEAD_ID"),
        QStringLiteral(":PV_KOMP_ID") };
    // Adds a column to the update, the column list and the values at once. A column that is
    // selected without passing through here is read but not written.
    const auto store = [&](std::initializer_list<const char *> names) {
        for (const char *n : names) {
            upd << QStringLiteral("%1 = :%1").arg(f(n));
            cols << f(n);
            vals << QLatin1Char(':') + f(n);
        }
    };
    store({ "DELETED" });
    // The cost is the row's own in an acquisition. Other kinds show the component's cost from
    // PV_KOMP_SUMMAD under the same name.
    if (k == 1) {
        select += QStringLiteral(", PV_AKT_READ.SOETUSMAKSUMUS");
        store({ "SOETUSMAKSUMUS" });
    } else
        select += QStringLiteral(", PVKS.SOETUSMAKSUMUS");
    const auto values = { "JAAKVAARTUS", "JAAKVAARTUS_RESURSIS", "TURUVAARTUS", "KOGURESURSS",
        "EELDATAV_JAAK_VAARTUS", "AMORDI_MAAR", "KASULIK_ELUIGA" };
    // Take JAAKVAARTUS: an acquisition reads it from its row, a revaluation reads its row's value
    // and beside it JAAKVAARTUS_A from the procedure, and the other kinds read the procedure's
    // value under the plain name. The _A fields are what TdmPvAktYmberH compares with.
    for (const char *v : values) {
        if (k == 1)
            select += QStringLiteral(", PV_AKT_READ.%1").arg(f(v));
        else if (k == 2)
            select += QStringLiteral(", PV_AKT_READ.%1, PVKS.%1 AS %1_A").arg(f(v));
        else
            select += QStringLiteral(", PVKS.%1").arg(f(v));
    }
    if (k == 1 || k == 2) store(values);
    // Acquisition and depreciation rows store amounts of their own. For the other two kinds the
    // same field names carry the accumulated depreciation and are not written.
    if (k == 1 || k == 4) {
        select += QStringLiteral(", PV_AKT_READ.AMORT, PV_AKT_READ.AMORT_RESURSIS");
        store({ "AMORT", "AMORT_RESURSIS" });
    } else
        select += QStringLiteral(", PVKS.ARV_AMORT_RAHA AS AMORT, PVKS.ARV_AMORT_RESURSS AS AMORT_RESURSIS");
    // A depreciation row alone stores this value. An acquisition repeats AMORT_RESURSIS under the
    // name, so the field exists for each kind.
    if (k == 4) {
        select += QStringLiteral(", PV_AKT_READ.AMORT_RESURSIS_TEG");
        store({ "AMORT_RESURSIS_TEG" });
    } else if (k == 1)
        select += QStringLiteral(", PV_AKT_READ.AMORT_RESURSIS AS AMORT_RESURSIS_TEG");
    else
        select += QStringLiteral(", PVKS.ARV_AMORT_RESURSS_TEG AS AMORT_RESURSIS_TEG");
    // A depreciation row can carry its own contract and project. The component's come beside them
    // as _A, to be shown when the row's are empty and compared when it is posted.
    if (k == 4) {
        select += QStringLiteral(
            ", PV_AKT_READ.LEPING_ID, POHIVARA_KOMPONENT.LEPING_ID AS LEPING_ID_A, PV_AKT_READ.PROJEKT_ID,\n"
            "  POHIVARA_KOMPONENT.PROJEKT_ID AS PROJEKT_ID_A");
        store({ "LEPING_ID", "PROJEKT_ID" });
    } else
        // No kind but depreciation keeps a contract or project of its own:
        // the component's own values are then the row's.
        select += QStringLiteral(", POHIVARA_KOMPONENT.LEPING_ID, CAST(NULL AS INTEGER) AS LEPING_ID_A, "
                                 "POHIVARA_KOMPONENT.PROJEKT_ID,\n"
                                 "  CAST(NULL AS INTEGER) AS PROJEKT_ID_A");
    select += QStringLiteral(", POHIVARA_KOMPONENT.OBJKL_KOOD");
    // The seller of an acquired component and its invoice: those of the
    // component's own contract, else of the asset's, as the row shows its
    // contract; a part bought later for an asset is bought on its own.
    if (k == 1)
        select += QStringLiteral(
            ", SOETUSE_L.PART_ID, SOETUSE_L.OSTU_VIIDE, SOETUSE_L.LEPING_ID AS SOETUSE_LEPING_ID");
    select += QStringLiteral(
        "\nfrom PV_AKT_READ left outer join POHIVARA_KOMPONENT on POHIVARA_KOMPONENT.PV_KOMP_ID = "
        "PV_AKT_READ.PV_KOMP_ID");
    if (k == 1)
        select += QStringLiteral(
            "\n  left join POHIVARA SOETUSE_PV on SOETUSE_PV.PV_ID = POHIVARA_KOMPONENT.PV_ID"
            "\n  left join LEPING SOETUSE_L on SOETUSE_L.LEPING_ID = coalesce(POHIVARA_KOMPONENT.LEPING_ID, "
            "SOETUSE_PV.LEPING_ID)");
    // An acquisition takes none of its fields from the procedure, so the join is made for the
    // other kinds alone.
    if (k != 1)
        select += QStringLiteral(
            "\n  left join PV_KOMP_SUMMAD(PV_AKT_READ.PV_KOMP_ID, NULL, PV_AKT_HEAD_ID, NULL) "
            "PVKS on 1=1");

    db::Query &r = quPvAktiRead;
    r.setSQL(select + QStringLiteral("\nwhere PV_AKT_HEAD_ID = :PV_AKT_HEAD_ID order by PV_AKT_READ_ID"));
    // The same select for a single row, kept aside: readBeforePost decides at each post whether
    // the row is read back with it.
    FRowRefresh = select + QStringLiteral("\nwhere PV_AKT_READ_ID = :PV_AKT_READ_ID");
    r.Update.ModifySQL = QStringLiteral("UPDATE PV_AKT_READ SET %1 where PV_AKT_READ_ID = :PV_AKT_READ_ID")
                             .arg(upd.join(QStringLiteral(", ")));
    // As the head's: the trigger numbers a new row and its insert returns it.
    r.Update.InsertSQL = QStringLiteral("INSERT INTO PV_AKT_READ(%1) VALUES(%2) RETURNING PV_AKT_READ_ID")
                             .arg(cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
}

// Gives the row fields their labels, formats and handlers on each opening. Some fields exist for
// certain kinds alone, and KoostaReaSQL must have run before for them to be there.
void TdmPvAkt::readAfterOpen(db::DataSet &rows)
{
    db::SetDisplayLabels(rows,
        { { "PV_AKT_READ_ID", QStringLiteral("AktiRidaID") }, { "PV_KOMP_ID", QStringLiteral("PvKompID") },
            { "PVK_NIMI", QStringLiteral("PõhivaraKomponendiNimi") },
            { "PVK_NIMI_2", QStringLiteral("PõhivaraKomponendiNimi_Keel2") },
            { "SOETUSMAKSUMUS", QStringLiteral("SoetusMaksumus") },
            { "JAAKVAARTUS", QStringLiteral("JääkVäärtus") },
            { "JAAKVAARTUS_RESURSIS", QStringLiteral("JääkVäärtusRessursis") },
            { "TURUVAARTUS", QStringLiteral("TuruVäärtus") }, { "AMORT", QStringLiteral("Amort") },
            { "AMORT_RESURSIS", QStringLiteral("AmortRessursis") },
            { "AMORT_RESURSIS_TEG", QStringLiteral("AmortRessursisTegelik") },
            { "KOGURESURSS", QStringLiteral("KoguRessurss") },
            { "EELDATAV_JAAK_VAARTUS", QStringLiteral("EeldatavJääkVäärtus") },
            { "AMORDI_MAAR", QStringLiteral("AmordiMäär") },
            { "KASULIK_ELUIGA", QStringLiteral("KasulikEluiga") }, { "LEPING_ID", QStringLiteral("Leping") },
            { "PROJEKT_ID", QStringLiteral("Projekt") }, { "ALLKONTO_NUMBER", QStringLiteral("AllkontoNr") },
            { "OBJKL_KOOD", QStringLiteral("Obkl") }, { "AMORT_ALATES", QStringLiteral("AmortAlatesKuup") },
            { "DELETED", QStringLiteral("RidaKustutatud") } });
    db::HideFields(rows,
        { "PV_AKT_HEAD_ID", "LEPING_ID_A", "PROJEKT_ID_A", "PART_ID", "OSTU_VIIDE", "SOETUSE_LEPING_ID" });
    // Only an acquisition names a new component; the other kinds read its name.
    if (AktiLiik == 1) db::RequireFields(rows, { "PVK_NIMI" });
    for (const char *name : RowDecimals)
        if (db::Field *field = rows.FindField(f(name)))
            field->OnSetText = &TFieldHandlers::OnNumericFieldSetText;
    for (const char *name :
        { "SOETUSMAKSUMUS", "JAAKVAARTUS", "TURUVAARTUS", "AMORT", "EELDATAV_JAAK_VAARTUS" })
        rows.FieldByName(f(name))->DisplayFormat = Money;
    // In an acquisition the remaining values follow from the typed ones: cost and depreciation
    // give the book value, total and used resource give the remaining resource. The fields these
    // handlers write have no OnChange set here, so one does not set off the other.
    if (AktiLiik == 1) {
        rows.FieldByName(f("SOETUSMAKSUMUS"))->OnChange = [this](db::Field &) { soetuseMuutus(); };
        rows.FieldByName(f("AMORT"))->OnChange = [this](db::Field &) { soetuseMuutus(); };
        rows.FieldByName(f("KOGURESURSS"))->OnChange = [this](db::Field &) { ressursiMuutus(); };
        rows.FieldByName(f("AMORT_RESURSIS"))->OnChange = [this](db::Field &) { ressursiMuutus(); };
    }
    for (const char *name : { "LEPING_ID", "PROJEKT_ID", "OBJKL_KOOD" })
        rows.FieldByName(f(name))->OnSetText = PvLookupSetText(otsija, &pv.trPohiVarad);
    // An empty contract or project shows the component's, else the asset's.
    for (const char *name : { "LEPING_ID", "PROJEKT_ID" }) {
        const QString own = f(name);
        rows.FieldByName(own)->OnGetText = [this, own](const db::Field &field, bool display) {
            // Its own value as stored: the field's text would ask this again.
            if (!field.IsNull()) return field.AsString();
            // The component's value is tried first, then the asset's from the head. Only
            // depreciation rows can have a filled _A; for other kinds the row's field already is
            // the component's, and the head comes next. PaisVali may read the head again to get
            // its value.
            const db::Field *a = field.dataSet()->FindField(own + QStringLiteral("_A"));
            if (a && !a->IsNull()) return a->Text(display);
            const db::Field *h = PaisVali(own);
            return h ? h->Text(display) : QString();
        };
    }
    // There is no _A field for OBJKL_KOOD, so an empty one goes straight to the head's.
    rows.FieldByName(f("OBJKL_KOOD"))->OnGetText = [this](const db::Field &field, bool display) {
        if (!field.IsNull()) return field.AsString();
        const db::Field *h = PaisVali(f("OBJKL_KOOD"));
        return h ? h->Text(display) : QString();
    };
    // An acquisition row without a day of its own shows the act's day. The field stays null, and
    // so looKomponendid copies no day to the component.
    rows.FieldByName(f("AMORT_ALATES"))->OnGetText = [this](const db::Field &field, bool display) {
        if (!field.IsNull() || !display) return field.AsString();
        return AktiLiik == 1 && quPvAktiHead.Active() ? quPvAktiHead.FieldByName(f("DOK_KUUP"))->Text(true)
                                                      : QString();
    };
}

// --- the document operations --------------------------------------------------------------

db::DataSet *TdmPvAkt::GetMainDataSet()
{
    return &quPvAktiHead;
}

// Gives -1 when closed, 5 for an act without an id, 2 for one marked deleted and otherwise
// AktiSeisund. The deletion mark outranks AktiSeisund, so a deleted act refuses the user's edits
// even after BeginChange.
int TdmPvAkt::GetState()
{
    if (!quPvAktiHead.Active()) return -1;
    if (AktiID == -1) return 5;
    if (!quPvAktiHead.IsEmpty() && !quPvAktiHead.FieldByName(f("DELETED"))->IsNull()) return 2;
    return AktiSeisund;
}

// AktiID has to be set before an existing act is opened, and AktiLiik before a new one. The order
// inside matters: the head tells the kind, the kind shapes the row statements, and then the rows
// are opened.
bool TdmPvAkt::Open(bool startAnew, const QVariant &)
{
    quPvAktiRead.Close();
    quPvAktiHead.Close();
    FPaisVaartusteta = false;
    if (startAnew) {
        AktiID = -1;
        AktiSeisund = 5;
    } else
        AktiSeisund = 0;
    trTrans.ensureStarted();
    quPvAktiHead.ParamByName(f("PV_AKT_HEAD_ID")).setAsInteger(AktiID);
    // A new act has no head nor rows to read yet.
    if (startAnew)
        quPvAktiHead.OpenEmpty();
    else
        quPvAktiHead.Open();
    // The stored kind replaces whatever AktiLiik held, as the row statements built next depend on
    // it.
    if (!startAnew && !quPvAktiHead.IsEmpty()) AktiLiik = headInt("PV_AKTI_LIIK");
    KoostaReaSQL();
    openRows();
    return true;
}

// Tells the head's stored columns from its joined ones. The stored ones are right in memory after
// a post; the joined ones may still be missing.
bool TdmPvAkt::paisSalvestatud(const QString &name)
{
    for (const char *c : HeadStored)
        if (name.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Reopens the head to get the joined values that an earlier post left out. While the head is being
// edited it does nothing and keeps the flag, since closing would lose the edit. The id is copied
// first, because the field loses its value when the head closes.
void TdmPvAkt::loePais()
{
    if (!FPaisVaartusteta || !quPvAktiHead.Active() || quPvAktiHead.Editing()) return;
    FPaisVaartusteta = false;
    const db::Field *id = quPvAktiHead.FindField(f("PV_AKT_HEAD_ID"));
    if (!id || id->IsNull()) return;
    const int aktiId = id->AsInteger();
    trTrans.ensureStarted();
    quPvAktiHead.Close();
    quPvAktiHead.ParamByName(f("PV_AKT_HEAD_ID")).setAsInteger(aktiId);
    quPvAktiHead.Open();
}

// Returns a head field and makes sure that a joined one has been read. Stored columns cause no
// re-read. The field is looked up again after loePais, as the reopened head may have new field
// objects. The result is null when the head is closed or has no such field.
const db::Field *TdmPvAkt::PaisVali(const QString &name)
{
    if (!quPvAktiHead.Active()) return nullptr;
    const db::Field *field = quPvAktiHead.FindField(name);
    if (field && FPaisVaartusteta && !paisSalvestatud(name)) {
        loePais();
        field = quPvAktiHead.FindField(name);
    }
    return field;
}

// Opens the rows of the current head; a head without an id gets the key -1 and an empty set. The
// flag is cleared because rows just read have their joined values.
void TdmPvAkt::openRows()
{
    quPvAktiRead.Close();
    FReadLugemata = false;
    const db::Field *id = quPvAktiHead.FindField(f("PV_AKT_HEAD_ID"));
    const bool salvestatud = id && !id->IsNull();
    quPvAktiRead.ParamByName(f("PV_AKT_HEAD_ID")).setAsInteger(salvestatud ? id->AsInteger() : -1);
    if (salvestatud)
        quPvAktiRead.Open();
    else
        quPvAktiRead.OpenEmpty();
}

// Reads the rows again if some were posted without their joined values, and goes back to the row
// it was on. An edit in progress is settled first, since openRows closes the set.
void TdmPvAkt::LoeRead()
{
    if (!FReadLugemata || !quPvAktiRead.Active()) return;
    quPvAktiRead.CheckBrowseMode();
    const QVariant keep
        = quPvAktiRead.IsEmpty() ? QVariant() : quPvAktiRead.FieldByName(f("PV_AKT_READ_ID"))->Value();
    openRows();
    if (keep.isValid()) quPvAktiRead.Locate(f("PV_AKT_READ_ID"), keep);
}

// Notes what Save and readBeforeDelete need to know about the state before the change. With row
// ids 11, 14 and 12 the limit is 14: a component's row up to 14 is later marked as deleted, while
// row 15, added during the change, is deleted outright. The old day is kept so that Save can see
// the act move to a later one.
bool TdmPvAkt::BeginChange()
{
    KontrolliPerioodi();
    int maxId = 0;
    if (!quPvAktiRead.IsEmpty()) {
        const int keep = quPvAktiRead.FieldByName(f("PV_AKT_READ_ID"))->AsInteger();
        quPvAktiRead.DisableControls();
        for (quPvAktiRead.First(); !quPvAktiRead.Eof(); quPvAktiRead.Next())
            maxId = std::max(maxId, quPvAktiRead.FieldByName(f("PV_AKT_READ_ID"))->AsInteger());
        quPvAktiRead.Locate(f("PV_AKT_READ_ID"), keep);
        quPvAktiRead.EnableControls();
    }
    MuutmiseMaxReaID = maxId;
    MuutmiseAlgKuup = quPvAktiHead.FieldByName(f("DOK_KUUP"))->AsDate();
    AktiSeisund = 3;
    return true;
}

// Checks the day the head holds at the moment. BeginChange calls it with the old day and Save with
// the new one, so moving an act needs both periods open. No result is looked at: a refusal has to
// come as an exception. A head without a day passes.
void TdmPvAkt::KontrolliPerioodi()
{
    const db::Field *kuup = quPvAktiHead.Active() ? quPvAktiHead.FindField(f("DOK_KUUP")) : nullptr;
    if (kuup && !kuup->IsNull()) dm.AssertPeriodOpen(3, kuup->AsDate());
}

// Returns false after telling the user why, with the act still open for correction. The checks
// come before the asset and the components are created, so a refusal leaves neither behind. With
// KinnitaIse false the caller has to commit.
bool TdmPvAkt::Save()
{
    if (quPvAktiRead.Editing()) quPvAktiRead.Post();
    // Asked in an act window alone, and just for acquisitions and depreciation; other kinds may be
    // saved without rows.
    if (AktiAken && (AktiLiik == 1 || AktiLiik == 4) && quPvAktiRead.IsEmpty()) {
        ui::ShowMessage(_(QStringLiteral("VIGA: Aktil puuduvad read!")));
        return false;
    }
    db::DataSet &h = quPvAktiHead;
    // The head may have its id already, since readBeforeInsert posts a new head before its first
    // row.
    if (!h.IsEmpty() && !h.FieldByName(f("PV_AKT_HEAD_ID"))->IsNull()) AktiID = headInt("PV_AKT_HEAD_ID");
    // headInt gives 0 for an empty PV_ID: the act has no asset yet and looPohivara will create
    // one, for which a group is required.
    const bool varata = headInt("PV_ID") == 0;
    if (varata && isEmpty(h.FieldByName(f("PV_GR_KOOD")))) {
        ui::ShowMessage(_(QStringLiteral("VIGA: Põhivaragrupp on kohustuslik täita!")));
        return false;
    }
    if (LoeMooduliAlgus) pv.SetMooduliAlgus(QDate());
    const QDate kuup = h.FieldByName(f("DOK_KUUP"))->AsDate();
    // An act on the very day the module was taken into use passes. Without a valid day on either
    // side nothing is compared.
    if (pv.MooduliAlgus().isValid() && kuup.isValid() && kuup < pv.MooduliAlgus()) {
        ui::ShowMessage(_(QStringLiteral(
            "VIGA: akti kuupäeva ei saa panna varasemaks mooduli kasutuselevõtu kuupäevast!")));
        return false;
    }
    KontrolliPerioodi();
    if (AktiLiik == 3 && !amortPealeMahakandmist(kuup)) return false;
    // PV_ARVELE_MAHA 1 writes off the asset as a whole, which is refused while the list still
    // finds a component held on the act's day.
    if (AktiAken && AktiLiik == 3 && headInt("PV_ARVELE_MAHA") == 1) {
        quValiLisaPvKomp.Close();
        quValiLisaPvKomp.ParamByName(f("DOK_KUUP")).setAsDate(kuup);
        quValiLisaPvKomp.ParamByName(f("PV_ID")).setAsInteger(headInt("PV_ID"));
        quValiLisaPvKomp.Open();
        const bool arvel = !quValiLisaPvKomp.IsEmpty();
        quValiLisaPvKomp.Close();
        if (arvel) {
            ui::ShowMessage(
                _(QStringLiteral("Osad põhivarakomponendid on arvel, ei saa komplekti arvelt maha võtta!")));
            return false;
        }
    }
    // The asset comes before the head is posted, because the head stores its PV_ID. The components
    // come after, as they need the asset and their rows need the head.
    if (varata) looPohivara();
    if (h.Editing()) h.Post();
    // Taken again after the post: a new head gets its number from its insert.
    AktiID = headInt("PV_AKT_HEAD_ID");
    looKomponendid();
    // An existing act gets this write to its head even when only rows were changed and the head
    // itself had nothing to post.
    if (AktiSeisund == 3) {
        KaivitaSQL(
            QStringLiteral("update PV_AKT_HEAD set LAST_MOD_BY = '0' where PV_AKT_HEAD_ID = %1").arg(AktiID));
        // An act moved to a later day no longer acts on the days in between, so its components
        // have to be computed again from the old day. Moved from 10 May to 25 May, each is noted
        // as changed since 10 May. sqlSetPvkMuudetud keeps an earlier note if there is one.
        if (AktiAken && kuup > MuutmiseAlgKuup && MuutmiseAlgKuup.isValid()) {
            if (!sqlSetPvkMuudetud.Prepared()) sqlSetPvkMuudetud.Prepare();
            for (quPvAktiRead.First(); !quPvAktiRead.Eof(); quPvAktiRead.Next()) {
                const db::Field *komp = quPvAktiRead.FieldByName(f("PV_KOMP_ID"));
                if (komp->IsNull()) continue;
                sqlSetPvkMuudetud.ParamByName(f("PV_KOMP_ID")).setAsInteger(komp->AsInteger());
                sqlSetPvkMuudetud.ParamByName(f("KUUP")).setAsDate(MuutmiseAlgKuup);
                sqlSetPvkMuudetud.ExecQuery();
            }
        }
    }
    AktiSeisund = 0;
    // Runs after all the act's writes and before the commit, so what it writes through trTrans is
    // committed or lost together with the act.
    if (EnneKinnitamist) EnneKinnitamist();
    if (KinnitaIse) trTrans.CommitRetaining();
    quPohiVaraKomp.Close();
    quPohiVara.Close();
    // The caller owns the transaction and commits later. Reopening, the journal entry and the
    // notice would come too early here.
    if (!KinnitaIse) return true;
    // The act reads its values and the asset's afresh.
    if (AvaPealeSalvestamist || KonteeriSalvestades) Open(false);
    // The act has been committed and opened afresh by now, so the entry is made from its stored
    // values.
    if (KonteeriSalvestades) AutoKonteeri();
    if (PvAktMuudetud) PvAktMuudetud(AktiID, AktiLiik, false, headInt("PV_ID"));
    return true;
}

// A write-off clears the depreciation the component has up to its day;
// depreciation stored for days after it would stay on the accumulated
// depreciation of an asset no longer held, and a run never computes those
// days again. Brought up to the act's day, the component's later rows go.
bool TdmPvAkt::amortPealeMahakandmist(const QDate &kuup)
{
    if (!kuup.isValid() || quPvAktiRead.IsEmpty()) return true;
    trTrans.ensureStarted();
    db::SqlStatement q(&trTrans);
    // One row is enough to prove that later depreciation exists, hence "first 1". Rows with zero
    // amounts and deleted rows or acts do not count. For a write-off on 15 March, depreciation
    // dated 31 March stops it and depreciation dated 15 March does not.
    q.setSQL(QStringLiteral(
        "select first 1 1 from PV_AKT_READ R join PV_AKT_HEAD H on H.PV_AKT_HEAD_ID = R.PV_AKT_HEAD_ID where "
        "R.PV_KOMP_ID = :PV_KOMP_ID and R.DELETED is null and H.DELETED is null and H.PV_AKTI_LIIK = 4 and "
        "H.DOK_KUUP > :KUUP and (coalesce(R.AMORT, 0) <> 0 or coalesce(R.AMORT_RESURSIS, 0) <> 0)"));
    QString nimed;
    const QVariant keep = quPvAktiRead.FieldByName(f("PV_AKT_READ_ID"))->Value();
    for (quPvAktiRead.First(); !quPvAktiRead.Eof(); quPvAktiRead.Next()) {
        const db::Field *komp = quPvAktiRead.FieldByName(f("PV_KOMP_ID"));
        // Rows without a component and rows marked deleted write nothing off, so they are not
        // checked.
        if (komp->IsNull() || !quPvAktiRead.FieldByName(f("DELETED"))->IsNull()) continue;
        q.ParamByName(f("PV_KOMP_ID")).setAsInteger(komp->AsInteger());
        q.ParamByName(f("KUUP")).setAsDate(kuup);
        q.ExecQuery();
        // Names are collected over all the rows, so that the user sees every component concerned
        // in one message.
        if (!q.Eof())
            nimed += QStringLiteral("\n* ") + quPvAktiRead.FieldByName(f("PVK_NIMI"))->AsString().trimmed();
        q.Close();
    }
    quPvAktiRead.Locate(f("PV_AKT_READ_ID"), keep);
    if (nimed.isEmpty()) return true;
    ui::ShowMessage(_(QStringLiteral("VIGA: Osade komponentide amortisatsioon on arvutatud akti kuupäevast "
                                     "kaugemale:"))
        + nimed
        + _(QStringLiteral("\nArvutage amortisatsioon akti kuupäevani: alustage mahakandmist uuesti "
                           "valikuga \"Arvuta amortisatsioon\".")));
    return false;
}

// A new asset from the head: every field of the asset takes the head's
// field of the same name when that is set.
void TdmPvAkt::looPohivara()
{
    // Opened with an id of -1 to have the fields at hand for the new record, without loading an
    // existing asset.
    quPohiVara.Close();
    quPohiVara.ParamByName(f("PV_ID")).setAsInteger(-1);
    quPohiVara.Open();
    quPohiVara.Append();
    try {
        const int n = quPohiVara.FieldCount();
        for (int i = 0; i < n; ++i) {
            db::Field *to = quPohiVara.Fields(i);
            const db::Field *from = quPvAktiHead.FindField(to->FieldName());
            // Empty head values are skipped, so those fields of the new asset keep what the
            // appended record gave them.
            if (from && !from->IsNull() && !from->AsString().isEmpty()) to->setValue(from->Value());
        }
        quPohiVara.Post();
    } catch (...) {
        // Without this the query would be left in the middle of an insert, and the next save would
        // start from there.
        quPohiVara.Cancel();
        throw;
    }
    // The head takes the new asset's id and is posted at once: the rest of Save and looKomponendid
    // read PV_ID from it. The scope lets the edit pass whatever the act's state is.
    TSisemine s(*this);
    if (!quPvAktiHead.Editing()) quPvAktiHead.Edit();
    quPvAktiHead.FieldByName(f("PV_ID"))->setAsInteger(quPohiVara.FieldByName(f("PV_ID"))->AsInteger());
    quPvAktiHead.Post();
}

// Every row that is not yet a component becomes one of the act's asset.
void TdmPvAkt::looKomponendid()
{
    if (quPvAktiRead.IsEmpty()) return;
    const int keep = quPvAktiRead.FieldByName(f("PV_AKT_READ_ID"))->AsInteger();
    TSisemine s(*this);
    for (quPvAktiRead.First(); !quPvAktiRead.Eof(); quPvAktiRead.Next()) {
        // Rows with a component are passed over, so saving the act again does not create its
        // components twice.
        if (!quPvAktiRead.FieldByName(f("PV_KOMP_ID"))->IsNull()) continue;
        // Just after looPohivara the new asset is still open and is used as it is. For an older
        // asset it is loaded here by the head's PV_ID, once for all the rows.
        if (!quPohiVara.Active()) {
            quPohiVara.ParamByName(f("PV_ID")).setAsInteger(headInt("PV_ID"));
            quPohiVara.Open();
        }
        if (!quPohiVaraKomp.Active()) quPohiVaraKomp.Open();
        quPohiVaraKomp.Append();
        try {
            const int n = quPohiVaraKomp.FieldCount();
            for (int i = 0; i < n; ++i) {
                db::Field *to = quPohiVaraKomp.Fields(i);
                // The two ids are not copied from the row: PV_ID comes from the head below, and
                // PV_KOMP_ID from the generator when the component is posted.
                if (to->FieldName() == QLatin1String("PV_ID")
                    || to->FieldName() == QLatin1String("PV_KOMP_ID"))
                    continue;
                const db::Field *from = quPvAktiRead.FindField(to->FieldName());
                if (from && !from->IsNull() && !from->AsString().isEmpty()) to->setValue(from->Value());
            }
            quPohiVaraKomp.FieldByName(f("PV_ID"))->setAsInteger(headInt("PV_ID"));
            // Done before the post, so that the sub-account goes into the component's insert. An
            // exception from here cancels the component.
            SeoAllkonto(*quPohiVaraKomp.FieldByName(f("ALLKONTO_NUMBER")),
                quPvAktiRead.FieldByName(f("PVK_NIMI"))->AsString());
            quPohiVaraKomp.Post();
        } catch (...) {
            quPohiVaraKomp.Cancel();
            throw;
        }
        // From here on the row counts as a component. readBeforePost lets this post read the
        // joined values back, and a later save skips the row.
        quPvAktiRead.Edit();
        quPvAktiRead.FieldByName(f("PV_KOMP_ID"))
            ->setAsInteger(quPohiVaraKomp.FieldByName(f("PV_KOMP_ID"))->AsInteger());
        quPvAktiRead.Post();
    }
    quPvAktiRead.Locate(f("PV_AKT_READ_ID"), keep);
}

// Settles the component's sub-account. A number chosen beforehand wins; then a number copied from
// the row is kept; then either the user is asked or a new sub-account is made.
void TdmPvAkt::SeoAllkonto(db::Field &allkonto, const QString &nimi)
{
    if (EelmaaratudAllkonto != 0) allkonto.setAsInteger(EelmaaratudAllkonto);
    if (!allkonto.IsNull()) return;
    if (AllkontoKasutajalt) {
        // The choice is the user's, but no search has been supplied: the component stays unlinked
        // and no number is made on its behalf.
        if (!AllkontoOtsing) return;
        // The user links the component or says on purpose that it stays
        // without a sub-account; of an asset of several components the
        // question names the one it is about.
        const QString komponent
            = nimi.trimmed().isEmpty() ? quPvAktiHead.FieldByName(f("PV_NIMI"))->AsString() : nimi.trimmed();
        const QString question = _(QStringLiteral("Põhivarakomponent '")) + komponent
            + _(QStringLiteral("' on allkontoga sidumata.\r\nKas ikka soovite selliste andmetega jätkata?"));
        // Goes round until a sub-account is chosen or the user answers Yes to going on without
        // one. No, the preset answer, opens the search again.
        for (;;) {
            AllkontoOtsing(allkonto, nimi);
            if (!allkonto.IsNull()) return;
            if (ui::messageBox(ui::mtWarning, ui::titleWarning(), question, ui::mbYes | ui::mbNo, ui::mbNo)
                == ui::mrYes)
                return;
        }
    }
    // 0 means that no account or number could be had. The field then stays null, and the component
    // is saved without a sub-account.
    const int nr = LooAllkonto(nimi, QString());
    if (nr != 0) allkonto.setAsInteger(nr);
}

// Takes the next sub-account number under the given account, or under the one found for the group
// when konto is empty. Returns 0 when there is no account or when the number was refused, which a
// result other than 0 tells.
int TdmPvAkt::LooAllkonto(const QString &nimi, QString konto)
{
    if (konto.isEmpty()) konto = dm.GeneralChart->FindAccountBySubAccountGroup(10, &pv.trPohiVarad);
    if (konto.isEmpty()) return 0;
    int number = 0;
    if (dm.Accounts->GetNextSubAccountNumber(number, konto, nimi, &pv.trPohiVarad) != 0) return 0;
    // The sub-account is the register's, whatever becomes of the act: its
    // number was taken for good already.
    pv.trPohiVarad.CommitRetaining();
    return number;
}

// Drops the edits, rolls back and then reads the act again, in this order, so that the reading
// shows what is stored. A saved act returns to the row it was on; a new one starts over empty.
bool TdmPvAkt::Cancel()
{
    if (quPvAktiRead.Editing()) quPvAktiRead.Cancel();
    if (quPvAktiHead.Editing()) quPvAktiHead.Cancel();
    // With a savepoint named, only the work since it is undone, and what the caller did earlier in
    // the same transaction stays. Otherwise the whole transaction is rolled back.
    if (!KatkestamiseVahepunkt.isEmpty() && trTrans.InTransaction())
        KaivitaSQL(QStringLiteral("rollback to savepoint ") + KatkestamiseVahepunkt);
    else
        trTrans.RollbackRetaining();
    quPohiVaraKomp.Close();
    quPohiVara.Close();
    if (AktiID != -1) {
        const int keep = quPvAktiRead.Active() && !quPvAktiRead.IsEmpty()
            ? quPvAktiRead.FieldByName(f("PV_AKT_READ_ID"))->AsInteger()
            : 0;
        AktiSeisund = 0;
        Open(false);
        if (keep) quPvAktiRead.Locate(f("PV_AKT_READ_ID"), keep);
    } else
        Open(true);
    return true;
}

// Deleting marks the act and deletes its entry in one unit of work: an
// entry that the journal refuses to delete (corrected, being edited by
// another user) stops the deletion with the journal's reason, so that no
// deleted act keeps a valid entry.
bool TdmPvAkt::Delete(bool restore)
{
    // An act that was never saved has nothing to mark, so it is cancelled.
    if (AktiID == -1) return Cancel();
    KontrolliPerioodi();
    const int pvId = headInt("PV_ID");
    try {
        db::TransactionScope scope(trTrans);
        // Restoring clears the mark and leaves the journal alone; no entry is made again here.
        if (!restore) {
            QString reason;
            if (!KustutaKanne(&reason)) {
                // Whatever the attempt changed is undone, and the act is read again before the
                // reason is shown.
                scope.rollback();
                Open(false);
                ui::ShowError(_(QStringLiteral("Akti kannet ei saa kustutada: ")) + reason);
                return false;
            }
        }
        {
            // The inner block ends the scope right after the post, so that the commit already runs
            // with the flag as it was.
            TSisemine s(*this);
            quPvAktiHead.Edit();
            db::Field *deleted = quPvAktiHead.FieldByName(f("DELETED"));
            if (restore)
                deleted->Clear();
            else
                deleted->setAsDateTime(QDateTime::currentDateTime());
            quPvAktiHead.Post();
        }
        scope.commitRetaining();
    } catch (...) {
        // The transaction scope has ended by the time this runs. The head's edit is dropped and
        // the act read again, and the error goes on to the caller.
        if (quPvAktiHead.Editing()) quPvAktiHead.Cancel();
        Open(false);
        throw;
    }
    if (!trTrans.InTransaction()) Open(false);
    if (PvAktMuudetud) PvAktMuudetud(AktiID, AktiLiik, true, pvId);
    return true;
}

// Marks the current row or takes its mark off, without asking. The scope is needed for restoring
// above all, since readBeforeEdit refuses the user's edit of a row marked deleted.
void TdmPvAkt::MargiRidaKustutatuks(bool restore)
{
    TSisemine s(*this);
    quPvAktiRead.Edit();
    db::Field *deleted = quPvAktiRead.FieldByName(f("DELETED"));
    if (restore)
        deleted->Clear();
    else
        deleted->setAsDateTime(QDateTime::currentDateTime());
    quPvAktiRead.Post();
}

// Puts one component's depreciation into the act. A row with the same component, project and
// contract is used again and its amounts are replaced, not added to; otherwise a row is appended.
// A project or contract of 0 stands for none.
void TdmPvAkt::LisaAmortRida(
    int kompId, int projektId, int lepingId, double amort, double amortResursis, double amortResursisTeg)
{
    TSisemine s(*this);
    // A row of the same component is told apart by the contract and project
    // it shows, which only its re-read gives.
    if (FReadLugemata)
        for (quPvAktiRead.First(); !quPvAktiRead.Eof(); quPvAktiRead.Next())
            if (quPvAktiRead.FieldByName(f("PV_KOMP_ID"))->AsInteger() == kompId) {
                // The re-read is made only when this component already has a row, as otherwise
                // there is nothing to tell apart. The loop has to end here, since LoeRead has
                // reopened the rows it was walking through.
                LoeRead();
                break;
            }
    // Takes the shown text, not the stored value, so a contract inherited from the component or
    // the asset counts. A row with an empty contract of its own whose component has contract 3
    // matches lepingId 3.
    const auto shown = [this](const char *name) {
        const QString text = quPvAktiRead.FieldByName(f(name))->Text(false).trimmed();
        return text.isEmpty() ? 0 : text.toInt();
    };
    bool found = false;
    for (quPvAktiRead.First(); !quPvAktiRead.Eof(); quPvAktiRead.Next())
        if (quPvAktiRead.FieldByName(f("PV_KOMP_ID"))->AsInteger() == kompId
            && shown("PROJEKT_ID") == projektId && shown("LEPING_ID") == lepingId) {
            found = true;
            quPvAktiRead.Edit();
            // A row marked deleted is made valid again when it is used for new amounts.
            quPvAktiRead.FieldByName(f("DELETED"))->Clear();
            break;
        }
    if (!found) {
        quPvAktiRead.Append();
        quPvAktiRead.FieldByName(f("PV_KOMP_ID"))->setAsInteger(kompId);
    }
    quPvAktiRead.FieldByName(f("AMORT"))->setAsFloat(amort);
    quPvAktiRead.FieldByName(f("AMORT_RESURSIS"))->setAsFloat(amortResursis);
    quPvAktiRead.FieldByName(f("AMORT_RESURSIS_TEG"))->setAsFloat(amortResursisTeg);
    // A 0 writes nothing, so the field keeps its value. A number equal to the component's own is
    // cleared again in readBeforePost.
    if (projektId != 0) quPvAktiRead.FieldByName(f("PROJEKT_ID"))->setAsInteger(projektId);
    if (lepingId != 0) quPvAktiRead.FieldByName(f("LEPING_ID"))->setAsInteger(lepingId);
    // The posted row has read its values back; the act's other rows are
    // as they were.
    quPvAktiRead.Post();
}

// Runs any statement in trTrans and returns its first field as a whole number, or -1 when it gives
// no field or no row. Updates and the rollback to a savepoint go through here too, and their
// result is ignored.
int TdmPvAkt::KaivitaSQL(const QString &sql)
{
    trTrans.ensureStarted();
    sqlSP.Close();
    sqlSP.setSQL(sql);
    sqlSP.ExecQuery();
    int result = -1;
    // A statement can give values without leaving a cursor open, and they are then read directly.
    // With an open cursor there has to be a row.
    if (sqlSP.FieldCount() > 0 && (!sqlSP.Open() || !sqlSP.Eof())) result = sqlSP.AsInteger(0);
    sqlSP.Close();
    return result;
}

// --- the head ----------------------------------------------------------------------------------

int TdmPvAkt::headInt(const char *field) const
{
    if (!quPvAktiHead.Active() || (quPvAktiHead.IsEmpty() && !quPvAktiHead.Editing())) return 0;
    const db::Field *fl = quPvAktiHead.FindField(f(field));
    return fl && !fl->IsNull() ? fl->AsInteger() : 0;
}

// Only a new act (5) or one being changed (3) may be edited by the user. A saved or deleted one
// throws, which stops the dataset operation. Inside a TSisemine scope everything passes.
void TdmPvAkt::checkStateBeforeChange()
{
    if (SisemineMuutus) return;
    const int state = GetState();
    if (state != 5 && state != 3) throw db::Abort();
}

// Cleans the head before it is written and settles whether it is read back afterwards. It runs for
// every post, the early one for the first row included.
void TdmPvAkt::headBeforePost()
{
    db::DataSet &h = quPvAktiHead;
    // Stores a value only where it departs from the current one. When AP_KOOD and AP_KOOD_A hold
    // the same code, AP_KOOD becomes null, and DoGetTextOrAlg goes on showing the code from
    // AP_KOOD_A.
    const auto clearWhenSame = [&h](const char *own, const char *current) {
        db::Field *field = h.FieldByName(f(own));
        if (!field->IsNull()
            && field->AsString().trimmed() == h.FieldByName(f(current))->AsString().trimmed())
            field->Clear();
    };
    const int kind = h.FieldByName(f("PV_AKTI_LIIK"))->AsInteger();
    // Acquisition and revaluation can set the principle, the resource unit and the valuation
    // method. Other kinds must not carry them, so they are cleared there.
    if (kind == 1 || kind == 2) {
        clearWhenSame("AP_KOOD", "AP_KOOD_A");
        clearWhenSame("RESURSI_YHIK", "RESURSI_YHIK_A");
        clearWhenSame("HINDAMISE_MEETOD", "HINDAMISE_MEETOD_A");
    } else
        for (const char *name : { "AP_KOOD", "RESURSI_YHIK", "HINDAMISE_MEETOD" })
            h.FieldByName(f(name))->Clear();
    clearWhenSame("PVK_KOOD", "PVK_KOOD_GR");
    // Called here as well, so that the currency is set for a day that came without a change event.
    seaPvalKood();
    // A head with an asset reads its joined values back; one without keeps
    // what the user typed for the asset that saving will create.
    const bool lugemata = FPaisLugemata || (!LoePaisTagasi && h.State() == db::DataSetState::Insert);
    // Chosen anew for each post, because the same query writes heads with and without an asset. An
    // empty statement leaves the row as it is in memory.
    quPvAktiHead.Update.RefreshSQL
        = h.FieldByName(f("PV_ID"))->IsNull() || lugemata ? QString() : QLatin1String(HeadSelect);
    // Only a new head that belongs to an asset has joined values to miss. PaisVali sees the flag
    // and fetches them when one is asked for.
    if (!LoePaisTagasi && h.State() == db::DataSetState::Insert && !h.FieldByName(f("PV_ID"))->IsNull())
        FPaisVaartusteta = true;
}

// Puts "!" beside a principle or resource unit that differs from the asset's current one. An empty
// field means that the current value holds, so it gets no mark. Other kinds than 1 and 2 do not
// set these values.
void TdmPvAkt::headCalcFields()
{
    db::DataSet &h = quPvAktiHead;
    const int kind = h.FieldByName(f("PV_AKTI_LIIK"))->AsInteger();
    if (kind != 1 && kind != 2) return;
    const auto mark = [&h](const char *own, const char *current, const char *marker) {
        const db::Field *field = h.FieldByName(f(own));
        if (!field->IsNull()
            && field->AsString().trimmed() != h.FieldByName(f(current))->AsString().trimmed())
            h.FieldByName(f(marker))->setAsString(QStringLiteral("!"));
    };
    mark("AP_KOOD", "AP_KOOD_A", "AP_KOOD_M");
    mark("RESURSI_YHIK", "RESURSI_YHIK_A", "RESURSI_YHIK_M");
}

// Takes the base currency valid on the act's day; without a day the field is left alone. It is
// written only when it differs, so the same currency does not count as another change of the
// record.
void TdmPvAkt::seaPvalKood()
{
    db::DataSet &h = quPvAktiHead;
    const db::Field *kuup = h.FieldByName(f("DOK_KUUP"));
    if (kuup->IsNull()) return;
    const QString base = dm.GetBaseCurrency(kuup->AsDate());
    db::Field *val = h.FieldByName(f("PVAL_KOOD"));
    if (val->AsString() != base) val->setAsString(base);
}

// Brings a new group's defaults into the head of an acquisition; other kinds are left alone. Rows
// that exist already are not recomputed.
void TdmPvAkt::grupiMuutus()
{
    if (AktiLiik != 1) return;
    db::DataSet &h = quPvAktiHead;
    quPvGrupp.Close();
    quPvGrupp.ParamByName(f("PV_GR_KOOD")).setAsString(h.FieldByName(f("PV_GR_KOOD"))->AsString().trimmed());
    quPvGrupp.Open();
    // A null source clears the target, so that a value of the former group does not remain.
    const auto take = [&h](const char *to, const db::Field *from) {
        if (from)
            h.FieldByName(f(to))->setValue(from->Value());
        else
            h.FieldByName(f(to))->Clear();
    };
    const bool found = !quPvGrupp.IsEmpty();
    const db::Field *ap = found ? quPvGrupp.FieldByName(f("AP_KOOD")) : nullptr;
    if (ap && !ap->IsNull()) {
        // The own field, the group's and the current one get the same code. No mark is then shown,
        // and headBeforePost clears the own field as a repetition, so that the act follows its
        // group. A group without a principle clears only AP_KOOD_GR, and a code chosen earlier
        // stays.
        for (const char *to : { "AP_KOOD", "AP_KOOD_GR", "AP_KOOD_A" })
            take(to, ap);
        take("RES_KULU_SISEST", quPvGrupp.FieldByName(f("RES_KULU_SISEST")));
    } else
        take("AP_KOOD_GR", nullptr);
    const db::Field *hm = found ? quPvGrupp.FieldByName(f("HINDAMISE_MEETOD")) : nullptr;
    if (hm && !hm->IsNull()) {
        for (const char *to : { "HINDAMISE_MEETOD", "HINDAMISE_MEETOD_GR", "HINDAMISE_MEETOD_A" })
            take(to, hm);
    } else
        take("HINDAMISE_MEETOD_GR", nullptr);
    // These two are taken over or cleared in any case. New rows get their useful life from the
    // first, and soetuseMuutus reckons the expected residual value from the second.
    take("YLDINE_KASULIK_ELUIGA", found ? quPvGrupp.FieldByName(f("YLDINE_KASULIK_ELUIGA")) : nullptr);
    take("EELD_JAAK_VAART_PROTS", found ? quPvGrupp.FieldByName(f("EELD_JAAK_VAART_PROTS")) : nullptr);
    quPvGrupp.Close();
}

// A renamed asset renames what was named after it: the description, the
// explanation and the single row of an acquisition.
void TdmPvAkt::nimeMuutus(db::Field &field, const QString &text, bool teineKeel)
{
    // Renaming "Auto" to "Buss" turns the explanation "Auto ost" into "Buss ost". A text that does
    // not contain the old name is left as the user wrote it.
    const QString vana = field.AsString();
    const QString uus = text.trimmed();
    if (uus == vana) return;
    field.setAsString(uus);
    // An empty old name is contained in every text, and replacing it would put the new name
    // between all the letters. An empty new name would cut the old one out of the texts.
    if (AktiLiik != 1 || vana.isEmpty() || uus.isEmpty()) return;
    db::DataSet &h = quPvAktiHead;
    // The description and the explanation follow the first name alone; a change of the second name
    // goes to the row's PVK_NIMI_2.
    if (!teineKeel)
        for (const char *name : { "PV_KIRJELDUS", "SELGITUS" }) {
            db::Field *t = h.FieldByName(f(name));
            if (t->AsString().contains(vana)) t->setAsString(t->AsString().replace(vana, uus));
        }
    db::Query &r = quPvAktiRead;
    // A row still being inserted is not among the counted ones, so during an insert the set has to
    // be empty for that row to be the only one.
    const bool ainus = r.State() == db::DataSetState::Insert ? r.IsEmpty() : r.RecordCount() == 1;
    if (!ainus) return;
    const QString rowField = teineKeel ? QStringLiteral("PVK_NIMI_2") : QStringLiteral("PVK_NIMI");
    if (!r.FieldByName(rowField)->AsString().contains(vana)) return;
    TSisemine s(*this);
    // A row the user is editing stays in editing with the new name in it. Otherwise the row is
    // opened and posted here.
    const bool editing = r.Editing();
    if (!editing) r.Edit();
    r.FieldByName(rowField)->setAsString(r.FieldByName(rowField)->AsString().replace(vana, uus));
    if (!editing) r.Post();
}

// Shows what holds when the act sets nothing itself: the field ending in _A first, then the one
// ending in _GR. The first of them with a text that is not empty is taken.
QString TdmPvAkt::DoGetTextOrAlg(const db::Field &field, bool display)
{
    if (field.IsNull()) {
        const db::DataSet *ds = field.dataSet();
        for (const QString &suffix : { QStringLiteral("_A"), QStringLiteral("_GR") }) {
            const db::Field *alt = ds->FindField(field.FieldName() + suffix);
            if (alt && !alt->Text(display).isEmpty()) return alt->Text(display);
        }
        return QString();
    }
    // This function is itself the handler of these fields, so asking for the field's text would
    // come back here without end. The valuation method goes straight to its own handler and the
    // rest through plainText.
    if (field.OnGetText && field.FieldName().startsWith(QLatin1String("HINDAMISE_MEETOD")))
        return TdmPohiVarad::OnPvHindamiseMeetodGetText(field, display);
    return plainText(field, display, field.DisplayFormat);
}

// --- the rows ----------------------------------------------------------------------------

bool TdmPvAkt::rowIsDeleted() const
{
    return !quPvAktiRead.FieldByName(f("DELETED"))->IsNull();
}

void TdmPvAkt::readBeforeInsert()
{
    checkStateBeforeChange();
    // A row needs the id of its head, which a new head gets only when posted. The user's first row
    // therefore writes the head too.
    if (quPvAktiHead.State() == db::DataSetState::Insert) {
        quPvAktiHead.Post();
        // The rows follow the head's new id.
        quPvAktiRead.ParamByName(f("PV_AKT_HEAD_ID")).setAsInteger(headInt("PV_AKT_HEAD_ID"));
    }
}

void TdmPvAkt::readBeforeEdit()
{
    checkStateBeforeChange();
    // The act's own code may edit a row marked deleted: restoring it and filling it again both
    // need that.
    if (SisemineMuutus) return;
    if (rowIsDeleted()) {
        ui::messageBox(ui::mtInformation, ui::titleError(),
            _(QStringLiteral(
                "Akti rida on märgitud kustutatuks, enne muutmist tuleb rea kehtivus taastada!")));
        throw db::Abort();
    }
}

// Returns normally only for the act's own deletions and for one the user has confirmed; the
// dataset then deletes the row. The other ways out throw.
void TdmPvAkt::readBeforeDelete()
{
    checkStateBeforeChange();
    if (SisemineMuutus) return;
    const bool komponent = !quPvAktiRead.FieldByName(f("PV_KOMP_ID"))->IsNull();
    // Once the acquisition row has its component, the component rests on it and the row has to
    // stay. A row not yet saved as a component can go.
    if (headInt("PV_AKTI_LIIK") == 1 && komponent) {
        ui::messageBox(ui::mtWarning, ui::titleError(),
            _(QStringLiteral("Olemasoleva põhivarakomponendi soetuse rida ei saa kustutada!")));
        throw db::Abort();
    }
    // A component's row that was there when the change began is marked instead of deleted, and
    // asking again on a marked row restores it.
    if (AktiSeisund == 3 && komponent
        && quPvAktiRead.FieldByName(f("PV_AKT_READ_ID"))->AsInteger() <= MuutmiseMaxReaID) {
        const bool deleted = rowIsDeleted();
        const QString question = deleted ? _(QStringLiteral("Taastame akti rea kehtivuse?"))
                                         : _(QStringLiteral("Märgime akti rea kustutatuks?"));
        if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), question, ui::mbYes | ui::mbNo)
            == ui::mrYes)
            MargiRidaKustutatuks(deleted);
        // Thrown after a Yes as well: the marking is done by then, and the dataset must not delete
        // the row on top of it.
        throw db::Abort();
    }
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(), _(QStringLiteral("Kustutame akti rea?")),
            ui::mbYes | ui::mbNo)
        != ui::mrYes)
        throw db::Abort();
}

void TdmPvAkt::readNewRecord()
{
    db::DataSet &r = quPvAktiRead;
    r.FieldByName(f("PV_AKT_HEAD_ID"))->setAsInteger(headInt("PV_AKT_HEAD_ID"));
    if (AktiLiik != 1) return;
    db::DataSet &h = quPvAktiHead;
    // The first row of an acquisition is named after the asset. Further rows start without a name,
    // for the user to give.
    if (r.RecordCount() == 0) {
        r.FieldByName(f("PVK_NIMI"))->setAsString(h.FieldByName(f("PV_NIMI"))->AsString());
        if (!isEmpty(h.FieldByName(f("PV_NIMI_2"))))
            r.FieldByName(f("PVK_NIMI_2"))->setAsString(h.FieldByName(f("PV_NIMI_2"))->AsString());
    }
    // The useful life comes from the head, where grupiMuutus put the group's value.
    r.FieldByName(f("KASULIK_ELUIGA"))->setValue(h.FieldByName(f("YLDINE_KASULIK_ELUIGA"))->Value());
}

// Refuses a row without a component, drops what repeats the component's own values and settles
// whether the row is read back. In an acquisition the component may be missing, as looKomponendid
// makes it later.
void TdmPvAkt::readBeforePost(db::DataSet &r)
{
    db::Field *komp = r.FieldByName(f("PV_KOMP_ID"));
    if (headInt("PV_AKTI_LIIK") != 1 && (komp->IsNull() || komp->AsInteger() == 0)) {
        ui::messageBox(ui::mtWarning, ui::titleError(), _(QStringLiteral("Põhivarakomponent määramata!")));
        throw db::Abort();
    }
    // A contract 5 on the row of a component that has contract 5 itself is stored as null. The row
    // still shows 5 through LEPING_ID_A, and follows the component if its contract changes.
    if (AktiLiik == 4)
        for (const char *name : { "LEPING_ID", "PROJEKT_ID" }) {
            db::Field *own = r.FieldByName(f(name));
            if (!own->IsNull()
                && own->AsInteger() == r.FieldByName(f(name) + QStringLiteral("_A"))->AsInteger())
                own->Clear();
        }
    // A row that is a component reads its joined values back; a new
    // acquisition row keeps its typed name until saving makes the component.
    const bool tagasi = !komp->IsNull() && LoeRidaTagasi;
    // Set at each post, because one act can hold both rows that are components and rows that are
    // not yet.
    quPvAktiRead.Update.RefreshSQL = tagasi ? FRowRefresh : QString();
    // The row is stored but its joined fields are stale. LoeRead uses this flag to read the rows
    // again when they matter.
    if (!komp->IsNull() && !LoeRidaTagasi) FReadLugemata = true;
}

// Cost 1000 and depreciation 200 give a book value of 800. With EELD_JAAK_VAART_PROTS 10 the
// expected residual value becomes 1000 * 10 * 0.01 = 100.
void TdmPvAkt::soetuseMuutus()
{
    db::DataSet &r = quPvAktiRead;
    const db::Field *soetus = r.FieldByName(f("SOETUSMAKSUMUS"));
    r.FieldByName(f("JAAKVAARTUS"))->setAsFloat(soetus->AsFloat() - r.FieldByName(f("AMORT"))->AsFloat());
    // Filled in only while it is empty, so a value typed by the user survives later changes of the
    // cost. A value filled in here is not reckoned again either.
    if (r.FieldByName(f("EELDATAV_JAAK_VAARTUS"))->IsNull() && quPvAktiHead.Active())
        r.FieldByName(f("EELDATAV_JAAK_VAARTUS"))
            ->setAsFloat(
                soetus->AsFloat() * quPvAktiHead.FieldByName(f("EELD_JAAK_VAART_PROTS"))->AsFloat() * 0.01);
}

// A total resource of 50000 with 12000 used leaves 38000. An empty field counts as 0.
void TdmPvAkt::ressursiMuutus()
{
    db::DataSet &r = quPvAktiRead;
    r.FieldByName(f("JAAKVAARTUS_RESURSIS"))
        ->setAsFloat(
            r.FieldByName(f("KOGURESURSS"))->AsFloat() - r.FieldByName(f("AMORT_RESURSIS"))->AsFloat());
}

// --- the revaluation act ------------------------------------------------------------------

const char *const TdmPvAktYmberH::Vaartused[7] = { "JAAKVAARTUS", "JAAKVAARTUS_RESURSIS", "TURUVAARTUS",
    "KOGURESURSS", "EELDATAV_JAAK_VAARTUS", "AMORDI_MAAR", "KASULIK_ELUIGA" };

// Fixes the kind as 2, so that a new act gets it in its head and the row statements come with the
// _A fields. Each of the seven values also gets a field ending in _M for its mark.
TdmPvAktYmberH::TdmPvAktYmberH(
    TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, TdmOtsija *finder, QObject *owner)
    : TdmPvAkt(mainData, pohiVarad, finder, owner)
{
    AktiLiik = 2;
    for (const char *v : Vaartused)
        quPvAktiRead.AddCalcField(f(v) + QStringLiteral("_M"), db::FieldType::String, 1);
    quPvAktiRead.OnCalcFields = [](db::DataSet &r) {
        for (const char *v : Vaartused) {
            const db::Field *own = r.FieldByName(f(v));
            const db::Field *current = r.FindField(f(v) + QStringLiteral("_A"));
            // A typed 800 against a current 1000 is marked, and so is a value with no current one
            // to compare with. An empty value is not marked, since it leaves the current one in
            // force.
            if (!own->IsNull() && (!current || current->IsNull() || own->AsFloat() != current->AsFloat()))
                r.FieldByName(f(v) + QStringLiteral("_M"))->setAsString(QStringLiteral("!"));
        }
    };
}

void TdmPvAktYmberH::readAfterOpen(db::DataSet &rows)
{
    TdmPvAkt::readAfterOpen(rows);
    // Choosing the component brings in its current values at once, before the row is posted.
    rows.FieldByName(f("PV_KOMP_ID"))->OnChange = [this](db::Field &field) { lueJooksvad(*field.dataSet()); };
    for (const char *v : Vaartused) {
        db::Field *field = rows.FieldByName(f(v));
        // An empty value shows the current one in this field's own format. plainText is used
        // because the field's text would call this handler again.
        field->OnGetText = [](const db::Field &fl, bool display) {
            if (!fl.IsNull()) return plainText(fl, display, fl.DisplayFormat);
            const db::Field *current = fl.dataSet()->FindField(fl.FieldName() + QStringLiteral("_A"));
            if (!current || current->IsNull()) return QString();
            return plainText(*current, display, fl.DisplayFormat);
        };
    }
}

// A row given its component reads the component's values before the act
// at once, so that it shows them and compares the typed ones with them.
void TdmPvAktYmberH::lueJooksvad(db::DataSet &rows)
{
    // Needs the component, without which nothing is read. The head's id is passed too, so that the
    // procedure gives the values for this act; readBeforeInsert has posted a new head by then.
    const db::Field *komp = rows.FieldByName(f("PV_KOMP_ID"));
    if (komp->IsNull()) return;
    db::SqlStatement q(&trTrans);
    trTrans.ensureStarted();
    q.setSQL(
        QStringLiteral("select JAAKVAARTUS, JAAKVAARTUS_RESURSIS, TURUVAARTUS, KOGURESURSS, "
                       "EELDATAV_JAAK_VAARTUS, AMORDI_MAAR, KASULIK_ELUIGA, SOETUSMAKSUMUS, ARV_AMORT_RAHA\n"
                       "from PV_KOMP_SUMMAD(:PV_KOMP_ID, NULL, :PV_AKT_HEAD_ID, NULL)"));
    q.ParamByName(f("PV_KOMP_ID")).setAsInteger(komp->AsInteger());
    q.ParamByName(f("PV_AKT_HEAD_ID")).setAsInteger(headInt("PV_AKT_HEAD_ID"));
    q.ExecQuery();
    if (!q.Eof()) {
        // The columns are matched by position: the select names the seven values in the order of
        // Vaartused, with cost and depreciation after them as 7 and 8. A change of order in one
        // has to be made in the other.
        for (int i = 0; i < 7; ++i)
            rows.FieldByName(f(Vaartused[i]) + QStringLiteral("_A"))->setValue(q.Value(i));
        // These two are there to be seen: a revaluation row does not store them.
        rows.FieldByName(f("SOETUSMAKSUMUS"))->setValue(q.Value(7));
        rows.FieldByName(f("AMORT"))->setValue(q.Value(8));
    }
    q.Close();
}

void TdmPvAktYmberH::readBeforePost(db::DataSet &rows)
{
    // Goes first, because it stops a row without a component, and the reading below needs one.
    TdmPvAkt::readBeforePost(rows);
    // An empty JAAKVAARTUS_A is taken as a sign that the current values have not been read, and
    // without them nothing could be compared.
    if (rows.FieldByName(f("JAAKVAARTUS_A"))->IsNull()) lueJooksvad(rows);
    for (const char *v : Vaartused) {
        db::Field *own = rows.FieldByName(f(v));
        const db::Field *current = rows.FindField(f(v) + QStringLiteral("_A"));
        // A typed 1000 against a current 1000 is stored as null, so the row holds just what the
        // act changes; 800 would stay. Without a current value the typed one is kept.
        if (!own->IsNull() && current && !current->IsNull() && own->AsFloat() == current->AsFloat())
            own->Clear();
    }
}
