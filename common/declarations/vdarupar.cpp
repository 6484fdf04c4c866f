/*
 * Builds a period dialog in code and fills it with a proposed month, year and currency before it
 * is first shown. The month, year and currency controls come from the base class and exist before
 * this constructor places them among its own labels, check box and buttons. OK runs btOkClick,
 * which accepts only a complete period and keeps the check box state for the caller, while Cancel
 * rejects at once. The currency list is bound both in the constructor and on every show, so a
 * dialog that is kept follows the company now open.
 */
#include "common/declarations/vdarupar.h"

#include "common/declarations/periodcontrols.h"

#include "common/dbcore/maindata.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "common/shell/language.h"
#include "platform/ui/uiservice.h"

#include <QAbstractItemView>
#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSpinBox>
#include <QVBoxLayout>

namespace
{

template <class W> W *vdNamed(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

} // namespace

TfmVDAruPar::TfmVDAruPar(QWidget *owner)
    : TfmKuuAruParBaas(owner)
{
    setObjectName(QStringLiteral("fmVDAruPar"));
    setWindowTitle(QStringLiteral("VD"));

    lblKuu = vdNamed(new QLabel(_(QStringLiteral("Kuu")), this), "lblKuu");
    lblKuu->setBuddy(cbKuu);
    lblAasta = vdNamed(new QLabel(_(QStringLiteral("Aasta")), this), "lblAasta");
    lblAasta->setBuddy(AastaUpDown);

    cbNaita = vdNamed(new QCheckBox(_(QStringLiteral("Näita eelvaadet")), this), "cbNaita");
    cbNaita->setChecked(true);

    btOk = vdNamed(new QPushButton(QStringLiteral("&Ok"), this), "btOk");
    btOk->setDefault(true);
    btCancel = vdNamed(new QPushButton(_(QStringLiteral("&Loobu")), this), "btCancel");
    btCancel->setAutoDefault(false);

    auto *grid = new QGridLayout;
    grid->addWidget(lblKuu, 0, 0);
    grid->addWidget(cbKuu, 0, 1);
    grid->addWidget(lblAasta, 0, 2);
    grid->addWidget(AastaUpDown, 0, 3);
    grid->addWidget(panEsitusValuuta, 1, 0, 1, 4);
    grid->addWidget(cbNaita, 2, 0, 1, 4);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btOk);
    buttons->addWidget(btCancel);
    auto *layout = new QVBoxLayout(this);
    layout->addLayout(grid);
    layout->addStretch();
    layout->addLayout(buttons);

    // An exception must not travel out of a slot into Qt's event loop, so it is caught and shown
    // here.
    connect(btOk, &QPushButton::clicked, this, [this] {
        try {
            btOkClick();
        } catch (...) {
            ui::showCurrentException();
        }
    });
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);

    // The list is filled before a currency is set below; without main data no currency is
    // proposed.
    if (dmMainData) cbEsitusValuuta->ListSource = dmMainData->tamEsitusValuutaLU.get();
    cbEsitusValuuta->reloadList();
    // One date gives all three values: 31.12.2023 sets month 12, year 2023 and the base currency
    // of that day.
    const QDate day = ProposedMonthEnd();
    SetKuu(day.month());
    SetAasta(day.year());
    if (dmMainData) SetEsitusValuuta(dmMainData->GetBaseCurrency(day));
}

TfmVDAruPar::~TfmVDAruPar() = default;

void TfmVDAruPar::showEvent(QShowEvent *event)
{
    // The currencies are read again when a company opens.
    if (dmMainData) cbEsitusValuuta->ListSource = dmMainData->tamEsitusValuutaLU.get();
    cbEsitusValuuta->reloadList();
    QDialog::showEvent(event);
}

void TfmVDAruPar::btOkClick()
{
    // Zero stands for an unset value. Returning before accept also leaves NaitaEelvaadet
    // unchanged.
    if (GetKuu() == 0 || GetAasta() == 0) {
        ui::ShowMessage(_(QStringLiteral("Periood väärtustamata")));
        return;
    }
    NaitaEelvaadet = cbNaita->isChecked();
    accept();
}
