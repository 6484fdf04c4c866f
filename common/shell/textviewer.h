#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QPlainTextEdit;
class QPushButton;
class QWidget;

// Shows a longer text in a modal window, optionally editable and savable.
class TfmTekstiVaataja : public QDialog
{
    Q_OBJECT

public:
    explicit TfmTekstiVaataja(QWidget *parent = nullptr);
    // The memo filled with the lines, under the caption.
    TfmTekstiVaataja(QWidget *parent, const QStringList &lines, const QString &caption);

    // Asks for a file and writes the memo's lines to it: in the ANSI code page
    // when every character fits there, else in UTF-8, so that no character is
    // lost. A file that cannot be written raises EAppError.
    virtual void SaveText();

    // The save dialog's settings.
    static QString SaveDialogTitle(); // "Salvestame faili"
    static QString SaveDialogFilter(); // "Tekstifailid|*.txt|Kõik failid|*.*"
    static QString SaveDialogDefaultExt() { return QStringLiteral("txt"); }

    QPlainTextEdit *Memo1 = nullptr;
    QWidget *Panel1 = nullptr;
    QPushButton *btSalvestaFaili = nullptr;
    QPushButton *btClose = nullptr;

protected:
    void btSalvestaFailiClick();
};

// ShowTextViewerWithCaption with the application's title as caption.
void ShowTextViewer(const QString &text, bool editable, bool canSave);
void ShowTextViewerWithCaption(const QString &text, const QString &caption, bool editable, bool canSave);
// The lines in a viewer owned by the application, shown modally and freed:
// read-only unless editable, "Salvesta" enabled only with canSave.
void ShowTextViewer(const QStringList &lines, const QString &caption, bool editable, bool canSave);

// The text as a file of lines: every line ends with a line break; the ANSI
// code page when it holds every character, else UTF-8.
QByteArray TextViewerFileBytes(const QString &text);
