// Roads of a bookkeeper who makes the demo company's monthly tax returns:
// the income and social tax return, the VAT return and the EU sales list,
// each asked for its month first.

#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QDate>
#include <QFile>
#include <QListWidget>
#include <QRegularExpression>
#include <QSpinBox>
#include <QStyle>
#include <QTableView>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <tuple>

namespace declarationsroadtest
{
namespace
{

QString shownText(QWidget &dialog, const QString &label)
{
    QWidget *input = road::field(dialog, label);
    if (auto *box = qobject_cast<QComboBox *>(input)) return box->currentText();
    if (auto *spin = qobject_cast<QSpinBox *>(input)) return spin->text();
    return QString();
}

// What a period dialog proposes: the month before today's.
void expectPreviousMonth(QWidget &dialog)
{
    const QDate today = QDate::currentDate();
    const QDate last = QDate(today.year(), today.month(), 1).addDays(-1);
    EXPECT_EQ(shownText(dialog, QStringLiteral("Kuu")), QString::number(last.month()));
    EXPECT_EQ(shownText(dialog, QStringLiteral("Aasta")), QString::number(last.year()));
    EXPECT_LE(dialog.width(), 1366);
    EXPECT_LE(dialog.height(), 768);
}

// A month by the keyboard: the list's first item is January, or the empty
// month where the dialog offers one, each step down the next month. A click
// would open the list instead.
void chooseMonth(QWidget &dialog, int month)
{
    auto *box = qobject_cast<QComboBox *>(road::field(dialog, QStringLiteral("Kuu")));
    ASSERT_TRUE(box);
    const int first = box->itemText(0).isEmpty() ? 0 : 1;
    box->setFocus(Qt::TabFocusReason);
    road::press(Qt::Key_Home);
    for (int i = first; i < month; ++i)
        road::press(Qt::Key_Down);
}

QStringList monthItems(QWidget &dialog)
{
    QStringList out;
    if (auto *box = qobject_cast<QComboBox *>(road::field(dialog, QStringLiteral("Kuu"))))
        for (int i = 0; i < box->count(); ++i)
            out << box->itemText(i);
    return out;
}

// The items of a choose-several dialog, all or only the ticked ones.
QStringList items(QWidget &choice, bool tickedOnly)
{
    QStringList out;
    if (auto *list = choice.findChild<QListWidget *>())
        for (int i = 0; i < list->count(); ++i)
            if (!tickedOnly || list->item(i)->checkState() == Qt::Checked) out << list->item(i)->text();
    return out;
}

void typeYear(QWidget &dialog, const QString &year)
{
    road::clickInto(dialog, QStringLiteral("Aasta"));
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::type(year);
}

// One invoice of the annex as the window or the file shows it.
struct AnnexLine {
    QString partner, invoice, rate;
    double sum = 0, taxable = 0;
    bool operator<(const AnnexLine &o) const
    {
        return std::tie(partner, invoice, rate) < std::tie(o.partner, o.invoice, o.rate);
    }
    bool operator==(const AnnexLine &o) const
    {
        return partner == o.partner && invoice == o.invoice && rate == o.rate && qAbs(sum - o.sum) < 0.005
            && qAbs(taxable - o.taxable) < 0.005;
    }
};

std::ostream &operator<<(std::ostream &out, const AnnexLine &l)
{
    return out << l.partner.toStdString() << " " << l.invoice.toStdString() << " " << l.rate.toStdString()
               << "% " << l.sum << " / " << l.taxable;
}

// The lines of one annex of a saved return, by the partner's code.
QList<AnnexLine> fileLines(const QByteArray &xml, const QString &lineElement)
{
    QList<AnnexLine> lines;
    QXmlStreamReader reader(xml);
    AnnexLine line;
    bool inLine = false;
    while (!reader.atEnd()) {
        reader.readNext();
        if (reader.isStartElement() && reader.name() == lineElement) {
            line = AnnexLine();
            inLine = true;
        } else if (reader.isEndElement() && reader.name() == lineElement) {
            lines << line;
            inLine = false;
        } else if (inLine && reader.isStartElement()) {
            const QString name = reader.name().toString();
            const QString text = reader.readElementText();
            if (name.endsWith(QLatin1String("RegCode")) || name.endsWith(QLatin1String("Name")))
                line.partner = text;
            else if (name == QLatin1String("invoiceNumber"))
                line.invoice = text;
            else if (name == QLatin1String("taxRate"))
                line.rate = text;
            else if (name == QLatin1String("invoiceSum") || name == QLatin1String("invoiceSumVat"))
                line.sum = text.toDouble();
            else if (name == QLatin1String("sumForRateInPeriod") || name == QLatin1String("vatInPeriod"))
                line.taxable = text.toDouble();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return lines;
}

// The amounts of annex 1 of a saved return by the person's code and the
// element's name, summed over the person's payment rows; an element left
// out of the file is no amount.
std::map<QString, std::map<QString, double>> annexAmounts(const QByteArray &xml)
{
    static const QStringList kAmounts { "c1030_Summa", "c1060_Smvm", "c1070_TvpVah", "c1080_KuumVah",
        "c1090_KuumSuur", "c1100_Sm", "c1110_Kp", "c1120_Tkvm", "c1130_Tk", "c1140_Ttk", "c1160_Summa",
        "c1170_Tm" };
    std::map<QString, std::map<QString, double>> out;
    QXmlStreamReader reader(xml);
    QString person;
    while (!reader.atEnd()) {
        reader.readNext();
        if (!reader.isStartElement()) continue;
        const QString name = reader.name().toString();
        if (name == QLatin1String("c1000_Kood")) {
            person = reader.readElementText();
            out[person];
        } else if (name == QLatin1String("c1020_ValiKood")) {
            EXPECT_EQ(reader.readElementText(), "10") << person.toStdString();
        } else if (name == QLatin1String("c1150_TuliKood")) {
            EXPECT_EQ(reader.readElementText(), "610") << person.toStdString();
        } else if (kAmounts.contains(name) && !person.isEmpty()) {
            out[person][name] += reader.readElementText().toDouble();
        }
    }
    EXPECT_FALSE(reader.hasError()) << reader.errorString().toStdString();
    return out;
}

} // namespace

TEST(RastelRoad, TheTsdDialogRefusesAMissingMonthAndAnExpiredTypeAndKeepsItsChoicesForTheRun)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QStringList command { QStringLiteral("Aruanded"), QStringLiteral("TSD (elektrooniline)") };

    // The demo's form is valid from 2015 on.
    QString title, type;
    QStringList months;
    rastel.boxes().handle([&](QWidget &dialog) {
        title = dialog.windowTitle();
        expectPreviousMonth(dialog);
        type = shownText(dialog, QStringLiteral("Aruande tüüp"));
        months = monthItems(dialog);
        chooseMonth(dialog, 0);
        road::click(dialog, QStringLiteral("Ok"));
        chooseMonth(dialog, 1);
        typeYear(dialog, QStringLiteral("2010"));
        road::click(dialog, QStringLiteral("Ok"));
        road::click(dialog, QStringLiteral("Loobu"));
    });
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.boxes().answer(QStringLiteral("OK"));
    rastel.menu(command);
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(title, "TSD (elektrooniline)");
    EXPECT_EQ(type, "TSD");
    // The first, empty item is no month: OK on it is refused.
    EXPECT_EQ(months, QStringList({ "", "1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12" }));
    const QString seen = rastel.boxes().seenTexts().join('\n');
    EXPECT_TRUE(seen.contains(QStringLiteral("Periood väärtustamata"))) << seen.toStdString();
    EXPECT_TRUE(seen.contains(QStringLiteral("Valitud aruandetüüp ei ole aruandeperioodil kehtiv")))
        << seen.toStdString();

    // The same dialog comes back with what was chosen before.
    QString month, year;
    rastel.boxes().answer(QStringLiteral("Loobu"), [&](QWidget &dialog) {
        month = shownText(dialog, QStringLiteral("Kuu"));
        year = shownText(dialog, QStringLiteral("Aasta"));
    });
    rastel.menu(command);
    EXPECT_EQ(month, "1");
    EXPECT_EQ(year, "2010");
    EXPECT_TRUE(rastel.windows().isEmpty());
}

// The demo keeps a month of wages in November 2025: the return computes,
// its annex 1 is shown for review, the annexes with amounts are offered
// ticked, and the chosen ones go to the file.
TEST(RastelRoad, TheTsdOfTheDemosWageMonthIsReviewedAndSavedWithItsAnnexes)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rastel.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("Jah"));

    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        chooseMonth(dialog, 11);
        typeYear(dialog, QStringLiteral("2025"));
    });
    QString reviewTitle;
    int persons = -1;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &review) {
        reviewTitle = review.windowTitle();
        EXPECT_LE(review.width(), 1366);
        EXPECT_LE(review.height(), 768);
        if (const QList<QAbstractItemView *> grids = road::views(review); !grids.isEmpty())
            persons = grids.first()->model()->rowCount();
    });
    QString choiceTitle;
    QStringList ticked;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &choice) {
        choiceTitle = choice.windowTitle();
        ticked = items(choice, true);
    });
    const QString file = folder.filePath(QStringLiteral("tsd.xml"));
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, file); });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("TSD (elektrooniline)") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();

    EXPECT_EQ(reviewTitle, "TSD: 11/2025: Lisa 1");
    EXPECT_EQ(persons, 2);
    EXPECT_EQ(choiceTitle, "TSD: 11/2025: salvesta faili");
    EXPECT_TRUE(ticked.contains(QStringLiteral("Lisa 1"))) << ticked.join(',').toStdString();
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(file); }, 10000));
    const QByteArray xml = testsupport::readAll(file);
    EXPECT_TRUE(xml.contains("<c108_Aasta>2025</c108_Aasta>")) << xml.constData();
    EXPECT_TRUE(xml.contains("<c109_Kuu>11</c109_Kuu>")) << xml.constData();
    EXPECT_EQ(xml.count("<tsd_L1_A_Isik>"), 2) << xml.constData();

    // The month's tax-free income falls from 654,00 at 1 200,00 of gross pay
    // to nothing at 2 100,00: Mari Tamm's 2 400,00 leaves none, Jaan Kask's
    // 1 850,00 654 * 250 / 900 = 181,666 -> 181,67, and his income tax is
    // 22 % of 1 850,00 less the pension 37,00, the insurance 29,60 and that
    // allowance: 1 601,73 -> 352,38.
    const auto annex = annexAmounts(xml);
    const auto codeOf = [&](const char *first) {
        return rastel
            .companyRows(
                QStringLiteral("SELECT FIRST 1 TRIM(ISIKUKOOD) FROM ISIKU_KAARDID WHERE EESNIMI = '%1'")
                    .arg(QLatin1String(first)))
            .value(0)
            .value(0)
            .toString();
    };
    ASSERT_TRUE(annex.count(codeOf("Mari")) && annex.count(codeOf("Jaan"))) << xml.constData();
    EXPECT_FALSE(annex.at(codeOf("Mari")).count("c1160_Summa"));
    const auto &jaan = annex.at(codeOf("Jaan"));
    EXPECT_DOUBLE_EQ(jaan.at("c1030_Summa"), 1850.00);
    EXPECT_DOUBLE_EQ(jaan.at("c1160_Summa"), 181.67);
    EXPECT_DOUBLE_EQ(jaan.at("c1170_Tm"), 352.38);
}

