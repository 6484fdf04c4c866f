#include "fixedassets/pvaruanded/pvarutrykk.h"

#include "common/shell/simpledynreport.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/report/report.h"

#include <QRegularExpression>
#include <algorithm>
#include <cmath>
#include <vector>

namespace
{

// The smallest letters a list is printed in, in points.
constexpr double kVahimKiri = 6;

// A column of the detail band with what its texts need.
struct Veerg {
    report::DBText *text = nullptr;
    report::Label *pealkiri = nullptr;
    // A text column may wrap at its blanks, and gives up its room first.
    bool murtav = false;
    double vaja = 0; // the width of its widest text on one line
    double vahim = 0; // the narrowest it may become
    double laius = 0;
};

// A little more than the text, so that rounding at another resolution
// never clips its last character.
double tekstiLaius(const QFont &font, const QString &text)
{
    return text.isEmpty() ? 0.0 : std::ceil(report::TextWidth(font, text)) + 2;
}

double pikimSona(const QFont &font, const QString &text)
{
    static const QRegularExpression blanks(QStringLiteral("\\s+"));
    double widest = 0;
    for (const QString &word : text.split(blanks, Qt::SkipEmptyParts))
        widest = std::max(widest, tekstiLaius(font, word));
    return widest;
}

double kokku(const std::vector<Veerg> &veerud, double Veerg::*member, int gap)
{
    double sum = 0;
    for (const Veerg &v : veerud)
        sum += v.*member;
    return sum + gap * double(std::max<size_t>(veerud.size(), 1) - 1);
}

// The fonts of the list: its rows, the column captions and the totals.
struct Kirjad {
    QFont read;
    QFont pealkiri;
    QFont kokku;
    void seaSuurus(double points)
    {
        for (QFont *f : { &read, &pealkiri, &kokku })
            f->setPointSizeF(points);
    }
};

void laiemaks(Veerg &v, double width, double narrowest)
{
    v.vaja = std::max(v.vaja, width);
    v.vahim = std::max(v.vahim, narrowest);
}

// What each column's texts need in these fonts, over every row.
void mooda(std::vector<Veerg> &veerud, db::DataSet &rows, db::DataSet *totals, const Kirjad &kirjad)
{
    for (Veerg &v : veerud) {
        v.vaja = v.vahim = 0;
        if (v.pealkiri) {
            const double w = tekstiLaius(kirjad.pealkiri, v.pealkiri->Caption);
            laiemaks(v, w, w);
        }
        if (const db::Field *sum = totals && totals->Active() && !totals->IsEmpty()
                ? totals->FindField(v.text->DataField)
                : nullptr) {
            const double w = tekstiLaius(kirjad.kokku, sum->Text(true));
            laiemaks(v, w, w);
        }
    }
    if (!rows.Active() || rows.IsEmpty()) return;
    std::vector<const db::Field *> fields;
    for (const Veerg &v : veerud)
        fields.push_back(rows.FindField(v.text->DataField));
    const int current = rows.RecNo();
    rows.DisableControls();
    for (int row = 0; row < rows.RecordCount(); ++row) {
        rows.setRecNo(row);
        for (size_t c = 0; c < veerud.size(); ++c) {
            if (!fields[c]) continue;
            const QString text = fields[c]->Text(true);
            const double w = tekstiLaius(kirjad.read, text);
            laiemaks(veerud[c], w, veerud[c].murtav ? pikimSona(kirjad.read, text) : w);
        }
    }
    rows.setRecNo(current);
    rows.EnableControls();
}

// Fits the columns into the width: the text columns give up room down to
// their longest word, and take what is spare.
void jaota(std::vector<Veerg> &veerud, double width, int gap)
{
    for (Veerg &v : veerud)
        v.laius = v.vaja;
    const double sum = kokku(veerud, &Veerg::laius, gap);
    double room = 0;
    double textWidth = 0;
    for (const Veerg &v : veerud)
        if (v.murtav) {
            room += v.vaja - v.vahim;
            textWidth += v.vaja;
        }
    if (sum > width && room > 0) {
        const double share = std::min(1.0, (sum - width) / room);
        for (Veerg &v : veerud)
            if (v.murtav) v.laius = std::floor(v.vaja - (v.vaja - v.vahim) * share);
    } else if (sum < width && textWidth > 0) {
        const double spare = width - sum;
        for (Veerg &v : veerud)
            if (v.murtav) v.laius = std::floor(v.vaja + spare * v.vaja / textWidth);
    }
}

// The totals row on the summary band: the caption from the left margin,
// each sum under its column; the caption takes a line of its own when the
// first sum leaves it no room.
void lisaKokkuvote(
    TfmSimpleDynQReport &report, const std::vector<Veerg> &veerud, db::DataSet &totals, const QFont &font)
{
    if (!totals.Active() || totals.IsEmpty()) return;
    report::Band &band = *report.SummaryBand1;
    band.Font = font;
    band.Frame.DrawTop = true;
    const int top = 3;
    const int line = 16;

    QString caption;
    for (int i = 0; i < totals.FieldCount() && caption.isEmpty(); ++i)
        if (totals.Fields(i)->DataType() == db::FieldType::String) caption = totals.Fields(i)->Text(true);
    int firstSum = -1;
    for (const Veerg &v : veerud) {
        const db::Field *sum = totals.FindField(v.text->DataField);
        if (!sum || sum->DataType() == db::FieldType::String) continue;
        if (firstSum < 0) firstSum = v.text->Left;
        auto *label = band.Add<report::Label>();
        label->Caption = sum->Text(true);
        label->Left = v.text->Left;
        label->Width = v.text->Width;
        label->Top = top;
        label->AutoSize = false;
        label->Alignment = Qt::AlignRight;
    }
    const bool ownLine = firstSum >= 0 && tekstiLaius(font, caption) + report.ColumnGap > firstSum;
    if (ownLine)
        for (report::PrintItem *item : band.Items())
            item->Top = top + line;
    auto *label = band.Add<report::Label>(QStringLiteral("qrlKoikKokku"));
    label->Caption = caption;
    label->Left = 1;
    label->Top = top;
    band.Height = top + line * (ownLine ? 2 : 1) + 2;
}

} // namespace

