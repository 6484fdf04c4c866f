/*
 * Builds the demo's master registers from tables written in the code and stores them through the
 * transaction the caller passes in; nothing here commits. Functions that return lists hold the
 * data, and the fill functions turn those lists into rows for insertDemoRows. The account list
 * feeds the chart, the general chart and the account settings alike, so one entry reaches all
 * three. setUpDemoAccounts only updates accounts, so the chart must already be stored when it
 * runs. Rates are computed from the date and the currency's place in the list, and the last
 * functions work out check digits for registry codes, VAT numbers and bank accounts.
 */
#include "programs/tolvar-admin/demoregisters.h"

#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demonotes.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QStringList>
#include <QVariant>

#include <cmath>

namespace admin
{

// Twelve accounts as number and name. Each of them also stands in demoAccounts under the same
// number and name, so a change to one list should be carried over to the other.
QList<QPair<QString, QString>> startingChart()
{
    return {
        { QStringLiteral("1000"), QStringLiteral("Kassa") },
        { QStringLiteral("1020"), QStringLiteral("Arvelduskonto") },
        { QStringLiteral("1200"), QStringLiteral("Nõuded ostjate vastu") },
        { QStringLiteral("1510"), QStringLiteral("Kaubad") },
        { QStringLiteral("2010"), QStringLiteral("Võlad tarnijatele") },
        { QStringLiteral("2210"), QStringLiteral("Käibemaksuvõlg") },
        { QStringLiteral("3000"), QStringLiteral("Osakapital") },
        { QStringLiteral("3300"), QStringLiteral("Eelmiste perioodide jaotamata kasum") },
        { QStringLiteral("4000"), QStringLiteral("Müügitulu") },
        { QStringLiteral("5000"), QStringLiteral("Kaubad, toore ja materjal") },
        { QStringLiteral("6000"), QStringLiteral("Mitmesugused tegevuskulud") },
        { QStringLiteral("7000"), QStringLiteral("Tööjõukulud") },
    };
}

// The key of the general chart: fillGeneralChart writes it as KPLAAN_ID of every account and
// fillReportSets as KPLAAN_ID of every saved set. Both must carry the same value for the sets to
// belong to that chart.
QString startingChartId()
{
    return QStringLiteral("EE");
}

QString startingChartName()
{
    return QStringLiteral("Eesti üldine kontoplaan");
}

// The one source of the demo's accounts. Each entry gives the number, the name, the partner group
// (0 for none), whether it is a money account and whether it needs a sub-account and reference.
// Built once and returned by reference, so callers may loop over it freely. Numbers are read as
// Latin-1 and names as UTF-8, which is why names with õ or ä must go through fromUtf8.
const QList<DemoAccount> &demoAccounts()
{
    static const QList<DemoAccount> accounts = {
        { "1000", "Kassa", 0, true, false },
        { "1020", "Arvelduskonto", 0, true, false },
        { "1200", "Nõuded ostjate vastu", 1, false, true },
        { noteaccounts::LoansGiven, "Antud laenud", 1, false, false },
        { "1510", "Kaubad", 0, false, false },
        { "1560", "Sisendkäibemaks", 0, false, false },
        { "1710", "Ostjate arved kodumaisest müügist", 1, false, true },
        { noteaccounts::SubsidiaryShares, "Osalused tütarettevõtjates", 1, false, false },
        { noteaccounts::AssociateShares, "Osalused sidusettevõtjates", 1, false, false },
        { "2010", "Võlad tarnijatele", 1, false, true },
        { "21161", "Sisendkäibemaks kodumaistelt ostudelt", 0, false, false },
        { "2210", "Käibemaksuvõlg", 0, false, false },
        { "2211", "Kodumaiste tarnijate arved", 1, false, true },
        { "2300", "Võlad töövõtjatele", 7, false, false },
        { "2310", "Tulumaksukohustus", 7, false, false },
        { "2320", "Kogumispensioni kohustus", 7, false, false },
        { "2330", "Töötuskindlustusmakse kohustus (töötaja)", 7, false, false },
        { "2335", "Töötuskindlustusmakse kohustus (tööandja)", 7, false, false },
        { "2340", "Sotsiaalmaksukohustus", 7, false, false },
        { "2360", "Puhkusetasu reserv", 0, false, false },
        { "3000", "Osakapital", 0, false, false },
        { "3300", "Eelmiste perioodide jaotamata kasum", 0, false, false },
        { "4000", "Müügitulu", 0, false, false },
        { "4010", "Kaupade müük EL-i", 0, false, false },
        { noteaccounts::ExportSales, "Kaupade müük väljapoole EL-i", 0, false, false },
        { "4100", "Teenuste müügitulu", 0, false, false },
        { "4110", "Teenuste müük EL-i", 0, false, false },
        { "4210", "Kaupade ja teenuste müük Eestis", 0, false, false },
        { "5000", "Kaubad, toore ja materjal", 0, false, false },
        { "6000", "Mitmesugused tegevuskulud", 0, false, false },
        { "6100", "Rendikulu", 0, false, false },
        { "6200", "Pangateenuste kulu", 0, false, false },
        { "6300", "Transpordikulu", 0, false, false },
        { "6400", "Side- ja internetikulu", 0, false, false },
        { "6500", "Elektrikulu", 0, false, false },
        { "6900", "Kingitused ja annetused", 0, false, false },
        { "6910", "Vastuvõtukulud", 0, false, false },
        { "7000", "Tööjõukulud", 0, false, false },
        { "7010", "Palgakulu", 7, false, false },
        { "7100", "Sotsiaalmaksukulu", 0, false, false },
        { "7110", "Töötuskindlustusmakse kulu", 0, false, false },
        { "7200", "Erisoodustused", 0, false, false },
        { "7210", "Erisoodustuse tulumaks", 0, false, false },
        { "7220", "Erisoodustuse sotsiaalmaks", 0, false, false },
        { noteaccounts::EquityMethodResult, "Kasum (kahjum) tütar- ja sidusettevõtjatelt", 0, false, false },
        { declarationaccounts::TaxFreeIncomeUsed, "Kasutatud maksuvaba tulu (arvestuslik)", 7, false, false },
        { declarationaccounts::TaxFreeIncomeContra, "Maksuvaba tulu vastaskonto (arvestuslik)", 0, false,
            false },
    };
    return accounts;
}

// Reduces demoAccounts to number and name, in the same order. Group, money and open-item settings
// are left out here; setUpDemoAccounts adds them to the stored accounts afterwards.
QList<QPair<QString, QString>> demoChart()
{
    QList<QPair<QString, QString>> chart;
    for (const DemoAccount &a : demoAccounts())
        chart.append({ QString::fromLatin1(a.number), QString::fromUtf8(a.name) });
    return chart;
}

// Money accounts, and the partner group with required sub-account and
// reference on the receivables and payables (3: required).
void setUpDemoAccounts(db::Transaction &t)
{
    db::SqlStatement s(&t);
    // The accounts are found by number alone, without the chart's key. A number that is not in
    // KONTOPLAAN updates no row and raises no error, so the chart has to be filled first.
    s.setSQL(QStringLiteral("UPDATE KONTOPLAAN SET AKG_ID = :AKG_ID, ON_RAHA_KONTO = :RAHA, AK_K = :AK_K, "
                            "ARVE_K = :ARVE_K WHERE KONTO_NR = :KONTO_NR"));
    for (const DemoAccount &a : demoAccounts()) {
        // An account with neither group nor money flag keeps the values it has. The open-item flag
        // is not tested, so an account that has it must also have a group, as 1200, 1710, 2010 and
        // 2211 do, or its requirement would never be written.
        if (!a.group && !a.money) continue;
        s.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(a.group);
        s.ParamByName(QStringLiteral("RAHA")).setAsInteger(a.money ? 1 : 0);
        // Every round sets both fields, to 3 or to null, because the statement is reused and would
        // otherwise carry the previous account's value. Account 1200 gets 3 in both; 1020, a money
        // account, gets null in both.
        s.ParamByName(QStringLiteral("AK_K")).setValue(a.openItems ? QVariant(3) : QVariant());
        s.ParamByName(QStringLiteral("ARVE_K")).setValue(a.openItems ? QVariant(3) : QVariant());
        s.ParamByName(QStringLiteral("KONTO_NR")).setAsString(QString::fromLatin1(a.number));
        s.ExecQuery();
        s.Close();
    }
    // The earlier years' result of the income and expense accounts opens a
    // year in the undistributed profit.
    s.setSQL(QStringLiteral(
        "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE, PARAM_COMMENT) "
        "SELECT 'EELM_PER_TULEMUSE_KONTO', '3300', 'Eelmiste perioodide jaotamata kasumi konto' "
        "FROM RDB$DATABASE WHERE EXISTS (SELECT 1 FROM KONTOPLAAN WHERE KONTO_NR = '3300')"));
    // RDB$DATABASE holds exactly one row, so the select yields one parameter row when account 3300
    // exists and none when it doesn't. The setting thus never names an account the chart lacks.
    s.ExecQuery();
    s.Close();
}

namespace
{

// --- the common registers ----------------------------------------------------------

struct DemoCountry {
    // The order of the members is the order of the fields in a line of the country text;
    // demoCountries fills them by position.
    QString code, code3, number, name, nameEng;
};

// The country text is pulled into the array's initializer by the include, so that file has to
// consist of string literals. Each line holds five fields separated by semicolons, and a name can
// therefore contain no semicolon itself.
QList<DemoCountry> demoCountries()
{
    static const char text[] =
#include "programs/tolvar-admin/demo/countries.inc"
        ;
    QList<DemoCountry> countries;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(';'));
        // A line with any other number of fields is passed over without an error, so a mistyped
        // line shows only as a country missing from RIIGID.
        if (f.size() == 5) countries.append({ f[0], f[1], f[2], f[3], f[4] });
    }
    return countries;
}

