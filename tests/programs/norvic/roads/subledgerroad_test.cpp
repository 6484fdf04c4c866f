// A sales invoice's whole life in the subledger, from Norvic's menus on the
// demo company: the invoice confirmed in its window owes its total in
// "Müügireskontra / võlad meile"; the customer's part payment comes in on a
// bank statement, is posted into the subledger and covers the debt there;
// the unpaid invoices report shows what is left; a reminder letter goes to
// the customer with its fee on a confirmed invoice; and both invoices go to
// the customer by e-mail from the document finder through the user's SMTP
// server. Everything the road made is removed, so the demo is as it was.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "tests/support/smtpserver.h"
#include "tests/support/testsupport.h"
#include "warehouse/docfinders/ldokfinder.h"
#include "warehouse/documents/ldokwindow.h"
#include "warehouse/subledger/reskontrawin.h"

#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"

#include <QAction>
#include <QApplication>
#include <QDate>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <QTimer>
#include <gtest/gtest.h>

#include <algorithm>

namespace norvicroads::invoicetoreminderroad
{
namespace
{

// The part payment in euros. It is the amount on the bank statement, the expected cover of the
// debt, and the part already paid in the report and the reminder.
constexpr double kPaid = 20.00;

// The texts of the boxes shown so far, joined for failure messages. One check also searches them
// for the sending result, which is why clearSeen() is called before that step.
QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// The highest key in the table, or 0 when the table is empty, so that "key > result" later picks
// out the rows added since. The names are pasted into the SQL as they are, so callers pass fixed
// identifiers.
int maxId(road::Norvic &norvic, const char *table, const char *key)
{
    return norvic
        .companyRows(QStringLiteral("SELECT COALESCE(MAX(%1), 0) FROM %2")
                         .arg(QLatin1String(key), QLatin1String(table)))
        .value(0)
        .value(0)
        .toInt();
}

// Joins the first column into a list for an SQL IN. Nulls are left out, as for a document without
// an entry. The result is empty when nothing remains, and the caller must check for that, since IN
// () is not valid SQL.
QString ids(const QList<QVariantList> &rows)
{
    QStringList list;
    for (const QVariantList &r : rows)
        if (!r.value(0).isNull()) list << QString::number(r.value(0).toInt());
    return list.join(QLatin1Char(','));
}

// Selects and deletes what the field holds before typing, so a value filled in beforehand does not
// mix with the new one. With an empty text the field is simply left blank, which the reminder
// dialog's limits rely on.
void typeInto(QWidget &dialog, const QString &label, const QString &text)
{
    road::clickInto(dialog, label);
    road::press(Qt::Key_A, Qt::ControlModifier);
    road::press(Qt::Key_Delete);
    road::type(text);
}

// Puts the click off until the event loop runs again, so a box handler can return before its box
// is closed. The window is also the timer's context: if it is destroyed first, the click is
// dropped. The caption is captured by value because the caller's string may be gone by then.
void clickLater(QWidget &window, const QString &caption)
{
    QTimer::singleShot(0, &window, [&window, caption] { road::click(window, caption); });
}

// The row of the view that shows the text in any column.
bool standOnText(QAbstractItemView &view, const QString &text)
{
    // Tries the columns in header order and takes the first cell that begins with the text, then
    // stands on it by the whole text shown. A name followed by something more, such as a legal
    // form, is therefore still found.
    for (const QString &caption : road::headers(view))
        for (const QString &shown : road::column(view, caption))
            if (shown.startsWith(text)) return road::standOn(view, caption, shown);
    return false;
}

// Looks through the application's top-level widgets for a finder that is visible, so a hidden one
// is passed over. Returns null when none is shown.
TfmOtsiLDokList *shownFinder()
{
    for (QWidget *w : QApplication::topLevelWidgets())
        if (auto *finder = qobject_cast<TfmOtsiLDokList *>(w); finder && finder->isVisible()) return finder;
    return nullptr;
}

// One payment in on the company's own account, as the bank writes it.
QByteArray statement(const QString &ownIban, const QString &payer, const QString &reference, double amount)
{
    const QString day = QDate::currentDate().toString(Qt::ISODate);
    // All values go in with one arg() call, so a percent sign in a name is not taken for a
    // placeholder, and %1 fills both dates. The name is escaped to keep the XML well formed, and
    // QString::number writes 20 as 20.00 with a point whatever the locale. The payer is given by
    // name and reference only, so the import has to find the partner from these.
    const QString text
        = QStringLiteral(
            "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
            "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>\n"
            "<Stmt><Id>TEE-1</Id><CreDtTm>%1T10:00:00</CreDtTm><Acct><Id><IBAN>%2</IBAN></Id></Acct>\n"
            "<Ntry><Amt Ccy=\"EUR\">%3</Amt><CdtDbtInd>CRDT</CdtDbtInd><BookgDt><Dt>%1</Dt></BookgDt>"
            "<AcctSvcrRef>TEE-LAEK-1</AcctSvcrRef><NtryDtls><TxDtls><RltdPties><Dbtr><Nm>%4</Nm></Dbtr>"
            "</RltdPties><RmtInf><Strd><CdtrRefInf><Ref>%5</Ref></CdtrRefInf></Strd></RmtInf></TxDtls>"
            "</NtryDtls></Ntry>\n</Stmt></BkToCstmrStmt></Document>\n")
              .arg(day, ownIban, QString::number(amount, 'f', 2), payer.toHtmlEscaped(), reference);
    return text.toUtf8();
}

// The company's own account as the demo's statement names it.
QString ownIban()
{
    // The pattern wants Acct, Id and IBAN directly inside one another, so an IBAN under another
    // element, such as a payer's account, does not match. An unreadable file or a text without a
    // match gives an empty string, which the test asserts against.
    QFile demo(road::Demo::get().dir() + QStringLiteral("/pangavaljavote.xml"));
    if (!demo.open(QIODevice::ReadOnly)) return QString();
    const QString text = QString::fromUtf8(demo.readAll());
    const QRegularExpressionMatch m
        = QRegularExpression(QStringLiteral("<Acct>\\s*<Id>\\s*<IBAN>([A-Z0-9]+)</IBAN>")).match(text);
    return m.hasMatch() ? m.captured(1) : QString();
}

// What the road makes goes when it ends: letters, documents with their
// entries, subledger rows and allocations, the statement's session, the
// name mappings' counts, the partner's way of delivery and the user's
// server.
class TRoadUndo
{
public:
    // Must be built before the road makes anything: it notes the highest key of each table, and
    // whatever lies above it at the end counts as the road's own. If the last debt is 120, for
    // example, debts from 121 on are deleted.
    TRoadUndo(road::Norvic &norvic, const QString &partner)
        : m_norvic(norvic)
        , m_partner(partner)
    {
        m_head = maxId(norvic, "L_DOK_HEAD", "L_DOK_HEAD_ID");
        m_letter = maxId(norvic, "RES_MK_HEAD", "RES_MK_HEAD_ID");
        m_debt = maxId(norvic, "RES_VOLAD", "RES_V_ID");
        m_receipt = maxId(norvic, "RES_LAEK", "RES_LAEK_ID");
        m_session = maxId(norvic, "IMP_SESS", "IMP_SESS_ID");
        // The mappings' use counts can change on rows that were there before, so a highest key is
        // not enough. Each id is kept with its count, to be written back later.
        m_mappings = norvic.companyRows(
            QStringLiteral("SELECT PVV_PART_V_ID, KASUTATUD FROM PVV_PART_VAST ORDER BY PVV_PART_V_ID"));
        m_delivery = norvic
                         .companyRows(
                             QStringLiteral("SELECT ARVE_EPOSTIGA, ARVE_EPOST FROM PARTNER WHERE KOOD = '%1'")
                                 .arg(partner))
                         .value(0);
        // These settings are fields of the running program's data module and not rows reached by
        // the deletes, so they are copied here and assigned back in the destructor.
        m_email = dmTolvarMainData->UserEmail;
        m_server = dmTolvarMainData->UserSmtpServer;
        m_auth = dmTolvarMainData->UserSmtpAuth;
    }
    ~TRoadUndo()
    {
        // Without the data module or an open company database there is nothing to restore through.
        // The settings are put back before the SQL, so a failing statement cannot keep them from
        // being restored.
        if (!dmTolvarMainData || !dmTolvarMainData->dbFirma.Connected()) return;
        dmTolvarMainData->UserEmail = m_email;
        dmTolvarMainData->UserSmtpServer = m_server;
        dmTolvarMainData->UserSmtpAuth = m_auth;
        try {
            // The letters go first because they refer to what is deleted after them: the head to
            // the fee invoice, its rows to the debts.
            road::companySql(
                QStringLiteral("DELETE FROM RES_MK_HEAD WHERE RES_MK_HEAD_ID > %1").arg(m_letter));
            // Either side being new is enough, so an allocation between a new receipt and an old
            // debt goes too. This runs before the debts and receipts that the allocations point to
            // are deleted.
            road::companySql(
                QStringLiteral("DELETE FROM RES_JAGUNEMINE WHERE RES_V_ID > %1 OR RES_LAEK_ID > %2")
                    .arg(m_debt)
                    .arg(m_receipt));
            // The link to the entries is stored on the documents, so their ids must be read before
            // the documents are deleted. Afterwards there would be no way to tell which entries
            // belonged to them.
            const QString entries = ids(m_norvic.companyRows(
                QStringLiteral("SELECT KANDE_HEAD_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID > %1").arg(m_head)));
            road::companySql(QStringLiteral("DELETE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID > %1").arg(m_head));
            if (!entries.isEmpty()) {
                road::companySql(QStringLiteral("DELETE FROM KANDE_READ WHERE HEAD_ID IN (%1)").arg(entries));
                road::companySql(QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID IN (%1)").arg(entries));
            }
            road::companySql(QStringLiteral("DELETE FROM IMP_SESS WHERE IMP_SESS_ID > %1").arg(m_session));
            road::companySql(QStringLiteral("DELETE FROM RES_LAEK WHERE RES_LAEK_ID > %1").arg(m_receipt));
            road::companySql(QStringLiteral("DELETE FROM RES_VOLAD WHERE RES_V_ID > %1").arg(m_debt));
            QStringList kept;
            // Writes the old count back to each mapping that existed at the start and collects its
            // id, so that the delete below can spare it.
            for (const QVariantList &r : m_mappings) {
                kept << QString::number(r[0].toInt());
                road::companySql(
                    QStringLiteral("UPDATE PVV_PART_VAST SET KASUTATUD = %1 WHERE PVV_PART_V_ID = %2")
                        .arg(r[1].toInt())
                        .arg(r[0].toInt()));
            }
            // Every mapping not in the collected list is new. If there were none at the start, the
            // list is empty and the WHERE is left out, since all the rows are then the road's.
            road::companySql(QStringLiteral("DELETE FROM PVV_PART_VAST")
                + (kept.isEmpty() ? QString()
                                  : QStringLiteral(" WHERE PVV_PART_V_ID NOT IN (%1)").arg(kept.join(','))));
            // A null and a zero or empty value are kept apart: a null QVariant would read as 0 or
            // as an empty text, so NULL is written out for it.
            const QVariant mail = m_delivery.value(0), address = m_delivery.value(1);
            road::companySql(
                QStringLiteral("UPDATE PARTNER SET ARVE_EPOSTIGA = %1, ARVE_EPOST = %2 WHERE KOOD = '%3'")
                    .arg(mail.isNull() ? QStringLiteral("NULL") : QString::number(mail.toInt()),
                        address.isNull() ? QStringLiteral("NULL")
                                         : QStringLiteral("'%1'").arg(address.toString()),
                        m_partner));
        } catch (const std::exception &e) {
            // The exception must not leave the destructor, but it is reported as a test failure,
            // because the statements after the failing one have not run and rows may remain in the
            // demo.
            ADD_FAILURE() << "the road's rows stay: " << e.what();
        }
    }

private:
    // Held by reference and used in the destructor, so the Norvic object must outlive this one.
    // The test ensures it by declaring norvic first.
    road::Norvic &m_norvic;
    QString m_partner;
    int m_head = 0, m_letter = 0, m_debt = 0, m_receipt = 0, m_session = 0;
    QList<QVariantList> m_mappings;
    QVariantList m_delivery;
    QString m_email, m_server;
    bool m_auth = false;
};

} // namespace

TEST(NorvicRoad, AnInvoiceIsOwedPaidInPartRemindedOfAndMailedWithItsFee)
{
    if (!testsupport::SmtpServer::available()) GTEST_SKIP() << "aiosmtpd is not installed";
    testsupport::SmtpServer server;
    ASSERT_GT(server.port(), 0);
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = norvic.boxes();

    // A home customer whose own reference number the bank quotes.
    const auto customer = norvic.companyRows(QStringLiteral(
        "SELECT FIRST 1 TRIM(P.KOOD), P.PART_ID, TRIM(P.NIMI), TRIM(P.VIITENUMBER) FROM PARTNER P "
        "JOIN PART_AK_VAST V ON V.PART_ID = P.PART_ID AND V.AKG_ID = 1 JOIN ARVE A ON A.KLIENDI_VIIDE = "
        "P.VIITENUMBER AND A.AKG_ID = 1 AND A.ALLKONTO_NR = V.ALLKONTO_NR WHERE P.KLIENT = 1 ORDER BY "
        "P.KOOD"));
    // The query orders by code and takes the first, so the same demo gives the same customer. The
    // customer's VIITENUMBER must also stand on an ARVE row, and it is quoted on the statement
    // below.
    ASSERT_EQ(customer.size(), 1);
    const QString code = customer[0][0].toString(), name = customer[0][2].toString(),
                  reference = customer[0][3].toString();
    const int partId = customer[0][1].toInt();
    // Stands before the first document is made, since the highest keys it notes decide what is
    // removed at the end.
    TRoadUndo undo(norvic, code);

    // The invoice, confirmed in its window.
    TfmLDokMDI *invoice = ldokroad::newSale(norvic);
    ASSERT_TRUE(invoice) << seen(norvic).toStdString();
    // Written a while ago, so that it is overdue today.
    const QDate written = QDate::currentDate().addDays(-40);
    road::clickInto(*invoice, QStringLiteral("Kuupäev"));
    // The date field may already hold a date. Selecting it all makes the typed one replace it.
    if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
    road::type(written.toString(QStringLiteral("dd.MM.yyyy")));
    road::press(Qt::Key_Tab);
    road::clickInto(*invoice, QStringLiteral("Partner"));
    road::type(code);
    road::press(Qt::Key_Tab);
    road::settle(20);
    QTableView &rows = *invoice->grRead;
    road::windowMenu(*invoice, { QStringLiteral("Dokument"), QStringLiteral("Lisa rida") });
    // The columns are looked up by field name, so the test does not depend on the captions in the
    // grid.
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("10"), Qt::Key_Return);
    road::settle(20);
    road::click(*invoice, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(invoice->DocState(), 0) << seen(norvic).toStdString();
    // The id and the number are taken while the window is open. Everything after this finds the
    // invoice by them.
    const int headId = invoice->HeadId();
    const QString number = ldokroad::headText(*invoice, "DOK_NR");
    QPointer<QWidget> frame = invoice->FrameWindow();
    frame->close();
    road::settle(50);

    // Its debt: the invoice's total, owed by the customer.
    const auto debt = norvic.companyRows(QStringLiteral(
        "SELECT V.RES_V_ID, TRIM(V.DOK_TEG_NR), V.DOK_SUMMA, V.RES_OPT, V.PART_ID, H.KOIK_KOKKU, "
        "H.RES_V_ID, V.DOK_KUUP FROM RES_VOLAD V JOIN L_DOK_HEAD H ON H.L_DOK_HEAD_ID = V.ALUSDOK_ID WHERE "
        "V.ALUSDOK_LIIK = 2 AND V.ALUSDOK_ID = %1")
                                             .arg(headId));
    ASSERT_EQ(debt.size(), 1) << seen(norvic).toStdString();
    const int debtId = debt[0][0].toInt();
    const QString debtNumber = debt[0][1].toString();
    const double total = debt[0][2].toDouble();
    EXPECT_EQ(debt[0][3].toInt(), 2);
    EXPECT_EQ(debt[0][4].toInt(), partId);
    EXPECT_NEAR(total, debt[0][5].toDouble(), 0.005);
    // The link holds both ways: the debt names the invoice as its source document, and the invoice
    // names the debt.
    EXPECT_EQ(debt[0][6].toInt(), debtId);
    EXPECT_EQ(debt[0][7].toDate(), written);
    // More than 10 must remain after the payment, because the reminder below is asked for with a
    // balance limit of 10. A total of 35, for example, would leave 15 and pass.
    ASSERT_GT(total, kPaid + 10);

    // The bank statement with the part payment, imported and the line posted.
    testsupport::TempDir folder;
    const QString file = folder.filePath(QStringLiteral("valjavote.xml"));
    {
        const QString iban = ownIban();
        ASSERT_FALSE(iban.isEmpty());
        QFile out(file);
        ASSERT_TRUE(out.open(QIODevice::WriteOnly));
        // The file object ends with this block, which closes the file, so the whole statement is
        // on disk before the import reads it.
        out.write(statement(iban, name, reference, kPaid));
    }
    // Stays -1 if the handler never gets as far as counting. A failed ASSERT in there leaves only
    // the lambda, so the check after the menu call is what fails the test in the open.
    int posted = -1;
    boxes.handle([&](QWidget &table) {
        // The handler only schedules the work. The steps then run from the event loop with the
        // table open, where they can open further boxes of their own.
        QTimer::singleShot(0, &table, [&] {
            // The answers are queued before Impordi is clicked and in the order the boxes come up:
            // a list, the file chooser, and a box that takes a note.
            boxes.handle([](QWidget &list) { clickLater(list, QStringLiteral("OK")); });
            boxes.handle([&](QWidget &chooser) {
                QTimer::singleShot(0, &chooser, [&chooser, file] { road::chooseFile(chooser, file); });
            });
            boxes.handle([](QWidget &note) {
                road::type(QStringLiteral("Osamakse"));
                clickLater(note, QStringLiteral("OK"));
            });
            road::click(table, QStringLiteral("Impordi"));
            road::settle(100);
            road::click(table, QStringLiteral("Otsi"));
            road::settle(100);
            QAbstractItemView *grid = road::firstView(table);
            ASSERT_NE(grid, nullptr);
            ASSERT_TRUE(road::standOn(*grid, QStringLiteral("Partner"), name)) << seen(norvic).toStdString();
            road::click(table, QStringLiteral("Reskontrasse"));
            road::settle(100);
            // Counted before Loobu closes the table, so the posting is already in the database
            // without any further confirmation.
            posted
                = norvic
                      .companyRows(QStringLiteral(
                          "SELECT COUNT(*) FROM PVV_READ WHERE KANTUD_RESKONTRASSE = 1 AND RES_LAEK_ID > 0"))
                      .value(0)
                      .value(0)
                      .toInt();
            road::click(table, QStringLiteral("Loobu"));
        });
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Pangaväljavõtte import") });
    road::settle(200);
    EXPECT_EQ(boxes.pending(), 0) << seen(norvic).toStdString();
    // The count takes in all of PVV_READ, so 1 also means that no other statement line of the demo
    // is posted.
    EXPECT_EQ(posted, 1) << seen(norvic).toStdString();
    const auto receipt = norvic.companyRows(QStringLiteral(
        "SELECT L.RES_LAEK_ID, TRIM(L.DOK_TEG_NR), L.DOK_SUMMA, L.RES_OPT, L.PART_ID FROM RES_LAEK L JOIN "
        "PVV_READ R ON R.PVV_REA_ID = L.ALUSDOK_ID AND R.RES_LAEK_ID = L.RES_LAEK_ID WHERE L.ALUSDOK_LIIK = "
        "7"));
    ASSERT_EQ(receipt.size(), 1) << seen(norvic).toStdString();
    EXPECT_NEAR(receipt[0][2].toDouble(), kPaid, 0.005);
    EXPECT_EQ(receipt[0][3].toInt(), 4);
    // The statement carried no partner id, so this shows that the import matched the payer to the
    // right customer.
    EXPECT_EQ(receipt[0][4].toInt(), partId);

    // In the sales subledger the customer owes the invoice and has paid in
    // part; the user lets the payment cover it.
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Reskontrad"),
        QStringLiteral("Müügireskontra / võlad meile") });
    road::settle(100);
    auto *subledger = qobject_cast<TfmReskontraKanneMitmele *>(norvic.activeWindow());
    ASSERT_NE(subledger, nullptr) << seen(norvic).toStdString();
    road::clickInto(*subledger, QStringLiteral("ID"));
    road::type(QString::number(partId));
    road::press(Qt::Key_Return);
    road::settle(100);
    TfrReskontraVormiSisu &body = *subledger->frReskontraVormiSisu1;
    ASSERT_TRUE(road::standOn(*body.grVolad, QStringLiteral("Dok. nr."), debtNumber))
        << road::column(*body.grVolad, QStringLiteral("Dok. nr.")).join('|').toStdString();
    ASSERT_TRUE(road::standOn(*body.grMaksed, QStringLiteral("Dok. nr."), receipt[0][1].toString()))
        << road::column(*body.grMaksed, QStringLiteral("Dok. nr.")).join('|').toStdString();
    road::settle(50);
    // The debt is larger than the payment, so the proposal is the whole payment and the rest of
    // the debt stays uncovered.
    EXPECT_EQ(body.edKatteks->text(), FloatToText(kPaid));
    road::click(body, QStringLiteral("Moodusta jagunemine"));
    road::settle(100);
    const auto allocation = norvic.companyRows(
        QStringLiteral("SELECT J.KATTEKS_SUMMA, V.KATMATA FROM RES_JAGUNEMINE J JOIN RES_VOLAD V ON "
                       "V.RES_V_ID = J.RES_V_ID WHERE J.RES_V_ID = %1 AND J.RES_LAEK_ID = %2")
            .arg(debtId)
            .arg(receipt[0][0].toInt()));
    ASSERT_EQ(allocation.size(), 1) << seen(norvic).toStdString();
    EXPECT_NEAR(allocation[0][0].toDouble(), kPaid, 0.005);
    EXPECT_NEAR(allocation[0][1].toDouble(), total - kPaid, 0.005);
    subledger->FrameWindow()->close();
    road::settle(50);

    // The unpaid invoices: what is left of it under its buyer.
    const QString left = FloatToText(total - kPaid);
    // Queued before the menu call, because the report puts up a box before its window appears.
    boxes.answer(QStringLiteral("OK"));
    norvic.menu({ QStringLiteral("Aruanded"), QStringLiteral("Reskontra aruanded"),
        QStringLiteral("Kõik klientidelt laekumata arved") });
    road::settle(50);
    QWidget *report = norvic.activeWindow();
    ASSERT_NE(report, nullptr) << seen(norvic).toStdString();
    auto *partners = report->findChild<QTableView *>(QStringLiteral("PartnerDBGrid"));
    auto *debts = report->findChild<QTableView *>(QStringLiteral("DBGrid1"));
    ASSERT_TRUE(partners && debts);
    // The report names the partner with its legal form.
    const QStringList names = road::column(*partners, QStringLiteral("PartneriNimi"));
    const auto shown
        = std::find_if(names.cbegin(), names.cend(), [&](const QString &n) { return n.startsWith(name); });
    ASSERT_NE(shown, names.cend()) << names.join('|').toStdString();
    // The second grid lists the debts of the partner stood on in the first, so the partner has to
    // be chosen and the events settled before the debts are read.
    ASSERT_TRUE(road::standOn(*partners, QStringLiteral("PartneriNimi"), *shown));
    road::settle(30);
    // The row is found by the invoice's number, and the same index is used in the other columns.
    // value() gives an empty text for an index out of range, so a short column fails the
    // comparison instead of crashing.
    const int at = road::column(*debts, QStringLiteral("DokNr")).indexOf(debtNumber);
    ASSERT_GE(at, 0) << road::column(*debts, QStringLiteral("DokNr")).join('|').toStdString();
    EXPECT_EQ(road::column(*debts, QStringLiteral("Võlg")).value(at), left);
    EXPECT_EQ(road::column(*debts, QStringLiteral("Tasutud")).value(at), FloatToText(kPaid));
    if (report->parentWidget()) report->parentWidget()->close();
    road::settle(30);

    // A reminder for the customer alone, as of today.
    const int lastLetter = maxId(norvic, "RES_MK_HEAD", "RES_MK_HEAD_ID");
    QStringList previewed;
    // Only the balance limit is given a figure. The other limits are emptied, whatever the dialog
    // offers in them. What the customer still owes is above 10 by the assertion made on the
    // invoice's total.
    boxes.answer(QStringLiteral("OK"), [&](QWidget &dialog) {
        typeInto(dialog, QStringLiteral("Kuupäeva seisuga"),
            QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
        typeInto(dialog, QStringLiteral("Eelmisest meenutuskirjast möödas rohkem kui (päevi)"), QString());
        typeInto(dialog, QStringLiteral("Saldolävi"), QStringLiteral("10"));
        typeInto(dialog, QStringLiteral("Võlas arvete arvu lävi"), QString());
        typeInto(dialog, QStringLiteral("Arvete loendamisel üksiku arve võlasaldo lävi"), QString());
    });
    boxes.answer(QStringLiteral("Koosta"), [&](QWidget &preview) {
        QAbstractItemView *grid = road::firstView(preview);
        ASSERT_NE(grid, nullptr);
        // Gathers all the texts of the preview, column by column, so that a failure to find the
        // customer shows what was listed instead.
        for (const QString &caption : road::headers(*grid))
            previewed << road::column(*grid, caption);
        ASSERT_TRUE(standOnText(*grid, name)) << previewed.join('|').toStdString();
    });
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Reskontrad"),
        QStringLiteral("Genereeri võlglastele meenutuskirjad") });
    road::settle(50);
    EXPECT_EQ(boxes.pending(), 0) << seen(norvic).toStdString();
    // The one letter made opens in its window.
    QWidget *letterWindow = norvic.activeWindow();
    ASSERT_NE(letterWindow, nullptr) << seen(norvic).toStdString();
    EXPECT_TRUE(letterWindow->windowTitle().contains(name)) << letterWindow->windowTitle().toStdString();
    if (letterWindow->parentWidget()) letterWindow->parentWidget()->close();
    road::settle(30);
    const auto letters = norvic.companyRows(QStringLiteral(
        "SELECT H.RES_MK_HEAD_ID, TRIM(H.RES_MK_LIIGID_ID), H.L_DOK_HEAD_ID_MK, R.DOK_SUMMA, "
        "R.KAETUD FROM RES_MK_HEAD H JOIN RES_MK_READ R ON R.RES_MK_HEAD_ID = H.RES_MK_HEAD_ID "
        "WHERE H.RES_MK_HEAD_ID > %1 AND H.PART_ID = %2 AND R.RES_V_ID = %3")
                                                .arg(lastLetter)
                                                .arg(partId)
                                                .arg(debtId));
    ASSERT_EQ(letters.size(), 1) << seen(norvic).toStdString();
    EXPECT_EQ(maxId(norvic, "RES_MK_HEAD", "RES_MK_HEAD_ID"), letters[0][0].toInt()) << "one letter only";
    EXPECT_EQ(letters[0][1].toString(), QStringLiteral("MK1"));
    EXPECT_NEAR(letters[0][3].toDouble(), total, 0.005);
    // The letter's row holds the full debt and the covered part separately, so the amount asked
    // for is their difference, the same as in the report.
    EXPECT_NEAR(letters[0][4].toDouble(), kPaid, 0.005);
    // The fee: a confirmed invoice of the kind's service.
    const int feeId = letters[0][2].toInt();
    // A letter without a fee invoice has no id here and reads as 0, which stops the test before
    // the invoice is looked up.
    ASSERT_GT(feeId, 0);
    const auto fee = norvic.companyRows(
        QStringLiteral("SELECT H.STATE, H.PART_ID, TRIM(R.ART_ID), TRIM(H.DOK_NR), H.KOIK_KOKKU_VAL, "
                       "(SELECT SUM(V.DOK_SUMMA) FROM RES_VOLAD V WHERE V.ALUSDOK_LIIK = 2 AND "
                       "V.ALUSDOK_ID = H.L_DOK_HEAD_ID) FROM L_DOK_HEAD H JOIN L_DOK_READ R ON "
                       "R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID WHERE H.L_DOK_HEAD_ID = %1")
            .arg(feeId));
    // The query joins the document's rows, so a single result also means that the fee invoice has
    // one row only.
    ASSERT_EQ(fee.size(), 1);
    EXPECT_EQ(fee[0][0].toInt(), 0);
    EXPECT_EQ(fee[0][1].toInt(), partId);
    EXPECT_EQ(fee[0][2].toString(), QStringLiteral("MEENUTUS"));
    // The customer owes the fee as any invoice.
    EXPECT_GT(fee[0][4].toDouble(), 0);
    // The debts of the fee invoice are added up in the query. Without any the sum is null and
    // reads as 0, which cannot equal the positive total checked above.
    EXPECT_NEAR(fee[0][5].toDouble(), fee[0][4].toDouble(), 0.005);
    const QString feeNumber = fee[0][3].toString();

