// The windows the price lists and special prices open from inside other
// windows: the replacement dialog of the price-list settings, the choice of
// a print form when a list has several, and a special price's delivery
// terms, its form and its history. Each road cleans up what it made, so
// that the demo stays as the other roads expect it.

#include "tests/support/road/road.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <algorithm>
#include <gtest/gtest.h>

namespace norvicroad::priceinner
{

namespace
{

// The text the view shows in a column on the row whose other column shows
// the key; empty when no row does.
QString cellBeside(
    QAbstractItemView &view, const QString &keyColumn, const QString &key, const QString &caption)
{
    const qsizetype row = road::column(view, keyColumn).indexOf(key);
    return row < 0 ? QString() : road::column(view, caption).value(row).trimmed();
}

// A shown number ("1 234,5000") as a value.
double number(QString text)
{
    text.remove(QLatin1Char(' ')).remove(QChar(0xA0)).replace(QLatin1Char(','), QLatin1Char('.'));
    return text.toDouble();
}

// A choice of a drop-down list taken with the keyboard, as a user steps
// through it; false when no item starts with the text.
bool chooseInList(QComboBox &box, const QString &text)
{
    box.setFocus();
    road::press(Qt::Key_Home);
    for (int i = 0; i < box.count(); ++i) {
        if (box.currentText().startsWith(text)) return true;
        road::press(Qt::Key_Down);
    }
    return box.currentText().startsWith(text);
}

// A check box ticked or cleared by a click, when it is not so already.
void tick(QWidget &window, const QString &caption, bool on)
{
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        if (box->isVisible() && box->text().remove(QLatin1Char('&')) == caption) {
            if (box->isChecked() != on) box->click();
            return;
        }
    ADD_FAILURE() << "no check box " << caption.toStdString();
}

bool ticked(QWidget &window, const QString &caption)
{
    for (QCheckBox *box : window.findChildren<QCheckBox *>())
        if (box->text().remove(QLatin1Char('&')) == caption) return box->isVisible() && box->isChecked();
    return false;
}

// The page of a tab widget by its caption, as a click on its tab takes it.
QAbstractItemView *page(QWidget &window, const QString &caption)
{
    auto *tabs = window.findChild<QTabWidget *>();
    if (!tabs) return nullptr;
    for (int i = 0; i < tabs->count(); ++i)
        if (tabs->tabText(i).remove(QLatin1Char('&')) == caption) {
            tabs->setCurrentIndex(i);
            road::settle(20);
            return qobject_cast<QAbstractItemView *>(tabs->widget(i));
        }
    return nullptr;
}

QString currentPage(QWidget &window)
{
    auto *tabs = window.findChild<QTabWidget *>();
    return tabs ? tabs->tabText(tabs->currentIndex()).remove(QLatin1Char('&')) : QString();
}

QList<QVariantList> rowsOf(road::Norvic &norvic, const QString &sql)
{
    return norvic.companyRows(sql);
}

} // namespace

// A list of its own gets a replacement: "Asenda" on the discount list is
// refused, a discount list as the replacement is refused after OK and
// leaves the row as it was, OK without a start date keeps the dialog open,
// and the replacement chosen shows on the row. The list is deleted at the
// end, so that the demo's lists stay as they were.
TEST(NorvicRoad, APriceListIsGivenAReplacementList)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    const QString name = QStringLiteral("Suvehinnad 2026");
    const QString partnersOnLists = QStringLiteral(
        "SELECT DEF_HK_ID, COUNT(*) FROM PARTNER WHERE DEF_HK_ID IS NOT NULL GROUP BY DEF_HK_ID ORDER BY 1");
    const QList<QVariantList> partnersBefore = rowsOf(norvic, partnersOnLists);

