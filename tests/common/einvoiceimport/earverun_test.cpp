#include "common/einvoiceimport/earveimplist.h"
#include "common/einvoiceop/eakerp.h"
#include "common/einvoiceop/erpdataexchange.h"
#include "platform/db/datasetmodel.h"
#include "tests/common/einvoiceimport/earvepostsite.h"
#include "tests/support/operator/operatorstandin.h"

#include <QAction>
#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>

namespace earveruntest
{
namespace
{

using earvepostsite::Bill;
using earvepostsite::Item;
using operatorstandin::BodyShape;
using operatorstandin::Reply;

const QString kPhrase = QStringLiteral("eak-fraas-31");
// The name of a seller the register does not know, its own in each run so
// that the finder cannot take another's payables sub-account by the name.
QString unknownSeller(const QString &regNr)
{
    return QStringLiteral("Teenindus %1 OÜ").arg(regNr);
}
const QString kUnknownIban = QStringLiteral("EE382200221020145685");

// A run's two invoices of one day: one of the known fuel seller, one of a
// seller the register does not know, with a bank account.
std::vector<Bill> runBills(const QString &prefix, const QString &date, const QString &unknownRegNr)
{
    Bill known;
    known.id = prefix + QStringLiteral("-1");
    known.number = known.id;
    known.date = date;
    Bill unknown;
    unknown.id = prefix + QStringLiteral("-2");
    unknown.number = unknown.id;
    unknown.date = date;
    unknown.sellerRegNr = unknownRegNr;
    unknown.sellerName = unknownSeller(unknownRegNr);
    unknown.groups = { { Item { QStringLiteral("Hooldus teenus"), QStringLiteral("20.00") } } };
    unknown.vatSum = QStringLiteral("4.00");
    unknown.total = QStringLiteral("24.00");
    unknown.accounts = { { kUnknownIban, QStringLiteral("HABAEE2XXXX") } };
    return { known, unknown };
}

// The operator's answer: the invoices as the model's writer writes them, in
// the e-invoice namespace, and the bookmark of the latest change.
operatorstandin::Answer exportAnswer(const std::vector<Bill> &bills, const QByteArray &latestChange)
{
    QByteArray xml = E_InvoiceXML(earvepostsite::BillDocument(bills));
    xml.remove(0, xml.indexOf("<E_Invoice"));
    xml.replace(
        0, int(qstrlen("<E_Invoice")), QByteArray("<E_Invoice xmlns=\"") + erp::kEInvoiceNamespace + "\"");
    return Reply("<erp:BuyInvoiceExportResponse ei:includesLatest=\"YES\" latestChange=\"" + latestChange
        + "\">" + xml + "</erp:BuyInvoiceExportResponse>");
}

class EArveRun : public earvepostsite::EArvePostSuite
{
protected:
    void opened() override
    {
        EArvePostSuite::opened();
        // The partner choice as a user makes it for a seller the register
        // does not know: a new partner added in the register and saved.
        finders::NamedChoosers().ChoosePartner = [this](const QString &text, db::Transaction *) {
            choices << text;
            db::Query &partners = md->Partners->quPartner;
            if (!partners.Active()) partners.Open();
            partners.Append();
            partners.FieldByName(QStringLiteral("ISIKU_TYYP"))->setAsInteger(0);
            partners.Post();
            dm->trBaasAndmed.CommitRetaining();
            return partners.FieldByName(QStringLiteral("PART_ID"))->AsString();
        };
    }
    void closing() override
    {
        window.reset();
        EArvePostSuite::closing();
    }

    // The list window showing the invoices of one day.
    TfmEArveImpList &openList(const QString &date)
    {
        window = std::make_unique<TfmEArveImpList>();
        window->edEArveKuupFilt->setText(date);
        window->edImpKuupFilt->clear();
        window->cbAinultAktiivsed->setChecked(false);
        window->cbVajaKonteerida->setChecked(false);
        EXPECT_TRUE(window->ApplyFilter());
        return *window;
    }

