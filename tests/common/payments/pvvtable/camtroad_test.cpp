// A camt.053 statement taken the way a user takes it: "Impordi" in the
// statement table, the definition chosen in its list, the file chosen,
// the lines posted with "Tee kanded", each payment landing on its payer's
// sub-account and invoice by the statement's reference or learnt name.

#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/docdesc/descbuilders.h"
#include "common/docdesc/vardata.h"
#include "common/finders/otsija.h"
#include "common/masterdata/ladumaindata.h"
#include "common/payments/pvvtable.h"
#include "common/registers/selectionlists.h"
#include "common/subledger/referencechoosers.h"
#include "common/subledger/references.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace
{

// A payment in: the bank debited, the payer's sub-account of 1200 credited
// with the invoice that the statement's reference or the payer's learnt
// name leads to.
QByteArray PaymentDesc()
{
    ContDesc desc;
    desc.Name = QStringLiteral("Laekumine");
    desc.Header.KandeKuupVar = QStringLiteral("TEHINGU_KUUP");
    desc.Header.KandeSelgitus = QStringLiteral("<#PARTNER#>");
    desc.Header.DefVal = QStringLiteral("EUR");
    ContVarGroup *head = AddGroup(desc, HeaderGroupName);
    AddVar(*head, QStringLiteral("TEHINGU_KUUP"), vtDate);
    AddVar(*head, QStringLiteral("SUMMA"), vtFloat);
    AddVar(*head, QStringLiteral("PARTNER"), vtText);
    AddVar(*head, QStringLiteral("KLIENDI_VIIDE"), vtText);
    AddRow(*head, QStringLiteral("Pank"), QStringLiteral("1000"))->Dsumma = QStringLiteral("SUMMA");
    TRowDesc *payer = AddRow(*head, QStringLiteral("Ostja"), QStringLiteral("1200"));
    payer->Ksumma = QStringLiteral("SUMMA");
    payer->Allkonto = QStringLiteral("$ALLK_PVV(PARTNER;KLIENDI_VIIDE;'1200')");
    payer->ViideVar = QStringLiteral("$ARVE_PVV(PARTNER;KLIENDI_VIIDE;'1200')");
    return desc.SaveToBytes();
}

// Two payments in on the company's account: 100.00 of "Ostja OÜ" with the
// reference of its invoice, 50.00 of "KAKS AS" with none.
QByteArray RoadStatement()
{
    const char *entry
        = "<Ntry><Amt Ccy=\"EUR\">%1</Amt><CdtDbtInd>CRDT</CdtDbtInd>"
          "<BookgDt><Dt>2024-03-04</Dt></BookgDt><AcctSvcrRef>%2</AcctSvcrRef>"
          "<NtryDtls><TxDtls><RltdPties><Dbtr><Nm>%3</Nm></Dbtr></RltdPties>%4</TxDtls></NtryDtls>"
          "</Ntry>\n";
    const QString entries = QString::fromUtf8(entry).arg(QStringLiteral("100.00"), QStringLiteral("R1"),
                                QStringLiteral("Ostja OÜ"),
                                QStringLiteral("<RmtInf><Strd><CdtrRefInf><Ref>V100</Ref></CdtrRefInf></Strd>"
                                               "</RmtInf>"))
        + QString::fromUtf8(entry).arg(
            QStringLiteral("50.00"), QStringLiteral("R2"), QStringLiteral("KAKS AS"), QString());
    return QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                      "<Document xmlns=\"urn:iso:std:iso:20022:tech:xsd:camt.053.001.02\"><BkToCstmrStmt>\n"
                      "<Stmt><Id>S1</Id><CreDtTm>2024-03-05T10:00:00</CreDtTm>"
                      "<Acct><Id><IBAN>EE471000001020145685</IBAN></Id></Acct>\n")
        + entries.toUtf8() + "</Stmt></BkToCstmrStmt></Document>\n";
}

