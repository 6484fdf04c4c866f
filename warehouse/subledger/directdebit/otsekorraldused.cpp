/*
 * Loads the banks' direct debit contracts into OK_LEPINGUD, joins them to invoices by reference
 * number, and writes the resulting claims as bank text files or e-invoices. The three member
 * queries and the helper queries share one transaction, trOtseKorr; an import rolls back what it
 * did not commit, while the claims run and the contract report commit when they end. A claims run
 * builds the SQL, opens it once for all banks to check the rows, and then reopens the same query
 * with FPankFilter set to one bank after another to write the files. Dialogs and lists are reached
 * through static callbacks, and an unset callback counts as a refusal or shows nothing.
 */
#include "warehouse/subledger/directdebit/otsekorraldused.h"

#include "common/exchange/textexport.h"
#include "common/exchange/textimport.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/db/params.h"
#include "platform/ui/uiservice.h"
#include "warehouse/documents/ldokbatchout.h"

#include <QDir>
#include <QFileInfo>
#include <QSet>

#include <set>

namespace directdebit
{
namespace
{

// The name is shown to the user, the key begins the names of export files, and the code is matched
// with PANGAD.PANGA_KOOD in the claims query.
struct TBank {
    const char *name, *fileKey, *code;
};

// The position is the bank id stored in OK_PANK_ID: id 3 is the third row, with key "sampo" and
// code 720. Reordering the rows would give stored contracts to other banks.
const TBank kBanks[kBankCount] = {
    { "Swedbank", "hansa", "767" },
    { "SEB pank", "seb_eyp", "401" },
    { "Danske (Sampo) pank", "sampo", "720" },
    { "Nordea pank", "nordea", "801" },
    { "Krediidipank", "kred", "742" },
    { "LHV pank", "lhv", "689" },
};

// Null for an id outside 1 to kBankCount, so the three lookups below answer an unknown bank with
// an empty string.
const TBank *bankOf(int bankId)
{
    return bankId >= 1 && bankId <= kBankCount ? &kBanks[bankId - 1] : nullptr;
}

} // namespace

QString BankName(int bankId)
{
    const TBank *b = bankOf(bankId);
    return b ? QString::fromUtf8(b->name) : QString();
}

QString BankFileKey(int bankId)
{
    const TBank *b = bankOf(bankId);
    return b ? QString::fromLatin1(b->fileKey) : QString();
}

QString BankCode(int bankId)
{
    const TBank *b = bankOf(bankId);
    return b ? QString::fromLatin1(b->code) : QString();
}

// Accepts a bare file name and joins it to the folder. A blank name, a dot name, an absolute path
// or a name with a slash of either kind gives an empty string, which the caller must treat as a
// refusal. With folder "in", " a.csv " gives "in/a.csv" and "../a.csv" gives an empty string.
QString FileInFolder(const QString &folder, const QString &fileName)
{
    const QString name = fileName.trimmed();
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..")
        || name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) || QDir::isAbsolutePath(name))
        return QString();
    QString dir = folder;
    // An empty folder gets no slash, because "/a.csv" would point to the root instead of the
    // current directory.
    if (!dir.isEmpty() && !dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    return dir + name;
}

const TContractLayout *ContractLayout(int bankId)
{
    // Column numbers count from zero and are read by ImportContracts, which needs at least the
    // larger one plus one columns. The accepted statuses are the values that let a row through.
    static const TContractLayout layouts[3] = {
        { LineEndRN, QLatin1Char(','), 2, 3, { QStringLiteral("A") } },
        { LineEndN, QLatin1Char(','), 0, 9, { QStringLiteral("A") } },
        { LineEndRN, QLatin1Char(';'), 0, 9, { QStringLiteral("Aktiivne"), QStringLiteral("Uus") } },
    };
    // Banks 4 to 6 have no layout; the null makes ImportContracts show a message and leave their
    // contracts as they are.
    return bankId >= 1 && bankId <= 3 ? &layouts[bankId - 1] : nullptr;
}

} // namespace directdebit

using namespace directdebit;

namespace
{

// The columns of each bank's claims text file; NAME="" is an empty column.
QStringList okClaimsColumns(int bankId)
{
    // The names have to match the labels given in setClaimsLabels: VAL is the label of VAL_KOOD,
    // and SELGITUS is the label of the calculated SELGITUS2, not the invoice's own field. A name
    // may appear twice to fill two columns, and PANGA_KOOD="720" writes a constant.
    switch (bankId) {
    case 1:
        return { QStringLiteral("PART_AADR"), QStringLiteral("VIITENUMBER"), QStringLiteral("VIITENUMBER"),
            QStringLiteral("PART_NIMI"), QStringLiteral("SUMMA"), QStringLiteral("SALDO=\"\""),
            QStringLiteral("SELGITUS") };
    case 2:
        return { QStringLiteral("VIITENUMBER"), QStringLiteral("SUMMA"), QStringLiteral("MAKSELIMIIT=\"\""),
            QStringLiteral("MAKSE_KUUP"), QStringLiteral("PART_NIMI"), QStringLiteral("PART_REGNR"),
            QStringLiteral("VIITENUMBER2=\"\""), QStringLiteral("SELGITUS") };
    case 3:
        return { QStringLiteral("VIITENUMBER"), QStringLiteral("SUMMA"), QStringLiteral("VAL"),
            QStringLiteral("MAKSE_KUUP"), QStringLiteral("PART_NIMI"), QStringLiteral("PART_REGNR"),
            QStringLiteral("VIITENUMBER"), QStringLiteral("SELGITUS"), QStringLiteral("PANGA_KOOD=\"720\"") };
    // An empty list tells ExportClaims that the bank has no known claims format.
    default:
        return {};
    }
}

QString okDateKey(const QDate &d)
{
    return d.toString(QStringLiteral("yyyy-MM-dd"));
}

} // namespace

