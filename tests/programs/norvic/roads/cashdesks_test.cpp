// The own cash desks from Norvic's "Baasandmed" menu: a desk added through
// the form with its responsible user, found by a part of its name or by its
// id, renamed and deleted; and the finder's choice of a desk.

#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QKeySequence>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace norvicroad::cashdesksroad
{

namespace
{

// Returns the Nimi column of the first grid in the list. Without a grid the result is an empty
// list, the same as for a grid without rows.
QStringList names(QWidget &list)
{
    road::settle(20);
    const QList<QAbstractItemView *> grids = road::views(list);
    return grids.isEmpty() ? QStringList() : road::column(*grids.first(), QStringLiteral("Nimi"));
}

// Empties a search edit and types the text into it, then searches.
QStringList search(QWidget &list, const QString &label, const QString &text)
{
    // Both edits are emptied, not only the one typed into, because the text of the search before
    // would still narrow this one: with "AO KAS" left under Nimi, the id 1 could not find "Poe
    // kassa". A caption without a line edit is skipped.
    for (const char *caption : { "Nimi", "Kood" }) {
        if (auto *edit = qobject_cast<QLineEdit *>(road::field(list, QLatin1String(caption)))) edit->clear();
    }
    // The click gives the edit the focus, and road::type takes no widget of its own. An empty text
    // leaves both edits cleared, so Otsi then lists every desk.
    road::clickInto(list, label);
    road::type(text);
    road::click(list, QStringLiteral("Otsi"));
    return names(list);
}

// Selects the old text first so that the typing replaces it: "Lao kassa" becomes "Ladu 2" and not
// a mixture of the two.
void retype(QWidget &form, const QString &label, const QString &text)
{
    road::clickInto(form, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::field(form, label))) edit->selectAll();
    road::type(text);
}

} // namespace

TEST(NorvicRoad, AnOwnCashDeskIsAddedFoundRenamedAndDeletedThroughTheList)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    // The handlers fill these by reference while the menu call runs, and the checks come after it.
    // A step that was never reached leaves its variable empty and fails its comparison there.
    bool opened = false;
    QString title, formTitle;
    QStringList shown, byName, byId, byBadId, all, renamed, left;
    QList<QVariantList> user;
    norvic.boxes().handle([&](QWidget &list) {
        opened = true;
        title = list.windowTitle();
        shown = names(list);
        // Queued before Lisa is clicked, since the form is filled and saved while that click is
        // being handled.
        norvic.boxes().handle([&](QWidget &form) {
            road::settle(20);
            formTitle = form.windowTitle();
            road::clickInto(form, QStringLiteral("Nimi"));
            road::type(QStringLiteral("Lao kassa"));
            road::clickInto(form, QStringLiteral("Vastutav kasutaja"));
            // Picks a user with the keyboard. The query below asks for a KAS_KOOD that is not
            // null, so a desk saved without a user would give no row.
            road::press(Qt::Key_Down);
            road::click(form, QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Lisa"));
        road::settle(20);
        user = norvic.companyRows(QStringLiteral(
            "SELECT KASSA_ID FROM OMA_KASSAD WHERE KASSA_NIMI = 'Lao kassa' AND KAS_KOOD IS NOT NULL"));
        // A part of the name in other letters, the id as typed, a code that
        // is no number, and nothing at all.
        byName = search(list, QStringLiteral("Nimi"), QStringLiteral("AO KAS"));
        // Spaces around the id must not matter: " 1 " finds desk 1, "Poe kassa".
        byId = search(list, QStringLiteral("Kood"), QStringLiteral(" 1 "));
        // "1x" must find nothing, neither desk 1 by its leading digit nor the whole list.
        byBadId = search(list, QStringLiteral("Kood"), QStringLiteral("1x"));
        all = search(list, QStringLiteral("Nimi"), QString());

        QAbstractItemView *grid = road::firstView(list);
        // Muuda and Kustuta work on the desk the grid stands on, so the row is chosen by name
        // first. If the new desk is missing, renamed and left stay empty and their comparisons
        // fail.
        if (grid && road::standOn(*grid, QStringLiteral("Nimi"), QStringLiteral("Lao kassa"))) {
            norvic.boxes().handle([&](QWidget &form) {
                road::settle(20);
                retype(form, QStringLiteral("Nimi"), QStringLiteral("Ladu 2"));
                road::click(form, QStringLiteral("Salvesta"));
            });
            road::click(list, QStringLiteral("Muuda"));
            renamed = names(list);
            // The row is looked up again under its new name. If the rename did not take, nothing
            // is deleted and no answer is left waiting in the queue.
            if (road::standOn(*grid, QStringLiteral("Nimi"), QStringLiteral("Ladu 2"))) {
                norvic.boxes().answer(QStringLiteral("Jah"));
                road::click(list, QStringLiteral("Kustuta"));
            }
            left = names(list);
        }
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Oma kassad") });

    ASSERT_TRUE(opened);
    EXPECT_EQ(title, QStringLiteral("Oma kassad"));
    EXPECT_EQ(formTitle, QStringLiteral("Kassa"));
    EXPECT_EQ(shown, QStringList { QStringLiteral("Poe kassa") });
    // The next id, with the user chosen in the form.
    EXPECT_EQ(user, (QList<QVariantList> { { 2 } }));
    EXPECT_EQ(byName, QStringList { QStringLiteral("Lao kassa") });
    EXPECT_EQ(byId, QStringList { QStringLiteral("Poe kassa") });
    EXPECT_EQ(byBadId, QStringList());
    EXPECT_EQ(all, (QStringList { QStringLiteral("Poe kassa"), QStringLiteral("Lao kassa") }));
    EXPECT_EQ(renamed, (QStringList { QStringLiteral("Poe kassa"), QStringLiteral("Ladu 2") }));
    EXPECT_EQ(left, QStringList { QStringLiteral("Poe kassa") });
    // Only the demo desk is left.
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT KASSA_ID, KASSA_NIMI FROM OMA_KASSAD")),
        (QList<QVariantList> { { 1, QStringLiteral("Poe kassa") } }));
    // Nothing may be left in the queue: an unused answer means that an expected box, such as the
    // question before deleting, never came.
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

TEST(NorvicRoad, TheFinderChoosesAnOwnCashDeskByItsNameAndGetsItsIdAsText)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    QStringList offered;
    // Queued before RunChooser, which returns the key only after the choice. OK is clicked without
    // choosing a row, as "poe" leaves a single desk in the list.
    norvic.boxes().handle([&](QWidget &list) {
        offered = names(list);
        road::click(list, QStringLiteral("OK"));
    });
    // The call carries the search text and the transaction in and the chosen desk's name out,
    // while the id comes back as the return value. The lower-case "poe" has to find "Poe kassa".
    finders::TChooserCall call;
    call.text = QStringLiteral("poe");
    call.transaction = &dmLaduMainData->Main->trBaasAndmed;
    const QString key = finders::RunChooser(13, call);

    EXPECT_EQ(offered, QStringList { QStringLiteral("Poe kassa") });
    EXPECT_EQ(key, QStringLiteral("1"));
    EXPECT_EQ(call.name, QStringLiteral("Poe kassa"));
}

} // namespace norvicroad::cashdesksroad
