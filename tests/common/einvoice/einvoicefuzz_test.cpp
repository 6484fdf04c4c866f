// Damaged e-invoice files through the loader, and random texts through the
// writer. A damaged file either loads, and then reads without any error but
// the runtime's and without changing, or is refused with a message; a
// write either is refused with a message and leaves no file, or leaves a
// file the schema takes that reads back with the texts that were put in.
// The seeds are fixed, so a failure comes back on every run.

#include "common/einvoice/einvoice.h"
#include "tests/support/einvoicesample.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <random>

namespace einvoicefuzztest
{

namespace
{

// The source of all random choices in these tests. Its methods draw from one shared generator, so
// adding, removing or reordering a single draw changes everything a seed produces after it. The
// engine's numbers are fixed by the C++ standard but the distribution's are not, so a seed gives
// the same case only with the same standard library.
class Random
{
public:
    explicit Random(unsigned seed)
        : m_random(seed)
    {
    }
    // Gives 0 to n - 1. The check for n <= 0 matters because the distribution needs an upper bound
    // no smaller than the lower one, and callers pass the size of arrays that damage may have
    // emptied.
    int below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    // below(100) gives 0 to 99, so chance(40) holds for 0 to 39.
    bool chance(int percent) { return below(100) < percent; }

    // Mostly plain, sometimes anything a user may type or paste: XML's own
    // specials, Estonian letters, controls, letters beyond the BMP, blanks,
    // long runs.
    QString text()
    {
        // One text in ten has a target of 90 to 589 characters, the others 1 to 25. The target
        // counts UTF-16 units and may be overshot, since some steps add several at once.
        const int length = chance(10) ? 90 + below(500) : 1 + below(25);
        QString out;
        while (out.size() < length) {
            // Six draws in ten go straight to a plain letter. The rest pick among nine cases with
            // the plain letter again among them, so about 64 of 100 steps add one.
            switch (chance(60) ? 0 : below(9)) {
            case 0:
                out += QChar(char16_t('a' + below(26)));
                break;
            case 1:
                out += QString::fromUtf8("<>&\"';]]>").at(below(9));
                break;
            case 2:
                out += QString::fromUtf8("ÕõÄäÖöÜüŠšŽž€").at(below(13));
                break;
            case 3:
                // Of these 32 controls XML 1.0 allows only tab, line feed and carriage return; a
                // text with one of the others cannot be written.
                out += QChar(char16_t(below(0x20)));
                break;
            case 4:
                out += QString::fromUtf8(" \t\r\n").at(below(4));
                break;
            case 5:
                // Each of these characters takes two units in a QString, so code that cuts or
                // replaces unit by unit would split it.
                out += QString::fromUcs4(std::u32string(1, char32_t(0x10000 + below(0xFFFF))).c_str());
                break;
            case 6:
                // Character data in XML may not contain this sequence unescaped, and single random
                // characters would rarely form it.
                out += QStringLiteral("]]>");
                break;
            case 7:
                // May add nothing at all, which is why the loop goes by the length reached and not
                // by a number of steps.
                out += QString(below(40), QChar(u'x'));
                break;
            default:
                out += QChar(char16_t(0xA0 + below(0x2000)));
                break;
            }
        }
        return out;
    }

