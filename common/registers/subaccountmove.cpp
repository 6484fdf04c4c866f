/*
 * Renumbers, renames or merges the sub-accounts of an account that changes its group, so that
 * their numbers agree with the new group's. MoveAccountToGroup settles the simple cases by setting
 * a counter; otherwise it has planSubAccount write one row per sub-account into the table
 * tamAllkAKGVahe and then hands that table to ApplyPlan. ApplyPlan repeats passes over a copy of
 * the plan, calling the free operations MoveSubAccount, RenameSubAccount and GetNextSubAccountNr
 * until every row reads NONE. Planning, with its questions to the user, is finished before the
 * first number changes. Planning and applying run inside one savepoint, and the free operations
 * join the transaction that is already running.
 */
#include "common/registers/subaccountmove.h"

#include "common/dbcore/accounts.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/periodlocks.h"
#include "common/registers/registerlinks.h"
#include "common/shell/conversions.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/uiservice.h"

#include <memory>
#include <type_traits>
#include <vector>

TdmAllkMassOper *dmAllkMassOper = nullptr;

namespace
{

// Temporary numbers that break a ring of moves start this far above the
// account's highest number.
constexpr int MoveTemporaryOffset = 500000;

// The rows besides the journal that name a sub-account of one account by
// its number; they go with the sub-account, as its journal rows do. The
// revaluation log keeps the number as text, as it was written.
const char *const MoveLinkedTables[]
    = { "PANGAKONTOD", "LAEK_PROB_MEMO_HEAD", "LAEKUMISE_PROBLEEMID", "VIIVIS_ARVUTATUD" };

// The statements of one of the free operations: in the caller's running
// transaction they only run; otherwise the transaction is started for them
// and committed when they succeed.
template <class Work> auto moveInTransaction(db::Transaction *transaction, Work work)
{
    // Checked before the scope is built, because the scope takes a reference to the transaction.
    if (!transaction) throw EAppError(_(QStringLiteral("Transaktsioon puudub")));
    db::TransactionScope scope(*transaction, db::TransactionScope::Join);
    // A void result cannot be stored in a variable, so the two kinds of work need separate
    // branches. In both, an exception from the work skips the commit and goes on to the caller.
    if constexpr (std::is_void_v<decltype(work(*transaction))>) {
        work(*transaction);
        scope.commit();
    } else {
        auto result = work(*transaction);
        scope.commit();
        return result;
    }
}

// One row of the plan as the passes of ApplyPlan see it.
struct TMovePlanRow {
    // The number the sub-account carries at this moment. It changes with each move, also to a
    // temporary number, so that moveBlocker sees who holds what now and not at the start.
    int current = 0;
    int target = 0; // 0: none
    QString name;
    QString targetName;
    // Doubles as the progress mark: a row that has been dealt with is set to NONE and no longer
    // counts as leaving its number.
    int action = TdmAllkMassOper::NONE;
};

// The sub-account leaves its number in a later step.
bool moveLeaves(const TMovePlanRow &row)
{
    // A UUS_NR row counts as leaving although its target is still 0, since its new number is drawn
    // when its turn comes. A finished row is NONE and stays where it is.
    return row.action == TdmAllkMassOper::UUS_NR
        || ((row.action == TdmAllkMassOper::YLEMINEK || row.action == TdmAllkMassOper::KONFLIKT)
            && row.target != row.current);
}

// The row that holds the number and has yet to leave it; -1 when none.
int moveBlocker(const std::vector<TMovePlanRow> &plan, size_t self, int number)
{
    // A holder that stays is no obstacle: the move onto its number becomes a merge. With 3 going
    // to 7 and 7 staying, the result is -1; with 7 itself going to 9, it is the index of 7's row.
    for (size_t i = 0; i < plan.size(); ++i)
        if (i != self && plan[i].current == number && moveLeaves(plan[i])) return int(i);
    return -1;
}

// Refuses, before anything changes, a sub-account of the account whose
// number would change while rows of a locked period name it: a locked
// period's entries keep what they say. Rows of open periods go with the
// number, whatever the state of their entry.
void refuseLockedRows(const QString &account, int number, db::Transaction &transaction)
{
    // Without the main data there is no lock date to compare with, and the check is passed over.
    if (!dmMainData) return;
    const bool unknown = dmMainData->ModuleLockUnknown[LockModuleFinance];
    const QDate lockDate = dmMainData->ModuleLockDates[LockModuleFinance];
    // A known lock date whose day number is 0 or less means that no period is locked. An unknown
    // one must not end here, because it counts as locking everything.
    if (!unknown && LockDayNumber(lockDate) <= 0) return;

    db::SqlStatement query(&transaction);
    // A lock that could not be read locks every day.
    query.setSQL(unknown ? QStringLiteral("select first 1 H.KANDE_NR from KANDE_READ R\n"
                                          "join KANDE_HEAD H on H.HEAD_ID = R.HEAD_ID\n"
                                          "where R.KONTO_NR = :KONTO_NR and R.ALLKONTO_NR = :ALLKONTO_NR")
                         : QStringLiteral("select first 1 H.KANDE_NR from KANDE_READ R\n"
                                          "join KANDE_HEAD H on H.HEAD_ID = R.HEAD_ID\n"
                                          "where R.KONTO_NR = :KONTO_NR and R.ALLKONTO_NR = :ALLKONTO_NR\n"
                                          "and (H.KANDE_KUUP <= :LUKUS_KUNI or H.DOK_KUUP <= :LUKUS_KUNI)\n"
                                          "order by H.KANDE_KUUP, H.KANDE_NR"));
    // The first row found is enough to refuse. With a known lock date, either date of the entry
    // can lock it, the lock day included: with a lock on day 10, an entry dated day 12 whose
    // document is dated day 9 is locked. The order makes the message name the earliest such entry.
    query.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    query.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(number);
    // The statement for the unknown lock has no such parameter, so it is bound just for the other
    // one.
    if (!unknown) query.ParamByName(QStringLiteral("LUKUS_KUNI")).setAsDate(lockDate);
    query.ExecQuery();
    const bool locked = !query.Eof();
    // Read before Close, while the query still stands on its row.
    const QString entry = locked ? query.AsString(0).trimmed() : QString();
    query.Close();
    if (locked)
        throw EAppError(FillPlaces(_(QStringLiteral("Konto %s allkonto %s numbrit ei saa muuta: kanne %s on "
                                                    "lukustatud perioodis.")),
                            { account, QString::number(number), entry })
            + QLatin1Char(' ') + (unknown ? LockDateUnknownText() : PeriodLockedText(lockDate)));
}

// An Abort gives an empty text, which tells the caller that the exception carries no message of
// its own; MoveAccountToGroup puts a general text in its place.
QString moveErrorText(const std::exception &e)
{
    if (dynamic_cast<const db::Abort *>(&e)) return QString();
    return ui::exceptionText(e).text;
}

} // namespace

