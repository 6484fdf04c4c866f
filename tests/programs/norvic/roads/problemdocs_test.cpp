// The list of problem documents from Norvic's "Dokumendid" menu: a document
// number of one transaction kind left with three valid heads shows each head
// once for every other valid head, and the chosen head opens in the
// document window; an invoice confirmed while the disk was full is listed
// with its posting problem and posted again from the list. The options
// dialog of the invoice runs is tried on its own, without the program.

#include "common/shell/dblookupcombo.h"
#include "platform/rtl/scopeguard.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/invoiceoptions.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/documents/problemdocs.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/scripteduiservice.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDate>
#include <QGroupBox>
#include <QLineEdit>
#include <QRadioButton>
#include <QSettings>
#include <QSpinBox>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <tuple>

namespace norvicroad::problemdocsroad
{
namespace
{

// Copies of a valid head, as a change broken off half-way left them in a
// database from before the rule that a valid number names one document (the
// rule is off while they stand); removed when the test ends so that the
// roads after it find the demo as it was.
class TExtraVersions
{
public:
    // Needs a session already signed in, since both the queries and the rule switch use the
    // company database of the running program. A copy differs from its source in the id alone, so
    // number, kind and state are the same as the original's.
    TExtraVersions(road::Norvic &norvic, int headId, int copies)
    {
        // Has to come before the first insert: a copy carries the number and the valid state of
        // its source, which is just what the rule refuses.
        setRule(false);
        QStringList columns;
        // The columns are read from Firebird's system tables, so a column added to the table later
        // is copied too. Computed columns are left out because they cannot be inserted into, and
        // the id because each copy gets its own. The names are stored padded with blanks, hence
        // the TRIM.
        for (const QVariantList &row : norvic.companyRows(
                 QStringLiteral("SELECT TRIM(RF.RDB$FIELD_NAME) FROM RDB$RELATION_FIELDS RF "
                                "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                                "WHERE RF.RDB$RELATION_NAME = 'L_DOK_HEAD' AND F.RDB$COMPUTED_BLR IS NULL "
                                "AND RF.RDB$FIELD_NAME <> 'L_DOK_HEAD_ID' ORDER BY RF.RDB$FIELD_POSITION")))
            columns << row.value(0).toString();
        const QString list = columns.join(QLatin1Char(','));
        for (int i = 0; i < copies; ++i) {
            // Stepping the table's own generator keeps the new id clear of the ids given to later
            // documents.
            const int id
                = norvic.companyRows(QStringLiteral("SELECT GEN_ID(GEN_L_DOK_HEAD_ID, 1) FROM RDB$DATABASE"))
                      .value(0)
                      .value(0)
                      .toInt();
            // The column list stands in the text twice and one arg() fills both places, so the
            // target and source columns are in the same order. With columns A and B, new id 901
            // and source 17 it reads: INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID,A,B) SELECT 901,A,B
            // FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = 17.
            road::companySql(
                QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID,%1) SELECT %2,%1 FROM L_DOK_HEAD "
                               "WHERE L_DOK_HEAD_ID = %3")
                    .arg(list)
                    .arg(id)
                    .arg(headId));
            ids << id;
        }
    }
    // The log rows of a copy go before its head. Every statement has its own try, so one failure
    // does not keep the others from running, and no exception leaves the destructor, which would
    // end the whole test program. The rule is put back last, because the copies break it for as
    // long as they stand.
    ~TExtraVersions()
    {
        for (int id : ids) {
            for (const char *table : { "L_DOK_LOG", "L_DOK_HEAD" }) {
                try {
                    road::companySql(QStringLiteral("DELETE FROM %1 WHERE L_DOK_HEAD_ID = %2")
                                         .arg(QLatin1String(table))
                                         .arg(id));
                } catch (...) {
                }
            }
        }
        try {
            setRule(true);
        } catch (...) {
        }
    }
    QList<int> ids;

private:
    // The database's owner switches it, beside the program's own session.
    static void setRule(bool on)
    {
        // The connection settings are read from the program's main data on each call, also on the
        // one from the destructor, so the session has to outlive this object.
        db::Database owner;
        owner.DatabaseName = dmTolvarMainData->dbFirma.DatabaseName;
        owner.Params = dmTolvarMainData->dbFirma.Params;
        owner.setParam(QStringLiteral("user_name"), QStringLiteral("SYSDBA"));
        // The role entry belongs to the program's own sign-in and is dropped along with its user
        // name.
        owner.Params.removeIf(
            [](const QString &entry) { return entry.startsWith(QLatin1String("sql_role_name")); });
        owner.Connect();
        const QLatin1String state(on ? "ACTIVE" : "INACTIVE");
        // The trigger and the index keep the rule together, so both are switched. Each statement
        // is committed by itself, because Firebird carries out such changes to the schema at
        // commit.
        for (const QString &sql : { QStringLiteral("ALTER TRIGGER L_DOK_HEAD_NUMBER %1").arg(state),
                 QStringLiteral("ALTER INDEX L_DOK_HEAD_KEHTIV_NR %1").arg(state) }) {
            db::Transaction t(&owner);
            t.StartTransaction();
            db::SqlStatement s(&t);
            s.setSQL(sql);
            s.ExecQuery();
            s.Close();
            t.Commit();
        }
    }
};

} // namespace

