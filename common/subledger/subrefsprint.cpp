/*
 * Extends the printed subledger with a band of references under each head and with its own totals
 * at the end. The constructor lays out the bands and chains the open-item rows to the reference
 * band; SetReportData later connects bands and texts to the module's data sets. While printing,
 * the BeforePrint handlers decide from Details and from the position among the heads what appears
 * and where lines are drawn.
 */
#include "common/subledger/subrefsprint.h"

#include "common/ledger/generalledger.h"
#include "common/shell/language.h"
#include "common/shell/mdibaas.h"
#include "common/subledger/subrefsdata.h"

TfmOMResRepRef::TfmOMResRepRef(QObject *owner)
    : TfmOMResRep(owner)
{
    setObjectName(QStringLiteral("fmOMResRepRef"));
    for (report::PrintItem *item : QRBand1->Items())
        if (item->objectName() == QLatin1String("qrlAllkonto"))
            static_cast<report::Label *>(item)->setCaption(_("Allkonto / isik /selgitus"));
    // These three captions share their left positions 260, 318 and 376 with the DOK_KUUP,
    // MAKSE_KUUP and PAEVI texts below, so a column has to be moved in both places.
    ledger::PrintLabel(QRBand1, "qrlDokKuup", 260, 84, _("Dok.kuup."));
    ledger::PrintLabel(QRBand1, "qrlTahtaeg", 318, 84, _("Tähtaeg"));
    ledger::PrintLabel(QRBand1, "qrlPaevi", 376, 84, _("-päevi"));

    QRSubDetail2 = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("QRSubDetail2"));
    QRSubDetail2->Height = 14;
    QRSubDetail2->PrintIfEmpty = true;
    // The texts are kept in a list because SetReportData binds them by walking it. A text left out
    // of the list would get no data set there.
    RefTexts = { ledger::PrintText(QRSubDetail2, "P_REF_ID", 60, 45),
        ledger::PrintText(QRSubDetail2, "SELGITUS", 108, 150),
        ledger::PrintText(QRSubDetail2, "DOK_KUUP", 260, 55),
        ledger::PrintText(QRSubDetail2, "MAKSE_KUUP", 318, 55),
        ledger::PrintText(QRSubDetail2, "PAEVI", 376, 40, true),
        ledger::PrintText(QRSubDetail2, "TASUDA", 420, 90, true),
        ledger::PrintText(QRSubDetail2, "TASUTUD", 515, 90, true),
        ledger::PrintText(QRSubDetail2, "VOLG", 610, 90, true) };
    QRSubDetail2->BeforePrint
        = [this](report::Band &band, bool &print) { QRSubDetail2BeforePrint(band, print); };
    // The rows now belong to the reference being printed.
    QRSubDetail1->Master = QRSubDetail2;
    bnGroupHeader->BeforePrint
        = [this](report::Band &band, bool &print) { bnGroupHeaderBeforePrint(band, print); };

    // The base's totals would come before the last head's references:
    // these follow them.
    const auto never = [](report::Band &, bool &print) { print = false; };
    // The base's bands stay in the report and are refused at print time. Setting another
    // BeforePrint on them later would bring them back.
    qrbAruKokkuHead->BeforePrint = never;
    qrbAruanneKokku->BeforePrint = never;
    qrbARuKokkuFoot->BeforePrint = never;
    qrbRefKokkuHead = QuickRep1->AddBand(report::BandType::GroupHeader, QStringLiteral("qrbRefKokkuHead"));
    qrbRefKokkuHead->Height = 16;
    qrbRefKokkuHead->Frame.DrawTop = true;
    ledger::PrintLabel(qrbRefKokkuHead, "qrlRefKokku", 0, 2, _("Kokku"));
    qrbRefKokku = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("qrbRefKokku"));
    qrbRefKokku->Height = 14;
    qrbRefKokku->PrintIfEmpty = false;
    qrbRefKokku->HeaderBand = qrbRefKokkuHead;
    qrbRefKokkuFoot = QuickRep1->AddBand(report::BandType::GroupFooter, QStringLiteral("qrbRefKokkuFoot"));
    qrbRefKokkuFoot->Height = 4;
    qrbRefKokku->FooterBand = qrbRefKokkuFoot;
    RefTotalTexts = { ledger::PrintText(qrbRefKokku, "VAL_KOOD", 380, 35),
        ledger::PrintText(qrbRefKokku, "TASUDA", 420, 90, true),
        ledger::PrintText(qrbRefKokku, "TASUTUD", 515, 90, true),
        ledger::PrintText(qrbRefKokku, "VOLG", 610, 90, true) };
    const auto afterLastHead = [this](report::Band &, bool &print) {
        // With "Valitud" the report has no records of its own and no totals.
        print = QuickRep1->DataSet && QuickRep1->RecordNumber() >= QuickRep1->RecordCount();
    };
    // Heading, rows and footer share one condition, so they appear or stay away together.
    qrbRefKokkuHead->BeforePrint = afterLastHead;
    qrbRefKokku->BeforePrint = afterLastHead;
    qrbRefKokkuFoot->BeforePrint = afterLastHead;
}

// Binds the base's bands first, then the reference and total bands. A module without a reference
// level leaves the references unbound but still gets its totals; a null module unbinds both. The
// pointers lead into the module, which must therefore exist for as long as the report reads from
// them.
void TfmOMResRepRef::SetReportData(TdmOMResBaas *dataModule)
{
    TfmOMResRep::SetReportData(dataModule);
    auto *level = dynamic_cast<subledger::TRefLevel *>(dataModule);
    db::DataSet *refs = level ? &level->quRefRead : nullptr;
    QRSubDetail2->DataSet = refs;
    for (report::DBText *text : RefTexts)
        text->DataSet = refs;
    db::DataSet *totals = dataModule ? &dataModule->tamAruPaisKokku : nullptr;
    qrbRefKokku->DataSet = totals;
    for (report::DBText *text : RefTotalTexts)
        text->DataSet = totals;
}

// The group heading and its bottom line appear with details and are left out without them.
void TfmOMResRepRef::bnGroupHeaderBeforePrint(report::Band &band, bool &print)
{
    print = Details;
    band.Frame.DrawTop = false;
    band.Frame.DrawBottom = Details;
}

// References print in both forms. With details, a top line sets each one off from the rows of the
// reference before it.
void TfmOMResRepRef::QRSubDetail2BeforePrint(report::Band &band, bool &print)
{
    print = true;
    band.Frame.DrawTop = Details;
    band.Frame.DrawBottom = false;
}

namespace subledger
{

std::unique_ptr<TfmBaasQReport> CreateSubledgerRefReport(TfmMDIBaas &window, TdmOMResBaas *dataModule)
{
    // Passes a function that makes the report instead of a finished one, so CreateSubledgerReport
    // decides when it is constructed.
    return CreateSubledgerReport(window, dataModule, [] { return std::make_unique<TfmOMResRepRef>(); });
}

} // namespace subledger
