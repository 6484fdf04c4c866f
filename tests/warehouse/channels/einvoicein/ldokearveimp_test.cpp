// Received e-invoices made into purchase documents by Norvic, started on the
// demo company: "Dokumendid → E-arvete import", an invoice of the demo's
// wholesaler stored in the list, "Tee" on its row. The document window
// shows the document the invoice makes; only its save links the row, and a
// row is never made twice.

#include "common/dbcore/maindata.h"
#include "common/einvoice/einvoice.h"
#include "common/einvoiceimport/earveimp.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/operator/operatorstandin.h"
#include "tests/support/road/road.h"
#include "warehouse/channels/einvoicein/earveimplistladu.h"
#include "warehouse/channels/einvoicein/ldokearveimp.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include <QAction>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

#include <vector>

namespace einvoiceintest
{
namespace
{

// One item row of an invoice; empty texts are left out of the XML.
struct Item {
    QString description = QStringLiteral("Kaup");
    QString sum = QStringLiteral("100.00");
    QStringList amounts; // the ItemAmount of each ItemDetailInfo
    QString buyerCode, sellerCode;
    QStringList additions; // the AddSum of each Addition
    QString vatRate = QStringLiteral("24");
    QString vatId;
    QString vatCode; // the eakVatCode extension
};

struct Bill {
    QString number;
    QString type = QStringLiteral("DEB");
    QString date = QStringLiteral("2026-12-11");
    QString dueDate = QStringLiteral("2026-12-31");
    QString penalty;
    std::vector<Item> items = { Item {} };
};

class LDokEArveImp : public ::testing::Test
{
protected:
    void SetUp() override
    {
        norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
        seller = norvic
                     .companyRows(QStringLiteral("SELECT FIRST 1 PART_ID, REGNR FROM PARTNER WHERE "
                                                 "TYYP_KOOD = 1 AND NIMI STARTING WITH 'Hulgiladu'"))
                     .value(0);
        ASSERT_EQ(seller.size(), 2);
        road::companySql(
            QStringLiteral("INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, PART_ART_ID) VALUES "
                           "(NEXT VALUE FOR GEN_ART_HANKIJAD_ID, 'LAUD22', %1, 'HL-777')")
                .arg(seller.value(0).toInt()));
        norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("E-arvete import") });
        road::settle(50);
        list = qobject_cast<TfmEArveImpListLadu *>(norvic.activeWindow());
        ASSERT_NE(list, nullptr);
        list->cbAinultAktiivsed->setChecked(false);
        list->ApplyFilter();
        norvic.boxes().clearSeen();
    }
    void TearDown() override
    {
        for (const char *sql : {
                 "DELETE FROM ART_HANKIJAD WHERE PART_ART_ID = 'HL-777'",
                 "DELETE FROM E_ARVE_IMP WHERE INVOICE_ID STARTING WITH 'T-'",
                 "UPDATE L_DOK_HEAD SET STATE = 2 WHERE DOK_TEG_NR STARTING WITH 'T-'",
                 "DELETE FROM SETUP_PARAMS WHERE PARAM_NAME IN ('EAK_ERP_AUTH', 'EAK_ERP_URL')",
             })
            try {
                road::ownerCompanySql(QString::fromLatin1(sql));
            } catch (...) {
            }
        setKinds(QStringLiteral("E_ARVE"), QStringLiteral("OST"));
    }

