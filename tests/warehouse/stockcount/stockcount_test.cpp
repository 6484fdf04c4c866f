// The data of one stock-count act on a real company database: the head and
// its rows as the act windows read them, the row filter with typed values
// bound, a new act filled from an article selection as one unit of work,
// cancelling, the refused row edits and the look-ups over the act's rows.

#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/stockcount/invaktdata.h"

#include <gtest/gtest.h>

#include <memory>

namespace stockcounttest
{
namespace
{

// Act 1 (second stage, open) counts warehouse 1: A1 counted right, A2 two
// short, A3 not counted, A4 removed (a batch row), A5 confirmed. Act 2 is a
// first stage, act 3 confirmed, act 4 cancelled, act 5 open for cancelling.
class StockCount : public companytest::CompanySuite<StockCount>
{
public:
    // Articles and act heads are inserted before the INV_READ rows that name them. Act 6, which
    // the class comment leaves out, has two rows of article A1: row 8 with a production date and
    // no best-before, row 9 with a best-before and no production date.
    static void makeCompanies()
    {
        // The seeded ids stay below 100 and both sequences restart at 100, so a head or row saved
        // by a test cannot collide with a seeded one. New seed rows must keep below that bound.
        addCompany({ .code = QStringLiteral("INVA"),
            .file = QStringLiteral("invakt.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = {
                "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A1', 'Õun', 'kg')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A2', 'O''Brieni pirn', 'kg')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A3', 'Ploom', 'kg')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A4', 'Kirss', 'kg')",
                "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('A5', 'Kreek', 'kg')",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
                "VALUES (1, '2026-01-31', 1, 'Jaanuar', 0, 2)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
                "VALUES (2, '2026-01-31', 1, 'Esimene loendus', 0, 1)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
                "VALUES (3, '2025-12-31', 1, 'Aastalõpp', 1, 2)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
                "VALUES (4, '2025-11-30', 1, 'November', 2, 2)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP) "
                "VALUES (5, '2026-02-28', 1, 'Veebruar', 0, 2)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS, "
                "LOET_KOGUS) "
                "VALUES (1, 1, 'A1', 5, 10, 5)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS, "
                "LOET_KOGUS) "
                "VALUES (2, 1, 'A2', 5, 10, 3)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS) "
                "VALUES (3, 1, 'A3', 2, 4)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS, "
                "LOET_KOGUS, "
                "SN_NUM, DELETED) VALUES (4, 1, 'A4', 1, 100, 1, 'P1', CURRENT_TIMESTAMP)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS, "
                "LOET_KOGUS, "
                "MAARATUD_YHIKU_SOETUS, KOGUS_KINNITATUD) VALUES (5, 1, 'A5', 4, 8, 4, 2, CURRENT_TIMESTAMP)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS, "
                "LOET_KOGUS) "
                "VALUES (6, 2, 'A1', 5, 10, 6)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, ARVUTATUD_SOETUS, "
                "LOET_KOGUS) "
                "VALUES (7, 5, 'A1', 1, 1, 1)",
                "INSERT INTO INV_PAIS (INV_PAIS_ID, ARV_KUUP, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP, "
                "ARTIKKEL_COND) VALUES (6, '2026-02-28', 1, 'Partiid', 0, 2, 3)",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, SN_NUM, PARTII_TOOTM_AEG) "
                "VALUES (8, 6, 'A1', 1, 'P8  ', '2024-01-25')",
                "INSERT INTO INV_READ (INV_REA_ID, INV_PAIS_ID, ART_ID, ARV_KOGUS, SN_NUM, KOLBLIK_KUNI) "
                "VALUES (9, 6, 'A1', 1, 'P9', '2025-05-05')",
                "ALTER SEQUENCE GEN_INV_PAIS_ID RESTART WITH 100",
                "ALTER SEQUENCE GEN_INV_READ_ID RESTART WITH 100",
            } });
    }

protected:
    // Opens an existing act; the new-act test passes true and id 0 to the constructor instead.
    // Notices go into the fixture's list in place of a message box, so the returned object must
    // not outlive the fixture. Pass openRows as false where a test does not need the row dataset.
    std::unique_ptr<TdmInvAktData> act(int actId, bool openRows = true)
    {
        auto data = std::make_unique<TdmInvAktData>(&dm->dbFirma, nullptr, false, actId);
        data->Notify = [this](const QString &text) { messages << text; };
        if (openRows) data->quInvRead.Open();
        return data;
    }