    QString dialogTitle, replacedShown, shownAfterRefusal, replacement, from;
    bool partnersBoxOffered = false, stayedWithoutDate = false, listed = false;
    QStringList offered;
    norvic.boxes().handle([&](QWidget &settings) {
        QAbstractItemView *grid = road::firstView(settings);
        ASSERT_TRUE(grid);

        norvic.boxes().handle([&](QWidget &design) {
            road::clickInto(design, QStringLiteral("Hinnakirja nimi"));
            road::type(name);
            road::click(design, QStringLiteral("OK"));
        });
        road::click(settings, QStringLiteral("Lisa"));
        road::settle(20);
        listed = road::standOn(*grid, QStringLiteral("Nimi"), name);
        ASSERT_TRUE(listed);

        // The discount list takes no replacement: refused before any dialog.
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Nimi"), QStringLiteral("Ehitajate hinnakiri")));
        norvic.boxes().answer(QStringLiteral("OK"));
        road::click(settings, QStringLiteral("Asenda"));
        road::settle(20);

        // A discount list is no replacement: refused after OK, and the row
        // shows no replacement.
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Nimi"), name));
        norvic.boxes().handle([&](QWidget &dialog) {
            dialogTitle = dialog.windowTitle();
            if (auto *replaced
                = qobject_cast<QLineEdit *>(road::field(dialog, QStringLiteral("Asendatav hinnakiri"))))
                replacedShown = replaced->text();
            partnersBoxOffered = ticked(dialog, QStringLiteral("Asenda partnerite ja lepingute juures"));
            auto *list = qobject_cast<QComboBox *>(road::field(dialog, QStringLiteral("Asendav hinnakiri")));
            ASSERT_TRUE(list);
            for (int i = 0; i < list->count(); ++i)
                offered << list->itemText(i);
            ASSERT_TRUE(chooseInList(*list, QStringLiteral("Ehitajate hinnakiri")));
            road::clickInto(dialog, QStringLiteral("Asendab alates"));
            road::type(QStringLiteral("01.07.2026"));
            road::click(dialog, QStringLiteral("OK"));
        });
        norvic.boxes().answer(QStringLiteral("OK"));
        road::click(settings, QStringLiteral("Asenda"));
        road::settle(20);
        shownAfterRefusal = cellBeside(*grid, QStringLiteral("Nimi"), name, QStringLiteral("Asendus"));

        // The default list replaces it from July; OK waits for the date.
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Nimi"), name));
        norvic.boxes().handle([&](QWidget &dialog) {
            auto *list = qobject_cast<QComboBox *>(road::field(dialog, QStringLiteral("Asendav hinnakiri")));
            ASSERT_TRUE(list);
            ASSERT_TRUE(chooseInList(*list, QStringLiteral("Jaehinnad")));
            road::click(dialog, QStringLiteral("OK"));
            road::settle(20);
            stayedWithoutDate = dialog.isVisible();
            road::clickInto(dialog, QStringLiteral("Asendab alates"));
            road::type(QStringLiteral("01.07.2026"));
            road::click(dialog, QStringLiteral("OK"));
        });
        road::click(settings, QStringLiteral("Asenda"));
        road::settle(20);
        replacement = cellBeside(*grid, QStringLiteral("Nimi"), name, QStringLiteral("Asendus"));
        from = cellBeside(*grid, QStringLiteral("Nimi"), name, QStringLiteral("-alates"));
        EXPECT_EQ(rowsOf(norvic,
                      QStringLiteral("SELECT A.NIMI, P.ASENDUS_HK_ALATES FROM HK_PAIS P JOIN HK_PAIS A ON "
                                     "A.HK_ID = P.ASENDUS_HK_ID WHERE P.NIMI = '%1'")
                          .arg(name)),
            (QList<QVariantList> { { QStringLiteral("Jaehinnad"), QDate(2026, 7, 1) } }));

        // Undone: the list goes, and its replacement with it.
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Nimi"), name));
        norvic.boxes().answer(QStringLiteral("Jah"));
        road::click(settings, QStringLiteral("Kustuta"));
        road::settle(20);
        settings.close();
    });
    norvic.menu({ QString::fromUtf8("Süsteem"), QStringLiteral("Hinnakirjade seaded") });

