/*
 * Supplies the modal selection lists behind the finder's choosers: InstallChoosers puts a function
 * under a kind number, and that function gets a TChooserCall with the typed text and context keys
 * and writes the name and extra results back into it. A typical chooser builds a list form, sets
 * its filters, searches from the typed text through a ChooserPattern helper, shows the form
 * modally and returns the chosen code, or an empty string when the dialog is not confirmed. Code
 * tables without a form go through ChooserSimpleList. Choosers over the data modules' shared
 * queries use ChooserClosing or TGeneralChoice to release them, so the order in which locals are
 * declared matters.
 */
#include "common/registers/choosers.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/codetexts.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/tradelookups.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/registers/accountchoosers.h"
#include "common/registers/accountlists.h"
#include "common/registers/banks.h"
#include "common/registers/chartlist.h"
#include "common/registers/classifiers.h"
#include "common/registers/companycodes.h"
#include "common/registers/companyform.h"
#include "common/registers/contracts.h"
#include "common/registers/countries.h"
#include "common/registers/currencies.h"
#include "common/registers/financepartners.h"
#include "common/registers/partnerbankaccounts.h"
#include "common/registers/partnercontactlist.h"
#include "common/registers/partnerlist.h"
#include "common/registers/partnersatellites.h"
#include "common/registers/personcardlist.h"
#include "common/registers/personcardwindows.h"
#include "common/registers/personlists.h"
#include "common/registers/registerdata.h"
#include "common/registers/registerlinks.h"
#include "common/registers/simplelists.h"
#include "common/registers/subaccountsearch.h"
#include "common/registers/vatrateslist.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QLineEdit>

#include <memory>
#include <optional>

namespace
{

using finders::TChooserCall;

// Holds the one read-only source that SetCompanyReadOnlySource assigns and CompanyReadOnly calls;
// it is returned by reference so that both reach the same object.
std::function<int()> &companyReadOnlySource()
{
    // A function-local static is built on first use, so a setter called during start-up does not
    // depend on the initialisation order of other globals.
    static std::function<int()> source;
    return source;
}

// An empty text is not a number here, whatever IsDigitsOnly makes of it, so callers may pass
// trimmed input without testing it first.
bool ChooserDigits(const QString &text)
{
    return !text.isEmpty() && IsDigitsOnly(text);
}

// A list made for choosing: register flag off, constructed, and freed with
// the chooser whatever happens.
template <class L, class... A> std::unique_ptr<L> ChooserList(A &&...args)
{
    return std::unique_ptr<L>(TfmListBaas::NewList<L>(std::forward<A>(args)...));
}

// The form outlives the modal loop, because the caller still owns it; that is why choosers can
// read ResultCode and the other results after this returns true.
bool ChooserShow(TfmListBaas &list)
{
    // A result other than mrOk, such as closing the window, counts as no choice.
    return ui::execModal(&list) == ui::mrOk;
}

// The edit tells DoSearch which field the search starts from; null asks for a search that starts
// from no field and leaves the focus alone.
void ChooserSearch(TfmListBaas &list, QLineEdit *edit)
{
    if (edit) edit->setFocus();
    list.DoSearch(edit);
}

// A true result also means that GetDataSet() is not null, and callers rely on this when they call
// Locate on it without another test.
bool ChooserHasRows(TfmListBaas &list)
{
    const db::DataSet *ds = list.GetDataSet();
    return ds && ds->Active() && !ds->IsEmpty();
}

// Digits decide: a number goes into the code edit, anything else into the
// name edit; an empty text searches nothing before the list shows.
void ChooserPatternA(TfmListBaas &list, QLineEdit *code, QLineEdit *name, const QString &typed)
{
    const QString text = typed.trimmed();
    if (text.isEmpty()) return;
    // For example " 1200 " is trimmed to "1200" and goes into the code edit, while "12a" goes into
    // the name edit. The other edit is emptied so that an old value in it cannot narrow the
    // search.
    QLineEdit *fill = ChooserDigits(text) ? code : name;
    (fill == code ? name : code)->clear();
    fill->setText(text);
    ChooserSearch(list, fill);
}

// Code first: a number (or any text with byCode) is searched as a code; when
// that finds nothing, or the text is no code, it is searched as a name. An
// empty text lists every row.
void ChooserPatternB(TfmListBaas &list, QLineEdit *code, QLineEdit *name, const QString &typed, bool byCode)
{
    const QString text = typed.trimmed();
    code->clear();
    name->clear();
    if (text.isEmpty()) return ChooserSearch(list, nullptr);
    // With byCode false, "12" is tried as a code and, if no row comes back, as a name; "abc" goes
    // straight to the name search. With byCode true, "abc" is tried as a code first as well.
    if (byCode || ChooserDigits(text)) {
        code->setText(text);
        ChooserSearch(list, code);
        if (ChooserHasRows(list)) return;
        // The code must go before the name search, or both criteria would apply together and the
        // failed code would still exclude the rows.
        code->clear();
    }
    name->setText(text);
    ChooserSearch(list, name);
}

// Position only: the list is searched without a text, then stands on the
// row whose id is the text.
void ChooserPatternD(TfmListBaas &list, const QString &idField, const QString &typed)
{
    ChooserSearch(list, nullptr);
    const QString text = typed.trimmed();
    // The result of Locate is not looked at: an unknown id still leaves the full list to choose
    // from.
    if (!text.isEmpty() && ChooserHasRows(list)) list.GetDataSet()->Locate(idField, text);
}

// A simple selection list over a dataset that the data modules hold, as the
// code tables without a register of their own are chosen.
QString ChooserSimpleList(TChooserCall &call, const QString &caption, db::DataSet &list,
    const QString &keyField, const QString &displayField, bool trimKey = false)
{
    // The linked list function fills code and name and returns false when nothing is chosen. In
    // that case call.name keeps its old value and the result is empty. The initial text is passed
    // by pointer, so it lives in a local of its own for the length of the call.
    QString code, name;
    const QString initial = call.text;
    if (!registers::Require(registers::Links().LihtValikuList, "Valikunimekiri")(
            _(caption), list, keyField, displayField, QString(), QString(), nullptr, &initial, code, name))
        return QString();
    call.name = name;
    // With trimKey a key padded with blanks, such as "12  ", comes back as "12".
    return trimKey ? code.trimmed() : code;
}

// The modules' shared queries that a list showed are closed after the choice,
// so that the next list opens them afresh in its own transaction.
struct ChooserClosing {
    // Null is allowed and makes the destructor do nothing; ChoosePartnerFinKind uses that when it
    // has no lookup query to close.
    db::DataSet *dataSet = nullptr;
    // Locals are destroyed in reverse order, so a ChooserClosing declared before the list closes
    // the query after the form is gone, and after the return value has been taken from the form.
    ~ChooserClosing()
    {
        if (!dataSet) return;
        // An exception that left a destructor would end the program, so a failing Close is
        // swallowed and the choice still stands.
        try {
            dataSet->Close();
        } catch (...) {
        }
    }
};

// --- the kinds ----------------------------------------------------------------

QString ChooseKontoKind(TChooserCall &call)
{
    QString name;
    const QString key = registers::ChooseKonto(call.text, call.transaction, &name);
    // Written on cancel too: ChooseKonto leaves the local name empty then, so call.name is
    // emptied. Choosers that return before this kind of assignment keep the caller's name instead.
    call.name = name;
    return key;
}

QString ChooseAllkontoKind(TChooserCall &call)
{
    QString name;
    const QString key = registers::ChooseAllkonto(call.text, call.transaction, call.contextKey, true, &name,
        QString(), false, registers::CompanyReadOnly());
    // As in ChooseKontoKind, call.name is overwritten whether or not a key came back.
    call.name = name;
    return key;
}

QString ChooseValuutaKind(TChooserCall &call)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    ChooserClosing closing { &dm.Finance->quValuuta };
    auto list = ChooserList<TfmValuutadList>(nullptr, registers::CompanyReadOnly(), false, call.transaction);
    // The text is searched as a code even when it is not a number, and an empty text is searched
    // as well. This kind hands back just the code; call.name is not touched.
    list->edID->setText(call.text.trimmed());
    ChooserSearch(*list, list->edID);
    if (!ChooserShow(*list)) return QString();
    return list->ResultCode;
}

