// A warehouse reminder letter as its window holds it: its debts by age, its
// saving and cancelling, its deletion with the cost invoice as one unit, and
// the print data that letter print forms are given.

#include "common/finders/otsija.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/helperfun.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/subledger/reminders/lresmkliigid.h"
#include "warehouse/subledger/reminders/lresmkprinterdata.h"
#include "warehouse/subledger/reminders/lresproblmemo.h"

#include <QMenu>
#include <QTextCursor>
#include <gtest/gtest.h>

namespace
{

// Letter 1 to partner 1 as of 31.3.2026 lists invoices 15 and 45 days past
// due, one 14 days past due and one not due yet; its cost invoice 700 is a
// valid document. Letter 2 has no cost invoice. Document 710 is being edited
// elsewhere (state 4), so the database refuses to delete it.
class Reminders : public companytest::MasterDataSuite<Reminders>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("MEEN"),
            .file = QStringLiteral("meen.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = {
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, E_POST, KASUTA_TEIST_KEELT) "
                "VALUES (1, 'VOLG', 'Võlgnik', 'volg@example.ee', 2)",
                "INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, RES_MK_LIIGID_NIMI_2, "
                "TEKST_KIRJAL, TRYKIVORM_ID, TRYKIVORM_OMA, TRYKIVORM_ID_2, TRYKIVORM_OMA_2) "
                "VALUES ('KIRI1', 'Meeldetuletus', 'Reminder', 'Tere <#PART_NIMI#>', 9001, 1, 9002, 2)",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_TYYP_KOOD, DOK_NR, DOK_KUUP, VERSIOON, STATE) "
                "VALUES (700, 'KULU', 15, '2026-03-31', 1, 0)",
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_TYYP_KOOD, DOK_NR, DOK_KUUP, VERSIOON, STATE) "
                "VALUES (710, 'KULU', 16, '2026-03-31', 1, 4)",
                "INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, KUUPAEV_SEISUGA, PART_ID, "
                "VAL_KOOD, "
                "L_DOK_HEAD_ID_MK, MADE_BY) VALUES (1, 'KIRI1', '2026-03-31', 1, 'EUR', 700, 'SYSDBA')",
                "INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, KUUPAEV_SEISUGA, PART_ID, "
                "VAL_KOOD) "
                "VALUES (2, ' KIRI1 ', '2026-03-31', 1, 'EUR')",
                "INSERT INTO RES_MK_READ (RES_MK_READ_ID, RES_MK_HEAD_ID, RES_V_ID, ALUSDOK_LIIK, "
                "ALUSDOK_ID, "
                "DOK_KUUP, RES_KUUP, DOK_TEG_NIMI, DOK_TEG_NR, DOK_SUMMA, KAETUD, DOK_SUMMA_VAL, KAETUD_VAL) "
                "VALUES (1, 1, 1, 2, 101, '2026-03-01', '2026-03-16', 'Arve', '101', 120.3333, 20.1111, "
                "130, 30.5)",
                "INSERT INTO RES_MK_READ (RES_MK_READ_ID, RES_MK_HEAD_ID, RES_V_ID, ALUSDOK_LIIK, "
                "ALUSDOK_ID, "
                "DOK_KUUP, RES_KUUP, DOK_TEG_NIMI, DOK_TEG_NR, DOK_SUMMA, KAETUD) "
                "VALUES (2, 1, 2, 2, 102, '2026-02-01', '2026-02-14', 'Arve', '102', 50, 0)",
                "INSERT INTO RES_MK_READ (RES_MK_READ_ID, RES_MK_HEAD_ID, RES_V_ID, ALUSDOK_LIIK, "
                "ALUSDOK_ID, "
                "DOK_KUUP, RES_KUUP, DOK_TEG_NIMI, DOK_TEG_NR, DOK_SUMMA, KAETUD) "
                "VALUES (3, 1, 3, 2, 103, '2026-03-10', '2026-03-17', 'Arve', '103', 7, 0)",
                "INSERT INTO RES_MK_READ (RES_MK_READ_ID, RES_MK_HEAD_ID, RES_V_ID, ALUSDOK_LIIK, "
                "ALUSDOK_ID, "
                "DOK_KUUP, RES_KUUP, DOK_TEG_NIMI, DOK_TEG_NR, DOK_SUMMA, KAETUD) "
                "VALUES (4, 1, 4, 2, 104, '2026-03-25', '2026-04-08', 'Arve', '104', 1000, 0)",
                "INSERT INTO RES_MK_LOG (RES_MK_HEAD_ID, TOIMING, SELGITUS) VALUES (1, 5, 'Kiri1-1.pdf')",
            } });
    }

