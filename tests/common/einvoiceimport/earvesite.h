/*
 * Sets up a company for each import test and turns short invoice records into e-invoice documents.
 * Records pass through document(), and the result goes straight to the import module with store(),
 * or to a file in the temporary folder with writeValid() or writeRaw(). The two data modules are
 * created when the company opens and dropped when it closes, because both are built over the
 * company's main module. openList() then gives a test the module's invoice list to check.
 */
#pragma once

// The company of the e-invoice import's tests: registry code 10000018, an
// open company with the program's main data module and a master data
// module, the import module over them, boxes answered from a script, and
// e-invoice documents made by the model's writer.

#include "common/dbcore/inifiles.h"
#include "common/einvoice/einvoice.h"
#include "common/einvoiceimport/earveimp.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace earvesite
{

// The company's REGNR and the default buyer both take this value, so a default invoice is
// addressed to the open company. A test that wants someone else's invoice changes buyerRegNr in
// the record.
inline const QString kOurRegNr = QStringLiteral("10000018");

// One invoice of a document; the defaults make a valid purchase invoice to
// us.
struct Inv {
    // Neither the id nor the number has a default. A test has to give both, and different ids when
    // a document holds several invoices that must be told apart.
    QString id;
    QString number;
    QString sellerRegNr = QStringLiteral("12345678");
    QString buyerRegNr = kOurRegNr;
    QString type = QStringLiteral("DEB");
    QString documentName = QStringLiteral("Arve");
    QString date = QStringLiteral("2024-03-05");
    // Written both as the invoice total and as the payment total, so the two agree whatever a test
    // puts here.
    QString sum = QStringLiteral("12.50");
    QString content = QStringLiteral("Kaup");
};

class EArveSuite : public companytest::ProgramSuite<EArveSuite>
{
public:
    static void makeCompanies()
    {
        addCompany({ QStringLiteral("EA"), QStringLiteral("ea.fdb"),
            QStringLiteral("REGNR = '%1', KPLAAN_ID = 'EE'").arg(kOurRegNr) });
    }

protected:
    using Base = companytest::ProgramSuite<EArveSuite>;

    void SetUp() override
    {
        // Set before the base set-up, so the schema is already known to whatever runs while the
        // company opens.
        SetEInvoiceSchemaPath(
            testsupport::sourceDir() + QStringLiteral("/common/einvoice/schema/e-invoice_ver1.2.xsd"));
        // Leaves SetUp at once when the base set-up fails, so script() is not touched in a
        // half-built suite.
        ASSERT_NO_FATAL_FAILURE(Base::SetUp());
        // A problem the script reports becomes a non-fatal failure with its text, and the test
        // runs on.
        script().setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    void TearDown() override
    {
        // The company closes first, while the schema path still stands; after that the path no
        // longer points at this suite's file.
        Base::TearDown();
        SetEInvoiceSchemaPath(QString());
    }
    void opened() override
    {
        // The base comes first because dm is dereferenced on the next lines, and md comes before
        // module, which takes a reference to it.
        Base::opened();
        md = std::make_unique<TdmLaduMainData>(*dm);
        module = std::make_unique<TdmEArveImp>(*dm, *md);
    }
    void closing() override
    {
        // The reverse of opened(): module refers to md, and both refer to the main module that the
        // base closes.
        module.reset();
        md.reset();
        Base::closing();
    }

    static void addInvoice(const IXMLE_Invoice &root, const Inv &inv)
    {
        IXMLInvoice invoice = root->Get_Invoice()->Add();
        invoice->Set_invoiceId(inv.id);
        invoice->Set_regNumber(inv.buyerRegNr);
        // The seller's code is written here and again on the seller party, while the buyer's code
        // stands on the invoice alone.
        invoice->Set_sellerRegnumber(inv.sellerRegNr);
        IXMLBillPartyRecord seller = invoice->Get_InvoiceParties()->Get_SellerParty();
        seller->Set_Name(QStringLiteral("Õunapuu OÜ"));
        seller->Set_RegNumber(inv.sellerRegNr);
        invoice->Get_InvoiceParties()->Get_BuyerParty()->Set_Name(QStringLiteral("Ostja AS"));
        IXMLInvoiceInformation information = invoice->Get_InvoiceInformation();
        information->Get_Type()->Set_type(inv.type);
        // An empty name leaves the element out, which differs from writing it empty.
        if (!inv.documentName.isEmpty()) information->Set_DocumentName(inv.documentName);
        information->Set_InvoiceNumber(inv.number);
        information->Set_InvoiceContentText(inv.content);
        information->Set_InvoiceDate(inv.date);
        IXMLInvoiceSumGroup sums = invoice->Get_InvoiceSumGroup()->Add();
        sums->Set_TotalSum(inv.sum);
        sums->Set_Currency(QStringLiteral("EUR"));
        IXMLItemEntry entry
            = invoice->Get_InvoiceItem()->Get_InvoiceItemGroup()->Add()->Get_ItemEntry()->Add();
        entry->Set_Description(QStringLiteral("Kaup"));
        IXMLPaymentInfo payment = invoice->Get_PaymentInfo();
        payment->Set_Currency(QStringLiteral("EUR"));
        payment->Set_PaymentDescription(QStringLiteral("Arve ") + inv.number);
        payment->Set_Payable(QStringLiteral("YES"));
        payment->Set_PaymentTotalSum(inv.sum);
        payment->Set_PayerName(QStringLiteral("Ostja AS"));
        payment->Set_PaymentId(inv.number);
        payment->Set_PayToAccount(QStringLiteral("EE382200221020145685"));
        payment->Set_PayToName(QStringLiteral("Õunapuu OÜ"));
    }

    // A document of the invoices; footer < 0 counts them.
    static IXMLE_Invoice document(const std::vector<Inv> &invoices, int footer = -1, bool withFooter = true,
        const QString &version = EInvoiceVersion)
    {
        IXMLE_Invoice root = GetE_Invoice(TXMLDocument::Create());
        IXMLHeader header = root->Get_Header();
        header->Set_Date(QStringLiteral("2024-03-05"));
        header->Set_FileId(QStringLiteral("F-1"));
        header->Set_Version(version);
        for (const Inv &inv : invoices)
            addInvoice(root, inv);
        if (withFooter) {
            // Two invoices with footer -1 give 2, while footer 5 gives 5, so a test can make a
            // count that disagrees with the document. The amount stays 12.50 whatever the invoices
            // add up to.
            root->Get_Footer()->Set_TotalNumberInvoices(quint32(footer < 0 ? int(invoices.size()) : footer));
            root->Get_Footer()->Set_TotalAmount(QStringLiteral("12.50"));
        }
        return root;
    }

    // A file the schema accepts, through the model's writer.
    QString writeValid(const QString &name, const std::vector<Inv> &invoices)
    {
        const QString path = dir.filePath(name);
        SaveE_Invoice(document(invoices), path);
        return path;
    }
    // Any document, as it stands.
    QString writeRaw(const QString &name, const IXMLE_Invoice &root)
    {
        const QString path = dir.filePath(name);
        // Goes round SaveE_Invoice, so a document with a wrong footer or version can be written
        // too.
        root.document()->SaveToFile(path);
        return path;
    }

    // Stores the document with a summary place; false on a refusal.
    bool store(const std::vector<Inv> &invoices, int origin, const QString &bookmark = QString())
    {
        QString summary;
        const bool ok = module->ImportEInvoice(document(invoices), origin, &summary, bookmark,
            origin == esOperator ? QStringLiteral("https://operaator.test/erp") : QStringLiteral("test.xml"));
        // A refusal also fails the test here, with the summary as its text. A test that expects a
        // refusal has to call ImportEInvoice itself.
        EXPECT_TRUE(ok) << summary.toStdString();
        return ok;
    }

    void setDocDir(const QString &folder)
    {
        TUTF8IniFile(dm->GetCompanyIniFileName())
            .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, folder);
    }

    db::Query &openList()
    {
        db::Query &list = module->quEArveImpList;
        // A list that is already open is not opened again. FetchAll then brings in the remaining
        // rows, so counting does not stop at the first ones fetched.
        if (!list.Active()) list.Open();
        list.FetchAll();
        return list;
    }

    testsupport::TempDir dir;
    // Declared before module, so that module is destroyed first even when closing() has not run.
    std::unique_ptr<TdmLaduMainData> md;
    std::unique_ptr<TdmEArveImp> module;
};

} // namespace earvesite
