#include "common/ledger/daybookreport.h"

#include "common/ledger/daybookdata.h"
#include "common/shell/language.h"

namespace
{

// Columns of the entry line and of the row lines, in report pixels.
constexpr int entryDateLeft = 0, entryNumberLeft = 62, docTypeLeft = 104, docNumberLeft = 156,
              entryTextLeft = 218;
constexpr int accountLeft = 20, subAccountLeft = 72, debitLeft = 120, creditLeft = 202, balanceLeft = 284,
              rowTextLeft = 366, subNameLeft = 518, refNameLeft = 620;
constexpr int amountWidth = 78;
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
    title(_(QStringLiteral("Kuupäev")), entryDateLeft, titlesTop, 60, Qt::AlignLeft);
    title(_(QStringLiteral("Nr.")), entryNumberLeft, titlesTop, 40, Qt::AlignLeft);
    title(_(QStringLiteral("Dok. tüüp.")), docTypeLeft, titlesTop, 50, Qt::AlignLeft);
    title(_(QStringLiteral("-nr.")), docNumberLeft, titlesTop, 60, Qt::AlignLeft);
    title(_(QStringLiteral("Selgitus")), entryTextLeft, titlesTop, width - entryTextLeft, Qt::AlignLeft);
    const int rowTitlesTop = titlesTop + lineHeight;
    title(_(QStringLiteral("Konto")), accountLeft, rowTitlesTop, 50, Qt::AlignLeft);
    title(_(QStringLiteral("Allkonto")), subAccountLeft, rowTitlesTop, 46, Qt::AlignLeft);
    title(_(QStringLiteral("Deebet")), debitLeft, rowTitlesTop, amountWidth, Qt::AlignRight);
    title(_(QStringLiteral("Kreedit")), creditLeft, rowTitlesTop, amountWidth, Qt::AlignRight);
    title(_(QStringLiteral("Saldo")), balanceLeft, rowTitlesTop, amountWidth, Qt::AlignRight);
    title(_(QStringLiteral("Selgitus")), rowTextLeft, rowTitlesTop, subNameLeft - rowTextLeft - 2,
        Qt::AlignLeft);
    title(_(QStringLiteral("Allkonto nimi")), subNameLeft, rowTitlesTop, refNameLeft - subNameLeft - 2,
        Qt::AlignLeft);
    title(_(QStringLiteral("Viite nimi")), refNameLeft, rowTitlesTop, width - refNameLeft, Qt::AlignLeft);
    QRBand1->Height = rowTitlesTop + lineHeight + 2;

    QRBand2->Frame.DrawTop = true;
    addText(QRBand2, "KANDE_KUUP", entryDateLeft, 60);
    addText(QRBand2, "KANDE_NR", entryNumberLeft, 40);
    addText(QRBand2, "DOK_TYYP", docTypeLeft, 50);
    addText(QRBand2, "DOK_TEG_NR", docNumberLeft, 60);
    addText(QRBand2, "KANDE_SELGITUS", entryTextLeft, width - entryTextLeft);

    qbGroupFooter = QuickRep1->AddBand(report::BandType::GroupFooter, QStringLiteral("qbGroupFooter"));
    SubDet = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("SubDet"));
    SubDet->Master = nullptr;
    SubDet->FooterBand = qbGroupFooter;
    SubDet->PrintIfEmpty = true;
    addText(SubDet, "KONTO_NR", accountLeft, 50);
    addText(SubDet, "ALLKONTO_NR", subAccountLeft, 46);
    addText(SubDet, "D_SUM", debitLeft, amountWidth, Qt::AlignRight);
    addText(SubDet, "K_SUM", creditLeft, amountWidth, Qt::AlignRight);
    addText(SubDet, "REA_SELGITUS", rowTextLeft, subNameLeft - rowTextLeft - 2);
    addText(SubDet, "ALLKONTO_NIMI", subNameLeft, refNameLeft - subNameLeft - 2);
    addText(SubDet, "NIMI", refNameLeft, width - refNameLeft);

    lbKaibedJaSaldo = qbGroupFooter->Add<report::Label>(QStringLiteral("lbKaibedJaSaldo"));
    lbKaibedJaSaldo->Caption = _(QStringLiteral("Käibed ja saldo:"));
    lbKaibedJaSaldo->Left = accountLeft;
    addText(qbGroupFooter, "D_SUM", debitLeft, amountWidth, Qt::AlignRight)->setObjectName("qrKokkuD");
    addText(qbGroupFooter, "K_SUM", creditLeft, amountWidth, Qt::AlignRight)->setObjectName("qrKokkuK");
    addText(qbGroupFooter, "SALDO", balanceLeft, amountWidth, Qt::AlignRight)->setObjectName("qrKokkuSaldo");
    SetArchivePrint(false);
}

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
    for (report::DBText *text : m_texts) {
        report::Band *band = text->ParentBand();
        text->DataSet = band == QRBand2 ? &module->quPaevaraamat
            : band == SubDet            ? &module->quPaevaRead
                                        : &module->quKokku;
    }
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
