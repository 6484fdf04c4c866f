/*
 * Checks the payment order writer from its construction to the bytes on disk, for the ISO XML, SEB
 * and fixed-width text formats. Most tests take one path: the fixture makes a writer on a
 * temporary folder, a ready payment is altered and added, and the saved file is read back and
 * compared by XPath, by column or as whole text. Refusals arrive as EAppError, from the
 * constructor, from AddPayment or from Save depending on what is wrong, and several tests pin the
 * wording. The schema is set through a free function outside the writer, so the fixture selects it
 * before a test and resets it after.
 */
#include "common/payments/paymentorderfile.h"
#include "common/payments/sepaschema.h"
#include "common/shell/helperfun.h"
#include "platform/rtl/codepage.h"
#include "tests/support/paymentxml.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <limits>

using namespace payments;

namespace
{

// The writer's default account. At 20 characters it fills the account field of TH6 and is too long
// for the 16 of TH5, so TH5 tests that save a file pass a domestic number instead.
const QString OwnIban = QStringLiteral("EE152200221234567897");
const QString PartnerIban = QStringLiteral("EE852200001112345678");

rtl::TDateTime day(int offset)
{
    return rtl::toDateTime(QDate::currentDate().addDays(offset));
}
// The day as file names and message identifiers spell it. The fixed-width records use yyMMdd
// instead.
QString today()
{
    return QDate::currentDate().toString(QStringLiteral("yyyyMMdd"));
}

// A payment the ISO format accepts as it stands. Priority, charges, reference and bank code keep
// the defaults of the struct; tests of the fixed-width formats set the bank code and a shorter
// account where they need them.
TMakseKorrMakse payment(double amount, rtl::TDateTime date, int number)
{
    TMakseKorrMakse p;
    p.RecipientAccount = PartnerIban;
    p.AccountIsIban = true;
    p.CreditorName = QStringLiteral("Tarnija OÜ");
    p.CreditorBic = QStringLiteral("HABAEE2X");
    p.Explanation = QStringLiteral("Arve 101");
    p.DocumentNumber = number;
    p.ExecutionDate = date;
    p.Currency = QStringLiteral("EUR");
    p.Amount = amount;
    return p;
}

class PaymentOrderFile : public ::testing::Test
{
protected:
    // The prefix has blanks on both sides on purpose: the names expected below begin with
    // "FIRMA-", so they also prove that it is trimmed.
    void SetUp() override
    {
        ASSERT_TRUE(folder.isValid());
        place.Folder = folder.path();
        place.Prefix = QStringLiteral(" FIRMA ");
        UseSourceTreeSepaSchema();
    }
    // One test points the schema at a missing file. The reset keeps that setting from outliving
    // the test.
    void TearDown() override { SetSepaSchemaFile(QString()); }

    // The writer is given the address of the fixture's place, so it must not outlive the fixture.
    // Bank 767 suits the ISO, TH5 and TH6 formats; SEB tests pass 401.
    std::unique_ptr<TMakseKorrExp> writer(int format, int bank = 767, bool foreign = false,
        const QString &account = OwnIban, const QString &name = QStringLiteral("Meie Firma AS"),
        const QString &regNr = QStringLiteral("10000018"), const QString &bic = QStringLiteral("HABAEE2X"))
    {
        return std::make_unique<TMakseKorrExp>(
            format, bank, foreign, QStringLiteral("EE"), name, regNr, bic, account, &place);
    }
    // FileName is settled when the writer is made, so it can be read after Save. A refusal by Save
    // passes through to the test as EAppError.
    QByteArray saved(TMakseKorrExp &w)
    {
        w.Save();
        return testsupport::readAll(w.FileName);
    }

