/*
 * Lists the modules the open company uses with the date up to which each is locked, and saves a
 * changed row at once in two databases. An edit goes from the grid cell through the field's text
 * handler or the calendar into SetLockDate, which checks the order of the locks and the user's
 * rights. Leaving the row or pressing OK posts it: BeforePost asks for an explanation, and
 * AfterPost writes the company database's copy, has the balances recalculated and commits. The
 * remembered lock dates behind these checks are read anew after the opening and after each save or
 * undo, so the checks hold only while noteLockDates keeps up with the rows.
 */
#include "common/registers/periodlocks.h"

#include "common/dbcore/datepickers.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/periodlocks.h"
#include "common/registers/registerdata.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QCloseEvent>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

#include <functional>

namespace
{

// The row conditions of the add-on modules, on the company row F.
const char *const LockRowConditions[LockModuleCount] = {
    "",
    " and (F.KASUTA_LADU > 0 or F.KASUTA_JUHT > 0 or F.KASUTA_LIISINGUT > 0)",
    " and F.KASUTA_PALK > 0",
    " and F.KASUTA_POHIVARA > 0",
};

// The window boundary: an error is shown, an edit refused on purpose (its
// message has been shown) is not.
void showLockWindowError()
{
    // The bare throw raises again the exception now being handled, so this function may be called
    // only from inside a catch block. With no exception in hand the program would terminate.
    try {
        throw;
    } catch (const db::Abort &) {
    } catch (...) {
        ui::showCurrentException();
    }
}

// Slots and event handlers run through this, because Qt does not support an exception that travels
// through its event dispatch. Whatever the handler throws ends here, and the caller goes on after
// the call.
void guardedLockHandler(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        showLockWindowError();
    }
}

QString lockDateText(const QDate &date)
{
    return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
}

// The grid's cells go into the row being edited and stay there until the
// row is left or the window closes with OK: a date that is refused, or an
// edit the user may not start, is shown and leaves the row as it was.
class TFirLukkModel : public db::DataSetModel
{
public:
    using db::DataSetModel::DataSetModel;

    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (role != Qt::EditRole || !index.isValid()) return false;
        db::Field *field = fieldOfColumn(index.column());
        db::DataSet *rows = dataSet();
        if (!field || !rows) return false;
        try {
            // The cell may belong to another row than the dataset's current one, and Edit and
            // setText act on the current row. The move itself posts an edit still open on the old
            // row, so it can raise as well.
            if (rows->RecNo() != index.row()) rows->setRecNo(index.row());
            // Only the first changed cell of a row starts the edit. It runs quFirLukkBeforeEdit,
            // which may refuse; a second cell joins the edit under way and leaves PreviousLockDate
            // as it was read at the start.
            if (!rows->Editing()) rows->Edit();
            // The text passes the field's own handler, so a typed lock date reaches SetLockDate
            // and its checks and is not written straight into the row.
            field->setText(value.toString());
            return true;
        } catch (...) {
            showLockWindowError();
            return false;
        }
    }
};

// The cells edit the field's own text; a cell left unchanged writes
// nothing, so that only a real change starts an edit (and its rights
// check). The lock date's cell has a button that opens the calendar.
class TFirLukkDelegate : public QStyledItemDelegate
{
public:
    TFirLukkDelegate(TfmFirPerLukust *form, QObject *parent)
        : QStyledItemDelegate(parent)
        , m_form(form)
    {
    }

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override
    {
        const db::Field *field = fieldOf(index);
        if (!field || field->FieldName() != QLatin1String("LUKUS_KUNI"))
            return QStyledItemDelegate::createEditor(parent, option, index);
        auto *edit = new TEditBtn(parent);
        // The button's handler can outlive the form it points to. The QPointer turns null when the
        // form is destroyed, and the handler tests it before the call.
        QPointer<TfmFirPerLukust> form = m_form;
        // createEditor is const, while closeEditor is a signal of the non-const delegate; the cast
        // is there only to emit it.
        auto *self = const_cast<TFirLukkDelegate *>(this);
        edit->OnBtnClick = [form, self, edit](QObject *) {
            // The calendar writes the row itself: the cell closes without
            // writing its text over the picked date.
            emit self->closeEditor(edit, QAbstractItemDelegate::NoHint);
            guardedLockHandler([form] {
                if (form) form->DBGrid1EditButtonClick();
            });
        };
        return edit;
    }

