/*
 * Exercises designed statements from the calculation module up to the command that runs them. The
 * first tests fill a module with a ready-made statement and need no database; they check what its
 * datasets answer and what its text export writes. The later ones store descriptions in a company
 * or common database and compute them directly, through value links or by way of the chooser
 * dialog. Those tests share the data module's list queries and one global statement cache, so the
 * fixture clears the cache before the databases close. Dialogs are answered by a script, which
 * must be set up before the call that opens the dialog.
 */
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/exchange/textexport.h"
#include "common/shell/quicksearch.h"
#include "common/statements/arucache.h"
#include "common/statements/kujuaru.h"
#include "common/statements/kujuarurun.h"
#include "common/statements/maaraaru.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/computedstatement.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>

namespace kujuarutest
{
namespace
{

QStringList headerTexts(const QTableView &grid)
{
    QStringList texts;
    for (int c = 0; c < grid.model()->columnCount(); ++c)
        texts.append(grid.model()->headerData(c, Qt::Horizontal).toString());
    return texts;
}

// Runs one export session in memory and gives its lines back, so that the tests can compare text
// without a file. `rows` may be a whole statement or a single calculated row, whose detail rows
// are then exported.
QStringList exportedLines(TdmKujuAru &module, TAruMaster &rows, bool allSums, bool details)
{
    THDataTxtExport exporter;
    exporter.SetToMemoryStream(true);
    exporter.StartSession();
    module.ExportText(rows, exporter, allSums, details);
    // The stream is decoded into a string of its own before the session ends, so the result does
    // not depend on what EndSession does with the stream.
    QString text = QString::fromUtf8(*exporter.GetMemoryStream());
    exporter.EndSession(true);
    // A leading byte order mark would otherwise stick to the first field and spoil the comparison
    // of the first line.
    if (text.startsWith(QChar(0xFEFF))) text.remove(0, 1);
    QStringList lines = text.split(QStringLiteral("\r\n"));
    // Text that ends in a line break splits into one empty piece too many. Just one is dropped, so
    // a blank line at the end of an export would still be seen; an empty export gives an empty
    // list.
    if (lines.last().isEmpty()) lines.removeLast();
    return lines;
}

} // namespace

// --- the module's own answers, on a statement filled as the engine fills it

TEST(DesignedStatementModule, TheAutomationDatasetsAnswerRowsSumsAndDrillDown)
{
    // No database is given: the statement is filled by hand, and the answers below come from
    // memory.
    TdmKujuAru module(nullptr);
    statementtest::fillComputed(module.Statement(), QStringLiteral(" LoppsaldoBPK ;"));
    TKujuAruDataSet &aruanne = module.dseAruanne;
    TKujuAruDataSet &drill = module.dseDrillDown;

    EXPECT_EQ(aruanne.GetRecordCount(), 2);
    // The dataset moves forward only: First, Next and Locate are the ways to place its cursor.
    EXPECT_EQ(aruanne.Last(), erNotSupported);
    EXPECT_EQ(aruanne.Prev(), erNotSupported);
    EXPECT_EQ(aruanne.GetFieldIsNull(QStringLiteral("ReaNr")), erNotSupported);
    ASSERT_EQ(aruanne.First(), erOk);
    QString text;
    int number = -1;
    double value = 0;
    EXPECT_EQ(aruanne.GetFieldAsString(QStringLiteral("ReaString"), text), erOk);
    EXPECT_EQ(text, "Raha");
    EXPECT_EQ(aruanne.GetFieldAsString(QStringLiteral("Sum1"), text), erOk);
    // Columns count from 0 with the row number and the text in front, so Sum1 is column 2.
    EXPECT_EQ(text, module.Statement().CalcRow(0)->GetColumnText(2));
    EXPECT_EQ(aruanne.GetFieldAsString(QStringLiteral("Sum16"), text), erNoField);
    EXPECT_EQ(aruanne.GetFieldAsString(QStringLiteral("TitleString15"), text), erOk);
    EXPECT_EQ(aruanne.GetFieldAsString(QStringLiteral("Nimi"), text), erNoField);
    EXPECT_EQ(aruanne.GetFieldAsInteger(QStringLiteral("_BoldText"), number), erOk);
    EXPECT_EQ(number, 1);
    EXPECT_EQ(aruanne.GetFieldAsDouble(QStringLiteral("Sum1"), value), erOk);
    EXPECT_EQ(value, 150);
    // The row number is read as an integer, not as a double; asking for the wrong type answers
    // like an unknown field.
    EXPECT_EQ(aruanne.GetFieldAsDouble(QStringLiteral("ReaNr"), value), erNoField);

    // The drill-down follows the current row of "Aruanne".
    QString dataSet;
    // An empty row name means the current row, here row 10 after First. The call fills the second
    // dataset and hands back that dataset's name, not the rows themselves.
    ASSERT_EQ(aruanne.Drilldown(QString(), dataSet), erOk);
    EXPECT_EQ(dataSet, "DrillDown");
    EXPECT_EQ(drill.GetRecordCount(), 2);
    ASSERT_EQ(drill.First(), erOk);
    EXPECT_EQ(drill.GetFieldAsString(QStringLiteral("ReaString"), text), erOk);
    EXPECT_EQ(text, "Kassa");
    // The detail rows have fewer title fields than the statement, which answered TitleString15
    // above.
    EXPECT_EQ(drill.GetFieldAsString(QStringLiteral("TitleString15"), text), erNoField);
    EXPECT_EQ(drill.GetFieldAsString(QStringLiteral("TitleString4"), text), erOk);
    EXPECT_EQ(text, "LõppsaldoBPK");
    EXPECT_EQ(drill.GetFieldAsInteger(QStringLiteral("ReaNr"), number), erOk);
    // Detail rows carry no number of their own and report 0, so they cannot be told apart by
    // ReaNr.
    EXPECT_EQ(number, 0);
    ASSERT_EQ(drill.Next(), erOk);
    EXPECT_EQ(drill.GetFieldAsDouble(QStringLiteral("Sum3"), value), erOk);
    EXPECT_EQ(value, 100);
    // There are two detail rows, so the second Next runs past the end and answers erNoField.
    EXPECT_EQ(drill.Next(), erNoField);
    EXPECT_EQ(drill.Locate(QStringLiteral("ReaNr"), QStringLiteral("10")), erNotSupported);

    // Row numbers are found with and without the row letter.
    for (const char *wanted : { "r12", "R12", "12" }) {
        SCOPED_TRACE(wanted);
        // Back to row 10 before each spelling; otherwise the cursor would still stand on row 12
        // from the turn before and a Locate that did not move would pass.
        aruanne.First();
        ASSERT_EQ(aruanne.Locate(QStringLiteral("ReaNr"), QString::fromLatin1(wanted)), erOk);
        EXPECT_EQ(aruanne.GetFieldAsInteger(QStringLiteral("ReaNr"), number), erOk);
        EXPECT_EQ(number, 12);
    }
    EXPECT_EQ(aruanne.Locate(QStringLiteral("ReaNr"), QStringLiteral("13")), erNoField);
    EXPECT_EQ(aruanne.Drilldown(QStringLiteral("R13"), dataSet), erNoField);
    // A row that is not grouped has no detail rows.
    ASSERT_EQ(aruanne.Drilldown(QStringLiteral("R12"), dataSet), erOk);
    // The new drill-down replaces the two rows left by the one before, so no detail of row 10 can
    // be read under row 12.
    EXPECT_TRUE(drill.GetIsEmpty());
    EXPECT_EQ(drill.First(), erNoField);
    EXPECT_EQ(drill.GetFieldAsString(QStringLiteral("ReaString"), text), erNoField);

    EXPECT_EQ(module.GetFieldAsString(QStringLiteral("AruTiitel"), text), erOk);
    EXPECT_EQ(text, "Bilanss 2026");
    EXPECT_EQ(module.GetFieldAsString(QStringLiteral("Tiitel"), text), erNoField);
    // The module itself takes cell addresses of the form row:sum; a row that does not exist is an
    // error code, not a zero value.
    EXPECT_EQ(module.GetFieldAsDouble(QStringLiteral("R99:Sum1"), value), erNoField);
}

TEST(DesignedStatementModule, TheTextExportLimitsDetailRowsToTheDefaultSums)
{
    TdmKujuAru module(nullptr);
    statementtest::fillComputed(module.Statement(), QStringLiteral(" LoppsaldoBPK ;"));
    TCalcAruanne &aru = module.Statement();
    const QString cash = aru.CalcRow(0)->GetColumnText(2);
    // The same figure sits in column 4 of a detail row, but in column 2 of the statement row it
    // belongs to.
    const QString kassa = aru.CalcRow(0)->DetailRow(0)->GetColumnText(4);

    // The statement alone: the (empty) title line and the two rows.
    EXPECT_EQ(exportedLines(module, aru, true, false),
        QStringList({ "\t\t", "10\tRaha\t" + cash, "12\tKokku\t'vaata lisa" }));

    // With details and the default sums: number, text and that one sum.
    const QStringList limited = exportedLines(module, aru, false, true);
    // Five lines: the title line, row 10, its two detail rows and row 12.
    ASSERT_EQ(limited.size(), 5) << limited.join('|').toStdString();
    EXPECT_EQ(limited[2], "0\tKassa\t" + kassa);
    EXPECT_EQ(limited[3].split('\t').size(), 3);
    EXPECT_EQ(limited[4], "12\tKokku\t'vaata lisa");

    // All sums: each detail list comes with its titles and every column.
    const QStringList all = exportedLines(module, aru, true, true);
    // One line more than the limited export, because the detail list now brings its own title line
    // after row 10.
    ASSERT_EQ(all.size(), 6) << all.join('|').toStdString();
    EXPECT_EQ(all[2].split('\t').size(), aru.CalcRow(0)->GetColumnCount());
    EXPECT_TRUE(all[2].contains(QStringLiteral("LõppsaldoBPK")));

    // A row's details on their own (the drill-down window's export).
    const QStringList details = exportedLines(module, *aru.CalcRow(0), true, false);
    // A calculated row is itself a list of rows for the exporter: one title line and two details
    // make three.
    EXPECT_EQ(details.size(), 3);
}

// --- the module and the command on a company database ------------------------

class DesignedStatements : public companytest::ProgramSuite<DesignedStatements>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("KJA"), .file = QStringLiteral("kja.fdb") });
        commonSql(QStringLiteral("insert into VALUUTAD (VAL_KOOD, NIMI) values ('EUR', 'euro')"));
    }

