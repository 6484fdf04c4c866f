/*
 * Builds and runs the article card, a tabbed edit form over the article dataset and the detail
 * sets of the shared master data module. The constructor makes the pages first and attaches
 * observers last, because these touch controls on several pages. A detail set is opened when its
 * page comes to the front, the VAT rates already at construction. Field choices go through
 * lookup(), which hands the field to the finder. Saving, moving and copying depend on m_newRecord,
 * on CloseOnSave and on the transaction that the dataset shares with the list.
 */
#include "warehouse/articles/articlecard.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/preferences.h"
#include "common/finders/otsija.h"
#include "common/masterdata/articlegroups.h"
#include "common/masterdata/articleprops.h"
#include "common/masterdata/articles.h"
#include "common/masterdata/articlevat.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/masterdata/vatrates.h"
#include "common/masterdata/warehouses.h"
#include "common/masterdata/webshop.h"
#include "common/registers/registerdata.h"
#include "common/shell/calendar.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/dbmemoedit.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "common/shell/picklist.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/articles/articlelist.h"
#include "warehouse/articles/articleusers.h"
#include "warehouse/articles/artladukogused.h"
#include "warehouse/articles/artwshopdoc.h"
#include "warehouse/articles/detailgrid.h"
#include "warehouse/articles/propusepage.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/laduframe.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QPushButton>
#include <QShortcut>
#include <QStackedWidget>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// Raises instead of returning null, so callers use the result untested. The destructor tests the
// global pointer itself, because an exception leaving a destructor would end the program.
TdmLaduMainData &cardData()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Laoandmete moodul puudub")));
    return *dmLaduMainData;
}

// Kept for the program run, shared by every card.
struct {
    // The values -1 and 0 mean that no card has been closed yet in this run; connectData tests for
    // them before it restores anything.
    int tab = -1;
    int width = 0;
    int height = 0;
} gCard;

// Wraps work started by Qt signals, since an exception must not travel into the event loop.
// db::Abort ends the work silently: it is thrown where the user has already been asked, as in
// OnDuplicateCode. Other exceptions are shown.
void guardedRun(const std::function<void()> &work)
{
    try {
        work();
    } catch (const db::Abort &) {
    } catch (...) {
        ui::showCurrentException();
    }
}

} // namespace