    void setEditorData(QWidget *editor, const QModelIndex &index) const override
    {
        // An editor that is not a line edit is left to the base class, both here and in
        // setModelData, so the two must go on making the same choice.
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit) return QStyledItemDelegate::setEditorData(editor, index);
        edit->setText(cellText(index));
    }

    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override
    {
        auto *edit = qobject_cast<QLineEdit *>(editor);
        if (!edit) return QStyledItemDelegate::setModelData(editor, model, index);
        if (edit->text() == cellText(index)) return;
        model->setData(index, edit->text(), Qt::EditRole);
    }

private:
    static const db::Field *fieldOf(const QModelIndex &index)
    {
        // The cast holds only while the grid shows the DataSetModel itself. With a proxy model
        // between the grid and the dataset it would be undefined behaviour.
        const auto *model = static_cast<const db::DataSetModel *>(index.model());
        return model->fieldOfColumn(index.column());
    }
    static QString cellText(const QModelIndex &index)
    {
        const auto *model = static_cast<const db::DataSetModel *>(index.model());
        const db::Field *field = fieldOf(index);
        if (!field || !model->dataSet()) return QString();
        return model->dataSet()->textAt(index.row(), field->Index(), false);
    }

    TfmFirPerLukust *m_form;
};

} // namespace

TfmFirPerLukust::TfmFirPerLukust(QWidget *owner, TdmMainData *mainData)
    : TfmFirPerLukust(owner, mainData, -1)
{
}

TfmFirPerLukust::TfmFirPerLukust(QWidget *owner, TdmMainData *mainData, int onlyModule)
    : QDialog(owner)
    , m_dm(mainData ? mainData : &registers::MainDataModule())
    , m_onlyModule(onlyModule)
{
    // A window for a single add-on module has no finance row in its select, so noteLockDates could
    // not find the finance lock there. The date read here stands in for it; in the other cases it
    // stays null and the finance row supplies the date.
    if (m_onlyModule >= 0 && m_onlyModule != LockModuleFinance)
        m_storedMainLockDate = m_dm->GetCompanyLockDate(LockModuleFinance);
    trFirLukk.setDefaultDatabase(&m_dm->dbMainData);
    trFirLukk.Params = db::ReadCommittedNoWait();
    quFirLukk.Name = QStringLiteral("quFirLukk");
    quFirLukk.setDatabase(&m_dm->dbMainData);
    quFirLukk.setTransaction(&trFirLukk);
    build();
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);

    // Cleared before the query opens, because the opening runs quFirLukkAfterOpen, which fills the
    // last three through noteLockDates. Cleared after it, the values just read would be lost.
    PreviousLockDate = QDate();
    MainLockDate = QDate();
    EarliestAddOnLockDate = QDate();
    AddOnModuleCount = 0;
    buildQuery();
    quFirLukk.Open();
    // The grid's columns follow the fields as the opening left them.
    DBGrid1Model->setDataSet(&quFirLukk);
}

TfmFirPerLukust::~TfmFirPerLukust()
{
    // The query is a member and is destroyed before the base class deletes the child widgets, so
    // the model must let go of it while it still exists.
    DBGrid1Model->setDataSet(nullptr);
    // An exception that leaves a destructor ends the program, so a rollback that fails is dropped
    // without a message.
    try {
        endTransaction();
    } catch (...) {
    }
}