    // The company's two kinds of e-invoices; empty: not set.
    static void setKinds(const QString &entryKind, const QString &documentKind)
    {
        road::ownerCompanySql(QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME IN "
                                             "('E_ARVE_XML_KONT_TEH_LIIK', 'E_ARVE_XML_LAODOK_TEH_LIIK')"));
        for (const auto &[name, value] : { std::pair { "E_ARVE_XML_KONT_TEH_LIIK", entryKind },
                 std::pair { "E_ARVE_XML_LAODOK_TEH_LIIK", documentKind } })
            if (!value.isEmpty())
                road::ownerCompanySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, "
                                                     "PARAM_STR_VALUE) VALUES ("
                                                     "'%1', '%2')")
                                          .arg(QLatin1String(name), value));
    }

    IXMLE_Invoice document(const Bill &bill) const
    {
        IXMLE_Invoice root = GetE_Invoice(TXMLDocument::Create());
        root->Get_Header()->Set_Date(bill.date);
        root->Get_Header()->Set_FileId(bill.number);
        root->Get_Header()->Set_Version(EInvoiceVersion);
        IXMLInvoice invoice = root->Get_Invoice()->Add();
        invoice->Set_invoiceId(bill.number);
        invoice->Set_regNumber(dmTolvarMainData->Company.REGNR.trimmed());
        const QString regNr = seller.value(1).toString().trimmed();
        invoice->Set_sellerRegnumber(regNr);
        invoice->Get_InvoiceParties()->Get_SellerParty()->Set_Name(QStringLiteral("Hulgiladu AS"));
        invoice->Get_InvoiceParties()->Get_SellerParty()->Set_RegNumber(regNr);
        invoice->Get_InvoiceParties()->Get_BuyerParty()->Set_Name(QStringLiteral("Demo"));
        IXMLInvoiceInformation information = invoice->Get_InvoiceInformation();
        information->Get_Type()->Set_type(bill.type);
        information->Set_DocumentName(QStringLiteral("Arve"));
        information->Set_InvoiceNumber(bill.number);
        information->Set_InvoiceContentText(QStringLiteral("Kaup laole"));
        information->Set_InvoiceDate(bill.date);
        if (!bill.dueDate.isEmpty()) information->Set_DueDate(bill.dueDate);
        IXMLInvoiceSumGroup sums = invoice->Get_InvoiceSumGroup()->Add();
        sums->Set_InvoiceSum(QStringLiteral("100.00"));
        if (!bill.penalty.isEmpty()) sums->Set_PenaltySum(bill.penalty);
        sums->Set_TotalSum(QStringLiteral("124.00"));
        sums->Set_Currency(QStringLiteral("EUR"));
        IXMLInvoiceItemGroup group = invoice->Get_InvoiceItem()->Get_InvoiceItemGroup()->Add();
        for (const Item &item : bill.items) {
            IXMLItemEntry entry = group->Get_ItemEntry()->Add();
            if (!item.sellerCode.isEmpty()) entry->Set_SellerProductId(item.sellerCode);
            if (!item.buyerCode.isEmpty()) entry->Set_BuyerProductId(item.buyerCode);
            entry->Set_Description(item.description);
            if (!item.vatCode.isEmpty()) {
                auto reserve = entry->Get_ItemReserve()->Add();
                reserve->Set_extensionId(QStringLiteral("eakVatCode"));
                reserve->Set_InformationContent(item.vatCode);
            }
            for (const QString &amount : item.amounts)
                entry->Get_ItemDetailInfo()->Add()->Set_ItemAmount(amount);
            entry->Set_ItemSum(item.sum);
            if (!item.vatRate.isEmpty()) {
                if (!item.vatId.isEmpty()) entry->Get_VAT()->Set_vatId(item.vatId);
                entry->Get_VAT()->Set_VATRate(item.vatRate);
                entry->Get_VAT()->Set_VATSum(QStringLiteral("0.00"));
            }
            for (const QString &addition : item.additions) {
                auto record = entry->Get_Addition()->Add();
                record->Set_addCode(QStringLiteral("DSC"));
                record->Set_AddContent(QStringLiteral("Allahindlus"));
                record->Set_AddSum(addition);
            }
        }
        root->Get_Footer()->Set_TotalNumberInvoices(1);
        root->Get_Footer()->Set_TotalAmount(QStringLiteral("124.00"));
        return root;
    }

    // Stores the invoice as an import does and stands the list on it.
    void store(const Bill &bill, int origin = esFile)
    {
        QString summary;
        ASSERT_TRUE(dmEArveImp->ImportEInvoice(document(bill), origin, &summary, QString(), "t.xml"))
            << summary.toStdString();
        standOn(bill.number);
    }
    void standOn(const QString &number)
    {
        db::DataSet &rows = *list->MasterDataSet();
        list->RunQuery();
        rows.FetchAll();
        ASSERT_TRUE(rows.Locate(QStringLiteral("INVOICE_ID"), number)) << number.toStdString();
    }

    // "Tee" on the current row; the new document's window, if one came.
    TfmLDokMDI *make()
    {
        road::click(*list, QStringLiteral("Tee"));
        road::settle(50);
        return qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    }

    int linkedHead(const QString &number) const
    {
        return value(
            QStringLiteral("SELECT coalesce(L_DOK_HEAD_ID, 0) FROM E_ARVE_IMP WHERE INVOICE_ID = '%1'")
                .arg(number));
    }
    // Documents of the invoice that are valid or new.
    int liveDocuments(const QString &number) const
    {
        return value(
            QStringLiteral("SELECT count(*) FROM L_DOK_HEAD WHERE DOK_TEG_NR = '%1' AND STATE IN (0, 5)")
                .arg(number));
    }
    // The document windows open in Norvic.
    int documentWindows() const { return int(norvic.main().findChildren<TfmLDokMDI *>().size()); }
    int value(const QString &sql) const { return norvic.companyRows(sql).value(0).value(0).toInt(); }
    int vatIdOfCode(const QString &code) const
    {
        return value(QStringLiteral("SELECT FIRST 1 KM_ID FROM KM_MAARAD WHERE KOOD = '%1'").arg(code));
    }

    // The rows of the window's document: article, text, quantity, price,
    // sum, discounted sum, VAT id.
    static QStringList documentRows(TfmLDokMDI &window)
    {
        QStringList out;
        db::DataSet &rows = window.Desktop()->quLDokRead;
        for (rows.First(); !rows.Eof(); rows.Next()) {
            const auto text = [&rows](const char *name) {
                const db::Field *f = rows.FindField(QLatin1String(name));
                return f && !f->IsNull() ? f->AsString().trimmed() : QString();
            };
            const auto number = [&rows](const char *name) {
                const db::Field *f = rows.FindField(QLatin1String(name));
                return QString::number(f && !f->IsNull() ? f->AsFloat() : 0.0, 'f', 2);
            };
            out << QStringList { text("ART_ID"), text("LISASTR"), number("KOGUS"), number("HIND_VAL"),
                number("KOKKU_VAL"), number("KOKKU_SOOD_VAL"), text("KM_ID") }
                       .join(QLatin1Char('|'));
        }
        return out;
    }
    static QString headText(TfmLDokMDI &window, const char *name)
    {
        const db::Field *f = window.Desktop()->quLDokHead.FindField(QLatin1String(name));
        return f && !f->IsNull() ? f->AsString().trimmed() : QString();
    }

    road::Norvic norvic;
    TfmEArveImpListLadu *list = nullptr;
    QVariantList seller;
};