// The month of the demo's latest confirmed pay orders, paid in the program:
// annex 1 of its return is what those orders computed, person by person.
// Each payment row's gross is the payment and the social tax and insurance
// bases, the tax-free income used is the code 610 amount and every tax is
// the order's own of its tax kind. Mari Tamm's month is checked by hand
// against the rules of 2026: gross 1 800,00 (November ends no quarter, so no
// bonus) with no funded pension; social tax 33 % = 594,00; unemployment
// insurance 1,6 % = 28,80 and the employer's 0,8 % = 14,40; the monthly
// tax-free income 700,00; income tax 22 % of 1 800,00 - 28,80 - 700,00 =
// 1 071,20, 235,664 -> 235,66.
TEST(RastelRoad, TheTsdAnnexOneOfAPayMonthIsWhatItsConfirmedPayOrdersComputed)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rastel.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("Jah"));

    const QString confirmed = QStringLiteral("O.STATE = 0 AND O.KINNITATUD IS NOT NULL");
    const QDate paid
        = rastel
              .companyRows(
                  QStringLiteral("SELECT MAX(O.MAKSE_KUUP) FROM PALGAORDERI_HEAD O WHERE ") + confirmed)
              .value(0)
              .value(0)
              .toDate();
    ASSERT_TRUE(paid.isValid()) << "the demo has no confirmed pay order";
    const QString month
        = QStringLiteral(" AND O.MAKSE_KUUP BETWEEN '%1' AND '%2'")
              .arg(QDate(paid.year(), paid.month(), 1).toString(Qt::ISODate),
                  QDate(paid.year(), paid.month(), 1).addMonths(1).addDays(-1).toString(Qt::ISODate));
    // The person's code on the newest version of the card.
    const QString person = QStringLiteral(
        " JOIN ISIKU_KAARDID K ON K.I_K_ID = O.I_K_ID AND K.VERSIOON = (SELECT MAX(V.VERSIOON) FROM "
        "ISIKU_KAARDID V WHERE V.I_K_ID = O.I_K_ID)");

    std::map<QString, std::map<QString, double>> expected;
    for (const QVariantList &r : rastel.companyRows(
             QStringLiteral("SELECT TRIM(K.ISIKUKOOD), SUM(T.SUM_VAL), SUM(T.MAKSUVABA_TULU) FROM "
                            "PALGAORDERI_HEAD O JOIN PALGAORDERI_TASUD_TSD T ON T.PALGAORDERI_HEAD_ID = "
                            "O.PALGAORDERI_HEAD_ID%1 WHERE T.TOOTASU_LIIGID_TSD_KOOD = '10' AND ")
                 .arg(person)
             + confirmed + month + QStringLiteral(" GROUP BY 1"))) {
        auto &amounts = expected[r[0].toString()];
        amounts["c1030_Summa"] = r[1].toDouble();
        if (r[2].toDouble() != 0) amounts["c1160_Summa"] = r[2].toDouble();
    }
    // The element of each tax kind, and of the base that annex 1 declares
    // with it.
    const std::map<QString, std::pair<const char *, const char *>> taxes {
        { QStringLiteral("0001"), { "c1170_Tm", nullptr } },
        { QStringLiteral("0003"), { "c1130_Tk", "c1120_Tkvm" } },
        { QStringLiteral("0004"), { "c1110_Kp", nullptr } },
        { QStringLiteral("0005"), { "c1100_Sm", "c1060_Smvm" } },
        { QStringLiteral("0009"), { "c1140_Ttk", nullptr } },
    };
    for (const QVariantList &r :
        rastel.companyRows(
            QStringLiteral("SELECT TRIM(K.ISIKUKOOD), TRIM(M.ML_KOOD), SUM(M.SUM_VAL), SUM(M.ALUS_SUM_VAL) "
                           "FROM PALGAORDERI_HEAD O JOIN PALGAORDERI_MAKSUD_TSD M ON M.PALGAORDERI_HEAD_ID = "
                           "O.PALGAORDERI_HEAD_ID%1 WHERE M.TOOTASU_LIIGID_TSD_KOOD = '10' AND ")
                .arg(person)
            + confirmed + month + QStringLiteral(" GROUP BY 1, 2"))) {
        const auto tax = taxes.find(r[1].toString());
        ASSERT_NE(tax, taxes.end()) << r[1].toString().toStdString();
        expected[r[0].toString()][tax->second.first] = r[2].toDouble();
        if (tax->second.second) expected[r[0].toString()][tax->second.second] = r[3].toDouble();
    }
    ASSERT_FALSE(expected.empty());

    int reviewed = -1;
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        chooseMonth(dialog, paid.month());
        typeYear(dialog, QString::number(paid.year()));
    });
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &review) {
        if (const QList<QAbstractItemView *> grids = road::views(review); !grids.isEmpty())
            reviewed = grids.first()->model()->rowCount();
    });
    rastel.boxes().answer(QStringLiteral("OK"));
    const QString file = folder.filePath(QStringLiteral("tsd.xml"));
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, file); });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("TSD (elektrooniline)") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(file); }, 10000));
    const QByteArray xml = testsupport::readAll(file);
    EXPECT_EQ(reviewed, int(expected.size()));

    const auto annex = annexAmounts(xml);
    ASSERT_EQ(annex.size(), expected.size()) << xml.constData();
    for (const auto &[code, amounts] : expected) {
        SCOPED_TRACE(code.toStdString());
        const auto shown = annex.find(code);
        ASSERT_NE(shown, annex.end());
        std::map<QString, double> written = shown->second;
        for (const auto &[element, amount] : amounts) {
            EXPECT_NEAR(written[element], amount, 0.005) << element.toStdString();
            written.erase(element);
        }
        // Nothing else, and what the orders had none of (a funded pension)
        // is not there at all.
        for (const auto &[element, amount] : written)
            EXPECT_EQ(amount, 0) << element.toStdString();
    }

    const QString mari = rastel
                             .companyRows(QStringLiteral("SELECT FIRST 1 TRIM(ISIKUKOOD) FROM ISIKU_KAARDID "
                                                         "WHERE EESNIMI = 'Mari' AND PERENIMI = 'Tamm'"))
                             .value(0)
                             .value(0)
                             .toString();
    ASSERT_TRUE(annex.count(mari)) << xml.constData();
    const std::map<QString, double> byHand { { "c1030_Summa", 1800.00 }, { "c1060_Smvm", 1800.00 },
        { "c1100_Sm", 594.00 }, { "c1120_Tkvm", 1800.00 }, { "c1130_Tk", 28.80 }, { "c1140_Ttk", 14.40 },
        { "c1160_Summa", 700.00 }, { "c1170_Tm", 235.66 } };
    EXPECT_EQ(annex.at(mari), byHand);
    EXPECT_FALSE(xml.contains("<c1110_Kp>0</c1110_Kp>")) << xml.constData();
}

