#pragma once

#include "common/dbcore/updatecheck.h"

#include <QDialog>
#include <QObject>
#include <QString>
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
namespace report
{
class Band;
class DBText;
class Label;
class Report;
class SysData;
}

// The public change history of the running program, read from PUBLIC_CHANGES
// of the update database: shown after an update ("update_done") with the
// changes of the new version, and from the about box with the whole history.

// VersionStr followed by " (", the date of VERSION_DATETIME in the short
// date format, and ")"; at most 40 characters.
QString VersionStrDate(const db::DataSet &history);

// The print of the history: one report over quVerHistory, A4 portrait, the
// page number after "Leht " and the title in the page header of every page,
// each change on its own wrapped line, and the heading of its version
// (VersionStrDate, bold) above the first change of each version. Heading and
// change are laid out as one band, so a heading never stands alone at the
// foot of a page.
class TfqrVersAjaluguPrint : public QObject
{
    Q_OBJECT
public:
    explicit TfqrVersAjaluguPrint(db::DataSet &history, QObject *owner = nullptr);
    ~TfqrVersAjaluguPrint() override;

    report::Report *QuickRep1 = nullptr; // title "Versiooniajalugu"
    report::Band *PageHeaderBand1 = nullptr;
    report::SysData *QRSysData1 = nullptr; // "Leht " and the page number
    report::SysData *QRSysData2 = nullptr; // the report title
    report::Band *DetailBand1 = nullptr;
    report::Label *qrlVersion = nullptr; // the version heading
    report::DBText *qrdbChangeDescr = nullptr; // CHANGE_DESCR, on one line of blanks

    void DetailBand1BeforePrint(report::Band &sender, bool &printBand);

private:
    db::DataSet &m_history;
    QString m_previousVersion;
};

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
