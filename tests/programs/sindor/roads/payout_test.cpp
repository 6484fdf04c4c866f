// The payout of the demo's confirmed pay orders from Sindor's menu: the bank
// transfers given the demo's own account and written to a payment file that
// the ISO schema takes, with the orders' count and sum, then marked paid with
// their payout documents and confirmed, which posts them.

#include "common/payments/sepaschema.h"
#include "payroll/mainwin/fmainpalk.h"
#include "payroll/maksmine/tuletamaksmised.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorder.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"

#include "tests/common/payments/paymentxml.h"
#include "tests/support/road/road.h"

#include <QFile>
#include <QTableWidget>
#include <gtest/gtest.h>

namespace sindorroad::payoutroad
{
namespace
{

QString seen(road::Sindor &sindor)
{
    return sindor.boxes().seenTexts().join(QLatin1Char('\n'));
}

// A confirmed December card of the person and its order, computed and
// saved through the pay order module as the order window saves it; the
// order's head id.
int confirmedOrder(int person, int card, double gross)
{
    road::companySql(
        QStringLiteral("INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                       "I_K_ID, KINNITATUD) VALUES (%1, %1, 0, 12, %2, CURRENT_TIMESTAMP)")
            .arg(card)
            .arg(person));
    TdmPalgaOrder order(*dmTooPalkFirma);
    order.KogubVead = true;
    order.Open(true);
    order.New();
    db::DataSet &h = order.quPalgaOrdHead;
    h.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(person);
    h.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(12);
    h.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
    for (const char *f : { "DOK_KUUP", "MAKSTA_KUUP", "MAKSE_KUUP" })
        h.FieldByName(QLatin1String(f))->setAsDate(QDate::currentDate());
    h.Post();
    db::DataSet &r = order.quPalgaOrdRead;
    r.Append();
    r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->setAsString(QStringLiteral("KUUPALK"));
    r.FieldByName(QStringLiteral("PALGA_AK_NR"))->setAsInteger(card);
    r.FieldByName(QStringLiteral("PALGA_AK_VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
    r.FieldByName(QStringLiteral("SUM_PALGA_AK_VAL"))->setAsFloat(gross);
    r.Post();
    order.ArvutaMaksud();
    EXPECT_TRUE(order.Save());
    if (order.trTrans.InTransaction()) order.trTrans.Commit();
    return order.PalgaOrderiHeadId;
}

TEST(SindorRoad, ABookkeeperPaysTheMonthsOrdersByBankTransfer)
{
    road::Sindor sindor;
    sindor.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    QList<int> heads;
    for (int person = 1; person <= 3; ++person)
        heads << confirmedOrder(person, 9500 + person, 1800 + 100 * person);
    const QString headList = QStringLiteral("%1, %2, %3").arg(heads[0]).arg(heads[1]).arg(heads[2]);
    const double total
        = sindor
              .companyRows(QStringLiteral("SELECT SUM(VALJA_MAKSTA) FROM PALGAORDERI_HEAD WHERE "
                                          "PALGAORDERI_HEAD_ID IN (%1)")
                               .arg(headList))
              .value(0)
              .value(0)
              .toDouble();
    ASSERT_GT(total, 0);

    sindor.menu({ QStringLiteral("Tööprotsess"), QStringLiteral("Tasude väljamaksmine"),
        QStringLiteral("Palgaorderite väljamaksmine") });
    auto *window = qobject_cast<TfmTuletaMaksmised *>(sindor.activeWindow());
    ASSERT_TRUE(window);
    // The schema the programs ship, from the source tree; the file into a
    // folder of the road's own, as the company's documents folder would.
    UseSourceTreeSepaSchema();
    testsupport::TempDir folder;
    window->Maksmine.FailiKaust = folder.path();
    // The three are paid to two banks, shown a bank at a time until the
    // bookkeeper asks for all.
    ASSERT_EQ(window->grPangad->rowCount(), 2);
    EXPECT_LT(window->grMaksed->rowCount(), 3);
    road::click(*window, QStringLiteral("Näita valitud panga/kassa kaupa"));
    EXPECT_EQ(road::column(*window->grMaksed, QStringLiteral("Makse seisund")),
        QStringList(3, QStringLiteral("Pole makstud")));
    EXPECT_EQ(road::column(*window->grSummad, QStringLiteral("Meie pangakonto / kassa")),
        QStringList { QStringLiteral("(meie pangakonto määramata)") });

    // The demo's own account for the transfers, then the payment file.
    road::click(*window, QStringLiteral("Määra"));
    ASSERT_EQ(road::column(*window->grSummad, QStringLiteral("Meie pangakonto / kassa")).size(), 1);
    EXPECT_TRUE(road::column(*window->grSummad, QStringLiteral("Meie pangakonto / kassa"))
                    .value(0)
                    .startsWith(QStringLiteral("2210234567893")));
    sindor.boxes().answer(QStringLiteral("OK"));
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*window, QStringLiteral("Maksekorr."));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    const QString file = window->Maksmine.ViimaneFail;
    ASSERT_TRUE(QFile::exists(file)) << seen(sindor).toStdString();
    EXPECT_TRUE(seen(sindor).contains(QStringLiteral("Maksekorraldused (3 tk) eksporditud faili:")))
        << seen(sindor).toStdString();
    QFile in(file);
    ASSERT_TRUE(in.open(QIODevice::ReadOnly));
    const QByteArray xml = in.readAll();
    PaymentXml doc(xml);
    ASSERT_TRUE(doc.ok());
    EXPECT_EQ(doc.text(QStringLiteral("//p:GrpHdr/p:NbOfTxs")), QStringLiteral("3"));
    EXPECT_EQ(doc.text(QStringLiteral("//p:GrpHdr/p:CtrlSum")), QString::number(total, 'f', 2));
    EXPECT_EQ(doc.text(QStringLiteral("//p:DbtrAcct/p:Id/p:IBAN")), QStringLiteral("EE522202210234567893"));
    EXPECT_EQ(road::column(*window->grMaksed, QStringLiteral("Makse seisund")),
        QStringList(3, QStringLiteral("Makse töös")));
    EXPECT_EQ(
        road::column(*window->grMaksed, QStringLiteral("Vm.dok nimi")), QStringList(3, QStringLiteral("Mk")));

    // Paid, with the payout document of the dialog, and confirmed.
    QWidget *sums = window->findChild<QWidget *>(QStringLiteral("panKokkuNupud"));
    ASSERT_TRUE(sums);
    sindor.boxes().clearSeen();
    sindor.boxes().answer(QStringLiteral("OK"));
    road::click(*sums, QStringLiteral("Makstud"));
    EXPECT_EQ(road::column(*window->grMaksed, QStringLiteral("Makse seisund")),
        QStringList(3, QStringLiteral("Makse teostatud")));
    ASSERT_TRUE(window->btKinnita->isEnabled());
    road::click(*window, QStringLiteral("Kinnita"));
    EXPECT_EQ(sindor.boxes().pending(), 0) << seen(sindor).toStdString();
    EXPECT_EQ(window->grMaksed->rowCount(), 0) << seen(sindor).toStdString();

    const auto books = sindor.companyRows(QStringLiteral(
        "SELECT H.MAKSE_SEISUND, H.VM_DOK_NIMI, H.KINNITATUD IS NOT NULL, (SELECT SUM(R.D_SUM) "
        "FROM KANDE_READ R WHERE R.HEAD_ID = H.KANDE_HEAD_ID) FROM PALGAORDERI_HEAD H WHERE "
        "H.STATE = 0 AND H.PALGAORDERI_NR IN (SELECT PALGAORDERI_NR FROM PALGAORDERI_HEAD WHERE "
        "PALGAORDERI_HEAD_ID IN (%1))")
                                              .arg(headList));
    ASSERT_EQ(books.size(), 3);
    for (const QVariantList &b : books) {
        EXPECT_EQ(b[0].toInt(), 2);
        EXPECT_EQ(b[1].toString().trimmed(), QStringLiteral("Mk"));
        EXPECT_TRUE(b[2].toBool());
        EXPECT_GT(b[3].toDouble(), 0);
    }

    // The file against the schema of the outside world, where it is kept.
    QString outside = testsupport::sourceDir() + QStringLiteral("/../shared/formats/pain.001.001.03.xsd");
    if (!QFile::exists(outside))
        outside = testsupport::sourceDir() + QStringLiteral("/../../shared/formats/pain.001.001.03.xsd");
    if (!QFile::exists(outside)) GTEST_SKIP() << "outside schema not found: " << outside.toStdString();
    payments::SetSepaSchemaFile(outside);
    EXPECT_EQ(payments::ValidateSepaXml(xml), QString());
    UseSourceTreeSepaSchema();
}

} // namespace
} // namespace sindorroad::payoutroad
