#include "platform/ui/qtuiservice.h"

#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/estoniantexts.h"
#include "platform/ui/windowfit.h"

#include <QApplication>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFileSystemModel>
#include <QFontMetrics>
#include <QGridLayout>
#include <QHeaderView>
#include <QIdentityProxyModel>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QThread>
#include <QTreeView>
#include <QUrl>

#include <cmath>
#include <cstdio>

namespace ui
{

namespace
{

const char *const resultProperty = "tolvarModalResult";

// Where the user was typing when a box came, and where he goes on after it:
// a closing box leaves the focus to whatever window the window manager
// activates next, often at its first field. The widget itself when it is
// still there, else the nearest of its parents that takes the focus (a
// grid whose cell editor the question's command closed).
class FocusReturn
{
public:
    FocusReturn()
    {
        for (QWidget *w = QApplication::focusWidget(); w && !w->isWindow(); w = w->parentWidget())
            m_chain << w;
    }
    ~FocusReturn()
    {
        for (const QPointer<QWidget> &w : m_chain) {
            if (!w || !w->isVisible() || !w->isEnabled() || w->focusPolicy() == Qt::NoFocus) continue;
            if (QApplication::focusWidget() == w) return;
            if (QApplication::activeModalWidget() && !QApplication::activeModalWidget()->isAncestorOf(w))
                return;
            w->activateWindow();
            w->setFocus(Qt::OtherFocusReason);
            return;
        }
    }
    FocusReturn(const FocusReturn &) = delete;
    FocusReturn &operator=(const FocusReturn &) = delete;

private:
    QList<QPointer<QWidget>> m_chain;
};

QMessageBox::Icon iconOf(DialogKind kind)
{
    switch (kind) {
    case mtWarning:
        return QMessageBox::Warning;
    case mtError:
        return QMessageBox::Critical;
    case mtInformation:
        return QMessageBox::Information;
    case mtConfirmation:
        return QMessageBox::Question;
    case mtCustom:
        break;
    }
    return QMessageBox::NoIcon;
}

QMessageBox::ButtonRole roleOf(Button button)
{
    switch (button) {
    case mbYes:
    case mbAll:
    case mbYesToAll:
        return QMessageBox::YesRole;
    case mbNo:
    case mbNoToAll:
        return QMessageBox::NoRole;
    case mbCancel:
        return QMessageBox::RejectRole;
    // Not a reject role: Qt would make it the Esc button of an
    // Abort/Retry/Ignore box, which must be answered by a choice.
    case mbAbort:
        return QMessageBox::DestructiveRole;
    case mbOK:
    case mbRetry:
    case mbIgnore:
    case mbNone:
        break;
    }
    return QMessageBox::AcceptRole;
}

// Texts come with Windows line ends; a label shows a lone CR as a glyph.
QString plainLines(QString text)
{
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A box wraps its text between words and is never wider than the screen
// less some room; a word wider than that (a file's path of that length)
// breaks where it reaches the edge, so that the box shows it whole. Words a
// box can show stay as they are.
QString breakableWords(const QString &text, const QFontMetrics &metrics, int widest)
{
    QString result;
    result.reserve(text.size());
    int run = 0;
    for (const QChar c : text) {
        if (c.isSpace()) {
            run = 0;
        } else {
            const int width = metrics.horizontalAdvance(c);
            if (run > 0 && run + width > widest) {
                result += QChar(0x200B);
                run = 0;
            }
            run += width;
        }
        result += c;
    }
    return result;
}

// False in a program without widgets (the admin tool, a console test): the
// boxes then go to standard error and take their default answer, where a
// widget would abort the process. Widgets from another thread would crash
// later and far away, so that is refused here.
bool widgetsAvailable()
{
    QCoreApplication *app = QCoreApplication::instance();
    if (!qobject_cast<QApplication *>(app)) return false;
    if (QThread::currentThread() != app->thread())
        throw std::logic_error("ui: dialogs can only be shown from the main thread");
    return true;
}

// Qt's own parts of a dialog (labels, tool tips, context menus) read
// Estonian even where the program has not installed the texts yet.
void estonianQt()
{
    if (QCoreApplication *app = QCoreApplication::instance()) InstallEstonianTexts(*app);
}

// Bytes up to a thousand, then kilo-, mega-, giga- and terabytes with one
// decimal, as the program writes amounts.
QString fileSizeText(qint64 bytes)
{
    if (bytes < 1000)
        return QString::number(bytes) + (bytes == 1 ? QStringLiteral(" bait") : QStringLiteral(" baiti"));
    static const char *const units[] = { "kB", "MB", "GB", "TB" };
    double value = double(bytes) / 1000;
    size_t unit = 0;
    // 999 950 bytes are 1,0 MB, not 1000,0 kB.
    while (unit + 1 < std::size(units) && std::round(value * 10) >= 10000) {
        value /= 1000;
        ++unit;
    }
    QString text = QString::number(value, 'f', 1);
    text.replace(QLatin1Char('.'), rtl::formatSettings().DecimalSeparator);
    return text + QLatin1Char(' ') + QLatin1String(units[unit]);
}

// A folder, or a file named by its extension ("PDF-fail").
QString fileKindText(const QFileInfo &info)
{
    if (info.isDir()) return QStringLiteral("Kaust");
    const QString suffix = info.suffix();
    return suffix.isEmpty() ? QStringLiteral("Fail") : suffix.toUpper() + QStringLiteral("-fail");
}

// Qt's file model writes sizes and dates in the C locale and names a file's
// kind by the desktop's MIME description, all in English; the chooser's
// entries read as the rest of the program instead. Sorting stays the
// model's own, by the values under the texts.
class EstonianFileEntries : public QIdentityProxyModel
{
public:
    using QIdentityProxyModel::QIdentityProxyModel;

    QVariant data(const QModelIndex &index, int role) const override
    {
        auto *files = qobject_cast<QFileSystemModel *>(sourceModel());
        if (role != Qt::DisplayRole || !files || index.column() == 0)
            return QIdentityProxyModel::data(index, role);
        const QFileInfo info = files->fileInfo(mapToSource(index));
        switch (index.column()) {
        case 1:
            return info.isDir() ? QString() : fileSizeText(info.size());
        case 2:
            return fileKindText(info);
        case 3: {
            const rtl::FormatSettings &fs = rtl::formatSettings();
            return db::formatDateTime(fs.ShortDateFormat + QStringLiteral(" hh:nn"), info.lastModified());
        }
        default:
            return QIdentityProxyModel::data(index, role);
        }
    }
};

// Qt matches the names typed into the name field against the list by
// comparing indexes of the file model with the list's, which the proxy makes
// differ: every key then toggles the typed files' selection, and a choice of
// several files may be taken as one. Run after Qt's own handler, this leaves
// exactly the typed names that the folder holds selected (none: Qt takes the
// typed names themselves).
void selectTypedNames(
    const QFileDialog &chooser, const QLineEdit &edit, QListView &list, const QAbstractProxyModel &entries)
{
    auto *files = qobject_cast<QFileSystemModel *>(entries.sourceModel());
    if (!edit.hasFocus() || !list.selectionModel() || !files) return;
    const QString text = edit.text();
    QStringList names;
    if (text.contains(QLatin1Char('"'))) {
        // "one.xml" "two.xml": the names stand between the quotes.
        const QStringList parts = text.split(QLatin1Char('"'));
        for (qsizetype i = 1; i < parts.size(); i += 2)
            names << parts[i];
    } else {
        names << text;
    }
    const QDir folder = chooser.directory();
    QItemSelection typed;
    for (const QString &name : names) {
        if (name.isEmpty()) continue;
        const QModelIndex shown = entries.mapFromSource(files->index(folder.absoluteFilePath(name)));
        if (shown.isValid() && shown.parent() == list.rootIndex()) typed.select(shown, shown);
    }
    list.selectionModel()->select(typed, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
}

// Our own chooser in Estonian, entries included; the dialog owns the proxy.
std::unique_ptr<QFileDialog> estonianChooser(QWidget *parent, const QString &caption, const QString &folder)
{
    estonianQt();
    auto dialog = std::make_unique<QFileDialog>(parent, caption, folder);
    // The desktop's own chooser speaks the desktop's language, ours Estonian.
    dialog->setOption(QFileDialog::DontUseNativeDialog);
    auto *entries = new EstonianFileEntries(dialog.get());
    dialog->setProxyModel(entries);
    auto *edit = dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    auto *list = dialog->findChild<QListView *>(QStringLiteral("listView"));
    if (edit && list)
        QObject::connect(
            edit, &QLineEdit::textChanged, dialog.get(), [chooser = dialog.get(), edit, list, entries] {
                selectTypedNames(*chooser, *edit, *list, *entries);
            });
    // Qt sizes the date column for "10/29/81 02:02PM"; our dates are wider
    // and would end in an ellipsis.
    if (auto *tree = dialog->findChild<QTreeView *>(QStringLiteral("treeView"))) {
        const QFontMetrics metrics(tree->font());
        const int room = metrics.horizontalAdvance(QStringLiteral("00.00.0000 00:00"))
            + metrics.horizontalAdvance(QStringLiteral("00"));
        if (tree->header()->sectionSize(3) < room) tree->header()->resizeSection(3, room);
        // The chooser opens wide enough to show its columns whole beside the
        // places list, as far as the screen allows.
        int columns = 0;
        for (int i = 0; i < tree->header()->count(); ++i)
            if (!tree->header()->isSectionHidden(i)) columns += tree->header()->sectionSize(i);
        const int wanted = columns + metrics.horizontalAdvance(QLatin1Char('0')) * 48;
        const QScreen *screen = dialog->screen() ? dialog->screen() : QGuiApplication::primaryScreen();
        const int most = screen ? screen->availableGeometry().width() - 40 : wanted;
        if (dialog->width() < wanted) dialog->resize(std::min(wanted, most), dialog->height());
    }
    return dialog;
}

void toStandardError(const QString &title, const QString &text)
{
    std::fprintf(stderr, "%s: %s\n", qPrintable(title), qPrintable(text));
}

} // namespace

QWidget *QtUiService::dialogParent()
{
    if (QWidget *w = QApplication::activeModalWidget()) return w;
    return QApplication::activeWindow();
}

std::unique_ptr<QMessageBox> QtUiService::createMessageBox(
    const MessageRequest &request, QWidget *parent) const
{
    estonianQt();
    auto box = std::make_unique<QMessageBox>(parent);
    box->setWindowTitle(request.title);
    // Messages carry user data (names, SQL, XML); never read them as markup.
    box->setTextFormat(Qt::PlainText);
    // Qt's box keeps to the screen's width less 480 pixels, and its icon
    // takes some of that.
    const QScreen *screen = box->screen();
    const int widest = std::min(screen ? screen->availableGeometry().width() - 480 : 800, 1000) - 120;
    box->setText(breakableWords(plainLines(request.text), box->fontMetrics(), widest));
    box->setIcon(iconOf(request.kind));

    const Buttons buttons = shownButtons(request.buttons);
    const Button enter = effectiveDefault(buttons, request.defaultButton);
    const Button escape = escapeButtonOf(buttons);
    for (Button b : buttonOrder()) {
        if (!(buttons & b)) continue;
        QPushButton *button = box->addButton(buttonText(b), roleOf(b));
        button->setProperty(resultProperty, ui::resultOf(b));
        if (b == enter) box->setDefaultButton(button);
        if (b == escape) box->setEscapeButton(button);
    }
    // As wide as its title, within the box's room: a title bar cut in the
    // middle loses the company or window the question is about.
    if (auto *grid = qobject_cast<QGridLayout *>(box->layout())) {
        const int wanted = std::min(titleWidth(*box), widest + 120);
        grid->addItem(new QSpacerItem(wanted, 0, QSizePolicy::Minimum, QSizePolicy::Minimum),
            grid->rowCount(), 0, 1, grid->columnCount());
    }
    return box;
}

int QtUiService::boxResult(const QMessageBox &box)
{
    for (QAbstractButton *b : { box.clickedButton(), box.escapeButton() }) {
        if (!b) continue;
        const QVariant v = b->property(resultProperty);
        if (v.isValid()) return v.toInt();
    }
    return mrCancel;
}

int QtUiService::messageBox(const MessageRequest &request)
{
    if (!widgetsAvailable()) {
        toStandardError(request.title, request.text);
        return ui::resultOf(effectiveDefault(request.buttons, request.defaultButton));
    }
    const FocusReturn focus;
    std::unique_ptr<QMessageBox> box = createMessageBox(request, dialogParent());
    box->exec();
    return boxResult(*box);
}

std::unique_ptr<QInputDialog> QtUiService::createInputDialog(
    const InputRequest &request, QWidget *parent) const
{
    estonianQt();
    auto dialog = std::make_unique<QInputDialog>(parent);
    dialog->setInputMode(QInputDialog::TextInput);
    dialog->setWindowTitle(request.caption);
    dialog->setLabelText(request.prompt);
    dialog->setTextEchoMode(request.password ? QLineEdit::Password : QLineEdit::Normal);
    dialog->setTextValue(request.value);
    dialog->setOkButtonText(buttonText(mbOK));
    dialog->setCancelButtonText(buttonText(mbCancel));
    if (QLabel *label = dialog->findChild<QLabel *>()) label->setWordWrap(true);
    if (request.maxLength > 0)
        if (QLineEdit *edit = dialog->findChild<QLineEdit *>()) edit->setMaxLength(request.maxLength);
    // As a message box, as wide as its whole title within the screen. The
    // dialog's layout keeps it to its contents' size, so the edit asks for
    // the width.
    const QScreen *screen = dialog->screen();
    const int wanted = std::min(titleWidth(*dialog), screen ? screen->availableGeometry().width() / 2 : 600);
    if (QLineEdit *edit = dialog->findChild<QLineEdit *>()) {
        const QMargins margins = dialog->layout() ? dialog->layout()->contentsMargins() : QMargins();
        edit->setMinimumWidth(wanted - margins.left() - margins.right());
    }
    return dialog;
}

std::optional<QString> QtUiService::input(const InputRequest &request)
{
    if (!widgetsAvailable()) return std::nullopt;
    const FocusReturn focus;
    std::unique_ptr<QInputDialog> dialog = createInputDialog(request, dialogParent());
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    return dialog->textValue();
}

std::unique_ptr<QFileDialog> QtUiService::createFileDialog(const FileRequest &request, QWidget *parent) const
{
    auto dialog = estonianChooser(parent, request.caption, request.folder);
    const bool save = request.mode == FileRequest::Save;
    dialog->setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    if (save)
        dialog->setFileMode(QFileDialog::AnyFile);
    else
        dialog->setFileMode(request.multiSelect ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    if (save && !request.overwritePrompt) dialog->setOption(QFileDialog::DontConfirmOverwrite);
    const QStringList filters = toQtFilters(request.filter);
    if (!filters.isEmpty()) {
        dialog->setNameFilters(filters);
        if (request.filterIndex >= 1 && request.filterIndex <= filters.size())
            dialog->selectNameFilter(filters[request.filterIndex - 1]);
    }
    QString ext = request.defaultExt;
    while (ext.startsWith(QLatin1Char('.')))
        ext.remove(0, 1);
    dialog->setDefaultSuffix(ext);
    if (!request.fileName.isEmpty()) dialog->selectFile(request.fileName);
    dialog->setLabelText(QFileDialog::Accept, save ? QStringLiteral("Salvesta") : QStringLiteral("Ava"));
    dialog->setLabelText(QFileDialog::Reject, buttonText(mbCancel));
    return dialog;
}

FileChoice QtUiService::chooseFile(const FileRequest &request)
{
    if (!widgetsAvailable()) return FileChoice { false, {}, request.filterIndex };
    std::unique_ptr<QFileDialog> dialog = createFileDialog(request, dialogParent());
    FileChoice choice;
    choice.filterIndex = request.filterIndex;
    if (dialog->exec() != QDialog::Accepted) return choice;
    choice.files = dialog->selectedFiles();
    choice.accepted = !choice.files.isEmpty();
    const qsizetype used = dialog->nameFilters().indexOf(dialog->selectedNameFilter());
    if (used >= 0) choice.filterIndex = int(used) + 1;
    return choice;
}

std::unique_ptr<QFileDialog> QtUiService::createFolderDialog(
    const QString &caption, const QString &folder, QWidget *parent) const
{
    auto dialog = estonianChooser(parent, caption, folder);
    dialog->setOption(QFileDialog::ShowDirsOnly);
    dialog->setFileMode(QFileDialog::Directory);
    dialog->setLabelText(QFileDialog::Accept, QStringLiteral("Vali"));
    dialog->setLabelText(QFileDialog::Reject, buttonText(mbCancel));
    return dialog;
}

std::optional<QString> QtUiService::chooseFolder(const QString &caption, const QString &folder)
{
    if (!widgetsAvailable()) return std::nullopt;
    std::unique_ptr<QFileDialog> dialog = createFolderDialog(caption, folder, dialogParent());
    if (dialog->exec() != QDialog::Accepted) return std::nullopt;
    const QStringList chosen = dialog->selectedFiles();
    if (chosen.isEmpty() || chosen.front().isEmpty()) return std::nullopt;
    return chosen.front();
}

int QtUiService::execModal(QDialog &dialog)
{
    widgetsAvailable(); // a dialog exists, so only the thread is in question
    // Qt's own loop, not the dialog's exec: a dialog whose exec goes through
    // this service (the report preview) came back here without end.
    const int r = dialog.QDialog::exec();
    return r == QDialog::Rejected ? int(mrCancel) : r;
}

void QtUiService::setOverrideCursor(Qt::CursorShape shape)
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::setOverrideCursor(QCursor(shape));
}

void QtUiService::restoreOverrideCursor()
{
    if (qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        QGuiApplication::restoreOverrideCursor();
}

bool QtUiService::openExternal(const QString &target)
{
    if (target.isEmpty()) return false;
    const QUrl url = QDir::isAbsolutePath(target) ? QUrl::fromLocalFile(target) : QUrl(target);
    return url.isValid() && QDesktopServices::openUrl(url);
}

} // namespace ui
