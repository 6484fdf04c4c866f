/*
 * Runs a list window over a database query in two modes: picking a record for the opener or, with
 * RegisterMode set, maintaining the records themselves. Derived lists supply the SQL, parameters
 * and edit form through virtual operations; RunQuery rebuilds and reopens the query from them, and
 * adding, editing, deleting and accepting work on that same dataset. OwnTransaction, decided when
 * a transaction is bound, settles whether accepting or cancelling ends that transaction. The
 * expected order is construct, AfterConstruction, bind the transaction, set the mode, run the
 * query, which is the path ShowListForm takes.
 */
#include "common/shell/listtransbaas.h"

#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/munlanguage.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>
#include <QTableView>
#include <cstdlib>
#include <cxxabi.h>
#include <typeinfo>

namespace
{

QString className(const std::type_info &type)
{
    int status = 0;
    // The demangled name is a malloc buffer, hence free below; when demangling fails the raw type
    // name is used and free gets a null pointer.
    char *name = abi::__cxa_demangle(type.name(), nullptr, nullptr, &status);
    const QString text = QString::fromUtf8(status == 0 && name ? name : type.name());
    std::free(name);
    return text;
}

} // namespace

TfmListTransBaas::TfmListTransBaas(QWidget *owner)
    : TfmListBaas(owner)
{
    build();
    // Must follow build(): SetReadOnly updates the three edit buttons that build() creates.
    SetReadOnly(0);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmListTransBaas::TfmListTransBaas(QWidget *owner, db::Transaction *transaction, int readOnly)
    : TfmListBaas(owner)
{
    build();
    // Only remembered here: the derived constructor, which makes the dataset, has not run yet.
    // BeforeAfterConstruction does the binding.
    m_pendingTransaction = transaction;
    SetReadOnly(readOnly);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmListTransBaas::TfmListTransBaas(
    QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly)
    : TfmListBaas(owner)
{
    build();
    m_pendingTransaction = transaction;
    m_pendingRegisterMode = registerMode;
    SetReadOnly(readOnly);
    TmunLanguage::OwnerLevelLoaded(this, staticMetaObject);
}

TfmListTransBaas::~TfmListTransBaas()
{
    FreeEditForm();
}

void TfmListTransBaas::build()
{
    setObjectName(QStringLiteral("fmListTransBaas"));
    // With neither default nor auto-default set, Enter in the dialog does not press OK by way of
    // QDialog.
    btOk->setDefault(false);
    btOk->setAutoDefault(false);
    btPrint->setVisible(true);
    btEkspordi->setVisible(true);

    btLias = new QPushButton(QStringLiteral("&Lisa"), Panel2);
    btLias->setObjectName(QStringLiteral("btLias"));
    btKustuta = new QPushButton(QStringLiteral("&Kustuta"), Panel2);
    btKustuta->setObjectName(QStringLiteral("btKustuta"));
    btMuuda = new QPushButton(QStringLiteral("&Muuda"), Panel2);
    btMuuda->setObjectName(QStringLiteral("btMuuda"));
    btMuuda->setToolTip(QStringLiteral("Vaata / muuda"));
    // Relies on the base having given Panel2 a horizontal box layout; the cast is unchecked.
    auto *bottom = static_cast<QHBoxLayout *>(Panel2->layout());
    int at = 2; // after the print and export buttons
    for (QPushButton *b : { btLias, btKustuta, btMuuda }) {
        b->setAutoDefault(false);
        bottom->insertWidget(at++, b);
    }

    connect(btLias, &QPushButton::clicked, this, [this] { Guarded([this] { btLiasClick(); }); });
    connect(btKustuta, &QPushButton::clicked, this, [this] { Guarded([this] { btKustutaClick(); }); });
    connect(btMuuda, &QPushButton::clicked, this, [this] { Guarded([this] { btMuudaClick(); }); });
    connect(DBGrid1, &QTableView::doubleClicked, this, [this] { Guarded([this] { DBGrid1DblClick(); }); });
}

void TfmListTransBaas::BeforeAfterConstruction()
{
    // Binding first, register mode after: binding never runs the query.
    if (m_pendingTransaction) SetTransaction(m_pendingTransaction);
    m_pendingTransaction = nullptr;
    if (m_pendingRegisterMode) RegisterMode = true;
}

void TfmListTransBaas::FormCreate()
{
    // In register mode the list opens filled. The saved search settings are loaded by now, so this
    // first query can use them.
    if (!RegisterMode) return;
    try {
        RunQuery(false);
    } catch (...) {
        // RunQuery(false) has shown what went wrong; the list stays usable.
    }
}

db::Query *TfmListTransBaas::query() const
{
    // Null when there is no dataset or it is not a query; GetTransaction then gives null too, and
    // RunQuery skips straight to its after-search steps.
    return dynamic_cast<db::Query *>(GetDataSet());
}

// --- virtual operations ------------------------------------------------------

void TfmListTransBaas::SetTransaction(db::Transaction *transaction)
{
    db::Query *q = query();
    if (!q || !transaction) return;
    q->Close();
    // The update statements run on the query's own transaction.
    q->setTransaction(transaction);
    // Whoever starts the transaction ends it. One that arrives inactive is started here, so
    // accepting commits it and cancelling rolls it back; one already active stays open for its
    // starter, and accepting only does a retaining commit. Decided anew on each call.
    OwnTransaction = !transaction->Active();
    if (OwnTransaction) transaction->StartTransaction();
    if (RegisterMode) RunQuery(false);
}

void TfmListTransBaas::CancelSelection()
{
    db::DataSet *ds = GetDataSet();
    if (db::IsEditing(ds)) ds->Cancel();
    if (ds && RegisterMode) ds->Close();
    db::Transaction *t = GetTransaction();
    // Undoes only what came after the last retaining commit: records already saved through
    // PostAndCommit stay saved.
    if (OwnTransaction && t && t->Active()) t->Rollback();
    ResultCode.clear();
    ResultName.clear();
    SetModalResult(ui::mrCancel);
}

// Returns 1 when the form ended with OK and the record was posted, 0 when there was no record or
// the form was cancelled. An error drops the pending edit and the form before it goes on to the
// caller.
int TfmListTransBaas::EditRecord()
{
    if (!HasRecords()) return 0;
    int result = 0;
    try {
        if (ShowEditForm() == ui::mrOk)
            result = PostAndCommit() ? 1 : 0;
        else
            CancelEdit();
    } catch (...) {
        CancelEdit();
        FreeEditForm();
        throw;
    }
    FreeEditForm();
    return result;
}

void TfmListTransBaas::AddRecord()
{
    // The new row exists before the form opens, so each way out other than OK has to cancel it.
    if (!InsertRecord()) return;
    try {
        if (ShowEditForm() == ui::mrOk)
            PostAndCommit();
        else
            CancelEdit();
    } catch (...) {
        CancelEdit();
        FreeEditForm();
        throw;
    }
    FreeEditForm();
}

void TfmListTransBaas::DeleteRecord()
{
    db::DataSet *ds = GetDataSet();
    if (!ds) return;
    // During an edit or insert, deleting means abandoning that change: no question is asked and no
    // stored record is removed.
    if (db::IsEditing(ds)) {
        ds->Cancel();
        return;
    }
    if (!ds->Active() || ds->IsEmpty()) return;
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
            _(QStringLiteral("Kas soovid kirjet kustutada?")), ui::mbYesNo)
        != ui::mrYes)
        return;
    ds->Delete(); // a refused delete raises and commits nothing
    if (db::Transaction *t = GetTransaction(); t && t->Active()) t->CommitRetaining();
}

