/*
 * Runs the dialog that edits the company's own data, and the list of the company's bank accounts.
 * The edits are bound to one company row of the data module, and the grids to further datasets of
 * the same module, so the form holds no copy of the data and its buttons post, cancel, commit or
 * roll back the module's rows. ShowAktiivneFirma opens the data first, then shows the form, and
 * settles the edit once the form is gone. User actions pass through one guard, which turns an
 * exception into a message and a false result, and closing relies on that result to keep the form
 * open. The account list is separate: it has no search and takes its read-only level from the
 * user's rights.
 */
#include "common/registers/companyform.h"

#include "common/dbcore/companies.h"
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/taxregisters.h"
#include "common/registers/banks.h"
#include "common/registers/gridcolumns.h"
#include "common/registers/listparts.h"
#include "common/registers/registerdata.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QCloseEvent>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>

namespace
{

// The company form's boundary: an error is shown, an action abandoned on
// purpose is not.
void showCompanyFormError()
{
    // Rethrows the exception being handled just to sort it by type, so this may be called only
    // from inside a catch block; with no exception in flight a bare throw ends the program.
    try {
        throw;
    } catch (const db::Abort &) {
    } catch (...) {
        // Still within the catch, so the exception is the current one when the service asks for
        // it.
        ui::showCurrentException();
    }
}

// True means the handler ran to its end. An abandoned action shows no message but still gives
// false, so callers can tell "not done" from "done" without knowing the reason. The grid's row
// change and FormCloseQuery depend on this.
bool guardedCompanyFormHandler(const std::function<void()> &handler)
{
    try {
        handler();
        return true;
    } catch (...) {
        showCompanyFormError();
        return false;
    }
}

// A grid of the company form: a cell goes into the row being edited, which
// is saved when the row is left or the form is saved, so that a refused
// value is shown and the row keeps its edit. Fields named read-only are
// not edited here.
class TFirmaGridModel : public db::DataSetModel
{
public:
    TFirmaGridModel(db::DataSet *dataSet, QObject *parent, bool editable)
        : db::DataSetModel(dataSet, parent)
        , m_editable(editable)
    {
    }

    // Compared with FieldName() as written, case included. It is empty after construction; the tab
    // that makes the grid fills it in.
    QSet<QString> ReadOnlyFields;

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        // Starts from the base's flags and only takes the edit flag away, so a cell the base model
        // keeps closed is not opened here. A column without a field is closed too.
        Qt::ItemFlags result = db::DataSetModel::flags(index);
        const db::Field *field = fieldOfColumn(index.column());
        if (!m_editable || !field || ReadOnlyFields.contains(field->FieldName()))
            result &= ~Qt::ItemIsEditable;
        return result;
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Asks flags() again, so that a value set from code meets the same limits as one typed
        // into the cell.
        if (role != Qt::EditRole || !index.isValid() || !(flags(index) & Qt::ItemIsEditable)) return false;
        db::Field *field = fieldOfColumn(index.column());
        db::DataSet *rows = dataSet();
        if (!field || !rows) return false;
        try {
            // The field reads and writes the dataset's current record, so the dataset must stand
            // on the cell's row before anything is written. Moving may save the row being left; if
            // that is refused, the value is not written to the wrong row.
            if (rows->RecNo() != index.row()) rows->setRecNo(index.row());
            // A second cell of the same row joins the edit already open instead of starting
            // another.
            if (!rows->Editing()) rows->Edit();
            // The value goes in as text and the field converts it. A text it refuses throws: the
            // message is shown, false is returned, and the edit opened above is not cancelled.
            field->setText(value.toString());
            return true;
        } catch (...) {
            showCompanyFormError();
            return false;
        }
    }

private:
    bool m_editable;
};

// The columns of a grid that show: the given fields, the others hidden. The
// dataset makes its fields anew at every opening, so this follows the
// model's resets.
void ShowGridFields(QTableView *grid, const QStringList &fields)
{
    // The cast is unchecked: the grid must already have a DataSetModel, which holds for views made
    // by TfmFirma::grid.
    auto *model = static_cast<db::DataSetModel *>(grid->model());
    const auto apply = [grid, model, fields] {
        for (int column = 0; column < model->columnCount(); ++column) {
            const db::Field *field = model->fieldOfColumn(column);
            // The list only decides what is visible; it does not move columns, so they keep the
            // dataset's order whatever the order of the names here.
            grid->setColumnHidden(column, !field || !fields.contains(field->FieldName()));
        }
    };
    // The lambda holds its own copy of the names. With the grid as context the connection ends
    // when the grid is destroyed, so the raw pointers are not used after it.
    QObject::connect(model, &QAbstractItemModel::modelReset, grid, apply);
    // Run once by hand, because a dataset that is already open may give no further reset before
    // the grid is shown.
    apply();
}

db::Query &CompanyRow(TdmMainData &dm)
{
    // The single place that says which row the company edits, the header texts and the credit
    // query use.
    return dm.Companies->quFirmad;
}

} // namespace

// --- small parts ------------------------------------------------------------------------------

TFirmaLinkLabel::TFirmaLinkLabel(const QString &caption, QWidget *parent)
    : QLabel(caption, parent)
{
    setCursor(Qt::PointingHandCursor);
    setToolTip(_(QStringLiteral("Välise firmainfo päringu avamine")));
    // Changes a copy of the palette and sets it back, so the link colour applies to this label and
    // not to the rest of the form.
    QPalette colours = palette();
    colours.setColor(QPalette::WindowText, colours.color(QPalette::Link));
    setPalette(colours);
}

void TFirmaLinkLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Counts as a click only when the left button is let go over the label, so dragging off before
    // release calls it off. OnClick may be left empty.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()) && OnClick)
        OnClick();
}

