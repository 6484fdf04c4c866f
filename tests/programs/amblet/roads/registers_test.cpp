// The fixed-asset registers from Amblet's "Baasandmed": the groups and the
// depreciation principles show the demo company's rows, and a row added
// through each form is stored with the code its lookup resolved.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <gtest/gtest.h>

namespace ambletroad
{

namespace
{

// Drives the two registers through their list windows and entry forms, then checks the stored rows
// with SQL. Handlers are queued before the click or menu call that opens their window, and an
// inner handler for a form is queued from inside the list's handler, while the list is still open.
// What the list showed is copied into a Shown outside the handler, so the assertions run after the
// windows have closed. The codes are read before the new row is added, so the expected lists hold
// the demo rows alone.
struct Shown {
    bool opened = false;
    QString title;
    QStringList codes;
    QStringList headers;
};

} // namespace

TEST(AmbletRoad, AGroupAddedInItsFormGetsThePrincipleChosenForIt)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    Shown groups;
    amblet.boxes().handle([&](QWidget &list) {
        groups.opened = true;
        groups.title = list.windowTitle();
        QAbstractItemView *view = road::firstView(list);
        // Without a view the codes and headers stay empty, so the comparisons after the menu call
        // fail instead of the handler dereferencing null.
        if (view) {
            groups.codes = road::column(*view, QStringLiteral("PvGrKood"));
            groups.headers = road::headers(*view);
        }
        // Has to be queued before "Lisa" is clicked below, since that click opens the form this
        // handler fills.
        amblet.boxes().handle([&](QWidget &form) {
            road::clickInto(form, QStringLiteral("Kood"));
            road::type(QStringLiteral("INVENTAR"));
            road::clickInto(form, QStringLiteral("Nimi"));
            road::type(QString::fromUtf8("Inventar ja sisseseade"));
            // What is typed into the principle is looked up among the
            // principles' codes; the list shows it, chosen.
            amblet.boxes().answer(QStringLiteral("OK"));
            road::clickInto(form, QString::fromUtf8("Amordipõhimõte"));
            road::type(QStringLiteral("LINEAARNE"));
            // Moving on to this field also takes the focus out of the principle just typed.
            road::clickInto(form, QStringLiteral("Eeldatav jääkväärtus %"));
            // Typed with a decimal comma; the query below expects the number 5.5.
            road::type(QStringLiteral("5,5"));
            road::click(form, QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Lisa"));
        road::settle(20);
        list.close();
    });
    amblet.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Põhivara grupid") });
    ASSERT_TRUE(groups.opened);
    EXPECT_EQ(groups.title, QStringLiteral("Põhivara grupid"));
    // The comparison covers order as well as content, and INVENTAR is absent because the codes
    // were taken before "Lisa".
    EXPECT_EQ(groups.codes,
        (QStringList { QStringLiteral("ARVUTID"), QStringLiteral("HOONED"), QStringLiteral("MASINAD"),
            QStringLiteral("SOIDUKID") }));
    EXPECT_TRUE(groups.headers.contains(QString::fromUtf8("AmordiPõhimõte")))
        << groups.headers.join(',').toStdString();
    // Comparing the whole result also proves there is exactly one INVENTAR row: none or two would
    // both differ from the single expected row.
    EXPECT_EQ(
        amblet.companyRows(QStringLiteral(
            "SELECT PV_GRUPP_NIMI, AP_KOOD, EELD_JAAK_VAART_PROTS FROM POHIVARA_GRUPP WHERE PV_GRUPP_KOOD = "
            "'INVENTAR'")),
        (QList<QVariantList> {
            { QString::fromUtf8("Inventar ja sisseseade"), QStringLiteral("LINEAARNE"), 5.5 } }));
    // An answer still queued here would mean that a window the test counted on never appeared.
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

TEST(AmbletRoad, APrincipleKeepsItsFormulaAndTheDepreciationKindOfAssetOperationFour)
{
    road::Amblet amblet;
    amblet.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    Shown principles;
    QString formulaShown;
    amblet.boxes().handle([&](QWidget &list) {
        principles.opened = true;
        principles.title = list.windowTitle();
        QAbstractItemView *view = road::firstView(list);
        if (view) principles.codes = road::column(*view, QStringLiteral("Kood"));
        // The straight line's form shows its formula.
        amblet.boxes().handle([&](QWidget &form) {
            // If the memo is not found, formulaShown stays empty and the formula comparison below
            // fails.
            if (auto *memo = form.findChild<QPlainTextEdit *>(QStringLiteral("dbedVALEM")))
                formulaShown = memo->toPlainText();
            road::click(form, QStringLiteral("Jäta"));
        });
        // "Muuda" acts on the current row, so the list is first put on LINEAARNE; the click is
        // skipped when that fails.
        if (view && road::standOn(*view, QStringLiteral("Kood"), QStringLiteral("LINEAARNE")))
            road::click(list, QStringLiteral("Muuda"));
        // Queued only after the edit form has been dealt with, so that the "Muuda" form meets the
        // handler that reads and the "Lisa" form the one that fills.
        amblet.boxes().handle([&](QWidget &form) {
            road::clickInto(form, QStringLiteral("Kood"));
            road::type(QStringLiteral("KAHANEV"));
            road::clickInto(form, QStringLiteral("Nimi"));
            road::type(QStringLiteral("Kahanev jääk"));
            road::clickInto(form, QStringLiteral("Valem"));
            road::type(QStringLiteral("JAAKVAARTUS*AMORDI_MAAR/100"));
            // The kind's list offers the kinds of depreciation acts.
            amblet.boxes().answer(QStringLiteral("OK"));
            road::clickInto(form, QStringLiteral("Amordi tehinguliik"));
            road::type(QStringLiteral("PVAMORT"));
            // Going back to the name takes the focus out of the transaction kind before "Salvesta"
            // is clicked.
            road::clickInto(form, QStringLiteral("Nimi"));
            road::click(form, QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Lisa"));
        road::settle(20);
        list.close();
    });
    amblet.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Amordi põhimõtted") });
    ASSERT_TRUE(principles.opened);
    EXPECT_EQ(principles.title, QString::fromUtf8("Amordipõhimõtted"));
    EXPECT_EQ(principles.codes, (QStringList { QStringLiteral("KASUTUS"), QStringLiteral("LINEAARNE") }));
    EXPECT_EQ(formulaShown, QStringLiteral("SOETUSMAKSUMUS*AMORDI_MAAR/100*PAEVI_ARVUTUSES/PAEVI_AASTAS"));
    // The form handler never touches RES_KULU_SISEST, so the 0 is what a new principle gets by
    // itself; the cast lets it be compared as a plain integer.
    EXPECT_EQ(
        amblet.companyRows(QStringLiteral(
            "SELECT AP_NIMI, AP_VALEM, AMORT_TEH_LIIK, CAST(RES_KULU_SISEST AS INTEGER) FROM AMORDI_POHIMOTE "
            "WHERE AP_KOOD = "
            "'KAHANEV'")),
        (QList<QVariantList> { { QString::fromUtf8("Kahanev jääk"),
            QStringLiteral("JAAKVAARTUS*AMORDI_MAAR/100"), QStringLiteral("PVAMORT"), 0 } }));
    EXPECT_EQ(amblet.boxes().pending(), 0) << amblet.boxes().seenTexts().join('\n').toStdString();
}

} // namespace ambletroad
