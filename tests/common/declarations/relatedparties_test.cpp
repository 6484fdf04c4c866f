// The related parties note over a small company: a partner that is a
// subsidiary until June and an associate from July, a parent and a group
// abroad, two subsidiaries bearing one name, an unrelated partner, and a
// comparison year.

#include "common/declarations/noterun.h"
#include "common/declarations/relatedparties.h"
#include "common/declarations/relatedpartieswin.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "tests/support/installation/companysuite.h"

#include <QListWidget>
#include <QScopeGuard>
#include <QTableView>
#include <gtest/gtest.h>

namespace relatedparties_test
{
namespace
{

// One entry: the head's partner name, a row on an account with the
// sub-account (0: none) and the opposite row, both of the same amount.
struct Entry {
    // The head and both of its rows get this date, so one value decides the report year and, for a
    // partner with two relations, which of them applies.
    const char *date;
    const char *partName;
    const char *debitAccount;
    // Zero becomes NULL in seed(). The other numbers are 100 plus the PART_ID, so 104 leads to
    // partner 4 whatever name the head bears.
    int debitSub;
    const char *creditAccount;
    int creditSub;
    double amount;
};

// Heads are numbered 1 to 8 in this order. The two 2025 entries feed the comparison year and also
// carry over into the 2026 closing balances: 0.4 + 300 makes 300.4 for Kaksik OÜ.
const Entry kEntries[] = {
    { "2026-03-10", "Tütar OÜ", "1210", 101, "3000", 0, 120 }, // still a subsidiary
    { "2026-09-10", "Tütar OÜ", "1210", 101, "3000", 0, 80 }, // an associate by now
    { "2026-05-05", "Ema AS", "4000", 0, "2110", 102, 50 },
    { "2026-04-04", "KAKSIK OÜ", "1210", 104, "3000", 0, 300 }, // found by sub-account
    { "2026-04-05", "kaksik oü", "1000", 0, "3000", 0, 10 }, // found by name
    { "2026-02-02", "Võõras", "1210", 106, "3000", 0, 500 }, // not related
    { "2025-06-01", "Tütar OÜ", "1210", 101, "3000", 0, 40.4 },
    { "2025-03-03", "Kaksik OÜ", "1210", 104, "3000", 0, 0.4 },
};

// Returns the company's statements with referred rows first: currency, accounts, partners with
// their sub-accounts and relations, then each journal head before its two rows.
QStringList seed()
{
    QStringList out = { QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')") };
    // The second value is AKG_ID. Accounts 1210 and 2110 carry 1, the group that PART_AK_VAST uses
    // below, and in kEntries only their rows have a sub-account.
    const char *accounts[][2]
        = { { "1000", "0" }, { "1210", "1" }, { "2110", "1" }, { "3000", "0" }, { "4000", "0" } };
    for (const auto &a : accounts)
        out << QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'Konto', %2)")
                   .arg(QLatin1String(a[0]), QLatin1String(a[1]));
    // id, name, country, relation kind, from, until
    const char *partners[][6] = {
        { "1", "Tütar OÜ", "EE", "1", "NULL", "'2026-06-30'" },
        { "2", "Ema AS", "DE", "4", "NULL", "NULL" },
        { "3", "Grupp SE", "DE", "7", "'2020-01-01'", "NULL" },
        { "4", "Kaksik OÜ", "EE", "1", "NULL", "NULL" },
        { "5", "Kaksik OÜ", "EE", "1", "NULL", "NULL" },
        { "6", "Võõras", "EE", "", "", "" },
    };
    // The template 10%1 appends the partner number, so PART_ID 3 gets sub-account 103. The
    // sub-accounts in kEntries rely on this scheme.
    for (const auto &p : partners) {
        out << QStringLiteral(
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD) VALUES (%1, '%2', '%3', 1)")
                   .arg(QLatin1String(p[0]), QString::fromUtf8(p[1]), QLatin1String(p[2]))
            << QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 1, 10%1)")
                   .arg(QLatin1String(p[0]));
        // An empty kind writes no relation. Partner 6 thus has sub-account 106 but no PART_SEOTUS
        // row, and its 500 must appear in neither table.
        if (*p[3])
            out << QStringLiteral("INSERT INTO PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID, "
                                  "SEOTUD_ALATES, SEOTUD_KUNI) VALUES (%1, %1, %2, %3, %4)")
                       .arg(QLatin1String(p[0]), QLatin1String(p[3]), QLatin1String(p[4]),
                           QLatin1String(p[5]));
    }
    // Key 10 stays clear of 1 to 5, which the loop took from the partner numbers. This relation
    // begins the day after the first one ends, so no day has two kinds, and without SEOTUD_KUNI it
    // stays open.
    out << QStringLiteral("INSERT INTO PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID, SEOTUD_ALATES) "
                          "VALUES (10, 1, 2, '2026-07-01')");
    // One head and two rows per entry: the fourth entry is head 4 with rows 7 and 8.
    int head = 0, row = 0;
    for (const Entry &e : kEntries) {
        ++head;
        out << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP, PART_NIMI) "
                              "VALUES (%1, %1, '%2', '%3')")
                   .arg(head)
                   .arg(QLatin1String(e.date), QString::fromUtf8(e.partName));
        // Placeholders %6 and %7 each stand twice, which makes the sums in the accounting currency
        // and in the row's currency equal; with EUR everywhere no exchange rate is needed.
        const QString line = QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, VAL_KOOD, "
            "PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL) VALUES (%1, %2, 0, '%3', '%4', %5, 'EUR', 'EUR', "
            "%6, %7, %6, %7)");
        // Placeholder %5 has no quotes in the template, so both the word NULL and a plain number
        // are valid there.
        const auto sub = [](int n) { return n ? QString::number(n) : QStringLiteral("NULL"); };
        // A single arg() fills the lowest placeholder left, so the order of the calls is fixed:
        // row, head, three texts at once, then debit and credit. Swapping the last two would turn
        // the debit row into a credit.
        out << line.arg(++row)
                   .arg(head)
                   .arg(QLatin1String(e.date), QLatin1String(e.debitAccount), sub(e.debitSub))
                   .arg(e.amount)
                   .arg(0);
        // The opposite row has the same head and amount with zero on the debit side, so every
        // entry balances.
        out << line.arg(++row)
                   .arg(head)
                   .arg(QLatin1String(e.date), QLatin1String(e.creditAccount), sub(e.creditSub))
                   .arg(0)
                   .arg(e.amount);
    }
    return out;
}

