/*
 * Builds and runs the editor window of one employee card: the head groups, a tab page per list,
 * the file menu and the state line, all bound to the datasets of the window's own TdmIsikuKaart.
 * The constructor makes the data module first, because the controls bind to it as they are built,
 * then builds the controls, and only then reads the record. After that an observer on the card row
 * drives the caption, the pension controls and the lookup boxes, while UpdateButtons follows the
 * record state and the read-only mode. User actions run through guarded, and those that change
 * files or the sub-account link test the state again themselves. The destructor undoes this in
 * reverse: the observer goes first, then the bound controls, and the module is left to the base.
 */
#include "common/registers/personcardedit.h"

#include "common/dbcore/maindata.h"
#include "common/registers/personcard.h"
#include "common/registers/personcards.h"
#include "common/registers/personcardwindows.h"
#include "common/registers/registerlinks.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dateinput.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/savecomplist.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QDesktopServices>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QUrl>
#include <QVBoxLayout>

namespace
{

// A row of buttons that moves through and edits one list of the card, as
// the record navigator of the old pages did.
QWidget *makeCardNavigator(
    QWidget *parent, db::DataSet *ds, const std::function<void(std::function<void()>)> &guard)
{
    // The buttons work straight on the dataset, so the dataset's own hooks decide whether a row
    // may be added, changed or deleted. The guard is the window's error wrapper, passed in because
    // this is a free function with no window of its own.
    auto *bar = new QWidget(parent);
    auto *row = new QHBoxLayout(bar);
    row->setContentsMargins(0, 0, 0, 0);
    struct Step {
        const char *name;
        const char *text;
        const char *hint;
        std::function<void(db::DataSet &)> act;
    };
    const Step steps[] = {
        { "First", "|<", "Esimene", [](db::DataSet &d) { d.First(); } },
        { "Prior", "<", "Eelmine", [](db::DataSet &d) { d.Prior(); } },
        { "Next", ">", "Järgmine", [](db::DataSet &d) { d.Next(); } },
        { "Last", ">|", "Viimane", [](db::DataSet &d) { d.Last(); } },
        { "Insert", "+", "Lisa", [](db::DataSet &d) { d.Append(); } },
        { "Delete", "-", "Kustuta",
            [](db::DataSet &d) {
                // Without this test an empty list would still ask whether to delete a record.
                if (d.IsEmpty()) return;
                if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
                        _(QStringLiteral("Kas soovid kirjet kustutada?")), ui::mbYesNo)
                    == ui::mrYes)
                    d.Delete();
            } },
        { "Edit", "^", "Muuda", [](db::DataSet &d) { d.Edit(); } },
        { "Post", "\u2713", "Salvesta", [](db::DataSet &d) { d.Post(); } },
        { "Cancel", "x", "Jäta", [](db::DataSet &d) { d.Cancel(); } },
        { "Refresh", "\u21bb", "Värskenda", [](db::DataSet &d) { d.Refresh(); } },
    };
    for (const Step &step : steps) {
        auto *b = new QPushButton(QString::fromUtf8(step.text), bar);
        b->setObjectName(QStringLiteral("nav") + QLatin1String(step.name));
        b->setToolTip(_(QString::fromUtf8(step.hint)));
        // Keeps Enter pressed elsewhere in a dialog from triggering one of these buttons.
        b->setAutoDefault(false);
        row->addWidget(b);
        // A copy is needed: the steps array is local and is gone by the time a button is clicked,
        // so the lambda may not hold a reference into it.
        auto act = step.act;
        // The bar is the connection's context, so the connection ends when the bar is destroyed.
        // ds is a plain pointer, and the dataset must therefore outlive the bar; the window's
        // destructor sees to that by deleting the body before the data module goes.
        QObject::connect(b, &QPushButton::clicked, bar, [ds, act, guard] {
            guard([ds, act] {
                // Some lists are opened only in the payroll program, so a navigator can stand over
                // a closed dataset. A click then does nothing.
                if (ds->Active()) act(*ds);
            });
        });
    }
    row->addStretch(1);
    return bar;
}

// A grid over a list of the card whose current row follows the dataset.
QTableView *makeCardGrid(QWidget *parent, db::DataSet *ds, const char *name)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QLatin1String(name));
    auto *model = new db::DataSetModel(ds, grid);
    grid->setModel(model);
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    // This must come after setModel, which creates the selection model that is connected here.
    QObject::connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, grid,
        [ds](const QModelIndex &current) {
            // While a row is being edited the dataset stays where it is, even if another grid row
            // is selected, so selecting a row cannot move the cursor off unposted values.
            if (!ds->Active() || !current.isValid() || ds->Editing()) return;
            // Rows and RecNo are compared directly, both counted from 0. With three records, rows
            // 0 to 2 move the dataset and a row 3 is ignored. The test for a different row avoids
            // setting the position the dataset already has, for instance when the grid is only
            // following it.
            if (ds->RecNo() != current.row() && current.row() < ds->RecordCount())
                ds->setRecNo(current.row());
        });
    return grid;
}

} // namespace

// Opens a saved file with the desktop's program and returns false on failure. It is a replaceable
// static function: when it is empty, mnuAvaFailClick saves the file and stops there without an
// error.
std::function<bool(const QString &)> TfmIsikuKaartEdit::OpenWithDesktop
    = [](const QString &fileName) { return QDesktopServices::openUrl(QUrl::fromLocalFile(fileName)); };

