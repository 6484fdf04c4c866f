// Roads of a bookkeeper who types journal entries and finds them again.

#include "common/desktop/entrywindow.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/dblookupcombo.h"
#include "common/shell/owncontrols.h"
#include "platform/db/connection.h"
#include "platform/rtl/scopeguard.h"
#include "programs/rastel/mainwin/fmain.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDate>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

namespace
{

QAbstractItemView &rowsGrid(QWidget &entry)
{
    return *road::views(entry).first();
}

// A new entry from the menu with its explanation typed; null when no entry
// window came.
TfmKanne *newEntry(road::Rastel &rastel, const QString &selgitus)
{
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Uus") });
    auto *entry = rastel.active<TfmKanne>();
    if (!entry) return nullptr;
    road::clickInto(*entry, QStringLiteral("Sisu"));
    road::type(selgitus);
    return entry;
}

// A new entry of two rows typed by keyboard, the second row corrected
// before saving.
void typeOfficeSupplies(road::Rastel &rastel)
{
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Uus") });
    auto *entry = rastel.active<TfmKanne>();
    ASSERT_TRUE(entry);
    // An account of the chart typed into a row is taken as it is: no list
    // opens (one would fail the road as an unexpected window).
    road::clickInto(*entry, QStringLiteral("Sisu"));
    road::type(QStringLiteral("Kontoritarbed teeäärest"));
    QAbstractItemView &grid = rowsGrid(*entry);
    // A click into the empty grid, and what is typed starts the first row
    // in its first cell, the account.
    QTest::mouseClick(grid.viewport(), Qt::LeftButton);
    grid.setFocus(Qt::MouseFocusReason);
    road::type(QStringLiteral("6000"));
    road::press(Qt::Key_Return);
    ASSERT_EQ(grid.model()->rowCount(), 1);
    EXPECT_EQ(road::column(grid, QStringLiteral("Konto")).value(0).trimmed(), QStringLiteral("6000"));
    road::typeCell(grid, 0, QStringLiteral("Deebet val."), QStringLiteral("85,50"), Qt::Key_Down);
    road::typeCell(grid, 1, QStringLiteral("Konto"), QStringLiteral("1000"));
    road::typeCell(grid, 1, QStringLiteral("Kreedit val."), QStringLiteral("80"));
    // The second row corrected: the amount of the receipt.
    road::typeCell(grid, 1, QStringLiteral("Kreedit val."), QStringLiteral("85,50"));
    road::typeCell(grid, 1, QStringLiteral("Rea selgitus"), QStringLiteral("Kassast"));
    // The cash-flow classes are left to the bookkeeper's later work: the
    // entry is saved all the same.
    rastel.boxes().answer(QStringLiteral("Ei"));
    road::click(*entry, QStringLiteral("Sobib"));
}

TEST(RastelRoad, AnEntryTypedByKeyboardIsSavedWithAgreeingSumsAndFoundAgain)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    ASSERT_NO_FATAL_FAILURE(typeOfficeSupplies(rastel));

    const auto heads = rastel.companyRows(QStringLiteral(
        "SELECT HEAD_ID, KANDE_NR FROM KANDE_HEAD WHERE KANDE_SELGITUS = 'Kontoritarbed teeäärest'"));
    ASSERT_EQ(heads.size(), 1) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QString number = heads[0][1].toString();
    const auto rows
        = rastel.companyRows(QStringLiteral("SELECT KONTO_NR, D_SUM, D_SUM_VAL, K_SUM, K_SUM_VAL, "
                                            "REA_SELGITUS FROM KANDE_READ WHERE HEAD_ID = %1 "
                                            "ORDER BY REA_ID")
                                 .arg(heads[0][0].toInt()));
    ASSERT_EQ(rows.size(), 2);
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("6000"));
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 85.5);
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 85.5);
    EXPECT_EQ(rows[1][0].toString().trimmed(), QStringLiteral("1000"));
    EXPECT_DOUBLE_EQ(rows[1][3].toDouble(), 85.5);
    EXPECT_DOUBLE_EQ(rows[1][4].toDouble(), 85.5);
    EXPECT_EQ(rows[1][5].toString(), QStringLiteral("Kassast"));
    rastel.closeWindow(*rastel.active<TfmKanne>());

    // The entry search finds it by its number and opens it; the search comes
    // back on the next Ctrl+O.
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Ava (otsi)") });
    QWidget *search = QApplication::activeWindow();
    for (QWidget *top : QApplication::topLevelWidgets())
        if (top->isVisible() && top->windowTitle() == QStringLiteral("Otsi kanne")) search = top;
    ASSERT_TRUE(search && search->windowTitle() == QStringLiteral("Otsi kanne"));
    road::clickInto(*search, QStringLiteral("Kande nr"));
    road::type(number);
    road::press(Qt::Key_Return);
    road::settle(200);
    road::click(*search, QStringLiteral("Ava"));
    ASSERT_TRUE(road::waitFor([&] { return rastel.active<TfmKanne>() != nullptr; }, 5000));
    EXPECT_EQ(rastel.active<TfmKanne>()->edKandeNr->text().trimmed(), number);
    EXPECT_FALSE(search->isVisible());
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Ava (otsi)") });
    EXPECT_TRUE(search->isVisible());
}

