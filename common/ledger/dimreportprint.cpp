#include "common/ledger/dimreportprint.h"

#include "common/ledger/dimreport.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

namespace
{

// Where the five amount columns stand, the same on every level.
constexpr int kAmountLeft = 265;
constexpr int kAmountStep = 90;
constexpr int kAmountWidth = 88;

const char *const kHeadAmounts[] = { "A_SALDO", "D_SUM", "K_SUM", "P_SALDO", "L_SALDO" };
const char *const kRowAmounts[] = { "D_SUM", "K_SUM", "SALDO" };

report::Label *addLabel(report::Band *band, const char *name, int left, int top, int width,
    Qt::Alignment alignment = Qt::AlignLeft)
{
    auto *label = band->Add<report::Label>(QLatin1String(name));
    label->Left = left;
    label->Top = top;
    label->Width = width;
    label->AutoSize = false;
    label->Alignment = alignment;
    return label;
}

QString totalText(double value)
{
    return db::formatFloat(QStringLiteral("#,##0.00"), value);
}

} // namespace

TqrKMAruanne::TqrKMAruanne(QObject *owner)
    : TfmBaasQReport(owner)
{
    setObjectName(QStringLiteral("qrKMAruanne"));
    QuickRep1->Options.FirstPageHeader = true;

    TitleBand1 = QuickRep1->AddBand(report::BandType::Title, QStringLiteral("TitleBand1"));
    TitleBand1->Height = 48;
    const int third = TitleBand1->Width() / 3;
    const struct {
        report::Label **slot;
        const char *name;
        int row;
        int column;
    } lines[] = { { &lbKuupaev, "lbKuupaev", 0, 0 }, { &lbAllkontod, "lbAllkontod", 0, 1 },
        { &lbValuuta, "lbValuuta", 0, 2 }, { &lbKontod, "lbKontod", 1, 0 }, { &lbProjekt, "lbProjekt", 1, 1 },
        { &lbLeping, "lbLeping", 1, 2 }, { &lbRahavood, "lbRahavood", 2, 0 }, { &lbKMKood, "lbKMKood", 2, 1 },
        { &lbRiik, "lbRiik", 2, 2 } };
    for (const auto &line : lines)
        *line.slot = addLabel(TitleBand1, line.name, line.column * third, line.row * 12, third - 4);
    lbPVKlass = addLabel(TitleBand1, "lbPVKlass", 0, 36, third - 4);
    lbOkklObklTaklEMTAKFilt = addLabel(TitleBand1, "lbOkklObklTaklEMTAKFilt", third, 36, third - 4);
    lblRRmtpFilt = addLabel(TitleBand1, "lblRRmtpFilt", 2 * third, 36, third - 4);

    ColumnHeaderBand1
        = QuickRep1->AddBand(report::BandType::ColumnHeader, QStringLiteral("ColumnHeaderBand1"));
    ColumnHeaderBand1->Height = 16;
    ColumnHeaderBand1->Frame.DrawBottom = true;
    addLabel(ColumnHeaderBand1, "qrlKood", 0, 1, 70)->Caption = _(QStringLiteral("Kood"));
    addLabel(ColumnHeaderBand1, "qrlNimi", 72, 1, 190)->Caption = _(QStringLiteral("Nimi"));
    const char *titles[] = { "Algsaldo", "D. käibed", "K. käibed", "Per. saldo", "Lõppsaldo" };
    for (int i = 0; i < 5; ++i)
        addLabel(ColumnHeaderBand1, "", kAmountLeft + i * kAmountStep, 1, kAmountWidth, Qt::AlignRight)
            ->Caption
            = _(QString::fromUtf8(titles[i]));

    // The head row: the report's own detail band.
    QRBand2->Height = 15;
    QFont bold = QRBand2->Font;
    bold.setBold(true);
    QRBand2->Font = bold;
    auto dbText = [](report::Band *band, const char *field, int left, int width, Qt::Alignment alignment) {
        auto *text = band->Add<report::DBText>(QLatin1String(field));
        text->DataField = QLatin1String(field);
        text->Left = left;
        text->Top = 1;
        text->Width = width;
        text->AutoSize = false;
        text->Alignment = alignment;
        return text;
    };
    dbText(QRBand2, "PAIS_KOOD", 0, 70, Qt::AlignLeft);
    dbText(QRBand2, "NIMI", 72, 190, Qt::AlignLeft);
    for (int i = 0; i < 5; ++i)
        dbText(QRBand2, kHeadAmounts[i], kAmountLeft + i * kAmountStep, kAmountWidth, Qt::AlignRight);

    sdKontod = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("sdKontod"));
    sdKontod->Height = 14;
    dbText(sdKontod, "KONTO_NR", 10, 60, Qt::AlignLeft);
    dbText(sdKontod, "KONTO_NIMI", 72, 190, Qt::AlignLeft);
    for (int i = 0; i < 5; ++i)
        dbText(sdKontod, kHeadAmounts[i], kAmountLeft + i * kAmountStep, kAmountWidth, Qt::AlignRight);

    sdValuutad = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("sdValuutad"));
    sdValuutad->Height = 14;
    dbText(sdValuutad, "VAL_KOOD", 20, 50, Qt::AlignLeft);
    dbText(sdValuutad, "NIMI", 72, 190, Qt::AlignLeft);
    for (int i = 0; i < 5; ++i)
        dbText(sdValuutad, kHeadAmounts[i], kAmountLeft + i * kAmountStep, kAmountWidth, Qt::AlignRight);

    sdKandeRead = QuickRep1->AddBand(report::BandType::SubDetail, QStringLiteral("sdKandeRead"));
    sdKandeRead->Height = 13;
    dbText(sdKandeRead, "KANDE_KUUP", 20, 58, Qt::AlignLeft);
    dbText(sdKandeRead, "KANDE_NR", 80, 40, Qt::AlignRight);
    dbText(sdKandeRead, "REA_SELGITUS", 126, 190, Qt::AlignLeft);
    dbText(sdKandeRead, "KONTO_NR", 318, 50, Qt::AlignLeft);
    dbText(sdKandeRead, "VAL_KOOD", 370, 30, Qt::AlignLeft);
    for (int i = 0; i < 3; ++i)
        dbText(
            sdKandeRead, kRowAmounts[i], kAmountLeft + (i + 2) * kAmountStep, kAmountWidth, Qt::AlignRight);

    for (report::Band *band : { sdKontod, sdValuutad, sdKandeRead })
        band->PrintIfEmpty = false;
    m_dataBands = { QRBand2, sdKontod, sdValuutad, sdKandeRead };

    SummaryBand1 = QuickRep1->AddBand(report::BandType::Summary, QStringLiteral("SummaryBand1"));
    SummaryBand1->Height = 44;
    SummaryBand1->Frame.DrawTop = true;
    const char *rows[] = { "Kokku:", "Pluss saldod:", "Miinus saldod:" };
    for (int r = 0; r < 3; ++r)
        addLabel(SummaryBand1, "", 72, 2 + r * 14, 190)->Caption = _(QString::fromUtf8(rows[r]));
}

