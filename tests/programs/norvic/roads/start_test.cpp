// Norvic started as its main starts it, on the demo: sign-in, the company
// chosen in the chooser, the title and menus of the open company, and back.

#include "common/dbcore/maindata.h"
#include "common/shell/linkmessenger.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "warehouse/documents/ldokwindow.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QAction>
#include <QDate>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad
{

// The entries of an "Uus" submenu as "group/kind", each checked to be
// enabled exactly when the class's document window is installed.
QStringList NewDocEntries(road::Norvic &norvic, const QStringList &path, bool installed)
{
    // Entries are collected in menu order, groups first and kinds within them, so a caller that
    // compares the whole list also checks the order.
    QStringList entries;
    QAction *item = norvic.menuAction(path);
    // The path may lead nowhere or to a plain command with no submenu. Both record a failure and
    // return an empty list. ADD_FAILURE with a return is used because gtest's ASSERT macros need a
    // function that returns void.
    if (!item || !item->menu()) {
        ADD_FAILURE() << "no submenu " << path.join(QLatin1Char('/')).toStdString();
        return entries;
    }
    EXPECT_TRUE(item->isEnabled()) << path.join(QLatin1Char('/')).toStdString();
    for (QAction *group : item->menu()->actions()) {
        // A kind may sit straight in the submenu without a group. It is then handled as a list of
        // one, and its entry gets no prefix: "Ostutarne" under "Ost" becomes "Ost/Ostutarne", on
        // its own it stays "Ostutarne".
        const QList<QAction *> kinds = group->menu() ? group->menu()->actions() : QList<QAction *> { group };
        for (QAction *kind : kinds) {
            entries << (group->menu() ? group->text() + QLatin1Char('/') : QString()) + kind->text();
            EXPECT_EQ(kind->isEnabled(), installed) << kind->text().toStdString();
        }
    }
    return entries;
}

QStringList TopCaptions(const TfmMainLadu &main)
{
    // Hidden menus are skipped, so the result is what the user sees, in menu bar order. Captions
    // keep their mnemonic sign, which is why the callers look for "&Dokument" and not "Dokument".
    QStringList captions;
    for (QAction *top : main.menuBar()->actions())
        if (top->isVisible()) captions << top->text();
    return captions;
}

TEST(NorvicRoad, SignsInOpensTheCompanyAndGoesBack)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmMainLadu &main = norvic.main();

    // The menu in force tells the two states of the main window apart: MainMenu1 while a company
    // is open, AlgMenu while none is. The addresses are compared, so a second menu with the same
    // captions would not pass.
    EXPECT_EQ(main.ActiveMainMenu(), &main.MainMenu1);
    const QString title = main.windowTitle();
    // Both ends of the title are asserted before the name is cut out of it, since the cut below
    // counts on this prefix and suffix being there.
    ASSERT_TRUE(title.startsWith(QStringLiteral("DEMO1-"))) << title.toStdString();
    ASSERT_TRUE(title.endsWith(QStringLiteral(" :: Tolvar Ladu"))) << title.toStdString();
    // Six is the length of "DEMO1-" and the suffix has 15 characters. A title "DEMO1-Firma ::
    // Tolvar Ladu" has 26, so mid(6, 26 - 6 - 15) takes the five letters of "Firma". A sign-in to
    // a company whose code has another length needs another number here.
    const QString fullName = title.mid(6, title.size() - 6 - int(QStringLiteral(" :: Tolvar Ladu").size()));
    EXPECT_FALSE(fullName.isEmpty());
    // The name is compared with the status bar and not with a fixed text, so the demo company can
    // be renamed without touching this test.
    EXPECT_EQ(main.StatusText(1), fullName);
    EXPECT_FALSE(main.StatusText(0).trimmed().isEmpty());
    EXPECT_TRUE(main.StatusText(2).isEmpty());

    // With a company open just the presence of these captions is checked. Further menus may stand
    // beside them, such as "Tööprotsess", which later tests use.
    const QStringList top = TopCaptions(main);
    for (const char *caption :
        { "Süsteem", "&Dokument", "Dokumendid", "Baasandmed", "Aruanded", "Aknad", "Välju" })
        EXPECT_TRUE(top.contains(QString::fromUtf8(caption))) << caption;
    // The company's kinds under their menu groups, an inactive one left out.
    EXPECT_EQ(
        NewDocEntries(norvic,
            { QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus") }, true),
        (QStringList { QStringLiteral("Ost/Ost"), QStringLiteral("Ost/Ostu tagastus"),
            QStringLiteral("Ost/Ostutarne"), QStringLiteral("Ost/Ostutellimus"),
            QStringLiteral("Müük/Müügiarve"), QStringLiteral("Müük/Eksport"),
            QStringLiteral("Müük/Jaemüük, Tallinna kauplus"), QStringLiteral("Müük/Jaemüük, Tartu kauplus"),
            QStringLiteral("Müük/Sularahamüük"), QStringLiteral("Müük/Koondarve"),
            QStringLiteral("Müük/Müük"), QStringLiteral("Müük/Müük EL-i"),
            QStringLiteral("Müük/Müügi tagastus"), QStringLiteral("Müük/Müügitarne"),
            QStringLiteral("Müük/Müügitellimus"), QStringLiteral("Müük/Saateleht"),
            QStringLiteral("Laosisesed/Inventuuri puudujääk"),
            QStringLiteral("Laosisesed/Inventuuri ülejääk"), QStringLiteral("Laosisesed/Liikumine"),
            QString::fromUtf8("Laosisesed/Väljastus") }));
    // As with the warehouse kinds above, the whole list is compared: a kind added, removed,
    // renamed or moved in the demo's data has to be followed here.
    EXPECT_EQ(
        NewDocEntries(norvic,
            { QStringLiteral("Dokumendid"), QStringLiteral("Kassadokument"), QStringLiteral("Uus") }, true),
        (QStringList { QStringLiteral("Kassaorderid/Kassa sissetulek"),
            QStringLiteral("Kassaorderid/Kassa väljaminek") }));

    // The entry is looked up and checked for being enabled before it is chosen, so a disabled
    // register is reported as such and not just as a window that did not open.
    QAction *partners = norvic.menuAction({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    ASSERT_TRUE(partners);
    EXPECT_TRUE(partners->isEnabled());
    // The shared partner register opens from the warehouse menu.
    QString opened;
    // The handler has to be in place before the menu is chosen: it fills a local by reference, and
    // that local is read as soon as menu() returns.
    norvic.boxes().handle([&](QWidget &list) {
        // The class name comes from the window's own meta object, so it names the real class even
        // though the handler sees a plain QWidget.
        opened = QString::fromLatin1(list.metaObject()->className());
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });
    EXPECT_EQ(opened, QStringLiteral("TfmPartneridList"));

    // "Vali firma" closes the company and shows the chooser; Cancel leaves
    // the program without a company.
    norvic.boxes().answer(QStringLiteral("Loobu"));
    norvic.menu({ QStringLiteral("Süsteem"), QStringLiteral("Vali firma") });
    EXPECT_EQ(main.ActiveMainMenu(), &main.AlgMenu);
    EXPECT_EQ(main.windowTitle(), QStringLiteral("Tolvar Ladu"));
    EXPECT_EQ(main.StatusText(1), QStringLiteral("firma pole aktiivne"));
    // The connection is checked by itself, because the menu, title and status text could all
    // change while the company's database stayed open.
    EXPECT_FALSE(dmTolvarMainData->dbFirma.Connected());
    // Here the list must match exactly. With no company open, a menu that stays visible by mistake
    // would offer commands that have nothing to work on.
    EXPECT_EQ(TopCaptions(main), (QStringList { QStringLiteral("Süsteem"), QStringLiteral("Välju") }));

    // Closing asks once; No keeps the window.
    norvic.boxes().answer(QStringLiteral("Ei"));
    // close() gives false when the window stays. The texts seen since the start were not cleared,
    // so the question is searched for among them all and not expected to be the only one.
    EXPECT_FALSE(norvic.close());
    EXPECT_TRUE(main.isVisible());
    EXPECT_TRUE(norvic.boxes()
                    .seenTexts()
                    .join(QLatin1Char('\n'))
                    .contains(QStringLiteral("Kas soovid töö lõpetada?")));
}

// "Vali firma" takes the keyboard at once: Enter in the empty code lists
// every company of the user, each name whole on its line, and Enter again
// opens the first.
TEST(NorvicRoad, TheCompanyChooserListsTheCompaniesOnEnterAndOpensOneOnTheNext)
{
    road::Norvic norvic;
    // An empty company code signs the user in without opening a company, which the assertion on
    // AlgMenu confirms before the chooser is called up.
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QString());
    TfmMainLadu &main = norvic.main();
    ASSERT_EQ(main.ActiveMainMenu(), &main.AlgMenu);

    QString focusedAtStart;
    QStringList codes, names;
    bool namesWhole = false;
    norvic.boxes().handle([&](QWidget &chooser) {
        road::settle(20);
        // Focus is read before the first key is pressed and without any click, so it shows where
        // the chooser itself put the keyboard.
        if (QWidget *at = road::focused()) focusedAtStart = at->objectName();
        road::press(Qt::Key_Return);
        road::settle(20);
        // If the grid is not found, the lists stay empty and namesWhole stays false, so the
        // expectations after the menu call fail and nothing is dereferenced.
        auto *grid = chooser.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        if (grid) {
            codes = road::column(*grid, QStringLiteral("KOOD"));
            names = road::column(*grid, QStringLiteral("NIMI"));
            const QFontMetrics metrics(grid->font());
            // The name column is found by its header, since its position is not fixed here. A
            // missing column, or a list without names, leaves namesWhole false, so the loop below
            // cannot pass by having nothing to measure.
            int nameColumn = -1;
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->headerData(c, Qt::Horizontal).toString() == QLatin1String("NIMI"))
                    nameColumn = c;
            namesWhole = nameColumn >= 0 && !names.isEmpty();
            // A name must fit its column with eight pixels to spare. One that is 120 pixels wide
            // passes in a column of 128 and fails in one of 127.
            for (const QString &name : names)
                if (metrics.horizontalAdvance(name) + 8 > grid->columnWidth(nameColumn)) namesWhole = false;
        }
        // The second Enter is pressed with or without a grid, as it is the step that should open
        // the company and end the chooser.
        road::press(Qt::Key_Return);
    });
    norvic.menu({ QStringLiteral("Süsteem"), QStringLiteral("Vali firma") });

    EXPECT_EQ(focusedAtStart, QStringLiteral("edKood"));
    // Code values may come padded with blanks, which would fail the exact comparison below.
    for (QString &code : codes)
        code = code.trimmed();
    EXPECT_EQ(codes, (QStringList { QStringLiteral("DEMO1"), QStringLiteral("DEMO2") }));
    EXPECT_TRUE(namesWhole) << names.join(QLatin1Char(',')).toStdString();
    // The company may finish opening after the chooser has gone, so the main menu is waited for
    // before the title is read.
    ASSERT_TRUE(road::waitFor([&] { return main.ActiveMainMenu() == &main.MainMenu1; }))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(main.windowTitle().startsWith(QStringLiteral("DEMO1-"))) << main.windowTitle().toStdString();
}

// A link of another program for the open company runs its command; one for
// another company is dropped without a word.
TEST(NorvicRoad, LinksForTheOpenCompanyRunTheirCommand)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmMainLadu &main = norvic.main();
    // Texts left from the sign-in are dropped, so that the counts below speak of the links alone.
    norvic.boxes().clearSeen();

    norvic.boxes().answer(QStringLiteral("OK"));
    // The parameters go in as one string joined by "&" and are shown one to a line: "A=1&B=2"
    // comes out as "A=1" and "B=2", each ended by a newline.
    main.OnLinkReceived(QStringLiteral("RASTEL"), QStringLiteral("DEMO1"),
        MakeLinkText(QStringLiteral("NORVIC"), QStringLiteral("DEMO1"), QStringLiteral("XYZ"),
            QStringLiteral("A=1&B=2"), true));
    // The command's message may come after OnLinkReceived has returned. Once no queued answer is
    // pending, the message has been shown and answered.
    ASSERT_TRUE(road::waitFor([&] { return norvic.boxes().pending() == 0; }));
    ASSERT_EQ(norvic.boxes().seen().size(), 1);
    EXPECT_EQ(norvic.boxes().seen()[0].text, QStringLiteral("TS: Message: XYZ?A=1\nB=2\n"));

    main.OnLinkReceived(QStringLiteral("RASTEL"), QStringLiteral("DEMO2"),
        MakeLinkText(
            QStringLiteral("NORVIC"), QStringLiteral("DEMO2"), QStringLiteral("XYZ"), QString(), true));
    // A dropped link leaves nothing to wait for, so the event loop is given a fixed time in which
    // a wrong message could appear. The count stays at one because the first message was not
    // cleared.
    road::settle(200);
    EXPECT_EQ(norvic.boxes().seen().size(), 1)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The link is not kept for later either, so opening the other company afterwards would find
    // nothing waiting in PendingLink.
    EXPECT_TRUE(main.PendingLink.isEmpty());
    EXPECT_EQ(main.ActiveMainMenu(), &main.MainMenu1);
}

// A link for a document: one the demo's books hold opens in the warehouse
// document window; a number of no document is said so.
TEST(NorvicRoad, ALinkForAWarehouseDocumentGoesToTheRouter)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmMainLadu &main = norvic.main();
    // The number is read from the books and not written into the test. The lowest one is taken, so
    // each run on the same data uses the same document, and its id is fetched along to identify
    // the window's content later.
    const auto numbers = norvic.companyRows(QStringLiteral(
        "SELECT FIRST 1 DOK_NR, L_DOK_HEAD_ID FROM L_DOK_HEAD WHERE DOK_TYYP_KOOD = 'LADU' AND "
        "TEH_LIIK_KOOD = 'MYYK' AND STATE = 0 ORDER BY DOK_NR"));
    ASSERT_EQ(numbers.size(), 1);
    // Just the number differs between the two links; 987654 gives "DOK_NR=987654&DOK_TYYP=LADU".
    // The type matches the one the query above selects by.
    auto link = [&](const QString &number) {
        main.OnLinkReceived(QStringLiteral("RASTEL"), QStringLiteral("DEMO1"),
            MakeLinkText(QStringLiteral("NORVIC"), QStringLiteral("DEMO1"), QStringLiteral("LDOK"),
                QStringLiteral("DOK_NR=%1&DOK_TYYP=LADU").arg(number), true));
    };

    link(numbers[0][0].toString());
    // The cast gives null for another kind of window and for none, so the wait ends when a
    // warehouse document window is the active one.
    ASSERT_TRUE(road::waitFor([&] { return qobject_cast<TfmLDokMDI *>(norvic.activeWindow()) != nullptr; }))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The head id is compared and not the number, which proves that the window holds the very row
    // the query found.
    EXPECT_EQ(qobject_cast<TfmLDokMDI *>(norvic.activeWindow())->HeadId(), numbers[0][1].toInt());

    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    // This works as long as no warehouse document in the demo's books carries this number.
    link(QStringLiteral("987654"));
    ASSERT_TRUE(road::waitFor([&] { return norvic.boxes().pending() == 0; }));
    ASSERT_EQ(norvic.boxes().seen().size(), 1);
    EXPECT_TRUE(norvic.boxes().seen()[0].text.contains(QStringLiteral("Ei leia dokumenti LADU nr.987654")))
        << norvic.boxes().seen()[0].text.toStdString();
}

