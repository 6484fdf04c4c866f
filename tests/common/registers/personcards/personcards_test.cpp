/*
 * Tests the register notice files and the person card module in two fixtures. The first drives the
 * file writer directly in a temporary folder: notices are added, the writer is finished or
 * destroyed, and the bytes or the absence of the file are checked. The second opens a seeded
 * company, points its document root at a temporary folder, and runs the module's queries, row
 * drawing, pension check and notices with dialogs answered from a script. Answers are queued
 * before the call that shows the dialogs, and are used up in that order. The last tests type into
 * the two choice lists and check the rows found and the row chosen.
 */
#include "common/dbcore/inifiles.h"
#include "common/registers/personcards.h"
#include "common/registers/personexport.h"
#include "common/registers/personlists.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <memory>

namespace
{

// --- the notice file, without a database ---------------------------------------------------

class TorFile : public ::testing::Test
{
protected:
    // Googletest builds a new fixture for each test, so the folder starts empty and the file
    // numbering in one test can't be affected by another.
    testsupport::TempDir dir;
    QString path(const QString &name) const { return dir.filePath(name); }
};

// Registration, change without a person code, termination, and a line with
// every column the card never fills, an unknown kind and the old zero date.
TEST_F(TorFile, NoticesAreWrittenAsTheRegisterReadsThem)
{
    // The file is compared as a whole with the stored fixture, so column order, date format,
    // encoding and line ends are all part of what is checked. Changing any of them in the writer
    // means changing the fixture too.
    const QString file = path(QStringLiteral("ABC-tor-20240315-001.txt"));
    {
        // The inner block matters: the writer has to be destroyed before the file is read, since
        // there is no call to Finish here and nothing is on disk while the writer is still
        // collecting notices.
        TTorRegExp writer(file, QDate(2024, 3, 15));
        EXPECT_FALSE(QFileInfo::exists(file)); // nothing on disk before it is finished
        writer.AddNotice(0, 1, QStringLiteral("39001010000"), QDate(), {}, {}, QDate(2024, 3, 1),
            QStringLiteral("ATL"), {}, QStringLiteral("2512"), {}, QDate(), {}, QDate(), QDate(), {}, QDate(),
            {});
        writer.AddNotice(512, 2, {}, QDate(1990, 2, 1), QStringLiteral("Tamm"), QStringLiteral("Jüri"),
            QDate(2020, 1, 15), QStringLiteral("ATL"), {}, {}, {}, QDate(), {}, QDate(), QDate(), {}, QDate(),
            {});
        writer.AddNotice(512, 3, QStringLiteral("39001010000"), QDate(), {}, {}, QDate(2020, 1, 15),
            QStringLiteral("ATL"), {}, {}, {}, QDate(2024, 1, 31), QStringLiteral("TLS_88"), QDate(), QDate(),
            {}, QDate(), {});
        // Kind 9 stands outside the kinds 1 to 3 used above, and 1899-12-30 is a valid QDate, so
        // the writer can't recognise that empty date by isValid() alone.
        writer.AddNotice(7, 9, QStringLiteral("49002020000"), QDate(1899, 12, 30), {}, {}, QDate(), {},
            QStringLiteral("L-12"), {}, QStringLiteral("1101"), QDate(), {}, QDate(2023, 5, 1),
            QDate(2023, 5, 2), QStringLiteral("PUHK"), QDate(2023, 6, 3), QStringLiteral("osaline"));
    } // the destructor keeps the file
    EXPECT_EQ(testsupport::readAll(file),
        testsupport::readAll(testsupport::fixturePath(QStringLiteral("personcards/tor-notices.txt"))));
}

// The number comes from what is on disk at the time of the call, not from a counter. NextFileName
// reserves nothing: the name is taken once a writer on it has been finished.
TEST_F(TorFile, FileNamesTakeTheFirstFreeNumber)
{
    const QDate day(2024, 3, 15);
    // The blanks around the company code must not reach the file name: " ABC  " gives the same
    // prefix as "ABC" further down.
    const QString first = TTorRegExp::NextFileName(dir.path(), QStringLiteral(" ABC  "), day);
    EXPECT_EQ(QFileInfo(first).fileName(), QStringLiteral("ABC-tor-20240315-001.txt"));
    // Finishing with true creates the file even though no notice was added, and that is enough to
    // make 001 count as taken for the next call.
    TTorRegExp(first, day).Finish(true);
    const QString second = TTorRegExp::NextFileName(dir.path(), QStringLiteral("ABC"), day);
    EXPECT_EQ(QFileInfo(second).fileName(), QStringLiteral("ABC-tor-20240315-002.txt"));
    TTorRegExp(second, day).Finish(true);
    // With 001 removed and 002 still there, the answer is 001 again. The lowest gap is filled; the
    // number is not the highest one plus one, which would give 003.
    QFile::remove(first);
    EXPECT_EQ(TTorRegExp::NextFileName(dir.path(), QStringLiteral("ABC"), day), first);
    // An existing file is never written over.
    EXPECT_THROW(TTorRegExp(second, day), EAppError);
}

// A separator or a line break inside a value would move the register's
// columns: the notice is refused, and the file is not left behind.
TEST_F(TorFile, ValuesThatWouldBreakTheLineAreRefused)
{
    // One separator and two kinds of line break are tried, in two different columns, so the check
    // can't be limited to a single field or to a bare line feed.
    struct Case {
        QString surname, remark;
    };
    const Case cases[]
        = { { QStringLiteral("Tamm;Kask"), {} }, { QStringLiteral("Tamm"), QStringLiteral("a\nb") },
              { QStringLiteral("Tamm"), QStringLiteral("a\r\nb") } };
    for (const Case &c : cases) {
        // All cases use the same path. That works because a refused notice leaves no file; a
        // leftover from one case would make the constructor throw in the next, outside the try
        // block.
        const QString file = path(QStringLiteral("x.txt"));
        TTorRegExp writer(file, QDate(2024, 3, 15));
        // A plain try block is used instead of EXPECT_THROW because the start of the message is
        // checked as well, which tells this refusal from another EAppError.
        try {
            writer.AddNotice(1, 2, {}, QDate(1990, 2, 1), c.surname, QStringLiteral("Jüri"),
                QDate(2020, 1, 1), QStringLiteral("ATL"), {}, {}, {}, QDate(), {}, QDate(), QDate(), {},
                QDate(), c.remark);
            ADD_FAILURE() << "accepted " << c.surname.toStdString() << c.remark.toStdString();
        } catch (const EAppError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Töötamise registri kandes ei tohi väärtus")))
                << e.message().toStdString();
        }
        // Finishing with false discards the file. Without it the destructor would decide, and a
        // writer destroyed unfinished keeps its file, as the first test shows.
        writer.Finish(false);
        EXPECT_FALSE(QFileInfo::exists(file));
    }
}

// The constructor accepts a path whose folder doesn't exist; the error comes when the file is
// finished. After the failure the writer must count as closed, so that it does not go on holding
// an unfinished file.
TEST_F(TorFile, AFileThatCannotBeWrittenLeavesNothing)
{
    const QString file = path(QStringLiteral("missing/sub/x.txt"));
    TTorRegExp writer(file, QDate(2024, 3, 15));
    EXPECT_THROW(writer.Finish(true), EAppError);
    EXPECT_FALSE(QFileInfo::exists(file));
    EXPECT_FALSE(writer.IsOpen());
}

// --- the module over a company ------------------------------------------------------------

class PersonCards : public companytest::CompanySuite<PersonCards>
{
public:
    // Two rows here carry later expectations. Occupations 1 and 2 share the code 2512, so a code
    // alone doesn't identify an occupation. The ending TLS88 has the separate register code
    // TLS_88, while OMA has none.
    static void makeCompanies()
    {
        // The classifier lists are the installation's, shared by its companies.
        for (const char *sql : {
                 "INSERT INTO HARIDUSTASE_LIIGID VALUES ('KESK', 'Keskharidus')",
                 "INSERT INTO HARIDUSTASE_LIIGID VALUES ('KORG', 'Kõrgharidus')",
                 "INSERT INTO HARIDUSTASE_LIIGID VALUES ('POHI', 'Põhiharidus')",
                 "INSERT INTO ISIK_DOK_LIIGID VALUES ('PASS', 'Pass')",
                 "INSERT INTO TL_LOPETAM_LIIGID VALUES ('TLS88', 'Koondamine', 'TLS_88', 'EE')",
                 "INSERT INTO TL_LOPETAM_LIIGID VALUES ('OMA', 'Oma soovil', NULL, 'EE')",
                 "INSERT INTO AMETI_TYYBID VALUES ('2512', 'Tarkvaraarendajad')",
                 "INSERT INTO AMETI_TYYBID VALUES ('4311', 'Raamatupidamisametnikud')",
                 "INSERT INTO AMETID (AMET_ID, AMET_KOOD, AMET_NIMI) VALUES (1, '2512', 'Programmeerija')",
                 "INSERT INTO AMETID (AMET_ID, AMET_KOOD, AMET_NIMI) VALUES (2, '2512', 'Testija')",
                 "INSERT INTO AMETID (AMET_ID, AMET_KOOD, AMET_NIMI) VALUES (3, '4311', 'Raamatupidaja')",
             })
            commonSql(QString::fromUtf8(sql));
        // The columns left out decide which notice a card gives. Card 1 has no TOR_TOOT_ID, so it
        // is registered; card 2 has 512 but no end date, so it is a change, although it names a
        // ground for ending; card 3 has both, so it is a termination. Card 4 lacks person code and
        // birth date, and card 5 lacks the kind of work, so both end in errors.
        addCompany({ .code = QStringLiteral("ISK"),
            .file = QStringLiteral("isk.fdb"),
            .seed = {
                // A new employee, a changed one without a person code, one who has left.
                "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, ISIKUKOOD, "
                "TOOSUHE_ALATES, "
                "TOR_TOOT_LIIK_ID) VALUES (1, 1, 0, 'Mari', 'Mets', '49002020000', '2024-03-01', 'ATL')",
                "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, SYNNIAEG, "
                "TOOSUHE_ALATES, "
                "TOR_TOOT_LIIK_ID, TOR_TOOT_ID, TL_LOPET_LIIK_KOOD) "
                "VALUES (2, 1, 0, 'Jüri', 'Tamm', '1990-02-01', '2020-01-15', 'ATL', 512, 'TLS88')",
                "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, ISIKUKOOD, "
                "TOOSUHE_ALATES, "
                "TOOSUHTE_LOPP, TOR_TOOT_LIIK_ID, TOR_TOOT_ID, TL_LOPET_LIIK_KOOD) VALUES (3, 1, 0, 'Ants', "
                "'Kask', "
                "'39001010000', '2020-01-15', '2024-01-31', 'ATL', 512, 'TLS88')",
                "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, TOOSUHE_ALATES, "
                "TOOSUHTE_LOPP, TOR_TOOT_ID, TL_LOPET_LIIK_KOOD) "
                "VALUES (4, 1, 0, 'Eva', 'Saar', '2020-01-15', '2024-01-31', 512, 'OMA')",
                "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, HARID_TASE_KOOD, "
                "ISIK_DOK_KOOD) VALUES (5, 1, 0, 'Uku', 'Uus', 'KORG', 'PASS')",
            } });
    }

protected:
    // The module builds its notice folder from the document root in the company's ini file. The
    // key must be written before a test makes a notice, or the files would not land in the
    // temporary folder that the helpers below look in.
    void opened() override
    {
        cards = std::make_unique<TdmIsikuKaardid>(*dm);
        TUTF8IniFile(dm->GetIniFileName())
            .WriteString(IniSectionPreferences, IniKeyFirmadokJuurkataloog, docs.path());
    }
    void closing() override { cards.reset(); }

