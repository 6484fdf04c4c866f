/*
 * Builds the demo data of a leasing company for the supervisor's reports, in two databases and a
 * list of journal entries. The report definitions go into the common database and point by number
 * at rows of the general statements. The contracts, consumers and accounts go into the company
 * database, and the journal entries are only returned, for the caller to book. One table of
 * credits feeds both the payment schedules and the entries, so the two agree on dates and sums.
 * Ids are written out by hand, and the generators are then moved on by the number of ids used.
 */
#include "programs/tolvar-admin/demofi.h"
#include "programs/tolvar-admin/demorows.h"

#include "programs/tolvar-admin/demostatements.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QStringList>
#include <QVariant>

#include <algorithm>
#include <iterator>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace leasingdemo
{

using namespace statementrows;

// The claims of the consumer credits apart from the other receivables, and
// the loans the credits are financed with.
const StatementRow kPortfolioStatement[] = {
    { 1, "", nullptr, "'<#PER_LOPP#>", "'<#V_PER_LOPP#>", TitleRow | Bold },
    { 10, "Tarbijakrediidi lepingute jäägid", "1300", "LoppsaldoBPK", "VPLoppSaldoBPK", 0 },
    { 20, "Tähtaja ületanud põhiosa", "1310", "LoppsaldoBPK", "VPLoppSaldoBPK", 0 },
    { 30, "Tähtaja ületanud intressid ja sissenõudmiskulud", "1320..1339", "LoppsaldoBPK", "VPLoppSaldoBPK",
        0 },
    { 40, "Tarbijakrediidi nõuded kokku", nullptr, "R10:Sum1+R20:Sum1+R30:Sum1", "R10:Sum2+R20:Sum2+R30:Sum2",
        Bold },
    { 50, "Muud nõuded", "1100..1299;1340..1499", "LoppsaldoBPK", "VPLoppSaldoBPK", 0 },
    { 60, "Laenukohustused", "2500..2999", "LoppsaldoBPK", "VPLoppSaldoBPK", Negate },
};

struct FiRow {
    const char *symbol;
    const char *text;
    // Read as statement, row and column: Yld5:R40:Sum1 is the first sum of row 40 of the portfolio
    // statement, itself the total of rows 10, 20 and 30. Renumbering a statement row means
    // changing the formulas that name it.
    const char *formula;
};

// The supervisor's rows and the sums of the general statements that value
// them: the balance sheet (1), the income statement (2) and the portfolio.
const FiRow kBalanceRows[] = {
    { "A010", "Raha ja raha ekvivalendid", "Yld1:R30:Sum1" },
    { "A020", "Nõuded klientidele", "Yld5:R50:Sum1" },
    { "A030", "Liisingnõuded", "Yld5:R40:Sum1" },
    { "P010", "Laenukohustused", "Yld5:R60:Sum1" },
    { "P020", "Omakapital", "Yld1:R210:Sum1" },
};
const FiRow kIncomeRows[] = {
    { "T010", "Intressi- ja teenustasutulu", "Yld2:R10:Sum1" },
    { "T020", "Tegevuskulud ja nõuete allahindlus", "Yld2:R40:Sum1" },
    { "T030", "Aruandeperioodi kasum (kahjum)", "Yld2:R120:Sum1" },
};

// The accounts beside the starting chart.
const struct {
    const char *number;
    const char *name;
    // Accounts of group 1 get one sub-account for each consumer in fillDemoLeasing; those with 0
    // get none, and their entry rows carry sub-account 0.
    int group; // sub-account group: 1 partners
} kAccounts[] = {
    { "1300", "Tarbijakrediidi nõuded", 1 },
    { "1310", "Tähtaja ületanud põhiosa", 1 },
    { "1320", "Tähtaja ületanud intressid", 1 },
    { "1330", "Sissenõudmiskulude nõuded", 1 },
    { "2500", "Pikaajalised laenukohustused", 0 },
    { "4300", "Intressitulu", 0 },
    { "4310", "Sissenõudmiskulude tulu", 0 },
    { "6000", "Mitmesugused tegevuskulud", 0 },
    { "6800", "Lootusetud laenunõuded", 0 },
};

// One code in three places that must agree: the cash-flow class, the company parameter
// LAENU_ANDMINE_RVKL and the claim row of each loan payout.
const char kDisbursement[] = "LA";

// The company parameters of the supervisor's reports.
const char *const kParams[][2] = {
    { "FI_ARUANDESUBJEKTI_KOOD", "10000002" },
    { "LEPINGUJAAGID", "1300" },
    { "LAENU_ANDMINE_RVKL", kDisbursement },
    { "POHIOSA_YLE_AJA", "1310" },
    { "INTRESSID_YLE_AJA", "1320" },
    { "FI_SISSENOUDMISKULUD_KONTOD", "1330" },
    { "FI_SISSENOUDMISKULUD_SUUND", "D" },
    { "LAENU_MAHAKANDMINE_KONTOD", "6800" },
    { "LAENU_MAHAKANDMINE_SUUND", "D" },
};

struct Consumer {
    // The ids must run from 1 without gaps, as the number of consumers is also stored as the last
    // sub-account number and added to the partner generator.
    int id; // partner and sub-account
    const char *firstName, *lastName, *personalCode;
};
const Consumer kConsumers[] = {
    { 1, "Mari", "Tamm", "48503120215" },
    { 2, "Jaan", "Kask", "37811050317" },
    { 3, "Liis", "Saar", "49207220424" },
};

// Finds the consumer by id, not by position in the table. An unknown id gives an empty name
// without an error, so each credit's consumer must be listed above.
QString consumerName(int id)
{
    for (const Consumer &c : kConsumers)
        if (c.id == id)
            return QString::fromUtf8(c.firstName) + QLatin1Char(' ') + QString::fromUtf8(c.lastName);
    return QString();
}

// A consumer credit: paid out on its start, repaid in equal monthly
// principal and interest from its first payment day; the schedule starts
// with the customer's own contribution.
struct Credit {
    int id;
    const char *number;
    int consumer;
    int kind; // the supervisor's credit type: 1 secured, 2 unsecured
    int paidOutBy; // the payment account choice of the disbursement
    QDate start, first;
    // The number of payments times the principal equals the amount, which nothing checks: 12
    // payments of 500 make the 6000 of the first credit.
    int payments;
    // The interest is a fixed sum for every instalment. It is not worked out from the rate, so
    // changing the rate alone leaves the schedule and the entries as they were.
    double amount, principal, interest, ownContribution;
    double rate, costRate; // percent a year
    // An empty QVariant leaves the value unknown, which differs from zero: the second credit has
    // no collateral ratio but a monthly income of 0.
    QVariant collateralRatio, monthlyIncome, paymentToIncome;
    // The day itself counts as paid. The first credit is paid from 2 March to 2 December 2026, ten
    // of its twelve instalments, so 1000 of its 6000 stays on account 1300.
    QDate paidUntil; // the last repayment booked
    QDate overdueUntil; // the instalments after it to this day are overdue
    QDate writtenOff; // the rest written off on this day
    // Where a history is given, its last rate equals the credit's current rate, as 9.5 followed by
    // 10.25 does for the first credit. An empty list writes no history.
    QList<QPair<QDate, double>> rates; // interest history
};

const QList<Credit> &credits()
{
    // Built at the first call and kept for the whole run, so the reference returned stays valid
    // for both callers.
    static const QList<Credit> list = {
        { 1, "TK-2026-001", 1, 1, 1, QDate(2026, 2, 2), QDate(2026, 3, 2), 12, 6000, 500, 40, 600, 10.25,
            11.2, 75, 1800, QVariant(), QDate(2026, 12, 2), {}, {},
            { { QDate(2026, 2, 2), 9.5 }, { QDate(2026, 9, 1), 10.25 } } },
        { 2, "TK-2025-014", 1, 1, 2, QDate(2025, 10, 1), QDate(2025, 11, 1), 24, 2400, 100, 14, 0, 14, 16.5,
            QVariant(), 0, 18, QDate(2026, 7, 1), QDate(2026, 12, 1), {}, {} },
        { 3, "TK-2026-007", 2, 2, 5, QDate(2026, 4, 15), QDate(2026, 5, 15), 36, 2880, 80, 45, 0, 18, 21.4,
            QVariant(), QVariant(), QVariant(), QDate(2026, 12, 15), {}, {}, { { QDate(2026, 4, 15), 18 } } },
        { 4, "TK-2025-006", 3, 2, 11, QDate(2025, 5, 2), QDate(2025, 6, 2), 15, 1500, 100, 20, 0, 19, 23,
            QVariant(), QVariant(), QVariant(), QDate(2025, 12, 2), {}, QDate(2026, 9, 30), {} },
    };
    return list;
}

// Adds to the generator's present value instead of setting it, so it matches the ids written by
// hand only when the generator started from zero, and a second run would add again. RDB$DATABASE
// has exactly one row, so the step is taken once. Firebird does not undo it on rollback.
void advance(db::Transaction &t, const char *sequence, int by)
{
    db::SqlStatement s(&t);
    // A generator's name cannot be a bound parameter, so it is put into the statement's text.
    s.setSQL(QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(QLatin1String(sequence)).arg(by));
    s.ExecQuery();
    s.Close();
}

// Writes one report type and its rows. The caller's mainId is raised before each use and carries
// over to the next type: the five balance rows take 1 to 5, the three income rows 6 to 8.
void fillFiType(db::Transaction &t, int typeId, const char *name, const char *code, const QString &chartKind,
    const FiRow *rows, int count, int &mainId)
{
    insertDemoRows(t, QStringLiteral("FI_ARU_TYYP"),
        { QStringLiteral("FI_ARU_TYYP_ID"), QStringLiteral("FI_ARU_NIMI"), QStringLiteral("FI_ARU_KOOD"),
            QStringLiteral("KPLAAN_ID"), QStringLiteral("KASUTUSEL_ALATES") },
        { { typeId, QString::fromUtf8(name), QString::fromLatin1(code), chartKind, QDate(2026, 1, 1) } });
    QList<QVariantList> main;
    for (int i = 0; i < count; ++i)
        main.append({ ++mainId, typeId, QString::fromLatin1(rows[i].symbol), QString::fromUtf8(rows[i].text),
            QString::fromLatin1(rows[i].formula) });
    insertDemoRows(t, QStringLiteral("FI_ARU_MAIN"),
        { QStringLiteral("FI_ARU_MAIN_ID"), QStringLiteral("FI_ARU_TYYP_ID"), QStringLiteral("ROW_SYMBOL"),
            QStringLiteral("SELGITUS"), QStringLiteral("FORMULA_STRING") },
        main);
}

} // namespace leasingdemo
} // namespace

