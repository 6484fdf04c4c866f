/*
 * Drives the warehouse and cash document finders over a seeded company and checks what they list,
 * how their query text is built and what their buttons, title clicks and bulk runs do. The fixture
 * supplies the rows and the scripted dialogs; a test fills the form's own controls, calls RunQuery
 * and walks the resulting data set. The query tests need no company: they fill a filter struct and
 * read the lines, parameters and refresh text that come back. The bulk tests put a recording
 * subclass in place of the real posting run. Answers to dialogs are queued, in the order the
 * dialogs will open, before the call that opens them.
 */
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/warehouses.h"
#include "common/shell/progressinfo.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/docfinders/ldokfinder.h"
#include "warehouse/docfinders/masspostoptions.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace docfinderstest
{

using warehouse::TDocFinderFilter;

// The base receives this class as its template argument, which is how it can reach the static
// makeCompanies below.
class DocFinders : public companytest::MasterDataSuite<DocFinders>
{
public:
    // The expected lists in the tests are built on these exact rows, so one more document here can
    // change many of them. STATE reads as 0 valid, 1 corrected, 2 deleted and 5 pending: 501 is
    // the valid version of document 1 and 502 its corrected one.
    static void makeCompanies()
    {
        // Rows that others name come first: partners, document kinds and articles, then entry 900
        // ahead of document 505, which carries it in KANDE_HEAD_ID. Costs are split so that 506
        // has 4 of its 10 allocated and 507 all of its 12.5.
        const QStringList seed = {
            "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, FULL_NAME) VALUES (101, 'P1', 'Õun', 'Õun OÜ')",
            "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, FULL_NAME, KASUTA_TEIST_KEELT, ARVE_EPOSTIGA) "
            "VALUES (102, 'P2', 'Pirn', 'Pirn AS', 2, 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, KONT_ID) VALUES ('MYYK', "
            "'Müük', 'ARVE', 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD) VALUES ('KULU', 'Kulu', "
            "'OST')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI) VALUES ('ABC', 'Mutter')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, LISAKULU_OPT) VALUES ('VEO', 'Vedu', 1)",
            // An entry whose valid version was made after document 505.
            "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, MADE) VALUES (900, 77, 0, "
            "TIMESTAMP '2024-05-01 10:00:00')",
            // Document 1 in a valid and a corrected version, 2 pending, 3 deleted, 4 valid and posted.
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, PART_ID, KOIK_KOKKU, KOIK_KOKKU_VAL, SELGITUS, LAHTE_LADU, MADE) VALUES (501, 1, "
            "'ARVE', "
            "'MYYK', 2, 0, DATE '2024-03-01', 101, 100, 120, 'O''Brieni tellimus', 3, "
            "TIMESTAMP '2024-03-01 09:00:00')",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, PART_ID, KOIK_KOKKU, KOIK_KOKKU_VAL) VALUES (502, 1, 'ARVE', 'MYYK', 1, 1, "
            "DATE '2024-03-01', 101, 90, 90)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, PART_ID) VALUES (503, 2, 'ARVE', 'MYYK', 1, 5, DATE '2024-03-05', 102)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP) VALUES (504, 3, 'ARVE', 'MYYK', 1, 2, DATE '2024-03-06')",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, PART_ID, KOIK_KOKKU, KOIK_KOKKU_VAL, PROJEKT_ID, SIHT_LADU, KANDE_HEAD_ID, MADE) "
            "VALUES "
            "(505, 4, 'ARVE', 'MYYK', 1, 0, DATE '2024-04-10', 102, 55, 55, 7, 3, 900, "
            "TIMESTAMP '2024-04-10 09:00:00')",
            // Cost documents: 506 with its costs unallocated, 507 allocated to the cent.
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, SOETUSE_LISAKULUD, PVAL_KOOD, SIHT_LADU) VALUES (506, 10, 'OST', 'KULU', 1, 0, "
            "DATE '2024-03-02', 10, 'EUR', 3)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, SOETUSE_LISAKULUD, PVAL_KOOD, SIHT_LADU) VALUES (507, 11, 'OST', 'KULU', 1, 0, "
            "DATE '2024-03-02', 12.5, 'EUR', 3)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, RIDA_PROJEKT_ID) VALUES (601, "
            "501, "
            "'ABC', 7)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID) VALUES (602, 501, 'ABC')",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID) VALUES (603, 505, 'VEO')",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID) VALUES (604, 506, 'VEO')",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID) VALUES (605, 507, 'VEO')",
            "INSERT INTO L_LISA_KULUD (LISAK_ID, OMANIK_ID, KULUDOK_ID, LISA_SOETUSE_LISAKULUD) VALUES (1, "
            "501, "
            "507, 12.5)",
            "INSERT INTO L_LISA_KULUD (LISAK_ID, OMANIK_ID, KULUDOK_ID, LISA_SOETUSE_LISAKULUD) VALUES (2, "
            "501, "
            "506, 4)",
            // Cash documents: 701 valid from desk 1, 702 its corrected version, 703 valid into desk 1.
            "INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, "
            "LAHTE_KASSA, SUMMA, SELGITUS) VALUES (701, 5, 'KM', 'MYYK', 2, 0, DATE '2024-03-01', 1, 10, "
            "'Anne''s kohv')",
            "INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, "
            "LAHTE_KASSA, SUMMA) VALUES (702, 5, 'KM', 'MYYK', 1, 1, DATE '2024-03-01', 1, 9)",
            "INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, "
            "SIHT_KASSA, SUMMA) VALUES (703, 6, 'KS', 'MYYK', 1, 0, DATE '2024-03-02', 1, 20)",
            "INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, "
            "SIHT_KASSA, SUMMA) VALUES (704, 7, 'KS', 'MYYK', 1, 0, DATE '2024-03-03', 2, 30)",
        };
        addCompany({ .code = QStringLiteral("DFIND"), .file = QStringLiteral("dfind.fdb"), .seed = seed });
    }

