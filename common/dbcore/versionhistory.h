#pragma once

#include "common/dbcore/updatecheck.h"

#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>
#include <vector>

class QCheckBox;
class QFrame;
class QPainter;
class QPushButton;
class QRect;
class QTableWidget;

namespace db
{
class DataSet;
}

// The public change history of the running program, read from PUBLIC_CHANGES
// of the update database: shown after an update ("update_done") with the
// changes of the new version, and from the about box with the whole history.

// VersionStr followed by " (", the date of VERSION_DATETIME in the short
// date format, and ")"; at most 40 characters.
QString VersionStrDate(const db::DataSet &history);

// What the history print shows: one group per version, headed by
// VersionStrDate, with the change texts as single lines.
struct TVersionHistoryPrint {
    struct Group {
        QString Heading;
        QStringList Lines;
    };
    QString Title;
    QList<Group> Groups;
};
// Reads an open history dataset from its first row to its last.
TVersionHistoryPrint BuildVersionHistoryPrint(db::DataSet &history, const QString &title);

// The report engine shows the print's preview through the handler set
// here; the print button is enabled only while one is set.
using TVersionHistoryPrinter = std::function<void(const TVersionHistoryPrint &)>;
void SetVersionHistoryPrinter(TVersionHistoryPrinter printer);

// The history window: one column of word-wrapped rows, a bold heading row
// per version. One instance at a time (fmVersAjalugu); it frees itself when
// closed, and its destruction frees dmUpdater when one is still there.
class TfmVersAjalugu : public QDialog
{
    Q_OBJECT
public:
    // The check box starts as the opposite of latestOnly; with loadAtOnce
    // the history is read at once.
    TfmVersAjalugu(QWidget *owner, bool latestOnly, bool loadAtOnce, const QString &title);
    ~TfmVersAjalugu() override;

    // Fills the grid; false when there is nothing to show or reading failed.
    bool LoadHistory(bool latestOnly);

    QFrame *Panel1 = nullptr;
    QPushButton *btPrint = nullptr;
    QCheckBox *cbNaitaKoikVersioonid = nullptr; // ticked: the whole history
    QTableWidget *StringGrid1 = nullptr;

    bool IsHeadingRow(int row) const;
    QString RowText(int row) const;

    void btPrintClick();
    void cbNaitaKoikVersioonidClick();
    void StringGrid1DrawCell(QPainter &painter, const QRect &rect, int row) const;
    // The column takes the grid's new client width and every row is
    // measured again.
    void FormResize();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void addRow(const QString &text, bool heading);
    void measureRows();
    int rowHeight(int row) const;

    QString m_title;
    std::vector<bool> m_heading;
    bool m_firstRowFree = true;
    bool m_resizing = false;
};

extern TfmVersAjalugu *fmVersAjalugu;

// Shows the window (made and loaded when there is none; reloaded when its
// check box does not match). With nothing to show the window is not shown,
// and for the whole history "Pole midagi näidata" says so.
void ShowVersionHistory(bool latestOnly, const QString &title);