int TfmListTransBaas::ShowEditForm()
{
    if (!EditForm) {
        if (EditFormClass make = GetEditFormClass()) {
            EditForm = make();
            PrepareEditForm(EditForm);
            // An edit form that is itself such a list shares this list's transaction. If that is
            // already active, the edit list does not own it and cannot end it. RegisterMode is set
            // after binding so that the query runs once, not twice.
            if (auto *list = qobject_cast<TfmListTransBaas *>(EditForm)) {
                try {
                    list->AfterConstruction();
                    if (db::Transaction *t = GetTransaction()) list->SetTransaction(t);
                    list->RegisterMode = RegisterMode;
                    list->RunQuery(false);
                } catch (...) {
                    // The edit list opens empty; its own search shows the error.
                }
            }
        }
    }
    if (!EditForm) return ui::mrCancel;
    // The form may be destroyed while it is shown; the guarded pointer then turns null and the
    // class test is skipped.
    QPointer<QDialog> form = EditForm;
    const int result = ui::execModal(EditForm);
    // Forms of this class are let go after showing and never deleted by this list; FreeEditForm
    // makes the same exception. The test goes by class name, so derived classes match as well.
    if (form && form->inherits("TfmDataEditForm")) EditForm = nullptr;
    return result;
}

TfmListTransBaas::EditFormClass TfmListTransBaas::GetEditFormClass()
{
    // An empty maker means no edit form: ShowEditForm then answers mrCancel, and AddRecord cancels
    // the row it has just inserted.
    return {};
}