protected:
    // The scripted dialogs are in place before the base sets up, so a box opened during that work
    // already meets them. If the set-up fails fatally, gtest does not run the test body.
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
    }
    // Undoes SetUp in reverse: the scripted dialogs outlive whatever the base still closes.
    void TearDown() override
    {
        MasterDataSuite::TearDown();
        boxes.reset();
    }

    // The head ids the finder's search lists, in the list's order.
    static QList<int> found(TfmOtsiRDokList &finder, const char *idField)
    {
        // Searches afresh on each call, so controls changed just before it count. Warehouse
        // finders are passed here too, as TfmOtsiLDokList converts to TfmOtsiRDokList; the key
        // columns differ, hence the field name as a parameter. Any integer column will do, and one
        // test reads DOK_NR this way.
        finder.RunQuery(true);
        QList<int> ids;
        db::DataSet *ds = finder.GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            ids << ds->FieldByName(QLatin1String(idField))->AsInteger();
        return ids;
    }
    // Takes a copy and leaves the caller's list alone. It serves the tests where membership
    // matters and order does not; tests of the order compare the result of found directly.
    static QList<int> sorted(QList<int> ids)
    {
        std::sort(ids.begin(), ids.end());
        return ids;
    }

    // Used as (*boxes)->: the star takes the scope out of the unique_ptr, and the scope's own
    // arrow then leads to the scripted service.
    std::unique_ptr<ui::ScriptedScope> boxes;
};

// --- what the filters find ---------------------------------------------------------------------

struct LDokCase {
    const char *what;
    // Runs after the test has set valid documents only and no posting condition, so a case states
    // just what differs from that.
    std::function<void(TfmOtsiLDokList &)> set;
    // Must be in ascending order, because the found ids are sorted before the comparison.
    QList<int> ids;
};

