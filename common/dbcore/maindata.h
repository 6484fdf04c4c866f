#pragma once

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

// The translated "Jah" and "Ei" that 0/1 fields show and accept; stored when
// the main data module is made.
extern QString JahText;
extern QString EiText;

// The open company's record: the columns of its company row as stored
// (texts not trimmed unless said so).
struct TCompanyRecord {
    QString PREFIKS, NIMI, OMVORM, MARGE, FIR_KOGUNIMI, AADR;
    QString RIIGI_KOOD; // trimmed
    QString REGUL_RIIGI_KOOD; // trimmed
    QString REGNR, EVREGNR, KMREGNR;
    QDate KMREG_KUUP, KMREG_KUSTUT_KUUP;
    QString POSTAADR, KONTORIAADR;
    int MAKAEG = 0;
    QString EPOST, WWW;
    QString JUHT_NIMI, JUHT_PERE, ALLA_NIMI, ALLA_PERE, RAAMV_NIMI, RAAMV_PERE;
    QString TELEFON, FAX;
    QString KAPITALI_LIIK_NIMI;
    int AKTSIAD_ARV = 0, AKTSIAD_ARV_REGTA = 0, OSAKUD_ARV = 0, OSAKUD_ARV_REGTA = 0;
    double AKTSIAD_VAARTUS = 0, AKTSIAD_VAARTUS_REGTA = 0;
    QString OSAKUD_NIMIVAARTUSED, OSAKUD_NIMIVAARTUSED_REGTA;
};

// The main data module: the connections to the common and the company
// database, the signed-in user and the open company with its settings and
// module switches. Every window reads this state directly; the programs make
// one TdmTolvarMainData at start and keep it to the end, reached through
// dmMainData and dmTolvarMainData. Main thread only.
class TdmMainData : public QObject
{
    Q_OBJECT
public:
    explicit TdmMainData(QObject *owner = nullptr);
    ~TdmMainData() override;

    // --- virtual operations, in slot order -------------------------------
    // Operations whose work comes with sign-in, company opening and the
    // registers raise EAppError "<name> is not available" until then.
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
    db::Transaction trBuild; // dbFirma: schema checks at company opening
    db::Query quLogin;
    db::Query quSelectFor; // a company's row at opening
    db::SqlStatement sqlPyhad; // holidays of a period

    // --- signed-in user ---------------------------------------------------------
    QString UserName, UserPassword, AdminPassword;
    QString UserFirstName, UserLastName, UserCode, UserPhone, UserEmail, UserSmtpServer, UserFax;
    bool UserSmtpAuth = false;
    bool UserFullAccess = false;
    bool UserIsOwnEmployee = false;
    bool UserIsAdmin = false;

    // --- connection settings ("Main" of the shared settings file) ----------------
    QString MainServer, MainDatabase, MainCS, DataDir;

    // --- open company -------------------------------------------------------------
    bool CompanyOpen = false;
    QString CompanyRole;
    QString CompanyCode; // as stored, not trimmed
    QString CompanyFileName;
    QString ChartId;
    QString CompanyCharset;
    TCompanyRecord Company;

    // Settings and module switches of the company row.
    bool StateAccounting = false;
    int UsePersons = 0;
    int ReferenceNumberLength = 0;
    bool UsesSubledger = false;
    bool UsesInvoiceBalances = false;
    bool SecondLanguage = false;
    bool PdfEmailAllowed = false;
    bool DirectDebitAllowed = false;
    int FinanceUse = 0;
    bool FinanceUseFull = false;
    bool UsesWarehouse = false;
    bool WebShopEnabled = false;
    bool UsesPayroll = false;
    int PayPeriodStart = 0;
    bool UsesFixedAssets = false;
    bool UsesAssetClasses = false;
    QDate AccountRulesStrictFrom;
    bool J2IsServing = false;
    QString CompanyManager;
    bool DocumentCleanupAllowed = false;
    bool UsesManagementModule = false;
    bool UsesLeasing = false;
    int AssetDepreciationPeriod = 0; // -1 while an opening reads it

    // Optional parts of the company's schema, probed at opening.
    bool HasWebShopOrders = false;
    bool HasWebSessions = false;
    bool HasLdrServiceTable = false;
    bool HasContracts = false;
    bool HasCashRegisters = false;
    bool HasGermanAccountMap = false;
    bool LargeEntryIds = false;
    bool ContactsArePartners = false;

    // 0 Estonia (or none), 1 Finland, -1 any other regulation country.
    int RegulationCountryKind = 0;

    // The company's third language.
    int ThirdLanguageLcid = 0;
    int ThirdLanguageCodePage = 0;
    QString ThirdLanguageName;
    int ThirdLanguageCharset = 0;

    // Cleared at every opening; the warehouse program sets it after working
    // out a value once per company.
    bool CompanyOnceFlag = false;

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
    // True when no unconfirmed pay period starts on or before the date.
    bool ArePayPeriodsConfirmed(const QDate &date);
    // LUKUS_KUNI of FIR_LUKK for the open company; a null date when there is
    // no row. A read error reaches the caller: an unreadable lock is not an
    // open period.
    QDate GetCompanyLockDate(int module);

    // Modules whose lock date could not be read at the last load.
    std::array<bool, 4> ModuleLockUnknown {};
    // --- end company opening

    // --- password change and second company connection (passwords.cpp) -------
    // The users register of the common database, in its own transaction.
    db::Transaction trKasutajad { &dbMainData };
    db::Query quKasutajad { &dbMainData, &trKasutajad };
    // The servers of the installation with their base company databases,
    // walked by the password change.
    db::Query quFirmadScriptile { &dbMainData, &trDefault };

    // Rules of quKasutajad: the defaults of a new user (also for a
    // single-user query of the same columns), the row normalised before it
    // is saved, the display handler of ROLE_ID_UUS_FIRMA set when it opens.
    void quKasutajadNewRecord(db::DataSet &dataSet);
    void quKasutajadBeforePost(db::DataSet &dataSet);
    void quKasutajadAfterOpen(db::DataSet &dataSet);
    // "0" for none, else the trimmed role.
    static QString OnROLE_ID_UUS_FIRMAGetText(const db::Field &field, bool display);

    // Changes the signed-in user's password from the old to the new one on
    // every server that holds company databases, after proving the old one
    // on all of them; tells the user how far it got. True when the password
    // was changed everywhere (UserPassword then holds the new one).
    bool ChangePasswordOnAllServers(const QString &oldPassword, const QString &newPassword);

    // Made with the module, after the connections: builds the datasets above.
    struct TPasswordParts {
        explicit TPasswordParts(TdmMainData *dm);
    };
    TPasswordParts PasswordParts { this };
    // --- end passwords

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

    bool SignedInAsAccountant = false;
    int AllowedCompanyCount = 0;

    // The company link library of the open company; none until one is opened.
    std::shared_ptr<TFirLink> FirLink;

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

    // --- users register and passwords on all servers (passwords.cpp)
    // --- end passwords

    // Reference caches, each made on first use.
    std::unique_ptr<TRecordList<TValInfo>> ValCache;
    std::unique_ptr<TRecordList<TRiikInfo>> RiikCache;
    std::unique_ptr<TRecordCache<DokTyypData>> DokTyypCache;
    std::unique_ptr<TRecordList<TProbleemiKontoInfo>> ProbleemiKontoCache;
};

// The one instance: dmMainData points at it from the module's construction;
// the application fills dmTolvarMainData when it makes the module. Both are
// cleared when it is destroyed.
extern TdmMainData *dmMainData;
extern TdmTolvarMainData *dmTolvarMainData;
