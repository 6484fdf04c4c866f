#pragma once

// The depreciation principles ("Amordipõhimõtted"): a named formula that
// computes one interval's depreciation, the transaction kind its acts post
// with and whether it needs recorded resource usage. A register list with
// its edit form, also the finder's choice of principles.

#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"
#include "platform/db/query.h"

#include <QString>
#include <QStringList>

class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBMemo;
namespace db
{
class Transaction;
}

// The list over its own editable dataset of AMORDI_POHIMOTE; searched as
// the group list is: the code whole, the name by any part, both bound.
class TfmAmordiPohimList : public TfmListTransBaas
{
    Q_OBJECT
public:
    explicit TfmAmordiPohimList(QWidget *owner = nullptr);
    TfmAmordiPohimList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);

    db::Query quAmordiPohim;
    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;
    // The chosen principle's RES_KULU_SISEST as text.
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

// "Amordipõhimote": one principle. The "..." button offers the names the
// formula may use; a chosen name replaces the memo's selection, or goes in
// at the caret.
class TfmAmordiPohimote : public TfmDataEditForm
{
    Q_OBJECT
public:
    TfmAmordiPohimote(QWidget *owner, db::DataSet *principles);

    TDBEdit *edKood = nullptr;
    TDBEdit *edNimi = nullptr;
    TDBEditBtn *edAMORT_TEH_LIIK = nullptr;
    TDBMemo *dbedVALEM = nullptr;
    QPushButton *btValemiOsaValik = nullptr;
    QMenu *popValemiKonst = nullptr;
    TDBCheckBox *dbcRES_KULU_SISEST = nullptr;

    // The menu item's text into the formula, the record put into edit.
    void InsertFormulaName(const QString &name);
};

namespace pvregisters
{
// The names the formula menu offers, in menu order; an empty entry is the
// separator.
const QStringList &FormulaNames();
} // namespace pvregisters
