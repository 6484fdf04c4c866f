/*
 * Drives the text import setup dialog with simulated mouse, keyboard and button input, then checks
 * both what it shows and what its importer holds. Each test writes a temporary file through
 * FileImporter and looks up controls by object name. Edits land on the dialog's working importer,
 * reached through WorkImporter(), and go to the caller's importer on OK, while Cancel drops them.
 * Modal runs queue their answer before calling ExecuteSetupDialog, because that call returns only
 * after the dialog has closed.
 */
#include "common/exchange/textimport.h"
#include "common/exchange/textimportsetup.h"
#include "common/shell/helperfun.h"
#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace textimportsetuptest
{

// Members are destroyed in reverse order, so imp goes before dir and the temporary directory is
// removed last.
struct FileImporter {
    QTemporaryDir dir;
    TEHTextFileImp imp;
    explicit FileImporter(const QByteArray &bytes)
    {
        const QString path = dir.filePath(QStringLiteral("andmed.txt"));
        QFile f(path);
        f.open(QIODevice::WriteOnly);
        f.write(bytes);
        // Closed before the name is handed over, so the bytes are flushed by the time the importer
        // can open the file.
        f.close();
        imp.SetFileName(path);
    }
};

// A missing control is reported by name but null is still returned, so the name and W must match
// the dialog's object exactly.
template <class W> W *control(QWidget &dialog, const char *name)
{
    W *w = dialog.findChild<W *>(QLatin1String(name));
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// Sends one event straight to the widget. sendEvent is synchronous, so the handlers have run on
// return and expectations can follow at once. A click or a drag has to be built from separate
// press, move and release calls.
void mouse(QWidget *widget, QEvent::Type type, Qt::MouseButton button, int x)
{
    const QPointF at(x, 5);
    // Follows Qt's convention: buttons() no longer contains the button being released, and a move
    // names no causing button but still lists the one held.
    const Qt::MouseButtons held
        = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::MouseButtons(button);
    QMouseEvent event(type, at, widget->mapToGlobal(at), type == QEvent::MouseMove ? Qt::NoButton : button,
        held, Qt::NoModifier);
    QApplication::sendEvent(widget, &event);
}

QStringList fieldNames(QWidget &dialog)
{
    QStringList names;
    auto *box = control<QListWidget>(dialog, "FieldsBox");
    for (int i = 0; i < box->count(); ++i)
        names << box->item(i)->text();
    return names;
}

TEST(TextImportSetup, PlacesColumnBoundariesWithTheMouse)
{
    FileImporter f("0123456789ABCDEFGHIJ\r\nabcdefghijklmnopqrst\r\n");
    f.imp.SetHasHeaderRow(false);
    TEHTextImpSetupDlg dlg(nullptr, &f.imp);
    dlg.show();
    TEHTextFileImp &work = dlg.WorkImporter();
    control<QComboBox>(dlg, "FieldSeparatorCombo")->setCurrentIndex(0); // "<none>"
    ASSERT_TRUE(work.FieldSeparator().isNull());
    ASSERT_EQ(work.ColCount(), 1);

    QWidget *panel = dlg.MarkerPanel();
    // Turns a character position into a panel x coordinate: position 10 lies ten character widths
    // right of the left margin.
    const auto at = [&](int position) { return dlg.LeftMargin() + position * dlg.CharWidth(); };
    mouse(panel, QEvent::MouseButtonPress, Qt::RightButton, at(10));
    mouse(panel, QEvent::MouseButtonRelease, Qt::RightButton, at(10));
    EXPECT_EQ(dlg.MarkerPositions(), std::vector<int>({ 10 }));
    EXPECT_EQ(work.CustomColSepars(), std::vector<int>({ 10 }));
    // Both lines hold 20 characters, so one boundary at 10 splits them into 10 and 10.
    ASSERT_EQ(work.ColumnWidths(), std::vector<int>({ 10, 10 }));
    EXPECT_EQ(fieldNames(dlg), QStringList({ "Column0", "Column1" }));
    ASSERT_TRUE(work.FirstRow());
    EXPECT_EQ(work.GetColText(0), QStringLiteral("0123456789"));
    EXPECT_FALSE(dlg.Preview()->grab().isNull());

    // Dragged along whole characters; beyond the line it stops at its last
    // character.
    mouse(panel, QEvent::MouseButtonPress, Qt::LeftButton, at(10));
    // A third of a character past 12, so the pointer is between two positions while the button is
    // still down.
    mouse(panel, QEvent::MouseMove, Qt::LeftButton, at(12) + dlg.CharWidth() / 3);
    EXPECT_TRUE(work.CustomColSepars() == std::vector<int>({ 10 })); // handed over on release
    mouse(panel, QEvent::MouseButtonRelease, Qt::LeftButton, at(12));
    EXPECT_EQ(work.ColumnWidths(), std::vector<int>({ 12, 8 }));
    // Position 40 is past the 20-character line, so the marker lands on 19 and leaves a last
    // column one character wide.
    mouse(panel, QEvent::MouseButtonPress, Qt::RightButton, at(40));
    mouse(panel, QEvent::MouseButtonRelease, Qt::RightButton, at(40));
    EXPECT_EQ(work.CustomColSepars(), std::vector<int>({ 12, 19 }));

    // A right click on a marker takes it away.
    mouse(panel, QEvent::MouseButtonPress, Qt::RightButton, at(12));
    mouse(panel, QEvent::MouseButtonRelease, Qt::RightButton, at(12));
    // With 12 gone only 19 remains: 19 characters, then 1.
    EXPECT_EQ(work.ColumnWidths(), std::vector<int>({ 19, 1 }));

    // A separator makes the boundaries meaningless.
    control<QComboBox>(dlg, "FieldSeparatorCombo")->setCurrentIndex(1); // "[TAB]"
    EXPECT_TRUE(dlg.MarkerPositions().empty());
    EXPECT_TRUE(work.CustomColSepars().empty());
    // Markers are child widgets of the panel, so an empty child list shows that they are really
    // gone and not just hidden.
    EXPECT_TRUE(dlg.MarkerPanel()->findChildren<QWidget *>().isEmpty());
    // ... and a click no longer places one.
    mouse(panel, QEvent::MouseButtonPress, Qt::RightButton, at(5));
    mouse(panel, QEvent::MouseButtonRelease, Qt::RightButton, at(5));
    EXPECT_TRUE(dlg.MarkerPositions().empty());

    // A fixed-width importer brings its boundaries in as markers.
    f.imp.SetFieldSeparator(QChar());
    f.imp.AddCustomColSeparPos(4);
    f.imp.AddCustomColSeparPos(15);
    TEHTextImpSetupDlg again(nullptr, &f.imp);
    EXPECT_EQ(again.MarkerPositions(), std::vector<int>({ 4, 15 }));
    EXPECT_EQ(again.MarkerPanel()->findChildren<QWidget *>().size(), 2);
}

TEST(TextImportSetup, ATypedLineEndCutsTheRows)
{
    FileImporter f("A;B|1;2|3;4");
    f.imp.SetFieldSeparator(QLatin1Char(';'));
    TEHTextImpSetupDlg dlg(nullptr, &f.imp);
    dlg.show();
    TEHTextFileImp &work = dlg.WorkImporter();
    // Without a line break in the file the whole text is one header row, and its three semicolons
    // give four names with "|" as ordinary text.
    EXPECT_EQ(fieldNames(dlg), QStringList({ "A", "B|1", "2|3", "4" }));

    auto *lineEnd = control<QComboBox>(dlg, "LineEndCombo");
    // Selecting first makes the typed character replace the listed entry instead of being added to
    // it.
    lineEnd->lineEdit()->selectAll();
    QTest::keyClicks(lineEnd->lineEdit(), QStringLiteral("|"));
    EXPECT_EQ(work.LinefeedOption(), LineEndCustom);
    EXPECT_EQ(work.CustomLineEnd(), QStringLiteral("|"));
    EXPECT_EQ(fieldNames(dlg), QStringList({ "A", "B" }));
    ASSERT_TRUE(work.FirstRow());
    ASSERT_TRUE(work.NextRow());
    // The rows are now "A;B" as header, "1;2" and "3;4", so the second data row ends in 4.
    EXPECT_EQ(work.GetColText(1), QStringLiteral("4"));

    // Back to a listed line end.
    lineEnd->setCurrentIndex(4);
    EXPECT_EQ(work.LinefeedOption(), LineEndRN);
    // The text has no CR LF, so it is a single row of four columns again.
    EXPECT_EQ(work.ColCount(), 4);
}

TEST(TextImportSetup, OkCopiesTheSettingsAndCancelLeavesThem)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    FileImporter f("A;B\r\n1;2\r\n");
    TEHTextFileImp &imp = f.imp;
    // Shared by the Cancel and the OK run, so the same edits are first dropped and then kept.
    const auto change = [](QDialog &d) {
        control<QComboBox>(d, "FieldSeparatorCombo")->setCurrentIndex(3); // ";"
        auto *century = control<QLineEdit>(d, "CentLimitEdit");
        century->selectAll();
        QTest::keyClicks(century, QStringLiteral("50"));
        control<QCheckBox>(d, "HeaderBox")->setChecked(false);
    };

    boxes->answerModal([&](QDialog &d) {
        // With DialogTitle unset, the title is built from the file name.
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Import failist \"") + imp.FileName() + QLatin1Char('"'));
        // isHidden() reads the widget's own hidden flag, so the check doesn't depend on whether
        // its parents are on screen.
        EXPECT_TRUE(control<QWidget>(d, "panAdvanced")->isHidden());
        change(d);
        control<QPushButton>(d, "CancelButton")->click();
    });
    EXPECT_FALSE(imp.ExecuteSetupDialog());
    EXPECT_EQ(imp.FieldSeparator(), QLatin1Char('\t'));
    EXPECT_EQ(imp.CenturySep(), 33);
    EXPECT_TRUE(imp.HasHeaderRow());
    EXPECT_FALSE(imp.InDialog());

    imp.DialogTitle = QStringLiteral("Palgaandmete import");
    boxes->answerModal([&](QDialog &d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Palgaandmete import"));
        EXPECT_FALSE(control<QWidget>(d, "panAdvanced")->isHidden());
        change(d);
        control<QPushButton>(d, "OkButton")->click();
    });
    // The second argument reveals the advanced panel. The empty first argument leaves DialogTitle
    // in charge of the caption.
    EXPECT_TRUE(imp.ExecuteSetupDialog(QString(), true));
    EXPECT_EQ(imp.FieldSeparator(), QLatin1Char(';'));
    EXPECT_EQ(imp.CenturySep(), 50);
    EXPECT_FALSE(imp.HasHeaderRow());
    EXPECT_FALSE(imp.GetIsActive()); // a closed caller stays closed
    EXPECT_EQ(imp.DialogTitle, QStringLiteral("Palgaandmete import"));

    // An open caller takes the text the dialog read.
    imp.SetIsActive(true);
    // Only the header box changes here; the semicolon kept from the previous OK is what splits the
    // names into A and B.
    boxes->answerModal([&](QDialog &d) {
        control<QCheckBox>(d, "HeaderBox")->setChecked(true);
        control<QPushButton>(d, "OkButton")->click();
    });
    EXPECT_TRUE(imp.ExecuteSetupDialog());
    ASSERT_TRUE(imp.GetIsActive());
    EXPECT_EQ(imp.HeaderNames, QStringList({ "A", "B" }));
    EXPECT_TRUE(boxes->problems().isEmpty()) << boxes->problems().join(QLatin1Char('\n')).toStdString();
}

