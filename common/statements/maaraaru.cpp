/*
 * Lets the user pick one row from either of two open lists, each shown as a grid on its own tab,
 * and hands the row back through the Chosen and Kehtiv fields. The constructor builds the
 * controls, binds a model to each list and registers the controls whose state can be remembered.
 * LoadParams may then preselect a tab and a row, and AcceptChoice reads the row back, stores the
 * choice and ends the dialog. Grid row and list cursor are kept equal in both directions, so
 * either can be used to find the chosen record. The lists belong to the caller and must outlive
 * the dialog.
 */
#include "common/statements/maaraaru.h"

#include "common/dbcore/eelistused.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/quicksearch.h"
#include "common/shell/savecomplist.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

const QString TfmMaaraAru::SettingsSection = QStringLiteral("KUJUARU");

TfmMaaraAru::TfmMaaraAru(QWidget *owner, db::Query *yldAru, db::Query *firmaAru)
    : QDialog(owner)
    , m_yld(yldAru)
    , m_firma(firmaAru)
{
    setObjectName(QStringLiteral("fmMaaraAru"));
    setWindowTitle(QStringLiteral("Määra aruanne"));
    SetDesktopFont(this);

    PageControl1 = new QTabWidget(this);
    PageControl1->setObjectName(QStringLiteral("PageControl1"));
    DBGridYld = makeGrid("DBGridYld", m_yld, m_yldModel);
    DBGridFirma = makeGrid("DBGridFirma", m_firma, m_firmaModel);
    PageControl1->addTab(DBGridYld, QStringLiteral("Üld&ised aruanded "));
    PageControl1->addTab(DBGridFirma, QStringLiteral("&Firma aruanded"));

    edARU_ID_Hidden = new QLineEdit(this);
    edARU_ID_Hidden->setObjectName(QStringLiteral("edARU_ID_Hidden"));
    edARU_ID_Hidden->hide();

    BitBtn1 = new QPushButton(QStringLiteral("&OK"), this);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setDefault(true);
    BitBtn2 = new QPushButton(QStringLiteral("&Loobu"), this);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    // Without this the button would become the default while it has the focus, and Enter would
    // cancel instead of accepting.
    BitBtn2->setAutoDefault(false);

    auto *buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto *root = new QVBoxLayout(this);
    root->addWidget(PageControl1, 1);
    root->addLayout(buttons);

    // Qt does not carry exceptions out of a slot, so an error from reading the chosen record is
    // shown here and the dialog stays open.
    const auto guardedAccept = [this] {
        try {
            AcceptChoice();
        } catch (...) {
            ui::showCurrentException();
        }
    };
    connect(BitBtn1, &QPushButton::clicked, this, guardedAccept);
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    connect(DBGridYld, &QTableView::doubleClicked, this, guardedAccept);
    connect(DBGridFirma, &QTableView::doubleClicked, this, guardedAccept);

    // Runs last because it registers controls that must exist by now. Called from the constructor,
    // the virtual call reaches this class's version, not an override further down.
    RegisterParamControls();
}

TfmMaaraAru::~TfmMaaraAru() = default;

// Makes one tab's grid and fills the caller's model pointer through the reference. A missing or
// closed list still gets a grid, with a model that has no data set.
QTableView *TfmMaaraAru::makeGrid(const char *name, db::Query *list, db::DataSetModel *&model)
{
    auto *grid = new TDataSetGrid(this);
    grid->setObjectName(QLatin1String(name));
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setSelectionMode(QAbstractItemView::SingleSelection);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->verticalHeader()->hide();
    grid->installEventFilter(this);
    if (list && list->Active()) {
        // The fields are the open list's own: the next opening makes new ones.
        db::HideFields(*list, { "ARU_BIN", "ARU_ID", "KPLAAN_ID" });
        db::SetDisplayLabels(*list,
            { { "ARU_NIMI", QStringLiteral("Aruande nimi") },
                { "ARU_TIITEL", QStringLiteral("Aruande tiitel") },
                { "KEHTIV_ALATES", QStringLiteral("KehtivAlates") },
                { "KEHTIV_KUNI", QStringLiteral("KehtivKuni") } });
    }
    model = new db::DataSetModel(list && list->Active() ? list : nullptr, grid);
    grid->setModel(model);
    // The widths are meant for 96 dpi. At 120 dpi the scale is 1.25, so 160 becomes 200 and 90
    // becomes 112, the fraction being cut off.
    const double scale = logicalDpiX() / 96.0;
    const int widths[] = { 160, 300, 90, 90 };
    for (int c = 0; c < model->columnCount() && c < 4; ++c)
        grid->setColumnWidth(c, int(widths[c] * scale));
    // Connected only after setModel, which gives the grid a new selection model. The cursor moves
    // only when it differs from the row, so a row set by showCursor from the cursor does not move
    // the list again.
    connect(grid->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [list](const QModelIndex &current) {
            if (!list || !list->Active() || !current.isValid()) return;
            if (list->RecNo() != current.row() && current.row() < list->RecordCount())
                list->setRecNo(current.row());
        });
    return grid;
}

void TfmMaaraAru::RegisterParamControls()
{
    SaveCompList = std::make_unique<TSaveCompList>([] { return GetReportSettingsFile(); }, this);
    SaveCompList->AddControl(this, QString(), QString());
    SaveCompList->AddControl(PageControl1, QStringLiteral("OMA_YLD"), QString());
    // The hidden edit exists so that the chosen number can be kept like any other control's text.
    SaveCompList->AddControl(edARU_ID_Hidden, QStringLiteral("ARU_ID"), QString());
}

