#pragma once

#include <QComboBox>
#include <QVariant>
#include <functional>

namespace db
{
class DataSet;
class Field;
}

// Small jobs on datasets and on the controls of filter and edit windows that
// windows and data modules repeat: copying field values and whole records
// between datasets, emptying a dataset, and the usual event handlers of
// lookup combo boxes and group boxes.

// --- lookup combo box -------------------------------------------------------

// A combo box that chooses a key from a list dataset: the rows of ListSource
// give the choices, KeyField the key of a row and ListField its text. Bound
// to a record field (DataSource and DataField) the chosen key goes into that
// field; unbound, the box holds the key itself. A key that the list does not
// hold shows no selection.
class TDBLookupComboBox : public QComboBox
{
    Q_OBJECT
public:
    explicit TDBLookupComboBox(QWidget *parent = nullptr);

    db::DataSet *ListSource = nullptr;
    QString KeyField;
    QString ListField;
    db::DataSet *DataSource = nullptr;
    QString DataField;
    int DropDownRows = 7;
    bool ReadOnly = false;

    // The bound field; nullptr when the box is not bound. Raises when the
    // dataset has no such field.
    db::Field *dataField() const;

    // The key of the bound field, or the box's own key.
    QVariant KeyValue() const;
    // Bound: the record is put into edit state and the field gets the key.
    void setKeyValue(const QVariant &key);
    // The key as text, empty when none is chosen; an empty text chooses none.
    QString KeyText() const
    {
        const QVariant key = KeyValue();
        return key.isNull() ? QString() : key.toString();
    }
    void setKeyText(const QString &key) { setKeyValue(key.isEmpty() ? QVariant() : QVariant(key)); }

    // Rebuilds the choices from the rows the list dataset has fetched and
    // shows the current key.
    void reloadList();
    // Shows the item of the current key (none when it is not in the list).
    void showKey();

    // The drop-down and key-down events of the box; lists set them to
    // FitLookupDropDownRows and ClearLookupOnDeleteKey.
    std::function<void(QWidget *control)> OnDropDown;
    std::function<void(QWidget *control, int key, Qt::KeyboardModifiers shift)> OnKeyDown;

    void showPopup() override;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;

private:
    void choose(int index);

    QVariant m_key;
    bool m_filling = false;
};

// --- datasets ---------------------------------------------------------------

// For every field of the source that the target has too (same name): a null
// source value clears the target field; another value is written only when
// it differs from the target's, so equal values do not mark the record
// changed. The target must be in edit or insert state.
void CopyChangedFields(db::DataSet &source, db::DataSet &target);

// Appends a record to the target, fills it from the source's current record
// and posts it. When filling or posting fails the new record is cancelled.
void AppendRecordCopy(db::DataSet &source, db::DataSet &target);

// Copies every record of the source, from its first, to the end of the
// target; with clearTargetFirst the target is emptied first. Returns how many
// records were copied. A dataset cannot be copied into itself (EAppError).
int CopyAllRecords(db::DataSet &source, db::DataSet &target, bool clearTargetFirst);

// Updates the target record whose key field equals the source's (exact
// match), or appends one, and posts it; the new or edited record is
// cancelled when filling or posting fails.
void UpsertRecordCopy(db::DataSet &source, db::DataSet &target, const QString &keyField);

// Opens the dataset and deletes its records one by one.
void DeleteAllRecords(db::DataSet &dataSet);

// --- controls ---------------------------------------------------------------

// Drop-down event of lookup combo boxes: a list dataset that has fetched
// fewer rows than the box shows moves forward by that many rows, so that it
// fetches enough for a full drop-down list.
void FitLookupDropDownRows(QWidget *control);

// Key-down event of lookup combo boxes: Backspace or Delete with no modifier
// held clears a box that is not read-only: the bound field (its record put
// into edit state) or the box's own key.
void ClearLookupOnDeleteKey(QWidget *control, int key, Qt::KeyboardModifiers shift);

// No Shift, Ctrl, Alt or Meta key held and no mouse button down. The keypad
// flag of a key from the number block is no modifier.
bool IsShiftEmpty(Qt::KeyboardModifiers shift, Qt::MouseButtons buttons = Qt::NoButton);

// The box and each of its direct child controls get the state.
void EnableGroupBox(QWidget *groupBox, bool enabled);

// True when a direct child edit control (line edit, memo) of the box holds text.
bool GroupBoxHasText(QWidget *groupBox);

namespace db
{
class Field;
}
// The source's value into the target; an empty source clears the target.
void CopyFieldValue(db::Field *target, const db::Field *source);
