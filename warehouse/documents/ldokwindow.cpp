/*
 * Builds and runs the window of a warehouse document, and registers the makers that open, create
 * and delete such documents. A maker prepares a TdmLDokDesktop, and the window's constructor then
 * creates its controls in code, attaches the module and arranges everything by the form
 * description of the document's kind. While the controls are built, lists of binders, field
 * groups, total rows and footer pairs are filled; attaching and layout later work from those lists
 * alone, so building has to come first. Cell edits in the grids are posted to the module's
 * datasets at once. On closing, pending edits are posted and committed, and the module is deleted
 * when its user count reaches zero.
 */
#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/shell/streamstring.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/mainwin/laduframe.h"

#include <QApplication>
#include <QCoreApplication>
#include <QEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QSplitter>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>

using warehouse::TdmLDokDesktop;

namespace
{

constexpr int kPanelHeight = 24;

// The rows' columns write typed text through the field's own text rules, so
// that a code typed into a key column is resolved as in the head's edits.
class TLDokGridModel : public warehouse::TDocGridModel
{
public:
    using TDocGridModel::TDocGridModel;

    // A cell opens on its text as the field would take it typed, so every
    // column edits in a line as the user types it (a number cell would
    // otherwise open a spin box that bypasses the field's text rules).
    QVariant data(const QModelIndex &index, int role) const override
    {
        // Only the edit text is replaced; display, alignment and the other roles come from the
        // base model.
        if (role != Qt::EditRole) return TDocGridModel::data(index, role);
        // The grid's index belongs to the proxy, while the dataset knows only source rows and
        // columns. Using index.row() directly would pick a wrong record as soon as the two orders
        // differ.
        const QModelIndex source = mapToSource(index);
        db::DataSet *rows = dataSetModel()->dataSet();
        db::Field *field = dataSetModel()->fieldOfColumn(source.column());
        // textAt gets only a row that exists in an open dataset. In the other cases the base model
        // answers.
        if (!rows || !field || !rows->Active() || source.row() < 0 || source.row() >= rows->RecordCount())
            return TDocGridModel::data(index, role);
        try {
            // The text is read by row number, so opening a cell does not need the dataset's cursor
            // to move. A failed read gives an empty cell text, because an exception must not
            // travel through Qt's view code.
            return rows->textAt(source.row(), field->Index(), false);
        } catch (...) {
            return QString();
        }
    }

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // Anything that is not an edit of an editable cell is refused before the dataset is
        // touched.
        if (role != Qt::EditRole || !(flags(index) & Qt::ItemIsEditable)) return false;
        const QModelIndex source = mapToSource(index);
        db::DataSet *rows = dataSetModel()->dataSet();
        db::Field *field = dataSetModel()->fieldOfColumn(source.column());
        // Only typed text takes the path through the field's text rules; a value of another type
        // is left to the base model.
        if (!rows || !field || value.typeId() != QMetaType::QString)
            return TDocGridModel::setData(index, value, role);
        try {
            // Edit and setText act on the current record, so the dataset must stand on the edited
            // row first.
            if (rows->RecNo() != source.row()) rows->setRecNo(source.row());
            rows->Edit();
            field->setText(value.toString());
            // The cell is posted as soon as it is left, so calculations that follow a post see the
            // new value at once, and a refused value is reported while the user is still at the
            // cell.
            rows->Post();
            return true;
        } catch (...) {
            // A refused edit is cancelled so that the dataset does not stay in edit state with a
            // half-written row. Errors of the cancelling itself are dropped; once the inner
            // handler ends, the current exception is the first one again, and that is the one
            // shown.
            try {
                if (rows->Active() && rows->Editing()) rows->Cancel();
            } catch (...) {
            }
            ui::showCurrentException();
            return false;
        }
    }
};

// The rows grid: Insert, or Down on the last row, starts a new row while the
// document takes changes, and so does typing into a grid without rows.
class TLDokRowsGrid : public TDataSetGrid
{
public:
    // The callback answers true when a new row is there to type into and false when the document
    // takes no changes. On false the key goes on to the table as usual.
    TLDokRowsGrid(QWidget *parent, std::function<bool()> addRow)
        : TDataSetGrid(parent)
        , m_addRow(std::move(addRow))
    {
    }
    // Puts the grid on the cell where a new row begins.
    std::function<void()> startRow;

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        // The keypad flag is removed so that digits and Insert from the numeric keypad work like
        // those of the main keys.
        const auto mods = event->modifiers() & ~Qt::KeypadModifier;
        // A new document's first row is typed at once, as every later one:
        // the key starts the row and goes into the cell where it begins.
        if (state() != EditingState && model()->rowCount() == 0
            && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            bool added = false;
            try {
                // An error while starting the row is shown here and the key is used up, since an
                // exception must not leave a Qt event handler.
                added = m_addRow();
            } catch (...) {
                ui::showCurrentException();
                event->accept();
                return;
            }
            // The row count is read again, because a row added to the dataset helps only once the
            // model shows it.
            if (added && model()->rowCount() > 0) {
                if (startRow) startRow();
                if (!currentIndex().isValid()) {
                    // If startRow chose no cell, the first visible column is taken. The search
                    // stops at the last column, so the index stays valid even when every column is
                    // hidden.
                    int column = 0;
                    while (column < model()->columnCount() - 1 && isColumnHidden(column))
                        ++column;
                    setCurrentIndex(model()->index(0, column));
                }
                // The same key now goes to the table with a current cell. As the grid edits on any
                // key, the character opens the editor and becomes its first letter instead of
                // being lost.
                QTableView::keyPressEvent(event);
                return;
            }
        }
        // Without a current cell the grid counts as being on its last row. In a grid of five rows
        // Down starts a new one from row index 4, while from index 3 it just moves down.
        const bool lastRow = !currentIndex().isValid() || currentIndex().row() >= model()->rowCount() - 1;
        if (state() != EditingState && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier
            && (event->key() == Qt::Key_Insert || (event->key() == Qt::Key_Down && lastRow))) {
            bool added = false;
            try {
                added = m_addRow();
            } catch (...) {
                ui::showCurrentException();
                // After a failed start the key is still treated as handled, so that Insert or Down
                // does nothing further once the message is closed.
                added = true;
            }
            if (added) {
                const int last = model()->rowCount() - 1;
                // The cursor goes to the last row and keeps its column; with no current cell the
                // column is -1 and becomes 0.
                if (last >= 0) setCurrentIndex(model()->index(last, qMax(0, currentIndex().column())));
                event->accept();
                return;
            }
        }
        QTableView::keyPressEvent(event);
    }

private:
    std::function<bool()> m_addRow;
};

QLabel *makeLabel(QWidget *parent, const char *name, const QString &text)
{
    auto *label = new QLabel(text, parent);
    label->setObjectName(QLatin1String(name));
    return label;
}

QToolButton *makeButton(QWidget *parent, const char *name, const QString &text = QStringLiteral("..."))
{
    auto *button = new QToolButton(parent);
    button->setObjectName(QLatin1String(name));
    button->setText(text);
    // The button takes no focus on a click or on Tab, so the cursor stays in the field the button
    // belongs to, and tabbing goes from field to field.
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

QHBoxLayout *rowLayout(QWidget *panel)
{
    auto *layout = new QHBoxLayout(panel);
    layout->setContentsMargins(6, 1, 6, 1);
    layout->setSpacing(2);
    return layout;
}

QHBoxLayout *rowOf(QWidget *panel)
{
    // The cast holds only for panels whose layout was made by rowLayout, as headPanel does for
    // flowing panels. pnPohiandmed has a vertical layout and must not be passed here.
    return static_cast<QHBoxLayout *>(panel->layout());
}

QWidget *makePanel(QWidget *parent, const char *name)
{
    auto *panel = new QWidget(parent);
    panel->setObjectName(QLatin1String(name));
    return panel;
}

// The title a label takes: the description's, with the colon labels carry.
QString titleText(const QString &title)
{
    // "Partner" becomes "Partner:", and "Partner:" stays as it is. A blank title stays empty and
    // gets no colon, which layoutTotals relies on when it tests whether a row has a title yet.
    const QString t = title.trimmed();
    return t.isEmpty() || t.endsWith(QLatin1Char(':')) ? t : t + QLatin1Char(':');
}

void setBold(QWidget *widget)
{
    QFont font = widget->font();
    font.setBold(true);
    widget->setFont(font);
}

// The database's work on a module's datasets as the window closes: pending
// edits saved, datasets closed.
void postAndClose(db::DataSet &ds)
{
    // A closed dataset is skipped. An open one is posted before it is closed, or the pending edit
    // would be lost.
    if (!ds.Active()) return;
    if (ds.Editing()) ds.Post();
    ds.Close();
}

} // namespace

// --- construction -----------------------------------------------------------------------------

TfmLDokMDI::TfmLDokMDI(QWidget *owner, TdmLDokDesktop *module, TDocDesc *desc)
    : TfmMDIBaas(owner)
    , FDesc(desc)
{
    setObjectName(QStringLiteral("fmLDokMDI"));
    // The order of these calls matters. build fills the binder and group lists that AttachDesktop
    // and layoutByKind use, the layout needs the module for titles and the VAT source, and the
    // commands connect to controls and menu items that must exist by then.
    build();
    buildMenus();
    AttachDesktop(module);
    TsObjectKind = QStringLiteral("LDOK");
    TsPrimary = true;
    layoutByKind();
    connectStateCommands();
    connectLifeCommands();
    connectGridCommands();
    connectPrintCommands();
    connectImportCommand();
    connectLookupCommands();
}