// The 27 member states by two-letter code. fillCountries takes both the ON_EU and the ON_SEPA flag
// from this list, so a member is not repeated among sepaOnlyCountries.
const QStringList &euCountries()
{
    static const QStringList codes
        = QStringLiteral("AT BE BG CY CZ DE DK EE ES FI FR GR HR HU IE IT LT LU LV MT NL PL PT RO SE SI SK")
              .split(QLatin1Char(' '));
    return codes;
}

// The single euro payments area beyond the Union: the rest of the economic
// area, the neighbours that joined, and the territories that pay as part
// of a member.
const QStringList &sepaOnlyCountries()
{
    static const QStringList codes
        = QStringLiteral("IS LI NO CH GB MC SM VA AD AL MD ME MK AX GF GP MQ RE YT BL MF PM GI GG JE IM")
              .split(QLatin1Char(' '));
    return codes;
}

// Countries whose accounts are written as IBANs under their own code. The list is independent of
// the two above: AX and GF are in the payments area but not here, while TR and UA are here but not
// in the payments area.
const QStringList &ibanCountries()
{
    static const QStringList codes
        = QStringLiteral("AD AE AL AT AZ BA BE BG BH BR BY CH CR CY CZ DE DK DO EE EG ES FI FO FR GB GE "
                         "GI GL GR GT HR HU IE IL IQ IS IT JO KW KZ LB LC LI LT LU LV LY MC MD ME MK MR "
                         "MT MU NL NO PK PL PS PT QA RO RS SA SC SE SI SK SM ST SV TL TN TR UA VA VG")
              .split(QLatin1Char(' '));
    return codes;
}

