#include "common/statements/kujuqr.h"

#include "common/shell/language.h"
#include "common/statements/aruanne.h"

#include <QWidget>
#include <cmath>

namespace
{

int px(double mm)
{
    return int(std::lround(report::mmToPixels(mm)));
}

void place(report::PrintItem *item, double left, double top, double width)
{
    item->Left = px(left);
    item->Top = px(top);
    item->Width = px(width);
}

QFont arial(int points, bool bold = false, bool italic = false)
{
    QFont font(QStringLiteral("Arial"));
    font.setPointSize(points);
    font.setBold(bold);
    font.setItalic(italic);
    return font;
}

// A number or a single word cannot wrap: rather than run into the next
// column it prints smaller, a little apart from it, down to a size still
// easily read.
QFont fitted(QFont font, const report::TextItem &label, const QString &text)
{
    if (text.isEmpty() || (label.AutoStretch && text.trimmed().contains(QLatin1Char(' ')))) return font;
    while (font.pointSizeF() > 5.0 && report::TextWidth(font, text) > label.Width - 4)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    return font;
}

struct ColumnPlace {
    double left;
    double width;
};

const ColumnPlace kPortraitColumns[] = { { 0, 7.7 }, { 8.5, 42.6 }, { 51.9, 22.5 }, { 75.1, 22.5 },
    { 98.4, 22.5 }, { 121.7, 22.5 }, { 145.0, 22.5 }, { 168.3, 22.5 } };
const ColumnPlace kLandscapeColumns[] = { { 0, 6.6 }, { 6.3, 41.0 }, { 47.6, 19.3 }, { 66.9, 19.3 },
    { 86.3, 19.3 }, { 105.8, 19.3 }, { 125.1, 19.3 }, { 144.7, 19.3 }, { 164.0, 19.3 }, { 183.6, 19.3 },
    { 202.9, 19.3 }, { 222.5, 19.3 }, { 241.8, 19.3 }, { 261.4, 19.3 } };

// Only the portrait columns past the row number and text grow with a long
// text; the narrow landscape-only ones keep to one line.
constexpr int kGrowingColumns = 8;

} // namespace

TfmKujuQRPortrait::TfmKujuQRPortrait(QWidget *owner, TAruMaster *statement)
    : TfmBaasQReport(owner)
    , m_statement(statement)
    , m_plain(arial(7))
    , m_italic(arial(7, false, true))
    , m_bold(arial(7, true))
    , m_boldItalic(arial(7, true, true))
{
    setObjectName(QStringLiteral("fmKujuQRPortrait"));
    QuickRep1->PaperSize = QPageSize::A4;
    QuickRep1->Orientation = QPageLayout::Portrait;
    QuickRep1->LeftMargin = QuickRep1->RightMargin = 10;
    QuickRep1->TopMargin = QuickRep1->BottomMargin = 10;
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->ReportTitle = statement->GetAruTitle();
    PresentationCurrency = statement->GetEsitusValuuta();

    QRBand1->Height = px(18.0);
    QRBand1->Font = arial(8);
    QRBand2->Height = px(3.7);
    QRBand2->Font = m_plain;

    place(QRLabel1, 0, 0, 62.7);
    QRLabel1->AutoSize = false;
    place(QRSysData1, 65.6, 0, 62.7);
    QRSysData1->Height = px(4.2);
    QRSysData1->Alignment = Qt::AlignLeft;
    QRSysData1->setFont(arial(9, true));
    place(QRSysData2, 149.5, 0, 40.5);
    place(QRSysData3, 179.7, 5.3, 10.3);
    // On the first line the printing time, as wide as it is, would run into
    // the currency; the second line has room between the comparison period
    // and the page number.
    place(lbEsitusVal, 131.0, 5.3, 42.0);
    lbEsitusVal->setFont(arial(7));

    auto headerLabel
        = [this](const char *name, void (TfmKujuQRPortrait::*handler)(report::TextItem &, QString &)) {
              auto *label = QRBand1->Add<report::Label>(QLatin1String(name));
              label->AutoSize = false;
              label->OnPrint = [this, handler](report::TextItem &s, QString &v) { (this->*handler)(s, v); };
              return label;
          };
    QRLabel19 = headerLabel("QRLabel19", &TfmKujuQRPortrait::QRLabel19Print);
    place(QRLabel19, 0, 5.3, 55.6);
    QRLabel20 = headerLabel("QRLabel20", &TfmKujuQRPortrait::QRLabel20Print);
    place(QRLabel20, 57.1, 5.3, 72.8);
    lbProjekt = headerLabel("lbProjekt", &TfmKujuQRPortrait::lbProjektPrint);
    place(lbProjekt, 0, 9.3, 55.6);
    lbLeping = headerLabel("lbLeping", &TfmKujuQRPortrait::lbLepingPrint);
    place(lbLeping, 57.1, 9.3, 55.6);
    lbObjekt = headerLabel("lbObjekt", &TfmKujuQRPortrait::lbObjektPrint);
    place(lbObjekt, 114.8, 9.3, 55.6);
    // The header has no room left for it, and a footer only where it is
    // needed keeps the pages of a statement that fits as they are.
    QRBand3 = QuickRep1->AddBand(report::BandType::PageFooter, QStringLiteral("QRBand3"));
    QRBand3->Height = px(4.0);
    QRBand3->Font = arial(7);
    QRBand3->Enabled = false;
    QuickRep1->Options.LastPageFooter = true;
    lbVeerud = QRBand3->Add<report::Label>(QStringLiteral("lbVeerud"));
    lbVeerud->AutoSize = false;
    place(lbVeerud, 0, 0.5, 190.0);
    lbVeerud->Alignment = Qt::AlignRight;
    lbVeerud->OnPrint = [this](report::TextItem &s, QString &v) { lbVeerudPrint(s, v); };

    for (int tag = 0; tag < int(std::size(kPortraitColumns)); ++tag)
        PlaceColumn(tag, kPortraitColumns[tag].left, kPortraitColumns[tag].width, 3.4, tag > 0);

    QuickRep1->BeforePrint = [this] {
        m_firstRow = true;
        m_row = nullptr;
        m_pass = 0;
        m_pagePass = 0;
        m_passStarts = false;
        m_passCount = ColumnPassCount();
        QRBand3->Enabled = m_passCount > 1;
    };
    QuickRep1->OnNeedData = [this](bool &more) { QuickRep1NeedData(more); };
    // A page's footer prints once the next page is due, when the rows may
    // have moved on to the next set of columns already.
    QRBand1->BeforePrint = [this](report::Band &, bool &) { m_pagePass = m_pass; };
    // A further set of columns starts on a page of its own, under a header
    // with their titles.
    QRBand2->BeforePrint = [this](report::Band &band, bool &) {
        band.ForceNewPage = m_passStarts;
        m_passStarts = false;
    };
}

