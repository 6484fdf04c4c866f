/*
 * Checks the Qt-backed dialog service against real Qt widgets: message boxes, input dialogs, file
 * and folder choosers, Estonian texts and modal results. Most tests build a dialog through a
 * factory that OpenQtUiService makes public, with a null parent, and read its properties back.
 * Where layout, focus or key handling matters the dialog is also shown, and events are run before
 * anything is measured. Helpers gather the visible texts, sorted where button or row order should
 * not matter. A QApplication must exist before these tests run, and the chooser tests that need
 * files make them in a temporary folder.
 */
#include "platform/ui/qtuiservice.h"
#include "platform/ui/windowfit.h"

#include "platform/ui/estoniantexts.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QStyle>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QTreeView>
#include <gtest/gtest.h>
#include <thread>

namespace
{

// The real service with its factories opened up, so the boxes can be
// inspected without being shown.
class OpenQtUiService : public ui::QtUiService
{
public:
    using QtUiService::createFileDialog;
    using QtUiService::createFolderDialog;
    using QtUiService::createInputDialog;
    using QtUiService::createMessageBox;
};

// The service is a temporary that is gone once this returns, so the box must not depend on it. The
// caller owns the box, which has no parent to delete it.
std::unique_ptr<QMessageBox> box(ui::Buttons buttons, ui::Button enter = ui::mbNone,
    ui::DialogKind kind = ui::mtConfirmation, const QString &text = "t")
{
    return OpenQtUiService().createMessageBox(
        { kind, QStringLiteral("Kinnita"), text, buttons, enter }, nullptr);
}

// Leaves mnemonics in place, so an expected "Ei" also proves that the caption carries no
// ampersand. The list is sorted, so expectations must be written in sorted order too.
QStringList captions(const QMessageBox &b)
{
    QStringList list;
    for (QAbstractButton *button : b.buttons())
        list << button->text();
    list.sort();
    return list;
}

// Every text a dialog shows of its own: labels, button captions, tool tips
// and the column titles of its views, without mnemonics.
QStringList shownTexts(const QWidget &dialog)
{
    QStringList texts;
    for (const QLabel *l : dialog.findChildren<QLabel *>())
        texts << l->text();
    // Tool buttons in a chooser often show an icon and no caption, so the tool tip is taken along
    // with the text.
    for (const QAbstractButton *b : dialog.findChildren<QAbstractButton *>())
        texts << b->text() << b->toolTip();
    // Column titles are asked of the models, which findChildren reaches at any depth below the
    // dialog, so no view has to be shown or laid out first.
    for (const QAbstractItemModel *m : dialog.findChildren<QAbstractItemModel *>())
        for (int c = 0; c < m->columnCount(); ++c)
            texts << m->headerData(c, Qt::Horizontal).toString();
    // A caption such as "&Open" becomes "Open" here, so the search for left-over English finds it
    // with or without a mnemonic.
    texts.replaceInStrings(QStringLiteral("&"), QString());
    texts.removeAll(QString());
    return texts;
}

// For buttons whose captions may carry a mnemonic: it drops the ampersand that captions() would
// keep, and sorts in the same way.
QStringList captionsOf(const QList<QAbstractButton *> &buttons)
{
    QStringList list;
    for (const QAbstractButton *b : buttons)
        list << b->text().remove(QLatin1Char('&'));
    list.sort();
    return list;
}

} // namespace

