#include "common/desktop/entrywindow.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/registers/choosers.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>

#include <QTableView>
#include <QVBoxLayout>
#include <algorithm>
#include <functional>

namespace
{

// Makes the row the grid shows at that place the rows' current record. A
// row being typed is posted first, and an untouched new one is dropped, so
// the rows after it move up by one.
void moveToShownRow(db::DataSet &rows, int row)
{
    if (!rows.Active() || row < 0 || row == rows.RecNo()) return;
    int target = row;
    if (rows.State() == db::DataSetState::Insert && row > rows.RecNo() && !rows.Modified()) --target;
    rows.setRecNo(target);
}

struct TRowColumn {
    const char *field;
    const char *title;
};

// The row columns the grid shows, in this order; every other field of the
// rows (the keys, the head's copies) stays hidden.
const TRowColumn rowColumns[] = {
    { "KONTO_NR", "Konto" },
    { "VAL_KOOD", "Val" },
    { "ALLKONTO_NR", "AK" },
    { "ARVE_ID", "Viide" },
    { "KM_KOOD", "Km.kood" },
    { "RIIGI_KOOD", "Riik" },
    { "RVK_ID", "RV.Kl." },
    { "D_SUM_VAL", "Deebet val." },
    { "D_SUM", "Deb.summa" },
    { "K_SUM_VAL", "Kreedit val." },
    { "K_SUM", "Kre.summa" },
    { "REA_SELGITUS", "Rea selgitus" },
    { "PROJEKT_ID", "Projekt" },
    { "LEPING_ID", "Leping" },
    { "PVK_KOOD", "PV.KL" },
    { "R_TEH_PART_KOOD", "TP" },
    { "R_TEGEVUSALA_KOOD", "TT" },
    { "R_ALLIKAS_KOOD", "A" },
    { "R_RAHAVOO_KOOD", "R" },
    { "OMAKAPIT_KOOD", "Okkl" },
    { "OBJKL_KOOD", "Obkl" },
    { "TEGEVUSALA_KOOD", "Takl" },
    { "EMTAK_KOOD", "EMTAK" },
    { "MM_KOOD", "Mmkl" },
};

// The rows grid types through the window, so that a cell's text meets the
// field's own rules and the row stays open until it is left or saved.
class TKandeReadModel : public db::DataSetModel
{
public:
    TKandeReadModel(TfmKanne *window)
        : db::DataSetModel(nullptr, window)
        , FWindow(window)
    {
    }
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid() || !dataSet()) return false;
        db::Field *f = fieldOfColumn(index.column());
        if (!f) return false;
        // A cell left as it showed is no new input: a code would be looked
        // up again, and a reference's list would open once more.
        if (value.toString().trimmed() == data(index, Qt::EditRole).toString().trimmed()) return true;
        try {
            // What is typed belongs to the row it is typed in, never to the
            // one still open from before.
            moveToShownRow(*dataSet(), index.row());
            FWindow->TypeRowText(f->FieldName(), value.toString());
            return true;
        } catch (...) {
            ui::showCurrentException();
            return false;
        }
    }
    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags fl = db::DataSetModel::flags(index);
        const db::Field *f = index.isValid() ? fieldOfColumn(index.column()) : nullptr;
        if (CashFlowClosed && f && f->FieldName() == QLatin1String("RVK_ID")) fl &= ~Qt::ItemIsEditable;
        return fl;
    }
    // Every cell is edited as text, as it is typed: an amount may be an
    // expression, and the arrow keys move between rows, never spin a number.
    QVariant data(const QModelIndex &index, int role) const override
    {
        if ((role == Qt::DisplayRole || role == Qt::EditRole) && index.isValid() && dataSet())
            if (const db::Field *f = fieldOfColumn(index.column());
                f && f->FieldName() == QLatin1String("ARVE_ID"))
                return referenceNumber(index.row(), *f);
        if (role == Qt::EditRole && index.isValid() && dataSet())
            if (const db::Field *f = fieldOfColumn(index.column())) try {
                    return dataSet()->textAt(index.row(), f->Index(), false);
                } catch (...) {
                    return QString();
                }
        return db::DataSetModel::data(index, role);
    }
    bool ShowsField(const db::Field &f) const override
    {
        return db::DataSetModel::ShowsField(f)
            || (f.Visible && !TfmKanne::ColumnTitle(f.FieldName()).isEmpty());
    }
    QVariant headerData(int section, Qt::Orientation o, int role) const override
    {
        if (o == Qt::Horizontal && role == Qt::DisplayRole)
            if (const db::Field *f = fieldOfColumn(section)) {
                const QString title = TfmKanne::ColumnTitle(f->FieldName());
                if (!title.isEmpty()) return title;
            }
        return db::DataSetModel::headerData(section, o, role);
    }
    // The cash-flow class column is closed for the current row.
    bool CashFlowClosed = false;