    // The sample with one to three kinds of damage.
    QByteArray damaged(QByteArray bytes)
    {
        // Kinds of damage pile up, each working on the result of the one before, so the array may
        // already be empty here.
        for (int n = 1 + below(3); n > 0; --n) {
            // The position may equal the size. Inserting then appends, while truncating or
            // removing there changes nothing.
            const int at = below(int(bytes.size()) + 1);
            switch (below(7)) {
            case 0:
                // Flips a single bit of one byte. The position is pulled back to the last byte
                // because it may stand just past the end.
                if (!bytes.isEmpty()) bytes[qMin(at, int(bytes.size()) - 1)] ^= char(1 << below(8));
                break;
            case 1:
                bytes.truncate(at);
                break;
            case 2:
                bytes.insert(at, "<&\"'"[below(4)]);
                break;
            case 3:
                duplicateElement(bytes);
                break;
            case 4: {
                // Valid UTF-8 put in at a byte position, so it can still land inside a tag or
                // between the bytes of another letter.
                static const char *const letters[] = { "õ", "Š", "€", "😀", "\xC2\xA0" };
                bytes.insert(at, letters[below(5)]);
                break;
            }
            case 5: {
                // Unlike the letters above, these sequences are not valid UTF-8 in themselves, so
                // the decoding is tested before any XML rule is.
                static const char *const broken[]
                    = { "\xFF", "\xC0\xAF", "\x80", "\xED\xA0\x80", "\xE2\x82", "\xF4\x90\x80\x80" };
                bytes.insert(at, broken[below(6)]);
                break;
            }
            default:
                bytes.remove(at, 1 + below(20));
                break;
            }
        }
        return bytes;
    }

private:
    // An element picked at random, written twice.
    void duplicateElement(QByteArray &bytes)
    {
        // A random start may hit no usable tag, so it tries up to 20 times and then leaves the
        // bytes as they are.
        for (int tries = 0; tries < 20; ++tries) {
            const qsizetype start = bytes.indexOf('<', below(int(bytes.size())));
            // The letter after "<" rules out closing tags, comments and declarations, which have
            // "/", "!" or "?" there.
            if (start < 0 || start + 1 >= bytes.size() || !std::isalpha(uchar(bytes[start + 1]))) continue;
            qsizetype end = start + 1;
            while (end < bytes.size()
                && (std::isalnum(uchar(bytes[end])) || bytes[end] == '_' || bytes[end] == '-'))
                ++end;
            // Takes the first closing tag of that name, which need not belong to this element:
            // with an element of the same name inside, or an empty-element tag, the copied piece
            // is unbalanced. That is welcome as one more kind of damage.
            const QByteArray close = "</" + bytes.mid(start + 1, end - start - 1) + ">";
            const qsizetype closeAt = bytes.indexOf(close, end);
            if (closeAt < 0) continue;
            const qsizetype after = closeAt + close.size();
            bytes.insert(after, bytes.mid(start, after - start));
            return;
        }
    }

