/*
 * Drives DataSetModel, the Qt item model over a db::DataSet, and checks what it tells its
 * listeners as the dataset opens, fetches, edits, closes or is destroyed. Rows come in chunks: the
 * model takes a first one when it meets an open dataset, and the rest when a view or a loop calls
 * fetchMore. Columns stand for the visible fields, so hiding one shifts the numbers of those after
 * it. Most tests run under a QAbstractItemModelTester whose warnings are gathered in one global
 * list and checked when the watch is destroyed. The last tests put a real QTableView on the model
 * and let the event loop run before they look.
 */
#include "platform/db/datasetmodel.h"
#include "platform/db/memtable.h"
#include "vectorset.h"

#include <QAbstractItemModelTester>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

using db::DataSetModel;

namespace
{

// The model tester reports a broken contract as a warning of its category;
// every such warning fails the test.
QStringList g_modelTestWarnings;

// While this handler is installed the previous one is not called, so messages that fail the test
// below print nothing. Debug and info messages of the tester's category are not counted.
void recordModelTestWarnings(QtMsgType type, const QMessageLogContext &ctx, const QString &msg)
{
    if (type != QtDebugMsg && type != QtInfoMsg && ctx.category && QByteArray(ctx.category) == "qt.modeltest")
        g_modelTestWarnings << msg;
}

// Ties the handler to a scope: the constructor installs it, and the destructor puts the previous
// one back and then fails the test if anything was gathered. The list is global, so a second watch
// made inside the scope of a first would clear what the first had gathered.
struct TesterWatch {
    QtMessageHandler previous;
    TesterWatch()
        : previous(qInstallMessageHandler(recordModelTestWarnings))
    {
        // Warnings left by an earlier test must not count against this one.
        g_modelTestWarnings.clear();
    }
    ~TesterWatch()
    {
        qInstallMessageHandler(previous);
        EXPECT_TRUE(g_modelTestWarnings.isEmpty())
            << g_modelTestWarnings.join(QLatin1Char('\n')).toStdString();
    }
};

// The order of the members matters, as they are destroyed from the last to the first. The tester
// goes before the model it watches, the model before its dataset, and the watch last, so that
// warnings raised while the others are torn down still fail the test.
struct ModelFixture : ::testing::Test {
    TesterWatch watch;
    VectorSet s;
    DataSetModel model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    void SetUp() override
    {
        VectorSet::fill(s, 600);
        s.defs[0].name = QStringLiteral("NR"); // a number the grid shows, not a key
        model.setDataSet(&s);
        model.setKeyField(QStringLiteral("NR"));
        // Made after the model has its dataset but before that is opened, so the tester sees the
        // opening itself and what follows it.
        tester = std::make_unique<QAbstractItemModelTester>(
            &model, QAbstractItemModelTester::FailureReportingMode::Warning);
    }
    // The default role is the display role, so this gives the formatted text and not the stored
    // value.
    QString display(int row, int col) { return model.data(model.index(row, col)).toString(); }
};

} // namespace

TEST(DataSetModelFetch, AFirstChunkComesAtOnceAndTheRestInChunksAsTheViewAsks)
{
    VectorSet s;
    VectorSet::fill(s, 600);
    DataSetModel model(&s);
    // Must be set before Open, which takes the first chunk. With 600 rows and a chunk of 100 the
    // counts go 100, 200 and on to 600, and the dataset's own fetch counter shows that no row was
    // read ahead.
    model.FetchChunk = 100;
    s.Open();
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(s.fetches, 100);
    EXPECT_TRUE(model.canFetchMore(QModelIndex()));
    model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 200);
    s.Next(); // within the fetched rows: nothing more comes
    EXPECT_EQ(s.fetches, 200);
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 600);
    EXPECT_EQ(s.fetches, 600);

    // A dataset open before it is shown gets its first chunk too.
    VectorSet open;
    VectorSet::fill(open, 600);
    open.Open();
    DataSetModel late;
    // Here the dataset is already open, so setDataSet does the first fetch and the chunk size has
    // to be known by then.
    late.FetchChunk = 50;
    late.setDataSet(&open);
    EXPECT_EQ(late.rowCount(), 50);
    EXPECT_EQ(open.fetches, 50);
}