private:
    // A reference shows as the bookkeeper knows it, by its number, not by
    // the id it is kept under.
    QVariant referenceNumber(int row, const db::Field &f) const
    {
        try {
            const QVariant id = dataSet()->valueAt(row, f.Index());
            bool ok = false;
            const int arveId = id.toInt(&ok);
            if (id.isNull() || !ok || arveId <= 0 || !FWindow->Module()) return QString();
            const QString number = FWindow->Module()->GetArveNimi(arveId).trimmed();
            return number.isEmpty() ? QString::number(arveId) : number;
        } catch (...) {
            return QString();
        }
    }
    TfmKanne *FWindow;
};

// The rows grid with a bookkeeper's keys: Down on the last row and Insert
// add a row, Escape drops the row being typed.
class TKandeGrid : public TDataSetGrid
{
public:
    explicit TKandeGrid(TfmKanne *window)
        : FWindow(window)
    {
    }
    // Writes what the open cell editor holds into its row and closes it.
    void commitEditor()
    {
        if (state() != QAbstractItemView::EditingState) return;
        QWidget *editor = QApplication::focusWidget();
        while (editor && editor->parentWidget() != viewport())
            editor = editor->parentWidget();
        if (!editor) return;
        commitData(editor);
        closeEditor(editor, QAbstractItemDelegate::NoHint);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        const auto mods = event->modifiers() & ~Qt::KeypadModifier;
        // Typing into the rows of an entry that has none starts its first
        // row, and the key goes into that row's first cell.
        if (model()->rowCount() == 0 && !(mods & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier))
            && !event->text().isEmpty() && event->text().at(0).isPrint()) {
            bool added = false;
            try {
                added = FWindow->AddGridRow(false);
            } catch (...) {
                ui::showCurrentException();
                event->accept();
                return;
            }
            if (added && model()->rowCount() > 0) {
                int column = 0;
                while (column < model()->columnCount() - 1 && isColumnHidden(column))
                    ++column;
                const QModelIndex first = model()->index(0, column);
                setCurrentIndex(first);
                edit(first);
                QWidget *editor = QApplication::focusWidget();
                if (editor && editor != this && isAncestorOf(editor)) {
                    QApplication::sendEvent(editor, event);
                    event->accept();
                    return;
                }
            }
        }
        if (mods == Qt::NoModifier) {
            const bool lastRow = !currentIndex().isValid() || currentIndex().row() >= model()->rowCount() - 1;
            if ((event->key() == Qt::Key_Down && lastRow) || event->key() == Qt::Key_Insert) {
                commitEditor();
                bool added = false;
                try {
                    added = FWindow->AddGridRow(event->key() == Qt::Key_Insert);
                } catch (...) {
                    ui::showCurrentException();
                    added = true;
                }
                if (added) {
                    event->accept();
                    return;
                }
            }
            if (event->key() == Qt::Key_Escape && state() != QAbstractItemView::EditingState) {
                try {
                    db::DataSet *rows = static_cast<db::DataSetModel *>(model())->dataSet();
                    if (rows && rows->Editing()) rows->Cancel();
                } catch (...) {
                    ui::showCurrentException();
                }
                event->accept();
                return;
            }
        }
        QTableView::keyPressEvent(event);
    }

private:
    TfmKanne *FWindow;
};

