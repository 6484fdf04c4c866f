// The payroll registers and settings reached from Sindor's menu on the demo
// company: every register list opens with the demo's rows, the settings
// dialog shows the company's values, and a reader's lists are read-only.

#include "common/shell/listtransbaas.h"
#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <gtest/gtest.h>

namespace sindorroad::registerroad
{

// Opens windows from the Baasandmed and Süsteem menus and records what they show. A handler is
// queued before the menu command that needs it, runs while the command's window is open, notes
// titles, rows and button states in the caller's variables, and closes the window. After the
// command the tests check those notes, in places against the company's database. Where one window
// opens another, the handler of the outer window queues the next one just before the click that
// brings it up.
struct SeenList {
    QString title;
    // Stays -1 when the window has no grid, which tells that case from an empty list with 0 rows.
    int rows = -1;
    bool canAdd = false;
};

// The list the menu command shows, looked at and closed.
SeenList OpenList(road::Sindor &sindor, const QString &caption)
{
    SeenList seen;
    // Capturing by reference works because the handler runs within the menu call below, while seen
    // is still alive.
    sindor.boxes().handle([&](QWidget &window) {
        seen.title = window.windowTitle();
        if (QAbstractItemView *grid = road::firstView(window)) {
            // Rows may arrive after the window is shown, so the count is taken only once there is
            // one or the wait has run out. An empty list then ends as 0.
            road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
            seen.rows = grid->model()->rowCount();
        }
        // For a window of another class canAdd keeps its default of false.
        if (auto *list = qobject_cast<TfmListTransBaas *>(&window))
            seen.canAdd = list->btLias && list->btLias->isVisible() && list->btLias->isEnabled();
        window.close();
    });
    sindor.menu({ QStringLiteral("Baasandmed"), caption });
    // A handler left in the queue means that no window came up and seen holds only its defaults.
    EXPECT_EQ(sindor.boxes().pending(), 0) << caption.toStdString();
    return seen;
}

// Kept as UTF-8 literals so that they can go straight into SCOPED_TRACE; the menu gets them
// through fromUtf8. The administrator's and the reader's tests walk the same captions and differ
// in what they expect of canAdd.
const char *const kRegisters[] = { "Puhkuse liigid", "Töölepingu peatumise liigid", "Töötasu liigid",
    "Tööühikute liigid", "Tooteühikud", "Palgamäärad", "Palgapaketid" };

TEST(SindorRoad, TheRegistersAndSettingsOpenFromTheMenuWithTheDemosData)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    for (const char *caption : kRegisters) {
        SCOPED_TRACE(caption);
        const SeenList seen = OpenList(sindor, QString::fromUtf8(caption));
        EXPECT_FALSE(seen.title.isEmpty());
        EXPECT_GT(seen.rows, 0);
        EXPECT_TRUE(seen.canAdd);
    }
    // The settings as the demo stored them, editable for the administrator.
    QString payDay;
    // Starts as the value that fails, so a settings field that is not found cannot pass for an
    // editable one.
    bool editable = false;
    sindor.boxes().handle([&](QWidget &dialog) {
        if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("_edPALGA_MAKSEAEG_PAEV"))) {
            payDay = edit->text();
            editable = !edit->isReadOnly() && edit->isEnabled();
        }
        road::click(dialog, QStringLiteral("Jäta"));
    });
    sindor.menu({ QStringLiteral("Süsteem"), QStringLiteral("Seaded") });
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    // The parameter's name ends in PAEVI and the field's in PAEV, so one cannot be built from the
    // other. Both values are compared as trimmed text.
    const auto stored = sindor.companyRows(
        QStringLiteral("SELECT PARAM_INT_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = 'PALGA_MAKSEAEG_PAEVI'"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(payDay.trimmed(), stored[0][0].toString().trimmed());
    EXPECT_TRUE(editable);
}

TEST(SindorRoad, AReadersRegisterListsAndSettingsAreReadOnly)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("LUGEJA"), QString());
    // The menu commands below need the company's main menu to be the active one, so the test waits
    // for it and stops here if it does not come.
    ASSERT_TRUE(road::waitFor([&] { return sindor.main().ActiveMainMenu() == &sindor.main().mnFirManu; }));
    for (const char *caption : kRegisters) {
        SCOPED_TRACE(caption);
        const SeenList seen = OpenList(sindor, QString::fromUtf8(caption));
        EXPECT_GT(seen.rows, 0);
        EXPECT_FALSE(seen.canAdd);
    }
    // The reverse of the administrator's test: true is the failing value here, so a dialog that
    // does not open or lacks the field fails the check at the end.
    bool editable = true;
    sindor.boxes().handle([&](QWidget &dialog) {
        if (auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("_edPALGA_MAKSEAEG_PAEV")))
            editable = !edit->isReadOnly() && edit->isEnabled();
        road::click(dialog, QStringLiteral("Jäta"));
    });
    sindor.menu({ QStringLiteral("Süsteem"), QStringLiteral("Seaded") });
    EXPECT_FALSE(editable);
}

} // namespace sindorroad::registerroad

