#pragma once

#include <QString>
#include <functional>
#include <memory>

class QTableView;
class QWidget;
class TfmSimpleDynQReport;

namespace db
{
class DataSet;
}

// What the export and print commands of every window hand the window's grids
// and datasets to: the program's one text export module and one print export
// module, made by the data exchange library, whose factories every program
// installs at start-up. A command makes the module on first use, sets its
// folder or titles, binds it to the window with SetForm, lets the window
// register what it shows when the binding is new, and runs it.
class TBaasTxtExport
{
public:
    virtual ~TBaasTxtExport();

    // Registration, innermost first: the main grid's dataset, then each
    // master of the one before. A missing dataset (a grid without one) is
    // passed by.
    virtual void AddDataSet(db::DataSet *dataSet, const QString &title, bool enabled = true,
        bool ticked = true, bool allColumnsTicked = false)
        = 0;
    virtual void AddGrid(QTableView *grid, const QString &title, bool enabled = true, bool ticked = true,
        bool allColumnsTicked = false, bool visibleColumnsOnly = true)
        = 0;
    // A column offered for a dataset that has no grid, in the order given.
    virtual void SetColumnTitles(db::DataSet *dataSet, const QString &fieldName, const QString &title) = 0;
    // Binds the module to the window: true when the window or its caption
    // changed, after which nothing is registered and the window registers
    // again; null clears everything.
    virtual bool SetForm(QWidget *form) = 0;
    // The window is going away: when it is the bound one, what it registered
    // (pointers into it) goes too.
    virtual void ForgetForm(QWidget *form) = 0;
    // Shows the setup dialog and, when the user confirms, writes the text
    // (text module) or prints (print module).
    virtual void Execute() = 0;

    // Set by a window's registration: clear the registrations after the run,
    // and write a row even of an empty dataset.
    bool ResetAfterExport = false;
    bool EvenIfEmpty = false;
    // Text module: the folder the file dialog opens in.
    QString DefaultDir;
    // Print module: the report's title (the window caption when empty) and
    // its parameter line.
    QString ReportTitle;
    QString ReportParams;
};

class TBaasTxtPrintExport : public virtual TBaasTxtExport
{
public:
    virtual void Print() = 0;
    virtual void Preview() = 0;
    // The report as the user chose it, for the caller to own; nullptr when
    // the user cancelled.
    virtual std::unique_ptr<TfmSimpleDynQReport> MakeReport() = 0;
};

// The program's modules, made on first use by the installed factories;
// nullptr while none is installed.
TBaasTxtExport *TxtExportModule();
TBaasTxtPrintExport *TxtPrintExportModule();
void SetTxtExportFactories(std::function<std::unique_ptr<TBaasTxtExport>()> text,
    std::function<std::unique_ptr<TBaasTxtPrintExport>()> print);
// Forgets the window in both modules that exist (a window's destructor).
void ForgetTxtExportForm(QWidget *form);
// The dataset a grid shows, through any proxy models; nullptr for a grid
// over anything else.
db::DataSet *DataSetOfGrid(QTableView *grid);
