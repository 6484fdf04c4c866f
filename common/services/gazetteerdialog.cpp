/*
 * Lays out the address search window in code and runs its search, row choice and result hand-over.
 * btOtsiClick collects the filters and DoSearch passes them to the shared dmAadrOtsingMaaAmet,
 * whose own data set the grid then displays through m_model; btOkClick copies the current row's
 * parts into the public result strings. The data set's position and the grid's current row are
 * kept in step both ways, and a move ends in dsResultDataChange so that the apartment box follows
 * the row. m_current tells Enter whether to accept the row or to search again.
 */
#include "common/services/gazetteerdialog.h"

#include "common/services/gazetteer.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/datasetmodel.h"
#include "platform/ui/uiservice.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace
{

// These texts are both the captions in the list and the values btOtsiClick passes on, so they are
// not translated: with the first two checked the search gets "EHAK,TANAV".
const char *const kFeatures[] = { "EHAK", "TANAV", "EHITISHOONE", "KATASTRIYKSUS", "VAIKEKOHT" };

} // namespace

// Initial values are set before the signals are connected, so filling the box runs no handler.
TdlgAadrOtsingMaaAmet::TdlgAadrOtsingMaaAmet(
    QWidget *owner, const QString &text, bool searchOnShow, bool showFilters, bool offerPostalCode)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("dlgAadrOtsingMaaAmet"));
    setWindowTitle(_(QStringLiteral("Maa-ameti aadressiotsing")));

    auto *layout = new QVBoxLayout(this);
    panFilter = new QWidget(this);
    panFilter->setObjectName(QStringLiteral("panFilter"));
    auto *filter = new QGridLayout(panFilter);
    filter->setContentsMargins(0, 0, 0, 2);
    edOtsitav = new QLineEdit(panFilter);
    edOtsitav->setObjectName(QStringLiteral("edOtsitav"));
    btOtsi = new QPushButton(_(QStringLiteral("&Otsi")), panFilter);
    btOtsi->setObjectName(QStringLiteral("btOtsi"));
    cbAinultUnikaalsed = new QCheckBox(_(QStringLiteral("Ainult unikaalsed hooned")), panFilter);
    cbAinultUnikaalsed->setObjectName(QStringLiteral("cbAinultUnikaalsed"));
    cbOtsiAjaloolisedAadressid = new QCheckBox(_(QStringLiteral("Otsi ajaloolisi aadresse")), panFilter);
    cbOtsiAjaloolisedAadressid->setObjectName(QStringLiteral("cbOtsiAjaloolisedAadressid"));
    cbOtsiAjaloolisedAadressid->setChecked(true);
    cbOtsiPostiIndeks = new QCheckBox(_(QStringLiteral("Otsi postiindeks")), panFilter);
    cbOtsiPostiIndeks->setObjectName(QStringLiteral("cbOtsiPostiIndeks"));
    cblbFeatures = new QListWidget(panFilter);
    cblbFeatures->setObjectName(QStringLiteral("cblbFeatures"));
    // Two columns: the items run down and wrap into the next.
    cblbFeatures->setFlow(QListView::TopToBottom);
    cblbFeatures->setWrapping(true);
    cblbFeatures->setResizeMode(QListView::Adjust);
    for (const char *feature : kFeatures) {
        auto *item = new QListWidgetItem(QString::fromLatin1(feature), cblbFeatures);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(Qt::Unchecked);
    }
    // The row height comes from the first item, so the list must be filled before this. Three rows
    // fit: with rows of 18 and a frame of 1 the height is 18 * 3 + 2 + 4 = 60, and five features
    // wrap as three and two.
    const int rowHeight = cblbFeatures->sizeHintForRow(0);
    cblbFeatures->setFixedHeight(rowHeight * 3 + 2 * cblbFeatures->frameWidth() + 4);
    cblbFeatures->setFixedWidth(260);

    filter->addWidget(edOtsitav, 0, 0);
    filter->addWidget(btOtsi, 0, 1);
    filter->addWidget(cblbFeatures, 0, 2, 3, 1);
    filter->addWidget(cbAinultUnikaalsed, 1, 0);
    filter->addWidget(cbOtsiAjaloolisedAadressid, 2, 0);
    filter->addWidget(cbOtsiPostiIndeks, 3, 0);
    filter->setColumnStretch(0, 1);
    layout->addWidget(panFilter);

    grResult = new TDataSetGrid(this);
    grResult->setObjectName(QStringLiteral("grResult"));
    grResult->setSelectionBehavior(QAbstractItemView::SelectRows);
    grResult->setSelectionMode(QAbstractItemView::SingleSelection);
    grResult->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grResult->verticalHeader()->hide();
    m_model = new db::DataSetModel(nullptr, grResult);
    // setModel gives the grid a new selection model, so the currentRowChanged connection below has
    // to come after it. Searches later change only the data set inside m_model, which leaves that
    // connection standing.
    grResult->setModel(m_model);
    layout->addWidget(grResult, 1);

    auto *bottom = new QHBoxLayout;
    lblKorteriValik = new QLabel(_(QStringLiteral("&Korter:")), this);
    dblcbKorteriValik = new TDBLookupComboBox(this);
    dblcbKorteriValik->setObjectName(QStringLiteral("dblcbKorteriValik"));
    dblcbKorteriValik->KeyField = QStringLiteral("KorteriNr");
    dblcbKorteriValik->ListField = QStringLiteral("KorteriNr");
    dblcbKorteriValik->setMinimumWidth(120);
    lblKorteriValik->setBuddy(dblcbKorteriValik);
    btOk = new QPushButton(_(QStringLiteral("OK")), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    btCancel = new QPushButton(_(QStringLiteral("Loobu")), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    bottom->addWidget(lblKorteriValik);
    bottom->addWidget(dblcbKorteriValik);
    bottom->addStretch(1);
    bottom->addWidget(btOk);
    bottom->addWidget(btCancel);
    layout->addLayout(bottom);
    lblKorteriValik->hide();
    dblcbKorteriValik->hide();

    // Enter is the dialog's own (FormShortCut), never a default button's.
    for (QPushButton *button : { btOtsi, btOk, btCancel }) {
        button->setAutoDefault(false);
        button->setDefault(false);
    }

    // Hidden filters still take part in a search with their initial states: not unique-only, no
    // features, historical addresses included.
    if (!showFilters) {
        cbAinultUnikaalsed->hide();
        cblbFeatures->hide();
        cbOtsiAjaloolisedAadressid->hide();
    }
    cbOtsiPostiIndeks->setVisible(offerPostalCode);
    // btOkClick reads this box even while it is hidden, so the hidden box is the checked one.
    cbOtsiPostiIndeks->setChecked(!offerPostalCode);

    if (!text.isEmpty()) {
        edOtsitav->setText(text);
        m_searchOnShow = searchOnShow;
    }

    connect(btOtsi, &QPushButton::clicked, this, [this] { guarded(&TdlgAadrOtsingMaaAmet::btOtsiClick); });
    connect(btOk, &QPushButton::clicked, this, [this] { guarded(&TdlgAadrOtsingMaaAmet::btOkClick); });
    connect(
        grResult, &QTableView::doubleClicked, this, [this] { guarded(&TdlgAadrOtsingMaaAmet::btOkClick); });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(edOtsitav, &QLineEdit::textChanged, this, [this] { edOtsitavChange(); });
    connect(cbAinultUnikaalsed, &QCheckBox::toggled, this, [this] { edOtsitavChange(); });
    connect(cbOtsiAjaloolisedAadressid, &QCheckBox::toggled, this, [this] { edOtsitavChange(); });
    connect(cblbFeatures, &QListWidget::itemChanged, this, [this] { edOtsitavChange(); });
    connect(grResult->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            db::DataSet *set = gridDataSet();
            // Equal positions mean the data set moved first and the grid is only catching up, as
            // after FormShortCut or DoSearch; those call dsResultDataChange themselves.
            if (!set || !current.isValid() || set->RecNo() == current.row()) return;
            set->setRecNo(current.row());
            dsResultDataChange();
        });

    edOtsitav->installEventFilter(this);
    grResult->installEventFilter(this);
    // The children see keys before the dialog does and would use up arrows or Enter themselves,
    // hence a filter on each. Only widgets that exist by now are found, so this stays at the end
    // of the constructor.
    for (QWidget *child : findChildren<QWidget *>())
        if (child != edOtsitav && child != grResult) child->installEventFilter(this);
}