// The order of steps matters. The data module comes before any control because the controls take
// their dataset from Card(); the controls come before the observer and RefreshRecord because both
// lead to code that touches them; and the tab visibility comes after buildPages has made the tabs.
// cardId and cardVersion are only stored here and reach the module in OpenData.
TfmIsikuKaartEdit::TfmIsikuKaartEdit(
    QWidget *owner, int cardId, int cardVersion, bool newCard, const QString &firstName, int readOnly)
    : TfmMDIBaasL(owner, newCard)
    , IsikuKaartId(cardId)
    , IsikuKaartVersioon(cardVersion)
    , ReadOnlyMode(readOnly)
{
    setObjectName(QStringLiteral("fmIsikuKaartEdit"));
    setWindowTitle(_(QStringLiteral("Isikukaart")));
    TsObjectKind = QStringLiteral("ISIKU_KAART");

    // Card() is dereferenced on the next line and in each build method, so the module has to exist
    // from here on.
    CreateDataModule();
    TdmIsikuKaart &card = *Card();

    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("panBody"));
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);
    buildHead(m_body);
    // The card's dates show whole, however the groups share their width.
    for (const char *date :
        { "ISIK_DOK_VALJASTATUD", "ISIK_DOK_KEHTIV_KUNI", "TOOLUBA_KUNI", "ELAMISLUBA_KUNI", "TOOSUHE_ALATES",
            "TOOSUHTE_LOPP", "MUUDAT_JOUST_ALATES", "KOG_PENS_ALATES", "KOG_PENS_KUNI", "PENSIONAR_ALATES" })
        if (const auto it = Edits.find(QLatin1String(date)); it != Edits.end()) FitDateEdit(it->second);
    // Creates PageControl1, which the next line places. The head added itself to the body's layout
    // earlier and the bottom row does so afterwards, so these calls also fix the order from top to
    // bottom.
    buildPages();
    body->addWidget(PageControl1, 1);
    buildBottom(m_body);
    // Above the base's buttons, which sit at the end of the client area.
    ClientLayout()->insertWidget(0, m_body, 1);

    // One menu serves the document file, the picture file and the contracts grid. Its actions do
    // not say where it was opened, which is why the control is remembered in PopupComponent.
    popFileOperations = new QMenu(this);
    popFileOperations->setObjectName(QStringLiteral("popFileOperations"));
    mnuLisaFail = popFileOperations->addAction(_(QStringLiteral("Lisa fail")));
    mnuLisaFail->setObjectName(QStringLiteral("mnuLisaFail"));
    mnuAvaFail = popFileOperations->addAction(_(QStringLiteral("Ava fail")));
    mnuAvaFail->setObjectName(QStringLiteral("mnuAvaFail"));
    mnuEemaldaFail = popFileOperations->addAction(_(QStringLiteral("Eemalda fail")));
    mnuEemaldaFail->setObjectName(QStringLiteral("mnuEemaldaFail"));
    connect(mnuLisaFail, &QAction::triggered, this, [this] { guarded([this] { mnuLisaFailClick(); }); });
    connect(mnuAvaFail, &QAction::triggered, this, [this] { guarded([this] { mnuAvaFailClick(); }); });
    connect(
        mnuEemaldaFail, &QAction::triggered, this, [this] { guarded([this] { mnuEemaldaFailClick(); }); });
    for (QWidget *control :
        std::initializer_list<QWidget *> { edDokumendiFail, edPildiFail, LepingudDBGrid }) {
        control->setContextMenuPolicy(Qt::CustomContextMenu);
        // PopupComponent is set before the menu shows, since filePairOf reads it when an action is
        // triggered. The position arrives in the control's own coordinates and must be mapped to
        // the screen for popup.
        connect(control, &QWidget::customContextMenuRequested, this, [this, control](const QPoint &at) {
            PopupComponent = control;
            popFileOperations->popup(control->mapToGlobal(at));
        });
    }

    Dokument1->addSeparator();
    mnuTorRegExp = Dokument1->addAction(_(QStringLiteral("Koosta töötamise registri kanne")));
    mnuTorRegExp->setObjectName(QStringLiteral("mnuTorRegExp"));
    connect(mnuTorRegExp, &QAction::triggered, this, [this] { guarded([this] { mnuTorRegExpClick(); }); });

    // Deleting and restoring go through the menu item alone.
    btKustuta->setVisible(false);

    // Added after the controls are built, because the handler touches the caption, the pension
    // controls and the three lookup boxes. A Closed event is skipped, as there is no row left to
    // show. The returned number is kept so the destructor can remove the observer.
    const int observed = card.quIsikuKaart.addObserver([this](db::DataEvent event, int) {
        if (event == db::DataEvent::Closed) return;
        MasterDataSourceDataChange(nullptr);
    });
    m_masterObserver = observed;

    // Comes after the controls and the observer, so that the opened card finds everything it has
    // to fill, and before the first name is written, which needs an open row.
    RefreshRecord();
    if (newCard && !firstName.isEmpty()) {
        // A card in Browse state must be put into edit before a field can be written. If the row
        // is already being inserted or edited, the name is written into it as it stands.
        if (card.quIsikuKaart.State() == db::DataSetState::Browse) card.quIsikuKaart.Edit();
        card.quIsikuKaart.FieldByName(QStringLiteral("EESNIMI"))->setAsString(firstName);
    }

    // The payroll program keeps the person's pay packages, pay accounts,
    // opening balances and classifiers on the card; its suspensions and
    // the pay paid have windows of their own there.
    const bool payroll = registers::PayrollPersonCards();
    // Pages are hidden rather than left out, so the page pointers and the Grids entries exist in
    // both programs and code may use them without asking which program runs.
    for (QWidget *page : { tsPalgapaketid, tsMakseviisid, tsAlgSaldod, tsKlassif })
        PageControl1->setTabVisible(PageControl1->indexOf(page), payroll);
    for (QWidget *page : { tsTLPeatamised, tsMakstudTasud })
        PageControl1->setTabVisible(PageControl1->indexOf(page), !payroll);
    // Income-tax steps of their own are kept only where the regulation
    // country is not Estonia.
    const int country = card.Main->RegulationCountryKind;
    // Kinds 1 and -1 show the page; any other value, such as 0, hides it.
    PageControl1->setTabVisible(PageControl1->indexOf(tsTmMaarad), country == 1 || country == -1);

    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
    UpdateButtons();
}

TfmIsikuKaartEdit::~TfmIsikuKaartEdit()
{
    // The observer's lambda holds this window and touches controls that are deleted below, so it
    // has to be removed before them. Card() is null if no module was ever set.
    if (TdmIsikuKaart *card = Card(); card && m_masterObserver)
        card->quIsikuKaart.removeObserver(m_masterObserver);
    // The controls let go of the card's datasets before the base frees the
    // card module.
    delete m_body;
    m_body = nullptr;
}

// The cast is unchecked: it holds because CreateDataModule hands the base a TdmIsikuKaart and
// nothing else. It gives null until that has happened.
TdmIsikuKaart *TfmIsikuKaartEdit::Card() const
{
    return static_cast<TdmIsikuKaart *>(DataModule());
}

// Compares with the row actually open, not with the id and version the window was made with, so
// the answer follows the card to a newer version. With card 12 at version 3 open, (12, 3) is true
// and (12, 2) is false; a closed or empty dataset matches nothing.
bool TfmIsikuKaartEdit::ShowsPerson(int cardId, int version) const
{
    TdmIsikuKaart *card = Card();
    if (!card || !card->quIsikuKaart.Active() || card->quIsikuKaart.IsEmpty()) return false;
    return card->quIsikuKaart.FieldByName(QStringLiteral("I_K_ID"))->AsInteger() == cardId
        && card->quIsikuKaart.FieldByName(QStringLiteral("VERSIOON"))->AsInteger() == version;
}

// --- building the window ----------------------------------------------------------------------

void TfmIsikuKaartEdit::buildHead(QWidget *parent)
{
    // The parent must already have its layout, since the panel adds itself to it here. The groups
    // line up from left to right in the order of the four build calls.
    panHead = new QWidget(parent);
    panHead->setObjectName(QStringLiteral("panHead"));
    auto *head = new QHBoxLayout(panHead);
    head->setContentsMargins(0, 0, 0, 0);
    parent->layout()->addWidget(panHead);
    buildIdentityGroup();
    buildDocumentGroup();
    buildEmploymentGroup();
    buildOtherGroup();
}

// The returned layout belongs to the group box, so grid->parent() is that box. The head helpers
// rely on this to find the parent widget for their controls; a layout without a parent would give
// them null.
QGridLayout *TfmIsikuKaartEdit::headGroup(const QString &title, const char *name)
{
    auto *box = new QGroupBox(title, panHead);
    box->setObjectName(QLatin1String(name));
    auto *grid = new QGridLayout(box);
    // Rows close together, so that the card with its pages fits a
    // screen's height.
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(6, 2, 6, 4);
    static_cast<QBoxLayout *>(panHead->layout())->addWidget(box);
    return grid;
}

// Appends a label and its control as a new last row. The label takes the control's parent, so the
// control must already have one.
void TfmIsikuKaartEdit::addHeadRow(QGridLayout *grid, const QString &label, QWidget *control)
{
    // The row number is read once, before anything is added, because adding the label makes
    // rowCount grow. If rowCount is 3, label and control both go to row 3; asking again for the
    // control would give 4.
    const int row = grid->rowCount();
    auto *l = new QLabel(label, control->parentWidget());
    l->setBuddy(control);
    grid->addWidget(l, row, 0);
    grid->addWidget(control, row, 1);
}

// Makes an edit bound to a column of the card row and files it in Edits under the column's name.
// The constructor later finds the date edits by those names, so a column renamed here must be
// renamed in its list too.
TDBEdit *TfmIsikuKaartEdit::headEdit(QGridLayout *grid, const QString &label, const char *field)
{
    auto *e = new TDBEdit(static_cast<QWidget *>(grid->parent()));
    e->setObjectName(QStringLiteral("dbed") + QLatin1String(field));
    e->setDataSource(&Card()->quIsikuKaart);
    e->setDataField(QLatin1String(field));
    Edits[QLatin1String(field)] = e;
    addHeadRow(grid, label, e);
    return e;
}

// Like headEdit, with a button whose handler is given as a member function. The handler receives
// the edit as its sender, which lets one handler serve many columns by asking the edit for its
// field.
TDBEditBtn *TfmIsikuKaartEdit::headEditBtn(
    QGridLayout *grid, const QString &label, const char *field, void (TfmIsikuKaartEdit::*handler)(QObject *))
{
    auto *e = new TDBEditBtn(static_cast<QWidget *>(grid->parent()));
    e->setObjectName(QStringLiteral("dbed") + QLatin1String(field));
    e->setDataSource(&Card()->quIsikuKaart);
    e->setDataField(QLatin1String(field));
    e->OnBtnClick = [this, handler](
                        QObject *sender) { guarded([this, handler, sender] { (this->*handler)(sender); }); };
    Edits[QLatin1String(field)] = e;
    addHeadRow(grid, label, e);
    return e;
}