// The demo's sales agents in their register, and one typed by its surname
// into the task list's agent box, chosen in the agents list the finder opens.
TEST(NorvicRoad, TheDemoAgentsAreListedAndOneIsChosenByName)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = norvic.boxes();
    QStringList firstNames, surnames;
    // Both columns are copied as text before the window closes, so nothing below depends on the
    // grid any more.
    boxes.handle([&](QWidget &list) {
        QList<QAbstractItemView *> grids = road::views(list);
        if (!grids.isEmpty()) {
            firstNames = road::column(*grids.first(), QStringLiteral("Eesnimi"));
            surnames = road::column(*grids.first(), QStringLiteral("Perekonnanimi"));
        }
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Agendid") });
    // The two lists run in parallel by row: the first row is Margus Kask, the second Kadri Tamm.
    EXPECT_EQ(surnames, (QStringList { QStringLiteral("Kask"), QStringLiteral("Tamm") }));
    EXPECT_EQ(firstNames, (QStringList { QStringLiteral("Margus"), QStringLiteral("Kadri") }));

    norvic.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Ülesanded") });
    QWidget *tasks = norvic.activeWindow();
    ASSERT_TRUE(tasks);
    QString chooser;
    QStringList offered;
    // The callback notes the title and rows while the list is open, and the OK queued with it
    // accepts the agent found.
    boxes.answer(QStringLiteral("OK"), [&](QWidget &list) {
        chooser = list.windowTitle();
        QList<QAbstractItemView *> grids = road::views(list);
        if (!grids.isEmpty()) offered = road::column(*grids.first(), QStringLiteral("Perekonnanimi"));
    });
    road::clickInto(*tasks, QStringLiteral("Kliendihaldur"));
    // The surname is typed in lower case on purpose: "kask" has to find "Kask", and the expected
    // list of one shows that Tamm was filtered out.
    road::type(QStringLiteral("kask"));
    // Alt+Down opens the finder from the box. No pending answer right after it means the list came
    // up and was answered within the key press.
    road::press(Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(chooser, QStringLiteral("Agendid"));
    EXPECT_EQ(offered, QStringList { QStringLiteral("Kask") });

    // The box holds the partner's id and shows the name in its tooltip, so the expected text is
    // looked up in the database. Exactly one row is required, as a second Kask would make the
    // expected id ambiguous.
    const auto agent = norvic.companyRows(
        QStringLiteral("SELECT PART_ID FROM PARTNER WHERE TYYP_KOOD = 2 AND JUHT_PERE = 'Kask'"));
    ASSERT_EQ(agent.size(), 1);
    auto *box = qobject_cast<QLineEdit *>(road::field(*tasks, QStringLiteral("Kliendihaldur")));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->text(), agent[0][0].toString());
    EXPECT_EQ(box->toolTip(), QStringLiteral("Margus Kask"));
}

// An account manager's task: the list opened from the menus, a new task typed
// into its form with the partner's name, which the warehouse finder turns
// into the partner, and saved.
TEST(NorvicRoad, ATaskIsAddedForAPartnerTypedByName)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = norvic.boxes();
    norvic.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Ülesanded") });
    QWidget *list = norvic.activeWindow();
    ASSERT_TRUE(list);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Ülesanded"));
    // The demo's tasks, done or not, with their partners.
    {
        QList<QTableView *> grids = list->findChildren<QTableView *>();
        ASSERT_FALSE(grids.isEmpty());
        QTableView &grid = *grids.first();
        // Rows may arrive after the window is shown, hence the wait. At least two are asked for
        // and not exactly two, since this test saves a task of its own and other tasks do no harm.
        ASSERT_TRUE(road::waitFor([&] { return grid.model() && grid.model()->rowCount() >= 2; }, 3000));
        const QStringList subjects = road::column(grid, QStringLiteral("Teema"));
        const QStringList partners = road::column(grid, QStringLiteral("Partner"));
        const struct {
            const char *subject, *partner;
        } tasks[] = {
            { "Aastalepingu pikendamine 2027", "Vooremaa Mööbel" },
            { "Hinnapäring talvekaupadele", "Pärnu Rannahotell" },
        };
        for (const auto &task : tasks) {
            // Tasks are found by subject, so their order does not matter. A missing one gives -1
            // and stops the test here, before its partner is looked up.
            const qsizetype row = subjects.indexOf(QString::fromUtf8(task.subject));
            ASSERT_GE(row, 0) << task.subject << " not in " << subjects.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(partners.value(row), QString::fromUtf8(task.partner));
        }
    }

    QString formTitle;
    boxes.handle([&](QWidget &form) {
        formTitle = form.windowTitle();
        road::clickInto(form, QStringLiteral("Teema"));
        road::type(QStringLiteral("Hinnapakkumine kevadeks"));
        // The date is typed as day, month, year; 15.01.2026 must be stored as QDate(2026, 1, 15),
        // which the query below confirms.
        road::clickInto(form, QStringLiteral("Kuupäev"));
        road::type(QStringLiteral("15.01.2026"));
        road::clickInto(form, QStringLiteral("Partner"));
        road::type(QStringLiteral("Põhjala Ehitus"));
        // Leaving the field with Tab lets the typed name be turned into a partner before the form
        // is saved.
        road::press(Qt::Key_Tab);
        road::click(form, QStringLiteral("Salvesta"));
    });
    road::click(*list, QStringLiteral("Lisa"));
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(formTitle, QStringLiteral("Ülesanne"));

    // The join goes through PART_ID, so a task saved with the bare name and no partner gives no
    // row and fails the count, as does a task saved twice.
    const auto rows = norvic.companyRows(
        QStringLiteral("SELECT T.KUUPAEV, P.NIMI FROM PART_TODO T JOIN PARTNER P ON P.PART_ID = T.PART_ID "
                       "WHERE T.TEEMA = 'Hinnapakkumine kevadeks'"));
    ASSERT_EQ(rows.size(), 1) << boxes.seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows[0][0].toDate(), QDate(2026, 1, 15));
    EXPECT_EQ(rows[0][1].toString().trimmed(), QStringLiteral("Põhjala Ehitus"));
}

