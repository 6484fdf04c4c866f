// The demo company's sales invoice as an e-invoice, from Norvic's menus: the
// invoice found in the warehouse finder and opened, its "E-arve" menu
// saving a file the schema accepts and sending it with its PDF to the
// e-invoice centre's stand-in; and the finder's "E-arved" sending the whole
// list after asking.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/einvoice/einvoice.h"
#include "common/shell/inifiles.h"
#include "platform/db/connection.h"
#include "platform/rtl/scopeguard.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/operator/operatorstandin.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/docfinders/ldokfinder.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/documents/ldokwindow.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <gtest/gtest.h>

namespace einvoiceoutroad
{
namespace
{

// Each step is checked from up to three sides: the message boxes shown, the company database and
// the requests the local server received. Answers to boxes are queued before the click that raises
// them, and pending() at zero afterwards shows that all were used up. The helpers find the visible
// finder, fill its filter and count log rows, while ownerSql changes settings over a connection of
// its own. Settings, schema path and folder preference outlast the windows, so a scope guard puts
// them back even when an assertion ends the test early.
QString eoSchema()
{
    return testsupport::sourceDir() + QStringLiteral("/common/einvoice/schema/e-invoice_ver1.2.xsd");
}

// The box texts go into the failure messages, so that an unexpected box that stopped a step shows
// itself in the test's output.
QString eoSeen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// Hidden finders are passed over, because a finder can live on unseen after it has opened a
// document. The result is null when none is on screen, and callers check for that before they use
// it.
TfmOtsiLDokList *eoFinder()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *finder = qobject_cast<TfmOtsiLDokList *>(w); finder && finder->isVisible()) return finder;
    return nullptr;
}

// The finder opened from the menu, on the demo's invoices of the e-invoice
// kind.
TfmOtsiLDokList *eoFindInvoices(road::Norvic &norvic)
{
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    TfmOtsiLDokList *finder = eoFinder();
    // An ASSERT cannot stand in a function that returns a value, so null goes back and the
    // caller's ASSERT_TRUE reports it with the boxes seen.
    if (!finder) return nullptr;
    // The finder keeps its conditions between openings, so they are cleared before the new one is
    // typed; otherwise the second search of the test could be narrowed by older ones.
    road::click(*finder, QStringLiteral("Puhasta"));
    road::clickInto(*finder, QStringLiteral("Dok.teh.liik"));
    // Selecting the old text makes the typed kind replace it instead of being added to it.
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(QStringLiteral("ARVE"));
    road::click(*finder, QStringLiteral("Otsi"));
    road::settle(50);
    return finder;
}

// Counts the document's log rows of one action: the test expects 6 after saving the file and 7
// after sending. An empty result reads as 0, since value() gives a default for a missing row or
// column.
int eoLogCount(road::Norvic &norvic, int headId, int action)
{
    return norvic
        .companyRows(
            QStringLiteral("SELECT COUNT(*) FROM L_DOK_LOG WHERE L_DOK_HEAD_ID = %1 AND TOIMING = %2")
                .arg(headId)
                .arg(action))
        .value(0)
        .value(0)
        .toInt();
}

// The operator's settings are the administrator's: the road writes them as
// the database's owner, beside the signed-in bookkeeper.
void ownerSql(const QString &sql)
{
    db::Database company;
    admin::setupConnection(company, road::Demo::get().dir() + QStringLiteral("/DEMO1.fdb"),
        admin::Login { QStringLiteral("SYSDBA"), QString(), QString() });
    company.Connect();
    testsupport::executeSql(company, sql);
    company.Disconnect();
}

// MATCHING on the name means a setting that exists is overwritten and a new one is inserted, so
// calling this twice leaves one row. The two-argument arg() fills both places in one pass, so a
// percent sign in an address is not taken for a place marker. Both texts stand between single
// quotes as given and must hold no apostrophe.
void eoSetting(const QString &name, const QString &value)
{
    ownerSql(QStringLiteral("UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) "
                            "VALUES (NEXT VALUE FOR PARAM_ID_GEN, '%1', '%2') MATCHING (PARAM_NAME)")
                 .arg(name, value));
}

} // namespace

