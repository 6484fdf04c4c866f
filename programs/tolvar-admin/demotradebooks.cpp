#include "programs/tolvar-admin/demotradebooks.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demonotes.h"
#include "programs/tolvar-admin/demopayhistory.h"
#include "programs/tolvar-admin/demoregisters.h"
#include "programs/tolvar-admin/demotrade.h"

#include <algorithm>

namespace admin
{

namespace
{

// What the trading company booked in one summary period before its
// invoices were kept here, in euros.
struct DemoSummaryPeriod {
    QDate end;
    const char *name;
    int vatPercent;
    qint64 goods, services, purchases, costOfGoods, rent, utilities, wages, bankFees;
};

// A year and eight months of summary books before the invoices, so that the
// statements have a comparison year. The VAT rate rose in July 2025.
const QList<DemoSummaryPeriod> &demoSummaryPeriods()
{
    static const QList<DemoSummaryPeriod> periods = {
        { QDate(2025, 3, 31), "I kvartal 2025", 22, 26500, 8200, 19800, 18900, 3000, 820, 11400, 38 },
        { QDate(2025, 6, 30), "II kvartal 2025", 22, 29800, 8900, 21500, 21200, 3000, 610, 11400, 41 },
        { QDate(2025, 9, 30), "III kvartal 2025", 24, 27400, 9300, 20300, 20100, 3000, 540, 11800, 40 },
        { QDate(2025, 12, 31), "IV kvartal 2025", 24, 33900, 9800, 24800, 25300, 3000, 790, 11800, 44 },
        { QDate(2026, 3, 31), "I kvartal 2026", 24, 27900, 9100, 20400, 19700, 3200, 860, 12300, 42 },
        { QDate(2026, 6, 30), "II kvartal 2026", 24, 31200, 9600, 22600, 22400, 3200, 630, 12300, 45 },
        { QDate(2026, 8, 31), "juuli-august 2026", 24, 20100, 6400, 15300, 14900, 2130, 400, 8200, 30 },
    };
    return periods;
}

qint64 vatOf(qint64 netCents, int percent)
{
    return (netCents * percent + 50) / 100;
}

// The opening balances of 2025 and the summary entries up to the end of
// August 2026. The opening balances are what makes the money stand at the
// end of August where the invoices take over: 500 in the till and 25,000 in
// the bank, before what the holdings, the loan and the exports
// (demonotes.cpp) moved through the bank. The stock is the warehouse's, from
// its own opening documents.
QList<DemoEntry> summaryEntries()
{
    QList<DemoEntry> entries;
    qint64 bank = 0;
    int document = 901;
    for (const DemoSummaryPeriod &p : demoSummaryPeriods()) {
        const QString vatText = QStringLiteral("Käibemaks %1%").arg(p.vatPercent);
        // The register's code of a rate is the rate itself.
        const QString vatCode = QString::number(p.vatPercent);
        const QString period = QString::fromUtf8(p.name);
        const qint64 salesVat = vatOf((p.goods + p.services) * 100, p.vatPercent);
        const qint64 salesGross = (p.goods + p.services) * 100 + salesVat;
        // The period's sales were the shops' takings, from buyers not named.
        entries.append(
            { p.end, document++, QString::fromLatin1(kRetailCustomer), QStringLiteral("Müük, ") + period,
                { { "1020", euros(salesGross), 0, "Laekumised ostjatelt" },
                    { "4000", 0, double(p.goods), "Kaupade müük", 0, {}, {}, vatCode },
                    { "4100", 0, double(p.services), "Teenuste müük", 0, {}, {}, vatCode },
                    { "2210", 0, euros(salesVat), vatText, 0, {}, {}, vatCode } },
                {} });
        // The summary books keep no stock: the goods bought are the
        // period's cost, and the stock account is the warehouse's alone.
        const qint64 purchaseVat = vatOf(p.purchases * 100, p.vatPercent);
        entries.append({ p.end, document++, QString(), QStringLiteral("Kaupade ost, ") + period,
            { { "5000", double(p.purchases), 0, "Ostetud kaubad", 0, {}, {}, vatCode },
                { "1560", euros(purchaseVat), 0, "Sisend" + vatText.toLower(), 0, {}, {}, vatCode },
                { "1020", 0, euros(p.purchases * 100 + purchaseVat), "Tasutud tarnijatele" } },
            {} });
        const qint64 costVat = vatOf((p.rent + p.utilities) * 100, p.vatPercent);
        const qint64 costs = (p.rent + p.utilities + p.bankFees) * 100 + costVat;
        entries.append({ p.end, document++, QString(), QStringLiteral("Tegevuskulud, ") + period,
            { { "6100", double(p.rent), 0, "Ruumide rent", 0, {}, {}, vatCode },
                { "6500", double(p.utilities), 0, "Elekter", 0, {}, {}, vatCode },
                { "6200", double(p.bankFees), 0, "Pangateenused" },
                { "1560", euros(costVat), 0, "Sisend" + vatText.toLower(), 0, {}, {}, vatCode },
                { "1020", 0, euros(costs), "Pangast välja" } },
            {} });
        entries.append({ p.end, document++, QString(), QStringLiteral("Palgad, ") + period,
            { { "7000", double(p.wages), 0, "Palgad ja maksud" },
                { "1020", 0, double(p.wages), "Pangast välja" } },
            {} });
        // The tax board is paid on the 20th of the month after the period.
        // Settling the VAT accounts moves their balance, no turnover: the
        // rows carry the code of what is not a turnover, which no line of
        // the return reads.
        const qint64 inputVat = purchaseVat + costVat;
        entries.append({ QDate(p.end.year(), p.end.month(), 1).addMonths(1).addDays(19), document++,
            QStringLiteral("Maksu- ja Tolliamet"), QStringLiteral("Käibemaksu tasumine, ") + period,
            { { "2210", euros(salesVat), 0, "Käibemaksukohustus", 0, {}, {}, kNotTurnoverVat },
                { "1560", 0, euros(inputVat), "Sisendkäibemaks", 0, {}, {}, kNotTurnoverVat },
                { "1020", 0, euros(salesVat - inputVat), "Tasutud maksuametile" } },
            {} });
        bank
            += salesGross - (p.purchases * 100 + purchaseVat) - costs - p.wages * 100 - (salesVat - inputVat);
    }
    // The stock's opening comes with the warehouse's opening documents.
    const qint64 till = 50000;
    const qint64 bankOpening = 2500000 - bank;
    entries.prepend({ QDate(2025, 1, 1), 1, QString(), QStringLiteral("Algsaldod"),
        { { "1000", euros(till), 0, "Kassa algsaldo" },
            { "1020", euros(bankOpening), 0, "Pangakonto algsaldo" }, { "3000", 0, 2500, "Osakapital" },
            { "3300", 0, euros(till + bankOpening - 250000), "Eelmiste perioodide jaotamata kasum" } },
        {} });
    return entries;
}

// The pay of a month before the payroll program kept it, per employee on
// the employee's sub-account, paid out at the month's end; the taxes stay
// due to the tax board.
QList<DemoEntry> payEntries(const QDate &month)
{
    using namespace declarationaccounts;
    const QDate end = month.addMonths(1).addDays(-1);
    const QString monthName = end.toString(QStringLiteral("MM.yyyy"));
    const int document = 700 + month.year() % 100 * 12 + month.month();
    DemoEntry wages { end, document, QString(), QStringLiteral("Palgaarvestus, ") + monthName, {}, {} };
    DemoEntry payout { end, document + 50, QString(), QStringLiteral("Palga väljamaks, ") + monthName, {},
        {} };
    for (const DemoPerson &p : demoPersons()) {
        const DemoPay pay = demoPay(p, month);
        const QString name = p.firstName + QLatin1Char(' ') + p.lastName;
        const int sub = p.subAccount();
        wages.rows << DemoRow { Wages, euros(pay.gross), 0, QStringLiteral("Põhipalk: ") + name, sub }
                   << DemoRow { WagesDue, 0, euros(pay.gross), QStringLiteral("Arvestatud palk"), sub }
                   << DemoRow { WagesDue, euros(pay.pension), 0, QStringLiteral("Kogumispension"), sub }
                   << DemoRow { PensionDue, 0, euros(pay.pension), QStringLiteral("Kogumispension"), sub }
                   << DemoRow { WagesDue, euros(pay.unemploymentPerson), 0,
                          QStringLiteral("Töötuskindlustusmakse"), sub }
                   << DemoRow { UnemploymentPersonDue, 0, euros(pay.unemploymentPerson),
                          QStringLiteral("Töötuskindlustusmakse"), sub }
                   << DemoRow { WagesDue, euros(pay.incomeTax), 0, QStringLiteral("Tulumaks"), sub }
                   << DemoRow { IncomeTaxDue, 0, euros(pay.incomeTax), QStringLiteral("Tulumaks"), sub }
                   << DemoRow { SocialTaxCost, euros(pay.socialTax), 0, QStringLiteral("Sotsiaalmaks") }
                   << DemoRow { SocialTaxDue, 0, euros(pay.socialTax), QStringLiteral("Sotsiaalmaks"), sub }
                   << DemoRow { UnemploymentCost, euros(pay.unemploymentEmployer), 0,
                          QStringLiteral("Töötuskindlustusmakse (tööandja)") }
                   << DemoRow { UnemploymentEmployerDue, 0, euros(pay.unemploymentEmployer),
                          QStringLiteral("Töötuskindlustusmakse (tööandja)"), sub };
        // The tax-free income used, on the memo accounts where the pay
        // orders keep it: at most what is left of the pay after the
        // person's contributions.
        const qint64 taxFree
            = std::min(demoTaxFreeCents(pay.gross, month), pay.gross - pay.pension - pay.unemploymentPerson);
        if (taxFree > 0)
            wages.rows << DemoRow { TaxFreeIncomeUsed, euros(taxFree), 0, QStringLiteral("Maksuvaba tulu"),
                sub } << DemoRow { TaxFreeIncomeContra, 0, euros(taxFree), QStringLiteral("Maksuvaba tulu") };
        payout.rows << DemoRow { WagesDue, euros(pay.net()), 0, QStringLiteral("Väljamakse: ") + name, sub };
        payout.rows << DemoRow { "1020", 0, euros(pay.net()), QStringLiteral("Pangast välja") };
    }
    return { wages, payout };
}

// What the declaration months book about pay: the wages of a month before
// the payroll program kept it, a fringe benefit with its taxes, a donation
// and a reception; the taxes stay due to the tax board. A month the
// program keeps has its pay from the program's cards and orders only
// (demopaycards.h), never from here as well.
QList<DemoEntry> payrollEntries()
{
    using namespace declarationaccounts;
    QList<DemoEntry> entries;
    for (const QDate &month : demoDeclarationMonths(demoToday())) {
        const QDate end = month.addMonths(1).addDays(-1);
        const QString monthName = end.toString(QStringLiteral("MM.yyyy"));
        const int document = 700 + month.year() % 100 * 12 + month.month();
        if (month < DemoPayHistoryFrom()) entries << payEntries(month);
        // A gift card as a fringe benefit: its income tax is rate/(100 -
        // rate) of it, and social tax is due on both.
        const qint64 benefit = 10000;
        const int rate = demoIncomeTaxPercent(end);
        const qint64 incomeTax = (benefit * rate + (100 - rate) / 2) / (100 - rate);
        const qint64 socialTax = ((benefit + incomeTax) * 33 + 50) / 100;
        entries.append(
            { end, document + 100, QString(), QStringLiteral("Erisoodustus: kinkekaart, ") + monthName,
                { { FringeBenefits, euros(benefit), 0, QStringLiteral("Kinkekaart töötajale") },
                    { "1020", 0, euros(benefit), QStringLiteral("Pangast välja") },
                    { FringeIncomeTax, euros(incomeTax), 0, QStringLiteral("Erisoodustuse tulumaks") },
                    { IncomeTaxDue, 0, euros(incomeTax), QStringLiteral("Erisoodustuse tulumaks") },
                    { FringeSocialTax, euros(socialTax), 0, QStringLiteral("Erisoodustuse sotsiaalmaks") },
                    { SocialTaxDue, 0, euros(socialTax), QStringLiteral("Erisoodustuse sotsiaalmaks") } },
                {} });
        entries.append({ end.addDays(-2), document + 150, QString(),
            QStringLiteral("Annetus ja kliendiüritus, ") + monthName,
            { { Gifts, 200, 0, QStringLiteral("Annetus: Toidupank") },
                { Receptions, 164.5, 0, QStringLiteral("Kliendiürituse toitlustus") },
                { "1020", 0, 364.5, QStringLiteral("Pangast välja") } },
            {} });
    }
    return entries;
}

// The entries behind the annual report's notes and the sales tax, on the
// sub-accounts of the partners they name.
QList<DemoEntry> noteEntries()
{
    const QList<DemoPartner> &partners = demoPartners();
    const auto subAccountOf = [&partners](const QString &name) {
        for (int i = 0; i < partners.size(); ++i) {
            if (QString::fromUtf8(partners[i].name) == name) return partnerSubAccount(i);
        }
        throw AdminError(QStringLiteral("No demo partner %1").arg(name));
    };
    QList<DemoEntry> entries;
    for (const DemoNoteEntry &n : demoNoteEntries()) {
        DemoEntry e { n.date, n.document, n.partner, n.text, {}, {} };
        for (const DemoNoteRow &r : n.rows) {
            DemoRow row { r.account, r.debit, r.credit, r.text,
                r.partner.isEmpty() ? 0 : subAccountOf(r.partner) };
            row.country = r.country;
            row.assetClass = r.assetClass;
            row.salesTax = r.salesTax;
            row.vatCode = r.vatCode;
            e.rows << row;
        }
        entries << e;
    }
    return entries;
}

} // namespace

// The books of the trading company: the summary books of 2025 and of 2026
// up to the end of August, then from September to the middle of December
// the invoices and their payments and the bank's fee each
// month, and an expense whose amount was corrected.
QList<DemoEntry> demoEntries()
{
    QList<DemoEntry> entries = summaryEntries();
    const QList<DemoPartner> &partners = demoPartners();
    for (const DemoInvoice &inv : demoInvoices()) {
        if (postedByWarehouse(inv)) continue;
        const DemoPartner &p = partners[inv.partner];
        const QString partner = partnerFullName(p);
        const int sub = partnerSubAccount(inv.partner);
        const QString vatText = QStringLiteral("Käibemaks %1%").arg(inv.vatPercent);
        DemoEntry e { inv.date, inv.document, partner, invoiceTitle(inv), {}, {}, inv.number };
        if (inv.sale) {
            e.rows << DemoRow { ledgerAccount(inv), euros(grossCents(inv)), 0, "Arve ostjale", sub,
                referenceName(inv), inv.due };
            const bool goods = inv.account.startsWith(QLatin1String("40"));
            e.rows << DemoRow { inv.account, 0, euros(inv.netCents),
                goods ? QStringLiteral("Kaupade müük") : QStringLiteral("Teenuste müük"), 0, {}, {},
                inv.vatCode, QString::fromLatin1(p.country) };
            if (vatCents(inv))
                e.rows << DemoRow { vatAccount(inv), 0, euros(vatCents(inv)), vatText, 0, {}, {},
                    inv.vatCode };
        } else {
            e.rows << DemoRow { inv.account, euros(inv.netCents), 0, invoiceTitle(inv), 0, {}, {},
                inv.vatCode };
            if (vatCents(inv))
                e.rows << DemoRow { vatAccount(inv), euros(vatCents(inv)), 0, "Sisend" + vatText.toLower(), 0,
                    {}, {}, inv.vatCode };
            e.rows << DemoRow { ledgerAccount(inv), 0, euros(grossCents(inv)), "Võlg tarnijale", sub,
                referenceName(inv), inv.due };
        }
        entries << e;
    }
    int bankDocument = 201;
    for (const DemoInvoice &inv : demoInvoices()) {
        if (inv.paid.isNull()) continue;
        const int sub = partnerSubAccount(inv.partner);
        DemoEntry e { inv.paid, bankDocument++, partnerFullName(partners[inv.partner]),
            (inv.sale ? QStringLiteral("Laekumine: ") : QStringLiteral("Tasutud: "))
                + invoiceTitle(inv).toLower(),
            {}, {} };
        if (inv.sale)
            e.rows = { { "1020", euros(grossCents(inv)), 0, "Pangale" },
                { ledgerAccount(inv), 0, euros(grossCents(inv)), "Arve tasutud", sub, referenceName(inv) } };
        else
            e.rows = { { ledgerAccount(inv), euros(grossCents(inv)), 0, "Arve tasumine", sub,
                           referenceName(inv) },
                { "1020", 0, euros(grossCents(inv)), "Pangast välja" } };
        entries << e;
    }
    // The till's cash sale of each month is the warehouse's document
    // (fillDemoWarehouseInvoices).
    for (int month = 9; month <= 11; ++month) {
        const QDate monthEnd = QDate(2026, month, 1).addMonths(1).addDays(-1);
        entries.append(
            { monthEnd, bankDocument++, QStringLiteral("Swedbank AS"), QStringLiteral("Pangateenuste tasu"),
                { { "6200", 12.5 + month, 0, "Kuutasu ja maksed" },
                    { "1020", 0, 12.5 + month, "Pangast välja" } },
                {} });
        // The month's wages, booked at its end as in the summary months; the
        // goods that left the stock are the warehouse documents' cost. From
        // the month the payroll program keeps on, the pay is its cards' and
        // orders' alone; the document number stays taken, so that the later
        // ones keep theirs.
        const QString monthName = monthEnd.toString(QStringLiteral("MM.yyyy"));
        if (monthEnd < DemoPayHistoryFrom())
            entries.append({ monthEnd, bankDocument, QString(), QStringLiteral("Palgad, ") + monthName,
                { { "7000", 4100, 0, "Palgad ja maksud" }, { "1020", 0, 4100, "Pangast välja" } }, {} });
        ++bankDocument;
    }
    entries.append(
        { QDate(2026, 10, 23), bankDocument++, partnerFullName(partners[13]), QStringLiteral("Kontoritarbed"),
            { { "6000", 80, 0, "Paber ja kaustad" }, { "1020", 0, 80, "Pangast välja" } },
            { { "6000", 85.5, 0, "Paber ja kaustad" }, { "1020", 0, 85.5, "Pangast välja" } } });
    // In each declaration month a printer bought at the shop and paid by
    // card from the bank account at once, with no payable: its input VAT is
    // claimed like any other, and its invoice is in the VAT return's annex.
    for (int i = 0; i < partners.size(); ++i) {
        if (qstrcmp(partners[i].name, "Kontoritarbed") != 0) continue;
        for (const QDate &month : demoDeclarationMonths(demoToday())) {
            QDate day(month.year(), month.month(), 17);
            while (day.dayOfWeek() > 5)
                day = day.addDays(-1);
            const qint64 net = 64000;
            const int percent = standardVatPercent(day);
            const QString code = QString::number(percent);
            const QString number = QStringLiteral("KO-K%1").arg(day.toString(QStringLiteral("yyMMdd")));
            entries.append({ day, bankDocument++, partnerFullName(partners[i]),
                QStringLiteral("Ostuarve nr ") + number + QStringLiteral(", tasutud kaardiga"),
                { { "6000", euros(net), 0, "Printer", 0, {}, {}, code },
                    { "1560", euros(vatOf(net, percent)), 0,
                        QStringLiteral("Sisendkäibemaks %1%").arg(percent), 0, {}, {}, code },
                    { "1020", 0, euros(net + vatOf(net, percent)), "Pangast välja" } },
                {}, number });
        }
    }
    entries << payrollEntries() << noteEntries();
    std::stable_sort(entries.begin(), entries.end(),
        [](const DemoEntry &a, const DemoEntry &b) { return a.date < b.date; });
    return entries;
}
} // namespace admin
