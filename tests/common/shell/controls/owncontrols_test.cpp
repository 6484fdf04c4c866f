#include "common/shell/owncontrols.h"

#include "common/shell/helperfun.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"

#include <QAbstractItemView>
#include <QStyle>
#include <QTest>
#include <gtest/gtest.h>

namespace
{

// A form of the test's own with one button edit on it, shown so that mouse
// and key events reach it.
struct EditForm {
    QWidget form;
    TEditBtn *edit = new TEditBtn(&form);
    int clicks = 0;
    EditForm()
    {
        edit->setGeometry(10, 10, 160, 24);
        edit->OnBtnClick = [this](QObject *) { ++clicks; };
        form.resize(200, 60);
        form.show();
        QApplication::setActiveWindow(&form);
        edit->setFocus();
    }
    QPoint buttonCentre() const { return edit->FButtonRect.center(); }
};

// A record of a MemTable with a text and a number column.
struct Record {
    db::MemTable table;
    Record()
    {
        table.addField(QStringLiteral("NIMI"), db::FieldType::String, 40);
        table.addField(QStringLiteral("LIIK"), db::FieldType::Integer);
        table.CreateDataSet();
        table.Append();
        table.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Mets"));
        table.FieldByName(QStringLiteral("LIIK"))->setAsInteger(2);
        table.Post();
    }
};

} // namespace

TEST(EditBtn, ButtonTakesItsStripByTheme)
{
    EditForm f;
    f.edit->setUseThemes(false);
    EXPECT_EQ(f.edit->FButtonRect.width(), 20);
    EXPECT_EQ(f.edit->FButtonRect.right(),
        f.edit->width() - 1 - f.edit->style()->pixelMetric(QStyle::PM_DefaultFrameWidth));
    f.edit->UseThemes = true;
    f.edit->resize(160, 25);
    EXPECT_EQ(f.edit->FButtonRect.width(), f.edit->style()->pixelMetric(QStyle::PM_ScrollBarExtent));
    f.edit->setLayoutDirection(Qt::RightToLeft);
    EXPECT_LE(f.edit->FButtonRect.left(), 2);
    EXPECT_EQ(f.edit->fBtnCaption, QStringLiteral("..."));
}