QString ChooseLepingKind(TChooserCall &call)
{
    // One contracts list at a time: a second would share its dataset.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<TfmLepingudList *>(w)) {
            // Only visible windows count, so a list form that exists but is hidden does not block
            // the choice.
            ui::ShowMessage(_(QStringLiteral("Lepingute nimekiri on juba avatud!")));
            return QString();
        }
    TdmTolvarMainData &dm = registers::MainDataModule();
    ChooserClosing closing { &dm.Finance->quLeping };
    auto list = ChooserList<TfmLepingudList>(nullptr, registers::CompanyReadOnly(), false, call.transaction);
    // Set before the search so that it already applies to it. The value travels both ways: after
    // the choice intKey takes whatever partner filter the list ends with, so the caller learns of
    // a change made in the list.
    list->PartnerFilter = call.intKey;
    ChooserPatternA(*list, list->edID, list->edNimi, call.text);
    if (!ChooserShow(*list)) return QString();
    call.intKey = list->PartnerFilter;
    call.name = list->ResultName;
    return list->ResultCode;
}

QString ChooseProjektKind(TChooserCall &call)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    ChooserClosing closing { &dm.Finance->quProjekt };
    auto list = ChooserList<TfmProjektidList>(nullptr, registers::CompanyReadOnly(), false, call.transaction);
    ChooserPatternA(*list, list->edID, list->edNimi, call.text);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

