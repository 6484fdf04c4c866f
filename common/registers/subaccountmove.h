#pragma once

#include "platform/db/memtable.h"

#include <QObject>
#include <QString>

namespace db
{
class Transaction;
}

// Puts an account's sub-accounts into the numbering of the sub-account group
// the account has just been given: accounts of one group share one
// numbering, so that a partner has the same sub-account number under each of
// them. Each sub-account is matched by name with the group's other
// sub-accounts and renamed, renumbered or merged into the one that already
// carries the group's number.
//
// The journal rows and the other rows that name a sub-account follow it to
// its new number, whatever the state of their entry, except in a locked
// period: an account whose sub-accounts with rows of a locked period would
// have to change their numbers is refused, with the period named, before
// anything changes. The whole move is one unit of work: a failure takes back
// everything it did, also inside the caller's transaction.
class TdmAllkMassOper : public QObject
{
    Q_OBJECT

public:
    // What the plan does with one sub-account (the plan's ACTION).
    enum Action { NONE = 0, MUUDA_NIMI = 1, YLEMINEK = 2, UUS_NR = 3, KONFLIKT = 4 };

    explicit TdmAllkMassOper(QObject *owner = nullptr);
    ~TdmAllkMassOper() override;

    // The plan: one row per sub-account of the account being moved.
    db::MemTable tamAllkAKGVahe;

    // The display text of an action ("NONE", "MUUDA_NIMI", ...; "?" for
    // another value).
    static QString ActionText(int action);

    // Moves the account from the old group into the new one in the
    // transaction (started here, and then committed or rolled back here,
    // when it is not active). False after an error of the matching or of
    // the changes, which is shown when showMessages and written into
    // errorText when given; errors of reading the account and the group
    // reach the caller.
    bool MoveAccountToGroup(const QString &account, int oldGroup, QString *errorText, bool showMessages,
        db::Transaction *transaction, int newGroup);
    // Applies the plan to the account's sub-accounts.
    void ApplyPlan(
        const QString &account, int newGroup, db::Transaction *transaction, int groupMax, int accountMax);
    // A plan row: with a target (number above 0) the sub-account goes to it
    // or takes its name; without one it keeps its number unless flagged as
    // taken in the group.
    void AddPlanRow(int oldNumber, const QString &oldName, bool numberInGroup, const QString &targetName,
        int targetNumber);
    // The last number handed out of the group (group above 0,
    // ALLKONTO_GR_NUMBRID) or of the account without a group
    // (ALLKONTO_NUMBRID) becomes lastNumber.
    void SetNumberCounter(int lastNumber, const QString &account, db::Transaction *transaction, int group);

private:
    void createPlanTable();
    // The target of one sub-account of the account, asked from the user
    // when the group has several candidates; false when the user gave up
    // the whole move.
    void planSubAccount(
        const QString &account, int group, db::Transaction &transaction, int number, const QString &name);
};

// The one module of a running move; none between moves.
extern TdmAllkMassOper *dmAllkMassOper;

// Each of these runs in the transaction: when it is not active it is
// started and committed here; otherwise the statements only run in it.
//
// The account's next free sub-account number, 0 when none is given.
int GetNextSubAccountNr(const QString &account, db::Transaction *transaction);
// Gives the account's sub-account a new number, carrying along the rows
// that name it; with mergeCheck, when the account already has the new
// number, the rows go to that sub-account and the old one is deleted. The
// import mappings of the old number are dropped. With rename the moved
// sub-account takes the new name.
void MoveSubAccount(const QString &account, int oldNumber, const QString &newName, bool rename,
    bool mergeCheck, db::Transaction *transaction, int newNumber);
void RenameSubAccount(
    const QString &account, int number, db::Transaction *transaction, const QString &newName);

namespace registers
{
// Makes the move module for one run of MoveAccountToGroup and frees it.
bool RunSubAccountMassOperation(const QString &account, int oldGroup, int newGroup, QString *errorText,
    bool showMessages, db::Transaction *transaction);
// Registers the move with the chart (SetSubAccountMassOperation), for the
// account form and the copy from the general chart.
void InstallSubAccountOperations();
} // namespace registers
