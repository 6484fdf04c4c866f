/*
 * Holds the queries behind the employee card windows, the labels and handlers of the card fields,
 * and the card's dealings with the funded-pension and employment registers. Card queries run on
 * the company database in trIsikuKaardid, the classifier lists on the common database in the main
 * module's transaction. A card dataset gets its labels and handlers in AfterOpen, through
 * SetupCardFields. The constructor sets up the queries, opens the classifier lists and publishes
 * the object, which PersonCardsModule() hands out; CompanyClosing shuts the company side and
 * leaves the lists open.
 */
#include "common/registers/personcards.h"

#include "common/dbcore/codetexts.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/registers/personexport.h"
#include "common/registers/registerlinks.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QHash>
#include <QPalette>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <memory>

// The module in use, or null before one is built and after it is destroyed. It does not own the
// object.
TdmIsikuKaardid *dmIsikuKaardid = nullptr;

namespace
{

// The labels of the card columns, untranslated; the columns not listed show
// their names.
const QHash<QString, QString> &cardLabels()
{
    // Filled once, on the first call. The labels go through _() where they are used and not here,
    // or the table would keep the language of that first call.
    static const QHash<QString, QString> labels {
        { QStringLiteral("I_K_ID"), QStringLiteral("ID") },
        { QStringLiteral("EESNIMI"), QStringLiteral("Eesnimi") },
        { QStringLiteral("PERENIMI"), QStringLiteral("Perenimi") },
        { QStringLiteral("ISIKUKOOD"), QStringLiteral("Isikukood") },
        { QStringLiteral("SYNNIAEG"), QStringLiteral("Sünniaeg") },
        { QStringLiteral("ISIKU_SEOS_LIIK"), QStringLiteral("Isiku tüüp") },
        { QStringLiteral("TOOSUHE_ALATES"), QStringLiteral("Töötab alates") },
        { QStringLiteral("TOOSUHTE_LOPP"), QStringLiteral("Töösuhe lõpetatud") },
        { QStringLiteral("TEL"), QStringLiteral("Telefon") },
        { QStringLiteral("TEL2"), QStringLiteral("Telefon2") },
        { QStringLiteral("E_POST"), QStringLiteral("E-post") },
        { QStringLiteral("FAX"), QStringLiteral("Faks") },
        { QStringLiteral("AADRESS"), QStringLiteral("Elukoht") },
        { QStringLiteral("POSTIINDEX"), QStringLiteral("Postiindeks") },
        { QStringLiteral("RIIGI_KOOD"), QStringLiteral("Riik") },
        { QStringLiteral("HARID_TASE_NIMI"), QStringLiteral("Haridustase") },
        { QStringLiteral("ISIK_DOK_NIMI"), QStringLiteral("Dokument") },
        { QStringLiteral("ISIK_DOK_NR"), QStringLiteral("Dok. nr") },
        { QStringLiteral("ISIK_DOK_VALJASTAJA"), QStringLiteral("Dok. väljastaja") },
        { QStringLiteral("ISIK_DOK_VALJAST_RIIK"), QStringLiteral("Dok. väljastanud riik") },
        { QStringLiteral("ISIK_DOK_VALJASTATUD"), QStringLiteral("Dok. väljastatud") },
        { QStringLiteral("ISIK_DOK_KEHTIV_KUNI"), QStringLiteral("Dok. kehtiv kuni") },
        { QStringLiteral("TOOLUBA_KUNI"), QStringLiteral("Tööluba kuni") },
        { QStringLiteral("ELAMISLUBA_KUNI"), QStringLiteral("Elamisluba kuni") },
        { QStringLiteral("TL_LOPET_LIIK_NIMI"), QStringLiteral("Lõpetamise alus") },
        { QStringLiteral("KOG_PENS_ALATES"), QStringLiteral("Kogumispension alates") },
        { QStringLiteral("KOG_PENS_ERI_1"), QStringLiteral("Kp avaldus §67.1 (4)") },
        { QStringLiteral("KOG_PENS_ERI_2"), QStringLiteral("Kp avaldus §67.2 (1)") },
        { QStringLiteral("KOG_PENS_KUNI"), QStringLiteral("Kogumispension kuni") },
        { QStringLiteral("ON_RESIDENT"), QStringLiteral("Resident") },
        { QStringLiteral("TOOKOHT_RIIGIS"), QStringLiteral("Töökoht riigis") },
        { QStringLiteral("JUHATUSE_LIIGE"), QStringLiteral("Juhatuse liige") },
        { QStringLiteral("NOUKOGU_LIIGE"), QStringLiteral("Nõukogu liige") },
        { QStringLiteral("OSALUSE_MAAR"), QStringLiteral("Osaluse %") },
        { QStringLiteral("MUUDAT_JOUST_ALATES"), QStringLiteral("Muudatused jõustuvad alates") },
        { QStringLiteral("MUUDAT_KIRJELDUS"), QStringLiteral("Muudatuste alused") },
        { QStringLiteral("MUUDAT_POHJUS"), QStringLiteral("Muutmise põhjus") },
        { QStringLiteral("STATE"), QStringLiteral("Seisund") },
        { QStringLiteral("OBJKL_KOOD"), QStringLiteral("Obkl") },
        { QStringLiteral("PROJEKT_ID"), QStringLiteral("Projekt") },
        { QStringLiteral("LEPING_ID"), QStringLiteral("Leping") },
        { QStringLiteral("TOR_TOOT_LIIK_ID"), QStringLiteral("TÖR töötamise liik") },
        { QStringLiteral("TOR_TOOT_ID"), QStringLiteral("TÖR ID") },
        { QStringLiteral("OSALISE_TOOAJA_MAAR"), QStringLiteral("Osalise tööaja määr") },
        { QStringLiteral("EXT_I_K_ID"), QStringLiteral("Väline kood") },
        // The columns the list shows beyond those in words: a pick list of
        // persons shows every column.
        { QStringLiteral("ISIK_KOGUNIMI"), QStringLiteral("Nimi") },
        { QStringLiteral("ISIK_DOK_FAIL"), QStringLiteral("Dokumendi fail") },
        { QStringLiteral("ISIK_DOK_FAILINIMI"), QStringLiteral("Dokumendi failinimi") },
        { QStringLiteral("ISIK_PILT_FAIL"), QStringLiteral("Pilt") },
        { QStringLiteral("ISIK_PILT_FAILINIMI"), QStringLiteral("Pildi failinimi") },
        { QStringLiteral("TOOAEG_KASITSI"), QStringLiteral("Tööaeg käsitsi") },
        { QStringLiteral("PALK_YLEK_SULAS"), QStringLiteral("Palk sularahas") },
        { QStringLiteral("PENSIONAR_ALATES"), QStringLiteral("Pensionär alates") },
        { QStringLiteral("MAKSE_PAEV_ERI"), QStringLiteral("Maksepäev") },
        { QStringLiteral("TOOVOIMETUSPENSIONAR"), QStringLiteral("Töövõimetuspensionär") },
        { QStringLiteral("ISIKUKOOD_FIR_RIIK"), QStringLiteral("Isikukoodi riik") },
        { QStringLiteral("A1_E101_TOEND_RIIGI_KOOD"), QStringLiteral("A1/E101 tõendi riik") },
    };
    return labels;
}

// The name column that a code column of a card looks up.
QString lookedUpName(const QString &codeField)
{
    // The empty result doubles as a test: SetupCardFields takes a field for a code column when a
    // name comes back for it.
    if (codeField == QLatin1String("HARID_TASE_KOOD")) return QStringLiteral("HARID_TASE_NIMI");
    if (codeField == QLatin1String("ISIK_DOK_KOOD")) return QStringLiteral("ISIK_DOK_NIMI");
    if (codeField == QLatin1String("TL_LOPET_LIIK_KOOD")) return QStringLiteral("TL_LOPET_LIIK_NIMI");
    return QString();
}

// A date of the card; the old zero date and what comes before count as none.
QDate cardDate(const db::DataSet &card, const char *name)
{
    // A column the dataset does not have reads as no date, the same as null. The limit itself is
    // excluded: 30.12.1899 gives an invalid date, 31.12.1899 is the first one accepted.
    const db::Field *field = card.FindField(QLatin1String(name));
    if (!field || field->IsNull()) return QDate();
    const QDate date = field->AsDate();
    return date.isValid() && date > QDate(1899, 12, 30) ? date : QDate();
}

bool cardFlag(const db::DataSet &card, const char *name)
{
    // A missing column, null, 0 and a negative number all read as false.
    const db::Field *field = card.FindField(QLatin1String(name));
    return field && !field->IsNull() && field->AsInteger() > 0;
}

// Replaces each %s in the format with the value by plain text replacement. It works on a copy,
// because QString::replace changes the string it is called on.
QString percentS(const QString &format, const QString &value)
{
    QString text = format;
    return text.replace(QStringLiteral("%s"), value);
}

// Table and order go into the SQL text as they are, so pass names fixed in the code, as build()
// does, and no typed text.
void prepareCodeList(db::Query &list, const QString &table, const QString &order)
{
    list.Name = table;
    list.ReadOnly = true;
    list.setSQL(QStringLiteral("select * from ") + table + QStringLiteral(" order by ") + order);
}

} // namespace

