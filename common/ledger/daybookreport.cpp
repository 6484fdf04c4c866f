/*
 * Lays out the printed day book and connects it to the queries that fill it. The constructor
 * places labels, data texts and bands at fixed pixel positions, with no data behind them yet.
 * SetData then gives every text its query, chosen by the band it sits on, and writes the filter
 * into the heading, so it has to run once the module's filter is in place and before printing.
 * SetArchivePrint sets the band heights and, for the archive, shrinks the data texts; it and
 * SetData both walk the shared list m_texts.
 */
#include "common/ledger/daybookreport.h"

#include "common/ledger/daybookdata.h"
#include "common/shell/language.h"

namespace
{

// Columns of the entry line and of the row lines, in report pixels, each
// with a gap of 4 before the next: wide enough in the common sans fonts
// for a full date, a six-digit entry number, a bold "Allkonto" and an
// amount in the hundreds of millions with its separators.
constexpr int gap = 4;
constexpr int entryDateLeft = 0, entryDateWidth = 66;
// A left edge is the previous left edge plus its width plus the gap: 0 + 66 + 4 = 70 here, then
// 120, 190 and 284 for the entry text. Widening one column moves all those after it.
constexpr int entryNumberLeft = entryDateLeft + entryDateWidth + gap, entryNumberWidth = 46;
constexpr int docTypeLeft = entryNumberLeft + entryNumberWidth + gap, docTypeWidth = 66;
constexpr int docNumberLeft = docTypeLeft + docTypeWidth + gap, docNumberWidth = 90;
constexpr int entryTextLeft = docNumberLeft + docNumberWidth + gap;
constexpr int accountLeft = 20, accountWidth = 56;
constexpr int subAccountLeft = accountLeft + accountWidth + gap, subAccountWidth = 54;
constexpr int amountWidth = 88;
// Works out at 20 + 56 + 4 = 80 for the sub-account, then 138 for debit, 230 for credit, 322 for
// the balance, 414, 538 and 634. The column at 634 takes what is left of the band, so the band
// must be wider than that.
constexpr int debitLeft = subAccountLeft + subAccountWidth + gap;
constexpr int creditLeft = debitLeft + amountWidth + gap;
constexpr int balanceLeft = creditLeft + amountWidth + gap;
constexpr int rowTextLeft = balanceLeft + amountWidth + gap, rowTextWidth = 120;
constexpr int subNameLeft = rowTextLeft + rowTextWidth + gap, subNameWidth = 92;
constexpr int refNameLeft = subNameLeft + subNameWidth + gap;
// Where the filter lines and the column titles start under the base heading.
constexpr int filterTop = 52, lineHeight = 14;

} // namespace

