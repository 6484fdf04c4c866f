/*
 * Runs the window of one pay card: it builds controls over the data sets of a card module that the
 * window owns and turns clicks into calls on that module. The constructor creates the module, then
 * the controls, then loads the record, because controls and observers attach to the module's data
 * sets. From then on the record state decides what is enabled: 0 is an unconfirmed card at rest, 3
 * one being edited, 5 a new one and 15 a confirmed one. The totals and paying orders are opened
 * when their page is shown, if they are still closed. Other windows are reached through
 * paycardwin::Services(), whose entries may be unset and are tested before each call.
 */
#include "payroll/paycardwin/palgaarvestkaart.h"

#include "common/finders/otsija.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/paycalc/palgaarvestkaart.h"
#include "payroll/paycardwin/dokolek.h"
#include "payroll/paycardwin/kaardiajalugu.h"
#include "payroll/paycardwin/kaarditrykk.h"
#include "payroll/paycardwin/paycardwin.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/tooaeg/tooaeggrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

QString f(const char *name)
{
    return QString::fromLatin1(name);
}

// Captions of the rows', totals' and orders' columns.
const struct {
    // The name must match the data set's field name exactly. The label is UTF-8, since it holds
    // Estonian letters, and is translated when it is applied, not here.
    const char *field;
    const char *label;
} kCaptions[] = {
    { "TOOTASU_LIIGID_KOOD", "Tasuliik" },
    { "TOOTASU_LIIGID_NIMI", "Tasuliigi nimetus" },
    { "VAL_KOOD", "Valuuta" },
    { "SUM_VAL", "Summa" },
    { "TOOTASU_LIIGID_TSD_KOOD", "TSD kood" },
    { "TOOTASU_LIIGID_PSEAD_KOOD", "Seadusjärgne liik" },
    { "POTENTSIAALNE", "Potentsiaalne" },
    { "TTLS_KULUKONTO", "Kulukonto" },
    { "TTLS_VOLAKONTO", "Võlakonto" },
    { "TTLS_VOLAKONTO_TM_V", "Tulumaksu võlakonto" },
    { "TTLS_VOLAKONTO_SMD_V", "Sotsiaalmaksu võlakonto" },
    { "MAKSTUD_VAL", "Makstud" },
    { "KORDUB_PERIOODIDES", "Kordub" },
    { "KOGUS", "Kogus" },
    { "SELGITUS", "Selgitus" },
    { "TOOTASU_LIIK_ALUS", "Alustasuliik" },
    { "OBJKL_KOOD", "Objekt" },
    { "PROJEKT_ID", "Projekt" },
    { "LEPING_ID", "Leping" },
    { "MASINA_TEHTUD", "Masina tehtud" },
    { "PALGA_VALEMID_ID", "Valem" },
    { "TTY_KOGUS", "Tööühikuid" },
    { "TOO_YHIK_KOOD", "Tööühik" },
    { "KORDUB_PERIOODIS", "Kordub" },
    { "ARVESTATUD_VAL", "Arvestatud" },
    { "ARVESTATUD", "Arvestatud" },
    { "SUMMA_VAL", "Summa valuutas" },
    { "PALGAORDERI_NR", "Orderi nr" },
    { "MAKSTA_KUUP", "Maksekp." },
    { "MAKSE_KUUP", "Makstud" },
    { "MAKSE_SEISUND", "Makse seisund" },
    { "DOK_KUUP", "Kuupäev" },
    { "MAKSTUD", "Makstud summa" },
    { "VALJA_MAKSTA", "Välja maksta" },
};

// Keys of the rows that mean nothing to the user.
bool hiddenColumn(const QString &name)
{
    // Works on the suffix, so a new key column is hidden without being listed: TOOTASU_LIIGID_ID
    // would be hidden, while PROJEKT_ID, LEPING_ID and PALGA_VALEMID_ID stay because the user
    // picks or reads them.
    return name.endsWith(QLatin1String("_ID")) && name != QLatin1String("PROJEKT_ID")
        && name != QLatin1String("LEPING_ID") && name != QLatin1String("PALGA_VALEMID_ID");
}

// Puts captions and visibility on the data set's fields and then has the model take them over. It
// can be run again on the same data set, since it sets the same values each time.
void titleColumns(db::DataSetModel *model)
{
    db::DataSet *ds = model ? model->dataSet() : nullptr;
    // A closed data set is skipped, which is normal for the totals and orders before their page is
    // first shown.
    if (!ds || !ds->Active()) return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        db::Field *field = ds->Fields(i);
        const QString name = field->FieldName();
        // A field without an entry in the table keeps the label it already has.
        for (const auto &c : kCaptions)
            if (name == QLatin1String(c.field)) field->DisplayLabel = _(QString::fromUtf8(c.label));
        // The totals keep SUMMA beside ARVESTATUD_VAL, the same sum rounded.
        if (hiddenColumn(name) || name == QLatin1String("VERSIOON") || name == QLatin1String("STATE")
            || (name == QLatin1String("SUMMA") && ds->FindField(QStringLiteral("ARVESTATUD_VAL"))))
            field->Visible = false;
    }
    // The changes above touch the fields only, so the model's columns are brought in line once,
    // after the loop.
    model->syncColumns();
}

