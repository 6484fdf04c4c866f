// Designed report descriptions from Norvic's "Süsteem" → "Aruandekirjeldused"
// on the demo company: a new stock description named and given a sum
// formula is saved under a name into the company database, where a new row
// is added for it; "Ava firma baasisit" lists it and opens it again as it
// was; "Kassa aruanded" → "Uus" opens the cash editor. The row is deleted
// afterwards so that the demo is left as it was.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QListWidget>
#include <gtest/gtest.h>

namespace norvicroads::larueditroad
{

TEST(NorvicRoad, AStockDescriptionSavedIntoTheCompanyDatabaseOpensAgain)
{
    const QString name = QStringLiteral("Teekonna müügiaruanne");
    const QStringList stock { QStringLiteral("Süsteem"), QStringLiteral("Aruandekirjeldused"),
        QStringLiteral("Lao aruanded") };
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    norvic.boxes().clearSeen();

    norvic.menu(stock + QStringList { QStringLiteral("Uus") });
    road::settle(50);
    QWidget *editor = norvic.activeWindow();
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->objectName(), QStringLiteral("fmLaoAruKir"));
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("Aruanne"));
    road::clickInto(*editor, QStringLiteral("Aruande nimi"));
    road::type(name);
    EXPECT_EQ(editor->windowTitle(), name);
    road::clickInto(*editor, QStringLiteral("Valem"));
    road::type(QStringLiteral("KOGUS_VALJA_PERIOODIL*2"));

    // The chooser of the company's stock descriptions: a new row for it.
    norvic.boxes().handle([](QWidget &chooser) {
        EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Vali aruanne"));
        road::click(chooser, QStringLiteral("Lisa"));
    });
    norvic.boxes().answer(QStringLiteral("OK")); // choose the new form by hand
    road::windowMenu(*editor,
        { QStringLiteral("Dokument"), QStringLiteral("Salvesta nimega"),
            QStringLiteral("Firma  andmebaasi") });
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const QList<QVariantList> saved = norvic.companyRows(
        QStringLiteral("select L_ARU_ID, ARU_TYYP from L_ARU where ARU_NIMI = '%1'").arg(name));
    ASSERT_EQ(saved.size(), 1) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    const int id = saved[0][0].toInt();
    EXPECT_EQ(saved[0][1].toInt(), 2);
    EXPECT_EQ(editor->windowTitle(), QStringLiteral("DEMO1 : %1 : %2").arg(id).arg(name));
    editor->parentWidget()->close();
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0) << "saved: no close question";

    norvic.boxes().handle([&](QWidget &chooser) {
        QAbstractItemView *list = road::firstView(chooser);
        ASSERT_TRUE(list);
        EXPECT_TRUE(road::column(*list, QStringLiteral("Aruande nimi")).contains(name));
        ASSERT_TRUE(road::standOn(*list, QStringLiteral("Aruande nimi"), name));
        road::click(chooser, QStringLiteral("OK"));
    });
    norvic.menu(stock + QStringList { QStringLiteral("Ava firma baasisit") });
    road::settle(50);
    QWidget *again = norvic.activeWindow();
    ASSERT_TRUE(again);
    EXPECT_EQ(again->objectName(), QStringLiteral("fmLaoAruKir"));
    EXPECT_EQ(again->windowTitle(), QStringLiteral("DEMO1 : %1 : %2").arg(id).arg(name));
    auto *formula = again->findChild<QLineEdit *>(QStringLiteral("edSumFormula"));
    ASSERT_TRUE(formula);
    EXPECT_EQ(formula->text(), QStringLiteral("KOGUS_VALJA_PERIOODIL*2"));
    auto *levels = again->findChild<QListWidget *>(QStringLiteral("lbAruGrupid"));
    ASSERT_TRUE(levels);
    EXPECT_EQ(levels->count(), 4);
    again->parentWidget()->close();
    road::settle(50);

    norvic.menu({ QStringLiteral("Süsteem"), QStringLiteral("Aruandekirjeldused"),
        QStringLiteral("Kassa aruanded"), QStringLiteral("Uus") });
    road::settle(50);
    QWidget *cash = norvic.activeWindow();
    ASSERT_TRUE(cash);
    EXPECT_EQ(cash->objectName(), QStringLiteral("fmKassaAruKir"));
    EXPECT_EQ(cash->windowTitle(), QStringLiteral("Aruanne"));
    cash->parentWidget()->close();
    road::settle(50);

    // The demo as it was.
    road::companySql(QStringLiteral("delete from L_ARU where L_ARU_ID = %1").arg(id));
    EXPECT_TRUE(
        norvic.companyRows(QStringLiteral("select 1 from L_ARU where L_ARU_ID = %1").arg(id)).isEmpty());
}

} // namespace norvicroads::larueditroad
