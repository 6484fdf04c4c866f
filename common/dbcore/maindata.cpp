/*
 * Sets up the two database connections with their transactions and area modules, and answers
 * questions about document folders, countries and holidays. The base constructor first makes the
 * areas, then builds their datasets, then sets the connection and transaction parameters; the
 * derived constructor repeats the make-then-build pattern for the finance areas and publishes the
 * module through dmMainData. The folder, country and holiday methods depend on CompanyOpen and the
 * open company's record, and fall back to shared or home-country values when these give nothing.
 * Destruction releases what other code reaches before the members themselves go.
 */
#include "common/dbcore/maindata.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/banks.h"
#include "common/dbcore/codetexts.h"
#include "common/dbcore/companies.h"
#include "common/dbcore/datepickers.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/inifiles.h"
#include "common/dbcore/params.h"
#include "common/dbcore/passwords.h"
#include "common/dbcore/printenvironment.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/dbcore/taxregisters.h"
#include "common/dbcore/tradelookups.h"
#include "common/dbcore/translinks.h"
#include "common/dbcore/usagestats.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/pdfexport.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include "platform/rtl/scopeguard.h"
#include <QDir>

QString JahText;
QString EiText;

TdmMainData *dmMainData = nullptr;
TdmTolvarMainData *dmTolvarMainData = nullptr;

// --- construction --------------------------------------------------------------

TdmMainData::TdmMainData(QObject *owner)
    : QObject(owner)
    , trDefault(&dbMainData)
    , trLogin(&dbMainData)
    , trFirmad(&dbMainData)
    , trYldParams(&dbMainData)
    , trIsikuKlassif(&dbMainData)
    , trBuild(&dbFirma)
    , trLookups(&dbFirma)
    , quLogin(&dbMainData, &trLogin)
    , quSelectFor(&dbMainData, &trFirmad)
    , sqlPyhad(&trYldParams)
{
    // Every area exists before any sets up its datasets: a set-up may hook
    // another area's datasets.
    Passwords = std::make_unique<TPasswordsModule>(*this);
    Rates = std::make_unique<TRatesModule>(*this);
    FieldHandlers = std::make_unique<TFieldHandlers>(*this);
    Params = std::make_unique<TParamsModule>(*this);
    UsageStats = std::make_unique<TUsageStatsModule>(*this);
    DatePickers = std::make_unique<TDatePickers>(*this);
    TaxRegisters = std::make_unique<TTaxRegistersModule>(*this);
    TradeLookups = std::make_unique<TTradeLookupsModule>(*this);
    GeneralChart = std::make_unique<TGeneralChartModule>(*this);
    Companies = std::make_unique<TCompaniesModule>(*this);
    Banks = std::make_unique<TBanksModule>(*this);
    TransLinks = std::make_unique<TTransLinksModule>(*this);
    // A second pass, in which FieldHandlers, DatePickers and TransLinks take no part. These calls
    // run before the derived constructor sets dmMainData, so a Build has to reach the module
    // through the owner reference its area was given.
    Passwords->Build();
    Rates->Build();
    Params->Build();
    UsageStats->Build();
    TaxRegisters->Build();
    TradeLookups->Build();
    GeneralChart->Build();
    Companies->Build();
    Banks->Build();

    // Until sign-in and company opening set their own parameters.
    dbMainData.Params = QStringList { QStringLiteral("lc_ctype=ISO8859_1") };
    dbMainData.DefaultTransaction = &trDefault;
    dbFirma.Params = QStringList { QStringLiteral("lc_ctype=ISO8859_1") };

    trDefault.Params = db::ReadCommittedNoWait();
    trFirmad.Params = db::ReadCommittedNoWait();
    trYldParams.Params = db::ReadCommittedNoWait();
    trIsikuKlassif.Params = db::ReadCommittedNoWait();
    // Unlike the nowait transactions above, which fail at once on a row locked by another
    // transaction, this one waits up to five seconds for the lock before the statement fails.
    trBuild.Params = QStringList { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("wait"), QStringLiteral("lock_timeout=5") };
    trLookups.Params = db::ReadCommittedReadOnly();

    quLogin.Name = QStringLiteral("quLogin");
    quSelectFor.Name = QStringLiteral("quSelectFor");

    // New detail rows take their keys from the master's parameters: the
    // dataset layer does that by itself, nothing to switch on.
    JahText = _(QStringLiteral("Jah"));
    EiText = _(QStringLiteral("Ei"));

    ForgetCompanyCardValues();
    UserCache = std::make_unique<TRecordList<KasutajaAndmed>>(true);
    PasswordMinLength = 5;
    PasswordNeedsLettersAndDigits = true;

    // Being a child of this object, it is deleted by the QObject base, after the module's own
    // members are gone; the destructor has nothing to do for it.
    MyQrPdfExport1 = new TMyQrPdfExport(this);
    MyQrPdfExport1->setObjectName(QStringLiteral("MyQrPdfExport1"));
    InstallPrintEnvironment(this);
}