// The invoice's head and items as the document takes them: the buyer's code
// is the article, an unknown one is reported and the seller's code found
// among the wholesaler's supplier codes; the quantity is the sum of the
// details or 1, the price the sum over it, the discounted sum takes the
// additions; the VAT code extension names the rate, else kind and rate do;
// a penalty is a row of its own. The window shows the invoice's panel and
// the list waits; cancelling leaves no document and no link.
TEST_F(LDokEArveImp, InvoiceBecomesAPurchaseDocumentThatOnlyItsSaveLinks)
{
    setKinds(QString(), QStringLiteral("OST"));
    Bill bill { .number = QStringLiteral("T-ROWS"), .penalty = QStringLiteral("5.00") };
    bill.items = {
        { .description = QStringLiteral("Pruss"),
            .amounts = { QStringLiteral("1.5"), QStringLiteral("0.5") },
            .buyerCode = QStringLiteral("PRUSS50") },
        { .description = QStringLiteral("Laud"),
            .sum = QStringLiteral("40.00"),
            .buyerCode = QStringLiteral("EIOLE"),
            .sellerCode = QStringLiteral("HL-777") },
        { .description = QStringLiteral("Allahinnatud"),
            .additions = { QStringLiteral("-4"), QStringLiteral("-6") } },
        { .description = QStringLiteral("Koodiga"),
            .sum = QStringLiteral("10.00"),
            .vatRate = QStringLiteral("0"),
            .vatCode = QStringLiteral("24") },
    };
    store(bill);
    norvic.boxes().answer(QStringLiteral("OK"));
    TfmLDokMDI *window = make();
    ASSERT_NE(window, nullptr) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(norvic.boxes().seenTexts().value(0).section(QStringLiteral(": "), -2),
        QStringLiteral("Viga: Tundmatu artiklikood 'EIOLE'"));

    const QString vat24 = QString::number(vatIdOfCode(QStringLiteral("24")));
    // The company's tax-exempt rate, which the penalty takes.
    const int exemptId = value(
        QStringLiteral("SELECT FIRST 1 KM_ID FROM KM_MAARAD WHERE KM_LIIK = 1 AND UPPER(RIIGI_KOOD) = 'EE' "
                       "ORDER BY KM_ID"));
    ASSERT_GT(exemptId, 0);
    const QString taxExempt = QString::number(exemptId);
    EXPECT_EQ(documentRows(*window),
        (QStringList { QStringLiteral("PRUSS50|Pruss|2.00|50.00|100.00|100.00|") + vat24,
            QStringLiteral("LAUD22|Laud|1.00|40.00|40.00|40.00|") + vat24,
            QStringLiteral("|Allahinnatud|1.00|100.00|100.00|90.00|") + vat24,
            QStringLiteral("|Koodiga|1.00|10.00|10.00|10.00|") + vat24,
            QStringLiteral("|Viivis/trahv|1.00|5.00|5.00|5.00|") + taxExempt }));
    EXPECT_EQ(headText(*window, "PART_ID"), seller.value(0).toString());
    EXPECT_EQ(headText(*window, "DOK_TEG_NR"), QStringLiteral("T-ROWS"));
    EXPECT_EQ(headText(*window, "DOK_TEG_NIMI"), QStringLiteral("Arve"));
    EXPECT_EQ(headText(*window, "SELGITUS"), QStringLiteral("Kaup laole"));
    EXPECT_EQ(
        window->Desktop()->quLDokHead.FieldByName(QStringLiteral("DOK_KUUP"))->AsDate(), QDate(2026, 12, 11));
    EXPECT_EQ(window->Desktop()->quLDokHead.FieldByName(QStringLiteral("MAKSETAHTAEG"))->AsDate(),
        QDate(2026, 12, 31));

    EXPECT_EQ(list->panEArveInfo->parentWidget(), window);
    EXPECT_TRUE(list->panEArveInfo->isVisibleTo(window));
    EXPECT_TRUE(list->panEArveInfo->text().contains(QStringLiteral("Alusdokument (e-arve)")));
    EXPECT_FALSE(list->isEnabled());
    EXPECT_EQ(linkedHead(QStringLiteral("T-ROWS")), 0) << "nothing is linked before the save";

    road::click(*window, QStringLiteral("Tühista"));
    road::settle(50);
    EXPECT_EQ(linkedHead(QStringLiteral("T-ROWS")), 0);
    EXPECT_EQ(liveDocuments(QStringLiteral("T-ROWS")), 0);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->panEArveInfo->parentWidget(), list) << "the panel comes back, not gone with the window";
    EXPECT_EQ(dmEArveImp->LDokHeadId, 0);
}

