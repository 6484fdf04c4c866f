// The cash document module: its head dataset and field rules, the life of
// a version (new, open, edit, confirm, cancel, delete) with the journal
// entry dragged along, and the document as the entry engine sees it.
// Problems with the linked entry go to the posting-problem log; only a
// failed posting is also shown.

#include "warehouse/documents/rdokdesktop.h"

#include "common/dbcore/maindata.h"
#include "common/docdesc/screenform.h"
#include "common/finders/otsija.h"
#include "common/journal/docdep.h"
#include "common/journal/kannecache.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/conversions.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"
#include "warehouse/finder/otsijaladu.h"
#include "warehouse/mainwin/docrouter.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace warehouse
{

namespace
{

// A dataset without the named field is passed over silently, so the calculated fields can be
// filled without checking first which of them exist.
void rdokSet(db::DataSet &ds, const char *name, const QVariant &value)
{
    if (db::Field *f = ds.FindField(QLatin1String(name))) f->setValue(value);
}

// The two states in which a head may be changed. The -1 that GetRDokState answers for a closed
// head is neither of them, so a closed head counts as not editable.
bool rdokEditable(int state)
{
    return state == ksRedigeerimisel || state == ksUus;
}

// A key the finder answered: stored as a number, nothing for an empty answer.
void rdokStoreKey(db::Field &field, const QString &answer)
{
    // An empty or blank answer leaves the field's old value standing instead of clearing it: "17 "
    // stores 17, "" changes nothing.
    const QString id = answer.trimmed();
    if (!id.isEmpty()) field.setAsInteger(StrToIntChecked(id));
}

// The columns the database keeps: who made or deleted a version, the
// crediting document and the family are never written by the head.
const QStringList &rdokNotStored()
{
    // Handed to SetTableUpdateSql when the head opens. A new column that the procedures maintain
    // belongs here too, or an edit of the head would write back the value it read earlier.
    static const QStringList names = { QStringLiteral("MADE"), QStringLiteral("MADE_BY"),
        QStringLiteral("DELETED"), QStringLiteral("DELETED_BY"), QStringLiteral("KREDITEERITUD_ID"),
        QStringLiteral("DOK_PEREKOND_ID") };
    return names;
}

} // namespace

// --- construction

TdmRDokDesktop::TdmRDokDesktop(TdmTolvarMainData &mainData, TdmLaduMainData &ladu, QObject *owner)
    : TdmDokKanneDesktop(mainData, ladu, quRdok, { "R_DOK", "R_DOK_HEAD_ID", 1 }, owner)
    , LaduData(ladu)
    , quRdok(&mainData.dbFirma, &trKanne)
    , quUusRDok(&mainData.dbFirma, &trKanne)
    , quEditRDok(&mainData.dbFirma, &trKanne)
    , quCancelRDok(&mainData.dbFirma, &trKanne)
    , quKustutaRDok(&mainData.dbFirma, &trKanne)
    , quRDokEelmVerID(&mainData.dbFirma, &trKanne)
{
    // The origin the engine writes into the PARITOLU of the document's entries.
    Paritolu = 41;
    BuildDataSets();
}

TdmRDokDesktop::~TdmRDokDesktop()
{
    // The dependency engine holds handlers on the head; it goes first.
    SetDocDep(nullptr);
}

// Sets the statement texts once; opening another version just changes the parameter of quRdok. The
// procedures that make, edit, cancel and delete versions are read as selects, because each answers
// a head id or a result code in one row.
void TdmRDokDesktop::BuildDataSets()
{
    quRdok.setSQL(QStringLiteral("SELECT * FROM R_DOK WHERE R_DOK_HEAD_ID = :R_DOK_HEAD_ID"));
    quUusRDok.setSQL(QStringLiteral(
        "SELECT R_DOK_HEAD_ID FROM UUS_R_DOK(:DOK_NR, :DOK_TYYP_KOOD, :DOK_PEREKOND_ID, :TEH_LIIK_KOOD)"));
    quEditRDok.setSQL(QStringLiteral("SELECT NEW_ID FROM EDIT_R_DOK(:R_DOK_HEAD_ID)"));
    quCancelRDok.setSQL(QStringLiteral("SELECT PREV_ID FROM CANCEL_R_DOK(:R_DOK_HEAD_ID)"));
    quKustutaRDok.setSQL(QStringLiteral("SELECT DELETE_RESULT FROM KUSTUTA_R_DOK(:HEAD_ID)"));
    // Takes the highest head id among the lower versions of the same number and type: for version
    // 3 it looks at versions 1 and 2. A first version matches no row, and MAX then answers one row
    // holding NULL.
    quRDokEelmVerID.setSQL(
        QStringLiteral("SELECT MAX(R_DOK_HEAD_ID) AS R_DOK_HEAD_ID FROM R_DOK WHERE DOK_NR = :DOK_NR "
                       "AND DOK_TYYP_KOOD = :DOK_TYYP_KOOD AND VERSIOON < :VERSIOON"));
    FKassaNimi.setSQL(QStringLiteral("SELECT KASSA_NIMI FROM OMA_KASSAD WHERE KASSA_ID = :KASSA_ID"));

    // These columns are not in R_DOK; quRdokCalcFields fills them from lookups, so they have to be
    // declared before the head is first opened.
    quRdok.AddCalcField(QStringLiteral("LAHTE_KASSA_NIMI"), db::FieldType::String, 100);
    quRdok.AddCalcField(QStringLiteral("SIHT_KASSA_NIMI"), db::FieldType::String, 100);
    quRdok.AddCalcField(QStringLiteral("PART_NIMI"), db::FieldType::String, 100);
    quRdok.AddCalcField(QStringLiteral("PART_KOOD"), db::FieldType::String, 30);
    quRdok.AddCalcField(QStringLiteral("VAL_NIMI"), db::FieldType::String, 50);
    quRdok.AddCalcField(QStringLiteral("STATE_STR"), db::FieldType::String, 30);
    quRdok.OnCalcFields = [this](db::DataSet &ds) { quRdokCalcFields(ds); };

    ChainEvent(quRdok.AfterOpen, [this](db::DataSet &ds) {
        // The edit statements are made from the columns of the opened head, then moved into upRdok
        // and taken off the dataset. Every head thus opens read-only, whatever its state, until
        // AttachUpdateObjects puts the statements back.
        db::SetTableUpdateSql(
            quRdok, QStringLiteral("R_DOK"), { QStringLiteral("R_DOK_HEAD_ID") }, rdokNotStored());
        upRdok = quRdok.Update;
        quRdok.Update = {};
        quRdok.ReadOnly = true;
        BindFieldRules(ds);
    });
    ChainEvent(quRdok.BeforePost, [this](db::DataSet &ds) { quRdokBeforePost(ds); });
    ChainEvent(quRdok.AfterCancel, [this](db::DataSet &ds) { quRdokAfterCancel(ds); });
}

void TdmRDokDesktop::BindFieldRules(db::DataSet &ds)
{
    using Rule = void (TdmRDokDesktop::*)(db::Field &, const QString &);
    // Text typed into these fields goes through a rule that may search, convert or refuse it. A
    // column missing from the head is skipped.
    const std::pair<const char *, Rule> rules[] = {
        { "DOK_KUUP", &TdmRDokDesktop::quRdokDOK_KUUPSetText },
        { "PART_ID", &TdmRDokDesktop::quRdokPART_IDSetText },
        { "LAHTE_KASSA", &TdmRDokDesktop::quRdokLAHTE_KASSASetText },
        { "SIHT_KASSA", &TdmRDokDesktop::quRdokSIHT_KASSASetText },
        { "VAL_KOOD", &TdmRDokDesktop::quRdokVAL_KOODSetText },
        { "SUMMA", &TdmRDokDesktop::quRdokSUMMASetText },
    };
    for (const auto &[name, rule] : rules) {
        db::Field *f = ds.FindField(QLatin1String(name));
        // Fields outlive a close: each gets its rule once.
        if (!f || std::find(FRuleFields.begin(), FRuleFields.end(), f) != FRuleFields.end()) continue;
        FRuleFields.push_back(f);
        // The handler holds its own copy of the rule, since the table it comes from is gone when
        // this call returns.
        f->OnSetText = [this, rule](db::Field &field, const QString &text) { (this->*rule)(field, text); };
    }
    if (db::Field *summa = ds.FindField(QStringLiteral("SUMMA")))
        summa->DisplayFormat = QStringLiteral("### ### ### ### ##0.00");
}

// --- the kind

void TdmRDokDesktop::BindDesc(TDocDesc &desc)
{
    // Binds everything that depends on the kind and may run before or after a head is opened. With
    // a head open the dependencies are bound at once; otherwise OpenRDok binds them through FForm.
    TDocFormDesc &form = ScreenFormOf(desc);
    // The form's dependencies bind to the fields of an open head, and every
    // open makes new fields: a closed head gets them when a version opens.
    FForm = &form;
    // The dependencies of the former kind are dropped before DocForm changes, so that none of them
    // stays bound to the head under another form.
    SetDocDep(nullptr);
    DocForm = &form;
    if (quRdok.Active()) SetDocDep(&form);
    // A form of another class leaves Sularaha as it was, which is true in a fresh module.
    if (auto *cash = dynamic_cast<RDokForm *>(&form)) Sularaha = cash->Sularaha;
    // The posting part is loaded on first use of the kind and must be there before the next line
    // takes its pointer.
    if (!desc.PostingLoaded) desc.LoadPart(ddpPosting, false);
    // The cast is not checked at run time: the description has to come from the cash document
    // descriptions, as it does in OpenSourceRow.
    BindPosting(desc, static_cast<TCashDocDescSet::Desc &>(desc).Posting.get());
    RecalcForbidden = desc.AUT_YLEARV_KEELATUD;
    // Kept trimmed, because NewRDok and quRdokBeforePost write these codes into the head and
    // OpenSourceRow searches by them.
    DokTyypKood = desc.DOK_TYYP_KOOD.trimmed();
    TehLiikKood = desc.TEH_LIIK_KOOD.trimmed();
}

// --- small helpers

int TdmRDokDesktop::GetRDokState()
{
    if (!quRdok.Active() || quRdok.IsEmpty()) return -1;
    return quRdok.FieldByName(QStringLiteral("STATE"))->AsInteger();
}

// Drops the head without saving and without ending the transaction; the failure paths of OpenRDok
// use it. CloseRDok is the one that saves and commits.
void TdmRDokDesktop::CloseHead()
{
    quRdok.Close();
    OpenHeadId = 0;
}

void TdmRDokDesktop::LinkNewEntry()
{
    // The link is a field of the head, so the head must be in edit. It is left so, and the link is
    // stored with the next post. When NewKanne answers 0 or less, the head gets no link and
    // KanneSeotud turns false.
    if (!quRdok.Editing()) quRdok.Edit();
    const int kandeHeadId = NewKanne(0);
    KanneSeotud = kandeHeadId > 0;
    if (KanneSeotud) quRdok.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->setAsInteger(kandeHeadId);
}

// --- opening and closing

int TdmRDokDesktop::OpenRDok(int headId)
{
    // Opens one version in a fixed order: the head, its dependencies, its edit statements, its
    // journal entry, and last the recalculation that needs them all. Whatever was open before is
    // closed without saving, so callers with pending edits go through CloseRDok first.
    LaduData.CheckLookupVersions(false);
    // All the datasets read within trKanne, so it must run before the first of them opens. A
    // transaction already running is joined.
    if (!trKanne.Active()) trKanne.StartTransaction();
    quKandeRead.Close();
    quKandeHead.Close();
    quRdok.Close();
    BindUpdateObjects(false);
    DetachUpdateObjects();

    try {
        quRdok.ParamByName(QStringLiteral("R_DOK_HEAD_ID")).setValue(headId);
        quRdok.Open();
        if (quRdok.IsEmpty()) {
            quRdok.Close();
            trKanne.Rollback();
            return -1;
        }
        // Set once the row is known to exist; PostRDok, CancelRDok and DeleteRDok pass this id to
        // their procedures.
        OpenHeadId = headId;
        if (FForm) SetDocDep(FForm);
        const int state = GetRDokState();
        // An editable version gets its predecessor looked up and its edit statements attached; a
        // version in another state stays read-only, as AfterOpen left it.
        const bool editing = rdokEditable(state);
        if (editing) {
            FindPreviousVersion(quRDokEelmVerID, "R_DOK_HEAD_ID");
            AttachUpdateObjects();
        }
        // The entry loading receives a way to close the head again. Its result, when not 0, is
        // passed on as the result of the open, and the dependencies are then not recalculated.
        if (const int loaded = OpenHeadEntry(state, editing, [this] { CloseHead(); }); loaded != 0)
            return loaded;

        if (GetDocDep()) RecalcDocDep();
    } catch (const std::exception &e) {
        // The caller gets the bare code -2, so the exception itself is kept here for whoever
        // reports the failed step.
        LastStepError = std::current_exception();
        CloseHead();
        if (trKanne.Active()) trKanne.Rollback();
        // A lost connection is not turned into -2: it is raised again with the name of the action
        // added. The stored copy is cleared first, since the exception now carries the error
        // itself.
        if (const auto *dbe = dynamic_cast<const db::DbError *>(&e); dbe && dbe->isConnectionLost()) {
            LastStepError = nullptr;
            throw dbe->withContext(_(QStringLiteral("Dokumendi avamine")));
        }
        return -2;
    }
    return 0;
}

// Saves and commits the head before closing the entry. After a failure the answer is -3, and
// OpenHeadId still names the document. With no head open the entry is closed all the same.
int TdmRDokDesktop::CloseRDok()
{
    if (quRdok.Active()) {
        try {
            CloseDataSetSaving(quRdok);
            if (trKanne.Active()) trKanne.Commit();
        } catch (const std::exception &) {
            LastStepError = std::current_exception();
            return -3;
        }
    }
    OpenHeadId = 0;
    return CloseKanne(true);
}

// --- a new document

int TdmRDokDesktop::NewRDok(int familyId)
{
    // Makes the head through the procedure, opens it like any other version, then writes the kind
    // into it. The former document must close without error first; otherwise nothing new is made.
    const QString doing = _(QStringLiteral("Uue dokumendi alustamine"));
    if (CloseRDok() != 0) return FailedStep(-4, true, doing);
    LoadedDokTyyp.clear();
    LoadedDokNr = -1;

    // Remembers who owns the transaction. Started here, it is also committed or rolled back here;
    // started by a caller, it is left for the caller to finish, so the new document can be part of
    // a larger unit of work.
    const bool started = !trKanne.Active();
    if (started) trKanne.StartTransaction();
    int headId = 0;
    try {
        quUusRDok.ParamByName(QStringLiteral("DOK_NR")).setValue(0);
        quUusRDok.ParamByName(QStringLiteral("DOK_TYYP_KOOD")).setValue(DokTyypKood);
        quUusRDok.ParamByName(QStringLiteral("DOK_PEREKOND_ID")).setValue(familyId);
        quUusRDok.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setValue(TehLiikKood);
        headId = db::FirstIntOf(quUusRDok, "R_DOK_HEAD_ID");
    } catch (...) {
        if (started && trKanne.Active()) trKanne.Rollback();
        throw;
    }
    // Committed before the opening, because OpenRDok rolls the transaction back when it fails. The
    // new head then exists in the database on its own, and OpenRDok starts a new transaction.
    if (started) trKanne.Commit();
    if (headId <= 0) return -4;
    if (OpenRDok(headId) != 0) return FailedStep(-4, true, doing);

    // Makes the head writable whatever state it was opened in, since the kind's fields are written
    // next.
    AttachUpdateObjects();
    quRdok.Edit();
    quRdok.FieldByName(QStringLiteral("SULARAHA"))->setAsInteger(Sularaha ? 1 : 0);
    quRdok.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->setAsString(DokTyypKood);
    quRdok.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->setAsString(TehLiikKood);
    // Stores the kind's fields at once and goes back into edit, so a later cancel of the edit
    // drops just what was entered after this point. The retaining commit keeps the transaction,
    // and the head with it, open. Within a caller's transaction the fields stay in the pending
    // edit instead.
    if (started) {
        quRdok.Post();
        trKanne.CommitRetaining();
        quRdok.Edit();
    }

    KanneSeotud = false;
    if (Konteering && KonteeriKohe) LinkNewEntry();
    // Comes last, so that the calculation sees the kind's fields and, where one was made, the link
    // to the entry.
    if (GetDocDep()) GetDocDep()->CalcAll(true);
    return headId;
}

// --- editing, confirming, cancelling, deleting

int TdmRDokDesktop::EditRDok(bool refresh)
{
    // Rereads the head in case another user has changed it since it was opened.
    if (refresh && quRdok.Active()) quRdok.Refresh();
    // CloseRDok sets OpenHeadId to 0, so the id is kept for the procedure and, as
    // EelmineVersioonId, for the new version.
    const int oldHeadId = OpenHeadId;
    EelmineVersioonId = oldHeadId;

    // Has to be found before CloseRDok, which closes the entry along with the head.
    const TEntryToEdit entry = FindEntryToEdit(KanneSeotud);

    const QString doing = _(QStringLiteral("Dokumendi muutmine"));
    if (CloseRDok() != 0) return FailedStep(-100, false, doing);

    // A negative answer is a refusal and goes to the caller unchanged. The function handed over
    // lets the former version be opened again in that case.
    const int newHeadId
        = MakeEditVersion(quEditRDok, "NEW_ID", oldHeadId, [this](int headId) { return OpenRDok(headId); });
    if (newHeadId < 0) return newHeadId;
    if (OpenRDok(newHeadId) != 0) return FailedStep(-100, false, doing);
    AttachUpdateObjects();

    // A document that had an entry gets that entry carried into the editing version. One without
    // gets a new entry only if its kind has a posting description and posts at once.
    if (entry.Version > 0) {
        EditHeadEntry(entry);
        return newHeadId;
    }

    if (Konteering && KonteeriKohe)
        LinkNewEntry();
    else
        KanneSeotud = false;
    return newHeadId;
}

QString TdmRDokDesktop::PostOwnEntry(bool &failed)
{
    // The document's own entry is posted whatever its balance: the cash
    // document is already confirmed, and a refusal would only lose the entry.
    const bool checks = std::exchange(KontrolliBalanssi, false);
    // The setting comes back even when the posting raises, so a later posting is checked as the
    // user chose.
    const auto restore = rtl::onScopeExit([this, checks] { KontrolliBalanssi = checks; });
    return PostEntryText(failed);
}

// Confirms in three steps, each with its own way back: the procedure makes the version valid, the
// subledger row is written, then the linked entry is posted. A failure of the first two leaves the
// document unconfirmed; a failed entry leaves it confirmed with the problem logged.
int TdmRDokDesktop::PostRDok()
{
    // The procedure works on the stored row, so unsaved input has to reach the database before it
    // runs.
    PostPendingEdits(quRdok);
    if (!trKanne.Active()) trKanne.StartTransaction();
    // The subledger row is written before anything of the posting is
    // committed (the entry commits its own work); when it cannot be
    // written, the confirmation is taken back and the document stays as the
    // user left it.
    RunOnKanne(QStringLiteral("SAVEPOINT RDOK_KINNITAMINE"));
    db::SqlStatement post(&trKanne);
    post.setSQL(QStringLiteral("EXECUTE PROCEDURE POST_R_DOK(:R_DOK_HEAD_ID)"));
    post.ParamByName(QStringLiteral("R_DOK_HEAD_ID")).setValue(OpenHeadId);
    post.ExecQuery();
    post.Close();
    // The procedure changed the row behind the dataset's back; without this the subledger posting
    // would work from the old state.
    quRdok.Refresh();
    try {
        PostReskontra(false);
    } catch (...) {
        // Undoes the procedure and the subledger rows together. The head is then reread to show
        // the version as unconfirmed, and the error goes on to the caller.
        RunOnKanne(QStringLiteral("ROLLBACK TO SAVEPOINT RDOK_KINNITAMINE"));
        quRdok.Refresh();
        throw;
    }

    // The document valid with its entry, or valid naming none and the
    // problem logged with it; what cannot be finished so takes the
    // confirmation back.
    try {
        if (KanneSeotud) {
            if (KandeVersioonErineb)
                LogPostingProblem(_(QStringLiteral("Seotud kande versioon erines")), false);
            // A second savepoint inside the first, so that a failed entry can be undone without
            // undoing the confirmation.
            RunOnKanne(QStringLiteral("SAVEPOINT RDOK_KANNE"));
            bool failed = false;
            const QString text = PostOwnEntry(failed);
            // A run collects the failure into its summary rather than stop
            // at a box for every document.
            if (failed) {
                if (WarningList)
                    ShowWarning(_(QStringLiteral("Viga: ")) + text);
                else
                    ui::ShowMessage(_(QStringLiteral("Viga: ")) + text);
                // Takes the entry's work back to the inner savepoint and names the outcome in the
                // head, so the document does not point to the entry whose posting failed.
                NameEntry(TakeBackFailedEntry(QStringLiteral("RDOK_KANNE")));
            }
            // A text without a failure is logged but not shown; a failure is both shown and
            // logged, even when its text is empty.
            if (failed || !text.isEmpty()) {
                // Raised just for this one log call; the guard lowers it again even if the logging
                // raises.
                ProblemsWithEntry = true;
                auto alone = rtl::onScopeExit([this] { ProblemsWithEntry = false; });
                LogPostingProblem(text + _(QStringLiteral("(dokumendi konteerimisel)")), false);
            }
        }
        // Makes the confirmation, the subledger row and any logged problem permanent together,
        // while the head stays open for the window.
        trKanne.CommitRetaining();
    } catch (...) {
        try {
            RunOnKanne(QStringLiteral("ROLLBACK TO SAVEPOINT RDOK_KINNITAMINE"));
        } catch (const std::exception &) {
            // A commit of the entry has ended the savepoint: what it
            // committed is whole.
        }
        quRdok.Refresh();
        throw;
    }
    quRdok.Refresh();
    // The version is valid now, so the head becomes read-only; a further change needs a new
    // version from EditRDok.
    DetachUpdateObjects();
    return 0;
}

// Drops the editing version and its entry, then shows the version before it. For a document with
// version 2 in edit, version 1 opens again; a new document has none, so the answer is -11 and
// nothing stays open.
int TdmRDokDesktop::CancelRDok()
{
    // Unsaved input is discarded first, or CloseRDok further down would try to save it into a
    // version that has been cancelled.
    CancelPendingEdits(quRdok);
    quCancelRDok.ParamByName(QStringLiteral("R_DOK_HEAD_ID")).setValue(OpenHeadId);
    const int prevHeadId = db::FirstIntOf(quCancelRDok, "PREV_ID");
    // The entry is cancelled while the module still holds it; CloseRDok would close it.
    if (KanneSeotud) CancelKanne(true);
    KanneSeotud = false;
    CloseRDok();
    if (prevHeadId <= 0) return -11;
    OpenRDok(prevHeadId);
    DetachUpdateObjects();
    return 0;
}

// The subledger rows go first, in the document's transaction; a refusal
// takes their deletion back, so a document that stays keeps its rows with
// their keys and allocations.
int TdmRDokDesktop::DeleteRDok()
{
    if (!trKanne.Active()) trKanne.StartTransaction();
    RunOnKanne(QStringLiteral("SAVEPOINT RDOK_KUSTUTAMINE"));
    CancelReskontra();
    // Read while the head is still open, because the entry is deleted after the document and has
    // to be found by this id.
    const int kandeHeadId = HeadInt("KANDE_HEAD_ID");
    quKustutaRDok.ParamByName(QStringLiteral("HEAD_ID")).setValue(OpenHeadId);
    const int result = db::FirstIntOf(quKustutaRDok, "DELETE_RESULT");
    if (result != 0) {
        // Only the work since the savepoint is undone: the transaction and the head stay open, and
        // the caller gets the procedure's code.
        RunOnKanne(QStringLiteral("ROLLBACK TO SAVEPOINT RDOK_KUSTUTAMINE"));
        return result;
    }
    if (kandeHeadId != 0) {
        // DeleteKanne works on the current entry. When none is loaded, the one the head links to
        // is made current.
        if (CurrentHeadId() == 0) SetCurrentHeadId(kandeHeadId);
        DeleteKanne();
    }
    KanneSeotud = false;
    // Also commits: the deletions of the document, its subledger rows and its entry become
    // permanent here.
    CloseRDok();
    return 0;
}

// --- field input

void TdmRDokDesktop::quRdokDOK_KUUPSetText(db::Field &field, const QString &text)
{
    CheckDate(&field, text);
}

void TdmRDokDesktop::quRdokPART_IDSetText(db::Field &field, const QString &text)
{
    // Two ways in. Set by code, the text is the key itself: "25" stores 25 and a blank clears the
    // field. Typed by the user, it is something to search for, and a blank is ignored, so the
    // partner stays.
    if (SetByCode) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            field.Clear();
        else
            field.setAsInteger(StrToIntChecked(t));
        return;
    }
    if (text.trimmed().isEmpty()) return;
    QString answer;
    // The warehouse finder is preferred and the general one is the fallback. With no finder at all
    // the answer stays empty and the field keeps its value.
    if (auto *otsija = dynamic_cast<TdmOtsijaLadu *>(dmOtsija)) {
        answer = otsija->FindPartnerByText(text, &trKanne, nullptr, nullptr);
    } else if (dmOtsija) {
        QString name;
        answer = dmOtsija->FindPartner(text, &trKanne, QString(), name);
    }
    rdokStoreKey(field, answer);
}

