/*
 * Builds a report's page header and detail band in code and fills the header texts while printing.
 * The constructor lays out the items and ties four of them to print handlers, which read their
 * data at print time, so a PresentationCurrency set after construction still appears. The
 * company's name and number come from one environment shared by all reports in the process. The
 * options are plain fields and virtual setters that a derived report can build on.
 */
#include "common/shell/reportbase.h"

#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/rtl/hooks.h"

TReportEnvironment &ReportEnvironment()
{
    // Made at the first call, so static objects in other files can reach it whatever the order of
    // initialisation.
    static TReportEnvironment env;
    return env;
}

// Installed by the program that makes the windows these reach.
static const rtl::THookList reportHooks(QStringLiteral("shell"),
    { { "CompanyName", [] { return bool(ReportEnvironment().CompanyName); } },
        { "CompanyRegCode", [] { return bool(ReportEnvironment().CompanyRegCode); } } });

TfmBaasQReport::TfmBaasQReport(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("fmBaasQReport"));
    // The engine's own texts (the preview's buttons) follow the user's language.
    report::setTranslator([](const QString &text) { return _(text); });

    QuickRep1 = new report::Report(this);
    QuickRep1->setObjectName(QStringLiteral("QuickRep1"));
    QuickRep1->ReportTitle = QStringLiteral("Baasaruanne");
    QuickRep1->PrintIfEmpty = true;
    QuickRep1->PrinterSettings.Copies = 1;

    QRBand1 = QuickRep1->AddBand(report::BandType::PageHeader, QStringLiteral("QRBand1"));
    QRBand1->Height = 52;
    // The right-hand items are placed from this width: 200 wide and starting at width - 200, they
    // end at the band's edge. In a band 700 wide they run from 500 to 700.
    const int width = QRBand1->Width();

    QRLabel1 = QRBand1->Add<report::Label>(QStringLiteral("QRLabel1"));
    QRLabel1->Caption = QStringLiteral("QRLabel1");
    QRLabel1->Width = width / 2;
    // The handler replaces the caption, so the text set above is not what prints. Like the other
    // handlers it captures this object, which must therefore exist as long as QuickRep1 prints.
    QRLabel1->OnPrint = [this](report::TextItem &s, QString &v) { QRLabel1Print(s, v); };

    QRSysData1 = new report::SysData(QRBand1, report::SysDataKind::ReportTitle, QStringLiteral("QRSysData1"));
    // A copy of the band's font with only size and weight changed, so the title keeps the band's
    // typeface.
    QFont titleFont = QRBand1->Font;
    titleFont.setPointSize(12);
    titleFont.setBold(true);
    QRSysData1->setFont(titleFont);
    QRSysData1->Top = 14;
    QRSysData1->Width = width;
    QRSysData1->Height = 20;
    QRSysData1->Alignment = Qt::AlignHCenter;

    QRSysData2 = new report::SysData(QRBand1, report::SysDataKind::DateTime, QStringLiteral("QRSysData2"));
    QRSysData2->Left = width - 200;
    QRSysData2->Width = 200;
    QRSysData2->Alignment = Qt::AlignRight;
    QRSysData2->OnPrint = [this](report::TextItem &s, QString &v) { QRSysData2Print(s, v); };

    QRSysData3 = new report::SysData(QRBand1, report::SysDataKind::PageNumber, QStringLiteral("QRSysData3"));
    QRSysData3->Left = width - 200;
    QRSysData3->Top = 16;
    QRSysData3->Width = 200;
    QRSysData3->Alignment = Qt::AlignRight;
    QRSysData3->OnPrint = [this](report::TextItem &s, QString &v) { QRSysData3Print(s, v); };

    lbEsitusVal = QRBand1->Add<report::Label>(QStringLiteral("lbEsitusVal"));
    lbEsitusVal->Top = 36;
    lbEsitusVal->Width = width / 2;
    lbEsitusVal->OnPrint = [this](report::TextItem &s, QString &v) { lbEsitusValPrint(s, v); };

    QRBand2 = QuickRep1->AddBand(report::BandType::Detail, QStringLiteral("QRBand2"));
}

TfmBaasQReport::~TfmBaasQReport() = default;

// Only stores the flag; a derived report that lays itself out differently for the archive
// overrides this.
void TfmBaasQReport::SetArchivePrint(bool value)
{
    ArchivePrint = value;
}

// The base counts no row as a zero row, whatever ShowZeroRows says. A derived report can override
// this and answer with AllAmountsZero.
bool TfmBaasQReport::IsZeroRow()
{
    return false;
}

// Reaches only the texts that are on the bands at the time of the call, so a derived report must
// have added its items before. Passing false also turns stretching off again for these fields.
void TfmBaasQReport::SetStretchExplanations(bool value)
{
    StretchExplanations = value;
    // Data field names are upper-cased before the comparison, so entries here must be in capitals.
    static const QStringList explanations
        = { QStringLiteral("KANDE_SELGITUS"), QStringLiteral("REA_SELGITUS"), QStringLiteral("SELGITUS") };
    for (report::Band *band : QuickRep1->Bands())
        for (report::PrintItem *item : band->Items())
            if (auto *text = qobject_cast<report::DBText *>(item))
                if (explanations.contains(text->DataField.toUpper())) text->AutoStretch = value;
}

bool TfmBaasQReport::AllAmountsZero(db::DataSet *dataSet) const
{
    if (!dataSet) return true;
    for (int i = 0; i < dataSet->FieldCount(); ++i) {
        const db::Field *field = dataSet->Fields(i);
        // Only Float fields count as amounts: a record with an integer id of 17 and amounts 0 and
        // 0 is all zero. The comparison is exact, so 0.001 is not zero.
        if (field->DataType() != db::FieldType::Float) continue;
        const QVariant value = field->Value();
        if (!value.isValid() || value.isNull() || value.toDouble() != 0) return false;
    }
    return true;
}

void TfmBaasQReport::QRLabel1Print(report::TextItem &, QString &value)
{
    // Each function is tested before the call because calling an empty std::function throws. The
    // two spaces are added even when a part is missing.
    const TReportEnvironment &env = ReportEnvironment();
    value = (env.CompanyName ? env.CompanyName() : QString()) + QStringLiteral("  ")
        + (env.CompanyRegCode ? env.CompanyRegCode() : QString());
}

void TfmBaasQReport::QRSysData2Print(report::TextItem &, QString &value)
{
    // The value arrives holding the engine's own date and time, and the handler only puts the
    // translated word before it.
    value = _(QStringLiteral("Trükitud:")) + QLatin1Char(' ') + value;
}

void TfmBaasQReport::QRSysData3Print(report::TextItem &, QString &value)
{
    value = _(QStringLiteral("Lehekülg")) + QStringLiteral(": ") + value;
}

void TfmBaasQReport::lbEsitusValPrint(report::TextItem &, QString &value)
{
    // A currency of blanks counts as none and the line prints empty; otherwise the currency prints
    // as it was set, untrimmed.
    value = PresentationCurrency.trimmed().isEmpty()
        ? QString()
        : _(QStringLiteral("Esitusvaluuta:")) + QLatin1Char(' ') + PresentationCurrency;
}
