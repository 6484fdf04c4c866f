#pragma once

// The general ledger "Pearaamat": its window and its printed report; and
// what the ledger report windows share: the small print of archive prints
// and the grids that show a chosen set of a query's columns under their own
// titles. The data modules are in generalledgerdata.h.

#include "common/ledger/generalledgerdata.h"
#include "common/shell/language.h"
#include "common/shell/mdibaas.h"
#include "common/shell/reportbase.h"
#include "platform/db/field.h"

#include <QGridLayout>
#include <QLabel>

#include <QIdentityProxyModel>
#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>
#include <memory>

class QLabel;
class QTableView;

namespace db
{
class DataSet;
class DataSetModel;
}

namespace ledger
{

class TLedgerGrid;

// Keeps total labels on a panel under the columns of a ledger grid: each
// label takes the place and width of its field's column on its row and
// follows the column as it is resized, moved, hidden or scrolled; a
// caption of a row keeps to the left of the totals.
class TColumnTotals : public QObject
{
    Q_OBJECT
public:
    TColumnTotals(QWidget *panel, TLedgerGrid *grid);
    // A grid of another kind names the column of a field itself (-1: none).
    TColumnTotals(QWidget *panel, QTableView *view, std::function<int(const QString &field)> columnOf);

    void AddCaption(QLabel *caption, int row);
    void AddTotal(QLabel *label, const QString &field, int row);
    // Places the labels anew; the grid's changes call it themselves.
    void Relayout();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    struct Total {
        QLabel *Label;
        QString Field;
        int Row;
    };
    int rowHeight() const;
    void setRows(int row);