TEST(NorvicRoad, AProblemDocumentShowsOnceForEachOtherValidVersionAndOpens)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    // A valid head whose number and kind no other valid head shares.
    const QList<QVariantList> heads = norvic.companyRows(
        QStringLiteral("SELECT FIRST 1 H.L_DOK_HEAD_ID, H.DOK_NR, TRIM(H.DOK_TYYP_KOOD), "
                       "TRIM(H.TEH_LIIK_KOOD) FROM L_DOK_HEAD H "
                       "WHERE H.STATE = 0 AND NOT EXISTS (SELECT 1 FROM L_DOK_HEAD O WHERE O.STATE = 0 AND "
                       "O.DOK_NR = H.DOK_NR "
                       "AND O.TEH_LIIK_KOOD = H.TEH_LIIK_KOOD AND O.L_DOK_HEAD_ID <> H.L_DOK_HEAD_ID) "
                       "ORDER BY H.L_DOK_HEAD_ID"));
    // The query gives one row at most; none means that the demo holds no valid head with a number
    // of its own.
    ASSERT_EQ(heads.size(), 1);
    const int original = heads[0][0].toInt();
    const QString number = heads[0][1].toString();
    // Declared after the session, so the copies are removed and the rule restored while the
    // session is still there.
    TExtraVersions extra(norvic, original, 2);
    ASSERT_EQ(extra.ids.size(), 2);
    // A copy is chosen and not the original: all three share the number, so the id checked at the
    // end shows that the head picked was opened and not simply the first one of that number.
    const int chosen = extra.ids.last();

    QString title;
    QStringList ids;
    bool stood = false;
    // The handler only collects; the checks follow after the menu call. With no ASSERT in it, the
    // OK at its end is reached even when the grid is missing.
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        title = list.windowTitle();
        if (QAbstractItemView *grid = road::firstView(list)) {
            // The two columns are matched by row index: an id is kept when the number on the same
            // row is the one copied. Lines for other problem numbers in the demo are passed over.
            const QStringList numbers = road::column(*grid, QStringLiteral("Dok.nr"));
            const QStringList all = road::column(*grid, QStringLiteral("ID"));
            for (int i = 0; i < numbers.size(); ++i)
                if (numbers[i].trimmed() == number) ids << all.value(i).trimmed();
            // The chosen id stands on two lines, one for each other valid head. Either will do, as
            // both name the same head.
            stood = road::standOn(*grid, QStringLiteral("ID"), QString::number(chosen));
        }
        road::click(list, QStringLiteral("OK"));
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Probleemsed"),
        QStringLiteral("Mitu kehtivat versiooni") });
    road::settle(50);

    EXPECT_EQ(title, QStringLiteral("Probleemsed dokumendid"));
    // Three valid heads: each is listed with both others, six lines in all.
    ids.sort();
    // With ids 17, 901 and 902 this gives 17 17 901 901 902 902. Both lists are sorted as text, so
    // the check is about how often an id is listed and not about the order of the grid.
    QStringList expected;
    for (int id : { original, extra.ids[0], extra.ids[1] })
        expected << QString::number(id) << QString::number(id);
    expected.sort();
    EXPECT_EQ(ids, expected);
    // Without this row the OK above would have opened whichever line was current, and the checks
    // on the window would mislead.
    ASSERT_TRUE(stood);
    auto *window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->HeadId(), chosen);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

