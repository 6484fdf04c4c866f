#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demonotes.h"
#include "programs/tolvar-admin/demorows.h"

#include "programs/tolvar-admin/demostatements.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QVariant>

#include <algorithm>
#include <cmath>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace declarationrows
{

using namespace statementrows;

// Every line of the tax board's form, in its order: the period's turnover
// of the sales accounts by VAT code, the VAT charged on it as booked on the
// output VAT account, the input VAT claimed, and what is payable or
// refundable of the two. The standard rates of their time (24%, 22% and
// 20%, and the standard chart's "20-ee") stay on line 1, the one standard
// line the file has an element for, so that no standard-rate sale is left
// out of a filed return; the reduced rates have a line each. Of the 0%
// turnover the supplies to other member states and the exports are read
// apart. The demo's books have no imports, cars, acquisitions from abroad,
// exempt or special supplies or corrections: those lines are 0 until a
// company's own statement reads its accounts for them. The INF annex lists
// the invoices these rows sum.
const StatementRow kKmdStatement[] = {
    { 1, "", nullptr, "'<#PER_ALG#> - <#PER_LOPP#>", nullptr, TitleRow | Bold },
    { 10, "24%, 22% ja 20% määraga maksustatavad toimingud ja tehingud", "4000..4999", "KPerBPK-DPerBPK",
        nullptr, 0, "24;22;20;20-ee" },
    { 20, "9% määraga maksustatavad toimingud ja tehingud", "4000..4999", "KPerBPK-DPerBPK", nullptr, 0,
        "9;9-ee" },
    { 21, "5% määraga maksustatavad toimingud ja tehingud", "4000..4999", "KPerBPK-DPerBPK", nullptr, 0,
        "5" },
    { 22, "13% määraga maksustatavad toimingud ja tehingud", "4000..4999", "KPerBPK-DPerBPK", nullptr, 0,
        "13" },
    { 30, "0% määraga maksustatavad toimingud ja tehingud", "4000..4999", "KPerBPK-DPerBPK", nullptr, 0,
        "0" },
    { 40, "Ühendusesisene kaupade ja teenuste käive", "4010;4110", "KPerBPK-DPerBPK", nullptr, 0, "0" },
    { 50, "Ühendusesisene kaupade käive", "4010", "KPerBPK-DPerBPK", nullptr, 0, "0" },
    { 55, "Kaupade eksport", noteaccounts::ExportSales, "KPerBPK-DPerBPK", nullptr, 0, "0" },
    { 56, "Käibemaksutagastusega müük reisijale", nullptr, "0", nullptr, 0 },
    { 58, "Käibemaks kokku", "2210", "KPerBPK-DPerBPK", nullptr, 0, "24;22;20;13;9;5;20-ee;9-ee" },
    { 59, "Impordilt tasumisele kuuluv käibemaks", nullptr, "0", nullptr, 0 },
    { 60, "Sisendkäibemaks", "1560;21161", "DPerBPK-KPerBPK", nullptr, 0, "24;22;20;13;9;5;20-ee;9-ee" },
    { 61, "Impordilt tasutud või tasumisele kuuluv käibemaks", nullptr, "0", nullptr, 0 },
    { 62, "Põhivara soetamiselt tasutud või tasumisele kuuluv käibemaks", nullptr, "0", nullptr, 0 },
    { 63,
        "Ettevõtluses kasutatava sõiduauto soetamiselt ja sellise sõiduauto tarnelt ning sissetoomiselt "
        "tasutud või tasumisele kuuluv käibemaks",
        nullptr, "0", nullptr, 0 },
    { 64, "Sõiduautode arv", nullptr, "0", nullptr, 0 },
    { 65,
        "Osaliselt ettevõtluses kasutatava sõiduauto soetamiselt ja sellise sõiduauto tarnelt ning "
        "sissetoomiselt tasutud või tasumisele kuuluv käibemaks",
        nullptr, "0", nullptr, 0 },
    { 66, "Sõiduautode arv (osaliselt ettevõtluses)", nullptr, "0", nullptr, 0 },
    { 70, "Kauba ühendusesisene soetamine ja teise liikmesriigi maksukohustuslaselt saadud teenused kokku",
        nullptr, "0", nullptr, 0 },
    { 71, "Kauba ühendusesisene soetamine", nullptr, "0", nullptr, 0 },
    { 75, "Muu kauba soetamine ja teenuse saamine, mida maksustatakse käibemaksuga", nullptr, "0", nullptr,
        0 },
    { 76,
        "Erikorra alusel maksustatava kinnisasja, metallijäätmete, väärismetalli ja metalltoodete soetamine",
        nullptr, "0", nullptr, 0 },
    { 80, "Maksuvaba käive", nullptr, "0", nullptr, 0 },
    { 85,
        "Erikorra alusel maksustatava kinnisasja, metallijäätmete, väärismetalli ja metalltoodete käive "
        "ning teises liikmesriigis maksustatava kauba paigaldamise või kokkupanemise käive",
        nullptr, "0", nullptr, 0 },
    { 90, "Täpsustused (+)", nullptr, "0", nullptr, 0 },
    { 95, "Täpsustused (-)", nullptr, "0", nullptr, 0 },
    // The VAT due less the input VAT, with the corrections: payable when
    // above zero, refundable when below.
    { 100, "Tasumisele kuuluv käibemaks", nullptr, "MAX(R58:Sum1+R59:Sum1-R60:Sum1+R90:Sum1-R95:Sum1;0)",
        nullptr, 0 },
    { 110, "Enammakstud käibemaks", nullptr, "MAX(R60:Sum1-R58:Sum1-R59:Sum1-R90:Sum1+R95:Sum1;0)", nullptr,
        0 },
};

// The main-part lines and the statement rows they read: the file's element
// where the file has one, else the line's number on the form, which the
// window shows and the file leaves out.
const struct {
    const char *symbol;
    int row;
    const char *text;
} kKmdLines[] = {
    { "transactions20", 10, "24%, 22% ja 20% määraga maksustatavad toimingud ja tehingud" },
    { "transactions9", 20, "9% määraga maksustatavad toimingud ja tehingud" },
    { "2¹", 21, "5% määraga maksustatavad toimingud ja tehingud" },
    { "2²", 22, "13% määraga maksustatavad toimingud ja tehingud" },
    { "transactionsZeroVat", 30, "0% määraga maksustatavad toimingud ja tehingud" },
    { "euSupplyInclGoodsAndServicesZeroVat", 40,
        "Kauba ühendusesisene käive ja teise liikmesriigi maksukohustuslasele osutatud teenuste käive "
        "kokku" },
    { "euSupplyGoodsZeroVat", 50, "Kauba ühendusesisene käive" },
    { "exportZeroVat", 55, "Kauba eksport" },
    { "salePassengersWithReturnVat", 56, "Käibemaksutagastusega müük reisijale" },
    { "4", 58, "Käibemaks kokku" },
    { "4¹", 59, "Impordilt tasumisele kuuluv käibemaks" },
    { "inputVatTotal", 60, "Kokku sisendkäibemaksusumma, mis on seadusega lubatud maha arvata" },
    { "importVat", 61, "Impordilt tasutud või tasumisele kuuluv käibemaks" },
    { "fixedAssetsVat", 62, "Põhivara soetamiselt tasutud või tasumisele kuuluv käibemaks" },
    { "carsVat", 63, "Ettevõtluses kasutatava sõiduauto käibemaks" },
    { "numberOfCars", 64, "Sõiduautode arv" },
    { "carsPartialVat", 65, "Osaliselt ettevõtluses kasutatava sõiduauto käibemaks" },
    { "numberOfCarsPartial", 66, "Sõiduautode arv" },
    { "euAcquisitionsGoodsAndServicesTotal", 70,
        "Kauba ühendusesisene soetamine ja teise liikmesriigi maksukohustuslaselt saadud teenused kokku" },
    { "euAcquisitionsGoods", 71, "Kauba ühendusesisene soetamine" },
    { "acquisitionOtherGoodsAndServicesTotal", 75,
        "Muu kauba soetamine ja teenuse saamine, mida maksustatakse käibemaksuga" },
    { "acquisitionImmovablesAndScrapMetalAndGold", 76,
        "Erikorra alusel maksustatava kinnisasja, metallijäätmete, väärismetalli ja metalltoodete "
        "soetamine" },
    { "supplyExemptFromTax", 80, "Maksuvaba käive" },
    { "supplySpecialArrangements", 85,
        "Erikorra alusel maksustatava kinnisasja, metallijäätmete, "
        "väärismetalli ja metalltoodete käive" },
    { "adjustmentsPlus", 90, "Täpsustused (+)" },
    { "adjustmentsMinus", 95, "Täpsustused (-)" },
    { "12", 100, "Tasumisele kuuluv käibemaks" },
    { "13", 110, "Enammakstud käibemaks" },
};

// The cells of the fringe-benefit annex, whose taxes are booked apart from
// the benefit, each on its own cost account, and of the annex of gifts,
// donations and receptions.
const struct {
    const char *symbol;
    const char *accounts;
    const char *text;
} kTsdCells[] = {
    { "R4130", declarationaccounts::FringeBenefits, "Muud erisoodustused" },
    { "R4150", declarationaccounts::FringeIncomeTax, "Erisoodustuselt arvestatud tulumaks" },
    { "R4160", declarationaccounts::FringeSocialTax, "Erisoodustuselt arvestatud sotsiaalmaks" },
    { "R5000", declarationaccounts::Gifts, "Kingitused ja annetused" },
    { "R5100", declarationaccounts::Receptions, "Vastuvõtukulud" },
};

struct TaxConstant {
    const char *code;
    QDate from;
    double value;
    const char *name;
};

// Rates are fractions, as every formula and the return's gross-up take
// them: 0.22 is 22 %.
const TaxConstant kTaxConstants[] = {
    { "TULUMAKSU_MAAR", QDate(2015, 1, 1), 0.20, "Tulumaksu määr" },
    { "TULUMAKSU_MAAR", QDate(2025, 1, 1), 0.22, "Tulumaksu määr" },
    { "SOTSMAKSU_MAAR", QDate(2015, 1, 1), 0.33, "Sotsiaalmaksu määr" },
};

// The value of a constant on a day; the table lists each constant's values
// from the oldest.
double constantOn(const char *code, const QDate &day)
{
    double value = 0;
    for (const TaxConstant &c : kTaxConstants) {
        if (qstrcmp(c.code, code) == 0 && c.from <= day) value = c.value;
    }
    return value;
}

// Payroll's other rates in tenths of a percent.
constexpr int kPensionPermille = 20;
constexpr int kUnemploymentPersonPermille = 16;
constexpr int kUnemploymentEmployerPermille = 8;

// The general monthly tax-free income: the full amount up to the lower
// bound of the month's gross income, falling evenly to nothing at the upper
// bound; a rule without bounds gives the full amount to every income.
const struct {
    QDate from;
    qint64 fullCents, lowerCents, upperCents;
} kTaxFreeRules[] = {
    { QDate(2024, 1, 1), 65400, 120000, 210000 },
    { QDate(2026, 1, 1), 70000, 0, 0 },
};

qint64 permilleOf(qint64 cents, int permille)
{
    return (cents * permille + 500) / 1000;
}

// The check digit of an Estonian personal code: weights 1..9, 1, and when
// that leaves 10, weights 3..9, 1, 2, 3; 10 again gives 0.
QString withPersonalCheckDigit(const QString &tenDigits)
{
    for (const int first : { 1, 3 }) {
        int sum = 0;
        for (int i = 0; i < 10; ++i)
            sum += tenDigits[i].digitValue() * ((first - 1 + i) % 9 + 1);
        if (sum % 11 < 10) return tenDigits + QString::number(sum % 11);
    }
    return tenDigits + QLatin1Char('0');
}

void keepGenerator(db::Transaction &t, const char *generator, int last)
{
    execDemo(t,
        QStringLiteral("SELECT GEN_ID(%1, %2) FROM RDB$DATABASE").arg(QLatin1String(generator)).arg(last),
        {});
}

void fillKmd(db::Transaction &t, const QString &chartKind)
{
    storeGeneralStatement(t, DemoKmdStatementId, QStringLiteral("KMD"),
        demoStatementBytes(QStringLiteral("KMD"), kKmdStatement), chartKind);
    execDemo(t,
        QStringLiteral(
            "INSERT INTO KMD_ARU_TYYP (KMD_ARU_TYYP_ID, KMD_ARU_NIMI, KPLAAN_ID, KASUTUSEL_ALATES) "
            "VALUES (1, :P0, :P1, :P2)"),
        { QStringLiteral("Käibedeklaratsioon"), chartKind, QDate(2025, 1, 1) });
    int id = 0;
    for (const auto &line : kKmdLines)
        execDemo(t,
            QStringLiteral("INSERT INTO KMD_MAIN (KMD_MAIN_ID, KMD_ARU_TYYP_ID, ROW_SYMBOL, FORMULA_STRING, "
                           "SELGITUS) VALUES (:P0, 1, :P1, :P2, :P3)"),
            { ++id, QString::fromUtf8(line.symbol),
                QStringLiteral("Yld%1:R%2:Sum1").arg(DemoKmdStatementId).arg(line.row),
                QString::fromUtf8(line.text) });
    keepGenerator(t, "KMD_ARU_TYYP_ID_GEN", 1);
    keepGenerator(t, "KMD_MAIN_ID_GEN", id);
}

void fillTsd(db::Transaction &t, const QString &chartKind)
{
    using namespace declarationaccounts;
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TSD_ARU_TYYP (TSD_ARU_TYYP_ID, TSD_ARU_NIMI, KPLAAN_ID, KASUTUSEL_ALATES, "
            "TSD_ARU_KLASS) VALUES (1, :P0, :P1, :P2, 1)"),
        { QStringLiteral("TSD"), chartKind, QDate(2015, 1, 1) });
    int id = 0;
    for (const auto &cell : kTsdCells)
        execDemo(t,
            QStringLiteral("INSERT INTO TSD_MAIN (TSD_MAIN_ID, TSD_ARU_TYYP_ID, ROW_SYMBOL, FORMULA_STRING, "
                           "SELGITUS, D_K) VALUES (:P0, 1, :P1, :P2, :P3, 0)"),
            { ++id, QString::fromLatin1(cell.symbol), QString::fromLatin1(cell.accounts),
                QString::fromUtf8(cell.text) });
    // Wages: the gross wage paid is the payment and every tax base. It is
    // read where the pay orders clear the pay owed (the sum paid out and
    // the taxes withheld), as the pay kinds' own settings name it, not on
    // the wage expense, which holds what the cards accrued and the vacation
    // reserve, neither of them a payment. The taxes are the person's
    // liabilities on their own accounts.
    execDemo(t,
        QStringLiteral(
            "INSERT INTO TSD_L1_KOOD (TSD_L1_KOOD_ID, TSD_ARU_TYYP_ID, TULULIIK_KOOD, SELGITUS, "
            "FORMULA_STRING, SOTSMAKS_ALUNE_FORMULA, TOOTUS_K_ISIK_ALUNE_FORMULA, TULUMAKS_ALUNE_FORMULA, "
            "SOTSMAKS_FORMULA, TULUMAKS_FORMULA, KOGUM_PENS_FORMULA, TOOTUS_K_ISIK_FORMULA, "
            "TOOTUS_K_FIR_FORMULA) VALUES (1, 1, '10', :P0, :P1, :P1, :P1, :P1, :P2, :P3, :P4, :P5, :P6)"),
        { QStringLiteral("Töötasu"), QString::fromLatin1(WagesDue), QString::fromLatin1(SocialTaxDue),
            QString::fromLatin1(IncomeTaxDue), QString::fromLatin1(PensionDue),
            QString::fromLatin1(UnemploymentPersonDue), QString::fromLatin1(UnemploymentEmployerDue) });
    keepGenerator(t, "TSD_ARU_TYYP_ID_GEN", 1);
    keepGenerator(t, "TSD_MAIN_ID_GEN", id);
    keepGenerator(t, "TSD_L1_KOOD_ID_GEN", 1);
}

