/*
 * Builds and runs a banded report of nested levels, with columns placed from both edges and a
 * total under any column that asks for one. AddGroupBand must create a level before columns can be
 * added to it, outer levels first, because a band takes its master from the level above. AddColumn
 * places the field, its caption and its sum at one shared position and then moves that position
 * on. While printing, LevelBandBeforePrint keeps the totals: a printed row clears the sums of the
 * level below it and adds its own values to those of its level.
 */
#include "warehouse/reports/designed/laduprintbase.h"

#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/report.h"

#include <QFont>

namespace
{

// Inner levels step in by this much, and columns keep this far apart.
constexpr int kLevelIndent = 15;
constexpr int kColumnGap = 5;
constexpr int kSubBandHeight = 14;

const QString &sumMask()
{
    static const QString mask = QStringLiteral("#,##0.00");
    return mask;
}

// The font is taken by value, so the band's own font keeps its size.
QFont pointSize(QFont font, int points)
{
    font.setPointSize(points);
    return font;
}

// Only text can run over several lines; a field of another type keeps its one-line height.
bool stretches(const db::Field &field)
{
    return field.DataType() == db::FieldType::String || field.DataType() == db::FieldType::Memo;
}

} // namespace

TQRLevelSum::TQRLevelSum(report::Band *band, const QString &name)
    : report::TextItem(band, name)
{
}

void TQRLevelSum::AddCurrent()
{
    // The band of an empty level still prints once, on no row.
    if (!DataSet || !DataSet->Active() || DataSet->Eof()) return;
    // A missing field or a null value adds nothing and leaves the total as it is.
    const db::Field *field = DataSet->FindField(DataField);
    if (field && !field->IsNull()) m_total += field->AsFloat();
}

QString TQRLevelSum::Value(report::Report &) const
{
    // The printed text comes from m_total, gathered row by row in AddCurrent, and not from the
    // Expression set in AddColumn.
    return db::formatFloat(Mask, m_total);
}

TfmLBaasQReport::TfmLBaasQReport(QObject *owner)
    : TfmBaasQReport(owner)
{
    setObjectName(QStringLiteral("fmLBaasQReport"));
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->ReportTitle = QStringLiteral("Lao Baasaruanne");
    QuickRep1->BeforePrint = [this] { QuickRep1BeforePrint(); };

    // Under the base's title and currency lines.
    qrlAruParams = QRBand1->Add<report::Label>(QStringLiteral("qrlAruParams"));
    qrlAruParams->Left = 0;
    qrlAruParams->Top = 52;
    qrlAruParams->Width = QRBand1->Width();
    qrlAruParams->Height = 17;
    QFont params(QStringLiteral("Arial"));
    params.setPointSize(8);
    qrlAruParams->setFont(params);
    qrlAruParams->Alignment = Qt::AlignLeft;
    qrlAruParams->Transparent = true;
    qrlAruParams->AutoSize = false;
    qrlAruParams->WordWrap = true;
    qrlAruParams->AutoStretch = true;
    // The band ends where the parameter text ends, at 52 + 17 = 69; AddColumn makes it higher if
    // level 0 has captions.
    QRBand1->Height = qrlAruParams->Top + qrlAruParams->Height;

    QRBand2->Height = 16;
    QRBand2->BeforePrint = [this](report::Band &band, bool &print) { LevelBandBeforePrint(band, print); };

    // Left columns of level 2, for example, start at 15 * 2 = 30. The right edge is not known
    // until AddGroupBand has a band to measure.
    for (int level = 0; level < MaxLevels; ++level)
        m_levels[size_t(level)].NextLeft = kLevelIndent * level;
}

TfmLBaasQReport::~TfmLBaasQReport() = default;

bool TfmLBaasQReport::AddGroupBand(int level, db::DataSet *dataSet, bool framed, bool withCaptions)
{
    if (level < 0 || level >= MaxLevels) return false;
    Level &entry = m_levels[size_t(level)];
    if (!entry.Band) {
        report::Band *band = nullptr;
        if (level == 0) {
            band = QRBand2;
            QuickRep1->DataSet = dataSet;
        } else {
            band
                = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("QRSubDetail%1").arg(level));
            // Level 1 hangs on the main detail band, which a null master stands for;
            // LevelBandBeforePrint reads null the same way.
            band->Master = level == 1 ? nullptr : m_levels[size_t(level - 1)].Band;
            band->Height = kSubBandHeight;
            band->DataSet = dataSet;
            band->BeforePrint = [this](report::Band &b, bool &print) { LevelBandBeforePrint(b, print); };
            if (withCaptions) {
                band->HeaderBand = QuickRep1->AddBand(
                    report::BandType::GroupHeader, QStringLiteral("QRGroupHeader%1").arg(level));
                band->HeaderBand->Height = kSubBandHeight;
            }
        }
        entry.Band = band;
        entry.Captions = withCaptions;
        // Measured once, when the band is made, so the page orientation has to be settled by
        // FitColumnWidths beforehand.
        entry.NextRight = band->Width() - 1;
        if (framed) band->Frame.DrawTop = true;
    }
    // Counts calls, also one for a level that already has its band. One call for each level, from
    // 0 upwards, lets QuickRep1BeforePrint find the innermost band by this number.
    ++m_lastLevel;
    return true;
}

