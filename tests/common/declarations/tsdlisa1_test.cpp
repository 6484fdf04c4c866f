// Annex 1 of the income-tax return on a real company: person cards in
// versions, their sub-account links and journal rows of March 2026 on the
// persons' sub-accounts, described by a report type's annex rows and the
// pay kinds' TSD settings of the common database.

#include "common/declarations/tsdaru.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>
#include <gtest/gtest.h>
#include <map>
#include <optional>
#include <utility>

namespace tsdlisa1_test
{

// Joins three places that must agree: the report type row and its annex row in commonSeed, and
// AruTyypId set in opened().
constexpr int kTypeId = 4801;
// The month's bounds. The end date also decides which version of a person's card applies.
const QDate kStart(2026, 3, 1), kEnd(2026, 3, 31);

// Rows that must not count carry amounts that would show in a sum. Account 4000 of sub-account 101
// holds 1000, 500, 7777 and 300, and the tests expect exactly 1000.
QStringList companySeed()
{
    // Person 2 has an empty personal code and a part-time rate of 0. Person 3's single card
    // version starts on 1 April, so at the end of March no version of that card is valid. Both
    // cases feed the error lines the tests expect.
    QStringList out = {
        // Head 2 is an entry of origin 6, which never counts.
        QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, PARITOLU) VALUES (1, 1, 1)"),
        QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, PARITOLU) VALUES (2, 2, 6)"),
        // Person 1 changed name, code and certificate country in February;
        // the May version is not valid yet at the end of March.
        QStringLiteral("INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, ISIKUKOOD, "
                       "MUUDAT_JOUST_ALATES, OSALISE_TOOAJA_MAAR, A1_E101_TOEND_RIIGI_KOOD) "
                       "VALUES (1, 1, 'Mari', 'Maasikas', '48001010001', '2025-01-01', 1, NULL)"),
        QStringLiteral("INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, ISIKUKOOD, "
                       "MUUDAT_JOUST_ALATES, OSALISE_TOOAJA_MAAR, A1_E101_TOEND_RIIGI_KOOD) "
                       "VALUES (1, 2, ' Mari ', ' Kask ', ' 48001010002 ', '2026-02-01', 0.5, 'FI')"),
        QStringLiteral("INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, ISIKUKOOD, "
                       "MUUDAT_JOUST_ALATES, OSALISE_TOOAJA_MAAR, A1_E101_TOEND_RIIGI_KOOD) "
                       "VALUES (1, 3, 'Mari', 'Mets', '48001010003', '2026-05-01', 1, 'LV')"),
        QStringLiteral("INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, ISIKUKOOD, "
                       "MUUDAT_JOUST_ALATES, OSALISE_TOOAJA_MAAR) "
                       "VALUES (2, 1, 'Jaan', 'Tamm', '', '2025-01-01', 0)"),
        QStringLiteral("INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, ISIKUKOOD, "
                       "MUUDAT_JOUST_ALATES) VALUES (3, 1, 'Uus', 'Inimene', '39001010000', '2026-04-01')"),
        // Sub-account 104 has rows but no person.
        QStringLiteral("INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (1, 7, 101)"),
        QStringLiteral("INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (2, 7, 102)"),
        QStringLiteral("INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (3, 7, 103)"),
    };
    // The sub-account is text because it goes into the SQL unquoted: "101" becomes a number and
    // "NULL" a real null. Date and account get their quotes in the statement.
    struct JournalRow {
        int head, state;
        const char *date, *account, *subAccount;
        double debit, credit;
    };
    // Sub-account 102 has 50 credited and 50 debited on 4100, which gives a sum of 0 rather than
    // no sum. Sub-account 104 has rows on both 4000 and 5000, so it falls under two income kinds
    // while having no person.
    const JournalRow journal[] = {
        { 1, 0, "2026-03-10", "4000", "101", 1000, 0 },
        { 2, 0, "2026-03-10", "4000", "101", 500, 0 }, // origin 6
        { 1, 1, "2026-03-10", "4000", "101", 7777, 0 }, // a replaced row
        { 1, 0, "2026-02-28", "4000", "101", 300, 0 }, // the month before
        { 1, 0, "2026-03-10", "4000", "NULL", 9999, 0 }, // no person
        { 1, 0, "2026-03-10", "4100", "101", 0, 330 },
        { 1, 0, "2026-03-10", "4200", "101", 654, 0 },
        { 1, 0, "2026-03-10", "4300", "101", 100, 0 },
        { 1, 0, "2026-03-10", "4900", "101", 55, 0 }, // a pay kind of another country
        { 1, 0, "2026-03-12", "5000", "101", 400, 0 },
        { 1, 0, "2026-03-12", "5100", "101", 0, 132 },
        { 1, 0, "2026-03-14", "6000", "101", 250, 0 },
        { 1, 0, "2026-03-10", "4000", "102", 800, 0 },
        { 1, 0, "2026-03-10", "4100", "102", 0, 50 },
        { 1, 0, "2026-03-20", "4100", "102", 50, 0 },
        { 1, 0, "2026-03-10", "4000", "103", 100, 0 },
        { 1, 0, "2026-03-10", "4000", "104", 100, 0 },
        { 1, 0, "2026-03-12", "5000", "104", 100, 0 },
    };
    // Covers every account the journal uses. Account 4400, named in the annex row's
    // KOGUM_PENS_FORMULA, has no journal rows, so nothing can be summed for it.
    for (const char *account : { "4000", "4100", "4200", "4300", "4900", "5000", "5100", "6000" })
        out << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('%1', 'Konto %1')")
                   .arg(QLatin1String(account));
    // Row ids run from 1 to 18. A test that adds its own journal row has to pick an id above
    // these, as the April test does with 100.
    int id = 0;
    // Each arg() call fills the lowest placeholders still left, so the calls must follow the order
    // %1 to %8. The call with three strings fills %4, %5 and %6 in one go.
    for (const JournalRow &r : journal)
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, "
            "VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM) VALUES (%1, %2, %3, '%4', '%5', %6, 'EUR', 'EUR', "
            "%7, %8)")
                   .arg(++id)
                   .arg(r.head)
                   .arg(r.state)
                   .arg(QLatin1String(r.date), QLatin1String(r.account), QLatin1String(r.subAccount))
                   .arg(r.debit)
                   .arg(r.credit);
    return out;
}

