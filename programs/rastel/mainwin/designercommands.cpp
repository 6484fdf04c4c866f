#include "common/dbcore/maindata.h"
#include "common/designers/docformdesigners.h"
#include "common/designers/postingwindows.h"
#include "common/designers/printdesigner.h"
#include "common/designers/tehliigid.h"
#include "common/printdata/descstorage.h"
#include "common/printdata/printerdata.h"
#include "programs/rastel/mainwin/fmain.h"

#include <QMdiArea>

// The editors of the stored descriptions that drive documents: the
// company's transaction kinds window and, for a kind, its screen form, its
// posting description and its print forms. A description that cannot be
// loaded leaves no window; the editor has told the user why.

void TfmMain::InstallDesignerLinks()
{
    TFirmaTehingudLinks links;
    links.EditFirmaTehingEkrVorm
        = [this](int own, int id, int dokKlass) { EditFirmaTehingEkrVorm(own, id, dokKlass); };
    links.EditFirmaTehingKonteering = [this](int own, int id) { EditFirmaTehingKonteering(own, id); };
    links.OpenFormDesigner = [this](int own, int id, int dokKlass) { OpenFormDesigner(own, id, dokKlass); };
    links.Closed = [this](QWidget *window) {
        if (FFirmaTehingud == window) FFirmaTehingud = nullptr;
    };
    TfmFirmaTehingudMDI::InstallLinks(std::move(links));
}

void TfmMain::RemoveDesignerLinks()
{
    TfmFirmaTehingudMDI::InstallLinks(TFirmaTehingudLinks());
}

void TfmMain::Tehinguliigidjakonteeringud1Click()
{
    // One window for the whole run: a second use shows it again.
    if (!FFirmaTehingud) FFirmaTehingud = new TfmFirmaTehingudMDI(nullptr);
    if (FFirmaTehingud->isMinimized()) FFirmaTehingud->showNormal();
    ShowMDIChild(FFirmaTehingud);
}

bool TfmMain::EditFirmaTehingEkrVorm(int own, int id, int dokKlass)
{
    auto window = OpenScreenFormDesigner(own, id, dokKlass);
    if (!window) return false;
    ShowMDIChild(window.release());
    return true;
}

bool TfmMain::EditFirmaTehingKonteering(int own, int id)
{
    return ::EditFirmaTehingKonteering(MdiArea, own, id) != nullptr;
}

bool TfmMain::OpenFormDesigner(int own, int id, int dokKlass)
{
    if (!CreatePrinterData(dokKlass)) return false;
    if (auto designer
        = OpenPrintFormDesigner(dokKlass, own == 1 ? TDescPlace::Common : TDescPlace::Company, id))
        designer.release()->ShowInMdiArea(MdiArea);
    return true;
}