TEST_F(DocFinders, WarehouseFiltersFindTheirDocuments)
{
    // The inner lambda copies choice. A reference would dangle, since the outer call has returned
    // long before the case is run.
    const auto state
        = [](int choice) { return [choice](TfmOtsiLDokList &f) { f.cbKehtivad->setCurrentIndex(choice); }; };
    // Several cases reach one list by two routes. Amounts 100 and 120 are the two totals of 501.
    // Project 7 finds 501 through its row 601 and 505 through its head. Warehouse 3 is the source
    // of 501 and the target of 505, 506 and 507. Choice 3 of the language box matches the stored
    // value 2 of partner 102, while choice 1 takes 501, whose partner has no language set, and 506
    // and 507, which have no partner.
    const LDokCase cases[] = {
        { "valid only", state(warehouse::dscValid), { 501, 505, 506, 507 } },
        { "all but the corrected", state(warehouse::dscAll), { 501, 503, 504, 505, 506, 507 } },
        { "valid and pending", state(warehouse::dscValidAndPending), { 501, 503, 505, 506, 507 } },
        { "pending only", state(warehouse::dscPending), { 503 } },
        { "amount in the base currency", [](TfmOtsiLDokList &f) { f.edSumma->setText("100"); }, { 501 } },
        { "amount in the document currency", [](TfmOtsiLDokList &f) { f.edSumma->setText("120"); }, { 501 } },
        { "explanation with an apostrophe", [](TfmOtsiLDokList &f) { f.edSelgitus->setText("o'brien"); },
            { 501 } },
        { "article on two rows lists the document once",
            [](TfmOtsiLDokList &f) { f.edArtikkel->setText("ABC"); }, { 501 } },
        { "project of the row or of the head", [](TfmOtsiLDokList &f) { f.edProjekt->setText("7"); },
            { 501, 505 } },
        { "source or target warehouse", [](TfmOtsiLDokList &f) { f.edKassa->setText("3"); },
            { 501, 505, 506, 507 } },
        { "partner and date range",
            [](TfmOtsiLDokList &f) {
                // A semicolon separates alternatives and two dots make a range that includes its
                // first day, the date of 501. Of partner 102's documents, 503 lies in March but is
                // pending, and 505 is dated 10 April, so neither is listed.
                f.edPartner->setText("101;102");
                f.edKuupaev->setText("01.03.2024..31.03.2024");
            },
            { 501 } },
        { "language 3 is the partner's 2", [](TfmOtsiLDokList &f) { f.cbPartnKeel->setCurrentIndex(3); },
            { 505 } },
        { "main language: none set, or no partner at all",
            [](TfmOtsiLDokList &f) { f.cbPartnKeel->setCurrentIndex(1); }, { 501, 506, 507 } },
        { "invoices by e-mail", [](TfmOtsiLDokList &f) { f.cbArveEdastViisFilt->setCurrentIndex(3); },
            { 505 } },
        { "only those needing posting", [](TfmOtsiLDokList &f) { f.cbVajaKonteerida->setChecked(true); },
            { 501 } },
        { "posting condition kept with pending ones",
            [](TfmOtsiLDokList &f) {
                // The condition thins out the valid documents only: 505 goes because it has an
                // entry, while pending 503 stays although it has none. 506 and 507 have no entry
                // either, but their kind KULU was seeded without the KONT_ID that MYYK has.
                f.cbVajaKonteerida->setChecked(true);
                f.cbKehtivad->setCurrentIndex(warehouse::dscValidAndPending);
            },
            { 501, 503 } },
        { "posting condition dropped with all",
            [](TfmOtsiLDokList &f) {
                // Here the tick changes nothing: the result equals the "all but the corrected"
                // case, posted document 505 included.
                f.cbVajaKonteerida->setChecked(true);
                f.cbKehtivad->setCurrentIndex(warehouse::dscAll);
            },
            { 501, 503, 504, 505, 506, 507 } },
    };
    for (const LDokCase &c : cases) {
        // A new finder for each case keeps one case's controls out of the next. NewList returns a
        // plain pointer that the unique_ptr takes over; its second argument makes the finder a
        // chooser and the third makes it read-only.
        std::unique_ptr<TfmOtsiLDokList> finder(
            TfmListBaas::NewList<TfmOtsiLDokList>(nullptr, false, 0, &md->trOtsiLDok));
        // Clearing has to come first. The two defaults below and then the case's own setting are
        // laid over the cleared form, and a later clear could wipe them out.
        finder->btPuhastaClick();
        finder->cbKehtivad->setCurrentIndex(warehouse::dscValid);
        finder->cbVajaKonteerida->setChecked(false);
        c.set(*finder);
        EXPECT_EQ(sorted(found(*finder, "L_DOK_HEAD_ID")), c.ids) << c.what;
    }
}

TEST_F(DocFinders, TheChooserListsOnlyCostDocumentsWithUnallocatedCosts)
{
    // As a chooser the finder offers documents that still have costs to hand out: 506 has 10 - 4 =
    // 6 left, 507 has 12.5 - 12.5 = 0, and the sales documents carry no such costs.
    std::unique_ptr<TfmOtsiLDokList> chooser(
        TfmListBaas::NewList<TfmOtsiLDokList>(nullptr, true, 1, &md->trOtsiLDok));
    chooser->btPuhastaClick();
    EXPECT_EQ(found(*chooser, "L_DOK_HEAD_ID"), QList<int> { 506 });
}

