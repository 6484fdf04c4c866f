// Reminder letters made from the debtors of a date: who is a debtor as at
// the date and over the thresholds, which rows the user's choices and the
// debt states keep out, the letters with their debts and fee invoices, and
// a letter that cannot be made leaving no invoice behind.

#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/reminders.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/subledger/reminders/remindergen.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace
{

using Choice = TdmLaduMainData::TReminderChoice;

// As at 30 June: Alfa owes 100 (30 paid before the date, 70 after it) due
// in May and 50 not yet due; Beeta owes 200 overdue but its debt state
// allows no letters; Gamma owes 5 overdue; Delta owes two overdue invoices
// and its kind bills a fee; Eta's only debt is dated after the date.
class ReminderGen : public companytest::MasterDataSuite<ReminderGen>
{
public:
    // Rows here are chosen so that each debtor differs from the rest in one point. RES_OPT 2 marks
    // what a partner owes, 4 a receipt, and RES_JAGUNEMINE ties a receipt to the debt it covers.
    // The kind follows from ALATES_VOLAS_ARVEID: MEELDE starts at 0 overdue invoices and TASUGA at
    // 2, so Alfa with one overdue invoice gets MEELDE and Delta with two gets TASUGA. Changing an
    // amount or a date shifts the expected lists in several tests at once.
    static void makeCompanies()
    {
        // The company is seeded once for the class, so whatever a test writes stays in the
        // database unless TearDown takes it out.
        addCompany({ .code = QStringLiteral("MEEN"),
            .file = QStringLiteral("meenut.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = {
                "INSERT INTO VOLA_SEISUNDID (VOLA_SEIS_KOOD, VOLA_SEIS_NIMI, VS_SAAB_MEENUTUSKIRJU) "
                "VALUES ('KOHUS', 'Kohtus', 0)",
                "INSERT INTO VOLA_SEISUNDID (VOLA_SEIS_KOOD, VOLA_SEIS_NIMI, VS_SAAB_MEENUTUSKIRJU) "
                "VALUES ('TAVA', 'Tavaline', 1)",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI) VALUES (501, 'ALFA', 'Alfa OÜ')",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, VOLA_SEIS_KOOD) VALUES (502, 'BEETA', 'Beeta AS', "
                "'KOHUS')",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, VOLA_SEIS_KOOD) VALUES (503, 'GAMMA', 'Gamma OÜ', "
                "'TAVA')",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI) VALUES (504, 'DELTA', 'Delta OÜ')",
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI) VALUES (505, 'ETA', 'Eta OÜ')",
                "INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, ALATES_VOLAS_ARVEID) "
                "VALUES ('MEELDE', 'Meeldetuletus', 0)",
                "INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, ALATES_VOLAS_ARVEID, "
                "TEH_LIIK_KOOD, ART_ID, TEKST_ARVEL) VALUES ('TASUGA', 'Tasuga', 2, 'KULU', 'TASU', "
                "'Meeldetuletuse tasu')",
                "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID, "
                "DOK_TEG_NR, DOK_TEG_NIMI) VALUES (9001, '2026-05-01', '2026-05-15', 100, 'EUR', 2, 501, "
                "'A-1', 'Arve')",
                "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID, "
                "DOK_TEG_NR) VALUES (9002, '2026-06-20', '2026-07-20', 50, 'EUR', 2, 501, 'A-2')",
                "INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                "PART_ID) "
                "VALUES (9101, '2026-06-01', '2026-06-01', 30, 'EUR', 4, 501)",
                "INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                "PART_ID) "
                "VALUES (9102, '2026-07-05', '2026-07-05', 70, 'EUR', 4, 501)",
                "INSERT INTO RES_JAGUNEMINE (RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, KASUTATUD_SUMMA) "
                "VALUES (9001, 9101, 30, 30)",
                "INSERT INTO RES_JAGUNEMINE (RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, KASUTATUD_SUMMA) "
                "VALUES (9001, 9102, 70, 70)",
                "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
                "VALUES (9003, '2026-04-01', '2026-04-15', 200, 'EUR', 2, 502)",
                "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
                "VALUES (9004, '2026-04-01', '2026-04-15', 5, 'EUR', 2, 503)",
                "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
                "VALUES (9005, '2026-03-01', '2026-03-15', 40, 'EUR', 2, 504)",
                "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
                "VALUES (9006, '2026-04-01', '2026-04-15', 60, 'EUR', 2, 504)",
                "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
                "VALUES (9007, '2026-07-01', '2026-07-02', 500, 'EUR', 2, 505)",
                // Omega owed kroons until a payment after the changeover.
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI) VALUES (506, 'OMEGA', 'Omega AS')",
                "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
                "VALUES (9009, '2010-11-01', '2010-11-15', 1564.66, 'EEK', 2, 506)",
                "INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                "PART_ID) "
                "VALUES (9103, '2011-01-15', '2011-01-15', 1564.66, 'EEK', 4, 506)",
                "INSERT INTO RES_JAGUNEMINE (RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, KASUTATUD_SUMMA) "
                "VALUES (9009, 9103, 1564.66, 1564.66)",
                // A debt we owe is no debtor's.
                "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID) "
                "VALUES (9008, '2026-04-01', '2026-04-15', 900, 'EUR', 1, 505)",
            } });
    }

