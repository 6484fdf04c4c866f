// Found invoices e-mailed through the user's own SMTP server as Norvic,
// started on the demo company, sends them: a real server on this machine
// receives each mail with the mass-sending template's subject and body, the
// PDF named by the company's file-name rules and a blind copy to the
// sender; the list stays still while the batch runs; a server that would
// be spoken to in plain text anywhere but on this machine gets nothing; and
// a PDF that cannot be written anew counts for nothing.

#include "common/dbcore/maindata.h"
#include "common/dbcore/smtplogin.h"
#include "common/masterdata/emailtemplates.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/road/road.h"
#include "tests/support/smtpserver.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/ldokbatchout.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/mail/ldokmail.h"
#include "warehouse/mainwin/ldokfailinimi.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QProgressBar>
#include <QStandardPaths>
#include <QWidget>
#include <gtest/gtest.h>

#include <memory>

namespace batchmailtest
{
namespace
{

using testsupport::SmtpServer;
using warehouse::TdmLDokDesktop;

bool pdfOpens(const QString &path)
{
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), { path });
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0
        && p.readAllStandardOutput().contains("Pages:");
}

class BatchMail : public ::testing::Test
{
protected:
    void SetUp() override
    {
        if (!SmtpServer::available()) GTEST_SKIP() << "aiosmtpd is not installed";
        if (QStandardPaths::findExecutable(QStringLiteral("pdfinfo")).isEmpty())
            GTEST_SKIP() << "pdfinfo is not installed";
        server = std::make_unique<SmtpServer>();
        ASSERT_GT(server->port(), 0);
        norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
        for (const auto &r :
            norvic.companyRows(QStringLiteral(
                "SELECT PART_ID, KOOD FROM PARTNER WHERE KLIENT = 1 AND RIIGI_KOOD = 'EE' ORDER BY PART_ID")))
            customers.append({ r[0].toInt(), r[1].toString().trimmed() });
        ASSERT_GE(customers.size(), 2);
        // The user's settings as the sign-in read them, pointed at the server.
        dmTolvarMainData->UserEmail = QStringLiteral("raamatupidaja@demo.ee");
        dmTolvarMainData->UserSmtpServer = server->host();
        dmTolvarMainData->UserSmtpAuth = false;
        ASSERT_TRUE(warehouse::LDokMailUsesSmtp());
        sql(QStringLiteral("INSERT INTO E_KIRJA_VORMID (E_KIRJA_VORM_ID, E_KIRJA_VORM_NIMI, "
                           "KASUTA_MASS_SAATMISEL, E_KIRJA_VORM_AKTIIVNE, KIRJA_PEALKIRI, TEKST_KIRJAL) "
                           "VALUES (9801, 'Massiline', 1, 1, 'Arve <#DOK_NR#> / <#PART_NIMI#>', "
                           "'Tere, <#PART_NIMI#>!\r\nManuses <#DOK_FAILI_NIMI#>.')"));
        reopenTemplates();
        norvic.boxes().clearSeen();
    }
    void TearDown() override
    {
        actions.reset();
        found.reset();
        findTr.reset();
        module.reset();
        if (dmTolvarMainData && dmTolvarMainData->dbFirma.Connected()) {
            sql(QStringLiteral("DELETE FROM E_KIRJA_VORMID WHERE E_KIRJA_VORM_ID = 9801"));
            reopenTemplates();
            dmTolvarMainData->UserSmtpServer.clear();
        }
    }

