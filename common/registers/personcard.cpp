/*
 * Keeps one version of a person's card and the lists that hang on it in a single transaction, and
 * takes the card through change, save, cancel and delete with stored procedures. Two constant
 * tables describe the lists; setUpList turns each entry into statements and handlers with the card
 * row as master, and the bind methods then add what is special to a list. CardId and CardVersion
 * decide which row Open reads and must be right before it is called. Before a row is edited, the
 * card's state is checked; typed codes go to the finder, and dates and numbers to the shared field
 * handlers. The payroll lists take part only when the program has switched them on.
 */
#include "common/registers/personcard.h"

#include "common/dbcore/banks.h"
#include "common/dbcore/codetexts.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/finders/personlinks.h"
#include "common/registers/accountchoosers.h"
#include "common/registers/personcards.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/ui/uiservice.h"

#include <utility>

namespace
{

// Sub-account group of the persons' sub-accounts.
constexpr int PersonGroup = 7;

// Used both to open the card and to refresh its row, so that a refreshed row has the same columns
// as an opened one.
const char CardSelect[] = "select K.* from ISIKU_KAARDID K\n"
                          "where K.I_K_ID = :I_K_ID and K.VERSIOON = :VERSIOON";

// The parameters bear the names of card fields and are not set by hand here: the card is the
// master of these lists. Besides person and version a row must also match the card's STATE.
const char VersionCondition[] = "where T.I_K_ID = :I_K_ID and T.VERSIOON = :VERSIOON and T.STATE = :STATE\n";

// A list with its table, key, generator, the columns it reads from other
// tables (joined or looked up) and the select after "select T.*".
struct TCardList {
    // A pointer to member, so that one constant table serves any card object; setUpList applies it
    // to the card it is given.
    db::Query TdmIsikuKaart::*query;
    const char *name;
    const char *table;
    const char *keys; // comma-separated
    // A list with a generator must have a single key column, because setUpList hands the whole
    // keys text to AssignGeneratedKey as one field name.
    const char *generator; // nullptr: the key is given
    const char *joinedColumns; // comma-separated, not stored
    // Begins with a space, or with a comma when it adds joined columns, as it is set directly
    // behind "select T.*".
    const char *from; // the rest of the select after the columns of the table
    const char *rowCondition; // where the refresh finds a row by its key
};

// Rows that belong to one version of the card. Where joined columns are named here the select has
// no join for them; bindVersionLists adds them as lookup fields.
const TCardList VersionLists[] = {
    { &TdmIsikuKaart::quAmetid, "quAmetid", "ISIKU_K_AMETID", "AMET_ID,I_K_ID,STATE,VERSIOON", nullptr,
        "AMET_KOOD,AMET_NIMI", " from ISIKU_K_AMETID T\n",
        "where T.AMET_ID = :AMET_ID and T.I_K_ID = :I_K_ID and T.STATE = :STATE and T.VERSIOON = :VERSIOON" },
    { &TdmIsikuKaart::quHaridusTee, "quHaridusTee", "ISIKU_HARIDUS", "I_HARIDUS_ID", "GEN_ISIKU_HARIDUS_ID",
        "", " from ISIKU_HARIDUS T\n", "where T.I_HARIDUS_ID = :I_HARIDUS_ID" },
    { &TdmIsikuKaart::quYlalPeetavad, "quYlalPeetavad", "ISIKU_YLAPEETAVAD", "I_YLALP_ID",
        "GEN_ISIKU_YLAPEETAVAD_ID", "", " from ISIKU_YLAPEETAVAD T\n", "where T.I_YLALP_ID = :I_YLALP_ID" },
    { &TdmIsikuKaart::quTLPeatamised, "quTLPeatamised", "ISIKU_TL_PEATUM", "I_TL_PEATUM_ID",
        "GEN_ISIKU_TL_PEATUM_ID", "TL_PEAT_LIIK_NIMI", " from ISIKU_TL_PEATUM T\n",
        "where T.I_TL_PEATUM_ID = :I_TL_PEATUM_ID" },
    { &TdmIsikuKaart::quMakstudTasud, "quMakstudTasud", "ISIKU_TOOTASUD", "I_TASU_ID",
        "GEN_ISIKU_TOOTASUD_ID", "T_TASU_LIIK_NIMI", " from ISIKU_TOOTASUD T\n",
        "where T.I_TASU_ID = :I_TASU_ID" },
    { &TdmIsikuKaart::quLepingud, "quLepingud", "ISIKU_LEPINGUD", "I_LEPING_ID", "GEN_ISIKU_LEPINGUD_ID", "",
        " from ISIKU_LEPINGUD T\n", "where T.I_LEPING_ID = :I_LEPING_ID" },
    { &TdmIsikuKaart::quVarad, "quVarad", "ISIKU_VARAD", "I_VARA_ID", "GEN_ISIKU_VARAD_ID", "",
        " from ISIKU_VARAD T\n", "where T.I_VARA_ID = :I_VARA_ID" },
};
// Matched with VersionLists by position: the second entry sorts quHaridusTee by its start year. A
// list added or moved there needs the same step here, or lists get the order of a neighbour with
// columns they do not have.
const char *const VersionOrders[] = { "order by T.AMET_ID", "order by T.ALATES_A",
    "order by T.PERENIMI, T.EESNIMI", "order by T.PEAT_ALATES, T.PEAT_KUNI",
    "order by T.PER_ALGUS, T.PER_LOPP", "order by T.JOUSTUM_KUUP", "order by T.ANTUD_KUUP" };

// Rows that belong to the person and not to a version, so the same rows show under each version of
// the card. For quIsikuKlass the opening text becomes "select T.*, C.I_K_KLASS_NIMI from
// ISIKU_K_KLASS T left join ...".
const TCardList PersonLists[] = {
    { &TdmIsikuKaart::quIsikuAllkVast, "quIsikuAllkVast", "ISIKU_AK_SEOS", "AKG_ID,ALLKONTO_NR,I_K_ID",
        nullptr, "", " from ISIKU_AK_SEOS T\n",
        "where T.AKG_ID = :AKG_ID and T.ALLKONTO_NR = :ALLKONTO_NR and T.I_K_ID = :I_K_ID" },
    { &TdmIsikuKaart::quMvTuluArvest, "quMvTuluArvest", "ISIKU_MV_TULU", "ALATES_KUUP,I_K_ID", nullptr, "",
        " from ISIKU_MV_TULU T\n", "where T.ALATES_KUUP = :ALATES_KUUP and T.I_K_ID = :I_K_ID" },
    { &TdmIsikuKaart::quTooVoimetPens, "quTooVoimetPens", "ISIK_TOOVOIMETUS_PENS", "ALATES_KUUP,I_K_ID",
        nullptr, "", " from ISIK_TOOVOIMETUS_PENS T\n",
        "where T.ALATES_KUUP = :ALATES_KUUP and T.I_K_ID = :I_K_ID" },
    { &TdmIsikuKaart::quIsikuPohiPuhkus, "quIsikuPohiPuhkus", "ISIKU_POHIPUHKUS", "IPP_ALATES_KUUP,I_K_ID",
        nullptr, "", " from ISIKU_POHIPUHKUS T\n",
        "where T.IPP_ALATES_KUUP = :IPP_ALATES_KUUP and T.I_K_ID = :I_K_ID" },
    { &TdmIsikuKaart::quIsikuTmMaarad, "quIsikuTmMaarad", "ISIKU_TM_MAARAD", "ALATES_KUUP,I_K_ID", nullptr,
        "", " from ISIKU_TM_MAARAD T\n", "where T.ALATES_KUUP = :ALATES_KUUP and T.I_K_ID = :I_K_ID" },
    { &TdmIsikuKaart::quIsikuKlass, "quIsikuKlass", "ISIKU_K_KLASS", "I_K_ID,I_K_KLASS_ID", nullptr,
        "I_K_KLASS_NIMI",
        ", C.I_K_KLASS_NIMI from ISIKU_K_KLASS T left join I_K_KLASSID C on C.I_K_KLASS_ID = "
        "T.I_K_KLASS_ID\n",
        "where T.I_K_ID = :I_K_ID and T.I_K_KLASS_ID = :I_K_KLASS_ID" },
    { &TdmIsikuKaart::quIPalgaPaketid, "quIPalgaPaketid", "ISIKU_PALGAPAKETT", "ISIKU_PALGAPAKETT_ID",
        "ISIKU_PALGAPAKETT_ID_GEN", "PALGA_PAKETID_NIMI",
        ", P.PALGA_PAKETID_NIMI from ISIKU_PALGAPAKETT T\n"
        "left join PALGA_PAKETID P on P.PALGA_PAKETID_ID = T.PALGA_PAKETID_ID\n",
        "where T.ISIKU_PALGAPAKETT_ID = :ISIKU_PALGAPAKETT_ID" },
    { &TdmIsikuKaart::quIsikuPangaKonto, "quIsikuPangaKonto", "ISIKU_PANGAKONTO", "I_PK_ID",
        "ISIKU_PANGAKONTO_ID_GEN", "PANGA_NIMI,RIIGI_KOOD",
        ", P.PANGA_NIMI, P.RIIGI_KOOD from ISIKU_PANGAKONTO T left join PANGAD P on P.PANK_ID = T.PANK_ID\n",
        "where T.I_PK_ID = :I_PK_ID" },
    { &TdmIsikuKaart::quIsikuAlgSaldod, "quIsikuAlgSaldod", "ISIKU_ALGSALDOD", "ISIKU_ALGSALDO_ID",
        "GEN_ISIKU_ALGSALDOD_ID", "", " from ISIKU_ALGSALDOD T\n",
        "where T.ISIKU_ALGSALDO_ID = :ISIKU_ALGSALDO_ID" },
};
// Matched with PersonLists by position, like VersionOrders. An empty text leaves the list without
// a sort order, but its place must stay.
const char *const PersonOrders[]
    = { "", "order by T.ALATES_KUUP", "order by T.ALATES_KUUP", "order by T.IPP_ALATES_KUUP",
          "order by T.ALATES_KUUP", "", "order by T.KEHTIB_ALATES, T.KEHTIB_KUNI", "", "" };

QStringList splitColumns(const char *text)
{
    // Splitting an empty text would give a list with one empty column name, so an empty text is
    // turned into an empty list here.
    return *text ? QString::fromLatin1(text).split(QLatin1Char(',')) : QStringList();
}

// The card's columns that the database alone writes, and its looked-up names.
const char CardNotStored[] = "MUUDAT_POHJUS,MADE,MADE_BY,DELETED,DELETED_BY,ISIK_KOGUNIMI,HARID_TASE_NIMI,"
                             "ISIK_DOK_NIMI,TL_LOPET_LIIK_NIMI";

// The labels hold letters outside ASCII and are read with fromUtf8. A column that the card lacks
// is passed over, so a spare entry does no harm.
const std::pair<const char *, const char *> CardLabels[] = {
    { "EESNIMI", "Eesnimi" },
    { "PERENIMI", "Perenimi" },
    { "ISIKUKOOD", "Isikukood" },
    { "SYNNIAEG", "Sünniaeg" },
    { "TEL", "Telefon" },
    { "TEL2", "Telefon2" },
    { "E_POST", "E-post" },
    { "FAX", "Faks" },
    { "AADRESS", "Aadress" },
    { "POSTIINDEX", "Postiindeks" },
    { "RIIGI_KOOD", "Riik" },
    { "HARID_TASE_NIMI", "Haridustase" },
    { "ISIK_DOK_NIMI", "Dokument" },
    { "ISIK_DOK_NR", "Dok. nr" },
    { "ISIK_DOK_VALJASTAJA", "Dok. väljastaja" },
    { "ISIK_DOK_VALJAST_RIIK", "Dok. väljastanud riik" },
    { "ISIK_DOK_VALJASTATUD", "Dok. väljastatud" },
    { "ISIK_DOK_KEHTIV_KUNI", "Dok. kehtiv kuni" },
    { "TOOLUBA_KUNI", "Tööluba kuni" },
    { "ELAMISLUBA_KUNI", "Elamisluba kuni" },
    { "TOOSUHE_ALATES", "Töötab alates" },
    { "TOOSUHTE_LOPP", "Töösuhe lõpetatud" },
    { "TL_LOPET_LIIK_NIMI", "Lõpetamise alus" },
    { "MUUDAT_JOUST_ALATES", "Muudatused jõustuvad alates" },
    { "MUUDAT_KIRJELDUS", "Muudatuste alused" },
    { "MUUDAT_POHJUS", "Muutmise põhjus" },
    { "MADE_BY", "Tegija" },
    { "MADE", "Tehtud" },
    { "ISIK_DOK_FAILINIMI", "Dokumendi fail" },
    { "ISIK_PILT_FAILINIMI", "Pildi fail" },
    { "KOG_PENS_ALATES", "Kogumispension alates" },
    { "KOG_PENS_KUNI", "Kogumispension kuni" },
    { "KOG_PENS_ERI_1", "Kp avaldus §67.1 (4)" },
    { "KOG_PENS_ERI_2", "Kp avaldus §67.2 (1)" },
    { "ISIKU_SEOS_LIIK", "Isiku tüüp" },
    { "PALK_YLEK_SULAS", "Palk sularahas" },
    { "PENSIONAR_ALATES", "Pensionär alates" },
    { "ON_RESIDENT", "Resident" },
    { "TOOKOHT_RIIGIS", "Töökoht riigis" },
    { "JUHATUSE_LIIGE", "Juhatuse liige" },
    { "NOUKOGU_LIIGE", "Nõukogu liige" },
    { "MAKSE_PAEV_ERI", "Maksepäev" },
    { "OBJKL_KOOD", "Obkl" },
    { "PROJEKT_ID", "Projekt" },
    { "LEPING_ID", "Leping" },
    { "TOOVOIMETUSPENSIONAR", "Töövõimetuspensionär" },
    { "OSALUSE_MAAR", "Osaluse %" },
    { "TOR_TOOT_LIIK_ID", "TÖR töötamise liik" },
    { "TOR_TOOT_ID", "TÖR ID" },
    { "OSALISE_TOOAJA_MAAR", "Osalise tööaja määr" },
    { "EXT_I_K_ID", "Väline kood" },
};

// Values of a new card row where the table has a default: the insert
// writes every column, so the row must carry them itself.
const std::pair<const char *, int> CardDefaults[] = { { "STATE", 5 }, { "VERSIOON", 1 },
    { "TOOAEG_KASITSI", 0 }, { "ISIKU_SEOS_LIIK", 0 }, { "PALK_YLEK_SULAS", 0 }, { "ON_RESIDENT", 1 },
    { "TOOKOHT_RIIGIS", 1 }, { "JUHATUSE_LIIGE", 0 }, { "NOUKOGU_LIIGE", 0 }, { "TOOVOIMETUSPENSIONAR", 0 } };

// Fields whose typed text the finder resolves, and the fields an empty text
// clears with them.
const std::pair<const char *, const char *> LookupFields[] = {
    { "RIIGI_KOOD", "RIIGI_KOOD" },
    { "OBJKL_KOOD", "OBJKL_KOOD" },
    { "PROJEKT_ID", "PROJEKT_ID" },
    { "LEPING_ID", "LEPING_ID" },
    { "TOR_TOOT_LIIK_ID", "TOR_TOOT_LIIK_ID" },
    { "A1_E101_TOEND_RIIGI_KOOD", "A1_E101_TOEND_RIIGI_KOOD" },
    { "AMET_KOOD", "AMET_ID,AMET_KOOD,AMET_NIMI" },
    { "I_K_KLASS_ID", "I_K_KLASS_ID,I_K_KLASS_NIMI" },
    { "I_K_KLASS_NIMI", "I_K_KLASS_ID,I_K_KLASS_NIMI" },
    { "PALGA_PAKETID_ID", "PALGA_PAKETID_ID,PALGA_PAKETID_NIMI" },
    { "PALGA_PAKETID_NIMI", "PALGA_PAKETID_ID,PALGA_PAKETID_NIMI" },
    { "PANGA_NIMI", "PANK_ID,PANGA_NIMI,RIIGI_KOOD" },
    { "VAL_KOOD", "VAL_KOOD" },
};

bool isLookupField(const QString &name)
{
    // Numbered columns are recognised by how they begin: EP_TASUD_VAL_KOOD_1 to
    // EP_TASUD_VAL_KOOD_6 need no entries of their own in the table.
    if (name.startsWith(QLatin1String("EELM_PER_TASULIIK_"))
        || name.startsWith(QLatin1String("EP_TASUD_VAL_KOOD_")))
        return true;
    for (const auto &[field, cleared] : LookupFields)
        if (name == QLatin1String(field)) return true;
    return false;
}

QStringList clearedWith(const QString &name)
{
    // An emptied PANGA_NIMI takes PANK_ID and RIIGI_KOOD along, so that no bank id stays behind
    // without its name. A column known only by its beginning is not in the table and clears
    // nothing but itself.
    for (const auto &[field, cleared] : LookupFields)
        if (name == QLatin1String(field)) return QString::fromLatin1(cleared).split(QLatin1Char(','));
    return { name };
}

QString personCardError(const QString &message)
{
    return _(QStringLiteral("VIGA:")) + QLatin1Char(' ') + message;
}

void showCardMessage(const QString &text)
{
    // Used by the checks of Save, which report a problem here and return false, in contrast to the
    // row handlers, which raise.
    ui::messageBox(ui::mtError, _(QStringLiteral("Isikukaart")), text, ui::mbOK);
}

// One switch for the whole program. Open reads it to decide which lists it opens, so it has to be
// set before a card is opened; a card already open keeps the lists it has.
bool s_payrollCards = false;

} // namespace

