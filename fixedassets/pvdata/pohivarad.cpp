/*
 * Holds the fixed asset queries and small lookup statements over the firm database and publishes
 * itself through a global pointer while it lives. The constructor writes all statements, update
 * statements and dataset handlers. The datasets and lookups share one read-committed transaction,
 * so the commit after a posted or deleted reading covers whatever else is pending in it. Lookups
 * go through a common step that starts the transaction and prepares the statement on first use,
 * and they close the statement after reading.
 */
#include "fixedassets/pvdata/pohivarad.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/taxregisters.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

// Set as the last step of the constructor and cleared by the destructor, so users outside see a
// finished module or null and should test for null.
TdmPohiVarad *dmPohiVarad = nullptr;

// Serves the act list, the choice list and the error message. Kinds 1 to 4 are also written into
// the loop that fills tamPvAktiLiigid and into the range check of GetAktiTehLiik, so a new kind
// has to be added in all three places.
QString PvAktiLiikText(int liik)
{
    switch (liik) {
    case 0:
        return _(QStringLiteral("(määramata)"));
    case 1:
        return _(QStringLiteral("Arvele"));
    case 2:
        return _(QStringLiteral("Ümberhindlus"));
    case 3:
        return _(QStringLiteral("Arvelt maha"));
    case 4:
        return _(QStringLiteral("Amort"));
    default:
        return _(QStringLiteral("(tundmatu)"));
    }
}

namespace
{

// The asset list's columns; the choice list takes the first ten.
const char *const OtsiPohiVaraAlgus
    = "select PV_ID, PV_NIMI, PV_KIRJELDUS, PV_NIMI_2, POHIVARA.PV_GR_KOOD, POHIVARA_GRUPP.PV_GR_NIMI,\n"
      "  COALESCE(PVS.AP_KOOD, PVS.AP_KOOD_GR) AS AP_KOOD, PVS.ARVEL_ALATES, PVS.ARVEL_KUNI, "
      "PVS.RESURSI_YHIK";
// Starts with a comma because it is appended straight to the column list above.
const char *const OtsiPohiVaraSummad
    = ",\n  PVS.SOETUSMAKSUMUS_K, PVS.AMORT_SOETUSEKS_K, PVS.ARV_AMORT_RAHA_K, PVS.JAAKVAARTUS_K,\n"
      "  PVS.JAAKVAARTUS_KUUP_K, PVS.EELDATAV_JAAK_VAARTUS_K, PVS.TURUVAARTUS_K,\n"
      "  COALESCE(ESMANE_ARVEL_ALATES, PVS.ARVEL_ALATES) AS ESMANE_ARVEL_ALATES, PVS.ESITUS_VAL";
// %1 takes the arguments of PV_SUMMAD after the asset id. The left joins keep assets that have no
// group or for which the procedure returns nothing.
const char *const OtsiPohiVaraFrom
    = "\nfrom POHIVARA left join POHIVARA_GRUPP on POHIVARA_GRUPP.PV_GRUPP_KOOD = POHIVARA.PV_GR_KOOD\n"
      "  left join PV_SUMMAD(PV_ID, %1) PVS on 1=1";

// The text ends without a line break, so callers begin their "order by" or "where" with one. The
// argument text goes only into the from part.
QString otsiPohiVara(bool summad, const QString &summadArgs)
{
    return QLatin1String(OtsiPohiVaraAlgus) + (summad ? QLatin1String(OtsiPohiVaraSummad) : QLatin1String(""))
        + QString::fromLatin1(OtsiPohiVaraFrom).arg(summadArgs);
}

} // namespace