TdlgAadrOtsingMaaAmet::~TdlgAadrOtsingMaaAmet() = default;

// Runs a handler that may throw from a Qt signal or event, where an exception must not travel on
// into Qt's event loop. The message is shown inside the catch block, while there still is a
// current exception.
void TdlgAadrOtsingMaaAmet::guarded(void (TdlgAadrOtsingMaaAmet::*handler)())
{
    try {
        (this->*handler)();
    } catch (...) {
        ui::showCurrentException();
    }
}

// Null before the first search, and after one that failed or found nothing.
db::DataSet *TdlgAadrOtsingMaaAmet::gridDataSet() const
{
    return m_model->dataSet();
}

void TdlgAadrOtsingMaaAmet::btOtsiClick()
{
    QStringList features;
    for (int i = 0; i < cblbFeatures->count(); ++i)
        if (cblbFeatures->item(i)->checkState() == Qt::Checked) features << cblbFeatures->item(i)->text();
    // -1 leaves the history condition out of the request; 0 is sent.
    const int history = cbOtsiAjaloolisedAadressid->isChecked() ? -1 : 0;
    TMyHourGlass wait;
    // The new object is not stored here: DoSearch relies on the global being set by its
    // construction. Owned by the application, it outlives this dialog, so a later dialog can reuse
    // the last search it holds.
    if (!dmAadrOtsingMaaAmet) new TdmAadrOtsingMaaAmet(qApp);
    DoSearch(features.join(QLatin1Char(',')), history);
    // Reached only when DoSearch did not throw. An empty answer sets it too, but the grid then has
    // no data set and Enter searches again.
    m_current = true;
}

