#include "common/dbcore/maindata.h"
#include "common/dbcore/taxregisters.h"
#include "common/declarations/countriesreport.h"
#include "common/declarations/fireportswin.h"
#include "common/declarations/groupexport.h"
#include "common/declarations/kmdinf.h"
#include "common/declarations/salestax.h"
#include "common/declarations/tsdaru.h"
#include "common/declarations/tsdarupar.h"
#include "common/declarations/vdaru.h"
#include "common/declarations/vdarupar.h"
#include "common/declarations/vdaruwin.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"
#include "programs/rastel/mainwin/fmain.h"

#include <QCheckBox>
#include <QDate>
#include <QPointer>

#include <memory>

// The tax return commands: each asks its period, computes the return and
// shows it or writes its file.

namespace
{

QDate declMonthEnd(int year, int month)
{
    return QDate(year, month, 1).addMonths(1).addDays(-1);
}

// The first VAT return form, in the list's order, valid at the period end;
// empty when none is.
QString declKmdAruTyyp(TdmMainData &dm, const QDate &periodEnd)
{
    db::Query &types = dm.TaxRegisters->quKmdAruTyyp;
    for (types.First(); !types.Eof(); types.Next()) {
        const db::Field *from = types.FieldByName(QStringLiteral("KASUTUSEL_ALATES"));
        const db::Field *to = types.FieldByName(QStringLiteral("KASUTUSEL_KUNI"));
        if (!from->IsNull() && from->AsDate() > periodEnd) continue;
        if (!to->IsNull() && to->AsDate() < periodEnd) continue;
        return types.FieldByName(QStringLiteral("KMD_ARU_TYYP_ID"))->AsString();
    }
    return QString();
}

} // namespace

bool TfmMain::CheckTsdAruTyyp(const QDate &date, QString &typeId, bool warn)
{
    return dmMainData && ::CheckTsdAruTyyp(*dmMainData, date, typeId, warn);
}

void TfmMain::TSDelektrooniline1Click()
{
    TdmMainData *dm = dmMainData;
    if (!dm || !dm->CompanyOpen) return;
    // Kept for the program run: the next return starts from these choices.
    static QPointer<TfmTsdAruPar> dialog;
    if (!dialog) dialog = new TfmTsdAruPar(this);
    if (ui::execModal(dialog.data()) != ui::mrOk) return;

    TdmTsdAru module(*dm);
    module.Kuu = dialog->GetKuu();
    module.Aasta = dialog->GetAasta();
    module.AruTyypId = StrToIntChecked(dialog->GetAruTyyp());
    module.AruTyypNimi = dialog->GetAruTyypNimi();
    module.EsitusValuuta = dialog->GetEsitusValuuta();
    TMyHourGlass wait;
    if (module.Calculate()) module.SaveToFile(QString());
}

void TfmMain::mnuVDAruClick()
{
    RunVDAru();
}

void TfmMain::RunVDAru()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->CompanyOpen) return;
    // Kept for the program run, as the TSD dialog is.
    static QPointer<TfmVDAruPar> dialog;
    if (!dialog) dialog = new TfmVDAruPar(this);
    if (ui::execModal(dialog.data()) != ui::mrOk) return;

    TMyHourGlass wait;
    auto module = std::make_unique<TdmVDAru>(*dm);
    module->Kuu = dialog->GetKuu();
    module->Aasta = dialog->GetAasta();
    module->EsitusValuuta = dialog->GetEsitusValuuta();
    module->Calculate();
    // Rows that cannot go into the file are shown whatever the switch says:
    // the user has to see why.
    if (dialog->NaitaEelvaadet || module->HasProblemRows()) {
        auto window = std::make_unique<TfmVDAru>();
        window->SetData(std::move(module));
        ShowMDIChild(window.release());
    } else {
        module->SaveXml(QString());
    }
}

