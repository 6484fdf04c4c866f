// The life cycle of an entry in the module: loading and closing a version,
// new entries, editing versions, cancelling, copies and reversals, the next
// and previous entry, deleting and restoring, and the texts of states and
// procedure results. The company database's procedures decide which move
// is allowed; the module loads the version they name.

#include "common/dbcore/params.h"
#include "common/journal/kanne.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"

namespace
{

const QString &LifeHeadIdParam()
{
    static const QString name = QStringLiteral("HEAD_ID");
    return name;
}

// LoadVersion binds the update statements for these two states; a version in another state is
// opened read-only.
bool LifeEditableState(int state)
{
    return state == ksRedigeerimisel || state == ksUus;
}

// The kind of error a failed load keeps in front of its message.
QString LifeErrorClass(const std::exception &e)
{
    if (dynamic_cast<const db::DbError *>(&e)) return QStringLiteral("EDatabaseError");
    if (dynamic_cast<const EAppError *>(&e)) return QStringLiteral("EAppError");
    return QStringLiteral("Exception");
}

QString LifeErrorMessage(const std::exception &e)
{
    // An EAppError carries its text as a QString, so it is taken directly. The text of other
    // exceptions is decoded as UTF-8.
    if (const auto *app = dynamic_cast<const EAppError *>(&e)) return app->message();
    return QString::fromUtf8(e.what());
}

void LifeCancelPending(db::DataSet &ds)
{
    if (ds.Active() && ds.Editing()) ds.Cancel();
}

} // namespace

void TdmKanne::InitKanneLife()
{
    // The state text is computed on the client, where it is translated:
    // the select carries an empty column for it.
    QString sql = quKandeHead.sqlText();
    // The match needs this exact text with its spaces. If the select is written differently, no
    // column is added and the handler below finds no field and does nothing.
    sql.replace(QStringLiteral(" FROM KANDE_HEAD "),
        QStringLiteral(", CAST(NULL AS VARCHAR(30)) AS STATE_STR FROM KANDE_HEAD "));
    quKandeHead.setSQL(sql);
    // An earlier AfterOpen handler is kept and called first, because this assignment would
    // otherwise replace it.
    auto prev = quKandeHead.AfterOpen;
    quKandeHead.AfterOpen = [prev, this](db::DataSet &ds) {
        if (prev) prev(ds);
        db::Field *f = ds.FindField(QStringLiteral("STATE_STR"));
        // On a reopen with the same field object the text handler is already in place. A new field
        // object gets its own.
        if (!f || f == FLifeStateField) return;
        // The -1 asks GetStateText for the state of the head that is loaded when the text is
        // drawn.
        f->OnGetText = [this](const db::Field &, bool) { return GetStateText(-1); };
        FLifeStateField = f;
    };
}

// --- steps of other areas

void TdmKanne::LifeCalcSummad()
{
    CalcKandeSummad();
}

void TdmKanne::LifeRefreshProjekt()
{
    RefreshProjekt();
}

void TdmKanne::LifeUpdateDokKlass()
{
    UpdateDokKlass();
}

void TdmKanne::LifeCloseKorrLog(const QString &kirjeldus)
{
    if (!quKorrLog.Active()) return;
    // A log without rows is closed with nothing written. If a row is already being edited, the
    // description goes into that row even when the log was empty before.
    if (!quKorrLog.Editing()) {
        if (quKorrLog.IsEmpty()) {
            quKorrLog.Close();
            return;
        }
        quKorrLog.Edit();
    }
    quKorrLog.FieldByName(QStringLiteral("KIRJELDUS"))->setAsString(kirjeldus);
    quKorrLog.Post();
    quKorrLog.Close();
}

void TdmKanne::LifeAssertPeriodOpen()
{
    AssertPeriodOpen();
}

// --- loading and closing

int TdmKanne::LoadKanne(int headId)
{
    return LoadVersion(headId, false);
}

