/*
 * Loads one fixed asset with its components and histories, lets the asset and component rows be
 * edited, and commits or rolls them back in one transaction. quPohiVara is the master: the
 * components and the asset's history follow it, and the component history follows the current
 * component. The dataset handlers refuse a change unless the state is 3 or 5, so BeginChange or
 * the opening of a new asset has to come first. Save posts the component before the asset,
 * commits, and then calls PvMuudetud.
 */
#include "fixedassets/documents/pohivarakaart.h"

#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "fixedassets/documents/pvakt.h"
#include "fixedassets/pvdata/pohivarad.h"
#include "platform/db/field.h"

// May be empty, so Save and Delete test it before they call it.
std::function<void(int pvId, bool deleted)> PvMuudetud;

namespace
{

QString kf(const char *name)
{
    return QString::fromLatin1(name);
}

// %1 is the currency argument of PV_SUMMAD and is filled in twice: with :P_ESITUS_VAL for opening
// and with :ESITUS_VAL, the name of the row's own currency field, for re-reading a row. The join
// on 1=1 keeps the asset row even when the procedure returns nothing.
const char *const PohiVaraSelect
    = "select PV_ID, PV_NIMI, PV_NIMI_2, PV_KIRJELDUS, POHIVARA.PV_GR_KOOD, POHIVARA.AMORDI_KULUKONTO,\n"
      "  POHIVARA.YH_KULUKONTO, POHIVARA.YH_TULUKONTO, POHIVARA.PV_AKTIVAKONTO, "
      "POHIVARA.PV_KONTRAAKTIVAKONTO,\n"
      "  POHIVARA.AMORT_TEH_LIIK, POHIVARA.YH_TEH_LIIK, ARVUTATUD_KUNI, ALLKONTO_NUMBER, LEPING_ID, "
      "PROJEKT_ID,\n"
      "  COALESCE(PVS.AP_KOOD, PVS.AP_KOOD_GR) AS AP_KOOD,\n"
      "  COALESCE(PVS.HINDAMISE_MEETOD, PVS.HINDAMISE_MEETOD_GR) AS HINDAMISE_MEETOD, PVS.ARVEL_ALATES,\n"
      "  PVS.ARVEL_KUNI, PVS.RESURSI_YHIK, PVS.RES_KULU_SISEST, PVS.VIIMATI_MUUDETUD, PVS.SOETUSMAKSUMUS_K,\n"
      "  PVS.AMORT_SOETUSEKS_K, PVS.ARV_AMORT_RAHA_K, PVS.JAAKVAARTUS_K, PVS.EELDATAV_JAAK_VAARTUS_K,\n"
      "  PVS.TURUVAARTUS_K, ESMANE_ARVEL_ALATES, POHIVARA.OBJKL_KOOD, PVS.ESITUS_VAL\n"
      "from POHIVARA left join POHIVARA_GRUPP on POHIVARA_GRUPP.PV_GRUPP_KOOD = POHIVARA.PV_GR_KOOD\n"
      "  LEFT JOIN PV_SUMMAD(PV_ID, NULL, NULL, 1, %1) PVS ON 1=1\n"
      "where POHIVARA.PV_ID = :PV_ID";

// Each name becomes a column and a parameter of the generated insert and update, so it must be
// both a column of POHIVARA and a field of the select above. The PV_SUMMAD values are read but not
// written.
const char *const PohiVaraStored[] = { "PV_ID", "PV_NIMI", "PV_NIMI_2", "PV_KIRJELDUS", "PV_GR_KOOD",
    "AMORDI_KULUKONTO", "YH_KULUKONTO", "YH_TULUKONTO", "PV_AKTIVAKONTO", "PV_KONTRAAKTIVAKONTO",
    "AMORT_TEH_LIIK", "YH_TEH_LIIK", "ARVUTATUD_KUNI", "ALLKONTO_NUMBER", "LEPING_ID", "PROJEKT_ID",
    "OBJKL_KOOD", "ESMANE_ARVEL_ALATES" };

// The components are asked for their values in the asset row's own
// presentation currency, bound as a parameter on every open, so that each
// asset and each reopening reads the currency it was opened with.
const char *const KompSelect
    = "select PV_KOMP_ID, PV_ID, PVK_NIMI, PVK_NIMI_2, ARVUTATUD_KUNI, LEPING_ID, PROJEKT_ID, OBJKL_KOOD,\n"
      "  ALLKONTO_NUMBER, LIKVIDEERIMISE_AEG, PVKS.JAAKVAARTUS, PVKS.JAAKVAARTUS_KUUP, "
      "PVKS.JAAKVAARTUS_RESURSIS,\n"
      "  PVKS.TURUVAARTUS, PVKS.TURUVAARTUS_KUUP, PVKS.SOETUSMAKSUMUS, PVKS.SOETUSM_KUUP, "
      "PVKS.AMORT_SOETUSEKS,\n"
      "  PVKS.AMORT_SOETUS_RESURSS, PVKS.ARV_AMORT_RAHA, PVKS.ARV_AMORT_RESURSS, "
      "PVKS.ARV_AMORT_RESURSS_TEG,\n"
      "  PVKS.KOGURESURSS, PVKS.EELDATAV_JAAK_VAARTUS, PVKS.AMORDI_MAAR, PVKS.KASULIK_ELUIGA, "
      "PVKS.ARVEL_KUNI,\n"
      "  PVKS.VIIMATI_MUUDETUD, ARVUTAM_AEG, AMORT_ALATES\n"
      "from POHIVARA_KOMPONENT LEFT JOIN PV_KOMP_SUMMAD(PV_KOMP_ID, NULL, 0, :ESITUS_VAL) PVKS ON 1=1\n";

// The columns that the card writes back. ARVUTAM_AEG is read by the select but is not listed here,
// so saving a component leaves it as it was.
const char *const KompStored[] = { "ALLKONTO_NUMBER", "ARVUTATUD_KUNI", "LEPING_ID", "LIKVIDEERIMISE_AEG",
    "PROJEKT_ID", "PV_ID", "PV_KOMP_ID", "PVK_NIMI", "PVK_NIMI_2", "AMORT_ALATES", "OBJKL_KOOD" };

// %1 takes an extra condition, or nothing; SetAjaluguAmort fills it in. The act id in the order
// keeps several acts of one day in a fixed sequence.
const char *const AjaluguSelect = "SELECT PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, SELGITUS, PV_ARVELE_MAHA\n"
                                  "FROM PV_AKT_HEAD WHERE PV_ID = :PV_ID AND DELETED IS NULL%1\n"
                                  "ORDER BY DOK_KUUP, PV_AKT_HEAD_ID";

// Builds the three write statements from one list of names. For PV_ID and PV_NIMI the insert is
// "insert into POHIVARA (PV_ID, PV_NIMI) values (:PV_ID, :PV_NIMI)", and the update sets both and
// ends with "where PV_ID = :OLD_PV_ID", so the row is sought by its key from before the edit.
template <size_t N>
void updateSql(db::Query &q, const QString &table, const QString &key, const char *const (&names)[N])
{
    QStringList set, cols, vals;
    for (const char *c : names) {
        set << QStringLiteral("%1 = :%1").arg(kf(c));
        cols << kf(c);
        vals << QLatin1Char(':') + kf(c);
    }
    q.Update.InsertSQL = QStringLiteral("insert into %1 (%2) values (%3)")
                             .arg(table, cols.join(QStringLiteral(", ")), vals.join(QStringLiteral(", ")));
    q.Update.ModifySQL = QStringLiteral("update %1 set %2 where %3 = :OLD_%3")
                             .arg(table, set.join(QStringLiteral(", ")), key);
    q.Update.DeleteSQL = QStringLiteral("delete from %1 where %2 = :OLD_%2").arg(table, key);
}

// Shown from another field when the field itself is empty.
std::function<QString(const db::Field &, bool)> orShown(
    std::function<const db::Field *(const db::Field &)> other, bool editTextToo)
{
    // The other field is looked up at each call, not when the handler is made, so the borrowed
    // text follows the current row.
    return [other, editTextToo](const db::Field &field, bool display) {
        // With editTextToo false an empty field borrows text for display alone, and its editor
        // starts blank. With true the editor starts with the borrowed text as well.
        if (!field.IsNull() || (!display && !editTextToo))
            return field.IsNull() ? QString() : field.AsString();
        const db::Field *o = other(field);
        return o ? o->Text(display) : QString();
    };
}

} // namespace