// --- an entry that failed ------------------------------------------------------------------

namespace
{

// A full disk for the entries of the demo company: while it is on, no new
// entry can be made valid. Put in by the database's administrator before
// the program signs in, and taken out after it ended.
class TFullDisk
{
public:
    // The sequence is the switch. Its value lies outside transaction control, so a change made on
    // one connection is seen by the program's session at once. GEN_ID with 0 reads it without
    // moving it. The trigger stops just the step of an entry from state 5 to 0 while the value is
    // above 0. The sequence and the exception come before the trigger that names them, and the
    // grants come last, as they need all three.
    TFullDisk()
    {
        for (const char *sql : {
                 "CREATE SEQUENCE KETAS_TAIS",
                 "CREATE EXCEPTION E_KETAS_TAIS 'Ketas on täis'",
                 "CREATE TRIGGER KETAS_TAIS FOR KANDE_HEAD BEFORE UPDATE AS BEGIN "
                 "IF (NEW.STATE = 0 AND OLD.STATE = 5 AND GEN_ID(KETAS_TAIS, 0) > 0) THEN "
                 "EXCEPTION E_KETAS_TAIS; END",
                 "GRANT USAGE ON EXCEPTION E_KETAS_TAIS TO TRIGGER KETAS_TAIS",
                 "GRANT USAGE ON SEQUENCE KETAS_TAIS TO TRIGGER KETAS_TAIS",
             })
            run(QString::fromUtf8(sql));
    }
    // The reverse of the making: the trigger depends on the exception and the sequence, so it has
    // to go first. A failed drop is passed over so that the next one is still tried.
    ~TFullDisk()
    {
        for (const char *sql :
            { "DROP TRIGGER KETAS_TAIS", "DROP EXCEPTION E_KETAS_TAIS", "DROP SEQUENCE KETAS_TAIS" }) {
            try {
                run(QLatin1String(sql));
            } catch (...) {
            }
        }
    }
    // A sequence is moved by a step, so the step is worked out from the present value. From 0,
    // switching on adds 1; when it is already 1, switching on again adds 0; switching off then
    // adds -1. Repeated calls therefore do no harm.
    void set(bool full)
    {
        db::Database company;
        connect(company);
        const int now = testsupport::selectRows(
            company, QStringLiteral("SELECT GEN_ID(KETAS_TAIS, 0) FROM RDB$DATABASE"))
                            .value(0)
                            .value(0)
                            .toInt();
        testsupport::selectRows(company,
            QStringLiteral("SELECT GEN_ID(KETAS_TAIS, %1) FROM RDB$DATABASE").arg((full ? 1 : 0) - now));
    }

private:
    // Opens the demo's database file directly and not through the program's main data, since this
    // object is made before the program signs in and destroyed after it ended.
    static void connect(db::Database &company)
    {
        admin::setupConnection(company, road::Demo::get().dir() + QStringLiteral("/DEMO1.fdb"),
            admin::Login { QStringLiteral("SYSDBA"), QString(), QString() });
        company.Connect();
    }
    // Each statement gets a connection of its own, so none is held open by this class while the
    // program works.
    static void run(const QString &sql)
    {
        db::Database company;
        connect(company);
        testsupport::executeSql(company, sql);
    }
};

// The item is reached with the arrow keys, so the choice passes through the combo's key handling
// as a user's would. An ASSERT here leaves only this function; the caller goes on.
void chooseSourceWarehouse(TfmLDokMDI &window)
{
    road::clickInto(window, QStringLiteral("Lähteladu"));
    road::press(Qt::Key_Escape);
    TDBFieldLookupComboBox &combo = *window.dbluLahteLadu;
    combo.showPopup();
    combo.hidePopup();
    // Found by the start of its text, so whatever follows the name in the list does not matter.
    const int at = combo.findText(QStringLiteral("Põhiladu"), Qt::MatchStartsWith);
    ASSERT_GE(at, 0);
    // One of the two loops runs at most. With nothing chosen the index is -1, so an item at 2
    // takes three presses of Down.
    while (combo.currentIndex() < at)
        road::press(Qt::Key_Down);
    while (combo.currentIndex() > at)
        road::press(Qt::Key_Up);
    // Leaving the field is what ends the choice, before the caller goes on to the rows.
    road::press(Qt::Key_Tab);
    road::settle(20);
}

} // namespace