// --- TIKPInfo ---------------------------------------------------------------------------

bool TIKPInfo::operator==(const TIKPInfo &other) const
{
    if (Valid != other.Valid || Message != other.Message || PersonCode != other.PersonCode
        || Joined != other.Joined)
        return false;
    // For a person who has not joined, the dates and applications carry no meaning, so two such
    // answers are equal whatever those members hold. Further on, the end dates are compared when
    // both sides have one.
    if (!Joined) return true;
    return Start == other.Start && HasEnd == other.HasEnd && (!HasEnd || End == other.End)
        && Application2010 == other.Application2010 && Application2014 == other.Application2014;
}

// --- TdmIsikuKaardid ------------------------------------------------------------------------

TdmIsikuKaardid::TdmIsikuKaardid(TdmTolvarMainData &main, QObject *owner)
    : QObject(owner)
    , trIsikuKaardid(&main.dbFirma)
    , quIsikuKaardid(&main.dbFirma, &trIsikuKaardid)
    , quIsikuKaardidMdi(&main.dbFirma, &trIsikuKaardid)
    , quIsikuKaardiAjalugu(&main.dbFirma, &trIsikuKaardid)
    , quOtsiAmet(&main.dbMainData, &main.trIsikuKlassif)
    , quAmetidL(&main.dbMainData, &main.trIsikuKlassif)
    , quKoikAmetid(&main.dbMainData, &main.trIsikuKlassif)
    , quHaridusTasemedL(&main.dbMainData, &main.trIsikuKlassif)
    , quIsikuDokLiigidL(&main.dbMainData, &main.trIsikuKlassif)
    , quTLLopetamLiigidL(&main.dbMainData, &main.trIsikuKlassif)
    , quTLPeatumLiigidL(&main.dbMainData, &main.trIsikuKlassif)
    , quTooTasuLiigidL(&main.dbMainData, &main.trIsikuKlassif)
    , quHaridusTasemed(&main.dbMainData, &main.trIsikuKlassif)
    , m_main(&main)
{
    setObjectName(QStringLiteral("dmIsikuKaardid"));
    // Has to come before the lists are opened below, as it gives them their SQL.
    build();
    // The classifier lists are shared by all companies: they open now, after
    // sign-in, whether a company is open or not.
    for (db::Query *list : { &quHaridusTasemedL, &quIsikuDokLiigidL, &quTLLopetamLiigidL, &quTLPeatumLiigidL,
             &quTooTasuLiigidL, &quKoikAmetid })
        list->Open();
    // This list has a parameter with no value yet, so it is prepared here and not opened with the
    // others.
    quAmetidL.Prepare();
    // Comes last so that an exception from an Open or Prepare above does not leave a half-built
    // module published.
    dmIsikuKaardid = this;
}