// Serves both cash desk fields by the same two ways as the partner, but without a fallback: unless
// the finder is the warehouse one, typed text leaves the field as it was.
void TdmRDokDesktop::SetKassaField(db::Field &field, const QString &text)
{
    if (SetByCode) {
        const QString t = text.trimmed();
        if (t.isEmpty())
            field.Clear();
        else
            field.setAsInteger(StrToIntChecked(t));
        return;
    }
    if (text.trimmed().isEmpty()) return;
    auto *otsija = dynamic_cast<TdmOtsijaLadu *>(dmOtsija);
    if (otsija) rdokStoreKey(field, otsija->FindKassaByText(text, &trKanne));
}

void TdmRDokDesktop::quRdokLAHTE_KASSASetText(db::Field &field, const QString &text)
{
    SetKassaField(field, text);
}

void TdmRDokDesktop::quRdokSIHT_KASSASetText(db::Field &field, const QString &text)
{
    SetKassaField(field, text);
}

void TdmRDokDesktop::quRdokVAL_KOODSetText(db::Field &field, const QString &text)
{
    if (SetByCode) {
        field.setAsString(text);
        return;
    }
    // On while the finder works, so that a text set into the head's fields meanwhile is taken as
    // it is and does not start another search. The guard turns it off on every way out, an
    // exception included.
    SetByCode = true;
    const auto release = rtl::onScopeExit([this] { SetByCode = false; });
    // Unlike the partner and the cash desks, a blank typed by the user clears the currency.
    if (text.trimmed().isEmpty()) {
        field.setAsString(QString());
        return;
    }
    // An empty answer of the finder clears the currency.
    field.setAsString(dmOtsija ? dmOtsija->FindValuuta(text, &trKanne) : text.trimmed());
}

