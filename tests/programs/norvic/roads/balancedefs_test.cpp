// The balance calculation definitions from Norvic's "Süsteem" menu: a
// definition added through the form is stored, shown in the list with its
// side as the user chose it, and found again by a name search.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace norvicroad
{

// Adds one balance definition through the form, reads it back from the list, searches for it and
// compares the stored row. The form's handler is queued inside the list's, before "Lisa" opens the
// form, and both fill locals that are checked after the menu call.
TEST(NorvicRoad, ABalanceDefinitionAddedThroughTheFormIsStoredAndListed)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    bool opened = false;
    QString title, formTitle;
    QStringList names, sides, found;
    norvic.boxes().handle([&](QWidget &list) {
        opened = true;
        title = list.windowTitle();
        norvic.boxes().handle([&](QWidget &form) {
            road::settle(20);
            formTitle = form.windowTitle();
            road::clickInto(form, QStringLiteral("Nimi"));
            road::type(QString::fromUtf8("Ostjate võlg"));
            road::clickInto(form, QStringLiteral("Kontod"));
            road::type(QStringLiteral("1210"));
            // The side is picked by its caption; the list shows the same text, while the table
            // holds a number for it.
            road::click(form, QStringLiteral("K-D"));
            road::click(form, QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Lisa"));
        road::settle(20);
        // The same views are read again after the search, so they are fetched just once.
        const QList<QAbstractItemView *> grids = road::views(list);
        if (!grids.isEmpty()) {
            names = road::column(*grids.first(), QStringLiteral("Nimi"));
            sides = road::column(*grids.first(), QStringLiteral("Deebet/kreedit"));
        }
        // A part of the name, in another case, finds it.
        road::clickInto(list, QStringLiteral("Nimi"));
        // The capital "Õ" makes the search match a letter outside ASCII regardless of case.
        road::type(QString::fromUtf8("VÕLG"));
        road::click(list, QStringLiteral("Otsi"));
        road::settle(20);
        if (!grids.isEmpty()) found = road::column(*grids.first(), QStringLiteral("Nimi"));
        list.close();
    });
    norvic.menu({ QString::fromUtf8("Süsteem"), QStringLiteral("Laodok.rmtp.saldode arvutus") });

    // Tells a window that never opened from one that opened with an empty list.
    ASSERT_TRUE(opened);
    EXPECT_EQ(title, QStringLiteral("Laodok.rmtp.saldode arvutus"));
    EXPECT_EQ(formTitle, QStringLiteral("Laodok.rmtp.saldo arvutus"));
    // Equality, not mere presence: the new definition must be the only one listed.
    EXPECT_EQ(names, QStringList { QString::fromUtf8("Ostjate võlg") });
    EXPECT_EQ(sides, QStringList { QStringLiteral("K-D") });
    EXPECT_EQ(found, names);
    // "K-D" is stored as 3 in LDSA_D_K.
    EXPECT_EQ(
        norvic.companyRows(QStringLiteral("SELECT LDSA_NIMI, LDSA_KONTOD, LDSA_D_K FROM LDOK_SALDO_ARVUTUS")),
        (QList<QVariantList> { { QString::fromUtf8("Ostjate võlg"), QStringLiteral("1210"), 3 } }));
    // No queued handler may be left over; on failure the texts of the boxes seen are printed.
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace norvicroad