TdmIsikuKaardid::~TdmIsikuKaardid()
{
    // The test matters when a second module has been built meanwhile: destroying the first must
    // not take away the pointer to the second.
    if (dmIsikuKaardid == this) dmIsikuKaardid = nullptr;
}

void TdmIsikuKaardid::build()
{
    trIsikuKaardid.Params = db::ReadCommittedNoWait();

    quIsikuKaardid.Name = QStringLiteral("quIsikuKaardid");
    quIsikuKaardid.setSQL(QStringLiteral("select * from ISIKU_KAARDID"));
    // The handlers belong to fields, so they are set once the dataset is open. This also covers
    // the statement the card list puts in place of this select, whichever filters it was built
    // from.
    quIsikuKaardid.AfterOpen = [this](db::DataSet &ds) { SetupCardFields(ds); };
    finance::KeyFromGenerator(
        quIsikuKaardid, QStringLiteral("I_K_ID"), QStringLiteral("GEN_ISIKU_KAARDID_ID"));
    // The code lists are in the other database: the names cannot be joined.
    quIsikuKaardid.AddLookupField(QStringLiteral("HARID_TASE_NIMI"), QStringLiteral("HARID_TASE_KOOD"),
        quHaridusTasemedL, QStringLiteral("HARID_TASE_KOOD"), QStringLiteral("HARID_TASE_NIMI"));
    // The lookups draw on the classifier lists, which the constructor opens right after build()
    // and before the module can be reached through dmIsikuKaardid.
    quIsikuKaardid.AddLookupField(QStringLiteral("ISIK_DOK_NIMI"), QStringLiteral("ISIK_DOK_KOOD"),
        quIsikuDokLiigidL, QStringLiteral("ISIK_DOK_KOOD"), QStringLiteral("ISIK_DOK_NIMI"));
    quIsikuKaardid.AddLookupField(QStringLiteral("TL_LOPET_LIIK_NIMI"), QStringLiteral("TL_LOPET_LIIK_KOOD"),
        quTLLopetamLiigidL, QStringLiteral("TL_LOPET_LIIK_KOOD"), QStringLiteral("TL_LOPET_LIIK_NIMI"));

    // A card has one row for each version, so the update below is keyed by I_K_ID and VERSIOON
    // together. With the ID alone, a pension correction would overwrite all versions of the
    // person's card.
    quIsikuKaardidMdi.Name = QStringLiteral("quIsikuKaardidMdi");
    quIsikuKaardidMdi.setSQL(QStringLiteral("select * from ISIKU_KAARDID ORDER BY PERENIMI, EESNIMI"));
    quIsikuKaardidMdi.AfterOpen = [this](db::DataSet &ds) { SetupCardFields(ds); };
    // Only the pension check writes here; the card itself changes through
    // its versions in the card window.
    quIsikuKaardidMdi.Update.ModifySQL
        = QStringLiteral("update ISIKU_KAARDID set KOG_PENS_ALATES = :KOG_PENS_ALATES, KOG_PENS_KUNI = "
                         ":KOG_PENS_KUNI, KOG_PENS_ERI_1 = :KOG_PENS_ERI_1, KOG_PENS_ERI_2 = :KOG_PENS_ERI_2 "
                         "where I_K_ID = :OLD_I_K_ID and VERSIOON = :OLD_VERSIOON");
    // The two other codes get no name column in this dataset. OnKoodSetText allows for that by
    // testing whether the name field exists.
    quIsikuKaardidMdi.AddLookupField(QStringLiteral("TL_LOPET_LIIK_NIMI"),
        QStringLiteral("TL_LOPET_LIIK_KOOD"), quTLLopetamLiigidL, QStringLiteral("TL_LOPET_LIIK_KOOD"),
        QStringLiteral("TL_LOPET_LIIK_NIMI"));

    // Lists the versions of one card, oldest first. The I_K_ID parameter has to be set before
    // opening.
    quIsikuKaardiAjalugu.Name = QStringLiteral("quIsikuKaardiAjalugu");
    quIsikuKaardiAjalugu.ReadOnly = true;
    quIsikuKaardiAjalugu.setSQL(
        QStringLiteral("select I_K_ID, VERSIOON, STATE, MADE, MADE_BY, MUUDAT_JOUST_ALATES, "
                       "MUUDAT_KIRJELDUS, MUUDAT_POHJUS, "
                       "DELETED, DELETED_BY from ISIKU_KAARDID where I_K_ID = :I_K_ID order by VERSIOON"));
    quIsikuKaardiAjalugu.AfterOpen = [this](db::DataSet &ds) {
        // Goes first because it sets labels too: the titles below then replace them, "Muudatused
        // jõustuvad alates" by "Muudat.jõust.alates" for instance. In the other order the long
        // ones would win. The text handlers it installs stay in force.
        SetupCardFields(ds);
        // The history's own, shorter titles.
        db::SetDisplayLabels(ds,
            { { "I_K_ID", _(QStringLiteral("ID")) }, { "VERSIOON", _(QStringLiteral("Ver")) },
                { "STATE", _(QStringLiteral("Seisund")) },
                { "MUUDAT_JOUST_ALATES", _(QStringLiteral("Muudat.jõust.alates")) },
                { "MUUDAT_KIRJELDUS", _(QStringLiteral("Muudatuste kirjeldus")) },
                { "MUUDAT_POHJUS", _(QStringLiteral("Muutmise põhjus")) },
                { "MADE_BY", _(QStringLiteral("Tegija")) }, { "MADE", _(QStringLiteral("Tehtud")) },
                { "DELETED_BY", _(QStringLiteral("Kustutaja")) },
                { "DELETED", _(QStringLiteral("Kustutatud")) } });
    };

    // Ends in a blank so that an order clause can be added straight after it.
    static const QString occupationColumns = QStringLiteral(
        "select AMETID.AMET_ID, AMETI_TYYBID.AMET_KOOD, AMETI_TYYBID.AMET_TYYP_NIMETUS, AMETID.AMET_NIMI "
        "from AMETI_TYYBID join AMETID on AMETID.AMET_KOOD = AMETI_TYYBID.AMET_KOOD ");
    quOtsiAmet.Name = QStringLiteral("quOtsiAmet");
    quOtsiAmet.ReadOnly = true;
    quOtsiAmet.setSQL(
        occupationColumns + QStringLiteral("order by AMETI_TYYBID.AMET_KOOD, AMETID.AMET_NIMI"));

    // Finds a single occupation by AMET_ID; whoever opens it sets that parameter first.
    quAmetidL.Name = QStringLiteral("quAmetidL");
    quAmetidL.ReadOnly = true;
    quAmetidL.setSQL(
        QStringLiteral("select AMETID.AMET_ID as LAMET_ID, AMETI_TYYBID.AMET_KOOD as LAMET_KOOD, "
                       "AMETI_TYYBID.AMET_TYYP_NIMETUS, AMETID.AMET_NIMI as LAMET_NIMI "
                       "from AMETI_TYYBID join AMETID on AMETID.AMET_KOOD = AMETI_TYYBID.AMET_KOOD where "
                       "AMETID.AMET_ID = :AMET_ID"));

    // Reads AMETID without the join of quOtsiAmet, so an occupation whose AMET_KOOD has no row in
    // AMETI_TYYBID is listed here though it is absent there.
    quKoikAmetid.Name = QStringLiteral("quKoikAmetid");
    quKoikAmetid.ReadOnly = true;
    quKoikAmetid.setSQL(
        QStringLiteral("select AMETID.AMET_ID, AMETID.AMET_KOOD, AMETID.AMET_NIMI from AMETID "
                       "order by AMETID.AMET_ID"));

    prepareCodeList(
        quHaridusTasemedL, QStringLiteral("HARIDUSTASE_LIIGID"), QStringLiteral("HARID_TASE_KOOD"));
    prepareCodeList(quIsikuDokLiigidL, QStringLiteral("ISIK_DOK_LIIGID"), QStringLiteral("ISIK_DOK_KOOD"));
    prepareCodeList(
        quTLLopetamLiigidL, QStringLiteral("TL_LOPETAM_LIIGID"), QStringLiteral("TL_LOPET_LIIK_KOOD"));
    prepareCodeList(
        quTLPeatumLiigidL, QStringLiteral("TL_PEATUM_LIIGID"), QStringLiteral("TL_PEAT_LIIK_KOOD"));
    prepareCodeList(quTooTasuLiigidL, QStringLiteral("TOOTASU_LIIGID"), QStringLiteral("T_TASU_LIIK_KOOD"));

    // The editable counterpart of quHaridusTasemedL, which is read-only and feeds the name lookup.
    // The constructor does not open this one.
    quHaridusTasemed.Name = QStringLiteral("quHaridusTasemed");
    quHaridusTasemed.setSQL(QStringLiteral("select * from HARIDUSTASE_LIIGID order by HARID_TASE_KOOD"));
    finance::MakeEditable(quHaridusTasemed, QStringLiteral("HARIDUSTASE_LIIGID"),
        { QStringLiteral("HARID_TASE_KOOD"), QStringLiteral("HARID_TASE_NIMI") },
        { QStringLiteral("HARID_TASE_KOOD") });
    quHaridusTasemed.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "HARID_TASE_KOOD", _(QStringLiteral("Kood")) },
                { "HARID_TASE_NIMI", _(QStringLiteral("Nimi")) } });
        db::RequireFields(ds, { "HARID_TASE_KOOD" });
    };
}

