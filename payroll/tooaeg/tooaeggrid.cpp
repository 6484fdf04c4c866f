/*
 * Edits the cells of a dataset grid by moving text between an editor widget and the field behind
 * the cell's column. createEditor picks the widget, setEditorData fills it from the field, and
 * setModelData hands changed text to WriteText, which puts the dataset in edit and never posts it.
 * The button of a looked-up cell goes past the editor: ChooseFor writes the field, and the editor
 * is then refilled from it. Fields belong to the dataset's current row, so that row has to be the
 * cell's own before a field is read or written.
 */
#include "payroll/tooaeg/tooaeggrid.h"

#include "common/finders/otsija.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPainter>
#include <QPointer>
#include <QTableView>

TTooAegGridDelegate::TTooAegGridDelegate(
    QTableView *grid, db::DataSetModel *model, db::Transaction *transaction)
    : TPickListDelegate(grid)
    , m_grid(grid)
    , m_model(model)
    , m_transaction(transaction)
{
}

db::Field *TTooAegGridDelegate::fieldAt(const QModelIndex &index) const
{
    return index.isValid() ? m_model->fieldOfColumn(index.column()) : nullptr;
}

QWidget *TTooAegGridDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    db::Field *field = fieldAt(index);
    if (!field) return nullptr;
    const QString name = field->FieldName();
    // Giving no editor is what keeps the column from being typed into; paint only shows it.
    if (ReadOnlyColumns.contains(name)) return nullptr;
    // A pick list wins over the button when a column has both.
    if (itemsOf(index)) return TPickListDelegate::createEditor(parent, option, index);
    if (LookupColumns.contains(name) || CalendarColumns.contains(name)) {
        auto *edit = new TEditBtn(parent);
        edit->setFrame(false);
        edit->OnBtnClick = [this, name, edit](QObject *) {
            // The choice is a modal list: while it is open the grid may
            // close this editor, and this closure with it, and the chosen
            // row's fields are written anew. What is needed afterwards is
            // therefore taken out first, and the field and the editor are
            // found again rather than trusted.
            const TTooAegGridDelegate *self = this;
            const QString column = name;
            const QPointer<TEditBtn> editor(edit);
            db::DataSet *ds = self->m_model->dataSet();
            try {
                db::Field *field = ds ? ds->FindField(column) : nullptr;
                if (!field) return;
                self->ChooseFor(*field);
                field = ds->FindField(column);
                if (!editor || !field) return;
                editor->setText(field->Text(false));
                // The choice has already written the field. An editor still marked as modified
                // would make setModelData write the same text a second time.
                editor->setModified(false);
            } catch (...) {
                ui::showCurrentException();
            }
        };
        return edit;
    }
    auto *edit = new QLineEdit(parent);
    edit->setFrame(false);
    return edit;
}

void TTooAegGridDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    auto *box = qobject_cast<QComboBox *>(editor);
    db::Field *field = fieldAt(index);
    if ((!edit && !box) || !field) return;
    db::DataSet *ds = field->dataSet();
    // The field shows the current record, so the dataset moves to the cell's row before the text
    // is read. It moves only while browsing, so a row being edited is not left from here.
    if (ds->Active() && ds->RecNo() != index.row() && index.row() < ds->RecordCount()
        && ds->State() == db::DataSetState::Browse)
        ds->setRecNo(index.row());
    if (box) {
        box->setCurrentText(field->Text(false));
        return;
    }
    edit->setText(field->Text(false));
    edit->setModified(false);
}

void TTooAegGridDelegate::setModelData(QWidget *editor, QAbstractItemModel *, const QModelIndex &index) const
{
    auto *edit = qobject_cast<QLineEdit *>(editor);
    auto *box = qobject_cast<QComboBox *>(editor);
    db::Field *field = fieldAt(index);
    if (!field) return;
    // Leaving a cell unchanged starts no edit.
    const QString text = box ? box->currentText() : edit ? edit->text() : QString();
    // A box is compared with the field's text, while a line edit is judged by its modified flag,
    // so text that was set by the program does not count as typed.
    if (box ? text == field->Text(false) : (!edit || !edit->isModified())) return;
    try {
        WriteText(*field, text);
    } catch (...) {
        ui::showCurrentException();
    }
}

void TTooAegGridDelegate::WriteText(db::Field &field, const QString &text) const
{
    db::DataSet *ds = field.dataSet();
    if (!ds->Active()) return;
    // A dataset already in edit or insert is left as it is, so changes to several cells gather in
    // one pending row.
    if (ds->State() == db::DataSetState::Browse) ds->Edit();
    finders::TLookupKind kind;
    // A looked-up column goes through the finder, within the grid's transaction; other text is set
    // on the field directly.
    if (dmOtsija && dmOtsija->GetLookupKind(field.FieldName().toUpper(), kind))
        dmOtsija->ClearLookupFields(field, text.trimmed(), m_transaction);
    else
        field.setText(text);
}

void TTooAegGridDelegate::ChooseFor(db::Field &field) const
{
    db::DataSet *ds = field.dataSet();
    if (!ds->Active()) return;
    // The order decides who serves the button: the column's own choice, then the finder's list,
    // and the calendar only when neither took it.
    if (OwnChoice && OwnChoice(field)) return;
    finders::TLookupKind kind;
    if (dmOtsija && dmOtsija->GetLookupKind(field.FieldName().toUpper(), kind)) {
        dmOtsija->LookupField(field, QString(), true, m_transaction);
        return;
    }
    if (PickDate && CalendarColumns.contains(field.FieldName())) {
        if (ds->State() == db::DataSetState::Browse) ds->Edit();
        PickDate(field);
    }
}

void TTooAegGridDelegate::paint(
    QPainter *painter, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    // The option is const, so the strike-out and the grey text are set on a copy.
    QStyleOptionViewItem struck(option);
    // The button-face colour marks what the user cannot change.
    if (const db::Field *field = fieldAt(index);
        field && (field->ReadOnly || ReadOnlyColumns.contains(field->FieldName())))
        painter->fillRect(option.rect, option.palette.button());
    if (!StruckOut || !StruckOut(index.row())) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    struck.font.setStrikeOut(true);
    if (!(option.state & QStyle::State_HasFocus))
        struck.palette.setColor(QPalette::Text, option.palette.color(QPalette::Disabled, QPalette::Text));
    QStyledItemDelegate::paint(painter, struck, index);
}
