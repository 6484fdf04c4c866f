#pragma once

// The company's assets: the list "Põhivara kaardid" with their values,
// which opens cards and starts acquisitions, and the search "Põhivara
// otsing", the finder's choice of an asset for a field.

#include "common/shell/listtransbaas.h"
#include "common/shell/mdilistbaas.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class TEditBtn;

class TfmPohiVaradList : public TfmMDIListBaas
{
    Q_OBJECT
public:
    explicit TfmPohiVaradList(QWidget *owner = nullptr);
    ~TfmPohiVaradList() override;

    // The one list window while it exists.
    static TfmPohiVaradList *Instance;

    QLineEdit *edID = nullptr;
    QLineEdit *edNimi = nullptr;
    TEditBtn *edPV_GR_KOOD = nullptr;
    QLineEdit *edJAAKVAARTUS_K = nullptr;
    QCheckBox *cbAinultKehtivad = nullptr;

    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;

private:
    int m_captions = 0;
};

class TfmOtsiPohiVaraMod : public TfmListTransBaas
{
    Q_OBJECT
public:
    TfmOtsiPohiVaraMod(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;
    QCheckBox *cbAinultKehtivad = nullptr;
    // The chosen asset's resource unit.
    QString ResultExtra;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    void ClearSearch() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetQueryParams(db::Query &query) override;
};
