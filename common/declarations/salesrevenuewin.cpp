/*
 * Shows a sales revenue note as four read-only grids stacked in a splitter, each under a header
 * that carries its two totals. The constructor builds the widgets around what the base window
 * already has and leaves every grid empty. BindData then points the grids at the tables inside the
 * module, or detaches them when it gets null, and SetParams writes the module's totals into the
 * headers. The tables belong to the module, so the window has to let go of them before the module
 * is freed. The registration at the end pairs the module with this window, which is what makes the
 * unchecked casts between them valid.
 */
#include "common/declarations/salesrevenuewin.h"

#include "common/declarations/noterun.h"
#include "common/declarations/salesrevenue.h"
#include "common/shell/datasetgrid.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <memory>
#include <utility>

TfmMyygiTuluAru::TfmMyygiTuluAru(QWidget *parent, const QString &aruTyyp, const QString &caption)
    : TfmXbrlLisaBaas(parent, aruTyyp, caption)
{
    setObjectName(QStringLiteral("fmMyygiTuluAru"));

    // Hands the two total labels back through the pointer references, so the members are set as a
    // side effect. The caller still has to put the returned panel into a layout. The caption takes
    // the stretch, which keeps both totals at the right edge.
    const auto header = [](QWidget *section, const char *name, const QString &text, QLabel *&ap, QLabel *&vp,
                            const char *apName, const char *vpName) {
        auto *panel = new QWidget(section);
        panel->setObjectName(QLatin1String(name));
        auto *row = new QHBoxLayout(panel);
        row->setContentsMargins(4, 2, 4, 2);
        row->addWidget(new QLabel(text, panel), 1);
        ap = new QLabel(QStringLiteral("0.00"), panel);
        ap->setObjectName(QLatin1String(apName));
        vp = new QLabel(QStringLiteral("0.00"), panel);
        vp->setObjectName(QLatin1String(vpName));
        row->addWidget(ap);
        row->addSpacing(24);
        row->addWidget(vp);
        return panel;
    };
    const auto grid = [](QWidget *section, const char *name) {
        auto *view = new TDataSetGrid(section);
        view->setObjectName(QLatin1String(name));
        view->setEditTriggers(QAbstractItemView::NoEditTriggers);
        return view;
    };
    // A widget created with a QSplitter as parent becomes its next pane, so the order of the calls
    // below is the order on the screen.
    const auto section = [this, &header, &grid](const char *name, const char *headerName, const QString &text,
                             QLabel *&ap, QLabel *&vp, const char *apName, const char *vpName,
                             const char *gridName, QTableView *&view, QWidget *&head) {
        auto *panel = new QWidget(Splitter1);
        panel->setObjectName(QLatin1String(name));
        auto *column = new QVBoxLayout(panel);
        column->setContentsMargins(0, 0, 0, 0);
        head = header(panel, headerName, text, ap, vp, apName, vpName);
        column->addWidget(head);
        view = grid(panel, gridName);
        column->addWidget(view, 1);
        return panel;
    };

    // The first breakdown uses the base's own pane and grid, so it needs only a header, inserted
    // at position 0 to stand above what Panel1 already holds. The cast counts on Panel1 having a
    // QVBoxLayout.
    Panel4 = header(Panel1, "Panel4", _(QStringLiteral("  Müük Euroopa Liidu riikidele:")), lbElSiseKokkuAP,
        lbElSiseKokkuVP, "lbElSiseKokkuAP", "lbElSiseKokkuVP");
    static_cast<QVBoxLayout *>(Panel1->layout())->insertWidget(0, Panel4);
    Panel2 = section("Panel2", "Panel3", _(QStringLiteral("  Müük väljapoole Euroopa Liidu riike:")),
        lbElValjaKokkuAP, lbElValjaKokkuVP, "lbElValjaKokkuAP", "lbElValjaKokkuVP", "DBGrid2", DBGrid2,
        Panel3);
    Panel5 = section("Panel5", "Panel6", _(QStringLiteral("  Müügitulu tegevusalade lõikes:")), lbTaklKokkuAP,
        lbTaklKokkuVP, "lbTaklKokkuAP", "lbTaklKokkuVP", "DBGrid3", DBGrid3, Panel6);
    Panel7 = section("Panel7", "Panel8", _(QStringLiteral("  Müügitulu EMTAK lõikes:")), lbEMTAKKokkuAP,
        lbEMTAKKokkuVP, "lbEMTAKKokkuAP", "lbEMTAKKokkuVP", "DBGrid4", DBGrid4, Panel8);
    // Starts at 1 because pane 0 comes from the base and keeps the stretch set there.
    for (int i = 1; i < Splitter1->count(); ++i)
        Splitter1->setStretchFactor(i, 1);

    // The models live as long as the window and start without a table; BindData later swaps only
    // the table behind them, never the model of a grid.
    m_model2 = new db::DataSetModel(nullptr, this);
    m_model3 = new db::DataSetModel(nullptr, this);
    m_model4 = new db::DataSetModel(nullptr, this);
    DBGrid2->setModel(m_model2);
    DBGrid3->setModel(m_model3);
    DBGrid4->setModel(m_model4);

    SetReportDataSet(nullptr);
}

