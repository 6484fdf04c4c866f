// The Intrastat report of the demo company saved as a PDF through its print
// form: "Aruanded" → "Intrastat" for October 2026, then the document menu's
// PDF, where the print setup offers the company's Intrastat form; the PDF
// holds the period, both flows and the sales to Finland by CN8 code.

#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QLabel>
#include <QLocale>
#include <gtest/gtest.h>

namespace norvicroad
{

TEST(NorvicRoad, IntrastatReportIsSavedAsPdfThroughTheCompanysPrintForm)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // What October's Intrastat sums for Finland, by CN8 code, written as the
    // form writes "#,##0.00": a space between the thousands.
    const QList<QVariantList> finland = norvic.companyRows(
        QStringLiteral("SELECT A.CN8, SUM(R.KOKKU_SOOD_VAL) FROM L_DOK_HEAD H "
                       "JOIN L_DOK_READ R ON R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID "
                       "JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID JOIN PARTNER P ON P.PART_ID = H.PART_ID "
                       "WHERE H.STATE = 0 AND H.MUUDAB_LADU = 1 AND A.LADUSTATUD = 1 AND P.RIIGI_KOOD = 'FI' "
                       "AND R.LAHTE_LADU IS NOT NULL AND A.CN8 IS NOT NULL "
                       "AND H.DOK_KUUP BETWEEN '2026-10-01' AND '2026-10-31' GROUP BY A.CN8"));
    ASSERT_FALSE(finland.isEmpty()) << "the demo sells to Finland in October";
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    QStringList wanted { QStringLiteral("Intrastat"), QStringLiteral("01.10.2026"),
        QStringLiteral("31.10.2026"), QStringLiteral("Lähetamine"), QStringLiteral("Saabumine"),
        QStringLiteral("Helsinki") };
    for (const QVariantList &row : finland)
        wanted << row[0].toString().trimmed()
               << c.toString(row[1].toDouble(), 'f', 2)
                      .replace(QLatin1Char(','), QLatin1Char(' '))
                      .replace(QLatin1Char('.'), QLatin1Char(','));

    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Intrastat aruande parameetrid"));
        road::clickInto(dialog, QStringLiteral("Periood"));
        road::type(QStringLiteral("01.10.2026"));
        road::clickInto(dialog, QStringLiteral("-"));
        road::type(QStringLiteral("31.10.2026"));
    });
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Intrastat") });
    QWidget *window = nullptr;
    ASSERT_TRUE(road::waitFor([&] { return (window = norvic.activeWindow()) != nullptr; }))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Intrastat")))
        << window->windowTitle().toStdString();

    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("intrastat.pdf"));
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    QString offered;
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &setup) {
        EXPECT_EQ(setup.windowTitle(), QStringLiteral("Printimise seaded"));
        if (auto *label = setup.findChild<QLabel *>(QStringLiteral("lblTrykiVormNimi")))
            offered = label->text();
    });
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    ASSERT_TRUE(road::waitFor([&] { return QFile::exists(pdf); }, 10000))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(offered, QStringLiteral("Oma: Intrastat deklaratsiooni koond"));
    const QString text = road::pdfText(pdf);
    for (const QString &w : wanted)
        EXPECT_TRUE(text.contains(w)) << w.toStdString() << "\n" << text.toStdString();
    // Norway is outside the EU: its sale is not a row of the declaration.
    EXPECT_FALSE(text.contains(QStringLiteral("Bergen"))) << text.toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

} // namespace norvicroad