namespace warehouse
{

// Sends the notice through the partner module's channel with the article lookup kind, which is
// what tells an article code from a partner code there. A blank code or a missing module makes the
// call do nothing.
void AnnounceArticleChanged(const QString &code)
{
    if (!dmLaduMainData || code.trimmed().isEmpty()) return;
    dmLaduMainData->Partners->NotifyPartnerChanged(kArticleLookupKind, code.trimmed());
}

// The end date itself still counts as valid: a package valid until the 31st is expired from the
// 1st of the next month. A missing, null or unreadable date means no end.
bool PackageExpired(const QVariant &until, const QDate &today)
{
    if (!until.isValid() || until.isNull()) return false;
    const QDate date = until.toDate();
    return date.isValid() && date < today;
}

// Judges by the address scheme or the file suffix and does not look at the content. "Price.PDF"
// passes because the suffix is compared in lower case, "setup.exe" and a name without a suffix do
// not, and an http or https address passes whatever it ends in.
bool IsOpenableDocument(const QString &path)
{
    const QString target = path.trimmed();
    const QUrl url(target);
    const QString scheme = url.scheme().toLower();
    if (scheme == QLatin1String("http") || scheme == QLatin1String("https")) return true;
    // Built once and compared exactly, so a suffix added here must be in lower case and without
    // the dot.
    static const QStringList documents
        = { QStringLiteral("pdf"), QStringLiteral("txt"), QStringLiteral("csv"), QStringLiteral("rtf"),
              QStringLiteral("odt"), QStringLiteral("ods"), QStringLiteral("odp"), QStringLiteral("doc"),
              QStringLiteral("docx"), QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ppt"),
              QStringLiteral("pptx"), QStringLiteral("png"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
              QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("webp"), QStringLiteral("svg"),
              QStringLiteral("tif"), QStringLiteral("tiff"), QStringLiteral("mp4"), QStringLiteral("webm") };
    return documents.contains(QFileInfo(target).suffix().toLower());
}

} // namespace warehouse

TfmArtikkel::TfmArtikkel(QWidget *owner, db::DataSet *articles)
    : TfmDataEditForm(owner, articles)
{
    setObjectName(QStringLiteral("fmArtikkel"));
    setWindowTitle(_(QStringLiteral("Artikkel")));
    TdmLaduMainData &dm = cardData();
    // Remembered at opening, because after a save the dataset's state no longer tells that the
    // article was new. SaveData, LeaveRecord and OnDuplicateCode rely on it.
    m_newRecord = articles && articles->State() == db::DataSetState::Insert;
    // Counts this card as a user of the VAT lookup. The destructor takes the one off again, so the
    // two must stay paired.
    dm.SetVatLookupUsers(dm.VatLookupUsers + 1);
    const bool picture = warehouse::IsPictureEditor();

    auto *layout = new QVBoxLayout(Panel1);
    PageControl1 = new QTabWidget(Panel1);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    layout->addWidget(PageControl1, 1);

    PageControl1->addTab(buildGeneralTab(), _(QStringLiteral("Üldandmed")));
    PageControl1->addTab(buildDetailsTab(), _(QStringLiteral("Lisaandmed")));
    // The grids are built for the picture editor as well and merely get no tab, because
    // connectData and the click handlers use the grid pointers without testing them.
    buildDetailGridTabs(picture);
    buildWShopDocTab(picture);
    buildTextTabs();
    // Runs after every addTab of the build methods, since it takes any page still without a tab
    // for one that is not offered.
    hideUnofferedPages();
    buildBottomRow(*layout);
    // Comes after the pages and the bottom row: it calls the data-change handlers at once, and
    // they use the copy button, the edits and the tabs.
    connectData(picture);
    edNIMI->setFocus();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

QWidget *TfmArtikkel::buildGeneralTab()
{
    TdmLaduMainData &dm = cardData();
    auto *general = new QWidget(PageControl1);
    general->setObjectName(QStringLiteral("tsYldandmed"));
    auto *columns = new QHBoxLayout(general);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // Names the control after its column, so ART_ID becomes edART_ID, and returns the same pointer
    // type it was given, so a button edit can go straight on into button().
    const auto edit = [&](auto *e, QFormLayout *into, const char *caption, const char *field) {
        e->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        e->setDataSource(MainDataSource);
        e->setDataField(QLatin1String(field));
        auto *label = new QLabel(_(QString::fromUtf8(caption)), general);
        label->setBuddy(e);
        into->addRow(label, e);
        return e;
    };
    const auto button = [&](TDBEditBtn *e, const char *field) {
        // The handler outlives this method, so field is copied into it. It points at a string
        // literal, which lasts as long as the program.
        e->OnBtnClick = [this, field](QObject *) {
            guardedRun([&] { lookup(*MainDataSource, QLatin1String(field)); });
        };
        return e;
    };
    edART_ID = edit(new TDBEdit(general), left, "Kood:", "ART_ID");
    edJOON_KOOD = edit(new TDBEdit(general), left, "Joonkood:", "JOON_KOOD");
    edNIMI = edit(new TDBEdit(general), left, "&Nimi:", "NIMI");
    edYHIK = edit(new TDBEdit(general), left, "Ühik:", "YHIK");
    edBAASHIND = edit(new TDBEdit(general), left, "Baashind:", "BAASHIND");
    edVAL_KOOD = button(edit(new TDBEditBtn(general), left, "Val:", "VAL_KOOD"), "VAL_KOOD");
    edVAL_KOOD->setToolTip(_(QStringLiteral("Baashinna valuuta")));
    edBAASHIND_KM = edit(new TDBEdit(general), left, "Baashind KMga:", "BAASHIND_KM");
    // The rate in force today in the company's country; a choice is written
    // into the article's rates when the article is saved.
    dblcART_KM_ID = new TDBLookupComboBox(general);
    dblcART_KM_ID->setObjectName(QStringLiteral("dblcART_KM_ID"));
    dblcART_KM_ID->ListSource = &dm.Vat->quKMLookup;
    dblcART_KM_ID->KeyField = QStringLiteral("KM_ID");
    dblcART_KM_ID->ListField = QStringLiteral("LIST_FIELD");
    dblcART_KM_ID->DataSource = MainDataSource;
    dblcART_KM_ID->DataField = QStringLiteral("KM_ID");
    // A country has a handful of rates: all of them are offered, also after
    // the lookup was read again for another user's change.
    dblcART_KM_ID->OnDropDown = [](QWidget *control) {
        auto *box = static_cast<TDBLookupComboBox *>(control);
        if (box->ListSource->Active()) box->ListSource->FetchAll();
    };
    // Run once by hand so that reloadList() builds the list from all the rates, not from those
    // fetched so far.
    dblcART_KM_ID->OnDropDown(dblcART_KM_ID);
    dblcART_KM_ID->reloadList();
    {
        auto *label = new QLabel(_(QStringLiteral("Käibemaks:")), general);
        label->setBuddy(dblcART_KM_ID);
        left->addRow(label, dblcART_KM_ID);
    }
    edART_TOOTJA_BRAND = edit(new TDBEdit(general), left, "Tootja / bränd:", "ART_TOOTJA_BRAND");

    edART_G_ID = button(edit(new TDBEditBtn(general), right, "Artikligrupp", "ART_G_ID"), "ART_G_ID");
    edART_G_NIMI = edit(new TDBEdit(general), right, "", "ART_G_NIMI");
    edART_SUB_ID = edit(new TDBEditBtn(general), right, "Alamgrupp", "ART_SUB_ID");
    // Has its own handler instead of button(), because the click must do nothing while the article
    // has no group.
    edART_SUB_ID->OnBtnClick = [this](QObject *) {
        guardedRun([this] {
            // A sub-group is chosen within the group.
            if (!db::col::trimmed(*MainDataSource, "ART_G_ID").isEmpty())
                lookup(*MainDataSource, QStringLiteral("ART_SUB_ID"));
        });
    };
    edART_SUB_NIMI = edit(new TDBEdit(general), right, "", "ART_SUB_NIMI");
    for (TDBEdit *nameEdit : { edART_G_NIMI, edART_SUB_NIMI, edBAASHIND_KM }) {
        if (nameEdit != edBAASHIND_KM) {
            nameEdit->setReadOnly(true);
            nameEdit->setFocusPolicy(Qt::NoFocus);
        }
    }
    edBaasArt = button(edit(new TDBEditBtn(general), right, "Baasartikkel:", "BAAS_ART_ID"), "BAAS_ART_ID");
    edBaasArt->setToolTip(_(QStringLiteral("Alamartikli korral seos baasartikliga")));
    // Both members point at the same control.
    edBAAS_ART_ID = edBaasArt;
    const auto check = [&](const char *caption, const char *field, QFormLayout *into) {
        auto *box = new TDBCheckBox(_(QString::fromUtf8(caption)), general);
        box->setObjectName(QStringLiteral("cb") + QLatin1String(field));
        box->setDataSource(MainDataSource, QLatin1String(field));
        into->addRow(box);
        return box;
    };
    cbLADUSTATUD = check("Ladustatud", "LADUSTATUD", right);
    cbON_AKTIIVNE = check("Aktiivne", "ON_AKTIIVNE", right);
    cbART_AVALIK = check("Avalik", "ART_AVALIK", right);
    cbBAASARTIKKEL = check("Baasartikkel", "BAASARTIKKEL", right);
    cbBAASARTIKKEL->setToolTip(
        _(QStringLiteral("Artikkel on baasartikliks: müüa saab selle artikli alamvariante")));
    rgART_KASUTUS = new TDBRadioGroup(_(QStringLiteral("Kasutus")),
        { _(QStringLiteral("(vaba)")), _(QStringLiteral("Ainult müük")), _(QStringLiteral("Ainult ost")) },
        {}, general);
    rgART_KASUTUS->setObjectName(QStringLiteral("rgART_KASUTUS"));
    rgART_KASUTUS->setDataSource(MainDataSource, QStringLiteral("ART_KASUTUS"));
    right->addRow(rgART_KASUTUS);
    return general;
}

// Builds the detail grids and gives each the handlers its columns need. The picture editor gets
// tabs for the suppliers and the extra properties here, while the other grids are built for it
// without a tab.
void TfmArtikkel::buildDetailGridTabs(bool picture)
{
    TdmLaduMainData &dm = cardData();
    // VAT rates by country.
    KMMaaradGrid = new warehouse::TDetailGrid(
        PageControl1, &dm.ArticleVat->quArtKMMaarad, QStringLiteral("KMMaaradGrid"));
    KMMaaradGrid->OnInsert = [this] { EditVatRateRow(true); };
    KMMaaradGrid->OnEditButton = [this](const QString &field) {
        // On an empty grid there is no row to change, so the button starts a new one.
        if (field == QLatin1String("KM_KOOD") || field == QLatin1String("KM_NIMI"))
            EditVatRateRow(KMMaaradGrid->DataSet()->IsEmpty());
    };
    if (!picture) PageControl1->addTab(KMMaaradGrid, _(QStringLiteral("KM-määrad")));

    // Sales packages: a validity that has ended is struck out.
    MyygiPakendidGrid = new warehouse::TDetailGrid(
        PageControl1, &dm.ArticleGroups->quArtMyygiPakend, QStringLiteral("MyygiPakendidGrid"));
    MyygiPakendidGrid->OnStyleRow = [this](QStyleOptionViewItem &option, int row) {
        db::DataSet &packages = *MyygiPakendidGrid->DataSet();
        const db::Field *until = packages.FindField(QStringLiteral("MY_P_KUNI_KUUP"));
        if (!until) return;
        // Reads the row by number, which leaves the current record alone while the grid is being
        // drawn.
        const QVariant value = packages.valueAt(row, until->Index());
        if (warehouse::PackageExpired(value, QDate::currentDate())) option.font.setStrikeOut(true);
    };
    MyygiPakendidGrid->OnEditButton = [this](const QString &field) {
        db::DataSet &packages = *MyygiPakendidGrid->DataSet();
        // The material's name and its key both lead to a lookup on the key field.
        if (field == QLatin1String("PAK_MAT_NIMI") || field == QLatin1String("PAK_MAT_ID")) {
            lookup(packages, QStringLiteral("PAK_MAT_ID"));
        } else if (field == QLatin1String("MY_P_ALATES_KUUP") || field == QLatin1String("MY_P_KUNI_KUUP")) {
            db::Field *date = packages.FieldByName(field);
            // An empty date opens the calendar at today. Edit() waits until a date is picked, so
            // cancelling leaves the row untouched and raises no question about saving.
            rtl::TDateTime picked = rtl::toDateTime(date->IsNull() ? QDate::currentDate() : date->AsDate());
            if (!ExecuteCalendar(this, picked)) return;
            if (!packages.Editing()) packages.Edit();
            date->setValue(rtl::toQDate(picked));
        }
    };
    if (!picture) PageControl1->addTab(MyygiPakendidGrid, _(QStringLiteral("Müügipakendid")));

    // Sales-tax exemptions: chosen, never typed.
    MMVabastGrid = new warehouse::TDetailGrid(
        PageControl1, &dm.ArticleVat->quArtMMVabast, QStringLiteral("MMVabastGrid"));
    MMVabastGrid->Grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MMVabastGrid->OnInsert = [this] { MMVabastInsert(); };
    if (!picture) PageControl1->addTab(MMVabastGrid, _(QStringLiteral("Müügimaksust vabastused")));

    // Places in the own warehouses.
    ArtLaoKohadGrid = new warehouse::TDetailGrid(
        PageControl1, &dm.Warehouses->quArtLaoKohad, QStringLiteral("ArtLaoKohadGrid"));
    ArtLaoKohadGrid->OnInsert = [this] { ArtLaoKohadInsert(); };
    ArtLaoKohadGrid->OnEditButton = [this](const QString &field) {
        if (field == QLatin1String("OMA_LADU_NIMI")) lookup(*ArtLaoKohadGrid->DataSet(), field);
    };
    if (!picture) PageControl1->addTab(ArtLaoKohadGrid, _(QStringLiteral("&Laokohad")));

    // Suppliers, the main one first.
    ArtHankijadGrid = new warehouse::TDetailGrid(
        PageControl1, &dm.ArticleGroups->quArtHankijad, QStringLiteral("ArtHankijadGrid"));
    ArtHankijadGrid->OnEditButton = [this](const QString &field) {
        if (field == QLatin1String("PART_NIMI") || field == QLatin1String("PART_ID"))
            lookup(*ArtHankijadGrid->DataSet(), QStringLiteral("PART_ID"));
    };
    PageControl1->addTab(ArtHankijadGrid, _(QStringLiteral("&Hankijad")));

    // Recipe components.
    ArtRetseptGrid = new warehouse::TDetailGrid(
        PageControl1, &dm.ArticleGroups->quArtRetsept, QStringLiteral("ArtRetseptGrid"));
    ArtRetseptGrid->OnEditButton = [this](const QString &field) {
        if (field == QLatin1String("ART_ID_RETSEPT") || field == QLatin1String("ART_NIMI_RETSEPT"))
            lookup(*ArtRetseptGrid->DataSet(), QStringLiteral("ART_ID_RETSEPT"));
    };
    if (!picture) PageControl1->addTab(ArtRetseptGrid, _(QStringLiteral("Retsept")));

    // Extra-property values.
    ArtVarValuesGrid = new warehouse::TDetailGrid(
        PageControl1, &dm.ArticleProps->quArtVarValues, QStringLiteral("ArtVarValuesGrid"));
    // The row is appended before the type is chosen. If it ends up without a type it is cancelled
    // again, otherwise the focus goes on to its value.
    ArtVarValuesGrid->OnInsert = [this] {
        if (AddVarValueRow(true))
            ArtVarValuesGrid->FocusField(QStringLiteral("ART_VAR_VALUE_IO"));
        else if (ArtVarValuesGrid->DataSet()->State() == db::DataSetState::Insert)
            ArtVarValuesGrid->DataSet()->Cancel();
    };
    ArtVarValuesGrid->OnEditButton = [this](const QString &field) {
        db::DataSet &values = *ArtVarValuesGrid->DataSet();
        if (field == QLatin1String("ART_VAR_TYYP_ID") || field == QLatin1String("ART_VAR_TYYP_NIMI")) {
            // With no rows the click has to append one first. On an existing row it changes the
            // type in place.
            AddVarValueRow(values.IsEmpty());
        } else if (field == QLatin1String("ART_VAR_VALUE_IO") && !values.IsEmpty()) {
            EditVarValue();
        }
    };
    PageControl1->addTab(ArtVarValuesGrid, _(QStringLiteral("Lisaomadused")));

    // The properties of a base article's variants and their allowed values.
    ArtVarUsePage = new warehouse::TPropUsePage(PageControl1, dm.ArticleProps->quBaasArtVarUse,
        dm.ArticleProps->quBaasArtVarVar, QStringLiteral("tsArtVarUse"));
    // The page gets no tab here. MainDataSourceDataChange adds and removes the tab as the article
    // becomes or stops being a base article.
    ArtVarUseGrid = ArtVarUsePage->UseGrid;
    tsArtVarUse = ArtVarUsePage;
}

void TfmArtikkel::buildWShopDocTab(bool picture)
{
    TdmLaduMainData &dm = cardData();
    // Web-shop documents.
    tsWShopDoc = new QWidget(PageControl1);
    tsWShopDoc->setObjectName(QStringLiteral("tsWShopDoc"));
    auto *docs = new QVBoxLayout(tsWShopDoc);
    ArtWShopDocGrid = new warehouse::TDetailGrid(
        tsWShopDoc, &dm.WebShop->quArtWShopDoc, QStringLiteral("ArtWShopDocGrid"));
    docs->addWidget(ArtWShopDocGrid, 1);
    // A document is added and changed in its own form, where a file is
    // chosen and opened.
    const auto editWShopDoc = [this](bool insert) {
        db::DataSet &shopDocs = *ArtWShopDocGrid->DataSet();
        // A change needs a current row. An insert does not, so it passes this test even on a
        // closed or empty set.
        if (!insert && (!shopDocs.Active() || shopDocs.IsEmpty())) return;
        TfmArtWShopDoc form(this, insert, &shopDocs);
        ui::execModal(&form);
    };
    // The lambda is captured by copy, because the grid calls it long after this method has
    // returned.
    ArtWShopDocGrid->OnInsert = [editWShopDoc] { editWShopDoc(true); };
    ArtWShopDocGrid->OnEditButton
        = [this, editWShopDoc](const QString &) { guardedRun([&] { editWShopDoc(false); }); };
    bOpenArtWShopDoc = new QPushButton(_(QStringLiteral("Ava")), tsWShopDoc);
    bOpenArtWShopDoc->setObjectName(QStringLiteral("bOpenArtWShopDoc"));
    bOpenArtWShopDoc->setToolTip(_(QStringLiteral("Ava dokument")));
    btArtWShopDocLisaMitu = new QPushButton(_(QStringLiteral("Lisa mitu")), tsWShopDoc);
    btArtWShopDocLisaMitu->setObjectName(QStringLiteral("btArtWShopDocLisaMitu"));
    auto *docButtons = new QHBoxLayout;
    docButtons->addWidget(bOpenArtWShopDoc);
    docButtons->addWidget(btArtWShopDocLisaMitu);
    docButtons->addStretch();
    docs->addLayout(docButtons);
    connect(bOpenArtWShopDoc, &QPushButton::clicked, this,
        [this] { guardedRun([this] { bOpenArtWShopDocClick(); }); });
    connect(btArtWShopDocLisaMitu, &QPushButton::clicked, this,
        [this] { guardedRun([this] { btArtWShopDocLisaMituClick(); }); });
    // The page is built in any case, since connectData styles its grid and registers its set. Only
    // the tab depends on the web shop or the picture editor.
    if (registers::MainDataModule().WebShopEnabled || picture) {
        PageControl1->addTab(tsWShopDoc, _(QStringLiteral("Veebipoe dokumendid")));
        // The purposes a document may serve, as the company lists them.
        SetFieldPickList(*ArtWShopDocGrid->Grid, QStringLiteral("FILE_PURPOSE"), dm.ReadListSetting());
    }
}

void TfmArtikkel::buildTextTabs()
{
    auto *description = new QWidget(PageControl1);
    auto *descLayout = new QVBoxLayout(description);
    for (const auto &[field, caption] :
        { std::pair { "KIRJELDUS", "Põhikeeles" }, std::pair { "KIRJELDUS_2", "Teises keeles" },
            std::pair { "KIRJELDUS_3", "Kolmandas keeles" } }) {
        descLayout->addWidget(new QLabel(_(QString::fromUtf8(caption)), description));
        auto *memo = new TDBMemo(description);
        memo->setObjectName(QStringLiteral("dbm") + QLatin1String(field));
        memo->setDataSource(MainDataSource, QLatin1String(field));
        descLayout->addWidget(memo);
    }
    // The classifiers tab goes in before the description page built above. The order matters
    // beyond looks, as the next card restores the last tab by its position.
    PageControl1->addTab(buildClassifiersTab(), _(QStringLiteral("Lisaklassifikaatorid")));
    PageControl1->addTab(description, _(QStringLiteral("Kirjeldus")));
    auto *note = new TDBMemo(PageControl1);
    note->setObjectName(QStringLiteral("dbmSELGITUS_OMALE"));
    note->setDataSource(MainDataSource, QStringLiteral("SELGITUS_OMALE"));
    PageControl1->addTab(note, _(QStringLiteral("Selgitus omale")));
}

void TfmArtikkel::hideUnofferedPages()
{
    // A page the card does not offer (for this kind of article, or in this
    // program) waits out of sight: a tab widget shows only its tabs' pages.
    const QWidget *stack = PageControl1->findChild<QStackedWidget *>(QString(), Qt::FindDirectChildrenOnly);
    // addTab moves a page into the tab widget's inner stack. The direct children left over are
    // therefore the stack, the tab bar, any corner widgets and the pages without a tab; only these
    // pages are hidden. Left visible, they would be drawn over the tabs.
    for (QWidget *page : PageControl1->findChildren<QWidget *>(QString(), Qt::FindDirectChildrenOnly))
        if (page != stack && page != PageControl1->tabBar() && PageControl1->indexOf(page) < 0
            && page != PageControl1->cornerWidget(Qt::TopRightCorner)
            && page != PageControl1->cornerWidget(Qt::TopLeftCorner))
            page->hide();
}

void TfmArtikkel::buildBottomRow(QVBoxLayout &layout)
{
    auto *bottom = new QHBoxLayout;
    btUusKoopia = new QPushButton(_(QStringLiteral("Uus koopia")), Panel1);
    btUusKoopia->setObjectName(QStringLiteral("btUusKoopia"));
    cbSalvestamiselEiSulge = new QCheckBox(_(QStringLiteral("Hoia avatud")), Panel1);
    cbSalvestamiselEiSulge->setObjectName(QStringLiteral("cbSalvestamiselEiSulge"));
    cbSalvestamiselEiSulge->setToolTip(_(QStringLiteral("Ära sulge akent peale salvestamist")));
    // Takes the member pointer by reference and fills it. The click handler copies move, because
    // the parameter is gone by the time of the click.
    const auto navigate = [&](QPushButton *&b, const char *name, const char *caption, const char *hint,
                              TMove move) {
        b = new QPushButton(QString::fromUtf8(caption), Panel1);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(_(QString::fromUtf8(hint)));
        // In a dialog Enter presses an auto-default button; without this, Enter in an edit could
        // move to another article.
        b->setAutoDefault(false);
        bottom->addWidget(b);
        connect(b, &QPushButton::clicked, this, [this, move] { guardedRun([&] { MoveRecord(move); }); });
    };
    navigate(btFirst, "btFirst", "|<", "Esimene", TMove::First);
    navigate(btPrior, "btPrior", "<", "Eelmine", TMove::Prior);
    navigate(btNext, "btNext", ">", "Järgmine", TMove::Next);
    navigate(btLast, "btLast", ">|", "Viimane", TMove::Last);
    bottom->addWidget(btUusKoopia);
    bottom->addWidget(cbSalvestamiselEiSulge);
    bottom->addStretch();
    layout.addLayout(bottom);
    connect(btUusKoopia, &QPushButton::clicked, this, [this] { guardedRun([this] { btUusKoopiaClick(); }); });
    // Keeps the list's KeepOpen and the form's close-on-save as opposites. The list holds the
    // choice between cards, and showEvent reads it back.
    connect(cbSalvestamiselEiSulge, &QCheckBox::toggled, this, [this](bool on) {
        if (m_list) m_list->KeepOpen = on;
        SetCloseOnSave(!on);
    });
    // Connected before connectData restores the remembered tab, so that switching to it also opens
    // that page's set.
    connect(
        PageControl1, &QTabWidget::currentChanged, this, [this] { guardedRun([this] { pageChanged(); }); });
    // The article's stock, whichever control has the focus.
    auto *stock = new QShortcut(QKeySequence(Qt::CTRL | Qt::Key_J), this);
    stock->setContext(Qt::WindowShortcut);
    connect(stock, &QShortcut::activated, this, [this] { guardedRun([this] { ShowStock(); }); });
}

void TfmArtikkel::connectData(bool picture)
{
    TdmLaduMainData &dm = cardData();
    // The form has to know the detail sets as well as the article: OnDuplicateCode goes through
    // DataSources() to cancel edits still pending in them.
    AddDataSource(&dm.ArticleVat->quArtKMMaarad);
    AddDataSource(&dm.ArticleProps->quArtVarValues);
    AddDataSource(&dm.ArticleProps->quBaasArtVarUse);
    AddDataSource(&dm.WebShop->quArtWShopDoc);
    AddDataSource(&dm.ArticleGroups->quArtMyygiPakend);
    AddDataSource(&dm.ArticleVat->quArtMMVabast);
    AddDataSource(&dm.Warehouses->quArtLaoKohad);
    AddDataSource(&dm.ArticleGroups->quArtHankijad);
    AddDataSource(&dm.ArticleGroups->quArtRetsept);
    // The handler sits in the shared module but captures this card, so the destructor must clear
    // it.
    dm.Articles->OnArticleCodeExists
        = [this](db::DataSet &articles, const QString &code, bool isError, const QString &barcode) {
              return OnDuplicateCode(articles, code, isError, barcode);
          };

    // The size the user left the last card at; the first opens at its contents'.
    if (gCard.width > 0 && gCard.height > 0) resize(gCard.width, gCard.height);
    // Cards differ in their number of tabs, for example for the picture editor, so the remembered
    // position is checked against the tabs present now.
    if (gCard.tab >= 0 && gCard.tab < PageControl1->count())
        PageControl1->setCurrentIndex(gCard.tab);
    else if (picture)
        PageControl1->setCurrentWidget(tsWShopDoc);

    // Rows that belong to the base article, not to this one, are in italics.
    const auto otherArticleInItalics = [this](warehouse::TDetailGrid *grid) {
        // For a variant with the code A10-RED, a row whose ART_ID is A10 comes from the base
        // article and is drawn in italics. The grid pointer is copied, as the handler stays with
        // the grid.
        grid->OnStyleRow = [this, grid](QStyleOptionViewItem &option, int row) {
            db::DataSet &rows = *grid->DataSet();
            const db::Field *owner = rows.FindField(QStringLiteral("ART_ID"));
            if (!owner) return;
            if (rows.textAt(row, owner->Index(), false).trimmed()
                != db::col::trimmed(*MainDataSource, "ART_ID"))
                option.font.setItalic(true);
        };
    };
    otherArticleInItalics(ArtVarValuesGrid);
    otherArticleInItalics(ArtWShopDocGrid);
    // The observer reports later changes. The call after it brings the buttons and tabs into line
    // with the record the card opens on.
    m_observer = MainDataSource->addObserver([this](db::DataEvent, int) { MainDataSourceDataChange(); });
    MainDataSourceDataChange();
    m_valuesObserver = dm.ArticleProps->quArtVarValues.addObserver(
        [this](db::DataEvent, int) { dsArtVarValuesDataChange(); });
    dsArtVarValuesDataChange();
    // The rates are opened without waiting for their page, provided the set has a transaction. A
    // failure is shown to the user and does not stop the card from being built.
    if (dm.ArticleVat->quArtKMMaarad.transaction() && !dm.ArticleVat->quArtKMMaarad.Active())
        guardedRun([&] { dm.ArticleVat->quArtKMMaarad.Open(); });
}

TfmArtikkel::~TfmArtikkel()
{
    // The datasets can outlive the card, and their observers capture it, so both are removed
    // first. The tests cover a shutdown in which the dataset or the module has gone before the
    // card.
    if (MainDataSource) MainDataSource->removeObserver(m_observer);
    if (dmLaduMainData) dmLaduMainData->ArticleProps->quArtVarValues.removeObserver(m_valuesObserver);
    gCard.tab = PageControl1->currentIndex();
    // A minimised or maximised window leaves the remembered size as it was, so the next card opens
    // at the last normal size.
    if (!isMinimized() && !isMaximized()) {
        gCard.width = width();
        gCard.height = height();
    }
    if (dmLaduMainData) {
        dmLaduMainData->SetVatLookupUsers(std::max(0, dmLaduMainData->VatLookupUsers - 1));
        dmLaduMainData->Articles->OnArticleCodeExists = nullptr;
    }
    // Closing without OK discards what was posted but not committed, though only in a transaction
    // the list owns; a borrowed one is left to its owner. The retaining rollback keeps the
    // transaction usable for the list. Saves made while the card stayed open were committed by
    // SaveData and are not undone.
    if (result() != ui::mrOk && m_list && m_list->OwnsTransaction())
        if (db::Transaction *t = m_list->GetTransaction(); t && t->Active()) t->RollbackRetaining();
}

void TfmArtikkel::showEvent(QShowEvent *event)
{
    TfmDataEditForm::showEvent(event);
    // The constructor is given no list, so the choice is taken over here. If this changes the box,
    // its toggled handler also sets close-on-save.
    if (m_list) cbSalvestamiselEiSulge->setChecked(m_list->KeepOpen);
    // The page in front at opening may have caused no tab change, so its set is opened here.
    guardedRun([this] { pageChanged(); });
}

// Opens detail sets on demand: the page in front decides which set is needed, and a page without
// one leaves set null.
void TfmArtikkel::pageChanged()
{
    QWidget *page = PageControl1->currentWidget();
    db::DataSet *set = nullptr;
    if (page == ArtVarValuesGrid)
        set = ArtVarValuesGrid->DataSet();
    else if (page == tsWShopDoc)
        set = ArtWShopDocGrid->DataSet();
    else if (page == KMMaaradGrid)
        set = KMMaaradGrid->DataSet();
    else if (auto *grid = qobject_cast<warehouse::TDetailGrid *>(page))
        set = grid->DataSet();
    // Waits until the article set is open. A set that is open already is not touched, so edits in
    // it survive switching between tabs.
    if (set && !set->Active() && MainDataSource->Active()) set->Open();
    // This page works on two sets, so it opens them through its own method.
    if (page == ArtVarUsePage && MainDataSource->Active()) ArtVarUsePage->OpenSets();
}

// Runs on each event of the article set, so it must give the same result when repeated and must
// not write to the data.
void TfmArtikkel::MainDataSourceDataChange()
{
    if (!MainDataSource || !MainDataSource->Active()) return;
    btUusKoopia->setEnabled(MainDataSource->State() != db::DataSetState::Insert);
    const bool base = db::col::trimmed(*MainDataSource, "BAASARTIKKEL").toInt() > 0;
    const bool variant = !db::col::trimmed(*MainDataSource, "BAAS_ART_ID").isEmpty();
    // An article is either a base or a variant of one. A base cannot be given a base article, and
    // a variant cannot be marked as a base and has its group edits locked. If a record carries
    // both marks, the check box stays enabled so that the base mark can be removed.
    edBaasArt->setEnabled(!base);
    cbBAASARTIKKEL->setEnabled(base || !variant);
    edART_G_ID->setEnabled(!variant);
    edART_SUB_ID->setEnabled(!variant);
    syncKmsEri();
    dblcART_KM_ID->showKey();
    const int at = PageControl1->indexOf(tsArtVarUse);
    // The position is tested first, because the handler runs repeatedly and would otherwise add
    // the tab again. It is added at the end, so the other tabs keep their places.
    if (base && at < 0) {
        PageControl1->addTab(tsArtVarUse, _(QStringLiteral("Artiklite lisaomadused")));
    } else if (!base && at >= 0) {
        // Read before removeTab, after which Qt has already made another tab current. The user is
        // then taken to the property values, not to whichever neighbour Qt picks.
        const bool wasActive = PageControl1->currentIndex() == at;
        PageControl1->removeTab(at);
        if (wasActive) PageControl1->setCurrentWidget(ArtVarValuesGrid);
    }
}

void TfmArtikkel::dsArtVarValuesDataChange()
{
    db::DataSet &values = *ArtVarValuesGrid->DataSet();
    const db::Field *kind = values.Active() ? values.FindField(QStringLiteral("ART_VAR_TYPE")) : nullptr;
    // Only the current row is edited, so the column offers what its kind
    // takes: yes or no for a yes/no property, free input otherwise.
    const bool yesNo = kind && !values.IsEmpty() && !kind->IsNull() && kind->AsInteger() == 2;
    SetFieldPickList(*ArtVarValuesGrid->Grid, QStringLiteral("ART_VAR_VALUE_IO"),
        yesNo ? QStringList { _(QStringLiteral("Jah")), _(QStringLiteral("Ei")) } : QStringList());
}

void TfmArtikkel::SaveData()
{
    // Kept in a local because the flag is cleared below. If the inherited save raises, the flag
    // stays true and the next attempt still counts as a new article.
    const bool wasNew = m_newRecord;
    TfmDataEditForm::SaveData();
    m_newRecord = false;
    // The commit and the notice below belong to a card that stays open after the save.
    if (CloseOnSave) return;
    auto *query = dynamic_cast<db::Query *>(MainDataSource);
    // Makes the save permanent while the transaction goes on, so a later cancel of the card cannot
    // roll it back.
    if (query && query->transaction() && query->transaction()->Active())
        query->transaction()->CommitRetaining();
    // A new article is in no entry module's cache yet.
    if (!wasNew) warehouse::AnnounceArticleChanged(db::col::trimmed(*MainDataSource, "ART_ID"));
}

// Lets the finder fill one field of the given set. A missing finder or field ends it without a
// message, so callers that need a value check the field afterwards, as AddVarValueRow does.
void TfmArtikkel::lookup(db::DataSet &dataSet, const QString &field)
{
    if (!dmOtsija) return;
    db::Field *f = dataSet.FindField(field);
    if (!f) return;
    auto *query = dynamic_cast<db::Query *>(&dataSet);
    // The finder gets the set's own transaction, so it reads with the same uncommitted changes. A
    // set that is not a query passes null.
    dmOtsija->LookupField(*f, QString(), true, query ? query->transaction() : nullptr);
}

// Returns whether the row has a type afterwards, not whether the user chose one. Cancelling on a
// row that already had a type therefore still gives true.
bool TfmArtikkel::AddVarValueRow(bool append)
{
    db::DataSet &values = *ArtVarValuesGrid->DataSet();
    if (!values.Active()) values.Open();
    if (append) values.Append();
    lookup(values, QStringLiteral("ART_VAR_TYYP_NIMI"));
    return !db::col::trimmed(values, "ART_VAR_TYYP_ID").isEmpty();
}

void TfmArtikkel::EditVarValue()
{
    db::DataSet &values = *ArtVarValuesGrid->DataSet();
    if (!values.Active() || values.IsEmpty()) return;
    // Kind 3 chooses among the property's listed values and kind 4 opens the text editor. Other
    // kinds do nothing here and are edited in the grid cell.
    const int kind = db::col::trimmed(values, "ART_VAR_TYPE").toInt();
    if (kind == 3) {
        lookup(values, QStringLiteral("ART_VAR_VAR_ID"));
    } else if (kind == 4) {
        // A long text is written in its own editor, captioned with the type.
        db::Field *text = cardData().ArticleProps->ArtVarValueField(4, false);
        if (text) TdlgDbMemoEdit::Execute(false, db::col::trimmed(values, "ART_VAR_TYYP_NIMI"), text, this);
    }
}

// Chooses a VAT rate and writes it into a new or the current row of the article's rates. The steps
// are the choice, a fresh read of the chosen rate, the check for a rate already set in that
// country, and the post. True means that a row was posted; a cancelled choice, an unchanged code
// and an overlap the database refuses give false.
bool TfmArtikkel::EditVatRateRow(bool insert)
{
    db::DataSet &rates = *KMMaaradGrid->DataSet();
    if (!rates.Active()) rates.Open();
    QString startCode, country;
    // On insert both stay empty, so the chooser starts blank and is not tied to a country.
    if (!insert && !rates.IsEmpty()) {
        startCode = db::col::trimmed(rates, "KM_KOOD");
        country = db::col::trimmed(rates, "RIIGI_KOOD");
    }
    auto *query = dynamic_cast<db::Query *>(&rates);
    db::Transaction *transaction = query ? query->transaction() : nullptr;
    // A row's own country keeps the choice to that country's rates.
    finders::TChooserCall call;
    call.text = startCode;
    call.transaction = transaction;
    call.byCode = true;
    call.contextKey = country;
    call.countryFilter = !country.isEmpty();
    const QString id = finders::RunChooser(12, call).trimmed();
    if (id.isEmpty()) return false;
    // Serves as the code if the read below finds no row for the id.
    QString code = call.name.trimmed();
    QString name, chosenCountry;
    {
        db::Transaction &t = transaction ? *transaction : registers::MainDataModule().trBaasAndmed;
        // Join lets the read take part in a transaction that is already running.
        db::TransactionScope scope(t, db::TransactionScope::Join);
        db::SqlStatement read(&t);
        read.setSQL(QStringLiteral("select KOOD, NIMI, RIIGI_KOOD from KM_MAARAD where KM_ID = :KM_ID"));
        read.ParamByName(QStringLiteral("KM_ID")).setAsInteger(id.toInt());
        read.ExecQuery();
        if (!read.Eof()) {
            code = read.AsString(0).trimmed();
            name = read.AsString(1).trimmed();
            chosenCountry = read.AsString(2).trimmed();
        }
        read.Close();
        scope.commit();
    }
    // The same code again is no change. On insert startCode is empty, so this stops only a rate
    // without a code.
    if (code == startCode) return false;
    if (insert) {
        bool found = false;
        // All rows are loaded so that a rate further down is not missed.
        rates.FetchAll();
        for (int r = 0; r < rates.RecordCount(); ++r) {
            // Makes the row current, which the reads by field name and the Edit() further down
            // depend on.
            rates.setRecNo(r);
            if (db::col::trimmed(rates, "RIIGI_KOOD") != chosenCountry) continue;
            // The first row of the chosen country settles the matter, since each path below
            // returns or leaves the loop. If it already has the chosen code, nothing is done.
            // Otherwise Yes appends a row with its own start date, No overwrites this row, and
            // Cancel leaves everything as it was.
            found = true;
            if (db::col::trimmed(rates, "KM_KOOD") == code) return false;
            const int answer = ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
                _(QStringLiteral("Artiklil on käibemaksumäär riigis ")) + chosenCountry
                    + _(QStringLiteral(
                        " juba määratud!\r\nKas soovite kehtestada uue, valides alguskuupäeva?\r\n(vastasel "
                        "korral kirjutatakse olemasolev määr üle).")),
                ui::mbYesNoCancel);
            if (answer == ui::mrCancel) return false;
            if (answer == ui::mrNo) {
                rates.Edit();
                break;
            }
            QString dateText;
            QDate date;
            do {
                if (!ui::InputQuery(_(QStringLiteral("Artikli käibemaksumäär ")) + chosenCountry,
                        _(QStringLiteral("Sisestage uue km-määra kehtivuse alguskuupäev")), dateText))
                    return false;
                // Slashes and hyphens are accepted as separators: "5/3/2030" becomes "5.3.2030"
                // and is read as 5 March. The year needs four digits. Unreadable text brings the
                // question back with the text still in it, and cancelling leaves before any row is
                // appended.
                QString normalised = dateText.trimmed();
                normalised.replace(QLatin1Char('/'), QLatin1Char('.'))
                    .replace(QLatin1Char('-'), QLatin1Char('.'));
                date = QDate::fromString(normalised, QStringLiteral("d.M.yyyy"));
            } while (!date.isValid());
            rates.Append();
            rates.FieldByName(QStringLiteral("ART_KM_ALATES_KUUP"))->setValue(date);
            break;
        }
        // The first rate for a country gets no start date here.
        if (!found) rates.Append();
    } else {
        rates.Edit();
    }
    rates.FieldByName(QStringLiteral("KM_KOOD"))->setAsString(code);
    if (db::Field *f = rates.FindField(QStringLiteral("KM_NIMI"))) f->setAsString(name);
    if (db::Field *f = rates.FindField(QStringLiteral("RIIGI_KOOD"))) f->setAsString(chosenCountry);
    // A failed post would leave the row in edit state, so both handlers cancel it before going on.
    // The overlap is recognised by the name in the database's message and explained to the user;
    // other errors are passed on.
    try {
        rates.Post();
    } catch (const db::DbError &e) {
        rates.Cancel();
        if (e.message().contains(QStringLiteral("E_ART_KM_RIIGI_KATTUMINE"))) {
            ui::ShowMessage(_(
                QStringLiteral("Artiklil saab olla igas riigis korraga ainult üks kehtiv käibemaksumäär!")));
            return false;
        }
        throw;
    } catch (...) {
        rates.Cancel();
        throw;
    }
    return true;
}

// Settles pending changes before the card leaves the current article; false means that it must
// stay. MoveRecord and btUusKoopiaClick both stop on false.
bool TfmArtikkel::LeaveRecord()
{
    db::DataSet &articles = *MainDataSource;
    // Both flags are read before the question, because a save or a drop inside it changes them.
    const bool wasNew = m_newRecord;
    const bool editing = anyEditing();
    // Yes saves and No drops the change; a new article dropped has nowhere
    // to move from.
    const int answer = AskSaveChanges();
    if (answer == ui::mrCancel || (answer == ui::mrNo && wasNew && editing)) return false;
    // The commit is a retaining one, so the article set stays open for the move or copy that
    // follows.
    if (auto *query = dynamic_cast<db::Query *>(&articles);
        query && query->transaction() && query->transaction()->Active())
        query->transaction()->CommitRetaining();
    // Kept open, the save has told the entry modules already.
    if (answer == ui::mrYes && !wasNew && CloseOnSave)
        warehouse::AnnounceArticleChanged(db::col::trimmed(articles, "ART_ID"));
    // An article saved as inactive stayed in the active-only list for its
    // own save; leaving it lets the filter take it away.
    cardData().ClearArtFilter();
    return true;
}

// The fields follow the dataset, and the observer set in connectData then updates the buttons and
// tabs for the new row.
void TfmArtikkel::MoveRecord(TMove move)
{
    if (!LeaveRecord()) return;
    db::DataSet &articles = *MainDataSource;
    switch (move) {
    case TMove::First:
        articles.First();
        break;
    case TMove::Prior:
        articles.Prior();
        break;
    case TMove::Next:
        articles.Next();
        break;
    case TMove::Last:
        articles.Last();
        break;
    }
}

void TfmArtikkel::btUusKoopiaClick()
{
    db::DataSet &articles = *MainDataSource;
    if (articles.State() == db::DataSetState::Insert) return;
    if (!LeaveRecord()) return;
    // The values are gathered before Append(), which puts an empty record in place of the
    // original. The code and the barcode are left out, as both are checked for duplicates. Null
    // fields are skipped, so a default set on the new record is not wiped out.
    QList<QPair<QString, QVariant>> remembered;
    for (int i = 0; i < articles.FieldCount(); ++i) {
        const db::Field *f = articles.Fields(i);
        if (f->IsNull() || f->FieldName() == QLatin1String("ART_ID")
            || f->FieldName() == QLatin1String("JOON_KOOD"))
            continue;
        remembered.append({ f->FieldName(), f->Value() });
    }
    // Has to be read while the original is still the current row.
    cardData().Articles->CopySourceArtId = db::col::trimmed(articles, "ART_ID");
    articles.Append();
    for (const auto &[name, value] : remembered)
        if (db::Field *f = articles.FindField(name)) f->setValue(value);
    // The constructor set the flag for the record the card was opened on, so it must be raised
    // again for the copy.
    m_newRecord = true;
    edNIMI->setFocus();
}

void TfmArtikkel::bOpenArtWShopDocClick()
{
    db::DataSet &docs = *ArtWShopDocGrid->DataSet();
    if (!docs.Active() || docs.IsEmpty()) return;
    const int fileType = db::col::trimmed(docs, "FILE_TYPE").toInt();
    const QString path
        = cardData().WebShop->GetWebShopDocFileName(db::col::trimmed(docs, "FILE_NAME"), fileType, false);
    QString target = path;
    // Type 0 keeps its content in the database and may have to be written to disk first. For other
    // types the name itself is what gets opened.
    if (fileType == 0) {
        const QFileInfo info(path);
        db::Field *content = docs.FindField(QStringLiteral("FILE_BIN"));
        const db::Field *stamp = docs.FindField(QStringLiteral("FILE_TIMESTAMP"));
        const QDateTime stored = stamp && !stamp->IsNull() ? stamp->Value().toDateTime() : QDateTime();
        // The stored content is the document: a missing file, or one of
        // another time than the stored one, is written out first.
        const bool stale = !info.exists() || (stored.isValid() && info.lastModified() != stored);
        // An existing file with the stored time is opened as it is, without the save dialog. If no
        // time is stored, an existing file counts as current. Without stored content there is
        // nothing to write, and the path is used as it stands.
        if (content && !content->IsNull() && stale) {
            const QString saveTo
                = ui::GetSaveFileName(QString(), info.absolutePath(), QString(), QString(), info.fileName());
            // Cancelling the dialog ends the whole action, and no document is opened.
            if (saveTo.isEmpty()) return;
            TMyHourGlass wait;
            QFile out(saveTo);
            if (!out.open(QIODevice::WriteOnly) || out.write(content->AsBytes()) < 0)
                throw EAppError(_(QStringLiteral("Faili ei saa kirjutada: ")) + saveTo);
            // Written through first: the time is the file's last change.
            out.flush();
            // With the stored time on the file, the next click finds the two equal and does not
            // ask to save it again.
            if (stored.isValid()) out.setFileTime(stored, QFileDevice::FileModificationTime);
            out.close();
            target = saveTo;
        }
        // Only a known kind of document opens; any other file is shown in
        // its folder, never run.
        if (!warehouse::IsOpenableDocument(target)) target = QFileInfo(target).absolutePath();
    } else if (!warehouse::IsOpenableDocument(target)) {
        ui::ShowMessage(
            _(QStringLiteral("Viga: ei saa dokumenti '")) + path + _(QStringLiteral("' avada !")));
        return;
    }
    if (!ui::openExternal(target))
        ui::ShowMessage(
            _(QStringLiteral("Viga: ei saa dokumenti '")) + target + _(QStringLiteral("' avada !")));
}

namespace
{

// A key edit with its chooser and the read-only name beside it.
struct TLookupRow {
    // The pointers refer to string literals. A null nameField means no name edit, which
    // buildDetailsTab tests for; buildClassifiersTab does not, so its rows must give all three.
    const char *caption, *keyField, *nameField;
};

} // namespace

QWidget *TfmArtikkel::buildDetailsTab()
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("tsLisaandmed"));
    auto *columns = new QHBoxLayout(page);
    auto *left = new QFormLayout;
    auto *right = new QFormLayout;
    columns->addLayout(left, 1);
    columns->addLayout(right, 1);
    // Returns the plain edit type, so a caller that needs the button edit keeps its own pointer,
    // as keyRow does.
    const auto bind = [this](TDBEdit *control, const char *field) {
        control->setObjectName(QStringLiteral("ed") + QLatin1String(field));
        control->setDataSource(MainDataSource);
        control->setDataField(QLatin1String(field));
        return control;
    };
    const auto keyRow = [&, page](QFormLayout *into, const TLookupRow &row) {
        auto *key = new TDBEditBtn(page);
        bind(key, row.keyField);
        // Copied into a string for the click handler, because row is a temporary that ends with
        // the call.
        const QString field = QLatin1String(row.keyField);
        key->OnBtnClick = [this, field](QObject *) { guardedRun([&] { lookup(*MainDataSource, field); }); };
        auto *line = new QHBoxLayout;
        line->addWidget(key, 1);
        if (row.nameField) {
            auto *name = bind(new TDBEdit(page), row.nameField);
            // Shows the name belonging to the key beside it, so it takes no typing and Tab passes
            // over it.
            name->setReadOnly(true);
            name->setFocusPolicy(Qt::NoFocus);
            line->addWidget(name, 2);
        }
        into->addRow(_(QString::fromUtf8(row.caption)), line);
        return key;
    };
    const auto plain = [&, page](QFormLayout *into, const char *caption, const char *field) {
        auto *e = bind(new TDBEdit(page), field);
        into->addRow(_(QString::fromUtf8(caption)), e);
        return e;
    };
    const auto radio
        = [&, page](QFormLayout *into, const char *caption, const QStringList &items, const char *field) {
              QStringList translated;
              for (const QString &item : items)
                  translated << _(item);
              auto *group = new TDBRadioGroup(_(QString::fromUtf8(caption)), translated, {}, page);
              group->setObjectName(QStringLiteral("rg") + QLatin1String(field));
              group->setDataSource(MainDataSource, QLatin1String(field));
              into->addRow(group);
              return group;
          };
    const auto check = [&, page](QFormLayout *into, const char *caption, const char *field) {
        auto *box = new TDBCheckBox(_(QString::fromUtf8(caption)), page);
        box->setObjectName(QStringLiteral("cb") + QLatin1String(field));
        box->setDataSource(MainDataSource, QLatin1String(field));
        into->addRow(box);
        return box;
    };

    keyRow(left, { "KN kood (CN8):", "CN8", "CN8_NIMI" });
    keyRow(left, { "KN ühik:", "KN_YHIK_KOOD", nullptr });
    plain(left, "KN ühikute kogus:", "KN_YHIK_KOEF");
    plain(left, "Netokaal (kg):", "YHIKU_NETOKAAL");
    plain(left, "Brutokaal (kg):", "YHIKU_BRUTOKAAL");
    keyRow(left, { "Vaikimisi päritoluriik:", "RIIGI_KOOD_P", nullptr });
    plain(left, "Säilivus pv:", "ART_SAILIVUSAEG");
    dbedMIN_KOGUS = new TDBEditBtn(page);
    bind(dbedMIN_KOGUS, "MIN_KOGUS");
    dbedMIN_KOGUS->setReadOnly(true);
    dbedMIN_KOGUS->setToolTip(_(QStringLiteral("Täidetakse artikkel-ladu koguste tabeli kaudu. Vastava vormi "
                                               "avamiseks klõpsa nupule.")));
    dbedMIN_KOGUS->OnBtnClick = [this](QObject *) { guardedRun([this] { dbedMIN_KOGUSBtnClick(); }); };
    left->addRow(_(QStringLiteral("Min.laojääk:")), dbedMIN_KOGUS);
    keyRow(left, { "Agent:", "AGENT_ID", "AGENT_NIMI" });
    dbcbART_KMS_ERI = new QComboBox(page);
    dbcbART_KMS_ERI->setObjectName(QStringLiteral("dbcbART_KMS_ERI"));
    // This box is not bound to the field. Each item carries the kind's value as its data, which
    // syncKmsEri searches to show the field and the handler below reads to write it.
    for (const TArticleVatModule::TVatKind &kind : TArticleVatModule::ArticleVatKinds())
        dbcbART_KMS_ERI->addItem(_(kind.text), kind.value);
    // The activated signal comes from a choice by the user and not from setCurrentIndex, so
    // syncKmsEri can set the box without writing back into the article.
    connect(dbcbART_KMS_ERI, &QComboBox::activated, this, [this](int index) {
        guardedRun([&] {
            db::Field *f = MainDataSource->FindField(QStringLiteral("ART_KMS_ERI"));
            if (!f || index < 0) return;
            const int value = dbcbART_KMS_ERI->itemData(index).toInt();
            // Choosing the stored value again does not put the article into edit state. A null
            // field does take the write, even of the kind already shown for it.
            if (!f->IsNull() && f->AsInteger() == value) return;
            if (!MainDataSource->Editing()) MainDataSource->Edit();
            f->setAsInteger(value);
        });
    });
    left->addRow(_(QStringLiteral("KMS mõistes erijuhtum:")), dbcbART_KMS_ERI);

    keyRow(right, { "Artikliklass:", "ART_KONT_KLASS_ID", nullptr });
    if (warehouse::IsPictureEditor()) {
        // The picture editor sees the class only where its view shows it.
        const db::Field *f
            = MainDataSource ? MainDataSource->FindField(QStringLiteral("ART_KONT_KLASS_ID")) : nullptr;
        // Hides the last row of the form, so this has to follow directly after the class row is
        // added.
        if (!f || !f->Visible) right->setRowVisible(right->rowCount() - 1, false);
    }
    radio(right, "Arvestusmeetod", { QStringLiteral("Läbi lao"), QStringLiteral("Otse kuluks") },
        "ARVESTUS_MEETOD");
    radio(right, "Lisakulu artikkel",
        { QStringLiteral("Ei ole"), QStringLiteral("Lisandub soetusele"),
            QStringLiteral("Ei lisandu soetusele") },
        "LISAKULU_OPT");
    keyRow(right, { "Lisakulu konto:", "LISAKULU_KONTO", nullptr });
    radio(right, "Kulu pool", { QStringLiteral("D"), QStringLiteral("K") }, "LISAKULU_POOL");
    check(right, "Kasutame partiiarvestust", "PARTII_KOHUSTUSLIK");
    check(right, "Vali müügil partii alati käsitsi", "VALI_ALATI_PARTII");
    check(right, "Trüki kirjeldus dokumentidel", "TRYKI_KIRJELDUS");
    check(right, "Mahub pakiautomaati", "MAHUB_PAKIAUTOMAATI");
    check(right, "Vajab eritransporti", "VAJAB_ERITRANSPORTI");
    return page;
}

