#pragma once

#include "common/dbcore/sessionstate.h"
#include "common/shell/cachedrecords.h"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QList>
#include <QObject>
#include <QString>
#include <array>
#include <memory>

namespace db
{
class Field;
}
class TFirLink;
class TPasswordsModule;
class TRatesModule;
class TFieldHandlers;
class TParamsModule;
class TUsageStatsModule;
class TDatePickers;
class TTaxRegistersModule;
class TTradeLookupsModule;
class TGeneralChartModule;
class TCompaniesModule;
class TBanksModule;
class TTransLinksModule;
class TReferenceCaches;
class TCodeTextsModule;
class TAccountsModule;
class TFinanceCompaniesModule;
class TFinanceModule;
class TMyQrPdfExport;

// The translated "Jah" and "Ei" that 0/1 fields show and accept; stored when
// the main data module is made.
extern QString JahText;
extern QString EiText;

// The main data module: the connections to the common and the company
// database, the signed-in user and the open company with its settings and
// module switches. Every window reads this state directly; the programs make
// one TdmTolvarMainData at start and keep it to the end, reached through
// dmMainData and dmTolvarMainData. Main thread only.
class TdmMainData : public QObject, public TSignedInUser, public TOpenCompany
{
    Q_OBJECT
public:
    explicit TdmMainData(QObject *owner = nullptr);
    ~TdmMainData() override;

    // --- virtual operations, in slot order -------------------------------
    // The base signs nobody in (DoLogin raises "DoLogin is not available");
    // the others work on their own and are refined by the finance module.
    // OpenCompanyList opens quFirmad with its detail lists and lookups in
    // trFirmad (quServerid in trServerid) and forgets the remembered
    // company-card values.
    virtual void OpenCompanyList();
    virtual void OpenCompany(const QString &companyCode, const QString &userName, const QString &password,
        const QString &roleName, int reserved);
    virtual void CloseCompany();
    // 0 signed in, 1 no connection, 2 unknown user or wrong password, 3 no
    // database path configured.
    virtual int DoLogin(const QString &userName, const QString &password, const QString &adminPassword);
    virtual double GetRoundingPrecision(const QString &currency);
    virtual QString ExpandDateText(const QString &text);
    virtual QString GetCorrIncomeAccount();
    virtual QString GetCorrExpenseAccount();
    // Stores a text typed into a coded field as the field's value.
    virtual void SetInputText(db::Field *field, const QString &text);

    // --- settings files ----------------------------------------------------
    QString GetIniFileName() const;
    // The file of the open company; empty when no company is open.
    QString GetCompanyIniFileName() const;
    // The company's documents folder: its own folder from the company file,
    // else the root folder of the shared file (joined with the company code
    // for the installation firm's own employees). Empty when none is set,
    // unless raiseWhenMissing: then EAppError "Firmadokumentide kataloog
    // määramata!".
    QString GetCompanyDocDir(bool raiseWhenMissing);
    // A folder under the documents folder, created when asked (after a
    // question when askFirst: Cancel abandons the caller's command silently
    // with db::Abort, No gives an empty text).
    QString GetCompanyDocSubDir(const QString &subDir, bool raiseWhenMissing, bool createWhenMissing,
        bool askFirst, const QString &questionCaption = QString());

    // --- countries -----------------------------------------------------------
    QString GetHomeCountryCode() const; // "EE"
    QString GetDefaultCountryCode() const;
    QString GetCompanyCountryCode() const;
    // The open company's regulation country, else the default country.
    QString GetCompanyRegCountry() const;

    // --- holidays --------------------------------------------------------------
    // Appends the holidays of the company's regulation country from first to
    // last (inclusive) to the list; returns how many it appended. Database
    // errors reach the caller.
    int GetHolidays(QList<QDate> &dates, const QDate &first, const QDate &last);

    // The three company-card values remembered while the company row is
    // edited go back to "none" (-1).
    void ForgetCompanyCardValues();

