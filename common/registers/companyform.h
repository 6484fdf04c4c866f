#pragma once

#include "common/shell/listtransbaas.h"

#include <QDialog>
#include <QLabel>
#include <QString>
#include <functional>

class QGroupBox;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class TDBEdit;
class TDBEditBtn;
class TDBText;
class TDBValComboBox;
class TdmMainData;
class TmunLanguage;
namespace db
{
class DataSet;
class DataSetModel;
class Query;
class Transaction;
} // namespace db

// A label that opens something when clicked, drawn as a link.
class TFirmaLinkLabel : public QLabel
{
    Q_OBJECT
public:
    TFirmaLinkLabel(const QString &caption, QWidget *parent);
    std::function<void()> OnClick;

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
};

// The navigator of a grid on the company form: insert, delete, save and
// cancel of the grid's dataset. BeforeAction may refuse an action (false);
// a refused action does nothing and says nothing.
class TFirmaNavigator : public QWidget
{
    Q_OBJECT
public:
    enum Action { nbInsert, nbDelete, nbPost, nbCancel };

    TFirmaNavigator(db::DataSet *dataSet, QWidget *parent);
    std::function<bool(Action)> BeforeAction;
    void Click(Action action);

    QPushButton *btInsert = nullptr;
    QPushButton *btDelete = nullptr;
    QPushButton *btPost = nullptr;
    QPushButton *btCancel = nullptr;

private:
    db::DataSet *m_dataSet;
};

// "Firma andmed": the open company's row of FIRMAD in the common database
// with its contact persons and fixed-asset thresholds (edited) and its
// economic years, tax kinds and authorities (shown). All of it lives in the
// main data module's company datasets and their company-list transaction,
// which the form commits or rolls back retaining; whoever opened the form
// ends that transaction. The suite maker's administration of its client
// companies does not belong to this form.
class TfmFirma : public QDialog
{
    Q_OBJECT

public:
    // Over the program's main data module unless one is given; its company
    // datasets must be open.
    explicit TfmFirma(QWidget *owner = nullptr, TdmMainData *mainData = nullptr);
    ~TfmFirma() override;

    // The company row, a detail row or the module's posted flag holds a
    // change not yet committed.
    bool IsModified() const;

    // --- handlers
    void FormShow();
    // Yes saves, No drops the changes, Cancel keeps the form open (false).
    bool FormCloseQuery();
    void btOkClick();
    void btCancelClick();
    void btSulgeClick();
    // The outside company-information search, by registry code for
    // "Reg.nr:" when one is typed, else by name.
    void lblNIMIClick(bool registryCodeLabel);
    bool DBNavigator1BeforeAction(TFirmaNavigator::Action action);
    bool DBNavigator15BeforeAction(TFirmaNavigator::Action action);

    // Run by "Pangakontod"; the opener binds it.
    std::function<void()> OnBankAccounts;

    QTabWidget *PageControl1 = nullptr;
    QWidget *tabPohiAndmed = nullptr;
    QWidget *tabFirKontaktid = nullptr;
    QWidget *tabMajAastad = nullptr;
    QWidget *tabMaksuLiigid = nullptr;
    QWidget *tabKapital = nullptr;
    QWidget *tabPohivara = nullptr;

    QGroupBox *gbJuht = nullptr;
    QGroupBox *gbYldandmed = nullptr;
    TFirmaLinkLabel *lblNIMI = nullptr;
    TFirmaLinkLabel *lblREGNR = nullptr;
    TDBEdit *dbeNIMI = nullptr;
    TDBEdit *dbeREGNR = nullptr;
    TDBEditBtn *dbeRIIGI_KOOD = nullptr;
    TDBEdit *dbeMAKSU_VIITENR_YLDINE = nullptr;
    TDBEditBtn *dbeREGUL_RIIGI_KOOD = nullptr;
    TDBEditBtn *dbeKAPITALI_LIIK = nullptr;
    TDBValComboBox *dbcbPV_AMORDI_PER = nullptr;
    // The authorities: name and address of each kind's row.
    QLineEdit *edMaksuamet = nullptr;
    QLineEdit *edMaksuametAadress = nullptr;
    QLineEdit *edAriregister = nullptr;
    QLineEdit *edAriregisterAadress = nullptr;
    QLineEdit *edHaigekassa = nullptr;
    QLineEdit *edHaigekassaAadress = nullptr;

