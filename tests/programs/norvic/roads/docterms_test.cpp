// The payment terms, delivery terms and extra-cost kinds from Norvic's
// "Süsteem" menu: rows added, changed and deleted through their cards, the
// payment-term filters, the VAT choice of an extra-cost kind, and lists that
// a read-only user can only look at.

#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace norvicroad::doctermsroad
{

namespace
{

// Window captions and cell texts with Estonian letters go through here, because their bytes in the
// source are UTF-8; read as Latin-1, each such letter would become two and match no label.
QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The wait comes first so that a search or a closed card has reached the grid before it is read. A
// window without a grid gives an empty list, the same result as a grid without rows.
QStringList shownColumn(QWidget &list, const QString &caption)
{
    road::settle(20);
    QAbstractItemView *grid = road::firstView(list);
    return grid ? road::column(*grid, caption) : QStringList();
}

// Replaces what a field holds, where plain typing would add to it. With an empty text it only
// clears the field, and the filters below are reset that way. A field that is not a line edit is
// not cleared before the typing.
void retype(QWidget &window, const QString &label, const QString &text)
{
    road::clickInto(window, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::field(window, label))) edit->clear();
    road::type(text);
}

// Adds a payment term through its card.
void addPaymentTerm(road::Norvic &norvic, QWidget &list, const QString &name, const QString &days,
    const QString &way = QString())
{
    // The handler for the card has to be waiting before "Lisa" is clicked, since the click is what
    // opens the card. It holds this function's parameters by reference, so the card must be filled
    // and saved before the function returns.
    norvic.boxes().handle([&](QWidget &card) {
        road::settle(20);
        road::clickInto(card, QStringLiteral("Nimi"));
        road::type(name);
        road::clickInto(card, utf8("Makseaeg (päeva)"));
        road::type(days);
        // With no way given the card keeps the one it opens with; "Neto 30" is added like this and
        // ends up stored with MAKSE_VIIS 0.
        if (!way.isEmpty()) road::click(card, way);
        road::click(card, QStringLiteral("Salvesta"));
    });
    road::click(list, QStringLiteral("Lisa"));
    road::settle(20);
}

// Sets the three filters of the payment-term list and searches.
QStringList filterPaymentTerms(QWidget &list, const QString &name, const QString &days, int way)
{
    // All three filters are set on every call, so nothing from the previous search narrows this
    // one. The way is a position in the combo box: 0 does not filter, and the others lie one above
    // the stored value, so position 3 finds the card terms, stored as 2.
    retype(list, QStringLiteral("Nimi"), name);
    retype(list, QStringLiteral("Makseaeg"), days);
    if (auto *ways = list.findChild<QComboBox *>(QStringLiteral("cbMakseViis"))) ways->setCurrentIndex(way);
    road::click(list, QStringLiteral("Otsi"));
    return shownColumn(list, QStringLiteral("Maksetingimuse nimi"));
}

} // namespace

