/*
 * Turns menu clicks into annual-report notes by giving RunNote a fixed report code, the caller's
 * optional parameters and a callback that shows the finished window through ShowMDIChild.
 */
#include "common/declarations/noterun.h"
#include "programs/rastel/mainwin/fmain.h"

#include <QString>
#include <QStringList>

// The annual-report notes of the reports menu and their link commands.

void TfmMain::Ttar1ttar2sidus1Click()
{
    RunTytarSidusAru(QStringLiteral("XBRL_LISA_8"));
}

void TfmMain::Sidusettevtjateaktsiadjaosad1Click()
{
    RunTytarSidusAru(QStringLiteral("XBRL_LISA_9"));
}

void TfmMain::Seotudosapooled1Click()
{
    RunRelatedPartiesReport();
}

void TfmMain::mnuMyygiTuluAruClick()
{
    RunSalesIncomeReport();
}

// Shared by the notes that differ only in their code. The callback reuses the frame of a window
// already in the MDI area, so no second frame is made.
void TfmMain::RunTytarSidusAru(const QString &aruTyyp, QStringList *params)
{
    RunNote(aruTyyp, params, [this](QWidget *window) { ShowMDIChild(window); });
}

void TfmMain::RunRelatedPartiesReport(QStringList *params)
{
    RunNote(QStringLiteral("XBRL_LISA_43"), params, [this](QWidget *window) { ShowMDIChild(window); });
}

void TfmMain::RunSalesIncomeReport(QStringList *params)
{
    RunNote(QStringLiteral("XBRL_LISA_32"), params, [this](QWidget *window) { ShowMDIChild(window); });
}