// These callbacks are static, so one assignment serves every instance. When a dialog callback is
// unset, the import or the export ends as if the user had cancelled.
std::function<bool(TdmOtseKorraldused &, const QString &, TContractChoices &)>
    TdmOtseKorraldused::ContractDialog;
std::function<bool(const QString &, int, const QString &, TClaimsChoices &)> TdmOtseKorraldused::ClaimsDialog;
std::function<bool(db::DataSet &, const QString &, const QString &, const QString &, const QString &, bool)>
    TdmOtseKorraldused::ShowList;

TdmOtseKorraldused::TdmOtseKorraldused(QObject *owner, db::Database *database)
    : QObject(owner)
    , m_db(database)
    , trOtseKorr(database)
{
    setObjectName(QStringLiteral("dmOtseKorraldused"));
    // Rows entered by hand wait in this transaction for the run's commit;
    // another user's locked row is told at once rather than waited for.
    trOtseKorr.Params = db::ReadCommittedNoWait();
    // One transaction for the three queries lets the contract grid and the import see each other's
    // uncommitted rows.
    for (db::Query *q : { &quOkArved, &quLepingudEdit, &quAruanne }) {
        q->setDatabase(database);
        q->setTransaction(&trOtseKorr);
    }
    quOkArved.Name = QStringLiteral("quOkArved");
    quOkArved.AddCalcField(QStringLiteral("SELGITUS2"), db::FieldType::String, 400);
    // The handlers run at every reopen, so the dates and the bank filter are taken from the
    // members as they stand then.
    quOkArved.BeforeOpen = [this](db::DataSet &ds) { quOkArvedBeforeOpen(ds); };
    quOkArved.OnCalcFields = [this](db::DataSet &ds) { quOkArvedCalcFields(ds); };
    quOkArved.OnFilterRecord = [this](db::DataSet &ds) { return quOkArvedFilterRecord(ds); };
    quOkArved.AfterOpen = [this](db::DataSet &) { setClaimsLabels(); };

    quLepingudEdit.Name = QStringLiteral("quLepingudEdit");
    quLepingudEdit.setSQL(QStringLiteral("SELECT OK_PANK_ID, VIITENUMBER FROM OK_LEPINGUD\n"
                                         "ORDER BY OK_PANK_ID, VIITENUMBER"));
    // The reference is trimmed in the SQL because it is typed by hand here. The file import trims
    // it before InsertContract.
    quLepingudEdit.Update.InsertSQL = QStringLiteral(
        "INSERT INTO OK_LEPINGUD (OK_PANK_ID, VIITENUMBER) VALUES (:OK_PANK_ID, TRIM(:VIITENUMBER))");
    // The reference number is part of what identifies the row, so the row is found by its OLD_
    // values; with the new number no row would match after an edit. The bank itself is not
    // updated.
    quLepingudEdit.Update.ModifySQL
        = QStringLiteral("UPDATE OK_LEPINGUD SET VIITENUMBER = TRIM(:VIITENUMBER)\n"
                         "WHERE OK_PANK_ID = :OLD_OK_PANK_ID AND VIITENUMBER = :OLD_VIITENUMBER");
    quLepingudEdit.Update.DeleteSQL = QStringLiteral(
        "DELETE FROM OK_LEPINGUD WHERE OK_PANK_ID = :OLD_OK_PANK_ID AND VIITENUMBER = :OLD_VIITENUMBER");
    quLepingudEdit.OnFilterRecord = [this](db::DataSet &ds) { return quLepingudEditFilterRecord(ds); };
    quLepingudEdit.OnNewRecord = [this](db::DataSet &ds) { quLepingudEditNewRecord(ds); };
    quLepingudEdit.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "OK_PANK_ID", _(QStringLiteral("Pank")) },
                { "VIITENUMBER", _(QStringLiteral("Viitenumber")) } });
        if (db::Field *bank = ds.FindField(QStringLiteral("OK_PANK_ID"))) {
            // Only the shown text changes: the field still holds the id, which the filter and the
            // SQL depend on.
            bank->OnGetText = [](const db::Field &f, bool) { return BankName(f.AsInteger()); };
            // The bank is the tab's; what is typed into its column is let go.
            bank->OnSetText = [](db::Field &, const QString &) {};
        }
    };
    quAruanne.Name = QStringLiteral("quAruanne");
}

TdmOtseKorraldused::~TdmOtseKorraldused()
{
    // The queries are closed before their transaction ends. Contract rows entered but not
    // committed are lost here.
    for (db::Query *q : { &quOkArved, &quLepingudEdit, &quAruanne })
        q->Close();
    if (trOtseKorr.InTransaction()) trOtseKorr.Rollback();
}

void TdmOtseKorraldused::SetDatabase(db::Database *database)
{
    // A null database keeps the current one, and the same database changes nothing, so an open
    // transaction survives the call.
    if (!database || database == m_db) return;
    for (db::Query *q : { &quOkArved, &quLepingudEdit, &quAruanne })
        q->Close();
    // Moving to another database drops uncommitted work on the old one. Callers therefore switch
    // first and start their transaction afterwards.
    if (trOtseKorr.InTransaction()) trOtseKorr.Rollback();
    trOtseKorr.setDefaultDatabase(database);
    for (db::Query *q : { &quOkArved, &quLepingudEdit, &quAruanne })
        q->setDatabase(database);
    m_db = database;
}