    void reopenTemplates()
    {
        TFilterQuery &forms = dmLaduMainData->EmailTemplates->quEKirjaVormid;
        forms.Close();
        if (dmLaduMainData->Main->trBaasAndmed.InTransaction())
            dmLaduMainData->Main->trBaasAndmed.CommitRetaining();
    }
    void sql(const QString &statement)
    {
        db::Transaction t(&dmTolvarMainData->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(statement);
        s.ExecQuery();
        t.Commit();
    }
    void wantsMail(int customer, const QString &addresses)
    {
        sql(QStringLiteral("UPDATE PARTNER SET ARVE_EPOSTIGA = 1, ARVE_EPOST = '%1' WHERE PART_ID = %2")
                .arg(addresses)
                .arg(customers[customer].first));
    }
    int sale(int customer)
    {
        module = std::make_unique<TdmLDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
        const int id = module->CreateLDok(QStringLiteral("MYYK"));
        if (id <= 0) return id;
        module->quLDokHead.Edit();
        module->quLDokHead.FieldByName(QStringLiteral("PART_ID"))->setText(customers[customer].second);
        module->quLDokHead.FieldByName(QStringLiteral("LAHTE_LADU"))->setAsInteger(1);
        module->quLDokHead.Post();
        // A cell typed into the rows' grid edits the row it stands on.
        auto cell = [&](const char *name) -> db::Field & {
            if (!module->quLDokRead.Editing()) module->quLDokRead.Edit();
            return *module->quLDokRead.FieldByName(QLatin1String(name));
        };
        module->quLDokRead.Append();
        cell("ART_ID").setText(QStringLiteral("PRUSS50"));
        cell("KOGUS").setAsFloat(2);
        cell("HIND_VAL").setAsFloat(4);
        if (module->quLDokRead.Editing()) module->quLDokRead.Post();
        const int posted = module->PostLDok();
        EXPECT_EQ(posted, 0) << module->GetResultText(posted).toStdString();
        return id;
    }
    // The found list with the finder's columns the mail and its file name
    // read.
    void find(const QList<int> &ids)
    {
        QStringList list;
        for (int id : ids)
            list << QString::number(id);
        actions.reset();
        found.reset();
        findTr = std::make_unique<db::Transaction>(&dmTolvarMainData->dbFirma);
        findTr->StartTransaction();
        found = std::make_unique<db::Query>(&dmTolvarMainData->dbFirma, findTr.get());
        found->SQL = { QStringLiteral(
            "SELECT LH1.L_DOK_HEAD_ID, LH1.STATE, P.KOOD AS PART_KOOD, P.FULL_NAME AS PART_NIMI, "
            "P.ARVE_POSTIGA, P.ARVE_FAKSIGA, P.ARVE_EPOSTIGA, P.ARVE_EPOST, P.E_POST AS PART_EPOST, "
            "LH1.DOK_TYYP_KOOD, LH1.TEH_LIIK_KOOD, LH1.DOK_NR, LH1.DOK_TEG_NR, LH1.DOK_TEG_NIMI "
            "FROM L_DOK_HEAD LH1 LEFT JOIN PARTNER P ON P.PART_ID = LH1.PART_ID "
            "WHERE LH1.L_DOK_HEAD_ID IN (%1) ORDER BY LH1.L_DOK_HEAD_ID")
                           .arg(list.join(QLatin1Char(','))) };
        found->Open();
        found->FetchAll();
        actions = std::make_unique<warehouse::TLDokFinderActions>(&owner, *found, &bar);
    }
    QString rowText(int id, const char *name)
    {
        found->Locate(QStringLiteral("L_DOK_HEAD_ID"), id);
        return found->FieldByName(QLatin1String(name))->AsString().trimmed();
    }
    QList<QVariantList> logRows(int headId)
    {
        return norvic.companyRows(QStringLiteral("SELECT TOIMING, SELGITUS FROM L_DOK_LOG WHERE "
                                                 "L_DOK_HEAD_ID = %1 ORDER BY L_DOK_LOG_ID")
                                      .arg(headId));
    }
    QString seen() { return norvic.boxes().seenTexts().join(QLatin1Char('\n')); }

    std::unique_ptr<SmtpServer> server;
    road::Norvic norvic;
    QList<QPair<int, QString>> customers;
    std::unique_ptr<TdmLDokDesktop> module;
    std::unique_ptr<db::Transaction> findTr;
    std::unique_ptr<db::Query> found;
    QWidget owner;
    QProgressBar bar;
    std::unique_ptr<warehouse::TLDokFinderActions> actions;
};

TEST_F(BatchMail, TwoInvoicesReachTheServerWithTheTemplateTheirPdfAndACopyToTheSender)
{
    wantsMail(0, QStringLiteral("arved@kuusk.ee; raamat@kuusk.ee"));
    wantsMail(1, QStringLiteral("info@mand.ee"));
    const int kuusk = sale(0), mand = sale(1);
    find({ kuusk, mand });
    QString sender;
    GetMailSender(nullptr, sender);
    ASSERT_FALSE(sender.isEmpty());

    // Each step of the bar comes while the batch walks the list.
    int steps = 0, stepsWithTheListOn = 0;
    QObject::connect(&bar, &QProgressBar::valueChanged, &owner, [&](int value) {
        if (value <= 0) return;
        ++steps;
        if (owner.isEnabled()) ++stepsWithTheListOn;
    });
    norvic.boxes().answer(QStringLiteral("OK")); // send them all?
    norvic.boxes().answer(QStringLiteral("OK"));
    actions->mnuSaadaEMailPDF->trigger();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
    EXPECT_EQ(norvic.boxes().seen().back().text.trimmed(), QStringLiteral("Saadetud e-postiga 2 dokumenti."))
        << seen().toStdString();
    EXPECT_EQ(steps, 2);
    EXPECT_EQ(stepsWithTheListOn, 0);
    EXPECT_TRUE(owner.isEnabled());

    const QList<testsupport::ReceivedMail> mails = server->mails();
    ASSERT_EQ(mails.size(), 2);
    struct Expected {
        int id;
        QStringList to;
    };
    const Expected expected[] = {
        { kuusk, { QStringLiteral("arved@kuusk.ee"), QStringLiteral("raamat@kuusk.ee") } },
        { mand, { QStringLiteral("info@mand.ee") } },
    };
    for (int i = 0; i < 2; ++i) {
        const testsupport::ReceivedMail &mail = mails[i];
        const Expected &want = expected[i];
        SCOPED_TRACE(want.id);
        const QString partner = rowText(want.id, "PART_NIMI");
        const QString number = rowText(want.id, "DOK_NR");
        // The blind copy reaches the sender without showing in the headers.
        EXPECT_EQ(mail.recipients, want.to + QStringList { sender });
        EXPECT_FALSE(mail.header(QStringLiteral("To")).contains(sender));
        EXPECT_EQ(mail.mailFrom, sender);
        EXPECT_EQ(
            mail.header(QStringLiteral("Subject")), QStringLiteral("Arve %1 / %2").arg(number, partner));
        const QString fileName = warehouse::MakeLDokFileNameFromDataSet(*found, QStringLiteral(".pdf"), {});
        EXPECT_TRUE(fileName.endsWith(number + QStringLiteral(".pdf"))) << fileName.toStdString();
        EXPECT_EQ(QString(mail.body).remove(QLatin1Char('\r')).trimmed(),
            QStringLiteral("Tere, %1!\nManuses %2.").arg(partner, fileName));
        ASSERT_EQ(mail.attachments.size(), 1);
        EXPECT_EQ(mail.attachments[0].fileName, fileName);
        EXPECT_EQ(mail.attachments[0].contentType, QStringLiteral("application/pdf"));
        EXPECT_TRUE(pdfOpens(mail.attachments[0].path));
        EXPECT_EQ(logRows(want.id), (QList<QVariantList> { { 1, want.to.join(QStringLiteral(", ")) } }));
    }
    // Only mailed: the temporary PDFs went with the mails and no login was
    // asked or kept.
    EXPECT_FALSE(SmtpLoginRemembered());
}

} // namespace
} // namespace batchmailtest