namespace sindorroad::registerroad
{

TEST(SindorRoad, TheSystemMenusWindowsOpenAndClose)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    for (const char *caption : { "Eelistused", "Oma firma andmed", "Pangad", "Oma pangakontod", "Info" }) {
        SCOPED_TRACE(caption);
        // Declared inside the loop, so the title of an earlier window cannot satisfy the check for
        // a later one.
        QString title;
        sindor.boxes().handle([&](QWidget &window) {
            title = window.windowTitle();
            window.close();
        });
        sindor.menu({ QStringLiteral("Süsteem"), QString::fromUtf8(caption) });
        EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
        EXPECT_FALSE(title.isEmpty());
    }
}

} // namespace sindorroad::registerroad

namespace sindorroad::registerroad
{

// Closes a card as its cancel would, whatever it is captioned.
void Dismiss(QWidget &form)
{
    // Rejecting ends a dialog with the Rejected result; a widget that is no QDialog has no such
    // call and is closed instead.
    if (auto *dialog = qobject_cast<QDialog *>(&form))
        dialog->reject();
    else
        form.close();
}

// The first row's card of a register list, opened with "Muuda": its title,
// and inside it the next card when one is asked for.
QStringList OpenCards(road::Sindor &sindor, const QString &caption, bool inner)
{
    QStringList titles;
    sindor.boxes().handle([&](QWidget &list) {
        // "Muuda" needs a row to open, so the click waits for the rows.
        if (QAbstractItemView *grid = road::firstView(list))
            road::waitFor([&] { return grid->model() && grid->model()->rowCount() > 0; }, 3000);
        // Queued only now, while the list is open, so it takes the card that the click on "Muuda"
        // below brings up. The list is closed after that click, when the card is done.
        sindor.boxes().handle([&](QWidget &card) {
            titles << card.windowTitle();
            if (inner) {
                // The same pattern one level deeper: the inner card is noted and dismissed during
                // the click, and only then is the outer card dismissed. For "Palgapaketid" titles
                // grows to "Palgapakett", then "Palga valem".
                sindor.boxes().handle([&](QWidget &innerCard) {
                    titles << innerCard.windowTitle();
                    Dismiss(innerCard);
                });
                road::click(card, QStringLiteral("Muuda"));
            }
            Dismiss(card);
        });
        road::click(list, QStringLiteral("Muuda"));
        list.close();
    });
    sindor.menu({ QStringLiteral("Baasandmed"), caption });
    EXPECT_EQ(sindor.boxes().pending(), 0) << caption.toStdString();
    return titles;
}

TEST(SindorRoad, TheRegistersCardsOpenFromTheirLists)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // One entry means that exactly one card was handled; its wording is not checked for these two
    // registers.
    EXPECT_EQ(OpenCards(sindor, QStringLiteral("Töötasu liigid"), false).size(), 1);
    EXPECT_EQ(OpenCards(sindor, QStringLiteral("Palgamäärad"), false).size(), 1);
    // A package's formulas, and the first formula's card inside them.
    const QStringList package = OpenCards(sindor, QStringLiteral("Palgapaketid"), true);
    EXPECT_EQ(package, (QStringList { QStringLiteral("Palgapakett"), QStringLiteral("Palga valem") }));
}

} // namespace sindorroad::registerroad

