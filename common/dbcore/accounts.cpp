#include "common/dbcore/accounts.h"

#include "common/dbcore/codetexts.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/uiservice.h"

namespace
{

TSubAccountMassOperation &massOperation()
{
    static TSubAccountMassOperation operation;
    return operation;
}

// Sub-account names are stored with at most 100 characters.
QString subAccountNameText(const QString &name)
{
    return name.left(100);
}

// Puts a dataset into another transaction for one call and back afterwards,
// also when the call raises.
class BorrowedTransaction
{
public:
    BorrowedTransaction(db::Query &query, db::Transaction *transaction)
        : m_query(query)
        , m_own(query.transaction())
    {
        if (transaction && transaction != m_own) {
            m_query.Close();
            m_query.setTransaction(transaction);
        }
    }
    ~BorrowedTransaction()
    {
        try {
            m_query.Close();
            if (m_query.transaction() != m_own) m_query.setTransaction(m_own);
        } catch (...) {
        }
    }
    BorrowedTransaction(const BorrowedTransaction &) = delete;
    BorrowedTransaction &operator=(const BorrowedTransaction &) = delete;

private:
    db::Query &m_query;
    db::Transaction *m_own;
};

} // namespace

// --- the registers' sub-account mass operation ------------------------------------

void SetSubAccountMassOperation(TSubAccountMassOperation operation)
{
    massOperation() = std::move(operation);
}

bool RunSubAccountMassOperation(
    const QString &account, int oldGroup, int newGroup, db::Transaction *transaction, int mode1, int mode2)
{
    if (!massOperation())
        throw EAppError(_(QStringLiteral("Allkontode ümbertõstmine teise gruppi ei ole saadaval")));
    return massOperation()(account, oldGroup, newGroup, transaction, mode1, mode2);
}

void RefreshKeepingRow(db::DataSet &dataSet, const QStringList &keyFields)
{
    if (!dataSet.Active()) return;
    QVariantList keys;
    for (const QString &name : keyFields)
        keys << dataSet.FieldByName(name)->Value();
    dataSet.Refresh();
    if (!dataSet.IsEmpty()) dataSet.Locate(keyFields.join(QLatin1Char(';')), keys);
}

// --- construction -----------------------------------------------------------------

void TGeneralChartModule::Build()
{
    SetupGeneralChartDatasets(dm);
    quKontoAKGJargi.Name = QStringLiteral("quKontoAKGJargi");
    // The group's account that the group's sub-accounts are mostly kept on.
    quKontoAKGJargi.setSQL(
        QStringLiteral("select first 1 K.KONTO_NR,\n"
                       "  (select count(*) from ALLKONTOD A where A.KONTO_NR = K.KONTO_NR) as AK_ARV\n"
                       "from KONTOPLAAN K\n"
                       "where K.AKG_ID between :AKG_ID_A and :AKG_ID_L\n"
                       "order by 2 desc, K.KONTO_NR"));
    quKontoAKGJargi.ReadOnly = true;
}

void TAccountsModule::Build()
{
    trAKNumber.Params = db::ReadCommittedWait();
    trKustutaAllkonto.Params = db::ReadCommittedNoWait();

    quKontoNimi.Name = QStringLiteral("quKontoNimi");
    quKontoNimi.setSQL(QStringLiteral("select KONTO_NIMI from KONTOPLAAN\nwhere KONTO_NR = :KONTO_NR"));
    quAllkontoNimi.Name = QStringLiteral("quAllkontoNimi");
    quAllkontoNimi.setSQL(QStringLiteral(
        "select ALLKONTO_NIMI from ALLKONTOD where ALLKONTO_NR = :ALLKONTO_NR and KONTO_NR = :KONTO_NR"));
    quLeiaAKG.Name = QStringLiteral("quLeiaAKG");
    quLeiaAKG.setSQL(QStringLiteral("select AKG_ID from KONTOPLAAN where KONTO_NR = :KONTO_NR"));
    quAllkontoNumber.Name = QStringLiteral("quAllkontoNumber");
    quAllkontoNumber.setSQL(QStringLiteral("SELECT ALLKONTO_NR FROM GET_NEXT_AK(:KONTO_NR)"));
    quLisaAllkonto.Name = QStringLiteral("quLisaAllkonto");
    quLisaAllkonto.setSQL(
        QStringLiteral("SELECT TULEMUS FROM LISA_ALLKONTO\n(:KONTO_NR, :ALLKONTO_NR, :ALLKONTO_NIMI)"));
    for (db::Query *q : { &quKontoNimi, &quAllkontoNimi, &quLeiaAKG, &quAllkontoNumber, &quLisaAllkonto })
        q->ReadOnly = true;
    spMuudaAllkonto.StoredProcName = QStringLiteral("MUUDA_ALLKONTO");
    spKustutaAllkonto.StoredProcName = QStringLiteral("KUSTUTA_ALLKONTO");

    SetupCompanyChartDatasets(dm);
}