// Income kind 10 from the annex row and a pay kind together (bases on the
// payment accounts, two kinds of additional tax-free income); 20 and 30 from
// pay kinds booked under the two other liability accounts only.
QStringList commonSeed()
{
    // Pay kind P1 serves two income kinds: 10 through account 4000 with tax account 4100, and 20
    // through the _TM_V columns with 5000 and 5100. P3 gives kind 30 on 6000 and has no TTL_TSD_ML
    // row, hence no social tax. Accounts 4000 and 4100 stand in both the annex row and P1's
    // settings on purpose, and ' 4000 ' has blanks around it, so merging must trim and drop
    // repeats. LV1 also points at kind 10 but belongs to another country.
    return {
        QStringLiteral(
            "INSERT INTO TSD_ARU_TYYP (TSD_ARU_TYYP_ID, TSD_ARU_NIMI, TSD_ARU_KLASS) VALUES (%1, 'TSD', 1)")
            .arg(kTypeId),
        QStringLiteral(
            "INSERT INTO TSD_L1_KOOD (TSD_L1_KOOD_ID, TSD_ARU_TYYP_ID, TULULIIK_KOOD, FORMULA_STRING, "
            "SOTSMAKS_ALUNE_FORMULA, TOOTUS_K_ISIK_ALUNE_FORMULA, TULUMAKS_ALUNE_FORMULA, "
            "SOTSMAKS_FORMULA, KOGUM_PENS_FORMULA, MVT_FORMULA, TAIENDAV_MVT_FORMULA, "
            "TAIENDAV_TMV_MIN_LIIK) VALUES (1, %1, '10', '4000', '4000', ' 4000 ', '4000', "
            "'4100', '4400', '4200', '4300', 1)")
            .arg(kTypeId),
        QStringLiteral(
            "INSERT INTO TOOTASU_LIIGID_TSD (TOOTASU_LIIGID_TSD_KOOD, TOOTASU_LIIGID_TSD_NIMI, RIIGI_KOOD, "
            "TSD_ARU_VALJAMAKSE_LIIK, TAIENDAV_TMV_MIN_LIIK, TSD_ARU_VALJAMAKSE_LIIK_TM_V) "
            "VALUES ('P1', 'Põhipalk', 'EE', '10', 2, '20')"),
        QStringLiteral(
            "INSERT INTO TOOTASU_LIIGID_TSD (TOOTASU_LIIGID_TSD_KOOD, TOOTASU_LIIGID_TSD_NIMI, RIIGI_KOOD, "
            "TSD_ARU_VALJAMAKSE_LIIK_SMD_V) VALUES ('P3', 'Juhatuse tasu', 'EE', '30')"),
        QStringLiteral(
            "INSERT INTO TOOTASU_LIIGID_TSD (TOOTASU_LIIGID_TSD_KOOD, TOOTASU_LIIGID_TSD_NIMI, RIIGI_KOOD, "
            "TSD_ARU_VALJAMAKSE_LIIK) VALUES ('LV1', 'Alga', 'LV', '10')"),
        QStringLiteral("INSERT INTO TTL_TSD_ML (TOOTASU_LIIGID_TSD_KOOD, ML_KOOD, TTL_TSD_ML_KONTO, "
                       "TTL_TSD_ML_KONTO_TM_V) VALUES ('P1', '0005', '4100', '5100')"),
        QStringLiteral("INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                       "TOOTASU_LIIGID_TSD_KOOD, TTLS_VOLAKONTO, TTLS_VOLAKONTO_TM_V) "
                       "VALUES ('PP', 'Põhipalk', 'P1', '4000', '5000')"),
        QStringLiteral(
            "INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
            "TOOTASU_LIIGID_TSD_KOOD, TTLS_VOLAKONTO_SMD_V) VALUES ('JT', 'Juhatuse tasu', 'P3', '6000')"),
        QStringLiteral("INSERT INTO TOOTASU_LIIGID_SISE (TOOTASU_LIIGID_KOOD, TOOTASU_LIIGID_NIMI, "
                       "TOOTASU_LIIGID_TSD_KOOD, TTLS_VOLAKONTO) VALUES ('LVP', 'Alga', 'LV1', '4900')"),
    };
}