protected:
    // The format settings are shared by the whole process, so the comma is set again before each
    // test of the suite. It is assigned before the base SetUp runs, so anything the base does
    // there already sees it.
    void SetUp() override
    {
        rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
        MasterDataSuite::SetUp();
    }

    // Builds a fresh module on each call, so a second letter(1) in a test reads the database again
    // instead of reusing the first module's rows. The caller owns the result; an id with no letter
    // still gives a module, one whose GetLetterId is 0.
    std::unique_ptr<TdmLResProblMemo> letter(int id)
    {
        return std::make_unique<TdmLResProblMemo>(nullptr, *md, id);
    }

    // Table and condition are pasted into the SQL as they stand, so pass literals written in the
    // tests. A condition that matches no row gives 0, which is how the tests see that a deletion
    // went through.
    int count(const QString &table, const QString &where) const
    {
        return value(QStringLiteral("select count(*) from ") + table + QStringLiteral(" where ") + where)
            .toInt();
    }
};

// The seeded due dates sit on the edges of the age groups. From 16.3. to 31.3. is 15 days, from
// 14.2. it is 14 + 31 = 45 days, from 17.3. it is 14. An edge moved by one day in either direction
// would therefore put a debt in the wrong group and fail here.
TEST_F(Reminders, ALetterShowsItsDebtsByDaysPastDue)
{
    auto memo = letter(1);
    const db::DataSet &head = memo->quResMkHead;
    // Stops the test when the letter was not found, since the sums below would then be read from
    // an empty set.
    ASSERT_EQ(memo->GetLetterId(), 1);
    // 100.2222 is 15 days past due, 50 is 45 days, 7 is 14 days; 1000 is
    // not due yet and counts only in the whole debt.
    EXPECT_NEAR(db::col::money(head, "VOLG_KOKKU"), 1157.2222, 1e-9);
    // The sums are compared with a small tolerance because adding doubles may leave a rounding
    // remainder. The whole debt is 100.2222 + 50 + 7 + 1000 = 1157.2222, and the four age groups
    // together hold 157.2222 of it.
    EXPECT_NEAR(db::col::money(head, "VOLG_0_14"), 7, 1e-9);
    EXPECT_NEAR(db::col::money(head, "VOLG_15_29"), 100.2222, 1e-9);
    // No seeded debt is 30 to 44 days old, so this group must read as 0 while both its neighbours
    // hold money.
    EXPECT_NEAR(db::col::money(head, "VOLG_30_44"), 0, 1e-9);
    EXPECT_NEAR(db::col::money(head, "VOLG_45"), 50, 1e-9);
    EXPECT_EQ(head.FieldByName(QStringLiteral("PART_NIMI"))->AsString(), QStringLiteral("Võlgnik"));
    // The letter's own row was seeded without a text, so this one comes from its kind KIRI1. The
    // tag is still in its raw form: opening a letter does not fill it in.
    EXPECT_EQ(
        head.FieldByName(QStringLiteral("TEKST_KIRJAL"))->AsString(), QStringLiteral("Tere <#PART_NIMI#>"));
    // The invoice field has two texts. The one for display is made of the document's type, number
    // and date, while Text(false) gives the bare key 700. Code that needs the key must ask for the
    // second.
    EXPECT_EQ(
        head.FieldByName(QStringLiteral("L_DOK_HEAD_ID_MK"))->Text(), QStringLiteral("KULU 15, 31.03.2026"));
    EXPECT_EQ(head.FieldByName(QStringLiteral("L_DOK_HEAD_ID_MK"))->Text(false), QStringLiteral("700"));

    // Rows by document date; the unpaid part exact to four decimals.
    db::DataSet &rows = memo->quResMkRead;
    // By document date the order is 102 (1.2.), 101 (1.3.), 103 (10.3.), 104 (25.3.), which
    // differs from the order of the row ids, so a list sorted by id would fail at the first check.
    rows.First();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString(), QStringLiteral("102"));
    rows.Next();
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DOK_TEG_NR"))->AsString(), QStringLiteral("101"));
    // The unpaid part is 120.3333 - 20.1111 = 100.2222.
    EXPECT_DOUBLE_EQ(db::col::money(rows, "VOLG"), 100.2222);
    // The currency amounts have their own pair of columns: 130 - 30.5 = 99.5.
    EXPECT_DOUBLE_EQ(db::col::money(rows, "VOLG_VAL"), 99.5);
    // Fetching the rest first keeps the count from depending on how many rows have been read so
    // far.
    rows.FetchAll();
    EXPECT_EQ(rows.RecordCount(), 4);

    // The log row was seeded with action 5; the field shows a word in place of the number.
    EXPECT_EQ(
        memo->quResMkLog.FieldByName(QStringLiteral("TOIMING"))->Text(), QStringLiteral("salvest.faili"));
}

