#pragma once

// The entry module of the entry window and of every batch that makes
// entries: the journal-entry module with what needs a user or a source of
// rows. Typed row codes go through the finder, the explanation follows the
// document data, a new row balances the entry, a missing daily rate is
// asked for, and unbalanced entries are confirmed. For mass posting it
// walks a dataset of source rows, loads each row's transaction kind and
// links a posted entry back to its source. Every use makes its own module.

#include "common/desktop/importabi.h"
#include "common/journal/kanne.h"

#include <QDate>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>
#include <vector>

namespace db
{
class DataSet;
class Field;
} // namespace db
class TImportLibrary;
class TImportSessionData;

class TdmKanneDesktop : public TdmKanne
{
    Q_OBJECT
public:
    explicit TdmKanneDesktop(
        TdmTolvarMainData &mainData, TdmLaduMainData *ladu = nullptr, QObject *owner = nullptr);
    ~TdmKanneDesktop() override;

    // --- the daily-rate question
    // One showing of the rate dialog: the rate is K per J units of the
    // currency on the date, in the presentation currency.
    struct TKursiKysimus {
        QDate Kuup;
        QString PValKood;
        bool JagajaFikseeritud = false; // dates up to the end of 2010 ask K with J fixed at 1
        QString ValKood;
        double K = 0; // out
        double J = 0; // out
    };
    // The dialog is a window above this module; the window library installs
    // it. It answers true on OK with K and J filled. Without it a missing
    // rate cannot be asked and counts as cancelled.
    using TKursiKysija = std::function<bool(TKursiKysimus &)>;
    static void InstallKursiKysija(TKursiKysija kysija);
    static bool HasKursiKysija();

    // --- state
    // Follows the user's automatic-explanation preference.
    bool AutoSelgitus = true;
    db::DataSet *SourceDataSet = nullptr; // not owned
    bool SingleDocument = false;
    int ExpectedKandeNr = 0;
    int ExpectedHeadID = 0;
    QString LastTehLiik;
    QString FixedTehLiik;
    // The review switches: the entries of a mass posting shown in the entry
    // window (ShowEntries), and an entry that fails its checks shown there
    // rather than cancelled, the balance checks of a mass posting following
    // it (ShowFailedEntries). The warehouse program has no entry window: its
    // modules start with both off and the runs read them through
    // ShowsEntries and ShowsFailedEntries, which stay false there whatever
    // a caller sets.
    bool ShowEntryWindow = true;
    bool InteractiveChecks = true;
    bool ShowsEntries() const;
    bool ShowsFailedEntries() const;
    bool RepostPosted = false;

    std::function<void(TdmKanneDesktop *)> OnOwnerSet;
    std::function<void(int headId, int kandeNr)> OnKannePosted;
    std::function<void(TdmKanneDesktop *, int headId, int kandeNr)> OnKanneLinked;
    std::function<void(TdmKanneDesktop *)> OnFirstSourceRow;
    std::function<void(TdmKanneDesktop *)> OnNextSourceRow;

    // --- the engine's hooks
    double AskKurss(
        const QString &firma, const QString &valuuta, const QString &pvaluuta, rtl::TDateTime kuup) override;
    int ConfirmUnbalanced() override;
    int ConfirmRahavoodUnbalanced() override;
    void ShowError(const QString &text) override;
    void AfterPost(int headId, int kandeNr) override;
    void SetOwner(QWidget *owner) override;
    void SetPartNimi(const QString &nimi) override;