QWidget *TfmArtikkel::buildClassifiersTab()
{
    auto *page = new QWidget(PageControl1);
    page->setObjectName(QStringLiteral("tsLisaklassifikaatorid"));
    auto *layout = new QFormLayout(page);
    // A further classifier needs just a row here. The lookup runs on the key field, and the name
    // edit shows the article set's matching name column.
    const TLookupRow rows[] = {
        { "Lisagrupp 2:", "ART_G_ID_2", "ART_G_NIMI_2" },
        { "Lisagrupp 3:", "ART_G_ID_3", "ART_G_NIMI_3" },
        { "Tegevusala:", "TEGEVUSALA_KOOD", "TEGEVUSALA_NIMI" },
        { "EMTAK:", "EMTAK_KOOD", "EMTAK_NIMI" },
        { "Projekt:", "PROJEKT_ID", "PROJEKT_NIMI" },
        { "Leping:", "LEPING_ID", "LEPING_NIMI" },
        { "Objekt:", "OBJKL_KOOD", "OBJKL_NIMI" },
    };
    for (const TLookupRow &row : rows) {
        auto *key = new TDBEditBtn(page);
        key->setObjectName(QStringLiteral("ed") + QLatin1String(row.keyField));
        key->setDataSource(MainDataSource);
        key->setDataField(QLatin1String(row.keyField));
        const QString field = QLatin1String(row.keyField);
        key->OnBtnClick = [this, field](QObject *) { guardedRun([&] { lookup(*MainDataSource, field); }); };
        auto *name = new TDBEdit(page);
        name->setObjectName(QStringLiteral("ed") + QLatin1String(row.nameField));
        name->setDataSource(MainDataSource);
        name->setDataField(QLatin1String(row.nameField));
        name->setReadOnly(true);
        name->setFocusPolicy(Qt::NoFocus);
        auto *line = new QHBoxLayout;
        line->addWidget(key, 1);
        line->addWidget(name, 2);
        layout->addRow(_(QString::fromUtf8(row.caption)), line);
    }
    // Names in the other languages.
    for (const auto &[caption, nameField, unitField] : { std::tuple { "Teises keeles", "NIMI_2", "YHIK_2" },
             std::tuple { "Kolmandas keeles", "NIMI_3", "YHIK_3" } }) {
        auto *nameEdit = new TDBEdit(page);
        nameEdit->setObjectName(QStringLiteral("ed") + QLatin1String(nameField));
        nameEdit->setDataSource(MainDataSource);
        nameEdit->setDataField(QLatin1String(nameField));
        auto *unitEdit = new TDBEdit(page);
        unitEdit->setObjectName(QStringLiteral("ed") + QLatin1String(unitField));
        unitEdit->setDataSource(MainDataSource);
        unitEdit->setDataField(QLatin1String(unitField));
        auto *line = new QHBoxLayout;
        line->addWidget(nameEdit, 3);
        line->addWidget(unitEdit, 1);
        QString label = _(QString::fromUtf8(caption));
        // If the company has named its third language, the name is added to that caption; a blank
        // name leaves the plain caption.
        const QString third = registers::MainDataModule().ThirdLanguageName.trimmed();
        if (QLatin1String(nameField) == QLatin1String("NIMI_3") && !third.isEmpty())
            label += QStringLiteral(": ") + third;
        layout->addRow(label, line);
    }
    return page;
}

