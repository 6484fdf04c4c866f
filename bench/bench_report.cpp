// A grid report of 1,000 rows as the list windows print it: laid out on
// pages, then written as PDF into memory.

#include "bench/benchrun.h"
#include "common/shell/pdfexport.h"
#include "common/shell/simpledynreport.h"
#include "platform/db/memtable.h"
#include "platform/report/formdef.h"

#include <QApplication>
#include <benchmark/benchmark.h>

namespace
{

// Each value follows from the row number alone, so every run lays out the same data. Row 20 gets
// K000020, 21 January 2024, a quantity of 3 (20 % 17) and a sum of 65; at row 365 the date is back
// at 1 January. The table must come in without these fields, and is left on its first row.
void fillRows(db::MemTable &t, int count)
{
    t.addField(QStringLiteral("KOOD"), db::FieldType::String, 10);
    t.addField(QStringLiteral("NIMI"), db::FieldType::String, 60);
    t.addField(QStringLiteral("KUUP"), db::FieldType::Date);
    t.addField(QStringLiteral("KOGUS"), db::FieldType::Integer);
    t.addField(QStringLiteral("SUMMA"), db::FieldType::Float);
    t.CreateDataSet();
    for (int i = 1; i <= count; ++i) {
        t.Append();
        t.FieldByName(QStringLiteral("KOOD"))
            ->setAsString(QStringLiteral("K%1").arg(i, 6, 10, QLatin1Char('0')));
        t.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Artikkel number %1").arg(i));
        t.FieldByName(QStringLiteral("KUUP"))->setAsDate(QDate(2024, 1, 1).addDays(i % 365));
        t.FieldByName(QStringLiteral("KOGUS"))->setValue(i % 17);
        t.FieldByName(QStringLiteral("SUMMA"))->setValue(i * 3.25);
        t.Post();
    }
    t.First();
}

// The form is given the table's address, so callers declare the table before the form and the form
// is destroyed first.
std::unique_ptr<TfmSimpleDynQReport> gridReport(db::MemTable &rows)
{
    auto form = std::make_unique<TfmSimpleDynQReport>();
    form->QuickRep1->ReportTitle = QStringLiteral("Artiklid");
    form->QuickRep1->ShowProgress = false;
    form->qrlAruParams->Caption = QStringLiteral("Ladu: kõik & Periood: 2024");
    form->SetData(&rows, nullptr, 0);
    return form;
}

void BM_PrepareGrid(benchmark::State &state)
{
    db::MemTable rows;
    fillRows(rows, 1000);
    auto form = gridReport(rows);
    // Table and form are built once, outside the timing; a pass costs the layout alone.
    for (auto _ : state) {
        form->QuickRep1->Prepare();
        benchmark::DoNotOptimize(form->QuickRep1->PageCount());
    }
    state.counters["pages"] = form->QuickRep1->PageCount();
}

void BM_PrepareAndExportGridPdf(benchmark::State &state)
{
    db::MemTable rows;
    fillRows(rows, 1000);
    auto form = gridReport(rows);
    qint64 bytes = 0;
    for (auto _ : state) {
        // Laid out anew in each pass, so the time covers layout and export together;
        // BM_PrepareGrid gives the layout's share.
        form->QuickRep1->Prepare();
        TMyQrPdfExportFilter filter { QString() };
        if (!form->QuickRep1->ExportToFilter(filter)) state.SkipWithError("the export failed");
        // Overwritten by each pass: the counter shows the size of the last PDF, not a sum.
        bytes = filter.MemoryData().size();
        // Dropping the pages is timed too, and the next pass starts without them.
        form->QuickRep1->ClearPages();
    }
    state.counters["pdf_kib"] = double(bytes) / 1024;
}

} // namespace

// A stored print form whose child bands form one chain, written last band
// first, read back with all its checks.
void BM_LoadChainedForm(benchmark::State &state)
{
    report::FormDefinition form;
    report::FormBand detail;
    detail.Type = report::BandType::Detail;
    detail.Name = QStringLiteral("d");
    form.Bands.push_back(detail);
    // Counting down puts children ahead of their parents: for 3 the order is d, c3 (under c2), c2
    // (under c1), c1 (under d). Only c1 finds its parent already read.
    for (int k = int(state.range(0)); k >= 1; --k) {
        report::FormBand child;
        child.Type = report::BandType::Child;
        child.Name = QStringLiteral("c%1").arg(k);
        child.ParentBand = k == 1 ? QStringLiteral("d") : QStringLiteral("c%1").arg(k - 1);
        form.Bands.push_back(child);
    }
    // Saved once before the loop, so only loading is timed.
    const QByteArray stored = form.Save();
    for (auto _ : state)
        benchmark::DoNotOptimize(report::FormDefinition::Load(stored).Bands.size());
    state.counters["bytes"] = double(stored.size());
}

BENCHMARK(BM_PrepareGrid)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PrepareAndExportGridPdf)->Unit(benchmark::kMillisecond);
// Bands grow 2 and 20 times over the first size; a load linear in them grows alike, a quadratic
// one 4 and 400 times.
BENCHMARK(BM_LoadChainedForm)->Arg(1000)->Arg(2000)->Arg(20000)->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchenv::runOffscreen(argc, argv);
}
