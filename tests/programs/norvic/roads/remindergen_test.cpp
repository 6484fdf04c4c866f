// Norvic's "Dokumendid" > "Reskontrad" > "Genereeri võlglastele
// meenutuskirjad" on the demo company: the customer of the half-paid gift
// box invoice gets a letter listing it, with the part paid, once the date
// and the threshold are given and every debtor is chosen in the preview;
// each letter bills its fee on a confirmed invoice; the letters and their
// invoices are removed again.

#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QDate>

#include <gtest/gtest.h>

namespace norvicroads::remindergenroad
{
namespace
{

void typeInto(QWidget &dialog, const QString &label, const QString &text)
{
    road::clickInto(dialog, label);
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::press(Qt::Key_Delete);
    road::type(text);
}

TEST(NorvicRoad, RemindersAreMadeForTheDebtorsChosenInThePreview)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // The demo's gift box invoice, overdue since February and half paid.
    const QList<QVariantList> debt
        = norvic.companyRows(QStringLiteral("SELECT RES_V_ID, PART_ID, DOK_SUMMA FROM RES_VOLAD WHERE "
                                            "DOK_TEG_NR = 'KINK-M-KARP' AND RES_OPT = 2"));
    ASSERT_EQ(debt.size(), 1);
    const int debtId = debt[0][0].toInt();
    const int partId = debt[0][1].toInt();
    const double amount = debt[0][2].toDouble();
    const int lastLetter
        = norvic.companyRows(QStringLiteral("SELECT COALESCE(MAX(RES_MK_HEAD_ID), 0) FROM RES_MK_HEAD"))[0][0]
              .toInt();
    const QDate today = QDate::currentDate();

    QString dialogTitle, previewTitle;
    norvic.boxes().answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        dialogTitle = dialog.windowTitle();
        typeInto(dialog, QStringLiteral("Kuupäeva seisuga"),
            today.addDays(-1).toString(QStringLiteral("dd.MM.yyyy")));
        typeInto(dialog, QStringLiteral("Eelmisest meenutuskirjast möödas rohkem kui (päevi)"), QString());
        typeInto(dialog, QStringLiteral("Saldolävi"), QStringLiteral("10"));
        typeInto(dialog, QStringLiteral("Võlas arvete arvu lävi"), QString());
        typeInto(dialog, QStringLiteral("Arvete loendamisel üksiku arve võlasaldo lävi"), QString());
    });
    norvic.boxes().answer(
        QStringLiteral("Koosta kõik"), [&](QWidget &preview) { previewTitle = preview.windowTitle(); });
    norvic.boxes().answer(QStringLiteral("OK"));
    // Each letter bills its fee on a confirmed invoice; the demo's later
    // customers keep no sub-account, and their invoice says so.
    norvic.boxes().whenever(QStringLiteral("Viga"), QStringLiteral("OK"));
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Reskontrad"),
        QStringLiteral("Genereeri võlglastele meenutuskirjad") });
    road::settle(50);
    const QString seen = norvic.boxes().seenTexts().join(QLatin1Char('\n'));
    EXPECT_EQ(dialogTitle, QStringLiteral("Võlglastele meenutuskirjade koostamine"));
    EXPECT_EQ(previewTitle, QStringLiteral("Võlglastele meenutuskirjade koostamine"));
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen.toStdString();

    const QList<QVariantList> letters = norvic.companyRows(
        QStringLiteral("SELECT H.RES_MK_LIIGID_ID, H.VAL_KOOD, R.DOK_SUMMA, R.KAETUD FROM RES_MK_HEAD H "
                       "JOIN RES_MK_READ R ON R.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID "
                       "WHERE H.RES_MK_HEAD_ID > %1 AND H.PART_ID = %2 AND R.RES_V_ID = %3")
            .arg(lastLetter)
            .arg(partId)
            .arg(debtId));
    ASSERT_EQ(letters.size(), 1) << seen.toStdString();
    EXPECT_EQ(letters[0][0].toString().trimmed(), QStringLiteral("MK1"));
    EXPECT_EQ(letters[0][1].toString().trimmed(), QStringLiteral("EUR"));
    EXPECT_NEAR(letters[0][2].toDouble(), amount, 0.005);
    EXPECT_NEAR(letters[0][3].toDouble(), amount / 2, 0.005);
    const int made
        = norvic
              .companyRows(QStringLiteral("SELECT COUNT(*) FROM RES_MK_HEAD WHERE RES_MK_HEAD_ID > %1")
                               .arg(lastLetter))[0][0]
              .toInt();
    EXPECT_TRUE(seen.contains(QStringLiteral("Koostatud %1 meenutuskirja").arg(made))) << seen.toStdString();
    for (const QString &text : norvic.boxes().seenTexts().filter(QStringLiteral("Viga:")))
        EXPECT_TRUE(text.contains(QStringLiteral("allkontot"))) << text.toStdString();
    // Every letter has its confirmed fee invoice, of the kind's article.
    const QList<QVariantList> fees = norvic.companyRows(QStringLiteral(
        "SELECT H.L_DOK_HEAD_ID_MK, D.STATE, R.ART_ID FROM RES_MK_HEAD H LEFT JOIN L_DOK_HEAD D "
        "ON D.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID_MK LEFT JOIN L_DOK_READ R ON R.L_DOK_HEAD_ID = "
        "D.L_DOK_HEAD_ID WHERE H.RES_MK_HEAD_ID > %1")
                                                            .arg(lastLetter));
    EXPECT_EQ(fees.size(), made);
    for (const QVariantList &fee : fees) {
        EXPECT_EQ(fee[1].toInt(), 0);
        EXPECT_EQ(fee[2].toString().trimmed(), QStringLiteral("MEENUTUS"));
    }

    // The letters go, then their fee invoices with the debts they wrote.
    QStringList invoices;
    for (const QVariantList &fee : fees)
        if (!fee[0].isNull()) invoices << QString::number(fee[0].toInt());
    road::companySql(QStringLiteral("DELETE FROM RES_MK_HEAD WHERE RES_MK_HEAD_ID > %1").arg(lastLetter));
    if (!invoices.isEmpty()) {
        const QString list = invoices.join(QLatin1Char(','));
        road::companySql(
            QStringLiteral("DELETE FROM RES_VOLAD WHERE ALUSDOK_LIIK = 2 AND ALUSDOK_ID IN (%1)").arg(list));
        road::companySql(QStringLiteral("DELETE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID IN (%1)").arg(list));
    }
}

} // namespace
} // namespace norvicroads::remindergenroad
