#pragma once

#include "platform/db/transaction.h"

#include <QString>

namespace registers
{

// The work that goes with a partner's row (its sub-account, the link and the
// reference) inside a list's transaction: a savepoint, so that a failure
// takes back only this work and leaves whatever else the shared transaction
// holds. Left without commit() it is taken back.
class TPartnerWork
{
public:
    TPartnerWork(db::Transaction &transaction, const QString &name)
        : m_t(transaction)
        , m_savepoint(transaction, name)
    {
    }
    ~TPartnerWork()
    {
        if (!m_done) undo();
    }
    TPartnerWork(const TPartnerWork &) = delete;
    TPartnerWork &operator=(const TPartnerWork &) = delete;

    void commit()
    {
        m_done = true;
        try {
            m_savepoint.release();
        } catch (...) {
            // Gone with a commit made on the way: nothing is left to release.
        }
        m_t.CommitRetaining();
    }
    // False when the savepoint is gone: a window opened from the list or
    // the card committed the transaction on the way, and only what came
    // after that was taken back.
    bool undo()
    {
        m_done = true;
        if (m_savepoint.rollback()) return true;
        try {
            m_t.RollbackRetaining();
        } catch (...) {
        }
        return false;
    }

private:
    db::Transaction &m_t;
    db::Savepoint m_savepoint;
    bool m_done = false;
};

} // namespace registers
