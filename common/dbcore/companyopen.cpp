/*
 * Opens and closes the company database behind TdmMainData. Opening reads the company's row from
 * the company list, connects dbFirma with the file name and character set found there, then checks
 * the schema and switches off modules whose tables are absent. The results gather in a local
 * TOpenCompany that is assigned to the module after those steps have succeeded, so a failed open
 * hands over nothing. TdmTolvarMainData wraps both operations to keep FirLink and a document-type
 * cache in step with the open company.
 */
#include "common/dbcore/companyopen.h"

#include "common/dbcore/financecompanies.h"
#include "common/dbcore/firlink.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/referencecaches.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"

namespace
{

// A switch counts as on above zero, so 1 and 2 both read as on, while 0 and -1 read as off.
bool positive(const db::DataSet &ds, const char *column)
{
    return db::col::integer(ds, column) > 0;
}

// Shared by OpenCompany, which passes its local copy, and UpdateCompanyData, which passes the live
// members. The two reference parameters are there because these values are stored beside the
// company record, not in it. The data set must stand on the company's row.
void readCompanyRecord(
    const db::DataSet &ds, TCompanyRecord &r, int &assetDepreciationPeriod, int &regulationCountryKind)
{
    r.PREFIKS = db::col::text(ds, "PREFIKS");
    r.NIMI = db::col::text(ds, "NIMI");
    r.OMVORM = db::col::text(ds, "OMVORM");
    r.MARGE = db::col::text(ds, "MARGE");
    r.FIR_KOGUNIMI = db::col::text(ds, "FIR_KOGUNIMI");
    r.AADR = db::col::text(ds, "AADR");
    r.RIIGI_KOOD = db::col::text(ds, "RIIGI_KOOD").trimmed();
    // Trimmed before the next step because GetRegulationCountryKind compares exactly: "FI" gives
    // 1, but a padded "FI " would give -1.
    r.REGUL_RIIGI_KOOD = db::col::text(ds, "REGUL_RIIGI_KOOD").trimmed();
    regulationCountryKind = GetRegulationCountryKind(r.REGUL_RIIGI_KOOD);
    r.REGNR = db::col::text(ds, "REGNR");
    r.EVREGNR = db::col::text(ds, "EVREGNR");
    r.KMREGNR = db::col::text(ds, "KMREGNR");
    r.KMREG_KUUP = ds.FieldByName(QStringLiteral("KMREG_KUUP"))->AsDate();
    r.KMREG_KUSTUT_KUUP = ds.FieldByName(QStringLiteral("KMREG_KUSTUT_KUUP"))->AsDate();
    r.POSTAADR = db::col::text(ds, "POSTAADR");
    r.KONTORIAADR = db::col::text(ds, "KONTORIAADR");
    r.MAKAEG = db::col::integer(ds, "MAKAEG");
    r.EPOST = db::col::text(ds, "EPOST");
    r.WWW = db::col::text(ds, "WWW");
    r.JUHT_NIMI = db::col::text(ds, "JUHT_NIMI");
    r.JUHT_PERE = db::col::text(ds, "JUHT_PERE");
    r.ALLA_NIMI = db::col::text(ds, "ALLA_NIMI");
    r.ALLA_PERE = db::col::text(ds, "ALLA_PERE");
    r.RAAMV_NIMI = db::col::text(ds, "RAAMV_NIMI");
    r.RAAMV_PERE = db::col::text(ds, "RAAMV_PERE");
    r.TELEFON = db::col::text(ds, "TELEFON");
    r.FAX = db::col::text(ds, "FAX");
    assetDepreciationPeriod = db::col::integer(ds, "PV_AMORDI_PER");
    r.KAPITALI_LIIK_NIMI = db::col::text(ds, "KAPITALI_LIIK_NIMI");
    r.AKTSIAD_ARV = db::col::integer(ds, "AKTSIAD_ARV");
    r.AKTSIAD_ARV_REGTA = db::col::integer(ds, "AKTSIAD_ARV_REGTA");
    r.OSAKUD_ARV = db::col::integer(ds, "OSAKUD_ARV");
    r.OSAKUD_ARV_REGTA = db::col::integer(ds, "OSAKUD_ARV_REGTA");
    r.AKTSIAD_VAARTUS = ds.FieldByName(QStringLiteral("AKTSIAD_VAARTUS"))->AsFloat();
    r.AKTSIAD_VAARTUS_REGTA = ds.FieldByName(QStringLiteral("AKTSIAD_VAARTUS_REGTA"))->AsFloat();
    r.OSAKUD_NIMIVAARTUSED = db::col::text(ds, "OSAKUD_NIMIVAARTUSED");
    r.OSAKUD_NIMIVAARTUSED_REGTA = db::col::text(ds, "OSAKUD_NIMIVAARTUSED_REGTA");
}

// The switches of the company row (the first table of the opening).
void readCompanySettings(const TdmMainData &dm, const db::DataSet &ds, TOpenCompany &c)
{
    // The code as stored in the row, not as passed by the caller, is what a later OpenCompany
    // compares with to recognise the company that is already open.
    c.CompanyCode = db::col::text(ds, "FIR_KOOD");
    c.CompanyFileName = db::col::text(ds, "FILE_NAME");
    c.ChartId = db::col::text(ds, "KPLAAN_ID").trimmed();
    c.StateAccounting = db::col::integer(ds, "KPLAAN_LIIK_R") == 1;
    c.UsePersons = db::col::integer(ds, "USE_ISIK");
    c.ReferenceNumberLength = db::col::integer(ds, "VIITE_NR_PIKKUS");
    c.UsesSubledger = positive(ds, "KASUTA_RESK");
    c.UsesInvoiceBalances = positive(ds, "KASUTAB_ARVEL_SALDOSID");
    c.SecondLanguage = positive(ds, "KASUTA_TEIST_KEELT");
    c.ThirdLanguageLcid = db::col::integer(ds, "FIR_KEEL_3_ID");
    // For the firm's own employees the column is not consulted at all.
    c.PdfEmailAllowed = dm.UserIsOwnEmployee ? true : positive(ds, "PDF_EMAIL_LUBATUD");
    c.DirectDebitAllowed = positive(ds, "OTSEKORR_LUBATUD");
    // The raw level is kept next to the derived flag: a level of 2 leaves FinanceUseFull false,
    // and 3 alone sets it.
    c.FinanceUse = db::col::integer(ds, "KASUTA_FINANTS");
    c.FinanceUseFull = c.FinanceUse == 3;
    c.UsesWarehouse = positive(ds, "KASUTA_LADU");
    // This is just the setting of the row. probeTables may still clear it, as it may
    // UsesManagementModule and UsesLeasing.
    c.WebShopEnabled = positive(ds, "VEEBIPOOD_ON");
    c.UsesPayroll = positive(ds, "KASUTA_PALK");
    c.PayPeriodStart = db::col::integer(ds, "PALGAPERIOODI_ALGUS");
    c.UsesFixedAssets = positive(ds, "KASUTA_POHIVARA");
    // Not read from a column: true for a company whose row has been read, after OpenCompany reset
    // it to false.
    c.UsesAssetClasses = true;
    c.AccountRulesStrictFrom = ds.FieldByName(QStringLiteral("KONTOKL_KOHUST_RANGE_ALATES"))->AsDate();
    c.J2IsServing = positive(ds, "J2_ON_TEENINDAV");
    c.CompanyManager = db::col::text(ds, "HALDUR").trimmed();
    c.DocumentCleanupAllowed = positive(ds, "PUHASTA_DOK_LUBATUD");
    c.UsesManagementModule = positive(ds, "KASUTA_JUHT");
    c.UsesLeasing = positive(ds, "KASUTA_LIISINGUT");
    // Must be known before dbFirma connects, since it becomes the lc_ctype parameter of that
    // connection.
    c.CompanyCharset = dm.GetConnectionCharset(positive(ds, "ON_UNIKOOD"));
}

// Needs the switches from readCompanySettings in place, because it can turn them off but not on.
// With KASUTA_LIISINGUT at 1 and no LEPING_ISE table, UsesLeasing ends up false. The names looked
// up must be upper case, as ReadUserTableNames delivers them.
void probeTables(const QSet<QString> &tables, TOpenCompany &c)
{
    auto has = [&tables](const char *name) { return tables.contains(QLatin1String(name)); };
    // The web shop needs its key and its order table; its sessions are
    // looked for only then.
    c.HasWebShopOrders = has("W_ORDER_HEAD");
    c.WebShopEnabled = c.WebShopEnabled && c.HasWebShopOrders;
    if (c.WebShopEnabled) c.HasWebSessions = has("WEB_SESSIONS");
    c.HasLdrServiceTable = has("LDR_TEENUS");
    if (!c.HasLdrServiceTable) c.UsesManagementModule = false;
    c.HasContracts = has("LEPING_ISE");
    if (!c.HasContracts) c.UsesLeasing = false;
    c.HasCashRegisters = has("KASSAAPARAADID");
    c.HasGermanAccountMap = has("RMS_SA_KONTO_MAP");
}

// The table that PART_KONT.ISIK_ID refers to decides whether contact persons
// are partners.
const char *const ContactsTargetSql
    = "select rc2.rdb$relation_name\n"
      "from rdb$relation_constraints rc\n"
      "join rdb$index_segments iseg on iseg.rdb$index_name = rc.rdb$index_name\n"
      "join rdb$ref_constraints ref on ref.rdb$constraint_name = rc.rdb$constraint_name\n"
      "left join rdb$relation_constraints rc2\n"
      "  on rc2.rdb$constraint_name = ref.rdb$const_name_uq\n"
      "where rc.rdb$constraint_type = 'FOREIGN KEY'\n"
      "  and rc.rdb$relation_name = 'PART_KONT'\n"
      "  and iseg.rdb$field_name = 'ISIK_ID'";

// Schema facts whose reading may fail on an older company database without
// harm: what was not read keeps its value.
void readSchemaFacts(db::Transaction &trBuild, TOpenCompany &c)
{
    // Two nested handlers: the inner one absorbs a failed query so that the commit is still
    // reached, the outer one absorbs a failure of the transaction itself. Nothing thrown as
    // std::exception leaves here, so these facts cannot make an open fail.
    try {
        db::TransactionScope scope(trBuild, db::TransactionScope::Join);
        try {
            db::SqlStatement sql(&trBuild);
            sql.setSQL(QStringLiteral("SELECT GEN_ID(KAN_HEAD_ID_GEN,0) FROM RDB$DATABASE"));
            sql.ExecQuery();
            // A step of 0 reads the generator without advancing it. The limit is exclusive: 999999
            // gives false, 1000000 gives true.
            c.LargeEntryIds = !sql.Eof() && sql.AsLargeInt(0) > 999999;
            sql.Close();

            // No foreign key on PART_KONT.ISIK_ID gives true, a key to PARTNER gives true, and a
            // key to another table gives false. The false set here is what remains when the query
            // itself throws.
            c.ContactsArePartners = false;
            sql.setSQL(QString::fromLatin1(ContactsTargetSql));
            sql.ExecQuery();
            if (sql.Eof() || sql.IsNull(0)) {
                c.ContactsArePartners = true;
            } else {
                c.ContactsArePartners = sql.AsString(0).trimmed() == QLatin1String("PARTNER");
            }
            sql.Close();
        } catch (const std::exception &) {
        }
        // Committed also after a fact that could not be read: the reads
        // before it stand.
        scope.commit();
    } catch (const std::exception &) {
    }
}

} // namespace

