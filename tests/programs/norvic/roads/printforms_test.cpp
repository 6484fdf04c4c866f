// "Süsteem" → "Muud trükivormid" on the demo company as the administrator:
// each kind's company forms are listed apart from the other kinds', the one
// chosen opens in the designer over that kind's datasets, and "Uus" opens
// an empty designer of the kind. The kinds' own "Redigeeri" buttons open
// the form a kind keeps.

#include "common/designers/printdesigner.h"
#include "common/printdata/descstorage.h"

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QTreeWidget>
#include <gtest/gtest.h>

namespace norvicroads::printformsroad
{

// Takes the text of the tree's first column, top-level items only and in tree order, so a dataset
// nested under another one would not be found here.
QStringList DataSets(const TReportDesignerForm_e_cpp &designer)
{
    QStringList names;
    for (int i = 0; i < designer.DataList->topLevelItemCount(); ++i)
        names << designer.DataList->topLevelItem(i)->text(0);
    return names;
}

TEST(NorvicRoad, EachOtherPrintFormOpensInTheDesignerOfItsKind)
{
    // One row per kind. The two form names make the check work in both directions: the first row
    // wants "Hinnakiri" and refuses "Partneri erihinnad", the second wants and refuses the same
    // two the other way round, so a list that ignored the document class would fail on either row.
    struct Case {
        const char *submenu;
        int dokKlass;
        const char *form; // a demo form of the kind in the company database
        const char *otherKindsForm; // one that must not be listed with it
        const char *dataSet; // a dataset only this kind's print data has
    } const cases[] = {
        { "Hinnakirjale", 3, "Hinnakiri", "Partneri erihinnad", "DOKUMENDI_READ" },
        { "Partneri erihindadele", 6, "Partneri erihinnad", "Hinnakiri", "ERI_HINNAD" },
        { "Võla meenutuskirjale", 14, "Võla meenutuskiri", "Hinnakiri", "RES_MK_LIIK" },
        { "Intrastat aruandele", 16, "Intrastat deklaratsiooni koond", "Hinnakiri", "ARU_PARAM" },
    };
    // One session serves all four kinds. Each pass therefore has to close what it opened, or the
    // active window and the queued boxes of the next pass would be mixed up with its own.
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    for (const Case &c : cases) {
        const QStringList kind { QStringLiteral("Süsteem"), QStringLiteral("Muud trükivormid"),
            QString::fromUtf8(c.submenu) };
        const QString form = QString::fromUtf8(c.form);
        // The handler is queued before the menu call that brings up the chooser. It captures the
        // loop's locals by reference, so it has to run within this pass. An ASSERT in here leaves
        // the lambda and not the test; the check on the designer below is what then stops the
        // test.
        norvic.boxes().handle([&](QWidget &chooser) {
            EXPECT_EQ(chooser.windowTitle(), QStringLiteral("Vali trükivorm"));
            QAbstractItemView *list = road::firstView(chooser);
            ASSERT_TRUE(list);
            const QStringList names = road::column(*list, QStringLiteral("Vormi nimi"));
            EXPECT_TRUE(names.contains(form)) << c.submenu;
            EXPECT_FALSE(names.contains(QString::fromUtf8(c.otherKindsForm))) << c.submenu;
            // OK takes the row the list stands on, so the form has to be made current before the
            // click.
            ASSERT_TRUE(road::standOn(*list, QStringLiteral("Vormi nimi"), form)) << c.submenu;
            road::click(chooser, QStringLiteral("OK"));
        });
        norvic.menu(kind + QStringList { QStringLiteral("Ava firma baasist") });
        road::settle(50);
        // The cast gives null when the active window is of another class, for example when the
        // designer did not open. The assertion then ends the test before a member is read and
        // prints the boxes seen so far.
        auto *chosen = qobject_cast<TReportDesignerForm_e_cpp *>(norvic.activeWindow());
        ASSERT_TRUE(chosen) << c.submenu << ": " << norvic.boxes().seenTexts().join('\n').toStdString();
        EXPECT_EQ(chosen->DokKlass, c.dokKlass);
        // The designer stands on the chosen row of the company database.
        const QList<QVariantList> row = norvic.companyRows(
            QStringLiteral("select VORM_ID from TRYKIVORMID where DOK_KLASS = %1 and VORM_NIMI = '%2'")
                .arg(c.dokKlass)
                .arg(form));
        // The form's id is looked up by class and name and not written into the test. Exactly one
        // row is required: with none there is nothing to index, and with two the id would not tell
        // which form was opened.
        ASSERT_EQ(row.size(), 1) << c.submenu;
        EXPECT_EQ(chosen->Keeper->RecordId, row[0][0].toInt()) << c.submenu;
        EXPECT_EQ(chosen->Keeper->Place(), TDescPlace::Company) << c.submenu;
        // The title starts with the code of the company signed in to, which tells a company form
        // apart by sight as Place() does in code.
        EXPECT_TRUE(chosen->windowTitle().startsWith(QStringLiteral("DEMO1 : ")))
            << chosen->windowTitle().toStdString();
        EXPECT_TRUE(DataSets(*chosen).contains(QLatin1String(c.dataSet)))
            << c.submenu << ": " << DataSets(*chosen).join(' ').toStdString();
        // The designer is closed through its parent widget, and before "Uus" is chosen, so that
        // the next active window found is the new designer and not this one.
        chosen->parentWidget()->close();
        road::settle(50);

        // No handler is queued for "Uus", as it is expected to open the designer without a chooser
        // in between.
        norvic.menu(kind + QStringList { QStringLiteral("Uus") });
        road::settle(50);
        auto *fresh = qobject_cast<TReportDesignerForm_e_cpp *>(norvic.activeWindow());
        ASSERT_TRUE(fresh) << c.submenu;
        EXPECT_EQ(fresh->DokKlass, c.dokKlass);
        // A new form has no record yet, so there is no id to compare. The document class and the
        // dataset are what show that the designer belongs to the right kind.
        EXPECT_FALSE(fresh->Keeper->InDatabase()) << c.submenu;
        EXPECT_TRUE(DataSets(*fresh).contains(QLatin1String(c.dataSet))) << c.submenu;
        fresh->parentWidget()->close();
        road::settle(50);
    }
    // Four handlers were queued, one for each kind. A count above zero means that a chooser did
    // not come up and its checks never ran.
    EXPECT_EQ(norvic.boxes().pending(), 0) << norvic.boxes().seenTexts().join('\n').toStdString();
}

// The transaction kinds' "Redigeeri" of a print form opens that form of the
// kind's document class where the kind keeps it.
TEST(NorvicRoad, AKindsPrintFormOpensFromTheTransactionKinds)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // The demo's kinds keep no print form: the sales invoice is given an
    // empty one of its own for the road, and both are taken back after.
    const QString name = QStringLiteral("Teekonna müügiarve vorm");
    // The id comes from the generator inside the statement and is not returned, which is why the
    // row is read back by its name straight after.
    road::companySql(QStringLiteral("insert into TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI) "
                                    "values (next value for VORM_ID_GEN, 2, '%1')")
                         .arg(name));
    const QList<QVariantList> form = norvic.companyRows(
        QStringLiteral("select VORM_ID from TRYKIVORMID where VORM_NIMI = '%1'").arg(name));
    // A second row of this name, such as one left by a broken run, would make the id ambiguous, so
    // the test stops here.
    ASSERT_EQ(form.size(), 1);
    const int formId = form[0][0].toInt();
    // Read before the update below, as these two values are what the guard writes back.
    const QList<QVariantList> before
        = norvic.companyRows(QStringLiteral("select TRYKIVORM_ID, TRYKIVORM_OMA from TEH_LIIK where "
                                            "DOK_TYYP_KOOD = 'LADU' and TEH_LIIK_KOOD = 'MYYK'"));
    ASSERT_EQ(before.size(), 1);
    // Runs at a failed ASSERT as well, since that returns from the test, and before the session is
    // destroyed, as it is declared after it. The kind is given its old values first and the form
    // deleted second, so the kind never names a deleted form. A null has to be spelled out as the
    // word null: its text is empty and would leave "TRYKIVORM_ID = ," in the statement.
    const auto restore = qScopeGuard([&] {
        road::companySql(QStringLiteral("update TEH_LIIK set TRYKIVORM_ID = %1, TRYKIVORM_OMA = %2 "
                                        "where DOK_TYYP_KOOD = 'LADU' and TEH_LIIK_KOOD = 'MYYK'")
                             .arg(before[0][0].isNull() ? QStringLiteral("null") : before[0][0].toString(),
                                 before[0][1].isNull() ? QStringLiteral("null") : before[0][1].toString()));
        road::companySql(QStringLiteral("delete from TRYKIVORMID where VORM_ID = %1").arg(formId));
    });
    // Done before the window of kinds is opened, so that the window reads the new form id with its
    // first query.
    road::companySql(QStringLiteral("update TEH_LIIK set TRYKIVORM_ID = %1, TRYKIVORM_OMA = 0 "
                                    "where DOK_TYYP_KOOD = 'LADU' and TEH_LIIK_KOOD = 'MYYK'")
                         .arg(formId));