// Each test gets its own TdmTsdAru, built in opened() and dropped in closing(), so annex rows and
// error lines do not carry over from one test to the next.
class TsdLisa1 : public companytest::CompanySuite<TsdLisa1>
{
public:
    static void makeCompanies()
    {
        // Cards, links and journal go into the company's own database, while the report type and
        // pay kind settings go into the common one. A calculation therefore needs both seeds.
        addCompany(
            { .code = QStringLiteral("TSD1"), .file = QStringLiteral("tsd1.fdb"), .seed = companySeed() });
        for (const QString &sql : commonSeed())
            commonSql(sql);
    }

protected:
    void opened() override
    {
        // Built on the open company's dm, so it can't be made before this point. The title set
        // below becomes the start of the review window's caption.
        aru = std::make_unique<TdmTsdAru>(*dm);
        aru->AruTyypId = kTypeId;
        aru->Title = QStringLiteral("TSD: 03/2026");
    }
    void closing() override
    {
        // The review callback lives outside the fixture and may hold references to a finished
        // test's local variables, so it must be cleared before another test can reach it.
        TsdAruDialogs().Review = nullptr;
        aru.reset();
    }

    // The annex rows by sub-account and income kind.
    std::map<std::pair<int, QString>, std::map<QString, QVariant>> annexRows()
    {
        // The map sorts by sub-account and then by income kind, which is the order the tests list
        // their keys in, whatever order the table has.
        std::map<std::pair<int, QString>, std::map<QString, QVariant>> out;
        db::MemTable &t = aru->tamLisa1;
        // The walk leaves the table's cursor at the end, so a test that cares about the current
        // row must position it again.
        for (t.First(); !t.Eof(); t.Next()) {
            auto &row = out[{ t.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger(),
                t.FieldByName(QStringLiteral("ValiKood"))->AsString() }];
            // A null field becomes an invalid QVariant, which keeps "never read" apart from a sum
            // of 0.
            for (const QString &name : t.FieldNames())
                row[name] = t.FieldByName(name)->IsNull() ? QVariant() : t.FieldByName(name)->Value();
        }
        return out;
    }

