// The article windows that open from inside other windows of Norvic: a
// group's sub-groups and a sub-group's form, an extra-property type's form
// and its value on an article's card, the quantities per warehouse with
// their question and article chooser, and the card's VAT rate.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace norvicroad
{

// Apart from the helpers of the other roads, which share one unit.
namespace articleinner
{

namespace
{

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The row of the view whose cell in the column shows the text; -1 when none.
int rowOf(QAbstractItemView &view, const QString &column, const QString &text)
{
    // Cells are trimmed before comparing but the wanted text is not, so callers pass it without
    // padding. With equal cells the first row wins.
    const QStringList texts = road::column(view, column);
    for (int r = 0; r < texts.size(); ++r)
        if (texts.at(r).trimmed() == text) return r;
    return -1;
}

// A demo article's card opened from "Baasandmed" → "Artiklid"; work runs on
// it and ends it (saved or closed).
void OnArticleCard(road::Norvic &norvic, const QString &code, const std::function<void(QWidget &card)> &work)
{
    // Handlers are queued before the action that opens their window, and the inner one inside the
    // outer, following list and then card. They hold references to locals, so they have to run
    // before this function returns. A failed ASSERT in a handler leaves that handler, not the
    // whole test.
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        auto *grid = list.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        // The code is looked for in all columns, so the helper does not depend on a caption or the
        // column order. The outer loop stops at the first row with a match; which column matched
        // is unimportant, since the index is used to make the row current.
        QModelIndex article;
        for (int r = 0; r < grid->model()->rowCount() && !article.isValid(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->index(r, c).data().toString().trimmed() == code)
                    article = grid->model()->index(r, c);
        ASSERT_TRUE(article.isValid()) << code.toStdString();
        // "Muuda" works on the current row, so the article has to be made current before the
        // click.
        grid->setCurrentIndex(article);
        norvic.boxes().handle([&](QWidget &card) {
            road::settle(20);
            work(card);
        });
        road::click(list, QStringLiteral("Muuda"));
        road::settle(20);
        // Reached after work has ended the card, so the list is closed last and the menu call
        // below can finish.
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artiklid") });
}

QString lineText(QWidget *w)
{
    // qobject_cast gives null both for a null pointer and for a widget that is no line edit.
    // Either way the result is an empty text, so a missing field fails the later comparison
    // instead of crashing here.
    auto *edit = qobject_cast<QLineEdit *>(w);
    return edit ? edit->text().trimmed() : QString();
}

// A tab of the window's page control chosen by its caption, as a click on it.
bool openTab(QWidget &window, const QString &caption)
{
    // A window may hold several page controls, and hidden ones are passed over. The mnemonic sign
    // is taken out of a copy of the caption, so a tab written "&Lisaandmed" is found as
    // "Lisaandmed". False means no such tab, and callers assert on it.
    for (QTabWidget *pages : window.findChildren<QTabWidget *>())
        for (int i = 0; i < pages->count(); ++i)
            if (pages->isVisible() && pages->tabText(i).remove(QLatin1Char('&')) == caption) {
                pages->setCurrentIndex(i);
                road::settle(20);
                return true;
            }
    return false;
}

// The grid of a detail panel by the grid's name, and the panel with its own
// buttons ("Lisa", "Salvesta", ...) apart from the window's.
QTableView *detailGrid(QWidget &window, const QString &name)
{
    // Searches all levels below the window and gives null when there is no grid of that name, so
    // callers assert before using it.
    return window.findChild<QTableView *>(name);
}

// A click on a cell of the view (its column named by the header's caption).
void clickCell(QAbstractItemView &view, int row, const QString &caption)
{
    // Used just for the failure message; the column number itself comes from the model's headers,
    // where the first equal caption wins.
    const QStringList captions = road::headers(view);
    int col = -1;
    for (int c = 0; c < view.model()->columnCount() && col < 0; ++c)
        if (view.model()->headerData(c, Qt::Horizontal).toString() == caption) col = c;
    // Ends this helper only. The calling test goes on, and its later checks show what was not
    // done.
    ASSERT_GE(col, 0) << caption.toStdString() << " not in " << captions.join(',').toStdString();
    const QModelIndex cell = view.model()->index(row, col);
    // visualRect gives a place outside the visible area for a cell that is scrolled away, and a
    // click there would miss it, so scrolling comes first.
    view.scrollTo(cell);
    QWidget *top = view.window();
    // The window must be active before the view can truly take the keyboard focus, and the key
    // press that callers send next goes to the focused widget. settle lets the activation be
    // processed in between.
    top->activateWindow();
    QApplication::setActiveWindow(top);
    road::settle(0);
    view.setFocus(Qt::MouseFocusReason);
    // The event goes to the viewport, because visualRect is measured in the viewport's coordinates
    // and not in those of the view with its headers.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, Qt::NoModifier, view.visualRect(cell).center());
    road::settle(10);
}

void clickOnPanel(QTableView &grid, const QString &caption)
{
    // The search starts at the grid's parent, so "Salvesta" here means the panel's button and not
    // the window's button with the same caption. This relies on the grid and its buttons having
    // the same parent.
    road::click(*grid.parentWidget(), caption);
    road::settle(20);
}

// The window's own "Salvesta", not a detail row's.
void saveWindow(QWidget &window)
{
    // Several buttons may be captioned "Salvesta", so the window's own is reached through the
    // container of "btOk".
    QWidget *ok = window.findChild<QWidget *>(QStringLiteral("btOk"));
    if (!ok) {
        // Without the button the failure is recorded and the helper returns, so the null pointer
        // is not used. The window then stays open for the caller.
        ADD_FAILURE() << "no btOk";
        return;
    }
    road::click(*ok->parentWidget(), QStringLiteral("Salvesta"));
}

} // namespace

TEST(NorvicRoad, AGroupsSubGroupsOpenFromTheGroupListAndASubGroupIsChanged)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    // Filled inside the handlers and compared after the windows have closed, so a failed
    // comparison does not leave a window open in the middle of the road.
    QString subListTitle, mainGroupShown, formTitle, formCode, formName;
    QStringList subGroups;
    norvic.boxes().handle([&](QWidget &groups) {
        road::settle(20);
        QAbstractItemView *grid = road::firstView(groups);
        ASSERT_TRUE(grid);
        // "Allgrupid" opens the sub-groups of the row stood on, so the group is chosen first.
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Nimi"), utf8("Ehitusmaterjalid")));
        norvic.boxes().handle([&](QWidget &subList) {
            road::settle(20);
            subListTitle = subList.windowTitle();
            // The text is taken only from a visible label. If it is missing or hidden,
            // mainGroupShown stays empty and the comparison below fails.
            if (auto *shown = subList.findChild<QLabel *>(QStringLiteral("lbPohiGrupp"));
                shown && shown->isVisible())
                mainGroupShown = shown->text();
            QAbstractItemView *rows = road::firstView(subList);
            ASSERT_TRUE(rows);
            subGroups = road::column(*rows, QStringLiteral("Nimi"));
            ASSERT_TRUE(road::standOn(*rows, QStringLiteral("Nimi"), utf8("Kinnitusvahendid")));
            norvic.boxes().handle([&](QWidget &form) {
                road::settle(20);
                formTitle = form.windowTitle();
                // The form's fields are read before anything is typed, so they show what was
                // loaded for the sub-group: code 12 and its name.
                formCode = lineText(road::field(form, QStringLiteral("Kood")));
                formName = lineText(road::field(form, QStringLiteral("Nimi")));
                road::clickInto(form, QStringLiteral("Teises keeles"));
                road::type(QStringLiteral("Fasteners"));
                road::click(form, QStringLiteral("Salvesta"));
            });
            road::click(subList, QStringLiteral("Muuda"));
            road::settle(20);
            // A second change is left unsaved.
            norvic.boxes().handle([&](QWidget &form) {
                road::settle(20);
                road::clickInto(form, QStringLiteral("Nimi"));
                road::type(QStringLiteral("Ei salvestata"));
                road::click(form, utf8("Jäta"));
                // The close is for the case that the form is still visible after the click.
                // Whichever way it ends, the query below must still find the name
                // "Kinnitusvahendid", not "Ei salvestata".
                if (form.isVisible()) form.close();
            });
            road::click(subList, QStringLiteral("Muuda"));
            road::settle(20);
            subList.close();
        });
        road::click(groups, QStringLiteral("Allgrupid"));
        road::settle(20);
        groups.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artikli grupid") });

    EXPECT_EQ(subListTitle, QStringLiteral("Artiklite alamgrupid"));
    EXPECT_EQ(mainGroupShown, utf8("Ehitusmaterjalid"));
    EXPECT_EQ(subGroups, (QStringList { utf8("Puitmaterjal"), utf8("Kinnitusvahendid") }));
    EXPECT_EQ(formTitle, QStringLiteral("Artikli alamgrupp"));
    EXPECT_EQ(formCode, QStringLiteral("12"));
    EXPECT_EQ(formName, utf8("Kinnitusvahendid"));
    // Group 1 and the old name show that the saved change touched the second-language name alone;
    // "Fasteners" is what was typed into "Teises keeles".
    EXPECT_EQ(norvic.companyRows(
                  QStringLiteral("SELECT ART_G_ID, NIMI, NIMI_2 FROM ART_ALAMGRUPP WHERE ART_SUB_ID = 12")),
        (QList<QVariantList> { { 1, utf8("Kinnitusvahendid"), QStringLiteral("Fasteners") } }));
    // A handler still pending means that an expected window never opened. The texts of the boxes
    // seen are printed to show what came instead.
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

TEST(NorvicRoad, AChoicePropertyTypeIsMadeWithItsValuesAndChosenOnAnArticlesCard)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    QString formTitle, subGroupChooser;
    // Both start as the opposite of what is expected, so a field or button that is not found fails
    // the check instead of passing unnoticed.
    bool decimalsForChoice = true, severalForChoice = false;
    QStringList typeNames;
    norvic.boxes().handle([&](QWidget &types) {
        road::settle(20);
        norvic.boxes().handle([&](QWidget &form) {
            road::settle(20);
            formTitle = form.windowTitle();
            road::clickInto(form, QStringLiteral("Nimi"));
            road::type(QStringLiteral("Viimistlus"));
            // The kind is chosen before the other fields are looked at, because it decides which
            // are enabled: a choice has no decimals but may allow several values. It is stored as
            // type 3.
            road::click(form, QStringLiteral("Valik"));
            if (QWidget *decimals = road::field(form, QStringLiteral("Komakohti")))
                decimalsForChoice = decimals->isEnabled();
            if (QWidget *several = road::button(form, utf8("Luba mitu väärtust")))
                severalForChoice = several->isEnabled();

            ASSERT_TRUE(openTab(form, QStringLiteral("Valikvariandid")));
            QTableView *values = detailGrid(form, QStringLiteral("ArtVarVarGrid"));
            ASSERT_TRUE(values);
            for (const char *value : { "Lakitud", "Peitsitud" }) {
                // A new row is added at the end, so it is the row with index rowCount() - 1. Each
                // is saved by the panel's own button before the next is added.
                clickOnPanel(*values, QStringLiteral("Lisa"));
                road::typeCell(*values, values->model()->rowCount() - 1, utf8("Väärtus"), utf8(value));
                clickOnPanel(*values, QStringLiteral("Salvesta"));
            }
            // Fastenings have it: the sub-group "Kinnitusvahendid".
            ASSERT_TRUE(openTab(form, QStringLiteral("Kasutuskohad")));
            QTableView *uses = detailGrid(form, QStringLiteral("ArtVarUseGrid"));
            ASSERT_TRUE(uses);
            // The row is added first and the handler for the chooser queued next, since typing the
            // number into the cell is what opens the chooser. The type is new and has no other
            // uses, so its first use is row 0.
            clickOnPanel(*uses, QStringLiteral("Lisa"));
            // The typed number is the sub-group's, shown in its chooser.
            norvic.boxes().handle([&](QWidget &chooser) {
                road::settle(20);
                subGroupChooser = chooser.windowTitle();
                road::click(chooser, QStringLiteral("OK"));
            });
            road::typeCell(*uses, 0, QStringLiteral("AlamGr"), QStringLiteral("12"));
            clickOnPanel(*uses, QStringLiteral("Salvesta"));
            // Comes last: the detail rows are already stored through their own panels, and this
            // ends the form.
            saveWindow(form);
        });
        road::click(types, QStringLiteral("Lisa"));
        road::settle(20);
        // Read after the form has closed, so the list has to contain the new type without being
        // opened again.
        if (QAbstractItemView *grid = road::firstView(types))
            typeNames = road::column(*grid, QStringLiteral("Nimi"));
        types.close();
    });
    norvic.menu({ utf8("Süsteem"), utf8("Artiklite lisaomaduste tüübid") });

    EXPECT_EQ(formTitle, utf8("Artikli lisaomaduse tüüp"));
    EXPECT_FALSE(decimalsForChoice);
    EXPECT_TRUE(severalForChoice);
    EXPECT_TRUE(typeNames.contains(QStringLiteral("Viimistlus"))) << typeNames.join(',').toStdString();
    const QList<QVariantList> type = norvic.companyRows(QStringLiteral(
        "SELECT ART_VAR_TYYP_ID, ART_VAR_TYPE FROM ART_VAR_TYYBID WHERE ART_VAR_TYYP_NIMI = 'Viimistlus'"));
    ASSERT_EQ(type.size(), 1);
    EXPECT_EQ(type.first().at(1).toInt(), 3);
    // The key is given by the database, so it is read back by name and put into the queries that
    // follow instead of being assumed.
    const QString typeId = type.first().at(0).toString();
    // Sorted by the value itself, so the expected order is alphabetical and does not depend on the
    // order of the keys.
    EXPECT_EQ(norvic.companyRows(
                  QStringLiteral("SELECT ART_VAR_VAR_VALUE_0 FROM ART_VAR_VAR WHERE ART_VAR_TYYP_ID = %1 "
                                 "ORDER BY 1")
                      .arg(typeId)),
        (QList<QVariantList> { { QStringLiteral("Lakitud") }, { QStringLiteral("Peitsitud") } }));
    // Just the sub-group's number 12 was typed; main group 1 was filled in along with it. The last
    // 0 says that the property is not required.
    EXPECT_EQ(
        norvic.companyRows(QStringLiteral("SELECT ART_G_ID, ART_SUB_ID, ART_VAR_REQUIRED FROM ART_VAR_USE "
                                          "WHERE ART_VAR_TYYP_ID = %1")
                               .arg(typeId)),
        (QList<QVariantList> { { 1, 12, 0 } }));

    QStringList offeredTypes, offeredValues, offeredColumns, chooserTitles;
    QString shownValue;
    OnArticleCard(norvic, QStringLiteral("NAEL70"), [&](QWidget &card) {
        ASSERT_TRUE(openTab(card, QStringLiteral("Lisaomadused")));
        QTableView *values = detailGrid(card, QStringLiteral("ArtVarValuesGrid"));
        ASSERT_TRUE(values);
        // The first chooser, for the property type, is opened by "Lisa" on the panel. The second,
        // for the value, is queued after that click and opened by Ctrl+Return on the value cell.
        norvic.boxes().handle([&](QWidget &chooser) {
            road::settle(20);
            chooserTitles << chooser.windowTitle();
            QAbstractItemView *grid = road::firstView(chooser);
            ASSERT_TRUE(grid);
            offeredTypes = road::column(*grid, QStringLiteral("Nimi"));
            ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Nimi"), QStringLiteral("Viimistlus")));
            road::click(chooser, QStringLiteral("OK"));
        });
        clickOnPanel(*values, QStringLiteral("Lisa"));
        norvic.boxes().handle([&](QWidget &chooser) {
            road::settle(20);
            chooserTitles << chooser.windowTitle();
            QAbstractItemView *grid = road::firstView(chooser);
            ASSERT_TRUE(grid);
            offeredColumns = road::headers(*grid);
            offeredValues = road::column(*grid, utf8("Väärtus"));
            ASSERT_TRUE(road::standOn(*grid, utf8("Väärtus"), QStringLiteral("Peitsitud")));
            road::click(chooser, QStringLiteral("OK"));
        });
        // The row is found by the property's name, so the step does not depend on where the new
        // row is placed among others.
        const int row = rowOf(*values, QStringLiteral("Omadus"), QStringLiteral("Viimistlus"));
        ASSERT_GE(row, 0);
        // The click puts the focus on the value cell; without it the key press would go elsewhere
        // and the value chooser would not open.
        clickCell(*values, row, utf8("Väärtus"));
        road::press(Qt::Key_Return, Qt::ControlModifier);
        road::settle(20);
        if (row >= 0) shownValue = road::column(*values, utf8("ValikVäärtus")).value(row);
        // The detail row is saved before the card, as the card's own "Salvesta" closes the window
        // that holds the panel.
        clickOnPanel(*values, QStringLiteral("Salvesta"));
        saveWindow(card);
    });

    // One title for the types and one for the values. With fewer, a chooser did not open, and the
    // empty lists below are explained by that.
    EXPECT_EQ(chooserTitles.size(), 2) << chooserTitles.join(',').toStdString();
    // Only what the article's sub-group uses is offered.
    EXPECT_TRUE(offeredTypes.contains(QStringLiteral("Viimistlus"))) << offeredTypes.join(',').toStdString();
    EXPECT_FALSE(offeredTypes.contains(utf8("Töötlus"))) << offeredTypes.join(',').toStdString();
    // The value chooser shows the values in words, no keys.
    EXPECT_EQ(
        offeredColumns, (QStringList { utf8("Väärtus"), utf8("Väärtus_Keel_2"), utf8("Väärtus_Keel_3") }));
    EXPECT_EQ(offeredValues, (QStringList { QStringLiteral("Lakitud"), QStringLiteral("Peitsitud") }));
    EXPECT_EQ(shownValue, QStringLiteral("Peitsitud"));
    // The article's row holds the key of the chosen value, so the query joins the value table to
    // compare it in words. The type 3 is the same as on the property type.
    EXPECT_EQ(norvic.companyRows(
                  QStringLiteral("SELECT VV.ART_VAR_VAR_VALUE_0, V.ART_VAR_VALUE_TYPE FROM ART_VAR_VALUES V "
                                 "JOIN ART_VAR_VAR VV ON VV.ART_VAR_VAR_ID = V.ART_VAR_VAR_ID "
                                 "WHERE V.ART_ID = 'NAEL70' AND V.ART_VAR_TYYP_ID = %1")
                      .arg(typeId)),
        (QList<QVariantList> { { QStringLiteral("Peitsitud"), 3 } }));
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

TEST(NorvicRoad, TheQuantitiesPerWarehouseAreEditedAskedForAndAddedForAChosenArticle)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // Both queries read warehouse 2, the number typed into "Ladu" further down. The drill has a
    // row there from the start, the grinder gets one during the test.
    const QString drill = QStringLiteral(
        "SELECT MIN_KOGUS, OSTU_KOGUS FROM ART_LADU_KOGUS WHERE ART_ID = 'TRELL18' AND OMA_LADU_ID = 2");
    const QString grinder = QStringLiteral(
        "SELECT MIN_KOGUS, OSTU_KOGUS FROM ART_LADU_KOGUS WHERE ART_ID = 'LIHV125' AND OMA_LADU_ID = 2");

    QString editTitle, editFocus, chooserTitle, questionTitle;
    QStringList offered, tartuRows;
    // Starts as false, so the check fails if the question never opens.
    bool questionStayed = false;
    QList<QVariantList> drillEdited, grinderAdded;
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        QAbstractItemView *grid = road::firstView(list);
        ASSERT_TRUE(grid);
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("ArtKood"), QStringLiteral("TRELL18")));
        norvic.boxes().handle([&](QWidget &form) {
            road::settle(20);
            editTitle = form.windowTitle();
            // A stored row starts on its minimum.
            if (QWidget *f = road::focused()) editFocus = f->objectName();
            road::clickInto(form, QStringLiteral("Min.kogus"));
            road::type(QStringLiteral("3"));
            road::click(form, QStringLiteral("OK"));
        });
        road::click(list, QStringLiteral("Muuda"));
        road::settle(20);
        // Read at once, because the drill's minimum is set back to 2 later in the same handler.
        drillEdited = norvic.companyRows(drill);

        // "Lisa mitu" asks for the warehouse first.
        norvic.boxes().answer(QStringLiteral("OK"));
        road::click(list, QStringLiteral("Lisa mitu"));
        road::clickInto(list, QStringLiteral("Ladu"));
        road::type(QStringLiteral("2"));
        // Two handlers are queued for one click and are used in the order they were queued: the
        // article chooser opens first, the question about quantities after its "OK".
        norvic.boxes().handle([&](QWidget &chooser) {
            road::settle(20);
            chooserTitle = chooser.windowTitle();
            QAbstractItemView *articles = road::firstView(chooser);
            ASSERT_TRUE(articles);
            offered = road::column(*articles, QStringLiteral("ArtikliKood"));
            ASSERT_TRUE(road::standOn(*articles, QStringLiteral("ArtikliKood"), QStringLiteral("LIHV125")));
            road::click(chooser, QStringLiteral("OK"));
        });
        norvic.boxes().handle([&](QWidget &question) {
            road::settle(20);
            questionTitle = question.windowTitle();
            road::clickInto(question, QStringLiteral("Min.kogus"));
            // A word in place of a number. The answer queued before "OK" is for the message that
            // refuses it; the question's visibility is read right after.
            road::type(QStringLiteral("poolteist"));
            // A text that is no number is refused, and the question stays.
            norvic.boxes().answer(QStringLiteral("OK"));
            road::click(question, QStringLiteral("OK"));
            questionStayed = question.isVisible();
            road::clickInto(question, QStringLiteral("Min.kogus"));
            // The decimal comma is what the user types; the stored value is expected as 1.5.
            road::type(QStringLiteral("1,5"));
            road::clickInto(question, QStringLiteral("Ostukogus"));
            road::type(QStringLiteral("4"));
            road::click(question, QStringLiteral("OK"));
        });
        road::click(list, QStringLiteral("Lisa mitu"));
        road::settle(20);
        // Read before the row is deleted further down, where the same query has to come back
        // empty.
        grinderAdded = norvic.companyRows(grinder);
        // The new row comes after the warehouse's rows until the list is read again.
        tartuRows = road::column(*grid, QStringLiteral("ArtKood"));
        // The new row may stand at the end, so the names are sorted and the comparison says which
        // rows are shown, not in what order.
        tartuRows.sort();

        // The drill's minimum back as it was, for every row shown: the
        // purchase quantity not given stays as it is.
        road::clickInto(list, QStringLiteral("Art.kood"));
        road::type(QStringLiteral("TRELL18"));
        road::click(list, QStringLiteral("Otsi"));
        norvic.boxes().handle([&](QWidget &question) {
            road::settle(20);
            road::clickInto(question, QStringLiteral("Min.kogus"));
            // "Ostukogus" is left empty on purpose: the drill's purchase quantity is null before
            // and must be null after, not 0.
            road::type(QStringLiteral("2"));
            road::click(question, QStringLiteral("OK"));
        });
        road::click(list, utf8("Muuda kõik"));
        // The grinder's new row goes again: only what the list shows.
        road::clickInto(list, QStringLiteral("Art.kood"));
        road::type(QStringLiteral("LIHV125"));
        road::click(list, QStringLiteral("Otsi"));
        // Deleting asks first, so the "Jah" is queued before the click. The search on LIHV125 just
        // above keeps the other rows from being deleted.
        norvic.boxes().answer(QStringLiteral("Jah"));
        road::click(list, utf8("Kustuta kõik"));
        road::settle(20);
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artikkel-Ladu kogused") });

    EXPECT_EQ(editTitle, QStringLiteral("Artikkel-Ladu kogus"));
    EXPECT_EQ(editFocus, QStringLiteral("edMIN_KOGUS"));
    // The minimum is 3 as typed, and the purchase quantity, which was not touched, is still null.
    EXPECT_EQ(drillEdited, (QList<QVariantList> { { 3, QVariant() } }));
    EXPECT_EQ(chooserTitle, QStringLiteral("Artikli(te) valik"));
    // Stocked active articles without a row for the warehouse: not the
    // drill, which has one, nor the services.
    EXPECT_TRUE(offered.contains(QStringLiteral("LIHV125"))) << offered.join(',').toStdString();
    for (const char *code : { "TRELL18", "TRANSP", "PAIGALD" })
        EXPECT_FALSE(offered.contains(QLatin1String(code))) << code;
    EXPECT_EQ(questionTitle, QStringLiteral("Artikkel-Ladu kogused"));
    EXPECT_TRUE(questionStayed);
    EXPECT_EQ(grinderAdded, (QList<QVariantList> { { 1.5, 4 } }));
    // The coffee corner's minimum in Tartu beside them.
    EXPECT_EQ(tartuRows,
        (QStringList { QStringLiteral("KOHV1KG"), QStringLiteral("LIHV125"), QStringLiteral("TRELL18") }));
    EXPECT_EQ(norvic.companyRows(drill), (QList<QVariantList> { { 2, QVariant() } }));
    EXPECT_TRUE(norvic.companyRows(grinder).isEmpty());
    QStringList seen = norvic.boxes().seenTexts();
    // Exactly one such message: it came on the first click, without a warehouse, and not on the
    // second, after 2 was typed.
    EXPECT_TRUE(seen.filter(utf8("Ladu määramata")).size() == 1) << seen.join('\n').toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen.join('\n').toStdString();
}

TEST(NorvicRoad, AnArticlesCardShowsItsVatRateAndItsQuantitiesPerWarehouse)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // The rate in force today in the company's country, as the database
    // reads it (none when the article has no rate yet).
    const auto inForce = [&] {
        const QList<QVariantList> rows = norvic.companyRows(QStringLiteral(
            "SELECT TRIM(KM.KOOD) || ' - ' || TRIM(KM.NIMI) || ' - ' || TRIM(KM.RIIGI_KOOD) "
            "FROM GET_ART_KM_MAAR('KRUVI45', 'EE', CURRENT_DATE) P JOIN KM_MAARAD KM ON KM.KM_ID = P.KM_ID"));
        return rows.isEmpty() ? QString() : rows.first().first().toString();
    };
    const QString before = inForce();

    QString shown, chosen, minimum, quantitiesTitle;
    QStringList rates, quantityRows;
    // Starts as true, so the check for a missing "Lisa mitu" button fails if the quantities window
    // never opens.
    bool addManyOffered = true;
    OnArticleCard(norvic, QStringLiteral("KRUVI45"), [&](QWidget &card) {
        auto *vat = card.findChild<QComboBox *>(QStringLiteral("dblcART_KM_ID"));
        ASSERT_TRUE(vat);
        // Taken before anything is changed on the card, to be compared with the rate the database
        // gave beforehand.
        shown = vat->currentText();
        for (int i = 0; i < vat->count(); ++i)
            rates << vat->itemText(i);
        ASSERT_TRUE(openTab(card, QStringLiteral("Lisaandmed")));
        minimum = lineText(road::field(card, utf8("Min.laojääk")));
        // The click puts the focus in the minimum field, and Ctrl+Return pressed there opens the
        // quantities window. Its handler is queued in between.
        road::clickInto(card, utf8("Min.laojääk"));
        norvic.boxes().handle([&](QWidget &quantities) {
            road::settle(20);
            quantitiesTitle = quantities.windowTitle();
            if (QAbstractItemView *grid = road::firstView(quantities))
                quantityRows = road::column(*grid, QStringLiteral("Ladu"));
            addManyOffered = road::button(quantities, QStringLiteral("Lisa mitu")) != nullptr;
            road::click(quantities, QStringLiteral("OK"));
        });
        road::press(Qt::Key_Return, Qt::ControlModifier);
        ASSERT_TRUE(openTab(card, QStringLiteral("Üldandmed")));
        // Another rate of the country than the one in force.
        const int at = shown.startsWith(QStringLiteral("24 ")) ? 1 : 0;
        const QStringList standard = rates.filter(QRegularExpression(QStringLiteral("^(24|22) - ")));
        ASSERT_EQ(standard.size(), 2) << rates.join('|').toStdString();
        chosen = standard.at(at);
        const int index = vat->findText(chosen);
        vat->setCurrentIndex(index);
        // Setting the index in code does not make a combo box emit activated, which Qt keeps for a
        // choice made by the user. It is emitted by hand so that code listening for a user's
        // choice runs.
        emit vat->activated(index);
        saveWindow(card);
    });
    // The card is opened a second time so that the rate is read from a freshly loaded window and
    // not from the combo box that was just set.
    QString shownAfter;
    OnArticleCard(norvic, QStringLiteral("KRUVI45"), [&](QWidget &card) {
        if (auto *vat = card.findChild<QComboBox *>(QStringLiteral("dblcART_KM_ID")))
            shownAfter = vat->currentText();
        card.close();
    });

    EXPECT_EQ(shown, before);
    // Stops the test on an empty list, for which the loop below would pass without checking
    // anything.
    ASSERT_FALSE(rates.isEmpty());
    for (const QString &rate : rates)
        EXPECT_TRUE(rate.endsWith(QStringLiteral(" - EE"))) << rate.toStdString();
    EXPECT_TRUE(rates.contains(utf8("24 - Käibemaks 24% (alates 01.07.2025) - EE")))
        << rates.join('|').toStdString();
    // The rate has to be in force on the current date, since the query asks for today, and not
    // merely stored for some later day.
    EXPECT_EQ(inForce(), chosen);
    EXPECT_EQ(shownAfter, chosen);
    EXPECT_FALSE(minimum.isEmpty());
    EXPECT_EQ(
        quantitiesTitle, QStringLiteral("Artikkel-Ladu kogused - KRUVI45 - Puidukruvi 4,5x50 (200 tk)"));
    EXPECT_EQ(quantityRows, QStringList { utf8("Põhiladu") });
    // Opened from an article's card, the window is for that one article, as its title shows, and
    // it has no button for adding several.
    EXPECT_FALSE(addManyOffered);
    EXPECT_EQ(norvic.boxes().pending(), 0) << norvic.boxes().seenTexts().join('\n').toStdString();
}

} // namespace articleinner
} // namespace norvicroad