void TdmRDokDesktop::quRdokSUMMASetText(db::Field &field, const QString &text)
{
    // A blank makes the amount NULL, not 0.
    if (text.trimmed().isEmpty()) {
        field.Clear();
        return;
    }
    // Refused before the field is touched, so the former amount stays. An accepted number is
    // rounded as money before it is stored.
    if (!IsFloatText(text)) throw EAppError(text + _(QStringLiteral("ei ole sobiv arv")));
    field.setAsFloat(RoundMoney(StrToFloatChecked(text)));
}

void TdmRDokDesktop::SetChosenValue(const QString &field, const QString &text)
{
    SetByCode = true;
    bool started = false;
    // If setting or posting the value raises, an edit begun here is cancelled. An edit the user
    // already had open is left alone with its other input.
    const auto release = rtl::onScopeExit([this, &started] {
        SetByCode = false;
        if (started && quRdok.Editing()) quRdok.Cancel();
    });
    const QString value = text.trimmed();
    if (value.isEmpty() || !rdokEditable(GetRDokState())) return;
    // On a head not in edit the value is written and posted in one go; in an open edit it just
    // joins the pending changes and is saved with them.
    started = !quRdok.Editing();
    if (started) quRdok.Edit();
    quRdok.FieldByName(field)->setText(value);
    if (started) quRdok.Post();
    // The edit has been posted, so the guard has nothing left to cancel.
    started = false;
}