protected:
    // The date generate() passes on. The kroon test passes dates of its own, since its debt was
    // fully paid long before this one.
    const QDate asAt { 2026, 6, 30 };
    // Message boxes are recorded here instead of being shown, so a test can read their texts back.
    ui::ScopedService<ui::ScriptedUiService> boxes;
    std::vector<std::pair<int, QString>> invoices; // made by the fake maker: head id, partner

    // The hooks set below are static members of the data module, not of the fixture, so they are
    // set anew for each test after the base has prepared the data module and the database.
    void SetUp() override
    {
        // The base comes first because the hooks and companySql need what it sets up.
        MasterDataSuite::SetUp();
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
        // A confirmed invoice as the document module leaves one.
        TdmLaduMainData::ReminderDocumentMaker = [this](const QString &tehLiik, int partId,
                                                     const QString &text, const QString &artId,
                                                     const QString &valKood) {
            // The counter is static because the L_DOK_HEAD rows outlive a test: TearDown does not
            // delete them, and starting again at 7001 would give a second invoice the id of the
            // first.
            static int lastId = 7000;
            const int id = ++lastId;
            // The values are spliced into the SQL text as they come, so a kind's invoice text with
            // an apostrophe in it would break the statement. STATE 0 is the value that the
            // failing-letter test later expects to have turned into 2.
            companySql(
                QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, "
                               "VERSIOON, STATE, PART_ID, VAL_KOOD, SELGITUS) VALUES (%1, %1, 'ARVE', '%2', "
                               "1, 0, %3, '%4', '%5')")
                    .arg(id)
                    .arg(tehLiik)
                    .arg(partId)
                    .arg(valKood)
                    .arg(text + QLatin1Char('/') + artId));
            // The pair keeps the new head id and the invoice text handed over, which the tests
            // compare with the kind's TEKST_ARVEL.
            invoices.emplace_back(id, text);
            // Called when the invoice is already in the database but before its id is returned,
            // which lets a test change the data between the making of the invoice and the making
            // of its letter.
            if (onInvoice) onInvoice();
            return id;
        };
        // No canceller is set, so a test that expects a cancelled invoice must find the new STATE
        // in the L_DOK_HEAD row itself.
        TdmLaduMainData::ReminderDocumentCanceller = nullptr;
    }
    // The static hooks hold a pointer to this fixture and must be cleared before it is destroyed,
    // or a later run would call into a dead object.
    void TearDown() override
    {
        TdmLaduMainData::ReminderPreview = nullptr;
        TdmLaduMainData::ReminderDocumentMaker = nullptr;
        // Letters left behind would be counted by letters() in the next test and could keep their
        // partners out of a run with a days condition.
        companySql(QStringLiteral("DELETE FROM RES_MK_HEAD"));
        // Gives the kind its name back after the failing-letter test. In the other tests no row
        // matches and nothing changes.
        companySql(QStringLiteral("UPDATE RES_MK_LIIGID SET RES_MK_LIIGID_ID = 'TASUGA' WHERE "
                                  "RES_MK_LIIGID_ID = 'TASUGA_VANA'"));
        MasterDataSuite::TearDown();
    }
    // Empty unless a test sets it, and each test has a fixture of its own, so it does not carry
    // over.
    std::function<void()> onInvoice;

    // The preview: the choices made over the debtors, then how it ends.
    void preview(Choice choice, std::function<void(TdmLaduMainData &)> choose = {})
    {
        // Both the choice and the function are copied into the hook, as it runs later, inside
        // GenerateReminders. Locals that the function captures by reference must still live at
        // that time. A second call replaces the earlier preview.
        TdmLaduMainData::ReminderPreview = [choice, choose](TdmLaduMainData &md, const QStringList &) {
            if (choose) choose(md);
            return choice;
        };
    }
    // Moves the debtor list to the partner's row. The choice Current and the calls without a
    // partner argument work on that row, so this has to come before them.
    bool locate(int partId)
    {
        return md->Reminders->quOtsiLResProbl.Locate(QStringLiteral("PART_ID"), partId);
    }
    // Runs the generation with the thresholds in another order than GenerateReminders takes them.
    // The defaults put no condition on days, count or single invoices, take in all partners (0)
    // and ask for a balance of 10. The result is the number of letters made, 0 when the run went
    // on but made none, and -1 when it was cancelled or found no debtors.
    int generate(int *letterId = nullptr, int days = 0, int count = 0, double invoiceThreshold = 0,
        double balance = 10, int partId = 0)
    {
        return md->GenerateReminders(days, count, letterId, partId, invoiceThreshold, balance, asAt);
    }
    // Partner ids of the debtors listed, each with its kind.
    QStringList listed(double invoiceThreshold = 0, int count = 0, int days = 0)
    {
        // The rows are read inside the preview, while the run holds the list open, and the run is
        // then cancelled so that listing makes no letters. If no debtor is found the result is an
        // empty list and the return value is -1 just the same.
        QStringList seen;
        preview(Choice::Cancel, [&seen](TdmLaduMainData &md) {
            db::DataSet &d = md.Reminders->quOtsiLResProbl;
            for (d.First(); !d.Eof(); d.Next())
                seen << d.FieldByName(QStringLiteral("PART_ID"))->AsString() + QLatin1Char(':')
                        + d.FieldByName(QStringLiteral("UUS_MK_LIIK_ID_USE"))->AsString();
        });
        EXPECT_EQ(generate(nullptr, days, count, invoiceThreshold), -1);
        return seen;
    }
    QList<QVariantList> letters() const
    {
        // Each row gives the partner, the kind, the fee invoice (null when the kind bills none)
        // and the number of debts listed. There is no condition on the run, so the result is right
        // only because TearDown empties RES_MK_HEAD.
        return rows(
            QStringLiteral("select H.PART_ID, H.RES_MK_LIIGID_ID, H.L_DOK_HEAD_ID_MK, "
                           "(select count(*) from RES_MK_READ R where R.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID) "
                           "from RES_MK_HEAD H order by H.PART_ID"));
    }
};