    // Walks the dataset from First to Eof and so leaves the cursor at the end; a test that needs a
    // certain row must call Locate afterwards. Codes are trimmed, so padding in the key column
    // does not matter.
    static QStringList articles(db::DataSet &rows)
    {
        QStringList found;
        for (rows.First(); !rows.Eof(); rows.Next())
            found << rows.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed();
        return found;
    }

    // Gathers the notices of all the acts opened through act() in one test, in the order they
    // came, even after the act object is gone.
    QStringList messages;
};

// The head is read without being opened here, so the constructor has to open quInvPais itself;
// just the rows are left to the caller.
TEST_F(StockCount, TheHeadAndItsRowsAreReadWithWhatTheViewAdds)
{
    auto data = act(1);
    EXPECT_EQ(
        data->quInvPais.FieldByName(QStringLiteral("OMA_LADU_NIMI"))->AsString(), QStringLiteral("Keskladu"));
    // With no filter the removed row A4 is still listed, unlike in the sums below.
    EXPECT_EQ(articles(data->quInvRead), (QStringList { "A1", "A2", "A3", "A4", "A5" }));
    ASSERT_TRUE(data->quInvRead.Locate(QStringLiteral("ART_ID"), QStringLiteral("A2")));
    // The difference is counted minus computed quantity: A2 has 3 counted against 5, which gives
    // -2.
    EXPECT_EQ(data->quInvRead.FieldByName(QStringLiteral("VAHE"))->AsFloat(), -2.0);
    EXPECT_EQ(
        data->quInvRead.FieldByName(QStringLiteral("ART_NIMI"))->AsString(), QStringLiteral("O'Brieni pirn"));
    ASSERT_TRUE(data->quInvRead.Locate(QStringLiteral("ART_ID"), QStringLiteral("A3")));
    // A3 has no counted quantity, so its difference stays null. A missing count must not be taken
    // for a count of 0, which would give -2.
    EXPECT_TRUE(data->quInvRead.FieldByName(QStringLiteral("VAHE"))->IsNull());
    // The sums leave the removed row out.
    EXPECT_EQ(data->quReadKokku2.FieldByName(QStringLiteral("ARVUTATUD_SOETUS"))->AsFloat(), 32.0);
    // A4 is the one row of act 1 with an SN_NUM, so this count, unlike the sums, includes a
    // removed row.
    EXPECT_EQ(data->CountSerialRows(), 1);
}

// The cases run one after another on the same object, so each new filter has to replace the one
// before it and not narrow it further.
TEST_F(StockCount, TheRowFilterNarrowsRowsAndSumsAndDescribesItself)
{
    struct Case {
        const char *name;
        TInvRowFilter filter;
        QStringList rows;
        const char *description;
        double sum;
    };
    // Rows and sums part ways in the "no assigned cost" case: A4 is listed, but as a removed row
    // it adds nothing, so the sum is 10 + 10 = 20 and not 120. A3 has no assigned cost either, yet
    // it is not listed, being uncounted; the "unconfirmed" case leaves it out as well. In the last
    // case the codes are split at the semicolon, and the name matches "O'Brieni pirn" by a part of
    // it, whatever the case of the letters.
    const Case cases[] = {
        { "none", {}, { "A1", "A2", "A3", "A4", "A5" }, "", 32 },
        { "not counted", { .quantityMissing = true }, { "A3" }, "kogus puudub", 4 },
        { "wrong quantity", { .quantityWrong = true }, { "A2" }, "kogus vale", 10 },
        { "unconfirmed", { .confirmation = 1 }, { "A1", "A2" }, "kinnitamata", 20 },
        { "confirmed", { .confirmation = 2 }, { "A5" }, "kinnitatud ja akteerimata", 8 },
        { "no assigned cost", { .priceMissing = true }, { "A1", "A2", "A4" }, "hind puudub", 20 },
        { "codes and name", { .artCode = "A1;A2", .artName = "o'brien" }, { "A2" },
            "Art.kood='A1;A2' & Art.nimi='o'brien'", 10 },
    };
    auto data = act(1);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // One call has to bring the rows, the sums and the description into step; nothing is
        // reopened here before they are read.
        data->ApplyRowFilter(c.filter);
        EXPECT_EQ(articles(data->quInvRead), c.rows);
        EXPECT_EQ(data->FilterDescription, QString::fromUtf8(c.description));
        EXPECT_EQ(data->quReadKokku2.FieldByName(QStringLiteral("ARVUTATUD_SOETUS"))->AsFloat(), c.sum);
    }
}