    std::mt19937 m_random;
};

// Runs one read; the runtime's and the binding's errors are answers, any
// other exception fails the test.
void probe(const std::function<void()> &read)
{
    // Callers wrap each getter by itself, so one that throws does not keep those after it from
    // being tried.
    try {
        read();
    } catch (const EXMLError &) {
    } catch (const EEInvoiceError &) {
    }
}

// The outer probe covers the list and its count, the inner one each item, so a bad item costs only
// itself and the rest of the list is still read. It works for any list with Count and Get_Item.
template <class List, class Read> void eachItem(const List &list, Read read)
{
    probe([&] {
        const int count = list->Count();
        for (int i = 0; i < count; ++i)
            probe([&] { read(list->Get_Item(i)); });
    });
}

void readRecord(const IXMLExtensionRecord &record)
{
    probe([&] { record->Get_extensionId(); });
    probe([&] { record->Get_InformationName(); });
    probe([&] { record->Get_InformationContent(); });
    probe([&] {
        // The free content is read through the balance type when the query finds one there, and
        // otherwise only its child elements are listed.
        IXMLExtensionRecord_CustomContent content = record->Get_CustomContent();
        if (IXMLClientSaldo saldo = XMLQuery<TXMLClientSaldo>(content)) {
            eachItem(saldo->Get_SaldoDetail(), [](const IXMLSaldoDetail &claim) {
                probe([&] { claim->Get_Description(); });
                probe([&] { claim->Get_Date(); });
                probe([&] { claim->Get_Sum(); });
            });
            probe([&] { saldo->Get_SaldoTotal()->Get_Sum(); });
            probe([&] { saldo->Get_SaldoTotal()->Get_Description(); });
        } else {
            probe([&] { content->ChildElements(); });
        }
    });
}

void readAddress(const IXMLAddressRecord &address)
{
    // The loop variable gets one type from the whole list, so the getters in it must share the
    // same signature. One that returns something else needs a probe of its own, as the extension
    // list below does.
    for (auto get : { &TXMLAddressRecord::Get_PostalAddress1, &TXMLAddressRecord::Get_PostalAddress2,
             &TXMLAddressRecord::Get_City, &TXMLAddressRecord::Get_PostalCode,
             &TXMLAddressRecord::Get_Country })
        probe([&] { (address.get()->*get)(); });
    eachItem(address->Get_Extension(), readRecord);
}

void readContact(const IXMLContactDataRecord &contact)
{
    for (auto get : { &TXMLContactDataRecord::Get_ContactName, &TXMLContactDataRecord::Get_ContactPersonCode,
             &TXMLContactDataRecord::Get_PhoneNumber, &TXMLContactDataRecord::Get_FaxNumber,
             &TXMLContactDataRecord::Get_URL, &TXMLContactDataRecord::Get_E_mailAddress })
        probe([&] { (contact.get()->*get)(); });
    // Fetching the address and reading it share one probe: if the fetch throws, only this address
    // is skipped and the mail address still gets its turn.
    probe([&] { readAddress(contact->Get_LegalAddress()); });
    probe([&] { readAddress(contact->Get_MailAddress()); });
    eachItem(contact->Get_ContactInformation(), readRecord);
}

void readParty(const IXMLBillPartyRecord &party)
{
    for (auto get : { &TXMLBillPartyRecord::Get_UniqueCode, &TXMLBillPartyRecord::Get_Name,
             &TXMLBillPartyRecord::Get_DepId, &TXMLBillPartyRecord::Get_RegNumber,
             &TXMLBillPartyRecord::Get_VATRegNumber })
        probe([&] { (party.get()->*get)(); });
    // The contact is a step down into another reader, which probes its own getters; the probe here
    // is needed for the fetch.
    probe([&] { readContact(party->Get_ContactData()); });
    eachItem(party->Get_AccountInfo(), [](const IXMLAccountDataRecord &account) {
        probe([&] { account->Get_AccountNumber(); });
        probe([&] { account->Get_IBAN(); });
        probe([&] { account->Get_BIC(); });
        probe([&] { account->Get_BankName(); });
    });
    eachItem(party->Get_Extension(), readRecord);
}

void readVat(const IXMLVATRecord &vat)
{
    for (auto get :
        { &TXMLVATRecord::Get_vatId, &TXMLVATRecord::Get_SumBeforeVAT, &TXMLVATRecord::Get_VATRate,
            &TXMLVATRecord::Get_VATSum, &TXMLVATRecord::Get_Currency, &TXMLVATRecord::Get_SumAfterVAT })
        probe([&] { (vat.get()->*get)(); });
    // The reference has the shape of an extension record, so the same reader serves for it.
    probe([&] { readRecord(vat->Get_Reference()); });
}

void readAddition(const IXMLAdditionRecord &addition)
{
    probe([&] { addition->Get_addCode(); });
    probe([&] { addition->Get_AddContent(); });
    probe([&] { addition->Get_AddRate(); });
    probe([&] { addition->Get_AddSum(); });
}

void readAccounting(const IXMLAccountingRecord &accounting)
{
    probe([&] { accounting->Get_Description(); });
    // Each journal entry is probed value by value, so a sum that cannot be read does not hide an
    // error in the rate after it.
    eachItem(accounting->Get_JournalEntry(), [](const IXMLAccountingRecord_JournalEntry &entry) {
        probe([&] { entry->Get_GeneralLedger(); });
        probe([&] { entry->Get_Sum(); });
        probe([&] { entry->Get_VatRate(); });
    });
    probe([&] { accounting->Get_PartnerCode(); });
    probe([&] { accounting->Get_ClassificatorCode(); });
}

void readEntry(const IXMLItemEntry &entry)
{
    for (auto get : { &TXMLItemEntry::Get_RowNo, &TXMLItemEntry::Get_SerialNumber,
             &TXMLItemEntry::Get_SellerProductId, &TXMLItemEntry::Get_BuyerProductId,
             &TXMLItemEntry::Get_TaricCode, &TXMLItemEntry::Get_CustomerRef, &TXMLItemEntry::Get_Description,
             &TXMLItemEntry::Get_EAN, &TXMLItemEntry::Get_InitialReading, &TXMLItemEntry::Get_FinalReading,
             &TXMLItemEntry::Get_ItemSum, &TXMLItemEntry::Get_ItemTotal })
        probe([&] { (entry.get()->*get)(); });
    probe([&] { readAccounting(entry->Get_Accounting()); });
    eachItem(entry->Get_ItemReserve(), readRecord);
    // Amounts and prices of a row sit in a repeated element, so all repetitions are read and not
    // just the first.
    eachItem(entry->Get_ItemDetailInfo(), [](const IXMLItemEntry_ItemDetailInfo &detail) {
        probe([&] { detail->Get_ItemUnit(); });
        probe([&] { detail->Get_ItemAmount(); });
        probe([&] { detail->Get_ItemPrice(); });
    });
    eachItem(entry->Get_Addition(), readAddition);
    probe([&] { readVat(entry->Get_VAT()); });
}

// Follows the same pattern as a single row, with the shared readers for extensions, accounting,
// additions and VAT.
void readGroupEntry(const IXMLGroupEntry &group)
{
    for (auto get : { &TXMLGroupEntry::Get_GroupDescription, &TXMLGroupEntry::Get_GroupAmount,
             &TXMLGroupEntry::Get_GroupSum, &TXMLGroupEntry::Get_GroupTotal })
        probe([&] { (group.get()->*get)(); });
    eachItem(group->Get_Extension(), readRecord);
    probe([&] { readAccounting(group->Get_Accounting()); });
    eachItem(group->Get_Addition(), readAddition);
    probe([&] { readVat(group->Get_VAT()); });
}

void readSumGroup(const IXMLInvoiceSumGroup &group)
{
    probe([&] {
        IXMLInvoiceSumGroup_Balance balance = group->Get_Balance();
        probe([&] { balance->Get_BalanceDate(); });
        probe([&] { balance->Get_BalanceBegin(); });
        probe([&] { balance->Get_BalanceEnd(); });
        // The items are plain texts with nothing below them. Fetching each one is the whole test,
        // so the reader does nothing.
        eachItem(balance->Get_Inbound(), [](const QString &) {});
        eachItem(balance->Get_Outbound(), [](const QString &) {});
    });
    for (auto get : { &TXMLInvoiceSumGroup::Get_InvoiceSum, &TXMLInvoiceSumGroup::Get_PenaltySum,
             &TXMLInvoiceSumGroup::Get_Rounding, &TXMLInvoiceSumGroup::Get_TotalVATSum,
             &TXMLInvoiceSumGroup::Get_TotalSum, &TXMLInvoiceSumGroup::Get_TotalToPay,
             &TXMLInvoiceSumGroup::Get_Currency })
        probe([&] { (group.get()->*get)(); });
    eachItem(group->Get_Addition(), readAddition);
    eachItem(group->Get_VAT(), readVat);
    probe([&] { readAccounting(group->Get_Accounting()); });
    eachItem(group->Get_Extension(), readRecord);
}

// Every getter of an invoice, of everything in it, and of the file's
// header and footer.
void readEverything(const IXMLE_Invoice &root)
{
    probe([&] {
        IXMLHeader header = root->Get_Header();
        for (auto get :
            { &TXMLHeader::Get_Test, &TXMLHeader::Get_Date, &TXMLHeader::Get_FileId, &TXMLHeader::Get_AppId,
                &TXMLHeader::Get_Version, &TXMLHeader::Get_SenderId, &TXMLHeader::Get_ReceiverId,
                &TXMLHeader::Get_ContractId, &TXMLHeader::Get_PayeeAccountNumber })
            probe([&] { (header.get()->*get)(); });
    });
    probe([&] { root->Get_Footer()->Get_TotalNumberInvoices(); });
    probe([&] { root->Get_Footer()->Get_TotalAmount(); });
    probe([&] {
        // Only the first invoice of the file is walked through. A copy made by the damage is
        // loaded with the file but not read here.
        IXMLInvoice invoice = root->Get_Invoice()->Get_Item(0);
        for (auto get : { &TXMLInvoice::Get_invoiceId, &TXMLInvoice::Get_serviceId,
                 &TXMLInvoice::Get_regNumber, &TXMLInvoice::Get_channelId, &TXMLInvoice::Get_channelAddress,
                 &TXMLInvoice::Get_factoring, &TXMLInvoice::Get_templateId, &TXMLInvoice::Get_languageId,
                 &TXMLInvoice::Get_presentment, &TXMLInvoice::Get_invoiceGlobUniqId,
                 &TXMLInvoice::Get_sellerContractId, &TXMLInvoice::Get_sellerRegnumber })
            probe([&] { (invoice.get()->*get)(); });
        probe([&] {
            IXMLInvoiceParties parties = invoice->Get_InvoiceParties();
            // All five parties have the same type, so one reader covers them; a party that cannot
            // be fetched does not stop the others.
            for (auto get : { &TXMLInvoiceParties::Get_SellerParty, &TXMLInvoiceParties::Get_BuyerParty,
                     &TXMLInvoiceParties::Get_RecipientParty, &TXMLInvoiceParties::Get_DeliveryParty,
                     &TXMLInvoiceParties::Get_PayerParty })
                probe([&] { readParty((parties.get()->*get)()); });
        });
        probe([&] {
            IXMLInvoiceInformation information = invoice->Get_InvoiceInformation();
            probe([&] { information->Get_Type()->Get_type(); });
            probe([&] { information->Get_Type()->Get_SourceInvoice(); });
            for (auto get : { &TXMLInvoiceInformation::Get_FactorContractNumber,
                     &TXMLInvoiceInformation::Get_ContractNumber, &TXMLInvoiceInformation::Get_DocumentName,
                     &TXMLInvoiceInformation::Get_InvoiceNumber,
                     &TXMLInvoiceInformation::Get_InvoiceContentCode,
                     &TXMLInvoiceInformation::Get_InvoiceContentText,
                     &TXMLInvoiceInformation::Get_PaymentReferenceNumber,
                     &TXMLInvoiceInformation::Get_PaymentMethod, &TXMLInvoiceInformation::Get_InvoiceDate,
                     &TXMLInvoiceInformation::Get_DueDate, &TXMLInvoiceInformation::Get_PaymentTerm,
                     &TXMLInvoiceInformation::Get_FineRatePerDay })
                probe([&] { (information.get()->*get)(); });
            probe([&] { information->Get_Period()->Get_StartDate(); });
            probe([&] { information->Get_Period()->Get_PeriodName(); });
            probe([&] { readContact(information->Get_InvoiceDeliverer()); });
            eachItem(information->Get_Extension(), readRecord);
        });
        eachItem(invoice->Get_InvoiceSumGroup(), readSumGroup);
        // Rows are reached on two paths, through the total group and through each item group, and
        // both end in the same row reader. The total of all groups comes last with its own extras.
        probe([&] {
            IXMLInvoiceItem item = invoice->Get_InvoiceItem();
            probe([&] {
                IXMLInvoiceTotalGroup total = item->Get_InvoiceTotalGroup();
                probe([&] { total->Get_groupId(); });
                eachItem(total->Get_ItemEntry(), readEntry);
                probe([&] { readGroupEntry(total->Get_GroupEntry()); });
            });
            eachItem(item->Get_InvoiceItemGroup(), [](const IXMLInvoiceItemGroup &group) {
                probe([&] { group->Get_groupId(); });
                eachItem(group->Get_ItemEntry(), readEntry);
                probe([&] { readGroupEntry(group->Get_GroupEntry()); });
            });
            probe([&] {
                IXMLInvoiceItemTotalGroup total = item->Get_InvoiceItemTotalGroup();
                probe([&] { total->Get_InvoiceItemTotalDescription(); });
                probe([&] { total->Get_InvoiceItemTotal(); });
                eachItem(total->Get_Extension(), readRecord);
                probe([&] { readAccounting(total->Get_Accounting()); });
                eachItem(total->Get_Addition(), readAddition);
                probe([&] { readVat(total->Get_VAT()); });
            });
        });
        eachItem(invoice->Get_AdditionalInformation(), readRecord);
        probe([&] {
            IXMLPaymentInfo payment = invoice->Get_PaymentInfo();
            for (auto get : { &TXMLPaymentInfo::Get_Currency, &TXMLPaymentInfo::Get_PaymentDescription,
                     &TXMLPaymentInfo::Get_PaymentRefId, &TXMLPaymentInfo::Get_Payable,
                     &TXMLPaymentInfo::Get_PayDueDate, &TXMLPaymentInfo::Get_PaymentTotalSum,
                     &TXMLPaymentInfo::Get_PayerName, &TXMLPaymentInfo::Get_PaymentId,
                     &TXMLPaymentInfo::Get_PayToAccount, &TXMLPaymentInfo::Get_PayToName,
                     &TXMLPaymentInfo::Get_PayToBIC, &TXMLPaymentInfo::Get_DirectDebitPayeeContractNumber,
                     &TXMLPaymentInfo::Get_DirectDebitPayerNumber })
                probe([&] { (payment.get()->*get)(); });
        });
    });
}

// What a text reads as after a write and a read: text of blanks, tabs and
// line feeds alone is dropped on reading, as every whitespace-only text of
// a file is.
QString asRead(const QString &text)
{
    // A carriage return is not on the list: "\r" comes back as it is, while " \t\n" becomes empty.
    // A text with anything else in it, such as " x ", keeps its outer blanks too.
    for (QChar c : text)
        if (c != u' ' && c != u'\t' && c != u'\n') return text;
    return QString();
}

} // namespace

TEST(EInvoiceFuzz, DamagedFilesLoadUnchangedOrAreRefused)
{
    testsupport::TempDir dir;
    const QByteArray sample = einvoicesample::invoiceXml();
    int loaded = 0;
    int refused = 0;
    for (unsigned seed = 1; seed <= 800; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        const QByteArray bytes = random.damaged(sample);
        // The name stays the same for all seeds, so each round overwrites the file of the one
        // before.
        const QString file = dir.filePath(QStringLiteral("arve.xml"));
        testsupport::writeAll(file, bytes);
        IXMLE_Invoice root;
        // Loading may fail with the binding's own error only. Any other exception, a bare XML
        // error included, is not caught and fails the test.
        try {
            root = LoadE_Invoice(file);
        } catch (const EEInvoiceError &e) {
            // The message has to name the file, so that a user with many files knows which one was
            // refused.
            EXPECT_TRUE(e.message().contains(file)) << e.message().toStdString();
            ++refused;
            continue;
        }
        ASSERT_TRUE(root);
        ++loaded;
        // Taken before reading to show that getters have no side effects: one that created a
        // missing element on access would make the second text differ.
        const QByteArray before = root.document()->SaveToXML();
        readEverything(root);
        EXPECT_EQ(root.document()->SaveToXML(), before);
        // The kept original must be the damaged input byte for byte, not a text made again from
        // the parsed tree.
        EXPECT_EQ(root.document()->OriginalBytes(), bytes);
        // Ends at the first bad seed, whose trace is then the one to look at.
        if (HasFailure()) break;
    }
    if (!HasFailure()) {
        // Guards the generator itself: if a change made nearly all files load, or nearly all fail,
        // the loop above would prove little and still pass.
        EXPECT_GT(loaded, 30);
        EXPECT_GT(refused, 30);
    }
}

TEST(EInvoiceFuzz, RandomTextsAreRefusedOrWrittenAsTheyAre)
{
    einvoicesample::useSourceTreeSchema();
    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("arved.xml"));
    int written = 0;
    int refused = 0;
    for (unsigned seed = 1; seed <= 400; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        einvoicesample::InvoiceTexts texts;
        // Now and then a text stays plain, so that some files pass.
        auto maybe = [&](QString &field) {
            // Each of the six texts is replaced with a chance of 40 in 100. All six stay plain in
            // about 0.6^6, or 5 of 100 files, which is some 19 of the 400.
            if (random.chance(40)) field = random.text();
        };
        maybe(texts.invoiceId);
        maybe(texts.sellerName);
        maybe(texts.buyerName);
        maybe(texts.itemDescription);
        maybe(texts.paymentDescription);
        maybe(texts.extensionContent);
        IXMLE_Invoice root;
        QByteArray xml;
        // Without this a file from an earlier seed would still be there and make the checks for a
        // refused write fail.
        QFile::remove(file);
        try {
            root = einvoicesample::newFile(1, texts);
            // Building and saving share one try because either may refuse: setters while the texts
            // are put in, the writer when the whole is checked.
            SaveE_Invoice(root, file);
            xml = testsupport::readAll(file);
        } catch (const EEInvoiceError &e) {
            EXPECT_FALSE(e.message().isEmpty());
            // A refused write must not leave a partial file behind that could be taken for a
            // finished one.
            EXPECT_FALSE(QFile::exists(file));
            ++refused;
            continue;
        } catch (const EXMLError &e) {
            // A setter refuses a character XML has no way to hold.
            EXPECT_TRUE(e.message().contains(QStringLiteral("mida XML ei luba")))
                << e.message().toStdString();
            EXPECT_FALSE(QFile::exists(file));
            ++refused;
            continue;
        }
        EXPECT_EQ(ValidateE_InvoiceXml(xml), QString());
        ++written;
        IXMLE_Invoice read;
        try {
            // Reads from the bytes of the file and not from the tree still in memory, so the
            // checks below see what was really written.
            read = GetE_Invoice(TXMLDocument::LoadFromXML(xml));
        } catch (const EXMLError &e) {
            ADD_FAILURE() << "a written file does not load: " << e.message().toStdString();
            continue;
        }
        ASSERT_TRUE(read);
        IXMLInvoice invoice = read->Get_Invoice()->Get_Item(0);
        // Attributes keep every character.
        EXPECT_EQ(invoice->Get_invoiceId(), texts.invoiceId);
        EXPECT_EQ(invoice->Get_InvoiceParties()->Get_SellerParty()->Get_Name(), asRead(texts.sellerName));
        EXPECT_EQ(invoice->Get_InvoiceParties()->Get_BuyerParty()->Get_Name(), asRead(texts.buyerName));
        // The invoice id is stored twice, as an attribute and as this element. A text of one blank
        // would come back as a blank from the attribute but empty from here, hence asRead in this
        // check alone.
        EXPECT_EQ(invoice->Get_InvoiceInformation()->Get_InvoiceNumber(), asRead(texts.invoiceId));
        EXPECT_EQ(invoice->Get_InvoiceItem()
                      ->Get_InvoiceItemGroup()
                      ->Get_Item(0)
                      ->Get_ItemEntry()
                      ->Get_Item(0)
                      ->Get_Description(),
            asRead(texts.itemDescription));
        EXPECT_EQ(invoice->Get_PaymentInfo()->Get_PaymentDescription(), asRead(texts.paymentDescription));
        // The seller's name serves as the payee's name as well, so it is checked in both places.
        EXPECT_EQ(invoice->Get_PaymentInfo()->Get_PayToName(), asRead(texts.sellerName));
        EXPECT_EQ(invoice->Get_AdditionalInformation()->Get_Item(0)->Get_InformationContent(),
            asRead(texts.extensionContent));
        if (HasFailure()) break;
    }
    if (!HasFailure()) {
        // With too few files on either side, one half of the promise would hardly have been
        // tested.
        EXPECT_GT(written, 20);
        EXPECT_GT(refused, 20);
    }
    SetEInvoiceSchemaPath(QString());
}

