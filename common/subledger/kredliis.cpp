#include "common/subledger/kredliis.h"

#include "common/dbcore/maindata.h"
#include "common/ledger/generalledger.h"
#include "common/shell/datasetfun.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/subledger/memodata.h"
#include "platform/db/columns.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QAbstractProxyModel>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

namespace
{

// The field behind a column of a grid shown through its titles.
QString klFieldAt(const QTableView *view, int column)
{
    const auto *titles = qobject_cast<const QAbstractProxyModel *>(view->model());
    const auto *model = titles ? qobject_cast<const db::DataSetModel *>(titles->sourceModel()) : nullptr;
    const db::Field *field = model ? model->fieldOfColumn(column) : nullptr;
    return field ? field->FieldName().toUpper() : QString();
}

bool klIsContractNr(const QTableView *view, int column)
{
    return klFieldAt(view, column) == QLatin1String("NIMI");
}

// The contract number is drawn as a link: a click on it opens the contract.
class TContractNrDelegate : public QStyledItemDelegate
{
public:
    explicit TContractNrDelegate(QTableView *view)
        : QStyledItemDelegate(view)
        , m_view(view)
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        QStyledItemDelegate::initStyleOption(option, index);
        if (!klIsContractNr(m_view, index.column())) return;
        option->font.setUnderline(true);
        option->palette.setColor(QPalette::Text, option->palette.color(QPalette::Link));
    }

private:
    QTableView *m_view;
};

} // namespace

