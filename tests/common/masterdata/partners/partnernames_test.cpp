/*
 * Checks what happens to a partner's other fields when a name or a registration number is typed
 * into the partner set. The fixture opens the set and can replace the business register with
 * canned answers, noting each question asked and each choice caption. A test usually installs the
 * register, appends a row with newCompany, types through setText and then compares fields, message
 * boxes and the questions noted. Rows are mostly cancelled at the end, so that the next case
 * starts from a new one. Values assigned with setAsString or setAsInteger only prepare a row;
 * setText stands for the user's typing.
 */
#include "tests/common/masterdata/partners/partnerssite.h"

#include "common/dbcore/companies.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"

#include <map>

namespace
{

// The second address text has three parts parted by commas, which the first test expects to find
// in three separate fields.
const RegisterCompany VaherActive = { "Vaher OÜ", "10000001", "EE100000001", "R", "Registrisse kantud",
    "Pikk 1", "Harju maakond, Tallinn, Kesklinna linnaosa", "10133" };
const RegisterCompany MetsActive
    = { "Mets AS", "10000010", "", "R", "Registrisse kantud", "Lai 2", "Tartu", "50101" };
// Has neither a VAT number nor an address, so it shows what completion does with empty register
// values.
const RegisterCompany VanaDeleted = { "Vana AS", "10000002", "", "K", "Kustutatud", "", "", "" };

class PartnerNames : public PartnersSuite
{
protected:
    void SetUp() override
    {
        PartnersSuite::SetUp();
        // A fatal failure in the base SetUp ends only that function; without this check the set
        // would be opened on modules that may not be there.
        if (HasFatalFailure()) return;
        set().Open();
    }

    // The register answers names with the companies given, numbers with
    // their company; the choice list picks the row (-1: cancelled).
    void installRegister(bool withChoice = true)
    {
        TCompaniesModule &companies = *dm->Companies;
        // Looks the number up in byCode. An unknown number gets an answer without rows, not a null
        // pointer, so "not found" differs from "no register". The parameter hides the member of
        // the same name, hence this->asked.
        companies.BusinessRegisterQuery = [this](const QString &asked) -> std::shared_ptr<db::DataSet> {
            this->asked << asked;
            const auto found = byCode.find(asked);
            return found == byCode.end() ? RegisterAnswer({}) : found->second;
        };
        // Gives the same list for whatever name is asked; the tests tell lookups apart by the
        // texts noted in asked.
        companies.BusinessRegisterCompletion = [this](const QString &asked) -> std::shared_ptr<db::DataSet> {
            this->asked << asked;
            return byName;
        };
        // Without this callback the register can still answer, but nobody can pick from a list of
        // names. A negative pick returns false, as a cancelled list does, and leaves the result's
        // position alone.
        if (withChoice)
            companies.BusinessRegisterChoice
                = [this](db::DataSet &result, const QString &caption, const QString &) {
                      captions << caption;
                      if (pick < 0) return false;
                      result.setRecNo(pick);
                      return true;
                  };
    }

    // A new company of the home country in the partner set.
    void newCompany(int type = 0, const char *country = "EE")
    {
        set().Append();
        // Type -1 leaves the field as Append made it, which differs from writing 0. An empty
        // country, by contrast, is cleared outright, so no value set by Append can remain.
        if (type >= 0) field(set(), "ISIKU_TYYP").setAsInteger(type);
        if (*country)
            field(set(), "RIIGI_KOOD").setAsString(QLatin1String(country));
        else
            field(set(), "RIIGI_KOOD").Clear();
    }

    QStringList boxTexts() const { return (*boxes)->texts(); }

    db::Query &set() const { return partners->quPartner; }
    // With pick at 1 the tests expect Vaher, the second company given here.
    std::shared_ptr<db::MemTable> byName = RegisterAnswer({ MetsActive, VaherActive });
    // Mets has no entry, so asking for 10000010 would find nothing; a test that picks Mets needs
    // one added.
    std::map<QString, std::shared_ptr<db::MemTable>> byCode { { QStringLiteral("10000001"),
                                                                  RegisterAnswer({ VaherActive }) },
        { QStringLiteral("10000002"), RegisterAnswer({ VanaDeleted }) } };
    int pick = 1;
    // Names and numbers share one list, so it also shows the order in which they were asked.
    QStringList asked;
    QStringList captions;
};

} // namespace