TEST_F(ModelFixture, ColumnsHeadersAndRoles)
{
    EXPECT_EQ(model.rowCount(), 0);
    s.Open();
    s.FieldByName(QStringLiteral("NR"))->DisplayFormat = QStringLiteral("000");
    s.FieldByName(QStringLiteral("NAME"))->DisplayLabel = QStringLiteral("Nimi");
    // The fixture leaves FetchChunk at its default, so the test asks only that something has come
    // and not how much.
    EXPECT_GE(model.rowCount(), 1);
    EXPECT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Nimi"));
    // NR was given no label, so its header is made from the field name: NR becomes Nr.
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nr"));
    EXPECT_EQ(display(0, 0), QStringLiteral("001"));
    // The same cell has two faces: the format "000" turns 1 into 001 for display, while the edit
    // role hands out the plain 1.
    EXPECT_EQ(model.data(model.index(0, 0), Qt::EditRole), QVariant(1));
    // Column 1 holds the name, yet the key role answers with the value of NR, the key field set in
    // the fixture. A row's key can thus be asked through another column.
    EXPECT_EQ(model.data(model.index(0, 1), DataSetModel::KeyRole), QVariant(1));
    while (model.canFetchMore(QModelIndex()))
        model.fetchMore(QModelIndex());
    EXPECT_EQ(model.rowCount(), 600);
    EXPECT_EQ(display(599, 1), QStringLiteral("row 600"));

    // Hidden fields are no columns; the change shows after a reset.
    s.FieldByName(QStringLiteral("NR"))->Visible = false;
    // Assigning Visible is followed here by a Refresh, which brings the model to its new columns.
    // Column 0 is then NAME, since hidden fields take no number.
    s.Refresh();
    EXPECT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.fieldOfColumn(0)->FieldName(), QStringLiteral("NAME"));
}

TEST_F(ModelFixture, ColumnsFollowWhatTheOpenHandlerHidesAndTitles)
{
    // Runs inside Open, when the fields exist and can be titled or hidden. The spies are set
    // before Open so that they also catch what it causes.
    s.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds, { { "NAME", QStringLiteral("Nimi") } });
        db::HideFields(ds, { "NR" });
    };
    QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
    QSignalSpy removed(&model, &QAbstractItemModel::columnsRemoved);
    QSignalSpy titles(&model, &QAbstractItemModel::headerDataChanged);
    s.Open();
    ASSERT_EQ(model.columnCount(), 1) << "the columns follow the handler as Open returns";
    // Work queued during Open runs here. The column count must be the same before and after, and
    // the counts below cover both stages together: one reset, one removal, one change of titles.
    QCoreApplication::processEvents();
    ASSERT_EQ(model.columnCount(), 1);
    EXPECT_EQ(model.headerData(0, Qt::Horizontal).toString(), QStringLiteral("Nimi"));
    EXPECT_EQ(titles.count(), 1);
    // The column goes alone: what a view set up on the others stays.
    EXPECT_EQ(resets.count(), 1);
    EXPECT_EQ(removed.count(), 1);

    // A field the handler shows again comes back in its place.
    s.Close();
    // Replaces the first handler, so NR is no longer hidden during the next Open. Its column
    // returns at 0, before NAME, because columns keep the order of the fields.
    s.AfterOpen = [](db::DataSet &ds) { ds.FieldByName(QStringLiteral("NR"))->Visible = true; };
    s.Open();
    ASSERT_EQ(model.columnCount(), 2);
    EXPECT_EQ(model.fieldOfColumn(0)->FieldName(), QStringLiteral("NR"));

    // So does what a window sets as Open returns, and later when it asks.
    s.FieldByName(QStringLiteral("NR"))->Visible = false;
    // No sync is asked for here: letting the events run is enough for the column to go. The change
    // after it calls syncColumns and sees the result without waiting for events.
    QCoreApplication::processEvents();
    EXPECT_EQ(model.columnCount(), 1);
    s.FieldByName(QStringLiteral("NR"))->Visible = true;
    model.syncColumns();
    EXPECT_EQ(model.columnCount(), 2);
}