    // Owns the module under test; it works on dm and is released in closing().
    std::unique_ptr<TdmTsdAru> aru;
};

TEST_F(TsdLisa1, PersonsAndIncomeKindsOfTheMonth)
{
    QString caption, key;
    // Keeps what the window was given and confirms it. The captured strings are locals of this
    // test, valid while CalcLisa1 runs.
    TsdAruDialogs().Review = [&](db::DataSet &, const QString &c, const QString &k) {
        caption = c;
        key = k;
        return true;
    };
    // Persons whose data cannot be found fail the step even when the review
    // is confirmed; their rows are still made.
    EXPECT_FALSE(aru->CalcLisa1(kStart, kEnd));
    // Both strings start empty and are filled by the callback, so these two checks also prove that
    // the review was shown although persons were missing.
    EXPECT_EQ(caption, QStringLiteral("TSD: 03/2026: Lisa 1"));
    EXPECT_EQ(key, QStringLiteral("TSD_TABEL"));
    // One line per person, though sub-account 104 is paid under two kinds.
    EXPECT_EQ(aru->Errors,
        QStringList({ QStringLiteral("* Isikul 'Jaan Tamm' puudub isikukood (isiku id=2, allkonto nr=102)"),
            QStringLiteral("* Ei leia kehtivat isikukaardi versiooni (isiku id=3, allkonto nr=103)"),
            QStringLiteral("* Allkonto nr '104' ei ole isikukaardiga seotud") }));

    // Sub-account 101 gets three rows, from accounts 4000, 5000 and 6000; 102 and 103 get one each
    // and 104 gets two, together seven. The row without a sub-account makes none.
    const auto rows = annexRows();
    using Key = std::pair<int, QString>;
    const Key mari10 { 101, QStringLiteral("10") }, mari20 { 101, QStringLiteral("20") },
        mari30 { 101, QStringLiteral("30") }, jaan10 { 102, QStringLiteral("10") };
    std::vector<Key> keys;
    for (const auto &[k, v] : rows)
        keys.push_back(k);
    EXPECT_EQ(keys,
        (std::vector<Key> { mari10, mari20, mari30, jaan10, { 103, QStringLiteral("10") },
            { 104, QStringLiteral("10") }, { 104, QStringLiteral("20") } }));
    // Fatal, unlike the key check before it, because the lookups further down use at(), which
    // throws when a row is missing.
    ASSERT_EQ(rows.size(), 7u);

    // A null expected value: the column was never read.
    const QVariant null;
    struct Expect {
        Key row;
        const char *field;
        QVariant value;
    };
    // Had the other country's pay kind been let in, its 55 on account 4900 would make the payment
    // of kind 10 1055 instead of 1000. Kind 10 is set up with two tax-free income kinds, 1 and 2,
    // and there TuliKood2 is expected to be a question mark.
    const Expect expected[] = {
        // The card version valid at the month's end, trimmed, for every
        // income kind of the person.
        { mari10, "Kood", QStringLiteral("48001010002") },
        { mari20, "Kood", QStringLiteral("48001010002") },
        { mari10, "Nimi", QStringLiteral("Mari Kask") },
        { mari10, "OtMaar", 0.5 },
        { mari30, "RiikKood", QStringLiteral("FI") },
        // Only this month's valid rows of origins other than 6 count; the
        // bases on the payment accounts are the payments, counted once.
        { mari10, "Summa", 1000.0 },
        { mari10, "Smvm", 1000.0 },
        { mari10, "Tkvm", 1000.0 },
        { mari10, "Tmvm", 1000.0 },
        { mari10, "Sm", 330.0 },
        { mari10, "Kp", null },
        { mari10, "Tk", null },
        { mari10, "MvtSumma", 654.0 },
        { mari10, "TuliKood", QStringLiteral("610") },
        { mari10, "MvtSumma2", 100.0 },
        { mari10, "TuliKood2", QStringLiteral("?") },
        // The pay kinds' variants: social tax only where the pay kind has it.
        { mari20, "Summa", 400.0 },
        { mari20, "Smvm", 400.0 },
        { mari20, "Sm", 132.0 },
        { mari20, "Tkvm", null },
        { mari20, "Tmvm", null },
        { mari20, "TuliKood", null },
        { mari30, "Summa", 250.0 },
        { mari30, "Smvm", null },
        // Social tax booked and taken back is there as 0; a part-time rate
        // of 0 is none.
        { jaan10, "Sm", 0.0 },
        { jaan10, "OtMaar", null },
        { jaan10, "Nimi", QStringLiteral("Jaan Tamm") },
        { jaan10, "Kood", null },
        { { 104, QStringLiteral("20") }, "Summa", 100.0 },
        { { 104, QStringLiteral("20") }, "Nimi", null },
    };
    for (const Expect &e : expected) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3")
                         .arg(e.row.first)
                         .arg(e.row.second, QLatin1String(e.field))
                         .toStdString());
        // at() rather than the index operator, so that a misspelt column name throws instead of
        // passing as a null value.
        const QVariant actual = rows.at(e.row).at(QLatin1String(e.field));
        ASSERT_EQ(actual.isValid(), e.value.isValid()) << actual.toString().toStdString();
        // Sums are compared as doubles within rounding distance, everything else as text.
        if (e.value.typeId() == QMetaType::Double) {
            EXPECT_DOUBLE_EQ(actual.toDouble(), e.value.toDouble());
        } else if (e.value.isValid()) {
            EXPECT_EQ(actual.toString(), e.value.toString());
        }
    }
}

