#include "programs/tolvar-admin/democompanies.h"

#include "programs/tolvar-admin/demoagents.h"
#include "programs/tolvar-admin/demoartgroups.h"
#include "programs/tolvar-admin/demoarticlereports.h"
#include "programs/tolvar-admin/demoarticles.h"
#include "programs/tolvar-admin/demoassetregisters.h"
#include "programs/tolvar-admin/demobankstatement.h"
#include "programs/tolvar-admin/democashorders.h"
#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demodesignedreports.h"
#include "programs/tolvar-admin/demodocwriter.h"
#include "programs/tolvar-admin/demoeinvoice.h"
#include "programs/tolvar-admin/demoemailtemplates.h"
#include "programs/tolvar-admin/demoemployees.h"
#include "programs/tolvar-admin/demofi.h"
#include "programs/tolvar-admin/demogroup.h"
#include "programs/tolvar-admin/demointrastat.h"
#include "programs/tolvar-admin/demointrastatform.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demonotes.h"
#include "programs/tolvar-admin/demopartnerprices.h"
#include "programs/tolvar-admin/demopayaccruals.h"
#include "programs/tolvar-admin/demopaycardkind.h"
#include "programs/tolvar-admin/demopayhistory.h"
#include "programs/tolvar-admin/demopaymonth.h"
#include "programs/tolvar-admin/demopayposting.h"
#include "programs/tolvar-admin/demopayregisters.h"
#include "programs/tolvar-admin/demopayroll.h"
#include "programs/tolvar-admin/demopaytaxes.h"
#include "programs/tolvar-admin/demopricelists.h"
#include "programs/tolvar-admin/demoregisters.h"
#include "programs/tolvar-admin/demoreminderform.h"
#include "programs/tolvar-admin/demoreminderletters.h"
#include "programs/tolvar-admin/demoreminders.h"
#include "programs/tolvar-admin/demosaleschannels.h"
#include "programs/tolvar-admin/demosalesreturn.h"
#include "programs/tolvar-admin/demostatements.h"
#include "programs/tolvar-admin/demostockcount.h"
#include "programs/tolvar-admin/demoterms.h"
#include "programs/tolvar-admin/demotills.h"
#include "programs/tolvar-admin/demotrade.h"
#include "programs/tolvar-admin/demotradebooks.h"
#include "programs/tolvar-admin/demounpaid.h"
#include "programs/tolvar-admin/demowarehouse.h"
#include "programs/tolvar-admin/demowarehouseinvoices.h"
#include "programs/tolvar-admin/demoworkingtime.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <functional>

