#pragma once

#include "common/shell/owncontrols.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <functional>

class QButtonGroup;
class QRadioButton;

// The data-aware controls beside the edits of owncontrols.h: a check box, a
// memo, a radio group, a list of words and a label. Unlike the edits, each
// of them writes the user's choice into its field at once, putting the
// record into edit state, so nothing waits for the form's save and
// UpdateDataControls has nothing to collect from them. A choice the record
// cannot take (no field, a read-only link or dataset, a refused value) is
// shown as an error where the field raised one, and the control shows the
// field again. The controls are enabled (the memo writable) only while their
// field could be changed.

// What the data-aware controls of this file share: the link to the field,
// the guard that keeps showing the field from counting as a choice, and the
// storing of a choice.
class TDBControlPart
{
public:
    TDBControlPart(const TDBControlPart &) = delete;
    TDBControlPart &operator=(const TDBControlPart &) = delete;

    void setDataSource(db::DataSet *dataSet);
    // The data source and the field at once.
    void setDataSource(db::DataSet *dataSet, const QString &field);
    db::DataSet *DataSource() const { return m_link.DataSource(); }
    void setDataField(const QString &name);
    QString DataField() const { return m_link.DataField; }
    void setReadOnlyLink(bool on);
    db::Field *Field() const { return m_link.Field(); }

protected:
    TDBControlPart();
    virtual ~TDBControlPart();

    // Shows the field's value; runs with Showing() set.
    virtual void showField() = 0;
    // The field could or could not be changed now.
    virtual void followEditing(bool canModify) = 0;

    // Stores a choice of the user through store, with the record in edit
    // state; nothing while the field is being shown.
    void storeChoice(const std::function<void(db::Field &)> &store);
    bool Showing() const { return m_showing; }
    void refresh();
    TFieldDataLink m_link;

private:
    bool m_showing = false;
};

// A check box over a field that holds one value when ticked and another when
// cleared ("1" and "0" unless set otherwise); any other value, or none,
// shows cleared.
class TDBCheckBox : public QCheckBox, public TDBControlPart
{
    Q_OBJECT
public:
    explicit TDBCheckBox(const QString &caption = QString(), QWidget *parent = nullptr);

    QString ValueChecked = QStringLiteral("1");
    QString ValueUnchecked = QStringLiteral("0");

    // A record being edited whose field is still empty takes what the box
    // shows, as a new record whose box the user left alone must.
    void StoreShownWhenEmpty();

protected:
    void showField() override;
    void followEditing(bool canModify) override;
};

// A memo that holds at most as many characters as its text column. Emptied,
// it clears the field, or stores the empty text when the column must have a
// value.
class TDBMemo : public QPlainTextEdit, public TDBControlPart
{
    Q_OBJECT
public:
    explicit TDBMemo(QWidget *parent = nullptr);

    // The column's size once the field is shown; 0 means no limit.
    int MaxLength = 0;

protected:
    void showField() override;
    void followEditing(bool canModify) override;

private:
    void userTyped();
};

// Radio buttons in a titled group, one for each stored value: Values in the
// order of the items, their own positions ("0", "1", ...) when not given. A
// value that is no item's checks none.
class TDBRadioGroup : public QGroupBox, public TDBControlPart
{
    Q_OBJECT
public:
    TDBRadioGroup(const QString &caption, const QStringList &items, const QStringList &values = {},
        QWidget *parent = nullptr);

    QList<QRadioButton *> Items;
    const QStringList &Values() const { return m_values; }

    // The item of the stored value, -1 when none.
    int ItemIndex() const;
    // Chooses the item as a click on it would.
    void ChooseItem(int index);
    // The items in that many columns, row by row (one column at first).
    void SetColumns(int columns);

protected:
    void showField() override;
    void followEditing(bool canModify) override;

private:
    QButtonGroup *m_buttons = nullptr;
    QStringList m_values;
};

// A drop-down list of the words a field shows for its codes: the choice is
// written as the field's text, so the field's own handler turns the word
// into its code; the empty word clears the field.
class TDBWordBox : public QComboBox, public TDBControlPart
{
    Q_OBJECT
public:
    explicit TDBWordBox(const QStringList &words, QWidget *parent = nullptr);

    // Chooses the word as the user would.
    void ChooseWord(const QString &word);

protected:
    void showField() override;
    void followEditing(bool canModify) override;

private:
    void chosen(int index);
};

// A field's text, shown and not edited.
class TDBText : public QLabel, public TDBControlPart
{
    Q_OBJECT
public:
    explicit TDBText(QWidget *parent = nullptr);

protected:
    void showField() override;
    void followEditing(bool canModify) override;
};