TEST_F(ReminderGen, DebtorsAreThoseOverTheBalanceAsAtTheDateWithTheKindTheyReach)
{
    // Gamma's 5 is under the threshold of 10, Eta's debt is not yet there.
    EXPECT_EQ(listed(), (QStringList { "501:MEELDE", "502:MEELDE", "504:TASUGA" }));

    // A failing ASSERT inside this lambda leaves the lambda alone, and the run still goes on to
    // return Cancel.
    preview(Choice::Cancel, [](TdmLaduMainData &md) {
        db::DataSet &d = md.Reminders->quOtsiLResProbl;
        ASSERT_TRUE(d.Locate(QStringLiteral("PART_ID"), 501));
        // What was paid after the date is still owed on it.
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("VOLG_KOKKU"))->AsFloat(), 120);
        // Overdue is 100 - 30 = 70 from invoice 9001 alone. Invoice 9002 falls due on 20 July, so
        // its 50 counts in the total of 120 and in the two invoices, but not among the overdue
        // ones.
        EXPECT_DOUBLE_EQ(d.FieldByName(QStringLiteral("VOLG_YLE_AJA"))->AsFloat(), 70);
        EXPECT_EQ(d.FieldByName(QStringLiteral("ARVEID_KOKKU"))->AsInteger(), 2);
        EXPECT_EQ(d.FieldByName(QStringLiteral("ARVEID_YLE_AJA"))->AsInteger(), 1);
    });
    EXPECT_EQ(generate(), -1);

    // Nothing over a threshold nobody reaches: said, and -1.
    boxes->clearShown();
    // The result is -1 here as with a cancelled preview, so only the message tells the two apart.
    // The boxes are cleared first for that reason.
    EXPECT_EQ(generate(nullptr, 0, 0, 0, 100000), -1);
    EXPECT_EQ(boxes->texts(), QStringList { "Ei leidnud midagi" });
}

