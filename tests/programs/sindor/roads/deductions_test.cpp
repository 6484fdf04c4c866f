// Deductions from pay from Sindor's menu on the demo company: a bookkeeper
// describes what an employee's pay orders withhold, with its formula and
// its recipient, and the books hold it as entered.

#include "programs/sindor/mainwin/fmainpalk.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <gtest/gtest.h>

namespace sindorroad::deductionsroad
{

// Turns a chain of menu captions, outermost first, into the list that sindor.menu takes. The
// literals are read as UTF-8, so a caption with ä, õ or ü keeps its letters.
QStringList Path(std::initializer_list<const char *> captions)
{
    QStringList path;
    for (const char *caption : captions)
        path << QString::fromUtf8(caption);
    return path;
}

// One deduction goes in through the form and is checked twice, as the stored row and as the list
// shows it. A second one, inserted by SQL, then gives the filters something to tell apart.
TEST(SindorRoad, ABookkeeperAddsADeductionWithItsFormulaAndRecipient)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    sindor.menu(Path({ "Isikud", "Isikute kinnipidamiste kirjeldused" }));
    QWidget *window = nullptr;
    // The wait's own result is dropped. The lambda leaves its last finding in window, and the two
    // assertions below stop the test if the window or its list never came.
    road::waitFor([&] {
        window = sindor.activeWindow();
        return window && road::firstView(*window);
    });
    ASSERT_TRUE(window);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kinnipidamiste kirjeldused"));
    QAbstractItemView *grid = road::firstView(*window);
    ASSERT_TRUE(grid);

    // Both start at values the later checks reject, true and an empty text, so a form without the
    // checkbox or the currency edit fails the test instead of passing unnoticed.
    bool enneMakse = true;
    QString currency;
    // Queued before Lisa is clicked, since the form is filled while it is open. The lambda writes
    // to locals by reference, so it has to run before the test returns.
    sindor.boxes().handle([&](QWidget &form) {
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Kinnipidamise kirjeldus"));
        if (auto *box = form.findChild<QCheckBox *>(QStringLiteral("cbEnneMakse")))
            enneMakse = box->isChecked();
        if (auto *edit = qobject_cast<QLineEdit *>(road::field(form, QStringLiteral("Valuuta"))))
            currency = edit->text().trimmed();
        // The finder's list answers the typed names.
        sindor.boxes().answer(QStringLiteral("OK"));
        // A surname is enough here: the finder turns "Tamm" into the person whose row is later
        // read under the full name Mari Tamm.
        road::clickInto(form, QStringLiteral("Isik"));
        road::type(QStringLiteral("Tamm"));
        road::clickInto(form, QStringLiteral("Kinnipidamise kirjeldus"));
        road::type(QStringLiteral("Ametiühingu liikmemaks"));
        road::clickInto(form, QStringLiteral("Alates"));
        road::type(QStringLiteral("01.01.2026"));
        road::clickInto(form, QStringLiteral("Valem"));
        road::type(QStringLiteral("0,01*"));
        // The gross from the formula's menu, behind what was typed.
        auto *menu = form.findChild<QMenu *>(QStringLiteral("popValemiKonst"));
        // Without the menu or the item nothing is triggered, the formula stays "0,01*" and the
        // check of KP_VALEM below fails.
        if (menu) {
            for (QAction *sums : menu->actions())
                if (sums->menu() && sums->text() == QStringLiteral("Summad"))
                    for (QAction *item : sums->menu()->actions())
                        if (item->text() == QStringLiteral("BRUTO_SUMMA")) item->trigger();
        }
        // A second OK for the finder, this time for the recipient: "Mets ja" has to become the
        // partner Mets ja Põld OÜ.
        sindor.boxes().answer(QStringLiteral("OK"));
        road::clickInto(form, QStringLiteral("Saaja: partner"));
        road::type(QStringLiteral("Mets ja"));
        // Moves the focus out of the recipient's edit and lets events run, so the partner is
        // settled before Salvesta stores the form.
        road::clickInto(form, QStringLiteral("Kinnipidamise kirjeldus"));
        road::settle(20);
        road::click(form, QStringLiteral("Salvesta"));
    });
    road::click(*window, QStringLiteral("Lisa"));
    // Zero pending means the form came up and both finder answers were used; otherwise the texts
    // of the boxes seen are printed.
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
    EXPECT_FALSE(enneMakse);
    EXPECT_EQ(currency, QStringLiteral("EUR"));

