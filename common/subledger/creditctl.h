#pragma once

// Credit control "Krediidikontroll": the window over the problem debtors of
// the multi-account subledger module, their cases and the collection
// actions of each case. The window does not own the module; the module goes
// when its last window lets it go.

#include "common/shell/mdibaas.h"
#include "common/subledger/fieldgrid.h"
#include "common/subledger/multiacctdata.h"

#include <QDate>

class QButtonGroup;
class QCheckBox;
class QGroupBox;
class QLabel;
class QMdiArea;
class QPushButton;
class QSplitter;
class QTableView;
class QToolButton;
class TDBEdit;
class TDBEditBtn;
class TDBMemo;
class TEditBtn;

class TfmKredProbVorm : public TfmMDIBaas, public TMitukontotVorm
{
    Q_OBJECT
public:
    TfmKredProbVorm(QWidget *owner, TdmOMReskMitukontot *module);
    ~TfmKredProbVorm() override;

    // The case choice, one button always down.
    QButtonGroup *bgValik = nullptr;
    QToolButton *btUued = nullptr;
    QToolButton *btTeha = nullptr;
    QToolButton *btTehtud = nullptr;
    QToolButton *btPartner = nullptr;
    QToolButton *btKoik = nullptr;
    TEditBtn *EditBtn1 = nullptr; // planned date
    TEditBtn *EditBtn2 = nullptr; // done date
    TEditBtn *EditBtn3 = nullptr; // partner
    QPushButton *btVarskenda = nullptr;
    QPushButton *Button5 = nullptr;
    QCheckBox *cbAinultProblSaldoga = nullptr;

    QTableView *PartneridDBGrid = nullptr;
    QTableView *ProbleemidDBGrid = nullptr;
    QLabel *lblProbleemidCaption = nullptr;
    QCheckBox *cbArvutaLaenuJaak = nullptr;

    QLabel *lblTegevused = nullptr;
    QGroupBox *rgNaita = nullptr;
    QButtonGroup *rgNaitaItems = nullptr;
    QTableView *DBGrid2 = nullptr;
    QWidget *Panel20 = nullptr;
    TDBMemo *DBMemo2 = nullptr;
    TDBEditBtn *DBEditBtn4 = nullptr;
    TDBEdit *dbtxTehtud = nullptr;
    QPushButton *Button1 = nullptr;
    QPushButton *Button2 = nullptr;
    QPushButton *Button3 = nullptr;
    QPushButton *Button4 = nullptr;

    QLabel *lblSeis = nullptr;
    QTableView *DBGrid1 = nullptr;
    QCheckBox *cbNaitasArveldusi = nullptr;
    QPushButton *BitBtn3 = nullptr;
    QTableView *DBCtrlGrid1 = nullptr;
    TDBMemo *DBMemo1 = nullptr;

    QSplitter *Splitter1 = nullptr;
    QSplitter *Splitter2 = nullptr;
    QSplitter *Splitter3 = nullptr;

    // --- virtual operations, in slot order
    // Shows the module, or lets the one shown go (none).
    virtual void SetModule(TdmOMReskMitukontot *module);
    virtual bool CanSortColumn(QTableView *grid, int column);
    virtual int GetSortFlag();

    TdmOMReskMitukontot *Module() const { return m_module; }
    void BindMitukontot(TdmOMReskMitukontot *module) override { SetModule(module); }
    void ShowLoanBalanceColumn(bool visible) override;

    // --- what the module's debtor query reads
    // 1 "Kõik", 2 "Uued", 3 "Teha", 4 "Tehtud", 5 "Partner", 0 none down.
    int ProblemChoice() const;
    // The edit's text as a date; null when it is no date.
    QDate PlanDate() const;
    QDate DoneDate() const;
    int ChosenPartner() const { return m_partner; }
    int ActionChoice() const;

    void Refresh() override;
    void RestoreFormPos() override;
    // The report settings file: the company's or the shared one, as the
    // preferences say.
    QString GetSettingsFile() override;
    void FormClose() override;

    // --- handlers
    void btKoikClick();
    void btTehaClick();
    void btTehtudClick();
    void btPartnerClick();
    void DBEditBtn1BtnClick();
    void DBEditBtn2BtnClick();
    void DBEditBtn3BtnClick();
    void btVarskendaClick();
    void Button5Click();
    void cbAinultProblSaldogaClick();
    void cbArvutaLaenuJaakClick();
    void rgNaitaClick();
    void Button1Click();
    void Button2Click();
    void Button3Click();
    void Button4Click();
    void DBEditBtn4BtnClick();
    void cbNaitasArveldusiClick();
    void BitBtn3Click();
    void PartneridDBGridTitleClick(QTableView *grid, int column);

protected:
    // A printable key in the debtor grid opens the quick search.
    bool eventFilter(QObject *watched, QEvent *event) override;
    // A further column of the debtor grid, for the variants.
    void AddPartnerColumn(const QString &field, const QString &title);
    void AddProblemColumn(const QString &field, const QString &title);

private:
    void buildChoices();
    void buildCaseLists();
    void buildActions();
    void buildStateAndHistory();
    void connectControls();
    using TGrid = subledger::TFieldGrid;
    void reopen(int level);
    void pushChoices();
    // The done button names what it would do to the current action.
    void followAction();
    bool pickDate(TEditBtn *edit);
    bool findPartner();
    void unbind();

    TdmOMReskMitukontot *m_module = nullptr;
    QList<TGrid *> m_grids;
    TGrid *m_partnerGrid = nullptr;
    int m_partner = 0;
    int m_actionObserver = -1;
    db::DataSet *m_observed = nullptr;
    bool m_columnMoved = false;
    bool m_inSetModule = false;
};

// The window of a finance-only company: the debtors with their currency.
class TfmKredProbFin : public TfmKredProbVorm
{
    Q_OBJECT
public:
    TfmKredProbFin(QWidget *owner, TdmOMReskMitukontot *module);
};

namespace subledger
{

// Lets the finance module make its credit-control window.
void InstallCreditControlWindow();

// The main window's "Probleemsed võlglased": the module of the company's
// variant on the sales side, its options from the user's preferences (the
// rate text, 0.5 when empty; the break points text), and its window in the
// area (alone without one). When a step fails what was made goes and the
// error reaches the caller.
TfmKredProbVorm *RunCreditControl(const QString &rateText, const QString &breakPoints, QMdiArea *area);

} // namespace subledger
