/*
 * Offers a combo box of suggestions in the cells of chosen dataset fields. SetFieldPickList puts
 * the delegate on a grid and hands it the lists; when a cell is edited, the view goes through
 * createEditor, setEditorData and setModelData, and these ask itemsOf anew whether the cell's
 * field has a list.
 */
#include "common/shell/picklist.h"

#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"

#include <QComboBox>
#include <QTableView>

TPickListDelegate::TPickListDelegate(QObject *parent)
    : QStyledItemDelegate(parent)
{
}

void TPickListDelegate::SetPickList(const QString &fieldName, const QStringList &items)
{
    if (items.isEmpty())
        m_lists.remove(fieldName.toUpper());
    else
        m_lists.insert(fieldName.toUpper(), items);
}

const QStringList *TPickListDelegate::itemsOf(const QModelIndex &index) const
{
    if (m_lists.isEmpty()) return nullptr;
    // An index from a proxy model fails this cast, and the cell then gets its ordinary editor.
    const auto *model = qobject_cast<const db::DataSetModel *>(index.model());
    const db::Field *field = model ? model->fieldOfColumn(index.column()) : nullptr;
    if (!field) return nullptr;
    const auto found = m_lists.constFind(field->FieldName().toUpper());
    // The pointer leads into m_lists and holds only until the next SetPickList.
    return found == m_lists.constEnd() ? nullptr : &found.value();
}

QWidget *TPickListDelegate::createEditor(
    QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const
{
    const QStringList *items = itemsOf(index);
    if (!items) return QStyledItemDelegate::createEditor(parent, option, index);
    auto *box = new QComboBox(parent);
    box->setEditable(true);
    box->setInsertPolicy(QComboBox::NoInsert);
    box->addItems(*items);
    return box;
}

void TPickListDelegate::setEditorData(QWidget *editor, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    // The default editor of a boolean is a combo box too, so the cast alone does not tell whose
    // editor this is.
    if (!box || !itemsOf(index)) {
        QStyledItemDelegate::setEditorData(editor, index);
        return;
    }
    box->setCurrentText(index.data(Qt::EditRole).toString());
}

void TPickListDelegate::setModelData(
    QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const
{
    auto *box = qobject_cast<QComboBox *>(editor);
    if (!box || !itemsOf(index)) {
        QStyledItemDelegate::setModelData(editor, model, index);
        return;
    }
    model->setData(index, box->currentText(), Qt::EditRole);
}

void SetFieldPickList(QTableView &grid, const QString &fieldName, const QStringList &items)
{
    auto *delegate = qobject_cast<TPickListDelegate *>(grid.itemDelegate());
    if (!delegate) {
        if (items.isEmpty()) return;
        // The view does not own its delegate, so the grid becomes its parent and frees it.
        delegate = new TPickListDelegate(&grid);
        grid.setItemDelegate(delegate);
    }
    delegate->SetPickList(fieldName, items);
}