// Comma and semicolon are the field separators of the claims files. Each is replaced by one space,
// so the length stays the same and "Tamm, Mari" becomes "Tamm  Mari" with two spaces.
QString TdmOtseKorraldused::AnnaPuhasTekst(const QString &text)
{
    QString s = text;
    s.replace(QLatin1Char(','), QLatin1Char(' '));
    s.replace(QLatin1Char(';'), QLatin1Char(' '));
    return s;
}

// --- contracts ---------------------------------------------------------------------------------

void TdmOtseKorraldused::DeleteBankContracts(int bankId)
{
    // Runs inside the shared transaction, so the caller's commit makes the deletion final and a
    // rollback brings the contracts back.
    db::Query q(m_db, &trOtseKorr);
    q.setSQL(QStringLiteral("DELETE FROM OK_LEPINGUD WHERE OK_PANK_ID = :OK_PANK_ID"));
    q.ParamByName(QStringLiteral("OK_PANK_ID")).setAsInteger(bankId);
    q.ExecSQL();
}

// Expects a reference that is already trimmed, not empty and not repeated for the bank;
// ImportContracts sees to this before it calls.
void TdmOtseKorraldused::InsertContract(int bankId, const QString &referenceNumber)
{
    db::Query q(m_db, &trOtseKorr);
    q.setSQL(QStringLiteral(
        "INSERT INTO OK_LEPINGUD (OK_PANK_ID, VIITENUMBER) VALUES (:OK_PANK_ID, :VIITENUMBER)"));
    q.ParamByName(QStringLiteral("OK_PANK_ID")).setAsInteger(bankId);
    q.ParamByName(QStringLiteral("VIITENUMBER")).setAsString(referenceNumber);
    q.ExecSQL();
}

// Replaces one bank's contracts with those of a file and returns how many were loaded. With
// deleteOnly the path is not used and the result is 0. A missing or unfit file throws, and
// committing is left to the caller.
int TdmOtseKorraldused::ImportContracts(int bankId, const QString &filePath, bool deleteOnly)
{
    if (deleteOnly) {
        DeleteBankContracts(bankId);
        return 0;
    }
    const TContractLayout *layout = ContractLayout(bankId);
    if (!layout) {
        ui::ShowMessage(BankName(bankId) + _(QStringLiteral(": Lepingute impordiformaat pole teada")));
        return 0;
    }
    const QString bank = BankName(bankId);
    if (!QFileInfo(filePath).isFile())
        throw EAppError(bank + _(QStringLiteral(": Ei leia faili '%1'!")).arg(filePath));

    // The whole file is read and checked before the bank's contracts are
    // touched: a file of another bank or a broken one loads nothing.
    TEHTextFileImp imp;
    imp.Name = bank;
    imp.SetFileName(filePath);
    imp.SetLFO(layout->lineEnd);
    imp.SetFieldSeparator(layout->fieldSeparator);
    imp.StringSeparator = QLatin1Char('"');
    imp.SetHasHeaderRow(true);
    imp.SkipEmptyRows = true;
    // Closes the import on every way out of the function, including the throws in the row loop.
    struct TCloser {
        TEHTextFileImp &imp;
        ~TCloser()
        {
            if (imp.GetIsActive()) imp.SetIsActive(false);
        }
    } closer { imp };
    imp.SetIsActive(true);
    // Columns count from zero, so columns 2 and 3 need a file at least 4 wide, and columns 0 and 9
    // need 10. A narrower file is taken for that of another bank.
    const int needed = std::max(layout->referenceColumn, layout->statusColumn) + 1;
    if (imp.ColCount() < needed)
        throw EAppError(bank
            + _(QStringLiteral(": fail '%1' ei ole selle panga lepingute fail (veerge %2, vaja vähemalt %3)"))
                  .arg(QFileInfo(filePath).fileName())
                  .arg(imp.ColCount())
                  .arg(needed));
    QStringList references;
    QSet<QString> seen;
    for (bool row = imp.FirstRow(true); row; row = imp.NextRow()) {
        const QString status = imp.GetColText(layout->statusColumn);
        // The status must equal an accepted value exactly. Rows with another status are passed
        // over before their reference is checked, so a blank number in such a row does not stop
        // the import.
        if (!layout->acceptedStatus.contains(status)) continue;
        const QString reference = imp.GetColText(layout->referenceColumn).trimmed();
        if (reference.isEmpty())
            throw EAppError(bank + _(QStringLiteral(": rida %1: viitenumber puudub")).arg(imp.LineNumber()));
        // The length is measured after trimming. Like the other row errors, this one is raised
        // while the old contracts are still in place.
        if (reference.size() > 30)
            throw EAppError(bank
                + _(QStringLiteral(": rida %1: viitenumber '%2' on pikem kui 30 märki"))
                      .arg(imp.LineNumber())
                      .arg(reference));
        // A bank that lists a number twice has one contract for it.
        if (seen.contains(reference)) continue;
        // The set answers whether a number was met before, while the list keeps the order of the
        // file for the inserts.
        seen.insert(reference);
        references << reference;
    }

    // The file is the bank's full list: contracts not in it disappear, and a file without an
    // accepted row leaves the bank with none and returns 0.
    DeleteBankContracts(bankId);
    for (const QString &reference : references)
        InsertContract(bankId, reference);
    return int(references.size());
}

// Chooses the bank whose contracts the grid shows; 0 shows all banks. The id and the filter flag
// are set before the reopening so that the new rows pass through them.
void TdmOtseKorraldused::SetContractBank(int bankId)
{
    FLepPankId = bankId;
    quLepingudEdit.Filtered = bankId != 0;
    quLepingudEdit.Close();
    quLepingudEdit.Open();
}