// The rows' and totals' cells: the coded columns choose through the
// finder, the ones the calculation writes are read only; the base pay kind
// of a row is chosen only once the row has its pay kind.
class TKaardiReadDelegate : public TTooAegGridDelegate
{
public:
    // The rows flag is true for the card's rows and false for the totals; only the rows get the
    // read-only columns. The model is also kept here because createEditor() needs its data set and
    // its mapping from column to field.
    TKaardiReadDelegate(QTableView *grid, db::DataSetModel *model, db::Transaction *transaction, bool rows)
        : TTooAegGridDelegate(grid, model, transaction)
        , m_model(model)
    {
        // Matched by field name in createEditor(), so a column listed here but absent from one of
        // the two data sets does no harm.
        LookupColumns = { f("TOOTASU_LIIGID_KOOD"), f("TOOTASU_LIIGID_NIMI"), f("VAL_KOOD"),
            f("TOOTASU_LIIK_ALUS"), f("OBJKL_KOOD"), f("PROJEKT_ID"), f("LEPING_ID") };
        if (rows)
            ReadOnlyColumns
                = { f("MASINA_TEHTUD"), f("PALGA_VALEMID_ID"), f("TTY_KOGUS"), f("TOO_YHIK_KOOD") };
    }
    // Has three outcomes: no editor when the base pay kind is asked for too early, a button editor
    // with its own choice handler for the lookup columns, and the base delegate's editor for the
    // rest.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        // The check reads the data set's current row, not the index, so it relies on the grid
        // keeping the current row on the row being edited.
        db::DataSet *ds = m_model->dataSet();
        if (ds && ds->Active() && index.column() >= 0) {
            const db::Field *column = m_model->fieldOfColumn(index.column());
            const db::Field *kind = ds->FindField(f("TOOTASU_LIIGID_KOOD"));
            // A pay kind of blanks counts as missing because the text is trimmed. A data set with
            // no pay kind field skips the check.
            if (column && column->FieldName() == QLatin1String("TOOTASU_LIIK_ALUS") && kind
                && kind->AsString().trimmed().isEmpty()) {
                ui::ShowMessage(_("Tasuliik määramata!"));
                // A null editor tells the view not to start editing the cell.
                return nullptr;
            }
        }
        // The list the button opens takes the focus: the grid closes the
        // cell's editor, and the list's own event loop deletes it with this
        // handler. What the handler needs after the choice is copied first,
        // and the editor is written to only while it is still there.
        const db::Field *column = m_model->fieldOfColumn(index.column());
        if (column && LookupColumns.contains(column->FieldName())) {
            auto *edit = new TEditBtn(parent);
            edit->setFrame(false);
            edit->OnBtnClick = [this, name = column->FieldName(), edit](QObject *) {
                // Even the captured this lives inside the handler object, so it is copied to the
                // stack along with the rest before the choice starts.
                const TKaardiReadDelegate *self = this;
                db::DataSetModel *model = m_model;
                const QString fieldName = name;
                // QPointer turns null when the editor is deleted, which is how the code below
                // learns whether it survived the choice.
                const QPointer<TEditBtn> editor(edit);
                try {
                    db::DataSet *ds = model->dataSet();
                    db::Field *field = ds ? ds->FindField(fieldName) : nullptr;
                    if (!field) return;
                    self->ChooseFor(*field);
                    // The field is looked up again after the choice instead of reusing the earlier
                    // pointer. If the editor has gone, now stays null and nothing is written to
                    // it; the chosen value is in the data set either way.
                    const db::Field *now = editor ? ds->FindField(fieldName) : nullptr;
                    if (now) {
                        editor->setText(now->Text(false));
                        editor->setModified(false);
                    }
                } catch (...) {
                    // This handler is not run through guarded() as the window's own are, so it
                    // reports its exceptions itself.
                    ui::showCurrentException();
                }
            };
            return edit;
        }
        return TTooAegGridDelegate::createEditor(parent, option, index);
    }

private:
    db::DataSetModel *m_model;
};

// Makes a grid that follows the data set's current row and starts locked. UpdateButtons() later
// opens the rows and totals grids for editing; it never touches the orders grid, which therefore
// stays read only.
QTableView *makeGrid(QWidget *parent, const char *name, db::DataSetModel *model)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    FollowDataSetRow(grid);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

} // namespace

