// The warehouse document as the card terminal's paying document. The
// terminal client decides whether and how much to charge; the document tells
// it what is due and hears what came of it.

#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/terms.h"
#include "common/shell/conversions.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "warehouse/documents/cardterminal.h"
#include "warehouse/documents/ldokdesktop.h"

namespace warehouse
{

namespace
{
// Borrowed, not owned: nothing here deletes it, so whoever installs a terminal must keep it alive
// until it is replaced or set to null. Null means no terminal, and the module's methods below test
// for that before using it.
IKaardiTerminal *gTerminal = nullptr;
TCardReceiptPrinter gReceiptPrinter;
} // namespace

void InstallKaardiTerminal(IKaardiTerminal *terminal)
{
    gTerminal = terminal;
}

IKaardiTerminal *KaardiTerminal()
{
    return gTerminal;
}

void InstallCardReceiptPrinter(TCardReceiptPrinter printer)
{
    gReceiptPrinter = std::move(printer);
}

// The module cannot derive from the interface itself; this forwards to its
// virtual operations.
class TLDokCardPayer : public IKaardiTerminaliKasutaja
{
public:
    explicit TLDokCardPayer(TdmLDokDesktop &m)
        : M(m)
    {
    }
    double CardAmountDue(QString &valKood) override { return M.CardAmountDue(valKood); }
    void CardStateChanged() override { M.CardStateChanged(); }
    void CardPaymentNotDone() override { M.CardPaymentNotDone(); }
    void CardMessage() override { M.CardMessage(); }
    QString CardTransactionId() override { return M.CardTransactionId(); }
    db::DataSet *CardPaymentsDataSet() override { return M.CardPaymentsDataSet(); }
    void CardDocumentKey(int &dokNr, QString &dokTyypKood) override { M.CardDocumentKey(dokNr, dokTyypKood); }
    void PrintCardReceipt(const QString &first, const QString &second, bool flag) override
    {
        M.PrintCardReceipt(first, second, flag);
    }

private:
    TdmLDokDesktop &M;
};

IKaardiTerminaliKasutaja &TdmLDokDesktop::CardPayer()
{
    // Made at first use and then reused. The payer keeps a plain reference to this module, so it
    // must not be called after the module is gone.
    if (!FCardPayer) FCardPayer = std::make_shared<TLDokCardPayer>(*this);
    return *FCardPayer;
}

// The return value is 0 when no head is open or the document does not qualify. valKood is written
// only from 0.01 upwards: a total of 0.004 or a negative one is returned as it is, with valKood
// left as the caller passed it.
double TdmLDokDesktop::CardAmountDue(QString &valKood)
{
    if (!quLDokHead.Active() || quLDokHead.IsEmpty()) return 0;
    if (HeadInt("TAHAB_LAEKUMIST") <= 0 || HeadInt("PART_ID") == 0 || HeadInt("LAHTE_LADU") == 0) return 0;
    if (LaduData.Terms->GetPaymentTermMethod(HeadInt("MAKSE_T_ID")) != 2) return 0;
    const double amount = GetDokSumma();
    if (amount >= 0.01) valKood = HeadText("VAL_KOOD").trimmed();
    return amount;
}

void TdmLDokDesktop::CardStateChanged()
{
    if (OnCardEvent) OnCardEvent(this, 0);
}

void TdmLDokDesktop::CardMessage()
{
    // The handler gets the same arguments as from CardStateChanged, so it cannot tell the two
    // apart.
    if (OnCardEvent) OnCardEvent(this, 0);
}

QString TdmLDokDesktop::CardTransactionId()
{
    // Type AB with number 15 gives "AB15_". Versions of a document share type and number, and so
    // this id too.
    return HeadText("DOK_TYYP_KOOD").trimmed() + QString::number(HeadInt("DOK_NR")) + QLatin1Char('_');
}

void TdmLDokDesktop::CardDocumentKey(int &dokNr, QString &dokTyypKood)
{
    dokNr = HeadInt("DOK_NR");
    dokTyypKood = HeadText("DOK_TYYP_KOOD").trimmed();
}

void TdmLDokDesktop::PrintCardReceipt(const QString &first, const QString &second, bool flag)
{
    if (gReceiptPrinter) gReceiptPrinter(first, second, flag);
}

bool TdmLDokDesktop::CardTerminalOn()
{
    return gTerminal && gTerminal->Enabled();
}

// False means that PayDocument returned true but the payment was not approved; CardRefusal then
// holds the reason. A terminal that is absent or off, or a PayDocument that returns false, counts
// as true.
bool TdmLDokDesktop::PayByCard()
{
    CardRefusal.clear();
    if (!CardTerminalOn()) return true;
    if (!gTerminal->PayDocument(CardPayer()) || gTerminal->LastPaymentApproved()) return true;
    CardRefusal = gTerminal->LastPaymentMessage().trimmed();
    if (CardRefusal.isEmpty()) CardRefusal = _(QStringLiteral("Kaardimakse jäi tegemata"));
    return false;
}

bool TdmLDokDesktop::AskCancelCardPayment(bool offerCancel)
{
    // Only presence is tested here, not Enabled(), so the question still reaches a terminal that
    // is switched off.
    if (!gTerminal) return false;
    return gTerminal->AskCancelPayment(CardPayer(), offerCancel);
}

bool TdmLDokDesktop::HasCardPayments(double &paid, int &count)
{
    // Zeroed before the terminal test, so the caller has defined values even without a terminal.
    paid = 0;
    count = 0;
    if (!gTerminal) return false;
    return gTerminal->HasCardPayments(CardPayer(), paid, count);
}

} // namespace warehouse
