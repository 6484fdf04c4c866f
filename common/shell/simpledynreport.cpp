/*
 * Builds the bands of a report in the constructor and fills them with columns once datasets
 * arrive. SetDataEx takes level 0 and has to come first; each accepted AddDetail then takes the
 * next level under it. Both leave the columns to LayoutColumns, which puts captions into the one
 * header band the levels share and data fields on the band of the level. LevelCount carries the
 * progress between these calls, and two print handlers decide on the parameters line and the
 * footers while the report prints.
 */
#include "common/shell/simpledynreport.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/report.h"

#include <vector>

TfmSimpleDynQReport::TfmSimpleDynQReport(QObject *owner)
    : TfmBaasQReport(owner)
{
    setObjectName(QStringLiteral("fmSimpleDynQReport"));
    QuickRep1->Options.FirstPageHeader = true;

    // The parameters line under the title; long lines wrap and grow the header.
    QRBand1->Height = 68;
    qrlAruParams = QRBand1->Add<report::Label>(QStringLiteral("qrlAruParams"));
    qrlAruParams->Top = 52;
    qrlAruParams->Width = QRBand1->Width();
    qrlAruParams->AutoSize = false;
    qrlAruParams->AutoStretch = true;
    qrlAruParams->OnPrint = [this](report::TextItem &s, QString &v) { qrlAruParamsPrint(s, v); };

    ColumnHeaderBand1 = QRBand1->AddChild(QStringLiteral("ColumnHeaderBand1"));

    report::Band *master = nullptr;
    report::Band **subDetails[] = { &QRSubDetail1, &QRSubDetail2, &QRSubDetail3, &QRSubDetail4 };
    report::Band **footers[] = { &GroupFooterBand1, &GroupFooterBand2, &GroupFooterBand3, &GroupFooterBand4 };
    for (int i = 0; i < 4; ++i) {
        report::Band *footer = QuickRep1->AddBand(
            report::BandType::GroupFooter, QStringLiteral("GroupFooterBand%1").arg(i + 1));
        footer->BeforePrint = [this](report::Band &s, bool &p) { GroupFooterBand1BeforePrint(s, p); };
        report::Band *sub
            = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("QRSubDetail%1").arg(i + 1));
        // Null for the first sub-detail; each later one hangs under the band made in the round
        // before, so the four form a chain.
        sub->Master = master;
        sub->FooterBand = footer;
        sub->PrintIfEmpty = i == 3;
        *subDetails[i] = sub;
        *footers[i] = footer;
        master = sub;
    }
    SummaryBand1 = QuickRep1->AddBand(report::BandType::Summary, QStringLiteral("SummaryBand1"));
    SummaryBand1->Height = 8;
}

report::Band *TfmSimpleDynQReport::levelBand(int level) const
{
    switch (level) {
    case 0:
        return QRBand2;
    case 1:
        return QRSubDetail1;
    case 2:
        return QRSubDetail2;
    case 3:
        return QRSubDetail3;
    default:
        return QRSubDetail4;
    }
}

void TfmSimpleDynQReport::SetData(db::DataSet *dataSet, const int *columns, int count)
{
    SetDataEx(dataSet, columns, count, true, false, true, false);
}

void TfmSimpleDynQReport::SetDataEx(db::DataSet *dataSet, const int *columns, int count, bool bindAsMaster,
    bool newPage, bool showCaptions, bool bold)
{
    // Only the first call counts: LevelCount is 1 afterwards and a later master is ignored.
    if (LevelCount > 0) return;
    MasterNewPage = newPage;
    MasterBound = bindAsMaster;
    if (bindAsMaster) QuickRep1->DataSet = dataSet;
    QRBand2->ForceNewPage = newPage;
    if (bold) QRBand2->Font.setBold(true);
    if (count < 0)
        QRBand2->Height = 0;
    else
        ColumnHeaderBand1->Height = showCaptions ? 16 : 0;
    // The header height has to be set by now, because LayoutColumns measures the caption position
    // from it.
    LayoutColumns(dataSet, columns, count, showCaptions, 0);
    LevelCount = 1;
}

