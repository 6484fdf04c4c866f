#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/baaskoodnimi.h"
#include "common/shell/listtransbaas.h"

class QLabel;
class QLineEdit;
namespace db
{
class Query;
class Transaction;
} // namespace db

// The small code registers. Each is the register itself when the main menu
// opens it (register mode, the base-data transaction, the main window's
// read-only level) and the finder's choice list otherwise (choice mode, the
// caller's transaction); the chosen code and name are ResultCode and
// ResultName.

// "Projekt": the name of one project; its number is shown, never changed.
class TfmProjektiAndmed : public TfmBaasKoodNimi
{
    Q_OBJECT

public:
    explicit TfmProjektiAndmed(QWidget *owner = nullptr);
};

// "Projektid": searched by the project's number and a part of its name. A
// new project is made from a name alone; its number comes from the table.
class TfmProjektidList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmProjektidList(QWidget *owner = nullptr);
    TfmProjektidList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);

    QLabel *lbID = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edID = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;
    void AddRecord() override;
    void BuildQuery(QStringList &sqlLines) override;

    void edIDChange();

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();

    db::Query &DataSet;
    registers::TSharedDataSetBinding m_binding;
};

// "Dokumenditüübid": searched by the whole code and a part of the name,
// both without regard to case, and narrowed to one document class when
// DokKlass is not 0 (1 cash documents, 2 warehouse documents). The list
// only chooses; the third button, "&Tehinguliigid", is shown when asked
// for and has no action of its own here.
class TfmDokTypesList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmDokTypesList(QWidget *owner = nullptr, bool showTransactionKinds = false);
    TfmDokTypesList(QWidget *owner, bool showTransactionKinds, int readOnly, bool registerMode,
        db::Transaction *transaction);

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    // The document class filter; 0 lists every class.
    int DokKlass = 0;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    // "DOKTYYBI_OTSING" while the preference to keep this search is ticked.
    QString GetSettingsSection() override;
    void BuildQuery(QStringList &sqlLines) override;
    void UpdateButtons() override;

    void edKoodChange();

private:
    void build(bool showTransactionKinds);

    db::Query &DataSet;
    registers::TSharedDataSetBinding m_binding;
};

// "Sõiduautod": the company's passenger cars, always all of them. Adding and
// editing go through the car edit form that its window installs as
// registers::Links().SoiduAutodEdit.
class TfmSoiduAutodList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmSoiduAutodList(QWidget *owner = nullptr);
    TfmSoiduAutodList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);

    void StoreSelection() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

private:
    void build();

    db::Query &DataSet;
    QString m_select; // the dataset's own
    registers::TSharedDataSetBinding m_binding;
};