bool TdmRDokDesktop::FieldAcceptsChar(const db::Field &field, QChar ch) const
{
    const QString &name = field.FieldName();
    if (field.dataSet() != &quRdok) return true;
    if (name == QLatin1String("PART_ID") || name == QLatin1String("LAHTE_KASSA")
        || name == QLatin1String("SIHT_KASSA") || name == QLatin1String("SELGITUS"))
        return true;
    // Judges one character at a time: "1-2" passes here and is refused as a whole by
    // quRdokSUMMASetText.
    if (name == QLatin1String("SUMMA"))
        return ch.isDigit() || ch == QLatin1Char('-') || ch == QLatin1Char('+') || ch == QLatin1Char(',')
            || ch == QLatin1Char('.') || ch == QLatin1Char(' ');
    return true;
}

// --- handlers of the head

QString TdmRDokDesktop::KassaNimi(int kassaId)
{
    // No cash desk, or no running transaction to read in, gives an empty name rather than an
    // error.
    if (kassaId == 0 || !trKanne.Active()) return QString();
    FKassaNimi.ParamByName(QStringLiteral("KASSA_ID")).setValue(kassaId);
    FKassaNimi.ExecQuery();
    const QString name = FKassaNimi.Eof() ? QString() : FKassaNimi.Value(0).toString();
    // Closed after each reading, because the same statement is run again for the target cash desk
    // right after the source one.
    FKassaNimi.Close();
    return name;
}

