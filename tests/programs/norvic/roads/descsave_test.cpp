// A kind's screen form edited from Norvic's "Süsteem" → "Tehinguliigid ja
// konteeringud": the title typed in the form's editor and saved through its
// "Dokument" menu is what the program's kind holds at once, without a new
// start.

#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "warehouse/mainwin/docrouter.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad
{

namespace
{

QString salesFormTitle()
{
    TDocDesc *kind = dmLaduMainData->DocDescs->StockDocDescs.FindDescAt({ "LADU", "MYYK", 2 });
    return kind ? warehouse::ScreenFormOf(*kind).Caption : QStringLiteral("(puudub)");
}

} // namespace

TEST(NorvicRoad, AScreenFormTitleSavedInItsEditorIsTheKindsAtOnce)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    norvic.boxes().clearSeen();
    // The program has read the sales form, as for a document.
    ASSERT_EQ(salesFormTitle(), QString::fromUtf8("Müügiarve"));

    norvic.menu({ QString::fromUtf8("Süsteem"), QStringLiteral("Tehinguliigid ja konteeringud") });
    QWidget *kinds = norvic.activeWindow();
    ASSERT_TRUE(kinds);
    EXPECT_EQ(kinds->windowTitle(), QStringLiteral("Tehinguliigid"));
    auto *types = kinds->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    auto *kindRows = kinds->findChild<QTableView *>(QStringLiteral("DBGrid2"));
    ASSERT_TRUE(types && kindRows);
    ASSERT_TRUE(road::standOn(*types, QStringLiteral("KOOD"), QStringLiteral("LADU")));
    road::settle(20);
    ASSERT_TRUE(road::standOn(*kindRows, QStringLiteral("KOOD"), QStringLiteral("MYYK")));
    road::settle(20);
    // The screen form's own "Redigeeri", first of the row of links.
    auto *edit = kinds->findChild<QPushButton *>(QStringLiteral("btEditEkraanivorm"));
    ASSERT_TRUE(edit);
    edit->click();
    road::settle(50);

    QWidget *designer = norvic.activeWindow();
    ASSERT_TRUE(designer && designer != kinds);
    EXPECT_EQ(designer->objectName(), QStringLiteral("fmLDokFormDescTP"));
    road::clickInto(*designer, QStringLiteral("Vormi tiitel"));
    auto *title = qobject_cast<QLineEdit *>(road::focused());
    ASSERT_TRUE(title);
    title->selectAll();
    road::type(QString::fromUtf8("Müügiarve (uus)"));
    road::windowMenu(*designer, { QStringLiteral("Dokument"), QStringLiteral("Salvesta") });
    road::settle(50);

    EXPECT_EQ(salesFormTitle(), QString::fromUtf8("Müügiarve (uus)"));
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // The company's own form is written without a question.
    for (const road::SeenBox &box : norvic.boxes().seen())
        ADD_FAILURE() << box.title.toStdString() << ": " << box.text.toStdString();
}

} // namespace norvicroad
