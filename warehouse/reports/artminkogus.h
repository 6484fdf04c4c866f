#pragma once

// "Artiklite laojäägid alla miinimumkoguse": the articles whose stock at a
// day has fallen to or below the minimum set for them in a warehouse, per
// warehouse or summed over the warehouses, optionally in the order of the
// articles' main suppliers, so that purchases can be planned.

#include "common/finders/filtertext.h"
#include "common/shell/mdibaas.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>

#include <memory>

class QCheckBox;
class QLineEdit;
class TEditBtn;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableView;
class TfmLBaasQReport;
class TLaduFrame;
class TSaveCompList;

namespace db
{
class DataSetModel;
}

namespace warehouse
{

// What one run of the report asks. The texts are as typed; the warehouse,
// group, subgroup and supplier are codes (whole numbers), the article code a
// filter text ("A1..A9;B2").
struct TArtMinKogusParams {
    QDate Kuupaev;
    QString ArtKood, OmaLadu, ArtGrupp, ArtAllGrupp, Hankija;
    bool PerWarehouse = true;
    bool AllWarehouses = true; // only with PerWarehouse
    bool BySupplier = false;
};

// A statement of the report: its text, the values it binds (the day as
// KUUPAEV among them) and the filter lines that head the window and the
// printout.
struct TArtMinKogusQuery {
    QString Sql;
    QList<TFilterParam> Params;
    QStringList Lines;
};

// The statement of the per-warehouse or the summed report. Raises EAppError
// in Estonian for a code that is no whole number or a broken article filter.
TArtMinKogusQuery BuildArtMinKogusSql(const TArtMinKogusParams &params);
// The window's caption for a run with these parameters.
QString ArtMinKogusCaption(const TArtMinKogusParams &params);

} // namespace warehouse

// The parameter dialog of the report.
class TfmArtMinKogAruParams : public QDialog
{
    Q_OBJECT
public:
    explicit TfmArtMinKogAruParams(QWidget *owner = nullptr);
    ~TfmArtMinKogAruParams() override;

    TEditBtn *edKuupaev = nullptr; // the calendar behind its button
    QLineEdit *edArtKood = nullptr;
    TEditBtn *edOmaLadu = nullptr; // finder kinds 8, 10, 11 and 14
    TEditBtn *edArtGrupp = nullptr;
    TEditBtn *edArtAllGrupp = nullptr;
    TEditBtn *edHankija = nullptr;
    QCheckBox *cbNaitaLadudeKaupa = nullptr;
    QCheckBox *cbNaitaArtikliKoikLaod = nullptr;
    QCheckBox *cbHankijaKaupa = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;

    // The report day from the date edit: today (written back) when it is
    // empty. A text that is no date is shown in Estonian and false returned.
    bool ReadDate();
    QDate ReportDate() const { return m_date; }
    // The dialog's values as a run takes them.
    warehouse::TArtMinKogusParams Params() const;

    void btOkClick();

private:
    QDate m_date;
    std::unique_ptr<TSaveCompList> m_settings;
};

class TfmArtMinKogusAru : public TfmMDIBaas
{
    Q_OBJECT
public:
    // The window takes over the dialog. Without a database the window works
    // on the open company's.
    TfmArtMinKogusAru(QWidget *owner, TfmArtMinKogAruParams *params, db::Database *company = nullptr);
    ~TfmArtMinKogusAru() override;

    QListWidget *lbAruParams = nullptr;
    QSplitter *Splitter1 = nullptr;
    QTableView *DBGrid1 = nullptr;
    db::Transaction trAruanne;
    db::Query quAruanne;

    TfmArtMinKogAruParams *Dialog() const { return m_params; }
    bool PerWarehouse() const { return m_run.PerWarehouse; }
    bool BySupplier() const { return m_run.BySupplier; }

    // Reads the dialog and opens the report. An error of the filters or the
    // database is raised; the window then stays with no rows.
    void RunReport();
    void Refresh() override;
    // The print setup, then the layout by article or, by supplier, with the
    // supplier first; none when the setup is cancelled or the layout fails.
    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    // The layout of the shown rows: title, parameter line and columns; the
    // summed report has no warehouse or purchase quantity.
    void FillPrint(TfmLBaasQReport &layout);
    QString GetFormKey() override { return QStringLiteral("ART_MIN_KOGUS_ARU"); }
    // The text export writes the shown rows as the grid has them.
    bool PrepareExport(TBaasTxtExport &exporter) override;

private:
    void openQuery();
    void captionColumns();

    TfmArtMinKogAruParams *m_params;
    warehouse::TArtMinKogusParams m_run;
    warehouse::TArtMinKogusQuery m_query;
    db::DataSetModel *m_model = nullptr;
};

namespace warehouse
{

// The main window's "Artiklite laojääk alla min.koguse": the dialog, then
// on OK a new report window.
void ShowArtMinKogusAru(TLaduFrame &main);

} // namespace warehouse