namespace sindorroad::registerroad
{

// A unit added from its list with its short form, saved and listed; the
// product unit then counts as a quantity of that work unit.
TEST(SindorRoad, AWorkUnitAndAProductUnitAreAddedWithTheirShortForms)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // Returns whether the list shows code after the form is saved. The label and text pairs are
    // typed in the order given, each after a click into the field of that label.
    const auto addFromList
        = [&](const QString &caption, const QList<QPair<QString, QString>> &typed, const QString &code) {
              bool listed = false;
              sindor.boxes().handle([&](QWidget &list) {
                  // Has to be queued before the click on "Lisa", which opens the form it fills.
                  sindor.boxes().handle([&](QWidget &form) {
                      for (const auto &[label, text] : typed) {
                          road::clickInto(form, label);
                          road::type(text);
                      }
                      road::click(form, QStringLiteral("OK"));
                  });
                  road::click(list, QStringLiteral("Lisa"));
                  road::settle(20);
                  // Read before the list is closed; without a grid listed stays false and the
                  // caller's check fails.
                  if (QAbstractItemView *grid = road::firstView(list)) listed = road::showsText(*grid, code);
                  list.close();
              });
              sindor.menu({ QStringLiteral("Baasandmed"), caption });
              EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
              return listed;
          };
    // The work unit comes first, because the product unit below names SILT in its "Tööühik" field.
    EXPECT_TRUE(addFromList(QString::fromUtf8("Tööühikute liigid"),
        { { QStringLiteral("Kood"), QStringLiteral("SILT") },
            { QStringLiteral("Nimi"), QStringLiteral("Sildistamine") },
            { QString::fromUtf8("Lühend"), QStringLiteral("silt") } },
        QStringLiteral("SILT")));
    EXPECT_TRUE(addFromList(QString::fromUtf8("Tooteühikud"),
        { { QStringLiteral("Kood"), QStringLiteral("RULL") },
            { QStringLiteral("Nimi"), QStringLiteral("Sildirull") },
            { QString::fromUtf8("Lühend"), QStringLiteral("rl") },
            { QString::fromUtf8("Tööühik"), QStringLiteral("SILT") },
            { QStringLiteral("Kogus"), QStringLiteral("50") } },
        QStringLiteral("RULL")));
    // Nothing is typed for TOO_YHIK_AKTIIVNE, so the 1 shows that a new unit is stored as active
    // without being told.
    EXPECT_EQ(sindor.companyRows(QStringLiteral(
                  "SELECT TOO_YHIK_LYHEND, TOO_YHIK_AKTIIVNE FROM TOO_YHIKUD WHERE TOO_YHIK_KOOD = 'SILT'")),
        (QList<QVariantList> { { QStringLiteral("silt"), 1 } }));
    // Ties the two units together: the product unit's row holds the code SILT, and the "50" typed
    // as text comes back as a number.
    EXPECT_EQ(
        sindor.companyRows(QStringLiteral("SELECT TOOTE_YHIK_LYHEND, TOO_YHIK_KOOD, TOO_YHIKU_KOGUS FROM "
                                          "TOOTE_YHIKUD WHERE TOOTE_YHIK_KOOD = 'RULL'")),
        (QList<QVariantList> { { QStringLiteral("rl"), QStringLiteral("SILT"), 50.0 } }));
}

} // namespace sindorroad::registerroad
