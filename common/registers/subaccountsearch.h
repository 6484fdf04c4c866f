#pragma once

#include "common/registers/chartlist.h"
#include "common/registers/registerdata.h"
#include "common/shell/listtransbaas.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
namespace db
{
class Query;
class Transaction;
} // namespace db

// "Otsi allkonto": a sub-account by number or part of its name over all
// accounts, each number and name once. The finder opens it for a
// sub-account typed without its account; after OK ResultCode is the number
// and ResultName the name, as they stand in the database. The list only
// searches: it adds, changes and deletes nothing and keeps no settings.
//
// It rewrites the main data module's shared sub-account query; the query
// gets its select and transaction back when the list goes.
class TfmAKKontotaList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmAKKontotaList(QWidget *owner = nullptr);
    TfmAKKontotaList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmAKKontotaList() override;

    QLabel *lbNr = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edNr = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    int ShowEditForm() override;
    void BuildQuery(QStringList &sqlLines) override;
    void UpdateButtons() override;

protected:
    void SetQueryParams(db::Query &query) override;
    // The typed texts the select was last built with.
    QString m_number, m_namePattern;

private:
    void build();

    db::Query &m_query;
    registers::TSharedDataSetBinding m_binding;
};

// The same search with each sub-account's account and group, sorted as the
// user orders the columns in lbSorteeri; "&Puhasta" empties the search.
class TfmAKKontotaListEx : public TfmAKKontotaList
{
    Q_OBJECT

public:
    explicit TfmAKKontotaListEx(QWidget *owner = nullptr);
    TfmAKKontotaListEx(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *Label3 = nullptr; // "Sorteeri:"
    QListWidget *lbSorteeri = nullptr;
    QPushButton *btSorteeriUp = nullptr;
    QPushButton *btSorteeriDown = nullptr;

    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void BuildQuery(QStringList &sqlLines) override;

    void btSorteeriUpClick();
    void btSorteeriDownClick();
    // The sort columns as lbSorteeri orders them.
    QStringList SortEntries() const;

private:
    void buildEx();
};

// The chart of accounts register with "&Allkontod", which shows the
// sub-accounts of the current account.
class TfmKontoplaanListAK : public TfmKontoplaanList
{
    Q_OBJECT

public:
    explicit TfmKontoplaanListAK(QWidget *owner = nullptr);
    TfmKontoplaanListAK(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);

    QPushButton *BitBtn1 = nullptr;

    void BitBtn1Click();

private:
    void buildAK();
};
