/*
 * Connects the received e-invoices to the program: the import module gets the warehouse's document
 * maker, and the main window's command gets the list window. Both registrations have to be made
 * before the user can start an import.
 */
#include "warehouse/channels/einvoicein/einvoiceininstall.h"

#include "common/einvoiceimport/earveimp.h"
#include "warehouse/channels/einvoicein/earveimplistladu.h"
#include "warehouse/channels/einvoicein/ldokearveimp.h"
#include "warehouse/mainwin/laduframe.h"

#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>

namespace
{

QPointer<TfmEArveImpListLadu> &eiiListWindow()
{
    // The pointer turns null when the window is destroyed, so the next command makes a new one.
    static QPointer<TfmEArveImpListLadu> window;
    return window;
}

} // namespace

namespace warehouse
{

TfmEArveImpListLadu *ShowLaduEArveImport(TLaduFrame &main)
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
    TLaduFrame::InstallCommand(
        QStringLiteral("mnuEArveImportClick"), [](TLaduFrame &main) { ShowLaduEArveImport(main); });
}

} // namespace warehouse