TEST(RastelRoad, TheVatReturnOfLastMonthOpensWithItsMainPart)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));

    QString title, threshold;
    bool currencyShown = true;
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        expectPreviousMonth(dialog);
        if (auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("cbNaita"))) threshold = box->text();
        currencyShown = road::field(dialog, QStringLiteral("Esitusval")) != nullptr;
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("KMD") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(title, "KMD");
    EXPECT_EQ(threshold, "INF: alates 1000 EUR");
    EXPECT_FALSE(currencyShown);

    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QDate today = QDate::currentDate();
    const QDate last = QDate(today.year(), today.month(), 1).addDays(-1);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("KMD ") + last.toString(QStringLiteral("MM/yyyy")));
    // The main part: one line per line of the demo's form.
    auto *mainPart = window->findChild<QAbstractItemView *>(QStringLiteral("dgrPohiOsa"));
    ASSERT_TRUE(mainPart);
    EXPECT_GT(mainPart->model()->rowCount(), 0);

    // The annex lists the month's buyer and supplier above the threshold;
    // the return goes to the file with its main part and both annexes.
    auto *partners = window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(partners);
    EXPECT_GE(partners->model()->rowCount(), 2);
    testsupport::TempDir folder;
    const QString file = folder.filePath(QStringLiteral("kmd.xml"));
    rastel.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("Jah"));
    QStringList offered;
    rastel.boxes().answer(QStringLiteral("OK"), [&](QWidget &choice) { offered = items(choice, false); });
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, file); });
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Salvesta XML") });
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_EQ(offered,
        QStringList({ QStringLiteral("Põhiosa"), QStringLiteral("INF A (müügid)"),
            QStringLiteral("INF B (ostud)") }));
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(file); }, 10000));
    const QByteArray xml = testsupport::readAll(file);
    EXPECT_TRUE(xml.contains("saleLine")) << xml.constData();
    EXPECT_TRUE(xml.contains("purchaseLine")) << xml.constData();
}