TdmPohiVarad::TdmPohiVarad(TdmTolvarMainData &mainData, QObject *owner)
    : QObject(owner)
    , dm(mainData)
    , trPohiVarad(&mainData.dbFirma)
    , trPvKompArvut(&mainData.dbFirma)
    , quOtsiPohiVara(&mainData.dbFirma, &trPohiVarad)
    , quOtsiPohiVaraMod(&mainData.dbFirma, &trPohiVarad)
    , quOtsiPvAkt(&mainData.dbFirma, &trPohiVarad)
    , quPvResursiYhikud(&mainData.dbFirma, &trPohiVarad)
    , quPvResursiKasutus(&mainData.dbFirma, &trPohiVarad)
    , sqlUusPvRkId(&trPohiVarad)
    , sqlOtsiTehLiikPvkKood(&trPohiVarad)
    , sqlPvGruppAmordiPohimote(&trPohiVarad)
{
    // Read committed lets the long-lived transaction see what others have committed since it
    // started; no wait makes a lock conflict fail at once instead of hanging the window.
    trPohiVarad.Params = db::ReadCommittedNoWait();
    trPvKompArvut.Params = db::ReadCommittedNoWait();

    quOtsiPohiVara.Name = QStringLiteral("quOtsiPohiVara");
    // The values as of the list's day: a run ahead stores acts dated after
    // it, which are no depreciation yet.
    quOtsiPohiVara.setSQL(otsiPohiVara(true, QStringLiteral(":P_KUUP, NULL, 1, :P_ESITUS_VAL"))
        + QStringLiteral("\norder by PV_ID"));
    // The row is refreshed in the currency it was listed in: ESITUS_VAL is a column of the list,
    // while the list statement takes P_ESITUS_VAL, filled in before opening.
    quOtsiPohiVara.Update.RefreshSQL = otsiPohiVara(true, QStringLiteral(":P_KUUP, NULL, 1, :ESITUS_VAL"))
        + QStringLiteral("\nwhere POHIVARA.PV_ID = :PV_ID");
    quOtsiPohiVara.BeforeOpen = [this](db::DataSet &ds) { quOtsiPohiVaraBeforeOpen(ds); };
    quOtsiPohiVara.AfterOpen = [](db::DataSet &ds) {
        for (const char *name : { "SOETUSMAKSUMUS_K", "AMORT_SOETUSEKS_K", "ARV_AMORT_RAHA_K",
                 "JAAKVAARTUS_K", "EELDATAV_JAAK_VAARTUS_K", "TURUVAARTUS_K" })
            if (db::Field *f = ds.FindField(QLatin1String(name)))
                f->DisplayFormat = QStringLiteral("#,##0.00");
        db::HideFields(ds, { "AMORT_SOETUSEKS_K" });
    };

    quOtsiPohiVaraMod.Name = QStringLiteral("quOtsiPohiVaraMod");
    // The totals columns are left out, but PV_SUMMAD stays joined because the depreciation
    // principle, the register dates and the resource unit come from it. The arguments are
    // constants, so this query needs no BeforeOpen.
    quOtsiPohiVaraMod.setSQL(
        otsiPohiVara(false, QStringLiteral("NULL, NULL, 0, NULL")) + QStringLiteral("\norder by PV_ID"));

    quOtsiPvAkt.Name = QStringLiteral("quOtsiPvAkt");
    // The columns in the order the act list shows them.
    quOtsiPvAkt.setSQL(QStringLiteral(
        "select PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_AKT_HEAD.PV_ID, POHIVARA.PV_NIMI, SELGITUS,\n"
        "  PV_ARVELE_MAHA, TEH_LIIK_KOOD, PV_AKT_HEAD.MADE, PV_AKT_HEAD.MADE_BY, DELETED, DELETED_BY,\n"
        "  KANDE_HEAD_ID, POHIVARA.PV_NIMI_2\n"
        "from PV_AKT_HEAD left join POHIVARA on POHIVARA.PV_ID = PV_AKT_HEAD.PV_ID\n"
        "order by DOK_KUUP, PV_AKT_HEAD_ID"));
    // The kind is shown as text only for display; when display is false the number is returned, so
    // the stored code stays what is edited. Null stays blank and does not become the text of kind
    // 0.
    quOtsiPvAkt.AfterOpen = [](db::DataSet &ds) {
        if (db::Field *f = ds.FindField(QStringLiteral("PV_AKTI_LIIK")))
            f->OnGetText = [](const db::Field &field, bool display) {
                return field.IsNull() || !display ? field.AsString() : PvAktiLiikText(field.AsInteger());
            };
    };

    quPvResursiYhikud.Name = QStringLiteral("quPvResursiYhikud");
    quPvResursiYhikud.setSQL(QStringLiteral("select RESURSI_YHIK, RESURSI_YHIK_NIMI from PV_RESURSI_YHIKUD"));
    // The code is the key and may itself be edited, so the row is found by its old value: renaming
    // "km" to "h" updates where the code is "km" and then reads back "h".
    quPvResursiYhikud.Update = { QStringLiteral(
                                     "insert into PV_RESURSI_YHIKUD (RESURSI_YHIK, RESURSI_YHIK_NIMI)\n"
                                     "values (:RESURSI_YHIK, :RESURSI_YHIK_NIMI)"),
        QStringLiteral("update PV_RESURSI_YHIKUD set RESURSI_YHIK = :RESURSI_YHIK, RESURSI_YHIK_NIMI = "
                       ":RESURSI_YHIK_NIMI\nwhere RESURSI_YHIK = :OLD_RESURSI_YHIK"),
        QStringLiteral("delete from PV_RESURSI_YHIKUD where RESURSI_YHIK = :OLD_RESURSI_YHIK"),
        QStringLiteral("select RESURSI_YHIK, RESURSI_YHIK_NIMI from PV_RESURSI_YHIKUD where RESURSI_YHIK = "
                       ":RESURSI_YHIK") };

    quPvResursiKasutus.Name = QStringLiteral("quPvResursiKasutus");
    // Shared by the list and the refresh statement, so a row read back after posting has the same
    // columns as the list.
    const QString kasutusVeerud = QStringLiteral(
        "select PRK.PV_RK_ID, PRK.PV_ID, POHIVARA.PV_NIMI, PRK.PV_RK_KUUP, EEL.PV_RK_ALGSEIS_EEL, "
        "PRK.PV_RK_ALGSEIS,\n"
        "  PRK.PV_RK_LOPPSEIS, PRK.LEPING_ID, PRK.PROJEKT_ID, PRK.PV_RK_KOMMENT, PRK.MADE, PRK.MADE_BY, "
        "PRK.DELETED, PRK.DELETED_BY\n"
        "from PV_RESURSI_KASUTUS PRK join POHIVARA on POHIVARA.PV_ID = PRK.PV_ID\n"
        "left join PV_RK_EELMINE_SEIS(PRK.PV_ID, PRK.PV_RK_KUUP, PRK.PV_RK_ID) EEL on 1 = 1\n");
    quPvResursiKasutus.setSQL(
        kasutusVeerud + QStringLiteral("where PRK.DELETED is null order by PRK.PV_RK_KUUP, PRK.PV_ID"));
    // One procedure stands for both insert and update. A missing period's row is already in the
    // dataset, so it is posted as an edit although no reading is stored for it yet.
    const QString kirjuta = QStringLiteral(
        "execute procedure PV_RESURSI_KASUTUS_INS_UPD(:PV_RK_ID, :PV_ID, :PV_RK_KUUP, :PV_RK_ALGSEIS, "
        ":PV_RK_LOPPSEIS, :LEPING_ID, :PROJEKT_ID, :PV_RK_KOMMENT)");
    // Deleting only stamps the row. The reading lists leave out stamped rows, and the search for
    // missing readings counts such a period as missing again.
    quPvResursiKasutus.Update = { kirjuta, kirjuta,
        QStringLiteral(
            "update PV_RESURSI_KASUTUS set DELETED = CURRENT_TIMESTAMP where PV_RK_ID = :OLD_PV_RK_ID"),
        kasutusVeerud + QStringLiteral("where PRK.PV_RK_ID = :PV_RK_ID") };
    // RDB$DATABASE has exactly one row, so each run draws one number. Generators work outside
    // transactions: a number drawn for a post that then fails is not reused, and gaps in the ids
    // are normal.
    sqlUusPvRkId.setSQL(QStringLiteral("select GEN_ID(GEN_PV_RESURSI_KASUTUS_ID, 1) from RDB$DATABASE"));
    // A reading is stored under its own id before the server sees it, so
    // that the row can be read back; a missing period's row has none yet.
    quPvResursiKasutus.BeforePost = [this](db::DataSet &ds) {
        db::Field *id = ds.FieldByName(QStringLiteral("PV_RK_ID"));
        if (!id->IsNull()) return;
        prepare(sqlUusPvRkId);
        sqlUusPvRkId.ExecQuery();
        id->setAsInteger(sqlUusPvRkId.AsInteger(0));
        sqlUusPvRkId.Close();
    };
    // Each posted or deleted reading is committed at once. Retaining keeps the transaction
    // context, so the open datasets of this module stay open.
    quPvResursiKasutus.AfterPost = [this](db::DataSet &) { trPohiVarad.CommitRetaining(); };
    quPvResursiKasutus.AfterDelete = [this](db::DataSet &) { trPohiVarad.CommitRetaining(); };

    tamPvAktiLiigid.addField(QStringLiteral("PV_AKTI_LIIK"), db::FieldType::Integer);
    tamPvAktiLiigid.addField(QStringLiteral("NIMI"), db::FieldType::String, 30);
    tamPvAktiLiigid.CreateDataSet();
    // The first row is left with both fields unset, followed by kinds 1 to 4, five rows in all.
    tamPvAktiLiigid.Append();
    tamPvAktiLiigid.Post();
    for (int liik = 1; liik <= 4; ++liik) {
        tamPvAktiLiigid.Append();
        tamPvAktiLiigid.FieldByName(QStringLiteral("PV_AKTI_LIIK"))->setAsInteger(liik);
        tamPvAktiLiigid.FieldByName(QStringLiteral("NIMI"))->setAsString(PvAktiLiikText(liik));
        tamPvAktiLiigid.Post();
    }
    tamPvAktiLiigid.First();

    sqlOtsiTehLiikPvkKood.setSQL(
        QStringLiteral("select PVK_KOOD from TEH_LIIK where TEH_LIIK_KOOD = :TEH_LIIK_KOOD"));
    sqlPvGruppAmordiPohimote.setSQL(
        QStringLiteral("select AP_KOOD from POHIVARA_GRUPP where PV_GRUPP_KOOD = :PV_GR_KOOD"));

    dmPohiVarad = this;
}