// All six queries run in trTrans, so one commit or rollback settles the asset and its components
// together. Handlers on single fields are attached in AfterOpen, where the opened dataset has its
// fields.
TdmPohiVaraKaart::TdmPohiVaraKaart(TdmTolvarMainData &mainData, TdmPohiVarad &pohiVarad, QObject *owner)
    : TdmLBaasData(owner)
    , dm(mainData)
    , pv(pohiVarad)
    , trTrans(&mainData.dbFirma)
    , quPohiVara(&mainData.dbFirma, &trTrans)
    , quPohiVaraKomp(&mainData.dbFirma, &trTrans)
    , quPvGrupp(&mainData.dbFirma, &trTrans)
    , quAmordiPohim(&mainData.dbFirma, &trTrans)
    , quPvAjalugu(&mainData.dbFirma, &trTrans)
    , quPvKompAjalugu(&mainData.dbFirma, &trTrans)
{
    // Sees what others have committed meanwhile, and reports a row locked by another transaction
    // at once instead of waiting for it.
    trTrans.Params = db::ReadCommittedNoWait();

    quPohiVara.Name = QStringLiteral("quPohiVara");
    quPohiVara.setSQL(QString::fromLatin1(PohiVaraSelect).arg(QStringLiteral(":P_ESITUS_VAL")));
    updateSql(quPohiVara, QStringLiteral("POHIVARA"), QStringLiteral("PV_ID"), PohiVaraStored);
    quPohiVara.Update.RefreshSQL = QString::fromLatin1(PohiVaraSelect).arg(QStringLiteral(":ESITUS_VAL"));
    quPohiVara.BeforeOpen = [this](db::DataSet &ds) { pv.quOtsiPohiVaraBeforeOpen(ds); };
    quPohiVara.BeforeEdit = [this](db::DataSet &) { checkStateBeforeChange(); };
    // The components close before their master, which is why Open and Cancel check afterwards
    // whether they have to be opened again.
    quPohiVara.BeforeClose = [this](db::DataSet &) { quPohiVaraKomp.Close(); };
    // A new asset gets its number from the generator here, before the insert. Save and the
    // component's BeforePost can therefore read PV_ID from the row once it is posted.
    quPohiVara.BeforePost = [this](db::DataSet &ds) {
        db::Field *id = ds.FieldByName(kf("PV_ID"));
        if (id->IsNull()) id->setAsInteger(int(db::GenId(trTrans, QStringLiteral("POHIVARA_ID_GEN"))));
    };
    quPohiVara.AfterOpen = [this](db::DataSet &ds) {
        for (const char *name : { "SOETUSMAKSUMUS_K", "AMORT_SOETUSEKS_K", "ARV_AMORT_RAHA_K",
                 "JAAKVAARTUS_K", "EELDATAV_JAAK_VAARTUS_K", "TURUVAARTUS_K" })
            ds.FieldByName(kf(name))->DisplayFormat = QStringLiteral("#,##0.00");
        ds.FieldByName(kf("ESITUS_VAL"))->DisplayWidth = 4;
        ds.FieldByName(kf("HINDAMISE_MEETOD"))->OnGetText = &TdmPohiVarad::OnPvHindamiseMeetodGetText;
        // Without a day of its own the asset shows ARVEL_ALATES. The field stays null and its
        // editor blank, so the borrowed day is not stored as the asset's own.
        ds.FieldByName(kf("ESMANE_ARVEL_ALATES"))->OnGetText
            = orShown([](const db::Field &fl) { return fl.dataSet()->FindField(kf("ARVEL_ALATES")); }, false);
        for (const char *name : { "YLDINE_KASULIK_ELUIGA" })
            if (db::Field *fl = ds.FindField(kf(name)))
                fl->OnSetText = &TFieldHandlers::OnNumericFieldSetText;
        db::RequireFields(ds, { "PV_NIMI", "PV_GR_KOOD" });
        // With no finder given, the handler uses the program's common one at the time of typing.
        // It looks codes up in the register's transaction, not in the card's.
        for (const char *name : { "PV_GR_KOOD", "AMORDI_KULUKONTO", "YH_KULUKONTO", "YH_TULUKONTO",
                 "PV_AKTIVAKONTO", "PV_KONTRAAKTIVAKONTO", "AMORT_TEH_LIIK", "YH_TEH_LIIK", "LEPING_ID",
                 "PROJEKT_ID", "OBJKL_KOOD" })
            ds.FieldByName(kf(name))->OnSetText = PvLookupSetText(nullptr, &pv.trPohiVarad);
    };

    quPohiVaraKomp.Name = QStringLiteral("quPohiVaraKomp");
    quPohiVaraKomp.setSQL(
        QLatin1String(KompSelect) + QStringLiteral("where POHIVARA_KOMPONENT.PV_ID = :PV_ID"));
    updateSql(quPohiVaraKomp, QStringLiteral("POHIVARA_KOMPONENT"), QStringLiteral("PV_KOMP_ID"), KompStored);
    quPohiVaraKomp.Update.RefreshSQL
        = QLatin1String(KompSelect) + QStringLiteral("where POHIVARA_KOMPONENT.PV_KOMP_ID = :PV_KOMP_ID");
    quPohiVaraKomp.setMaster(&quPohiVara);
    quPohiVaraKomp.BeforeOpen = [this](db::DataSet &) {
        // With the asset closed a null currency is bound, so no currency is left over from an
        // earlier asset.
        const db::Field *val = quPohiVara.Active() ? quPohiVara.FindField(kf("ESITUS_VAL")) : nullptr;
        quPohiVaraKomp.ParamByName(kf("ESITUS_VAL")).setValue(val ? val->Value() : QVariant());
    };
    quPohiVaraKomp.BeforeEdit = [this](db::DataSet &) { checkStateBeforeChange(); };
    quPohiVaraKomp.BeforeDelete = [this](db::DataSet &) { checkStateBeforeChange(); };
    // An asset row being edited is posted first: a new asset has no PV_ID until then, and the
    // component needs it in its own BeforePost.
    quPohiVaraKomp.BeforeInsert = [this](db::DataSet &) {
        checkStateBeforeChange();
        if (quPohiVara.Editing()) quPohiVara.Post();
    };
    quPohiVaraKomp.BeforeClose = [this](db::DataSet &) { quPvKompAjalugu.Close(); };
    // The component gets a number from the generator when it has none, and its PV_ID is taken from
    // the current asset whatever the row held.
    quPohiVaraKomp.BeforePost = [this](db::DataSet &ds) {
        db::Field *id = ds.FieldByName(kf("PV_KOMP_ID"));
        if (id->IsNull())
            id->setAsInteger(int(db::GenId(trTrans, QStringLiteral("POHIVARA_KOMPONENT_ID_GEN"))));
        // The card writes only what the asset's acts do not decide.
        ds.FieldByName(kf("PV_ID"))->setValue(quPohiVara.FieldByName(kf("PV_ID"))->Value());
    };
    quPohiVaraKomp.AfterOpen = [this](db::DataSet &ds) {
        db::HideFields(ds, { "PV_ID" });
        ds.FieldByName(kf("AMORT_ALATES"))->OnGetText
            = orShown([](const db::Field &fl) { return fl.dataSet()->FindField(kf("SOETUSM_KUUP")); }, false);
        // An empty contract, project or OBJKL_KOOD of a component shows the asset's value, in the
        // editor too. The component's own field remains null until it is set.
        for (const char *name : { "LEPING_ID", "PROJEKT_ID", "OBJKL_KOOD" }) {
            const QString own = kf(name);
            ds.FieldByName(own)->OnGetText = orShown(
                [this, own](
                    const db::Field &) { return quPohiVara.Active() ? quPohiVara.FindField(own) : nullptr; },
                true);
        }
        for (const char *name : { "LEPING_ID", "PROJEKT_ID", "OBJKL_KOOD" })
            ds.FieldByName(kf(name))->OnSetText = PvLookupSetText(nullptr, &pv.trPohiVarad);
        for (const char *name : { "JAAKVAARTUS", "TURUVAARTUS", "SOETUSMAKSUMUS", "AMORT_SOETUSEKS",
                 "ARV_AMORT_RAHA", "EELDATAV_JAAK_VAARTUS" })
            ds.FieldByName(kf(name))->DisplayFormat = QStringLiteral("#,##0.00");
    };

    // This query and quAmordiPohim have no master: firstOf binds a key, opens them for one value
    // and closes them again.
    quPvGrupp.Name = QStringLiteral("quPvGrupp");
    quPvGrupp.setSQL(QStringLiteral(
        "select PV_GRUPP_KOOD AS PV_GR_KOOD, AMORDI_KULUKONTO, YH_KULUKONTO, YH_TULUKONTO, PV_AKTIVAKONTO,\n"
        "  PV_KONTRAAKTIVAKONTO, AMORT_TEH_LIIK, YH_TEH_LIIK, AP_KOOD, EELD_JAAK_VAART_PROTS, "
        "HINDAMISE_MEETOD,\n"
        "  YLDINE_KASULIK_ELUIGA from POHIVARA_GRUPP where PV_GRUPP_KOOD = :PV_GR_KOOD"));
    quAmordiPohim.Name = QStringLiteral("quAmordiPohim");
    quAmordiPohim.setSQL(QStringLiteral(
        "select AP_KOOD, AMORT_TEH_LIIK, AP_NIMI, AP_VALEM from AMORDI_POHIMOTE where AP_KOOD = :AP_KOOD"));

    // Both histories hold the act's kind as a number; the lookup field gives its name.
    const auto aktiLiik = [this](db::Query &q) {
        q.AddLookupField(QStringLiteral("PV_AKTI_LIIK_NIMI"), QStringLiteral("PV_AKTI_LIIK"),
            pv.tamPvAktiLiigid, QStringLiteral("PV_AKTI_LIIK"), QStringLiteral("NIMI"), db::FieldType::String,
            30);
    };
    quPvAjalugu.Name = QStringLiteral("quPvAjalugu");
    quPvAjalugu.setSQL(QString::fromLatin1(AjaluguSelect).arg(QString()));
    quPvAjalugu.setMaster(&quPohiVara);
    aktiLiik(quPvAjalugu);
    quPvAjalugu.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "DOK_KUUP", QStringLiteral("Kuupäev") }, { "SELGITUS", QStringLiteral("AktiSelgitus") },
                { "PV_AKT_HEAD_ID", QStringLiteral("PvAktiID") },
                { "PV_ARVELE_MAHA", QStringLiteral("PvArveleMaha") },
                { "PV_AKTI_LIIK_NIMI", QStringLiteral("AktiLiik") } });
        db::HideFields(ds, { "PV_AKTI_LIIK" });
        ds.FieldByName(kf("SELGITUS"))->DisplayWidth = 25;
        ds.FieldByName(kf("PV_AKTI_LIIK_NIMI"))->DisplayWidth = 14;
    };
    // One line per act row, not per act: an act with two valid rows of the component is listed
    // twice, told apart by the hidden PV_AKT_READ_ID.
    quPvKompAjalugu.Name = QStringLiteral("quPvKompAjalugu");
    quPvKompAjalugu.setSQL(QStringLiteral(
        "SELECT PV_AKT_HEAD.PV_AKT_HEAD_ID, PV_AKT_HEAD.DOK_KUUP, PV_AKT_HEAD.PV_AKTI_LIIK, SELGITUS, "
        "PV_AKT_READ_ID\n"
        "FROM PV_AKT_READ JOIN PV_AKT_HEAD ON PV_AKT_HEAD.PV_AKT_HEAD_ID = PV_AKT_READ.PV_AKT_HEAD_ID\n"
        "WHERE PV_AKT_READ.PV_KOMP_ID = :PV_KOMP_ID AND PV_AKT_HEAD.DELETED IS NULL AND PV_AKT_READ.DELETED "
        "IS NULL\n"
        "ORDER BY PV_AKT_HEAD.DOK_KUUP, PV_AKT_HEAD.PV_AKT_HEAD_ID"));
    quPvKompAjalugu.setMaster(&quPohiVaraKomp);
    aktiLiik(quPvKompAjalugu);
    quPvKompAjalugu.AfterOpen = [](db::DataSet &ds) {
        db::HideFields(ds, { "PV_AKT_READ_ID", "PV_AKTI_LIIK" });
        db::SetDisplayLabels(ds, { { "PV_AKTI_LIIK_NIMI", QStringLiteral("AktiLiik") } });
    };
}