TfmKredProbLiis::TfmKredProbLiis(QWidget *owner, TdmOMReskMitukontot *module)
    : TfmKredProbLadu(owner, module)
{
    setObjectName(QStringLiteral("fmKredProbLiis"));
    AddPartnerColumn(QStringLiteral("VOLA_MENETLEJA_NIMI"), _("Võla menetleja"));
    AddPartnerColumn(QStringLiteral("KOOSTOO_PART_NIMI"), _("Koostööpartner"));
    AddPartnerColumn(QStringLiteral("LAENU_JAAK_RMTP"), _("LaenuJääk"));
    cbArvutaLaenuJaak->setVisible(true);

    // The debt-handler box and the memo button join the filter row.
    dblcVolaMenetlejaFilt = AddFilterBox("dblcVolaMenetlejaFilt", _("Võla menetleja:"), "AGENT_ID",
        "AGENT_NIMI", static_cast<void (TfmKredProbLadu::*)()>(&TfmKredProbLiis::dblcVolaMenetlejaFiltClick));
    btGenProblMemo = new QPushButton(_("Koosta probl.memo"), this);
    btGenProblMemo->setObjectName(QStringLiteral("btGenProblMemo"));
    btGenProblMemo->setToolTip(_("Koosta probleemimemo"));
    connect(
        btGenProblMemo, &QPushButton::clicked, this, [this] { guarded([this] { btGenProblMemoClick(); }); });
    AddFilterControl(btGenProblMemo);

    PageControl1->setTabText(PageControl1->indexOf(dbmKomment), _("Part. komment"));

    LepingudGrid = new TDataSetGrid(PageControl1);
    LepingudGrid->setObjectName(QStringLiteral("LepingudGrid"));
    m_contracts = new ledger::TLedgerGrid(LepingudGrid,
        { { QStringLiteral("NIMI"), _("Nr:") }, { QStringLiteral("LEPINGU_KUUP"), _("Kuup:") },
            { QStringLiteral("LEPINGU_LIIK_NIMI"), QString() },
            { QStringLiteral("LEP_LOPETATUD"), QString() }, { QStringLiteral("LEPING_KOMMENT"), QString() } },
        this);
    LepingudGrid->setItemDelegate(new TContractNrDelegate(LepingudGrid));
    LepingudGrid->setMouseTracking(true);
    connect(LepingudGrid, &QTableView::entered, this, [this](const QModelIndex &index) {
        LepingudGrid->viewport()->setCursor(
            klIsContractNr(LepingudGrid, index.column()) ? Qt::PointingHandCursor : Qt::ArrowCursor);
    });
    connect(LepingudGrid, &QTableView::clicked, this, [this](const QModelIndex &index) {
        if (klIsContractNr(LepingudGrid, index.column())) guarded([this] { dbtLepinguNrClick(); });
    });
    PageControl1->addTab(LepingudGrid, _("Lep. komment"));

    m_memoPage = new QWidget(PageControl1);
    auto *memoLayout = new QVBoxLayout(m_memoPage);
    ProblMemodGrid = new TDataSetGrid(m_memoPage);
    ProblMemodGrid->setObjectName(QStringLiteral("ProblMemodGrid"));
    m_memos = new ledger::TLedgerGrid(ProblMemodGrid,
        { { QStringLiteral("KUUPAEV"), _("Kuupäev") }, { QStringLiteral("MADE"), _("Koostatud") },
            { QStringLiteral("MADE_BY"), _("Koostaja") },
            { QStringLiteral("AGENT_NIMI"), _("Kliendihaldur") } },
        this);
    connect(ProblMemodGrid, &QTableView::doubleClicked, this,
        [this] { guarded([this] { btAvaProblMemoClick(); }); });
    memoLayout->addWidget(ProblMemodGrid, 1);
    auto *planHead = new QHBoxLayout;
    planHead->addWidget(new QLabel(_("Tegevuskava:"), m_memoPage));
    planHead->addStretch();
    btAvaProblMemo = new QPushButton(_("Ava"), m_memoPage);
    btAvaProblMemo->setObjectName(QStringLiteral("btAvaProblMemo"));
    btAvaProblMemo->setToolTip(_("Ava probleemimemo"));
    connect(
        btAvaProblMemo, &QPushButton::clicked, this, [this] { guarded([this] { btAvaProblMemoClick(); }); });
    planHead->addWidget(btAvaProblMemo);
    // The navigator of the action plan: post and cancel only.
    btMemoPost = new QToolButton(m_memoPage);
    btMemoPost->setObjectName(QStringLiteral("btMemoPost"));
    btMemoPost->setText(QStringLiteral("\u2713"));
    btMemoPost->setToolTip(_("Salvesta"));
    btMemoCancel = new QToolButton(m_memoPage);
    btMemoCancel->setObjectName(QStringLiteral("btMemoCancel"));
    btMemoCancel->setText(QStringLiteral("\u2717"));
    btMemoCancel->setToolTip(_("Loobu"));
    connect(btMemoPost, &QToolButton::clicked, this, [this] {
        guarded([this] {
            if (TdmOMReskKredLiis *liis = liisModule();
                liis && liis->quProblMemoHead.State() != db::DataSetState::Browse)
                liis->quProblMemoHead.Post();
        });
    });
    connect(btMemoCancel, &QToolButton::clicked, this, [this] {
        guarded([this] {
            if (TdmOMReskKredLiis *liis = liisModule();
                liis && liis->quProblMemoHead.State() != db::DataSetState::Browse)
                liis->quProblMemoHead.Cancel();
        });
    });
    planHead->addWidget(btMemoPost);
    planHead->addWidget(btMemoCancel);
    memoLayout->addLayout(planHead);
    dbmProblTegevusKava = new TDBMemo(m_memoPage);
    dbmProblTegevusKava->setObjectName(QStringLiteral("dbmProblTegevusKava"));
    dbmProblTegevusKava->setDataField(QStringLiteral("TEGEVUSKAVA"));
    memoLayout->addWidget(dbmProblTegevusKava, 1);
    PageControl1->addTab(m_memoPage, _("Probleemi memod"));

    SetModule(module);
    followMemoState();
}

TfmKredProbLiis::~TfmKredProbLiis()
{
    if (m_boundLiis && m_memoObserver >= 0) m_boundLiis->quProblMemoHead.removeObserver(m_memoObserver);
}

TdmOMReskKredLiis *TfmKredProbLiis::liisModule() const
{
    return dynamic_cast<TdmOMReskKredLiis *>(Module());
}