// Six fields A..F; the open handler hides or shows the named ones.
TEST(DataSetModelColumns, NeighbouringColumnsGoAndComeTogetherInTheirPlaces)
{
    // Declared first so that it is destroyed last, after the view, the tester and the model have
    // gone.
    TesterWatch watch;
    VectorSet s;
    for (const char *name : { "A", "B", "C", "D", "E", "F" })
        s.defs.push_back({ QString::fromLatin1(name), db::FieldType::Integer });
    // One row whose values number the fields, A = 1 to F = 6, so that a cell's value tells which
    // field its column really reads.
    s.source.push_back({ 1, 2, 3, 4, 5, 6 });
    DataSetModel model;
    model.setDataSet(&s);
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::Warning);
    QTableView view;
    view.setModel(&model);
    // Joins the field names in column order. They are one letter long, so a string such as ADF
    // shows both which columns are there and how they stand.
    const auto columns = [&model] {
        QString names;
        for (int c = 0; c < model.columnCount(); ++c)
            names += model.fieldOfColumn(c)->FieldName();
        return names;
    };
    using Ranges = QList<std::pair<int, int>>;
    Ranges removed, inserted;
    // inPass grows by one for each range signal that arrives while syncingColumns() is true;
    // passes counts the columnsSynced signals that end a pass.
    int inPass = 0, passes = 0;
    QObject::connect(
        &model, &QAbstractItemModel::columnsRemoved, [&](const QModelIndex &, int first, int last) {
            removed << std::pair(first, last);
            inPass += model.syncingColumns();
        });
    QObject::connect(
        &model, &QAbstractItemModel::columnsInserted, [&](const QModelIndex &, int first, int last) {
            inserted << std::pair(first, last);
            inPass += model.syncingColumns();
        });
    QObject::connect(&model, &DataSetModel::columnsSynced, [&] {
        // The flag has to be down before the end is announced, so that a listener acting on
        // columnsSynced no longer takes its own work for part of the pass.
        EXPECT_FALSE(model.syncingColumns());
        ++passes;
    });

    s.AfterOpen = [](db::DataSet &ds) { db::HideFields(ds, { "B", "C", "E" }); };
    s.Open();
    QCoreApplication::processEvents();
    EXPECT_EQ(columns(), QStringLiteral("ADF"));
    // B, C and E stand at 1, 2 and 4. The right-hand run goes first, so the numbers of the left
    // one still hold: were 1 to 2 removed first, E would have moved from 4 to 2.
    EXPECT_EQ(removed, (Ranges { { 4, 4 }, { 1, 2 } }));
    // Both runs in one pass, which a view hears the end of once.
    EXPECT_EQ(inPass, 2);
    EXPECT_EQ(passes, 1);
    // With B and C gone, column 1 is D, whose value is 4.
    EXPECT_EQ(model.data(model.index(0, 1)), QVariant(4));

    s.Close();
    s.AfterOpen = [](db::DataSet &ds) {
        for (const char *name : { "B", "C", "E" })
            ds.FieldByName(QString::fromLatin1(name))->Visible = true;
    };
    s.Open();
    QCoreApplication::processEvents();
    EXPECT_EQ(columns(), QStringLiteral("ABCDEF"));
    // Insertion runs from the left, so each range already has its final numbers: B and C enter ADF
    // at 1 to 2 and give ABCDF, then E enters at 4, before F.
    EXPECT_EQ(inserted, (Ranges { { 1, 2 }, { 4, 4 } }));
    EXPECT_EQ(model.data(model.index(0, 4)), QVariant(5));

    // Fields shown at the end come in after the last column, and what the
    // view set up on a column that stayed is kept.
    view.setColumnWidth(3, 77); // D
    s.FieldByName(QStringLiteral("E"))->Visible = false;
    s.FieldByName(QStringLiteral("F"))->Visible = false;
    model.syncColumns();
    // Forgets the earlier insertions, so that only the return of E and F is compared. As
    // neighbours they must come as the single range 4 to 5.
    inserted.clear();
    s.FieldByName(QStringLiteral("E"))->Visible = true;
    s.FieldByName(QStringLiteral("F"))->Visible = true;
    model.syncColumns();
    EXPECT_EQ(columns(), QStringLiteral("ABCDEF"));
    EXPECT_EQ(inserted, (Ranges { { 4, 5 } }));
    // The width belongs to D, which was never removed. A reset instead of ranges would have made
    // the view set up its columns anew and lose it.
    EXPECT_EQ(view.columnWidth(3), 77);
    passes = 0;
    model.syncColumns();
    EXPECT_EQ(passes, 0) << "a pass that changes nothing tells nothing";
}