// Two rounds on one open letter: the first ends in Save, the second in Cancel. The database is
// read with a query of its own after each, so the checks concern what was really stored and not
// what the module still holds.
TEST_F(Reminders, SavedEditsAreCommittedAndCancelledOnesAreNot)
{
    auto memo = letter(1);
    db::DataSet &rows = memo->quResMkRead;
    ASSERT_TRUE(rows.Locate(QStringLiteral("RES_MK_READ_ID"), 2));
    rows.Edit();
    rows.FieldByName(QStringLiteral("KAETUD"))->setAsFloat(20);
    // The row is still in edit mode here and the test does not post it, so Save has to post the
    // pending edit before it commits.
    memo->Save();
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select KAETUD from RES_MK_READ where RES_MK_READ_ID = 2")).toDouble(), 20);

    // The row is looked up again because the test does not count on the cursor staying in place
    // after Save.
    ASSERT_TRUE(rows.Locate(QStringLiteral("RES_MK_READ_ID"), 2));
    rows.Edit();
    rows.FieldByName(QStringLiteral("KAETUD"))->setAsFloat(50);
    memo->quResMkHead.Edit();
    memo->quResMkHead.FieldByName(QStringLiteral("KIRJA_LIIK"))->setAsInteger(9);
    // One Cancel has to drop pending edits in two sets, the row's payment and the head's
    // KIRJA_LIIK. The payment must then read 20: not 50, which was never saved, and not the seeded
    // 0, because cancelling does not undo the earlier Save.
    memo->Cancel();
    EXPECT_DOUBLE_EQ(
        value(QStringLiteral("select KAETUD from RES_MK_READ where RES_MK_READ_ID = 2")).toDouble(), 20);
    // KIRJA_LIIK was not seeded, so null shows that the 9 never reached the database.
    EXPECT_TRUE(
        value(QStringLiteral("select KIRJA_LIIK from RES_MK_HEAD where RES_MK_HEAD_ID = 1")).isNull());

    // A fresh read of the letter sees the saved payment in its sums.
    auto again = letter(1);
    // Row 2 owes 50 and has 20 paid, so the group of 45 days and over falls from 50 to 30.
    EXPECT_NEAR(db::col::money(again->quResMkHead, "VOLG_45"), 30, 1e-9);
    // Save has committed the payment, so the seeded value is put back by hand. Other tests expect
    // 50 for this row and would fail on 30.
    companySql(QStringLiteral("update RES_MK_READ set KAETUD = 0 where RES_MK_READ_ID = 2"));
}