struct TColumnHint {
    const char *field;
    const char *caption;
    bool lookup; // a list opens with Alt+O
};

// The row columns' hints: what the column holds, and how to look it up.
const TColumnHint columnHints[] = {
    { "KONTO_NR", "Konto", true },
    { "VAL_KOOD", "Valuuta", true },
    { "ALLKONTO_NR", "Allkonto", true },
    { "ARVE_ID", "Viide", true },
    { "RVK_ID", "Rahavoo kl", true },
    { "D_SUM_VAL", "Deebetsumma kandevaluutas", false },
    { "D_SUM", "Deebetsumma põhivaluutas", false },
    { "K_SUM_VAL", "Kreeditsumma kandevaluutas", false },
    { "K_SUM", "Kreeditsumma põhivaluutas", false },
    { "PROJEKT_ID", "Projekt", true },
    { "LEPING_ID", "Leping", true },
    { "KM_KOOD", "KM kood", true },
    { "RIIGI_KOOD", "Riik", true },
    { "PVK_KOOD", "Põhivara kl", true },
    { "OMAKAPIT_KOOD", "Omakapitali kl", true },
    { "OBJKL_KOOD", "Objekti kl", true },
    { "TEGEVUSALA_KOOD", "Tegevusala kl", true },
    { "EMTAK_KOOD", "EMTAK kl", true },
    { "MM_KOOD", "Müügimaksu kl", true },
    { "R_TEH_PART_KOOD", "Riigi rmtp tehingupartner", true },
    { "R_TEGEVUSALA_KOOD", "Riigi rmtp tegevusala", true },
    { "R_ALLIKAS_KOOD", "Riigi rmtp allikas", true },
    { "R_RAHAVOO_KOOD", "Riigi rmtp rahavoo kood", true },
    { "REA_SELGITUS", "Rea selgitus", false },
};

} // namespace

// The rows grid, whose current row and the rows' current record follow
// each other.
void TfmKanne::buildRowsGrid()
{
    grRead = new TKandeGrid(this);
    grRead->setObjectName(QStringLiteral("grRead"));
    FRowsModel = new TKandeReadModel(this);
    grRead->setModel(FRowsModel);
    grRead->horizontalHeader()->setDefaultSectionSize(72);
    grRead->verticalHeader()->setDefaultSectionSize(grRead->fontMetrics().height() + 6);
    grRead->installEventFilter(this);
    connect(grRead->selectionModel(), &QItemSelectionModel::currentChanged, this,
        [this](const QModelIndex &current, const QModelIndex &previous) {
            guarded([&] {
                if (current.row() != previous.row() && current.isValid() && !FInRowsEvent && !FFollowingRow)
                    moveDataSetToRow(current.row());
                ShowColumnInfo();
            });
        });
    connect(FRowsModel, &QAbstractItemModel::modelReset, this, [this] {
        layoutRowColumns();
        followDataSetRow();
    });
    connect(FRowsModel, &QAbstractItemModel::dataChanged, this, [this] {
        if (FInRowsDataChange) return;
        FInRowsDataChange = true;
        guarded([&] { ShowColumnInfo(); });
        FInRowsDataChange = false;
    });
    ClientLayout()->addWidget(grRead, 1);
}

void TfmKanne::watchRows(db::DataSet *rows)
{
    if (FWatchedRows && !FWatchedLife.expired()) {
        FWatchedRows->removeObserver(FRowsBeforeObserver);
        FWatchedRows->removeObserver(FRowsAfterObserver);
    }
    FWatchedRows = rows;
    FWatchedLife.reset();
    FRowsBeforeObserver = FRowsAfterObserver = 0;
    FInRowsEvent = 0;
    // The grid's model hears a change between these two: the first marks
    // the moves the view makes while it adjusts as not the user's, the last
    // puts the grid on the rows' current record and shows the totals as the
    // rows now stand.
    if (rows) {
        FWatchedLife = rows->lifeToken();
        FRowsBeforeObserver = rows->addObserver([this](db::DataEvent, int) { ++FInRowsEvent; });
    }
    FRowsModel->setDataSet(rows);
    if (!rows) return;
    FRowsAfterObserver = rows->addObserver([this](db::DataEvent event, int) {
        if (FInRowsEvent > 0) --FInRowsEvent;
        if (FInRowsEvent > 0) return;
        followDataSetRow();
        if (event == db::DataEvent::RowChanged || event == db::DataEvent::RowDeleted
            || event == db::DataEvent::RowInserted)
            guarded([&] { ShowTotals(FModule); });
    });
    layoutRowColumns();
}