    // Deleted with its files when the fixture goes. GoogleTest makes a new fixture for each test,
    // so file counters start again at 001.
    QTemporaryDir folder;
    TMakseKorrPlace place;
};

TEST_F(PaymentOrderFile, BanksOfferTheirFormatsWithIsoFirst)
{
    struct {
        int bank;
        const char *list;
        int count;
    } cases[] = {
        { 0, "ISO_XML", 1 },
        { 555, "ISO_XML", 1 },
        { 767, "ISO_XML,TH5,TH6_IBAN", 3 },
        { 401, "ISO_XML,SEB", 2 },
        { 690, "ISO_XML,TH5,TH6_IBAN", 3 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.bank);
        // Starts with an entry of its own, to show that the list is replaced and not added to.
        QStringList list { QStringLiteral("old") };
        EXPECT_TRUE(TMakseKorrExp::FillFormatList(&list, c.bank));
        EXPECT_EQ(list.join(QLatin1Char(',')), QString::fromLatin1(c.list));
        int mask = 0, def = 0;
        EXPECT_EQ(TMakseKorrExp::GetBankFormats(c.bank, mask, def), c.count);
        EXPECT_EQ(def, FormatIsoXml);
        // The position in the list is what the user's choice comes back as, so FillFormatList and
        // FormatOfChoice must keep the same order. Each position is turned into a format and back
        // into its name.
        for (int i = 0; i < list.size(); ++i)
            EXPECT_EQ(TMakseKorrExp::FormatName(TMakseKorrExp::FormatOfChoice(i, c.bank)), list.at(i));
        // A position just past the end is answered with 0 and not with some other format.
        EXPECT_EQ(TMakseKorrExp::FormatOfChoice(list.size(), c.bank), 0);
    }
    // A caller may pass no list and ask only for the result.
    EXPECT_TRUE(TMakseKorrExp::FillFormatList(nullptr, 767));
    // The three answers are distinct levels, 0 for TH5, 1 for SEB and 2 for ISO XML, so the result
    // cannot be treated as a plain yes or no.
    EXPECT_EQ(TMakseKorrExp::IbanRequirement(FormatTH5), 0);
    EXPECT_EQ(TMakseKorrExp::IbanRequirement(FormatSeb), 1);
    EXPECT_EQ(TMakseKorrExp::IbanRequirement(FormatIsoXml), 2);
    EXPECT_TRUE(TMakseKorrExp::NeedsBankCodes(FormatTH6Iban));
    EXPECT_FALSE(TMakseKorrExp::NeedsBankCodes(FormatSeb));
    EXPECT_FALSE(TMakseKorrExp::SeparateForeignFile(FormatIsoXml));
    EXPECT_TRUE(TMakseKorrExp::SeparateForeignFile(FormatSeb));
}

TEST_F(PaymentOrderFile, NamesTakeTheFirstFreeCounter)
{
    // The blank in the account is dropped from the file name and from the message identifier.
    auto first = writer(FormatIsoXml, 767, false, QStringLiteral("EE00 ACCOUNT"));
    EXPECT_EQ(
        first->FileName, folder.filePath(QStringLiteral("FIRMA-swed-EE00ACCOUNT-%1-001.xml").arg(today())));
    // The identifier carries the same counter as the file name but without leading zeros: 001 in
    // the name is 1 here.
    EXPECT_EQ(first->MessageIdentifier(), QStringLiteral("EE00ACCOUNT-%1-1").arg(today()));
    // Making a writer creates no file, so the names have to be occupied by hand before the next
    // writer moves on to 003.
    testsupport::writeAll(first->FileName, "taken");
    testsupport::writeAll(
        folder.filePath(QStringLiteral("FIRMA-swed-EE00ACCOUNT-%1-002.xml").arg(today())), "taken");
    auto third = writer(FormatIsoXml, 767, false, QStringLiteral("EE00 ACCOUNT"));
    EXPECT_EQ(
        third->FileName, folder.filePath(QStringLiteral("FIRMA-swed-EE00ACCOUNT-%1-003.xml").arg(today())));
    EXPECT_EQ(third->MessageIdentifier(), QStringLiteral("EE00ACCOUNT-%1-3").arg(today()));

    // A text file of foreign payments; a bank outside the table has no word.
    EXPECT_EQ(QFileInfo(writer(FormatTH5, 767, true, QStringLiteral("221234567897"))->FileName).fileName(),
        QStringLiteral("FIRMA-swed-221234567897-%1-v-001.txt").arg(today()));
    // Without a bank word its hyphen goes as well, so the account follows the prefix directly. The
    // name above shows the "-v" that a foreign text file gets before its counter.
    EXPECT_EQ(QFileInfo(writer(FormatIsoXml, 123)->FileName).fileName(),
        QStringLiteral("FIRMA-%1-%2-001.xml").arg(OwnIban, today()));
}

TEST_F(PaymentOrderFile, NordeaNamesStayWithinFortyCharacters)
{
    auto w = writer(FormatIsoXml, 801, false, QStringLiteral("EE382200221020145685"));
    const QString name = QFileInfo(w->FileName).fileName();
    // "FIRMA-nordea-" takes 13 characters, the hyphen and date 9 and "-001.xml" 8, which leaves 10
    // of the 40 for the account. Of EE382200221020145685 the last ten, 1020145685, remain.
    EXPECT_EQ(name.size(), 40);
    // The account gives way from its left.
    EXPECT_EQ(name, QStringLiteral("FIRMA-nordea-1020145685-%1-001.xml").arg(today()));
}

TEST_F(PaymentOrderFile, IsoPaymentsAreGroupedByExecutionDate)
{
    auto w = writer(FormatIsoXml);
    // The third payment goes back to the day of the first after another day has come between, so
    // grouping must look beyond the previous payment. The groups come to 100.25 for two payments
    // and 100.50 for one, 200.75 in all.
    w->AddPayment(payment(100.00, day(1), 7));
    w->AddPayment(payment(100.50, day(2), 8));
    w->AddPayment(payment(0.25, day(1), 9));
    const PaymentXml xml(saved(*w));
    ASSERT_TRUE(xml.ok());
    EXPECT_EQ(xml.text(QStringLiteral("//p:GrpHdr/p:NbOfTxs")), QStringLiteral("3"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:GrpHdr/p:CtrlSum")), QStringLiteral("200.75"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:GrpHdr/p:InitgPty/p:Nm")), QStringLiteral("Meie Firma AS"));
    EXPECT_EQ(xml.count(QStringLiteral("//p:PmtInf")), 2);
    EXPECT_EQ(xml.text(QStringLiteral("//p:PmtInf[1]/p:PmtInfId")), QStringLiteral("1"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:PmtInf[1]/p:NbOfTxs")), QStringLiteral("2"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:PmtInf[1]/p:CtrlSum")), QStringLiteral("100.25"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:PmtInf[2]/p:PmtInfId")), QStringLiteral("2"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:PmtInf[2]/p:NbOfTxs")), QStringLiteral("1"));
    // Amounts are written without trailing zeros: 100.50 becomes 100.5, and 100.00 becomes 100.
    EXPECT_EQ(
        xml.text(QStringLiteral("//p:PmtInf[2]/p:CdtTrfTxInf/p:Amt/p:InstdAmt")), QStringLiteral("100.5"));
    EXPECT_EQ(
        xml.text(QStringLiteral("//p:PmtInf[1]/p:CdtTrfTxInf[1]/p:Amt/p:InstdAmt")), QStringLiteral("100"));
    // The document number becomes the end-to-end identifier. Finding 9 in second place shows that
    // payments keep the order of adding inside their group.
    EXPECT_EQ(
        xml.text(QStringLiteral("//p:PmtInf[1]/p:CdtTrfTxInf[2]/p:PmtId/p:EndToEndId")), QStringLiteral("9"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:PmtInf[1]/p:Dbtr/p:Id/p:OrgId/p:Othr/p:Id")),
        QStringLiteral("10000018"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:PmtInf[1]/p:DbtrAcct/p:Id/p:IBAN")), OwnIban);
    EXPECT_EQ(
        xml.text(QStringLiteral("//p:PmtInf[1]/p:DbtrAgt/p:FinInstnId/p:BIC")), QStringLiteral("HABAEE2X"));
    EXPECT_EQ(ValidateSepaXml(testsupport::readAll(w->FileName)), QString());
}

TEST_F(PaymentOrderFile, IsoTransferDetails)
{
    // The three payments share one execution day and so one group, which lets the XPath index
    // below stand for the order of adding.
    auto w = writer(FormatIsoXml);
    TMakseKorrMakse plain = payment(10, day(0), 1);
    plain.Reference.clear();
    w->AddPayment(plain);

    // Has neither explanation nor BIC, to show which elements are left out and which stay empty.
    TMakseKorrMakse bare = payment(20, day(0), 2);
    bare.Explanation.clear();
    bare.CreditorBic.clear();
    w->AddPayment(bare);

    // Fills the optional fields, and pays a person into an account that is not an IBAN.
    TMakseKorrMakse full = payment(30, day(0), 3);
    full.Priority = 3;
    full.Charges = 2;
    full.Reference = QStringLiteral("1234561");
    full.AccountHolderName = QStringLiteral("Mari Maasikas");
    full.CreditorId = QStringLiteral("37605030299");
    full.CreditorIsPerson = true;
    full.CreditorCountry = QStringLiteral("FI");
    full.CreditorAddress = QStringLiteral("Mannerheimintie 1, Helsinki");
    full.RegulatoryCode = QStringLiteral("211");
    full.CreditorBankCountry = QStringLiteral("FI");
    full.CreditorBankName = QStringLiteral("Nordea Bank Abp");
    full.RecipientAccount = QStringLiteral("12345");
    full.AccountIsIban = false;
    w->AddPayment(full);

    const PaymentXml xml(saved(*w));
    const QString tx = QStringLiteral("//p:CdtTrfTxInf[%1]/");
    // With priority and charges left at their defaults, neither element is written.
    EXPECT_EQ(xml.count(tx.arg(1) + QStringLiteral("p:ChrgBr")), 0);
    EXPECT_EQ(xml.count(tx.arg(1) + QStringLiteral("p:PmtTpInf")), 0);
    EXPECT_EQ(xml.text(tx.arg(1) + QStringLiteral("p:RmtInf/p:Ustrd")), QStringLiteral("Arve 101"));
    EXPECT_EQ(xml.count(tx.arg(1) + QStringLiteral("p:RmtInf/p:Strd")), 0);
    // Without explanation and reference the remittance element is still there, but has no
    // children.
    EXPECT_EQ(xml.count(tx.arg(2) + QStringLiteral("p:RmtInf")), 1);
    EXPECT_EQ(xml.count(tx.arg(2) + QStringLiteral("p:RmtInf/*")), 0);
    // With no BIC and no bank name there is nothing to say about the creditor's bank, so the whole
    // element is left out.
    EXPECT_EQ(xml.count(tx.arg(2) + QStringLiteral("p:CdtrAgt")), 0);
    EXPECT_EQ(xml.text(tx.arg(2) + QStringLiteral("p:Amt/p:InstdAmt/@Ccy")), QStringLiteral("EUR"));

    // Priority 3 becomes EXPR and charges 2 become DEBT.
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:PmtTpInf/p:LclInstrm/p:Prtry")), QStringLiteral("EXPR"));
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:ChrgBr")), QStringLiteral("DEBT"));
    // The account's holder is paid; the partner opens the details.
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:Cdtr/p:Nm")), QStringLiteral("Mari Maasikas"));
    EXPECT_EQ(
        xml.text(tx.arg(3) + QStringLiteral("p:RmtInf/p:Ustrd")), QStringLiteral("Tarnija OÜ. Arve 101"));
    // CreditorIsPerson puts the identifier under PrvtId; the debtor company's own code is found
    // under OrgId in the grouping test.
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:Cdtr/p:Id/p:PrvtId/p:Othr/p:Id")),
        QStringLiteral("37605030299"));
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:Cdtr/p:PstlAdr/p:Ctry")), QStringLiteral("FI"));
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:CdtrAgt/p:FinInstnId/p:Nm")),
        QStringLiteral("Nordea Bank Abp"));
    // An account not marked as an IBAN goes under Othr, since the schema would refuse it in the
    // IBAN element.
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:CdtrAcct/p:Id/p:Othr/p:Id")), QStringLiteral("12345"));
    // The reporting authority's country is the EE given to the writer, not the creditor's FI.
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:RgltryRptg/p:Authrty/p:Ctry")), QStringLiteral("EE"));
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:RgltryRptg/p:Dtls/p:Cd")), QStringLiteral("211"));
    // A reference adds a structured part beside the free text, and the explanation is kept.
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:RmtInf/p:Strd/p:CdtrRefInf/p:Tp/p:CdOrPrtry/p:Cd")),
        QStringLiteral("SCOR"));
    EXPECT_EQ(xml.text(tx.arg(3) + QStringLiteral("p:RmtInf/p:Strd/p:CdtrRefInf/p:Ref")),
        QStringLiteral("1234561"));
}