// --- account by sub-account group ---------------------------------------------------

QString TGeneralChartModule::FindAccountBySubAccountGroup(
    int firstGroup, db::Transaction *transaction, int lastGroup)
{
    QString account;
    {
        BorrowedTransaction borrowed(quKontoAKGJargi, transaction);
        quKontoAKGJargi.ParamByName(QStringLiteral("AKG_ID_A")).setAsInteger(firstGroup);
        quKontoAKGJargi.ParamByName(QStringLiteral("AKG_ID_L"))
            .setAsInteger(lastGroup == 0 ? firstGroup : lastGroup);
        quKontoAKGJargi.Open();
        if (!quKontoAKGJargi.IsEmpty())
            account = quKontoAKGJargi.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed();
    }
    if (account.isEmpty()) {
        QString text = _(QStringLiteral("Ei leia kontot, millel oleks allkontogrupp '%s'"));
        text.replace(QLatin1String("%s"), GetSubAccountGroupText(firstGroup));
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), text);
    }
    return account;
}

// --- names and groups ----------------------------------------------------------------

QString TAccountsModule::GetAccountName(const QString &account)
{
    return GetAccountNameInTransaction(account, nullptr);
}

QString TAccountsModule::GetAccountNameInTransaction(const QString &account, db::Transaction *transaction)
{
    BorrowedTransaction borrowed(quKontoNimi, transaction);
    quKontoNimi.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    quKontoNimi.Open();
    return quKontoNimi.IsEmpty() ? QString() : quKontoNimi.Fields(0)->AsString();
}

QString TAccountsModule::GetSubAccountName(
    const QString &account, const QString &subAccount, db::Transaction *transaction)
{
    // The number is bound as a number: a text that is none names no
    // sub-account.
    bool ok = false;
    const int number = subAccount.trimmed().toInt(&ok);
    if (!ok) return QString();
    BorrowedTransaction borrowed(quAllkontoNimi, transaction);
    quAllkontoNimi.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(number);
    quAllkontoNimi.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    quAllkontoNimi.Open();
    return quAllkontoNimi.IsEmpty() ? QString() : quAllkontoNimi.Fields(0)->AsString().trimmed();
}

int TAccountsModule::GetAccountSubAccountGroup(const QString &account, db::Transaction *transaction)
{
    BorrowedTransaction borrowed(quLeiaAKG, transaction);
    quLeiaAKG.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    quLeiaAKG.Open();
    return quLeiaAKG.IsEmpty() ? -1 : quLeiaAKG.Fields(0)->AsInteger();
}

// --- adding, renaming and deleting sub-accounts --------------------------------------

int TAccountsModule::GetNextSubAccountNumber(
    int &number, const QString &account, const QString &name, db::Transaction *transaction)
{
    const QString trimmedName = NormalizeWhiteSpace(name, false, true, true);
    {
        db::TransactionScope scope(trAKNumber);
        const auto closer = rtl::onScopeExit([&] { quAllkontoNumber.Close(); });
        quAllkontoNumber.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
        quAllkontoNumber.Open();
        number = quAllkontoNumber.IsEmpty() ? 0 : quAllkontoNumber.Fields(0)->AsInteger();
        quAllkontoNumber.Close();
        scope.commit();
    }
    return AddSubAccount(number, account, trimmedName, transaction);
}

int TAccountsModule::AddSubAccount(
    int number, const QString &account, const QString &name, db::Transaction *transaction)
{
    BorrowedTransaction borrowed(quLisaAllkonto, transaction);
    quLisaAllkonto.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(number);
    quLisaAllkonto.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    quLisaAllkonto.ParamByName(QStringLiteral("ALLKONTO_NIMI")).setAsString(subAccountNameText(name));
    quLisaAllkonto.Open();
    if (quLisaAllkonto.IsEmpty()) throw EAppError(_(QStringLiteral("Tundmatu viga allkonto lisamisel")));
    return quLisaAllkonto.FieldByName(QStringLiteral("TULEMUS"))->AsInteger();
}