// The rate is kept per `units` units so that cheap currencies keep enough digits: 0.2551 euros for
// 100 forints, not 0.002551 for one. Both numbers go into VAL_KURSS, the price as KURSS_K and the
// units as KURSS_J.
struct DemoCurrency {
    const char *code;
    const char *name;
    double euros; // the price of `units` units early in the year
    int units;
};

// The euro is the currency of the books: its rate is built in and it has
// no rows of its own.
const QList<DemoCurrency> &demoCurrencies()
{
    // The position in this list is part of the rate's computation in demoRate. Inserting or moving
    // a currency changes the rates of all those that shift, so a new one is best added at the end.
    static const QList<DemoCurrency> currencies = {
        { "EUR", "Euro", 1, 1 },
        { "USD", "USA dollar", 0.862, 1 },
        { "GBP", "Inglise naelsterling", 1.152, 1 },
        { "SEK", "Rootsi kroon", 0.0905, 1 },
        { "NOK", "Norra kroon", 0.0856, 1 },
        { "DKK", "Taani kroon", 0.1340, 1 },
        { "CHF", "Šveitsi frank", 1.071, 1 },
        { "PLN", "Poola zlott", 0.2352, 1 },
        { "CZK", "Tšehhi kroon", 0.0404, 1 },
        { "HUF", "Ungari forint", 0.2551, 100 },
        { "JPY", "Jaapani jeen", 0.5812, 100 },
        { "CAD", "Kanada dollar", 0.6205, 1 },
    };
    return currencies;
}