TEST_F(DocFinders, CashFiltersFindTheirDocuments)
{
    std::unique_ptr<TfmOtsiRDokList> finder(
        TfmListBaas::NewList<TfmOtsiRDokList>(nullptr, 0, &md->trOtsiRDok));
    finder->btPuhastaClick();
    // Desk 1 is the source of 701 and the target of 703. Document 702 names the same desk but is a
    // corrected version, and 704 belongs to desk 2.
    finder->edKassa->setText("1");
    EXPECT_EQ(sorted(found(*finder, "R_DOK_HEAD_ID")), (QList<int> { 701, 703 })) << "source or target desk";
    finder->edKassa->clear();
    // The stored text begins with a capital, so this also shows that the search ignores case,
    // besides coping with the apostrophe.
    finder->edSelgitus->setText("anne's");
    EXPECT_EQ(found(*finder, "R_DOK_HEAD_ID"), QList<int> { 701 });
    // Every version, the newest first within one document.
    finder->edSelgitus->clear();
    // Unlike the warehouse finder, which leaves 502 out under the same choice, the cash finder
    // lists the corrected 702 as well. The numbers run 7, 6, 5, 5, and version 2 (701) comes
    // before version 1 (702).
    finder->cbKehtivad->setCurrentIndex(warehouse::dscAll);
    EXPECT_EQ(found(*finder, "R_DOK_HEAD_ID"), (QList<int> { 704, 703, 701, 702 }));
}

// --- the text of the query -------------------------------------------------------------------

TEST(DocFinderQuery, SortOrdersAndTheSavedSortField)
{
    // The field and direction count only for the column sort. With all versions listed, several
    // rows share one number, so type and version are added to keep the versions of a document
    // together. A column name in ORDER BY cannot be a bound parameter, so a saved name has to be
    // one the query knows; otherwise the clause is left out.
    struct Case {
        const char *what;
        int sort;
        int state;
        const char *field;
        bool desc;
        const char *order; // "" for no ORDER BY
    } cases[] = {
        { "number", warehouse::dsoNumber, warehouse::dscValid, "", false,
            "ORDER BY LH1.DOK_NR DESC, LH1.DOK_KUUP DESC" },
        { "number, all versions", warehouse::dsoNumber, warehouse::dscAll, "", false,
            "ORDER BY LH1.DOK_NR DESC, LH1.DOK_TYYP_KOOD, LH1.VERSIOON DESC, LH1.DOK_KUUP DESC" },
        { "date, all versions", warehouse::dsoDate, warehouse::dscAll, "", false,
            "ORDER BY LH1.DOK_KUUP DESC, LH1.DOK_NR DESC, LH1.DOK_TYYP_KOOD, LH1.VERSIOON DESC" },
        { "family", warehouse::dsoFamily, warehouse::dscValid, "", false,
            "ORDER BY LP1.PERE_ALUSDOK_KUUP DESC, LP1.PERE_ALUSDOK_ID, coalesce(LH1.ALUSDOK_ID, 0)" },
        { "a joined name", warehouse::dsoColumn, warehouse::dscValid, "PART_NIMI", true,
            "ORDER BY PARTNER.NIMI DESC" },
        { "date ascending adds the number", warehouse::dsoColumn, warehouse::dscValid, "DOK_KUUP", false,
            "ORDER BY LH1.DOK_KUUP, LH1.DOK_NR" },
        { "number of all versions", warehouse::dsoColumn, warehouse::dscAll, "DOK_NR", true,
            "ORDER BY LH1.DOK_NR DESC, LH1.DOK_TYYP_KOOD, LH1.VERSIOON DESC" },
        { "no sort field", warehouse::dsoColumn, warehouse::dscValid, "", false, "" },
        { "a saved text that is no field", warehouse::dsoColumn, warehouse::dscValid,
            "1; DELETE FROM L_DOK_HEAD", false, "" },
        { "a field only the family sort has", warehouse::dsoColumn, warehouse::dscValid, "PERE_ALUSDOK_ID",
            false, "" },
    };
    for (const Case &c : cases) {
        TDocFinderFilter f;
        f.sort = c.sort;
        f.state = c.state;
        f.sortField = QLatin1String(c.field);
        f.sortDesc = c.desc;
        const QStringList lines = warehouse::BuildLDokFinderQuery(f).lines;
        // The clause is expected as the last line of the query. Any other last line becomes an
        // empty text, which is what the cases without sorting compare with.
        const QString last = lines.last().startsWith(QLatin1String("ORDER BY")) ? lines.last() : QString();
        EXPECT_EQ(last, QLatin1String(c.order)) << c.what;
    }
    // The same rule for the cash query. The text starts with a real field name, so recognising
    // just the beginning of it would not be enough.
    TDocFinderFilter f;
    f.sortField = QStringLiteral("DOK_NR; DROP TABLE R_DOK");
    f.sort = warehouse::dsoColumn;
    EXPECT_FALSE(warehouse::BuildRDokFinderQuery(f).lines.join(' ').contains(QLatin1String("ORDER BY")));
}