// Shows the article's special VAT kind in the unbound box. A null field counts as 0, and a value
// missing from the list shows the first item while the field keeps its value.
void TfmArtikkel::syncKmsEri()
{
    if (!dbcbART_KMS_ERI) return;
    const db::Field *f = MainDataSource->FindField(QStringLiteral("ART_KMS_ERI"));
    const int value = f && !f->IsNull() ? f->AsInteger() : 0;
    const int index = dbcbART_KMS_ERI->findData(value);
    dbcbART_KMS_ERI->setCurrentIndex(index < 0 ? 0 : index);
}

// Asked by the article module when a code or barcode is already taken. True lets the operation go
// on, which happens for a warning the user accepts; false refuses it. db::Abort ends it silently,
// either because No was answered to an error or because the existing article has been opened
// instead.
bool TfmArtikkel::OnDuplicateCode(
    db::DataSet &articles, const QString &code, bool isError, const QString &barcode)
{
    const bool byBarcode = !barcode.isEmpty();
    QString message = byBarcode
        ? _(QStringLiteral("Artikkel joonkoodiga '")) + barcode
            + _(QStringLiteral("' on juba olemas (artiklikood '")) + code + QStringLiteral("')!")
        : _(QStringLiteral("Artikkel koodiga '")) + code + _(QStringLiteral("' on juba olemas!"));
    const ui::DialogKind kind = isError ? ui::mtError : ui::mtWarning;
    const QString title = isError ? _(QStringLiteral("Viga")) : _(QStringLiteral("Hoiatus"));
    // Without the list there is no way to go to the existing article, so the user is just told.
    if (!m_list) {
        ui::messageBox(kind, title, message, ui::mbOK);
        return !isError;
    }
    message += _(QStringLiteral("\r\n\n\rTühistame muudatused ja avame olemasoleva artikli?"));
    const int answer = ui::messageBox(kind, title, message, ui::mbYesNoCancel);
    if (answer == ui::mrCancel) return false;
    if (answer == ui::mrNo) {
        if (isError) throw db::Abort();
        return true;
    }
    {
        TMyHourGlass wait;
        // The details are cancelled first and the article after them, which is why it is skipped
        // in this loop.
        for (db::DataSet *set : DataSources())
            if (set && set != &articles && set->Active() && set->Editing()) set->Cancel();
        if (articles.Editing()) articles.Cancel();
        m_newRecord = false;
        // Takes back rows that were already posted as well, but only in a transaction the list
        // owns.
        if (m_list->OwnsTransaction())
            if (db::Transaction *t = m_list->GetTransaction(); t && t->Active()) t->RollbackRetaining();
        // Earlier search terms could hide the existing article, so they are cleared first. The
        // search then uses the value that clashed, the barcode or the code.
        m_list->ClearSearch();
        if (byBarcode)
            m_list->edJoonKood->setText(barcode);
        else
            m_list->edKood->setText(code);
        m_list->RunQuery(true);
        TdmLaduMainData &dm = cardData();
        for (db::Query *detail : { &dm.ArticleGroups->quArtMyygiPakend, &dm.ArticleVat->quArtKMMaarad }) {
            // An open set is read again for the article now shown. A closed one can wait until its
            // page is opened.
            if (!detail->Active()) continue;
            detail->Close();
            detail->Open();
        }
    }
    // Thrown although all went well: the save that raised the question must not go on with the
    // record that is now current.
    throw db::Abort();
}

