/*
 * Takes TSaveCompList through its whole cycle: controls and string parameters are registered with
 * a key and a default, saved to an ini section or a string list, and loaded back into the same or
 * another form. Registration comes first, because saving and loading work on what is registered,
 * and the keys must match on both sides. The fixture moves the program folder into a temporary
 * one, so the shared ini file used without an explicit name, and by the main window placement,
 * stays inside the test.
 */
#include "common/shell/datasetfun.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "common/shell/savecomplist.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"

#include "tests/support/testsupport.h"

#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFile>
#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

// A filter window with one control of every kind the list remembers.
struct FilterForm {
    // Declared first because the controls below take &window as their parent. The window owns and
    // deletes them, which is why nothing here calls delete.
    QWidget window;
    QLineEdit *edNimi = new QLineEdit(&window);
    QPlainTextEdit *mmMarkus = new QPlainTextEdit(&window);
    QCheckBox *cbAinultAktiivsed = new QCheckBox(&window);
    QGroupBox *rgSorteeri = new QGroupBox(&window);
    QSpinBox *udPaevi = new QSpinBox(&window);
    QComboBox *cbValuuta = new QComboBox(&window);
    QTabWidget *pcLehed = new QTabWidget(&window);
    QDateEdit *edKuupaev = new QDateEdit(&window);
    TDBLookupComboBox *lcLadu = new TDBLookupComboBox(&window);
    QTableView *grRead = new QTableView(&window);
    QString parameeter;

    FilterForm()
    {
        window.setObjectName(QStringLiteral("fmFilter"));
        // This name is needed: registerAll passes an empty key for edNimi, and the list then uses
        // the object name as the key.
        edNimi->setObjectName(QStringLiteral("edNimi"));
        for (int i = 0; i < 3; ++i)
            new QRadioButton(QStringLiteral("valik %1").arg(i), rgSorteeri);
        udPaevi->setRange(0, 1000);
        cbValuuta->addItems({ QStringLiteral("EUR"), QStringLiteral("USD"), QStringLiteral("SEK") });
        for (int i = 0; i < 3; ++i)
            pcLehed->addTab(new QWidget, QStringLiteral("leht %1").arg(i));
    }

    // The saving form and the loading form both register through here, so their keys and defaults
    // agree. The list is handed the addresses of the form's members, so the tests declare the form
    // before the list and the list is destroyed first.
    void registerAll(TSaveCompList &list)
    {
        list.AddParameter(&parameeter, QStringLiteral("PARAM"), QStringLiteral("vaikimisi"));
        list.AddControl(edNimi, QString(), QString()); // key: the object name
        list.AddControl(mmMarkus, QStringLiteral("mmMarkus"), QString());
        list.AddControl(cbAinultAktiivsed, QStringLiteral("cbAinultAktiivsed"), QStringLiteral("true"));
        list.AddControl(rgSorteeri, QStringLiteral("rgSorteeri"), QStringLiteral("1"));
        list.AddControl(udPaevi, QStringLiteral("udPaevi"), QStringLiteral("30"));
        list.AddControl(cbValuuta, QStringLiteral("cbValuuta"), QStringLiteral("0"));
        list.AddControl(pcLehed, QStringLiteral("pcLehed"), QStringLiteral("0"));
        list.AddControl(edKuupaev, QStringLiteral("edKuupaev"), QString(), 1, 1, 1);
        list.AddControl(lcLadu, QStringLiteral("lcLadu"), QString());
        list.AddControl(grRead, QStringLiteral("grRead"), QString());
    }

    // Gives the position of the checked button among the children of the group box, the same count
    // from 0 that the list stores, or -1 when none is checked.
    int checkedRadio() const
    {
        const auto buttons = rgSorteeri->findChildren<QRadioButton *>();
        for (int i = 0; i < buttons.size(); ++i)
            if (buttons[i]->isChecked()) return i;
        return -1;
    }
};

class SaveCompList : public ::testing::Test
{
protected:
    // GetIniFileName() builds on this folder. Without the call, tests that use the shared file
    // would work on one outside the temporary folder.
    void SetUp() override { SetExeDir(dir.path()); }
    void TearDown() override { SetExeDir(QString()); }

    QString section(const QString &s, const QString &key)
    {
        return TUTF8IniFile(file).ReadString(s, key, QStringLiteral("<none>"));
    }

    testsupport::TempDir dir;
    QString file = dir.filePath(QStringLiteral("filters.ini"));
};

} // namespace