namespace registers
{

void SetPayrollPersonCards(bool on)
{
    s_payrollCards = on;
}

bool PayrollPersonCards()
{
    return s_payrollCards;
}

} // namespace registers

// The list module is held by reference and its code lists feed the lookup fields, so it must
// outlive the card. The queries and statements share one transaction, which lets a single commit
// or rollback cover the card row together with its lists.
TdmIsikuKaart::TdmIsikuKaart(TdmIsikuKaardid &lists, QObject *owner)
    : TdmLBaasData(owner)
    , Lists(lists)
    , Main(&lists.Main())
    , trIsikuKaart(&Main->dbFirma)
    , quIsikuKaart(&Main->dbFirma, &trIsikuKaart)
    , quAmetid(&Main->dbFirma, &trIsikuKaart)
    , quHaridusTee(&Main->dbFirma, &trIsikuKaart)
    , quYlalPeetavad(&Main->dbFirma, &trIsikuKaart)
    , quTLPeatamised(&Main->dbFirma, &trIsikuKaart)
    , quMakstudTasud(&Main->dbFirma, &trIsikuKaart)
    , quLepingud(&Main->dbFirma, &trIsikuKaart)
    , quVarad(&Main->dbFirma, &trIsikuKaart)
    , quIsikuAllkVast(&Main->dbFirma, &trIsikuKaart)
    , quMvTuluArvest(&Main->dbFirma, &trIsikuKaart)
    , quTooVoimetPens(&Main->dbFirma, &trIsikuKaart)
    , quIsikuPohiPuhkus(&Main->dbFirma, &trIsikuKaart)
    , quIsikuTmMaarad(&Main->dbFirma, &trIsikuKaart)
    , quIsikuKlass(&Main->dbFirma, &trIsikuKaart)
    , quIPalgaPaketid(&Main->dbFirma, &trIsikuKaart)
    , quIsikuPangaKonto(&Main->dbFirma, &trIsikuKaart)
    , quIsikuAlgSaldod(&Main->dbFirma, &trIsikuKaart)
    , sqlUusIsikutePohi(&trIsikuKaart)
    , sqlOtsiAkIsikKonto(&trIsikuKaart)
    , spEditIsikuKaart(&Main->dbFirma, &trIsikuKaart)
    , spPostIsikuKaart(&Main->dbFirma, &trIsikuKaart)
    , spCancelIsikuKaart(&Main->dbFirma, &trIsikuKaart)
    , spKustutaIsikuKaart(&Main->dbFirma, &trIsikuKaart)
{
    // A row held by another user's transaction makes the statement fail at once; the program does
    // not hang waiting for it.
    trIsikuKaart.Params = db::ReadCommittedNoWait();

    sqlUusIsikutePohi.setSQL(QStringLiteral("SELECT UUS_I_K_ID FROM UUS_ISIKUTE_POHI"));
    // The 7 written here is the same number as PersonGroup; the two must be changed together, or
    // the account found would belong to another group than the link.
    sqlOtsiAkIsikKonto.setSQL(QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN WHERE AKG_ID = 7"));
    spEditIsikuKaart.StoredProcName = QStringLiteral("EDIT_ISIKU_KAART");
    spPostIsikuKaart.StoredProcName = QStringLiteral("POST_ISIKU_KAART");
    spCancelIsikuKaart.StoredProcName = QStringLiteral("CANCEL_ISIKU_KAART");
    spKustutaIsikuKaart.StoredProcName = QStringLiteral("KUSTUTA_ISIKU_KAART");

    bindCard();
    bindVersionLists();
    bindPersonLists();

    trIsikuKaart.StartTransaction();
}

TdmIsikuKaart::~TdmIsikuKaart()
{
    // The lists go before the card row they hang on.
    for (db::Query *q :
        { &quIsikuAlgSaldod, &quIsikuPangaKonto, &quIPalgaPaketid, &quIsikuKlass, &quIsikuTmMaarad,
            &quIsikuPohiPuhkus, &quTooVoimetPens, &quMvTuluArvest, &quIsikuAllkVast, &quVarad, &quLepingud,
            &quMakstudTasud, &quTLPeatamised, &quYlalPeetavad, &quHaridusTee, &quAmetid })
        q->setMaster(nullptr);
}

// --- set-up --------------------------------------------------------------------------------

void TdmIsikuKaart::bindCard()
{
    quIsikuKaart.Name = QStringLiteral("quIsikuKaart");
    quIsikuKaart.setSQL(QString::fromLatin1(CardSelect));
    quIsikuKaart.Update.RefreshSQL = QString::fromLatin1(CardSelect);
    quIsikuKaart.OnNewRecord = [this](db::DataSet &ds) { quIsikuKaartNewRecord(ds); };
    quIsikuKaart.BeforeEdit = [this](db::DataSet &ds) { quIsikuKaartBeforeEdit(ds); };
    quIsikuKaart.BeforePost = [this](db::DataSet &ds) { quIsikuKaartBeforePost(ds); };
    quIsikuKaart.AfterPost = [this](db::DataSet &ds) { quIsikuKaartAfterPost(ds); };
    // The names follow their codes, also while the row is edited.
    quIsikuKaart.AddLookupField(QStringLiteral("HARID_TASE_NIMI"), QStringLiteral("HARID_TASE_KOOD"),
        Lists.quHaridusTasemedL, QStringLiteral("HARID_TASE_KOOD"), QStringLiteral("HARID_TASE_NIMI"));
    quIsikuKaart.AddLookupField(QStringLiteral("ISIK_DOK_NIMI"), QStringLiteral("ISIK_DOK_KOOD"),
        Lists.quIsikuDokLiigidL, QStringLiteral("ISIK_DOK_KOOD"), QStringLiteral("ISIK_DOK_NIMI"));
    quIsikuKaart.AddLookupField(QStringLiteral("TL_LOPET_LIIK_NIMI"), QStringLiteral("TL_LOPET_LIIK_KOOD"),
        Lists.quTLLopetamLiigidL, QStringLiteral("TL_LOPET_LIIK_KOOD"), QStringLiteral("TL_LOPET_LIIK_NIMI"));
    // The set-up works on the fields of the open query, so it is repeated at each opening;
    // BeginChange and Cancel both open the card again.
    quIsikuKaart.AfterOpen = [this](db::DataSet &ds) {
        // The cast holds because this handler is attached only to quIsikuKaart, which is a
        // db::Query.
        auto &query = static_cast<db::Query &>(ds);
        db::SetTableUpdateSql(query, QStringLiteral("ISIKU_KAARDID"),
            { QStringLiteral("I_K_ID"), QStringLiteral("VERSIOON") }, splitColumns(CardNotStored));
        for (const auto &[name, label] : CardLabels)
            if (db::Field *f = ds.FindField(QLatin1String(name))) f->DisplayLabel = QString::fromUtf8(label);
        // The codes behind the three looked-up names are hidden, because the user sees the names
        // in their place.
        db::HideFields(
            ds, { "HARID_TASE_KOOD", "ISIK_DOK_KOOD", "TL_LOPET_LIIK_KOOD", "DELETED", "DELETED_BY" });
        db::RequireFields(ds, { "I_K_ID", "EESNIMI", "PERENIMI", "ISIKUKOOD", "TOOSUHE_ALATES" });
        // The key comes from the generator when the row is posted.
        ds.FieldByName(QStringLiteral("I_K_ID"))->Required = false;
        ds.FieldByName(QStringLiteral("STATE"))->OnGetText = &TdmIsikuKaart::quIsikuKaartSTATEGetText;
        ds.FieldByName(QStringLiteral("MUUDAT_POHJUS"))->OnGetText
            = &TdmIsikuKaart::quIsikuKaartMUUDAT_POHJUSGetText;

        // The lookup test comes first, so a column that is in the lookup table goes to the finder
        // whatever its type; only the others are tested for being dates.
        for (int i = 0; i < ds.FieldCount(); ++i) {
            db::Field *f = ds.Fields(i);
            if (isLookupField(f->FieldName()))
                f->OnSetText
                    = [this](db::Field &field, const QString &text) { OnSetInputTextCheck(field, text); };
            else if (f->DataType() == db::FieldType::Date)
                f->OnSetText
                    = [this](db::Field &field, const QString &text) { OnDateFieldSetText(field, text); };
        }
        // These two are named one by one: on the card the loop above gives no handler to number
        // fields, while setUpList does so for the Float fields of the lists.
        for (const char *numeric : { "OSALUSE_MAAR", "OSALISE_TOOAJA_MAAR" })
            ds.FieldByName(QLatin1String(numeric))->OnSetText
                = [this](db::Field &field, const QString &text) { OnNumericFieldSetText(field, text); };
    };
}

namespace
{

// Gives the name field the value of the select for the code (empty when the
// code is empty or unknown); a joined name is not the user's to type.
void keepNameWithCode(TdmIsikuKaart &dm, db::DataSet &ds, const QString &codeField, const QString &nameField,
    const QString &select)
{
    db::Field *code = ds.FindField(codeField);
    // A list without the code or the name column is left as it is, with no handler attached.
    if (!code || !ds.FindField(nameField)) return;
    // The handler runs after this function has returned, so the texts are captured by value; only
    // the card module is captured by reference, and it owns the query. An emptied code writes an
    // empty name without asking the database.
    code->OnChange = [&dm, nameField, select](db::Field &f) {
        f.dataSet()->FieldByName(nameField)->setAsString(
            f.IsNull() ? QString() : dm.lookupName(select, f.Value()));
    };
}

// One table for the lists of both kinds: a column name gets the same label wherever it occurs, as
// ALATES_KUUP does in the three lists keyed by it. Columns a list lacks are skipped.
const std::pair<const char *, const char *> ListLabels[] = {
    { "AMET_ID", "AmetiKood" },
    { "AMET_NIMI", "AmetiNimetus" },
    { "AMET_KIRJELDUS", "Kirjeldus" },
    { "HARIDUSASUTUS", "Haridusasutus" },
    { "ERIALA_NIMETUS", "Eriala" },
    { "ALATES_A", "Alates aasta" },
    { "KUNI_A", "Kuni aasta" },
    { "LOPETATUD_A", "Lõpetatud aastal" },
    { "PEAT_ALATES", "Alates" },
    { "PEAT_KUNI", "Kuni" },
    { "TL_PEAT_LIIK_NIMI", "Põhjus" },
    { "T_TASU_LIIK_NIMI", "Tasuliik" },
    { "TASUSUMMA", "Summa" },
    { "I_LEPING_NIMI", "LepinguNimetus" },
    { "I_LEPING_NR", "LepinguNr" },
    { "I_VARA_NIMI", "VaraNimetus" },
    { "I_VARA_VAARTUS", "Väärtus" },
    { "ALATES_KUUP", "Alates" },
    { "KUNI_KUUP", "Kuni" },
    { "MAX_MV_TULU", "MvTuluSumma" },
    { "I_MV_ALUS", "AlusDokument" },
    { "I_MV_ALUS_KUUP", "AlusDokKuup" },
    { "IPP_ALATES_KUUP", "AlatesKuup" },
    { "POHIPUHKUS_PAEVI", "PuhkusePikkusPäevi" },
    { "IPP_ALUS", "Selgitus" },
    { "MAKSUKAARDI_NR", "MaksuKaardiNr" },
    { "TM_PIIR_PER_LIIK", "MaksuPiiriAlusPer" },
    { "I_K_KLASS_ID", "Klassif. ID" },
    { "I_K_KLASS_NIMI", "Klassifikaator" },
    { "I_K_KLASS_KOMMENT", "Selgitus" },
    { "PALGA_PAKETID_ID", "Paketi ID" },
    { "PALGA_PAKETID_NIMI", "Palgapakett" },
    { "ISIKU_PALGA_ASTE", "Palga aste" },
    { "I_PK_ALATES_KUUP", "Alates" },
    { "I_PK_KUNI_KUUP", "Kuni" },
    { "PANGA_NIMI", "Pank" },
    { "I_PK_PKONTO_NR", "Pangakonto nr (BBAN)" },
    { "I_PK_IBAN", "IBAN" },
    { "I_PK_ON_PALGAKONTO", "Tasud siia kontole" },
    { "I_PK_OMANIK_ERI", "Konto omanik, kui erineb" },
    { "I_PK_ALUS", "Alusdokument" },
    { "ALGSALDO_KUUP", "Algsaldo kuupäev" },
    { "SAADA_PUHKUSE_PAEVI", "Saada puhkusepäevi" },
    { "MVT_VALJAM_ALATES", "Mvt. väljamaksetelt alates" },
    { "MVT_ALGSUMMA", "Edasikantud mvt.summa" },
};

// Statements, keys, labels and field entry of one list of the card.
void setUpList(TdmIsikuKaart &dm, const TCardList &list, const char *condition, const char *order)
{
    db::Query &query = dm.*list.query;
    query.Name = QString::fromLatin1(list.name);
    // The opening select and the refresh share this beginning, so joined columns are read again
    // with the row. For quIsikuPangaKonto the refresh ends in "where T.I_PK_ID = :I_PK_ID" and the
    // opening in the condition on the person.
    const QString select = QStringLiteral("select T.*") + QString::fromLatin1(list.from);
    query.setSQL(select + QString::fromLatin1(condition) + QString::fromLatin1(order));
    query.Update.RefreshSQL = select + QString::fromLatin1(list.rowCondition);
    query.setMaster(&dm.quIsikuKaart);

    // A list row needs the card's key, and a new card gets its key only when it is posted. The
    // card is therefore posted and its state checked before a list row is added, changed or
    // deleted.
    const auto beforeChange = [&dm](db::DataSet &ds) { dm.PostMasterBeforeDetailChange(ds); };
    query.BeforeInsert = beforeChange;
    query.BeforeEdit = beforeChange;
    query.BeforeDelete = beforeChange;
    if (list.generator) {
        const QString key = QString::fromLatin1(list.keys);
        const QString generator = QString::fromLatin1(list.generator);
        // Attached only where the table names a generator; the other lists have keys made of given
        // values such as the start date. A later assignment to BeforePost replaces this handler,
        // so it must call it or give out the key itself.
        query.BeforePost = [key, generator](db::DataSet &ds) { db::AssignGeneratedKey(ds, key, generator); };
    }

    const QString table = QString::fromLatin1(list.table);
    const QStringList keys = splitColumns(list.keys);
    const QStringList joined = splitColumns(list.joinedColumns);
    // Found by the address of the query, since the exception for the birth date below concerns
    // this one list.
    const bool dependants = &query == &dm.quYlalPeetavad;
    // The names are captured by value, because the handler runs at each opening, long after this
    // function's variables are gone.
    query.AfterOpen = [&dm, table, keys, joined, dependants](db::DataSet &ds) {
        db::SetTableUpdateSql(static_cast<db::Query &>(ds), table, keys, joined);
        for (const auto &[name, label] : ListLabels)
            if (db::Field *f = ds.FindField(QLatin1String(name))) f->DisplayLabel = QString::fromUtf8(label);
        for (int i = 0; i < ds.FieldCount(); ++i) {
            db::Field *f = ds.Fields(i);
            const QString &name = f->FieldName();
            // In quIsikuPangaKonto RIIGI_KOOD is a joined column of the bank and is cleared with
            // the bank's name, so the lists give it no finder of its own. On the card itself the
            // same name does go to the finder.
            if (isLookupField(name) && name != QLatin1String("RIIGI_KOOD"))
                f->OnSetText
                    = [&dm](db::Field &field, const QString &text) { dm.OnSetInputTextCheck(field, text); };
            else if (f->DataType() == db::FieldType::Date
                && !(dependants && name == QLatin1String("SYNNIAEG")))
                f->OnSetText
                    = [&dm](db::Field &field, const QString &text) { dm.OnDateFieldSetText(field, text); };
            else if (f->DataType() == db::FieldType::Float) {
                // Numbers with two decimals also get a grouped display, so 1234.5 shows two
                // decimals and a thousands separator; other scales keep the field's own display.
                f->OnSetText
                    = [&dm](db::Field &field, const QString &text) { dm.OnNumericFieldSetText(field, text); };
                if (f->Scale() == 2) f->DisplayFormat = QStringLiteral("#,##0.00");
            }
        }
    };
}

} // namespace

void TdmIsikuKaart::bindVersionLists()
{
    // One index walks both arrays, which is why they must have the same length and order.
    for (size_t i = 0; i < std::size(VersionLists); ++i)
        setUpList(*this, VersionLists[i], VersionCondition, VersionOrders[i]);

    // The names of the codes are in the other database: they follow their
    // codes as lookup fields over the card list module's code lists.
    for (const char *result : { "AMET_KOOD", "AMET_NIMI" })
        quAmetid.AddLookupField(QLatin1String(result), QStringLiteral("AMET_ID"), Lists.quKoikAmetid,
            QStringLiteral("AMET_ID"), QLatin1String(result));
    quTLPeatamised.AddLookupField(QStringLiteral("TL_PEAT_LIIK_NIMI"), QStringLiteral("TL_PEAT_LIIK_KOOD"),
        Lists.quTLPeatumLiigidL, QStringLiteral("TL_PEAT_LIIK_KOOD"), QStringLiteral("TL_PEAT_LIIK_NIMI"));
    quMakstudTasud.AddLookupField(QStringLiteral("T_TASU_LIIK_NIMI"), QStringLiteral("T_TASU_LIIK_KOOD"),
        Lists.quTooTasuLiigidL, QStringLiteral("T_TASU_LIIK_KOOD"), QStringLiteral("T_TASU_LIIK_NIMI"));

    // The position shows and takes its code.
    auto positionsOpened = quAmetid.AfterOpen;
    // The handler from setUpList is kept and called first. Assigned without it, this one would
    // leave the list without update statements, labels and text handlers, so this part must also
    // stay behind the loop above.
    quAmetid.AfterOpen = [this, positionsOpened](db::DataSet &ds) {
        positionsOpened(ds);
        db::Field *id = ds.FieldByName(QStringLiteral("AMET_ID"));
        id->OnGetText = &TdmIsikuKaart::quAmetidAMET_IDGetText;
        id->OnSetText = [this](db::Field &f, const QString &text) { quAmetidAMET_IDSetText(f, text); };
        // An occupation added since the list was read (by another user, say)
        // is read in when a position takes it.
        db::Field *code = ds.FieldByName(QStringLiteral("AMET_KOOD"));
        // A code that is still null after the id was set means that the lookup found no such row
        // in the list held in memory; only then is the list read again.
        id->OnChange = [this, code](db::Field &f) {
            if (!f.IsNull() && code->IsNull() && Lists.quKoikAmetid.Active()) Lists.quKoikAmetid.Refresh();
        };
    };
}

void TdmIsikuKaart::bindPersonLists()
{
    for (size_t i = 0; i < std::size(PersonLists); ++i)
        setUpList(*this, PersonLists[i], "where T.I_K_ID = :I_K_ID\n", PersonOrders[i]);

    // Both lists have given keys and so no key handler from setUpList; replacing BeforePost loses
    // nothing here.
    for (db::Query *periods : { &quMvTuluArvest, &quTooVoimetPens })
        periods->BeforePost = &TdmIsikuKaart::quMvTuluArvestBeforePost;
    auto incomeOpened = quMvTuluArvest.AfterOpen;
    quMvTuluArvest.AfterOpen = [incomeOpened](db::DataSet &ds) {
        incomeOpened(ds);
        ds.FieldByName(QStringLiteral("MAX_MV_TULU"))->OnGetText
            = &TdmIsikuKaart::quMvTuluArvestMAX_MV_TULUGetText;
    };

    quIsikuPohiPuhkus.OnNewRecord = [this](db::DataSet &ds) { quIsikuPohiPuhkusNewRecord(ds); };

    quIsikuTmMaarad.OnNewRecord = &TdmIsikuKaart::quIsikuTmMaaradNewRecord;
    auto taxOpened = quIsikuTmMaarad.AfterOpen;
    quIsikuTmMaarad.AfterOpen = [taxOpened](db::DataSet &ds) {
        taxOpened(ds);
        ds.FieldByName(QStringLiteral("TM_PIIR_PER_LIIK"))->OnGetText
            = &TdmIsikuKaart::quIsikuTmMaaradTM_PIIR_PER_LIIKGetText;
    };

    quIsikuAlgSaldod.OnNewRecord = [this](db::DataSet &ds) { quIsikuAlgSaldodNewRecord(ds); };
    // This list does have a key handler, so it is saved before it is replaced. The checks run
    // ahead of it, and a refused row takes no number from the generator.
    const auto balancesPost = quIsikuAlgSaldod.BeforePost;
    quIsikuAlgSaldod.BeforePost = [balancesPost](db::DataSet &ds) {
        quIsikuAlgSaldodBeforePost(ds);
        if (balancesPost) balancesPost(ds);
    };
    auto balancesOpened = quIsikuAlgSaldod.AfterOpen;
    quIsikuAlgSaldod.AfterOpen = [this, balancesOpened](db::DataSet &ds) {
        balancesOpened(ds);
        ds.FieldByName(QStringLiteral("ALGSALDO_KUUP"))->OnChange
            = [this](db::Field &f) { quIsikuAlgSaldodALGSALDO_KUUPChange(f); };
    };

    quIsikuPangaKonto.OnNewRecord = &TdmIsikuKaart::quIsikuPangaKontoNewRecord;
    // Replaces the handler from setUpList and therefore gives out the key itself. The column and
    // generator repeated here must stay the same as in the PersonLists entry.
    quIsikuPangaKonto.BeforePost = [this](db::DataSet &ds) {
        quIsikuPangaKontoBeforePost(ds);
        db::AssignGeneratedKey(ds, QStringLiteral("I_PK_ID"), QStringLiteral("ISIKU_PANGAKONTO_ID_GEN"));
    };
    auto accountsOpened = quIsikuPangaKonto.AfterOpen;
    quIsikuPangaKonto.AfterOpen = [this, accountsOpened](db::DataSet &ds) {
        accountsOpened(ds);
        ds.FieldByName(QStringLiteral("I_PK_PKONTO_NR"))->OnSetText
            = [this](db::Field &f, const QString &text) { quIsikuPangaKontoI_PK_PKONTO_NRSetText(f, text); };
        ds.FieldByName(QStringLiteral("I_PK_IBAN"))->OnSetText
            = [this](db::Field &f, const QString &text) { quIsikuPangaKontoI_PK_IBANSetText(f, text); };
        TFieldHandlers::BindJahEiField(ds, QStringLiteral("I_PK_ON_PALGAKONTO"), true);
    };

    // Each name is joined in the select, but while a row is being edited its code can change
    // without the select running again; these entries tell where to read the new name.
    const std::tuple<db::Query *, const char *, const char *, const char *> joinedNames[] = {
        { &quIsikuKlass, "I_K_KLASS_ID", "I_K_KLASS_NIMI", "I_K_KLASSID" },
        { &quIPalgaPaketid, "PALGA_PAKETID_ID", "PALGA_PAKETID_NIMI", "PALGA_PAKETID" },
    };
    for (const auto &[query, idColumn, nameColumn, table] : joinedNames) {
        auto opened = query->AfterOpen;
        const QString id = QString::fromLatin1(idColumn);
        const QString name = QString::fromLatin1(nameColumn);
        // For the first entry this gives "select I_K_KLASS_NIMI from I_K_KLASSID where
        // I_K_KLASS_ID = :KOOD"; lookupName fills KOOD, so the parameter name must be the same in
        // both places.
        const QString select
            = QStringLiteral("select %1 from %2 where %3 = :KOOD").arg(name, QString::fromLatin1(table), id);
        query->AfterOpen = [this, opened, id, name, select](db::DataSet &ds) {
            opened(ds);
            keepNameWithCode(*this, ds, id, name, select);
        };
    }
}

// --- the versioned card's operations --------------------------------------------------------

db::DataSet *TdmIsikuKaart::GetMainDataSet()
{
    return &quIsikuKaart;
}

int TdmIsikuKaart::cardKey() const
{
    // A closed card gives 0, and the operations below refuse a key under 1, so they need no
    // separate test for an open query.
    return quIsikuKaart.Active() ? quIsikuKaart.FieldByName(QStringLiteral("I_K_ID"))->AsInteger() : 0;
}

int TdmIsikuKaart::cardVersion() const
{
    return quIsikuKaart.Active() ? quIsikuKaart.FieldByName(QStringLiteral("VERSIOON"))->AsInteger() : 0;
}

void TdmIsikuKaart::refreshCard()
{
    // The key and version are taken from the row itself and written back to CardId, CardVersion
    // and the parameters, so the refresh looks for the card now shown. Without a key the earlier
    // parameters stay as they are.
    const int key = cardKey();
    if (key > 0) {
        CardId = key;
        CardVersion = cardVersion();
        quIsikuKaart.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(CardId);
        quIsikuKaart.ParamByName(QStringLiteral("VERSIOON")).setAsInteger(CardVersion);
    }
    quIsikuKaart.Refresh();
}

void TdmIsikuKaart::reopen(db::Query &query)
{
    // For a list whose rows were written past the query, as LinkAllkonto does; the query knows
    // nothing of such a change until it runs again.
    query.Close();
    query.Open();
}

bool TdmIsikuKaart::Open(bool empty, const QVariant &)
{
    // The lists are closed before the card row that is their master, and the list of names covers
    // the payroll lists and tax steps too, whether they were open or not.
    for (db::Query *q : { &quAmetid, &quHaridusTee, &quYlalPeetavad, &quTLPeatamised, &quMakstudTasud,
             &quLepingud, &quVarad, &quIsikuAllkVast, &quMvTuluArvest, &quTooVoimetPens, &quIsikuPohiPuhkus,
             &quIsikuTmMaarad, &quIsikuKlass, &quIPalgaPaketid, &quIsikuPangaKonto, &quIsikuAlgSaldod })
        q->Close();
    quIsikuKaart.Close();
    // A key of -1 lies outside the keys the operations accept. The card then opens with its
    // columns but without a person, ready for a new row.
    if (empty) {
        CardId = -1;
        CardVersion = -1;
    }
    // The transaction may have been ended since the last opening; without a running one the query
    // could not read.
    trIsikuKaart.ensureStarted();
    quIsikuKaart.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(CardId);
    quIsikuKaart.ParamByName(QStringLiteral("VERSIOON")).setAsInteger(CardVersion);
    quIsikuKaart.Open();

    // Opened only after the card, whose row supplies the lists' parameters.
    for (db::Query *q : { &quAmetid, &quHaridusTee, &quYlalPeetavad, &quTLPeatamised, &quMakstudTasud,
             &quLepingud, &quVarad, &quIsikuAllkVast, &quMvTuluArvest, &quTooVoimetPens, &quIsikuPohiPuhkus })
        q->Open();
    // Income-tax steps are kept only where the regulation country is not
    // Estonia.
    if (Main->RegulationCountryKind == 1 || Main->RegulationCountryKind == -1) quIsikuTmMaarad.Open();
    // In other programs these four stay closed, which is why the code that reads the bank accounts
    // and opening balances asks for Active first.
    if (registers::PayrollPersonCards())
        for (db::Query *q : { &quIsikuPangaKonto, &quIPalgaPaketid, &quIsikuAlgSaldod, &quIsikuKlass })
            q->Open();
    return true;
}

bool TdmIsikuKaart::BeginChange()
{
    // Worked on as a copy, so that a question the user cancels leaves ChangeReason as it was.
    // Without a question handler the reason already set is used.
    int reason = ChangeReason;
    if (AskChangeReason && !AskChangeReason(reason)) return false;
    ChangeReason = reason;
    const int key = cardKey();
    if (key <= 0) return false;

    spEditIsikuKaart.setTransaction(&trIsikuKaart);
    trIsikuKaart.ensureStarted();
    spEditIsikuKaart.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(key);
    spEditIsikuKaart.ParamByName(QStringLiteral("VERSIOON")).setAsInteger(cardVersion());
    spEditIsikuKaart.ParamByName(QStringLiteral("MUUDAT_POHJUS")).setAsInteger(ChangeReason);
    spEditIsikuKaart.ExecProc();
    // A new card starts as version 1, so a version made by a change is at least 2. From version 3
    // the procedure may answer 4, and the card then moves to 4; an answer of 1 or less counts as
    // no change, and the shown version stays.
    const int newVersion = spEditIsikuKaart.ParamByName(QStringLiteral("NEW_VERSIOON")).AsInteger();
    if (newVersion > 1) {
        trIsikuKaart.CommitRetaining();
        // Set before Open, which puts CardVersion into the query. The commit ahead of it makes the
        // new version lasting, which is why Cancel needs a procedure of its own.
        CardVersion = newVersion;
        Open(false);
    }
    return newVersion > 1;
}

bool TdmIsikuKaart::Save()
{
    const auto required = [](const db::Field &f) {
        return personCardError(FillPlaces(_(QStringLiteral("Veerg '%s' on nõutav!")), { f.DisplayName() }));
    };
    // The checks stop at the first problem, show one message and return false before the save
    // procedure has run, so the card stays in its present state and the user can go on.
    db::Field *started = quIsikuKaart.FieldByName(QStringLiteral("TOOSUHE_ALATES"));
    if (started->IsNull()) {
        showCardMessage(required(*started));
        return false;
    }
    // An empty text is refused as well as a null, since a cleared cell may leave either behind.
    db::Field *code = quIsikuKaart.FieldByName(QStringLiteral("ISIKUKOOD"));
    if (code->IsNull() || code->AsString().isEmpty()) {
        showCardMessage(required(*code));
        return false;
    }
    if (quIsikuKaart.FieldByName(QStringLiteral("MUUDAT_JOUST_ALATES"))->IsNull()
        || quIsikuKaart.FieldByName(QStringLiteral("MUUDAT_KIRJELDUS"))->AsString().trimmed().isEmpty()) {
        showCardMessage(personCardError(_(QStringLiteral(
            "Muudatuste jõustumise kuupäeva ja alusdokumentide veergude täitmine on nõutav!"))));
        return false;
    }
    // A closed or empty link list gives 0, which the next test treats as no sub-account; the card
    // cannot be saved until LinkAllkonto has made the link.
    const int subAccount = quIsikuAllkVast.Active() && !quIsikuAllkVast.IsEmpty()
        ? quIsikuAllkVast.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger()
        : 0;
    if (subAccount == 0) {
        showCardMessage(personCardError(_(QStringLiteral("Allkontoga seostamine on nõutav!"))));
        return false;
    }
    // Asked last, because this check may post the bank account row being edited and need not run
    // when a simpler one has failed.
    if (registers::PayrollPersonCards()) {
        const QString error = payrollSaveError();
        if (!error.isEmpty()) {
            showCardMessage(personCardError(error));
            return false;
        }
    }
    const int key = cardKey();
    if (key < 1) return false;

    spPostIsikuKaart.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(key);
    spPostIsikuKaart.ParamByName(QStringLiteral("VERSIOON")).setAsInteger(cardVersion());
    spPostIsikuKaart.ParamByName(QStringLiteral("MUUDAT_POHJUS")).setAsInteger(ChangeReason);
    spPostIsikuKaart.ExecProc();
    // Zero counts as success here, while Cancel needs a version above zero, as it has to open it
    // again.
    const int oldVersion = spPostIsikuKaart.ParamByName(QStringLiteral("OLD_VERSIOON")).AsInteger();
    trIsikuKaart.CommitRetaining();
    // The procedure changes the stored card past the query, so the row is read again before the
    // window looks at its state.
    refreshCard();
    return oldVersion >= 0;
}

QString TdmIsikuKaart::payrollSaveError()
{
    const QDate today = QDate::currentDate();
    const db::Field *ended = quIsikuKaart.FieldByName(QStringLiteral("TOOSUHTE_LOPP"));
    // An end date still ahead counts as employed; an end date of today does not.
    const bool employed = ended->IsNull() || ended->AsDate() > today;
    const bool cash = quIsikuKaart.FieldByName(QStringLiteral("PALK_YLEK_SULAS"))->AsInteger() != 0;
    // A bank account is demanded only from someone still employed who is not paid in cash.
    if (employed && !cash && quIsikuPangaKonto.Active()) {
        // The count reads the posted rows, so an edit under way is posted first. The post runs the
        // account checks and may raise, and the exception then leaves Save as well.
        if (quIsikuPangaKonto.Editing()) quIsikuPangaKonto.Post();
        // The start dates do not count: an account opened for next month
        // is the one the pay will go to.
        quIsikuPangaKonto.FetchAll();
        const int payAccount = quIsikuPangaKonto.FieldByName(QStringLiteral("I_PK_ON_PALGAKONTO"))->Index();
        const int untilColumn = quIsikuPangaKonto.FieldByName(QStringLiteral("I_PK_KUNI_KUUP"))->Index();
        int valid = 0;
        // An open-ended account and one that ended yesterday count as one valid account, and the
        // card passes. An open-ended account and another that starts next month count as two and
        // are refused. An account whose last day is today no longer counts.
        for (int row = 0; row < quIsikuPangaKonto.RecordCount(); ++row) {
            const QVariant until = quIsikuPangaKonto.valueAt(row, untilColumn);
            if (quIsikuPangaKonto.valueAt(row, payAccount).toInt() > 0
                && (until.isNull() || until.toDate() > today))
                ++valid;
        }
        if (valid == 0)
            return _(QStringLiteral("Isikul tasude makseviis 'Pangakontole': Vajalik määrata pangakonto!"));
        if (valid > 1)
            return _(
                QStringLiteral("Isikul saab olla samaaegselt vaid üks kehtiv tasude maksmise pangakonto!"));
    }
    // Looks at the current row of the list. With employment from 1 March a balance dated 28
    // February is refused, and 1 March itself passes; when either date is missing nothing is
    // compared.
    if (quIsikuAlgSaldod.Active() && !quIsikuAlgSaldod.IsEmpty()) {
        const db::Field *balance = quIsikuAlgSaldod.FieldByName(QStringLiteral("ALGSALDO_KUUP"));
        const db::Field *started = quIsikuKaart.FieldByName(QStringLiteral("TOOSUHE_ALATES"));
        if (!balance->IsNull() && !started->IsNull() && balance->AsDate() < started->AsDate())
            return FillPlaces(_(QStringLiteral("%s ei saa olla väiksem kui %s!")),
                { balance->DisplayName(), started->DisplayName() });
    }
    // An empty text means that nothing was found wrong; Save tests for just that.
    return QString();
}

bool TdmIsikuKaart::Cancel()
{
    // Takes back only what has not been committed. The version made by BeginChange is committed
    // already, so the procedure below has to undo it, and the rollback must come first, or the
    // commit after the procedure would save the abandoned edits.
    if (trIsikuKaart.InTransaction()) trIsikuKaart.RollbackRetaining();
    const int key = cardKey();
    if (key < 1) return false;
    spCancelIsikuKaart.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(key);
    spCancelIsikuKaart.ParamByName(QStringLiteral("VERSIOON")).setAsInteger(cardVersion());
    spCancelIsikuKaart.ExecProc();
    const int oldVersion = spCancelIsikuKaart.ParamByName(QStringLiteral("OLD_VERSIOON")).AsInteger();
    trIsikuKaart.CommitRetaining();
    // If version 4 is cancelled and the procedure names 3, the card opens again at version 3. With
    // no earlier version the card is not reopened and the caller gets false.
    if (oldVersion > 0) {
        CardId = key;
        CardVersion = oldVersion;
        Open(false);
    }
    return oldVersion > 0;
}

bool TdmIsikuKaart::Delete(bool restore)
{
    const int key = cardKey();
    if (key < 1) return false;
    spKustutaIsikuKaart.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(key);
    spKustutaIsikuKaart.ParamByName(QStringLiteral("VERSIOON")).setAsInteger(cardVersion());
    // One procedure serves both directions: 1 brings a deleted card back and 0 deletes it.
    spKustutaIsikuKaart.ParamByName(QStringLiteral("TAASTA")).setAsInteger(restore ? 1 : 0);
    spKustutaIsikuKaart.ExecProc();
    const int version = spKustutaIsikuKaart.ParamByName(QStringLiteral("OUT_VERSIOON")).AsInteger();
    trIsikuKaart.CommitRetaining();
    // The card stays open after a deletion, so its row is read again to show the new state.
    refreshCard();
    return version > 0;
}

void TdmIsikuKaart::LinkAllkonto()
{
    // The link is stored under the card's key, and a new card gets its key at the post. The post
    // also settles the name that is used for the search below.
    if (quIsikuKaart.Editing()) quIsikuKaart.Post();
    checkEditable();

    trIsikuKaart.ensureStarted();
    // Only the first account of the group is taken. The statement is closed before the chooser
    // opens, and without an account the work ends here with a message.
    sqlOtsiAkIsikKonto.ExecQuery();
    const QString account = sqlOtsiAkIsikKonto.Eof() ? QString() : sqlOtsiAkIsikKonto.AsString(0).trimmed();
    sqlOtsiAkIsikKonto.Close();
    if (account.isEmpty()) {
        ui::messageBox(ui::mtError, ui::titleError(),
            _(QStringLiteral("Viga:")) + QLatin1Char(' ') + _(QStringLiteral("Ei leia sobivat kontot!")),
            ui::mbOK);
        throw db::Abort();
    }

    const QString fullName = quIsikuKaart.FieldByName(QStringLiteral("EESNIMI"))->AsString()
        + QLatin1Char(' ') + quIsikuKaart.FieldByName(QStringLiteral("PERENIMI"))->AsString();
    db::Field *linked
        = quIsikuAllkVast.Active() ? quIsikuAllkVast.FindField(QStringLiteral("ALLKONTO_NR")) : nullptr;
    // The search starts from the sub-account already linked, so that the user sees it again;
    // without one it starts from the person's name.
    const QString search = !linked || linked->IsNull() ? fullName : linked->Text();

    QString chosenName;
    const QString chosen
        = registers::ChooseAllkonto(search, &trIsikuKaart, account, true, &chosenName, fullName, true)
              .trimmed();
    // A cancelled choice gives an empty text and a text that is no number converts to 0; in both
    // cases the present link is left alone.
    const int subAccount = chosen.isEmpty() ? 0 : chosen.toInt();
    if (subAccount <= 0) return;

    QString ownerName;
    int ownerState = 0, ownerVersion = 0;
    const int owner = finders::FindAllkontoIsikud(
        subAccount, PersonGroup, trIsikuKaart, &ownerVersion, &ownerState, &ownerName);
    // The sub-account can be taken when no card holds it, when this card already holds it, or when
    // the holder's state is 2. Otherwise nothing is changed, and the user is offered the card that
    // holds it.
    if (owner == 0 || owner == cardKey() || ownerState == 2) {
        finders::SetIsikuAkSeos(cardKey(), PersonGroup, trIsikuKaart, subAccount);
        // The link was written past the query, so the list is read again; Save looks for the
        // sub-account there.
        reopen(quIsikuAllkVast);
        return;
    }
    const QString question
        = FillPlaces(
              _(QStringLiteral("Allkonto nr '%s' on juba seotud isikukaardiga '%s', isiku nimi '%s'.")),
              { QString::number(subAccount), QString::number(owner), ownerName })
        + QStringLiteral("\r\n") + _(QStringLiteral("Avame isikukaardi?"));
    if (ui::messageBox(ui::mtConfirmation, ui::titleInformation(), question, ui::mbYesNo) == ui::mrYes)
        registers::Require(registers::Links().OpenPersonCard, "Isikukaart")(owner, ownerVersion);
}

// --- rules of the rows ------------------------------------------------------------------------

void TdmIsikuKaart::checkEditable()
{
    const int state = GetState();
    // Only states 5 and 3 allow changes. The message is shown here, and the abort then stops the
    // edit without a second one.
    if (state == 5 || state == 3) return;
    ui::messageBox(
        ui::mtWarning, ui::titleWarning(), _(QStringLiteral("Dokument ei ole muutmise seisus!")), ui::mbOK);
    throw db::Abort();
}

void TdmIsikuKaart::quIsikuKaartBeforeEdit(db::DataSet &)
{
    checkEditable();
}

void TdmIsikuKaart::PostMasterBeforeDetailChange(db::DataSet &dataSet)
{
    // The card is posted first, so the state checked next is that of the row the list will hang
    // on. An abort from either step keeps the list row from being changed.
    TFieldHandlers::PostMasterBeforeDetailChange(dataSet);
    checkEditable();
}

void TdmIsikuKaart::quIsikuKaartNewRecord(db::DataSet &dataSet)
{
    // The 5 given to STATE is one of the two states that checkEditable accepts, so the lists of a
    // new card can be filled right away.
    for (const auto &[name, value] : CardDefaults)
        dataSet.FieldByName(QLatin1String(name))->setAsInteger(value);
}

void TdmIsikuKaart::quIsikuKaartBeforePost(db::DataSet &dataSet)
{
    db::Field *key = dataSet.FieldByName(QStringLiteral("I_K_ID"));
    // Only a row without a key asks for one, so a card posted again keeps its number. The
    // statement is closed after its one value has been read.
    if (key->IsNull()) {
        trIsikuKaart.ensureStarted();
        sqlUusIsikutePohi.ExecQuery();
        key->setAsInteger(sqlUusIsikutePohi.AsInteger(0));
        sqlUusIsikutePohi.Close();
    }
    db::Field *started = dataSet.FieldByName(QStringLiteral("TOOSUHE_ALATES"));
    // For a new card the changes must take effect no later than employment starts. With a start of
    // 10 May an empty date or 15 May becomes 10 May, while 1 May stays. Later edits of the card
    // leave the date alone.
    if (dataSet.State() == db::DataSetState::Insert && !started->IsNull()) {
        db::Field *effective = dataSet.FieldByName(QStringLiteral("MUUDAT_JOUST_ALATES"));
        if (effective->IsNull() || effective->AsDate() > started->AsDate())
            effective->setAsDate(started->AsDate());
    }
    db::Field *payDay = dataSet.FieldByName(QStringLiteral("MAKSE_PAEV_ERI"));
    // A day of the month below 1 has no meaning, so a typed 0 is stored as no special pay day.
    if (!payDay->IsNull() && payDay->AsInteger() < 1) payDay->Clear();
}

void TdmIsikuKaart::quIsikuKaartAfterPost(db::DataSet &dataSet)
{
    // A new card has its key only now; from here on Open finds the posted row and not the empty
    // card it started from.
    CardId = dataSet.FieldByName(QStringLiteral("I_K_ID"))->AsInteger();
    CardVersion = dataSet.FieldByName(QStringLiteral("VERSIOON"))->AsInteger();
}

void TdmIsikuKaart::OnDateFieldSetText(db::Field &field, const QString &text)
{
    Main->FieldHandlers->OnDateFieldSetText(field, text);
}

void TdmIsikuKaart::OnNumericFieldSetText(db::Field &field, const QString &text)
{
    TFieldHandlers::OnNumericFieldSetText(field, text);
}

void TdmIsikuKaart::OnSetInputTextCheck(db::Field &field, const QString &text)
{
    // An emptied cell needs no finder. Lookup fields are passed over, as they follow their code:
    // for AMET_KOOD it is enough to clear AMET_ID, and the code and name empty themselves.
    if (text.isEmpty()) {
        db::DataSet &ds = *field.dataSet();
        for (const QString &name : clearedWith(field.FieldName()))
            if (db::Field *f = ds.FindField(name); f && !f->IsLookup()) f->Clear();
        return;
    }
    registers::Require(registers::Links().LookupField, "Valikuloend")(field, text, &trIsikuKaart, false);
}

QString TdmIsikuKaart::quIsikuKaartSTATEGetText(const db::Field &field, bool display)
{
    return TCodeTextsModule::OnDokStateFieldGetText(field, display);
}

QString TdmIsikuKaart::quIsikuKaartMUUDAT_POHJUSGetText(const db::Field &field, bool display)
{
    return TdmIsikuKaardid::OnMuudatPohjusGetText(field, display);
}

QString TdmIsikuKaart::quAmetidAMET_IDGetText(const db::Field &field, bool)
{
    // The code stands in for the id in the display and in the edit text alike, so the user never
    // meets the number that is stored.
    const db::Field *code = field.dataSet()->FindField(QStringLiteral("AMET_KOOD"));
    return code ? code->AsString().trimmed() : QString();
}

void TdmIsikuKaart::quAmetidAMET_IDSetText(db::Field &field, const QString &text)
{
    // Handed on under the name AMET_KOOD, because the table of lookup fields knows that column and
    // not AMET_ID; an empty text thereby clears the whole position.
    OnSetInputTextCheck(*field.dataSet()->FieldByName(QStringLiteral("AMET_KOOD")), text);
}

void TdmIsikuKaart::quMvTuluArvestBeforePost(db::DataSet &dataSet)
{
    const db::Field *to = dataSet.FieldByName(QStringLiteral("KUNI_KUUP"));
    // A period without an end is allowed. A period may also end on the day it begins; only an
    // earlier end is refused. The disability pension list uses the same check.
    if (to->IsNull()) return;
    if (to->AsDate() < dataSet.FieldByName(QStringLiteral("ALATES_KUUP"))->AsDate()) {
        ui::messageBox(ui::mtError, ui::titleError(),
            personCardError(_(QStringLiteral("Perioodi lõpp ei saa olla väiksem perioodi algusest!"))),
            ui::mbOK);
        throw db::Abort();
    }
}

QString TdmIsikuKaart::quMvTuluArvestMAX_MV_TULUGetText(const db::Field &field, bool display)
{
    const db::DataSet &ds = *field.dataSet();
    // A list without rows would otherwise show the text for a missing amount. A first row still
    // being typed is let through, as it has a value to show.
    if (ds.IsEmpty() && !ds.Editing()) return QString();
    if (!display) return field.IsNull() ? QString() : field.AsString();
    // A missing amount has a meaning of its own and is shown in words, but only for display; the
    // edit text above stays empty, so the words cannot be saved as a number.
    if (field.IsNull()) return _(QStringLiteral("(vastavalt seadusele)"));
    return db::formatFloat(QStringLiteral("#,##0.00"), field.AsFloat());
}

void TdmIsikuKaart::quIsikuPangaKontoNewRecord(db::DataSet &dataSet)
{
    // A new account is taken for the pay account. When the person already has a valid one, the
    // mark must be removed from one of them, or payrollSaveError refuses the card.
    dataSet.FieldByName(QStringLiteral("I_PK_ON_PALGAKONTO"))->setAsInteger(1);
}

void TdmIsikuKaart::quIsikuPangaKontoBeforePost(db::DataSet &dataSet)
{
    const QString bban = dataSet.FieldByName(QStringLiteral("I_PK_PKONTO_NR"))->AsString().trimmed();
    const QString iban = dataSet.FieldByName(QStringLiteral("I_PK_IBAN"))->AsString().trimmed();
    // Either number is enough, and an IBAN is checked whatever the country of the bank.
    if (bban.isEmpty() && iban.isEmpty())
        throw EAppError(_(QStringLiteral("Pangakonto number BBAN ja/või IBAN on kohustuslik täita")));
    if (!iban.isEmpty() && !IsValidIban(iban))
        throw EAppError(FillPlaces(_(QStringLiteral("'%s' ei ole sobiv IBAN")), { iban }));
    const QString home = Main->GetHomeCountryCode();
    const bool homeBank = dataSet.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString().trimmed() == home;
    // The local number can be checked only by the rules of the home country; for a bank elsewhere,
    // or a row with the IBAN alone, the checks end here.
    if (!homeBank || bban.isEmpty()) return;
    // The two calls of IsValidBban ask different things: with false the number must pass to be
    // stored at all, with true it must pass to be turned into an IBAN.
    if (!IsValidBban(bban, false)) {
        QString country = Main->Caches->GetCountryName(home, 0);
        if (country.isEmpty()) country = home;
        throw EAppError(FillPlaces(
            _(QStringLiteral("'%s' ei ole sobiv %s pangakonto number (BBAN)")), { bban, country }));
    }
    // Fills only a missing IBAN; one that was typed is kept, even when it names another account.
    if (iban.isEmpty() && IsValidBban(bban, true))
        dataSet.FieldByName(QStringLiteral("I_PK_IBAN"))->setAsString(BbanToIban(bban));
}

void TdmIsikuKaart::quIsikuPangaKontoI_PK_PKONTO_NRSetText(db::Field &field, const QString &text)
{
    const QString number = text.trimmed();
    if (number.isEmpty()) {
        field.Clear();
        return;
    }
    // Stored before any check, so that a number which gives no IBAN still stays in the cell;
    // quIsikuPangaKontoBeforePost decides whether the row may be saved.
    field.setAsString(number);
    db::DataSet &row = *field.dataSet();
    if (row.FieldByName(QStringLiteral("RIIGI_KOOD"))->AsString().trimmed() != Main->GetHomeCountryCode()
        || !IsValidBban(number, true))
        return;
    const QString iban = BbanToIban(number);
    db::Field *ibanField = row.FieldByName(QStringLiteral("I_PK_IBAN"));
    // Compared without spaces, so an IBAN typed in groups, such as "AB12 3456" against "AB123456",
    // is not rewritten when it means the same account. One that differs is replaced.
    if (RemoveSpaces(ibanField->AsString()) != RemoveSpaces(iban)) ibanField->setAsString(iban);
}

void TdmIsikuKaart::quIsikuPangaKontoI_PK_IBANSetText(db::Field &field, const QString &text)
{
    const QString iban = text.trimmed().toUpper();
    if (iban.isEmpty()) {
        field.Clear();
        return;
    }
    field.setAsString(iban);
    // An IBAN from another country, or one not yet valid, stays as typed and leaves the local
    // number alone; the length test keeps a bare country code out. The refusal of a wrong one
    // waits until the row is posted.
    if (iban.size() <= 2 || !iban.startsWith(Main->GetHomeCountryCode()) || !IsValidIban(iban)) return;
    const QString number = IbanToBban(iban);
    if (number.isEmpty()) return;
    db::Field *numberField = field.dataSet()->FieldByName(QStringLiteral("I_PK_PKONTO_NR"));
    if (RemoveSpaces(numberField->AsString()) != RemoveSpaces(number)) numberField->setAsString(number);
}

void TdmIsikuKaart::quIsikuPohiPuhkusNewRecord(db::DataSet &dataSet)
{
    // Only the first row starts with the employment. The start date is part of the key, so the
    // same date given to a second row would clash with the first.
    if (dataSet.RecordCount() > 0) return;
    const db::Field *started = quIsikuKaart.FieldByName(QStringLiteral("TOOSUHE_ALATES"));
    if (!started->IsNull())
        dataSet.FieldByName(QStringLiteral("IPP_ALATES_KUUP"))->setAsDate(started->AsDate());
}

void TdmIsikuKaart::quIsikuTmMaaradNewRecord(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("TM_PIIR_PER_LIIK"))->setAsInteger(0);
}