// After this body the members go in reverse order of declaration, so the areas and their datasets
// are destroyed before the transactions and connections they work on. That depends on the
// connections standing first in the class.
TdmMainData::~TdmMainData()
{
    RemovePrintEnvironment(this);
    // The comparison keeps a module that is no longer the current one from clearing a pointer that
    // has moved on to another instance.
    if (dmMainData == this) dmMainData = nullptr;
}

void TdmMainData::ForgetCompanyCardValues()
{
    OldKASUTA_PALK = -1;
    OldKASUTA_POHIVARA = -1;
    OldKASUTAB_ARVEL_SALDOSID = -1;
}

TdmTolvarMainData::TdmTolvarMainData(QObject *owner)
    : TdmMainData(owner)
    , quKasutajaFirma(&dbMainData, &trFirmad)
    , trBaasAndmed(&dbFirma)
{
    Caches = std::make_unique<TReferenceCaches>(*this);
    CodeTexts = std::make_unique<TCodeTextsModule>(*this);
    Accounts = std::make_unique<TAccountsModule>(*this);
    FinanceCompanies = std::make_unique<TFinanceCompaniesModule>(*this);
    Finance = std::make_unique<TFinanceModule>(*this);
    Caches->Build();
    CodeTexts->Build();
    Accounts->Build();
    FinanceCompanies->Build();
    Finance->Build();

    // Set only here, after every Build of both constructors. Code that reads dmMainData therefore
    // finds a module whose areas are all made and built.
    dmMainData = this;
    quKasutajaFirma.Name = QStringLiteral("quKasutajaFirma");
    trBaasAndmed.Params = db::ReadCommittedWait();
}

// Left to the reverse order of declaration, Caches would go before FirLink; the explicit resets
// turn that round. FirLink is a shared pointer, so its reset gives up only this module's hold on
// the library.
TdmTolvarMainData::~TdmTolvarMainData()
{
    // The link library first, then the caches with their records; the base
    // frees the user cache.
    FirLink.reset();
    Caches->ValCache.reset();
    Caches->RiikCache.reset();
    Caches->DokTyypCache.reset();
    Caches->ProbleemiKontoCache.reset();
    if (dmTolvarMainData == this) dmTolvarMainData = nullptr;
}

// --- virtual operations -------------------------------------------------------

void TdmMainData::notAvailable(const char *operation) const
{
    throw EAppError(QStringLiteral("TdmMainData::%1 is not available").arg(QLatin1String(operation)));
}

int TdmMainData::DoLogin(const QString &, const QString &, const QString &)
{
    // notAvailable throws and is marked [[noreturn]], which is why no value is returned here.
    notAvailable("DoLogin");
}

double TdmMainData::GetRoundingPrecision(const QString &currency)
{
    return Rates->ReadRoundingPrecision(currency);
}

QString TdmMainData::ExpandDateText(const QString &text)
{
    return FieldHandlers->ExpandDateTextDefault(text);
}

QString TdmMainData::GetCorrIncomeAccount()
{
    return Rates->ReadCorrIncomeAccount();
}

QString TdmMainData::GetCorrExpenseAccount()
{
    return Rates->ReadCorrExpenseAccount();
}

void TdmMainData::SetInputText(db::Field *field, const QString &text)
{
    if (field) field->setAsString(text);
}

// --- settings files -------------------------------------------------------------

QString TdmMainData::GetIniFileName() const
{
    // The leading colons select the free function; without them the method would call itself
    // endlessly.
    return ::GetIniFileName();
}

QString TdmMainData::GetCompanyIniFileName() const
{
    return CompanyOpen ? ::GetCompanyIniFileName(CompanyCode) : QString();
}

QString TdmMainData::GetCompanyDocDir(bool raiseWhenMissing)
{
    QString dir;
    const QString companyFile = GetCompanyIniFileName();
    if (!companyFile.isEmpty())
        dir = TUTF8IniFile(companyFile)
                  .ReadString(IniSectionPreferences, IniKeyFirmadokKataloog, QString())
                  .trimmed();
    // Both settings are trimmed, so a value of blanks alone counts as not set. With the root
    // D:/docs and company code "17 ", an own employee gets the folder 17 under D:/docs, while any
    // other user gets D:/docs itself. A folder from the company file is used as it stands, without
    // the code.
    if (dir.isEmpty()) {
        const QString root = TUTF8IniFile(GetIniFileName())
                                 .ReadString(IniSectionPreferences, IniKeyFirmadokJuurkataloog, QString())
                                 .trimmed();
        // The installation firm keeps one folder per company under the root;
        // without an open company there is no company to add.
        if (UserIsOwnEmployee && !root.isEmpty() && CompanyOpen)
            dir = BuildFilePath(root, CompanyCode.trimmed());
        else
            dir = root;
    }
    if (dir.isEmpty() && raiseWhenMissing)
        throw EAppError(_(QStringLiteral("Firmadokumentide kataloog määramata!")));
    return dir;
}

