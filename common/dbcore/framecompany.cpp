/*
 * Connects a program window to the main data module through lambdas that look up the global
 * dmTolvarMainData again on each call, so a missing module means a negative answer or no action.
 * Opening goes from the common database through the chooser to OpenCompany, and the state of the
 * company connection decides the result. The preferences command looks at what the form left
 * behind and brings the window into line with it.
 */
#include "common/dbcore/framecompany.h"

#include "common/dbcore/eelistused.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/valifirma.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"

TCompanyParts MainDataCompanyParts()
{
    TCompanyParts parts;
    parts.Open = [](QWidget &owner, const QString &code, bool automatic) -> std::optional<TOpenedCompany> {
        TdmTolvarMainData *dm = dmTolvarMainData;
        if (!dm) return std::nullopt;
        // The chooser reads the common database; a connection made for it
        // alone goes again after the choice.
        bool connectedHere = false;
        if (!dm->dbMainData.Connected()) {
            dm->dbMainData.Connect();
            connectedHere = true;
        }
        TOpenedCompany opened;
        {
            // The inner block destroys the chooser before the common connection it reads through
            // is closed below.
            TfmValiFirma chooser(&owner);
            if (chooser.SelectCompany(code, automatic)) {
                TMyHourGlassSQL wait;
                opened.Reader = chooser.ResultLugeja;
                opened.Role = chooser.ResultRoleName.trimmed();
                opened.ClientManager = chooser.ResultKliendihaldur;
                opened.RoleId = chooser.ResultRoleId;
                dm->OpenCompany(
                    chooser.ResultFirKood, dm->UserName, dm->UserPassword, chooser.ResultRoleName, 0);
            }
        }
        // Only a connection made by this call is closed; one that was already open stays as it
        // was.
        if (connectedHere) dm->dbMainData.Disconnect();
        if (!dm->dbFirma.Connected()) return std::nullopt;
        opened.Code = dm->CompanyCode.trimmed();
        opened.Name = dm->Company.FIR_KOGUNIMI;
        return opened;
    };
    parts.Opened = [] {
        if (fmEelistused) fmEelistused->LoadSettings();
    };
    parts.Close = [] {
        if (dmTolvarMainData) dmTolvarMainData->CloseCompany();
    };
    parts.IsOpen = [] { return dmTolvarMainData && dmTolvarMainData->dbFirma.Connected(); };
    parts.CommonReady = [] { return dmTolvarMainData && dmTolvarMainData->dbMainData.Connected(); };
    // True only before a company is open: with one allowed company but dbFirma connected the
    // answer is no.
    parts.SingleCompany = [] {
        TdmTolvarMainData *dm = dmTolvarMainData;
        return dm && dm->AllowedCompanyCount == 1 && dm->dbMainData.Connected() && !dm->dbFirma.Connected();
    };
    return parts;
}

void AttachMainData(TProgramFrame &frame)
{
    frame.SetCompanyParts(MainDataCompanyParts());
    TfmEelistused::MainWindowColor = [&frame] { return frame.MdiArea->background().color(); };
    // The static hook holds a reference to this frame, so it must be emptied when the frame goes.
    frame.AtDestruction([] { TfmEelistused::MainWindowColor = nullptr; });
}

void RegisterMainDataCommands(TCommandRegistry &commands)
{
    commands.RegisterFor<TProgramFrame>(QStringLiteral("Eelistused1Click"), [](TProgramFrame &frame) {
        if (!fmEelistused || !fmEelistused->Execute()) return;
        if (fmEelistused->BackgroundChanged) {
            fmEelistused->BackgroundChanged = false;
            frame.MdiArea->LoadBackground();
        }
        if (fmEelistused->cbUseDesktopFont
            && fmEelistused->cbUseDesktopFont->isChecked() != DesktopFontSetting()) {
            SetDesktopFontSetting(true);
            SetDesktopFont(&frame);
        }
    });
}