// The window's own items join the base's "&Dokument" menu in the order the
// user knows; each command's file connects its items.
void TfmLDokMDI::buildMenus()
{
    // These items were made by the base window; here they only get this window's wording and
    // access keys.
    Trki1->setText(QString::fromUtf8("&Trüki"));
    Vaata1->setText(QStringLiteral("&Eelvaade"));
    Vrskenda1->setText(QString::fromUtf8("&Värskenda"));
    Ekspordi1->setText(QStringLiteral("E&kspordi"));
    mnuPDF->setTitle(QStringLiteral("&PDF"));
    mnuTeabeSysteem->setTitle(QString::fromUtf8("Tea&besüsteem"));

    // Both helpers insert directly before the given item and set the object name. Several inserts
    // before the same item therefore end up in the order of the calls: Kustuta1, mnuSobib and
    // mnuMuuda all go before the PDF menu and appear in that order.
    auto menuBefore = [this](QAction *before, const char *name, const QString &title) {
        auto *menu = new QMenu(title, Dokument1);
        menu->setObjectName(QLatin1String(name));
        Dokument1->insertMenu(before, menu);
        return menu;
    };
    auto actionBefore = [this](QAction *before, const char *name, const QString &text) {
        auto *action = new QAction(text, Dokument1);
        action->setObjectName(QLatin1String(name));
        Dokument1->insertAction(before, action);
        return action;
    };
    mnuTrykiAlt = menuBefore(Vaata1, "mnuTrykiAlt", QString::fromUtf8("Trüki: alternatiivid"));
    mnuEelvaadeAlt = menuBefore(Vrskenda1, "mnuEelvaadeAlt", QStringLiteral("Eelvaade: alternatiivid"));
    // A submenu is placed in a menu through its action, so that action serves as the anchor for
    // the inserts below.
    QAction *pdf = mnuPDF->menuAction();
    Kustuta1 = actionBefore(pdf, "Kustuta1", QStringLiteral("K&ustuta"));
    mnuSobib = actionBefore(pdf, "mnuSobib", QStringLiteral("&Sobib"));
    mnuMuuda = actionBefore(pdf, "mnuMuuda", QStringLiteral("&Muuda"));
    mnuTyhista = actionBefore(pdf, "mnuTyhista", QString::fromUtf8("Tü&hista"));
    Kustutarida1 = actionBefore(pdf, "Kustutarida1", QStringLiteral("Kustuta &rida"));
    Salvestarida1 = actionBefore(pdf, "Salvestarida1", QStringLiteral("S&alvesta rida"));
    Lisarida1 = actionBefore(pdf, "Lisarida1", QStringLiteral("Lisa rida"));
    mnuImpordiReadTxt = actionBefore(pdf, "mnuImpordiReadTxt", QStringLiteral("Impordi read..."));
    mnuAsetaRetsept = actionBefore(pdf, "mnuAsetaRetsept", QStringLiteral("Aseta retsept..."));
    mnuAjalugu = menuBefore(pdf, "mnuAjalugu", QStringLiteral("Ajalu&gu"));
    Ajalugu1 = mnuAjalugu->addAction(QStringLiteral("Dokumendi muudatuste ajalugu"));
    Ajalugu1->setObjectName(QStringLiteral("Ajalugu1"));
    Toimingutelogi1 = mnuAjalugu->addAction(QStringLiteral("Toimingute logi"));
    Toimingutelogi1->setObjectName(QStringLiteral("Toimingutelogi1"));
    mnuEArve = menuBefore(mnuSepTsLingidBefore, "mnuEArve", QStringLiteral("E-arve"));
    mnuEArveSalvesta = mnuEArve->addAction(QStringLiteral("Salvesta faili"));
    mnuEArveSalvesta->setObjectName(QStringLiteral("mnuEArveSalvesta"));
    mnuEArveSaada = mnuEArve->addAction(QStringLiteral("Saada"));
    mnuEArveSaada->setObjectName(QStringLiteral("mnuEArveSaada"));

    // From here on the items are appended to the end of the menu, so their order on screen is the
    // order of these lines.
    mnuSepTuleta = Dokument1->addSeparator();
    mnuSepTuleta->setObjectName(QStringLiteral("mnuSepTuleta"));
    mnuTuleta = Dokument1->addMenu(QStringLiteral("Tu&leta"));
    mnuTuleta->setObjectName(QStringLiteral("mnuTuleta"));
    mnuTuletaKassa = mnuTuleta->addMenu(QStringLiteral("Kassadokument"));
    mnuTuletaKassa->setObjectName(QStringLiteral("mnuTuletaKassa"));
    mnuTuletaLadu = mnuTuleta->addMenu(QStringLiteral("Laodokument"));
    mnuTuletaLadu->setObjectName(QStringLiteral("mnuTuletaLadu"));
    mnuSepVastand = mnuTuleta->addSeparator();
    mnuSepVastand->setObjectName(QStringLiteral("mnuSepVastand"));
    mnuVastand = mnuTuleta->addMenu(QStringLiteral("Vastandtehing"));
    mnuVastand->setObjectName(QStringLiteral("mnuVastand"));
    mnuVastandKassa = mnuVastand->addMenu(QStringLiteral("Kassadokument"));
    mnuVastandKassa->setObjectName(QStringLiteral("mnuVastandKassa"));
    mnuVastandLadu = mnuVastand->addMenu(QStringLiteral("Laodokument"));
    mnuVastandLadu->setObjectName(QStringLiteral("mnuVastandLadu"));
    mnuSepSamaLiik = mnuTuleta->addSeparator();
    mnuSepSamaLiik->setObjectName(QStringLiteral("mnuSepSamaLiik"));
    mnuSamaLiik = mnuTuleta->addMenu(QStringLiteral("Tee samat liiki dokument"));
    mnuSamaLiik->setObjectName(QStringLiteral("mnuSamaLiik"));
    mnuUusTyhi = mnuSamaLiik->addAction(QString::fromUtf8("Uus tühi dokument"));
    mnuUusTyhi->setObjectName(QStringLiteral("mnuUusTyhi"));
    mnuKoopia = mnuSamaLiik->addAction(QStringLiteral("Koopia"));
    mnuKoopia->setObjectName(QStringLiteral("mnuKoopia"));
    Avaalusdokument1 = Dokument1->addAction(QStringLiteral("Ava alus&dokument"));
    Avaalusdokument1->setObjectName(QStringLiteral("Avaalusdokument1"));
    mnuLisaKuluMasterid = Dokument1->addAction(QStringLiteral("L&isakulu edasijagamised"));
    mnuLisaKuluMasterid->setObjectName(QStringLiteral("mnuLisaKuluMasterid"));

    // Until a command's state says otherwise, nothing of the window's own is
    // offered.
    for (QAction *a : { Kustuta1, mnuSobib, mnuMuuda, mnuTyhista, Kustutarida1, Salvestarida1, Lisarida1,
             mnuImpordiReadTxt, mnuAsetaRetsept, Ajalugu1, Toimingutelogi1, mnuEArveSalvesta, mnuEArveSaada,
             Avaalusdokument1, mnuLisaKuluMasterid })
        a->setEnabled(false);
    mnuEArveSaada->setEnabled(false);
}

TLaduFrame *TfmLDokMDI::MainLadu() const
{
    // The search goes up the chain of parents because the window may sit inside an MDI frame and
    // its area, not directly in the main window. A window shown on its own has no such ancestor
    // and gets null.
    for (QWidget *w = parentWidget(); w; w = w->parentWidget())
        if (auto *main = qobject_cast<TLaduFrame *>(w)) return main;
    return nullptr;
}

TfmLDokMDI::~TfmLDokMDI()
{
    // A window freed without being closed (the router's error path) still
    // gives its module back.
    if (!FReleased) {
        // An exception leaving a destructor would end the program, so errors of saving are dropped
        // here. On the usual path FormClose has already released the module and could report them.
        try {
            releaseModule();
        } catch (...) {
        }
    }
    // The message goes out after the release, because releaseModule is what fills FHeadIdAtClose.
    // A CloseMessage of 0 means that nobody asked to be told.
    if (CloseMessage != 0) TLaduFrame::PostDocClosed(CloseMessage, FHeadIdAtClose);
}

void TfmLDokMDI::build()
{
    // The body stacks the head panels on top and a splitter below them. The splitter holds the
    // rows in its first pane and the VAT, extra costs and totals in its second.
    auto *body = new QWidget(this);
    body->setObjectName(QStringLiteral("pnBody"));
    ClientLayout()->addWidget(body);
    auto *layout = new QVBoxLayout(body);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    buildHead(body);

    Splitter1 = new QSplitter(Qt::Vertical, body);
    Splitter1->setObjectName(QStringLiteral("Splitter1"));
    // Neither pane can be dragged down to nothing, so the rows and the totals stay reachable.
    Splitter1->setChildrenCollapsible(false);
    layout->addWidget(Splitter1, 1);

    Panel1 = makePanel(Splitter1, "Panel1");
    auto *rows = new QVBoxLayout(Panel1);
    rows->setContentsMargins(0, 0, 0, 0);
    rows->setSpacing(0);
    auto *rowsGrid = new TLDokRowsGrid(Panel1, [this] {
        // False means that no row can be started: there is no module, the rows are closed, or the
        // document is in a state other than 3 or 5. The module is looked up at the time of the
        // key, not captured, because it can be attached or detached later.
        if (!FDesktop) return false;
        const int state = FDesktop->GetLDokState();
        db::DataSet &rowsDs = FDesktop->quLDokRead;
        if ((state != 3 && state != 5) || !rowsDs.Active()) return false;
        // One empty new row at a time.
        if (rowsDs.State() == db::DataSetState::Insert && !rowsDs.Modified()) return true;
        db::DataSet &head = FDesktop->quLDokHead;
        // Pending edits are posted before the append, first the head's and then the current row's.
        // If either is refused, the exception goes to the grid, which shows it, and no row is
        // added.
        if (head.Editing()) head.Post();
        if (rowsDs.Editing()) rowsDs.Post();
        rowsDs.Append();
        return true;
    });
    rowsGrid->startRow = [this] { gridsStartRow(); };
    grRead = rowsGrid;
    grRead->setObjectName(QStringLiteral("grRead"));
    // AnyKeyPressed is what lets the first typed character open the editor; the grid's key
    // handling for a new row counts on it.
    grRead->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::AnyKeyPressed);
    rows->addWidget(grRead, 1);
    pnInfo = makePanel(Panel1, "pnInfo");
    auto *info = rowLayout(pnInfo);
    dblbTehVal = new TDBText(pnInfo);
    dblbTehVal->setObjectName(QStringLiteral("dblbTehVal"));
    dblbPohiVal = new TDBText(pnInfo);
    dblbPohiVal->setObjectName(QStringLiteral("dblbPohiVal"));
    lbInfo1 = makeLabel(pnInfo, "lbInfo1", QString());
    lbInfo2 = makeLabel(pnInfo, "lbInfo2", QString());
    info->addWidget(lbInfo1);
    info->addSpacing(12);
    info->addWidget(lbInfo2);
    info->addStretch(1);
    info->addWidget(dblbTehVal);
    info->addWidget(dblbPohiVal);
    rows->addWidget(pnInfo);
    // The dataset is not known while building, so each control leaves a function that binds it
    // later. bindControls calls them with the head, or with null to unbind.
    FHeadBinders.push_back(
        [this](db::DataSet *ds) { dblbTehVal->setDataSource(ds, QStringLiteral("VAL_KOOD")); });
    FHeadBinders.push_back(
        [this](db::DataSet *ds) { dblbPohiVal->setDataSource(ds, QStringLiteral("PVAL_KOOD")); });

    buildBottom(Splitter1);
    // Extra height goes to the rows, and the bottom keeps its size when the window grows.
    Splitter1->setStretchFactor(0, 1);
    Splitter1->setStretchFactor(1, 0);
}

