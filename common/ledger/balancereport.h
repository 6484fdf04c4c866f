#pragma once

// What the balance reports share, the turnover sheet (turnover.h) and the
// receivables and payables report (common/subledger/recpay.h): a list of
// balance lines above, the entry rows of the current line below, the
// filter restated over them and the totals of the lines beside them; the
// same in print; and the line of one currency that their currency variants
// put between the two.

#include "common/ledger/generalledger.h"

#include <QList>
#include <memory>

class QTableView;
class TfmDetPrint;

namespace db
{
class Query;
}

namespace ledger
{

// The eleven fields of a currency line: the code, then the five amounts in
// the books' (or the presentation) currency and the five in the currency.
extern const char *const kCurrencyLineFields[11];
// The currency line's grid columns under their window titles.
QList<TGridColumn> CurrencyLineColumns();
// The titles of those fields in print.
QStringList CurrencyLinePrintTitles();
// A print's rows show their amounts in their own currency: the texts of
// the debit, credit and balance read the currency fields, under titles
// that say so.
void UseCurrencyAmounts(
    const QList<report::DBText *> &rows, report::Label *debit, report::Label *credit, report::Label *balance);

// A balance report window. The derived window builds its grids between the
// filter panel and its totals and hands them over (SetGrids); the rest of
// the window's life is here or in the derived window's Refresh.
class TBalanceWindow : public TfmMDIBaas
{
    Q_OBJECT
public:
    QLabel *lbKuupaev = nullptr;
    QLabel *lbKonto = nullptr;
    QLabel *lbAllkonto = nullptr;
    QLabel *lbProjekt = nullptr;
    QLabel *lbValuuta = nullptr;
    QLabel *lbLeping = nullptr;
    QLabel *lbRiik = nullptr;
    QLabel *lbKMKood = nullptr;
    QLabel *lblRRmtpFilt = nullptr;
    QLabel *lbPVKlass = nullptr;
    QLabel *lbOBJKL = nullptr;
    QLabel *lbOMAKAPIT = nullptr;
    QLabel *lbTEGEVUSALA = nullptr;
    QLabel *lbEMTAK = nullptr;
    QLabel *lbEsitusVal = nullptr;
    QTableView *grHead = nullptr;
    QTableView *grRead = nullptr;
    QLabel *lbASKokku = nullptr;
    QLabel *lbDSum = nullptr;
    QLabel *lbKSum = nullptr;
    QLabel *lbPSKokku = nullptr;
    QLabel *lbLSKokku = nullptr;
    QLabel *lbASPluss = nullptr;
    QLabel *lbPSPluss = nullptr;
    QLabel *lbLSPluss = nullptr;
    QLabel *lbASMiinus = nullptr;
    QLabel *lbPSMiinus = nullptr;
    QLabel *lbLSMiinus = nullptr;
    QAction *mnuAvaKanne = nullptr;

    // The totals of the balance lines, recomputed by Refresh. The "Miinus"
    // totals are the negated sums, so never below 0.
    double ASPluss = 0;
    double ASMiinus = 0;
    double PSPluss = 0;
    double PSMiinus = 0;
    double LSPluss = 0;
    double LSMiinus = 0;
    double DSum = 0;
    double KSum = 0;

    // A further grid to export after the rows, with its title written to
    // the place given; the plain window has none.
    virtual QTableView *GetExtraGrid(QString *title = nullptr);
    // Opens the entry of the current row; other rows (opening and closing
    // lines) do nothing.
    virtual void OpenCurrentEntry();

    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    QString GetDokTyyp() override;
    QString GetTehLiik() override;
    bool AskCopies() override;

protected:
    // The window with its caption and, on top, the panel of the restated
    // filter.
    TBalanceWindow(QWidget *owner, const char *name, const QString &caption);
    ~TBalanceWindow() override;

    // The grids of the lines and of their rows; a double click on a row,
    // as "Ava kanne", opens its entry.
    void SetGrids(TLedgerGrid *lines, TLedgerGrid *rows);
    // Binds the two grids; null unbinds them, which the derived window does
    // before its module goes.
    void BindGrids(db::DataSet *lines, db::DataSet *rows);
    // The query's parameters restated in the filter panel; the
    // state-accounting line is returned for the prints.
    QString ShowFilter(db::Query *lines);
    // After the lines opened: an empty report says so and closes the
    // window (false); otherwise their totals are shown.
    bool ShowTotalsOrClose(db::Query &lines);

    // The print setup the reports are made from, and the report it chose,
    // bound to the module.
    virtual std::unique_ptr<TfmDetPrint> NewPrintSetup();
    virtual std::unique_ptr<TfmBaasQReport> NewReport(TfmDetPrint &setup) = 0;

private:
    TLedgerGrid *m_lines = nullptr;
    TLedgerGrid *m_rows = nullptr;
};

// A balance report print: the page header restating the filter (with the
// classifier lines when asked) and the titles of the columns under it.
class TBalancePrint : public TfmBaasQReport
{
    Q_OBJECT
public:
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
    report::Label *lbOBJKL = nullptr;
    report::Label *lbOMAKAPIT = nullptr;
    report::Label *lbTEGEVUSALA = nullptr;
    report::Label *lbEMTAK = nullptr;

protected:
    TBalancePrint(QObject *owner, const QString &title, bool classifiers);

    // Prints the lines of the query and restates its parameters: the
    // presentation currency and the header lines.
    void BindLines(db::Query *lines, const QString &stateAccountingText);
    // A column title of the page header, under the filter lines. A
    // right-aligned title ends where its column of the width does.
    report::Label *ColumnTitle(
        const char *name, const QString &caption, int left, bool right = false, int width = 100);
};

// The totals a summary print takes over from its window (CopyTotals) and
// prints at its end (PrintBalanceTotals).
struct TPrintTotals {
    double ASKokku = 0;
    double DSum = 0;
    double KSum = 0;
    double PSKokku = 0;
    double LSKokku = 0;
    double ASPluss = 0;
    double PSPluss = 0;
    double LSPluss = 0;
    double ASMiinus = 0;
    double PSMiinus = 0;
    double LSMiinus = 0;
};

} // namespace ledger