// Days on which the rates are fixed in 2026: weekdays other than the
// holidays of the euro payment system.
QList<QDate> rateDays()
{
    const QList<QDate> closed = { QDate(2026, 1, 1), QDate(2026, 4, 3), QDate(2026, 4, 6), QDate(2026, 5, 1),
        QDate(2026, 12, 25), QDate(2026, 12, 26) };
    QList<QDate> days;
    // The loop ends when the date leaves 2026. Of the year's 261 weekdays five are closed, 26
    // December being a Saturday anyway, which leaves 256 rate days.
    for (QDate d(2026, 1, 1); d.year() == 2026; d = d.addDays(1)) {
        if (d.dayOfWeek() <= 5 && !closed.contains(d)) days << d;
    }
    return days;
}

// A rate that drifts slowly through the year and moves a little from day
// to day, the same on every run.
double demoRate(const DemoCurrency &c, int currencyIndex, const QDate &day)
{
    const int n = day.dayOfYear();
    // The seed depends only on the currency's index and the day of the year, with no random
    // source, which makes the rates repeatable. The next step wraps around in 32 bits; it has to
    // stay unsigned, as signed overflow is undefined.
    quint32 seed = quint32(currencyIndex * 7919 + n * 104729);
    seed = seed * 1103515245u + 12345u;
    // The low eight bits are dropped because they repeat in short cycles in a generator of this
    // kind. What remains is cut to 0 to 2000 and scaled to -1 to 1: 0 gives -1, 1000 gives 0 and
    // 2000 gives 1.
    const double noise = double((seed >> 8) % 2001) / 1000.0 - 1.0;
    // A sine of one, two or three waves a year, chosen by the index modulo 3 and shifted by the
    // index, so that the currencies don't move together. It reaches 3% either way and the noise
    // adds 0.3%, so the dollar at 0.862 stays between about 0.8336 and 0.8904.
    const double drift = 0.03 * std::sin(2 * M_PI * n / 365.0 * (1 + currencyIndex % 3) + currencyIndex);
    const double rate = c.euros * (1 + drift + 0.003 * noise);
    return std::round(rate * 1e6) / 1e6;
}

// A null rate differs from a rate of 0: tax-free supplies and those that are no turnover have no
// rate at all, while exports have one of 0%. This is why the rate is a QVariant and not a number.
struct DemoVatRate {
    int id;
    QVariant rate;
    const char *name;
    const char *code;
    bool byDefault;
    int kind; // 0 ordinary, 1 tax-free, 2 not a turnover
};

// The register keeps no dates of its own: the name says from when a rate
// holds.
QList<DemoVatRate> demoVatRates()
{
    return {
        { 1, 24, "Käibemaks 24% (alates 01.07.2025)", "24", true, 0 },
        { 2, 22, "Käibemaks 22% (01.01.2024–30.06.2025)", "22", false, 0 },
        { 3, 20, "Käibemaks 20% (01.07.2009–31.12.2023)", "20", false, 0 },
        { 4, 13, "Majutusteenus 13% (alates 01.01.2025)", "13", false, 0 },
        { 5, 9, "Vähendatud määr 9% (raamatud, ravimid; ajakirjandus alates 01.01.2025)", "9", false, 0 },
        { 6, 0, "Käibemaks 0% (eksport, ühendusesisene käive)", "0", false, 0 },
        { 7, QVariant(), "Maksuvaba käive", "MV", false, 1 },
        { 8, QVariant(), "Ei ole käive", kNotTurnoverVat, false, 2 },
        // The codes of books taken over from the standard chart's
        // programs, which named the standard and the reduced rate so
        // whatever their rate of the day; the rate is what counts.
        { 9, 24, "Käibemaks 24% (käibedeklaratsiooni INF-lisa)", declarationaccounts::AnnexStandardVat, false,
            0 },
        { 10, 9, "Käibemaks 9% (käibedeklaratsiooni INF-lisa)", declarationaccounts::AnnexReducedVat, false,
            0 },
    };
}

} // namespace