    // The invoice and the entry number of each row the window shows.
    QStringList shownRows()
    {
        QStringList out;
        db::DataSetModel *model = window->MasterModel();
        int idColumn = -1, numberColumn = -1;
        for (int c = 0; c < model->columnCount(); ++c) {
            const db::Field *f = model->fieldOfColumn(c);
            if (!f) continue;
            if (f->FieldName() == QLatin1String("INVOICE_ID")) idColumn = c;
            if (f->FieldName() == QLatin1String("KANDE_NR")) numberColumn = c;
        }
        EXPECT_GE(numberColumn, 0) << "the entry number is a column of the list";
        if (numberColumn < 0) numberColumn = idColumn;
        for (int r = 0; r < model->rowCount(); ++r)
            out << model->data(model->index(r, idColumn)).toString() + QLatin1Char(' ')
                    + model->data(model->index(r, numberColumn)).toString();
        return out;
    }

    // "Tee kõik" in the window, entries not shown, until its run is over.
    void makeAllShown()
    {
        script().answer(ui::mrNo);
        window->btKonteeriKoik->click();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_TRUE(window->isEnabled());
    }

    // Each invoice's entry: balanced, of origin 23, with the cost account
    // and the sub-account of the invoice's partner on the payables; its
    // number.
    int checkEntry(const QString &invoiceId, const QString &costAccount, int partnerId)
    {
        SCOPED_TRACE(invoiceId.toStdString());
        const QList<QVariantList> entry = rows(QStringLiteral(
            "SELECT H.KANDE_NR, H.PARITOLU, (SELECT sum(R.D_SUM) - sum(R.K_SUM) FROM KANDE_READ R WHERE "
            "R.HEAD_ID = H.HEAD_ID) FROM E_ARVE_IMP E JOIN KANDE_HEAD H ON H.HEAD_ID = E.KANDE_HEAD_ID "
            "WHERE E.INVOICE_ID = '%1'")
                                                   .arg(invoiceId));
        if (entry.size() != 1) {
            ADD_FAILURE() << "no entry";
            return 0;
        }
        EXPECT_EQ(entry[0][1].toInt(), 23);
        EXPECT_NEAR(entry[0][2].toDouble(), 0.0, 0.005) << "balanced";
        const int headId = headOf(invoiceId);
        QStringList accounts;
        for (const QVariantList &row : entryRows(headId))
            accounts << row[0].toString() + QLatin1Char('/') + row[1].toString();
        EXPECT_EQ(accounts,
            (QStringList { QStringLiteral("1510/0"),
                QStringLiteral("2010/%1").arg(payableSubAccount(partnerId)),
                costAccount + QStringLiteral("/0") }));
        return entry[0][0].toInt();
    }

    // The partner the seller was added as, with its bank account.
    int addedPartner(const QString &regNr)
    {
        const int id
            = value(QStringLiteral("SELECT PART_ID FROM PARTNER WHERE REGNR = '%1'").arg(regNr)).toInt();
        EXPECT_GT(id, 0) << "the seller is a partner";
        EXPECT_EQ(value(QStringLiteral("SELECT NIMI FROM PARTNER WHERE PART_ID = %1").arg(id)).toString(),
            unknownSeller(regNr));
        EXPECT_EQ(
            rows(QStringLiteral("SELECT PANK_ID, IBAN FROM PART_PANGAKONTOD WHERE PART_ID = %1").arg(id)),
            (QList<QVariantList> { { 1, kUnknownIban } }));
        return id;
    }