// November 2025 of the demo: the annex lists the invoices that the return's
// lines 1 and 2 (sales at the standard and the reduced rates) and 5 (input
// VAT) sum, each by its number and the rate it was taxed at. Without the
// threshold every invoice behind those lines is there and the lines' sums
// are the annex's; with it only the partners from 1000 on.
TEST(RastelRoad, TheVatReturnsAnnexListsTheInvoicesBehindItsLinesWithTheirNumbersAndRates)
{
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rastel.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("Jah"));
    testsupport::TempDir folder;

    struct Shown {
        std::map<QString, double> mainPart; // by the form's line
        QStringList partners;
        QList<AnnexLine> sales, purchases;
        QByteArray xml;
    };
    const auto open = [&](bool threshold) {
        Shown shown;
        rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
            chooseMonth(dialog, 11);
            typeYear(dialog, QStringLiteral("2025"));
            auto *box = dialog.findChild<QCheckBox *>(QStringLiteral("cbNaita"));
            ASSERT_TRUE(box);
            if (box->isChecked() != threshold) box->click();
        });
        rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("KMD") });
        EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
        QWidget *window = rastel.activeWindow();
        if (!window) {
            ADD_FAILURE() << rastel.boxes().seenTexts().join('\n').toStdString();
            return shown;
        }
        EXPECT_EQ(window->windowTitle(), "KMD 11/2025");
        auto *mainPart = window->findChild<QAbstractItemView *>(QStringLiteral("dgrPohiOsa"));
        auto *partners = window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid1"));
        auto *sales = window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid2"));
        auto *purchases = window->findChild<QAbstractItemView *>(QStringLiteral("DBGrid3"));
        if (!mainPart || !partners || !sales || !purchases) {
            ADD_FAILURE() << "the return's grids are missing";
            return shown;
        }
        const QStringList lines = road::column(*mainPart, QStringLiteral("Rida"));
        // The lists keep their room when the window opens again with the
        // places it remembers, and the main part's descriptions read whole.
        road::settle(100);
        EXPECT_GT(partners->height(), 100);
        EXPECT_GT(mainPart->height(), 100);
        EXPECT_GT(sales->height(), 100);
        if (auto *table = qobject_cast<QTableView *>(mainPart)) {
            const int column = int(road::headers(*mainPart).indexOf(QStringLiteral("Selgitus")));
            const QStringList texts = road::column(*mainPart, QStringLiteral("Selgitus"));
            EXPECT_TRUE(texts.contains(QStringLiteral("Kauba ühendusesisene käive")))
                << texts.join('|').toStdString();
            // Each description shows whole, wrapped within its column, and
            // the amounts stand in sight beside it.
            const int width = table->columnWidth(column)
                - 2 * table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin) - 2;
            for (int row = 0; row < texts.size(); ++row) {
                const QRect needs = table->fontMetrics().boundingRect(
                    QRect(0, 0, width, 10000), Qt::TextWordWrap, texts[row]);
                EXPECT_LE(needs.width(), table->columnWidth(column)) << texts[row].toStdString();
                EXPECT_GE(table->rowHeight(row), needs.height()) << texts[row].toStdString();
            }
            const int summa = int(road::headers(*mainPart).indexOf(QStringLiteral("Summa")));
            EXPECT_LE(
                table->columnViewportPosition(summa) + table->columnWidth(summa), table->viewport()->width());
        }
        const QStringList sums = road::column(*mainPart, QStringLiteral("Summa"));
        for (int i = 0; i < lines.size() && i < sums.size(); ++i)
            shown.mainPart[lines[i]] = road::shownAmount(sums[i]);
        shown.partners = road::column(*partners, QStringLiteral("PartneriNimi"));
        const QStringList codes = road::column(*partners, QStringLiteral("RegNr"));
        for (const QString &code : codes) {
            EXPECT_TRUE(road::standOn(*partners, QStringLiteral("RegNr"), code));
            road::showTab(*window, QStringLiteral("Müügid"));
            const QStringList numbers = road::column(*sales, QStringLiteral("Dok. nr"));
            const QStringList totals = road::column(*sales, QStringLiteral("KokkuKMta"));
            const QStringList standard = road::column(*sales, QStringLiteral("KmMaksust_20"));
            const QStringList reduced = road::column(*sales, QStringLiteral("KmMaksust_9"));
            const QStringList standardRate = road::column(*sales, QStringLiteral("KM määr (rida 1)"));
            const QStringList reducedRate = road::column(*sales, QStringLiteral("KM määr (rida 2)"));
            for (int i = 0; i < numbers.size(); ++i) {
                if (road::shownAmount(standard.value(i)) != 0)
                    shown.sales << AnnexLine { code, numbers[i], standardRate.value(i),
                        road::shownAmount(totals.value(i)), road::shownAmount(standard.value(i)) };
                if (road::shownAmount(reduced.value(i)) != 0)
                    shown.sales << AnnexLine { code, numbers[i], reducedRate.value(i),
                        road::shownAmount(totals.value(i)), road::shownAmount(reduced.value(i)) };
            }
            road::showTab(*window, QStringLiteral("Ostud"));
            const QStringList bought = road::column(*purchases, QStringLiteral("Dok. nr"));
            const QStringList gross = road::column(*purchases, QStringLiteral("KokkuKMga"));
            const QStringList vat = road::column(*purchases, QStringLiteral("KmSum_20"));
            for (int i = 0; i < bought.size(); ++i)
                shown.purchases << AnnexLine { code, bought[i], QString(), road::shownAmount(gross.value(i)),
                    road::shownAmount(vat.value(i)) };
        }
        std::sort(shown.sales.begin(), shown.sales.end());
        std::sort(shown.purchases.begin(), shown.purchases.end());

        const QString file
            = folder.filePath(threshold ? QStringLiteral("kmd-inf.xml") : QStringLiteral("kmd.xml"));
        rastel.boxes().answer(QStringLiteral("OK"));
        rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, file); });
        road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Salvesta XML") });
        EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
        EXPECT_TRUE(road::waitFor([&] { return QFile::exists(file); }, 10000));
        shown.xml = testsupport::readAll(file);
        rastel.closeWindow(*window);
        return shown;
    };

    // The demo's partners by their registry codes.
    const auto code = [&](const QString &name) {
        const QList<QVariantList> rows = rastel.companyRows(
            QStringLiteral("SELECT REGNR FROM PARTNER WHERE FULL_NAME = '%1'").arg(name));
        return rows.isEmpty() ? QString() : rows[0][0].toString().trimmed();
    };
    const QString pohjala = code(QStringLiteral("Põhjala Ehitus AS"));
    const QString narva = code(QStringLiteral("Narva Metallitööd AS"));
    const QString vooremaa = code(QStringLiteral("Vooremaa Mööbel OÜ"));
    const QString rakvere = code(QStringLiteral("Rakvere Pagar OÜ"));
    const QString hulgiladu = code(QStringLiteral("Hulgiladu AS"));
    const QString kontoritarbed = code(QStringLiteral("Kontoritarbed OÜ"));
    const QString pakend = code(QStringLiteral("Baltic Pakend OÜ"));

    const Shown all = open(false);
    // Sales at 24 % stand on line 1 and are written at 24; the sale at 9 %
    // on line 2 at 9.
    const QList<AnnexLine> allSales
        = { { pohjala, QStringLiteral("251101"), QStringLiteral("24"), 2450, 2450 },
              { narva, QStringLiteral("251102"), QStringLiteral("24"), 1380.5, 1380.5 },
              { rakvere, QStringLiteral("251103"), QStringLiteral("9"), 420, 420 },
              { vooremaa, QStringLiteral("251108"), QStringLiteral("24"), 1850, 1850 } };
    QList<AnnexLine> expected = allSales;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all.sales, expected);
    const QList<AnnexLine> allPurchases = { { hulgiladu, QStringLiteral("HU-251106"), QString(), 2232, 432 },
        { kontoritarbed, QStringLiteral("KO-251107"), QString(), 297.6, 57.6 },
        // Paid by card at once: no payable, the bank's row is its total.
        { kontoritarbed, QStringLiteral("KO-K251117"), QString(), 793.6, 153.6 },
        { pakend, QStringLiteral("BA-251109"), QString(), 2976, 576 } };
    expected = allPurchases;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(all.purchases, expected);
    // The lines of the same return are the annex's sums.
    double line1 = 0, line2 = 0, line5 = 0;
    for (const AnnexLine &l : all.sales)
        (l.rate == QLatin1String("9") ? line2 : line1) += l.taxable;
    for (const AnnexLine &l : all.purchases)
        line5 += l.taxable;
    ASSERT_EQ(all.mainPart.count(QStringLiteral("1")) + all.mainPart.count(QStringLiteral("2"))
            + all.mainPart.count(QStringLiteral("5")),
        3u);
    EXPECT_NEAR(all.mainPart.at(QStringLiteral("1")), line1, 0.005);
    EXPECT_NEAR(all.mainPart.at(QStringLiteral("2")), line2, 0.005);
    EXPECT_NEAR(all.mainPart.at(QStringLiteral("5")), line5, 0.005);
    // The window shows the VAT due and what of it is payable or refundable,
    // lines the file has no element for.
    for (const char *line : { "4", "12", "13" })
        ASSERT_EQ(all.mainPart.count(QLatin1String(line)), 1u) << line;
    const double due = all.mainPart.at(QStringLiteral("4")) - line5;
    EXPECT_GT(all.mainPart.at(QStringLiteral("4")), 0);
    EXPECT_NEAR(all.mainPart.at(QStringLiteral("12")), std::max(due, 0.0), 0.005);
    EXPECT_NEAR(all.mainPart.at(QStringLiteral("13")), std::max(-due, 0.0), 0.005);
    EXPECT_FALSE(all.xml.contains("<12>")) << all.xml.constData();
    // The file says what the window shows.
    QList<AnnexLine> written = fileLines(all.xml, QStringLiteral("saleLine"));
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, all.sales) << all.xml.constData();
    written = fileLines(all.xml, QStringLiteral("purchaseLine"));
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, all.purchases) << all.xml.constData();
    EXPECT_TRUE(all.xml.contains("<transactions20>5680.5</transactions20>")) << all.xml.constData();

    // From 1000 on: the buyer at 9 % with 420 and the supplier of 880
    // without VAT are left out, the others stay as they were.
    const Shown above = open(true);
    EXPECT_FALSE(above.partners.contains(QStringLiteral("Rakvere Pagar OÜ")))
        << above.partners.join(',').toStdString();
    EXPECT_FALSE(above.partners.contains(QStringLiteral("Kontoritarbed OÜ")));
    QList<AnnexLine> kept;
    for (const AnnexLine &l : all.sales)
        if (l.partner != rakvere) kept << l;
    EXPECT_EQ(above.sales, kept);
    kept.clear();
    for (const AnnexLine &l : all.purchases)
        if (l.partner != kontoritarbed) kept << l;
    EXPECT_EQ(above.purchases, kept);
    written = fileLines(above.xml, QStringLiteral("saleLine"));
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, above.sales) << above.xml.constData();
    written = fileLines(above.xml, QStringLiteral("purchaseLine"));
    std::sort(written.begin(), written.end());
    EXPECT_EQ(written, above.purchases) << above.xml.constData();
}

