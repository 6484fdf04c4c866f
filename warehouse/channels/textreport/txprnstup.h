#pragma once

// The text printer's setup dialog: the spooler queue or the port device,
// the line settings, the page size and what follows a report. Its texts
// are the printer's own English ones; "TXRepTrans.ini" in the working
// folder (section PrinterSetup) may replace them.

#include <QDialog>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TTXTPrnStup : public QDialog
{
    Q_OBJECT
public:
    explicit TTXTPrnStup(QWidget *parent = nullptr);

    // The print method: 0 the spooler, 1 the port.
    int ItemIndex() const;
    void SetItemIndex(int index);
    // The names, sorted; the combo's text stays what it was.
    static void FillSorted(QComboBox *combo, const QStringList &names);
    // An empty field counts as 0; anything else must be an integer.
    static int FieldValue(const QLineEdit *edit);

    // OK runs the checks first: the first that fails shows its message and
    // the dialog stays open.
    void accept() override;

    QGroupBox *RadioGroup1;
    QRadioButton *RadioGroup1Item0; // "Write to Windows print spooler"
    QRadioButton *RadioGroup1Item1; // "Write directly to port"
    QLabel *Label2;
    QComboBox *PrinterBox;
    QLabel *lblPrinterDataType;
    QComboBox *PrinterDataType;
    QLabel *Label1;
    QComboBox *PortBox;
    QLabel *lblPortMode;
    QLineEdit *PortMode;
    QCheckBox *TransBox;
    QLabel *Label3;
    QLineEdit *LinesEdit;
    QLabel *Label4;
    QLineEdit *ColsEdit;
    QCheckBox *EmptyPageBox;
    QLabel *Label5;
    QLineEdit *LinesAfterEdit;
    QPushButton *BitBtn3; // OK
    QPushButton *BitBtn4; // Cancel

private:
    void RadioGroup1Click();
    void LinesEditChange();
    bool CheckValues();
    void Translate();
};
