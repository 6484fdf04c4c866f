#pragma once

// The task list's data: the follow-up tasks of the account managers about
// partners (PART_TODO), in a transaction of the module's own, and the select
// that the list's filter makes of them.

#include "common/finders/filtertext.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>
#include <QVariant>

class TdmLaduMainData;

// What the list window filters the tasks by: the texts of its boxes as typed
// and its two state check boxes; OrderBy is the sort column's name.
struct TTodoFilter {
    QString Partner;
    QString Agent;
    QString Date;
    bool Undone = false; // "Vaja teha"
    bool Done = false; // "Tehtud"
    QString OrderBy;
};

// The select of the tasks for the filter. Every typed value is bound as a
// parameter (into params), never written into the text; a box left blank
// adds no condition, nor do the state boxes when both or neither are ticked.
// The order is the named column of the table when it is one of columns
// (case aside), else KUUPAEV. A typed value that does not fit raises
// EAppError in the filter's words.
QString TodoListSelect(const TTodoFilter &filter, const QStringList &columns, QList<TFilterParam> &params);

class TfdmTodoListLadu : public QObject
{
    Q_OBJECT
public:
    explicit TfdmTodoListLadu(TdmLaduMainData &masterData, QObject *owner = nullptr);
    // Commits what the task transaction still holds.
    ~TfdmTodoListLadu() override;

    TdmLaduMainData &md;
    // Read committed, record versions, no wait.
    db::Transaction trTodo;
    db::Query quTodo;

    // The columns of the task table, as the list's select reads them: those
    // of the open dataset, else the table's own.
    QStringList Columns() const;
    // Puts the select and its parameters on quTodo and opens it again, only
    // when they differ from what it has (or it is closed): true when it was
    // opened again.
    bool SetSelect(const QString &sql, const QList<TFilterParam> &params);

private:
    void attachFieldHandlers();
    // PART_ID as the row had it when the edit began or was last changed.
    QVariant m_partnerSeen;
};

namespace warehouse
{
// The one task module: made on the first call over the master data module,
// which owns it, then the same one.
TfdmTodoListLadu &CreateTodoListModule(TdmLaduMainData &masterData);
// The module while it exists, else none.
TfdmTodoListLadu *TodoListModule();
// Frees the module before its owner does (the list window must be gone).
void FreeTodoListModule();
} // namespace warehouse
