// A description bound to a run: its level queries written, prepared and
// opened, and shown in the result window that from then on holds it.

#include "common/shell/helperfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/query.h"
#include "platform/rtl/scopeguard.h"
#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/larudata.h"
#include "warehouse/reports/designed/run/larumdi.h"

#include <QListWidget>
#include <QTableView>

namespace
{

// A zero date stands for no date and gives an empty text, which the window caption then leaves
// out.
QString drrDateText(rtl::TDateTime date)
{
    return date == 0 ? QString() : rtl::toQDate(date).toString(QStringLiteral("dd.MM.yyyy"));
}

} // namespace

// Takes over the data module and the parameters, then writes and prepares the level queries from
// the outermost in. Opening comes last, when all levels are bound. An exception on the way leaves
// the description partly bound, with Levels holding just the levels prepared so far.
template <class H, class G>
void Aruanne<H, G>::Prepare(std::unique_ptr<TdmLaruData> dataModule, rtl::TDateTime startDate,
    rtl::TDateTime endDate, std::unique_ptr<AruParamList> params, const QString &currency)
{
    DataModule = std::move(dataModule);
    StartDate = startDate;
    EndDate = endDate;
    Params = std::move(params);
    Currency = currency;
    StartText = drrDateText(startDate);
    EndText = drrDateText(endDate);
    Levels.clear();
    // Columns left from an earlier preparation are dropped before the queries are written anew.
    for (const auto &group : Groups) {
        group->CollectVariables();
        group->QueryColumns.clear();
    }
    // Only the unbroken run of groups with a Basis of 1 or more counts. With the values 1, 2, 0, 1
    // used is 2, and the last group is ignored although its own Basis is valid.
    int used = 0;
    while (used < int(Groups.size()) && Groups[size_t(used)]->Basis >= 1)
        ++used;
    if (used > TdmLaruData::MaxLevels)
        throw EAppError(QStringLiteral("Aruandes saab kasutada kuni %1 gruppi, kirjelduses on neid %2")
                            .arg(TdmLaruData::MaxLevels)
                            .arg(used));

    int storeLevel = -1;
    for (int n = 0; n < used; ++n) {
        db::Query *query = DataModule->Level(n);
        G &group = *Groups[size_t(n)];
        // The first group on a store basis fixes storeLevel for itself and the levels below; the
        // levels above it were written with -1.
        if (storeLevel < 0 && group.IsStoreBasis()) storeLevel = n;
        RunAruQuery(n, query->SQL, StartText, EndText, Params.get(), storeLevel);
        query->Prepare();
        Levels.push_back(query);
        // True when some level above, not this one, has Basis 2. For the values 2, 1, 2 it is
        // false at level 0 and true at levels 1 and 2.
        bool articleAbove = false;
        for (int k = 0; k < n; ++k)
            articleAbove = articleAbove || Groups[size_t(k)]->Basis == 2;
        BindLevelEvents(n, articleAbove);
    }

    // Opening is set just while the levels open, and the guard clears it even when a query fails.
    Opening = true;
    const auto opened = rtl::onScopeExit([this] { Opening = false; });
    OpenLevels(0, -1);
}

// Needs Prepare first, since it reads Levels, the date texts and the currency. The callbacks put
// into the window capture this object, so the window's RunRecord must keep it alive.
template <class H, class G> void Aruanne<H, G>::ShowInWindow(TfmLAruMDI &window)
{
    Window = &window;
    // The window's own close action is kept before it is replaced, because ResultWindowClose still
    // has to run it.
    PreviousClose = window.OnClose;
    window.OnClose = [this] { ResultWindowClose(); };
    window.FillPrint = [this](TfmLBaasQReport &report) { FillAruPrint(report); };

    QString caption = Header->Title;
    if (!StartText.trimmed().isEmpty()) caption += QStringLiteral("  ") + StartText;
    if (!EndText.isEmpty()) caption += QStringLiteral(" kuni ") + EndText;
    window.setWindowTitle(caption);

    window.lbAruParams->clear();
    for (int i = 0; Params && i < Params->Count(); ++i) {
        const AruParam *p = (*Params)[i];
        const QString value = p->HasValue() && !p->IsNull() ? p->AsString().trimmed() : QString();
        if (!value.isEmpty()) window.lbAruParams->addItem(p->GetCaption() + QStringLiteral(" : ") + value);
    }
    window.lbAruParams->addItem(QStringLiteral("Esitusvaluuta : ") + Currency);

    // Painting stops while the grids are added. The guard lays them out and turns painting on
    // again on every way out, including the exceptions below.
    window.setUpdatesEnabled(false);
    const auto resumed = rtl::onScopeExit([&window] {
        window.FinishLayout();
        window.setUpdatesEnabled(true);
    });
    for (size_t n = 0; n < Groups.size(); ++n) {
        const G &group = *Groups[n];
        // A group with Basis 0 ends the list; as the first group it means the description has no
        // level to show. A negative Basis is caught by the check against Levels instead.
        if (group.Basis == 0) {
            if (n == 0) throw EAppError(QStringLiteral("Aruande kirjeldus ei määra ühtegi gruppi"));
            break;
        }
        if (n >= Levels.size()) break;
        QTableView *grid = window.AddLevelGrid(int(n));
        if (auto *model = qobject_cast<db::DataSetModel *>(grid->model()))
            group.SetupGrid(*Levels[n], *model, *grid);
        if (group.Basis == 1) window.OpensDocuments(int(n));
        QString title = group.Title;
        if (title.isEmpty()) title = group.GetBasis(-1).Caption;
        window.LevelTitles[n] = title;
        if (!title.isEmpty()) grid->setToolTip(QStringLiteral("Grupp: ") + title);
    }
}

template <class H, class G> void Aruanne<H, G>::ResultWindowClose()
{
    // Both members are copied to locals because the reset below can destroy this object.
    TfmLAruMDI *window = Window;
    const std::function<void()> previous = PreviousClose;
    if (previous) previous();
    // The window holds this description: letting go of it frees it with
    // its data module and level queries. Nothing of this may be touched
    // afterwards.
    if (window) window->RunRecord.reset();
}

// The template bodies stand in this source file, so the instantiations for stock and cash groups
// must be listed here for other sources to link to them.
template void Aruanne<AruBaas, AruLaoGrupp>::Prepare(std::unique_ptr<TdmLaruData>, rtl::TDateTime,
    rtl::TDateTime, std::unique_ptr<AruParamList>, const QString &);
template void Aruanne<AruBaas, AruKassaGrupp>::Prepare(std::unique_ptr<TdmLaruData>, rtl::TDateTime,
    rtl::TDateTime, std::unique_ptr<AruParamList>, const QString &);
template void Aruanne<AruBaas, AruLaoGrupp>::ShowInWindow(TfmLAruMDI &);
template void Aruanne<AruBaas, AruKassaGrupp>::ShowInWindow(TfmLAruMDI &);
template void Aruanne<AruBaas, AruLaoGrupp>::ResultWindowClose();
template void Aruanne<AruBaas, AruKassaGrupp>::ResultWindowClose();