// Needs dmAadrOtsingMaaAmet to exist, which btOtsiClick sees to. An exception is passed on after
// the grid is detached, for guarded to show.
void TdlgAadrOtsingMaaAmet::DoSearch(const QString &features, int history)
{
    db::DataSet *found = nullptr;
    try {
        found = dmAadrOtsingMaaAmet->Search(
            edOtsitav->text(), cbAinultUnikaalsed->isChecked(), features, history);
    } catch (...) {
        // The module has let its rows go; the grid must not read them.
        m_model->setDataSet(nullptr);
        dsResultDataChange();
        throw;
    }
    m_model->setDataSet(found);
    if (!found) {
        dsResultDataChange();
        return;
    }
    // Widths follow the field's size in characters plus one: a DisplayWidth of 40 at 7 pixels a
    // character gives 287.
    for (int column = 0; column < m_model->columnCount(); ++column)
        if (const db::Field *field = m_model->fieldOfColumn(column))
            grResult->setColumnWidth(
                column, grResult->fontMetrics().averageCharWidth() * (field->DisplayWidth + 1));
    if (found->RecNo() >= 0) grResult->setCurrentIndex(m_model->index(found->RecNo(), 0));
    // The list source must be in place before dsResultDataChange, which reloads the box from it.
    dblcbKorteriValik->ListSource = &dmAadrOtsingMaaAmet->cdsResultKorterid;
    dsResultDataChange();
    // FormShortCut declines Enter while a button has the focus, so with the focus left on btOtsi
    // the next Enter would not accept the row.
    grResult->setFocus();
}

void TdlgAadrOtsingMaaAmet::dsResultDataChange()
{
    const bool apartments
        = gridDataSet() && dmAadrOtsingMaaAmet && !dmAadrOtsingMaaAmet->cdsResultKorterid.IsEmpty();
    if (apartments) {
        dblcbKorteriValik->reloadList();
        // A pick made for the previous row must not carry over to this one.
        dblcbKorteriValik->setKeyText(QString());
    }
    dblcbKorteriValik->setVisible(apartments);
    lblKorteriValik->setVisible(apartments);
}

void TdlgAadrOtsingMaaAmet::btOkClick()
{
    db::DataSet *set = gridDataSet();
    if (!set || !set->Active() || set->IsEmpty()) return;
    // KorterNr goes into GetChosenAddress as the user's pick and comes back as the result. The
    // hidden state has to be checked because dsResultDataChange does not clear the box when it
    // hides it: "12" picked in one building would still be there on a house without apartments.
    KorterNr = dblcbKorteriValik->isHidden() ? QString() : dblcbKorteriValik->KeyText();
    dmAadrOtsingMaaAmet->GetChosenAddress(TaisAadress, Maakond, Omavalitsus, Asustusyksus, Tanav, MajaNr,
        KorterNr, KatastriTunnus, PostiIndeks, cbOtsiPostiIndeks->isChecked());
    // Comes last, so that if reading the address throws, the dialog stays open.
    accept();
}

void TdlgAadrOtsingMaaAmet::edOtsitavChange()
{
    // The old rows stay in the grid and OK can still take one; only Enter goes back to searching.
    m_current = false;
}

void TdlgAadrOtsingMaaAmet::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    if (m_searchOnShow) {
        // Cleared before the search, so that showing the dialog again does not repeat it.
        m_searchOnShow = false;
        guarded(&TdlgAadrOtsingMaaAmet::btOtsiClick);
    }
}

bool TdlgAadrOtsingMaaAmet::FormShortCut(QKeyEvent &event)
{
    if (event.modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier)) return false;
    // An open drop-down list keeps its arrows and Enter for itself.
    for (QComboBox *box : findChildren<QComboBox *>())
        if (box->view() && box->view()->isVisible()) return false;
    db::DataSet *set = gridDataSet();
    const bool open = set && set->Active();
    switch (event.key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: {
        if (qobject_cast<QAbstractButton *>(QApplication::focusWidget())) return false;
        // Both conditions are needed: after a failed repeat search m_current can still be true
        // from the one before, while the grid has no data set.
        if (m_current && open)
            guarded(&TdlgAadrOtsingMaaAmet::btOkClick);
        else
            guarded(&TdlgAadrOtsingMaaAmet::btOtsiClick);
        return true;
    }
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Up:
    case Qt::Key_Down: {
        if (!open || grResult->isHidden()) return false;
        // A page is six rows here whatever the grid's height: from row 3, Page Down asks for row
        // 9.
        const int step = event.key() == Qt::Key_PageUp ? -6
            : event.key() == Qt::Key_PageDown          ? 6
            : event.key() == Qt::Key_Up                ? -1
                                                       : 1;
        set->MoveBy(step);
        if (set->RecNo() >= 0) grResult->setCurrentIndex(m_model->index(set->RecNo(), 0));
        // The grid's row handler finds the positions already equal and returns, so the apartments
        // are refreshed here.
        dsResultDataChange();
        return true;
    }
    default:
        return false;
    }
}

bool TdlgAadrOtsingMaaAmet::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::KeyPress && FormShortCut(static_cast<QKeyEvent &>(*event))) return true;
    return QDialog::eventFilter(watched, event);
}