// The warehouse program's own small windows open from its menus.
TEST(NorvicRoad, TheSmallWarehouseWindowsOpenFromTheMenus)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    const struct {
        QStringList path;
        const char *title;
        const char *shows; // a text the window shows, or none
        // The default lets a case without an edit form leave this field out, as the last two do.
        const char *form = nullptr; // the edit form its "Lisa" opens, or none
    } cases[] = {
        { { QStringLiteral("Baasandmed"), QStringLiteral("Agendid") }, "Agendid", nullptr, "Agendi andmed" },
        { { QStringLiteral("Süsteem"), QStringLiteral("Kaugmüügipiirkonnad kmkr") },
            "Kaugmüügipiirkonnnad kmkr", nullptr, "Kaugmüügipiirkond kmkr" },
        { { QStringLiteral("Süsteem"), QStringLiteral("Perioodide lukustamine") }, "Perioodide lukustamine",
            nullptr },
        { { QStringLiteral("Süsteem"), QStringLiteral("Eelistused") }, "Eelistused",
            "Kaardimakse terminal olemas" },
    };
    for (const auto &c : cases) {
        // Failures inside the loop name the menu path they belong to, since the same expectations
        // run for each case.
        SCOPED_TRACE(c.path.join(QLatin1Char('/')).toStdString());
        QString title, formTitle;
        // A case without a text to look for passes by this starting value; it turns false just
        // before a search.
        bool shown = true;
        norvic.boxes().handle([&](QWidget &window) {
            title = window.windowTitle();
            if (c.shows) {
                shown = false;
                // The "text" property is read by name, so labels, check boxes and buttons are
                // searched alike. A widget without that property gives an empty string, which does
                // not match.
                for (QWidget *child : window.findChildren<QWidget *>())
                    if (child->property("text").toString() == QString::fromUtf8(c.shows)) shown = true;
            }
            // "Lisa" is clicked while the window is open, and the edit form it brings is met by
            // the second handler. That handler is therefore queued after this one and before the
            // menu is chosen.
            if (c.form) road::click(window, QStringLiteral("Lisa"));
            window.close();
        });
        // The new row's form, left without saving.
        if (c.form)
            norvic.boxes().handle([&](QWidget &form) {
                formTitle = form.windowTitle();
                road::click(form, QStringLiteral("Jäta"));
            });
        norvic.menu(c.path);
        road::settle(50);
        // A handler still pending means that a window or its edit form did not open, and it would
        // otherwise be left to catch a window of the next case.
        EXPECT_EQ(norvic.boxes().pending(), 0)
            << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
        EXPECT_EQ(title, QString::fromUtf8(c.title));
        EXPECT_TRUE(shown);
        if (c.form) {
            EXPECT_EQ(formTitle, QString::fromUtf8(c.form));
        }
    }
}