TEST(QtUiService, MessageBoxHasEstonianButtonsDefaultAndEscape)
{
    struct Case {
        ui::Buttons buttons;
        ui::Button enter;
        QStringList captions; // sorted
        QString defaultCaption;
        QString escapeCaption; // empty: the box cannot be closed without a choice
    };
    // Enter and Esc are chosen separately: Yes/No with mbNo as the default gives "Ei" for both,
    // while with mbNone Enter takes "Jah" and Esc still takes "Ei". Asking for no buttons at all
    // still yields an OK, so that the box can be closed.
    const std::vector<Case> cases = {
        { ui::mbOK, ui::mbNone, { "OK" }, "OK", "OK" },
        { ui::mbYesNo, ui::mbNone, { "Ei", "Jah" }, "Jah", "Ei" },
        { ui::mbYesNo, ui::mbNo, { "Ei", "Jah" }, "Ei", "Ei" },
        { ui::mbYesNoCancel, ui::mbCancel, { "Ei", "Jah", "Loobu" }, "Loobu", "Loobu" },
        { ui::mbOKCancel, ui::mbNone, { "Loobu", "OK" }, "OK", "Loobu" },
        { ui::mbAbortRetryIgnore, ui::mbNone, { "Ignoreeri", "Katkesta", "Proovi uuesti" }, "Katkesta", "" },
        { ui::mbYes | ui::mbYesToAll | ui::mbNo | ui::mbNoToAll | ui::mbAll | ui::mbCancel, ui::mbNone,
            { "Ei", "Ei kõigile", "Jah", "Jah kõigile", "Kõik", "Loobu" }, "Jah", "Loobu" },
        { ui::mbNone, ui::mbNone, { "OK" }, "OK", "OK" },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        SCOPED_TRACE(i);
        auto b = box(cases[i].buttons, cases[i].enter);
        EXPECT_EQ(captions(*b), cases[i].captions);
        // Stops the test here when there is no default button, because the next line dereferences
        // it.
        ASSERT_NE(b->defaultButton(), nullptr);
        EXPECT_EQ(b->defaultButton()->text(), cases[i].defaultCaption);
        // The escape button is null in the Abort/Retry/Ignore case, so it is tested before its
        // text is read.
        EXPECT_EQ(b->escapeButton() ? b->escapeButton()->text() : QString(), cases[i].escapeCaption);
    }
}

TEST(QtUiService, MessageBoxShowsTextPlainWithItsIconAndAnswersThePressedButton)
{
    auto b
        = box(ui::mbYesNoCancel, ui::mbNone, ui::mtError, QStringLiteral("<b>Konto</b> 1234\r\nVeateade: x"));
    EXPECT_EQ(b->windowTitle(), QStringLiteral("Kinnita"));
    EXPECT_EQ(b->textFormat(), Qt::PlainText);
    // The tags stay as literal characters, and the "\r\n" of the request has become a single "\n".
    EXPECT_EQ(b->text(), QStringLiteral("<b>Konto</b> 1234\nVeateade: x"));
    EXPECT_EQ(b->icon(), QMessageBox::Critical);
    EXPECT_EQ(box(ui::mbOK, ui::mbNone, ui::mtCustom)->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box(ui::mbOK, ui::mbNone, ui::mtWarning)->icon(), QMessageBox::Warning);

    // click() works on a box that was never shown. If no caption matched, boxResult would fall
    // back to the escape button, here "Loobu", and the mrNo check below would fail.
    for (QAbstractButton *button : b->buttons())
        if (button->text() == QStringLiteral("Ei")) button->click();
    EXPECT_EQ(ui::QtUiService::boxResult(*b), ui::mrNo);
    // Closed without a press: the escape button's answer.
    EXPECT_EQ(ui::QtUiService::boxResult(*box(ui::mbYesNo)), ui::mrNo);

    // Esc answers No; an Abort/Retry/Ignore box wants a choice and stays.
    auto yesNo = box(ui::mbYesNo);
    // show() returns at once, where a modal call would block before the key could be sent. The box
    // has to be visible first, or isVisible() below would say nothing about Esc.
    yesNo->show();
    QTest::keyClick(yesNo.get(), Qt::Key_Escape);
    EXPECT_FALSE(yesNo->isVisible());
    EXPECT_EQ(ui::QtUiService::boxResult(*yesNo), ui::mrNo);
    auto ari = box(ui::mbAbortRetryIgnore);
    ari->show();
    QTest::keyClick(ari.get(), Qt::Key_Escape);
    EXPECT_TRUE(ari->isVisible());
    // Esc must neither close the box nor be recorded as a press.
    EXPECT_EQ(ari->clickedButton(), nullptr);
}

