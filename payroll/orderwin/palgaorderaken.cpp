/*
 * Shows one pay order in a window: head fields, pages of rows and a document menu over a
 * TdmPalgaOrder data module, which holds the datasets and the transaction. The constructor makes
 * the module, binds the controls to its datasets and then reads the record. From then on the
 * record state decides, in UpdateButtons, what can be edited, recalculated or confirmed. Saving
 * and deleting also bring the pay cards' paid sums up to date, and these and confirming tell the
 * main window through orderwin::Services(). User actions run inside guarded().
 */
#include "payroll/orderwin/palgaorderaken.h"

#include "common/finders/otsija.h"
#include "common/registers/selectionlists.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "payroll/finder/otsijapalk.h"
#include "payroll/orderwin/orderkoostus.h"
#include "payroll/orderwin/ordertrykk.h"
#include "payroll/orderwin/orderwin.h"
#include "payroll/paycardwin/dokolek.h"
#include "payroll/paycardwin/kaardiajalugu.h"
#include "payroll/paycardwin/paycardwin.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorder.h"
#include "payroll/tooaeg/tooaeggrid.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QAction>
#include <QApplication>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

QString fn(const char *name)
{
    return QString::fromLatin1(name);
}

// One list serves all the order's grids: a field is found by name, so a name that occurs in
// several datasets gets the same caption in each. A field not listed keeps the label it has.
const struct {
    const char *field;
    const char *label;
} kOrderCaptions[] = {
    { "TOOTASU_LIIGID_KOOD", "Tasuliik" },
    { "TOOTASU_LIIGID_NIMI", "Tasuliigi nimetus" },
    { "TOOTASU_LIIK_ALUS", "Alustasuliik" },
    { "SUM_VAL", "Summa" },
    { "PALGA_AK_NR", "Kaardi nr" },
    { "PALGA_AK_VAL_KOOD", "Kaardi valuuta" },
    { "SUM_PALGA_AK_VAL", "Kaardi summa" },
    { "OBJKL_KOOD", "Objekt" },
    { "PROJEKT_ID", "Projekt" },
    { "LEPING_ID", "Leping" },
    { "SELGITUS", "Selgitus" },
    { "KP_KIRJELDUS", "Kinnipidamine" },
    { "KINNIPIDAMISED_ID", "Kinnipidamise nr" },
    { "ML_KOOD", "Maksuliik" },
    { "ML_NIMI", "Maksuliigi nimetus" },
    { "VAL_KOOD", "Valuuta" },
    { "ALUS_SUM_VAL", "Maksu alus" },
    { "SOODUST_SUM_VAL", "Soodustus" },
    { "TOOTASU_LIIGID_TSD_KOOD", "TSD kood" },
    { "TMV_MIN_ALUS_SUMMA", "Maksuvaba miinimumi alus" },
    { "MAKSUVABA_TULU", "Maksuvaba tulu" },
    { "TAIENDAV_TMV_MIN_LIIK", "Täiendav maksuvaba miinimum" },
    { "TAIENDAV_MAKSUVABA_TULU", "Täiendav maksuvaba tulu" },
    { "KP_SAAJA_KOGUNIMI", "Saaja" },
    { "KP_SAAJA_PART_NIMI", "Saaja partner" },
};

// What the installation says of a row's kinds: for posting descriptions
// and print forms, not for the bookkeeper's grid.
bool kindDetailColumn(const QString &name)
{
    // The prefixes count only at the start of a name, while _KONTO may stand anywhere in it.
    static const QStringList names { QStringLiteral("TOOTASU_LIIGID_PSEAD_KOOD"),
        QStringLiteral("SISALDUB_PUHKUSES"), QStringLiteral("TSD_ARU_VALJAMAKSE_LIIK") };
    return names.contains(name) || name.startsWith(QLatin1String("TTLS_"))
        || name.startsWith(QLatin1String("TTL_TSD_ML_")) || name.contains(QLatin1String("_KONTO"))
        || name.startsWith(QLatin1String("TSD_ARU_VALJAMAKSE_LIIK"));
}

// Does nothing while the dataset is closed, so callers repeat it after opening or recalculating.
// Repeating gives the same result, because fields are only relabelled or hidden here and never
// shown again.
void titleOrderColumns(db::DataSetModel *model)
{
    db::DataSet *ds = model ? model->dataSet() : nullptr;
    if (!ds || !ds->Active()) return;
    for (int i = 0; i < ds->FieldCount(); ++i) {
        db::Field *field = ds->Fields(i);
        const QString name = field->FieldName();
        for (const auto &c : kOrderCaptions)
            if (name == QLatin1String(c.field)) field->DisplayLabel = _(QString::fromUtf8(c.label));
        // Keys ending in _ID are hidden except the three a user reads or chooses.
        // TOOTASU_LIIGID_TSD_KOOD is hidden only where the same dataset also has SUM_PALGA_AK_VAL,
        // the card sum of the pay rows; in other grids it stays in view.
        if ((name.endsWith(QLatin1String("_ID")) && name != QLatin1String("PROJEKT_ID")
                && name != QLatin1String("LEPING_ID") && name != QLatin1String("KINNIPIDAMISED_ID"))
            || name == QLatin1String("KP_SAAJA_I_K_ID") || name == QLatin1String("KP_SAAJA_PART_ID")
            || kindDetailColumn(name)
            || (name == QLatin1String("TOOTASU_LIIGID_TSD_KOOD")
                && ds->FindField(QStringLiteral("SUM_PALGA_AK_VAL"))))
            field->Visible = false;
    }
    model->syncColumns();
}