TFirmaNavigator::TFirmaNavigator(db::DataSet *dataSet, QWidget *parent)
    : QWidget(parent)
    , m_dataSet(dataSet)
{
    const auto button = [this](const char *name, const QString &caption, const QString &hint, Action action) {
        auto *b = new QPushButton(caption, this);
        b->setObjectName(QLatin1String(name));
        b->setToolTip(hint);
        // In a dialog push buttons are auto-default, and Enter in an edit would press one of them;
        // for "-" that would start a deletion.
        b->setAutoDefault(false);
        // The action is captured by value, since the lambda outlives this constructor call.
        connect(b, &QPushButton::clicked, this, [this, action] { Click(action); });
        return b;
    };
    btInsert = button("btInsert", QStringLiteral("+"), _(QStringLiteral("Lisa")), nbInsert);
    btDelete = button("btDelete", QStringLiteral("-"), _(QStringLiteral("Kustuta")), nbDelete);
    btPost = button("btPost", QStringLiteral("\u2713"), _(QStringLiteral("Salvesta")), nbPost);
    btCancel = button("btCancel", QStringLiteral("\u2717"), _(QStringLiteral("Katkesta")), nbCancel);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    for (QPushButton *b : { btInsert, btDelete, btPost, btCancel })
        layout->addWidget(b);
    layout->addStretch();
}

// The order of checks matters: a closed dataset ends the call before BeforeAction is asked, and
// BeforeAction can refuse before the dataset is touched or a question shown. Errors from the
// dataset, such as a refused post, end as a message in the guard.
void TFirmaNavigator::Click(Action action)
{
    guardedCompanyFormHandler([this, action] {
        if (!m_dataSet || !m_dataSet->Active()) return;
        if (BeforeAction && !BeforeAction(action)) return;
        switch (action) {
        case nbInsert:
            m_dataSet->Append();
            break;
        case nbDelete:
            // Tested before the question, so the user is not asked to confirm deleting a row that
            // does not exist.
            if (m_dataSet->IsEmpty()) return;
            if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
                    _(QStringLiteral("Kas soovid kirjet kustutada?")), ui::mbYesNo)
                == ui::mrYes)
                m_dataSet->Delete();
            break;
        case nbPost:
            m_dataSet->Post();
            break;
        case nbCancel:
            m_dataSet->Cancel();
            break;
        }
    });
}

// --- TfmFirma ------------------------------------------------------------------------------------

