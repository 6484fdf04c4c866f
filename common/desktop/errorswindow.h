#pragma once

#include <QStringList>
#include <QWidget>

class QListWidget;

// The errors and warnings of an input-variable check, one per line. It stays
// on top so that it can be read while the input dialog asks again; it has
// no logic of its own: its users fill, show, hide and free it.
class TfmErrWarn : public QWidget
{
    Q_OBJECT
public:
    explicit TfmErrWarn(QWidget *owner = nullptr);

    // The lines in place of the earlier ones, so nothing stale is shown.
    void SetLines(const QStringList &lines);
    QStringList Lines() const;
    // The lines joined by line breaks.
    QString Text() const;

    QListWidget *lbTeated = nullptr;
};
