/*
 * Shows a computed note in three grids stacked in a splitter and registers the note's module and
 * window with the notes' runner. SetData takes ownership of the module, points the grids at its
 * datasets and lists its parameters; RunReport and Refresh compute the same module again and
 * rebind the grids. The middle grid and its dataset follow each other's current row in both
 * directions. The models are given plain pointers to datasets that live inside the module, so
 * their binding depends on the module's lifetime.
 */
#include "common/declarations/relatedpartieswin.h"

#include "common/declarations/noterun.h"
#include "common/declarations/relatedparties.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "common/shell/txtexport.h"
#include "platform/db/datasetmodel.h"

#include <QHeaderView>
#include <QItemSelectionModel>
#include <QListWidget>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>

TfmSeotudOsaPooledAru::TfmSeotudOsaPooledAru(QWidget *parent, const QString &aruTyyp, const QString &caption)
    : TfmLihtAruBaas(parent)
{
    setObjectName(QStringLiteral("fmSeotudOsaPooledAru"));
    setWindowTitle(caption);
    LinkCommand = aruTyyp;

    // The parent/group table holds two rows at most; the kinds and their
    // partners get the room.
    Splitter2 = new QSplitter(Qt::Vertical, Panel1);
    Splitter2->setObjectName(QStringLiteral("Splitter2"));
    // A splitter takes its child widgets as panes in the order they arrive. Moving the inherited
    // grid in before the other two are made gives it index 0, which the stretch factors below
    // count on.
    DBGrid1->setParent(Splitter2);
    // The model is passed as a reference to the member pointer, so the call fills m_saldod or
    // m_partnerid as well as returning the grid. The model starts without a dataset; bind supplies
    // it later.
    const auto makeGrid = [this](const QString &name, db::DataSetModel *&model) {
        auto *grid = new TDataSetGrid(Splitter2);
        grid->setObjectName(name);
        grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
        grid->setSelectionBehavior(QAbstractItemView::SelectRows);
        model = new db::DataSetModel(nullptr, this);
        grid->setModel(model);
        return grid;
    };
    DBGrid2 = makeGrid(QStringLiteral("DBGrid2"), m_saldod);
    DBGrid3 = makeGrid(QStringLiteral("DBGrid3"), m_partnerid);
    Splitter2->setStretchFactor(0, 1);
    Splitter2->setStretchFactor(1, 3);
    Splitter2->setStretchFactor(2, 3);
    static_cast<QVBoxLayout *>(Panel1->layout())->addWidget(Splitter2);
    Splitter1->setSizes({ 40, 520 });

    // The kind that the dataset stands on is the grid's current one, also
    // when the automation hub moves it.
    connect(m_saldod, &db::DataSetModel::currentRowMoved, DBGrid2, [this](int row) {
        // The comparison ends the round trip between the two connections once grid and dataset
        // agree. With no current cell the column is -1, and qMax turns that into column 0.
        if (row != DBGrid2->currentIndex().row())
            DBGrid2->setCurrentIndex(m_saldod->index(row, qMax(0, DBGrid2->currentIndex().column())));
    });
    // Choosing a kind in the middle grid shows its partners below.
    connect(DBGrid2->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
        [this](const QModelIndex &current) {
            // The selection model exists only once the grid has its model, so this connection has
            // to come after makeGrid. Rows and RecNo both count from 0, and an equal number means
            // the dataset itself caused the move.
            db::DataSet *ds = m_saldod->dataSet();
            if (ds && ds->Active() && current.isValid() && current.row() != ds->RecNo())
                guarded([ds, current] { ds->setRecNo(current.row()); });
        });
    SetReportDataSet(nullptr);
}

TfmSeotudOsaPooledAru::~TfmSeotudOsaPooledAru()
{
    // The body runs before m_data is destroyed, while the models are children of the window and go
    // later still. Unbinding here keeps them from pointing at freed datasets in between.
    SetReportDataSet(nullptr);
    m_saldod->setDataSet(nullptr);
    m_partnerid->setDataSet(nullptr);
}

void TfmSeotudOsaPooledAru::bind()
{
    // One method both binds and unbinds: without a module all three grids get null.
    SetReportDataSet(m_data ? &m_data->quEmaKontsern : nullptr);
    m_saldod->setDataSet(m_data ? &m_data->Saldod : nullptr);
    m_partnerid->setDataSet(m_data ? &m_data->Partnerid : nullptr);
}