    // --- connections and transactions ------------------------------------------
    db::Database dbMainData; // common database
    db::Database dbFirma; // company database
    db::Transaction trDefault; // dbMainData: read_committed, rec_version, nowait
    db::Transaction trLogin; // dbMainData: the login query
    db::Transaction trFirmad; // dbMainData: the company list
    db::Transaction trYldParams; // dbMainData: general parameters and holidays
    db::Transaction trIsikuKlassif; // dbMainData: the employee cards' classifier lists
    db::Transaction trBuild; // dbFirma: schema checks at company opening
    // dbFirma, read only: the lookups and caches that stay open for the
    // session. A transaction that may write, left open that long, keeps the
    // engine from collecting any record version the session's work leaves
    // behind, and every statement then reads through more of them.
    db::Transaction trLookups;
    db::Query quLogin;
    db::Query quSelectFor; // a company's row at opening
    db::SqlStatement sqlPyhad; // holidays of a period

    // --- connection settings ("Main" of the shared settings file) ----------------
    QString MainServer, MainDatabase, MainCS, DataDir;

    // --- open company (the values are TOpenCompany's) --------------------------------
    bool CompanyOpen = false;

    // Lock dates of the modules 0 finance, 1 warehouse, 2 payroll, 3 fixed
    // assets; a null date locks nothing.
    std::array<QDate, 4> ModuleLockDates {};

    // Rules handed to the password change dialog.
    int PasswordMinLength = 5;
    bool PasswordNeedsLettersAndDigits = true;

    // The company card's values when the edit of the company row began; -1
    // while none is remembered.
    int OldKASUTA_PALK = -1;
    int OldKASUTA_POHIVARA = -1;
    int OldKASUTAB_ARVEL_SALDOSID = -1;

    // Users read so far, by user code; owns its records.
    std::unique_ptr<TRecordList<KasutajaAndmed>> UserCache;

    // Offers PDF among the save types of every report preview while the
    // module lives; a child of the module.
    TMyQrPdfExport *MyQrPdfExport1 = nullptr;

    // The areas of the module, each with its own header and datasets; made
    // with the module, after the connections.
    std::unique_ptr<TPasswordsModule> Passwords;
    std::unique_ptr<TRatesModule> Rates;
    std::unique_ptr<TFieldHandlers> FieldHandlers;
    std::unique_ptr<TParamsModule> Params;
    std::unique_ptr<TUsageStatsModule> UsageStats;
    std::unique_ptr<TDatePickers> DatePickers;
    std::unique_ptr<TTaxRegistersModule> TaxRegisters;
    std::unique_ptr<TTradeLookupsModule> TradeLookups;
    std::unique_ptr<TGeneralChartModule> GeneralChart;
    std::unique_ptr<TCompaniesModule> Companies;
    std::unique_ptr<TBanksModule> Banks;
    std::unique_ptr<TTransLinksModule> TransLinks;

    // --- sign-in, home country and collation (signin.cpp, country.cpp) -------
    // The name to put after "server:" for a database path: its encoded form
    // for the name redirector on MainServer while "EncodedDbNames" (section
    // "Main", read each time, default 1) is above 0, else the path itself.
    QString GetConnectDbName(const QString &databasePath);

    // The currency of the books on a day: "EEK" before 1.1.2011, "EUR" from
    // then on. A null date stands for today.
    QString GetBaseCurrency(const QDate &date) const;
    QString GetBaseCurrency(const QDateTime &date) const;
    // "EUR" for exactly "EEK" on or after 1.1.2011, else the code as it is; a
    // null date counts as before the changeover.
    QString CurrentCurrency(const QString &code, const QDate &date) const;
    QString CurrentCurrency(const QString &code, const QDateTime &date) const;
    // "EEK" is valid only for days before 1.1.2011 (a null date counts as
    // before); every other code always.
    bool IsCurrencyValid(const QString &code, const QDateTime &date) const;
    // The factor that turns an amount of the code into euros on the day:
    // 1/15.6466 for "EEK" from 1.1.2011, else 1.
    double EurConversionRate(const QString &code, const QDateTime &date) const;
    // Rebuilds tamEsitusValuutaLU from VALUUTAD: quoted currencies first,
    // then the others, each group in code order. Errors reach the caller.
    void LoadPresentationCurrencies();
    // OnChange of KEHTIV_ALATES of a capitalisation-limit row: a row without
    // currency gets the base currency of the new date; a chosen one stays.
    void quFirPvArveleAlampKEHTIV_ALATESChange(db::Field &field);
    // The character set a company database is connected with: "UTF8" for a
    // Unicode database, else MainCS as it is.
    QString GetConnectionCharset(bool unicodeDatabase) const;
    // AfterConnect of the two connections: remember each one's collation
    // clause for GetCollateClause.
    void dbMainDataAfterConnect();
    void dbFirmaAfterConnect();

