#include "common/shell/dblookupcombo.h"

#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QKeyEvent>
#include <QWheelEvent>

TDBFieldLookupComboBox::TDBFieldLookupComboBox(QWidget *parent)
    : TDBLookupComboBox(parent)
{
    // The base stores a choice without asking whether the record takes it;
    // here a refused write is shown and the box goes back to the field.
    disconnect(this, qOverload<int>(&QComboBox::activated), this, nullptr);
    connect(this, qOverload<int>(&QComboBox::activated), this, [this](int index) { chooseGuarded(index); });
    m_link.OnDataChange = [this] { followField(); };
    m_link.OnEditingChange = [this] { updateReadOnly(); };
}

void TDBFieldLookupComboBox::bindField(db::DataSet *dataSet, const QString &field)
{
    DataSource = dataSet;
    DataField = dataSet ? field : QString();
    m_link.DataField = DataField;
    m_link.setDataSource(dataSet);
    followField();
}

void TDBFieldLookupComboBox::setList(db::DataSet *list, const QString &keyField, const QString &listField)
{
    ListSource = list;
    KeyField = keyField;
    ListField = listField;
    reloadList();
}

bool TDBFieldLookupComboBox::CanChoose() const
{
    return m_link.CanModify();
}

void TDBFieldLookupComboBox::updateReadOnly()
{
    ReadOnly = !CanChoose();
}

void TDBFieldLookupComboBox::followField()
{
    updateReadOnly();
    // A closed record shows no key; KeyValue would read a field it no
    // longer has.
    if (DataSource && !m_link.Field()) {
        setCurrentIndex(-1);
        return;
    }
    // The list may have been read again since the box last filled itself.
    if (!ListSource || !ListSource->Active() || ListSource->RecordCount() != count())
        reloadList();
    else
        showKey();
    // A key among the rows the list has not read yet is read for, so that
    // the box names it.
    if (currentIndex() < 0 && ListSource && ListSource->Active() && !ListSource->FetchedAll()
        && !KeyValue().isNull()) {
        ListSource->FetchAll();
        reloadList();
    }
}

void TDBFieldLookupComboBox::chooseGuarded(int index)
{
    updateReadOnly();
    if (ReadOnly || index < 0) {
        showKey();
        return;
    }
    try {
        db::Field *field = m_link.Field();
        if (!field) return;
        if (!m_link.Edit()) {
            showKey();
            return;
        }
        const QVariant key = itemData(index);
        if (field->IsNull() || db::compareValues(field->Value(), key) != 0) field->setValue(key);
    } catch (...) {
        ui::showCurrentException();
    }
    showKey();
}

void TDBFieldLookupComboBox::showPopup()
{
    updateReadOnly();
    TDBLookupComboBox::showPopup();
}

void TDBFieldLookupComboBox::keyPressEvent(QKeyEvent *event)
{
    updateReadOnly();
    // Stepping through the choices without the drop-down reads the list as
    // the drop-down does.
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
    case Qt::Key_Home:
    case Qt::Key_End:
        if (OnDropDown) OnDropDown(this);
        if (ListSource && ListSource->Active() && ListSource->RecordCount() != count()) reloadList();
        break;
    default:
        // A letter with Alt or Ctrl is a command (Alt+O opens the finder),
        // never the first letter of a choice to jump to.
        if ((event->modifiers() & (Qt::AltModifier | Qt::ControlModifier))
            && ((event->key() >= Qt::Key_A && event->key() <= Qt::Key_Z)
                || (event->key() >= Qt::Key_0 && event->key() <= Qt::Key_9))) {
            if (OnKeyDown) OnKeyDown(this, event->key(), event->modifiers());
            event->ignore();
            return;
        }
        break;
    }
    TDBLookupComboBox::keyPressEvent(event);
}

void TDBFieldLookupComboBox::wheelEvent(QWheelEvent *event)
{
    updateReadOnly();
    TDBLookupComboBox::wheelEvent(event);
}
