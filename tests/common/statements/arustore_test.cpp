/*
 * Checks that a statement definition survives being saved and loaded again, in the common and the
 * company database, in the history table and in files. Sample builds a small statement, the code
 * under test writes or reads it, and Stored fetches the row separately to show what was really
 * committed. Message boxes go to a scripted service, so each test can answer questions and also
 * prove that none was asked. The tests also watch whether the transaction is still open after a
 * call, since only the caller may end one it started itself.
 */
#include "common/dbcore/maindata.h"
#include "common/statements/arustore.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QFile>
#include <QTemporaryDir>

namespace arustore_test
{

// The row is filled before InsertRow and its sums count from 1. The single row carries a number, a
// text, a formula and an account mask, so a round trip has several kinds of field to lose.
std::unique_ptr<TAruanne> Sample(const QString &name, const QString &title)
{
    auto owned = std::make_unique<TAruanne>();
    TAruanne &aru = *owned;
    aru.AruNimi = name;
    aru.AruTiitel = title;
    auto *row = static_cast<TAruMasterRida *>(aru.CreateRow());
    row->ReaNr = 10;
    row->ReaString = QStringLiteral("Raha");
    row->Sum(1) = QStringLiteral("LoppsaldoBPK");
    row->Konto = QStringLiteral("10*");
    aru.InsertRow(row);
    return owned;
}

class StatementStore : public companytest::CompanySuite<StatementStore>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("ARU"), .file = QStringLiteral("aru.fdb") });
    }

protected:
    // The row as stored, committed: name, title, dates, chart kind (common only).
    QVariantList Stored(bool common, qint32 id)
    {
        // A separate transaction cannot see uncommitted changes of another, so a save that did not
        // commit would show up here as the old row.
        db::Transaction tr(common ? &dm->dbMainData : &dm->dbFirma);
        db::SqlStatement q(&tr);
        tr.StartTransaction();
        // The chart column is selected from the common database only, so the list has five values
        // there and four for a company; index 4 is valid only when common is true.
        q.setSQL(QStringLiteral("select ARU_NIMI, ARU_TIITEL, KEHTIV_ALATES, KEHTIV_KUNI%1 from ARU_TIITEL "
                                "where ARU_ID = %2")
                     .arg(common ? QStringLiteral(", KPLAAN_ID") : QString())
                     .arg(id));
        q.ExecQuery();
        QVariantList v;
        // A missing id gives an empty list, which callers must rule out before indexing.
        if (!q.Eof())
            for (int i = 0; i < q.FieldCount(); ++i)
                v << q.Value(i);
        q.Close();
        tr.Commit();
        return v;
    }
};

TEST_F(StatementStore, SaveAndLoadInBothDatabases)
{
    // The rows must exist beforehand: saving to an id without a row is an error, as the 999 case
    // further down shows.
    commonSql(QStringLiteral("insert into ARU_TIITEL (ARU_ID) values (701)"));
    companySql(QStringLiteral("insert into ARU_TIITEL (ARU_ID) values (702)"));
    ui::ScopedService<ui::ScriptedUiService> boxes;
    struct Case {
        bool common;
        qint32 id;
    };
    for (const Case &c : { Case { true, 701 }, Case { false, 702 } }) {
        db::Transaction tr(c.common ? &dm->dbMainData : &dm->dbFirma);
        tr.Params = db::ReadCommittedWait();
        std::unique_ptr<TAruanne> owned = Sample(QStringLiteral("Bilanss"), QStringLiteral("Bilanss 2025"));
        TAruanne &aru = *owned;
        aru.KPLAAN_ID = QStringLiteral("EE");
        // Half a day is added so that the value has a time part; the check after the save compares
        // the day alone.
        aru.KehtivAlates = rtl::toDateTime(QDate(2025, 1, 1)) + 0.5;
        // Empty stored name and title: nothing is asked.
        ASSERT_TRUE(SaveAruanneToDb(aru, tr, c.id, c.common));
        EXPECT_FALSE(tr.InTransaction());
        const QVariantList row = Stored(c.common, c.id);
        ASSERT_FALSE(row.isEmpty());
        EXPECT_EQ(row[0].toString(), "Bilanss");
        EXPECT_EQ(row[2].toDate(), QDate(2025, 1, 1));
        // The end date was never set: it is stored as null and comes back as 0.
        EXPECT_TRUE(row[3].isNull());
        if (c.common) {
            EXPECT_EQ(row[4].toString().trimmed(), "EE");
        }

        TAruanne back;
        // A marker value: loading from the company database must leave the chart as it was, while
        // the common database replaces it with EE.
        back.KPLAAN_ID = QStringLiteral("vana");
        ASSERT_TRUE(LoadAruanneFromDb(back, tr, c.id, 0, c.common));
        EXPECT_FALSE(tr.InTransaction());
        EXPECT_EQ(back.AruTiitel, "Bilanss 2025");
        EXPECT_EQ(back.KehtivKuni, 0);
        EXPECT_EQ(back.KPLAAN_ID, c.common ? "EE" : "vana");
        ASSERT_EQ(back.RowCount(), 1);
        EXPECT_EQ(back.MasterRow(0)->Sum(1), "LoppsaldoBPK");
        EXPECT_EQ(back.MasterRow(0)->Konto, "10*");
    }
    EXPECT_TRUE(boxes->shown().empty());
}