// Files that the schema would have refused: a debtor without name, code and
// BIC, a regulatory code without countries, texts longer than the schema's.
TEST_F(PaymentOrderFile, EveryIsoFileMeetsTheSchema)
{
    // Name, registration code and BIC are all empty, and bank 0 is used.
    auto w = writer(FormatIsoXml, 0, false, OwnIban, QString(), QString(), QString());
    TMakseKorrMakse p = payment(50000, day(3), 12);
    p.Priority = 2;
    p.Charges = 3;
    p.RegulatoryCode = QStringLiteral("110");
    // Longer than the elements allow: 200 characters of name are cut to 140 and 100 of address to
    // 70. The bank's name and address and the explanation are cut to the same limits, while the
    // checks on the file make sure nothing was refused.
    p.CreditorName = QString(200, QLatin1Char('N'));
    p.CreditorAddress = QString(100, QLatin1Char('A'));
    p.CreditorBankAddress = QString(90, QLatin1Char('B'));
    p.CreditorBankName = QString(150, QLatin1Char('P'));
    p.Explanation = QString(300, QLatin1Char('E'));
    p.CreditorId = QString(40, QLatin1Char('1'));
    w->AddPayment(p);
    const QByteArray bytes = saved(*w);
    EXPECT_EQ(ValidateSepaXml(bytes), QString());
    const PaymentXml xml(bytes);
    // The debtor's name and bank are filled with NOTPROVIDED, while the optional name in the group
    // header is simply left out.
    EXPECT_EQ(xml.text(QStringLiteral("//p:PmtInf/p:Dbtr/p:Nm")), QStringLiteral("NOTPROVIDED"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:PmtInf/p:DbtrAgt/p:FinInstnId/p:Othr/p:Id")),
        QStringLiteral("NOTPROVIDED"));
    EXPECT_EQ(xml.count(QStringLiteral("//p:GrpHdr/p:InitgPty/p:Nm")), 0);
    // Neither the creditor nor its bank has a country here, so the regulatory details carry the
    // code alone.
    EXPECT_EQ(xml.count(QStringLiteral("//p:RgltryRptg/p:Dtls/p:Ctry")), 0);
    EXPECT_EQ(xml.text(QStringLiteral("//p:RgltryRptg/p:Dtls/p:Cd")), QStringLiteral("110"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:Cdtr/p:Nm")).size(), 140);
    EXPECT_EQ(xml.text(QStringLiteral("//p:Cdtr/p:PstlAdr/p:AdrLine")).size(), 70);
    EXPECT_EQ(xml.text(QStringLiteral("//p:CdtrAgt/p:FinInstnId/p:PstlAdr/p:AdrLine")).size(), 70);
    EXPECT_EQ(xml.text(QStringLiteral("//p:CdtrAgt/p:FinInstnId/p:Nm")).size(), 140);
    EXPECT_EQ(xml.text(QStringLiteral("//p:RmtInf/p:Ustrd")).size(), 140);
    // The values between the extremes of the details test: priority 2 becomes HIGH and charges 3
    // become CRED.
    EXPECT_EQ(xml.text(QStringLiteral("//p:PmtTpInf/p:LclInstrm/p:Prtry")), QStringLiteral("HIGH"));
    EXPECT_EQ(xml.text(QStringLiteral("//p:ChrgBr")), QStringLiteral("CRED"));

    // A long account makes a long identifier: its end, which tells the
    // files apart, is kept.
    auto longId = writer(FormatIsoXml, 0, false, QStringLiteral("GB33BUKB20201555555555GB33BUKB2020"));
    longId->AddPayment(payment(1, day(0), 1));
    const QString msgId = PaymentXml(saved(*longId)).text(QStringLiteral("//p:GrpHdr/p:MsgId"));
    // The account's 34 characters and the 11 of "-yyyyMMdd-1" make 45, ten over the limit of 35.
    // Cutting at the end would lose the date and counter, so the account has to give way.
    EXPECT_EQ(msgId.size(), 35);
    EXPECT_TRUE(msgId.endsWith(QStringLiteral("-%1-1").arg(today())));
}

TEST_F(PaymentOrderFile, AnInvalidIsoFileIsRefusedWithTheReasonAndNotWritten)
{
    // A domestic number where the schema wants the debtor's IBAN.
    auto w = writer(FormatIsoXml, 767, false, QStringLiteral("221234567897"));
    // AddPayment takes the payment without complaint: the schema is checked on the whole document,
    // in Save.
    w->AddPayment(payment(10, day(0), 1));
    try {
        w->Save();
        FAIL() << "saved";
    } catch (const EAppError &e) {
        // The message must say that the schema was not met and give the path of the offending
        // element, so the user can find the field.
        EXPECT_TRUE(e.message().contains(QStringLiteral("skeemile"))) << e.message().toStdString();
        EXPECT_TRUE(
            e.message().contains(QStringLiteral("/Document/CstmrCdtTrfInitn/PmtInf/DbtrAcct/Id/IBAN")))
            << e.message().toStdString();
    }
    // Validation comes before the file is created, so a refusal leaves nothing behind that could
    // be sent to the bank.
    EXPECT_FALSE(QFile::exists(w->FileName));

    // A schema that cannot be read passes nothing.
    SetSepaSchemaFile(folder.filePath(QStringLiteral("missing.xsd")));
    // Account and payment are valid this time, so the unreadable schema is the one reason left for
    // a refusal.
    auto unchecked = writer(FormatIsoXml);
    unchecked->AddPayment(payment(10, day(0), 1));
    EXPECT_THROW(unchecked->Save(), EAppError);
    EXPECT_FALSE(QFile::exists(unchecked->FileName));
}

TEST_F(PaymentOrderFile, AClearedWriterAddsAndWritesNothing)
{
    auto w = writer(FormatTH5);
    // After Clear both AddPayment and Save return quietly instead of throwing. A caller can
    // therefore clear a writer after a refused payment and still run its usual closing steps.
    w->Clear();
    w->AddPayment(payment(10, day(0), 1));
    w->Save();
    EXPECT_FALSE(QFile::exists(w->FileName));
}

TEST_F(PaymentOrderFile, FixedWidthRecords)
{
    // Two days ahead, so the execution date and the file's own date differ and a swap of the two
    // fields would show.
    const QDate exec = QDate::currentDate().addDays(2);
    const QString yymmdd = exec.toString(QStringLiteral("yyMMdd"));
    const QString fileDay = QDate::currentDate().toString(QStringLiteral("yyMMdd"));

    auto domestic = writer(FormatTH5, 767, false, QStringLiteral("221234567897"));
    // 1234.565 is 123456.5 cents, rounded away from zero to 123457 and set to the right of its
    // twelve characters.
    TMakseKorrMakse p = payment(1234.565, rtl::toDateTime(exec), 42);
    p.RecipientBankCode = QStringLiteral("22");
    // The blank is taken out before the account is set to the left of its sixteen characters.
    p.RecipientAccount = QStringLiteral("11 12345678");
    p.Reference = QStringLiteral("1234561");
    p.Priority = 2;
    domestic->AddPayment(p);
    const QString line = rtl::ansiDecode(saved(*domestic));
    // The whole record is compared, so a field that moves, grows or shrinks by one character fails
    // here. It has 208 characters and the CR LF.
    const QString expected = QStringLiteral("MKU 2  767221234567897    22 1112345678      ")
        + QString(11, QLatin1Char(' ')) + QStringLiteral("Tarnija OÜ").leftJustified(30)
        + QStringLiteral("      123457") + yymmdd + QStringLiteral("42   ") + fileDay
        + QStringLiteral("Arve 101").leftJustified(70) + QStringLiteral("EUR")
        + QStringLiteral("1234561").leftJustified(20) + QStringLiteral("\r\n");
    EXPECT_EQ(line, expected);

    // A foreign record without cover currency repeats the payment's.
    auto foreign = writer(FormatTH6Iban, 767, true, OwnIban);
    TMakseKorrMakse f = payment(10, rtl::toDateTime(exec), 43);
    f.Currency = QStringLiteral("USD");
    f.Charges = 3;
    f.CreditorCountry = QStringLiteral("US");
    foreign->AddPayment(f);
    const QString record = rtl::ansiDecode(saved(*foreign));
    // The fields before the currency add up to 368; the later offsets build on this one, so a
    // changed width needs changing once.
    const int currencyAt = 4 + 3 + 3 + 20 + 140 + 35 + 105 + 35 + 11 + 12;
    EXPECT_EQ(record.mid(currencyAt, 6), QStringLiteral("USDUSD"));
    // Charges 3 are BEN in the text formats, where the ISO file says CRED for the same value.
    EXPECT_EQ(record.mid(currencyAt + 6 + 6 + 8 + 6 + 140, 3), QStringLiteral("BEN"));
    // 917 characters of record and the two of CR LF. The creditor's country is the last field,
    // which the next check uses.
    EXPECT_EQ(
        record.size(), currencyAt + 6 + 6 + 8 + 6 + 140 + 3 + 6 + 140 + 11 + 35 + 140 + 11 + 35 + 2 + 2);
    EXPECT_TRUE(record.endsWith(QStringLiteral("US\r\n")));
}

TEST_F(PaymentOrderFile, AnOverlongRecipientAccountStopsTheTextFile)
{
    auto th5 = writer(FormatTH5);
    TMakseKorrMakse p = payment(10, day(0), 1);
    // Seventeen digits, one more than the TH5 field holds. A cut account number could belong to
    // someone else, so the payment is refused as it is added.
    p.RecipientAccount = QStringLiteral("12345678901234567");
    EXPECT_THROW(th5->AddPayment(p), EAppError);
    auto seb = writer(FormatSeb, 401);
    // SEB lines have no fixed width, yet the account is still limited: 21 digits are refused,
    // while the 20 of an IBAN pass in the tagged-lines test.
    p.RecipientAccount = QString(21, QLatin1Char('1'));
    EXPECT_THROW(seb->AddPayment(p), EAppError);
}

// A character no file of the format may hold is refused with the payment
// and the field named, before anything is written; what XML may hold goes
// through and comes back as it was.
TEST_F(PaymentOrderFile, TextsTheFileCannotCarryAreRefusedWithTheirField)
{
    struct Case {
        int format;
        // A pointer to member lets each row name the field it spoils; the rest of the payment
        // stays valid, so the refusal can only concern that field.
        QString TMakseKorrMakse::*field;
        QString text;
        const char *refusal; // the field's caption and the character; null: written
    };
    const Case cases[] = {
        { FormatIsoXml, &TMakseKorrMakse::Explanation, QStringLiteral("Arve\u0004101"),
            "\"Selgitus\" on märk, mida maksefail ei luba (U+0004)" },
        { FormatIsoXml, &TMakseKorrMakse::CreditorName, QStringLiteral("Tarnija\uFFFE"),
            "\"Saaja\" on märk, mida maksefail ei luba (U+FFFE)" },
        { FormatIsoXml, &TMakseKorrMakse::Reference, QStringLiteral("123\uFFFF"),
            "\"Viitenumber\" on märk, mida maksefail ei luba (U+FFFF)" },
        { FormatIsoXml, &TMakseKorrMakse::CreditorAddress, QString(1, QChar(0xD800)) + QStringLiteral("x"),
            "\"Saaja aadress\" on märk, mida maksefail ei luba (U+D800)" },
        // Cut short at the NUL, the text would have lost its end unseen.
        { FormatIsoXml, &TMakseKorrMakse::Explanation,
            QStringLiteral("Arve") + QChar(u'\0') + QStringLiteral("101"),
            "\"Selgitus\" on märk, mida maksefail ei luba (U+0000)" },
        { FormatTH5, &TMakseKorrMakse::CreditorName, QStringLiteral("Tarnija") + QChar(u'\0'),
            "\"Saaja\" on märk, mida maksefail ei luba (U+0000)" },
        { FormatIsoXml, &TMakseKorrMakse::Explanation,
            QStringLiteral("Arve\t101\nja <102> & \"103\" \U0001F600"), nullptr },
        // A line break inside a record would end it.
        { FormatTH5, &TMakseKorrMakse::Explanation, QStringLiteral("Arve\r\n101"),
            "\"Selgitus\" on märk, mida maksefail ei luba (U+000D)" },
        { FormatSeb, &TMakseKorrMakse::CreditorName, QStringLiteral("Tarnija\tOÜ"),
            "\"Saaja\" on märk, mida maksefail ei luba (U+0009)" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text.toStdString());
        // Each format gets a bank and an own account that it accepts, so that making the writer
        // does not fail first.
        auto w = writer(c.format, c.format == FormatSeb ? 401 : 767, false,
            c.format == FormatTH5 ? QStringLiteral("221234567897") : OwnIban);
        TMakseKorrMakse p = payment(10, day(1), 7);
        p.RecipientBankCode = QStringLiteral("22");
        p.*c.field = c.text;
        if (c.refusal) {
            try {
                w->AddPayment(p);
                ADD_FAILURE() << "taken";
            } catch (const EAppError &e) {
                // The start of the message gives the document number, the end the field's caption
                // and the code of the character. The text between them is left open.
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("VIGA: Makse nr 7: väljal ")))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().endsWith(QString::fromUtf8(c.refusal))) << e.message().toStdString();
            }
            continue;
        }
        w->AddPayment(p);
        // Tab, line feed, markup characters and a letter beyond the BMP must survive escaping,
        // saving and parsing without change.
        const QByteArray bytes = saved(*w);
        EXPECT_EQ(ValidateSepaXml(bytes), QString());
        EXPECT_EQ(PaymentXml(bytes).text(QStringLiteral("//p:RmtInf/p:Ustrd")), c.text);
    }

    // The company's own texts are refused when the writer is made.
    try {
        // The constructor itself throws, so there is never a writer to add payments to. No payment
        // is involved yet, and the message therefore names just the field.
        writer(FormatIsoXml, 767, false, OwnIban, QStringLiteral("Meie\u0001Firma"));
        ADD_FAILURE() << "made";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(),
            QStringLiteral("VIGA: Väljal \"Firma nimi\" on märk, mida maksefail ei luba (U+0001)"));
    }

    // A text cut to the schema's length keeps a letter beyond the BMP whole
    // or not at all.
    auto cut = writer(FormatIsoXml);
    // The name is 141 UTF-16 units long, 139 letters and a surrogate pair. A cut at 140 would
    // leave half of the pair, which XML cannot hold, so 139 letters are expected.
    TMakseKorrMakse p = payment(10, day(1), 8);
    p.CreditorName = QString(139, QLatin1Char('N')) + QStringLiteral("\U0001F600");
    cut->AddPayment(p);
    const QByteArray bytes = saved(*cut);
    EXPECT_EQ(ValidateSepaXml(bytes), QString());
    EXPECT_EQ(PaymentXml(bytes).text(QStringLiteral("//p:Cdtr/p:Nm")), QString(139, QLatin1Char('N')));
}