// The same key name is used for the code list and for the card row, so both datasets must call the
// column alike. The box writes the key into the card and shows listField from the list. The list
// belongs to the card list module, not to this card's.
TDBLookupComboBox *TfmIsikuKaartEdit::headLookup(QGridLayout *grid, const QString &label, const char *name,
    db::DataSet *list, const char *key, const char *listField)
{
    auto *box = new TDBLookupComboBox(static_cast<QWidget *>(grid->parent()));
    box->setObjectName(QLatin1String(name));
    box->ListSource = list;
    box->KeyField = QLatin1String(key);
    box->ListField = QLatin1String(listField);
    box->DataSource = &Card()->quIsikuKaart;
    box->DataField = QLatin1String(key);
    box->OnKeyDown = [this](QWidget *control, int k, Qt::KeyboardModifiers shift) {
        guarded([this, control, k, shift] { ClearDBLookupOnKeyDown(control, k, shift); });
    };
    box->OnDropDown = [](QWidget *control) { FitLookupDropDownRows(control); };
    addHeadRow(grid, label, box);
    return box;
}

// First starts a new row in the left column, Second fills the right column of the last row, and
// any other place starts a row across both columns. Second must therefore directly follow its
// First. For example, if KOG_PENS_ERI_1 opens row 3, rowCount becomes 4 and KOG_PENS_ERI_2 lands
// in row 3, column 1.
TDBCheckBox *TfmIsikuKaartEdit::headCheck(
    QGridLayout *grid, const QString &caption, const char *field, CheckPlace place)
{
    auto *c = new TDBCheckBox(caption, static_cast<QWidget *>(grid->parent()));
    c->setObjectName(QStringLiteral("dbcb") + QLatin1String(field));
    c->setDataSource(&Card()->quIsikuKaart, QLatin1String(field));
    if (place == CheckPlace::Second)
        grid->addWidget(c, grid->rowCount() - 1, 1);
    else
        grid->addWidget(c, grid->rowCount(), 0, 1, place == CheckPlace::First ? 1 : 2);
    return c;
}

void TfmIsikuKaartEdit::buildIdentityGroup()
{
    db::DataSet *master = &Card()->quIsikuKaart;
    QGridLayout *identity = headGroup(_(QStringLiteral("Isik")), "gbIsik");
    Edits[QStringLiteral("I_K_ID")] = headEdit(identity, _(QStringLiteral("Kood:")), "I_K_ID");
    // The person's key is shown but cannot be typed over; the version's lists and the person's
    // lists are found by it.
    Edits[QStringLiteral("I_K_ID")]->setReadOnlyLink(true);
    headEdit(identity, _(QStringLiteral("Eesnimi:")), "EESNIMI");
    headEdit(identity, _(QStringLiteral("Perenimi:")), "PERENIMI");
    // A personal code has eleven digits.
    FitEditTo(
        headEdit(identity, _(QStringLiteral("Isikukood:")), "ISIKUKOOD"), QStringLiteral("00000000000"));
    // Fitted here because the constructor's list of date edits does not contain SYNNIAEG.
    FitDateEdit(headEdit(identity, _(QStringLiteral("Sünniaeg:")), "SYNNIAEG"));
    headEdit(identity, _(QStringLiteral("Telefon:")), "TEL");
    headEdit(identity, _(QStringLiteral("Telefon2:")), "TEL2");
    headEdit(identity, _(QStringLiteral("E-post:")), "E_POST");
    headEdit(identity, _(QStringLiteral("Faks:")), "FAX");
    headEdit(identity, _(QStringLiteral("Aadress:")), "AADRESS");
    headEdit(identity, _(QStringLiteral("Postiindeks:")), "POSTIINDEX");
    headEditBtn(identity, _(QStringLiteral("Riik:")), "RIIGI_KOOD", &TfmIsikuKaartEdit::DBEditBtn1BtnClick);
    // Captions and stored values pair up by position: "Töötaja" writes 0 to ISIKU_SEOS_LIIK and
    // "Muu" writes 1. Reordering one list without the other would change the meaning of stored
    // cards.
    dbrgISIKU_SEOS_LIIK
        = new TDBRadioGroup(QString(), { _(QStringLiteral("Töötaja")), _(QStringLiteral("Muu")) },
            { QStringLiteral("0"), QStringLiteral("1") }, static_cast<QWidget *>(identity->parent()));
    dbrgISIKU_SEOS_LIIK->setObjectName(QStringLiteral("dbrgISIKU_SEOS_LIIK"));
    dbrgISIKU_SEOS_LIIK->setDataSource(master, QStringLiteral("ISIKU_SEOS_LIIK"));
    dbrgISIKU_SEOS_LIIK->SetColumns(2);
    identity->addWidget(dbrgISIKU_SEOS_LIIK, identity->rowCount(), 0, 1, 2);
}

void TfmIsikuKaartEdit::buildDocumentGroup()
{
    db::DataSet *master = &Card()->quIsikuKaart;
    TdmIsikuKaardid &lists = registers::PersonCardsModule();
    QGridLayout *document = headGroup(_(QStringLiteral("Isikut tõendav dokument")), "gbDokument");
    dblcISIK_DOK = headLookup(document, _(QStringLiteral("Dokument:")), "dblcISIK_DOK",
        &lists.quIsikuDokLiigidL, "ISIK_DOK_KOOD", "ISIK_DOK_NIMI");
    headEdit(document, _(QStringLiteral("Dokumendi nr:")), "ISIK_DOK_NR");
    headEdit(document, _(QStringLiteral("Väljastaja:")), "ISIK_DOK_VALJASTAJA");
    headEdit(document, _(QStringLiteral("Väljastanud riik:")), "ISIK_DOK_VALJAST_RIIK");
    headEdit(document, _(QStringLiteral("Väljastatud:")), "ISIK_DOK_VALJASTATUD");
    headEdit(document, _(QStringLiteral("Kehtiv kuni:")), "ISIK_DOK_KEHTIV_KUNI");
    // Builds a file row: a read-only edit showing the stored file name, whose button loads a new
    // file, and below it a button that opens the stored one. The name cannot be typed because it
    // is set together with the file's content in mnuLisaFailClick.
    auto fileEdit = [this, master, document](const QString &label, const char *name, const char *field,
                        QPushButton **open, const char *openName, const QString &openText) {
        auto *e = new TDBEditBtn(static_cast<QWidget *>(document->parent()));
        e->setObjectName(QLatin1String(name));
        e->setDataSource(master);
        e->setDataField(QLatin1String(field));
        e->setReadOnlyLink(true);
        e->OnBtnClick = [this](QObject *sender) { guarded([this, sender] { mnuLisaFailClick(sender); }); };
        addHeadRow(document, label, e);
        *open = new QPushButton(openText, e->parentWidget());
        (*open)->setObjectName(QLatin1String(openName));
        document->addWidget(*open, document->rowCount(), 1);
        // open is the address of a window member, so the copy in the lambda stays good after this
        // function returns. The button itself is read at the click and passed on, because
        // filePairOf tells the document from the picture by comparing the sender with these
        // members.
        connect(*open, &QPushButton::clicked, this, [this, open] {
            QPushButton *button = *open;
            guarded([this, button] { mnuAvaFailClick(button); });
        });
        return e;
    };
    // The member is assigned only when fileEdit returns. That is early enough, since filePairOf
    // compares against it first when the user clicks.
    edDokumendiFail = fileEdit(_(QStringLiteral("Dokumendifail:")), "edDokumendiFail", "ISIK_DOK_FAILINIMI",
        &btAvaDokumendiFail, "btAvaDokumendiFail", _(QStringLiteral("Ava dokumendifail")));
    edPildiFail = fileEdit(_(QStringLiteral("Pildifail:")), "edPildiFail", "ISIK_PILT_FAILINIMI",
        &btAvaPildiFail, "btAvaPildiFail", _(QStringLiteral("Ava pildifail")));
}