// Closes the datasets first and then ends the transaction they read in. Work still uncommitted at
// this point is rolled back, so anything to be kept must be committed before the company closes.
void TdmIsikuKaardid::CompanyClosing()
{
    quIsikuKaardid.Close();
    quIsikuKaardidMdi.Close();
    quIsikuKaardiAjalugu.Close();
    if (trIsikuKaardid.InTransaction()) trIsikuKaardid.Rollback();
}

QString TdmIsikuKaardid::CardListSelect()
{
    // Leaves the table without an alias, so conditions that refer to ISIKU_KAARDID by name, such
    // as PersonCardNoPackageCondition(), can follow it.
    return QStringLiteral("select ISIKU_KAARDID.* from ISIKU_KAARDID");
}

QString TdmIsikuKaardid::CardFieldLabel(const QString &fieldName)
{
    // The search is case-sensitive and takes the column name as the database spells it: "EESNIMI"
    // gives its label, "eesnimi" comes back unchanged. The register notices use this to name a
    // missing field in their error texts.
    const auto found = cardLabels().constFind(fieldName);
    return found == cardLabels().constEnd() ? fieldName : _(found.value());
}

// Goes through the fields the dataset really has, so the same method serves full cards and the
// shorter version history. The first matching branch wins, which puts handlers chosen by name
// ahead of those chosen by type: KOG_PENS_ALATES, for one, has no branch by name and ends up with
// the date handler. The code and date handlers hold this module, so it must outlive every dataset
// set up here.
void TdmIsikuKaardid::SetupCardFields(db::DataSet &cards)
{
    for (int i = 0; i < cards.FieldCount(); ++i) {
        db::Field *field = cards.Fields(i);
        const QString &name = field->FieldName();
        const auto label = cardLabels().constFind(name);
        if (label != cardLabels().constEnd()) field->DisplayLabel = _(label.value());

        if (!lookedUpName(name).isEmpty()) {
            // The name beside it is what the user reads.
            field->Visible = false;
            field->OnSetText = [this](db::Field &f, const QString &text) { OnKoodSetText(f, text); };
        } else if (name == QLatin1String("MUUDAT_KIRJELDUS")) {
            field->OnGetText = &quIsikuKaardiAjaluguMUUDAT_KIRJELDUSGetText;
        } else if (name == QLatin1String("STATE")) {
            field->OnGetText = &OnStateGetText;
        } else if (name == QLatin1String("MUUDAT_POHJUS")) {
            field->OnGetText = &OnMuudatPohjusGetText;
        } else if (name == QLatin1String("ISIKU_SEOS_LIIK")) {
            field->OnGetText = &quIsikuKaardidISIKU_SEOS_LIIKGetText;
        } else if (name == QLatin1String("KOG_PENS_ERI_1") || name == QLatin1String("KOG_PENS_ERI_2")
            || name == QLatin1String("ON_RESIDENT") || name == QLatin1String("TOOKOHT_RIIGIS")
            || name == QLatin1String("JUHATUSE_LIIGE") || name == QLatin1String("NOUKOGU_LIIGE")) {
            field->OnGetText = &OnBoolJahEiGetText;
        } else if (field->DataType() == db::FieldType::Date || field->DataType() == db::FieldType::DateTime) {
            field->OnSetText = [this](db::Field &f, const QString &text) { OnDateFieldSetText(f, text); };
        } else if (field->DataType() == db::FieldType::Float) {
            field->OnSetText = &OnNumericFieldSetText;
        }
    }
    db::RequireFields(cards, { "I_K_ID", "EESNIMI", "PERENIMI" });
}

