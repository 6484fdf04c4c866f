#include "warehouse/channels/cardterminal/cardterminalinstall.h"

#include "common/registers/registerlinks.h"
#include "warehouse/channels/cardterminal/kaarditerminal.h"
#include "warehouse/channels/cardterminal/tshekiprinter.h"
#include "warehouse/channels/textreport/txprinter.h"
#include "warehouse/documents/cardterminal.h"
#include "warehouse/mainwin/eelistusedladu.h"

namespace cardterminal
{

namespace
{

// The client as the document module meets it; the module knows only the
// interface of its own folder.
class TGlueDocumentTerminal : public warehouse::IKaardiTerminal
{
public:
    bool Enabled() override { return TheKaardiTerminal().IsEnabled(); }
    bool PayDocument(warehouse::IKaardiTerminaliKasutaja &document) override
    {
        return TheKaardiTerminal().PayDocument(&document);
    }
    bool LastPaymentApproved() override { return TheKaardiTerminal().LastPaymentApproved(); }
    QString LastPaymentMessage() override { return TheKaardiTerminal().LastPaymentMessage(); }
    bool AskCancelPayment(warehouse::IKaardiTerminaliKasutaja &document, bool offerCancel) override
    {
        return TheKaardiTerminal().AskCancelPayment(&document, offerCancel);
    }
    bool HasCardPayments(warehouse::IKaardiTerminaliKasutaja &document, double &paid, int &count) override
    {
        return TheKaardiTerminal().HasCardPayments(&document, &paid, &count);
    }
};

} // namespace

void InstallCardTerminal()
{
    static TGlueDocumentTerminal documentTerminal;
    warehouse::InstallKaardiTerminal(&documentTerminal);

    TfmEelistusedLadu::AttachTerminal
        = [](IKaardiTerminaliSeaded *settings) { TheKaardiTerminal().SetSettings(settings); };
    TfmEelistusedLadu::TestTerminalConnection
        = [](const QString &address) { TheKaardiTerminal().TestConnection(address); };
    TfmEelistusedLadu::SetTerminalEcrName
        = [](const QString &address) { TheKaardiTerminal().SetEcrName(address); };

    // The printer is made when the first receipt or setup needs it; until
    // then there are no settings of its to read again.
    warehouse::InstallCardReceiptPrinter([](const QString &customer, const QString &merchant, bool isSale) {
        GetTshekiPrinter().PrintReceipts(customer, merchant, isSale);
    });
    TfmEelistusedLadu::ReloadReceiptPrinter = [] {
        if (TshekiPrinterExists()) GetTshekiPrinter().ReadSettings();
    };
    // The printer's own dialog speaks English; from the Estonian preferences
    // it at least comes under the name the user clicked.
    TfmEelistusedLadu::SetupReceiptPrinter
        = [] { GetTshekiPrinter().TXPrinter1->Setup(QString::fromUtf8("Tšekiprinteri seaded")); };

    registers::Links().ReadIDCard = [](QString &personalCode, QString &name) {
        return TheKaardiTerminal().ReadIDCard(&personalCode, &name);
    };
}

} // namespace cardterminal
