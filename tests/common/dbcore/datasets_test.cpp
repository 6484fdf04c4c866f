// Every dataset, statement and procedure call that the main data modules
// and the master data module declare is prepared against freshly made common and company databases, on
// its own connection and transaction: SQL that names a table, column or
// procedure the schema does not have fails here, not when a user first opens
// the window that reads it.
//
// The members come from common/dbcore/maindata.h and the headers of the
// areas it owns (the build lists them into maindatasets.inc, see
// listdatasets.cmake), so a dataset added to the module is checked without
// anyone adding it here.

#include "common/dbcore/accounts.h"
#include "common/dbcore/banks.h"
#include "common/dbcore/codetexts.h"
#include "common/dbcore/companies.h"
#include "common/dbcore/datepickers.h"
#include "common/dbcore/fieldhandlers.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/financecompanies.h"
#include "common/dbcore/generalchart.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/passwords.h"
#include "common/dbcore/rates.h"
#include "common/dbcore/referencecaches.h"
#include "common/dbcore/taxregisters.h"
#include "common/dbcore/tradelookups.h"
#include "common/dbcore/translinks.h"
#include "common/dbcore/usagestats.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/helperfun.h"
#include "ladudatasets_headers.inc"
#include "platform/db/connection.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QStringList>
#include <functional>
#include <gtest/gtest.h>
#include <iostream>
#include <vector>