// --- field handlers ------------------------------------------------------------------------

void TdmIsikuKaardid::OnKoodSetText(db::Field &field, const QString &text)
{
    // An empty text removes the code directly, without going to the finder.
    if (text.isEmpty()) {
        field.Clear();
        // A lookup name follows its code by itself.
        db::Field *name = field.dataSet()->FindField(lookedUpName(field.FieldName()));
        // Where the name is an ordinary column, nothing else would empty it, and the old name
        // would stay beside a cleared code.
        if (name && !name->IsLookup()) name->Clear();
        return;
    }
    // The choice lists of these codes are in the common database.
    registers::Require(registers::Links().LookupField, "Otsija")(field, text, &m_main->trIsikuKlassif, false);
}

void TdmIsikuKaardid::OnDateFieldSetText(db::Field &field, const QString &text)
{
    m_main->FieldHandlers->OnDateFieldSetText(field, text);
}

void TdmIsikuKaardid::OnNumericFieldSetText(db::Field &field, const QString &text)
{
    TFieldHandlers::OnNumericFieldSetText(field, text);
}

QString TdmIsikuKaardid::quIsikuKaardiAjaluguMUUDAT_KIRJELDUSGetText(const db::Field &field, bool display)
{
    (void)display;
    if (field.IsNull()) return QString();
    QString text = field.AsString();
    // Each character is replaced by one blank, so the length stays the same: a line break stored
    // as "\r\n" turns into two blanks. This keeps a note of several lines on one grid row.
    for (QChar &c : text)
        if (c == QLatin1Char('\n') || c == QLatin1Char('\r') || c == QLatin1Char('\t')) c = QLatin1Char(' ');
    return text;
}

QString TdmIsikuKaardid::OnStateGetText(const db::Field &field, bool display)
{
    return TCodeTextsModule::OnDokStateFieldGetText(field, display);
}

QString TdmIsikuKaardid::OnMuudatPohjusGetText(const db::Field &field, bool display)
{
    (void)display;
    if (field.IsNull()) return QString();
    // A null or an unlisted number shows as an empty cell.
    switch (field.AsInteger()) {
    case 1:
        return _(QStringLiteral("Täiendused"));
    case 2:
        return _(QStringLiteral("Vigane"));
    default:
        return QString();
    }
}

QString TdmIsikuKaardid::quIsikuKaardidISIKU_SEOS_LIIKGetText(const db::Field &field, bool display)
{
    (void)display;
    if (field.IsNull()) return QString();
    // An unlisted kind shows its number, so the value can still be read in the grid, unlike an
    // unlisted change reason.
    switch (const int kind = field.AsInteger()) {
    case 0:
        return _(QStringLiteral("Töötaja"));
    case 1:
        return _(QStringLiteral("Muu"));
    default:
        return QString::number(kind);
    }
}

QString TdmIsikuKaardid::OnBoolJahEiGetText(const db::Field &field, bool display)
{
    return TFieldHandlers::OnBoolJahEiGetText(field, display);
}

// --- drawing --------------------------------------------------------------------------------

