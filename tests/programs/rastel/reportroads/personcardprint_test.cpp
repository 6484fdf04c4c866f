// Roads of a bookkeeper who prints an employee's card with the parts she
// chooses, keeps it as PDF and looks at it in the preview first.

#include "tests/support/previewpage.h"
#include "tests/support/reporttexts.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QFile>
#include <gtest/gtest.h>

namespace rastelroad::personcardprintroad
{
namespace
{

// Joined with line breaks for the failure messages below, so that a failed step also tells which
// texts the boxes had shown by then.
QString seen(road::Rastel &rastel)
{
    return rastel.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The print setup's boxes set so that exactly the parts named are ticked.
road::Boxes::Fill tickOnly(const QStringList &parts)
{
    // The parts are captured by copy, because the filler runs only when the print setup opens,
    // after this function has returned.
    return [parts](QWidget &setup) {
        // A box missing from this list would keep whatever state the setup opens with, so a
        // caption passed in parts has to stand here too.
        for (const char *part : { "Põhiandmed", "Ametid", "Ülalpeetavad", "Haridustee",
                 "Töölepingu peatamised", "Sõlmitud lepingud", "Mat.vastutusse antud varad", "Makstud tasud",
                 "Maksuvaba tulu arvestamine" }) {
            const QString caption = QString::fromUtf8(part);
            QWidget *box = road::button(setup, caption);
            // A failed assertion leaves only this filler, not the test that queued it.
            ASSERT_TRUE(box) << part;
            // A click toggles, so a box is clicked only when its state differs from the wanted
            // one: ticked but not named is true against false and gets a click, unticked and not
            // named is left alone.
            if (box->property("checked").toBool() != parts.contains(caption)) road::click(setup, caption);
        }
    };
}

} // namespace

// The parts ticked print with their titles and the card's values, the
// others not at all; the preview draws what the PDF shows.
TEST(RastelRoad, TheEmployeeCardPrintsThePartsTickedInItsPrintSetup)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const auto card = rastel.companyRows(QStringLiteral(
        "SELECT I_K_ID, VERSIOON, ISIKUKOOD FROM ISIKU_KAARDID WHERE PERENIMI = 'Tamm' AND STATE = 0"));
    // The row is indexed right below and its id goes into both statements, so exactly one card
    // must match.
    ASSERT_EQ(card.size(), 1);
    const QString id = card[0][0].toString(), version = card[0][1].toString();
    const QString code = card[0][2].toString().trimmed();
    // Her daughter and her application for the tax-free income, as the
    // payroll keeps them.
    road::companySql(QStringLiteral("UPDATE OR INSERT INTO ISIKU_YLAPEETAVAD (I_YLALP_ID, I_K_ID, VERSIOON, "
                                    "STATE, EESNIMI, PERENIMI, ISIKUKOOD, SYNNIAEG) VALUES (9001, %1, %2, 0, "
                                    "'Liis', 'Tamm', '61503120000', '2015-03-12') MATCHING (I_YLALP_ID)")
                         .arg(id, version));
    // MATCHING updates the row when it is there already, so a repeated run adds no second one. The
    // date is looked for in the PDF as 01.01.2025.
    road::companySql(QStringLiteral("UPDATE OR INSERT INTO ISIKU_MV_TULU (I_K_ID, ALATES_KUUP) VALUES (%1, "
                                    "'2025-01-01') MATCHING (I_K_ID, ALATES_KUUP)")
                         .arg(id));

