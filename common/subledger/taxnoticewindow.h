#pragma once

#include "common/shell/lihtarubaas.h"
#include "common/subledger/taxnoticedata.h"

#include <memory>

class QSplitter;
class QTableView;
class QWidget;

namespace db
{
class DataSetModel;
}

// The monthly tax payment notice "Maksuteatis": the notice lines, the tax
// kinds of the current line and, when lines share a collector and its
// payment data, the collector totals. The main window fills P and runs it.
class TfmMaksuTeatisedAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmMaksuTeatisedAru(TdmTolvarMainData &dm, QWidget *parent = nullptr);
    ~TfmMaksuTeatisedAru() override;

    TdmMaksuTeatis &Data() { return *m_data; }
    TMaksuTeatisParams &P() { return m_data->P; }

    QSplitter *Splitter2 = nullptr;
    QSplitter *splKokku = nullptr;
    QTableView *DBGrid2 = nullptr;
    QTableView *DBGrid3 = nullptr;
    QWidget *panKokku = nullptr;

    // Builds and adds up; an undescribed notice is shown as "Aruande arvutus
    // kirjeldamata" and leaves the window without lines.
    void RunReport() override;
    void SetParams() override;
    void Refresh() override;
    bool PrepareExport(TTxtExporter &exporter) override;
    QString GetDefaultFileName(const QString &extension) override;
    QString GetExportBaseName();
    void RestoreFormPos() override;

private:
    void showColumns();

    std::unique_ptr<TdmMaksuTeatis> m_data;
    db::DataSetModel *m_readModel = nullptr;
    db::DataSetModel *m_kokkuModel = nullptr;
};
