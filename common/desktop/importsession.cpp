// Import definitions run through their libraries: binding the definition,
// loading the library, the session and its errors, and the loop that makes
// entries or statement lines of the library's transactions.

#include "common/desktop/importsession.h"
#include "common/desktop/partnerimport.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"

#include "common/dbcore/maindata.h"
#include "common/desktop/importlibrary.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/shell/cachedrecords.h"
#include "common/shell/evaluator.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

#include <QCoreApplication>
#include <QDateTime>
#include <QFile>

#include <map>

// Three transactions keep the work apart: trImport carries the definition and the session's
// journal, trImpDll the reading of the library from the main database, and trPvvImport the
// statement lines. Because of this split the statement lines can be rolled back while the logged
// errors stay stored.
TImportSessionData::TImportSessionData(TdmTolvarMainData &main)
    : trImport(&main.dbFirma)
    , trImpDll(&main.dbMainData)
    , trPvvImport(&main.dbFirma)
    , quImpDef(&main.dbFirma, &trImport)
    , quImpTehingud(&main.dbFirma, &trImport)
    , quImpDll(&main.dbMainData, &trImpDll)
    , sqlNewSession(&trImport)
    , sqlFinishSession(&trImport)
    , sqlNewError(&trImport)
    , sqlNewHead(&trPvvImport)
    , sqlNewLine(&trPvvImport)
    , quDuplicate(&main.dbFirma, &trPvvImport)
{
    trImport.Params = db::ReadCommittedWait();
    trImpDll.Params = db::ReadCommittedNoWait() << QStringLiteral("read");
    trPvvImport.Params = db::ReadCommittedNoWait();
    quImpDef.setSQL(QStringLiteral("select IMP_DEF_ID, IMP_DEF_NIMI, DLL_ID, PVV_VAHETABEL from IMP_DEFS\n"
                                   "where IMP_DEF_ID = :IMP_DEF_ID"));
    // The left join keeps a transaction whose kind is empty or unknown; its RES_OPT is then null.
    // The order by IMP_TEH_ID is the order in which MakeEntriesFromDll works through the rows.
    quImpTehingud.setSQL(
        QStringLiteral("select I.IMP_TEH_ID, I.SYS_NIMI, I.TEH_LIIK_KOOD, T.RES_OPT\n"
                       "from IMP_TEHINGUD I left join TEH_LIIK T on T.TEH_LIIK_KOOD = I.TEH_LIIK_KOOD\n"
                       "where I.IMP_DEF_ID = :IMP_DEF_ID order by I.IMP_TEH_ID"));
    quImpDll.setSQL(QStringLiteral("select DLL_ID, DLL_NAME, DLL_BIN, DLL_VERSION, DLL_SHA256 from IMP_DLL\n"
                                   "where DLL_ID = :DLL_ID"));
    for (db::Query *q : { &quImpDef, &quImpTehingud, &quImpDll, &quDuplicate })
        q->ReadOnly = true;
    sqlNewSession.setSQL(QStringLiteral(
        "insert into IMP_SESS (IMP_SESS_ID, MADE_BY, STARTED, IMP_FILE_NAME, IMP_DEF_ID, COMMENTS)\n"
        "values (:IMP_SESS_ID, :MADE_BY, :STARTED, :IMP_FILE_NAME, :IMP_DEF_ID, :COMMENTS)"));
    sqlFinishSession.setSQL(
        QStringLiteral("update IMP_SESS set FINISHED = :FINISHED where IMP_SESS_ID = :IMP_SESS_ID"));
    sqlNewError.setSQL(
        QStringLiteral("insert into IMP_SESS_ERRORS (IMP_ERR_ID, IMP_SESS_ID, ERR_TEXT, KANDE_NR)\n"
                       "values (:IMP_ERR_ID, :IMP_SESS_ID, :ERR_TEXT, :KANDE_NR)"));
}