TfmKujuQRPortrait::~TfmKujuQRPortrait() = default;

void TfmKujuQRPortrait::PlaceColumn(int tag, double left, double width, double titleHeight, bool grows)
{
    if (tag == Cells.size()) {
        auto *title = QRBand1->Add<report::Label>(QStringLiteral("lbVeeruPealkiri%1").arg(tag));
        auto *cell = QRBand2->Add<report::Label>(QStringLiteral("lbVeerg%1").arg(tag));
        for (report::Label *label : { title, cell }) {
            label->Tag = tag;
            label->AutoSize = false;
            label->WordWrap = true;
            label->setFont(m_plain);
            label->Alignment = tag < 2 ? Qt::AlignLeft : Qt::AlignRight;
        }
        title->OnPrint = [this](report::TextItem &s, QString &v) { QRLabel3Print(s, v); };
        cell->OnPrint = [this](report::TextItem &s, QString &v) { QRLabel11Print(s, v); };
        ColumnTitles << title;
        Cells << cell;
    }
    report::Label *title = ColumnTitles.at(tag);
    report::Label *cell = Cells.at(tag);
    title->Height = px(titleHeight);
    // The last portrait column reaches a little past the margin, where the
    // page would cut its last digit.
    width = qMin(width, (QRBand2->Width() - 1) * 25.4 / report::PixelsPerInch - left);
    place(title, left, 13.5, width);
    place(cell, left, 0, width);
    cell->Height = px(3.4);
    title->AutoStretch = cell->AutoStretch = grows;
}

int TfmKujuQRPortrait::ColumnPassCount() const
{
    const int perPass = int(Cells.size()) - 2;
    const int valueColumns = m_statement->GetColumnCount() - 2;
    if (perPass <= 0 || valueColumns <= perPass) return 1;
    return (valueColumns + perPass - 1) / perPass;
}

int TfmKujuQRPortrait::ColumnOf(int tag, int pass) const
{
    if (tag < 2) return tag;
    return tag + pass * (int(Cells.size()) - 2);
}

void TfmKujuQRPortrait::QuickRep1NeedData(bool &moreData)
{
    if (m_firstRow) {
        m_firstRow = false;
        m_row = m_statement->FirstVisible();
    } else {
        m_row = m_statement->NextVisible();
    }
    if (!m_row && m_pass + 1 < m_passCount) {
        m_row = m_statement->FirstVisible();
        if (m_row) {
            ++m_pass;
            m_passStarts = true;
        }
    }
    moreData = m_row != nullptr;
}