// Turns the keys of the head into names for display. A missing key or an unknown partner gives an
// empty text, so a half-filled document can be shown.
void TdmRDokDesktop::quRdokCalcFields(db::DataSet &ds)
{
    rdokSet(ds, "LAHTE_KASSA_NIMI", KassaNimi(db::col::optionalInteger(ds, "LAHTE_KASSA")));
    rdokSet(ds, "SIHT_KASSA_NIMI", KassaNimi(db::col::optionalInteger(ds, "SIHT_KASSA")));
    const int partId = db::col::optionalInteger(ds, "PART_ID");
    const auto partner = partId >= 1 ? GetPartnerData(partId) : nullptr;
    rdokSet(ds, "PART_NIMI", partner ? partner->Name : QString());
    rdokSet(ds, "PART_KOOD", partner ? partner->Values.code : QString());
    const db::Field *val = ds.FindField(QStringLiteral("VAL_KOOD"));
    const QString valKood = TrimmedText(val);
    rdokSet(ds, "VAL_NIMI", valKood.isEmpty() ? QString() : GetValNimi(valKood));
    rdokSet(ds, "STATE_STR", GetStateText(db::col::optionalInteger(ds, "STATE")));
}

// Fills in the kind where the head has none, so a row is not stored without it; codes already in
// the head are left as they are.
void TdmRDokDesktop::quRdokBeforePost(db::DataSet &ds)
{
    db::Field *tyyp = ds.FieldByName(QStringLiteral("DOK_TYYP_KOOD"));
    if (TrimmedText(tyyp).isEmpty()) tyyp->setAsString(DokTyypKood);
    db::Field *liik = ds.FieldByName(QStringLiteral("TEH_LIIK_KOOD"));
    if (TrimmedText(liik).isEmpty()) liik->setAsString(TehLiikKood);
}

