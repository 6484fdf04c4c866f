#pragma once

#include "common/dbcore/filterquery.h"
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
class TDBEdit;
class QWidget;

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
// The signed-in user: a value that the sign-in fills; the main data module
// holds it (TdmMainData derives from it, so its fields read as the module's).
struct TSignedInUser {
    QString UserName, UserPassword, AdminPassword;
    QString UserFirstName, UserLastName, UserCode, UserPhone, UserEmail, UserSmtpServer, UserFax;
    bool UserSmtpAuth = false;
    bool UserFullAccess = false;
    bool UserIsOwnEmployee = false;
    bool UserIsAdmin = false;
};

// The open company: everything a company opening sets, filled as a value
// and handed to the main data module whole once the company is open, so that
// a failed opening leaves nothing of the company it could not open. The
// module holds it the way it holds the user.
struct TOpenCompany {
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
};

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
    db::Transaction trBuild; // dbFirma: schema checks at company opening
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
    // True when no unconfirmed pay period starts on or before the date, or
    // the company has no payroll table; any other read error is shown and
    // answers false.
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

    // --- exchange rates, rounding, working hours, presentation sums (rates.cpp)
    // Every rate operation starts and ends its unit of work in this
    // transaction of the common database (read committed, record versions,
    // wait).
    db::Transaction trKurss { &dbMainData };
    db::SqlStatement sqlGetValKurss { &trKurss };
    db::SqlStatement sqlKeriKuupaev { &trKurss };
    db::SqlStatement sqlSaveDailyRate { &trKurss };
    db::SqlStatement sqlYmardusTapsus { &trKurss };
    db::StoredProc spKorssOk { &dbMainData, &trKurss };

    // The value of one unit of the first currency in the second on the day
    // (a null date is today); an empty currency is the base currency of the
    // day. EUR and EEK use the fixed rates. A currency the database does not
    // hold raises "Tundmatu valuuta '<code>'"; so does a second currency
    // that has no rate on the day, which would otherwise be divided by.
    double GetCrossRate(
        const QString &companyCode, const QString &first, const QDate &date, const QString &second);
    // The day whose rate applies to the currency on the day.
    QDate GetRateDate(const QString &currency, const QDate &date);
    void SaveDailyRate(const QString &currency, const QDate &date, double rate, int units);
    // ON_OK of KORSS_OK: 1 when the typed rate is plausible.
    int CheckDailyRate(const QString &currency, const QDate &date, double rate);
    // YMARDUSTAPSUS of the currency in the common database, the code as
    // passed. An empty code warns and answers 0.01; an unknown currency
    // raises "Tundmatu valuuta '<code>'" instead of answering a step that
    // would round to whole units or divide by zero.
    double ReadRoundingPrecision(const QString &currency);
    // 1 for exactly "EEK", 0.01 for any other.
    double GetReportRoundingStep(const QString &currency) const;

    // Holidays of the company's regulation country, one day at a time.
    db::SqlStatement sqlKuupOnPyha { &trYldParams };
    // True when the day is a holiday; then the hours by which the working
    // day before it is shorter go to shorteningHours when given.
    bool IsHoliday(const QDate &date, double *shorteningHours = nullptr);
    // Working hours from first to last, both included.
    double CountWorkHours(const QDate &first, const QDate &last);

    // Exchange-difference accounts of a chart (KONTO_KORR): the rows and the
    // income and expense accounts most used first. Details of the chart-kind
    // list through :KPLAAN_ID; the chart register makes them its details.
    db::Query quKorrKontodMain { &dbMainData, &trDefault };
    db::Query quKorrKontodTulu { &dbMainData, &trDefault };
    db::Query quKorrKontodKulu { &dbMainData, &trDefault };
    void quKorrKontodMainAfterInsert(db::DataSet &dataSet);
    void quKorrKontodMainBeforePost(db::DataSet &dataSet);
    // The first row's trimmed account of the open list; empty otherwise.
    QString ReadCorrIncomeAccount() const;
    QString ReadCorrExpenseAccount() const;

    // Made with the module: transaction options and the datasets above.
    struct TRatesParts {
        explicit TRatesParts(TdmMainData *dm);
    };
    TRatesParts RatesParts { this };
    // --- end rates

    // --- code texts and display texts (codetexts.cpp)
    // --- end codetexts

    // --- field handlers, parameters, statistics, date pickers, tax registers, lookups (params.cpp)
    // Shared field handlers (fieldhandlers.cpp); other modules bind them to
    // their own fields too. 0/1 fields show the translated "Jah" / "Ei"
    // (null shows nothing; editing shows the number).
    static QString OnBoolJahEiGetText(const db::Field &field, bool display);
    // Upper-cased and trimmed: empty makes the field null; a first character
    // "Y", "T", "J", "1" or "+" stores 1, anything else 0.
    static void MyBoolFieldSetText(db::Field &field, const QString &text);
    // The base date-text expansion: trimmed, ".:/,-" written as the date
    // separator, what a date or date filter may not hold dropped.
    QString ExpandDateTextDefault(const QString &text) const;
    // Stores ExpandDateText (the module's own) of the typed text.
    void OnDateFieldSetText(db::Field &field, const QString &text);
    // "." and "," become the decimal separator ("0" put before a leading
    // one), blanks and thousands separators go.
    static QString NormalizeDecimalText(const QString &text);
    static void OnNumericFieldSetText(db::Field &field, const QString &text);
    // Posts a master that is being inserted or edited before its detail
    // changes.
    static void PostMasterBeforeDetailChange(db::DataSet &dataSet);
    // Writes a stored zero of a decimal field with more than 4 decimals as a
    // plain zero of its scale.
    static void FixFMTBCDBeforePost(db::DataSet &dataSet);
    // Reference-number length: empty is null; 4 to 20 are stored, other
    // numbers shown "Viitenumbri pikkus peab olema 4...20 !" and refused.
    static void OnVIITE_NR_PIKKUSSetText(db::Field &field, const QString &text);
    // AM_ASUT_LIIK: 1 "Äriregister", 2 "Maksuamet", 3 "Haigekassa".
    static QString quYldAmetiAsutusedAM_ASUT_LIIKGetText(const db::Field &field, bool display);
    // Binds OnBoolJahEiGetText and, when settable, MyBoolFieldSetText to a
    // field of an open dataset (a missing field is skipped).
    static void BindJahEiField(db::DataSet &dataSet, const QString &fieldName, bool settable);

    // Company parameters (SETUP_PARAMS) and chart parameters (YLD_PARAMS).
    db::Transaction trSetupParams { &dbFirma };
    // The four values of SETUP_PARAMS for :PARAM_NAME.
    db::Query quFindParam { &dbFirma, &trSetupParams };
    db::SqlStatement sqlYldParam { &trYldParams };
    // Opens quFindParam on the first 40 characters of the name and leaves it
    // open; true when the row exists.
    bool FindParam(const QString &name);
    // The value of the row (a null column gives empty or 0), else the
    // default; true when the row exists. quFindParam is closed afterwards.
    bool GetParamStr(const QString &name, QString &value, const QString &defaultValue);
    bool GetParamInt(const QString &name, int &value, int defaultValue);
    bool GetParamNum(const QString &name, double &value, double defaultValue);
    bool GetParamDate(const QString &name, QDate &value, const QDate &defaultValue);
    // PARAM_STR_VALUE of the chart's row (the row of no chart when chartId is
    // blank); empty when there is none.
    QString GetYldParam(const QString &name, const QString &chartId);

    // Usage statistics (usagestats.cpp). Monthly activity per company and
    // per user, details of the month list; TEGEMISE_KUUP and KANDE_KUUP
    // count the entries made in the month with those of both kinds added.
    db::Transaction trStatistikad { &dbMainData };
    db::Query quKogutud { &dbMainData, &trStatistikad };
    db::Query quFirmaKokku { &dbMainData, &trStatistikad };
    db::Query quKasutajaKokku { &dbMainData, &trStatistikad };
    // Statistics runs of F_K_STAT3: the run dates, the rows of a run (only
    // TEGEMATA is written), sums per company, per import kind, and per
    // import kind of the current company.
    db::Transaction trYldStat { &dbMainData };
    db::Query KOOSTAMISED { &dbMainData, &trYldStat };
    db::Query DETAILNE { &dbMainData, &trYldStat };
    db::Query FIRMA_KOKKU { &dbMainData, &trYldStat };
    db::Query KOKKU_IMPLIIK { &dbMainData, &trYldStat };
    db::Query FIRMA_IMPLIIK { &dbMainData, &trYldStat };
    // While on, DETAILNE and FIRMA_KOKKU follow each other's current company.
    bool StatisticsCoupled = true;
    // Moves the target to its first row whose trimmed column equals the
    // source's; to its end when none does. Only while coupled.
    void SyncStatisticsCursor(db::DataSet &source, db::DataSet &target, const QString &column);
    void DETAILNEAfterPost(db::DataSet &dataSet);
    void dsStatFirKoondDataChange();
    void dsDetailneStatistikaDataChange();
    // Document rows of the open company made this month, last month and
    // earlier; the outputs keep their values when the view gives no row.
    db::Transaction trLoendaDok { &dbFirma };
    db::Query quLoendaDok { &dbFirma, &trLoendaDok };
    void RefreshDocumentCounts(int &thisMonth, int &lastMonth, int &earlier);

    // Date pickers (datepickers.cpp): the calendar on the date (an
    // rtl::TDateTime; today when 0 or less); true after OK, the variable then
    // holding the chosen day.
    bool ShowCalendar(double &date);
    // The calendar on the date the control's text expands to (today when it
    // is no date); the chosen day written back as text. The data-aware edit
    // puts its dataset into edit state first.
    bool PickDateForDBEdit(TDBEdit *edit);
    bool PickDateForControl(QWidget *control);
    // For a date or date-time field only; the chosen day is stored without a
    // time of day.
    bool PickDateForField(db::Field *field);

    // Tax registers, holidays, document-balance calculations, fixed-asset
    // groups (taxregisters.cpp).
    db::Transaction trMaksud { &dbMainData };
    TFilterQuery quMaksuLiigid { &dbMainData, &trMaksud };
    db::Query quMaksuLiigiArvut { &dbMainData, &trMaksud };
    TFilterQuery quMaksuLiigiGr { &dbMainData, &trMaksud };
    TFilterQuery quMaksuTeateGr { &dbMainData, &trMaksud };
    db::Query quMaksuEttemArvut { &dbMainData, &trMaksud };
    // Detail of the company row: takes :FIR_KOOD from its master.
    db::Query quFirMaksuLiigid { &dbMainData, &trMaksud };
    db::Query quTsdMain { &dbMainData, &trMaksud };
    db::Query quTsdMainDet { &dbMainData, &trMaksud };
    db::Query quTsdLisa1 { &dbMainData, &trMaksud };
    TFilterQuery quRiigiPyhad { &dbMainData, &trMaksud };
    db::Query quLDokSaldoArvutYld { &dbMainData, &trMaksud };
    db::Query quPohivaraGrYld { &dbMainData, &trMaksud };
    db::Transaction trFirmaRegistrid { &dbFirma };
    db::Query quLDokSaldoArvut { &dbFirma, &trFirmaRegistrid };
    db::Query quLDokSaldoArvutLU { &dbFirma, &trFirmaRegistrid };
    db::Query quPohivaraGr { &dbFirma, &trFirmaRegistrid };
    // Side codes: 0 "D-K", 1 "D", 2 "K", 3 "K-D", 4 "-D", 5 "-K".
    static QString quMaksuEttemArvutD_KGetText(const db::Field &field, bool display);
    // Side codes 0 to 3 only.
    static QString quLDokSaldoArvutLDSA_D_KGetText(const db::Field &field, bool display);
    static QString TaiendavTmvMinLiikGetText(const db::Field &field, bool display);
    static void TaiendavTmvMinLiikSetText(db::Field &field, const QString &text);
    static QString OnPvHindamiseMeetodGetText(const db::Field &field, bool display);
    // The country whose tax kinds, groups and notice groups show; empty: all.
    QString TaxKindCountry;
    void SetTaxKindCountry(const QString &countryCode);
    bool quMaksuLiigidFilterRecord(db::DataSet &dataSet) const;
    bool quRiigiPyhadFilterRecord(db::DataSet &dataSet) const;
    void quRiigiPyhadNewRecord(db::DataSet &dataSet);
    // Rows taken from the general list are neither changed nor deleted.
    void quLDokSaldoArvutBeforeEdit(db::DataSet &dataSet);
    void quLDokSaldoArvutAfterPost(db::DataSet &dataSet);
    void quFirMaksuLiigidML_GR_KOODChange(db::Field &field);

    // Foreign-trade and relation-kind lookups (tradelookups.cpp); each is
    // opened on first use and stays on the row last asked for.
    db::Transaction trMaksustamine { &dbMainData };
    db::Query quIntraStatTehLiik { &dbMainData, &trMaksustamine };
    db::Query quIncoterms { &dbMainData, &trMaksustamine };
    db::Query quTranspordiLiigid { &dbMainData, &trMaksustamine };
    db::Query quArtKnYhikud { &dbMainData, &trMaksustamine };
    db::Query quSeotuseLiigid { &dbMainData, &trMaksustamine };
    bool FindIntrastatKind(const QString &code);
    QString GetIntrastatKindName(const QString &code);
    bool FindIncoterm(const QString &code);
    // The second-language name when secondLanguage > 0 and it is not empty.
    QString GetIncotermName(const QString &code, int secondLanguage);
    QString GetIncotermPlace(const QString &code);
    bool FindTransportKind(int id);
    QString GetTransportKindName(int id);
    bool FindCnUnit(const QString &code);
    QString GetCnUnitName(const QString &code);
    QString GetRelationKindName(int id);
    // OnSetText of coded register fields: the typed text, unchanged, to
    // SetInputText.
    void OnSetInputTextCheck(db::Field &field, const QString &text);

    // Made with the module, after the connections: SQL, transactions and
    // hooks of the datasets above.
    struct TParamsParts {
        explicit TParamsParts(TdmMainData *dm);
    };
    TParamsParts ParamsParts { this };
    // --- end params

    // --- chart of accounts and sub-accounts (accounts.cpp)
    // The general charts of the common database (generalchart.cpp): chart
    // kinds, and as their details (:KPLAAN_ID) the accounts with their
    // allowed cash-flow lists, the cash-flow classes and the problem
    // accounts; the allowed debit and credit classes are details of an
    // account.
    db::Transaction trKontoplaan { &dbMainData };
    db::Query quKPLiigid { &dbMainData, &trKontoplaan };
    db::Query quKPlaan { &dbMainData, &trKontoplaan };
    db::Query quLubatRvkDeb { &dbMainData, &trKontoplaan };
    db::Query quLubatRvkKre { &dbMainData, &trKontoplaan };
    db::Query quRVKlass { &dbMainData, &trKontoplaan };
    db::Query quProbleemiKontod { &dbMainData, &trKontoplaan };
    // Import definitions of the entry import libraries; quImpTehingud is a
    // detail of quImpDefs.
    db::Transaction trImpordid { &dbMainData };
    db::Query quImpDll { &dbMainData, &trImpordid };
    db::Query quImpDllLookup { &dbMainData, &trImpordid };
    db::Query quImpDefs { &dbMainData, &trImpordid };
    db::Query quImpTehingud { &dbMainData, &trImpordid };
    db::Query quValiImpTehinguLiik { &dbMainData, &trImpordid };
    // Transaction kinds as they are copied into a company (TEH_LIIK).
    db::Query quInsTehLiik { &dbFirma, &trBuild };
    // Source (common) and target (company) of the cash-flow class copy.
    db::Query quSelDefRVKlass { &dbMainData, &trDefault };
    db::Query quInsDefRVKLass { &dbFirma, &trBuild };
    // The company chart's account that stands for a range of groups.
    db::Query quKontoAKGJargi { &dbFirma, &trBuild };

    // Record rules of the chart registers; each raises to refuse.
    void quKPlaanAfterInsert(db::DataSet &dataSet);
    void quKPlaanBeforePost(db::DataSet &dataSet);
    // The posted account's default classes join its allowed lists.
    void quKPlaanAfterPost(db::DataSet &dataSet);
    // After a change of an allowed list: the account row is read again.
    void quLubatRvkDebAfterPost(db::DataSet &dataSet);
    // A side's default class cannot leave its allowed list.
    void quLubatRvkDebBeforeDelete(db::DataSet &dataSet);
    void quLubatRvkKreBeforeDelete(db::DataSet &dataSet);
    void quRVKlassAfterInsert(db::DataSet &dataSet);
    void quRVKlassBeforePost(db::DataSet &dataSet);
    // RVK_ID is shown and stored without trailing blanks.
    void quRVKlassAfterOpen(db::DataSet &dataSet);
    void quProbleemiKontodAfterInsert(db::DataSet &dataSet);
    void quProbleemiKontodBeforePost(db::DataSet &dataSet);
    void quImpDllAfterPost(db::DataSet &dataSet); // also after delete
    void quImpDllAfterOpen(db::DataSet &dataSet);
    static void quImpDllDLL_NAMESetText(db::Field &field, const QString &text);
    static void quImpTehingudSYS_NIMISetText(db::Field &field, const QString &text);
    void quImpTehingudBeforeOpen(db::DataSet &dataSet);
    // The transaction-kind register calls it when its row or state changes:
    // MAN_TYYPLAUSEND is read-only exactly when KONT_ID is null.
    static void dsTehLiikDataChange(db::DataSet &quTehLiik);
    // A linked description never stays without its ownership flag.
    static void quInsTehLiikBeforePost(db::DataSet &dataSet);
    void sdKPLiigidDataChange(db::DataSet &dataSet);
    // Link kind 1 posting description, 2 screen form, 3 print form: the
    // identifier, name and ownership columns, how many pairs and the
    // caption; false for any other kind.
    static bool DescribeLinkedTransactionKind(int linkKind, QString &idColumn, QString &nameColumn,
        QString &ownColumn, int &count, QString &caption);

    // Copies the allowed debit and credit classes of one account (or, with
    // no account, of the chart's default accounts and, when asked, the
    // fixed-asset groups' accounts) from the common into the company
    // database; with deleteFirst the account's company rows go first.
    // Nothing is committed.
    void CopyAllowedCashFlowLists(const QString &account, db::Transaction *companyTr, bool deleteFirst,
        db::Transaction *commonTr, const QString &chartId, bool withAssetAccounts);
    // Copies the class (or every class the account uses) of the open
    // company's chart into the company database, after the question when one
    // is given; true when a class was written.
    bool CopyCashFlowClassesFromGeneralChart(
        const QString &classId, db::Transaction *companyTr, const QString &question, const QString &account);
    // The account of the open company's chart with the most sub-accounts
    // among groups firstGroup..lastGroup (0: firstGroup alone), the lower
    // number on a tie; empty, after an error box, when there is none.
    QString FindAccountBySubAccountGroup(int firstGroup, db::Transaction *transaction, int lastGroup = 0);

    // Made with the module: transaction options, datasets and their hooks.
    struct TAccountParts {
        explicit TAccountParts(TdmMainData *dm);
    };
    TAccountParts AccountParts { this };
    // --- end accounts

    // --- company list, companies, users, bank accounts, registry code (companies.cpp)
    // End the company-list transaction: retaining keeps the list open;
    // otherwise quFirmad, quKontoLU and quFirHaldurAjal close. Either way the
    // card's change flags and remembered values are cleared.
    void CommitCompanyEdit(bool retaining);
    void RollbackCompanyEdit(bool retaining);

    // The company list of the common database and its detail lists, all in
    // trFirmad (quServerid in trServerid).
    db::Query quFirmad { &dbMainData, &trFirmad };
    db::Query quKontoLU { &dbMainData, &trFirmad }; // chart kinds
    db::Query quFirHaldurAjal { &dbMainData, &trFirmad };
    db::Query quFirKontrollijaAjal { &dbMainData, &trFirmad };
    TFilterQuery quFirVolikirjad { &dbMainData, &trFirmad };
    db::Query quFirKontIsik { &dbMainData, &trFirmad };
    db::Query quFirMajAastad { &dbMainData, &trFirmad };
    db::Query quFirPvArveleAlamp { &dbMainData, &trFirmad };
    db::Query quAmetiAsut1LU { &dbMainData, &trFirmad };
    db::Query quAmetiAsut2LU { &dbMainData, &trFirmad };
    db::Query quAmetiAsut3LU { &dbMainData, &trFirmad };
    db::Query quYldKontIsikud { &dbMainData, &trFirmad }; // the persons register
    db::Transaction trServerid { &dbMainData };
    db::Query quServerid { &dbMainData, &trServerid };
    // The open company's own row, saved at once.
    db::Query quAktiivneFirma { &dbMainData, &trDefault };
    db::Query quLeiaKasutaja { &dbMainData, &trDefault };

    // Some row of the company card, or one of its contact persons, was
    // posted or deleted since the company-list transaction last ended.
    bool CompanyDataChanged = false;
    bool CompanyContactsChanged = false;
    // Powers of attorney shown: 0 all, 1 valid only, 2 ended only.
    int PowerOfAttorneyFilter = 0;

    // Rules of the company card's datasets.
    void quFirmadNewRecord(db::DataSet &dataSet);
    void quFirmadBeforePost(db::DataSet &dataSet);
    void quFirmadAfterPost(db::DataSet &dataSet);
    void quFirmadAfterEdit(db::DataSet &dataSet);
    void quAktiivneFirmaAfterPost(db::DataSet &dataSet);
    void quFirKontIsikESINDUSE_ALUS_NIMISetText(db::Field &field, const QString &text);
    bool quFirVolikirjadFilterRecord(db::DataSet &dataSet) const;
    // SEISUND of the current row: "Lõppenud", "+" or "Kasutaja lahkunud!".
    static QString quFirVolikirjadCalcFields(const db::DataSet &dataSet);
    void quServeridNewRecord(db::DataSet &dataSet);
    void SetPowerOfAttorneyFilter(int mode);

    // A user's data from the user cache, read from KASUTAJAD on first use;
    // null for a code without a user (asked again next time).
    KasutajaAndmed *FindUserData(const QString &userCode);
    // The user's full name; empty for a code without a user.
    QString GetUserName(const QString &userCode);

    // --- company bank accounts (companybank.cpp)
    // The company's bank accounts, in trBuild; the kinds of the company and
    // of the common database.
    db::Query quFirPangaKontod { &dbFirma, &trBuild };
    db::Query quFirPKontoLiik { &dbFirma, &trBuild };
    db::Query quLisaFirPKontoLiik { &dbFirma, &trBuild };
    db::Query quPKontoLiigidYld { &dbMainData, &trDefault };
    // Told when the bank accounts are opened, posted or deleted (the payroll
    // program's company module listens).
    std::function<void(db::DataSet &)> FirPangaKontoChangeEvent;
    // Copies the row's bank-account kind from the common database into the
    // company database when the company lacks it.
    void CheckPKontoLiikBeforePost(db::DataSet &dataSet);
    void quFirPangaKontodBeforePost(db::DataSet &dataSet);
    void quFirPangaKontodAfterPost(db::DataSet &dataSet);
    void quFirPangaKontodAfterOpen(db::DataSet &dataSet);
    static void quFirPangaKontodVAL_KOODSetText(db::Field &field, const QString &text);

    // --- registry code, business register, credit information (companyregistry.cpp)
    // OnSetText of REGNR of a company row: stores the code and, for a company
    // of the home country, fills in what the business register knows.
    void quFirmadREGNRSetText(db::Field &field, const QString &text);
    // Companies found for the registry code (the first, or the chosen one
    // when showChoice, fills the outputs given); -1 when the search failed or
    // the choice was cancelled.
    int SearchBusinessRegister(const QString &registryCode, QString *name, QString *vatNumber,
        QString *fullAddress, QString *statusText, bool showChoice, QString *postalCode = nullptr,
        QString *placePart3 = nullptr, QString *placePart2 = nullptr, QString *placePart1 = nullptr,
        QString *streetAddress = nullptr);
    // Opens the credit-information search page for the dataset's row (or the
    // fallback text when the dataset is not browsing).
    void OpenCreditInfoPage(db::DataSet *dataSet, const QString &fallbackText, bool preferRegistryCode);
    // The page address OpenCreditInfoPage opens for a search text.
    static QString CreditInfoPageUrl(const QString &searchText);
    static QString quFirKontIsikTELGetText(const db::Field &field, bool display);
    void quYldKontIsikudNewRecord(db::DataSet &dataSet);
    void quFirKontIsikAfterPost(db::DataSet &dataSet);

    // The business register's answer to a registry-code query: rows with
    // nimi, ariregistri_kood, kmkr_nr, ettevotja_staatus,
    // ettevotja_staatus_tekstina, asukoht_ettevotja_aadressis,
    // asukoha_ehak_tekstina, indeks_ettevotja_aadressis. Set by the register
    // client; none means every search fails.
    std::function<std::shared_ptr<db::DataSet>(const QString &registryCode)> BusinessRegisterQuery;
    // Shows the simple selection list over the result, positioned on the
    // chosen row; false when not confirmed. None: the first row is taken.
    std::function<bool(db::DataSet &result, const QString &caption, const QString &startText)>
        BusinessRegisterChoice;
    // Opens a web address in the default browser; tests replace it.
    std::function<void(const QString &url)> WebPageOpener;

    // Made with the module, after the connections: SQL and hooks of the
    // datasets above.
    struct TCompaniesParts {
        explicit TCompaniesParts(TdmMainData *dm);
    };
    TCompaniesParts CompaniesParts { this };
    // --- end companies

    // --- finance registers, references, changeover, further datasets (finance.cpp)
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

    // Banks of the company (build transaction) and the general bank list of
    // the common database (transaction of the common currencies).
    db::Transaction trValuutadMain { &dbMainData };
    db::Query quPangad { &dbFirma, &trBuild };
    db::Query quYldPangad { &dbMainData, &trValuutadMain };
    void quPangadBeforePost(db::DataSet &dataSet);
    void quYldPangadBeforePost(db::DataSet &dataSet);
    // BIC: stored without blanks; nothing left clears the field.
    static void OnSetTextEemaldaTyhikud(db::Field &field, const QString &text);
    // Bank account rows (any dataset with RIIGI_KOOD, PKONTO_NR, IBAN and
    // PKONTO_NR_IMP): a domestic number of a home-country bank fills the
    // IBAN, an IBAN of the home country fills the domestic number.
    void quFirPangaKontodPKONTO_NRSetText(db::Field &field, const QString &text);
    void quFirPangaKontodIBANSetText(db::Field &field, const QString &text);

    // Transaction kinds linked to a posting description (kind 1), screen
    // form (2) or print form (3) with the ownership flag (1 general, 2 the
    // company's own). With a name the kinds are listed in a box (and asked
    // about with a question): the count, or -1 when the user answered No;
    // without a name only counted. -1 for another link kind. skipCode leaves
    // that transaction kind out. The transaction is started when needed and
    // never committed here.
    int FindLinkedTransactionKinds(int linkKind, int id, int ownFlag, db::Transaction &transaction,
        const QString &name, const QString &question, const QString &skipCode);
    // Points the kinds linked to the general oldId at the company's newId.
    bool UpdateLinkedTransactionKinds(
        int linkKind, int oldId, int newId, db::Transaction &transaction, const QString &skipCode);
    // After an editor saved the general description as the company's own:
    // lists the kinds, asks, re-points them; false when the user declined.
    bool PropagateDescriptionLinks(
        int linkKind, int oldId, const QString &name, int newId, db::Transaction &transaction);
    static void quTehLiikNewRecord(db::DataSet &dataSet);
    static void quTehLiikAfterOpen(db::DataSet &dataSet);

    // Made with the module: the SQL and rules of the bank registers.
    struct TFinanceBaseParts {
        explicit TFinanceBaseParts(TdmMainData *dm);
    };
    TFinanceBaseParts FinanceBaseParts { this };
    // --- end finance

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

    // --- finance module: reference caches and rates (rates.cpp)
    // Defined in rates_caches.cpp. Reference caches, each made on first use.
    std::unique_ptr<TRecordList<TValInfo>> ValCache;
    std::unique_ptr<TRecordList<TRiikInfo>> RiikCache;
    std::unique_ptr<TRecordCache<DokTyypData>> DokTyypCache;
    std::unique_ptr<TRecordList<TProbleemiKontoInfo>> ProbleemiKontoCache;

    // Company database, shared base-data transaction, prepared once.
    db::SqlStatement quValNimi { &trBaasAndmed };
    db::SqlStatement quDebKre { &trBaasAndmed };
    // The problem accounts of the open company's chart, ordered by
    // ALGNE_KONTO, read once into the cache.
    db::Query quProbleemiKontodCache { &dbMainData, &trDefault };

    // Lookups trim the code first; an empty code answers none without asking
    // the database. A code the database does not know is not cached and is
    // asked again on the next call. Database errors reach the caller.
    TValInfo *FindValInfo(const QString &code);
    QString GetCurrencyName(const QString &code);
    // The cached precision, read once per currency with
    // ReadRoundingPrecision. An unknown currency raises "Tundmatu valuuta
    // '<code>'" and an empty code warns and answers 0.01, as the base does.
    double GetRoundingPrecision(const QString &code) override;
    TRiikInfo *FindCountryInfo(const QString &code);
    // language 1: the second-language name unless it is empty.
    QString GetCountryName(const QString &code, int language);
    bool IsEuCountry(const QString &code);
    bool IsSepaCountry(const QString &code);
    bool IsIbanCountry(const QString &code);
    // The first two letters in upper case ("EL" is Greece, "GR"), when the
    // country table knows them; else empty.
    QString GetCountryOfVatNumber(const QString &vatNumber);
    DokTyypData *FindDokType(const QString &code);
    // TEKITAB_TASU; -1 when the type is not found.
    int GetDokTypeClass(const QString &code);
    void LoadProblemAccounts();
    // The first entry whose field fieldNo equals the account and whose SUUND
    // matches the direction (-1: any).
    TProbleemiKontoInfo *GetProblemAccount(const QString &account, int fieldNo, int direction);

    // The most used exchange-difference accounts of the chart that the chart
    // register has open; empty when it has none open.
    QString GetCorrIncomeAccount() override;
    QString GetCorrExpenseAccount() override;

    // Dated values of the common database.
    db::SqlStatement sqlGetMaksuKonst { &trMaksustamine };
    // The constant valid on the day, converted from its own currency to the
    // requested one when both are given and differ; 0 and found false when
    // none is valid yet.
    double GetTaxConstantValue(const QString &code, bool *found, const QDate &date, const QString &currency);
    // The open company's capitalisation limit valid on the day in the
    // currency; 0 when it has none.
    double GetAssetCapitalisationLimit(const QString &currency, const QDate &date);

    // Made with the module: the SQL of the statements above.
    struct TRatesCacheParts {
        explicit TRatesCacheParts(TdmTolvarMainData *dm);
    };
    TRatesCacheParts RatesCacheParts { this };
    // --- end finance module rates

    // --- finance module: code texts and display texts (codetexts.cpp)
    // Field text handlers that other modules bind or forward to. A null
    // value shows nothing.
    // ERR_TEXT of the import-session errors: one line for display (each CR LF
    // pair a blank), the stored text for editing.
    static QString quImpSessErrERR_TEXTGetText(const db::Field &field, bool display);
    // Document and entry STATE: its word for display, its number for editing.
    static QString OnDokStateFieldGetText(const db::Field &field, bool display);
    // DOK_KLASS of a posting problem: the class key for display, the number
    // for editing and for a class without a key.
    static QString quKonteerProblemsDOK_KLASSGetText(const db::Field &field, bool display);
    // TOIMING of a document log: the action's word for display and editing
    // alike; empty for 0 and below.
    static QString OnDokLogToimingGetText(const db::Field &field, bool display);

    // Entry search list (the search window adds its conditions); its STATE
    // column is required.
    db::Query quAvaKanne { &dbFirma, &trBaasAndmed };
    // Erroneous entries; the erroneous-entries window may replace the text.
    db::Query quHaigedKanded { &dbFirma, &trBaasAndmed };
    // The posting-problem log KONTER_PROB, edited; new keys from
    // GEN_KONTER_PROB_ID when a row is posted.
    db::Query quKonteerProblems { &dbFirma, &trBaasAndmed };
    void quAvaKanneAfterOpen(db::DataSet &dataSet);
    void quHaigedKandedAfterOpen(db::DataSet &dataSet);
    void quKonteerProblemsAfterOpen(db::DataSet &dataSet);
    void quKonteerProblemsBeforePost(db::DataSet &dataSet);

    // Made with the module: builds the datasets above.
    struct TCodeTextParts {
        explicit TCodeTextParts(TdmTolvarMainData *dm);
    };
    TCodeTextParts CodeTextParts { this };
    // --- end finance module codetexts

    // --- finance module: field handlers, parameters, statistics, date pickers, tax registers, lookups
    // (params.cpp) The finance expansion (FinanceExpandDateText) while the preferences window exists, else
    // the base one.
    QString ExpandDateText(const QString &text) override;
    // --- end finance module params

    // --- finance module: chart of accounts and sub-accounts (accounts.cpp)
    // Names and groups of the company chart, in trBaasAndmed unless a
    // transaction is given.
    db::Query quKontoNimi { &dbFirma, &trBaasAndmed };
    db::Query quAllkontoNimi { &dbFirma, &trBaasAndmed };
    db::Query quLeiaAKG { &dbFirma, &trBaasAndmed };
    // The next free number is taken and committed in a transaction of its own.
    db::Transaction trAKNumber { &dbFirma };
    db::Query quAllkontoNumber { &dbFirma, &trAKNumber };
    db::Query quLisaAllkonto { &dbFirma, &trBaasAndmed };
    db::StoredProc spMuudaAllkonto { &dbFirma, &trBaasAndmed };
    db::Transaction trKustutaAllkonto { &dbFirma };
    db::StoredProc spKustutaAllkonto { &dbFirma, &trKustutaAllkonto };

    // Empty when the account does not exist.
    QString GetAccountName(const QString &account);
    QString GetAccountNameInTransaction(const QString &account, db::Transaction *transaction);
    // Trimmed; empty when not found or when the number is no number.
    QString GetSubAccountName(
        const QString &account, const QString &subAccount, db::Transaction *transaction);
    // AKG_ID, or -1 when the account does not exist.
    int GetAccountSubAccountGroup(const QString &account, db::Transaction *transaction);
    // Takes the next free number (committed at once) and adds the
    // sub-account under it with the trimmed name; TULEMUS of LISA_ALLKONTO
    // (0 added, -1 unknown account, 2 the number exists).
    int GetNextSubAccountNumber(
        int &number, const QString &account, const QString &name, db::Transaction *transaction);
    // TULEMUS of LISA_ALLKONTO; the name cut to 100 characters, not trimmed.
    int AddSubAccount(int number, const QString &account, const QString &name, db::Transaction *transaction);
    // In a group, every account's sub-account of that number is renamed.
    void ChangeSubAccount(
        const QString &account, int subAccount, const QString &name, db::Transaction *transaction);
    // Deletes the sub-account, its entries and links moving to the
    // replacement (-1: none, and then no contract). Never raises: an error
    // is shown and answers false. With no transaction its own one is used
    // and committed.
    bool DeleteSubAccount(const QString &account, int subAccount, const QString &replacementName,
        int replacement, int contractId, db::Transaction *transaction = nullptr);

    // The company chart and the copy from the general chart (chartcopy.cpp).
    db::Transaction trValiKonto { &dbMainData };
    db::Query quValiKonto { &dbMainData, &trValiKonto };
    db::Query quSeotudKontod { &dbMainData, &trDefault };
    db::StoredProc spSalvestaKonto { &dbFirma, &trBaasAndmed };
    db::Query quFKontoplaan { &dbFirma, &trBaasAndmed };
    db::Query quFLubatRvkDeb { &dbFirma, &trBaasAndmed };
    db::Query quFLubatRvkKre { &dbFirma, &trBaasAndmed };

    // Fills the lines with the account choice of the general chart and
    // answers the keyword ("WHERE " or "AND ") for further conditions.
    QString BuildAccountChoiceSql(QStringList &lines, const QString &chartId, const QString &account);
    // Copies the account (and its dependents) of the company's general
    // chart, after the confirmation when one is given. Never raises.
    bool OpenAccountChoice(const QString &account, db::Transaction *transaction, bool withDependents,
        bool overwrite, const QString &confirmation);
    // Copies the source's current account and, when asked, its dependents;
    // commits retaining on success, reports and rolls back retaining on
    // failure. Never raises.
    bool CopyAccountsFromGeneralChart(
        db::DataSet &source, db::Transaction *transaction, bool withDependents, bool overwrite);
    // Copies one account with its classes and allowed lists; raises on
    // errors, db::Abort when the user or the sub-account move refuses.
    void CopyAccountFromGeneralChart(db::DataSet &source, db::Transaction *transaction, bool overwrite);

    void quFKontoplaanAfterPost(db::DataSet &dataSet);
    void quFKontoplaanBeforeClose(db::DataSet &dataSet);
    void quFLubatRvkDebBeforeOpen(db::DataSet &dataSet);
    void quFLubatRvkKreBeforeOpen(db::DataSet &dataSet);
    void quFLubatRvkDebBeforeDelete(db::DataSet &dataSet);
    void quFLubatRvkKreBeforeDelete(db::DataSet &dataSet);
    void quFLubatRvkDebAfterPost(db::DataSet &dataSet); // both sides, after post and delete

    struct TFinAccountParts {
        explicit TFinAccountParts(TdmTolvarMainData *dm);
    };
    TFinAccountParts FinAccountParts { this };
    // --- end finance module accounts

    // --- finance module: company list, companies, users, bank accounts, registry code (companies.cpp)
    // The base company list, positioned on the open company's row.
    void OpenCompanyList() override;
    // quFirmad limited to the open company's row (it stays so limited).
    void OpenActiveCompanyData();
    // The finder takes a typed coded-field text (empty: the field and its
    // lookup's fields are cleared).
    void SetInputText(db::Field *field, const QString &text) override;
    // The finance program's date-text expansion: trimmed and filtered with
    // the date separators the preferences allow.
    QString FinanceExpandDateText(const QString &text) const;

    // The finder's field-text entry (ClearLookupFields); none: the base
    // stores the text in the field.
    std::function<void(db::Field &field, const QString &text)> FinderSetInputText;

    // Check dates of the subledgers, in their own transaction.
    db::Transaction trReskKorras { &dbFirma };
    db::Query quORKorras { &dbFirma, &trReskKorras };
    db::Query quMRKorras { &dbFirma, &trReskKorras };
    void OpenSubledgerCheckDates();
    void CloseSubledgerCheckDates();
    // Kind 1 payables, 2 receivables; a null date when the company keeps no
    // subledger or it has no check of that kind.
    QDate GetSubledgerCheckDate(int kind);
    QDate GetPayablesCheckDate() { return GetSubledgerCheckDate(1); }
    QDate GetReceivablesCheckDate() { return GetSubledgerCheckDate(2); }

    // Partner-address preferences.
    bool IsAddressSplitRequired() const;
    bool SplitAddressAtOnce() const;
    bool SplitAddressAtOnceEE() const;

    // --- partner data for the company link (companylink.cpp)
    db::Transaction trNameLookup { &dbFirma };
    db::Query quNameLinkLookup { &dbFirma, &trNameLookup };
    db::Query quLisaSeos { &dbFirma, &trNameLookup };
    db::SqlStatement sqlLookupOtsija { &trNameLookup };
    // Asks the link for the partner of a partner sub-account and records the
    // code the link answers it under; true when the partner was found.
    bool SaveImportSubAccountMap(int subAccount, bool interactive, int reportKind, const QString &name);
    // The built-in answer of the link: the partner linked to the
    // sub-account, written into the record's twelve fields.
    bool FindPartnerDataForSubAccount(const QString &importCode, int subAccount, const QString &name,
        char16_t *record, int fieldLength, bool interactive, int reportKind);
    // Lets the user link a partner to the sub-account; the partner's id, or
    // 0 when nothing was linked.
    int LinkPartnerToSubAccount(int subAccount, const QString &name, db::Transaction *transaction);
    // Gives the link wrapper of the open company this module's built-in
    // answer when it has none.
    void BindFirLinkAnswer();
    // The finder's partner choice: search text and transaction; the chosen
    // partner's id and name, or false when nothing was chosen. None: no
    // partner can be chosen.
    std::function<bool(
        const QString &searchText, db::Transaction *transaction, int &partnerId, QString &partnerName)>
        ChoosePartnerHook;

    struct TFinanceCompaniesParts {
        explicit TFinanceCompaniesParts(TdmTolvarMainData *dm);
    };
    TFinanceCompaniesParts FinanceCompaniesParts { this };
    // --- end finance module companies

    // --- finance module: finance registers, references, changeover, further datasets (finance.cpp)
    // References (ARVE) and payment reference numbers.
    db::Query quArve { &dbFirma, &trBaasAndmed };
    db::SqlStatement sqlGenViiteNr { &trBaasAndmed };
    // The finder's services the references need: the partner's linked
    // sub-account (-1 for none; by default read from PART_AK_VAST) and
    // whether a reference number is in use (by default never, as in the
    // finance program).
    std::function<int(int partnerId, db::Transaction &transaction)> PartnerSubAccountLink;
    std::function<bool(const QString &number)> ReferenceNumberInUse;
    // A new payment reference number of ReferenceNumberLength digits with
    // its 7-3-1 check digit; empty after a box when the length is unusable.
    QString GenerateReferenceNumber();
    // The ARVE_ID found by the reference (or by name under the sub-account),
    // attached to the sub-account or, with create, made; 0 for none. A
    // database error is shown and gives 0.
    int FindOrCreateReferenceByCustomerRef(const QString &customerRef, int subAccount, int partnerId,
        const QString &documentNo, db::Transaction &transaction, const QString &name, bool create);
    int FindOrCreateReferenceByPurchaseRef(const QString &purchaseRef, int subAccount, int partnerId,
        const QString &documentNo, db::Transaction &transaction, const QString &name, bool create);
    // Both finders; when they disagree a warning is shown and the purchase
    // reference's one wins.
    int FindOrCreateReference(const QString &purchaseRef, const QString &customerRef, int subAccount,
        int partnerId, const QString &documentNo, db::Transaction &transaction, const QString &name,
        bool create);
    void quArveBeforePost(db::DataSet &dataSet);

    // Contracts, activity and EMTAK codes, company cars, debt groups and the
    // statement definitions of the company's chart.
    db::Query quLeping { &dbFirma, &trBaasAndmed };
    db::UpdateSql upLepingFull, upLepingShort;
    db::Query quFirTegevusalad { &dbFirma, &trBaasAndmed };
    db::Query quFirEMTAKID { &dbFirma, &trBaasAndmed };
    db::SqlStatement sqlGetFirDefTegevusala { &trBaasAndmed };
    db::SqlStatement sqlGetFirDefEMTAK { &trBaasAndmed };
    db::Query quSoiduAutod { &dbFirma, &trBaasAndmed };
    db::Query quVolaGrupid { &dbFirma, &trBaasAndmed };
    db::Query quVolaGrKontod { &dbFirma, &trBaasAndmed };
    db::Transaction trYldAru { &dbMainData };
    db::Query quYldAru { &dbMainData, &trYldAru };
    void quLepingBeforeOpen(db::DataSet &dataSet);
    void quLepingAfterOpen(db::DataSet &dataSet);
    void quFirTegevusaladAfterPost(db::DataSet &dataSet);
    void quFirEMTAKIDAfterPost(db::DataSet &dataSet);
    static void quSoiduAutodREGISTRIMARKSetText(db::Field &field, const QString &text);
    static QString quSoiduAutodKASUTUSOTSTARVEGetText(const db::Field &field, bool display);
    static void quSoiduAutodNewRecord(db::DataSet &dataSet);
    void quVolaGrKontodAfterPost(db::DataSet &dataSet);
    void quYldAruBeforeOpen(db::DataSet &dataSet);
    // The trimmed code marked as the company's default, or empty.
    QString GetDefaultActivityCode();
    QString GetDefaultEmtakCode();
    // KASUTA_VAIKIMISI of the row as it was before its edit.
    int OldTegevusalaDefault = 0;
    int OldEmtakDefault = 0;

    // Leasing interest interim points.
    // The parameter (company first, else the chart's) as "name=value"
    // entries; none when it is empty; EAppError when it is malformed.
    std::unique_ptr<QStringList> GetCalcAccountList(const QString &paramName);
    // One run in a transaction of its own for the contract (0 for all valid
    // ones) on the date; mode false joins the date's session.
    void MakeLeasingInterimSessions(int contractId, bool raiseWhenUndefined, const QDate &date, bool mode);
    void MakeInterimEntriesForList(int kind, const QStringList &list, const QDate &date, int contractId,
        bool mode, int sessionId, db::Transaction &transaction);
    void MakeInterimEntry(int kind, const QString &name, const QDate &date, const QString &value,
        int contractId, bool mode, int sessionId, const QString &extra, db::Transaction &transaction);

    // EEK -> EUR changeover. The filter values are the texts typed in the
    // changeover dialog; empty ones select everything.
    struct TChangeoverFilter {
        QString Account, SubAccount, ReferenceId, VatCode, CountryCode, ContractId, ProjectId;
        QString StatePartner, StateActivity, StateSource, StateCashFlow;
    };
    void CheckChangeoverArgs(const QString &replaced, const QString &replacing, const QDate &date);
    void MakeCurrencyChangeoverEntries(const QString &replaced, const QString &replacing, const QDate &date,
        const TChangeoverFilter &filter, bool deletePrevious, bool computeNew);
    void ConvertFutureEntries(const QString &replaced, const QString &replacing, const QDate &date,
        const TChangeoverFilter &filter);
    void MarkChangeoverDone(const QString &replaced, const QString &replacing, const QDate &date);

    // Further datasets of the finance program's windows.
    db::Transaction trImpSess { &dbFirma };
    db::Transaction trSessiooniKustutamine { &dbFirma };
    db::Transaction trRRmtpFir { &dbFirma };
    db::Transaction trFirmaAru { &dbFirma };
    db::Transaction trAvaKanne { &dbFirma };
    db::Query quIsik { &dbFirma, &trBaasAndmed };
    db::SqlStatement sqLisaIsik { &trBaasAndmed };
    db::Query quProjekt { &dbFirma, &trBaasAndmed };
    db::SqlStatement sqLisaProjekt { &trBaasAndmed };
    db::SqlStatement sqLisaLeping { &trBaasAndmed };
    db::SqlStatement sqLisaArve { &trBaasAndmed };
    db::Query quAllkonto { &dbFirma, &trBaasAndmed };
    db::Query quAllkontoAsendamiseks { &dbFirma, &trBaasAndmed };
    db::Query quAllkontoKontota { &dbFirma, &trBaasAndmed };
    db::Query quHaigedAllkontod { &dbFirma, &trBaasAndmed };
    db::StoredProc spKontrolliSalvestaAllkonto { &dbFirma, &trBaasAndmed };
    db::Query quAllkontoGrupp { &dbFirma, &trBaasAndmed };
    db::Query quKontoTyybid { &dbFirma, &trBaasAndmed };
    db::Query quKontoKlass { &dbFirma, &trBaasAndmed };
    db::Query quValuuta { &dbFirma, &trBaasAndmed };
    db::Query quLeiaValuuta { &dbMainData, &trValuutadMain };
    db::StoredProc spSalvestaValuuta { &dbFirma, &trBaasAndmed };
    db::Query quKandeAjalugu { &dbFirma, &trBaasAndmed };
    db::Query quAutoRef { &dbFirma, &trBaasAndmed };
    db::Query quImpSess { &dbFirma, &trImpSess };
    db::Query quImpSessErr { &dbFirma, &trImpSess };
    db::StoredProc spKustutaSessiooniKanded { &dbFirma, &trSessiooniKustutamine };
    db::Query quFirmaImpDefs { &dbFirma, &trBuild };
    db::Query quFirmaImpDef { &dbFirma, &trBuild };
    db::Query quFirmaImpTehingud { &dbFirma, &trBuild };
    db::Query quTyypLausendidMan { &dbFirma, &trBuild };
    db::Query quDokTypes { &dbFirma, &trBaasAndmed };
    db::Query quKMMaarad { &dbFirma, &trBaasAndmed };
    db::Query quKMMaarLisamiseks { &dbMainData, &trDefault };
    db::Query quCN8Koodid { &dbFirma, &trBaasAndmed };
    db::Query quFRVKlass { &dbFirma, &trBaasAndmed };
    db::Query quValiRVKlass { &dbMainData, &trValiKonto };
    db::Query quPVKlassFir { &dbFirma, &trBaasAndmed };
    db::Query quObjKl { &dbFirma, &trBaasAndmed };
    db::Query quRRmtpAllikadFir { &dbFirma, &trRRmtpFir };
    db::Query quRRmtpRVKoodidFir { &dbFirma, &trRRmtpFir };
    db::Query quRRmtpTegAladFir { &dbFirma, &trRRmtpFir };
    db::Query quRRmtpTehPartneridFir { &dbFirma, &trRRmtpFir };
    db::Query quPvvPartVast { &dbFirma, &trBaasAndmed };
    db::Query quUusKuupaev { &dbFirma, &trReskKorras };
    db::Query quFirmaAru { &dbFirma, &trFirmaAru };
    db::Query quYldTrykiVorm { &dbMainData, &trDefault };
    db::Query quFirTrykiVorm { &dbFirma, &trBuild };
    db::Query quYldLAru { &dbMainData, &trDefault };
    db::Query quFirLAru { &dbFirma, &trBuild };

    // Made with the module: the SQL, keys and rules of the datasets above.
    struct TFinanceParts {
        explicit TFinanceParts(TdmTolvarMainData *dm);
    };
    TFinanceParts FinanceParts { this };
    // --- end finance module finance
};

// The one instance: dmMainData points at it from the module's construction;
// the application fills dmTolvarMainData when it makes the module. Both are
// cleared when it is destroyed.
extern TdmMainData *dmMainData;
extern TdmTolvarMainData *dmTolvarMainData;