    // --- hooks of document modules and mass posting
    // A document whose batch posting failed: the document modules write it
    // to the posting-problem log through WritePostingProblem, with the
    // flag as the settled mark. The finance program's own mass posting
    // keeps no such log, so here it does nothing.
    virtual void LogPostingProblem(const QString &text, bool flag);
    // True when the module commits its entry transaction itself; otherwise
    // the mass posting commits it after each entry.
    virtual bool KeepsEntryTransaction();
    virtual void AfterRecalc();
    virtual bool PostPendingRows();
    // The newest valid version of the source row's entry: its HEAD_ID (0
    // when none) and its document type, number and dates.
    virtual int FindSourceEntry(QString &dokTyyp, int &dokNr, QDate &dokKuup, QDate &kandeKuup);
    virtual void LinkEntry(int headId, int kandeNr);
    virtual bool FirstSourceRow();
    virtual bool NextSourceRow();
    virtual bool PrepareSourceRow();
    virtual QString GetSourceTehLiik();
    // A document module's part of a mass posting: opens the document of the
    // current source row (1, or 0 when it cannot be), and links a posted
    // entry to the open document. The plain desktop has no documents.
    virtual int OpenSourceRow() { return 0; }
    virtual void LinkKandeHead(int headId) { (void)headId; }
    // Set while a mass recalculation runs; a kind may forbid recalculating
    // its documents.
    bool Recalculate = false;
    bool RecalcForbidden = false;

    // --- the posting-problem log
    // One row of KONTER_PROB: the document, the entry concerned and why its
    // posting failed. The time and the user are the database's.
    struct TPostingProblem {
        int DokKlass = 0;
        QString DokNr;
        int DokId = 0;
        int KanneId = 0; // HEAD_ID of the entry; 0 when there is none
        QString DokTyyp;
        QString TehLiik;
        QString Text; // the first 200 characters are kept
        bool IsOk = false;
    };
    // The row is written and committed on a transaction of its own, so that
    // it stays when the failed posting's transaction is rolled back.
    db::Transaction trKonteerProbl;
    db::SqlStatement sqlLisaKonteerProbl;
    void WritePostingProblem(const TPostingProblem &problem);
    // While set, a problem row is written in the entry transaction instead,
    // uncommitted, and an error writing it is raised: a confirmed document
    // whose own entry failed keeps the row only together with the rest of
    // that outcome (no entry, no reference to one), or none of it.
    bool ProblemsWithEntry = false;
    // A confirmed document's own entry failed after the savepoint was set
    // in the entry transaction: its work is taken back and its editing
    // version cancelled, so that nothing of it stays. The answer is the
    // entry head the document is to name now: the version that was valid
    // before the edit, the failed one when its own commit had made it valid
    // after all, or 0 for none.
    int TakeBackFailedEntry(const QString &savepoint);

    // --- mass posting
    // Makes an entry of each source row from its transaction kind's
    // description and links it back to the row: all rows from the first
    // (firstRow), the current one only (singleRow), or from the current one
    // on; without a dataset the run goes on with the next row after the
    // entry window closed. The module frees itself when the run ends.
    bool PostDocuments(db::DataSet *source, bool firstRow, bool singleRow);
    // Called by the entry window when the user is done with a mass-posted
    // entry.
    void ContinuePostDocuments();
    // While off, rows without an entry are passed over.
    bool PostUnposted = true;
    // Where a run collects its warnings, one line per problem; none shows
    // each in a box. Owned by the caller.
    QStringList *WarningList = nullptr;
    // Documents of the last run whose entry was posted and linked, or that
    // were recalculated and confirmed again with their entry; a refused or
    // passed-over one never counts. Read it as PostDocuments returns: the
    // module is freed once control is back in the event loop.
    int PostedCount = 0;
    // True for a module of documents of its own (warehouse and cash
    // documents). Its run opens each row's document through OpenSourceRow,
    // may recalculate and confirm it again, asks each distinct problem once,
    // and posts or cancels every entry it builds before the next row: the
    // entry window never takes part.
    virtual bool PostsDocuments() const { return false; }
    // Stamps a recalculated version before it is confirmed again; the plain
    // desktop has no documents to stamp.
    virtual void MarkRecalculated() { }
    // Left by a document module's PostDok: 0 when the document is valid
    // (its own entry may still have been refused), else the refusal with
    // the version still being edited.
    int DocPostResult = 0;

