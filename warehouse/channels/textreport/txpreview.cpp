/*
 * Shows text lines in a maximized dialog, from which they can be printed, saved to a file or
 * replaced by the lines of another file. The list box is the only store of the lines: Lines reads
 * them back from it and SetLines fills it. SetReport links a report without touching the list, and
 * a flag records whether the list still stands for that report. Opening a file clears the flag,
 * which changes what the print button does. Errors in the button handlers end in a message, so the
 * dialog stays usable.
 */
#include "warehouse/channels/textreport/txpreview.h"
#include "platform/rtl/fileerrors.h"

#include "platform/rtl/codepage.h"
#include "platform/ui/uiservice.h"
#include "warehouse/channels/textreport/txbands.h"
#include "warehouse/channels/textreport/txprinter.h"
#include "warehouse/channels/textreport/txreport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

namespace
{

// Label and pattern alternate between the bars. The labels hold UTF-8 bytes, so the text must be
// decoded with fromUtf8.
const char *const txrFilter = "Tekstifailid (*.txt)|*.txt|Kõik failid (*.*)|*.*";

// Resolved against the working directory at the time of the call, not the program's own folder.
QString txrTranslationFile()
{
    return QDir::current().filePath(QStringLiteral("TXRepTrans.ini"));
}

} // namespace

// Returns the lines without their line ends and throws ETXReportError when the file cannot be
// opened or read. An empty file gives an empty list.
QStringList LoadTextLines(const QString &fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw ETXReportError(
            QStringLiteral("Faili \"%1\" ei saa avada: %2").arg(fileName, file.errorString()));
    QByteArray bytes = file.readAll();
    if (file.error() != QFileDevice::NoError)
        throw ETXReportError(
            QStringLiteral("Faili \"%1\" ei saa lugeda: %2").arg(fileName, rtl::FileErrorText(file)));
    QString text;
    // Only a leading byte order mark selects UTF-8, and its three bytes are dropped so that they
    // do not show up in the first line. Without it the bytes go through the ANSI decoder.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        text = QString::fromUtf8(bytes.mid(3));
    else
        text = rtl::ansiDecode(bytes);
    QStringList lines;
    QString line;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c == QLatin1Char('\r') || c == QLatin1Char('\n')) {
            lines.append(line);
            line.clear();
            // The pair counts as one line end; without this skip each CR LF would add a blank
            // line. A lone CR or LF also ends a line.
            if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n')) ++i;
        } else {
            line += c;
        }
    }
    // Only an unfinished last line is added here: "a, LF, b" gives two lines, and so does "a, LF,
    // b, LF".
    if (!line.isEmpty()) lines.append(line);
    return lines;
}

// Every line, the last included, ends in CR LF. The bytes are complete before the file is opened,
// because opening empties an existing file.
void SaveTextLines(const QString &fileName, const QStringList &lines)
{
    QByteArray bytes;
    for (const QString &line : lines)
        bytes += rtl::ansiEncode(line) + "\r\n";
    QFile file(fileName);
    // QFile buffers its writes, so a full disk may show only at the flush; without that test a
    // cut-off file would pass as saved.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(bytes) != bytes.size()
        || !file.flush())
        throw ETXReportError(
            QStringLiteral("Faili \"%1\" ei saa kirjutada: %2").arg(fileName, rtl::FileErrorText(file)));
}

TTXTPrevForm::TTXTPrevForm(QWidget *owner)
    : QDialog(owner)
{
    setObjectName(QStringLiteral("TXTPrevForm"));
    setWindowTitle(QStringLiteral("Teksti eelvaade"));
    setFont(QApplication::font());

    ListBox1 = new QListWidget(this);
    ListBox1->setObjectName(QStringLiteral("ListBox1"));
    // The lines are fixed-width pages: only a fixed font shows their columns.
    ListBox1->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Spares the list from measuring every row, which matters for long reports.
    ListBox1->setUniformItemSizes(true);
    ListBox1->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    ListBox1->setSelectionMode(QAbstractItemView::SingleSelection);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto *buttons = new QHBoxLayout(Panel1);
    auto addButton = [&](QPushButton *&button, const char *name, const char *text) {
        button = new QPushButton(QString::fromUtf8(text), Panel1);
        button->setObjectName(QString::fromLatin1(name));
        // In a QDialog push buttons are auto-default, and Enter would press one of them, such as
        // printing.
        button->setAutoDefault(false);
        buttons->addWidget(button);
    };
    addButton(PrintButton, "PrintButton", "Trüki");
    addButton(SaveButton, "SaveButton", "Salvesta");
    addButton(OpenButton, "OpenButton", "Ava");
    addButton(CloseButton, "CloseButton", "Sulge");
    addButton(SetupButton, "SetupButton", "Seaded");
    buttons->addStretch();

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(ListBox1, 1);
    layout->addWidget(Panel1);

    connect(PrintButton, &QPushButton::clicked, this, &TTXTPrevForm::PrintButtonClick);
    connect(SaveButton, &QPushButton::clicked, this, &TTXTPrevForm::SaveButtonClick);
    connect(OpenButton, &QPushButton::clicked, this, &TTXTPrevForm::OpenButtonClick);
    connect(CloseButton, &QPushButton::clicked, this, &QDialog::reject);
    connect(SetupButton, &QPushButton::clicked, this, &TTXTPrevForm::SetupButtonClick);

    FSaveDialogTitle = QStringLiteral("Salvesta tekstifail");
    FOpenDialogTitle = QStringLiteral("Ava tekstifail");
    FSaveDialogFilter = FOpenDialogFilter = QString::fromUtf8(txrFilter);
    // Must come after the buttons and the dialog texts are set, since Translate reads both as the
    // current values it hands to the lookup.
    Translate();
    resize(1000, 640);
}

