/*
 * Builds one PDF at a time in memory and hands it to a report export or to a caller. BeginPdfDoc
 * sets up the document that the free functions share, AddPdfMetaFilePage draws pages into it, and
 * the first save closes it, after which it can be saved again but takes no more pages. The export
 * filter's Finish runs that whole sequence for the active report and writes the result to its
 * stream. WritePdfFile is separate from the shared document: it guards a file that a passed-in
 * function writes.
 */
#include "common/shell/pdfexport.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/report/report.h"
#include "platform/ui/uiservice.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPdfWriter>
#include <QPicture>
#include <QProgressBar>
#include <exception>
#include <memory>

// --- the document -----------------------------------------------------------------

namespace
{

struct PdfDoc {
    // The order of the members matters: they are destroyed from the last to the first, so the
    // painter goes before the writer it paints on, and the writer before the buffer it writes to.
    QBuffer buffer;
    std::unique_ptr<QPdfWriter> writer;
    std::unique_ptr<QPainter> painter;
    QPageLayout::Orientation orientation = QPageLayout::Portrait;
    bool ended = false;
};

std::unique_ptr<PdfDoc> &currentDoc()
{
    static std::unique_ptr<PdfDoc> doc;
    return doc;
}

PdfDoc &requireDoc()
{
    if (!currentDoc()) throw EAppError(QStringLiteral("No PDF document has been begun"));
    return *currentDoc();
}

// Finishes the document in its buffer; a document without pages gets one
// empty page, since a PDF cannot have none.
const QByteArray &endedDoc()
{
    // The returned reference points into the current document's buffer, so it holds only until
    // FreePdfDoc or the next BeginPdfDoc.
    PdfDoc &doc = requireDoc();
    if (!doc.ended) {
        if (!doc.painter) doc.painter = std::make_unique<QPainter>(doc.writer.get());
        if (!doc.painter->end()) throw EAppError(QStringLiteral("The PDF document could not be written"));
        doc.ended = true;
    }
    return doc.buffer.data();
}

} // namespace

void BeginPdfDoc(bool landscape)
{
    FreePdfDoc();
    auto doc = std::make_unique<PdfDoc>();
    // The writer does not open a device it is given, so the buffer must be open already.
    doc->buffer.open(QIODevice::WriteOnly);
    doc->writer = std::make_unique<QPdfWriter>(&doc->buffer);
    doc->writer->setPdfVersion(QPagedPaintDevice::PdfVersion_1_6);
    doc->writer->setResolution(1200);
    doc->writer->setCreator(QCoreApplication::applicationName());
    doc->orientation = landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
    // This A4 layout lasts only for a document without pages; otherwise the first page replaces
    // it.
    doc->writer->setPageLayout(QPageLayout(QPageSize(QPageSize::A4), doc->orientation, QMarginsF()));
    currentDoc() = std::move(doc);
}

void AddPdfMetaFilePage(const QPicture &page, const QPageSize &pageSize)
{
    PdfDoc &doc = requireDoc();
    if (doc.ended) throw EAppError(QStringLiteral("The PDF document is closed"));
    const QPageLayout layout(pageSize, doc.orientation, QMarginsF());
    // Beginning the painter starts the first page by itself, so newPage is called from the second
    // page on: three pages make one begin and two newPage calls. The layout is set before either,
    // as it applies to the page about to start.
    if (!doc.painter) {
        doc.writer->setPageLayout(layout);
        doc.painter = std::make_unique<QPainter>();
        if (!doc.painter->begin(doc.writer.get()))
            throw EAppError(QStringLiteral("The PDF document could not be started"));
    } else {
        doc.writer->setPageLayout(layout);
        doc.writer->newPage();
    }
    // The picture scales itself from its own resolution to the writer's.
    doc.painter->drawPicture(0, 0, page);
}

bool SavePdfDocToFile(const QString &fileName)
{
    const QByteArray &data = endedDoc();
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The flush brings out errors, such as a full disk, that a buffered write does not show yet.
    return file.write(data) == data.size() && file.flush();
}

void SavePdfDocToStream(QIODevice &stream)
{
    const QByteArray &data = endedDoc();
    if (stream.write(data) != data.size())
        throw EAppError(stream.errorString().isEmpty() ? QStringLiteral("The PDF could not be written")
                                                       : stream.errorString());
}

void FreePdfDoc()
{
    std::unique_ptr<PdfDoc> &doc = currentDoc();
    if (doc && doc->painter && doc->painter->isActive()) doc->painter->end();
    doc.reset();
}

// --- the filter -------------------------------------------------------------------

TMyQrPdfExportFilter::TMyQrPdfExportFilter(const QString &fileName)
    : report::ExportFilter(fileName)
{
}

TMyQrPdfExportFilter::~TMyQrPdfExportFilter() = default;

