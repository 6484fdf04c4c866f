#pragma once

#include "common/shell/lihtarubaas.h"

#include <memory>

class QSplitter;
class QTableView;
class TdmSeotudOsaPooledAru;

namespace db
{
class DataSetModel;
}

// The related parties note's window: the parent company and group on top,
// the totals per relation kind in the middle and the partners of the chosen
// kind below. The window owns the module it is given and frees it when it
// closes.
class TfmSeotudOsaPooledAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    TfmSeotudOsaPooledAru(QWidget *parent, const QString &aruTyyp, const QString &caption);
    ~TfmSeotudOsaPooledAru() override;

    QSplitter *Splitter2 = nullptr;
    QTableView *DBGrid2 = nullptr;
    QTableView *DBGrid3 = nullptr;

    // Binds the computed module (null unbinds every grid) and lists its
    // parameters.
    void SetData(std::unique_ptr<TdmSeotudOsaPooledAru> module);
    TdmSeotudOsaPooledAru *Data() const { return m_data.get(); }

    void SetParams() override;
    void RunReport() override;
    void Refresh() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void FormClose() override;

private:
    void bind();
    std::unique_ptr<TdmSeotudOsaPooledAru> m_data;
    db::DataSetModel *m_saldod = nullptr;
    db::DataSetModel *m_partnerid = nullptr;
};

// Makes the related parties note known to the notes' runner, with its
// module and window; a program that runs notes calls it once at start-up.
void InstallRelatedPartiesNote();