QString TdmIsikuKaart::quIsikuTmMaaradTM_PIIR_PER_LIIKGetText(const db::Field &field, bool display)
{
    if (field.IsNull()) return QString();
    const int kind = field.AsInteger();
    // Only the display turns 0 and 1 into words; the edit text is the number itself, and an
    // unknown kind shows its number in both.
    if (display && kind == 0) return _(QStringLiteral("Algusest"));
    if (display && kind == 1) return _(QStringLiteral("Kalendrikuu"));
    return QString::number(kind);
}

QString TdmIsikuKaart::lookupName(const QString &sql, const QVariant &code)
{
    trIsikuKaart.ensureStarted();
    // A statement of its own for each call, so that a handler which runs while another name is
    // being read does not disturb it. A code without a row gives an empty name, not an error.
    db::SqlStatement statement(&trIsikuKaart);
    statement.setSQL(sql);
    statement.ParamByName(QStringLiteral("KOOD")).setValue(code);
    statement.ExecQuery();
    return statement.Eof() ? QString() : statement.AsString(0).trimmed();
}

// --- opening balances -------------------------------------------------------------------

void TdmIsikuKaart::quIsikuAlgSaldodNewRecord(db::DataSet &dataSet)
{
    // No balance date is known yet, so today's base currency is taken.
    dataSet.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(Main->GetBaseCurrency(QDate::currentDate()));
    // The insert writes every column: the table's defaults are the row's.
    for (int month = 1; month <= 6; ++month)
        for (const char *column : { "EELM_PER_TASUD_", "EELM_PER_PAEVAD_" })
            dataSet.FieldByName(QLatin1String(column) + QString::number(month))->setAsInteger(0);
    // Zero here also satisfies quIsikuAlgSaldodBeforePost, which asks for a currency only beside
    // an amount other than zero.
    dataSet.FieldByName(QStringLiteral("MVT_ALGSUMMA"))->setAsInteger(0);
}