bool TdmOtseKorraldused::quLepingudEditFilterRecord(db::DataSet &dataSet)
{
    return FLepPankId == 0 || dataSet.FieldByName(QStringLiteral("OK_PANK_ID"))->AsInteger() == FLepPankId;
}

// A new row gets the bank of the current tab. This is needed because text typed into the bank
// column is ignored; with no bank chosen the field is left unset.
void TdmOtseKorraldused::quLepingudEditNewRecord(db::DataSet &dataSet)
{
    if (FLepPankId != 0) dataSet.FieldByName(QStringLiteral("OK_PANK_ID"))->setAsInteger(FLepPankId);
}

// Returns true after the commit and false when the dialog is missing or cancelled. Errors pass on
// to the caller after the guard has rolled back.
bool TdmOtseKorraldused::ImportContractsDialog(const QString &sourceDir, db::Database *database)
{
    SetDatabase(database);
    if (!trOtseKorr.InTransaction()) trOtseKorr.StartTransaction();
    // Whatever the run leaves uncommitted (a cancel, an error) is undone.
    struct TUndo {
        TdmOtseKorraldused &m;
        ~TUndo()
        {
            // Runs after a successful commit too; the transaction has then ended, so closing the
            // query is all that is left to do.
            m.quLepingudEdit.Close();
            if (m.trOtseKorr.InTransaction()) m.trOtseKorr.Rollback();
        }
    } undo { *this };
    TContractChoices choices;
    // The dialog is given this module with the transaction already open, so rows edited in it
    // belong to the same unit of work as the files read below.
    if (!ContractDialog || !ContractDialog(*this, sourceDir, choices)) return false;
    QString summary;
    {
        // The block ends the wait cursor before the summary message is shown.
        TMyHourGlass wait;
        // The banks share one commit: an error at bank 4 also undoes what was loaded for banks 1
        // to 3.
        for (int bankId = 1; bankId <= kBankCount; ++bankId) {
            int count = 0;
            switch (choices.Action[bankId - 1]) {
            case caReadFile: {
                const QString path = FileInFolder(sourceDir, choices.FileName[bankId - 1]);
                // An empty path means the entered text was not a bare file name. It is reported
                // with the same message as a missing file.
                if (path.isEmpty())
                    throw EAppError(BankName(bankId)
                        + _(QStringLiteral(": Ei leia faili '%1'!"))
                              .arg(sourceDir + choices.FileName[bankId - 1]));
                count = ImportContracts(bankId, path, false);
                break;
            }
            // Removes the bank's contracts without reading a file. The other choices fall to the
            // default, which keeps the contracts as they are, hand edits included.
            case caNone:
                ImportContracts(bankId, QString(), true);
                break;
            default:
                break;
            }
            if (count > 0)
                summary += QStringLiteral("\r\n") + BankName(bankId) + _(QStringLiteral(": imporditi "))
                    + QString::number(count) + _(QStringLiteral(" lepingut"));
        }
        // A row still being edited has to be settled before the query is closed and the
        // transaction committed.
        if (quLepingudEdit.Active()) quLepingudEdit.CheckBrowseMode();
        quLepingudEdit.Close();
        trOtseKorr.Commit();
    }
    if (!summary.isEmpty()) ui::ShowMessage(_(QStringLiteral("Lepingud imporditud:")) + summary);
    return true;
}

// --- claims ------------------------------------------------------------------------------------