protected:
    // The base class goes first, since the lines after it use the opened data module. An
    // unexpected event reported by the dialog script becomes a failure of the running test.
    void opened() override
    {
        ProgramSuite::opened();
        dm->LoadPresentationCurrencies();
        script().setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        InstallDesignedStatements();
    }
    void closing() override
    {
        // The cache is global and some tests end with one still in place. It must go before the
        // base class closes the databases its statements were computed from, and must not reach
        // the next test.
        ClearKujuAruCache();
        ProgramSuite::closing();
    }

    // A description stored in the company database (or the common one).
    // A general description is bound to the chart of accounts given, none
    // when it is empty.
    void store(qint32 id, const QString &name, bool common = false, const QString &chart = QString())
    {
        TAruanne aru;
        aru.AruNimi = name;
        aru.AruTiitel = name + QStringLiteral(" 2026");
        statementtest::addCalcRow(aru, 10, QStringLiteral("Raha"), QStringLiteral("LoppsaldoBPK"));
        // Row 20 repeats the first sum of row 10, so a link to row 20 also shows that a reference
        // between rows is worked out.
        statementtest::addCalcRow(aru, 20, QStringLiteral("Kokku"), QStringLiteral("R10:Sum1"));
        db::Transaction tr(common ? &dm->dbMainData : &dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement s(&tr);
        // The chart column exists in this insert for the common database only. There the two
        // markers add it to the column list and to the values; for a company both become empty
        // text.
        s.setSQL(
            QStringLiteral("insert into ARU_TIITEL (ARU_ID, ARU_BIN, ARU_NIMI, ARU_TIITEL, KEHTIV_ALATES%1) "
                           "values (:ID, :BIN, :NIMI, :TIITEL, :ALATES%2)")
                .arg(common ? QStringLiteral(", KPLAAN_ID") : QString(),
                    common ? QStringLiteral(", :KPLAAN_ID") : QString()));
        if (common && !chart.isEmpty()) s.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(chart);
        s.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        s.ParamByName(QStringLiteral("BIN")).setAsBytes(aru.SaveToBytes());
        s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
        s.ParamByName(QStringLiteral("TIITEL")).setAsString(aru.AruTiitel);
        // Valid from the first day of the period the tests compute. No end of validity is written,
        // which the chooser later reports as 0.
        s.ParamByName(QStringLiteral("ALATES")).setAsDate(QDate(2026, 1, 1));
        s.ExecQuery();
        // Committed at once, because the lists and the statement command read through other
        // transactions.
        tr.Commit();
    }

    // Opens the data module's own list query, so each caller gets the same object with the same
    // cursor. It is closed before its text changes, and a transaction already running is reused.
    // The order by name matters to the chooser test, which expects "Bilanss" in the first row.
    db::Query &openCompanyList()
    {
        db::Query &list = dm->Finance->quFirmaAru;
        list.Close();
        list.setSQL(QStringLiteral("select ARU_BIN, ARU_ID, ARU_NIMI, ARU_TIITEL, KEHTIV_ALATES, KEHTIV_KUNI "
                                   "from ARU_TIITEL order by ARU_NIMI"));
        if (!dm->Finance->trFirmaAru.InTransaction()) dm->Finance->trFirmaAru.StartTransaction();
        list.Open();
        return list;
    }

    // The period as the command's parameters, in day.month.year text; it is the same year 2026
    // that the interactive test passes as dates.
    static QStringList year()
    {
        return { QStringLiteral("edPerAlg=01.01.2026"), QStringLiteral("edPerLopp=31.12.2026") };
    }
};