void TfmIsikuKaartEdit::buildEmploymentGroup()
{
    db::DataSet *master = &Card()->quIsikuKaart;
    TdmIsikuKaardid &lists = registers::PersonCardsModule();
    QGridLayout *employment = headGroup(_(QStringLiteral("Töösuhe")), "gbToosuhe");
    headEdit(employment, _(QStringLiteral("Tööluba kuni:")), "TOOLUBA_KUNI");
    headEdit(employment, _(QStringLiteral("Elamisluba kuni:")), "ELAMISLUBA_KUNI");
    headEdit(employment, _(QStringLiteral("Töötab_alates:")), "TOOSUHE_ALATES");
    headEdit(employment, _(QStringLiteral("Töösuhe lõpetatud:")), "TOOSUHTE_LOPP");
    dblcTL_LOPET_LIIK = headLookup(employment, _(QStringLiteral("Lõpetamise alus:")), "dblcTL_LOPET_LIIK",
        &lists.quTLLopetamLiigidL, "TL_LOPET_LIIK_KOOD", "TL_LOPET_LIIK_NIMI");
    headEdit(employment, _(QStringLiteral("Muudatused jõustuvad alates:")), "MUUDAT_JOUST_ALATES");
    dbmMUUDAT_KIRJELDUS = new TDBMemo(static_cast<QWidget *>(employment->parent()));
    dbmMUUDAT_KIRJELDUS->setObjectName(QStringLiteral("dbmMUUDAT_KIRJELDUS"));
    dbmMUUDAT_KIRJELDUS->setDataSource(master, QStringLiteral("MUUDAT_KIRJELDUS"));
    addHeadRow(employment, _(QStringLiteral("Muudatuste alusdokumendid:")), dbmMUUDAT_KIRJELDUS);
    // This pointer also serves as the sign that the window is built: UpdateButtons and
    // MasterDataSourceDataChange return early while it is null. Past that test they use controls
    // made later, such as the sub-account buttons, the menu actions and the education box, so
    // neither may run between this line and the end of the building.
    _lblTegevus = new QLabel(static_cast<QWidget *>(employment->parent()));
    _lblTegevus->setObjectName(QStringLiteral("_lblTegevus"));
    employment->addWidget(_lblTegevus, employment->rowCount(), 0, 1, 2);
}

void TfmIsikuKaartEdit::buildOtherGroup()
{
    TdmIsikuKaart &card = *Card();
    QGridLayout *other = headGroup(_(QStringLiteral("Muu")), "gbMuu");
    headEdit(other, _(QStringLiteral("Kogumispension alates:")), "KOG_PENS_ALATES");
    dbedKOG_PENS_KUNI = headEdit(other, _(QStringLiteral("Kogumispension kuni:")), "KOG_PENS_KUNI");
    dbcbKOG_PENS_ERI_1
        = headCheck(other, _(QStringLiteral("Kp avaldus §67.1 (4)")), "KOG_PENS_ERI_1", CheckPlace::First);
    dbcbKOG_PENS_ERI_2
        = headCheck(other, _(QStringLiteral("Kp avaldus §67.2 (1)")), "KOG_PENS_ERI_2", CheckPlace::Second);
    // The check itself is done by the card list module; the window only says whether the card may
    // be changed.
    btKogPensKontroll = new QPushButton(QStringLiteral("?"), static_cast<QWidget *>(other->parent()));
    btKogPensKontroll->setObjectName(QStringLiteral("btKogPensKontroll"));
    btKogPensKontroll->setToolTip(_(QStringLiteral("Kontrolli isiku kogumispensioniga liitumist")));
    other->addWidget(btKogPensKontroll, other->rowCount(), 1);
    connect(btKogPensKontroll, &QPushButton::clicked, this,
        [this] { guarded([this] { btKogPensKontrollClick(); }); });
    headEdit(other, _(QStringLiteral("Pensionär alates:")), "PENSIONAR_ALATES");
    dbcbON_RESIDENT = headCheck(other, _(QStringLiteral("Resident")), "ON_RESIDENT", CheckPlace::First);
    dbcbTOOKOHT_RIIGIS
        = headCheck(other, _(QStringLiteral("Töökoht riigis")), "TOOKOHT_RIIGIS", CheckPlace::Second);
    dbcbJUHATUSE_LIIGE
        = headCheck(other, _(QStringLiteral("Juhatuse liige")), "JUHATUSE_LIIGE", CheckPlace::First);
    dbcbNOUKOGU_LIIGE
        = headCheck(other, _(QStringLiteral("Nõukogu liige")), "NOUKOGU_LIIGE", CheckPlace::Second);
    // These three share the finder handler with the country edit; each click looks up the register
    // behind its own column.
    headEditBtn(other, _(QStringLiteral("Obkl")), "OBJKL_KOOD", &TfmIsikuKaartEdit::DBEditBtn1BtnClick);
    headEditBtn(other, _(QStringLiteral("Projekt")), "PROJEKT_ID", &TfmIsikuKaartEdit::DBEditBtn1BtnClick);
    headEditBtn(other, _(QStringLiteral("Leping")), "LEPING_ID", &TfmIsikuKaartEdit::DBEditBtn1BtnClick);
    headEdit(other, _(QStringLiteral("Osaluse %")), "OSALUSE_MAAR");

    // The person's sub-account: shown, changed only through the buttons.
    auto *account = new QWidget(static_cast<QWidget *>(other->parent()));
    auto *accountRow = new QHBoxLayout(account);
    accountRow->setContentsMargins(0, 0, 0, 0);
    // Bound to the person's link dataset, not to the card row, so the number is the same whichever
    // version is open. It is not filed in Edits.
    dbedALLKONTO_NR = new TDBEdit(account);
    dbedALLKONTO_NR->setObjectName(QStringLiteral("dbedALLKONTO_NR"));
    dbedALLKONTO_NR->setDataSource(&card.quIsikuAllkVast);
    dbedALLKONTO_NR->setDataField(QStringLiteral("ALLKONTO_NR"));
    dbedALLKONTO_NR->setReadOnlyLink(true);
    btSeostaAllkontoga = new QPushButton(QStringLiteral("..."), account);
    btSeostaAllkontoga->setObjectName(QStringLiteral("btSeostaAllkontoga"));
    btSeostaAllkontoga->setToolTip(_(QStringLiteral("Allkonto valik")));
    btDelAllkontoSeos = new QPushButton(QStringLiteral("X"), account);
    btDelAllkontoSeos->setObjectName(QStringLiteral("btDelAllkontoSeos"));
    btDelAllkontoSeos->setToolTip(_(QStringLiteral("Eemalda allkontoga seos")));
    accountRow->addWidget(dbedALLKONTO_NR, 1);
    accountRow->addWidget(btSeostaAllkontoga);
    accountRow->addWidget(btDelAllkontoSeos);
    addHeadRow(other, _(QStringLiteral("Allkonto:")), account);
    connect(btSeostaAllkontoga, &QPushButton::clicked, this,
        [this] { guarded([this] { btSeostaAllkontogaClick(); }); });
    connect(btDelAllkontoSeos, &QPushButton::clicked, this,
        [this] { guarded([this] { btDelAllkontoSeosClick(); }); });
}

