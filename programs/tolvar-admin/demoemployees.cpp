/*
 * Writes the payroll data of the demo staff. fillDemoEmployeeRates adds the tax constants that are
 * missing. fillDemoEmployees gives the persons from demoPersons() their pay details, then creates
 * the employees of kEmployees with card, sub-accounts, pay account, package and vacation. Pay
 * account and package ids come from counters that fillDemoEmployees keeps and passes to the
 * sequences at the end. demoStaff lists people from the same two sources, so a third source would
 * have to be added in both places.
 */
#include "programs/tolvar-admin/demoemployees.h"

#include "programs/tolvar-admin/demodeclarations.h"
#include "programs/tolvar-admin/demoregisters.h"
#include "programs/tolvar-admin/demorows.h"

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QVariant>

namespace admin
{

namespace
{
// Apart from the names of the other demo sources, which share one unit.
namespace employeerows
{

struct Employee {
    int id;
    const char *firstName, *lastName;
    const char *code10; // the personal code without its check digit
    QDate born, employed;
    int package; // 1 monthly pay, 2 hourly warehouse work
    int bank; // PANGAD.PANK_ID of the demo's banks
    // Belongs to the same bank as the id above: the id goes into PANK_ID while this code shapes
    // the account number and the IBAN, so change them together.
    const char *bankCode;
    const char *account; // the number without the bank's code and check digit
    bool fundedPension;
};

// Keep the highest id last, since the card sequence is set from the last entry. An id also gives
// the sub-account 500 + id, so it must not repeat.
const Employee kEmployees[] = {
    { DemoCalculatorPerson, "Kadri", "Kuusk", "4880304421", QDate(1988, 3, 4), QDate(2022, 2, 1), 1, 1, "22",
        "1100000301", true },
    { 4, "Toomas", "Saar", "3850711421", QDate(1985, 7, 11), QDate(2020, 9, 1), 1, 2, "10", "1100000402",
        true },
    { 5, "Liis", "Mets", "4920214421", QDate(1992, 2, 14), QDate(2023, 1, 9), 2, 3, "77", "1100000503",
        true },
    { 6, "Andres", "Põld", "3760418421", QDate(1976, 4, 18), QDate(2018, 5, 2), 2, 4, "96", "1100000604",
        true },
    { 7, "Kristi", "Lepp", "4950923421", QDate(1995, 9, 23), QDate(2024, 4, 15), 2, 6, "42", "1100000705",
        true },
    { 8, "Margus", "Kivi", "3681130421", QDate(1968, 11, 30), QDate(2015, 3, 1), 1, 1, "22", "1100000806",
        false },
    { 9, "Eve", "Rebane", "4900627421", QDate(1990, 6, 27), QDate(2021, 10, 4), 1, 7, "12", "1100000907",
        true },
    { 10, "Rasmus", "Org", "5010105421", QDate(2001, 1, 5), QDate(2025, 6, 2), 2, 8, "75", "1100001008",
        true },
    { 11, "Helen", "Vaher", "4871212421", QDate(1987, 12, 12), QDate(2019, 8, 19), 1, 2, "10", "1100001109",
        true },
    { 12, "Priit", "Jõgi", "3930808421", QDate(1993, 8, 8), QDate(2024, 11, 1), 2, 3, "77", "1100001200",
        true },
};

// Pay accounts of the two persons of the tax returns.
const struct {
    int id, bank;
    const char *bankCode, *account;
} kOldPersonAccounts[] = {
    { 1, 1, "22", "1100000103" },
    { 2, 3, "77", "1100000204" },
};

// Needs ten digits. The check digit is a weighted sum modulo 11. Weights 1 to 9 and 1 are tried
// first; a remainder of 10 does not fit one digit, so the sum is taken again with weights 3 to 9,
// 1, 2, 3, and a second 10 gives 0. For 4880304421 the first sum is 138, remainder 6. For
// 4900627421 it is 164, remainder 10, then 180, remainder 4.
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

// accountId holds the last id used and is raised before the insert, so the first row gets 1 and
// the caller ends with the highest. The IBAN is built from the finished account number, so that is
// made first.
void addPayAccount(db::Transaction &t, int &accountId, int person, int bank, const char *bankCode,
    const char *number, const QDate &from)
{
    const QString account = estonianAccount(QLatin1String(bankCode), QLatin1String(number));
    execDemo(t,
        QStringLiteral(
            "INSERT INTO ISIKU_PANGAKONTO (I_PK_ID, I_K_ID, I_PK_ALATES_KUUP, PANK_ID, I_PK_PKONTO_NR, "
            "I_PK_IBAN, VAL_KOOD, I_PK_ON_PALGAKONTO) VALUES (:P0, :P1, :P2, :P3, :P4, :P5, 'EUR', 1)"),
        { ++accountId, person, from, bank, account, estonianIban(QLatin1String(bankCode), account) });
}

// The package runs from the employment, the application from the later of that and 1 January 2024:
// employment on 2020-09-01 gives 2024-01-01, while 2024-04-15 stays.
void addPackageAndApplication(db::Transaction &t, int &packageId, int person, int package, const QDate &from)
{
    execDemo(t,
        QStringLiteral("INSERT INTO ISIKU_PALGAPAKETT (ISIKU_PALGAPAKETT_ID, I_K_ID, PALGA_PAKETID_ID, "
                       "KEHTIB_ALATES) VALUES (:P0, :P1, :P2, :P3)"),
        { ++packageId, person, package, from });
    // The amount of the law (no maximum), from 2024 or the employment.
    execDemo(t,
        QStringLiteral("INSERT INTO ISIKU_MV_TULU (I_K_ID, ALATES_KUUP, I_MV_ALUS, I_MV_ALUS_KUUP) "
                       "VALUES (:P0, :P1, 'Avaldus maksuvaba tulu arvestamiseks', :P1)"),
        { person, std::max(from, QDate(2024, 1, 1)) });
}

// 28 calendar days of annual vacation a year, the law's minimum, from the
// start of the employment: what the vacation balance counts from.
void addBaseVacation(db::Transaction &t, int person, const QDate &from)
{
    execDemo(t,
        QStringLiteral("INSERT INTO ISIKU_POHIPUHKUS (I_K_ID, IPP_ALATES_KUUP, POHIPUHKUS_PAEVI, IPP_ALUS) "
                       "VALUES (:P0, :P1, 28, 'Töölepingu seadus')"),
        { person, from });
}

} // namespace employeerows
} // namespace

// Works on a database that already has some of the rates: a row is added only when its code and
// start date together are not there, so a code with just its 2024 row still gets the 2026 one. A
// value already present is kept.
void fillDemoEmployeeRates(db::Transaction &t)
{
    struct Rate {
        const char *code;
        QDate from;
        double value;
        const char *name;
    };
    // Fractions, yearly amounts in euros. In 2026 the tax-free income no
    // longer falls with the income: its bounds lie beyond any pay.
    const QDate y2024(2024, 1, 1), y2026(2026, 1, 1);
    const Rate rates[] = {
        { "TOOTUS_K_M_ISIK", y2024, 0.016, "Töötuskindlustusmakse (töötaja)" },
        { "KOGUM_PENS_MAAR", y2024, 0.02, "Kohustusliku kogumispensioni makse" },
        { "KOGUM_P_M_ERI_2", y2024, 0, "Kogumispensioni makse avalduse alusel (0: tavamäär)" },
        { "AASTA_TMV_MIN", y2024, 7848, "Aasta maksuvaba tulu" },
        { "AASTA_TMV_MIN", y2026, 8400, "Aasta maksuvaba tulu" },
        { "AASTA_TMV_VAH", y2024, 14400, "Aastatulu, milleni maksuvaba tulu on täies ulatuses" },
        { "AASTA_TMV_VAH", y2026, 100000000, "Aastatulu, milleni maksuvaba tulu on täies ulatuses" },
        { "AASTA_TMV_NULL", y2024, 25200, "Aastatulu, mille juures maksuvaba tulu on null" },
        { "AASTA_TMV_NULL", y2026, 200000000, "Aastatulu, mille juures maksuvaba tulu on null" },
    };
    for (const Rate &r : rates) {
        const bool present
            = demoValue(t,
                  QStringLiteral("SELECT COUNT(*) FROM MAKSU_KONSTANDID WHERE MAKSU_KONST_KOOD = :P0 AND "
                                 "KEHTIV_ALATES = :P1"),
                  { QLatin1String(r.code), r.from })
                  .toInt()
            > 0;
        if (present) continue;
        execDemo(t,
            QStringLiteral("INSERT INTO MAKSU_KONSTANDID (MAKSU_KONST_KOOD, KEHTIV_ALATES, VAARTUS, NIMETUS) "
                           "VALUES (:P0, :P1, :P2, :P3)"),
            { QLatin1String(r.code), r.from, r.value, QString::fromUtf8(r.name) });
    }
}

QList<int> demoStaff()
{
    using namespace employeerows;
    QList<int> ids;
    for (const DemoPerson &p : demoPersons())
        ids << p.id;
    for (const Employee &e : kEmployees)
        ids << e.id;
    return ids;
}

// Each new employee gets a sub-account under every account in personAccounts; with an empty list
// ISIKU_AK_SEOS is still filled but ALLKONTOD gets no rows. Ids are counted from 1 whatever the
// tables hold, so this is for a single run on tables without such rows.
void fillDemoEmployees(db::Transaction &t, const QStringList &personAccounts)
{
    using namespace employeerows;
    int accountId = 0, packageId = 0;
    for (const DemoPerson &p : demoPersons()) {
        for (const auto &a : kOldPersonAccounts)
            if (a.id == p.id)
                addPayAccount(t, accountId, p.id, a.bank, a.bankCode, a.account, p.employedFrom);
        addPackageAndApplication(t, packageId, p.id, 1, p.employedFrom);
        addBaseVacation(t, p.id, p.employedFrom);
    }
    // demoPersons() must not be empty, as last() needs an element. Its sub-account is the starting
    // value of the maximum taken below.
    int lastSubAccount = demoPersons().last().subAccount();
    for (const Employee &e : kEmployees) {
        const QString first = QString::fromUtf8(e.firstName), last = QString::fromUtf8(e.lastName);
        // :P5 puts the employment date into both start columns; :P6 is null for someone without
        // the funded pension.
        execDemo(t,
            QStringLiteral(
                "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, ISIKUKOOD, "
                "SYNNIAEG, RIIGI_KOOD, TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, MUUDAT_KIRJELDUS, "
                "MUUDAT_POHJUS, ON_RESIDENT, KOG_PENS_ALATES) VALUES (:P0, 1, 0, :P1, :P2, :P3, :P4, "
                "'EE', :P5, :P5, 'Tööleping', 1, 1, :P6)"),
            { e.id, first, last, withPersonalCheckDigit(QLatin1String(e.code10)), e.born, e.employed,
                e.fundedPension ? QVariant(QDate(2012, 1, 1)) : QVariant() });
        const int subAccount = 500 + e.id;
        lastSubAccount = std::max(lastSubAccount, subAccount);
        execDemo(t,
            QStringLiteral("INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (:P0, :P1, :P2)"),
            { e.id, DemoPersonGroup, subAccount });
        for (const QString &account : personAccounts)
            execDemo(t,
                QStringLiteral(
                    "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES (:P0, :P1, :P2)"),
                { account, subAccount, first + QLatin1Char(' ') + last });
        addPayAccount(t, accountId, e.id, e.bank, e.bankCode, e.account, e.employed);
        addPackageAndApplication(t, packageId, e.id, e.package, e.employed);
        addBaseVacation(t, e.id, e.employed);
    }
    // The sub-account numbers were computed here, so the group's last one is recorded: at least
    // 512, from id 12.
    execDemo(t, QStringLiteral("UPDATE ALLKONTO_GR_NUMBRID SET LAST_ID = :P0 WHERE AKG_ID = :P1"),
        { lastSubAccount, DemoPersonGroup });
    // The ids were given explicitly without drawing on the sequences, so the last ones used are
    // passed on once the loops are done.
    passDemoSequence(t, "GEN_ISIKU_KAARDID_ID", kEmployees[std::size(kEmployees) - 1].id);
    passDemoSequence(t, "ISIKU_PANGAKONTO_ID_GEN", accountId);
    passDemoSequence(t, "ISIKU_PALGAPAKETT_ID_GEN", packageId);
}

} // namespace admin