void TfmKanne::followDataSetRow()
{
    if (!FModule || !FRowsModel->dataSet()) return;
    const db::DataSet &rows = *FRowsModel->dataSet();
    if (!rows.Active()) return;
    const int row = rows.RecNo();
    if (row < 0 || row >= FRowsModel->rowCount()) return;
    const QModelIndex current = grRead->currentIndex();
    if (current.isValid() && current.row() == row) return;
    int column = current.isValid() ? current.column() : -1;
    if (column < 0 || grRead->isColumnHidden(column)) {
        // A row the grid had no place in starts at the first column shown.
        QHeaderView *header = grRead->horizontalHeader();
        for (int v = 0; v < header->count() && column < 0; ++v)
            if (!header->isSectionHidden(header->logicalIndex(v))) column = header->logicalIndex(v);
    }
    if (column < 0) return;
    FFollowingRow = true;
    grRead->setCurrentIndex(FRowsModel->index(row, column));
    FFollowingRow = false;
}

void TfmKanne::moveDataSetToRow(int row)
{
    if (!FModule) return;
    moveToShownRow(FModule->quKandeRead, row);
    // A refused post keeps the record where it was; so does the grid.
    followDataSetRow();
}

QString TfmKanne::ColumnTitle(const QString &fieldName)
{
    for (const TRowColumn &c : rowColumns)
        if (fieldName == QLatin1String(c.field)) return _(QString::fromUtf8(c.title));
    return {};
}

void TfmKanne::layoutRowColumns()
{
    QHeaderView *header = grRead->horizontalHeader();
    const TdmTolvarMainData *main = FModule ? &FModule->Main : nullptr;
    auto shown = [main](const QString &field) {
        if (field == QLatin1String("PVK_KOOD")) return main && main->UsesAssetClasses;
        if (field.startsWith(QLatin1String("R_"))) return main && main->StateAccounting;
        return !TfmKanne::ColumnTitle(field).isEmpty();
    };
    const int count = FRowsModel->columnCount();
    for (int logical = 0; logical < count; ++logical) {
        const db::Field *f = FRowsModel->fieldOfColumn(logical);
        grRead->setColumnHidden(logical, !f || !shown(f->FieldName()));
    }
    int visual = 0;
    for (const TRowColumn &c : rowColumns)
        for (int logical = 0; logical < count; ++logical)
            if (const db::Field *f = FRowsModel->fieldOfColumn(logical);
                f && f->FieldName() == QLatin1String(c.field)) {
                header->moveSection(header->visualIndex(logical), visual++);
                break;
            }
    // The explanation takes what the other columns leave.
    for (int logical = 0; logical < count; ++logical)
        if (const db::Field *f = FRowsModel->fieldOfColumn(logical);
            f && f->FieldName() == QLatin1String("REA_SELGITUS"))
            grRead->setColumnWidth(logical, 200);
}

void TfmKanne::TypeRowText(const QString &fieldName, const QString &text)
{
    if (!FModule || !entryEditing(GetState())) return;
    db::DataSet &rows = FModule->quKandeRead;
    if (!rows.Editing()) {
        if (rows.IsEmpty())
            rows.Append();
        else
            rows.Edit();
    }
    rows.FieldByName(fieldName)->setText(text.trimmed());
}

void TfmKanne::NewRow()
{
    if (!FModule || !entryEditing(GetState())) return;
    db::DataSet &rows = FModule->quKandeRead;
    if (rows.Editing()) rows.Post();
    rows.Append();
}