TDBEdit *TfmLDokMDI::headEdit(QWidget *panel, const char *name, const char *field, int width)
{
    auto *e = new TDBEdit(panel);
    e->setObjectName(QLatin1String(name));
    e->setFixedWidth(width);
    const QString f = QLatin1String(field);
    // Without a dataset the field name is cleared too, so the control keeps no link to a field of
    // a module that is going away.
    FHeadBinders.push_back([e, f](db::DataSet *ds) {
        e->setDataSource(ds);
        e->setDataField(ds ? f : QString());
    });
    return e;
}

TDBText *TfmLDokMDI::headText(QWidget *panel, const char *name, const char *field, int width)
{
    auto *t = new TDBText(panel);
    t->setObjectName(QLatin1String(name));
    // A width of 0 leaves the text at its natural size. The width is only a minimum, so a longer
    // value can still stretch it, unlike the fixed width of the edits.
    if (width > 0) t->setMinimumWidth(width);
    const QString f = QLatin1String(field);
    FHeadBinders.push_back([t, f](db::DataSet *ds) { t->setDataSource(ds, f); });
    return t;
}

// The lookup combos take their lists when a module is attached.
TDBFieldLookupComboBox *TfmLDokMDI::headLookup(QWidget *panel, const char *name, const char *field, int width)
{
    auto *box = new TDBFieldLookupComboBox(panel);
    box->setObjectName(QLatin1String(name));
    box->setFixedWidth(width);
    box->setToolTip(QStringLiteral("otsimiseks/vaatamiseks vajuta Alt+O"));
    const QString f = QLatin1String(field);
    // Only the field is bound at this point; the combo stays without choices until its list
    // arrives.
    FHeadBinders.push_back([box, f](db::DataSet *ds) { box->bindField(ds, f); });
    return box;
}

// Each group: its label, data control, button and trailing text.
void TfmLDokMDI::headGroup(
    QHBoxLayout *row, const char *field, QLabel *label, QWidget *control, QWidget *button, QWidget *trailing)
{
    // The label becomes the control's buddy, so an access key in its title moves the focus there.
    // Button and trailing text are optional and may be null.
    if (label) {
        label->setBuddy(control);
        row->addWidget(label);
    }
    row->addWidget(control);
    if (button) row->addWidget(button);
    if (trailing) row->addWidget(trailing);
    row->addSpacing(4);
    // This record is what the layout uses later to show, hide and name the group. The field name
    // must be spelled as in the calls to Group, which compares it exactly.
    FGroups.push_back({ QLatin1String(field), label, control, button, trailing });
}

// A flowing panel lays its groups in a row: a hidden group leaves no gap, as
// the layout closes up.
QWidget *TfmLDokMDI::headPanel(QWidget *body, const char *name, bool flowing)
{
    QWidget *p = makePanel(body, name);
    // The body's layout is vertical, so the panels appear from top to bottom in the order they are
    // created. A panel that is not flowing gets no layout here, and the caller has to give it one.
    static_cast<QVBoxLayout *>(body->layout())->addWidget(p);
    if (flowing) rowLayout(p);
    return p;
}

void TfmLDokMDI::buildHead(QWidget *body)
{
    buildHeadDates(body);
    buildHeadParties(body);
    buildHeadTexts(body);
    buildHeadTerms(body);
    buildHeadTransport(body);

    // These panels have one row and share a height of 24 + 2 = 26. pnPohiandmed is missing from
    // the list on purpose: it has two rows, and layoutPohiandmed sets its height by how many of
    // them show.
    for (QWidget *p : { pnPartner, pnPartneriTegevuskoht, pnProjektLeping, pnSelgitus, pnKirjeldused,
             pnDokTegelikInfo, pnTarneMakse, pnSihtLahteLadu, pnEttemaks, pnKlientMaksis_Tagasi, panIntraStat,
             panTranspordiViisInfo })
        p->setFixedHeight(kPanelHeight + 2);
}

void TfmLDokMDI::buildHeadDates(QWidget *body)
{
    // The number, dates and terms, in two rows.
    pnPohiandmed = headPanel(body, "pnPohiandmed");
    auto *basic = new QVBoxLayout(pnPohiandmed);
    basic->setContentsMargins(0, 0, 0, 0);
    basic->setSpacing(0);
    auto *firstRow = new QWidget(pnPohiandmed);
    // layoutPohiandmed finds the two rows by these object names, so a changed name must be changed
    // there as well.
    firstRow->setObjectName(QStringLiteral("pnPohiandmedRida1"));
    auto *secondRow = new QWidget(pnPohiandmed);
    secondRow->setObjectName(QStringLiteral("pnPohiandmedRida2"));
    basic->addWidget(firstRow);
    basic->addWidget(secondRow);
    auto *r1 = rowLayout(firstRow);
    auto *r2 = rowLayout(secondRow);
    lbDokNr = makeLabel(firstRow, "lbDokNr", QStringLiteral("Dok.nr:"));
    dblbDokNr = headText(firstRow, "dblbDokNr", "DOK_NR", 80);
    headGroup(r1, "DOK_NR", lbDokNr, dblbDokNr);
    headGroup(r1, "DOK_KUUP", makeLabel(firstRow, "lbDokKuup", QString::fromUtf8("Kuupäev:")),
        headEdit(firstRow, "dbedDokKuup", "DOK_KUUP", 90));
    headGroup(r1, "MAKSUSTAMIS_KUUP",
        makeLabel(firstRow, "lbMaksustKuup", QString::fromUtf8("Maksustamiskuupäev:")),
        headEdit(firstRow, "dbedMaksusKuupaev", "MAKSUSTAMIS_KUUP", 90));
    headGroup(r1, "MAKSETAHTAEG", makeLabel(firstRow, "lblMAKSETAHTAEG", QString::fromUtf8("Maksetähtaeg:")),
        headEdit(firstRow, "dbedMAKSETAHTAEG", "MAKSETAHTAEG", 90));
    r1->addStretch(1);
    headGroup(r2, "DOK_KUUP_2", makeLabel(secondRow, "lbDokKuup_2", QString::fromUtf8("Kuupäev 2:")),
        headEdit(secondRow, "dbedDokKuup_2", "DOK_KUUP_2", 90));
    headGroup(r2, "DOK_KUUP_3", makeLabel(secondRow, "lbDokKuup_3", QString::fromUtf8("Kuupäev 3:")),
        headEdit(secondRow, "dbedDokKuup_3", "DOK_KUUP_3", 90));
    // The delivery date starts in the second row, but layoutPohiandmed may move its label and edit
    // into the first.
    headGroup(r2, "TARNETAHTAEG", makeLabel(secondRow, "lblTARNETAHTAEG", QString::fromUtf8("Tarnetähtaeg:")),
        headEdit(secondRow, "dbedTARNETAHTAEG", "TARNETAHTAEG", 90));
    r2->addStretch(1);
}

void TfmLDokMDI::buildHeadParties(QWidget *body)
{
    pnPartner = headPanel(body, "pnPartner");
    auto *partner = rowLayout(pnPartner);
    // dbedPartID is kept as a member so that the text rule below can be attached to it.
    dbedPartID = headEdit(pnPartner, "dbedPartID", "PART_ID", 80);
    // The partner by the code the user typed, never by the internal key.
    dbedPartID->ShownText = [this](const db::Field &field, bool display) {
        // Without a module the field's plain text is shown, so the edit can still be painted while
        // nothing is attached.
        return FDesktop ? FDesktop->PartnerCodeText(field, display) : field.Text(display);
    };
    btOtsiPartner = makeButton(pnPartner, "btOtsiPartner");
    dblbPartNimi = headText(pnPartner, "dblbPartNimi", "PART_NIMI", 260);
    auto *partCode = headText(pnPartner, "dblbPartKood", "PART_KOOD", 70);
    headGroup(partner, "PART_ID", makeLabel(pnPartner, "lbPartner", QStringLiteral("Partner:")), dbedPartID,
        btOtsiPartner, partCode);
    // The partner's name is added outside the group, so hiding PART_ID does not hide it. Inserting
    // at the count is the same as appending.
    partner->insertWidget(partner->count(), dblbPartNimi);
    headGroup(partner, "SOODUSTUS", makeLabel(pnPartner, "lbSoodustus", QStringLiteral("Soodustus:")),
        headEdit(pnPartner, "dbedSoodustus", "SOODUSTUS", 50));
    dbedValuuta = headEdit(pnPartner, "dbedValuuta", "VAL_KOOD", 50);
    btOtsiValuuta = makeButton(pnPartner, "btOtsiValuuta");
    dblbValNimi = headText(pnPartner, "dblbValNimi", "VAL_NIMI", 120);
    headGroup(partner, "VAL_KOOD", makeLabel(pnPartner, "lbValuuta", QStringLiteral("Valuuta:")), dbedValuuta,
        btOtsiValuuta, dblbValNimi);
    partner->addStretch(1);

    pnPartneriTegevuskoht = headPanel(body, "pnPartneriTegevuskoht");
    auto *place = rowLayout(pnPartneriTegevuskoht);
    headGroup(place, "PART_KOHT_ID",
        makeLabel(pnPartneriTegevuskoht, "lbTarneKoht", QStringLiteral("Tarnekoht:")),
        headEdit(pnPartneriTegevuskoht, "dbedPartKohtID", "PART_KOHT_ID", 70),
        makeButton(pnPartneriTegevuskoht, "btOtsiTarneAadress"),
        headText(pnPartneriTegevuskoht, "dblbPartKohtNimi", "TARNE_TELEFON", 100));
    // The address belongs to no group either. layoutFixedPanels looks it up by its object name and
    // makes it follow the visibility of PART_KOHT_ID.
    place->addWidget(headText(pnPartneriTegevuskoht, "dblbParKohtAadress", "TARNE_AADRESS", 200));
    headGroup(place, "ISIK_ID",
        makeLabel(pnPartneriTegevuskoht, "lblPartKontIsik", QStringLiteral("Partneri kontaktisik")),
        headEdit(pnPartneriTegevuskoht, "dbedISIK_ID", "ISIK_ID", 70),
        makeButton(pnPartneriTegevuskoht, "btOtsiPartKontIsik"),
        headText(pnPartneriTegevuskoht, "dblbPartKontIsikNimi", "ISIK_NIMI", 160));
    place->addStretch(1);

    pnProjektLeping = headPanel(body, "pnProjektLeping");
    auto *project = rowLayout(pnProjektLeping);
    headGroup(project, "PROJEKT_ID", makeLabel(pnProjektLeping, "lbProjekt", QStringLiteral("Projekt:")),
        headEdit(pnProjektLeping, "dbedProjekt", "PROJEKT_ID", 70),
        makeButton(pnProjektLeping, "btOtsiProjekt"),
        headText(pnProjektLeping, "dblbProjektNimi", "PROJEKT_NIMI", 140));
    headGroup(project, "LEPING_ID", makeLabel(pnProjektLeping, "lbLeping", QStringLiteral("Leping:")),
        headEdit(pnProjektLeping, "dbedLeping", "LEPING_ID", 70), makeButton(pnProjektLeping, "btOtsiLeping"),
        headText(pnProjektLeping, "dblbLepingNimi", "LEPING_NIMI", 140));
    headGroup(project, "VIITENUMBER",
        makeLabel(pnProjektLeping, "lbViiteNumber", QStringLiteral("Viitenumber:")),
        headEdit(pnProjektLeping, "dbedViiteNumber", "VIITENUMBER", 110));
    headGroup(project, "OSTU_VIIDE",
        makeLabel(pnProjektLeping, "lbOstuViiteNumber", QStringLiteral("Ostu viide:")),
        headEdit(pnProjektLeping, "dbedOstuViiteNumber", "OSTU_VIIDE", 110));
    project->addStretch(1);
}