TfmFirma::TfmFirma(QWidget *owner, TdmMainData *mainData)
    : QDialog(owner)
    , m_dm(mainData ? mainData : &registers::MainDataModule())
{
    build();
    // Passes the meta-object of this class, not of the object's final class; TfmAktiivneFirma
    // makes the same call with its own once its constructor has run. It follows build(), when the
    // controls exist.
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmFirma::~TfmFirma()
{
    // The grids' models outlive nothing of the module's datasets.
    for (QTableView *view : { dbgrKontaktIsikud, MajandusAastadGrid, dbgFirMaksuLiigid, dbgPvArveleAlamp })
        if (view) static_cast<db::DataSetModel *>(view->model())->setDataSet(nullptr);
}

// Makes an edit over one field of the company row, named "dbe" plus the field: OMVORM gives
// dbeOMVORM. Entering it in m_edits is what lets Edit() find it and btCancelClick reset it, so an
// edit made by hand elsewhere has to be added to that list too.
TDBEdit *TfmFirma::companyEdit(QWidget *parent, const char *field)
{
    auto *edit = new TDBEdit(parent);
    edit->setObjectName(QStringLiteral("dbe") + QLatin1String(field));
    edit->setDataSource(&CompanyRow(*m_dm));
    edit->setDataField(QLatin1String(field));
    m_edits << edit;
    return edit;
}

// Finds the edit by its exact field name, the button edits included. The result is null for a
// field without an edit, for example PV_AMORDI_PER, which a combo box shows, so the caller has to
// check.
TDBEdit *TfmFirma::Edit(const QString &field) const
{
    for (TDBEdit *edit : m_edits)
        if (edit->DataField() == field) return edit;
    return nullptr;
}

// Makes a grid whose current row and the dataset's current record move together. The model is a
// child of the view and goes with it, while the dataset belongs to the data module; the destructor
// therefore detaches the models from it.
QTableView *TfmFirma::grid(QWidget *parent, db::DataSet *dataSet, bool editable, const char *name)
{
    auto *view = new TDataSetGrid(parent);
    view->setObjectName(QLatin1String(name));
    auto *model = new TFirmaGridModel(dataSet, view, editable);
    // Must come before the connection below: setModel gives the view a new selection model, and a
    // handler tied to the earlier one would not be called.
    view->setModel(model);
    view->setSelectionMode(QAbstractItemView::SingleSelection);
    view->setEditTriggers(editable ? QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
                | QAbstractItemView::DoubleClicked
                                   : QAbstractItemView::NoEditTriggers);
    // Leaving a row saves it; a row that cannot be saved stays current.
    connect(view->selectionModel(), &QItemSelectionModel::currentRowChanged, view,
        [view, dataSet](const QModelIndex &current) {
            // RecNo and the model's row are treated as the same count. When they already agree,
            // the highlight has only caught up with the dataset and there is nothing to save.
            if (!current.isValid() || !dataSet->Active() || current.row() == dataSet->RecNo()) return;
            if (!guardedCompanyFormHandler([&] { dataSet->setRecNo(current.row()); })) {
                // Without the blocker, putting the highlight back would call this handler again.
                const QSignalBlocker quiet(view->selectionModel());
                // After a refusal the dataset still stands on the old row. With row 2 being edited
                // and row 5 clicked, RecNo() is still 2, so the highlight returns to row 2, in the
                // column that was clicked.
                view->setCurrentIndex(view->model()->index(dataSet->RecNo(), current.column()));
            }
        });
    return view;
}

void TfmFirma::build()
{
    setObjectName(QStringLiteral("fmFirma"));
    setWindowTitle(_(QStringLiteral("Firma andmed")));
    SetDesktopFont(this);
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    // The pages are built without a parent and pass to the tab widget in addTab below. The
    // builders bind to m_dm, which the constructor's initializer list has set by now.
    tabPohiAndmed = buildMainTab();
    tabFirKontaktid = buildContactsTab();
    tabMajAastad = buildYearsTab();
    tabMaksuLiigid = buildTaxTab();
    tabKapital = buildCapitalTab();
    tabPohivara = buildAssetsTab();
    const std::pair<QWidget *, const char *> tabs[] = { { tabPohiAndmed, "Põhiandmed" },
        { tabFirKontaktid, "Kontakisikud" }, { tabMajAastad, "Majandusaastad" },
        { tabMaksuLiigid, "Maksustamine" }, { tabKapital, "Kapital" }, { tabPohivara, "Põhivara" } };
    // The array's order is the order of the tabs. The captions are UTF-8 literals with letters
    // such as "õ", so they need fromUtf8 rather than a Latin-1 string.
    for (const auto &[tab, caption] : tabs)
        PageControl1->addTab(tab, _(QString::fromUtf8(caption)));

    btOk = new QPushButton(QStringLiteral("OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(QStringLiteral("Loobu"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btPangaKontod = new QPushButton(_(QStringLiteral("Pangakontod")), this);
    btPangaKontod->setObjectName(QStringLiteral("btPangaKontod"));
    // Hidden until FormShow, which shows it and lays the button row out again.
    btPangaKontod->setVisible(false);
    btSulge = new QPushButton(_(QStringLiteral("Sulge")), this);
    btSulge->setObjectName(QStringLiteral("btSulge"));
    btSulge->setVisible(false);
    // Keeps Enter in an edit from pressing a button, which could otherwise save or drop the whole
    // edit.
    for (QPushButton *b : { btOk, btCancel, btPangaKontod, btSulge })
        b->setAutoDefault(false);
    connect(
        btOk, &QPushButton::clicked, this, [this] { guardedCompanyFormHandler([this] { btOkClick(); }); });
    connect(btCancel, &QPushButton::clicked, this,
        [this] { guardedCompanyFormHandler([this] { btCancelClick(); }); });
    connect(btSulge, &QPushButton::clicked, this,
        [this] { guardedCompanyFormHandler([this] { btSulgeClick(); }); });
    connect(btPangaKontod, &QPushButton::clicked, this, [this] {
        guardedCompanyFormHandler([this] {
            // Read at the moment of the click, so the callback may be set after construction, as
            // ShowAktiivneFirma does. Without one the button does nothing.
            if (OnBankAccounts) OnBankAccounts();
        });
    });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btPangaKontod);
    buttons->addStretch();
    buttons->addWidget(btSulge);
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(PageControl1, 1);
    layout->addLayout(buttons);
}

QWidget *TfmFirma::buildMainTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabPohiAndmed"));

    gbJuht = new QGroupBox(_(QStringLiteral("Juht")), tab);
    gbJuht->setObjectName(QStringLiteral("gbJuht"));
    auto *manager = new QFormLayout(gbJuht);
    manager->addRow(_(QStringLiteral("Eesnimi:")), companyEdit(gbJuht, "JUHT_NIMI"));
    manager->addRow(_(QStringLiteral("Perenimi:")), companyEdit(gbJuht, "JUHT_PERE"));

    gbYldandmed = new QGroupBox(_(QStringLiteral("Üldandmed")), tab);
    gbYldandmed->setObjectName(QStringLiteral("gbYldandmed"));
    auto *general = new QFormLayout(gbYldandmed);
    general->addRow(_(QStringLiteral("Sufiks:")), companyEdit(gbYldandmed, "OMVORM"));
    lblNIMI = new TFirmaLinkLabel(_(QStringLiteral("Nimi:")), gbYldandmed);
    lblNIMI->setObjectName(QStringLiteral("lblNIMI"));
    // Both link labels share one handler; the flag says which was clicked: false searches by name,
    // true by registry code.
    lblNIMI->OnClick = [this] { guardedCompanyFormHandler([this] { lblNIMIClick(false); }); };
    dbeNIMI = companyEdit(gbYldandmed, "NIMI");
    general->addRow(lblNIMI, dbeNIMI);
    lblREGNR = new TFirmaLinkLabel(_(QStringLiteral("Reg.nr:")), gbYldandmed);
    lblREGNR->setObjectName(QStringLiteral("lblREGNR"));
    lblREGNR->OnClick = [this] { guardedCompanyFormHandler([this] { lblNIMIClick(true); }); };
    dbeREGNR = companyEdit(gbYldandmed, "REGNR");
    general->addRow(lblREGNR, dbeREGNR);
    const std::pair<const char *, const char *> rows[] = { { "KM reg.nr:", "KMREGNR" },
        { "Reg.aadress:", "AADR" }, { "Postiaadress:", "POSTAADR" }, { "Kontoriaadress:", "KONTORIAADR" },
        { "Telefon:", "TELEFON" }, { "Fax:", "FAX" }, { "e-post:", "EPOST" }, { "www-aadress:", "WWW" },
        { "Prefiks:", "PREFIKS" }, { "Märge:", "MARGE" } };
    for (const auto &[caption, field] : rows)
        general->addRow(_(QString::fromUtf8(caption)), companyEdit(gbYldandmed, field));

    // The country is the installation's: shown, never typed or chosen here.
    dbeRIIGI_KOOD = new TDBEditBtn(gbYldandmed);
    dbeRIIGI_KOOD->setObjectName(QStringLiteral("dbeRIIGI_KOOD"));
    dbeRIIGI_KOOD->setDataSource(&CompanyRow(*m_dm));
    dbeRIIGI_KOOD->setDataField(QStringLiteral("RIIGI_KOOD"));
    registers::TypeInUpperCase(dbeRIIGI_KOOD);
    // This edit has another type and so is not made by companyEdit; it is entered by hand so that
    // Edit() and the reset on cancel reach it.
    m_edits << dbeRIIGI_KOOD;
    general->addRow(_(QStringLiteral("Riik:")), dbeRIIGI_KOOD);
    general->addRow(_(QStringLiteral("KM reg.kp:")), companyEdit(gbYldandmed, "KMREG_KUUP"));
    general->addRow(_(QStringLiteral("KM reg.kustut:")), companyEdit(gbYldandmed, "KMREG_KUSTUT_KUUP"));

    auto *layout = new QVBoxLayout(tab);
    layout->addWidget(gbJuht);
    layout->addWidget(gbYldandmed);
    layout->addStretch();
    return tab;
}

QWidget *TfmFirma::buildContactsTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabFirKontaktid"));
    auto *layout = new QVBoxLayout(tab);
    auto *header = new QHBoxLayout;
    for (const char *field : { "FIR_KOOD", "NIMI" }) {
        auto *text = new TDBText(tab);
        text->setDataSource(&CompanyRow(*m_dm), QLatin1String(field));
        header->addWidget(text);
    }
    header->addStretch();
    layout->addLayout(header);

    db::Query &contacts = m_dm->Companies->quFirKontIsik;
    dbgrKontaktIsikud = grid(tab, &contacts, true, "dbgrKontaktIsikud");
    // The downcast holds because grid() gives every view it makes a TFirmaGridModel.
    auto *model = static_cast<TFirmaGridModel *>(dbgrKontaktIsikud->model());
    // The person and the person's own contacts belong to the person register.
    model->ReadOnlyFields = { QStringLiteral("KOGUNIMI"), QStringLiteral("TEL_ISIK"),
        QStringLiteral("TEL2_ISIK"), QStringLiteral("E_POST_ISIK"), QStringLiteral("FIR_KOOD"),
        QStringLiteral("PART_KONT_ID"), QStringLiteral("ISIK_ID"), QStringLiteral("ESINDUSE_ALUS_ID") };
    // Seeing and editing are set apart. KOGUNIMI is in both lists, so it is shown but cannot be
    // typed into; AMET is only in this one and can be edited; ISIK_ID is only in the read-only one
    // and stays hidden.
    ShowGridFields(dbgrKontaktIsikud,
        { QStringLiteral("KOGUNIMI"), QStringLiteral("AMET"), QStringLiteral("TEL"), QStringLiteral("TEL2"),
            QStringLiteral("E_POST"), QStringLiteral("ON_ESINDUSOIGUS"), QStringLiteral("ESINDUSE_ALUS_NIMI"),
            QStringLiteral("SAAB_MASSPOSTITUSI"), QStringLiteral("TEL_ISIK"), QStringLiteral("TEL2_ISIK"),
            QStringLiteral("E_POST_ISIK") });
    DBNavigator1 = new TFirmaNavigator(&contacts, tab);
    DBNavigator1->setObjectName(QStringLiteral("DBNavigator1"));
    // The hook is set here, after the navigator exists, and runs ahead of each of its actions.
    DBNavigator1->BeforeAction
        = [this](TFirmaNavigator::Action action) { return DBNavigator1BeforeAction(action); };
    layout->addWidget(dbgrKontaktIsikud, 1);
    layout->addWidget(DBNavigator1);
    return tab;
}