class RelatedParties : public companytest::ProgramSuite<RelatedParties>
{
public:
    // Fills the common database with what the note looks up there, countries, relation kinds and
    // account filters, and then adds the one company.
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI) VALUES ('EE', 'Eesti')"));
        commonSql(QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI) VALUES ('DE', 'Saksamaa')"));
        // These are the kinds that seed() uses. Kind 9 is left out on purpose for the value link
        // test, which asks for a kind without partners.
        const char *kinds[][2] = { { "1", "Tütarettevõtjad" }, { "2", "Sidusettevõtjad" },
            { "4", "Emaettevõtja" }, { "7", "Kontsern" } };
        for (const auto &k : kinds)
            commonSql(QStringLiteral(
                "INSERT INTO SEOTUSELIIGID (SEOTUSELIIK_ID, SEOTUSELIIK_NIMI) VALUES (%1, '%2')")
                          .arg(QLatin1String(k[0]), QString::fromUtf8(k[1])));
        // One account may serve several filters: 1210 gives receivables by its balance and sales
        // by its turnover, 2110 likewise liabilities and purchases. Account 1000 is in none, so
        // the entry of 10 adds to income but not to sales.
        const char *params[][2] = { { "NOUDED_KOHUSTUSED", "1210;2110" }, { "TULUD", "3000" },
            { "KULUD", "4000" }, { "MYYGID", "1210" }, { "OSTUD", "2110" } };
        for (const auto &p : params)
            commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                     "VALUES ('XBRL_LISA_43_%1', 'EE', '%2')")
                          .arg(QLatin1String(p[0]), QLatin1String(p[1])));
        // KPLAAN_ID must equal the one in the YLD_PARAMS rows above, as the filters are stored per
        // chart of accounts.
        addCompany({ .code = QStringLiteral("SOP"),
            .file = QStringLiteral("sop.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed() });
    }

protected:
    // Runs the note for 2026, with 2025 as the comparison year when asked for. An ordinary run has
    // its figures on return or throws from here; a headless one returns with Computed still false
    // and leaves the work to the first GetValue().
    std::unique_ptr<TdmSeotudOsaPooledAru> note(
        bool comparison = true, int rounding = 0, bool headless = false)
    {
        auto module = std::make_unique<TdmSeotudOsaPooledAru>(*dm);
        module->PerAlgus = rtl::toDateTime(QDate(2026, 1, 1));
        module->PerLopp = rtl::toDateTime(QDate(2026, 12, 31));
        module->VordlusPeriood = comparison;
        // Without a comparison the VP dates stay as constructed, so a test of that case also shows
        // that they are not needed.
        if (comparison) {
            module->VPerAlgus = rtl::toDateTime(QDate(2025, 1, 1));
            module->VPerLopp = rtl::toDateTime(QDate(2025, 12, 31));
        }
        // 0 keeps cents and 1 gives whole units, as the display formats checked below show.
        module->YmardTapsus = rounding;
        module->EsitusValuuta = QStringLiteral("EUR");
        module->Headless = headless;
        // Everything above is input to the calculation and has to be set before this call.
        module->Calculate();
        return module;
    }

    // The non-zero money fields of every row, after the row's keys.
    static QStringList rows(db::MemTable &table, const QStringList &keys)
    {
        QStringList out;
        // A filter left on the table would hide rows, and a missing row could then pass unnoticed.
        table.setFiltered(false);
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList cells;
            for (const QString &key : keys)
                cells << table.FieldByName(key)->Text(true);
            // Zero fields are left out, so an unexpected amount in any money field still shows up
            // as an extra cell and fails the comparison.
            for (const QString &name : TdmSeotudOsaPooledAru::MoneyFields())
                if (table.FieldByName(name)->AsFloat() != 0)
                    cells << name + QLatin1Char('=') + table.FieldByName(name)->AsString();
            out << cells.join(QLatin1Char(' '));
        }
        // Sorting makes the expected lists independent of the order in which the note adds its
        // rows.
        out.sort();
        return out;
    }
};

