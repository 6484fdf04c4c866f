#include "programs/tolvar-admin/demogroup.h"
#include "programs/tolvar-admin/demorows.h"

#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demodocwriter.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QList>
#include <QString>
#include <QVariant>

#include <algorithm>
#include <cmath>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace grouprows
{

double cents(double euros)
{
    return std::round(euros * 100) / 100;
}

// The chart's accounts by their first digit: the kind the group's chart
// reads (assets, liabilities and equity, income, expenses) and the class
// that is the account's parent in the hierarchy.
const struct {
    char digit;
    const char *kind;
    const char *className;
} kClasses[] = {
    { '1', "AKT", "Varad" },
    { '2', "PAS", "Kohustised" },
    { '3', "PAS", "Omakapital" },
    { '4', "TUL", "Tulud" },
    { '5', "KUL", "Kaubad, toore ja materjal" },
    { '6', "KUL", "Tegevuskulud" },
    { '7', "KUL", "Tööjõukulud" },
    { '8', "TUL", "Finantstulud ja -kulud" },
};

const struct {
    const char *code;
    const char *name;
} kKinds[] = {
    { "AKT", "Aktiva" },
    { "PAS", "Passiva" },
    { "TUL", "Tulud" },
    { "KUL", "Kulud" },
};

void fillAccountKinds(db::Transaction &t)
{
    for (const auto &k : kKinds)
        execDemo(t, QStringLiteral("INSERT INTO K_TYYP (KT_KOOD, KT_NIMI) VALUES (:P0, :P1)"),
            { QString::fromLatin1(k.code), QString::fromUtf8(k.name) });
    for (const auto &c : kClasses) {
        const QString digit(QLatin1Char(c.digit));
        execDemo(t, QStringLiteral("INSERT INTO K_KLASS (KL_KOOD, KL_NIMI) VALUES (:P0, :P1)"),
            { digit, QString::fromUtf8(c.className) });
        execDemo(t,
            QStringLiteral(
                "UPDATE KONTOPLAAN SET KT_KOOD = :P0, KL_KOOD = :P1 WHERE KONTO_NR STARTING WITH :P1"),
            { QString::fromLatin1(c.kind), digit });
    }
}

// The INF annex's accounts of the standard chart are not in the group's
// chart: the setup lists them without codes.
const char *const kUnmapped[] = { "1710", "21161", "2211" };
// Bank and VAT may change sides from month to month.
const char *const kSwitchover[] = { "1020", "2210" };

void fillAccountMap(db::Transaction &t)
{
    QStringList accounts;
    {
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral("SELECT KONTO_NR FROM KONTOPLAAN ORDER BY KONTO_NR"));
        for (s.ExecQuery(); !s.Eof(); s.Next())
            accounts << s.AsString(0).trimmed();
        s.Close();
    }
    for (const QString &account : accounts) {
        if (std::any_of(std::begin(kUnmapped), std::end(kUnmapped),
                [&](const char *a) { return account == QLatin1String(a); }))
            continue;
        const QChar digit = account.at(0);
        const bool balance = digit <= QLatin1Char('3');
        const QString ca = (digit == QLatin1Char('1') ? QStringLiteral("A")
                                   : balance          ? QStringLiteral("P")
                                                      : QStringLiteral("G"))
            + account;
        QVariant ct;
        if (!balance) {
            static const char *const costTypes[] = { "REV", "COGS", "OPEX", "PERS" };
            ct = QString::fromLatin1(costTypes[std::clamp(digit.digitValue() - 4, 0, 3)]);
        }
        const bool switchover = std::any_of(std::begin(kSwitchover), std::end(kSwitchover),
            [&](const char *a) { return account == QLatin1String(a); });
        execDemo(t,
            QStringLiteral("INSERT INTO RMS_SA_KONTO_MAP (KONTO_NR, ANALYSIS_CODE_CA, ANALYSIS_CODE_CT, "
                           "SWITCHOVER) VALUES (:P0, :P1, :P2, :P3)"),
            { account, ca, ct, switchover ? 1 : 0 });
    }
}