QWidget *TfmFirma::buildYearsTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabMajAastad"));
    auto *layout = new QVBoxLayout(tab);
    auto *header = new TDBText(tab);
    header->setDataSource(&CompanyRow(*m_dm), QStringLiteral("NIMI"));
    layout->addWidget(header);
    MajandusAastadGrid = grid(tab, &m_dm->Companies->quFirMajAastad, false, "MajandusAastadGrid");
    ShowGridFields(MajandusAastadGrid,
        { QStringLiteral("ALGUS"), QStringLiteral("LOPP"), QStringLiteral("MA_ALGUS"),
            QStringLiteral("MA_LOPP") });
    layout->addWidget(MajandusAastadGrid, 1);
    return tab;
}

QWidget *TfmFirma::buildTaxTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabMaksuLiigid"));
    auto *layout = new QVBoxLayout(tab);
    auto *header = new TDBText(tab);
    header->setDataSource(&CompanyRow(*m_dm), QStringLiteral("NIMI"));
    layout->addWidget(header);

    auto bold = [tab](const char *caption) {
        auto *label = new QLabel(_(QString::fromUtf8(caption)), tab);
        QFont font = label->font();
        font.setBold(true);
        label->setFont(font);
        return label;
    };
    auto shown = [tab](const char *name) {
        auto *edit = new QLineEdit(tab);
        edit->setObjectName(QLatin1String(name));
        edit->setReadOnly(true);
        return edit;
    };
    auto *bodies = new QGridLayout;
    bodies->addWidget(bold("Asutused:"), 0, 0, 1, 3);
    // The table holds the addresses of the member pointers, so the loop both creates the edits and
    // fills the members that showAuthorities later writes to. The order here is only the order on
    // screen; the number of each authority is fixed in showAuthorities.
    const std::tuple<const char *, QLineEdit **, QLineEdit **, const char *, const char *> rows[] = {
        { "Maksuamet", &edMaksuamet, &edMaksuametAadress, "edMaksuamet", "edMaksuametAadress" },
        { "Äriregister", &edAriregister, &edAriregisterAadress, "edAriregister", "edAriregisterAadress" },
        { "Haigekassa", &edHaigekassa, &edHaigekassaAadress, "edHaigekassa", "edHaigekassaAadress" },
    };
    // Row 0 holds the heading. The three authorities take rows 1 to 3, which leaves 4 for the
    // general reference number and 5 for the country.
    int row = 1;
    for (const auto &[caption, name, address, nameObject, addressObject] : rows) {
        *name = shown(nameObject);
        *address = shown(addressObject);
        bodies->addWidget(new QLabel(_(QString::fromUtf8(caption)), tab), row, 0);
        bodies->addWidget(*name, row, 1);
        bodies->addWidget(*address, row, 2);
        ++row;
    }
    bodies->addWidget(bold("Üldine viitenumber:"), row, 0);
    dbeMAKSU_VIITENR_YLDINE = companyEdit(tab, "MAKSU_VIITENR_YLDINE");
    // The counter moves on with the second widget of a row, so the label before it and this edit
    // share the row.
    bodies->addWidget(dbeMAKSU_VIITENR_YLDINE, row++, 1);
    bodies->addWidget(new QLabel(_(QStringLiteral("Regulatsiooniriik:")), tab), row, 0);
    dbeREGUL_RIIGI_KOOD = new TDBEditBtn(tab);
    dbeREGUL_RIIGI_KOOD->setObjectName(QStringLiteral("dbeREGUL_RIIGI_KOOD"));
    dbeREGUL_RIIGI_KOOD->setDataSource(&CompanyRow(*m_dm));
    dbeREGUL_RIIGI_KOOD->setDataField(QStringLiteral("REGUL_RIIGI_KOOD"));
    m_edits << dbeREGUL_RIIGI_KOOD;
    bodies->addWidget(dbeREGUL_RIIGI_KOOD, row++, 1);
    layout->addLayout(bodies);

    layout->addWidget(bold("Maksuliigid:"));
    dbgFirMaksuLiigid = grid(tab, &m_dm->TaxRegisters->quFirMaksuLiigid, false, "dbgFirMaksuLiigid");
    ShowGridFields(dbgFirMaksuLiigid,
        { QStringLiteral("ML_GR_KOOD"), QStringLiteral("ML_GR_NIMI"), QStringLiteral("MAKSU_VIITENUMBER"),
            QStringLiteral("VIIVISE_VIITENUMBER") });
    layout->addWidget(dbgFirMaksuLiigid, 1);
    return tab;
}