// The cents go into a field of twelve characters: an amount that does not
// fit is refused, never cut into another amount.
TEST_F(PaymentOrderFile, TextFormatAmountsMustFitTheirField)
{
    const double inf = std::numeric_limits<double>::infinity();
    // The sign counts towards the twelve characters: -999999999.99 gives "-99999999999", which
    // just fits, and ten times as much does not. 9.3e16 is 9.3e18 cents, beyond a 64-bit integer,
    // so the range has to be checked before converting. NaN and infinity have no cents at all.
    const struct {
        int format;
        double amount;
        const char *cents; // null: refused
    } cases[] = {
        { FormatTH5, 9999999999.99, "999999999999" },
        { FormatTH5, 10000000000.0, nullptr },
        { FormatTH5, -999999999.99, "-99999999999" },
        { FormatTH5, -9999999999.99, nullptr },
        { FormatTH6Iban, 9.3e16, nullptr },
        { FormatTH6Iban, 1e300, nullptr },
        { FormatSeb, 9999999999.99, "999999999999" },
        { FormatSeb, 1e17, nullptr },
        { FormatSeb, std::numeric_limits<double>::quiet_NaN(), nullptr },
        { FormatSeb, -inf, nullptr },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.amount);
        const bool seb = c.format == FormatSeb;
        auto w = writer(c.format, seb ? 401 : 767, false,
            c.format == FormatTH5 ? QStringLiteral("221234567897") : OwnIban);
        TMakseKorrMakse p = payment(c.amount, day(1), 9);
        p.RecipientBankCode = QStringLiteral("22");
        // Short enough for all three formats, so the amount is the one thing left to refuse.
        p.RecipientAccount = QStringLiteral("1112345678");
        if (!c.cents) {
            try {
                w->AddPayment(p);
                ADD_FAILURE() << "taken";
            } catch (const EAppError &e) {
                // The payment and the format are named in the message; how the amount itself is
                // spelled is not fixed by the test.
                EXPECT_TRUE(e.message().startsWith(QStringLiteral("VIGA: Makse nr 9: summa ")))
                    << e.message().toStdString();
                EXPECT_TRUE(e.message().contains(
                    TMakseKorrExp::FormatName(c.format) + QStringLiteral(" faili summavälja")))
                    << e.message().toStdString();
            }
            continue;
        }
        w->AddPayment(p);
        const QString text = rtl::ansiDecode(saved(*w));
        // SEB writes the cents as they are on the line of tag 2. In the TH5 record they are looked
        // up at offset 86, the sum of the fields before them.
        if (seb)
            EXPECT_TRUE(text.contains(QStringLiteral(":2::%1\r\n").arg(QLatin1String(c.cents))))
                << text.toStdString();
        else
            EXPECT_EQ(text.mid(4 + 3 + 3 + 16 + 3 + 16 + 11 + 30, 12), QString::fromLatin1(c.cents));
    }

    // A letter the code page lacks is one mark in the file, so the record
    // keeps its width.
    auto wide = writer(FormatTH5, 767, false, QStringLiteral("221234567897"));
    // The sign at the start of the name is two UTF-16 units but must give one "?". If the field
    // were padded by units before encoding, the record would come out at the wrong width.
    TMakseKorrMakse p = payment(10, day(1), 10);
    p.RecipientAccount = QStringLiteral("1112345678");
    p.CreditorName = QStringLiteral("\U0001F600 Tarnija");
    wide->AddPayment(p);
    const QString line = rtl::ansiDecode(saved(*wide));
    EXPECT_EQ(line.size(), 4 + 3 + 3 + 16 + 3 + 16 + 11 + 30 + 12 + 6 + 5 + 6 + 70 + 3 + 20 + 2);
    // The name field starts at offset 56. The mark and the name take 9 characters, and blanks fill
    // the other 21.
    EXPECT_EQ(line.mid(4 + 3 + 3 + 16 + 3 + 16 + 11, 30), QStringLiteral("? Tarnija").leftJustified(30));
}