// The partner's contacts: positioned on the contact and place the caller
// stands on, as closely as the rows allow.
QString ChoosePartneriKontaktIsikKind(TChooserCall &call)
{
    // The contacts belong to one partner, so without a positive partner key no list is shown.
    if (call.intKey <= 0) return QString();
    bool placeOk = false;
    const int place = call.secondKey.trimmed().toInt(&placeOk);
    // A place below 1 or one that is not a number becomes a null value, which Locate then compares
    // with rows that have no place: "7" gives 7, while "0" and "" give null.
    const QVariant placeValue = placeOk && place >= 1 ? QVariant(place) : QVariant();
    auto list = ChooserList<TfmPartneriKontaktidList>(
        nullptr, call.intKey, registers::CompanyReadOnly(), false, call.transaction);
    const QString text = call.text.trimmed();
    bool isNumber = false;
    const int contact = text.toInt(&isNumber);
    // Zero is no contact id. Since "0" still consists of digits, it is not put into the name edit
    // below either, and the list is then positioned by the place alone.
    isNumber = isNumber && contact > 0;
    if (!text.isEmpty() && !ChooserDigits(text)) list->edNimi->setText(text);
    ChooserSearch(*list, list->edNimi);
    if (db::DataSet *ds = ChooserHasRows(*list) ? list->GetDataSet() : nullptr) {
        // The field names are joined by a semicolon, and the values given to Locate must follow in
        // the same order: person, then place.
        const QString both = QStringLiteral("ISIK_ID;PART_KOHT_ID");
        // Without a contact the list stands on the place, or else on a row without a place. The
        // second attempt is made just for a valid place, because with a null value the first
        // attempt has already looked for that row.
        if (!isNumber) {
            if (!ds->Locate(QStringLiteral("PART_KOHT_ID"), placeValue) && placeValue.isValid())
                ds->Locate(QStringLiteral("PART_KOHT_ID"), QVariant());
        } else if (!ds->Locate(both, { contact, placeValue })
            && !(placeValue.isValid() && ds->Locate(both, { contact, QVariant() }))) {
            // The last of three attempts, from exact to loose. For contact 15 and place 7 they
            // are: 15 at 7, then 15 without a place, then 15 at whatever place comes first.
            ds->Locate(QStringLiteral("ISIK_ID"), contact);
        }
    }
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

QString ChooseAmetKind(TChooserCall &call)
{
    auto list = ChooserList<TfmAmetidList>(nullptr, 1, nullptr);
    ChooserPatternB(*list, list->edKood, list->edNimi, call.text, call.byCode);
    // Positioning comes after the search, since it works on the rows that the search found. A name
    // given by the caller wins over the id in intKey, which is used only when the name is empty.
    if (db::DataSet *ds = ChooserHasRows(*list) ? list->GetDataSet() : nullptr) {
        if (!call.name.isEmpty())
            ds->Locate(QStringLiteral("AMET_NIMI"), call.name);
        else if (call.intKey > 0)
            ds->Locate(QStringLiteral("AMET_ID"), call.intKey);
    }
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    // intKey was a position to start from and now returns the id of the chosen row, beside the
    // code and the name.
    call.intKey = list->AmetId;
    return list->ResultCode;
}

QString ChooseHaridusTaseKind(TChooserCall &call)
{
    auto list = ChooserList<TfmHaridusTasemedList>(nullptr, 1, nullptr);
    ChooserPatternB(*list, list->edKood, list->edNimi, call.text, call.byCode);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

QString ChooseIsikuDokLiikKind(TChooserCall &call)
{
    // The null pointer comes before the 1 here, while the two lists above take them the other way
    // round; mind this when copying a line between these choosers.
    auto list = ChooserList<TfmIsikuDokLiigid>(nullptr, nullptr, 1);
    ChooserPatternB(*list, list->edKood, list->edNimi, call.text, call.byCode);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

QString ChooseTLLopetamLiikKind(TChooserCall &call)
{
    auto list = ChooserList<TfmTLLopetamLiigid>(nullptr);
    ChooserPatternB(*list, list->edKood, list->edNimi, call.text, call.byCode);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

QString ChooseIsikuKaartKind(TChooserCall &call)
{
    auto list
        = ChooserList<TfmIsikuKaardidList>(nullptr, registers::CompanyReadOnly(), false, call.transaction);
    // A typed text is searched with these four filters in a fixed state, so the result does not
    // depend on how the form sets them at first. They are set before ChooserPatternB, because that
    // runs the search. With an empty text the form's own settings stay.
    if (!call.text.trimmed().isEmpty()) {
        list->cbAinultKehtivad->setChecked(true);
        list->cbNaitaTooltLahkunud->setChecked(true);
        list->cbPalgaPakettPuudub->setChecked(false);
        list->cbTooGraafikPuudub->setChecked(false);
    }
    list->btOk->setText(_(QStringLiteral("&OK")));
    ChooserPatternB(*list, list->edNr, list->edNimi, call.text, call.byCode);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    // The code alone does not carry the version, so it goes back in intKey and the ObjKlKood value
    // in extraOut1.
    call.intKey = list->Chosen.Version;
    call.extraOut1 = list->Chosen.ObjKlKood;
    return list->ResultCode;
}

// Gives 0 for the company role ADMINN and 1 for other roles, so the bank list follows the role
// itself and not CompanyReadOnly.
int BankListReadOnly()
{
    return registers::MainDataModule().CompanyRole.trimmed() == QLatin1String("ADMINN") ? 0 : 1;
}

QString ChoosePankKind(TChooserCall &call)
{
    auto list = ChooserList<TfmPangad>(nullptr, BankListReadOnly(), false, call.transaction);
    ChooserPatternB(*list, list->edKood, list->edNimi, call.text, call.byCode);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    call.extraOut1 = list->ChosenBankCountry;
    return list->ResultCode;
}

QString ChoosePartneriPangaKontoKind(TChooserCall &call)
{
    // Zero means that no partner is given, and then there is no list to show.
    if (call.intKey == 0) return QString();
    auto list = ChooserList<TfmPartneriPangaKontod>(
        nullptr, call.intKey, registers::CompanyReadOnly(), false, call.transaction);
    // The text does not filter here: the partner's accounts are listed without a search text, and
    // the one whose PKONTO_ID equals the text becomes the current row.
    ChooserPatternD(*list, QStringLiteral("PKONTO_ID"), call.text);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

// The code tables of foreign trade and the like, each a simple list.
struct ChooserCodeTable {
    // The number under which InstallChoosers registers this row; it must not clash with a kind
    // installed separately.
    int kind;
    // Kept as UTF-8 bytes and converted with fromUtf8, since a caption may hold letters outside
    // ASCII. The field names below are read as Latin-1.
    const char *caption;
    // A pointer to member rather than a query address: the table is constant data, and the query
    // is looked up in the trade lookups module only when the chooser runs.
    db::Query TTradeLookupsModule::*query;
    const char *key;
    const char *display;
    bool trimKey;
};
// A new code table needs just a row here, as InstallChoosers walks the array. Kind 75 is the row
// that asks for its key to be trimmed.
const ChooserCodeTable chooserCodeTables[] = {
    { 72, "INTRASTAT tehinguliigid", &TTradeLookupsModule::quIntraStatTehLiik, "ISTAT_TEH_LIIK_KOOD",
        "ISTAT_TEH_LIIK_NIMI", false },
    { 73, "Tarneklauslid (Incoterms)", &TTradeLookupsModule::quIncoterms, "INCOTERM_KOOD", "INCOTERM_NIMI",
        false },
    { 74, "Transpordiliigid", &TTradeLookupsModule::quTranspordiLiigid, "TRANSP_LIIK_ID", "TRANSP_LIIK_NIMI",
        false },
    { 75, "Artikli KN ühiku valik", &TTradeLookupsModule::quArtKnYhikud, "KN_YHIK_KOOD", "KN_MOOTYHIK",
        true },
    { 77, "Seotuseliigid", &TTradeLookupsModule::quSeotuseLiigid, "SEOTUSELIIK_ID", "SEOTUSELIIK_NIMI",
        false },
};

// An article account class: a typed name stands the list on the first class
// whose name contains it; a number is the key to stand on.
QString ChooseArtKontKlassKind(TChooserCall &call)
{
    db::Query &classes = registers::PartnerMasterData().quArtKontKlassid;
    // Works on a copy, so clearing the text below does not change what the caller passed in.
    TChooserCall named = call;
    const QString text = call.text.trimmed();
    if (!text.isEmpty() && !ChooserDigits(text)) {
        // Locate needs an open query, and the shared one may not have been opened yet.
        if (!classes.Active()) classes.Open();
        classes.Locate(QStringLiteral("ART_KONT_KLASS_NIMI"), { text }, true, true);
        // The simple list takes its initial text as a key, so a name left here would be looked up
        // as one and could move the list off the class just found.
        named.text.clear();
    }
    const QString key = ChooserSimpleList(named, QStringLiteral("Artikliklassi valik"), classes,
        QStringLiteral("ART_KONT_KLASS_ID"), QStringLiteral("ART_KONT_KLASS_NIMI"), true);
    // After a cancel the copy still holds the name it was copied with, so the caller's name
    // survives.
    call.name = named.name;
    return key;
}

// A transaction kind, filtered by its use in the fixed-asset module (a
// positive filter) or by its document type's class (a negative one).
QString ChooseTehLiikKind(TChooserCall &call)
{
    // The next line dereferences dmOtsija, so this call has to leave by an exception and not
    // return.
    if (!dmOtsija) finders::RaiseChooserNotAvailable(_(QStringLiteral("Tehinguliikide nimekiri")));
    TdmOtsija &finder = *dmOtsija;
    // A caller without a transaction of its own reads in the main data module's trBaasAndmed.
    db::Transaction *transaction
        = call.transaction ? call.transaction : &registers::MainDataModule().trBaasAndmed;
    const int filter = call.intKey;
    QString suffix;
    if (filter > 0) suffix = QStringLiteral(": ") + GetAssetOpText(filter);
    // The sign picks one of two filters and the other gets 0: 3 gives (3, 0) and a caption suffix,
    // -5 gives (0, 5) without a suffix, and 0 gives (0, 0).
    finder.SetTehLiikFilters(filter > 0 ? filter : 0, filter < 0 ? -filter : 0);
    // The query belongs to the shared finder module, so the filter is turned off again on each way
    // out of here, including a cancel and an exception; otherwise the next user of the query would
    // inherit it.
    const auto off = rtl::onScopeExit([&finder] { finder.SetTehLiikFiltered(false); });
    finder.OpenTehLiigid(*transaction);
    // The linked list is called directly and not through ChooserSimpleList, which translates its
    // whole caption: here only the fixed part is translated, and the suffix is joined on
    // afterwards.
    QString code, name;
    const QString initial = call.text;
    if (!registers::Require(registers::Links().LihtValikuList, "Valikunimekiri")(
            _(QStringLiteral("Tehinguliigid")) + suffix, finder.quLUTehLiik, QStringLiteral("TEH_LIIK_KOOD"),
            QStringLiteral("TEH_LIIK_NIMI"), QString(), QString(), nullptr, &initial, code, name))
        return QString();
    call.name = name;
    // Taken from the row on which the query stands after the choice, and read before the scope
    // guard turns the filter off, which could change the current row.
    call.extraOut1 = finder.quLUTehLiik.FieldByName(QStringLiteral("PVK_KOOD"))->AsString();
    return code;
}

// A second finance partner list would share the master data module's
// partner set with the first.
bool ChooserPartnerListOpen()
{
    // Tells the user itself when a list is open, so callers just return without a further message.
    for (QWidget *w : QApplication::topLevelWidgets())
        if (w->isVisible() && qobject_cast<TfmPartnListFin *>(w)) {
            ui::ShowMessage(_(QStringLiteral("Partnerite nimekiri on juba avatud!")));
            return true;
        }
    return false;
}

// The partner's sub-account for a text: the finance partner list searched
// by a partner number or the name, always searched. True with the number
// (0: the chosen partner has none) and the name.
bool ChoosePartnerAllkontoleNamed(
    const QString &typed, const QString &account, db::Transaction *transaction, int &number, QString &name)
{
    if (ChooserPartnerListOpen()) return false;
    auto list = ChooserList<TfmPartnListFin>(nullptr, transaction, registers::CompanyReadOnly());
    // Set before the search, so that the list already knows the account when it looks up the rows.
    if (!account.trimmed().isEmpty()) list->PartnerAccount = account.trimmed();
    const QString text = typed.trimmed();
    bool ok = false;
    const int code = text.toInt(&ok);
    // "250" is searched as a partner number. "0", and digits too long for an int such as
    // "99999999999", fail this test and are searched as a name.
    if (ChooserDigits(text) && ok && code != 0) {
        list->edKood->setText(text);
        ChooserSearch(*list, list->edKood);
    } else {
        // An empty text arrives here too and starts a search with an empty name, which
        // ChooserPatternA would not do.
        list->edNimi->setText(text);
        ChooserSearch(*list, list->edNimi);
    }
    if (!ChooserShow(*list)) return false;
    // number and name are written only after a confirmed choice; when false is returned they are
    // as the caller left them.
    number = list->SelectedSubAccount;
    name = list->ResultName;
    return true;
}

// The company's contact persons: the partners themselves when the company
// keeps its contacts as partners.
QString ChooseKontaktIsikKind(TChooserCall &call)
{
    bool ok = false;
    const int contact = call.secondKey.trimmed().toInt(&ok);
    // This setting decides which register is opened: the finance partner list in contact person
    // mode, or the separate contact person list below.
    if (registers::MainDataModule().ContactsArePartners) {
        if (ChooserPartnerListOpen()) return QString();
        auto list = ChooserList<TfmPartnListFin>(nullptr, call.transaction, registers::CompanyReadOnly());
        // The mode has to be set before ChooserPatternA, because that may already run the search.
        list->SetContactPersonMode(true);
        // A positive contact id in secondKey wins over the typed text: with "15" there, "15" is
        // searched as a code and call.text is ignored.
        ChooserPatternA(
            *list, list->edKood, list->edNimi, ok && contact > 0 ? QString::number(contact) : call.text);
        if (!ChooserShow(*list)) return QString();
        call.name = list->ResultName;
        return list->ResultCode;
    }
    auto list
        = ChooserList<TfmKontaktisikudList>(nullptr, call.transaction, false, registers::CompanyReadOnly());
    list->edNimi->setText(call.text.trimmed());
    ChooserSearch(*list, list->edNimi);
    // In this branch the id does not search, it only positions. The rows come from the name
    // search, so a contact whom that search leaves out is not found here.
    if (ok && contact > 0 && ChooserHasRows(*list))
        list->GetDataSet()->Locate(QStringLiteral("ISIK_ID"), contact);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

QString ChooseKontaktKind(TChooserCall &call)
{
    // A positive partner key opens that partner's contacts; zero or a negative one falls back to
    // the company's own contact persons.
    return call.intKey >= 1 ? ChoosePartneriKontaktIsikKind(call) : ChooseKontaktIsikKind(call);
}

QString ChoosePartneriKohtKind(TChooserCall &call)
{
    QString partnerName = call.secondKey;
    // secondKey may already hold the partner's name, which saves the lookup. The link is tested
    // before it is called, so where none is set the list just gets an empty name.
    if (partnerName.isEmpty())
        if (const auto &nameOf = registers::Links().GetPartnerName)
            partnerName = nameOf(call.intKey, call.transaction);
    auto list = ChooserList<TfmPartneriKohadListID>(
        nullptr, call.transaction, false, registers::CompanyReadOnly(), call.intKey, partnerName);
    const QString text = call.text.trimmed();
    // Digits are taken as a place id and not as a name: they stay out of the name edit, so the
    // search is not narrowed, and are used after it to find the row.
    if (!text.isEmpty() && !ChooserDigits(text)) list->edNimi->setText(text);
    ChooserSearch(*list, list->edNimi);
    if (ChooserDigits(text) && ChooserHasRows(*list))
        list->GetDataSet()->Locate(QStringLiteral("PART_KOHT_ID"), text.toInt());
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

QString ChoosePartGruppKind(TChooserCall &call)
{
    auto list = ChooserList<TfmPartGrupList>(nullptr, call.transaction, false, registers::CompanyReadOnly());
    // byCode is fixed to true whatever the call says, so a text with letters is tried as a group
    // code before it is tried as a name.
    ChooserPatternB(*list, list->edKood, list->edNimi, call.text, true);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

// The sub-groups of one group, or read-only those of every group, where the
// choice also gives the group.
QString ChoosePartAlamGruppKind(TChooserCall &call)
{
    const QString group = call.contextKey.trimmed();
    auto list = ChooserList<TfmPartAlamGrupList>(
        nullptr, call.transaction, false, group.isEmpty() ? 1 : registers::CompanyReadOnly());
    // Both fields limit what the search returns, so they are set before ChooserPatternB runs it.
    list->AllGroups = group.isEmpty();
    list->GroupCode = group;
    ChooserPatternB(*list, list->edKood, list->edNimi, call.text, true);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    // Only a call without a group gets one back. Where the caller named the group, contextKey
    // stays exactly as given, blanks included.
    if (group.isEmpty()) call.contextKey = list->GroupCode;
    return list->ResultCode;
}

// A code register searched code first, with the code edit that the list
// names its own.
template <class L, class B>
QString ChooseByCode(TChooserCall &call, std::unique_ptr<L> list, QLineEdit *B::*code)
{
    // B is deduced apart from L because an edit inherited from a base form has a member pointer of
    // the base's type. The list is taken by value, so this function owns the form and frees it
    // after the results have been copied out.
    ChooserPatternB(*list, (*list).*code, list->edNimi, call.text, call.byCode);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    return list->ResultCode;
}

template <class L, class B> void InstallCompanyCodeList(int kind, QLineEdit *B::*code)
{
    // The form is created inside the lambda, once per choice, so the transaction and the read-only
    // flag are those of that moment and not of the installation. The member pointer is captured by
    // value, since the parameter is gone by then.
    finders::InstallChooser(kind, [code](TChooserCall &call) {
        return ChooseByCode(
            call, ChooserList<L>(nullptr, call.transaction, false, registers::CompanyReadOnly()), code);
    });
}

template <class L> void InstallStateCodeList(int kind)
{
    finders::InstallChooser(kind, [](TChooserCall &call) {
        // The read-only argument is a fixed 1, so these lists do not depend on CompanyReadOnly as
        // the company lists above do.
        return ChooseByCode(call, ChooserList<L>(nullptr, call.transaction, 1), &L::edKood);
    });
}

// A VAT rate, searched as a code unless the text is a number and codes are
// not asked for; with the country filter the list is limited to the country
// given in contextKey, which gives back the chosen rate's country. The name
// field of this kind receives the code.
QString ChooseKMMaarKind(TChooserCall &call)
{
    auto list = ChooserList<TfmKMMaaradList>(nullptr, call.transaction, false, registers::CompanyReadOnly());
    // The dataset comes from the list, so this has to be declared after it and therefore closes
    // the dataset while the form still exists. The return value has already been copied by then.
    ChooserClosing closing { list->GetDataSet() };
    // The country is set before the search; without countryFilter a value in contextKey does not
    // limit the list.
    if (call.countryFilter && !call.contextKey.trimmed().isEmpty())
        list->SetCountry(call.contextKey.trimmed());
    const QString text = call.text.trimmed();
    if (!text.isEmpty()) {
        bool searched = false;
        // With byCode, "20" is searched as a code and the list then stands on the row whose KOOD
        // is "20". Without it, "20" skips this step, is searched through the name edit, and the
        // list stands on the row whose KM_ID is 20.
        if (call.byCode || !ChooserDigits(text)) {
            list->edKood->setText(text);
            ChooserSearch(*list, list->edKood);
            searched = ChooserHasRows(*list);
        }
        if (!searched) {
            // Reached when no code search was made or it found nothing; a leftover code would keep
            // restricting the name search.
            list->edKood->clear();
            list->edNimi->setText(text);
            ChooserSearch(*list, list->edNimi);
        }
        if (ChooserHasRows(*list))
            list->GetDataSet()->Locate(call.byCode ? QStringLiteral("KOOD") : QStringLiteral("KM_ID"), text);
    } else {
        ChooserSearch(*list, nullptr);
    }
    if (!ChooserShow(*list)) return QString();
    // The usual places shift here: the code takes the name field, so the rate's own name goes to
    // extraOut1, while the return value is ResultCode.
    call.name = list->SelectedKood;
    call.extraOut1 = list->ResultName;
    call.contextKey = list->SelectedRiigiKood;
    return list->ResultCode.trimmed();
}

// The finance partner list as the partner's chooser; in replacement mode
// read-only over the master data module's lookup set, captioned for the
// replacement.
QString ChoosePartnerFinKind(TChooserCall &call)
{
    // The check is skipped in replacement mode, because that list runs on the separate lookup
    // query and does not share a set with a list already open.
    if (!call.replacing && ChooserPartnerListOpen()) return QString();
    db::Query *lookup = call.replacing ? &registers::PartnerMasterData().Partners->quPartnerLU : nullptr;
    ChooserClosing closing { lookup };
    // The or binds tighter than the conditional: replacing or readOnly gives 1, and only without
    // both is the company's setting asked.
    const int readOnly = call.replacing || call.readOnly ? 1 : registers::CompanyReadOnly();
    auto list = ChooserList<TfmPartnListFin>(nullptr, call.transaction, readOnly, lookup);
    if (call.replacing) list->setWindowTitle(_(QStringLiteral("Vali asendav partner")));
    // Search mode and the partner account are set before ChooserPatternA, so that they are in
    // force when it searches.
    list->SetSearchMode(true);
    if (!call.contextKey.trimmed().isEmpty()) list->PartnerAccount = call.contextKey.trimmed();
    ChooserPatternA(*list, list->edKood, list->edNimi, call.text);
    if (!ChooserShow(*list)) return QString();
    call.name = list->ResultName;
    // Sent as text because the extra outputs are strings, so a sub-account number of 0 arrives as
    // "0" and not as an empty string.
    call.extraOut1 = QString::number(list->SelectedSubAccount);
    return list->ResultCode;
}

// The company's own bank accounts, positioned on the account whose id is
// typed; the accounts are edited only by the administrator role and the
// suite maker's own employees.
QString ChooseFirPangaKontoKind(TChooserCall &call)
{
    TdmTolvarMainData &dm = registers::MainDataModule();
    auto list = ChooserList<TfmFirPangaKontod>(nullptr,
        registers::FirPangaKontodReadOnly(dm, registers::CompanyReadOnly()), false, call.transaction);
    // The text is never a filter here: the list is searched without it, and a text that is not a
    // number leaves the current row as it is.
    ChooserSearch(*list, nullptr);
    const QString text = call.text.trimmed();
    if (ChooserDigits(text) && ChooserHasRows(*list))
        list->GetDataSet()->Locate(QStringLiteral("PKONTO_ID"), text.toInt());
    if (!ChooserShow(*list)) return QString();
    // For this kind the name is the account number, with the bank's name and the second account
    // number in the extra outputs.
    call.name = list->ChosenPKontoNr;
    call.extraOut1 = list->ChosenPangaNimi;
    call.extraOut2 = list->ChosenPKontoNrImp;
    return list->ResultCode;
}

// The read-only search over the sub-accounts of every account.
bool ChooseAllkontoKontotaNamed(const QString &number, const QString &name, db::Transaction *transaction,
    QString &chosenNumber, QString &chosenName)
{
    auto list = ChooserList<TfmAKKontotaList>(nullptr, transaction, false, 1);
    const QString digits = number.trimmed();
    const QString text = name.trimmed();
    // The number has priority, and the name is looked at only when the number is empty. A name
    // made of digits is still searched as a number. With both empty nothing is searched before the
    // list shows.
    if (!digits.isEmpty()) {
        list->edNr->setText(digits);
        ChooserSearch(*list, list->edNr);
    } else if (!text.isEmpty()) {
        QLineEdit *edit = ChooserDigits(text) ? list->edNr : list->edNimi;
        edit->setText(text);
        ChooserSearch(*list, edit);
    }
    if (!ChooserShow(*list)) return false;
    chosenNumber = list->ResultCode.trimmed();
    chosenName = list->ResultName;
    return true;
}

// The partner register as the finder's named partner list.
QString ChoosePartnerNamed(const QString &typed, db::Transaction *transaction)
{
    auto list = ChooserList<TfmPartneridList>(nullptr, registers::CompanyReadOnly(), false, transaction);
    const QString text = typed.trimmed();
    if (!text.isEmpty()) {
        // A text of more than 20 characters that is not a number is searched as a name at once.
        // Others are tried as a code first.
        if (!ChooserDigits(text) && text.size() > 20) {
            list->edNimi->setText(text);
            ChooserSearch(*list, list->edNimi);
        } else {
            list->edKood->setText(text);
            ChooserSearch(*list, list->edKood);
            // Only a text that is not a number falls back to the name: if "123" matches no code,
            // the list is shown without rows from that search and not searched again.
            if (!ChooserHasRows(*list) && !ChooserDigits(text)) {
                list->edKood->clear();
                list->edNimi->setText(text);
                ChooserSearch(*list, list->edNimi);
            }
        }
    }
    if (!ChooserShow(*list)) return QString();
    return list->ResultCode;
}

} // namespace

namespace registers
{

// Replaces the source set before; passing an empty function brings back the default of 0.
void SetCompanyReadOnlySource(std::function<int()> source)
{
    companyReadOnlySource() = std::move(source);
}

int CompanyReadOnly()
{
    const auto &source = companyReadOnlySource();
    // The source is asked on each call and its answer is not stored, so a changed setting applies
    // from the next list that opens. Without a source the answer is 0.
    return source ? source() : 0;
}

QString ChooseKonto(const QString &text, db::Transaction *transaction, QString *name)
{
    TdmTolvarMainData &dm = MainDataModule();
    ChooserClosing closing { &dm.Accounts->quFKontoplaan };
    auto list = ChooserList<TfmKontoplaanList>(nullptr, CompanyReadOnly(), false, transaction);
    ChooserPatternA(*list, list->edID, list->edNimi, text);
    if (!ChooserShow(*list)) return QString();
    // name may be null, and on cancel it is not written to, so the caller's value remains.
    if (name) *name = list->ResultName;
    return list->ResultCode;
}

QString ChooseYldKonto(const QString &text, const QString &chart)
{
    TdmTolvarMainData &dm = MainDataModule();
    // Declared empty before the choice object and filled after it. The choice is destroyed first,
    // and its closing step frees the form and closes the query before the transaction ends;
    // otherwise the form would outlive the transaction that it reads in.
    std::unique_ptr<TfmValiKonto> list;
    const TGeneralChoice choice(dm, [&] {
        list.reset();
        dm.Accounts->quValiKonto.Close();
    });
    // Built only now, when the connection and the transaction are already open.
    list = ChooserList<TfmValiKonto>(nullptr);
    if (!chart.isEmpty()) list->ChartId = chart;
    ChooserPatternA(*list, list->edNr, list->edNimi, text);
    // ChooserPatternA does not search for an empty text, so this search, started from the button,
    // is what fills the list in that case.
    list->DoSearch(list->btOtsi);
    if (!ChooserShow(*list)) return QString();
    db::Query &source = list->quValiKonto;
    // The dialog can be confirmed with no row to take, and that counts as no choice. The account
    // number is read while the query is still open, before the choice object closes it.
    if (!source.Active() || source.IsEmpty()) return QString();
    return source.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
}

// Connects and starts a transaction only where that is not done yet, and notes what it did in
// m_connected and m_started, so a connection or transaction that was open before is still open
// afterwards.
TGeneralChoice::TGeneralChoice(TdmTolvarMainData &dm, std::function<void()> closing)
    : m_dm(dm)
    , m_choice(dm.Accounts->trValiKonto)
    , m_closing(std::move(closing))
{
    // A failure here leaves as found what the constructor did already.
    try {
        if (!dm.dbMainData.Connected()) {
            dm.dbMainData.Connect();
            m_connected = true;
        }
        if (!m_choice.InTransaction()) {
            m_choice.StartTransaction();
            m_started = true;
        }
    } catch (...) {
        // The destructor does not run when a constructor throws, so the connection is undone here.
        // The transaction needs no such step: starting it is the last action, so a failure means
        // that it was not started here.
        if (m_connected) dm.dbMainData.Disconnect();
        throw;
    }
}

// Undoes things in dependency order: the closing function releases the form and the query, then
// the transaction ends, then the connection. Each step has its own try block, so a failure in one
// does not keep the later ones from running.
TGeneralChoice::~TGeneralChoice()
{
    try {
        if (m_closing) m_closing();
    } catch (...) {
    }
    try {
        // Rolls back only a transaction that this object started and that is still running; the
        // choice just reads, so there is nothing to commit.
        if (m_started && m_choice.InTransaction()) m_choice.Rollback();
    } catch (...) {
    }
    try {
        if (m_connected) m_dm.dbMainData.Disconnect();
    } catch (...) {
    }
}

QString ChooseDokTyyp(db::Transaction *transaction)
{
    TdmTolvarMainData &dm = MainDataModule();
    ChooserClosing closing { &dm.Finance->quDokTypes };
    // Takes no typed text, so no search is started from here before the list shows.
    auto list = ChooserList<TfmDokTypesList>(nullptr, false, CompanyReadOnly(), false, transaction);
    if (!ChooserShow(*list)) return QString();
    return list->ResultCode;
}

int ChooseImpDef(bool bankStatement, const QString &text)
{
    if (!dmOtsija) finders::RaiseChooserNotAvailable(_(QStringLiteral("Impordikirjelduste nimekiri")));
    db::Query &imports = dmOtsija->quValiImport;
    ChooserClosing closing { &imports };
    // Closed before the parameter changes, because an open query would keep the rows of its former
    // value.
    imports.Close();
    imports.ParamByName(QStringLiteral("PVV_VAHETABEL")).setAsInteger(bankStatement ? 1 : 0);
    // A local call object lets this function reuse ChooserSimpleList; the name that comes back in
    // it is dropped.
    TChooserCall call;
    call.text = text;
    const QString key = ChooserSimpleList(call,
        bankStatement ? QStringLiteral("Pangaväljavõtte impordi valik")
                      : QStringLiteral("Impordikirjelduse valik"),
        imports, QStringLiteral("IMP_DEF_ID"), QStringLiteral("IMP_DEF_NIMI"));
    bool ok = false;
    const int id = key.trimmed().toInt(&ok);
    // A cancel gives an empty key, which does not convert, so 0 stands for no choice as well as
    // for a key that is not a number.
    return ok ? id : 0;
}

QString ChooseKontoplaan(const QString &text, QString *name)
{
    TChooserCall call;
    call.text = text;
    const QString key = ChooserSimpleList(call, QStringLiteral("Kontoplaani liigid"),
        MainDataModule().GeneralChart->quKPLiigid, QStringLiteral("KPLAAN_ID"),
        QStringLiteral("KPLAAN_NIMI"));
    // Written on cancel too, when call.name is still empty, unlike in ChooseKonto, which leaves
    // the caller's name alone.
    if (name) *name = call.name;
    return key;
}

// Only stores functions; the lists, queries and data modules are reached when a chooser runs, so
// this may be called before they exist.
void InstallChoosers()
{
    finders::InstallChooser(1, ChooseKontoKind);
    finders::InstallChooser(2, ChooseAllkontoKind);
    finders::InstallChooser(4, ChooseValuutaKind);
    finders::InstallChooser(6, ChooseLepingKind);
    finders::InstallChooser(7, ChooseProjektKind);
    finders::InstallChooser(12, ChooseKMMaarKind);
    finders::InstallChooser(14, ChoosePartnerFinKind);
    finders::InstallChooser(17, ChooseKontaktKind);
    finders::InstallChooser(18, ChoosePartneriKohtKind);
    finders::InstallChooser(21, ChooseAmetKind);
    finders::InstallChooser(22, ChooseHaridusTaseKind);
    finders::InstallChooser(23, ChooseIsikuDokLiikKind);
    finders::InstallChooser(24, ChooseTLLopetamLiikKind);
    finders::InstallChooser(48, ChooseIsikuKaartKind);
    finders::InstallChooser(53, ChoosePankKind);
    finders::InstallChooser(68, ChoosePartGruppKind);
    finders::InstallChooser(69, ChoosePartAlamGruppKind);
    finders::InstallChooser(93, ChoosePartneriPangaKontoKind);
    // The row is captured by value, and the strings it points to are literals, so the stored
    // function stays valid after the loop.
    for (const ChooserCodeTable &table : chooserCodeTables)
        finders::InstallChooser(table.kind, [table](TChooserCall &call) {
            return ChooserSimpleList(call, QString::fromUtf8(table.caption),
                MainDataModule().TradeLookups.get()->*table.query, QLatin1String(table.key),
                QLatin1String(table.display), table.trimKey);
        });
    // The result of ChooseRVKlass is just the code: call.name, call.transaction and call.byCode
    // play no part in this kind.
    finders::InstallChooser(
        38, [](TChooserCall &call) { return ChooseRVKlass(call.text, nullptr, CompanyReadOnly()); });
    finders::InstallChooser(55, ChooseFirPangaKontoKind);
    finders::InstallChooser(56, ChooseTehLiikKind);
    // ChooseRiik gets the address of call.name and can fill it directly, so nothing is copied
    // afterwards.
    finders::InstallChooser(
        58, [](TChooserCall &call) { return ChooseRiik(call.text, call.byCode, &call.name); });
    InstallStateCodeList<TfmRRmtpAllikad>(59);
    InstallStateCodeList<TfmRRmtpTehPartnerid>(60);
    InstallStateCodeList<TfmRRmtpTegAlad>(61);
    InstallStateCodeList<TfmRRmtpRvKoodid>(62);
    // The member pointer names the list's code edit, which is edID in the first two forms and
    // edKood in the other three.
    InstallCompanyCodeList<TfmPVKlassListFirma>(63, &TfmPVKlassListFirma::edID);
    InstallCompanyCodeList<TfmOmaKapitKlassListFirma>(81, &TfmOmaKapitKlassListFirma::edID);
    InstallCompanyCodeList<TfmObjKlList>(82, &TfmObjKlList::edKood);
    InstallCompanyCodeList<TfmFirTegevusalad>(83, &TfmFirTegevusalad::edKood);
    InstallCompanyCodeList<TfmFirEMTAKID>(84, &TfmFirEMTAKID::edKood);
    // dmOtsija is tested when the chooser runs and not at installation, because the module may
    // come into being later.
    finders::InstallChooser(85, [](TChooserCall &call) {
        if (!dmOtsija) finders::RaiseChooserNotAvailable(_(QStringLiteral("Müügimaksude nimekiri")));
        return ChooserSimpleList(call, QStringLiteral("Müügimaksu liigid"), dmOtsija->quMyygiMaksud,
            QStringLiteral("MM_KOOD"), QStringLiteral("MM_NIMI"));
    });
    finders::InstallChooser(86, [](TChooserCall &call) {
        if (!dmOtsija) finders::RaiseChooserNotAvailable(_(QStringLiteral("Müügimaksu haldurite nimekiri")));
        return ChooserSimpleList(call, QStringLiteral("Müügimaksu haldurid"), dmOtsija->quMMHaldurid,
            QStringLiteral("MM_HALDUR_ID"), QStringLiteral("MM_HALDUR_NIMI"));
    });
    finders::InstallChooser(89, [](TChooserCall &call) {
        if (!dmOtsija) finders::RaiseChooserNotAvailable(_(QStringLiteral("Töötamise liikide nimekiri")));
        return ChooserSimpleList(call, QStringLiteral("TÖR töötamise liigid"), dmOtsija->quTorTootamLiigid,
            QStringLiteral("TOR_TOOT_LIIK_ID"), QStringLiteral("TOR_TOOT_LIIK_NIMI"));
    });
    finders::InstallChooser(96, ChooseArtKontKlassKind);
    // These three are called by name with their own parameters and results, so they have no kind
    // number and do not go through TChooserCall.
    finders::NamedChoosers().ChoosePartner = ChoosePartnerNamed;
    finders::NamedChoosers().ChoosePartnerAllkontole = ChoosePartnerAllkontoleNamed;
    finders::NamedChoosers().ChooseAllkontoKontota = ChooseAllkontoKontotaNamed;
}

} // namespace registers
