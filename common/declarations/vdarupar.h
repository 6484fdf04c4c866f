#pragma once

// The period of a monthly declaration: month, year and presentation
// currency, and whether to look at the result first. The EU sales list's
// command keeps one dialog for the program run; the VAT return's command
// makes its own each time, captioned "KMD", with the check box switching the
// annex threshold and no currency.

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

class TfmVDAruPar : public QDialog
{
    Q_OBJECT
public:
    // Proposes the month before today's and the base currency of its last
    // day.
    explicit TfmVDAruPar(QWidget *owner = nullptr);
    ~TfmVDAruPar() override;

    QLabel *lblKuu = nullptr;
    QComboBox *cbKuu = nullptr; // "" and "1" to "12": the index is the month
    QLabel *lblAasta = nullptr;
    QSpinBox *AastaUpDown = nullptr;
    QLineEdit *edAasta = nullptr; // the up-down's own edit
    QWidget *panEsitusValuuta = nullptr;
    QLabel *lblEsitusVal = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;
    QCheckBox *cbNaita = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    // cbNaita as it was when OK was accepted.
    bool NaitaEelvaadet = true;

    int GetKuu() const; // 0: none
    void SetKuu(int month);
    // A text that is no number raises EConvertError.
    int GetAasta() const;
    void SetAasta(int year);
    QString GetEsitusValuuta() const;
    void SetEsitusValuuta(const QString &currency);

    // A missing month or year: "Periood väärtustamata" and the dialog stays.
    void btOkClick();

protected:
    void showEvent(QShowEvent *event) override;
};
