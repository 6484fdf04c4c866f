#pragma once

#include "platform/report/exportfilter.h"

#include <QObject>
#include <QPageSize>
#include <QPointer>
#include <functional>

class QIODevice;
class QPicture;

// Every PDF the suite writes comes from this filter: once the report has
// handed over all its pages it renders each prepared page onto a PDF page.
// Fonts go in as subsets and the content is compressed. A failure while
// rendering or writing is shown in the "PDF Export" box and makes the
// export answer false; a file that cannot be created raises to the caller.
class TMyQrPdfExportFilter : public report::ExportFilter
{
public:
    explicit TMyQrPdfExportFilter(const QString &fileName);
    ~TMyQrPdfExportFilter() override;

    QString GetDescription() const override { return QStringLiteral("PDF"); }
    QString GetExtension() const override { return QStringLiteral("pdf"); }
    QString GetFilterName() const override { return QStringLiteral("PDF"); }
    void Finish() override;
    // Text is on the pages already.
    void TextOut(const report::TextRecord &) override { }
    // An empty name writes into memory (MemoryData), kept until the filter goes.
    void CreateStream(const QString &fileName) override;
    void CloseStream() override;

    QByteArray MemoryData() const;

    bool OwnsStream = false;
    // The progress window of the running export; not owned.
    QPointer<report::ProgressForm> ProgressForm;

protected:
    virtual void SetProgress(int percent);
};

// Makes the filter one of the preview's save types while it lives.
class TMyQrPdfExport : public QObject
{
    Q_OBJECT
public:
    explicit TMyQrPdfExport(QObject *owner = nullptr);
    ~TMyQrPdfExport() override;
};

// Writes a file through the writer. An old file of the name is removed
// first, and one the writer did not finish is removed after it, so that no
// file stays behind that could pass for this export's output. True only
// when the writer says it wrote the file and the file is there; otherwise
// error (when given) says why in the user's words.
bool WritePdfFile(
    const QString &fileName, const std::function<bool(const QString &)> &writer, QString *error = nullptr);

// One PDF document at a time, from BeginPdfDoc to FreePdfDoc.
void BeginPdfDoc(bool landscape);
void AddPdfMetaFilePage(const QPicture &page, const QPageSize &pageSize = QPageSize(QPageSize::A4));
bool SavePdfDocToFile(const QString &fileName);
// Raises when the stream does not take the whole document.
void SavePdfDocToStream(QIODevice &stream);
void FreePdfDoc();
