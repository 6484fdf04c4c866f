/*
 * Checks how a search filter becomes SQL, what that SQL finds, and how the search and history
 * windows act on the result. The seed holds six versions of four entries, whose states, dates and
 * sums differ so that the HEAD_IDs returned tell which condition matched. BuildEntrySearchQuery
 * turns a filter into statement lines and bound parameters, which the fixture's search method
 * runs; the window tests reach their results through edits and buttons instead. A choice in the
 * search window goes to an opener set for the whole program, so TearDown clears it.
 */
#include "common/dbcore/codetexts.h"
#include "common/dbcore/finance.h"
#include "common/desktop/entryhistory.h"
#include "common/desktop/entrysearch.h"
#include "common/finders/filtertext.h"
#include "common/shell/helperfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QCheckBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// One head row and its rows, the rows carrying the head's copies as a
// posted entry's rows do.
QStringList entrySeed(int headId, int number, int version, int state, const char *date, const char *docDate,
    const char *payDate, const char *docType, int docNumber, const char *ownNumber, const char *importSession,
    const char *explanation, const QStringList &rows)
{
    QStringList out;
    // The texts go into the statement as they are. A quote in the explanation therefore has to
    // come doubled, as in O''Brien, and importSession stands without quotes so that it can be NULL
    // or a number.
    out << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_KUUP, "
                          "MAKSE_KUUP, DOK_TYYP, DOK_NR, DOK_TEG_NR, IMP_SESS_ID, KANDE_SELGITUS) VALUES "
                          "(%1, %2, %3, %4, '%5', '%6', '%7', '%8', %9, '%10', %11, '%12')")
               .arg(headId)
               .arg(number)
               .arg(version)
               .arg(state)
               .arg(QLatin1String(date), QLatin1String(docDate), QLatin1String(payDate),
                   QLatin1String(docType))
               .arg(docNumber)
               .arg(QLatin1String(ownNumber), QLatin1String(importSession), QString::fromUtf8(explanation));
    // Row ids follow from the head: head 10 gets 101 and 102, head 11 gets 111 and 112. They stay
    // unique up to ten rows a head, since an eleventh row of head 10 would be 111 again.
    int rowId = headId * 10;
    // The row text is inserted as one piece and fills the last thirteen columns, from KONTO_NR on.
    // The columns before it repeat the head's values, which lets a search by date or number read
    // the rows alone.
    for (const QString &row : rows)
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, "
            "DOK_KUUP, MAKSE_KUUP, DOK_TYYP, DOK_NR, KONTO_NR, ALLKONTO_NR, ARVE_ID, "
            "VAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, REA_SELGITUS, KM_KOOD, RIIGI_KOOD, "
            "PVK_KOOD, R_ALLIKAS_KOOD) VALUES (%1, %2, %3, %4, %5, '%6', '%7', '%8', '%9', "
            "%10, %11)")
                   .arg(++rowId)
                   .arg(headId)
                   .arg(state)
                   .arg(number)
                   .arg(version)
                   .arg(QLatin1String(date), QLatin1String(docDate), QLatin1String(payDate),
                       QLatin1String(docType))
                   .arg(docNumber)
                   .arg(row);
    return out;
}