void TdmOtseKorraldused::claimsSql(int output)
{
    // Turns our bank ids into bank codes inside the SQL: "CASE OK.OK_PANK_ID WHEN 1 THEN '767' ...
    // WHEN 6 THEN '689' END". The values come from kBanks, so a change there reaches the query as
    // well.
    QString bankCodes = QStringLiteral("CASE OK.OK_PANK_ID");
    for (int id = 1; id <= kBankCount; ++id)
        bankCodes += QStringLiteral(" WHEN %1 THEN '%2'").arg(id).arg(BankCode(id));
    bankCodes += QStringLiteral(" END");
    // From 2011 on the kroon is claimed in euros, converted at the invoice's
    // date.
    const bool euro = QDate::currentDate() >= QDate(2011, 1, 1);
    // Today's date decides, not the invoice's: a kroon invoice from 2010 claimed in 2011 or later
    // goes out in euros. Currency and amount use the same flag and must change together.
    const QString currency = euro
        ? QStringLiteral(
            "CAST(CASE WHEN LH1.VAL_KOOD = 'EEK' THEN 'EUR' ELSE LH1.VAL_KOOD END AS VARCHAR(10))")
        : QStringLiteral("LH1.VAL_KOOD");
    const QString amount = euro
        ? QStringLiteral("CAST(CASE WHEN LH1.VAL_KOOD = 'EEK' THEN ESITUS_SUM(LH1.DOK_KUUP, "
                         "'EEK', 'EUR', LH1.KOIK_KOKKU_VAL) ELSE LH1.KOIK_KOKKU_VAL END AS "
                         "NUMERIC(18,2))")
        : QStringLiteral("LH1.KOIK_KOKKU_VAL");
    // Gives a row for each pair of contract and open invoice with the same reference number, so a
    // reference contracted with two banks is listed for both. The due date adds the term's days: 1
    // March with AEG 14 gives 15 March, and without a term it is the invoice date. The account is
    // the IBAN or, if blank, the plain number, with the main account first. Banks and terms are
    // left joined, so a missing bank leaves the BIC null for checkClaims to report.
    QStringList sql {
        QStringLiteral("SELECT P.PART_ID, OK.OK_PANK_ID, P.FULL_NAME AS PART_NIMI, P.REGNR AS PART_REGNR,"),
        QStringLiteral("  LH1.L_DOK_HEAD_ID, LH1.DOK_NR, LH1.DOK_TYYP_KOOD, LH1.DOK_TEG_NIMI, LH1.SELGITUS,"),
        QStringLiteral("  LH1.DOK_KUUP, %1 AS VAL_KOOD, %2 AS SUMMA, LH1.VIITENUMBER,").arg(currency, amount),
        QStringLiteral("  P.AADR AS PART_AADR, (LH1.DOK_KUUP + COALESCE(MAKSE_T.AEG, 0)) AS MAKSE_KUUP,"),
        QStringLiteral("  LH1.MAKSE_T_ID, LH1.LAHTE_LADU, LH1.SIHT_LADU, LH1.TEH_LIIK_KOOD, LH1.STATE,"),
        QStringLiteral("  PG.BIC AS OK_PANK_BIC,"),
        QStringLiteral("  (SELECT FIRST 1 COALESCE(NULLIF(TRIM(PK.IBAN), ''), PK.PKONTO_NR)"),
        QStringLiteral(
            "   FROM PART_PANGAKONTOD PK JOIN PANGAKONTO_LIIK PL ON PL.PK_LIIK_KOOD = PK.PK_LIIK_KOOD"),
        QStringLiteral(
            "   WHERE PK.PART_ID = P.PART_ID AND PK.PANK_ID = PG.PANK_ID AND PL.LUBATUD_ARVEL = 1"),
        QStringLiteral("     AND PK.PKONTO_AKTIIVNE = 1 ORDER BY PK.POHIKONTO DESC) AS OK_PART_PKONTO_NR"),
        QStringLiteral("FROM OK_LEPINGUD OK"),
        QStringLiteral("JOIN L_DOK_HEAD LH1 ON LH1.VIITENUMBER = OK.VIITENUMBER"),
        QStringLiteral("JOIN PARTNER P ON P.PART_ID = LH1.PART_ID"),
        QStringLiteral("LEFT JOIN MAKSE_T ON MAKSE_T.MAKSE_T_ID = LH1.MAKSE_T_ID"),
        // Two bank rows of one code must not claim an invoice twice.
        QStringLiteral("LEFT JOIN PANGAD PG ON PG.PANK_ID = (SELECT FIRST 1 B.PANK_ID FROM PANGAD B"),
        QStringLiteral("  WHERE B.PANGA_KOOD = %1 ORDER BY B.PANK_ID)").arg(bankCodes),
        QStringLiteral("WHERE LH1.DOK_KUUP BETWEEN :ALATES_KUUP AND :KUNI_KUUP AND LH1.STATE = 0"),
        QStringLiteral("  AND LH1.TAHAB_LAEKUMIST = 1 AND COALESCE(MAKSE_T.MAKSE_VIIS, 0) = 0"),
    };
    // The text files take invoices with a source warehouse and no target; e-invoice runs do not
    // have this limit.
    if (output == coBankText)
        sql << QStringLiteral("  AND LH1.LAHTE_LADU IS NOT NULL and LH1.SIHT_LADU IS NULL");
    sql << QStringLiteral("ORDER BY P.PART_ID, OK.OK_PANK_ID, LH1.DOK_NR");
    // The query stays closed here. reopenClaims opens it, and the dates are bound at that moment.
    quOkArved.Close();
    quOkArved.SQL = sql;
}

void TdmOtseKorraldused::quOkArvedBeforeOpen(db::DataSet &)
{
    // Bound at every opening from the members MakeClaims has set, so each bank's pass covers the
    // same period. Both end dates are included.
    quOkArved.ParamByName(QStringLiteral("ALATES_KUUP")).setAsDate(FAlatesKuup);
    quOkArved.ParamByName(QStringLiteral("KUNI_KUUP")).setAsDate(FKuniKuup);
}

void TdmOtseKorraldused::quOkArvedCalcFields(db::DataSet &dataSet)
{
    const QString number = dataSet.FieldByName(QStringLiteral("DOK_NR"))->AsString().trimmed();
    QString text;
    // Number 1024 with explanation "Rent" gives "Arve 1024, Rent", and without an explanation
    // "Arve 1024". Without a number the text stays empty even if there is an explanation.
    if (!number.isEmpty()) {
        text = QStringLiteral("Arve ") + number;
        const QString explanation = dataSet.FieldByName(QStringLiteral("SELGITUS"))->AsString().trimmed();
        if (!explanation.isEmpty()) text += QStringLiteral(", ") + explanation;
    }
    dataSet.FieldByName(QStringLiteral("SELGITUS2"))->setAsString(text);
}

bool TdmOtseKorraldused::quOkArvedFilterRecord(db::DataSet &dataSet)
{
    // Filter 0 lets the rows of all banks through, as the common check and the direct send
    // require.
    return FPankFilter == 0 || dataSet.FieldByName(QStringLiteral("OK_PANK_ID"))->AsInteger() == FPankFilter;
}