void TAccountsModule::ChangeSubAccount(
    const QString &account, int subAccount, const QString &name, db::Transaction *transaction)
{
    db::Transaction *own = spMuudaAllkonto.transaction();
    const auto restore = rtl::onScopeExit([&] { spMuudaAllkonto.setTransaction(own); });
    db::Transaction *use = transaction ? transaction : own;
    // Left running: the caller ends the unit of work.
    if (use) use->ensureStarted();
    spMuudaAllkonto.setTransaction(use);
    spMuudaAllkonto.ParamByName(QStringLiteral("IN_KONTO_NR")).setAsString(account);
    spMuudaAllkonto.ParamByName(QStringLiteral("IN_ALLKONTO_NR")).setAsInteger(subAccount);
    spMuudaAllkonto.ParamByName(QStringLiteral("IN_ALLKONTO_NIMI")).setAsString(subAccountNameText(name));
    spMuudaAllkonto.ExecProc();
}

bool TAccountsModule::DeleteSubAccount(const QString &account, int subAccount, const QString &replacementName,
    int replacement, int contractId, db::Transaction *transaction)
{
    db::Transaction *use = transaction ? transaction : &trKustutaAllkonto;
    db::Transaction *own = spKustutaAllkonto.transaction();
    int contract = contractId;
    try {
        // Left by an error, the scope has rolled back what it started before
        // the message is shown: the rows stay locked no longer than needed.
        db::TransactionScope scope(*use, db::TransactionScope::Join);
        spKustutaAllkonto.setTransaction(use);
        spKustutaAllkonto.ParamByName(QStringLiteral("IN_KONTO_NR")).setAsString(account);
        spKustutaAllkonto.ParamByName(QStringLiteral("IN_ALLKONTO_NR")).setAsInteger(subAccount);
        if (replacement == -1) {
            spKustutaAllkonto.ParamByName(QStringLiteral("IN_ASENDA_ALLKONTGA")).Clear();
            contract = 0;
        } else {
            spKustutaAllkonto.ParamByName(QStringLiteral("IN_ASENDA_ALLKONTGA")).setAsInteger(replacement);
        }
        if (contract > 0) {
            // The rows of the sub-account that no contract holds yet go to
            // the contract: on every account of the group, since the number
            // is the same object there.
            const int group = GetAccountSubAccountGroup(account, use);
            db::SqlStatement update(use);
            update.setSQL(group > 0
                    ? QStringLiteral(
                        "update KANDE_READ set LEPING_ID = :LEPING_ID\n"
                        "where LEPING_ID is null and ALLKONTO_NR = :ALLKONTO_NR\n"
                        "and KONTO_NR in (select KONTO_NR from KONTOPLAAN where AKG_ID = :AKG_ID)")
                    : QStringLiteral("update KANDE_READ set LEPING_ID = :LEPING_ID\n"
                                     "where LEPING_ID is null and ALLKONTO_NR = :ALLKONTO_NR\n"
                                     "and KONTO_NR = :KONTO_NR"));
            update.ParamByName(QStringLiteral("LEPING_ID")).setAsInteger(contract);
            update.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(subAccount);
            if (group > 0)
                update.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(group);
            else
                update.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
            update.ExecQuery();
        }
        spKustutaAllkonto.ParamByName(QStringLiteral("ASENDAVA_ALLKONTO_NIMI"))
            .setAsString(subAccountNameText(replacementName));
        spKustutaAllkonto.ExecProc();
        spKustutaAllkonto.setTransaction(own);
        scope.commit();
        return true;
    } catch (const std::exception &e) {
        QString message = ui::exceptionText(e).text;
        if (message.isEmpty()) message = _(QStringLiteral("Tundmatu viga"));
        const QString text
            = (contract > 0 ? _(QStringLiteral(
                   "Tekkis viga, kas keegi teine ei tee antud konto või allkontoga või lepinguga kandeid?"))
                            : _(QStringLiteral(
                                "Tekkis viga, kas keegi teine ei tee antud konto või allkontoga kandeid?")))
            + QStringLiteral("\r\n") + _(QStringLiteral("Veateade:")) + QLatin1Char(' ') + message;
        try {
            spKustutaAllkonto.setTransaction(own);
        } catch (...) {
        }
        ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), text);
        return false;
    }
}