TEST(RastelRoad, TheEuSalesListShowsItsRowsOrGoesStraightToAFile)
{
    testsupport::TempDir folder;
    road::Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QStringList command { QStringLiteral("Aruanded"), QStringLiteral("VD") };
    rastel.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("Jah"));

    QString title;
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        title = dialog.windowTitle();
        expectPreviousMonth(dialog);
        EXPECT_EQ(shownText(dialog, QStringLiteral("Esitusval")), "EUR");
    });
    rastel.menu(command);
    EXPECT_EQ(title, "VD");
    QWidget *window = rastel.activeWindow();
    ASSERT_TRUE(window) << rastel.boxes().seenTexts().join('\n').toStdString();
    const QList<QAbstractItemView *> grids = road::views(*window);
    ASSERT_FALSE(grids.isEmpty());
    EXPECT_GT(grids.first()->model()->rowCount(), 0);
    rastel.closeWindow(*window);

    // Without the preview the month's rows, none of them faulty, go to a
    // file at once.
    const QString file = folder.filePath(QStringLiteral("vd.xml"));
    rastel.boxes().answer(QStringLiteral("Ok"), [&](QWidget &dialog) {
        auto *preview = dialog.findChild<QCheckBox *>(QStringLiteral("cbNaita"));
        ASSERT_TRUE(preview);
        EXPECT_TRUE(preview->isChecked());
        preview->setChecked(false);
    });
    rastel.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, file); });
    rastel.menu(command);
    EXPECT_EQ(rastel.boxes().pending(), 0) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_TRUE(rastel.windows().isEmpty());
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(file); }, 10000));
    EXPECT_TRUE(testsupport::readAll(file).contains("<"));
}

} // namespace declarationsroadtest