// Ids run from 1 without gaps, which fillSharedRegisters relies on when it advances the sequence
// by the number of banks. The code is the bank's two digits in Estonian account numbers; banks
// without one have a null pointer. Luminor has two rows with the same BIC because accounts with 96
// and with 17 both lead to it.
QList<DemoBank> demoBanks()
{
    return {
        { 1, "22", "Swedbank", "Swedbank AS", "Liivalaia 8, 15040 Tallinn", "HABAEE2X", "EE" },
        { 2, "10", "SEB Pank", "AS SEB Pank", "Tornimäe 2, 15010 Tallinn", "EEUHEE2X", "EE" },
        { 3, "77", "LHV Pank", "AS LHV Pank", "Tartu mnt 2, 10145 Tallinn", "LHVBEE22", "EE" },
        { 4, "96", "Luminor", "Luminor Bank AS", "Liivalaia 45, 10145 Tallinn", "RIKOEE22", "EE" },
        { 5, "17", "Luminor (endine Nordea)", "Luminor Bank AS", "Liivalaia 45, 10145 Tallinn", "RIKOEE22",
            "EE" },
        { 6, "42", "Coop Pank", "AS Coop Pank", "Maakri 30, 15014 Tallinn", "EKRDEE22", "EE" },
        { 7, "12", "Citadele", "AS Citadele banka Eesti filiaal", "Narva mnt 63/1, 10120 Tallinn", "PARXEE22",
            "EE" },
        { 8, "75", "Bigbank", "Bigbank AS", "Riia 2, 51004 Tartu", "BIGKEE2B", "EE" },
        { 9, nullptr, "Inbank", "Inbank AS", "Niine 11, 10414 Tallinn", "INBBEE22", "EE" },
        { 10, nullptr, "Nordea", "Nordea Bank Abp", "Satamaradankatu 5, 00020 Helsinki", "NDEAFIHH", "FI" },
        { 11, nullptr, "OP", "OP Osuuspankki", "Gebhardinaukio 1, 00510 Helsinki", "OKOYFIHH", "FI" },
        { 12, nullptr, "Swedbank Latvija", "Swedbank AS", "Balasta dambis 15, Rīga", "HABALV22", "LV" },
        { 13, nullptr, "Commerzbank", "Commerzbank AG", "Kaiserplatz, 60311 Frankfurt am Main", "COBADEFF",
            "DE" },
    };
}

// Gives the PANK_ID under which fillSharedRegisters stores the bank, or 0, which no bank has, when
// the code is unknown. "22" gives 1 and "17" gives 5.
int bankIdByCode(const QString &code)
{
    for (const DemoBank &b : demoBanks()) {
        // Banks without a code are skipped first; otherwise an empty code would compare equal to
        // the first of them and return its id.
        if (b.code && code == QLatin1String(b.code)) return b.id;
    }
    return 0;
}