TEST_F(ReminderGen, KroonDebtsAreRemindedInEurosFromTheChangeoverOn)
{
    // Works like listed() but for a date of the caller's choice and with the currency and the
    // overdue sum. Omega is the sole debtor on both dates used, because the other partners'
    // documents are all from 2026.
    const auto debtorsAt = [this](const QDate &date) {
        QStringList seen;
        preview(Choice::Cancel, [&seen](TdmLaduMainData &md) {
            db::DataSet &d = md.Reminders->quOtsiLResProbl;
            // VAL_KOOD is trimmed so that padding in the column does not get into the compared
            // text.
            for (d.First(); !d.Eof(); d.Next())
                seen << d.FieldByName(QStringLiteral("PART_ID"))->AsString() + QLatin1Char(' ')
                        + d.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed() + QLatin1Char(' ')
                        + QString::number(d.FieldByName(QStringLiteral("VOLG_YLE_AJA"))->AsFloat(), 'f', 2);
        });
        EXPECT_EQ(md->GenerateReminders(0, 0, nullptr, 0, 0, 10, date), -1);
        return seen;
    };
    // Omega's receipt is dated 15 January 2011, after both dates asked about, so the whole debt is
    // still open on each. At the fixed rate of 15.6466 kroons to the euro, 1564.66 / 15.6466 =
    // 100.00.
    EXPECT_EQ(debtorsAt(QDate(2010, 12, 31)), QStringList { "506 EEK 1564.66" });
    EXPECT_EQ(debtorsAt(QDate(2011, 1, 10)), QStringList { "506 EUR 100.00" });
    // The letter lists the kroon debt under the euro.
    preview(Choice::All);
    int letterId = 0;
    // Partner 506 is passed on, so the run is limited to Omega. It makes exactly one letter, and
    // letterId therefore receives a real id that the query below can use.
    EXPECT_EQ(md->GenerateReminders(0, 0, &letterId, 506, 0, 10, QDate(2011, 1, 10)), 1);
    // The head carries the euro while its row still points at debt 9009, which is kept in kroons
    // in RES_VOLAD.
    EXPECT_EQ(
        value(QStringLiteral("select H.VAL_KOOD || ' ' || R.RES_V_ID from RES_MK_HEAD H join RES_MK_READ R "
                             "on R.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID where H.RES_MK_HEAD_ID = %1")
                  .arg(letterId))
            .toString(),
        QStringLiteral("EUR 9009"));
}

TEST_F(ReminderGen, TheCountAndDaysConditionsNarrowTheDebtors)
{
    // Two overdue invoices: Delta alone; one overdue invoice of at least 65:
    // Delta's 40 and 60 fall under it.
    EXPECT_EQ(listed(0, 2), (QStringList { "504:TASUGA" }));
    // With a limit of 50 per invoice Delta's 60 is enough for the count of one, though its 40 is
    // not. The kind stays TASUGA, which takes two overdue invoices, so the kind is chosen from all
    // overdue invoices and not just from those over the limit. At 65 Delta drops out, while Alfa
    // stays with 70 open.
    EXPECT_EQ(listed(50, 1), (QStringList { "501:MEELDE", "502:MEELDE", "504:TASUGA" }));
    EXPECT_EQ(listed(65, 1), (QStringList { "501:MEELDE", "502:MEELDE" }));

    // A letter of ten days ago keeps the partner out of a 30-day run, not a
    // 5-day one.
    companySql(
        QStringLiteral("INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, KUUPAEV_SEISUGA, PART_ID, "
                       "VAL_KOOD) VALUES (800, 'MEELDE', '%1', 501, 'EUR')")
            .arg(QDate::currentDate().addDays(-10).toString(Qt::ISODate)));
    // The letter inserted above is dated ten days before the day the test runs, not before asAt.
    // Ten days lie within 30, so Alfa is left out here, and outside 5, so it is back in the next
    // line.
    EXPECT_EQ(listed(0, 0, 30), (QStringList { "502:MEELDE", "504:TASUGA" }));
    EXPECT_EQ(listed(0, 0, 5), (QStringList { "501:MEELDE", "502:MEELDE", "504:TASUGA" }));
}