// With a name the base class makes the stream. With an empty name the PDF goes to a memory buffer,
// and OwnsStream = false keeps CloseStream and Finish from closing it, so that MemoryData can
// still read it afterwards.
void TMyQrPdfExportFilter::CreateStream(const QString &fileName)
{
    if (!fileName.isEmpty()) {
        OwnsStream = true;
        report::ExportFilter::CreateStream(fileName);
        return;
    }
    auto buffer = std::make_unique<QBuffer>();
    buffer->open(QIODevice::WriteOnly);
    SetStream(std::move(buffer));
    OwnsStream = false;
}

void TMyQrPdfExportFilter::CloseStream()
{
    if (OwnsStream) report::ExportFilter::CloseStream();
}

QByteArray TMyQrPdfExportFilter::MemoryData() const
{
    auto *buffer = qobject_cast<QBuffer *>(Stream());
    return buffer ? buffer->data() : QByteArray();
}

// A std::exception does not leave this method: it is recorded with SetFailed and shown to the
// user.
void TMyQrPdfExportFilter::Finish()
{
    report::Report *rep = ActiveReport();
    try {
        SetProgress(0);
        BeginPdfDoc(rep->Orientation == QPageLayout::Landscape);
        const int count = rep->PageCount();
        for (int page = 1; page <= count; ++page) {
            AddPdfMetaFilePage(rep->Page(page - 1).Picture, QPageSize(rep->PaperSize));
            // Whole-number division: three pages report 33, 66 and 100. A report without pages
            // skips the loop, so count is never a zero divisor here.
            SetProgress(page * 100 / count);
        }
        if (!Stream()) throw EAppError(QStringLiteral("The PDF has no output"));
        SavePdfDocToStream(*Stream());
        SetProgress(100);
        FreePdfDoc();
        if (OwnsStream) {
            auto *file = qobject_cast<QFile *>(Stream());
            if (file && !file->flush()) throw EAppError(file->errorString());
            report::ExportFilter::CloseStream();
        }
    } catch (const std::exception &e) {
        FreePdfDoc();
        QString message = QString::fromUtf8(e.what());
        if (const auto *app = dynamic_cast<const EAppError *>(&e)) message = app->message();
        SetFailed(message);
        // The stream is closed before the file is removed, since Windows does not delete an open
        // file.
        if (OwnsStream) {
            report::ExportFilter::CloseStream();
            // Half a PDF is no PDF: a file the export made is not left behind.
            if (QFileInfo(FileName()).isFile()) QFile::remove(FileName());
        }
        ui::messageBox(ui::mtError, QStringLiteral("PDF-eksport"), message, ui::mbOK);
    }
}

void TMyQrPdfExportFilter::SetProgress(int percent)
{
    if (!ProgressForm) {
        ProgressForm = report::ProgressForm::find();
        if (ProgressForm) ProgressForm->setWindowTitle(QStringLiteral("Exporting"));
    }
    if (!ProgressForm) return;
    ProgressForm->ProgressBar->setValue(percent);
    ProgressForm->Info->setText(QString::number(percent) + QStringLiteral("% Completed"));
    // Lets the form repaint while Finish keeps the thread busy; other waiting events run here too.
    QCoreApplication::processEvents();
}

// --- registration -------------------------------------------------------------------

TMyQrPdfExport::TMyQrPdfExport(QObject *owner)
    : QObject(owner)
{
    report::RegisterExportFilter({ QStringLiteral("PDF"), QStringLiteral("pdf"),
        [](const QString &fileName) { return std::make_unique<TMyQrPdfExportFilter>(fileName); } });
}

TMyQrPdfExport::~TMyQrPdfExport()
{
    report::UnregisterExportFilter(QStringLiteral("pdf"));
}

// --- a file of one export -----------------------------------------------------------

bool WritePdfFile(const QString &fileName, const std::function<bool(const QString &)> &writer, QString *error)
{
    const auto fail = [&](const char *text) {
        // The text is translated before the name is put in, so the lookup sees the constant text
        // with its '%s'.
        if (error) *error = FillPlaces(_(QString::fromUtf8(text)), { fileName });
        return false;
    };
    // With the old file gone, a file found after the writer has run must be a new one.
    if (QFile::exists(fileName) && !QFile::remove(fileName)) return fail("Faili '%s' ei saa üle kirjutada");
    bool written = false;
    try {
        written = writer(fileName);
    } catch (...) {
        QFile::remove(fileName);
        throw;
    }
    // Success needs both a true result and a file on disk; a file left by a writer that returned
    // false is removed.
    if (written && QFile::exists(fileName)) return true;
    QFile::remove(fileName);
    return fail("PDF faili '%s' kirjutamine ebaõnnestus!");
}