    EXPECT_EQ(dialogTitle, QString::fromUtf8("Asendushinnakirja määramine"));
    EXPECT_EQ(replacedShown, name);
    EXPECT_TRUE(partnersBoxOffered);
    EXPECT_TRUE(offered.contains(QStringLiteral("Jaehinnad - EUR"))) << offered.join(',').toStdString();
    const QStringList seen = norvic.boxes().seenTexts();
    const auto sawText = [&seen](const char *text) {
        return std::any_of(seen.begin(), seen.end(),
            [text](const QString &s) { return s.contains(QString::fromUtf8(text)); });
    };
    EXPECT_TRUE(sawText("Soodustuste hinnakirjale ei saa asendust määrata")) << seen.join('\n').toStdString();
    EXPECT_TRUE(sawText("Hinnakirja ei saa soodustuste hinnakirjaga asendada"))
        << seen.join('\n').toStdString();
    EXPECT_EQ(shownAfterRefusal, QString());
    EXPECT_TRUE(stayedWithoutDate);
    EXPECT_EQ(replacement, QStringLiteral("Jaehinnad"));
    EXPECT_EQ(from, QStringLiteral("01.07.2026"));
    EXPECT_EQ(rowsOf(norvic, QStringLiteral("SELECT COUNT(*) FROM HK_PAIS WHERE NIMI = '%1'").arg(name)),
        (QList<QVariantList> { { 0 } }));
    EXPECT_EQ(rowsOf(norvic, partnersOnLists), partnersBefore);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen.join(QLatin1Char('\n')).toStdString();
}