void fillDemoFiReports(db::Transaction &t, const QString &chartKind)
{
    using namespace leasingdemo;
    storeGeneralStatement(t, DemoFiPortfolioStatementId, QStringLiteral("Laenuportfell"),
        demoStatementBytes(QStringLiteral("Laenuportfell"), kPortfolioStatement), chartKind);
    // The general formulas; a company may map a row to a sum of its own.
    int mainId = 0;
    fillFiType(t, 1, "Bilanss", "6101", chartKind, kBalanceRows, int(std::size(kBalanceRows)), mainId);
    fillFiType(t, 2, "Kasumiaruanne", "6102", chartKind, kIncomeRows, int(std::size(kIncomeRows)), mainId);
    advance(t, "GEN_FI_ARU_TYYP_ID", 2);
    // By now mainId is the last row id used, 8, which is also the number of rows written.
    advance(t, "GEN_FI_ARU_MAIN_ID", mainId);
}

void fillDemoLeasing(db::Transaction &t)
{
    using namespace leasingdemo;
    QList<QVariantList> rows;
    for (const auto &a : kAccounts)
        rows.append({ QString::fromLatin1(a.number), QString::fromUtf8(a.name), a.group });
    insertDemoRows(t, QStringLiteral("KONTOPLAAN"),
        { QStringLiteral("KONTO_NR"), QStringLiteral("KONTO_NIMI"), QStringLiteral("AKG_ID") }, rows);
    insertDemoRows(t, QStringLiteral("RV_KLASS"), { QStringLiteral("RVK_ID"), QStringLiteral("NIMI") },
        { { QString::fromLatin1(kDisbursement), QStringLiteral("Väljastatud laenud") } });

    // The list still holds the accounts, which would otherwise go into the parameter table as
    // well.
    rows.clear();
    for (const auto &p : kParams)
        rows.append({ QString::fromLatin1(p[0]), QString::fromLatin1(p[1]) });
    insertDemoRows(t, QStringLiteral("SETUP_PARAMS"),
        { QStringLiteral("PARAM_NAME"), QStringLiteral("PARAM_STR_VALUE") }, rows);

    QList<QVariantList> partners, subs, links;
    for (const Consumer &c : kConsumers) {
        const QString name = consumerName(c.id);
        partners.append({ c.id, QString::number(1000 + c.id), name, QString::fromUtf8(c.firstName),
            QString::fromUtf8(c.lastName), QString::fromLatin1(c.personalCode), 1, 1, QStringLiteral("EE") });
        // Four of the accounts are in group 1, so three consumers give twelve sub-accounts.
        for (const auto &a : kAccounts)
            if (a.group == 1) subs.append({ QString::fromLatin1(a.number), c.id, name });
        // Ties the partner to the sub-account of the same number in group 1, which is why one id
        // can serve as both in the entries.
        links.append({ c.id, 1, c.id });
    }
    insertDemoRows(t, QStringLiteral("PARTNER"),
        { QStringLiteral("PART_ID"), QStringLiteral("KOOD"), QStringLiteral("NIMI"),
            QStringLiteral("EESNIMI"), QStringLiteral("PERENIMI"), QStringLiteral("ISIKUKOOD"),
            QStringLiteral("ISIKU_TYYP"), QStringLiteral("KLIENT"), QStringLiteral("RIIGI_KOOD") },
        partners);
    insertDemoRows(t, QStringLiteral("ALLKONTOD"),
        { QStringLiteral("KONTO_NR"), QStringLiteral("ALLKONTO_NR"), QStringLiteral("ALLKONTO_NIMI") }, subs);
    insertDemoRows(t, QStringLiteral("PART_AK_VAST"),
        { QStringLiteral("PART_ID"), QStringLiteral("AKG_ID"), QStringLiteral("ALLKONTO_NR") }, links);
    insertDemoRows(t, QStringLiteral("ALLKONTO_GR_NUMBRID"),
        { QStringLiteral("AKG_ID"), QStringLiteral("LAST_ID") }, { { 1, int(std::size(kConsumers)) } });
    advance(t, "PART_ID_GEN", int(std::size(kConsumers)));

    insertDemoRows(t, QStringLiteral("LEPINGU_LIIK"),
        { QStringLiteral("LEPINGU_LIIK_ID"), QStringLiteral("LEPINGU_KLASS"), QStringLiteral("NIMI") },
        { { 1, 1, QStringLiteral("Tarbijakrediit") } });
    // The ids 1, 2 and 3 are the ones the schedule rows below use for own contribution, principal
    // and interest.
    insertDemoRows(t, QStringLiteral("GR_SUMMAD"),
        { QStringLiteral("GR_SUM_ID"), QStringLiteral("GR_SUM_NIMI"), QStringLiteral("GR_SUM_TYYP") },
        { { 1, QStringLiteral("Sissemakse"), 1 }, { 2, QStringLiteral("Põhiosa"), 2 },
            { 3, QStringLiteral("Intress"), 3 } });

    QList<QVariantList> contracts, versions, schedule, history;
    for (const Credit &c : credits()) {
        const QString name = consumerName(c.consumer);
        contracts.append({ c.id, QString::fromLatin1(c.number), c.consumer, c.start });
        // The values go by position and must keep the order of the LEPING_ISE columns below. The
        // start date also serves as contract date and JOUST_KUUP. A credit not written off gets an
        // empty TYHIST_KUUP.
        versions.append({ c.id, 1, 0, 1, QStringLiteral("Tarbijakrediit"), 1, c.start, c.first, c.first.day(),
            c.consumer, name, c.payments, c.rate, c.amount, c.start, QStringLiteral("EUR"),
            QStringLiteral("EUR"), c.start, c.writtenOff.isValid() ? QVariant(c.writtenOff) : QVariant(),
            c.costRate, 1, c.kind, c.paidOutBy, c.collateralRatio, c.monthlyIncome, c.paymentToIncome,
            QString::fromLatin1(c.number) });
        // Written even when the contribution is 0, so each schedule has one row plus two for each
        // payment: 25 for the first credit.
        schedule.append({ c.id, c.start, 1, c.ownContribution });
        for (int i = 0; i < c.payments; ++i) {
            // Counted from the first payment day, not from the previous one, so a short month
            // would shift only its own date.
            const QDate day = c.first.addMonths(i);
            schedule.append({ c.id, day, 2, c.principal });
            schedule.append({ c.id, day, 3, c.interest });
        }
        for (const auto &[from, rate] : c.rates)
            history.append({ c.id, from, rate });
    }
    insertDemoRows(t, QStringLiteral("LEPING"),
        { QStringLiteral("LEPING_ID"), QStringLiteral("NIMI"), QStringLiteral("PART_ID"),
            QStringLiteral("SOLMITUD") },
        contracts);
    insertDemoRows(t, QStringLiteral("LEPING_ISE"),
        { QStringLiteral("LEPING_ID"), QStringLiteral("VERSIOON_L"), QStringLiteral("STATE"),
            QStringLiteral("LEPINGU_LIIK_ID"), QStringLiteral("LEPINGU_LIIK_NIMI"),
            QStringLiteral("LEPINGU_KLASS"), QStringLiteral("ALGUS"), QStringLiteral("ESIMENE"),
            QStringLiteral("MAKSEPAEV"), QStringLiteral("PART_ID"), QStringLiteral("PART_NIMI"),
            QStringLiteral("GRAAFIKU_PUNKTE"), QStringLiteral("INTRESS"), QStringLiteral("LAENUSUMMA"),
            QStringLiteral("LEPINGU_KUUP"), QStringLiteral("GRAAF_VAL"), QStringLiteral("ARV_VAL"),
            QStringLiteral("JOUST_KUUP"), QStringLiteral("TYHIST_KUUP"), QStringLiteral("KR_KULU_MAAR"),
            QStringLiteral("ON_TARBIJAKREDIIT"), QStringLiteral("KRED_LEP_TYYP_ID"),
            QStringLiteral("L_VM_PKONTO_VALIK"), QStringLiteral("LAENU_TAGATISE_SUHE"),
            QStringLiteral("KLIENDI_KUUSISSETULEK"), QStringLiteral("KUUMAKSE_SISSETULEKU_SUHE"),
            QStringLiteral("VIITE_NR") },
        versions);
    // Puts version 1 and state 0, the same as in LEPING_ISE, after the contract id. The new list
    // is complete before it replaces the row, so the old values can still be read.
    for (QVariantList &row : schedule)
        row = { row[0], 1, 0, row[1], row[2], row[3] };
    insertDemoRows(t, QStringLiteral("LEP_GRAAF"),
        { QStringLiteral("LEPING_ID"), QStringLiteral("VERSIOON_L"), QStringLiteral("STATE"),
            QStringLiteral("KUUP"), QStringLiteral("GR_SUM_ID"), QStringLiteral("SUMMA") },
        schedule);
    insertDemoRows(t, QStringLiteral("LEP_INTR_AJALUGU"),
        { QStringLiteral("LEPING_ID"), QStringLiteral("INTRESS_ALATES"), QStringLiteral("INTRESS") },
        history);
    advance(t, "LEPING_ID_GEN", int(credits().size()));
}