// --- free functions ---------------------------------------------------------------

int GetRegulationCountryKind(const QString &countryCode)
{
    // The comparison is case-sensitive and does not trim, so callers pass a cleaned code. "SE",
    // for example, falls through to -1.
    if (countryCode.isEmpty() || countryCode == QLatin1String("EE")) return 0;
    if (countryCode == QLatin1String("FI")) return 1;
    return -1;
}

bool IsPlusMinusOne(int value)
{
    return value == 1 || value == -1;
}

QString CompanyDatabasePath(const QString &dataDir, const QString &fileName)
{
    QString path = dataDir;
    // An empty folder gets no separator, which leaves the bare file name. "D:\data" and "F1.FDB"
    // give "D:\data\F1.FDB", "/srv/data" gives "/srv/data/F1.FDB", and a folder that mixes both
    // signs gets "/".
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\')) && !path.endsWith(QLatin1Char('/'))) {
        const bool windowsStyle = path.contains(QLatin1Char('\\')) && !path.contains(QLatin1Char('/'));
        path += windowsStyle ? QLatin1Char('\\') : QLatin1Char('/');
    }
    return path + fileName;
}

QSet<QString> ReadUserTableNames(db::Transaction &transaction)
{
    db::SqlStatement sql(&transaction);
    // A null system flag is counted as 0, which keeps such tables in the result. Views are
    // recognised by their stored definition in rdb$view_blr.
    sql.setSQL(QStringLiteral("select rdb$relation_name from rdb$relations\n"
                              "where coalesce(rdb$system_flag, 0) = 0 and rdb$view_blr is null"));
    sql.ExecQuery();
    QSet<QString> names;
    while (!sql.Eof()) {
        // Firebird's system tables pad names with blanks; without the trim a lookup by plain name
        // would miss.
        names.insert(sql.AsString(0).trimmed().toUpper());
        sql.Next();
    }
    sql.Close();
    return names;
}

