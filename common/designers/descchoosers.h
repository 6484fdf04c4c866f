#pragma once

// Choosers of stored descriptions (posting descriptions, screen forms, print
// forms).
//
// The own/general choosers show the company's and the common database's
// rows on two tabs and tell which place and row was chosen, and whether the
// user asked for a company copy of a common row; they copy nothing
// themselves. The "Vali" lists pick, or add, the row of one database that
// an editor saves a description into "under a name".

#include "common/shell/codelist.h"

#include <QDialog>
#include <QString>
#include <QStringList>

#include <memory>

class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;

namespace db
{
class DataSet;
class DataSetModel;
class Query;
class Transaction;
}

// Modal; the caller reads the results after exec (through the UI service).
class TfmBaasOmaYld : public QDialog
{
    Q_OBJECT
public:
    // Only creates the window.
    explicit TfmBaasOmaYld(QWidget *owner);
    ~TfmBaasOmaYld() override;

    // Looks the id up exactly in the common list (place 1) or the company
    // list (place 2) and shows its tab when found; nothing for an id of 0 or
    // less or another place.
    void LocateCurrent(int id, int place);

    // --- results
    QString KeyFieldName;
    QString NameFieldName; // empty: the name is not taken
    QString NameCaption; // the name column's title
    int ChosenId = 0;
    QString ChosenName;
    int ChosenPlace = 0; // 1 common, 2 company
    bool CopyWanted = false;
    int ListValue = 0; // the document class; the chart filter switch
    bool BuildingCommon = false; // while the common list's SQL is built

    // --- components
    QTabWidget *PageControl1 = nullptr;
    QWidget *tsOma = nullptr; // "Oma andmebaas"
    QWidget *tsYld = nullptr; // "Üldine andmebaas"
    db::Query *quOmaAndmed = nullptr;
    db::Query *quYldAndmed = nullptr;
    db::DataSetModel *dsOmaAndmed = nullptr;
    db::DataSetModel *dsYldAndmed = nullptr;
    QTableView *gridOma = nullptr;
    QTableView *gridYld = nullptr;
    QPushButton *btOmaKasuta = nullptr;
    QPushButton *btOmaLoobu = nullptr;
    QPushButton *btYldKasuta = nullptr;
    QPushButton *btYldLoobu = nullptr;
    QPushButton *btKopeeri = nullptr; // "Kopeeri endale ja kasuta"

    // --- virtual operations
    virtual void BuildSelect(QStringList &sql) = 0;
    virtual void TakeChoice(db::DataSet &dataSet);

    // --- handlers
    void btOmaKasutaClick();
    void btYldKasutaClick();
    void btKopeeriClick();
    void btLoobuClick();
    // A printable character typed on a grid opens the quick search with it;
    // true when taken.
    bool QuickSearchOnGridKeyPress(QTableView *grid, const QString &typed);

protected:
    // Binds the lists to the caller's transactions, builds the company and
    // then the common SQL and opens the common list, then the company list.
    // The derived constructors call it once their settings are in place.
    void OpenLists(db::Transaction *common, db::Transaction *company);
    // The chart kind bound into the common list's filter; empty: no filter.
    QString CommonChartKind;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<db::Query> m_oma;
    std::unique_ptr<db::Query> m_yld;
};

// "Konteeringukirjeldused". With the chart filter switched on and a company
// open whose chart kind is set, the common list shows the descriptions of
// that kind and those for every kind.
class TfmKonteeringOmaYld : public TfmBaasOmaYld
{
    Q_OBJECT
public:
    TfmKonteeringOmaYld(QWidget *owner, int chartFilter, db::Transaction *common, db::Transaction *company);
    void BuildSelect(QStringList &sql) override;
};

// "Ekraanivormid" of one document class.
class TfmEkraanOmaYld : public TfmBaasOmaYld
{
    Q_OBJECT
public:
    TfmEkraanOmaYld(QWidget *owner, int dokKlass, db::Transaction *common, db::Transaction *company);
    void BuildSelect(QStringList &sql) override;
};

// "Trükivormid" of one document class.
class TfmTrykkOmaYld : public TfmBaasOmaYld
{
    Q_OBJECT
public:
    TfmTrykkOmaYld(QWidget *owner, int dokKlass, db::Transaction *common, db::Transaction *company);
    void BuildSelect(QStringList &sql) override;
};

// An editable query over a description table (every column, the key from
// the table's generator) for the "Vali" lists of a database that has no
// such query of its own.
std::unique_ptr<db::Query> NewDescListQuery(const QString &table, db::Transaction *transaction);

// "Vali ekraanivorm": the screen forms of one class; "Lisa" adds a row of
// that class and chooses it. With no data source the list makes its own on
// the transaction's database.
class TfmValiEkrVorm : public TfmValiAru
{
    Q_OBJECT
public:
    TfmValiEkrVorm(QWidget *owner, int dokKlass, int listOption, int listMode, db::Transaction *transaction,
        db::Query *dataSource);
    ~TfmValiEkrVorm() override;

    int DokKlass = 0;
    int ChosenId = 0;
    QString ChosenIdText;

    void StoreSelection() override;
    void AddRecord() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    TfmValiEkrVorm(QWidget *owner, int dokKlass, int listOption, int listMode, db::Transaction *transaction,
        db::Query *dataSource, const QString &table);
    void SetQueryParams(db::Query &query) override;

private:
    void buildList();
    QString m_table;
    std::unique_ptr<db::Query> m_own;
    QString m_name, m_content;
};

// "Vali trükivorm": the same over the print forms.
class TfmValiTrykiVorm : public TfmValiEkrVorm
{
    Q_OBJECT
public:
    TfmValiTrykiVorm(QWidget *owner, int dokKlass, int listOption, int listMode, db::Transaction *transaction,
        db::Query *dataSource);
};

// "Vali konteering": the posting descriptions of one database; with a chart
// kind (common database) only those of that kind and those for every kind.
class TfmValiKont : public TfmValiAru
{
    Q_OBJECT
public:
    TfmValiKont(QWidget *owner, int unused, int listOption, int listMode, db::Transaction *transaction,
        db::Query *dataSource, const QString &chartKey = QString());
    ~TfmValiKont() override;

    int ChosenId = 0;
    QString ChosenIdText;

    void StoreSelection() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    std::unique_ptr<db::Query> m_own;
    QString m_name, m_content;
};

// The error box of a save into a database that was taken back whole:
// "Kirjeldust ei salvestatud." and the reason of the exception being
// handled; nothing for an abandoned one. Call it inside a catch block.
void ShowDescNotSaved();
