/*
 * Computes one designed statement and then answers questions about its rows. Calculate reads the
 * description through the list's transaction and computes on the module's own; afterwards the
 * export, the drill-down and the two datasets all read the same statement object. The datasets
 * keep no position of their own: "Aruanne" moves the statement's current row, and "DrillDown"
 * shows the details of whatever row that is. The handlers bound in makeRepresentatives carry the
 * answers to the automation hub. Calculate and Vabasta can free the module, so a caller must look
 * at what they report before using it again.
 */
#include "common/statements/kujuaru.h"

#include "common/exchange/textexport.h"
#include "common/services/esindajawrap.h"
#include "common/services/tolvar2com.h"
#include "common/shell/helperfun.h"
#include "common/statements/arustore.h"
#include "platform/db/connection.h"

#include <QTimer>
#include <utility>

namespace
{

// prefix and a plain number from 1 to last ("Sum3"), else 0.
int kujuNumberAfter(const QString &name, const QString &prefix, int last)
{
    if (!name.startsWith(prefix)) return 0;
    const QString digits = name.mid(prefix.size());
    bool ok = false;
    const int n = digits.toInt(&ok);
    // toInt also accepts spellings such as "03". Comparing with the number printed again refuses
    // them: with a last of 15, "Sum3" gives 3, while "Sum03" and "Sum16" give 0.
    return ok && n >= 1 && n <= last && QString::number(n) == digits ? n : 0;
}

} // namespace

// --- the module --------------------------------------------------------------

TdmKujuAru::TdmKujuAru(db::Database *company)
    : trUseTrans(company)
    , m_statement(std::make_unique<TCalcAruanne>())
{
    AruTyyp = QStringLiteral("KUJUARU");
    makeRepresentatives();
}

namespace
{

// One answer of a dataset representative: the value when there is one, then
// the status; an error on the way is status 7.
template <typename Answer> void kujuAnswer(hub::TDSEsindaja &to, const Answer &answer)
{
    try {
        to.Set_Status(answer());
    } catch (...) {
        to.Set_Status(hub::esOther);
    }
}

// The handlers hold references to both objects, so the dataset must live as long as its
// representative can be called. The module declares the datasets before the representatives, which
// therefore are destroyed first.
void bindKujuDataSet(hub::TDSEsindajaWrap &to, TKujuAruDataSet &ds, bool withDrillDown)
{
    to.OnFirst = [&to, &ds](QObject *) { kujuAnswer(to, [&] { return ds.First(); }); };
    to.OnNext = [&to, &ds](QObject *) { kujuAnswer(to, [&] { return ds.Next(); }); };
    to.OnLast = [&to, &ds](QObject *) { kujuAnswer(to, [&] { return ds.Last(); }); };
    to.OnPrev = [&to, &ds](QObject *) { kujuAnswer(to, [&] { return ds.Prev(); }); };
    to.OnGetFieldAsString = [&to, &ds](QObject *, const QString &field) {
        kujuAnswer(to, [&] {
            QString value;
            const int r = ds.GetFieldAsString(field, value);
            // On any other result no value is passed on; the status alone tells the client that
            // there is none.
            if (r == erOk) to.Set_StrValue(value);
            return r;
        });
    };
    to.OnGetFieldAsInteger = [&to, &ds](QObject *, const QString &field) {
        kujuAnswer(to, [&] {
            int value = 0;
            const int r = ds.GetFieldAsInteger(field, value);
            if (r == erOk) to.Set_IntValue(value);
            return r;
        });
    };
    to.OnGetFieldAsDouble = [&to, &ds](QObject *, const QString &field) {
        kujuAnswer(to, [&] {
            double value = 0;
            const int r = ds.GetFieldAsDouble(field, value);
            if (r == erOk) to.Set_DblValue(value);
            return r;
        });
    };
    to.OnGetFieldIsNull = [&to, &ds](QObject *, const QString &field) {
        kujuAnswer(to, [&] { return ds.GetFieldIsNull(field); });
    };
    to.OnGetIsEmpty = [&to, &ds](QObject *) {
        kujuAnswer(to, [&] {
            // An empty list is an answer, not an error: 1 or 0 goes out as the integer value, with
            // status erOk.
            to.Set_IntValue(ds.GetIsEmpty() ? 1 : 0);
            return int(erOk);
        });
    };
    to.OnGetRecordCount = [&to, &ds](QObject *) {
        kujuAnswer(to, [&] {
            to.Set_IntValue(ds.GetRecordCount());
            return int(erOk);
        });
    };
    // "DrillDown" gets no handlers for locating and drilling down; its own methods would answer
    // erNotSupported.
    if (!withDrillDown) return;
    to.OnLocate = [&to, &ds](QObject *, const QString &field, const QString &value) {
        kujuAnswer(to, [&] { return ds.Locate(field, value); });
    };
    to.OnDrilldown = [&to, &ds](QObject *, const QString &field) {
        kujuAnswer(to, [&] {
            QString name;
            const int r = ds.Drilldown(field, name);
            if (r == erOk) {
                to.Set_DDName(name);
                to.Set_StrValue(name);
            }
            return r;
        });
    };
}

} // namespace