TEST_F(PartnerNames, ATypedCompanyNameIsCompletedFromTheCompanyTheUserPicks)
{
    installRegister();
    // The type is left alone here, so the 0 expected below has to come from the completion.
    newCompany(-1);
    // The spaces around the name must be gone before the lookup: both the caption and the question
    // hold just 'vaher'.
    field(set(), "NIMI").setText(QStringLiteral("  vaher "));
    EXPECT_EQ(captions, QStringList { QStringLiteral("Äriregistri otsing: 'vaher'") });
    // Two steps: the name brings the list, then the picked company is asked again by its number,
    // which brings its details.
    EXPECT_EQ(asked, (QStringList { QStringLiteral("vaher"), QStringLiteral("10000001") }));
    // AADR joins street, place and postal code with commas. The parts of the place go to the
    // single fields by position: 'Harju maakond' to AADR_2, 'Tallinn' to AADR_CITY and 'Kesklinna
    // linnaosa' to AADR_COUNTY.
    const struct {
        const char *field;
        const char *value; // nullptr: empty
    } expected[] = {
        { "NIMI", "Vaher" },
        { "OMVORM", "OÜ" },
        { "PREFIKS", nullptr },
        { "ISIKU_TYYP", "0" },
        { "RIIGI_KOOD", "EE" },
        { "REGNR", "10000001" },
        { "KMREGNR", "EE100000001" },
        { "AADR", "Pikk 1, Harju maakond, Tallinn, Kesklinna linnaosa, 10133" },
        { "AADR_1", "Pikk 1" },
        { "AADR_2", "Harju maakond" },
        { "AADR_CITY", "Tallinn" },
        { "AADR_COUNTY", "Kesklinna linnaosa" },
        { "AADR_POSTALCODE", "10133" },
        { "AADR_COUNTRY_CODE", nullptr },
        { "AADR_PARSED_OK", "1" },
        { "MARGE", nullptr },
    };
    for (const auto &e : expected) {
        const db::Field &f = field(set(), e.field);
        // Null is checked apart from the text, because an empty string would otherwise pass for an
        // empty field.
        EXPECT_EQ(f.IsNull(), e.value == nullptr) << e.field;
        if (e.value) {
            EXPECT_EQ(f.AsString(), QString::fromUtf8(e.value)) << e.field;
        }
    }
    EXPECT_TRUE(boxTexts().isEmpty());
    set().Post();
    // Name and legal form are stored apart and joined again in FULL_NAME, which is read after the
    // post.
    EXPECT_EQ(text(set(), "FULL_NAME"), QStringLiteral("Vaher OÜ"));
}

TEST_F(PartnerNames, ADifferentOwnRegistrationNumberIsKeptUnlessTheUserAgrees)
{
    installRegister();
    // Both answers run from the same start, so notes and boxes are cleared in each round.
    for (const int answer : { ui::mrNo, ui::mrYes }) {
        asked.clear();
        (*boxes)->clearShown();
        newCompany();
        // Assigned, not typed: no lookup of this number shows up in asked below.
        field(set(), "REGNR").setAsString(QStringLiteral("12345678"));
        (*boxes)->answer(answer);
        field(set(), "NIMI").setText(QStringLiteral("vaher"));
        // Must stop the test here, since front() on an empty list is undefined.
        ASSERT_FALSE((*boxes)->shown().empty());
        EXPECT_EQ((*boxes)->shown().front().title, QStringLiteral("Kinnita"));
        EXPECT_EQ((*boxes)->shown().front().text,
            QStringLiteral("Olemasolev registrikood erineb. Kas kirjutame üle?"));
        // Refusing drops the whole completion, not just the number: the name stays as typed in
        // small letters, and the picked company's number is never asked.
        if (answer == ui::mrNo) {
            EXPECT_EQ(text(set(), "NIMI"), QStringLiteral("vaher"));
            EXPECT_EQ(text(set(), "REGNR"), QStringLiteral("12345678"));
            EXPECT_EQ(asked, QStringList { QStringLiteral("vaher") });
        } else {
            EXPECT_EQ(text(set(), "NIMI"), QStringLiteral("Vaher"));
            EXPECT_EQ(text(set(), "REGNR"), QStringLiteral("10000001"));
        }
        set().Cancel();
    }
}

