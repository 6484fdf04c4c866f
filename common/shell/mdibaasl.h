#pragma once

#include "common/shell/lbaasmodule.h"
#include "common/shell/mdibaas.h"

#include <QVariant>
#include <vector>

class QPushButton;
class QWidget;

namespace db
{
class DataSet;
class Transaction;
}

// The MDI window that edits one versioned card or document. Its record
// state (-1 none or closing, 0 browsing, 2 deleted, 3 changing, 5 new) drives
// "&Muuda", "&Salvesta", "Jä&ta" and "&Kustuta"/"&Taasta" and their menu
// items, and each action becomes the module's operation. Closing frees the
// window; the module's transaction is committed when it goes.
class TfmMDIBaasL : public TfmMDIBaas
{
    Q_OBJECT
public:
    TfmMDIBaasL(QWidget *parent, bool newRecord);
    ~TfmMDIBaasL() override;

    QWidget *panButtons = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btKustuta = nullptr;
    QPushButton *btMuuda = nullptr;
    QAction *sepDataFuncBefore = nullptr;
    QAction *mnuSalvesta = nullptr;
    QAction *mnuCancel = nullptr;
    QAction *mnuMuuda = nullptr;
    QAction *mnuKustuta = nullptr;
    // The document's main dataset, and the form's other data sources in
    // component order; OpenData binds them.
    db::DataSet *MasterDataSource = nullptr;
    std::vector<db::DataSet *> DataSources;
    QVariant EmptyKeyValue;

    int RecordState() const { return m_recordState; }
    TLBaasDataModule *DataModule() const { return m_dataModule.get(); }

    // Opens the window's record; derived constructors call it at their end.
    void RefreshRecord();

    // Every derived window makes its module here once (SetDataModule).
    virtual void CreateDataModule() = 0;
    // Hands the window's parameters to the module, opens the record and
    // binds the data sources; true when it is open.
    virtual bool OpenData(bool newRecord) = 0;
    virtual bool NewRecord();
    virtual bool BeginEditRecord();
    virtual bool SaveRecord();
    virtual bool CancelRecord();
    virtual bool DeleteRecord(bool restore);
    virtual void SetRecordState(int state, bool save);
    virtual void UpdateButtons();
    virtual QString GetDeleteMenuCaption(bool restoring, const QString &caption);
    virtual QString GetDeleteQuestion(bool restoring, const QString &question);

    bool FormCloseQuery() override;

    void btOkClick();
    void btCancelClick();
    void btMuudaClick();
    void btKustutaClick();
    // Backspace or Delete without modifiers clears a lookup box.
    void ClearDBLookupOnKeyDown(QObject *sender, int key, Qt::KeyboardModifiers shift);

protected:
    void SetDataModule(std::unique_ptr<TLBaasDataModule> module);
    // Closes the window's frame (and so the window).
    void CloseWindow();

private:
    bool m_newRecord = false;
    int m_recordState = -1;
    std::unique_ptr<TLBaasDataModule> m_dataModule;
};