TEST(QtUiService, BoxesAndInputsAreWideEnoughForTheirWholeTitle)
{
    // Much longer than the one-word question in the box, so it is the title and not the text that
    // decides the width needed.
    const QString title = QStringLiteral("DEMO1-Demo Kaubandus OÜ :: Tolvar Palk");
    auto b = OpenQtUiService().createMessageBox(
        { ui::mtConfirmation, title, QStringLiteral("Kinnitame?"), ui::mbOKCancel, ui::mbOK }, nullptr);
    b->show();
    // Lets pending layout and resize events run, so that width() is the size the box settles at.
    QApplication::processEvents();
    EXPECT_GE(b->width(), ui::titleWidth(*b));
    ui::InputRequest asked;
    asked.caption = QStringLiteral("Perioodi kinnitatuse mahavõtmine");
    asked.prompt = QStringLiteral("Kirjutage põhjendus:");
    auto input = OpenQtUiService().createInputDialog(asked, nullptr);
    input->show();
    QApplication::processEvents();
    EXPECT_GE(input->width(), ui::titleWidth(*input));
    // A short title leaves the box as small as its text.
    auto small = box(ui::mbOK);
    small->show();
    QApplication::processEvents();
    // Rules out a fixed large minimum width, which would pass the two checks above without looking
    // at the title.
    EXPECT_LT(small->width(), b->width());
}

TEST(QtUiService, InputAndFileDialogsAreBuiltFromTheRequest)
{
    OpenQtUiService qt;
    ui::InputRequest in;
    in.caption = QStringLiteral("Parool");
    in.prompt = QStringLiteral("Sisestage parool");
    in.value = QStringLiteral("abc");
    in.password = true;
    in.maxLength = 255;
    auto input = qt.createInputDialog(in, nullptr);
    EXPECT_EQ(input->windowTitle(), QStringLiteral("Parool"));
    EXPECT_EQ(input->labelText(), QStringLiteral("Sisestage parool"));
    EXPECT_EQ(input->textValue(), QStringLiteral("abc"));
    EXPECT_EQ(input->textEchoMode(), QLineEdit::Password);
    EXPECT_EQ(input->okButtonText(), QStringLiteral("OK"));
    EXPECT_EQ(input->cancelButtonText(), QStringLiteral("Loobu"));
    // QInputDialog has no property for the length limit, so it is read from the line edit inside
    // the dialog.
    QLineEdit *edit = input->findChild<QLineEdit *>();
    ASSERT_NE(edit, nullptr);
    EXPECT_EQ(edit->maxLength(), 255);

    ui::FileRequest fr;
    fr.mode = ui::FileRequest::Save;
    fr.caption = QStringLiteral("Salvesta");
    fr.filter = QStringLiteral("XML|*.xml|Kõik|*.*");
    // Counts from one: 2 selects the second pair, "Kõik|*.*", as selectedNameFilter() confirms
    // below.
    fr.filterIndex = 2;
    // Given with a leading dot, which must be gone from the suffix the dialog ends up with.
    fr.defaultExt = QStringLiteral(".xml");
    auto file = qt.createFileDialog(fr, nullptr);
    EXPECT_EQ(file->acceptMode(), QFileDialog::AcceptSave);
    EXPECT_EQ(file->nameFilters(), QStringList({ "XML (*.xml)", "Kõik (*.*)" }));
    EXPECT_EQ(file->selectedNameFilter(), QStringLiteral("Kõik (*.*)"));
    EXPECT_EQ(file->defaultSuffix(), QStringLiteral("xml"));
}

