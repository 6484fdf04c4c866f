/*
 * Builds e-invoice documents in code, writes them, reads them back and compares each value that
 * was set. A Shape names one function per document part; walkDocument runs those functions over a
 * document with a Walk, whose mode decides whether the same lines set, compare or merely read. The
 * part functions go down through helpers for parties, VAT, accounting and extension records to
 * single texts. The tests chain build, writeErrorOf, LoadE_Invoice and a Check walk, and compare
 * whole documents through canonical. The schema path is set before anything is written, by the
 * fixture or by the test itself.
 */
#include "common/einvoice/einvoice.h"
#include "tests/support/testsupport.h"

#include <QProcess>
#include <QStandardPaths>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

// Every record kind of an e-invoice built in code, written (the schema
// check included), read back from the file and compared value by value; and
// hand-made files read through the binding and written again unchanged.

namespace einvoiceroundtriptest
{

namespace
{

// Both the writer's schema check and the xmllint run take this path, so the two validators judge
// documents by the same schema in the source tree.
QString schemaFile()
{
    return testsupport::sourceDir() + QStringLiteral("/common/einvoice/schema/e-invoice_ver1.2.xsd");
}

// One pass over a document: building it (every value set, every list item
// added) or checking it (every value compared, every list counted). One
// description of a document serves both, so what is checked is exactly what
// was set. A third pass only reads what is there, every getter called.
class Walk
{
public:
    // Touch is neither building nor checking, so the methods below reach it as the last branch,
    // after both questions have been answered no.
    enum Mode { Build, Check, Touch };
    explicit Walk(Mode mode)
        : m_mode(mode)
    {
    }
    bool building() const { return m_mode == Build; }
    bool checking() const { return m_mode == Check; }

    void text(const char *name, const std::function<QString()> &get,
        const std::function<void(const QString &)> &set, const QString &value)
    {
        if (building())
            set(value);
        else if (checking())
            EXPECT_EQ(get(), value) << name;
        else
            get();
    }

    // A text of a node through its getter and setter, one instantiation for
    // each kind of node: as lambdas in std::function, the file's 190 texts
    // took a third of its compilation.
    template <class N, class G, class S>
    void text(const char *name, const N &node, G get, S set, const QString &value)
    {
        // The node is dereferenced once and the member pointers are called on the result. A
        // mismatch is an EXPECT, so the walk goes on and one run can report several wrong values,
        // each under its field's name.
        auto &n = *node;
        if (building())
            (n.*set)(value);
        else if (checking())
            EXPECT_EQ((n.*get)(), value) << name;
        else
            (n.*get)();
    }

    // For a field whose getter and setter take a quint32 instead of a text. The value is compared
    // as a number, so how its digits were written does not matter here.
    void number(const std::function<quint32()> &get, const std::function<void(quint32)> &set, quint32 value)
    {
        if (building())
            set(value);
        else if (checking())
            EXPECT_EQ(get(), value);
        else
            get();
    }

    // The items of a list: added when building, counted and taken in order
    // when checking.
    template <class L, class F> void each(const XMLRef<L> &list, int count, F fill)
    {
        // The count is compared first and the loop then stops at the shorter length. With 3 items
        // expected and 2 in the file, the count fails once and items 0 and 1 are still compared,
        // with no Get_Item past the end. An expected count of 0 therefore checks that the list is
        // empty.
        if (checking()) {
            EXPECT_EQ(list->Count(), count) << "items " << list->ItemTag().toStdString();
        }
        // A Touch pass ignores the expected count and follows the list's own length. A callback
        // that indexes an array of its own by i must therefore cover as many items as the file
        // holds.
        if (!building()) count = checking() ? std::min(count, list->Count()) : list->Count();
        for (int i = 0; i < count; ++i)
            fill(i, building() ? list->Add() : list->Get_Item(i));
    }