    // The card as the card window holds it.
    db::Query &card(int id)
    {
        // Each call replaces the previous query, so a reference from an earlier call is dead after
        // the next one. Finish with one card before asking for another. The query runs in the
        // module's own transaction.
        card_ = std::make_unique<db::Query>(&dm->dbFirma, &cards->trIsikuKaardid);
        card_->setSQL(QStringLiteral("select * from ISIKU_KAARDID where I_K_ID = %1").arg(id));
        card_->Open();
        return *card_;
    }
    // The fixture doesn't create this folder. A test either makes it with mkpath or scripts the
    // answer to the question about making it.
    QString folder() const { return QDir(docs.path()).filePath(QStringLiteral("TooReg")); }
    // QDir sorts by name by default, so with zero-padded numbers first() is the oldest notice of
    // the day and last() the newest. A folder that doesn't exist gives an empty list.
    QStringList files() const { return QDir(folder()).entryList(QDir::Files); }
    QByteArray line(const QString &file) const
    {
        // Index 1 is the second line, where the first notice stands. Splitting at the line feed
        // leaves the carriage return in place, which is why the expected lines end in \r. value(1)
        // gives an empty array for a file that is too short, so the comparison fails instead of
        // the program stopping.
        return testsupport::readAll(QDir(folder()).filePath(file)).split('\n').value(1);
    }

