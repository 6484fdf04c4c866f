/*
 * Finds warehouse documents: extends the cash document finder with more filters, its own columns
 * and batch actions, and opens the finders from the main window. The filter controls are gathered
 * by CurrentFilter into one value, from which BuildQuery gets the SQL, its parameters and the
 * sort. All warehouse finders here run on one query object of the master data module, so two of
 * them cannot show different results at once. The openers keep to this: the old window goes before
 * one of the other style is made, and the modal chooser hands the query back closed and on its
 * usual transaction.
 */
#include "warehouse/docfinders/ldokfinder.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/warehouses.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/txtexport.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "platform/ui/windowfit.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/rdokwindow.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"
#include "warehouse/mainwin/laduframe.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QStyleOptionViewItem>

namespace
{

// One object for the whole master data module, not one per finder: whoever reopens it or moves it
// to another transaction does so for the others too.
db::Query &ldfQuery()
{
    if (!dmLaduMainData || !dmLaduMainData->Warehouses)
        throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return dmLaduMainData->Warehouses->quOtsiLDok;
}

db::Transaction *ldfBaseTransaction()
{
    // The master data module's own main data module: the program's, or a
    // test company's.
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    return &dmLaduMainData->Main->trBaasAndmed;
}

TdmOtsijaLadu &ldfFinder()
{
    if (!dmOtsijaLadu) throw EAppError(_(QStringLiteral("Otsija ei ole saadaval")));
    return *dmOtsijaLadu;
}

// Turns a field name into the finder's kind of lookup and runs it. An unknown field, or kind 0,
// gives an empty string without a dialog. Of what the lookup finds only the returned text is used;
// the name and the three extras are dropped.
QString ldfLookupByField(const char *fieldName, const QString &text, int intKey)
{
    finders::TLookupKind kind;
    if (!ldfFinder().GetLookupKind(QLatin1String(fieldName), kind) || kind.kind == 0) return QString();
    QString name, extra1, extra2, extra3;
    return ldfFinder().FindByKind(kind.kind, text, ldfBaseTransaction(), intKey, name, true, false, extra1,
        extra2, extra3, nullptr, QString());
}

// The main window's finders: one of each, kept until closed.
QPointer<TfmOtsiRDokList> ldfCashFinder;
// The pointer turns null by itself when the window is destroyed, whoever destroys it; null
// therefore means that a new window has to be made. It holds either style of finder, as the MDI
// one derives from this class.
QPointer<TfmOtsiLDokList> ldfWarehouseFinder;

} // namespace

// The argument ldfQuery() is worked out before the base is constructed, so without a data module
// it throws before any window exists.
TfmOtsiLDokList::TfmOtsiLDokList(QWidget *owner)
    : TfmOtsiRDokList(owner, 0, false, nullptr, ldfQuery(), 2)
    , CostDocChooser(false)
{
    buildMore();
}

// CostDocChooser is set in the initializer list because buildMore, in the body, already reads it
// for the window title.
TfmOtsiLDokList::TfmOtsiLDokList(
    QWidget *owner, bool costDocChooser, int readOnly, db::Transaction *transaction)
    : TfmOtsiRDokList(owner, readOnly, false, transaction, ldfQuery(), 2)
    , CostDocChooser(costDocChooser)
{
    buildMore();
}

TfmOtsiLDokList::TfmOtsiLDokList(
    QWidget *owner, bool costDocChooser, int readOnly, bool editMode, db::Transaction *transaction)
    : TfmOtsiRDokList(owner, readOnly, editMode, transaction, ldfQuery(), 2)
    , CostDocChooser(costDocChooser)
{
    buildMore();
}

TfmOtsiLDokList::~TfmOtsiLDokList() = default;

