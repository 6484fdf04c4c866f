#pragma once

// The general ledger "Pearaamat": the data module over PEARAAMAT_L, its
// window and its printed report; and what the ledger report windows share:
// the header lines that restate a report's filter and the grids that show a
// chosen set of a query's columns under their own titles.

#include "common/shell/mdibaas.h"
#include "common/shell/reportbase.h"

#include <QIdentityProxyModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QVariant>
#include <memory>

class QLabel;
class QTableView;

namespace db
{
class DataSet;
class DataSetModel;
class Query;
class Transaction;
}

namespace ledger
{

// The header lines of a ledger report, as the window shows them and the
// printed reports print them. A line whose parameter the query lacks stays
// empty (the general ledger has no classifier ranges).
struct TFilterTexts {
    QString EsitusVal;
    QString Kuupaev;
    QString Konto;
    QString Allkonto;
    QString Projekt;
    QString Leping;
    QString Valuuta;
    QString KMKood;
    QString Riik;
    QString PVKlass;
    QString OBJKL;
    QString OMAKAPIT;
    QString TEGEVUSALA;
    QString EMTAK;
    // The four state-accounting codes, only for a company that keeps state
    // accounting.
    QString RRmtpFilt;
};

// The one reading of a ledger query's parameters into header lines.
TFilterTexts FilterTexts(db::Query *query, bool stateAccounting);

// The small print of archive prints: font size 5, height 9.
void ShrinkText(report::TextItem *text);

// The open company keeps state accounting.
bool CompanyStateAccounting();

// Sets a parameter of the query when the query has it: an empty text or an
// invalid value clears it to NULL, anything else is bound as it is.
void SetQueryParam(db::Query &query, const QString &name, const QVariant &value);

// A read-only transaction on the open company's database that sees
// committed data and never waits.
std::unique_ptr<db::Transaction> NewReportTransaction();

// Commits the report transaction when it runs and starts it again, so that
// a refresh sees what was committed meanwhile.
void RestartReportTransaction(db::Transaction &transaction);

// A column of a ledger grid: the field and the grid's title for it.
struct TGridColumn {
    QString Field;
    QString Title;
};

// The titles of a grid's columns, which may differ from the display labels
// that the text export uses.
class TGridTitles : public QIdentityProxyModel
{
    Q_OBJECT
public:
    using QIdentityProxyModel::QIdentityProxyModel;
    QList<TGridColumn> Columns;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
};

// Shows the listed columns of a dataset in a grid; the other fields stay
// in the dataset (and in its export), hidden from the grid.
class TLedgerGrid : public QObject
{
    Q_OBJECT
public:
    TLedgerGrid(QTableView *view, const QList<TGridColumn> &columns, QObject *parent = nullptr);

    QTableView *View() const { return m_view; }
    db::DataSet *DataSet() const;
    void SetDataSet(db::DataSet *dataSet);
    // Shows or hides every column bound to the field.
    void SetFieldShown(const QString &field, bool shown);
    bool FieldShown(const QString &field) const;

private:
    void applyColumns();

    QTableView *m_view;
    db::DataSetModel *m_model;
    TGridTitles *m_titles;
    QStringList m_hidden;
};

} // namespace ledger

// The data module of the general ledger: its read transaction and the one
// query on PEARAAMAT_L. The caller fills the query's parameters before it
// hands the module to a window.
class TdmPearaamat : public QObject
{
    Q_OBJECT
public:
    explicit TdmPearaamat(QObject *owner = nullptr);
    ~TdmPearaamat() override;

    std::unique_ptr<db::Transaction> trAruTrans;
    std::unique_ptr<db::Query> quPearaamat;
    // The state-accounting filter line: the window builds it, the report
    // prints it.
    QString RRmtpFiltText;

    // The plain way for a command to set a P_... parameter.
    void SetParam(const QString &name, const QVariant &value);
};

// "Pearaamat": the ledger rows under the restated filter.
class TfmPearaamat : public TfmMDIBaas
{
    Q_OBJECT
public:
    TfmPearaamat(QWidget *owner, TdmPearaamat *dataModule);
    ~TfmPearaamat() override;

    QLabel *lbKuupaev = nullptr;
    QLabel *lbKonto = nullptr;
    QLabel *lbAllkonto = nullptr;
    QLabel *lbProjekt = nullptr;
    QLabel *lbValuuta = nullptr;
    QLabel *lbLeping = nullptr;
    QLabel *lbKMKood = nullptr;
    QLabel *lbRiik = nullptr;
    QLabel *lblRRmtpFilt = nullptr;
    QLabel *lbPVKlass = nullptr;
    QLabel *lbEsitusVal = nullptr;
    QTableView *DBGrid1 = nullptr;
    QAction *mnuAvaAlusDok = nullptr;
    ledger::TLedgerGrid *dsPearaamat = nullptr;

    TdmPearaamat *DataModule() const { return m_dm.get(); }

    // Takes the module over, binds the grid and restates the filter; null
    // only lets the module go.
    void SetData(TdmPearaamat *dataModule);
    virtual void OpenCurrentEntry();

    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    bool PrepareExport(TTxtExporter &exporter) override;
    void Refresh() override;
    void FormClose() override;
    QString GetDokTyyp() override;
    QString GetTehLiik() override;
    bool AskCopies() override;

private:
    std::unique_ptr<TdmPearaamat> m_dm;
};

// The printed general ledger.
class TfmPearReport : public TfmBaasQReport
{
    Q_OBJECT
public:
    explicit TfmPearReport(QObject *owner = nullptr);

    report::Label *lbKuupaev = nullptr;
    report::Label *lbKonto = nullptr;
    report::Label *lbAllkonto = nullptr;
    report::Label *lbProjekt = nullptr;
    report::Label *lbValuuta = nullptr;
    report::Label *lbLeping = nullptr;
    report::Label *lbRiik = nullptr;
    report::Label *lbKMKood = nullptr;
    report::Label *lbRRmtpFilt = nullptr;
    report::Label *lbPVKlass = nullptr;
    QList<report::DBText *> DetailTexts;

    void SetData(TdmPearaamat *dataModule);
    void SetArchivePrint(bool value) override;

private:
    int m_previousRowKind = 0;
};