bool TfmKanne::AddGridRow(bool before)
{
    if (!FModule || !entryEditing(GetState())) return false;
    db::DataSet &rows = FModule->quKandeRead;
    if (!rows.Active()) return false;
    // One empty new row at a time, as a bookkeeper's grid keeps it.
    if (rows.State() == db::DataSetState::Insert && !rows.Modified()) return true;
    if (rows.Editing()) rows.Post();
    if (before)
        rows.Insert();
    else
        rows.Append();
    grRead->setFocus();
    return true;
}

bool TfmKanne::BalanceRow(const QString &fieldName)
{
    const bool debit = fieldName == QLatin1String("D_SUM_VAL");
    if (!FModule || !entryEditing(GetState()) || (!debit && fieldName != QLatin1String("K_SUM_VAL")))
        return false;
    db::DataSet &rows = FModule->quKandeRead;
    FModule->CalcReaVahe();
    const double rest = FModule->Summad.VaheIlmaReata;
    const double kurss = FModule->GetReaKurss();
    if (!(kurss > 0)) return false;
    if (!rows.Editing()) rows.Edit();
    rows.FieldByName(fieldName)->setAsFloat(RoundMoney((debit ? -rest : rest) / kurss));
    return true;
}

QString TfmKanne::ColumnHint(const QString &fieldName)
{
    for (const TColumnHint &h : columnHints)
        if (fieldName == QLatin1String(h.field))
            return h.lookup ? _(QString::fromUtf8(h.caption)) + QStringLiteral(". ")
                    + _(QStringLiteral("Otsimiseks Alt+o"))
                            : _(QString::fromUtf8(h.caption)) + QLatin1Char('.');
    return {};
}

QString TfmKanne::columnName(const QString &field)
{
    TdmKanne &m = *FModule;
    if (field == QLatin1String("D_SUM_VAL") || field == QLatin1String("K_SUM_VAL"))
        return _(QStringLiteral("Tasakaalustamiseks Alt + b"));
    if (!m.quKandeRead.Active() || (m.quKandeRead.IsEmpty() && !m.quKandeRead.Editing())) return {};
    // The getters read the current row's field for an empty code.
    const std::pair<const char *, std::function<QString()>> names[] = {
        { "KONTO_NR", [&] { return m.GetKontoNimi(QString()); } },
        { "VAL_KOOD", [&] { return m.GetValNimi(); } },
        { "ALLKONTO_NR", [&] { return m.GetAllkontoNimi(QString(), -1); } },
        { "ARVE_ID", [&] { return m.GetArveNimi(-1); } },
        { "RVK_ID", [&] { return m.GetRVKlassNimi(QString()); } },
        { "PROJEKT_ID", [&] { return m.GetProjektNimi(-1); } },
        { "LEPING_ID", [&] { return m.GetLepingNimi(-1); } },
        { "KM_KOOD", [&] { return m.GetKMKoodNimi(QString()); } },
        { "RIIGI_KOOD", [&] { return m.GetRiikNimi(QString()); } },
        { "PVK_KOOD", [&] { return m.GetPVKlassNimi(QString()); } },
        { "OMAKAPIT_KOOD", [&] { return m.GetOmaKapitKlassNimi(QString()); } },
        { "OBJKL_KOOD", [&] { return m.GetObjKlassNimi(QString()); } },
        { "TEGEVUSALA_KOOD", [&] { return m.GetTegevusalaNimi(QString()); } },
        { "EMTAK_KOOD", [&] { return m.GetEMTAKNimi(QString()); } },
        { "MM_KOOD", [&] { return m.GetMyygiMaksNimi(QString()); } },
        { "R_TEH_PART_KOOD", [&] { return m.GetRTehPartnerNimi(QString()); } },
        { "R_TEGEVUSALA_KOOD", [&] { return m.GetRTegevusalaNimi(QString()); } },
        { "R_ALLIKAS_KOOD", [&] { return m.GetRAllikasNimi(QString()); } },
        { "R_RAHAVOO_KOOD", [&] { return m.GetRRahavooNimi(QString()); } },
    };
    for (const auto &[name, get] : names)
        if (field == QLatin1String(name)) return get();
    return {};
}