void TdmRDokDesktop::quRdokAfterCancel(db::DataSet &)
{
    CommitByPref(3);
}

// --- editing mode

void TdmRDokDesktop::AttachUpdateObjects()
{
    // The statements are put back only on an open head, since upRdok is made anew at each opening;
    // before that it would hold none or those of an earlier one.
    quRdok.ReadOnly = false;
    if (quRdok.Active()) quRdok.Update = upRdok;
}

void TdmRDokDesktop::DetachUpdateObjects()
{
    // upRdok keeps its copy, so AttachUpdateObjects can make the same head writable again without
    // reopening it.
    quRdok.Update = {};
    quRdok.ReadOnly = true;
}

// --- the document as the entry engine sees it

rtl::TDateTime TdmRDokDesktop::GetMakseAeg()
{
    return GetDokVarDate(QStringLiteral("DOK_KUUP"));
}

double TdmRDokDesktop::GetDokSumma()
{
    return GetDokVarFloat(QStringLiteral("SUMMA"));
}

double TdmRDokDesktop::GetDokKokkuSumma()
{
    // A cash document has no rows, so its total is the amount of the head.
    return GetDokSumma();
}

int TdmRDokDesktop::GetDokID()
{
    return HeadInt("R_DOK_HEAD_ID");
}