QList<DemoFiEntry> demoFiEntries()
{
    using namespace leasingdemo;
    QList<DemoFiEntry> entries;
    int document = 0; // numbered in date order at the end
    // The bank's 30000 equals the share capital of 5000 and the loan of 25000. Every entry below
    // must balance in the same way.
    entries.append({ QDate(2025, 1, 2), document++, QString(), QStringLiteral("Algsaldod"),
        { { QStringLiteral("1020"), 30000, 0, QStringLiteral("Pangakonto algsaldo") },
            { QStringLiteral("3000"), 0, 5000, QStringLiteral("Osakapital") },
            { QStringLiteral("2500"), 0, 25000, QStringLiteral("Pangalaen") } } });
    for (const Credit &c : credits()) {
        const QString name = consumerName(c.consumer);
        const QString number = QString::fromLatin1(c.number);
        // The claim row carries the cash-flow code; the empty braces before it stand for the due
        // day, which a payout does not have.
        entries.append({ c.start, document++, name, QStringLiteral("Laenu väljamakse: ") + number,
            { { QStringLiteral("1300"), c.amount, 0, QStringLiteral("Väljastatud laen"), c.consumer, c.id, {},
                  QString::fromLatin1(kDisbursement) },
                { QStringLiteral("1020"), 0, c.amount, QStringLiteral("Pangast välja") } } });
        // An instalment is repaid, overdue or not booked at all. The fourth credit books nothing
        // between its last repayment in December 2025 and its write-off.
        for (int i = 0; i < c.payments; ++i) {
            const QDate day = c.first.addMonths(i);
            if (day <= c.paidUntil) {
                entries.append({ day, document++, name, QStringLiteral("Osamakse: ") + number,
                    { { QStringLiteral("1020"), c.principal + c.interest, 0, QStringLiteral("Laekumine") },
                        { QStringLiteral("1300"), 0, c.principal, QStringLiteral("Põhiosa"), c.consumer,
                            c.id },
                        { QStringLiteral("4300"), 0, c.interest, QStringLiteral("Intress"), 0, c.id } } });
            } else if (c.overdueUntil.isValid() && day <= c.overdueUntil) {
                // Moved to the overdue claims with its due day, so that
                // its age can be told.
                entries.append({ day, document++, name, QStringLiteral("Tasumata osamakse: ") + number,
                    { { QStringLiteral("1310"), c.principal, 0, QStringLiteral("Tähtaja ületanud põhiosa"),
                          c.consumer, c.id, day },
                        { QStringLiteral("1300"), 0, c.principal, QStringLiteral("Põhiosa"), c.consumer,
                            c.id },
                        { QStringLiteral("1320"), c.interest, 0, QStringLiteral("Tähtaja ületanud intress"),
                            c.consumer, c.id, day },
                        { QStringLiteral("4300"), 0, c.interest, QStringLiteral("Intress"), 0, c.id } } });
            }
        }
        if (c.overdueUntil.isValid()) {
            // The day and the fee of 25 are fixed, not derived from the credit, so an overdue
            // credit must have missed an instalment before this day.
            entries.append(
                { QDate(2026, 11, 16), document++, name, QStringLiteral("Meeldetuletuskiri: ") + number,
                    { { QStringLiteral("1330"), 25, 0, QStringLiteral("Sissenõudmiskulu"), c.consumer, c.id },
                        { QStringLiteral("4310"), 0, 25, QStringLiteral("Meeldetuletuskirja tasu") } } });
        }
        if (c.writtenOff.isValid()) {
            double paid = 0;
            // Adds up the principal by the same test as the repayments above. Seven instalments of
            // 100 are paid on the fourth credit, so 800 of its 1500 is written off. Principal
            // moved to 1310 is not counted, so a credit to be written off keeps overdueUntil
            // empty.
            for (int i = 0; i < c.payments && c.first.addMonths(i) <= c.paidUntil; ++i)
                paid += c.principal;
            entries.append({ c.writtenOff, document++, name, QStringLiteral("Lootusetu nõue maha: ") + number,
                { { QStringLiteral("6800"), c.amount - paid, 0, QStringLiteral("Lootusetu laenunõue"), 0,
                      c.id },
                    { QStringLiteral("1300"), 0, c.amount - paid, QStringLiteral("Nõue maha kantud"),
                        c.consumer, c.id } } });
        }
    }
    for (int month = 1; month <= 12; ++month) {
        // The 28th exists in every month; December's costs come on the 15th because the books end
        // there.
        const QDate day(2026, month, month == 12 ? 15 : 28);
        entries.append({ day, document++, QString(), QStringLiteral("Kontori rent ja teenused"),
            { { QStringLiteral("6000"), 350, 0, QStringLiteral("Rent ja teenused") },
                { QStringLiteral("1020"), 0, 350, QStringLiteral("Pangast välja") } } });
    }
    // Entries of one day keep the order they were added in: on 15 December 2026 the third credit's
    // repayment comes before the office costs.
    std::stable_sort(entries.begin(), entries.end(),
        [](const DemoFiEntry &a, const DemoFiEntry &b) { return a.date < b.date; });
    // Replaces the provisional numbers, so the opening entry is 1 and the last of the 58 entries
    // is 58.
    for (int i = 0; i < entries.size(); ++i)
        entries[i].document = i + 1;
    return entries;
}

} // namespace admin
