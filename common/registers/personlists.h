#pragma once

#include "common/shell/listtransbaas.h"

#include <memory>

class QLabel;
class QLineEdit;
namespace db
{
class Query;
class Transaction;
} // namespace db
namespace registers
{
class TSharedDataSetBinding;
}

// The choice lists of two classifiers of the employee cards. The finder
// opens them read-only with its transaction and reads the chosen row; their
// searches are not kept between runs.

// "Haridustasemed": the education levels, searched by the whole code and a
// part of the name. Chosen: ResultCode HARID_TASE_KOOD, ResultName
// HARID_TASE_NIMI.
class TfmHaridusTasemedList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmHaridusTasemedList(QWidget *owner = nullptr);
    TfmHaridusTasemedList(QWidget *owner, int readOnly, db::Transaction *transaction);
    ~TfmHaridusTasemedList() override;

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    void BuildQuery(QStringList &sqlLines) override;

    void edKoodChange();

private:
    void build();

    db::Query &DataSet;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// "Ametid": the occupations with their types, searched by the whole type
// code and a part of the type's or the occupation's name. Chosen:
// ResultCode AMET_KOOD (the type code), ResultName AMET_NIMI and AmetId.
class TfmAmetidList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmAmetidList(QWidget *owner = nullptr);
    TfmAmetidList(QWidget *owner, int readOnly, db::Transaction *transaction);
    ~TfmAmetidList() override;

    QLabel *lbNimi = nullptr;
    QLabel *lbKood = nullptr;
    QLineEdit *edNimi = nullptr;
    QLineEdit *edKood = nullptr;

    int AmetId = 0; // the chosen occupation; 0 before a choice

    void StoreSelection() override;
    void RegisterSortSettings() override;
    void BuildQuery(QStringList &sqlLines) override;

    void edKoodChange();

private:
    void build();

    db::Query &DataSet;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};