void TdmOtseKorraldused::setClaimsLabels()
{
    // These labels serve as column names in okClaimsColumns, so they are not translated as the
    // contract grid's labels are. Renaming one here means renaming it there. SELGITUS moves to the
    // calculated text, and the invoice's own field becomes ARVE_SELGITUS.
    db::SetDisplayLabels(quOkArved,
        { { "DOK_TYYP_KOOD", QStringLiteral("DOK_TYYP") }, { "SELGITUS", QStringLiteral("ARVE_SELGITUS") },
            { "VAL_KOOD", QStringLiteral("VAL") }, { "OK_PART_PKONTO_NR", QStringLiteral("PART_PANGAKONTO") },
            { "SELGITUS2", QStringLiteral("SELGITUS") } });
    if (db::Field *sum = quOkArved.FindField(QStringLiteral("SUMMA")))
        sum->DisplayFormat = QStringLiteral("#,##0.00");
    if (db::Field *bank = quOkArved.FindField(QStringLiteral("OK_PANK_ID")))
        bank->OnGetText = [](const db::Field &f, bool) { return BankName(f.AsInteger()); };
    // Separators are removed from the display text while the stored values stay as they are. The
    // text export sees the result because it uses display text for strings.
    for (const char *name : { "PART_NIMI", "SELGITUS", "SELGITUS2", "DOK_TEG_NIMI", "PART_AADR" })
        if (db::Field *f = quOkArved.FindField(QLatin1String(name)))
            f->OnGetText = [](const db::Field &field, bool) { return AnnaPuhasTekst(field.AsString()); };
}

void TdmOtseKorraldused::reopenClaims()
{
    // The flag follows FPankFilter, so set the bank before calling. The rows are then fetched to
    // the end and the cursor put on the first one.
    quOkArved.Filtered = FPankFilter != 0;
    quOkArved.Close();
    quOkArved.Open();
    quOkArved.FetchAll();
    quOkArved.First();
}

// Returns the first problem found, or an empty string when every row passes. On a problem the
// cursor stays on the row concerned, where the preview then starts; on success it goes back to the
// first row.
QString TdmOtseKorraldused::checkClaims(int output)
{
    for (quOkArved.First(); !quOkArved.Eof(); quOkArved.Next()) {
        const int bankId = quOkArved.FieldByName(QStringLiteral("OK_PANK_ID"))->AsInteger();
        // The address is the first column of bank 1's text file, and the other text layouts do not
        // contain it.
        if (output == coBankText && bankId == 1 && db::col::trimmed(quOkArved, "PART_AADR").isEmpty())
            return _(QStringLiteral("Viga: ")) + BankName(bankId)
                + _(QStringLiteral(": partneri aadress vajalik!"));
        if (db::col::trimmed(quOkArved, "PART_REGNR").isEmpty())
            return _(QStringLiteral("Viga: Partneri reg.nr väärtustamata!"));
        if (db::col::trimmed(quOkArved, "PART_NIMI").isEmpty())
            return _(QStringLiteral("Viga: Partneri nimi väärtustamata!"));
        // The text files carry neither BIC nor account number, so these are required for
        // e-invoices alone.
        if (output != coBankText) {
            if (db::col::trimmed(quOkArved, "OK_PANK_BIC").isEmpty())
                return _(QStringLiteral("Viga: Sihtpanga BIC väärtustamata!"));
            if (db::col::trimmed(quOkArved, "OK_PART_PKONTO_NR").isEmpty())
                return _(QStringLiteral("Viga: Ei leia partneri pangakontot sihtpangas!"));
        }
    }
    quOkArved.First();
    return QString();
}

bool TdmOtseKorraldused::previewClaims(int output, bool checksPassed)
{
    const QString caption = QStringLiteral("Otsekorralduste ")
        + (output == coBankText ? QStringLiteral("maksenõuded") : QStringLiteral("e-arved"))
        + (output == coEInvoiceSend ? QStringLiteral(": saada") : QStringLiteral(": salvesta faili"));
    if (!ShowList) return false;
    // The list also opens after a failed check so that the user can look at the rows, but the
    // result is then false whatever the user answers.
    const bool ok = ShowList(quOkArved, _(caption), QStringLiteral("L_DOK_HEAD_ID"),
        QStringLiteral("PART_NIMI"), QStringLiteral("OK_NOUDED_PREVIEW"), checksPassed);
    quOkArved.First();
    return ok && checksPassed;
}

