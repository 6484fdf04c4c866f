/*
 * Lays out the printed dimension report and fills it from a TdmKMAruanne module. The constructor
 * places labels and data fields by fixed coordinates without touching any data; SetData later
 * writes the captions and totals and points the bands at the module's queries. Head row, accounts,
 * currencies and entry rows print as nested bands, and a level whose query is inactive drops out
 * of the nesting. SetData takes the state as it stands, so the module's queries must be open and
 * its totals and filter texts ready beforehand. SetArchivePrint condenses the data bands that the
 * constructor listed.
 */
#include "common/ledger/dimreportprint.h"

#include "common/ledger/dimreport.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace
{

// Where the five amount columns stand, the same on the head rows, the
// accounts, the currencies and the totals.
constexpr int kAmountLeft = 265;
// The step is 2 more than the width, which keeps a gap between neighbouring right-aligned amounts.
constexpr int kAmountStep = 90;
constexpr int kAmountWidth = 88;
constexpr int kRowHeight = 14;

// These texts hold non-ASCII letters and have to be read with fromUtf8. The order matches kAmounts
// and kCurrencyAmounts index by index, since title and value of a column are placed by the same
// index.
const char *const kAmountTitles[] = { "Algsaldo", "D. käibed", "K. käibed", "Per. saldo", "Lõppsaldo" };
const char *const kAmounts[] = { "A_SALDO", "D_SUM", "K_SUM", "P_SALDO", "L_SALDO" };
const char *const kCurrencyAmounts[]
    = { "A_SALDO_VAL", "D_SUM_VAL", "K_SUM_VAL", "P_SALDO_VAL", "L_SALDO_VAL" };

// Column 0 starts at 265 and column 4 at 265 + 4 * 90 = 625, so the last amount ends at 713.
int amountLeft(int column)
{
    return kAmountLeft + column * kAmountStep;
}

report::Label *addLabel(report::Band *band, const char *name, int left, int top, int width,
    Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = band->Add<report::Label>(QLatin1String(name));
    label->Left = left;
    label->Top = top;
    label->Width = width;
    // With automatic sizing off the label keeps the given width, which right alignment needs to
    // line up a column.
    label->AutoSize = false;
    label->Alignment = alignment;
    return label;
}

report::Label *addTitle(report::Band *band, const QString &caption, int left, int top, int width,
    Qt::Alignment alignment = Qt::AlignLeft)
{
    report::Label *label = addLabel(band, "", left, top, width, alignment);
    // The caption goes through _() here, so callers pass the untranslated text.
    label->Caption = _(caption);
    return label;
}

// A line across the band under its titles.
void addLine(report::Band *band, int top)
{
    // The line is an empty label one unit high whose bottom frame is drawn. It takes the band's
    // width at the time of the call.
    report::Label *line = addLabel(band, "", 0, top, band->Width());
    line->Height = 1;
    line->Frame.DrawBottom = true;
}

report::DBText *addField(report::Band *band, const char *field, int left, int top, int width,
    Qt::Alignment alignment = Qt::AlignLeft)
{
    // The item is named after its field. It has no dataset yet; bindBand supplies that once the
    // data is known.
    auto *text = band->Add<report::DBText>(QLatin1String(field));
    text->DataField = QLatin1String(field);
    text->Left = left;
    text->Top = top;
    text->Width = width;
    text->AutoSize = false;
    text->Alignment = alignment;
    return text;
}

// The suffix is joined on before addTitle translates, so _() receives "Algsaldo VAL" as one text,
// not as two parts.
void addAmountTitles(report::Band *band, int top, const QString &suffix = QString())
{
    for (int i = 0; i < 5; ++i)
        addTitle(band, QString::fromUtf8(kAmountTitles[i]) + suffix, amountLeft(i), top, kAmountWidth,
            Qt::AlignRight);
}

void addAmountFields(report::Band *band, const char *const (&fields)[5], int top)
{
    for (int i = 0; i < 5; ++i)
        addField(band, fields[i], amountLeft(i), top, kAmountWidth, Qt::AlignRight);
}

// Sets the dataset on the band and on the data fields it holds at that moment, so fields must be
// added before the call. Plain labels are passed over. A null dataset detaches band and fields
// alike.
void bindBand(report::Band *band, db::DataSet *dataSet)
{
    band->DataSet = dataSet;
    for (report::PrintItem *item : band->Items())
        if (auto *text = qobject_cast<report::DBText *>(item)) text->DataSet = dataSet;
}

QString totalText(double value)
{
    return db::formatFloat(QStringLiteral("#,##0.00"), value);
}

} // namespace