void TfmLDokMDI::buildHeadTexts(QWidget *body)
{
    pnSelgitus = headPanel(body, "pnSelgitus", true);
    headGroup(rowOf(pnSelgitus), "SELGITUS", makeLabel(pnSelgitus, "lbSelgitus", QStringLiteral("Selgitus:")),
        headEdit(pnSelgitus, "dbedSelgitus", "SELGITUS", 420));
    headGroup(rowOf(pnSelgitus), "OBJKL_KOOD", makeLabel(pnSelgitus, "lbObkl", QStringLiteral("Obkl")),
        headEdit(pnSelgitus, "dbedOBKL_KOOD", "OBJKL_KOOD", 90), makeButton(pnSelgitus, "btOtsiObkl"),
        headText(pnSelgitus, "dblbObklNimi", "OBJKL_NIMI", 160));
    rowOf(pnSelgitus)->addStretch(1);

    pnKirjeldused = headPanel(body, "pnKirjeldused", true);
    // The number goes into the field and all the control names: the second pass binds
    // L_DOK_KIRJELDUS2 and makes lbKirjeldus2, dbedKirjeldus2 and btEditKirjeldus2.
    for (int i = 1; i <= 3; ++i) {
        const QByteArray n = QByteArray::number(i);
        const QByteArray field = "L_DOK_KIRJELDUS" + n;
        auto *t = headText(pnKirjeldused, ("dbedKirjeldus" + n).constData(), field.constData(), 160);
        // These texts cannot be typed into; the hand cursor tells the user that they react to a
        // click.
        t->setCursor(Qt::PointingHandCursor);
        headGroup(rowOf(pnKirjeldused), field.constData(),
            makeLabel(pnKirjeldused, ("lbKirjeldus" + n).constData(), QStringLiteral("Kirjeldus %1:").arg(i)),
            t, makeButton(pnKirjeldused, ("btEditKirjeldus" + n).constData()));
    }
    rowOf(pnKirjeldused)->addStretch(1);

    pnDokTegelikInfo = headPanel(body, "pnDokTegelikInfo", true);
    headGroup(rowOf(pnDokTegelikInfo), "DOK_TEG_NIMI",
        makeLabel(pnDokTegelikInfo, "lbDokTegNimi", QStringLiteral("Dokument:")),
        headEdit(pnDokTegelikInfo, "dbedDokTegNimi", "DOK_TEG_NIMI", 160));
    headGroup(rowOf(pnDokTegelikInfo), "DOK_TEG_NR",
        makeLabel(pnDokTegelikInfo, "lbDokTegNr", QStringLiteral("Nr:")),
        headEdit(pnDokTegelikInfo, "dbedDokTegNr", "DOK_TEG_NR", 110));
    headGroup(rowOf(pnDokTegelikInfo), "KREDITEERITUD_ID",
        makeLabel(pnDokTegelikInfo, "lbKrediteeritudID", QStringLiteral("Krediteeritud:")),
        headText(pnDokTegelikInfo, "dbtKrediteeritudID", "KREDITEERITUD_ID", 80));
    rowOf(pnDokTegelikInfo)->addStretch(1);
}

void TfmLDokMDI::buildHeadTerms(QWidget *body)
{
    pnTarneMakse = headPanel(body, "pnTarneMakse", true);
    headGroup(rowOf(pnTarneMakse), "TARNE_T_ID",
        makeLabel(pnTarneMakse, "lbTarneTingimus", QStringLiteral("Tarnetingimus:")),
        dbluTarneTingimus = headLookup(pnTarneMakse, "dbluTarneTingimus", "TARNE_T_ID", 150));
    // The card button is entered as the button of the MAKSE_T_ID group, so layoutFieldGroup shows
    // and hides it with the term. layoutByKind then overrides that according to TahabLaekumist.
    btKaardiMakseInfo = makeButton(pnTarneMakse, "btKaardiMakseInfo", QStringLiteral("?"));
    btKaardiMakseInfo->setAutoRaise(true);
    btKaardiMakseInfo->setToolTip(QStringLiteral("Kaardimakse info"));
    headGroup(rowOf(pnTarneMakse), "MAKSE_T_ID",
        makeLabel(pnTarneMakse, "lbMakseTingimus", QStringLiteral("Maksetingimus:")),
        dbluMakseTingimus = headLookup(pnTarneMakse, "dbluMakseTingimus", "MAKSE_T_ID", 150),
        btKaardiMakseInfo);
    headGroup(rowOf(pnTarneMakse), "HK_ID",
        makeLabel(pnTarneMakse, "lbHinnakiri", QStringLiteral("Hinnakiri:")),
        dbluHinnakiri = headLookup(pnTarneMakse, "dbluHinnakiri", "HK_ID", 200));
    rowOf(pnTarneMakse)->addStretch(1);

    pnSihtLahteLadu = headPanel(body, "pnSihtLahteLadu", true);
    headGroup(rowOf(pnSihtLahteLadu), "SIHT_LADU",
        makeLabel(pnSihtLahteLadu, "lbSihtLadu", QStringLiteral("Sihtladu:")),
        dbluSihtLadu = headLookup(pnSihtLahteLadu, "dbluSihtLadu", "SIHT_LADU", 200));
    headGroup(rowOf(pnSihtLahteLadu), "LAHTE_LADU",
        makeLabel(pnSihtLahteLadu, "lbLahteLadu", QString::fromUtf8("Lähteladu:")),
        dbluLahteLadu = headLookup(pnSihtLahteLadu, "dbluLahteLadu", "LAHTE_LADU", 200));
    headGroup(rowOf(pnSihtLahteLadu), "AGENT_ID",
        makeLabel(pnSihtLahteLadu, "lbAgent", QStringLiteral("Agent:")),
        headEdit(pnSihtLahteLadu, "dbedAgentID", "AGENT_ID", 70), makeButton(pnSihtLahteLadu, "btOtsiAgent"),
        headText(pnSihtLahteLadu, "dblbAgentNimi", "AGENT_NIMI", 160));
    rowOf(pnSihtLahteLadu)->addStretch(1);

    pnEttemaks = headPanel(body, "pnEttemaks", true);
    // The middle text is the common part of the two object names: EttemProts gives lblEttemProts
    // and dbedEttemProts.
    const std::tuple<const char *, const char *, const char *> prepayment[] = {
        { "ETTEMAKSU_PROTSENT", "EttemProts", "Ettemaksu %:" },
        { "ETTEMAKS_VAL", "EttemaksVal", "Ettemaks:" },
        { "ETTEMAKS_LAEKUNUD_VAL", "EttemaksLaekunudVal", "Laekunud:" },
        { "ETTEMAKS_LAEKUNUD_KMTA_VAL", "EttemaksLaekunudKMtaVal", "Laekunud km-ta:" },
        { "ETTEMAKS_LAEKUNUD_KUUP", "EttemaksLaekunudKuup", "Laekumise kuup.:" },
    };
    for (const auto &[field, name, caption] : prepayment) {
        const QByteArray n(name);
        headGroup(rowOf(pnEttemaks), field,
            makeLabel(pnEttemaks, ("lbl" + n).constData(), QString::fromUtf8(caption)),
            headEdit(pnEttemaks, ("dbed" + n).constData(), field, 90));
    }
    rowOf(pnEttemaks)->addStretch(1);

    pnKlientMaksis_Tagasi = headPanel(body, "pnKlientMaksis_Tagasi", true);
    headGroup(rowOf(pnKlientMaksis_Tagasi), "KLIENT_MAKSIS_VAL",
        makeLabel(pnKlientMaksis_Tagasi, "lblKlientMaksisVal", QStringLiteral("Klient maksis:")),
        headEdit(pnKlientMaksis_Tagasi, "dbedKlientMaksisVal", "KLIENT_MAKSIS_VAL", 90));
    headGroup(rowOf(pnKlientMaksis_Tagasi), "KLIENDILE_TAGASI_VAL",
        makeLabel(pnKlientMaksis_Tagasi, "lblKliendileTagasiVal", QStringLiteral("Kliendile tagasi:")),
        headEdit(pnKlientMaksis_Tagasi, "dbedKliendileTagasiVal", "KLIENDILE_TAGASI_VAL", 90));
    rowOf(pnKlientMaksis_Tagasi)->addStretch(1);
}