    testsupport::TempDir docs;
    std::unique_ptr<TdmIsikuKaardid> cards;
    std::unique_ptr<db::Query> card_;
};

// Also checks that the global pointer dmIsikuKaardid refers to the module the fixture created,
// since code that uses the global must reach the same queries.
TEST_F(PersonCards, CodeListsAreOpenAndTheOccupationIsReadById)
{
    EXPECT_EQ(dmIsikuKaardid, cards.get());
    EXPECT_TRUE(cards->quHaridusTasemedL.Active());
    // All rows are fetched before they are counted, so the count doesn't depend on how many the
    // open query has read so far. Three education levels were seeded.
    cards->quHaridusTasemedL.FetchAll();
    EXPECT_EQ(cards->quHaridusTasemedL.RecordCount(), 3);
    EXPECT_TRUE(cards->quTLLopetamLiigidL.Active());
    EXPECT_TRUE(cards->quTooTasuLiigidL.Active());
    // The occupation query takes its id as a parameter, which has to be set before opening. Id 3
    // leads to code 4311; the code is trimmed so that padding from the column doesn't matter.
    cards->quAmetidL.ParamByName(QStringLiteral("AMET_ID")).setAsInteger(3);
    cards->quAmetidL.Open();
    EXPECT_EQ(cards->quAmetidL.FieldByName(QStringLiteral("LAMET_KOOD"))->AsString().trimmed(),
        QStringLiteral("4311"));
    EXPECT_EQ(cards->quAmetidL.FieldByName(QStringLiteral("LAMET_NIMI"))->AsString(),
        QStringLiteral("Raamatupidaja"));
}

// Covers labels, looked-up names and display texts. Text() gives what the user sees, AsString()
// the stored value, so the two are not interchangeable in these checks.
TEST_F(PersonCards, CardFieldsShowTheirLabelsAndTexts)
{
    // The select must end so that an order clause can be appended to it.
    cards->quIsikuKaardid.setSQL(TdmIsikuKaardid::CardListSelect() + QStringLiteral(" order by I_K_ID"));
    cards->quIsikuKaardid.Open();
    db::Query &list = cards->quIsikuKaardid;
    EXPECT_EQ(list.FieldByName(QStringLiteral("TOR_TOOT_LIIK_ID"))->DisplayName(),
        QStringLiteral("TÖR töötamise liik"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("TL_LOPET_LIIK_NIMI"))->DisplayName(),
        QStringLiteral("Lõpetamise alus"));
    EXPECT_FALSE(list.FieldByName(QStringLiteral("TL_LOPET_LIIK_KOOD"))->Visible);
    // Locate is asserted, not merely expected: if it failed, the checks below would read whichever
    // row happened to be current.
    ASSERT_TRUE(list.Locate(QStringLiteral("I_K_ID"), 3));
    EXPECT_EQ(
        list.FieldByName(QStringLiteral("TL_LOPET_LIIK_NIMI"))->AsString(), QStringLiteral("Koondamine"));
    EXPECT_TRUE(list.FieldByName(QStringLiteral("HARID_TASE_NIMI"))->IsNull());
    // The names are read from the common database beside the company's codes.
    ASSERT_TRUE(list.Locate(QStringLiteral("I_K_ID"), 5));
    EXPECT_EQ(list.FieldByName(QStringLiteral("HARID_TASE_NIMI"))->AsString(), QStringLiteral("Kõrgharidus"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("ISIK_DOK_NIMI"))->AsString(), QStringLiteral("Pass"));
    EXPECT_EQ(
        list.FieldByName(QStringLiteral("HARID_TASE_NIMI"))->DisplayName(), QStringLiteral("Haridustase"));
    // The name must follow the code while the row is still being edited, before anything is
    // posted: KORG to POHI changes it at once, and an emptied code gives a null name instead of
    // leaving the old one.
    list.Edit();
    list.FieldByName(QStringLiteral("HARID_TASE_KOOD"))->setAsString(QStringLiteral("POHI"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("HARID_TASE_NIMI"))->AsString(), QStringLiteral("Põhiharidus"));
    list.FieldByName(QStringLiteral("HARID_TASE_KOOD"))->setText(QString());
    EXPECT_TRUE(list.FieldByName(QStringLiteral("HARID_TASE_NIMI"))->IsNull());
    // The edits are dropped so that the row isn't posted when the list moves on to card 3.
    list.Cancel();
    ASSERT_TRUE(list.Locate(QStringLiteral("I_K_ID"), 3));
    EXPECT_EQ(list.FieldByName(QStringLiteral("ISIKU_SEOS_LIIK"))->Text(), QStringLiteral("Töötaja"));

    // The text handlers on values the table may hold.
    list.Edit();
    // Relation 7 has no label, so the number itself is shown, whereas a change reason of 2 is
    // shown as an error word. In the description each control character becomes one blank: \r\n
    // gives two blanks and \t gives one.
    list.FieldByName(QStringLiteral("ISIKU_SEOS_LIIK"))->setAsInteger(7);
    list.FieldByName(QStringLiteral("MUUDAT_KIRJELDUS"))
        ->setAsString(QStringLiteral("Uus\r\nleping\tja amet"));
    list.FieldByName(QStringLiteral("MUUDAT_POHJUS"))->setAsInteger(2);
    EXPECT_EQ(list.FieldByName(QStringLiteral("ISIKU_SEOS_LIIK"))->Text(), QStringLiteral("7"));
    EXPECT_EQ(
        list.FieldByName(QStringLiteral("MUUDAT_KIRJELDUS"))->Text(), QStringLiteral("Uus  leping ja amet"));
    EXPECT_EQ(list.FieldByName(QStringLiteral("MUUDAT_POHJUS"))->Text(), QStringLiteral("Vigane"));
    list.Cancel();

    // The history is read for one card, whose id must be set before opening. Card 1 was seeded
    // with a single version, hence one row.
    cards->quIsikuKaardiAjalugu.ParamByName(QStringLiteral("I_K_ID")).setAsInteger(1);
    cards->quIsikuKaardiAjalugu.Open();
    EXPECT_EQ(cards->quIsikuKaardiAjalugu.FieldByName(QStringLiteral("VERSIOON"))->DisplayName(),
        QStringLiteral("Ver"));
    EXPECT_EQ(cards->quIsikuKaardiAjalugu.RecordCount(), 1);
}

// An employment that ended before the current month is struck out, a
// deleted card also grey unless selected.
TEST_F(PersonCards, CardRowsAreDrawnByStateAndEnd)
{
    // The rows are made up by the query from RDB$DATABASE, Firebird's one-row system table, so no
    // cards have to be stored for the dates and states needed.
    db::Query rows(&dm->dbFirma, &cards->trIsikuKaardid);
    rows.setSQL(QStringLiteral(
        "select 0 as STATE, cast('2024-02-29' as date) as TOOSUHTE_LOPP from RDB$DATABASE union all "
        "select 0, cast('2024-03-01' as date) from RDB$DATABASE union all "
        "select 0, cast(null as date) from RDB$DATABASE union all "
        "select 2, cast(null as date) from RDB$DATABASE"));
    rows.Open();
    // Cells are drawn by row number, so all four rows must be loaded before row 3 can be asked
    // for.
    rows.FetchAll();
    // The day is passed in, which keeps the result independent of the clock. The month of 20 March
    // starts on 1 March: an end on 29 February is struck out, while one on 1 March is not,
    // although that day has passed too.
    const QDate today(2024, 3, 20);
    struct Case {
        int row;
        bool selected, struck, grey;
    };
    for (const Case c :
        { Case { 0, false, true, false }, Case { 1, false, false, false }, Case { 2, false, false, false },
            Case { 3, false, true, true }, Case { 3, true, true, false } }) {
        QStyleOptionViewItem option;
        // The option starts out struck through on purpose. Rows 1 and 2 then prove that the
        // drawing code clears the flag as well as setting it, so a style left over from another
        // row can't show.
        option.font.setStrikeOut(true);
        if (c.selected) option.state |= QStyle::State_Selected;
        // The colour is read before drawing and compared afterwards; the test asks whether it
        // changed, not which grey was used.
        const QColor text = option.palette.color(QPalette::Text);
        TdmIsikuKaardid::DrawIsikudListColumnCell(option, rows, c.row, today);
        EXPECT_EQ(option.font.strikeOut(), c.struck) << c.row;
        EXPECT_EQ(option.palette.color(QPalette::Text) != text, c.grey) << c.row;
    }
}

// The question about differing data is answered with OK, and the card's pension fields must then
// be emptied in memory, with saving left to the user.
TEST_F(PersonCards, APensionAnswerOfOneWhoHasNotJoinedClearsTheCard)
{
    db::Query &row = card(1);
    row.Edit();
    // These three fields alone make the card count as joined, with an end and with the 2010
    // application; the 2014 one stays false because KOG_PENS_ERI_2 is not set.
    row.FieldByName(QStringLiteral("KOG_PENS_ALATES"))->setAsDate(QDate(2010, 1, 1));
    row.FieldByName(QStringLiteral("KOG_PENS_KUNI"))->setAsDate(QDate(2020, 1, 1));
    row.FieldByName(QStringLiteral("KOG_PENS_ERI_1"))->setAsInteger(1);
    // Unsaved, as the card window holds an edit.
    TIKPInfo own = cards->GetCardPensionInfo(row);
    EXPECT_TRUE(own.Valid && own.Joined && own.HasEnd && own.Application2010 && !own.Application2014);

    // Only the person code and Valid are filled in. The answer is thus a proper one that says not
    // joined, which differs from the card; it is not the same as getting no answer.
    TIKPInfo answer;
    answer.PersonCode = QStringLiteral("49002020000");
    answer.Valid = true;
    // Both callbacks are replaced, so the test asks no outside service. The first captures the
    // local answer by reference and must not be called after this test's body has ended.
    cards->QueryPensionRegistry = [&answer](const QString &) { return answer; };
    cards->DescribePensionAnswer = [](const TIKPInfo &) { return QStringLiteral("Ei ole liitunud"); };
    ui::ScriptedScope boxes;
    boxes->answer(ui::mrOk);
    EXPECT_TRUE(cards->CheckCardAgainstRegister(row, true, QStringLiteral("Pension")));
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Ei ole liitunud\r\n\r\nIsikukaardil andmed erinevad, korrigeerime?"));
    // The row stays in edit state: the correction is not posted. The fields become null, not zero
    // or false.
    EXPECT_EQ(row.State(), db::DataSetState::Edit);
    for (const char *name : { "KOG_PENS_ALATES", "KOG_PENS_KUNI", "KOG_PENS_ERI_1", "KOG_PENS_ERI_2" })
        EXPECT_TRUE(row.FieldByName(QLatin1String(name))->IsNull()) << name;
    // This has to come before card(5) below, which replaces the query that row refers to.
    row.Cancel();

    // A card without a person code asks nothing.
    boxes->clearShown();
    EXPECT_FALSE(cards->CheckCardAgainstRegister(card(5), true, QStringLiteral("Pension")));
    EXPECT_TRUE(boxes->shown().empty());
}

// Each card, the answers to the question and the file chooser, and the
// notice line written (or the error and no file).
TEST_F(PersonCards, RegisterNoticesFollowTheCard)
{
    struct Case {
        int card;
        QString question; // the start of it
        QByteArray line; // empty: an error, no file
        QString error;
    };
    // Notices made from a card are named after the current day, so the expected names can't be
    // fixed in the source.
    const QString stamp = QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
    // Card 1 has a person code, so birth date and names stay empty in its line; card 2 has none,
    // so 01.02.1990, Tamm and Jüri take their place. Card 3 holds TLS88 but its line shows TLS_88,
    // the register's code from the classifier.
    const Case cases[] = {
        { 1, QStringLiteral("Koostame töötamise registreerimise"),
            ";R;49002020000;;;;01.03.2024;ATL;;2512;;;;;;;;;\r", {} },
        { 2, QStringLiteral("Koostame töötamise registri muutmiskande"),
            "512;M;;01.02.1990;Tamm;Jüri;15.01.2020;ATL;;2512;;;;;;;;;\r", {} },
        { 3, QStringLiteral("Koostame töötamise registri kande töötamise lõpetamise"),
            "512;T;39001010000;;;;15.01.2020;ATL;;2512;;31.01.2024;TLS_88;;;;;;\r", {} },
        { 5, QStringLiteral("Koostame töötamise registreerimise"), {},
            QStringLiteral("TÖR töötamise liik määratama") },
    };
    // Counts the notices made so far. It gives the expected file number and tells when the folder
    // doesn't exist yet, as that question comes up only for the first file.
    int made = 0;
    for (const Case &c : cases) {
        // A new scope for each card keeps its messages apart, so front() is this card's question
        // and last() its closing message.
        ui::ScriptedScope boxes;
        boxes->answer(ui::mrOk); // the question
        // The failing card gets an answer to the question alone: its error is due before a file is
        // chosen.
        if (!c.line.isEmpty()) {
            if (made == 0) boxes->answer(ui::mrOk); // make the folder
            boxes->answerFile(QDir(folder()).filePath(
                QStringLiteral("ISK-tor-%1-%2.txt").arg(stamp).arg(made + 1, 3, 10, QLatin1Char('0'))));
        }
        try {
            // The occupation code is given with blanks around it and must appear as plain 2512 in
            // the line.
            cards->MakeRegisterNotice(card(c.card), QStringLiteral("TÖR"), QStringLiteral(" 2512 "));
            EXPECT_TRUE(c.error.isEmpty()) << c.card;
        } catch (const EAppError &e) {
            // For cards that should succeed the expected error is empty, so an unexpected
            // exception fails here with its message.
            EXPECT_EQ(e.message(), c.error) << c.card;
        }
        EXPECT_TRUE(boxes->messages().front().text.startsWith(c.question)) << c.card;
        if (c.line.isEmpty()) {
            EXPECT_EQ(files().size(), made) << c.card;
            continue;
        }
        ++made;
        ASSERT_EQ(files().size(), made) << c.card;
        const QString name
            = QStringLiteral("ISK-tor-%1-%2.txt").arg(stamp).arg(made, 3, 10, QLatin1Char('0'));
        EXPECT_EQ(line(name), c.line) << c.card;
        EXPECT_EQ(boxes->last().text,
            QStringLiteral("Töötamise registri kanne salvestatud faili:\r\n")
                + QDir(folder()).filePath(name));
    }
}

// Four attempts share one folder: two cancelled, one with missing data and one with a value that
// can't be written. The count at the end covers them all.
TEST_F(PersonCards, NoticesWithoutTheNeededDataOrCancelledMakeNoFile)
{
    // With the folder already there, the question about making it doesn't come up and the scripts
    // need no answer for it.
    QDir().mkpath(folder());
    // Cancelled at the question, and at the file chooser.
    {
        ui::ScriptedScope boxes;
        boxes->answer(ui::mrCancel);
        cards->MakeRegisterNotice(card(1), QStringLiteral("TÖR"), QString());
        boxes->answer(ui::mrOk).cancelFile();
        cards->MakeRegisterNotice(card(1), QStringLiteral("TÖR"), QString());
        // Nothing left over means that both questions and the file chooser were really shown; a
        // call that returned early would leave its answers unused.
        EXPECT_EQ(boxes->pendingAnswers(), 0u);
    }
    // No person code and no birth date; a name holding the separator.
    ui::ScriptedScope boxes;
    boxes->answer(ui::mrOk);
    try {
        cards->MakeRegisterNotice(card(4), QStringLiteral("TÖR"), QString());
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("Isikukoodi puudumisel on vajalik määrata sünniaeg, eesnimi ja perekonnanimi"));
    }
    // The surname is changed in the row but not saved, so the refusal shows that the notice is
    // made from the row passed in and not from the stored card. Card 2 suits this because, without
    // a person code, its surname is written to the line.
    db::Query &row = card(2);
    row.Edit();
    row.FieldByName(QStringLiteral("PERENIMI"))->setAsString(QStringLiteral("Tamm;Kask"));
    boxes->answer(ui::mrOk).answerFile(QDir(folder()).filePath(QStringLiteral("x.txt")));
    EXPECT_THROW(cards->MakeRegisterNotice(row, QStringLiteral("TÖR"), QString()), EAppError);
    EXPECT_TRUE(files().isEmpty());
}

