#pragma once

// The asset groups ("Põhivara grupid"): what the assets of one kind share,
// the accounts and transaction kinds their acts post with, the depreciation
// principle, useful life, residual percentage and valuation method. A
// register list with its edit form, also the finder's choice of groups.

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"
#include "platform/db/query.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class TDBEdit;
class TDBEditBtn;
class TDBRadioGroup;
namespace db
{
class Transaction;
}

// The group columns, in the order the list and the edit form use them.
extern const QStringList kPvGrupiVeerud;

// The list over its own editable dataset of POHIVARA_GRUPP, bound to the
// transaction it is given. The code is matched whole, the name by any part
// of it in the database's collation; both are bound, never written into the
// statement. A group's code may change: its row is found by the old code.
class TfmPohivaraGrupid : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmPohivaraGrupid(QWidget *owner = nullptr);
    TfmPohivaraGrupid(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    db::Query quPohivaraGr;
    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;
    // The chosen group's depreciation principle, trimmed.
    QString ResultExtra;

    void StoreSelection() override;
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();
};

// "Põhivara grupp": one group. The accounts, transaction kinds and the
// principle are looked up by their buttons through the program's finder,
// which knows each field's list.
class TfmPohivaraGrupp : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmPohivaraGrupp(QWidget *owner, db::DataSet *groups);

    TDBEdit *edKood = nullptr;
    TDBEdit *edNimi = nullptr;
    TDBEdit *edEluiga = nullptr;
    TDBEdit *edJaakProts = nullptr;
    TDBRadioGroup *rgHindamiseMeetod = nullptr;
    // By field name: YH_KULUKONTO, YH_TULUKONTO, PV_AKTIVAKONTO,
    // PV_KONTRAAKTIVAKONTO, AMORT_TEH_LIIK, YH_TEH_LIIK, AP_KOOD,
    // AMORDI_KULUKONTO.
    QList<TDBEditBtn *> Lookups;
    TDBEditBtn *Lookup(const QString &field) const;

    // The finder's list for the field; the chosen code goes into it.
    void LookupButton(const QString &field);
};

namespace pvregisters
{
// The valuation method as the list shows it: 1 "Soetusmaksumuse",
// 2 "Õiglase väärtuse", any other number as itself, null as nothing.
QString HindamiseMeetodText(const db::Field &field, bool display);
} // namespace pvregisters
