#pragma once

#include "common/shell/listtransbaas.h"

#include <QString>
#include <functional>

class QLabel;
class QLineEdit;
namespace db
{
class DataSet;
class Query;
class Transaction;
}

// A caller's two-column dataset (a code and a second value) edited in a
// grid, rows added and changed through the code-and-name edit form.
class TfmLihtEditList : public TfmListTransBaas
{
    Q_OBJECT
public:
    // Moves to the first row whose code equals locateCode (ignoring case)
    // when one is given, else stays on the dataset's current row.
    TfmLihtEditList(QWidget *owner, db::DataSet *dataSet, const QString &caption, const QString &codeField,
        const QString &secondField, const QString &locateCode, bool codeEditable);

    QString FCodeField;
    QString FSecondField;
    bool FCodeEditable = false;
    db::DataSet *DataSource1 = nullptr;

    void StoreSelection() override;
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;
    // Typing a character on the grid opens the quick search with it
    // (GridQuickSearchKeyPress); true when the key was taken.
    bool DBGrid1KeyPress(const QString &typed);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// The designed statements of ARU_TIITEL to choose one from, in the common or
// the company database.
class TfmValiAru : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmValiAru(QWidget *owner = nullptr);
    // The company database: the caller's query and transaction.
    TfmValiAru(QWidget *owner, db::Query *dataSource, db::Transaction *transaction, bool listMode, bool flag);
    // The common database, restricted to one chart of accounts.
    TfmValiAru(QWidget *owner, db::Query *dataSource, db::Transaction *transaction, bool listMode, bool flag,
        const QString &chartKey);

    bool FChartRestricted = false;
    QString FChartKey;
    bool FFlag = false;
    int FAruId = 0;

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edNimi = nullptr;
    QLineEdit *edSisu = nullptr;

    // The collation clause of the dataset's connection (" COLLATE ..."); the
    // main data module installs it.
    static std::function<QString()> CollateClause;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    int ShowEditForm() override;
    void AddRecord() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build(db::Query *dataSource);

    // The typed texts the select was last built with; they are bound as
    // its parameters.
    QString m_searchName;
    QString m_searchContent;
};