// QRBand1 and QRBand2 are used here without being created, so they must exist once the base
// constructor has run. The other bands are added here in nesting order: accounts, currencies,
// entry rows, summary.
TqrKMAruanne::TqrKMAruanne(QObject *owner)
    : TfmBaasQReport(owner)
{
    setObjectName(QStringLiteral("qrKMAruanne"));
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;
    QuickRep1->PreviewSettings.Zoom = 140;

    // The filter under the standard heading, so that every page says what
    // it was made of.
    const int filterTop = QRBand1->Height;
    // The five edges bound four columns; the last one is the right margin, so that the width of
    // column 3 can also be taken as the next edge minus its own.
    const int width = QRBand1->Width();
    // The period's range is the longest text: the first column is widest.
    const int columnLeft[] = { 0, width / 3, width * 4 / 7, width * 11 / 14, width };
    // Each entry gives the member to fill, the item's name and its cell in the grid of four
    // columns and four rows.
    const struct {
        report::Label **slot;
        const char *name;
        int column;
        int row;
    } filters[] = { { &lbKuupaev, "lbKuupaev", 0, 0 }, { &lbRahavood, "lbRahavood", 0, 1 },
        { &lbPVKlass, "lbPVKlass", 0, 2 }, { &lbOkklObklTaklEMTAKFilt, "lbOkklObklTaklEMTAKFilt", 0, 3 },
        { &lbKontod, "lbKontod", 1, 0 }, { &lbAllkontod, "lbAllkontod", 1, 1 },
        { &lbRRmtpFilt, "lbRRmtpFilt", 1, 2 }, { &lbProjekt, "lbProjekt", 2, 0 },
        { &lbLeping, "lbLeping", 2, 1 }, { &lbValuuta, "lbValuuta", 3, 0 }, { &lbKMKood, "lbKMKood", 3, 1 },
        { &lbRiik, "lbRiik", 3, 2 } };
    // With a band 700 wide, lbProjekt in column 2 starts at 400, the next column at 550, and the
    // label is 550 - 400 - 4 = 146 wide.
    for (const auto &f : filters)
        *f.slot = addLabel(QRBand1, f.name, columnLeft[f.column], filterTop + f.row * (kRowHeight - 2),
            columnLeft[f.column + 1] - columnLeft[f.column] - 4);
    // Room for the four filter rows of 12 units each plus 2. The old height was saved in filterTop
    // first, as the labels start there.
    QRBand1->Height = filterTop + 4 * (kRowHeight - 2) + 2;

    // The head row: its titles over a line, then its values.
    QRBand2->Height = 2 * kRowHeight + 4;
    QFont bold = QRBand2->Font;
    bold.setBold(true);
    QRBand2->Font = bold;
    addTitle(QRBand2, QStringLiteral("Kood"), 0, 1, 70);
    addTitle(QRBand2, QStringLiteral("Nimi"), 72, 1, 190);
    addAmountTitles(QRBand2, 1);
    addLine(QRBand2, kRowHeight);
    // Titles stand at 1, the line at 14 and the values at 17, which with a row of 14 ends at 31
    // inside the band's 32.
    const int valueTop = kRowHeight + 3;
    addField(QRBand2, "PAIS_KOOD", 0, valueTop, 70);
    addField(QRBand2, "NIMI", 72, valueTop, 190)->AutoStretch = true;
    addAmountFields(QRBand2, kAmounts, valueTop);

    sbKontod = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("sbKontod"));
    sbKontod->Height = 2 * kRowHeight + 2;
    addTitle(sbKontod, QStringLiteral("Nr"), 10, 1, 60);
    addTitle(sbKontod, QStringLiteral("Nimi"), 72, 1, 190);
    addAmountTitles(sbKontod, 1);
    addField(sbKontod, "KONTO_NR", 10, kRowHeight + 1, 60);
    addField(sbKontod, "KONTO_NIMI", 72, kRowHeight + 1, 190)->AutoStretch = true;
    addAmountFields(sbKontod, kAmounts, kRowHeight + 1);

    // The currency's own amounts on a second line under those in the base
    // currency.
    sbValuutad = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("sbValuutad"));
    // Two title rows and two value rows, at 1, 15, 29 and 43.
    sbValuutad->Height = 4 * kRowHeight + 2;
    addTitle(sbValuutad, QStringLiteral("Kood"), 20, 1, 50);
    addAmountTitles(sbValuutad, 1);
    addAmountTitles(sbValuutad, kRowHeight + 1, QStringLiteral(" VAL"));
    addField(sbValuutad, "VAL_KOOD", 20, 2 * kRowHeight + 1, 50);
    addAmountFields(sbValuutad, kAmounts, 2 * kRowHeight + 1);
    addAmountFields(sbValuutad, kCurrencyAmounts, 3 * kRowHeight + 1);

    GroupHeaderBand1 = QuickRep1->AddBand(report::BandType::GroupHeader, QStringLiteral("GroupHeaderBand1"));
    GroupHeaderBand1->Height = kRowHeight + 3;
    subKanderead = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("subKanderead"));
    subKanderead->Height = kRowHeight - 1;
    QRBand3 = QuickRep1->AddBand(report::BandType::GroupFooter, QStringLiteral("QRBand3"));
    QRBand3->Height = 4;
    addLine(QRBand3, 1);
    // The titles and the closing line belong to the entry rows as a group, so they are tied to
    // that band instead of being repeated with each row.
    subKanderead->HeaderBand = GroupHeaderBand1;
    subKanderead->FooterBand = QRBand3;
    // Entry rows have their own column grid, since they carry eleven columns where the other bands
    // carry a name and five amounts. Title and value share left edge, width and alignment.
    const struct {
        const char *title;
        const char *field;
        int left;
        int width;
        bool right;
    } rowColumns[] = { { "Kuup.", "KANDE_KUUP", 0, 62, false }, { "Nr.", "KANDE_NR", 64, 36, true },
        { "Selgitus", "REA_SELGITUS", 106, 160, false }, { "Konto", "KONTO_NR", 268, 44, false },
        { "Allk.", "ALLKONTO_NR", 314, 36, true }, { "D. sum.", "D_SUM", 352, 66, true },
        { "K. sum.", "K_SUM", 420, 66, true }, { "Saldo", "SALDO", 488, 70, true },
        { "Val.", "VAL_KOOD", 566, 26, false }, { "D. Val.", "D_SUM_VAL", 594, 60, true },
        { "K. Val", "K_SUM_VAL", 656, 60, true } };
    for (const auto &c : rowColumns) {
        const Qt::Alignment alignment = c.right ? Qt::AlignRight : Qt::AlignLeft;
        addTitle(GroupHeaderBand1, QString::fromUtf8(c.title), c.left, 1, c.width, alignment);
        addField(subKanderead, c.field, c.left, 0, c.width, alignment);
    }
    addLine(GroupHeaderBand1, kRowHeight);

    // Empty details add nothing, but a head row always shows where its
    // entry rows would be.
    sbKontod->PrintIfEmpty = false;
    sbValuutad->PrintIfEmpty = false;
    subKanderead->PrintIfEmpty = true;
    // The bands that SetArchivePrint condenses. The heading, the entry titles and the summary are
    // left out and keep their size.
    m_dataBands = { QRBand2, sbKontod, sbValuutad, subKanderead };

    qrbSummary = QuickRep1->AddBand(report::BandType::Summary, QStringLiteral("qrbSummary"));
    qrbSummary->Height = 3 * kRowHeight + 2;
    qrbSummary->Frame.DrawTop = true;
    const char *captions[] = { "Kokku:", "Pluss saldod:", "Miinus saldod:" };
    for (int r = 0; r < 3; ++r)
        addTitle(qrbSummary, QString::fromUtf8(captions[r]), 72, 2 + r * kRowHeight, 190);
    // The turnovers have no split into plus and minus, so those cells are null and get no label.
    // The names table below has the same shape.
    report::Label **totals[3][5] = {
        { &qrlKokkuA, &qrlKokkuDeb, &qrlKokkuKre, &qrlKokkuPer, &qrlKokkuL },
        { &qrlKokkuPlusA, nullptr, nullptr, &qrlKokkuPlusPer, &qrlKokkuPlusL },
        { &qrlKokkuMinusA, nullptr, nullptr, &qrlKokkuMinusPer, &qrlKokkuMinusL },
    };
    const char *names[3][5] = {
        { "qrlKokkuA", "qrlKokkuDeb", "qrlKokkuKre", "qrlKokkuPer", "qrlKokkuL" },
        { "qrlKokkuPlusA", nullptr, nullptr, "qrlKokkuPlusPer", "qrlKokkuPlusL" },
        { "qrlKokkuMinusA", nullptr, nullptr, "qrlKokkuMinusPer", "qrlKokkuMinusL" },
    };
    // The plus line's period balance, r = 1 and i = 3, lands at left 265 + 3 * 90 = 535 and top 2
    // + 14 = 16.
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 5; ++i)
            if (totals[r][i])
                *totals[r][i] = addLabel(
                    qrbSummary, names[r][i], amountLeft(i), 2 + r * kRowHeight, kAmountWidth, Qt::AlignRight);
}

