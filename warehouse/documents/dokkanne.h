#pragma once

#include "common/desktop/kannedesktop.h"

#include <QString>
#include <functional>
#include <map>
#include <memory>

namespace db
{
class DataSet;
class Query;
} // namespace db
class TdmLaduMainData;
class TDocDesc;
class TDocPostingDesc;

namespace warehouse
{

// Adds the handler after the one a dataset's event has, so that both run.
void ChainEvent(std::function<void(db::DataSet &)> &slot, std::function<void(db::DataSet &)> handler);

// A document module whose open version carries its own journal entry in
// trKanne: the warehouse and the cash document modules. Their versions, the
// entry beside a version and the posting-problem log work alike over their
// own head table; what the two do the same way lives here, told apart by the
// head dataset, its table and its key.
class TdmDokKanneDesktop : public TdmKanneDesktop
{
public:
    struct THeadTable {
        const char *Table; // L_DOK_HEAD, R_DOK
        const char *Key; // L_DOK_HEAD_ID, R_DOK_HEAD_ID
        int DokKlass; // 2 warehouse, 1 cash
    };
    // The head dataset belongs to the derived module; it is only kept here,
    // never used before that module is made.
    TdmDokKanneDesktop(TdmTolvarMainData &mainData, TdmLaduMainData &ladu, db::DataSet &head,
        THeadTable table, QObject *owner);

    int OpenHeadId = 0; // 0 when none is open
    bool KanneSeotud = false; // a journal entry version is open for the document

    void LogPostingProblem(const QString &text, bool flag) override;
    // A posted entry named in the open head, committed at once.
    void LinkKandeHead(int headId) override;
    void LinkEntry(int headId, int kandeNr) override;
    void SetDokResIDs(int resVId, int resLaekId) override;

    // The partner of the head's PART_ID as the user knows it, by its code;
    // the field's own text when the partner has no code or is not found.
    QString PartnerCodeText(const db::Field &partId, bool display);

protected:
    // A field of the open head; 0 or an empty text when none is open.
    int HeadInt(const char *field) const;
    QString HeadText(const char *field) const;
    // The newest version of the entry, among valid ones or all; 0 when none
    // (or no finder).
    int FindEntryVersion(int kandeHeadId, bool onlyValid);
    // A savepoint's statement in trKanne, kept prepared by its text: every
    // confirmation sets and may roll back to the same few.
    void RunOnKanne(const QString &sql);
    // Writes the entry head the valid document names (0: none) in the
    // entry transaction and reads the head again.
    void NameEntry(int kandeHeadId);

    // The version a later version of the open head replaces, looked up once
    // by its number, kind and version (the query's parameters DOK_NR,
    // DOK_TYYP_KOOD and VERSIOON; its first column names the key).
    void FindPreviousVersion(db::Query &query, const char *keyField);
    // Opens the entry the open version names beside it: the newest valid
    // version of it for a valid document, else the newest. 0, or the entry
    // engine's refusal with the document closed by closeDocument and the
    // transaction rolled back. A missing entry of a version being edited is
    // logged.
    int OpenHeadEntry(int state, bool editing, const std::function<void()> &closeDocument);

    // What an edit keeps of the valid version's entry before the version is
    // closed: the entry version to copy (0 none) and the document it was
    // loaded for.
    struct TEntryToEdit {
        int Version = 0;
        QString DokTyyp;
        int DokNr = -1;
    };
    TEntryToEdit FindEntryToEdit(bool entryOpen);
    // The open editing version gets its own editable copy of that entry,
    // named in its head; when the entry cannot be edited the valid one stays
    // open beside the editable document.
    void EditHeadEntry(const TEntryToEdit &entry);

    // Runs the edit procedure (its head-key parameter set here) on the open
    // valid version and commits: the new version's head, or the refusal with
    // the valid version opened again through open. An error opens the valid
    // version again and raises.
    int MakeEditVersion(db::Query &edit, const char *answerField, int validHeadId,
        const std::function<int(int headId)> &open);

    // The document the mass posting's current source row names, when it is
    // a valid one (a row not valid is shown and gives none).
    struct TSourceDoc {
        bool Valid = false;
        int HeadId = 0;
        QString DokTyyp;
        QString TehLiik;
    };
    TSourceDoc SourceDoc();

    // The kind's stored posting description, read into the module's own
    // copy, and its post-at-once flag.
    void BindPosting(const TDocDesc &desc, TDocPostingDesc *stored);

    // Builds the entry from the posting description and posts it; the
    // failure's text, empty when it posted, with failed set unless it
    // posted. A lost connection raises. Without commit the posted entry
    // waits for the caller's commit of the step it belongs to.
    QString PostEntryText(bool &failed, bool commit = true);

private:
    db::DataSet &FHead;
    THeadTable FTable;
    std::map<QString, std::unique_ptr<db::SqlStatement>> FKanneStatements;
};

} // namespace warehouse