// Company CRD: bank 1000, buyers 1200 (group 1) with "Ostja OÜ" (5, its
// invoice 40 with the reference V100) and "Kaks AS" (6, its invoice 41
// without one; learnt from the statement name "KAKS AS" often enough to be
// taken silently); the own
// account of the statement; the payment kind LAEK; the camt.053
// definition taking incoming lines as LAEK.
class CamtRoad : public companytest::CompanySuite<CamtRoad>
{
public:
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        addCompany({ .code = QStringLiteral("CRD"),
            .file = QStringLiteral("crd.fdb"),
            .seed = {
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Pank', 0)",
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Ostjad', 1)",
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', 5, 'Ostja OÜ')",
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1200', 6, 'Kaks AS')",
                "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID, KLIENDI_VIIDE) VALUES (40, 'V100', 5, "
                "1, "
                "'V100')",
                "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID) VALUES (41, 'Arve 41', 6, 1)",
                "INSERT INTO PVV_PART_VAST (PVV_PART_V_ID, PVV_PARTNER, ALLKONTO_NR, AKG_ID, KASUTATUD) "
                "VALUES (101, 'KAKS AS', 6, 1, 9)",
                "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD) VALUES (1, 'Pank', 'EE')",
                "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI) VALUES ('ARV', 'Arvelduskonto')",
                "INSERT INTO PANGAKONTOD (PKONTO_ID, IBAN, IBAN_IMP, PANK_ID, PK_LIIK_KOOD) VALUES (1, "
                "'EE471000001020145685', 'EE471000001020145685', 1, 'ARV')",
                "INSERT INTO KONTEERINGUD (KONT_ID, KONT_SISU, KONTO_NIMI) VALUES (1, "
                    + testsupport::hexLiteral(PaymentDesc()) + ", 'Laekumine')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, KONT_ID, KONT_OMA) VALUES ('LAEK', 1, 2)",
                "INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI, DLL_ID, PVV_VAHETABEL) VALUES (1, "
                "'camt.053 pangaväljavõte', 'CAMT053', 1)",
                "INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI, TEH_LIIK_KOOD) VALUES (1, 1, "
                "'*/*/*/C', 'LAEK')",
                "INSERT INTO IMP_TEHINGUD (IMP_TEH_ID, IMP_DEF_ID, SYS_NIMI) VALUES (2, 1, '*/*/*/D')",
            } });
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
        // What the finance program installs at start-up for these windows.
        registers::InstallSelectionLists();
        subledger::InstallReferenceWindows();
        // The library row as tolvar-admin stores it.
        const QByteArray library = testsupport::readAll(testsupport::builtFile("TEST_CAMT_LIBRARY"));
        ASSERT_FALSE(library.isEmpty());
        commonSql(QStringLiteral("DELETE FROM IMP_DLL WHERE DLL_ID = 'CAMT053'"));
        db::Query &q = dm->GeneralChart->quImpDll;
        if (!q.Active()) q.Open();
        q.Append();
        q.FieldByName(QStringLiteral("DLL_ID"))->setAsString(QStringLiteral("CAMT053"));
        q.FieldByName(QStringLiteral("DLL_NAME"))->setAsString(QStringLiteral("camt053.so"));
        q.FieldByName(QStringLiteral("DLL_VERSION"))->setAsInteger(1);
        q.FieldByName(QStringLiteral("DLL_BIN"))->setAsBytes(library);
        q.Post();
        dm->GeneralChart->trImpordid.Commit();
    }
    void TearDown() override
    {
        window.reset();
        CompanySuite::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        finder = std::make_unique<TdmOtsija>(*dm);
        ladu = std::make_unique<TdmLaduMainData>(*dm);
    }
    void closing() override
    {
        window.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ladu.reset();
        finder.reset();
    }

    QPushButton *button(const char *name) { return window->findChild<QPushButton *>(QLatin1String(name)); }

    ui::ScriptedUiService &script() { return **boxes; }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLaduMainData> ladu;
    std::unique_ptr<TfmPvvImpordiVahe> window;
};