// An invoice confirmed on a full disk is valid, its stock moved, and names
// no entry; "Konteerimise probleemid" lists it with its problem, and
// "Konteeri uuesti" there, once the disk has room, makes its entry, links it
// and takes the invoice off the list.
TEST(NorvicRoad, AnInvoiceWhoseEntryFailedIsListedAndPostedAgainFromTheProblems)
{
    // Declared before the session on purpose: the trigger is in place when the program signs in,
    // and it is dropped after the session has been destroyed.
    TFullDisk disk;
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Any document with a higher id is taken as made by this test, which is how the cleanup finds
    // it.
    const int last = ldokroad::lastDocumentId(norvic);
    // Also runs when an ASSERT ends the test early, and while the session is still there. The
    // posting problems are deleted first, as they refer to documents by class and id.
    const auto forget = rtl::onScopeExit([&norvic, last] {
        try {
            road::companySql(
                QStringLiteral("DELETE FROM KONTER_PROB WHERE DOK_KLASS = 2 AND DOK_ID > %1").arg(last));
            ldokroad::removeDocumentsAfter(norvic, last);
        } catch (...) {
        }
    });
    // Sums the amounts of the article's valid, stock-moving rows out of warehouse 1. COALESCE
    // turns "no rows" into 0. The test uses the difference of two readings, so what the demo
    // already holds does not matter.
    const auto stockOut = [&norvic] {
        return norvic
            .companyRows(
                QStringLiteral("SELECT COALESCE(SUM(KOGUS), 0) FROM L_DOK_READ WHERE ART_ID = 'PRUSS50' "
                               "AND STATE = 0 AND MUUDAB_LADU = 1 AND LAHTE_LADU = 1"))
            .value(0)
            .value(0)
            .toDouble();
    };

    TfmLDokMDI *window
        = ldokroad::newDocument(norvic, QString::fromUtf8("Müük"), QString::fromUtf8("Müügiarve"));
    ASSERT_TRUE(window) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    road::clickInto(*window, QStringLiteral("Partner"));
    road::type(QStringLiteral("1002"));
    // Leaves the field so that the typed partner code is taken before the warehouse is chosen.
    road::press(Qt::Key_Tab);
    road::settle(20);
    chooseSourceWarehouse(*window);
    QTableView &rows = *window->grRead;
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    // Cells are addressed by column caption, so the caption is looked up from the field name.
    // Three pieces at 15 make 45; the sum of 55.80 looked for in the entry at the end depends on
    // the amount and price typed here.
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("3"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "HIND_VAL"), QStringLiteral("15"), Qt::Key_Return);
    road::settle(20);
    // Read before the invoice is confirmed, while its row does not count yet.
    const double before = stockOut();

    // Earlier texts are cleared so that those collected below stem from the confirming alone. Two
    // answers are queued because two boxes are expected; a spare one would show in the pending
    // count at the end.
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("OK"));
    // The disk is full just around the confirming. It is freed straight after, because posting
    // again from the list has to succeed.
    disk.set(true);
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    disk.set(false);
    const QString told = norvic.boxes().seenTexts().join(QLatin1Char('\n'));
    // The invoice itself has to be valid although its entry failed; the rest of the road starts
    // from this state.
    ASSERT_EQ(window->DocState(), 0) << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("DOKUMENT ON KINNITATUD, KANNE EBAÕNNESTUS")))
        << told.toStdString();
    EXPECT_TRUE(told.contains(QStringLiteral("Ketas on täis"))) << told.toStdString();
    const int headId = window->HeadId();
    // The 3 is the amount typed into the row, so the stock moved in spite of the failed entry.
    EXPECT_DOUBLE_EQ(stockOut(), before + 3);
    // Reads the database anew on each call, so the same helper shows the missing link now and the
    // made one after posting again.
    const auto named = [&norvic, headId] {
        return norvic
            .companyRows(
                QStringLiteral("SELECT KANDE_HEAD_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(headId))
            .value(0)
            .value(0);
    };
    EXPECT_TRUE(named().isNull());
    // The open window has to agree with the database: it names no entry either.
    EXPECT_EQ(ldokroad::headInt(*window, "KANDE_HEAD_ID"), 0);

    QStringList listed, problem, after;
    bool stood = false;
    // Collects the list before and after the posting and leaves the checks to the code below. The
    // list is left with "Loobu", so no document is opened from it.
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        QAbstractItemView *grid = road::firstView(list);
        if (!grid) return;
        listed = road::column(*grid, QStringLiteral("ID"));
        problem = road::column(*grid, QStringLiteral("Probleem"));
        stood = road::standOn(*grid, QStringLiteral("ID"), QString::number(headId));
        // Posting works on the current row. If the invoice was not found, a click would post some
        // other document.
        if (stood) {
            road::click(list, QStringLiteral("Konteeri uuesti"));
            road::settle(20);
        }
        after = road::column(*grid, QStringLiteral("ID"));
        road::click(list, QStringLiteral("Loobu"));
    });
    // Answers the box that the posting brings up while the list is still open, hence it is queued
    // after the list's handler.
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Probleemsed"),
        QStringLiteral("Konteerimise probleemid") });
    road::settle(50);

    // Guards the lookup below: the problem text is read from the row at which the invoice's id was
    // found.
    ASSERT_TRUE(stood) << listed.join(QLatin1Char(' ')).toStdString();
    const int at = listed.indexOf(QString::number(headId));
    // The list has to carry the text of the database's own exception, not just a general notice of
    // failure.
    EXPECT_TRUE(problem.value(at).contains(QStringLiteral("Ketas on täis")))
        << problem.value(at).toStdString();
    EXPECT_FALSE(after.contains(QString::number(headId)));
    EXPECT_TRUE(norvic.boxes()
                    .seenTexts()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Dokumendi kanne on tehtud")))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The link to the entry is now written in the invoice's head, and its value is used to find
    // the entry.
    ASSERT_FALSE(named().isNull());
    // A valid, balanced entry with the invoice's 55,80 owed among its rows.
    const auto entry = norvic.companyRows(QStringLiteral(
        "SELECT K.STATE, (SELECT SUM(R.D_SUM) - SUM(R.K_SUM) FROM KANDE_READ R WHERE R.HEAD_ID = "
        "K.HEAD_ID), (SELECT COUNT(*) FROM KANDE_READ R WHERE R.HEAD_ID = K.HEAD_ID AND R.D_SUM = "
        "55.80) FROM KANDE_HEAD K WHERE K.HEAD_ID = %1")
                                              .arg(named().toInt()));
    // The three columns are the entry's state, its debit sum less its credit sum, and the number
    // of rows with 55.80 on the debit side.
    ASSERT_EQ(entry.size(), 1);
    EXPECT_EQ(entry[0][0].toInt(), 0);
    // The sums are compared as doubles, so the difference may be off by less than half a cent.
    EXPECT_NEAR(entry[0][1].toDouble(), 0, 0.005);
    EXPECT_EQ(entry[0][2].toInt(), 1);
    // Counts the problems still open for this invoice. The check holds whether the row was deleted
    // or marked as done.
    EXPECT_EQ(norvic
                  .companyRows(QStringLiteral(
                      "SELECT COUNT(*) FROM KONTER_PROB WHERE DOK_KLASS = 2 AND DOK_ID = %1 AND IS_OK = 0")
                                   .arg(headId))
                  .value(0)
                  .value(0)
                  .toInt(),
        0);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

// --- the transaction kinds to choose from --------------------------------------------------

namespace
{

// Gives each row as type and code, such as "LADU/MYYK", without padding and in the order of the
// query. It leaves the query at its end, so a caller that needs a current row has to find one
// afterwards.
QStringList shownKinds(TfmTehinguliigiList &list)
{
    QStringList rows;
    db::Query &q = list.quTehLiigid;
    for (q.First(); !q.Eof(); q.Next())
        rows << q.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->AsString().trimmed() + QLatin1Char('/')
                + q.FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed();
    return rows;
}

} // namespace

TEST(NorvicRoad, TheTransactionKindsAreFilteredByCodeNameAndDocumentTypes)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    const QList<QVariantList> types = norvic.companyRows(QStringLiteral(
        "SELECT FIRST 2 DISTINCT TRIM(DOK_TYYP_KOOD) FROM TEH_LIIK WHERE DOK_TYYP_KOOD > '' ORDER BY 1"));
    ASSERT_EQ(types.size(), 2);
    // The query orders the types, so the first sorts before the second. The expected lists below
    // rely on this, with ZQ1 standing before ZQ2.
    const QString first = types[0][0].toString(), second = types[1][0].toString();
    // Inactive, so that no document menu shows them.
    for (const auto &[code, name, type] : { std::tuple { "ZQ1", "Ümbriku müük", first },
             std::tuple { "ZQ2", "Ümbriku ost", second }, std::tuple { "ZQ3", "Mitte see", second } })
        road::companySql(
            QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE) "
                           "VALUES ('%1', '%2', '%3', 0)")
                .arg(QLatin1String(code), QString::fromUtf8(name), type));
    // Declared after the session and before the list, so the list is destroyed first, then the
    // added kinds are deleted, and the session ends last.
    struct TUndo {
        ~TUndo()
        {
            try {
                road::companySql(
                    QStringLiteral("DELETE FROM TEH_LIIK WHERE TEH_LIIK_KOOD IN ('ZQ1', 'ZQ2', 'ZQ3')"));
            } catch (...) {
            }
        }
    } undo;

    // Works on the program's own read transaction, so it needs the session signed in above. The
    // list has no parent and is owned by the pointer alone.
    std::unique_ptr<TfmTehinguliigiList> list(
        TfmListBaas::NewList<TfmTehinguliigiList>(nullptr, false, &dmTolvarMainData->trBaasAndmed));
    // Blanks around a code do not matter; a name is found by a part of it
    // in another case; a typed quote is only text.
    list->edKood->setText(QStringLiteral("  ZQ2 "));
    // Setting a field does not touch the rows being read; the query has to be run again after each
    // change of a filter.
    list->RunQuery(true);
    EXPECT_EQ(shownKinds(*list), QStringList { second + QStringLiteral("/ZQ2") });
    // A code longer than any finds nothing and fails nothing.
    list->edKood->setText(QStringLiteral("ZQ2ZQ2ZQ2ZQ2"));
    list->RunQuery(true);
    EXPECT_TRUE(shownKinds(*list).isEmpty());
    // The filters work together, so the long code has to go, or the search by name would find
    // nothing.
    list->edKood->clear();
    // The capital Ü has to match as well, so the comparison may not stop at the plain Latin
    // letters. "Mitte see" is the added kind that must stay out.
    list->edNimi->setText(QString::fromUtf8("ÜMBRIKU "));
    list->RunQuery(true);
    EXPECT_EQ(
        shownKinds(*list), (QStringList { first + QStringLiteral("/ZQ1"), second + QStringLiteral("/ZQ2") }));
    // No kind has such a name, so the list is empty. Were the quote to end the text in the
    // statement, '1'='1' would hold for all rows and the list would fill.
    list->edNimi->setText(QStringLiteral("ku' or '1'='1"));
    list->RunQuery(true);
    EXPECT_TRUE(shownKinds(*list).isEmpty());

    // Only the allowed document types, ordered by type and code; the choice
    // is the trimmed code.
    list->edNimi->clear();
    // The second entry names no existing type, so it must add nothing and the rows remain those of
    // the second type.
    list->DokTyypRestriction = { second, QStringLiteral("' or 1=1 --") };
    list->RunQuery(true);
    const QStringList shown = shownKinds(*list);
    EXPECT_TRUE(shown.contains(second + QStringLiteral("/ZQ3")));
    EXPECT_FALSE(shown.contains(first + QStringLiteral("/ZQ1")));
    for (const QString &row : shown)
        EXPECT_TRUE(row.startsWith(second + QLatin1Char('/'))) << row.toStdString();
    // All rows begin with the same type here, so comparing with a sorted copy tests the order of
    // the codes.
    QStringList sorted = shown;
    sorted.sort();
    EXPECT_EQ(shown, sorted);
    // Reading the rows left the query at its end, so the wanted kind has to be made current before
    // the selection is stored.
    ASSERT_TRUE(list->quTehLiigid.Locate(QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("ZQ3")));
    list->StoreSelection();
    EXPECT_EQ(list->ResultCode, QStringLiteral("ZQ3"));
}