// The EU sales list's accounts, by the turnover's side: credit less debit,
// so that a credit note lowers the buyer's sum. The INF annex reads its
// accounts by itself; only its threshold is a setting.
void fillParams(db::Transaction &t, const QString &chartKind)
{
    const QPair<const char *, QString> params[] = {
        { "VD_ARU_KAUP_KD", QString::fromLatin1(declarationaccounts::EuGoodsSales) },
        { "VD_ARU_TEENUS_KD", QString::fromLatin1(declarationaccounts::EuServicesSales) },
        { "KMD_INF_PIIRSUMMA", QStringLiteral("1000") },
    };
    for (const auto &[name, value] : params)
        execDemo(t,
            QStringLiteral("UPDATE OR INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) VALUES "
                           "(:P0, :P1, :P2) "
                           "MATCHING (PARAM_NAME, KPLAAN_ID)"),
            { QString::fromLatin1(name), chartKind, value });
}

// A database that has a constant's value of the day already keeps it. A
// rate that an earlier demo stored in per cent (22 for 22 %) would make
// every reader that takes it as a fraction wrong by a hundredfold; no rate
// reaches 100 %, so such a value is turned into its fraction.
void fillTaxConstants(db::Transaction &t)
{
    for (const TaxConstant &c : kTaxConstants)
        if (c.value < 1)
            execDemo(t,
                QStringLiteral("UPDATE MAKSU_KONSTANDID SET VAARTUS = VAARTUS / 100 WHERE MAKSU_KONST_KOOD = "
                               ":P0 AND KEHTIV_ALATES = :P1 AND VAARTUS >= 1"),
                { QString::fromLatin1(c.code), c.from });
    db::SqlStatement known(&t);
    known.setSQL(QStringLiteral("SELECT COUNT(*) FROM MAKSU_KONSTANDID WHERE MAKSU_KONST_KOOD = :CODE AND "
                                "KEHTIV_ALATES = :FROM_DAY"));
    for (const TaxConstant &c : kTaxConstants) {
        known.ParamByName(QStringLiteral("CODE")).setAsString(QString::fromLatin1(c.code));
        known.ParamByName(QStringLiteral("FROM_DAY")).setAsDate(c.from);
        known.ExecQuery();
        const bool present = known.AsInteger(0) > 0;
        known.Close();
        if (present) continue;
        execDemo(t,
            QStringLiteral("INSERT INTO MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS, NIMETUS) "
                           "VALUES (:P0, :P1, :P2, :P3)"),
            { QString::fromLatin1(c.code), c.from, c.value, QString::fromUtf8(c.name) });
    }
}

} // namespace declarationrows
} // namespace