// A new entry of an office purchase paid from the cash desk, left unsaved
// in its window.
TfmKanne *typeUnsavedEntry(road::Rastel &rastel, const QString &selgitus)
{
    TfmKanne *entry = newEntry(rastel, selgitus);
    if (!entry) return nullptr;
    QAbstractItemView &grid = rowsGrid(*entry);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton);
    grid.setFocus(Qt::MouseFocusReason);
    road::press(Qt::Key_Down);
    road::typeCell(grid, 0, QStringLiteral("Konto"), QStringLiteral("6000"));
    road::typeCell(grid, 0, QStringLiteral("Deebet val."), QStringLiteral("42,10"), Qt::Key_Down);
    // The new row balances the entry by itself.
    road::typeCell(grid, 1, QStringLiteral("Konto"), QStringLiteral("1000"));
    return entry;
}

QStringList shownAccounts(QWidget &entry)
{
    QStringList accounts = road::column(rowsGrid(entry), QStringLiteral("Konto"));
    accounts.removeAll(QString());
    return accounts;
}

TEST(RastelRoad, DecliningToEndTheProgramKeepsTheUnsavedEntryToSaveLater)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmKanne *entry = typeUnsavedEntry(rastel, QStringLiteral("Kirjatarbed, välju ei"));
    ASSERT_TRUE(entry);
    const QString date = entry->edKandeKuup->text();
    ASSERT_FALSE(date.trimmed().isEmpty());
    ASSERT_EQ(shownAccounts(*entry), (QStringList { "6000", "1000" }));
    const QString total = entry->lbDSum->text();

    // Not saved, and then the program not ended after all.
    rastel.boxes().answer(QStringLiteral("Ei"));
    rastel.boxes().answer(QStringLiteral("Ei"));
    rastel.menu({ QStringLiteral("Välju") });
    road::settle();
    EXPECT_TRUE(rastel.main().isVisible());
    EXPECT_EQ(rastel.boxes().pending(), 0);
    ASSERT_EQ(rastel.active<TfmKanne>(), entry);
    EXPECT_EQ(entry->edKandeKuup->text(), date);
    EXPECT_EQ(shownAccounts(*entry), (QStringList { "6000", "1000" }));
    EXPECT_EQ(entry->lbDSum->text(), total);
    EXPECT_EQ(entry->lbKSum->text(), total);
    EXPECT_TRUE(road::button(*entry, QStringLiteral("Sobib"))->isEnabled());

    // The entry kept is saved as typed.
    rastel.boxes().answer(QStringLiteral("Ei"));
    road::click(*entry, QStringLiteral("Sobib"));
    const auto rows = rastel.companyRows(QStringLiteral(
        "SELECT R.KONTO_NR, R.D_SUM, R.K_SUM FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = "
        "R.HEAD_ID WHERE H.STATE = 0 AND H.KANDE_SELGITUS = 'Kirjatarbed, välju ei' ORDER BY "
        "R.REA_ID"));
    ASSERT_EQ(rows.size(), 2) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("6000"));
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 42.10);
    EXPECT_EQ(rows[1][0].toString().trimmed(), QStringLiteral("1000"));
    EXPECT_DOUBLE_EQ(rows[1][2].toDouble(), 42.10);
}