bool TfmMaaraAru::SaveConditions()
{
    // Without the preferences form nothing is remembered.
    return fmEelistused && fmEelistused->cbSalvKujAru->isChecked();
}

QTableView *TfmMaaraAru::activeGrid() const
{
    return PageControl1->currentIndex() == 1 ? DBGridFirma : DBGridYld;
}

db::Query *TfmMaaraAru::activeList() const
{
    return PageControl1->currentIndex() == 1 ? m_firma : m_yld;
}

void TfmMaaraAru::showCursor(QTableView *grid, db::Query *list)
{
    // A negative record number means there is no current record to show.
    if (!list || !list->Active() || list->RecNo() < 0) return;
    auto *model = grid->model();
    // The model loads its rows in portions. With 100 rows loaded and the cursor on record 250, it
    // fetches until row 250 exists or nothing more can be fetched.
    while (model->canFetchMore(QModelIndex()) && list->RecNo() >= model->rowCount())
        model->fetchMore(QModelIndex());
    if (list->RecNo() < model->rowCount()) grid->setCurrentIndex(model->index(list->RecNo(), 0));
}

// The stored values are put into the controls first, since the restored tab decides which list is
// searched for the restored number.
void TfmMaaraAru::LoadParams(const QStringList *list)
{
    if (list)
        SaveCompList->LoadFromStrings(*list);
    else if (SaveConditions())
        SaveCompList->LoadFromIni(SettingsName);
    bool ok = false;
    const int id = edARU_ID_Hidden->text().trimmed().toInt(&ok);
    db::Query *chosen = activeList();
    // An empty or non-numeric text fails the conversion, and a number below 1 counts as no choice.
    // In both cases the cursor stays put.
    if (!ok || id < 1 || !chosen || !chosen->Active()) return;
    chosen->FetchAll();
    // A description that is not there leaves the cursor where it was.
    const int at = chosen->RecNo();
    if (!chosen->Locate(KeyFieldName, id) && at >= 0) chosen->setRecNo(at);
    showCursor(activeGrid(), chosen);
}

// A list given by the caller is filled whatever the preference says; only the settings file
// depends on it.
void TfmMaaraAru::SaveParams(QStringList *list)
{
    if (list)
        SaveCompList->SaveToStrings(*list, false, true);
    else if (SaveConditions())
        SaveCompList->SaveToIni(SettingsName);
}

void TfmMaaraAru::AcceptChoice()
{
    ChosenTab = PageControl1->currentIndex() == 1 ? 1 : 0;
    db::Query *chosen = activeList();
    if (!chosen || !chosen->Active() || chosen->IsEmpty()) {
        ui::messageBox(ui::mtError, ui::titleError(), QStringLiteral("Puudub valitud aruanne"), ui::mbOK);
        return;
    }
    // The grid's row has the last word over the list's cursor. Without a current row the record
    // under the cursor is taken.
    const QModelIndex current = activeGrid()->currentIndex();
    if (current.isValid() && current.row() < chosen->RecordCount()) chosen->setRecNo(current.row());
    ChosenList = chosen;
    ChosenId = chosen->FieldByName(KeyFieldName)->AsInteger();
    ChosenName = chosen->FieldByName(QStringLiteral("ARU_NIMI"))->AsString();
    // Zero stands for an open end of the validity. Both are reset first so that an earlier
    // choice's dates cannot remain when this record has none.
    KehtivAlates = 0;
    KehtivKuni = 0;
    if (const db::Field *f = chosen->FindField(QStringLiteral("KEHTIV_ALATES")); f && !f->IsNull())
        KehtivAlates = rtl::toDateTime(f->AsDateTime());
    if (const db::Field *f = chosen->FindField(QStringLiteral("KEHTIV_KUNI")); f && !f->IsNull())
        KehtivKuni = rtl::toDateTime(f->AsDateTime());
    // Must be set before SaveParams, which stores the number from this edit.
    edARU_ID_Hidden->setText(QString::number(ChosenId));
    // A choice made without showing the dialog does not replace the remembered one.
    if (isVisible()) SaveParams();
    // Ends through done because accept is overridden to call AcceptChoice and would recurse.
    done(ui::mrOk);
}

// Sends QDialog's own way of accepting through the same checks as the OK button.
void TfmMaaraAru::accept()
{
    AcceptChoice();
}

void TfmMaaraAru::showEvent(QShowEvent *event)
{
    QDialog::showEvent(event);
    // The grid gets the focus so that typing goes straight to its quick search.
    activeGrid()->setFocus();
}

bool TfmMaaraAru::eventFilter(QObject *watched, QEvent *event)
{
    // A character typed on a grid starts the quick search over its column.
    if ((watched == DBGridYld || watched == DBGridFirma) && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        const QString typed = key->text();
        // Only a single printable character without Ctrl or Alt counts. The letter a starts a
        // search, while Ctrl+A and Enter, whose text lies below the space, go on to the grid.
        if (!(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)) && typed.size() == 1
            && typed.at(0) >= QLatin1Char(' ')) {
            auto *grid = static_cast<QTableView *>(watched);
            if (OpenQuickSearch(this, grid, typed)) {
                // The search may have moved the list's cursor, so the grid is brought to it before
                // the key is consumed.
                showCursor(grid, grid == DBGridFirma ? m_firma : m_yld);
                return true;
            }
        }
    }
    return QDialog::eventFilter(watched, event);
}
