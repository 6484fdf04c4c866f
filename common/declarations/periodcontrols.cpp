/*
 * Builds the month, year and currency controls of a period dialog and converts between them and
 * plain values. The constructor fills the dialog's public pointers through two helpers; the
 * getters and setters work on those controls directly, so no second copy of a value can fall out
 * of step.
 */
#include "common/declarations/periodcontrols.h"

#include "common/shell/conversions.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datekeywords.h"
#include "common/shell/language.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QSpinBox>

namespace
{

void MakeMonthYearControls(QWidget *owner, QComboBox *&cbKuu, QSpinBox *&AastaUpDown, QLineEdit *&edAasta)
{
    cbKuu = new QComboBox(owner);
    cbKuu->setObjectName(QStringLiteral("cbKuu"));
    cbKuu->addItem(QString());
    for (int m = 1; m <= 12; ++m)
        cbKuu->addItem(QString::number(m));
    AastaUpDown = new QSpinBox(owner);
    AastaUpDown->setObjectName(QStringLiteral("AastaUpDown"));
    AastaUpDown->setRange(0, 9999);
    AastaUpDown->setGroupSeparatorShown(false);
    // The spin box makes and owns this edit itself, so it is looked up rather than created.
    edAasta = AastaUpDown->findChild<QLineEdit *>();
    edAasta->setObjectName(QStringLiteral("edAasta"));
}

QWidget *MakePresentationCurrencyPanel(
    QWidget *owner, QLabel *&lblEsitusVal, TDBLookupComboBox *&cbEsitusValuuta)
{
    auto *panel = new QWidget(owner);
    panel->setObjectName(QStringLiteral("panEsitusValuuta"));
    lblEsitusVal = new QLabel(_(QStringLiteral("Esitusval:")), panel);
    lblEsitusVal->setObjectName(QStringLiteral("lblEsitusVal"));
    cbEsitusValuuta = new TDBLookupComboBox(panel);
    cbEsitusValuuta->setObjectName(QStringLiteral("cbEsitusValuuta"));
    cbEsitusValuuta->KeyField = QStringLiteral("VAL_KOOD");
    cbEsitusValuuta->ListField = QStringLiteral("VAL_KOOD");
    cbEsitusValuuta->view()->setMinimumWidth(180);
    lblEsitusVal->setBuddy(cbEsitusValuuta);
    auto *row = new QHBoxLayout(panel);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(lblEsitusVal);
    row->addWidget(cbEsitusValuuta);
    row->addStretch();
    return panel;
}

} // namespace

QDate ProposedMonthEnd()
{
    const QDate today = Today();
    // On 15 March 2024 this is 1 March less a day, 29 February 2024. In January it falls on 31
    // December of the year before without a special case.
    return QDate(today.year(), today.month(), 1).addDays(-1);
}

TfmKuuAruParBaas::TfmKuuAruParBaas(QWidget *owner)
    : QDialog(owner)
{
    MakeMonthYearControls(this, cbKuu, AastaUpDown, edAasta);
    panEsitusValuuta = MakePresentationCurrencyPanel(this, lblEsitusVal, cbEsitusValuuta);
}

TfmKuuAruParBaas::~TfmKuuAruParBaas() = default;

int TfmKuuAruParBaas::GetKuu() const
{
    // A combo box without a selection has index -1, which counts as no month.
    return qMax(cbKuu->currentIndex(), 0);
}

void TfmKuuAruParBaas::SetKuu(int month)
{
    // A month outside 0 to 12 clears the selection, and GetKuu then answers 0.
    cbKuu->setCurrentIndex(month);
}

int TfmKuuAruParBaas::GetAasta() const
{
    // Read from the text, not from the spin box's value, so an emptied edit reaches the check.
    return StrToIntChecked(edAasta->text());
}

void TfmKuuAruParBaas::SetAasta(int year)
{
    // The spin box clamps to its range: 10000 becomes 9999.
    AastaUpDown->setValue(year);
}

QString TfmKuuAruParBaas::GetEsitusValuuta() const
{
    return cbEsitusValuuta->KeyText();
}

void TfmKuuAruParBaas::SetEsitusValuuta(const QString &currency)
{
    cbEsitusValuuta->setKeyText(currency);
}