TEST(EInvoiceFieldText, WhatThePatternRefusesBecomesTheNearestAllowedOrABlank)
{
    const struct {
        const char *text;
        EInvoiceCharacters field;
        const char *expected;
    } cases[] = {
        { "Arve 12/3 õäöü ÕÄÖÜ Šš Žž ß ©", EInvoiceCharacters::PaymentText, "Arve 12/3 õäöü ÕÄÖÜ Šš Žž ß ©" },
        { "Arve A\u20AC1\t\u04162", EInvoiceCharacters::PaymentText, "Arve AEUR1  2" },
        { "Łódź Ąę Ř “x” – ﬁ Ａ１", EInvoiceCharacters::PaymentText, " ódz Ae R \"x\" - fi A1" },
        // Controls the pattern would take are no text for a bank either; a
        // letter beyond the BMP is one blank, not two.
        { "a\u0085b\r\nc\U0001F600d", EInvoiceCharacters::PaymentText, "a b  c d" },
        // One beyond the BMP with a letter in its decomposition is that letter.
        { "x\U0001D400y", EInvoiceCharacters::PaymentText, "xAy" },
        { "ee38 2200-2210 2014 5685", EInvoiceCharacters::Account, "EE382200221020145685" },
        { "221é/1Ж", EInvoiceCharacters::Account, "221E1" },
    };
    // In the account rows nothing turns into a blank: small letters become capitals, "é" becomes
    // "E", and blanks, hyphens, the slash and the Cyrillic letter are dropped, so "221é/1Ж" gives
    // "221E1".
    for (const auto &c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(EInvoiceFieldText(QString::fromUtf8(c.text), c.field), QString::fromUtf8(c.expected));
    }
    // Also shows the length limit: 300 letters without a replacement become blanks and are cut to
    // 210.
    EXPECT_EQ(EInvoiceFieldText(QString(300, QChar(0x0416)), EInvoiceCharacters::PaymentText),
        QString(210, QLatin1Char(' ')));
}