void TfmSeotudOsaPooledAru::SetData(std::unique_ptr<TdmSeotudOsaPooledAru> module)
{
    m_data = std::move(module);
    bind();
    if (m_data) SetParams();
}

void TfmSeotudOsaPooledAru::SetParams()
{
    // Clearing comes before the null check, so a call without a module leaves an empty list rather
    // than old parameters.
    lbAruParams->clear();
    if (!m_data) return;
    const TdmSeotudOsaPooledAru &d = *m_data;
    const QString shortDate = QStringLiteral("dd.MM.yyyy");
    const auto range = [&shortDate](rtl::TDateTime from, rtl::TDateTime to) {
        // A period of the calendar year 2023 reads "01.01.2023 ... 31.12.2023".
        return rtl::toQDate(from).toString(shortDate) + QStringLiteral(" ... ")
            + rtl::toQDate(to).toString(shortDate);
    };
    lbAruParams->addItem(_(QStringLiteral("Esitusvaluuta: ")) + d.EsitusValuuta);
    if (!d.GetRoundingText().isEmpty())
        lbAruParams->addItem(_(QStringLiteral("Ümardustäpsus: ")) + d.GetRoundingText());
    lbAruParams->addItem(_(QStringLiteral("Aruandeperiood: ")) + range(d.PerAlgus, d.PerLopp));
    // Without a comparison period its dates are unset: the line says so
    // rather than showing two empty dates.
    lbAruParams->addItem(_(QStringLiteral("Võrdlusperiood: "))
        + (d.VordlusPeriood ? range(d.VPerAlgus, d.VPerLopp) : _(QStringLiteral("puudub"))));
}

void TfmSeotudOsaPooledAru::RunReport()
{
    if (!m_data) return;
    TMyHourGlassSQL wait;
    m_data->Calculate();
    bind();
    SetParams();
}

// Unlike RunReport, this leaves the parameter list as it is.
void TfmSeotudOsaPooledAru::Refresh()
{
    if (!m_data) return;
    TMyHourGlassSQL wait;
    m_data->Calculate();
    bind();
}

bool TfmSeotudOsaPooledAru::PrepareExport(TBaasTxtExport &exporter)
{
    // focusWidget gives the child that last had focus in this window, so the choice holds even
    // while another window is active. Either lower grid exports both tables, partners first;
    // otherwise the base class decides.
    QWidget *focus = focusWidget();
    if (m_data && (focus == DBGrid2 || focus == DBGrid3)) {
        exporter.AddDataSet(&m_data->Partnerid, QString(), false, true);
        exporter.AddDataSet(&m_data->Saldod, QString(), true, true);
        return true;
    }
    return TfmLihtAruBaas::PrepareExport(exporter);
}

void TfmSeotudOsaPooledAru::FormClose()
{
    // The base class closes first, while the module still exists; only then is the module
    // released.
    TfmLihtAruBaas::FormClose();
    SetData(nullptr);
}

void InstallRelatedPartiesNote()
{
    TNoteKind kind;
    kind.AruTyyp = QStringLiteral("XBRL_LISA_43");
    kind.Caption = QStringLiteral("Seotud osapooled");
    kind.HeadlessBeforeCalculate = true;
    kind.MakeModule = [](TdmTolvarMainData &dm) -> std::unique_ptr<TdmXbrlLisaBaas> {
        return std::make_unique<TdmSeotudOsaPooledAru>(dm);
    };
    kind.MakeWindow = [](std::unique_ptr<TdmXbrlLisaBaas> module, const QString &caption) -> QWidget * {
        auto *window = new TfmSeotudOsaPooledAru(nullptr, QStringLiteral("XBRL_LISA_43"), caption);
        // The cast relies on MakeModule above creating exactly this type for the kind. Ownership
        // passes from the released pointer straight into the new unique_ptr and on to the window.
        window->SetData(
            std::unique_ptr<TdmSeotudOsaPooledAru>(static_cast<TdmSeotudOsaPooledAru *>(module.release())));
        return window;
    };
    RegisterNoteKind(std::move(kind));
}