    // Both invoices, found in the finder, go to the customer by e-mail.
    road::companySql(
        QStringLiteral("UPDATE PARTNER SET ARVE_EPOSTIGA = 1, ARVE_EPOST = 'arved@klient.example' WHERE "
                       "KOOD = '%1'")
            .arg(code));
    // Points the program's mail at the test's own server, without a login. The undo object puts
    // the user's settings back.
    dmTolvarMainData->UserEmail = QStringLiteral("raamatupidaja@demo.ee");
    dmTolvarMainData->UserSmtpServer = server.host();
    dmTolvarMainData->UserSmtpAuth = false;
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Ava") });
    road::settle(50);
    TfmOtsiLDokList *finder = shownFinder();
    ASSERT_TRUE(finder) << seen(norvic).toStdString();
    road::click(*finder, QStringLiteral("Puhasta"));
    // Both fields take several values separated by semicolons, and a document matches on any of
    // them. With the two numbers given, exactly two rows are expected.
    for (const auto &[label, text] :
        { std::pair { QStringLiteral("Dok.teh.liik"), QStringLiteral("MYYK;ARVE") },
            std::pair { QStringLiteral("Dok.nr"), number + QLatin1Char(';') + feeNumber } }) {
        road::clickInto(*finder, label);
        if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->selectAll();
        road::type(text);
    }
    road::click(*finder, QStringLiteral("Otsi"));
    road::settle(50);
    ASSERT_EQ(road::column(*finder->DBGrid1, QStringLiteral("Dok.nr.")).size(), 2)
        << seen(norvic).toStdString();
    // Forgets the earlier boxes, so the text about two documents sent can only come from this
    // sending.
    boxes.clearSeen();
    boxes.answer(QStringLiteral("OK")); // send them all?
    boxes.answer(QStringLiteral("OK")); // the count
    road::click(*finder, QStringLiteral("Saada"));
    road::settle(20);
    QMenu *menu = finder->popPDFActions;
    ASSERT_TRUE(menu->isVisible());
    QAction *item = nullptr;
    for (QAction *a : menu->actions())
        if (a->text() == QStringLiteral("Saada PDF e-postiga")) item = a;
    // A disabled action ignores trigger() without a word, so this is checked first. Otherwise the
    // failure would show only later, as missing mails.
    ASSERT_TRUE(item && item->isEnabled());
    // The action is triggered directly and not clicked in the menu, so the popup is closed first
    // and is not left open while the boxes ask their questions.
    menu->hide();
    item->trigger();
    road::settle(50);
    EXPECT_EQ(boxes.pending(), 0) << seen(norvic).toStdString();
    EXPECT_TRUE(seen(norvic).contains(QStringLiteral("Saadetud e-postiga 2 dokumenti.")))
        << seen(norvic).toStdString();
    const QList<testsupport::ReceivedMail> mails = server.mails();
    ASSERT_EQ(mails.size(), 2) << seen(norvic).toStdString();
    QStringList attached;
    for (const testsupport::ReceivedMail &mail : mails) {
        EXPECT_TRUE(mail.recipients.contains(QStringLiteral("arved@klient.example")));
        ASSERT_EQ(mail.attachments.size(), 1);
        attached << road::pdfText(mail.attachments[0].path);
    }
    // The order in which the mails arrive is not assumed: the PDF texts are joined, and the
    // invoice is recognised by its article and the fee by its service.
    const QString both = attached.join(QLatin1Char('\n'));
    EXPECT_TRUE(both.contains(QStringLiteral("PRUSS50"))) << both.toStdString();
    EXPECT_TRUE(both.contains(QStringLiteral("MEENUTUS"))) << both.toStdString();
    road::click(*finder, QStringLiteral("Puhasta"));
    finder->close();
    road::settle(20);
}

} // namespace norvicroads::invoicetoreminderroad
