#pragma once

#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QDialog>
#include <QString>

class QPushButton;
class QTableView;
class TdmMainData;
class TmunLanguage;
namespace db
{
class DataSetModel;
}

// "Perioodide lukustamine": the lock date of every module the open company
// uses (FIR_LUKK of the common database), one row each. A lock moves only
// for a user with the rights of the main data module's CheckLockRights, a
// lock moved back needs an explanation, and the finance lock never passes
// the lock of an add-on module the company uses. Every saved row is
// committed at once in the window's own transaction, which does not wait
// for locks, after the company database's own copy of the lock (which its
// triggers keep against every writer); OK reloads the main data module's
// cached lock dates.
class TfmFirPerLukust : public QDialog
{
    Q_OBJECT

public:
    // Over the program's main data module unless one is given; the rows are
    // read at once.
    explicit TfmFirPerLukust(QWidget *owner = nullptr, TdmMainData *mainData = nullptr);
    // Only the row of one module (a program that locks only its own). The
    // finance lock is then read once, here, so that the module still cannot
    // be locked before it.
    TfmFirPerLukust(QWidget *owner, TdmMainData *mainData, int onlyModule);
    ~TfmFirPerLukust() override;

    db::Transaction trFirLukk;
    db::Query quFirLukk;

    QTableView *DBGrid1 = nullptr;
    db::DataSetModel *DBGrid1Model = nullptr;
    QPushButton *btOk = nullptr;
    QPushButton *btCancel = nullptr;
    QPushButton *btMuuda = nullptr; // hidden and disabled
    TmunLanguage *munLanguage1 = nullptr;

    // The one way a new lock date reaches the current row, typed or picked:
    // refuses a date that breaks the order of the finance and add-on locks
    // or that the user may not set, else puts the row into edit state and
    // stores the date.
    void SetLockDate(const QDate &date);

    // --- handlers
    void btOkClick();
    void btCancelClick();
    // The calendar on the row's lock date, or on the last day of the
    // previous month for a row without one.
    void DBGrid1EditButtonClick();
    void quFirLukkAfterOpen();
    void quFirLukkBeforeEdit();
    void quFirLukkBeforeInsert();
    void quFirLukkBeforePost();
    void quFirLukkAfterPost();
    static QString quFirLukkMOODULI_IDGetText(const TdmMainData &mainData, int module);
    void quFirLukkLUKUS_KUNISetText(const QString &text);

    // What the window keeps while it is open (read by the tests, too).
    QDate PreviousLockDate; // of the row being edited, when its edit began
    QDate MainLockDate; // of the finance row
    QDate EarliestAddOnLockDate; // null when an add-on row has none
    int AddOnModuleCount = 0;

    void done(int result) override;

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void build();
    void buildQuery();
    // Walks the rows for the finance lock and the earliest add-on lock.
    void noteLockDates();
    int currentModule() const;
    // Posts a row being edited; a refused post raises.
    void postPending();
    void endTransaction();
    void followGridRow(int row);
    // The company database's copy of the module's lock put back to the
    // date the edit began with, after a save that did not go through.
    void restoreCompanyLockCopy(int module);

    TdmMainData *m_dm = nullptr;
    int m_onlyModule = -1;
    QDate m_storedMainLockDate;
};

namespace registers
{
// "Perioodide lukustamine" from the menu: the window over the program's main
// data module, modal; an error while it opens is shown and nothing opens.
void ShowFirPerLukust(QWidget *owner);
} // namespace registers