    // The partner is joined with LEFT JOIN, so a deduction saved without its recipient still gives
    // a row and fails on the name, not on the row count.
    const auto stored = sindor.companyRows(QStringLiteral(
        "SELECT K.KP_KIRJELDUS, K.KP_ALATES, K.KP_KUNI, K.KP_VALEM, K.VAL_KOOD, K.KP_ENNE_TULUMAKSU, "
        "K.KP_SAAJA_I_K_ID, P.FULL_NAME FROM KINNIPIDAMISED K JOIN ISIKUTE_POHI I ON I.I_K_ID = K.I_K_ID "
        "LEFT JOIN PARTNER P ON P.PART_ID = K.KP_SAAJA_PART_ID WHERE I.ISIK_KOGUNIMI = 'Mari Tamm'"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toString(), QStringLiteral("Ametiühingu liikmemaks"));
    EXPECT_EQ(stored[0][1].toDate(), QDate(2026, 1, 1));
    // No end date was typed, and it has to be stored as null: the period filter below relies on
    // this deduction being open-ended.
    EXPECT_TRUE(stored[0][2].isNull());
    EXPECT_EQ(stored[0][3].toString(), QStringLiteral("0,01*BRUTO_SUMMA"));
    EXPECT_EQ(stored[0][4].toString().trimmed(), QStringLiteral("EUR"));
    EXPECT_EQ(stored[0][5].toInt(), 0);
    // The recipient is a partner, so the column for a receiving person stays null. The next insert
    // fills that column instead.
    EXPECT_TRUE(stored[0][6].isNull());
    EXPECT_EQ(stored[0][7].toString(), QStringLiteral("Mets ja Põld OÜ"));

    // The list shows it with its recipient. Filtered by a person's name it
    // shows that person's deductions, not those the person receives; a
    // period shows the open-ended deduction and leaves out one that ended.
    road::waitFor([&] { return road::showsText(*grid, QStringLiteral("Mets ja Põld OÜ")); }, 3000);
    EXPECT_TRUE(
        road::column(*grid, QStringLiteral("Saaja: partner")).contains(QStringLiteral("Mets ja Põld OÜ")));
    // Kadri Kuusk pays and Mari Tamm receives, from January to the end of March 2026. Mari is thus
    // in both rows, once as payer and once as recipient, which is what the "Tamm" filter has to
    // tell apart.
    road::companySql(QStringLiteral(
        "INSERT INTO KINNIPIDAMISED (KINNIPIDAMISED_ID, I_K_ID, KP_KIRJELDUS, KP_ALATES, KP_KUNI, KP_VALEM, "
        "KP_ENNE_TULUMAKSU, KP_SAAJA_I_K_ID) SELECT GEN_ID(KINNIPIDAMISED_ID_GEN, 1), K.I_K_ID, 'Elatis', "
        "'2026-01-01', '2026-03-31', '100', 0, S.I_K_ID FROM ISIKUTE_POHI K, ISIKUTE_POHI S "
        "WHERE K.ISIK_KOGUNIMI = 'Kadri Kuusk' AND S.ISIK_KOGUNIMI = 'Mari Tamm'"));
    struct Filter {
        const char *person, *from;
        QStringList listed;
    };
    // With 01.06.2026 the deduction that ended on 31.03.2026 drops out, while Mari's, begun on
    // 01.01.2026 and without an end, stays.
    const Filter filters[] = {
        { "", "", { QStringLiteral("Mari Tamm"), QStringLiteral("Kadri Kuusk") } },
        { "Tamm", "", { QStringLiteral("Mari Tamm") } },
        { "Kuusk", "", { QStringLiteral("Kadri Kuusk") } },
        { "", "01.06.2026", { QStringLiteral("Mari Tamm") } },
    };
    for (const Filter &f : filters) {
        SCOPED_TRACE(std::string(f.person) + " " + f.from);
        // "Filter:" names the choice of persons or classes; the text
        // follows it.
        road::clickInto(*window, QStringLiteral("Filter"));
        road::press(Qt::Key_Tab);
        // The window keeps its filter between the cases, so the old text is cleared first;
        // otherwise "Kuusk" would be typed onto "Tamm".
        road::press(Qt::Key_A, Qt::ControlModifier);
        road::press(Qt::Key_Delete);
        road::type(QString::fromUtf8(f.person));
        road::clickInto(*window, QStringLiteral("Periood"));
        road::press(Qt::Key_Delete);
        road::type(QString::fromUtf8(f.from));
        road::click(*window, QStringLiteral("Otsi"));
        road::settle(50);
        QStringList shown = road::column(*grid, QStringLiteral("Isik"));
        // Both sides are sorted, so the test fixes who is listed but not in what order.
        shown.sort();
        QStringList expected = f.listed;
        expected.sort();
        EXPECT_EQ(shown, expected);
    }
    EXPECT_EQ(sindor.boxes().pending(), 0) << sindor.boxes().seenTexts().join('\n').toStdString();
}

} // namespace sindorroad::deductionsroad