void fillParams(db::Transaction &t)
{
    const QString ownProduction
        = demoValue(t, QStringLiteral("SELECT MIN(ART_G_ID) FROM ART_GRUPP WHERE NIMI = 'Oma toodang'"))
              .toString();
    execDemo(t,
        QStringLiteral("INSERT INTO RMS_SA_PARAMS (CLIENT_ID, DEFAULT_OBJKL_KOOD, RE_KONTOD, PA_KONTOD, "
                       "HR_KONTOD, PRO_OMA_ART_GRUPID, TARGET_TYPE, FTP_HOST, FTP_USERNAME) "
                       "VALUES (:P0, :P1, :P2, :P3, :P4, :P5, 1, :P6, :P7)"),
        { QStringLiteral("DEMO1"), QStringLiteral("YLD"), QStringLiteral("1200;1710"),
            QStringLiteral("2010;2211"), QStringLiteral("7000..7220"), ownProduction,
            QStringLiteral("ftp://127.0.0.1:2121/"), QStringLiteral("rms") });
}

// The office keeps the payroll and its first employee, the warehouse the
// others: each person's pay cards post to the person's centre.
void fillPersonsCostCentres(db::Transaction &t)
{
    const QList<DemoPerson> &persons = demoPersons();
    for (int i = 0; i < persons.size(); ++i)
        execDemo(t, QStringLiteral("UPDATE ISIKU_KAARDID SET OBJKL_KOOD = :P0 WHERE I_K_ID = :P1"),
            { i == 0 ? QStringLiteral("KONTOR") : QStringLiteral("LADU"), persons[i].id });
}

struct Article {
    const char *id;
    int group;
    const char *name;
    const char *english;
    double price;
};

// Tools and building materials are bought in; the third group is the
// company's own production, which the group's product hierarchy leaves
// out. One name holds the file's separator.
const Article kArticles[] = {
    { "TR-100", 1, "Akutrell 18 V", "Cordless drill 18 V", 129 },
    { "TR-200", 1, "Nurklihvija 125 mm", "Angle grinder 125 mm", 74.5 },
    { "EM-010", 2, "Kipsplaat 12,5 mm", "Plasterboard 12.5 mm", 6.9 },
    { "EM-020", 2, "Montaaživaht 750 ml", "Mounting foam 750 ml", 8.4 },
    { "OT-001", 3, "Tööpink Meister", "Workbench Meister", 420 },
    { "OT-002", 3, "Riiulisüsteem; 5 riiulit", "Shelving; 5 shelves", 185 },
};

void fillArticles(db::Transaction &t)
{
    const QPair<const char *, const char *> groups[] = { { "Tööriistad", "Tools" },
        { "Ehitusmaterjalid", "Building materials" }, { "Oma toodang", "Own production" } };
    // The trading company's catalogue may hold a group of the name already,
    // under an id of its own: the goods go into the group of their name, not
    // of their number, lest the own production land among the services.
    QList<int> ids;
    for (const auto &[name, english] : groups) {
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ART_GRUPP (ART_G_ID, NIMI, NIMI_2) SELECT GEN_ID(GEN_ART_GRUPP_ID, 1), "
                "CAST(:P0 AS VARCHAR(100)), CAST(:P1 AS VARCHAR(100)) FROM RDB$DATABASE "
                "WHERE NOT EXISTS (SELECT 1 FROM ART_GRUPP WHERE NIMI = :P0)"),
            { QString::fromUtf8(name), QString::fromUtf8(english) });
        ids << demoValue(t, QStringLiteral("SELECT MIN(ART_G_ID) FROM ART_GRUPP WHERE NIMI = :P0"),
            { QString::fromUtf8(name) })
                   .toInt();
    }
    for (const Article &a : kArticles)
        execDemo(t,
            QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, NIMI_2, ART_G_ID, YHIK, BAASHIND, VAL_KOOD) "
                           "VALUES (:P0, :P1, :P2, :P3, 'tk', :P4, 'EUR')"),
            { QString::fromLatin1(a.id), QString::fromUtf8(a.name), QString::fromUtf8(a.english),
                ids.value(a.group - 1), a.price });
    execDemo(t,
        QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, AADR, RIIGI_KOOD) "
                       "SELECT 1, 'Põhiladu', 'Kaupmehe 1, 10114 Tallinn', 'EE' FROM RDB$DATABASE "
                       "WHERE NOT EXISTS (SELECT 1 FROM OMA_LADU WHERE OMA_LADU_ID = 1)"));
    execDemo(t,
        QStringLiteral(
            "SELECT GEN_ID(OMA_LADU_ID_GEN, MAXVALUE(0, 1 - GEN_ID(OMA_LADU_ID_GEN, 0))) FROM RDB$DATABASE"));
}

} // namespace grouprows
} // namespace

