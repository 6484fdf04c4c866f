// A closed record is closed in every column, on a real server: a company
// whose finance is locked to 31.03.2026, its warehouse to 31.05.2026 and its
// fixed assets to 31.01.2026, with a confirmed pay period of January 2026.
// For each table that holds books, pay or assets the test reads the columns
// from the system tables and sends, as the bookkeeper (ACCOUNTANT) and as
// the reader (READER), an update of every column, a copy of the record and
// its deletion straight to the server: each is refused, but for the few
// columns the programs go on writing after the record closed.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QMap>
#include <QUuid>
#include <gtest/gtest.h>

#include <memory>

namespace closedrecords
{
namespace
{

using testsupport::selectColumn;
using testsupport::TestServer;

const QString FinanceLocked = QStringLiteral("Periood kuni 31.03.2026 on lukustatud!");
const QString WarehouseLocked = QStringLiteral("Periood kuni 31.05.2026 on lukustatud!");
const QString AssetsLocked = QStringLiteral("Periood kuni 31.01.2026 on lukustatud!");
const QString CardConfirmed = QStringLiteral("Palga arvestuskaart on kinnitatud: seda ei saa muuta!");
const QString PeriodConfirmed = QStringLiteral("seotud palgaperiood(id) on kinnitatud!");
const QString NoPrivilege = QStringLiteral("no_priv");

class ClosedRecords : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        if (!TestServer::available()) return;
        try {
            makeCompany();
            s_ready = true;
        } catch (const std::exception &e) {
            s_failure = QString::fromUtf8(e.what());
        }
    }

    static void TearDownTestSuite()
    {
        if (s_dir.isEmpty()) return;
        try {
            auto d = owner();
            for (const QString &user : { s_mari, s_liis })
                try {
                    run(*d, QStringLiteral("DROP USER \"%1\"").arg(user));
                } catch (const db::DbError &) {
                }
            d->DropDatabase();
        } catch (const db::DbError &) {
        }
        QDir(s_dir).removeRecursively();
    }

    void SetUp() override
    {
        if (!TestServer::available()) GTEST_SKIP() << "no test server";
        ASSERT_TRUE(s_ready) << s_failure.toStdString();
    }

    static admin::Login sysdba()
    {
        return admin::Login { QStringLiteral("SYSDBA"), TestServer::sysdbaPassword(), QString() };
    }
    static QString database() { return TestServer::address() + QLatin1Char(':') + s_dir + "/kinni.fdb"; }
    static std::unique_ptr<db::Database> connect(const admin::Login &login)
    {
        auto d = std::make_unique<db::Database>();
        admin::setupConnection(*d, database(), login);
        d->Connect();
        return d;
    }
    static std::unique_ptr<db::Database> owner() { return connect(sysdba()); }
    static std::unique_ptr<db::Database> as(const QString &user, const QString &role)
    {
        return connect(admin::Login { user, s_password, role });
    }

    static QString one(db::Database &d, const QString &sql) { return selectColumn(d, sql).value(0); }
    static void run(db::Database &d, const QString &sql) { testsupport::executeSql(d, sql); }

    // What the server answers to the statement, which is rolled back
    // whatever it did: empty when it went through, "no_priv" for a missing
    // right, otherwise the text a user reads.
    static QString answer(db::Database &d, const QString &sql)
    {
        try {
            db::Transaction t(&d);
            db::TransactionScope scope(t);
            db::SqlStatement s(&t);
            s.ParamCheck = false;
            s.setSQL(sql);
            s.ExecQuery();
            s.Close();
            scope.rollback();
        } catch (const db::DbError &e) {
            return e.gdsCode() == db::gds::no_priv ? NoPrivilege : e.userText();
        }
        return QString();
    }

