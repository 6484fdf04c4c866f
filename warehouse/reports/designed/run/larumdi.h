#pragma once

// The windows of a designed report's run: the result window with one grid
// per level, linked master to detail, and the print setup its print and
// preview commands ask first.

#include "common/shell/mdibaas.h"

#include <QDialog>
#include <QString>
#include <array>
#include <functional>
#include <memory>

class QListWidget;
class QPushButton;
class QSplitter;
class QTableView;
class TfmLBaasQReport;

namespace report
{
class Report;
}

// "Printimise seaded": OK, Cancel and the printer setup of the layout handed
// over.
class TfmLAruPrintSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TfmLAruPrintSetup(QWidget *owner = nullptr);

    // The layout the dialog adjusts; the caller keeps it.
    TfmLBaasQReport *Layout = nullptr;
    report::Report *GetQuickRep() const;

    QPushButton *btOK = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btPrinter = nullptr;

    // Nothing without a layout.
    void btPrinterClick();
};

class TfmLAruMDI : public TfmMDIBaas
{
    Q_OBJECT
public:
    static constexpr int MaxLevels = 10;

    using DocumentOpener = std::function<void(int headId)>;
    using PrintFiller = std::function<void(TfmLBaasQReport &)>;

    TfmLAruMDI(QWidget *owner, DocumentOpener opener);
    ~TfmLAruMDI() override;

    QListWidget *lbAruParams = nullptr;
    // Holds the parameter lines and the level grids; its handles are
    // Splitter1 (under the lines) and Split2 to Split10 (between levels).
    QSplitter *pnLevels = nullptr;
    QTableView *DBGrid1 = nullptr;

    DocumentOpener OpenDocument;
    PrintFiller FillPrint;
    std::array<QString, MaxLevels> LevelTitles;
    // What the window's closing runs; the run puts its own in place of the
    // window's settings keeping (which it then runs first).
    std::function<void()> OnClose;
    // The run behind the window; it goes when the window does.
    std::shared_ptr<void> RunRecord;

    // The grid of level n (0 to 9): DBGrid1 for level 0, made for the
    // others with the splitter above it; its dataset is not set.
    QTableView *AddLevelGrid(int level);
    QTableView *LevelGrid(int level) const;
    // The grids of the levels as long as they exist, in level order.
    int LevelCount() const;
    // A double click on the level's rows opens their document.
    void OpensDocuments(int level);
    // The last grid takes what room the others leave.
    void FinishLayout();

    std::unique_ptr<TfmBaasQReport> CreateReport() override;
    bool PrepareExport(TBaasTxtExport &exporter) override;
    void Refresh() override;
    void FormClose() override;

    void GridDblClick(QTableView *grid);

private:
    QTableView *makeGrid(const QString &name);
};
