/*
 * Lays out the printed subledger as nested bands and runs the setup dialog that shapes it. The
 * constructor builds the bands and their print handlers without any data; SetReportData then binds
 * them to the queries of a data module, and PrintAll and ShowDetails narrow that binding to what
 * the user chose. CreateSubledgerReport drives these steps in that order and hands over a report
 * ready to print. The report only points at the module's data sets, so the module has to outlive
 * it. While printing, the handlers look up company details for the current head, and the lookup
 * transaction they may open is committed by the report's destructor.
 */
#include "common/subledger/subledgerprint.h"

#include "common/dbcore/financecompanies.h"
#include "common/dbcore/firlink.h"
#include "common/dbcore/maindata.h"
#include "common/ledger/generalledger.h"
#include "common/shell/language.h"
#include "common/shell/mdibaas.h"
#include "common/subledger/subledgerdata.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QVBoxLayout>

namespace
{

} // namespace

// --- the report -------------------------------------------------------------------------

TfmOMResRep::TfmOMResRep(QObject *owner)
    : TfmBaasQReport(owner)
{
    setObjectName(QStringLiteral("fmOMResRep"));
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    // These seven labels are created without text because the selection is not known yet;
    // SetReportData fills them. The column titles below are fixed and need no pointer kept.
    lbKuupaev = ledger::PrintLabel(QRBand1, "lbKuupaev", 0, 52);
    lbKonto = ledger::PrintLabel(QRBand1, "lbKonto", 0, 66);
    lbAllkonto = ledger::PrintLabel(QRBand1, "lbAllkonto", 0, 80);
    lbArve = ledger::PrintLabel(QRBand1, "lbArve", 250, 52);
    lbValuuta = ledger::PrintLabel(QRBand1, "lbValuuta", 250, 66);
    lbRefEraldi = ledger::PrintLabel(QRBand1, "lbRefEraldi", 500, 52);
    lbValEraldi = ledger::PrintLabel(QRBand1, "lbValEraldi", 500, 66);
    ledger::PrintLabel(QRBand1, "qrlKonto", 0, 98, _("Konto"));
    ledger::PrintLabel(QRBand1, "qrlAllkonto", 60, 98, _("Allkonto / isik"));
    ledger::PrintLabel(QRBand1, "qrlValuuta", 380, 98, _("Valuuta"));
    ledger::PrintLabel(QRBand1, "qrlKysitud", 420, 98, _("Küsitud"), true);
    ledger::PrintLabel(QRBand1, "qrlMakstud", 515, 98, _("Makstud"), true);
    ledger::PrintLabel(QRBand1, "qrlSaldo", 610, 98, _("Saldo"), true);
    QRBand1->Height = 114;

    qrbAruPais = QRBand2;
    qrbAruPais->setObjectName(QStringLiteral("qrbAruPais"));
    qrbAruPais->Height = 16;
    qrbAruPais->Frame.DrawTop = true;
    // The order matters: the partner's name is picked out of this list by index 2 just below, so a
    // field inserted before it would move the company details onto another column.
    HeadTexts = { ledger::PrintText(qrbAruPais, "P_KONTO_NR", 0, 58),
        ledger::PrintText(qrbAruPais, "P_ALLKONTO_NR", 60, 45),
        ledger::PrintText(qrbAruPais, "ALLKONTO_NIMI", 108, 270),
        ledger::PrintText(qrbAruPais, "P_VAL_KOOD", 380, 35),
        ledger::PrintText(qrbAruPais, "TASUDA", 420, 90, true),
        ledger::PrintText(qrbAruPais, "TASUTUD", 515, 90, true),
        ledger::PrintText(qrbAruPais, "VOLG", 610, 90, true) };
    QRDBText3 = HeadTexts[2];
    // The value comes in by reference as the field's text, and the handler extends it in place: a
    // name "A" with company info "B" prints as "A, B". Without info the name stays as it is, with
    // no trailing comma.
    QRDBText3->OnPrint = [this](report::TextItem &, QString &value) {
        if (!CompanyInfo) return;
        const QString info = GetCompanyInfo();
        if (!info.isEmpty()) value += QStringLiteral(", ") + info;
    };
    // Runs for each head, but the Active test lets only the first one start the transaction. If it
    // was already active, m_startedLookup stays false and the destructor leaves the commit to
    // whoever began it.
    qrbAruPais->BeforePrint = [this](report::Band &, bool &) {
        // Links the user confirms while printing are kept once, at the end.
        if (AskMissing && dmTolvarMainData && dmTolvarMainData->FinanceCompanies
            && !dmTolvarMainData->FinanceCompanies->trNameLookup.Active()) {
            dmTolvarMainData->FinanceCompanies->trNameLookup.StartTransaction();
            m_startedLookup = true;
        }
    };

    bnGroupHeader = QuickRep1->AddBand(report::BandType::GroupHeader, QStringLiteral("bnGroupHeader"));
    bnGroupHeader->Height = 14;
    ledger::PrintLabel(bnGroupHeader, "qrlKuup", 20, 0, _("Kuup."));
    ledger::PrintLabel(bnGroupHeader, "qrlMaksekuup", 80, 0, _("Maksekuup"));
    ledger::PrintLabel(bnGroupHeader, "qrlDokSum", 140, 0, _("Dok. sum."), true);
    ledger::PrintLabel(bnGroupHeader, "qrlKatteks", 235, 0, _("Katteks"), true);
    ledger::PrintLabel(bnGroupHeader, "qrlArveSaldo", 330, 0, _("Arve saldo"), true);
    ledger::PrintLabel(bnGroupHeader, "qrlMakseSaldo", 425, 0, _("Makse saldo"), true);
    ledger::PrintLabel(bnGroupHeader, "qrlSelgitus", 520, 0, _("Selgitus"));
    ledger::PrintLabel(bnGroupHeader, "qrlDok", 650, 0, _("Dok"));
    ledger::PrintLabel(bnGroupHeader, "qrlDokNr", 690, 0, _("- nr."));
    bnGroupHeader->BeforePrint = [this](report::Band &, bool &print) { print = Details; };

    QRSubDetail1 = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("QRSubDetail1"));
    QRSubDetail1->Height = 13;
    // With this set, an empty data set does not by itself suppress the band, so ShowDetails
    // clearing the data set is not enough to hide the rows. The handler below therefore also
    // refuses the band when Details is off.
    QRSubDetail1->PrintIfEmpty = true;
    QRSubDetail1->HeaderBand = bnGroupHeader;
    RowTexts = { ledger::PrintText(QRSubDetail1, "KUUP", 20, 58),
        ledger::PrintText(QRSubDetail1, "RES_KUUP", 80, 58),
        ledger::PrintText(QRSubDetail1, "DOK_SUMMA", 140, 90, true),
        ledger::PrintText(QRSubDetail1, "KATTEKS", 235, 90, true),
        ledger::PrintText(QRSubDetail1, "ARVE_SALDO", 330, 90, true),
        ledger::PrintText(QRSubDetail1, "MAKSE_SALDO", 425, 90, true),
        ledger::PrintText(QRSubDetail1, "REA_SELGITUS", 520, 128),
        ledger::PrintText(QRSubDetail1, "DOK_TYYP", 650, 38),
        ledger::PrintText(QRSubDetail1, "DOK_TEG_NR", 690, 60) };
    QRSubDetail1->BeforePrint = [this](report::Band &band, bool &print) {
        print = Details;
        // One band object serves all rows, so the line drawn under a row of type 4 must be cleared
        // before the next row is judged. A closed or empty data set, or one without the REA_TYYP
        // field, leaves it cleared.
        band.Frame.DrawBottom = false;
        if (band.DataSet && band.DataSet->Active() && !band.DataSet->IsEmpty())
            if (const db::Field *kind = band.DataSet->FindField(QStringLiteral("REA_TYYP")))
                band.Frame.DrawBottom = kind->AsInteger() == 4;
    };

    // The totals are a detail band with a header and footer of their own, so they come up under
    // every head; the shared handler below holds them back until the last one.
    qrbAruKokkuHead = QuickRep1->AddBand(report::BandType::GroupHeader, QStringLiteral("qrbAruKokkuHead"));
    qrbAruKokkuHead->Height = 16;
    qrbAruKokkuHead->Frame.DrawTop = true;
    ledger::PrintLabel(qrbAruKokkuHead, "qrlKokku", 0, 2, _("Kokku"));
    qrbAruanneKokku = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("qrbAruanneKokku"));
    qrbAruanneKokku->Height = 14;
    qrbAruanneKokku->PrintIfEmpty = false;
    qrbAruanneKokku->HeaderBand = qrbAruKokkuHead;
    qrbARuKokkuFoot = QuickRep1->AddBand(report::BandType::GroupFooter, QStringLiteral("qrbARuKokkuFoot"));
    qrbARuKokkuFoot->Height = 4;
    qrbAruanneKokku->FooterBand = qrbARuKokkuFoot;
    TotalTexts = { ledger::PrintText(qrbAruanneKokku, "VAL_KOOD", 380, 35),
        ledger::PrintText(qrbAruanneKokku, "TASUDA", 420, 90, true),
        ledger::PrintText(qrbAruanneKokku, "TASUTUD", 515, 90, true),
        ledger::PrintText(qrbAruanneKokku, "VOLG", 610, 90, true) };
    // The totals follow the heads as one block after the last of them.
    const auto afterLastHead = [this](report::Band &, bool &print) {
        // With three heads the test fails at records 1 and 2 and passes at 3. All three bands must
        // share it, or a stray title or footer would print between heads.
        print = QuickRep1->RecordNumber() >= QuickRep1->RecordCount();
    };
    qrbAruKokkuHead->BeforePrint = afterLastHead;
    qrbAruanneKokku->BeforePrint = afterLastHead;
    qrbARuKokkuFoot->BeforePrint = afterLastHead;
}

