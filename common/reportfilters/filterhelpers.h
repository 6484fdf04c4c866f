#pragma once

// Small helpers that the filter dialogs and the saved-set frame share.

#include "platform/ui/uiservice.h"

#include <QHBoxLayout>
#include <QLineEdit>
#include <QObject>
#include <QPushButton>
#include <QString>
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
