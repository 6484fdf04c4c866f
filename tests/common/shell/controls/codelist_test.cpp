/*
 * Exercises two list windows without a user: one edits pairs of code and second value, the other
 * turns typed filters into a select. The first works directly on the in-memory table in Classes,
 * so what a form changes is read back from that table. Its modal forms are answered by handlers
 * registered before the button is clicked. The chooser is checked twice, first by comparing the
 * lines of its query and then by running it against a fresh database and collecting the ids found.
 */
#include "common/shell/codelist.h"

#include "common/shell/baaskoodnimi.h"
#include "platform/db/connection.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/testsupport.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// The cash-flow classes of an account: a code and a second value.
struct Classes {
    db::MemTable table;
    Classes()
    {
        table.addField(QStringLiteral("KONTO_NR"), db::FieldType::String, 10);
        table.addField(QStringLiteral("RVK_ID"), db::FieldType::String, 10);
        table.CreateDataSet();
        // The blank after 2000 and the lower case abc feed the checks on trimming and on case. The
        // second value is R plus the code, blank included.
        for (const char *code : { "1000", "2000 ", "abc" }) {
            table.Append();
            table.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(QString::fromLatin1(code));
            table.FieldByName(QStringLiteral("RVK_ID"))
                ->setAsString(QStringLiteral("R") + QString::fromLatin1(code));
            table.Post();
        }
    }
    // The caller owns the window through the unique_ptr, but the table stays with Classes. Tests
    // therefore declare Classes first, so that it outlives the lists working on it.
    std::unique_ptr<TfmLihtEditList> list(const QString &locate, bool editable)
    {
        return std::unique_ptr<TfmLihtEditList>(
            TfmListBaas::NewList<TfmLihtEditList>(nullptr, &table, QStringLiteral("Rahavoo klassid"),
                QStringLiteral("KONTO_NR"), QStringLiteral("RVK_ID"), locate, editable));
    }
};

} // namespace

TEST(LihtEditList, LocatesIgnoringCaseOrStaysOnTheCurrentRow)
{
    Classes c;
    // Record numbers count from 0, so 1 is the row with 2000. An empty locate text must leave the
    // table there.
    c.table.setRecNo(1);
    {
        auto list = c.list(QString(), false);
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Rahavoo klassid"));
        EXPECT_EQ(c.table.RecNo(), 1);
        EXPECT_TRUE(list->ResultReady());
        list->StoreSelection();
        // StoreSelection trims the code, while the name keeps its trailing blank.
        EXPECT_EQ(list->ResultCode, QStringLiteral("2000"));
        EXPECT_EQ(list->ResultName, QStringLiteral("R2000 "));
    }
    auto list = c.list(QStringLiteral("ABC"), false);
    EXPECT_EQ(c.table.RecNo(), 2);
}

TEST(LihtEditList, CodeIsFixedUnlessEditable)
{
    Classes c;
    ui::ScriptedScope boxes;
    c.table.First();
    auto list = c.list(QString(), false);
    // The answer has to be in place before the click, because the click opens the form modally and
    // the handler is what closes it.
    boxes->answerModal([](QDialog &d) {
        // A cast to a reference throws if some other dialog turns up, so the checks can't run on
        // the wrong form.
        auto &form = dynamic_cast<TfmBaasKoodNimi &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Rahavoo klassid"));
        EXPECT_EQ(form.DBEdit2->text(), QStringLiteral("1000"));
        EXPECT_TRUE(form.DBEdit2->isReadOnly());
        EXPECT_FALSE(form.DBEdit2->isEnabled());
        EXPECT_EQ(form.DBEdit2->focusPolicy(), Qt::NoFocus);
        // DBEdit1 edits RVK_ID and DBEdit2 the code in KONTO_NR, so accepting changes the second
        // value and leaves 1000 alone.
        form.DBEdit1->setText(QStringLiteral("R9"));
        form.accept();
    });
    list->btMuuda->click();
    EXPECT_EQ(c.table.FieldByName(QStringLiteral("RVK_ID"))->AsString(), QStringLiteral("R9"));
    EXPECT_EQ(c.table.FieldByName(QStringLiteral("KONTO_NR"))->AsString(), QStringLiteral("1000"));

    auto editable = c.list(QString(), true);
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmBaasKoodNimi &>(d);
        EXPECT_TRUE(form.DBEdit2->isEnabled());
        form.DBEdit2->setText(QStringLiteral("3000"));
        form.DBEdit1->setText(QStringLiteral("R3"));
        form.accept();
    });
    editable->btLias->click();
    // Three rows come from Classes and the fourth from the accepted form.
    EXPECT_EQ(c.table.RecordCount(), 4);
    EXPECT_TRUE(c.table.Locate(QStringLiteral("KONTO_NR"), QStringLiteral("3000")));
}