    // select FIX_KURSS, NIMI, VAL_KOOD, ON_NOTEERITUD, KASUTUSES_ALATES,
    // KASUTUSES_KUNI from VALUUTAD order by VAL_KOOD
    db::Query quValuutadMain { &dbMainData, &trDefault };
    // The presentation-currency choice of report filters, a db::MemTable
    // with VAL_KOOD (3), NIMI (60) and EELISTUSJRK, sorted by EELISTUSJRK.
    std::shared_ptr<db::DataSet> tamEsitusValuutaLU;

    // Made with the module, after the connections: hooks the connections'
    // AfterConnect and builds the datasets above.
    struct TSignInParts {
        explicit TSignInParts(TdmMainData *dm);
    };
    TSignInParts SignInParts { this };
    // --- end sign-in

    // --- company opening and closing, period locks (companyopen.cpp, periodlocks.cpp)
    // Copies the company record, AssetDepreciationPeriod and
    // RegulationCountryKind from a dataset that has the company row's
    // columns; the company card calls it after saving so that the open
    // company follows the edit.
    void UpdateCompanyData(const db::DataSet &dataSet);

    // Reloads ModuleLockDates of the open company. A date that cannot be read
    // is reported in an error box and its module counts as locked on every
    // day until the next load succeeds.
    void LoadModuleLockDates();
    // True when the date may be changed in the module; false when it is
    // locked (on or before the lock date), after showing the lock message
    // when asked.
    bool CheckPeriodLock(int module, bool showMessage, const QDate &date);
    // Raises EAppError with the lock message when the date is locked.
    void AssertPeriodOpen(int module, const QDate &date);
    // Finance open for the entry date and, when there is one, the document date.
    void AssertPeriodsOpen(const QDate &documentDate, const QDate &entryDate);
    // True when the signed-in user may set the module's lock date to the day.
    bool CheckLockRights(int module, bool showMessage, const QDate &newLockDate);
    // True when no unconfirmed pay period starts on or before the date, or
    // the company has no payroll table; any other read error is shown and
    // answers false.
    bool ArePayPeriodsConfirmed(const QDate &date);
    // Writes the company database's own copy of one module's lock date
    // (PERIOODI_LUKK), committed at once; the server refuses any role but
    // ADMINN. Errors reach the caller.
    void StoreCompanyLockCopy(int module, const QDate &date);
    // For ADMINN: brings the company database's copy up to the lock dates
    // just read from FIR_LUKK where they differ (locks set by the
    // administration tool or by an older program); a failure is shown.
    void SyncCompanyLockCopy();
    // LUKUS_KUNI of FIR_LUKK for the open company; a null date when there is
    // no row. A read error reaches the caller: an unreadable lock is not an
    // open period.
    QDate GetCompanyLockDate(int module);

    // Modules whose lock date could not be read at the last load.
    std::array<bool, 4> ModuleLockUnknown {};
    // --- end company opening

    // Runs the statement once: in the given transaction, which is left as it
    // is, or in a transaction of its own on the database, committed at the
    // end and rolled back before any error leaves. *result gets the first
    // column of the first row as an integer (0 when no row came back). bind
    // fills the statement's parameters, so that typed values never become
    // statement text.
    void RunInOwnTransaction(const QString &sql, db::Database &database,
        db::Transaction *transaction = nullptr, int *result = nullptr,
        const std::function<void(db::SqlStatement &)> &bind = {});
    // Recomputes the stock balances of one warehouse (all for 0 or less) up
    // to the date, or deletes them when there is no date; false after the
    // error box "Laojääkide saldode arvutus".
    bool RecalcStockBalance(int warehouseId, const QDate &date);
    // After a lock row was posted: module 1 of a company with a web shop
    // recomputes the balances to the lock date; anything else is true.
    bool RecalcStockBalanceAfterLock(int module, const QDate &lockDate);

protected:
    [[noreturn]] void notAvailable(const char *operation) const;
};

