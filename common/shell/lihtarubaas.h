#pragma once

#include "common/shell/mdibaas.h"
#include "platform/rtl/datetime.h"

#include <QStringList>

class QListWidget;
class QSplitter;
class QTableView;

namespace db
{
class DataSet;
class DataSetModel;
class Query;
class Transaction;
}

// The simple report: one query's result in a grid, the chosen parameters
// listed above it. A derived window fills the query's SQL (BuildSql) and
// parameters (SetParams); the base runs it, sorts by column titles where
// the window allows it, prints the grid as a generated table report and
// exports it. The query reads through its own read-only transaction on the
// company database. Closing frees the window.
class TfmLihtAruBaas : public TfmMDIBaas
{
    Q_OBJECT
public:
    explicit TfmLihtAruBaas(QWidget *parent = nullptr);
    ~TfmLihtAruBaas() override;

    QListWidget *lbAruParams = nullptr;
    QSplitter *Splitter1 = nullptr;
    QWidget *Panel1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    std::unique_ptr<db::Transaction> trAruanne;
    std::unique_ptr<db::Query> quAruanne;
    QString ReportTitle;

    // dsAruanne: the dataset the grid shows (quAruanne unless a window binds
    // another).
    void SetReportDataSet(db::DataSet *dataSet);
    db::DataSet *ReportDataSet() const { return m_dataSet; }
    db::DataSetModel *ReportModel() const { return m_model; }

    QString GetReportTitle();
    // The parameter lines joined with " & ".
    QString ParamsText() const;
    // Prints or previews the generated report of the grid.
    void PrintGrid(bool preview);
    // The condition of a date field over the range (a zero date leaves
    // that end open), as the finder writes it.
    QString DateRangeCondition(
        const QString &fieldExpr, bool notNullWhenOpen, rtl::TDateTime startDate, rtl::TDateTime endDate);
    // The name the warehouse and payroll reports know it by.
    QString FormatDateRange(
        const QString &fieldExpr, bool notNullWhenOpen, rtl::TDateTime startDate, rtl::TDateTime endDate)
    {
        return DateRangeCondition(fieldExpr, notNullWhenOpen, startDate, endDate);
    }

    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    void Print(int copies) override;
    void Preview() override;
    QString GetDokTyyp() override;
    QString GetTehLiik() override;
    bool AskCopies() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void Refresh() override;
    void FormClose() override;

    virtual bool UseTextPrint();
    virtual db::Query *GetReportQuery();
    virtual void BuildSql(QStringList &sql);
    virtual void SetParams();
    virtual bool CanSortBy(QTableView *grid, const QString &field);
    virtual bool SortByPosition(QTableView *grid, const QString &field);
    virtual void RunReport();

    void DBGrid1TitleClick(int column);
    void DBGrid1KeyDown(int key, Qt::KeyboardModifiers shift);
    // Typing on the grid opens the quick search; true when the key was taken.
    bool DBGrid1KeyPress(const QString &typed);
    void DBGrid1MouseDown();
    void DBGrid1ColumnMoved();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::unique_ptr<TfmSimpleDynQReport> generatedReport();
    void sortOn(int column, bool fromTitle);

    db::DataSet *m_dataSet = nullptr;
    db::DataSetModel *m_model = nullptr;
    bool m_columnMoved = false;
};
