#pragma once

#include "common/exchange/expseparators.h"
#include "platform/ui/uiservice.h"

#include <QChar>
#include <QDialog>
#include <QListWidget>
#include <QString>
#include <functional>
#include <memory>
#include <vector>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QPushButton;
class QSplitter;
class QWidget;
class TmunLanguage;

// The dialogs in which the user chooses, before a text or print export runs,
// which tables and columns go out and, for the text export, where to and with
// which separators. The export modules keep one dialog each and reuse it, so
// the user's ticks and column order survive until the module refills it.

// One column item of the column list.
struct TExpColumnInfo {
    QString Caption; // shown, and written as the column title
    QString FieldName;
    QString DisplayName; // the text export finds the field by it
    int GroupIndex = 0; // the table's place in the module's registration table
    bool Ticked = false; // the initial tick
};

// The column list: a check list whose column items are dragged into a new
// order within their own table; the table's header items stay put.
class TExpColumnList : public QListWidget
{
public:
    explicit TExpColumnList(QWidget *parent);

    // The column behind a row; none for a header row or a row out of range.
    TExpColumnInfo *ColumnAt(int row) const;
    // Whether the column at from may be dropped onto the row to: both column
    // items of one table, and not the same item.
    bool CanDropOn(int from, int to) const;
    // Moves the column at from to the place of the row to; false when the
    // drop is refused.
    bool DropColumn(int from, int to);

protected:
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    int targetRow(const QDropEvent *event) const;
};

class TfmBaasTxtExportSetup : public QDialog
{
    Q_OBJECT
public:
    explicit TfmBaasTxtExportSetup(QWidget *owner = nullptr);
    ~TfmBaasTxtExportSetup() override;

    // Tags of the popup commands.
    enum PopupTag { ptTickAll = 1, ptUntickAll = 2, ptInvert = 3 };

    QWidget *panTop = nullptr; // the derived dialogs' choices
    QWidget *panColumns = nullptr;
    QLabel *lblTables = nullptr;
    QCheckBox *cbGroupLineBreaks = nullptr;
    QSplitter *Splitter1 = nullptr;
    QListWidget *lbGroups = nullptr;
    TExpColumnList *lbColumns = nullptr;
    QMenu *popColumns = nullptr;
    QWidget *panBottom = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // The folder the file dialog opens in; the module sets it before every
    // showing.
    QString InitialDir;

    void AddGroup(const QString &title, int groupIndex, bool ticked, bool enabled);
    void AddColumn(const QString &caption, const QString &fieldName, const QString &displayName,
        int groupIndex, bool ticked);
    void ClearLists();

    // The table-choice rule: only the columns of the lowest ticked table and
    // of the tables above it may be chosen. The module runs it once after
    // filling; ticking a table runs it again.
    void lbGroupsClickCheck();

    // Called by OK; the dialog closes only when it answers true.
    virtual bool CheckSettings();

    // The popup commands on the column item at the point where the menu was
    // opened (lbColumns' coordinates).
    void OpenColumnsPopup(const QPoint &pos);
    void popColumnsClick(int tag);

    // Read by the module after the user confirmed.
    int GroupCount() const;
    int GroupIndexAt(int row) const;
    bool GroupTicked(int row) const;
    // The column items in the list's order, each with its tick and state.
    struct ColumnChoice {
        const TExpColumnInfo *Info = nullptr;
        bool Ticked = false;
        bool Enabled = false;
    };
    std::vector<ColumnChoice> Columns() const;

    void accept() override;

protected:
    // Built in the base so that the derived dialogs only add their own.
    QWidget *makeBottomButtons();

private:
    void applyToGroup(int row, int tag);

    std::vector<std::unique_ptr<TExpColumnInfo>> m_columns;
    QPoint m_popupPoint;
    bool m_filling = false;
};

// What the text setup asks of the module that owns it.
class TTxtExportSetupModule
{
public:
    virtual ~TTxtExportSetupModule() = default;
    // Lets the user change the separators of the module's export.
    virtual void EditSeparators() = 0;
};

class TfmTxtExportSetup : public TfmBaasTxtExportSetup
{
    Q_OBJECT
public:
    TfmTxtExportSetup(QWidget *owner, TTxtExportSetupModule *module);

    QLabel *lblDestFileName = nullptr;
    QLineEdit *edDestFileName = nullptr;
    QPushButton *btnSelectFileName = nullptr;
    QCheckBox *cbAddToFileEnd = nullptr;
    QCheckBox *cbCopyToClipBoard = nullptr;
    QPushButton *btFormatSettings = nullptr;
    ui::FileRequest SaveDialog1;

    TTxtExportSetupModule *Module() const { return m_module; }

    bool CheckSettings() override;
    void cbCopyToClipBoardClick();
    void btnSelectFileNameClick();
    void btFormatSettingsClick();

private:
    TTxtExportSetupModule *m_module = nullptr;
};

class TfmTxtPrintExportSetup : public TfmBaasTxtExportSetup
{
    Q_OBJECT
public:
    explicit TfmTxtPrintExportSetup(QWidget *owner = nullptr);

    QPushButton *btPrinter = nullptr;

    // The printer setup of the report the print module builds; empty when no
    // report is attached, and "Printer" is then hidden.
    std::function<void()> ReportPrinterSetup;

    void btPrinterClick();

protected:
    void showEvent(QShowEvent *event) override;
};

class TdlgTxtExpSeparators : public QDialog
{
    Q_OBJECT
public:
    TdlgTxtExpSeparators(QWidget *owner, TTxtExpSepSettings &settings);

    QComboBox *cbThousandSep = nullptr;
    QComboBox *cbDecimalSep = nullptr;
    QComboBox *cbDateSep = nullptr;
    QComboBox *cbTimeSep = nullptr;
    QComboBox *cbFieldSep = nullptr;
    QComboBox *cbStringSep = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    TmunLanguage *munLanguage1 = nullptr;

    // Writes the choices into the record and closes with OK.
    void accept() override;

private:
    void readSettings();

    TTxtExpSepSettings &m_settings;
};

// Shows the separators dialog on the record; true when the user confirmed,
// the record then holding the new separators.
bool EditTxtExpSeparators(QWidget *owner, TTxtExpSepSettings &settings);