TEST(QtUiService, FileAndFolderChoosersShowEstonianLabels)
{
    OpenQtUiService qt;
    // None of these may appear in any of the three choosers. Whole texts are compared, so "Name"
    // here does not clash with a longer label that contains it.
    const QStringList english = { "Look in:", "File name:", "Files of type:", "Open", "Cancel", "Back",
        "Forward", "Parent Directory", "Create New Folder", "List View", "Detail View", "Name", "Size",
        "Type", "Date Modified", "Choose", "Directory:" };
    struct Case {
        std::unique_ptr<QFileDialog> dialog;
        QStringList expected;
    };
    ui::FileRequest open;
    open.caption = QStringLiteral("Impordi");
    open.filter = QStringLiteral("Tekst|*.txt");
    // Copies the open request, so the two differ in mode alone and any difference in labels comes
    // from that.
    ui::FileRequest save = open;
    save.mode = ui::FileRequest::Save;
    // A plain array, because each Case owns its dialog through a unique_ptr; a vector filled from
    // an initializer list would have to copy the elements.
    Case cases[] = {
        { qt.createFileDialog(open, nullptr),
            { "Otsi kaustast:", "Faili nimi:", "Failitüüp:", "Ava", "Loobu", "Tagasi", "Loo uus kaust",
                "Nimi", "Suurus" } },
        { qt.createFileDialog(save, nullptr), { "Otsi kaustast:", "Faili nimi:", "Salvesta", "Loobu" } },
        { qt.createFolderDialog(QStringLiteral("Vali kaust"), QString(), nullptr),
            { "Otsi kaustast:", "Vali", "Loobu", "Nimi" } },
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(i);
        QFileDialog &dialog = *cases[i].dialog;
        // Qt's own chooser, not the desktop's, whose language is not ours to set.
        EXPECT_TRUE(dialog.testOption(QFileDialog::DontUseNativeDialog));
        const QStringList shown = shownTexts(dialog);
        for (const QString &text : cases[i].expected)
            EXPECT_TRUE(shown.contains(text))
                << text.toStdString() << " in " << shown.join('|').toStdString();
        for (const QString &text : english)
            EXPECT_FALSE(shown.contains(text)) << text.toStdString();
    }
}

// The rows the chooser's detail view shows, each "name|size|kind|date", once
// the file model has read the folder.
QStringList detailRows(QFileDialog &dialog, int expected)
{
    // "treeView" is the object name of the detail view in Qt's own chooser; a native dialog would
    // have no such child.
    auto *view = dialog.findChild<QTreeView *>(QStringLiteral("treeView"));
    // Returns a readable row in place of dereferencing null, so the caller's comparison fails with
    // this text in its message.
    if (!view) return { "no detail view" };
    QAbstractItemModel *model = view->model();
    // The file model reads the folder in the background, and its rows arrive only while events
    // run, hence qWait and not a plain sleep. It polls every 20 ms for at most about 5 seconds,
    // then goes on with the rows there are, so a timeout shows up as a failed comparison.
    for (int waited = 0; model->rowCount(view->rootIndex()) < expected && waited < 5000; waited += 20)
        QTest::qWait(20);
    QStringList rows;
    for (int r = 0; r < model->rowCount(view->rootIndex()); ++r) {
        QStringList cells;
        for (int c = 0; c < model->columnCount(view->rootIndex()); ++c)
            cells << model->index(r, c, view->rootIndex()).data().toString();
        rows << cells.join(QLatin1Char('|'));
    }
    // Sorts by character code, which puts capitals first: "LOEMIND" comes before "arhiiv".
    rows.sort();
    return rows;
}