// --- the free operations -----------------------------------------------------------------

int GetNextSubAccountNr(const QString &account, db::Transaction *transaction)
{
    return moveInTransaction(transaction, [&](db::Transaction &t) {
        db::SqlStatement query(&t);
        query.setSQL(QStringLiteral("select ALLKONTO_NR from GET_NEXT_AK(:KONTO_NR)"));
        query.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
        query.ExecQuery();
        // No row and a null number both become 0, which ApplyPlan takes as a failure to draw a
        // number.
        const int number = query.Eof() || query.IsNull(0) ? 0 : query.AsInteger(0);
        query.Close();
        return number;
    });
}

// The row in ALLKONTOD goes first, or is left for deletion when merging, then the rows that name
// the number, then the leftovers of the old number. With mergeCheck false, the caller answers for
// newNumber being free in the account, as ApplyPlan does with fresh and temporary numbers. The new
// name is used just when the sub-account keeps its own row; in a merge the receiving one keeps its
// name.
void MoveSubAccount(const QString &account, int oldNumber, const QString &newName, bool rename,
    bool mergeCheck, db::Transaction *transaction, int newNumber)
{
    moveInTransaction(transaction, [&](db::Transaction &t) {
        // Builds one statement with the parameters its text names, so every text passed here must
        // contain :KONTO_NR. The returned pointer lives to the end of the full expression, which
        // is long enough for the ExecQuery chained onto it.
        const auto statement = [&](const QString &sql) {
            auto s = std::make_unique<db::SqlStatement>(&t);
            s->setSQL(sql);
            s->ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
            if (sql.contains(QLatin1String(":VANA_NR")))
                s->ParamByName(QStringLiteral("VANA_NR")).setAsInteger(oldNumber);
            if (sql.contains(QLatin1String(":UUS_NR")))
                s->ParamByName(QStringLiteral("UUS_NR")).setAsInteger(newNumber);
            return s;
        };
        bool merge = false;
        if (mergeCheck) {
            auto exists = statement(QStringLiteral(
                "select 1 from ALLKONTOD where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :UUS_NR"));
            exists->ExecQuery();
            // Two sub-accounts given the same target meet here: with 3 and 5 both going to 7, the
            // first takes the number 7 and the second finds it there and is merged into it.
            merge = !exists->Eof();
            exists->Close();
        }
        if (!merge) {
            auto update = statement(rename
                    ? QStringLiteral("update ALLKONTOD set ALLKONTO_NR = :UUS_NR, ALLKONTO_NIMI = :NIMI\n"
                                     "where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :VANA_NR")
                    : QStringLiteral("update ALLKONTOD set ALLKONTO_NR = :UUS_NR\n"
                                     "where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :VANA_NR"));
            // Cut to 100 characters, the width the name fields of the plan have too.
            if (rename) update->ParamByName(QStringLiteral("NIMI")).setAsString(newName.left(100));
            update->ExecQuery();
            // An old number that the account does not have stops the move before any linked row is
            // touched. The merge path skips this test, as it updates no row here.
            if (update->RowsAffected() == 0) throw EAppError(_(QStringLiteral("Tundmatu allkonto")));
        }
        // The journal rows and links of the old number go with it. The
        // database does not carry them: nothing ties them to ALLKONTOD.
        statement(QStringLiteral("update KANDE_READ set ALLKONTO_NR = :UUS_NR\n"
                                 "where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :VANA_NR"))
            ->ExecQuery();
        // The table name is put into the text with arg, since SQL parameters can stand for values
        // but not for table names. The names come from the fixed list above.
        for (const char *table : MoveLinkedTables)
            statement(QStringLiteral("update %1 set ALLKONTO_NR = :UUS_NR\n"
                                     "where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :VANA_NR")
                          .arg(QLatin1String(table)))
                ->ExecQuery();
        // A bank account linked to both keeps one link.
        statement(QStringLiteral("delete from PANK_AK_VAST V\n"
                                 "where V.KONTO_NR = :KONTO_NR and V.ALLKONTO_NR = :VANA_NR\n"
                                 "and exists (select 1 from PANK_AK_VAST W where W.KONTO_NR = V.KONTO_NR\n"
                                 "  and W.ALLKONTO_NR = :UUS_NR and W.PKONTO_ID = V.PKONTO_ID)"))
            ->ExecQuery();
        // Runs after the delete above, so what is left under the old number has no twin under the
        // new one. Moving 10 to 12 with bank account A linked to both and B linked to 10 drops
        // 10's link to A and carries the link to B over to 12.
        statement(QStringLiteral("update PANK_AK_VAST set ALLKONTO_NR = :UUS_NR\n"
                                 "where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :VANA_NR"))
            ->ExecQuery();
        // In a plain move the row itself took the new number, so nothing is left to delete. In a
        // merge the old row is still there, and goes once its journal rows and links have been
        // moved.
        if (merge)
            statement(
                QStringLiteral("delete from ALLKONTOD where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :VANA_NR"))
                ->ExecQuery();
        statement(
            QStringLiteral("delete from IMP_AK_VAST where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :VANA_NR"))
            ->ExecQuery();
    });
}

