#include "common/shell/datasetfun.h"

#include "common/shell/helperfun.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"

#include <QAbstractItemView>
#include <QItemSelectionModel>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QTextEdit>
#include <QWheelEvent>

// --- lookup combo box -------------------------------------------------------

TDBLookupComboBox::TDBLookupComboBox(QWidget *parent)
    : QComboBox(parent)
{
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { choose(index); });
}

db::Field *TDBLookupComboBox::dataField() const
{
    if (!DataSource || DataField.isEmpty()) return nullptr;
    return DataSource->FieldByName(DataField);
}

QVariant TDBLookupComboBox::KeyValue() const
{
    if (DataSource && !DataField.isEmpty()) {
        // A closed record has no key to show.
        if (!DataSource->Active()) return QVariant();
        return dataField()->Value();
    }
    return m_key;
}

void TDBLookupComboBox::setKeyValue(const QVariant &key)
{
    if (db::Field *field = dataField()) {
        db::DataSet *ds = field->dataSet();
        if (ds->State() == db::DataSetState::Browse) ds->Edit();
        field->setValue(key);
    } else {
        m_key = key;
    }
    showKey();
}

void TDBLookupComboBox::reloadList()
{
    m_filling = true;
    clear();
    if (ListSource && ListSource->Active()) {
        const db::Field *keyField = ListSource->FieldByName(KeyField);
        const db::Field *listField = ListSource->FieldByName(ListField.isEmpty() ? KeyField : ListField);
        for (int row = 0; row < ListSource->RecordCount(); ++row)
            addItem(ListSource->textAt(row, listField->Index()), ListSource->valueAt(row, keyField->Index()));
    }
    m_filling = false;
    showKey();
}

void TDBLookupComboBox::showKey()
{
    const QVariant key = KeyValue();
    int found = -1;
    if (!key.isNull()) {
        for (int i = 0; i < count() && found < 0; ++i)
            if (db::compareValues(itemData(i), key) == 0) found = i;
    }
    m_filling = true;
    setCurrentIndex(found);
    m_filling = false;
}

void TDBLookupComboBox::choose(int index)
{
    if (m_filling || ReadOnly || index < 0) return;
    setKeyValue(itemData(index));
}

void TDBLookupComboBox::showPopup()
{
    if (OnDropDown) OnDropDown(this);
    reloadList();
    setMaxVisibleItems(qMax(1, DropDownRows));
    QComboBox::showPopup();
    // With nothing chosen the list would open on its first row, which then
    // looks chosen while the box holds no key: it opens on none.
    if (currentIndex() < 0 && view()->selectionModel()) view()->selectionModel()->clear();
}

void TDBLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    if (OnKeyDown) OnKeyDown(this, event->key(), event->modifiers());
    if (ReadOnly) {
        event->ignore();
        return;
    }
    QComboBox::keyPressEvent(event);
}

void TDBLookupComboBox::wheelEvent(QWheelEvent *event)
{
    if (ReadOnly) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
}

// --- datasets ---------------------------------------------------------------

void CopyChangedFields(db::DataSet &source, db::DataSet &target)
{
    for (int i = 0; i < source.FieldCount(); ++i) {
        const db::Field *from = source.Fields(i);
        db::Field *to = target.FindField(from->FieldName());
        if (!to) continue;
        if (from->IsNull()) {
            to->Clear();
            continue;
        }
        const QVariant value = from->Value();
        if (to->IsNull() || db::compareValues(to->Value(), value) != 0) to->setValue(value);
    }
}

namespace
{

// Fills and posts the record the target was put into; on any error the
// record is cancelled, so no half-copied row waits for the next post.
void fillAndPost(db::DataSet &source, db::DataSet &target)
{
    try {
        CopyChangedFields(source, target);
        target.Post();
    } catch (...) {
        if (target.Editing()) target.Cancel();
        throw;
    }
}

} // namespace

void AppendRecordCopy(db::DataSet &source, db::DataSet &target)
{
    target.Append();
    fillAndPost(source, target);
}

int CopyAllRecords(db::DataSet &source, db::DataSet &target, bool clearTargetFirst)
{
    // Appending to the dataset being walked would never reach its end.
    if (&source == &target)
        throw EAppError(QStringLiteral("CopyAllRecords: source and target are the same dataset"));
    if (clearTargetFirst) {
        while (!target.IsEmpty()) {
            target.First();
            target.Delete();
        }
    }
    int copied = 0;
    source.First();
    while (!source.Eof()) {
        AppendRecordCopy(source, target);
        ++copied;
        source.Next();
    }
    return copied;
}

void UpsertRecordCopy(db::DataSet &source, db::DataSet &target, const QString &keyField)
{
    const QVariant key = source.FieldByName(keyField)->Value();
    if (target.Locate(keyField, QVariantList { key }))
        target.Edit();
    else
        target.Append();
    fillAndPost(source, target);
}

void DeleteAllRecords(db::DataSet &dataSet)
{
    dataSet.Open();
    while (!dataSet.IsEmpty()) {
        dataSet.First();
        dataSet.Delete();
    }
}

// --- controls ---------------------------------------------------------------

void FitLookupDropDownRows(QWidget *control)
{
    auto *box = qobject_cast<TDBLookupComboBox *>(control);
    if (!box || !box->ListSource || !box->ListSource->Active()) return;
    if (box->ListSource->RecordCount() < box->DropDownRows) box->ListSource->MoveBy(box->DropDownRows);
}

bool IsShiftEmpty(Qt::KeyboardModifiers shift, Qt::MouseButtons buttons)
{
    return (shift & ~Qt::KeyboardModifiers(Qt::KeypadModifier)) == Qt::NoModifier && buttons == Qt::NoButton;
}

void ClearLookupOnDeleteKey(QWidget *control, int key, Qt::KeyboardModifiers shift)
{
    if (!IsShiftEmpty(shift) || (key != Qt::Key_Backspace && key != Qt::Key_Delete)) return;
    auto *box = qobject_cast<TDBLookupComboBox *>(control);
    if (!box || box->ReadOnly) return;
    box->setKeyValue(QVariant());
    box->setCurrentIndex(-1);
}

void EnableGroupBox(QWidget *groupBox, bool enabled)
{
    if (!groupBox) return;
    groupBox->setEnabled(enabled);
    for (QWidget *child : groupBox->findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        child->setEnabled(enabled);
}

bool GroupBoxHasText(QWidget *groupBox)
{
    if (!groupBox) return false;
    for (QObject *child : groupBox->children()) {
        if (auto *edit = qobject_cast<QLineEdit *>(child); edit && !edit->text().isEmpty()) return true;
        if (auto *memo = qobject_cast<QPlainTextEdit *>(child); memo && !memo->toPlainText().isEmpty())
            return true;
        if (auto *rich = qobject_cast<QTextEdit *>(child); rich && !rich->toPlainText().isEmpty())
            return true;
    }
    return false;
}

void CopyFieldValue(db::Field *target, const db::Field *source)
{
    if (source->IsNull())
        target->Clear();
    else
        target->setValue(source->Value());
}
