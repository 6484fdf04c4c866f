/*
 * Connects Qt widgets to one field of a dataset through the link in TDBControlPart. Data changes
 * reach showField by way of refresh, and changes of the editing state reach followEditing, which
 * enables or locks the widget. Input by the user takes the opposite way: storeChoice asks the link
 * for edit mode, writes the field and then shows the field again. The m_showing flag keeps a
 * widget's own update from being stored as if the user had made it.
 */
#include "common/shell/dbcontrols.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/accelerators.h"
#include "platform/ui/uiservice.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QRadioButton>
#include <QTextCursor>
#include <QVBoxLayout>

namespace
{

// The field holds the stored value: the same text, or for a number column
// the same number ("1" is what a flag column of 1.0 holds too).
bool holdsValue(const db::Field &field, const QString &value)
{
    // A NULL field matches no value, not even an empty one.
    if (field.IsNull()) return false;
    if (field.AsString() == value) return true;
    switch (field.DataType()) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
    case db::FieldType::Float: {
        bool number = false;
        // Text that is no number, such as "T", leaves number false and so matches no number
        // column.
        const double wanted = value.toDouble(&number);
        return number && field.AsFloat() == wanted;
    }
    default:
        return false;
    }
}

} // namespace

// --- TDBControlPart ---------------------------------------------------------------------

TDBControlPart::TDBControlPart()
{
    m_link.OnDataChange = [this] { refresh(); };
    m_link.OnEditingChange = [this] { followEditing(m_link.CanModify()); };
}

TDBControlPart::~TDBControlPart()
{
    // The handlers lead to functions of the derived control, which is already destroyed at this
    // point; they are removed before the link itself goes.
    m_link.OnDataChange = nullptr;
    m_link.OnEditingChange = nullptr;
}

void TDBControlPart::setDataSource(db::DataSet *dataSet)
{
    m_link.setDataSource(dataSet);
}

void TDBControlPart::setDataSource(db::DataSet *dataSet, const QString &field)
{
    // The field name is set first, so the link already has it when the dataset arrives.
    m_link.DataField = field;
    m_link.setDataSource(dataSet);
    refresh();
    followEditing(m_link.CanModify());
}

void TDBControlPart::setDataField(const QString &name)
{
    m_link.DataField = name;
    refresh();
    followEditing(m_link.CanModify());
}

void TDBControlPart::setReadOnlyLink(bool on)
{
    m_link.ReadOnly = on;
    followEditing(m_link.CanModify());
}

void TDBControlPart::refresh()
{
    // Changing the widget can emit the same signals as user input, and storeChoice ignores them
    // while this is set. It must be reset on an exception too, or the control would stop storing
    // anything.
    m_showing = true;
    try {
        showField();
    } catch (...) {
        m_showing = false;
        throw;
    }
    m_showing = false;
}

// Errors raised while storing are shown here and do not travel on through the Qt signal that led
// here. The closing refresh runs whether or not the value was stored, so a refused choice gives
// way to what the field really holds.
void TDBControlPart::storeChoice(const std::function<void(db::Field &)> &store)
{
    if (m_showing) return;
    if (m_link.Edit()) {
        try {
            store(*m_link.Field());
        } catch (...) {
            ui::showCurrentException();
        }
    }
    refresh();
}

// --- TDBCheckBox ------------------------------------------------------------------------

TDBCheckBox::TDBCheckBox(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent)
{
    // toggled also fires when showField calls setChecked, which is why the check of m_showing in
    // storeChoice matters here.
    connect(this, &QCheckBox::toggled, this, [this](bool on) {
        storeChoice([this, on](db::Field &field) { field.setAsString(on ? ValueChecked : ValueUnchecked); });
    });
    setEnabled(false);
}

// Writes only when the dataset is already being edited and does not start an edit. A NULL field
// shows as unchecked, so it normally receives ValueUnchecked.
void TDBCheckBox::StoreShownWhenEmpty()
{
    db::Field *field = m_link.Field();
    if (field && field->IsNull() && m_link.Editing())
        field->setAsString(isChecked() ? ValueChecked : ValueUnchecked);
}

void TDBCheckBox::showField()
{
    const db::Field *field = m_link.Field();
    setChecked(field && holdsValue(*field, ValueChecked));
}

void TDBCheckBox::followEditing(bool canModify)
{
    setEnabled(canModify);
}

// --- TDBMemo ----------------------------------------------------------------------------

TDBMemo::TDBMemo(QWidget *parent)
    : QPlainTextEdit(parent)
{
    connect(this, &QPlainTextEdit::textChanged, this, [this] { userTyped(); });
    setTabChangesFocus(true);
    setReadOnly(true);
}

void TDBMemo::showField()
{
    const db::Field *field = m_link.Field();
    if (field && field->DataType() == db::FieldType::String && field->Size() > 0) MaxLength = field->Size();
    const QString text = field ? field->Text(false) : QString();
    // storeChoice refreshes after each keystroke, and setPlainText would then send the caret back
    // to the start and drop the undo history. Equal text is therefore left alone.
    if (toPlainText() != text) setPlainText(text);
}