void TfmArtikkel::AddWarehousePlace(int warehouseId, const QString &warehouseName)
{
    db::DataSet &places = *ArtLaoKohadGrid->DataSet();
    if (!places.Active()) places.Open();
    places.FetchAll();
    const db::Field &warehouseField = *places.FieldByName(QStringLiteral("OMA_LADU_ID"));
    const db::Field &mainField = *places.FieldByName(QStringLiteral("POHIKOHT"));
    bool hasMain = false;
    // Looks for a main place of this warehouse among all the loaded places and stops at the first
    // one found.
    for (int row = 0; row < places.RecordCount() && !hasMain; ++row)
        hasMain = places.valueAt(row, warehouseField.Index()).toInt() == warehouseId
            && places.valueAt(row, mainField.Index()).toInt() == 1;
    places.Append();
    places.FieldByName(QStringLiteral("OMA_LADU_ID"))->setAsInteger(warehouseId);
    places.FieldByName(QStringLiteral("OMA_LADU_NIMI"))->setAsString(warehouseName);
    // If warehouse 3 already has a main place, a new place there gets 0. If warehouse 5 has none,
    // the new place becomes its main one with 1, even when other places exist there. The row is
    // left unposted with the focus on the place code, for the user to finish.
    places.FieldByName(QStringLiteral("POHIKOHT"))->setAsInteger(hasMain ? 0 : 1);
    ArtLaoKohadGrid->FocusField(QStringLiteral("LAOKOHT_KOOD"));
}