// Shared by the three constructors. The base's filter area and its grid have to exist by now,
// since the new filters are added behind those of the base.
void TfmOtsiLDokList::buildMore()
{
    // Puts a "..." button into the grid cell right of an edit: an edit at row 3, column 1 gets its
    // button at row 3, column 2. The edit must already be in the grid, or the position stays at
    // zero and the button lands at row 0, column 1. The cast relies on the filter area being laid
    // out by a QGridLayout.
    const auto lookupButton = [this](QLineEdit *edit, const char *name, void (TfmOtsiLDokList::*handler)()) {
        auto *button = new QPushButton(QStringLiteral("..."), FilterArea());
        button->setObjectName(QLatin1String(name));
        // In a dialog a push button is auto-default unless told otherwise, and Enter pressed in a
        // filter edit could then click it.
        button->setAutoDefault(false);
        button->setFixedWidth(24);
        auto *grid = static_cast<QGridLayout *>(FilterArea()->layout());
        int row = 0, column = 0, rs = 0, cs = 0;
        grid->getItemPosition(grid->indexOf(edit), &row, &column, &rs, &cs);
        grid->addWidget(button, row, column + 1);
        connect(button, &QPushButton::clicked, this,
            [this, handler] { Guarded([this, handler] { (this->*handler)(); }); });
        return button;
    };
    const auto combo
        = [this](const QString &caption, const char *name, const QString &hint, const QStringList &items) {
              auto *label = new QLabel(caption, FilterArea());
              auto *box = new QComboBox(FilterArea());
              box->setObjectName(QLatin1String(name));
              box->setToolTip(hint);
              box->addItems(items);
              label->setBuddy(box);
              // Connected after the items are in: adding the first one moves the index from -1 to
              // 0, which would otherwise count as a change of the search.
              connect(box, &QComboBox::currentIndexChanged, this, [this, box] { SearchChanged(box); });
              AddFilterRow(label, box);
              return box;
          };
    edDokTegNr = AddFilterEdit(_(QStringLiteral("Dok.teg.nr:")), "edDokTegNr", false);
    edDokTegNimi = AddFilterEdit(_(QStringLiteral("Dok.teg.nimi:")), "edDokTegNimi", false);
    edArtikkel = AddFilterEdit(_(QStringLiteral("Artikkel:")), "edArtikkel", false);
    btOtsiArtikkel = lookupButton(edArtikkel, "btOtsiArtikkel", &TfmOtsiLDokList::btOtsiArtikkelClick);
    // The order of the items carries meaning, because CurrentFilter passes on the index and not
    // the text: 0 shows all, 3 is the invoice by e-mail, 5 is undefined. A new item in the middle
    // would shift those after it.
    cbArveEdastViisFilt = combo(_(QStringLiteral("Arve edast.viis:")), "cbArveEdastViisFilt",
        _(QStringLiteral("Partrerile arve saatmisviisi filter")),
        { _(QStringLiteral("(näita kõik)")), _(QStringLiteral("Arve postiga")),
            _(QStringLiteral("Arve faksiga")), _(QStringLiteral("Arve e-postiga")),
            _(QStringLiteral("E-arve")), _(QStringLiteral("Määramata")) });
    edMade = AddFilterEdit(_(QStringLiteral("Koostatud:")), "edMade", false);
    edProjekt = AddFilterEdit(_(QStringLiteral("Projekt:")), "edProjekt", false);
    btOtsiProjekt = lookupButton(edProjekt, "btOtsiProjekt", &TfmOtsiLDokList::btOtsiProjektClick);
    edLeping = AddFilterEdit(_(QStringLiteral("Leping:")), "edLeping", false);
    btOtsiLeping = lookupButton(edLeping, "btOtsiLeping", &TfmOtsiLDokList::btOtsiLepingClick);
    cbPartnKeel = combo(_(QStringLiteral("Partn.keel:")), "cbPartnKeel",
        _(QStringLiteral("Partreril keele-eelistuse filter")),
        { _(QStringLiteral("(näita kõik)")), _(QStringLiteral("Põhikeel")), _(QStringLiteral("Keel 2")),
            _(QStringLiteral("Keel 3")) });
    edMakseTing = AddFilterEdit(_(QStringLiteral("Makseting:")), "edMakseTing", true);
    btOtsiMakseTing = lookupButton(edMakseTing, "btOtsiMakseTing", &TfmOtsiLDokList::btOtsiMakseTingClick);
    edPartnerKoht = AddFilterEdit(_(QStringLiteral("Tarnekoht:")), "edPartnerKoht", false);
    btPartnerKoht = lookupButton(edPartnerKoht, "btPartnerKoht", &TfmOtsiLDokList::btPartnerKohtClick);

    registers::SetGridColumns(*this,
        { { QStringLiteral("DOK_NR"), _(QStringLiteral("Dok.nr.")), 60 },
            { QStringLiteral("DOK_TYYP_KOOD"), _(QStringLiteral("Dok.tüüp")), 55 },
            { QStringLiteral("DOK_KUUP"), _(QStringLiteral("Kuup.")), 75 },
            { QStringLiteral("PART_NIMI"), _(QStringLiteral("Partner")), 170 },
            { QStringLiteral("KOIK_KOKKU_VAL"), _(QStringLiteral("Summa")), 80 },
            { QStringLiteral("VAL_KOOD"), _(QStringLiteral("Val")), 35 },
            { QStringLiteral("SELGITUS"), _(QStringLiteral("Selgitus")), 160 },
            { QStringLiteral("DOK_TEG_NR"), _(QStringLiteral("Dok.teg.nr")), 70 },
            { QStringLiteral("DOK_TEG_NIMI"), _(QStringLiteral("Dok.teg.nimi")), 110 },
            { QStringLiteral("STATE"), _(QStringLiteral("Seisund")), 80 },
            { QStringLiteral("TEH_LIIK_KOOD"), _(QStringLiteral("Dok.teh.liik")), 70 },
            { QStringLiteral("PROJ_NIMI"), _(QStringLiteral("Projekt")), 80 },
            { QStringLiteral("MAKSE_T_NIMI"), _(QStringLiteral("MakseTing")), 80 },
            { QStringLiteral("KASUTA_TEIST_KEELT"), _(QStringLiteral("PartnKasutaTeistKeelt")), 50 },
            { QStringLiteral("DOK_AGENT_NIMI"), _(QStringLiteral("Agent(dokumendilt)")), 100 } });
    // In the family sort the first document of each family stands out.
    registers::StyleGridCells(*this, [this](QStyleOptionViewItem &option, const QModelIndex &index) {
        // FamilySort is read at each painting, so the bold type follows the latest BuildQuery
        // without the style being set again.
        if (!FamilySort) return;
        const db::DataSet &ds = FinderQuery();
        const db::Field *field = ds.Active() ? ds.FindField(QStringLiteral("ALUSDOK_ID")) : nullptr;
        // A cell may be painted while the dataset is closed or holds fewer rows than the view;
        // such a cell keeps its plain style.
        if (!field || index.row() >= ds.RecordCount()) return;
        // An empty ALUSDOK_ID converts to 0 as well, so a document based on no other is bold,
        // while one with ALUSDOK_ID 512 is not.
        if (ds.valueAt(index.row(), field->Index()).toInt() == 0) option.font.setBold(true);
    });

    // SavePdfAndMail, AskCopies and PrintBatch go straight through m_actions without a check, so
    // it has to be made here, before the window can be used.
    m_actions = std::make_unique<warehouse::TLDokFinderActions>(this, FinderQuery(), pbBar);
    popPDFActions = m_actions->popPDFActions;
    if (CostDocChooser) setWindowTitle(_(QStringLiteral("Otsi laodokument")));
    // Names this class's own metaobject, whatever the final type of the window is, and comes last,
    // when the controls already exist.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

QString TfmOtsiLDokList::HeadIdField() const
{
    return QStringLiteral("L_DOK_HEAD_ID");
}

// The base fills the common filters and this adds its own. A filter added later needs a place in
// buildMore, here and in RegisterSortSettings; left out here, it would show in the window but not
// reach the query.
warehouse::TDocFinderFilter TfmOtsiLDokList::CurrentFilter() const
{
    warehouse::TDocFinderFilter f = TfmOtsiRDokList::CurrentFilter();
    f.dokTegNr = edDokTegNr->text();
    f.dokTegNimi = edDokTegNimi->text();
    f.artikkel = edArtikkel->text();
    f.made = edMade->text();
    f.projekt = edProjekt->text();
    f.leping = edLeping->text();
    f.makseTing = edMakseTing->text();
    f.partnerKoht = edPartnerKoht->text();
    f.arveEdastViis = cbArveEdastViisFilt->currentIndex();
    f.partnKeel = cbPartnKeel->currentIndex();
    f.costDocChooser = CostDocChooser;
    return f;
}

void TfmOtsiLDokList::BuildQuery(QStringList &sqlLines)
{
    warehouse::TDocFinderQuery query = warehouse::BuildLDokFinderQuery(CurrentFilter());
    // Kept from the same result that gives the SQL, so the bold rows in the grid match the sort
    // actually used.
    FamilySort = query.familySort;
    // A refreshed row must bring the same columns as the list.
    db::Query &ds = FinderQuery();
    // Written only when it differs, as is the hidden sort field below; running the same search
    // again touches neither.
    if (ds.Update.RefreshSQL != query.refreshSql) ds.Update.RefreshSQL = query.refreshSql;
    if (edSortHidden->text() != query.sortFieldAfter) edSortHidden->setText(query.sortFieldAfter);
    sqlLines << query.lines;
    OnlyNeedingPosting = query.onlyNeedingPosting;
    // The parameters belong to the lines added above and must come from the same build. They are
    // moved out, so query.params is not to be read after this.
    SetBuiltParams(std::move(query.params));
}

// Registers pointers to the controls, so it can run only after buildMore has made them.
// CostDocChooser is not registered: it comes from the constructor, not from the user.
void TfmOtsiLDokList::RegisterSortSettings()
{
    TfmOtsiRDokList::RegisterSortSettings();
    const std::pair<QObject *, const char *> fields[]
        = { { edDokTegNr, "DOK_TEG_NR" }, { edDokTegNimi, "DOK_TEG_NIMI" }, { edArtikkel, "ART_ID" },
              { cbArveEdastViisFilt, "ARVE_EDAST_VIIS" }, { edMade, "MADE" }, { edProjekt, "PROJEKT" },
              { edLeping, "LEPING" }, { cbPartnKeel, "PARTN_KEEL" }, { edMakseTing, "MAKSE_T" },
              { edPartnerKoht, "PART_KOHT" } };
    for (const auto &[control, key] : fields)
        AddSaveControl(control, QLatin1String(key), QString());
}

QString TfmOtsiLDokList::GetSettingsSection()
{
    // The user may switch off the storing of searches. Without a preferences window storing is on;
    // when it is off, the section name is empty.
    const bool store = !fmEelistused || fmEelistused->cbSalvLDokOtsing->isChecked();
    return store ? QStringLiteral("LDOK_OTSING") : QString();
}

bool TfmOtsiLDokList::FillExport(TBaasTxtExport &exporter)
{
    exporter.AddDataSet(&FinderQuery(), windowTitle());
    return true;
}

void TfmOtsiLDokList::PrintAllDocuments(int copies)
{
    warehouse::PrintLDokBatch(this, FinderQuery(), copies, pbBar, false, false);
}

TdmKanneDesktop *TfmOtsiLDokList::MakeRunModule()
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    // The parent is the application, not the finder, so closing the finder does not take the
    // module along.
    return new warehouse::TdmLDokDesktop(*dmLaduMainData->Main, *dmLaduMainData, qApp);
}