    // A column as the table stores it (computed ones are left out), with an
    // expression of another value of its type.
    struct Column {
        QString name, changed;
    };
    static QList<Column> columns(db::Database &d, const QString &table)
    {
        QList<Column> out;
        const QStringList rows = selectColumn(d,
            QStringLiteral(
                "SELECT TRIM(RF.RDB$FIELD_NAME) || ' ' || F.RDB$FIELD_TYPE FROM RDB$RELATION_FIELDS RF "
                "JOIN RDB$FIELDS F ON F.RDB$FIELD_NAME = RF.RDB$FIELD_SOURCE "
                "WHERE RF.RDB$RELATION_NAME = '%1' AND F.RDB$COMPUTED_BLR IS NULL "
                "ORDER BY RF.RDB$FIELD_POSITION")
                .arg(table));
        for (const QString &row : rows) {
            const QString name = row.section(u' ', 0, 0);
            const int type = row.section(u' ', 1, 1).toInt();
            QString changed;
            switch (type) {
            case 7:
            case 8:
            case 16:
            case 10:
            case 27:
                changed = QStringLiteral("COALESCE(%1, 0) + 1");
                break;
            case 12:
                changed = QStringLiteral("COALESCE(%1, DATE '2026-01-10') - 1");
                break;
            case 35:
                changed = QStringLiteral("COALESCE(%1, TIMESTAMP '2026-01-10 10:00') - 1");
                break;
            case 23:
                changed = QStringLiteral("NOT COALESCE(%1, FALSE)");
                break;
            default: // text and blobs
                changed = QStringLiteral("IIF(%1 IS NOT DISTINCT FROM 'Q', 'R', 'Q')");
            }
            out.append({ name, changed.arg(name) });
        }
        return out;
    }

