#pragma once

// The company's own cash desks (OMA_KASSAD): the register list and its edit
// form, over the master data module's cash-desk dataset
// (dmLaduMainData->CashDesks->quOmaKassa). Cash documents move money between
// these desks by KASSA_ID.

#include "common/shell/editforms.h"
#include "warehouse/mainwin/laduaknad.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class TDBEdit;
class TDBLookupComboBox;

// "Oma kassad": searched by a part of the name in any letter case and by the
// exact id; a code that is no whole number finds nothing. The chosen code is
// the trimmed KASSA_ID as text, the name KASSA_NIMI. The search is not
// remembered: the list keeps no settings.
class TfmOmaKassadList : public TfmLaduListBaas
{
    Q_OBJECT
public:
    explicit TfmOmaKassadList(QWidget *owner = nullptr);
    TfmOmaKassadList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *Label1 = nullptr; // "Nimi:"
    QLabel *Label2 = nullptr; // "Kood:"
    QLineEdit *edNimi = nullptr;
    QLineEdit *edKood = nullptr;

    void BuildQuery(QStringList &sqlLines) override;
    void AfterRunQuery() override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;

    // A change of either search edit: the shown rows no longer answer it.
    void edKoodChange();

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    // The typed id as a number; false when the text is none.
    bool codeNumber(int &id) const;
    QString m_name;
};

// "Kassa": one cash desk, its name and the responsible user chosen from the
// users of the open company.
class TfmOmaKassa : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmOmaKassa(QWidget *owner, db::DataSet *cashDesks);

    TDBEdit *edNimi = nullptr; // KASSA_NIMI
    TDBLookupComboBox *cbKasutaja = nullptr; // KAS_KOOD
};

namespace warehouse
{

// The menu command "Oma kassad" and the finder's chooser of kind 13 (own
// cash desks). Once, at the program's start.
void InstallCashDesks();

} // namespace warehouse