void TfmMain::mnuKMD_INFClick()
{
    TdmMainData *dm = dmMainData;
    if (!dm || !dm->CompanyOpen) return;
    // A dialog of its own each time: the return starts from the previous
    // month, whatever was chosen last.
    TfmVDAruPar dialog(this);
    dialog.setWindowTitle(QStringLiteral("KMD"));
    dialog.cbNaita->setText(_(QStringLiteral("INF: alates")) + QLatin1Char(' ')
        + QString::number(KmdInfPiirSumma(*dm)) + QLatin1Char(' ') + dialog.GetEsitusValuuta());
    dialog.panEsitusValuuta->hide();
    db::Query &types = dm->TaxRegisters->quKmdAruTyyp;
    if (!types.Active()) {
        dm->TaxRegisters->trMaksud.ensureStarted();
        types.Open();
    }
    types.FetchAll();
    if (ui::execModal(&dialog) != ui::mrOk) return;

    const QString typeId = declKmdAruTyyp(*dm, declMonthEnd(dialog.GetAasta(), dialog.GetKuu()));
    if (typeId.isEmpty())
        throw EAppError(_(QStringLiteral("Aruandeperioodil kehtivat KMD aruande kirjeldust ei leitud")));

    TMyHourGlassSQL wait;
    // Until it is shown the window is ours: a failed run takes it away.
    std::unique_ptr<TfmKMD_INF> window = std::make_unique<TfmKMD_INF>();
    window->SetReportParams(dialog.GetAasta(), dialog.GetKuu(), dialog.NaitaEelvaadet,
        dialog.GetEsitusValuuta(), StrToIntChecked(typeId));
    window->RunReport();
    ShowMDIChild(window.release());
}

// --- the sales tax and the countries by sub-account --------------------------------------

void TfmMain::mnuMyygiMaksudAruClick()
{
    RunMyygiMaksudAru(nullptr);
}

void TfmMain::RunMyygiMaksudAru(const QStringList *params)
{
    TdmMainData *dm = dmMainData;
    if (!dm || !dm->CompanyOpen) return;
    TfmMyygiMaksuAruPar dialog(this);
    dialog.AruKey = QStringLiteral("MYYGIMAKSUD");
    dialog.LoadParams(params);
    if (ui::execModal(&dialog) != ui::mrOk) return;

    // Until it is shown the window is ours: a failed run takes it away.
    auto window = std::make_unique<TfmMyygiMaksudAru>();
    window->FAlgKuup = dialog.FAlgKuup;
    window->FLoppKuup = dialog.FLoppKuup;
    window->FEsitusValuuta = dialog.GetEsitusValuuta();
    window->LinkCommand = dialog.AruKey;
    dialog.SaveParams(&window->GetTsKeys());
    window->RunReport();
    ShowMDIChild(window.release());
}

void TfmMain::Riikidearuanneallkontoti1Click()
{
    RunRiikideAruAllk(nullptr);
}

void TfmMain::RunRiikideAruAllk(const QStringList *params)
{
    TdmMainData *dm = dmMainData;
    if (!dm || !dm->CompanyOpen) return;
    const QString key = QStringLiteral("RIIKIDE_ARU_ALLK");
    TfmRiikideAruAllkParams dialog(this, key, _(QStringLiteral("Riikide aruanne allkontoti")));
    dialog.LoadParams(params);
    if (ui::execModal(&dialog) != ui::mrOk) return;

    auto window = std::make_unique<TfmRiikideAruAllkontoti>();
    static_cast<TRiikideAruParams &>(*window) = dialog.Values();
    window->LinkCommand = key;
    dialog.SaveParams(&window->GetTsKeys());
    window->RunReport();
    ShowMDIChild(window.release());
}

// --- group reporting ---------------------------------------------------------------

void TfmMain::mnuRMSAruSaksaRunClick()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->CompanyOpen) return;
    RunRMSAruSaksaExport(*dm);
}

void TfmMain::mnuRMSAruSaksaSetupClick()
{
    TdmTolvarMainData *dm = dmTolvarMainData;
    if (!dm || !dm->CompanyOpen) return;
    RunRMSAruSaksaSetup(*dm);
}

// --- the supervisor's reports of a credit institution ------------------------------------

void TfmMain::mnuFI_Aru_LiisClick()
{
    TdmMainData *dm = dmMainData;
    if (!dm || !dm->CompanyOpen) return;
    TfmFI_Aru_Par dialog(this);
    dialog.LoadParams();
    if (!dialog.Execute()) return;

    // Until it is shown the window is ours: a failed run takes it away.
    auto window = std::make_unique<TfmFI_Aru_Liis>();
    window->SetParams(dialog);
    window->Calculate();
    ShowMDIChild(window.release());
}
