#pragma once

// The windows of the group-reporting export: the month of a run and the
// settings.

#include "common/declarations/groupexport.h"
#include "common/declarations/periodcontrols.h"

#include <vector>

class QButtonGroup;
class QLineEdit;
class QPushButton;
class QTableWidget;
class QTabWidget;

// The month of a run. It proposes the month before the one in which it was
// first opened during the program run, and keeps proposing that month.
class TfmRMSAruSaksaParams : public TfmKuuAruParBaas
{
    Q_OBJECT
public:
    explicit TfmRMSAruSaksaParams(QWidget *owner = nullptr);
    ~TfmRMSAruSaksaParams() override;

    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    void btOkClick();
};

// The settings: the account mapping, the calculation parameters and the
// general ones. A changed mapping row is saved when the cell is left, the
// parameters when the dialog closes with OK.
class TfmRMSAruSaksaSetup : public QDialog
{
    Q_OBJECT
public:
    TfmRMSAruSaksaSetup(TdmRMSAruSaksa &module, QWidget *owner = nullptr);
    ~TfmRMSAruSaksaSetup() override;

    QTabWidget *pcLehed = nullptr;
    QTableWidget *dgrKontoMap = nullptr;
    QLineEdit *edClientId = nullptr, *edDefaultObjkl = nullptr, *edReKontod = nullptr, *edPaKontod = nullptr,
              *edHrKontod = nullptr, *edProOmaArtGrupid = nullptr, *edReKontodNeg = nullptr,
              *edFtpHost = nullptr, *edFtpUser = nullptr;
    QButtonGroup *rgTargetType = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    void btOkClick();

private:
    void kontoMapChanged(int row, int column);

    TdmRMSAruSaksa &m_module;
    std::vector<TRmsKontoMap> m_map;
    QString m_previousClientId;
    bool m_filling = false;
};

// Installs the period dialog and the settings dialog for the export module.
void InstallGroupReportingWindows();
