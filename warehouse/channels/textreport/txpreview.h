#pragma once

// The preview of a text band report: its lines as they will be printed, one
// list entry per line, with print, save, open and printer setup. The texts
// are the engine's English ones, replaced through section "Preview" of
// "TXRepTrans.ini" in the working folder.

#include <QDialog>
#include <QString>
#include <QStringList>

class QListWidget;
class QPushButton;
class QWidget;
class TTXMaster;

class TTXTPrevForm : public QDialog
{
    Q_OBJECT
public:
    explicit TTXTPrevForm(QWidget *owner = nullptr);
    ~TTXTPrevForm() override;

    // The report whose lines are shown; null for lines of no report.
    TTXMaster *Report() const { return FReport; }
    // Sets the report and marks the list as the report's own lines.
    void SetReport(TTXMaster *report);
    // True while the list holds the report's own lines, false after a file
    // was loaded.
    bool ReportStrings() const { return FReportStrings; }

    QStringList Lines() const;
    void SetLines(const QStringList &lines);
    // The list's horizontal extent in pixels: the longest line in letters
    // "W" of the list's font.
    int HorizontalExtent() const { return FHorizontalExtent; }
    void SetScrollW();

    // Maximised and modal, through the UI service.
    int ShowModal();

    // The texts after translation.
    QString SaveDialogTitle() const { return FSaveDialogTitle; }
    QString SaveDialogFilter() const { return FSaveDialogFilter; }
    QString OpenDialogTitle() const { return FOpenDialogTitle; }
    QString OpenDialogFilter() const { return FOpenDialogFilter; }

    QListWidget *ListBox1 = nullptr;
    QWidget *Panel1 = nullptr;
    QPushButton *PrintButton = nullptr;
    QPushButton *SaveButton = nullptr;
    QPushButton *OpenButton = nullptr;
    QPushButton *CloseButton = nullptr;
    QPushButton *SetupButton = nullptr;

public slots:
    void PrintButtonClick();
    void SaveButtonClick();
    void OpenButtonClick();
    void SetupButtonClick();

private:
    void Translate();
    TTXMaster *FReport = nullptr;
    bool FReportStrings = false;
    int FHorizontalExtent = 0;
    QString FSaveDialogTitle;
    QString FSaveDialogFilter;
    QString FOpenDialogTitle;
    QString FOpenDialogFilter;
};

// The lines of a text file: UTF-8 after a byte-order mark, else the ANSI
// code page; CR LF, LF or CR end a line. Raises ETXReportError when the file
// cannot be read.
QStringList LoadTextLines(const QString &fileName);
// Each line in the ANSI code page, ended by CR LF. Raises ETXReportError
// when the file cannot be written.
void SaveTextLines(const QString &fileName, const QStringList &lines);
