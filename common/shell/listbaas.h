#pragma once

#include "common/shell/listhooks.h"
#include "common/shell/sqltextparam.h"
#include "common/shell/txtexport.h"
#include "platform/rtl/datetime.h"

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class QPushButton;
class QTableView;
class QTimer;
class QKeyEvent;
class QWidget;
class TmunLanguage;
class TSaveCompList;
namespace db
{
class DataSet;
class DataSetModel;
class Transaction;
} // namespace db

class TfmListBaas;

// --- where the search lists keep their settings -------------------------------
//
// The user's preference "Salvesta otsingute parameetrid igale firmale eraldi"
// lives on the preferences window, and the company file name with the main
// data module; both sit above this library, so the programs hand them in at
// start-up. Without a source the preference reads as off and no company file
// is known: the shared settings file is used.
void SetSearchSettingsPerCompanySource(std::function<bool()> source);
bool SearchSettingsPerCompany();
void SetCompanySettingsFileSource(std::function<QString()> source);
QString CompanySettingsFile();

// --- quick search of a grid ----------------------------------------------------------
//
// Typing a character on a list's grid opens the quick-search popup over the
// grid with that character. The popup is a window of the selection lists,
// made above this library, which install it at start-up; until then typing
// on a grid does nothing and the key goes on to the grid.
using TGridQuickSearch = std::function<void(QWidget *owner, const QString &typed, QTableView *grid)>;
void SetGridQuickSearch(TGridQuickSearch popup);
bool HasGridQuickSearch();
// Opens the popup for a typed character of code 32 or above when the grid's
// selected column is a field of the grid's dataset that is neither boolean,
// memo, blob nor looked up, and that takes the character (a number field
// only digits, signs and decimal points). True when the key was taken.
bool GridQuickSearchKeyPress(QWidget *owner, QTableView *grid, const QString &typed);

// "field LIKE 'text'" for a text written as %...% (three characters at
// least), "field CONTAINING('text')" otherwise, empty for an empty text. The
// text is always a quoted literal with its quotes doubled.
QString MakeTextCondition(const QString &fieldExpression, const QString &text);
// The same condition with the text bound as the parameter :paramName instead
// of written into the statement (LIKE or CONTAINING the SqlTextParam), empty
// for an empty text. The caller gives the parameter the text.
QString MakeTextParamCondition(const QString &fieldExpression, const QString &text, const QString &paramName);
// True for a plain SQL identifier (letter, then letters, digits, "_", "$"):
// only such names are put into an ORDER BY.
bool IsPlainSqlIdentifier(const QString &name);

// The base of every modal list and chooser: search controls on Panel1 above
// the grid DBGrid1, OK and Cancel on Panel2 below. After OK the opener reads
// ResultCode and ResultName.
//
// A derived list builds its controls and its dataset in its constructor (the
// dataset goes to the grid through SetDataSet). The steps the old forms ran
// after every constructor (RegisterSortSettings with the derived override,
// LoadSearchSettings, FormCreate) cannot run from a C++ base constructor, so
// they run in AfterConstruction: create lists through NewList<T>(...), which
// calls it, or call it yourself; the first showing calls it when nobody did.
class TfmListBaas : public QDialog
{
    Q_OBJECT

public:
    explicit TfmListBaas(QWidget *owner = nullptr);
    ~TfmListBaas() override;

    template <class T, class... Args> static T *NewList(Args &&...args)
    {
        T *list = new T(std::forward<Args>(args)...);
        list->AfterConstruction();
        return list;
    }
    // Idempotent.
    void AfterConstruction();
    bool Constructed() const { return m_constructed; }

    QString ResultCode;
    QString ResultName;
    TfmListBaas *ParentList = nullptr;

