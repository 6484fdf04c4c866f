// A sales invoice on the demo's payment terms: the term chooser offers the
// terms a trading company gives its customers, and the chosen term's days
// make the due date the entry carries into the subledger.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"

#include "common/dbcore/maindata.h"
#include "common/shell/dblookupcombo.h"
#include "warehouse/documents/ldokwindow.h"

#include <QDate>
#include <QPointer>
#include <QTableView>
#include <gtest/gtest.h>

namespace
{

QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The documents and entries the road made go again when it ends, so the
// roads after it find the demo's books as they were.
class TMadeSales
{
public:
    explicit TMadeSales(road::Norvic &norvic)
        : m_norvic(norvic)
    {
        m_head = ldokroad::lastDocumentId(norvic);
    }
    ~TMadeSales()
    {
        if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
        try {
            ldokroad::removeDocumentsAfter(m_norvic, m_head);
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the road's sale stays: " << e.what();
        }
    }

private:
    road::Norvic &m_norvic;
    int m_head = 0;
};

} // namespace

TEST(NorvicRoad, ASaleOnAFourteenDayTermIsDueTwoWeeksAfterItsDate)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TMadeSales made(norvic);

    TfmLDokMDI *sale = ldokroad::newSale(norvic);
    ASSERT_TRUE(sale) << seen(norvic).toStdString();
    road::clickInto(*sale, QStringLiteral("Partner"));
    road::type(QStringLiteral("1001"));
    road::press(Qt::Key_Tab);
    road::settle(20);

    // The chooser reads the terms as the user opens it.
    TDBFieldLookupComboBox &terms = *sale->dbluMakseTingimus;
    ASSERT_TRUE(terms.isVisibleTo(sale));
    road::clickInto(*sale, QStringLiteral("Maksetingimus"));
    road::press(Qt::Key_Escape);
    terms.showPopup();
    terms.hidePopup();
    QStringList offered;
    for (int i = 0; i < terms.count(); ++i)
        if (!terms.itemText(i).isEmpty()) offered << terms.itemText(i);
    // By their days (other roads may have added terms of their own).
    const QStringList demoTerms { QStringLiteral("Kaardimakse"), QStringLiteral("Ettemaks"),
        QString::fromUtf8("7 päeva"), QString::fromUtf8("14 päeva"), QString::fromUtf8("30 päeva") };
    for (const QString &term : demoTerms)
        EXPECT_TRUE(offered.contains(term)) << offered.join(QLatin1Char(',')).toStdString();
    EXPECT_LT(offered.indexOf(QStringLiteral("Ettemaks")), offered.indexOf(QString::fromUtf8("7 päeva")));
    EXPECT_LT(offered.indexOf(QString::fromUtf8("7 päeva")), offered.indexOf(QString::fromUtf8("14 päeva")));
    EXPECT_LT(offered.indexOf(QString::fromUtf8("14 päeva")), offered.indexOf(QString::fromUtf8("30 päeva")));

    const int at = terms.findText(QString::fromUtf8("14 päeva"));
    ASSERT_GE(at, 0);
    while (terms.currentIndex() < at)
        road::press(Qt::Key_Down);
    while (terms.currentIndex() > at)
        road::press(Qt::Key_Up);
    EXPECT_EQ(terms.currentText(), QString::fromUtf8("14 päeva"));

    QTableView &rows = *sale->grRead;
    road::windowMenu(*sale, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("2"), Qt::Key_Return);
    road::settle(20);
    road::click(*sale, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(sale->DocState(), 0) << seen(norvic).toStdString();
    const int headId = sale->HeadId();
    QPointer<QWidget> frame = sale->FrameWindow();
    frame->close();
    road::settle(50);

    const QList<QVariantList> books = norvic.companyRows(
        QStringLiteral("SELECT H.DOK_KUUP, T.NIMI, T.AEG, K.MAKSE_KUUP FROM L_DOK_HEAD H "
                       "JOIN MAKSE_T T ON T.MAKSE_T_ID = H.MAKSE_T_ID "
                       "JOIN KANDE_HEAD K ON K.HEAD_ID = H.KANDE_HEAD_ID WHERE H.L_DOK_HEAD_ID = %1")
            .arg(headId));
    ASSERT_EQ(books.size(), 1) << "the sale holds no term or no entry";
    const QDate date = books[0][0].toDate();
    EXPECT_EQ(books[0][1].toString().trimmed(), QString::fromUtf8("14 päeva"));
    EXPECT_EQ(books[0][2].toInt(), 14);
    EXPECT_EQ(books[0][3].toDate(), date.addDays(14));
}
