// The binding's conventions on e-invoice documents: what getters add to a
// document being built and leave alone in one read from a file, the lists,
// the amounts of a balance, the custom content chosen by the extension id,
// the balance extension, and the entry points with the files they refuse.

#include "common/einvoice/einvoice.h"
#include "tests/support/apperror.h"
#include "tests/support/einvoicesample.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>

namespace einvoiceframeworktest
{

using testsupport::appErrorOf;

namespace
{

// Runs the callable and hands back the message of an EXMLError, or the fixed text "no error" when
// it returns normally. Other exception types are not caught here, so an application error passes
// through and fails the test instead of being mistaken for a runtime error.
QString runtimeError(const std::function<void()> &run)
{
    try {
        run();
    } catch (const EXMLError &e) {
        return e.message();
    }
    return QStringLiteral("no error");
}

// The runtime's exact wording with the index filled in: outOfBounds(2) gives "List index out of
// bounds (2)". The tests compare whole messages, so the reported index is checked as well.
QString outOfBounds(int index)
{
    return QStringLiteral("List index out of bounds (%1)").arg(index);
}

// The element names of a node's children in order.
QStringList childNames(const IXMLNode &node)
{
    // Comparing the whole list checks order, repeats and unexpected extra children in one go.
    QStringList names;
    for (const IXMLNode &child : node->ChildElements())
        names << child->NodeName();
    return names;
}

// GoogleTest builds a new fixture for each test, so the directory and the file counter start
// afresh. The schema path is set through a free function and outlives the fixture, which is why
// SetUp and TearDown have to manage it.
class EInvoiceFramework : public testing::Test
{
protected:
    void SetUp() override { einvoicesample::useSourceTreeSchema(); }
    // Runs after a failed ASSERT too, so a schema path changed inside a test does not reach the
    // next one.
    void TearDown() override { SetEInvoiceSchemaPath(QString()); }

    // The text saved as a file and read back through the entry point.
    IXMLE_Invoice loadText(const QByteArray &xml)
    {
        // The counter goes up before it is used: arve1.xml, then arve2.xml. A test can load
        // several texts without overwriting a file it loaded earlier.
        const QString file = m_dir.filePath(QStringLiteral("arve%1.xml").arg(++m_files));
        testsupport::writeAll(file, xml);
        return LoadE_Invoice(file);
    }

