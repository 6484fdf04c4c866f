// Norvic's "Süsteem" > "Võla meenutuskirjade liigid" on the demo company: a
// kind added through its form is stored with its texts and mail settings,
// and removed again through the list so that the demo is left as it was.

#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <gtest/gtest.h>

namespace norvicroads::reminderkindsroad
{
namespace
{

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// Selects and deletes what the field holds before typing, so a value the form filled in itself
// does not end up mixed with the new text.
void typeInto(QWidget &dialog, const QString &label, const QString &text)
{
    road::clickInto(dialog, label);
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::press(Qt::Key_Delete);
    road::type(text);
}

TEST(NorvicRoad, AReminderKindIsAddedAndRemovedThroughTheList)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Run twice, after adding and after deleting, so both results are read from the database and
    // not from the grid.
    const QString stored
        = QStringLiteral("SELECT RES_MK_LIIGID_NIMI, TEKST_ARVEL, TEKST_KIRJAL, E_MAIL_PRIORITY, "
                         "E_MAIL_READ_RECEIPT FROM RES_MK_LIIGID WHERE RES_MK_LIIGID_ID = 'TEST9'");
    QString listTitle, formTitle;
    QList<QVariantList> added, left;
    bool removed = false;
    // All the work on the list happens inside this handler, while the menu call below is still
    // showing it. The form's answer is queued in here too, before "Lisa" opens the form; the
    // handler has to close the list itself at the end.
    norvic.boxes().handle([&](QWidget &list) {
        listTitle = list.windowTitle();
        norvic.boxes().answer(QStringLiteral("Salvesta"), [&](QWidget &form) {
            formTitle = form.windowTitle();
            typeInto(form, QStringLiteral("Kood"), QStringLiteral("TEST9"));
            typeInto(form, QStringLiteral("Nimi"), utf8("Teine meeldetuletus"));
            typeInto(form, QStringLiteral("Tekst arvel"), utf8("Meeldetuletuse tasu"));
            typeInto(form, QStringLiteral("Tekst e-kirjal"), utf8("Lugupeetud klient"));
            road::click(form, utf8("Kõrge"));
            road::click(form, utf8("E-kirja kättesaamise kinnitus"));
        });
        road::click(list, QStringLiteral("Lisa"));
        road::settle(50);
        added = norvic.companyRows(stored);
        QAbstractItemView *grid = road::firstView(list);
        // "Kustuta" is clicked only when the grid really stands on TEST9; otherwise it could
        // remove the demo's own kind. The flag records that this branch was taken.
        if (grid && road::standOn(*grid, QStringLiteral("Kood"), QStringLiteral("TEST9"))) {
            norvic.boxes().answer(QStringLiteral("Jah"));
            road::click(list, QStringLiteral("Kustuta"));
            removed = true;
        }
        road::settle(50);
        left = norvic.companyRows(stored);
        list.close();
    });
    norvic.menu({ utf8("Süsteem"), utf8("Võla meenutuskirjade liigid") });
    road::settle(50);
    const std::string seen = norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(listTitle, QStringLiteral("Meenutuskirja liigid"));
    EXPECT_EQ(formTitle, QStringLiteral("Meenutuskirja liik"));
    ASSERT_EQ(added.size(), 1) << seen;
    EXPECT_EQ(added[0][0].toString(), utf8("Teine meeldetuletus"));
    EXPECT_EQ(added[0][1].toString(), utf8("Meeldetuletuse tasu"));
    EXPECT_EQ(added[0][2].toString(), utf8("Lugupeetud klient"));
    // The choice "Kõrge" is stored as priority 2, and the ticked receipt box as 1.
    EXPECT_EQ(added[0][3].toInt(), 2);
    EXPECT_EQ(added[0][4].toInt(), 1);
    EXPECT_TRUE(removed);
    EXPECT_TRUE(left.isEmpty()) << seen;
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen;
    // The demo's own kind stays.
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT 1 FROM RES_MK_LIIGID WHERE RES_MK_LIIGID_ID = 'MK1'"))
                  .size(),
        1);
    // Reached with rows left only when deleting through the list did not work; the row is then
    // removed directly, so the next run can add TEST9 again.
    if (!left.isEmpty())
        road::companySql(QStringLiteral("DELETE FROM RES_MK_LIIGID WHERE RES_MK_LIIGID_ID = 'TEST9'"));
}

} // namespace
} // namespace norvicroads::reminderkindsroad
