#pragma once

#include "platform/report/report.h"

#include <QIODevice>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <vector>

class QLabel;
class QProgressBar;

namespace report
{

// Writes a prepared report somewhere else than to paper. The report calls,
// in this order: Start (which creates the output stream), for every page
// NewPage, TextOut for each of its texts and EndPage, then Finish and End
// (which closes the stream). A filter that could not complete its output
// says so through SetFailed: the report's ExportToFilter then answers
// false, whatever is left in the file.
class ExportFilter
{
public:
    explicit ExportFilter(const QString &fileName);
    virtual ~ExportFilter();
    ExportFilter(const ExportFilter &) = delete;
    ExportFilter &operator=(const ExportFilter &) = delete;

    virtual QString GetDescription() const = 0;
    virtual QString GetExtension() const = 0;
    virtual QString GetFilterName() const = 0;

    QString FileName() const { return m_fileName; }
    // The report being exported, between Start and End.
    Report *ActiveReport() const { return m_report; }

    virtual void Start(Report &report);
    virtual void NewPage(int index);
    virtual void TextOut(const TextRecord &text);
    virtual void EndPage();
    virtual void Finish();
    virtual void End();

    // Opens the file for writing; raises ExportError when it cannot.
    virtual void CreateStream(const QString &fileName);
    virtual void CloseStream();
    QIODevice *Stream() const { return m_stream.get(); }

    bool Failed() const { return m_failed; }
    QString ErrorText() const { return m_errorText; }

protected:
    void SetFailed(const QString &errorText);
    void SetStream(std::unique_ptr<QIODevice> stream) { m_stream = std::move(stream); }
    std::unique_ptr<QIODevice> TakeStream() { return std::move(m_stream); }

private:
    QString m_fileName;
    Report *m_report = nullptr;
    std::unique_ptr<QIODevice> m_stream;
    bool m_failed = false;
    QString m_errorText;
};

// The texts of each page as lines of plain UTF-8 text, placed in columns
// by their position; pages apart by a form feed.
class TextExportFilter : public ExportFilter
{
public:
    using ExportFilter::ExportFilter;
    QString GetDescription() const override { return QStringLiteral("Text"); }
    QString GetExtension() const override { return QStringLiteral("txt"); }
    QString GetFilterName() const override { return QStringLiteral("Text"); }
    void NewPage(int index) override;
    void TextOut(const TextRecord &text) override;
    void EndPage() override;
    void Finish() override;

private:
    std::vector<TextRecord> m_page;
    QByteArray m_out;
};

// All pages in one HTML file, each text placed where it stands on its page;
// written in ASCII, other characters as character references.
class HtmlExportFilter : public ExportFilter
{
public:
    using ExportFilter::ExportFilter;
    QString GetDescription() const override { return QStringLiteral("HTML"); }
    QString GetExtension() const override { return QStringLiteral("html"); }
    QString GetFilterName() const override { return QStringLiteral("HTML"); }
    void NewPage(int index) override;
    void TextOut(const TextRecord &text) override;
    void EndPage() override;
    void Finish() override;

private:
    QByteArray m_out;
};

// The filters that the preview offers when it saves, by extension; the
// text and HTML filters are always there. Registering an extension again replaces it.
struct ExportFilterEntry {
    QString Description;
    QString Extension;
    std::function<std::unique_ptr<ExportFilter>(const QString &fileName)> Make;
};
void RegisterExportFilter(const ExportFilterEntry &entry);
void UnregisterExportFilter(const QString &extension);
std::vector<ExportFilterEntry> ExportFilters();

// The small window that an export shows while it runs; filters find it on
// the screen and report their progress in it.
class ProgressForm : public QWidget
{
    Q_OBJECT
public:
    ProgressForm();
    QProgressBar *ProgressBar = nullptr;
    QLabel *Info = nullptr;
    // The one on the screen, or nullptr.
    static ProgressForm *find();
};

} // namespace report