TEST_F(SaveCompList, ControlsRoundTripThroughTheIniFile)
{
    QString saved;
    {
        // This form is destroyed at the end of the block, so whatever the second form shows below
        // has come through the file.
        FilterForm form;
        TSaveCompList list(nullptr, &form.window);
        form.registerAll(list);
        form.parameeter = QStringLiteral("Tõnu");
        form.edNimi->setText(QStringLiteral("Õismäe"));
        form.mmMarkus->setPlainText(QStringLiteral("märkus"));
        // The settings from here on differ from the registered defaults, such as false against
        // "true" and 45 against "30". A value that was never stored would show up as its default
        // after loading.
        form.cbAinultAktiivsed->setChecked(false);
        form.rgSorteeri->findChildren<QRadioButton *>()[2]->setChecked(true);
        form.udPaevi->setValue(45);
        form.cbValuuta->setCurrentIndex(2);
        form.pcLehed->setCurrentIndex(1);
        form.edKuupaev->setDate(QDate(2024, 3, 31));
        form.lcLadu->setKeyValue(QStringLiteral("LADU2"));
        list.SaveToIni(QStringLiteral("Filter"), file);
    }
    EXPECT_EQ(section(QStringLiteral("Filter"), QStringLiteral("edNimi")), QStringLiteral("Õismäe"));
    EXPECT_EQ(
        section(QStringLiteral("Filter"), QStringLiteral("cbAinultAktiivsed")), QStringLiteral("false"));
    EXPECT_EQ(section(QStringLiteral("Filter"), QStringLiteral("edKuupaev")), QStringLiteral("31.03.2024"));
    // The table view is registered like the others, yet saving leaves no key under its name.
    EXPECT_EQ(section(QStringLiteral("Filter"), QStringLiteral("grRead")), QStringLiteral("<none>"));

    FilterForm form;
    TSaveCompList list(nullptr, &form.window);
    form.registerAll(list);
    list.LoadFromIni(QStringLiteral("Filter"), file);
    EXPECT_EQ(form.parameeter, QStringLiteral("Tõnu"));
    EXPECT_EQ(form.edNimi->text(), QStringLiteral("Õismäe"));
    EXPECT_EQ(form.mmMarkus->toPlainText(), QStringLiteral("märkus"));
    EXPECT_FALSE(form.cbAinultAktiivsed->isChecked());
    EXPECT_EQ(form.checkedRadio(), 2);
    EXPECT_EQ(form.udPaevi->value(), 45);
    EXPECT_EQ(form.cbValuuta->currentIndex(), 2);
    EXPECT_EQ(form.pcLehed->currentIndex(), 1);
    EXPECT_EQ(form.edKuupaev->date(), QDate(2024, 3, 31));
    EXPECT_EQ(form.lcLadu->KeyValue().toString(), QStringLiteral("LADU2"));
}

TEST_F(SaveCompList, EmptySectionGetsDefaultsAndRestoreDefaultsPutsThemBack)
{
    FilterForm form;
    TSaveCompList list(nullptr, &form.window);
    form.registerAll(list);
    // Neither the section nor the file exists yet, and loading still fills the form, with the
    // defaults given at registration.
    list.LoadFromIni(QStringLiteral("Nothing"), file);
    EXPECT_EQ(form.parameeter, QStringLiteral("vaikimisi"));
    EXPECT_TRUE(form.cbAinultAktiivsed->isChecked());
    EXPECT_EQ(form.checkedRadio(), 1);
    EXPECT_EQ(form.udPaevi->value(), 30);

    // Moves the controls away from their defaults again, so that RestoreDefaults has something to
    // undo.
    form.edNimi->setText(QStringLiteral("x"));
    form.cbAinultAktiivsed->setChecked(false);
    form.rgSorteeri->findChildren<QRadioButton *>()[0]->setChecked(true);
    form.udPaevi->setValue(3);
    form.cbValuuta->setCurrentIndex(1);
    form.pcLehed->setCurrentIndex(2);
    form.lcLadu->setKeyValue(QStringLiteral("L"));
    form.parameeter = QStringLiteral("muudetud");
    list.RestoreDefaults();
    EXPECT_EQ(form.edNimi->text(), QString());
    EXPECT_TRUE(form.cbAinultAktiivsed->isChecked());
    EXPECT_EQ(form.checkedRadio(), 1);
    EXPECT_EQ(form.udPaevi->value(), 30);
    EXPECT_EQ(form.cbValuuta->currentIndex(), 0);
    EXPECT_EQ(form.pcLehed->currentIndex(), 0);
    // An empty default means no key at all for the lookup box, so KeyValue() is null and not an
    // empty string.
    EXPECT_TRUE(form.lcLadu->KeyValue().isNull());
    EXPECT_EQ(form.parameeter, QStringLiteral("muudetud")); // parameters stay
}

