#include "common/desktop/accrualsdialog.h"

#include "common/dbcore/eelistused.h"
#include "common/journal/kanne.h"
#include "common/shell/dateinput.h"
#include "common/shell/language.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QVBoxLayout>

#include <cmath>

namespace
{

// The widths of the frame's columns, shared by the titles above the frames.
constexpr int accrualColumnWidths[] = { 70, 60, 40, 90, 90, 60, 60 };

QString accrualAmountText(double amount)
{
    return std::fabs(amount) <= 0.001 ? QString() : db::formatFloat(QStringLiteral("#,##0.00"), amount);
}

QString accrualNumberText(int number)
{
    return number == 0 ? QString() : QString::number(number);
}

QLabel *accrualColumnLabel(QHBoxLayout *row, int column, const QString &text, bool amount)
{
    auto *label = new QLabel(text);
    label->setFixedWidth(accrualColumnWidths[column]);
    if (amount) label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    row->addWidget(label);
    return label;
}

} // namespace

TfrAjatamiseSumma::TfrAjatamiseSumma(QWidget *owner, const clKandeSumma &summa)
    : QFrame(owner)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 1, 2, 1);
    lbKonto = accrualColumnLabel(row, 0, summa.KontoNr, false);
    lbAllkonto = accrualColumnLabel(row, 1, accrualNumberText(summa.AllkontoNr), false);
    lbValuuta = accrualColumnLabel(row, 2, summa.ValKood, false);
    lbDeebet = accrualColumnLabel(row, 3, accrualAmountText(summa.DSummaVal), true);
    lbKreedit = accrualColumnLabel(row, 4, accrualAmountText(summa.KSummaVal), true);
    lbProjekt = accrualColumnLabel(row, 5, accrualNumberText(summa.ProjektId), false);
    lbLeping = accrualColumnLabel(row, 6, accrualNumberText(summa.LepingId), false);
    cbAllikas = new QCheckBox(_(QStringLiteral("On allikasumma")));
    cbAllikas->setObjectName(QStringLiteral("cbAllikas"));
    cbAllikas->setChecked(summa.Allikas);
    row->addWidget(cbAllikas);
    row->addStretch();
}

TfmAjatamiseParameetrid::TfmAjatamiseParameetrid(QWidget *owner, vKandeSummad &summad, db::DataSet &rows)
    : TfmBaasKuupVahe(owner)
    , FSummad(summad)
{
    (void)rows; // the list was read from them, in their order
    setObjectName(QStringLiteral("fmAjatamiseParameetrid"));
    setWindowTitle(_(QStringLiteral("Ajatamiskannete moodustamine")));
    Label2->setText(_(QStringLiteral("Lõpu kuupäev:")));
    btCancel->setVisible(true);

    auto *grid = static_cast<QGridLayout *>(layout());
    // The buttons go below everything this dialog adds.
    QLayoutItem *buttons = grid->itemAtPosition(2, 0);
    grid->removeItem(buttons);

    auto *titles = new QHBoxLayout;
    const char *titleTexts[] = { "Konto", "Allkonto", "Val", "Deebet", "Kreedit", "Projekt", "Leping" };
    for (int i = 0; i < 7; ++i)
        accrualColumnLabel(titles, i, _(QString::fromUtf8(titleTexts[i])), i == 3 || i == 4);
    titles->addStretch();
    titles->setContentsMargins(4, 0, 4, 0);
    grid->addLayout(titles, 2, 0, 1, 2);

    sbSummad = new QScrollArea;
    sbSummad->setObjectName(QStringLiteral("sbSummad"));
    sbSummad->setWidgetResizable(true);
    auto *box = new QWidget;
    FFrames = new QVBoxLayout(box);
    FFrames->setContentsMargins(0, 0, 0, 0);
    FFrames->setSpacing(0);
    int frameHeight = 0;
    for (int i = 0; i < summad.Count(); ++i) {
        clKandeSumma *s = summad[i];
        auto *frame = new TfrAjatamiseSumma(box, *s);
        frame->setObjectName(QStringLiteral("frAjatamiseSumma") + QString::number(i));
        FFrames->addWidget(frame);
        s->Frame = frame;
        frameHeight = frame->sizeHint().height();
    }
    FFrames->addStretch();
    sbSummad->setWidget(box);
    if (frameHeight > 0) {
        sbSummad->verticalScrollBar()->setSingleStep(frameHeight);
        sbSummad->setMinimumHeight(std::min(summad.Count() + 1, 8) * frameHeight);
    }
    grid->addWidget(sbSummad, 3, 0, 1, 2);

    auto *group = new QGroupBox(_(QStringLiteral("Ajatamise algoritm")));
    group->setObjectName(QStringLiteral("rgAlgoritm"));
    auto *groupLayout = new QVBoxLayout(group);
    const char *captions[] = {
        "&Samal päeval igas ajatamisperioodi kuus",
        "Iga kalendrikuu &varasemal võimalikul päeval",
        "Iga kalendrikuu &hilisemal võimalikult päeval",
        "&Iga päeva kohta kanne (NB! 365 kannet aastas!)",
    };
    for (int i = 0; i < 4; ++i) {
        rbAlgoritm[i] = new QRadioButton(_(QString::fromUtf8(captions[i])));
        rbAlgoritm[i]->setObjectName(QStringLiteral("rbAlgoritm") + QString::number(i + 1));
        groupLayout->addWidget(rbAlgoritm[i]);
    }
    // A daily spread makes hundreds of entries a year: only by choice.
    rbAlgoritm[3]->setEnabled(fmEelistused && fmEelistused->cbAjatamineIgaPaev->isChecked());
    grid->addWidget(group, 4, 0);

    mmHoiatus = new QPlainTextEdit;
    mmHoiatus->setObjectName(QStringLiteral("mmHoiatus"));
    mmHoiatus->setPlainText(QStringList { _(QStringLiteral("Veendu, et aluseks võetud kandel on ")),
        _(QStringLiteral("olemas ja õiged kõik vajalikud andmed:")), QString(), _(QStringLiteral("- Kontod")),
        _(QStringLiteral("- Allkontod")), _(QStringLiteral("- Projektid")), _(QStringLiteral("- Lepingud")) }
                                .join(QLatin1Char('\n')));
    mmHoiatus->setEnabled(false);
    grid->addWidget(mmHoiatus, 4, 1);

    grid->addItem(buttons, 5, 0, 1, 2);
}