// The cells of the order's grids: coded columns choose through the finder
// or their own list, the columns the cards and the database give are read
// only, and a base pay kind is chosen only once the row has its pay kind.
class TOrderiGridDelegate : public TTooAegGridDelegate
{
public:
    TOrderiGridDelegate(QTableView *grid, db::DataSetModel *model, db::Transaction *transaction)
        : TTooAegGridDelegate(grid, model, transaction)
        , m_model(model)
    {
    }
    // Returning null keeps the cell out of editing. The pay kind is looked up with FindField, so
    // in a grid whose dataset has no such field the check simply passes and the base class makes
    // the editor.
    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        db::DataSet *ds = m_model->dataSet();
        if (ds && ds->Active() && index.isValid()) {
            const db::Field *column = m_model->fieldOfColumn(index.column());
            const db::Field *kind = ds->FindField(fn("TOOTASU_LIIGID_KOOD"));
            if (column && column->FieldName() == QLatin1String("TOOTASU_LIIK_ALUS") && kind
                && kind->AsString().trimmed().isEmpty()) {
                ui::ShowMessage(_("Tasuliik määramata!"));
                return nullptr;
            }
        }
        QWidget *editor = TTooAegGridDelegate::createEditor(parent, option, index);
        // A deduction is chosen, never typed: its number alone would leave
        // the row's explanation and receiver behind.
        if (auto *edit = qobject_cast<QLineEdit *>(editor); edit && ChosenOnly.contains(columnName(index)))
            edit->setReadOnly(true);
        return editor;
    }
    // Names of columns whose line editor takes no typing. The page that sets up the grid fills it;
    // left empty, it restricts nothing.
    QStringList ChosenOnly;

private:
    // An invalid index or a column without a field gives an empty name, which matches no entry of
    // ChosenOnly.
    QString columnName(const QModelIndex &index) const
    {
        const db::Field *f = index.isValid() ? m_model->fieldOfColumn(index.column()) : nullptr;
        return f ? f->FieldName() : QString();
    }
    // Borrowed: the window is the model's parent, not this delegate.
    db::DataSetModel *m_model;
};

// The grid starts without edit triggers. UpdateButtons gives them to the pay, deduction and tax
// grids while the order is being edited; the two TSD grids get none and stay for reading.
QTableView *orderGrid(QWidget *parent, const char *name, db::DataSetModel *model)
{
    auto *grid = new TDataSetGrid(parent);
    grid->setObjectName(QLatin1String(name));
    grid->setModel(model);
    FollowDataSetRow(grid);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return grid;
}

} // namespace