void TdmIsikuKaardid::DrawIsikudListColumnCell(
    QStyleOptionViewItem &option, const db::DataSet &cards, int row, const QDate &today)
{
    // Both columns are optional: a select without STATE has no deleted rows here, and one without
    // TOOSUHTE_LOPP has no leavers. The values come from valueAt for the given row, so the
    // dataset's cursor stays where it is.
    const db::Field *state = cards.FindField(QStringLiteral("STATE"));
    const db::Field *end = cards.FindField(QStringLiteral("TOOSUHTE_LOPP"));
    const QVariant stateValue = state ? cards.valueAt(row, state->Index()) : QVariant();
    const bool deleted = stateValue.isValid() && !stateValue.isNull() && stateValue.toInt() == 2;
    QDate endDate;
    if (end) {
        const QVariant value = cards.valueAt(row, end->Index());
        if (value.isValid() && !value.isNull()) endDate = value.toDate();
    }
    // A leaver is drawn normally to the end of the month in which the employment ended. With today
    // at 15 March 2024, an end date of 1 March stays plain and 29 February 2024 is struck out.
    const QDate monthStart(today.year(), today.month(), 1);
    if (!deleted && (!endDate.isValid() || endDate >= monthStart)) {
        // Turned off explicitly, in case the font passed in the option already has it on.
        option.font.setStrikeOut(false);
        return;
    }
    // Deleted cards turn grey as well, while leavers are only struck out. A selected row keeps its
    // highlight colours so that the text stays readable.
    if (deleted && !(option.state & QStyle::State_Selected)) {
        // Taken from the disabled group of the current palette, so the grey follows the user's
        // colour scheme. setColor without a group then applies it in all groups, whatever state
        // the cell is drawn in.
        const QColor grey = option.palette.color(QPalette::Disabled, QPalette::Text);
        option.palette.setColor(QPalette::Text, grey);
        option.palette.setColor(QPalette::WindowText, grey);
    }
    option.font.setStrikeOut(true);
}

// --- funded pension -------------------------------------------------------------------------

TIKPInfo TdmIsikuKaardid::GetCardPensionInfo(const db::DataSet &card) const
{
    // Puts the card's values into the same form as the register's answer, so that the two can be
    // compared with ==.
    TIKPInfo info;
    info.PersonCode = db::col::text(card, "ISIKUKOOD").trimmed();
    info.Valid = !info.PersonCode.isEmpty();
    const QDate start = cardDate(card, "KOG_PENS_ALATES");
    // The start date decides whether the person has joined. Without it the end date and the
    // application flags are not read, even if the card has them.
    if (!start.isValid()) return info;
    info.Joined = true;
    info.Start = start;
    const QDate end = cardDate(card, "KOG_PENS_KUNI");
    if (end.isValid()) {
        info.HasEnd = true;
        info.End = end;
    }
    info.Application2010 = cardFlag(card, "KOG_PENS_ERI_1");
    info.Application2014 = cardFlag(card, "KOG_PENS_ERI_2");
    return info;
}

// True means that the user agreed to the correction and it was handed to ApplyPensionInfo. The
// values are then in the dataset but not posted; saving them is up to the caller. A card without a
// personal code, an invalid answer, matching data, a correction that is not allowed and a cancel
// all return false.
bool TdmIsikuKaardid::CheckCardAgainstRegister(
    db::DataSet &card, bool correctingAllowed, const QString &title)
{
    const TIKPInfo own = GetCardPensionInfo(card);
    if (own.PersonCode.isEmpty()) return false;
    // The register is reached through two replaceable functions: one asks by personal code, the
    // other turns the answer into the text that opens each message below.
    const TIKPInfo answer
        = registers::Require(QueryPensionRegistry, "Kogumispensioni päring")(own.PersonCode);
    const QString description = registers::Require(DescribePensionAnswer, "Kogumispensioni päring")(answer);
    if (!answer.Valid) {
        ui::messageBox(ui::mtError, title, description);
        return false;
    }
    if (answer == own) {
        ui::messageBox(ui::mtCustom, title,
            description + QStringLiteral("\r\n\r\n")
                + _(QStringLiteral("Isikukaardil on korrektsed andmed")));
        return false;
    }
    // Left without closing punctuation, because the end depends on what follows: an exclamation
    // mark when correcting is not allowed, the question "korrigeerime?" when it is.
    QString text
        = description + QStringLiteral("\r\n\r\n") + _(QStringLiteral("Isikukaardil andmed erinevad"));
    if (!correctingAllowed) {
        ui::messageBox(ui::mtWarning, title, text + QLatin1Char('!'));
        return false;
    }
    text += QStringLiteral(", ") + _(QStringLiteral("korrigeerime?"));
    if (ui::messageBox(ui::mtConfirmation, title, text, ui::mbOK | ui::mbCancel) != ui::mrOk) return false;
    ApplyPensionInfo(card, answer);
    return true;
}