// A suspension is told to the register as a change of the employment that
// the card in force at its start names; without one, or without a start,
// nothing is written.
TEST_F(PersonCards, ASuspensionNoticeNamesTheEmploymentOfItsStart)
{
    // This date puts card 2 in force from 15 January 2020. It is what the suspension's start is
    // compared with when the employment is looked up.
    companySql(
        QStringLiteral("UPDATE ISIKU_KAARDID SET MUUDAT_JOUST_ALATES = '2020-01-15' WHERE I_K_ID = 2"));
    QDir().mkpath(folder());
    db::Query suspension(&dm->dbFirma, &cards->trIsikuKaardid);
    // The dates are put into the SQL text as they are, so a caller passes either a literal with
    // its own quotes or the word null. The query is closed first because it is reused with new
    // text.
    const auto notice = [&](const char *start, const char *end) {
        suspension.Close();
        suspension.setSQL(
            QStringLiteral("select 2 as I_K_ID, 'PUHK' as TOR_TL_PEAT_KOOD, cast(%1 as date) as "
                           "PEAT_ALATES, cast(%2 as date) as PEAT_KUNI from RDB$DATABASE")
                .arg(QLatin1String(start), QLatin1String(end)));
        suspension.Open();
        return cards->ExportTlPeatumineToTor(suspension);
    };
    ui::ScriptedScope boxes;
    // Two boxes are confirmed and no file name is scripted: unlike a notice made from a card, this
    // one picks its file without a chooser.
    boxes->answer(ui::mrOk).answer(ui::mrOk);
    EXPECT_TRUE(notice("'2024-05-02'", "'2024-05-31'"));
    ASSERT_EQ(files().size(), 1);
    EXPECT_EQ(boxes->messages().front().title, QStringLiteral("Jüri Tamm"));
    // The start date stands in two neighbouring columns, followed by the reason and the end.
    // Person, employment start and kind of work stay empty, as 512 already names the employment.
    EXPECT_EQ(
        line(files().first()), QByteArray("512;M;;;;;;;;;;;;02.05.2024;02.05.2024;PUHK;31.05.2024;;\r"));
    // The helper that returns a line has cut off the line feed, so the full line end is checked on
    // the whole file.
    const QByteArray whole = testsupport::readAll(QDir(folder()).filePath(files().first()));
    EXPECT_TRUE(whole.endsWith("\r\n"));

    // An open suspension; a declined question writes nothing.
    boxes->answer(ui::mrOk).answer(ui::mrOk);
    EXPECT_TRUE(notice("'2024-06-01'", "null"));
    ASSERT_EQ(files().size(), 2);
    EXPECT_EQ(line(files().last()), QByteArray("512;M;;;;;;;;;;;;01.06.2024;01.06.2024;PUHK;;;\r"));
    boxes->answer(ui::mrCancel);
    EXPECT_FALSE(notice("'2024-06-01'", "null"));
    EXPECT_EQ(files().size(), 2);

    // Returns the message as text, with a fixed text when nothing was thrown, so a missing error
    // shows up as a plain mismatch.
    const auto error = [&](const char *start) {
        try {
            notice(start, "null");
        } catch (const EAppError &e) {
            return e.message();
        }
        return QStringLiteral("no error");
    };
    // 31 December 2019 is before the card came into force on 15 January 2020, so there is no
    // employment id to name. A null start fails earlier, with its own message.
    EXPECT_EQ(error("'2019-12-31'"), QStringLiteral("Isiku TÖR ID määratama"));
    EXPECT_EQ(error("null"), QStringLiteral("Töölepingu peatamise alguskuupäev väärtustamata"));
    EXPECT_EQ(files().size(), 2);
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
}