TqrKMAruanne::~TqrKMAruanne() = default;

void TqrKMAruanne::SetData(TdmKMAruanne *data)
{
    if (data == m_data) return;
    m_data = data;
    if (!data) return;
    QuickRep1->ReportTitle = data->ReportCaption;
    PresentationCurrency = data->EsitusVal;

    const TKMAruFilterTexts t = data->FilterTexts();
    const std::pair<report::Label *, QString> lines[] = { { lbKuupaev, t.Kuupaev }, { lbKontod, t.Kontod },
        { lbAllkontod, t.Allkontod }, { lbValuuta, t.Valuuta }, { lbProjekt, t.Projekt },
        { lbLeping, t.Leping }, { lbRahavood, t.Rahavood }, { lbKMKood, t.KMKood }, { lbRiik, t.Riik },
        { lbPVKlass, t.PVKlass }, { lbOkklObklTaklEMTAKFilt, data->OkklObklTaklEMTAKFiltText },
        { lblRRmtpFilt, data->RRmtpFiltText } };
    for (const auto &[label, text] : lines)
        label->Caption = text;

    QuickRep1->DataSet = data->quAruPais.get();
    for (report::PrintItem *item : QRBand2->Items())
        if (auto *text = qobject_cast<report::DBText *>(item)) text->DataSet = data->quAruPais.get();
    const bool accounts = data->quKontod->Active();
    const bool currencies = data->quValuutad->Active();
    const std::pair<report::Band *, db::DataSet *> levels[]
        = { { sdKontod, accounts ? data->quKontod.get() : nullptr },
              { sdValuutad, currencies ? data->quValuutad.get() : nullptr },
              { sdKandeRead, data->quKandeRead.get() } };
    for (const auto &[band, dataSet] : levels) {
        band->DataSet = dataSet;
        for (report::PrintItem *item : band->Items())
            if (auto *text = qobject_cast<report::DBText *>(item)) text->DataSet = dataSet;
    }
    sdKontod->Master = nullptr;
    sdValuutad->Master = accounts ? sdKontod : nullptr;
    sdKandeRead->Master = currencies ? sdValuutad : (accounts ? sdKontod : nullptr);

    // The totals: net in the first row, then the positive balances and the
    // magnitudes of the negative ones.
    const double totals[3][5] = {
        { data->ASPluss - data->ASMiinus, data->DSum, data->KSum, data->PSPluss - data->PSMiinus,
            data->LSPluss - data->LSMiinus },
        { data->ASPluss, 0, 0, data->PSPluss, data->LSPluss },
        { data->ASMiinus, 0, 0, data->PSMiinus, data->LSMiinus },
    };
    for (int r = 0; r < 3; ++r)
        for (int i = 0; i < 5; ++i) {
            if (r > 0 && (i == 1 || i == 2)) continue;
            addLabel(
                SummaryBand1, "", kAmountLeft + i * kAmountStep, 2 + r * 14, kAmountWidth, Qt::AlignRight)
                ->Caption
                = totalText(totals[r][i]);
        }
}

void TqrKMAruanne::SetArchivePrint(bool value)
{
    TfmBaasQReport::SetArchivePrint(value);
    if (!value) return;
    for (report::Band *band : std::as_const(m_dataBands)) {
        band->Height = 9;
        for (report::PrintItem *item : band->Items())
            if (auto *text = qobject_cast<report::DBText *>(item)) {
                QFont font = text->font();
                font.setPointSize(5);
                text->setFont(font);
                text->Height = 9;
                text->Top = 0;
            }
    }
}