const QList<DemoPerson> &demoPersons()
{
    static const QList<DemoPerson> persons = {
        { 1, QStringLiteral("Mari"), QStringLiteral("Tamm"),
            declarationrows::withPersonalCheckDigit(QStringLiteral("4870512421")), QDate(1987, 5, 12),
            QDate(2021, 3, 1), 240000 },
        { 2, QStringLiteral("Jaan"), QStringLiteral("Kask"),
            declarationrows::withPersonalCheckDigit(QStringLiteral("3790923027")), QDate(1979, 9, 23),
            QDate(2023, 8, 15), 185000 },
    };
    return persons;
}

int demoIncomeTaxPercent(const QDate &day)
{
    return int(std::lround(declarationrows::constantOn("TULUMAKSU_MAAR", day) * 100));
}

qint64 demoTaxFreeCents(qint64 grossCents, const QDate &month)
{
    using namespace declarationrows;
    const auto *rule = &kTaxFreeRules[0];
    for (const auto &r : kTaxFreeRules)
        if (r.from <= month) rule = &r;
    if (rule->upperCents <= rule->lowerCents || grossCents <= rule->lowerCents) return rule->fullCents;
    if (grossCents >= rule->upperCents) return 0;
    const qint64 span = rule->upperCents - rule->lowerCents;
    const qint64 cut = (rule->fullCents * (grossCents - rule->lowerCents) * 2 + span) / (2 * span);
    return rule->fullCents - cut;
}

