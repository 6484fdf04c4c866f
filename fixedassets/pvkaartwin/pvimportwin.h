#pragma once

// "Põhivara import": the file of the company's asset register, its format,
// the transaction kind of the opening acquisitions and the transition day,
// in one window; the rows are read and checked before anything is made.

#include <QDialog>
#include <memory>

class QComboBox;
class QLineEdit;
class QPushButton;
class QSpinBox;
class TEditBtn;
class TdmPohivaradImp;

class TdlgPohivaradImport : public QDialog
{
    Q_OBJECT
public:
    explicit TdlgPohivaradImport(QWidget *owner = nullptr);
    ~TdlgPohivaradImport() override;

    std::unique_ptr<TdmPohivaradImp> Imp;
    TEditBtn *edFail = nullptr;
    QSpinBox *spPaiseRida = nullptr;
    QPushButton *btSeadistus = nullptr;
    QComboBox *cbTehLiik = nullptr;
    QLineEdit *edKuupaev = nullptr;
    QPushButton *btImpordi = nullptr;
    QPushButton *btSulge = nullptr;
    // How many assets the last run made.
    int Loodud = 0;

    // Reads, checks and creates; the faults are shown together at the end.
    void Impordi();

private:
    void valiFail();
    void seadista();
};
