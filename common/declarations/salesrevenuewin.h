#pragma once

#include "common/shell/lihtarubaas.h"

#include <memory>

class QLabel;
class TdmMyygiTuluAru;

namespace db
{
class DataSetModel;
}

// The sales revenue note's window: the four breakdowns one above the other,
// each under a header with its AP and VP totals. The window owns the module
// it is given and frees it when it closes.
class TfmMyygiTuluAru : public TfmLihtAruBaas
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

    // Binds the four grids to the module's tables (a null module unbinds
    // them and shows nothing more) and fills the parameters and totals.
    void SetData(std::unique_ptr<TdmMyygiTuluAru> module);
    TdmMyygiTuluAru *Data() const { return m_data.get(); }

    void SetParams() override;
    void RunReport() override;
    void Refresh() override;
    void FormClose() override;
    // The text export takes the focused or the topmost grid itself.
    bool PrepareExport(TBaasTxtExport &exporter) override;

private:
    void bind(bool on);

    std::unique_ptr<TdmMyygiTuluAru> m_data;
    db::DataSetModel *m_model2 = nullptr, *m_model3 = nullptr, *m_model4 = nullptr;
};
