#pragma once

// Small helpers that the filter dialogs and the saved-set frame share.

#include "platform/ui/uiservice.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QRadioButton>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace reportfilters
{

// The window boundary of a handler: an error is shown in its box and the
// dialog goes on.
inline void Guarded(const std::function<void()> &handler)
{
    try {
        handler();
    } catch (...) {
        ui::showCurrentException();
    }
}

// What the old forms kept in a control's Tag: the lookup kind of a code
// edit, the relative-date keyword of a date edit.
inline int Tag(const QObject *control)
{
    return control ? control->property("Tag").toInt() : 0;
}

inline void SetTag(QObject *control, int value)
{
    if (control) control->setProperty("Tag", value);
}

template <class W> W *named(W *widget, const char *name)
{
    widget->setObjectName(QString::fromLatin1(name));
    return widget;
}

// A radio group as the saved-control list reads it: a group box whose direct
// radio buttons are its items, the checked one's place its index (-1: none).
inline QGroupBox *RadioGroup(QWidget *owner, const char *name, const QString &title, const QStringList &items)
{
    auto *group = named(new QGroupBox(title, owner), name);
    auto *row = new QHBoxLayout(group);
    for (const QString &item : items)
        row->addWidget(new QRadioButton(item, group));
    row->addStretch(1);
    return group;
}

inline int RadioGroupIndex(const QGroupBox *group)
{
    const QList<QRadioButton *> items = group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    for (int i = 0; i < items.size(); ++i)
        if (items.at(i)->isChecked()) return i;
    return -1;
}

inline void SetRadioGroupIndex(QGroupBox *group, int index)
{
    const QList<QRadioButton *> items = group->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly);
    if (index >= 0 && index < items.size()) items.at(index)->setChecked(true);
}

// An edit with its finder button in one cell of a grid.
inline QWidget *editCell(QWidget *owner, QLineEdit *edit, QPushButton *button)
{
    auto *cell = new QWidget(owner);
    auto *row = new QHBoxLayout(cell);
    row->setContentsMargins(0, 0, 0, 0);
    row->setSpacing(2);
    row->addWidget(edit, 1);
    if (button) row->addWidget(button);
    return cell;
}

// The pattern with each "%s" replaced by the next value, in order.
inline QString FillPattern(QString pattern, std::initializer_list<QString> values)
{
    qsizetype from = 0;
    for (const QString &value : values) {
        const qsizetype at = pattern.indexOf(QStringLiteral("%s"), from);
        if (at < 0) break;
        pattern.replace(at, 2, value);
        from = at + value.size();
    }
    return pattern;
}

} // namespace reportfilters