void TfmIsikuKaartEdit::buildPages()
{
    TdmIsikuKaart &card = *Card();
    db::DataSet *master = &card.quIsikuKaart;
    PageControl1 = new QTabWidget(m_body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The navigators keep copies of this wrapper, so an error raised by a list's hooks is handled
    // in the same way as one from the window's own buttons.
    const auto guard = [this](std::function<void()> action) { guarded(action); };

    // Makes a tab page holding a navigator above a grid and files the grid in Grids under the
    // dataset's Name, so the names must be set and differ. With a null list the page gets only an
    // empty column; gridName is then not read and may be null too.
    auto listPage
        = [this, guard](const QString &title, const char *pageName, db::Query *list, const char *gridName) {
              auto *page = new QWidget(PageControl1);
              page->setObjectName(QLatin1String(pageName));
              auto *column = new QVBoxLayout(page);
              if (list) {
                  column->addWidget(makeCardNavigator(page, list, guard));
                  QTableView *grid = makeCardGrid(page, list, gridName);
                  column->addWidget(grid, 1);
                  Grids[list->Name] = grid;
              }
              PageControl1->addTab(page, title);
              return page;
          };
    // Adds a labelled edit of the card row to a page and files it in Edits. With button set, the
    // edit is a TDBEditBtn and its button opens the finder; only in that case may the result be
    // cast to TDBEditBtn. The grid may still be without a parent, so the page is passed
    // separately.
    auto pageEdit = [this, master](QWidget *page, QGridLayout *grid, const QString &label, const char *field,
                        bool button) {
        TDBEdit *e = button ? new TDBEditBtn(page) : new TDBEdit(page);
        e->setObjectName(QStringLiteral("dbed") + QLatin1String(field));
        e->setDataSource(master);
        e->setDataField(QLatin1String(field));
        if (button)
            static_cast<TDBEditBtn *>(e)->OnBtnClick
                = [this](QObject *sender) { guarded([this, sender] { DBEditBtn1BtnClick(sender); }); };
        Edits[QLatin1String(field)] = e;
        const int row = grid->rowCount();
        grid->addWidget(new QLabel(label, page), row, 0);
        grid->addWidget(e, row, 1);
        return e;
    };

    tsAmetid = listPage(_(QStringLiteral("Amet(id)")), "tsAmetid", &card.quAmetid, "DBGrid1");
    DBGrid1 = Grids[card.quAmetid.Name];
    {
        auto *grid = new QGridLayout;
        auto *torKind
            = pageEdit(tsAmetid, grid, _(QStringLiteral("TÖR töötamise liik:")), "TOR_TOOT_LIIK_ID", true);
        // Replaces the finder handler that pageEdit has just set. The cast is valid because the
        // edit was made with a button.
        static_cast<TDBEditBtn *>(torKind)->OnBtnClick
            = [this](QObject *sender) { guarded([this, sender] { DBEdit54BtnClick(sender); }); };
        pageEdit(tsAmetid, grid, _(QStringLiteral("TÖR ID:")), "TOR_TOOT_ID", false);
        btTorKandeExp = new QPushButton(QStringLiteral(">>"), tsAmetid);
        btTorKandeExp->setObjectName(QStringLiteral("btTorKandeExp"));
        btTorKandeExp->setToolTip(_(QStringLiteral("Koosta töötamise registri kanne")));
        grid->addWidget(btTorKandeExp, 0, 2);
        connect(
            btTorKandeExp, &QPushButton::clicked, this, [this] { guarded([this] { mnuTorRegExpClick(); }); });
        // Position 0 puts these fields above the navigator and the grid that listPage has already
        // added.
        static_cast<QVBoxLayout *>(tsAmetid->layout())->insertLayout(0, grid);
        // Only the two columns that name the position open the finder; a double click elsewhere in
        // the grid is left alone. The column's field is asked from the model, so the test does not
        // depend on the order of the columns.
        connect(DBGrid1, &QTableView::doubleClicked, this, [this](const QModelIndex &index) {
            const auto *model = static_cast<db::DataSetModel *>(DBGrid1->model());
            const db::Field *f = model->fieldOfColumn(index.column());
            if (f
                && (f->FieldName() == QLatin1String("AMET_ID")
                    || f->FieldName() == QLatin1String("AMET_KOOD")))
                guarded([this] { DBGrid1EditButtonClick(); });
        });
    }
    tsHaridusTee
        = listPage(_(QStringLiteral("Haridustee")), "tsHaridusTee", &card.quHaridusTee, "HaridusTeeDBGrid");
    {
        auto *grid = new QGridLayout;
        // Built by hand because headLookup takes the parent widget from the grid, and this grid
        // has no parent until it is inserted into the page below.
        dblcHARID_TASE = new TDBLookupComboBox(tsHaridusTee);
        dblcHARID_TASE->setObjectName(QStringLiteral("dblcHARID_TASE"));
        dblcHARID_TASE->ListSource = &registers::PersonCardsModule().quHaridusTasemedL;
        dblcHARID_TASE->KeyField = QStringLiteral("HARID_TASE_KOOD");
        dblcHARID_TASE->ListField = QStringLiteral("HARID_TASE_NIMI");
        // The education level is a column of the card row, although its page lists the rows of
        // quHaridusTee. Changing it edits the card and not the list.
        dblcHARID_TASE->DataSource = master;
        dblcHARID_TASE->DataField = QStringLiteral("HARID_TASE_KOOD");
        dblcHARID_TASE->OnKeyDown = [this](QWidget *control, int k, Qt::KeyboardModifiers shift) {
            guarded([this, control, k, shift] { ClearDBLookupOnKeyDown(control, k, shift); });
        };
        dblcHARID_TASE->OnDropDown = [](QWidget *control) { FitLookupDropDownRows(control); };
        grid->addWidget(new QLabel(_(QStringLiteral("Haridustase:")), tsHaridusTee), 0, 0);
        grid->addWidget(dblcHARID_TASE, 0, 1);
        static_cast<QVBoxLayout *>(tsHaridusTee->layout())->insertLayout(0, grid);
    }
    tsYlalPeetavad = listPage(
        _(QStringLiteral("Ülalpeetavad")), "tsYlalPeetavad", &card.quYlalPeetavad, "YlalPeetavadDBGrid");
    tsTLPeatamised = listPage(_(QStringLiteral("Töölepingu peatamised")), "tsTLPeatamised",
        &card.quTLPeatamised, "TLPeatamisedDBGrid");
    tsPalgapaketid = listPage(
        _(QStringLiteral("Palgapaketid")), "tsPalgapaketid", &card.quIPalgaPaketid, "PalgaPaketidDBGrid");
    tsMakstudTasud = listPage(
        _(QStringLiteral("Makstud tasud")), "tsMakstudTasud", &card.quMakstudTasud, "MakstudTasudDBGrid");
    tsMvTulu
        = listPage(_(QStringLiteral("Maksuvaba tulu")), "tsMvTulu", &card.quMvTuluArvest, "MvTuluDBGrid");
    tsLepingud = listPage(_(QStringLiteral("Lepingud")), "tsLepingud", &card.quLepingud, "LepingudDBGrid");
    LepingudDBGrid = Grids[card.quLepingud.Name];
    btAvaLepinguFail = new QPushButton(_(QStringLiteral("Ava lepingufail")), tsLepingud);
    btAvaLepinguFail->setObjectName(QStringLiteral("btAvaLepinguFail"));
    tsLepingud->layout()->addWidget(btAvaLepinguFail);
    connect(btAvaLepinguFail, &QPushButton::clicked, this,
        [this] { guarded([this] { mnuAvaFailClick(btAvaLepinguFail); }); });
    // The grid's cells take no file themselves, so a double click stands in for an edit button;
    // the handler then checks the column.
    connect(LepingudDBGrid, &QTableView::doubleClicked, this,
        [this] { guarded([this] { LepingudDBGridEditButtonClick(); }); });
    tsVarad = listPage(_(QStringLiteral("Varad")), "tsVarad", &card.quVarad, "VaradDBGrid");
    tsMakseviisid = listPage(
        _(QStringLiteral("Makseviisid")), "tsMakseviisid", &card.quIsikuPangaKonto, "PangaKontodDBGrid");
    tsPohiPuhkus = listPage(
        _(QStringLiteral("Põhipuhkus")), "tsPohiPuhkus", &card.quIsikuPohiPuhkus, "PohiPuhkusDBGrid");
    tsAlgSaldod
        = listPage(_(QStringLiteral("Algsaldod")), "tsAlgSaldod", &card.quIsikuAlgSaldod, "AlgSaldodDBGrid");
    tsKlassif = listPage(_(QStringLiteral("Klassif")), "tsKlassif", &card.quIsikuKlass, "KlassifDBGrid");
    tsTmMaarad = listPage(
        _(QStringLiteral("Tulumaksumäärad")), "tsTmMaarad", &card.quIsikuTmMaarad, "TmMaaradDBGrid");
    // A page without a list: only single fields of the card row, added under the empty column that
    // listPage leaves.
    tsMuud = listPage(_(QStringLiteral("Muud")), "tsMuud", nullptr, nullptr);
    {
        auto *grid = new QGridLayout;
        pageEdit(tsMuud, grid, _(QStringLiteral("Osalise tööaja määr:")), "OSALISE_TOOAJA_MAAR", false);
        pageEdit(tsMuud, grid, _(QStringLiteral("Isikukood EE:")), "ISIKUKOOD_FIR_RIIK", false);
        pageEdit(tsMuud, grid, _(QStringLiteral("A1 (E101) tõendi väljastanud riik:")),
            "A1_E101_TOEND_RIIGI_KOOD", true);
        pageEdit(
            tsMuud, grid, _(QStringLiteral("Väline kood (kasut.andmete impordil):")), "EXT_I_K_ID", false);
        static_cast<QVBoxLayout *>(tsMuud->layout())->addLayout(grid);
        static_cast<QVBoxLayout *>(tsMuud->layout())->addStretch(1);
    }
    tsTooVoimetPens = listPage(
        _(QStringLiteral("Töövõimet.pens")), "tsTooVoimetPens", &card.quTooVoimetPens, "TooVoimetPensDBGrid");
}

void TfmIsikuKaartEdit::buildBottom(QWidget *parent)
{
    db::DataSet *master = &Card()->quIsikuKaart;
    auto *bottom = new QWidget(parent);
    bottom->setObjectName(QStringLiteral("panBottom"));
    auto *row = new QHBoxLayout(bottom);
    row->setContentsMargins(0, 0, 0, 0);
    // Adds a caption and a read-only text of the card row. MADE gets an empty caption because it
    // reads on from "Koostatud:" and the maker's name.
    auto text = [bottom, row, master](const QString &label, const char *name, const char *field) {
        row->addWidget(new QLabel(label, bottom));
        auto *t = new TDBText(bottom);
        t->setObjectName(QLatin1String(name));
        t->setDataSource(master, QLatin1String(field));
        row->addWidget(t);
        return t;
    };
    dbtSTATE = text(_(QStringLiteral("Seisund:")), "dbtSTATE", "STATE");
    dbtVERSIOON = text(_(QStringLiteral("Versioon:")), "dbtVERSIOON", "VERSIOON");
    dbtMADE_BY = text(_(QStringLiteral("Koostatud:")), "dbtMADE_BY", "MADE_BY");
    dbtMADE = text(QString(), "dbtMADE", "MADE");
    row->addStretch(1);
    btAjalugu = new QPushButton(_(QStringLiteral("&Ajalugu")), bottom);
    btAjalugu->setObjectName(QStringLiteral("btAjalugu"));
    btAjalugu->setAutoDefault(false);
    row->addWidget(btAjalugu);
    connect(btAjalugu, &QPushButton::clicked, this, [this] { guarded([this] { btAjaluguClick(); }); });
    parent->layout()->addWidget(bottom);
}

// --- the versioned-document window ---------------------------------------------------------------

void TfmIsikuKaartEdit::CreateDataModule()
{
    // Safe to call again: an existing module is kept, since replacing it would leave the bound
    // controls pointing at freed datasets.
    if (DataModule()) return;
    auto card = std::make_unique<TdmIsikuKaart>(registers::PersonCardsModule());
    // The module asks for the reason through this callback, so it needs no knowledge of the
    // window. The answer goes back through the reference, and false means the user gave none.
    card->AskChangeReason = [this](int &reason) { return AskIsikuKaardiMuutmPohjus(this, reason); };
    SetDataModule(std::move(card));
}

bool TfmIsikuKaartEdit::OpenData(bool newRecord)
{
    TdmIsikuKaart &card = *Card();
    // Open reads the card named by these two numbers, so they must be set first.
    card.CardId = IsikuKaartId;
    card.CardVersion = IsikuKaartVersioon;
    const bool opened = card.Open(newRecord);
    MasterDataSource = &card.quIsikuKaart;
    DataSources = { &card.quIsikuKaart, &card.quAmetid, &card.quHaridusTee, &card.quYlalPeetavad,
        &card.quTLPeatamised, &card.quMakstudTasud, &card.quLepingud, &card.quVarad, &card.quIsikuAllkVast,
        &card.quMvTuluArvest, &card.quTooVoimetPens, &card.quIsikuPohiPuhkus, &card.quIsikuTmMaarad,
        &card.quIsikuPangaKonto, &card.quIPalgaPaketid, &card.quIsikuAlgSaldod, &card.quIsikuKlass };
    // The lookup boxes read their code lists again after each opening. The null test lets the card
    // be opened before the boxes have been built.
    for (TDBLookupComboBox *box : { dblcISIK_DOK, dblcTL_LOPET_LIIK, dblcHARID_TASE })
        if (box) box->reloadList();
    return opened;
}

bool TfmIsikuKaartEdit::editingRecord() const
{
    // The same two states in which the module lets rows be changed: 3 for a version being changed
    // and 5 for a new card.
    return RecordState() == 3 || RecordState() == 5;
}

void TfmIsikuKaartEdit::UpdateButtons()
{
    TfmMDIBaasL::UpdateButtons();
    // Runs after the base has set the buttons and only ever switches them off, so read-only mode
    // wins whatever the record's state allows.
    if (ReadOnlyMode) {
        for (QPushButton *b : { btMuuda, btKustuta })
            b->setEnabled(false);
        mnuMuuda->setEnabled(false);
        mnuKustuta->setEnabled(false);
    }
    if (!_lblTegevus) return; // still being built

    TdmIsikuKaart *card = Card();
    QString action;
    // The reason is shown only for a numbered version under change. With version 4 and reason 2
    // the line reads "Tegevus: Veaparandus"; with version 0 or none, which converts to 0, it stays
    // blank, as it does for a reason other than 1 or 2.
    if (card && editingRecord() && db::col::optionalText(card->quIsikuKaart, "VERSIOON").toInt() > 0) {
        if (card->ChangeReason == 1)
            action = _(QStringLiteral("Andmete täiendamine"));
        else if (card->ChangeReason == 2)
            action = _(QStringLiteral("Veaparandus"));
    }
    _lblTegevus->setText(
        action.isEmpty() ? QString() : _(QStringLiteral("Tegevus:")) + QLatin1Char(' ') + action);

    // Opening a stored file is not in this list, because viewing is allowed in any state. The
    // handlers test the same condition again, since the file edits and the contracts grid reach
    // mnuLisaFailClick without going through the menu.
    const bool changing = editingRecord() && !ReadOnlyMode;
    mnuLisaFail->setEnabled(changing);
    mnuEemaldaFail->setEnabled(changing);
    btSeostaAllkontoga->setEnabled(changing);
    btDelAllkontoSeos->setEnabled(changing);
    followPensionStart();
    updateCaption();
}

void TfmIsikuKaartEdit::updateCaption()
{
    // Joins only the parts that exist. A new card with first name A and last name B gives
    // "Isikukaart - A B - UUS"; without names it gives "Isikukaart - UUS".
    QString caption = _(QStringLiteral("Isikukaart"));
    if (TdmIsikuKaart *card = Card()) {
        const QString first = db::col::optionalText(card->quIsikuKaart, "EESNIMI");
        const QString last = db::col::optionalText(card->quIsikuKaart, "PERENIMI");
        if (!first.isEmpty() || !last.isEmpty()) {
            caption += QStringLiteral(" -");
            if (!first.isEmpty()) caption += QLatin1Char(' ') + first;
            if (!last.isEmpty()) caption += QLatin1Char(' ') + last;
        }
    }
    if (RecordState() == 5) caption += QStringLiteral(" - ") + _(QStringLiteral("UUS"));
    setWindowTitle(caption);
    // When the window sits inside a frame, the frame's title is the one the user sees, so it gets
    // the same text.
    if (QWidget *frame = FrameWindow(); frame != this) frame->setWindowTitle(caption);
}

void TfmIsikuKaartEdit::followPensionStart()
{
    // The two applications and the end date have meaning only with a start date, so they are open
    // for input only while KOG_PENS_ALATES is filled. Values already in them are left as they are.
    // The test covers calls made before the group is built.
    if (!dbcbKOG_PENS_ERI_1) return;
    TdmIsikuKaart *card = Card();
    const bool started = card && !db::col::optionalText(card->quIsikuKaart, "KOG_PENS_ALATES").isEmpty();
    for (QWidget *control :
        std::initializer_list<QWidget *> { dbcbKOG_PENS_ERI_1, dbcbKOG_PENS_ERI_2, dbedKOG_PENS_KUNI })
        control->setEnabled(started);
}

void TfmIsikuKaartEdit::MasterDataSourceDataChange(db::Field *)
{
    // Runs for each event of the card row except closing, so it keeps to showing things. The field
    // argument is not used: everything that depends on the row is brought up to date whichever
    // field changed.
    if (!_lblTegevus) return;
    followPensionStart();
    updateCaption();
    // The boxes are used without a null test; the check of _lblTegevus above and the order of
    // building in the constructor stand in for it.
    for (TDBLookupComboBox *box : { dblcISIK_DOK, dblcTL_LOPET_LIIK, dblcHARID_TASE })
        box->showKey();
}

// --- the MDI window ---------------------------------------------------------------------------

void TfmIsikuKaartEdit::RestoreFormPos()
{
    TfmMDIBaasL::RestoreFormPos();
    // The page control is added once only, so restoring the position again does not register it
    // twice.
    if (!SaveCompList()->FindControl(PageControl1))
        SaveCompList()->AddControl(PageControl1, QString(), QString());
}

void TfmIsikuKaartEdit::FillTsKeys(QStringList &keys)
{
    // For person 12 the key is "I_K_ID=12". The version is left out, so the key is shared by all
    // versions of the same card.
    keys << QStringLiteral("I_K_ID=") + db::col::optionalText(Card()->quIsikuKaart, "I_K_ID");
}

void TfmIsikuKaartEdit::Refresh()
{
    db::DataSet &master = Card()->quIsikuKaart;
    // A row still being inserted is not in the database yet, so there is nothing to read again.
    if (!master.Active() || master.State() == db::DataSetState::Insert) return;
    TMyHourGlass wait;
    master.Refresh();
}

std::unique_ptr<TfmBaasQReport> TfmIsikuKaartEdit::CreateReport()
{
    // The report is reached through a link set elsewhere, which keeps this window independent of
    // the report's code.
    return registers::Require(registers::Links().IsikuKaartReport, "Isikukaardi väljatrükk")(this, *Card());
}

// --- handlers ---------------------------------------------------------------------------------

void TfmIsikuKaartEdit::btAjaluguClick()
{
    TdmIsikuKaart &card = *Card();
    const int id = db::col::optionalText(card.quIsikuKaart, "I_K_ID").toInt();
    // A new card that has no key yet has no history to show.
    if (id < 1) return;
    TdmIsikuKaardid &lists = registers::PersonCardsModule();
    // The history reads in the card list module's transaction, so it does not touch the card's own
    // transaction, which may hold changes not yet committed.
    std::unique_ptr<TfmIsikuKaardiAjalugu> history(
        TfmListBaas::NewList<TfmIsikuKaardiAjalugu>(this, id, &lists.trIsikuKaardid, true, 1));
    history->RunQuery(false);
    if (ui::execModal(history.get()) != ui::mrOk) return;
    // Both results are copied out because the history window is destroyed two lines below, before
    // another card is opened.
    const int chosen = history->ResultCode.toInt();
    const int version = history->ChosenVersion;
    history.reset();
    // The list covers this one person, so comparing the version is enough to see that the chosen
    // card is the one already shown.
    if (chosen < 1 || version == db::col::optionalText(card.quIsikuKaart, "VERSIOON").toInt()) return;
    registers::Require(registers::Links().OpenPersonCard, "Isikukaart")(chosen, version);
}

// Maps a control to its dataset, content column and name column. A menu action, a menu or no
// sender at all stands for the control where the menu was opened. For example, "Ava fail" chosen
// over edPildiFail arrives without a sender, becomes edPildiFail and gives the ISIK_PILT_FAIL
// pair. An unknown control gives a pair with a null dataset, which the callers must test.
TfmIsikuKaartEdit::FilePair TfmIsikuKaartEdit::filePairOf(QObject *sender) const
{
    TdmIsikuKaart &card = *Card();
    if (!sender || qobject_cast<QAction *>(sender) || qobject_cast<QMenu *>(sender)) sender = PopupComponent;
    if (sender == LepingudDBGrid || sender == btAvaLepinguFail)
        return { &card.quLepingud, QStringLiteral("LEPINGU_FAIL"), QStringLiteral("LEPINGU_FAILINIMI") };
    if (sender == edPildiFail || sender == btAvaPildiFail)
        return { &card.quIsikuKaart, QStringLiteral("ISIK_PILT_FAIL"),
            QStringLiteral("ISIK_PILT_FAILINIMI") };
    if (sender == edDokumendiFail || sender == btAvaDokumendiFail)
        return { &card.quIsikuKaart, QStringLiteral("ISIK_DOK_FAIL"), QStringLiteral("ISIK_DOK_FAILINIMI") };
    return {};
}

void TfmIsikuKaartEdit::mnuLisaFailClick(QObject *sender)
{
    if (!editingRecord() || ReadOnlyMode) return;
    const FilePair pair = filePairOf(sender);
    if (!pair.dataSet || !pair.dataSet->Active()) return;
    db::Field *blob = pair.dataSet->FindField(pair.blobField);
    db::Field *name = pair.dataSet->FindField(pair.nameField);
    if (!blob || !name) return;
    // An empty list has no row to hold the file, unless a row is just being added, which counts as
    // editing.
    if (pair.dataSet->IsEmpty() && !pair.dataSet->Editing()) return;

    ui::FileRequest request;
    request.mode = ui::FileRequest::Open;
    request.caption = _(QStringLiteral("Faili lisamine andmebaasi"));
    const ui::FileChoice choice = ui::chooseFile(request);
    if (!choice.accepted || choice.files.isEmpty()) return;
    const QString fileName = choice.files.first();
    QFile file(fileName);
    // The file is opened and read before the row is touched, so a cancelled choice or a file that
    // cannot be opened leaves the card out of edit.
    if (!file.open(QIODevice::ReadOnly))
        throw EAppError(_(QStringLiteral("Faili ei saa lugeda:")) + QLatin1Char(' ') + fileName);
    const QByteArray bytes = file.readAll();
    // Edit is called only from Browse; a row being inserted or edited already takes values. The
    // row is not posted here, so the user can still cancel the new file.
    if (pair.dataSet->State() == db::DataSetState::Browse) pair.dataSet->Edit();
    blob->setAsBytes(bytes);
    // Only the last part is stored: a file chosen as /home/docs/leping.pdf is kept as
    // "leping.pdf". Content and name are always set together, because opening a file needs both.
    name->setAsString(QFileInfo(fileName).fileName());
}

void TfmIsikuKaartEdit::mnuAvaFailClick(QObject *sender)
{
    // Works in any record state, because the card is only read. A row lacking either the content
    // or the name has nothing to open, and the click does nothing.
    const FilePair pair = filePairOf(sender);
    if (!pair.dataSet || !pair.dataSet->Active() || pair.dataSet->IsEmpty()) return;
    db::Field *blob = pair.dataSet->FindField(pair.blobField);
    db::Field *name = pair.dataSet->FindField(pair.nameField);
    if (!blob || !name || blob->IsNull() || name->IsNull()) return;

    ui::FileRequest request;
    request.mode = ui::FileRequest::Save;
    request.caption = _(QStringLiteral("Faili salvestamine andmebaasist kettale"));
    // Only the name: a folder in a stored name is not the user's choice.
    request.fileName = QFileInfo(name->AsString().trimmed()).fileName();
    request.overwritePrompt = true;
    const ui::FileChoice choice = ui::chooseFile(request);
    if (!choice.accepted || choice.files.isEmpty()) return;
    const QString target = choice.files.first();
    QFile file(target);
    // The write is tried only if the file opened, and it returns -1 on failure, so one message
    // covers both cases. Truncate removes the rest of a longer file that is being overwritten.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(blob->AsBytes()) < 0)
        throw EAppError(_(QStringLiteral("Faili ei saa kirjutada:")) + QLatin1Char(' ') + target);
    // Closing writes out what is still buffered, so the program started below finds the whole
    // file.
    file.close();
    // Judged by the name the user saved under, not by the stored one, because the desktop picks
    // its program by the name on disk. A file of another kind stays saved and is reported, but is
    // not opened.
    if (!IsViewableFileName(target)) {
        ui::messageBox(ui::mtWarning, Caption(),
            _(QStringLiteral("Fail on salvestatud, kuid seda ei avata: avatakse ainult dokumente ja pilte."))
                + QStringLiteral("\n") + target,
            ui::mbOK);
        return;
    }
    if (OpenWithDesktop && !OpenWithDesktop(target))
        throw EAppError(_(QStringLiteral("Faili ei saa avada:")) + QLatin1Char(' ') + target);
}

void TfmIsikuKaartEdit::mnuEemaldaFailClick(QObject *sender)
{
    if (!editingRecord() || ReadOnlyMode) return;
    const FilePair pair = filePairOf(sender);
    if (!pair.dataSet || !pair.dataSet->Active() || pair.dataSet->IsEmpty()) return;
    db::Field *blob = pair.dataSet->FindField(pair.blobField);
    db::Field *name = pair.dataSet->FindField(pair.nameField);
    // Nothing is done when both are already empty, so the row is not put into edit for no change.
    // If only one of them is filled, both are still cleared.
    if (!blob || !name || (blob->IsNull() && name->IsNull())) return;
    if (pair.dataSet->State() == db::DataSetState::Browse) pair.dataSet->Edit();
    blob->Clear();
    name->Clear();
}

// Entries are lower case and without a dot, because IsViewableFileName compares them with the
// lower-cased text after the last dot. An entry such as "tar.gz" could therefore never match.
const QStringList &TfmIsikuKaartEdit::ViewableFileExtensions()
{
    // Documents (office, text, signed containers) and pictures; nothing the
    // desktop would run, and no web page or vector picture that may carry a
    // script.
    static const QStringList extensions { QStringLiteral("pdf"), QStringLiteral("txt"), QStringLiteral("rtf"),
        QStringLiteral("doc"), QStringLiteral("docx"), QStringLiteral("odt"), QStringLiteral("ods"),
        QStringLiteral("odp"), QStringLiteral("xls"), QStringLiteral("xlsx"), QStringLiteral("ppt"),
        QStringLiteral("pptx"), QStringLiteral("csv"), QStringLiteral("bdoc"), QStringLiteral("asice"),
        QStringLiteral("ddoc"), QStringLiteral("jpg"), QStringLiteral("jpeg"), QStringLiteral("png"),
        QStringLiteral("gif"), QStringLiteral("bmp"), QStringLiteral("tif"), QStringLiteral("tiff"),
        QStringLiteral("webp") };
    return extensions;
}

// Accepts a name only if its last extension is in the list: "leping.PDF" becomes "pdf" and passes,
// while "foto.jpg.exe" is judged as "exe" and fails. "README" has no dot and ".pdf" has nothing
// before it, so both fail.
bool TfmIsikuKaartEdit::IsViewableFileName(const QString &fileName)
{
    const QString name = QFileInfo(fileName).fileName();
    // Windows drops a dot or space at the end of a name, so the file on disk could have another
    // extension than the text checked here. Such names are refused outright.
    if (name.isEmpty() || name.endsWith(QLatin1Char('.')) || name.endsWith(QLatin1Char(' '))) return false;
    const int dot = int(name.lastIndexOf(QLatin1Char('.')));
    if (dot <= 0) return false;
    return ViewableFileExtensions().contains(name.mid(dot + 1).toLower());
}

void TfmIsikuKaartEdit::LepingudDBGridEditButtonClick()
{
    const auto *model = static_cast<db::DataSetModel *>(LepingudDBGrid->model());
    const db::Field *f = model->fieldOfColumn(LepingudDBGrid->currentIndex().column());
    // Only the file name column loads a file. The grid is passed as the sender, which filePairOf
    // maps to the contract's content and name columns.
    if (f && f->FieldName() == QLatin1String("LEPINGU_FAILINIMI")) mnuLisaFailClick(LepingudDBGrid);
}

void TfmIsikuKaartEdit::btSeostaAllkontogaClick()
{
    // The module does the choosing and linking; this test keeps the click from reaching it while
    // the card may not be changed.
    if (!editingRecord() || ReadOnlyMode) return;
    Card()->LinkAllkonto();
}

void TfmIsikuKaartEdit::btDelAllkontoSeosClick()
{
    if (!editingRecord() || ReadOnlyMode) return;
    db::DataSet &link = Card()->quIsikuAllkVast;
    // Without an account number there is no link to remove, so the question is not asked.
    if (db::col::optionalText(link, "ALLKONTO_NR").isEmpty()) return;
    if (ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
            _(QStringLiteral("Eemaldame isiku-allkonto seose?")), ui::mbOKCancel)
        != ui::mrOk)
        return;
    // Deletes the person's link row, not the sub-account itself. The link belongs to the person
    // and is shared by the versions of the card.
    link.Delete();
}

