// Norvic's "Süsteem" > "Laodokumendi e-kirja vormid" on the demo company: a
// template added through its form is stored, and removed again so that the
// demo is left as it was.

#include "common/shell/owncontrols.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <gtest/gtest.h>

namespace norvicroads::emailtemplatesroad
{
namespace
{

// Three windows open one from another, so their handlers are nested: each is queued before the
// click or key that opens its window. The titles are caught in variables outside the handlers and
// checked once the menu's work is done. typeInto empties a field before typing, so that nothing
// the form had filled in remains. The stored row is then read by SQL and deleted by its name.
void typeInto(QWidget &dialog, const QString &label, const QString &text)
{
    road::clickInto(dialog, label);
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::press(Qt::Key_Delete);
    road::type(text);
}

TEST(NorvicRoad, AnEmailTemplateIsAddedThroughTheList)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString name = QStringLiteral("Teekauba arve kiri");
    QString listTitle, formTitle, kindsTitle;
    norvic.boxes().handle([&](QWidget &list) {
        listTitle = list.windowTitle();
        // Queued before "Lisa" is clicked below; the function fills in the form that "Salvesta"
        // then stores.
        norvic.boxes().answer(QStringLiteral("Salvesta"), [&](QWidget &form) {
            formTitle = form.windowTitle();
            typeInto(form, QStringLiteral("Nimetus"), name);
            typeInto(form, QStringLiteral("E-kirja pealkiri (subject)"), QStringLiteral("Arve nr 7"));
            // The kinds the template serves are listed from the form.
            norvic.boxes().handle([&](QWidget &list) {
                kindsTitle = list.windowTitle();
                list.close();
            });
            auto *kinds = form.findChild<TDBEditBtn *>(QStringLiteral("DBEditBtn1"));
            // A failed ASSERT in a lambda leaves only the lambda, so the checks after the menu
            // still run.
            ASSERT_NE(kinds, nullptr);
            // Alt+Down goes to the control that has the focus, so the field must have it before
            // the key is pressed.
            kinds->setFocus();
            road::press(Qt::Key_Down, Qt::AltModifier);
            road::settle(50);
        });
        road::click(list, QStringLiteral("Lisa"));
        road::settle(50);
        road::click(list, QStringLiteral("OK"));
    });
    norvic.menu({ QStringLiteral("Süsteem"), QStringLiteral("Laodokumendi e-kirja vormid") });
    road::settle(50);
    EXPECT_EQ(listTitle, QStringLiteral("E-kirja vormid"));
    EXPECT_EQ(formTitle, QStringLiteral("E-kirja vorm"));
    EXPECT_EQ(kindsTitle, QStringLiteral("Seotud tehinguliigid:"));
    const QList<QVariantList> stored = norvic.companyRows(
        QStringLiteral("SELECT KIRJA_PEALKIRI, E_KIRJA_VORM_AKTIIVNE FROM E_KIRJA_VORMID "
                       "WHERE E_KIRJA_VORM_NIMI = '%1'")
            .arg(name));
    // Exactly one row is expected, so a template of the same name left from before would fail here
    // as well.
    ASSERT_EQ(stored.size(), 1) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(stored[0][0].toString(), QStringLiteral("Arve nr 7"));
    // The form's active mark was not touched, so this is the value a new template gets by itself.
    EXPECT_EQ(stored[0][1].toInt(), 1);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The demo's own template stays with the sales invoices' kind.
    const QList<QVariantList> demo = norvic.companyRows(
        QStringLiteral("SELECT V.E_KIRJA_VORM_NIMI FROM TEH_LIIK T JOIN E_KIRJA_VORMID V ON "
                       "V.E_KIRJA_VORM_ID = T.E_KIRJA_VORM_ID WHERE T.TEH_LIIK_KOOD = 'MYALADU'"));
    ASSERT_EQ(demo.size(), 1);
    EXPECT_EQ(demo[0][0].toString(), QString::fromUtf8("Müügiarve kiri"));
    // Deletes by name alone, so the name used here must differ from those of the demo's own
    // templates.
    road::companySql(QStringLiteral("DELETE FROM E_KIRJA_VORMID WHERE E_KIRJA_VORM_NIMI = '%1'").arg(name));
}

} // namespace
} // namespace norvicroads::emailtemplatesroad
