/*
 * Small building blocks for register windows: search edits, keyed inserts, pieces of SQL text and
 * cell styling. They keep no state between calls; what must last is held by Qt connections or by
 * objects parented to the list or its search area.
 */
#include "common/registers/listparts.h"

#include "common/dbcore/country.h"
#include "common/shell/listtransbaas.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QStyleOptionViewItem>
#include <QStyledItemDelegate>
#include <QTableView>
#include <utility>

namespace
{

class GridCellStyler : public QStyledItemDelegate
{
public:
    GridCellStyler(QObject *parent, std::function<void(QStyleOptionViewItem &, const QModelIndex &)> styler)
        : QStyledItemDelegate(parent)
        , m_styler(std::move(styler))
    {
    }

protected:
    void initStyleOption(QStyleOptionViewItem *option, const QModelIndex &index) const override
    {
        // The base fills the option from the model first; run earlier, the styler's changes could
        // be overwritten.
        QStyledItemDelegate::initStyleOption(option, index);
        m_styler(*option, index);
    }

private:
    std::function<void(QStyleOptionViewItem &, const QModelIndex &)> m_styler;
};

} // namespace

namespace registers
{

QLineEdit *AddSearchEdit(TfmListBaas &list, QWidget *area, QLabel *&label, const QString &caption,
    const char *labelName, const char *editName)
{
    label = new QLabel(caption, area);
    if (labelName) label->setObjectName(QLatin1String(labelName));
    auto *edit = new QLineEdit(area);
    edit->setObjectName(QLatin1String(editName));
    label->setBuddy(edit);
    area->layout()->addWidget(label);
    area->layout()->addWidget(edit);
    QObject::connect(edit, &QLineEdit::textChanged, &list, [&list, edit] { list.SearchChanged(edit); });
    return edit;
}

void TypeInUpperCase(QLineEdit *edit)
{
    // textEdited comes only from the user's editing, not from setText(), so the replacement below
    // does not call this handler again.
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        // setText() puts the cursor at the end, so its place is kept to let typing go on in the
        // middle of the text.
        const int at = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(at);
    });
}

void AddKeyedRecord(TfmListTransBaas &list, db::DataSet &dataSet, const QString &keyField, int key)
{
    if (!list.InsertRecord()) return;
    // Setting the key, showing the form and posting may each throw. The new row is then cancelled
    // and the form freed before the exception goes on to the caller, so no half-made record stays
    // behind.
    try {
        dataSet.FieldByName(keyField)->setAsInteger(key);
        if (list.ShowEditForm() == ui::mrOk)
            list.PostAndCommit();
        else
            list.CancelEdit();
    } catch (...) {
        list.CancelEdit();
        list.FreeEditForm();
        throw;
    }
    list.FreeEditForm();
}

void AppendConditions(QStringList &sqlLines, const QStringList &conditions)
{
    // Conditions "A=1" and "B=2" add the lines "WHERE A=1" and "AND B=2"; an empty list adds
    // nothing.
    for (qsizetype i = 0; i < conditions.size(); ++i)
        sqlLines << (i == 0 ? QStringLiteral("WHERE ") : QStringLiteral("AND ")) + conditions.at(i);
}

QString ContainingCondition(const QString &column, const db::DataSet *dataSet, const QString &value)
{
    const QString collate = GetCollateClause(dataSet);
    return column + QLatin1Char(' ') + (collate.isEmpty() ? QString() : collate + QLatin1Char(' '))
        + QStringLiteral("CONTAINING ") + value;
}

void StyleGridCells(
    TfmListBaas &list, std::function<void(QStyleOptionViewItem &, const QModelIndex &)> styler)
{
    // The view does not own its delegate, so the list is made its parent.
    list.DBGrid1->setItemDelegate(new GridCellStyler(&list, std::move(styler)));
}

} // namespace registers
