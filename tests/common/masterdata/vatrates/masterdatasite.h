#pragma once

#include "platform/db/connection.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QString>
#include <initializer_list>
#include <string>

namespace masterdatatest
{

// One installation for each suite: company LADU in Estonia on the Estonian
// chart; each test gets the company opened afresh and a master data module
// over it. A suite adds its rows in its own makeCompanies, after this one's.
template <class Suite> class MasterDataSuite : public companytest::MasterDataSuite<Suite>
{
    using Base = companytest::MasterDataSuite<Suite>;

public:
    static void makeCompanies()
    {
        Base::addCompany({ .code = QStringLiteral("LADU"),
            .file = QStringLiteral("ladu.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'") });
    }

protected:
    // One INSERT per row: "INSERT INTO T (A, B)" and each row's values.
    static void companyInsert(const QString &into, std::initializer_list<const char *> rows)
    {
        for (const char *row : rows)
            Base::companySql(into + QStringLiteral(" VALUES (") + QString::fromUtf8(row) + QLatin1Char(')'));
    }
    static void commonInsert(const QString &into, std::initializer_list<const char *> rows)
    {
        for (const char *row : rows)
            Base::commonSql(into + QStringLiteral(" VALUES (") + QString::fromUtf8(row) + QLatin1Char(')'));
    }
    // Rows as another attachment sees them, committed work only.
    static QList<QVariantList> companyRows(const QString &sql)
    {
        db::Database database;
        database.DatabaseName = Base::site->companyPath(Base::companyFile());
        database.Params = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
        database.Connect();
        return testsupport::selectRows(database, sql);
    }

    // The same as text: values joined by "|", rows by "; ".
    static std::string companyText(const QString &sql);
};

// Rows as readable text for failure messages.
inline std::string rowsText(const QList<QVariantList> &rows)
{
    QStringList lines;
    for (const QVariantList &row : rows) {
        QStringList values;
        for (const QVariant &v : row)
            values << (v.isValid() ? v.toString() : QStringLiteral("NULL"));
        lines << values.join(QLatin1Char('|'));
    }
    return lines.join(QStringLiteral("; ")).toStdString();
}

template <class Suite> std::string MasterDataSuite<Suite>::companyText(const QString &sql)
{
    return rowsText(companyRows(sql));
}

} // namespace masterdatatest