TEST_F(SaveCompList, ValueEqualToItsDefaultIsWrittenOnlyOnceTheKeyExists)
{
    QCheckBox box;
    TSaveCompList list(nullptr, nullptr);
    list.AddControl(&box, QStringLiteral("cb"), QStringLiteral("true"));
    const QString s = QStringLiteral("S");

    // Nothing is lost by leaving the key out: a missing key loads as the default, which is the
    // value on the screen.
    box.setChecked(true);
    list.SaveToIni(s, file);
    EXPECT_EQ(section(s, QStringLiteral("cb")), QStringLiteral("<none>"));
    box.setChecked(false);
    list.SaveToIni(s, file);
    EXPECT_EQ(section(s, QStringLiteral("cb")), QStringLiteral("false"));
    // The box is back at its default, but the file still says "false". If the default were skipped
    // now as well, the next load would bring the old value back, so an existing key is always
    // overwritten.
    box.setChecked(true);
    list.SaveToIni(s, file);
    EXPECT_EQ(section(s, QStringLiteral("cb")), QStringLiteral("true"));

    // Index kinds compare as integers; a default of blanks counts as 0.
    QComboBox combo;
    // Adding items to an empty combo box selects the first one. The index is therefore 0, equal to
    // the blank default, and no key is written.
    combo.addItems({ QStringLiteral("a"), QStringLiteral("b") });
    TSaveCompList list2(nullptr, nullptr);
    list2.AddControl(&combo, QStringLiteral("combo"), QStringLiteral("  "));
    list2.SaveToIni(s, file);
    EXPECT_EQ(section(s, QStringLiteral("combo")), QStringLiteral("<none>"));
}

TEST_F(SaveCompList, PageIndexOutsideThePagesLeavesThePage)
{
    TUTF8IniFile(file).WriteInteger(QStringLiteral("S"), QStringLiteral("pc"), 5);
    QTabWidget tabs;
    for (int i = 0; i < 3; ++i)
        tabs.addTab(new QWidget, QString::number(i));
    // Page 1 is neither the default 0 nor the last page 2, so the check below can tell "left
    // alone" from both "set to the default" and "moved to the nearest page".
    tabs.setCurrentIndex(1);
    TSaveCompList list(nullptr, nullptr);
    list.AddControl(&tabs, QStringLiteral("pc"), QStringLiteral("0"));
    list.LoadFromIni(QStringLiteral("S"), file);
    EXPECT_EQ(tabs.currentIndex(), 1);
}

TEST_F(SaveCompList, ButtonGroupAsRadioGroup)
{
    QWidget host;
    QButtonGroup group;
    // The buttons get no id of their own, and the ids Qt assigns then are negative. The "2"
    // expected in the file is the position in buttons().
    for (int i = 0; i < 3; ++i)
        group.addButton(new QRadioButton(&host));
    group.buttons()[2]->setChecked(true);
    TSaveCompList list(nullptr, nullptr);
    list.AddControl(&group, QStringLiteral("rg"), QStringLiteral("0"));
    list.SaveToIni(QStringLiteral("S"), file);
    EXPECT_EQ(section(QStringLiteral("S"), QStringLiteral("rg")), QStringLiteral("2"));
    TUTF8IniFile(file).WriteInteger(
        QStringLiteral("S"), QStringLiteral("rg"), 9); // beyond the last: the last
    // Checking the first button unchecks the third, so the load has to change something. The
    // stored 9 ends at position 2, unlike a page index out of range, which is ignored.
    group.buttons()[0]->setChecked(true);
    list.LoadFromIni(QStringLiteral("S"), file);
    EXPECT_TRUE(group.buttons()[2]->isChecked());
}