TqrKMAruanne::~TqrKMAruanne() = default;

// Setting the module already held returns at once, so captions and totals are not read again after
// its figures change. Null only clears m_data; the captions and band bindings stay as they were.
void TqrKMAruanne::SetData(TdmKMAruanne *data)
{
    if (data == m_data) return;
    m_data = data;
    if (!data) return;
    QuickRep1->ReportTitle = data->ReportCaption;
    PresentationCurrency = data->EsitusVal;

    // The two classifier lines come from the module's own members, not from this result.
    // FilterTexts is const and does not store them there, so they must be filled before this call.
    const TKMAruFilterTexts t = data->FilterTexts();
    const std::pair<report::Label *, QString> lines[] = { { lbKuupaev, t.Kuupaev }, { lbKontod, t.Kontod },
        { lbAllkontod, t.Allkontod }, { lbValuuta, t.Valuuta }, { lbProjekt, t.Projekt },
        { lbLeping, t.Leping }, { lbRahavood, t.Rahavood }, { lbKMKood, t.KMKood }, { lbRiik, t.Riik },
        { lbPVKlass, t.PVKlass }, { lbOkklObklTaklEMTAKFilt, data->OkklObklTaklEMTAKFiltText },
        { lbRRmtpFilt, data->RRmtpFiltText } };
    for (const auto &[label, text] : lines)
        label->Caption = text;

    QuickRep1->DataSet = data->quAruPais.get();
    bindBand(QRBand2, data->quAruPais.get());
    // Whether a breakdown prints is decided by its query being open, not by the KontodEraldi and
    // ValEraldi flags.
    const bool accounts = data->quKontod->Active();
    const bool currencies = data->quValuutad->Active();
    bindBand(sbKontod, accounts ? data->quKontod.get() : nullptr);
    bindBand(sbValuutad, currencies ? data->quValuutad.get() : nullptr);
    bindBand(subKanderead, data->quKandeRead.get());
    sbKontod->Master = nullptr;
    sbValuutad->Master = accounts ? sbKontod : nullptr;
    // Entry rows hang under the innermost breakdown present: currencies, else accounts, else
    // directly under the head row. With currencies but no accounts, sbValuutad has no master band
    // and the entry rows follow it.
    subKanderead->Master = currencies ? sbValuutad : (accounts ? sbKontod : nullptr);

    // The minus totals are held as magnitudes.
    qrlKokkuA->Caption = totalText(data->ASPluss - data->ASMiinus);
    qrlKokkuPlusA->Caption = totalText(data->ASPluss);
    qrlKokkuMinusA->Caption = totalText(data->ASMiinus);
    qrlKokkuDeb->Caption = totalText(data->DSum);
    qrlKokkuKre->Caption = totalText(data->KSum);
    qrlKokkuPer->Caption = totalText(data->PSPluss - data->PSMiinus);
    qrlKokkuPlusPer->Caption = totalText(data->PSPluss);
    qrlKokkuMinusPer->Caption = totalText(data->PSMiinus);
    qrlKokkuL->Caption = totalText(data->LSPluss - data->LSMiinus);
    qrlKokkuPlusL->Caption = totalText(data->LSPluss);
    qrlKokkuMinusL->Caption = totalText(data->LSMiinus);
}

// Only true changes the layout. False is passed to the base class and does not restore fonts or
// heights condensed earlier.
void TqrKMAruanne::SetArchivePrint(bool value)
{
    TfmBaasQReport::SetArchivePrint(value);
    if (!value) return;
    for (report::Band *band : std::as_const(m_dataBands)) {
        int height = 0;
        for (report::PrintItem *item : band->Items()) {
            if (auto *text = qobject_cast<report::DBText *>(item)) {
                QFont font = text->font();
                font.setPointSize(5);
                text->setFont(font);
                text->Height = 9;
            }
            // The band shrinks to the bottom edge of its lowest item, labels included, so nothing
            // is cut off. In subKanderead all fields start at 0 and are now 9 high, which takes
            // the band from 13 to 9.
            height = std::max(height, item->Top + item->Height);
        }
        band->Height = height;
    }
}
