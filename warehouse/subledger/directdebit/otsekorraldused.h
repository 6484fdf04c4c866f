#pragma once

// Direct debits: the reference numbers the banks hold a direct-debit
// contract for (OK_LEPINGUD), read from the contract files the banks send or
// entered by hand, the list of who has one, and the claims for the invoices
// of a period, written as the banks' own text files or as direct-debit
// e-invoices (a file per bank, or sent through the e-invoice operator).
//
// Every statement runs in the module's own transaction on the company
// database the caller gives; contract changes stay in it until a contract
// run commits them, so a run that fails or is cancelled leaves no trace.

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>

namespace db
{
class Database;
class DataSet;
} // namespace db

struct THDATATXTEXPORTPARAM;

namespace directdebit
{

inline constexpr int kBankCount = 6;

// The six direct-debit banks by their id 1 to 6: name, the key their files
// are named by, and their code in PANGAD.PANGA_KOOD. Any other id has an
// empty name, key and code.
QString BankName(int bankId);
QString BankFileKey(int bankId);
QString BankCode(int bankId);

// The file name typed or chosen in the dialog as a path inside folder; an
// empty text for a name that would lead out of it (a folder part, "..",
// an absolute path), so that no typed value reaches another folder.
QString FileInFolder(const QString &folder, const QString &fileName);

// How a bank's contract file is laid out; null for a bank whose format is
// not known.
struct TContractLayout {
    int lineEnd; // TLineEndTypes
    QChar fieldSeparator;
    int referenceColumn;
    int statusColumn;
    QStringList acceptedStatus;
};
const TContractLayout *ContractLayout(int bankId);

// The claims output of MakeClaims.
enum TClaimsOutput { coBankText = 0, coEInvoiceFile = 1, coEInvoiceSend = 2 };

// What the contract dialog hands over, by bank id - 1. The actions are
// those of the dialog: 0 read from file, 1 entered by hand, 2 there are
// none, 3 do nothing.
struct TContractChoices {
    int Action[kBankCount] = { 3, 3, 3, 3, 3, 3 };
    QString FileName[kBankCount];
};
enum { caReadFile = 0, caByHand = 1, caNone = 2, caNothing = 3 };

// What the claims dialog hands over.
struct TClaimsChoices {
    QDate First, Last;
    int Output = -1;
    bool Preview = false;
};

} // namespace directdebit

class TdmOtseKorraldused : public QObject
{
    Q_OBJECT
public:
    TdmOtseKorraldused(QObject *owner, db::Database *database);

    // The windows the module opens, installed by the window side (a data
    // module reaches no window): each answers true after OK.
    static std::function<bool(
        TdmOtseKorraldused &, const QString &sourceDir, directdebit::TContractChoices &)>
        ContractDialog;
    static std::function<bool(
        const QString &sendCaption, int sendMode, const QString &targetDir, directdebit::TClaimsChoices &)>
        ClaimsDialog;
    // The simple selection list over the rows; OK only with okEnabled.
    static std::function<bool(db::DataSet &rows, const QString &caption, const QString &keyField,
        const QString &nameField, const QString &settingsSection, bool okEnabled)>
        ShowList;
    ~TdmOtseKorraldused() override;

    // Moves the transaction and the data sets to another database; nothing
    // when it is the one in use.
    void SetDatabase(db::Database *database);
    db::Transaction &Transaction() { return trOtseKorr; }

    // The contract dialog and the imports; true after OK and a committed run.
    bool ImportContractsDialog(const QString &sourceDir, db::Database *database);
    // The claims dialog and MakeClaims.
    void ExportClaimsDialog(const QString &targetDir, db::Database *database);
    // Who has a contract, in the simple selection list.
    void ContractReport(db::Database *database, bool leasingOn);

    // Replaces the bank's contracts with those of the file (or only deletes
    // them); the count imported. A bad file raises in Estonian and the
    // bank's contracts are as they were before the call.
    int ImportContracts(int bankId, const QString &filePath, bool deleteOnly);
    void DeleteBankContracts(int bankId);
    void InsertContract(int bankId, const QString &referenceNumber);

    // Writes the claims of the period; targetDir may be chosen anew. The
    // files written (outputs 0 and 1) and the count of e-invoices come back
    // for the report and for those who check them.
    void MakeClaims(
        QString &targetDir, bool showPreview, int output, const QDate &firstDate, const QDate &lastDate);
    QStringList WrittenFiles;
    int EInvoiceCount = 0;

    bool ExportClaims(int bankId, db::DataSet &dataSet, const QString &filePath);
    bool RunClaimsExport(db::DataSet &dataSet, const QString &filePath, const QStringList &columns,
        const THDATATXTEXPORTPARAM &settings);
    bool CheckExportDir(QString &dir);

    // The contracts one bank shows in the contract editor (0 all).
    void SetContractBank(int bankId);
    int ContractBank() const { return FLepPankId; }

    // Commas and semicolons become blanks: the bank files split on them.
    static QString AnnaPuhasTekst(const QString &text);

    db::Query quOkArved; // the invoices to claim
    db::Query quLepingudEdit; // the contract editor
    db::Query quAruanne; // who has a contract

    void quOkArvedBeforeOpen(db::DataSet &dataSet);
    void quOkArvedCalcFields(db::DataSet &dataSet);
    bool quOkArvedFilterRecord(db::DataSet &dataSet);
    bool quLepingudEditFilterRecord(db::DataSet &dataSet);
    void quLepingudEditNewRecord(db::DataSet &dataSet);

private:
    void claimsSql(int output);
    void reopenClaims();
    void setClaimsLabels();
    // The first failing check of the claims rows; empty when all passed.
    QString checkClaims(int output);
    bool previewClaims(int output, bool checksPassed);

    db::Database *m_db = nullptr;
    db::Transaction trOtseKorr;
    int FPankFilter = 0;
    int FLepPankId = 0;
    QDate FAlatesKuup, FKuniKuup;
    QString FSendCaption;
    int FSendMode = 0;
};