void TfmSimpleDynQReport::AddDetail(db::DataSet *dataSet, const int *columns, int count, bool showCaptions)
{
    // Ignored before there is a master and once MaxLevels levels are in use.
    if (LevelCount == 0 || LevelCount >= MaxLevels) return;
    const int level = LevelCount;
    report::Band *band = levelBand(level);
    band->DataSet = dataSet;
    // The lines go on the band above the new level. The master gets a top line only when it runs
    // through its dataset without a new page for each record.
    switch (level) {
    case 1:
        QRBand2->Frame.DrawBottom = true;
        if (MasterBound && !MasterNewPage) QRBand2->Frame.DrawTop = true;
        break;
    case 2:
        QRSubDetail1->Frame.DrawTop = QRSubDetail1->Frame.DrawBottom = true;
        break;
    case 3:
        QRSubDetail2->Frame.DrawTop = QRSubDetail2->Frame.DrawBottom = true;
        break;
    default:
        break;
    }
    if (count < 0) band->Height = 0;
    // Adds one caption row: under a titled master the header grows from 16 to 32, and the captions
    // of the first detail start at 16.
    if (showCaptions && count >= 0) ColumnHeaderBand1->Height += 16;
    LayoutColumns(dataSet, columns, count, showCaptions, level);
    ++LevelCount;
}

void TfmSimpleDynQReport::SetMasterDetail(
    db::DataSet *master, db::DataSet *detail, bool bold, bool showCaptions, bool newPage, bool bindMaster)
{
    SetDataEx(master, nullptr, 0, bindMaster, newPage, showCaptions, bold);
    // The detail rows always carry their titles, even under a master line
    // that prints without any.
    AddDetail(detail, nullptr, 0, true);
}

// Estimates a width for each column first, then scales them all so that columns and gaps together
// fill the band. With a band of 600, a gap of 6 and columns of 10 and 40 characters, the estimates
// are 60 and 240, the sum 312 and the factor about 1.92; the columns become 115 and 461 wide and
// start at 1 and 127.
void TfmSimpleDynQReport::LayoutColumns(
    db::DataSet *dataSet, const int *columns, int count, bool showCaptions, int level)
{
    if (count < 0 || !dataSet) return;
    std::vector<int> visible;
    if (count == 0) {
        for (int i = 0; i < dataSet->FieldCount(); ++i)
            if (dataSet->Fields(i)->Visible) visible.push_back(i);
        if (visible.empty()) return;
        // The pointer now refers to the local vector, which lives until the method returns.
        columns = visible.data();
        count = int(visible.size());
    }

    const int bandWidth = QRBand1->Width();
    const int average = bandWidth / count;
    std::vector<int> widths(static_cast<size_t>(count));
    int sum = 0;
    for (int c = 0; c < count; ++c) {
        const db::Field *field = dataSet->Fields(columns[c]);
        int chars = qMax(int(field->DisplayName().size()), report::FieldDisplayWidth(*field));
        if (field->DataType() == db::FieldType::Date) ++chars;
        // The cap of three average widths keeps one very long field from squeezing the others.
        widths[size_t(c)] = qMin(chars * 6, 3 * average);
        sum += widths[size_t(c)] + ColumnGap;
    }

    const double factor = double(bandWidth) / sum;
    report::Band *band = levelBand(level);
    QFont captionFont = ColumnHeaderBand1->Font;
    captionFont.setPointSize(8);
    int left = 1;
    for (int c = 0; c < count; ++c) {
        const db::Field *field = dataSet->Fields(columns[c]);
        const int width = int(factor * widths[size_t(c)]);
        const Qt::Alignment alignment = report::FieldAlignment(*field);
        if (showCaptions) {
            auto *caption = ColumnHeaderBand1->Add<report::Label>();
            caption->Caption = field->DisplayName();
            caption->setFont(captionFont);
            caption->Left = left;
            caption->Top = ColumnHeaderBand1->Height - 16;
            caption->Width = width;
            caption->AutoSize = false;
            caption->Alignment = alignment;
            caption->Transparent = true;
        }
        auto *text = band->Add<report::DBText>();
        text->DataSet = dataSet;
        text->DataField = field->FieldName();
        text->Left = left;
        text->Top = 1;
        text->Width = width;
        text->AutoSize = false;
        text->Alignment = alignment;
        text->Transparent = true;
        text->AutoStretch
            = field->DataType() == db::FieldType::String || field->DataType() == db::FieldType::Memo;
        left = int(left + width + factor * ColumnGap);
    }
}

void TfmSimpleDynQReport::qrlAruParamsPrint(report::TextItem &, QString &value)
{
    // The label itself stays on later pages; only its text is emptied.
    if (ParamsFirstPageOnly && QuickRep1->PageNumber() > 1) value.clear();
}

void TfmSimpleDynQReport::GroupFooterBand1BeforePrint(report::Band &sender, bool &printBand)
{
    // The four group footers share this handler; a footer prints only while its own Tag is above
    // 0.
    printBand = sender.Tag > 0;
}