namespace batchmailtest
{
namespace
{

TEST_F(BatchMail, PlainTextGoesOnlyToThisMachinesOwnAddress)
{
    // The same server by a name: the client must not speak to it in plain
    // text, so nothing arrives and nothing is logged.
    dmTolvarMainData->UserSmtpServer = QStringLiteral("localhost:%1").arg(server->port());
    wantsMail(0, QStringLiteral("arved@kuusk.ee"));
    const int kuusk = sale(0);
    find({ kuusk });
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("Loobu")); // skip it and go on?
    norvic.boxes().answer(QStringLiteral("OK"));
    actions->mnuSaadaEMailPDF->trigger();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
    EXPECT_TRUE(seen().contains(QStringLiteral("VIGA arve saatmisel e-postiga: "))) << seen().toStdString();
    EXPECT_EQ(norvic.boxes().seen().back().text.trimmed(), QStringLiteral("Saadetud e-postiga 0 dokumenti."));
    EXPECT_TRUE(server->mails().isEmpty());
    EXPECT_TRUE(logRows(kuusk).isEmpty());
}

TEST_F(BatchMail, APdfCountsOnlyWhenWrittenAnewAtItsPath)
{
    const int id = sale(0);
    find({ id });
    testsupport::TempDir folder;
    // An old file is written over and counts; a folder in the way cannot be,
    // and nothing counts.
    const QString old = folder.filePath(QStringLiteral("vana.pdf"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vana sisu");
    }
    EXPECT_EQ(warehouse::PrintOrExportLDok(
                  &owner, *found, false, warehouse::ldoPdf, false, nullptr, false, false, old, 1),
        1);
    EXPECT_TRUE(pdfOpens(old));

    const QString inTheWay = folder.filePath(QStringLiteral("kaust.pdf"));
    ASSERT_TRUE(QDir().mkpath(inTheWay));
    norvic.boxes().answer(QStringLiteral("OK"));
    EXPECT_EQ(warehouse::PrintOrExportLDok(
                  &owner, *found, false, warehouse::ldoPdf, false, nullptr, false, false, inTheWay, 1),
        0);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
    EXPECT_TRUE(seen().contains(QStringLiteral("ei saa üle kirjutada"))) << seen().toStdString();
    // A single document's file is the caller's to log.
    EXPECT_TRUE(logRows(id).isEmpty());
}

// The document window's own "Saada e-postiga..." goes through the same
// server when the user has one: no mail program to review it in.
TEST_F(BatchMail, TheWindowsMailGoesThroughTheUsersServerToo)
{
    wantsMail(0, QStringLiteral("arved@kuusk.ee"));
    const int id = sale(0);
    module.reset();
    warehouse::TLDokOutDoc doc(id);
    QString sender;
    GetMailSender(nullptr, sender);
    // Two templates: the user takes the one the choice stands on.
    norvic.boxes().answer(QStringLiteral("OK"));
    doc.Window().Saadaemailiga1Click();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen().toStdString();
    const QList<testsupport::ReceivedMail> mails = server->mails();
    ASSERT_EQ(mails.size(), 1) << seen().toStdString();
    EXPECT_EQ(mails[0].recipients, (QStringList { QStringLiteral("arved@kuusk.ee"), sender }));
    ASSERT_EQ(mails[0].attachments.size(), 1);
    EXPECT_TRUE(pdfOpens(mails[0].attachments[0].path));
    EXPECT_FALSE(mails[0].header(QStringLiteral("Subject")).contains(QStringLiteral("<#")));
}

// The company's five settings over one document: order O, own company C,
// partner P, own name U, alternative name A.
TEST_F(BatchMail, TheFileNameFollowsTheCompanysRules)
{
    using S = TLDokFailiNimeSeade;
    const S order[] = { S::DokNimiAlguses, S::LisaOmaFirmaInfo, S::LisaPartnInfo, S::KasutaDokTegNimi,
        S::LisaAltTrykivormNimi };
    int kept[5];
    for (int i = 0; i < 5; ++i)
        kept[i] = GetLDokFailiNimeSeade(order[i], true);
    struct Restore {
        const S *order;
        int *kept;
        ~Restore()
        {
            for (int i = 0; i < 5; ++i)
                SetLDokFailiNimeSeade(order[i], kept[i]);
        }
    } restore { order, kept };

    QString company = dmTolvarMainData->Company.FIR_KOGUNIMI.trimmed();
    company.replace(QLatin1Char(' '), QLatin1Char('_'));
    const QString code = dmTolvarMainData->CompanyCode.trimmed().toLower();
    struct Case {
        int o, c, p, u, a;
        const char *partnerCode, *partnerName, *documentName, *alternative;
        QString expected;
    };
    const Case cases[] = {
        // Defaults; no own name: the type code stands, with a capital.
        { 1, 2, 2, 1, 1, "KL1", "Klient AS", "", "", "Arve-" + company + "-Klient_AS-1234.pdf" },
        // Partner code asked but empty: the name instead.
        { 0, 0, 1, 1, 0, "", "Klient AS", "Müügiarve", "", "Klient_AS-müügiarve-1234.pdf" },
        // Replacing alternative but none: the own name, nothing at the end.
        { 2, 0, 0, 1, 2, "KL1", "Klient AS", "Saateleht", "", "Saateleht-1234.pdf" },
        { 2, 0, 0, 1, 2, "KL1", "Klient AS", "Saateleht", "Arve EN", "Arve_en-1234.pdf" },
        // Codes lower-cased, the alternative at the end as it is.
        { 0, 1, 1, 0, 1, "KL1", "Klient AS", "Saateleht", "Arve EN",
            code.left(1).toUpper() + code.mid(1) + "-kl1-arve-1234-Arve_EN.pdf" },
        // Letters the code page lacks, and marks no file name takes.
        { 1, 0, 2, 0, 0, "", "Клиент: \"A/B\"", "", "",
            "Arve-" + QString(9, QLatin1Char('_')) + "A_B_-1234.pdf" },
    };
    for (const Case &c : cases) {
        const int values[] = { c.o, c.c, c.p, c.u, c.a };
        for (int i = 0; i < 5; ++i)
            SetLDokFailiNimeSeade(order[i], values[i]);
        EXPECT_EQ(
            warehouse::MakeLDokFileName(QStringLiteral(".PDF"), QStringLiteral("ARVE"),
                QStringLiteral("1234"), QString::fromUtf8(c.partnerCode), QString::fromUtf8(c.partnerName),
                QString::fromUtf8(c.documentName), QString::fromUtf8(c.alternative)),
            c.expected)
            << c.o << c.c << c.p << c.u << c.a << " " << c.partnerName;
    }
}

} // namespace
} // namespace batchmailtest
