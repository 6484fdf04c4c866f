#pragma once

#include "common/shell/mdibaas.h"

#include <memory>

class QAction;
class QLabel;
class QSplitter;
class QTableView;
class TdmKMAruanne;

namespace db
{
class DataSetModel;
}

// The window of a dimension report: the filter restated, the totals, the
// head rows, the account and currency breakdowns of the selected row when
// the report has them, and the entry rows with their running balance. It
// owns its data module from SetData on and frees it when it closes.
class TfmKMAruanne : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmKMAruanne(QWidget *owner = nullptr);
    ~TfmKMAruanne() override;

    QWidget *Panel1 = nullptr;
    QLabel *lbKuupaev = nullptr;
    QLabel *lbAllkontod = nullptr;
    QLabel *lbValuuta = nullptr;
    QLabel *lbRiik = nullptr;
    QLabel *lblRRmtpFilt = nullptr;
    QLabel *lbKontod = nullptr;
    QLabel *lbProjekt = nullptr;
    QLabel *lbLeping = nullptr;
    QLabel *lbKMKood = nullptr;
    QLabel *lbPVKlass = nullptr;
    QLabel *lbEsitusVal = nullptr;
    QLabel *lbRahavood = nullptr;
    QLabel *lbOkklObklTaklEMTAKFilt = nullptr;

    QWidget *Panel2 = nullptr;
    QLabel *lbASKokku = nullptr;
    QLabel *lbDSum = nullptr;
    QLabel *lbKSum = nullptr;
    QLabel *lbPSKokku = nullptr;
    QLabel *lbLSKokku = nullptr;
    QLabel *lbASPluss = nullptr;
    QLabel *lbPSPluss = nullptr;
    QLabel *lbLSPluss = nullptr;
    QLabel *lbASMiinus = nullptr;
    QLabel *lbPSMiinus = nullptr;
    QLabel *lbLSMiinus = nullptr;

    // The grids share one splitter; a hidden grid takes its handle with it.
    QSplitter *Splitter1 = nullptr;
    QTableView *grAruPais = nullptr;
    QTableView *grKontod = nullptr;
    QTableView *grValuutad = nullptr;
    QTableView *grRead = nullptr;
    db::DataSetModel *dsAruPais = nullptr;
    db::DataSetModel *dsKontod = nullptr;
    db::DataSetModel *dsValuutad = nullptr;
    db::DataSetModel *dsKandeRead = nullptr;
    QAction *Avakanne1 = nullptr; // "Ava kanne", F3

    // Binds the window to the module and takes it over; the same module
    // again does nothing.
    virtual void SetData(TdmKMAruanne *data);
    TdmKMAruanne *GetData() const { return m_data.get(); }
    // The entry of the current entry row; the opening row has none.
    virtual void OpenCurrentEntry();
    // The header lines from the module's filter; the two classifier lines
    // stay in the module for the print.
    virtual void ShowFilters();
    void ShowAruanne();

    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void Refresh() override;
    void FormClose() override;

    void grReadDblClick();

private:
    QTableView *makeGrid(const char *name, db::DataSetModel *&model);

    std::unique_ptr<TdmKMAruanne> m_data;
};