// Answers 0 when loaded, -1 when the head does not exist and -2 when loading failed, with the
// details in LastLoadError and LastStepError. A lost connection is thrown instead. After -1 or -2
// FHeadId is 0 and the transaction has been rolled back.
int TdmKanne::LoadVersion(int headId, bool newEntry)
{
    LastStepError = nullptr;
    if (!trKanne.Active()) trKanne.StartTransaction();
    quKandeRead.Close();
    quKandeHead.Close();
    // A version is writable only when step 11 says so; the derived modules
    // bind their own statements through AttachUpdateObjects.
    BindUpdateObjects(false);
    UusKanne = false;
    try {
        quKandeHead.ParamByName(LifeHeadIdParam()).setValue(headId);
        quKandeHead.Open();
        if (quKandeHead.IsEmpty()) {
            quKandeHead.Close();
            FHeadId = 0;
            trKanne.Rollback();
            return -1;
        }
        if (FOwner) {
            if (!quDokTyyp.Active()) quDokTyyp.Open();
            if (!quValuuta.Active()) quValuuta.Open();
        }
        quKandeRead.DisableControls();
        try {
            quKandeRead.ParamByName(LifeHeadIdParam()).setValue(headId);
            // The rows of a freshly made head are opened empty, without a read, because the
            // procedure behind NewKanne creates no rows.
            if (newEntry)
                quKandeRead.OpenEmpty();
            else
                quKandeRead.Open();
        } catch (...) {
            // The controls must be enabled again on the error path as well, or windows bound to
            // the rows would stay frozen after a failed open.
            quKandeRead.EnableControls();
            throw;
        }
        quKandeRead.EnableControls();
        // Set once head and rows are both open, so that the steps below can rely on a complete
        // version.
        FHeadId = headId;
        const int state = GetKandeState();
        if (FOwner) LifeRefreshProjekt();
        if (FOwner || LifeEditableState(state)) LifeCalcSummad();
        // The document type and number are kept as they were at loading, so later edits of the
        // head do not change these copies.
        LoadedDokTyyp = quKandeHead.FieldByName(QStringLiteral("DOK_TYYP"))->AsString().trimmed();
        LoadedDokNr = quKandeHead.FieldByName(QStringLiteral("DOK_NR"))->AsInteger();
        if (LifeEditableState(state)) BindUpdateObjects(true);
        LifeUpdateDokKlass();
        return 0;
    } catch (const std::exception &e) {
        // The text reads like "EAppError: message". It and the exception are saved before the
        // cleanup, which may throw nothing of use to the caller but does change the module's
        // state.
        LastLoadError = LifeErrorClass(e) + QStringLiteral(": ") + LifeErrorMessage(e);
        LastStepError = std::current_exception();
        quKandeHead.Close();
        quKandeRead.Close();
        quDokTyyp.Close();
        FHeadId = 0;
        if (trKanne.Active()) trKanne.Rollback();
        // A lost connection is not turned into -2. LastStepError is cleared because the thrown
        // error already carries the cause, and FailedStep should not report it a second time.
        if (const auto *dbe = dynamic_cast<const db::DbError *>(&e); dbe && dbe->isConnectionLost()) {
            LastStepError = nullptr;
            throw dbe->withContext(_(QStringLiteral("Kande avamine")));
        }
        return -2;
    }
}

// Pending edits are posted whether or not commit is set; with false the transaction merely stays
// open. Callers that want to drop edits must cancel them first. A failure gives -3, keeps FHeadId
// and leaves the cause in LastStepError for FailedStep.
int TdmKanne::CloseKanne(bool commit)
{
    LastStepError = nullptr;
    DocumentLookups = {};
    // With nothing loaded the call succeeds at once and does not commit a transaction that may be
    // active.
    if (FHeadId == 0 && !quKandeHead.Active()) return 0;
    try {
        UusKanne = false;
        if (quKandeRead.Active() && quKandeRead.Editing()) quKandeRead.Post();
        if (quKandeHead.Active() && quKandeHead.Editing()) quKandeHead.Post();
        quKandeRead.Close();
        quKandeHead.Close();
        quDokTyyp.Close();
        quValuuta.Close();
        if (commit && trKanne.Active()) trKanne.Commit();
    } catch (const std::exception &) {
        LastStepError = std::current_exception();
        return -3;
    }
    FHeadId = 0;
    return 0;
}

// --- new entries and editing versions