// The warehouse is chosen before any row is appended, so cancelling the choice leaves the places
// untouched.
void TfmArtikkel::ArtLaoKohadInsert()
{
    if (!dmOtsijaLadu) return;
    auto *query = dynamic_cast<db::Query *>(ArtLaoKohadGrid->DataSet());
    QString name;
    const QString id = dmOtsijaLadu->FindOmaLadu(QString(), query ? query->transaction() : nullptr, &name);
    if (id.isEmpty()) return;
    AddWarehousePlace(id.toInt(), name);
}

// Here the row is appended before the choice, because the lookup writes into it. It is posted at
// once if a code was chosen.
void TfmArtikkel::MMVabastInsert()
{
    db::DataSet &exemptions = *MMVabastGrid->DataSet();
    if (!exemptions.Active()) exemptions.Open();
    exemptions.Append();
    try {
        lookup(exemptions, QStringLiteral("MM_KOOD"));
        if (exemptions.State() == db::DataSetState::Insert
            && !db::col::trimmed(exemptions, "MM_KOOD").isEmpty())
            exemptions.Post();
    } catch (...) {
        // An error must not leave a half-made row behind, so it is cancelled before the error goes
        // on.
        if (exemptions.State() == db::DataSetState::Insert) exemptions.Cancel();
        throw;
    }
    // Still in insert state means that no code was chosen, and the empty row is dropped.
    if (exemptions.State() == db::DataSetState::Insert) exemptions.Cancel();
}

