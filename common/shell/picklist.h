#pragma once

#include <QHash>
#include <QStringList>
#include <QStyledItemDelegate>

class QTableView;

// The cells of some fields of a dataset grid offer a list of values while
// they may still be typed freely: the list suggests, it does not limit.
// The other columns keep their ordinary editors. A grid that draws its rows
// itself derives its delegate from this one, so that both hold.
class TPickListDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit TPickListDelegate(QObject *parent);

    // An empty list takes the field's list away.
    void SetPickList(const QString &fieldName, const QStringList &items);

    QWidget *createEditor(
        QWidget *parent, const QStyleOptionViewItem &option, const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *model, const QModelIndex &index) const override;

protected:
    // The list of the cell's field; null when it has none.
    const QStringList *itemsOf(const QModelIndex &index) const;

private:
    QHash<QString, QStringList> m_lists; // by upper-case field name
};

// Gives the grid's cells of the field the pick list, through the grid's own
// delegate when it is one, else through a new one.
void SetFieldPickList(QTableView &grid, const QString &fieldName, const QStringList &items);