    // A list of plain amounts ("Inbound", "Outbound").
    void amounts(const IXMLDecimal2FractionDigitsTypeList &list, const QStringList &values)
    {
        // Amounts are plain values without fields of their own, so they are appended straight from
        // the list of texts.
        if (building()) {
            for (const QString &v : values)
                list->Add(v);
            return;
        }
        // The whole list is gathered before comparing, so a missing, extra or swapped amount shows
        // as one failure with both lists printed. The comparison is by text: "-3" has to come back
        // as "-3", not as "-3.00".
        QStringList read;
        for (int i = 0; i < list->Count(); ++i)
            read << list->Get_Item(i);
        if (checking()) {
            EXPECT_EQ(read, values) << list->ItemTag().toStdString();
        }
    }

private:
    Mode m_mode;
};

// Pastes Name onto Get_ and Set_ and looks both up in the type the node points to, so Name must be
// the exact member name: E_mailAddress gives Get_E_mailAddress and Set_E_mailAddress. The decltype
// operands are not evaluated, so a call passed as the node, such as p->Get_BuyerParty(), runs
// once.
#define RT_TEXT(walk, node, Name, value)                                                                     \
    (walk).text(#Name, node, &std::remove_cvref_t<decltype(*(node))>::Get_##Name,                            \
        &std::remove_cvref_t<decltype(*(node))>::Set_##Name, value)

// Texts that carry what a writer must escape, the Estonian letters and
// blanks at both ends, kept within the schema's lengths.
QString marked(const QString &text)
{
    // Adds 16 characters, one in front and 15 behind, so "Kokku" becomes 21 characters long. Count
    // them in when lengthening a text passed here, or the schema may refuse the document for a
    // length and not for what the test is about.
    return QStringLiteral(" ") + text + QStringLiteral(" & <õ> \"ü\" 'š' ");
}

// --- extension records and the balance extension ---------------------------

void extension(Walk &w, const IXMLExtensionRecord &r, const QString &id, const QString &tag, bool freeContent)
{
    // The id is passed in by the caller, while name and content are derived from the tag. Distinct
    // tags make a record that came back in the wrong place fail the comparison.
    RT_TEXT(w, r, extensionId, id);
    RT_TEXT(w, r, InformationName, marked(tag));
    RT_TEXT(w, r, InformationContent, tag + QStringLiteral(" sisu: Žürii öö & <äädikas>"));
    if (!freeContent) return;
    // The free content holds one element of the producer's own.
    const IXMLExtensionRecord_CustomContent content = r->Get_CustomContent();
    // Holds in a Touch pass too, on records without free content: the getter has to hand back a
    // node even when the element is absent. The assertion leaves this function only; the calling
    // walk goes on.
    ASSERT_TRUE(content);
    // Building ends here, because AddChild would otherwise be followed by a search and a
    // comparison of what has just been added.
    if (w.building()) {
        const IXMLNode note = content->AddChild(QStringLiteral("Märge"));
        note->SetAttribute(QStringLiteral("liik"), QStringLiteral("\"vaba\" & 'õ'"));
        note->SetText(marked(tag));
        return;
    }
    // The search itself is part of the Touch pass, which then returns without using the result,
    // since a file being touched need not hold this element. In a Check pass a missing element is
    // a failure.
    const IXMLNode note = content->FindNode(QStringLiteral("Märge"));
    if (!w.checking()) return;
    ASSERT_TRUE(note) << "no free content under " << tag.toStdString();
    EXPECT_EQ(note->AttributeValue(QStringLiteral("liik")), QStringLiteral("\"vaba\" & 'õ'"));
    EXPECT_EQ(note->Text(), marked(tag));
}

// The first record gets free content and the later ones do not, so a list of two covers both
// forms. Ids count from one: "lisa-1", "lisa-2".
void extensions(Walk &w, const IXMLExtensionRecordList &list, int count, const QString &tag)
{
    w.each(list, count, [&](int i, const IXMLExtensionRecord &r) {
        extension(w, r, QStringLiteral("lisa-%1").arg(i + 1), tag + QString::number(i + 1), i == 0);
    });
}

// Serves both as a row of a balance and as its total. The date of a total is neither set nor
// compared, so it stays empty there.
struct Claim {
    QString description;
    QString date;
    QString sum;
};

void balance(Walk &w, const IXMLExtensionRecord &r, const QList<Claim> &claims, const Claim &total)
{
    RT_TEXT(w, r, extensionId, SaldoInfoExtensionId);
    RT_TEXT(w, r, InformationContent, QStringLiteral("Võlgnevused seisuga 18.12.2026 & <muu>"));
    // A Touch pass runs one shape over files that hold something else at this position, so a
    // record without a balance is passed over. When building or checking, the balance must be
    // there.
    const IXMLClientSaldo saldo = XMLQuery<TXMLClientSaldo>(r->Get_CustomContent());
    if (!w.checking() && !saldo) return;
    ASSERT_TRUE(saldo) << "the balance record's content is not a balance";
    // The claims are indexed by the row number, and a Touch pass takes the number of rows from the
    // file. The list handed in must be at least as long as the rows of any balance touched with
    // it.
    w.each(saldo->Get_SaldoDetail(), int(claims.size()), [&](int i, const IXMLSaldoDetail &d) {
        RT_TEXT(w, d, Description, claims[i].description);
        RT_TEXT(w, d, Date, claims[i].date);
        RT_TEXT(w, d, Sum, claims[i].sum);
    });
    const IXMLSaldo t = saldo->Get_SaldoTotal();
    RT_TEXT(w, t, Description, total.description);
    RT_TEXT(w, t, Sum, total.sum);
}

// The sums add up to the total below: 125.50 + 3.07 - 20.00 = 108.57. Nothing in these tests adds
// them, so keep them in step by hand. The rows differ in all three fields, and so a swapped row is
// noticed.
const QList<Claim> claims = {
    { marked(QStringLiteral("Arve 17")), QStringLiteral("2026-10-31"), QStringLiteral("125.50") },
    { QStringLiteral("Viivis & <intress>"), QStringLiteral("2026-11-30"), QStringLiteral("3.07") },
    { QStringLiteral("Ülejääk 'eelmisest'"), QStringLiteral("2026-12-01"), QStringLiteral("-20.00") },
};
const Claim claimsTotal = { QStringLiteral("Kokku võlg \"täna\""), QString(), QStringLiteral("108.57") };

// --- records ------------------------------------------------------------------

void addition(Walk &w, const IXMLAdditionRecord &a, int i, const QString &tag)
{
    // Even positions get DSC and odd ones CHR, so a list of two holds both codes. Rate and sum
    // move with the position as well: item 0 has 1.50 and -2.1234, item 1 has 2.50 and -3.1234.
    RT_TEXT(w, a, addCode, i % 2 ? QStringLiteral("CHR") : QStringLiteral("DSC"));
    RT_TEXT(w, a, AddContent, marked(tag));
    RT_TEXT(w, a, AddRate, QStringLiteral("%1.50").arg(i + 1));
    RT_TEXT(w, a, AddSum, QStringLiteral("-%1.1234").arg(i + 2));
}

void additions(Walk &w, const IXMLAdditionRecordList &list, int count, const QString &tag)
{
    w.each(list, count, [&](int i, const IXMLAdditionRecord &a) {
        addition(w, a, i, tag + QStringLiteral(" lisa %1").arg(i));
    });
}

// The sums belong together: 22 % of 100.1234 is 22.027148, kept to four places as 22.0271, and the
// two add up to 122.1505. The caller picks the id so that different codes are written in different
// places.
void vat(Walk &w, const IXMLVATRecord &v, const QString &id, const QString &tag, bool reference)
{
    RT_TEXT(w, v, vatId, id);
    RT_TEXT(w, v, SumBeforeVAT, QStringLiteral("100.1234"));
    RT_TEXT(w, v, VATRate, QStringLiteral("22.00"));
    RT_TEXT(w, v, VATSum, QStringLiteral("22.0271"));
    RT_TEXT(w, v, Currency, QStringLiteral("EUR"));
    RT_TEXT(w, v, SumAfterVAT, QStringLiteral("122.1505"));
    // Without the flag the reference is not asked for at all, neither set when building nor looked
    // at when checking.
    if (reference)
        extension(w, v->Get_Reference(), QStringLiteral("viide"), tag + QStringLiteral(" viide"), true);
}

void accounting(Walk &w, const IXMLAccountingRecord &a, const QString &tag)
{
    RT_TEXT(w, a, Description, marked(tag));
    w.each(a->Get_JournalEntry(), 2, [&](int i, const IXMLAccountingRecord_JournalEntry &e) {
        RT_TEXT(w, e, GeneralLedger, QStringLiteral("400%1").arg(i));
        RT_TEXT(w, e, GeneralLedgerDetail, QStringLiteral(" Kulu & <õ> "));
        RT_TEXT(w, e, CostObjective, QStringLiteral("Üksus \"%1\"").arg(i));
        RT_TEXT(w, e, Sum, QStringLiteral("1%1.0001").arg(i));
        RT_TEXT(w, e, VatSum, QStringLiteral("2.2000"));
        RT_TEXT(w, e, VatRate, QStringLiteral("22.00"));
    });
    RT_TEXT(w, a, PartnerCode, QStringLiteral("P&<ä>'"));
    RT_TEXT(w, a, BusinessCode, QStringLiteral(" Ärikood "));
    RT_TEXT(w, a, SourceCode, QStringLiteral("Allikas\"1"));
    RT_TEXT(w, a, CashFlowCode, QStringLiteral("Rahavoog"));
    RT_TEXT(w, a, ClassificatorCode, tag + QStringLiteral(" klassifikaator & <ž>"));
}

// --- parties ------------------------------------------------------------------

void address(Walk &w, const IXMLAddressRecord &a, const QString &tag, int extensionCount)
{
    // The extension count is the caller's choice: a contact asks for one record on its legal
    // address and two on its mail address, so the two addresses differ in shape as well as in
    // text.
    RT_TEXT(w, a, PostalAddress1, marked(tag + QStringLiteral(" tn 1")));
    RT_TEXT(w, a, PostalAddress2, QStringLiteral("Korter \"5\" 'B' & <C>"));
    RT_TEXT(w, a, City, tag + QStringLiteral(" Pärnu"));
    RT_TEXT(w, a, PostalCode, QStringLiteral(" 80010 "));
    RT_TEXT(w, a, Country, QStringLiteral("Eesti Vabariik"));
    extensions(w, a->Get_Extension(), extensionCount, tag + QStringLiteral(" aadress"));
}

void contact(Walk &w, const IXMLContactDataRecord &c, const QString &tag)
{
    RT_TEXT(w, c, ContactName, marked(tag + QStringLiteral(" Õie Üürike")));
    RT_TEXT(w, c, ContactPersonCode, QStringLiteral(" 48001010000 "));
    RT_TEXT(w, c, PhoneNumber, QStringLiteral("+372 5555 0000"));
    RT_TEXT(w, c, FaxNumber, QStringLiteral(" 6 600 600 "));
    RT_TEXT(w, c, URL, QStringLiteral("https://näide.ee/?a=1&b=<2>"));
    RT_TEXT(w, c, E_mailAddress, QStringLiteral("õie.üürike@näide.ee"));
    address(w, c->Get_LegalAddress(), tag + QStringLiteral(" jur"), 1);
    address(w, c->Get_MailAddress(), tag + QStringLiteral(" post"), 2);
    extensions(w, c->Get_ContactInformation(), 2, tag + QStringLiteral(" kontakt"));
}

// The tag and the number n go into the names, codes and account numbers, so parties mixed up by
// the binding cannot compare equal. Party 1 has the registration number 10137311 and the accounts
// 221010010 and 221010011.
void party(Walk &w, const IXMLBillPartyRecord &p, const QString &tag, int n)
{
    RT_TEXT(w, p, UniqueCode, QStringLiteral("KOOD-%1 & <õ>").arg(n));
    RT_TEXT(w, p, Name, marked(tag + QStringLiteral(" & Pojad OÜ")));
    RT_TEXT(w, p, DepId, tag + QStringLiteral(" osakond \"ä\""));
    RT_TEXT(w, p, RegNumber, QStringLiteral("1013731%1").arg(n));
    RT_TEXT(w, p, VATRegNumber, QStringLiteral("EE10013731%1").arg(n));
    contact(w, p->Get_ContactData(), tag);
    w.each(p->Get_AccountInfo(), 2, [&](int i, const IXMLAccountDataRecord &a) {
        RT_TEXT(w, a, AccountNumber, QStringLiteral("2210100%1%2").arg(n).arg(i));
        RT_TEXT(w, a, IBAN, QStringLiteral("EE38220022102014568%1").arg(i));
        RT_TEXT(w, a, BIC, QStringLiteral("HABAEE2X"));
        RT_TEXT(w, a, BankName, marked(tag + QStringLiteral(" pank")));
    });
    extensions(w, p->Get_Extension(), 2, tag + QStringLiteral(" osapool"));
}

void allParties(Walk &w, const IXMLInvoiceParties &p)
{
    party(w, p->Get_SellerParty(), QStringLiteral("Müüja"), 1);
    party(w, p->Get_BuyerParty(), QStringLiteral("Ostja"), 2);
    party(w, p->Get_RecipientParty(), QStringLiteral("Saaja"), 3);
    party(w, p->Get_DeliveryParty(), QStringLiteral("Tarne"), 4);
    party(w, p->Get_PayerParty(), QStringLiteral("Maksja"), 5);
}

// The seller with everything, the other four with their names.
void sellerParty(Walk &w, const IXMLInvoiceParties &p)
{
    // The same tag and number as in the five-party version, so the seller is identical in both;
    // the other parties are reduced to a name.
    party(w, p->Get_SellerParty(), QStringLiteral("Müüja"), 1);
    RT_TEXT(w, p->Get_BuyerParty(), Name, marked(QStringLiteral("Ostja")));
    RT_TEXT(w, p->Get_RecipientParty(), Name, marked(QStringLiteral("Saaja")));
    RT_TEXT(w, p->Get_DeliveryParty(), Name, marked(QStringLiteral("Tarne")));
    RT_TEXT(w, p->Get_PayerParty(), Name, marked(QStringLiteral("Maksja")));
}

// Takes a seller and a buyer and does not ask for the recipient, delivery or payer party, so a
// document built with it leaves them unset.
void fewParties(Walk &w, const IXMLInvoiceParties &p)
{
    const IXMLBillPartyRecord seller = p->Get_SellerParty();
    RT_TEXT(w, seller, Name, QStringLiteral("Müüja AS"));
    RT_TEXT(w, seller, RegNumber, QStringLiteral("10137319"));
    const IXMLBillPartyRecord buyer = p->Get_BuyerParty();
    RT_TEXT(w, buyer, Name, QStringLiteral("Ostja OÜ"));
}

// --- header, invoice, information, payment, footer ---------------------------------

void fullHeader(Walk &w, const IXMLHeader &h)
{
    // Version comes from the binding's own constant, so the expected value follows it. The other
    // texts are literals that mix blanks at the ends, quotes, ampersands and Estonian letters
    // wherever a free text is taken.
    RT_TEXT(w, h, Test, QStringLiteral("YES"));
    RT_TEXT(w, h, Date, QStringLiteral("2026-12-18"));
    RT_TEXT(w, h, FileId, QStringLiteral(" Fail&<1>\"õ\"'ž' "));
    RT_TEXT(w, h, AppId, QStringLiteral("Tolvar ärirakendus"));
    RT_TEXT(w, h, Version, EInvoiceVersion);
    RT_TEXT(w, h, SenderId, QStringLiteral(" Saatja <ä> "));
    RT_TEXT(w, h, ReceiverId, QStringLiteral("Saaja & 'ö'"));
    RT_TEXT(w, h, ContractId, QStringLiteral("Leping \"š\""));
    RT_TEXT(w, h, PayeeAccountNumber, QStringLiteral("EE382200221020145685"));
}

void fewHeader(Walk &w, const IXMLHeader &h)
{
    RT_TEXT(w, h, Date, QStringLiteral("2026-12-18"));
    RT_TEXT(w, h, FileId, QStringLiteral("1"));
    RT_TEXT(w, h, Version, EInvoiceVersion);
}

void allAttributes(Walk &w, const IXMLInvoice &i)
{
    RT_TEXT(w, i, invoiceId, marked(QStringLiteral("Arve 17")));
    RT_TEXT(w, i, serviceId, QStringLiteral(" Teenus <ä> "));
    RT_TEXT(w, i, regNumber, QStringLiteral("10000356"));
    RT_TEXT(w, i, channelId, QStringLiteral("KANAL&'1'"));
    RT_TEXT(w, i, channelAddress, QStringLiteral("kanal@näide.ee \"x\""));
    RT_TEXT(w, i, factoring, QStringLiteral("NO"));
    RT_TEXT(w, i, templateId, QStringLiteral("Mall 'ü' <1>"));
    RT_TEXT(w, i, languageId, QStringLiteral("et"));
    RT_TEXT(w, i, presentment, QStringLiteral("YES"));
    RT_TEXT(w, i, invoiceGlobUniqId, QStringLiteral(" GUID-ö-1 "));
    RT_TEXT(w, i, sellerContractId, QStringLiteral("Leping \"Õ\" & 'Ž'"));
    RT_TEXT(w, i, sellerRegnumber, QStringLiteral("10137319"));
}

void fewAttributes(Walk &w, const IXMLInvoice &i)
{
    RT_TEXT(w, i, invoiceId, QStringLiteral("A-1"));
    RT_TEXT(w, i, regNumber, QStringLiteral("10000356"));
    RT_TEXT(w, i, sellerRegnumber, QStringLiteral("10137319"));
}

void fullInformation(Walk &w, const IXMLInvoiceInformation &i)
{
    const IXMLInvoiceInformation_Type type = i->Get_Type();
    // The first "type" is the local node and the second is the member name pasted into Get_type
    // and Set_type; the macro keeps them apart.
    RT_TEXT(w, type, type, QStringLiteral("CRE"));
    RT_TEXT(w, type, SourceInvoice, QStringLiteral(" Algne <9>&'õ' "));
    RT_TEXT(w, i, FactorContractNumber, QStringLiteral("Faktooring & <1>"));
    RT_TEXT(w, i, ContractNumber, QStringLiteral(" Leping \"ž\" "));
    RT_TEXT(w, i, DocumentName, marked(QStringLiteral("Kreeditarve")));
    RT_TEXT(w, i, InvoiceNumber, QStringLiteral("A-2026/17 'õ'"));
    RT_TEXT(w, i, InvoiceContentCode, QStringLiteral("SISU<1>&"));
    RT_TEXT(w, i, InvoiceContentText, QStringLiteral("Kaubad & teenused: öökapid"));
    RT_TEXT(w, i, PaymentReferenceNumber, QStringLiteral("1234561"));
    RT_TEXT(w, i, PaymentMethod, QStringLiteral("Ülekanne"));
    RT_TEXT(w, i, InvoiceDate, QStringLiteral("2026-12-18"));
    RT_TEXT(w, i, DueDate, QStringLiteral("2027-01-02"));
    RT_TEXT(w, i, PaymentTerm, QStringLiteral(" 14 päeva "));
    RT_TEXT(w, i, FineRatePerDay, QStringLiteral("0.05"));
    const IXMLInvoiceInformation_Period period = i->Get_Period();
    RT_TEXT(w, period, PeriodName, marked(QStringLiteral("Detsember")));
    RT_TEXT(w, period, StartDate, QStringLiteral("2026-12-01"));
    RT_TEXT(w, period, EndDate, QStringLiteral("2026-12-31"));
    // The deliverer is an ordinary contact record, so it brings both addresses and their extension
    // records with it.
    contact(w, i->Get_InvoiceDeliverer(), QStringLiteral("Esitaja"));
    extensions(w, i->Get_Extension(), 2, QStringLiteral("Info"));
}

void fewInformation(Walk &w, const IXMLInvoiceInformation &i)
{
    const IXMLInvoiceInformation_Type type = i->Get_Type();
    RT_TEXT(w, type, type, QStringLiteral("DEB"));
    RT_TEXT(w, i, DocumentName, QStringLiteral("Arve"));
    RT_TEXT(w, i, InvoiceNumber, QStringLiteral("1"));
    RT_TEXT(w, i, InvoiceDate, QStringLiteral("2026-12-18"));
}

// The description set before the reference: the binding puts the reference
// first, where the schema wants it.
void fullPayment(Walk &w, const IXMLPaymentInfo &p)
{
    RT_TEXT(w, p, Currency, QStringLiteral("EUR"));
    RT_TEXT(w, p, PaymentDescription, marked(QStringLiteral("Arve nr 17")));
    RT_TEXT(w, p, PaymentRefId, QStringLiteral("1234561"));
    RT_TEXT(w, p, Payable, QStringLiteral("YES"));
    RT_TEXT(w, p, PayDueDate, QStringLiteral("2027-01-02"));
    RT_TEXT(w, p, PaymentTotalSum, QStringLiteral("108.57"));
    RT_TEXT(w, p, PayerName, marked(QStringLiteral("Ostja OÜ")));
    RT_TEXT(w, p, PaymentId, QStringLiteral(" Makse 'õ' <1> "));
    RT_TEXT(w, p, PayToAccount, QStringLiteral("EE382200221020145685"));
    RT_TEXT(w, p, PayToName, QStringLiteral("Müüja & Pojad \"AS\""));
    RT_TEXT(w, p, PayToBIC, QStringLiteral("HABAEE2X"));
    RT_TEXT(w, p, DirectDebitPayeeContractNumber, QStringLiteral(" Otsekorraldus&<ü> "));
    RT_TEXT(w, p, DirectDebitPayerNumber, QStringLiteral("38001010000"));
}

void fewPayment(Walk &w, const IXMLPaymentInfo &p)
{
    RT_TEXT(w, p, Currency, QStringLiteral("EUR"));
    RT_TEXT(w, p, PaymentDescription, QStringLiteral("Arve 1"));
    RT_TEXT(w, p, Payable, QStringLiteral("NO"));
    RT_TEXT(w, p, PaymentTotalSum, QStringLiteral("0.00"));
    RT_TEXT(w, p, PayerName, QStringLiteral("Ostja OÜ"));
    RT_TEXT(w, p, PaymentId, QStringLiteral("1"));
    RT_TEXT(w, p, PayToAccount, QStringLiteral("EE382200221020145685"));
    RT_TEXT(w, p, PayToName, QStringLiteral("Müüja AS"));
}

// The other branch of the schema's choice: a reference and no description.
void referencePayment(Walk &w, const IXMLPaymentInfo &p)
{
    RT_TEXT(w, p, Currency, QStringLiteral("EUR"));
    RT_TEXT(w, p, PaymentRefId, QStringLiteral("7"));
    RT_TEXT(w, p, Payable, QStringLiteral("YES"));
    RT_TEXT(w, p, PaymentTotalSum, QStringLiteral("12.20"));
    RT_TEXT(w, p, PayerName, QStringLiteral("Ostja OÜ"));
    RT_TEXT(w, p, PaymentId, QStringLiteral("2"));
    RT_TEXT(w, p, PayToAccount, QStringLiteral("221010011"));
    RT_TEXT(w, p, PayToName, QStringLiteral("Müüja AS"));
}

void fewFooter(Walk &w, const IXMLFooter &f)
{
    // The number is 1 because a Shape holds one invoice unless told otherwise. A shape with more
    // invoices brings its own footer with the matching number.
    w.number(
        [&] { return f->Get_TotalNumberInvoices(); }, [&](quint32 n) { f->Set_TotalNumberInvoices(n); }, 1);
    RT_TEXT(w, f, TotalAmount, QStringLiteral("0.00"));
}

// --- sums and items --------------------------------------------------------------

void fullSums(Walk &w, const IXMLInvoiceSumGroupList &groups)
{
    // The schema allows two sum groups: one with everything, one with the
    // least.
    w.each(groups, 2, [&](int n, const IXMLInvoiceSumGroup &g) {
        // The second group returns early with just a sum and a currency. Its currency differs from
        // the first group's, so a value read from the wrong group is noticed.
        if (n == 1) {
            RT_TEXT(w, g, TotalSum, QStringLiteral("99.99"));
            RT_TEXT(w, g, Currency, QStringLiteral("USD"));
            return;
        }
        // The balance adds up: the inbound amounts 10.50 + 0.01 - 3 make 7.51, and 100.00 + 7.51 -
        // 20.00 is 87.51. The inbound list holds several items and the outbound list one, so a
        // getter that mixed them up would fail.
        const IXMLInvoiceSumGroup_Balance b = g->Get_Balance();
        RT_TEXT(w, b, BalanceDate, QStringLiteral("2026-11-30"));
        RT_TEXT(w, b, BalanceBegin, QStringLiteral("100.00"));
        w.amounts(
            b->Get_Inbound(), { QStringLiteral("10.50"), QStringLiteral("0.01"), QStringLiteral("-3") });
        w.amounts(b->Get_Outbound(), { QStringLiteral("20.00") });
        RT_TEXT(w, b, BalanceEnd, QStringLiteral("87.51"));
        RT_TEXT(w, g, InvoiceSum, QStringLiteral("100.1234"));
        RT_TEXT(w, g, PenaltySum, QStringLiteral("0.5"));
        additions(w, g->Get_Addition(), 2, QStringLiteral("Summa"));
        RT_TEXT(w, g, Rounding, QStringLiteral("-0.0034"));
        // One id for each of the three VAT records, taken by position. Lengthen this list together
        // with the count below, since ids[i] is read for each record in the list.
        const QStringList ids = { QStringLiteral("TAX"), QStringLiteral("TAXEX"), QStringLiteral("NOTTAX") };
        w.each(g->Get_VAT(), 3, [&](int i, const IXMLVATRecord &v) {
            vat(w, v, ids[i], QStringLiteral("Summa km %1").arg(i), i == 0);
        });
        RT_TEXT(w, g, TotalVATSum, QStringLiteral("22.03"));
        RT_TEXT(w, g, TotalSum, QStringLiteral("122.15"));
        // Blanks around a number: the schema takes them, the binding keeps them.
        RT_TEXT(w, g, TotalToPay, QStringLiteral(" 108.57 "));
        RT_TEXT(w, g, Currency, QStringLiteral("EUR"));
        accounting(w, g->Get_Accounting(), QStringLiteral("Summa"));
        // The second record is a balance with a total and no claims, which checks that an empty
        // list of rows reads back as empty. The balance with rows is covered in the invoice's own
        // extension records.
        w.each(g->Get_Extension(), 2, [&](int i, const IXMLExtensionRecord &r) {
            if (i == 0)
                extension(w, r, QStringLiteral("summa"), QStringLiteral("Summa lisa"), true);
            else
                balance(w, r, {}, claimsTotal);
        });
    });
}

void fewSums(Walk &w, const IXMLInvoiceSumGroupList &groups)
{
    w.each(groups, 1,
        [&](int, const IXMLInvoiceSumGroup &g) { RT_TEXT(w, g, TotalSum, QStringLiteral("0.00")); });
}

// A row that is not full holds a description and nothing else; its tag is marked directly, without
// the " kirjeldus" that a full row appends.
void itemEntry(Walk &w, const IXMLItemEntry &e, const QString &tag, bool full)
{
    if (!full) {
        RT_TEXT(w, e, Description, marked(tag));
        return;
    }
    RT_TEXT(w, e, RowNo, QStringLiteral(" 1. & <a> "));
    RT_TEXT(w, e, SerialNumber, QStringLiteral("SN-'õ'-1"));
    RT_TEXT(w, e, SellerProductId, QStringLiteral(" Toode&<ä> "));
    RT_TEXT(w, e, BuyerProductId, QStringLiteral("Ostja \"kood\""));
    RT_TEXT(w, e, TaricCode, QStringLiteral("8471300000"));
    accounting(w, e->Get_Accounting(), tag);
    RT_TEXT(w, e, CustomerRef, QStringLiteral("Tellimus 'ö' & <5>"));
    RT_TEXT(w, e, Description, marked(tag + QStringLiteral(" kirjeldus")));
    RT_TEXT(w, e, EAN, QStringLiteral("4740000000001"));
    RT_TEXT(w, e, InitialReading, QStringLiteral(" 001234 "));
    RT_TEXT(w, e, FinalReading, QStringLiteral("001300&<"));
    extensions(w, e->Get_ItemReserve(), 2, tag + QStringLiteral(" reserv"));
    // The two details differ in unit and price: 9.990 for the first and 9.991 for the second. The
    // row's sum follows the first one, 1.5000 x 9.990 = 14.9850, and the row's total is that plus
    // 22 %, 18.2817.
    w.each(e->Get_ItemDetailInfo(), 2, [&](int i, const IXMLItemEntry_ItemDetailInfo &d) {
        RT_TEXT(w, d, ItemUnit, i ? QStringLiteral(" tk & <õ> ") : QStringLiteral("m²"));
        RT_TEXT(w, d, ItemAmount, QStringLiteral("1.5000"));
        RT_TEXT(w, d, ItemPrice, QStringLiteral("9.99%1").arg(i));
    });
    RT_TEXT(w, e, ItemSum, QStringLiteral("14.9850"));
    additions(w, e->Get_Addition(), 2, tag);
    vat(w, e->Get_VAT(), QStringLiteral("TAX"), tag, true);
    RT_TEXT(w, e, ItemTotal, QStringLiteral("18.2817"));
}

// The same amount appears as 12.50 in the sum and 12.5000 in the total: the binding has to keep
// the digits as they were set, not bring them to one form. The VAT record goes without a reference
// here, unlike the one in a full row.
void groupEntry(Walk &w, const IXMLGroupEntry &g, const QString &tag)
{
    RT_TEXT(w, g, GroupDescription, marked(tag));
    extensions(w, g->Get_Extension(), 1, tag + QStringLiteral(" grupp"));
    accounting(w, g->Get_Accounting(), tag);
    RT_TEXT(w, g, GroupAmount, QStringLiteral("3"));
    RT_TEXT(w, g, GroupSum, QStringLiteral("12.50"));
    additions(w, g->Get_Addition(), 1, tag);
    vat(w, g->Get_VAT(), QStringLiteral("TAXEX"), tag, false);
    RT_TEXT(w, g, GroupTotal, QStringLiteral("12.5000"));
}

void fullItems(Walk &w, const IXMLInvoiceItem &item)
{
    const IXMLInvoiceTotalGroup totals = item->Get_InvoiceTotalGroup();
    RT_TEXT(w, totals, groupId, QStringLiteral(" Koond&<õ>'\" "));
    w.each(totals->Get_ItemEntry(), 1,
        [&](int, const IXMLItemEntry &e) { itemEntry(w, e, QStringLiteral("Koondrida"), true); });
    groupEntry(w, totals->Get_GroupEntry(), QStringLiteral("Koondgrupp"));
    // Two groups of two rows, the first row of each full and the second short, named "Rida 0.0" to
    // "Rida 1.1". The first group alone gets a group entry, so groups with and without one stand
    // side by side.
    w.each(item->Get_InvoiceItemGroup(), 2, [&](int n, const IXMLInvoiceItemGroup &g) {
        RT_TEXT(w, g, groupId, QStringLiteral("Grupp %1 'ä'").arg(n));
        w.each(g->Get_ItemEntry(), 2, [&](int i, const IXMLItemEntry &e) {
            itemEntry(w, e, QStringLiteral("Rida %1.%2").arg(n).arg(i), i == 0);
        });
        if (n == 0) groupEntry(w, g->Get_GroupEntry(), QStringLiteral("Grupp"));
    });
    const IXMLInvoiceItemTotalGroup t = item->Get_InvoiceItemTotalGroup();
    RT_TEXT(w, t, InvoiceItemTotalDescription, marked(QStringLiteral("Kokku")));
    extensions(w, t->Get_Extension(), 2, QStringLiteral("Kokku"));
    accounting(w, t->Get_Accounting(), QStringLiteral("Kokku"));
    RT_TEXT(w, t, InvoiceItemTotalAmount, QStringLiteral("7"));
    RT_TEXT(w, t, InvoiceItemTotalSum, QStringLiteral("100.1234"));
    additions(w, t->Get_Addition(), 2, QStringLiteral("Kokku"));
    vat(w, t->Get_VAT(), QStringLiteral("NOTTAX"), QStringLiteral("Kokku"), true);
    RT_TEXT(w, t, InvoiceItemTotal, QStringLiteral("122.1505"));
}

// Each kind of group once, one row with everything.
void leanItems(Walk &w, const IXMLInvoiceItem &item)
{
    // The row in the total group is the short one and the row in the item group is the full one,
    // the other way round from a shape that fills both. The VAT record of the totals leaves out
    // its reference.
    const IXMLInvoiceTotalGroup totals = item->Get_InvoiceTotalGroup();
    RT_TEXT(w, totals, groupId, QStringLiteral("Koond"));
    w.each(totals->Get_ItemEntry(), 1,
        [&](int, const IXMLItemEntry &e) { itemEntry(w, e, QStringLiteral("Koondrida"), false); });
    w.each(item->Get_InvoiceItemGroup(), 1, [&](int, const IXMLInvoiceItemGroup &g) {
        RT_TEXT(w, g, groupId, QStringLiteral(" Grupp&<õ>'\" "));
        w.each(g->Get_ItemEntry(), 1,
            [&](int, const IXMLItemEntry &e) { itemEntry(w, e, QStringLiteral("Rida"), true); });
        groupEntry(w, g->Get_GroupEntry(), QStringLiteral("Grupp"));
    });
    const IXMLInvoiceItemTotalGroup t = item->Get_InvoiceItemTotalGroup();
    RT_TEXT(w, t, InvoiceItemTotalDescription, marked(QStringLiteral("Kokku")));
    extensions(w, t->Get_Extension(), 1, QStringLiteral("Kokku"));
    accounting(w, t->Get_Accounting(), QStringLiteral("Kokku"));
    RT_TEXT(w, t, InvoiceItemTotalAmount, QStringLiteral("7"));
    RT_TEXT(w, t, InvoiceItemTotalSum, QStringLiteral("100.1234"));
    additions(w, t->Get_Addition(), 1, QStringLiteral("Kokku"));
    vat(w, t->Get_VAT(), QStringLiteral("NOTTAX"), QStringLiteral("Kokku"), false);
    RT_TEXT(w, t, InvoiceItemTotal, QStringLiteral("122.1505"));
}

void fewItems(Walk &w, const IXMLInvoiceItem &item)
{
    // A single group with a single short row. No group id is set, and the total group and the item
    // totals are not asked for.
    w.each(item->Get_InvoiceItemGroup(), 1, [&](int, const IXMLInvoiceItemGroup &g) {
        w.each(g->Get_ItemEntry(), 1,
            [&](int, const IXMLItemEntry &e) { itemEntry(w, e, QStringLiteral("Kaup"), false); });
    });
}

// --- the invoice's own extension records -------------------------------------------

void noAdditional(Walk &w, const IXMLExtensionRecordList &list)
{
    // Not idle when checking: a count of zero makes each() compare the list's length with zero, so
    // a stray record fails. The callback never runs in a Build or Check pass.
    w.each(list, 0, [](int, const IXMLExtensionRecord &) {});
}

void fullAdditional(Walk &w, const IXMLExtensionRecordList &list)
{
    // The position decides the kind of record, so the order is part of what is checked: free
    // content first, the balance second, the near-empty record last. A new kind needs its own case
    // and a higher count.
    w.each(list, 3, [&](int i, const IXMLExtensionRecord &r) {
        switch (i) {
        case 0:
            extension(w, r, QStringLiteral(" teave "), QStringLiteral("Arve lisa"), true);
            break;
        case 1:
            balance(w, r, claims, claimsTotal);
            break;
        default:
            // The least a record may hold: an empty content.
            RT_TEXT(w, r, InformationContent, QString());
        }
    });
}

// --- the document ---------------------------------------------------------------

template <class T> using Part = std::function<void(Walk &, const XMLRef<T> &)>;

// What a document holds, part by part; every part not named is the least
// the schema asks for.
struct Shape {
    // Each part starts with a function set, so walkDocument can call all of them without asking
    // whether one is there. A shape changes a part by assigning another function with the same
    // parameters.
    Part<TXMLHeader> header = fewHeader;
    int invoices = 1;
    Part<TXMLInvoice> attributes = fewAttributes;
    Part<TXMLInvoiceParties> parties = fewParties;
    Part<TXMLInvoiceInformation> information = fewInformation;
    Part<TXMLInvoiceSumGroupList> sums = fewSums;
    Part<TXMLInvoiceItem> items = fewItems;
    Part<TXMLExtensionRecordList> additional = noAdditional;
    Part<TXMLPaymentInfo> payment = fewPayment;
    Part<TXMLFooter> footer = fewFooter;
    // Written on lines of their own, as the warehouse program writes.
    bool indented = false;
};

// Build, Check and Touch take the parts in the same order through this one function. The invoice's
// position is not passed on, so a shape with three invoices writes the same content three times.
void walkDocument(Walk &w, const IXMLE_Invoice &root, const Shape &shape)
{
    shape.header(w, root->Get_Header());
    w.each(root->Get_Invoice(), shape.invoices, [&](int, const IXMLInvoice &invoice) {
        shape.attributes(w, invoice);
        shape.parties(w, invoice->Get_InvoiceParties());
        shape.information(w, invoice->Get_InvoiceInformation());
        shape.sums(w, invoice->Get_InvoiceSumGroup());
        shape.items(w, invoice->Get_InvoiceItem());
        shape.additional(w, invoice->Get_AdditionalInformation());
        shape.payment(w, invoice->Get_PaymentInfo());
    });
    shape.footer(w, root->Get_Footer());
}

IXMLE_Invoice build(const Shape &shape)
{
    // An empty file name is how these tests ask for a new document to fill.
    IXMLE_Invoice root = LoadE_Invoice(QString());
    // Set before the walk, so the option is in force while nodes are being added.
    if (shape.indented) root.document()->Options |= doNodeAutoIndent;
    Walk builder(Walk::Build);
    walkDocument(builder, root, shape);
    return root;
}

// Footer and invoice count are left at their defaults: one invoice, and a footer that says one.
Shape everything()
{
    Shape s;
    s.header = fullHeader;
    s.attributes = allAttributes;
    s.parties = allParties;
    s.information = fullInformation;
    s.sums = fullSums;
    s.items = fullItems;
    s.additional = fullAdditional;
    s.payment = fullPayment;
    return s;
}

// Every part the binding knows at least once: what the hand-made file
// holds.
Shape handMade()
{
    // Starts from the full shape and exchanges two parts for shorter ones. The fixture
    // every-part.xml is compared with this shape in both directions, so a change here, or in a
    // helper it uses, needs the same change in that file.
    Shape s = everything();
    s.parties = sellerParty;
    s.items = leanItems;
    return s;
}

// XML as the elements, attributes and texts it holds, one a line: the
// declaration, the quoting, the escapes chosen, CDATA and the blanks
// between elements left out.
std::string canonical(const QByteArray &xml)
{
    // For example, <a x="1"><b> t </b></a> becomes the lines "a x=[1]", "  b " and "    text[ t
    // ]". The indent stands for the depth, so an element moved to another parent gives a different
    // result.
    QXmlStreamReader reader(xml);
    QStringList lines;
    QString text;
    int depth = 0;
    // A text can arrive in several pieces, for instance around CDATA, so pieces are collected and
    // written out at the next tag. Text of nothing but blanks is dropped; any other text keeps its
    // outer blanks inside the brackets.
    const auto flushText = [&] {
        if (!text.trimmed().isEmpty())
            lines << QString(depth * 2, QLatin1Char(' ')) + QStringLiteral("text[") + text + QLatin1Char(']');
        text.clear();
    };
    while (!reader.atEnd()) {
        switch (reader.readNext()) {
        case QXmlStreamReader::StartElement: {
            flushText();
            QStringList attributes;
            for (const QXmlStreamAttribute &a : reader.attributes())
                attributes << a.qualifiedName().toString() + QStringLiteral("=[") + a.value().toString()
                        + QLatin1Char(']');
            // The order of attributes carries no meaning in XML, so they are sorted before
            // comparing.
            attributes.sort();
            lines << QString(depth * 2, QLatin1Char(' ')) + reader.qualifiedName().toString()
                    + QLatin1Char(' ') + attributes.join(QLatin1Char(' '));
            ++depth;
            break;
        }
        case QXmlStreamReader::EndElement:
            // Flushed before the depth goes down, so the text is written at the depth of the
            // element's content.
            flushText();
            --depth;
            break;
        case QXmlStreamReader::Characters:
            text += reader.text();
            break;
        default:
            break;
        }
    }
    // A parse error ends the loop like the end of the document does. Written as a line of its own,
    // it keeps a broken document from comparing equal to the good one it begins like.
    if (reader.hasError()) lines << QStringLiteral("error: ") + reader.errorString();
    return lines.join(QLatin1Char('\n')).toStdString();
}

// The written file as the schema check of xmllint sees it: empty when it is
// valid, else what xmllint says; a null text when there is no xmllint.
QString xmllintReasons(const QStringList &files)
{
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (program.isEmpty()) return QString();
    QProcess p;
    // The files go to xmllint in one run, so the schema is loaded once and the minute below is
    // shared by all of them.
    p.start(
        program, QStringList { QStringLiteral("--noout"), QStringLiteral("--schema"), schemaFile() } + files);
    // Also reached when the process could not be started, since waiting then returns false.
    if (!p.waitForFinished(60000)) return QStringLiteral("xmllint did not finish");
    // A crash is told apart from a normal end before the exit code is read. The code is zero when
    // all the files are valid, so one bad file makes the whole run report reasons.
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return QStringLiteral("");
    return QString::fromUtf8(p.readAllStandardError());
}

// Asked separately because a null and an empty QString compare equal: from the result of
// xmllintReasons alone, a comparison cannot tell "not installed" from "valid".
bool haveXmllint()
{
    return !QStandardPaths::findExecutable(QStringLiteral("xmllint")).isEmpty();
}

// Turns the writer's exception into a text, so that a failing ASSERT_EQ prints the reasons. An
// empty text means success; on failure *xml keeps what it held before. Exceptions of other types
// pass through.
QString writeErrorOf(const IXMLE_Invoice &root, QByteArray *xml)
{
    try {
        *xml = E_InvoiceXML(root);
    } catch (const EAppError &e) {
        return e.message();
    }
    return QString();
}

// The shape is kept as a function and not as a value, so filling the table at program start builds
// no shape; each test makes its own.
struct RoundTrip {
    const char *name;
    std::function<Shape()> shape;
};

// Found by GoogleTest through the argument's namespace. Without it a failing case would be printed
// as the raw bytes of the structure.
void PrintTo(const RoundTrip &c, std::ostream *os)
{
    *os << c.name;
}

// Starts from the least shape and lets the callback alter it by reference, so a case names what it
// is about and leaves the rest valid.
template <class F> Shape with(F change)
{
    Shape s;
    change(s);
    return s;
}

// The names become parts of test names and file names, so they must be unique and made of letters,
// digits or underscores. A new entry is picked up by the round trip test and the xmllint test
// alike.
const RoundTrip roundTrips[] = {
    { "Least", [] { return Shape(); } },
    { "Header", [] { return with([](Shape &s) { s.header = fullHeader; }); } },
    { "InvoiceAttributes", [] { return with([](Shape &s) { s.attributes = allAttributes; }); } },
    { "FiveParties", [] { return with([](Shape &s) { s.parties = allParties; }); } },
    { "InvoiceInformation", [] { return with([](Shape &s) { s.information = fullInformation; }); } },
    { "PaymentInformation", [] { return with([](Shape &s) { s.payment = fullPayment; }); } },
    { "PaymentByReferenceOnly", [] { return with([](Shape &s) { s.payment = referencePayment; }); } },
    { "SumGroups", [] { return with([](Shape &s) { s.sums = fullSums; }); } },
    { "ItemPart", [] { return with([](Shape &s) { s.items = fullItems; }); } },
    { "AdditionalInformationAndBalance",
        [] { return with([](Shape &s) { s.additional = fullAdditional; }); } },
    { "SeveralInvoicesAndFooter",
        [] {
            // The number of invoices and the number in the footer are separate values; change both
            // together.
            return with([](Shape &s) {
                s.invoices = 3;
                s.footer = [](Walk &w, const IXMLFooter &f) {
                    w.number([&] { return f->Get_TotalNumberInvoices(); },
                        [&](quint32 n) { f->Set_TotalNumberInvoices(n); }, 3);
                    RT_TEXT(w, f, TotalAmount, QStringLiteral("-12345678.90"));
                };
            });
        } },
    { "Everything", everything },
    { "HandMade", handMade },
    { "EverythingIndented",
        [] {
            Shape s = everything();
            s.indented = true;
            return s;
        } },
    { "LineBreaksTabsAndFourByteLetters",
        [] {
            return with([](Shape &s) {
                s.additional = [](Walk &w, const IXMLExtensionRecordList &list) {
                    w.each(list, 1, [&](int, const IXMLExtensionRecord &r) {
                        // XML parsers turn a raw tab or line break in an attribute into a blank,
                        // and a raw \r\n in a text into \n. Such characters come back unchanged
                        // only when written as character references. The content also holds two
                        // letters beyond U+FFFF, which take four bytes in UTF-8 and two units in a
                        // QString.
                        RT_TEXT(w, r, extensionId, QStringLiteral("a\tb\r\nc"));
                        RT_TEXT(w, r, InformationName, QStringLiteral("\tRida 1\nRida 2\t"));
                        RT_TEXT(w, r, InformationContent,
                            QStringLiteral("Rida 1\nRida 2 \U0001F600\U00010348\n"));
                    });
                };
            });
        } },
};

// The schema path is set once for the suite, before its first test. Fixtures derived from this one
// inherit both static functions and so get the same path.
class EInvoiceRoundTrip : public testing::TestWithParam<RoundTrip>
{
protected:
    static void SetUpTestSuite() { SetEInvoiceSchemaPath(schemaFile()); }
    static void TearDownTestSuite() { SetEInvoiceSchemaPath(QString()); }
};

TEST_P(EInvoiceRoundTrip, WritesValidXmlAndReadsBackEveryValue)
{
    const Shape shape = GetParam().shape();
    const IXMLE_Invoice built = build(shape);
    QByteArray xml;
    // Writing comes first because it tells whether the document is valid; if it fails, the test
    // stops with the reasons and no file is made.
    ASSERT_EQ(writeErrorOf(built, &xml), QString());

    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("arve.xml"));
    SaveE_Invoice(built, file);
    // The file must hold byte for byte what was produced in memory, which also shows that writing
    // the same document twice gives the same result.
    EXPECT_EQ(testsupport::readAll(file), xml);

    const IXMLE_Invoice read = LoadE_Invoice(file);
    ASSERT_TRUE(read);
    Walk checker(Walk::Check);
    walkDocument(checker, read, shape);
    // Reading every value added nothing to the document.
    EXPECT_EQ(canonical(read.document()->SaveToXML()), canonical(xml));
}

INSTANTIATE_TEST_SUITE_P(Cases, EInvoiceRoundTrip, testing::ValuesIn(roundTrips),
    [](const auto &info) { return info.param.name; });

// The second opinion on the schema: xmllint takes every document we write
// and the hand-made one, and refuses the flat balance as our check does.
TEST(EInvoiceRoundTripXmllint, AgreesWithTheSchemaCheck)
{
    if (!haveXmllint()) GTEST_SKIP() << "xmllint is not installed: the second schema check is left out";
    // This test has no fixture, so it sets the schema path itself before the first write and
    // clears it at the end.
    SetEInvoiceSchemaPath(schemaFile());
    testsupport::TempDir dir;
    QStringList files;
    for (const RoundTrip &c : roundTrips) {
        QByteArray xml;
        // Each document has to pass the writer's own check before xmllint sees it, so a difference
        // found later is one between the two validators. The case name is added because the loop
        // covers the whole table.
        ASSERT_EQ(writeErrorOf(build(c.shape()), &xml), QString()) << c.name;
        files << dir.filePath(QString::fromLatin1(c.name) + QStringLiteral(".xml"));
        testsupport::writeAll(files.last(), xml);
    }
    files << testsupport::fixturePath(QStringLiteral("einvoice/every-part.xml"));
    EXPECT_EQ(xmllintReasons(files), QString());

    const QString flat = testsupport::fixturePath(QStringLiteral("einvoice/flat-balance.xml"));
    // The flat file is run alone, since in a batch its refusal could not be told from that of
    // another file. The next line asks the same of our own check, where a text that is not empty
    // also means refused.
    EXPECT_NE(xmllintReasons({ flat }), QString());
    EXPECT_NE(ValidateE_InvoiceXml(testsupport::readAll(flat)), QString());
    SetEInvoiceSchemaPath(QString());
}

// A text typed on Windows keeps its line ends: the carriage returns of an
// element's text are written so that a reader gets them back.
TEST_F(EInvoiceRoundTrip, CarriageReturnsInTextsComeBack)
{
    // Run with TEST_F on a fixture that otherwise takes parameters, so there is no GetParam() here
    // and the shape is made on the spot.
    const Shape shape = with([](Shape &s) {
        s.additional = [](Walk &w, const IXMLExtensionRecordList &list) {
            w.each(list, 1, [&](int, const IXMLExtensionRecord &r) {
                // Covers \r\n inside the text, a lone \r and \r\n at the very end. A parser reads
                // any of them as a plain \n unless the carriage return was written as a character
                // reference.
                RT_TEXT(w, r, InformationContent, QStringLiteral("Rida 1\r\nRida 2\rRida 3\r\n"));
            });
        };
    });
    QByteArray xml;
    ASSERT_EQ(writeErrorOf(build(shape), &xml), QString());
    // Read from memory through GetE_Invoice instead of from a file, so the result depends on the
    // written bytes alone.
    const IXMLDocument document = TXMLDocument::LoadFromXML(xml);
    Walk checker(Walk::Check);
    walkDocument(checker, GetE_Invoice(document), shape);
}

// Adds nothing of its own; it gives the tests on finished files a suite name and keeps the
// inherited schema setup.
class EInvoiceHandMade : public EInvoiceRoundTrip
{
};

// A file written by hand, with every part the binding knows, indented, with
// CDATA, character references and both kinds of quotes: valid, read value by
// value, written again as it came, and the same document our code builds.
TEST_F(EInvoiceHandMade, EveryPartReadsAndWritesAgainUnchanged)
{
    const QString file = testsupport::fixturePath(QStringLiteral("einvoice/every-part.xml"));
    const QByteArray bytes = testsupport::readAll(file);
    // Stops at once when the fixture yields nothing, so the later comparisons cannot be made on
    // empty input.
    ASSERT_FALSE(bytes.isEmpty());
    EXPECT_EQ(ValidateE_InvoiceXml(bytes), QString());

    const IXMLE_Invoice read = LoadE_Invoice(file);
    ASSERT_TRUE(read);
    Walk checker(Walk::Check);
    // With the values compared here, the two comparisons below add the structure: what was read
    // writes the same document again, and the shape alone builds that document as well. Both go
    // through canonical because the hand-made quoting and CDATA need not survive.
    walkDocument(checker, read, handMade());

    QByteArray again;
    ASSERT_EQ(writeErrorOf(read, &again), QString());
    EXPECT_EQ(canonical(again), canonical(bytes));

    QByteArray built;
    ASSERT_EQ(writeErrorOf(build(handMade()), &built), QString());
    EXPECT_EQ(canonical(built), canonical(bytes));
}

// Other writers put the claims straight into the custom content; such a
// file reads as it stands and is written again without a wrapper.
TEST_F(EInvoiceHandMade, FlatBalanceReadsAsItStands)
{
    const QString file = testsupport::fixturePath(QStringLiteral("einvoice/flat-balance.xml"));
    const IXMLE_Invoice read = LoadE_Invoice(file);
    ASSERT_TRUE(read);
    Shape shape;
    // The parts not named stay at their defaults, so the rest of the fixture has to hold the least
    // values.
    shape.additional = [](Walk &w, const IXMLExtensionRecordList &list) {
        w.each(list, 2, [&](int i, const IXMLExtensionRecord &r) {
            if (i == 0)
                balance(w, r, claims, claimsTotal);
            else
                balance(w, r, claims.mid(1, 1), { QString(), QString(), QString() });
        });
    };
    Walk checker(Walk::Check);
    walkDocument(checker, read, shape);

    const IXMLNode content
        = read->Get_Invoice()->Get_Item(0)->Get_AdditionalInformation()->Get_Item(0)->Get_CustomContent();
    // Looked at after the walk, when the balance has already been read through the binding:
    // reading it must not have put a ClientSaldo element around the claims.
    EXPECT_FALSE(content->FindNode(QStringLiteral("ClientSaldo")));
    EXPECT_EQ(canonical(read.document()->SaveToXML()), canonical(testsupport::readAll(file)));
}

// Older files come in Latin-1, with the letters it lacks as references:
// they read as the UTF-8 file does and are written again in UTF-8.
TEST_F(EInvoiceHandMade, Latin1FileReadsAndIsWrittenInUtf8)
{
    QByteArray utf8;
    ASSERT_EQ(writeErrorOf(build(everything()), &utf8), QString());
    QString text = QString::fromUtf8(utf8);
    // The text and its declaration must change together, since the parser decodes the bytes by
    // what the declaration says.
    text.replace(QStringLiteral("encoding=\"UTF-8\""), QStringLiteral("encoding=\"ISO-8859-1\""));
    // The first four are the letters with carons, which Latin-1 lacks. The superscript two does
    // exist there and is written as a reference all the same: "m²" becomes "m&#178;". References
    // are allowed in texts and attribute values but not in names, so the ä of the element "Märge"
    // stays a plain Latin-1 byte.
    for (const QChar c : { QChar(0x0160), QChar(0x0161), QChar(0x017D), QChar(0x017E), QChar(0x00B2) })
        text.replace(c, QStringLiteral("&#%1;").arg(c.unicode()));
    const QByteArray latin1 = text.toLatin1();
    // Letters outside Latin-1 are lost in the conversion, and this comparison then fails. Whoever
    // adds such a letter to the full shape has to add it to the list above as well.
    ASSERT_EQ(QString::fromLatin1(latin1), text);
    EXPECT_EQ(ValidateE_InvoiceXml(latin1), QString());

    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("latin1.xml"));
    testsupport::writeAll(file, latin1);
    const IXMLE_Invoice read = LoadE_Invoice(file);
    ASSERT_TRUE(read);
    Walk checker(Walk::Check);
    walkDocument(checker, read, everything());
    QByteArray again;
    ASSERT_EQ(writeErrorOf(read, &again), QString());
    // The declaration is checked by itself because canonical leaves it out and would not notice a
    // file still marked as Latin-1.
    EXPECT_TRUE(again.startsWith("<?xml version=\"1.0\" encoding=\"UTF-8\"?>"))
        << again.left(60).toStdString();
    EXPECT_EQ(canonical(again), canonical(utf8));
}

// Read files keep what they hold: every getter of the binding, on parts a
// file has and on parts it lacks, leaves the document as it was read.
TEST_F(EInvoiceHandMade, ReadingEveryPartAddsNothing)
{
    // The least document lacks most of what the full shape asks for, while the fixtures hold other
    // mixtures, so the same getters meet both present and absent parts.
    testsupport::TempDir dir;
    const QString least = dir.filePath(QStringLiteral("least.xml"));
    SaveE_Invoice(build(Shape()), least);
    for (const QString &file : { least, testsupport::fixturePath(QStringLiteral("einvoice/every-part.xml")),
             testsupport::fixturePath(QStringLiteral("einvoice/flat-balance.xml")) }) {
        SCOPED_TRACE(file.toStdString());
        const IXMLE_Invoice read = LoadE_Invoice(file);
        ASSERT_TRUE(read);
        Walk reader(Walk::Touch);
        // The values in the full shape do not matter in a Touch pass; it is used because it
        // reaches the most getters.
        walkDocument(reader, read, everything());
        // Compared byte for byte with a second, untouched load of the same file, not with the file
        // itself. Differences that come from loading and saving are then the same on both sides,
        // and what remains would be the work of the getters.
        EXPECT_EQ(read.document()->SaveToXML(), TXMLDocument::LoadFromFile(file)->SaveToXML());
    }
}

#undef RT_TEXT

} // namespace

} // namespace einvoiceroundtriptest
