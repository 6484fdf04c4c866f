/*
 * Shows counts of entries per author in two windows and starts both. RunKandeStatistika asks the
 * filter, puts its values into a TdmKandeStat and hands that module to TfmKandeStat, whose Refresh
 * runs the query behind the grid. The parameters must be set before that window is built, because
 * its constructor reads the label texts from them. ShowTehtudKandeidRidu runs a
 * TfmTehtudKandeidRidu for a period before showing it; BuildSql and SetParams supply the query,
 * and the totals are summed from the rows once it opens.
 */
#include "common/desktop/entrystats.h"

#include "common/dbcore/maindata.h"
#include "common/desktop/entrystatsfilter.h"
#include "common/shell/conversions.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/reportlabels.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/report/report.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QTableView>
#include <QVBoxLayout>

// --- TfmKandeStat ------------------------------------------------------------------------

TfmKandeStat::TfmKandeStat(QWidget *owner, std::unique_ptr<TdmKandeStat> module)
    : TfmMDIBaas(owner)
    , m_module(std::move(module))
{
    setObjectName(QStringLiteral("fmKandeStat"));
    setWindowTitle(_(QStringLiteral("Kannete statistika")));
    // Closing deletes the window, so the pointer RunKandeStatistika returns must not be used after
    // that.
    setAttribute(Qt::WA_DeleteOnClose);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *labels = new QVBoxLayout(Panel1);
    const auto label = [&](const char *name) {
        auto *l = new QLabel(Panel1);
        l->setObjectName(QLatin1String(name));
        labels->addWidget(l);
        return l;
    };
    lbKandeKuup = label("lbKandeKuup");
    lbTehtudKuup = label("lbTehtudKuup");
    lbTegija = label("lbTegija");
    ClientLayout()->addWidget(Panel1);

    DBGrid1 = new TDataSetGrid(this);
    DBGrid1->setObjectName(QStringLiteral("DBGrid1"));
    DBGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    DBGrid1->setSelectionBehavior(QAbstractItemView::SelectRows);
    DBGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    DBGrid1->horizontalHeader()->setStretchLastSection(true);
    ClientLayout()->addWidget(DBGrid1, 1);
    // The model exists even without a module, so the other methods can use m_model without a null
    // test. Without a module the labels stay empty and the grid has no data set.
    m_model = new db::DataSetModel(nullptr, this);
    DBGrid1->setModel(m_model);
    if (!m_module) return;
    m_model->setDataSet(&m_module->quKandeStat);

    db::Query *query = &m_module->quKandeStat;
    lbKandeKuup->setText(RangeTextFromParams(query, _(QStringLiteral("Kande kuup.")),
        QStringLiteral("P_KUUP_ALG"), QStringLiteral("P_KUUP_LOPP"), true));
    lbTehtudKuup->setText(RangeTextFromParams(query, _(QStringLiteral("Tehtud kuup.")),
        QStringLiteral("P_MADE_ALG"), QStringLiteral("P_MADE_LOPP"), true));
    lbTegija->setText(
        SetValueLabelFromParam(query, _(QStringLiteral("Tegija")), QStringLiteral("P_MADE_BY"), false));
}

TfmKandeStat::~TfmKandeStat()
{
    // The model is a child of this window and is still alive here; Qt deletes children later, in
    // the base destructor.
    forgetModule();
}

// The model points at a query that is a member of the module, so it must let go before the query
// closes and the module is destroyed. FormClose and the destructor both come here; the second call
// finds no module and returns.
void TfmKandeStat::forgetModule()
{
    m_model->setDataSet(nullptr);
    if (!m_module) return;
    try {
        m_module->Finish();
    } catch (...) {
        // The module's read-only transaction loses nothing; the window closes.
    }
    m_module.reset();
}

QString TfmKandeStat::ParamsText() const
{
    QStringList parts;
    // Label texts "A", "" and "B" give "A & B", with no doubled separator for the empty one.
    for (const QLabel *l : { lbKandeKuup, lbTehtudKuup, lbTegija })
        if (!l->text().isEmpty()) parts << l->text();
    return parts.join(QStringLiteral(" & "));
}

void TfmKandeStat::Refresh()
{
    // After FormClose the module is gone and a refresh does nothing.
    if (!m_module) return;
    TMyHourGlass wait;
    // Reopen reuses the parameters set before the window was built, so the labels still describe
    // the new rows.
    m_module->Reopen();
    m_model->setDataSet(&m_module->quKandeStat);
}