// Every name counts as found, and one other than L_DOK_HEAD_ID gives an empty value. Case does not
// matter: with document 41 current, "l_dok_head_id" gives "41", and on an empty list "0".
void TfmOtsiLDokList::GetVariable(const QString &name, QString &value, bool &found)
{
    found = true;
    value = name.compare(QLatin1String("L_DOK_HEAD_ID"), Qt::CaseInsensitive) == 0
        ? QString::number(GetCurrentHeadId())
        : QString();
}

// 0 stands for no document: the list is closed or has no rows.
int TfmOtsiLDokList::GetCurrentHeadId() const
{
    const db::DataSet &ds = FinderQuery();
    if (!ds.Active() || ds.IsEmpty()) return 0;
    return ds.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger();
}

void TfmOtsiLDokList::SavePdfAndMail(bool save, bool mail)
{
    m_actions->SavePdfAndMail(save, mail);
}

int TfmOtsiLDokList::AskCopies()
{
    return m_actions->AskCopies();
}

void TfmOtsiLDokList::PrintBatch(int copies, bool postFilter, bool faxFilter)
{
    m_actions->PrintBatch(copies, postFilter, faxFilter);
}

// --- lookups ---------------------------------------------------------------------------------

void TfmOtsiLDokList::btOtsiKassaClick()
{
    // edKassa is the base's edit; in this finder its text is looked up with FindOmaLadu.
    LookupInto(
        edKassa, [](const QString &text) { return ldfFinder().FindOmaLadu(text, ldfBaseTransaction()); });
}