void TfmListTransBaas::PrepareEditForm(QDialog *form)
{
    (void)form;
}

void TfmListTransBaas::FreeEditForm()
{
    if (EditForm && !EditForm->inherits("TfmDataEditForm")) delete EditForm;
    EditForm = nullptr;
}

void TfmListTransBaas::BuildQuery(QStringList &sqlLines)
{
    (void)sqlLines;
}

void TfmListTransBaas::UpdateButtons()
{
    ShowEditButton(btLias);
    ShowEditButton(btKustuta);
    ShowEditButton(btMuuda);
}

void TfmListTransBaas::AfterRunQuery()
{
}

void TfmListTransBaas::SetQueryParams(db::Query &query)
{
    (void)query;
}

// Rebuilds the SQL and reopens the query. With raiseErrors a failure goes to the caller; without
// it, a message is shown and the after-search steps are skipped.
void TfmListTransBaas::RunQuery(bool raiseErrors)
{
    if (db::Query *q = query()) {
        try {
            if (q->Active()) {
                // Saves a pending edit before closing would lose it. If the post is refused, the
                // old rows stay open and the SQL is unchanged.
                PostAndCommit();
                q->Close();
            }
            // Taken before setSQL overwrites the text, so the design statement outlives the
            // reruns.
            if (DesignSQL.isEmpty()) DesignSQL = q->sqlText();
            // Starts empty on each run and replaces the whole statement, so BuildQuery has to
            // write all of it, not just a condition.
            QStringList lines;
            BuildQuery(lines);
            q->setSQL(lines.join(QLatin1Char('\n')));
            SetQueryParams(*q);
        } catch (const std::exception &e) {
            if (raiseErrors) throw;
            ui::messageBox(ui::mtError, windowTitle(), ui::exceptionText(e).text, ui::mbOK);
            return;
        }
        try {
            // Scoped to the try block, so it is gone before a handler below shows its message box.
            TMyHourGlassSQL wait;
            q->Open();
        } catch (const std::exception &e) {
            if (raiseErrors) throw;
            // typeid on the reference gives the thrown type, so a std::runtime_error is titled
            // "Exception: std::runtime_error".
            ui::messageBox(ui::mtError, QStringLiteral("Exception: ") + className(typeid(e)),
                _(QStringLiteral("Viga:")) + QLatin1Char('\n') + ui::exceptionText(e).text
                    + QStringLiteral("\nQuery:\n") + q->sqlText(),
                ui::mbOK);
            return;
        } catch (...) {
            if (raiseErrors) throw;
            ui::messageBox(ui::mtError, QStringLiteral("Unknown exception class"),
                QStringLiteral("\nQuery:\n") + q->sqlText(), ui::mbOK);
            return;
        }
    }
    AfterSearch();
    AfterRunQuery();
}

void TfmListTransBaas::AcceptSelection()
{
    if (db::DataSet *ds = GetDataSet()) {
        // Nothing to choose: the window stays open and no transaction is touched.
        if (!ds->Active() || ds->IsEmpty()) return;
        if (db::IsEditing(ds)) ds->Post();
        // Asks when the cursor may simply never have been moved: with 5 rows, position 0 and no
        // confirmed selection the question appears; at position 3, or with a single row, it does
        // not.
        if (ds->RecordCount() > 1 && ds->RecNo() == 0 && !SelectionConfirmed()) {
            if (ui::messageBox(ui::mtConfirmation, windowTitle(), _(QStringLiteral("Valime esimese vaste ?")),
                    ui::mbOKCancel)
                != ui::mrOk)
                return;
        }
        // Has to come before Close, while the chosen record can still be read.
        StoreSelection();
        if (RegisterMode) ds->Close();
    }
    if (db::Transaction *t = GetTransaction(); t && t->Active()) {
        if (OwnTransaction)
            t->Commit();
        else
            t->CommitRetaining();
    }
    SetModalResult(ui::mrOk);
}

void TfmListTransBaas::DoSearch(QObject *sender)
{
    (void)sender;
    RunQuery(false);
    // A search that finds nothing does not replace the remembered settings.
    if (HasRecords()) SaveSearchSettings();
}

// --- non-virtual operations --------------------------------------------------

