#pragma once

// The window "FI aruandesummade mappingud": the open company's formulas of
// the FI report rows, set by dropping the sum links the statement designer
// drags onto the rows.

#include "common/shell/mdibaas.h"

class QLabel;
class QPushButton;
class QTableView;
class TDBGridTextDropTarget;
class TdmFI_Aru_Yld;

namespace db
{
class DataSetModel;
} // namespace db

class TfmFI_AruFirEdit : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmFI_AruFirEdit(QWidget *parent = nullptr);
    ~TfmFI_AruFirEdit() override;

    QTableView *DBGrid2 = nullptr;
    QLabel *lbAruandesummad = nullptr;
    QTableView *FI_AruMainFirMuutGrid = nullptr;
    QPushButton *btSalvesta = nullptr;
    QPushButton *btCancel = nullptr;
    TDBGridTextDropTarget *tdtFI_AruMainFirMuutGrid = nullptr;

    void btSalvestaClick();
    void btCancelClick();
    bool FormCloseQuery() override;
    void FormClose() override;

    // The window of the run, or none.
    static TfmFI_AruFirEdit *Instance();

private:
    TdmFI_Aru_Yld *m_dm = nullptr;
    db::DataSetModel *m_typesModel = nullptr;
    db::DataSetModel *m_mappingModel = nullptr;
    bool m_closingByButton = false;
};