void TfmOtsiLDokList::btOtsiArtikkelClick()
{
    LookupInto(edArtikkel, [](const QString &text) {
        return ldfFinder().ChooseArticle(
            text, ldfBaseTransaction(), nullptr, QString(), false, 0, false, nullptr, nullptr);
    });
}

void TfmOtsiLDokList::btOtsiProjektClick()
{
    LookupInto(edProjekt, [](const QString &text) { return ldfLookupByField("PROJEKT_ID", text, 0); });
}

void TfmOtsiLDokList::btOtsiMakseTingClick()
{
    LookupInto(edMakseTing,
        [](const QString &text) { return ldfFinder().FindMakseTingimus(text, ldfBaseTransaction()); });
}

void TfmOtsiLDokList::btOtsiLepingClick()
{
    LookupInto(edLeping, [](const QString &text) { return ldfLookupByField("LEPING_ID", text, 0); });
}

// Asks for a partner first, as a place of delivery belongs to one. The partner's text serves as
// the lookup's key only if it is a whole number: "125" passes 125, while "Mets" passes 0 and the
// lookup still opens.
void TfmOtsiLDokList::btPartnerKohtClick()
{
    const QString partner = edPartner->text().trimmed();
    if (partner.isEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Partner määramata")));
        return;
    }
    bool whole = false;
    const int partnerId = partner.toInt(&whole);
    // The number and the flag are captured by value, so the lookup uses the partner as it was when
    // the button was clicked.
    LookupInto(edPartnerKoht, [partnerId, whole](const QString &text) {
        return ldfLookupByField("PART_KOHT_ID", text, whole ? partnerId : 0);
    });
}