void TdmKujuAru::makeRepresentatives()
{
    DMEsindajaWrap1 = std::make_unique<hub::TDMEsindajaWrap>();
    dswAruanne = std::make_unique<hub::TDSEsindajaWrap>();
    dswDrillDown = std::make_unique<hub::TDSEsindajaWrap>();
    hub::TDMEsindajaWrap &dm = *DMEsindajaWrap1;
    dm.OnGetFieldAsString = [this, &dm](QObject *, const QString &field) {
        QString value;
        const int r = GetFieldAsString(field, value);
        if (r == erOk) dm.Set_StrValue(value);
        dm.Set_Status(r);
    };
    dm.OnGetFieldAsDouble = [this, &dm](QObject *, const QString &field) {
        double value = 0;
        int r = erNoField;
        // An error while a formula variable is evaluated becomes status esOther instead of leaving
        // the handler. The string answer above only copies one of two names.
        try {
            r = GetFieldAsDouble(field, value);
        } catch (...) {
            r = hub::esOther;
        }
        if (r == erOk) dm.Set_DblValue(value);
        dm.Set_Status(r);
    };
    // Later, from the event loop: the module must not go while the hub's
    // event is still being handled by one of its members. The timer goes
    // with the representative, should the module go before.
    dm.OnVabasta = [this, &dm](QObject *) { QTimer::singleShot(0, &dm, [this] { Vabasta(); }); };
    bindKujuDataSet(*dswAruanne, dseAruanne, true);
    bindKujuDataSet(*dswDrillDown, dseDrillDown, false);
    // Handlers, names and links are all in place before the Loaded calls at the end, where the
    // module's representative comes before those of its datasets.
    dswAruanne->SetDataSetName(dseAruanne.Name);
    dswDrillDown->SetDataSetName(dseDrillDown.Name);
    dswAruanne->SetDMEsindaja(&dm);
    dswDrillDown->SetDMEsindaja(&dm);
    dm.SetRegEsindaja(dmTolvar2Com ? &dmTolvar2Com->RegEsindaja1 : nullptr);
    dm.Loaded();
    dswAruanne->Loaded();
    dswDrillDown->Loaded();
}

TdmKujuAru::~TdmKujuAru()
{
    // Taken first: a window that goes must find the list empty.
    const QList<QPointer<QWidget>> windows = std::exchange(m_windows, {});
    // The windows are deleted in the body, while the statement whose rows they show still exists.
    // One that was closed earlier is a null pointer here, and deleting null does nothing.
    for (const QPointer<QWidget> &w : windows)
        delete w.data();
    if (trUseTrans.InTransaction()) {
        // An exception leaving a destructor would end the program, so a failed commit is dropped.
        try {
            trUseTrans.Commit();
        } catch (...) {
        }
    }
}

// Two transactions take part: the list's for reading the description, and trUseTrans on the
// company database for the computation. When the description cannot be read, ok stays false and
// trUseTrans is not started. Success and failure each end in one release, and it comes after the
// commit, because it may free this module and trUseTrans with it.
bool TdmKujuAru::Calculate(
    db::Query &list, qint32 aruId, qint32 omaYld, const TCalcRunArgs &args, bool *freed)
{
    if (freed) *freed = false;
    // Release may free the module: nothing after it touches a member.
    const auto release = [this, freed](bool result) {
        const bool gone = Release(result);
        if (freed) *freed = gone;
    };
    bool ok = false;
    try {
        db::Transaction *tr = list.transaction();
        if (!tr) throw EAppError(QStringLiteral("Aruannete nimekirjal puudub transaktsioon"));
        if (LoadAruanneFromDb(*m_statement, *tr, aruId, 0, false)) {
            trUseTrans.StartTransaction();
            Register(aruId, omaYld);
            // The caller's arguments are const, so a copy takes the module's own query; the
            // computation then reads inside trUseTrans.
            TCalcRunArgs run = args;
            run.Query = &quUseQuery;
            ok = m_statement->Calculate(run);
        }
        if (trUseTrans.InTransaction()) trUseTrans.Commit();
    } catch (...) {
        if (trUseTrans.InTransaction()) {
            // A second failure is dropped here so that the first error is the one that reaches the
            // caller.
            try {
                trUseTrans.Commit();
            } catch (...) {
            }
        }
        release(false);
        throw;
    }
    release(ok);
    return ok;
}