// Act 2 has INV_TYYP 1. BuildRowFilter returns the condition as text and takes a list for typed
// values, so it can be tested without running a query.
TEST_F(StockCount, TheFirstStageReadsPriceFiltersOfItsOwn)
{
    auto data = act(2);
    QList<TFilterParam> params;
    // With both price flags set the result is a single test on YHIKU_HIND; priceWrong adds no
    // second condition.
    EXPECT_EQ(data->BuildRowFilter({ .priceMissing = true, .priceWrong = true }, params),
        QStringLiteral("YHIKU_HIND IS NULL"));
}

TEST_F(StockCount, AWrongFilterTextRaisesAndLeavesTheRowsAsTheyWere)
{
    auto data = act(1);
    // A working filter is set first so that a fall back to no filter would show: five rows instead
    // of one.
    data->ApplyRowFilter({ .quantityWrong = true });
    // The text is not a date. The exception has to leave the dataset open, with the earlier filter
    // and its description still in force.
    EXPECT_ANY_THROW(data->ApplyRowFilter({ .bestBefore = QStringLiteral("homme") }));
    EXPECT_TRUE(data->quInvRead.Active());
    EXPECT_EQ(articles(data->quInvRead), QStringList { "A2" });
    EXPECT_EQ(data->FilterDescription, QStringLiteral("kogus vale"));
}

// The refusal comes as db::Abort from the dataset itself, with the reason sent through Notify, so
// any code that edits these rows meets the same rule.
TEST_F(StockCount, RemovedAndConfirmedRowsRefuseEditsAndNoRowIsDeleted)
{
    auto data = act(1);
    ASSERT_TRUE(data->quInvRead.Locate(QStringLiteral("ART_ID"), QStringLiteral("A4")));
    EXPECT_THROW(data->quInvRead.Edit(), db::Abort);
    // A refused Edit must leave the dataset out of edit state, or the next Locate would start from
    // a half-opened edit.
    EXPECT_FALSE(data->quInvRead.Editing());
    ASSERT_TRUE(data->quInvRead.Locate(QStringLiteral("ART_ID"), QStringLiteral("A5")));
    EXPECT_THROW(data->quInvRead.Edit(), db::Abort);
    EXPECT_FALSE(data->quInvRead.Editing());
    EXPECT_EQ(messages,
        (QStringList { "Rida on kustutatud, ei saa muuta !", "Rida on kinnitatud, ei saa muuta !" }));

    // The cursor is still on the confirmed row A5. The count below is taken from the table and not
    // from the dataset, and it includes A4, since removing a row sets DELETED and keeps the
    // record.
    EXPECT_THROW(data->quInvRead.Delete(), db::Abort);
    EXPECT_EQ(value(QStringLiteral("select count(*) from INV_READ where INV_PAIS_ID = 1")).toInt(), 5);
}