TdmPohiVaraKaart::~TdmPohiVaraKaart()
{
    // The BeforeClose handlers carry this on to the components and then to their history, while
    // all the datasets still exist.
    quPohiVara.Close();
}

db::DataSet *TdmPohiVaraKaart::GetMainDataSet()
{
    return &quPohiVara;
}

// Gives -1 while no asset is open, and 5 for an asset without an id whatever Seisund holds.
// checkStateBeforeChange decides by this result, so a new asset can be edited without BeginChange.
int TdmPohiVaraKaart::GetState()
{
    if (!quPohiVara.Active()) return -1;
    if (PvID == -1) return 5;
    return Seisund;
}

// For an existing asset PvID has to be set before the call. startAnew replaces it with -1, and
// GetState then reports a new asset until Save puts the real id in its place.
bool TdmPohiVaraKaart::Open(bool startAnew, const QVariant &)
{
    quPohiVara.Close();
    if (startAnew) {
        PvID = -1;
        Seisund = 5;
    } else
        Seisund = 0;
    trTrans.ensureStarted();
    quPohiVara.ParamByName(kf("PV_ID")).setAsInteger(PvID);
    quPohiVara.Open();
    // Each opening starts with a history without depreciation acts. The asset is active by now, so
    // this call also opens the history.
    SetAjaluguAmort(false);
    if (!quPohiVaraKomp.Active()) quPohiVaraKomp.Open();
    return true;
}