// --- the options dialog of the invoice runs ---------------------------------------------------

namespace
{

// Each test gets its own folder and its own scripted boxes, so settings and messages do not pass
// from one test to the next. Within a test the dialogs share both.
class InvoiceOptions : public ::testing::Test
{
protected:
    std::unique_ptr<TfmKoondArveGenParams> make(bool pdfAllowed)
    {
        auto dialog = std::make_unique<TfmKoondArveGenParams>(
            nullptr, QStringLiteral("Koosta koondarved"), QStringLiteral("KOONDARVE_GEN"));
        dialog->SettingsFile = dir.filePath(QStringLiteral("firma.ini"));
        dialog->PdfEmailAllowed = pdfAllowed;
        dialog->AssertPeriodOpen = [](const QDate &date) {
            if (date <= QDate(2024, 1, 31))
                throw EAppError(QStringLiteral("Periood kuni 31.01.2024 on lukustatud!"));
        };
        return dialog;
    }
    // Opens the file afresh and reads from the section named when the dialog is made. A key that
    // was never written comes back as empty text.
    QString kept(const QString &key)
    {
        QSettings ini(dir.filePath(QStringLiteral("firma.ini")), QSettings::IniFormat);
        return ini.value(QStringLiteral("KOONDARVE_GEN/") + key).toString();
    }