TfmPaevaReport::TfmPaevaReport(QObject *owner)
    : TfmBaasQReport(owner)
{
    setObjectName(QStringLiteral("fmPaevaReport"));
    QuickRep1->ReportTitle = _(QStringLiteral("Päevaraamat"));
    QuickRep1->Options.FirstPageHeader = true;
    QuickRep1->Options.LastPageFooter = true;

    const int width = QRBand1->Width();
    const int third = width / 3;
    int at = 0;
    const auto filterLabel = [&](const char *name) {
        auto *label = QRBand1->Add<report::Label>(QLatin1String(name));
        label->AutoSize = false;
        label->Left = (at / 5) * third;
        label->Top = filterTop + (at % 5) * lineHeight;
        label->Width = third - 4;
        ++at;
        return label;
    };
    // The order of these calls decides the place on the page. Thirteen labels leave two free
    // places in the third column; a sixteenth would start at the right edge.
    lbKuupaev = filterLabel("lbKuupaev");
    lbKandeNr = filterLabel("lbKandeNr");
    lbDokTyyp = filterLabel("lbDokTyyp");
    lbDokNr = filterLabel("lbDokNr");
    lbKonto = filterLabel("lbKonto");
    lbProjekt = filterLabel("lbProjekt");
    lbLeping = filterLabel("lbLeping");
    lbKoostatud = filterLabel("lbKoostatud");
    lbKoostaja = filterLabel("lbKoostaja");
    lbKMKood = filterLabel("lbKMKood");
    lbRiik = filterLabel("lbRiik");
    lbPVKlass = filterLabel("lbPVKlass");
    lbRRmtpFilt = filterLabel("lbRRmtpFilt");

    // Leaves room for the five filter lines: 52 + 5 * 14 + 4 = 126, which puts the row titles at
    // 140 and makes the band 156 high. The five here and the five in filterLabel have to change
    // together.
    const int titlesTop = filterTop + 5 * lineHeight + 4;
    QFont titleFont = QRBand1->Font;
    titleFont.setBold(true);
    const auto title = [&](const QString &caption, int left, int top, int w, Qt::Alignment alignment) {
        auto *label = QRBand1->Add<report::Label>();
        label->Caption = caption;
        label->AutoSize = false;
        label->Left = left;
        label->Top = top;
        label->Width = w;
        label->Alignment = alignment;
        label->setFont(titleFont);
    };
    title(_(QStringLiteral("Kuupäev")), entryDateLeft, titlesTop, entryDateWidth, Qt::AlignLeft);
    title(_(QStringLiteral("Nr.")), entryNumberLeft, titlesTop, entryNumberWidth, Qt::AlignLeft);
    title(_(QStringLiteral("Dok. tüüp.")), docTypeLeft, titlesTop, docTypeWidth, Qt::AlignLeft);
    title(_(QStringLiteral("-nr.")), docNumberLeft, titlesTop, docNumberWidth, Qt::AlignLeft);
    title(_(QStringLiteral("Selgitus")), entryTextLeft, titlesTop, width - entryTextLeft, Qt::AlignLeft);
    const int rowTitlesTop = titlesTop + lineHeight;
    title(_(QStringLiteral("Konto")), accountLeft, rowTitlesTop, accountWidth, Qt::AlignLeft);
    title(_(QStringLiteral("Allkonto")), subAccountLeft, rowTitlesTop, subAccountWidth, Qt::AlignLeft);
    title(_(QStringLiteral("Deebet")), debitLeft, rowTitlesTop, amountWidth, Qt::AlignRight);
    title(_(QStringLiteral("Kreedit")), creditLeft, rowTitlesTop, amountWidth, Qt::AlignRight);
    // The row band has no text under this title; the column is filled by the footer alone, with
    // SALDO.
    title(_(QStringLiteral("Saldo")), balanceLeft, rowTitlesTop, amountWidth, Qt::AlignRight);
    title(_(QStringLiteral("Selgitus")), rowTextLeft, rowTitlesTop, rowTextWidth, Qt::AlignLeft);
    title(_(QStringLiteral("Allkonto nimi")), subNameLeft, rowTitlesTop, subNameWidth, Qt::AlignLeft);
    title(_(QStringLiteral("Viite nimi")), refNameLeft, rowTitlesTop, width - refNameLeft, Qt::AlignLeft);
    QRBand1->Height = rowTitlesTop + lineHeight + 2;

    QRBand2->Frame.DrawTop = true;
    addText(QRBand2, "KANDE_KUUP", entryDateLeft, entryDateWidth);
    addText(QRBand2, "KANDE_NR", entryNumberLeft, entryNumberWidth);
    addText(QRBand2, "DOK_TYYP", docTypeLeft, docTypeWidth);
    addText(QRBand2, "DOK_TEG_NR", docNumberLeft, docNumberWidth);
    addText(QRBand2, "KANDE_SELGITUS", entryTextLeft, width - entryTextLeft);

    qbGroupFooter = QuickRep1->AddBand(report::BandType::GroupFooter, QStringLiteral("qbGroupFooter"));
    SubDet = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("SubDet"));
    SubDet->Master = nullptr;
    SubDet->FooterBand = qbGroupFooter;
    SubDet->PrintIfEmpty = true;
    addText(SubDet, "KONTO_NR", accountLeft, accountWidth);
    addText(SubDet, "ALLKONTO_NR", subAccountLeft, subAccountWidth);
    addText(SubDet, "D_SUM", debitLeft, amountWidth, Qt::AlignRight);
    addText(SubDet, "K_SUM", creditLeft, amountWidth, Qt::AlignRight);
    addText(SubDet, "REA_SELGITUS", rowTextLeft, rowTextWidth);
    addText(SubDet, "ALLKONTO_NIMI", subNameLeft, subNameWidth);
    addText(SubDet, "NIMI", refNameLeft, width - refNameLeft);

    lbKaibedJaSaldo = qbGroupFooter->Add<report::Label>(QStringLiteral("lbKaibedJaSaldo"));
    lbKaibedJaSaldo->Caption = _(QStringLiteral("Käibed ja saldo:"));
    lbKaibedJaSaldo->Left = accountLeft;
    // It ends before the debit total rather than running under it.
    lbKaibedJaSaldo->AutoSize = false;
    // 138 - 4 - 20 = 114 pixels.
    lbKaibedJaSaldo->Width = debitLeft - gap - accountLeft;
    // The footer uses the same field names as the row band but reads another query, so the object
    // names are what tells these texts from the row texts.
    addText(qbGroupFooter, "D_SUM", debitLeft, amountWidth, Qt::AlignRight)->setObjectName("qrKokkuD");
    addText(qbGroupFooter, "K_SUM", creditLeft, amountWidth, Qt::AlignRight)->setObjectName("qrKokkuK");
    addText(qbGroupFooter, "SALDO", balanceLeft, amountWidth, Qt::AlignRight)->setObjectName("qrKokkuSaldo");
    // Has to come after the three bands are created, because it sets their heights and their
    // pointers are null until then.
    SetArchivePrint(false);
}