// With two print forms the company's page offers both; its empty common
// page refuses the choice, the short form chosen prints into a PDF, and
// "Peida tühjad read" is offered ticked the next time.
TEST(NorvicRoad, APriceListIsPrintedWithTheFormChosen)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    QTemporaryDir dir;
    const QString pdf = dir.filePath(QStringLiteral("hinnakiri.pdf"));

    QString title, openedOn;
    QStringList companyForms, commonForms;
    bool previewOffered = false, hideFirst = true, stayedOnEmpty = false, hideRemembered = false;
    norvic.boxes().handle([&](QWidget &list) {
        QAbstractItemView *grid = road::firstView(list);
        ASSERT_TRUE(grid);
        ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Nimi"), QStringLiteral("Jaehinnad")));
        norvic.boxes().handle([&](QWidget &choice) {
            title = choice.windowTitle();
            openedOn = currentPage(choice);
            previewOffered = ticked(choice, QStringLiteral("Eelvaatega"));
            hideFirst = ticked(choice, QString::fromUtf8("Peida tühjad read"));
            QAbstractItemView *common = page(choice, QString::fromUtf8("Üldine"));
            ASSERT_TRUE(common);
            commonForms = road::column(*common, QStringLiteral("Vormi nimi"));
            norvic.boxes().answer(QStringLiteral("OK"));
            road::click(choice, QStringLiteral("OK"));
            road::settle(20);
            stayedOnEmpty = choice.isVisible();

            QAbstractItemView *company = page(choice, QStringLiteral("Firma"));
            ASSERT_TRUE(company);
            companyForms = road::column(*company, QStringLiteral("Vormi nimi"));
            ASSERT_TRUE(road::standOn(
                *company, QStringLiteral("Vormi nimi"), QString::fromUtf8("Hinnakiri (lühike)")));
            tick(choice, QString::fromUtf8("Peida tühjad read"), true);
            norvic.boxes().handle([&](QWidget &preview) {
                norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
                road::click(preview, QStringLiteral("Salvesta"));
                road::settle(20);
                preview.close();
            });
            road::click(choice, QStringLiteral("OK"));
        });
        road::click(list, QString::fromUtf8("Väljatrükk"));
        road::settle(20);

        // The next print offers the choice as it was left; Cancel prints
        // nothing.
        norvic.boxes().handle([&](QWidget &choice) {
            hideRemembered = ticked(choice, QString::fromUtf8("Peida tühjad read"));
            road::click(choice, QStringLiteral("Loobu"));
        });
        road::click(list, QString::fromUtf8("Väljatrükk"));
        road::settle(20);
        list.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Hinnakirjad") });

    EXPECT_EQ(title, QString::fromUtf8("Hinnakirja trükivormi valik"));
    EXPECT_EQ(openedOn, QStringLiteral("Firma"));
    EXPECT_EQ(
        companyForms, (QStringList { QStringLiteral("Hinnakiri"), QString::fromUtf8("Hinnakiri (lühike)") }));
    EXPECT_TRUE(commonForms.isEmpty()) << commonForms.join(',').toStdString();
    EXPECT_TRUE(previewOffered);
    EXPECT_FALSE(hideFirst);
    EXPECT_TRUE(stayedOnEmpty);
    const QStringList seen = norvic.boxes().seenTexts();
    EXPECT_TRUE(seen.contains(QString::fromUtf8("Viga: Valik on tühi"))) << seen.join('\n').toStdString();
    const QString printed = road::pdfText(pdf);
    EXPECT_TRUE(printed.contains(QStringLiteral("HINNAD"))) << printed.toStdString();
    EXPECT_FALSE(printed.contains(QStringLiteral("HINNAKIRI"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QStringLiteral("Jaehinnad"))) << printed.toStdString();
    EXPECT_TRUE(printed.contains(QString::fromUtf8("Höövelpruss 50x100"))) << printed.toStdString();
    EXPECT_TRUE(hideRemembered);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen.join(QLatin1Char('\n')).toStdString();
}

// A special price of its own for "Vooremaa Mööbel": added, given the demo's
// delivery term in the terms window, its price changed in its form, and the
// history showing the former price beside the current one with the term.
// The price is deleted at the end, so that the demo's special prices stay
// as the other roads expect them.
TEST(NorvicRoad, ASpecialPriceGetsATermAPriceChangeAndAHistory)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    const QString partner = QString::fromUtf8("Vooremaa Mööbel");
    const QString article = QStringLiteral("LIHV125");
    const QString pricesOfPartner = QStringLiteral(
        "SELECT COUNT(*) FROM PART_ART_ERIHIND E JOIN PARTNER P ON P.PART_ID = E.PART_ID WHERE P.NIMI = '%1'")
                                        .arg(partner);
    const QList<QVariantList> pricesBefore = norvic.companyRows(pricesOfPartner);

    bool reached = false;
    QString termsTitle, termFormTitle, priceShown, historyTitle, historyCurrent;
    QString chooserTitle;
    QStringList terms, historyTerms, offeredTerms;
    QList<QPair<double, QString>> versions; // price and "Kehtiv" of the article's rows
    norvic.boxes().handle([&](QWidget &partners) {
        road::settle(20);
        auto *grid = partners.findChild<QTableView *>(QStringLiteral("DBGrid1"));
        ASSERT_TRUE(grid);
        for (int r = 0; r < grid->model()->rowCount(); ++r)
            for (int c = 0; c < grid->model()->columnCount(); ++c)
                if (grid->model()->index(r, c).data().toString().trimmed() == partner)
                    grid->setCurrentIndex(grid->model()->index(r, c));
        norvic.boxes().handle([&](QWidget &prices) {
            reached = true;
            auto *list = prices.findChild<QTableView *>(QStringLiteral("DBGrid1"));
            ASSERT_TRUE(list);
            road::settle(20);

            norvic.boxes().handle([&](QWidget &form) {
                road::settle(20);
                auto *code = form.findChild<QLineEdit *>(QStringLiteral("edART_ID"));
                auto *price = form.findChild<QLineEdit *>(QStringLiteral("edHIND"));
                ASSERT_TRUE(code && price);
                code->setFocus();
                road::type(article);
                price->setFocus();
                road::type(QStringLiteral("41"));
                road::click(form, QStringLiteral("OK"));
            });
            road::click(prices, QStringLiteral("Lisa"));
            road::settle(20);
            ASSERT_TRUE(road::standOn(*list, QStringLiteral("ArtKood"), article));

            // The delivery term through its form and the finder's list.
            norvic.boxes().handle([&](QWidget &termsWindow) {
                termsTitle = termsWindow.windowTitle();
                QAbstractItemView *termGrid = road::firstView(termsWindow);
                ASSERT_TRUE(termGrid);
                norvic.boxes().handle([&](QWidget &termForm) {
                    termFormTitle = termForm.windowTitle();
                    road::clickInto(termForm, QStringLiteral("Tarnetingimus"));
                    road::type(QStringLiteral("Kohale"));
                    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &chooser) {
                        chooserTitle = chooser.windowTitle();
                        if (QAbstractItemView *rows = road::firstView(chooser))
                            offeredTerms = road::column(*rows, QStringLiteral("Tarnetingimuse nimi"));
                    });
                    road::press(Qt::Key_Down, Qt::AltModifier);
                    road::settle(20);
                    road::click(termForm, QStringLiteral("OK"));
                });
                road::click(termsWindow, QStringLiteral("Lisa"));
                road::settle(20);
                terms = road::column(*termGrid, QStringLiteral("TarneTingimus"));
                termsWindow.close();
            });
            road::click(prices, QStringLiteral("Tarnetingimused"));
            road::settle(20);

            // The price changed in the special price's form.
            ASSERT_TRUE(road::standOn(*list, QStringLiteral("ArtKood"), article));
            norvic.boxes().handle([&](QWidget &form) {
                road::settle(20);
                auto *price = form.findChild<QLineEdit *>(QStringLiteral("edHIND"));
                ASSERT_TRUE(price);
                price->setFocus();
                price->selectAll();
                road::type(QStringLiteral("38"));
                road::click(form, QStringLiteral("OK"));
            });
            road::click(prices, QStringLiteral("Muuda"));
            road::settle(20);
            priceShown = cellBeside(*list, QStringLiteral("ArtKood"), article, QStringLiteral("Hind"));

            // The history stands on the current version and lists the old one.
            ASSERT_TRUE(road::standOn(*list, QStringLiteral("ArtKood"), article));
            norvic.boxes().handle([&](QWidget &history) {
                historyTitle = history.windowTitle();
                road::settle(20);
                auto *upper = history.findChild<QTableView *>(QStringLiteral("DBGrid1"));
                auto *lower = history.findChild<QTableView *>(QStringLiteral("DBGrid2"));
                ASSERT_TRUE(upper && lower);
                const QStringList codes = road::column(*upper, QStringLiteral("ArtKood"));
                const QStringList shownPrices = road::column(*upper, QStringLiteral("Hind"));
                const QStringList valid = road::column(*upper, QStringLiteral("Kehtiv"));
                for (qsizetype r = 0; r < codes.size(); ++r)
                    if (codes[r].trimmed() == article)
                        versions.append({ number(shownPrices.value(r)), valid.value(r).trimmed() });
                const int at = upper->currentIndex().row();
                historyCurrent
                    = QStringLiteral("%1 %2").arg(codes.value(at).trimmed(), shownPrices.value(at).trimmed());
                historyTerms = road::column(*lower, QStringLiteral("TarneTingimus"));
                history.close();
            });
            road::click(prices, QStringLiteral("Ajalugu"));
            road::settle(20);

            ASSERT_TRUE(road::standOn(*list, QStringLiteral("ArtKood"), article));
            norvic.boxes().answer(QStringLiteral("Jah"));
            road::click(prices, QStringLiteral("Kustuta"));
            road::settle(20);
            prices.close();
        });
        road::click(partners, QStringLiteral("Erihinnad"));
        partners.close();
    });
    norvic.menu({ QStringLiteral("Baasandmed"), QStringLiteral("Partnerid") });

    ASSERT_TRUE(reached);
    EXPECT_EQ(termsTitle, QStringLiteral("Partneri erihinna tarnetingimused"));
    EXPECT_EQ(termFormTitle, QStringLiteral("Erihinna tarnetingimus"));
    EXPECT_EQ(chooserTitle, QStringLiteral("Tarnetingimused"));
    EXPECT_TRUE(offeredTerms.contains(QStringLiteral("Kohale toodud")))
        << offeredTerms.join(',').toStdString();
    EXPECT_EQ(terms, QStringList { QStringLiteral("Kohale toodud") });
    EXPECT_EQ(number(priceShown), 38.0) << priceShown.toStdString();
    EXPECT_EQ(historyTitle, QStringLiteral("Partneri erihindade ajalugu"));
    ASSERT_EQ(versions.size(), 2);
    std::sort(versions.begin(), versions.end());
    EXPECT_EQ(versions[0].first, 38.0);
    EXPECT_EQ(versions[1].first, 41.0);
    EXPECT_NE(versions[0].second, versions[1].second); // the current one and the former one
    EXPECT_TRUE(historyCurrent.startsWith(article)) << historyCurrent.toStdString();
    EXPECT_EQ(number(historyCurrent.section(QLatin1Char(' '), 1)), 38.0) << historyCurrent.toStdString();
    EXPECT_EQ(historyTerms, QStringList { QStringLiteral("Kohale toodud") });
    EXPECT_EQ(norvic.companyRows(pricesOfPartner), pricesBefore);
    EXPECT_EQ(norvic.boxes().pending(), 0)
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}

} // namespace norvicroad::priceinner