// --- TdmMainData -------------------------------------------------------------------

void TdmMainData::UpdateCompanyData(const db::DataSet &dataSet)
{
    // Refreshes the descriptive record, the depreciation period and the country kind of the live
    // module. The module switches and schema facts are left as the last open found them.
    readCompanyRecord(dataSet, Company, AssetDepreciationPeriod, RegulationCountryKind);
}

// Throws when the company is unknown, has no database file or cannot be connected. A different
// company that was open has been closed by then, so after such a failure no company is open.
void TdmMainData::OpenCompany(const QString &companyCode, const QString &userName, const QString &password,
    const QString &roleName, int /*reserved*/)
{
    // The open company again: its connection already runs under its role.
    if (CompanyOpen && companyCode == CompanyCode) return;
    if (CompanyOpen) CloseCompany();

    // Filled apart and handed over whole only when the company is open.
    TOpenCompany c = *this;
    c.CompanyRole = roleName;
    // The copy starts with the previous company's values, so what is set conditionally further
    // down has to be reset here. HasWebSessions, for one, is looked up just for a working web
    // shop, and LargeEntryIds may fail to be read.
    c.StateAccounting = false;
    c.UsesWarehouse = false;
    c.HasWebShopOrders = false;
    c.WebShopEnabled = false;
    c.HasWebSessions = false;
    c.HasLdrServiceTable = false;
    c.J2IsServing = false;
    c.HasContracts = false;
    c.LargeEntryIds = false;
    c.UsesSubledger = false;
    c.UsesInvoiceBalances = false;
    c.PdfEmailAllowed = false;
    c.DirectDebitAllowed = false;
    c.UsesPayroll = false;
    c.UsesFixedAssets = false;
    c.UsesAssetClasses = false;
    c.DocumentCleanupAllowed = false;
    c.AssetDepreciationPeriod = -1;

    // The company's row, read in the company-list transaction.
    {
        db::TransactionScope read(trFirmad, db::TransactionScope::Join);
        // Declared after the transaction scope and therefore destroyed before it: the query is
        // closed while its transaction still exists, also when one of the steps below throws.
        const auto closer = rtl::onScopeExit([this] {
            if (quSelectFor.Active()) quSelectFor.Close();
        });

        const QString sql = QStringLiteral("select * from KASUTAJA_FIRMAD_VIEW where FIR_KOOD = :FIR_KOOD");
        if (quSelectFor.sqlText() != sql) quSelectFor.setSQL(sql);
        quSelectFor.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(companyCode);
        quSelectFor.Open();
        // This check and the one for the file name come before dbFirma is touched, so its
        // connection settings need no restoring when they fail.
        if (quSelectFor.IsEmpty()) throw EAppError(_(QStringLiteral("Tundmatu firma kood")));
        readCompanySettings(*this, quSelectFor, c);
        readCompanyRecord(quSelectFor, c.Company, c.AssetDepreciationPeriod, c.RegulationCountryKind);
    }
    if (c.CompanyFileName.trimmed().isEmpty())
        throw EAppError(_(QStringLiteral("Firma andmebaasi fail on määramata")));

    // The company database, as the signed-in user under the company's role.
    const QString oldName = dbFirma.DatabaseName;
    // Kept for the handler below, which puts the name and parameters back after a failed connect.
    const QStringList oldParams = dbFirma.Params;
    dbFirma.Disconnect();
    try {
        const QString path = CompanyDatabasePath(DataDir, c.CompanyFileName);
        QStringList params;
        params << QStringLiteral("user_name=") + userName << QStringLiteral("password=") + password;
        // Without a role the parameter is left out altogether rather than passed empty.
        if (!roleName.isEmpty()) params << QStringLiteral("sql_role_name=") + roleName;
        params << QStringLiteral("lc_ctype=") + c.CompanyCharset;
        dbFirma.Params = params;
        const QString name = GetConnectDbName(path);
        // A server "srv" and the name "/data/f1.fdb" give "srv:/data/f1.fdb"; without a server the
        // name stands alone.
        dbFirma.DatabaseName = MainServer.isEmpty() ? name : MainServer + QLatin1Char(':') + name;
        // The parameters must be complete by now: the AfterConnect handler of dbFirma derives the
        // collation clause from lc_ctype.
        dbFirma.Connect();

        // Optional parts of the schema.
        {
            db::TransactionScope read(trBuild, db::TransactionScope::Join);
            const QSet<QString> tables = ReadUserTableNames(trBuild);
            read.commit();
            probeTables(tables, c);
        }
        readSchemaFacts(trBuild, c);

        // Works from the LCID read from the company row, and its code page result feeds the
        // character set on the next line.
        FindLanguageByLcid(c.ThirdLanguageLcid, c.ThirdLanguageCodePage, c.ThirdLanguageName);
        c.ThirdLanguageCharset = CodePageToCharset(c.ThirdLanguageCodePage);
        c.CompanyOnceFlag = false;
    } catch (...) {
        // A disconnect that fails here must neither replace the original error nor skip the
        // restoring of the old settings.
        try {
            dbFirma.Disconnect();
        } catch (...) {
        }
        dbFirma.DatabaseName = oldName;
        dbFirma.Params = oldParams;
        // The server's text alone does not say which company it was about.
        try {
            // Rethrown just to sort it by type: a database error gains the company code as
            // context, while other exceptions pass on unchanged.
            throw;
        } catch (const db::DbError &e) {
            throw e.withContext(_(QStringLiteral("Firma %1 avamine")).arg(companyCode.trimmed()));
        }
    }

    // The cast limits the assignment to the TOpenCompany part of the module. CompanyOpen follows
    // it, so the two calls after that already find the new company's fields.
    static_cast<TOpenCompany &>(*this) = c;
    CompanyOpen = true;
    LoadModuleLockDates();
    SyncCompanyLockCopy();
}

