#pragma once

#include "payroll/tooaeg/tooaegaknad.h"

class QCheckBox;
class QPushButton;
class QTableView;
class TdmPuhkTasuEraldised;
namespace db
{
class DataSetModel;
}

// "Puhkusetasu eraldised": the vacation-pay accruals of the open company by
// person and period, with the rows of the current accrual below. The
// computed columns are read-only; the days, the currency and the row
// amounts may be corrected by hand. "Konteeri" posts the list or the
// current accrual; deleting an accrual cancels its journal entry first and
// keeps the accrual when the journal refuses. One window.
class TfmPuhkTasuEraldised : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmPuhkTasuEraldised(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmPuhkTasuEraldised() override;
    static TfmPuhkTasuEraldised *Instance;

    QPushButton *btKonteeri = nullptr;
    QTableView *ReadDBGrid = nullptr;
    TEditBtn *edPalgaPerFilt = nullptr;
    QCheckBox *cbVajaKonteerida = nullptr;

    bool ConfirmDelete() override;
    void UpdateButtons(db::DataSetState state) override;
    void btKonteeriClick();

protected:
    void AddConditions(TMySQLDataSetFilter &filter) override;
    void RestoreConditions(TMySQLDataSetFilter &filter) override;

private:
    TdmPuhkTasuEraldised &m_data;
    db::DataSetModel *m_read = nullptr;
};

// The window of the open company, made on first use.
TfmPuhkTasuEraldised *PuhkTasuEraldisedAken(int readOnly);