TEST(EditBtn, ClickFiresOnlyWhenReleasedOnTheButton)
{
    EditForm f;
    const QPoint inside = f.buttonCentre();
    const QPoint outside(5, inside.y());

    // Press, slide off, release outside: nothing.
    QTest::mousePress(f.edit, Qt::LeftButton, {}, inside);
    EXPECT_TRUE(f.edit->FButtonDown);
    QMouseEvent away(
        QEvent::MouseMove, outside, f.edit->mapToGlobal(outside), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(f.edit, &away);
    EXPECT_FALSE(f.edit->FButtonDown);
    QTest::mouseRelease(f.edit, Qt::LeftButton, {}, outside);
    EXPECT_EQ(f.clicks, 0);
    EXPECT_FALSE(f.edit->FTracking);

    // Press, slide off and back, release inside: one click.
    QTest::mousePress(f.edit, Qt::LeftButton, {}, inside);
    QApplication::sendEvent(f.edit, &away);
    QMouseEvent back(
        QEvent::MouseMove, inside, f.edit->mapToGlobal(inside), Qt::NoButton, Qt::LeftButton, {});
    QApplication::sendEvent(f.edit, &back);
    EXPECT_TRUE(f.edit->FButtonDown);
    QTest::mouseRelease(f.edit, Qt::LeftButton, {}, inside);
    EXPECT_EQ(f.clicks, 1);
    EXPECT_FALSE(f.edit->FButtonDown);

    // A press in the text part is the edit's own.
    QTest::mouseClick(f.edit, Qt::LeftButton, {}, outside);
    EXPECT_EQ(f.clicks, 1);
}

TEST(EditBtn, KeysThatPressTheButtonGoNoFurther)
{
    struct Case {
        Qt::Key key;
        Qt::KeyboardModifiers mods;
        int clicks;
    };
    const Case cases[] = {
        { Qt::Key_Return, Qt::ControlModifier, 1 },
        { Qt::Key_Enter, Qt::ControlModifier, 1 },
        { Qt::Key_Down, Qt::AltModifier, 1 },
        { Qt::Key_Down, Qt::NoModifier, 0 },
        { Qt::Key_Return, Qt::NoModifier, 0 },
    };
    for (const Case &c : cases) {
        EditForm f;
        f.edit->setText(QStringLiteral("abc"));
        QTest::keyClick(f.edit, c.key, c.mods);
        EXPECT_EQ(f.clicks, c.clicks) << c.key;
        EXPECT_EQ(f.edit->text(), QStringLiteral("abc"));
    }

    // The data-aware one behaves alike.
    Record r;
    QWidget form;
    auto *db = new TDBEditBtn(&form);
    db->setDataSource(&r.table);
    db->setDataField(QStringLiteral("NIMI"));
    int clicks = 0;
    db->OnBtnClick = [&](QObject *sender) {
        EXPECT_EQ(sender, db);
        ++clicks;
    };
    form.show();
    QTest::keyClick(db, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClick(db, Qt::Key_Down, Qt::AltModifier);
    EXPECT_EQ(clicks, 2);
    EXPECT_EQ(db->text(), QStringLiteral("Mets"));
}

// What the button's work raises reaches the user as a message; it never
// unwinds through the key or mouse event that pressed it.
TEST(EditBtn, AFailingButtonShowsItsError)
{
    ui::ScriptedScope boxes;
    EditForm f;
    f.edit->OnBtnClick = [](QObject *) { throw EAppError(QStringLiteral("'Kohale' ei ole kood")); };
    QTest::keyClick(f.edit, Qt::Key_Down, Qt::AltModifier);
    QTest::mouseClick(f.edit, Qt::LeftButton, {}, f.buttonCentre());
    ASSERT_EQ(boxes->messages().size(), 2u);
    EXPECT_EQ(boxes->last().title, ui::titleError());
    EXPECT_EQ(boxes->last().text, QStringLiteral("'Kohale' ei ole kood"));
}

TEST(EditBtn, ImageListGoingAwayClearsImages)
{
    EditForm f;
    auto *images = new TImageList;
    f.edit->setImages(images);
    f.edit->setImageIndex(0);
    EXPECT_EQ(f.edit->Images(), images);
    delete images;
    EXPECT_EQ(f.edit->Images(), nullptr);
    f.edit->repaint(); // paints without the list
}

TEST(DBEdit, TypingEditsTheRecordAndLeavingWritesTheField)
{
    Record r;
    QWidget form;
    auto *edit = new TDBEdit(&form);
    auto *other = new QLineEdit(&form);
    edit->setDataSource(&r.table);
    edit->setDataField(QStringLiteral("NIMI"));
    form.show();
    QApplication::setActiveWindow(&form);
    EXPECT_EQ(edit->text(), QStringLiteral("Mets"));
    EXPECT_FALSE(edit->isReadOnly());

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Kask"));
    EXPECT_EQ(r.table.State(), db::DataSetState::Edit);
    EXPECT_EQ(r.table.FieldByName(QStringLiteral("NIMI"))->AsString(), QStringLiteral("Mets"));
    other->setFocus();
    EXPECT_EQ(r.table.FieldByName(QStringLiteral("NIMI"))->AsString(), QStringLiteral("Kask"));
    r.table.Post();

    // Escape takes the stored value back.
    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("Tamm"));
    QTest::keyClick(edit, Qt::Key_Escape);
    EXPECT_EQ(edit->text(), QStringLiteral("Kask"));

    // A cancelled record shows its stored value again.
    r.table.Cancel();
    EXPECT_EQ(edit->text(), QStringLiteral("Kask"));
}

TEST(DBEdit, ReadOnlyRecordTakesNoKeysAndBadTextKeepsFocus)
{
    ui::ScriptedScope boxes;
    Record r;
    QWidget form;
    auto *edit = new TDBEdit(&form);
    auto *other = new QLineEdit(&form);
    edit->setDataSource(&r.table);
    edit->setDataField(QStringLiteral("LIIK"));
    form.show();
    QApplication::setActiveWindow(&form);

    r.table.ReadOnly = true;
    edit->setReadOnlyLink(false);
    EXPECT_TRUE(edit->isReadOnly());
    QTest::keyClicks(edit, QStringLiteral("5"));
    EXPECT_EQ(r.table.State(), db::DataSetState::Browse);
    r.table.ReadOnly = false;
    edit->setReadOnlyLink(false);

    edit->setFocus();
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("x1"));
    other->setFocus();
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, ui::titleError());
    EXPECT_TRUE(edit->hasFocus());
    EXPECT_EQ(r.table.FieldByName(QStringLiteral("LIIK"))->AsInteger(), 2);
}