// The main data module of every program: the base plus the chart and
// sub-account services, the reference caches and the company link library.
class TdmTolvarMainData : public TdmMainData
{
    Q_OBJECT
public:
    explicit TdmTolvarMainData(QObject *owner = nullptr);
    ~TdmTolvarMainData() override;

    db::Query quKasutajaFirma; // the company chooser's list
    db::Transaction trBaasAndmed; // dbFirma: shared by the register lists of all windows

    // The role the common database was signed in under, when not ADMINN.
    bool SignedInAsAccountant = false;
    bool SignedInAsReader = false;
    int AllowedCompanyCount = 0;

    // The company link library of the open company; none until one is opened.
    std::shared_ptr<TFirLink> FirLink;

    // The finance program's areas, each with its own header and datasets.
    std::unique_ptr<TReferenceCaches> Caches;
    std::unique_ptr<TCodeTextsModule> CodeTexts;
    std::unique_ptr<TAccountsModule> Accounts;
    std::unique_ptr<TFinanceCompaniesModule> FinanceCompanies;
    std::unique_ptr<TFinanceModule> Finance;

    // --- sign-in (signin.cpp)
    // Connects dbMainData as the user, under "ADMINN" and else "ACCOUNTANT",
    // and reads the user's row of KASUTAJA_LOGIN_VIEW. 0 signed in, 1 no
    // connection, 2 unknown user or wrong password, 3 no "MainDatabase".
    int DoLogin(const QString &userName, const QString &password, const QString &adminPassword) override;
    // --- end sign-in

    // --- company opening and closing, link library (companyopen.cpp, firlink.cpp)
    // The base opening with the company link library around it: the old
    // library goes first, a new one is loaded when the company is open.
    void OpenCompany(const QString &companyCode, const QString &userName, const QString &password,
        const QString &roleName, int reserved) override;
    // The base closing, then the link library and the document-type cache go.
    void CloseCompany() override;
    // --- end company opening

    // The cached precision, read once per currency with
    // ReadRoundingPrecision. An unknown currency raises "Tundmatu valuuta
    // '<code>'" and an empty code warns and answers 0.01, as the base does.
    double GetRoundingPrecision(const QString &code) override;
    // The most used exchange-difference accounts of the chart that the chart
    // register has open; empty when it has none open.
    QString GetCorrIncomeAccount() override;
    QString GetCorrExpenseAccount() override;

    // The finance expansion (FinanceExpandDateText) while the preferences
    // window exists, else the base one.
    QString ExpandDateText(const QString &text) override;

    // Records that the subledger of a side (1 payables, 2 receivables) is in
    // order up to the date, in the check-date transaction; the check dates,
    // when they were open, are closed for it and opened again afterwards,
    // also after an error, which passes on. Nothing when the company keeps
    // no subledger.
    void SetSubledgerCheckDate(int side, const QDate &date);
    // Deletes the versions of warehouse documents and journal entries that
    // are not valid (PUHASTA_DOK), in a transaction of its own, when the
    // company allows document cleaning; otherwise nothing. An error rolls
    // the whole deletion back and passes on.
    void CleanDocuments();

    // The base company list, positioned on the open company's row.
    void OpenCompanyList() override;
    // The finder takes a typed coded-field text (empty: the field and its
    // lookup's fields are cleared).
    void SetInputText(db::Field *field, const QString &text) override;
};

// The one instance: dmMainData points at it from the module's construction;
// the application fills dmTolvarMainData when it makes the module. Both are
// cleared when it is destroyed.
extern TdmMainData *dmMainData;
extern TdmTolvarMainData *dmTolvarMainData;