TEST(RastelRoad, CancellingAnEntryWithRowsAsksBeforeItGoes)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmKanne *entry = typeUnsavedEntry(rastel, QStringLiteral("Kirjatarbed, tühista"));
    ASSERT_TRUE(entry);

    rastel.boxes().answer(QStringLiteral("Ei"));
    road::click(*entry, QStringLiteral("Tühista"));
    ASSERT_EQ(rastel.boxes().seen().last().text, QStringLiteral("Kas loobume kande muudatustest?"));
    ASSERT_EQ(rastel.active<TfmKanne>(), entry);
    EXPECT_EQ(shownAccounts(*entry), (QStringList { "6000", "1000" }));

    // Yes: the new entry goes with its window, and nothing reaches the books.
    QPointer<TfmKanne> window(entry);
    rastel.boxes().answer(QStringLiteral("Jah"));
    road::click(*entry, QStringLiteral("Tühista"));
    EXPECT_TRUE(road::waitFor([&] { return window.isNull(); }, 3000));
    EXPECT_TRUE(rastel
                    .companyRows(QStringLiteral(
                        "SELECT HEAD_ID FROM KANDE_HEAD WHERE KANDE_SELGITUS = 'Kirjatarbed, tühista'"))
                    .isEmpty());
}

TEST(RastelRoad, ARowsNewReferenceIsNamedAsTypedAndItsVatRateChosenFromEveryRate)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmKanne *entry = newEntry(rastel, QStringLiteral("Viitega kanne"));
    ASSERT_TRUE(entry);
    QAbstractItemView &grid = rowsGrid(*entry);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton);
    grid.setFocus(Qt::MouseFocusReason);
    road::press(Qt::Key_Down);
    road::typeCell(grid, 0, QStringLiteral("Konto"), QStringLiteral("6000"));
    road::typeCell(grid, 0, QStringLiteral("Deebet val."), QStringLiteral("30"));

    // No reference of that number: the list adds one, under the typed text.
    QString proposed;
    rastel.boxes().answer(QStringLiteral("OK"), [](QWidget &references) {
        EXPECT_EQ(references.windowTitle(), QStringLiteral("Viited"));
        road::click(references, QStringLiteral("Lisa"));
    });
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &newReference) {
        EXPECT_EQ(newReference.windowTitle(), QStringLiteral("Uus viide"));
        if (auto *name = qobject_cast<QLineEdit *>(road::field(newReference, QStringLiteral("Viite nimi"))))
            proposed = name->text();
    });
    road::typeCell(grid, 0, QStringLiteral("Viide"), QStringLiteral("16-TEST-001"));
    EXPECT_EQ(proposed, QStringLiteral("16-TEST-001"));
    EXPECT_EQ(rastel.boxes().pending(), 0);
    EXPECT_EQ(road::column(grid, QStringLiteral("Viide")).value(0), QStringLiteral("16-TEST-001"));

    // Alt+O on the VAT code lists every rate, of whatever country.
    int shownRates = 0;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &rates) {
        EXPECT_EQ(rates.windowTitle(), QStringLiteral("Käibemaksu määrad"));
        QAbstractItemView *view = road::firstView(rates);
        ASSERT_TRUE(view);
        shownRates = view->model()->rowCount();
        EXPECT_TRUE(road::standOn(*view, QStringLiteral("Kood"), QStringLiteral("24")));
    });
    road::typeCell(grid, 0, QStringLiteral("Rea selgitus"), QStringLiteral("Paber"));
    grid.setCurrentIndex(grid.model()->index(0, [&] {
        for (int c = 0; c < grid.model()->columnCount(); ++c)
            if (grid.model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Km.kood")) return c;
        return 0;
    }()));
    road::press(Qt::Key_O, Qt::AltModifier);
    EXPECT_GE(shownRates, 10);
    EXPECT_EQ(road::column(grid, QStringLiteral("Km.kood")).value(0), QStringLiteral("24"));

    // Back in the grid, Down starts the counter-row.
    road::typeCell(grid, 0, QStringLiteral("Rea selgitus"), QStringLiteral("Paber A4"), Qt::Key_Down);
    road::typeCell(grid, 1, QStringLiteral("Konto"), QStringLiteral("1000"));
    rastel.boxes().answer(QStringLiteral("Ei"));
    road::click(*entry, QStringLiteral("Sobib"));
    const auto rows = rastel.companyRows(QStringLiteral(
        "SELECT A.NIMI, R.KM_KOOD FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID "
        "JOIN ARVE A ON A.ARVE_ID = R.ARVE_ID WHERE H.STATE = 0 AND H.KANDE_SELGITUS = "
        "'Viitega kanne'"));
    ASSERT_EQ(rows.size(), 1) << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(rows[0][0].toString().trimmed(), QStringLiteral("16-TEST-001"));
    EXPECT_EQ(rows[0][1].toString().trimmed(), QStringLiteral("24"));
}

