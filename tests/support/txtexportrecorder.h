#pragma once

#include "common/shell/simpledynreport.h"
#include "common/shell/txtexport.h"

#include <QList>
#include <QPointer>
#include <QStringList>
#include <QWidget>

namespace testsupport
{

// Stands for the program's text or print export module where a test looks
// at what a window registers and runs, not at the file or report made of it.
class TxtExportRecorder : public TBaasTxtPrintExport
{
public:
    void AddDataSet(db::DataSet *dataSet, const QString &title, bool enabled = true, bool ticked = true,
        bool = false) override
    {
        if (!dataSet) return;
        dataSets << dataSet;
        titles << title;
        enabledFlags << enabled;
        tickedFlags << ticked;
    }
    void AddGrid(QTableView *grid, const QString &title, bool enabled = true, bool ticked = true,
        bool allColumnsTicked = false, bool = true) override
    {
        AddDataSet(DataSetOfGrid(grid), title, enabled, ticked, allColumnsTicked);
    }
    void SetColumnTitles(db::DataSet *, const QString &fieldName, const QString &title) override
    {
        columnTitles << fieldName + QLatin1Char('=') + title;
    }
    bool SetForm(QWidget *form) override
    {
        const QString caption = form ? form->windowTitle() : QString();
        if (form == window && caption == windowCaption && form) return false;
        clear();
        window = form;
        windowCaption = caption;
        return true;
    }
    void ForgetForm(QWidget *form) override
    {
        if (form == window) clear();
    }
    void Execute() override { ++executed; }
    // As the print module ends: the report shown or printed.
    void Print() override
    {
        ++printed;
        if (auto report = MakeReport()) report->QuickRep1->Print();
    }
    void Preview() override
    {
        ++previewed;
        if (auto report = MakeReport()) report->QuickRep1->Preview();
    }
    // The registered datasets as the first a master and the others details
    // of it, under the module's titles; nullptr when nothing is registered.
    std::unique_ptr<TfmSimpleDynQReport> MakeReport() override
    {
        ++reportsMade;
        if (dataSets.isEmpty()) return nullptr;
        auto report = std::make_unique<TfmSimpleDynQReport>();
        report->QuickRep1->ReportTitle = ReportTitle;
        report->qrlAruParams->Caption = ReportParams;
        for (int i = 0; i < dataSets.size(); ++i) {
            if (i == 0)
                report->SetDataEx(dataSets[i], nullptr, 0, true, false, true, false);
            else
                report->AddDetail(dataSets[i], nullptr, 0, true);
        }
        return report;
    }

    int DataSetCount() const { return int(dataSets.size()); }
    db::DataSet *DataSetAt(int i) const { return dataSets.value(i); }
    QWidget *BoundWindow() const { return window; }

    QList<db::DataSet *> dataSets;
    QStringList titles;
    QList<bool> enabledFlags, tickedFlags;
    QStringList columnTitles;
    QPointer<QWidget> window;
    QString windowCaption;
    int executed = 0, printed = 0, previewed = 0, reportsMade = 0;

private:
    void clear()
    {
        dataSets.clear();
        titles.clear();
        enabledFlags.clear();
        tickedFlags.clear();
        columnTitles.clear();
        window = nullptr;
        windowCaption.clear();
    }
};

// Recorders as the program's two modules while the object lives.
class TxtExportRecorders
{
public:
    TxtExportRecorders()
    {
        SetTxtExportFactories([] { return std::unique_ptr<TBaasTxtExport>(new TxtExportRecorder); },
            [] { return std::unique_ptr<TBaasTxtPrintExport>(new TxtExportRecorder); });
    }
    ~TxtExportRecorders() { SetTxtExportFactories({}, {}); }
    TxtExportRecorders(const TxtExportRecorders &) = delete;
    TxtExportRecorders &operator=(const TxtExportRecorders &) = delete;

    TxtExportRecorder &text() { return dynamic_cast<TxtExportRecorder &>(*TxtExportModule()); }
    TxtExportRecorder &print() { return dynamic_cast<TxtExportRecorder &>(*TxtPrintExportModule()); }
};

} // namespace testsupport