// Commits only what this report started. Exceptions are swallowed because one leaving a destructor
// would end the program, and the main data is tested again since it may be gone by now.
TfmOMResRep::~TfmOMResRep()
{
    if (!m_startedLookup || !dmTolvarMainData || !dmTolvarMainData->FinanceCompanies) return;
    try {
        if (dmTolvarMainData->FinanceCompanies->trNameLookup.Active())
            dmTolvarMainData->FinanceCompanies->trNameLookup.Commit();
    } catch (...) {
    }
}

// Must run before ShowDetails and PrintAll, which take their data sets from m_dm. Null leaves the
// existing bindings and captions untouched. The selection texts are copied once here, so a later
// change of the module's selection does not reach the captions.
void TfmOMResRep::SetReportData(TdmOMResBaas *dataModule)
{
    m_dm = dataModule;
    if (!dataModule) return;
    QuickRep1->DataSet = &dataModule->quAruPais;
    for (report::DBText *text : HeadTexts)
        text->DataSet = &dataModule->quAruPais;
    ShowDetails(true);
    qrbAruanneKokku->DataSet = &dataModule->tamAruPaisKokku;
    for (report::DBText *text : TotalTexts)
        text->DataSet = &dataModule->tamAruPaisKokku;
    const subledger::TSelectionTexts t = subledger::SelectionTexts(*dataModule);
    lbKuupaev->setCaption(t.Kuupaev);
    lbKonto->setCaption(t.Konto);
    lbAllkonto->setCaption(t.Allkonto);
    lbArve->setCaption(t.Arve);
    lbValuuta->setCaption(t.Valuuta);
    lbRefEraldi->setCaption(t.RefEraldi);
    lbValEraldi->setCaption(t.ValEraldi);
}

