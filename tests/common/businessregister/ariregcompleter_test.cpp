#include "common/businessregister/ariregcompleter.h"

#include "tests/common/businessregister/registersite.h"

namespace
{

using registersite::text;
using namespace registerstandin;

using Rows = QList<std::pair<QString, QString>>; // name, code

Rows rowsOf(db::DataSet &set)
{
    Rows rows;
    const int at = set.RecNo();
    for (set.First(); !set.Eof(); set.Next())
        rows.append({ text(set, "nimi"), text(set, "ariregistri_kood") });
    set.setRecNo(at);
    return rows;
}

class AriregCompleter : public registersite::RegisterSuite
{
protected:
    void answer(const QByteArray &json) { standIn.setAnswer(kCompletionPath, Json(json)); }
    int sent() const { return int(standIn.requests(kCompletionPath).size()); }
};

TEST_F(AriregCompleter, TheTypedTextIsOneParameter)
{
    answer("[]");
    const QString typed = QStringLiteral("Õun & Pirn #1 ?x=y+z");
    TdmAriregAutoCompleter module;
    module.Query(typed);
    const QList<Request> requests = standIn.requests(kCompletionPath);
    ASSERT_EQ(requests.size(), 1);
    EXPECT_EQ(requests.first().method, "GET");
    EXPECT_EQ(requests.first().names(), QStringList { "nimi" }) << requests.first().rawQuery.constData();
    EXPECT_EQ(requests.first().value("nimi"), typed);
}

TEST_F(AriregCompleter, TheAnswerIsReadAsTheRegisterWritesIt)
{
    struct Case {
        const char *what;
        QByteArray json;
        Rows rows;
    };
    const Case cases[] = {
        { "blanks between tokens go, in names stay",
            "[ { \"nimi\" : \"Õun  ja Pirn OÜ\" , \"reg_kood\" : 10000356 } "
            ",\n{\"nimi\":\"B\",\"reg_kood\":\"1\"} ]",
            { { "Õun  ja Pirn OÜ", "10000356" }, { "B", "1" } } },
        // The parsed object sorts its members: the order is the text's.
        { "the members' order, not their names",
            "[{\"z_nimi\":\"Zeta AS\",\"a_kood\":12345678},{\"kood\":\"Teine AS\",\"nimi\":\"87654321\"}]",
            { { "Zeta AS", "12345678" }, { "Teine AS", "87654321" } } },
        { "a code given again keeps its place and takes the later name",
            "[{\"n\":\"Esimene\",\"k\":1},{\"n\":\"Teine\",\"k\":2},{\"n\":\"Uus nimi\",\"k\":\"1\"}]",
            { { "Uus nimi", "1" }, { "Teine", "2" } } },
        { "an empty name takes the code out",
            "[{\"n\":\"X\",\"k\":1},{\"n\":\"Y\",\"k\":2},{\"n\":\"\",\"k\":1}]", { { "Y", "2" } } },
        { "only objects of two members count",
            "[{\"n\":\"Kolm\",\"k\":3,\"x\":0},{\"n\":\"Üks\"},5,\"tekst\",[\"A\",\"1\"],null,{\"n\":{\"a\":["
            "1,\"]\"]},\"k\":4},"
            "{\"n\":\"Jääb\",\"k\":12.0}]",
            { { "Jääb", "12" } } },
    };
    for (const Case &c : cases) {
        answer(c.json);
        TdmAriregAutoCompleter module;
        db::MemTable *rows = module.Query("a");
        ASSERT_EQ(rows, &module.cdsResult);
        EXPECT_EQ(rowsOf(*rows), c.rows) << c.what;
        EXPECT_EQ(rows->RecNo(), c.rows.isEmpty() ? -1 : 0) << c.what;
    }
}

TEST_F(AriregCompleter, TheSameTextIsAskedOnceUnlessNothingCame)
{
    answer("[{\"n\":\"Torn OÜ\",\"k\":\"10000356\"}]");
    TdmAriregAutoCompleter module;
    module.Query("Torn");
    module.Query("Torn");
    EXPECT_EQ(sent(), 1);
    module.Query("Tor");
    EXPECT_EQ(sent(), 2);

    // No usable element: the text is not kept, the rows are gone.
    for (const QByteArray &nothing :
        { QByteArray("[]"), QByteArray("{\"n\":\"A\",\"k\":\"1\"}"), QByteArray("[1,2]") }) {
        answer(nothing);
        standIn.clearRequests();
        EXPECT_TRUE(module.Query("X")->IsEmpty());
        EXPECT_TRUE(module.Query("X")->IsEmpty());
        EXPECT_EQ(sent(), 2) << nothing.constData();
    }
}

TEST_F(AriregCompleter, AFailureLeavesNoRowsAndNoText)
{
    Answer failed = Json("katki");
    failed.status = 500;
    Answer endless = Json("");
    endless.streamBytes = WinInetHelper_ReplyLimit() + 1;
    const std::pair<Answer, const char *> cases[] = {
        { Json("[{\"n\":\"A\",\"k\":1"), "Bad JSON" },
        { Json("<html>"), "Bad JSON" },
        { Json(""), "Bad JSON" },
        { failed, "(kood 22)" },
        { endless, "liiga suur" },
    };
    TdmAriregAutoCompleter module;
    for (const auto &[failure, inMessage] : cases) {
        answer("[{\"n\":\"Torn OÜ\",\"k\":\"10000356\"}]");
        module.Query("Torn");
        standIn.setAnswer(kCompletionPath, failure);
        standIn.clearRequests();
        try {
            module.Query("Tornid");
            ADD_FAILURE() << inMessage << ": no error";
        } catch (const EAppError &e) {
            EXPECT_TRUE(e.message().contains(QLatin1String(inMessage))) << qPrintable(e.message());
        }
        EXPECT_TRUE(module.cdsResult.Active());
        EXPECT_TRUE(module.cdsResult.IsEmpty());
        answer("[{\"n\":\"Tornid AS\",\"k\":\"2\"}]");
        EXPECT_EQ(rowsOf(*module.Query("Tornid")), (Rows { { "Tornid AS", "2" } }));
        EXPECT_EQ(sent(), 2);
    }
}

TEST_F(AriregCompleter, AGivenListIsClearedOnlyWhenSomethingCame)
{
    TAriregSuggestionList list;
    list.Set("9", "Vana");
    answer("[1]");
    EXPECT_EQ(FetchAriregSuggestions("a", list), nullptr);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(FetchAriregSuggestions("a"), nullptr);

    answer("[{\"n\":\"Uus\",\"k\":\"1\"}]");
    EXPECT_EQ(FetchAriregSuggestions("a", list), &list);
    ASSERT_EQ(list.Count(), 1);
    EXPECT_EQ(list.Entries().front().code, "1");
    EXPECT_EQ(list.Entries().front().name, "Uus");
}

} // namespace