// One module goes through a missing letter at construction, a missing one on reopening, and then a
// letter that exists. A failed opening must leave it able to open the next.
TEST_F(Reminders, AMissingLetterOpensEmptyAndHasNoCostInvoice)
{
    auto memo = letter(99);
    EXPECT_EQ(memo->GetLetterId(), 0);
    EXPECT_FALSE(memo->OpenLetter(98));
    EXPECT_TRUE(memo->OpenLetter(2));
    int state = -1;
    // A letter without a cost invoice gives 0, and the empty key shows as an empty text instead of
    // a zero.
    EXPECT_EQ(memo->FindExpenseInvoice(state), 0);
    EXPECT_EQ(memo->quResMkHead.FieldByName(QStringLiteral("L_DOK_HEAD_ID_MK"))->Text(), QString());
    // Letter 2's kind code was seeded with blanks around it, and the file name must come out
    // without them.
    EXPECT_EQ(MakeLetterFileName(memo->quResMkHead, QStringLiteral(".pdf")), QStringLiteral("Kiri1-2.pdf"));
}

// The second case shows the steps: "  MK " loses its blanks, becomes "mk" and then "Mk", and
// ".PDF" is lowered as well. An empty kind leaves the hyphen and the number.
TEST(ReminderFileNames, KindAndNumberInLowerCaseWithTheFirstRaised)
{
    const struct {
        const char *kind;
        int id;
        const char *extension, *expected;
    } cases[] = {
        { "KIRI1", 1234, ".pdf", "Kiri1-1234.pdf" },
        { "  MK ", 7, ".PDF", "Mk-7.pdf" },
        { "", 5, "", "-5" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(MakeLetterFileName(QLatin1String(c.kind), c.id, QLatin1String(c.extension)),
            QLatin1String(c.expected))
            << c.kind;
}

// Three letters cover the three outcomes: 13 is refused, 11 is deleted together with its invoice,
// 12 has no invoice to delete. Since deletions are committed, the test brings its own letters and
// leaves letters 1 and 2 to the others.
TEST_F(Reminders, ALetterGoesWithItsCostInvoiceOrNotAtAll)
{
    // Letters of their own: 11 with a valid cost invoice, 12 without one,
    // 13 with letter 3's invoice that is being edited elsewhere.
    companySql(
        QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_TYYP_KOOD, DOK_NR, DOK_KUUP, VERSIOON, "
                       "STATE) VALUES (720, 'KULU', 17, '2026-03-31', 1, 0)"));
    // Each text fills the first two columns at once, the letter's id and its invoice's, which is
    // why those two stand first in the column list. NULL can be given this way because it is
    // pasted in as SQL.
    for (const char *values : { "11, 720", "12, NULL", "13, 710" })
        companySql(
            QStringLiteral("INSERT INTO RES_MK_HEAD (RES_MK_HEAD_ID, L_DOK_HEAD_ID_MK, RES_MK_LIIGID_ID, "
                           "KUUPAEV_SEISUGA, PART_ID, VAL_KOOD) VALUES (%1, 'KIRI1', '2026-03-31', 1, 'EUR')")
                .arg(QLatin1String(values)));
    // QString::arg replaces every %1 with the same value, so for 11 the row's id, the letter's id,
    // both document references and the document number all become 11.
    for (int id : { 11, 12, 13 }) {
        companySql(
            QStringLiteral("INSERT INTO RES_MK_READ (RES_MK_READ_ID, RES_MK_HEAD_ID, RES_V_ID, ALUSDOK_LIIK, "
                           "ALUSDOK_ID, DOK_KUUP, RES_KUUP, DOK_TEG_NIMI, DOK_TEG_NR, DOK_SUMMA, KAETUD) "
                           "VALUES (%1, %1, %1, 2, %1, '2026-03-01', '2026-03-16', 'Arve', '%1', 10, 0)")
                .arg(id));
        // Each letter also gets a log row, so the test can see that deleting a letter takes its
        // log along.
        companySql(QStringLiteral("INSERT INTO RES_MK_LOG (RES_MK_HEAD_ID, TOIMING) VALUES (%1, 3)").arg(id));
    }

    // Refused: the letter, its rows and the invoice stay, and the user is
    // told why.
    {
        // The inner block ends the module before the counts are made, so they do not run beside
        // its open sets.
        auto memo = letter(13);
        EXPECT_THROW(memo->DeleteLetterWithExpenseInvoice(), EAppError);
        // After the refusal the letter is still the open one, so a window can go on showing it.
        EXPECT_EQ(memo->GetLetterId(), 13);
    }
    EXPECT_EQ(count(QStringLiteral("RES_MK_HEAD"), QStringLiteral("RES_MK_HEAD_ID = 13")), 1);
    EXPECT_EQ(count(QStringLiteral("RES_MK_READ"), QStringLiteral("RES_MK_HEAD_ID = 13")), 1);
    // The invoice keeps state 4: a refused deletion must not touch the document either.
    EXPECT_EQ(value(QStringLiteral("select STATE from L_DOK_HEAD where L_DOK_HEAD_ID = 710")).toInt(), 4);

    // Accepted: the valid invoice is deleted and the letter with it.
    {
        auto memo = letter(11);
        // Starts at a value no seeded document has, so the 0 checked below must have been written
        // by FindExpenseInvoice.
        int state = -1;
        EXPECT_EQ(memo->FindExpenseInvoice(state), 720);
        EXPECT_EQ(state, 0);
        memo->DeleteLetterWithExpenseInvoice();
        // A deleted letter leaves the module as a missing one does, with letter id 0.
        EXPECT_EQ(memo->GetLetterId(), 0);
    }
    EXPECT_EQ(count(QStringLiteral("RES_MK_HEAD"), QStringLiteral("RES_MK_HEAD_ID = 11")), 0);
    EXPECT_EQ(count(QStringLiteral("RES_MK_READ"), QStringLiteral("RES_MK_HEAD_ID = 11")), 0);
    EXPECT_EQ(count(QStringLiteral("RES_MK_LOG"), QStringLiteral("RES_MK_HEAD_ID = 11")), 0);
    // The invoice's row is not removed but set to state 2, so its state is read here instead of a
    // count.
    EXPECT_EQ(value(QStringLiteral("select STATE from L_DOK_HEAD where L_DOK_HEAD_ID = 720")).toInt(), 2);

    // Without an invoice the letter simply goes.
    letter(12)->DeleteLetterWithExpenseInvoice();
    EXPECT_EQ(count(QStringLiteral("RES_MK_HEAD"), QStringLiteral("RES_MK_HEAD_ID = 12")), 0);
    // Letter 13 outlived the refusal and is removed by hand.
    companySql(QStringLiteral("DELETE FROM RES_MK_HEAD WHERE RES_MK_HEAD_ID = 13"));
}

// The language is an index into both arrays, and the choice walks from it down to 0 until it meets
// an id that is set. With language 2 and ids 10, 20, 0 it passes the empty third place and takes
// 20. It does not walk upwards: language 0 with ids 0, 20, 30 gives 0.
TEST(ReminderPrintForms, TheDebtorsLanguageFallsBackToTheMainForm)
{
    const struct {
        int language;
        int ids[3], places[3];
        int expected;
        // Tells whether the chosen form's place is 2. It must follow the form that was picked: in
        // the first case the second form's place is 2, but the third is chosen and its place is 1,
        // so false is expected.
        bool own;
    } cases[] = {
        { 2, { 10, 20, 30 }, { 1, 2, 1 }, 30, false },
        { 2, { 10, 20, 0 }, { 1, 2, 0 }, 20, true }, // no third form: the second
        { 2, { 10, 0, 0 }, { 2, 0, 0 }, 10, true }, // neither: the main one
        { 1, { 10, 20, 30 }, { 1, 1, 2 }, 20, false }, { 0, { 10, 20, 30 }, { 1, 2, 2 }, 10, false },
        { 0, { 0, 20, 30 }, { 0, 2, 2 }, 0, false }, // the main one is not set
    };
    for (const auto &c : cases) {
        // Starts as the opposite of the expected answer, so a call that leaves it alone fails.
        bool own = !c.own;
        EXPECT_EQ(TfmLResMkPrinterData::ChooseLetterForm(c.language, c.ids, c.places, own), c.expected)
            << c.language << " " << c.ids[0] << c.ids[1] << c.ids[2];
        // When no form is found, own has no agreed value and is not checked.
        if (c.expected) {
            EXPECT_EQ(own, c.own) << c.expected;
        }
    }
}

TEST_F(Reminders, ThePrintDataHoldsTheLetterItsDebtorAndKind)
{
    TfmLResMkPrinterData data;
    // Declared after data, so it is destroyed first and its pointer is still good then, also when
    // an ASSERT leaves the test early.
    TPrintDataCloser closer { &data };
    // A failed opening must leave the head set closed, and the same object must then open letter
    // 1.
    EXPECT_FALSE(data.OpenData(99));
    EXPECT_FALSE(data.DOKUMENDI_PAIS->Active());

    ASSERT_TRUE(data.OpenData(1));
    // The sets are looked up by name, so a renamed set shows up here.
    for (const char *name : { "DOKUMENDI_PAIS", "DOKUMENDI_READ", "PARTNER", "PANGA_KONTOD", "RES_MK_LIIK",
             "OMA_FIRMA", "AKTIIVNE_KASUTAJA", "DOKUMENDI_KOOSTAJA" })
        EXPECT_NE(data.FindDataSet(QLatin1String(name)), nullptr) << name;
    EXPECT_NEAR(db::col::money(*data.DOKUMENDI_PAIS, "VOLG_15_29"), 100.2222, 1e-9);
    EXPECT_NEAR(db::col::money(*data.DOKUMENDI_PAIS, "VOLG_KOKKU"), 1157.2222, 1e-9);
    data.DOKUMENDI_READ->FetchAll();
    EXPECT_EQ(data.DOKUMENDI_READ->RecordCount(), 4);
    // The first row by document date is 102, with 50 unpaid, the same order as in the letter's
    // window.
    data.DOKUMENDI_READ->First();
    EXPECT_DOUBLE_EQ(db::col::money(*data.DOKUMENDI_READ, "VOLG"), 50);
    EXPECT_EQ(data.PARTNER->FieldByName(QStringLiteral("KOOD"))->AsString(), QStringLiteral("VOLG"));
    EXPECT_EQ(data.RES_MK_LIIK->FieldByName(QStringLiteral("RES_MK_LIIGID_NIMI_2"))->AsString(),
        QStringLiteral("Reminder"));

    // The debtor writes in the third language, which has no form: the
    // second's, id 9002 of the company's database, is not stored.
    EXPECT_FALSE(data.PrintLetter(2));
    // A form was chosen here but could not be read. The other message, checked below, is for a
    // letter with no form to choose, so the two causes stay apart for the user.
    EXPECT_EQ(data.ErrorText, QStringLiteral("Trükivormi lugemine ei õnnestunud"));

    // Letter 2's kind code has blanks around it and finds no kind.
    ASSERT_TRUE(data.OpenData(2));
    // Without its kind the letter has no form ids either, so printing stops at the choice of a
    // form. The file name made for the same letter does drop these blanks.
    EXPECT_TRUE(data.RES_MK_LIIK->IsEmpty());
    EXPECT_FALSE(data.PrintLetter(3, QStringLiteral("/tmp/x.pdf")));
    EXPECT_EQ(data.ErrorText, QStringLiteral("Trükivorm määramata"));
}

} // namespace