TEST_F(StatementStore, DifferentNameOrTitleAsksFirst)
{
    companySql(QStringLiteral(
        "insert into ARU_TIITEL (ARU_ID, ARU_NIMI, ARU_TIITEL) values (710, 'Nimi', 'Tiitel')"));
    struct Case {
        QString name, title, subject;
        int answer;
        bool saved;
    };
    // "Nimi " equals the stored name despite its trailing blank, so only the title is asked about.
    // When both differ, the one question concerns the title. The case answered with yes must come
    // last, because it overwrites the row the others compare with.
    for (const Case &c : { Case { "Nimi ", "Uus tiitel", "Aruande tiitel", ui::mrNo, false },
             Case { "Uus nimi", "Uus tiitel", "Aruande tiitel", ui::mrNo, false },
             Case { "Uus nimi", "Tiitel", "Aruande nimi", ui::mrYes, true } }) {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        boxes->answer(c.answer);
        db::Transaction tr(&dm->dbFirma);
        EXPECT_EQ(SaveAruanneToDb(*Sample(c.name, c.title), tr, 710, false), c.saved) << c.name.toStdString();
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().title, "Hoiatus");
        EXPECT_EQ(boxes->last().text,
            c.subject + " ei ole sama andmebaasis valituga.\n Kas kirjutame olemasoleva üle?");
        EXPECT_FALSE(tr.InTransaction());
        EXPECT_EQ(Stored(false, 710)[0].toString(), c.saved ? "Uus nimi" : "Nimi");
    }
}

TEST_F(StatementStore, MissingRowsDamagedBlobsAndHistory)
{
    {
        QByteArray bin = Sample(QStringLiteral("A"), QStringLiteral("B"))->SaveToBytes();
        companySql(QStringLiteral(
            "insert into ARU_TIITEL_AJALUGU (ARU_TIITEL_AJALUGU_ID, ARU_ID, ARU_NIMI, ARU_BIN) "
            "values (5, 720, 'A', x'%1')")
                       .arg(QString::fromLatin1(bin.toHex())));
        companySql(QStringLiteral("insert into ARU_TIITEL (ARU_ID, ARU_BIN) values (721, x'0102')"));
    }
    db::Transaction tr(&dm->dbFirma);
    {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        TAruanne aru;
        // The history row is read whatever the report id.
        ASSERT_TRUE(LoadAruanneFromDb(aru, tr, 999, 5, false));
        // The title can only come from the blob, because the history row was inserted without one.
        EXPECT_EQ(aru.AruTiitel, "B");
        // A damaged blob: false without a word.
        EXPECT_FALSE(LoadAruanneFromDb(aru, tr, 721, 0, false));
        EXPECT_TRUE(boxes->shown().empty());
    }
    for (bool save : { false, true }) {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        TAruanne aru;
        // A transaction the caller holds stays open.
        tr.StartTransaction();
        EXPECT_FALSE(save ? SaveAruanneToDb(aru, tr, 999, false) : LoadAruanneFromDb(aru, tr, 999, 0, false));
        EXPECT_TRUE(tr.InTransaction());
        // Ends the transaction this turn began, so the next turn can start it again.
        tr.Rollback();
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().title, "Viga");
        EXPECT_EQ(boxes->last().text, "Ei leia sobivat aruannet andmebaasis");
    }
}

TEST(StatementFiles, RoundTripAndForeignFile)
{
    QTemporaryDir dir;
    const QString name = dir.filePath(QStringLiteral("bilanss.qra"));
    ui::ScopedService<ui::ScriptedUiService> boxes;
    std::unique_ptr<TAruanne> owned = Sample(QStringLiteral("Bilanss"), QStringLiteral("Tiitel"));
    TAruanne &aru = *owned;
    ASSERT_TRUE(SaveAruanneToFile(aru, name));
    // An existing file is replaced whole.
    aru.AruNimi = QStringLiteral("Teine");
    ASSERT_TRUE(SaveAruanneToFile(aru, name));
    TAruanne back;
    ASSERT_TRUE(LoadAruanneFromFile(back, name));
    EXPECT_EQ(back.AruNimi, "Teine");
    EXPECT_EQ(back.MasterRow(0)->ReaString, "Raha");
    EXPECT_TRUE(boxes->shown().empty());

    const QString foreign = dir.filePath(QStringLiteral("muu.txt"));
    QFile f(foreign);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("tere\n");
    // Closing flushes the buffered text to disk before the loader opens the file.
    f.close();
    EXPECT_FALSE(LoadAruanneFromFile(back, foreign));
    EXPECT_FALSE(LoadAruanneFromFile(back, dir.filePath(QStringLiteral("puudub.qra"))));
    // One message for the foreign file and one for the missing file.
    ASSERT_EQ(boxes->messages().size(), 2u);
    EXPECT_EQ(boxes->messages()[0].title, "Viga");
    EXPECT_EQ(boxes->messages()[0].text, "Tundmatu failiformaat");
}

} // namespace arustore_test