// Changes the name and leaves the number and all rows that refer to it alone, which is why
// ApplyPlan asks for no lock check before it. A number the account does not have updates nothing
// and raises no error here, unlike in MoveSubAccount.
void RenameSubAccount(
    const QString &account, int number, db::Transaction *transaction, const QString &newName)
{
    moveInTransaction(transaction, [&](db::Transaction &t) {
        db::SqlStatement update(&t);
        update.setSQL(QStringLiteral("update ALLKONTOD set ALLKONTO_NIMI = :NIMI\n"
                                     "where KONTO_NR = :KONTO_NR and ALLKONTO_NR = :ALLKONTO_NR"));
        update.ParamByName(QStringLiteral("NIMI")).setAsString(newName.left(100));
        update.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
        update.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(number);
        update.ExecQuery();
    });
}

// --- the module ---------------------------------------------------------------------------

TdmAllkMassOper::TdmAllkMassOper(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmAllkMassOper"));
    tamAllkAKGVahe.Name = QStringLiteral("tamAllkAKGVahe");
    createPlanTable();
    // Registers the module, so that RunSubAccountMassOperation uses it instead of making one of
    // its own.
    dmAllkMassOper = this;
}

TdmAllkMassOper::~TdmAllkMassOper()
{
    // Cleared just when it still points here; a module made later has put itself in this place and
    // must stay registered.
    if (dmAllkMassOper == this) dmAllkMassOper = nullptr;
}