TEST_F(DesignedStatements, AStatementComputedInteractivelyLeavesNoCacheBehind)
{
    store(31, QStringLiteral("Bilanss"));
    db::Query &list = openCompanyList();
    TdmKujuAru module(&dm->dbFirma);
    TCalcRunArgs args;
    args.PerAlgus = rtl::toDateTime(QDate(2026, 1, 1));
    args.PerLopp = rtl::toDateTime(QDate(2026, 12, 31));
    // Starts as true so that the false expected below must have been written by Calculate.
    bool freed = true;
    // The 1 selects the company's own descriptions, as OMA_YLD=1 does in a parameter list.
    ASSERT_TRUE(module.Calculate(list, 31, 1, args, &freed));
    EXPECT_FALSE(freed);
    EXPECT_EQ(module.Statement().AruNimi, "Bilanss");
    EXPECT_EQ(module.Statement().GetVisibleCount(), 2);
    EXPECT_EQ(module.AruId, 31);
    EXPECT_EQ(module.OmaYld, 1);
    // The module owned the cache while it computed and dissolved it after.
    EXPECT_EQ(KujuAruCache(), nullptr);
    EXPECT_FALSE(module.trUseTrans.InTransaction());

    // A description that is not there: the store's box, nothing computed.
    TdmKujuAru missing(&dm->dbFirma);
    EXPECT_FALSE(missing.Calculate(list, 999, 1, args, &freed));
    EXPECT_FALSE(freed);
    EXPECT_EQ(script().texts(), QStringList({ "Ei leia sobivat aruannet andmebaasis" }));
    EXPECT_EQ(KujuAruCache(), nullptr);
}