TEST(FieldCaptions, ANameWithoutACaptionReadsAsWordsAndKeysAreKnown)
{
    // caption is the title expected for a name, and key tells whether the name alone marks the
    // field as a key.
    struct Case {
        const char *name;
        const char *caption;
        bool key;
    };
    // Names split at underscores, at a capital after a small letter and before a number. A run of
    // capitals ends before the capital that starts the next word, so PartiiEANKood reads Partii,
    // EAN, kood. ID makes a key as a word of its own at the end, with or without a number after
    // it: LisaGrId2 is one, while IDENT and ALUSDOK_ID_RES are not.
    for (const Case &c : {
             Case { "PANGA_VIIDE", "Panga viide", false },
             Case { "ArtikliNimi", "Artikli nimi", false },
             Case { "KOOD", "Kood", false },
             Case { "KONTO_NR", "Konto nr", false },
             Case { "DOK_KUUP", "Dokumendi kuupäev", false },
             Case { "DokKuup", "Dokumendi kuupäev", false },
             Case { "SUMMA_EUR", "Summa EUR", false },
             Case { "VAL_KOOD", "Valuuta kood", false },
             Case { "DOK_SUMMA_VAL", "Dokumendi summa valuutas", false },
             Case { "KM_MAAR", "KM määr", false },
             Case { "ART_TYYP", "Artikli tüüp", false },
             Case { "PartiiEANKood", "Partii EAN kood", false },
             Case { "LisaGrupiNimi2", "Lisa grupi nimi 2", false },
             Case { "SAAJA_E_POST", "Saaja e-post", false },
             Case { "ÜhikuHind", "Ühiku hind", false },
             Case { "ID", "ID", true },
             Case { "PKONTO_ID", "Pkonto ID", true },
             Case { "invoiceId", "Invoice ID", true },
             Case { "LisaGrId2", "Lisa gr ID 2", true },
             Case { "ART_G_ID_3", "Artikli g ID 3", true },
             Case { "MADE", "Lisatud", true },
             Case { "MADE_BY", "Kasutaja", true },
             Case { "LAST_MOD_BY", "Muutja", true },
             Case { "OK_MADE_BY", "Ok made by", true },
             Case { "IDENT", "Ident", false },
             Case { "ALUSDOK_ID_RES", "Alusdok ID res", false },
         }) {
        // The names hold letters outside ASCII, such as Ü, so they are read as UTF-8. A failed
        // expectation does not stop the loop, and the name in the message tells which case it was.
        EXPECT_EQ(db::CaptionFromName(QString::fromUtf8(c.name)), QString::fromUtf8(c.caption)) << c.name;
        EXPECT_EQ(db::IsKeyName(QString::fromUtf8(c.name)), c.key) << c.name;
    }
}

TEST(FieldCaptions, AGridLeavesOutTheKeysNoWindowCaptionedAndTitlesTheRestByTheirNames)
{
    db::MemTable t;
    t.addField(QStringLiteral("ARVE_ID"), db::FieldType::Integer);
    t.addField(QStringLiteral("ART_ID"), db::FieldType::String, 20); // an article's code
    t.addField(QStringLiteral("PART_ID"), db::FieldType::Integer);
    t.addField(QStringLiteral("PANGA_VIIDE"), db::FieldType::String, 20);
    t.addField(QStringLiteral("NIMI"), db::FieldType::String, 20);
    t.addField(QStringLiteral("MADE_BY"), db::FieldType::String, 20);
    t.AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(
            ds, { { "PART_ID", QStringLiteral("Partner") }, { "NIMI", QStringLiteral("Nimetus") } });
    };
    // Attached before the table is created, so the choice of columns is made at the opening,
    // together with the captions set by AfterOpen.
    DataSetModel model(&t);
    t.CreateDataSet();
    QStringList titles;
    for (int c = 0; c < model.columnCount(); ++c)
        titles << model.headerData(c, Qt::Horizontal).toString();
    // Four of the six fields remain. ARVE_ID and MADE_BY are keys by name without a caption and
    // drop out; PART_ID is one too, but the handler captioned it. ART_ID stays as a text code,
    // though being a text is not enough by itself, as MADE_BY shows.
    EXPECT_EQ(titles,
        QStringList({ QStringLiteral("Artikli ID"), QStringLiteral("Partner"), QStringLiteral("Panga viide"),
            QStringLiteral("Nimetus") }));
    EXPECT_EQ(t.FieldByName(QStringLiteral("NIMI"))->DisplayName(), QStringLiteral("Nimetus"));

    // A view that titles its columns itself names the keys it shows, at
    // once and at the next opening.
    model.setTitledFields({ QStringLiteral("arve_id") });
    ASSERT_EQ(model.columnCount(), 5);
    EXPECT_EQ(model.fieldOfColumn(0)->FieldName(), QStringLiteral("ARVE_ID"));
    t.Close();
    t.CreateDataSet();
    EXPECT_EQ(model.columnCount(), 5);

    // A key keeps its value for the window and its caption for the user's errors.
    t.Append();
    t.FieldByName(QStringLiteral("ARVE_ID"))->setAsInteger(7);
    t.Post();
    EXPECT_EQ(t.FieldByName(QStringLiteral("ARVE_ID"))->AsInteger(), 7);
    try {
        t.FieldByName(QStringLiteral("ARVE_ID"))->setAsString(QStringLiteral("x"));
        // Reached only if the assignment did not throw; without it a missing error would pass
        // unnoticed.
        ADD_FAILURE() << "a text is no integer";
    } catch (const db::DbError &e) {
        EXPECT_TRUE(e.userText().contains(QStringLiteral("\"Arve ID\""))) << e.userText().toStdString();
    }
}