    QTemporaryDir dir;
    ui::ScriptedScope boxes;
};

} // namespace

TEST_F(InvoiceOptions, TheExtraActionAndTheCopiesFollowTheBoxAndTheCompany)
{
    // The first three fields are what is set; the last three say whether the group of actions, its
    // PDF items and the number of copies are then enabled.
    struct Case {
        bool pdf, confirm;
        int action;
        bool groupOn, pdfItemsOn, copiesOn;
    };
    // Row one: the box is unticked, so everything is off although PDF is allowed. Row two has
    // everything on. Row three: action 3 needs no number of copies. Row four: without PDF the
    // group stays on but its items 2 to 4 go off, and action 0 asks for no copies.
    for (const Case &c :
        { Case { true, false, 1, false, false, false }, Case { true, true, 1, true, true, true },
            Case { true, true, 3, true, true, false }, Case { false, true, 0, true, false, false } }) {
        auto dialog = make(c.pdf);
        dialog->show();
        if (c.confirm) dialog->cbKinnitaArved->click();
        // In Qt, setChecked does not send the clicked signal, and a click on a disabled button
        // does nothing, as in the first case. So the button is set directly and the handler is
        // called by hand.
        dialog->rbAction[c.action]->setChecked(true);
        dialog->rgrPrintPdfEMailClick();
        SCOPED_TRACE(
            testing::Message() << "pdf " << c.pdf << " confirm " << c.confirm << " action " << c.action);
        EXPECT_EQ(dialog->rgrPrintPdfEMail->isEnabled(), c.groupOn);
        EXPECT_EQ(dialog->rbAction[1]->isEnabled(), c.groupOn);
        // Items 2 to 4 depend on the company's right to PDF as well, while item 1 follows the
        // group alone.
        for (int i = 2; i <= 4; ++i)
            EXPECT_EQ(dialog->rbAction[i]->isEnabled(), c.pdfItemsOn);
        EXPECT_EQ(dialog->edTrykiExArv->isEnabled(), c.copiesOn);
        EXPECT_EQ(dialog->udTrykiExArv->isEnabled(), c.copiesOn);
    }
}

