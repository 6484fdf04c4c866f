#pragma once

// The register of the balance calculation definitions: which balances of a
// warehouse document's partner the document module computes, each with its
// names, account condition and side (LDOK_SALDO_ARVUTUS over the main data
// module's quLDokSaldoArvut). Definitions taken over from the general set
// are refused for change and delete by the main data module.

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

class QLabel;
class QLineEdit;
class TDBEdit;
class TDBRadioGroup;

namespace db
{
class DataSet;
class Query;
} // namespace db

// "Laodok.rmtp.saldode arvutus": searched by the exact id or by a part of
// the first or second name; the chosen code is LDSA_ID as text, the name
// LDSA_NIMI.
class TfmLDokSaldoArvutList : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmLDokSaldoArvutList(QWidget *owner = nullptr);
    TfmLDokSaldoArvutList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    QLabel *Label1 = nullptr; // "Kood:"
    QLabel *Label2 = nullptr; // "Nimi:"
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    void BuildQuery(QStringList &sqlLines) override;
    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
    db::DataSet &definitions() const;
    // The typed id as a number; false when the text is none (it then finds
    // no definition).
    bool codeNumber(int &id) const;
};

// "Laodok.rmtp.saldo arvutus": one definition.
class TfmLDokSaldoArvutEdit : public TfmDataEditForm
{
    Q_OBJECT
public:
    // Without a dataset the form edits quLDokSaldoArvut.
    explicit TfmLDokSaldoArvutEdit(QWidget *owner, db::DataSet *definitions = nullptr);

    TDBEdit *DBEdit1 = nullptr; // LDSA_NIMI
    TDBEdit *DBEdit3 = nullptr; // LDSA_NIMI_2
    TDBEdit *dbedNIMI_3 = nullptr; // LDSA_NIMI_3
    QLabel *lblNimi3 = nullptr;
    TDBEdit *DBEdit4 = nullptr; // LDSA_KONTOD
    TDBRadioGroup *DBRadioGroup1 = nullptr; // LDSA_D_K
};

namespace warehouse
{

// The main window's "Laodok.rmtp.saldode arvutus": the list as a modal
// register on the main data module's base-data transaction.
void ShowBalanceDefinitions(int readOnly);

// Installs the menu command; Norvic's start calls it before its main window
// builds the menus.
void InstallBalanceDefinitions();

} // namespace warehouse