QString TdmRDokDesktop::GetDokNr()
{
    return GetDokVarStr(QStringLiteral("DOK_NR"));
}

int TdmRDokDesktop::OwnDokNr(const QString &dokTyyp)
{
    // The number is given only for the document's own type; 0 tells the caller that the type asked
    // for is not this one.
    if (HeadText("DOK_TYYP_KOOD") != dokTyyp.trimmed()) return 0;
    return HeadInt("DOK_NR");
}

void TdmRDokDesktop::GetContVar(TContInpVar *var)
{
    if (!var) return;
    const QString &name = var->GetName();
    enum Kind { Int, Date, Text, Number };
    struct Entry {
        const char *name;
        Kind kind;
    };
    // The head's columns that posting descriptions may use, with the type each is passed in. A new
    // variable needs a line here, or the lookup below ends in the error for an unknown name.
    static const Entry entries[] = {
        { "DOK_NR", Int },
        { "DOK_SEERIA", Int },
        { "DOK_KUUP", Date },
        { "MAKSUSTAMIS_KUUP", Date },
        { "PART_ID", Int },
        { "LAHTE_KASSA", Int },
        { "SIHT_KASSA", Int },
        { "VAL_KOOD", Text },
        { "SUMMA", Number },
        { "SELGITUS", Text },
        { "VIITENUMBER", Text },
        { "RES_OPT", Int },
        { "RES_V_ID", Int },
        { "RES_LAEK_ID", Int },
    };
    for (const Entry &e : entries) {
        if (name != QLatin1String(e.name)) continue;
        // A known name with no open head, or with no such column, leaves the variable untouched
        // and raises nothing.
        const db::Field *f = quRdok.Active() && !quRdok.IsEmpty() ? quRdok.FindField(name) : nullptr;
        if (!f) return;
        switch (e.kind) {
        case Int:
            var->SetInt(f->AsInteger());
            break;
        case Date:
            // A date not filled in is passed as 0, the zero of TDateTime.
            var->SetDateTime(f->IsNull() ? rtl::TDateTime(0) : rtl::toDateTime(f->AsDateTime()));
            break;
        case Text:
            var->SetText(f->AsString().trimmed());
            break;
        case Number:
            var->SetFloat(f->AsFloat());
            break;
        }
        return;
    }
    throw EAppError(_(QStringLiteral("Tundmatu muutuja: ")) + name
        + _(QStringLiteral(" funktsioonis TdmRDokDesktop::GetContVar")));
}