    // --- import through import libraries
    // Runs an import definition: binds it and its library, opens a session,
    // reads what the library delivers and finishes the session. A failure
    // before the session opens frees the module; after it, the session is
    // finished as interrupted.
    virtual void RunImport(int impDefId);
    bool SetImportDef(int impDefId);
    bool OpenImportDll();
    bool ImportThroughDll(int impDefId);
    // Ends the session: a completed one stores the set-aside statement
    // lines, is stamped FINISHED and commits its statement lines; an
    // interrupted one rolls its statement lines back.
    void FinishImportSession(bool completed, bool freeModule);
    bool LogImportError(const QString &text, bool show, int kandeNr);
    void MakeEntriesFromDll();
    // Stores the library's current transaction as a statement line.
    void ReadBankStatement(const QString &tehLiik, int resOpt, bool chooseBySide);
    // Reads every transaction once before the session opens and checks its
    // operation code against the mapping and its own account against the
    // company's; false stops the import.
    bool CheckStatementImport(QString *message);
    // Partners of the session and the balances sent back, for definitions
    // whose library offers them; the base has none.
    virtual bool ImportExtPartners();
    virtual void ExportBalances();
    // The module's end when it runs on its own (an import, a mass posting):
    // freed once control is back in the event loop.
    virtual void FreeModule();

    // The folder the library is offered to read from.
    QString ImportFolder;
    QString ImportDefName;
    int ImportDefId = 0;
    bool UsesStatementTable = false;
    bool ReadsTransactions = false;
    bool MakesEntries = false;
    TolvarImportSession SessionHandle = 0;
    int ImpSessId = 0; // the session row; 0 before it is written
    bool StatementPending = false; // the session's statement head is written
    std::vector<qint32> DeferredTransactions;
    QString DefaultTehLiikD, DefaultTehLiikC;
    int DefaultResOptD = 0, DefaultResOptC = 0;
    QString CurrentTransactionName;
    bool TransactionKindLoaded = false;
    // The lines the checks of imported values write into.
    QStringList ErrWarnLines;
    TImportLibrary *Library() const { return FLibrary.get(); }
    TImportSessionData &ImportData();

    // --- the explanation
    // Rewrites KANDE_SELGITUS from the old to the new document prefix
    // (document name or type name, number, partner name).
    void UpdateAutoSelgitus(const QString &oldTyypNimi, const QString &newTyypNimi, const QString &oldNr,
        const QString &newNr, const QString &oldNimi, const QString &newNimi, const QString &oldPart,
        const QString &newPart);
    // The prefix the explanation carries for the document data.
    static QString SelgitusPrefix(
        const QString &tyypNimi, const QString &nr, const QString &nimi, const QString &partNimi);
    // The explanation with the old prefix replaced by the new one, the new
    // one put in front when it is not there.
    static QString ReplaceSelgitusPrefix(
        const QString &selgitus, const QString &oldPrefix, const QString &newPrefix);

    // --- field and dataset handlers
    void quKandeHeadKANDE_SELGITUSSetText(db::Field &field, const QString &text);
    void quKandeHeadDOK_TEG_NRSetText(db::Field &field, const QString &text);
    void quKandeHeadDOK_TEG_NIMISetText(db::Field &field, const QString &text);
    void quKandeHeadPART_NIMISetText(db::Field &field, const QString &text);
    QString quKandeHeadPARITOLUGetText(const db::Field &field, bool display);
    void quKandeHeadDOK_TYYPChange(db::Field &field);
    void quKandeReadARVE_IDSetText(db::Field &field, const QString &text);
    void quKandeReadISIK_IDSetText(db::Field &field, const QString &text);
    void quKandeReadKONTO_NRSetText(db::Field &field, const QString &text);
    void quKandeReadLEPING_IDSetText(db::Field &field, const QString &text);
    void quKandeReadPROJEKT_IDSetText(db::Field &field, const QString &text);
    void quKandeReadVAL_KOODSetText(db::Field &field, const QString &text);
    void quKandeReadALLKONTO_NRSetText(db::Field &field, const QString &text);
    void quKandeReadRVK_IDSetText(db::Field &field, const QString &text);
    void quKandeReadNewRecord(db::DataSet &dataSet);
    void quKandeReadAfterPost(db::DataSet &dataSet);
    void quKandeReadAfterDelete(db::DataSet &dataSet);
    void quKandeReadAfterCancel(db::DataSet &dataSet);
    void quKandeReadAfterInsert(db::DataSet &dataSet);
    // Gives a new row the amount that balances an entry in one currency.
    void SetBalancingAmount();