// --- TfmOtsiLDokListMDI ----------------------------------------------------------------------

TfmOtsiLDokListMDI::TfmOtsiLDokListMDI(QWidget *owner, int readOnly, db::Transaction *transaction)
    : TfmOtsiLDokList(owner, false, readOnly, transaction)
{
    setObjectName(QStringLiteral("fmOtsiLDokListMDI"));
}

// The finder inside the main window is there to be chosen from again and again, so a choice does
// not close it.
bool TfmOtsiLDokListMDI::StaysOpenAfterChoice() const
{
    return true;
}

// --- the main window -------------------------------------------------------------------------

namespace warehouse
{

namespace
{

// To be called before the window is shown: setWindowFlags hides a visible window. It also replaces
// the whole set of flags, so the title bar and its buttons have to be listed along with the wish
// to stay on top.
void ldfShowOnTop(QWidget &window, bool onTop)
{
    Qt::WindowFlags flags = Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
        | Qt::WindowMinMaxButtonsHint | Qt::WindowCloseButtonHint;
    if (onTop) flags |= Qt::WindowStaysOnTopHint;
    window.setWindowFlags(flags);
}

} // namespace

void OpenCashDocumentFinder(TLaduFrame &main)
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    // Made only when there is none; a further call just brings the window up with its search
    // intact. The stay-on-top preference is therefore read at the making, and a change of it shows
    // after the finder has been closed and opened again.
    if (!ldfCashFinder) {
        auto *finder = TfmListBaas::NewList<TfmOtsiRDokList>(&main, 0, &dmLaduMainData->trOtsiRDok);
        finder->setAttribute(Qt::WA_DeleteOnClose);
        ldfShowOnTop(*finder, fmEelistused && fmEelistused->cbAvaRDokOnTop->isChecked());
        ldfCashFinder = finder;
    }
    ldfCashFinder->show();
    ldfCashFinder->raise();
    ldfCashFinder->activateWindow();
}

