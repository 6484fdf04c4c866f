#pragma once

// The debt states a partner's debt can be in ("Võla seisundid") and the
// account debt groups ("Kontode võlagrupid") that order open debts for
// covering by a payment: two small registers, each a list with an edit form.

#include "common/registers/registerdata.h"
#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

class QLabel;
class QLineEdit;
class TDBEdit;
class TDBEditBtn;
class TDBMemo;
class TDBRadioGroup;
namespace db
{
class Query;
class Transaction;
} // namespace db

// "Võla seisundid" over the master data module's states (VOLA_SEISUNDID).
// The code is matched whole, the name by any part of it in the database's
// collation; both are bound, never written into the statement. Also the
// finder's choice list of debt states.
class TfmVolaSeisundid : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmVolaSeisundid(QWidget *owner = nullptr);
    TfmVolaSeisundid(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmVolaSeisundid() override;

    QLabel *lbKood = nullptr;
    QLabel *lbNimi = nullptr;
    QLineEdit *edKood = nullptr;
    QLineEdit *edNimi = nullptr;

    void StoreSelection() override;
    // The window and the two search edits, with empty defaults, are what the
    // list keeps, so that "&Puhasta" empties both edits.
    void RegisterSortSettings() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

protected:
    void SetQueryParams(db::Query &query) override;

private:
    void build();

    db::Query &DataSet;
    registers::TSharedDataSetBinding m_binding;
};

// "Võla seisund": code, name, whether partners in the state get reminder
// letters, and the explanation.
class TfmVolaSeisundEdit : public TfmDataEditForm
{
    Q_OBJECT

public:
    // Over the master data module's states unless another dataset is given.
    explicit TfmVolaSeisundEdit(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr);

    TDBEdit *edKood = nullptr;
    TDBEdit *edNimi = nullptr;
    TDBRadioGroup *rgSaabMeenutuskirju = nullptr;
    TDBMemo *meSelgitus = nullptr;
};

// "Kontode võlagrupid" over the main data module's groups: every group, no
// search; read only for whoever may not change them (the opener decides).
class TfmVolaGrupid : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmVolaGrupid(QWidget *owner = nullptr);
    ~TfmVolaGrupid() override;

    void StoreSelection() override;
    EditFormClass GetEditFormClass() override;
    void BuildQuery(QStringList &sqlLines) override;

private:
    db::Query &DataSet;
    registers::TSharedDataSetBinding m_binding;
};

// "Kontode võlagrupp": name, covering priority and preference, and the
// group's accounts, which the button edits in a list of their own. The group
// row is stored before its accounts change, so a new group has its key.
class TfmVolaGruppEdit : public TfmDataEditForm
{
    Q_OBJECT

public:
    // Over the main data module's groups unless another dataset is given.
    explicit TfmVolaGruppEdit(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr);

    TDBEdit *edNimi = nullptr;
    TDBEdit *edID = nullptr;
    TDBEdit *edPrioriteet = nullptr;
    TDBEdit *edEelisJrk = nullptr;
    TDBEditBtn *edKontod = nullptr;

    // The accounts list over quVolaGrKontod, modal, freed when closed.
    void edKontodBtnClick();
};

namespace subledger
{

// The debt groups as the main window's "Kontode võlagrupid" opens them: over
// the base-data transaction, searched at once, modal, freed afterwards;
// readOnly is the list's read-only level.
void ShowVolaGrupid(int readOnly);
// The debt states as a register over the master data module's reminder
// transaction, the same way.
void ShowVolaSeisundid(int readOnly);
// Makes the debt-state list the finder's choice of debt states (lookup
// kind 71): the typed text is searched as a code, then as a part of the
// name. Called once at start-up.
void InstallDebtStateChooser();

} // namespace subledger
