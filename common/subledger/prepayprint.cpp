/*
 * Prints a band per balance and, with details on, the journal rows under it. The constructor lays
 * out the bands without data; SetReportData then binds them to a data module. The position in the
 * module's quHead decides which rows dataset is current, so the balance band rebinds the rows band
 * each time it is about to print. It also records whether it was printed, and the rows band
 * follows that.
 */
#include "common/subledger/prepayprint.h"

#include "common/ledger/generalledger.h"
#include "common/shell/language.h"
#include "common/subledger/prepaydata.h"

namespace
{

} // namespace

TfmEttemaksudRep::TfmEttemaksudRep(QObject *owner)
    : TfmBaasQReport(owner)
{
    setObjectName(QStringLiteral("fmEttemaksudRep"));
    QuickRep1->ReportTitle = _("Ettemaksud");
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->PaperSize = QPageSize::A4;
    QuickRep1->Orientation = QPageLayout::Portrait;
    QuickRep1->LeftMargin = QuickRep1->RightMargin = QuickRep1->TopMargin = QuickRep1->BottomMargin = 10;

    ledger::PrintLabel(QRBand1, "qrlKonto", 0, 56, _("Konto"));
    ledger::PrintLabel(QRBand1, "qrlAllkonto", 60, 56, _("Allkonto / isik"));
    ledger::PrintLabel(QRBand1, "qrlKysitud", 300, 56, _("Küsitud"), true);
    ledger::PrintLabel(QRBand1, "qrlMakstud", 395, 56, _("Makstud"), true);
    ledger::PrintLabel(QRBand1, "qrlSaldo", 490, 56, _("Saldo"), true);
    ledger::PrintLabel(QRBand1, "qrlValuuta", 585, 56, _("Valuuta"));
    ledger::PrintLabel(QRBand1, "qrlViide", 630, 56, _("Viide"));
    QRBand1->Height = 72;

    QRBand2->Height = 16;
    // The left edges match the headings above; the sub-account's number at 60 and its name at 108
    // share one heading.
    BalanceTexts = { ledger::PrintText(QRBand2, "P_KONTO_NR", 0, 58),
        ledger::PrintText(QRBand2, "P_ALLKONTO_NR", 60, 45),
        ledger::PrintText(QRBand2, "ALLKONTO_NIMI", 108, 190),
        ledger::PrintText(QRBand2, "TASUDA", 300, 90, true),
        ledger::PrintText(QRBand2, "TASUTUD", 395, 90, true),
        ledger::PrintText(QRBand2, "SALDO", 490, 90, true), ledger::PrintText(QRBand2, "P_VAL_KOOD", 585, 40),
        ledger::PrintText(QRBand2, "NIMI", 630, 90) };
    QRBand2->BeforePrint = [this](report::Band &band, bool &print) { QRBand2BeforePrint(band, print); };

    QRSubDetail1 = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("QRSubDetail1"));
    QRSubDetail1->Height = 13;
    QRSubDetail1->PrintIfEmpty = true;
    RowTexts = { ledger::PrintText(QRSubDetail1, "KANDE_KUUP", 20, 58),
        ledger::PrintText(QRSubDetail1, "KANDE_NR", 80, 40),
        ledger::PrintText(QRSubDetail1, "DOK_TYYP", 122, 50),
        ledger::PrintText(QRSubDetail1, "DOKUMENT", 174, 120),
        ledger::PrintText(QRSubDetail1, "KANDE_SELGITUS", 296, 200),
        ledger::PrintText(QRSubDetail1, "VAL_KOOD", 498, 30),
        ledger::PrintText(QRSubDetail1, "D_SUM_VAL", 530, 90, true),
        ledger::PrintText(QRSubDetail1, "K_SUM_VAL", 625, 90, true) };
    QRSubDetail1->BeforePrint
        = [this](report::Band &band, bool &print) { QRSubDetail1BeforePrint(band, print); };
}

// Null unbinds the report. m_dm is set before ShowDetails because bindRows takes the rows dataset
// from it.
void TfmEttemaksudRep::SetReportData(TdmEttemaksud *dataModule)
{
    m_dm = dataModule;
    QuickRep1->DataSet = dataModule ? &dataModule->quHead : nullptr;
    for (report::DBText *text : BalanceTexts)
        text->DataSet = dataModule ? &dataModule->quHead : nullptr;
    ShowDetails(m_details);
}

void TfmEttemaksudRep::ShowDetails(bool on)
{
    m_details = on;
    bindRows();
}

// With details off, or without a module, the band and its fields get no dataset, so there are no
// journal rows to walk.
void TfmEttemaksudRep::bindRows()
{
    db::DataSet *rows = m_details && m_dm ? m_dm->dsRead() : nullptr;
    QRSubDetail1->DataSet = rows;
    for (report::DBText *text : RowTexts)
        text->DataSet = rows;
}

// Without a module there is no balance to print, which counts as a zero row.
bool TfmEttemaksudRep::IsZeroRow()
{
    return !m_dm || AllAmountsZero(&m_dm->quHead);
}

void TfmEttemaksudRep::QRBand2BeforePrint(report::Band &band, bool &print)
{
    print = ShowZeroRows || !IsZeroRow();
    // Kept for the rows band under this balance.
    m_balancePrinted = print;
    // With details on, lines above and below set the balance apart from the journal rows.
    band.Frame.DrawTop = m_details;
    band.Frame.DrawBottom = m_details;
    // Moving to this balance may have switched the module between the rows
    // with and without a reference.
    bindRows();
}

void TfmEttemaksudRep::QRSubDetail1BeforePrint(report::Band &, bool &print)
{
    // The rows of a balance left out stay out with it.
    print = m_details && m_balancePrinted;
}