    norvic.menu({ QStringLiteral("Süsteem"), QStringLiteral("Tehinguliigid ja konteeringud") });
    QWidget *kinds = norvic.activeWindow();
    ASSERT_TRUE(kinds);
    auto *types = kinds->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    auto *kindRows = kinds->findChild<QTableView *>(QStringLiteral("DBGrid2"));
    ASSERT_TRUE(types && kindRows);
    // The document type is made current first and given time to settle, so that MYYK is looked for
    // while the second grid belongs to LADU. The pair is the same key that the SQL above uses.
    ASSERT_TRUE(road::standOn(*types, QStringLiteral("KOOD"), QStringLiteral("LADU")));
    road::settle(20);
    ASSERT_TRUE(road::standOn(*kindRows, QStringLiteral("KOOD"), QStringLiteral("MYYK")));
    road::settle(20);
    auto *edit = kinds->findChild<QPushButton *>(QStringLiteral("btEditTrykivorm1"));
    ASSERT_TRUE(edit);
    edit->click();
    road::settle(50);

    auto *designer = qobject_cast<TReportDesignerForm_e_cpp *>(norvic.activeWindow());
    ASSERT_TRUE(designer) << norvic.boxes().seenTexts().join('\n').toStdString();
    // The class is that of the form inserted above, 2, and the id and name below are that row's
    // too, so a designer opened empty or on another form fails.
    EXPECT_EQ(designer->DokKlass, 2);
    EXPECT_EQ(designer->Keeper->RecordId, formId);
    EXPECT_EQ(designer->Keeper->Place(), TDescPlace::Company);
    EXPECT_EQ(designer->FormName, name);
    designer->parentWidget()->close();
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

// A reminder letter kind's "Redigeeri" opens the letter form the kind
// keeps, over the letters' datasets; nothing of the kind changes.
TEST(NorvicRoad, AReminderKindsPrintFormOpensFromItsForm)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // The same text is run before and after the road, so the two results can be compared as a
    // whole.
    const QString kindSql = QStringLiteral(
        "select TRYKIVORM_ID, TRYKIVORM_OMA from RES_MK_LIIGID where RES_MK_LIIGID_ID = 'MK1'");
    const QList<QVariantList> before = norvic.companyRows(kindSql);
    ASSERT_EQ(before.size(), 1);
    // A null reads as 0 here, so this rules out both a missing form and a zero id. Without it the
    // id compared below would prove nothing.
    ASSERT_GT(before[0][0].toInt(), 0) << "the demo's kind keeps a form";
    // Set from inside the nested handlers and read after the menu call; it stays null if one of
    // the steps on the way fails.
    TReportDesignerForm_e_cpp *designer = nullptr;
    // Two boxes lie one inside the other: this handler works the list, and the answer queued in it
    // works the kind's own form.
    norvic.boxes().handle([&](QWidget &list) {
        QAbstractItemView *grid = road::firstView(list);
        ASSERT_TRUE(grid);
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Kood"), QStringLiteral("MK1")));
        // Queued before "Muuda" is clicked, because that click opens the form. The form is
        // answered with "Jäta", so the kind is left as it was.
        norvic.boxes().answer(QString::fromUtf8("Jäta"), [&](QWidget &form) {
            auto *edit = form.findChild<QPushButton *>(QStringLiteral("btEditTrVorm1"));
            ASSERT_TRUE(edit);
            edit->click();
            road::settle(50);
            // Picked up while the kind's form is still being handled, right after its button has
            // opened the designer.
            designer = qobject_cast<TReportDesignerForm_e_cpp *>(norvic.activeWindow());
        });
        road::click(list, QStringLiteral("Muuda"));
        road::settle(20);
        // No button of the list ends it here, so the handler closes it itself.
        list.close();
    });
    norvic.menu({ QStringLiteral("Süsteem"), QString::fromUtf8("Võla meenutuskirjade liigid") });
    road::settle(50);
    ASSERT_TRUE(designer) << norvic.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(designer->DokKlass, 14);
    EXPECT_EQ(designer->Keeper->RecordId, before[0][0].toInt());
    EXPECT_EQ(designer->Keeper->Place(), TDescPlace::Company);
    EXPECT_EQ(designer->FormName, QString::fromUtf8("Võla meenutuskiri"));
    EXPECT_TRUE(DataSets(*designer).contains(QStringLiteral("DOKUMENDI_READ")));
    designer->parentWidget()->close();
    road::settle(50);
    // Compares both columns, the form's id and TRYKIVORM_OMA, so opening the designer may change
    // neither.
    EXPECT_EQ(norvic.companyRows(kindSql), before);
    EXPECT_EQ(norvic.boxes().pending(), 0) << norvic.boxes().seenTexts().join('\n').toStdString();
}

} // namespace norvicroads::printformsroad