    std::unique_ptr<TfmEArveImpList> window;
    QStringList choices;
    testsupport::TempDir dir;
};

// From the operator: the invoices since the last bookmark are stored once
// in a session with the new bookmark, the next run asks from it and stores
// nothing new; the attachment is fetched and saved; the unknown seller is
// added as a partner with its bank account; the rules give the cost
// accounts; "Tee kõik" posts balanced entries whose numbers the operator
// is told and the window shows.
TEST_F(EArveRun, InvoicesFromTheOperatorArePostedAndRegistered)
{
    operatorstandin::OperatorStandIn server;
    companySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES "
                              "(9711, 'EAK_ERP_AUTH', '%1')")
                   .arg(kPhrase));
    companySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES "
                              "(9712, 'EAK_ERP_URL', '%1')")
                   .arg(server.url()));
    const std::vector<Bill> bills
        = runBills(QStringLiteral("OP"), QStringLiteral("2024-04-10"), QStringLiteral("14000001"));
    const QByteArray firstChange = "2024-04-10T09:00:00+03:00";
    server.setAnswer(QStringLiteral("BuyInvoiceExport"), exportAnswer(bills, firstChange));
    server.setAnswer(QStringLiteral("BuyInvoiceRegistered"),
        Reply("<erp:BuyInvoiceRegisteredResponse><erp:ErrorCode>0</erp:ErrorCode><erp:Message/>"
              "</erp:BuyInvoiceRegisteredResponse>"));
    const QByteArray pdf = "%PDF-1.4 arve OP-1";
    server.setAnswer(QStringLiteral("InvoiceAttachment"),
        Reply("<erp:InvoiceAttachmentResponse nextAttachmentIndex=\"2\"><erp:InvoiceAttachment "
              "ei:invoiceId=\"OP-1\" fileType=\"PDF\" fileName=\"../arved/OP-1.pdf\" length=\""
            + QByteArray::number(pdf.size()) + "\"><erp:AttachmentContent>" + pdf.toBase64()
            + "</erp:AttachmentContent></erp:InvoiceAttachment></erp:InvoiceAttachmentResponse>"));

    TfmEArveImpList &w = openList(QStringLiteral("10.04.2024"));
    ASSERT_TRUE(w.mnuEArveteImportERP->isEnabled());
    w.mnuEArveteImportERP->trigger();
    EXPECT_EQ(script().texts(),
        QStringList { server.url()
            + QStringLiteral(":\r\n2 arve(t) lisatud, 0 arve(t) "
                             "kirjutatud üle") });
    const QList<QVariantList> stored = rows(QStringLiteral(
        "SELECT E.INVOICE_ID, E.SRC_TYPE_ID, S.IMP_TYYP, S.IMP_BOOKMARK FROM E_ARVE_IMP E JOIN IMP_SESS S ON "
        "S.IMP_SESS_ID = E.IMP_SESS_ID WHERE E.INVOICE_ID STARTING WITH 'OP-' ORDER BY E.INVOICE_ID"));
    EXPECT_EQ(stored,
        (QList<QVariantList> { { QStringLiteral("OP-1"), 3, 3, QString::fromLatin1(firstChange) },
            { QStringLiteral("OP-2"), 3, 3, QString::fromLatin1(firstChange) } }));

    // The attachment, fetched when it is asked for, saved where the user
    // says and opened as a PDF.
    ASSERT_TRUE(w.MasterDataSet()->Locate(QStringLiteral("INVOICE_ID"), QStringLiteral("OP-1")));
    const QString target = QDir(dir.path()).filePath(QStringLiteral("OP-1.pdf"));
    script().clearShown();
    script().answerFile(target);
    w.mnuSalvestaAvaEArveManusClick();
    EXPECT_TRUE(BodyShape(server.last(QStringLiteral("InvoiceAttachment")).body)
                    .contains(QStringLiteral("{op:invoiceId\"OP-1\"}")));
    QFile saved(target);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    EXPECT_EQ(saved.readAll(), pdf);
    EXPECT_EQ(script().opened(), QStringList { target });
    EXPECT_EQ(value(QStringLiteral("SELECT E_ARVE_ATTACH_FILENAME FROM E_ARVE_IMP WHERE INVOICE_ID = 'OP-1'"))
                  .toString(),
        QStringLiteral("OP-1.pdf"));

    script().clearShown();
    makeAllShown();
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Näitame kandeid ?") });
    EXPECT_EQ(choices, QStringList { unknownSeller(QStringLiteral("14000001")) })
        << "only the unknown seller is asked about";
    const int partner = addedPartner(QStringLiteral("14000001"));
    const int first = checkEntry(QStringLiteral("OP-1"), QStringLiteral("4000"), 601);
    const int second = checkEntry(QStringLiteral("OP-2"), QStringLiteral("4010"), partner);
    ASSERT_GT(first, 0);
    ASSERT_GT(second, 0);

    QStringList registered;
    for (const operatorstandin::Request &request : server.requests())
        if (request.operation == QLatin1String("BuyInvoiceRegistered")) registered << BodyShape(request.body);
    const QString shape
        = QStringLiteral(R"(op:BuyInvoiceRegisteredRequest[authPhrase="%1"]{op:RegisteredInvoice)"
                         R"([invoiceId="%2"]{op:ErpDocumentNumber"%3"}})");
    EXPECT_EQ(registered,
        (QStringList { shape.arg(kPhrase, QStringLiteral("OP-1")).arg(first),
            shape.arg(kPhrase, QStringLiteral("OP-2")).arg(second) }));
    EXPECT_EQ(shownRows(),
        (QStringList { QStringLiteral("OP-1 %1").arg(first), QStringLiteral("OP-2 %1").arg(second) }));

    // The next run asks from the bookmark; the invoices handed back again
    // are not new, and the made ones stay made.
    script().clearShown();
    server.setAnswer(QStringLiteral("BuyInvoiceExport"), exportAnswer(bills, "2024-04-11T08:00:00+03:00"));
    w.mnuEArveteImportERP->trigger();
    EXPECT_TRUE(BodyShape(server.last(QStringLiteral("BuyInvoiceExport")).body)
                    .contains(QStringLiteral("since=\"%1\"").arg(QString::fromLatin1(firstChange))))
        << BodyShape(server.last(QStringLiteral("BuyInvoiceExport")).body).toStdString();
    EXPECT_EQ(
        value(QStringLiteral("SELECT count(*) FROM E_ARVE_IMP WHERE INVOICE_ID STARTING WITH 'OP-'")).toInt(),
        2);
    const int entries = value(QStringLiteral("SELECT count(*) FROM KANDE_HEAD")).toInt();
    makeAllShown();
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM KANDE_HEAD")).toInt(), entries);
    EXPECT_EQ(checkEntry(QStringLiteral("OP-1"), QStringLiteral("4000"), 601), first);

    companySql(QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_ID IN (9711, 9712)"));
}