TEST(EInvoiceFieldText, AnyTextMadeFitIsAPaymentTextAndAnAccountTheSchemaTakes)
{
    einvoicesample::useSourceTreeSchema();
    for (unsigned seed = 1; seed <= 300; ++seed) {
        SCOPED_TRACE(seed);
        Random random(seed);
        einvoicesample::InvoiceTexts texts;
        const QString given = random.text();
        texts.paymentDescription = EInvoiceFieldText(given, EInvoiceCharacters::PaymentText);
        IXMLE_Invoice root = einvoicesample::newFile(1, texts);
        // The test itself cuts the account to 35 characters, so this checks the characters and
        // says nothing about long accounts.
        const QString account = EInvoiceFieldText(random.text(), EInvoiceCharacters::Account).left(35);
        root->Get_Invoice()->Get_Item(0)->Get_PaymentInfo()->Set_PayToAccount(account);
        try {
            // The returned XML is not looked at; what counts is that no error is raised for these
            // two texts.
            E_InvoiceXML(root);
        } catch (const EEInvoiceError &e) {
            ADD_FAILURE() << e.message().toStdString();
        }
        // Nothing that was allowed is lost on the way.
        if (XmlForbiddenCharacter(given) < 0 && given.size() <= 210 && !given.contains(QLatin1Char('\t'))
            && !given.contains(QLatin1Char('\n')) && !given.contains(QLatin1Char('\r'))) {
            bool plain = true;
            // Limits the check to printable ASCII and the range U+00A0 to U+00FF. Letters such as
            // "Š" are kept as well, as the table in the test above shows, but a text with one is
            // passed over here.
            for (QChar c : given)
                plain = plain && ((c >= u' ' && c <= u'~') || (c >= u'\u00A0' && c <= u'\u00FF'));
            if (plain) {
                // The outer condition has already left out texts over 210 characters and those
                // with tabs or line breaks, since these are changed by design and could not
                // compare equal.
                EXPECT_EQ(texts.paymentDescription, given);
            }
        }
        if (HasFailure()) break;
    }
    SetEInvoiceSchemaPath(QString());
}

} // namespace einvoicefuzztest
