#pragma once

// The task list "Ülesanded" and the task's edit form "Ülesanne", over the
// task module (todolistdata.h).

#include "common/shell/editforms.h"
#include "common/shell/mdilistbaas.h"
#include "warehouse/mainwin/todolistdata.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QMdiArea;
class QPushButton;
class TDBCheckBox;
class TDBEdit;
class TDBEditBtn;
class TDBMemo;
class TDBText;
class TEditBtn;

class TfmTodoListLadu : public TfmMDIListBaas
{
    Q_OBJECT
public:
    TfmTodoListLadu(QWidget *owner, TfdmTodoListLadu &module);
    ~TfmTodoListLadu() override;

    // The one list window while it exists.
    static TfmTodoListLadu *Instance;

    TfdmTodoListLadu &Module;

    TEditBtn *edPartner = nullptr;
    TEditBtn *edAgent = nullptr;
    QLineEdit *edKuupaev = nullptr;
    // The sort column's name, kept with the filter.
    QLineEdit *edOrderBy = nullptr;
    QCheckBox *cbTegemata = nullptr;
    QCheckBox *cbTehtud = nullptr;
    QCheckBox *cbNaitaKomment = nullptr;
    QPushButton *btPuhasta = nullptr;
    QWidget *panKomment = nullptr;
    TDBMemo *dbmKomment = nullptr;

    // The filter as the controls have it.
    TTodoFilter Filter() const;
    // The comment panel shown and bound to the tasks, or hidden and unbound.
    void ShowComment(bool show);
    void btPuhastaClick();

    // Reopens the tasks only when the select or its values changed: true then.
    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;
    bool ConfirmDelete() override;
    // A data column's title sorts by it on the server; others do nothing.
    bool CanSortBy(QTableView *grid, const QString &field) override;

protected:
    // The tasks open once the saved filter is back (FormCreate), not before.
    void BeforeSettingsLoad() override;
    void FormCreate() override;
};

class TfmTodoEditLadu : public TfmDataEditForm
{
    Q_OBJECT
public:
    // On the current task of the tasks, or on a new one when insert.
    TfmTodoEditLadu(QWidget *owner, db::DataSet &tasks, bool insert);
    ~TfmTodoEditLadu() override;

    TDBEdit *edTodoId = nullptr;
    TDBEdit *edKuupaev = nullptr;
    TDBEdit *edTeema = nullptr;
    TDBEditBtn *edPartner = nullptr;
    TDBEditBtn *edIsik = nullptr;
    TDBEditBtn *edAgent = nullptr;
    TDBEditBtn *edProjekt = nullptr;
    TDBEditBtn *edLeping = nullptr;
    TDBCheckBox *cbTehtud = nullptr;
    TDBMemo *dbmKomment = nullptr;
    QLabel *lbKoostaja = nullptr;
    TDBText *txKoostaja = nullptr;

    // The finder's choice for the name field of the edit.
    void ChooseFor(TDBEditBtn *edit);
};

namespace warehouse
{
// The main window's "Ülesanded": the task module made once over the master
// data module, the one list window made when there is none, in front.
TfmTodoListLadu *ShowTodoList(QMdiArea *area);
} // namespace warehouse