TEST_F(TsdLisa1, ReviewDecidesAndRowsStay)
{
    // April has only person 1's pay, whose data are found.
    companySql(
        QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, "
                       "VAL_KOOD, PVAL_KOOD, D_SUM, K_SUM) VALUES (100, 1, 0, '2026-04-10', '4000', 101, "
                       "'EUR', 'EUR', 120, 0)"));
    // At the end of April person 1's second card version still applies, as the third starts on 1
    // May. With no error lines, the step's result depends on the answer alone.
    const QDate start(2026, 4, 1), end(2026, 4, 30);
    // The second pass runs on a table already filled by the first, and the count must still be 1:
    // each calculation replaces the rows instead of adding to them. A refusal keeps them too.
    for (const bool answer : { true, false }) {
        TsdAruDialogs().Review = [answer](db::DataSet &, const QString &, const QString &) { return answer; };
        EXPECT_EQ(aru->CalcLisa1(start, end), answer);
        EXPECT_TRUE(aru->Errors.isEmpty());
        EXPECT_EQ(aru->tamLisa1.RecordCount(), 1);
        EXPECT_TRUE(aru->Lisa1HasAmounts());
    }
    // Without a review window nothing is confirmed.
    TsdAruDialogs().Review = nullptr;
    EXPECT_FALSE(aru->CalcLisa1(start, end));
}