    testsupport::TempDir m_dir;
    int m_files = 0;
};

} // namespace

// Works on a document built in memory, where a getter that finds no child makes one. The child
// goes after the existing ones, so the order of first access becomes the order in the document.
TEST_F(EInvoiceFramework, NewDocumentGettersAddWhatIsMissingAtTheEnd)
{
    IXMLDocument document = TXMLDocument::Create();
    IXMLE_Invoice root = GetE_Invoice(document);
    ASSERT_TRUE(root);
    EXPECT_EQ(root->NodeName(), QStringLiteral("E_Invoice"));
    // Bound again: the same element, nothing made.
    const QByteArray once = document->SaveToXML();
    ASSERT_TRUE(GetE_Invoice(document));
    EXPECT_EQ(document->SaveToXML(), once);

    // The footer is asked for first on purpose: it ends up ahead of the header, which shows that
    // getters append and do not sort by the schema.
    root->Get_Footer();
    IXMLHeader header = root->Get_Header();
    EXPECT_EQ(childNames(root), QStringList({ "Footer", "Header" }));
    header->Set_FileId(QStringLiteral("F"));
    // The returned text is empty, yet the read has a side effect: the next line finds a Date
    // element.
    EXPECT_EQ(header->Get_Date(), QString());
    EXPECT_EQ(childNames(header), QStringList({ "FileId", "Date" }));

    // A lower-case spelling is another element.
    header->AddChild(QStringLiteral("version"))->SetText(QStringLiteral("x"));
    EXPECT_EQ(header->Get_Version(), QString());
    EXPECT_EQ(childNames(header), QStringList({ "FileId", "Date", "version", "Version" }));

    // Attributes: read adds one, empty; set empty keeps it.
    IXMLInvoice invoice = root->Get_Invoice()->Add();
    EXPECT_EQ(invoice->Get_invoiceId(), QString());
    EXPECT_TRUE(invoice->HasAttribute(QStringLiteral("invoiceId")));
    invoice->Set_regNumber(QStringLiteral("1"));
    invoice->Set_regNumber(QString());
    EXPECT_TRUE(invoice->HasAttribute(QStringLiteral("regNumber")));
    // An attribute that was neither read nor set stays absent; touching its neighbours does not
    // create it.
    EXPECT_FALSE(invoice->HasAttribute(QStringLiteral("sellerRegnumber")));
    // Invoice was added after the footer: a writer touches children in file order.
    EXPECT_EQ(childNames(root), QStringList({ "Footer", "Header", "Invoice" }));

    // A null document is an application error, unlike a document with a foreign root, for which
    // GetE_Invoice returns null.
    EXPECT_NE(appErrorOf([] { GetE_Invoice(nullptr); }), QStringLiteral("no error"));
    // With a default QString as the name, the loader returns a usable root without invoices and
    // raises no error.
    IXMLE_Invoice empty = LoadE_Invoice(QString());
    ASSERT_TRUE(empty);
    EXPECT_EQ(empty->Get_Invoice()->Count(), 0);
}

TEST_F(EInvoiceFramework, InvoiceListPositionsAndFooterCount)
{
    IXMLE_Invoice root = GetE_Invoice(TXMLDocument::Create());
    root->Get_Header();
    root->Get_Footer();
    // Asking for a list makes no element, unlike asking for a single child such as the header: the
    // root still has two children afterwards.
    auto invoices = root->Get_Invoice();
    EXPECT_EQ(invoices->Count(), 0);
    EXPECT_EQ(childNames(root), QStringList({ "Header", "Footer" }));
    invoices->Add()->Set_invoiceId(QStringLiteral("last"));
    // Insert(0) puts the element in front of all the root's children, not just in front of the
    // first Invoice. Header, Footer, Invoice becomes Invoice, Header, Footer, Invoice. List
    // positions count only the invoices, so item 1 is the root's fourth child.
    invoices->Insert(0)->Set_invoiceId(QStringLiteral("first"));
    EXPECT_EQ(childNames(root), QStringList({ "Invoice", "Header", "Footer", "Invoice" }));
    EXPECT_EQ(invoices->Get_Item(0)->Get_invoiceId(), QStringLiteral("first"));
    EXPECT_EQ(invoices->Get_Item(1)->Get_invoiceId(), QStringLiteral("last"));
    // With two items, 2 is the first index out of range. The refused Insert(5) must not leave an
    // element behind, which the count afterwards confirms.
    EXPECT_EQ(runtimeError([&] { invoices->Get_Item(2); }), outOfBounds(2));
    EXPECT_EQ(runtimeError([&] { invoices->Insert(5); }), outOfBounds(5));
    EXPECT_EQ(invoices->Count(), 2);

    IXMLFooter footer = root->Get_Footer();
    const QString fromNull = QStringLiteral("Could not convert variant of type (Null) into type (LongWord)");
    // A missing number does not read as 0: converting Null raises. The element is made before the
    // conversion fails, so it exists after the error.
    EXPECT_EQ(runtimeError([&] { footer->Get_TotalNumberInvoices(); }), fromNull);
    EXPECT_TRUE(footer->HasChildNode(QStringLiteral("TotalNumberInvoices")));
    // 0 must differ from a missing count, and 4294967295 is the largest quint32. Passing through a
    // signed 32-bit integer would turn it into -1, in the text or on the way back.
    for (quint32 count : { 0u, 3u, 12u, 4294967295u }) {
        footer->Set_TotalNumberInvoices(count);
        EXPECT_EQ(footer->FindNode(QStringLiteral("TotalNumberInvoices"))->Text(), QString::number(count));
        EXPECT_EQ(footer->Get_TotalNumberInvoices(), count);
    }
}

TEST_F(EInvoiceFramework, BalanceAmountsAreTextsOfTheirOwnList)
{
    // The sums come from a file here, so the optional lists the file lacks count 0.
    IXMLE_Invoice root = loadText(einvoicesample::invoiceXml());
    IXMLInvoiceSumGroup group = root->Get_Invoice()->Get_Item(0)->Get_InvoiceSumGroup()->Get_Item(0);
    IXMLInvoiceSumGroup_Balance balance = group->Get_Balance();
    EXPECT_EQ(group->Get_VAT()->Count(), 1);
    EXPECT_EQ(group->Get_Addition()->Count(), 0);
    EXPECT_EQ(group->Get_Extension()->Count(), 0);
    auto inbound = balance->Get_Inbound();
    auto outbound = balance->Get_Outbound();
    // The trailing zero shows that the amount stays text; a trip through a floating-point number
    // would lose it.
    EXPECT_EQ(inbound->Get_Item(0), QStringLiteral("2.50"));
    EXPECT_EQ(outbound->Get_Item(0), QStringLiteral("1.25"));
    EXPECT_EQ(runtimeError([&] { inbound->Get_Item(1); }), outOfBounds(1));
    // The items are plain nodes, of no type of the binding.
    EXPECT_FALSE(XMLQuery<TXMLSaldo>(inbound->Nodes(0)));
    EXPECT_FALSE(XMLQuery<TXMLInvoiceSumGroup_Balance>(inbound->Nodes(0)));

    // Added: last under the balance, after its end; the other list unchanged.
    inbound->Add(QStringLiteral("1 234,5 EUR"));
    EXPECT_EQ(childNames(balance).last(), QStringLiteral("Inbound"));
    EXPECT_EQ(childNames(balance).at(childNames(balance).size() - 2), QStringLiteral("BalanceEnd"));
    EXPECT_EQ(inbound->Count(), 2);
    EXPECT_EQ(outbound->Count(), 1);
    EXPECT_EQ(inbound->Get_Item(1), QStringLiteral("1 234,5 EUR"));
    // The position counts among the Inbound items alone, so the former first amount, 2.50, moves
    // to index 1.
    inbound->Insert(0, QStringLiteral("0.01"));
    EXPECT_EQ(inbound->Get_Item(0), QStringLiteral("0.01"));
    EXPECT_EQ(runtimeError([&] { outbound->Insert(99, QStringLiteral("1")); }), outOfBounds(99));
    EXPECT_EQ(outbound->Count(), 1);

    // An amount without text is none: it counts, and reading it fails; an
    // empty leaf reads empty.
    outbound->Add(QString());
    EXPECT_EQ(outbound->Count(), 2);
    // The item has no text, so its value is Null, and a list item, unlike a leaf getter, does not
    // turn Null into an empty string.
    EXPECT_EQ(runtimeError([&] { outbound->Get_Item(1); }),
        QStringLiteral("Could not convert variant of type (Null) into type (String)"));
    EXPECT_EQ(balance->Get_BalanceDate(), QString());

    // A text the document cannot hold is refused, and leaves no item.
    EXPECT_NE(
        runtimeError([&] { outbound->Add(QStringLiteral("1") + QChar(0)); }), QStringLiteral("no error"));
    // The count is still the 2 from before: the element made for the new item has to be taken out
    // again when its text, with a NUL character XML does not allow, is refused.
    EXPECT_EQ(outbound->Count(), 2);
}

// The type of the custom content is fixed by the record's extension id at the first
// Get_CustomContent call and kept from then on. Code that builds a balance must therefore set the
// id first.
TEST_F(EInvoiceFramework, CustomContentTypeFollowsTheIdWhenItIsFirstMade)
{
    IXMLE_Invoice root = einvoicesample::newFile();
    IXMLInvoice invoice = root->Get_Invoice()->Get_Item(0);
    auto records = invoice->Get_AdditionalInformation();

    IXMLExtensionRecord plain = records->Add();
    EXPECT_EQ(plain->Get_extensionId(), QString());
    // Reading extensionId on a new record leaves the attribute out, in contrast to invoiceId,
    // which a read adds.
    EXPECT_FALSE(plain->HasAttribute(QStringLiteral("extensionId")));

    IXMLExtensionRecord balance = records->Add();
    // The id is set before the content is asked for, so the content is made as a balance.
    balance->Set_extensionId(SaldoInfoExtensionId);
    IXMLExtensionRecord_CustomContent content = balance->Get_CustomContent();
    ASSERT_TRUE(content);
    EXPECT_TRUE(XMLQuery<TXMLClientSaldo>(content));

    IXMLExtensionRecord late = records->Add();
    // The same two steps in reverse order: the content is made while the record has no id and
    // stays a plain one, even when it is asked for again after the id is set.
    IXMLExtensionRecord_CustomContent lateContent = late->Get_CustomContent();
    late->Set_extensionId(SaldoInfoExtensionId);
    EXPECT_FALSE(XMLQuery<TXMLClientSaldo>(lateContent));
    EXPECT_FALSE(XMLQuery<TXMLClientSaldo>(late->Get_CustomContent()));

    // Every list of records adds under its own element name.
    const struct {
        IXMLExtensionRecord record;
        const char *name;
    } added[] = {
        { records->Add(), "AdditionalInformation" },
        { invoice->Get_InvoiceItem()
                ->Get_InvoiceItemGroup()
                ->Get_Item(0)
                ->Get_ItemEntry()
                ->Get_Item(0)
                ->Get_ItemReserve()
                ->Add(),
            "ItemReserve" },
        { invoice->Get_InvoiceParties()->Get_BuyerParty()->Get_ContactData()->Get_ContactInformation()->Add(),
            "ContactInformation" },
        { invoice->Get_InvoiceInformation()->Get_Extension()->Add(), "Extension" },
        { invoice->Get_InvoiceSumGroup()->Get_Item(0)->Get_Extension()->Add(), "Extension" },
    };
    // The rows share one C++ type, so the type cannot show which list made a record. The element
    // name is what tells them apart.
    for (const auto &a : added) {
        ASSERT_TRUE(a.record);
        EXPECT_EQ(a.record->NodeName(), QString::fromLatin1(a.name));
    }
    // Here the same record type is a single child of a VAT entry, reached by a getter and not
    // through a list.
    IXMLExtensionRecord reference
        = invoice->Get_InvoiceSumGroup()->Get_Item(0)->Get_VAT()->Add()->Get_Reference();
    EXPECT_TRUE(reference);
}

TEST_F(EInvoiceFramework, ReadCustomContentIsBalanceOnlyForTheExactId)
{
    // The near misses differ by letter case, a trailing space, a leading space, or by having no
    // text at all. The id is thus compared as it stands, without trimming or case folding.
    const struct {
        const char *id;
        bool balance;
    } cases[] = { { "SaldoInfo", true }, { "saldoinfo", false }, { "SaldoInfo ", false },
        { " SaldoInfo", false }, { "", false } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        QByteArray xml = einvoicesample::invoiceXml();
        xml.replace("extensionId=\"SaldoInfo\"", QByteArray("extensionId=\"") + c.id + "\"");
        IXMLE_Invoice root = loadText(xml);
        // The snapshot is taken from the serializer after loading, not from the source text, so a
        // difference at the end can only come from the reads in between.
        const QByteArray before = root.document()->SaveToXML();
        IXMLExtensionRecord record
            = root->Get_Invoice()->Get_Item(0)->Get_AdditionalInformation()->Get_Item(0);
        // Also guards the replacement above: had it matched nothing, the record would still say
        // SaldoInfo and the other cases would fail here.
        EXPECT_EQ(record->Get_extensionId(), QString::fromLatin1(c.id));
        IXMLClientSaldo saldo = XMLQuery<TXMLClientSaldo>(record->Get_CustomContent());
        EXPECT_EQ(bool(saldo), c.balance);
        if (saldo) {
            EXPECT_EQ(saldo->Get_SaldoDetail()->Count(), 1);
            EXPECT_EQ(saldo->Get_SaldoDetail()->Get_Item(0)->Get_Sum(), QStringLiteral("125.50"));
            EXPECT_EQ(saldo->Get_SaldoDetail()->Get_Item(0)->Get_Date(), QStringLiteral("2026-11-18"));
            EXPECT_EQ(saldo->Get_SaldoTotal()->Get_Description(), QStringLiteral("Kokku"));
        }
        EXPECT_EQ(root.document()->SaveToXML(), before);
    }

    // A balance record without content gets a balance content at its first write.
    QByteArray xml = einvoicesample::invoiceXml();
    const qsizetype from = xml.indexOf("<CustomContent>");
    // 16 is the length of "</CustomContent>", so the cut runs from the opening tag through the end
    // of the closing one.
    xml.remove(from, xml.indexOf("</CustomContent>") + 16 - from);
    IXMLE_Invoice root = loadText(xml);
    IXMLExtensionRecord record = root->Get_Invoice()->Get_Item(0)->Get_AdditionalInformation()->Get_Item(0);
    // The id is in the file, so the content can be typed although its element is missing. Neither
    // this call nor the count below makes the element.
    IXMLClientSaldo saldo = XMLQuery<TXMLClientSaldo>(record->Get_CustomContent());
    ASSERT_TRUE(saldo);
    EXPECT_EQ(saldo->Get_SaldoDetail()->Count(), 0);
    EXPECT_FALSE(record->HasChildNode(QStringLiteral("CustomContent")));
    // One write makes the whole chain at once: CustomContent, ClientSaldo, SaldoTotal and Sum.
    saldo->Get_SaldoTotal()->Set_Sum(QStringLiteral("1.00"));
    EXPECT_EQ(childNames(record), QStringList({ "InformationContent", "CustomContent" }));
    EXPECT_TRUE(E_InvoiceXML(root).contains("<CustomContent><ClientSaldo><SaldoTotal><Sum>1.00</Sum>"));
}

TEST_F(EInvoiceFramework, BalanceExtensionBuiltAndRead)
{
    IXMLE_Invoice root = einvoicesample::newFile();
    IXMLExtensionRecord record = root->Get_Invoice()->Get_Item(0)->Get_AdditionalInformation()->Get_Item(0);
    // Has to come before Get_CustomContent, or the query two lines down would give null.
    record->Set_extensionId(SaldoInfoExtensionId);
    IXMLExtensionRecord_CustomContent content = record->Get_CustomContent();
    IXMLClientSaldo saldo = XMLQuery<TXMLClientSaldo>(content);
    ASSERT_TRUE(saldo);
    auto claims = saldo->Get_SaldoDetail();
    EXPECT_EQ(claims->Count(), 0);
    // Makes the claims "Arve 0" and "Arve 1". The day-first date is stored as text, and the writer
    // accepts it here, while Header/Date is held to the schema's date form.
    for (int i = 0; i < 2; ++i) {
        IXMLSaldoDetail claim = claims->Add();
        claim->Set_Description(QStringLiteral("Arve %1").arg(i));
        claim->Set_Date(QStringLiteral("18.12.26"));
        claim->Set_Sum(QStringLiteral("125.50"));
    }
    IXMLSaldo total = saldo->Get_SaldoTotal();
    total->Set_Description(QStringLiteral("Kokku"));
    // The total is twice 125.50, worked out by hand; the test sets it as text like any other
    // field.
    total->Set_Sum(QStringLiteral("251.00"));
    // The content object answers as the balance itself, yet its lines are written one level down,
    // inside a ClientSaldo element that the first write makes.
    EXPECT_EQ(childNames(content), QStringList({ "ClientSaldo" }));
    EXPECT_EQ(
        childNames(content->ChildElements()[0]), QStringList({ "SaldoDetail", "SaldoDetail", "SaldoTotal" }));
    EXPECT_EQ(childNames(claims->Nodes(0)), QStringList({ "Description", "Date", "Sum" }));

    // A claim is a line too; the total is no claim.
    IXMLSaldo asLine = XMLQuery<TXMLSaldo>(claims->Nodes(1));
    ASSERT_TRUE(asLine);
    EXPECT_EQ(asLine->Get_Description(), claims->Get_Item(1)->Get_Description());
    EXPECT_EQ(asLine->Get_Sum(), QStringLiteral("125.50"));
    EXPECT_FALSE(XMLQuery<TXMLSaldoDetail>(total));
    EXPECT_TRUE(XMLQuery<TXMLExtensionRecord_CustomContent>(saldo));

    // Written, read back: the same lines, the texts as they were.
    const QByteArray xml = E_InvoiceXML(root);
    IXMLE_Invoice read = loadText(xml);
    IXMLClientSaldo readSaldo = XMLQuery<TXMLClientSaldo>(
        read->Get_Invoice()->Get_Item(0)->Get_AdditionalInformation()->Get_Item(0)->Get_CustomContent());
    ASSERT_TRUE(readSaldo);
    ASSERT_EQ(readSaldo->Get_SaldoDetail()->Count(), 2);
    EXPECT_EQ(readSaldo->Get_SaldoDetail()->Get_Item(1)->Get_Description(), QStringLiteral("Arve 1"));
    EXPECT_EQ(readSaldo->Get_SaldoDetail()->Get_Item(1)->Get_Date(), QStringLiteral("18.12.26"));
    EXPECT_EQ(readSaldo->Get_SaldoTotal()->Get_Sum(), QStringLiteral("251.00"));
}

TEST_F(EInvoiceFramework, BalanceLinesStraightInTheContentAreReadAsTheyStand)
{
    const QByteArray direct = "<SaldoDetail><Description>D</Description><Sum>1.10</Sum></SaldoDetail>"
                              "<SaldoTotal><Description>T</Description><Sum>1.10</Sum></SaldoTotal>";
    for (const char *id : { "SaldoInfo", "other" }) {
        SCOPED_TRACE(id);
        QByteArray xml = einvoicesample::invoiceXml();
        const qsizetype from = xml.indexOf("<ClientSaldo>");
        // 14 is the length of "</ClientSaldo>". The wrapper goes together with what it held, and
        // the two lines become direct children of CustomContent.
        xml.replace(from, xml.indexOf("</ClientSaldo>") + 14 - from, direct);
        xml.replace("extensionId=\"SaldoInfo\"", QByteArray("extensionId=\"") + id + "\"");
        IXMLE_Invoice root = loadText(xml);
        const QByteArray before = root.document()->SaveToXML();
        IXMLExtensionRecord_CustomContent content
            = root->Get_Invoice()->Get_Item(0)->Get_AdditionalInformation()->Get_Item(0)->Get_CustomContent();
        IXMLClientSaldo saldo = XMLQuery<TXMLClientSaldo>(content);
        // Wrapped in QByteArray so that the texts are compared; comparing two char pointers with
        // == would compare addresses.
        if (QByteArray(id) == "SaldoInfo") {
            ASSERT_TRUE(saldo);
            ASSERT_EQ(saldo->Get_SaldoDetail()->Count(), 1);
            EXPECT_EQ(saldo->Get_SaldoDetail()->Get_Item(0)->Get_Description(), QStringLiteral("D"));
            EXPECT_EQ(saldo->Get_SaldoTotal()->Get_Description(), QStringLiteral("T"));
            EXPECT_FALSE(XMLQuery<TXMLSaldoDetail>(saldo->Get_SaldoTotal()));
        } else {
            // Under another id nothing is typed.
            EXPECT_FALSE(saldo);
            EXPECT_FALSE(XMLQuery<TXMLSaldo>(content->FindNode(QStringLiteral("SaldoTotal"))));
        }
        EXPECT_EQ(root.document()->SaveToXML(), before);
    }
}

TEST_F(EInvoiceFramework, ReadingALoadedFileChangesNothing)
{
    const QByteArray source = einvoicesample::invoiceXml();
    // An empty result means the text is valid against the schema; otherwise it would hold the
    // message.
    EXPECT_EQ(ValidateE_InvoiceXml(source), QString());
    IXMLE_Invoice root = loadText(source);
    const QByteArray before = root.document()->SaveToXML();
    IXMLInvoice invoice = root->Get_Invoice()->Get_Item(0);
    EXPECT_EQ(invoice->Get_invoiceId(), QStringLiteral("A-1"));
    EXPECT_EQ(invoice->Get_channelId(), QString());
    EXPECT_EQ(
        invoice->Get_InvoiceParties()->Get_BuyerParty()->Get_Name(), QStringLiteral("Šokolaadi & Žele AS"));
    EXPECT_EQ(invoice->Get_InvoiceParties()->Get_PayerParty()->Get_Name(), QString());
    EXPECT_EQ(invoice->Get_InvoiceParties()->Get_PayerParty()->Get_AccountInfo()->Count(), 0);
    EXPECT_EQ(invoice->Get_InvoiceInformation()->Get_Period()->Get_StartDate(), QString());
    EXPECT_EQ(invoice->Get_InvoiceInformation()->Get_Type()->Get_type(), QStringLiteral("DEB"));
    EXPECT_EQ(invoice->Get_InvoiceSumGroup()->Get_Item(0)->Get_Accounting()->Get_JournalEntry()->Count(), 0);
    EXPECT_EQ(invoice->Get_InvoiceItem()->Get_InvoiceItemTotalGroup()->Get_VAT()->Get_VATRate(), QString());
    EXPECT_EQ(invoice->Get_PaymentInfo()->Get_PaymentRefId(), QStringLiteral("1234561"));
    EXPECT_EQ(invoice->Get_PaymentInfo()->Get_PayDueDate(), QString());
    EXPECT_EQ(root->Get_Header()->Get_SenderId(), QString());
    EXPECT_EQ(root->Get_Footer()->Get_TotalNumberInvoices(), 1u);
    EXPECT_EQ(root.document()->SaveToXML(), before);
    // The document also keeps the bytes it was read from, apart from what the serializer writes.
    EXPECT_EQ(root.document()->OriginalBytes(), source);

    // Records under another name are not the invoice's additional information.
    QByteArray renamed = source;
    // Renames the opening and the closing tags alike, so the file stays well-formed and only the
    // element name differs.
    renamed.replace("AdditionalInformation", "Information");
    IXMLE_Invoice renamedRoot = loadText(renamed);
    EXPECT_EQ(renamedRoot->Get_Invoice()->Get_Item(0)->Get_AdditionalInformation()->Count(), 0);

    // A file without a footer: its count reads as none, and the file stays.
    QByteArray noFooter = source;
    const qsizetype from = noFooter.indexOf("<Footer>");
    noFooter.remove(from, noFooter.indexOf("</Footer>") + 9 - from);
    root = loadText(noFooter);
    const QByteArray without = root.document()->SaveToXML();
    // The same conversion error as in a new document, but here the failed read leaves no element
    // behind.
    EXPECT_EQ(runtimeError([&] { root->Get_Footer()->Get_TotalNumberInvoices(); }),
        QStringLiteral("Could not convert variant of type (Null) into type (LongWord)"));
    EXPECT_EQ(root.document()->SaveToXML(), without);
    // The first write through a missing child makes it, at the end.
    root->Get_Footer()->Set_TotalAmount(QStringLiteral("0.00"));
    EXPECT_EQ(childNames(root), QStringList({ "Header", "Invoice", "Footer" }));
}

TEST_F(EInvoiceFramework, EntryPointsOnOtherRootsAndVersions)
{
    QByteArray several = einvoicesample::invoiceXml();
    const qsizetype from = several.indexOf("<Invoice ");
    // The search text "<Invoice " ends in a space so that it does not match longer names such as
    // InvoiceParties. 10 is the length of "</Invoice>".
    const QByteArray invoice = several.mid(from, several.indexOf("</Invoice>") + 10 - from);
    QByteArray second = invoice, third = invoice;
    second.replace("invoiceId=\"A-1\"", "invoiceId=\"A-2\"");
    third.replace("invoiceId=\"A-1\"", "invoiceId=\"A-3\"");
    // The copies go in before the footer, giving A-1, A-2, A-3 in file order. The footer still
    // says 1: the loader does not hold its count against the invoices present.
    several.insert(several.indexOf("<Footer>"), second + third);
    IXMLE_Invoice root = loadText(several);
    ASSERT_EQ(root->Get_Invoice()->Count(), 3);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(root->Get_Invoice()->Get_Item(i)->Get_invoiceId(), QStringLiteral("A-%1").arg(i + 1));
    EXPECT_EQ(runtimeError([&] { root->Get_Invoice()->Get_Item(3); }), outOfBounds(3));

    // A prefixed root is bound as one without.
    root = loadText(
        "<e:E_Invoice xmlns:e=\"urn:e\"><e:Header><e:Version>1.2</e:Version></e:Header></e:E_Invoice>");
    ASSERT_TRUE(root);
    // The children carry the prefix too and are still found by their plain names. Version 1.2 is
    // accepted as well as the sample's 1.11.
    EXPECT_EQ(root->Get_Header()->Get_Version(), QStringLiteral("1.2"));

    // Another root: null through the binding, unchanged; refused by the loader.
    IXMLDocument other = TXMLDocument::LoadFromXML("<Invoice invoiceId=\"1\"/>");
    EXPECT_FALSE(GetE_Invoice(other));
    // Compared with a second parse of the same text, so the serializer's own layout plays no part.
    EXPECT_EQ(other->SaveToXML(), TXMLDocument::LoadFromXML("<Invoice invoiceId=\"1\"/>")->SaveToXML());
}

TEST_F(EInvoiceFramework, FilesThatAreNoEInvoiceAreRefusedClearly)
{
    const QByteArray good = einvoicesample::invoiceXml();
    QByteArray otherVersion = good;
    otherVersion.replace("<Version>1.11</Version>", "<Version>2.0</Version>");
    QByteArray badUtf8 = good;
    // 0xD5 opens a two-byte UTF-8 sequence, but the "u" after it is no continuation byte. The hex
    // escape ends at that "u" because it is not a hex digit.
    badUtf8.replace("Õunamahl", "\xD5unamahl");
    // Each row gives a file name, the bytes, and a piece of text the error must contain in
    // addition to the file's path.
    const struct {
        const char *name;
        QByteArray bytes;
        const char *says;
    } files[] = {
        { "truncated", good.left(good.size() / 2), "Line: " },
        { "another root", "<?xml version=\"1.0\"?><Invoice/>", "\"Invoice\"" },
        { "another version", otherVersion, "\"2.0\"" },
        { "invalid UTF-8", badUtf8, "UTF-8" },
        { "empty", QByteArray(), "ei saa lugeda" },
        { "no XML", "Tere!", "ei saa lugeda" },
    };
    for (const auto &f : files) {
        SCOPED_TRACE(f.name);
        const QString file = m_dir.filePath(QStringLiteral("%1.xml").arg(QString::fromLatin1(f.name)));
        testsupport::writeAll(file, f.bytes);
        const QString message = appErrorOf([&] { LoadE_Invoice(file); });
        EXPECT_TRUE(message.contains(file)) << message.toStdString();
        EXPECT_TRUE(message.contains(QString::fromUtf8(f.says))) << message.toStdString();
    }
    const QString missing = m_dir.filePath(QStringLiteral("puudub.xml"));
    EXPECT_TRUE(appErrorOf([&] { LoadE_Invoice(missing); }).contains(missing));
    // A directory is refused like a missing file, with its path in the message.
    EXPECT_TRUE(appErrorOf([&] { LoadE_Invoice(m_dir.path()); }).contains(m_dir.path()));

    // Too large: refused by its size; the bytes are never parsed.
    const QString large = m_dir.filePath(QStringLiteral("suur.xml"));
    QFile file(large);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    // Gives the file 52,428,800 bytes without any XML. Had the loader tried to parse them, the
    // message would not be the one about size.
    ASSERT_TRUE(file.resize(qint64(50) * 1024 * 1024));
    file.close();
    const QString message = appErrorOf([&] { LoadE_Invoice(large); });
    EXPECT_TRUE(message.contains(QStringLiteral("liiga suur"))) << message.toStdString();
    EXPECT_TRUE(message.contains(large));
}

TEST_F(EInvoiceFramework, AnUnreadableVersionIsRefusedAsNoEInvoice)
{
    // The loader reads the version through the runtime, whose error is no
    // application error: a window that shows EAppError would not catch it.
    QByteArray xml = einvoicesample::invoiceXml();
    // With a comment beside its text, the element is no longer a plain text leaf, and reading it
    // raises the runtime's error inside the loader.
    xml.replace("<Version>1.11</Version>", "<Version>1.11<!-- x --></Version>");
    const QString file = m_dir.filePath(QStringLiteral("versioon.xml"));
    testsupport::writeAll(file, xml);
    QString message;
    // Tells the two error types apart: the loader has to turn the runtime's error into its own. If
    // nothing is thrown, the message stays empty and the check for the file name fails.
    try {
        LoadE_Invoice(file);
    } catch (const EEInvoiceError &e) {
        message = e.message();
    } catch (const EXMLError &e) {
        FAIL() << "the loader lets the runtime's error through: " << e.message().toStdString();
    }
    EXPECT_TRUE(message.contains(file)) << message.toStdString();
}

TEST_F(EInvoiceFramework, AFooterCountThatIsNoNumberIsRefusedByTheWriter)
{
    IXMLE_Invoice root = einvoicesample::newFile();
    // Goes to the node directly because the typed setter takes a quint32 and could not store a
    // text that is no number.
    root->Get_Footer()->FindNode(QStringLiteral("TotalNumberInvoices"))->SetText(QString());
    QString message;
    try {
        // Only application errors end up in the message; an EXMLError is expected to pass through
        // appErrorOf and land in the catch below.
        message = appErrorOf([&] { E_InvoiceXML(root); });
    } catch (const EXMLError &e) {
        FAIL() << "the writer lets the runtime's error through: " << e.message().toStdString();
    }
    EXPECT_NE(message, QStringLiteral("no error"));
}

TEST_F(EInvoiceFramework, WriterRefusesFilesWithoutInvoicesOrAgainstTheSchema)
{
    const QString noInvoices = QStringLiteral("E-arvete failis peab olema vähemalt üks arve.");
    IXMLE_Invoice root = GetE_Invoice(TXMLDocument::Create());
    root->Get_Header()->Set_Date(QStringLiteral("2026-12-18"));
    EXPECT_EQ(appErrorOf([&] { E_InvoiceXML(root); }), noInvoices);
    EXPECT_EQ(appErrorOf([] { E_InvoiceXML(nullptr); }), QStringLiteral("E-arve dokument puudub."));

    root = einvoicesample::newFile();
    // The invoice is still in the document, so the footer's count of 0 is enough for the refusal.
    // Setting it back to 1 makes the same document pass, which shows the refused attempt did no
    // lasting harm.
    root->Get_Footer()->Set_TotalNumberInvoices(0);
    EXPECT_EQ(appErrorOf([&] { E_InvoiceXML(root); }), noInvoices);
    root->Get_Footer()->Set_TotalNumberInvoices(1);
    EXPECT_EQ(appErrorOf([&] { E_InvoiceXML(root); }), QStringLiteral("no error"));

    // A date the schema does not take: refused with the element's path, and
    // an earlier file of the name stays as it was.
    const QString target = m_dir.filePath(QStringLiteral("valja.xml"));
    // Known content, so that a target emptied or replaced before the check would show up.
    testsupport::writeAll(target, "old");
    root->Get_Header()->Set_Date(QStringLiteral("18.12.2026"));
    const QString message = appErrorOf([&] { SaveE_Invoice(root, target); });
    EXPECT_TRUE(message.startsWith(QStringLiteral("E-arve ei vasta skeemile"))) << message.toStdString();
    EXPECT_TRUE(message.contains(QStringLiteral("/E_Invoice/Header/Date"))) << message.toStdString();
    EXPECT_EQ(testsupport::readAll(target), QByteArray("old"));

    // A schema that cannot be read refuses every file.
    root->Get_Header()->Set_Date(QStringLiteral("2026-12-18"));
    SetEInvoiceSchemaPath(m_dir.filePath(QStringLiteral("puudub.xsd")));
    // The same document type was checked successfully earlier in this test, so a changed path must
    // take effect even after a schema has been used.
    EXPECT_TRUE(appErrorOf([&] { E_InvoiceXML(root); }).contains(QStringLiteral("puudub.xsd")));
    einvoicesample::useSourceTreeSchema();
    SaveE_Invoice(root, target);
    // The target held "old" until now; loading one invoice from it shows that a valid save does
    // replace the file.
    EXPECT_EQ(LoadE_Invoice(target)->Get_Invoice()->Count(), 1);
}

TEST_F(EInvoiceFramework, PaymentReferenceGoesBeforeTheDescription)
{
    IXMLE_Invoice root = einvoicesample::newFile();
    IXMLPaymentInfo payment = root->Get_Invoice()->Get_Item(0)->Get_PaymentInfo();
    payment->Set_PaymentRefId(QStringLiteral("1234561"));
    const QStringList names = childNames(payment);
    // The two must be neighbours: with PaymentRefId at index 2, PaymentDescription has to be at 3.
    EXPECT_EQ(names.indexOf(QStringLiteral("PaymentRefId")) + 1,
        names.indexOf(QStringLiteral("PaymentDescription")));
    // The writer checks against the schema, so this also confirms that the schema accepts the
    // order.
    EXPECT_EQ(appErrorOf([&] { E_InvoiceXML(root); }), QStringLiteral("no error"));
}

// The schema the programs ship is the outside reference file, unchanged;
// the outside files are no part of the project.
TEST(EInvoiceSchema, TheShippedSchemaIsTheOutsideFileByteForByte)
{
    const QString outside
        = testsupport::sourceDir() + QStringLiteral("/../shared/formats/e-invoice_ver1.2.xsd");
    // A checkout without the outside file skips the test instead of failing it.
    if (!QFile::exists(outside)) GTEST_SKIP() << "outside schema not found: " << outside.toStdString();
    // Both sides are compared as raw bytes, so even a change of line endings counts as a
    // difference.
    EXPECT_EQ(testsupport::readAll(
                  testsupport::sourceDir() + QStringLiteral("/common/einvoice/schema/e-invoice_ver1.2.xsd")),
        testsupport::readAll(outside));
}

} // namespace einvoiceframeworktest