void TfmFirPerLukust::build()
{
    setObjectName(QStringLiteral("fmFirPerLukust"));
    setWindowTitle(_(QStringLiteral("Perioodide lukustamine")));
    SetDesktopFont(this);
    munLanguage1 = new TmunLanguage(this, &staticMetaObject);
    munLanguage1->setObjectName(QString::fromLatin1(TmunLanguage::DefaultName));

    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1Model = new TFirLukkModel(&quFirLukk, DBGrid1);
    DBGrid1->setModel(DBGrid1Model);
    DBGrid1->setItemDelegate(new TFirLukkDelegate(this, DBGrid1));
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->setEditTriggers(QAbstractItemView::AnyKeyPressed | QAbstractItemView::EditKeyPressed
        | QAbstractItemView::DoubleClicked);
    // Connected after setModel, since setting a model gives the view a new selection model and a
    // connection to the earlier one would stay silent.
    connect(DBGrid1->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            if (current.isValid()) followGridRow(current.row());
        });

    btMuuda = new QPushButton(QStringLiteral("&Muuda"), this);
    btMuuda->setObjectName(QStringLiteral("btMuuda"));
    btMuuda->setVisible(false);
    btMuuda->setEnabled(false);
    btOk = new QPushButton(QStringLiteral("&OK"), this);
    btOk->setObjectName(QStringLiteral("btOk"));
    // A push button in a QDialog is auto-default unless told otherwise, and Enter pressed while
    // working in the grid could then close the window.
    btOk->setAutoDefault(false);
    btCancel = new QPushButton(QStringLiteral("&Loobu"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setAutoDefault(false);
    connect(btOk, &QPushButton::clicked, this, [this] { guardedLockHandler([this] { btOkClick(); }); });
    connect(
        btCancel, &QPushButton::clicked, this, [this] { guardedLockHandler([this] { btCancelClick(); }); });

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(btMuuda);
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(DBGrid1, 1);
    layout->addLayout(buttons);

    // The handlers must be in place before the constructor opens the query, or the first opening
    // would pass without labels, text handlers and lock dates.
    quFirLukk.AfterOpen = [this](db::DataSet &) { quFirLukkAfterOpen(); };
    quFirLukk.BeforeEdit = [this](db::DataSet &) { quFirLukkBeforeEdit(); };
    quFirLukk.BeforeInsert = [this](db::DataSet &) { quFirLukkBeforeInsert(); };
    quFirLukk.BeforePost = [this](db::DataSet &) { quFirLukkBeforePost(); };
    quFirLukk.AfterPost = [this](db::DataSet &) { quFirLukkAfterPost(); };
    // The select joins FIR_LUKK from the left, so a module that was never locked has a row here
    // but no record in that table, and a plain update would find nothing to change. The save
    // therefore hands the key and both editable values to a procedure.
    quFirLukk.Update.ModifySQL = QStringLiteral(
        "EXECUTE PROCEDURE FIR_LUKK_INS_UPD(:FIR_KOOD, :MOODULI_ID, :LUKUS_KUNI, :SELGITUS)");
    quFirLukk.Update.RefreshSQL
        = QStringLiteral("select MOODULI_ID, LUKUS_KUNI, SELGITUS, MADE_BY, MADE, FIR_KOOD from FIR_LUKK\n"
                         "where FIR_KOOD = :FIR_KOOD and MOODULI_ID = :MOODULI_ID");
}

void TfmFirPerLukust::buildQuery()
{
    // One select for each module, with the module's number as a constant. For module 1 the text
    // gets "cast(1 as integer)", the join on L.MOODULI_ID = 1 and the condition on KASUTA_LADU,
    // KASUTA_JUHT and KASUTA_LIISINGUT, so a company using none of the three gets no such row. A
    // module number of LockModuleCount or above would leave no select at all.
    QStringList selects;
    for (int module = 0; module < LockModuleCount; ++module)
        if (m_onlyModule < 0 || module == m_onlyModule)
            selects << QStringLiteral(
                "select cast(%1 as integer) as MOODULI_ID, L.LUKUS_KUNI, L.SELGITUS, "
                "L.MADE_BY, L.MADE, F.FIR_KOOD\n"
                "from FIRMAD_VIEW F\n"
                "left join FIR_LUKK L on L.FIR_KOOD = F.FIR_KOOD and L.MOODULI_ID = %1\n"
                "where F.FIR_KOOD = :FIR_KOOD%2")
                           .arg(module)
                           .arg(QLatin1String(LockRowConditions[module]));
    // A union promises no order of its own; the first column is the module number, which puts the
    // rows in the order of the modules.
    quFirLukk.setSQL(selects.join(QStringLiteral("\nunion all\n")) + QStringLiteral("\norder by 1"));
    quFirLukk.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(m_dm->CompanyCode.trimmed());
}

// --- the dataset's events ---------------------------------------------------------------

void TfmFirPerLukust::quFirLukkAfterOpen()
{
    db::SetDisplayLabels(quFirLukk,
        { { "MOODULI_ID", _(QStringLiteral("Moodul")) }, { "LUKUS_KUNI", _(QStringLiteral("LukusKuni")) },
            { "SELGITUS", _(QStringLiteral("Selgitus")) }, { "MADE_BY", _(QStringLiteral("Lukustaja")) },
            { "MADE", _(QStringLiteral("LukustamAeg")) } });
    db::HideFields(quFirLukk, { "FIR_KOOD" });
    // Of the visible columns only the lock date and the explanation stay open to typing; the
    // others come from the select or from the saved record.
    for (const char *name : { "MOODULI_ID", "MADE_BY", "MADE", "FIR_KOOD" })
        quFirLukk.FieldByName(QLatin1String(name))->ReadOnly = true;
    const TdmMainData *dm = m_dm;
    // The name is for display only. As edit text the field keeps its number, and a null field
    // gives an empty text in both cases.
    quFirLukk.FieldByName(QStringLiteral("MOODULI_ID"))->OnGetText
        = [dm](const db::Field &field, bool display) {
              if (field.IsNull()) return QString();
              return display ? quFirLukkMOODULI_IDGetText(*dm, field.AsInteger())
                             : QString::number(field.AsInteger());
          };
    quFirLukk.FieldByName(QStringLiteral("LUKUS_KUNI"))->OnSetText
        = [this](db::Field &, const QString &text) { quFirLukkLUKUS_KUNISetText(text); };
    noteLockDates();
}

void TfmFirPerLukust::quFirLukkBeforeEdit()
{
    const int module = currentModule();
    // No new date is known when the edit starts, so an empty one is handed over; for an add-on
    // module SetLockDate asks again with the real date. The abort ends the edit without another
    // message.
    if (!m_dm->CheckLockRights(module, true, QDate())) throw db::Abort();
    // The stored lock, read again: a lock that cannot be read must stop the
    // edit with its error, or a lock moved back would pass as a first one.
    PreviousLockDate = m_dm->GetCompanyLockDate(module);
}

void TfmFirPerLukust::quFirLukkBeforeInsert()
{
    // One row per module, made by the select: none is added.
    throw db::Abort();
}

void TfmFirPerLukust::quFirLukkBeforePost()
{
    // Only a lock moved back needs an explanation. With a stored lock of 31 March, 30 April or 31
    // March again passes, while 28 February passes only with a text that is more than spaces.
    // Without a stored lock there is nothing to move back from.
    const int previousDay = LockDayNumber(PreviousLockDate);
    const int newDay = LockDayNumber(quFirLukk.FieldByName(QStringLiteral("LUKUS_KUNI"))->AsDate());
    if (previousDay <= 0 || newDay >= previousDay) return;
    if (!quFirLukk.FieldByName(QStringLiteral("SELGITUS"))->AsString().trimmed().isEmpty()) return;
    for (int column = 0; column < DBGrid1Model->columnCount(); ++column) {
        const db::Field *field = DBGrid1Model->fieldOfColumn(column);
        if (field && field->FieldName() == QLatin1String("SELGITUS")) {
            // The post may come from a move to another row. The selection model is kept quiet so
            // that putting the cell back does not call followGridRow in the middle of the post.
            const QSignalBlocker quiet(DBGrid1->selectionModel());
            DBGrid1->setCurrentIndex(DBGrid1Model->index(quFirLukk.RecNo(), column));
        }
    }
    DBGrid1->setFocus();
    // Raised before the post, this keeps the row in its edit, with the cursor already on the
    // explanation to be filled.
    throw EAppError(_(QStringLiteral("Lukukuupäeva tagasisuunas nihutamisel on vajalik selgitus")));
}

void TfmFirPerLukust::quFirLukkAfterPost()
{
    TMyHourGlass wait;
    const int module = currentModule();
    const db::Field *lock = quFirLukk.FieldByName(QStringLiteral("LUKUS_KUNI"));
    // A lock without a date hands on no date at all, so that the balances
    // kept for an old lock date go with it.
    const QDate lockDate = lock->IsNull() ? QDate() : lock->AsDate();
    // The rollback comes first, so that the refresh reads the row as it is stored, and the
    // remembered dates are then taken from the refreshed rows.
    const auto undo = [this] {
        trFirLukk.RollbackRetaining();
        quFirLukk.Refresh();
        noteLockDates();
    };
    // The company database keeps the lock against every writer: its copy
    // goes first, so that a save that breaks off never leaves it looser
    // than the common database. A failure keeps both as they were.
    try {
        m_dm->StoreCompanyLockCopy(module, lockDate);
    } catch (const std::exception &e) {
        const QString reason = ui::exceptionText(e).text;
        undo();
        throw EAppError(
            _(QStringLiteral("Lukustuskuupäeva salvestamine ebaõnnestus:")) + QLatin1Char('\n') + reason);
    }
    bool saved = false;
    // A false answer counts as a save that did not go through: nothing is committed, and the block
    // after this one puts both databases back without raising an error.
    if (m_dm->RecalcStockBalanceAfterLock(module, lockDate)) {
        try {
            trFirLukk.CommitRetaining();
            saved = true;
        } catch (const std::exception &e) {
            // The company database already holds the new date at this point, and the rollback of
            // this window's transaction does not reach it, so its copy is put back separately.
            restoreCompanyLockCopy(module);
            const QString reason = ui::exceptionText(e).text;
            undo();
            throw EAppError(
                _(QStringLiteral("Lukustuskuupäeva salvestamine ebaõnnestus:")) + QLatin1Char('\n') + reason);
        }
    }
    // Reached without a save only when the recalculation answered false, since a failed commit has
    // left the method by its exception.
    if (!saved) {
        restoreCompanyLockCopy(module);
        undo();
        return;
    }
    // The next date set on another row is checked against the lock just saved, so the remembered
    // dates must follow at once.
    noteLockDates();
}

void TfmFirPerLukust::restoreCompanyLockCopy(int module)
{
    // Back to what the common database still holds; when even that fails
    // the next opening by an administrator brings the copy up.
    try {
        m_dm->StoreCompanyLockCopy(module, PreviousLockDate);
    } catch (const std::exception &) {
    }
}

QString TfmFirPerLukust::quFirLukkMOODULI_IDGetText(const TdmMainData &mainData, int module)
{
    switch (module) {
    case LockModuleFinance:
        return _(QStringLiteral("FINANTS"));
    // One row stands for up to three modules, as in its row condition. With management and leasing
    // both in use the text becomes "Ladu, Juht, Liising".
    case LockModuleWarehouse: {
        QString text = _(QStringLiteral("Ladu"));
        if (mainData.UsesManagementModule) text += _(QStringLiteral(", Juht"));
        if (mainData.UsesLeasing) text += _(QStringLiteral(", Liising"));
        return text;
    }
    case LockModulePayroll:
        return _(QStringLiteral("Palk"));
    case LockModuleFixedAssets:
        return _(QStringLiteral("Põhivara"));
    default:
        return QString::number(module);
    }
}

void TfmFirPerLukust::quFirLukkLUKUS_KUNISetText(const QString &text)
{
    // The data module expands the typed text to a full date text first, and only the result is
    // converted.
    const QDate date = rtl::toQDate(StrToDate(m_dm->ExpandDateText(text)));
    SetLockDate(date);
    // With 31 January stored and 28 February typed, the old explanation no longer fits the lock
    // and is emptied. This must follow SetLockDate, which may still refuse the date and which puts
    // the row into edit state.
    if (LockDayNumber(date) > LockDayNumber(PreviousLockDate))
        quFirLukk.FieldByName(QStringLiteral("SELGITUS"))->Clear();
}

// --- the lock date ------------------------------------------------------------------------

void TfmFirPerLukust::SetLockDate(const QDate &date)
{
    if (!quFirLukk.Active() || quFirLukk.IsEmpty()) return;
    const int module = currentModule();
    const int day = LockDayNumber(date);
    // The finance lock may never be later than an add-on lock, and each side is checked when it
    // moves. With finance at 31 March, an add-on date of 28 February is refused and 31 March is
    // accepted. With add-on locks at 31 March and 28 February, finance can go no further than 28
    // February.
    if (module != LockModuleFinance) {
        if (day < LockDayNumber(MainLockDate))
            throw EAppError(_(QStringLiteral("Põhimoodul on juba lukus kuni '")) + lockDateText(MainLockDate)
                + QLatin1Char('\''));
        if (!m_dm->CheckLockRights(module, true, date)) throw db::Abort();
    } else if (AddOnModuleCount > 0 && LockDayNumber(EarliestAddOnLockDate) < day) {
        throw EAppError(_(QStringLiteral("Lisamoodulid tuleb lukustada enne põhimoodulit")));
    }
    // The checks come first, so a refused date does not start an edit. From the calendar the row
    // is usually still being browsed, and Edit then runs the rights check and reads
    // PreviousLockDate.
    if (quFirLukk.State() == db::DataSetState::Browse) quFirLukk.Edit();
    quFirLukk.FieldByName(QStringLiteral("LUKUS_KUNI"))->setAsDate(date);
}

void TfmFirPerLukust::DBGrid1EditButtonClick()
{
    if (!quFirLukk.Active() || quFirLukk.IsEmpty()) return;
    QDate start = quFirLukk.FieldByName(QStringLiteral("LUKUS_KUNI"))->AsDate();
    // On 15 May the calendar starts at 30 April; on 10 January it starts at 31 December of the
    // year before.
    if (!start.isValid()) {
        const QDate today = Today();
        start = QDate(today.year(), today.month(), 1).addDays(-1);
    }
    // ShowCalendar changes this variable in place. A false return leaves the row untouched,
    // without starting an edit.
    double picked = rtl::toDateTime(start);
    if (!m_dm->DatePickers->ShowCalendar(picked)) return;
    SetLockDate(rtl::toQDate(picked));
}

void TfmFirPerLukust::noteLockDates()
{
    // A finance row found below replaces this start value; in a window for one add-on module it
    // stays.
    MainLockDate = m_storedMainLockDate;
    EarliestAddOnLockDate = QDate();
    AddOnModuleCount = 0;
    if (!quFirLukk.Active()) return;
    // Read from the buffered rows: the current row and the grid stay where
    // they are.
    quFirLukk.FetchAll();
    const int moduleIndex = quFirLukk.FieldByName(QStringLiteral("MOODULI_ID"))->Index();
    const int lockIndex = quFirLukk.FieldByName(QStringLiteral("LUKUS_KUNI"))->Index();
    bool first = true;
    for (int row = 0; row < quFirLukk.RecordCount(); ++row) {
        const QVariant lock = quFirLukk.valueAt(row, lockIndex);
        const QDate date = lock.isNull() ? QDate() : lock.toDate();
        if (quFirLukk.valueAt(row, moduleIndex).toInt() == LockModuleFinance) {
            MainLockDate = date;
            continue;
        }
        // The first flag is needed because the start value is null and counts as day 0: compared
        // with it, no real date would ever be earlier. Rows with 31 March and 28 February give 28
        // February, and one row without a lock makes the result null.
        ++AddOnModuleCount;
        // No lock counts as day 0, the earliest of all.
        if (first || LockDayNumber(date) < LockDayNumber(EarliestAddOnLockDate)) EarliestAddOnLockDate = date;
        first = false;
    }
}

int TfmFirPerLukust::currentModule() const
{
    return quFirLukk.FieldByName(QStringLiteral("MOODULI_ID"))->AsInteger();
}

// --- the window ----------------------------------------------------------------------------

void TfmFirPerLukust::followGridRow(int row)
{
    // Equal numbers mean that the grid has only followed the dataset, so there is nothing to post
    // or move.
    if (!quFirLukk.Active() || row == quFirLukk.RecNo()) return;
    try {
        quFirLukk.setRecNo(row); // a row being edited is posted first
    } catch (...) {
        // The row that could not be saved stays current, with its edit.
        const QSignalBlocker quiet(DBGrid1->selectionModel());
        DBGrid1->setCurrentIndex(DBGrid1Model->index(quFirLukk.RecNo(), DBGrid1->currentIndex().column()));
        showLockWindowError();
    }
}

void TfmFirPerLukust::postPending()
{
    if (quFirLukk.Active() && quFirLukk.Editing()) quFirLukk.Post();
}

void TfmFirPerLukust::btOkClick()
{
    // A refused post raises here, so neither the commit nor the closing follows and the window
    // stays open with the edit.
    postPending();
    if (trFirLukk.InTransaction()) trFirLukk.Commit();
    // Read after the commit, so that the cached dates can include what this window has saved.
    m_dm->LoadModuleLockDates();
    QDialog::done(ui::mrOk);
}

void TfmFirPerLukust::btCancelClick()
{
    // Only the row still being edited is dropped. Rows posted earlier were committed one by one in
    // quFirLukkAfterPost and stay saved.
    if (quFirLukk.Active() && quFirLukk.Editing()) quFirLukk.Cancel();
    if (trFirLukk.InTransaction()) trFirLukk.Rollback();
    QDialog::done(ui::mrCancel);
}

void TfmFirPerLukust::endTransaction()
{
    // Closing can bring this call more than once, from closeEvent, done and the destructor; a
    // repeated call finds no edit and no transaction and does nothing.
    if (quFirLukk.Active() && quFirLukk.Editing()) quFirLukk.Cancel();
    if (trFirLukk.InTransaction()) trFirLukk.Rollback();
}

void TfmFirPerLukust::done(int result)
{
    // Esc and the close box end the window as Cancel does.
    if (result != ui::mrOk) {
        // Guarded so that an error in the rollback is shown and the window closes all the same.
        guardedLockHandler([this] { endTransaction(); });
        result = ui::mrCancel;
    }
    QDialog::done(result);
}

void TfmFirPerLukust::closeEvent(QCloseEvent *event)
{
    guardedLockHandler([this] { endTransaction(); });
    QDialog::closeEvent(event);
}

namespace registers
{

void ShowFirPerLukust(QWidget *owner)
{
    guardedLockHandler([owner] {
        // The constructor already opens the query, so the guard has to cover it as well as the
        // modal loop.
        TfmFirPerLukust form(owner);
        ui::execModal(&form);
    });
}

} // namespace registers