int TfmAjatamiseParameetrid::Algoritm() const
{
    for (int i = 0; i < 4; ++i)
        if (rbAlgoritm[i]->isChecked()) return i + 1;
    return 0;
}

TfrAjatamiseSumma *TfmAjatamiseParameetrid::Frame(int index) const
{
    if (index < 0 || index >= FSummad.Count()) return nullptr;
    return static_cast<TfrAjatamiseSumma *>(FSummad[index]->Frame);
}

void TfmAjatamiseParameetrid::MarkSources()
{
    for (int i = 0; i < FSummad.Count(); ++i)
        if (TfrAjatamiseSumma *frame = Frame(i)) FSummad[i]->Allikas = frame->cbAllikas->isChecked();
}

bool TfmAjatamiseParameetrid::CheckParams(QStringList &messages)
{
    const int before = int(messages.size());
    // The base reads what is typed; an empty date is this dialog's concern.
    const bool datesRead = TfmBaasKuupVahe::CheckParams(messages);
    bool datesGiven = true;
    for (const auto &[edit, name] :
        { std::pair<QLineEdit *, QString> { edAlgusKuupaev, _(QStringLiteral("alguskuupäev")) },
            std::pair<QLineEdit *, QString> { edLopuKuupaev, _(QStringLiteral("lõpukuupäev")) } })
        if (edit->text().trimmed().isEmpty())
            datesGiven = CheckDateTextToList(QString(), name, messages, true) && datesGiven;
    if (datesRead && datesGiven && GetEndDate() < GetStartDate())
        messages << _(QStringLiteral("Lõpukuupäev peab olema alguskuupäevast hilisem"));

    int marked = 0;
    for (int i = 0; i < FSummad.Count(); ++i)
        if (TfrAjatamiseSumma *frame = Frame(i); frame && frame->cbAllikas->isChecked()) ++marked;
    if (marked == 0)
        messages << _(QStringLiteral("Vähemalt üks summa peab olema märgitud allikasummaks"));
    else if (marked == FSummad.Count())
        messages << _(QStringLiteral("Kõik summad ei tohi olla märgitud allikasummadeks"));
    if (Algoritm() == 0) messages << _(QStringLiteral("Ajatamise algoritm määramata"));
    return int(messages.size()) == before;
}

namespace desktop
{

std::optional<TAjatamiseTulemus> AskAjatamiskanded(TdmKanne &module, QWidget *owner)
{
    const QDate kandeKuup = module.quKandeHead.FieldByName(QStringLiteral("KANDE_KUUP"))->AsDate();
    vKandeSummad summad(module.quKandeRead, true, module.GetPValKood(0));
    TfmAjatamiseParameetrid dialog(owner, summad, module.quKandeRead);
    dialog.SetStartDate(rtl::toDateTime(kandeKuup));
    if (ui::execModal(&dialog) != ui::mrOk) return std::nullopt;
    const QDate start = rtl::toQDate(dialog.GetStartDate());
    const QDate end = rtl::toQDate(dialog.GetEndDate());
    dialog.MarkSources();
    summad.ValiTasakaalustav();
    return TeeAjatamiskanded(module, summad, start, end, dialog.Algoritm());
}

} // namespace desktop