void TdmAllkMassOper::createPlanTable()
{
    tamAllkAKGVahe.addField(QStringLiteral("VANA_ALLKONTO_NR"), db::FieldType::Integer);
    tamAllkAKGVahe.addField(QStringLiteral("VANA_ALLKONTO_NIMI"), db::FieldType::String, 100);
    tamAllkAKGVahe.addField(QStringLiteral("UUS_ALLKONTO_NR"), db::FieldType::Integer);
    tamAllkAKGVahe.addField(QStringLiteral("UUS_ALLKONTO_NIMI"), db::FieldType::String, 100);
    tamAllkAKGVahe.addField(QStringLiteral("ACTION"), db::FieldType::SmallInt);
    // The fields are declared before the data set is created from them, and the settings of single
    // fields follow after it.
    tamAllkAKGVahe.CreateDataSet();
    tamAllkAKGVahe.FieldByName(QStringLiteral("VANA_ALLKONTO_NR"))->DisplayLabel
        = QStringLiteral("VANA_ALLK_NR");
    tamAllkAKGVahe.FieldByName(QStringLiteral("UUS_ALLKONTO_NR"))->DisplayLabel
        = QStringLiteral("UUS_ALLK_NR");
    // The number is stored; its name is only shown.
    tamAllkAKGVahe.FieldByName(QStringLiteral("ACTION"))->OnGetText
        = [](const db::Field &field, bool) { return ActionText(field.AsInteger()); };
}

QString TdmAllkMassOper::ActionText(int action)
{
    switch (action) {
    case NONE:
        return QStringLiteral("NONE");
    case MUUDA_NIMI:
        return QStringLiteral("MUUDA_NIMI");
    case YLEMINEK:
        return QStringLiteral("YLEMINEK");
    case UUS_NR:
        return QStringLiteral("UUS_NR");
    case KONFLIKT:
        return QStringLiteral("KONFLIKT");
    default:
        return QStringLiteral("?");
    }
}

// Turns the result of the matching into an action; the flag numberInGroup counts just when there
// is no target. Number 5 with target 8 gives YLEMINEK, whatever the names; target 5 gives NONE for
// the same name and MUUDA_NIMI for another. Without a target, 5 becomes UUS_NR if the group uses 5
// elsewhere, and NONE if not. The names are compared exactly, so a difference in letter case is a
// rename.
void TdmAllkMassOper::AddPlanRow(
    int oldNumber, const QString &oldName, bool numberInGroup, const QString &targetName, int targetNumber)
{
    int action = NONE;
    if (targetNumber > 0)
        action = targetNumber != oldNumber ? YLEMINEK : (targetName == oldName ? NONE : MUUDA_NIMI);
    else
        action = numberInGroup ? UUS_NR : NONE;
    tamAllkAKGVahe.Append();
    tamAllkAKGVahe.FieldByName(QStringLiteral("VANA_ALLKONTO_NR"))->setAsInteger(oldNumber);
    tamAllkAKGVahe.FieldByName(QStringLiteral("VANA_ALLKONTO_NIMI"))->setAsString(oldName);
    // Without a target both fields stay unset, and ApplyPlan works with the target as 0.
    if (targetNumber > 0) {
        tamAllkAKGVahe.FieldByName(QStringLiteral("UUS_ALLKONTO_NR"))->setAsInteger(targetNumber);
        tamAllkAKGVahe.FieldByName(QStringLiteral("UUS_ALLKONTO_NIMI"))->setAsString(targetName);
    }
    tamAllkAKGVahe.FieldByName(QStringLiteral("ACTION"))->setAsInteger(action);
    tamAllkAKGVahe.Post();
}

// Writes the counter by updating its row, or by inserting it when there is none yet. The value is
// set as given, also when it is lower than the stored one, so the caller decides whether the
// counter may move.
void TdmAllkMassOper::SetNumberCounter(
    int lastNumber, const QString &account, db::Transaction *transaction, int group)
{
    // The counters GET_NEXT_AK draws from: the group's, or the account's own
    // when it has no group.
    const auto bind = [&](db::SqlStatement &s) {
        // The same binding serves the select and the write, so both must name the same key: AKG_ID
        // for a group, the trimmed account number for an account without one.
        if (group > 0) {
            s.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(group);
        } else {
            s.ParamByName(QStringLiteral("KONTO_NUMBER")).setAsString(account.trimmed());
        }
    };
    const QString where = group > 0 ? QStringLiteral(" where AKG_ID = :AKG_ID")
                                    : QStringLiteral(" where AKG_ID = 0 and KONTO_NUMBER = :KONTO_NUMBER");
    const QString table
        = group > 0 ? QStringLiteral("ALLKONTO_GR_NUMBRID") : QStringLiteral("ALLKONTO_NUMBRID");
    moveInTransaction(transaction, [&](db::Transaction &t) {
        db::SqlStatement query(&t);
        query.setSQL(QStringLiteral("select LAST_ID from ") + table + where);
        bind(query);
        query.ExecQuery();
        const bool found = !query.Eof();
        const int current = found ? query.AsInteger(0) : 0;
        query.Close();
        // Leaves the work early when there is nothing to write; the transaction scope around it
        // still commits.
        if (found && current == lastNumber) return;
        db::SqlStatement write(&t);
        if (found)
            write.setSQL(
                QStringLiteral("update ") + table + QStringLiteral(" set LAST_ID = :LAST_ID") + where);
        else if (group > 0)
            write.setSQL(QStringLiteral(
                "insert into ALLKONTO_GR_NUMBRID (AKG_ID, LAST_ID) values (:AKG_ID, :LAST_ID)"));
        else
            write.setSQL(QStringLiteral("insert into ALLKONTO_NUMBRID (AKG_ID, KONTO_NUMBER, LAST_ID)\n"
                                        "values (0, :KONTO_NUMBER, :LAST_ID)"));
        bind(write);
        write.ParamByName(QStringLiteral("LAST_ID")).setAsInteger(lastNumber);
        write.ExecQuery();
    });
}