// The keyboard of a bookkeeper who never leaves it: Alt+S is the window's
// "Sobib", not the menu "Süsteem" of the program, and after the question of
// an unbalanced entry the typing goes on where it was, in the grid's cell.
TEST(RastelRoad, AltSSavesTheEntryAndAfterTheUnbalancedQuestionTheTypingStaysInTheGrid)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmKanne *entry = newEntry(rastel, QStringLiteral("Klaviatuuriga kanne"));
    ASSERT_TRUE(entry);
    QAbstractItemView &grid = rowsGrid(*entry);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton);
    grid.setFocus(Qt::MouseFocusReason);
    road::press(Qt::Key_Down);
    road::typeCell(grid, 0, QStringLiteral("Konto"), QStringLiteral("6000"));
    road::typeCell(grid, 0, QStringLiteral("Deebet val."), QStringLiteral("100"), Qt::Key_Down);
    road::typeCell(grid, 1, QStringLiteral("Konto"), QStringLiteral("1000"));
    road::typeCell(grid, 1, QStringLiteral("Kreedit val."), QStringLiteral("60"));
    const QModelIndex cell = grid.currentIndex();
    const QString date = entry->edDokKuup->text();

    // Yes: the save is given up and the entry stays to be mended.
    rastel.boxes().answer(QStringLiteral("Jah"));
    road::press(Qt::Key_S, Qt::AltModifier);
    ASSERT_FALSE(rastel.boxes().seen().isEmpty()) << "Alt+S asked nothing";
    EXPECT_EQ(rastel.boxes().seen().last().text,
        QStringLiteral("Kanne ei ole tasakaalus, kas loobume salvestamisest?"));
    EXPECT_EQ(rastel.boxes().pending(), 0);
    ASSERT_EQ(rastel.active<TfmKanne>(), entry);
    QWidget *now = road::focused();
    ASSERT_TRUE(now == &grid || grid.isAncestorOf(now))
        << "the focus is in " << (now ? now->objectName().toStdString() : std::string("nothing"));
    EXPECT_EQ(grid.currentIndex(), cell);

    // The amount typed there mends the counter-row, and Alt+S saves.
    road::type(QStringLiteral("100"));
    road::press(Qt::Key_Return);
    EXPECT_EQ(entry->edDokKuup->text(), date);
    rastel.boxes().answer(QStringLiteral("Ei"));
    road::press(Qt::Key_S, Qt::AltModifier);
    EXPECT_EQ(rastel.boxes().pending(), 0);
    const auto rows = rastel.companyRows(
        QStringLiteral("SELECT SUM(R.D_SUM), SUM(R.K_SUM) FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = "
                       "R.HEAD_ID WHERE H.STATE = 0 AND H.KANDE_SELGITUS = 'Klaviatuuriga kanne'"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_DOUBLE_EQ(rows[0][0].toDouble(), 100.0)
        << rastel.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_DOUBLE_EQ(rows[0][1].toDouble(), 100.0);
}

// The choice of the box whose item shows the text, made in its drop-down
// as the user clicks it.
void chooseInBox(QComboBox &box, const QString &text)
{
    const int index = box.findText(text, Qt::MatchStartsWith);
    ASSERT_GE(index, 0) << text.toStdString();
    box.showPopup();
    road::settle();
    QAbstractItemView *list = box.view();
    QTest::mouseClick(
        list->viewport(), Qt::LeftButton, {}, list->visualRect(list->model()->index(index, 0)).center());
    road::settle();
}

TEST(RastelRoad, TheEntrysHeadIsFilledFromItsCalendarsListsAndSearches)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::companySql(QStringLiteral("INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (901, 'Laoremont')"));
    rastel.menu({ QStringLiteral("Kanded"), QStringLiteral("Uus") });
    auto *entry = rastel.active<TfmKanne>();
    ASSERT_TRUE(entry);
    // Who makes the entry and its first version show at its foot.
    EXPECT_EQ(entry->lbKoostaja->text().trimmed(), QStringLiteral("RAAMATUPIDAJA"));
    EXPECT_EQ(entry->lbVersioon->text().trimmed(), QStringLiteral("1"));

    // The document date from its calendar.
    const QDate dokKuup = QDate::currentDate().addDays(-2);
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        auto *calendar = dialog.findChild<QCalendarWidget *>();
        ASSERT_TRUE(calendar);
        calendar->setSelectedDate(dokKuup);
    });
    auto *calendarButton = entry->edDokKuup->findChild<QToolButton *>();
    ASSERT_TRUE(calendarButton);
    QTest::mouseClick(calendarButton, Qt::LeftButton);
    road::settle();
    EXPECT_EQ(entry->edDokKuup->text(), dokKuup.toString(QStringLiteral("dd.MM.yyyy")));

    // The currency, the document type and the document's own name from
    // their lists.
    EXPECT_GE(entry->cbValKood->findText(QStringLiteral("EUR  "), Qt::MatchStartsWith), 0);
    ASSERT_NO_FATAL_FAILURE(chooseInBox(*entry->cbDokTyyp, QStringLiteral("Ostuarve")));
    EXPECT_GE(entry->cbDokTegNimi->findText(QStringLiteral("Arve-kviitung")), 0);
    ASSERT_NO_FATAL_FAILURE(chooseInBox(*entry->cbDokTegNimi, QStringLiteral("Saateleht")));

    road::clickInto(*entry, QStringLiteral("- nr"));
    road::type(QStringLiteral("S-77"));

    // A project chosen, removed, and chosen again.
    auto projectChosen = [&](QWidget &projects) {
        road::click(projects, QStringLiteral("Otsi"));
        QAbstractItemView *view = road::firstView(projects);
        ASSERT_TRUE(view);
        EXPECT_TRUE(road::standOnText(*view, QStringLiteral("Laoremont")));
    };
    rastel.boxes().answer(QStringLiteral("OK"), projectChosen);
    QTest::mouseClick(entry->btOtsiProjekt, Qt::LeftButton);
    EXPECT_EQ(entry->lbProjekt->text().trimmed(), QStringLiteral("Laoremont"));
    QTest::mouseClick(entry->btEemaldaProjekt, Qt::LeftButton);
    EXPECT_EQ(entry->lbProjekt->text().trimmed(), QString());
    rastel.boxes().answer(QStringLiteral("OK"), projectChosen);
    QTest::mouseClick(entry->btOtsiProjekt, Qt::LeftButton);

    // The partner found from a part of its name.
    road::clickInto(*entry, QStringLiteral("Partner"));
    road::type(QStringLiteral("Hulgi"));
    QString partnerList;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &partners) {
        partnerList = partners.windowTitle();
        QAbstractItemView *view = road::firstView(partners);
        ASSERT_TRUE(view);
        EXPECT_TRUE(road::standOnText(*view, QStringLiteral("Hulgiladu AS")));
    });
    QTest::mouseClick(entry->btOtsiPartner, Qt::LeftButton);
    road::settle();
    EXPECT_EQ(partnerList, QStringLiteral("Partnerid"));
    EXPECT_EQ(entry->edPartNimi->text().trimmed(), QStringLiteral("Hulgiladu AS"));

    // The explanation is written on from its end.
    road::clickInto(*entry, QStringLiteral("Partner"));
    road::press(Qt::Key_Tab);
    ASSERT_EQ(road::focused(), entry->mmSelgitus);
    road::type(QStringLiteral(" riiulid"));
    EXPECT_TRUE(entry->mmSelgitus->toPlainText().endsWith(QStringLiteral(" riiulid")))
        << entry->mmSelgitus->toPlainText().toStdString();

    QAbstractItemView &grid = rowsGrid(*entry);
    QTest::mouseClick(grid.viewport(), Qt::LeftButton);
    grid.setFocus(Qt::MouseFocusReason);
    road::press(Qt::Key_Down);
    road::typeCell(grid, 0, QStringLiteral("Konto"), QStringLiteral("6000"));
    road::typeCell(grid, 0, QStringLiteral("Deebet val."), QStringLiteral("12"), Qt::Key_Down);
    road::typeCell(grid, 1, QStringLiteral("Konto"), QStringLiteral("1000"));
    rastel.boxes().answer(QStringLiteral("Ei"));
    road::click(*entry, QStringLiteral("Sobib"));
    const auto heads = rastel.companyRows(QStringLiteral(
        "SELECT DOK_KUUP, DOK_TYYP, DOK_TEG_NIMI, PART_NIMI, PROJEKT_ID, KANDE_SELGITUS, DOK_TEG_NR FROM "
        "KANDE_HEAD WHERE STATE = 0 AND KANDE_SELGITUS LIKE '%riiulid'"));
    ASSERT_EQ(heads.size(), 1) << entry->lbHint->text().toStdString() << " "
                               << entry->lbStatus->text().toStdString();
    EXPECT_EQ(heads[0][0].toDate(), dokKuup);
    EXPECT_EQ(heads[0][1].toString().trimmed(), QStringLiteral("OAR"));
    EXPECT_EQ(heads[0][2].toString().trimmed(), QStringLiteral("Saateleht"));
    EXPECT_EQ(heads[0][3].toString().trimmed(), QStringLiteral("Hulgiladu AS"));
    EXPECT_EQ(heads[0][4].toInt(), 901);
    EXPECT_EQ(heads[0][6].toString().trimmed(), QStringLiteral("S-77"));
    // The explanation follows the document's name, number and partner.
    EXPECT_EQ(heads[0][5].toString(), QStringLiteral("Saateleht S-77. Hulgiladu AS. riiulid"));
}