void PvAruTrykiPaigutus(
    TfmSimpleDynQReport &report, db::DataSet &rows, db::DataSet *totals, const QStringList &paramLines)
{
    report::Report &rep = *report.QuickRep1;
    const QFont rowFont = report.QRBand2->Font;
    QFont totalsFont = rowFont;
    totalsFont.setBold(true);

    std::vector<Veerg> veerud;
    for (report::PrintItem *item : report.QRBand2->Items())
        if (auto *text = qobject_cast<report::DBText *>(item)) {
            Veerg v;
            v.text = text;
            const db::Field *field = rows.FindField(text->DataField);
            v.murtav = field
                && (field->DataType() == db::FieldType::String || field->DataType() == db::FieldType::Memo);
            veerud.push_back(v);
        }
    // The generated layout puts a column's caption where its text starts.
    QFont captionFont = rowFont;
    for (report::PrintItem *item : report.ColumnHeaderBand1->Items())
        if (auto *label = qobject_cast<report::Label *>(item))
            for (Veerg &v : veerud)
                if (!v.pealkiri && v.text->Left == label->Left) {
                    v.pealkiri = label;
                    captionFont = label->font();
                    break;
                }

    // A landscape page when a portrait one cannot hold the columns; where
    // even that cannot, smaller letters rather than cut amounts.
    const int gap = report.ColumnGap;
    Kirjad kirjad { rowFont, captionFont, totalsFont };
    kirjad.seaSuurus(rowFont.pointSizeF());
    mooda(veerud, rows, totals, kirjad);
    if (rep.Orientation == QPageLayout::Portrait && kokku(veerud, &Veerg::vahim, gap) > rep.BandWidth() - 1)
        rep.Orientation = QPageLayout::Landscape;
    const int width = rep.BandWidth();
    for (double points = rowFont.pointSizeF() - 0.5;
         points >= kVahimKiri && kokku(veerud, &Veerg::vahim, gap) > width - 1; points -= 0.5) {
        kirjad.seaSuurus(points);
        mooda(veerud, rows, totals, kirjad);
    }
    report.QRBand2->Font = kirjad.read;
    for (Veerg &v : veerud)
        if (v.pealkiri) v.pealkiri->setFont(kirjad.pealkiri);
    jaota(veerud, width - 1, gap);
    double left = 1;
    for (Veerg &v : veerud) {
        v.text->Left = int(left);
        v.text->Width = int(v.laius);
        v.text->AutoStretch = v.murtav;
        v.text->WordWrap = true;
        if (v.pealkiri) {
            v.pealkiri->Left = v.text->Left;
            v.pealkiri->Width = v.text->Width;
        }
        left += v.laius + gap;
    }

    // The page header of the new width.
    report.QRLabel1->Width = width / 2;
    report.QRSysData1->Width = width;
    report.QRSysData2->Left = width - report.QRSysData2->Width;
    report.QRSysData3->Left = width - report.QRSysData3->Width;
    report.lbEsitusVal->Width = width / 2;
    report.qrlAruParams->Width = width;
    report.qrlAruParams->Caption = paramLines.join(QLatin1Char('\n'));

    if (totals) lisaKokkuvote(report, veerud, *totals, kirjad.kokku);
}
