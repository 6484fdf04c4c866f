/*
 * Builds the demo company's partners and invoices in memory and writes the partners, their bank
 * accounts, sub-accounts and payment references to the database. A partner's place in the list is
 * its key: invoices hold that index, and partnerSubAccount turns it into the id used in the
 * tables. The invoices are computed from those places and the months by fixed arithmetic, once per
 * run, and shared by every caller. Accounts, VAT, totals and the choice between warehouse and
 * journal are derived from an invoice's fields when asked for, not stored with it.
 */
#include "programs/tolvar-admin/demotrade.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demoregisters.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QVariant>

#include <algorithm>

namespace admin
{

// The order of the entries is data: the index gives the partner's id and sub-account and also
// steers the dates, amounts and skipped months in demoInvoices. An entry inserted in the middle
// renumbers those after it and changes their invoices; one added at the end leaves the others' ids
// alone.
const QList<DemoPartner> &demoPartners()
{
    // Registry codes and account numbers stand here in raw form and are completed by
    // partnerRegistryCode and partnerAccount. A supplier needs an expense account, since
    // demoInvoices books its purchases there; a pure customer has nullptr.
    static const QList<DemoPartner> partners = {
        { "Mets ja Põld", "OÜ", false, true, false, "EE", "1034521", "Riia 18", "51010", "Tartu", 1,
            "2010345612", nullptr, 98000, "arved@metsjapold.example", "+372 7301 234" },
        { "Põhjala Ehitus", "AS", false, true, false, "EE", "1077230", "Peterburi tee 46", "11415", "Tallinn",
            2, "1022004512", nullptr, 245000, "raamatupidamine@pohjalaehitus.example", "+372 6050 112" },
        { "Saare Kalatööstus", "OÜ", false, true, false, "EE", "1129876", "Tallinna 61", "93815",
            "Kuressaare", 3, "7700456123", nullptr, 76000, "info@saarekala.example", "+372 4533 021" },
        { "Vooremaa Mööbel", "OÜ", false, true, false, "EE", "1145602", "Suur 12", "48306", "Jõgeva", 1,
            "2200871245", nullptr, 132000, "vooremaa@moobel.example", "+372 7762 400" },
        { "Pärnu Rannahotell", "AS", false, true, false, "EE", "1023387", "Ranna pst 5", "80010", "Pärnu", 4,
            "9600234511", nullptr, 58000, "arved@rannahotell.example", "+372 4478 900" },
        { "Kivi ja Puu", "OÜ", false, true, false, "EE", "1218840", "Tallinna 22", "71003", "Viljandi", 6,
            "4200011875", nullptr, 41000, "kivijapuu@post.example", "+372 4335 661" },
        { "Narva Metallitööd", "AS", false, true, false, "EE", "1060219", "Kreenholmi 40", "20104", "Narva",
            7, "1200345678", nullptr, 187000, "office@narvametall.example", "+372 3599 120" },
        { "Lõuna Aiandus", "OÜ", false, true, false, "EE", "1290315", "Jüri 9", "65608", "Võru", 8,
            "7500123098", nullptr, 29000, "aiandus@louna.example", "+372 7821 450" },
        { "Rakvere Pagar", "OÜ", false, true, false, "EE", "1187764", "Laada 16", "44310", "Rakvere", 1,
            "2201198834", nullptr, 35500, "pagar@rakvere.example", "+372 3227 300" },
        { "Kuusiku Talu", "OÜ", false, true, false, "EE", "1403328", "Kuusiku küla", "79631", "Rapla vald", 3,
            "7701002356", nullptr, 22000, "kuusiku@talu.example", "+372 5123 4567" },
        { "Helsingin Kauppatalo", "Oy", false, true, false, "FI", "2345671", "Mannerheimintie 12 B", "00100",
            "Helsinki", 10, "12345600987654", nullptr, 310000, "laskut@kauppatalo.example",
            "+358 9 1234 567" },
        { "Rīgas Būvmateriāli", "SIA", true, true, false, "LV", "40003456789", "Brīvības iela 88", "LV-1001",
            "Rīga", 12, "0551234567890", nullptr, 156000, "rekini@buvmat.example", "+371 6712 3456" },
        { "Hulgiladu", "AS", false, false, true, "EE", "1002345", "Peterburi tee 2", "11415", "Tallinn", 2,
            "1022012345", "1510", 212000, "arved@hulgiladu.example", "+372 6001 000" },
        { "Kontoritarbed", "OÜ", false, false, true, "EE", "1155508", "Pärnu mnt 139", "11317", "Tallinn", 1,
            "2200554433", "6000", 14500, "myyk@kontoritarbed.example", "+372 6555 010" },
        { "Teekaaslane Logistika", "OÜ", false, false, true, "EE", "1267731", "Vana-Narva mnt 7", "74114",
            "Maardu", 3, "7700889912", "6300", 36000, "arved@teekaaslane.example", "+372 6033 300" },
        { "Baltic Pakend", "OÜ", false, true, true, "EE", "1099642", "Kadaka tee 70", "12618", "Tallinn", 4,
            "9600778812", "1510", 47000, "info@balticpakend.example", "+372 6504 040" },
        { "Valgusti Energia", "AS", false, false, true, "EE", "1011256", "Lelle 22", "11318", "Tallinn", 2,
            "1022113344", "6500", 31000, "klient@valgusti.example", "+372 6155 155" },
        { "Tornimäe Kinnisvarahaldus", "OÜ", false, false, true, "EE", "1233670", "Tornimäe 5", "10145",
            "Tallinn", 1, "2200998877", "6100", 120000, "rent@tornimae.example", "+372 6606 060" },
        { "Tampereen Työkalu", "Oy", false, false, true, "FI", "1987654", "Hämeenkatu 25", "33200", "Tampere",
            11, "57123400123456", "1510", 89000, "myynti@tyokalu.example", "+358 3 2123 456" },
        { "Side ja Andmeside", "AS", false, false, true, "EE", "1094451", "Sõpruse pst 145", "13417",
            "Tallinn", 3, "7700334455", "6400", 8900, "arved@sidejaandmeside.example", "+372 6800 800" },
        { "Hanseatische Werkzeughandel", "GmbH", false, true, false, "DE", "123456789", "Speicherstadt 4",
            "20457", "Hamburg", 13, "200400000123456789", nullptr, 315000, "rechnung@werkzeughandel.example",
            "+49 40 1234 5678", true },
    };
    return partners;
}

// The legal form goes before the name or after it, as formFirst says: "SIA" leads the Latvian
// partner's name, "OÜ" follows an Estonian one. The table keeps the two apart because fillTrade
// stores them in separate columns.
QString partnerFullName(const DemoPartner &p)
{
    const QString name = QString::fromUtf8(p.name);
    const QString form = QString::fromUtf8(p.form);
    return p.formFirst ? form + QLatin1Char(' ') + name : name + QLatin1Char(' ') + form;
}

// Only Estonian and Finnish codes pass through a helper; those of other countries are returned as
// the table has them.
QString partnerRegistryCode(const DemoPartner &p)
{
    const QString code = QString::fromLatin1(p.registry);
    if (QLatin1String(p.country) == QLatin1String("EE")) return estonianRegistryCode(code);
    if (QLatin1String(p.country) == QLatin1String("FI")) return finnishBusinessId(code);
    return code;
}

// Built from the completed registry code, not from the raw one in the table, so the two numbers of
// a partner stay consistent.
QString partnerVatNumber(const DemoPartner &p)
{
    // For an Estonian partner the number is "10" and the six digits after the registry code's
    // first.
    const QString code = partnerRegistryCode(p);
    if (QLatin1String(p.country) == QLatin1String("EE"))
        return estonianVatNumber(QStringLiteral("10") + code.mid(1, 6));
    // Elsewhere it is the country code before the registry code without hyphens, so the Latvian
    // 40003456789 becomes LV40003456789.
    return QString::fromLatin1(p.country) + QString(code).remove(QLatin1Char('-'));
}

// The national account number as the partner writes it and its IBAN.
QPair<QString, QString> partnerAccount(const DemoPartner &p)
{
    // The table holds digits only. An Estonian number is split after its second digit, so
    // 2010345612 is passed on as 20 and 10345612.
    const QString number = QString::fromLatin1(p.account);
    if (QLatin1String(p.country) == QLatin1String("EE")) {
        QString bankCode;
        // The bank code comes from the bank with the partner's bankId. If no bank matched, the
        // code would stay empty and the IBAN would be built without it, so bankId must name an
        // entry of demoBanks.
        for (const DemoBank &b : demoBanks()) {
            if (b.id == p.bankId) bankCode = QString::fromLatin1(b.code);
        }
        const QString account = estonianAccount(number.left(2), number.mid(2));
        return { account, estonianIban(bankCode, account) };
    }
    // A Latvian account begins with the bank's four letters, which the table leaves out; for the
    // other foreign partners the number is already the whole national part.
    const QString bban
        = QLatin1String(p.country) == QLatin1String("LV") ? QStringLiteral("HABA") + number : number;
    const QString iban = ibanOf(QString::fromLatin1(p.country), bban);
    // Foreign partners have no separate national number, so the IBAN fills both places.
    return { iban, iban };
}

// A partner's sub-account in the partner group is its place in the list.
int partnerSubAccount(int index)
{
    return index + 1;
}

// The partner's own payment reference number.
QString partnerReferenceNumber(int index)
{
    // The leading digit keeps the kinds of reference apart: 1 for a sales invoice, 2 for a
    // partner, 3 for a purchase. The partner at index 0 gives 200000001, which with731 then
    // completes.
    return with731(QStringLiteral("2%1").arg(partnerSubAccount(index), 8, 10, QLatin1Char('0')));
}

// The company's own account at Swedbank.
QString ownAccount()
{
    return estonianAccount(QStringLiteral("22"), QStringLiteral("1023456789"));
}

QString ownIban()
{
    // Bank code 22 must match the one that fillTrade looks up for the company's own account.
    return estonianIban(QStringLiteral("22"), ownAccount());
}

// The receivable of a sale or the payable of a purchase.
QString ledgerAccount(const DemoInvoice &inv)
{
    using namespace declarationaccounts;
    // The annex flag is looked at first, so an annex invoice never lands on 1200 or 2010. The
    // tests for goods sales below rely on this to leave annex sales out.
    if (inv.annex) return QString::fromLatin1(inv.sale ? AnnexReceivables : AnnexPayables);
    return inv.sale ? QStringLiteral("1200") : QStringLiteral("2010");
}

// The output VAT of a sale or the input VAT of a purchase.
QString vatAccount(const DemoInvoice &inv)
{
    // Sales share one output VAT account, with or without the annex flag; only purchases have an
    // annex account of their own.
    if (inv.sale) return QStringLiteral("2210");
    return inv.annex ? QString::fromLatin1(declarationaccounts::AnnexInputVat) : QStringLiteral("1560");
}

// Turns a wished day of 2026 into a possible invoice date. A day past the month's end becomes the
// last day of the month.
QDate demoDay(int month, int day)
{
    const QDate d(2026, month, std::min(day, QDate(2026, month, 1).daysInMonth()));
    // Invoices fall on working days, and none after the last booked day.
    QDate w = d > kBooksUntil ? kBooksUntil : d;
    // Runs after the cap, so the result can only move further back from the last booked day. It
    // can also leave the month: 1 November 2026 is a Sunday and becomes Friday 30 October.
    while (w.dayOfWeek() > 5)
        w = w.addDays(-1);
    return w;
}

// The standard VAT rate of a day.
int standardVatPercent(const QDate &day)
{
    // The day of the change already has the new rate: 30 June 2025 gives 22 and 1 July 2025 gives
    // 24.
    return day < QDate(2025, 7, 1) ? 22 : 24;
}

namespace
{

// The taxed sales and purchases of the declaration months, each with its
// VAT code: home sales at the standard rate above the INF annex's
// threshold and one at 9%, goods to a buyer in Germany and services to one
// in Finland at 0%, and purchases at the standard rate. A home sale and a
// home purchase above the threshold are booked on the standard chart's
// accounts with its VAT codes, as books taken over from it are; the
// return's lines read them too. They are paid ten days
// after the invoice, by payments typed in.
QList<DemoInvoice> declarationInvoices()
{
    const QList<DemoPartner> &partners = demoPartners();
    // The lines below name partners rather than indexes, so they survive a reordering of the list.
    // The name must match the table byte for byte, without the legal form; a misspelt one throws
    // instead of booking to a wrong partner.
    auto partnerIndex = [&partners](const char *name) {
        for (int i = 0; i < partners.size(); ++i) {
            if (qstrcmp(partners[i].name, name) == 0) return i;
        }
        throw AdminError(QStringLiteral("No demo partner %1").arg(QString::fromUtf8(name)));
    };
    // One line of the monthly pattern; it is repeated for each declaration month with the same net
    // amount and wished day.
    struct Line {
        bool sale;
        const char *partner;
        int day;
        qint64 netCents;
        int vatPercent; // -1: the standard rate
        const char *account;
        bool annex = false;
    };
    const Line lines[] = {
        { true, "Põhjala Ehitus", 4, 245000, -1, "4000" },
        { true, "Narva Metallitööd", 11, 138050, -1, "4100" },
        { true, "Rakvere Pagar", 12, 42000, 9, "4000" },
        { true, "Hanseatische Werkzeughandel", 18, 315000, 0, declarationaccounts::EuGoodsSales },
        { true, "Helsingin Kauppatalo", 20, 120000, 0, declarationaccounts::EuServicesSales },
        { false, "Hulgiladu", 6, 180000, -1, "1510" },
        { false, "Kontoritarbed", 13, 24000, -1, "6000" },
        { true, "Vooremaa Mööbel", 24, 185000, -1, declarationaccounts::AnnexSales, true },
        { false, "Baltic Pakend", 26, 240000, -1, "1510", true },
    };
    QList<DemoInvoice> list;
    // The months depend on the demo's current day, so the number of invoices added here can differ
    // from one run to another.
    for (const QDate &month : demoDeclarationMonths(demoToday())) {
        // Counts sales and purchases together and starts anew each month.
        int n = 0;
        for (const Line &l : lines) {
            const int i = partnerIndex(l.partner);
            DemoInvoice inv;
            inv.sale = l.sale;
            // Year, month and place in the month make the number: the first line of January 2026
            // is 260101 and the sixth 260106. Two digits are kept for the place, so a month has
            // room for 99 lines. The six digits also keep clear of the four-digit numbers that
            // demoInvoices starts at 1101 and 5001.
            inv.document = (month.year() % 100 * 100 + month.month()) * 100 + ++n;
            inv.number = l.sale ? QString::number(inv.document)
                                : QStringLiteral("%1-%2")
                                      .arg(QString::fromUtf8(l.partner).left(2).toUpper())
                                      .arg(inv.document);
            // Keeps the partner's index, not its id; partnerSubAccount adds the one.
            inv.partner = i;
            inv.date = QDate(month.year(), month.month(), l.day);
            // The earliest line falls on the 4th, so going back at most two days never leaves the
            // declaration month. A line with day 1 or 2 could slip into the month before.
            while (inv.date.dayOfWeek() > 5)
                inv.date = inv.date.addDays(-1);
            inv.due = inv.date.addDays(14);
            inv.netCents = l.netCents;
            // Needs the final date, after the weekend step, because the standard rate depends on
            // the day.
            inv.vatPercent = l.vatPercent < 0 ? standardVatPercent(inv.date) : l.vatPercent;
            inv.annex = l.annex;
            // Ordinary invoices use the percentage itself as the VAT code, such as "24"; annex
            // invoices use the codes of the standard chart.
            if (!l.annex)
                inv.vatCode = QString::number(inv.vatPercent);
            else
                inv.vatCode
                    = QString::fromLatin1(inv.vatPercent == 9 ? declarationaccounts::AnnexReducedVat
                                                              : declarationaccounts::AnnexStandardVat);
            // The account set here also decides who posts the invoice: stockPurchase looks for
            // 1510, so a purchase moved to 5000 below stays with the journal.
            inv.account = QString::fromLatin1(l.account);
            // Goods bought before the warehouse kept them are the period's cost,
            // as the summary books have them, and so is the packaging bought
            // under the annex, which is used up rather than stocked.
            if (inv.account == QLatin1String("1510") && (inv.annex || inv.date < demoWarehouseStart()))
                inv.account = QStringLiteral("5000");
            inv.paymentReference = l.sale
                ? with731(QStringLiteral("1%1").arg(inv.document, 8, 10, QLatin1Char('0')))
                : with731(QStringLiteral("3%1%2").arg(i, 2, 10, QLatin1Char('0')).arg(inv.document));
            // Ten days is four days before the due date, so none of these is paid late.
            inv.paid = inv.date.addDays(10);
            inv.byStatement = false;
            list << inv;
        }
    }
    return list;
}

} // namespace

// Four months of sales and purchases. The older ones are paid on their due
// day or a little before; what falls due from late November on is open, and
// one October sale is overdue.
const QList<DemoInvoice> &demoInvoices()
{
    // The list is built on the first call and kept, so all callers see the same numbers, dates and
    // payments. The reference returned stays valid for the rest of the run.
    static const QList<DemoInvoice> invoices = [] {
        QList<DemoInvoice> list;
        const QList<DemoPartner> &partners = demoPartners();
        // Sales and purchases count separately and across all months, so the numbers follow the
        // order of the loops: by month, then by partner.
        int saleNumber = 1101;
        int purchaseDocument = 5001;
        for (int month = 9; month <= 12; ++month) {
            for (int i = 0; i < partners.size(); ++i) {
                const DemoPartner &p = partners[i];
                // Such a partner gets its invoices only from the list appended at the end. Its
                // index is still used up, so the others keep theirs.
                if (p.declarationsOnly) continue;
                const bool home = QLatin1String(p.country) == QLatin1String("EE");
                // Over four consecutive months each customer misses exactly one and so has three
                // sales. Index 3 is left out in September, since 3 + 9 is divisible by 4.
                if (p.customer && (i + month) % 4 != 0) {
                    DemoInvoice inv;
                    inv.sale = true;
                    inv.number = QString::number(saleNumber++);
                    inv.document = inv.number.toInt();
                    inv.partner = i;
                    // Asks for a day from 2 to 25, before demoDay moves it off a weekend.
                    inv.date = demoDay(month, 2 + (i * 5 + month) % 24);
                    inv.due = inv.date.addDays(14);
                    // The base amount is varied by up to 39 steps of 12.50 euros and by up to 99
                    // cents, the same on every run. For index 0 in September: 98000 + 37 * 1250 +
                    // 63 = 144313 cents.
                    inv.netCents
                        = p.baseCents + ((i * 37 + month * 53) % 40) * 1250 + (i * 13 + month * 7) % 100;
                    // Every invoice of this list is dated 2026, so the home rate can be fixed at
                    // 24; declarationInvoices has to ask standardVatPercent instead.
                    inv.vatPercent = home ? 24 : 0;
                    inv.vatCode = QString::number(inv.vatPercent);
                    // A buyer abroad is in another member state: its goods
                    // and services are the intra-Community supplies the
                    // return and the EU sales list read apart.
                    inv.account = home ? (i % 2 ? QStringLiteral("4100") : QStringLiteral("4000"))
                                       : QString::fromLatin1(i % 2 ? declarationaccounts::EuServicesSales
                                                                   : declarationaccounts::EuGoodsSales);
                    // Sale 1101 gives 100001101 before with731 completes it.
                    inv.paymentReference
                        = with731(QStringLiteral("1%1").arg(inv.document, 8, 10, QLatin1Char('0')));
                    // The customer at index 3 asks for 3 October, a Saturday, so the invoice is
                    // dated the 2nd and was due on the 16th. It stays open on purpose.
                    const bool overdue = month == 10 && i == 3;
                    // Payment comes up to four days before the due date, depending on the index.
                    // An open invoice simply has no paid date set.
                    if (inv.due < QDate(2026, 11, 20) && !overdue) inv.paid = inv.due.addDays(-(i % 5));
                    list << inv;
                }
                // A different divisor from the sales, so a supplier misses at most one of the four
                // months and some miss none.
                if (p.supplier && (i + month) % 5 != 0) {
                    DemoInvoice inv;
                    inv.sale = false;
                    inv.document = purchaseDocument++;
                    // The supplier's own number, apart from the running document number: index 12
                    // in September gives HU-2963, while its document is 5001.
                    inv.number = QStringLiteral("%1-%2")
                                     .arg(QString::fromUtf8(p.name).left(2).toUpper())
                                     .arg(2600 + month * 31 + i * 7);
                    inv.partner = i;
                    inv.date = demoDay(month, 1 + (i * 7 + month * 3) % 25);
                    // Suppliers at odd places give 14 days and those at even places 21, so
                    // purchases fall due at different distances.
                    inv.due = inv.date.addDays(i % 2 ? 14 : 21);
                    inv.netCents = p.baseCents + ((i * 29 + month * 17) % 20) * 850 + (i * 31 + month) % 100;
                    inv.vatPercent = home ? 24 : 0;
                    inv.vatCode = QString::number(inv.vatPercent);
                    inv.account = QString::fromLatin1(p.expenseAccount);
                    // The index is padded to two digits so that it cannot run into the document
                    // number: index 12 and document 5001 give 3125001. It is the supplier's
                    // reference, to be quoted when paying.
                    inv.paymentReference
                        = with731(QStringLiteral("3%1%2").arg(i, 2, 10, QLatin1Char('0')).arg(inv.document));
                    // Purchases are paid exactly on the due day; those due from 1 December on stay
                    // open.
                    if (inv.due < QDate(2026, 12, 1)) inv.paid = inv.due;
                    list << inv;
                }
            }
        }
        // Appended last, so the declaration invoices do not shift the numbers given above or the
        // reference ids that fillTrade counts off in list order.
        return list + declarationInvoices();
    }();
    return invoices;
}

// Rounds half a cent up in whole numbers: 144313 cents at 24% is 3463512, plus 50 and divided by
// 100 gives 34635. The added 50 rounds correctly only for amounts that are not negative.
qint64 vatCents(const DemoInvoice &inv)
{
    return (inv.netCents * inv.vatPercent + 50) / 100;
}

// Adds the rounded VAT rather than rounding a total of its own, so net and VAT always make up the
// gross amount to the cent.
qint64 grossCents(const DemoInvoice &inv)
{
    return inv.netCents + vatCents(inv);
}

// Meant for the last step, when a value is handed on; sums belong in whole cents, where nothing is
// lost to binary fractions.
double euros(qint64 cents)
{
    return cents / 100.0;
}

// A reference is named by the partner's sub-account and the document
// number, as the programs name the ones they add.
QString referenceName(const DemoInvoice &inv)
{
    // Sale 1101 of the partner at index 0 is named 1-1101. The partner's number in front keeps
    // equal invoice numbers of different suppliers apart.
    return QStringLiteral("%1-%2").arg(partnerSubAccount(inv.partner)).arg(inv.number);
}

// The invoices the warehouse posts as its own documents rather than the
// journal: the goods bought into stock and the goods sold out of it, each
// with its cost, from the warehouse's opening on.
bool stockPurchase(const DemoInvoice &inv)
{
    // Needs no date test for the declaration invoices, whose early and annex purchases were
    // already moved to 5000. Purchases of the monthly list count whatever their date.
    return !inv.sale && inv.account == QLatin1String("1510");
}

bool goodsSale(const DemoInvoice &inv)
{
    // The receivable account leaves out annex sales, and the revenue account leaves out the home
    // sales booked on 4100.
    return inv.sale && inv.account == QLatin1String("4000") && ledgerAccount(inv) == QLatin1String("1200")
        && inv.date >= demoWarehouseStart();
}

// Goods sent to a buyer in another member state leave the stock as the
// home sales' do, from the warehouse's opening on.
bool euGoodsSale(const DemoInvoice &inv)
{
    return inv.sale && inv.account == QLatin1String(declarationaccounts::EuGoodsSales)
        && ledgerAccount(inv) == QLatin1String("1200") && inv.date >= demoWarehouseStart();
}

// At most one of the three can hold for an invoice, as each asks for a different side or account.
// Whatever fails all three is left to the journal, so a change here moves invoices from one to the
// other.
bool postedByWarehouse(const DemoInvoice &inv)
{
    return stockPurchase(inv) || goodsSale(inv) || euGoodsSale(inv);
}

QString invoiceTitle(const DemoInvoice &inv)
{
    return (inv.sale ? QStringLiteral("Müügiarve nr ") : QStringLiteral("Ostuarve nr ")) + inv.number;
}

// The partners with their bank accounts and sub-accounts, the company's own
// bank account, and the references of the invoices.
void fillTrade(db::Transaction &t)
{
    // The partners are inserted before the rows that carry their ids, and the sub-accounts before
    // the references that name them. In each insert the values must stand in the order of the
    // column names.
    const QList<DemoPartner> &partners = demoPartners();
    QList<QVariantList> rows, banks, subs, links;
    for (int i = 0; i < partners.size(); ++i) {
        const DemoPartner &p = partners[i];
        const int id = partnerSubAccount(i);
        const QString city = QString::fromUtf8(p.city);
        const QString address
            = QStringLiteral("%1, %2 %3")
                  .arg(QString::fromUtf8(p.street), QString::fromLatin1(p.postalCode), city);
        const bool home = QLatin1String(p.country) == QLatin1String("EE");
        // The legal form goes into either OMVORM or PREFIKS, and the other stays null. Only home
        // customers get a reference number of their own, and the last value marks home partners
        // for ARVESTA_KM.
        rows.append({ id, QString::number(1000 + id), QString::fromUtf8(p.name),
            p.formFirst ? QVariant() : QString::fromUtf8(p.form),
            p.formFirst ? QString::fromUtf8(p.form) : QVariant(), partnerRegistryCode(p), partnerVatNumber(p),
            0, p.customer ? 1 : 0, p.supplier ? 1 : 0, QString::fromLatin1(p.country), address,
            QString::fromUtf8(p.street), QString::fromLatin1(p.country), city,
            QString::fromLatin1(p.postalCode), 1, QString::fromLatin1(p.phone), QString::fromLatin1(p.email),
            p.customer && home ? QVariant(partnerReferenceNumber(i)) : QVariant(), home ? 1 : 0 });
        const auto [number, iban] = partnerAccount(p);
        // Bank account ids start at 101, the partner's id plus 100.
        banks.append({ 100 + id, id, p.bankId, number, iban, QString(number).remove(QLatin1Char(' ')), iban,
            1, QStringLiteral("ARV") });
        // Every partner gets a sub-account under all four accounts that ledgerAccount can return,
        // whether it buys or sells, so no invoice can meet a missing one.
        for (const char *account :
            { "1200", "2010", declarationaccounts::AnnexReceivables, declarationaccounts::AnnexPayables })
            subs.append({ QString::fromLatin1(account), id, partnerFullName(p) });
        links.append({ id, 1, id });
    }
    insertDemoRows(t, QStringLiteral("PARTNER"),
        { QStringLiteral("PART_ID"), QStringLiteral("KOOD"), QStringLiteral("NIMI"), QStringLiteral("OMVORM"),
            QStringLiteral("PREFIKS"), QStringLiteral("REGNR"), QStringLiteral("KMREGNR"),
            QStringLiteral("ISIKU_TYYP"), QStringLiteral("KLIENT"), QStringLiteral("HANKIJA"),
            QStringLiteral("RIIGI_KOOD"), QStringLiteral("AADR"), QStringLiteral("AADR_1"),
            QStringLiteral("AADR_COUNTRY_CODE"), QStringLiteral("AADR_CITY"),
            QStringLiteral("AADR_POSTALCODE"), QStringLiteral("AADR_PARSED_OK"), QStringLiteral("TEL"),
            QStringLiteral("E_POST"), QStringLiteral("VIITENUMBER"), QStringLiteral("ARVESTA_KM") },
        rows);
    insertDemoRows(t, QStringLiteral("PART_PANGAKONTOD"),
        { QStringLiteral("PKONTO_ID"), QStringLiteral("PART_ID"), QStringLiteral("PANK_ID"),
            QStringLiteral("PKONTO_NR"), QStringLiteral("IBAN"), QStringLiteral("PKONTO_NR_IMP"),
            QStringLiteral("IBAN_IMP"), QStringLiteral("POHIKONTO"), QStringLiteral("PK_LIIK_KOOD") },
        banks);
    insertDemoRows(t, QStringLiteral("ALLKONTOD"),
        { QStringLiteral("KONTO_NR"), QStringLiteral("ALLKONTO_NR"), QStringLiteral("ALLKONTO_NIMI") }, subs);
    insertDemoRows(t, QStringLiteral("PART_AK_VAST"),
        { QStringLiteral("PART_ID"), QStringLiteral("AKG_ID"), QStringLiteral("ALLKONTO_NR") }, links);
    // The group's last number used, so that the next partner added can follow on from it.
    insertDemoRows(t, QStringLiteral("ALLKONTO_GR_NUMBRID"),
        { QStringLiteral("AKG_ID"), QStringLiteral("LAST_ID") }, { { 1, int(partners.size()) } });
    insertDemoRows(t, QStringLiteral("PANGAKONTOD"),
        { QStringLiteral("PKONTO_ID"), QStringLiteral("PKONTO_NR"), QStringLiteral("IBAN"),
            QStringLiteral("PKONTO_NR_IMP"), QStringLiteral("IBAN_IMP"), QStringLiteral("PANK_ID"),
            QStringLiteral("PK_LIIK_KOOD"), QStringLiteral("TRYKI_ARVEL"), QStringLiteral("KONTO_NR"),
            QStringLiteral("VAL_KOOD"), QStringLiteral("POHIKONTO") },
        { { 1, ownAccount(), ownIban(), ownAccount(), ownIban(), bankIdByCode(QStringLiteral("22")),
            QStringLiteral("ARV"), 1, QStringLiteral("1020"), QStringLiteral("EUR"), 1 } });
    db::SqlStatement s(&t);
    // The highest id written to each table; with 21 partners these are 21 and 121.
    const QPair<const char *, qsizetype> used[]
        = { { "PART_ID_GEN", partners.size() }, { "GEN_PANGAKONTOD_ID", 100 + partners.size() } };
    // GEN_ID adds to the generator instead of setting it, so one that starts at zero ends on the
    // last id used, and one already higher only leaves a gap. Firebird does not undo this on a
    // rollback.
    for (const auto &[sequence, last] : used) {
        s.setSQL(
            QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(QLatin1String(sequence)).arg(last));
        s.ExecQuery();
        s.Close();
    }

    // The list still holds the partner rows and must be emptied before it is used for the
    // references.
    rows.clear();
    int id = 0;
    for (const DemoInvoice &inv : demoInvoices()) {
        const int sub = partnerSubAccount(inv.partner);
        // A sale's reference goes in the customer column and a purchase's in the purchase column;
        // the other one stays null.
        rows.append(
            { ++id, referenceName(inv), sub, 1, sub, inv.sale ? QVariant(inv.paymentReference) : QVariant(),
                inv.sale ? QVariant() : QVariant(inv.paymentReference) });
    }
    // A home customer's own reference number has its reference too.
    for (int i = 0; i < partners.size(); ++i) {
        // The same condition as for the partner's own number above; if one changes, the other has
        // to follow, or a partner would have a number without a reference row.
        const DemoPartner &p = partners[i];
        if (!p.customer || QLatin1String(p.country) != QLatin1String("EE")) continue;
        const int sub = partnerSubAccount(i);
        const QString number = partnerReferenceNumber(i);
        rows.append({ ++id, QStringLiteral("%1-%2").arg(sub).arg(number), sub, 1, sub, number, QVariant() });
    }
    insertDemoRows(t, QStringLiteral("ARVE"),
        { QStringLiteral("ARVE_ID"), QStringLiteral("NIMI"), QStringLiteral("ALLKONTO_NR"),
            QStringLiteral("AKG_ID"), QStringLiteral("PART_ID"), QStringLiteral("KLIENDI_VIIDE"),
            QStringLiteral("OSTU_VIIDE") },
        rows);
    // After both loops id is the number of rows written, which is also the last id.
    s.setSQL(QStringLiteral("SELECT GEN_ID(ARVE_ID_GEN, %1) FROM RDB$DATABASE").arg(id));
    s.ExecQuery();
    s.Close();
}

namespace
{

// Gathers a listed partner's details by its name without the legal form. The id is the one
// fillTrade writes, so the party matches the stored partner; an unknown name throws.
DemoEInvoiceParty eInvoiceParty(const char *partnerName)
{
    const QList<DemoPartner> &partners = demoPartners();
    for (int i = 0; i < partners.size(); ++i) {
        const DemoPartner &p = partners[i];
        if (qstrcmp(p.name, partnerName) != 0) continue;
        const auto [number, iban] = partnerAccount(p);
        DemoEInvoiceParty party;
        party.partnerId = partnerSubAccount(i);
        party.name = partnerFullName(p);
        party.registryCode = partnerRegistryCode(p);
        party.vatNumber = partnerVatNumber(p);
        party.accountNumber = number;
        party.iban = iban;
        // The bank's code and legal name are only filled if the partner's bankId is found;
        // otherwise both stay empty.
        for (const DemoBank &b : demoBanks()) {
            if (b.id != p.bankId) continue;
            party.bic = QString::fromLatin1(b.bic);
            party.bankName = QString::fromUtf8(b.legalName);
        }
        party.street = QString::fromUtf8(p.street);
        party.postalCode = QString::fromLatin1(p.postalCode);
        party.city = QString::fromUtf8(p.city);
        party.email = QString::fromLatin1(p.email);
        return party;
    }
    throw AdminError(QStringLiteral("No demo partner %1").arg(QString::fromUtf8(partnerName)));
}

} // namespace

// Two suppliers that send e-invoices, and a cleaning firm whose first
// invoice brings it into the partners.
DemoEInvoiceSellers demoEInvoiceSellers()
{
    // The third party starts empty and is filled in below. It is not in demoPartners, so no
    // partner id is set for it.
    DemoEInvoiceSellers sellers { eInvoiceParty("Kontoritarbed"), eInvoiceParty("Valgusti Energia"), {} };
    DemoEInvoiceParty &p = sellers.newcomer;
    p.name = QStringLiteral("Puhastus Kiir OÜ");
    p.registryCode = estonianRegistryCode(QStringLiteral("1312457"));
    // Reads the registry code just set, so the order of these lines matters; the IBAN below needs
    // the account number in the same way.
    p.vatNumber = estonianVatNumber(QStringLiteral("10") + p.registryCode.mid(1, 6));
    p.accountNumber = estonianAccount(QStringLiteral("77"), QStringLiteral("00456128"));
    p.iban = estonianIban(QStringLiteral("77"), p.accountNumber);
    p.bic = QStringLiteral("LHVBEE22");
    p.bankName = QStringLiteral("AS LHV Pank");
    p.street = QStringLiteral("Punane 16");
    p.postalCode = QStringLiteral("13619");
    p.city = QStringLiteral("Tallinn");
    p.email = QStringLiteral("arved@puhastuskiir.example");
    return sellers;
}
} // namespace admin