void TfmLDokMDI::buildHeadTransport(QWidget *body)
{
    // The transport panels flow, so a kind that uses only one of their fields shows it at the left
    // without gaps, and a panel whose fields are all hidden disappears in layoutByKind.
    panIntraStat = headPanel(body, "panIntraStat", true);
    headGroup(rowOf(panIntraStat), "ISTAT_TEH_LIIK_KOOD",
        makeLabel(panIntraStat, "lblIntraStatTehLiik", QStringLiteral("Intrastat teh.liik")),
        headEdit(panIntraStat, "dbedISTAT_TEH_LIIK_KOOD", "ISTAT_TEH_LIIK_KOOD", 60));
    headGroup(rowOf(panIntraStat), "INCOTERM_KOOD",
        makeLabel(panIntraStat, "lblTarneKlausel", QStringLiteral("Tarneklausel")),
        headEdit(panIntraStat, "dbedINCOTERM_KOOD", "INCOTERM_KOOD", 60));
    headGroup(rowOf(panIntraStat), "INCOTERM_KOHT",
        makeLabel(panIntraStat, "lblTarneKoht", QStringLiteral("-koht")),
        headEdit(panIntraStat, "dbedINCOTERM_KOHT", "INCOTERM_KOHT", 120));
    headGroup(rowOf(panIntraStat), "TRANSP_LIIK_ID",
        makeLabel(panIntraStat, "lblTranspordiLiik", QStringLiteral("Transpordiliik")),
        headEdit(panIntraStat, "dbedTRANSP_LIIK_ID", "TRANSP_LIIK_ID", 60));
    rowOf(panIntraStat)->addStretch(1);

    panTranspordiViisInfo = headPanel(body, "panTranspordiViisInfo", true);
    headGroup(rowOf(panTranspordiViisInfo), "W_TRANSPORT_METHODS_ID",
        makeLabel(panTranspordiViisInfo, "lblTranspordiViis", QStringLiteral("Transpordiviis")),
        headEdit(panTranspordiViisInfo, "dbedTranspordiViis", "W_TRANSPORT_METHODS_ID", 70),
        makeButton(panTranspordiViisInfo, "btOtsiTranspordiViis"));
    headGroup(rowOf(panTranspordiViisInfo), "TRANSPORT_NOTES",
        makeLabel(panTranspordiViisInfo, "lblTranspordiLisaInfo", QStringLiteral("Transpordi lisainfo")),
        headEdit(panTranspordiViisInfo, "dbedTranspordiLisaInfo", "TRANSPORT_NOTES", 300));
    rowOf(panTranspordiViisInfo)->addStretch(1);
}

void TfmLDokMDI::buildBottom(QWidget *parent)
{
    Panel3 = makePanel(parent, "Panel3");
    auto *bottom = new QVBoxLayout(Panel3);
    bottom->setContentsMargins(0, 0, 0, 0);
    bottom->setSpacing(0);
    // The upper part puts the two grids and the totals side by side, with the control row beneath.
    // The layout is created without a parent because addLayout takes it over.
    auto *upper = new QHBoxLayout;
    upper->setContentsMargins(0, 0, 0, 0);
    bottom->addLayout(upper, 1);

    Splitter2 = new QSplitter(Qt::Horizontal, Panel3);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    upper->addWidget(Splitter2, 1);
    buildBottomAreas();
    buildTotals(upper);
    buildControlRow(bottom);
}

void TfmLDokMDI::buildBottomAreas()
{

    // Builds one area of caption, grid and button row, and hands the parts back through the
    // reference parameters, since each area has members of its own. The captions carry the address
    // of the member that is to receive each button.
    auto area = [&](const char *holder, const char *caption, const char *grid, const char *buttons,
                    QLabel *&captionOut, QTableView *&gridOut, QWidget *&buttonsOut,
                    std::initializer_list<std::tuple<QPushButton **, const char *, QString>> captions) {
        QWidget *h = makePanel(Splitter2, holder);
        auto *v = new QVBoxLayout(h);
        v->setContentsMargins(0, 0, 0, 0);
        v->setSpacing(0);
        captionOut = makeLabel(h, caption, QString());
        setBold(captionOut);
        v->addWidget(captionOut);
        gridOut = new TDataSetGrid(h);
        gridOut->setObjectName(QLatin1String(grid));
        v->addWidget(gridOut, 1);
        buttonsOut = makePanel(h, buttons);
        auto *b = rowLayout(buttonsOut);
        for (const auto &[member, name, c] : captions) {
            auto *button = new QPushButton(c, buttonsOut);
            button->setObjectName(QLatin1String(name));
            // The buttons start disabled and stay so until their command finds that they can be
            // used.
            button->setEnabled(false);
            b->addWidget(button);
            *member = button;
        }
        b->addStretch(1);
        v->addWidget(buttonsOut);
        return h;
    };
    pnKaibemaksuHolder = area("pnKaibemaksuHolder", "pnKaibemaksuCaption", "grKaibemaksud",
        "pnKaibemaksuNupud", pnKaibemaksuCaption, grKaibemaksud, pnKaibemaksuNupud,
        { { &btLisaKaibemaks, "btLisaKaibemaks", QStringLiteral("Lisa") },
            { &btKustutaKaibemaks, "btKustutaKaibemaks", QStringLiteral("Kustuta") } });
    pnLisaKuludHolder = area("pnLisaKuludHolder", "pnLisakuluCaption", "grLisaKulud", "pnLisakuluNupud",
        pnLisakuluCaption, grLisaKulud, pnLisakuluNupud,
        { { &btLisaLisakulu, "btLisaLisakulu", QStringLiteral("Lisa") },
            { &btKustutaLisakulu, "btKustutaLisakulu", QStringLiteral("Kustuta") },
            { &btMuudaLIsakulu, "btMuudaLIsakulu", QStringLiteral("Muuda") } });
}

void TfmLDokMDI::buildTotals(QHBoxLayout *upper)
{
    pnInvoiceTotals = makePanel(Panel3, "pnInvoiceTotals");
    upper->addWidget(pnInvoiceTotals);
    auto *totals = new QGridLayout(pnInvoiceTotals);
    totals->setContentsMargins(4, 2, 4, 2);
    totals->setHorizontalSpacing(6);
    totals->setVerticalSpacing(1);
    // Each entry gives the field in the document's currency, the field in the base currency and,
    // for the two rows that can be typed into, the object name of an edit. KAUBA_SOETUS has no
    // currency field and stands in both places; layoutTotals hides the first.
    const std::tuple<const char *, const char *, const char *> rows[] = {
        { "KAUBAD_KOKKU_VAL", "KAUBAD_KOKKU", nullptr },
        { "SOETUSE_LISAKULUD_VAL", "SOETUSE_LISAKULUD", nullptr },
        { "MUUD_LISAKULUD_VAL", "MUUD_LISAKULUD", nullptr },
        { "YLD_KULUD_VAL", "YLD_KULUD", "dbedYldKuludVal" },
        { "KOKKU_KM_TA_VAL", "KOKKU_KM_TA", nullptr },
        { "KOKKU_KM_MAKSUST_VAL", "KOKKU_KM_MAKSUST", nullptr },
        { "KAIBEMAKS_VAL", "KAIBEMAKS", nullptr },
        { "KOKKU_KM_MAKSUST_KAIBEMAKS_VAL", "KOKKU_KM_MAKSUST_KAIBEMAKS", nullptr },
        { "KOKKU_KMGA_VAL", "KOKKU_KMGA", nullptr },
        { "YMARDUS_VAL", "YMARDUS", "dbedYmardusVal" },
        { "KOIK_KOKKU_VAL", "KOIK_KOKKU", nullptr },
        { "DOK_TASUMISELE_KUULUB_VAL", "DOK_TASUMISELE_KUULUB", nullptr },
        { "KAUBA_SOETUS", "KAUBA_SOETUS", nullptr },
    };
    int r = 0;
    for (const auto &[currency, base, twin] : rows) {
        TTotalRow row;
        row.CurrencyName = QLatin1String(currency);
        row.BaseName = QLatin1String(base);
        row.Label = makeLabel(pnInvoiceTotals, ("lb" + QByteArray(currency)).constData(), QString());
        row.Currency = new TDBText(pnInvoiceTotals);
        row.Currency->setObjectName(QStringLiteral("dblb") + row.CurrencyName);
        row.Currency->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.Currency->setMinimumWidth(90);
        row.Base = new TDBText(pnInvoiceTotals);
        row.Base->setObjectName(QStringLiteral("dblb") + row.BaseName);
        row.Base->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        row.Base->setMinimumWidth(90);
        totals->addWidget(row.Label, r, 0);
        totals->addWidget(row.Currency, r, 1);
        if (twin) {
            row.Twin = new TDBEdit(pnInvoiceTotals);
            row.Twin->setObjectName(QLatin1String(twin));
            row.Twin->setFixedWidth(90);
            row.Twin->setAlignment(Qt::AlignRight);
            // The edit shares its grid cell with the currency text. layoutTotals shows at most one
            // of the two, depending on whether the form lets the value be changed.
            totals->addWidget(row.Twin, r, 1);
        }
        totals->addWidget(row.Base, r, 2);
        for (QWidget *w : std::initializer_list<QWidget *> { row.Label, row.Currency, row.Base, row.Twin })
            if (w) setBold(w);
        // The binder copies names and pointers, because row is local to this pass of the loop and
        // a reference to it would dangle by the time the binder runs.
        const QString cf = row.CurrencyName, bf = row.BaseName;
        TDBText *ct = row.Currency, *bt = row.Base;
        TDBEdit *te = row.Twin;
        FHeadBinders.push_back([ct, bt, te, cf, bf](db::DataSet *ds) {
            ct->setDataSource(ds, cf);
            bt->setDataSource(ds, bf);
            if (te) {
                te->setDataSource(ds);
                te->setDataField(ds ? cf : QString());
            }
        });
        FTotals.push_back(row);
        ++r;
    }
    // After the 13 rows numbered 0 to 12, r is 13. That empty row takes the spare height and keeps
    // the totals together at the top.
    totals->setRowStretch(r, 1);
}