TEST_F(SaveCompList, FormBoundsAndSplitter)
{
    QWidget form;
    form.resize(400, 300);
    auto *layout = new QVBoxLayout(&form);
    auto *splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(new QWidget);
    splitter->addWidget(new QWidget);
    layout->addWidget(splitter);
    form.move(40, 50);
    form.show();
    QApplication::processEvents();
    splitter->setSizes({ 100, 150 });
    // The splitter shares out its real height in the proportion of the sizes asked for, so they
    // need not be 100 and 150. The test goes on with what the first pane got.
    const int first = splitter->sizes()[0];

    TSaveCompList list(nullptr, &form);
    list.AddControl(&form, QStringLiteral("FORMPOS"), QString());
    list.AddControl(splitter, QStringLiteral("SPLIT"), QString());
    list.SaveToIni(QStringLiteral("S"), file);
    TUTF8IniFile ini(file);
    // One registered form gives four entries, its key followed by TOP, LEFT, HEIGHT and WIDTH. A
    // splitter gives its key followed by TOP, which holds the size of the first pane.
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("FORMPOSTOP"), -1), form.y());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("FORMPOSLEFT"), -1), form.x());
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("FORMPOSHEIGHT"), -1), 300);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("FORMPOSWIDTH"), -1), 400);
    EXPECT_EQ(ini.ReadInteger(QStringLiteral("S"), QStringLiteral("SPLITTOP"), -1), first);

    // Only the width and the pane are changed in the file, so the height must still be 300 after
    // loading.
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("FORMPOSWIDTH"), 500);
    ini.WriteInteger(QStringLiteral("S"), QStringLiteral("SPLITTOP"), first + 40);
    list.LoadFromIni(QStringLiteral("S"), file);
    // The new form size reaches the splitter through the layout, so pending events are handled
    // before its sizes are read.
    QApplication::processEvents();
    EXPECT_EQ(form.width(), 500);
    EXPECT_EQ(form.height(), 300);
    EXPECT_EQ(splitter->sizes()[0], first + 40);

    // A maximised form writes nothing under its key.
    ini.EraseSection(QStringLiteral("S"));
    form.showMaximized();
    QApplication::processEvents();
    list.SaveToIni(QStringLiteral("S"), file);
    // The first save had left this key in the file. With the section erased before, it could only
    // be back if the save of the maximised form had written it.
    EXPECT_FALSE(ini.ValueExists(QStringLiteral("S"), QStringLiteral("FORMPOSTOP")));
}

TEST_F(SaveCompList, At149EntriesTheListIsFull)
{
    QLineEdit edit;
    QString value;
    TSaveCompList list(nullptr, nullptr);
    // Controls and parameters are counted apart, so 149 of each fit side by side. The same edit
    // may be registered again and again under different keys.
    for (int i = 0; i < 149; ++i) {
        list.AddControl(&edit, QStringLiteral("k%1").arg(i), QString());
        list.AddParameter(&value, QStringLiteral("p%1").arg(i), QString());
    }
    try {
        list.AddControl(&edit, QStringLiteral("one more"), QString());
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Component list overrun"));
    }
    try {
        list.AddParameter(&value, QStringLiteral("one more"), QString());
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Parameter list overrun"));
    }
    // A refused entry must not be counted, and the entries already there stay usable.
    EXPECT_EQ(list.ControlCount(), 149);
    EXPECT_EQ(list.ParameterCount(), 149);
    // The edit is registered 149 times; the search returns the entry added first. An object that
    // was never added gives a null pointer, so callers have to test the result before using it.
    EXPECT_EQ(list.FindControl(&edit)->Key, QStringLiteral("k0"));
    QObject other;
    EXPECT_EQ(list.FindControl(&other), nullptr);
}

TEST_F(SaveCompList, StringsWithAndWithoutMerge)
{
    FilterForm form;
    TSaveCompList list(nullptr, &form.window);
    list.AddControl(form.edNimi, QStringLiteral("edNimi"), QString());
    list.AddControl(&form.window, QStringLiteral("FORMPOS"), QString());
    form.edNimi->setText(QStringLiteral(" Mari "));

    QStringList lines = { QStringLiteral("old=1"), QStringLiteral("edNimi=Jüri") };
    QStringList merged = lines;
    // With false and true, the lines already there are merged: "old=1", which no control owns,
    // stays, "edNimi" is updated in its place, and the form's bounds are left out although the
    // form is registered.
    list.SaveToStrings(merged, false, true);
    EXPECT_EQ(merged, (QStringList { QStringLiteral("old=1"), QStringLiteral("edNimi=\" Mari \"") }));

    // With true and false, the list is built anew, so "old=1" is gone and the form adds its four
    // lines.
    list.SaveToStrings(lines, true, false);
    EXPECT_FALSE(lines.contains(QStringLiteral("old=1")));
    EXPECT_TRUE(lines.contains(QStringLiteral("edNimi=\" Mari \"")));
    EXPECT_EQ(lines.filter(QStringLiteral("FORMPOS")).size(), 4);

    form.edNimi->clear();
    list.LoadFromStrings(lines);
    // The quotes written around the value come off again while the blanks inside them stay.
    EXPECT_EQ(form.edNimi->text(), QStringLiteral(" Mari "));
}