int TdmKanne::FailedStep(int code, bool lockAnswer, const QString &doing)
{
    // The stored error is taken out, so it is reported once. Without one the code is simply passed
    // back.
    const std::exception_ptr error = std::exchange(LastStepError, nullptr);
    if (!error) return code;
    try {
        std::rethrow_exception(error);
    } catch (const db::DbError &e) {
        // A lock conflict always becomes the code. Other database errors are thrown when
        // lockAnswer is true; otherwise only a lost connection is. For example, NewKanne passes -4
        // and true, so a conflict answers -4, while a broken statement reaches the user as an
        // exception.
        if (e.isLockConflict()) return code;
        if (lockAnswer || e.isConnectionLost()) throw e.withContext(doing);
        return code;
    } catch (...) {
        if (lockAnswer) throw;
        return code;
    }
}

int TdmKanne::NewKanne(int kandeNr)
{
    const QString doing = _(QStringLiteral("Uue kande alustamine"));
    if (CloseKanne(true) != 0) return FailedStep(-4, true, doing);
    // CloseKanne returns early when nothing is loaded, so a caller's transaction can still be
    // active here. In that case the commit or rollback of this step is left to the caller.
    const bool started = !trKanne.Active();
    if (started) trKanne.StartTransaction();
    quUusKanneID.ParamByName(QStringLiteral("KANDE_NR")).setValue(kandeNr);
    const int headId = db::FirstIntOf(quUusKanneID, "HEAD_ID");
    if (headId <= 0) {
        if (started) trKanne.Rollback();
        return -4;
    }
    // The new head is committed before it is loaded, so a failed load, which rolls back, does not
    // undo it.
    if (started) trKanne.Commit();
    // UUS_KANNE makes the head alone.
    if (LoadVersion(headId, true) != 0) return FailedStep(-4, true, doing);
    BindUpdateObjects(true);
    return headId;
}

int TdmKanne::OpenEditVersion(db::Query &editQuery)
{
    const QString doing = _(QStringLiteral("Kande muutmine"));
    // CloseKanne sets FHeadId to 0, so the id is saved first. It is needed for the query and for
    // going back to the old version.
    const int oldHeadId = FHeadId;
    if (CloseKanne(true) != 0) return FailedStep(-100, false, doing);
    UusKanne = false;
    if (!trKanne.Active()) trKanne.StartTransaction();
    editQuery.ParamByName(LifeHeadIdParam()).setValue(oldHeadId);
    const int newHeadId = db::FirstIntOf(editQuery, "NEW_HEAD_ID");
    // The commit comes before the answer is examined, so it also happens when the procedure
    // refuses with a negative code.
    trKanne.Commit();
    if (newHeadId < 0) {
        // The window keeps showing the version it had.
        LoadKanne(oldHeadId);
        return newHeadId;
    }
    if (LoadKanne(newHeadId) != 0) return FailedStep(-100, false, doing);
    BindUpdateObjects(true);
    return newHeadId;
}

int TdmKanne::EditKanne()
{
    // Origins that programs give and that an edit by hand must not lose.
    int paritolu = 0;
    // Read before OpenEditVersion, which closes this head and opens another.
    if (quKandeHead.Active() && !quKandeHead.IsEmpty()) {
        const int p = quKandeHead.FieldByName(QStringLiteral("PARITOLU"))->AsInteger();
        if (p == 6 || p == 7) paritolu = p;
    }
    const int result = OpenEditVersion(quEditKanneID);
    if (result > 0 && paritolu != 0) {
        db::Field *f = quKandeHead.FieldByName(QStringLiteral("PARITOLU"));
        // The head is put into edit only when the value differs, so an unchanged version does not
        // become modified. The value is not posted here; it waits in the edited head until the
        // next post, such as the one in CloseKanne.
        if (f->IsNull() || f->AsInteger() != paritolu) {
            if (quKandeHead.State() == db::DataSetState::Browse) quKandeHead.Edit();
            f->setAsInteger(paritolu);
        }
    }
    return result;
}

int TdmKanne::EditKanneEmpty()
{
    return OpenEditVersion(quEditKanneEmptyID);
}

