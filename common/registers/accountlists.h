#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/listtransbaas.h"

#include <QPointer>

class QLabel;
class QLineEdit;
namespace db
{
class Query;
class Transaction;
} // namespace db

// What the three account-attribute choice lists share: a code edit and a
// name edit over a read-only dataset of the main data module. They only
// choose: adding does nothing and an edit is cancelled at once.
class TfmKontoAtribuudiList : public TfmListTransBaas
{
    Q_OBJECT

public:
    QLabel *lbID = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edID = nullptr;
    QLineEdit *edNimi = nullptr;

    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    void AddRecord() override;
    int ShowEditForm() override;

    // OnChange of both search edits.
    void edIDChange();

protected:
    TfmKontoAtribuudiList(
        QWidget *owner, db::Query &dataSet, const QString &caption, const QString &idCaption);
    TfmKontoAtribuudiList(QWidget *owner, db::Query &dataSet, const QString &caption,
        const QString &idCaption, int readOnly, bool registerMode, db::Transaction *transaction);
    ~TfmKontoAtribuudiList() override;

    // Adds the condition to the statement: the first with "WHERE ", the
    // later ones with "AND ".
    static void AddCondition(QStringList &sqlLines, bool &first, const QString &condition);
    void AfterRunQuery() override;
    // The grid's column titles, set again after every opening.
    virtual void SetColumnTitles() = 0;

    db::Query &DataSet;

private:
    void build(const QString &caption, const QString &idCaption);

    registers::TSharedDataSetBinding m_binding;
};

// "Konto liigid": the account kinds (K_TYYP).
class TfmKontoLiigidList : public TfmKontoAtribuudiList
{
    Q_OBJECT

public:
    explicit TfmKontoLiigidList(QWidget *owner = nullptr);
    TfmKontoLiigidList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);

    void StoreSelection() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetColumnTitles() override;
};

// "Konto klassid": the account classes (K_KLASS).
class TfmKontoKlassidList : public TfmKontoAtribuudiList
{
    Q_OBJECT

public:
    explicit TfmKontoKlassidList(QWidget *owner = nullptr);
    TfmKontoKlassidList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);

    void StoreSelection() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetColumnTitles() override;
};

// "Allkonto grupid": the sub-account groups (AKGRUPP). The ID search is the
// group's number, bound as a parameter.
class TfmAKGrupid : public TfmKontoAtribuudiList
{
    Q_OBJECT

public:
    explicit TfmAKGrupid(QWidget *owner = nullptr);
    TfmAKGrupid(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);

    // The chosen group's number; -1 until one is chosen.
    int ResultGroup = -1;

    void StoreSelection() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetQueryParams(db::Query &query) override;
    void SetColumnTitles() override;
};