// The administrator cleans the document history ("Süsteem" →
// "Hooldustoimingud" → "Puhasta"): Cancel deletes nothing,
// OK takes the demo's corrected entry versions and leaves every valid
// entry and document as it was.
TEST(NorvicRoad, TheAdministratorCleansTheInvalidVersionsAfterConfirming)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // A query without rows gives -1, so it cannot be mistaken for a true count of zero in the
    // check after the cleaning.
    const auto count = [&](const char *sql) {
        const auto rows = norvic.companyRows(QString::fromUtf8(sql));
        return rows.isEmpty() ? -1 : rows[0][0].toInt();
    };
    // RDB$DATABASE is Firebird's table of one row, so the two counts come back as a single sum:
    // three such entries and one document give 4. COALESCE counts a document with a null state as
    // state 0, thus among the valid ones.
    const char *invalid = "SELECT (SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE IN (1, 2, 5)) + "
                          "(SELECT COUNT(*) FROM L_DOK_HEAD WHERE COALESCE(STATE, 0) IN (1, 2, 5)) "
                          "FROM RDB$DATABASE";
    const char *validEntries = "SELECT COUNT(*) FROM KANDE_HEAD WHERE STATE = 0";
    // Entry lines are counted apart from their heads, because a cleaning that took lines of valid
    // entries would leave the number of heads unchanged.
    const char *validRows = "SELECT COUNT(*) FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID "
                            "WHERE H.STATE = 0";
    const char *validDocs = "SELECT COUNT(*) FROM L_DOK_HEAD WHERE COALESCE(STATE, 0) = 0";
    const int before = count(invalid);
    const int entries = count(validEntries), rows = count(validRows), docs = count(validDocs);
    // With nothing to delete, the zero expected at the end would prove nothing, so the demo must
    // hold at least one such version.
    ASSERT_GT(before, 0) << "the demo keeps corrected entry versions";
    ASSERT_GT(entries, 0);

    const QStringList path { QStringLiteral("Süsteem"), QStringLiteral("Hooldustoimingud"),
        QStringLiteral("Puhasta") };
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("Loobu"));
    norvic.menu(path);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    ASSERT_EQ(norvic.boxes().seenTexts().size(), 1);
    const QString seen = norvic.boxes().seenTexts().first();
    // A seen text is made up of the box's title, a colon and its message, so this start shows that
    // the question carries the main window's title.
    EXPECT_TRUE(seen.startsWith(norvic.main().windowTitle() + QStringLiteral(": "))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Kustutame ladokumentide ja kannete mittekehtivad (sh "
                                             "kinnitamata) versioonid?")))
        << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("NB! Kustutamine on lõplik, tegevus ei ole tagasi pööratav!")));
    // Cancel is judged by the database and not by the screen: the sum must be the one taken before
    // the question.
    EXPECT_EQ(count(invalid), before);

    norvic.boxes().answer(QStringLiteral("OK"));
    // The same command is run again, this time confirmed. The valid counts taken before the first
    // run still serve, as Cancel is expected to change nothing.
    norvic.menu(path);
    EXPECT_EQ(norvic.boxes().pending(), 0);
    EXPECT_EQ(count(invalid), 0);
    EXPECT_EQ(count(validEntries), entries);
    EXPECT_EQ(count(validRows), rows);
    EXPECT_EQ(count(validDocs), docs);
}

} // namespace norvicroad
