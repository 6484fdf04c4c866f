/*
 * Builds a modal text viewer and saves its text to a file the user picks. The free show functions
 * put a dialog on the stack, fill it, set the editing and saving rights through its public members
 * and block in ui::execModal until the window closes. A click on the save button goes through
 * btSalvestaFailiClick to the virtual SaveText, which has TextViewerFileBytes turn the memo's
 * current text into bytes. SaveText reports a failure by throwing, and the click handler ends that
 * exception in a message box.
 */
#include "common/shell/textviewer.h"
#include "platform/rtl/fileerrors.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/streamstring.h"
#include "platform/rtl/codepage.h"
#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QStyle>
#include <QVBoxLayout>

TfmTekstiVaataja::TfmTekstiVaataja(QWidget *parent)
    : QDialog(parent)
{
    setObjectName(QStringLiteral("fmTekstiVaataja"));
    resize(640, 480);

    Memo1 = new QPlainTextEdit(this);
    Memo1->setObjectName(QStringLiteral("Memo1"));
    Memo1->setLineWrapMode(QPlainTextEdit::NoWrap);
    Memo1->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    Memo1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    btSalvestaFaili
        = new QPushButton(style()->standardIcon(QStyle::SP_DialogSaveButton), _("Salvesta"), Panel1);
    btSalvestaFaili->setObjectName(QStringLiteral("btSalvestaFaili"));
    // Otherwise this button would become the dialog's default while it has the focus and take
    // Enter away from btClose.
    btSalvestaFaili->setAutoDefault(false);
    btClose = new QPushButton(style()->standardIcon(QStyle::SP_DialogCloseButton), _("Sulge"), Panel1);
    btClose->setObjectName(QStringLiteral("btClose"));
    btClose->setDefault(true);

    auto *buttons = new QHBoxLayout(Panel1);
    buttons->addStretch();
    buttons->addWidget(btSalvestaFaili);
    buttons->addWidget(btClose);

    auto *layout = new QVBoxLayout(this);
    layout->addWidget(Memo1, 1);
    layout->addWidget(Panel1);

    connect(btSalvestaFaili, &QPushButton::clicked, this, &TfmTekstiVaataja::btSalvestaFailiClick);
    // The cancel button: Escape reaches QDialog::reject as well.
    connect(btClose, &QPushButton::clicked, this, &QDialog::reject);
}

QString TfmTekstiVaataja::SaveDialogTitle()
{
    return _("Salvestame faili");
}

QString TfmTekstiVaataja::SaveDialogFilter()
{
    // Descriptions and patterns alternate between the bars, so a translated text must keep the
    // same bars and patterns.
    return _("Tekstifailid|*.txt|Kõik failid|*.*");
}

void TfmTekstiVaataja::btSalvestaFailiClick()
{
    // An error must not leave through the event loop: it ends here in the
    // error box, as every failed command does.
    try {
        SaveText();
    } catch (...) {
        ui::showCurrentException();
    }
}

QByteArray TextViewerFileBytes(const QString &text)
{
    // Splitting and joining again evens out mixed line breaks: a, CR LF, b becomes a, LF, b, LF.
    const QStringList lines = StringListFromText(text);
    QString content;
    for (const QString &line : lines)
        content += line + QLatin1Char('\n');
    const QByteArray ansi = rtl::ansiEncode(content);
    // A character the code page lacks comes back changed from the decoding, so equality proves
    // that the ANSI bytes lose nothing.
    if (rtl::ansiDecode(ansi) == content) return ansi;
    return content.toUtf8();
}

void TfmTekstiVaataja::SaveText()
{
    const QString fileName
        = ui::GetSaveFileName(SaveDialogTitle(), QString(), SaveDialogFilter(), SaveDialogDefaultExt());
    // An empty name means that no file was chosen; nothing is written and no error is raised.
    if (fileName.isEmpty()) return;
    QSaveFile file(fileName);
    const QByteArray bytes = TextViewerFileBytes(Memo1->toPlainText());
    // QSaveFile collects the bytes aside and replaces the target only in commit, so a failed open
    // or a short write leaves an existing file as it was.
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit())
        throw EAppError(_("Faili '%1' ei saa kirjutada: %2").arg(fileName, rtl::FileErrorText(file)));
}

void ShowTextViewer(const QString &text, bool editable, bool canSave)
{
    ShowTextViewerWithCaption(text, ui::applicationTitle(), editable, canSave);
}

void ShowTextViewerWithCaption(const QString &text, const QString &caption, bool editable, bool canSave)
{
    TfmTekstiVaataja form;
    form.setWindowTitle(caption);
    form.Memo1->setPlainText(text);
    form.Memo1->setReadOnly(!editable);
    form.btSalvestaFaili->setEnabled(canSave);
    ui::execModal(&form);
}

TfmTekstiVaataja::TfmTekstiVaataja(QWidget *parent, const QStringList &lines, const QString &caption)
    : TfmTekstiVaataja(parent)
{
    // The delegated constructor has already created Memo1.
    Memo1->setPlainText(lines.join(QLatin1Char('\n')));
    setWindowTitle(caption);
}

void ShowTextViewer(const QStringList &lines, const QString &caption, bool editable, bool canSave)
{
    // The application owns it: no window of the caller has to outlive it.
    TfmTekstiVaataja form(nullptr, lines, caption);
    form.Memo1->setReadOnly(!editable);
    form.btSalvestaFaili->setEnabled(canSave);
    ui::execModal(&form);
}