    // Shows a mass-posted entry for the user to save; the run goes on
    // (ContinuePostDocuments) once that window is gone, unless the module
    // posts a single document. The entry windows install it.
    static void InstallEntryWindowShower(std::function<void(TdmKanneDesktop &)> show);

protected:
    // Hands the entry of the current source row to the entry window, which
    // posts or drops it and then lets the run go on.
    virtual void ShowEntryInWindow();

private:
    // The steps of an import through a library (importsession.cpp). A
    // transaction found and its kind read gives true; false passes it over.
    bool PositionOnImportTransaction(const QString &name, const QString &kind, int resOpt);
    bool CheckImportedValues(TContInpVars *vars);
    // The entry an imported transaction takes up again (0: a new one), by
    // the entry number or the external document id it carries.
    struct TImportedEntry {
        int Existing = 0;
        QString ExtDokId;
    };
    TImportedEntry FindImportedEntry(TContInpVars &head);
    bool FillImportedEntryRows();
    void ImportEntryFromDll(TContInpVars &head);
    void PostImportedEntry(bool wanted, bool created);

    // The steps of a mass posting (masspost.cpp).
    enum class TMassOutcome { Next, Stop, Paused };
    void MassPostRows();
    TMassOutcome MassPostRow();
    // The document modules' run: Next goes on with the next row, End ends
    // the run as finished, Stopped ends it as the user's refusal.
    enum class TDocOutcome { Next, End, Stopped };
    bool PostSourceDocuments();
    TDocOutcome PostSourceDocument();
    TDocOutcome RecalculateSourceDocument();
    // A document passed over for a reason (text: its warning line); with a
    // list, the first document of each reason asks whether to go on.
    TDocOutcome PassOverDocument(
        const QString &text, const QString &reason, const QString &question, bool endWithoutList);
    // Yes goes on; No ends the run with "Protsess katkestatud." last.
    bool AskGoOn(const QString &question);
    // Set by every post the engine reports, so that a run can tell whether
    // a document's confirmation posted its entry.
    bool FMassEntryPosted = false;
    // The documents (type and number) a run has had: the source is read
    // again at every row, and a version the run confirmed may come back in
    // it as a row of its own.
    QSet<QString> FMassDocsSeen;
    bool SeenSourceDocument();
    bool FMassRowOpen = false, FMassRowDone = false;
    // Whether the current row's kind brought a description, and why not.
    bool FMassDescLoaded = false;
    QString FMassDescError;
    std::unique_ptr<TImportLibrary> FLibrary;
    std::unique_ptr<TImportSessionData> FImport;

    void AttachHeadHandlers(db::DataSet &ds);
    void AttachRowHandlers(db::DataSet &ds);
    // Writes a head field with the own-change guard set.
    void WriteHeadText(db::Field &field, const QString &text);
    // The finder's key of the kind for the typed text; empty when nothing
    // was chosen.
    QString FindKey(int kind, const QString &text, QString *contextKey = nullptr);
    void SetResolvedRowText(db::Field &field, const QString &text, int kind);
    QString HeadText(const char *field) const;
    std::vector<const db::Field *> FDesktopFields;

public:
    // --- text-file import of entries (textimport.cpp)
    // Asks the file and whether references are made, then imports it.
    void ImportTextEntries();
    // Imports the file; with references the rows' "Viide" find or make them.
    void ImportTextEntries(const QString &fileName, bool references);
    // Posts the entry being imported; false when the import is to stop.
    bool PostImportedKanne(bool more);
    // The text import's progress, for the main window's status bar.
    std::function<void(const QString &text)> OnImportProgress;
    // The text importer's progress event: the import goes on and the
    // application handles what is pending; the warehouse program shows no
    // progress text (its main window has no place for it).
    void tiImporterProgress(double percent, bool &goOn);

    // The posting description of the document kind, which belongs to the
    // kind's description set: the module never frees it, and one that the
    // module read and owns itself stays owned.
    void SetContDesc(ContDesc *desc) { Konteering = desc; }
};
