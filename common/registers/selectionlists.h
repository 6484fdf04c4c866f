#pragma once

#include "common/shell/listbaas.h"

#include <QDialog>
#include <QString>

class QLabel;
class QListWidget;
class QPushButton;
class QSplitter;
class QTableView;
class QWidget;
namespace db
{
class DataSet;
class DataSetModel;
} // namespace db

// The simple choice list over a dataset the caller holds (and keeps: the
// list neither closes nor frees it), with an optional detail grid below.
// It opens the datasets that are closed, stands on the given key, sorts by
// a clicked title and searches by what is typed on the grid. After OK the
// caller reads ResultCode (the key field's value) and ResultName.
class TfmLihtValikuList : public TfmListBaas
{
    Q_OBJECT

public:
    // settingsSection empty: the window's layout is neither loaded nor
    // saved. With locate the list stands on the row whose key is searchText.
    TfmLihtValikuList(QWidget *owner, db::DataSet *listDataSet, const QString &caption,
        const QString &keyFieldName, const QString &nameFieldName, const QString &searchText, bool locate,
        const QString &settingsSection, db::DataSet *detailDataSet = nullptr,
        const QString &detailCaption = QString());

    // True when the current row has the key already (trimmed, in any
    // case) or a row with it was found; an empty text is true.
    bool LocateKey(const QString &searchText);

    void StoreSelection() override;
    void AcceptSelection() override;
    void RegisterSortSettings() override;
    QString GetSettingsSection() override;
    bool ResearchOnSort() override;
    // A title click sorts through the dataset's select.
    void SortByField(const QString &fieldName) override;

    // Ctrl+A sorts by the selected column; the key goes on to the grid.
    void DBGrid1KeyDown(int key, Qt::KeyboardModifiers shift);
    // A typed character opens the quick search; true when it took the key.
    bool DBGrid1KeyPress(const QString &typed);
    void FormClose();

    QWidget *panDetailid = nullptr;
    QLabel *panDetailCaption = nullptr;
    QTableView *dgrDetailid = nullptr;
    db::DataSetModel *dsDetailid = nullptr;
    QSplitter *splDetailid = nullptr;

    QString SettingsSection() const { return m_settingsSection; }
    QString KeyFieldName() const { return m_keyField; }
    QString NameFieldName() const { return m_nameField; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The dialog hides when it ends, whatever ended it.
    void hideEvent(QHideEvent *event) override;
    bool ShowsDetail() const { return m_detail != nullptr; }

private:
    void sortByColumn(int column);

    QString m_settingsSection;
    QString m_keyField;
    QString m_nameField;
    db::DataSet *m_detail = nullptr;
};

// The simple list with a second accepting button: "Ü&hele" closes with OK
// and the current row's code (empty for an empty list), "&Kõigile" with
// ui::mrAll and nothing chosen. Callers may retitle both.
class TfmValikuListYksKoik : public TfmLihtValikuList
{
    Q_OBJECT

public:
    TfmValikuListYksKoik(QWidget *owner, db::DataSet *listDataSet, const QString &caption,
        const QString &keyFieldName, const QString &nameFieldName, const QString &searchText, bool locate,
        const QString &settingsSection);

    void AcceptSelection() override;
    void btAllClick();

    QPushButton *btAll = nullptr;
};

// Ticks several entries of a list the caller fills into CheckListBox1 (as
// checkable items); OK needs a ticked entry unless AllowNone is set.
class TdlgValiMitu : public QDialog
{
    Q_OBJECT

public:
    explicit TdlgValiMitu(QWidget *owner = nullptr);

    bool AllowNone = false;

    // Adds an entry with its tick.
    void AddItem(const QString &text, bool ticked = false);
    bool Checked(int index) const;
    void SetChecked(int index, bool ticked);
    int Count() const;

    void btOkClick();

    QListWidget *CheckListBox1 = nullptr;
    QWidget *Panel2 = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
};

namespace registers
{

// Installs the simple choice list as registers::Links().LihtValikuList, the
// quick search of the shell's grids and the sorting of the shell's database
// lists and reports through their selects; the program calls it once at
// start-up. Remove undoes it.
void InstallSelectionLists();
void RemoveSelectionLists();

} // namespace registers