void TfmKujuQRPortrait::AlignCell(report::TextItem &label, QString &text)
{
    if (label.Tag < 2) {
        label.Alignment = Qt::AlignLeft;
        return;
    }
    if (text.isEmpty()) return;
    if (text.startsWith(QLatin1Char('\''))) {
        text.remove(0, 1);
        label.Alignment = Qt::AlignHCenter;
        return;
    }
    label.Alignment = Qt::AlignRight;
}

void TfmKujuQRPortrait::QRLabel3Print(report::TextItem &sender, QString &value)
{
    value = m_statement->GetColumnTitle(ColumnOf(sender.Tag, m_pass), true);
    AlignCell(sender, value);
    sender.setFont(fitted(m_plain, sender, value));
}

void TfmKujuQRPortrait::QRLabel11Print(report::TextItem &sender, QString &value)
{
    if (!m_row) {
        value.clear();
        return;
    }
    value = m_row->GetColumnText(ColumnOf(sender.Tag, m_pass));
    AlignCell(sender, value);
    const QFont &style
        = m_row->Bold ? (m_row->Italic ? m_boldItalic : m_bold) : (m_row->Italic ? m_italic : m_plain);
    sender.setFont(fitted(style, sender, value));
}

void TfmKujuQRPortrait::QRLabel19Print(report::TextItem &, QString &value)
{
    value = m_statement->GetPeriood();
}

void TfmKujuQRPortrait::QRLabel20Print(report::TextItem &, QString &value)
{
    value = m_statement->GetVPeriood();
}

void TfmKujuQRPortrait::lbProjektPrint(report::TextItem &, QString &value)
{
    value = m_statement->GetProjekt();
}

void TfmKujuQRPortrait::lbLepingPrint(report::TextItem &, QString &value)
{
    value = m_statement->GetLeping();
}

void TfmKujuQRPortrait::lbObjektPrint(report::TextItem &, QString &value)
{
    value = m_statement->GetObjekt();
}

void TfmKujuQRPortrait::lbVeerudPrint(report::TextItem &, QString &value)
{
    value.clear();
    if (m_passCount <= 1) return;
    // Numbered from 1 as the reader counts them, the row number and text
    // being the first two.
    const int total = m_statement->GetColumnCount();
    const int first = ColumnOf(2, m_pagePass) + 1;
    const int last = qMin(total, ColumnOf(int(Cells.size()) - 1, m_pagePass) + 1);
    const QString range
        = first == last ? QString::number(first) : QStringLiteral("%1–%2").arg(first).arg(last);
    value = _(QStringLiteral("Veerud")) + QLatin1Char(' ')
        + (m_pagePass == 0 ? QStringLiteral("1–") + QString::number(last) : QStringLiteral("1–2, ") + range)
        + QStringLiteral(" (") + _(QStringLiteral("kokku")) + QLatin1Char(' ') + QString::number(total)
        + QLatin1Char(')');
}

TfmKujuQRLandscape::TfmKujuQRLandscape(QWidget *owner, TAruMaster *statement)
    : TfmKujuQRPortrait(owner, statement)
{
    setObjectName(QStringLiteral("fmKujuQRLandscape"));
    QuickRep1->Orientation = QPageLayout::Landscape;
    QuickRep1->LeftMargin = QuickRep1->RightMargin = 8;
    QuickRep1->TopMargin = QuickRep1->BottomMargin = 10;
    QRBand1->Height = px(18.8);
    QRBand2->Height = px(4.0);

    QRSysData1->setFont(arial(8, true));
    place(QRSysData2, 239.7, 0, 40.5);
    place(QRSysData3, 270.9, 5.3, 10.3);
    place(QRLabel19, 10.6, 5.3, 68.0);
    place(QRLabel20, 79.4, 5.3, 68.0);
    place(lbProjekt, 10.6, 9.3, 68.0);
    place(lbLeping, 79.4, 9.3, 68.0);
    // Beside the other two dimension texts: in the portrait place the wider
    // contract text would run over it.
    place(lbObjekt, 148.2, 9.3, 68.0);
    place(lbEsitusVal, 129.6, 0.5, 32.5);
    place(lbVeerud, 0, 0.5, 281.0);

    for (int tag = 0; tag < int(std::size(kLandscapeColumns)); ++tag)
        PlaceColumn(tag, kLandscapeColumns[tag].left, kLandscapeColumns[tag].width, 4.5,
            tag > 0 && tag < kGrowingColumns);
}

TfmKujuQRLandscape::~TfmKujuQRLandscape() = default;