void fillDemoGroupSales(db::Transaction &t, const QList<DemoGoodsSale> &invoices)
{
    using namespace grouprows;
    constexpr int articles = int(std::size(kArticles));
    for (int k = 0; k < invoices.size(); ++k) {
        const DemoGoodsSale &inv = invoices[k];
        // Sales invoices of the warehouse's own sales kind, found by their
        // number and type as any other warehouse document; each posts its
        // entry, the goods' cost with it, and is paid as the books say.
        DemoDocument invoice;
        invoice.kind = QStringLiteral("MYYK");
        invoice.documentNumber = inv.document;
        invoice.date = inv.date;
        invoice.partner = inv.partner;
        invoice.from = 1;
        invoice.number = inv.number;
        invoice.due = inv.due;
        invoice.name = QStringLiteral("Müügiarve");
        invoice.text = QStringLiteral("Müügiarve %1").arg(inv.document);
        invoice.extra = { { QStringLiteral("OBJKL_KOOD"), QStringLiteral("MYYK") } };
        invoice.paidInBooks = true;
        const QString rate = demoValue(t,
            QStringLiteral("SELECT FIRST 1 KOOD FROM KM_MAARAD WHERE MAAR = :P0 ORDER BY KM_ID"),
            { inv.vatPercent })
                                 .toString()
                                 .trimmed();
        const double first = cents(inv.net * 0.6);
        const struct {
            const Article &article;
            double sum;
        } rows[] = { { kArticles[k % articles], first },
            { kArticles[(k + 3) % articles], cents(inv.net - first) } };
        for (const auto &row : rows) {
            const int quantity = std::max(1, int(std::lround(row.sum / row.article.price)));
            DemoDocRow line { QString::fromLatin1(row.article.id), double(quantity), row.sum / quantity, 0,
                rate };
            // The first document's second row went out of the warehouse's
            // own budget.
            if (k == 0 && invoice.rows.size() == 1)
                line.extra = { { QStringLiteral("OBJKL_KOOD"), QStringLiteral("LADU") } };
            invoice.rows.append(line);
        }
        writeDemoDocument(t, invoice);
    }
}

// The general centre stands for rows without a centre; the sales
// department sells.
void fillDemoCostCentres(db::Transaction &t)
{
    const QPair<const char *, const char *> centres[] = {
        { "YLD", "Üldine" },
        { "MYYK", "Müügiosakond" },
        { "LADU", "Ladu" },
        { "KONTOR", "Kontor" },
    };
    for (const auto &[code, name] : centres)
        execDemo(t, QStringLiteral("INSERT INTO OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) VALUES (:P0, :P1)"),
            { QString::fromLatin1(code), QString::fromUtf8(name) });
}

void giveDemoCostCentres(QList<DemoEntry> &entries)
{
    for (DemoEntry &e : entries)
        for (QList<DemoRow> *rows : { &e.rows, &e.corrected })
            for (DemoRow &r : *rows) {
                if (r.account == QLatin1String("7000"))
                    r.costCentre = QStringLiteral("LADU");
                else if (r.account >= QLatin1String("7001") && r.account <= QLatin1String("7220"))
                    r.costCentre = QStringLiteral("KONTOR");
            }
}

void fillDemoGroupReporting(db::Transaction &t)
{
    using namespace grouprows;
    fillAccountKinds(t);
    fillAccountMap(t);
    fillArticles(t);
    fillParams(t);
    fillPersonsCostCentres(t);
}

} // namespace admin