TEST(DBValComboBox, ValuesChooseTheShownItemAndAreStored)
{
    Record r;
    QWidget form;
    TDBValComboBox combo(&form);
    combo.setItems({ QStringLiteral("ei"), QStringLiteral("Sise"), QStringLiteral("Välis+Sise"),
        QStringLiteral("Välis") });
    combo.setValues({ QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3") });
    combo.setDataSource(&r.table);
    combo.setDataField(QStringLiteral("LIIK"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Välis+Sise"));

    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(r.table.State(), db::DataSetState::Edit);
    combo.UpdateRecord();
    EXPECT_EQ(r.table.FieldByName(QStringLiteral("LIIK"))->AsString(), QStringLiteral("0"));
    r.table.Post();

    // The last matching value wins; none leaves the selection empty.
    combo.setValues({ QStringLiteral("0"), QStringLiteral("0"), QStringLiteral("1"), QStringLiteral("3") });
    r.table.Refresh();
    EXPECT_EQ(combo.currentIndex(), 1);
    r.table.Edit();
    r.table.FieldByName(QStringLiteral("LIIK"))->setAsInteger(7);
    EXPECT_EQ(combo.currentIndex(), -1);
    r.table.Cancel();
}

TEST(DBValComboBox, WithoutValuesShowsTheTextOnlyWhenListed)
{
    Record r;
    TDBValComboBox combo;
    combo.setItems({ QStringLiteral("Kask"), QStringLiteral("Mets") });
    combo.setDataSource(&r.table);
    combo.setDataField(QStringLiteral("NIMI"));
    EXPECT_EQ(combo.currentText(), QStringLiteral("Mets"));

    r.table.Edit();
    r.table.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Tamm"));
    EXPECT_EQ(combo.currentIndex(), -1);
    EXPECT_EQ(combo.currentText(), QString());
    EXPECT_EQ(combo.GetComboText(), QString());

    // The plain drop-down style shows the text and stores what was typed.
    combo.setComboStyle(TDBValComboBox::csDropDown);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Tamm"));
    EXPECT_EQ(combo.GetComboText(), QStringLiteral("Tamm"));
    r.table.Cancel();

    // A read-only record refuses a choice and keeps showing its value.
    combo.setComboStyle(TDBValComboBox::csDropDownList);
    r.table.ReadOnly = true;
    combo.setCurrentIndex(0);
    emit combo.activated(0);
    EXPECT_EQ(combo.currentText(), QStringLiteral("Mets"));
    EXPECT_EQ(r.table.State(), db::DataSetState::Browse);
}

TEST(DBEdit, DataSetGoingFirstLeavesTheControlSafe)
{
    auto table = std::make_unique<Record>();
    TDBEdit edit;
    TDBValComboBox combo;
    edit.setDataSource(&table->table);
    edit.setDataField(QStringLiteral("NIMI"));
    combo.setDataSource(&table->table);
    combo.setDataField(QStringLiteral("NIMI"));
    table.reset();
    EXPECT_EQ(edit.DataSource(), nullptr);
    EXPECT_EQ(edit.Field(), nullptr);
    edit.UpdateRecord();
}

TEST(PasswordEdit, HidesWhatIsTyped)
{
    TPasswordEdit edit;
    EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
}

TEST(MonthCalendarFix, AsksForEachShownMonthAndBoldsItsDays)
{
    TMonthCalendarFix calendar;
    std::vector<std::pair<int, int>> asked;
    calendar.OnGetMonthInfo = [&](QObject *, quint16 year, quint16 month, quint32 &bold) {
        asked.emplace_back(year, month);
        if (month == 2) bold = 1u << 23; // 24 February
    };
    calendar.setCurrentPage(2018, 1);
    const std::vector<std::pair<int, int>> expected { { 2017, 12 }, { 2018, 1 }, { 2018, 2 } };
    EXPECT_EQ(asked, expected);
    EXPECT_EQ(calendar.dateTextFormat(QDate(2018, 2, 24)).fontWeight(), QFont::Bold);
    EXPECT_NE(calendar.dateTextFormat(QDate(2018, 2, 23)).fontWeight(), QFont::Bold);

    asked.clear();
    calendar.RequestMonthInfo(2017, 11, 3);
    const std::vector<std::pair<int, int>> across { { 2017, 11 }, { 2017, 12 }, { 2018, 1 } };
    EXPECT_EQ(asked, across);
}

TEST(MonthCalendarFix, KeysReachOnKeyDownFirst)
{
    QWidget form;
    auto *calendar = new TMonthCalendarFix(&form);
    auto *next = new QLineEdit(&form);
    (void)next;
    form.show();
    QApplication::setActiveWindow(&form);
    calendar->setSelectedDate(QDate(2020, 5, 10));
    QList<int> keys;
    calendar->OnKeyDown = [&](QObject *, int &key, Qt::KeyboardModifiers) {
        keys << key;
        if (key == Qt::Key_Tab || key == Qt::Key_Right) key = 0;
    };
    QWidget *view = calendar->findChild<QAbstractItemView *>();
    ASSERT_TRUE(view);
    view->setFocus();
    QTest::keyClick(view, Qt::Key_Tab);
    QTest::keyClick(view, Qt::Key_Right);
    EXPECT_EQ(keys, (QList<int> { Qt::Key_Tab, Qt::Key_Right }));
    EXPECT_TRUE(view->hasFocus());
    EXPECT_EQ(calendar->selectedDate(), QDate(2020, 5, 10));
}