void TfmLDokMDI::buildControlRow(QVBoxLayout *bottom)
{
    pnControl = makePanel(Panel3, "pnControl");
    pnControl->setFixedHeight(32);
    auto *control = rowLayout(pnControl);
    btSobib = new QPushButton(QStringLiteral("&Sobib"), pnControl);
    btSobib->setObjectName(QStringLiteral("btSobib"));
    btCancel = new QPushButton(QString::fromUtf8("&Tühista"), pnControl);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btMuuda = new QPushButton(QStringLiteral("&Muuda"), pnControl);
    btMuuda->setObjectName(QStringLiteral("btMuuda"));
    // Confirming, cancelling and editing come with the window's commands.
    for (QPushButton *b : { btSobib, btCancel, btMuuda }) {
        b->setEnabled(false);
        control->addWidget(b);
    }
    control->addSpacing(8);
    const std::tuple<const char *, const char *, const char *, QString> footer[] = {
        { "MADE", "lbKoostatud", "dblbKoostatud", QStringLiteral("Koostatud:") },
        { "MADE_BY", "lbKoostaja", "dblbKoostaja", QStringLiteral("Koostaja:") },
        { "DELETED", "lbKustutatud", "dblbKustutatud", QStringLiteral("Kustutatud:") },
        { "DELETED_BY", "lbKustutaja", "dblbKustutaja", QStringLiteral("Kustutaja:") },
        { "STATE", "lbSeisund", "dblbSeisund", QStringLiteral("Seisund:") },
        { "VERSIOON", "lbVersioon", "dblbVersioon", QStringLiteral("Versioon:") },
    };
    for (const auto &[field, labelName, textName, caption] : footer) {
        QLabel *label = makeLabel(pnControl, labelName, caption);
        auto *t = new TDBText(pnControl);
        t->setObjectName(QLatin1String(textName));
        const QString f = QLatin1String(field);
        // The state is shown by its name: room for the longest, so that the
        // window fitted to a new document still fits it once it changes.
        if (f == QLatin1String("STATE")) {
            // The width of the widest state name from 0 to 5 is reserved. If a further state is
            // introduced, the loop has to cover it, or its name may not fit.
            int widest = 0;
            for (int state = 0; state <= 5; ++state)
                widest = std::max(widest, t->fontMetrics().horizontalAdvance(GetDokStateText(state)));
            t->setMinimumWidth(widest);
        }
        FHeadBinders.push_back([t, f](db::DataSet *ds) { t->setDataSource(ds, f); });
        control->addWidget(label);
        control->addWidget(t);
        FFooter.emplace_back(label, t);
        // The label carries its field name as a property, from which layoutFooter finds the form's
        // entry for the pair.
        label->setProperty("ldokField", f);
    }
    control->addStretch(1);
    lbNetto = makeLabel(pnControl, "lbNetto", QStringLiteral("Neto (kg):"));
    lbBrutto = makeLabel(pnControl, "lbBrutto", QStringLiteral("Brutto(kg):"));
    control->addWidget(lbNetto);
    control->addWidget(lbBrutto);
    bottom->addWidget(pnControl);
}

// --- binding ------------------------------------------------------------------------------------

void TfmLDokMDI::AttachDesktop(TdmLDokDesktop *module)
{
    // Before another module is taken, or none, the controls and the three grid models let go of
    // the old one. The user count of the old module is not lowered here; releaseModule does that
    // before it calls this.
    if (FDesktop) {
        detachLookupHandlers(FDesktop);
        bindControls(nullptr);
        if (FRowsModel) FRowsModel->setDataSet(nullptr);
        if (FVatModel) FVatModel->setDataSet(nullptr);
        if (FExtraModel) FExtraModel->setDataSet(nullptr);
    }
    FDesktop = module;
    if (!module) return;
    // This count is the window's share in the module. Each attachment has to be matched by one
    // decrement, or the module would be kept for good or deleted while still in use.
    ++module->UseCount;
    bindControls(&module->quLDokHead);
    // The models are created once and later only pointed to another dataset, so the grids keep
    // their model and the columns set on it.
    if (!FRowsModel) {
        FRowsModel = new db::DataSetModel(nullptr, this);
        grRead->setModel(new TLDokGridModel(FRowsModel, grRead));
        FExtraModel = new db::DataSetModel(nullptr, this);
        grLisaKulud->setModel(new TLDokGridModel(FExtraModel, grLisaKulud));
        FVatModel = new db::DataSetModel(nullptr, this);
        grKaibemaksud->setModel(new TLDokGridModel(FVatModel, grKaibemaksud));
    }
    // Rows and extra costs get their datasets here. FVatModel does not, because the form decides
    // which VAT source is used; layoutGrids sets it.
    FRowsModel->setDataSet(&module->quLDokRead);
    FExtraModel->setDataSet(&module->quLDokLisa);
    // The module takes over the kind of the window's description, so titles, keys and lookups work
    // with the same two codes.
    if (FDesc) {
        module->DokTyypKood = FDesc->DOK_TYYP_KOOD;
        module->TehLiikKood = FDesc->TEH_LIIK_KOOD;
    }
    attachLookupHandlers(module);
}

void TfmLDokMDI::bindControls(db::DataSet *head)
{
    // Null is a valid argument and unbinds every control that left a binder.
    for (const auto &bind : FHeadBinders)
        bind(head);
}

// --- layout by kind ------------------------------------------------------------------------------

TDocFormDesc *TfmLDokMDI::form() const
{
    if (!FDesc) return nullptr;
    return &warehouse::ScreenFormOf(*FDesc);
}

TFormControlDesc *TfmLDokMDI::control(const QString &field) const
{
    TDocFormDesc *f = form();
    if (!f) return nullptr;
    // The names in the form are trimmed and compared without regard to case. Null means that the
    // form does not describe the field; the layout methods differ in what they make of that, from
    // hiding the control to leaving it as built.
    for (TFormControlDesc *c : f->Controls)
        if (c->FieldName.trimmed().compare(field, Qt::CaseInsensitive) == 0) return c;
    return nullptr;
}

const TfmLDokMDI::TFieldGroup *TfmLDokMDI::Group(const QString &field) const
{
    // The answer points into FGroups and is valid as long as no group is added. Groups are added
    // only while the head is built.
    for (const TFieldGroup &g : FGroups)
        if (g.Field == field) return &g;
    return nullptr;
}

QString TfmLDokMDI::expandTitle(const QString &title)
{
    // Without a module the tags cannot be filled, and the title is returned with them still in it.
    // Otherwise the text between the markers is trimmed and looked up as a variable of the module.
    if (!FDesktop) return title;
    return ExpandTags(
        title,
        [this](const QString &tag, bool &found) { return FDesktop->GetVarValue(tag.trimmed(), found); },
        QStringLiteral("<#"), QStringLiteral("#>"));
}

void TfmLDokMDI::takeTabPlace(QWidget *panel, bool shown)
{
    panel->setVisible(shown);
    // Only shown panels join the tab chain. Each is placed after the last shown one, so the order
    // of the calls in layoutByKind is the order in which Tab goes through the window.
    if (!shown) return;
    if (!FTabPanels.isEmpty()) setTabOrder(FTabPanels.last(), panel);
    FTabPanels << panel;
}

void TfmLDokMDI::layoutByKind()
{
    // This comes before the test for a form, so these texts are bold even in a window that has no
    // description.
    for (QWidget *w : std::initializer_list<QWidget *> { lbDokNr, dblbDokNr, dblbTehVal, dblbPohiVal })
        setBold(w);
    TDocFormDesc *f = form();
    // Without a form description everything stays as it was built.
    if (!f) return;
    FFormTitle = expandTitle(f->Caption);
    setWindowTitle(FFormTitle);

    takeTabPlace(pnPohiandmed, layoutPohiandmed());
    takeTabPlace(pnPartner, layoutFixedPanels(pnPartner));
    takeTabPlace(pnPartneriTegevuskoht, layoutFixedPanels(pnPartneriTegevuskoht));
    takeTabPlace(pnProjektLeping, layoutFixedPanels(pnProjektLeping));
    // Answers whether at least one field of the panel shows. The layout call stands before "||
    // shown" because the other way round it would be skipped after the first visible field,
    // leaving the rest as built.
    auto flowing = [this](std::initializer_list<const char *> fields) {
        bool shown = false;
        for (const char *field : fields)
            if (const TFieldGroup *g = Group(QLatin1String(field))) shown = layoutFieldGroup(*g) || shown;
        return shown;
    };
    takeTabPlace(pnSelgitus, flowing({ "SELGITUS", "OBJKL_KOOD" }));
    takeTabPlace(pnKirjeldused, flowing({ "L_DOK_KIRJELDUS1", "L_DOK_KIRJELDUS2", "L_DOK_KIRJELDUS3" }));
    takeTabPlace(pnDokTegelikInfo, flowing({ "DOK_TEG_NIMI", "DOK_TEG_NR", "KREDITEERITUD_ID" }));
    // The card button belongs to documents that expect a receipt only, and
    // stays with them even when the payment terms are not shown.
    const bool card = FDesktop && FDesktop->TahabLaekumist;
    takeTabPlace(pnTarneMakse, flowing({ "TARNE_T_ID", "MAKSE_T_ID", "HK_ID" }));
    // This must follow the layout of the MAKSE_T_ID group, which has just set the button's
    // visibility by the form.
    btKaardiMakseInfo->setVisible(card);
    takeTabPlace(pnSihtLahteLadu, flowing({ "SIHT_LADU", "LAHTE_LADU", "AGENT_ID" }));
    takeTabPlace(pnEttemaks,
        flowing({ "ETTEMAKSU_PROTSENT", "ETTEMAKS_VAL", "ETTEMAKS_LAEKUNUD_VAL", "ETTEMAKS_LAEKUNUD_KMTA_VAL",
            "ETTEMAKS_LAEKUNUD_KUUP" }));
    takeTabPlace(pnKlientMaksis_Tagasi, flowing({ "KLIENT_MAKSIS_VAL", "KLIENDILE_TAGASI_VAL" }));
    takeTabPlace(
        panIntraStat, flowing({ "ISTAT_TEH_LIIK_KOOD", "INCOTERM_KOOD", "INCOTERM_KOHT", "TRANSP_LIIK_ID" }));
    takeTabPlace(panTranspordiViisInfo, flowing({ "W_TRANSPORT_METHODS_ID", "TRANSPORT_NOTES" }));

    // layoutTotals has to run before layoutGrids: it sets FBottomHeight from the total rows, and
    // layoutGrids then raises it for the grids and adds the control row.
    layoutFooter();
    layoutTotals();
    layoutGrids();
}

