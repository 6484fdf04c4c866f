#include "common/registers/listparts.h"

#include "common/shell/listtransbaas.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/uiservice.h"

#include <QLabel>
#include <QLayout>
#include <QLineEdit>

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
    QObject::connect(edit, &QLineEdit::textEdited, edit, [edit](const QString &text) {
        const QString upper = text.toUpper();
        if (upper == text) return;
        const int at = edit->cursorPosition();
        edit->setText(upper);
        edit->setCursorPosition(at);
    });
}

void AddKeyedRecord(TfmListTransBaas &list, db::DataSet &dataSet, const QString &keyField, int key)
{
    if (!list.InsertRecord()) return;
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

} // namespace registers