double TdmKujuAru::GetValue(const QString &reference, bool &found)
{
    found = false;
    return ExEvalVariable(reference, found, m_statement.get());
}

void TdmKujuAru::loadGroupNames(TCalcAruMasterRida &row)
{
    // The names are read once per row.
    if (row.GroupNamesLoaded) return;
    // Started outside the try, since a failed start leaves nothing to commit. The transaction
    // spans this one read only, so none stays open while the client or a window looks at the rows.
    trUseTrans.StartTransaction();
    try {
        row.LoadGroupNames(quUseQuery);
    } catch (...) {
        try {
            trUseTrans.Commit();
        } catch (...) {
        }
        throw;
    }
    trUseTrans.Commit();
}

TCalcAruMasterRida *TdmKujuAru::DrillDownRow(TAruMaster *statement, int visibleIndex)
{
    // The index counts the shown rows of m_statement, so an index into another list must not be
    // looked up in it.
    if (statement != m_statement.get()) return nullptr;
    auto *row = dynamic_cast<TCalcAruMasterRida *>(m_statement->GetVisibleRow(visibleIndex));
    if (!row || row->GRAlus == 0) return nullptr;
    loadGroupNames(*row);
    return row;
}

void TdmKujuAru::AdoptWindow(QWidget *window)
{
    if (window) m_windows.append(window);
}

int TdmKujuAru::AdoptedWindowCount() const
{
    int open = 0;
    // Windows closed meanwhile stay in the list as null pointers, so its size would count them
    // too.
    for (const QPointer<QWidget> &w : m_windows)
        open += !w.isNull();
    return open;
}

bool TdmKujuAru::LocateRow(const QString &text)
{
    QString wanted = text.trimmed();
    if (wanted.isEmpty()) return false;
    if (wanted.toUpper().startsWith(QLatin1Char('R'))) wanted.remove(0, 1);
    // The shown text of column 0 is compared, not a number: "r12" becomes "12" and finds the row
    // showing "12", while "012" does not. The walk moves the statement's current row, which is how
    // the found row becomes current; a search without a match does not put the earlier row back.
    for (TAruRida *row = m_statement->FirstVisible(); row; row = m_statement->NextVisible())
        if (row->GetColumnText(0) == wanted) return true;
    return false;
}

// --- the text export -------------------------------------------------------

void TdmKujuAru::ExportText(TAruMaster &rows, THDataTxtExport &exporter, bool allSums, bool withDetails)
{
    exportRows(rows, exporter, allSums, withDetails, &rows == m_statement.get());
}

