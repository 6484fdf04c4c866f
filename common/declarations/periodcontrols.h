#pragma once

// The month, year and presentation-currency controls that the declarations'
// period dialogs share: a return is asked for one calendar month.

#include <QDate>
#include <QDialog>
#include <QString>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;
class TDBLookupComboBox;

// The month a period dialog proposes: the one before today's, as its last
// day.
QDate ProposedMonthEnd();

// The base of the declarations' period dialogs: the month ("Kuu" as "" and
// "1" to "12", so that the index is the month and 0 none), the year (an
// up-down from 0 to 9999 without digit grouping, whose own edit is
// "edAasta") and the presentation currency (the panel "panEsitusValuuta"
// with "Esitusval:", key and list VAL_KOOD, drop-down 180 wide; the caller
// fills its list), with their getters. The controls exist once the
// constructor has run; the derived dialog lays them out.
class TfmKuuAruParBaas : public QDialog
{
    Q_OBJECT
public:
    explicit TfmKuuAruParBaas(QWidget *owner = nullptr);
    ~TfmKuuAruParBaas() override;

    QComboBox *cbKuu = nullptr; // "" and "1" to "12": the index is the month
    QSpinBox *AastaUpDown = nullptr;
    QLineEdit *edAasta = nullptr; // the up-down's own edit
    QWidget *panEsitusValuuta = nullptr;
    QLabel *lblEsitusVal = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;

    int GetKuu() const; // 0: none
    void SetKuu(int month);
    // A text that is no number raises EConvertError.
    int GetAasta() const;
    void SetAasta(int year);
    QString GetEsitusValuuta() const;
    void SetEsitusValuuta(const QString &currency);
};
