#pragma once

#include "common/shell/listtransbaas.h"

#include <QString>

class QLabel;
class QLineEdit;
class QPushButton;
namespace db
{
class Query;
class Transaction;
} // namespace db

// The sub-accounts one account can use: the finder's sub-account choice, and
// where sub-accounts are added, renamed (across the whole group), deleted
// with a replacement and linked to employee cards. The grid shows the main
// data module's shared sub-account query, so only one list is open at a
// time; the finder closes the query when the list is gone.
class TfmAllkontoList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmAllkontoList(QWidget *owner = nullptr);
    TfmAllkontoList(QWidget *owner, int readOnly, const QString &accountName, const QString &accountNr,
        bool registerMode, db::Transaction *transaction);

    QString AccountNr;
    QString AccountName;
    // Offered as the name of a sub-account added here.
    QString ProposedName;

    QLabel *Label1 = nullptr; // "Konto:"
    QLabel *lbKonto = nullptr; // the account's number and name
    QLabel *Label2 = nullptr;
    QLineEdit *edNr = nullptr;
    QLabel *Label3 = nullptr;
    QLineEdit *edNimi = nullptr;
    QPushButton *btIsikuKaart = nullptr;

    // The account's sub-account group, read once in the list's transaction
    // (-1 when the account does not exist).
    int GetAccountGroup();
    // Stores the group as known; the employee-card link is offered only for
    // the persons' group in a writable list.
    void SetAccountGroup(int group);
    // "Konto:" and the account label, as the opener asks.
    void ShowAccountLabel(bool show);

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    // Renames the current sub-account on every account of its group; 1 when
    // it was renamed.
    int EditRecord() override;
    int ShowEditForm() override;
    void AddRecord() override;
    void DeleteRecord() override;
    void UpdateButtons() override;
    void BuildQuery(QStringList &sqlLines) override;

    void btIsikuKaartClick();

protected:
    // For lists over another query of the same shape.
    TfmAllkontoList(QWidget *owner, db::Query *dataSet, int readOnly, const QString &accountName,
        const QString &accountNr, bool registerMode, db::Transaction *transaction);

    void SetQueryParams(db::Query &query) override;
    void AfterRunQuery() override;

    // The current row's number (0 when the list has none) and name.
    int CurrentNumber() const;
    QString CurrentName() const;

private:
    void build(db::Query *dataSet);

    int m_accountGroup = -1;
    bool m_accountGroupKnown = false;
    // The search values the select was last built with.
    QString m_searchNumber;
    QString m_searchName;
};

// The replacement of a sub-account being deleted: the same list, read-only,
// over the main data module's replacement query; it only chooses, and stores
// nothing for the account.
class TfmAllkontoAsendamiseksList : public TfmAllkontoList
{
    Q_OBJECT

public:
    explicit TfmAllkontoAsendamiseksList(QWidget *owner = nullptr);
    TfmAllkontoAsendamiseksList(QWidget *owner, int readOnly, const QString &accountName,
        const QString &accountNr, bool registerMode, db::Transaction *transaction);

    // The chosen sub-account's number; -1 until one is chosen.
    int ChosenNumber = -1;

    void StoreSelection() override;
    void UpdateButtons() override;
};