bool TfmLBaasQReport::AddLeftColumn(int level, const QString &fieldName, bool withSum,
    Qt::Alignment alignment, const QString &caption, int width, db::DataSet *dataSet)
{
    return AddColumn(level, fieldName, false, withSum, alignment, caption, width, dataSet);
}

bool TfmLBaasQReport::AddRightColumn(int level, const QString &fieldName, bool withSum,
    Qt::Alignment alignment, const QString &caption, int width, db::DataSet *dataSet)
{
    return AddColumn(level, fieldName, true, withSum, alignment, caption, width, dataSet);
}

report::Band *TfmLBaasQReport::GetGroupBand(int level) const
{
    if (level < 0 || level >= MaxLevels) return nullptr;
    return m_levels[size_t(level)].Band;
}

report::Band *TfmLBaasQReport::GetHeaderBand(int level) const
{
    report::Band *band = GetGroupBand(level);
    if (!band) return nullptr;
    // Level 0 has its captions in the page's first band; a deeper level has a header only if it
    // was added with captions, and gives null otherwise.
    return level == 0 ? QRBand1 : band->HeaderBand;
}

report::Band *TfmLBaasQReport::GetFooterBand(int level) const
{
    if (level < 0 || level >= MaxLevels) return nullptr;
    // Null until the first summed column of the level has been added.
    return m_levels[size_t(level)].Footer;
}

bool TfmLBaasQReport::AddColumn(int level, const QString &fieldName, bool fromRight, bool withSum,
    Qt::Alignment alignment, const QString &caption, int width, db::DataSet *dataSet)
{
    report::Band *band = GetGroupBand(level);
    if (!band) return false;
    Level &entry = m_levels[size_t(level)];
    // A reference, so the step at the end moves the level's own left or right position.
    int &position = fromRight ? entry.NextRight : entry.NextLeft;

    const db::Field *field = fieldName.isEmpty() || !dataSet ? nullptr : dataSet->FindField(fieldName);
    if (field) {
        // From the right, position is the column's right edge. With a band 700 wide it starts at
        // 699, so a column of 70 gets left 629 and the next one ends at 624.
        const int left = fromRight ? position - width : position;

        auto *text = band->Add<report::DBText>();
        text->AutoSize = false;
        text->Alignment = alignment;
        text->AutoStretch = stretches(*field);
        text->Transparent = true;
        text->Left = left;
        text->Top = 1;
        text->setFont(pointSize(band->Font, 8));
        text->Width = width;
        text->DataSet = dataSet;
        text->DataField = field->FieldName();

        if (entry.Captions) {
            report::Band *header = level == 0 ? QRBand1 : band->HeaderBand;
            auto *label = header->Add<report::Label>();
            label->Caption = caption;
            label->AutoSize = false;
            label->Alignment = alignment;
            label->AutoStretch = true;
            label->Transparent = true;
            label->Left = left;
            label->Width = width;
            if (level == 0) {
                // With the parameter text ending at 69, captions stand at 71 and the band grows to
                // at least 85. qMax keeps a height that is already greater.
                const int paramsBottom = qrlAruParams->Top + qrlAruParams->Height;
                label->Top = paramsBottom + 2;
                QRBand1->Height = qMax(QRBand1->Height, paramsBottom + 16);
            } else {
                label->Top = 1;
            }
        }

        if (withSum) {
            // The footer is made with the level's first sum, so a level without sums prints none,
            // and its "kokku:" label is added just once.
            if (!entry.Footer) {
                if (level == 0) {
                    entry.Footer = QuickRep1->BandOfType(report::BandType::Summary);
                    if (!entry.Footer)
                        entry.Footer
                            = QuickRep1->AddBand(report::BandType::Summary, QStringLiteral("QRBand3"));
                    entry.Footer->Frame.DrawTop = true;
                } else {
                    entry.Footer = QuickRep1->AddBand(
                        report::BandType::GroupFooter, QStringLiteral("QRGroupFooter%1").arg(level));
                    band->FooterBand = entry.Footer;
                }
                entry.Footer->Height = kSubBandHeight;

                auto *label = entry.Footer->Add<report::Label>();
                label->AutoSize = true;
                label->Alignment = Qt::AlignLeft;
                label->Transparent = true;
                label->Top = 1;
                // The label stands one step further out than the level's rows, at the left edge of
                // the level above: 15 for level 2.
                label->Left = level == 0 ? 0 : kLevelIndent * level - kLevelIndent;
                // The grand total is "all ... total" in one word run.
                label->Caption = level == 0 ? _(QStringLiteral("kõik ")) + _(QStringLiteral("kokku:"))
                                            : _(QStringLiteral("kokku:"));
            }
            auto *sum = entry.Footer->Add<TQRLevelSum>();
            sum->AutoSize = false;
            sum->Alignment = alignment;
            sum->Transparent = true;
            sum->Left = left;
            sum->Top = 1;
            sum->Width = width;
            sum->Master = level == 0 ? nullptr : band;
            sum->DataSet = dataSet;
            sum->DataField = field->FieldName();
            sum->Expression
                = QStringLiteral("SUM(") + dataSet->Name + QLatin1Char('.') + fieldName + QLatin1Char(')');
            sum->Mask = sumMask();
            // The list is what LevelBandBeforePrint and QuickRep1BeforePrint go through; a sum
            // left out of it would never be added to or reset.
            entry.Sums.push_back(sum);
        }
    }

    // A column without a field still takes its room, so that the sums of all
    // levels stay under one another.
    position = fromRight ? position - width - kColumnGap : position + width + kColumnGap;
    return true;
}