TEST_F(RelatedParties, PartnersAndKindsFromTheJournal)
{
    // Tütar OÜ closes 2026 with 40.4 + 120 + 80 = 240.4, all under kind 2, while the income of 120
    // from March stays under kind 1 and the 80 from September goes to kind 2.
    auto rp = note();
    // The subsidiary turned associate has its turnovers split by entry date
    // and its year-end balance under the associates only.
    // Amounts read as the Estonian settings write them.
    EXPECT_EQ(rows(rp->Partnerid, { "SEOTUSELIIK_ID", "PART_NIMI" }),
        (QStringList {
            "1 Kaksik OÜ VP_LOPP_NOUDED=0,4 AP_LOPP_NOUDED=300,4 VP_TULUD=0,4 AP_TULUD=310 VP_MYYGID=0,4 "
            "AP_MYYGID=300",
            "1 Tütar OÜ VP_LOPP_NOUDED=40,4 VP_TULUD=40,4 AP_TULUD=120 VP_MYYGID=40,4 AP_MYYGID=120",
            "2 Tütar OÜ AP_LOPP_NOUDED=240,4 AP_TULUD=80 AP_MYYGID=80",
            "4 Ema AS AP_LOPP_KOHUSTUSED=50 AP_KULUD=50 AP_OSTUD=50",
        }));
    // Each kind is the sum of its partner rows: income of kind 1 is 310 + 120 = 430 and its sales
    // 300 + 120 = 420. Kind 7 has no row because Grupp SE has no entries.
    EXPECT_EQ(rows(rp->Saldod, { "SEOTUSELIIK_ID", "SEOTUSELIIK_NIMI" }),
        (QStringList {
            "1 Tütarettevõtjad VP_LOPP_NOUDED=40,8 AP_LOPP_NOUDED=300,4 VP_TULUD=40,8 AP_TULUD=430 "
            "VP_MYYGID=40,8 AP_MYYGID=420",
            "2 Sidusettevõtjad AP_LOPP_NOUDED=240,4 AP_TULUD=80 AP_MYYGID=80",
            "4 Emaettevõtja AP_LOPP_KOHUSTUSED=50 AP_KULUD=50 AP_OSTUD=50",
        }));
    // Rounding 0 shows two decimals; the whole unit format is checked in ComparisonAndRounding.
    EXPECT_EQ(rp->Saldod.FieldByName(QStringLiteral("AP_TULUD"))->DisplayFormat, QStringLiteral("#,##0.00"));

    // The parent and the group, as the automation server reads them.
    for (const auto &[name, expected] : { std::pair { "EMAFIRMA_NIMI", "Ema AS" },
             std::pair { "EMAFIRMA_RIIK", "Saksamaa" }, std::pair { "KONTSERNI_NIMI", "Grupp SE" },
             std::pair { "KONTSERNI_RIIK", "Saksamaa" }, std::pair { "AP_KULUD_4", "50" } }) {
        // Declared inside the loop so that a failed lookup cannot pass with the text of the name
        // before it.
        QString value;
        EXPECT_TRUE(rp->GetFieldAsString(QLatin1String(name), value)) << name;
        EXPECT_EQ(value, QString::fromUtf8(expected)) << name;
    }
    QString value;
    // Field names are compared with case, so the lower-case form of a name found above is unknown.
    EXPECT_FALSE(rp->GetFieldAsString(QStringLiteral("emafirma_nimi"), value));
}