// Writes the journal row of a new import and returns its id, under which the errors are stored.
// Long texts are cut, not refused: the user name to 30 characters, the file name to 255 and the
// comment to 250. An empty file name or comment is stored as null.
int TImportSessionData::NewSession(
    const QString &madeBy, const QString &fileName, int impDefId, const QString &comments)
{
    db::TransactionScope scope(trImport, db::TransactionScope::Join);
    const int id = int(db::GenId(trImport, QStringLiteral("IMP_SESS_ID_GEN")));
    sqlNewSession.ParamByName(QStringLiteral("IMP_SESS_ID")).setAsInteger(id);
    sqlNewSession.ParamByName(QStringLiteral("MADE_BY")).setAsString(madeBy.left(30));
    sqlNewSession.ParamByName(QStringLiteral("STARTED")).setAsDateTime(QDateTime::currentDateTime());
    if (fileName.isEmpty())
        sqlNewSession.ParamByName(QStringLiteral("IMP_FILE_NAME")).Clear();
    else
        sqlNewSession.ParamByName(QStringLiteral("IMP_FILE_NAME")).setAsString(fileName.left(255));
    sqlNewSession.ParamByName(QStringLiteral("IMP_DEF_ID")).setAsInteger(impDefId);
    if (comments.isEmpty())
        sqlNewSession.ParamByName(QStringLiteral("COMMENTS")).Clear();
    else
        sqlNewSession.ParamByName(QStringLiteral("COMMENTS")).setAsString(comments.left(250));
    sqlNewSession.ExecQuery();
    sqlNewSession.Close();
    // The row is committed at once so that it remains if the import breaks off later. Retaining
    // keeps the transaction context going for quImpDef and quImpTehingud, which are open on the
    // same trImport.
    trImport.CommitRetaining();
    return id;
}

// FINISHED is written only for a run that came to its end, so a session row without it belongs to
// an import that was interrupted or is still going on.
void TImportSessionData::FinishSession(int impSessId)
{
    trImport.ensureStarted();
    sqlFinishSession.ParamByName(QStringLiteral("FINISHED")).setAsDateTime(QDateTime::currentDateTime());
    sqlFinishSession.ParamByName(QStringLiteral("IMP_SESS_ID")).setAsInteger(impSessId);
    sqlFinishSession.ExecQuery();
    sqlFinishSession.Close();
    trImport.CommitRetaining();
}

// Each error is committed on its own, so it outlives both a later exception and the rollback of
// the statement lines. An entry number of 0 means that the error belongs to no entry and is stored
// as null.
void TImportSessionData::NewError(int impSessId, const QString &text, int kandeNr)
{
    trImport.ensureStarted();
    const int id = int(db::GenId(trImport, QStringLiteral("IMP_ERR_ID_GEN")));
    sqlNewError.ParamByName(QStringLiteral("IMP_ERR_ID")).setAsInteger(id);
    sqlNewError.ParamByName(QStringLiteral("IMP_SESS_ID")).setAsInteger(impSessId);
    sqlNewError.ParamByName(QStringLiteral("ERR_TEXT")).setAsString(text);
    if (kandeNr != 0)
        sqlNewError.ParamByName(QStringLiteral("KANDE_NR")).setAsInteger(kandeNr);
    else
        sqlNewError.ParamByName(QStringLiteral("KANDE_NR")).Clear();
    sqlNewError.ExecQuery();
    sqlNewError.Close();
    trImport.CommitRetaining();
}

// Gives the texts in the order of their ids. An id of 0 or less means no session was made and
// gives an empty list without a query; a null text comes back as an empty one, so it still counts
// as an error.
QStringList TImportSessionData::ErrorTexts(int impSessId)
{
    QStringList texts;
    if (impSessId <= 0) return texts;
    trImport.ensureStarted();
    db::SqlStatement q(&trImport);
    q.setSQL(QStringLiteral(
        "select ERR_TEXT from IMP_SESS_ERRORS where IMP_SESS_ID = :IMP_SESS_ID order by IMP_ERR_ID"));
    q.ParamByName(QStringLiteral("IMP_SESS_ID")).setAsInteger(impSessId);
    for (q.ExecQuery(); !q.Eof(); q.Next())
        texts << (q.IsNull(0) ? QString() : q.AsString(0));
    q.Close();
    return texts;
}

// Reads all the texts to count them, so a caller that needs both should take ErrorTexts once and
// use its size.
int TImportSessionData::ErrorCount(int impSessId)
{
    return int(ErrorTexts(impSessId).size());
}

