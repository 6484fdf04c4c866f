#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/listbaas.h"
#include "common/shell/listtransbaas.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
namespace db
{
class Query;
class Transaction;
} // namespace db

// The company's chart of accounts (the main data module's quFKontoplaan),
// searched by number, name and type. Accounts are changed and deleted here
// but never typed in: a new account is always copied from the general chart
// the company's chart is based on, together with the accounts that depend on
// it there, so that the company's chart stays a subset of the general one.
//
// The list binds the shared chart dataset to the transaction it is given;
// when the list goes, the dataset gets back the one it was designed with.
class TfmKontoplaanList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmKontoplaanList(QWidget *owner = nullptr);
    TfmKontoplaanList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);
    ~TfmKontoplaanList() override;

    QLabel *lbID = nullptr;
    QLabel *lbNimi = nullptr;
    QLabel *lbTyyp = nullptr;
    QLineEdit *edID = nullptr;
    QLineEdit *edNimi = nullptr;
    QLineEdit *edTyyp = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    // Copies an account from the general chart through TfmValiKonto.
    void AddRecord() override;
    // TfmFirmaKonto for a user signed in as an accountant, TfmFirmaKontoMuut
    // (which also regroups and reclassifies) for the others.
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();

    db::Query &m_chart;
    registers::TSharedDataSetBinding m_binding;
    // The typed texts the select was last built with; they are bound as its
    // parameters.
    QString m_number, m_name, m_type;
};

// The accounts of a general chart of the common database (the main data
// module's quValiKonto in trValiKonto), to choose one from: the chart list
// copies the chosen one into the company, the finder hands it back.
class TfmValiKonto : public TfmListBaas
{
    Q_OBJECT

public:
    explicit TfmValiKonto(QWidget *owner = nullptr);

    // The general chart to choose from: the open company's at construction.
    QString ChartId;

    QLabel *lbNr = nullptr;
    QLabel *lbTyyp = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edNr = nullptr;
    QLineEdit *edTyyp = nullptr;
    QLineEdit *edNimi = nullptr;

    db::Query &quValiKonto;

    void DoSearch(QObject *sender) override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    // The chart is always shown in number order.
    void SortByField(const QString &fieldName) override;

private:
    QString m_type, m_name;
};