// The order of steps matters: the data module must exist before the observer and build() take the
// addresses of its datasets, and build() must have filled m_models before the models are observed
// and titled. The unnamed argument is not used.
TfmPalgaOrder::TfmPalgaOrder(QWidget *owner, int headId, int, bool isNew)
    : TfmMDIBaasL(owner, isNew)
    , PalgaOrderiHeadId(headId)
{
    setObjectName(QStringLiteral("fmPalgaOrder"));
    setWindowTitle(_("Palgaorder"));
    TsObjectKind = QStringLiteral("PALGAORDER");
    btKustuta->setVisible(true);
    CreateDataModule();
    // Added before build() has made any control, so the test of m_body keeps early head events
    // away from labels and fields that do not exist yet.
    m_headObserver = Order()->quPalgaOrdHead.addObserver([this](db::DataEvent event, int) {
        if (event != db::DataEvent::Closed && m_body) {
            UpdateCaption();
            makseValjad();
        }
    });
    build();
    // When a dataset reports that its fields were titled, the captions and hidden columns of this
    // window are applied over that again.
    for (db::DataSetModel *model : m_models)
        model->dataSet()->addObserver([model](db::DataEvent event, int) {
            if (event == db::DataEvent::Titled) titleOrderColumns(model);
        });
    RefreshRecord();
    // Titles the datasets that are open by now. Those still closed are skipped and get their turn
    // in PageControl1Change.
    for (db::DataSetModel *model : m_models)
        titleOrderColumns(model);
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// The observer goes first, so that no head event reaches controls being deleted. The body is then
// deleted by hand because its controls point to the module's datasets; Qt would delete it with the
// other children only in the QWidget destructor, after the destructors of the classes derived from
// it have run.
TfmPalgaOrder::~TfmPalgaOrder()
{
    if (Order() && m_headObserver >= 0) Order()->quPalgaOrdHead.removeObserver(m_headObserver);
    delete m_body;
    m_body = nullptr;
}

// The casts are unchecked, so the module must be the one made by CreateDataModule. A null module
// comes through as null, which the destructor, HasDokId, GetTehLiik, CanPrint and FillTsKeys test
// for.
TdmPalgaOrder *TfmPalgaOrder::Order() const
{
    return static_cast<TdmPalgaOrder *>(static_cast<TdmLBaasData *>(DataModule()));
}

// A second call keeps the module there is, with its open datasets. dmTooPalkFirma is dereferenced,
// so it must be set before an order window is made.
void TfmPalgaOrder::CreateDataModule()
{
    if (DataModule()) return;
    SetDataModule(std::make_unique<TdmPalgaOrder>(*dmTooPalkFirma));
}

// A new order is opened with id -1 in the module, while PalgaOrderiHeadId of the window keeps its
// value until SaveRecord copies the saved id back.
bool TfmPalgaOrder::OpenData(bool newRecord)
{
    TdmPalgaOrder &order = *Order();
    order.PalgaOrderiHeadId = newRecord ? -1 : PalgaOrderiHeadId;
    const bool opened = order.Open(newRecord);
    MasterDataSource = &order.quPalgaOrdHead;
    DataSources = { &order.quPalgaOrdHead, &order.quPalgaOrdRead, &order.quPalgaOrdKinnip,
        &order.quPalgaOrdMaksud, &order.quPalgaOrdTasudTsd, &order.quPalgaOrdMaksudTsd };
    return opened;
}

void TfmPalgaOrder::build()
{
    db::DataSet *head = &Order()->quPalgaOrdHead;
    m_body = new QWidget(this);
    m_body->setObjectName(QStringLiteral("panBody"));
    auto *body = new QVBoxLayout(m_body);
    body->setContentsMargins(0, 0, 0, 0);

    // The shared helper makes the status row and its buttons; the window keeps the pointers and
    // connects the two buttons itself.
    const paycardwin::TDokOlekuRida olek = paycardwin::LooDokOlekuRida(m_body, body, head);
    DBText1 = olek.Seisund;
    DBText2 = olek.Versioon;
    DBText3 = olek.Koostaja;
    DBText4 = olek.Koostatud;
    btAjalugu = olek.Ajalugu;
    btKinnita = olek.Kinnita;
    connect(btAjalugu, &QPushButton::clicked, this, [this] { guarded([this] { btAjaluguClick(); }); });
    connect(btKinnita, &QPushButton::clicked, this, [this] { guarded([this] { btKinnitaClick(); }); });

    buildHead(body);
    buildPages(body);
    // Goes in at the first place with stretch 1, so the body takes the spare room when the window
    // grows.
    ClientLayout()->insertWidget(0, m_body, 1);

    buildMenu();
    resize(980, 640);
}

// The head's fields: the order, the person and the period, the payment and
// the totals the calculation writes.
void TfmPalgaOrder::buildHead(QVBoxLayout *body)
{
    db::DataSet *head = &Order()->quPalgaOrdHead;
    auto *panHead = new QGroupBox(m_body);
    panHead->setObjectName(QStringLiteral("panHead"));
    auto *grid = new QGridLayout(panHead);
    grid->setVerticalSpacing(2);
    grid->setContentsMargins(6, 4, 6, 4);
    body->addWidget(panHead);
    // The grid works in pairs of columns: the label goes in the given column and the control in
    // the next, so callers pass even columns. The label is returned so that the payment fields can
    // be switched on and off together with theirs.
    const auto place = [&](QWidget *control, const char *label, int row, int column, int span = 1) {
        auto *l = new QLabel(_(QString::fromUtf8(label)), panHead);
        l->setBuddy(control);
        grid->addWidget(l, row, column);
        grid->addWidget(control, row, column + 1, 1, span);
        return l;
    };
    const auto edit = [&](const char *name, const char *field, const char *label, int row, int column,
                          bool readOnly = false) {
        auto *e = new TDBEdit(panHead);
        e->setObjectName(QLatin1String(name));
        e->setDataSource(head);
        e->setDataField(fn(field));
        // The button colour as background shows that the field cannot be typed in, since a
        // read-only link alone would leave it looking like the others.
        if (readOnly) {
            e->setReadOnlyLink(true);
            QPalette palette = QApplication::palette(e);
            palette.setColor(QPalette::Base, palette.color(QPalette::Button));
            e->setPalette(palette);
        }
        return std::pair { e, place(e, label, row, column) };
    };
    DBEdit1 = edit("DBEdit1", "PALGAORDERI_NR", "Palgaorderi nr", 0, 0, true).first;
    {
        auto *person = new TDBEditBtn(panHead);
        person->setObjectName(QStringLiteral("DBEdit2"));
        person->setDataSource(head);
        person->setDataField(QStringLiteral("ISIK_KOGUNIMI"));
        person->OnBtnClick = [this](QObject *) { guarded([this] { DBEdit2BtnClick(); }); };
        place(person, "Isik", 0, 2);
    }
    btAvaIsikuKaart = new QPushButton(_("Ava isikukaart"), panHead);
    btAvaIsikuKaart->setObjectName(QStringLiteral("btAvaIsikuKaart"));
    grid->addWidget(btAvaIsikuKaart, 0, 4);
    connect(btAvaIsikuKaart, &QPushButton::clicked, this,
        [this] { guarded([this] { btAvaIsikuKaartClick(); }); });
    {
        auto *period = new TDBEditBtn(panHead);
        period->setObjectName(QStringLiteral("DBEditBtn1"));
        period->setDataSource(head);
        period->setDataField(QStringLiteral("P_PER_ID"));
        // Typing is shut off because the key alone would leave the period's two days behind. The
        // button chooses the period and writes key and days together.
        period->setReadOnlyLink(true);
        period->OnBtnClick = [this](QObject *) { guarded([this] { DBEditBtn1BtnClick(); }); };
        place(period, "Palgaperiood", 1, 0);
    }
    edit("DBEdit3", "DOK_KUUP", "Dokumendi kuupäev", 1, 2);
    edit("DBEdit4", "MAKSE_KUUP", "Maksekuupäev", 2, 0);
    edit("DBEdit12", "MAKSTA_KUUP", "Plaaniline maksekuupäev", 2, 2);

    auto *seisund = new TDBValComboBox(panHead);
    seisund->setObjectName(QStringLiteral("DBLookupComboBox1"));
    // Items and values run in parallel: the text at one place stands for the code at the same
    // place below. The codes 0 to 2 are also what makseValjad and the recalculation test.
    seisund->setItems({ TdmTooPalkFirma::MakseSeisundText(0), TdmTooPalkFirma::MakseSeisundText(1),
        TdmTooPalkFirma::MakseSeisundText(2) });
    seisund->setValues({ QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2") });
    seisund->setDataSource(head);
    seisund->setDataField(QStringLiteral("MAKSE_SEISUND"));
    place(seisund, "Makse seisund", 3, 0);
    auto *viis = new TDBValComboBox(panHead);
    viis->setObjectName(QStringLiteral("dbvcMakseViis"));
    // The empty first pair shows a payment method not yet chosen.
    viis->setItems({ QString(), _("Ülekanne"), _("Sulas") });
    viis->setValues({ QString(), QStringLiteral("0"), QStringLiteral("1") });
    viis->setDataSource(head);
    viis->setDataField(QStringLiteral("MAKSE_YLEK_SULAS"));
    // MakseValjad gathers each payment control with its label; makseValjad() later enables or
    // disables the whole list.
    MakseValjad << viis << place(viis, "Makseviis", 3, 2);
    auto *konto = new TDBValComboBox(panHead);
    konto->setObjectName(QStringLiteral("dblcOmaPangaKonto"));
    {
        // The query belongs to the company module, so it is opened only if needed and left open.
        // The accounts are copied once, while the window is built: one added later does not show
        // in a window already open.
        db::Query &accounts = dmTooPalkFirma->quFirPangaKontodLU;
        if (!accounts.Active()) accounts.Open();
        QStringList items { QString() }, values { QString() };
        for (accounts.First(); !accounts.Eof(); accounts.Next()) {
            items << accounts.FieldByName(QStringLiteral("PKONTO_NR"))->AsString().trimmed()
                    + QLatin1Char(' ')
                    + accounts.FieldByName(QStringLiteral("PANGA_NIMI"))->AsString().trimmed();
            values << accounts.FieldByName(QStringLiteral("PKONTO_ID"))->AsString();
        }
        konto->setItems(items);
        konto->setValues(values);
    }
    konto->setDataSource(head);
    konto->setDataField(QStringLiteral("OMA_PKONTO_ID"));
    MakseValjad << konto << place(konto, "Meie pangakonto", 4, 0, 3);
    for (const auto &[name, field, label, row, column] :
        { std::tuple { "edVM_DOK_NIMI", "VM_DOK_NIMI", "Väljamakse dok.", 5, 0 },
            { "edVM_DOK_NR", "VM_DOK_NR", "Väljamakse dok. nr", 5, 2 },
            { "edVM_DOK_KUUP", "VM_DOK_KUUP", "Väljamakse dok. kuupäev", 6, 0 } }) {
        // These three can be typed in, but only when the payment state allows it, so they join the
        // list too.
        auto [e, l] = edit(name, field, label, row, column);
        MakseValjad << e << l;
    }
    // The period's working days and base rate, and the totals the
    // calculation writes.
    int at = 0;
    for (const auto &[name, field, label] :
        { std::tuple { "edTOOPAEVI_PERIOODIS", "TOOPAEVI_PERIOODIS", "Tööpäevi perioodis" },
            { "edTOOPAEVI_ARVESTATUD", "TOOPAEVI_ARVESTATUD", "Tööpäevi arvestatud" },
            { "edPOHITASU_MAAR", "POHITASU_MAAR", "Põhitasu määr" },
            { "edTASUD_KOKKU", "TASUD_KOKKU", "Tasud kokku" },
            { "edKINNIPIDAMISED_KOKKU", "KINNIPIDAMISED_KOKKU", "Kinnipidamised" },
            { "edKINNIPEETUD_MAKSUD", "KINNIPEETUD_MAKSUD", "Kinnipeetud maksud" },
            { "edVALJA_MAKSTA", "VALJA_MAKSTA", "Välja maksta" }, { "edVAL_KOOD", "VAL_KOOD", "Valuuta" },
            { "edMAKSUVABA_TULU", "MAKSUVABA_TULU", "Maksuvaba tulu" } }) {
        // Three fields to a row from row 7 on. The fifth field has at = 4, so it lands in row 7 +
        // 1 = 8 and column 1 * 2 = 2, with its control in column 3.
        edit(name, field, label, 7 + at / 3, (at % 3) * 2, true);
        ++at;
    }
    // These are the columns with the controls; the labels between them keep their natural width.
    for (int c : { 1, 3, 5 })
        grid->setColumnStretch(c, 1);
}

// The pages of the order's rows.
void TfmPalgaOrder::buildPages(QVBoxLayout *body)
{
    TdmPalgaOrder &order = *Order();
    PageControl1 = new QTabWidget(m_body);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    body->addWidget(PageControl1, 1);
    // Writes the new page into the member passed by reference, which PageControl1Change later
    // compares with the current tab, and returns the page's layout for the caller to fill.
    const auto page = [&](QWidget *&tab, const char *name, const char *caption) {
        tab = new QWidget(PageControl1);
        tab->setObjectName(QLatin1String(name));
        auto *l = new QVBoxLayout(tab);
        l->setContentsMargins(2, 2, 2, 2);
        PageControl1->addTab(tab, _(QString::fromUtf8(caption)));
        return l;
    };
    // Each model is entered in m_models, so a grid made through here is titled together with the
    // rest. The window is the model's parent and deletes it.
    const auto model = [&](db::Query &q) {
        auto *m = new db::DataSetModel(&q, this);
        m_models << m;
        return m;
    };
    QVBoxLayout *l = page(tabRead, "tabRead", "Palgaorderi &read");
    db::DataSetModel *readModel = model(order.quPalgaOrdRead);
    ReadDBGrid = orderGrid(tabRead, "ReadDBGrid", readModel);
    {
        auto *delegate = new TOrderiGridDelegate(ReadDBGrid, readModel, &order.trTrans);
        delegate->LookupColumns = { fn("TOOTASU_LIIGID_KOOD"), fn("TOOTASU_LIIGID_NIMI"),
            fn("TOOTASU_LIIK_ALUS"), fn("OBJKL_KOOD"), fn("PROJEKT_ID"), fn("LEPING_ID") };
        delegate->ReadOnlyColumns = { fn("PALGA_AK_NR"), fn("PALGA_AK_VAL_KOOD"), fn("SUM_PALGA_AK_VAL") };
        ReadDBGrid->setItemDelegate(delegate);
    }
    l->addWidget(ReadDBGrid);
    // Only a double click on the card number opens the card. In the other columns a double click
    // does no more than start editing, when the triggers are on.
    connect(ReadDBGrid, &QTableView::doubleClicked, this, [this, readModel](const QModelIndex &index) {
        const db::Field *column = readModel->fieldOfColumn(index.column());
        if (column && column->FieldName() == QLatin1String("PALGA_AK_NR"))
            guarded([this] { mnuAvaPalgaAKClick(); });
    });
    l = page(tabKinnipidam, "tabKinnipidam", "Kinni&pidamised");
    db::DataSetModel *kinnipModel = model(order.quPalgaOrdKinnip);
    KinnipidamDBGrid = orderGrid(tabKinnipidam, "KinnipidamDBGrid", kinnipModel);
    {
        auto *delegate = new TOrderiGridDelegate(KinnipidamDBGrid, kinnipModel, &order.trTrans);
        delegate->LookupColumns = { fn("KINNIPIDAMISED_ID"), fn("KP_SAAJA_I_K_ID"), fn("KP_SAAJA_KOGUNIMI"),
            fn("KP_SAAJA_PART_ID"), fn("KP_SAAJA_PART_NIMI") };
        delegate->ReadOnlyColumns = { fn("KP_KIRJELDUS") };
        delegate->ChosenOnly = { fn("KINNIPIDAMISED_ID") };
        // The deduction is one of the person's in force on the payment day.
        delegate->OwnChoice = [this](db::Field &field) {
            // False leaves other columns to the delegate's usual lookup; true says the choice has
            // been dealt with here.
            if (field.FieldName() != QLatin1String("KINNIPIDAMISED_ID")) return false;
            KinnipidamDBGridEditButtonClick();
            return true;
        };
        KinnipidamDBGrid->setItemDelegate(delegate);
    }
    l->addWidget(KinnipidamDBGrid);
    btValiKinnipidamine = new QPushButton(_("Kinnipidamise valik"), tabKinnipidam);
    btValiKinnipidamine->setObjectName(QStringLiteral("btValiKinnipidamine"));
    l->addWidget(btValiKinnipidamine, 0, Qt::AlignLeft);
    // Runs the same choice as the cell. It is also the way in when the grid is empty and has no
    // cell to edit, since the handler then appends a row.
    connect(btValiKinnipidamine, &QPushButton::clicked, this,
        [this] { guarded([this] { KinnipidamDBGridEditButtonClick(); }); });
    l = page(tabMaksud, "tabMaksud", "Maks&ud");
    db::DataSetModel *maksudModel = model(order.quPalgaOrdMaksud);
    MaksudDBGrid = orderGrid(tabMaksud, "MaksudDBGrid", maksudModel);
    {
        auto *delegate = new TOrderiGridDelegate(MaksudDBGrid, maksudModel, &order.trTrans);
        delegate->LookupColumns = { fn("ML_KOOD"), fn("VAL_KOOD") };
        delegate->ReadOnlyColumns = { fn("ML_NIMI") };
        MaksudDBGrid->setItemDelegate(delegate);
    }
    l->addWidget(MaksudDBGrid);
    l = page(tabTasudMaksudTsd, "tabTasudMaksudTsd", "Tasusummad ja maksud TSD tasuliigiti");
    l->addWidget(new QLabel(_("Tasud TSD:"), tabTasudMaksudTsd));
    TasudTsdDBGrid = orderGrid(tabTasudMaksudTsd, "TasudTsdDBGrid", model(order.quPalgaOrdTasudTsd));
    l->addWidget(TasudTsdDBGrid);
    l->addWidget(new QLabel(_("Maksud TSD:"), tabTasudMaksudTsd));
    MaksudTsdDBGrid = orderGrid(tabTasudMaksudTsd, "MaksudTsdDBGrid", model(order.quPalgaOrdMaksudTsd));
    l->addWidget(MaksudTsdDBGrid);
    // Connected after the pages are added: adding the first tab already changes the current one,
    // and the handler would run before the other pages existed.
    connect(PageControl1, &QTabWidget::currentChanged, this,
        [this] { guarded([this] { PageControl1Change(); }); });
}

void TfmPalgaOrder::buildMenu()
{
    // Stores the new action through the reference and connects it to a member function, so that
    // every item runs inside guarded() like the buttons.
    const auto item
        = [this](QAction *&a, const char *name, const QString &text, void (TfmPalgaOrder::*handler)()) {
              a = Dokument1->addAction(text);
              a->setObjectName(QLatin1String(name));
              connect(a, &QAction::triggered, this,
                  [this, handler] { guarded([this, handler] { (this->*handler)(); }); });
          };
    item(mnuAvaPalgaAK, "mnuAvaPalgaAK", _("Ava palga arvestuskaart"), &TfmPalgaOrder::mnuAvaPalgaAKClick);
    item(mnuLisaPalgaAkSummad, "mnuLisaPalgaAkSummad", _("Summade lisamine palgaarvestuskaartidelt..."),
        &TfmPalgaOrder::mnuLisaPalgaAkSummadClick);
    item(mnuArvutaYle, "mnuArvutaYle", _("Arvuta üle"), &TfmPalgaOrder::mnuArvutaYleClick);
    // Shares its handler with btKinnita, but UpdateButtons keeps the item on in more states than
    // the button.
    item(mnuKinnita, "mnuKinnita", _("K&innita"), &TfmPalgaOrder::btKinnitaClick);
}

// A closed or empty head, a missing field and a null value all give an empty text, so callers need
// no checks of their own but cannot tell these cases apart.
QString TfmPalgaOrder::headText(const char *field) const
{
    const db::DataSet &h = Order()->quPalgaOrdHead;
    if (!h.Active() || h.IsEmpty()) return QString();
    const db::Field *fl = h.FindField(fn(field));
    return fl && !fl->IsNull() ? fl->AsString().trimmed() : QString();
}

// Text that is not a whole number gives 0. For keys and numbers callers read 0 as none; for
// MAKSE_SEISUND it is also a real state, so an empty head counts as state 0.
int TfmPalgaOrder::headInt(const char *field) const
{
    return headText(field).toInt();
}

// Answers whether this window holds the given order. Saving can leave the order under another id,
// so the id from before the last save counts as well, for callers that still know the order by it.
// The -1 of a new order never matches.
bool TfmPalgaOrder::HasDokId(int headId) const
{
    if (headId <= 0) return false;
    return headId == PalgaOrderiHeadId || headId == m_lastHeadId
        || (Order() && Order()->PalgaOrderiHeadId == headId);
}

// With payment state 0 the payment fields and their labels are greyed out, with 1 or 2 they are
// enabled. While the head is closed they stay as they are.
void TfmPalgaOrder::makseValjad()
{
    const db::DataSet &h = Order()->quPalgaOrdHead;
    if (!h.Active()) return;
    const bool on = headInt("MAKSE_SEISUND") >= 1;
    for (QWidget *w : MakseValjad)
        w->setEnabled(on);
}

// Puts together what is known and leaves out the rest: order number, person, the period's first
// and last day, and a mark for a new order. It runs on head events too, so the title follows the
// fields while they are being edited.
void TfmPalgaOrder::UpdateCaption()
{
    QString caption = _("Palgaorder");
    const QString nr = headText("PALGAORDERI_NR");
    // The number is put in after translation, so a translated text has to keep the %s.
    if (!nr.isEmpty()) caption += QLatin1Char(' ') + _("nr. %s").replace(QLatin1String("%s"), nr);
    const QString name = headText("ISIK_KOGUNIMI");
    if (!name.isEmpty()) caption += QStringLiteral(" - ") + name;
    const db::DataSet &h = Order()->quPalgaOrdHead;
    const db::Field *start = h.Active() ? h.FindField(QStringLiteral("P_PER_ALGUS")) : nullptr;
    const db::Field *end = h.Active() ? h.FindField(QStringLiteral("P_PER_LOPP")) : nullptr;
    if (start && !start->IsNull())
        caption += QStringLiteral(" - ") + start->Text(true) + QLatin1Char('-')
            + (end ? end->Text(true) : QString());
    if (RecordState() == 5) caption += QStringLiteral(" - ") + _("UUS");
    setWindowTitle(caption);
    // FrameWindow() can be this window itself or another widget around it; only the latter needs
    // the title set separately.
    if (QWidget *frame = FrameWindow(); frame != this) frame->setWindowTitle(caption);
}

// Runs after the base class has set its own buttons, and then overrides or narrows them for pay
// orders. A reader gets neither changing, deleting nor confirming, whatever the state.
void TfmPalgaOrder::UpdateButtons()
{
    TfmMDIBaasL::UpdateButtons();
    // As used in this window, 5 is a new order, 3 an existing one being edited, 0 one at rest that
    // can be confirmed, and 15 a confirmed one.
    const int s = RecordState();
    const bool reader = paycardwin::Lugeja() != 0;
    // The button stays on for a confirmed order, where BeginEditRecord then explains by a message
    // why it cannot be changed.
    btMuuda->setEnabled(!reader && (s == 0 || s == 15));
    mnuMuuda->setEnabled(btMuuda->isEnabled());
    if (reader) {
        btKustuta->setEnabled(false);
        mnuKustuta->setEnabled(false);
    }
    // The base class may ask for an update before build() has come to the menu, which it makes
    // after the other controls; the lines below need both.
    if (!mnuKinnita) return;
    // The button only confirms. The menu item also takes a confirmation back, so it is on in state
    // 15 as well and changes its text to say which it will do.
    btKinnita->setEnabled(!reader && s == 0);
    mnuKinnita->setEnabled(!reader && (s == 0 || s == 15));
    mnuKinnita->setText(s == 15 ? _("Kinnitus maha") : _("Kinnita"));
    mnuArvutaYle->setEnabled(!reader && (s == 5 || s == 3));
    // Sums from cards are added only to an order that is not being edited, not confirmed and still
    // in payment state 0.
    mnuLisaPalgaAkSummad->setEnabled(!reader && s == 0 && headInt("MAKSE_SEISUND") == 0);
    const bool editing = !reader && (s == 5 || s == 3);
    const auto triggers = editing ? QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
            | QAbstractItemView::AnyKeyPressed
                                  : QAbstractItemView::NoEditTriggers;
    for (QTableView *g : { ReadDBGrid, KinnipidamDBGrid, MaksudDBGrid })
        g->setEditTriggers(triggers);
    btValiKinnipidamine->setEnabled(editing);
    UpdateCaption();
    makseValjad();
}

// Asks the data module for the state instead of using the window's RecordState(), so the refusal
// does not depend on the window having been refreshed.
bool TfmPalgaOrder::BeginEditRecord()
{
    if (Order()->GetState() == 15) {
        ui::ShowMessage(_("Dokument on kinnitatud, ei saa muuta!"));
        return false;
    }
    return TfmMDIBaasL::BeginEditRecord();
}

// The id is read before the base class saves, because the module may hold another one afterwards;
// HasDokId goes on accepting the old one. The cards are updated before the main window is told, so
// what it reads again already has the new paid sums. A failed save does neither.
bool TfmPalgaOrder::SaveRecord()
{
    const int before = Order()->PalgaOrderiHeadId;
    if (!TfmMDIBaasL::SaveRecord()) return false;
    m_lastHeadId = before;
    PalgaOrderiHeadId = Order()->PalgaOrderiHeadId;
    kaardidMakstud();
    if (orderwin::Services().RefreshPalgaOrderid)
        orderwin::Services().RefreshPalgaOrderid(PalgaOrderiHeadId, this);
    return true;
}

// Whichever way restore is set, a successful call is followed by a new count of the cards' paid
// sums, and only then is the main window told.
bool TfmPalgaOrder::DeleteRecord(bool restore)
{
    if (!TfmMDIBaasL::DeleteRecord(restore)) return false;
    kaardidMakstud();
    if (orderwin::Services().RefreshPalgaOrderid)
        orderwin::Services().RefreshPalgaOrderid(Order()->PalgaOrderiHeadId, this);
    return true;
}

// The cards' paid sums follow the order's valid rows.
void TfmPalgaOrder::kaardidMakstud()
{
    // The cards are found by the order's number, not its head id. Number 0 means there is no
    // numbered order in the head, and then nothing is written.
    const int nr = headInt("PALGAORDERI_NR");
    if (nr == 0) return;
    db::Transaction &t = Order()->trTrans;
    t.ensureStarted();
    orderwin::UuendaOrderiKaardid(t, nr);
    // Makes the new sums permanent and keeps the order's transaction going for the window's
    // further work.
    t.CommitRetaining();
}

void TfmPalgaOrder::Refresh()
{
    TdmPalgaOrder &order = *Order();
    db::DataSet &head = order.quPalgaOrdHead;
    // An order still being inserted has no stored row to read again.
    if (!head.Active() || head.State() == db::DataSetState::Insert) return;
    TMyHourGlass wait;
    head.Refresh();
    // Keeps the grid from following the rows while they are closed and opened again. Each
    // DisableControls needs its EnableControls, so the catch block restores it before passing the
    // error on; otherwise the grid would stay cut off.
    order.quPalgaOrdRead.DisableControls();
    try {
        order.quPalgaOrdRead.Close();
        order.quPalgaOrdRead.Open();
    } catch (...) {
        order.quPalgaOrdRead.EnableControls();
        throw;
    }
    order.quPalgaOrdRead.EnableControls();
    // These belong to pages opened on first visit; one that is still closed stays so and reads
    // fresh rows when its page is shown.
    for (db::DataSet *ds : std::initializer_list<db::DataSet *> { &order.quPalgaOrdKinnip,
             &order.quPalgaOrdMaksud, &order.quPalgaOrdTasudTsd, &order.quPalgaOrdMaksudTsd })
        if (ds->Active()) {
            ds->Close();
            ds->Open();
        }
    // The reread record may have another state than before, for example confirmed in the meantime,
    // so the state comes before the buttons that depend on it.
    SetRecordState(order.GetState(), false);
    UpdateButtons();
}

// Works as a switch: state 0 is confirmed, state 15 is released, and any other state is left
// alone. The new state is read back from the module instead of being assumed, so the buttons show
// what the record really has.
void TfmPalgaOrder::btKinnitaClick()
{
    TdmPalgaOrder &order = *Order();
    const int s = order.GetState();
    if (s != 0 && s != 15) return;
    order.SetKinnitatud(s == 0);
    SetRecordState(order.GetState(), false);
    UpdateButtons();
    if (orderwin::Services().RefreshPalgaOrderid)
        orderwin::Services().RefreshPalgaOrderid(order.PalgaOrderiHeadId, this);
}

void TfmPalgaOrder::btAvaIsikuKaartClick()
{
    // Without a person, or when the main window has not set the service, the click does nothing.
    const int person = headInt("I_K_ID");
    if (person != 0 && paycardwin::Services().OpenIsikuKaart)
        paycardwin::Services().OpenIsikuKaart(person, headInt("I_K_VERSIOON"));
}

void TfmPalgaOrder::mnuAvaPalgaAKClick()
{
    db::DataSet &rows = Order()->quPalgaOrdRead;
    if (!rows.Active() || rows.IsEmpty() || !dmOtsijaPalk || !paycardwin::Services().OpenPalgaArvestKaart)
        return;
    const db::Field *nr = rows.FieldByName(QStringLiteral("PALGA_AK_NR"));
    // A row that did not come from a card has no card number, and there is nothing to open.
    if (nr->IsNull() || nr->AsInteger() <= 0) return;
    // The row knows the card's number, but the card window is opened by head id and version, so
    // the finder turns the one into the other. If it finds no card, nothing opens.
    int version = 0;
    const int headId
        = dmOtsijaPalk->FindPalgaAkByNr(nr->AsInteger(), dmTooPalkFirma->GetTransaction(), &version);
    if (headId > 0) paycardwin::Services().OpenPalgaArvestKaart(headId, version, false);
}

void TfmPalgaOrder::mnuLisaPalgaAkSummadClick()
{
    if (!orderwin::Services().OpenTuletaPalgaOrderid) return;
    orderwin::Services().OpenTuletaPalgaOrderid(headInt("I_K_ID"), headText("ISIK_KOGUNIMI"),
        headText("VAL_KOOD"), headInt("PALGAORDERI_HEAD_ID"), headInt("PALGAORDERI_NR"));
    // Closing comes last, after the values have been read from this window's head and handed over.
    FrameWindow()->close();
}

// Recalculation is allowed only in payment state 0; the message names that state by the same text
// as the head's list. The columns are titled afresh afterwards, in case the calculation opened the
// row datasets again.
void TfmPalgaOrder::mnuArvutaYleClick()
{
    if (headInt("MAKSE_SEISUND") != 0) {
        ui::ShowMessage(_("Ülearvutamiseks peab palgaorderi seisund olema '%s'!")
                            .replace(QLatin1String("%s"), TdmTooPalkFirma::MakseSeisundText(0)));
        return;
    }
    TMyHourGlass wait;
    Order()->ArvutaMaksud();
    for (db::DataSetModel *model : m_models)
        titleOrderColumns(model);
}

void TfmPalgaOrder::btAjaluguClick()
{
    const int nr = headInt("PALGAORDERI_NR");
    if (nr == 0) return;
    // The history is asked for by order number and answers with the head id of the chosen entry,
    // or 0 when none was chosen.
    const int chosen = paycardwin::ShowPalgaOrderAjalugu(nr);
    if (chosen != 0 && paycardwin::Services().OpenPalgaOrder) paycardwin::Services().OpenPalgaOrder(chosen);
}

// Opens a page's datasets on the first visit and leaves them open, so later visits cost no query.
// The TSD page needs two. The pay rows are not in the list, because their dataset is not opened
// from here. Titling follows, since a dataset opened just now has not been titled by this window's
// earlier calls.
void TfmPalgaOrder::PageControl1Change()
{
    TdmPalgaOrder &order = *Order();
    QWidget *tab = PageControl1->currentWidget();
    QList<db::Query *> open;
    if (tab == tabKinnipidam) open << &order.quPalgaOrdKinnip;
    if (tab == tabMaksud) open << &order.quPalgaOrdMaksud;
    if (tab == tabTasudMaksudTsd) open << &order.quPalgaOrdTasudTsd << &order.quPalgaOrdMaksudTsd;
    for (db::Query *q : open)
        if (!q->Active() && order.quPalgaOrdHead.Active()) q->Open();
    for (db::DataSetModel *model : m_models)
        titleOrderColumns(model);
}

void TfmPalgaOrder::DBEdit2BtnClick()
{
    db::DataSet &head = Order()->quPalgaOrdHead;
    const int s = RecordState();
    if (!dmOtsija || !head.Active()) return;
    // The finder can be opened outside editing too; the last argument is then true and tells it
    // that the order is in neither state 5 nor state 3.
    dmOtsija->LookupField(*head.FieldByName(QStringLiteral("ISIK_KOGUNIMI")), QString(), true,
        &Order()->trTrans, !(s == 5 || s == 3));
}

// Serves both the grid cell and the button, and relies on UpdateButtons to enable them only while
// the order is being edited. It lists the deductions the module offers, and copies the chosen one
// into the current row.
void TfmPalgaOrder::KinnipidamDBGridEditButtonClick()
{
    TdmPalgaOrder &order = *Order();
    db::DataSet &rows = order.quPalgaOrdKinnip;
    if (!rows.Active()) return;
    order.OpenValiKinniPidam();
    db::Query &choices = order.quValiKinniPidam;
    // Closes the list on every way out, including the early returns below, so the next call reads
    // the choices anew.
    const auto closer = rtl::onScopeExit([&choices] { choices.Close(); });
    const db::Field *current
        = rows.IsEmpty() ? nullptr : rows.FieldByName(QStringLiteral("KINNIPIDAMISED_ID"));
    const QString currentKey = current && !current->IsNull() ? current->AsString().trimmed() : QString();
    TfmLihtValikuList list(nullptr, &choices, _("Kinnipidamise valik"), QStringLiteral("KINNIPIDAMISED_ID"),
        QStringLiteral("KP_KIRJELDUS"), currentKey, true, QStringLiteral("PalgaOrderKinnipidamine"));
    if (ui::execModal(&list) != QDialog::Accepted) return;
    const int chosen = list.ResultCode.trimmed().toInt();
    // Choosing the deduction the row already has changes nothing, so an explanation the user has
    // rewritten is not replaced by the standard text.
    if (chosen == 0 || (!currentKey.isEmpty() && currentKey.toInt() == chosen)) return;
    // The texts and the receiver below are read from the current record of choices, so it must
    // stand on the chosen deduction.
    if (!choices.Locate(QStringLiteral("KINNIPIDAMISED_ID"), chosen)) return;
    // An empty grid gets a new row and a row at rest is opened for editing. A row already being
    // added or edited is used as it is, with its other values kept.
    if (rows.IsEmpty())
        rows.Append();
    else if (rows.State() == db::DataSetState::Browse)
        rows.Edit();
    const QString text = choices.FieldByName(QStringLiteral("KP_KIRJELDUS"))->AsString();
    rows.FieldByName(QStringLiteral("KINNIPIDAMISED_ID"))->setAsInteger(chosen);
    rows.FieldByName(QStringLiteral("KP_KIRJELDUS"))->setAsString(text);
    // The explanation only starts as the deduction's description: it stays editable in the grid,
    // while KP_KIRJELDUS is read only there.
    rows.FieldByName(QStringLiteral("SELGITUS"))->setAsString(text);
    // The row shows whom the chosen deduction is withheld for, not whom
    // the one it replaces was.
    for (const char *name :
        { "KP_SAAJA_I_K_ID", "KP_SAAJA_KOGUNIMI", "KP_SAAJA_PART_ID", "KP_SAAJA_PART_NIMI" })
        rows.FieldByName(QLatin1String(name))->setValue(choices.FieldByName(QLatin1String(name))->Value());
}

void TfmPalgaOrder::DBEditBtn1BtnClick()
{
    const int s = RecordState();
    // Unlike the person's finder, the period list does not open at all outside editing.
    if (!(s == 5 || s == 3) || !paycardwin::Services().ChoosePalgaPeriood) return;
    QString name;
    QDate start, end;
    bool confirmed = false;
    const QString id
        = paycardwin::Services().ChoosePalgaPeriood(headText("P_PER_ID"), name, start, end, confirmed);
    // An empty id means no period was chosen. The same period again is ignored too, so the head is
    // not put into editing for nothing.
    if (id.isEmpty() || id.toInt() == headInt("P_PER_ID")) return;
    db::DataSet &head = Order()->quPalgaOrdHead;
    if (head.State() == db::DataSetState::Browse) head.Edit();
    head.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(id.toInt());
    // The caption names the period by its days.
    head.FieldByName(QStringLiteral("P_PER_ALGUS"))->setAsDate(start);
    head.FieldByName(QStringLiteral("P_PER_LOPP"))->setAsDate(end);
}

QString TfmPalgaOrder::GetTehLiik()
{
    return Order() ? Order()->GetTehLiik() : QString();
}

// A new order has id -1 until it is saved, so it cannot be printed before that.
bool TfmPalgaOrder::CanPrint()
{
    return Order() && Order()->PalgaOrderiHeadId > 0;
}

// The common way of all three outputs; kind is a TTrykiViis carried as int. The module's id must
// be positive, as CanPrint checks, because TrykiPalgaOrder takes 0 as a run over many orders.
bool TfmPalgaOrder::printRun(int kind, int copies, const QString &fileName)
{
    QString error;
    const bool done = orderwin::TrykiPalgaOrder(
        Order()->PalgaOrderiHeadId, GetTehLiik(), paycardwin::TTrykiViis(kind), copies, fileName, &error);
    // A failure can come without a text; then no message is shown and only the result tells of it.
    if (!done && !error.isEmpty()) ui::ShowMessage(error);
    return done;
}

void TfmPalgaOrder::Print(int copies)
{
    printRun(int(paycardwin::TTrykiViis::Print), copies, QString());
}

// The number of copies matters only for Print, so the 1 passed here and for the PDF has no effect.
void TfmPalgaOrder::Preview()
{
    printRun(int(paycardwin::TTrykiViis::Preview), 1, QString());
}

bool TfmPalgaOrder::ExportPdf(const QString &fileName, bool)
{
    return printRun(int(paycardwin::TTrykiViis::Pdf), 1, fileName);
}

QString TfmPalgaOrder::GetDefaultFileName(const QString &extension)
{
    const db::DataSet &head = Order()->quPalgaOrdHead;
    // Without an order the name stays empty, instead of being an extension alone.
    if (!head.Active() || head.IsEmpty()) return QString();
    return dmTooPalkFirma->MakePalgaOrderFileName(head) + extension;
}

QString TfmPalgaOrder::GetExportSubdir()
{
    return TdmTooPalkFirma::GetMooduliNimi();
}

void TfmPalgaOrder::FillTsKeys(QStringList &keys)
{
    if (!Order()) return;
    // Whatever the caller had in the list is dropped. The key is the order's number, by which the
    // history is looked up too, and not the head id, which a save can change. With no number the
    // entry is still there, with nothing after the equals sign.
    keys.clear();
    keys << QStringLiteral("PALGAORDERI_NR=") + headText("PALGAORDERI_NR");
}