TEST_F(ReminderGen, TheUsersChoiceOverridesTheDebtStateBothWays)
{
    // One call of the exclusion check: the debt state with what it says about letters, the user's
    // choice, and the answer expected. A null in allows stands for a state that says nothing,
    // which counts as allowing.
    struct Case {
        const char *name;
        const char *state;
        QVariant allows;
        int choice; // -1 none, 0 excluded, 1 included
        bool excluded;
    };
    // The first four cases have no choice and show the state deciding alone. The last two set the
    // choice against the state, once in each direction, and the choice wins.
    const Case cases[] = {
        { "no state, no choice", "", QVariant(), -1, false },
        { "state allowing letters", "TAVA", 1, -1, false },
        { "state forbidding letters", "KOHUS", 0, -1, true },
        { "state saying nothing", "MUU", QVariant(), -1, false },
        { "included against the state", "KOHUS", 0, 1, false },
        { "excluded though the state allows", "TAVA", 1, 0, true },
    };
    // The check is called here without a generation run, so the table holding the user's choices
    // must be created before rows can be appended to it.
    md->Reminders->tamOtsiLResProblOff.CreateDataSet();
    // Each case gets a partner id of its own, 601 to 606, so that a choice stored for one is not
    // found by the next. The ids need no PARTNER rows, as the state is passed in.
    int partId = 600;
    for (const Case &c : cases) {
        ++partId;
        // Without a choice no row is written at all, which is different from a row holding 0: only
        // the latter excludes.
        if (c.choice >= 0) {
            db::MemTable &t = md->Reminders->tamOtsiLResProblOff;
            t.Append();
            t.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(partId);
            t.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
            t.FieldByName(QStringLiteral("TEE_KIRI"))->setAsInteger(c.choice);
            t.Post();
        }
        // This overload takes the partner, currency and state as arguments and does not depend on
        // the current row of the debtor list.
        EXPECT_EQ(
            md->IsReminderRowExcluded(partId, QStringLiteral("EUR"), QString::fromUtf8(c.state), c.allows),
            c.excluded)
            << c.name;
        // The choice is per currency.
        if (c.choice == 0) {
            // Partner 606 was excluded in EUR only. Asked about USD, the check finds no choice and
            // no state, so the row is let through.
            EXPECT_FALSE(md->IsReminderRowExcluded(partId, QStringLiteral("USD"), QString(), QVariant()))
                << c.name;
        }
    }
}

TEST_F(ReminderGen, AllMakesALetterPerChosenDebtorWithItsOpenDebtsAndFeeInvoice)
{
    // Beeta, kept out by its state, is taken in; Alfa is left out.
    preview(Choice::All, [this](TdmLaduMainData &md) {
        ASSERT_TRUE(locate(502));
        // The choice is stored for the row that is current, so each locate has to come before its
        // call.
        md.SetReminderRowExcluded(false);
        ASSERT_TRUE(locate(501));
        md.SetReminderRowExcluded(true);
        // Without arguments the check takes its values from the current row, which is still Alfa's
        // here.
        EXPECT_TRUE(md.IsReminderRowExcluded());
    });
    // Starts at a value the run would not give, so that the 0 expected afterwards proves it was
    // written and not just left alone.
    int letterId = -5;
    // Beeta by choice and Delta by its own right make two. Gamma's 5 is under the balance of 10,
    // and so it never reaches the preview.
    EXPECT_EQ(generate(&letterId), 2);
    EXPECT_EQ(letterId, 0); // two letters: no single one to open
    // Only TASUGA has an operation kind and an article to bill, so Beeta's letter of kind MEELDE
    // brings no invoice.
    ASSERT_EQ(invoices.size(), 1u);
    const QList<QVariantList> made = letters();
    ASSERT_EQ(made.size(), 2);
    // Makes one text of a row so that a mismatch shows all of it. A missing fee invoice is written
    // as a dash.
    const auto letter = [](const QVariantList &r) {
        return r[0].toString() + QLatin1Char(' ') + r[1].toString().trimmed() + QLatin1Char(' ')
            + (r[2].isNull() ? QStringLiteral("-") : r[2].toString()) + QLatin1Char(' ') + r[3].toString();
    };
    EXPECT_EQ(letter(made[0]), QStringLiteral("502 MEELDE - 1"));
    // Delta's letter lists both its debts, 9005 and 9006, and its head points at the invoice the
    // fake maker returned.
    EXPECT_EQ(letter(made[1]), QStringLiteral("504 TASUGA %1 2").arg(invoices[0].first));
    EXPECT_EQ(invoices[0].second, QStringLiteral("Meeldetuletuse tasu"));
    // Shows that the maker was given the letter's own partner and the operation kind from the
    // TASUGA row.
    EXPECT_EQ(value(QStringLiteral(
                        "select PART_ID || ' ' || TEH_LIIK_KOOD from L_DOK_HEAD where L_DOK_HEAD_ID = %1")
                        .arg(invoices[0].first))
                  .toString()
                  .trimmed(),
        QStringLiteral("504 KULU"));
}