QString TdmMainData::GetCompanyDocSubDir(const QString &subDir, bool raiseWhenMissing, bool createWhenMissing,
    bool askFirst, const QString &questionCaption)
{
    QString dir = GetCompanyDocDir(raiseWhenMissing);
    // Stops before the subfolder is joined, since a bare subfolder name would be a path relative
    // to the program's current directory.
    if (dir.isEmpty()) return dir;
    if (!subDir.isEmpty()) dir = BuildFilePath(dir, subDir);
    // An existing folder is returned without a question. When createWhenMissing is false, the
    // returned path may not exist.
    if (createWhenMissing && !QDir(dir).exists()) {
        if (askFirst) {
            const QString caption
                = questionCaption.isEmpty() ? _(QStringLiteral("Kinnita")) : questionCaption;
            QString text = _(QStringLiteral("Ei leia sihtkataloogi '%s'. Kas soovite selle luua?"));
            text.replace(QLatin1String("%s"), dir);
            // A caller that insists on a folder gets no No button, so the answer is either
            // creation or db::Abort, not an empty path.
            const int answer = ui::messageBox(
                ui::mtConfirmation, caption, text, raiseWhenMissing ? ui::mbOKCancel : ui::mbYesNoCancel);
            if (answer == ui::mrCancel) throw db::Abort();
            if (answer == ui::mrNo) return QString();
        }
        // A folder that cannot be made would only fail later, at the file.
        if (!QDir().mkpath(dir)) throw EAppError(_(QStringLiteral("Kataloogi '%1' ei saa luua")).arg(dir));
    }
    return dir;
}

// --- countries ---------------------------------------------------------------------

QString TdmMainData::GetHomeCountryCode() const
{
    return QStringLiteral("EE");
}

QString TdmMainData::GetDefaultCountryCode() const
{
    return GetHomeCountryCode();
}

QString TdmMainData::GetCompanyCountryCode() const
{
    if (CompanyOpen && !Company.RIIGI_KOOD.isEmpty()) return Company.RIIGI_KOOD;
    return GetHomeCountryCode();
}

// Does not fall back on RIIGI_KOOD: an open company with RIIGI_KOOD "FI" and an empty
// REGUL_RIIGI_KOOD gives "FI" from GetCompanyCountryCode but "EE" here.
QString TdmMainData::GetCompanyRegCountry() const
{
    if (CompanyOpen && !Company.REGUL_RIIGI_KOOD.isEmpty()) return Company.REGUL_RIIGI_KOOD;
    return GetDefaultCountryCode();
}

// --- holidays -----------------------------------------------------------------------

int TdmMainData::GetHolidays(QList<QDate> &dates, const QDate &first, const QDate &last)
{
    // The transaction stays open for the next call and the parameter reads.
    trYldParams.ensureStarted();
    // The statement is prepared on the first call and kept; later calls only give it new parameter
    // values.
    if (!sqlPyhad.Prepared()) {
        sqlPyhad.setSQL(QStringLiteral("SELECT KUUPAEV FROM PYHAD\n"
                                       "WHERE KUUPAEV between :PER_ALGUS AND :PER_LOPP\n"
                                       "AND RIIGI_KOOD = :RIIGI_KOOD"));
        sqlPyhad.Prepare();
    }
    sqlPyhad.ParamByName(QStringLiteral("PER_ALGUS")).setAsDate(first);
    sqlPyhad.ParamByName(QStringLiteral("PER_LOPP")).setAsDate(last);
    sqlPyhad.ParamByName(QStringLiteral("RIIGI_KOOD")).setAsString(GetCompanyRegCountry());

    // Set up before the query runs, so the cursor is closed on an error too and the kept statement
    // can be run again.
    const auto closer = rtl::onScopeExit([&] {
        if (sqlPyhad.Open()) sqlPyhad.Close();
    });

    // Counts only this call's rows, as the list is not cleared: three dates already there and two
    // holidays found leave five in the list and return 2. The query has no ORDER BY, so callers
    // can't rely on date order. When first is later than last, BETWEEN matches nothing and the
    // result is 0.
    int found = 0;
    sqlPyhad.ExecQuery();
    while (!sqlPyhad.Eof()) {
        dates.append(sqlPyhad.AsDate(0));
        ++found;
        sqlPyhad.Next();
    }
    return found;
}