TEST_F(CamtRoad, ImportedStatementIsPostedOntoThePayersInvoices)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("väljavõte.xml"));
    testsupport::writeAll(path, RoadStatement());

    TdmPvvImport &module = payments::PvvImportModule();
    window.reset(TfmListBaas::NewList<TfmPvvImpordiVahe>(nullptr, &module.trPvvImport, true, 0));
    QStringList offered;
    script().answerModal([&offered](QDialog &d) {
        auto &list = dynamic_cast<TfmLihtValikuList &>(d);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Pangaväljavõtte impordi valik"));
        db::DataSet *ds = list.GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            offered << ds->FieldByName(QStringLiteral("IMP_DEF_NIMI"))->AsString();
        ds->First();
        list.btOk->click();
    });
    script().answerFile(path).answerInput(QStringLiteral("märts"));
    button("btImpordi")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(offered, QStringList { QStringLiteral("camt.053 pangaväljavõte") });
    EXPECT_TRUE(script().messages().empty()) << qPrintable(script().texts().join('\n'));

    // The window shows the two lines, of the kind their side was given.
    db::DataSet *lines = window->GetDataSet();
    ASSERT_TRUE(lines->Active());
    lines->FetchAll();
    ASSERT_EQ(lines->RecordCount(), 2);
    for (lines->First(); !lines->Eof(); lines->Next())
        EXPECT_EQ(lines->FieldByName(QStringLiteral("TEH_LIIK_KOOD"))->AsString().trimmed(),
            QStringLiteral("LAEK"));

    // "Tee kanded", not shown, nothing posted before; the payment without a
    // reference has its invoice chosen among its payer's references.
    script().answer(ui::mrNo).answer(ui::mrNo).answerModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmArvedList &>(d);
        list.edNimi->setText(QStringLiteral("Arve 41"));
        list.DoSearch(list.edNimi);
        db::DataSet *refs = list.GetDataSet();
        ASSERT_TRUE(refs && refs->Active());
        ASSERT_TRUE(refs->Locate(QStringLiteral("ARVE_ID"), 41));
        list.btOk->click();
    });
    ASSERT_TRUE(button("btTeeKanded")->isEnabled());
    button("btTeeKanded")->click();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(script().messages().size(), 3u) << qPrintable(script().texts().join('\n'));
    EXPECT_TRUE(script().texts().back().startsWith(QStringLiteral("Konteeritud 2 rida, kanded nr ")))
        << qPrintable(script().texts().back());
    EXPECT_EQ(script().pendingAnswers(), 0u);

    const auto posted = rows(QStringLiteral(
        "SELECT R.PARTNER, K.ALLKONTO_NR, K.ARVE_ID, K.K_SUM, H.PARITOLU, H.KANDE_KUUP FROM PVV_READ R "
        "JOIN KANDE_HEAD H ON H.KANDE_NR = R.KANDE_NR AND H.STATE = 0 "
        "JOIN KANDE_READ K ON K.HEAD_ID = H.HEAD_ID AND K.KONTO_NR = '1200' ORDER BY R.PVV_REA_ID"));
    ASSERT_EQ(posted.size(), 2);
    EXPECT_EQ(posted[0][0].toString(), QStringLiteral("Ostja OÜ"));
    EXPECT_EQ(posted[0][1].toInt(), 5); // by the reference of invoice 40
    EXPECT_EQ(posted[0][2].toInt(), 40);
    EXPECT_DOUBLE_EQ(posted[0][3].toDouble(), 100.0);
    EXPECT_EQ(posted[1][0].toString(), QStringLiteral("KAKS AS"));
    EXPECT_EQ(posted[1][1].toInt(), 6); // by the learnt name
    EXPECT_EQ(posted[1][2].toInt(), 41);
    EXPECT_DOUBLE_EQ(posted[1][3].toDouble(), 50.0);
    for (const auto &p : posted) {
        EXPECT_EQ(p[4].toInt(), 21);
        EXPECT_EQ(p[5].toDate(), QDate(2024, 3, 4));
    }
}

} // namespace