TEST_F(ReminderGen, OneLetterGivesItsIdAndItsRowsAreTheDebtsAsAtTheDate)
{
    // Current makes a letter for the row the preview leaves current, so locating Alfa is what
    // picks the partner.
    preview(Choice::Current, [this](TdmLaduMainData &) { ASSERT_TRUE(locate(501)); });
    int letterId = 0;
    EXPECT_EQ(generate(&letterId), 1);
    ASSERT_GT(letterId, 0);
    const QList<QVariantList> rowsMade = rows(QStringLiteral(
        "select R.RES_V_ID, R.DOK_SUMMA, R.KAETUD, R.RES_KUUP, H.KUUPAEV_SEISUGA from RES_MK_READ R "
        "join RES_MK_HEAD H on H.RES_MK_HEAD_ID = R.RES_MK_HEAD_ID where R.RES_MK_HEAD_ID = %1 "
        "order by R.RES_V_ID")
                                                  .arg(letterId));
    // Both debts are listed although 9002 is not due until 20 July: being open on the date is
    // enough to be on the letter.
    ASSERT_EQ(rowsMade.size(), 2);
    EXPECT_EQ(rowsMade[0][0].toInt(), 9001);
    EXPECT_DOUBLE_EQ(rowsMade[0][2].toDouble(), 30); // the later receipt is not counted
    EXPECT_EQ(rowsMade[0][3].toDate(), QDate(2026, 5, 15));
    EXPECT_EQ(rowsMade[1][0].toInt(), 9002);
    EXPECT_EQ(rowsMade[0][4].toDate(), asAt);

    // The current row excluded makes nothing and says why.
    boxes->clearShown();
    preview(Choice::Current, [this](TdmLaduMainData &) { ASSERT_TRUE(locate(502)); });
    // The result is 0 and not -1, since the user did go ahead but the only row was kept out. The
    // id of the earlier letter is overwritten with 0, so the caller cannot open that one by
    // mistake.
    EXPECT_EQ(generate(&letterId), 0);
    EXPECT_EQ(letterId, 0);
    ASSERT_FALSE(boxes->texts().isEmpty());
    // The message names the partner on its first line and gives the debt state as the reason on
    // the second.
    EXPECT_EQ(boxes->texts().last(),
        QStringLiteral("Beeta AS\r\nPartnerile määratud võlaseisund ei näe ette meenutuskirjade saatmist!"));
}

TEST_F(ReminderGen, ALetterThatFailsCancelsItsInvoiceAndStopsTheRunKeepingWhatWasMade)
{
    // The kind disappears once its invoice is made: the letter is refused.
    onInvoice = [] {
        // The kind is renamed and not deleted, so that TearDown can put it back for the tests that
        // follow.
        companySql(QStringLiteral("UPDATE RES_MK_LIIGID SET RES_MK_LIIGID_ID = 'TASUGA_VANA' WHERE "
                                  "RES_MK_LIIGID_ID = 'TASUGA'"));
    };
    preview(Choice::All);
    int letterId = 0;
    // Alfa's letter is made, Beeta's state keeps it out, Delta's fails.
    EXPECT_EQ(generate(&letterId), 1);
    // One letter was made before the failure, so its id is handed back as in a run that ended well
    // with a single letter.
    EXPECT_GT(letterId, 0);
    ASSERT_EQ(invoices.size(), 1u);
    // The invoice row stays in the table. Its STATE goes from the 0 it was inserted with to 2.
    EXPECT_EQ(
        value(QStringLiteral("select STATE from L_DOK_HEAD where L_DOK_HEAD_ID = %1").arg(invoices[0].first))
            .toInt(),
        2);
    // No head is left for Delta, so a refused letter does not leave a half-made one behind.
    const QList<QVariantList> made = letters();
    ASSERT_EQ(made.size(), 1);
    EXPECT_EQ(made[0][0].toInt(), 501);
    ASSERT_FALSE(boxes->texts().isEmpty());
    EXPECT_TRUE(boxes->texts().last().contains(QStringLiteral("Tundmatu meenutuskirja liik")))
        << boxes->texts().last().toStdString();
    onInvoice = nullptr;
}