    static inline QString s_tag, s_dir, s_mari, s_liis, s_failure;
    static inline QString s_password = QStringLiteral("Kinni1parool");
    static inline bool s_ready = false;
    // The closed records: a posted entry and an entry of the open period,
    // confirmed warehouse and cash documents, a confirmed pay card and pay
    // order of the confirmed period, an asset with its component and act.
    static inline QString s_entry, s_openEntry, s_openAccount, s_warehouseDoc, s_cashDoc;

private:
    static QString postedEntry(db::Database &d, const QString &date)
    {
        const QString head = one(d, QStringLiteral("SELECT HEAD_ID FROM UUS_KANNE(0)"));
        run(d,
            QStringLiteral(
                "UPDATE KANDE_HEAD SET KANDE_KUUP = '%1', KANDE_SELGITUS = 'Müük' WHERE HEAD_ID = %2")
                .arg(date, head));
        for (const char *row : { "'1000', 10, 0", "'3000', 0, 10" })
            run(d,
                QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, D_SUM, K_SUM) "
                               "VALUES (NEXT VALUE FOR REA_ID_GEN, %1, %2)")
                    .arg(head, QLatin1String(row)));
        run(d, QStringLiteral("EXECUTE PROCEDURE POST_KANNE(%1)").arg(head));
        return head;
    }

    static void makeCompany()
    {
        s_tag = QUuid::createUuid().toString(QUuid::Id128).left(6).toUpper();
        s_dir = TestServer::dataDir() + QStringLiteral("/closed_") + s_tag;
        QDir().mkpath(s_dir);
        s_mari = QStringLiteral("MARI_") + s_tag;
        s_liis = QStringLiteral("LIIS_") + s_tag;
        admin::createDatabase(admin::DatabaseKind::Company, database(), sysdba(), testsupport::schemaDir());

        auto d = owner();
        for (const auto &[user, role] : { std::pair { s_mari, QStringLiteral("ACCOUNTANT") },
                 std::pair { s_liis, QStringLiteral("READER") } }) {
            run(*d, QStringLiteral("CREATE USER \"%1\" PASSWORD '%2'").arg(user, s_password));
            run(*d, QStringLiteral("GRANT %1 TO USER \"%2\"").arg(role, user));
        }
        const QStringList books = {
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')"),
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('3000', 'Müük')"),
            QStringLiteral("INSERT INTO KM_MAARAD (KM_ID) VALUES (1)"),
            // January's pay: a card with its row and total, an order with a
            // row of each kind, both confirmed before the period is.
            QStringLiteral("INSERT INTO PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) "
                           "VALUES (1, '2026-01-01', '2026-01-31')"),
            QStringLiteral(
                "INSERT INTO PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, I_K_ID, "
                "MAKSTA_KUUP, ARVESTATUD_VAL) VALUES (1, 1, 0, 1, 1, '2026-02-05', 1000)"),
            QStringLiteral(
                "INSERT INTO PALGA_AK_READ (PALGA_AK_READ_ID, PALGA_AK_HEAD_ID, TOOTASU_LIIGID_KOOD, "
                "SUM_VAL, VAL_KOOD, SELGITUS) VALUES (1, 1, 'KUUPALK', 1000, 'EUR', 'Palk')"),
            QStringLiteral(
                "INSERT INTO PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, TOOTASU_LIIGID_KOOD, "
                "VAL_KOOD, ARVESTATUD_VAL, SUMMA) VALUES (1, 1, 'KUUPALK', 'EUR', 1000, 1000)"),
            QStringLiteral(
                "INSERT INTO KINNIPIDAMISED (KINNIPIDAMISED_ID, I_K_ID, KP_KIRJELDUS, KP_ALATES, KP_VALEM) "
                "VALUES (1, 1, 'Elatis', '2026-01-01', '10')"),
            QStringLiteral(
                "INSERT INTO PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, I_K_ID, P_PER_ID, "
                "TASUD_KOKKU, KINNIPEETUD_MAKSUD, VALJA_MAKSTA, DOK_KUUP, MAKSTA_KUUP, MAKSE_KUUP, VAL_KOOD) "
                "VALUES (1, 1, 0, 1, 1, 1000, 200, 790, '2026-01-31', '2026-02-05', '2026-02-05', 'EUR')"),
            QStringLiteral("INSERT INTO PALGAORDERI_READ (PALGAORDERI_READ_ID, PALGAORDERI_HEAD_ID, "
                           "TOOTASU_LIIGID_KOOD, SUM_VAL, PALGA_AK_NR) VALUES (1, 1, 'KUUPALK', 1000, 1)"),
            QStringLiteral(
                "INSERT INTO PALGAORDERI_KINNIPIDAMISED (PO_KINNIPIDAMISE_ID, PALGAORDERI_HEAD_ID, "
                "KINNIPIDAMISED_ID, SELGITUS, SUM_VAL) VALUES (1, 1, 1, 'Elatis', 10)"),
            QStringLiteral(
                "INSERT INTO PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, ML_KOOD, "
                "SUM_VAL) VALUES (1, 1, 'TM', 200)"),
            QStringLiteral(
                "INSERT INTO PALGAORDERI_MAKSUD_TSD (PALGAORDERI_MAKSUD_TSD_ID, PALGAORDERI_HEAD_ID, "
                "TOOTASU_LIIGID_TSD_KOOD, ML_KOOD, SUM_VAL) VALUES (1, 1, '10', 'TM', 200)"),
            QStringLiteral(
                "INSERT INTO PALGAORDERI_TASUD_TSD (PALGAORDERI_TASUD_TSD_ID, PALGAORDERI_HEAD_ID, "
                "TOOTASU_LIIGID_TSD_KOOD, SUM_VAL) VALUES (1, 1, '10', 1000)"),
            // An asset acquired in January and depreciated to its end.
            QStringLiteral(
                "INSERT INTO POHIVARA_GRUPP (PV_GRUPP_KOOD, PV_GRUPP_NIMI) VALUES ('MASIN', 'Masinad')"),
            QStringLiteral(
                "INSERT INTO POHIVARA (PV_ID, PV_NIMI, PV_GR_KOOD, PV_AKTIVAKONTO, AMORDI_KULUKONTO) "
                "VALUES (1, 'Treipink', 'MASIN', '1000', '3000')"),
            QStringLiteral(
                "INSERT INTO POHIVARA_KOMPONENT (PV_KOMP_ID, PV_ID, PVK_NIMI, ARVUTATUD_KUNI, AMORT_ALATES) "
                "VALUES (1, 1, 'Treipink', '2026-01-31', '2026-01-01')"),
            QStringLiteral(
                "INSERT INTO PV_AKT_HEAD (PV_AKT_HEAD_ID, DOK_KUUP, PV_AKTI_LIIK, PV_ID, TEH_LIIK_KOOD, "
                "SELGITUS) VALUES (1, '2026-01-15', 1, 1, 'PV', 'Soetus')"),
            QStringLiteral(
                "INSERT INTO PV_AKT_READ (PV_AKT_READ_ID, PV_AKT_HEAD_ID, PV_KOMP_ID, SOETUSMAKSUMUS) "
                "VALUES (1, 1, 1, 1000)"),
        };
        for (const QString &sql : books)
            run(*d, sql);
        s_entry = postedEntry(*d, QStringLiteral("2026-03-15"));
        s_openEntry = postedEntry(*d, QStringLiteral("2026-04-10"));
        s_warehouseDoc = one(*d, QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(0, 'MYA', 0, 'MYA')"));
        run(*d,
            QStringLiteral("UPDATE L_DOK_HEAD SET DOK_KUUP = '2026-05-10', SELGITUS = 'Müük' "
                           "WHERE L_DOK_HEAD_ID = %1")
                .arg(s_warehouseDoc));
        run(*d,
            QStringLiteral(
                "INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, ART_ID, KOGUS, HIND_VAL) VALUES (%1, 'A', 2, 5)")
                .arg(s_warehouseDoc));
        run(*d,
            QStringLiteral("INSERT INTO L_DOK_KM (L_DOK_HEAD_ID, KM_ID, ALUNE_SUMMA, MAKSU_SUMMA) VALUES "
                           "(%1, 1, 10, 2.4)")
                .arg(s_warehouseDoc));
        run(*d, QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(%1)").arg(s_warehouseDoc));
        s_cashDoc = one(*d, QStringLiteral("SELECT R_DOK_HEAD_ID FROM UUS_R_DOK(0, 'KSS', 0, 'KSS')"));
        run(*d,
            QStringLiteral("UPDATE R_DOK SET DOK_KUUP = '2026-05-10', SUMMA = 12 WHERE R_DOK_HEAD_ID = %1")
                .arg(s_cashDoc));
        run(*d, QStringLiteral("EXECUTE PROCEDURE POST_R_DOK(%1)").arg(s_cashDoc));
        run(*d,
            QStringLiteral("UPDATE PALGA_AK_HEAD SET KINNITATUD = CURRENT_TIMESTAMP, KANDE_HEAD_ID = %1")
                .arg(s_entry));
        run(*d,
            QStringLiteral("UPDATE PALGAORDERI_HEAD SET KINNITATUD = CURRENT_TIMESTAMP, KANDE_HEAD_ID = %1")
                .arg(s_entry));
        run(*d, QStringLiteral("UPDATE PALGA_PERIOODID SET P_PER_LOPETATUD = 1"));
        run(*d,
            QStringLiteral("INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (0, '2026-03-31')"));
        run(*d,
            QStringLiteral("INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (1, '2026-05-31')"));
        run(*d,
            QStringLiteral("INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (3, '2026-01-31')"));
    }
};

// One closed record of a table: the refusal its changes meet (any of the
// texts), and the columns that stay open with a value the programs write.
struct Closed {
    const char *table;
    const char *key;
    QString (*id)();
    QStringList refusals;
    QMap<QString, QString> open;
    bool insertAndDelete = true;
};

TEST_F(ClosedRecords, EveryColumnOfAClosedRecordIsRefusedButTheOnesTheProgramsWriteLater)
{
    const auto entry = [] { return s_entry; };
    const auto doc = [] { return s_warehouseDoc; };
    const auto first = [] { return QStringLiteral("1"); };
    // A link to an entry names one that exists.
    const QString anEntry = QStringLiteral("%1").arg(s_openEntry);
    const Closed cases[] = {
        { "KANDE_HEAD", "HEAD_ID", entry, { FinanceLocked },
            { { QStringLiteral("PARANDATUD_KANDEGA"), QStringLiteral("7") } } },
        // A contract is given to rows that had none when the contract
        // register takes over a sub-account.
        { "KANDE_READ", "HEAD_ID", entry, { FinanceLocked },
            { { QStringLiteral("LEPING_ID"), QStringLiteral("1") } } },
        { "L_DOK_HEAD", "L_DOK_HEAD_ID", doc, { WarehouseLocked },
            { { QStringLiteral("KANDE_HEAD_ID"), anEntry },
                { QStringLiteral("RES_OPT"), QStringLiteral("1") },
                { QStringLiteral("RES_V_ID"), QStringLiteral("1") },
                { QStringLiteral("RES_LAEK_ID"), QStringLiteral("1") },
                { QStringLiteral("KOONDAV_DOK"), QStringLiteral("L_DOK_HEAD_ID") },
                { QStringLiteral("SEOTUD_R_DOK"), QStringLiteral("1") },
                { QStringLiteral("KAUBA_SOETUS"), QStringLiteral("8") },
                { QStringLiteral("ETTEMAKS_LAEKUNUD"), QStringLiteral("1") },
                { QStringLiteral("ETTEMAKS_LAEKUNUD_VAL"), QStringLiteral("1") },
                { QStringLiteral("ETTEMAKS_LAEKUNUD_KMTA"), QStringLiteral("1") },
                { QStringLiteral("ETTEMAKS_LAEKUNUD_KMTA_VAL"), QStringLiteral("1") },
                { QStringLiteral("ETTEMAKS_LAEKUNUD_KUUP"), QStringLiteral("'2026-06-01'") },
                { QStringLiteral("RECALCULATED"), QStringLiteral("CURRENT_TIMESTAMP") },
                { QStringLiteral("RECALCULATED_BY"), QStringLiteral("CURRENT_USER") } } },
        { "L_DOK_READ", "L_DOK_HEAD_ID", doc, { WarehouseLocked },
            { { QStringLiteral("SOETUS_VALJA"), QStringLiteral("4") },
                { QStringLiteral("SM_VALJA"), QStringLiteral("8") } } },
        { "L_DOK_KM", "L_DOK_HEAD_ID", doc, { WarehouseLocked }, {} },
        { "R_DOK", "R_DOK_HEAD_ID", [] { return s_cashDoc; }, { WarehouseLocked },
            { { QStringLiteral("KANDE_HEAD_ID"), anEntry }, { QStringLiteral("SEOTUD_L_DOK"), doc() },
                { QStringLiteral("RES_OPT"), QStringLiteral("1") },
                { QStringLiteral("RES_V_ID"), QStringLiteral("1") },
                { QStringLiteral("RES_LAEK_ID"), QStringLiteral("1") } } },
        { "PALGA_AK_HEAD", "PALGA_AK_HEAD_ID", first, { CardConfirmed, PeriodConfirmed },
            { { QStringLiteral("KANDE_HEAD_ID"), anEntry } } },
        { "PALGA_AK_READ", "PALGA_AK_HEAD_ID", first, { CardConfirmed }, {} },
        { "PALGA_AK_KOOND", "PALGA_AK_HEAD_ID", first, { PeriodConfirmed },
            { { QStringLiteral("MAKSTUD_VAL"), QStringLiteral("1000") } } },
        { "PALGAORDERI_HEAD", "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed },
            { { QStringLiteral("MAKSE_SEISUND"), QStringLiteral("2") },
                { QStringLiteral("MAKSE_YLEK_SULAS"), QStringLiteral("1") },
                { QStringLiteral("OMA_PKONTO_ID"), QStringLiteral("NULL") },
                { QStringLiteral("VM_DOK_NIMI"), QStringLiteral("'Maksekorraldus'") },
                { QStringLiteral("VM_DOK_NR"), QStringLiteral("'17'") },
                { QStringLiteral("VM_DOK_KUUP"), QStringLiteral("'2026-02-05'") },
                { QStringLiteral("KANDE_HEAD_ID"), anEntry } } },
        { "PALGAORDERI_READ", "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed }, {} },
        { "PALGAORDERI_KINNIPIDAMISED", "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed }, {} },
        { "PALGAORDERI_MAKSUD", "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed }, {} },
        { "PALGAORDERI_MAKSUD_TSD", "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed }, {} },
        { "PALGAORDERI_TASUD_TSD", "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed }, {} },
        { "PV_AKT_HEAD", "PV_AKT_HEAD_ID", first, { AssetsLocked },
            { { QStringLiteral("KANDE_HEAD_ID"), anEntry },
                // Kept by the act's own trigger whatever is written.
                { QStringLiteral("MADE"), QStringLiteral("CURRENT_TIMESTAMP") },
                { QStringLiteral("MADE_BY"), QStringLiteral("'X'") },
                { QStringLiteral("DELETED_BY"), QStringLiteral("'X'") },
                { QStringLiteral("LAST_MOD"), QStringLiteral("CURRENT_TIMESTAMP") },
                { QStringLiteral("LAST_MOD_BY"), QStringLiteral("'X'") } } },
        { "PV_AKT_READ", "PV_AKT_HEAD_ID", first, { AssetsLocked }, {} },
        // The floor of entry numbers is written by no role.
        { "KANDE_NUMERDAJA", "ID", first, { NoPrivilege }, {} },
    };
    auto mari = as(s_mari, QStringLiteral("ACCOUNTANT"));
    auto liis = as(s_liis, QStringLiteral("READER"));
    // Every table of the families of entries, documents, pay cards, pay
    // orders and asset acts is a row above, or one the programs write
    // after the record closed: a document's history and the balances its
    // print shows, and a person's claim on a month's tax-free income.
    QStringList covered { QStringLiteral("L_DOK_LOG"), QStringLiteral("L_DOK_SALDOD"),
        QStringLiteral("PALGAORDERI_KUU_MVT") };
    for (const Closed &c : cases)
        covered << QLatin1String(c.table);
    covered.sort();
    covered.removeDuplicates();
    EXPECT_EQ(
        selectColumn(*mari,
            QStringLiteral("SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE RDB$SYSTEM_FLAG = 0 "
                           "AND RDB$VIEW_BLR IS NULL AND RDB$RELATION_TYPE = 0 AND (RDB$RELATION_NAME "
                           "STARTING 'KANDE_' OR RDB$RELATION_NAME STARTING 'L_DOK_' OR RDB$RELATION_NAME "
                           "STARTING 'R_DOK' OR RDB$RELATION_NAME STARTING 'PALGA_AK_' OR RDB$RELATION_NAME "
                           "STARTING 'PALGAORDERI_' OR RDB$RELATION_NAME STARTING 'PV_AKT_') ORDER BY 1")),
        covered);
    for (const Closed &c : cases) {
        SCOPED_TRACE(c.table);
        const QString table = QLatin1String(c.table);
        const QString where = QStringLiteral(" WHERE %1 = %2").arg(QLatin1String(c.key), c.id());
        const QList<Column> cols = columns(*mari, table);
        ASSERT_FALSE(cols.isEmpty());
        ASSERT_NE(one(*mari, QStringLiteral("SELECT COUNT(*) FROM ") + table + where), QStringLiteral("0"));
        QStringList statements;
        for (const Column &col : cols) {
            SCOPED_TRACE(col.name.toStdString());
            const bool open = c.open.contains(col.name);
            const QString sql = QStringLiteral("UPDATE %1 SET %2 = %3")
                                    .arg(table, col.name, open ? c.open.value(col.name) : col.changed)
                + where;
            statements << sql;
            const QString got = answer(*mari, sql);
            if (open)
                EXPECT_EQ(got, QString()) << sql.toStdString();
            else
                EXPECT_TRUE(c.refusals.contains(got)) << sql.toStdString() << "\n-> " << got.toStdString();
        }
        for (const QString &name : c.open.keys())
            EXPECT_TRUE(
                std::any_of(cols.begin(), cols.end(), [&](const Column &col) { return col.name == name; }))
                << "no column " << name.toStdString();
        if (c.insertAndDelete) {
            // A copy of the record under a new key, so that nothing but the
            // closed period or head stands in its way.
            QStringList names, values;
            for (const Column &col : cols) {
                names << col.name;
                values << (col.name == cols.first().name ? col.name + QStringLiteral(" + 1000000")
                                                         : col.name);
            }
            const QString copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1")
                                     .arg(table, names.join(u','), values.join(u','))
                + where;
            const QString drop = QStringLiteral("DELETE FROM ") + table + where;
            statements << copy << drop;
            for (const QString &sql : { copy, drop }) {
                const QString got = answer(*mari, sql);
                EXPECT_TRUE(c.refusals.contains(got)) << sql.toStdString() << "\n-> " << got.toStdString();
            }
        }
        for (const QString &sql : statements)
            EXPECT_EQ(answer(*liis, sql), NoPrivilege) << sql.toStdString();
    }
}

// An asset and its components are not closed records: what the lock keeps
// of them is the depreciation already computed and the accounts the closed
// months were posted on.
TEST_F(ClosedRecords, AnAssetKeepsItsPostedAccountsAndComputedMonths)
{
    auto mari = as(s_mari, QStringLiteral("ACCOUNTANT"));
    const struct {
        const char *sql;
        QString expected;
    } cases[] = {
        { "UPDATE POHIVARA_KOMPONENT SET ARVUTATUD_KUNI = '2025-12-31' WHERE PV_KOMP_ID = 1", AssetsLocked },
        { "UPDATE POHIVARA_KOMPONENT SET ARVUTATUD_KUNI = NULL WHERE PV_KOMP_ID = 1", AssetsLocked },
        { "UPDATE POHIVARA_KOMPONENT SET ARVUTATUD_KUNI = '2026-02-28' WHERE PV_KOMP_ID = 1", QString() },
        { "UPDATE POHIVARA_KOMPONENT SET PVK_NIMI = 'Treipink 2' WHERE PV_KOMP_ID = 1", QString() },
        { "UPDATE POHIVARA SET PV_AKTIVAKONTO = '3000' WHERE PV_ID = 1", AssetsLocked },
        { "UPDATE POHIVARA SET AMORDI_KULUKONTO = '1000' WHERE PV_ID = 1", AssetsLocked },
        { "UPDATE POHIVARA SET ALLKONTO_NUMBER = 5 WHERE PV_ID = 1", AssetsLocked },
        { "UPDATE POHIVARA SET PV_NIMI = 'Treipink 2' WHERE PV_ID = 1", QString() },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.sql);
        EXPECT_EQ(answer(*mari, QString::fromLatin1(c.sql)), c.expected);
    }
}

// After the lock date what a user may change of a posted entry or a
// confirmed document stays as it was.
TEST_F(ClosedRecords, TheOpenPeriodIsAsBefore)
{
    auto mari = as(s_mari, QStringLiteral("ACCOUNTANT"));
    for (const QString &sql :
        { QStringLiteral("UPDATE KANDE_HEAD SET KANDE_SELGITUS = 'Parandatud' WHERE HEAD_ID = %1")
                .arg(s_openEntry),
            QStringLiteral(
                "UPDATE KANDE_READ SET REA_SELGITUS = 'Parandatud', ALLKONTO_NR = 2 WHERE HEAD_ID = %1")
                .arg(s_openEntry) }) {
        SCOPED_TRACE(sql.toStdString());
        EXPECT_EQ(answer(*mari, sql), QString());
    }
    // A contract given to rows that had none is a register's move, also in
    // the closed period.
    EXPECT_EQ(
        answer(*mari, QStringLiteral("UPDATE KANDE_READ SET LEPING_ID = 1 WHERE HEAD_ID = %1").arg(s_entry)),
        QString());
}

// Two entries in the books never share a number, however the number is
// written: straight into a valid head, or into a draft that is then posted.
TEST_F(ClosedRecords, AnEntryNumberNamesOneEntry)
{
    auto mari = as(s_mari, QStringLiteral("ACCOUNTANT"));
    const QString number
        = one(*mari, QStringLiteral("SELECT KANDE_NR FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(s_entry));
    const QString taken = QStringLiteral("Kande number %1 on juba kasutusel!").arg(number);
    EXPECT_EQ(answer(*mari,
                  QStringLiteral("UPDATE KANDE_HEAD SET KANDE_NR = %1 WHERE HEAD_ID = %2")
                      .arg(number, s_openEntry)),
        taken);
    const QString draft = one(*mari, QStringLiteral("SELECT HEAD_ID FROM UUS_KANNE(0)"));
    run(*mari,
        QStringLiteral("UPDATE KANDE_HEAD SET KANDE_NR = %1, KANDE_KUUP = '2026-04-20' WHERE HEAD_ID = %2")
            .arg(number, draft));
    EXPECT_EQ(answer(*mari, QStringLiteral("EXECUTE PROCEDURE POST_KANNE(%1)").arg(draft)), taken);
    // A new number for it is free, and its draft is dropped again.
    run(*mari, QStringLiteral("UPDATE KANDE_HEAD SET KANDE_NR = 0 WHERE HEAD_ID = %1").arg(draft));
    EXPECT_EQ(answer(*mari, QStringLiteral("EXECUTE PROCEDURE POST_KANNE(%1)").arg(draft)), QString());
    run(*mari, QStringLiteral("SELECT PREV_HEAD_ID FROM CANCEL_KANNE(%1)").arg(draft));
}

// Two valid warehouse or cash documents of a type never share a number,
// however the number is written: straight into a confirmed head, or into a
// new document that is then confirmed. The versions of one document and the
// documents of another type do carry it.
TEST_F(ClosedRecords, ADocumentNumberNamesOneDocumentOfItsType)
{
    auto mari = as(s_mari, QStringLiteral("ACCOUNTANT"));
    const struct {
        char kind;
        const char *table, *key, *created, *edited, *cancelled, *type, *otherType;
    } kinds[] = {
        { 'L', "L_DOK_HEAD", "L_DOK_HEAD_ID", "HEAD_ID", "NEW_HEAD_ID", "PREV_HEAD_ID", "MYA", "OST" },
        { 'R', "R_DOK", "R_DOK_HEAD_ID", "R_DOK_HEAD_ID", "NEW_ID", "PREV_ID", "KSS", "KVS" },
    };
    for (const auto &k : kinds) {
        SCOPED_TRACE(k.table);
        const QString table = QLatin1String(k.table), key = QLatin1String(k.key);
        const QChar kind = QLatin1Char(k.kind);
        const auto created = [&](const char *type, const QString &number) {
            return one(*mari,
                QStringLiteral("SELECT %1 FROM UUS_%2_DOK(%3, '%4', 0, '%4')")
                    .arg(QLatin1String(k.created), kind, number, QLatin1String(type)));
        };
        const auto post = [&](const QString &head) {
            return answer(*mari, QStringLiteral("EXECUTE PROCEDURE POST_%1_DOK(%2)").arg(kind).arg(head));
        };
        const auto confirmed = [&]() {
            const QString head = created(k.type, QStringLiteral("0"));
            run(*mari,
                QStringLiteral("UPDATE %1 SET DOK_KUUP = '2026-06-10' WHERE %2 = %3").arg(table, key, head));
            run(*mari, QStringLiteral("EXECUTE PROCEDURE POST_%1_DOK(%2)").arg(kind).arg(head));
            return head;
        };
        const QString first = confirmed(), second = confirmed();
        const QString number
            = one(*mari, QStringLiteral("SELECT DOK_NR FROM %1 WHERE %2 = %3").arg(table, key, first));
        const QString taken
            = QStringLiteral("Dokumendi %1 number %2 on juba kasutusel!").arg(QLatin1String(k.type), number);

        EXPECT_EQ(
            answer(*mari,
                QStringLiteral("UPDATE %1 SET DOK_NR = %2 WHERE %3 = %4").arg(table, number, key, second)),
            taken);
        const QString draft = created(k.type, QStringLiteral("0"));
        run(*mari,
            QStringLiteral("UPDATE %1 SET DOK_NR = %2, DOK_KUUP = '2026-06-10' WHERE %3 = %4")
                .arg(table, number, key, draft));
        EXPECT_EQ(post(draft), taken);
        run(*mari,
            QStringLiteral("SELECT %1 FROM CANCEL_%2_DOK(%3)")
                .arg(QLatin1String(k.cancelled), kind)
                .arg(draft));

        // A correction is confirmed over the version it replaces, and a
        // document of another type takes the same number.
        const QString edit = one(*mari,
            QStringLiteral("SELECT %1 FROM EDIT_%2_DOK(%3)").arg(QLatin1String(k.edited), kind).arg(first));
        EXPECT_EQ(post(edit), QString());
        run(*mari, QStringLiteral("EXECUTE PROCEDURE POST_%1_DOK(%2)").arg(kind).arg(edit));
        EXPECT_EQ(one(*mari,
                      QStringLiteral("SELECT COUNT(*) FROM %1 WHERE DOK_TYYP_KOOD = '%2' AND DOK_NR = %3 "
                                     "AND STATE IN (0, 4)")
                          .arg(table, QLatin1String(k.type), number)),
            QStringLiteral("1"));
        EXPECT_EQ(post(created(k.otherType, number)), QString());
    }
}

} // namespace
} // namespace closedrecords
