// The web-shop registers from Norvic's "Süsteem" menu on the demo company,
// a web-shop company: a row added through each edit form and saved (a
// second default order type and a payment method without its bank account
// refused first), and the article card's web-shop document form, in which a
// link is added to an article. What the roads add is taken away again.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroads::webshopregsroad
{
namespace
{

// Finds a check box by its exact caption and gives the first match, or null when the form has
// none. Callers test the result before they click, so a missing box shows up in the later checks.
QCheckBox *box(QWidget &form, const QString &caption)
{
    for (QCheckBox *b : form.findChildren<QCheckBox *>())
        if (b->text() == caption) return b;
    return nullptr;
}

// The last box seen, as "title: text".
QString lastBox(road::Norvic &norvic)
{
    // With no box seen yet the result is an empty text, because last() may not be called on an
    // empty list. A check for a refusal then fails in the ordinary way.
    const QStringList seen = norvic.boxes().seenTexts();
    return seen.isEmpty() ? QString() : seen.last();
}

} // namespace

// Each register is walked the same way. A handler for the list is set up before the menu opens it,
// and inside it another handler for the edit form before "Lisa" is clicked. The handlers copy
// titles and texts into variables of the test, which are checked after the list is closed and the
// menu call has returned.
TEST(NorvicRoad, EachWebShopRegisterAddsAndSavesARowThroughItsForm)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    // Order types: the demo's "POOD" is the default one already.
    QString listTitle, formTitle, refusal;
    // The handler has to be waiting before the menu is chosen, since the list is worked and closed
    // inside that menu call.
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        listTitle = list.windowTitle();
        // This handler is nested in the list's handler and set up before "Lisa", so that it meets
        // the form which that button opens.
        norvic.boxes().handle([&](QWidget &form) {
            road::settle(20);
            formTitle = form.windowTitle();
            road::clickInto(form, QStringLiteral("Kood"));
            road::type(QStringLiteral("HULGI"));
            // Ticked on purpose: "POOD" is the default type already, so the first save has to be
            // refused.
            if (QCheckBox *byDefault = box(form, QStringLiteral("Kasuta vaikimisi"))) byDefault->click();
            // The refusal box comes up during the save, so its answer has to be ready before the
            // click.
            norvic.boxes().answer(QStringLiteral("OK"));
            road::click(form, QStringLiteral("Salvesta"));
            road::settle(20);
            // Read before the second save, so that it holds the text of this refusal.
            refusal = lastBox(norvic);
            // The refused form is still open with "HULGI" in it. A second click takes the tick off
            // again, and the same row can then be saved as an ordinary type.
            if (QCheckBox *byDefault = box(form, QStringLiteral("Kasuta vaikimisi"))) byDefault->click();
            road::click(form, QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Lisa"));
        road::settle(20);
        list.close();
    });
    norvic.menu({ QString::fromUtf8("Süsteem"), QStringLiteral("Veebipoe tehinguliigid") });
    EXPECT_EQ(listTitle, QStringLiteral("Veebipoe tehinguliigid"));
    EXPECT_EQ(formTitle, QStringLiteral("Veebipoe tehinguliik"));
    EXPECT_TRUE(
        refusal.contains(QStringLiteral("Vaikimisi kasutatav veebipoe tehinguliik on juba olemas (POOD)")))
        << refusal.toStdString();
    // The whole table is compared, not just the new row, so "HULGI" and "POOD" have to be its only
    // types. "HULGI" ends with 0 as its default flag and "POOD" keeps its 1, which shows that the
    // refused save changed nothing.
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT ORDER_TYPE, KASUTA_VAIKIMISI, TELL_NR_TO_DOK_NR FROM "
                                                "W_ORDER_TYPES ORDER BY ORDER_TYPE")),
        (QList<QVariantList> { { QStringLiteral("HULGI"), 0, 0 }, { QStringLiteral("POOD"), 1, 1 } }));

    // Payment methods: the bank account is required, then typed by its number.
    QString chooserTitle;
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        listTitle = list.windowTitle();
        norvic.boxes().handle([&](QWidget &form) {
            road::settle(20);
            formTitle = form.windowTitle();
            road::clickInto(form, QStringLiteral("Kood"));
            road::type(QStringLiteral("KAART"));
            road::clickInto(form, QStringLiteral("Nimi"));
            road::type(QStringLiteral("Kaardimakse"));
            norvic.boxes().answer(QStringLiteral("OK"));
            // The first save goes without a bank account, which gives the refusal checked below.
            // Code and name stay in the form for the second save.
            road::click(form, QStringLiteral("Salvesta"));
            road::settle(20);
            refusal = lastBox(norvic);
            road::clickInto(form, QStringLiteral("Pangakonto"));
            road::type(QStringLiteral("2210234567893"));
            // The finder offers the company's accounts to choose from.
            norvic.boxes().handle([&](QWidget &accounts) {
                road::settle(20);
                chooserTitle = accounts.windowTitle();
                road::click(accounts, QStringLiteral("OK"));
            });
            // The typed number is looked up when the field is left, so the save has to wait until
            // this has been done.
            road::press(Qt::Key_Tab);
            road::settle(20);
            road::click(form, QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Lisa"));
        road::settle(20);
        list.close();
    });
    norvic.menu({ QString::fromUtf8("Süsteem"), QStringLiteral("Veebipoe makseviisid") });
    EXPECT_EQ(listTitle, QStringLiteral("Veebipoe makseviisid"));
    EXPECT_EQ(formTitle, QStringLiteral("Veebipoe makseviis"));
    EXPECT_EQ(chooserTitle, QStringLiteral("Oma firma pangakontod"));
    EXPECT_TRUE(refusal.contains(QStringLiteral("Väli \"Pangakonto\" peab olema täidetud")))
        << refusal.toStdString();
    // The row holds the account's id, 1, and not the digits typed. The road never touches the
    // active flag, so the 1 there shows that a new method starts as active.
    EXPECT_EQ(
        norvic.companyRows(QStringLiteral(
            "SELECT NAME, ON_AKTIIVNE, PKONTO_ID FROM W_PAYMENT_METHODS WHERE PAYMENT_METHODS_ID = 'KAART'")),
        (QList<QVariantList> { { QStringLiteral("Kaardimakse"), 1, 1 } }));

    // Transport methods: an id left empty comes from the generator.
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        listTitle = list.windowTitle();
        norvic.boxes().handle([&](QWidget &form) {
            road::settle(20);
            formTitle = form.windowTitle();
            road::clickInto(form, QStringLiteral("Nimi"));
            road::type(QStringLiteral("Kuller"));
            road::click(form, QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Lisa"));
        road::settle(20);
        list.close();
    });
    norvic.menu({ QString::fromUtf8("Süsteem"), QStringLiteral("Transpordiviisid") });
    EXPECT_EQ(listTitle, QStringLiteral("Transpordiviisid"));
    EXPECT_EQ(formTitle, QStringLiteral("Transpordiviis"));
    // The generated id is not known beforehand, so the row is looked up by its name and the id is
    // only required not to be blank.
    const QList<QVariantList> courier = norvic.companyRows(QStringLiteral(
        "SELECT W_TRANSPORT_METHODS_ID, ON_AKTIIVNE FROM W_TRANSPORT_METHODS WHERE NAME = 'Kuller'"));
    // The lines below index the first row, so the test stops here unless there is exactly one.
    ASSERT_EQ(courier.size(), 1);
    EXPECT_FALSE(courier[0][0].toString().trimmed().isEmpty());
    EXPECT_EQ(courier[0][1].toInt(), 1);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();

    // The rows are removed by the same keys they were added with. Without this the next run would
    // find "HULGI" already there, and its check of the whole table starts from "POOD" alone.
    road::companySql(QStringLiteral("DELETE FROM W_ORDER_TYPES WHERE ORDER_TYPE = 'HULGI'"));
    road::companySql(QStringLiteral("DELETE FROM W_PAYMENT_METHODS WHERE PAYMENT_METHODS_ID = 'KAART'"));
    road::companySql(QStringLiteral("DELETE FROM W_TRANSPORT_METHODS WHERE NAME = 'Kuller'"));
}

// Three windows lie inside one another here: the article list, the card and the document form.
// Each handler is set up just before the click that opens its window, and the outer windows are
// saved or closed after the inner one is done.
TEST(NorvicRoad, TheArticleCardAddsAWebShopLinkThroughTheDocumentForm)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));

    QString formTitle;
    bool tabShown = false;
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        auto *grid = list.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        QModelIndex article;
        // Every cell is compared, so the road does not depend on which column holds the article
        // code. The outer loop ends after the first row with a match.
        for (int r = 0; r < grid->model()->rowCount() && !article.isValid(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->index(r, c).data().toString().trimmed() == QLatin1String("LAUD22"))
                    article = grid->model()->index(r, c);
        ASSERT_TRUE(article.isValid());
        // "Muuda" opens the card of the current row, so the article has to be made current first.
        grid->setCurrentIndex(article);
        norvic.boxes().handle([&](QWidget &card) {
            road::settle(20);
            auto *pages = card.findChild<QTabWidget *>(QStringLiteral("PageControl1"));
            ASSERT_TRUE(pages);
            // The page is found by its caption and not by its position. If it is missing, tabShown
            // stays false and the check at the end tells of it.
            for (int i = 0; i < pages->count(); ++i)
                if (pages->tabText(i) == QStringLiteral("Veebipoe dokumendid")) {
                    tabShown = true;
                    pages->setCurrentIndex(i);
                }
            road::settle(20);
            norvic.boxes().handle([&](QWidget &form) {
                road::settle(20);
                formTitle = form.windowTitle();
                // The choice of a web link shows in the saved row as file type 1 with no file
                // contents, only the address as its name.
                for (QRadioButton *b : form.findChildren<QRadioButton *>())
                    if (b->text() == QStringLiteral("veebilink")) b->click();
                road::clickInto(form, QStringLiteral("Failinimi / URL"));
                road::type(QStringLiteral("https://pood.ee/voodrilaud"));
                road::clickInto(form, QStringLiteral("Pealkiri"));
                road::type(QStringLiteral("Paigaldusjuhend"));
                road::click(form, QStringLiteral("Salvesta"));
            });
            // The click is limited to this page, so that a "Lisa" button on another page of the
            // card cannot be taken instead.
            auto *shopDocs = card.findChild<QWidget *>(QStringLiteral("tsWShopDoc"));
            ASSERT_TRUE(shopDocs);
            road::click(*shopDocs, QStringLiteral("Lisa"));
            road::settle(20);
            // The button is found by its object name and its parent is then searched for the
            // caption, which keeps the click to the card's own row of buttons.
            auto *save = card.findChild<QPushButton *>(QStringLiteral("btOk"));
            ASSERT_TRUE(save);
            road::click(*save->parentWidget(), QStringLiteral("Salvesta"));
        });
        road::click(list, QStringLiteral("Muuda"));
        road::settle(20);
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Artiklid") });
    EXPECT_TRUE(tabShown);
    EXPECT_EQ(formTitle, QStringLiteral("Artikli dokument veebipoes"));
    // Exactly one row is expected, so the article must have had no web-shop documents before the
    // road. The empty QVariant stands for a NULL in FILE_BIN.
    EXPECT_EQ(
        norvic.companyRows(QStringLiteral(
            "SELECT FILE_TYPE, FILE_NAME, TITLE, FILE_BIN FROM ITEM_INFO_FILES WHERE ART_ID = 'LAUD22'")),
        (QList<QVariantList> { { 1, QStringLiteral("https://pood.ee/voodrilaud"),
            QStringLiteral("Paigaldusjuhend"), QVariant() } }));
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    // This takes away every document row of the article, which fits the check above that the added
    // link is the only one.
    road::companySql(QStringLiteral("DELETE FROM ITEM_INFO_FILES WHERE ART_ID = 'LAUD22'"));
}

} // namespace norvicroads::webshopregsroad