    // --- virtual operations, in the old slot order
    virtual void StoreSelection();
    virtual void DoSearch(QObject *sender);
    virtual void AcceptSelection();
    virtual void RegisterSortSettings();
    virtual void ClearSearch();
    virtual QString GetSettingsSection();
    virtual QString GetSettingsFile();
    virtual void SortByField(const QString &fieldName);
    virtual bool ResearchOnSort();
    virtual bool FillExport(TBaasTxtExport &exporter);
    virtual bool CanExport();
    virtual bool CanPrint();

    void AddSaveControl(QObject *control, const QString &key, const QString &defaultText);
    db::DataSet *GetDataSet() const;
    void SetDataSet(db::DataSet *dataSet);
    void AfterSearch();
    void SearchChanged(QObject *sender = nullptr);
    void SaveSearchSettings();
    void LoadSearchSettings();
    // "ORDER BY [alias.]field ASC|DESC" for the current sort; empty when the
    // sort is not usable (no field, or a field that is no plain name or not
    // one of the grid's), so that a select never gets a broken clause.
    QString GetOrderBy(const QString &alias) const;
    void SetSelectionConfirmed(bool value);
    void ExportToText();
    void PrintList(bool preview);

    bool ResultReady() const { return m_resultReady; }
    bool SelectionConfirmed() const { return m_selectionConfirmed; }
    QString SortedField() const { return m_sortedField; }
    QString SortOrder() const { return m_sortOrder; }
    TSaveCompList &SaveList() const { return *m_saveList; }

    // --- handlers
    void btOkClick();
    virtual void btCancelClick();
    void btPuhastaClick();
    void btOtsiClick();
    void Timer1Timer();
    void btEkspordiClick();
    void btPrintClick();
    void DBGrid1ColumnMoved();
    void DBGrid1MouseDown();
    void DBGrid1TitleClick(int column);
    // Sees every key of the window before the focused control; true when
    // the key was handled.
    virtual bool FormShortCut(QKeyEvent *key);

    // OK and Esc of the dialog go through the list's own handlers, so that
    // whatever closes the window takes the same path as the buttons.
    void accept() override;
    void reject() override;
    // A list shown without execModal (a finder beside the main window, or
    // one in an MDI frame) is sized and placed as the modal ones are.
    void setVisible(bool visible) override;

    // Components, named as the form names them.
    QWidget *Panel1 = nullptr;
    QPushButton *btOtsi = nullptr;
    QPushButton *btPuhasta = nullptr;
    QWidget *Panel2 = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btPrint = nullptr;
    QPushButton *btEkspordi = nullptr;
    QTableView *DBGrid1 = nullptr;
    db::DataSetModel *DBGrid1Model = nullptr;
    QTimer *Timer1 = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

protected:
    // First step of AfterConstruction, before RegisterSortSettings: bases
    // bind what their constructors could not yet reach (the dataset).
    virtual void BeforeAfterConstruction() { }
    // The old OnCreate: runs after the saved search settings were loaded.
    virtual void FormCreate() { }
    // Lays out the search area: derived lists add their controls here.
    QWidget *SearchArea() const { return m_searchArea; }
    // Modal result of the old forms: ends the modal showing with it.
    void SetModalResult(int result);
    // The window boundary: an error of a handler is shown in the "Viga" box
    // and the window goes on.
    static void Guarded(const std::function<void()> &handler);

    bool eventFilter(QObject *watched, QEvent *event) override;
    void showEvent(QShowEvent *event) override;

    bool ColumnMoved = false;

private:
    void sanitizeSort();
    void watchDataSet();
    void unwatchDataSet();
    void syncGridToDataSet();
    void rememberGridFields();

    std::unique_ptr<TSaveCompList> m_saveList;
    QWidget *m_searchArea = nullptr;
    bool m_resultReady = false;
    bool m_selectionConfirmed = false;
    bool m_constructed = false;
    QString m_sortedField;
    QString m_sortOrder;
    QStringList m_gridFields; // of the grid's dataset when it was last open
    int m_observer = 0;
    db::DataSet *m_watched = nullptr;
    std::weak_ptr<const void> m_watchedLife;
    bool m_syncing = false;
};
