// The Intrastat report of the demo company saved as a PDF through its print
// form: "Aruanded" → "Intrastat" without a period, then the document menu's
// PDF, where the print setup offers the company's Intrastat form; the PDF
// holds the demo's dispatch to Finland under its flow header.

#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <gtest/gtest.h>

namespace norvicroad
{

TEST(NorvicRoad, IntrastatReportIsSavedAsPdfThroughTheCompanysPrintForm)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // What the report sums for Finland: the posted stock movements to the
    // Finnish partner.
    const QList<QVariantList> finland = norvic.companyRows(
        QStringLiteral("SELECT SUM(R.KOKKU_SOOD_VAL) FROM L_DOK_HEAD H "
                       "JOIN L_DOK_READ R ON R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID "
                       "JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID JOIN PARTNER P ON P.PART_ID = H.PART_ID "
                       "WHERE H.STATE = 0 AND H.MUUDAB_LADU = 1 AND A.LADUSTATUD = 1 AND P.RIIGI_KOOD = 'FI' "
                       "AND R.LAHTE_LADU IS NOT NULL"));
    ASSERT_EQ(finland.size(), 1);
    ASSERT_GT(finland[0][0].toDouble(), 0) << "the demo sells to Finland";
    // As the form writes it: "#,##0.00" with a space between the thousands.
    QLocale c = QLocale::c();
    c.setNumberOptions(QLocale::DefaultNumberOptions);
    const QString amount = c.toString(finland[0][0].toDouble(), 'f', 2)
                               .replace(QLatin1Char(','), QLatin1Char(' '))
                               .replace(QLatin1Char('.'), QLatin1Char(','));

    norvic.boxes().answer(QStringLiteral("OK"), [](QWidget &dialog) {
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Intrastat aruande parameetrid"));
        for (const char *name : { "edPerAlgus", "edPerLopp" })
            if (auto *edit = dialog.findChild<QLineEdit *>(QLatin1String(name))) edit->clear();
    });
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Intrastat") });
    QWidget *window = nullptr;
    ASSERT_TRUE(road::waitFor([&] { return (window = norvic.activeWindow()) != nullptr; }))
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Intrastat"));
    EXPECT_LE(window->width(), 1366);
    EXPECT_LE(window->height(), 768);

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
    for (const QString &wanted : { QStringLiteral("Intrastat"), QStringLiteral("Lähetamine"),
             QStringLiteral("Oma riik:"), QStringLiteral("EE"), QStringLiteral("FI"), amount })
        EXPECT_TRUE(text.contains(wanted)) << wanted.toStdString() << "\n" << text.toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

} // namespace norvicroad