TEST_F(PaymentOrderFile, SebTaggedLines)
{
    auto w = writer(FormatSeb, 401, true);
    TMakseKorrMakse p = payment(99.99, rtl::toDateTime(QDate(2031, 1, 2)), 5);
    // The colon becomes a blank, since colons mark the tags of this format. With the blank already
    // there, two stand before 101.
    p.Explanation = QStringLiteral("Arve: 101");
    p.Priority = 3;
    p.CreditorCountry = QStringLiteral("DE");
    // Six characters are given, and tag 21 carries the first four.
    p.RegulatoryCode = QStringLiteral("123456");
    w->AddPayment(p);
    // Compared whole, to pin the order of the tags as well as their values. Tags 9 and 11 are
    // written although they are empty, and 99.99 appears as 9999 cents.
    const QString text = rtl::ansiDecode(saved(*w));
    EXPECT_EQ(text,
        QStringLiteral(
            ":0::**M4\r\n:1::5\r\n:2::9999\r\n:3::EUR\r\n:4::Arve  101\r\n:6::%1\r\n:7::%2\r\n"
            ":8::Tarnija OÜ\r\n:9::\r\n:10::HABAEE2X\r\n:11::\r\n:12::20310102\r\n:17::X\r\n:18::K\r\n"
            ":20::DE\r\n:21::1234\r\n")
            .arg(OwnIban, PartnerIban));
}

// The outside samples are no part of the project; they show that the
// schema check passes files that other writers made.
TEST_F(PaymentOrderFile, OutsideSamplesPassTheSchemaCheck)
{
    const QString formats = testsupport::sourceDir() + QStringLiteral("/../shared/formats/");
    for (const char *name : { "pain001-sample-1.xml", "pain001-sample-2.xml" }) {
        const QString path = formats + QString::fromLatin1(name);
        // GTEST_SKIP returns from the test at the first sample that is not there, so a checkout
        // without the samples reports a skip and not a failure.
        if (!QFile::exists(path)) GTEST_SKIP() << "outside sample not found: " << path.toStdString();
        EXPECT_EQ(ValidateSepaXml(testsupport::readAll(path)), QString()) << name;
    }
    // An empty string from ValidateSepaXml means that the document passed. A well-formed document
    // without the required content and a text that is not XML must both give a message.
    EXPECT_NE(ValidateSepaXml("<Document/>"), QString());
    EXPECT_NE(ValidateSepaXml("not xml"), QString());
}

} // namespace