TdmPohiVarad::~TdmPohiVarad()
{
    // Clears the pointer only if it still points here, so a module created later stays published.
    if (dmPohiVarad == this) dmPohiVarad = nullptr;
}

// Has to run before parameters are set or the statement is executed. Preparing happens once and is
// reused; the transaction is left running after the lookup.
void TdmPohiVarad::prepare(db::SqlStatement &statement)
{
    if (!trPohiVarad.InTransaction()) trPohiVarad.StartTransaction();
    if (!statement.Prepared()) statement.Prepare();
}

// Only kind 2 has a default in the parameters, so 1, 3 and 4 come back empty, with the message if
// asked for. A kind outside 1 to 4, such as 0 or 5, returns empty without a message.
QString TdmPohiVarad::GetAktiTehLiik(int aktiLiik, bool showMessage)
{
    if (aktiLiik < 1 || aktiLiik > 4) return QString();
    QString tehLiik;
    if (aktiLiik == 2 && dm.Params)
        dm.Params->GetParamStr(QStringLiteral("PV_YH_DEFAULT_TEH_LIIK"), tehLiik, QString());
    tehLiik = tehLiik.trimmed();
    if (tehLiik.isEmpty() && showMessage)
        ui::ShowMessage(_(QStringLiteral("Viga: Ei leia tehinguliiki aktile '")) + PvAktiLiikText(aktiLiik)
            + QLatin1Char('\''));
    return tehLiik;
}

