// A sales invoice e-mailed from Norvic's warehouse finder on the demo
// company through the user's own SMTP server: a sale written and confirmed
// in its window for a partner who wants invoices by e-mail is found,
// "Saada" → "Saada PDF e-postiga" sends it, and the server on this machine
// receives it with the company's template, the PDF and a blind copy to the
// sender; the document's log names the address.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "tests/support/smtpserver.h"
#include "warehouse/docfinders/ldokfinder.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/maindata.h"
#include "common/dbcore/smtplogin.h"

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QTableView>
#include <gtest/gtest.h>

namespace norvicroad::docmailroad
{
namespace
{

QString dmSeen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

TfmOtsiLDokList *dmShownFinder()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *finder = qobject_cast<TfmOtsiLDokList *>(w); finder && finder->isVisible()) return finder;
    return nullptr;
}

void dmTypeFilter(QWidget &finder, const QString &label, const QString &text)
{
    road::clickInto(finder, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(text);
}

// What the road changes goes back when it ends: its sale with its entry and
// log, the partner's way of delivery and the user's server.
class TDmUndo
{
public:
    TDmUndo(road::Norvic &norvic, const QString &partner)
        : m_norvic(norvic)
        , m_partner(partner)
    {
        m_head = ldokroad::lastDocumentId(norvic);
        m_delivery = norvic
                         .companyRows(
                             QStringLiteral("SELECT ARVE_EPOSTIGA, ARVE_EPOST FROM PARTNER WHERE KOOD = '%1'")
                                 .arg(partner))
                         .value(0);
        m_email = dmTolvarMainData->UserEmail;
        m_server = dmTolvarMainData->UserSmtpServer;
        m_auth = dmTolvarMainData->UserSmtpAuth;
    }
    ~TDmUndo()
    {
        if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
        dmTolvarMainData->UserEmail = m_email;
        dmTolvarMainData->UserSmtpServer = m_server;
        dmTolvarMainData->UserSmtpAuth = m_auth;
        try {
            ldokroad::removeDocumentsAfter(m_norvic, m_head);
            const QVariant mail = m_delivery.value(0), address = m_delivery.value(1);
            road::companySql(
                QStringLiteral("UPDATE PARTNER SET ARVE_EPOSTIGA = %1, ARVE_EPOST = %2 WHERE KOOD = '%3'")
                    .arg(mail.isNull() ? QStringLiteral("NULL") : QString::number(mail.toInt()),
                        address.isNull() ? QStringLiteral("NULL")
                                         : QStringLiteral("'%1'").arg(address.toString()),
                        m_partner));
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the road's sale stays: " << e.what();
        }
    }

private:
    road::Norvic &m_norvic;
    QString m_partner;
    int m_head = 0;
    QVariantList m_delivery;
    QString m_email, m_server;
    bool m_auth = false;
};

} // namespace

TEST(NorvicRoad, ASalesInvoiceIsMailedFromTheFinderThroughTheUsersSmtpServer)
{
    if (!testsupport::SmtpServer::available()) GTEST_SKIP() << "aiosmtpd is not installed";
    testsupport::SmtpServer server;
    ASSERT_GT(server.port(), 0);
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString partner = QStringLiteral("1001");
    TDmUndo undo(norvic, partner);
    road::companySql(QStringLiteral(
        "UPDATE PARTNER SET ARVE_EPOSTIGA = 1, ARVE_EPOST = 'arved@kuusk.ee' WHERE KOOD = '%1'")
                         .arg(partner));
    // The user's record as the sign-in read it, with the server the
    // administrator entered for the user.
    dmTolvarMainData->UserEmail = QStringLiteral("raamatupidaja@demo.ee");
    dmTolvarMainData->UserSmtpServer = server.host();
    dmTolvarMainData->UserSmtpAuth = false;

    TfmLDokMDI *sale = ldokroad::newSale(norvic);
    ASSERT_TRUE(sale) << dmSeen(norvic).toStdString();
    road::clickInto(*sale, QStringLiteral("Partner"));
    road::type(partner);
    road::press(Qt::Key_Tab);
    road::settle(20);
    QTableView &rows = *sale->grRead;
    road::windowMenu(*sale, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("3"), Qt::Key_Return);
    road::settle(20);
    road::click(*sale, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(sale->DocState(), 0) << dmSeen(norvic).toStdString();
    const int headId = sale->HeadId();
    const QString number = ldokroad::headText(*sale, "DOK_NR");
    QPointer<QWidget> frame = sale->FrameWindow();
    frame->close();
    road::settle(50);

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    TfmOtsiLDokList *finder = dmShownFinder();
    ASSERT_TRUE(finder) << dmSeen(norvic).toStdString();
    road::click(*finder, QStringLiteral("Puhasta"));
    dmTypeFilter(*finder, QStringLiteral("Dok.teh.liik"), QStringLiteral("MYYK"));
    dmTypeFilter(*finder, QStringLiteral("Dok.nr"), number);
    road::click(*finder, QStringLiteral("Otsi"));
    road::settle(50);
    ASSERT_EQ(road::column(*finder->DBGrid1, QStringLiteral("Dok.nr.")).size(), 1)
        << dmSeen(norvic).toStdString();

    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK")); // send them all?
    norvic.boxes().answer(QStringLiteral("OK")); // the count
    road::click(*finder, QStringLiteral("Saada"));
    road::settle(20);
    QMenu *menu = finder->popPDFActions;
    ASSERT_TRUE(menu->isVisible()) << "the menu under \"Saada\" does not open";
    QAction *item = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Saada PDF e-postiga")) item = a;
    ASSERT_TRUE(item && item->isEnabled());
    menu->hide();
    item->trigger();
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0) << dmSeen(norvic).toStdString();
    EXPECT_TRUE(dmSeen(norvic).contains(QStringLiteral("Saadetud e-postiga 1 dokumenti.")))
        << dmSeen(norvic).toStdString();

    const QList<testsupport::ReceivedMail> mails = server.mails();
    ASSERT_EQ(mails.size(), 1) << dmSeen(norvic).toStdString();
    const testsupport::ReceivedMail &mail = mails[0];
    QString sender;
    GetMailSender(nullptr, sender);
    EXPECT_EQ(mail.recipients, (QStringList { QStringLiteral("arved@kuusk.ee"), sender }));
    // The demo's template of sales: the company's name and the number.
    EXPECT_EQ(mail.header(QStringLiteral("Subject")),
        dmTolvarMainData->Company.FIR_KOGUNIMI.trimmed() + QStringLiteral(" arve nr ") + number.trimmed());
    ASSERT_EQ(mail.attachments.size(), 1);
    const testsupport::ReceivedAttachment &pdf = mail.attachments[0];
    EXPECT_TRUE(pdf.fileName.endsWith(number.trimmed() + QStringLiteral(".pdf")))
        << pdf.fileName.toStdString();
    EXPECT_TRUE(mail.body.contains(pdf.fileName)) << mail.body.toStdString();
    EXPECT_TRUE(road::pdfText(pdf.path).contains(number.trimmed()));
    EXPECT_EQ(
        norvic.companyRows(
            QStringLiteral("SELECT TOIMING, SELGITUS FROM L_DOK_LOG WHERE L_DOK_HEAD_ID = %1").arg(headId)),
        (QList<QVariantList> { { 1, QStringLiteral("arved@kuusk.ee") } }));

    // The search is remembered for the next finder: the roads after this
    // one find it empty.
    road::click(*finder, QStringLiteral("Puhasta"));
    finder->close();
    road::settle(20);
}

} // namespace norvicroad::docmailroad