void TfmKredProbLiis::SetModule(TdmOMReskMitukontot *module)
{
    TfmKredProbLadu::SetModule(module);
    // The bases bind before this part of the window exists.
    if (!dbmProblTegevusKava) return;
    TdmOMReskKredLiis *liis = liisModule();
    if (liis == m_boundLiis) return;
    if (m_boundLiis && m_memoObserver >= 0) m_boundLiis->quProblMemoHead.removeObserver(m_memoObserver);
    m_memoObserver = -1;
    m_contracts->SetDataSet(nullptr);
    m_memos->SetDataSet(nullptr);
    dbmProblTegevusKava->setDataSource(nullptr);
    dblcVolaMenetlejaFilt->ListSource = nullptr;
    dblcVolaMenetlejaFilt->reloadList();
    m_boundLiis = liis;
    if (!liis) return;
    m_contracts->SetDataSet(&liis->quPartneriLepinguteAndmed);
    m_memos->SetDataSet(&liis->quProblMemoHead);
    dbmProblTegevusKava->setDataSource(&liis->quProblMemoHead);
    m_memoObserver = liis->quProblMemoHead.addObserver([this](db::DataEvent, int) { followMemoState(); });
    liis->OpenLookups();
    dblcVolaMenetlejaFilt->ListSource = &liis->tamAgendidFiltLU;
    dblcVolaMenetlejaFilt->reloadList();
    dblcVolaMenetlejaFilt->setKeyValue(0);
}

void TfmKredProbLiis::followMemoState()
{
    TdmOMReskKredLiis *liis = liisModule();
    const bool editing
        = liis && liis->quProblMemoHead.Active() && liis->quProblMemoHead.State() != db::DataSetState::Browse;
    btMemoPost->setEnabled(editing);
    btMemoCancel->setEnabled(editing);
}

int TfmKredProbLiis::DebtHandlerKey() const
{
    const QVariant key = dblcVolaMenetlejaFilt->KeyValue();
    return key.isValid() && !key.isNull() ? key.toInt() : 0;
}

bool TfmKredProbLiis::AskShowOpenMemo(int memoId)
{
    TfmProblMemoL *open = subledger::FindProblMemoWindowNear(this, memoId);
    if (!open) return true;
    if (ui::messageBox(ui::mtConfirmation, Caption(),
            _("Probleemimemo on juba avatud eraldi aknas. Näitame?"), ui::mbYesNo)
        == ui::mrYes)
        subledger::BringProblMemoWindowToFront(open);
    return false;
}

void TfmKredProbLiis::MemoChanged(int problemId, int memoId, bool deleted)
{
    TdmOMReskKredLiis *liis = liisModule();
    if (!liis || db::col::optionalInteger(liis->quProbleemid, "LAEK_PROB_ID") != problemId) return;
    db::Query &memos = liis->quProblMemoHead;
    if (!memos.Active()) return;
    const bool found = memos.Locate(QStringLiteral("LAEK_PROB_MEM_HEAD_ID"), memoId);
    if (found == deleted) {
        // A memo new to the list, or one gone from it.
        memos.Close();
        memos.Open();
        if (!deleted) memos.Locate(QStringLiteral("LAEK_PROB_MEM_HEAD_ID"), memoId);
    } else if (found) {
        memos.Refresh();
    }
}

void TfmKredProbLiis::dblcVolaMenetlejaFiltClick()
{
    TdmOMReskKredLiis *liis = liisModule();
    if (!liis) return;
    TMyHourGlass hourglass;
    liis->ApplyPartnerFilter();
}

void TfmKredProbLiis::dbtLepinguNrClick()
{
    TdmOMReskKredLiis *liis = liisModule();
    if (!liis) return;
    TMyHourGlass hourglass;
    liis->OpenContract(liis->quPartneriLepinguteAndmed);
}

