// The warehouse finder's batch output from Norvic's menus on the demo
// company: two sales written and confirmed in their window, one for a
// partner who wants invoices by e-mail, are found among the confirmed sales;
// "Saada" → "Salvesta PDF-failidena" saves both into the folder the user
// chooses, "Saada PDF e-postiga" mails only the one whose partner asked for
// it, and "Trüki kõik" prints both.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/docfinders/ldokfinder.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/maindata.h"
#include "common/shell/mailer.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QTableView>
#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace norvicroad::finderbatchroad
{
namespace
{

QString fbSeen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The sales a road makes, their entries and their log, and the partner's
// delivery ways it changes, undone when the road ends: the roads after it
// find the demo as it was.
class TFbMadeSales
{
public:
    TFbMadeSales(road::Norvic &norvic, const QStringList &partners)
        : m_norvic(norvic)
    {
        m_head = ldokroad::lastDocumentId(norvic);
        for (const QString &partner : partners)
            for (const QVariantList &row : norvic.companyRows(
                     QStringLiteral("SELECT KOOD, ARVE_EPOSTIGA, ARVE_EPOST FROM PARTNER WHERE KOOD = '%1'")
                         .arg(partner)))
                m_delivery << row;
    }
    ~TFbMadeSales()
    {
        if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
        try {
            ldokroad::removeDocumentsAfter(m_norvic, m_head);
            for (const QVariantList &row : std::as_const(m_delivery)) {
                const QVariant mail = row.value(1), address = row.value(2);
                road::companySql(
                    QStringLiteral("UPDATE PARTNER SET ARVE_EPOSTIGA = %1, ARVE_EPOST = %2 WHERE KOOD = '%3'")
                        .arg(mail.isNull() ? QStringLiteral("NULL") : QString::number(mail.toInt()),
                            address.isNull() ? QStringLiteral("NULL")
                                             : QStringLiteral("'%1'").arg(address.toString()),
                            row.value(0).toString().trimmed()));
            }
        } catch (const std::exception &e) {
            ADD_FAILURE() << "the road's sales stay: " << e.what();
        }
    }

private:
    road::Norvic &m_norvic;
    int m_head = 0;
    QList<QVariantList> m_delivery;
};

// Mails are kept here instead of going to a mail program.
class TFbRecordingMailer : public TMailer
{
public:
    explicit TFbRecordingMailer(std::vector<TMailMessage> &to)
        : m_mails(to)
    {
    }
    bool Send(const TMailMessage &message) override
    {
        for (const TMailAttachment &a : message.Attachments) {
            QFile f(a.Path);
            EXPECT_TRUE(f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF") << a.Path.toStdString();
        }
        m_mails.push_back(message);
        return true;
    }

private:
    std::vector<TMailMessage> &m_mails;
};

struct TFbPrintCatcher {
    std::vector<int> copies;
    report::PrintSink previous;
    TFbPrintCatcher()
    {
        previous
            = report::setPrintSink([this](report::Report &r) { copies.push_back(r.PrinterSettings.Copies); });
    }
    ~TFbPrintCatcher() { report::setPrintSink(previous); }
};

TfmOtsiLDokList *fbShownFinder()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *finder = qobject_cast<TfmOtsiLDokList *>(w); finder && finder->isVisible()) return finder;
    return nullptr;
}

void fbTypeFilter(QWidget &finder, const QString &label, const QString &text)
{
    road::clickInto(finder, label);
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(text);
}

struct TFbSale {
    int headId = 0;
    QString number;
};

// A sale of three beams for the partner, confirmed in its window, which is
// then closed.
TFbSale fbConfirmedSale(road::Norvic &norvic, const QString &partner)
{
    TfmLDokMDI *sale = ldokroad::newSale(norvic);
    EXPECT_TRUE(sale) << fbSeen(norvic).toStdString();
    if (!sale) return {};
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
    EXPECT_EQ(sale->DocState(), 0) << fbSeen(norvic).toStdString();
    const TFbSale made { sale->HeadId(), ldokroad::headText(*sale, "DOK_NR") };
    QPointer<QWidget> frame = sale->FrameWindow();
    frame->close();
    road::settle(50);
    return made;
}

// What the document's log holds, "action text" each, oldest first.
QStringList fbLog(road::Norvic &norvic, int headId)
{
    QStringList log;
    for (const QVariantList &row : norvic.companyRows(QStringLiteral(
             "SELECT TOIMING, SELGITUS FROM L_DOK_LOG WHERE L_DOK_HEAD_ID = %1 ORDER BY L_DOK_LOG_ID")
                                                          .arg(headId)))
        log << QStringLiteral("%1 %2").arg(row.value(0).toInt()).arg(row.value(1).toString()).trimmed();
    return log;
}

// The user's click on "Saada" and on the item of the menu it opens.
void fbSend(TfmOtsiLDokList &finder, const QString &item)
{
    road::click(finder, QStringLiteral("Saada"));
    road::settle(20);
    QMenu *menu = finder.popPDFActions;
    ASSERT_TRUE(menu->isVisible()) << "the menu under \"Saada\" does not open";
    QAction *chosen = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == item) chosen = a;
    ASSERT_TRUE(chosen && chosen->isEnabled()) << item.toStdString();
    menu->hide();
    chosen->trigger();
    road::settle(50);
}

} // namespace