TEST_F(StockCount, ACountedQuantityIsCommittedAndReadBackAtOnce)
{
    auto data = act(5);
    // Act 5 has a single row, so the cursor needs no Locate before the edit.
    data->quInvRead.Edit();
    data->quInvRead.FieldByName(QStringLiteral("LOET_KOGUS"))->setAsFloat(3);
    data->quInvRead.Post();
    // The computed quantity is 1, so a count of 3 gives 2. The test sets LOET_KOGUS alone; the new
    // difference is there straight after Post, without reopening the rows.
    EXPECT_EQ(data->quInvRead.FieldByName(QStringLiteral("VAHE"))->AsFloat(), 2.0);
    EXPECT_EQ(value(QStringLiteral("select LOET_KOGUS from INV_READ where INV_REA_ID = 7")).toDouble(), 3.0);
}

TEST_F(StockCount, CancellingRefusesConfirmedAndCancelledActsAndTouchesNoRows)
{
    // Acts 3 and 4 have KINNITATUD 1 and 2. Each refusal returns false with its own message and
    // does not throw.
    EXPECT_FALSE(act(3)->CancelAct());
    EXPECT_FALSE(act(4)->CancelAct());
    EXPECT_EQ(
        messages, (QStringList { "Inventuuriakt on kinnitatud !", "Inventuuriakt on juba tühistatud !" }));

    // An open act goes from KINNITATUD 0 to 2, and its row stays in INV_READ.
    EXPECT_TRUE(act(5)->CancelAct());
    EXPECT_EQ(value(QStringLiteral("select KINNITATUD from INV_PAIS where INV_PAIS_ID = 5")).toInt(), 2);
    EXPECT_EQ(value(QStringLiteral("select count(*) from INV_READ where INV_PAIS_ID = 5")).toInt(), 1);
}

// The filter leaves just A1 and A2 in view, yet the look-up returns row id 4. It searches the rows
// of the act and not the filtered dataset, and it ignores blanks round the code.
TEST_F(StockCount, ARemovedRowIsFoundBehindTheFilterAndRestored)
{
    auto data = act(1);
    data->ApplyRowFilter({ .confirmation = 1 });
    bool removed = false;
    EXPECT_EQ(data->FindArticleRow(QStringLiteral(" A4 "), removed), 4);
    EXPECT_TRUE(removed);
    // A code with a quote is only ever a value.
    removed = true;
    // Not found gives 0 and leaves the flag as the caller had it, which is why it is set to true
    // beforehand. Callers must look at the returned id before they trust the flag.
    EXPECT_EQ(data->FindArticleRow(QStringLiteral("A4' or 1=1 or '"), removed), 0);
    EXPECT_TRUE(removed);

    // Restoring clears DELETED and, with true as here, also fills KASITSI_LISATUD.
    data->RestoreRow(4, true);
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from INV_READ where INV_REA_ID = 4 and DELETED is null and "
                             "KASITSI_LISATUD is not null"))
            .toInt(),
        1);
    // Puts A4 back to removed, the state that the other tests of act 1 count on.
    companySql(QStringLiteral("update INV_READ set DELETED = CURRENT_TIMESTAMP where INV_REA_ID = 4"));
}

