// The employee list from Sindor's menu on the demo company: the demo's
// employees with their captions, a name filter, a card opened from the list
// and changed into a new version that the list then shows, the filter kept
// for the next list, a person class added in its register narrowing the
// list, and the funded-pension check of the listed persons against the
// pension registry (the stand-in on 127.0.0.1, where the demo's
// tolvarini.ini points it while the road runs).

#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/programs/sindor/roads/sindorroads.h"
#include "tests/support/lookups/lookupstandin.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDate>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <gtest/gtest.h>

namespace sindorroad::employeelistroad
{
namespace
{

// The way to the list for all three tests; the first one takes it twice, to see what a reopened
// list remembers.
const QStringList kEmployeeList
    = { QStringLiteral("Isikud"), QStringLiteral("Isikukaardid"), QStringLiteral("Ava (otsi)") };

// Finds the edit by its object name, not its caption. A missing edit gives a text such as "<no
// edNimi>", so a comparison fails and names the edit instead of crashing on null.
QString text(QWidget &window, const char *name)
{
    auto *edit = window.findChild<QLineEdit *>(QLatin1String(name));
    return edit ? edit->text() : QStringLiteral("<no %1>").arg(QLatin1String(name));
}

// Selects what the field holds so that the typing replaces it. An empty value types nothing and
// leaves the old text standing, which is why filter adds a Delete. If the focus is not on a
// QLineEdit, nothing is selected first.
void retype(QWidget &window, const QString &label, const QString &value)
{
    road::clickInto(window, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(value);
}

// The filter typed into its edit and applied with Enter, as the user does.
void filter(QWidget &list, const QString &label, const QString &value)
{
    retype(list, label, value);
    // After retype with an empty value the old filter is still there, selected; Delete removes it
    // so that Enter applies an empty filter.
    if (value.isEmpty()) road::press(Qt::Key_Delete);
    road::press(Qt::Key_Return);
    road::settle();
}

// The chosen row of a modal list, by the text in its column.
road::Boxes::Fill chooseRow(const QString &column, const QString &value, const QString &button)
{
    // Captures by value, because the returned function runs later, when the list opens and the
    // arguments of this call are gone.
    return [=](QWidget &list) {
        QAbstractItemView *rows = road::firstView(list);
        // A failed assertion leaves this lambda but not the test, so the callers go on to check
        // the pending boxes or the text the choice put into the edit.
        ASSERT_TRUE(rows);
        // The rows may arrive after the window does, so standing on one waits up to five seconds
        // for the first.
        ASSERT_TRUE(road::waitFor([&] { return rows->model()->rowCount() > 0; }, 5000));
        ASSERT_TRUE(road::standOn(*rows, column, value))
            << road::column(*rows, column).join(' ').toStdString();
        road::click(list, button);
    };
}

QAbstractItemView &rowsOf(QWidget &list)
{
    QAbstractItemView *rows = road::firstView(list);
    // EXPECT and not ASSERT, since the ASSERT macros return without a value and do not compile in
    // a function that returns one.
    EXPECT_TRUE(rows);
    return *rows;
}

} // namespace

// The steps build on each other: the filter leaves one person, her card is opened and saved as
// version 2, the open list and the card's history are checked against it, and the reopened list
// has to remember the filter typed last.
TEST(SindorRoad, AnEmployeeFoundInTheListIsChangedIntoANewVersion)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = sindor.boxes();

    sindor.menu(kEmployeeList);
    QWidget *list = sindor.activeWindow();
    ASSERT_TRUE(list) << seen(sindor).toStdString();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Isikukaardid"));
    QAbstractItemView &rows = rowsOf(*list);
    // Waits for the full list of 12, so that the filters below narrow loaded rows and do not meet
    // a list still filling.
    ASSERT_TRUE(road::waitFor([&] { return rows.model()->rowCount() == 12; }, 5000))
        << rows.model()->rowCount();
    const QStringList captions = road::headers(rows);
    for (const char *caption :
        { "ID", "Ver", "Seisund", "Perenimi", "Eesnimi", "Isikukood", "Töötab alates" })
        EXPECT_TRUE(captions.contains(QString::fromUtf8(caption))) << captions.join('|').toStdString();
    EXPECT_TRUE(road::column(rows, QStringLiteral("Perenimi")).contains(QStringLiteral("Jõgi")));

