#pragma once

#include "common/shell/lihtarubaas.h"

#include <memory>

class TdmTytarSidusAru;

// The subsidiaries' or associates' note in a grid, every field of the
// note's table in its order and titled by its name. The window owns the
// module it is given and frees it when it closes; its link name is the
// note's type.
class TfmTytarSidusAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    TfmTytarSidusAru(QWidget *parent, const QString &aruTyyp, const QString &caption);
    ~TfmTytarSidusAru() override;

    // Binds the computed module (null unbinds the grid and leaves the
    // parameter list empty).
    void SetData(std::unique_ptr<TdmTytarSidusAru> module);
    TdmTytarSidusAru *Data() const { return m_data.get(); }

    void SetParams() override;
    void RunReport() override;
    void Refresh() override;
    void FormClose() override;

private:
    std::unique_ptr<TdmTytarSidusAru> m_data;
};
