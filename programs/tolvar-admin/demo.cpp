#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demoagents.h"
#include "programs/tolvar-admin/demoartgroups.h"
#include "programs/tolvar-admin/demoarticlereports.h"
#include "programs/tolvar-admin/demoarticles.h"
#include "programs/tolvar-admin/demoassetregisters.h"
#include "programs/tolvar-admin/demoassets.h"
#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demodesignedreports.h"
#include "programs/tolvar-admin/demodocwriter.h"
#include "programs/tolvar-admin/demoeinvoice.h"
#include "programs/tolvar-admin/demoemailtemplates.h"
#include "programs/tolvar-admin/demoemployees.h"
#include "programs/tolvar-admin/demoentries.h"
#include "programs/tolvar-admin/demofi.h"
#include "programs/tolvar-admin/demogroup.h"
#include "programs/tolvar-admin/demointrastat.h"
#include "programs/tolvar-admin/demointrastatform.h"
#include "programs/tolvar-admin/demoldocs.h"
#include "programs/tolvar-admin/demonotes.h"
#include "programs/tolvar-admin/demopartnerprices.h"
#include "programs/tolvar-admin/demopayaccruals.h"
#include "programs/tolvar-admin/demopaycardkind.h"
#include "programs/tolvar-admin/demopaycards.h"
#include "programs/tolvar-admin/demopayhistory.h"
#include "programs/tolvar-admin/demopaymonth.h"
#include "programs/tolvar-admin/demopayposting.h"
#include "programs/tolvar-admin/demopayregisters.h"
#include "programs/tolvar-admin/demopayroll.h"
#include "programs/tolvar-admin/demopaytaxes.h"
#include "programs/tolvar-admin/demopricelists.h"
#include "programs/tolvar-admin/demoreminderform.h"
#include "programs/tolvar-admin/demoreminderletters.h"
#include "programs/tolvar-admin/demoreminders.h"
#include "programs/tolvar-admin/demorows.h"
#include "programs/tolvar-admin/demosaleschannels.h"
#include "programs/tolvar-admin/demosalesreturn.h"
#include "programs/tolvar-admin/demostatements.h"
#include "programs/tolvar-admin/demostockcount.h"
#include "programs/tolvar-admin/demoterms.h"
#include "programs/tolvar-admin/demotills.h"
#include "programs/tolvar-admin/demounpaid.h"
#include "programs/tolvar-admin/demowarehouse.h"
#include "programs/tolvar-admin/demoworkingtime.h"
#include "programs/tolvar-admin/importlibs.h"

#include "common/dbcore/inifiles.h"
#include "common/docdesc/builtinforms.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/docdesc/vardata.h"

#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"
#include "platform/xml/xmlschema.h"

#include <QBuffer>
#include <QCryptographicHash>
#include <QDate>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QSaveFile>
#include <QSet>
#include <QVariant>
#include <QXmlStreamWriter>

#include <cmath>

#include <sys/stat.h>

namespace admin
{

void insertDemoRows(
    db::Transaction &t, const QString &table, const QStringList &columns, const QList<QVariantList> &rows)
{
    QStringList params;
    for (const QString &c : columns)
        params << QLatin1Char(':') + c;
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                 .arg(table, columns.join(QStringLiteral(", ")), params.join(QStringLiteral(", "))));
    for (const QVariantList &row : rows) {
        for (int i = 0; i < columns.size(); ++i)
            s.ParamByName(columns[i]).setValue(row.value(i));
        s.ExecQuery();
        s.Close();
    }
}

void execDemo(db::Transaction &t, const QString &sql, const QVariantList &values)
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    for (int i = 0; i < values.size(); ++i)
        s.ParamByName(QStringLiteral("P%1").arg(i)).setValue(values[i]);
    s.ExecQuery();
    s.Close();
}

QVariant demoValue(db::Transaction &t, const QString &sql, const QVariantList &values)
{
    db::SqlStatement s(&t);
    s.setSQL(sql);
    for (int i = 0; i < values.size(); ++i)
        s.ParamByName(QStringLiteral("P%1").arg(i)).setValue(values[i]);
    s.ExecQuery();
    QVariant value = s.Eof() || s.IsNull(0) ? QVariant() : s.Value(0);
    s.Close();
    return value;
}

// The 7-3-1 check digit of Estonian payment reference numbers and account
// numbers: weights 7, 3, 1 from the rightmost digit.
QString with731(const QString &digits)
{
    static const int weights[] = { 7, 3, 1 };
    int sum = 0;
    for (int i = 0; i < digits.size(); ++i)
        sum += digits.at(digits.size() - 1 - i).digitValue() * weights[i % 3];
    return digits + QString::number((10 - sum % 10) % 10);
}

DemoSalesDescriptions demoSalesDescriptions(db::Transaction &t)
{
    DemoSalesDescriptions sales;
    sales.form = demoValue(t,
        QStringLiteral(
            "SELECT E.VORM_SISU FROM EKRAANIVORMID E JOIN TEH_LIIK T ON T.EKR_VORMI_ID = E.VORM_ID "
            "WHERE T.TEH_LIIK_KOOD = 'MYYK'"))
                     .toByteArray();
    sales.posting = demoValue(t,
        QStringLiteral("SELECT K.KONT_SISU FROM KONTEERINGUD K JOIN TEH_LIIK T ON T.KONT_ID = K.KONT_ID "
                       "WHERE T.TEH_LIIK_KOOD = 'MYYK'"))
                        .toByteArray();
    if (sales.form.isEmpty() || sales.posting.isEmpty())
        throw AdminError(QStringLiteral("The demo's sales kind has no form or posting description"));
    return sales;
}