// The order of the steps counts: the module must exist before the observer and build() use its
// data sets, and the models must exist before they can be observed and titled. UpdateButtons()
// follows the load because it reads the record state.
TfmPalgaArvestKaart::TfmPalgaArvestKaart(QWidget *owner, int headId, bool isNew)
    : TfmMDIBaasL(owner, isNew)
    , PalgaAkHeadId(headId)
{
    setObjectName(QStringLiteral("fmPalgaArvestKaart"));
    setWindowTitle(_("Palga arvestuskaart"));
    TsObjectKind = QStringLiteral("PALGA_AK");
    btKustuta->setVisible(true);
    CreateDataModule();
    // Ahead of the controls, so that they show the head as the window has it.
    m_headObserver = Kaart()->quPalgaAkHead.addObserver([this](db::DataEvent event, int) {
        // m_body is null until build() starts, so head events before that are ignored.
        if (event != db::DataEvent::Closed && m_body) UpdateCaption();
    });
    build();
    // Titles are set again whenever a data set reports Titled, since the direct titleColumns()
    // calls further down pass over one that is still closed.
    for (db::DataSetModel *model : { m_read, m_koond, m_orders })
        model->dataSet()->addObserver([model](db::DataEvent event, int) {
            if (event == db::DataEvent::Titled) titleColumns(model);
        });
    RefreshRecord();
    // Covers the data sets that are already open after the load.
    for (db::DataSetModel *model : { m_read, m_koond, m_orders })
        titleColumns(model);
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmPalgaArvestKaart::~TfmPalgaArvestKaart()
{
    // The observer goes first, so that no head event can call UpdateCaption() while the controls
    // are being taken down. An id of -1 means none was registered.
    if (Kaart() && m_headObserver >= 0) Kaart()->quPalgaAkHead.removeObserver(m_headObserver);
    // The controls let go of the card's datasets before the base frees the
    // module.
    delete m_body;
    m_body = nullptr;
}

TdmPalgaArvestKaart *TfmPalgaArvestKaart::Kaart() const
{
    // The casts are unchecked, so the module must be the one CreateDataModule() installs. The
    // result is null while there is no module.
    return static_cast<TdmPalgaArvestKaart *>(static_cast<TdmLBaasData *>(DataModule()));
}

void TfmPalgaArvestKaart::CreateDataModule()
{
    // Calling this again keeps the existing module. Replacing it would leave the observers and
    // controls attached to data sets that are gone.
    if (DataModule()) return;
    // dmTooPalkFirma is dereferenced here, so it has to exist before a card window is created.
    auto kaart = std::make_unique<TdmPalgaArvestKaart>(*dmTooPalkFirma);
    // Yes in the module's box about the person's other main card opens it.
    kaart->AvaTeineKaart = [](int palgaAkNr) {
        // The callback captures nothing of this window, and it checks the global modules each time
        // it runs.
        if (!dmOtsijaPalk || !dmTooPalkFirma || !paycardwin::Services().OpenPalgaArvestKaart) return;
        int version = 0;
        const int headId
            = dmOtsijaPalk->FindPalgaAkByNr(palgaAkNr, dmTooPalkFirma->GetTransaction(), &version);
        // The finder works from the card number; a result of 0 or less counts as not found and
        // opens nothing. The version it fills in is passed on with the id.
        if (headId > 0) paycardwin::Services().OpenPalgaArvestKaart(headId, version, false);
    };
    SetDataModule(std::move(kaart));
}

// Hands the window's card id to the module and opens it: with id 120 the module gets 120, while a
// new record gets -1 whatever the window holds. The lists the base class works with are set even
// when opening fails.
bool TfmPalgaArvestKaart::OpenData(bool newRecord)
{
    TdmPalgaArvestKaart &kaart = *Kaart();
    kaart.PalgaAkHeadId = newRecord ? -1 : PalgaAkHeadId;
    const bool opened = kaart.Open(newRecord);
    MasterDataSource = &kaart.quPalgaAkHead;
    DataSources
        = { &kaart.quPalgaAkHead, &kaart.quPalgaAkRead, &kaart.quPalgaAkKoond, &kaart.quSeotudPalgaOrd };
    return opened;
}

// Builds the window from top to bottom: status row, head fields, the two pages, then the menu
// items. The menu comes last, so a non-null mnuLisaRida tells UpdateButtons() that the buttons and
// grids exist. Everything visible hangs under m_body, except the menu items, so the destructor can
// remove the data-bound controls in one step.
void TfmPalgaArvestKaart::build()
{
    TdmPalgaArvestKaart &kaart = *Kaart();
    db::DataSet *head = &kaart.quPalgaAkHead;
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("panBody"));
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);

    // The helper creates the status row inside the body; its widgets are only copied into the
    // members here so that the rest of the window can reach them.
    const paycardwin::TDokOlekuRida olek = paycardwin::LooDokOlekuRida(m_body, body, head);
    DBText1 = olek.Seisund;
    DBText2 = olek.Versioon;
    DBText3 = olek.Koostaja;
    DBText4 = olek.Koostatud;
    btAjalugu = olek.Ajalugu;
    btKinnita = olek.Kinnita;
    connect(btAjalugu, &QPushButton::clicked, this, [this] { guarded([this] { btAjaluguClick(); }); });
    connect(btKinnita, &QPushButton::clicked, this, [this] { guarded([this] { btKinnitaClick(); }); });

    auto *panHead = new QGroupBox(m_body);
    panHead->setObjectName(QStringLiteral("panHead"));
    auto *grid = new QGridLayout(panHead);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(6, 4, 6, 4);
    body->addWidget(panHead);
    // Binds a control to a head field and returns it with its own type, so the result can be
    // assigned to a TDBEdit or a TDBEditBtn member without a cast.
    const auto edit = [&](auto *control, const char *name, const char *field) {
        control->setObjectName(QLatin1String(name));
        control->setDataSource(head);
        control->setDataField(f(field));
        return control;
    };
    // Creates the edit directly in the member passed by reference and sends its button to
    // lookup().
    const auto lookupEdit = [&](TDBEditBtn *&control, const char *name, const char *field) {
        control = edit(new TDBEditBtn(panHead), name, field);
        // The handler captures this copy of the pointer, because the reference parameter is no
        // longer valid once the lambda has returned.
        TDBEditBtn *b = control;
        control->OnBtnClick = [this, b](QObject *) { guarded([this, b] { lookup(b); }); };
        return control;
    };
    const auto label = [&](const char *text, QWidget *buddy, int row, int column) {
        auto *l = new QLabel(_(QString::fromUtf8(text)), panHead);
        l->setBuddy(buddy);
        grid->addWidget(l, row, column);
    };

    DBEdit1 = edit(new TDBEdit(panHead), "DBEdit1", "PALGA_AK_NR");
    DBEdit1->setReadOnlyLink(true);
    {
        // The card number cannot be typed, so its background takes the button colour to set it
        // apart from the editable fields.
        QPalette palette = QApplication::palette(DBEdit1);
        palette.setColor(QPalette::Base, palette.color(QPalette::Button));
        DBEdit1->setPalette(palette);
    }
    label("Kaardi nr.", DBEdit1, 0, 0);
    grid->addWidget(DBEdit1, 0, 1);
    lookupEdit(DBEdit2, "DBEdit2", "ISIK_KOGUNIMI");
    label("Isik", DBEdit2, 0, 2);
    grid->addWidget(DBEdit2, 0, 3, 1, 3);
    btAvaIsikuKaart = new QPushButton(_("Ava isikukaart"), panHead);
    btAvaIsikuKaart->setObjectName(QStringLiteral("btAvaIsikuKaart"));
    grid->addWidget(btAvaIsikuKaart, 0, 6);
    connect(btAvaIsikuKaart, &QPushButton::clicked, this,
        [this] { guarded([this] { btAvaIsikuKaartClick(); }); });

    // The captions of the period's two dates are themselves fields of the head, so they change
    // with the record instead of being fixed labels.
    dbtPerAlgusCapt = new TDBText(panHead);
    dbtPerAlgusCapt->setObjectName(QStringLiteral("dbtPerAlgusCapt"));
    dbtPerAlgusCapt->setDataSource(head, QStringLiteral("PER_ALGUS_CAPTION"));
    grid->addWidget(dbtPerAlgusCapt, 1, 0);
    DBEdit6 = edit(new TDBEdit(panHead), "DBEdit6", "P_PER_ALGUS_ERI");
    grid->addWidget(DBEdit6, 1, 1);
    dbtPerLoppCapt = new TDBText(panHead);
    dbtPerLoppCapt->setObjectName(QStringLiteral("dbtPerLoppCapt"));
    dbtPerLoppCapt->setDataSource(head, QStringLiteral("PER_LOPP_CAPTION"));
    grid->addWidget(dbtPerLoppCapt, 1, 2);
    DBEdit7 = edit(new TDBEdit(panHead), "DBEdit7", "P_PER_LOPP_ERI");
    grid->addWidget(DBEdit7, 1, 3);
    btValiPalgaPer = new QPushButton(QStringLiteral("..."), panHead);
    btValiPalgaPer->setObjectName(QStringLiteral("btValiPalgaPer"));
    btValiPalgaPer->setToolTip(_("Palgaperioodi valik"));
    btValiPalgaPer->setMaximumWidth(30);
    grid->addWidget(btValiPalgaPer, 1, 4);
    connect(
        btValiPalgaPer, &QPushButton::clicked, this, [this] { guarded([this] { btValiPalgaPerClick(); }); });
    DBCheckBox1 = new TDBCheckBox(_("Kordub perioodides"), panHead);
    DBCheckBox1->setObjectName(QStringLiteral("DBCheckBox1"));
    DBCheckBox1->setDataSource(head, QStringLiteral("KORDUB_PERIOODIS"));
    grid->addWidget(DBCheckBox1, 1, 5);
    DBCheckBox2 = new TDBCheckBox(_("On lisakaart"), panHead);
    DBCheckBox2->setObjectName(QStringLiteral("DBCheckBox2"));
    DBCheckBox2->setDataSource(head, QStringLiteral("LISAKAART"));
    grid->addWidget(DBCheckBox2, 1, 6);

    lookupEdit(DBEditBtn1, "DBEditBtn1", "MAKSTA_KUUP");
    // Replaces the finder handler that lookupEdit() has just set, because a date is picked and not
    // looked up. The assignment must stay after that call.
    DBEditBtn1->OnBtnClick = [this](QObject *) { guarded([this] { DBEditBtn1BtnClick(); }); };
    label("Eeldatav maksekp.", DBEditBtn1, 2, 0);
    grid->addWidget(DBEditBtn1, 2, 1);
    lookupEdit(DBEditBtn2, "DBEditBtn2", "OBJKL_KOOD");
    label("Objekt", DBEditBtn2, 2, 2);
    grid->addWidget(DBEditBtn2, 2, 3);
    lookupEdit(DBEditBtn3, "DBEditBtn3", "PROJEKT_ID");
    label("Projekt", DBEditBtn3, 3, 0);
    grid->addWidget(DBEditBtn3, 3, 1);
    lookupEdit(DBEditBtn4, "DBEditBtn4", "LEPING_ID");
    label("Leping", DBEditBtn4, 3, 2);
    grid->addWidget(DBEditBtn4, 3, 3);
    // The columns holding the edits share the spare width; the labels and buttons keep their
    // natural size.
    for (int c : { 1, 3 })
        grid->setColumnStretch(c, 1);

    PageControl1 = new QTabWidget(m_body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    body->addWidget(PageControl1, 1);
    tabRead = new QWidget(PageControl1);
    tabRead->setObjectName(QStringLiteral("tabRead"));
    auto *readPage = new QVBoxLayout(tabRead);
    readPage->setContentsMargins(2, 2, 2, 2);
    // The models belong to the window and not to the body, so they outlive the grids when the
    // destructor deletes the body first.
    m_read = new db::DataSetModel(&kaart.quPalgaAkRead, this);
    ReadDBGrid = makeGrid(tabRead, "ReadDBGrid", m_read);
    ReadDBGrid->setItemDelegate(new TKaardiReadDelegate(ReadDBGrid, m_read, &kaart.trTrans, true));
    readPage->addWidget(ReadDBGrid);
    PageControl1->addTab(tabRead, _("&Read"));
    tabKoond = new QWidget(PageControl1);
    tabKoond->setObjectName(QStringLiteral("tabKoond"));
    auto *koondPage = new QVBoxLayout(tabKoond);
    koondPage->setContentsMargins(2, 2, 2, 2);
    m_koond = new db::DataSetModel(&kaart.quPalgaAkKoond, this);
    KoondDBGrid = makeGrid(tabKoond, "KoondDBGrid", m_koond);
    KoondDBGrid->setItemDelegate(new TKaardiReadDelegate(KoondDBGrid, m_koond, &kaart.trTrans, false));
    // With stretch 2 here and 1 for the orders, spare height is split two to one in favour of the
    // totals.
    koondPage->addWidget(KoondDBGrid, 2);
    koondPage->addWidget(new QLabel(_("  Seotud palgaorderid:"), tabKoond));
    m_orders = new db::DataSetModel(&kaart.quSeotudPalgaOrd, this);
    SeotudPalgaOrdGrid = makeGrid(tabKoond, "SeotudPalgaOrdGrid", m_orders);
    koondPage->addWidget(SeotudPalgaOrdGrid, 1);
    PageControl1->addTab(tabKoond, _("Kokk&u"));
    // Connected after both pages are added: the first addTab() already changes the current page,
    // and the handler should not run while the window is being built.
    connect(PageControl1, &QTabWidget::currentChanged, this,
        [this] { guarded([this] { PageControl1Change(); }); });
    connect(SeotudPalgaOrdGrid, &QTableView::doubleClicked, this,
        [this] { guarded([this] { SeotudPalgaOrdGridDblClick(); }); });

    ClientLayout()->insertWidget(0, m_body, 1);

    // Adds an action to the document menu, stores it in the member passed by reference and ties it
    // to a member function. The handler pointer is captured by value because it is used long after
    // build() ends.
    const auto item
        = [this](QAction *&a, const char *name, const QString &text, void (TfmPalgaArvestKaart::*handler)()) {
              a = Dokument1->addAction(text);
              a->setObjectName(QLatin1String(name));
              connect(a, &QAction::triggered, this,
                  [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
          };
    item(mnuLisaRida, "mnuLisaRida", _("Lisa rida"), &TfmPalgaArvestKaart::mnuLisaRidaClick);
    item(mnuKustutaRida, "mnuKustutaRida", _("Kustuta rida"), &TfmPalgaArvestKaart::mnuKustutaRidaClick);
    // Shares its handler with the btKinnita button, which decides from the card's state whether to
    // confirm or un-confirm.
    item(mnuKinnita, "mnuKinnita", _("K&innita"), &TfmPalgaArvestKaart::btKinnitaClick);
    item(mnuKoostaPalgaOrder, "mnuKoostaPalgaOrder", _("Koosta palgaorder"),
        &TfmPalgaArvestKaart::mnuKoostaPalgaOrderClick);
}

// Reads a head field as trimmed text. A closed or empty head, an unknown field and a null value
// all give an empty string, so callers need no checks of their own.
QString TfmPalgaArvestKaart::headText(const char *field) const
{
    const db::DataSet &h = Kaart()->quPalgaAkHead;
    if (!h.Active() || h.IsEmpty()) return QString();
    const db::Field *fl = h.FindField(f(field));
    return fl && !fl->IsNull() ? fl->AsString().trimmed() : QString();
}

int TfmPalgaArvestKaart::headInt(const char *field) const
{
    // Empty or non-numeric text turns into 0, which the callers take as no value: "57" gives 57, a
    // null field gives 0.
    return headText(field).toInt();
}

// Matches the window's own id, the id it had before the last save and the module's id. If saving
// turns card 120 into 121, both 120 and 121 still find this window. The -1 of an unsaved card is
// turned away first, so it never matches.
bool TfmPalgaArvestKaart::HasDokId(int headId) const
{
    if (headId <= 0) return false;
    return headId == PalgaAkHeadId || headId == m_lastHeadId || (Kaart() && Kaart()->PalgaAkHeadId == headId);
}

// Puts the title together from the parts that have a value, for instance "Palga arvestuskaart nr.
// 42", then the person, the period and, in state 5, "UUS". It runs on head events as well as from
// UpdateButtons(), so it must cope with a closed head.
void TfmPalgaArvestKaart::UpdateCaption()
{
    QString caption = _("Palga arvestuskaart");
    const QString nr = headText("PALGA_AK_NR");
    if (!nr.isEmpty()) caption += QLatin1Char(' ') + _("nr. %s").replace(QLatin1String("%s"), nr);
    const QString name = headText("ISIK_KOGUNIMI");
    if (!name.isEmpty()) caption += QStringLiteral(" - ") + name;
    const db::DataSet &h = Kaart()->quPalgaAkHead;
    const db::Field *start = h.Active() ? h.FindField(QStringLiteral("P_PER_ALGUS_USE")) : nullptr;
    const db::Field *end = h.Active() ? h.FindField(QStringLiteral("P_PER_LOPP_USE")) : nullptr;
    if (start && !start->IsNull())
        caption += QStringLiteral(" - ") + start->Text(true) + QLatin1Char('-')
            + (end ? end->Text(true) : QString());
    if (RecordState() == 5) caption += QStringLiteral(" - ") + _("UUS");
    setWindowTitle(caption);
    // When the window sits in a separate frame, the frame's title has to be set too.
    if (QWidget *frame = FrameWindow(); frame != this) frame->setWindowTitle(caption);
}

// Lets the base class set its buttons first and then overrides them by state and reader mode. A
// nonzero Lugeja() switches off everything here that changes a card or makes an order.
void TfmPalgaArvestKaart::UpdateButtons()
{
    TfmMDIBaasL::UpdateButtons();
    const int s = RecordState();
    const bool reader = paycardwin::Lugeja() != 0;
    // Stays enabled on a confirmed card, where BeginEditRecord() answers with a message explaining
    // why it cannot be changed.
    btMuuda->setEnabled(!reader && (s == 0 || s == 15));
    mnuMuuda->setEnabled(btMuuda->isEnabled());
    // Only ever switches deletion off; for other users the base class's decision stands.
    if (reader) {
        btKustuta->setEnabled(false);
        mnuKustuta->setEnabled(false);
    }
    if (!mnuLisaRida) return; // still being built
    const bool editing = !reader && (s == 5 || s == 3);
    mnuLisaRida->setEnabled(editing);
    mnuKustutaRida->setEnabled(editing);
    // The button can only confirm. Un-confirming, in state 15, is offered by the menu item alone,
    // whose text changes to match.
    btKinnita->setEnabled(!reader && s == 0);
    mnuKinnita->setEnabled(!reader && (s == 0 || s == 15));
    mnuKinnita->setText(s == 15 ? _("Kinnitus maha") : _("Kinnita"));
    mnuKoostaPalgaOrder->setEnabled(!reader && s == 15);
    btValiPalgaPer->setEnabled(editing);
    // Outside editing the grids have no trigger that opens a cell, so rows cannot be changed
    // without first entering edit mode.
    const auto triggers = editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers;
    ReadDBGrid->setEditTriggers(triggers);
    KoondDBGrid->setEditTriggers(triggers);
    UpdateCaption();
}

bool TfmPalgaArvestKaart::BeginEditRecord()
{
    // Asks the module for the card's state instead of using the window's RecordState().
    if (Kaart()->GetState() == 15) {
        ui::ShowMessage(_("Dokument on kinnitatud, ei saa muuta!"));
        return false;
    }
    return TfmMDIBaasL::BeginEditRecord();
}

bool TfmPalgaArvestKaart::SaveRecord()
{
    // Taken before the save, because afterwards the module may hold a different id.
    const int before = Kaart()->PalgaAkHeadId;
    if (!TfmMDIBaasL::SaveRecord()) return false;
    // The version the card came back from still names this window.
    m_lastHeadId = before;
    // The window takes over the new id before the other windows are told, so they are given the id
    // now in use.
    PalgaAkHeadId = Kaart()->PalgaAkHeadId;
    if (paycardwin::Services().RefreshPalgaArvestKaardid)
        paycardwin::Services().RefreshPalgaArvestKaardid(PalgaAkHeadId, this);
    return true;
}

// Deleting and restoring share this path, and the other windows are told only when the base class
// reports success.
bool TfmPalgaArvestKaart::DeleteRecord(bool restore)
{
    if (!TfmMDIBaasL::DeleteRecord(restore)) return false;
    if (paycardwin::Services().RefreshPalgaArvestKaardid)
        paycardwin::Services().RefreshPalgaArvestKaardid(Kaart()->PalgaAkHeadId, this);
    return true;
}

void TfmPalgaArvestKaart::Refresh()
{
    TdmPalgaArvestKaart &kaart = *Kaart();
    db::DataSet &head = kaart.quPalgaAkHead;
    // A card still being inserted has nothing stored to read again, and refreshing would disturb
    // what has been entered.
    if (!head.Active() || head.State() == db::DataSetState::Insert) return;
    TMyHourGlass wait;
    head.Refresh();
    // Keeps the rows grid still during the close and open. The controls are enabled again on both
    // the normal and the failing path, as each disable needs its enable.
    kaart.quPalgaAkRead.DisableControls();
    try {
        kaart.quPalgaAkRead.Close();
        kaart.quPalgaAkRead.Open();
    } catch (...) {
        kaart.quPalgaAkRead.EnableControls();
        throw;
    }
    kaart.quPalgaAkRead.EnableControls();
    // Only data sets already open are read again; a closed one is left for PageControl1Change().
    // The casts give the list one common pointer type.
    for (db::DataSet *ds : { static_cast<db::DataSet *>(&kaart.quPalgaAkKoond),
             static_cast<db::DataSet *>(&kaart.quSeotudPalgaOrd) })
        if (ds->Active()) {
            ds->Close();
            ds->Open();
        }
    // The card may have been confirmed or un-confirmed elsewhere, so the state is taken from the
    // module after the reload and the buttons follow it.
    SetRecordState(kaart.GetState(), false);
    UpdateButtons();
}

// Toggles the confirmation: from state 0 it asks for true, from 15 for false, and any other state,
// such as one being edited, does nothing.
void TfmPalgaArvestKaart::btKinnitaClick()
{
    TdmPalgaArvestKaart &kaart = *Kaart();
    const int s = kaart.GetState();
    if (s != 0 && s != 15) return;
    // The module tells the user why it refused; the window only follows.
    const bool done = kaart.SetKinnitatud(s == 0);
    // Shown only after a successful confirmation, never after un-confirming: the card had no sums,
    // so it was confirmed without an entry.
    if (done && s == 0 && kaart.KinnitatudKandeta)
        ui::messageBox(ui::mtInformation, Caption(),
            _("Kaardil pole ühtki summat: kaart on kinnitatud ilma kandeta."), ui::mbOK);
    // The state is read again instead of assumed, so after a refusal the window still shows what
    // the card really has.
    SetRecordState(kaart.GetState(), false);
    UpdateButtons();
    if (paycardwin::Services().RefreshPalgaArvestKaardid)
        paycardwin::Services().RefreshPalgaArvestKaardid(kaart.PalgaAkHeadId, this);
}

// Lets the user choose a pay period and writes its id and dates to the head. An empty id means
// nothing was chosen, and a period already closed is refused before any field is touched.
void TfmPalgaArvestKaart::btValiPalgaPerClick()
{
    if (!paycardwin::Services().ChoosePalgaPeriood) return;
    QString name;
    QDate start, end;
    bool confirmed = false;
    const QString id
        = paycardwin::Services().ChoosePalgaPeriood(headText("P_PER_ID"), name, start, end, confirmed);
    if (id.isEmpty()) return;
    if (confirmed) {
        ui::ShowMessage(_("Palgaperiood %s on lõpetatud!").replace(QLatin1String("%s"), name));
        return;
    }
    db::DataSet &head = Kaart()->quPalgaAkHead;
    // Fields can be written only in an editing state; a head already in edit or insert is left as
    // it is.
    if (head.State() == db::DataSetState::Browse) head.Edit();
    head.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(id.toInt());
    // The dates go both to the period's own fields and to the _ERI fields the edits show.
    // Read-only fields are skipped here, unlike in NewPalgaArvestKaart(), which lifts the flag.
    for (const char *field : { "P_PER_ALGUS", "P_PER_ALGUS_ERI" })
        if (db::Field *fl = head.FindField(f(field)); fl && !fl->ReadOnly) fl->setAsDate(start);
    for (const char *field : { "P_PER_LOPP", "P_PER_LOPP_ERI" })
        if (db::Field *fl = head.FindField(f(field)); fl && !fl->ReadOnly) fl->setAsDate(end);
}

void TfmPalgaArvestKaart::btAvaIsikuKaartClick()
{
    const int person = headInt("I_K_ID");
    if (person != 0 && paycardwin::Services().OpenIsikuKaart)
        paycardwin::Services().OpenIsikuKaart(person, headInt("I_K_VERSIOON"));
}

void TfmPalgaArvestKaart::lookup(TDBEdit *edit)
{
    if (!edit || !dmOtsija || !edit->Field()) return;
    const int s = RecordState();
    // The last argument is true when the card is neither new nor being edited, so the finder knows
    // that state.
    dmOtsija->LookupField(*edit->Field(), QString(), true, &Kaart()->trTrans, !(s == 5 || s == 3));
}

void TfmPalgaArvestKaart::DBEditBtn1BtnClick()
{
    if (paycardwin::Services().PickDateDbEdit) paycardwin::Services().PickDateDbEdit(DBEditBtn1);
}

void TfmPalgaArvestKaart::mnuLisaRidaClick()
{
    // The new row is started first, then its page is shown. The focus is set explicitly because no
    // page change is signalled when the rows page is already in front.
    Kaart()->quPalgaAkRead.Append();
    PageControl1->setCurrentWidget(tabRead);
    ReadDBGrid->setFocus();
}

void TfmPalgaArvestKaart::mnuKustutaRidaClick()
{
    db::DataSet &rows = Kaart()->quPalgaAkRead;
    // A sole row that is still being inserted may leave the data set counting as empty, so the
    // insert state is tested as well and that row can be dropped too.
    if (!rows.Active() || (rows.IsEmpty() && rows.State() != db::DataSetState::Insert)) return;
    if (ui::messageBox(ui::mtConfirmation, Caption(), _("Kustutame dokumendi rea?"), ui::mbOKCancel)
        != ui::mrOk)
        return;
    // A row not yet posted is abandoned with Cancel(); Delete() is for rows the data set already
    // holds.
    if (rows.State() == db::DataSetState::Insert)
        rows.Cancel();
    else
        rows.Delete();
}

void TfmPalgaArvestKaart::mnuKoostaPalgaOrderClick()
{
    // Passes on the person and not this card, so choosing what to pay is left to the window that
    // opens.
    if (paycardwin::Services().OpenTuletaPalgaOrderid)
        paycardwin::Services().OpenTuletaPalgaOrderid(headInt("I_K_ID"), headText("ISIK_KOGUNIMI"));
}

void TfmPalgaArvestKaart::SeotudPalgaOrdGridDblClick()
{
    db::DataSet &orders = Kaart()->quSeotudPalgaOrd;
    if (!orders.Active() || orders.IsEmpty() || !paycardwin::Services().OpenPalgaOrder) return;
    const db::Field *id = orders.FindField(QStringLiteral("PALGAORDERI_HEAD_ID"));
    // Rows without an order id are ignored.
    if (id && !id->IsNull()) paycardwin::Services().OpenPalgaOrder(id->AsInteger());
}

// Opens the totals and orders the first time their page is shown, if the head is open, and moves
// the focus to the page's main grid. Refresh() relies on this by leaving closed data sets closed.
void TfmPalgaArvestKaart::PageControl1Change()
{
    if (PageControl1->currentWidget() != tabKoond) {
        ReadDBGrid->setFocus();
        return;
    }
    TdmPalgaArvestKaart &kaart = *Kaart();
    for (db::DataSet *ds : { static_cast<db::DataSet *>(&kaart.quPalgaAkKoond),
             static_cast<db::DataSet *>(&kaart.quSeotudPalgaOrd) })
        if (!ds->Active() && kaart.quPalgaAkHead.Active()) ds->Open();
    // Focus already in the orders grid is not taken away.
    if (!SeotudPalgaOrdGrid->hasFocus()) KoondDBGrid->setFocus();
}

// Shows the versions of the card by its number and opens the chosen one through the service. A new
// card without a number has no history, and 0 from the list means nothing was picked.
void TfmPalgaArvestKaart::btAjaluguClick()
{
    const int nr = headInt("PALGA_AK_NR");
    if (nr == 0) return;
    const int chosen = paycardwin::ShowPalgaAkAjalugu(nr);
    if (chosen != 0 && paycardwin::Services().OpenPalgaArvestKaart)
        paycardwin::Services().OpenPalgaArvestKaart(chosen, 0, false);
}

// --- printing ---------------------------------------------------------------------------------

QString TfmPalgaArvestKaart::GetTehLiik()
{
    return Kaart() ? Kaart()->GetTehLiik() : QString();
}

bool TfmPalgaArvestKaart::CanPrint()
{
    // A card that has never been saved has id -1 and cannot be printed, as printing works from the
    // stored id.
    return Kaart() && Kaart()->PalgaAkHeadId > 0;
}

// The common path for paper, preview and PDF. The kind is a TTrykiViis value carried as an int. A
// failure shows its message if there is one; without a text only the false result tells of it.
bool TfmPalgaArvestKaart::printRun(int kind, int copies, const QString &fileName)
{
    QString error;
    const bool done = paycardwin::TrykiPalgaAk(
        Kaart()->PalgaAkHeadId, GetTehLiik(), paycardwin::TTrykiViis(kind), copies, fileName, &error);
    if (!done && !error.isEmpty()) ui::ShowMessage(error);
    return done;
}

void TfmPalgaArvestKaart::Print(int copies)
{
    printRun(int(paycardwin::TTrykiViis::Print), copies, QString());
}

void TfmPalgaArvestKaart::Preview()
{
    printRun(int(paycardwin::TTrykiViis::Preview), 1, QString());
}

// The flag for mailing is ignored: the same PDF is written either way.
bool TfmPalgaArvestKaart::ExportPdf(const QString &fileName, bool)
{
    return printRun(int(paycardwin::TTrykiViis::Pdf), 1, fileName);
}

QString TfmPalgaArvestKaart::GetDefaultFileName(const QString &extension)
{
    const db::DataSet &head = Kaart()->quPalgaAkHead;
    // The name is built from the head, so without an open record or a period end field the result
    // is empty and the extension is left off as well.
    if (!head.Active() || head.IsEmpty() || !head.FindField(QStringLiteral("P_PER_LOPP"))) return QString();
    return dmTooPalkFirma->MakePalgaAkFileName(head) + extension;
}

QString TfmPalgaArvestKaart::GetExportSubdir()
{
    return TdmTooPalkFirma::GetMooduliNimi();
}

void TfmPalgaArvestKaart::FillTsKeys(QStringList &keys)
{
    // Without a module the caller's list is left as it was; otherwise it is replaced by a single
    // key, such as PALGA_AK_NR=42.
    if (!Kaart()) return;
    keys.clear();
    keys << QStringLiteral("PALGA_AK_NR=") + headText("PALGA_AK_NR");
}

// Opens a window with id -1 in new-record mode, fills in the person and period and marks the card
// as an extra one with LISAKAART 1. Nothing is saved here; the user does that from the window.
TfmPalgaArvestKaart *paycardwin::NewPalgaArvestKaart(
    int personId, const QString &personName, int periodId, const QDate &periodStart, const QDate &periodEnd)
{
    TMyHourGlass wait;
    auto *window = new TfmPalgaArvestKaart(nullptr, -1, true);
    db::DataSet &head = window->Kaart()->quPalgaAkHead;
    if (head.State() == db::DataSetState::Browse) head.Edit();
    // Writes one head field, with the setter chosen at compile time from the value's type: date,
    // text or otherwise integer. A field the head does not have is passed over.
    const auto set = [&head](const char *field, auto value) {
        db::Field *fl = head.FindField(QLatin1String(field));
        if (!fl) return;
        // The name and the period's dates are read with the head and never
        // written by it; the new card shows them before its first save.
        const bool readOnly = fl->ReadOnly;
        fl->ReadOnly = false;
        if constexpr (std::is_same_v<decltype(value), QDate>)
            fl->setAsDate(value);
        else if constexpr (std::is_same_v<decltype(value), QString>)
            fl->setAsString(value);
        else
            fl->setAsInteger(value);
        // The flag returns to what it was, so a field that was read only is so again for the
        // controls.
        fl->ReadOnly = readOnly;
    };
    set("I_K_ID", personId);
    set("ISIK_KOGUNIMI", personName);
    set("P_PER_ID", periodId);
    set("P_PER_ALGUS", periodStart);
    set("P_PER_ALGUS_ERI", periodStart);
    set("P_PER_LOPP", periodEnd);
    set("P_PER_LOPP_ERI", periodEnd);
    set("LISAKAART", 1);
    // Shown only after the fields are filled, so the window appears with the person and period in
    // place. Without the service the window is still created and returned, but not shown.
    if (Services().ShowChild) Services().ShowChild(window);
    return window;
}
