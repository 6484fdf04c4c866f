#pragma once

// What the band report's tests share: a spooler that keeps every job's
// lines, and a memory table filled from a table of values.

#include "platform/db/memtable.h"
#include "platform/rtl/codepage.h"
#include "warehouse/channels/textreport/txprinter.h"

#include <QByteArray>
#include <QList>
#include <QStringList>
#include <QVariant>

#include <memory>
#include <vector>

namespace txrtest
{

class RecordingSpooler : public ITXSpooler
{
public:
    RecordingSpooler() { InstallTXSpooler(this); }
    ~RecordingSpooler() override { InstallTXSpooler(nullptr); }

    QStringList PrinterNames() override { return { QStringLiteral("txr-test") }; }
    void StartJob(const QString &, const QString &, const QString &) override { jobs.append(QByteArray()); }
    void Write(const QByteArray &bytes) override { jobs.last() += bytes; }
    void EndJob() override { }
    void AbortJob() override { }
    int Status(const QString &) override { return 0; }

    // The lines of a job, each ended by CR LF.
    QStringList lines(int job) const
    {
        QStringList out = rtl::ansiDecode(jobs.at(job)).split(QStringLiteral("\r\n"));
        if (!out.isEmpty() && out.last().isEmpty()) out.removeLast();
        return out;
    }

    QList<QByteArray> jobs;
};

// A table of the given columns, open, with one row per entry of rows; an
// invalid QVariant is NULL.
inline std::unique_ptr<db::MemTable> makeTable(
    const std::vector<db::FieldDef> &fields, const std::vector<std::vector<QVariant>> &rows)
{
    auto table = std::make_unique<db::MemTable>();
    table->Name = QStringLiteral("tam");
    for (const db::FieldDef &f : fields)
        table->addField(f.name, f.type, f.size, f.scale);
    table->CreateDataSet();
    for (const auto &row : rows) {
        table->Append();
        for (size_t i = 0; i < row.size(); ++i)
            if (row[i].isValid()) table->Fields(int(i))->setValue(row[i]);
        table->Post();
    }
    table->First();
    return table;
}

} // namespace txrtest