// A credit invoice turns quantities and sums, never the price; its window
// closed unsaved links nothing and gives the list back.
TEST_F(LDokEArveImp, CreditInvoiceTurnsTheSigns)
{
    setKinds(QString(), QStringLiteral("OST"));
    Bill bill {
        .number = QStringLiteral("T-CRE"), .type = QStringLiteral("CRE"), .penalty = QStringLiteral("3.00")
    };
    bill.items = { { .description = QStringLiteral("Tagastus"),
        .amounts = { QStringLiteral("2") },
        .buyerCode = QStringLiteral("PRUSS50") } };
    store(bill);
    TfmLDokMDI *window = make();
    ASSERT_NE(window, nullptr);
    const QStringList rows = documentRows(*window);
    ASSERT_EQ(rows.size(), 2) << rows.join(QLatin1Char('\n')).toStdString();
    SCOPED_TRACE(rows.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(rows[0].startsWith(QStringLiteral("PRUSS50|Tagastus|-2.00|50.00|-100.00|-100.00|")));
    EXPECT_TRUE(rows[1].startsWith(QStringLiteral("|Viivis/trahv|-1.00|3.00|-3.00|-3.00|")));

    // Closed unsaved, the window's going ends the wait.
    norvic.boxes().answer(QStringLiteral("Jah"));
    window->FrameWindow()->close();
    road::settle(100);
    EXPECT_EQ(documentWindows(), 0) << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(linkedHead(QStringLiteral("T-CRE")), 0);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(list->panEArveInfo->parentWidget(), list);
    EXPECT_EQ(dmEArveImp->LDokHeadId, 0);
}

// Which settings make a document, ask first or refuse.
TEST_F(LDokEArveImp, TheSettingsDecideWhetherToMakeAskOrRefuse)
{
    const QString missing = QStringLiteral(
        "Toimingu tehinguliik määramata (seadistusparameetrid E_ARVE_XML_KONT_TEH_LIIK ja "
        "E_ARVE_XML_LAODOK_TEH_LIIK).\nProbleemi lahendamiseks palun võtke ühendust Tolvar kasutajatoega.");
    const struct {
        const char *entryKind, *documentKind;
        const char *answer; // the question's button; null: no question
        QString box; // the box shown; empty: none
        bool made;
    } cases[] = {
        { "E_ARVE", "", nullptr, QStringLiteral("E-arveid konteerida saab ainult finantsmoodulis"), false },
        { "", "", nullptr, missing, false },
        { "E_ARVE", "OST", "Loobu", QString(), false },
        { "E_ARVE", "OST", "OK", QString(), true },
        { "", "OST", nullptr, QString(), true },
    };
    store({ .number = QStringLiteral("T-SET") });
    for (const auto &c : cases) {
        SCOPED_TRACE(QStringLiteral("%1/%2")
                         .arg(QLatin1String(c.entryKind), QLatin1String(c.documentKind))
                         .toStdString());
        setKinds(QLatin1String(c.entryKind), QLatin1String(c.documentKind));
        norvic.boxes().clearSeen();
        if (c.answer) norvic.boxes().answer(QLatin1String(c.answer));
        if (!c.box.isEmpty()) norvic.boxes().answer(QStringLiteral("OK"));
        TfmLDokMDI *window = make();
        QStringList expected;
        if (c.answer) expected << QStringLiteral("E-arved: Koostame laodokumendi?");
        if (!c.box.isEmpty()) expected << c.box;
        QStringList seen = norvic.boxes().seenTexts();
        if (!c.answer)
            for (QString &text : seen)
                text = text.section(QStringLiteral(": "), 1);
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(window != nullptr, c.made);
        EXPECT_EQ(norvic.boxes().pending(), 0);
        if (window) {
            road::click(*window, QStringLiteral("Tühista"));
            road::settle(50);
        }
        EXPECT_TRUE(list->isEnabled());
    }
}

// Errors while making the document are shown with "Viga: " and leave no
// document behind: an unknown VAT code, an invoice in a locked period.
TEST_F(LDokEArveImp, AFailedDocumentLeavesNothing)
{
    setKinds(QString(), QStringLiteral("OST"));
    store({ .number = QStringLiteral("T-VAT"), .items = { { .vatCode = QStringLiteral("ZZ") } } });
    norvic.boxes().answer(QStringLiteral("OK"));
    EXPECT_EQ(make(), nullptr);
    EXPECT_EQ(norvic.boxes().seenTexts().value(0).section(QStringLiteral(": "), -2),
        QStringLiteral("Viga: Tundmatu km-kood 'ZZ'"));
    EXPECT_EQ(documentWindows(), 0);
    EXPECT_EQ(liveDocuments(QStringLiteral("T-VAT")), 0);
    EXPECT_TRUE(list->isEnabled());

    norvic.boxes().clearSeen();
    const QDate before = dmTolvarMainData->ModuleLockDates[1];
    dmTolvarMainData->ModuleLockDates[1] = QDate(2026, 11, 30);
    store({ .number = QStringLiteral("T-LOCK"), .date = QStringLiteral("2026-11-20") });
    norvic.boxes().answer(QStringLiteral("OK"));
    TfmLDokMDI *window = make();
    dmTolvarMainData->ModuleLockDates[1] = before;
    EXPECT_EQ(window, nullptr);
    const QString seen = norvic.boxes().seenTexts().value(0);
    EXPECT_TRUE(
        seen.contains(QStringLiteral("Viga: Periood kuni")) && seen.contains(QStringLiteral("lukustatud")))
        << seen.toStdString();
    EXPECT_EQ(liveDocuments(QStringLiteral("T-LOCK")), 0);
    EXPECT_EQ(documentWindows(), 0);
}

// Saving the document links the row and shows its number; "Tee" again, or
// while the document still waits, makes no second one; a link that another
// user wrote meanwhile counts although the list's row is older; the row
// opens its document; a save of another document links nothing.
TEST_F(LDokEArveImp, TeeTwiceMakesNoSecondDocument)
{
    setKinds(QString(), QStringLiteral("OST"));
    store({ .number = QStringLiteral("T-TWICE"), .items = { { .buyerCode = QStringLiteral("PRUSS50") } } });
    TfmLDokMDI *window = make();
    ASSERT_NE(window, nullptr);

    // The list waits disabled, but "Tee" reached it all the same.
    list->setEnabled(true);
    road::click(*list, QStringLiteral("Tee"));
    road::settle(50);
    EXPECT_EQ(norvic.activeWindow(), window) << "the waiting window comes forward";
    EXPECT_EQ(documentWindows(), 1);
    list->setEnabled(false);

    road::click(*window, QStringLiteral("Sobib"));
    road::settle(50);
    const int head = window->HeadId();
    ASSERT_GT(head, 0);
    EXPECT_EQ(linkedHead(QStringLiteral("T-TWICE")), head);
    EXPECT_TRUE(list->isEnabled());
    const int number
        = value(QStringLiteral("SELECT DOK_NR FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(head));
    EXPECT_EQ(list->MasterDataSet()->FieldByName(QStringLiteral("L_DOK_NR"))->AsInteger(), number);

    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    make();
    EXPECT_EQ(
        norvic.boxes().seenTexts(), QStringList { QStringLiteral("E-arved: Laodokument on juba tehtud") });
    EXPECT_EQ(liveDocuments(QStringLiteral("T-TWICE")), 1);
    EXPECT_EQ(documentWindows(), 1);

    // Another user's link, unseen by the list.
    store({ .number = QStringLiteral("T-OTHER") });
    road::companySql(
        QStringLiteral("UPDATE E_ARVE_IMP SET L_DOK_HEAD_ID = %1 WHERE INVOICE_ID = 'T-OTHER'").arg(head));
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    make();
    EXPECT_EQ(
        norvic.boxes().seenTexts(), QStringList { QStringLiteral("E-arved: Laodokument on juba tehtud") });
    EXPECT_EQ(liveDocuments(QStringLiteral("T-OTHER")), 0);
    EXPECT_EQ(documentWindows(), 1);

    window->FrameWindow()->close();
    road::settle(50);
    standOn(QStringLiteral("T-TWICE"));
    list->mnuAvaDokument->trigger();
    road::settle(50);
    auto *opened = qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
    ASSERT_NE(opened, nullptr);
    EXPECT_EQ(opened->HeadId(), head);

    // Another document confirmed in a window the list is linked to ends the
    // wait of the one made, without linking either.
    store({ .number = QStringLiteral("T-DIFF") });
    TfmLDokMDI *made = make();
    ASSERT_NE(made, nullptr);
    ASSERT_NE(made, opened);
    list->LinkedWindowNotify(opened, 2);
    EXPECT_EQ(linkedHead(QStringLiteral("T-DIFF")), 0);
    EXPECT_TRUE(list->isEnabled());
    EXPECT_EQ(dmEArveImp->LDokHeadId, 0);
    road::click(*made, QStringLiteral("Tühista"));
    road::settle(50);
    EXPECT_EQ(linkedHead(QStringLiteral("T-DIFF")), 0);
}

// "Tee kõik" stays off and the cost-account rules are not offered; a second
// "E-arvete import" shows the same list.
TEST_F(LDokEArveImp, TheWarehouseListMakesOneRowAtATime)
{
    store({ .number = QStringLiteral("T-LIST") });
    EXPECT_TRUE(list->btKonteeri->isEnabled());
    EXPECT_FALSE(list->btKonteeriKoik->isEnabled());
    EXPECT_FALSE(list->mnuEArveImpVasted->isVisible());
    TdmEArveImp *module = dmEArveImp;
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("E-arvete import") });
    road::settle(50);
    EXPECT_EQ(norvic.activeWindow(), list);
    EXPECT_EQ(dmEArveImp, module);
}

// A row from the operator reports its document's number when the document
// is saved.
TEST_F(LDokEArveImp, OperatorRowReportsTheDocumentNumber)
{
    operatorstandin::OperatorStandIn server;
    road::ownerCompanySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES "
                                         "('EAK_ERP_AUTH', 'salajane')"));
    road::ownerCompanySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES "
                                         "('EAK_ERP_URL', '%1')")
                              .arg(server.url()));
    server.setAnswer(QStringLiteral("BuyInvoiceRegistered"),
        operatorstandin::Reply(
            "<erp:BuyInvoiceRegisteredResponse><erp:ErrorCode>0</erp:ErrorCode><erp:Message/>"
            "</erp:BuyInvoiceRegisteredResponse>"));
    setKinds(QString(), QStringLiteral("OST"));
    store({ .number = QStringLiteral("T-OP") }, esOperator);
    TfmLDokMDI *window = make();
    ASSERT_NE(window, nullptr);
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(50);
    const int number = value(
        QStringLiteral("SELECT DOK_NR FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(window->HeadId()));
    ASSERT_GT(number, 0);
    EXPECT_EQ(operatorstandin::BodyShape(server.last(QStringLiteral("BuyInvoiceRegistered")).body),
        QStringLiteral(R"(op:BuyInvoiceRegisteredRequest[authPhrase="salajane"]{op:RegisteredInvoice)"
                       R"([invoiceId="T-OP"]{op:ErpDocumentNumber"%1"}})")
            .arg(number));
}

} // namespace
} // namespace einvoiceintest