TEST_F(PartnerNames, ANameNotTakenFromTheRegisterKeepsItsLegalFormApart)
{
    installRegister();
    // Each choice is cancelled, so the name is split without help from the register.
    pick = -1;
    // A long form is shortened, so 'Aktsiaselts' becomes 'AS'. A form in front goes to PREFIKS and
    // sets no type, and the double space in 'Kase  5' shrinks to one. FIE gives type 2, AS gives
    // type 0, and a name without a form leaves the type empty.
    const struct {
        const char *typed;
        const char *name;
        const char *prefix;
        const char *form;
        int typeAfter; // -1: empty
    } cases[] = {
        { "Mets AS", "Mets", nullptr, "AS", 0 },
        { "Mets Aktsiaselts", "Mets", nullptr, "AS", 0 },
        { "KÜ Kase  5", "Kase 5", "KÜ", nullptr, 0 },
        { "Jaan Tamm FIE", "Jaan Tamm", nullptr, "FIE", 2 },
        { "Pood", "Pood", nullptr, nullptr, -1 },
    };
    for (const auto &c : cases) {
        newCompany(-1);
        field(set(), "NIMI").setText(QString::fromUtf8(c.typed));
        EXPECT_EQ(text(set(), "NIMI"), QString::fromUtf8(c.name)) << c.typed;
        // fromUtf8 turns a null pointer into a null QString, which equals the QString() used for
        // an empty field.
        EXPECT_EQ(field(set(), "PREFIKS").IsNull() ? QString() : text(set(), "PREFIKS"),
            QString::fromUtf8(c.prefix))
            << c.typed;
        EXPECT_EQ(
            field(set(), "OMVORM").IsNull() ? QString() : text(set(), "OMVORM"), QString::fromUtf8(c.form))
            << c.typed;
        EXPECT_EQ(
            field(set(), "ISIKU_TYYP").IsNull() ? -1 : field(set(), "ISIKU_TYYP").AsInteger(), c.typeAfter)
            << c.typed;
        set().Cancel();
    }
    // The list was offered once for each of the five names, so they were looked up and then
    // cancelled, not skipped.
    EXPECT_EQ(captions.size(), qsizetype(std::size(cases)));
}

TEST_F(PartnerNames, OnlyACompanyOfTheHomeCountryIsLookedUp)
{
    installRegister();
    pick = -1;
    // A legal form in the typed name outweighs type 1, and a missing country counts as the home
    // country. A foreign country rules the lookup out even for type 0.
    const struct {
        const char *what;
        int type;
        const char *country;
        const char *typed;
        bool looked;
    } cases[] = {
        { "private person", 1, "EE", "Mari Kask", false },
        { "private person with a legal form", 1, "EE", "Mari Kask FIE", true },
        { "foreign company", 0, "LV", "Koks SIA", false },
        { "company without a country", 0, "", "Koks", true },
        { "company of the home country", 0, "EE", "Koks", true },
    };
    for (const auto &c : cases) {
        asked.clear();
        newCompany(c.type, c.country);
        field(set(), "NIMI").setText(QString::fromUtf8(c.typed));
        // Only whether the register was asked matters here; the cancelled choice keeps its data
        // out of the row.
        EXPECT_EQ(!asked.isEmpty(), c.looked) << c.what;
        set().Cancel();
    }
}