QWidget *TfmFirma::buildCapitalTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabKapital"));
    auto *layout = new QVBoxLayout(tab);
    auto *kind = new QFormLayout;
    dbeKAPITALI_LIIK = new TDBEditBtn(tab);
    dbeKAPITALI_LIIK->setObjectName(QStringLiteral("dbeKAPITALI_LIIK_NIMI"));
    dbeKAPITALI_LIIK->setDataSource(&CompanyRow(*m_dm));
    dbeKAPITALI_LIIK->setDataField(QStringLiteral("KAPITALI_LIIK_NIMI"));
    // The row's field here is the name of the capital kind, so it is shown and not typed over.
    dbeKAPITALI_LIIK->setReadOnlyLink(true);
    m_edits << dbeKAPITALI_LIIK;
    kind->addRow(_(QStringLiteral("Kapitali liik:")), dbeKAPITALI_LIIK);
    layout->addLayout(kind);

    // Each entry becomes a group box with a count edit and a value edit, both made by companyEdit
    // and so part of the cancel reset. A field name here must match the company query's.
    const std::tuple<const char *, const char *, const char *, const char *, const char *> groups[] = {
        { "Aktsiad", "Arv:", "AKTSIAD_ARV", "Nimiväärtus:", "AKTSIAD_VAARTUS" },
        { "Registreerimata aktsiad", "Arv:", "AKTSIAD_ARV_REGTA", "Nimiväärtus:", "AKTSIAD_VAARTUS_REGTA" },
        { "Osad", "Arv:", "OSAKUD_ARV", "Nimiväärtused:", "OSAKUD_NIMIVAARTUSED" },
        { "Registreerimata osad", "Arv:", "OSAKUD_ARV_REGTA",
            "Nimiväärtused:", "OSAKUD_NIMIVAARTUSED_REGTA" },
    };
    for (const auto &[caption, countCaption, countField, valueCaption, valueField] : groups) {
        auto *group = new QGroupBox(_(QString::fromUtf8(caption)), tab);
        auto *form = new QFormLayout(group);
        form->addRow(_(QString::fromUtf8(countCaption)), companyEdit(group, countField));
        form->addRow(_(QString::fromUtf8(valueCaption)), companyEdit(group, valueField));
        layout->addWidget(group);
    }
    layout->addStretch();
    return tab;
}

QWidget *TfmFirma::buildAssetsTab()
{
    auto *tab = new QWidget;
    tab->setObjectName(QStringLiteral("tabPohivara"));
    auto *layout = new QVBoxLayout(tab);
    auto *caption = new QLabel(_(QStringLiteral("Põhivara arvelevõtu alampiir:")), tab);
    QFont font = caption->font();
    font.setBold(true);
    caption->setFont(font);
    layout->addWidget(caption);
    db::Query &thresholds = m_dm->Companies->quFirPvArveleAlamp;
    dbgPvArveleAlamp = grid(tab, &thresholds, true, "dbgPvArveleAlamp");
    // FIR_KOOD is also missing from the shown fields below, so the user neither sees nor changes
    // the company a threshold row belongs to.
    static_cast<TFirmaGridModel *>(dbgPvArveleAlamp->model())->ReadOnlyFields
        = { QStringLiteral("FIR_KOOD") };
    ShowGridFields(dbgPvArveleAlamp,
        { QStringLiteral("KEHTIV_ALATES"), QStringLiteral("SUMMA"), QStringLiteral("VAL_KOOD") });
    layout->addWidget(dbgPvArveleAlamp, 1);
    DBNavigator15 = new TFirmaNavigator(&thresholds, tab);
    DBNavigator15->setObjectName(QStringLiteral("DBNavigator15"));
    DBNavigator15->BeforeAction
        = [this](TFirmaNavigator::Action action) { return DBNavigator15BeforeAction(action); };
    layout->addWidget(DBNavigator15);

    auto *period = new QFormLayout;
    dbcbPV_AMORDI_PER = new TDBValComboBox(tab);
    dbcbPV_AMORDI_PER->setObjectName(QStringLiteral("dbcbPV_AMORDI_PER"));
    dbcbPV_AMORDI_PER->setComboStyle(TDBValComboBox::csDropDownList);
    dbcbPV_AMORDI_PER->setItems({ _(QStringLiteral("Kuu")), _(QStringLiteral("Päev")) });
    // Values pair with the items above by position: "Kuu" is stored as 0 and "Päev" as 1. A new
    // period has to be added to both lists at the same place.
    dbcbPV_AMORDI_PER->setValues({ QStringLiteral("0"), QStringLiteral("1") });
    dbcbPV_AMORDI_PER->setDataSource(&CompanyRow(*m_dm));
    dbcbPV_AMORDI_PER->setDataField(QStringLiteral("PV_AMORDI_PER"));
    period->addRow(_(QStringLiteral("Põhivara amordi arvestamise periood:")), dbcbPV_AMORDI_PER);
    layout->addLayout(period);
    return tab;
}