TEST_F(SaveCompList, FileComesFromTheGetterOrIsTheSharedFile)
{
    QLineEdit edit;
    edit.setText(QStringLiteral("x"));
    const QString companyFile = dir.filePath(QStringLiteral("ABC  ini.ini"));
    // The getter supplies the file when SaveToIni is called without one. It holds companyFile by
    // reference, so that string has to live as long as the list.
    TSaveCompList fromGetter([&] { return companyFile; }, nullptr);
    fromGetter.AddControl(&edit, QStringLiteral("ed"), QString());
    fromGetter.SaveToIni(QStringLiteral("S"));
    EXPECT_EQ(TUTF8IniFile(companyFile).ReadString(QStringLiteral("S"), QStringLiteral("ed"), QString()),
        QStringLiteral("x"));

    // An empty name from the getter means the shared file from GetIniFileName().
    TSaveCompList shared([] { return QString(); }, nullptr);
    shared.AddControl(&edit, QStringLiteral("ed"), QString());
    shared.SaveToIni(QStringLiteral("S"));
    EXPECT_EQ(TUTF8IniFile(GetIniFileName()).ReadString(QStringLiteral("S"), QStringLiteral("ed"), QString()),
        QStringLiteral("x"));
    EXPECT_TRUE(GetIniFileName().startsWith(dir.path()));

    shared.SaveToIni(QString(), companyFile); // no section: nothing happens
    QStringList sections;
    TUTF8IniFile(companyFile).ReadSections(sections);
    // The file still has the one section from the first save, so the call with the empty section
    // name added nothing, although it named a file.
    EXPECT_EQ(sections, QStringList { QStringLiteral("S") });
}

TEST_F(SaveCompList, WriteErrorIsShownAsWarningAndTheWindowGoesOn)
{
    // Catches the message boxes, so that no real one opens and waits for a click.
    ui::ScriptedScope boxes;
    ui::setApplicationTitle(QStringLiteral("Tolvar"));
    QLineEdit edit;
    edit.setText(QStringLiteral("x"));
    TSaveCompList list(nullptr, nullptr);
    list.AddControl(&edit, QStringLiteral("ed"), QString());
    const QString bad = dir.filePath(QStringLiteral("missing/folder/x.ini"));
    // The ini class throws for such a path; the list turns that into one warning, so a window that
    // saves its settings while closing is not stopped by it.
    EXPECT_NO_THROW(list.SaveToIni(QStringLiteral("S"), bad));
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Tolvar"));
    EXPECT_TRUE(boxes->last().text.startsWith(QStringLiteral("HOIATUS: Unable to write to ")));
    // The path has to be in the text, since the user has no other hint which file could not be
    // written.
    EXPECT_TRUE(boxes->last().text.contains(bad));
}

TEST_F(SaveCompList, MainWindowPlacement)
{
    QWidget window;
    window.resize(300, 200);
    window.move(10, 20);
    window.show();
    QApplication::processEvents();
    SaveMainWindowPlacement(&window);
    TIniFile ini(GetIniFileName());
    const QString s = MainWindowPlacementSection();
    EXPECT_TRUE(s.startsWith(QStringLiteral("MainWindow_")));
    EXPECT_EQ(ini.ReadString(s, QStringLiteral("Maximized"), QString()), QStringLiteral("0"));
    EXPECT_EQ(ini.ReadInteger(s, QStringLiteral("Width"), 0), 300);

    QWidget again;
    // The size differs from the stored 300 by 200, so matching sizes below prove that the
    // placement was loaded.
    again.resize(100, 100);
    LoadMainWindowPlacement(&again);
    EXPECT_EQ(again.size(), QSize(300, 200));
    EXPECT_EQ(again.pos(), window.pos());

    // Stored far off the desktop: the window stays where it was designed,
    // and is maximised as remembered.
    ini.WriteInteger(s, QStringLiteral("Left"), -5000);
    ini.WriteString(s, QStringLiteral("Maximized"), QStringLiteral("1"));
    QWidget third;
    third.resize(120, 110);
    third.move(5, 6);
    LoadMainWindowPlacement(&third);
    // The stored left edge of -5000 is refused, but the maximised state is applied all the same:
    // the two are judged apart.
    EXPECT_EQ(third.pos(), QPoint(5, 6));
    EXPECT_TRUE(third.windowState() & Qt::WindowMaximized);

    // Without "Maximized" nothing is read.
    ini.WriteString(s, QStringLiteral("Maximized"), QString());
    QWidget fourth;
    fourth.resize(120, 110);
    LoadMainWindowPlacement(&fourth);
    // Width and height are still in the file. An empty "Maximized" counts as no stored placement,
    // so the window keeps 120 by 110.
    EXPECT_EQ(fourth.size(), QSize(120, 110));
}