void TfmKredProbLiis::btGenProblMemoClick()
{
    TdmOMReskKredLiis *liis = liisModule();
    if (!liis) return;
    if (liis->quProblMemoHead.Active() && !liis->quProblMemoHead.IsEmpty()
        && ui::messageBox(ui::mtConfirmation, ui::titleConfirm(),
               _("Probleemimemo on juba koostatud.\r\nKas teeme uue lisaks?"), ui::mbOKCancel)
            != ui::mrOk) {
        PageControl1->setCurrentWidget(m_memoPage);
        return;
    }
    db::Query &problem = liis->quProbleemid;
    const bool hasProblem = problem.Active() && !problem.IsEmpty();
    if (!hasProblem || problem.FieldByName(QStringLiteral("ALGATATUD"))->IsNull()) {
        ui::ShowMessage(_("Ei leia probleemi!"));
        return;
    }
    if (!problem.FieldByName(QStringLiteral("LOPETATUD"))->IsNull()) {
        ui::ShowMessage(_("Probleem on juba lõpetatud!"));
        return;
    }

    TMyHourGlass hourglass;
    const db::DataSet &debtor = liis->tamProbleemsedPartnerid;
    TProblMemoGenData data;
    data.ProblemId = db::col::optionalInteger(problem, "LAEK_PROB_ID");
    data.PartnerId = db::col::optionalInteger(debtor, "PART_ID");
    data.SubAccount = db::col::optionalInteger(debtor, "ALLKONTO_NR");
    data.PartnerName = db::col::trimmed(debtor, "NIMI");
    data.AgentId = db::col::optionalInteger(debtor, "AGENT_ID");
    data.AgentName = db::col::trimmed(debtor, "AGENT_NIMI");
    data.AccountNr = db::col::trimmed(problem, "KONTO_NR");
    data.MemoDate = QDate::currentDate().startOfDay();
    const QString comment = db::col::trimmed(problem, "KOMMENT");
    data.Comments = comment.isEmpty() ? QString() : comment + QStringLiteral("\r\n");

    // The done actions tell the history, the planned ones the plan.
    db::Query &actions = liis->quKoikTegevused;
    if (actions.Active())
        for (actions.First(); !actions.Eof(); actions.Next()) {
            QString text = db::col::trimmed(actions, "KOMMENT_1");
            if (actions.FieldByName(QStringLiteral("KOMMENT_1"))->IsNull())
                text = db::col::trimmed(actions, "KOMMENT_2");
            if (text.isEmpty()) continue;
            const bool planned = actions.FieldByName(QStringLiteral("TEOSTATUD_AEG"))->IsNull();
            const QString line = actions
                                     .FieldByName(planned ? QStringLiteral("PLANEERIS_NIMI")
                                                          : QStringLiteral("TEOSTAS_NIMI"))
                                     ->Text()
                + QLatin1Char(' ')
                + actions
                      .FieldByName(
                          planned ? QStringLiteral("PLANEERITUD_AEG") : QStringLiteral("TEOSTATUD_AEG"))
                      ->Text()
                + QStringLiteral(":\r\n") + text + QStringLiteral("\r\n");
            (planned ? data.ActionPlan : data.Comments) += line;
        }

    auto *memo = new TdmProblMemoL(nullptr, false, -1);
    try {
        memo->NewMemo(&data, false);
    } catch (...) {
        try {
            memo->CancelMemo();
        } catch (...) {
        }
        delete memo;
        throw;
    }
    subledger::ShowGeneratedProblMemo(this, memo);
}

void TfmKredProbLiis::btAvaProblMemoClick()
{
    TdmOMReskKredLiis *liis = liisModule();
    if (!liis) return;
    db::Query &memos = liis->quProblMemoHead;
    if (memos.Active() && memos.State() == db::DataSetState::Edit) memos.Post();
    OpenMemoWindow(memos);
}

void TfmKredProbLiis::OpenMemoWindow(db::DataSet &dataSet)
{
    const int id = db::col::optionalInteger(dataSet, "LAEK_PROB_MEM_HEAD_ID");
    if (id == 0) return;
    subledger::OpenProblMemoWindow(this, id);
}

namespace subledger
{

void InstallLeasingCreditControl()
{
    TdmOMReskKredLiis::SetProbleemiVormMaker([](TdmOMReskMitukontot &module) -> TMitukontotVorm * {
        return new TfmKredProbLiis(nullptr, &module);
    });
    SetCreditModuleMaker([] {
        return MakeCompanyCreditModule(
            dmMainData && dmMainData->HasContracts, dmMainData && dmMainData->UsesWarehouse);
    });
}

} // namespace subledger