void TdmIsikuKaart::quIsikuAlgSaldodALGSALDO_KUUPChange(db::Field &field)
{
    db::Field *currency = field.dataSet()->FieldByName(QStringLiteral("VAL_KOOD"));
    // A currency already in the row is kept, whether typed or set with the new row, so a change of
    // date fills in only a currency that has been cleared.
    if (!currency->AsString().trimmed().isEmpty()) return;
    currency->setAsString(Main->GetBaseCurrency(field.IsNull() ? QDate::currentDate() : field.AsDate()));
}

void TdmIsikuKaart::quIsikuAlgSaldodBeforePost(db::DataSet &dataSet)
{
    // A column the query lacks and a null both count as zero, so the loop below needs no tests of
    // its own.
    const auto amount = [&dataSet](const QString &name) {
        const db::Field *f = dataSet.FindField(name);
        return f && !f->IsNull() ? f->AsFloat() : 0.0;
    };
    for (int month = 1; month <= 6; ++month) {
        const QString n = QString::number(month);
        // Each month has its own currency column. An amount of 500 in EELM_PER_TASUD_3 needs a
        // code in EP_TASUD_VAL_KOOD_3, and the codes of other months do not help; a month with
        // both sums at zero may go without.
        if ((amount(QStringLiteral("EELM_PER_TASUD_") + n) != 0
                || amount(QStringLiteral("EELM_PER_TASUD_K_") + n) != 0)
            && dataSet.FieldByName(QStringLiteral("EP_TASUD_VAL_KOOD_") + n)->AsString().trimmed().isEmpty())
            throw EAppError(_(QStringLiteral("Algsaldos eelm.per.tasusumma valuuta määramata")));
    }
    // The carried-over tax-free sum takes its currency from VAL_KOOD, the currency of the whole
    // row, and not from one of the monthly columns.
    if (amount(QStringLiteral("MVT_ALGSUMMA")) != 0
        && dataSet.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Algsaldos edasikantud mv. tulusumma valuuta määramata")));
}