TEST_F(TsdLisa1, FindPerson)
{
    // The first three fields go into FindPerson; the others are its result and the values expected
    // in its output arguments.
    struct Case {
        int subAccount, personId;
        QDate end;
        bool found;
        const char *name, *code, *country;
        double rate;
        const char *error;
    };
    // The same person gives two answers by date: on 31 January the first version applies, with no
    // certificate country and rate 1, and on 31 March the second. A person id of 0 or below means
    // no linked card. A missing personal code makes the search fail, yet the name is still
    // returned.
    const Case cases[] = {
        { 101, 1, kEnd, true, "Mari Kask", "48001010002", "FI", 0.5, "" },
        { 101, 1, QDate(2026, 1, 31), true, "Mari Maasikas", "48001010001", "", 1, "" },
        { 104, 0, kEnd, false, "", "", "", 0, "Allkonto nr '104' ei ole isikukaardiga seotud" },
        { 105, -3, kEnd, false, "", "", "", 0, "Allkonto nr '105' ei ole isikukaardiga seotud" },
        { 103, 3, kEnd, false, "", "", "", 0,
            "Ei leia kehtivat isikukaardi versiooni (isiku id=3, allkonto nr=103)" },
        { 102, 2, kEnd, false, "Jaan Tamm", "", "", 0,
            "Isikul 'Jaan Tamm' puudub isikukood (isiku id=2, allkonto nr=102)" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.error);
        // Starts at a value no case expects, so an expected 0 shows that the method sets the rate
        // on failure as well.
        double rate = -1;
        QString country, error, name, code;
        EXPECT_EQ(
            aru->FindPerson(c.subAccount, c.personId, c.end, rate, country, error, name, code), c.found);
        // The bare message is expected here; the "* " in front of it appears in the Errors list
        // that CalcLisa1 fills.
        EXPECT_EQ(error, QLatin1String(c.error));
        EXPECT_EQ(name, QLatin1String(c.name));
        EXPECT_EQ(code, QLatin1String(c.code));
        EXPECT_EQ(country, QLatin1String(c.country));
        EXPECT_DOUBLE_EQ(rate, c.rate);
    }
}

// The annex row and the pay kinds' settings merge per income kind, each
// account listed once; the pay kinds of another country are left out.
TEST_F(TsdLisa1, FiltersOfIncomeKinds)
{
    TsdAruDialogs().Review = [](db::DataSet &, const QString &, const QString &) { return true; };
    // The result is dropped, since March returns false anyway because of its missing persons.
    aru->CalcLisa1(kStart, kEnd);
    db::Query &q = aru->quLisa1Kontod;
    q.Open();
    std::map<QString, QStringList> kinds;
    for (; !q.Eof(); q.Next()) {
        // Columns are listed as name=value in the query's own order with nulls left out, so the
        // expected strings fix the column order too, and a flag of 0 differs from an absent
        // filter.
        QStringList values;
        for (const QString &name : q.FieldNames())
            if (name != QLatin1String("TULULIIK_KOOD") && !q.FieldByName(name)->IsNull())
                values << name + QLatin1Char('=') + q.FieldByName(name)->AsString();
        kinds[q.FieldByName(QStringLiteral("TULULIIK_KOOD"))->AsString()] = values;
    }
    // These three flags are 0 for all three kinds and come last in the query. ON_SOTSMAKS differs
    // by kind and is therefore spelled out in each string.
    const QString flags = QStringLiteral("ON_TULUMAKS=0 ON_KOGUM_PENS=0 ON_TOOTUS_K_ISIK=0");
    // Account 4000 comes from the annex row and from the pay kind but is listed once, while the
    // differing settings 1 and 2 are joined as 1;2. Account 4900 of the other country's pay kind
    // must not appear.
    EXPECT_EQ(kinds[QStringLiteral("10")].join(QLatin1Char(' ')),
        QStringLiteral("FORMULA_STRING=4000 SOTSMAKS_ALUNE_FORMULA=4000 SOTSMAKS_FORMULA=4100 "
                       "KOGUM_PENS_FORMULA=4400 TOOTUS_K_ISIK_ALUNE_FORMULA=4000 MVT_FORMULA=4200 "
                       "TULUMAKS_ALUNE_FORMULA=4000 TAIENDAV_MVT_FORMULA=4300 TAIENDAV_TMV_MIN_LIIK=1;2 "
                       "ON_SOTSMAKS=1 ")
            + flags);
    // No annex row exists for this kind, so all of it comes from P1's variant columns, and the
    // filters that P1 does not supply stay null.
    EXPECT_EQ(kinds[QStringLiteral("20")].join(QLatin1Char(' ')),
        QStringLiteral("FORMULA_STRING=5000 SOTSMAKS_ALUNE_FORMULA=5000 SOTSMAKS_FORMULA=5100 "
                       "TAIENDAV_TMV_MIN_LIIK=2 ON_SOTSMAKS=1 ")
            + flags);
    EXPECT_EQ(kinds[QStringLiteral("30")].join(QLatin1Char(' ')),
        QStringLiteral("FORMULA_STRING=6000 ON_SOTSMAKS=0 ") + flags);
    // The index operator above would have added a missing kind as an empty entry, failing its
    // string check, so this count is what catches surplus kinds.
    EXPECT_EQ(kinds.size(), 3u);
}