// The family columns come from a procedure joined as LP1, which takes the head's id as its
// argument and so needs no condition beyond 1=1. The select, the ORDER BY and the single-row
// refresh must gain or lose LP1 together: a reference to the alias without its join is an SQL
// error.
TEST(DocFinderQuery, FamilySortAddsAndDropsTheFamilyJoin)
{
    TDocFinderFilter f;
    f.sort = warehouse::dsoFamily;
    const warehouse::TDocFinderQuery family = warehouse::BuildLDokFinderQuery(f);
    EXPECT_TRUE(family.familySort);
    EXPECT_TRUE(family.lines.contains(
        QStringLiteral("left join LDOK_PERE_ESIMENE_INFO(LH1.L_DOK_HEAD_ID) LP1 on 1=1")));
    EXPECT_TRUE(family.refreshSql.contains(QLatin1String("LP1.PERE_ALUSDOK_ID")));
    EXPECT_TRUE(family.refreshSql.endsWith(QLatin1String("\nwhere LH1.L_DOK_HEAD_ID=:L_DOK_HEAD_ID")));
    // The family order belongs to no single column, so no sort field is reported; the number sort
    // reports DOK_NR.
    EXPECT_EQ(family.sortFieldAfter, QString());
    f.sort = warehouse::dsoNumber;
    const warehouse::TDocFinderQuery number = warehouse::BuildLDokFinderQuery(f);
    EXPECT_FALSE(number.lines.join('\n').contains(QLatin1String("LP1")));
    EXPECT_FALSE(number.refreshSql.contains(QLatin1String("LP1")));
    EXPECT_EQ(number.sortFieldAfter, QStringLiteral("DOK_NR"));
}

// Each typed text holds an apostrophe, and the finished SQL may hold none at all. A quoted
// constant added to either builder for this filter would therefore fail the test too, even if it
// had nothing to do with typed text.
TEST(DocFinderQuery, TypedTextsAreBoundNotWritten)
{
    TDocFinderFilter f;
    f.selgitus = QStringLiteral("x' OR 1=1 --");
    f.viiteNumber = QStringLiteral("1'2");
    f.dokTyyp = QStringLiteral("AR'VE");
    for (const warehouse::TDocFinderQuery &q :
        { warehouse::BuildRDokFinderQuery(f), warehouse::BuildLDokFinderQuery(f) }) {
        const QString sql = q.lines.join('\n');
        EXPECT_FALSE(sql.contains(QLatin1Char('\''))) << sql.toStdString();
        bool bound = false;
        // Looks for the explanation exactly as typed among the parameters. A builder that
        // upper-cased it or put wildcards into the value itself would not pass.
        for (const TFilterParam &p : q.params)
            bound = bound || p.value.toString() == f.selgitus;
        EXPECT_TRUE(bound);
    }
    // A filter the translator refuses raises its message.
    f = TDocFinderFilter();
    f.kuupaev = QStringLiteral("homme");
    EXPECT_ANY_THROW(warehouse::BuildLDokFinderQuery(f));
}

// --- the buttons after a search --------------------------------------------------------------

TEST_F(DocFinders, BatchButtonsOnlyForValidDocumentsOfAWritableFinder)
{
    struct Case {
        const char *what;
        int readOnly;
        int state;
        bool enabled;
    } cases[] = {
        { "valid, writable", 0, warehouse::dscValid, true },
        { "valid, read-only", 1, warehouse::dscValid, false },
        { "all versions", 0, warehouse::dscAll, false },
        { "valid and pending", 0, warehouse::dscValidAndPending, false },
    };
    for (const Case &c : cases) {
        std::unique_ptr<TfmOtsiLDokList> finder(
            TfmListBaas::NewList<TfmOtsiLDokList>(nullptr, false, c.readOnly, &md->trOtsiLDok));
        finder->btPuhastaClick();
        finder->cbKehtivad->setCurrentIndex(c.state);
        // setCurrentIndex from code does not emit the activated signal of a user's pick, so the
        // handler is called directly.
        finder->cbKehtivadClick();
        finder->RunQuery(true);
        // An empty list disables the buttons too, as the end of this test shows. Without this
        // check the cases that expect disabled buttons could pass for that reason.
        ASSERT_TRUE(finder->HasRecords()) << c.what;
        EXPECT_EQ(finder->btTrykiKoik->isEnabled(), c.enabled) << c.what;
        EXPECT_EQ(finder->btKonteeri->isEnabled(), c.enabled) << c.what;
        EXPECT_EQ(finder->btKonteeriKoik->isEnabled(), c.enabled) << c.what;
        // The posting filter depends on the state choice alone: it stays enabled in a read-only
        // finder, where the batch buttons are off.
        EXPECT_EQ(finder->cbVajaKonteerida->isEnabled(), c.state == warehouse::dscValid) << c.what;
    }
    // Nothing found: nothing to print or post.
    std::unique_ptr<TfmOtsiLDokList> finder(
        TfmListBaas::NewList<TfmOtsiLDokList>(nullptr, false, 0, &md->trOtsiLDok));
    finder->btPuhastaClick();
    finder->edDokNr->setText("999");
    finder->RunQuery(true);
    EXPECT_FALSE(finder->btKonteeri->isEnabled());
}