// The work happens in the handler that runs while the menu item's list is open. It only gathers
// what the list shows into the locals; the checks come after the list has closed, so a failed one
// cannot leave the window standing.
TEST(NorvicRoad, PaymentTermsAreAddedFilteredChangedAndDeletedThroughTheList)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    bool opened = false;
    QString title;
    QStringList ways, byCard, byRange, byName, afterRefusal, everything, changed, left;
    QStringList refusals;
    norvic.boxes().handle([&](QWidget &list) {
        opened = true;
        title = list.windowTitle();
        // The three terms differ in days and in way, so each filter below can tell them apart: 30
        // days with the default way, 0 days by card, 14 days COD.
        addPaymentTerm(norvic, list, QStringLiteral("Neto 30"), QStringLiteral("30"));
        addPaymentTerm(
            norvic, list, QStringLiteral("Kaardimakse"), QStringLiteral("0"), QStringLiteral("Kaardiga"));
        addPaymentTerm(norvic, list, QStringLiteral("Neto 14"), QStringLiteral("14"), QStringLiteral("COD"));
        ways = shownColumn(list, QStringLiteral("Makseviis"));
        byCard = filterPaymentTerms(list, QString(), QString(), 3);
        // Two dots make a range that includes its ends: 14 and 30 days pass, 7 days and the
        // prepayment do not.
        byRange = filterPaymentTerms(list, QString(), QStringLiteral("10..30"), 0);
        // The text begins inside the name, so this finds "Neto 30" only if the filter matches
        // anywhere in a name and not just at its start.
        byName = filterPaymentTerms(list, QStringLiteral("eto 3"), QString(), 0);
        // A payment time that is no number is refused in the translator's
        // words, and the rows already shown stay.
        norvic.boxes().whenever(QStringLiteral("Maksetingimused"), QStringLiteral("OK"));
        afterRefusal = filterPaymentTerms(list, QStringLiteral("eto 3"), utf8("kümme"), 0);
        // Keeps only the messages that quote the refused text, so other boxes seen on the way do
        // not count.
        refusals = norvic.boxes().seenTexts().filter(QStringLiteral("kümme"));
        // Clears the refused text from the filter as well. The later "Otsi" searches with whatever
        // the fields hold, so it relies on this call having emptied them.
        everything = filterPaymentTerms(list, QString(), QString(), 0);

        QAbstractItemView *grid = road::firstView(list);
        // If the row is not found the whole block is skipped, "changed" and "left" stay empty, and
        // the comparisons at the end fail.
        if (grid && road::standOn(*grid, QStringLiteral("Maksetingimuse nimi"), QStringLiteral("Neto 14"))) {
            norvic.boxes().handle([&](QWidget &card) {
                road::settle(20);
                // The card opens with the term's 14 days, which must be replaced and not added to.
                retype(card, utf8("Makseaeg (päeva)"), QStringLiteral("45"));
                road::click(card, QStringLiteral("Sulas"));
                road::click(card, QStringLiteral("Salvesta"));
            });
            road::click(list, QStringLiteral("Muuda"));
            // Read without a new search, to catch the list in the order it had before the change.
            changed = shownColumn(list, QStringLiteral("Maksetingimuse nimi"));
            if (road::standOn(*grid, QStringLiteral("Maksetingimuse nimi"), QStringLiteral("Kaardimakse"))) {
                // The answer is queued before the click, because the question appears while the
                // click is being handled.
                norvic.boxes().answer(QStringLiteral("Jah"));
                road::click(list, QStringLiteral("Kustuta"));
            }
            // Searches again with empty filters, which puts the changed term in its new place: 45
            // days now comes after 30.
            road::click(list, QStringLiteral("Otsi"));
            left = shownColumn(list, QStringLiteral("Maksetingimuse nimi"));
        }
        list.close();
    });
    norvic.menu({ utf8("Süsteem"), QStringLiteral("Maksetingimused") });

    // Without this check a menu item that opened nothing would show up only as a row of puzzling
    // empty lists.
    ASSERT_TRUE(opened);
    EXPECT_EQ(title, QStringLiteral("Maksetingimused"));
    // "Muud" is the way of the term saved without a choice. The COD term is listed under a longer
    // text than the caption clicked on its card.
    EXPECT_TRUE(ways.contains(QStringLiteral("Kaardiga")) && ways.contains(QStringLiteral("Muud"))
        && ways.contains(utf8("COD (tasumine kauba kättesaamisel)")))
        << ways.join(',').toStdString();
    // The demo's till has a card term of the same name.
    EXPECT_EQ(byCard, (QStringList { QStringLiteral("Kaardimakse"), QStringLiteral("Kaardimakse") }));
    // The demo's own terms are listed beside the road's; the road follows
    // its own and the card terms, whose order among terms of equal days is
    // the server's.
    const auto own = [](const QStringList &names) { return names.filter(QStringLiteral("Neto ")); };
    const QStringList demoTerms { QStringLiteral("Ettemaks"), utf8("7 päeva"), utf8("14 päeva"),
        utf8("30 päeva") };
    EXPECT_EQ(own(byRange), (QStringList { QStringLiteral("Neto 14"), QStringLiteral("Neto 30") }));
    EXPECT_TRUE(byRange.contains(utf8("14 päeva")) && byRange.contains(utf8("30 päeva"))
        && !byRange.contains(utf8("7 päeva")) && !byRange.contains(QStringLiteral("Ettemaks")))
        << byRange.join(',').toStdString();
    EXPECT_EQ(byName, QStringList { QStringLiteral("Neto 30") });
    EXPECT_FALSE(refusals.isEmpty());
    // Compares sizes, so it would hold for an empty list too, 0 against 0; the check before it
    // rules that out.
    EXPECT_TRUE(refusals.filter(utf8("täisarvu")).size() == refusals.size())
        << refusals.join('\n').toStdString();
    EXPECT_EQ(afterRefusal, byName);
    EXPECT_EQ(own(everything), (QStringList { QStringLiteral("Neto 14"), QStringLiteral("Neto 30") }));
    EXPECT_EQ(everything.count(QStringLiteral("Kaardimakse")), 2);
    for (const QString &term : demoTerms)
        EXPECT_TRUE(everything.contains(term)) << term.toStdString();
    // The changed term keeps its place until the next search orders it by
    // its new days.
    EXPECT_EQ(changed, everything);
    EXPECT_EQ(own(left), (QStringList { QStringLiteral("Neto 30"), QStringLiteral("Neto 14") }));
    EXPECT_EQ(left.count(QStringLiteral("Kaardimakse")), 1);
    // Looks past the list at the stored rows. One card term is left of the two, "Neto 30" still
    // has way 0, and "Neto 14" keeps its name but now has 45 days and way 1, the value of "Sulas".
    EXPECT_EQ(
        norvic.companyRows(QStringLiteral("SELECT NIMI, AEG, MAKSE_VIIS FROM MAKSE_T WHERE NIMI STARTING "
                                          "'Neto' OR NIMI = 'Kaardimakse' ORDER BY AEG, MAKSE_T_ID")),
        (QList<QVariantList> { { QStringLiteral("Kaardimakse"), 0, 2 }, { QStringLiteral("Neto 30"), 30, 0 },
            { QStringLiteral("Neto 14"), 45, 1 } }));
    // Nothing may be left waiting: a handler or answer still queued means that a window or
    // question the road counted on never came.
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