TEST(LihtEditList, TypingOnTheGridOpensTheQuickSearch)
{
    Classes c;
    auto list = c.list(QString(), false);
    QStringList typed;
    SetGridQuickSearch([&](QWidget *, const QString &t, QTableView *grid) {
        EXPECT_EQ(grid, list->DBGrid1);
        typed << t;
    });
    list->DBGrid1->setCurrentIndex(list->DBGrid1->model()->index(0, 0));
    EXPECT_TRUE(list->DBGrid1KeyPress(QStringLiteral("1")));
    // A tab is not search text: the key is left unhandled and the hook isn't called, so only the 1
    // is collected.
    EXPECT_FALSE(list->DBGrid1KeyPress(QStringLiteral("\t")));
    EXPECT_EQ(typed, QStringList { QStringLiteral("1") });
    // The hook is installed apart from the list and its lambda refers to locals of this test, so
    // it is cleared before they go out of scope.
    SetGridQuickSearch(nullptr);
}

TEST(ValiAru, SelectTextFollowsTheFilters)
{
    struct Case {
        const char *name, *content;
        bool chart;
        QStringList lines;
    };
    const QString head
        = QStringLiteral("select ARU_BIN, ARU_ID, ARU_NIMI, ARU_TIITEL, KEHTIV_ALATES, KEHTIV_KUNI");
    // The typed texts are parameters.
    const QString nimi5 = SqlTextParam(QStringLiteral("NIMI"), QStringLiteral("%bil'%"));
    // SqlTextParam gets the same texts that the cases type in, so the expected lines don't depend
    // on how it spells a parameter.
    const QString nimi4 = SqlTextParam(QStringLiteral("NIMI"), QStringLiteral("bil'"));
    const QString sisu5 = SqlTextParam(QStringLiteral("SISU"), QStringLiteral("tulu'"));
    const QString sisu1 = SqlTextParam(QStringLiteral("SISU"), QStringLiteral("x"));
    // A percent sign in the name selects LIKE, otherwise CONTAINING is used, and either one looks
    // at both name and title. The first condition present opens with WHERE and later ones with
    // AND: with an empty name the content takes WHERE, after a name it takes AND. A chart adds
    // KPLAAN_ID to the columns and a condition that also lets through rows without a chart.
    const Case cases[] = {
        { "", "", false, { head, "from ARU_TIITEL", "ORDER BY ARU_ID" } },
        { "", "tulu'", false,
            { head, "from ARU_TIITEL", "WHERE ARU_BIN CONTAINING(" + sisu5 + ")", "ORDER BY ARU_ID" } },
        { "%bil'%", "", true,
            { head + ", KPLAAN_ID", "from ARU_TIITEL",
                "WHERE (ARU_NIMI  LIKE " + nimi5 + " OR ARU_TIITEL  LIKE " + nimi5 + ")",
                "AND (KPLAAN_ID IS NULL OR KPLAAN_ID = :KPLAAN_ID )", "ORDER BY ARU_ID" } },
        { "bil'", "x", false,
            { head, "from ARU_TIITEL",
                "WHERE (ARU_NIMI  CONTAINING(" + nimi4 + ") OR ARU_TIITEL  CONTAINING(" + nimi4 + "))",
                "AND ARU_BIN CONTAINING(" + sisu1 + ")", "ORDER BY ARU_ID" } },
    };
    for (const Case &c : cases) {
        // BuildQuery only fills a list of strings here, so the window is made without a query or a
        // transaction.
        std::unique_ptr<TfmValiAru> list(c.chart ? TfmListBaas::NewList<TfmValiAru>(
                                             nullptr, nullptr, nullptr, false, false, QStringLiteral("K1"))
                                                 : TfmListBaas::NewList<TfmValiAru>(nullptr));
        EXPECT_EQ(list->windowTitle(), QStringLiteral("Vali aruanne"));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->edSisu->setText(QString::fromUtf8(c.content));
        QStringList lines;
        list->BuildQuery(lines);
        EXPECT_EQ(lines, c.lines);
        EXPECT_EQ(list->ShowEditForm(), ui::mrOk);
    }
}