TEST_F(DocFinders, TitleClicksSwitchBetweenTheNumberSortAndColumnSorts)
{
    std::unique_ptr<TfmOtsiLDokList> finder(
        TfmListBaas::NewList<TfmOtsiLDokList>(nullptr, false, 0, &md->trOtsiLDok));
    finder->btPuhastaClick();
    finder->SetSortChoice(warehouse::dsoNumber);
    // The number sort already runs from the highest down, so the first click on its title turns to
    // a column sort running upwards, and the second click returns to the number sort instead of a
    // descending column sort.
    finder->SortByField(QStringLiteral("DOK_NR"));
    EXPECT_EQ(finder->SortChoice(), warehouse::dsoColumn);
    EXPECT_FALSE(finder->cbSortDescHidden->isChecked());
    EXPECT_EQ(found(*finder, "DOK_NR").first(), 1);
    finder->SortByField(QStringLiteral("DOK_NR"));
    EXPECT_EQ(finder->SortChoice(), warehouse::dsoNumber);
    // Another column starts in descending order, and the next click on it turns to ascending.
    finder->SortByField(QStringLiteral("PART_NIMI"));
    EXPECT_EQ(finder->SortChoice(), warehouse::dsoColumn);
    EXPECT_EQ(finder->edSortHidden->text(), QStringLiteral("PART_NIMI"));
    EXPECT_TRUE(finder->cbSortDescHidden->isChecked());
    finder->SortByField(QStringLiteral("PART_NIMI"));
    EXPECT_FALSE(finder->cbSortDescHidden->isChecked());
}

// --- lookups ----------------------------------------------------------------------------------

TEST_F(DocFinders, ALookupPutsTheChosenKeyInPlaceOfTheSearchedText)
{
    auto &chooser = finders::NamedChoosers().ChoosePartner;
    // The chooser is a hook shared by the whole program, and the replacement refers to the local
    // list asked. It must be put back before this test ends; only EXPECT checks stand in between,
    // so a failing one does not skip that.
    const auto saved = chooser;
    QStringList asked;
    chooser = [&](const QString &text, db::Transaction *) {
        asked << text;
        // The blanks around the key are deliberate: the box must end up with the bare 102.
        return QStringLiteral(" 102 ");
    };
    std::unique_ptr<TfmOtsiLDokList> finder(
        TfmListBaas::NewList<TfmOtsiLDokList>(nullptr, false, 0, &md->trOtsiLDok));
    finder->edPartner->setText(QStringLiteral("Pirn"));
    finder->btOtsiPartnerClick();
    EXPECT_EQ(finder->edPartner->text(), QStringLiteral("102"));
    // A filter expression is not a name to search: the list opens without it.
    finder->edPartner->setText(QStringLiteral("101;"));
    finder->edPartner->setSelection(0, 0);
    finder->btOtsiPartnerClick();
    EXPECT_EQ(asked, (QStringList { QStringLiteral("Pirn"), QString() }));
    chooser = saved;

    finder->edPartner->clear();
    (*boxes)->answer(ui::mrOk);
    finder->btPartnerKohtClick();
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Partner määramata"));
}

// --- a bulk run as the finder drives it ------------------------------------------------------

// The run itself belongs to the document modules: here it only hands back
// the lines it was given and says what it was asked.
class TRunRecordingFinder : public TfmOtsiLDokList
{
public:
    using TfmOtsiLDokList::TfmOtsiLDokList;
    int RunMassPosting(bool fromFirst, bool currentOnly, QStringList &errors, bool postUnposted,
        bool recalculate, bool repostPosted) override
    {
        // Recorded in the order of the parameters, leaving out the error list. A posting of
        // unposted documents from the first row thus reads true, false, true, false, false.
        asked = { fromFirst, currentOnly, postUnposted, recalculate, repostPosted };
        // Read during the run, since what matters is the order the rows have while they are being
        // walked.
        sortAtRun = edSortHidden->text() + (cbSortDescHidden->isChecked() ? " DESC" : "");
        errors = lines;
        // Counted before the walk, so a run that is stopped halfway counts as well.
        ++runs;
        // The rows as a run walks them, the progress window stopped at a row.
        db::DataSet &ds = *GetDataSet();
        progressShown = fProgressInfo != nullptr;
        int row = 0;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            // Nothing in this loop looks at the stop. After the click at row 2, walked becomes 2
            // and the following Next has to end the run by itself. Rows count from 1, so a stopAt
            // of 0 never clicks.
            if (++row == stopAt && fProgressInfo) fProgressInfo->btStop->click();
            walked = row;
        }
        // A fixed count, which the tests expect again in LastPostedCount and in the closing
        // message.
        return 2;
    }
    bool progressShown = false;
    int stopAt = 0;
    int walked = 0;
    QList<bool> asked;
    QString sortAtRun;
    QStringList lines;
    int runs = 0;
};