// Authority number n goes into slot n - 1. Only the pointers are kept, so the datasets must live
// as long as the form shows them. Any of them may be null, and that authority's edits then stay
// empty. Nothing is read here, so this has to come before the form is shown.
void TfmFirma::BindAuthorityLookups(db::DataSet *kind1, db::DataSet *kind2, db::DataSet *kind3)
{
    m_authorities[0] = kind1;
    m_authorities[1] = kind2;
    m_authorities[2] = kind3;
}

void TfmFirma::showAuthorities()
{
    db::Query &company = CompanyRow(*m_dm);
    // Ties the number of each authority to its edits: 1 is the business register, 2 the tax
    // office, 3 the health insurance fund, which differs from their order on the tab.
    const std::tuple<int, QLineEdit *, QLineEdit *> shown[] = { { 1, edAriregister, edAriregisterAadress },
        { 2, edMaksuamet, edMaksuametAadress }, { 3, edHaigekassa, edHaigekassaAadress } };
    for (const auto &[kind, name, address] : shown) {
        // Emptied first, so that each of the early exits below leaves blanks and not the details
        // from an earlier showing.
        name->clear();
        address->clear();
        // Kind 2, for example, takes slot 1 here and the key AMETIASUTUS2_ID below.
        db::DataSet *bodies = m_authorities[kind - 1];
        // A closed company query and a query lacking the field both give null here and are treated
        // like a key that is not filled in.
        const db::Field *key
            = company.Active() ? company.FindField(QStringLiteral("AMETIASUTUS%1_ID").arg(kind)) : nullptr;
        if (!bodies || !key || key->IsNull()) continue;
        // The lookups are opened on first need, so an authority the company has not set costs no
        // query.
        if (!bodies->Active()) bodies->Open();
        // A key with no matching row leaves the edits empty instead of showing whatever row the
        // lookup happens to stand on.
        if (!bodies->Locate(QStringLiteral("AM_ASUT_ID"), key->AsInteger())) continue;
        name->setText(bodies->FieldByName(QStringLiteral("NIMI"))->AsString());
        address->setText(bodies->FieldByName(QStringLiteral("AADR"))->AsString());
    }
}

// --- showing and closing ----------------------------------------------------------------------

void TfmFirma::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // A spontaneous show comes from the window system, for instance on restoring a minimised
    // window; the preparation is not repeated for it.
    if (!event->spontaneous()) guardedCompanyFormHandler([this] { FormShow(); });
}

void TfmFirma::FormShow()
{
    btPangaKontod->setVisible(true);
    // The button row takes it in before anything is drawn.
    if (layout()) layout()->activate();
    dbgFirMaksuLiigid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MajandusAastadGrid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // What the suite maker keeps for the installation is shown, not edited.
    for (TDBEdit *shown : { static_cast<TDBEdit *>(dbeRIIGI_KOOD), dbeMAKSU_VIITENR_YLDINE,
             static_cast<TDBEdit *>(dbeREGUL_RIIGI_KOOD), static_cast<TDBEdit *>(dbeKAPITALI_LIIK) })
        shown->setReadOnlyLink(true);
    for (QLineEdit *edit : { edMaksuamet, edMaksuametAadress, edAriregister, edAriregisterAadress,
             edHaigekassa, edHaigekassaAadress })
        edit->setReadOnly(true);
    // Reads the company row, so the company query has to be open by the time the form is shown.
    showAuthorities();
}

// Two things count as a change: a row still open for editing, and the module's CompanyDataChanged
// flag, which btOkClick also reads once the rows are posted. With neither, the form closes without
// a question.
bool TfmFirma::IsModified() const
{
    const db::DataSet *rows[] = { &m_dm->Companies->quFirKontIsik, &m_dm->TaxRegisters->quFirMaksuLiigid,
        &m_dm->Companies->quFirPvArveleAlamp, &m_dm->Companies->quFirmad };
    for (const db::DataSet *row : rows)
        if (db::IsEditing(row)) return true;
    return m_dm->Companies->CompanyDataChanged;
}

// Works in strict order: flush the focused edit, post the open rows, commit, refresh the module's
// company data, end the form. An exception at any step leaves through the caller's guard, so
// endEdit is not reached and the form stays open with the message shown.
void TfmFirma::btOkClick()
{
    // What is typed into the edit that has the focus goes into the row first.
    UpdateDataControls(this);
    db::DataSet *rows[] = { &m_dm->Companies->quFirmad, &m_dm->Companies->quFirKontIsik,
        &m_dm->TaxRegisters->quFirMaksuLiigid, &m_dm->Companies->quFirPvArveleAlamp };
    for (db::DataSet *row : rows)
        if (db::IsEditing(row)) row->Post(); // the first refusal stops here, nothing committed
    // Taken after the posts, so that they count, and before the commit, so that the refresh below
    // does not depend on what the commit does to the flag.
    const bool posted = m_dm->Companies->CompanyDataChanged;
    m_dm->Companies->CommitCompanyEdit(true);
    if (posted) m_dm->UpdateCompanyData(m_dm->Companies->quFirmad);
    endEdit(true);
}

// The counterpart of btOkClick: it asks nothing, cancels the open rows, rolls back, and ends the
// form with mrCancel. If the rollback throws, endEdit is not reached and the form stays open.
void TfmFirma::btCancelClick()
{
    // The company row first, then what the grids left open, so that
    // nothing posted after the rollback.
    db::DataSet *rows[] = { &m_dm->Companies->quFirmad, &m_dm->Companies->quFirKontIsik,
        &m_dm->TaxRegisters->quFirMaksuLiigid, &m_dm->Companies->quFirPvArveleAlamp };
    for (db::DataSet *row : rows)
        if (db::IsEditing(row)) row->Cancel();
    m_dm->Companies->RollbackCompanyEdit(true);
    // Covers every edit entered in m_edits, so that none goes on holding text typed before the
    // rollback.
    for (TDBEdit *edit : m_edits)
        edit->Reset();
    endEdit(false);
}

void TfmFirma::btSulgeClick()
{
    // Goes through closeEvent and so asks about unsaved changes, unlike btCancelClick.
    close();
}

void TfmFirma::endEdit(bool save)
{
    // While this is set closeEvent skips its question, so a close event raised by done() cannot
    // ask again about an edit that is already settled.
    m_ending = true;
    done(save ? ui::mrOk : ui::mrCancel);
    m_ending = false;
}