void TdmIsikuKaardid::ApplyPensionInfo(db::DataSet &card, const TIKPInfo &answer)
{
    // Keeps one person's answer off another person's card: if the code on the card is not the one
    // answered for, nothing is written.
    if (db::col::text(card, "ISIKUKOOD").trimmed() != answer.PersonCode) return;
    // A card already being edited or inserted continues in that state, and the changes join the
    // user's own.
    if (card.State() == db::DataSetState::Browse) card.Edit();

    // Writes where something differs and leaves equal fields alone. The comparison goes through
    // cardDate, so a stored 30.12.1899 counts as no date and gives way to a real one; when the
    // answer has no date, the field is not null and is cleared.
    const auto setDate = [&card](const char *name, bool set, const QDate &value) {
        db::Field *field = card.FieldByName(QLatin1String(name));
        if (set) {
            if (cardDate(card, name) != value) field->setAsDate(value);
        } else if (!field->IsNull()) {
            field->Clear();
        }
    };
    setDate("KOG_PENS_ALATES", answer.Joined, answer.Start);
    // Depends on Joined too, so an answer of "not joined" empties both dates, and the flags below
    // with them.
    setDate("KOG_PENS_KUNI", answer.Joined && answer.HasEnd, answer.End);

    // For a person who has joined, null and 0 both read as false, so a null flag stays null while
    // the answer is false and becomes 1 when it is true. For one who has not, the flag goes back
    // to null, not to 0.
    const auto setFlag = [&card, &answer](const char *name, bool value) {
        db::Field *field = card.FieldByName(QLatin1String(name));
        if (!answer.Joined) {
            if (!field->IsNull()) field->Clear();
        } else if (cardFlag(card, name) != value) {
            field->setAsInteger(value ? 1 : 0);
        }
    };
    setFlag("KOG_PENS_ERI_1", answer.Application2010);
    setFlag("KOG_PENS_ERI_2", answer.Application2014);
}

// --- employment register ------------------------------------------------------------------

void TdmIsikuKaardid::MakeRegisterNotice(
    db::DataSet &card, const QString &title, const QString &occupationCode)
{
    // The id chooses the kind of notice. Null or 0 means the employment is not registered yet and
    // gives a registration, even when the card has an end date. With an id, an end date makes it a
    // termination and no end date a change.
    const db::Field *registerIdField = card.FieldByName(QStringLiteral("TOR_TOOT_ID"));
    const int registerId = registerIdField->IsNull() ? 0 : registerIdField->AsInteger();
    const QDate end = cardDate(card, "TOOSUHTE_LOPP");

    int kind = TTorRegExp::Registration;
    QString question = _(QStringLiteral("Koostame töötamise registreerimise kande?"));
    if (registerId != 0) {
        kind = end.isValid() ? TTorRegExp::Termination : TTorRegExp::Change;
        question = end.isValid()
            ? _(QStringLiteral("Koostame töötamise registri kande töötamise lõpetamise kohta?"))
            : _(QStringLiteral("Koostame töötamise registri muutmiskande?"));
    }
    if (ui::messageBox(ui::mtConfirmation, title, question, ui::mbOK | ui::mbCancel) != ui::mrOk) return;

    const QString employmentKind = db::col::text(card, "TOR_TOOT_LIIK_ID").trimmed();
    const QDate start = cardDate(card, "TOOSUHE_ALATES");
    // The kind of work and the start date are demanded for a registration alone. The checks stand
    // before the folder and file steps, so an incomplete card creates nothing on disk.
    if (kind == TTorRegExp::Registration) {
        if (employmentKind.isEmpty())
            throw EAppError(percentS(
                _(QStringLiteral("%s määratama")), CardFieldLabel(QStringLiteral("TOR_TOOT_LIIK_ID"))));
        if (!start.isValid())
            throw EAppError(percentS(
                _(QStringLiteral("%s määratama")), CardFieldLabel(QStringLiteral("TOOSUHE_ALATES"))));
    }

    const QString personCode = db::col::text(card, "ISIKUKOOD").trimmed();
    QDate birthDate;
    QString surname, firstName;
    // Birth date and names are read when there is no personal code to identify the person, and
    // then all three are required. With a code they stay empty and go into the notice that way.
    if (personCode.isEmpty()) {
        birthDate = cardDate(card, "SYNNIAEG");
        surname = db::col::text(card, "PERENIMI").trimmed();
        firstName = db::col::text(card, "EESNIMI").trimmed();
        if (!birthDate.isValid() || surname.isEmpty() || firstName.isEmpty())
            throw EAppError(_(QStringLiteral(
                "Isikukoodi puudumisel on vajalik määrata sünniaeg, eesnimi ja perekonnanimi")));
    }

    QString terminationGround;
    // Translates the card's termination kind into the register's own code, TOR_TL_LOPET_KOOD.
    // Without an end date, or with a kind the list does not hold, the ground stays empty.
    if (end.isValid()) {
        // The codes are fixed-length texts: compared without their padding.
        const QString ground = db::col::text(card, "TL_LOPET_LIIK_KOOD").trimmed();
        if (!ground.isEmpty()) {
            if (!quTLLopetamLiigidL.Active()) quTLLopetamLiigidL.Open();
            // Moves the cursor of the shared list, so do not count on its position across this
            // call.
            for (quTLLopetamLiigidL.First(); !quTLLopetamLiigidL.Eof(); quTLLopetamLiigidL.Next())
                if (db::col::text(quTLLopetamLiigidL, "TL_LOPET_LIIK_KOOD").trimmed() == ground) {
                    terminationGround = db::col::text(quTLLopetamLiigidL, "TOR_TL_LOPET_KOOD").trimmed();
                    break;
                }
        }
    }

    // The folder (a missing one is made after a question; Cancel ends
    // silently), then the user's choice of file with the next free name.
    const QDate today = QDate::currentDate();
    const QString folder = m_main->GetCompanyDocSubDir(QStringLiteral("TooReg"), true, true, true, title);
    if (folder.isEmpty()) return;
    ui::FileRequest request;
    request.mode = ui::FileRequest::Save;
    request.caption = title;
    request.folder = folder;
    // Uses the same date as the writer below. Asking for the current date twice could give two
    // different days around midnight.
    request.fileName = TTorRegExp::NextFileName(folder, m_main->CompanyCode, today);
    request.filter = _(QStringLiteral("Tekstifailid (*.txt)|*.txt"));
    request.defaultExt = QStringLiteral("txt");
    request.overwritePrompt = false;
    const ui::FileChoice choice = ui::chooseFile(request);
    if (!choice.accepted || choice.files.isEmpty()) return;

    auto writer = std::make_unique<TTorRegExp>(choice.files.first(), today);
    try {
        // Places that do not apply to this notice get empty texts and invalid dates.
        // ExportTlPeatumineToTor fills the suspension ones through the same call, so keep the two
        // argument lists in step.
        writer->AddNotice(registerId, kind, personCode, birthDate, surname, firstName, start, employmentKind,
            QString(), occupationCode.trimmed(), QString(), end, terminationGround, QDate(), QDate(),
            QString(), QDate(), QString());
        writer->Finish(true);
    } catch (...) {
        // Finish is called on both ways out: with true once the notice is added, with false after
        // an exception, which then goes on to the caller. It can also follow a Finish(true) that
        // threw itself.
        writer->Finish(false);
        throw;
    }
    // Copied before the writer goes. The writer is destroyed ahead of the message, so it does not
    // stay alive while the box waits for the user.
    const QString fileName = writer->FileName();
    writer.reset();
    ui::messageBox(ui::mtInformation, title,
        percentS(_(QStringLiteral("Töötamise registri kanne salvestatud faili:\r\n%s")), fileName));
}