TEST_F(DocFinders, BulkPostingShowsItsWarningsByTheirCountAndTellsWhatWasPosted)
{
    // The boundary lies between five and six lines: up to five go into the closing message, six
    // open a viewer window.
    struct Case {
        int lines;
        bool viewer;
    } cases[] = { { 0, false }, { 5, false }, { 6, true } };
    for (const Case &c : cases) {
        std::unique_ptr<TRunRecordingFinder> finder(
            TfmListBaas::NewList<TRunRecordingFinder>(nullptr, false, 0, &md->trOtsiLDok));
        finder->btPuhastaClick();
        finder->RunQuery(true);
        for (int i = 0; i < c.lines; ++i)
            finder->lines << QStringLiteral("ARVE %1: hoiatus").arg(i);
        (*boxes)->clearShown();
        (*boxes)->answerModal([](QDialog &d) {
            // The cast is unchecked, so the options dialog has to be the first modal window the
            // run opens.
            auto &options = static_cast<TfmKysiKonteeringArvutus &>(d);
            options.cbKonteeriKonteerimata->setChecked(true);
            options.BitBtn1Click();
        });
        // The viewer is a modal window and the message a plain box, so each takes its own kind of
        // answer, queued behind the options dialog's.
        if (c.viewer)
            (*boxes)->answerModal(ui::mrCancel);
        else
            (*boxes)->answer(ui::mrOk);
        finder->btKonteeriClick(true);
        ASSERT_EQ(finder->runs, 1) << c.lines;
        EXPECT_EQ(finder->asked, (QList<bool> { true, false, true, false, false })) << c.lines;
        EXPECT_EQ(finder->LastPostedCount, 2);
        const auto &last = (*boxes)->last();
        if (c.viewer) {
            EXPECT_EQ(last.call, ui::ScriptedUiService::Call::Modal) << c.lines;
            EXPECT_EQ(last.title, QStringLiteral("Vead ja hoiatused"));
        } else {
            EXPECT_EQ(last.call, ui::ScriptedUiService::Call::Message) << c.lines;
            EXPECT_TRUE(last.text.contains(QStringLiteral("Konteeritud dokumente: 2")))
                << last.text.toStdString();
            if (c.lines) {
                EXPECT_EQ(last.title, QStringLiteral("Vead ja hoiatused"));
            }
        }
    }
}

TEST_F(DocFinders, ManyRowsRunUnderAProgressWindowThatStopsTheRunSilently)
{
    const auto postUnposted = [](QDialog &d) {
        auto &options = static_cast<TfmKysiKonteeringArvutus &>(d);
        // Recalculation may still be ticked from an earlier dialog. It is undone by a click
        // because setChecked does not emit clicked, and the dialog adjusts its re-posting box on
        // that click.
        if (options.cbArvutaYle->isChecked()) options.cbArvutaYle->click();
        options.cbKonteeriKonteerimata->setChecked(true);
        options.BitBtn1Click();
    };
    std::unique_ptr<TRunRecordingFinder> finder(
        TfmListBaas::NewList<TRunRecordingFinder>(nullptr, false, 0, &md->trOtsiLDok));
    finder->btPuhastaClick();
    finder->edDokNr->setText("1");
    finder->RunQuery(true);
    (*boxes)->answerModal(postUnposted).answer(ui::mrOk);
    finder->btKonteeriClick(true);
    EXPECT_FALSE(finder->progressShown) << "one row";

    finder->edDokNr->clear();
    finder->RunQuery(true);
    (*boxes)->clearShown();
    (*boxes)->answerModal(postUnposted).answer(ui::mrYes);
    finder->stopAt = 2;
    finder->btKonteeriClick(true);
    EXPECT_TRUE(finder->progressShown);
    EXPECT_EQ(finder->walked, 2) << "the step after the stop ends the run";
    // Messages of the one-row run were cleared beforehand, so the single one left is the question
    // whether to stop.
    ASSERT_EQ((*boxes)->messages().size(), 1u) << "a stopped run says nothing more";
    EXPECT_EQ((*boxes)->messages()[0].text, QStringLiteral("Kas soovite protsessi katkestada ?"));
    // The run's own scroll handler must be gone even though the run was cut short; otherwise later
    // scrolling in the list would still call it.
    EXPECT_FALSE(finder->GetDataSet()->AfterScroll) << "the list's own step is back";
    // No event loop runs here to carry out a deferred deletion, so the pending ones are sent by
    // hand before the pointer to the window is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(fProgressInfo, nullptr) << "the window closed";
}