TEST(NorvicRoad, TheWarehouseFinderSavesMailsAndPrintsTheConfirmedSalesItFound)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    const QString mailPartner = QStringLiteral("1001"), postPartner = QStringLiteral("1002");
    TFbMadeSales made(norvic, { mailPartner, postPartner });
    road::companySql(QStringLiteral(
        "UPDATE PARTNER SET ARVE_EPOSTIGA = 1, ARVE_EPOST = 'arved@kuusk.ee' WHERE KOOD = '%1'")
                         .arg(mailPartner));
    road::companySql(
        QStringLiteral("UPDATE PARTNER SET ARVE_EPOSTIGA = 0 WHERE KOOD = '%1'").arg(postPartner));

    const TFbSale mailed = fbConfirmedSale(norvic, mailPartner);
    const TFbSale posted = fbConfirmedSale(norvic, postPartner);
    const QString first = mailed.number, second = posted.number;
    ASSERT_FALSE(first.isEmpty() || second.isEmpty());

    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    TfmOtsiLDokList *finder = fbShownFinder();
    ASSERT_TRUE(finder) << fbSeen(norvic).toStdString();
    road::click(*finder, QStringLiteral("Puhasta"));
    fbTypeFilter(*finder, QStringLiteral("Dok.teh.liik"), QStringLiteral("MYYK"));
    fbTypeFilter(*finder, QStringLiteral("Dok.nr"), first + QStringLiteral("..") + second);
    road::click(*finder, QStringLiteral("Otsi"));
    road::settle(50);
    ASSERT_EQ(road::column(*finder->DBGrid1, QStringLiteral("Dok.nr.")).size(), 2)
        << fbSeen(norvic).toStdString();
    ASSERT_TRUE(finder->btPDF->isVisible() && finder->btPDF->isEnabled());

    // The PDFs into the folder the user chooses.
    testsupport::TempDir folder;
    norvic.boxes().clearSeen();
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, folder.path()); });
    norvic.boxes().answer(QStringLiteral("OK"));
    fbSend(*finder, QStringLiteral("Salvesta PDF-failidena"));
    EXPECT_EQ(norvic.boxes().pending(), 0) << fbSeen(norvic).toStdString();
    EXPECT_TRUE(fbSeen(norvic).contains(QStringLiteral("Salvestatud PDF-failina 2 dokumenti.")))
        << fbSeen(norvic).toStdString();
    const QStringList files = QDir(folder.path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files);
    ASSERT_EQ(files.size(), 2) << files.join(' ').toStdString();
    QString texts;
    for (const QString &file : files) {
        const QString path = folder.filePath(file);
        EXPECT_FALSE(road::pdfPageSize(path).isEmpty()) << path.toStdString();
        texts += road::pdfText(path);
    }
    for (const QString &number : { first, second })
        EXPECT_TRUE(texts.contains(number)) << number.toStdString() << "\n" << texts.toStdString();
    // Each saved file is logged with its path.
    QStringList savedLog;
    for (const TFbSale &sale : { mailed, posted })
        savedLog << fbLog(norvic, sale.headId);
    QStringList savedPaths;
    for (const QString &file : files)
        savedPaths << QStringLiteral("5 ") + folder.filePath(file);
    savedLog.sort();
    savedPaths.sort();
    EXPECT_EQ(savedLog, savedPaths);

    // The mail goes to the one partner who wants invoices by e-mail.
    std::vector<TMailMessage> mails;
    std::unique_ptr<TMailer> previousMailer = SetMailer(std::make_unique<TFbRecordingMailer>(mails));
    // The user's own address is the sender; the demo user has none.
    const QString previousEmail = dmTolvarMainData->UserEmail;
    dmTolvarMainData->UserEmail = QStringLiteral("raamatupidaja@demo.ee");
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK")); // send them all?
    norvic.boxes().answer(QStringLiteral("OK")); // the count
    fbSend(*finder, QStringLiteral("Saada PDF e-postiga"));
    SetMailer(std::move(previousMailer));
    dmTolvarMainData->UserEmail = previousEmail;
    EXPECT_EQ(norvic.boxes().pending(), 0) << fbSeen(norvic).toStdString();
    EXPECT_TRUE(fbSeen(norvic).contains(QStringLiteral("Saadetud e-postiga 1 dokumenti.")))
        << fbSeen(norvic).toStdString();
    ASSERT_EQ(mails.size(), 1u);
    ASSERT_EQ(mails[0].To.size(), 1);
    EXPECT_EQ(mails[0].To[0].Address, QStringLiteral("arved@kuusk.ee"));
    ASSERT_EQ(mails[0].Attachments.size(), 1);
    EXPECT_TRUE(mails[0].Attachments[0].Name.endsWith(first + QStringLiteral(".pdf")))
        << mails[0].Attachments[0].Name.toStdString();
    // Only mailing adds no file to the folder of saved PDFs.
    EXPECT_EQ(QDir(folder.path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files).size(), 2);
    EXPECT_EQ(fbLog(norvic, mailed.headId).value(1), QStringLiteral("1 arved@kuusk.ee"));
    EXPECT_EQ(fbLog(norvic, posted.headId).size(), 1);

    // Both printed after the copy question.
    TFbPrintCatcher printer;
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    road::click(*finder, QStringLiteral("Trüki kõik"));
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0) << fbSeen(norvic).toStdString();
    ASSERT_GE(norvic.boxes().seen().size(), 1);
    EXPECT_TRUE(
        norvic.boxes().seen().front().text.startsWith(QStringLiteral("Kas soovid trükkida 2 dokumenti")))
        << fbSeen(norvic).toStdString();
    EXPECT_EQ(printer.copies, (std::vector<int> { 1, 1 })) << fbSeen(norvic).toStdString();
    for (const TFbSale &sale : { mailed, posted }) {
        const QStringList log = fbLog(norvic, sale.headId);
        EXPECT_TRUE(!log.isEmpty() && log.last() == QStringLiteral("3")) << log.join(" | ").toStdString();
    }

    // The search is remembered for the next finder: the roads after this
    // one find it empty.
    road::click(*finder, QStringLiteral("Puhasta"));
    finder->close();
    road::settle(20);
}

} // namespace norvicroad::finderbatchroad