void OpenWarehouseDocumentFinder(TLaduFrame &main)
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    const bool asMdi = fmEelistused && fmEelistused->cbAvaLDokAsMDI->isChecked();
    // The preference is compared with the living window at each call, so a changed style takes
    // effect the next time the finder is opened.
    if (ldfWarehouseFinder && asMdi != bool(qobject_cast<TfmOtsiLDokListMDI *>(ldfWarehouseFinder.data()))) {
        // A window of the other style goes first.
        QWidget *old = ldfWarehouseFinder.data();
        // An MDI finder is the child of its sub-window, and deleting the sub-window takes it
        // along. The deletion is immediate, so ldfWarehouseFinder is null at the test below and
        // the old window no longer uses the shared query when the new one is made.
        if (auto *sub = qobject_cast<QMdiSubWindow *>(old->parentWidget()))
            delete sub;
        else
            delete old;
    }
    const int readOnly = main.FReadOnly ? 1 : 0;
    if (!ldfWarehouseFinder) {
        if (asMdi) {
            // Made without an owner, because the sub-window becomes its parent on the next line.
            auto *finder
                = TfmListBaas::NewList<TfmOtsiLDokListMDI>(nullptr, readOnly, &dmLaduMainData->trOtsiLDok);
            ui::addFittedSubWindow(*main.MdiArea, *finder);
            ldfWarehouseFinder = finder;
        } else {
            auto *finder
                = TfmListBaas::NewList<TfmOtsiLDokList>(&main, false, readOnly, &dmLaduMainData->trOtsiLDok);
            finder->setAttribute(Qt::WA_DeleteOnClose);
            ldfShowOnTop(*finder, fmEelistused && fmEelistused->cbAvaLDokOnTop->isChecked());
            ldfWarehouseFinder = finder;
        }
    }
    ldfWarehouseFinder->show();
    // A sub-window is brought forward through its MDI area; raise and activateWindow serve the
    // free-standing window. The parent's type tells which of the two this is.
    if (auto *sub = qobject_cast<QMdiSubWindow *>(ldfWarehouseFinder->parentWidget())) {
        sub->show();
        main.MdiArea->setActiveSubWindow(sub);
    } else {
        ldfWarehouseFinder->raise();
        ldfWarehouseFinder->activateWindow();
    }
}

// Returns the opened document window, or null if the user cancels or nothing is chosen. While the
// chooser is up it borrows the shared query, so a modeless finder loses its open list and has to
// run its search again.
TLaduDocWindow *ChooseAndOpenLDok(TLaduFrame &main)
{
    if (!dmLaduMainData) throw EAppError(_(QStringLiteral("Andmemoodul puudub")));
    db::Query &shared = ldfQuery();
    TLaduDocWindow *chosen = nullptr;
    {
        // Declared before the chooser, so that on leaving the block, by an exception too, the
        // chooser is destroyed first and the transaction it reads on after it.
        db::Transaction own(&dmLaduMainData->Main->dbFirma);
        std::unique_ptr<TfmOtsiLDokList> chooser(TfmListBaas::NewList<TfmOtsiLDokList>(&main, true, 1, &own));
        chooser->setModal(true);
        // What is to be chosen from is there at once: the chooser's own
        // condition already narrows the list.
        chooser->RunQuery(false);
        // Both are needed: OK and a head id above 0. The document is opened while the chooser
        // still lives, because the id, the type and the transaction kind are its members.
        if (ui::execModal(chooser.get()) == ui::mrOk && chooser->ChosenHeadId > 0)
            chosen = main.DocRouter().OpenLDokByKind(
                chooser->ChosenHeadId, chooser->ChosenDokTyyp, chooser->ChosenTehLiik);
        chooser.reset();
        // Both finders show the same query: the modeless one finds it closed
        // and on its own transaction again.
        shared.Close();
        // The chooser only reads, so there is nothing to commit. The query is closed before this,
        // as its rows were read within the transaction.
        if (own.Active()) own.Rollback();
    }
    // The same transaction that OpenWarehouseDocumentFinder gives its windows.
    shared.setTransaction(&dmLaduMainData->trOtsiLDok);
    return chosen;
}

// Hands the main window its finder commands as functions, so it can start them without knowing
// these classes. None of them makes a window until it is called.
void InstallDocFinders()
{
    TLaduFrame::InstallCommand(
        QStringLiteral("Ava1Click"), [](TLaduFrame &main) { OpenCashDocumentFinder(main); });
    TLaduFrame::InstallCommand(
        QStringLiteral("Ava3Click"), [](TLaduFrame &main) { OpenWarehouseDocumentFinder(main); });
    TLaduFrame::InstallLDokChooser([](TLaduFrame &main) { return ChooseAndOpenLDok(main); });
    // Printing all asks the copy count once and prints each copy itself.
    SetCashWindowPrinter([](TLaduDocWindow &window) {
        // A window that is not a cash document is passed over without a message.
        if (auto *cash = dynamic_cast<TfmRDokMDI *>(&window)) cash->PrintDocument(1, -1);
    });
}

} // namespace warehouse