// Texts that differ only in case are counted as one and shown in the spelling that came first. The
// errors "Konto puudub", "Vale summa" and "KONTO PUUDUB" give two lines, "* Konto puudub (2 viga)"
// and "* Vale summa".
QString ImportErrorSummary(const QString &defName, const QStringList &errors, bool completed)
{
    QStringList order;
    std::map<QString, int> counts;
    std::map<QString, QString> firstText;
    for (const QString &text : errors) {
        const QString key = text.toUpper();
        // operator[] makes a missing count as 0, so the test holds only at the first meeting of a
        // key. `order` keeps the order of appearance, which the map, sorted by key, would lose.
        if (counts[key]++ == 0) {
            order << key;
            firstText[key] = text;
        }
    }
    QStringList lines;
    for (const QString &key : order) {
        QString line = QStringLiteral("* ") + firstText[key];
        if (counts[key] >= 2)
            line += QStringLiteral(" (")
                + _(QStringLiteral("%d viga")).replace(QLatin1String("%d"), QString::number(counts[key]))
                + QLatin1Char(')');
        lines << line;
    }
    QString message = defName + QStringLiteral(": ") + _(QStringLiteral("impordil tekkisid vead:"))
        + QStringLiteral("\r\n\r\n") + lines.join(QStringLiteral("\r\n"));
    if (!completed) message += QStringLiteral("\r\n\r\n") + _(QStringLiteral("Import katkestatud"));
    return message;
}

// --- the run

TImportSessionData &TdmKanneDesktop::ImportData()
{
    // Made on first use and then kept, so the queries and transactions are the same ones through
    // all steps of a run.
    if (!FImport) FImport = std::make_unique<TImportSessionData>(Main);
    return *FImport;
}

void TdmKanneDesktop::FreeModule()
{
    // Deletion waits for the event loop, because FinishImportSession and its callers are still
    // running inside this object when they ask for it.
    deleteLater();
}

bool TdmKanneDesktop::ImportExtPartners()
{
    // The partner list's columns tell which of the library's values have a
    // place; a program without the master data module takes no partners.
    if (!FLibrary || !Ladu || !Ladu->Partners) return true;
    return desktop::ImportExtPartners(
        *this, *FLibrary, SessionHandle, desktop::PartnerColumns(Ladu->Partners->quPartner));
}

void TdmKanneDesktop::ExportBalances()
{
    if (FLibrary) desktop::ExportBalances(*this, *FLibrary, SessionHandle);
}

// Runs one definition from start to end: definition, library, session, then the transactions.
// Failed steps also go through FinishImportSession, which copes with a run that never got a
// session. A library that reads no transactions has done its work with the partners, and only the
// balances in the closing step remain.
void TdmKanneDesktop::RunImport(int impDefId)
{
    // The old library and handle go first; otherwise a failure in the next two steps would make
    // FinishImportSession close a session of the previous run.
    FLibrary.reset();
    SessionHandle = 0;
    if (!SetImportDef(impDefId) || !OpenImportDll()) {
        FinishImportSession(false, true);
        return;
    }
    if (!ImportThroughDll(impDefId)) {
        FinishImportSession(false, true);
        return;
    }
    if (ReadsTransactions) {
        if (MakesEntries) {
            BatchMode = true;
            Paritolu = 15;
            InteractiveChecks = false;
        }
        try {
            MakeEntriesFromDll();
        } catch (const std::exception &e) {
            // Logged before the session is closed, since FinishImportSession reads the stored
            // errors for its summary. The module is not freed on this path.
            LogImportError(ImportErrorText(e), false, 0);
            FinishImportSession(false, false);
        }
        return;
    }
    FinishImportSession(true, true);
}

// Reads the definition and sets the flags that steer the run. quImpDef stays open on success,
// because OpenImportDll takes DLL_ID from it.
bool TdmKanneDesktop::SetImportDef(int impDefId)
{
    TImportSessionData &d = ImportData();
    d.quImpTehingud.Close();
    d.quImpDef.Close();
    d.quImpDef.ParamByName(QStringLiteral("IMP_DEF_ID")).setAsInteger(impDefId);
    d.quImpDef.Open();
    if (d.quImpDef.IsEmpty()) {
        d.quImpDef.Close();
        ui::messageBox(
            ui::mtError, _(QStringLiteral("Viga")), _(QStringLiteral("Ei leia impordikirjeldust !")));
        return false;
    }
    ImportDefId = impDefId;
    ImportDefName = d.quImpDef.FieldByName(QStringLiteral("IMP_DEF_NIMI"))->AsString();
    const db::Field *pvv = d.quImpDef.FieldByName(QStringLiteral("PVV_VAHETABEL"));
    // Null and 0 both mean that the import makes entries; a value above 0 sends the lines to the
    // statement table instead.
    UsesStatementTable = !pvv->IsNull() && pvv->AsInteger() > 0;
    // Assumed for now; ImportThroughDll takes it back when the library says that it cannot read
    // transactions.
    ReadsTransactions = true;
    MakesEntries = !UsesStatementTable;
    return true;
}