TEST(NorvicRoad, ADeliveryTermIsAddedChangedAndDeletedThroughTheList)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    bool opened = false;
    QStringList shown, added, changed, left;
    norvic.boxes().handle([&](QWidget &list) {
        opened = true;
        // Read before anything is added; the list must look like this again after the deletion.
        shown = shownColumn(list, QStringLiteral("Tarnetingimuse nimi"));
        norvic.boxes().handle([&](QWidget &card) {
            road::settle(20);
            road::clickInto(card, QStringLiteral("Nimi"));
            road::type(QStringLiteral("Tehasest"));
            road::clickInto(card, QStringLiteral("Teises keeles: Nimi"));
            road::type(QStringLiteral("Ex works"));
            road::click(card, QStringLiteral("Vedaja vajalik"));
            road::click(card, QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Lisa"));
        added = shownColumn(list, QStringLiteral("Tarnetingimuse nimi"));
        QAbstractItemView *grid = road::firstView(list);
        if (grid && road::standOn(*grid, QStringLiteral("Tarnetingimuse nimi"), QStringLiteral("Tehasest"))) {
            norvic.boxes().handle([&](QWidget &card) {
                road::settle(20);
                // Only the first name is replaced. The stored row must still have "Ex works" as
                // its second name, which shows that saving the card keeps the fields left alone.
                retype(card, QStringLiteral("Nimi"), QStringLiteral("Tehasest ostja veoga"));
                road::click(card, utf8("Kaugmüük"));
                road::click(card, QStringLiteral("Salvesta"));
            });
            road::click(list, QStringLiteral("Muuda"));
            changed = shownColumn(list, QStringLiteral("Tarnetingimuse nimi"));
        }
        // The demo's own term has key 1, so the condition leaves just the road's row. It has to be
        // read here, between the change and the deletion; the two ones are the two boxes ticked,
        // one on each visit to the card.
        const QList<QVariantList> stored = norvic.companyRows(QStringLiteral(
            "SELECT NIMI, NIMI_2, VEDAJA_VAJALIK, KAUGMYYK FROM TARNE_T WHERE TARNE_T_ID > 1"));
        EXPECT_EQ(stored,
            (QList<QVariantList> {
                { QStringLiteral("Tehasest ostja veoga"), QStringLiteral("Ex works"), 1, 1 } }));
        if (grid
            && road::standOn(
                *grid, QStringLiteral("Tarnetingimuse nimi"), QStringLiteral("Tehasest ostja veoga"))) {
            norvic.boxes().answer(QStringLiteral("Jah"));
            road::click(list, QStringLiteral("Kustuta"));
        }
        left = shownColumn(list, QStringLiteral("Tarnetingimuse nimi"));
        list.close();
    });
    norvic.menu({ utf8("Süsteem"), QStringLiteral("Tarnetingimused") });

    ASSERT_TRUE(opened);
    EXPECT_EQ(shown, QStringList { QStringLiteral("Kohale toodud") });
    EXPECT_EQ(added.size(), 2);
    EXPECT_TRUE(changed.contains(QStringLiteral("Tehasest ostja veoga"))) << changed.join(',').toStdString();
    EXPECT_EQ(left, shown);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

TEST(NorvicRoad, AnExtraCostKindOffersAVatRateUnlessVatIsForbidden)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    bool opened = false;
    // Each rate flag starts as the opposite of what is expected, so a card that never opens fails
    // all three checks instead of passing one by chance.
    bool allowedAtFirst = false, rateWhenAllowed = false, rateWhenForbidden = true, rateWhenMandatory = false;
    QStringList added, left;
    norvic.boxes().handle([&](QWidget &list) {
        opened = true;
        norvic.boxes().handle([&](QWidget &card) {
            road::settle(20);
            auto *rate = card.findChild<QComboBox *>(QStringLiteral("dblcKM_ID"));
            // A button that is missing counts as not checked, so a renamed caption fails the check
            // and does not crash the road.
            const auto checked = [&](const char *caption) {
                auto *b = qobject_cast<QAbstractButton *>(road::button(card, utf8(caption)));
                return b && b->isChecked();
            };
            allowedAtFirst = checked("Lubatud");
            rateWhenAllowed = rate && rate->isEnabled();
            // Forbidden comes between the two choices that permit a rate, so the box must be seen
            // to switch off and then on again.
            road::click(card, QStringLiteral("Keelatud"));
            rateWhenForbidden = rate && rate->isEnabled();
            road::click(card, QStringLiteral("Kohustuslik"));
            rateWhenMandatory = rate && rate->isEnabled();
            road::clickInto(card, QStringLiteral("Lisakulu nimi"));
            road::type(QStringLiteral("Transport"));
            road::click(card, QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Lisa"));
        added = shownColumn(list, QStringLiteral("Kululiigi nimi"));
        QAbstractItemView *grid = road::firstView(list);
        if (grid && road::standOn(*grid, QStringLiteral("Kululiigi nimi"), QStringLiteral("Transport"))) {
            norvic.boxes().answer(QStringLiteral("Jah"));
            road::click(list, QStringLiteral("Kustuta"));
        }
        left = shownColumn(list, QStringLiteral("Kululiigi nimi"));
        list.close();
    });
    norvic.menu({ utf8("Süsteem"), QStringLiteral("Lisakulu liigid") });

    ASSERT_TRUE(opened);
    EXPECT_TRUE(allowedAtFirst);
    EXPECT_TRUE(rateWhenAllowed);
    EXPECT_FALSE(rateWhenForbidden);
    EXPECT_TRUE(rateWhenMandatory);
    // The exact match also says that the demo has no extra-cost kinds of its own, which is why the
    // list and the table must be empty at the end.
    EXPECT_EQ(added, QStringList { QStringLiteral("Transport") });
    EXPECT_EQ(left, QStringList());
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT COUNT(*) FROM LISAKULULIIK")),
        (QList<QVariantList> { { 0 } }));
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

TEST(NorvicRoad, AReadOnlyUserSeesNoneOfTheChangingButtonsOfTheTermLists)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // Set before any of the lists is opened, so that each one is built for a user who may not
    // change anything.
    norvic.main().FReadOnly = true;

    for (const char *item : { "Maksetingimused", "Tarnetingimused", "Lisakulu liigid" }) {
        QStringList offered;
        bool opened = false;
        norvic.boxes().handle([&](QWidget &list) {
            opened = true;
            road::settle(20);
            for (const char *caption : { "Lisa", "Muuda", "Kustuta" })
                if (road::button(list, QLatin1String(caption))) offered << QLatin1String(caption);
            list.close();
        });
        norvic.menu({ utf8("Süsteem"), utf8(item) });
        // An empty list of buttons would also come from a window that never opened, so the opening
        // is checked for each item.
        EXPECT_TRUE(opened) << item;
        EXPECT_EQ(offered, QStringList()) << item;
    }
}

TEST(NorvicRoad, TheFinderChoosesADeliveryTermStandingOnTheCurrentOne)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    QStringList offered;
    norvic.boxes().handle([&](QWidget &list) {
        offered = shownColumn(list, QStringLiteral("Tarnetingimuse nimi"));
        // No row is chosen first: the key returned must come from the row the finder placed itself
        // on.
        road::click(list, QStringLiteral("OK"));
    });
    finders::TChooserCall call;
    // The current value is handed over as a key and not as a name, so "1" should lead to the term
    // with that key.
    call.text = QStringLiteral("1");
    call.byKey = true;
    // The transaction is borrowed from the main data module, which has to exist by now; the
    // program is therefore started first.
    call.transaction = &dmLaduMainData->Main->trBaasAndmed;
    const QString key = finders::RunChooser(20, call);

    // Holds only while the demo's term is the single one, so the road that adds a delivery term
    // has to delete it again.
    EXPECT_EQ(offered, QStringList { QStringLiteral("Kohale toodud") });
    EXPECT_EQ(key, QStringLiteral("1"));
    // The name was not set before the call, so the finder filled it in from the chosen row.
    EXPECT_EQ(call.name, QStringLiteral("Kohale toodud"));
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

} // namespace norvicroad::doctermsroad
