#pragma once

#include "common/shell/calendar.h"
#include "platform/rtl/datetime.h"

#include <QDate>
#include <QDialog>
#include <QList>
#include <QSet>
#include <QStringList>
#include <functional>
#include <memory>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class TMonthCalendarFix;
class TmunLanguage;
namespace db
{
class Database;
class DataSet;
class DataSetModel;
class Query;
class Transaction;
}

// Small modal dialogs that many windows use: the calendar, the long-text
// editor, one-line input and password questions and the company parameter
// editor. All of them are shown through ui::execModal.

// --- holidays ----------------------------------------------------------------

// Appends the public holidays of the open company's country from first to
// last to the list and answers how many. The main data module installs it
// when it is made (the shell cannot reach the data module itself); without
// one no day is a holiday. Raising is allowed: the calendar reports it.
using HolidayProvider = std::function<int(QList<QDate> &dates, const QDate &first, const QDate &last)>;
HolidayProvider SetHolidayProvider(HolidayProvider provider);

// --- calendar -------------------------------------------------------------------

class TdlgCalendar : public QDialog
{
    Q_OBJECT
public:
    // The calendar for the caller's date, written back on OK as a whole day.
    TdlgCalendar(QWidget *owner, rtl::TDateTime &date);
    // The same window without a target.
    explicit TdlgCalendar(QWidget *owner);

    TMonthCalendarFix *MonthCalendar1 = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // Holidays read so far, and which years they cover.
    QList<QDate> Holidays;
    bool YearLoaded(int year) const { return m_loadedYears.contains(year); }

    // The date the calendar shows.
    QDate ShownDate() const;
    void SetShownDate(const QDate &date);

    // The key handler shared by the form and the calendar; a consumed key
    // comes back as 0.
    void FormKeyDown(QObject *sender, int &key, Qt::KeyboardModifiers shift);
    void MonthCalendar1GetMonthInfo(QObject *sender, quint16 year, quint16 month, quint32 &monthBoldInfo);

    void accept() override;

protected:
    void keyPressEvent(QKeyEvent *e) override;

private:
    void build();
    void loadYear(int year);

    rtl::TDateTime *m_target = nullptr;
    QSet<int> m_loadedYears;
};

// The same day one month (or, with wholeYear, one year) later or earlier; a
// day the target month lacks is lowered until it fits.
QDate ShiftDateByMonths(const QDate &date, int months);

// --- long text ---------------------------------------------------------------------

class TdlgTextEdit : public QDialog
{
    Q_OBJECT
public:
    explicit TdlgTextEdit(QWidget *owner = nullptr);

    QPlainTextEdit *memText = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    bool WantReturns = true;
    bool WantTabs = true;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
};

// True after OK, the text then holding what was typed; without line breaks
// accepted every break becomes one blank, without tabs every tab.
bool ShowTextEditDialog(QString &text, const QString &caption, bool acceptLineBreaks, bool acceptTabs);
// The same for the text of an edit control; a data-aware edit gets the text
// through its field (its record is put into edit state first).
bool EditTextInDialog(QWidget *control, const QString &caption, bool acceptLineBreaks, bool acceptTabs);

// --- one-line questions ------------------------------------------------------------

// True after OK, the text then holding what was typed (at most 255
// characters); on Cancel the text is unchanged.
bool MyInputQuery(const QString &caption, const QString &prompt, QString &value);
bool MyPasswordQuery(const QString &caption, const QString &prompt, QString &value);

// --- company parameters --------------------------------------------------------------

// Edits the company's free name/value parameters (the rows of SETUP_PARAMS).
// Read-only unless the user may change them. "OK" posts the row being edited
// and commits, "Cancel" rolls back everything since the last commit; the
// transaction stays open either way.
class TfmSetupParams : public QDialog
{
    Q_OBJECT
public:
    // Over the company database: the editor's own dataset quSetupParams,
    // SETUP_PARAMS ordered by PARAM_NAME, on its own transaction
    // trSetupParams (read committed, waiting for locks); a new row takes
    // PARAM_ID from the generator PARAM_ID_GEN.
    TfmSetupParams(QWidget *owner, db::Database *company, bool readOnly);
    // Over the caller's dataset, which runs on the transaction given (none
    // for a memory table).
    TfmSetupParams(QWidget *owner, db::DataSet *params, db::Transaction *transaction, bool readOnly);
    ~TfmSetupParams() override;

    // Made by the company-database constructor only; null otherwise.
    std::unique_ptr<db::Transaction> trSetupParams;
    std::unique_ptr<db::Query> quSetupParams;

    QTableView *DBGrid1 = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btLisa = nullptr;
    QPushButton *btKustuta = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    void btLisaClick();
    void btKustutaClick();
    void btOkClick();
    void btCancelClick();

    void reject() override;

    // Parameters that hold a secret (an access phrase of an outside
    // service): their value is shown masked; only when editable may the
    // user type a new one, without seeing it, or rename, delete or add such
    // a row. Called before the editor is shown.
    void SetSecretParams(const QStringList &names, bool editable);
    bool IsSecretRow() const;

private:
    void build();

    db::DataSet *m_params = nullptr;
    QStringList m_secretParams;
    bool m_secretsEditable = false;
    db::Transaction *m_transaction = nullptr;
    db::DataSetModel *m_model = nullptr;
    bool m_readOnly;
};