TEST_F(DesignedStatements, AValueLinkComputesTheStatementSilentlyOnceAndTheCacheKeepsIt)
{
    store(32, QStringLiteral("Kasumiaruanne"));
    CreateKujuAruCache(year());
    bool found = false;
    // The address reads: company statement 32, row 10, first sum. Nothing has computed that
    // statement yet, so this link makes the command do it with the cache's parameters.
    GetKujuAruCacheValue(QStringLiteral("Oma32:R10:Sum1"), found);
    TExtKujuAruCache *cache = KujuAruCache();
    ASSERT_TRUE(cache);
    const QString key = TExtKujuAruCache::MakeKey(QStringLiteral("KUJUARU"), 32, 1);
    auto *held = dynamic_cast<TdmKujuAru *>(cache->Find(key));
    ASSERT_TRUE(held);
    EXPECT_TRUE(held->HeldByCache);
    EXPECT_EQ(held->Statement().AruNimi, "Kasumiaruanne");
    // The command added the statement's number to the period it was given, while the key that
    // suppresses the dialogs is not kept among the parameters.
    EXPECT_EQ(AruParamValue(held->AruParams, QStringLiteral("ARU_ID")), "32");
    EXPECT_EQ(AruParamValue(held->AruParams, QStringLiteral("_SKIP_PARAMS_DIALOG")), "");
    // Nothing was asked, and the second link reads the same statement.
    EXPECT_TRUE(script().shown().empty()) << script().last().title.toStdString();
    GetKujuAruCacheValue(QStringLiteral("Oma32:R20:Sum1"), found);
    EXPECT_TRUE(found);
    // The same pointer under the same key: the second link did not build another module.
    EXPECT_EQ(cache->Find(key), held);
    // The command's lists are closed again.
    EXPECT_FALSE(dm->Finance->quFirmaAru.Active());
    EXPECT_FALSE(dm->Finance->trFirmaAru.InTransaction());

    // A general statement of that number is another statement, and missing;
    // one of another chart of accounts is not the company's to read.
    EXPECT_EQ(testsupport::ErrorText([&] { GetKujuAruCacheValue(QStringLiteral("Yld32:R10:Sum1"), found); }),
        "Viga: ei leia aruannet 'Üld32'");
    // A description that exists but belongs to another chart gives the same message as one that is
    // missing.
    store(52, QStringLiteral("Bilanss"), true, QStringLiteral("MUU"));
    EXPECT_EQ(testsupport::ErrorText([&] { GetKujuAruCacheValue(QStringLiteral("Yld52:R10:Sum1"), found); }),
        "Viga: ei leia aruannet 'Üld52'");
    store(53, QStringLiteral("Bilanss"), true);
    GetKujuAruCacheValue(QStringLiteral("Yld53:R20:Sum1"), found);
    EXPECT_TRUE(found);
    ClearKujuAruCache();
    EXPECT_EQ(KujuAruCache(), nullptr);
}