// Company ES: four entries. Entry 1 was corrected (heads 10, 11); entry 2
// is in a foreign currency with every row dimension; entry 3 is deleted;
// entry 4 has a valid version 40 and a version 41 being edited.
class EntrySearch : public companytest::MasterDataSuite<EntrySearch>
{
public:
    static void makeCompanies()
    {
        // The accounts stand first, so that they exist when the rows naming them are inserted.
        QStringList seed = {
            QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0)"),
            QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)"),
        };
        // No value for KM_KOOD, RIIGI_KOOD, PVK_KOOD and R_ALLIKAS_KOOD, in that order. The first
        // row of entry 2 is the one that gives them values.
        const QString plain = QStringLiteral("NULL, NULL, NULL, NULL");
        // Just the account is quoted by the template. The other arguments are SQL source, so a
        // text brings its own quotes, as in "'EUR'", and a missing value is written NULL.
        const auto row
            = [](const char *account, const char *sub, const char *ref, const char *currency, const char *d,
                  const char *k, const char *dv, const char *kv, const char *text, const QString &dims) {
                  return QStringLiteral("'%1', %2, %3, %4, %5, %6, %7, %8, %9, %10")
                      .arg(QLatin1String(account), QLatin1String(sub), QLatin1String(ref),
                          QLatin1String(currency), QLatin1String(d), QLatin1String(k), QLatin1String(dv),
                          QLatin1String(kv), QString::fromUtf8(text))
                      .arg(dims);
              };
        // State 1 marks the replaced version and state 0 the valid one. Both carry A-1, account
        // 2110 and reference 4, so a search by these that returns 11 alone proves the limit to
        // valid versions.
        seed << entrySeed(10, 1, 1, 1, "2024-03-01", "2024-03-01", "2024-03-01", "AB", 100, "A-1", "NULL",
            "Arve O''Brien",
            { row("1000", "NULL", "NULL", "'EUR'", "150", "0", "0", "0", "'Müük'", plain),
                row("2110", "5", "4", "'EUR'", "0", "150", "0", "0", "NULL", plain) });
        // The corrected sum has a fraction, which serves the cases for a decimal comma and for the
        // near miss 150.499.
        seed << entrySeed(11, 1, 2, 0, "2024-03-01", "2024-03-01", "2024-03-01", "AB", 100, "A-1", "NULL",
            "Arve O''Brien",
            { row("1000", "NULL", "NULL", "'EUR'", "150.5", "0", "0", "0", "'Müük'", plain),
                row("2110", "5", "4", "'EUR'", "0", "150.5", "0", "0", "NULL", plain) });
        // The entry, document and payment dates all differ, as do the sums 80 and 100 in the two
        // currencies, so a hit shows which column was matched.
        seed << entrySeed(20, 2, 1, 0, "2024-04-15", "2024-04-10", "2024-05-01", "MK", 200, "77", "3",
            "Makse",
            { row("2110", "7", "NULL", "'USD'", "80", "0", "100", "0", "'Tasumine'",
                  QStringLiteral("'20', 'LV', 'PV1', 'A1'")),
                row("1000", "NULL", "NULL", "'USD'", "0", "80", "0", "100", "NULL", plain) });
        // State 2 keeps this entry out of the results unless the filter sets ainultKehtivad to
        // false.
        seed << entrySeed(30, 3, 1, 2, "2024-05-20", "2024-05-20", "2024-05-20", "MEM", 300, "X", "NULL",
            "Kustutatud",
            { row("1000", "NULL", "NULL", "'EUR'", "5", "0", "0", "0", "NULL", plain),
                row("2110", "5", "NULL", "'EUR'", "0", "5", "0", "0", "NULL", plain) });
        seed << entrySeed(40, 4, 1, 0, "2024-06-01", "2024-06-01", "2024-06-01", "MEM", 400, "Y", "NULL",
            "Neli", { row("1000", "NULL", "NULL", "'EUR'", "9", "0", "0", "0", "NULL", plain) });
        // Apart from its ids this version differs from the one before in version number and state
        // 3 alone, so the search for the sum 9 must tell them apart by state.
        seed << entrySeed(41, 4, 2, 3, "2024-06-01", "2024-06-01", "2024-06-01", "MEM", 400, "Y", "NULL",
            "Neli", { row("1000", "NULL", "NULL", "'EUR'", "9", "0", "0", "0", "NULL", plain) });
        addCompany(
            { QStringLiteral("ES"), QStringLiteral("es.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    // The boxes are a plain member and already scripted when the base SetUp runs. The handler
    // turns a problem in the script into a failure of the running test.
    void SetUp() override
    {
        MasterDataSuite::SetUp();
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    // The window test's opener captures a local list by reference, so it must not stay installed
    // after that test.
    void TearDown() override
    {
        desktop::SetEntryOpener({});
        MasterDataSuite::TearDown();
    }

    // The HEAD_IDs the search's select finds, in its order.
    QList<int> search(const desktop::TEntrySearchFilter &filter)
    {
        const desktop::TEntrySearchQuery built = desktop::BuildEntrySearchQuery(filter);
        db::Query q(&dm->dbFirma, &dm->trBaasAndmed);
        q.setSQL(built.lines.join(QLatin1Char('\n')));
        // Values travel as named parameters beside the statement and have to be set before it is
        // opened.
        for (const desktop::TFilterParam &p : built.params)
            q.ParamByName(p.name).setValue(p.value);
        q.Open();
        QList<int> out;
        // The order of the result is kept, because the cases compare whole lists and the sort
        // cases depend on it.
        for (; !q.Eof(); q.Next())
            out << q.FieldByName(QStringLiteral("HEAD_ID"))->AsInteger();
        q.Close();
        return out;
    }

    ui::ScriptedScope boxes;
};

using Filter = desktop::TEntrySearchFilter;
using Heads = QList<int>;

TEST_F(EntrySearch, FindsPostedEntriesByEveryKindOfCondition)
{
    // With no conditions the valid heads come by descending entry number: 40, 20, 11. With all
    // versions, the versions of one entry still ascend, so 40 stands before 41 and 10 before 11.
    const struct {
        // The explanation is matched as a part of the text and without regard to case, ü included:
        // "müü" finds the row text Müük, and "MAKSE" finds the head text Makse.
        const char *what;
        // The date condition is met by any of the three dates: "<15.04.2024" finds head 20,
        // entered on that very day, through its document date of 10.04.2024. In the same way
        // moniSumma reaches plain and currency sums, so 100 finds head 20, whose plain sums are
        // 80.
        Filter filter;
        // An empty list is an expected answer too: 150.499 must not be rounded to 150.5. A code
        // whose flag is off is ignored, not matched, so pvkKood XX finds nothing with assetClasses
        // set and all three valid heads without it.
        Heads expected;
    } cases[] = {
        { "nothing", {}, { 40, 20, 11 } },
        { "all versions", { .ainultKehtivad = false }, { 40, 41, 30, 20, 10, 11 } },
        { "date of entry", { .kuupaev = QStringLiteral("01.03.2024") }, { 11 } },
        { "document date", { .kuupaev = QStringLiteral("10.04.2024") }, { 20 } },
        { "payment date range", { .kuupaev = QStringLiteral("30.04.2024..02.05.2024") }, { 20 } },
        { "date before", { .kuupaev = QStringLiteral("<15.04.2024") }, { 20, 11 } },
        { "entry number list", { .kandeNr = QStringLiteral("1;4") }, { 40, 11 } },
        { "entry number range", { .kandeNr = QStringLiteral("2..4") }, { 40, 20 } },
        { "entry number not", { .kandeNr = QStringLiteral("<>2") }, { 40, 11 } },
        { "document system number", { .dokNr = QStringLiteral(">=200") }, { 40, 20 } },
        { "document type", { .dokTyyp = QStringLiteral("MK") }, { 20 } },
        { "document's own number", { .dokTegNr = QStringLiteral("A-1") }, { 11 } },
        { "import session", { .impSess = QStringLiteral("3") }, { 20 } },
        { "account", { .konto = QStringLiteral("2110") }, { 20, 11 } },
        { "sub-account", { .allkonto = QStringLiteral("7") }, { 20 } },
        { "debit", { .deebet = QStringLiteral("150.5") }, { 11 } },
        { "debit with comma", { .deebet = QStringLiteral("150,5") }, { 11 } },
        { "debit rounded is no match", { .deebet = QStringLiteral("150.499") }, {} },
        { "credit range", { .kreedit = QStringLiteral("1..100") }, { 20 } },
        { "debit in currency", { .deebetVal = QStringLiteral("100") }, { 20 } },
        { "credit in currency", { .kreeditVal = QStringLiteral("100") }, { 20 } },
        { "any sum in currency", { .moniSumma = QStringLiteral("100") }, { 20 } },
        { "any sum", { .moniSumma = QStringLiteral("9;150.5") }, { 40, 11 } },
        { "reference", { .viide = QStringLiteral("4") }, { 11 } },
        { "currency", { .valuuta = QStringLiteral("USD") }, { 20 } },
        { "VAT code", { .kmKood = QStringLiteral("20") }, { 20 } },
        { "country", { .riigiKood = QStringLiteral("LV") }, { 20 } },
        { "asset class while used", { .pvkKood = QStringLiteral("XX"), .assetClasses = true }, {} },
        { "asset class while unused", { .pvkKood = QStringLiteral("XX") }, { 40, 20, 11 } },
        { "state-accounting source", { .rAllikas = QStringLiteral("A1"), .stateAccounting = true }, { 20 } },
        { "state accounting off", { .rAllikas = QStringLiteral("ZZ") }, { 40, 20, 11 } },
        { "row explanation", { .selgitus = QStringLiteral("müü") }, { 11 } },
        { "head explanation with quote", { .selgitus = QStringLiteral("o'brien") }, { 11 } },
        { "explanation and account", { .konto = QStringLiteral("1000"), .selgitus = QStringLiteral("MAKSE") },
            { 20 } },
        { "account and date from the rows",
            { .konto = QStringLiteral("1000"), .kuupaev = QStringLiteral("01.06.2024") }, { 40 } },
        { "sorted by date ascending", { .sort = 3 }, { 11, 20, 40 } },
        { "sorted by number ascending, versions", { .ainultKehtivad = false, .sort = 2 },
            { 10, 11, 20, 30, 40, 41 } },
        { "injection is only a value", { .dokTegNr = QStringLiteral("X' OR '1'='1") }, {} },
    };
    // The check does not stop at a failure, so the remaining cases still run, and the label names
    // the one that failed.
    for (const auto &c : cases)
        EXPECT_EQ(search(c.filter), c.expected) << c.what;
}

TEST_F(EntrySearch, TheSelectReadsRowsOnlyWhenRowConditionsAlone)
{
    const auto text
        = [](const Filter &f) { return desktop::BuildEntrySearchQuery(f).lines.join(QLatin1Char('\n')); };
    // Conditions on the head need no rows. Without the join a head cannot appear twice, so
    // DISTINCT is not needed either.
    const QString empty = text({});
    EXPECT_TRUE(empty.contains(QStringLiteral("FROM KANDE_HEAD\nWHERE KANDE_HEAD.STATE = 0\n")));
    EXPECT_FALSE(empty.contains(QStringLiteral("JOIN")));
    EXPECT_FALSE(empty.contains(QStringLiteral("DISTINCT")));
    EXPECT_TRUE(
        empty.endsWith(QStringLiteral("ORDER BY KANDE_HEAD.KANDE_NR DESC, KANDE_HEAD.KANDE_KUUP DESC")));
    // The state limit was the sole condition, and without it the WHERE goes too. Versions of one
    // entry share number and date, so the version is added as the last sort key to settle their
    // order.
    EXPECT_FALSE(text({ .ainultKehtivad = false }).contains(QStringLiteral("WHERE")));
    EXPECT_TRUE(text({ .ainultKehtivad = false }).endsWith(QStringLiteral(", KANDE_HEAD.VERSIOON")));

    // The account is found in the rows and the dates are copied there, so the select starts from
    // KANDE_READ. DISTINCT is needed because an entry with two matching rows would otherwise be
    // listed twice.
    const QString rows = text({ .konto = QStringLiteral("1000"), .kuupaev = QStringLiteral("1.1.2024") });
    EXPECT_TRUE(rows.startsWith(QStringLiteral("SELECT DISTINCT KANDE_READ.HEAD_ID")));
    EXPECT_TRUE(rows.contains(QStringLiteral("FROM KANDE_READ\nJOIN KANDE_HEAD ON")));
    EXPECT_TRUE(rows.contains(QStringLiteral("KANDE_READ.MAKSE_KUUP")));

    // An explanation may stand on the head or on a row, so this condition cannot be answered from
    // the rows alone and the select starts from the head.
    const QString both = text({ .konto = QStringLiteral("1000"), .selgitus = QStringLiteral("x") });
    EXPECT_TRUE(both.contains(QStringLiteral("FROM KANDE_HEAD\nJOIN KANDE_READ ON")));

    // No typed value is ever part of the statement.
    const desktop::TEntrySearchQuery bound = desktop::BuildEntrySearchQuery({ .konto = QStringLiteral("9876"),
        .selgitus = QStringLiteral("it's"),
        .kandeNr = QStringLiteral("5..6") });
    const QString all = bound.lines.join(QLatin1Char('\n'));
    // The digits 5 and 6 could come from the typed range alone, because the parameter names are
    // numbered _1 and _2.
    for (const char *typed : { "9876", "it", "5", "6" })
        EXPECT_FALSE(all.contains(QLatin1String(typed))) << typed;
    // The casts give the bound values a whole-number type, so that the range is compared as
    // numbers.
    EXPECT_TRUE(all.contains(QStringLiteral(
        "KANDE_HEAD.KANDE_NR BETWEEN CAST(:KANDE_NR_1 AS BIGINT) AND CAST(:KANDE_NR_2 AS BIGINT)")));
}

TEST_F(EntrySearch, UnreadableFilterTextsAreRefusedInTheTranslatorsWords)
{
    // The texts fail in different ways: "1.." lacks its upper end, 32.13.2024 has neither a
    // possible day nor a possible month, and twenty nines exceed 9223372036854775807, the largest
    // signed 64-bit number.
    const struct {
        Filter filter;
        const char *message; // a part of it
    } cases[] = {
        { { .kandeNr = QStringLiteral("abc") }, "'abc' ei ole sobiv" },
        { { .deebet = QStringLiteral("1x") }, "'1x' ei ole sobiv" },
        { { .kuupaev = QStringLiteral("32.13.2024") }, "ei ole sobiv" },
        { { .kandeNr = QStringLiteral("1..") }, "vigane avaldis" },
        { { .kandeNr = QStringLiteral("99999999999999999999") }, "ei ole sobiv" },
    };
    for (const auto &c : cases) {
        // Getting past the call means that the text was accepted, which is a failure in itself.
        // Just EAppError is caught, so an exception of another type fails the test as well.
        try {
            desktop::BuildEntrySearchQuery(c.filter);
            ADD_FAILURE() << c.message;
        } catch (const EAppError &e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << e.message().toStdString();
        }
    }
}

TEST_F(EntrySearch, TheWindowSearchesAndOpensTheChosenEntry)
{
    // The list is created without a parent, so the unique_ptr is what deletes it.
    std::unique_ptr<TfmOtsiKanneList> list(
        TfmListBaas::NewList<TfmOtsiKanneList>(nullptr, &dm->Finance->trAvaKanne, 0));
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Otsi kanne"));
    EXPECT_FALSE(list->GetDataSet()->Active());

    // Without an entry window, a choice says so.
    list->edKandeNr->setText(QStringLiteral("2"));
    list->btOtsi->click();
    // Entry 2 has one version, so the result is the single head 20 and the selection needs no
    // moving.
    ASSERT_TRUE(list->GetDataSet()->Active());
    EXPECT_THROW(list->AcceptSelection(), EAppError);

    QList<int> opened;
    // From here on a choice hands its head id to this function, and opened shows both the id and
    // how often it was called.
    desktop::SetEntryOpener([&opened](int headId) { opened << headId; });
    list->show();
    list->AcceptSelection();
    EXPECT_EQ(opened, Heads { 20 });
    EXPECT_EQ(list->HeadId, 20);
    // the plain window gets out of the way; the main window shows it again
    EXPECT_FALSE(list->isVisible());

    // A bad number stops the search with the translator's error and an empty grid.
    list->edKandeNr->setText(QStringLiteral("x"));
    // click() works on a button in a hidden window too, so the search runs although the window has
    // stepped aside.
    list->btOtsi->click();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Otsi kanne"));
    // The failed search leaves the dataset closed, so rows found earlier cannot be chosen under a
    // condition they do not meet.
    EXPECT_FALSE(list->GetDataSet()->Active());
    list->AcceptSelection(); // nothing to accept
    EXPECT_EQ(opened, Heads { 20 });

    // All versions show the state; clearing keeps the check box and the sort.
    list->edKandeNr->setText(QStringLiteral("1"));
    list->cbAinultKehtivad->setChecked(false);
    // Sort 2 is by ascending number. Entry 1 has the heads 10 and 11, hence the two records
    // expected below.
    list->SetSortItem(2);
    list->btOtsi->click();
    ASSERT_TRUE(list->GetDataSet()->Active());
    // The rest of the result is read first, because RecordCount covers just the records fetched so
    // far.
    list->GetDataSet()->FetchAll();
    EXPECT_EQ(list->GetDataSet()->RecordCount(), 2);
    // The stored state of the corrected version is 1; the field's text must be something other
    // than that bare number.
    EXPECT_NE(list->GetDataSet()->FieldByName(QStringLiteral("STATE"))->Text(), QStringLiteral("1"));
    // Empties the typed conditions, but what the user set about versions and order stays for the
    // next search.
    list->ClearSearch();
    EXPECT_TRUE(list->edKandeNr->text().isEmpty());
    EXPECT_FALSE(list->cbAinultKehtivad->isChecked());
    EXPECT_EQ(list->SortItem(), 2);
}

TEST_F(EntrySearch, TheShownGridHoldsEveryFoundEntryUnderTheWindowsTitles)
{
    std::unique_ptr<TfmOtsiKanneList> list(
        TfmListBaas::NewList<TfmOtsiKanneList>(nullptr, &dm->Finance->trAvaKanne, 0));
    list->resize(1000, 700);
    list->show();
    // Every version of every entry.
    list->ClearSearch();
    list->cbAinultKehtivad->setChecked(false);
    list->btOtsi->click();
    // Lets the event loop run for a moment, so that work the view puts off until after the click
    // is done before the grid is read.
    QTest::qWait(20);
    QStringList titles;
    QHeaderView *header = list->DBGrid1->horizontalHeader();
    // Goes through the columns as they stand on screen, since the visual order may differ from the
    // model's. Hidden columns are left out, so the titles are those a user sees.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!list->DBGrid1->isColumnHidden(column))
            titles << list->DBGrid1Model->headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(titles, (QStringList { "Kande kuup.", "-nr", "Dok. tüüp", "-nr", "Selgitus", "Seisund" }));
    // What the grid holds, before anything reads the rest of the result.
    const int rows = list->DBGrid1Model->rowCount();
    ASSERT_TRUE(list->GetDataSet()->Active());
    // This must come after the row count was taken. In the other order the fetch itself could fill
    // the grid and hide that the grid had stopped early.
    list->GetDataSet()->FetchAll();
    // Guards the comparison below, which would also hold if grid and dataset were both nearly
    // empty; the search matches six heads.
    EXPECT_GE(rows, 3);
    EXPECT_EQ(rows, list->GetDataSet()->RecordCount());
}

TEST_F(EntrySearch, TheHistoryListsTheVersionsOfAnEntry)
{
    // Opens a new history window for each call and returns one text a version, made of head id and
    // state name, such as 10:PARANDATUD.
    const auto versions = [this](bool readOnly, int entry) {
        std::unique_ptr<TfmKandeAjalugu> list(
            TfmListBaas::NewList<TfmKandeAjalugu>(nullptr, readOnly, entry, 1, &dm->trBaasAndmed));
        list->RunQuery(true);
        QStringList out;
        db::DataSet *ds = list->GetDataSet();
        ds->FetchAll();
        // Column 0 holds the head id and column 2 the state's name, which is trimmed because a
        // database text of fixed width comes padded with spaces.
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->textAt(r, 0) + QLatin1Char(':') + ds->textAt(r, 2).trimmed();
        return out;
    };
    // The names follow the seeded states: 1 reads PARANDATUD, 0 reads KEHTIV and, for entry 4
    // below, 3 reads REDIGEERIMISEL.
    EXPECT_EQ(
        versions(false, 1), (QStringList { QStringLiteral("10:PARANDATUD"), QStringLiteral("11:KEHTIV") }));
    EXPECT_EQ(versions(false, 2), (QStringList { QStringLiteral("20:KEHTIV") }));
    EXPECT_EQ(versions(false, 4),
        (QStringList { QStringLiteral("40:KEHTIV"), QStringLiteral("41:REDIGEERIMISEL") }));
    // Read-only leaves out version 41, which is still being edited, and keeps the valid 40.
    EXPECT_EQ(versions(true, 4), (QStringList { QStringLiteral("40:KEHTIV") }));

    // Choosing gives the version's head, closing gives -1.
    boxes->answerModal([](QDialog &d) {
        // A cast to a reference throws if some other dialog comes up, so the answer cannot go to
        // the wrong window.
        auto &list = dynamic_cast<TfmKandeAjalugu &>(d);
        list.btOk->click();
    });
    // Entry 2 has one version, so pressing OK without moving the selection has to give head 20.
    EXPECT_EQ(desktop::ChooseEntryVersion(nullptr, false, 2, &dm->trBaasAndmed), 20);
    boxes->answerModal([](QDialog &d) { dynamic_cast<TfmKandeAjalugu &>(d).btCancel->click(); });
    EXPECT_EQ(desktop::ChooseEntryVersion(nullptr, false, 2, &dm->trBaasAndmed), -1);
}

} // namespace
