#pragma once

// The period of a monthly declaration: month, year and presentation
// currency, and whether to look at the result first. The EU sales list's
// command keeps one dialog for the program run; the VAT return's command
// makes its own each time, captioned "KMD", with the check box switching the
// annex threshold and no currency.

#include "common/declarations/periodcontrols.h"

#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QSpinBox;
class QWidget;
class TDBLookupComboBox;

class TfmVDAruPar : public TfmKuuAruParBaas
{
    Q_OBJECT
public:
    // Proposes the month before today's and the base currency of its last
    // day.
    explicit TfmVDAruPar(QWidget *owner = nullptr);
    ~TfmVDAruPar() override;

    QLabel *lblKuu = nullptr;
    QLabel *lblAasta = nullptr;
    QCheckBox *cbNaita = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    // cbNaita as it was when OK was accepted.
    bool NaitaEelvaadet = true;

    // A missing month or year: "Periood väärtustamata" and the dialog stays.
    void btOkClick();

protected:
    void showEvent(QShowEvent *event) override;
};
