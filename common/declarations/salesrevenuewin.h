#pragma once

#include "common/declarations/notesbasewin.h"

class QLabel;
class TdmMyygiTuluAru;

namespace db
{
class DataSetModel;
}

// The sales revenue note's window: the four breakdowns one above the other,
// each under a header with its AP and VP totals.
class TfmMyygiTuluAru : public TfmXbrlLisaBaas
{
    Q_OBJECT
public:
    // The type text becomes the window's link name.
    TfmMyygiTuluAru(QWidget *parent, const QString &aruTyyp, const QString &caption);
    ~TfmMyygiTuluAru() override;

    QWidget *Panel2 = nullptr, *Panel3 = nullptr, *Panel4 = nullptr, *Panel5 = nullptr;
    QWidget *Panel6 = nullptr, *Panel7 = nullptr, *Panel8 = nullptr;
    QTableView *DBGrid2 = nullptr, *DBGrid3 = nullptr, *DBGrid4 = nullptr;
    QLabel *lbElSiseKokkuAP = nullptr, *lbElSiseKokkuVP = nullptr;
    QLabel *lbElValjaKokkuAP = nullptr, *lbElValjaKokkuVP = nullptr;
    QLabel *lbTaklKokkuAP = nullptr, *lbTaklKokkuVP = nullptr;
    QLabel *lbEMTAKKokkuAP = nullptr, *lbEMTAKKokkuVP = nullptr;

    TdmMyygiTuluAru *Data() const;

    // The base's lines, a comparison that is missing said so, and the
    // totals of the four breakdowns.
    void SetParams() override;
    void RunReport() override;
    // The text export takes the focused or the topmost grid itself.
    bool PrepareExport(TBaasTxtExport &exporter) override;

protected:
    void BindData(TdmXbrlLisaBaas *module) override;

private:
    db::DataSetModel *m_model2 = nullptr, *m_model3 = nullptr, *m_model4 = nullptr;
};

// Makes the sales revenue note known to the notes' runner, with its module
// and window.
void InstallSalesRevenueNote();