// Copies the library's row out of the database, ends that transaction and only then loads the
// library, so no error box or file work holds the transaction open.
bool TdmKanneDesktop::OpenImportDll()
{
    TImportSessionData &d = ImportData();
    auto closeAll = [&d] {
        d.quImpDll.Close();
        if (d.trImpDll.InTransaction()) d.trImpDll.Commit();
    };
    const db::Field *dllId = d.quImpDef.FieldByName(QStringLiteral("DLL_ID"));
    d.quImpDll.Close();
    d.quImpDll.ParamByName(QStringLiteral("DLL_ID"))
        .setAsString(dllId->IsNull() ? QString() : dllId->AsString());
    d.quImpDll.Open();
    // The query is opened even for a null DLL_ID, but the null is tested by itself, so a row that
    // happened to match would not be used.
    if (dllId->IsNull() || d.quImpDll.IsEmpty()) {
        closeAll();
        d.quImpDef.Close();
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), _(QStringLiteral("Vale DLL_ID !")));
        return false;
    }
    const QString name = d.quImpDll.FieldByName(QStringLiteral("DLL_NAME"))->AsString().trimmed();
    const QByteArray bin = d.quImpDll.FieldByName(QStringLiteral("DLL_BIN"))->AsBytes();
    const db::Field *hashField = d.quImpDll.FieldByName(QStringLiteral("DLL_SHA256"));
    const QString hash = hashField->IsNull() ? QString() : hashField->AsString();
    const int version = d.quImpDll.FieldByName(QStringLiteral("DLL_VERSION"))->AsInteger();
    // The values above are copies; the field pointers into quImpDll must not be used after this.
    closeAll();

    // The only way a library reaches the program: its bytes are checked
    // against the stored hash, written into the user's private folder and
    // loaded from there by full path.
    auto library = std::make_unique<TImportLibrary>();
    // Opened in a local object first, so FLibrary is set only when there is a loaded library
    // behind it.
    if (!library->Open(name, bin, hash)) {
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), library->Error());
        return false;
    }
    FLibrary = std::move(library);
    // Which version is installed is kept for the administrator's eyes only;
    // whether the file is current is decided by its hash.
    try {
        TIniFile ini(GetIniFileName());
        if (ini.ReadInteger(QStringLiteral("IMPORT_DLL"), name, 0) != version) {
            ini.WriteInteger(QStringLiteral("IMPORT_DLL"), name, version);
            ini.UpdateFile();
        }
    } catch (const std::exception &) {
        // A settings file that cannot be written does not stop the import.
    }
    return true;
}

