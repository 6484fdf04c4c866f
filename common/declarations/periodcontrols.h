#pragma once

// The month, year and presentation-currency controls that the declarations'
// period dialogs share: a return is asked for one calendar month.

#include <QDate>

class QComboBox;
class QLabel;
class QLineEdit;
class QSpinBox;
class QWidget;
class TDBLookupComboBox;

// "Kuu" as "" and "1" to "12", so that the index is the month and 0 none;
// "Aasta" as an up-down from 0 to 9999 without digit grouping, whose own
// edit is named "edAasta".
void MakeMonthYearControls(QWidget *owner, QComboBox *&cbKuu, QSpinBox *&AastaUpDown, QLineEdit *&edAasta);

// The panel "panEsitusValuuta" with "Esitusval:" and the currency box
// (key and list VAL_KOOD, drop-down 180 wide); the caller fills its list.
QWidget *MakePresentationCurrencyPanel(
    QWidget *owner, QLabel *&lblEsitusVal, TDBLookupComboBox *&cbEsitusValuuta);

// The month a period dialog proposes: the one before today's, as its last
// day.
QDate ProposedMonthEnd();