TEST(QtUiService, FileChoosersShowEntriesInEstonian)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("arhiiv")));
    // A fixed time makes the date column predictable; the 41 seconds must not show in "05.03.2025
    // 14:07".
    const QDateTime modified(QDate(2025, 3, 5), QTime(14, 7, 41));
    struct Made {
        const char *name;
        qint64 size;
    };
    // The sizes cover the three forms of the size column: 1 gives the singular "1 bait", 87 the
    // plural "87 baiti", and 1234 a rounded "1,2 kB" with a decimal comma. "LOEMIND" has no
    // extension and must be called plain "Fail".
    for (const Made &m : { Made { "arve.pdf", 87 }, Made { "kmd.xml", 1234 }, Made { "LOEMIND", 1 } }) {
        QFile f(dir.filePath(QString::fromLatin1(m.name)));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(m.size, 'x'));
        // The bytes must reach the file before its time is set, since a buffered write at closing
        // would change the modification time again.
        f.flush();
        ASSERT_TRUE(f.setFileTime(modified, QFileDevice::FileModificationTime));
    }
    // The folder's own time is not set by the test, so it is read back and formatted as the column
    // should show it.
    const QString folderDate = QFileInfo(dir.filePath(QStringLiteral("arhiiv")))
                                   .lastModified()
                                   .toString(QStringLiteral("dd.MM.yyyy HH:mm"));

    OpenQtUiService qt;
    ui::FileRequest open;
    open.caption = QStringLiteral("Ava");
    open.folder = dir.path();
    auto file = qt.createFileDialog(open, nullptr);
    file->setViewMode(QFileDialog::Detail);
    // A folder has no size, which leaves an empty cell and so two bars together in
    // "arhiiv||Kaust".
    EXPECT_EQ(detailRows(*file, 4),
        QStringList({ "LOEMIND|1 bait|Fail|05.03.2025 14:07", "arhiiv||Kaust|" + folderDate,
            "arve.pdf|87 baiti|PDF-fail|05.03.2025 14:07", "kmd.xml|1,2 kB|XML-fail|05.03.2025 14:07" }));
    // The date column holds a whole date, not one cut short by an ellipsis.
    auto *tree = file->findChild<QTreeView *>(QStringLiteral("treeView"));
    ASSERT_TRUE(tree);
    // An item view keeps a margin beside its text at each side.
    const int margins = 2 * (tree->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, tree) + 1);
    // Section 3 is the fourth column, the date.
    EXPECT_GE(tree->header()->sectionSize(3),
        tree->fontMetrics().horizontalAdvance(QStringLiteral("05.03.2025 14:07")) + margins);

    auto folder = qt.createFolderDialog(QStringLiteral("Vali kaust"), dir.path(), nullptr);
    folder->setViewMode(QFileDialog::Detail);
    // The folder chooser reads the same directory but must list the subfolder alone, without the
    // three files.
    EXPECT_EQ(detailRows(*folder, 1), QStringList({ "arhiiv||Kaust|" + folderDate }));
}

TEST(QtUiService, QtsStandardButtonsAndMenusReadEstonian)
{
    // Installed on the application object and not removed by this test, so the texts can still be
    // in force for tests that run later in the same process.
    ui::InstallEstonianTexts(*qApp);
    ui::InstallEstonianTexts(*qApp); // once is enough; twice changes nothing

    QDialogButtonBox buttons(QDialogButtonBox::Ok | QDialogButtonBox::Cancel | QDialogButtonBox::Yes
        | QDialogButtonBox::No | QDialogButtonBox::Close | QDialogButtonBox::Save | QDialogButtonBox::Help);
    EXPECT_EQ(captionsOf(buttons.buttons()),
        QStringList({ "Abi", "Ei", "Jah", "Loobu", "OK", "Salvesta", "Sulge" }));

    QMessageBox box(QMessageBox::Question, QStringLiteral("Kinnita"), QStringLiteral("Kas salvestada?"),
        QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel | QMessageBox::Abort | QMessageBox::Retry);
    EXPECT_EQ(captionsOf(box.buttons()), QStringList({ "Ei", "Jah", "Katkesta", "Loobu", "Proovi uuesti" }));

    QLineEdit edit;
    // The caller owns this menu. It is declared after the line edit and is therefore destroyed
    // before it.
    std::unique_ptr<QMenu> menu(edit.createStandardContextMenu());
    QStringList actions;
    // Qt may put the shortcut after a tab in the action text: "Kopeeri\tCtrl+C" is cut to
    // "Kopeeri". Separators have no text to compare.
    for (const QAction *a : menu->actions())
        if (!a->isSeparator()) actions << a->text().remove(QLatin1Char('&')).section(QLatin1Char('\t'), 0, 0);
    EXPECT_EQ(actions,
        QStringList({ "Võta tagasi", "Tee uuesti", "Lõika", "Kopeeri", "Kleebi", "Kustuta", "Vali kõik" }));

    // A text Qt asks for that we have none for stays Qt's.
    EXPECT_EQ(QCoreApplication::translate("QFileDialog", "no such text"), QStringLiteral("no such text"));
}