TTXTPrevForm::~TTXTPrevForm() = default;

void TTXTPrevForm::Translate()
{
    const QString file = txrTranslationFile();
    const QString section = QStringLiteral("Preview");
    auto tr = [&](const QString &current, const char *key) {
        return LoadFromIniFile(current, file, section, QString::fromLatin1(key));
    };
    setWindowTitle(tr(windowTitle(), "PreviewTitle"));
    FOpenDialogTitle = tr(FOpenDialogTitle, "OpenDialogTitle");
    FOpenDialogFilter = tr(FOpenDialogFilter, "OpenDialogFilter");
    FSaveDialogTitle = tr(FSaveDialogTitle, "SaveDialogTitle");
    FSaveDialogFilter = tr(FSaveDialogFilter, "SaveDialogFilter");
    PrintButton->setText(tr(PrintButton->text(), "Print"));
    SaveButton->setText(tr(SaveButton->text(), "Save"));
    OpenButton->setText(tr(OpenButton->text(), "Open"));
    CloseButton->setText(tr(CloseButton->text(), "Close"));
    SetupButton->setText(tr(SetupButton->text(), "Setup"));
}

// The report is not owned and has to outlive its use here. The caller fills the list separately
// through SetLines.
void TTXTPrevForm::SetReport(TTXMaster *report)
{
    FReport = report;
    FReportStrings = true;
}

QStringList TTXTPrevForm::Lines() const
{
    QStringList lines;
    lines.reserve(ListBox1->count());
    for (int i = 0; i < ListBox1->count(); ++i)
        lines.append(ListBox1->item(i)->text());
    return lines;
}

void TTXTPrevForm::SetLines(const QStringList &lines)
{
    ListBox1->clear();
    ListBox1->addItems(lines);
    SetScrollW();
}

void TTXTPrevForm::SetScrollW()
{
    qsizetype longest = 0;
    for (int i = 0; i < ListBox1->count(); ++i)
        longest = std::max(longest, ListBox1->item(i)->text().size());
    // An upper estimate from the longest line: 80 characters at 8 pixels each make 640. The widest
    // line is measured by length alone, which suits the fixed font.
    FHorizontalExtent = int(longest) * QFontMetrics(ListBox1->font()).horizontalAdvance(QLatin1Char('W'));
}

int TTXTPrevForm::ShowModal()
{
    // The maximized flag is added to the present state, so the size set in the constructor remains
    // the one to return to.
    setWindowState(windowState() | Qt::WindowMaximized);
    return ui::execModal(this);
}

void TTXTPrevForm::PrintButtonClick()
{
    try {
        // While the list still belongs to the report, the report prints itself and the list is not
        // read.
        if (FReport && FReportStrings) {
            FReport->Print();
            return;
        }
        if (!FReport) {
            // A printer of the moment: its settings go under this form's name.
            TTXPrinter printer(this);
            if (printer.Setup(QString())) printer.Print(Lines());
            return;
        }
        // A report is linked but a file was opened over it, so the shown lines go to the report's
        // own printer. Nothing happens if the report is of another kind or has no printer.
        auto *report = qobject_cast<TTXReport *>(FReport);
        if (report && report->Printer()) report->Printer()->Print(Lines());
    } catch (...) {
        ui::showCurrentException();
    }
}

void TTXTPrevForm::SaveButtonClick()
{
    ui::FileRequest request;
    request.mode = ui::FileRequest::Save;
    request.caption = FSaveDialogTitle;
    request.filter = FSaveDialogFilter;
    request.defaultExt = QStringLiteral("txt");
    request.overwritePrompt = true;
    const ui::FileChoice choice = ui::chooseFile(request);
    if (!choice.accepted || choice.files.isEmpty()) return;
    try {
        // Saves what the list shows now, which may be an opened file and not the report.
        SaveTextLines(choice.files.first(), Lines());
    } catch (...) {
        ui::showCurrentException();
    }
}

void TTXTPrevForm::OpenButtonClick()
{
    ui::FileRequest request;
    request.mode = ui::FileRequest::Open;
    request.caption = FOpenDialogTitle;
    request.filter = FOpenDialogFilter;
    request.defaultExt = QStringLiteral("txt");
    const ui::FileChoice choice = ui::chooseFile(request);
    if (!choice.accepted || choice.files.isEmpty()) return;
    try {
        // The file is read completely before anything changes, so a failed read leaves the old
        // lines and the print behaviour as they were.
        const QStringList lines = LoadTextLines(choice.files.first());
        SetLines(lines);
        FReportStrings = false;
    } catch (...) {
        ui::showCurrentException();
    }
}

void TTXTPrevForm::SetupButtonClick()
{
    try {
        auto *report = qobject_cast<TTXReport *>(FReport);
        // Works only with a linked report that has a printer; without a report, the settings are
        // asked for at printing.
        if (report && report->Printer()) report->Printer()->Setup(QString());
    } catch (...) {
        ui::showCurrentException();
    }
}