namespace
{

// Both fields are set on each call, so no text is left from an earlier search. The walk ends after
// the last row; when a single kind was found it is still the current one, and callers go on to use
// it as the selection.
QStringList foundKinds(warehouse::TfmLResMkLiigid &list, const QString &code, const QString &name)
{
    list.edKood->setText(code);
    list.edNimi->setText(name);
    list.RunQuery(true);
    QStringList kinds;
    db::DataSet &ds = *list.GetDataSet();
    for (ds.First(); !ds.Eof(); ds.Next())
        kinds << ds.FieldByName(QStringLiteral("RES_MK_LIIGID_ID"))->AsString();
    return kinds;
}

// KIRI2 has a third name but no second, so a match on "mahnung" can come from nowhere but the
// third. The last case gives a code and a name that belong to different kinds and finds nothing:
// both conditions must hold for one row.
TEST_F(Reminders, KindsAreFoundByCodeOrByTheirNameInAnyLanguage)
{
    companySql(QStringLiteral("INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, "
                              "RES_MK_LIIGID_NIMI_3, TEH_LIIK_KOOD, ART_ID) "
                              "VALUES ('KIRI2', 'Teine kiri', 'Zweite Mahnung', 'MYYK', 'TASU')"));
    auto *list = TfmListBaas::NewList<warehouse::TfmLResMkLiigid>(nullptr, &md->trLResMk, 0);
    // The list is created without a parent, so nothing else would delete it.
    std::unique_ptr<warehouse::TfmLResMkLiigid> owner(list);
    const struct {
        const char *code, *name;
        QStringList expected;
    } cases[] = {
        { "", "", { QStringLiteral("KIRI1"), QStringLiteral("KIRI2") } },
        { " KIRI2 ", "", { QStringLiteral("KIRI2") } },
        { "", "remind", { QStringLiteral("KIRI1") } }, // the second language
        { "", "mahnung", { QStringLiteral("KIRI2") } }, // the third
        { "", "it's", {} }, // a quote is searched for, not run
        { "KIRI1", "zweite", {} },
    };
    for (const auto &c : cases)
        EXPECT_EQ(foundKinds(*list, QString::fromUtf8(c.code), QString::fromUtf8(c.name)), c.expected)
            << c.code << "/" << c.name;

    foundKinds(*list, QStringLiteral("KIRI2"), QString());
    // The search above left KIRI2 as the current row, and its code, TEH_LIIK_KOOD and ART_ID are
    // what the caller of the list is handed.
    list->StoreSelection();
    EXPECT_EQ(list->ResultCode, QStringLiteral("KIRI2"));
    EXPECT_EQ(list->TehLiikKood, QStringLiteral("MYYK"));
    EXPECT_EQ(list->ArtId, QStringLiteral("TASU"));
    // The finder's test below expects an empty search to show exactly one kind, so this one must
    // not stay behind.
    companySql(QStringLiteral("DELETE FROM RES_MK_LIIGID WHERE RES_MK_LIIGID_ID = 'KIRI2'"));
}

TEST_F(Reminders, ATagReplacesTheSelectedTextOfItsLanguage)
{
    auto *list = TfmListBaas::NewList<warehouse::TfmLResMkLiigid>(nullptr, &md->trLResMk, 0);
    std::unique_ptr<warehouse::TfmLResMkLiigid> owner(list);
    foundKinds(*list, QStringLiteral("KIRI1"), QString());
    warehouse::TfmLResMkLiik form(list, list->GetDataSet());
    form.BuildTagMenu();
    TDBMemo *memo = form.mmTekstKirjal[0];
    QTextCursor cursor = memo->textCursor();
    // "Tere " takes up positions 0 to 4, so the selection starts at the opening bracket and runs
    // to the end of the text.
    cursor.setPosition(5); // "Tere <#PART_NIMI#>": select the tag
    cursor.movePosition(QTextCursor::End, QTextCursor::KeepAnchor);
    // textCursor() returns a copy, so the selection has no effect on the memo until it is set
    // back.
    memo->setTextCursor(cursor);
    // The languages count from 1 here and the memos from 0: language 1 writes to mmTekstKirjal[0].
    // The click also settles which memo the chosen tag will go to, so it has to come before
    // DoAddTagFromMenu.
    form.bTekstKirjalAddTagClick(1);
    form.popTagsList->hide();
    // Menu texts may carry an ampersand as a shortcut mark. It must not get into the tag:
    // "VOLG_&KOKKU" becomes <#VOLG_KOKKU#>.
    form.DoAddTagFromMenu(QStringLiteral("VOLG_&KOKKU"));
    EXPECT_EQ(memo->toPlainText(), QStringLiteral("Tere <#VOLG_KOKKU#>"));
    // Inserting the tag has to put the kind in edit mode, or the new text would not be saved with
    // it. Cancel below then drops it, so KIRI1 keeps its seeded text.
    EXPECT_EQ(list->GetDataSet()->State(), db::DataSetState::Edit);
    EXPECT_TRUE(form.mmTekstKirjal[1]->toPlainText().isEmpty());
    list->GetDataSet()->Cancel();
}

} // namespace