TEST(QtUiService, ExecModalMapsTheDialogResult)
{
    ui::QtUiService qt;
    QDialog dialog;
    struct Case {
        std::function<void()> close;
        int result;
    };
    const std::vector<Case> cases = {
        { [&] { dialog.accept(); }, ui::mrOk },
        { [&] { dialog.reject(); }, ui::mrCancel },
        { [&] { dialog.close(); }, ui::mrCancel },
        { [&] { dialog.done(ui::mrYes); }, ui::mrYes },
    };
    for (const Case &c : cases) {
        // Must be queued before execModal, which does not return until the dialog closes. The
        // timer fires once the dialog's event loop runs. The one dialog serves all four cases, as
        // each leaves it closed.
        QTimer::singleShot(0, &dialog, c.close);
        EXPECT_EQ(qt.execModal(dialog), c.result);
    }
}

TEST(QtUiService, RefusesToShowFromAnotherThread)
{
    // Written by the worker and read only after join(), which orders the two accesses, so a plain
    // bool is enough.
    bool refused = false;
    std::thread worker([&] {
        // The exception has to be caught inside the thread: one that leaves the thread function
        // ends the whole process.
        try {
            ui::QtUiService().messageBox(
                { ui::mtError, QStringLiteral("Viga"), QStringLiteral("x"), ui::mbOK, ui::mbNone });
        } catch (const std::logic_error &) {
            refused = true;
        }
    });
    worker.join();
    EXPECT_TRUE(refused);
}

TEST(QtUiService, SeveralFilesTypedIntoTheChooserAreAllChosen)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QStringList made = { "a.xml", "bb.xml", "ccc.xml", "d.xml" };
    for (const QString &name : made) {
        QFile f(dir.filePath(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("x");
    }
    // Typed key by key, as a user types them, with the folder's list read.
    const QStringList typings = { "\"a.xml\" \"bb.xml\" \"ccc.xml\"", "\"bb.xml\" \"d.xml\"",
        "\"a.xml\" \"ccc.xml\" \"d.xml\" \"bb.xml\"" };
    for (const QString &typing : typings) {
        SCOPED_TRACE(typing.toStdString());
        OpenQtUiService qt;
        ui::FileRequest open;
        open.multiSelect = true;
        open.folder = dir.path();
        auto chooser = qt.createFileDialog(open, nullptr);
        chooser->show();
        // The window must be on screen before the edit can take focus and receive keys.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(chooser.get()));
        // Called only for its wait: it returns once the model holds the four files, and the rows
        // themselves are not used.
        detailRows(*chooser, int(made.size()));
        auto *edit = chooser->findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
        ASSERT_TRUE(edit);
        edit->setFocus();
        // Sends a separate key event for each character, so any completion in the edit runs
        // between keys; setText would bypass that.
        QTest::keyClicks(edit, typing);
        QStringList chosen;
        for (const QString &path : chooser->selectedFiles())
            chosen << QFileInfo(path).fileName();
        // Splitting "bb.xml" "d.xml" at the quotes leaves bb.xml, a single space and d.xml; the
        // next line drops the space. Both lists are then sorted, so the order of choosing is not
        // tested.
        QStringList expected = typing.split(QLatin1Char('"'), Qt::SkipEmptyParts);
        expected.removeAll(QStringLiteral(" "));
        chosen.sort();
        expected.sort();
        EXPECT_EQ(chosen, expected);
    }
}