int storeDemoScreenForm(db::Transaction &t, const QByteArray &model, const QString &name,
    const std::function<void(LDokForm &)> &adjust)
{
    LDokForm form;
    QBuffer in;
    in.setData(model);
    in.open(QIODevice::ReadOnly);
    form.LoadFromStream(in);
    form.Name = form.Caption = name;
    if (TFormControlDesc *c = form.FindControl(QStringLiteral("DOK_TEG_NIMI"))) c->CalcFormula = name;
    adjust(form);
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    form.SaveToStream(out);
    const int id = int(db::GenId(t, QStringLiteral("VORM_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                       "(:P0, 2, :P1, :P2)"),
        { id, name, out.data() });
    return id;
}

void passDemoSequence(db::Transaction &t, const char *sequence, int last)
{
    execDemo(t,
        QStringLiteral("SELECT GEN_ID(%1, MAXVALUE(0, %2 - GEN_ID(%1, 0))) FROM RDB$DATABASE")
            .arg(QLatin1String(sequence))
            .arg(last));
}

namespace
{

struct DemoCompany {
    Company company;
    QList<QPair<QString, QString>> chart;
    // Columns of the company's FIRMAD row that opening the company reads:
    // its settings, module switches and record.
    QList<QPair<QString, QVariant>> settings;
    // Lock dates of its modules (FIR_LUKK): module number and last locked day.
    QList<QPair<int, QDate>> locks;
    QList<DemoEntry> entries;
    // The company trades: partners, references, its own bank account and
    // the bank statement that the demo folder gets.
    bool trades = false;
    // Optional parts of the company schema it has (db/company/optional).
    QStringList optionalScripts;
};

struct DemoAccess {
    QString user;
    QString company;
    QString role;
    bool reader;
};

} // namespace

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

QString startingChartId()
{
    return QStringLiteral("EE");
}

QString startingChartName()
{
    return QStringLiteral("Eesti üldine kontoplaan");
}

namespace
{

// An account of the trading company's chart and how entries use it.
struct DemoAccount {
    const char *number;
    const char *name;
    int group; // sub-account group: 0 none, 1 partners, 7 employees
    bool money;
    bool openItems; // the rows carry a partner's sub-account and a reference
};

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
    s.setSQL(QStringLiteral("UPDATE KONTOPLAAN SET AKG_ID = :AKG_ID, ON_RAHA_KONTO = :RAHA, AK_K = :AK_K, "
                            "ARVE_K = :ARVE_K WHERE KONTO_NR = :KONTO_NR"));
    for (const DemoAccount &a : demoAccounts()) {
        if (!a.group && !a.money) continue;
        s.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(a.group);
        s.ParamByName(QStringLiteral("RAHA")).setAsInteger(a.money ? 1 : 0);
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
    s.ExecQuery();
    s.Close();
}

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

// --- account numbers -------------------------------------------------------------

// The check digit of an Estonian registry code: weights 1..7, and when that
// leaves 10, weights 3..9; 10 again gives 0.
QString estonianRegistryCode(const QString &sevenDigits)
{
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
    return QStringLiteral("EE") + eightDigits + QString::number((10 - sum % 10) % 10);
}

// A Finnish business id: seven digits, a dash and a check digit.
QString finnishBusinessId(const QString &sevenDigits)
{
    static const int weights[] = { 7, 9, 10, 5, 8, 4, 2 };
    int sum = 0;
    for (int i = 0; i < 7; ++i)
        sum += sevenDigits.at(i).digitValue() * weights[i];
    const int r = sum % 11;
    return sevenDigits + QLatin1Char('-') + QString::number(r == 0 ? 0 : 11 - r);
}

// The IBAN of a national account (BBAN): the check digits make the whole
// number 1 modulo 97.
QString ibanOf(const QString &country, const QString &bban)
{
    const QString moved = bban + country + QStringLiteral("00");
    int rest = 0;
    for (const QChar c : moved) {
        const int v = c.isDigit() ? c.digitValue() : c.toUpper().unicode() - 'A' + 10;
        rest = v >= 10 ? (rest * 100 + v) % 97 : (rest * 10 + v) % 97;
    }
    return country + QStringLiteral("%1").arg(98 - rest, 2, 10, QLatin1Char('0')) + bban;
}

// An Estonian account: the bank's code, the number and its 7-3-1 check
// digit; in the IBAN the bank code comes first once more and the number is
// padded to 14 digits.
QString estonianAccount(const QString &bankCode, const QString &number)
{
    return with731(bankCode + number);
}

QString estonianIban(const QString &bankCode, const QString &account)
{
    return ibanOf(QStringLiteral("EE"), bankCode + account.rightJustified(14, QLatin1Char('0')));
}

QString amountText(qint64 cents)
{
    return QString::number(cents / 100.0, 'f', 2);
}

// --- the common registers ----------------------------------------------------------

struct DemoCountry {
    QString code, code3, number, name, nameEng;
};

QList<DemoCountry> demoCountries()
{
    static const char text[] =
#include "programs/tolvar-admin/demo/countries.inc"
        ;
    QList<DemoCountry> countries;
    for (const QString &line : QString::fromUtf8(text).split(QLatin1Char('\n'), Qt::SkipEmptyParts)) {
        const QStringList f = line.split(QLatin1Char(';'));
        if (f.size() == 5) countries.append({ f[0], f[1], f[2], f[3], f[4] });
    }
    return countries;
}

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

const QStringList &ibanCountries()
{
    static const QStringList codes
        = QStringLiteral("AD AE AL AT AZ BA BE BG BH BR BY CH CR CY CZ DE DK DO EE EG ES FI FO FR GB GE "
                         "GI GL GR GT HR HU IE IL IQ IS IT JO KW KZ LB LC LI LT LU LV LY MC MD ME MK MR "
                         "MT MU NL NO PK PL PS PT QA RO RS SA SC SE SI SK SM ST SV TL TN TR UA VA VG")
              .split(QLatin1Char(' '));
    return codes;
}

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
    quint32 seed = quint32(currencyIndex * 7919 + n * 104729);
    seed = seed * 1103515245u + 12345u;
    const double noise = double((seed >> 8) % 2001) / 1000.0 - 1.0;
    const double drift = 0.03 * std::sin(2 * M_PI * n / 365.0 * (1 + currencyIndex % 3) + currencyIndex);
    const double rate = c.euros * (1 + drift + 0.003 * noise);
    return std::round(rate * 1e6) / 1e6;
}

struct DemoVatRate {
    int id;
    QVariant rate;
    const char *name;
    const char *code;
    bool byDefault;
    int kind; // 0 ordinary, 1 tax-free, 2 not a turnover
};

// The code of what is no turnover: the settling of the VAT accounts.
const char kNotTurnoverVat[] = "EK";

// The partner of the sales over the counter, to buyers not named.
const char kRetailCustomer[] = "Eraisik";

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

struct DemoBank {
    int id;
    const char *code; // in Estonian account numbers
    const char *name;
    const char *legalName;
    const char *address;
    const char *bic;
    const char *country;
};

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

int bankIdByCode(const QString &code)
{
    for (const DemoBank &b : demoBanks()) {
        if (b.code && code == QLatin1String(b.code)) return b.id;
    }
    return 0;
}

// --- the trading company ------------------------------------------------------------

struct DemoPartner {
    const char *name; // without its legal form
    const char *form;
    bool formFirst; // the legal form stands before the name
    bool customer;
    bool supplier;
    const char *country;
    const char *registry; // EE, FI: seven digits before the check digit; LV: the whole code
    const char *street;
    const char *postalCode;
    const char *city;
    int bankId;
    const char *account; // EE: the number before its check digit; else the national part of the IBAN
    const char *expenseAccount; // where a supplier's invoices go
    qint64 baseCents; // a typical invoice without VAT
    const char *email;
    const char *phone;
    // Only the invoices of the declaration months are with this partner.
    bool declarationsOnly = false;
};

const QList<DemoPartner> &demoPartners()
{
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

QString partnerFullName(const DemoPartner &p)
{
    const QString name = QString::fromUtf8(p.name);
    const QString form = QString::fromUtf8(p.form);
    return p.formFirst ? form + QLatin1Char(' ') + name : name + QLatin1Char(' ') + form;
}

QString partnerRegistryCode(const DemoPartner &p)
{
    const QString code = QString::fromLatin1(p.registry);
    if (QLatin1String(p.country) == QLatin1String("EE")) return estonianRegistryCode(code);
    if (QLatin1String(p.country) == QLatin1String("FI")) return finnishBusinessId(code);
    return code;
}

QString partnerVatNumber(const DemoPartner &p)
{
    const QString code = partnerRegistryCode(p);
    if (QLatin1String(p.country) == QLatin1String("EE"))
        return estonianVatNumber(QStringLiteral("10") + code.mid(1, 6));
    return QString::fromLatin1(p.country) + QString(code).remove(QLatin1Char('-'));
}

// The national account number as the partner writes it and its IBAN.
QPair<QString, QString> partnerAccount(const DemoPartner &p)
{
    const QString number = QString::fromLatin1(p.account);
    if (QLatin1String(p.country) == QLatin1String("EE")) {
        QString bankCode;
        for (const DemoBank &b : demoBanks()) {
            if (b.id == p.bankId) bankCode = QString::fromLatin1(b.code);
        }
        const QString account = estonianAccount(number.left(2), number.mid(2));
        return { account, estonianIban(bankCode, account) };
    }
    const QString bban
        = QLatin1String(p.country) == QLatin1String("LV") ? QStringLiteral("HABA") + number : number;
    const QString iban = ibanOf(QString::fromLatin1(p.country), bban);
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
    return with731(QStringLiteral("2%1").arg(partnerSubAccount(index), 8, 10, QLatin1Char('0')));
}

// The company's own account at Swedbank.
QString ownAccount()
{
    return estonianAccount(QStringLiteral("22"), QStringLiteral("1023456789"));
}

QString ownIban()
{
    return estonianIban(QStringLiteral("22"), ownAccount());
}

struct DemoInvoice {
    bool sale;
    QString number; // our number of a sale, the supplier's of a purchase
    int document;
    int partner; // index in demoPartners()
    QDate date;
    QDate due;
    qint64 netCents;
    int vatPercent;
    QString account; // revenue or expense
    QString paymentReference; // what the payer writes on the payment
    QDate paid; // null: still open
    QString vatCode = {}; // KM_MAARAD.KOOD of its net and VAT rows
    // Its payment came in with a bank statement, which taught the payer's
    // name; a payment typed in teaches nothing.
    bool byStatement = true;
    // Booked on the accounts that the VAT return's INF annex reads.
    bool annex = false;
};

// The receivable of a sale or the payable of a purchase.
QString ledgerAccount(const DemoInvoice &inv)
{
    using namespace declarationaccounts;
    if (inv.annex) return QString::fromLatin1(inv.sale ? AnnexReceivables : AnnexPayables);
    return inv.sale ? QStringLiteral("1200") : QStringLiteral("2010");
}

// The output VAT of a sale or the input VAT of a purchase.
QString vatAccount(const DemoInvoice &inv)
{
    if (inv.sale) return QStringLiteral("2210");
    return inv.annex ? QString::fromLatin1(declarationaccounts::AnnexInputVat) : QStringLiteral("1560");
}

const QDate kBooksUntil(2026, 12, 15);

QDate demoDay(int month, int day)
{
    const QDate d(2026, month, std::min(day, QDate(2026, month, 1).daysInMonth()));
    // Invoices fall on working days, and none after the last booked day.
    QDate w = d > kBooksUntil ? kBooksUntil : d;
    while (w.dayOfWeek() > 5)
        w = w.addDays(-1);
    return w;
}

// The standard VAT rate of a day.
int standardVatPercent(const QDate &day)
{
    return day < QDate(2025, 7, 1) ? 22 : 24;
}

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
    auto partnerIndex = [&partners](const char *name) {
        for (int i = 0; i < partners.size(); ++i) {
            if (qstrcmp(partners[i].name, name) == 0) return i;
        }
        throw AdminError(QStringLiteral("No demo partner %1").arg(QString::fromUtf8(name)));
    };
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
    for (const QDate &month : demoDeclarationMonths(QDate::currentDate())) {
        int n = 0;
        for (const Line &l : lines) {
            const int i = partnerIndex(l.partner);
            DemoInvoice inv;
            inv.sale = l.sale;
            inv.document = (month.year() % 100 * 100 + month.month()) * 100 + ++n;
            inv.number = l.sale ? QString::number(inv.document)
                                : QStringLiteral("%1-%2")
                                      .arg(QString::fromUtf8(l.partner).left(2).toUpper())
                                      .arg(inv.document);
            inv.partner = i;
            inv.date = QDate(month.year(), month.month(), l.day);
            while (inv.date.dayOfWeek() > 5)
                inv.date = inv.date.addDays(-1);
            inv.due = inv.date.addDays(14);
            inv.netCents = l.netCents;
            inv.vatPercent = l.vatPercent < 0 ? standardVatPercent(inv.date) : l.vatPercent;
            inv.annex = l.annex;
            if (!l.annex)
                inv.vatCode = QString::number(inv.vatPercent);
            else
                inv.vatCode
                    = QString::fromLatin1(inv.vatPercent == 9 ? declarationaccounts::AnnexReducedVat
                                                              : declarationaccounts::AnnexStandardVat);
            inv.account = QString::fromLatin1(l.account);
            // Goods bought before the warehouse kept them are the period's cost,
            // as the summary books have them, and so is the packaging bought
            // under the annex, which is used up rather than stocked.
            if (inv.account == QLatin1String("1510") && (inv.annex || inv.date < demoWarehouseStart()))
                inv.account = QStringLiteral("5000");
            inv.paymentReference = l.sale
                ? with731(QStringLiteral("1%1").arg(inv.document, 8, 10, QLatin1Char('0')))
                : with731(QStringLiteral("3%1%2").arg(i, 2, 10, QLatin1Char('0')).arg(inv.document));
            inv.paid = inv.date.addDays(10);
            inv.byStatement = false;
            list << inv;
        }
    }
    return list;
}

// Four months of sales and purchases. The older ones are paid on their due
// day or a little before; what falls due from late November on is open, and
// one October sale is overdue.
const QList<DemoInvoice> &demoInvoices()
{
    static const QList<DemoInvoice> invoices = [] {
        QList<DemoInvoice> list;
        const QList<DemoPartner> &partners = demoPartners();
        int saleNumber = 1101;
        int purchaseDocument = 5001;
        for (int month = 9; month <= 12; ++month) {
            for (int i = 0; i < partners.size(); ++i) {
                const DemoPartner &p = partners[i];
                if (p.declarationsOnly) continue;
                const bool home = QLatin1String(p.country) == QLatin1String("EE");
                if (p.customer && (i + month) % 4 != 0) {
                    DemoInvoice inv;
                    inv.sale = true;
                    inv.number = QString::number(saleNumber++);
                    inv.document = inv.number.toInt();
                    inv.partner = i;
                    inv.date = demoDay(month, 2 + (i * 5 + month) % 24);
                    inv.due = inv.date.addDays(14);
                    inv.netCents
                        = p.baseCents + ((i * 37 + month * 53) % 40) * 1250 + (i * 13 + month * 7) % 100;
                    inv.vatPercent = home ? 24 : 0;
                    inv.vatCode = QString::number(inv.vatPercent);
                    // A buyer abroad is in another member state: its goods
                    // and services are the intra-Community supplies the
                    // return and the EU sales list read apart.
                    inv.account = home ? (i % 2 ? QStringLiteral("4100") : QStringLiteral("4000"))
                                       : QString::fromLatin1(i % 2 ? declarationaccounts::EuServicesSales
                                                                   : declarationaccounts::EuGoodsSales);
                    inv.paymentReference
                        = with731(QStringLiteral("1%1").arg(inv.document, 8, 10, QLatin1Char('0')));
                    const bool overdue = month == 10 && i == 3;
                    if (inv.due < QDate(2026, 11, 20) && !overdue) inv.paid = inv.due.addDays(-(i % 5));
                    list << inv;
                }
                if (p.supplier && (i + month) % 5 != 0) {
                    DemoInvoice inv;
                    inv.sale = false;
                    inv.document = purchaseDocument++;
                    inv.number = QStringLiteral("%1-%2")
                                     .arg(QString::fromUtf8(p.name).left(2).toUpper())
                                     .arg(2600 + month * 31 + i * 7);
                    inv.partner = i;
                    inv.date = demoDay(month, 1 + (i * 7 + month * 3) % 25);
                    inv.due = inv.date.addDays(i % 2 ? 14 : 21);
                    inv.netCents = p.baseCents + ((i * 29 + month * 17) % 20) * 850 + (i * 31 + month) % 100;
                    inv.vatPercent = home ? 24 : 0;
                    inv.vatCode = QString::number(inv.vatPercent);
                    inv.account = QString::fromLatin1(p.expenseAccount);
                    inv.paymentReference
                        = with731(QStringLiteral("3%1%2").arg(i, 2, 10, QLatin1Char('0')).arg(inv.document));
                    if (inv.due < QDate(2026, 12, 1)) inv.paid = inv.due;
                    list << inv;
                }
            }
        }
        return list + declarationInvoices();
    }();
    return invoices;
}

qint64 vatCents(const DemoInvoice &inv)
{
    return (inv.netCents * inv.vatPercent + 50) / 100;
}

qint64 grossCents(const DemoInvoice &inv)
{
    return inv.netCents + vatCents(inv);
}

double euros(qint64 cents)
{
    return cents / 100.0;
}

// A reference is named by the partner's sub-account and the document
// number, as the programs name the ones they add.
QString referenceName(const DemoInvoice &inv)
{
    return QStringLiteral("%1-%2").arg(partnerSubAccount(inv.partner)).arg(inv.number);
}

// The invoices the warehouse posts as its own documents rather than the
// journal: the goods bought into stock and the goods sold out of it, each
// with its cost, from the warehouse's opening on.
bool stockPurchase(const DemoInvoice &inv)
{
    return !inv.sale && inv.account == QLatin1String("1510");
}

bool goodsSale(const DemoInvoice &inv)
{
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

bool postedByWarehouse(const DemoInvoice &inv)
{
    return stockPurchase(inv) || goodsSale(inv) || euGoodsSale(inv);
}

QString invoiceTitle(const DemoInvoice &inv)
{
    return (inv.sale ? QStringLiteral("Müügiarve nr ") : QStringLiteral("Ostuarve nr ")) + inv.number;
}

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
    for (const QDate &month : demoDeclarationMonths(QDate::currentDate())) {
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
        for (const QDate &month : demoDeclarationMonths(QDate::currentDate())) {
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

// --- filling ----------------------------------------------------------------------

QVariant textOrNull(const char *text)
{
    return text ? QVariant(QString::fromUtf8(text)) : QVariant();
}

// The general chart that companies take new accounts from: the demo's
// accounts, each with what the company chart says of it.
void fillGeneralChart(db::Transaction &t)
{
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
        s.setSQL(QStringLiteral("UPDATE VALUUTAD SET ON_NOTEERITUD = 1, KASUTUSES_ALATES = :ALATES"));
        s.ParamByName(QStringLiteral("ALATES")).setAsDate(QDate(1999, 1, 1));
        s.ExecQuery();
        s.Close();
    }
    rows.clear();
    const QList<QDate> days = rateDays();
    for (int i = 0; i < demoCurrencies().size(); ++i) {
        const DemoCurrency &c = demoCurrencies()[i];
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
    s.setSQL(QStringLiteral("SELECT GEN_ID(GEN_ARU_MEM_ID, %1) FROM RDB$DATABASE").arg(id));
    s.ExecQuery();
    s.Close();
}

// The partners with their bank accounts and sub-accounts, the company's own
// bank account, and the references of the invoices.
void fillTrade(db::Transaction &t)
{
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
        rows.append({ id, QString::number(1000 + id), QString::fromUtf8(p.name),
            p.formFirst ? QVariant() : QString::fromUtf8(p.form),
            p.formFirst ? QString::fromUtf8(p.form) : QVariant(), partnerRegistryCode(p), partnerVatNumber(p),
            0, p.customer ? 1 : 0, p.supplier ? 1 : 0, QString::fromLatin1(p.country), address,
            QString::fromUtf8(p.street), QString::fromLatin1(p.country), city,
            QString::fromLatin1(p.postalCode), 1, QString::fromLatin1(p.phone), QString::fromLatin1(p.email),
            p.customer && home ? QVariant(partnerReferenceNumber(i)) : QVariant(), home ? 1 : 0 });
        const auto [number, iban] = partnerAccount(p);
        banks.append({ 100 + id, id, p.bankId, number, iban, QString(number).remove(QLatin1Char(' ')), iban,
            1, QStringLiteral("ARV") });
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
    const QPair<const char *, qsizetype> used[]
        = { { "PART_ID_GEN", partners.size() }, { "GEN_PANGAKONTOD_ID", 100 + partners.size() } };
    for (const auto &[sequence, last] : used) {
        s.setSQL(
            QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(QLatin1String(sequence)).arg(last));
        s.ExecQuery();
        s.Close();
    }

    rows.clear();
    int id = 0;
    for (const DemoInvoice &inv : demoInvoices()) {
        const int sub = partnerSubAccount(inv.partner);
        rows.append(
            { ++id, referenceName(inv), sub, 1, sub, inv.sale ? QVariant(inv.paymentReference) : QVariant(),
                inv.sale ? QVariant() : QVariant(inv.paymentReference) });
    }
    // A home customer's own reference number has its reference too.
    for (int i = 0; i < partners.size(); ++i) {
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
    s.setSQL(QStringLiteral("SELECT GEN_ID(ARVE_ID_GEN, %1) FROM RDB$DATABASE").arg(id));
    s.ExecQuery();
    s.Close();
}

// --- the bank statement -------------------------------------------------------------

const char kStatementFile[] = "pangavaljavote.xml";

// What the bank statement of the demo shows: the first open sales of home
// customers paid by reference number, and one open supplier invoice paid.
QList<DemoInvoice> statementInvoices()
{
    QList<DemoInvoice> paid;
    int sales = 0;
    bool purchase = false;
    for (const DemoInvoice &inv : demoInvoices()) {
        if (!inv.paid.isNull()) continue;
        if (QLatin1String(demoPartners()[inv.partner].country) != QLatin1String("EE")) continue;
        if (inv.sale && sales < 3) {
            paid << inv;
            ++sales;
        } else if (!inv.sale && !purchase) {
            paid << inv;
            purchase = true;
        }
    }
    return paid;
}

// A camt.053.001.02 statement of the company's own account for the days
// after the last booked one.
// The balance an account holds in the company's books up to a day, with
// what the programs' modules posted on top of the demo's own entries.
qint64 postedBalanceCents(const QString &companyPath, const QString &account, const QDate &until)
{
    db::Database database;
    setupConnection(database, companyPath, Login());
    database.Connect();
    db::Transaction t(&database);
    t.ensureStarted();
    db::SqlStatement s(&t);
    s.setSQL(
        QStringLiteral("SELECT COALESCE(SUM(R.D_SUM), 0) - COALESCE(SUM(R.K_SUM), 0) FROM KANDE_READ R "
                       "JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID WHERE R.STATE = 0 AND H.STATE = 0 AND "
                       "R.KONTO_NR = :KONTO_NR AND H.KANDE_KUUP <= :KUNI"));
    s.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    s.ParamByName(QStringLiteral("KUNI")).setAsDate(until);
    s.ExecQuery();
    const qint64 cents = std::llround(s.AsFloat(0) * 100);
    s.Close();
    t.Commit();
    database.Disconnect();
    return cents;
}

// The statement opens with the bank account's balance in the books, so
// that it is the books' own, whichever module posted to the account.
QByteArray demoStatement(qint64 opening)
{
    const QDate from = kBooksUntil.addDays(1);
    const QDate to = from.addDays(1);
    const QList<DemoInvoice> lines = statementInvoices();
    qint64 closing = opening;
    for (const DemoInvoice &inv : lines)
        closing += inv.sale ? grossCents(inv) : -grossCents(inv);

    QByteArray out;
    QXmlStreamWriter w(&out);
    w.setAutoFormatting(true);
    w.writeStartDocument();
    w.writeDefaultNamespace(QStringLiteral("urn:iso:std:iso:20022:tech:xsd:camt.053.001.02"));
    w.writeStartElement(QStringLiteral("Document"));
    w.writeStartElement(QStringLiteral("BkToCstmrStmt"));
    w.writeStartElement(QStringLiteral("GrpHdr"));
    w.writeTextElement(
        QStringLiteral("MsgId"), QStringLiteral("DEMO-") + to.toString(QStringLiteral("yyyyMMdd")));
    const QString created = to.toString(Qt::ISODate) + QStringLiteral("T18:00:00+02:00");
    w.writeTextElement(QStringLiteral("CreDtTm"), created);
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Stmt"));
    w.writeTextElement(
        QStringLiteral("Id"), QStringLiteral("DEMO1-") + to.toString(QStringLiteral("yyyyMMdd")));
    w.writeTextElement(QStringLiteral("ElctrncSeqNb"), QString::number(to.dayOfYear()));
    w.writeTextElement(QStringLiteral("CreDtTm"), created);
    w.writeStartElement(QStringLiteral("FrToDt"));
    w.writeTextElement(
        QStringLiteral("FrDtTm"), from.toString(Qt::ISODate) + QStringLiteral("T00:00:00+02:00"));
    w.writeTextElement(
        QStringLiteral("ToDtTm"), to.toString(Qt::ISODate) + QStringLiteral("T23:59:59+02:00"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Acct"));
    w.writeStartElement(QStringLiteral("Id"));
    w.writeTextElement(QStringLiteral("IBAN"), ownIban());
    w.writeEndElement();
    w.writeTextElement(QStringLiteral("Ccy"), QStringLiteral("EUR"));
    w.writeStartElement(QStringLiteral("Ownr"));
    w.writeTextElement(QStringLiteral("Nm"), QStringLiteral("Demo Kaubandus OÜ"));
    w.writeEndElement();
    w.writeStartElement(QStringLiteral("Svcr"));
    w.writeStartElement(QStringLiteral("FinInstnId"));
    w.writeTextElement(QStringLiteral("BIC"), QStringLiteral("HABAEE2X"));
    w.writeEndElement();
    w.writeEndElement();
    w.writeEndElement();

    auto amount = [&w](const QString &element, qint64 cents) {
        w.writeStartElement(element);
        w.writeAttribute(QStringLiteral("Ccy"), QStringLiteral("EUR"));
        w.writeCharacters(amountText(std::llabs(cents)));
        w.writeEndElement();
    };
    auto balance = [&](const char *code, qint64 cents, const QDate &day) {
        w.writeStartElement(QStringLiteral("Bal"));
        w.writeStartElement(QStringLiteral("Tp"));
        w.writeStartElement(QStringLiteral("CdOrPrtry"));
        w.writeTextElement(QStringLiteral("Cd"), QString::fromLatin1(code));
        w.writeEndElement();
        w.writeEndElement();
        amount(QStringLiteral("Amt"), cents);
        w.writeTextElement(
            QStringLiteral("CdtDbtInd"), cents < 0 ? QStringLiteral("DBIT") : QStringLiteral("CRDT"));
        w.writeStartElement(QStringLiteral("Dt"));
        w.writeTextElement(QStringLiteral("Dt"), day.toString(Qt::ISODate));
        w.writeEndElement();
        w.writeEndElement();
    };
    auto party = [&w](const char *role, const QString &name, const QString &iban) {
        w.writeStartElement(QString::fromLatin1(role));
        w.writeTextElement(QStringLiteral("Nm"), name);
        w.writeEndElement();
        w.writeStartElement(QString::fromLatin1(role) + QStringLiteral("Acct"));
        w.writeStartElement(QStringLiteral("Id"));
        w.writeTextElement(QStringLiteral("IBAN"), iban);
        w.writeEndElement();
        w.writeEndElement();
    };
    balance("OPBD", opening, from);
    balance("CLBD", closing, to);

    int line = 0;
    for (const DemoInvoice &inv : lines) {
        const DemoPartner &p = demoPartners()[inv.partner];
        const QDate day = line < 2 ? from : to;
        const QString bankRef = QStringLiteral("2026%1%2")
                                    .arg(day.dayOfYear(), 3, 10, QLatin1Char('0'))
                                    .arg(++line, 5, 10, QLatin1Char('0'));
        const QString direction = inv.sale ? QStringLiteral("CRDT") : QStringLiteral("DBIT");
        w.writeStartElement(QStringLiteral("Ntry"));
        w.writeTextElement(QStringLiteral("NtryRef"), QString::number(line));
        amount(QStringLiteral("Amt"), grossCents(inv));
        w.writeTextElement(QStringLiteral("CdtDbtInd"), direction);
        w.writeTextElement(QStringLiteral("Sts"), QStringLiteral("BOOK"));
        w.writeStartElement(QStringLiteral("BookgDt"));
        w.writeTextElement(QStringLiteral("Dt"), day.toString(Qt::ISODate));
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("ValDt"));
        w.writeTextElement(QStringLiteral("Dt"), day.toString(Qt::ISODate));
        w.writeEndElement();
        w.writeTextElement(QStringLiteral("AcctSvcrRef"), bankRef);
        w.writeStartElement(QStringLiteral("BkTxCd"));
        w.writeStartElement(QStringLiteral("Domn"));
        w.writeTextElement(QStringLiteral("Cd"), QStringLiteral("PMNT"));
        w.writeStartElement(QStringLiteral("Fmly"));
        w.writeTextElement(QStringLiteral("Cd"), inv.sale ? QStringLiteral("RCDT") : QStringLiteral("ICDT"));
        w.writeTextElement(QStringLiteral("SubFmlyCd"), QStringLiteral("ESCT"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("NtryDtls"));
        w.writeStartElement(QStringLiteral("TxDtls"));
        w.writeStartElement(QStringLiteral("Refs"));
        w.writeTextElement(QStringLiteral("AcctSvcrRef"), bankRef);
        w.writeTextElement(
            QStringLiteral("EndToEndId"), inv.sale ? QStringLiteral("NOTPROVIDED") : inv.number);
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("AmtDtls"));
        w.writeStartElement(QStringLiteral("TxAmt"));
        amount(QStringLiteral("Amt"), grossCents(inv));
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("RltdPties"));
        const QString partner = partnerFullName(p);
        const QString partnerIban = partnerAccount(p).second;
        if (inv.sale) {
            party("Dbtr", partner, partnerIban);
            party("Cdtr", QStringLiteral("Demo Kaubandus OÜ"), ownIban());
        } else {
            party("Dbtr", QStringLiteral("Demo Kaubandus OÜ"), ownIban());
            party("Cdtr", partner, partnerIban);
        }
        w.writeEndElement();
        QString partnerBic;
        for (const DemoBank &b : demoBanks()) {
            if (b.id == p.bankId) partnerBic = QString::fromLatin1(b.bic);
        }
        w.writeStartElement(QStringLiteral("RltdAgts"));
        w.writeStartElement(inv.sale ? QStringLiteral("DbtrAgt") : QStringLiteral("CdtrAgt"));
        w.writeStartElement(QStringLiteral("FinInstnId"));
        w.writeTextElement(QStringLiteral("BIC"), partnerBic);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
        w.writeStartElement(QStringLiteral("RmtInf"));
        w.writeTextElement(QStringLiteral("Ustrd"), QStringLiteral("Arve ") + inv.number);
        w.writeStartElement(QStringLiteral("Strd"));
        w.writeStartElement(QStringLiteral("CdtrRefInf"));
        w.writeStartElement(QStringLiteral("Tp"));
        w.writeStartElement(QStringLiteral("CdOrPrtry"));
        w.writeTextElement(QStringLiteral("Cd"), QStringLiteral("SCOR"));
        w.writeEndElement();
        w.writeEndElement();
        w.writeTextElement(QStringLiteral("Ref"), inv.paymentReference);
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement();
        w.writeEndElement(); // TxDtls
        w.writeEndElement(); // NtryDtls
        w.writeEndElement(); // Ntry
    }
    w.writeEndElement(); // Stmt
    w.writeEndElement(); // BkToCstmrStmt
    w.writeEndElement(); // Document
    w.writeEndDocument();
    return out;
}

// --- posting the statement -----------------------------------------------------------

// The kinds that the statement's lines are posted by: money in on the
// customer's invoice, money out on the supplier's.
const char kReceiptKind[] = "PANK_LAEK";
const char kPaymentKind[] = "PANK_MAKSE";
// The cash flows that the partner's side of such an entry is classed in.
const char kSalesCashFlow[] = "RV_MYYK";
const char kPurchaseCashFlow[] = "RV_OST";

// The bank account is one side; the other is the partner's sub-account of
// the receivables or payables, with the invoice that the statement's
// reference number names or, without one, the one whose number the
// payment's explanation names, or else the one that the user picks among
// the partner's references once the statement name has led to the partner.
QByteArray statementDesc(bool receipt)
{
    const QString account = receipt ? QStringLiteral("1200") : QStringLiteral("2010");
    const QString arguments = QStringLiteral("(PARTNER;KLIENDI_VIIDE;'%1')").arg(account);
    ContDesc desc;
    desc.Name
        = receipt ? QStringLiteral("Laekumine pangakontole") : QStringLiteral("Väljamakse pangakontolt");
    desc.Header.KandeKuupVar = QStringLiteral("TEHINGU_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("<#PARTNER#>");
    desc.Header.DefVal = QStringLiteral("EUR");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("TEHINGU_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
    AddVar(*head, QStringLiteral("PARTNER"), vtText);
    AddVar(*head, QStringLiteral("KLIENDI_VIIDE"), vtText);
    AddVar(*head, QStringLiteral("SELGITUS"), vtText);
    TRowDesc *bank = AddRow(*head, QStringLiteral("Pank"), QStringLiteral("1020"));
    TRowDesc *partner = AddRow(*head, receipt ? QStringLiteral("Ostja") : QStringLiteral("Hankija"), account);
    (receipt ? bank->Dsumma : bank->Ksumma) = QStringLiteral("SUMMA");
    (receipt ? partner->Ksumma : partner->Dsumma) = QStringLiteral("SUMMA");
    partner->Allkonto = QStringLiteral("$ALLK_PVV") + arguments;
    partner->ViideVar = QStringLiteral("$ARVE_PVV(PARTNER;KLIENDI_VIIDE;'%1';1;SELGITUS)").arg(account);
    partner->RVKlass = QString::fromLatin1(receipt ? kSalesCashFlow : kPurchaseCashFlow);
    return desc.SaveToBytes();
}

// The cash flows, the two kinds with their descriptions, and the statement names of the
// partners that the bank has paid or been paid by before, learnt as a user's
// earlier statements would have taught them.
void fillStatementPosting(db::Transaction &t)
{
    insertDemoRows(t, QStringLiteral("RV_KLASS"), { QStringLiteral("RVK_ID"), QStringLiteral("NIMI") },
        { { QString::fromLatin1(kSalesCashFlow),
              QStringLiteral("Laekumised kaupade müügist ja teenuste osutamisest") },
            { QString::fromLatin1(kPurchaseCashFlow),
                QStringLiteral("Maksed kaupade, materjalide ja teenuste eest") } });
    db::SqlStatement s(&t);
    // What a bookkeeper's own entry on these accounts is classed in.
    s.setSQL(QStringLiteral(
        "UPDATE KONTOPLAAN SET DEF_RVK_ID_K = :K, DEF_RVK_ID_D = :D WHERE KONTO_NR = :KONTO_NR"));
    for (const bool sales : { true, false }) {
        const QString flow = QString::fromLatin1(sales ? kSalesCashFlow : kPurchaseCashFlow);
        s.ParamByName(QStringLiteral("K")).setAsString(flow);
        s.ParamByName(QStringLiteral("D")).setAsString(flow);
        s.ParamByName(QStringLiteral("KONTO_NR"))
            .setAsString(sales ? QStringLiteral("1200") : QStringLiteral("2010"));
        s.ExecQuery();
        s.Close();
    }
    s.setSQL(QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (:KONT_ID, "
                            ":KONT_SISU, :KONTO_NIMI)"));
    QList<QVariantList> kinds;
    for (const bool receipt : { true, false }) {
        const int id = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
        const QString name
            = receipt ? QStringLiteral("Laekumine pangakontole") : QStringLiteral("Väljamakse pangakontolt");
        s.ParamByName(QStringLiteral("KONT_ID")).setAsInteger(id);
        s.ParamByName(QStringLiteral("KONT_SISU")).setAsBytes(statementDesc(receipt));
        s.ParamByName(QStringLiteral("KONTO_NIMI")).setAsString(name);
        s.ExecQuery();
        s.Close();
        // A statement line takes its kind's subledger option: money in is a
        // customer's receipt to us (4), money out our payment (3), so the
        // warehouse subledger can post the lines as they were imported.
        kinds.append(
            { QString::fromLatin1(receipt ? kReceiptKind : kPaymentKind), name, id, 2, receipt ? 4 : 3 });
    }
    insertDemoRows(t, QStringLiteral("TEH_LIIK"),
        { QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("TEH_LIIK_NIMI"), QStringLiteral("KONT_ID"),
            QStringLiteral("KONT_OMA"), QStringLiteral("RES_OPT") },
        kinds);

    QMap<int, int> paidByBank;
    for (const DemoInvoice &inv : demoInvoices()) {
        if (!inv.paid.isNull() && inv.byStatement) ++paidByBank[inv.partner];
    }
    QList<QVariantList> learnt;
    for (auto it = paidByBank.cbegin(); it != paidByBank.cend(); ++it) {
        const int sub = partnerSubAccount(it.key());
        learnt.append({ partnerFullName(demoPartners()[it.key()]), sub, 1, sub, it.value() });
    }
    insertDemoRows(t, QStringLiteral("PVV_PART_VAST"),
        { QStringLiteral("PVV_PARTNER"), QStringLiteral("ALLKONTO_NR"), QStringLiteral("AKG_ID"),
            QStringLiteral("PART_ID"), QStringLiteral("KASUTATUD") },
        learnt);
}

// --- e-invoices -----------------------------------------------------------------------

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

// Two suppliers that send e-invoices, and a cleaning firm whose first
// invoice brings it into the partners.
DemoEInvoiceSellers demoEInvoiceSellers()
{
    DemoEInvoiceSellers sellers { eInvoiceParty("Kontoritarbed"), eInvoiceParty("Valgusti Energia"), {} };
    DemoEInvoiceParty &p = sellers.newcomer;
    p.name = QStringLiteral("Puhastus Kiir OÜ");
    p.registryCode = estonianRegistryCode(QStringLiteral("1312457"));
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

// The statement definition that registering the import library made takes
// incoming lines as receipts and outgoing ones as payments, unless a kind
// was given already.
void linkStatementKinds(const QString &path)
{
    db::Database database;
    setupConnection(database, path, Login());
    database.Connect();
    db::Transaction t(&database);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(
        QStringLiteral("UPDATE IMP_TEHINGUD SET TEH_LIIK_KOOD = :TEH_LIIK_KOOD WHERE SYS_NIMI = :SYS_NIMI "
                       "AND TEH_LIIK_KOOD IS NULL AND IMP_DEF_ID IN (SELECT IMP_DEF_ID FROM IMP_DEFS "
                       "WHERE DLL_ID = :DLL_ID)"));
    const QPair<const char *, const char *> links[]
        = { { "*/*/*/C", kReceiptKind }, { "*/*/*/D", kPaymentKind } };
    for (const auto &[side, kind] : links) {
        s.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setAsString(QString::fromLatin1(kind));
        s.ParamByName(QStringLiteral("SYS_NIMI")).setAsString(QString::fromLatin1(side));
        s.ParamByName(QStringLiteral("DLL_ID")).setAsString(camtLibraryId());
        s.ExecQuery();
        s.Close();
    }
    scope.commit();
    database.Disconnect();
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

// The cash orders of the trading company: a receipt into the shop's till
// ("Poe kassa", cash desk 1) and a payment out of it, each with its screen
// form and a posting description that is posted at once. A receipt comes
// from the partner, so it names no source desk; a payment names no target.
// A cash document has no rows to tax: a receipt is the customer paying
// what he owes, on his sub-account of the receivables, and goes into the
// subledger as a receipt to us; a sale over the counter is a sales
// document of its own.
void fillDemoRDocs(db::Transaction &t)
{
    const struct {
        const char *kind;
        const char *name;
        const char *hidden; // the cash desk the kind does not use
        const char *debit; // account and row text of each side
        const char *debitText;
        const char *credit;
        const char *creditText;
        bool paysReceivable; // the credit side is the partner's receivable
        int resOpt; // RES_OPT
    } kinds[] = {
        { "KSIS", "Kassa sissetulek", "LAHTE_KASSA", "1000", "Kassasse", "1200", "Laekumine ostjalt", true,
            4 },
        { "KVAL", "Kassa väljaminek", "SIHT_KASSA", "6000", "Kassast makstud kulu", "1000", "Kassast", false,
            0 },
    };
    for (const auto &k : kinds) {
        const QString name = QString::fromUtf8(k.name);
        RDokForm form;
        form.MakeDefault();
        form.Name = name;
        form.Caption = name;
        form.Sularaha = true;
        if (TFormControlDesc *c = form.FindControl(QLatin1String(k.hidden))) c->Visible = c->Enabled = false;
        QBuffer screen;
        screen.open(QIODevice::WriteOnly);
        form.SaveToStream(screen);

        ContDesc posting;
        posting.Name = name;
        posting.DokTyypKood = QStringLiteral("KASSA");
        posting.TehLiikKood = QLatin1String(k.kind);
        posting.Header.KandeKuupVar = QStringLiteral("DOK_KUUP");
        posting.Header.DokKuupVar = QStringLiteral("DOK_KUUP");
        posting.Header.ValVar = QStringLiteral("VAL_KOOD");
        posting.Header.DefVal = QStringLiteral("EUR");
        posting.Header.KandeSelgitus = name + QStringLiteral(" nr <#DOK_NR#>");
        ContVarGroup *head = AddGroup(posting, HeaderGroupName);
        AddVar(*head, QStringLiteral("DOK_KUUP"), vtDate);
        AddVar(*head, QStringLiteral("DOK_NR"), vtInt);
        AddVar(*head, QStringLiteral("VAL_KOOD"), vtText);
        AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
        TRowDesc *debit = AddRow(*head, QString::fromUtf8(k.debitText), QLatin1String(k.debit));
        debit->ReaString = QString::fromUtf8(k.debitText);
        debit->Dsumma = QStringLiteral("SUMMA");
        TRowDesc *credit = AddRow(*head, QString::fromUtf8(k.creditText), QLatin1String(k.credit));
        credit->ReaString = QString::fromUtf8(k.creditText);
        credit->Ksumma = QStringLiteral("SUMMA");
        if (k.paysReceivable) {
            AddVar(*head, QStringLiteral("PART_ID"), vtInt);
            AddVar(*head, QStringLiteral("VIITENUMBER"), vtText);
            credit->Allkonto = QStringLiteral("<#PART_ID.PART_AK#>");
            // The invoice whose reference number the customer pays with;
            // without one the receipt is an open item of its own.
            credit->UseCond = QStringLiteral("$STRLEN(VIITENUMBER)");
            credit->ViideVar = QStringLiteral("$LEIA_VIITE_ARVE(VIITENUMBER;PART_ID)");
            TRowDesc *unnamed = AddRow(*head, QString::fromUtf8(k.creditText) + QStringLiteral(" (viiteta)"),
                QLatin1String(k.credit));
            unnamed->ReaString = credit->ReaString;
            unnamed->Ksumma = credit->Ksumma;
            unnamed->Allkonto = credit->Allkonto;
            unnamed->UseCond = QStringLiteral("$IF($STRLEN(VIITENUMBER);0;1)");
            unnamed->ViiteOtsing = 4;
            unnamed->ViideVar = QStringLiteral("<#PART_ID.PART_AK#>-KSIS-<#DOK_NR#>");
        }

        const int formId = insertDemoDescription(t, "VORM_ID_GEN",
            QStringLiteral("INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                           "(:ID, 1, :NIMI, :SISU)"),
            name, screen.data());
        const int postingId = insertDemoDescription(t, "KONT_ID_GEN",
            QStringLiteral(
                "INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:ID, :NIMI, :SISU)"),
            name, posting.SaveToBytes());
        execDemo(t,
            QStringLiteral(
                "UPDATE TEH_LIIK SET EKR_VORMI_ID = :P0, EKR_OMA = 2, KONT_ID = :P1, KONT_OMA = 2, "
                "KONTEERI_KOHE = 1, RES_OPT = :P3 WHERE TEH_LIIK_KOOD = :P2"),
            { formId, postingId, QLatin1String(k.kind), k.resOpt });
    }
}

// What leaves the warehouse is costed by the kind that moves it: a delivery
// note posts its goods' cost and the invoice that gathers it bills without
// one, so that neither the cost nor the stock moves twice or not at all.
void dropCostRows(ContDesc &posting)
{
    for (ContVarGroup *group : posting.Groups)
        for (int i = group->Rows.Count() - 1; i >= 0; --i) {
            const TRowDesc *row = group->Rows[i];
            const QString account = row->Konto.trimmed();
            if (account != QLatin1String("1510") && account != QLatin1String("5000")) continue;
            group->Rows.Remove(i);
            delete row;
        }
}

QByteArray deliveryNotePosting()
{
    ContDesc desc;
    ContVarGroup *head = demoPostingHead(desc, QStringLiteral("SAATL"), QStringLiteral("Saateleht"));
    desc.Header.KandeSelgitus = QStringLiteral("Saateleht nr <#DOK_TEG_NR#>: <#PART_ID.PART_NIMI#>");
    AddVar(*head, QStringLiteral("PART_ID"), vtInt);
    AddVar(*head, QStringLiteral("KAUBA_SOETUS"), vtFloat);
    TRowDesc *cost = AddRow(*head, QStringLiteral("Müüdud kauba soetusmaksumus"), QStringLiteral("5000"));
    TRowDesc *goods = AddRow(*head, QStringLiteral("Laokaup"), QStringLiteral("1510"));
    for (TRowDesc *row : { cost, goods }) {
        row->ReaString = QStringLiteral("Saatelehe kaup");
        row->UseCond = QStringLiteral("KAUBA_SOETUS");
        row->ValVar = QStringLiteral("$POHI_VAL(DOK_KUUP)");
    }
    cost->Dsumma = goods->Ksumma = QStringLiteral("KAUBA_SOETUS");
    return desc.SaveToBytes();
}

// Consolidated invoices: the delivery note "Saateleht" hands goods out of
// the main warehouse to a customer and posts their cost; its documents wait
// to be gathered per customer into the invoice "Koondarve", the sales form
// and posting without a second movement of stock or its cost. Two customers
// have notes waiting: the first two, the second one.
void fillDemoKoondArved(db::Transaction &t)
{
    const DemoSalesDescriptions sales = demoSalesDescriptions(t);
    const QByteArray &salesForm = sales.form, &salesPosting = sales.posting;

    const auto storeForm = [&](const QString &name, bool movesStock, bool wantsPayment) {
        return storeDemoScreenForm(t, salesForm, name, [&](LDokForm &form) {
            form.MuudabLadu = movesStock;
            form.TahabLaekumist = wantsPayment;
            // A delivery note is paid by its invoice: only that gets a
            // reference number.
            if (!wantsPayment)
                if (TFormControlDesc *reference = form.FindControl(QStringLiteral("VIITENUMBER")))
                    reference->CalcFormula.clear();
        });
    };
    const int noteForm = storeForm(QStringLiteral("Saateleht"), true, false);
    const int invoiceForm = storeForm(QStringLiteral("Koondarve"), false, true);
    ContDesc posting;
    posting.LoadFromBytes(salesPosting);
    posting.Name = QStringLiteral("Koondarve");
    posting.TehLiikKood = QStringLiteral("KOONDARVE");
    dropCostRows(posting);
    const int postingId = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { postingId, posting.Name, posting.SaveToBytes() });
    const int notePostingId = int(db::GenId(t, QStringLiteral("KONT_ID_GEN")));
    execDemo(t,
        QStringLiteral("INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) VALUES (:P0, :P1, :P2)"),
        { notePostingId, QStringLiteral("Saateleht"), deliveryNotePosting() });
    // What it bills the customer owes (subledger option 2).
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, "
            "AKTIIVNE, EKR_VORMI_ID, EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, RES_OPT) VALUES "
            "('KOONDARVE', 'Koondarve', 'LADU', 3, 1, :P0, 2, :P1, 2, 1, 2)"),
        { invoiceForm, postingId });
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, DOK_MENYYGRUPP_ID, "
            "AKTIIVNE, EKR_VORMI_ID, EKR_OMA, KONT_ID, KONT_OMA, KONTEERI_KOHE, KOONDAB_TEH_LIIK) VALUES "
            "('SAATL', 'Saateleht', 'LADU', 3, 1, :P0, 2, :P1, 2, 1, 'KOONDARVE')"),
        { noteForm, notePostingId });

    QList<int> customers;
    {
        db::SqlStatement s(&t);
        s.setSQL(QStringLiteral(
            "SELECT FIRST 2 PART_ID FROM PARTNER WHERE KLIENT = 1 AND RIIGI_KOOD = 'EE' ORDER BY PART_ID"));
        for (s.ExecQuery(); !s.Eof(); s.Next())
            customers << s.AsInteger(0);
        s.Close();
    }
    if (customers.size() < 2) throw AdminError(QStringLiteral("The demo has fewer than two customers"));
    const struct {
        int customer;
        QDate date;
        const char *article;
        double quantity, price;
    } notes[] = {
        { 0, QDate(2026, 12, 3), "NAEL70", 30, 4.20 },
        { 0, QDate(2026, 12, 8), "LAUD22", 12, 12.50 },
        { 1, QDate(2026, 12, 5), "KRUVI45", 6, 9.80 },
    };
    int number = 0;
    for (const auto &n : notes) {
        DemoDocument note;
        note.kind = QStringLiteral("SAATL");
        note.date = n.date;
        note.partner = customers[n.customer];
        note.from = 1;
        note.number = QStringLiteral("SL-%1").arg(++number);
        note.rows = { { QLatin1String(n.article), n.quantity, n.price } };
        writeDemoDocument(t, note);
    }
}

int demoPartnerId(db::Transaction &t, const DemoInvoice &inv)
{
    const QVariant id = demoValue(t,
        QStringLiteral("SELECT FIRST 1 PART_ID FROM PART_AK_VAST WHERE AKG_ID = 1 AND ALLKONTO_NR = :P0"),
        { partnerSubAccount(inv.partner) });
    if (id.isNull()) throw AdminError(QStringLiteral("The demo's invoice %1 has no partner").arg(inv.number));
    return id.toInt();
}

QString demoRateCode(db::Transaction &t, int percent)
{
    return demoValue(
        t, QStringLiteral("SELECT FIRST 1 KOOD FROM KM_MAARAD WHERE MAAR = :P0 ORDER BY KM_ID"), { percent })
        .toString()
        .trimmed();
}

// The goods of a purchase into stock, on the main warehouse: most of it
// in a stocked article of the catalogue at its usual cost, the rest in one
// of the group's power tools at the price of a quantity that divides a
// hundred, so that the unit cost the stock keeps to four decimals gives the
// invoice's net exactly and the catalogue's goods keep their costs.
QList<DemoDocRow> purchaseRows(const DemoInvoice &inv, int n)
{
    static const struct {
        const char *article;
        double cost;
    } bulk[] = { { "PRUSS50", 2.35 }, { "LAUD22", 8.60 }, { "KRUVI45", 6.10 }, { "NAEL70", 2.95 } },
      tools[] = { { "TR-100", 87.72 }, { "TR-200", 50.66 } };
    const auto &b = bulk[n % std::size(bulk)];
    const auto &tool = tools[n % std::size(tools)];
    const qint64 bulkCents = std::llround(b.cost * 100);
    const qint64 quantity = inv.netCents * 85 / 100 / bulkCents;
    const qint64 rest = inv.netCents - quantity * bulkCents;
    int toolQuantity = 1;
    for (int q : { 1, 2, 4, 5, 10 })
        if (std::abs(rest / 100.0 / q - tool.cost) < std::abs(rest / 100.0 / toolQuantity - tool.cost))
            toolQuantity = q;
    QList<DemoDocRow> rows { { QLatin1String(b.article), double(quantity), b.cost } };
    rows.append({ QLatin1String(tool.article), double(toolQuantity), rest / 100.0 / toolQuantity });
    rows.last().cost = std::round(rest * 100.0 / toolQuantity) / 10000;
    return rows;
}

// The head of the warehouse document of an invoice the books hold, paid as
// the books say.
DemoDocument invoiceDocument(
    db::Transaction &t, const DemoInvoice &inv, const QString &kind, const QString &name)
{
    DemoDocument d;
    d.kind = kind;
    d.documentNumber = inv.document;
    d.date = inv.date;
    d.due = inv.due;
    d.partner = demoPartnerId(t, inv);
    d.number = inv.number;
    d.name = name;
    d.text = invoiceTitle(inv);
    d.paidInBooks = true;
    return d;
}

// The invoices the warehouse posts: each becomes its document, posted by
// its kind, paid as the books say; then the goods the company sells
// abroad, at its shops and at the main till, each on its own sales kind.
void fillDemoWarehouseInvoices(db::Transaction &t, bool groupSales)
{
    QList<DemoInvoice> sales, purchases, euSales;
    for (const DemoInvoice &inv : demoInvoices()) {
        if (goodsSale(inv)) sales << inv;
        if (stockPurchase(inv)) purchases << inv;
        if (euGoodsSale(inv)) euSales << inv;
    }
    const auto byDate = [](const DemoInvoice &a, const DemoInvoice &b) {
        return a.date != b.date ? a.date < b.date : a.document < b.document;
    };
    std::stable_sort(sales.begin(), sales.end(), byDate);
    std::stable_sort(purchases.begin(), purchases.end(), byDate);
    std::stable_sort(euSales.begin(), euSales.end(), byDate);
    // A month at a time, each month's goods as the group reporting reads
    // them.
    if (groupSales) {
        QMap<QDate, QList<DemoGoodsSale>> byMonth;
        for (const DemoInvoice &inv : sales)
            byMonth[QDate(inv.date.year(), inv.date.month(), 1)].append({ inv.document, inv.number, inv.date,
                inv.due, demoPartnerId(t, inv), euros(inv.netCents), inv.vatPercent });
        for (const QList<DemoGoodsSale> &month : byMonth)
            fillDemoGroupSales(t, month);
    }
    int n = 0;
    for (const DemoInvoice &inv : purchases) {
        DemoDocument d = invoiceDocument(t, inv, QStringLiteral("OST"), QStringLiteral("Ostuarve"));
        d.to = 1;
        const QString rate = demoRateCode(t, inv.vatPercent);
        for (DemoDocRow row : purchaseRows(inv, n++)) {
            row.vatCode = rate;
            d.rows.append(row);
        }
        writeDemoDocument(t, d);
    }
    // The supplies to other member states: the sales kind's invoice with
    // the revenue, its 0% code and the buyer's country on their own
    // account, which the return and the EU sales list read apart.
    addDemoSalesKind(t,
        { QStringLiteral("MYYKEL"), QStringLiteral("Müük EL-i"),
            QString::fromLatin1(declarationaccounts::EuGoodsSales), QString(), QString(), true, QString(), 0,
            QString() });
    for (const DemoInvoice &inv : euSales) {
        DemoDocument d = invoiceDocument(t, inv, QStringLiteral("MYYKEL"), QStringLiteral("Müügiarve"));
        d.from = 1;
        d.rows = demoGoodsRows(t, inv.netCents, QStringLiteral("TR-100"), QStringLiteral("OT-001"),
            demoRateCode(t, inv.vatPercent));
        writeDemoDocument(t, d);
    }
    fillDemoShopAndExportSales(t);
    // A sale at the main warehouse's till each month, paid in cash.
    addDemoSalesKind(t,
        { QStringLiteral("KASSAMYYK"), QStringLiteral("Sularahamüük"), QStringLiteral("4000"),
            QStringLiteral("1000"), QStringLiteral("Kassasse"), false, QString(), 1,
            QStringLiteral("Sularahamüük kassast") });
    const QVariant customer = demoValue(t, QStringLiteral("SELECT PART_ID FROM PARTNER WHERE NIMI = :P0"),
        { QString::fromLatin1(kRetailCustomer) });
    for (int month = 9; month <= 12; ++month) {
        DemoDocument d;
        d.kind = QStringLiteral("KASSAMYYK");
        d.date = demoDay(month, 15);
        d.partner = customer.toInt();
        d.from = 1;
        d.number = QStringLiteral("KM-%1").arg(month);
        d.name = QStringLiteral("Kassatšekk");
        d.text = QStringLiteral("Sularahamüük kassast");
        d.rows = demoGoodsRows(
            t, 9500 + month * 1150, QStringLiteral("EM-010"), QStringLiteral("EM-020"), demoRateCode(t, 24));
        writeDemoDocument(t, d);
    }
}

void fillCompany(const QString &path, const DemoCompany &company)
{
    const Login owner;
    {
        db::Database database;
        setupConnection(database, path, owner);
        database.Connect();
        db::Transaction t(&database);
        db::TransactionScope scope(t);
        db::SqlStatement s(&t);
        s.setSQL(
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES (:KONTO_NR, :KONTO_NIMI)"));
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
        scope.commit();
        database.Disconnect();
    }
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
    // The group reporting reads the posted books, so its data comes last.
    if (company.optionalScripts.contains(QStringLiteral("groupreporting"))) {
        db::Database database;
        setupConnection(database, path, owner);
        database.Connect();
        db::Transaction t(&database);
        db::TransactionScope scope(t);
        fillDemoGroupReporting(t);
        scope.commit();
        database.Disconnect();
    }
    // What hangs on the catalogue's articles (extra properties, price lists,
    // special prices, the opening stock) comes after the group data, which
    // may bring articles and documents of its own.
    if (company.trades) {
        const DemoDocumentSession documents;
        db::Database database;
        setupConnection(database, path, owner);
        database.Connect();
        db::Transaction t(&database);
        db::TransactionScope scope(t);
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
        scope.commit();
        database.Disconnect();
    }
}

// Builds a database under a temporary name and renames it when it is
// complete: a run that breaks off leaves no file that a later run would
// take for a finished database.
void buildDatabase(DatabaseKind kind, const QString &path, const QString &schemaDir,
    const std::function<void(const QString &)> &fill)
{
    const QString part = path + QStringLiteral(".part");
    QFile::remove(part);
    try {
        createDatabase(kind, part, Login(), schemaDir);
        if (fill) fill(part);
    } catch (...) {
        QFile::remove(part);
        throw;
    }
    if (!QFile::rename(part, path)) {
        QFile::remove(part);
        throw AdminError(QStringLiteral("Cannot rename %1 to %2").arg(part, path));
    }
}

} // namespace

bool writeIniSection(const QString &iniFile, const QString &section,
    const QList<QPair<QString, QString>> &values, bool privateFile)
{
    constexpr QFileDevice::Permissions ownerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner;
    QString text;
    {
        QFile f(iniFile);
        if (f.exists()) {
            if (!f.open(QIODevice::ReadOnly))
                throw AdminError(QStringLiteral("Cannot read %1: %2").arg(iniFile, f.errorString()));
            text = QString::fromUtf8(f.readAll());
        }
    }
    const QString eol = text.contains(QStringLiteral("\r\n")) ? QStringLiteral("\r\n") : QStringLiteral("\n");
    QStringList lines = text.split(QLatin1Char('\n'));
    for (QString &l : lines) {
        if (l.endsWith(QLatin1Char('\r'))) l.chop(1);
    }
    if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();

    auto isSection = [](const QString &l) {
        const QString t = l.trimmed();
        return t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'));
    };
    // Section and key names compare without regard to case, as the
    // programs' ini reader does.
    int begin = -1;
    for (int i = 0; i < lines.size(); ++i) {
        const QString t = lines[i].trimmed();
        if (isSection(t) && t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0) {
            begin = i;
            break;
        }
    }
    if (begin < 0) {
        if (!lines.isEmpty() && !lines.last().trimmed().isEmpty()) lines << QString();
        lines << QLatin1Char('[') + section + QLatin1Char(']');
        begin = lines.size() - 1;
    }
    int end = begin + 1;
    while (end < lines.size() && !isSection(lines[end]))
        ++end;

    bool changed = false;
    for (const auto &[key, value] : values) {
        const QString wanted = key + QLatin1Char('=') + value;
        bool found = false;
        for (int i = begin + 1; i < end; ++i) {
            const int eq = lines[i].indexOf(QLatin1Char('='));
            if (eq < 0 || lines[i].left(eq).trimmed().compare(key, Qt::CaseInsensitive) != 0) continue;
            if (!found) {
                if (lines[i].mid(eq + 1) != value) {
                    lines[i] = wanted;
                    changed = true;
                }
                found = true;
            } else {
                // A second entry of the key would confuse a reader.
                lines.removeAt(i);
                --i;
                --end;
                changed = true;
            }
        }
        if (!found) {
            // After the last non-empty line of the section.
            int at = end;
            while (at > begin + 1 && lines[at - 1].trimmed().isEmpty())
                --at;
            lines.insert(at, wanted);
            ++end;
            changed = true;
        }
    }
    if (!changed) {
        // A file that holds a password is for its owner only.
        if (privateFile
            && (QFileInfo(iniFile).permissions()
                & ~(ownerOnly | QFileDevice::ReadUser | QFileDevice::WriteUser))) {
            if (!QFile::setPermissions(iniFile, ownerOnly))
                throw AdminError(QStringLiteral("Cannot make %1 readable for its owner only").arg(iniFile));
            return true;
        }
        return false;
    }

    QSaveFile out(iniFile);
    if (!out.open(QIODevice::WriteOnly))
        throw AdminError(QStringLiteral("Cannot write %1: %2").arg(iniFile, out.errorString()));
    // Mode 0600 before the first byte: the password is never readable by
    // others, not even for a moment.
    if (privateFile && ::fchmod(out.handle(), S_IRUSR | S_IWUSR) != 0)
        throw AdminError(QStringLiteral("Cannot make %1 readable for its owner only").arg(iniFile));
    out.write((lines.join(eol) + eol).toUtf8());
    if (!out.commit())
        throw AdminError(QStringLiteral("Cannot write %1: %2").arg(iniFile, out.errorString()));
    return true;
}

QString readIniValue(const QString &iniFile, const QString &section, const QString &key)
{
    QFile f(iniFile);
    if (!f.open(QIODevice::ReadOnly)) return QString();
    bool inSection = false;
    for (QString line : QString::fromUtf8(f.readAll()).split(QLatin1Char('\n'))) {
        if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
        const QString t = line.trimmed();
        if (t.startsWith(QLatin1Char('[')) && t.endsWith(QLatin1Char(']'))) {
            inSection = t.mid(1, t.size() - 2).trimmed().compare(section, Qt::CaseInsensitive) == 0;
            continue;
        }
        const int eq = line.indexOf(QLatin1Char('='));
        if (inSection && eq >= 0 && line.left(eq).trimmed().compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(eq + 1);
    }
    return QString();
}

// What the demo databases were made from: the schema scripts and the demo's
// own data. A demo made from older scripts lacks what newer programs read,
// so it is made again rather than left half usable.
constexpr int kDemoDataVersion = 47;
const char kStampFile[] = "demo.stamp";

QByteArray demoStamp(const QString &schemaDir)
{
    QStringList files;
    QDirIterator it(schemaDir, { QStringLiteral("*.sql") }, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext())
        files << it.next();
    files.sort();
    QCryptographicHash hash(QCryptographicHash::Sha256);
    hash.addData(QByteArray::number(kDemoDataVersion));
    const QDir base(schemaDir);
    for (const QString &f : files) {
        QFile file(f);
        if (!file.open(QIODevice::ReadOnly)) throw AdminError(QStringLiteral("Cannot read %1").arg(f));
        hash.addData(base.relativeFilePath(f).toUtf8());
        hash.addData(file.readAll());
    }
    return hash.result().toHex();
}

// A company's settings file in the folder of the shared one, named as the
// programs name it.
QString companyIniBeside(const QString &sharedIni, const QString &companyCode)
{
    return QFileInfo(sharedIni).absoluteDir().filePath(
        QFileInfo(GetCompanyIniFileName(companyCode.trimmed())).fileName());
}

DemoResult makeDemo(const QString &dir, const QString &iniFile, const QString &schemaDir)
{
    if (dir.trimmed().isEmpty()) throw AdminError(QStringLiteral("No demo folder given"));
    if (iniFile.trimmed().isEmpty()) throw AdminError(QStringLiteral("No ini file given"));
    const QString folder = QFileInfo(dir).absoluteFilePath();
    if (!QDir().mkpath(folder)) throw AdminError(QStringLiteral("Cannot create folder %1").arg(folder));
    const QString iniPath = QFileInfo(iniFile).absoluteFilePath();
    if (!QDir().mkpath(QFileInfo(iniPath).absolutePath()))
        throw AdminError(QStringLiteral("Cannot create folder of %1").arg(iniPath));

    DemoResult result;
    const QDir d(folder);
    const QString common = d.filePath(commonFileName());
    const QString statement = d.filePath(QString::fromLatin1(kStatementFile));
    QStringList demoFiles { common, d.filePath(updatesFileName()), statement };
    const QString eInvoices = d.filePath(demoEInvoiceFolder());
    for (const QString &f : demoEInvoiceFiles())
        demoFiles << QDir(eInvoices).filePath(f);
    for (const DemoCompany &c : demoCompanies())
        demoFiles << d.filePath(c.company.fileName);

    const QByteArray stamp = demoStamp(schemaDir);
    const QString stampPath = d.filePath(QString::fromLatin1(kStampFile));
    QFile stampFile(stampPath);
    const QByteArray oldStamp
        = stampFile.open(QIODevice::ReadOnly) ? stampFile.readAll().trimmed() : QByteArray();
    stampFile.close();
    if (oldStamp != stamp) {
        bool removed = false;
        for (const QString &f : demoFiles) {
            if (QFileInfo::exists(f)) {
                if (!QFile::remove(f))
                    throw AdminError(QStringLiteral("Cannot remove the outdated %1").arg(f));
                removed = true;
            }
        }
        if (removed)
            result.lines << QStringLiteral(
                "The demo databases were made from other schema scripts; making them again");
    }
    if (!QFileInfo::exists(common)) {
        buildDatabase(DatabaseKind::Common, common, schemaDir, fillCommon);
        result.lines << QStringLiteral("Made the common database %1").arg(common);
    }
    // The companies made by this run: what the programs' modules add on top
    // of a company's books goes into those only, never twice into one that
    // was there already.
    QSet<QString> made;
    for (const DemoCompany &c : demoCompanies()) {
        const QString path = d.filePath(c.company.fileName);
        if (QFileInfo::exists(path)) continue;
        made << c.company.code;
        buildDatabase(DatabaseKind::Company, path, schemaDir, [&c, &schemaDir](const QString &p) {
            addOptionalScripts(p, c, schemaDir);
            fillCompany(p, c);
        });
        result.lines << QStringLiteral("Made the company database %1 (%2 %3 %4, %5 accounts, %6 entries)")
                            .arg(path, c.company.code, c.company.name, c.company.legalForm)
                            .arg(c.chart.size())
                            .arg(c.entries.size());
    }
    if (!result.lines.isEmpty()) {
        QStringList companies;
        for (const DemoCompany &c : demoCompanies())
            companies << d.filePath(c.company.fileName);
        result.lines << registerImportLibraries(common, companies, Login());
        for (const DemoCompany &c : demoCompanies()) {
            if (c.trades) linkStatementKinds(d.filePath(c.company.fileName));
        }
        // The trading company's fixed assets, through the act module on the
        // finished books; only on a company made now, which has none yet.
        for (const DemoCompany &c : demoCompanies())
            if (c.trades && made.contains(c.company.code))
                result.lines << fillDemoAssets(common, folder, c.company.code);
        // Its employees' working week, then its pay month, through the
        // payroll program's modules on the same books.
        for (const DemoCompany &c : demoCompanies())
            if (c.trades && made.contains(c.company.code)) {
                result.lines << fillDemoSchedules(common, folder, c.company.code);
                result.lines << fillDemoPayMonthBooks(common, folder, c.company.code);
            }
    }
    if (!QFileInfo::exists(statement)) {
        // Parsed back as every XML file written is, before it is saved.
        qint64 opening = 0;
        for (const DemoCompany &c : demoCompanies())
            if (c.trades)
                opening
                    = postedBalanceCents(d.filePath(c.company.fileName), QStringLiteral("1020"), kBooksUntil);
        const QByteArray bytes = demoStatement(opening);
        const TXmlSchemaCheck check = CheckXmlWellFormed(bytes);
        if (!check.valid())
            throw AdminError(QStringLiteral("The bank statement is no XML: %1")
                                 .arg(check.reasons.join(QLatin1Char('\n'))));
        QSaveFile out(statement);
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) < 0 || !out.commit())
            throw AdminError(QStringLiteral("Cannot write %1").arg(statement));
        result.lines << QStringLiteral("Wrote the bank statement %1").arg(statement);
    }
    for (const QString &f :
        writeDemoEInvoices(eInvoices, demoEInvoiceBuyer(), demoEInvoiceSellers(), kBooksUntil))
        result.lines << QStringLiteral("Wrote the e-invoice %1").arg(f);
    const QString updates = d.filePath(updatesFileName());
    if (!QFileInfo::exists(updates)) {
        buildDatabase(DatabaseKind::Updates, updates, schemaDir, nullptr);
        result.lines << QStringLiteral("Made the update database %1").arg(updates);
    }
    if (oldStamp != stamp) {
        QSaveFile out(stampPath);
        if (!out.open(QIODevice::WriteOnly) || out.write(stamp + '\n') < 0 || !out.commit())
            throw AdminError(QStringLiteral("Cannot write %1").arg(stampPath));
    }

    // DataDir ends with a separator so that a company's file name is simply
    // appended to it.
    const bool iniChanged = writeIniSection(iniPath, QStringLiteral("Main"),
        { { QStringLiteral("MainServer"), QString() }, { QStringLiteral("MainDatabase"), common },
            { QStringLiteral("MainCS"), QStringLiteral("UTF8") },
            { QStringLiteral("DataDir"), folder + QLatin1Char('/') },
            { QStringLiteral("EncodedDbNames"), QStringLiteral("0") },
            { QStringLiteral("CheckUpdates"), QStringLiteral("0") } });
    if (iniChanged) result.lines << QStringLiteral("Wrote the [Main] section of %1").arg(iniPath);

    // Each company's documents folder, in the company's settings file beside
    // the shared one, so that the first e-invoice, payment file or payout has
    // somewhere to go. A folder the user has chosen since stays his.
    for (const DemoCompany &c : demoCompanies()) {
        const QString companyIni = companyIniBeside(iniPath, c.company.code);
        const QString documents = d.filePath(QStringLiteral("Dokumendid/") + c.company.code.trimmed());
        const QString chosen
            = readIniValue(companyIni, IniSectionPreferences, IniKeyFirmadokKataloog).trimmed();
        // The demo's own folder is made again with the demo it belongs to.
        if (!chosen.isEmpty() && QDir::cleanPath(chosen) != QDir::cleanPath(documents)) continue;
        if (!QDir().mkpath(documents))
            throw AdminError(QStringLiteral("Cannot create folder %1").arg(documents));
        if (!chosen.isEmpty()) continue;
        writeIniSection(companyIni, IniSectionPreferences, { { IniKeyFirmadokKataloog, documents } });
        result.lines << QStringLiteral("Set the documents folder of %1 to %2").arg(c.company.code, documents);
    }

    result.changed = !result.lines.isEmpty();
    if (!result.changed)
        result.lines << QStringLiteral(
            "The demo in %1 is complete and %2 is up to date; nothing was changed.")
                            .arg(folder, iniPath);

    QStringList users;
    for (const auto &[user, role] : demoSignInRoles()) {
        QStringList companies;
        for (const DemoAccess &a : demoAccess()) {
            if (a.user == user) companies << a.company + (a.reader ? QStringLiteral(" (reader)") : QString());
        }
        users << QStringLiteral("  %1: role %2, companies %3")
                     .arg(user, role, companies.join(QStringLiteral(", ")));
    }
    result.lines << QStringLiteral("Demo users:") << users
                 << QStringLiteral(
                        "The databases are opened with the embedded engine, which checks no password: "
                        "sign in with a user name above and any non-empty password.");
    return result;
}

} // namespace admin
