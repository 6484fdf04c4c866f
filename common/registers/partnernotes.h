#pragma once

#include "common/registers/registerdata.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/editforms.h"
#include "common/shell/listtransbaas.h"

#include <QDialog>
#include <memory>

class QLabel;
class QPushButton;
class QTableView;
class TDBEdit;
class TDBEditBtn;
class TmunLanguage;
namespace db
{
class DataSet;
class DataSetModel;
class Query;
class Transaction;
} // namespace db

// "Märkus": one note about a partner (its date, the account manager and the
// text) over the notes set of the master data module, or over the dataset
// the notes list gives. The list posts after OK.
class TfmPartnerNoteEdit : public TfmSimpleEditBaas
{
    Q_OBJECT

public:
    explicit TfmPartnerNoteEdit(QWidget *owner = nullptr, db::DataSet *dataSet = nullptr);
    ~TfmPartnerNoteEdit() override;

    // Binds the controls to the notes dataset.
    void SetDataSource(db::DataSet *dataSet);
    // A read-only note is shown, not changed: OK only closes.
    void SetReadOnly(bool readOnly);
    bool ReadOnly() const { return m_readOnly; }

    QLabel *lbKuupaev = nullptr;
    TDBEdit *dbeKuupaev = nullptr;
    QLabel *lbKliendihaldur = nullptr;
    TDBEditBtn *dbeKliendihaldur = nullptr;
    QLabel *lbKommentaarid = nullptr;
    // Enter closes the form as OK does; Ctrl+Enter starts a new line.
    TDBMemo *dbmKommentaarid = nullptr;

    // The account manager: the partner choice of the master data module
    // for the field, with nothing typed.
    void dbeKliendihaldurBtnClick();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool m_readOnly = false;
};

// "Märkused": the notes of the master data module's current partner,
// oldest first.
class TfmPartnerNotesList : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmPartnerNotesList(QWidget *owner = nullptr);
    TfmPartnerNotesList(QWidget *owner, db::Transaction *transaction, bool registerMode, int readOnly);
    ~TfmPartnerNotesList() override;

    void StoreSelection() override;
    QString GetSettingsSection() override;
    EditFormClass GetEditFormClass() override;
    // The note form over this list's notes, read-only with the list.
    void PrepareEditForm(QDialog *form) override;
    void BuildQuery(QStringList &sqlLines) override;

private:
    void build();

    db::Query *m_query = nullptr;
    std::unique_ptr<registers::TSharedDataSetBinding> m_binding;
};

// "Seostamata partnerid/allkontod": the partner sub-accounts that carry a
// balance and are not linked yet; "Seosta" links the current one through
// the company link, "Lõpeta" closes. The list is the main data module's
// quSeostamataNimed in its name-lookup transaction, which the opener runs.
class TfmSeostamataPartnerid : public QDialog
{
    Q_OBJECT

public:
    // useImportMap: the company link library is loaded, and a sub-account
    // counts as linked when the link knows a code for it.
    TfmSeostamataPartnerid(QWidget *owner, bool useImportMap);
    ~TfmSeostamataPartnerid() override;

    QTableView *DBGrid1 = nullptr;
    db::DataSetModel *DBGrid1Model = nullptr;
    QPushButton *btSeosta = nullptr;
    QPushButton *btLopeta = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    void btSeostaClick();
    void btLopetaClick();

private:
    void openList();
};

namespace registers
{

// The main menu's "Partnerite seostamine": the unlinked sub-accounts window,
// modal, in the name-lookup transaction (started here when it is not
// running, and then committed here; otherwise committed retaining).
void ShowSeostamataPartnerid(QWidget *owner = nullptr);

} // namespace registers