void TDBMemo::followEditing(bool canModify)
{
    setReadOnly(!canModify);
}

void TDBMemo::userTyped()
{
    if (Showing()) return;
    QString text = toPlainText();
    if (MaxLength > 0 && text.size() > MaxLength) {
        // With MaxLength 5, "abcdefg" is cut to "abcde". The blocker stops setPlainText from
        // calling this handler again, and the caret, which setPlainText moves to the start, goes
        // back to the end.
        text.truncate(MaxLength);
        const QSignalBlocker quiet(this);
        setPlainText(text);
        moveCursor(QTextCursor::End);
    }
    storeChoice([&text](db::Field &field) {
        // An emptied memo becomes NULL only if neither Required nor the field definition demands a
        // value; otherwise the empty text is stored.
        if (text.isEmpty() && !field.Required && !field.def().required)
            field.Clear();
        else
            field.setAsString(text);
    });
}

// --- TDBRadioGroup ----------------------------------------------------------------------

TDBRadioGroup::TDBRadioGroup(
    const QString &caption, const QStringList &items, const QStringList &values, QWidget *parent)
    : QGroupBox(caption, parent)
    , m_values(values)
{
    auto *layout = new QVBoxLayout(this);
    m_buttons = new QButtonGroup(this);
    for (int i = 0; i < items.size(); ++i) {
        auto *button = new QRadioButton(items.at(i), this);
        layout->addWidget(button);
        m_buttons->addButton(button, i);
        Items << button;
        // Items without a value get their index: three items with the one value "A" end up with
        // "A", "1" and "2".
        if (m_values.size() <= i) m_values << QString::number(i);
    }
    connect(m_buttons, &QButtonGroup::idClicked, this, [this](int id) { ChooseItem(id); });
    setEnabled(false);
}

void TDBRadioGroup::SetColumns(int columns)
{
    columns = std::max(1, columns);
    // A widget keeps its first layout until that is deleted. The buttons survive this, as they
    // belong to the group box. In two columns, item 3 lands in row 1, column 1.
    delete layout();
    auto *grid = new QGridLayout(this);
    for (int i = 0; i < Items.size(); ++i)
        grid->addWidget(Items.at(i), i / columns, i % columns);
}

int TDBRadioGroup::ItemIndex() const
{
    return m_buttons->checkedId();
}

void TDBRadioGroup::ChooseItem(int index)
{
    if (index < 0 || index >= Items.size()) return;
    // The button is not checked here; the refresh in storeChoice does that from the stored value.
    storeChoice([this, index](db::Field &field) { field.setAsString(m_values.at(index)); });
}

void TDBRadioGroup::showField()
{
    const db::Field *field = m_link.Field();
    int index = -1;
    // The first matching value wins. With no match, or without a field, index stays -1, which no
    // button has, and all buttons are cleared below.
    for (int i = 0; field && i < Items.size() && index < 0; ++i)
        if (holdsValue(*field, m_values.at(i))) index = i;
    if (QAbstractButton *button = m_buttons->button(index)) {
        button->setChecked(true);
        return;
    }
    // Exclusive buttons cannot all be cleared while exclusive.
    m_buttons->setExclusive(false);
    for (QAbstractButton *b : m_buttons->buttons())
        b->setChecked(false);
    m_buttons->setExclusive(true);
}

void TDBRadioGroup::followEditing(bool canModify)
{
    setEnabled(canModify);
}

// --- TDBWordBox -------------------------------------------------------------------------

TDBWordBox::TDBWordBox(const QStringList &words, QWidget *parent)
    : QComboBox(parent)
{
    addItems(words);
    setCurrentIndex(-1);
    // activated reports choices by the user but not setCurrentIndex, so showField stores nothing,
    // and ChooseWord has to call chosen itself.
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { chosen(index); });
    setEnabled(false);
}

void TDBWordBox::ChooseWord(const QString &word)
{
    const int index = findText(word, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index < 0) return;
    setCurrentIndex(index);
    chosen(index);
}

void TDBWordBox::showField()
{
    const db::Field *field = m_link.Field();
    // A field text that is not among the words leaves the box without a selection; the field keeps
    // its value.
    setCurrentIndex(field ? findText(field->Text(true), Qt::MatchExactly | Qt::MatchCaseSensitive) : -1);
}

void TDBWordBox::followEditing(bool canModify)
{
    setEnabled(canModify);
}

void TDBWordBox::chosen(int index)
{
    if (index < 0) return;
    storeChoice([this, index](db::Field &field) { field.setText(itemText(index)); });
}

// --- TDBText ----------------------------------------------------------------------------

TDBText::TDBText(QWidget *parent)
    : QLabel(parent)
{
    setProperty(ui::ValueLabelProperty, true);
}

void TDBText::showField()
{
    const db::Field *field = m_link.Field();
    setText(field ? field->Text(true) : QString());
}

// A label takes no input, so there is nothing to lock or enable.
void TDBText::followEditing(bool canModify)
{
    (void)canModify;
}