int TdmKanne::CancelKanne(bool commit)
{
    // The edits are cancelled first because CloseKanne would otherwise post them into the version
    // being dropped.
    LifeCancelPending(quKandeHead);
    LifeCancelPending(quKandeRead);
    // Kept in a local because CloseKanne clears FHeadId, while DropNewViited still needs the id
    // afterwards.
    const int headId = FHeadId;
    quCancelKanneID.ParamByName(LifeHeadIdParam()).setValue(headId);
    const int prevHeadId = db::FirstIntOf(quCancelKanneID, "PREV_HEAD_ID");
    LifeCloseKorrLog(_(QStringLiteral("Kasutaja tühistas kande")));
    CloseKanne(commit);
    UusKanne = false;
    // References a description build added for this entry go with it.
    DropNewViited(headId);
    // Without an earlier version to return to, the module stays empty and the answer is -11.
    // Otherwise the earlier version is shown read-only.
    if (prevHeadId <= 0) return -11;
    LoadKanne(prevHeadId);
    BindUpdateObjects(false);
    return 0;
}

// --- copies

int TdmKanne::CopyKanne(int headId, bool storno)
{
    PrepareUusKoopia(headId, storno);
    const int newHeadId = db::FirstIntOf(quUusKoopiaID, "NEW_HEAD_ID");
    // A refused copy throws while the current entry is still loaded. A negative answer keeps its
    // own text; 0 is mapped to -1, because GetResultText(0) would say "OK".
    if (newHeadId <= 0) throw EAppError(GetResultText(newHeadId < 0 ? newHeadId : -1));
    if (CloseKanne(true) != 0) {
        // FailedStep throws here only for a lost connection. In other cases its answer is ignored
        // and the general message below is thrown.
        FailedStep(-3, false, _(QStringLiteral("Kande kopeerimine")));
        throw EAppError(GetResultText(-3));
    }
    if (LoadKanne(newHeadId) != 0) throw EAppError(LastLoadError);
    BindUpdateObjects(true);
    // Set after loading because LoadVersion resets it to false.
    UusKanne = true;
    BatchMode = false;
    return 0;
}

int TdmKanne::CopyCurrentKanne()
{
    return CopyKanne(FHeadId, false);
}

int TdmKanne::CopyKanneById(int headId)
{
    return CopyKanne(headId, false);
}

// Takes the same path as a copy; only the flag handed to PrepareUusKoopia differs.
int TdmKanne::StornoKanne(int headId)
{
    return CopyKanne(headId, true);
}

// --- next and previous entry

int TdmKanne::GotoNextPrev(bool next)
{
    // Stays 0 when no entry is loaded, and the search then starts from number 0.
    int kandeNr = 0;
    if (quKandeHead.Active() && !quKandeHead.IsEmpty())
        kandeNr = quKandeHead.FieldByName(QStringLiteral("KANDE_NR"))->AsInteger();
    PrepareNextPrev(kandeNr, next);
    quNextPrev.Open();
    if (quNextPrev.IsEmpty()) {
        // The current entry is still open at this point, so at either end of the list the window
        // keeps what it shows.
        ShowError(next ? _(QStringLiteral("Ei leidnud järgmist kannet"))
                       : _(QStringLiteral("Ei leidnud eelmist kannet")));
        quNextPrev.Close();
        return -16;
    }
    try {
        // The id is read before the close, since the field has no row afterwards.
        const int headId = quNextPrev.FieldByName(LifeHeadIdParam())->AsInteger();
        quNextPrev.Close();
        if (CloseKanne(true) != 0) FailedStep(0, false, _(QStringLiteral("Kande sulgemine")));
        LoadKanne(headId);
    } catch (const db::DbError &e) {
        quNextPrev.Close();
        // A lost connection is passed on to the caller. Other errors end the move quietly.
        if (e.isConnectionLost()) throw;
    } catch (const std::exception &) {
        quNextPrev.Close();
    }
    return 0;
}

int TdmKanne::GotoNextKanne()
{
    return GotoNextPrev(true);
}

int TdmKanne::GotoPrevKanne()
{
    return GotoNextPrev(false);
}

// --- state, deleting, restoring

int TdmKanne::GetKandeState()
{
    // The answer -1 means that no head is loaded; GetStateText shows it as unknown.
    if (!quKandeHead.Active() || quKandeHead.IsEmpty()) return -1;
    return quKandeHead.FieldByName(QStringLiteral("STATE"))->AsInteger();
}