// Finds the target in steps: a single equal name is taken without asking, no similar name means no
// target, and everything else is put to the user. Each way out adds exactly one plan row, except
// giving up the move, which throws.
void TdmAllkMassOper::planSubAccount(
    const QString &account, int group, db::Transaction &transaction, int number, const QString &name)
{
    // The group's other sub-accounts: those of the group's accounts but this
    // one.
    const QString groupRows = QStringLiteral("from ALLKONTOD A join KONTOPLAAN K on K.KONTO_NR = A.KONTO_NR\n"
                                             "where K.AKG_ID = :AKG_ID and A.KONTO_NR <> :KONTO_NR\n");
    const auto bind = [&](db::SqlStatement &s) {
        s.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(group);
        s.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    };

    // Whether another account of the group uses this number already. It matters if no target is
    // found: the number then belongs to another partner in the group and cannot be kept.
    bool numberInGroup = false;
    {
        db::SqlStatement used(&transaction);
        used.setSQL(
            QStringLiteral("select first 1 1 ") + groupRows + QStringLiteral("and A.ALLKONTO_NR = :NR"));
        bind(used);
        used.ParamByName(QStringLiteral("NR")).setAsInteger(number);
        used.ExecQuery();
        numberInGroup = !used.Eof();
        used.Close();
    }

    struct Match {
        int number;
        QString name;
    };
    std::vector<Match> exact;
    {
        db::SqlStatement same(&transaction);
        same.setSQL(QStringLiteral("select distinct A.ALLKONTO_NR, A.ALLKONTO_NIMI ") + groupRows
            + QStringLiteral("and FIRNIMICOMPARE(A.ALLKONTO_NIMI, :NIMI) = 1"));
        bind(same);
        same.ParamByName(QStringLiteral("NIMI")).setAsString(name);
        for (same.ExecQuery(); !same.Eof(); same.Next())
            exact.push_back({ same.AsInteger(0), same.AsString(1).trimmed() });
        same.Close();
    }
    // The select is distinct, so number 7 with the same name under three accounts of the group is
    // one match. Numbers 7 and 9 with that name are two, and the choice goes to the user below.
    if (exact.size() == 1) {
        AddPlanRow(number, name, numberInGroup, exact.front().name, exact.front().number);
        return;
    }

    // Similar names, both ways; a sub-account without a name resembles
    // nothing (every name would contain it).
    const QString candidateCondition = name.isEmpty()
        ? QStringLiteral("and FIRNIMICOMPARE(A.ALLKONTO_NIMI, :NIMI) = 1")
        : QStringLiteral(
            "and (FIRNIMICOMPARE(A.ALLKONTO_NIMI, :NIMI) = 1\n"
            "  or FIRNIMICONTAINS(A.ALLKONTO_NIMI, :NIMI) = 1\n"
            "  or (coalesce(A.ALLKONTO_NIMI, '') <> '' and FIRNIMICONTAINS(:NIMI, A.ALLKONTO_NIMI) = 1))");
    db::Query candidates(transaction.DefaultDatabase(), &transaction);
    candidates.Name = QStringLiteral("quAllkVasted");
    candidates.ReadOnly = true;
    candidates.setSQL(QStringLiteral("select distinct A.ALLKONTO_NR, A.ALLKONTO_NIMI ") + groupRows
        + candidateCondition + QStringLiteral("\norder by 2, 1"));
    candidates.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(group);
    candidates.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
    candidates.ParamByName(QStringLiteral("NIMI")).setAsString(name);
    candidates.Open();
    // Nothing resembles the name, so the user is not troubled: the sub-account stays separate,
    // under its own number or a fresh one.
    if (candidates.IsEmpty()) {
        AddPlanRow(number, name, numberInGroup, QString(), 0);
        return;
    }

    const QString subAccount = QString::number(number) + QStringLiteral(": ") + name;
    // The chooser is looked up past the returns above, so sub-accounts that are matched without a
    // question do not need it.
    const auto &choose = registers::Require(registers::Links().LihtValikuList, "Valikute nimekiri");
    // Repeats until the user chooses a candidate, keeps the sub-account separate or gives up the
    // move. Answering no to both questions leads back to the list.
    for (;;) {
        QString code, chosenName;
        // The query may no longer be open when the list is shown again.
        if (!candidates.Active()) candidates.Open();
        if (choose(subAccount + _(QStringLiteral(" : valige allkonto vaste")), candidates,
                QStringLiteral("ALLKONTO_NR"), QStringLiteral("ALLKONTO_NIMI"), QString(), QString(), nullptr,
                nullptr, code, chosenName)) {
            const int target = StrToIntChecked(code.trimmed());
            // The chosen name is trimmed like the sub-account's own; a trailing space would
            // otherwise make AddPlanRow see a rename.
            AddPlanRow(number, name, numberInGroup, chosenName.trimmed(), target);
            return;
        }
        if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
                subAccount + QStringLiteral("\r\n") + _(QStringLiteral("Säilitame eraldi allkontona?")),
                ui::mbYesNo, ui::mbNo)
            == ui::mrYes) {
            AddPlanRow(number, name, numberInGroup, QString(), 0);
            return;
        }
        if (ui::messageBox(ui::mtConfirmation, _(QStringLiteral("Kinnita")),
                _(QStringLiteral("Katkestame protsessi?")), ui::mbYesNo, ui::mbNo)
            == ui::mrYes)
            throw EAppError(_(QStringLiteral("Allkontode ümbertõstmine katkestati")));
    }
}