// Returns true once the notice is written, false when the user declines or no folder comes back. A
// missing start date or register id throws EAppError instead.
bool TdmIsikuKaardid::ExportTlPeatumineToTor(db::DataSet &suspension)
{
    const QString kind = db::col::text(suspension, "TOR_TL_PEAT_KOOD").trimmed();
    // Suspension rows come in two layouts, TL_P_ALGUS with TL_P_LOPP or PEAT_ALATES with
    // PEAT_KUNI. The presence of TL_P_ALGUS decides for both dates, so a row must not mix them.
    const bool ownDates = suspension.FindField(QStringLiteral("TL_P_ALGUS")) != nullptr;
    const QDate start = cardDate(suspension, ownDates ? "TL_P_ALGUS" : "PEAT_ALATES");
    const QDate end = cardDate(suspension, ownDates ? "TL_P_LOPP" : "PEAT_KUNI");
    // The start date is needed twice below, to find the card version and in the notice. An end
    // date may be absent; it then goes into the notice as an invalid date.
    if (!start.isValid())
        throw EAppError(_(QStringLiteral("Töölepingu peatamise alguskuupäev väärtustamata")));

    // The register knows the employment by the id of the card in force
    // when the suspension starts.
    int registerId = 0;
    QString fullName;
    {
        db::SqlStatement s(&trIsikuKaardid);
        trIsikuKaardid.ensureStarted();
        // Takes the highest version already in force on the start day. With version 1 in force
        // from 1 January and version 2 from 1 June, a suspension from 10 March uses version 1 and
        // one from 1 June version 2. A version without MUUDAT_JOUST_ALATES does not match, as a
        // comparison with null is not true.
        s.setSQL(QStringLiteral(
            "SELECT FIRST 1 TOR_TOOT_ID, ISIK_KOGUNIMI FROM ISIKU_KAARDID WHERE I_K_ID = :I_K_ID "
            "AND MUUDAT_JOUST_ALATES <= :KUUP ORDER BY VERSIOON DESC"));
        s.ParamByName(QStringLiteral("I_K_ID"))
            .setAsInteger(suspension.FieldByName(QStringLiteral("I_K_ID"))->AsInteger());
        s.ParamByName(QStringLiteral("KUUP")).setAsDate(start);
        s.ExecQuery();
        if (!s.Eof()) {
            registerId = s.IsNull(0) ? 0 : s.AsInteger(0);
            fullName = s.AsString(1).trimmed();
        }
        // The block ends here so that the statement is finished before the message boxes below
        // hold things up.
        s.Close();
    }
    // Reached both when no version was in force on that day and when the version found has no
    // register id.
    if (registerId == 0)
        throw EAppError(
            percentS(_(QStringLiteral("Isiku %s määratama")), CardFieldLabel(QStringLiteral("TOR_TOOT_ID"))));
    if (ui::messageBox(ui::mtConfirmation, fullName,
            _(QStringLiteral("Koostame töötamise registri kande töölepingu peatumise kohta?")),
            ui::mbOK | ui::mbCancel)
        != ui::mrOk)
        return false;

    const QDate today = QDate::currentDate();
    const QString folder = m_main->GetCompanyDocSubDir(QStringLiteral("TooReg"), true, true, true, fullName);
    if (folder.isEmpty()) return false;
    // The user is not asked for a file name here, unlike in MakeRegisterNotice: the next free name
    // in the folder is used as it is.
    TTorRegExp writer(TTorRegExp::NextFileName(folder, m_main->CompanyCode, today), today);
    try {
        // Sent as a change to a registered employment. The register id identifies it, so the
        // personal code, birth date and names are left empty.
        writer.AddNotice(registerId, TTorRegExp::Change, QString(), QDate(), QString(), QString(), QDate(),
            QString(), QString(), QString(), QString(), QDate(), QString(), start, start, kind, end,
            QString());
        writer.Finish(true);
    } catch (...) {
        writer.Finish(false);
        throw;
    }
    ui::messageBox(ui::mtInformation, fullName,
        percentS(_(QStringLiteral("Töötamise registri kanne salvestatud faili:\r\n%s")), writer.FileName()));
    return true;
}

namespace registers
{

TdmIsikuKaardid &PersonCardsModule()
{
    // Throws instead of returning null, so callers can use the reference without a check, even in
    // an initializer list as the card list does.
    if (!dmIsikuKaardid) throw EAppError(_(QStringLiteral("Isikukaartide moodul puudub")));
    return *dmIsikuKaardid;
}

} // namespace registers