void TfmListTransBaas::SetReadOnly(int level)
{
    // Set first, since UpdateButtons reads it. Any level other than 0 hides the edit buttons and
    // blocks typing into the grid. Double-click is no edit trigger at either setting, because
    // DBGrid1DblClick handles it.
    ReadOnlyMode = level;
    UpdateButtons();
    DBGrid1->setEditTriggers(level != 0
            ? QAbstractItemView::NoEditTriggers
            : QAbstractItemView::EditKeyPressed | QAbstractItemView::AnyKeyPressed);
}

void TfmListTransBaas::ShowEditButton(QPushButton *button)
{
    button->setEnabled(ReadOnlyMode == 0);
    button->setVisible(ReadOnlyMode == 0);
}

db::Transaction *TfmListTransBaas::GetTransaction() const
{
    db::Query *q = query();
    return q ? q->transaction() : nullptr;
}

bool TfmListTransBaas::InsertRecord()
{
    db::DataSet *ds = GetDataSet();
    if (!ds) return false;
    if (!ds->Active()) RunQuery(false);
    // RunQuery(false) shows its error instead of raising it, so success has to be checked here.
    if (!ds->Active()) return false;
    ds->Insert();
    return true;
}

bool TfmListTransBaas::PostAndCommit()
{
    db::DataSet *ds = GetDataSet();
    if (!ds) return false;
    if (db::IsEditing(ds)) ds->Post(); // a refused post raises before anything is committed
    // A retaining commit saves the changes but keeps the transaction going, so the list can carry
    // on with it.
    if (db::Transaction *t = GetTransaction(); t && t->Active()) t->CommitRetaining();
    return true;
}

bool TfmListTransBaas::HasRecords() const
{
    db::DataSet *ds = GetDataSet();
    return ds && ds->Active() && !ds->IsEmpty();
}

bool TfmListTransBaas::CancelEdit()
{
    db::DataSet *ds = GetDataSet();
    if (!ds) return false;
    if (db::IsEditing(ds)) ds->Cancel();
    return true;
}

// --- handlers ----------------------------------------------------------------

void TfmListTransBaas::btLiasClick()
{
    AddRecord();
}

void TfmListTransBaas::btKustutaClick()
{
    DeleteRecord();
}

void TfmListTransBaas::btMuudaClick()
{
    EditRecord();
}

void TfmListTransBaas::btCancelClick()
{
    CancelSelection();
}

void TfmListTransBaas::DBGrid1DblClick()
{
    // When choosing, a double-click accepts the row; in register mode it edits, under the same
    // conditions as the btMuuda button.
    if (!RegisterMode)
        AcceptSelection();
    else if (ReadOnlyMode == 0 && !btMuuda->isHidden() && btMuuda->isEnabled())
        EditRecord();
}

bool TfmListTransBaas::FormShortCut(QKeyEvent *key)
{
    db::DataSet *ds = GetDataSet();
    // Other modifiers, such as the keypad flag, are masked out: Ctrl+Delete on the keypad counts,
    // Ctrl+Shift+Delete does not.
    if (ds && ds->Active() && key->key() == Qt::Key_Delete
        && (key->modifiers() & (Qt::ControlModifier | Qt::ShiftModifier | Qt::AltModifier))
            == Qt::ControlModifier) {
        if (ReadOnlyMode == 0 && btKustuta->isEnabled() && !btKustuta->isHidden()) DeleteRecord();
        // Taken even when deleting is not allowed, so the key does not reach the focused control.
        return true;
    }
    return TfmListBaas::FormShortCut(key);
}

// --- ShowListForm ------------------------------------------------------------

TfmListTransBaas *ShowListForm(const std::function<TfmListTransBaas *()> &formClass,
    db::Transaction *transaction, bool registerMode, int readOnly, bool runQuery, bool freeAfterwards,
    TfmListBaas *parentList)
{
    // Declared outside the try so that the handler can delete a half-prepared list; it is still
    // null if formClass itself raised.
    TfmListTransBaas *list = nullptr;
    try {
        list = formClass();
        list->AfterConstruction();
        list->ParentList = parentList;
        list->SetTransaction(transaction);
        list->RegisterMode = registerMode;
        list->SetReadOnly(readOnly);
        if (runQuery) list->RunQuery(false);
        ui::execModal(list);
        // A caller that wants ResultCode must pass freeAfterwards as false and look after the
        // returned list. Null comes back both after freeing and after an error.
        if (freeAfterwards) {
            delete list;
            return nullptr;
        }
        return list;
    } catch (...) {
        delete list;
        ui::showCurrentException();
        return nullptr;
    }
}