// The grids let go of the tables before the base frees the module.
TfmMyygiTuluAru::~TfmMyygiTuluAru()
{
    // Inside a destructor the virtual call still reaches this class's version, which knows all
    // four tables; once the base destructor runs it no longer would.
    BindData(nullptr);
}

// Null as long as no module is set, so callers test it first.
TdmMyygiTuluAru *TfmMyygiTuluAru::Data() const
{
    return static_cast<TdmMyygiTuluAru *>(Module());
}

// The models get addresses of the module's own members, valid only while that module lives. Null
// detaches all four grids.
void TfmMyygiTuluAru::BindData(TdmXbrlLisaBaas *module)
{
    auto *d = static_cast<TdmMyygiTuluAru *>(module);
    SetReportDataSet(d ? &d->Myyk_EL_Sise : nullptr);
    m_model2->setDataSet(d ? &d->Myyk_EL_Valja : nullptr);
    m_model3->setDataSet(d ? &d->Myyk_Takl : nullptr);
    m_model4->setDataSet(d ? &d->Myyk_EMTAK : nullptr);
}

void TfmMyygiTuluAru::SetParams()
{
    // The base goes first, so that the line about a missing comparison period is appended after
    // its lines.
    TfmXbrlLisaBaas::SetParams();
    const TdmMyygiTuluAru *data = Data();
    if (!data) return;
    const TdmMyygiTuluAru &d = *data;
    // Without a comparison the line says so instead of being left out.
    if (!d.VordlusPeriood) lbAruParams->addItem(_(QStringLiteral("Võrdlusperiood: puudub")));

    const QString format = d.GetMoneyFormat();
    const auto show = [&format](QLabel *ap, QLabel *vp, double apValue, double vpValue) {
        ap->setText(_(QStringLiteral("kokku AP: ")) + db::formatFloat(format, apValue));
        vp->setText(_(QStringLiteral("kokku VP: ")) + db::formatFloat(format, vpValue));
    };
    show(lbElSiseKokkuAP, lbElSiseKokkuVP, d.ElSiseAP, d.ElSiseVP);
    show(lbElValjaKokkuAP, lbElValjaKokkuVP, d.ElValjaAP, d.ElValjaVP);
    show(lbTaklKokkuAP, lbTaklKokkuVP, d.TaklAP, d.TaklVP);
    show(lbEMTAKKokkuAP, lbEMTAKKokkuVP, d.EmtakAP, d.EmtakVP);
}

void TfmMyygiTuluAru::RunReport()
{
    if (!Data()) return;
    // Bound to the scope, so the wait cursor also ends when Refresh throws.
    TMyHourGlassSQL wait;
    Refresh();
}

bool TfmMyygiTuluAru::PrepareExport(TBaasTxtExport &)
{
    return true;
}

void InstallSalesRevenueNote()
{
    TNoteKind kind;
    kind.AruTyyp = TdmMyygiTuluAru::Tyyp;
    kind.Caption = QStringLiteral("Müügitulu");
    kind.MakeModule = [](TdmTolvarMainData &dm) -> std::unique_ptr<TdmXbrlLisaBaas> {
        return std::make_unique<TdmMyygiTuluAru>(dm);
    };
    // The window takes the module over through SetData, hence the release. It has no parent, so
    // whoever called the factory has to place or delete it.
    kind.MakeWindow = [](std::unique_ptr<TdmXbrlLisaBaas> module, const QString &caption) -> QWidget * {
        auto *window = new TfmMyygiTuluAru(nullptr, TdmMyygiTuluAru::Tyyp, caption);
        window->SetData(module.release());
        return window;
    };
    RegisterNoteKind(std::move(kind));
}
