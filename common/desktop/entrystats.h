#pragma once

// Two small reports of who made how many entries:
// - "Kannete statistika" (TfmKandeStat over TdmKandeStat, asked in
//   TfmKandeStatFil): valid, corrected and deleted entries per author;
// - "Perioodil tehtud kandeid / kanderidu" (TfmTehtudKandeidRidu): valid
//   entries and their rows made within a period, the imported ones apart.

#include "common/desktop/entrystatsdata.h"
#include "common/shell/lihtarubaas.h"
#include "common/shell/mdibaas.h"

#include <QDate>
#include <memory>

class QLabel;
class QMdiArea;
class QTableView;
class TdmMainData;
class TfmKandeStatFil;

namespace db
{
class Database;
class DataSetModel;
}

class TfmKandeStat : public TfmMDIBaas
{
    Q_OBJECT
public:
    // The window owns the module from here until it closes.
    TfmKandeStat(QWidget *owner, std::unique_ptr<TdmKandeStat> module);
    ~TfmKandeStat() override;

    QWidget *Panel1 = nullptr;
    QLabel *lbKandeKuup = nullptr; // "Kande kuup." and the entry dates
    QLabel *lbTehtudKuup = nullptr; // "Tehtud kuup." and the creation dates
    QLabel *lbTegija = nullptr; // "Tegija" and the author
    QTableView *DBGrid1 = nullptr;

    TdmKandeStat *DataModule() const { return m_module.get(); }
    // The labels joined with " & ", the empty ones left out.
    QString ParamsText() const;

    void Refresh() override;
    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void FormClose() override;

private:
    void forgetModule();

    std::unique_ptr<TdmKandeStat> m_module;
    db::DataSetModel *m_model = nullptr;
};

class TfmTehtudKandeidRidu : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    // The report reads the company database given, else the one the window
    // environment names.
    TfmTehtudKandeidRidu(
        QWidget *owner, const QDate &start, const QDate &end, db::Database *company = nullptr);

    QDate StartDate, EndDate;
    QWidget *panKokku = nullptr; // "  Kokku:"
    QLabel *lbKandeid = nullptr; // "kandeid: " and the sum
    QLabel *lbRidu = nullptr; // "kanderidu: " and the sum
    int KandeidKokku = 0, RiduKokku = 0;

    void BuildSql(QStringList &sql) override;
    void SetParams() override;
    // The totals of the rows just opened.
    void quAruanneAfterOpen(db::DataSet &ds);
};

namespace desktop
{

// The filter's values into the module's parameters, the dates expanded by
// the main data module first; raises EConvertError as SetParam does.
void SetKandeStatParams(TdmKandeStat &module, TfmKandeStatFil &filter, TdmMainData &main);

// "Statistika": the filter until its values are taken or it is cancelled,
// then the window in the area (shown alone without one), run. The role flag
// is the main window's (company role "2"); without it only the user's own
// entries are counted. None when cancelled.
TfmKandeStat *RunKandeStatistika(TdmMainData &main, QMdiArea *area, bool roleFlag, QWidget *owner = nullptr);

// "Loenda perioodi kanded / read": the period counts of the open company
// from the first to the last day, run and shown.
TfmTehtudKandeidRidu *ShowTehtudKandeidRidu(
    TdmMainData &main, QMdiArea *area, const QDate &first, const QDate &last);

} // namespace desktop