    QTableView *dbgrKontaktIsikud = nullptr;
    TFirmaNavigator *DBNavigator1 = nullptr;
    QTableView *MajandusAastadGrid = nullptr;
    QTableView *dbgFirMaksuLiigid = nullptr;
    QTableView *dbgPvArveleAlamp = nullptr;
    TFirmaNavigator *DBNavigator15 = nullptr;

    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btPangaKontod = nullptr; // shown with the form
    QPushButton *btSulge = nullptr; // hidden
    TmunLanguage *munLanguage1 = nullptr;

    // Every data-aware edit of the company row, by field name (tests type
    // into them).
    TDBEdit *Edit(const QString &field) const;

    void reject() override;

protected:
    // The authority rows shown beside the company: the lookup lists of
    // authorities of kind 1 (business register), 2 (tax board) and 3
    // (health insurance).
    void BindAuthorityLookups(db::DataSet *kind1, db::DataSet *kind2, db::DataSet *kind3);
    void showEvent(QShowEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

    TdmMainData *m_dm = nullptr;

private:
    void build();
    QWidget *buildMainTab();
    QWidget *buildContactsTab();
    QWidget *buildYearsTab();
    QWidget *buildTaxTab();
    QWidget *buildCapitalTab();
    QWidget *buildAssetsTab();
    TDBEdit *companyEdit(QWidget *parent, const char *field);
    QTableView *grid(QWidget *parent, db::DataSet *dataSet, bool editable, const char *name);
    void showAuthorities();
    void endEdit(bool save);

    db::DataSet *m_authorities[3] = {};
    QList<TDBEdit *> m_edits;
    bool m_ending = false;
};

// The form as the main window opens it for the open company: its
// authorities come from the main data module's lookup lists, and Esc is
// Cancel.
class TfmAktiivneFirma : public TfmFirma
{
    Q_OBJECT
public:
    explicit TfmAktiivneFirma(QWidget *owner = nullptr, TdmMainData *mainData = nullptr);

    void reject() override;
};

// "Oma firma pangakontod": the company's own bank accounts (the main data
// module's quFirPangaKontod), edited through TfmFirPangaKonto, and the
// finder's choice of one. Only the company's administrator (role ADMINN)
// and the suite maker's own employees change them, and they only where the
// company is not open for reading; anyone else gets the list read-only.
class TfmFirPangaKontod : public TfmListTransBaas
{
    Q_OBJECT

public:
    explicit TfmFirPangaKontod(QWidget *owner = nullptr);
    TfmFirPangaKontod(
        QWidget *owner, int readOnly, bool registerMode, db::Transaction *transaction = nullptr);

    // The chosen account, as texts (ResultCode holds its PKONTO_ID).
    QString ChosenPKontoNr;
    QString ChosenPangaNimi;
    QString ChosenPKontoNrImp;
    QString ChosenIban;
    QString ChosenIbanImp;

    void StoreSelection() override;
    EditFormClass GetEditFormClass() override;
    void PrepareEditForm(QDialog *form) override;
    // The dataset's own statement: a search only reads it again.
    void BuildQuery(QStringList &sqlLines) override;
    void UpdateButtons() override;

protected:
    void showEvent(QShowEvent *event) override;

private:
    void build();

    TdmMainData *m_dm = nullptr;
};

namespace registers
{

// The read-only level of the own bank accounts for the user: the caller's
// level for the company's administrator (role ADMINN) and the suite maker's
// own employees, at least 1 for anyone else.
int FirPangaKontodReadOnly(const TdmMainData &mainData, int readOnly);

// "Oma pangakontod": the list in register mode over its dataset, modal. An
// error on the way is shown.
void ShowFirPangaKontod(QWidget *owner, int readOnly);

// "Oma firma andmed": narrows the company datasets to the open company,
// shows the form modally ("Pangakontod" runs bankAccounts) and ends the
// company-list transaction: committed after OK, rolled back otherwise.
// True after OK; an error on the way is shown, rolls back and answers false.
bool ShowAktiivneFirma(QWidget *owner, const std::function<void()> &bankAccounts);

} // namespace registers