TEST(RastelRoad, ClosingTheProgramWithAnUnsavedEntryAsksFirst)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmKanne *entry = newEntry(rastel, QStringLiteral("Pooleli"));
    ASSERT_TRUE(entry);

    // Cancel keeps the program and the entry.
    rastel.boxes().answer(QStringLiteral("Loobu"));
    EXPECT_FALSE(rastel.close());
    EXPECT_TRUE(rastel.main().isVisible());
    ASSERT_EQ(rastel.boxes().seen().size(), 3);
    EXPECT_EQ(rastel.active<TfmKanne>(), entry);
}

// A statement on the demo company's database as its administrator (ADMIN
// under ADMINN), from a program of his own beside the bookkeeper's.
void asAdministrator(const QString &sql)
{
    db::Database d;
    d.DatabaseName = road::Demo::get().dir() + QStringLiteral("/DEMO1.fdb");
    d.Params = { QStringLiteral("user_name=ADMIN"), QStringLiteral("sql_role_name=ADMINN"),
        QStringLiteral("lc_ctype=UTF8") };
    d.Connect();
    testsupport::executeSql(d, sql);
    d.Disconnect();
}

// Another administrator closes the period while the bookkeeper types: her
// program has not read the new lock, and the company database refuses the
// entry with the lock's own text; nothing reaches the books and the entry
// stays in its window to be dated anew.
TEST(RastelRoad, APeriodClosedMeanwhileRefusesTheEntryInTheLocksOwnWords)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmKanne *entry = typeUnsavedEntry(rastel, QStringLiteral("Kirjatarbed, lukus"));
    ASSERT_TRUE(entry);

    const QVariant before = rastel
                                .companyRows(QStringLiteral("SELECT LUKUS_KUNI FROM PERIOODI_LUKK WHERE "
                                                            "MOODULI_ID = 0"))
                                .value(0)
                                .value(0);
    const QDate lock = QDate::currentDate().addYears(1);
    asAdministrator(
        QStringLiteral("EXECUTE PROCEDURE PERIOODI_LUKK_INS_UPD(0, '%1')").arg(lock.toString(Qt::ISODate)));
    const auto reopen = rtl::onScopeExit([&] {
        asAdministrator(QStringLiteral("EXECUTE PROCEDURE PERIOODI_LUKK_INS_UPD(0, %1)")
                            .arg(before.isNull() ? QStringLiteral("NULL")
                                                 : QLatin1Char('\'') + before.toDate().toString(Qt::ISODate)
                                        + QLatin1Char('\'')));
    });
    // The cash-flow classes are left for later, as in any saved entry.
    rastel.boxes().answer(QStringLiteral("Ei"));
    rastel.boxes().answer(QStringLiteral("OK"));
    road::click(*entry, QStringLiteral("Sobib"));
    EXPECT_EQ(rastel.boxes().seen().last().text,
        QStringLiteral("Periood kuni %1 on lukustatud!").arg(lock.toString(QStringLiteral("dd.MM.yyyy"))));
    EXPECT_EQ(rastel.active<TfmKanne>(), entry);
    EXPECT_TRUE(rastel
                    .companyRows(QStringLiteral("SELECT HEAD_ID FROM KANDE_HEAD WHERE KANDE_SELGITUS = "
                                                "'Kirjatarbed, lukus' AND STATE = 0"))
                    .isEmpty());
}

} // namespace