db::DataSet *TdmRDokDesktop::GetGroupDataSet(const QString &name, const TGridDesc *)
{
    // Without rows there is one group, the head itself, under the blank name; any other name gives
    // nullptr.
    return name.trimmed().isEmpty() ? &quRdok : nullptr;
}

db::DataSet *TdmRDokDesktop::GetDataSetByName(const QString &name)
{
    return GetGroupDataSet(name, nullptr);
}

void TdmRDokDesktop::ShowWarning(const QString &text)
{
    // During a run the warning goes into the list, headed by the document it belongs to, as in "KO
    // 12: text" for number 12 of type KO. Otherwise it is shown in the usual way.
    if (!WarningList) {
        TdmKanneDesktop::ShowWarning(text);
        return;
    }
    WarningList->append(HeadText("DOK_TYYP_KOOD") + QLatin1Char(' ') + QString::number(HeadInt("DOK_NR"))
        + QStringLiteral(": ") + text);
}

db::Field *TdmRDokDesktop::GetAlusDokIdField()
{
    return quRdok.FindField(QStringLiteral("ALUSDOK_ID"));
}

db::Field *TdmRDokDesktop::GetAlusDokKlassField()
{
    return quRdok.FindField(QStringLiteral("ALUSDOK_KLASS"));
}

void TdmRDokDesktop::CheckPeriodLock()
{
    if (!quRdok.Active() || quRdok.IsEmpty()) return;
    const db::Field *kuup = quRdok.FieldByName(QStringLiteral("DOK_KUUP"));
    // A document without a date belongs to no period yet and passes unchecked.
    if (!kuup->IsNull()) Main.AssertPeriodOpen(1, kuup->AsDate());
}

// --- mass posting

int TdmRDokDesktop::OpenSourceRow()
{
    // Opens the current source row for mass posting: 1 when the document is open and ready, 0 when
    // the row is to be passed over.
    const TSourceDoc doc = SourceDoc();
    if (!doc.Valid) return 0;
    const int headId = doc.HeadId;
    DokTyypKood = doc.DokTyyp;
    TehLiikKood = doc.TehLiik;
    if (headId <= 0) return 0;
    try {
        TDocDesc *desc = LaduData.DocDescs
            ? LaduData.DocDescs->CashDocDescs.FindDesc({ DokTyypKood, TehLiikKood, 1 })
            : nullptr;
        if (!desc) return 0;
        // Comes before OpenRDok, which needs the form for the dependencies and the posting
        // description for the entry.
        BindDesc(*desc);
        // Set after BindDesc, which takes this flag from the kind; in the other order the kind's
        // own setting would win.
        KonteeriKohe = true;
        // A kind without a posting description can still be opened for recalculation, but not for
        // posting.
        if (!Konteering && !Recalculate) {
            ui::ShowMessage(_(QStringLiteral("Konteering puudub")));
            return 0;
        }
        if (OpenRDok(headId) == 0) return 1;
        ui::ShowMessage(_(QStringLiteral("VIGA: Ei õnnestunud rahadokumenti avada")));
    } catch (const std::exception &) {
    }
    return 0;
}

} // namespace warehouse