bool TfmLDokMDI::layoutFieldGroup(const TFieldGroup &group)
{
    TFormControlDesc *c = control(group.Field);
    // A field the form does not describe is hidden. A described one that is visible but disabled
    // stays on screen greyed out, together with its button, so the value can be read but not
    // changed.
    const bool shown = c && c->Visible;
    const bool usable = shown && c->Enabled;
    if (group.Label) {
        if (shown) group.Label->setText(titleText(c->Label));
        group.Label->setVisible(shown);
    }
    group.Control->setVisible(shown);
    group.Control->setEnabled(usable);
    if (group.Button) {
        group.Button->setVisible(shown);
        group.Button->setEnabled(usable);
    }
    if (group.Trailing) group.Trailing->setVisible(shown);
    return shown;
}

bool TfmLDokMDI::layoutPohiandmed()
{
    QWidget *firstRow = pnPohiandmed->findChild<QWidget *>(QStringLiteral("pnPohiandmedRida1"));
    QWidget *secondRow = pnPohiandmed->findChild<QWidget *>(QStringLiteral("pnPohiandmedRida2"));
    bool first = false, second = false;
    // The number stays as designed when the form does not describe it.
    if (const TFieldGroup *g = Group(QStringLiteral("DOK_NR"))) {
        // A described number follows the form; an undescribed one stays visible and keeps the
        // first row open.
        if (TFormControlDesc *c = control(g->Field)) {
            g->Label->setVisible(c->Visible);
            g->Control->setVisible(c->Visible);
            if (c->Visible) g->Label->setText(titleText(c->Label));
            first = c->Visible;
        } else {
            first = true;
        }
    }
    // Shows or hides one date and answers whether it is shown. Unlike the number, a date the form
    // does not describe is hidden.
    auto date = [&](const char *field) {
        const TFieldGroup *g = Group(QLatin1String(field));
        TFormControlDesc *c = control(g->Field);
        const bool shown = c && c->Visible;
        g->Label->setVisible(shown);
        g->Control->setVisible(shown);
        g->Control->setEnabled(shown && c->Enabled);
        if (shown) g->Label->setText(titleText(c->Label));
        return shown;
    };
    // date is called before "|| first" so that it runs even when the row is already known to show;
    // otherwise the date would keep the state it was built with.
    first = date("DOK_KUUP") || first;
    first = date("MAKSUSTAMIS_KUUP") || first;
    const bool payment = date("MAKSETAHTAEG");
    first = payment || first;
    second = date("DOK_KUUP_2") || second;
    second = date("DOK_KUUP_3") || second;
    const bool delivery = date("TARNETAHTAEG");
    // Without a payment date the delivery date takes its place in the first row.
    const TFieldGroup *g = Group(QStringLiteral("TARNETAHTAEG"));
    auto *r1 = static_cast<QHBoxLayout *>(firstRow->layout());
    auto *r2 = static_cast<QHBoxLayout *>(secondRow->layout());
    if (delivery && !payment) {
        // The place is right after the hidden payment date. Each group in this row takes three
        // items, label, edit and spacing, so the payment edit is item 10 and at becomes 11.
        const int at = r1->indexOf(Group(QStringLiteral("MAKSETAHTAEG"))->Control) + 1;
        g->Label->setParent(firstRow);
        g->Control->setParent(firstRow);
        // The edit goes in first and the label second at the same index. The label pushes the edit
        // to 12 and so stands in front of it.
        r1->insertWidget(at, g->Control);
        r1->insertWidget(at, g->Label);
        // Qt hides a widget when its parent changes, so both have to be shown again.
        g->Label->show();
        g->Control->show();
        first = true;
    } else if (delivery) {
        second = true;
    }
    Q_UNUSED(r2);
    firstRow->setVisible(first);
    secondRow->setVisible(second);
    // Each visible row takes 26: both give 52, one gives 26 and none gives 0.
    pnPohiandmed->setFixedHeight((first ? kPanelHeight + 2 : 0) + (second ? kPanelHeight + 2 : 0));
    return first || second;
}

bool TfmLDokMDI::layoutFixedPanels(QWidget *panel)
{
    bool shown = false;
    auto designedVisible = [&](const char *field, bool designed) {
        // Partner and currency: shown unless the form hides them; their
        // buttons only where a value may be chosen. Their names always stay.
        const TFieldGroup *g = Group(QLatin1String(field));
        TFormControlDesc *c = control(g->Field);
        // Without a description the designed state holds, which is true for both fields handled
        // this way. Here a button of a disabled field is hidden, whereas layoutFieldGroup leaves
        // it visible but greyed out.
        const bool visible = c ? c->Visible : designed;
        const bool usable = c ? c->Visible && c->Enabled : designed;
        g->Label->setVisible(visible);
        if (c && c->Visible) g->Label->setText(titleText(c->Label));
        g->Control->setVisible(visible);
        g->Control->setEnabled(usable);
        if (g->Button) {
            g->Button->setVisible(usable);
            g->Button->setEnabled(usable);
        }
        return visible;
    };
    if (panel == pnPartner) {
        shown = designedVisible("PART_ID", true) || shown;
        // The discount follows the stricter rule: without a description it is hidden. Its group
        // has no button or trailing text to care for.
        const TFieldGroup *discount = Group(QStringLiteral("SOODUSTUS"));
        TFormControlDesc *c = control(discount->Field);
        const bool discountShown = c && c->Visible;
        discount->Label->setVisible(discountShown);
        discount->Control->setVisible(discountShown);
        discount->Control->setEnabled(discountShown && c->Enabled);
        if (discountShown) discount->Label->setText(titleText(c->Label));
        shown = discountShown || shown;
        shown = designedVisible("VAL_KOOD", true) || shown;
    } else if (panel == pnPartneriTegevuskoht) {
        shown = layoutFieldGroup(*Group(QStringLiteral("PART_KOHT_ID"))) || shown;
        // isVisibleTo is used because the window is not on screen yet. isVisible would answer
        // false for every control until then, and the address would stay hidden.
        panel->findChild<QWidget *>(QStringLiteral("dblbParKohtAadress"))
            ->setVisible(Group(QStringLiteral("PART_KOHT_ID"))->Control->isVisibleTo(panel));
        shown = layoutFieldGroup(*Group(QStringLiteral("ISIK_ID"))) || shown;
    } else {
        // This branch takes any panel that is not one of the two above; layoutByKind calls it with
        // pnProjektLeping.
        for (const char *field : { "PROJEKT_ID", "LEPING_ID", "VIITENUMBER", "OSTU_VIIDE" }) {
            const TFieldGroup *g = Group(QLatin1String(field));
            shown = layoutFieldGroup(*g) || shown;
            // Contract and project buttons stay with their group, usable or not.
            if (g->Button && g->Control->isVisibleTo(panel)) g->Button->setVisible(true);
        }
    }
    return shown;
}

void TfmLDokMDI::layoutFooter()
{
    for (const auto &[label, text] : FFooter) {
        TFormControlDesc *c = control(label->property("ldokField").toString());
        // A footer pair that the form does not mention stays as built, so the form has to describe
        // it to hide it.
        if (!c) continue;
        label->setVisible(c->Visible);
        text->setVisible(c->Visible);
    }
}

void TfmLDokMDI::layoutTotals()
{
    int shownRows = 0;
    FCurrencyShown = false;
    for (TTotalRow &row : FTotals) {
        // The label is emptied first so that the base column's title is used only when the
        // currency column gave none. Without this a title from an earlier layout would stay.
        row.Label->clear();
        TFormControlDesc *currency = control(row.CurrencyName);
        if (currency) {
            // The edit takes the place of the text only where the form shows the value and allows
            // changing it. In a read-only form the same row shows the plain text.
            row.TwinUsed = row.Twin && currency->Visible && currency->Enabled;
            row.Currency->setVisible(currency->Visible && !row.TwinUsed);
            if (row.Twin) row.Twin->setVisible(row.TwinUsed);
            if (currency->Visible) row.Label->setText(titleText(currency->Label));
        } else {
            row.TwinUsed = false;
            row.Currency->hide();
            if (row.Twin) row.Twin->hide();
        }
        TFormControlDesc *base = control(row.BaseName);
        if (base) {
            row.Base->setVisible(base->Visible);
            if (row.Label->text().isEmpty() && base->Visible) row.Label->setText(titleText(base->Label));
        } else {
            row.Base->hide();
        }
        // A row counts if either column is visible; its label stays even if only the base amount
        // shows.
        row.Shown = (currency && currency->Visible) || (base && base->Visible);
        row.Label->setVisible(row.Shown);
        if (row.Shown) ++shownRows;
        // Both columns of this row would show the same field, so only the base one is kept. The
        // row also does not count as having a currency amount.
        if (row.CurrencyName == QLatin1String("KAUBA_SOETUS"))
            row.Currency->hide();
        else if (row.Currency->isVisibleTo(pnInvoiceTotals))
            FCurrencyShown = true;
    }
    // Each shown row is reckoned at 20 plus 4 for the margins, so five rows make 104. layoutGrids
    // may raise this.
    FBottomHeight = shownRows * 20 + 4;
}

