#pragma once

#include "common/shell/lihtarubaas.h"

#include <memory>

class QAction;
class QLabel;
class TdmVDAru;

// The EU sales list's window: the computed rows per buyer, the problem
// column while some row cannot go into the file, the column totals below
// and "Salvesta XML". The window owns the module it is given and frees it
// when it closes.
class TfmVDAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmVDAru(QWidget *parent = nullptr);
    ~TfmVDAru() override;

    QWidget *Panel4 = nullptr;
    QLabel *lbKaupKokku = nullptr;
    QLabel *lbKolmnurktehingKokku = nullptr;
    QLabel *lbTeenusKokku = nullptr;
    QAction *SalvestaXML1 = nullptr;

    // Binds the computed module (null unbinds the grid) and shows its
    // parameters and totals.
    void SetData(std::unique_ptr<TdmVDAru> module);
    TdmVDAru *Data() const { return m_data.get(); }

    void SetParams() override;
    void RunReport() override;
    void Refresh() override;
    void FormClose() override;
    void SalvestaXML1Click();

private:
    std::unique_ptr<TdmVDAru> m_data;
};