bool TdmPohiVaraKaart::BeginChange()
{
    Seisund = 3;
    return true;
}

bool TdmPohiVaraKaart::Save()
{
    if (quPohiVaraKomp.Editing()) quPohiVaraKomp.Post();
    if (quPohiVara.Editing()) quPohiVara.Post();
    // A new asset got its number while it was posted, so the id is taken from the row. From here
    // on GetState no longer reports it as new.
    PvID = quPohiVara.FieldByName(kf("PV_ID"))->AsInteger();
    Seisund = 0;
    trTrans.CommitRetaining();
    if (PvMuudetud) PvMuudetud(PvID, false);
    return true;
}

// The rollback also takes back an asset row that was posted early for its first component. A saved
// asset is then read again from the database, while a new one keeps state 5 and is not reopened.
bool TdmPohiVaraKaart::Cancel()
{
    if (quPohiVaraKomp.Editing()) quPohiVaraKomp.Cancel();
    if (quPohiVara.Editing()) quPohiVara.Cancel();
    trTrans.RollbackRetaining();
    if (PvID != -1) {
        Seisund = 0;
        quPohiVara.Close();
        quPohiVara.Open();
        if (!quPohiVaraKomp.Active()) quPohiVaraKomp.Open();
    }
    return true;
}

// An asset that was never saved is cancelled instead. A saved one is deleted as a row and
// committed at once: no deletion mark is kept, so the argument has no use here.
bool TdmPohiVaraKaart::Delete(bool)
{
    if (PvID == -1) return Cancel();
    const int id = PvID;
    quPohiVara.Delete();
    trTrans.CommitRetaining();
    if (PvMuudetud) PvMuudetud(id, true);
    return true;
}