    // The surname, and the whole name in either order, find the person.
    for (const char *name : { "Kuusk", "Kadri Kuusk", "kuusk kadri" }) {
        SCOPED_TRACE(name);
        // The order of the names matters later: "kuusk kadri" comes last, stays in force for the
        // checks after saving, and is the text the reopened list must show.
        filter(*list, QStringLiteral("Nimi"), QString::fromUtf8(name));
        EXPECT_EQ(road::column(rows, QStringLiteral("Perenimi")), QStringList { QStringLiteral("Kuusk") });
    }

    ASSERT_TRUE(road::standOn(rows, QStringLiteral("Perenimi"), QStringLiteral("Kuusk")));
    road::click(*list, QStringLiteral("Ava"));
    QWidget *card = sindor.activeWindow();
    // Comparing with list catches an Ava that opened nothing, when the list would still be the
    // active window.
    ASSERT_TRUE(card && card != list) << seen(sindor).toStdString();
    EXPECT_TRUE(card->windowTitle().contains(QStringLiteral("Kadri Kuusk")))
        << card->windowTitle().toStdString();
    EXPECT_TRUE(road::showTab(*card, QStringLiteral("Makseviisid")));
    EXPECT_TRUE(road::showTab(*card, QStringLiteral("Palgapaketid")));
    EXPECT_FALSE(road::showTab(*card, QStringLiteral("Töölepingu peatamised")));

    // Muuda asks for the reason of the change, so the answer is queued before the click: the
    // reason is picked in the box and Ok confirms it.
    boxes.answer(QStringLiteral("Ok"),
        [](QWidget &reason) { road::click(reason, QStringLiteral("Andmete muutumine / täiendamine")); });
    road::click(*card, QStringLiteral("Muuda"));
    // Stops here if the reason was never asked for, as the typing below needs a card opened for
    // changes.
    ASSERT_EQ(boxes.pending(), 0) << seen(sindor).toStdString();
    retype(*card, QStringLiteral("Telefon"), QStringLiteral("+372 5550 1234"));
    retype(*card, QStringLiteral("Muudatused jõustuvad alates"), QStringLiteral("01.02.2026"));
    road::clickInto(*card, QStringLiteral("Muudatuste alusdokumendid"));
    road::type(QStringLiteral("Uus telefoninumber"));
    road::click(*card, QStringLiteral("Salvesta"));
    EXPECT_EQ(boxes.pending(), 0) << seen(sindor).toStdString();

    // Saving a change adds a row under the same I_K_ID instead of overwriting the old one. Sorted
    // by VERSIOON, index 0 is the replaced card and index 1 the new one.
    const auto versions
        = sindor.companyRows(QStringLiteral("SELECT VERSIOON, STATE, TEL, MUUDAT_JOUST_ALATES FROM "
                                            "ISIKU_KAARDID WHERE I_K_ID = 3 ORDER BY VERSIOON"));
    ASSERT_EQ(versions.size(), 2) << seen(sindor).toStdString();
    EXPECT_EQ(versions[0][1].toInt(), 1); // replaced
    EXPECT_EQ(versions[1][1].toInt(), 0);
    EXPECT_EQ(versions[1][2].toString().trimmed(), QStringLiteral("+372 5550 1234"));
    // The date typed as 01.02.2026 is the first of February, day before month.
    EXPECT_EQ(versions[1][3].toDate(), QDate(2026, 2, 1));

    // The open list shows the valid version now, not the replaced one.
    EXPECT_TRUE(road::waitFor(
        [&] { return road::column(rows, QStringLiteral("Ver")) == QStringList { QStringLiteral("2") }; },
        3000))
        << road::column(rows, QStringLiteral("Ver")).join(' ').toStdString();
    // The name filter still holds, so the column has a single value, and it must be the new number
    // without a reload by hand.
    EXPECT_EQ(
        road::column(rows, QStringLiteral("Telefon")), QStringList { QStringLiteral("+372 5550 1234") });

