// The demo's reminder letter kind as the warehouse program prints it: a
// letter of kind MK1 goes through the company's letter form into a PDF that
// names the debtor, each invoice with what is still owed on it, and the
// total owed. The letter is taken away again.

#include "common/designers/printdesigner.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/subledger/reminders/lresmkprinterdata.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

TEST(DemoInNorvic, TheReminderKindPrintsALetterThroughItsForm)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    norvic.boxes().clearSeen();
    const QList<QVariantList> partner = norvic.companyRows(QStringLiteral(
        "select first 1 PART_ID, FULL_NAME from PARTNER where FULL_NAME > '' order by PART_ID"));
    ASSERT_EQ(partner.size(), 1);
    const QList<QVariantList> id
        = norvic.companyRows(QStringLiteral("select gen_id(GEN_RES_MK_HEAD_ID, 1) from RDB$DATABASE"));
    ASSERT_EQ(id.size(), 1);
    const int letter = id[0][0].toInt();
    const auto takeBack = qScopeGuard([letter] {
        road::companySql(QStringLiteral("delete from RES_MK_HEAD where RES_MK_HEAD_ID = %1").arg(letter));
    });
    road::companySql(
        QStringLiteral("insert into RES_MK_HEAD (RES_MK_HEAD_ID, RES_MK_LIIGID_ID, "
                       "KUUPAEV_SEISUGA, PART_ID, VAL_KOOD) values (%1, 'MK1', '2026-12-01', %2, "
                       "'EUR')")
            .arg(letter)
            .arg(partner[0][0].toInt()));
    const struct {
        const char *number;
        double sum, paid;
    } invoices[] = { { "MK-ARVE-1", 1000, 0 }, { "MK-ARVE-2", 150, 50 } };
    for (const auto &invoice : invoices)
        road::companySql(
            QStringLiteral("insert into RES_MK_READ (RES_MK_READ_ID, RES_MK_HEAD_ID, RES_V_ID, ALUSDOK_LIIK, "
                           "ALUSDOK_ID, DOK_KUUP, RES_KUUP, DOK_TEG_NIMI, DOK_TEG_NR, DOK_SUMMA, KAETUD) "
                           "values (gen_id(GEN_RES_MK_READ_ID, 1), %1, 0, 2, 0, '2026-10-01', '2026-10-15', "
                           "'Arve', '%2', %3, %4)")
                .arg(letter)
                .arg(QLatin1String(invoice.number))
                .arg(invoice.sum)
                .arg(invoice.paid));

    // The print data the program gave the designers for the letters.
    std::unique_ptr<TfmBaasPrinterData> made = CreatePrinterData(TfmLResMkPrinterData::DokKlass);
    auto *data = dynamic_cast<TfmLResMkPrinterData *>(made.get());
    ASSERT_TRUE(data);
    ASSERT_TRUE(data->OpenData(letter));
    testsupport::TempDir dir;
    const QString pdf = dir.filePath(QStringLiteral("meenutus.pdf"));
    const bool printed = data->PrintLetter(3, pdf);
    data->CloseData();
    ASSERT_TRUE(printed) << data->ErrorText.toStdString();
    const QString text = road::pdfText(pdf);
    const auto lineOf = [&text](const QString &start) {
        for (const QString &line : text.split(QLatin1Char('\n')))
            if (line.contains(start)) return line.simplified();
        return QString();
    };
    EXPECT_TRUE(text.contains(QString::fromUtf8("Võla meenutuskiri"))) << text.toStdString();
    EXPECT_TRUE(text.contains(partner[0][1].toString())) << text.toStdString();
    // Each invoice with what is still owed on it, the total below.
    EXPECT_TRUE(lineOf(QStringLiteral("MK-ARVE-1")).endsWith(QStringLiteral("0,00 1 000,00")))
        << text.toStdString();
    EXPECT_TRUE(lineOf(QStringLiteral("MK-ARVE-2")).endsWith(QStringLiteral("150,00 50,00 100,00")))
        << text.toStdString();
    EXPECT_EQ(lineOf(QStringLiteral("Kokku tasumata:")), QStringLiteral("Kokku tasumata: 1 100,00 EUR"));
    EXPECT_TRUE(norvic.boxes().seenTexts().isEmpty())
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
}