db::Transaction &TdmPohiVaraKaart::GetPohiVaradTransaction()
{
    return pv.trPohiVarad;
}

QString TdmPohiVaraKaart::GetApKood() const
{
    const db::Field *ap = quPohiVara.Active() ? quPohiVara.FindField(kf("AP_KOOD")) : nullptr;
    return ap && !ap->IsNull() ? ap->AsString() : QString();
}

// Runs a query of one parameter and returns one trimmed field of its first row. An empty value
// gives an empty result without asking the database, and so does a key that finds no row.
QString TdmPohiVaraKaart::firstOf(
    db::Query &query, const QString &param, const QString &value, const char *field)
{
    if (value.isEmpty()) return QString();
    query.Close();
    query.ParamByName(param).setAsString(value);
    query.Open();
    const QString result = query.IsEmpty() ? QString() : query.FieldByName(kf(field))->AsString().trimmed();
    query.Close();
    return result;
}

// Goes from the most particular source to the general one. For kind 4 it tries AMORT_TEH_LIIK of
// the asset, of its group and of its principle, then the default; for kind 2 it tries YH_TEH_LIIK
// of the asset and the group, then the default. Kinds 1 and 3 go straight to the default, and
// numbers outside 1 to 4 give an empty text. showMessage matters in the last step alone.
QString TdmPohiVaraKaart::GetAktiTehLiik(int aktiLiik, bool showMessage)
{
    if (aktiLiik < 1 || aktiLiik > 4) return QString();
    QString result;
    if ((aktiLiik == 2 || aktiLiik == 4) && quPohiVara.Active() && !quPohiVara.IsEmpty()) {
        const char *field = aktiLiik == 2 ? "YH_TEH_LIIK" : "AMORT_TEH_LIIK";
        result = quPohiVara.FieldByName(kf(field))->AsString().trimmed();
        if (result.isEmpty())
            result = firstOf(quPvGrupp, kf("PV_GR_KOOD"),
                quPohiVara.FieldByName(kf("PV_GR_KOOD"))->AsString().trimmed(), field);
        if (result.isEmpty() && aktiLiik == 4)
            result = firstOf(quAmordiPohim, kf("AP_KOOD"), GetApKood().trimmed(), "AMORT_TEH_LIIK");
    }
    if (result.isEmpty()) result = pv.GetAktiTehLiik(aktiLiik, showMessage);
    return result;
}

void TdmPohiVaraKaart::SetAjaluguAmort(bool naitaAmort)
{
    // Read before the SQL is replaced, so that a history that was open is opened again with the
    // new condition.
    const bool open = quPvAjalugu.Active();
    quPvAjalugu.setSQL(QString::fromLatin1(AjaluguSelect)
                           .arg(naitaAmort ? QString() : QStringLiteral(" AND PV_AKTI_LIIK <> 4")));
    if (open || quPohiVara.Active()) quPvAjalugu.Open();
}

// Throws so that the edit, insert or delete that called the handler does not go on. States 3 and 5
// pass.
void TdmPohiVaraKaart::checkStateBeforeChange()
{
    const int state = GetState();
    if (state != 3 && state != 5) throw db::Abort();
}