// Creates a text without a query and records it in m_texts. A data text added to a band in another
// way would get neither its query from SetData nor the small archive font.
report::DBText *TfmPaevaReport::addText(
    report::Band *band, const char *field, int left, int width, Qt::Alignment alignment)
{
    auto *text = band->Add<report::DBText>();
    text->DataField = QLatin1String(field);
    text->Left = left;
    text->Width = width;
    text->AutoSize = false;
    text->Alignment = alignment;
    m_texts << text;
    return text;
}

void TfmPaevaReport::SetData(TdmPaevaraamat *module)
{
    if (!module) return;
    QuickRep1->DataSet = &module->quPaevaraamat;
    SubDet->DataSet = &module->quPaevaRead;
    // The last branch takes whatever is on neither the entry band nor the row band, so a text put
    // on a further band would read the totals query.
    for (report::DBText *text : m_texts) {
        report::Band *band = text->ParentBand();
        text->DataSet = band == QRBand2 ? &module->quPaevaraamat
            : band == SubDet            ? &module->quPaevaRead
                                        : &module->quKokku;
    }
    // The currency and the label texts are read at this moment; a later change in the module shows
    // only after SetData runs again.
    PresentationCurrency = module->EsitusValuuta();
    const std::pair<report::Label *, const char *> labels[] = { { lbKuupaev, "lbKuupaev" },
        { lbKonto, "lbKonto" }, { lbDokTyyp, "lbDokTyyp" }, { lbProjekt, "lbProjekt" },
        { lbDokNr, "lbDokNr" }, { lbKoostatud, "lbKoostatud" }, { lbKoostaja, "lbKoostaja" },
        { lbLeping, "lbLeping" }, { lbKMKood, "lbKMKood" }, { lbRiik, "lbRiik" },
        { lbRRmtpFilt, "lbRRmtpFilt" }, { lbPVKlass, "lbPVKlass" }, { lbKandeNr, "lbKandeNr" } };
    for (const auto &[label, name] : labels)
        label->setCaption(module->FilterLabelText(QLatin1String(name), true));
}

void TfmPaevaReport::SetArchivePrint(bool value)
{
    TfmBaasQReport::SetArchivePrint(value);
    if (value) {
        const auto shrink = [](report::TextItem *item) {
            // Works on a copy of the item's own font, so only the size changes and the other font
            // settings stay.
            QFont font = item->font();
            font.setPointSize(5);
            item->setFont(font);
            item->Height = 9;
        };
        for (report::DBText *text : m_texts)
            shrink(text);
        shrink(lbKaibedJaSaldo);
    }
    for (report::Band *band : { SubDet, QRBand2, qbGroupFooter })
        band->Height = value ? 9 : 13;
}