TEST_F(InvoiceOptions, BadInputKeepsTheDialogOpenWithTheReason)
{
    // Each case spoils one thing and leaves the other in order. The two with bad copies use
    // 15.02.2024, which lies after the locked period, so the date cannot be the reason for the
    // refusal.
    struct Case {
        QString date, copies;
        QString message;
    };
    for (const Case &c :
        { Case { QString(), QStringLiteral("1"), QStringLiteral("Arve kuupäev on kohustuslik") },
            Case {
                QStringLiteral("32.13.2024"), QStringLiteral("1"), QStringLiteral("ei ole sobiv kuupäev") },
            Case { QStringLiteral("15.01.2024"), QStringLiteral("1"), QStringLiteral("on lukustatud") },
            Case { QStringLiteral("15.02.2024"), QStringLiteral("0"),
                QStringLiteral("Trükkimisel vajalik määrata eksemplaride arv") },
            Case { QStringLiteral("15.02.2024"), QStringLiteral("kaks"),
                QStringLiteral("Trükkimisel vajalik määrata eksemplaride arv") } }) {
        SCOPED_TRACE(c.message.toStdString());
        // The boxes last for the whole test, so without this the count of messages would grow with
        // each case.
        boxes->clearShown();
        auto dialog = make(true);
        dialog->show();
        // The copies are asked for when the invoices are confirmed and printed, so both are chosen
        // before the copies are filled in.
        dialog->cbKinnitaArved->click();
        dialog->rbAction[1]->click();
        dialog->edArveKuupaev->setText(c.date);
        dialog->edTrykiExArv->setText(c.copies);
        dialog->btOk->click();
        EXPECT_NE(dialog->result(), QDialog::Accepted);
        // One message exactly: the refusal is told once, and reading the first message is then
        // valid.
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_TRUE(boxes->messages().front().text.contains(c.message))
            << boxes->messages().front().text.toStdString();
        // A refused dialog must not write its options. The file is shared by the cases, so
        // something written by an earlier one would show here too.
        EXPECT_TRUE(kept(QStringLiteral("PRINT_TEGEVUS")).isEmpty());
    }
}