// The same from a file of the model's writer: stored, the unknown seller
// added, posted and shown; nothing is told to an operator.
TEST_F(EArveRun, InvoicesFromAFileArePostedTheSameWay)
{
    const QString file = dir.filePath(QStringLiteral("arved.xml"));
    SaveE_Invoice(earvepostsite::BillDocument(runBills(
                      QStringLiteral("FI"), QStringLiteral("2024-04-12"), QStringLiteral("14000002"))),
        file);
    TfmEArveImpList &w = openList(QStringLiteral("12.04.2024"));
    script().answerFiles({ file });
    w.mnuEArveteImportFailist->trigger();
    EXPECT_EQ(script().texts(),
        QStringList { file
            + QStringLiteral(":\r\n2 arve(t) lisatud, 0 arve(t) "
                             "kirjutatud üle") });

    script().clearShown();
    makeAllShown();
    EXPECT_EQ(choices, QStringList { unknownSeller(QStringLiteral("14000002")) });
    const int partner = addedPartner(QStringLiteral("14000002"));
    const int first = checkEntry(QStringLiteral("FI-1"), QStringLiteral("4000"), 601);
    const int second = checkEntry(QStringLiteral("FI-2"), QStringLiteral("4010"), partner);
    EXPECT_EQ(shownRows(),
        (QStringList { QStringLiteral("FI-1 %1").arg(first), QStringLiteral("FI-2 %1").arg(second) }));
}

// A seller whose chosen partner has another registry code stops "Tee
// kõik" with the matching's error: the list is usable again afterwards and
// the next run makes the entry.
TEST_F(EArveRun, RefusedPartnerChoiceEndsTheRunAndLeavesTheListUsable)
{
    std::vector<Bill> bills
        = runBills(QStringLiteral("VP"), QStringLiteral("2024-04-15"), QStringLiteral("14000003"));
    bills.erase(bills.begin());
    ASSERT_TRUE(store(bills));
    TfmEArveImpList &w = openList(QStringLiteral("15.04.2024"));
    const auto choosing = finders::NamedChoosers().ChoosePartner;
    finders::NamedChoosers().ChoosePartner
        = [](const QString &, db::Transaction *) { return QStringLiteral("601"); };
    const int entries = value(QStringLiteral("SELECT count(*) FROM KANDE_HEAD")).toInt();
    makeAllShown();
    EXPECT_EQ(script().texts(),
        (QStringList {
            QStringLiteral("Näitame kandeid ?"), QStringLiteral("Vale partner, reg.number erineb") }));
    EXPECT_EQ(value(QStringLiteral("SELECT count(*) FROM KANDE_HEAD")).toInt(), entries);

    finders::NamedChoosers().ChoosePartner = choosing;
    script().clearShown();
    makeAllShown();
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Näitame kandeid ?") });
    checkEntry(QStringLiteral("VP-2"), QStringLiteral("4010"), addedPartner(QStringLiteral("14000003")));
    EXPECT_EQ(shownRows().size(), 1);
    EXPECT_TRUE(w.isEnabled());
}

} // namespace
} // namespace earveruntest