int TdmKanne::DeleteKanne()
{
    // Edits of a version being deleted are not saved first: the procedure
    // may drop the version they belong to.
    LifeCancelPending(quKandeRead);
    LifeCancelPending(quKandeHead);
    // The period is checked for these two states only, before the procedure is called, so a closed
    // period stops the deletion early.
    if (GetKandeState() == ksKehtiv || GetKandeState() == ksRedigeerimisel) LifeAssertPeriodOpen();
    quKustutaKanne.ParamByName(LifeHeadIdParam()).setValue(FHeadId);
    const int result = db::FirstIntOf(quKustutaKanne, "DELETE_RESULT");
    // Any answer other than 0 is handed back as it came, and the version stays loaded.
    if (result != 0) return result;
    CloseKanne(true);
    return 0;
}

int TdmKanne::RestoreKanne()
{
    // Saved because CloseKanne clears FHeadId and the same version is loaded again after the
    // restore.
    const int headId = FHeadId;
    if (GetKandeState() == ksKustutatud) LifeAssertPeriodOpen();
    quTaastaKanne.ParamByName(LifeHeadIdParam()).setValue(headId);
    const int result = db::FirstIntOf(quTaastaKanne, "TAASTA_RESULT");
    if (result != 0) return result;
    if (CloseKanne(true) != 0) return FailedStep(-1, false, _(QStringLiteral("Kande taastamine")));
    UusKanne = false;
    LoadKanne(headId);
    return 0;
}

QString TdmKanne::GetStateText(int state)
{
    const bool loaded = quKandeHead.Active() && !quKandeHead.IsEmpty();
    // The value -1 means "the loaded entry". If nothing is loaded it remains -1 and ends as
    // TUNDMATU.
    if (state == -1) state = GetKandeState();
    if (state == ksKehtiv && loaded
        && quKandeHead.FieldByName(QStringLiteral("PARANDATUD_KANDEGA"))->AsInteger() > 0)
        return _(QStringLiteral("STORNEERITUD"));
    // The range test relies on the state constants running without a break from ksKehtiv to ksUus.
    if (state >= ksKehtiv && state <= ksUus) return GetDokStateText(state);
    return _(QStringLiteral("TUNDMATU"));
}

QString TdmKanne::GetResultText(int code)
{
    // Positive answers are head ids and count as success. Codes without a text of their own, such
    // as -1, -3 or -100, get the general failure text.
    if (code >= 0) return QStringLiteral("OK");
    switch (code) {
    case -2:
        return _(QStringLiteral("OLEMASOLEVAT KANNET EI TOHI REDIGEERIDA"));
    case -4:
        return _(QStringLiteral("KANNE ON REDIGEERIMISE SEISUS KELLEGI TEISE POOLT?"));
    case -5:
        return _(QStringLiteral("KANNE ON TUNDMATU"));
    case -6:
        return _(QStringLiteral("KANNE ON KUSTUTATUD"));
    case -7:
        return _(QStringLiteral("KANNE ON PARANDATUD"));
    case -8:
        return _(QStringLiteral("KANNE ON STORNEERITUD"));
    default:
        return _(QStringLiteral("EBAÕNNESTUS"));
    }
}

// --- rows

int TdmKanne::DeleteRida()
{
    if (!quKandeRead.Active()) return 0;
    // While a row is being edited, only the edit is dropped: a new row vanishes and a stored one
    // gets its old values back. Deleting a stored row thus needs it to be out of edit mode.
    if (quKandeRead.Editing())
        quKandeRead.Cancel();
    else if (!quKandeRead.IsEmpty())
        quKandeRead.Delete();
    return 0;
}

void TdmKanne::KopeeriKanneRead(int srcHeadId)
{
    // Unsaved edits are discarded, not posted, before the procedure writes to the same entry.
    LifeCancelPending(quKandeHead);
    LifeCancelPending(quKandeRead);
    quKandeRead.Close();
    spKopeeri.ParamByName(QStringLiteral("SRC_HEAD_ID")).setValue(srcHeadId);
    // The target is the loaded head, so an entry has to be open before this is called.
    spKopeeri.ParamByName(QStringLiteral("DST_HEAD_ID"))
        .setValue(quKandeHead.FieldByName(LifeHeadIdParam())->AsInteger());
    spKopeeri.ExecProc();
    // The head is read again and the rows reopened after the procedure, because the datasets do
    // not see what it changed in the database.
    quKandeHead.Refresh();
    quKandeRead.Open();
    UusKanne = true;
}