void TfmLDokMDI::layoutGrids()
{
    auto *f = dynamic_cast<TDocFormDescGrids *>(form());
    // A form description without grids leaves the grids, the VAT source and the bottom height as
    // they are.
    if (!f) return;
    if (TGridDesc *rows = f->FindGrid(QStringLiteral("L_DOK_READ"))) {
        warehouse::ApplyGridDesc(*grRead, *rows);
        // The order row number shows only on the kinds that fill orders from rows.
        if (FDesc && FDesc->TELL_OPT != 2 && FDesc->TELL_OPT != 4) {
            auto *model = static_cast<warehouse::TDocGridModel *>(grRead->model());
            for (int i = 0; i < model->columns().size(); ++i)
                if (model->columns()[i].FieldName.compare(QLatin1String("TELL_REA_NUM"), Qt::CaseInsensitive)
                    == 0) {
                    grRead->setColumnHidden(i, true);
                    break;
                }
        }
        takeTabPlace(Panel1, true);
    }
    bool vatShown = false, extraShown = false;
    if (TGridDesc *vat = f->FindGrid(QStringLiteral("L_DOK_KM"))) {
        if (vat->GridIsVisible && FDesktop) {
            // A description with its own SQL is served by quKMStatic, one without by quLDokKM. The
            // grid's model and the module's KMDataSet must point to the same query, because the
            // VAT variables, the VAT walk and the VAT totals all read KMDataSet and would
            // otherwise differ from what is on screen.
            db::Query *chosen = vat->SQL.isEmpty() ? &FDesktop->quLDokKM : &FDesktop->quKMStatic;
            FVatModel->setDataSet(chosen);
            FDesktop->KMDataSet = chosen;
            FDesktop->KMNahtav = true;
            pnKaibemaksuCaption->setText(vat->TableCaption);
            if (vat->GridEnabled)
                grKaibemaksud->setTabKeyNavigation(true);
            else
                pnKaibemaksuNupud->hide();
            warehouse::ApplyGridDesc(*grKaibemaksud, *vat);
            vatShown = true;
        } else if (!vat->GridIsVisible) {
            // Only a grid described as not visible hides its area; if the form has no such grid at
            // all, the area is left as built.
            pnKaibemaksuHolder->hide();
        }
    }
    if (TGridDesc *extra = f->FindGrid(QStringLiteral("L_LISA_KULUD"))) {
        if (extra->GridIsVisible) {
            pnLisakuluCaption->setText(extra->TableCaption);
            if (!extra->GridEnabled) pnLisakuluNupud->hide();
            warehouse::ApplyGridDesc(*grLisaKulud, *extra);
            extraShown = true;
        } else {
            pnLisaKuludHolder->hide();
        }
    }
    int grids = 0;
    if (extraShown) grids = pnLisakuluNupud->sizeHint().height() + 90;
    if (vatShown) grids = qMax(grids, pnKaibemaksuNupud->sizeHint().height() + 90);
    // Totals and grids stand side by side, so the higher of the two counts, and the control row is
    // added below. With 104 for the totals and a button row of 30, the grids need 120, and with
    // the 32 of the control row the bottom is 152.
    FBottomHeight = qMax(FBottomHeight, grids) + pnControl->height();
    Panel3->setMinimumHeight(FBottomHeight);
    Splitter1->setSizes({ 400, FBottomHeight });
}

void TfmLDokMDI::FormCreate()
{
    TfmMDIBaas::FormCreate();
    // Remembered settings may have left the bottom too low for the totals.
    if (FBottomHeight > 0 && Panel3->height() < FBottomHeight) {
        Panel3->setMinimumHeight(FBottomHeight);
        const QList<int> sizes = Splitter1->sizes();
        if (sizes.size() == 2)
            Splitter1->setSizes({ qMax(0, sizes[0] - (FBottomHeight - sizes[1])), FBottomHeight });
    }
}

// --- the router's view ---------------------------------------------------------------------------

int TfmLDokMDI::HeadId() const
{
    return FDesktop ? FDesktop->GetHeadId() : 0;
}

TDocDesc &TfmLDokMDI::Desc()
{
    // A kind or head is required by the callers of Desc and Head, which return references, so a
    // missing one is an error. Rows and DocTransaction return null instead, and their callers must
    // test it.
    if (!FDesc) throw EAppError(QStringLiteral("Dokumendi liik puudub"));
    return *FDesc;
}

db::DataSet &TfmLDokMDI::Head()
{
    if (!FDesktop) throw EAppError(QStringLiteral("Dokumendi andmemoodul puudub"));
    return FDesktop->quLDokHead;
}

db::DataSet *TfmLDokMDI::Rows()
{
    return FDesktop ? &FDesktop->quLDokRead : nullptr;
}

db::Transaction *TfmLDokMDI::DocTransaction()
{
    return FDesktop ? &FDesktop->trKanne : nullptr;
}

int TfmLDokMDI::DeleteDocument(bool checkPeriod, QString &resultText)
{
    resultText.clear();
    if (!FDesktop) return 0;
    // The period is checked before anything is deleted. The call's result is not looked at here,
    // so only an exception from it stops the deletion.
    if (checkPeriod) FDesktop->CheckPeriodLock();
    const int result = FDesktop->DeleteLDok();
    // 0 means done, and the text stays empty; any other result is put into words by the module.
    // Without a module the answer is also 0.
    if (result != 0) resultText = FDesktop->GetResultText(result);
    return result;
}

QString TfmLDokMDI::GetDokTyyp()
{
    return FDesktop ? FDesktop->DokTyypKood : QString();
}

QString TfmLDokMDI::GetTehLiik()
{
    return FDesktop ? FDesktop->TehLiikKood : QString();
}

QString TfmLDokMDI::GetFormKey()
{
    if (!FDesktop) return QString();
    // The kind of transaction becomes part of the key, so window settings are remembered
    // separately for each of them.
    return TfmMDIBaas::GetFormKey() + QLatin1Char('_') + GetTehLiik();
}

void TfmLDokMDI::RestoreFormPos()
{
    TfmMDIBaas::RestoreFormPos();
    TSaveCompList *list = SaveCompList();
    // The splitters join the list of remembered controls only if they are not there yet, so
    // restoring more than once does not enter them twice.
    for (QSplitter *s : { Splitter1, Splitter2 })
        if (!list->FindControl(s)) list->AddControl(s, s->objectName(), QString());
}

// --- closing ------------------------------------------------------------------------------------

void TfmLDokMDI::FormClose()
{
    // The base closes first, while the controls are still bound; after releaseModule they no
    // longer have a dataset.
    TfmMDIBaas::FormClose();
    releaseModule();
}

void TfmLDokMDI::releaseModule()
{
    // Set before anything can fail, so the destructor does not release a second time after an
    // error here.
    FReleased = true;
    TdmLDokDesktop *module = FDesktop;
    if (!module) return;
    QString error;
    try {
        // The id is read while the head is still open, since the destructor reports it after the
        // datasets are gone.
        FHeadIdAtClose = module->GetHeadId();
        db::DataSet &rows = module->quLDokRead;
        // A pending row is posted before the head is posted and closed. Posting runs the module's
        // calculations, and these may still need an open head.
        if (rows.Active() && rows.Editing()) rows.Post();
        postAndClose(module->quLDokHead);
        postAndClose(module->quLDokRead);
        if (module->KMDataSet) postAndClose(*module->KMDataSet);
        postAndClose(module->quLDokLisa);
        // The commit comes last so that it covers all the posts above. If one of them throws, the
        // commit is skipped along with the remaining steps.
        if (module->trKanne.InTransaction()) module->trKanne.CommitRetaining();
    } catch (const std::exception &e) {
        // The message is kept and thrown only at the end, because leaving now would skip giving
        // the module back.
        error = QString::fromLocal8Bit(e.what());
    }
    // The module is given back even when saving failed.
    --module->UseCount;
    if (module->UseCount <= 0) {
        // The controls and models are detached before the module is deleted, since they hold
        // pointers to its datasets. A module with other users is only detached.
        AttachDesktop(nullptr);
        delete module;
    } else {
        AttachDesktop(nullptr);
    }
    // By now the module is given back and FDesktop is null, so the caller can show the error
    // without anything left to undo.
    if (!error.isEmpty()) throw EAppError(error);
}

// --- the makers -----------------------------------------------------------------------------------

namespace warehouse
{

namespace
{

std::unique_ptr<TdmLDokDesktop> moduleOf(TDocDesc &desc)
{
    // The module is built on the two shared data modules by reference, so both must exist before
    // it is made.
    if (!dmTolvarMainData || !dmLaduMainData) throw EAppError(QStringLiteral("Andmemoodul puudub"));
    auto module = std::make_unique<TdmLDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
    module->SetTehLiik(desc.TEH_LIIK_KOOD);
    return module;
}

TLaduDocWindow *windowOf(std::unique_ptr<TdmLDokDesktop> module, TDocDesc &desc)
{
    // The window owns the module from here on, through its user count.
    auto *window = new TfmLDokMDI(nullptr, module.get(), &desc);
    // The pointer is given up only once the constructor has returned. If that throws, the
    // unique_ptr still owns the module and frees it.
    module.release();
    return window;
}

} // namespace

void InstallLDokWindow()
{
    TLaduDocMakers makers;
    makers.Open = [](TDocDesc &desc, int headId) {
        auto module = moduleOf(desc);
        // Opening answers 0 on success. On another result the exception carries the module's own
        // text, and the unique_ptr frees the module on the way out.
        const int result = module->OpenLDok(headId);
        if (result != 0) throw EAppError(module->GetResultText(result));
        return windowOf(std::move(module), desc);
    };
    makers.New = [](TDocDesc &desc, int familyId) {
        auto module = moduleOf(desc);
        const int result = module->NewLDok(familyId);
        // Creating uses the opposite convention: a positive result is success, while 0 and below
        // are failures.
        if (result <= 0) throw EAppError(module->GetResultText(result));
        return windowOf(std::move(module), desc);
    };
    makers.Delete = [](TDocDesc &desc, int headId, bool checkPeriod, QString &resultText) {
        // Deleting works on a module alone, without a window. Failures to open or to delete come
        // back as a result code with its text, not as an exception, and the module is freed at the
        // end in either case.
        auto module = moduleOf(desc);
        resultText.clear();
        const int opened = module->OpenLDok(headId);
        if (opened != 0) {
            resultText = module->GetResultText(opened);
            return opened;
        }
        if (checkPeriod) module->CheckPeriodLock();
        const int result = module->DeleteLDok();
        if (result != 0) resultText = module->GetResultText(result);
        return result;
    };
    // The makers are entered under the same number, 2, that LDokModuleDesc uses as the last part
    // of its search key; the two must be kept equal.
    InstallDocMakers(2, std::move(makers));
}

TDocDesc &LDokModuleDesc(const TdmLDokDesktop &module)
{
    TDocDescsModule *descs = dmLaduMainData ? dmLaduMainData->DocDescs.get() : nullptr;
    // The codes are trimmed because padded database values would miss the key. The description
    // returned belongs to the shared list, so callers must not delete it.
    TDocDesc *desc = descs
        ? descs->StockDocDescs.FindDesc({ module.DokTyypKood.trimmed(), module.TehLiikKood.trimmed(), 2 })
        : nullptr;
    if (!desc)
        throw EAppError(QStringLiteral("Dokumendiliiki %1/%2 pole laaditud")
                            .arg(module.DokTyypKood.trimmed(), module.TehLiikKood.trimmed()));
    return *desc;
}

void ShowLDokWindowInMain(TfmLDokMDI &window)
{
    QMdiArea *area = fmMainLadu ? fmMainLadu->MdiArea : nullptr;
    // With no MDI area to own a frame, the window stands alone, and Qt has to delete it on
    // closing, which also runs the destructor that reports the close.
    if (!area) window.setAttribute(Qt::WA_DeleteOnClose);
    if (QMdiSubWindow *frame = window.ShowInMdiArea(area)) area->setActiveSubWindow(frame);
}

} // namespace warehouse