namespace
{

TEST_F(Reminders, APrintFormLinkGoesOnlyAfterTheUsersOk)
{
    // Message boxes are answered from the script and recorded, so no real box waits for a user.
    ui::ScriptedScope boxes;
    auto *list = TfmListBaas::NewList<warehouse::TfmLResMkLiigid>(nullptr, &md->trLResMk, 0);
    std::unique_ptr<warehouse::TfmLResMkLiigid> owner(list);
    foundKinds(*list, QStringLiteral("KIRI1"), QString());
    warehouse::TfmLResMkLiik form(list, list->GetDataSet());
    db::DataSet &kind = *list->GetDataSet();

    // The third language has no form: nothing is asked, nothing changes.
    form.btKorvaldaTrykivormClick(3);
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(kind.State(), db::DataSetState::Browse);

    // Refusing comes first, while the link is still there to be kept. The one recorded text also
    // proves that the click for the third language asked nothing.
    boxes->answer(ui::mrCancel);
    form.btKorvaldaTrykivormClick(1);
    EXPECT_EQ(kind.FieldByName(QStringLiteral("TRYKIVORM_ID"))->AsInteger(), 9001);
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_EQ(boxes->texts()[0], QStringLiteral("Eemaldame seose trükivormiga?"));

    boxes->answer(ui::mrOk);
    form.btKorvaldaTrykivormClick(1);
    // The form's id and its place go together, and the second language's link stays as it was. The
    // change is cancelled afterwards, so the kind is still linked to 9001 in the database.
    EXPECT_TRUE(kind.FieldByName(QStringLiteral("TRYKIVORM_ID"))->IsNull());
    EXPECT_TRUE(kind.FieldByName(QStringLiteral("TRYKIVORM_OMA"))->IsNull());
    EXPECT_EQ(kind.FieldByName(QStringLiteral("TRYKIVORM_ID_2"))->AsInteger(), 9002);
    kind.Cancel();
}

// "KIRI1" is found as a code; "remind" is no code and is found in the second name. Empty text
// shows all kinds, which is one row as long as other tests clean up after themselves.
TEST_F(Reminders, TheFinderChoosesAKindByCodeAndElseByName)
{
    ui::ScriptedScope boxes;
    const struct {
        const char *typed;
        int shownRows;
    } cases[] = { { "KIRI1", 1 }, { "remind", 1 }, { "", 1 } };
    for (const auto &c : cases) {
        int rows = -1;
        // The answer is queued before the call because ChooseLResMkLiik does not return until its
        // dialog is closed. The lambda then runs in the open dialog, counts the rows and accepts.
        // If no dialog were shown, rows would stay -1 and the check would fail.
        boxes->answerModal([&](QDialog &dialog) {
            auto &list = static_cast<warehouse::TfmLResMkLiigid &>(dialog);
            list.GetDataSet()->FetchAll();
            rows = list.GetDataSet()->RecordCount();
            dialog.accept();
        });
        finders::TChooserCall call;
        call.text = QString::fromUtf8(c.typed);
        EXPECT_EQ(warehouse::ChooseLResMkLiik(call), QStringLiteral("KIRI1")) << c.typed;
        EXPECT_EQ(rows, c.shownRows) << c.typed;
        // The name given back is the main one, even when the kind was found by its second name.
        EXPECT_EQ(call.name, QStringLiteral("Meeldetuletus"));
    }
    // Giving up in the dialog gives an empty code, which callers can tell from a choice.
    boxes->answerModal(ui::mrCancel);
    finders::TChooserCall cancelled;
    EXPECT_EQ(warehouse::ChooseLResMkLiik(cancelled), QString());
}

} // namespace