// Opens the library's session, makes the journal row and imports the partners. False means that
// the run is to end; a session already opened by then is closed by RunImport through
// FinishImportSession.
bool TdmKanneDesktop::ImportThroughDll(int impDefId)
{
    TImportSessionData &d = ImportData();
    QString file = ImportFolder;
    if (file.isEmpty()) {
        try {
            file = Main.GetCompanyDocDir(false);
        } catch (const std::exception &) {
            // Without a documents folder the library starts from nothing.
        }
    }
    int fileKind = 2;
    QString comment;
    // The first call offers only a folder. A library that needs a file answers 0 with
    // TOLVAR_IMPORT_ASK_FILE, and `file` and `comment` then hold the folder and the filter for the
    // dialog; one that can go on by itself returns a session at once.
    SessionHandle = FLibrary->Start(file, fileKind, comment);
    if (SessionHandle == 0 && fileKind == TOLVAR_IMPORT_ASK_FILE) {
        ui::FileRequest request;
        request.caption = ImportDefName;
        request.folder = file;
        request.filter = comment.isEmpty() ? _(QStringLiteral("Kõik failid (*.*)|*.*")) : comment;
        const ui::FileChoice choice = ui::chooseFile(request);
        if (!choice.accepted || choice.files.isEmpty()) return false;
        file = choice.files.first();
        // Start would cut the path to fit its buffer and the library would get the name of some
        // other file. The size that equals the buffer is refused too, as the closing zero needs a
        // place.
        if (file.size() >= TOLVAR_IMPORT_FILE_BUFFER) {
            ui::messageBox(ui::mtError, _(QStringLiteral("Viga")),
                _(QStringLiteral("Faili nimi '%s' on liiga pikk, valige lühema teega fail!"))
                    .replace(QLatin1String("%s"), file));
            return false;
        }
        // The first call left its own answers in both variables, the request for a file and the
        // dialog's filter. Without the reset they would go into the second call and the filter
        // could show up as the proposed comment.
        fileKind = 2;
        comment.clear();
        SessionHandle = FLibrary->Start(file, fileKind, comment);
    }
    if (SessionHandle == 0) {
        // A library that says why it took nothing is heard; one that gives
        // no reason ended by the user's wish.
        if (fileKind == TOLVAR_IMPORT_REFUSED && !comment.trimmed().isEmpty())
            ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), comment.trimmed());
        return false;
    }

    // Forgets the position of an earlier run. If the first name were the same as the last one
    // used, the search would go on from there and not start anew.
    CurrentTransactionName.clear();
    TransactionKindLoaded = false;
    // The answer is a set of bits, so only the one for reading is tested. Without it the
    // transaction loop is skipped, and no transaction rows have to be described for the
    // definition.
    if ((FLibrary->TypeSupport(SessionHandle, QString()) & TOLVAR_IMPORT_CAN_READ) == 0) {
        ReadsTransactions = false;
        UsesStatementTable = false;
    }
    QString checkMessage;
    if (ReadsTransactions) {
        d.quImpTehingud.Close();
        d.quImpTehingud.ParamByName(QStringLiteral("IMP_DEF_ID")).setAsInteger(impDefId);
        // Left open on its first row; MakeEntriesFromDll walks it from there.
        d.quImpTehingud.Open();
        if (d.quImpTehingud.IsEmpty()) {
            ui::messageBox(ui::mtError, ImportDefName,
                _(QStringLiteral("VIGA:")) + QLatin1Char(' ')
                    + _(QStringLiteral("Imporditehingud kirjeldamata !")));
            return false;
        }
        // There is no journal row yet to log against, so the message is kept and logged after
        // NewSession.
        if (UsesStatementTable && !CheckStatementImport(&checkMessage)) return false;
    }

    QCoreApplication::processEvents();
    // The library's proposed comment is the starting text and the user may change it. Cancelling
    // here ends the import before a journal row is made.
    if (!ui::InputQuery(ImportDefName, _(QStringLiteral("Sisestage imporditoimingu selgitus")), comment))
        return false;

    // When the library left 0 in `fileKind`, no file name is recorded; NewSession stores the empty
    // text as null.
    ImpSessId = d.NewSession(Main.UserName, fileKind != 0 ? file : QString(), impDefId, comment);
    if (!checkMessage.isEmpty()) LogImportError(checkMessage, false, 0);
    StatementPending = false;
    ErrWarnLines.clear();
    try {
        return ImportExtPartners();
    } catch (const std::exception &e) {
        // A failure with the partners ends the import before any transaction is read, and the
        // summary then says that it was interrupted.
        LogImportError(
            _(QStringLiteral("Partnerite import:")) + QLatin1Char(' ') + ImportErrorText(e), false, 0);
        return false;
    }
}

// Closes a run in whatever state it is. `completed` decides whether the balances are exported, the
// journal row is marked finished and the statement lines are kept; `freeModule` whether this
// object is given up for deletion. Without an open session only the library and the queries are
// released.
void TdmKanneDesktop::FinishImportSession(bool completed, bool freeModule)
{
    TImportSessionData &d = ImportData();
    const bool open = SessionHandle != 0;
    if (open) {
        if (completed) {
            try {
                // The deferred transactions are looked up by their number and read now, while the
                // library's session is still open; after Finish it could not be asked for them.
                // The balances are exported here for the same reason.
                if (UsesStatementTable && ReadsTransactions)
                    for (const qint32 number : DeferredTransactions)
                        if (FLibrary->FindTransaction(SessionHandle, QString(), QString(), number))
                            ReadBankStatement(QString(), 0, true);
                ExportBalances();
            } catch (const std::exception &e) {
                // A failure is logged and goes into the summary below, but `completed` stays true,
                // so the session is still marked finished.
                LogImportError(
                    _(QStringLiteral("Saldode eksport:")) + QLatin1Char(' ') + ImportErrorText(e), false, 0);
            }
        }
        FLibrary->Finish(SessionHandle);
        // Cleared before the message box, which runs an event loop: a second call made meanwhile
        // finds no session and does not finish it twice.
        SessionHandle = 0;
        if (completed && ImpSessId > 0) d.FinishSession(ImpSessId);

        const QStringList errors = d.ErrorTexts(ImpSessId);
        if (!errors.isEmpty())
            ui::messageBox(
                ui::mtInformation, QString(), ImportErrorSummary(ImportDefName, errors, completed));
        // The retaining commits left the transaction context open; this ends it once the error
        // texts have been read.
        if (d.trImport.InTransaction()) d.trImport.Commit();
        // The statement lines of an interrupted session are taken back
        // whole: half a statement would be posted as if it were all of it,
        // and importing the file again would find its first lines stored.
        if (d.trPvvImport.InTransaction()) {
            if (completed)
                d.trPvvImport.Commit();
            else
                d.trPvvImport.Rollback();
        }
        ErrWarnLines.clear();
    }
    // Unloads the library, so it has to come after Finish, which still calls into it.
    FLibrary.reset();
    d.quImpTehingud.Close();
    d.quImpDef.Close();
    d.quImpDll.Close();
    if (d.trImpDll.InTransaction()) d.trImpDll.Commit();
    if (freeModule) FreeModule();
}