// Empty means either an unknown transaction type or one without a code; the caller cannot tell
// these apart.
QString TdmPohiVarad::GetTehLiikPvkKood(const QString &tehLiik)
{
    prepare(sqlOtsiTehLiikPvkKood);
    sqlOtsiTehLiikPvkKood.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setAsString(tehLiik.trimmed());
    sqlOtsiTehLiikPvkKood.ExecQuery();
    const QString kood
        = sqlOtsiTehLiikPvkKood.Eof() ? QString() : sqlOtsiTehLiikPvkKood.AsString(0).trimmed();
    sqlOtsiTehLiikPvkKood.Close();
    return kood;
}

// found separates the two empty results: false for an unknown group, true for a group that has no
// principle set.
QString TdmPohiVarad::GetGrupiAmordiPohimote(const QString &grupp, bool &found)
{
    prepare(sqlPvGruppAmordiPohimote);
    sqlPvGruppAmordiPohimote.ParamByName(QStringLiteral("PV_GR_KOOD")).setAsString(grupp.trimmed());
    sqlPvGruppAmordiPohimote.ExecQuery();
    found = !sqlPvGruppAmordiPohimote.Eof();
    const QString kood = found ? sqlPvGruppAmordiPohimote.AsString(0).trimmed() : QString();
    sqlPvGruppAmordiPohimote.Close();
    return kood;
}

// A valid day is taken as it is. Otherwise the stored parameter is used, and if that is missing or
// invalid too, the earlier value remains.
void TdmPohiVarad::SetMooduliAlgus(const QDate &day)
{
    if (day.isValid()) {
        FMooduliAlgus = day;
        return;
    }
    QDate stored;
    if (dm.Params && dm.Params->GetParamDate(QStringLiteral("PV_MOODUL_KASUTUSEL_ALATES"), stored, QDate())
        && stored.isValid())
        FMooduliAlgus = stored;
}

QString TdmPohiVarad::OnPvHindamiseMeetodGetText(const db::Field &field, bool display)
{
    return TTaxRegistersModule::OnPvHindamiseMeetodGetText(field, display);
}

// Runs before each open, so the list follows the current day even when the program stays up
// overnight, and a P_KUUP set by the caller is overwritten. Today is read once so that the day and
// its base currency belong together.
void TdmPohiVarad::quOtsiPohiVaraBeforeOpen(db::DataSet &dataSet)
{
    auto *query = dynamic_cast<db::Query *>(&dataSet);
    if (!query) return;
    const QDate today = Today();
    if (db::Param *p = query->params().FindParam(QStringLiteral("P_ESITUS_VAL")))
        p->setAsString(dm.GetBaseCurrency(today));
    if (db::Param *p = query->params().FindParam(QStringLiteral("P_KUUP"))) p->setAsDate(today);
}