void TdmOtseKorraldused::MakeClaims(
    QString &targetDir, bool showPreview, int output, const QDate &firstDate, const QDate &lastDate)
{
    // Both results are cleared first, so after a cancelled run they do not show those of the run
    // before.
    WrittenFiles.clear();
    EInvoiceCount = 0;
    FAlatesKuup = firstDate;
    FKuniKuup = lastDate;
    // The first pass covers all banks: a problem in bank 5 is found before bank 1's file is
    // written.
    FPankFilter = 0;
    if (!trOtseKorr.InTransaction()) trOtseKorr.StartTransaction();
    struct TCloseClaims {
        TdmOtseKorraldused &m;
        ~TCloseClaims()
        {
            // Runs on every way out, the early returns and exceptions included, and resets the
            // bank filter so that the next opening starts with all banks.
            m.quOkArved.Close();
            m.FPankFilter = 0;
            m.quOkArved.Filtered = false;
            // The run only reads: nothing to keep.
            if (m.trOtseKorr.InTransaction()) m.trOtseKorr.Commit();
        }
    } closeClaims { *this };
    claimsSql(output);
    reopenClaims();
    if (quOkArved.IsEmpty()) {
        ui::ShowMessage(_(QStringLiteral("Ei leidnud ühtegi sobivat arvet")));
        return;
    }
    const QString failure = checkClaims(output);
    if (!failure.isEmpty()) ui::ShowMessage(failure);
    // A failed check forces the preview even when none was asked for. previewClaims then returns
    // false, so nothing is written or sent.
    if (showPreview || !failure.isEmpty()) {
        if (!previewClaims(output, failure.isEmpty())) return;
    }
    // May ask for a folder or create one, and changes targetDir to the folder used, ending in a
    // slash. A direct send writes no files and skips this.
    if (output != coEInvoiceSend && !CheckExportDir(targetDir)) return;

    if (output == coEInvoiceSend) {
        // Asked anew: the operator's settings may have changed since the
        // dialog, and a run may come without one.
        FSendMode = warehouse::GetEInvoiceSendMode(FSendCaption);
        if (FSendMode < 1) throw EAppError(_(QStringLiteral("E-arvete operaator on firmale seadistamata")));
        QString none;
        quOkArved.First();
        // FPankFilter is still 0 here, so the invoices of all banks go out in one call.
        EInvoiceCount = warehouse::WriteLDokEInvoiceList(quOkArved, FSendMode, none, nullptr, true);
    } else {
        for (int bankId = 1; bankId <= kBankCount; ++bankId) {
            FPankFilter = bankId;
            reopenClaims();
            // A bank without claims in the period gets no file and no message.
            if (quOkArved.IsEmpty()) continue;
            // For bank 2 and March 2024 with text output the name is
            // "seb_eyp-2024-03-01-2024-03-31.txt" after the folder.
            const QString file = targetDir + BankFileKey(bankId) + QLatin1Char('-') + okDateKey(firstDate)
                + QLatin1Char('-') + okDateKey(lastDate)
                + (output == coBankText ? QStringLiteral(".txt") : QStringLiteral(".xml"));
            if (output == coBankText) {
                // A bank whose export fails or has no format is left out of the list, and the loop
                // goes on with the next bank.
                if (ExportClaims(bankId, quOkArved, file)) WrittenFiles << file;
            } else {
                // The writer gets a copy it may change, and the name recorded afterwards is the
                // one the copy then holds.
                QString name = file;
                const int written = warehouse::WriteLDokEInvoiceList(quOkArved, 1, name, nullptr, true);
                if (written > 0) {
                    WrittenFiles << name;
                    EInvoiceCount += written;
                }
            }
        }
    }

    QString lines;
    for (const QString &f : std::as_const(WrittenFiles))
        lines += QStringLiteral("\r\n* ") + QDir::toNativeSeparators(f);
    // With no text file written nothing more is said, because ExportClaims has already shown the
    // reason for each bank it could not write.
    if (output == coBankText) {
        if (!WrittenFiles.isEmpty())
            ui::ShowMessage(_(QStringLiteral("Otsekorralduste maksenõuded salvestatud faili:")) + lines);
        return;
    }
    const QString title = output == coEInvoiceFile ? _(QStringLiteral("E-arvete koostamine")) : FSendCaption;
    if (EInvoiceCount == 0) {
        ui::messageBox(ui::mtInformation, title,
            title + QStringLiteral("\r\n\r\n") + _(QStringLiteral("Ei leidnud ühtegi sobivat arvet")));
    } else if (output == coEInvoiceFile) {
        ui::messageBox(ui::mtInformation, title,
            _(QStringLiteral("Koostatud %1 e-arvet.\r\nTulemus salvestatud faili")).arg(EInvoiceCount)
                + lines);
    } else {
        ui::messageBox(
            ui::mtInformation, title, _(QStringLiteral("Saadetud %1 e-arvet.")).arg(EInvoiceCount));
    }
}

bool TdmOtseKorraldused::ExportClaims(int bankId, db::DataSet &dataSet, const QString &filePath)
{
    const QStringList columns = okClaimsColumns(bankId);
    // An empty name means the id itself is unknown; otherwise the bank is known but its format is
    // not, as with banks 4 to 6.
    if (columns.isEmpty()) {
        const QString name = BankName(bankId);
        ui::ShowMessage(name.isEmpty()
                ? _(QStringLiteral("Tundmatu pank!"))
                : name + _(QStringLiteral(": Maksenõuete ekspordiformaat pole teada")));
        return false;
    }
    THDATATXTEXPORTPARAM settings;
    settings.ColNames = false;
    settings.ANSIToOEM = false;
    // Has to agree with AnnaPuhasTekst, which removes both of these separators from the text
    // fields.
    settings.FieldSepar = bankId == 3 ? QLatin1Char(';') : QLatin1Char(',');
    settings.StringSepar = QLatin1Char('"');
    settings.FloatFormatStr = QStringLiteral("#0.00");
    settings.DecimalSepar = QLatin1Char('.');
    // Bank 1's layout has no date column, so its date format is left at the default.
    if (bankId != 1) settings.DateFormatStr = QStringLiteral("yyyymmdd");
    return RunClaimsExport(dataSet, filePath, columns, settings);
}

bool TdmOtseKorraldused::RunClaimsExport(db::DataSet &dataSet, const QString &filePath,
    const QStringList &columns, const THDATATXTEXPORTPARAM &settings)
{
    // An error is shown and turned into false, so one bank's failure does not stop the files of
    // the others.
    try {
        THDataTxtExport exporter;
        exporter.LoeParameetrid(&settings);
        exporter.TxtEncoding = hteeANSI;
        // A second run for the same period and folder replaces the earlier file, since the name is
        // made from the bank and the dates.
        exporter.ExportMethod = hteOverWrite;
        // Strings are written as displayed, which brings in the replaced separators. Amounts do
        // not take their display format, whose thousands separator would split them in a
        // comma-separated file; they follow the settings, as in 1234.50.
        exporter.UseAllDisplayText = false;
        exporter.UseStringDisplayText = true;
        exporter.DateSepar = QChar();
        exporter.SetDataSet(&dataSet);
        exporter.DestFileName = filePath;
        exporter.SetMappings(columns);
        exporter.Execute(true, false);
        return true;
    } catch (...) {
        ui::showCurrentException();
        return false;
    }
}