TEST_F(RelatedParties, IncomeCountsOnceForTheEntrysPartner)
{
    // The entry without a partner sub-account names "kaksik oü", which two
    // related partners bear: it is income of the first of them only, and
    // the second has no row at all.
    auto rp = note();
    rp->Partnerid.setFiltered(false);
    // Locate() also moves to the row it finds, and the next check reads its amount from there.
    EXPECT_TRUE(rp->Partnerid.Locate(QStringLiteral("SEOTUSELIIK_ID;PART_ID"), { 1, 4 }));
    // 300 came through sub-account 104 and 10 through the name alone, which matched despite its
    // lower case.
    EXPECT_DOUBLE_EQ(rp->Partnerid.FieldByName(QStringLiteral("AP_TULUD"))->AsFloat(), 310);
    // No entry uses sub-account 105, so a row for partner 5 could only come from counting the
    // shared name twice.
    EXPECT_FALSE(rp->Partnerid.Locate(QStringLiteral("PART_ID"), 5));
}

TEST_F(RelatedParties, ValueLinksNameAFieldAndAKind)
{
    // Headless outside the statement cache: only the parent/group table
    // until a value is asked for.
    auto rp = note(true, 0, true);
    // Calculate() has already run inside note(), so these two checks show that it put off the
    // figures.
    EXPECT_FALSE(rp->Computed);
    EXPECT_TRUE(rp->Saldod.IsEmpty());
    // A reference is a money field, an underscore and a kind number. The field may hold
    // underscores itself, so the kind is what follows the last one. A known field with a valid
    // kind is found even when its amount is 0.
    const struct {
        const char *reference;
        bool found;
        double value;
    } cases[] = {
        { "AP_TULUD_1", true, 430 },
        { "VP_LOPP_NOUDED_1", true, 40.8 },
        { "AP_LOPP_NOUDED_2", true, 240.4 },
        { "AP_ANTUD_LAENUDE_TAGASIMAKSED_1", true, 0 },
        { "AP_TULUD_9", true, 0 }, // a kind without partners
        { "AP_TULUD_X", false, 0 },
        { "AP_TULUD_0", false, 0 },
        { "AP_TULUD", false, 0 },
        { "XX_TULUD_1", false, 0 },
    };
    for (const auto &c : cases) {
        // Starting from the opposite of the expected answer proves that GetValue() sets the flag
        // in both cases.
        bool found = !c.found;
        EXPECT_DOUBLE_EQ(rp->GetValue(QLatin1String(c.reference), found), c.value) << c.reference;
        EXPECT_EQ(found, c.found) << c.reference;
    }
    // The requests in the loop brought about the calculation that Calculate() had left undone.
    EXPECT_TRUE(rp->Computed);
}