DemoPay demoPay(const DemoPerson &person, const QDate &month)
{
    using namespace declarationrows;
    DemoPay pay {};
    pay.gross = person.grossCents;
    pay.pension = permilleOf(pay.gross, kPensionPermille);
    pay.unemploymentPerson = permilleOf(pay.gross, kUnemploymentPersonPermille);
    const qint64 taxable = std::max<qint64>(
        0, pay.gross - pay.pension - pay.unemploymentPerson - demoTaxFreeCents(pay.gross, month));
    pay.incomeTax = (taxable * demoIncomeTaxPercent(month) + 50) / 100;
    pay.socialTax = (pay.gross * std::lround(constantOn("SOTSMAKSU_MAAR", month) * 100) + 50) / 100;
    pay.unemploymentEmployer = permilleOf(pay.gross, kUnemploymentEmployerPermille);
    return pay;
}

QDate demoToday()
{
    const QDate named = QDate::fromString(qEnvironmentVariable("TOLVAR_DEMO_DAY"), Qt::ISODate);
    return named.isValid() ? named : QDate::currentDate();
}

QList<QDate> demoDeclarationMonths(const QDate &today)
{
    QList<QDate> months { QDate(2025, 11, 1) };
    const QDate previous = QDate(today.year(), today.month(), 1).addMonths(-1);
    // The demo's books start with 2025.
    if (previous.year() >= 2025 && !months.contains(previous)) months << previous;
    return months;
}