TEST_F(InvoiceOptions, OkKeepsTheOptionsForTheNextRunAndGivesTheDate)
{
    {
        // This block ends before the second dialog is made, so the later checks can only be met
        // from the settings file.
        auto dialog = make(true);
        // Set before the dialog is shown, since showing it fills the date field from this value.
        dialog->ArveKuupaev = rtl::toDateTime(QDate(2024, 3, 5));
        dialog->show();
        EXPECT_FALSE(dialog->edArveKuupaev->text().isEmpty());
        dialog->cbKinnitaArved->click();
        dialog->rbAction[1]->click();
        // Steps from 1 to 3, so the kept number differs from the one a new dialog starts with.
        dialog->udTrykiExArv->stepBy(2);
        EXPECT_EQ(dialog->edTrykiExArv->text(), QStringLiteral("3"));
        // Unticked again: what the extra action and the copies show is
        // kept as it stands.
        dialog->cbKinnitaArved->click();
        // The leap day is a valid date after the locked period. It differs from the 5 March given
        // at the start, so the result has to come from the field.
        dialog->edArveKuupaev->setText(QStringLiteral("29.02.2024"));
        dialog->btOk->click();
        EXPECT_EQ(dialog->result(), QDialog::Accepted);
        EXPECT_TRUE(boxes->messages().empty());
        EXPECT_EQ(rtl::toQDate(dialog->ArveKuupaev), QDate(2024, 2, 29));
        // The run will not confirm the invoices, yet the print action and the 3 copies are still
        // given as they were last chosen.
        EXPECT_FALSE(dialog->ConfirmInvoices());
        EXPECT_EQ(dialog->PrintAction(), TfmKoondArveGenParams::paPrint);
        EXPECT_EQ(dialog->PrintCopies(), 3);
    }
    // The new dialog starts without a date and with the box unticked, but with the action and the
    // number of copies of the last run.
    auto again = make(true);
    again->show();
    EXPECT_TRUE(again->edArveKuupaev->text().isEmpty());
    EXPECT_FALSE(again->cbKinnitaArved->isChecked());
    EXPECT_TRUE(again->rbAction[1]->isChecked());
    EXPECT_EQ(again->edTrykiExArv->text(), QStringLiteral("3"));
    // The kept action is checked but cannot be changed until the confirm box is ticked.
    EXPECT_FALSE(again->rgrPrintPdfEMail->isEnabled());
}

} // namespace norvicroad::problemdocsroad