TEST(NorvicRoad, TheDemoSalesInvoiceIsSavedAndSentAsAnEInvoiceFromItsWindowAndTheFinder)
{
    // Declared first, so it is already listening when its address is written to the settings and
    // is destroyed after everything that may still call it.
    operatorstandin::OperatorStandIn server;
    server.setAnswer(QStringLiteral("EInvoice"),
        operatorstandin::Reply("<erp:EInvoiceResponse><erp:ErrorCode>0</erp:ErrorCode><erp:Message>OK"
                               "</erp:Message></erp:EInvoiceResponse>"));
    SetEInvoiceSchemaPath(eoSchema());
    testsupport::TempDir docs;

    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Comes after start(), because the ini file is that of the company just signed in to. The
    // saved file is later expected under this temporary folder.
    TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
        .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, docs.path());
    // The company's access phrase and the centre's address, as the
    // administrator keeps them in the company's settings.
    eoSetting(QStringLiteral("EAK_ERP_AUTH"), QStringLiteral("demo-fraas-42"));
    eoSetting(QStringLiteral("EAK_ERP_URL"), server.url());
    // The other roads of the run meet a company without the centre.
    const auto forget = rtl::onScopeExit([] {
        // The guard is declared after the server, the folder and Norvic, so it runs before any of
        // them is destroyed, while the company is still in use.
        ownerSql(
            QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME IN ('EAK_ERP_AUTH', 'EAK_ERP_URL')"));
        // The guard also runs when an assertion has failed, so the main data is checked before it
        // is used.
        if (dmTolvarMainData) {
            dmTolvarMainData->CompanyOnceFlag = false;
            TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
                .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, QString());
        }
        SetEInvoiceSchemaPath(QString());
    });

    // The lowest id is taken so that each run works on the same invoice.
    const auto invoice
        = norvic.companyRows(QStringLiteral("SELECT FIRST 1 L_DOK_HEAD_ID, DOK_NR FROM L_DOK_HEAD WHERE "
                                            "DOK_TYYP_KOOD = 'MYA' AND TEH_LIIK_KOOD = "
                                            "'ARVE' AND STATE = 0 ORDER BY L_DOK_HEAD_ID"));
    ASSERT_EQ(invoice.size(), 1) << "the demo has no confirmed e-invoice sales invoice";
    const int headId = invoice[0][0].toInt();
    // The number is trimmed because it is compared with the file name and the request below, where
    // padding would not match.
    const QString number = invoice[0][1].toString().trimmed();

    TfmOtsiLDokList *finder = eoFindInvoices(norvic);
    ASSERT_TRUE(finder) << eoSeen(norvic).toStdString();
    ASSERT_TRUE(road::standOn(*finder->DBGrid1, QStringLiteral("Dok.nr."), number))
        << eoSeen(norvic).toStdString();
    road::click(*finder, QStringLiteral("Ava"));
    road::settle(50);
    auto *window = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_TRUE(window) << eoSeen(norvic).toStdString();
    // The id is compared and not just the number, since the log counts below are read by this id.
    ASSERT_EQ(window->HeadId(), headId);

    // "Salvesta faili": the folder is made on the user's word and the file
    // is named as the window's box says.
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("E-arve"), QStringLiteral("Salvesta faili") });
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0) << eoSeen(norvic).toStdString();
    ASSERT_FALSE(norvic.boxes().seen().isEmpty());
    // The last box is the one that names the file; the question about the folder comes before it.
    const road::SeenBox saved = norvic.boxes().seen().back();
    EXPECT_EQ(saved.title, window->windowTitle());
    const QRegularExpressionMatch name
        = QRegularExpression(QStringLiteral("^E-arve salvestatud faili '(.+)'$")).match(saved.text);
    ASSERT_TRUE(name.hasMatch()) << saved.text.toStdString();
    const QString file = name.captured(1);
    EXPECT_TRUE(file.startsWith(docs.path() + QStringLiteral("/e-arved/DEMO1.INVOICES.")));
    // arg() fills both places with the same number, so invoice 15 must give a name ending in
    // ".15-15.xml". What lies between this and the checked beginning is left open.
    EXPECT_TRUE(file.endsWith(QStringLiteral(".%1-%1.xml").arg(number))) << file.toStdString();
    ASSERT_TRUE(QFileInfo::exists(file));
    const QString xmllint = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    // The schema check needs xmllint on the machine; without it only the name and existence of the
    // file are checked here.
    if (!xmllint.isEmpty()) {
        QProcess check;
        check.start(xmllint, { QStringLiteral("--noout"), QStringLiteral("--schema"), eoSchema(), file });
        ASSERT_TRUE(check.waitForFinished(60000));
        EXPECT_EQ(check.exitCode(), 0) << check.readAllStandardError().toStdString();
    }
    // The counts are exact, so the demo's invoice must start with no log rows of action 6 or 7.
    EXPECT_EQ(eoLogCount(norvic, headId, 6), 1);

    // "Saada": the invoice and its PDF in one request.
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("E-arve"), QStringLiteral("Saada") });
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0) << eoSeen(norvic).toStdString();
    ASSERT_FALSE(norvic.boxes().seen().isEmpty());
    EXPECT_EQ(norvic.boxes().seen().back().text, QStringLiteral("E-arve saadetud"))
        << eoSeen(norvic).toStdString();
    // One request in all also shows that saving to a file sent nothing.
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray body = server.last(QStringLiteral("EInvoice")).body;
    // The space after the element's name keeps longer names with the same beginning out of the
    // count.
    EXPECT_EQ(body.count("<ei:Invoice "), 1) << body.left(400).toStdString();
    EXPECT_TRUE(body.contains("invoiceId=\"" + number.toUtf8() + "\">JVBER"))
        << "a PDF of invoice " << number.toStdString();
    EXPECT_EQ(eoLogCount(norvic, headId, 7), 1);
    QPointer<QWidget> frame = window->FrameWindow();
    frame->close();
    road::settle(50);

    // The finder's "E-arved" → "Saada" over the list it found.
    finder = eoFindInvoices(norvic);
    ASSERT_TRUE(finder) << eoSeen(norvic).toStdString();
    // The number of rows in the grid is the number expected in both the question and the closing
    // message.
    const int found = int(road::column(*finder->DBGrid1, QStringLiteral("Dok.nr.")).size());
    ASSERT_GE(found, 1);
    road::click(*finder, QStringLiteral("Saada"));
    road::settle(20);
    auto *send = finder->findChild<QAction *>(QStringLiteral("mnuEArvedSaada"));
    ASSERT_TRUE(send);
    EXPECT_TRUE(send->isEnabled());
    EXPECT_EQ(send->text(), QStringLiteral("Saada e-Arvekeskus ERP kaudu"));
    // The menu is hidden by hand because the action is triggered directly and not clicked, which
    // would leave the popup open over the boxes that follow.
    finder->Actions().popPDFActions->hide();
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("OK"));
    send->trigger();
    road::settle(50);
    EXPECT_EQ(norvic.boxes().pending(), 0) << eoSeen(norvic).toStdString();
    ASSERT_GE(norvic.boxes().seen().size(), 2);
    // The first box is the question and the last the result, and both must name the count of the
    // list: with 3 rows, "kokku 3 arvet" and "Saadetud 3 e-arvet."
    EXPECT_EQ(norvic.boxes().seen().front().text,
        QStringLiteral("Saatmisnimekirjas on kokku %1 arvet. Kas jätkame?").arg(found));
    EXPECT_EQ(norvic.boxes().seen().back().text, QStringLiteral("Saadetud %1 e-arvet.").arg(found))
        << eoSeen(norvic).toStdString();
    // The whole list went in a single further request, however many invoices it held.
    EXPECT_EQ(server.requests().size(), 2);
    // The invoice sent from its window is in the list too, so it now has one entry from each
    // sending.
    EXPECT_EQ(eoLogCount(norvic, headId, 7), 2);
}

} // namespace einvoiceoutroad
