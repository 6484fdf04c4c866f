#pragma once

// The problem memo window "Probleemi memo" and the list of all memos
// "Probleemkrediidi memod". A memo window owns its memo module; a saved or
// deleted memo is announced to the credit-control windows that list memos.

#include "common/shell/mdibaas.h"
#include "common/shell/mdilistbaas.h"

class QCheckBox;
class QMdiArea;
class QPushButton;
class QTableView;
class QTabWidget;
class TDBEdit;
class TDBMemo;
class TEditBtn;
class TdmProblMemoL;
struct TProblMemoGenData;

namespace db
{
class DataSet;
class DataSetModel;
} // namespace db

// A credit-control window that shows the memos of its current problem takes
// the news of a saved or deleted memo through this.
class TProblMemoListener
{
public:
    virtual ~TProblMemoListener();
    // problemId: the memo's LAEK_PROB_ID.
    virtual void MemoChanged(int problemId, int memoId, bool deleted) = 0;
};

class TfmProblMemoL : public TfmMDIBaas
{
    Q_OBJECT
public:
    // A prepared memo, as a credit-control window generated it.
    TfmProblMemoL(QWidget *owner, TdmProblMemoL *module);
    // With isNew and data a memo generated from the data; otherwise an empty
    // new memo (isNew) or the memo of the id.
    TfmProblMemoL(QWidget *owner, const TProblMemoGenData *data, bool isNew, int id);
    ~TfmProblMemoL() override;

    TDBEdit *edKuupaev = nullptr;
    TDBEdit *edPartner = nullptr;
    TDBEdit *edHaldur = nullptr;
    TDBEdit *edValuuta = nullptr;
    QTabWidget *pcMemo = nullptr;
    QTableView *grKohust = nullptr;
    QTableView *grTagatis = nullptr;
    QTableView *grKaendus = nullptr;
    QTableView *grArved = nullptr;
    QTableView *grLaekum = nullptr;
    QTableView *grPartnKaendab = nullptr;
    QTableView *grKokku = nullptr;
    TDBMemo *dbmKommentaarid = nullptr;
    TDBMemo *dbmTegevuskava = nullptr;
    TDBEdit *edKoostatud = nullptr;
    TDBEdit *edKoostaja = nullptr;
    QPushButton *btSalvesta = nullptr;
    QPushButton *btJata = nullptr;
    QAction *mnuKustuta = nullptr;

    TdmProblMemoL *Module() const { return m_module; }
    void BindModule(TdmProblMemoL *module);
    void UpdateCaption();
    bool IsMemo(int id) const;
    void NotifyCreditControl(bool deleted);

    bool FormCloseQuery() override;
    // The printed memo of the window's module, for "Trüki" and "Eelvaade".
    std::unique_ptr<TfmBaasQReport> CreateReport() override;

    void btSalvestaClick();
    void btJataClick();
    void mnuKustutaClick();
    // Double clicks: the contract in the leasing program, the entry in the
    // entry window.
    void OpenContract(QTableView *grid);
    void OpenEntry(QTableView *grid);

private:
    void build();
    QTableView *addGrid(QWidget *parent, const char *name, const QString &title);
    bool changed() const;
    void save();

    TdmProblMemoL *m_module = nullptr;
    QList<QPair<QTableView *, db::DataSetModel *>> m_grids;
    int m_headObserver = -1;
    db::DataSet *m_observed = nullptr;
};

// The open memo window of the memo among the area's windows; none when there
// is none. The first one found wins.
TfmProblMemoL *FindProblMemoWindow(QMdiArea *area, int id);

class TfmProblMemodL : public TfmMDIListBaas
{
    Q_OBJECT
public:
    explicit TfmProblMemodL(QWidget *owner = nullptr);
    ~TfmProblMemodL() override;

    // The one list window while it exists.
    static TfmProblMemodL *Instance;

    TEditBtn *edKuupFilt = nullptr;
    TEditBtn *edPartnFilt = nullptr;
    QCheckBox *bAinultKehtivadFilt = nullptr;
    QPushButton *btTrykiKoik = nullptr;
    QPushButton *btTryki = nullptr;

    bool ApplyFilter() override;
    bool OpenDocument(bool isNew) override;
    // The memo of the current row in its window, the open one brought to
    // front; false on a row without a memo.
    bool OpenCurrent();
};

namespace subledger
{

// The memo's window in the MDI area of the window `from`: the open one
// brought to front, else a new one shown.
void OpenProblMemoWindow(TfmMDIBaas *from, int id);
// The open memo window of the memo in the MDI area of `from`; none when
// there is none.
TfmProblMemoL *FindProblMemoWindowNear(TfmMDIBaas *from, int id);
void BringProblMemoWindowToFront(TfmProblMemoL *window);
// A generated memo in a window of its own, shown beside `from`.
TfmProblMemoL *ShowGeneratedProblMemo(TfmMDIBaas *from, TdmProblMemoL *module);

// The main window's "Probleemkrediidi memod": the one list window, made when
// there is none, in front.
TfmProblMemodL *ShowProblMemoList(QMdiArea *area);

} // namespace subledger
