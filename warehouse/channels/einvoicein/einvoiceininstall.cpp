#include "warehouse/channels/einvoicein/einvoiceininstall.h"

#include "common/einvoiceimport/earveimp.h"
#include "warehouse/channels/einvoicein/earveimplistladu.h"
#include "warehouse/channels/einvoicein/ldokearveimp.h"
#include "warehouse/mainwin/fmainladu.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace
{

QPointer<TfmEArveImpListLadu> &eiiListWindow()
{
    static QPointer<TfmEArveImpListLadu> window;
    return window;
}

} // namespace

namespace warehouse
{

TfmEArveImpListLadu *ShowLaduEArveImport(TfmMainLadu &main)
{
    QPointer<TfmEArveImpListLadu> &window = eiiListWindow();
    if (!window) {
        window = new TfmEArveImpListLadu(nullptr);
        window->ShowInMdiArea(main.MdiArea);
    }
    window->BringToFront();
    return window;
}

void InstallLaduEArveImport()
{
    TdmEArveImp::InstallMakeOperation(&TLDokEArveImp::MakeDocumentOrEntry);
    TfmMainLadu::InstallCommand(
        QStringLiteral("mnuEArveImportClick"), [](TfmMainLadu &main) { ShowLaduEArveImport(main); });
}

} // namespace warehouse