void TfmKanne::applyCashFlowRule()
{
    auto *model = static_cast<TKandeReadModel *>(FRowsModel);
    bool closed = false;
    if (FModule && FModule->quKandeRead.Active()) {
        db::DataSet &rows = FModule->quKandeRead;
        const QString konto = TdmKanne::TrimmedText(rows.FieldByName(QStringLiteral("KONTO_NR")));
        const auto andmed = konto.isEmpty() ? nullptr : FModule->GetKontoAndmed(konto);
        // No class belongs to a cash account's own row, nor to a row whose
        // account is not known yet.
        closed = !andmed || andmed->OnRahaKonto;
        db::Field *rvk = rows.FieldByName(QStringLiteral("RVK_ID"));
        if (closed && rows.Editing() && !rvk->IsNull()) rvk->Clear();
    }
    if (closed != model->CashFlowClosed) {
        model->CashFlowClosed = closed;
        grRead->viewport()->update();
    }
}

void TfmKanne::ShowColumnInfo()
{
    if (!FModule) return;
    const db::Field *f = FRowsModel->fieldOfColumn(grRead->currentIndex().column());
    const QString field = f ? f->FieldName() : QString();
    lbHint->setText(ColumnHint(field));
    lbNimi->setText(f ? columnName(field) : QString());
    lbNimi->setToolTip(lbNimi->text());
    applyCashFlowRule();
    if (FModule->quKandeRead.Active() && !FModule->quKandeRead.Editing()) FModule->CalcReaVahe();
}

bool TfmKanne::LookupColumn(const QString &fieldName)
{
    if (!FModule || !FModule->quKandeRead.Active()) return false;
    TdmKanne &m = *FModule;
    db::DataSet &rows = m.quKandeRead;
    const bool editing = entryEditing(GetState());
    db::Field *field = rows.FieldByName(fieldName);
    QString text = TdmKanne::TrimmedText(field);
    auto startRowEdit = [&rows] {
        if (rows.Editing()) return;
        if (rows.IsEmpty())
            rows.Append();
        else
            rows.Edit();
    };
    bool chosen = false;
    if (fieldName == QLatin1String("ALLKONTO_NR")) {
        const QString konto = TdmKanne::TrimmedText(rows.FieldByName(QStringLiteral("KONTO_NR")));
        if (konto.isEmpty()) throw EAppError(_(QStringLiteral("Määra konto!")));
        // Partner sub-accounts are found by the entry's partner.
        const QString partner = TdmKanne::TrimmedText(m.quKandeHead.FieldByName(QStringLiteral("PART_NIMI")));
        const bool alwaysPartner = !fmEelistused || fmEelistused->cbAlatiKandePartner->isChecked();
        if (m.GetKontoAKGID(konto) == 1 && (text.isEmpty() || alwaysPartner) && !partner.isEmpty())
            text = partner;
        const auto &choose = finders::NamedChoosers().ChoosePartnerAllkontole;
        if (!choose) finders::RaiseChooserNotAvailable(_(QStringLiteral("Allkontode valik")));
        int number = 0;
        QString name;
        if (choose(text, konto, &m.trKanne, number, name) && editing) {
            startRowEdit();
            m.SetReaFieldText(fieldName, QString::number(number));
            chosen = true;
        }
    } else if (fieldName == QLatin1String("ARVE_ID")) {
        if (!editing) return false;
        // The cell shows the reference's number, and that is what is looked up.
        if (!field->IsNull() && field->AsInteger() > 0) text = m.GetArveNimi(field->AsInteger()).trimmed();
        m.ChooseRowViide(text, QString(), false, true);
        chosen = true;
    } else {
        const bool hasList = std::any_of(std::begin(columnHints), std::end(columnHints),
            [&](const TColumnHint &h) { return h.lookup && fieldName == QLatin1String(h.field); });
        if (!dmOtsija || !hasList) return false;
        if (editing) startRowEdit();
        chosen = dmOtsija->LookupField(*field, text, true, &m.trKanne, !editing);
    }
    ShowColumnInfo();
    return chosen;
}