// The chooser against a database: the typed texts are bound as parameters,
// so a quote in them is text.
TEST(ValiAru, TypedTextsWithQuotesFindTheirStatements)
{
    testsupport::FreshDatabases dbs({ testsupport::FreshDatabases::Kind::Common });
    std::unique_ptr<db::Database> conn = dbs.connect(testsupport::FreshDatabases::Kind::Common);
    // Row 1 belongs to chart K1, row 2 to none and row 3 to K2, so a K1 filter can pass the first
    // two. The doubled quote in row 2 is SQL's way to write one quote inside a literal.
    for (const char *row : { "1, 'Bilanss', 'Bilanss', 'K1', x'3C62696C3E'",
             "2, 'O''Brieni bilanss', 'Tulude aruanne', NULL, x'746F6F6465277320747520'",
             "3, 'Kasumiaruanne', 'Kasum', 'K2', NULL" })
        testsupport::executeSql(*conn,
            QStringLiteral(
                "insert into ARU_TIITEL (ARU_ID, ARU_NIMI, ARU_TIITEL, KPLAAN_ID, ARU_BIN) values (%1)")
                .arg(QLatin1String(row)));
    // Destruction runs in reverse, so the query goes before its transaction and the transaction
    // before the connection.
    db::Transaction tr(conn.get());
    db::Query qu(conn.get(), &tr);
    qu.setSQL(QStringLiteral("select ARU_ID from ARU_TIITEL"));

    struct Case {
        const char *name, *content;
        bool chart;
        QStringList ids;
    };
    // CONTAINING ignores case, so o'brien finds O'Brieni, while the LIKE pattern needs the capital
    // B. A text with quotes and an or in it is searched for as one piece and matches no name. With
    // chart K1, bilanss finds row 1 by its chart and row 2 because its chart is null.
    const Case cases[] = {
        { "o'brien", "", false, { "2" } },
        { "%'Brieni%", "", false, { "2" } },
        { "%'brieni%", "", false, {} }, // LIKE minds the case
        { "'", "", true, { "2" } },
        { "bilanss' or '1'='1", "", false, {} },
        { "", "e's", false, { "2" } },
        { "", "bil", false, { "1" } },
        { "", "' or ''='", false, {} },
        { "bilanss", "", true, { "1", "2" } },
    };
    for (const Case &c : cases) {
        std::unique_ptr<TfmValiAru> list(c.chart
                ? TfmListBaas::NewList<TfmValiAru>(nullptr, &qu, &tr, false, false, QStringLiteral("K1"))
                : TfmListBaas::NewList<TfmValiAru>(nullptr, &qu, &tr, false, false));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->edSisu->setText(QString::fromUtf8(c.content));
        list->RunQuery(true);
        // The fixed parts of the select hold no quote, so one found here would have come from a
        // typed text.
        EXPECT_FALSE(qu.sqlText().contains(QLatin1Char('\''))) << qPrintable(qu.sqlText());
        QStringList ids;
        for (qu.First(); !qu.Eof(); qu.Next())
            ids << qu.FieldByName(QStringLiteral("ARU_ID"))->AsString();
        EXPECT_EQ(ids, c.ids) << c.name << " / " << c.content;
        // All cases share this query, so it is closed before the next list gives it another
        // select.
        qu.Close();
    }

    // Texts longer than the columns find nothing, and that is no error.
    std::unique_ptr<TfmValiAru> list(TfmListBaas::NewList<TfmValiAru>(nullptr, &qu, &tr, false, false));
    list->edNimi->setText(QString(300, QLatin1Char('b')));
    list->edSisu->setText(QString(300, QLatin1Char('b')));
    list->RunQuery(true);
    // Being active as well as empty tells a select that ran and found nothing from one that never
    // opened.
    EXPECT_TRUE(qu.Active() && qu.IsEmpty());
}
