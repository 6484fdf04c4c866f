#include "warehouse/channels/cardterminal/tshekiprinter.h"

#include "common/dbcore/maindata.h"
#include "common/shell/inifiles.h"
#include "platform/rtl/codepage.h"
#include "warehouse/channels/textreport/txprinter.h"

#include <QCoreApplication>
#include <QPointer>

namespace cardterminal
{

namespace
{

QPointer<TdmTshekiPrinterLadu> g_txpTshekiPrinter;

} // namespace

TdmTshekiPrinterLadu::TdmTshekiPrinterLadu(QObject *owner)
    : QObject(owner)
    , TXPrinter1(new TTXPrinter(this))
{
    setObjectName(QStringLiteral("dmTshekiPrinterLadu"));
    TXPrinter1->setObjectName(QStringLiteral("TXPrinter1"));
    TXPrinter1->SetColsPerPage(0);
    TXPrinter1->SetLinesPerPage(0);
    TXPrinter1->SetDirToPort(false);
    TXPrinter1->SetLinesAfter(0);
    TXPrinter1->SetEmptyPageAfter(false);
    TXPrinter1->SetTransLiterate(false);
    TXPrinter1->SetPrinterDataType(QStringLiteral("TEXT"));
    // The section the till's printer has always had in "txtprn.ini".
    TXPrinter1->SetCustomIniEntryName(QStringLiteral("fmKassaMainTXPrinter1"));
    ReadSettings();
}

TdmTshekiPrinterLadu::~TdmTshekiPrinterLadu() = default;

void TdmTshekiPrinterLadu::ReadSettings()
{
    TXPrinter1->ReadSettings();
    const QString file = dmMainData ? dmMainData->GetIniFileName() : GetIniFileName();
    TUTF8IniFile ini(file);
    const QString section = QStringLiteral("Main");
    // The sequences are digits and "#" only, but the printer takes bytes
    // of the ANSI page, so they go the way every text to it goes.
    auto read = [&](const char *key) {
        return rtl::ansiEncode(ini.ReadString(section, QLatin1String(key), QString()));
    };
    TXPrinter1->SetEscCmdInit(read("PRINTER_INIT"));
    TXPrinter1->SetEscCmdBefore(read("PRINTER_BEFORE"));
    FEscCmdAfter = read("PRINTER_AFTER");
}

void TdmTshekiPrinterLadu::PrintReceipts(const QString &customer, const QString &merchant, bool isSale)
{
    Q_UNUSED(isSale);
    const bool customerFilled = !customer.trimmed().isEmpty();
    const bool merchantFilled = !merchant.trimmed().isEmpty();
    if (!customerFilled && !merchantFilled) return;
    // The terminal sends the same text twice when it has one copy only;
    // texts that differ by as much as a trailing blank are two copies.
    const bool printCustomer = customerFilled && !(merchantFilled && customer == merchant);
    TXPrinter1->SetEscCmdAfter(FEscCmdAfter);
    if (merchantFilled) TXPrinter1->Print(rtl::ansiEncode(merchant));
    if (printCustomer) TXPrinter1->Print(rtl::ansiEncode(customer));
}

TdmTshekiPrinterLadu &GetTshekiPrinter()
{
    if (!g_txpTshekiPrinter) g_txpTshekiPrinter = new TdmTshekiPrinterLadu(QCoreApplication::instance());
    return *g_txpTshekiPrinter;
}

bool TshekiPrinterExists()
{
    return !g_txpTshekiPrinter.isNull();
}

} // namespace cardterminal