// The text is stored before the box is shown, so it is in the journal even while the user has not
// answered. The result is always true and says nothing about the error.
bool TdmKanneDesktop::LogImportError(const QString &text, bool show, int kandeNr)
{
    ImportData().NewError(ImpSessId, text, kandeNr);
    if (show)
        ui::messageBox(ui::mtError, ImportDefName + QStringLiteral(" : ") + _(QStringLiteral("VIGA")), text);
    return true;
}

// --- entries and statement lines from the library's transactions

namespace
{

// The input variables the library may fill for an entry besides the
// description's own.
const QString ExpKandeNrVar = QStringLiteral("ExpKandeNr_Var");
// The document's id in the system it came from. FindImportedEntry looks at it only when no entry
// number was given.
const QString ExpExtDokIdVar = QStringLiteral("ExpExtDokId_Var");
// A value above 0 tells that the document has changed, which is what lets ImportEntryFromDll make
// an existing entry again.
const QString ExpDokMuudetudVar = QStringLiteral("ExpDokMuudetud_Var");

// A missing list, a missing or empty variable and a value that does not read as a number all give
// 0. Callers therefore test for more than 0 and cannot tell these cases from a real 0.
int impIntVar(TContInpVars *list, const QString &name)
{
    if (!list) return 0;
    const ContInpVar *v = list->FindObject(name);
    if (!v || !v->HasValue() || v->IsNull()) return 0;
    try {
        return v->AsInt();
    } catch (const std::exception &) {
        return 0;
    }
}

// Unlike impIntVar this lets a conversion error through; ImportEntryFromDll catches it and logs
// it.
QString impTextVar(TContInpVars *list, const QString &name)
{
    if (!list) return QString();
    const ContInpVar *v = list->FindObject(name);
    if (!v || !v->HasValue() || v->IsNull()) return QString();
    return v->AsString();
}

} // namespace

// Each pass handles one transaction for the current row of the definition, and the row moves on
// only when the library finds no more under its name. With rows A and B and two transactions of A,
// the passes are A, A, A not found, then B. The library must answer no in the end, or the loop
// stays on the row.
void TdmKanneDesktop::MakeEntriesFromDll()
{
    TImportSessionData &d = ImportData();
    db::Query &map = d.quImpTehingud;
    for (;;) {
        // Keeps the windows alive during a long import. It also lets other code run, so the
        // closing of the program and the session handle are tested again right after it.
        QCoreApplication::processEvents();
        if (QCoreApplication::closingDown()) {
            FinishImportSession(false, true);
            return;
        }
        // The session was ended by someone else while events were handled; the closing work has
        // been done there, so nothing is left to do.
        if (SessionHandle == 0) return;
        if (!map.Active() || map.Eof()) {
            FinishImportSession(true, true);
            return;
        }

        const QString name = TrimBlanksAndControls(db::col::text(map, "SYS_NIMI"));
        const QString kind = TrimBlanksAndControls(db::col::text(map, "TEH_LIIK_KOOD"));
        const int resOpt = db::col::integer(map, "RES_OPT");
        if (!PositionOnImportTransaction(name, kind, resOpt)) {
            map.Next();
            continue;
        }
        // `continue` without Next keeps the same row, so the next pass asks for another
        // transaction of the same name.
        if (UsesStatementTable) {
            ReadBankStatement(kind, resOpt, false);
            continue;
        }
        if (HeadInpVars) ImportEntryFromDll(*HeadInpVars);
    }
}

