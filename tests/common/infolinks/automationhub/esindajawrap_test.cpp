// The representatives of data modules and datasets on the automation hub,
// driven by the hub stand-in as the hub drives them: the dataset requests
// of a bound table and their status codes, the handlers of a module that
// serves its rows itself, and how the representatives tie themselves to
// the program's registration.

#include "common/services/esindajawrap.h"
#include "common/services/tolvar2com.h"
#include "platform/db/memtable.h"
#include "tests/support/hub/hubstandin.h"
#include "tests/support/testsupport.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <gtest/gtest.h>

namespace esindajawraptest
{
namespace
{

using hubstandin::Answer;
using hubstandin::HubStandIn;

// QJsonDocument takes only an array or an object, so the value is wrapped in an array of one: the
// number 1 comes out as [1] and the text "1" as ["1"]. Comparing these texts checks the type along
// with the value, which toInt() or toString() would blur.
std::string json(const QJsonValue &v)
{
    return QJsonDocument(QJsonArray { v }).toJson(QJsonDocument::Compact).toStdString();
}

// The numbers the hub fires its events by. They run on from 1, so rVabasta is 12 and rLocate 16; a
// request put in between would shift the ones after it and the tests would fire the wrong events.
enum Request {
    rFirst = 1,
    rNext,
    rLast,
    rPrev,
    rGetFieldAsString,
    rGetFieldAsInteger,
    rGetFieldAsDouble,
    rGetFieldAsDate,
    rGetFieldIsNull,
    rGetIsEmpty,
    rGetRecordCount,
    rVabasta,
    rDrilldown,
    rGetFirstFieldName,
    rGetNextFieldName,
    rLocate,
};

class Representatives : public ::testing::Test
{
protected:
    void SetUp() override
    {
        hub::THubConnection::SetCallTimeout(2000);
        hub::THubConnection::SetSocketPath(hub.socketPath());
        table.addField(QStringLiteral("KOOD"), db::FieldType::String, 10);
        table.addField(QStringLiteral("NIMI"), db::FieldType::String, 40);
        table.addField(QStringLiteral("SUMMA"), db::FieldType::Float);
        table.addField(QStringLiteral("KUUP"), db::FieldType::Date);
        // The fields are declared before the table is created from them. GetFirstFieldName and
        // GetNextFieldName are later expected to give them in this same order.
        table.CreateDataSet();
    }
    void TearDown() override
    {
        hub::THubConnection::Instance().Close();
        hub::THubConnection::SetSocketPath(QString());
        hub::THubConnection::SetCallTimeout(0);
    }
    // SUMMA is a QVariant so that a row can be given a null sum with QVariant(). An invalid date,
    // the default, leaves KUUP unassigned.
    void addRow(const QString &kood, const QString &nimi, const QVariant &summa, const QDate &kuup = {})
    {
        table.Append();
        table.FieldByName(QStringLiteral("KOOD"))->setAsString(kood);
        table.FieldByName(QStringLiteral("NIMI"))->setAsString(nimi);
        table.FieldByName(QStringLiteral("SUMMA"))->setValue(summa);
        if (kuup.isValid()) table.FieldByName(QStringLiteral("KUUP"))->setAsDate(kuup);
        table.Post();
    }
    // A dataset wrapper over the table, loaded as a module loads it.
    std::unique_ptr<hub::TDSEsindajaWrap> bound(db::DataSet *dataSet)
    {
        auto ds = std::make_unique<hub::TDSEsindajaWrap>();
        // The dataset is given before Loaded(), which is the step that connects the wrapper and
        // tells the hub about it.
        ds->SetDataSet(dataSet);
        ds->Loaded();
        return ds;
    }
    // Fires one event at a representative and returns what it wrote while handling it. The check
    // for done is an EXPECT because gtest's ASSERT macros cannot be used in a function that
    // returns a value.
    Answer ask(hub::TOleServer &rep, Request r, const QStringList &args = {})
    {
        const Answer a = hub.fire(rep.DefaultInterface(), r, args);
        EXPECT_TRUE(a.done);
        return a;
    }
    // A value that is missing or no string also comes out as an empty text here, so a test that
    // needs to know whether an empty StrValue was really written must compare the JSON value
    // itself.
    QString text(const Answer &a) { return a.value(QStringLiteral("StrValue")).toString(); }

