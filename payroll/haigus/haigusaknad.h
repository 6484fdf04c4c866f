#pragma once

#include "payroll/tooaeg/tooaegaknad.h"

#include <memory>

class QLabel;
class QPushButton;
class QSplitter;
class QTableView;
namespace db
{
class DataSetModel;
}

// "Töövõimetuslehed": the certificates of incapacity for work, edited in
// the grid, with the release periods of the current one below (each saved
// with its contract suspension). "Arvuta hüvitis" writes the employer's
// sick benefit of a sick leave handed to the employer onto a new
// additional pay card; a certificate that has its card shows that card
// instead. One window.
class TfmHaigusLehed : public TfmTooAegListBaas
{
    Q_OBJECT
public:
    explicit TfmHaigusLehed(QWidget *owner = nullptr, int readOnly = 0);
    ~TfmHaigusLehed() override;
    static TfmHaigusLehed *Instance;

    QSplitter *Splitter1 = nullptr;
    QLabel *lblRead = nullptr;
    QTableView *ReadDBGrid = nullptr;
    QPushButton *btLisaRida = nullptr;
    QPushButton *btKustutaRida = nullptr;
    QPushButton *btArvutaHaigusHyvit = nullptr;
    // Beside the button: why it is grey, when the certificate lacks a mark.
    QLabel *lblHyvitisePohjus = nullptr;

    db::DataSetState GetMasterState() override;
    void UpdateButtons(db::DataSetState state) override;
    // A double click on the pay card number opens that card.
    bool OpenDocument(bool isNew) override;
    void btArvutaHaigusHyvitClick();

protected:
    void RowChanged() override;

private:
    db::DataSetModel *m_read = nullptr;
    db::DataSet *m_readSet = nullptr;
    std::weak_ptr<const void> m_readLife;
    int m_readObserver = -1;
};

TfmHaigusLehed *HaigusLehedAken(int readOnly);