std::unique_ptr<TfmBaasQReport> TfmKandeStat::CreateReport()
{
    auto report = std::make_unique<TfmSimpleDynQReport>();
    report->QuickRep1->ReportTitle = Caption();
    report->qrlAruParams->Caption = ParamsText();
    // The report is given the same data set as the grid, not a copy, so it depends on the module
    // this window owns.
    report->SetData(m_model->dataSet(), nullptr, 0);
    return report;
}

bool TfmKandeStat::PrepareExport(TBaasTxtExport &exporter)
{
    exporter.AddGrid(DBGrid1, Caption());
    return true;
}

void TfmKandeStat::FormClose()
{
    TfmMDIBaas::FormClose();
    forgetModule();
}

// --- TfmTehtudKandeidRidu -------------------------------------------------------------------

TfmTehtudKandeidRidu::TfmTehtudKandeidRidu(
    QWidget *owner, const QDate &start, const QDate &end, db::Database *company)
    : TfmLihtAruBaas(owner)
    , StartDate(start)
    , EndDate(end)
{
    setObjectName(QStringLiteral("fmTehtudKandeidRidu"));
    setWindowTitle(_(QStringLiteral("Perioodil tehtud kandeid / kanderidu")));
    if (company) {
        trAruanne->setDefaultDatabase(company);
        quAruanne->setDatabase(company);
    }

    panKokku = new QWidget(this);
    panKokku->setObjectName(QStringLiteral("panKokku"));
    auto *row = new QHBoxLayout(panKokku);
    row->addWidget(new QLabel(_(QStringLiteral("  Kokku:")), panKokku));
    lbKandeid = new QLabel(panKokku);
    lbKandeid->setObjectName(QStringLiteral("lbKandeid"));
    lbRidu = new QLabel(panKokku);
    lbRidu->setObjectName(QStringLiteral("lbRidu"));
    row->addWidget(lbKandeid);
    row->addWidget(lbRidu);
    row->addStretch();
    ClientLayout()->addWidget(panKokku);

    quAruanne->AfterOpen = [this](db::DataSet &ds) { quAruanneAfterOpen(ds); };
}

void TfmTehtudKandeidRidu::BuildSql(QStringList &sql)
{
    // An opened CASE that each use below closes with its own value and ELSE NULL END. COUNT skips
    // NULL, so entries outside the range add nothing.
    const QString imported = QStringLiteral("CASE WHEN KANDE_HEAD.PARITOLU BETWEEN 11 AND 21 THEN");
    // The rows carry no session of their own: an imported row carries its
    // entry's. The period is bound, from its first day up to the midnight
    // after its last, so that two consecutive periods never count an entry
    // twice.
    sql = QStringList {
        QStringLiteral("SELECT MADE_BY, COUNT(DISTINCT KANDE_HEAD.HEAD_ID) as KANDED_COUNT,"
                       "COUNT(KANDE_READ.REA_ID) as READ_COUNT,")
            + QStringLiteral("COUNT(DISTINCT ") + imported
            + QStringLiteral(" KANDE_HEAD.HEAD_ID ELSE NULL END) AS KANDED_IMP_COUNT,")
            + QStringLiteral("COUNT(") + imported
            + QStringLiteral(" IIF(KANDE_HEAD.IMP_SESS_ID IS NULL, NULL, KANDE_READ.REA_ID) ELSE NULL END) "
                             "AS READ_IMP_COUNT"),
        QStringLiteral("FROM KANDE_HEAD LEFT JOIN KANDE_READ ON KANDE_READ.HEAD_ID=KANDE_HEAD.HEAD_ID"),
        QStringLiteral(
            "WHERE KANDE_HEAD.STATE=0 AND KANDE_HEAD.MADE >= :P_ALGUS AND KANDE_HEAD.MADE < :P_LOPU_JARGNE"),
        QStringLiteral("GROUP BY MADE_BY"),
    };
}

void TfmTehtudKandeidRidu::SetParams()
{
    // For 1 to 31 January the bounds are 1 January 00:00 and 1 February 00:00, the latter
    // excluded, so an entry made on 31 January at 23:59 still counts.
    quAruanne->ParamByName(QStringLiteral("P_ALGUS")).setAsDateTime(StartDate.startOfDay());
    quAruanne->ParamByName(QStringLiteral("P_LOPU_JARGNE")).setAsDateTime(EndDate.addDays(1).startOfDay());
    // Cleared first, so that another run does not add the two lines again. They show the last day
    // itself, not the day after it that is bound above.
    lbAruParams->clear();
    const auto shortDate = [](const QDate &date) {
        return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(date, QTime(0, 0)));
    };
    lbAruParams->addItem(_(QStringLiteral("Alates: ")) + shortDate(StartDate));
    lbAruParams->addItem(_(QStringLiteral("Kuni: ")) + shortDate(EndDate));
}