TEST_F(RelatedParties, ComparisonAndRounding)
{
    bool found = false;
    // Without a comparison period every "VP" field stays 0.
    auto plain = note(false);
    for (const char *reference : { "VP_TULUD_1", "VP_LOPP_NOUDED_1", "VP_MYYGID_1" })
        EXPECT_EQ(plain->GetValue(QLatin1String(reference), found), 0) << reference;
    // Leaving out the comparison must not change the current year: 430 is the same sum as with it.
    EXPECT_EQ(plain->GetValue(QStringLiteral("AP_TULUD_1"), found), 430);

    // Whole units: 40.4 and 0.4 of one kind make 40, the sum of the rounded
    // partner amounts, not the 41 of their rounded sum.
    auto whole = note(true, 1);
    EXPECT_EQ(whole->GetValue(QStringLiteral("VP_TULUD_1"), found), 40);
    EXPECT_EQ(
        whole->Partnerid.FieldByName(QStringLiteral("AP_TULUD"))->DisplayFormat, QStringLiteral("#,##0"));
}

TEST_F(RelatedParties, MissingRequiredFilterStopsAndIsTriedAgain)
{
    // The filter is emptied, not deleted, so a parameter that exists but has no value must stop
    // the note too.
    commonSql(
        QStringLiteral("UPDATE YLD_PARAMS SET PARAM_STR_VALUE = '' WHERE PARAM_NAME = 'XBRL_LISA_43_KULUD'"));
    // Puts the filter back even if an exception leaves the test early, so that the empty value
    // does not reach other tests.
    auto restore = qScopeGuard([] {
        commonSql(QStringLiteral(
            "UPDATE YLD_PARAMS SET PARAM_STR_VALUE = '4000' WHERE PARAM_NAME = 'XBRL_LISA_43_KULUD'"));
    });
    // Computed now, the error goes to the one who ran the note.
    try {
        // This run is not headless, so the error comes out of Calculate() inside note(); reaching
        // the next line means that nothing was thrown.
        note();
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameeter XBRL_LISA_43_KULUD väärtustamata"));
    }
    // Computed on demand, to the one who asked; the next request tries again.
    auto rp = note(true, 0, true);
    bool found = false;
    // Income is asked for while the expense filter is the empty one: a single missing filter stops
    // the whole calculation.
    EXPECT_THROW(rp->GetValue(QStringLiteral("AP_TULUD_1"), found), EAppError);
    // Were Computed set despite the error, the later request would read empty tables instead of
    // calculating.
    EXPECT_FALSE(rp->Computed);
    // The filter is needed again before the test ends, so it is restored by hand here and the
    // guard is called off.
    restore.dismiss();
    commonSql(QStringLiteral(
        "UPDATE YLD_PARAMS SET PARAM_STR_VALUE = '4000' WHERE PARAM_NAME = 'XBRL_LISA_43_KULUD'"));
    EXPECT_EQ(rp->GetValue(QStringLiteral("AP_KULUD_4"), found), 50);
}

TEST_F(RelatedParties, WindowShowsTheThreeTablesAndItsParameters)
{
    // Registers the note kind, which the next check looks up by its code.
    InstallRelatedPartiesNote();
    EXPECT_TRUE(HasNoteKind(QStringLiteral("XBRL_LISA_43")));
    auto *window = new TfmSeotudOsaPooledAru(
        nullptr, QStringLiteral("XBRL_LISA_43"), QStringLiteral("Seotud osapooled"));
    // The window gets a note that is already calculated, without a comparison period and in whole
    // units; the parameter lines below repeat these settings.
    window->SetData(note(false, 1));
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Seotud osapooled"));
    QStringList lines;
    for (int i = 0; i < window->lbAruParams->count(); ++i)
        lines << window->lbAruParams->item(i)->text();
    EXPECT_EQ(lines,
        (QStringList { "Esitusvaluuta: EUR", QString::fromUtf8("Ümardustäpsus: 1.0"),
            "Aruandeperiood: 01.01.2026 ... 31.12.2026", QString::fromUtf8("Võrdlusperiood: puudub") }));
    EXPECT_EQ(window->DBGrid1->model()->rowCount(), 2); // parent and group
    // Tütar OÜ counts under both 1 and 2, and kind 7 has no figures, so four kinds in the database
    // give three rows.
    EXPECT_EQ(window->DBGrid2->model()->rowCount(), 3); // kinds 1, 2 and 4
    EXPECT_LE(window->sizeHint().width(), 1366);
    window->close();
}

} // namespace
} // namespace relatedparties_test