TEST_F(StockCount, ABestBeforeOfPlusDaysCountsFromTheProductionDate)
{
    auto data = act(6);
    QStringList errors;
    // Refused field input is reported through NotifyError, a callback apart from the Notify that
    // act() sets.
    data->NotifyError = [&errors](const QString &text) { errors << text; };
    db::DataSet &rows = data->quInvRead;
    db::Field *bestBefore = rows.FieldByName(QStringLiteral("KOLBLIK_KUNI"));
    ASSERT_TRUE(rows.Locate(QStringLiteral("INV_REA_ID"), 8));
    // The seed stores the number with two trailing blanks; the display text drops them.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("SN_NUM"))->Text(), QStringLiteral("P8"));
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("DUPLIKAAT"))->Text().isEmpty());
    rows.Edit();
    bestBefore->setText(QStringLiteral(" +10 "));
    // 25 January plus 10 days is 4 February 2024. The blanks round "+10" do no harm.
    EXPECT_EQ(bestBefore->AsDate(), QDate(2024, 2, 4));
    // A text that is neither a date nor a number of days is reported and the field keeps its last
    // good value; setText does not throw.
    bestBefore->setText(QStringLiteral("+x"));
    EXPECT_EQ(bestBefore->AsDate(), QDate(2024, 2, 4));
    EXPECT_EQ(errors, QStringList { "'+x' ei ole sobiv väärtus kuupäevale ega päevade arvule" });
    // The edit is dropped, so row 8 goes on without a best-before in the database.
    rows.Cancel();

    // Without a production date "+N" changes nothing.
    ASSERT_TRUE(rows.Locate(QStringLiteral("INV_REA_ID"), 9));
    // The duplicate mark has two texts: the short sign when asked with true, the full word with
    // false. Rows 8 and 9 hold the same article, and row 8 shows no mark.
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DUPLIKAAT"))->Text(true), QStringLiteral("!"));
    EXPECT_EQ(rows.FieldByName(QStringLiteral("DUPLIKAAT"))->Text(false), QStringLiteral("Duplikaat!"));
    rows.Edit();
    bestBefore->setText(QStringLiteral("+10"));
    EXPECT_EQ(bestBefore->AsDate(), QDate(2025, 5, 5));
    // An empty text does clear the field, unlike a refused one, which keeps the old date.
    bestBefore->setText(QString());
    EXPECT_TRUE(bestBefore->IsNull());
    rows.Cancel();

    // Code columns give words as their display text: ARTIKKEL_COND 3 and INV_TYYP 2 are both
    // stored as numbers.
    EXPECT_EQ(data->quInvPais.FieldByName(QStringLiteral("ARTIKKEL_COND"))->Text(),
        QStringLiteral("kõik laos liikunud"));
    EXPECT_EQ(data->quInvPais.FieldByName(QStringLiteral("INV_TYYP"))->Text(), QStringLiteral("Teine"));
}

TEST_F(StockCount, ShelfLifeRangesOpenOnTheWholeScaleAndRefuseAnEmptyRange)
{
    auto data = act(1, false);
    db::MemTable &ranges = data->tamSuhtSailivusKoef;
    ranges.Open();
    // Opening the memory table fills in one range over the whole scale with the factor 1. The ends
    // of the scale are shown as words, not as numbers.
    ASSERT_EQ(ranges.RecordCount(), 1);
    EXPECT_EQ(ranges.FieldByName(QStringLiteral("SuhtSailivusAlates"))->Text(), QStringLiteral("min"));
    EXPECT_EQ(ranges.FieldByName(QStringLiteral("SuhtSailivusKuni"))->Text(), QStringLiteral("max"));
    EXPECT_EQ(ranges.FieldByName(QStringLiteral("Koef"))->AsFloat(), 1.0);

    ranges.Append();
    ranges.FieldByName(QStringLiteral("Koef"))->setAsFloat(0.5);
    ranges.Post();
    // A range posted without bounds gets the two ends of the scale, so neither bound is left null.
    EXPECT_EQ(
        ranges.FieldByName(QStringLiteral("SuhtSailivusAlates"))->AsFloat(), TdmInvAktData::ShelfLifeMin);
    EXPECT_EQ(ranges.FieldByName(QStringLiteral("SuhtSailivusKuni"))->AsFloat(), TdmInvAktData::ShelfLifeMax);

    // From 0.5 to 0.5 covers nothing, so Post has to refuse it.
    ranges.Append();
    ranges.FieldByName(QStringLiteral("SuhtSailivusAlates"))->setAsFloat(0.5);
    ranges.FieldByName(QStringLiteral("SuhtSailivusKuni"))->setAsFloat(0.5);
    // Caught by hand because the wording of the exception is compared too.
    try {
        ranges.Post();
        ADD_FAILURE() << "an empty range was posted";
    } catch (const std::exception &e) {
        EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("Sobimatu suhtelise säilivuse vahemik"));
    }
    // A refused Post keeps the record in edit, so its bounds can still be corrected. Cancel then
    // drops it, which leaves the opening range and the one posted above.
    EXPECT_TRUE(ranges.Editing());
    ranges.Cancel();
    EXPECT_EQ(ranges.RecordCount(), 2);
}