TEST_F(PartnerNames, ARegistrationNumberIsCompletedForACompanyOfTheHomeCountry)
{
    installRegister();
    // A missing type does not prevent the lookup or the warning. A missing country still allows
    // the lookup, but an unknown number then passes without a warning, since it may belong to
    // another country.
    const struct {
        const char *what;
        int type;
        const char *country;
        const char *number;
        bool looked;
        const char *warning; // nullptr: none
    } cases[] = {
        { "private person", 1, "EE", "10000001", false, nullptr },
        { "foreign company", 0, "LV", "10000001", false, nullptr },
        { "unknown number", 0, "EE", "10000099", true,
            "Äriregistri otsing: '10000099': ei leidnud reg.nr vastet" },
        { "unknown number, no type", -1, "EE", "10000099", true,
            "Äriregistri otsing: '10000099': ei leidnud reg.nr vastet" },
        { "unknown number, no country", 0, "", "10000099", true, nullptr },
        { "known number", 0, "EE", "10000001", true, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        asked.clear();
        (*boxes)->clearShown();
        newCompany(c.type, c.country);
        field(set(), "REGNR").setText(QString::fromUtf8(c.number));
        // The number stays whether or not the register knows it; the warning does not undo the
        // typing.
        EXPECT_EQ(text(set(), "REGNR"), QString::fromUtf8(c.number));
        EXPECT_EQ(!asked.isEmpty(), c.looked);
        // The whole list is compared, so an extra box fails the case as well as a missing one.
        EXPECT_EQ(boxTexts(), c.warning ? QStringList { QString::fromUtf8(c.warning) } : QStringList());
        // The same number again does nothing.
        asked.clear();
        (*boxes)->clearShown();
        // The added space makes the typed text differ while the number is the same, so neither a
        // lookup nor a second warning may follow.
        field(set(), "REGNR").setText(QString::fromUtf8(c.number) + QLatin1Char(' '));
        EXPECT_TRUE(asked.isEmpty());
        EXPECT_TRUE(boxTexts().isEmpty());
        set().Cancel();
    }
}

TEST_F(PartnerNames, TheRegistersVatStandingIsCheckedAgainstTheOwnNumber)
{
    installRegister();
    const QDate day(2020, 1, 1);
    // A warning appears where the partner's own VAT dates contradict the register, and the own
    // number is then kept. Without dates the register wins silently: EE100000002 is cleared
    // because Vana has no VAT number, and an empty field is filled from Vaher.
    const struct {
        const char *what;
        const char *number;
        const char *ownVat;
        bool registered;
        bool deregistered;
        const char *warning;
        const char *vatAfter; // nullptr: empty
    } cases[] = {
        { "deregistered here, VAT payer there", "10000001", "EE100000001", true, true,
            "Äriregistri andmetel on hetkel tegu käibemaksukohustuslasega", "EE100000001" },
        { "registered here, none there", "10000002", "EE100000002", true, false,
            "Äriregistri andmetel ei ole hetkel tegu käibemaksukohustuslasega", "EE100000002" },
        { "own number without dates, none there", "10000002", "EE100000002", false, false, nullptr, nullptr },
        { "no own number", "10000001", nullptr, false, false, nullptr, "EE100000001" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        (*boxes)->clearShown();
        newCompany();
        // The VAT number and dates must be in place before REGNR is typed, because typing it sets
        // off the comparison.
        if (c.ownVat) field(set(), "KMREGNR").setAsString(QLatin1String(c.ownVat));
        if (c.registered) field(set(), "KMREG_KUUP").setAsDate(day);
        if (c.deregistered) field(set(), "KMREG_KUSTUT_KUUP").setAsDate(day);
        field(set(), "REGNR").setText(QLatin1String(c.number));
        EXPECT_EQ(boxTexts(), c.warning ? QStringList { QString::fromUtf8(c.warning) } : QStringList());
        if (c.warning) {
            EXPECT_EQ((*boxes)->last().title, QStringLiteral("Hoiatus"));
        }
        EXPECT_EQ(field(set(), "KMREGNR").IsNull(), c.vatAfter == nullptr);
        if (c.vatAfter) {
            EXPECT_EQ(text(set(), "KMREGNR"), QLatin1String(c.vatAfter));
        }
        // An empty date field reads as the null QDate, so one comparison covers both cases.
        // Completion must not touch the two dates even when it changes the number.
        EXPECT_EQ(field(set(), "KMREG_KUUP").AsDate(), c.registered ? day : QDate());
        EXPECT_EQ(field(set(), "KMREG_KUSTUT_KUUP").AsDate(), c.deregistered ? day : QDate());
        set().Cancel();
    }

    // A deleted company: its name where there is none, its status as the remark.
    newCompany();
    // An old remark is there first, to show that the status replaces it and is not added to it.
    field(set(), "MARGE").setAsString(QStringLiteral("vana märge"));
    field(set(), "REGNR").setText(QStringLiteral("10000002"));
    // The register's 'Vana AS' is split just like a typed name.
    EXPECT_EQ(text(set(), "NIMI"), QStringLiteral("Vana"));
    EXPECT_EQ(text(set(), "OMVORM"), QStringLiteral("AS"));
    EXPECT_EQ(text(set(), "MARGE"), QStringLiteral("Kustutatud"));
    // All address parts of Vana are empty, so the field must stay null and not become a string of
    // bare commas.
    EXPECT_TRUE(field(set(), "AADR").IsNull());
    set().Cancel();
}

TEST_F(PartnerNames, WithoutTheRegisterNothingIsSaidAndTheTypedValueKept)
{
    // installRegister has not been called yet, so the fixture has set no callbacks. The legal form
    // is still split off, as that needs no register.
    newCompany();
    field(set(), "NIMI").setText(QStringLiteral("Mets OÜ"));
    EXPECT_EQ(text(set(), "NIMI"), QStringLiteral("Mets"));
    EXPECT_EQ(text(set(), "OMVORM"), QStringLiteral("OÜ"));
    field(set(), "REGNR").setText(QStringLiteral("10000001"));
    EXPECT_EQ(text(set(), "REGNR"), QStringLiteral("10000001"));
    EXPECT_TRUE(field(set(), "KMREGNR").IsNull());
    EXPECT_EQ(boxTexts(), QStringList());
    set().Cancel();

    // A register without a list to pick from answers numbers only: a name is
    // not looked up rather than its first company taken.
    (*boxes)->clearShown();
    installRegister(false);
    newCompany();
    // Both companies would be on the list, so taking one unasked could fill in the wrong one; the
    // name and the empty number stay.
    field(set(), "NIMI").setText(QStringLiteral("vaher"));
    EXPECT_EQ(text(set(), "NIMI"), QStringLiteral("vaher"));
    EXPECT_TRUE(field(set(), "REGNR").IsNull());
    EXPECT_EQ(boxTexts(), QStringList());
    // A number leads to one company and needs no choice, so it is completed even now.
    field(set(), "REGNR").setText(QStringLiteral("10000001"));
    EXPECT_EQ(text(set(), "KMREGNR"), QStringLiteral("EE100000001"));
    set().Cancel();
}

TEST_F(PartnerNames, AnotherPartnerWithTheNumberIsWarnedAbout)
{
    // The rows go in behind the open set, which is therefore closed and opened again before the
    // cases; the last part needs to find 1001 in it.
    addPartner(QStringLiteral("PART_ID, NIMI, OMVORM, REGNR, KMREGNR, RIIGI_KOOD, ISIKU_TYYP"),
        QStringLiteral("1001, 'Teine', 'OÜ', '10000009', 'EE100000009', 'EE', 0"));
    addPartner(QStringLiteral("PART_ID, NIMI, REGNR, RIIGI_KOOD, ISIKU_TYYP"),
        QStringLiteral("1002, 'Riigita', '20000009', '', 0"));
    addPartner(QStringLiteral("PART_ID, NIMI, REGNR, RIIGI_KOOD, ISIKU_TYYP, TYYP_KOOD"),
        QStringLiteral("1003, 'Agent', '30000009', 'EE', 1, 2"));
    set().Close();
    set().Open();
    // A country missing on either side matches any country: an empty one finds the 'EE' partner,
    // and 'LV' finds 'Riigita', whose text then leaves the country out. Two different countries do
    // not match, so 'LV' with 10000009 gives no warning.
    const struct {
        const char *country;
        const char *field;
        const char *number;
        const char *warning; // nullptr: none
    } cases[] = {
        { "EE", "REGNR", "10000009",
            "Partner reg.numbriga '10000009' on juba olemas: 'Teine OÜ', riik 'EE'" },
        { "EE", "KMREGNR", "EE100000009",
            "Partner km.reg.numbriga 'EE100000009' on juba olemas: 'Teine OÜ', riik 'EE'" },
        { "", "REGNR", "10000009", "Partner reg.numbriga '10000009' on juba olemas: 'Teine OÜ', riik 'EE'" },
        { "LV", "REGNR", "10000009", nullptr },
        { "LV", "REGNR", "20000009", "Partner reg.numbriga '20000009' on juba olemas: 'Riigita'" },
        { "EE", "REGNR", "30000009", nullptr }, // agents are not partners here
    };
    for (const auto &c : cases) {
        (*boxes)->clearShown();
        // Private persons, so that the register is not asked.
        newCompany(1, c.country);
        field(set(), c.field).setText(QLatin1String(c.number));
        // The warning only informs: the duplicate number remains in the field.
        EXPECT_EQ(text(set(), c.field), QLatin1String(c.number));
        EXPECT_EQ(boxTexts(), c.warning ? QStringList { QString::fromUtf8(c.warning) } : QStringList())
            << c.country << c.field << c.number;
        set().Cancel();
    }

    // The partner's own number is no other partner's.
    (*boxes)->clearShown();
    ASSERT_TRUE(set().Locate(QStringLiteral("PART_ID"), 1001));
    set().Edit();
    field(set(), "ISIKU_TYYP").setAsInteger(1);
    // The number is changed to another one first, because typing the number already there does
    // nothing and would prove nothing about the check.
    field(set(), "REGNR").setAsString(QStringLiteral("1"));
    field(set(), "REGNR").setText(QStringLiteral("10000009"));
    EXPECT_TRUE(boxTexts().isEmpty());
    set().Cancel();
}