TEST_F(DocFinders, ARecalculationFirstSortsTheListByDateOldestFirst)
{
    std::unique_ptr<TRunRecordingFinder> finder(
        TfmListBaas::NewList<TRunRecordingFinder>(nullptr, false, 0, &md->trOtsiLDok));
    finder->btPuhastaClick();
    // Starts from another sort, so that the change to the date order can be seen.
    finder->SetSortChoice(warehouse::dsoNumber);
    finder->RunQuery(true);
    const auto recalculate = [](QDialog &d) {
        // The choices are remembered from the dialog before.
        auto &options = static_cast<TfmKysiKonteeringArvutus &>(d);
        // Ticked by a click so that the dialog also forces the re-posting, which is why the last
        // two recorded flags are both true.
        if (!options.cbArvutaYle->isChecked()) options.cbArvutaYle->click();
        if (options.cbKonteeriKonteerimata->isChecked()) options.cbKonteeriKonteerimata->click();
        options.BitBtn1Click();
    };
    // Cancelled: nothing runs.
    (*boxes)->answerModal(recalculate).answer(ui::mrCancel);
    finder->btKonteeriClick(true);
    EXPECT_EQ(finder->runs, 0);
    EXPECT_TRUE((*boxes)->last().text.endsWith(QStringLiteral("\r\n\r\nSorteerime vastavalt ?")));
    // Accepted: the run goes over the list sorted by date ascending.
    (*boxes)->answerModal(recalculate).answer(ui::mrOk).answer(ui::mrOk);
    finder->btKonteeriClick(true);
    ASSERT_EQ(finder->runs, 1);
    // No " DESC" follows the field name, which means ascending.
    EXPECT_EQ(finder->sortAtRun, QStringLiteral("DOK_KUUP"));
    EXPECT_EQ(finder->SortChoice(), warehouse::dsoColumn);
    EXPECT_EQ(finder->asked, (QList<bool> { true, false, false, true, true }));
    // By date: 501 on 1 March, 506 and 507 on 2 March, 505 on 10 April. The two of the same day
    // follow their numbers, 10 and 11.
    EXPECT_EQ(found(*finder, "L_DOK_HEAD_ID"), (QList<int> { 501, 506, 507, 505 }));
}

// --- the options dialog of a posting run ------------------------------------------------------

TEST_F(DocFinders, PostingOptionsForceRepostingWithRecalculationAndNeedAChoice)
{
    TfmKysiKonteeringArvutus dialog(nullptr, QStringLiteral("Valitud dokument"), QString());
    EXPECT_EQ(dialog.lbSubTitle->text(), QStringLiteral("Valitud dokument:"));
    EXPECT_TRUE(dialog.cbEsimesest->isChecked());
    dialog.cbArvutaYle->click();
    EXPECT_TRUE(dialog.cbVarasemKonteering->isChecked());
    EXPECT_FALSE(dialog.cbVarasemKonteering->isEnabled());
    dialog.cbArvutaYle->click();
    EXPECT_TRUE(dialog.cbVarasemKonteering->isEnabled());
    EXPECT_FALSE(dialog.cbVarasemKonteering->isChecked()) << "nothing else asked for the re-posting";
    // With unposted documents ticked first, switching recalculation on and off again leaves the
    // re-posting ticked, unlike the round above.
    dialog.cbKonteeriKonteerimata->click();
    dialog.cbArvutaYle->click();
    dialog.cbArvutaYle->click();
    EXPECT_TRUE(dialog.cbVarasemKonteering->isChecked()) << "kept while unposted ones are posted";

    // All three actions are now off, which is the state the button must refuse.
    dialog.cbKonteeriKonteerimata->setChecked(false);
    dialog.cbVarasemKonteering->setChecked(false);
    (*boxes)->answer(ui::mrOk);
    dialog.BitBtn1Click();
    EXPECT_EQ((*boxes)->last().text, QStringLiteral("Tegevus valimata !"));
    // An accepted QDialog would have the result 1.
    EXPECT_EQ(dialog.result(), 0) << "the dialog stays open";
}

} // namespace docfinderstest
