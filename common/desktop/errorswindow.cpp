/*
 * Keeps the messages in the list widget alone: SetLines fills it, Lines reads the items back and
 * Text builds on Lines, so no second copy can fall out of step.
 */
#include "common/desktop/errorswindow.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"

#include <QListWidget>
#include <QVBoxLayout>

// Qt::Window makes it a window of its own even with an owner, which still deletes it.
TfmErrWarn::TfmErrWarn(QWidget *owner)
    : QWidget(owner, Qt::Window | Qt::WindowStaysOnTopHint)
{
    setObjectName(QStringLiteral("fmErrWarn"));
    setWindowTitle(_(QStringLiteral("Vead ja hoiatused")));
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    lbTeated = new QListWidget(this);
    lbTeated->setObjectName(QStringLiteral("lbTeated"));
    layout->addWidget(lbTeated);
    resize(480, 240);
    SetDesktopFont(this);
}

void TfmErrWarn::SetLines(const QStringList &lines)
{
    // addItems appends, so the list must be emptied first.
    lbTeated->clear();
    lbTeated->addItems(lines);
}

QStringList TfmErrWarn::Lines() const
{
    QStringList out;
    for (int i = 0; i < lbTeated->count(); ++i)
        out << lbTeated->item(i)->text();
    return out;
}

QString TfmErrWarn::Text() const
{
    // Lines "a" and "b" give "a\nb" with no break at the end; no lines give an empty text.
    return Lines().join(QLatin1Char('\n'));
}