// Returns true when the folder exists or has been created, and false when the user declines. A
// folder that cannot be created throws. The trailing slash matters because MakeClaims appends the
// file name directly.
bool TdmOtseKorraldused::CheckExportDir(QString &dir)
{
    if (dir.trimmed().isEmpty()) {
        QString chosen;
        if (!ui::GetFolder(_(QStringLiteral("Otsekorralduste ekspordikataloogi valik")), chosen)
            || chosen.isEmpty())
            return false;
        dir = chosen;
    }
    if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
    if (QFileInfo(dir).isDir()) return true;
    if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Otsekorralduste eksport")),
            _(QStringLiteral("Ei leia kataloogi '%1'!\r\nKas soovite seda kataloogi luua?")).arg(dir),
            ui::mbOKCancel)
        != ui::mrOk)
        return false;
    if (!QDir().mkpath(dir)) throw EAppError(_(QStringLiteral("Kataloogi '%1' ei saanud luua")).arg(dir));
    return true;
}

void TdmOtseKorraldused::ExportClaimsDialog(const QString &targetDir, db::Database *database)
{
    // The dialog needs the caption and mode of sending before it opens; MakeClaims asks for them
    // again when it sends.
    FSendMode = warehouse::GetEInvoiceSendMode(FSendCaption);
    TClaimsChoices choices;
    if (!ClaimsDialog || !ClaimsDialog(FSendCaption, FSendMode, targetDir, choices)) return;
    TMyHourGlass wait;
    SetDatabase(database);
    // A copy, because MakeClaims may put another chosen folder into its argument.
    QString dir = targetDir;
    MakeClaims(dir, choices.Preview, choices.Output, choices.First, choices.Last);
}

// --- who has a contract ------------------------------------------------------------------------

void TdmOtseKorraldused::ContractReport(db::Database *database, bool leasingOn)
{
    TMyHourGlass wait;
    SetDatabase(database);
    if (!trOtseKorr.InTransaction()) trOtseKorr.StartTransaction();
    // The first half finds contracts by the partner's own reference, and the half added below
    // finds them by the reference of a partner's agreement. Both halves must have the same
    // columns: 6 with leasing, where LEPING_ID is left out, and 7 without. The typed nulls hold
    // the places the first half cannot fill.
    QStringList sql {
        QStringLiteral("SELECT P.PART_ID, OK.OK_PANK_ID, OK.VIITENUMBER, P.FULL_NAME AS PART_NIMI,"),
        QStringLiteral("  P.REGNR AS PART_REGNR,%1 CAST(NULL AS VARCHAR(100)) AS LEPING_NIMI")
            .arg(leasingOn ? QString() : QStringLiteral(" CAST(NULL AS INTEGER) AS LEPING_ID,")),
        QStringLiteral("FROM OK_LEPINGUD OK JOIN PARTNER P ON P.VIITENUMBER = OK.VIITENUMBER"),
        QStringLiteral("UNION"),
    };
    if (leasingOn) {
        sql << QStringLiteral(
            "SELECT DISTINCT LI.PART_ID, OK.OK_PANK_ID, OK.VIITENUMBER, P.FULL_NAME, P.REGNR,")
            << QStringLiteral("  L.NIMI")
            << QStringLiteral(
                   "FROM OK_LEPINGUD OK JOIN LEPING_ISE LI ON LI.VIITE_NR = OK.VIITENUMBER AND LI.STATE = 0")
            << QStringLiteral("JOIN PARTNER P ON P.PART_ID = LI.PART_ID")
            << QStringLiteral("LEFT JOIN LEPING L ON L.LEPING_ID = LI.LEPING_ID");
    } else {
        sql << QStringLiteral("SELECT L.PART_ID, OK.OK_PANK_ID, OK.VIITENUMBER, P.FULL_NAME, P.REGNR,")
            << QStringLiteral("  L.LEPING_ID, L.NIMI")
            << QStringLiteral("FROM OK_LEPINGUD OK JOIN LEPING L ON L.VIITE_NR = OK.VIITENUMBER")
            << QStringLiteral("JOIN PARTNER P ON P.PART_ID = L.PART_ID");
    }
    // Sorts by position, partner first and then bank, because the rows come from a union of two
    // selects.
    sql << QStringLiteral("ORDER BY 1, 2");
    quAruanne.Close();
    quAruanne.SQL = sql;
    // Set anew at each call because the label depends on leasingOn. The flag is captured by value,
    // since the handler stays on the query after this function returns.
    quAruanne.AfterOpen = [leasingOn](db::DataSet &ds) {
        if (db::Field *bank = ds.FindField(QStringLiteral("OK_PANK_ID")))
            bank->OnGetText = [](const db::Field &f, bool) { return BankName(f.AsInteger()); };
        if (leasingOn) db::SetDisplayLabels(ds, { { "LEPING_NIMI", QStringLiteral("LEPINGU_NR") } });
    };
    struct TClose {
        TdmOtseKorraldused &m;
        ~TClose()
        {
            // The report only reads, so the commit merely ends the transaction, also when the
            // opening or the list throws.
            m.quAruanne.Close();
            if (m.trOtseKorr.InTransaction()) m.trOtseKorr.Commit();
        }
    } close { *this };
    quAruanne.Open();
    if (ShowList)
        ShowList(quAruanne, _(QStringLiteral("Otsekorralduslepingud")), QStringLiteral("VIITENUMBER"),
            QStringLiteral("PART_NIMI"), QStringLiteral("OK_LEPINGUD_ARU"), true);
}