// Fits the columns to the page by changing the widths passed in and, if need be, the orientation.
// With code 60, name 200, two levels and four sums of 70, needed is 60 + 200 + 30 + 280 + 30 - 20
// = 580.
void TfmLBaasQReport::FitColumnWidths(
    int sumCount, int levelCount, int &sumWidth, int &nameWidth, bool showName, int &codeWidth, bool showCode)
{
    int needed = (showCode ? codeWidth : 0) + (showName ? nameWidth : 0) + kLevelIndent * levelCount
        + sumWidth * sumCount + kColumnGap * (sumCount + (showCode ? 1 : 0) + (showName ? 1 : 0)) - 20;

    if (QuickRep1->Orientation == QPageLayout::Portrait && needed > QRBand2->Width()) {
        const int excess = needed - QRBand2->Width();
        // A small excess is taken from the name column; a larger one, or one with no name shown,
        // turns the page to landscape.
        if (showName && excess <= 20) {
            nameWidth -= excess;
            needed -= excess;
        } else {
            QuickRep1->Orientation = QPageLayout::Landscape;
        }
    }

    // The band width is read again, since the page may have been turned. At 600 wide the 580 above
    // leaves 20 spare: the code column gets 12 and the name column 8.
    const int spare = QRBand2->Width() - needed;
    if (spare > 0) {
        if (showCode && spare <= 12) {
            codeWidth += spare;
        } else if (showCode) {
            codeWidth += 12;
            nameWidth += spare - 12;
        } else {
            nameWidth += spare;
        }
    } else if (QuickRep1->Orientation == QPageLayout::Landscape) {
        // Too wide even in landscape, the name column gives up the shortage but does not become
        // narrower than the code column.
        nameWidth = qMax(nameWidth + spare, codeWidth);
    }
}

void TfmLBaasQReport::QuickRep1BeforePrint()
{
    // The innermost rows print without lines between them; every outer
    // level's rows keep theirs.
    if (report::Band *band = GetGroupBand(m_lastLevel)) band->Frame.DrawTop = false;
    // Totals of an earlier run would otherwise be carried into the next one; for level 0 this is
    // the only reset.
    for (Level &entry : m_levels)
        for (TQRLevelSum *sum : entry.Sums)
            sum->Reset();
}

void TfmLBaasQReport::LevelBandBeforePrint(report::Band &band, bool &printBand)
{
    // A row that is not printed neither counts in the sums nor starts a new group.
    if (!printBand) return;
    // A row of a level begins a new group of the level under it.
    for (int level = 1; level < MaxLevels; ++level) {
        // Only the level directly below is cleared; a deeper one is cleared when a row of its own
        // master prints. Rows of 10, 20 and 5 under one outer row total 35, and the next outer row
        // starts again from zero.
        const Level &inner = m_levels[size_t(level)];
        if (!inner.Band) continue;
        const report::Band *master = inner.Band->Master ? inner.Band->Master : QRBand2;
        if (master == &band)
            for (TQRLevelSum *sum : inner.Sums)
                sum->Reset();
    }
    for (Level &entry : m_levels)
        if (entry.Band == &band)
            for (TQRLevelSum *sum : entry.Sums)
                sum->AddCurrent();
}
