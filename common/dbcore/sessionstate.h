#pragma once

// The signed-in user and the open company as plain values: the sign-in and
// the company opening fill them apart and hand them to the main data module
// whole.

#include <QDate>
#include <QString>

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

// The signed-in user: a value that the sign-in fills; the main data module
// holds it (TdmMainData derives from it, so its fields read as the module's).
struct TSignedInUser {
    QString UserName, UserPassword, AdminPassword;
    QString UserFirstName, UserLastName, UserCode, UserPhone, UserEmail, UserSmtpServer, UserFax;
    QString UserPersonCode;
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