// The band and its texts must switch together, since the band steps through the rows and the texts
// read from its current one. Without a module the data sets become null even when details are
// asked for.
void TfmOMResRep::ShowDetails(bool on)
{
    Details = on;
    db::DataSet *rows = on && m_dm ? &m_dm->quAruRead : nullptr;
    QRSubDetail1->DataSet = rows;
    for (report::DBText *text : RowTexts)
        text->DataSet = rows;
}

// The head texts keep their own binding to quAruPais, which is why the current head still prints
// once the report itself has no data set. The totals cover all heads, so their bands are disabled
// for a single one.
void TfmOMResRep::PrintAll(bool all)
{
    QuickRep1->DataSet = all && m_dm ? &m_dm->quAruPais : nullptr;
    qrbAruanneKokku->Enabled = all;
    qrbAruKokkuHead->Enabled = all;
    qrbARuKokkuFoot->Enabled = all;
}

// Reads whatever record quAruPais stands on, so it is meant to be called while that head is
// printing. The mapping call comes first, and the link's text is taken only when it succeeds. Any
// exception yields an empty string, so a failed lookup costs the details of one partner and not
// the whole print.
QString TfmOMResRep::GetCompanyInfo()
{
    if (!m_dm || !dmTolvarMainData || !dmTolvarMainData->FinanceCompanies || !dmTolvarMainData->FirLink)
        return QString();
    try {
        const db::Query &h = m_dm->quAruPais;
        const int allkonto = h.FieldByName(QStringLiteral("P_ALLKONTO_NR"))->AsInteger();
        const QString nimi = h.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->AsString();
        if (dmTolvarMainData->FinanceCompanies->SaveImportSubAccountMap(allkonto, AskMissing, 1, nimi))
            return dmTolvarMainData->FirLink->GetText6();
    } catch (...) {
    }
    return QString();
}

