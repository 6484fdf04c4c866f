#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/listtransbaas.h"

#include <memory>

class QLabel;
class QLineEdit;
namespace db
{
class Query;
class Transaction;
} // namespace db

// The base of the cash-flow classifier lists: the company's own classes and
// the general ones of every chart kind in the main database. A derived list
// hands its dataset to SetDataSet in its constructor. Searched by the class
// number as typed and a part of the name; the general list shows only the
// classes of its chart kind.
class TfmRVKlassListBaas : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmRVKlassListBaas(QWidget *owner = nullptr);
    TfmRVKlassListBaas(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmRVKlassListBaas() override;

    QLabel *lbID = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edID = nullptr;
    QLineEdit *edNimi = nullptr;

    // True in the company's list; the general list is narrowed to KPlaanId.
    bool IsFirmaList = false;
    // The general list's chart kind; empty until the first query, which
    // takes the open company's. A caller may set it before that.
    QString KPlaanId;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void AddRecord() override;
    void BuildQuery(QStringList &sqlLines) override;

    void edIDChange();

protected:
    void SetQueryParams(db::Query &query) override;
    void AfterRunQuery() override;
    // For a derived list's constructor: the list shows this dataset of the
    // main data module, which gets its designed transaction back when the
    // list goes.
    void UseDataSet(db::Query &dataSet);

private:
    void build();

    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// "Vali lisamiseks rahavoo klassifikaator": the general classes of the
// company's chart kind, from which the company's list picks one to add.
// Only chooses: adding, deleting, editing, printing and export are hidden.
class TfmRVKlassListYld : public TfmRVKlassListBaas
{
    Q_OBJECT

public:
    explicit TfmRVKlassListYld(QWidget *owner = nullptr);
    TfmRVKlassListYld(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    // "YLD_RV_OTSING" while the preference to keep this search is ticked.
    QString GetSettingsSection() override;
    void UpdateButtons() override;

private:
    void build();
};