TEST(TextImportSetup, GuessingFillsTheControlsAgain)
{
    FileImporter f("A;B;C\r\n1;2;3\r\n");
    TEHTextImpSetupDlg dlg(nullptr, &f.imp);
    EXPECT_EQ(control<QComboBox>(dlg, "FieldSeparatorCombo")->currentText(), QStringLiteral("[TAB]"));
    // Tab is still the separator and the line has none, so the whole header is one name.
    EXPECT_EQ(fieldNames(dlg), QStringList({ "A;B;C" }));
    // Ticking the box guesses at once; no further step is needed before the combo and the field
    // list show the result.
    control<QCheckBox>(dlg, "AutoAnalyseBox")->setChecked(true);
    EXPECT_EQ(control<QComboBox>(dlg, "FieldSeparatorCombo")->currentText(), QStringLiteral(";"));
    EXPECT_EQ(fieldNames(dlg), QStringList({ "A", "B", "C" }));

    TEHTextFileImp none;
    // An importer with no file name can still be set up, under a general title.
    TEHTextImpSetupDlg empty(nullptr, &none, true);
    EXPECT_EQ(empty.windowTitle(), QStringLiteral("Tekstifaili import"));
    // With every control shown it still fits the smallest screen we serve.
    EXPECT_LE(empty.minimumSizeHint().width(), 1366);
    EXPECT_LE(empty.minimumSizeHint().height(), 700);
    EXPECT_LE(empty.width(), 1366);
    EXPECT_LE(empty.height(), 700);

    // A file that cannot be read is the caller's error, the dialog never
    // shows.
    ui::ScopedService<ui::ScriptedUiService> boxes;
    TEHTextFileImp missing;
    // The name points into the temporary directory, but no such file was written, so reading it
    // fails.
    missing.SetFileName(f.dir.filePath(QStringLiteral("puudub.txt")));
    EXPECT_THROW(missing.ExecuteSetupDialog(), EAppError);
    // The in-dialog state must not stay set when the exception leaves ExecuteSetupDialog.
    EXPECT_FALSE(missing.InDialog());
    EXPECT_TRUE(boxes->shown().empty());
}

} // namespace textimportsetuptest