// Moves the library to a transaction and gets the description ready for it. The first search under
// a name passes 1 and later ones pass 0, which skips loading the same kind and building the input
// list again. False makes the caller go to the next row.
bool TdmKanneDesktop::PositionOnImportTransaction(const QString &name, const QString &kind, int resOpt)
{
    // Statement lines without a transaction kind need no description, so for them neither
    // ReadTehLiik nor the header variables come into play.
    const bool statementWithoutKind = UsesStatementTable && kind.isEmpty();
    if (name == CurrentTransactionName && (TransactionKindLoaded || statementWithoutKind))
        return FLibrary->FindTransaction(SessionHandle, QString(), name, 0);
    CurrentTransactionName = name;
    if (!FLibrary->FindTransaction(SessionHandle, QString(), name, 1)) return false;
    if (statementWithoutKind) return true;
    bool loaded = ReadTehLiik(kind);
    if (loaded) {
        TransactionKindLoaded = true;
        // Ties what is made from this description to the journal row of the current import.
        Konteering->ImpSessId = ImpSessId;
        HeadGroup = FindContVarGroup(*Konteering, HeaderGroupName);
        if (!HeadGroup) {
            ui::messageBox(ui::mtError, QString(),
                _(QStringLiteral("Viga:")) + QLatin1Char(' ')
                    + _(QStringLiteral("Puudub konteeringu põhigrupp")));
            loaded = false;
        }
    }
    if (!loaded) {
        if (UsesStatementTable) ReadBankStatement(kind, resOpt, false);
        return false;
    }
    // The list is built once per name and used again for its later transactions. The three extra
    // variables must be in it before GetVariables is called, because the library can only fill
    // variables that it finds in the list.
    NewContInputList(HeadGroup, HeadInpVars);
    for (const QString &extra : { ExpKandeNrVar, ExpExtDokIdVar, ExpDokMuudetudVar })
        HeadInpVars->Insert(
            new ContInpVar(extra, extra == ExpExtDokIdVar ? qint32(vtText) : qint32(vtInt)), -1);
    return true;
}

// Values checked before anything is made: errors leave the transaction,
// warnings are asked.
bool TdmKanneDesktop::CheckImportedValues(TContInpVars *vars)
{
    int errors = 0, warnings = 0;
    // The lines are shared by all groups, so the old ones are dropped, or a refusal would also
    // report what was wrong with an earlier group.
    ErrWarnLines.clear();
    CheckContInpVars(errors, warnings, vars, ErrWarnLines);
    if (errors > 0) {
        LogImportError(ErrWarnLines.join(QStringLiteral("\r\n")), false, 0);
        return false;
    }
    // Answering no refuses the values just as an error does, but leaves nothing in the journal.
    if (warnings > 0)
        return ui::messageBox(ui::mtWarning,
                   _(QStringLiteral("Hoiatused.")) + QLatin1Char(' ')
                       + _(QStringLiteral("Kas teeme kande selliste andmetega ?")),
                   ErrWarnLines.join(QStringLiteral("\r\n")), ui::mbYesNo)
            == ui::mrYes;
    return true;
}

// Looks for the entry an earlier import made of the same document; an Existing of 0 means that a
// new one is to be made. The entry number goes first, and the external id is used only when there
// is no number above 0.
TdmKanneDesktop::TImportedEntry TdmKanneDesktop::FindImportedEntry(TContInpVars &head)
{
    TImportedEntry found;
    const int expKandeNr = impIntVar(&head, ExpKandeNrVar);
    if (expKandeNr > 0) {
        finders::TKandeVersion version;
        found.Existing = dmOtsija
            ? dmOtsija->FindLastKandeVersion(expKandeNr, true, &version, finders::KandeDetail::FullVersion)
            : 0;
        // Only an entry that an import made is taken up again.
        if (found.Existing > 0 && version.importSession <= 0) found.Existing = 0;
    } else {
        // Kept in the result even when no entry is found, since ImportEntryFromDll writes it into
        // the new entry, where the next import can find it.
        found.ExtDokId = impTextVar(&head, ExpExtDokIdVar).trimmed();
        if (!found.ExtDokId.isEmpty() && dmOtsija)
            found.Existing = dmOtsija->FindExtDokKanne(found.ExtDokId, ImportDefId);
    }
    return found;
}

// The entry's rows group by group; false when a group's values were refused.
bool TdmKanneDesktop::FillImportedEntryRows()
{
    for (ContVarGroup *group : Konteering->Groups) {
        // The header's values were read and its rows made by ImportEntryFromDll before this call;
        // taking the group again would double them.
        if (group == HeadGroup || group->Name == HeaderGroupName) continue;
        Jooksvad.ClearGroup();
        CurGroup = group;
        NewContInputList(group, CurInpVars);
        // The library is not asked about the summary group. Its rows are made once from the
        // description, after a check of a fresh variable list.
        if (group->Name == SummaryGroupName) {
            if (!CheckImportedValues(CurInpVars.get())) return false;
            MakeReadFromDesc(group);
            continue;
        }
        // `true` starts from the group's first row and `false` asks for the one after it. A row
        // whose variables the library does not give is passed over without an error.
        for (bool found = FLibrary->FindGroupRow(SessionHandle, QString(), group->Name, true); found;
             found = FLibrary->FindGroupRow(SessionHandle, QString(), group->Name, false)) {
            if (!FLibrary->GetVariables(SessionHandle, QString(), group->Name, *CurInpVars)) continue;
            const bool wanted = CheckImportedValues(CurInpVars.get());
            if (wanted) MakeReadFromDesc(group);
            // Comes before the return, so the variables are given back to the library for a
            // refused row as well.
            FLibrary->ClearVariables(*CurInpVars);
            if (!wanted) return false;
        }
    }
    return true;
}