// Which amounts make a row worth writing: the part-time rate alone does not,
// a zero payment with a tax does.
TEST_F(TsdLisa1, RowsWithAmounts)
{
    // Asking before the table has been created must give false rather than fail.
    EXPECT_FALSE(aru->Lisa1HasAmounts()); // not computed yet
    db::MemTable &t = aru->tamLisa1;
    // Creates the table empty without a calculation, so the rows below hold nothing but what the
    // test puts in.
    t.CreateDataSet();
    EXPECT_FALSE(aru->Lisa1HasAmounts());
    // Fields that are not named stay null. After Post the new row is the current one, and that is
    // the row Lisa1RowHasAmounts looks at.
    const auto addRow = [&](std::initializer_list<std::pair<const char *, double>> values) {
        t.Append();
        for (const auto &[field, value] : values)
            t.FieldByName(QLatin1String(field))->setAsFloat(value);
        t.Post();
    };
    // What counts is being other than zero, not being positive: -1 is enough. Nulls, explicit
    // zeros and a rate of 0.5 are not.
    const std::pair<std::initializer_list<std::pair<const char *, double>>, bool> rows[] = {
        { {}, false },
        { { { "Summa", 0 }, { "Sm", 0 }, { "OtMaar", 0.5 } }, false },
        { { { "Summa", 0 }, { "Tm", 12.5 } }, true },
        { { { "MvtSumma2", -1 } }, true },
        { { { "Summa", 3 } }, true },
    };
    for (const auto &[values, has] : rows) {
        addRow(values);
        // One row is added per case, so the record count in the message is the number of the
        // failing case, starting from 1.
        EXPECT_EQ(aru->Lisa1RowHasAmounts(), has) << t.RecordCount();
    }
    // Rows with amounts from the cases above would decide the answer, so they are removed first.
    t.EmptyTable();
    addRow({ { "Kp", 0 } });
    addRow({ { "KuumSuur", 4 } });
    // The first row holds just a zero and the amount of 4 is in the second, so the method has to
    // go past the current row to find it.
    t.First();
    EXPECT_TRUE(aru->Lisa1HasAmounts());
    // RecNo counts from 0 here, so this is still the first row: the search has to put the cursor
    // back where it was.
    EXPECT_EQ(t.RecNo(), 0); // the grid keeps its row
}

} // namespace tsdlisa1_test