    // The replaced version opens from the card's history beside the saved one.
    boxes.handle([](QWidget &history) {
        QAbstractItemView *versionRows = road::firstView(history);
        ASSERT_TRUE(versionRows);
        // Version 1 is picked on purpose: version 2 is already open as the card whose history this
        // is.
        ASSERT_TRUE(road::standOn(*versionRows, QStringLiteral("Ver"), QStringLiteral("1")));
        road::click(history, QStringLiteral("Ava"));
    });
    road::click(*card, QStringLiteral("Ajalugu"));
    EXPECT_EQ(boxes.pending(), 0) << seen(sindor).toStdString();
    // Three windows: the list, the card just saved, and the replaced version opened from its
    // history.
    EXPECT_EQ(sindor.main().MdiArea->subWindowList().size(), 3) << seen(sindor).toStdString();

    // Closed and opened again, the list starts with the last filter.
    list->close();
    // Lets the closing finish before the menu is used again. The reference rows belonged to the
    // closed list, so the reopened one is read through rowsOf afresh.
    road::settle();
    sindor.menu(kEmployeeList);
    QWidget *again = sindor.activeWindow();
    ASSERT_TRUE(again && again->windowTitle() == QStringLiteral("Isikukaardid"));
    EXPECT_EQ(text(*again, "edNimi"), QStringLiteral("kuusk kadri"));
    EXPECT_EQ(
        road::column(rowsOf(*again), QStringLiteral("Perenimi")), QStringList { QStringLiteral("Kuusk") });
}

// A class is made in its register, two persons are put in it by SQL, and the list is then narrowed
// three ways: by part of the class name, by its id, and by choosing it from the register.
TEST(SindorRoad, APersonClassAddedInItsRegisterNarrowsTheEmployeeList)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = sindor.boxes();

    // The handlers stand in the order the boxes open. Lisa, clicked in this first one, brings up
    // the form the second fills; after that the register closes itself so that the menu call can
    // end.
    boxes.handle([](QWidget &classes) {
        road::click(classes, QStringLiteral("Lisa"));
        classes.close();
    });
    boxes.handle([](QWidget &form) {
        road::clickInto(form, QStringLiteral("Nimi"));
        // The apostrophe is deliberate: it would end a quoted SQL text if passed on as it is, so
        // both the saving here and the filter "o'brien" below are tried with it.
        road::type(QStringLiteral("Lao O'Brien meeskond"));
        road::click(form, QStringLiteral("OK"));
    });
    sindor.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Isikukaartide klassifikaatorid") });
    const auto stored
        = sindor.companyRows(QStringLiteral("SELECT I_K_KLASS_ID, I_K_KLASS_NIMI FROM I_K_KLASSID"));
    // Exactly one row is expected, so the register has to be empty before this test adds to it.
    ASSERT_EQ(stored.size(), 1) << seen(sindor).toStdString();
    EXPECT_EQ(stored[0][1].toString(), QStringLiteral("Lao O'Brien meeskond"));
    // The id is given on saving, so it is read back and used for the inserts, as a typed filter
    // and as the text the chooser must leave.
    const int classId = stored[0][0].toInt();
    // Two warehouse workers are put in the class as a colleague would.
    for (int person : { 5, 6 })
        road::companySql(QStringLiteral("INSERT INTO ISIKU_K_KLASS (I_K_ID, I_K_KLASS_ID) VALUES (%1, %2)")
                             .arg(person)
                             .arg(classId));

    sindor.menu(kEmployeeList);
    QWidget *list = sindor.activeWindow();
    ASSERT_TRUE(list) << seen(sindor).toStdString();
    QAbstractItemView &rows = rowsOf(*list);
    // The same field takes part of the name in any case or the bare id, and both must find persons
    // 5 and 6, Mets and Põld.
    for (const QString &typed : { QStringLiteral("o'brien"), QString::number(classId) }) {
        SCOPED_TRACE(typed.toStdString());
        filter(*list, QStringLiteral("Klassif"), typed);
        QStringList names = road::column(rows, QStringLiteral("Perenimi"));
        names.sort();
        EXPECT_EQ(names, (QStringList { QStringLiteral("Mets"), QStringLiteral("Põld") }))
            << seen(sindor).toStdString() << text(*list, "edIsikuKlassFilt").toStdString();
    }