void TfmIsikuKaartEdit::DBGrid1EditButtonClick()
{
    db::DataSet &positions = Card()->quAmetid;
    if (!positions.Active()) return;
    // The finder always works on the code, even when the double click was on AMET_ID. It starts
    // from the code now in the row and reads in the card's transaction, so it sees the card's own
    // uncommitted changes.
    db::Field *code = positions.FieldByName(QStringLiteral("AMET_KOOD"));
    registers::Require(registers::Links().LookupField, "Otsija")(
        *code, code->AsString().trimmed(), &Card()->trIsikuKaart, true);
}

void TfmIsikuKaartEdit::DBEdit54BtnClick(QObject *sender)
{
    DBEditBtn1BtnClick(sender);
}

void TfmIsikuKaartEdit::DBEditBtn1BtnClick(QObject *sender)
{
    // A button edit is also a TDBEdit, so this cast accepts both kinds; a sender of another type,
    // or an edit without a field, is ignored.
    auto *edit = qobject_cast<TDBEdit *>(sender);
    db::Field *field = edit ? edit->Field() : nullptr;
    if (!field) return;
    // The search starts from the text in the edit rather than from the field's value, so something
    // typed but not yet written to the field is used.
    registers::Require(registers::Links().LookupField, "Otsija")(
        *field, edit->text().trimmed(), &Card()->trIsikuKaart, true);
}

void TfmIsikuKaartEdit::btKogPensKontrollClick()
{
    TMyHourGlass wait;
    // The second argument is true only while the card may be changed in this window, the same
    // condition UpdateButtons uses.
    registers::PersonCardsModule().CheckCardAgainstRegister(
        Card()->quIsikuKaart, editingRecord() && !ReadOnlyMode, Caption());
}

void TfmIsikuKaartEdit::mnuTorRegExpClick()
{
    TMyHourGlass wait;
    TdmIsikuKaart &card = *Card();
    QString occupation;
    // The occupation comes from the first row of the positions, not from the row selected in the
    // grid, and the cursor is not moved. With two positions and the second one selected, the first
    // one's AMET_KOOD is still used. An empty or closed list gives an empty occupation, and the
    // notice is made all the same.
    if (card.quAmetid.Active() && !card.quAmetid.IsEmpty())
        if (const db::Field *code = card.quAmetid.FindField(QStringLiteral("AMET_KOOD")))
            occupation = card.quAmetid.textAt(0, code->Index(), false).trimmed();
    registers::PersonCardsModule().MakeRegisterNotice(card.quIsikuKaart, Caption(), occupation);
}