// Works in rounds, as a number can be taken over when its holder has left it. A round draws fresh
// numbers, makes the free moves and renames, then releases the waiting rows whose target has come
// free. With 1 going to 2 and 2 to 3, the first round moves 2 and releases 1, and the second moves
// 1. A round without progress means a ring, which is broken through a temporary number.
void TdmAllkMassOper::ApplyPlan(
    const QString &account, int newGroup, db::Transaction *transaction, int groupMax, int accountMax)
{
    // The plan as the passes work on it.
    std::vector<TMovePlanRow> plan;
    tamAllkAKGVahe.First();
    while (!tamAllkAKGVahe.Eof()) {
        TMovePlanRow row;
        row.current = tamAllkAKGVahe.FieldByName(QStringLiteral("VANA_ALLKONTO_NR"))->AsInteger();
        row.name = tamAllkAKGVahe.FieldByName(QStringLiteral("VANA_ALLKONTO_NIMI"))->AsString();
        row.target = tamAllkAKGVahe.FieldByName(QStringLiteral("UUS_ALLKONTO_NR"))->AsInteger();
        row.targetName = tamAllkAKGVahe.FieldByName(QStringLiteral("UUS_ALLKONTO_NIMI"))->AsString();
        row.action = tamAllkAKGVahe.FieldByName(QStringLiteral("ACTION"))->AsInteger();
        plan.push_back(row);
        tamAllkAKGVahe.Next();
    }
    // Keeps the table in step with the working copy. Rows are paired by position, so the order and
    // number of rows in either must not change while the plan is applied.
    const auto writeBack = [&] {
        int r = 0;
        for (tamAllkAKGVahe.First(); !tamAllkAKGVahe.Eof() && r < int(plan.size());
             tamAllkAKGVahe.Next(), ++r) {
            tamAllkAKGVahe.Edit();
            tamAllkAKGVahe.FieldByName(QStringLiteral("VANA_ALLKONTO_NR"))
                ->setAsInteger(plan[size_t(r)].current);
            tamAllkAKGVahe.FieldByName(QStringLiteral("ACTION"))->setAsInteger(plan[size_t(r)].action);
            tamAllkAKGVahe.Post();
        }
    };

    // Refused before any number changes, so that nothing is half done.
    moveInTransaction(transaction, [&](db::Transaction &t) {
        for (const TMovePlanRow &row : plan)
            if (row.action == UUS_NR || row.action == YLEMINEK || row.action == KONFLIKT)
                refuseLockedRows(account, row.current, t);
    });

    // 1. Moves onto a number that another moving sub-account still holds.
    for (size_t i = 0; i < plan.size(); ++i)
        if (plan[i].action == YLEMINEK && moveBlocker(plan, i, plan[i].target) >= 0)
            plan[i].action = KONFLIKT;
    // Written back so that the table shows the conflicts before the first move.
    writeBack();

    // 2. Fresh numbers are drawn above the account's own.
    if (accountMax > groupMax) SetNumberCounter(accountMax, account, transaction, newGroup);

    // Raised before each use: with 40 as the highest number, the first temporary number is 500041.
    int temporary = accountMax + MoveTemporaryOffset;
    for (;;) {
        bool progress = false;
        bool open = false;
        for (size_t i = 0; i < plan.size(); ++i) {
            TMovePlanRow &row = plan[i];
            switch (row.action) {
            case UUS_NR: {
                const int fresh = GetNextSubAccountNr(account, transaction);
                if (fresh <= 0) throw EAppError(_(QStringLiteral("Tundmatu viga allkonto lisamisel")));
                // No name and no merge check: the sub-account keeps its name, and the number has
                // just been drawn for it.
                MoveSubAccount(account, row.current, QString(), false, false, transaction, fresh);
                // The action NONE ends the row's claim on its old number, so rows waiting for that
                // number are released later in this round.
                row.current = row.target = fresh;
                row.action = NONE;
                progress = true;
                break;
            }
            case YLEMINEK:
                // Waits while the target is still held by one that leaves.
                if (moveBlocker(plan, i, row.target) >= 0) {
                    row.action = KONFLIKT;
                    break;
                }
                // With the merge check on, since the target may belong to a sub-account that stays
                // or to one that has just arrived there. The name is passed on as a rename just
                // when it differs.
                MoveSubAccount(account, row.current, row.targetName, row.targetName != row.name, true,
                    transaction, row.target);
                row.current = row.target;
                row.action = NONE;
                progress = true;
                break;
            case MUUDA_NIMI:
                RenameSubAccount(account, row.target, transaction, row.targetName);
                row.action = NONE;
                progress = true;
                break;
            default:
                break;
            }
        }
        // Runs after all moves of the round, so it judges by the numbers as they are now. A
        // released row makes its move in the next round.
        for (size_t i = 0; i < plan.size(); ++i) {
            if (plan[i].action != KONFLIKT) continue;
            if (moveBlocker(plan, i, plan[i].target) < 0) {
                plan[i].action = YLEMINEK;
                progress = true;
            } else {
                open = true;
            }
        }
        writeBack();
        bool done = true;
        for (const TMovePlanRow &row : plan)
            done = done && row.action == NONE;
        if (done) return;
        if (progress) continue;
        // A move either succeeds or turns into a conflict, and a conflict is either released or
        // open. This point is therefore reached just when a row has an action that no pass
        // handles; without the error the loop would not end.
        if (!open) throw EAppError(_(QStringLiteral("Allkontode ümbertõstmise plaan ei lõpe")));
        // A ring: its first member waits while another leaves for a
        // temporary number, which frees the way round the ring.
        for (size_t i = 0; i < plan.size(); ++i) {
            if (plan[i].action != KONFLIKT) continue;
            // The index is valid because this round made no progress: each row still in conflict
            // was just found blocked, and nothing has changed since.
            TMovePlanRow &holder = plan[size_t(moveBlocker(plan, i, plan[i].target))];
            const int parked = ++temporary;
            MoveSubAccount(account, holder.current, QString(), false, false, transaction, parked);
            holder.current = parked;
            // The holder keeps its target and waits for it like the others. With 1 and 2 changing
            // places, 2 is parked at 500003, 1 goes to 2, and the parked one then goes to 1.
            holder.action = YLEMINEK;
            break;
        }
        writeBack();
    }
}

