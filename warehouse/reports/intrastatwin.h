#pragma once

// The window of "Intrastat" and of "Kauba lähetamised / saabumised": the
// flow headers (one per flow and own country) at the top, the summed rows of
// the chosen header below them and the document rows of the chosen summed
// row at the bottom; and the parameter dialog both reports open with.

#include "common/shell/lihtarubaas.h"
#include "platform/db/memtable.h"
#include "platform/rtl/datetime.h"
#include "warehouse/reports/intrastat.h"

#include <QDialog>

#include <memory>

class QCheckBox;
class QGroupBox;
class QPushButton;
class QRadioButton;
class QSplitter;
class QTableView;
class TDBLookupComboBox;
class TEditBtn;
class TSaveCompList;
class TLaduFrame;

namespace db
{
class DataSetModel;
}

// "Intrastat aruande parameetrid" (mode 0) or "Kauba lähetamised /
// saabumised" (mode 1, with a partner).
class TfmIntrastatAruParams : public QDialog
{
    Q_OBJECT
public:
    explicit TfmIntrastatAruParams(int mode, QWidget *owner = nullptr);
    ~TfmIntrastatAruParams() override;

    const int FMode;
    TEditBtn *edPerAlgus = nullptr;
    TEditBtn *edPerLopp = nullptr;
    QGroupBox *rgrSuund = nullptr;
    QRadioButton *rbSuund[3] = {};
    QCheckBox *cbTehLiikMaaratud = nullptr;
    TDBLookupComboBox *cbEsitusValuuta = nullptr;
    QWidget *pnlPartner = nullptr;
    TEditBtn *edPartner = nullptr; // finder kind 14; the found name in its hint
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    std::unique_ptr<TSaveCompList> SaveCompList;

    // What CheckParams read.
    int FSuund = 0;
    rtl::TDateTime FPerAlgus = 0;
    rtl::TDateTime FPerLopp = 0;
    bool FTehLiikOk = false;
    int FPartId = 0;

    // Reads the controls into the values, the dates written back formatted.
    // A date that is no date, an end before the start, no direction or a
    // partner that is no whole number: the message is shown, the control
    // focused and false returned.
    bool CheckParams();
    QString GetEsitusValuuta() const;
    // "INTRASTAT_ARU" or "LAHETAM_SAABUM_ARU".
    QString GetParamsSection() const;
    void btOkClick();
};

class TfmIntrastatAru : public TfmLihtAruBaas
{
    Q_OBJECT
public:
    explicit TfmIntrastatAru(TLaduFrame *main, QWidget *owner = nullptr);
    ~TfmIntrastatAru() override;

    int FSuund = 0; // 0 both flows, 1 dispatches, 2 arrivals
    rtl::TDateTime FPerAlgus = 0; // 0: open
    rtl::TDateTime FPerLopp = 0;
    bool FTehLiikOk = false;
    QString FEsitusVal;
    bool FKoikLiikumised = false;
    int FPartId = 0;

    // The report code the print setup keeps its choices under.
    QString FReportCode;

    db::MemTable tamAruPais; // the flow headers
    db::MemTable tamAruanne; // the summed rows
    std::unique_ptr<db::Query> quDetLiikumised; // the document rows of the current summed row
    QSplitter *splGrids = nullptr;
    QTableView *dgrAruPais = nullptr;
    QTableView *dgrDetLiikumised = nullptr;

    // The settings of a run, the company's country included.
    warehouse::TIntrastatSettings Settings() const;
    // What the last run loaded, every row whatever the current header.
    const warehouse::TIntrastatResult &Result() const { return m_result; }

    void BuildSql(QStringList &sql) override;
    void SetParams() override;
    void Print(int copies) override;
    void Preview() override;
    bool ExportPdf(const QString &fileName, bool forMail) override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void Refresh() override;

    // Through a print form of document class 16: kind 1 print, 2 preview, 3
    // the PDF file.
    bool PrintWithForm(int kind, const QString &fileName);
    // The warehouse document of the current document row, at that row.
    void dgrDetLiikumisedDblClick();

private:
    void quAruanneAfterOpen();
    void tamAruPaisAfterScroll();
    bool tamAruanneFilterRecord(db::DataSet &row) const;

    TLaduFrame *m_main;
    warehouse::TIntrastatResult m_result;
    db::DataSetModel *m_headerModel = nullptr;
    db::DataSetModel *m_detailModel = nullptr;
    // Clear while the tables are filled: the header scroll and the row
    // filter wait for the load to end.
    bool m_loaded = true;
};

namespace warehouse
{

// The dialog of the mode, then the report in the main window's area;
// nullptr when the dialog is cancelled.
TfmIntrastatAru *ShowIntrastatAru(TLaduFrame &main, int mode);

} // namespace warehouse