TEST_F(ReminderGen, TheDialogRefusesEachBadValueWithItsMessageKeepingTheOnesCheckedBefore)
{
    // The texts are typed into the dialog's fields as they stand. The message is the expected
    // refusal or a part of it.
    struct Case {
        const char *date, *days, *balance, *count, *single;
        const char *message; // empty: accepted
    };
    // The rows follow the order of the checks: date, days, balance, count. Days and count may be
    // empty but not zero or less, while the balance must be given and be above zero.
    const Case cases[] = {
        { "", "", "10", "", "", "Probleemisaldode arvutuse kuupäev on kohustuslik" },
        { "01.01.2099", "", "10", "", "", "Probleemisaldode arvutuse kuupäev ei saa olla suurem tänasest" },
        { "31.02.2026", "", "10", "", "", "ei ole sobiv kuupäev" },
        { "30.06.2026", "-3", "10", "", "", "Päevade arv ei saa olla negatiivne ega null" },
        { "30.06.2026", "kolm", "10", "", "", "Päevade arv ei saa olla negatiivne ega null" },
        { "30.06.2026", "", "", "", "", "Saldolävi on kohustuslik" },
        { "30.06.2026", "", "0", "", "", "Saldolävi peab olema suurem nullist" },
        { "30.06.2026", "", "10", "0", "", "Võlas olevate arvete arvu lävi ei saa olla negatiivne ega null" },
        { "30.06.2026", "14", "12,50", "2", "5", "" },
    };
    // Values and dialog are made anew for each case, so nothing written back by one case is seen
    // by the next.
    for (const Case &c : cases) {
        TReminderGenValues values;
        values.DaysSinceLast = 99;
        TfmLResProblMemoGenPar dialog(nullptr, values);
        dialog.edProblSaldoKuupaev->setText(QString::fromUtf8(c.date));
        dialog.edEelmMeenutKiriVanemKui->setText(QString::fromUtf8(c.days));
        dialog.edSaldoLavi->setText(QString::fromUtf8(c.balance));
        dialog.edVolasArveidLavi->setText(QString::fromUtf8(c.count));
        dialog.edArveLoendurSaldoLavi->setText(QString::fromUtf8(c.single));
        boxes->clearShown();
        const bool accepted = dialog.CheckParams();
        const QString expected = QString::fromUtf8(c.message);
        EXPECT_EQ(accepted, expected.isEmpty()) << c.message;
        if (!expected.isEmpty()) {
            // Exactly one box is expected, which shows that the checking stops at the first bad
            // value.
            ASSERT_EQ(boxes->texts().size(), 1) << c.message;
            EXPECT_TRUE(boxes->texts()[0].contains(expected)) << boxes->texts()[0].toStdString();
        }
    }
    // What passed its check before the failing one is written back already.
    TReminderGenValues values;
    // The dialog writes into the values object given to it, so that object has to outlive the
    // dialog.
    TfmLResProblMemoGenPar dialog(nullptr, values);
    dialog.edProblSaldoKuupaev->setText(QStringLiteral("30.06.2026"));
    dialog.edEelmMeenutKiriVanemKui->setText(QStringLiteral("14"));
    // The decimal comma is understood, so this text is read back as 12.5.
    dialog.edSaldoLavi->setText(QStringLiteral("12,50"));
    // The count is checked after the date, the days and the balance, so these three are already
    // stored when -2 is refused.
    dialog.edVolasArveidLavi->setText(QStringLiteral("-2"));
    EXPECT_FALSE(dialog.CheckParams());
    EXPECT_EQ(values.Date, QDate(2026, 6, 30));
    EXPECT_EQ(values.DaysSinceLast, 14);
    EXPECT_DOUBLE_EQ(values.BalanceThreshold, 12.5);
    // The same dialog is corrected and checked again, as a user would do after a refusal, and the
    // two remaining values are stored as well.
    dialog.edVolasArveidLavi->setText(QStringLiteral("2"));
    dialog.edArveLoendurSaldoLavi->setText(QStringLiteral("5"));
    EXPECT_TRUE(dialog.CheckParams());
    EXPECT_EQ(values.OverdueCount, 2);
    EXPECT_DOUBLE_EQ(values.InvoiceThreshold, 5);
}

} // namespace
