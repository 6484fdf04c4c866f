#pragma once

#include "common/shell/listtransbaas.h"

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class TPalgaRegistrid;
namespace db
{
class Query;
class Transaction;
} // namespace db

// How one payroll register list searches and answers.
struct TPalkRegistriKirjeldus {
    const char *objectName;
    const char *caption;
    // The select up to its conditions; with conditionsFollow it ends in a
    // WHERE of its own and every search condition starts with "AND ".
    QString select;
    bool conditionsFollow = false;
    // The code search: STARTING WITH the upper-cased text, or (byId) the
    // key equal to the text.
    QString codeColumn;
    bool byId = false;
    QString nameColumn;
    QString orderLine;
    // Where the list stands after a code search of two rows or more; empty:
    // nowhere.
    QString locateColumn;
    // The chosen row's code and name.
    QString resultCode, resultName;
    // The search texts are saved with the list's settings.
    bool saveSearch = true;
    // Grid columns: field and caption.
    QList<QPair<QString, QString>> columns;
};

// The list of one payroll register: searched by code and name, browsed and
// edited through its edit form, and the finder's chooser of the register.
// The typed search texts go to the select as parameters.
class TfmPalkRegistriList : public TfmListTransBaas
{
    Q_OBJECT

public:
    TfmPalkRegistriList(QWidget *owner, db::Transaction *transaction, int readOnly, db::Query &dataSet,
        const TPalkRegistriKirjeldus &description);

    QLabel *Label1 = nullptr;
    QLabel *Label2 = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;

    // The registers the lists work on; raises when none are made.
    static TPalgaRegistrid &Registrid();

protected:
    void SetQueryParams(db::Query &query) override;
    // Conditions of a derived list after the search's, SQL already.
    virtual QStringList ExtraConditions() { return {}; }
    // Parameters of those conditions.
    virtual void SetExtraParams(db::Query &) { }

    TPalkRegistriKirjeldus Kirjeldus;

private:
    QString m_code;
    QString m_name;
    bool m_codeIsId = false;
};

// "Tööühikud": the work units, active ones only while "Näita ainult
// &aktiivseid" is ticked. The dataset's own filter keeps the retired ones
// out, so switching it needs no new search.
class TfmTooYhikud : public TfmPalkRegistriList
{
    Q_OBJECT
public:
    explicit TfmTooYhikud(QWidget *owner = nullptr, db::Transaction *transaction = nullptr, int readOnly = 0);

    QCheckBox *cbAinultAktiivsed = nullptr;

    QString GetTooYhikKood() const;
    // Whether the list shows active units only.
    bool IsFiltered() const;
    // Shows active units only, or all, at once; the box follows.
    void SetAinultAktiivsed(bool on);
    void BuildQuery(QStringList &sqlLines) override;
    EditFormClass GetEditFormClass() override;

private:
    bool m_building = false;
};

// "Tooteühikud" (each standing for a quantity of one work unit),
// "Puhkuseliigid", "Töölepingu peatumise liigid": code and
// name registers.
class TfmTooteYhikud : public TfmPalkRegistriList
{
    Q_OBJECT
public:
    explicit TfmTooteYhikud(
        QWidget *owner = nullptr, db::Transaction *transaction = nullptr, int readOnly = 0);
    EditFormClass GetEditFormClass() override;
};

class TfmPuhkuseLiigid : public TfmPalkRegistriList
{
    Q_OBJECT
public:
    explicit TfmPuhkuseLiigid(
        QWidget *owner = nullptr, db::Transaction *transaction = nullptr, int readOnly = 0);
    EditFormClass GetEditFormClass() override;
};

class TfmTLPeatumLiigid : public TfmPalkRegistriList
{
    Q_OBJECT
public:
    explicit TfmTLPeatumLiigid(
        QWidget *owner = nullptr, db::Transaction *transaction = nullptr, int readOnly = 0);
    EditFormClass GetEditFormClass() override;
};

// A small edit form of a register row: one edit per field, in order, with
// its caption; a check box for the 0/1 fields named in checks, and an edit
// with the finder's button for the fields named in lookups.
QDialog *NewPalkRegistriEdit(QWidget *owner, db::DataSet *dataSet, const QString &caption,
    const QList<QPair<QString, QString>> &fields, const QStringList &checks = {},
    const QStringList &lookups = {});