    QWidget *m_panel;
    QTableView *m_view;
    std::function<int(const QString &field)> m_columnOf;
    // Spans the grid's viewport, so that a total of a column scrolled out
    // of sight is cut where the grid cuts the column.
    QWidget *m_viewport;
    QList<Total> m_totals;
    QList<std::pair<QLabel *, int>> m_captions;
    int m_rows = 0;
};

// The small print of archive prints: font size 5, height 9.
void ShrinkText(report::TextItem *text);
// The header panel of a ledger window that restates its report's filter:
// fifteen labels of the window's members of those names, in three columns.
template <class Window> QWidget *BuildFilterPanel(Window &w)
{
    auto *panel = new QWidget(&w);
    panel->setObjectName(QStringLiteral("Panel1"));
    auto *layout = new QGridLayout(panel);
    const auto header = [&](const char *name, int row, int column) {
        auto *label = new QLabel(panel);
        label->setObjectName(QString::fromLatin1(name));
        layout->addWidget(label, row, column);
        return label;
    };
    w.lbKuupaev = header("lbKuupaev", 0, 0);
    w.lbKonto = header("lbKonto", 1, 0);
    w.lbAllkonto = header("lbAllkonto", 2, 0);
    w.lbProjekt = header("lbProjekt", 3, 0);
    w.lbValuuta = header("lbValuuta", 0, 1);
    w.lbLeping = header("lbLeping", 1, 1);
    w.lbRiik = header("lbRiik", 2, 1);
    w.lbKMKood = header("lbKMKood", 3, 1);
    w.lblRRmtpFilt = header("lblRRmtpFilt", 4, 0);
    w.lbPVKlass = header("lbPVKlass", 4, 1);
    w.lbOBJKL = header("lbOBJKL", 0, 2);
    w.lbOMAKAPIT = header("lbOMAKAPIT", 1, 2);
    w.lbTEGEVUSALA = header("lbTEGEVUSALA", 2, 2);
    w.lbEMTAK = header("lbEMTAK", 3, 2);
    w.lbEsitusVal = header("lbEsitusVal", 4, 2);
    return panel;
}

// The filter restated in the labels of BuildFilterPanel.
template <class Window> void ShowFilterTexts(Window &w, const TFilterTexts &t)
{
    w.lbEsitusVal->setText(t.EsitusVal);
    w.lbKuupaev->setText(t.Kuupaev);
    w.lbKonto->setText(t.Konto);
    w.lbAllkonto->setText(t.Allkonto);
    w.lbProjekt->setText(t.Projekt);
    w.lbLeping->setText(t.Leping);
    w.lbValuuta->setText(t.Valuuta);
    w.lbKMKood->setText(t.KMKood);
    w.lbRiik->setText(t.Riik);
    w.lbPVKlass->setText(t.PVKlass);
    w.lbOBJKL->setText(t.OBJKL);
    w.lbOMAKAPIT->setText(t.OMAKAPIT);
    w.lbTEGEVUSALA->setText(t.TEGEVUSALA);
    w.lbEMTAK->setText(t.EMTAK);
    w.lblRRmtpFilt->setText(t.RRmtpFilt);
}

// The panel of those totals: eleven labels of the window's members of
// those names, in rows "Kõik kokku:", "Kokku pluss - saldod:" and "Kokku
// miinus - saldod:". In a grid layout, with a row of column titles above
// them when asked; or, given the grid whose balances they sum, each under
// the column of its amount.
template <class Window>
QWidget *BuildTotalsPanel(Window &w, QWidget *parent, bool columnTitles, TLedgerGrid *under = nullptr)
{
    auto *totals = new QWidget(parent);
    totals->setObjectName(QStringLiteral("pnKokku"));
    auto *layout = under ? nullptr : new QGridLayout(totals);
    auto *columns = under ? new TColumnTotals(totals, under) : nullptr;
    const int top = columnTitles && layout ? 1 : 0;
    if (columnTitles && layout) {
        const QStringList titles
            = { _("Algsaldo"), _("D. käibed"), _("K. käibed"), _("Per. saldo"), _("Lõppsaldo") };
        for (int i = 0; i < titles.size(); ++i) {
            auto *title = new QLabel(titles.at(i), totals);
            title->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
            layout->addWidget(title, 0, i + 1);
        }
    }
    const QStringList rows = { _("Kõik kokku:"), _("Kokku pluss - saldod:"), _("Kokku miinus - saldod:") };
    for (int i = 0; i < rows.size(); ++i) {
        auto *caption = new QLabel(rows.at(i), totals);
        if (layout)
            layout->addWidget(caption, top + i, 0);
        else
            columns->AddCaption(caption, i);
    }
    static const char *const fields[] = { "ALGSALDO", "D_SUM", "K_SUM", "PER_SALDO", "LOPPSALDO" };
    const auto total = [&](const char *name, int row, int column) {
        auto *label = new QLabel(totals);
        label->setObjectName(QString::fromLatin1(name));
        label->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
        if (layout)
            layout->addWidget(label, top + row, column);
        else
            columns->AddTotal(label, QString::fromLatin1(fields[column - 1]), row);
        return label;
    };
    w.lbASKokku = total("lbASKokku", 0, 1);
    w.lbDSum = total("lbDSum", 0, 2);
    w.lbKSum = total("lbKSum", 0, 3);
    w.lbPSKokku = total("lbPSKokku", 0, 4);
    w.lbLSKokku = total("lbLSKokku", 0, 5);
    w.lbASPluss = total("lbASPluss", 1, 1);
    w.lbPSPluss = total("lbPSPluss", 1, 4);
    w.lbLSPluss = total("lbLSPluss", 1, 5);
    w.lbASMiinus = total("lbASMiinus", 2, 1);
    w.lbPSMiinus = total("lbPSMiinus", 2, 4);
    w.lbLSMiinus = total("lbLSMiinus", 2, 5);
    if (columns) columns->Relayout();
    return totals;
}

// The window's totals into a print of its balances, whose members bear the
// same names.
template <class Window, class Report> void CopyTotals(const Window &w, Report &report)
{
    report.ASKokku = w.ASPluss - w.ASMiinus;
    report.PSKokku = w.PSPluss - w.PSMiinus;
    report.LSKokku = w.LSPluss - w.LSMiinus;
    report.DSum = w.DSum;
    report.KSum = w.KSum;
    report.ASPluss = w.ASPluss;
    report.PSPluss = w.PSPluss;
    report.LSPluss = w.LSPluss;
    report.ASMiinus = w.ASMiinus;
    report.PSMiinus = w.PSMiinus;
    report.LSMiinus = w.LSMiinus;
}

// The totals under a balances grid: the opening, period and closing
// balances of its rows split into their plus and minus sums, and the debit
// and credit turnover, kept in the window's members of those names and
// shown in its labels.
template <class Window> void ShowBalanceTotals(Window &w, db::DataSet &rows)
{
    const TBalanceTotals t = SumBalanceTotals(rows);
    w.ASPluss = t.ASPluss;
    w.ASMiinus = t.ASMiinus;
    w.PSPluss = t.PSPluss;
    w.PSMiinus = t.PSMiinus;
    w.LSPluss = t.LSPluss;
    w.LSMiinus = t.LSMiinus;
    w.DSum = t.DSum;
    w.KSum = t.KSum;
    const QString format = AmountFormat();
    w.lbASKokku->setText(db::formatFloat(format, t.ASPluss - t.ASMiinus));
    w.lbASPluss->setText(db::formatFloat(format, t.ASPluss));
    w.lbASMiinus->setText(db::formatFloat(format, t.ASMiinus));
    w.lbDSum->setText(db::formatFloat(format, t.DSum));
    w.lbKSum->setText(db::formatFloat(format, t.KSum));
    w.lbPSKokku->setText(db::formatFloat(format, t.PSPluss - t.PSMiinus));
    w.lbPSPluss->setText(db::formatFloat(format, t.PSPluss));
    w.lbPSMiinus->setText(db::formatFloat(format, t.PSMiinus));
    w.lbLSKokku->setText(db::formatFloat(format, t.LSPluss - t.LSMiinus));
    w.lbLSPluss->setText(db::formatFloat(format, t.LSPluss));
    w.lbLSMiinus->setText(db::formatFloat(format, t.LSMiinus));
}

// A label and a data text of a printed ledger report, placed on the band.
// A rightWidth above 0 aligns the label right in that width.
report::Label *PrintLabel(
    report::Band *band, const char *name, int left, int top, const QString &caption = {}, int rightWidth = 0);
// A total printed as the rows' amounts are (AmountFormat), from the value at
// the moment it prints.
report::Label *PrintTotalLabel(
    report::Band *band, const char *name, int left, int top, double *value, int width);
report::DBText *PrintText(report::Band *band, const char *field, int left, int width, bool right = false);
// The totals band of a balances print: "Kokku:", "Pluss saldod:" and
// "Miinus saldod:" with the report's totals of those names in five columns
// (opening, debit, credit, period, closing) from left, step apart.
template <class Report> void PrintBalanceTotals(Report &r, report::Band *band, int left, int step, int width)
{
    PrintLabel(band, "qrlKokku", 0, 2, _("Kokku:"));
    PrintLabel(band, "qrlPluss", 0, 16, _("Pluss saldod:"));
    PrintLabel(band, "qrlMiinus", 0, 30, _("Miinus saldod:"));
    const auto total = [&](const char *name, int column, int top, double *value) {
        PrintTotalLabel(band, name, left + column * step, top, value, width);
    };
    total("qrlASKokku", 0, 2, &r.ASKokku);
    total("qrlDSum", 1, 2, &r.DSum);
    total("qrlKSum", 2, 2, &r.KSum);
    total("qrlPSKokku", 3, 2, &r.PSKokku);
    total("qrlLSKokku", 4, 2, &r.LSKokku);
    total("qrlASPluss", 0, 16, &r.ASPluss);
    total("qrlPSPluss", 3, 16, &r.PSPluss);
    total("qrlLSPluss", 4, 16, &r.LSPluss);
    total("qrlASMiinus", 0, 30, &r.ASMiinus);
    total("qrlPSMiinus", 3, 30, &r.PSMiinus);
    total("qrlLSMiinus", 4, 30, &r.LSMiinus);
}

// A column of a printed ledger line: the field, its width (0: the room the
// others leave) and whether it is an amount, aligned right. Left is set by
// LayOutPrintColumns.
struct TPrintColumn {
    const char *Field;
    int Width;
    bool Right = false;
    int Left = 0;
};
// Places the columns left to right over the width, 4 pixels apart, so that
// none prints into the next.
void LayOutPrintColumns(QList<TPrintColumn> &columns, int width);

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
    // The grid's column of the field, or -1.
    int ColumnOf(const QString &field) const;

private:
    void applyColumns();

    QTableView *m_view;
    db::DataSetModel *m_model;
    TGridTitles *m_titles;
    QStringList m_hidden;
};

} // namespace ledger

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
    bool PrepareExport(TBaasTxtExport &exporter) override;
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
