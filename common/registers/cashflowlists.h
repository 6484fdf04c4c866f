#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

#include <memory>

class QLabel;
class QLineEdit;
class TDBEdit;
namespace db
{
class DataSet;
class Query;
class Transaction;
} // namespace db

// What the lists of the classes that exist twice share (cash-flow,
// fixed-asset and equity classes): the company keeps its own classes, the
// main database general ones per chart kind, and the company's list adds a
// class only by copying one chosen from the general list. Searched by a
// code ("Nr:") and a part of the name; the general list shows only the
// classes of its chart kind.
class TfmKlassifListBaas : public TfmListTransBaas
{
    Q_OBJECT

public:
    ~TfmKlassifListBaas() override;

    QLabel *lbID = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edID = nullptr;
    QLineEdit *edNimi = nullptr;

    // True in the company's list; the general list is narrowed to KPlaanId.
    bool IsFirmaList = false;
    // The general list's chart kind; empty until the first query, which
    // takes the open company's. A caller may set it before that.
    QString KPlaanId;

    // The search edits are kept with empty defaults, so "&Puhasta" empties them.
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    // A list adds nothing unless it is the company's (which copies).
    void AddRecord() override;

    void edIDChange();

protected:
    explicit TfmKlassifListBaas(QWidget *owner);
    TfmKlassifListBaas(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    // "KPLAAN_ID=:KPLAAN_ID" in the general list, whose chart kind is the
    // open company's unless the caller named one.
    void AddChartKindCondition(QStringList &conditions);
    void SetQueryParams(db::Query &query) override;

    // For a derived list's constructor: the list shows this dataset of the
    // main data module, which gets its designed transaction back when the
    // list goes.
    void UseDataSet(db::Query &dataSet);
    // ... or a dataset of its own, which lives as long as the list.
    void UseOwnDataSet(std::unique_ptr<db::Query> dataSet);

    // The company lists' buttons: the base rule, then export only for the
    // company administrator, and changing or deleting a class only for the
    // administrator in a list that is not read-only.
    void UpdateCompanyButtons();
    // The general list's choice for the company's list: the company list's
    // search texts are copied into it, and it is shown without a query of
    // its own. True on OK, the chosen class in its ResultCode and ResultName.
    bool ChooseFromGeneralList(TfmKlassifListBaas &general);
    // Writes the chosen general class into the company's list: a class of
    // that code already there is overwritten only when the user agrees
    // (existsText is the question's beginning), else a new row is made;
    // either way the list then shows the class.
    void CopyGeneralClass(const QString &code, const QString &name, const QString &keyField,
        const QString &nameField, const QString &existsText);
    // The general list hides what it cannot do for a chooser.
    void HideGeneralButtons();

private:
    void build();

    std::unique_ptr<db::Query> m_ownDataSet;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// The base of the cash-flow classifier lists: searched by the class number
// as typed and a part of the name. A derived list hands its dataset over in
// its constructor.
class TfmRVKlassListBaas : public TfmKlassifListBaas
{
    Q_OBJECT

public:
    explicit TfmRVKlassListBaas(QWidget *owner = nullptr);
    TfmRVKlassListBaas(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmRVKlassListBaas() override;

    void StoreSelection() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void AfterRunQuery() override;

private:
    void build();
};

// "Rahavoo klassifikaatorid": the company's cash-flow classes (RV_KLASS of
// the company database). A class is added by copying one of the general
// list; its number is never changed.
class TfmRVKlassListFirma : public TfmRVKlassListBaas
{
    Q_OBJECT

public:
    explicit TfmRVKlassListFirma(QWidget *owner = nullptr);
    TfmRVKlassListFirma(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    // "FIRMA_RV_OTSING" while the preference to keep this search is ticked.
    QString GetSettingsSection() override;
    // Copies a class chosen from the general list of the company's chart
    // kind; the database refuses a number the company has already.
    void AddRecord() override;
    EditFormClass GetEditFormClass() override;
    void UpdateButtons() override;

private:
    void build();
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

// "Rahavoo klassifikaator": the name of one of the company's cash-flow
// classes; the number is shown, never changed. OK posts.
class TfmRVKlass : public TfmSimpleEditBaas
{
    Q_OBJECT

public:
    // Over the company's cash-flow classes unless another dataset is given.
    explicit TfmRVKlass(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr);

    QLabel *lbID = nullptr;
    QLabel *lbNimi = nullptr;
    TDBEdit *edID = nullptr; // RVK_ID
    TDBEdit *edNimi = nullptr; // NIMI
};

namespace registers
{

// After a search that found two rows or more, the list stands on the row
// whose code equals the typed code (trimmed, compared without regard to
// case), else on the first row.
void StandOnTypedCode(db::DataSet &dataSet, const QString &codeField, const QString &typed);

// "UPPER(FIELD[ collation]) STARTING WITH 'TEXT'": the codes that begin with
// the text, compared without regard to case in the dataset's collation.
QString CodePrefixCondition(const QString &field, const db::DataSet *dataSet, const QString &text);

} // namespace registers
