#pragma once

// The data module of one computed designed statement. The statement command
// makes it after the parameters dialog, lets it calculate and hands it to
// the statement window, which frees it; the statement cache makes it the
// same way, without dialogs or window, for a value link, and then owns it.
// Besides the window and the cache, the module serves its rows to the
// automation interface: the module itself answers the statement's name and
// formula variables, and two datasets, "Aruanne" (the shown rows) and
// "DrillDown" (the detail rows of the current one), answer row by row.

#include "common/statements/arucache.h"
#include "common/statements/calcaruanne.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <memory>

class THDataTxtExport;

namespace db
{
class Database;
}

// The result codes of the automation answers.
enum TEsindajaResult : int {
    erOk = 0,
    erNoField = 1, // no such field, no current row, end of data
    erNotSupported = 8,
};

class TdmKujuAru;

namespace hub
{
class TDMEsindajaWrap;
class TDSEsindajaWrap;
}

// One of the module's datasets as the automation interface reads it.
// "Aruanne" walks the statement's shown rows; "DrillDown" the shown detail
// rows of the statement's current row, loaded when first asked for.
class TKujuAruDataSet
{
public:
    TKujuAruDataSet(TdmKujuAru &module, const QString &name, bool drillDown);

    const QString Name;

    int First();
    int Next();
    int Last() { return erNotSupported; }
    int Prev() { return erNotSupported; }
    int GetRecordCount();
    bool GetIsEmpty();
    int GetFieldAsString(const QString &field, QString &value);
    int GetFieldAsInteger(const QString &field, int &value);
    int GetFieldAsDouble(const QString &field, double &value);
    int GetFieldIsNull(const QString &) { return erNotSupported; }
    // "Aruanne" only: the row numbered by value ("R12", "r12" or "12").
    int Locate(const QString &field, const QString &value);
    // "Aruanne" only: the row named by field (the current one when empty)
    // becomes the drill-down row; dataSet answers "DrillDown".
    int Drilldown(const QString &field, QString &dataSet);
    int Vabasta() { return erOk; }

private:
    // The rows walked: the statement, or the drill-down row's details
    // (null without a drill-down row).
    TAruMaster *rows();
    TAruRida *current();

    TdmKujuAru &m_module;
    const bool m_drillDown;
};

class TdmKujuAru : public TdmCachedAruBaas
{
public:
    explicit TdmKujuAru(db::Database *company);
    // Frees the drill-down windows that are still open, then the statement.
    ~TdmKujuAru() override;

    db::Transaction trUseTrans;
    db::SqlStatement quUseQuery { &trUseTrans };

    TCalcAruanne &Statement() { return *m_statement; }
    // Computed without dialogs: such a module belongs to the statement cache.
    bool HeldByCache = false;

    // Reads the description from the list's database (the general or the
    // company list, as omaYld says) and computes it within the cache. A
    // description that cannot be read answers false (the reading said why).
    // An error of the computation passes on. Either way the module has ended
    // its calculation in the cache; a member of the cache that failed has
    // been freed by the cache then, and freed (when given) says so: the
    // caller must neither use nor free it again.
    bool Calculate(
        db::Query &list, qint32 aruId, qint32 omaYld, const TCalcRunArgs &args, bool *freed = nullptr);

    // A formula variable of the computed statement ("R5:Sum3", a value name).
    double GetValue(const QString &reference, bool &found) override;

    // The described row behind a shown row of the module's own statement,
    // with the names of its detail rows loaded; null for another statement,
    // a row that is not there or one that is not grouped.
    TCalcAruMasterRida *DrillDownRow(TAruMaster *statement, int visibleIndex);
    // A window shown on the module's detail rows: it goes when the module
    // goes.
    void AdoptWindow(QWidget *window);
    int AdoptedWindowCount() const;

    // The statement (or one row's details) as lines of text: a title line,
    // then one line per shown row and, for the statement with details, the
    // detail lines of each grouped row below it. Without allSums the detail
    // lines hold only the sums named by the statement's default detail sums.
    void ExportText(TAruMaster &rows, THDataTxtExport &exporter, bool allSums, bool withDetails);

    // The shown row numbered by the text ("R12", "r12", "12") becomes the
    // statement's current row.
    bool LocateRow(const QString &text);

    // --- the automation interface
    TKujuAruDataSet dseAruanne { *this, QStringLiteral("Aruanne"), false };
    TKujuAruDataSet dseDrillDown { *this, QStringLiteral("DrillDown"), true };
    // "AruNimi", "AruTiitel".
    int GetFieldAsString(const QString &field, QString &value);
    // Any formula variable of the statement.
    int GetFieldAsDouble(const QString &field, double &value);
    // The client lets the module go. A module of the cache goes with the
    // cache (or alone when no cache is left); answers true when the module
    // was freed. A module held by a window stays with the window.
    bool Vabasta();
    // The module's representatives on the automation hub: the module and
    // its two datasets, answered by the methods above. With no hub they
    // stand for nothing.
    std::unique_ptr<hub::TDMEsindajaWrap> DMEsindajaWrap1;
    std::unique_ptr<hub::TDSEsindajaWrap> dswAruanne, dswDrillDown;

private:
    friend class TKujuAruDataSet;
    void makeRepresentatives();
    // The detail rows of the statement's current row, loaded once per row;
    // null when the current row is not grouped.
    TCalcAruMasterRida *prepareDrillDown();
    void loadGroupNames(TCalcAruMasterRida &row);
    void exportRows(TAruMaster &rows, THDataTxtExport &exporter, bool allSums, bool withDetails, bool top);

    std::unique_ptr<TCalcAruanne> m_statement;
    TAruRida *m_drillDownRow = nullptr;
    QStringList m_detailExportNames;
    QList<QPointer<QWidget>> m_windows;
};