    testsupport::TempDir dir;
    HubStandIn hub { dir.filePath(QStringLiteral("hub")) };
    db::MemTable table;
};

TEST_F(Representatives, AClosedDataSetAnswersEveryRequestWithStatus3)
{
    table.Close();
    auto ds = bound(&table);
    // The wrapper connects although its table is closed. Without this check a failure to connect
    // would show only as a row of wrong statuses below.
    ASSERT_TRUE(ds->IsConnected());
    // All the requests get the same two arguments: the field reads need a field name, and Locate a
    // field and a value. KOOD exists in the table, so status 3 cannot come from an unknown field.
    for (Request r : { rFirst, rNext, rLast, rPrev, rGetFieldAsString, rGetFieldAsInteger, rGetFieldAsDouble,
             rGetFieldAsDate, rGetFieldIsNull, rGetIsEmpty, rGetRecordCount, rLocate }) {
        EXPECT_EQ(ask(*ds, r, { QStringLiteral("KOOD"), QStringLiteral("A") }).status(), 3) << r;
    }
    for (Request r : { rGetFirstFieldName, rGetNextFieldName }) {
        const Answer a = ask(*ds, r);
        EXPECT_EQ(a.status(), 3) << r;
        // The name requests write an empty name beside their status. It is compared as a JSON
        // string, since text() would give the same empty text if nothing had been written.
        EXPECT_EQ(a.value(QStringLiteral("StrValue")), QJsonValue(QString())) << r;
    }
}

TEST_F(Representatives, MovesStopAtBothEndsAndLocateFindsTheWholeValue)
{
    addRow(QStringLiteral("A"), QStringLiteral("Esimene"), 1.5);
    addRow(QStringLiteral("B"), QStringLiteral("Teine"), 2);
    auto ds = bound(&table);

    EXPECT_EQ(ask(*ds, rFirst).status(), 0);
    // A move that finds no record answers 1 and leaves the position alone: from A, Prev answers 1,
    // and the Next after it still arrives at B.
    EXPECT_EQ(ask(*ds, rPrev).status(), 1) << "before the first";
    EXPECT_EQ(ask(*ds, rNext).status(), 0);
    EXPECT_EQ(ask(*ds, rNext).status(), 1) << "past the last";
    EXPECT_EQ(text(ask(*ds, rGetFieldAsString, { QStringLiteral("KOOD") })), "B") << "stays on the last";
    // Puts the position on B, so that the first Locate below has to move back to reach A.
    EXPECT_EQ(ask(*ds, rLast).status(), 0);

    // The status Locate should answer, and in current the KOOD of the record the dataset should
    // stand on afterwards.
    struct Case {
        const char *field, *value;
        int status;
        const char *current;
    };
    // The cases build on each other. The first moves to A, and the two misses after it must leave
    // the position there; "2" moves to B, and the last two must leave it on B. Reordering them
    // changes the expected current values.
    const Case cases[] = {
        { "NIMI", "Esimene", 0, "A" },
        { "NIMI", "esimene", 1, "A" }, // case counts
        { "NIMI", "Esim", 1, "A" }, // the whole value
        { "SUMMA", "2", 0, "B" },
        { "SUMMA", "kaks", 1, "B" }, // no number is in no record
        { "PUUDUB", "A", 1, "B" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + "=" + c.value);
        EXPECT_EQ(
            ask(*ds, rLocate, { QLatin1String(c.field), QString::fromUtf8(c.value) }).status(), c.status);
        EXPECT_EQ(text(ask(*ds, rGetFieldAsString, { QStringLiteral("KOOD") })), c.current);
    }
}

// The field reads: the value and status 0, or the status of what went wrong
// and an empty value.
TEST_F(Representatives, FieldReadsAnswerTheValueOrWhatWentWrong)
{
    // One row with a trap in each field: blanks around the code, a name that is no number, a null
    // sum and a real date.
    addRow(QStringLiteral("  X1  "), QStringLiteral("pole arv"), QVariant(), QDate(2024, 1, 1));
    auto ds = bound(&table);
    ask(*ds, rFirst);

    struct Case {
        Request request;
        const char *field;
        int status;
        const char *valueName;
        QJsonValue value;
    };
    // Status 1 is an unknown field, 2 a value that does not convert, 6 a null. The code comes back
    // without its blanks, and the date as 45292, the days from 30 December 1899 to 1 January 2024.
    // For an unknown field the double and date reads still write a 0, while the string read and
    // the null test write the status alone.
    const Case cases[] = {
        { rGetFieldAsString, "KOOD", 0, "StrValue", QStringLiteral("X1") },
        { rGetFieldAsString, "SUMMA", 6, "StrValue", QString() },
        { rGetFieldAsString, "PUUDUB", 1, nullptr, {} },
        { rGetFieldAsInteger, "NIMI", 2, "IntValue", 0 },
        { rGetFieldAsInteger, "SUMMA", 6, "IntValue", 0 },
        { rGetFieldAsDouble, "PUUDUB", 1, "DblValue", 0 },
        { rGetFieldAsDate, "KUUP", 0, "DateValue", 45292 },
        { rGetFieldAsDate, "PUUDUB", 1, "DateValue", 0 },
        { rGetFieldIsNull, "SUMMA", 0, "IntValue", 1 },
        { rGetFieldIsNull, "KOOD", 0, "IntValue", 0 },
        { rGetFieldIsNull, "PUUDUB", 1, nullptr, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.field) + " as request " + std::to_string(int(c.request)));
        const Answer a = ask(*ds, c.request, { QLatin1String(c.field) });
        EXPECT_EQ(a.status(), c.status);
        // A case without a value name expects exactly one write, the status.
        if (c.valueName)
            EXPECT_EQ(json(a.value(QLatin1String(c.valueName))), json(c.value));
        else
            EXPECT_EQ(a.writes.size(), 1) << "status alone";
    }
}

TEST_F(Representatives, AnEmptyTableIsAnAnswerOnlyToTheCountsAndTheFieldNames)
{
    auto ds = bound(&table);
    Answer a = ask(*ds, rGetIsEmpty);
    EXPECT_EQ(a.status(), 0);
    EXPECT_EQ(a.value(QStringLiteral("IntValue")), 1);
    a = ask(*ds, rGetRecordCount);
    EXPECT_EQ(a.status(), 0);
    EXPECT_EQ(a.value(QStringLiteral("IntValue")), 0);
    // Status 5 means there is no record to read or move to. It differs from 3, the closed table,
    // and from 6, a field that is null.
    EXPECT_EQ(ask(*ds, rGetFieldAsString, { QStringLiteral("KOOD") }).status(), 5);
    EXPECT_EQ(ask(*ds, rFirst).status(), 5);

    QStringList names;
    a = ask(*ds, rGetFirstFieldName);
    // The walk ends at the first status other than 0. The checks after it make sure that this was
    // 6, the end of the fields, and not an early failure.
    while (a.status() == 0) {
        names << text(a);
        a = ask(*ds, rGetNextFieldName);
    }
    EXPECT_EQ(names, QStringList({ "KOOD", "NIMI", "SUMMA", "KUUP" }));
    EXPECT_EQ(a.status(), 6);
    EXPECT_EQ(text(a), QString());
    EXPECT_EQ(ask(*ds, rGetNextFieldName).status(), 6) << "stays past the last";

    // These rows are added after the wrapper was loaded, so a count of 2 shows that it is taken
    // from the table at the time of the request.
    addRow(QStringLiteral("A"), QString(), 1);
    addRow(QStringLiteral("B"), QString(), 2);
    a = ask(*ds, rGetRecordCount);
    EXPECT_EQ(a.value(QStringLiteral("IntValue")), 2);
}

// A module that serves its rows itself: the wrapper passes each request to
// the owner's handler, and answers 4 where the owner has none.
TEST_F(Representatives, WithoutADataSetTheOwnersHandlersAnswer)
{
    auto ds = std::make_unique<hub::TDSEsindajaWrap>();
    int nexts = 0;
    // The handler gets the representative as its sender and has to write the status itself. The 0
    // that the hub sees below for rNext comes from this call.
    ds->OnNext = [&](QObject *sender) {
        ++nexts;
        static_cast<hub::TDSEsindaja *>(sender)->Set_Status(0);
    };
    QString drilled;
    ds->OnDrilldown = [&](QObject *, const QString &field) { drilled = field; };
    // With no dataset to take a name from, the name is set by hand; a bound table passes on its
    // own Name instead.
    ds->SetDataSetName(QStringLiteral("Aruanne"));
    ds->Loaded();
    EXPECT_TRUE(ds->Swapped());
    EXPECT_EQ(ask(*ds, rNext).status(), 0);
    EXPECT_EQ(nexts, 1);
    for (Request r : { rFirst, rLast, rGetFieldAsString, rGetRecordCount, rLocate, rGetFirstFieldName })
        EXPECT_EQ(ask(*ds, r).status(), 4) << r;
    // This handler writes no status, so only the field name that reached it is checked.
    ask(*ds, rDrilldown, { QStringLiteral("R12") });
    EXPECT_EQ(drilled, "R12") << "the drill-down stays the owner's";
    EXPECT_EQ(hub.lastWrite(ds->DefaultInterface(), QStringLiteral("DataSetName")).toString(), "Aruanne");
    // No module was set, so the number told is -1. The brackets come from json(), which also shows
    // that it was written as a number.
    EXPECT_EQ(json(hub.lastWrite(ds->DefaultInterface(), QStringLiteral("DM_ID"))), "[-1]") << "no module";

    // Events the library does not have, or without a handler, are passed
    // over; the hub still hears that they were handled.
    EXPECT_TRUE(hub.fire(ds->DefaultInterface(), 99).done);
    EXPECT_TRUE(hub.fire(ds->DefaultInterface(), rVabasta).done);
}

// Follows the order a program uses: the registration first, then the module, then its dataset.
// Each later one takes a number from the one before it.
TEST_F(Representatives, AModuleTakesANewActionOfTheRegistrationAndItsDataSetsTheModulesNumber)
{
    TdmTolvar2Com automation;
    // Registers the program with the hub, which gives RegEsindaja1 the connection that the modules
    // below take their actions from.
    automation.SetProgramName(QStringLiteral("RASTEL"));
    hub::TDMEsindajaWrap module;
    module.SetRegEsindaja(&automation.RegEsindaja1);
    EXPECT_FALSE(module.IsConnected()) << "nothing happens while loading";
    module.Loaded();
    table.Name = QStringLiteral("Saldod");
    // Declared after the module it points to, and therefore destroyed before it.
    auto ds = std::make_unique<hub::TDSEsindajaWrap>();
    ds->SetDMEsindaja(&module);
    ds->SetDataSet(&table);
    ds->Loaded();

    ASSERT_TRUE(module.IsConnected());
    EXPECT_EQ(json(hub.lastWrite(module.DefaultInterface(), QStringLiteral("ActionID"))), "[1]");
    // The module number expected is 1000 plus the module's object id, so a module that is object 2
    // is told to its datasets as 1002.
    EXPECT_EQ(hub.lastWrite(ds->DefaultInterface(), QStringLiteral("DM_ID")).toInt(),
        1000 + module.DefaultInterface());
    EXPECT_EQ(hub.lastWrite(ds->DefaultInterface(), QStringLiteral("DataSetName")).toString(), "Saldod");

    // A second module gets an action of its own.
    hub::TDMEsindajaWrap second;
    second.SetRegEsindaja(&automation.RegEsindaja1);
    second.Loaded();
    EXPECT_EQ(json(hub.lastWrite(second.DefaultInterface(), QStringLiteral("ActionID"))), "[2]");

    // Noted before Disconnect(), so that the search below does not depend on what
    // DefaultInterface() gives afterwards.
    const int object = module.DefaultInterface();
    module.Disconnect();
    EXPECT_TRUE(hubstandin::waitFor([&] {
        for (const hubstandin::Object &o : hub.objects())
            if (o.id == object) return o.released;
        return false;
    })) << "the hub lets the object go";
}

TEST_F(Representatives, WithoutAHubLoadingRaisesNothing)
{
    hub::THubConnection::SetSocketPath(dir.filePath(QStringLiteral("nohub/hub")));
    TdmTolvar2Com automation;
    hub::TDMEsindajaWrap module;
    module.SetRegEsindaja(&automation.RegEsindaja1);
    EXPECT_NO_THROW(module.Loaded());
    auto ds = std::make_unique<hub::TDSEsindajaWrap>();
    ds->SetDMEsindaja(&module);
    ds->SetDataSet(&table);
    EXPECT_NO_THROW(ds->Loaded());
    // Loading without a hub leaves both unconnected, and the dataset is swapped all the same.
    // Swapped() therefore says nothing about whether there is a connection.
    EXPECT_FALSE(module.IsConnected());
    EXPECT_FALSE(ds->IsConnected());
    EXPECT_TRUE(ds->Swapped());
}

} // namespace
} // namespace esindajawraptest