namespace
{

struct Member {
    const char *name;
    enum Kind { Query, Statement, Proc } kind;
    // Plain pointers: a table of some hundred accessors wrapped each in a
    // std::function cost more to compile than the rest of the file.
    db::Query *(*query)(TdmTolvarMainData &);
    db::SqlStatement *(*statement)(TdmTolvarMainData &);
    db::StoredProc *(*proc)(TdmTolvarMainData &);
};

const std::vector<Member> &members()
{
    static const std::vector<Member> list = {
#define TOLVAR_MAINDATA_QUERY(n)                                                                             \
    { #n, Member::Query, [](TdmTolvarMainData &dm) -> db::Query * { return &dm.n; }, nullptr, nullptr },
#define TOLVAR_MAINDATA_STATEMENT(n)                                                                         \
    { #n, Member::Statement, nullptr, [](TdmTolvarMainData &dm) -> db::SqlStatement * { return &dm.n; }, {} },
#define TOLVAR_MAINDATA_PROC(n)                                                                              \
    { #n, Member::Proc, nullptr, nullptr, [](TdmTolvarMainData &dm) -> db::StoredProc * { return &dm.n; } },
#include "maindatasets.inc"
#undef TOLVAR_MAINDATA_QUERY
#undef TOLVAR_MAINDATA_STATEMENT
#undef TOLVAR_MAINDATA_PROC
// The master data module's, made over the main data module in SetUp.
#define TOLVAR_LADU_QUERY(n)                                                                                 \
    { "ladu." #n, Member::Query, [](TdmTolvarMainData &) -> db::Query * { return &dmLaduMainData->n; },      \
        nullptr, nullptr },
#define TOLVAR_LADU_STATEMENT(n)                                                                             \
    { "ladu." #n, Member::Statement, nullptr,                                                                \
        [](TdmTolvarMainData &) -> db::SqlStatement * { return &dmLaduMainData->n; }, {} },
#define TOLVAR_LADU_PROC(n)                                                                                  \
    { "ladu." #n, Member::Proc, nullptr, nullptr,                                                            \
        [](TdmTolvarMainData &) -> db::StoredProc * { return &dmLaduMainData->n; } },
#include "ladudatasets.inc"
#undef TOLVAR_LADU_QUERY
#undef TOLVAR_LADU_STATEMENT
#undef TOLVAR_LADU_PROC
    };
    return list;
}

// One statement text prepared on the transaction; the error text, or empty.
QString PrepareText(db::Transaction *transaction, const QString &sql, bool paramCheck = true)
{
    try {
        db::SqlStatement s(transaction);
        s.ParamCheck = paramCheck;
        s.setSQL(sql);
        s.Prepare();
        return QString();
    } catch (const std::exception &e) {
        return QString::fromUtf8(e.what());
    }
}

// One installation (a fresh common database and company ABC made from db/)
// for the suite.
class MainDataDatasets : public companytest::MasterDataSuite<MainDataDatasets>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("ABC"),
            .file = QStringLiteral("abc.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .schema = testsupport::optionalCompanyScript(QStringLiteral("cashregisters")) });
    }

protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
        ASSERT_TRUE(dm->dbMainData.Connected());
        ASSERT_TRUE(dm->dbFirma.Connected());
    }
    void closing() override
    {
        MasterDataSuite::closing();
        if (dm) dm->CloseCompany();
    }
};

} // namespace

TEST_F(MainDataDatasets, EveryDatasetOfTheModulesPreparesOnItsOwnConnection)
{
    QStringList failures, withoutText;
    int prepared = 0;
    for (const Member &m : members()) {
        const QString name = QString::fromLatin1(m.name);
        switch (m.kind) {
        case Member::Query: {
            db::Query &q = *m.query(*dm);
            // A select that is built when the dataset opens is built first.
            if (q.sqlText().trimmed().isEmpty() && q.BeforeOpen) {
                const QString error = testsupport::ErrorText([&] { q.BeforeOpen(q); });
                if (!error.isEmpty()) failures << name + QStringLiteral(" (BeforeOpen): ") + error;
            }
            if (q.sqlText().trimmed().isEmpty()) {
                withoutText << name;
            } else {
                const QString error = testsupport::ErrorText([&] { q.Prepare(); });
                if (error.isEmpty())
                    ++prepared;
                else
                    failures << name + QStringLiteral(": ") + error;
            }
            // The edit statements that the module gives the dataset.
            db::Transaction *t = q.transaction()
                ? q.transaction()
                : (q.database() ? q.database()->DefaultTransaction : nullptr);
            const struct {
                const char *what;
                const QString &sql;
            } edits[] = { { "InsertSQL", q.Update.InsertSQL }, { "ModifySQL", q.Update.ModifySQL },
                { "DeleteSQL", q.Update.DeleteSQL }, { "RefreshSQL", q.Update.RefreshSQL } };
            for (const auto &e : edits) {
                if (e.sql.trimmed().isEmpty()) continue;
                const QString error = t ? PrepareText(t, e.sql) : QStringLiteral("no transaction");
                if (error.isEmpty())
                    ++prepared;
                else
                    failures << name + QLatin1Char('.') + QLatin1String(e.what) + QStringLiteral(": ")
                            + error;
            }
            break;
        }
        case Member::Statement: {
            db::SqlStatement &s = *m.statement(*dm);
            if (s.SQL().trimmed().isEmpty()) {
                withoutText << name;
                break;
            }
            const QString error = testsupport::ErrorText([&] { s.Prepare(); });
            if (error.isEmpty())
                ++prepared;
            else
                failures << name + QStringLiteral(": ") + error;
            break;
        }
        case Member::Proc: {
            db::StoredProc &p = *m.proc(*dm);
            if (p.StoredProcName.trimmed().isEmpty()) {
                withoutText << name;
                break;
            }
            const QString error = testsupport::ErrorText([&] { p.Prepare(); });
            if (error.isEmpty())
                ++prepared;
            else
                failures << name + QStringLiteral(": ") + error;
            break;
        }
        }
    }
    EXPECT_TRUE(failures.isEmpty()) << failures.join(QLatin1Char('\n')).toStdString();
    // The list is the module's: well over a hundred datasets, nearly all of
    // which carry their SQL from construction on.
    EXPECT_GT(members().size(), 150u);
    EXPECT_GT(prepared, 150);
    RecordProperty("prepared", prepared);
    RecordProperty("without_text", withoutText.join(QLatin1Char(' ')).toStdString());
    std::cout << "prepared " << prepared << " statements; given their text only when used: "
              << withoutText.join(QLatin1Char(' ')).toStdString() << std::endl;
}

// A wrong statement must not pass: the check itself is checked.
TEST_F(MainDataDatasets, AStatementNamingAMissingColumnFails)
{
    EXPECT_TRUE(PrepareText(&dm->trBuild, QStringLiteral("select TEH_LIIK_NIMI from TEH_LIIK")).isEmpty());
    EXPECT_FALSE(PrepareText(&dm->trBuild, QStringLiteral("select NIMI from TEH_LIIK")).isEmpty());
    EXPECT_TRUE(PrepareText(&dm->trDefault, QStringLiteral("select TEH_LIIK_NIMI from TEH_LIIK")).isEmpty());
}