TEST_F(DesignedStatements, AStatementWhoseClientGoesLeavesTheCache)
{
    store(33, QStringLiteral("Bilanss"));
    store(34, QStringLiteral("Rahavood"));
    const QString key33 = TExtKujuAruCache::MakeKey(QStringLiteral("KUJUARU"), 33, 1);
    const QString key34 = TExtKujuAruCache::MakeKey(QStringLiteral("KUJUARU"), 34, 1);
    CreateKujuAruCache(year());
    bool found = false;
    GetKujuAruCacheValue(QStringLiteral("Oma33:R10:Sum1"), found);
    GetKujuAruCacheValue(QStringLiteral("Oma34:R10:Sum1"), found);
    ASSERT_TRUE(KujuAruCache());

    // A holder that frees the module: the cache no longer lists it, and
    // dissolving the cache later does not free it again.
    auto *first = dynamic_cast<TdmKujuAru *>(KujuAruCache()->Find(key33));
    ASSERT_TRUE(first);
    // Deleting the module takes its entry out of the cache. From here `first` dangles, so the
    // check goes by key.
    delete first;
    EXPECT_EQ(KujuAruCache()->Find(key33), nullptr);

    // The automation client lets its statement go: the cache goes with it.
    auto *second = dynamic_cast<TdmKujuAru *>(KujuAruCache()->Find(key34));
    ASSERT_TRUE(second);
    // Releasing a held statement dissolves the whole cache, not just this entry, so `second` is
    // not touched again.
    EXPECT_TRUE(second->Vabasta());
    EXPECT_EQ(KujuAruCache(), nullptr);

    // A module of a window is not the client's to free.
    TdmKujuAru windowModule(&dm->dbFirma);
    // This module lives on the stack and no cache holds it. Had Vabasta deleted it, its destructor
    // would run a second time at the end of the test.
    EXPECT_FALSE(windowModule.Vabasta());
}