TEST_F(ModelFixture, FollowsInsertCancelPostDeleteAndClose)
{
    s.Open();
    // Everything is fetched before the spies are made, so the row signals counted below come from
    // editing and not from fetching.
    s.FetchAll();
    QSignalSpy inserted(&model, &QAbstractItemModel::rowsInserted);
    QSignalSpy removed(&model, &QAbstractItemModel::rowsRemoved);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);

    // Record numbers start at 0, so this is the third row. The inserted row takes its place at 2
    // and "row 3" moves to 3, until Cancel takes the new row out again.
    s.setRecNo(2);
    s.Insert();
    EXPECT_EQ(model.rowCount(), 601);
    EXPECT_EQ(inserted.count(), 1);
    s.FieldByName(QStringLiteral("NAME"))->setAsString(QStringLiteral("uus"));
    EXPECT_EQ(display(2, 1), QStringLiteral("uus"));
    EXPECT_EQ(display(3, 1), QStringLiteral("row 3"));
    s.Cancel();
    EXPECT_EQ(model.rowCount(), 600);
    EXPECT_EQ(removed.count(), 1);
    EXPECT_EQ(display(2, 1), QStringLiteral("row 3"));

    s.Append();
    s.FieldByName(QStringLiteral("NR"))->setAsInteger(1000);
    s.Post();
    EXPECT_EQ(model.rowCount(), 601);
    // The appended row stands last, at index 600, and its key is already the posted one.
    EXPECT_EQ(model.data(model.index(600, 0), DataSetModel::KeyRole), QVariant(1000));

    s.First();
    s.Delete();
    EXPECT_EQ(model.rowCount(), 600);
    EXPECT_EQ(display(0, 1), QStringLiteral("row 2"));
    // How many dataChanged signals the edits give is left open; what matters is that the view
    // heard of them.
    EXPECT_GT(changed.count(), 0);

    s.Close();
    EXPECT_EQ(model.rowCount(), 0);
    EXPECT_EQ(model.columnCount(), 0);
}

TEST_F(ModelFixture, SetDataPostsOrCancelsAndKeepsTheError)
{
    s.Open();
    s.FetchAll();
    EXPECT_TRUE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
    // One call does a whole edit: it moves the dataset to row 4, writes the value and posts it, so
    // the state is Browse again afterwards.
    EXPECT_TRUE(model.setData(model.index(4, 1), QStringLiteral("viies")));
    EXPECT_EQ(s.State(), db::DataSetState::Browse);
    EXPECT_EQ(s.RecNo(), 4);
    EXPECT_EQ(display(4, 1), QStringLiteral("viies"));
    EXPECT_TRUE(model.setData(model.index(5, 0), QStringLiteral("77")));
    EXPECT_EQ(s.valueAt(5, 0), QVariant(77));

    // The text fails at the conversion, before a post. The edit is given up, the 77 stored above
    // stays, and the error's text is kept for lastError instead of being thrown at the view.
    EXPECT_FALSE(model.setData(model.index(5, 0), QStringLiteral("abc")));
    EXPECT_EQ(model.lastError(), QStringLiteral("quTest: Field 'NR': 'abc' is not a valid integer"));
    EXPECT_EQ(s.State(), db::DataSetState::Browse);
    EXPECT_EQ(s.valueAt(5, 0), QVariant(77));

    // Now the value itself is acceptable and the failure comes from the post. The row must fall
    // back to its old text here as well.
    s.refusePost = true;
    EXPECT_FALSE(model.setData(model.index(6, 1), QStringLiteral("x")));
    EXPECT_EQ(model.lastError(), QStringLiteral("refused by the server"));
    EXPECT_EQ(display(6, 1), QStringLiteral("row 7"));

    // The flags are asked again on an open dataset, so the change counts without a reopening.
    s.ReadOnly = true;
    EXPECT_FALSE(model.flags(model.index(0, 1)) & Qt::ItemIsEditable);
}