// Three cases need no matching: no sub-accounts, no new group, and a group whose other accounts
// have no sub-accounts. In these the numbers stay and at most a counter is set. An error before
// the savepoint passes on as an exception; one after it becomes the result false.
bool TdmAllkMassOper::MoveAccountToGroup(const QString &account, int oldGroup, QString *errorText,
    bool showMessages, db::Transaction *transaction, int newGroup)
{
    // Answered before the transaction is looked at, so an unchanged group needs none.
    if (newGroup == oldGroup) return true;
    if (!transaction) throw EAppError(_(QStringLiteral("Transaktsioon puudub")));
    db::Transaction &t = *transaction;
    // Own when it was not running: committed on success, rolled back on
    // failure, here.
    db::TransactionScope scope(t, db::TransactionScope::Join);

    int count = 0;
    int accountMax = 0;
    {
        db::SqlStatement own(&t);
        own.setSQL(
            QStringLiteral("select count(*), max(ALLKONTO_NR) from ALLKONTOD where KONTO_NR = :KONTO_NR"));
        own.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
        own.ExecQuery();
        count = own.AsInteger(0);
        // The select without grouping returns one row even for an account with no sub-accounts;
        // the maximum is then null and becomes 0.
        accountMax = own.IsNull(1) ? 0 : own.AsInteger(1);
        own.Close();
    }
    if (count == 0) {
        scope.commit();
        return true;
    }
    if (newGroup == 0) {
        // Group 0 means no group: the account goes on with its own counter, starting from its
        // highest number.
        SetNumberCounter(accountMax, account, &t, 0);
        scope.commit();
        return true;
    }
    int groupCount = 0;
    int groupMax = 0;
    {
        db::SqlStatement group(&t);
        group.setSQL(QStringLiteral("select count(distinct A.ALLKONTO_NR), max(A.ALLKONTO_NR)\n"
                                    "from ALLKONTOD A join KONTOPLAAN K on K.KONTO_NR = A.KONTO_NR\n"
                                    "where K.AKG_ID = :AKG_ID and A.KONTO_NR <> :KONTO_NR"));
        group.ParamByName(QStringLiteral("AKG_ID")).setAsInteger(newGroup);
        group.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
        group.ExecQuery();
        groupCount = group.AsInteger(0);
        groupMax = group.IsNull(1) ? 0 : group.AsInteger(1);
        group.Close();
    }
    if (groupCount == 0) {
        // The account is the first in the group with sub-accounts, so its numbers become the
        // group's and the group's counter goes on from them.
        SetNumberCounter(accountMax, account, &t, newGroup);
        scope.commit();
        return true;
    }

    bool moved = false;
    {
        // A move that fails leaves the caller's unit of work as it found it,
        // whatever the caller then does.
        db::Savepoint savepoint(t, QStringLiteral("SUBACCOUNT_MOVE"));
        try {
            // The table belongs to the module and may be used for several moves, so rows of an
            // earlier plan must be gone before new ones are added.
            tamAllkAKGVahe.EmptyTable();
            // Read to the end and closed before the planning starts, so that no query on the
            // sub-accounts stays open while the user is being asked. The names are trimmed here
            // for the comparisons that follow.
            std::vector<std::pair<int, QString>> subAccounts;
            {
                db::SqlStatement own(&t);
                own.setSQL(QStringLiteral("select ALLKONTO_NR, ALLKONTO_NIMI from ALLKONTOD\n"
                                          "where KONTO_NR = :KONTO_NR order by ALLKONTO_NR"));
                own.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
                for (own.ExecQuery(); !own.Eof(); own.Next())
                    subAccounts.emplace_back(own.AsInteger(0), own.AsString(1).trimmed());
                own.Close();
            }
            for (const auto &[number, name] : subAccounts)
                planSubAccount(account, newGroup, t, number, name);
            ApplyPlan(account, newGroup, &t, groupMax, accountMax);
            savepoint.release();
            moved = true;
        } catch (const std::exception &e) {
            // Takes back the moves, the merges and the counter set by ApplyPlan, while earlier
            // work of the caller in the same transaction stays.
            savepoint.rollback();
            QString message = moveErrorText(e);
            if (message.isEmpty()) message = QStringLiteral("TUNDMATU VIGA");
            const QString text = QStringLiteral("VIGA: ") + message;
            if (errorText) *errorText = text;
            if (showMessages) ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), text);
        } catch (...) {
            savepoint.rollback();
            const QString text = QStringLiteral("VIGA: TUNDMATU VIGA");
            if (errorText) *errorText = text;
            if (showMessages) ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), text);
        }
    }
    tamAllkAKGVahe.EmptyTable();
    // After a failure nothing is committed: a transaction started here is rolled back by the
    // scope, and one of the caller's goes on as it stood at the savepoint.
    if (moved) scope.commit();
    return moved;
}

// --- the entry ----------------------------------------------------------------------------

namespace registers
{

bool RunSubAccountMassOperation(const QString &account, int oldGroup, int newGroup, QString *errorText,
    bool showMessages, db::Transaction *transaction)
{
    // Owns the module just when none is registered. It is freed on every way out, also by an
    // exception, and its destructor then clears the global pointer.
    std::unique_ptr<TdmAllkMassOper> own;
    TdmAllkMassOper *module = dmAllkMassOper;
    if (!module) {
        own = std::make_unique<TdmAllkMassOper>();
        module = own.get();
    }
    return module->MoveAccountToGroup(account, oldGroup, errorText, showMessages, transaction, newGroup);
}

void InstallSubAccountOperations()
{
    // The callback has no place for an error text, so a caller learns of a failed move from the
    // result false, and the user from the message box when showMessages is not 0. The last number
    // passed is not used.
    SetSubAccountMassOperation([](const QString &account, int oldGroup, int newGroup,
                                   db::Transaction *transaction, int showMessages, int) {
        return RunSubAccountMassOperation(
            account, oldGroup, newGroup, nullptr, showMessages != 0, transaction);
    });
}

} // namespace registers