// The row dataset stays closed here, so these tests have to ask the database themselves and do not
// depend on a filter or on the cursor.
TEST_F(StockCount, TheRowTestsCountTheirRows)
{
    auto data = act(1, false);
    EXPECT_TRUE(data->HasUnconfirmedRows());
    // A5 is the confirmed row that makes this true for act 1. Act 2 has one row, counted but not
    // confirmed, so it has nothing to act on.
    EXPECT_TRUE(data->HasRowsToAct());
    EXPECT_FALSE(data->HasRowsWithLiveDocs());
    int on = 0, onNr = 0, off = 0, offNr = 0;
    // No document has been made from act 1, so false is returned; the four numbers are not looked
    // at.
    EXPECT_FALSE(data->ActDocNumbers(on, onNr, off, offNr));
    auto first = act(2, false);
    EXPECT_TRUE(first->HasUnconfirmedRows());
    EXPECT_FALSE(first->HasRowsToAct());
}

TEST_F(StockCount, ANewActIsSavedWithItsRowsOrNotAtAll)
{
    // Goes the way of the act window: a new head with its fields filled, a selection statement
    // that puts articles into TEMP_INV_READ, then SaveNewAct. The head can be written to at once,
    // without a call to Edit or Append.
    auto fill = [this](const QString &name, const QString &selection) {
        auto data = std::make_unique<TdmInvAktData>(&dm->dbFirma, nullptr, true, 0);
        data->quInvPais.FieldByName(QStringLiteral("ARV_KUUP"))->setAsDate(QDate(2026, 3, 31));
        data->quInvPais.FieldByName(QStringLiteral("OMA_LADU_ID"))->setAsInteger(1);
        data->quInvPais.FieldByName(QStringLiteral("INV_NIMI"))->setAsString(name);
        data->quInvPais.FieldByName(QStringLiteral("ARTIKKEL_COND"))->setAsInteger(0);
        // The statement must keep the parameter :INV_PAIS_ID. The id of the new act is not known
        // here; it is bound while the act is being saved.
        data->sqlLisaToodeteValik.setSQL(selection);
        data->SaveNewAct(0);
        // Opened after the save, so the codes returned are those that really reached INV_READ for
        // the new act.
        data->quInvRead.Open();
        return articles(data->quInvRead);
    };
    EXPECT_EQ(
        fill(QStringLiteral("Märts"),
            QStringLiteral("insert into TEMP_INV_READ (ART_ID, INV_PAIS_ID) select ART_ID, :INV_PAIS_ID "
                           "from ARTIKKEL where ART_ID in ('A1', 'A3')")),
        (QStringList { "A1", "A3" }));
    // The test sets neither INV_TYYP nor KINNITATUD; a new act starts as an open second stage.
    EXPECT_EQ(value(QStringLiteral("select count(*) from INV_PAIS where INV_NIMI = 'Märts' and INV_TYYP = 2 "
                                   "and KINNITATUD = 0"))
                  .toInt(),
        1);

    // An article that is not there fails the copy: the head goes with it.
    EXPECT_ANY_THROW(fill(QStringLiteral("Aprill"),
        QStringLiteral("insert into TEMP_INV_READ (ART_ID, INV_PAIS_ID) values ('PUUDUB', :INV_PAIS_ID)")));
    EXPECT_EQ(value(QStringLiteral("select count(*) from INV_PAIS where INV_NIMI = 'Aprill'")).toInt(), 0);
    // Nothing is left in the work table after either save, so no leftover article can slip into a
    // later act.
    EXPECT_EQ(value(QStringLiteral("select count(*) from TEMP_INV_READ")).toInt(), 0);
}

} // namespace
} // namespace stockcounttest