void TfmTehtudKandeidRidu::quAruanneAfterOpen(db::DataSet &ds)
{
    // Reset on each opening, so a rerun does not add to the old totals. An empty result shows 0
    // for both.
    KandeidKokku = 0;
    RiduKokku = 0;
    // The loop moves the data set's own cursor, so attached controls are held off meanwhile. They
    // must be enabled again on both ways out, and First puts the cursor back for whoever reads the
    // rows next.
    ds.DisableControls();
    try {
        for (ds.First(); !ds.Eof(); ds.Next()) {
            KandeidKokku += ds.FieldByName(QStringLiteral("KANDED_COUNT"))->AsInteger();
            RiduKokku += ds.FieldByName(QStringLiteral("READ_COUNT"))->AsInteger();
        }
        ds.First();
    } catch (...) {
        ds.EnableControls();
        throw;
    }
    ds.EnableControls();
    lbKandeid->setText(_(QStringLiteral("kandeid: ")) + QString::number(KandeidKokku));
    lbRidu->setText(_(QStringLiteral("kanderidu: ")) + QString::number(RiduKokku));
}

// --- the commands ---------------------------------------------------------------------------

namespace desktop
{

void SetKandeStatParams(TdmKandeStat &module, TfmKandeStatFil &filter, TdmMainData &main)
{
    // An empty date skips the expansion and reaches SetParam empty, which makes the parameter
    // NULL.
    const auto date = [&main](const QLineEdit *edit) {
        const QString text = edit->text().trimmed();
        return text.isEmpty() ? text : main.ExpandDateText(text);
    };
    // A refused value stops the sequence with the earlier parameters already changed. That does no
    // harm to a retry, which sets all five again.
    module.SetParam(QStringLiteral("P_KUUP_ALG"), date(filter.edP_KUUP_ALG));
    module.SetParam(QStringLiteral("P_KUUP_LOPP"), date(filter.ed_P_KUUP_LOPP));
    module.SetParam(QStringLiteral("P_MADE_ALG"), date(filter.edKoostAlg));
    module.SetParam(QStringLiteral("P_MADE_LOPP"), date(filter.edKoostLopp));
    module.SetParam(QStringLiteral("P_MADE_BY"), filter.edKoostaja->text());
}

TfmKandeStat *RunKandeStatistika(TdmMainData &main, QMdiArea *area, bool roleFlag, QWidget *owner)
{
    TfmKandeStatFil filter(owner, _(QStringLiteral("Kannete statistika")));
    filter.LoadParams();
    filter.ApplyRoleFlag(roleFlag, main.UserName);
    // Created at the first OK and kept across retries; a cancel returns before or after that, and
    // the pointer frees whatever exists.
    std::unique_ptr<TdmKandeStat> module;
    for (;;) {
        if (ui::execModal(&filter) != ui::mrOk) return nullptr;
        // Whatever was loaded or typed, a user without the role counts their own.
        filter.ApplyRoleFlag(roleFlag, main.UserName);
        if (!module) module = std::make_unique<TdmKandeStat>(main, roleFlag);
        try {
            SetKandeStatParams(*module, filter, main);
            // Leaves the loop only when all five values were taken. A conversion error is shown
            // and the same filter opens again with its fields; other exceptions go to the caller.
            break;
        } catch (const EConvertError &e) {
            ui::messageBox(ui::mtError, ui::titleError(), e.message(), ui::mbOK);
        }
    }
    auto *window = new TfmKandeStat(nullptr, std::move(module));
    window->ShowInMdiArea(area);
    // The first opening of the query; until here the grid has no rows.
    window->Refresh();
    return window;
}

TfmTehtudKandeidRidu *ShowTehtudKandeidRidu(
    TdmMainData &main, QMdiArea *area, const QDate &first, const QDate &last)
{
    auto *window = new TfmTehtudKandeidRidu(nullptr, first, last, &main.dbFirma);
    try {
        // Run before it is shown, so a failed report never appears as a window. It has no owner
        // yet, so it must be deleted here before the exception goes on.
        window->RunReport();
    } catch (...) {
        delete window;
        throw;
    }
    window->ShowInMdiArea(area);
    return window;
}

} // namespace desktop