// Makes one entry, new or remade, of the transaction the library stands on. `wanted` tells whether
// the entry should be posted, and `created` whether one is open that must be either posted or
// cancelled.
void TdmKanneDesktop::ImportEntryFromDll(TContInpVars &head)
{
    // The same list served the previous transaction. A variable that the library leaves unset this
    // time would otherwise keep the value from that one.
    for (ContInpVar *v : head)
        v->Clear();
    if (!FLibrary->GetVariables(SessionHandle, QString(), HeaderGroupName, head)) return;
    auto clearHead = [this, &head] { FLibrary->ClearVariables(head); };

    bool wanted = false;
    bool created = false;
    try {
        const TImportedEntry target = FindImportedEntry(head);
        // An entry that is already there is left alone unless the library marks the document as
        // changed, so importing a file twice does not make its entries twice. Such a skip is not
        // logged.
        wanted = target.Existing == 0 || impIntVar(&head, ExpDokMuudetudVar) > 0;
        if (wanted) wanted = CheckImportedValues(&head);
        if (!wanted) {
            clearHead();
            return;
        }

        BatchMode = true;
        // The running sums start from zero for each entry; FillImportedEntryRows clears only the
        // group's part of them.
        Jooksvad = TJooksvadSummad {};
        if (target.Existing > 0) {
            // An existing entry is opened for editing without its old rows, so that the import
            // fills it afresh.
            if (LoadKanne(target.Existing) != 0 || EditKanneEmpty() <= 0)
                throw EAppError(GetResultText(-100));
        } else {
            if (NewKanne() <= 0) throw EAppError(GetResultText(-4));
            if (!target.ExtDokId.isEmpty()) {
                if (!quKandeHead.Editing()) quKandeHead.Edit();
                quKandeHead.FieldByName(QStringLiteral("EXT_DOK_ID"))->setAsString(target.ExtDokId);
            }
        }
        // Set only when an entry is really open. If loading or making it failed, PostImportedEntry
        // has nothing to post or cancel.
        created = true;
        FillKandeHeadFromDesc();
        MakeReadFromDesc(HeadGroup);
        wanted = FillImportedEntryRows();
    } catch (const TEvalExpError &e) {
        LogImportError(e.message(), false, 0);
        wanted = wanted && created;
    } catch (const std::exception &e) {
        LogImportError(ImportErrorText(e), false, 0);
        wanted = wanted && created;
    }
    CurGroup = nullptr;
    CurInpVars.reset();
    // The header's values are given back only now, after the header and the rows have been made.
    clearHead();
    PostImportedEntry(wanted && created, created);
    // In an entry run MakesEntries is true and batch mode stays on for the next entry; in a
    // statement run it is switched off again.
    BatchMode = MakesEntries;
}

// A made entry is posted and confirmed to the library, or else cancelled.
void TdmKanneDesktop::PostImportedEntry(bool wanted, bool created)
{
    bool posted = false;
    if (wanted) {
        KontrolliBalanssi = ShowsFailedEntries();
        const int result = PostKanne(true);
        if (result == 0) {
            posted = true;
            // Confirmed only after PostKanne has returned 0, so the library never hears of an
            // entry that was not stored. The number is read from the posted header.
            FLibrary->ConfirmTransaction(SessionHandle, QString(), db::col::integer(quKandeHead, "KANDE_NR"));
        } else {
            LogImportError(GetCheckText(result), false, 0);
        }
    }
    // Covers both an entry refused before posting and one that PostKanne turned down; left open,
    // it would be in the way of the next transaction.
    if (created && !posted) {
        try {
            CancelKanne(true);
        } catch (const std::exception &e) {
            // A failed cancel is logged and not passed on, so the loop can go on with the next
            // transaction.
            LogImportError(ImportErrorText(e), false, 0);
        }
    }
}