void TdmKujuAru::exportRows(
    TAruMaster &rows, THDataTxtExport &exporter, bool allSums, bool withDetails, bool top)
{
    // A null separator joins the cells with nothing between them.
    const QString separator = exporter.FieldSepar.isNull() ? QString() : QString(exporter.FieldSepar);
    const QString lineEnd = QStringLiteral("\r\n");
    const int count = rows.GetColumnCount();
    // The names are read once, at the statement, and the nested calls for the detail lists find
    // them in the member. A setting of "A; B;" gives the two names "A" and "B".
    if (top && withDetails && !allSums) {
        m_detailExportNames.clear();
        for (const QString &name : rows.GetDetRidadeExpSummad().split(QLatin1Char(';'), Qt::SkipEmptyParts))
            if (!name.trimmed().isEmpty()) m_detailExportNames.append(name.trimmed());
    }
    // Columns from 2 on go out on a detail list only when their sum is asked.
    std::vector<int> columns;
    for (int c = 0; c < count; ++c)
        if (top || allSums || c < 2 || m_detailExportNames.contains(rows.GetColumnTitle(c, false).trimmed()))
            columns.push_back(c);
    const auto line = [&](const std::function<QString(int)> &text) {
        QStringList cells;
        for (int c : columns)
            cells.append(text(c).trimmed());
        exporter.WriteRowBufToDest(cells.join(separator) + lineEnd);
    };
    try {
        // A detail list gets its own title line only with allSums; otherwise the statement's title
        // line is the only one.
        if (top || allSums) line([&rows](int c) { return rows.GetColumnTitle(c, true); });
        // The details move the list's own walk: the rows are visited by index.
        const int shown = rows.GetVisibleCount();
        for (int i = 0; i < shown; ++i) {
            TAruRida *row = rows.GetVisibleRow(i);
            if (!row) continue;
            line([row](int c) { return row->GetColumnText(c); });
            // The nested call below passes false for both top and withDetails, so the export goes
            // one level down and stops there.
            if (!top || !withDetails) continue;
            auto *master = dynamic_cast<TCalcAruMasterRida *>(row);
            if (master && master->GRAlus != 0 && master->GetVisibleCount() > 0)
                exportRows(*master, exporter, allSums, false, false);
        }
    } catch (...) {
        // The names belong to one export. They are cleared after an error too, so that they cannot
        // choose the columns of a later one.
        if (top) m_detailExportNames.clear();
        throw;
    }
    if (top) m_detailExportNames.clear();
}

// --- the automation interface ----------------------------------------------

int TdmKujuAru::GetFieldAsString(const QString &field, QString &value)
{
    if (field == QLatin1String("AruNimi")) {
        value = m_statement->AruNimi;
        return erOk;
    }
    if (field == QLatin1String("AruTiitel")) {
        value = m_statement->AruTiitel;
        return erOk;
    }
    return erNoField;
}

int TdmKujuAru::GetFieldAsDouble(const QString &field, double &value)
{
    bool found = false;
    const double v = GetValue(field, found);
    // Without a match the caller's value stays untouched. An error of the evaluation is not caught
    // here but in the handler that calls this method.
    if (!found) return erNoField;
    value = v;
    return erOk;
}

bool TdmKujuAru::Vabasta()
{
    if (!HeldByCache) return false;
    if (TExtKujuAruCache *cache = KujuAruCache()) {
        // Only a module the cache still lists goes with it; one that left
        // the cache belongs to nobody else and goes alone.
        if (cache->Find(TExtKujuAruCache::MakeKey(AruTyyp, AruId, OmaYld)) == this) {
            // This empties the whole cache, so its other modules go as well. The module itself is
            // gone afterwards, here as after the delete below, and only a constant may be
            // returned.
            ClearKujuAruCache();
            return true;
        }
    }
    delete this;
    return true;
}

TCalcAruMasterRida *TdmKujuAru::prepareDrillDown()
{
    auto *row = dynamic_cast<TCalcAruMasterRida *>(m_statement->CurrentVisible());
    // Each read of "DrillDown" passes through here, so the row already prepared is answered at
    // once.
    if (row && row == m_drillDownRow) return row;
    // Forgotten before the load: if that throws, no drill-down row is remembered and the next call
    // tries again.
    m_drillDownRow = nullptr;
    if (!row || row->GRAlus == 0) return nullptr;
    loadGroupNames(*row);
    m_drillDownRow = row;
    return row;
}

// --- the datasets ------------------------------------------------------------

TKujuAruDataSet::TKujuAruDataSet(TdmKujuAru &module, const QString &name, bool drillDown)
    : Name(name)
    , m_module(module)
    , m_drillDown(drillDown)
{
}

TAruMaster *TKujuAruDataSet::rows()
{
    // The list is looked up at every call and not kept, which is how "DrillDown" follows the
    // statement's current row. A grouped row is itself the list of its detail rows, so both cases
    // answer a TAruMaster.
    if (!m_drillDown) return m_module.m_statement.get();
    return m_module.prepareDrillDown();
}

TAruRida *TKujuAruDataSet::current()
{
    TAruMaster *list = rows();
    return list ? list->CurrentVisible() : nullptr;
}

int TKujuAruDataSet::First()
{
    TAruMaster *list = rows();
    // On "Aruanne" this moves the statement's own current row and with it the row "DrillDown"
    // reads. An empty list answers erNoField.
    return list && list->FirstVisible() ? erOk : erNoField;
}

