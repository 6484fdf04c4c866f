#pragma once

// The references register: the list "Viited" over ARVE, the dialog that
// makes a new reference and the form that edits one.

#include "common/registers/registerdata.h"
#include "common/shell/baaskoodnimi.h"
#include "common/shell/listtransbaas.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TDBEdit;

// "Uus viide": the name, sub-account and the two payment references of a
// new reference. OK closes only when the input passes its checks.
class TfmUusArve : public QDialog
{
    Q_OBJECT

public:
    explicit TfmUusArve(QWidget *owner = nullptr);

    QLineEdit *edNimi = nullptr;
    QLineEdit *edAllkontoNr = nullptr;
    QLineEdit *edKliendiViide = nullptr;
    QLineEdit *edOstuViide = nullptr;
    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;

    void btOKClick();
};

// "Arve andmed": one reference's fields over the list's dataset; the list
// posts and commits after OK.
class TfmArveAndmed : public TfmBaasKoodNimi
{
    Q_OBJECT

public:
    explicit TfmArveAndmed(QWidget *owner = nullptr);
    void Bind(db::DataSet *dataSet);

    TDBEdit *edAllkontoNr = nullptr;
    TDBEdit *edKliendiViide = nullptr;
    TDBEdit *edExtArveId = nullptr;
    TDBEdit *edOstuViide = nullptr;
};

// "Viited": searched by id, by a part of the name or customer reference, and
// by the exact customer or purchase reference. In choice mode for an entry
// row two more buttons close it with mrAbort (debts standing in credit) or
// mrIgnore (debts in debit), after which the caller opens the open-references
// picker.
class TfmArvedList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmArvedList(QWidget *owner = nullptr);
    TfmArvedList(QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction);

    // Proposed in "Uus viide"; the customer reference and sub-account hold
    // what the user entered after a successful add.
    QString DefaultNimi;
    QString DefaultKliendiViide;
    int DefaultAllkontoNr = 0;
    int DefaultAkgId = 1;

    QLabel *lbID = nullptr;
    QLabel *lbNimi = nullptr;
    QLabel *lbKliendiViide = nullptr;
    QLineEdit *edID = nullptr;
    QLineEdit *edNimi = nullptr;
    QLineEdit *edKLIENDI_VIIDE = nullptr;
    QPushButton *btKRVolg = nullptr;
    QPushButton *btDVolg = nullptr;

    void ShowDebtButtons(bool show);

    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;
    void AddRecord() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();

    db::Query &DataSet;
    registers::TSharedDataSetBinding m_binding;
};
