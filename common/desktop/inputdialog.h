#pragma once

#include "common/journal/kanne.h"

#include <QDialog>

#include <functional>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

namespace db
{
class Transaction;
}

// Rows of an edit and a lookup button addressed by a variable index: the
// edit "edEdit<i>" and the button "btLookup<i>" in the panel "pnData<i>",
// both tagged with i. Looks values up on demand and on leaving a field and
// checks and formats a value on leaving a field. Descendants say what each
// index is through the virtual questions below.
class TfmContInputBase : public QDialog
{
    Q_OBJECT
public:
    explicit TfmContInputBase(QWidget *owner = nullptr);

    virtual void DoLookup(
        int kind, const QString &text, QString &key, bool showList, QString &name, int account);
    virtual int GetLookupKind(int index);
    virtual int GetLookupAccount(int index);
    virtual bool IsLookupForced(int index);
    virtual int GetValueType(int index);
    virtual void SetLookupResult(QLineEdit *edit, const QString &key, const QString &name) = 0;
    // False when the user declined the value (nothing to show); a value that
    // cannot be formatted raises.
    virtual bool FormatValue(QLineEdit *edit, int valueType, QString &out, const QString &typed);

    QLineEdit *EditOf(int index) const;
    QPushButton *LookupButtonOf(int index) const;
    static int IndexOf(const QObject *control);

    // The lookup of the row; fromButton shows the list even when the text
    // names one record.
    void Lookup(int index, bool fromButton);
    // What leaving the row's edit does: a lookup of typed text, else the
    // value formatted in place. Raises when the value cannot be formatted.
    void EditExit(int index);
    // Whether the date lies within warnDays of today, asking the user when
    // it does not.
    bool CheckDateRange(rtl::TDateTime date);
    // A typed date written back in the short date format, so that the field
    // shows every date in one form; empty for an empty text. A text that is
    // no date raises "'<text>' ei ole sobiv väärtus kuupäevale" with the text
    // as typed.
    QString CheckDateText(const QString &text) const;

    bool keepText = false; // values stay as typed: no lookups on exit, no date conversion
    QString dateSeparators;
    int warnDays = 365; // negative: no date range warning
    bool hiddenKept = false;

protected:
    // Text reading and writing in keepText mode.
    virtual QString ReadEditText(QLineEdit *edit);
    virtual void WriteEditText(QLineEdit *edit, const QString &key, const QString &name);
    // A row for the index at the end of the rows.
    void AddRow(int index, const QString &caption, bool required, bool hasLookup);
    bool eventFilter(QObject *watched, QEvent *event) override;

    QFrame *pnTop = nullptr;
    QLabel *lbKandeNr = nullptr;
    QVBoxLayout *rowsLayout = nullptr;
    QFrame *pnBottom = nullptr;
    int rowCount = 0;

private:
    void lookupClicked();
    bool FExiting = false;
};

// The dialog of a posting description's input variables: one row per
// visible variable, typed, looked up and checked values written back into
// the variables; its modal result tells the entry engine what to do next.
class TfmContInput : public TfmContInputBase
{
    Q_OBJECT
public:
    TfmContInput(QWidget *owner, db::Transaction *transaction, TContInpVars *vars);
    // Without a variable list the dialog has nothing to ask.
    explicit TfmContInput(QWidget *owner);

    void DoLookup(
        int kind, const QString &text, QString &key, bool showList, QString &name, int account) override;
    int GetLookupKind(int index) override;
    int GetLookupAccount(int index) override;
    bool IsLookupForced(int index) override;
    int GetValueType(int index) override;
    void SetLookupResult(QLineEdit *edit, const QString &key, const QString &name) override;
    bool FormatValue(QLineEdit *edit, int valueType, QString &out, const QString &typed) override;

    // Retry mode asks again after failed checks: no "save and new", the
    // entry number left out (0).
    int Ask(bool retry, int kandeNr);
    // Every visible variable from its edit; false after showing the
    // failures together ("Leiti vead").
    bool CheckValues(TContInpVars *vars);

    QPushButton *btSalvJaUus = nullptr;
    QPushButton *btSalvestaJaLopeta = nullptr;
    QPushButton *btLopeta = nullptr;
    QPushButton *BitBtn1 = nullptr;

private:
    void BuildControls();
    ContInpVar *Var(int index) const;
    void finish(int result);

    TContInpVars *FVars = nullptr;
    db::Transaction *FTransaction = nullptr;
};

namespace desktop
{
// Installs the input dialog and the errors and warnings window as the
// windows of the journal engine's automatic entry from a transaction kind,
// beside the entry window's showing and correcting, which the engine takes
// in the same installation.
void InstallEntryDialogs(std::function<void(TdmKanne &)> naita = {},
    std::function<void(TdmKanne &, int tulemus, const QString &info)> paranda = {});
} // namespace desktop