void TdmMainData::CloseCompany()
{
    // The flag is cleared before GetCompanyRegCountry is asked, so the country kind is worked out
    // with no company open. The remaining company fields keep their last values, and CompanyOpen
    // tells whether they still apply.
    if (!CompanyOpen) return;
    CompanyOpen = false;
    RegulationCountryKind = GetRegulationCountryKind(GetCompanyRegCountry());
    dbFirma.Disconnect();
}

// --- TdmTolvarMainData ---------------------------------------------------------------

void TdmTolvarMainData::OpenCompany(const QString &companyCode, const QString &userName,
    const QString &password, const QString &roleName, int reserved)
{
    // Dropped before the base class opens, so that a failed open leaves no link to the earlier
    // company. Reopening the same company also passes here and gets a new link, although the base
    // class returns early.
    FirLink.reset();
    TdmMainData::OpenCompany(companyCode, userName, password, roleName, reserved);
    if (CompanyOpen) {
        // Uses the code that the base class has just taken over from the row, so it has to come
        // after the base call.
        FirLink = std::make_shared<TFirLink>(this, FirLinkLibraryName(CompanyCode));
        // Every FindData caller gets the module's own answer when the
        // library has no lookup of its own.
        FinanceCompanies->BindFirLinkAnswer();
    }
}

// The resets run even when no company was open and the base call returned at once. Clearing the
// document-type cache keeps entries of this company from serving the next one.
void TdmTolvarMainData::CloseCompany()
{
    TdmMainData::CloseCompany();
    FirLink.reset();
    Caches->DokTyypCache.reset();
}