    // Queued before the menu command that brings up the list. The rows may come late, so it waits
    // for them up to five seconds before it looks for the name.
    rastel.boxes().handle([](QWidget &list) {
        QAbstractItemView &rows = *road::views(list).first();
        ASSERT_TRUE(road::waitFor([&] { return rows.model()->rowCount() > 0; }, 5000));
        ASSERT_TRUE(road::standOn(rows, QStringLiteral("Perenimi"), QStringLiteral("Tamm")));
        road::click(list, QStringLiteral("Ava"));
    });
    rastel.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Töötajate isikukaardid"),
        QStringLiteral("Ava (otsi)") });
    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << seen(rastel).toStdString();

    // The table of prints picks from these by index, so a change of order changes what is
    // expected. They differ from the captions in the print setup, and the basic data has no title
    // here.
    const QStringList titles { QStringLiteral("Arvestame maksuvaba tulu:"), QStringLiteral("Ametid:"),
        QStringLiteral("Ülalpeetavad:"), QStringLiteral("Haridustee:"),
        QStringLiteral("Töölepingu peatamised:"), QStringLiteral("Makstud tasud:"),
        QStringLiteral("Sõlmitud lepingud:"), QStringLiteral("Materiaalsesse vastutusse antud varad:") };
    struct Print {
        const char *pdfName;
        QStringList ticked;
        QStringList printed; // the titles that print
        QStringList values;
    };
    // The first print ticks five parts but expects four titles, as the basic data is recognised by
    // its values instead. The second expects none of the eight.
    const Print prints[] = {
        { "isikukaart.pdf",
            { QStringLiteral("Põhiandmed"), QStringLiteral("Ülalpeetavad"),
                QStringLiteral("Töölepingu peatamised"), QStringLiteral("Makstud tasud"),
                QStringLiteral("Maksuvaba tulu arvestamine") },
            { titles[0], titles[2], titles[4], titles[5] },
            { QStringLiteral("Isikukood:"), code, QStringLiteral("Liis Tamm"), QStringLiteral("61503120000"),
                QStringLiteral("01.01.2025") } },
        { "pohiandmed.pdf", { QStringLiteral("Põhiandmed") }, {}, { QStringLiteral("Isikukood:"), code } },
    };
    for (const Print &print : prints) {
        SCOPED_TRACE(print.pdfName);
        const QString pdf = folder.filePath(QString::fromLatin1(print.pdfName));
        // The file chooser is queued ahead of the print setup, in the order the PDF command is
        // expected to ask.
        rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
        rastel.boxes().answer(QStringLiteral("OK"), tickOnly(print.ticked));
        road::windowMenu(*window,
            { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
        ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000)) << seen(rastel).toStdString();
        const QString text = road::pdfText(pdf);
        // The page header names the person on every print.
        for (const QString &word : { QStringLiteral("Isikukaart"), QStringLiteral("Kood:"),
                 QStringLiteral("Nimi:"), QStringLiteral("Mari Tamm") })
            EXPECT_TRUE(text.contains(word)) << word.toStdString() << "\n" << text.toStdString();
        for (const QString &value : print.values)
            EXPECT_TRUE(text.contains(value)) << value.toStdString() << "\n" << text.toStdString();
        // Comparing the two answers checks both ways: a ticked part's title must be there and an
        // unticked part's must not.
        for (const QString &title : titles)
            EXPECT_EQ(text.contains(title), print.printed.contains(title)) << title.toStdString();
        // Only the first print, told by its address, goes on to the preview.
        if (&print != &prints[0]) continue;

        // Filled inside the handler and checked after the menu command, where a failed assertion
        // ends the test itself.
        bool opened = false;
        QStringList missing, shown;
        rastel.boxes().answer(QStringLiteral("OK"), tickOnly(print.ticked));
        rastel.boxes().handle([&](QWidget &preview) {
            // If another box comes up instead, opened stays false and the test fails below, but
            // the box still gets its click on "Sulge".
            if (auto *page = qobject_cast<report::PreviewWindow *>(&preview)) {
                opened = true;
                // Both lists are taken while the preview is still open, before the click that
                // closes it.
                missing = testsupport::wordsThePreviewLeavesOut(*page, pdf);
                shown = testsupport::pageTexts(page->PreviewedReport(), page->CurrentPage());
            }
            road::click(preview, QStringLiteral("Sulge"));
        });
        road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Eelvaade") });
        // Nothing pending means that both the print setup and the preview came up and used their
        // answers.
        EXPECT_EQ(rastel.boxes().pending(), 0) << seen(rastel).toStdString();
        ASSERT_TRUE(opened) << seen(rastel).toStdString();
        EXPECT_EQ(missing, QStringList());
        // This asks for a whole text of the page equal to the name, while the PDF checks above
        // accept it anywhere within the text.
        EXPECT_TRUE(shown.contains(QStringLiteral("Liis Tamm"))) << shown.join('|').toStdString();
    }
    rastel.closeWindow(*window);
}

} // namespace rastelroad::personcardprintroad