namespace admin
{

namespace
{

// What every demo company's row says about the company itself.
QList<QPair<QString, QVariant>> commonSettings()
{
    return {
        { QStringLiteral("RIIGI_KOOD"), QStringLiteral("EE") },
        { QStringLiteral("REGUL_RIIGI_KOOD"), QStringLiteral("EE") },
        { QStringLiteral("HALDUR"), QStringLiteral("ADMIN") },
        { QStringLiteral("KASUTA_FINANTS"), 3 },
        { QStringLiteral("KASUTA_RESK"), 1 },
        { QStringLiteral("KASUTAB_ARVEL_SALDOSID"), 1 },
        { QStringLiteral("PDF_EMAIL_LUBATUD"), 1 },
        { QStringLiteral("VIITE_NR_PIKKUS"), 10 },
        { QStringLiteral("MAKAEG"), 14 },
        { QStringLiteral("KONTOKL_KOHUST_RANGE_ALATES"), QDate(2024, 1, 1) },
        { QStringLiteral("ON_UNIKOOD"), 1 },
    };
}

// The books of the leasing company in the shape the entries are posted in.
QList<DemoEntry> leasingEntries()
{
    QList<DemoEntry> entries;
    for (const DemoFiEntry &e : demoFiEntries()) {
        DemoEntry entry { e.date, e.document, e.partner, e.text, {}, {} };
        for (const DemoFiRow &r : e.rows) {
            DemoRow row { r.account, r.debit, r.credit, r.text, r.subAccount, {}, r.due };
            row.contract = r.contract;
            row.cashFlow = r.cashFlow;
            entry.rows << row;
        }
        entries << entry;
    }
    return entries;
}

} // namespace

QList<DemoCompany> demoCompanies()
{
    return {
        {{QStringLiteral("DEMO1"), QStringLiteral("Demo Kaubandus"), QStringLiteral("OÜ"),
          QStringLiteral("DEMO1.fdb"), startingChartId()},
         demoChart(),
         commonSettings() + QList<QPair<QString, QVariant>>{
             {QStringLiteral("REGNR"), QStringLiteral("10000001")},
             {QStringLiteral("KMREGNR"), QStringLiteral("EE100000001")},
             {QStringLiteral("KMREG_KUUP"), QDate(2015, 1, 1)},
             {QStringLiteral("AADR"), QStringLiteral("Kaupmehe 1, 10114 Tallinn")},
             {QStringLiteral("EPOST"), QStringLiteral("info@demo-kaubandus.example")},
             {QStringLiteral("TELEFON"), QStringLiteral("+372 600 0001")},
             {QStringLiteral("JUHT_NIMI"), QStringLiteral("Anne")},
             {QStringLiteral("JUHT_PERE"), QStringLiteral("Administraator")},
             {QStringLiteral("RAAMV_NIMI"), QStringLiteral("Rein")},
             {QStringLiteral("RAAMV_PERE"), QStringLiteral("Raamatupidaja")},
             {QStringLiteral("KASUTA_LADU"), 1},
             {QStringLiteral("KASUTA_PALK"), 1},
             {QStringLiteral("OTSEKORR_LUBATUD"), 1},
             // Its administrator sees "Hooldustoimingud" / "Puhasta".
             {QStringLiteral("PUHASTA_DOK_LUBATUD"), 1},
             // Its web shop is on; the program only asks whether a key is set.
             {QStringLiteral("WSHOP_APIKEY"), QStringLiteral("demo-veebipood")},
             // Its fixed assets depreciate by the month.
             {QStringLiteral("KASUTA_POHIVARA"), 1},
             {QStringLiteral("PV_AMORDI_PER"), 0},
         },
         {{0, QDate(2022, 12, 31)}},
         demoEntries(),
         true,
         // It reports its months to its corporate group and sells through
         // a shop till and a web shop.
         {QStringLiteral("groupreporting"), QStringLiteral("cashregisters"), QStringLiteral("weborders")}},
        {{QStringLiteral("DEMO2"), QStringLiteral("Demo Teenused"), QStringLiteral("AS"),
          QStringLiteral("DEMO2.fdb"), startingChartId()},
         startingChart().mid(0, 8),
         commonSettings() + QList<QPair<QString, QVariant>>{
             {QStringLiteral("REGNR"), QStringLiteral("10000002")},
             {QStringLiteral("AADR"), QStringLiteral("Teenuse 2, 51004 Tartu")},
             {QStringLiteral("EPOST"), QStringLiteral("info@demo-teenused.example")},
             {QStringLiteral("JUHT_NIMI"), QStringLiteral("Rein")},
             {QStringLiteral("JUHT_PERE"), QStringLiteral("Raamatupidaja")},
             {QStringLiteral("KASUTA_PALK"), 1},
             {QStringLiteral("PALGAPERIOODI_ALGUS"), 1},
             {QStringLiteral("KASUTA_POHIVARA"), 1},
             {QStringLiteral("PV_AMORDI_PER"), 1},
         },
         {},
         leasingEntries(),
         false,
         // A leasing company: its administrator maps the financial
         // supervisor's report rows, and its consumer credits are
         // reported to the supervisor.
         {QStringLiteral("leasing")}},
    };
}

// The trading company as its suppliers' e-invoices name it.
DemoEInvoiceBuyer demoEInvoiceBuyer()
{
    const DemoCompany company = demoCompanies().first();
    DemoEInvoiceBuyer buyer { company.company.name + QLatin1Char(' ') + company.company.legalForm, {}, {} };
    for (const auto &[column, value] : company.settings) {
        if (column == QLatin1String("REGNR")) buyer.registryCode = value.toString();
        if (column == QLatin1String("KMREGNR")) buyer.vatNumber = value.toString();
    }
    return buyer;
}

QList<User> demoUsers()
{
    return {
        { QStringLiteral("ADMIN"), QStringLiteral("ADMIN"), QStringLiteral("Anne"),
            QStringLiteral("Administraator"), QString(), true, true, true },
        { QStringLiteral("RAAMAT"), QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("Rein"),
            QStringLiteral("Raamatupidaja"), QString(), false, true, false },
        { QStringLiteral("LUGEJA"), QStringLiteral("LUGEJA"), QStringLiteral("Liis"),
            QStringLiteral("Lugeja"), QString(), false, false, false },
    };
}

// The sign-in role of each user in the common database.
QList<QPair<QString, QString>> demoSignInRoles()
{
    return {
        { QStringLiteral("ADMIN"), QStringLiteral("ADMINN") },
        { QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("ACCOUNTANT") },
        { QStringLiteral("LUGEJA"), QStringLiteral("READER") },
    };
}

QList<DemoAccess> demoAccess()
{
    return {
        { QStringLiteral("ADMIN"), QStringLiteral("DEMO1"), QStringLiteral("ADMINN"), false },
        { QStringLiteral("ADMIN"), QStringLiteral("DEMO2"), QStringLiteral("ADMINN"), false },
        { QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"), QStringLiteral("ACCOUNTANT"), false },
        { QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO2"), QStringLiteral("ACCOUNTANT"), false },
        { QStringLiteral("LUGEJA"), QStringLiteral("DEMO1"), QStringLiteral("ACCOUNTANT"), true },
    };
}

namespace
{

// The settings and lock dates of a registered company, in the common
// database.
void fillCompanyRow(const QString &path, const DemoCompany &company)
{
    db::Database database;
    setupConnection(database, path, Login());
    database.Connect();
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    if (!company.settings.isEmpty()) {
        QStringList assignments;
        for (const auto &setting : company.settings)
            assignments << setting.first + QStringLiteral(" = :") + setting.first;
        s.setSQL(QStringLiteral("UPDATE FIRMAD SET %1 WHERE FIR_KOOD = :FIR_KOOD_")
                     .arg(assignments.join(QStringLiteral(", "))));
        for (const auto &[column, value] : company.settings)
            s.ParamByName(column).setValue(value);
        s.ParamByName(QStringLiteral("FIR_KOOD_")).setAsString(company.company.code);
        s.ExecQuery();
        s.Close();
    }
    s.setSQL(QStringLiteral(
        "UPDATE OR INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI, SELGITUS)\n"
        "VALUES (:FIR_KOOD, :MOODULI_ID, :LUKUS_KUNI, :SELGITUS) MATCHING (FIR_KOOD, MOODULI_ID)"));
    for (const auto &[module, date] : company.locks) {
        s.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(company.company.code);
        s.ParamByName(QStringLiteral("MOODULI_ID")).setAsInteger(module);
        s.ParamByName(QStringLiteral("LUKUS_KUNI")).setAsDate(date);
        s.ParamByName(QStringLiteral("SELGITUS")).setAsString(QStringLiteral("Aasta aruanne esitatud"));
        s.ExecQuery();
        s.Close();
    }
    scope.commit();
    database.Disconnect();
}

} // namespace

void fillCommon(const QString &path)
{
    const Login owner;
    {
        db::Database database;
        setupConnection(database, path, owner);
        database.Connect();
        db::Transaction t(&database);
        db::TransactionScope scope(t);
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral(
            "INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI, KPLAAN_LIIK_R) VALUES (:ID, :NIMI, 0)"));
        s.ParamByName(QStringLiteral("ID")).setAsString(startingChartId());
        s.ParamByName(QStringLiteral("NIMI")).setAsString(startingChartName());
        s.ExecQuery();
        s.Close();
        fillGeneralChart(t);
        fillCountries(t);
        fillSharedRegisters(t, true);
        fillReportSets(t);
        fillDemoFiReports(t, startingChartId());
        fillDemoStatements(t, startingChartId());
        fillDemoDeclarations(t, startingChartId());
        fillDemoNotesCommon(t, startingChartId());
        fillDemoPayRegistersCommon(t);
        fillDemoEmployeeRates(t);
        fillDemoPayTaxes(t);
        fillDemoIntrastatRegisters(t);
        scope.commit();
        database.Disconnect();
    }
    for (const User &u : demoUsers())
        addUser(path, owner, u);
    const QList<DemoCompany> companies = demoCompanies();
    for (const DemoAccess &a : demoAccess()) {
        for (const DemoCompany &c : companies) {
            if (c.company.code == a.company)
                registerCompany(path, owner, c.company, a.user, a.role, a.reader);
        }
    }
    for (const DemoCompany &c : companies)
        fillCompanyRow(path, c);
    for (const auto &[user, role] : demoSignInRoles())
        grantRoles(path, owner, user, { role });
}

void addOptionalScripts(const QString &path, const DemoCompany &company, const QString &schemaDir)
{
    if (company.optionalScripts.isEmpty()) return;
    db::Database database;
    setupConnection(database, path, Login());
    database.Connect();
    for (const QString &name : company.optionalScripts) {
        const QString file = schemaDir + QStringLiteral("/company/optional/") + name + QStringLiteral(".sql");
        QFile script(file);
        if (!script.open(QIODevice::ReadOnly))
            throw AdminError(QStringLiteral("Cannot read %1: %2").arg(file, script.errorString()));
        db::executeScript(database, QString::fromUtf8(script.readAll()), name + QStringLiteral(".sql"));
    }
    grantReaderRights(database);
}

namespace
{

// Runs fill in one transaction on the company's file, as its owner, and
// commits what it wrote.
void inCompanyTransaction(
    const QString &path, const Login &owner, const std::function<void(db::Transaction &)> &fill)
{
    db::Database database;
    setupConnection(database, path, owner);
    database.Connect();
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    fill(t);
    scope.commit();
    database.Disconnect();
}

// The chart and the registers, and for the trading company its partners,
// employees, warehouses and the kinds its documents are made by: all that
// the entries and documents after it name.
void fillCompanyRegisters(db::Transaction &t, const DemoCompany &company)
{
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES (:KONTO_NR, :KONTO_NIMI)"));
    for (const auto &[nr, name] : company.chart) {
        s.ParamByName(QStringLiteral("KONTO_NR")).setAsString(nr);
        s.ParamByName(QStringLiteral("KONTO_NIMI")).setAsString(name);
        s.ExecQuery();
        s.Close();
    }
    setUpDemoAccounts(t);
    fillSharedRegisters(t, false);
    if (company.trades) {
        fillTrade(t);
        fillStatementPosting(t);
        fillDemoEInvoicePosting(t, demoEInvoiceSellers());
        QStringList personAccounts;
        for (const DemoAccount &a : demoAccounts()) {
            if (a.group == DemoPersonGroup) personAccounts << QString::fromLatin1(a.number);
        }
        fillDemoPersons(t, personAccounts);
        fillDemoNotesCompany(t);
        fillDemoPayRegisters(t);
        fillDemoPayCardKind(t);
        fillDemoEmployees(t, personAccounts);
        fillDemoWorkingTime(t);
        fillDemoPayHistory(t);
        fillDemoWarehouse(t);
        fillDemoArticleGroups(t);
        if (company.optionalScripts.contains(QStringLiteral("cashregisters"))) fillDemoTills(t);
        fillDemoEInvoiceIn(t);
        fillDemoPurchaseNeeds(t);
        if (company.optionalScripts.contains(QStringLiteral("weborders"))) fillDemoWebShop(t);
    }
    if (company.optionalScripts.contains(QStringLiteral("leasing"))) fillDemoLeasing(t);
    if (company.optionalScripts.contains(QStringLiteral("groupreporting"))) fillDemoCostCentres(t);
}

// The company's users get their roles in its database, and its accountant
// types its entries through the entry module.
void postCompanyBooks(const QString &path, const Login &owner, const DemoCompany &company)
{
    // The company connection runs under the role that the common database
    // names for the user, so the same role is granted here.
    for (const DemoAccess &a : demoAccess()) {
        if (a.company == company.company.code)
            grantRoles(path, owner, a.user, { companyDatabaseRole(a.role, a.reader) });
    }
    for (const DemoAccess &a : demoAccess()) {
        if (a.company == company.company.code && a.role == QLatin1String("ACCOUNTANT") && !a.reader) {
            QList<DemoEntry> entries = company.entries;
            if (company.optionalScripts.contains(QStringLiteral("groupreporting")))
                giveDemoCostCentres(entries);
            postDemoEntries(QFileInfo(path).dir().filePath(commonFileName()), path, company.company.code,
                company.company.fileName, a.user, a.role, entries);
            break;
        }
    }
}

// The trading company's documents, each through the module that owns it,
// in the order what they read was made; then its own copy of its locks.
void fillCompanyDocuments(db::Transaction &t, const DemoCompany &company)
{
    fillDemoArticles(t);
    fillDemoPriceLists(t);
    fillDemoPartnerPrices(t);
    fillDemoLDocs(t);
    // The opening stock comes first: the year's sales leave at the cost
    // it gives.
    fillDemoOpeningStock(t);
    fillDemoWarehouseInvoices(t, company.optionalScripts.contains(QStringLiteral("groupreporting")));
    fillDemoPaymentTerms(t);
    fillDemoPayroll(t);
    fillDemoPayMonth(t);
    fillDemoPayPosting(t);
    fillDemoPayAccruals(t);
    // The e-invoiced sales invoice copies the sales kind's form and
    // posting description.
    fillDemoEInvoiceOut(t);
    fillDemoSalesReturn(t);
    fillDemoRDocs(t);
    fillDemoKoondArved(t);
    // The orders copy the forms of the sales and purchase kinds and name
    // the catalogue's articles.
    fillDemoOrders(t);
    fillDemoStockCounts(t);
    fillDemoEInvoiceOutInvoices(t);
    // The designed reports sum the rows of all the documents above.
    fillDemoDesignedReports(t);
    fillDemoIntrastat(t);
    fillDemoIntrastatForm(t);
    fillDemoArticleReports(t);
    // The agents' customers and the cost checks' invoices, of articles
    // and partners of their own.
    fillDemoAgents(t);
    // The sales invoices' mail, on the agents' invoice kind.
    fillDemoEmailTemplates(t);
    // The reminder letters' kind, on the sales invoices' kind.
    fillDemoReminders(t);
    // The subledger: what the customers owe and what was paid.
    fillDemoUnpaid(t);
    fillDemoReminderForm(t);
    // A letter of that kind with its print form, for the letter list.
    fillDemoReminderLetters(t, kBooksUntil);
    // The fixed-asset module's registers, before its assets.
    fillDemoAssetRegisters(t);
    // The company's own copy of its locks, last: the books above were
    // written before the periods were closed.
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral(
        "UPDATE OR INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (:MOODULI_ID, :LUKUS_KUNI) "
        "MATCHING (MOODULI_ID)"));
    for (const auto &[module, date] : company.locks) {
        s.ParamByName(QStringLiteral("MOODULI_ID")).setAsInteger(module);
        s.ParamByName(QStringLiteral("LUKUS_KUNI")).setAsDate(date);
        s.ExecQuery();
        s.Close();
    }
}

} // namespace

void fillCompany(const QString &path, const DemoCompany &company)
{
    const Login owner;
    inCompanyTransaction(path, owner, [&company](db::Transaction &t) { fillCompanyRegisters(t, company); });
    postCompanyBooks(path, owner, company);
    // The group reporting reads the posted books, so its data comes last.
    if (company.optionalScripts.contains(QStringLiteral("groupreporting")))
        inCompanyTransaction(path, owner, [](db::Transaction &t) { fillDemoGroupReporting(t); });
    // What hangs on the catalogue's articles (extra properties, price lists,
    // special prices, the opening stock) comes after the group data, which
    // may bring articles and documents of its own.
    if (company.trades) {
        const DemoDocumentSession documents;
        inCompanyTransaction(
            path, owner, [&company](db::Transaction &t) { fillCompanyDocuments(t, company); });
    }
}

} // namespace admin