// --- the two choice lists -------------------------------------------------------------------

template <class L> std::unique_ptr<L> newList(db::Transaction *transaction)
{
    // The list is created without an owner, and the unique_ptr takes it over and deletes it at the
    // end of the test.
    return std::unique_ptr<L>(TfmListBaas::NewList<L>(nullptr, 1, transaction));
}

// The rows the list finds by the code and the name typed into its search.
template <class L> int rowsFound(L &list, const QString &code, const QString &name)
{
    // Both fields are set every time, so text from the previous case can't narrow the next search.
    // The rows are fetched in full before counting.
    list.edKood->setText(code);
    list.edNimi->setText(name);
    list.btOtsi->click();
    list.GetDataSet()->FetchAll();
    return list.GetDataSet()->RecordCount();
}

// The list searched by the whole code alone, its row chosen.
template <class L> void chooseByCode(L &list, const QString &code)
{
    // The name has to be cleared: after a search for "põhi" it would still be in the field, and
    // together with the code KORG it would find nothing. StoreSelection takes the current row, so
    // the code should match exactly one.
    list.edKood->setText(code);
    list.edNimi->clear();
    list.btOtsi->click();
    list.StoreSelection();
}

// "arendaja" finds two occupations through the name of their shared type, Tarkvaraarendajad, while
// "test" finds one through its own name, Testija, regardless of case. Blanks around a code are
// ignored and a name of blanks is no condition. Code and name must both match, so 2512 with
// "raamat" finds nothing.
TEST_F(PersonCards, OccupationsAreSearchedByCodeAndByEitherName)
{
    auto list = newList<TfmAmetidList>(&dm->trIsikuKlassif);
    struct Case {
        QString code, name;
        int rows;
    };
    for (const Case &c : { Case { {}, QStringLiteral("arendaja"), 2 }, Case { {}, QStringLiteral("test"), 1 },
             Case { QStringLiteral(" 4311 "), {}, 1 }, Case { {}, QStringLiteral("   "), 3 },
             Case { QStringLiteral("2512"), QStringLiteral("raamat"), 0 } }) {
        EXPECT_EQ(rowsFound(*list, c.code, c.name), c.rows) << c.code.toStdString() << c.name.toStdString();
    }
    chooseByCode(*list, QStringLiteral("4311"));
    EXPECT_EQ(list->ResultCode, QStringLiteral("4311"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Raamatupidaja"));
    // The id is returned beside the code because the code can't stand for it: 2512 belongs to both
    // occupation 1 and occupation 2.
    EXPECT_EQ(list->AmetId, 3);
}

// The name is matched anywhere and without regard to case: "haridus" is inside all three names,
// and "põhi" finds Põhiharidus. Blanks are treated as in the occupation list.
TEST_F(PersonCards, EducationLevelsAreSearchedByCodeAndName)
{
    auto list = newList<TfmHaridusTasemedList>(&dm->trIsikuKlassif);
    struct Case {
        QString code, name;
        int rows;
    };
    for (const Case &c :
        { Case { {}, QStringLiteral("haridus"), 3 }, Case { QStringLiteral(" KORG "), {}, 1 },
            Case { {}, QStringLiteral("  "), 3 }, Case { {}, QStringLiteral("põhi"), 1 } }) {
        EXPECT_EQ(rowsFound(*list, c.code, c.name), c.rows) << c.code.toStdString() << c.name.toStdString();
    }
    chooseByCode(*list, QStringLiteral("KORG"));
    EXPECT_EQ(list->ResultCode, QStringLiteral("KORG"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Kõrgharidus"));
}

} // namespace