// Answers whether the form may close, and settles the edit on the way. Yes and No run the button
// handlers, which end the form themselves; by the time true comes back the form is hidden with its
// result set. With nothing changed, true comes back and the form is still visible.
bool TfmFirma::FormCloseQuery()
{
    if (!IsModified()) return true;
    const QString title = windowTitle();
    switch (ui::messageBox(ui::mtConfirmation, title,
        _(QStringLiteral("Firma andmeid on muudetud, kas salvestame ?")), ui::mbYesNoCancel)) {
    case ui::mrYes:
        // A refused post or a failed commit gives false, so the form stays open with the user's
        // data instead of closing on a save that did not happen.
        return guardedCompanyFormHandler([this] { btOkClick(); });
    case ui::mrNo:
        return guardedCompanyFormHandler([this] { btCancelClick(); });
    // Cancel, or closing the question itself, changes nothing and keeps the form open.
    default:
        return false;
    }
}

void TfmFirma::closeEvent(QCloseEvent *event)
{
    if (!m_ending && !FormCloseQuery()) {
        // An ignored close event tells Qt to leave the window open.
        event->ignore();
        return;
    }
    // A form still shown (nothing to save) ends through reject.
    QDialog::closeEvent(event);
}

// The visibility test guards the result: after Yes the form is already hidden with mrOk, and a
// second endEdit(false) would turn it into mrCancel, on which ShowAktiivneFirma rolls back.
void TfmFirma::reject()
{
    // Esc closes as the close box does, with the question; Yes and No have
    // ended the form already.
    if (FormCloseQuery() && isVisible()) endEdit(false);
}

// Looks the company up by registry code or by name. From the code label, " 123 " gives the text
// "123" with byCode true; if the code is blank it falls back to the name with byCode false. With
// both blank no page is opened.
void TfmFirma::lblNIMIClick(bool registryCodeLabel)
{
    QString text;
    bool byCode = false;
    if (registryCodeLabel) {
        text = dbeREGNR->text().trimmed();
        byCode = !text.isEmpty();
    }
    // The edits' text is used, not the row's, so a value just typed counts. The name is passed on
    // as typed; it is trimmed only for the empty test below.
    if (!byCode) text = dbeNIMI->text();
    if (text.trimmed().isEmpty()) return;
    m_dm->Companies->OpenCreditInfoPage(&CompanyRow(*m_dm), text, byCode);
}

// Only inserting is refused; deleting, posting and cancelling go through to the dataset.
bool TfmFirma::DBNavigator1BeforeAction(TFirmaNavigator::Action action)
{
    // A contact person is added from the person's side, never here.
    return action != TFirmaNavigator::nbInsert;
}

bool TfmFirma::DBNavigator15BeforeAction(TFirmaNavigator::Action)
{
    return true;
}

// --- TfmAktiivneFirma -------------------------------------------------------------------------------