TEST_F(DesignedStatements, TheChooserPreselectsAndTakesADescription)
{
    store(35, QStringLiteral("Bilanss"));
    store(36, QStringLiteral("Kasumiaruanne"));
    db::Query &company = openCompanyList();
    db::Query &general = dm->Finance->quYldAru;
    general.Close();
    // The stored numbers are positive, so this condition opens the general list with its columns
    // but no rows.
    general.setSQL(QStringLiteral("select ARU_BIN, ARU_ID, ARU_NIMI, ARU_TIITEL, KEHTIV_ALATES, KEHTIV_KUNI "
                                  "from ARU_TIITEL where ARU_ID < 0"));
    dm->Finance->trYldAru.StartTransaction();
    general.Open();

    TfmMaaraAru chooser(nullptr, &general, &company);
    EXPECT_EQ(headerTexts(*chooser.DBGridFirma),
        QStringList({ "Aruande nimi", "Aruande tiitel", "KehtivAlates", "KehtivKuni" }));
    const QStringList link { QStringLiteral("OMA_YLD=1"), QStringLiteral("ARU_ID=36") };
    chooser.LoadParams(&link);
    // Tab 1 is the company list and tab 0 the general one, matching the values of OMA_YLD.
    EXPECT_EQ(chooser.PageControl1->currentIndex(), 1);
    EXPECT_EQ(company.FieldByName(QStringLiteral("ARU_ID"))->AsInteger(), 36);
    chooser.AcceptChoice();
    EXPECT_EQ(chooser.result(), ui::mrOk);
    EXPECT_EQ(chooser.ChosenList, &company);
    EXPECT_EQ(chooser.ChosenId, 36);
    EXPECT_EQ(chooser.ChosenName, "Kasumiaruanne");
    EXPECT_EQ(chooser.KehtivAlates, rtl::toDateTime(QDate(2026, 1, 1)));
    EXPECT_EQ(chooser.KehtivKuni, 0);

    // A letter typed on a grid searches its column.
    QTableView &grid = *chooser.DBGridFirma;
    grid.setCurrentIndex(grid.model()->index(0, 0));
    ASSERT_EQ(company.FieldByName(QStringLiteral("ARU_NIMI"))->AsString(), "Bilanss");
    // The answer is registered before the key is sent: sendEvent returns only once the event is
    // handled, and by then the search dialog has opened and closed.
    script().answerModal([](QDialog &dialog) {
        auto &search = dynamic_cast<TfQuickSearch &>(dialog);
        EXPECT_EQ(search.Edit1->text(), "k");
        search.Edit1->setText(QStringLiteral("kas"));
        search.accept();
    });
    QKeyEvent key(QEvent::KeyPress, Qt::Key_K, Qt::NoModifier, QStringLiteral("k"));
    QApplication::sendEvent(&grid, &key);
    EXPECT_EQ(company.FieldByName(QStringLiteral("ARU_NIMI"))->AsString(), "Kasumiaruanne");
    // Grid rows count from 0 and RecNo agrees with them, so the search moved both the record and
    // the visible selection.
    EXPECT_EQ(grid.currentIndex().row(), company.RecNo());

    // An id the list has not leaves the cursor; the general tab is empty.
    const int current = company.FieldByName(QStringLiteral("ARU_ID"))->AsInteger();
    const QStringList missing { QStringLiteral("OMA_YLD=1"), QStringLiteral("ARU_ID=99") };
    chooser.LoadParams(&missing);
    EXPECT_EQ(company.FieldByName(QStringLiteral("ARU_ID"))->AsInteger(), current);
    const QStringList other { QStringLiteral("OMA_YLD=0") };
    // The accepted choice above left mrOk behind. Without this reset the check for 0 could not
    // tell a refused choice from the old result.
    chooser.setResult(0);
    chooser.LoadParams(&other);
    chooser.AcceptChoice();
    EXPECT_EQ(chooser.result(), 0);
    EXPECT_EQ(script().texts(), QStringList({ "Puudub valitud aruanne" }));
    EXPECT_EQ(script().last().title, "Viga");
}

TEST_F(DesignedStatements, CancelInTheChooserEndsWithoutTouchingTheCache)
{
    store(37, QStringLiteral("Bilanss"));
    CreateKujuAruCache(year());
    // Kept for comparison: the cancelled command must leave this very cache in place, neither
    // dissolved nor replaced.
    TExtKujuAruCache *cache = KujuAruCache();
    // A link that asks for the dialogs after all: the key goes, the
    // chooser comes.
    QStringList params { QStringLiteral("_SKIP_PARAMS_DIALOG=0"), QStringLiteral("OMA_YLD=1"),
        QStringLiteral("ARU_ID=37") };
    // No tab has this index, so the check below also fails if the chooser never appears.
    int shownTab = -1;
    script().answerModal([&](QDialog &dialog) {
        auto &chooser = dynamic_cast<TfmMaaraAru &>(dialog);
        shownTab = chooser.PageControl1->currentIndex();
        chooser.reject();
    });
    // The parameter list is passed by pointer and changed by the command, which is why its
    // contents are checked again after the call.
    EXPECT_EQ(RunDesignedStatement(nullptr, &params), nullptr);
    EXPECT_EQ(shownTab, 1);
    EXPECT_FALSE(params.join(',').contains(QStringLiteral("_SKIP_PARAMS_DIALOG")));
    EXPECT_EQ(KujuAruCache(), cache);
    EXPECT_FALSE(dm->Finance->quYldAru.Active());
}

} // namespace kujuarutest