TEST_F(ModelFixture, SurvivesResetsAndTheDataSetGoingAway)
{
    db::MemTable t;
    t.addField(QStringLiteral("A"), db::FieldType::Integer);
    t.CreateDataSet();
    DataSetModel m(&t);
    QAbstractItemModelTester check(&m, QAbstractItemModelTester::FailureReportingMode::Warning);
    // Appended as 3, 2, 1, so that the 1 found in row 0 can only come from the sort and not from
    // the order of entry.
    for (int i = 3; i >= 1; --i) {
        t.Append();
        t.FieldByName(QStringLiteral("A"))->setAsInteger(i);
        t.Post();
    }
    t.setSortFields(QStringLiteral("A"));
    EXPECT_EQ(m.data(m.index(0, 0)).toString(), QStringLiteral("1"));
    // The table is emptied while its notifications are held back, so the model has to catch up
    // when the controls are enabled again.
    t.DisableControls();
    t.EmptyTable();
    t.EnableControls();
    EXPECT_EQ(m.rowCount(), 0);

    // Held by a pointer so that it can be destroyed while the model that shows it lives on. The
    // model must then let go of it and answer as an empty one.
    auto gone = std::make_unique<db::MemTable>();
    gone->addField(QStringLiteral("A"), db::FieldType::Integer);
    gone->CreateDataSet();
    DataSetModel orphan(gone.get());
    gone.reset();
    EXPECT_EQ(orphan.dataSet(), nullptr);
    EXPECT_EQ(orphan.rowCount(), 0);
}

// --- a view over the model ------------------------------------------------------------

namespace
{

// A grid as the lists make it, its model set before the dataset opens.
struct ViewFixture : ::testing::Test {
    // The dataset comes first and the view last, so the view is destroyed before its model and the
    // model before the dataset.
    VectorSet s;
    DataSetModel model;
    QTableView view;
    void SetUp() override
    {
        view.setModel(&model);
        model.setDataSet(&s);
        view.resize(400, 300);
        // The grids hide a key that stands first in the select.
        QObject::connect(
            &model, &QAbstractItemModel::modelReset, &view, [this] { view.setColumnHidden(0, true); });
    }
    // What a list does after its search: the second row is fetched with the
    // controls disabled, so that the count tells whether there are several.
    void openAsAfterASearch()
    {
        s.Open();
        // The view is not to follow the cursor to the second row and back. First returns it to the
        // start before the controls are enabled.
        s.DisableControls();
        s.Next();
        s.First();
        s.EnableControls();
    }
    void settle()
    {
        // Each wait runs the event loop. Several short ones give work that queues more work, such
        // as a layout after a fetch, time to finish.
        for (int i = 0; i < 5; ++i)
            QTest::qWait(5);
    }
};

} // namespace

TEST_F(ViewFixture, ShowsEveryRowOfASmallResult)
{
    VectorSet::fill(s, 12);
    // Tall enough for twelve rows; the 300 of the fixture might not be. The dataset is opened
    // before the view is shown, the other way round from the next test.
    view.resize(400, 700);
    openAsAfterASearch();
    view.show();
    settle();
    EXPECT_EQ(model.rowCount(), 12);
    // rowAt gives -1 where no row is drawn, so the lowest pixel of the viewport lies below the
    // last row.
    EXPECT_EQ(view.rowAt(view.viewport()->height() - 1), -1) << "all twelve rows fit";
    EXPECT_FALSE(view.verticalScrollBar()->isVisible());
}

TEST_F(ViewFixture, ALongResultGetsAScrollBarAndIsNotReadWhole)
{
    VectorSet::fill(s, 2000);
    model.FetchChunk = 100;
    view.show();
    openAsAfterASearch();
    settle();
    EXPECT_TRUE(view.verticalScrollBar()->isVisible());
    EXPECT_EQ(model.rowCount(), 100);
    EXPECT_EQ(s.fetches, 100);
    // At its end the scroll bar makes the view ask for more. One chunk arrives, the range grows
    // and the bar no longer stands at the end, so the count stops at 200 and not at 2000.
    view.verticalScrollBar()->setValue(view.verticalScrollBar()->maximum());
    settle();
    EXPECT_EQ(model.rowCount(), 200);
}
