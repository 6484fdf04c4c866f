/*
 * Keeps a document version and its journal entry in step, for every document kind that hands in
 * its own head dataset, table and key. OpenHeadEntry loads the entry beside an opened version; for
 * an edit, FindEntryToEdit notes the valid entry while it is still open, MakeEditVersion creates
 * the new document version, and EditHeadEntry gives that version its own entry copy. The steps
 * share FHead, the transaction trKanne and the flags KanneSeotud and KandeVersioonErineb. Helpers
 * read FHead through HeadInt and HeadText, which answer 0 or empty text when no row is open, so
 * calls that need the document must come before it is closed.
 */
#include "warehouse/documents/dokkanne.h"

#include "common/docdesc/postingdesc.h"
#include "common/finders/otsija.h"
#include "common/masterdata/docdescs.h"
#include "common/shell/evaluator.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"
#include "warehouse/mainwin/docrouter.h"

namespace warehouse
{

void ChainEvent(std::function<void(db::DataSet &)> &slot, std::function<void(db::DataSet &)> handler)
{
    // An empty slot takes the handler as it is. Calling an empty std::function would throw, so it
    // must not be wrapped as first.
    if (!slot) {
        slot = std::move(handler);
        return;
    }
    // Chaining A, B and then C nests as ((A, B), C), so they run in the order added. An exception
    // from an earlier handler keeps the later ones from running.
    slot = [first = std::move(slot), second = std::move(handler)](db::DataSet &ds) {
        first(ds);
        second(ds);
    };
}

TdmDokKanneDesktop::TdmDokKanneDesktop(
    TdmTolvarMainData &mainData, TdmLaduMainData &ladu, db::DataSet &head, THeadTable table, QObject *owner)
    : TdmKanneDesktop(mainData, &ladu, owner)
    , FHead(head)
    , FTable(table)
{
}

// An unknown field, a null and a stored 0 all answer 0, so callers can't tell them apart and treat
// 0 as "none".
int TdmDokKanneDesktop::HeadInt(const char *field) const
{
    if (!FHead.Active() || FHead.IsEmpty()) return 0;
    const db::Field *f = FHead.FindField(QLatin1String(field));
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

QString TdmDokKanneDesktop::HeadText(const char *field) const
{
    if (!FHead.Active() || FHead.IsEmpty()) return QString();
    return TrimmedText(FHead.FindField(QLatin1String(field)));
}

int TdmDokKanneDesktop::FindEntryVersion(int kandeHeadId, bool onlyValid)
{
    return dmOtsija ? dmOtsija->FindLastKandeVersionByHeadID(kandeHeadId, onlyValid) : 0;
}

void TdmDokKanneDesktop::RunOnKanne(const QString &sql)
{
    // operator[] makes an empty slot for a new text, filled just below. The text is the key, so
    // values written into the SQL would make a new kept statement each time.
    std::unique_ptr<db::SqlStatement> &kept = FKanneStatements[sql];
    if (!kept) {
        kept = std::make_unique<db::SqlStatement>(&trKanne);
        kept->setSQL(sql);
    }
    try {
        kept->ExecQuery();
        kept->Close();
    } catch (...) {
        // A refused statement is made afresh at its next use.
        FKanneStatements.erase(sql);
        throw;
    }
}

// Writes by a direct update, not through the dataset, so FHead has to be refreshed afterwards to
// show the new value. Nothing is committed here: the change waits in trKanne for the caller.
void TdmDokKanneDesktop::NameEntry(int kandeHeadId)
{
    db::SqlStatement name(&trKanne);
    name.setSQL(QStringLiteral("update %1 set KANDE_HEAD_ID = :KANDE_HEAD_ID where %2 = :ID")
                    .arg(QLatin1String(FTable.Table), QLatin1String(FTable.Key)));
    if (kandeHeadId > 0)
        name.ParamByName(QStringLiteral("KANDE_HEAD_ID")).setValue(kandeHeadId);
    else
        name.ParamByName(QStringLiteral("KANDE_HEAD_ID")).setValue(QVariant());
    // The key 0 or less is written as null, and the row updated is that of OpenHeadId, which must
    // therefore still be set.
    name.ParamByName(QStringLiteral("ID")).setValue(OpenHeadId);
    name.ExecQuery();
    name.Close();
    KanneSeotud = kandeHeadId > 0;
    if (!KanneSeotud) SetCurrentHeadId(0);
    FHead.Refresh();
}

// The document's number, kind and entry are read from the open head, so the call has to come
// before the document is closed; afterwards the record would carry zeros and empty texts.
void TdmDokKanneDesktop::LogPostingProblem(const QString &text, bool flag)
{
    TPostingProblem p;
    p.DokKlass = FTable.DokKlass;
    p.DokId = OpenHeadId;
    p.DokNr = QString::number(HeadInt("DOK_NR"));
    p.DokTyyp = HeadText("DOK_TYYP_KOOD");
    p.TehLiik = HeadText("TEH_LIIK_KOOD");
    p.KanneId = HeadInt("KANDE_HEAD_ID");
    p.Text = text;
    p.IsOk = flag;
    WritePostingProblem(p);
}

void TdmDokKanneDesktop::FindPreviousVersion(db::Query &query, const char *keyField)
{
    // Version 1 replaces nothing, and an id already found isn't looked up again. For version 3 the
    // query gets VERSIOON = 3 and itself has to pick the earlier one.
    if (HeadInt("VERSIOON") <= 1 || EelmineVersioonId != 0) return;
    query.ParamByName(QStringLiteral("DOK_NR")).setValue(HeadInt("DOK_NR"));
    query.ParamByName(QStringLiteral("DOK_TYYP_KOOD")).setValue(HeadText("DOK_TYYP_KOOD"));
    query.ParamByName(QStringLiteral("VERSIOON")).setValue(HeadInt("VERSIOON"));
    EelmineVersioonId = db::FirstIntOf(query, keyField);
}

int TdmDokKanneDesktop::OpenHeadEntry(int state, bool editing, const std::function<void()> &closeDocument)
{
    const int kandeHeadId = HeadInt("KANDE_HEAD_ID");
    if (kandeHeadId != 0) {
        // If a valid document names entry 41 and its newest valid version is 44, then 44 is loaded
        // and KandeVersioonErineb becomes true. For another state, versions that aren't valid
        // count too.
        const int found = FindEntryVersion(kandeHeadId, state == ksKehtiv);
        if (found > 0) {
            KandeVersioonErineb = found != kandeHeadId;
            const int loaded = LoadKanne(found);
            if (loaded != 0) {
                // Logged before closeDocument, while the head can still be read.
                LogPostingProblem(_(QStringLiteral("Ei saanud kannet avada")), false);
                closeDocument();
                // closeDocument may already have ended the transaction, hence the test.
                if (trKanne.Active()) trKanne.Rollback();
                KanneSeotud = false;
                return loaded;
            }
            KanneSeotud = true;
        } else {
            if (editing) LogPostingProblem(_(QStringLiteral("Seotud kanne puudu")), false);
            KanneSeotud = false;
            KandeVersioonErineb = false;
        }
    } else if (!KanneSeotud) {
        // With no entry named in the head, the flag is cleared only if no entry is linked; a
        // linked one keeps what was found for it.
        KandeVersioonErineb = false;
    }
    return 0;
}

// Must run before the valid version is closed, since it reads both the head and the open entry. A
// named entry without a valid version is logged, but the edit isn't stopped: Version stays 0 or
// less.
TdmDokKanneDesktop::TEntryToEdit TdmDokKanneDesktop::FindEntryToEdit(bool entryOpen)
{
    TEntryToEdit entry;
    const int kandeHeadId = HeadInt("KANDE_HEAD_ID");
    if (kandeHeadId < 1) {
        KandeVersioonErineb = false;
    } else {
        entry.Version = FindEntryVersion(kandeHeadId, true);
        if (entry.Version > 0)
            KandeVersioonErineb = entry.Version != kandeHeadId;
        else
            LogPostingProblem(_(QStringLiteral("Seotud kanne puudu / vales seisus")), false);
    }
    // The caller's word that an entry is open isn't enough: without a row in quKandeHead, the
    // document number stays -1 and the kind empty.
    entryOpen = entryOpen && quKandeHead.Active() && !quKandeHead.IsEmpty();
    if (entryOpen) {
        entry.DokTyyp = quKandeHead.FieldByName(QStringLiteral("DOK_TYYP"))->AsString().trimmed();
        entry.DokNr = quKandeHead.FieldByName(QStringLiteral("DOK_NR"))->AsInteger();
    }
    return entry;
}

// The procedure's answer decides: a negative one means the entry can't be edited, other values are
// the head id of the new copy. The work is committed before either entry is loaded, with trKanne
// kept open.
void TdmDokKanneDesktop::EditHeadEntry(const TEntryToEdit &entry)
{
    quEditKanneEmptyID.ParamByName(QStringLiteral("HEAD_ID")).setValue(entry.Version);
    const int newKanne = db::FirstIntOf(quEditKanneEmptyID, "NEW_HEAD_ID");
    trKanne.CommitRetaining();
    if (newKanne < 0) {
        // The document is editable, its entry is not.
        LoadKanne(entry.Version);
    } else {
        if (LoadKanne(newKanne) != 0) return;
        BindUpdateObjects(true);
        // The head is left in edit state with the copy's id set; posting it is up to the caller.
        if (!FHead.Editing()) FHead.Edit();
        FHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->setAsInteger(newKanne);
    }
    KanneSeotud = true;
    // Set after LoadKanne, from what FindEntryToEdit kept of the entry that was open before the
    // edit.
    LoadedDokTyyp = entry.DokTyyp;
    LoadedDokNr = entry.DokNr;
}

QString TdmDokKanneDesktop::PostEntryText(bool &failed, bool commit)
{
    // Starts as failed, so each catch below can return just a text; only a check of 0 from
    // PostKanne clears it. Callers should go by this flag and not by whether the text is empty.
    failed = true;
    try {
        MakeKanneFromDesc(false);
        const int check = PostKanne(commit);
        failed = check != 0;
        return failed ? GetCheckText(check) : QString();
    } catch (const TEvalExpError &e) {
        return FormulaErrorText(e);
    } catch (const EAppError &e) {
        return e.message().isEmpty() ? _(QStringLiteral("Tundmatu viga")) : e.message();
    } catch (const db::DbError &e) {
        // Without the connection nothing of the confirmation stays either:
        // it is no problem of the entry to log and list.
        if (e.isConnectionLost()) throw;
        return e.message().isEmpty() ? _(QStringLiteral("Tundmatu viga")) : e.message();
    } catch (const std::exception &e) {
        const QString text = QString::fromUtf8(e.what());
        return text.isEmpty() ? _(QStringLiteral("Tundmatu viga")) : text;
    } catch (...) {
        return _(QStringLiteral("Tundmatu viga"));
    }
}

void TdmDokKanneDesktop::LinkKandeHead(int headId)
{
    // The update objects are attached only around this write: they have to be in place before Post
    // and are taken off after the commit.
    AttachUpdateObjects();
    if (!FHead.Editing()) FHead.Edit();
    FHead.FieldByName(QStringLiteral("KANDE_HEAD_ID"))->setAsInteger(headId);
    FHead.Post();
    trKanne.CommitRetaining();
    DetachUpdateObjects();
}

void TdmDokKanneDesktop::SetDokResIDs(int resVId, int resLaekId)
{
    // If the head was already being edited, the values join that edit and the caller posts it.
    // Otherwise the edit is opened and posted here. An id of 0 is stored as null.
    const bool opened = !FHead.Editing();
    if (opened) FHead.Edit();
    const auto put = [this](const char *name, int id) {
        db::Field *f = FHead.FieldByName(QLatin1String(name));
        if (id == 0)
            f->Clear();
        else
            f->setAsInteger(id);
    };
    put("RES_V_ID", resVId);
    put("RES_LAEK_ID", resLaekId);
    if (opened) FHead.Post();
}

void TdmDokKanneDesktop::LinkEntry(int headId, int)
{
    LinkKandeHead(headId);
}

void TdmDokKanneDesktop::BindPosting(const TDocDesc &desc, TDocPostingDesc *stored)
{
    std::unique_ptr<ContDesc> posting;
    // A null pointer, another description type or empty content leaves posting null, and null is
    // then handed to SetKonteering in place of a description.
    if (auto *lduPosting = dynamic_cast<TLaduPostingDesc *>(stored);
        lduPosting && !lduPosting->Content.isEmpty()) {
        posting = std::make_unique<ContDesc>();
        posting->LoadFromBytes(lduPosting->Content);
        // The kind codes come from the document description, whatever the loaded content holds.
        posting->DokTyypKood = desc.DOK_TYYP_KOOD;
        posting->TehLiikKood = desc.TEH_LIIK_KOOD;
    }
    // The module reads its own copy of the stored description, so it owns it.
    SetKonteering(posting.release(), true);
    KonteeriKohe = desc.PostAtOnce;
}

// The answer is the new head id, or a negative refusal: with -2, the transaction is committed, the
// valid version is opened again and -2 is returned. The result of open isn't looked at.
int TdmDokKanneDesktop::MakeEditVersion(
    db::Query &edit, const char *answerField, int validHeadId, const std::function<int(int headId)> &open)
{
    if (!trKanne.Active()) trKanne.StartTransaction();
    edit.ParamByName(QLatin1String(FTable.Key)).setValue(validHeadId);
    int newHeadId = 0;
    try {
        newHeadId = db::FirstIntOf(edit, answerField);
    } catch (...) {
        // Rolled back first, so that open doesn't work in the failed transaction; the bare throw
        // then passes on the original error.
        if (trKanne.Active()) trKanne.Rollback();
        open(validHeadId);
        throw;
    }
    trKanne.Commit();
    // The window keeps showing the valid document.
    if (newHeadId < 0) open(validHeadId);
    return newHeadId;
}

TdmDokKanneDesktop::TSourceDoc TdmDokKanneDesktop::SourceDoc()
{
    TSourceDoc doc;
    if (!SourceDataSet || !SourceDataSet->Active() || SourceDataSet->IsEmpty()) return doc;
    const auto field = [this](const char *name) { return SourceDataSet->FindField(QLatin1String(name)); };
    const db::Field *state = field("STATE");
    // State 0 is the valid one. A row without a STATE column is refused with the same message,
    // whereas an empty or closed source gives no message.
    if (!state || state->AsInteger() != 0) {
        ui::ShowMessage(_(QStringLiteral("VIGA: Ei ole kehtiv dokument")));
        return doc;
    }
    doc.Valid = true;
    const db::Field *id = field(FTable.Key);
    doc.HeadId = id ? id->AsInteger() : 0;
    doc.DokTyyp = TrimmedText(field("DOK_TYYP_KOOD"));
    doc.TehLiik = TrimmedText(field("TEH_LIIK_KOOD"));
    return doc;
}

QString TdmDokKanneDesktop::PartnerCodeText(const db::Field &partId, bool display)
{
    if (partId.IsNull()) return partId.Text(display);
    const int id = partId.AsInteger();
    try {
        // Ids below 1 never reach the cache. A missing partner or a blank code falls through to
        // the field's own text at the end.
        if (const auto partner = id >= 1 ? GetPartnerData(id) : nullptr) {
            const QString code = partner->Values.code.trimmed();
            if (!code.isEmpty()) return code;
        }
    } catch (const db::DbError &) {
        // A partner the cache cannot read shows as it is kept.
    }
    return partId.Text(display);
}

} // namespace warehouse
