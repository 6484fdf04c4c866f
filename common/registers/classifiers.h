#pragma once

#include "common/registers/cashflowlists.h"

class QLabel;
class TDBEdit;
namespace db
{
class DataSet;
class Transaction;
} // namespace db

// The fixed-asset and equity classes: like the cash-flow classes, each kept
// by the company and, per chart kind, in the main database; the company's
// list adds a class by copying one of the general list (asking before it
// overwrites the name of a class the company has already).

// The base of the fixed-asset class lists: searched by the exact code as
// typed and a part of the name.
class TfmPVKlassListBaas : public TfmKlassifListBaas
{
    Q_OBJECT

public:
    explicit TfmPVKlassListBaas(QWidget *owner = nullptr);
    TfmPVKlassListBaas(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    void StoreSelection() override;
    void BuildQuery(QStringList &sqlLines) override;

private:
    void build();
};

// "Põhivara klassifikaatorid": the company's fixed-asset classes (PV_KLASS).
class TfmPVKlassListFirma : public TfmPVKlassListBaas
{
    Q_OBJECT

public:
    explicit TfmPVKlassListFirma(QWidget *owner = nullptr);
    TfmPVKlassListFirma(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    // Copies a class chosen from the general list of the company's chart kind.
    void AddRecord() override;
    EditFormClass GetEditFormClass() override;
    void UpdateButtons() override;

private:
    void build();
};

// "Vali lisamiseks põhivara klassifikaator": the general fixed-asset classes
// of one chart kind in the main database.
class TfmPVKlassListYld : public TfmPVKlassListBaas
{
    Q_OBJECT

public:
    explicit TfmPVKlassListYld(QWidget *owner = nullptr);
    TfmPVKlassListYld(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

private:
    void build();
};

// "Põhivara klassifikaator": the name of one of the company's fixed-asset
// classes; the code is shown, never changed. OK posts.
class TfmPVKlass : public TfmSimpleEditBaas
{
    Q_OBJECT

public:
    // Over the company's fixed-asset classes unless another dataset is given.
    explicit TfmPVKlass(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr);

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    TDBEdit *edKood = nullptr; // PVK_KOOD
    TDBEdit *edNimi = nullptr; // PVK_NIMI
};

// The base of the equity class lists, written in terms of the table and its
// code and name columns: the codes are searched by a case-blind prefix, and
// among two or more rows found the list stands on the exact code typed.
class TfmOmaKapitKlassListBaas : public TfmKlassifListBaas
{
    Q_OBJECT

public:
    explicit TfmOmaKapitKlassListBaas(QWidget *owner = nullptr);
    TfmOmaKapitKlassListBaas(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QString TableName;
    QString KeyField;
    QString NameField;

    void StoreSelection() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void AfterRunQuery() override;
    // The list's own dataset over TableName, in the company database or,
    // for the general list, in the main database.
    void UseClassDataSet(bool company);

private:
    void build();
};

// The company's equity classes (OMAKAPIT_KLASS), edited in the small code
// and name form.
class TfmOmaKapitKlassListFirma : public TfmOmaKapitKlassListBaas
{
    Q_OBJECT

public:
    explicit TfmOmaKapitKlassListFirma(QWidget *owner = nullptr);
    TfmOmaKapitKlassListFirma(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    // Copies a class chosen from the general list of the company's chart kind.
    void AddRecord() override;
    EditFormClass GetEditFormClass() override;
    // The code shows and cannot be changed; the form takes the list's caption.
    void PrepareEditForm(QDialog *form) override;
    void UpdateButtons() override;

private:
    void build();
};

// "Vali lisamiseks omakapitali klassifikaator": the general equity classes
// of one chart kind in the main database.
class TfmOmaKapitKlassListYld : public TfmOmaKapitKlassListBaas
{
    Q_OBJECT

public:
    explicit TfmOmaKapitKlassListYld(QWidget *owner = nullptr);
    TfmOmaKapitKlassListYld(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

private:
    void build();
};

namespace registers
{

// A cash-flow class of the company's list, chosen in choice mode: a text of
// digits fills the number search, any other text the name search, and the
// list searches; an empty text opens it unsearched. The transaction, when
// given, is the list's. The chosen number, empty when cancelled.
QString ChooseRVKlass(const QString &text, db::Transaction *transaction, int readOnly = 0);

// Installs what the register windows provide of the classifier lists
// (registers::Links().ChooseRVKlass).
void InstallClassifierWindows();

} // namespace registers
