#pragma once

#include <QDialog>
#include <QString>

class QLineEdit;
class QTableView;

// The one-line popup over a grid: what is typed moves the grid's dataset to
// the first row whose value in the grid's selected column begins with it.
// Enter and Esc close it; the row reached stays current either way.
class TfQuickSearch : public QDialog
{
    Q_OBJECT

public:
    // typed: the first character (may be empty), already in the edit.
    TfQuickSearch(QWidget *owner, const QString &typed, QTableView *grid);

    QLineEdit *Edit1 = nullptr;

    void Edit1Change();
    // The character to put into the edit for a typed one: the same, the
    // separator a date or number column wants, or a null character when the
    // key closed the popup.
    QChar Edit1KeyPress(QChar key);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QTableView *m_grid;
};

// Opens the popup modally for a character typed on the grid when the
// grid's selected column can be searched by it: a printable character over
// a field of the grid's dataset that is neither boolean, memo, blob nor
// looked up, and that the field takes (a number or date column only digits,
// signs and separators). True when the key was taken.
bool OpenQuickSearch(QWidget *owner, QTableView *grid, const QString &typed);