TfmAktiivneFirma::TfmAktiivneFirma(QWidget *owner, TdmMainData *mainData)
    : TfmFirma(owner, mainData)
{
    // Replaces the object name that the base constructor has just given through build().
    setObjectName(QStringLiteral("fmAktiivneFirma"));
    // The base constructor has made the edits, and this only stores the pointers; the lookups are
    // read when the form is shown.
    BindAuthorityLookups(
        &m_dm->Companies->quAmetiAsut1LU, &m_dm->Companies->quAmetiAsut2LU, &m_dm->Companies->quAmetiAsut3LU);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Esc here drops the changes at once, without the base's question. The close box still asks when
// something has changed, because closeEvent is inherited. With nothing changed, its closing also
// comes through here and so ends in a rollback.
void TfmAktiivneFirma::reject()
{
    guardedCompanyFormHandler([this] { btCancelClick(); });
}

// --- TfmFirPangaKontod ------------------------------------------------------------------------------

TfmFirPangaKontod::TfmFirPangaKontod(QWidget *owner)
    : TfmListTransBaas(owner)
{
    build();
}

TfmFirPangaKontod::TfmFirPangaKontod(
    QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction)
    : TfmListTransBaas(owner, transaction, registerMode, readOnly)
{
    build();
}

// Shared by both constructors, so that a list made with or without a transaction is set up alike.
void TfmFirPangaKontod::build()
{
    setObjectName(QStringLiteral("fmFirPangaKontod"));
    setWindowTitle(_(QStringLiteral("Oma firma pangakontod")));
    Panel1->setVisible(false);
    // Nothing to search for: Enter takes the highlighted account as it is.
    AfterSearch();
    SetSelectionConfirmed(true);
    // Must precede UpdateButtons below, which works out the user's rights from the module.
    m_dm = &registers::MainDataModule();
    SetDataSet(&m_dm->Companies->quFirPangaKontod);
    // Pairs of field name and heading. Captions wrapped in _() are translated; the others, such as
    // IBAN, read the same in each language.
    registers::SetGridColumns(*this,
        { { QStringLiteral("PKONTO_ID"), QStringLiteral("ID") },
            { QStringLiteral("PANGA_NIMI"), _(QStringLiteral("Panga nimi")) },
            { QStringLiteral("PKONTO_NR"), _(QStringLiteral("Pangakonto nr (BBAN)")) },
            { QStringLiteral("IBAN"), QStringLiteral("IBAN") },
            { QStringLiteral("PK_LIIK_NIMI"), _(QStringLiteral("Pangakonto liik")) },
            { QStringLiteral("PANGA_AADRESS"), _(QStringLiteral("Panga aadress")) },
            { QStringLiteral("BIC"), QStringLiteral("SWIFT_BIC") },
            { QStringLiteral("KONTO_NR"), _(QStringLiteral("Konto nr")) },
            { QStringLiteral("ALLKONTO_NR"), _(QStringLiteral("Allkonto nr")) },
            { QStringLiteral("LUBATUD_ARVEL"), _(QStringLiteral("Lubatud arvel")) },
            { QStringLiteral("TRYKI_ARVEL"), _(QStringLiteral("Trüki arvel")) },
            { QStringLiteral("VAL_KOOD"), _(QStringLiteral("KontoValuuta")) },
            { QStringLiteral("KOIK_VALUUTAD"), _(QStringLiteral("KõikValuutad")) },
            { QStringLiteral("PKONTO_NR_IMP"), _(QStringLiteral("Kontonr impordivaste")) },
            { QStringLiteral("POHIKONTO"), _(QStringLiteral("Põhikonto")) } });
    UpdateButtons();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

// Copies the highlighted account into plain strings, so the caller can use the choice without
// reading the dataset. The Chosen fields are cleared before the row is looked at, so with no
// dataset, a closed one or an empty one they come back empty and not with an earlier choice.
void TfmFirPangaKontod::StoreSelection()
{
    TfmListTransBaas::StoreSelection();
    ChosenPKontoNr.clear();
    ChosenPangaNimi.clear();
    ChosenPKontoNrImp.clear();
    ChosenIban.clear();
    ChosenIbanImp.clear();
    const db::DataSet *ds = GetDataSet();
    if (!ds || !ds->Active() || ds->IsEmpty()) return;
    // The result code is the account's ID, and the result name is the account number, not the
    // bank's name.
    ResultCode = db::col::text(*ds, "PKONTO_ID").trimmed();
    ResultName = db::col::text(*ds, "PKONTO_NR");
    ChosenPKontoNr = db::col::text(*ds, "PKONTO_NR");
    ChosenPangaNimi = db::col::text(*ds, "PANGA_NIMI");
    ChosenPKontoNrImp = db::col::text(*ds, "PKONTO_NR_IMP");
    ChosenIban = db::col::text(*ds, "IBAN");
    ChosenIbanImp = db::col::text(*ds, "IBAN_IMP");
}

TfmListTransBaas::EditFormClass TfmFirPangaKontod::GetEditFormClass()
{
    // The dataset, module and read-only level are read when the form is created, not when this is
    // called, so a level raised in between counts. The lambda holds this list, which must still
    // exist when it runs.
    return [this] { return new TfmFirPangaKonto(this, GetDataSet(), m_dm, ReadOnlyMode); };
}

void TfmFirPangaKontod::PrepareEditForm(QDialog *form)
{
    // A form of another type is passed over. The account form gets the list's present dataset and
    // read-only level again, which also suits one made earlier.
    if (auto *account = qobject_cast<TfmFirPangaKonto *>(form)) {
        account->SetDataSource(GetDataSet());
        account->SetMainData(m_dm, ReadOnlyMode);
    }
}

void TfmFirPangaKontod::BuildQuery(QStringList &sqlLines)
{
    // The designed query goes in as it stands: the search panel is hidden, so there are no
    // conditions to add.
    sqlLines << DesignSQL;
}

void TfmFirPangaKontod::UpdateButtons()
{
    // Whoever opens the list, the user's rights set its least level.
    if (m_dm) ReadOnlyMode = registers::FirPangaKontodReadOnly(*m_dm, ReadOnlyMode);
    // Called after the level is settled, so that the base works from the raised value. Repeating
    // the adjustment is harmless, since it can only keep or raise the level.
    TfmListTransBaas::UpdateButtons();
}

void TfmFirPangaKontod::showEvent(QShowEvent *event)
{
    // Acts only on a list still open for changes whose user lacks the rights; a level of 1 or more
    // is left as it is.
    if (m_dm && ReadOnlyMode == 0 && registers::FirPangaKontodReadOnly(*m_dm, 0) > 0) SetReadOnly(1);
    // The accounts are changed through their form, where their checks are.
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    TfmListTransBaas::showEvent(event);
}

namespace registers
{

// Raises a read-only level and does not lower it. Full rights come from the role ADMINN, with
// surrounding spaces ignored, or from being the company's own employee; the asked level then
// stands.
int FirPangaKontodReadOnly(const TdmMainData &mainData, int readOnly)
{
    const bool rights
        = mainData.CompanyRole.trimmed() == QLatin1String("ADMINN") || mainData.UserIsOwnEmployee;
    // Without rights 0 becomes 1, while 2 stays 2: the caller's stricter wish holds.
    return rights ? readOnly : std::max(readOnly, 1);
}

void ShowFirPangaKontod(QWidget *owner, int readOnly)
{
    guardedCompanyFormHandler([owner, readOnly] {
        TdmTolvarMainData &dm = MainDataModule();
        // The pointer deletes the list as soon as the modal run ends, so it does not stay on as a
        // child of the owner, and it is freed on an exception too.
        std::unique_ptr<TfmFirPangaKontod> list(TfmListBaas::NewList<TfmFirPangaKontod>(
            owner, FirPangaKontodReadOnly(dm, readOnly), true, static_cast<db::Transaction *>(nullptr)));
        ui::execModal(list.get());
    });
}

// Returns true when the form ended with mrOk. If opening the data or running the form throws, the
// message is shown here and the result is false, so callers need no handler of their own for that.
bool ShowAktiivneFirma(QWidget *owner, const std::function<void()> &bankAccounts)
{
    bool saved = false;
    guardedCompanyFormHandler([owner, &bankAccounts, &saved] {
        TdmTolvarMainData &dm = MainDataModule();
        try {
            // Opened before the form is made, because the form binds to the module's rows and
            // reads the company row on showing.
            dm.FinanceCompanies->OpenActiveCompanyData();
            // Lives only inside the try block, so its destructor has detached the grids from the
            // datasets before the commit or rollback below.
            TfmAktiivneFirma form(owner, &dm);
            form.OnBankAccounts = bankAccounts;
            saved = ui::execModal(&form) == ui::mrOk;
        } catch (...) {
            // Undoes the edit at once and throws on, so that the guard shows the error; the
            // settling below is then skipped.
            saved = false;
            dm.Companies->RollbackCompanyEdit(false);
            throw;
        }
        // The form's own buttons have by now committed or rolled back with true; this closing step
        // passes false in both branches. Any result other than mrOk ends in a rollback.
        if (saved)
            dm.Companies->CommitCompanyEdit(false);
        else
            dm.Companies->RollbackCompanyEdit(false);
    });
    return saved;
}

} // namespace registers
