// The article windows that open from inside other windows of Norvic: a
// group's sub-groups and a sub-group's form, an extra-property type's form
// and its value on an article's card, the quantities per warehouse with
// their question and article chooser, and the card's VAT rate.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad
{

// Apart from the helpers of the other roads, which share one unit.
namespace articleinner
{

namespace
{

QString utf8(const char *text)
{
    return QString::fromUtf8(text);
}

// The row of the view whose cell in the column shows the text; -1 when none.
int rowOf(QAbstractItemView &view, const QString &column, const QString &text)
{
    const QStringList texts = road::column(view, column);
    for (int r = 0; r < texts.size(); ++r)
        if (texts.at(r).trimmed() == text) return r;
    return -1;
}

// The user's click on the row: it becomes the current one.
bool standOn(QAbstractItemView &view, const QString &column, const QString &text)
{
    const int row = rowOf(view, column, text);
    if (row < 0) return false;
    view.setCurrentIndex(view.model()->index(row, view.currentIndex().isValid() ? view.currentIndex().column() : 0));
    road::settle(10);
    return true;
}

QAbstractItemView *firstView(QWidget &window)
{
    const QList<QAbstractItemView *> all = road::views(window);
    return all.isEmpty() ? nullptr : all.first();
}

// A demo article's card opened from "Baasandmed" → "Artiklid"; work runs on
// it and ends it (saved or closed).
void OnArticleCard(road::Norvic &norvic, const QString &code, const std::function<void(QWidget &card)> &work)
{
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        auto *grid = list.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        QModelIndex article;
        for (int r = 0; r < grid->model()->rowCount() && !article.isValid(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->index(r, c).data().toString().trimmed() == code)
                    article = grid->model()->index(r, c);
        ASSERT_TRUE(article.isValid()) << code.toStdString();
        grid->setCurrentIndex(article);
        norvic.boxes().handle([&](QWidget &card) {
            road::settle(20);
            work(card);
        });
        road::click(list, QStringLiteral("Muuda"));
        road::settle(20);
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artiklid") });
}

QString lineText(QWidget *w)
{
    auto *edit = qobject_cast<QLineEdit *>(w);
    return edit ? edit->text().trimmed() : QString();
}

} // namespace

TEST(NorvicRoad, AGroupsSubGroupsOpenFromTheGroupListAndASubGroupIsChanged)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    QString subListTitle, mainGroupShown, formTitle, formCode, formName;
    QStringList subGroups;
    norvic.boxes().handle([&](QWidget &groups) {
        road::settle(20);
        QAbstractItemView *grid = firstView(groups);
        ASSERT_TRUE(grid);
        ASSERT_TRUE(standOn(*grid, QStringLiteral("NIMI"), utf8("Ehitusmaterjalid")));
        norvic.boxes().handle([&](QWidget &subList) {
            road::settle(20);
            subListTitle = subList.windowTitle();
            if (auto *shown = subList.findChild<QLabel *>(QStringLiteral("lbPohiGrupp")); shown && shown->isVisible())
                mainGroupShown = shown->text();
            QAbstractItemView *rows = firstView(subList);
            ASSERT_TRUE(rows);
            subGroups = road::column(*rows, QStringLiteral("NIMI"));
            ASSERT_TRUE(standOn(*rows, QStringLiteral("NIMI"), utf8("Kinnitusvahendid")));
            norvic.boxes().handle([&](QWidget &form) {
                road::settle(20);
                formTitle = form.windowTitle();
                formCode = lineText(road::field(form, QStringLiteral("Kood")));
                formName = lineText(road::field(form, QStringLiteral("Nimi")));
                road::clickInto(form, QStringLiteral("Teises keeles"));
                road::type(QStringLiteral("Fasteners"));
                road::click(form, QStringLiteral("Salvesta"));
            });
            road::click(subList, QStringLiteral("Muuda"));
            road::settle(20);
            // A second change is left unsaved.
            norvic.boxes().handle([&](QWidget &form) {
                road::settle(20);
                road::clickInto(form, QStringLiteral("Nimi"));
                road::type(QStringLiteral("Ei salvestata"));
                road::click(form, utf8("Jäta"));
                if (form.isVisible()) form.close();
            });
            road::click(subList, QStringLiteral("Muuda"));
            road::settle(20);
            subList.close();
        });
        road::click(groups, QStringLiteral("Allgrupid"));
        road::settle(20);
        groups.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artikli grupid") });

    EXPECT_EQ(subListTitle, QStringLiteral("Artiklite alamgrupid"));
    EXPECT_EQ(mainGroupShown, utf8("Ehitusmaterjalid"));
    EXPECT_EQ(subGroups, (QStringList { utf8("Puitmaterjal"), utf8("Kinnitusvahendid") }));
    EXPECT_EQ(formTitle, QStringLiteral("Artikli alamgrupp"));
    EXPECT_EQ(formCode, QStringLiteral("12"));
    EXPECT_EQ(formName, utf8("Kinnitusvahendid"));
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT ART_G_ID, NIMI, NIMI_2 FROM ART_ALAMGRUPP WHERE ART_SUB_ID = 12")),
        (QList<QVariantList> { { 1, utf8("Kinnitusvahendid"), QStringLiteral("Fasteners") } }));
    EXPECT_EQ(norvic.boxes().pending(), 0) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace articleinner
} // namespace norvicroad