void fillDemoDeclarations(db::Transaction &t, const QString &chartKind)
{
    using namespace declarationrows;
    fillKmd(t, chartKind);
    fillParams(t, chartKind);
    fillTsd(t, chartKind);
    fillTaxConstants(t);
}

void fillDemoPersons(db::Transaction &t, const QStringList &personAccounts)
{
    using namespace declarationrows;
    for (const DemoPerson &p : demoPersons()) {
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, ISIKUKOOD, "
                "SYNNIAEG, RIIGI_KOOD, TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, MUUDAT_POHJUS, "
                "ON_RESIDENT) VALUES (:P0, 1, 0, :P1, :P2, :P3, :P4, 'EE', :P5, :P5, 1, 1)"),
            { p.id, p.firstName, p.lastName, p.personalCode, p.born, p.employedFrom });
        // The person itself, as saving the card makes it: the payroll
        // tables of a person point here.
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (:P0, 1, :P1)"),
            { p.id, p.firstName + QLatin1Char(' ') + p.lastName });
        execDemo(t,
            QStringLiteral("INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (:P0, :P1, :P2)"),
            { p.id, DemoPersonGroup, p.subAccount() });
        for (const QString &account : personAccounts)
            execDemo(t,
                QStringLiteral(
                    "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES (:P0, :P1, :P2)"),
                { account, p.subAccount(), p.firstName + QLatin1Char(' ') + p.lastName });
    }
    execDemo(t, QStringLiteral("INSERT INTO ALLKONTO_GR_NUMBRID (AKG_ID, LAST_ID) VALUES (:P0, :P1)"),
        { DemoPersonGroup, demoPersons().last().subAccount() });
    keepGenerator(t, "GEN_ISIKU_KAARDID_ID", int(demoPersons().size()));
}

} // namespace admin
