#pragma once

// The credit-control window of a company that keeps leasing contracts: the
// warehouse window with the debt-handler filter, the debtor's contracts and
// the memos of the current case with their action plan, from which a new
// problem memo is made.

#include "common/subledger/kredliisdata.h"
#include "common/subledger/kredvar.h"
#include "common/subledger/memowin.h"

namespace ledger
{
class TLedgerGrid;
}

class TfmKredProbLiis : public TfmKredProbLadu, public TKredLiisVorm, public TProblMemoListener
{
    Q_OBJECT
public:
    TfmKredProbLiis(QWidget *owner, TdmOMReskMitukontot *module);
    ~TfmKredProbLiis() override;

    TDBLookupComboBox *dblcVolaMenetlejaFilt = nullptr;
    QPushButton *btGenProblMemo = nullptr;
    // "Lep. komment": the debtor's contracts, the number drawn as a link.
    QTableView *LepingudGrid = nullptr;
    // "Probleemi memod"
    QTableView *ProblMemodGrid = nullptr;
    QPushButton *btAvaProblMemo = nullptr;
    QToolButton *btMemoPost = nullptr;
    QToolButton *btMemoCancel = nullptr;
    TDBMemo *dbmProblTegevusKava = nullptr;

    void SetModule(TdmOMReskMitukontot *module) override;

    int DebtHandlerKey() const override;
    bool AskShowOpenMemo(int memoId) override;
    void MemoChanged(int problemId, int memoId, bool deleted) override;

    // --- handlers
    void dblcVolaMenetlejaFiltClick();
    void dbtLepinguNrClick();
    // Makes a memo of the current case and shows it, unsaved.
    void btGenProblMemoClick();
    void btAvaProblMemoClick();
    void OpenMemoWindow(db::DataSet &dataSet);

private:
    TdmOMReskKredLiis *liisModule() const;
    void followMemoState();

    TdmOMReskKredLiis *m_boundLiis = nullptr;
    ledger::TLedgerGrid *m_contracts = nullptr;
    ledger::TLedgerGrid *m_memos = nullptr;
    int m_contractNrColumn = -1;
    QWidget *m_memoPage = nullptr;
    int m_memoObserver = -1;
};

namespace subledger
{

// Installs the leasing window's maker and the chooser that gives each
// company its variant of the credit-control module.
void InstallLeasingCreditControl();

} // namespace subledger