// Stores each file as a document of type 0 and returns how many were added. A file that cannot be
// read ends the run with an error, while the documents posted before it stay in the set.
int TfmArtikkel::AddWebShopDocFiles(const QStringList &paths)
{
    db::DataSet &docs = *ArtWShopDocGrid->DataSet();
    if (!docs.Active()) docs.Open();
    int added = 0;
    TMyHourGlass wait;
    for (const QString &path : paths) {
        const QFileInfo info(path);
        const QString name = info.fileName();
        if (name.isEmpty()) continue;
        // The names are compared anew for each file, so rows added earlier in this call count too.
        // Two files of the same name from different folders give one document, and "Photo.JPG"
        // matches "photo.jpg".
        docs.FetchAll();
        const int column = docs.FieldByName(QStringLiteral("FILE_NAME"))->Index();
        bool present = false;
        for (int row = 0; row < docs.RecordCount() && !present; ++row)
            present = docs.valueAt(row, column).toString().trimmed().compare(name, Qt::CaseInsensitive) == 0;
        if (present) continue;
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            throw EAppError(_(QStringLiteral("Faili ei saa lugeda: ")) + path);
        const QByteArray content = file.readAll();
        docs.Append();
        try {
            docs.FieldByName(QStringLiteral("FILE_TYPE"))->setAsInteger(0);
            docs.FieldByName(QStringLiteral("FILE_NAME"))->setAsString(name);
            // bOpenArtWShopDocClick compares this time with the file on disk to decide whether the
            // content has to be written out.
            docs.FieldByName(QStringLiteral("FILE_TIMESTAMP"))->setValue(info.lastModified());
            docs.FieldByName(QStringLiteral("FILE_BIN"))->setValue(content);
            docs.Post();
        } catch (...) {
            if (docs.Editing()) docs.Cancel();
            throw;
        }
        ++added;
    }
    return added;
}