    // The class chosen with the filter's button from its register.
    filter(*list, QStringLiteral("Klassif"), QString());
    // Back to all 12 first, so that the two rows at the end can come only from the class chosen in
    // the register.
    EXPECT_EQ(rows.model()->rowCount(), 12);
    boxes.handle(chooseRow(
        QStringLiteral("Isikute klass"), QStringLiteral("Lao O'Brien meeskond"), QStringLiteral("OK")));
    road::clickInto(*list, QStringLiteral("Klassif"));
    // Alt+Down opens the register for the edit that has the focus, hence the click into it just
    // before; the handler is already queued by then.
    road::press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(boxes.pending(), 0) << seen(sindor).toStdString();
    // The choice leaves the id in the edit, not the class name, and the list is narrowed only when
    // Otsi is clicked.
    EXPECT_EQ(text(*list, "edIsikuKlassFilt"), QString::number(classId));
    road::click(*list, QStringLiteral("Otsi"));
    EXPECT_EQ(rows.model()->rowCount(), 2);
}

// Compares the cards before and after the check: those that differ from the registry are read
// first, the check must name exactly them and correct them, and a second run must find nothing.
TEST(SindorRoad, ThePensionCheckCorrectsTheListedCardsTheRegistryTellsOtherwise)
{
    lookupstandin::LookupStandIn standIn;
    lookupstandin::WriteServiceSettings(road::Demo::get().binDir(), standIn.url());
    struct Unset {
        ~Unset() { lookupstandin::WriteServiceSettings(road::Demo::get().binDir(), QString()); }
    } unset;
    // Everybody has been in the scheme since 2012, as the demo's cards say
    // of all but one.
    standIn.setAnswer(lookupstandin::kPensionPath,
        lookupstandin::Xml(R"(<R><P CONTRIBUTION_BEGIN_DATE="20120101" Y_2010="N" Y_2014_2017="N"/></R>)"));

    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = sindor.boxes();
    // The null test is needed because in SQL a null compared with <> is not true, and a card
    // without a date would be left out. The query serves twice: to find the cards to correct, and
    // to show that none remain.
    const QString notJoined = QStringLiteral("SELECT I_K_ID FROM ISIKU_KAARDID WHERE STATE = 0 AND "
                                             "(KOG_PENS_ALATES IS NULL OR KOG_PENS_ALATES <> '2012-01-01')");
    QStringList differing;
    for (const QVariantList &row : sindor.companyRows(
             QStringLiteral(
                 "SELECT TRIM(EESNIMI) || ' ' || TRIM(PERENIMI) FROM ISIKU_KAARDID WHERE I_K_ID IN (")
             + notJoined + QStringLiteral(") ORDER BY PERENIMI, EESNIMI")))
        differing << QStringLiteral("* ") + row.value(0).toString();
    // Guards against an empty run: with nobody differing, the check would have nothing to correct.
    ASSERT_TRUE(differing.contains(QStringLiteral("* Margus Kivi"))) << differing.join(' ').toStdString();

    sindor.menu(kEmployeeList);
    QWidget *list = sindor.activeWindow();
    ASSERT_TRUE(list) << seen(sindor).toStdString();
    // The check goes through the listed persons, so all 12 rows must be there before it starts.
    ASSERT_TRUE(road::waitFor([&] { return rowsOf(*list).model()->rowCount() == 12; }, 5000));
    boxes.answer(QStringLiteral("OK"));
    road::windowMenu(
        *list, { QStringLiteral("Dokument"), QStringLiteral("Kontrolli isikute kogumispensioni infot") });
    EXPECT_EQ(boxes.pending(), 0);
    EXPECT_EQ(standIn.requests(lookupstandin::kPensionPath).size(), 12);
    // The box's lines are apart by CR LF.
    EXPECT_TRUE(seen(sindor)
                    .remove(QLatin1Char('\r'))
                    .endsWith(QStringLiteral("Kogumispensioni andmed muutusid:\n")
                        + differing.join(QLatin1Char('\n'))))
        << seen(sindor).toStdString();
    // The box only tells of the changes; this shows that they reached the cards in the database.
    EXPECT_TRUE(sindor.companyRows(notJoined).isEmpty());

    // Asked again, nothing differs and nothing is shown.
    const int shown = sindor.boxes().seenTexts().size();
    // No answer is queued this time, as no box is expected; the count of texts seen has to stay as
    // it was.
    road::windowMenu(
        *list, { QStringLiteral("Dokument"), QStringLiteral("Kontrolli isikute kogumispensioni infot") });
    EXPECT_EQ(standIn.requests(lookupstandin::kPensionPath).size(), 24);
    EXPECT_EQ(sindor.boxes().seenTexts().size(), shown) << seen(sindor).toStdString();
}

} // namespace sindorroad::employeelistroad
