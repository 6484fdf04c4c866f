#pragma once

#include "platform/db/dataset.h"
#include "platform/db/dberror.h"

#include <QStringList>
#include <vector>

// A dataset over a vector of rows, standing in for a query: it counts the
// rows it hands out, stores what is posted and can be told to refuse.
class VectorSet : public db::DataSet
{
public:
    std::vector<db::FieldDef> defs;
    std::vector<db::Row> source;
    int fetches = 0; // rows handed out since the last open
    bool refusePost = false;
    bool refuseDelete = false;
    std::vector<db::Row> posted; // new rows as the source received them
    std::vector<db::Row> deleted;
    int masterChanges = 0;

    VectorSet() { Name = QStringLiteral("quTest"); }
    ~VectorSet() override { Close(); }

    // ID integer, NAME string, then n rows (i, "row i").
    static void fill(VectorSet &s, int n)
    {
        s.defs = { { QStringLiteral("ID"), db::FieldType::Integer },
            { QStringLiteral("NAME"), db::FieldType::String, 20 } };
        for (int i = 1; i <= n; ++i)
            s.source.push_back({ i, QStringLiteral("row %1").arg(i) });
    }

protected:
    void internalOpen(std::vector<db::FieldDef> &d) override
    {
        d = defs;
        m_pos = 0;
        fetches = 0;
    }
    bool internalFetch(db::Row &row) override
    {
        if (m_pos >= source.size()) return false;
        row = source[m_pos++];
        ++fetches;
        return true;
    }
    void internalPost(const db::Row &, db::Row &newRow, bool) override
    {
        if (refusePost) throw db::DbError(QStringLiteral("refused by the server"));
        posted.push_back(newRow);
    }
    void internalDelete(const db::Row &row) override
    {
        if (refuseDelete) throw db::DbError(QStringLiteral("foreign key"));
        deleted.push_back(row);
    }
    void masterChanged() override { ++masterChanges; }

private:
    size_t m_pos = 0;
};

// Names of the events as they fire, for order checks.
struct EventLog {
    QStringList seen;
    void attach(db::DataSet &ds)
    {
        auto on = [this](const char *name) {
            return [this, name](db::DataSet &) { seen << QString::fromLatin1(name); };
        };
        ds.BeforeOpen = on("BeforeOpen");
        ds.AfterOpen = on("AfterOpen");
        ds.BeforeClose = on("BeforeClose");
        ds.AfterClose = on("AfterClose");
        ds.BeforeInsert = on("BeforeInsert");
        ds.OnNewRecord = on("OnNewRecord");
        ds.AfterInsert = on("AfterInsert");
        ds.BeforeEdit = on("BeforeEdit");
        ds.AfterEdit = on("AfterEdit");
        ds.BeforePost = on("BeforePost");
        ds.AfterPost = on("AfterPost");
        ds.BeforeCancel = on("BeforeCancel");
        ds.AfterCancel = on("AfterCancel");
        ds.BeforeDelete = on("BeforeDelete");
        ds.AfterDelete = on("AfterDelete");
        ds.BeforeScroll = on("BeforeScroll");
        ds.AfterScroll = on("AfterScroll");
    }
    QString take()
    {
        const QString s = seen.join(QLatin1Char(' '));
        seen.clear();
        return s;
    }
};

// Runs f and returns the message of the DbError it raised ("" when none).
template <class F> QString dbErrorOf(F &&f)
{
    try {
        f();
    } catch (const db::DbError &e) {
        return e.message();
    }
    return QString();
}

// The same error as a user reads it.
template <class F> QString userErrorOf(F &&f)
{
    try {
        f();
    } catch (const db::DbError &e) {
        return e.userText();
    }
    return QString();
}