void TfmArtikkel::btArtWShopDocLisaMituClick()
{
    ui::FileRequest request;
    request.caption = _(QStringLiteral("Dokumendifaili(de) valik"));
    request.multiSelect = true;
    const ui::FileChoice choice = ui::chooseFile(request);
    if (!choice.accepted) return;
    AddWebShopDocFiles(choice.files);
}

void TfmArtikkel::dbedMIN_KOGUSBtnClick()
{
    // Keeps a second click from opening another window while one is open. The scope guard below
    // lowers the flag on every way out, exceptions included.
    if (m_stockWindowOpen) return;
    db::DataSet &articles = *MainDataSource;
    // The window works in the same transaction, so the article is posted first and its current
    // values are there to be read. If the post fails, the window does not open.
    if (articles.Editing()) articles.Post();
    auto *query = dynamic_cast<db::Query *>(&articles);
    db::Transaction *transaction = query ? query->transaction() : nullptr;
    const int readOnly = fmMainLadu && fmMainLadu->FReadOnly ? 1 : 0;
    // The pointer deletes the window here, although it also has the card as its parent; Qt takes a
    // deleted child off its parent's list.
    std::unique_ptr<TfmArtLaduKogused> window(
        TfmListBaas::NewList<TfmArtLaduKogused>(this, transaction, false, readOnly));
    window->SetArticle(db::col::trimmed(articles, "ART_ID"), db::col::trimmed(articles, "NIMI"),
        db::col::trimmed(articles, "YHIK"));
    m_stockWindowOpen = true;
    const auto reset = rtl::onScopeExit([this] { m_stockWindowOpen = false; });
    if (ui::execModal(window.get()) != ui::mrOk) return;
    const db::Field *sum = articles.FindField(QStringLiteral("MIN_KOGUS_ALK"));
    const double before = sum && !sum->IsNull() ? sum->AsFloat() : 0;
    // The sums are compared with a small tolerance because they are floating-point numbers, and a
    // null sum counts as 0. A change from 12.5 to 15 reads the article row again, while an
    // unchanged 12.5 spares the read.
    if (std::abs(before - window->MinQuantitySum) > 1e-9) cardData().Articles->RefreshArticleRow();
}

void TfmArtikkel::ShowStock()
{
    db::DataSet &articles = *MainDataSource;
    const QString code = db::col::trimmed(articles, "ART_ID");
    // An article not yet posted has no stock to show, so the shortcut does nothing.
    if (code.isEmpty() || articles.State() == db::DataSetState::Insert) return;
    if (db::col::trimmed(articles, "LADUSTATUD").toInt() != 1) {
        ui::ShowMessage(_(QStringLiteral("Artikkel '")) + code + _(QStringLiteral("' ei ole ladustatav")));
        return;
    }
    if (!dmOtsijaLadu) return;
    bool ok = false;
    // Only a whole number sets ok: "7" gives warehouse 7. A blank or other text, or missing
    // preferences, leave ok false, and -1 is passed on in place of a warehouse.
    const int warehouse
        = ProgramPreferences() ? ProgramPreferences()->DefaultWarehouse.trimmed().toInt(&ok) : 0;
    auto *query = dynamic_cast<db::Query *>(&articles);
    // Stock is read in the article set's transaction where there is one, and otherwise in the main
    // data module's.
    db::Transaction &transaction
        = query && query->transaction() ? *query->transaction() : registers::MainDataModule().trBaasAndmed;
    dmOtsijaLadu->ShowArtStock(code, transaction, ok ? warehouse : -1);
}