int TKujuAruDataSet::Next()
{
    TAruMaster *list = rows();
    return list && list->NextVisible() ? erOk : erNoField;
}

int TKujuAruDataSet::GetRecordCount()
{
    TAruMaster *list = rows();
    return list ? list->GetVisibleCount() : 0;
}

bool TKujuAruDataSet::GetIsEmpty()
{
    return GetRecordCount() == 0;
}

int TKujuAruDataSet::GetFieldAsString(const QString &field, QString &value)
{
    TAruMaster *list = rows();
    if (!list) return erNoField;
    const int lastSum = m_drillDown ? 12 : 15;
    const int lastTitle = m_drillDown ? 14 : 15;
    // Titles come before the test for a current row, so they can be read from a list without rows.
    // Their numbers are plain column numbers, while sums are shifted by one: the title of "Sum3",
    // which is column 4, is "TitleString4".
    if (const int n = kujuNumberAfter(field, QStringLiteral("TitleString"), lastTitle)) {
        value = list->GetColumnTitle(n, true);
        return erOk;
    }
    TAruRida *row = list->CurrentVisible();
    if (!row) return erNoField;
    // Columns 0 and 1 hold the row's number and text, so the sums begin at column 2. The -1
    // remains for a name that is none of these.
    int column = -1;
    if (field == QLatin1String("ReaNr"))
        column = 0;
    else if (field == QLatin1String("ReaString"))
        column = 1;
    else if (const int n = kujuNumberAfter(field, QStringLiteral("Sum"), lastSum))
        column = n + 1;
    if (column < 0) return erNoField;
    value = row->GetColumnText(column);
    return erOk;
}

int TKujuAruDataSet::GetFieldAsInteger(const QString &field, int &value)
{
    TAruRida *row = current();
    if (!row) return erNoField;
    if (field == QLatin1String("ReaNr")) {
        if (m_drillDown) {
            // A detail row's number is read from its shown text; text that is not a whole number
            // answers 0, still with erOk.
            bool ok = false;
            value = row->GetColumnText(0).trimmed().toInt(&ok);
            if (!ok) value = 0;
        } else {
            // The cast is unchecked: it relies on the statement's own shown rows being
            // TAruMasterRida, so the drill-down case must stay apart.
            value = static_cast<TAruMasterRida *>(row)->ReaNr;
        }
        return erOk;
    }
    if (!m_drillDown && field == QLatin1String("_BoldText")) {
        value = row->Bold ? 1 : 0;
        return erOk;
    }
    return erNoField;
}

int TKujuAruDataSet::GetFieldAsDouble(const QString &field, double &value)
{
    TAruRida *row = current();
    if (!row || !field.startsWith(QLatin1String("Sum"))) return erNoField;
    if (!m_drillDown) {
        const int n = kujuNumberAfter(field, QStringLiteral("Sum"), TAruMasterRida::SumCount);
        if (!n) return erNoField;
        // The number is taken from the row's container, not parsed from the shown text that
        // GetFieldAsString answers.
        value = static_cast<TCalcAruMasterRida *>(row)->Container.GetValue(n);
        return erOk;
    }
    // A detail row's sum n is its column n + 1.
    const int n = kujuNumberAfter(field, QStringLiteral("Sum"), 12);
    // The statement decides which value stands at a detail position, counted from 0. "Sum3" asks
    // for position 2; if that answers 5, the row's container is read at -5. An answer of 0 means
    // no value there and gives erNoField.
    const int k = n ? m_module.m_statement->DetailValueAt(n - 1) : 0;
    if (!k) return erNoField;
    value = static_cast<TCalcAruRida *>(row)->Container.GetValue(-k);
    return erOk;
}

int TKujuAruDataSet::Locate(const QString &, const QString &value)
{
    if (m_drillDown) return erNotSupported;
    // The field name is ignored: whatever the client names, the value is looked up as a row
    // number.
    return m_module.LocateRow(value) ? erOk : erNoField;
}

int TKujuAruDataSet::Drilldown(const QString &field, QString &dataSet)
{
    if (m_drillDown) return erNotSupported;
    if (!field.isEmpty() && !m_module.LocateRow(field)) return erNoField;
    // Nothing is loaded yet; the first read of "DrillDown" does that. A row that is not grouped is
    // not refused here, but the dataset then counts 0 records and its reads answer erNoField.
    dataSet = m_module.dseDrillDown.Name;
    return erOk;
}
