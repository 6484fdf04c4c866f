#pragma once

#include "common/dbcore/maindata.h"
#include "common/einvoiceimport/earveimp.h"
#include "common/finders/otsija.h"
#include "common/shell/inifiles.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QString>
#include <memory>

namespace earvematchsite
{

// The partner matching, the mapping rules and their window share company
// EARV: banks 1 (Swedbank, EE, BIC HABAEE2XXXX), 2 (Nordea Finland, FI, BIC
// NDEAFIHH) and 3 (SEB, EE, no BIC); partners 501 "Kütusemüük" (registry
// code 10000001, phone 5550001), 502 "Teenused" (10000002) and 503 "Vana"
// (10000003, with accounts of its own); and the rules of earvematch_test.
// Each test gets the finder and the e-invoice module over fresh modules;
// the finder's lists are the tests' stand-ins.
class EArveMatchSuite : public companytest::MasterDataSuite<EArveMatchSuite>
{
public:
    static void makeCompanies()
    {
        for (const char *sql : {
                 "INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU, ON_SEPA, ON_IBAN) VALUES ('EE', "
                 "'Eesti', 1, 1, 1)",
                 "INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU, ON_SEPA, ON_IBAN) VALUES ('FI', "
                 "'Soome', 1, 1, 1)",
             })
            commonSql(QString::fromUtf8(sql));
        QStringList seed;
        for (const char *sql : {
                 "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, RIIGI_KOOD, BIC) VALUES (1, '22', "
                 "'Swedbank', "
                 "'EE', 'HABAEE2XXXX')",
                 "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, RIIGI_KOOD, BIC) VALUES (2, NULL, "
                 "'Nordea "
                 "Finland', 'FI', 'NDEAFIHH')",
                 "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, RIIGI_KOOD) VALUES (3, '10', 'SEB', "
                 "'EE')",
                 "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) VALUES ('ARV', "
                 "'Arvelduskonto', 1)",
                 "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, REGNR, TEL, ISIKU_TYYP) VALUES (501, 'KM', "
                 "'Kütusemüük', "
                 "'10000001', '5550001', 0)",
                 "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, REGNR, ISIKU_TYYP) VALUES (502, 'TE', "
                 "'Teenused', '10000002', 0)",
                 "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, REGNR, TEL, ISIKU_TYYP) VALUES (503, 'VA', "
                 "'Vana', "
                 "'10000003', '5550003', 0)",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4000', 'Kütus')",
                 "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('4010', 'Õlid')",
             })
            seed << QString::fromUtf8(sql);
        addCompany({ .code = QStringLiteral("EARV"),
            .file = QStringLiteral("earv.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
        SetExeDir(site->dir());
    }
    void TearDown() override
    {
        MasterDataSuite::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        MasterDataSuite::opened();
        dmTolvarMainData = dm.get();
        finder = std::make_unique<TdmOtsija>(*dm);
        module = std::make_unique<TdmEArveImp>(*dm, *md);
    }
    void closing() override
    {
        module.reset();
        finder.reset();
        finders::ClearChoosers();
        dmTolvarMainData = nullptr;
        MasterDataSuite::closing();
    }

    // Statements and reads beside the datasets, in the base-data transaction.
    void exec(const QString &sql) const { pendingSql(sql); }
    QVariant pending(const QString &sql) const { return pendingValue(sql); }

    // The first invoice of an e-invoice document made of the invoice's own
    // elements (InvoiceParties, InvoiceInformation, InvoiceItem ...), read
    // as a stored invoice is.
    static IXMLInvoice invoiceOf(const QString &invoiceBody)
    {
        const QString xml = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                                           "<E_Invoice><Header><Date>2026-01-05</Date><FileId>1</FileId>"
                                           "<Version>1.11</Version></Header>"
                                           "<Invoice invoiceId=\"A1\" regNumber=\"12345678\">%1</Invoice>"
                                           "<Footer><TotalNumberInvoices>1</TotalNumberInvoices>"
                                           "<TotalAmount>1.00</TotalAmount></Footer></E_Invoice>")
                                .arg(invoiceBody);
        const IXMLDocument document = TXMLDocument::LoadFromXML(xml.toUtf8());
        document->Options = doKeepAsRead;
        return GetE_Invoice(document)->Get_Invoice()->Get_Item(0);
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmEArveImp> module;
};

} // namespace earvematchsite