namespace
{

// Turns a null pointer into a database NULL, so that a missing bank code or company is stored as
// absent and not as empty text.
QVariant textOrNull(const char *text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

} // namespace

// The general chart that companies take new accounts from: the demo's
// accounts, each with what the company chart says of it.
void fillGeneralChart(db::Transaction &t)
{
    // The order of values in each row must match the list of columns below. `required` fills both
    // ARVE_K and AK_K, the same pair setUpDemoAccounts sets in a company.
    QList<QVariantList> rows;
    for (const DemoAccount &a : demoAccounts()) {
        const QVariant required = a.openItems ? QVariant(3) : QVariant();
        rows.append({ startingChartId(), QString::fromLatin1(a.number), QString::fromUtf8(a.name), a.group, 1,
            a.money ? 1 : 0, required, required });
    }
    insertDemoRows(t, QStringLiteral("KONTOPLAAN"),
        { QStringLiteral("KPLAAN_ID"), QStringLiteral("KONTO_NR"), QStringLiteral("KONTO_NIMI"),
            QStringLiteral("AKG_ID"), QStringLiteral("DEFAULT_IN"), QStringLiteral("ON_RAHA_KONTO"),
            QStringLiteral("ARVE_K"), QStringLiteral("AK_K") },
        rows);
}

// The currencies, banks, account kinds and VAT rates: the common database
// holds the general lists and a company its copy of them.
void fillSharedRegisters(db::Transaction &t, bool common)
{
    QList<QVariantList> rows;
    for (const DemoCurrency &c : demoCurrencies())
        rows.append({ QString::fromLatin1(c.code), QString::fromUtf8(c.name) });
    insertDemoRows(
        t, QStringLiteral("VALUUTAD"), { QStringLiteral("VAL_KOOD"), QStringLiteral("NIMI") }, rows);
    if (common) {
        db::SqlStatement s(&t);
        // No WHERE clause: every currency in the table is marked as quoted, the euro included. It
        // therefore has to come after the insert above.
        s.setSQL(QStringLiteral("UPDATE VALUUTAD SET ON_NOTEERITUD = 1, KASUTUSES_ALATES = :ALATES"));
        s.ParamByName(QStringLiteral("ALATES")).setAsDate(QDate(1999, 1, 1));
        s.ExecQuery();
        s.Close();
    }
    rows.clear();
    const QList<QDate> days = rateDays();
    for (int i = 0; i < demoCurrencies().size(); ++i) {
        const DemoCurrency &c = demoCurrencies()[i];
        // The euro is skipped inside the loop and not removed from the list, so the other
        // currencies keep their index for demoRate: the dollar is 1. The eleven others over 256
        // days make 2816 rows.
        if (QLatin1String(c.code) == QLatin1String("EUR")) continue;
        for (const QDate &d : days)
            rows.append({ QString::fromLatin1(c.code), d, demoRate(c, i, d), c.units });
    }
    insertDemoRows(t, QStringLiteral("VAL_KURSS"),
        { QStringLiteral("VAL_KOOD"), QStringLiteral("KUUPAEV"), QStringLiteral("KURSS_K"),
            QStringLiteral("KURSS_J") },
        rows);

    rows.clear();
    for (const DemoVatRate &v : demoVatRates())
        rows.append({ v.id, v.rate, QString::fromUtf8(v.name), QString::fromLatin1(v.code),
            v.byDefault ? 1 : 0, QStringLiteral("EE"), v.kind });
    insertDemoRows(t, QStringLiteral("KM_MAARAD"),
        { QStringLiteral("KM_ID"), QStringLiteral("MAAR"), QStringLiteral("NIMI"), QStringLiteral("KOOD"),
            QStringLiteral("KASUTA_VAIKIMISI"), QStringLiteral("RIIGI_KOOD"), QStringLiteral("KM_LIIK") },
        rows);

    rows.clear();
    for (const DemoBank &b : demoBanks())
        rows.append({ b.id, textOrNull(b.code), QString::fromUtf8(b.name), QString::fromUtf8(b.legalName),
            QString::fromUtf8(b.address), QString::fromLatin1(b.bic), QString::fromLatin1(b.country) });
    insertDemoRows(t, QStringLiteral("PANGAD"),
        { QStringLiteral("PANK_ID"), QStringLiteral("PANGA_KOOD"), QStringLiteral("PANGA_NIMI"),
            QStringLiteral("PANGA_JUR_NIMI"), QStringLiteral("PANGA_AADRESS"), QStringLiteral("BIC"),
            QStringLiteral("RIIGI_KOOD") },
        rows);
    db::SqlStatement s(&t);
    // The banks were inserted with fixed ids, so the sequence is moved on by their number, here
    // 13, to keep later generated ids from meeting them. Firebird doesn't undo a generator's step
    // when the transaction is rolled back.
    s.setSQL(QStringLiteral("SELECT GEN_ID(GEN_PANGAD_ID, %1) FROM RDB$DATABASE").arg(demoBanks().size()));
    s.ExecQuery();
    s.Close();
    // The common database has the account kinds from its scripts; a company
    // copies the one its accounts use.
    if (!common)
        insertDemoRows(t, QStringLiteral("PANGAKONTO_LIIK"),
            { QStringLiteral("PK_LIIK_KOOD"), QStringLiteral("PK_LIIK_NIMI"), QStringLiteral("LUBATUD_ARVEL"),
                QStringLiteral("PK_LIIK_NIMI_ENG") },
            { { QStringLiteral("ARV"), QStringLiteral("Arvelduskonto"), 1,
                QStringLiteral("Current account") } });
}

void fillCountries(db::Transaction &t)
{
    QList<QVariantList> rows;
    for (const DemoCountry &c : demoCountries()) {
        const bool eu = euCountries().contains(c.code);
        // The condition groups as (Union or payments area only) ? 1 : 0, so a member needs no
        // second entry. Estonia gets 1, 1, 1 for ON_EU, ON_SEPA and ON_IBAN, Norway 0, 1, 1 and
        // Åland 0, 1, 0.
        rows.append(
            { c.code, c.name, c.nameEng, eu ? 1 : 0, eu || sepaOnlyCountries().contains(c.code) ? 1 : 0,
                ibanCountries().contains(c.code) ? 1 : 0, c.code3, c.number });
    }
    insertDemoRows(t, QStringLiteral("RIIGID"),
        { QStringLiteral("RIIGI_KOOD"), QStringLiteral("RIIGI_NIMI"), QStringLiteral("RIIGI_NIMI_ENG"),
            QStringLiteral("ON_EU"), QStringLiteral("ON_SEPA"), QStringLiteral("ON_IBAN"),
            QStringLiteral("RIIGI_ISO_KOOD_3"), QStringLiteral("RIIGI_ISO_NUMBER_3") },
        rows);
}

// Named parameter sets of the day book, the general ledger and the
// turnover sheet, as their dialogs save them.
void fillReportSets(db::Transaction &t)
{
    // One saved set: the lines are KEY=value pairs with dates as dd.MM.yyyy, joined by CR LF into
    // a single ARU_MEM_BIN value. A null company becomes NULL in FIR_KOOD, as for "Aasta 2026".
    struct Set {
        const char *report;
        const char *name;
        const char *company; // none: a general set
        QStringList lines;
    };
    const QString dec1 = QStringLiteral("ALGUSKUUPAEV=01.12.2026");
    const QString dec31 = QStringLiteral("LOPUKUUPAEV=31.12.2026");
    const QString oct1 = QStringLiteral("ALGUSKUUPAEV=01.10.2026");
    const QList<Set> sets = {
        { "PAEVARAAMAT", "Detsember 2026", "DEMO1", { dec1, dec31 } },
        { "PAEVARAAMAT", "IV kvartal 2026", "DEMO1", { oct1, dec31 } },
        { "PEARAAMAT", "Ostjate nõuded, IV kvartal", "DEMO1",
            { oct1, dec31, QStringLiteral("KONTO_ALG=1200"), QStringLiteral("KONTO_LOPP=1200") } },
        { "PEARAAMAT", "Raha kontod 2026", "DEMO1",
            { QStringLiteral("ALGUSKUUPAEV=01.01.2026"), dec31, QStringLiteral("KONTO_ALG=1000"),
                QStringLiteral("KONTO_LOPP=1020") } },
        { "KAIBEANDMIK", "IV kvartal 2026", "DEMO1", { oct1, dec31 } },
        { "KAIBEANDMIK", "Aasta 2026", nullptr, { QStringLiteral("ALGUSKUUPAEV=01.01.2026"), dec31 } },
    };
    QList<QVariantList> rows;
    int id = 0;
    for (const Set &set : sets)
        rows.append({ ++id, QString::fromLatin1(set.report), QString::fromUtf8(set.name),
            set.lines.join(QStringLiteral("\r\n")), textOrNull(set.company), startingChartId() });
    insertDemoRows(t, QStringLiteral("ARU_MEM"),
        { QStringLiteral("ARU_MEM_ID"), QStringLiteral("ARU_TYYP"), QStringLiteral("ARU_MEM_NIMI"),
            QStringLiteral("ARU_MEM_BIN"), QStringLiteral("FIR_KOOD"), QStringLiteral("KPLAAN_ID") },
        rows);
    db::SqlStatement s(&t);
    // `id` now equals the number of sets, six, so the sequence moves past the ids given out by
    // hand.
    s.setSQL(QStringLiteral("SELECT GEN_ID(GEN_ARU_MEM_ID, %1) FROM RDB$DATABASE").arg(id));
    s.ExecQuery();
    s.Close();
}
// --- account numbers -------------------------------------------------------------

// The check digit of an Estonian registry code: weights 1..7, and when that
// leaves 10, weights 3..9; 10 again gives 0.
QString estonianRegistryCode(const QString &sevenDigits)
{
    // The value is both the first weight and the pass: 1 gives weights 1 to 7, 3 gives 3 to 9. For
    // 1100001 the first sum is 10, which can't be a single digit, so the second pass gives 3+4+9 =
    // 16, remainder 5, and the code 11000015. Needs at least seven digits.
    for (int first : { 1, 3 }) {
        int sum = 0;
        for (int i = 0; i < 7; ++i)
            sum += sevenDigits.at(i).digitValue() * (first + i);
        if (sum % 11 != 10) return sevenDigits + QString::number(sum % 11);
    }
    return sevenDigits + QLatin1Char('0');
}

// An Estonian VAT number: EE and nine digits, the last a check digit with
// weights 3, 7, 1.
QString estonianVatNumber(const QString &eightDigits)
{
    static const int weights[] = { 3, 7, 1 };
    int sum = 0;
    for (int i = 0; i < 8; ++i)
        sum += eightDigits.at(i).digitValue() * weights[i % 3];
    // The outer modulo turns a 10 into 0 when the sum already ends in 0. For 12345678 the sum is
    // 150, so the check digit is 0 and the result EE123456780; for 10000000 the sum is 3 and the
    // digit 7.
    return QStringLiteral("EE") + eightDigits + QString::number((10 - sum % 10) % 10);
}

// A Finnish business id: seven digits, a dash and a check digit.
QString finnishBusinessId(const QString &sevenDigits)
{
    static const int weights[] = { 7, 9, 10, 5, 8, 4, 2 };
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += sevenDigits.at(i).digitValue() * weights[i];
    // For 1234567 the weighted sum is 153, which leaves 10 modulo 11, so the check digit is 11 -
    // 10 = 1 and the id 1234567-1.
    const int r = sum % 11;
    return sevenDigits + QLatin1Char('-') + QString::number(r == 0 ? 0 : 11 - r);
}

// The IBAN of a national account (BBAN): the check digits make the whole
// number 1 modulo 97.
QString ibanOf(const QString &country, const QString &bban)
{
    // The country goes to the end with 00 in the place of the check digits, as the standard
    // computes them. The number is too long for an integer type, so the remainder is carried along
    // character by character.
    const QString moved = bban + country + QStringLiteral("00");
    int rest = 0;
    for (const QChar c : moved) {
        const int v = c.isDigit() ? c.digitValue() : c.toUpper().unicode() - 'A' + 10;
        // A letter counts as two digits, A as 10 up to Z as 35, so it shifts the remainder by 100
        // and a digit by 10. A digit's value is at most 9, which makes v >= 10 a sure sign of a
        // letter.
        rest = v >= 10 ? (rest * 100 + v) % 97 : (rest * 10 + v) % 97;
    }
    // The remainder is 0 to 96, so the check number is 98 down to 2 and is padded to two digits.
    // In a toy case, bban 1 with EE gives 1141400, remainder 1, check number 97 and the result
    // EE971.
    return country + QStringLiteral("%1").arg(98 - rest, 2, 10, QLatin1Char('0')) + bban;
}

// An Estonian account: the bank's code, the number and its 7-3-1 check
// digit; in the IBAN the bank code comes first once more and the number is
// padded to 14 digits.
QString estonianAccount(const QString &bankCode, const QString &number)
{
    // The result already starts with the bank code and is the form estonianIban expects as its
    // account.
    return with731(bankCode + number);
}

QString estonianIban(const QString &bankCode, const QString &account)
{
    // Bank code and padded account make 16 digits, and the IBAN 20 characters. A twelve-digit
    // account of bank 22 gets two zeros between the code and itself. An account longer than 14
    // digits is not cut and would make the IBAN too long.
    return ibanOf(QStringLiteral("EE"), bankCode + account.rightJustified(14, QLatin1Char('0')));
}

} // namespace admin
