/*
 * Turns keystrokes into searches in the dataset behind a grid. OpenQuickSearch tests the first
 * character against the selected column and runs the popup modally. Later keys pass through
 * eventFilter, where Edit1KeyPress may swap or swallow them; each change of the edit's text then
 * makes Edit1Change locate a row. The column is read anew from the grid's current cell at every
 * step, so nothing about it is kept in the popup.
 */
#include "common/shell/quicksearch.h"

#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTableView>
#include <QVBoxLayout>

namespace
{
namespace quicksearch_impl
{

// Null when there is no grid, its model is not a DataSetModel, the dataset is missing or closed,
// or no cell is current. Callers take null as nothing to search.
db::Field *selectedField(QTableView *grid)
{
    auto *model = grid ? dynamic_cast<db::DataSetModel *>(grid->model()) : nullptr;
    if (!model || !model->dataSet() || !model->dataSet()->Active()) return nullptr;
    const int column = grid->currentIndex().column();
    return column < 0 ? nullptr : model->fieldOfColumn(column);
}

bool isNumberType(db::FieldType type)
{
    switch (type) {
    case db::FieldType::SmallInt:
    case db::FieldType::Integer:
    case db::FieldType::BigInt:
    case db::FieldType::Float:
        return true;
    default:
        return false;
    }
}

bool isDateType(db::FieldType type)
{
    return type == db::FieldType::Date || type == db::FieldType::DateTime || type == db::FieldType::Time;
}

// Boolean, memo and blob columns and looked-up ones are no search target.
bool searchable(const db::Field &field)
{
    if (field.IsLookup()) return false;
    switch (field.DataType()) {
    case db::FieldType::Boolean:
    case db::FieldType::Memo:
    case db::FieldType::Blob:
        return false;
    default:
        return true;
    }
}

// Judges only the character that opens the popup; keys typed later are not held to it. A minus
// opens it on a number column, a letter does not, and a space does so on a date column only.
bool fieldTakes(const db::Field &field, QChar c)
{
    if (isNumberType(field.DataType())) return c.isDigit() || QStringLiteral("+-.,").contains(c);
    if (isDateType(field.DataType())) return c.isDigit() || QStringLiteral(".,/-: ").contains(c);
    return true;
}

} // namespace quicksearch_impl
} // namespace

TfQuickSearch::TfQuickSearch(QWidget *owner, const QString &typed, QTableView *grid)
    : QDialog(owner,
        Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
            | Qt::WindowCloseButtonHint)
    , m_grid(grid)
{
    setObjectName(QStringLiteral("fQuickSearch"));
    setToolTip(_(QStringLiteral("ESC - Tagasi")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName(QStringLiteral("Edit1"));
    layout->addWidget(Edit1);
    Edit1->installEventFilter(this);
    // Connected before the typed character is set below, so that this character already starts a
    // search.
    connect(Edit1, &QLineEdit::textChanged, this, [this] { Edit1Change(); });

    if (grid) {
        move(grid->viewport()->mapToGlobal(QPoint(0, 0)));
        if (const db::Field *field = quicksearch_impl::selectedField(grid))
            setWindowTitle(field->DisplayName());
    }
    setFixedHeight(Edit1->sizeHint().height() + 1);
    if (!typed.isEmpty()) {
        Edit1->setText(typed);
        Edit1->setCursorPosition(int(typed.size()));
    }
}

void TfQuickSearch::Edit1Change()
{
    const QString text = Edit1->text();
    // An emptied edit leaves the grid on the row reached so far.
    if (text.isEmpty()) return;
    db::Field *field = quicksearch_impl::selectedField(m_grid);
    if (!field) return;
    TMyHourGlass wait;
    try {
        // Date and DateTime columns are searched by a parsed value, all other types by the
        // upper-cased text. Text that gives no valid date ends the search and leaves the current
        // row as it is.
        QVariant value = text.toUpper();
        if (field->DataType() == db::FieldType::DateTime) {
            const QDateTime at = rtl::dateTimeFromText(text);
            if (!at.isValid()) return;
            value = at;
        } else if (field->DataType() == db::FieldType::Date) {
            const QDate day = rtl::dateFromText(text);
            if (!day.isValid()) return;
            value = day;
        }
        field->dataSet()->Locate(field->FieldName(), QVariantList { value }, true, true);
    } catch (...) {
        // A value the column cannot take yet: the user is still typing.
    }
}

QChar TfQuickSearch::Edit1KeyPress(QChar key)
{
    // Tested before the column is looked up, so Enter and Esc close the popup even when no field
    // is selected.
    if (key == QChar(13) || key == QChar(27)) {
        done(key == QChar(13) ? ui::mrOk : ui::mrCancel);
        return QChar();
    }
    // Control characters such as backspace (8) go back unchanged and the edit acts on them itself.
    if (key < QLatin1Char(' ')) return key;
    const db::Field *field = quicksearch_impl::selectedField(m_grid);
    if (!field || !quicksearch_impl::searchable(*field)) return key;
    const rtl::FormatSettings &format = rtl::formatSettings();
    if (field->DataType() == db::FieldType::Date || field->DataType() == db::FieldType::DateTime) {
        // Once the edit holds text, a non-digit becomes the date separator: with a point as
        // separator, typing 5/3 gives 5.3. The first character is left as typed.
        if (!key.isDigit() && !Edit1->text().isEmpty()) return format.DateSeparator;
    } else if (field->DataType() == db::FieldType::Float) {
        // Comma and point both give the decimal separator: where that is a comma, 1.5 becomes 1,5.
        // Integer columns get no such swap.
        if (key == QLatin1Char(',') || key == QLatin1Char('.')) return format.DecimalSeparator;
    }
    return key;
}

bool TfQuickSearch::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == Edit1 && event->type() == QEvent::KeyPress) {
        auto *key = static_cast<QKeyEvent *>(event);
        QChar typed;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter)
            typed = QChar(13);
        else if (key->key() == Qt::Key_Escape)
            typed = QChar(27);
        else if (key->text().size() == 1 && !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier)))
            typed = key->text().at(0);
        // Arrows and other keys without a single character, and combinations with Ctrl or Alt,
        // keep their normal effect in the edit.
        if (typed.isNull()) return QDialog::eventFilter(watched, event);
        const QChar put = Edit1KeyPress(typed);
        // The popup is already closing, so the key is consumed here and neither the edit nor the
        // dialog handles Enter or Esc a second time.
        if (put.isNull()) return true;
        if (put != typed) {
            // The replacement goes in at the cursor and fires textChanged, so the search runs as
            // for a typed key. Returning true keeps the original character out.
            Edit1->insert(QString(put));
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

bool OpenQuickSearch(QWidget *owner, QTableView *grid, const QString &typed)
{
    // False leaves the key to the caller, so control keys and keys without text keep their meaning
    // in the grid.
    if (typed.size() != 1 || typed.at(0) < QLatin1Char(' ')) return false;
    const db::Field *field = quicksearch_impl::selectedField(grid);
    if (!field || !quicksearch_impl::searchable(*field) || !quicksearch_impl::fieldTakes(*field, typed.at(0)))
        return false;
    // The popup lives on the stack until the modal loop ends, and the grid must outlive it because
    // the popup keeps a plain pointer to it.
    TfQuickSearch popup(owner, typed, grid);
    ui::execModal(&popup);
    return true;
}