// --- the print setup ----------------------------------------------------------------------

TfmOMResPrint::TfmOMResPrint(QWidget *owner)
    : TfmPaevarPrint(owner)
{
    setObjectName(QStringLiteral("fmOMResPrint"));
    cbDetailid = new QCheckBox(_("Detailid"), this);
    cbDetailid->setObjectName(QStringLiteral("cbDetailid"));
    cbDetailid->setChecked(true);
    cbDetailneFirmaInfo = new QCheckBox(_("Detailne firmainfo"), this);
    cbDetailneFirmaInfo->setObjectName(QStringLiteral("cbDetailneFirmaInfo"));
    // Stays hidden and unchecked unless CreateSubledgerReport finds an active company link; an
    // unoffered box therefore turns the report's CompanyInfo off, although that field starts as
    // true.
    cbDetailneFirmaInfo->setVisible(false);
    OptionsLayout->addWidget(cbDetailid);
    OptionsLayout->addWidget(cbDetailneFirmaInfo);
    connect(cbDetailneFirmaInfo, &QCheckBox::toggled, this, &TfmOMResPrint::cbDetailneFirmaInfoClick);
}

void TfmOMResPrint::cbDetailneFirmaInfoClick()
{
    cbInteractive->setEnabled(cbDetailneFirmaInfo->isChecked());
}

// The toggled signal comes only with a change, so the initial state of the interactive box has to
// be set here as well.
void TfmOMResPrint::showEvent(QShowEvent *event)
{
    TfmPaevarPrint::showEvent(event);
    cbDetailneFirmaInfoClick();
}

// --- the window's report ------------------------------------------------------------------

namespace subledger
{

std::unique_ptr<TfmBaasQReport> CreateSubledgerReport(TfmMDIBaas &window, TdmOMResBaas *dataModule)
{
    return CreateSubledgerReport(window, dataModule, [] { return std::make_unique<TfmOMResRep>(); });
}

// Returns null for a missing module, a cancelled setup and an error alike; only the error is shown
// to the user, so the caller need not report anything. The report is declared before the setup,
// which holds a bare pointer to it and so is destroyed first.
std::unique_ptr<TfmBaasQReport> CreateSubledgerReport(
    TfmMDIBaas &window, TdmOMResBaas *dataModule, const std::function<std::unique_ptr<TfmOMResRep>()> &make)
{
    if (!dataModule) return nullptr;
    try {
        std::unique_ptr<TfmOMResRep> report = make();
        report->SetReportData(dataModule);
        report->QuickRep1->ReportTitle = window.Caption();
        TfmOMResPrint setup(&window);
        setup.Report = report.get();
        setup.setWindowTitle(window.Caption() + _(" : trükkimise seaded"));
        if (dmTolvarMainData && dmTolvarMainData->FirLink && dmTolvarMainData->FirLink->IsActive()) {
            setup.cbDetailneFirmaInfo->setVisible(true);
            setup.cbInteractive->setVisible(dmTolvarMainData->FirLink->IsUsable());
        }
        if (ui::execModal(&setup) != ui::mrOk) return nullptr;
        // Index 0 prints all heads with the totals; any other choice prints the current head
        // alone.
        report->PrintAll(setup.TrykiIndex() == 0);
        report->ShowDetails(setup.cbDetailid->isChecked());
        report->SetArchivePrint(setup.cbArhiiviRtykk->isChecked());
        report->SetStretchExplanations(setup.cbSelgitusMitmelReal->isChecked());
        report->CompanyInfo = setup.cbDetailneFirmaInfo->isChecked();
        // The dialog is closed by now, so isVisible would be false for every box on it. isHidden
        // tells whether the box itself was hidden, and a box the user was never offered must not
        // switch on questions during printing.
        report->AskMissing = !setup.cbInteractive->isHidden() && setup.cbInteractive->isChecked();
        setup.CopyPrinterSettings(report->QuickRep1);
        return report;
    } catch (...) {
        // Has to be called inside the handler, while the exception is still the current one.
        ui::showCurrentException();
        return nullptr;
    }
}

} // namespace subledger
