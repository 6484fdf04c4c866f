// Every table of a company database and of the common database, on a real
// server, is a row of one table of cases that says who may write it: a
// company whose finance is locked to 31.03.2026, its warehouse to
// 31.05.2026 and its fixed assets to 31.01.2026, with a confirmed pay period
// of January 2026, beside a common database. From the system tables the
// test reads the tables and their columns and sends, as the bookkeeper
// (ACCOUNTANT) and as the reader (READER), an insert, an update of every
// column and a delete straight to the server. Of a table that holds books,
// pay or assets it does so on a posted, confirmed or locked record: each is
// refused, but for the few columns the programs go on writing after the
// record closed. A table the cases do not name fails the test.

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "tests/support/installation/serversuite.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <QMap>
#include <QSet>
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
const QString ServiceSetting = QStringLiteral("Välisteenuste seadeid muudab ainult firma administraator!");
const QString NoPrivilege = QStringLiteral("no_priv");

// A company's reader is a reader in the common database too: a role of
// its own there, which writes nothing.
const QString CommonReaderRole = QStringLiteral("READER");

class ClosedRecords : public serversuite::ServerSuite<ClosedRecords>
{
public:
    static void make() { makeCompany(); }

protected:
    static void TearDownTestSuite()
    {
        if (s_folder.dir.isEmpty()) return;
        serversuite::dropUsers(database(), { s_mari, s_liis });
        serversuite::dropDatabases({ database(), commonDatabase() });
        s_folder.remove();
    }

    static admin::Login sysdba() { return serversuite::sysdba(); }
    static QString database() { return s_folder.path(QStringLiteral("kinni.fdb")); }
    static QString commonDatabase() { return s_folder.path(QStringLiteral("yhine.fdb")); }
    static std::unique_ptr<db::Database> connect(const admin::Login &login, const QString &path = database())
    {
        return serversuite::connect(path, login);
    }
    static std::unique_ptr<db::Database> owner() { return connect(sysdba()); }
    static std::unique_ptr<db::Database> as(
        const QString &user, const QString &role, const QString &path = database())
    {
        return connect(admin::Login { user, s_password, role }, path);
    }

    static QString one(db::Database &d, const QString &sql) { return selectColumn(d, sql).value(0); }
    static void run(db::Database &d, const QString &sql) { testsupport::executeSql(d, sql); }

    // What the server answers to the statement, which is rolled back
    // whatever it did: empty when it went through, "no_priv" for a missing
    // right, otherwise the text a user reads.
    static QString answer(db::Database &d, const QString &sql) { return serversuite::answer(d, sql); }

    // The answers to statements that change no row, on one transaction that
    // is rolled back: what they meet is the rights, not a row's triggers.
    static QStringList answers(db::Database &d, const QStringList &sqls)
    {
        QStringList out;
        db::Transaction t(&d);
        db::TransactionScope scope(t);
        for (const QString &sql : sqls) {
            try {
                db::SqlStatement s(&t);
                s.ParamCheck = false;
                s.setSQL(sql);
                s.ExecQuery();
                s.Close();
                out << QString();
            } catch (const db::DbError &e) {
                out << (e.gdsCode() == db::gds::no_priv ? NoPrivilege : e.userText());
            }
        }
        scope.rollback();
        return out;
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
            out.append({ name, changed.arg(QLatin1Char('"') + name + QLatin1Char('"')) });
        }
        return out;
    }

public:
    static QString entryId() { return s_entry; }
    static QString openEntryId() { return s_openEntry; }
    static QString warehouseDocId() { return s_warehouseDoc; }
    static QString cashDocId() { return s_cashDoc; }
    static QString serviceParamId() { return s_serviceParam; }

protected:
    static inline serversuite::ServerFolder s_folder;
    static inline QString s_mari, s_liis;
    static inline QString s_password = QStringLiteral("Kinni1parool");
    // The closed records: a posted entry and an entry of the open period,
    // confirmed warehouse and cash documents, a confirmed pay card and pay
    // order of the confirmed period, an asset with its component and act.
    static inline QString s_entry, s_openEntry, s_warehouseDoc, s_cashDoc, s_serviceParam;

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
        s_folder = serversuite::ServerFolder::make(QStringLiteral("closed"));
        const QString &s_tag = s_folder.tag;
        s_mari = QStringLiteral("MARI_") + s_tag;
        s_liis = QStringLiteral("LIIS_") + s_tag;
        testsupport::createServerSchemaDatabase(admin::DatabaseKind::Company, database(), sysdba());
        testsupport::createServerSchemaDatabase(admin::DatabaseKind::Common, commonDatabase(), sysdba());

        auto d = owner();
        // The optional parts too, so that their tables are classified.
        for (const char *part : { "cashregisters", "groupreporting", "leasing", "weborders" }) {
            const QString file = testsupport::schemaDir()
                + QStringLiteral("/company/optional/%1.sql").arg(QLatin1String(part));
            QFile script(file);
            if (!script.open(QIODevice::ReadOnly)) throw std::runtime_error(file.toStdString());
            db::executeScript(*d, QString::fromUtf8(script.readAll()), file);
        }
        admin::grantReaderRights(*d);
        for (const auto &[user, role] : { std::pair { s_mari, QStringLiteral("ACCOUNTANT") },
                 std::pair { s_liis, QStringLiteral("READER") } }) {
            run(*d, QStringLiteral("CREATE USER \"%1\" PASSWORD '%2'").arg(user, s_password));
            run(*d, QStringLiteral("GRANT %1 TO USER \"%2\"").arg(role, user));
        }
        {
            auto common = connect(sysdba(), commonDatabase());
            run(*common, QStringLiteral("GRANT ACCOUNTANT TO USER \"%1\"").arg(s_mari));
            run(*common, QStringLiteral("GRANT %1 TO USER \"%2\"").arg(CommonReaderRole, s_liis));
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
            QStringLiteral("INSERT INTO PV_RESURSI_KASUTUS (PV_RK_ID, PV_ID, PV_RK_KUUP, PV_RK_ALGSEIS, "
                           "PV_RK_LOPPSEIS) VALUES (1, 1, '2026-01-20', 0, 100)"),
            // The person's absences of January, before the month is confirmed.
            QStringLiteral(
                "INSERT INTO ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) VALUES (1, 1, 'Mari')"),
            QStringLiteral(
                "INSERT INTO PUHKUSE_LIIGID (PUHKUSE_LIIK_KOOD, PUHKUSE_LIIK_NIMI) VALUES ('PP', 'Puhkus')"),
            QStringLiteral(
                "INSERT INTO TEGELIK_PUHKUS (TEGELIK_PUHKUS_ID, I_K_ID, PUHKUSE_LIIK_KOOD, T_P_ALGUS, "
                "T_P_LOPP) VALUES (1, 1, 'PP', '2026-01-05', '2026-01-09')"),
            QStringLiteral(
                "INSERT INTO TL_PEATUMISED (TL_PEATUMISE_ID, I_K_ID, TL_PEAT_LIIK_KOOD, TL_P_ALGUS, "
                "TL_P_LOPP) VALUES (1, 1, 'PP', '2026-01-19', '2026-01-20')"),
            QStringLiteral("INSERT INTO VTP_KORR (VTP_KORR_ID, VTP_KORR_KUUP, I_K_ID, VTP_KORR_PAEVI) "
                           "VALUES (1, '2026-01-15', 1, 2)"),
            // A certificate of incapacity released in January.
            QStringLiteral("INSERT INTO HAIGUSLEHED (HAIGUSLEHED_ID, I_K_ID, HL_NR, HL_MAKSTA_HAIGUSHYV) "
                           "VALUES (1, 1, 'A1', 1)"),
            QStringLiteral("INSERT INTO HAIGUSLEHED (HAIGUSLEHED_ID, I_K_ID, HL_NR) VALUES (2, 1, 'A2')"),
            QStringLiteral(
                "INSERT INTO HAIGUSLEHE_READ (HL_RIDA_ID, HAIGUSLEHED_ID, HL_RIDA_ALGUS, HL_RIDA_LOPP) "
                "VALUES (1, 1, '2026-01-26', '2026-01-28')"),
            // What January's pay was computed of: the hours and the work done.
            QStringLiteral("INSERT INTO TOOAEG_KOKKU (TOOAEG_KOKKU_ID, I_K_ID, P_PER_ID, TA_KOKKU_TUNDE) "
                           "VALUES (1, 1, 1, 160)"),
            QStringLiteral("INSERT INTO TOO_YHIKUD (TOO_YHIK_KOOD, TOO_YHIK_NIMI, TOO_YHIK_LYHEND) "
                           "VALUES ('DETAIL', 'Detail', 'tk')"),
            QStringLiteral("INSERT INTO TOOTE_YHIKUD (TOOTE_YHIK_KOOD, TOOTE_YHIK_NIMI, TOOTE_YHIK_LYHEND, "
                           "TOO_YHIK_KOOD, TOO_YHIKU_KOGUS) VALUES ('TOODE', 'Toode', 'tk', 'DETAIL', 2)"),
            QStringLiteral(
                "INSERT INTO TEHTUD_TOOTEID (TT_ID, TOOTE_YHIK_KOOD, I_K_ID, TT_KOGUS, TT_SELGITUS, "
                "P_PER_ID) VALUES (1, 'TOODE', 1, 5, 'Tooted', 1)"),
            QStringLiteral(
                "INSERT INTO TEHTUD_TOOYHIKUID (TTY_ID, TOO_YHIK_KOOD, I_K_ID, TTY_KOGUS, P_PER_ID, TT_ID) "
                "VALUES (1, 'DETAIL', 1, 10, 1, 1)"),
            // A shift of the schedule with its pause, and the time worked.
            QStringLiteral("INSERT INTO TOOGRAAFIK (TOOGRAFFIK_ID, I_K_ID, TG_ALGUS, TG_LOPP) "
                           "VALUES (1, 1, '2026-01-12 08:00', '2026-01-12 16:00')"),
            QStringLiteral("INSERT INTO TOOGRAAFIKU_PAUSID (TOOGRAAFIKU_PAUS_ID, TOOGRAFFIK_ID, TG_P_ALGUS, "
                           "TG_P_LOPP) VALUES (1, 1, '2026-01-12 12:00', '2026-01-12 12:30')"),
            QStringLiteral("INSERT INTO TOOAEG (TOOAEG_ID, I_K_ID, TA_ALGUS, TA_LOPP) "
                           "VALUES (1, 1, '2026-01-12 08:00', '2026-01-12 16:00')"),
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
        // The sale's debt and the cash receipt as the warehouse program's
        // own subledger keeps them.
        run(*d,
            QStringLiteral(
                "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                "PART_ID, ALUSDOK_LIIK, ALUSDOK_ID) VALUES (1, '2026-05-10', '2026-05-24', 12, 'EUR', 2, "
                "1, 2, %1)")
                .arg(s_warehouseDoc));
        run(*d,
            QStringLiteral(
                "INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                "PART_ID, ALUSDOK_LIIK, ALUSDOK_ID) VALUES (1, '2026-05-10', '2026-05-10', 12, 'EUR', 4, "
                "1, 1, %1)")
                .arg(s_cashDoc));
        // Of the finance period: a debt typed in, under the key the copy of
        // the allocation below takes, so that the copy meets two closed
        // rows; a receipt of a bank statement that covers part of the sale;
        // and a receipt typed in after the locks.
        for (const char *sql :
            { "INSERT INTO RES_VOLAD (RES_V_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, PART_ID, "
              "ALUSDOK_LIIK) VALUES (1000001, '2026-03-10', '2026-03-24', 20, 'EUR', 2, 1, 0)",
                "INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                "PART_ID, "
                "ALUSDOK_LIIK, ALUSDOK_ID) VALUES (2, '2026-03-10', '2026-03-10', 20, 'EUR', 4, 1, 7, 1)",
                "INSERT INTO RES_LAEK (RES_LAEK_ID, DOK_KUUP, RES_KUUP, DOK_SUMMA, VAL_KOOD, RES_OPT, "
                "PART_ID, "
                "ALUSDOK_LIIK) VALUES (3, '2026-06-10', '2026-06-10', 7, 'EUR', 4, 1, 0)",
                "INSERT INTO RES_JAGUNEMINE (RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, KASUTATUD_SUMMA) "
                "VALUES (1, 2, 5, 5)" })
            run(*d, QString::fromLatin1(sql));
        run(*d,
            QStringLiteral("UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) "
                           "VALUES ('EAK_ERP_URL', 'https://operaator.example/erp/') MATCHING (PARAM_NAME)"));
        s_serviceParam
            = one(*d, QStringLiteral("SELECT PARAM_ID FROM SETUP_PARAMS WHERE PARAM_NAME = 'EAK_ERP_URL'"));
        run(*d, QStringLiteral("UPDATE PALGA_PERIOODID SET P_PER_LOPETATUD = 1"));
        run(*d,
            QStringLiteral("INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (0, '2026-03-31')"));
        run(*d,
            QStringLiteral("INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (1, '2026-05-31')"));
        run(*d,
            QStringLiteral("INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI) VALUES (3, '2026-01-31')"));
    }
};

enum class Base { Company, Common };

// Who may write a table.
enum class Kind {
    // Books, pay or assets: a posted, confirmed or locked record of it is
    // closed to every direct write, the reader writes nothing. Also a
    // table the bookkeeper writes but for some rows: one of them.
    Closed,
    // A register or setting the bookkeeper writes and the reader does not.
    Register,
    // Written by the procedures or by the administrator only: the
    // bookkeeper's direct writes are refused as the reader's are.
    Procedures,
    // A global temporary table: a connection's own rows, its own to write.
    Scratch,
    // The bookkeeper writes only her own rows, a trigger asking whose they
    // are: her rights reach the columns named (own) and the insert when it
    // is named too, never the delete; the reader writes nothing.
    Own,
};

// One table. Of a closed one, its closed record (key and id), the refusals
// its changes meet (any of the texts), the columns the programs write after
// the record closed with a value they write (open), a changed value where
// the test's own would not change what counts (values) and, of a register
// whose lock keeps a few columns, those columns (closed; empty: all).
struct Table {
    Base base;
    const char *name;
    Kind kind;
    const char *key = nullptr;
    QString (*id)() = nullptr;
    QStringList refusals = {};
    QMap<QString, QString> open = {};
    QMap<QString, QString> values = {};
    QStringList closed = {};
    bool insertAndDelete = true;
    // Of an Own table: the columns the bookkeeper's rights let her update,
    // "INSERT" when they let her add rows.
    QStringList own = {};
};

QString entry()
{
    return ClosedRecords::entryId();
}
QString doc()
{
    return ClosedRecords::warehouseDocId();
}
QString cashDoc()
{
    return ClosedRecords::cashDocId();
}
QString first()
{
    return QStringLiteral("1");
}
QString second()
{
    return QStringLiteral("2");
}
QString typedDebt()
{
    return QStringLiteral("1000001");
}
QString anEntry()
{
    return ClosedRecords::openEntryId();
}
QString serviceParam()
{
    return ClosedRecords::serviceParamId();
}

constexpr Base C = Base::Company;
constexpr Base G = Base::Common;
constexpr Kind Reg = Kind::Register;
constexpr Kind Proc = Kind::Procedures;

// What a closed debt or receipt keeps: what its source gave it.
const QStringList DebtKept = { QStringLiteral("RES_V_ID"), QStringLiteral("DOK_KUUP"),
    QStringLiteral("RES_KUUP"), QStringLiteral("DOK_KOKKU_SUMMA"), QStringLiteral("DOK_SUMMA"),
    QStringLiteral("ALUSDOK_LIIK"), QStringLiteral("ALUSDOK_ID"), QStringLiteral("VAL_KOOD"),
    QStringLiteral("RES_OPT"), QStringLiteral("PART_ID") };
const QStringList ReceiptKept = { QStringLiteral("RES_LAEK_ID"), QStringLiteral("DOK_KUUP"),
    QStringLiteral("RES_KUUP"), QStringLiteral("DOK_KOKKU_SUMMA"), QStringLiteral("DOK_SUMMA"),
    QStringLiteral("ALUSDOK_LIIK"), QStringLiteral("ALUSDOK_ID"), QStringLiteral("ALUSDOK_REA_ID"),
    QStringLiteral("VAL_KOOD"), QStringLiteral("RES_OPT"), QStringLiteral("PART_ID") };

Table ownRows(const char *name, QStringList own)
{
    Table t { Base::Common, name, Kind::Own };
    t.own = std::move(own);
    return t;
}

const std::vector<Table> &tables()
{
    static const std::vector<Table> all = {
        // The journal: a posted entry of the locked finance period.
        { C, "KANDE_HEAD", Kind::Closed, "HEAD_ID", entry, { FinanceLocked },
            // The mark a reversal's posting sets on its original.
            { { QStringLiteral("PARANDATUD_KANDEGA"), QStringLiteral("1") } } },
        { C, "KANDE_READ", Kind::Closed, "HEAD_ID", entry, { FinanceLocked },
            // The contract register hands a sub-account's rows to a contract.
            { { QStringLiteral("LEPING_ID"), QStringLiteral("1") } } },
        // Warehouse and cash documents confirmed in the locked period.
        { C, "L_DOK_HEAD", Kind::Closed, "L_DOK_HEAD_ID", doc, { WarehouseLocked },
            // Its entry, merge, cash-document and settlement links, the
            // prepayment received later and the stock cost and its stamp.
            { { QStringLiteral("KANDE_HEAD_ID"), anEntry() },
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
        { C, "L_DOK_READ", Kind::Closed, "L_DOK_HEAD_ID", doc, { WarehouseLocked },
            // The cost of an issue, written back by the stock valuation.
            { { QStringLiteral("SOETUS_VALJA"), QStringLiteral("4") },
                { QStringLiteral("SM_VALJA"), QStringLiteral("8") } },
            { { QStringLiteral("HIND_VAL"), QStringLiteral("0") } } },
        { C, "L_DOK_KM", Kind::Closed, "L_DOK_HEAD_ID", doc, { WarehouseLocked } },
        { C, "R_DOK", Kind::Closed, "R_DOK_HEAD_ID", cashDoc, { WarehouseLocked },
            { { QStringLiteral("KANDE_HEAD_ID"), anEntry() }, { QStringLiteral("SEOTUD_L_DOK"), doc() },
                { QStringLiteral("RES_OPT"), QStringLiteral("1") },
                { QStringLiteral("RES_V_ID"), QStringLiteral("1") },
                { QStringLiteral("RES_LAEK_ID"), QStringLiteral("1") } } },
        // A confirmed document's debt or receipt in the warehouse program's
        // subledger keeps what the document gave, and one typed in or made
        // of a bank statement what the finance period closed; what is
        // settled of it, its texts, contract and penalty settings stay open.
        { C, "RES_VOLAD", Kind::Closed, "RES_V_ID", first, { WarehouseLocked }, {}, {}, DebtKept },
        { C, "RES_VOLAD", Kind::Closed, "RES_V_ID", typedDebt, { FinanceLocked }, {}, {}, DebtKept },
        { C, "RES_LAEK", Kind::Closed, "RES_LAEK_ID", first, { WarehouseLocked }, {}, {}, ReceiptKept },
        { C, "RES_LAEK", Kind::Closed, "RES_LAEK_ID", second, { FinanceLocked }, {}, {}, ReceiptKept },
        // The sale covered in part by the bank's receipt: both sides closed,
        // the allocation keeps its amounts; its text stays open.
        { C, "RES_JAGUNEMINE", Kind::Closed, "RES_V_ID", first, { WarehouseLocked, FinanceLocked }, {}, {},
            { QStringLiteral("RES_V_ID"), QStringLiteral("RES_LAEK_ID"), QStringLiteral("KATTEKS_SUMMA"),
                QStringLiteral("KASUTATUD_SUMMA"), QStringLiteral("YLE_PAEVI"),
                QStringLiteral("VIIVISE_SUMMA") } },
        // A document's history and the balances its print shows are written
        // after it was confirmed.
        { C, "L_DOK_LOG", Reg },
        { C, "L_DOK_SALDOD", Reg },
        // Pay: a confirmed card and order of the confirmed January.
        { C, "PALGA_AK_HEAD", Kind::Closed, "PALGA_AK_HEAD_ID", first, { CardConfirmed, PeriodConfirmed },
            { { QStringLiteral("KANDE_HEAD_ID"), anEntry() } },
            { { QStringLiteral("KANDE_HEAD_ID"), QStringLiteral("NULL") },
                { QStringLiteral("KINNITATUD"), QStringLiteral("NULL") } } },
        { C, "PALGA_AK_READ", Kind::Closed, "PALGA_AK_HEAD_ID", first, { CardConfirmed } },
        // What was paid of a total, written by the pay order's confirmation.
        { C, "PALGA_AK_KOOND", Kind::Closed, "PALGA_AK_HEAD_ID", first, { PeriodConfirmed },
            { { QStringLiteral("MAKSTUD_VAL"), QStringLiteral("1000") } } },
        { C, "PALGAORDERI_HEAD", Kind::Closed, "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed },
            // The payment's state and file, the bank account it is paid
            // from, the bank's document and the entry of the payment.
            { { QStringLiteral("MAKSE_SEISUND"), QStringLiteral("2") },
                { QStringLiteral("MAKSE_YLEK_SULAS"), QStringLiteral("1") },
                { QStringLiteral("OMA_PKONTO_ID"), QStringLiteral("NULL") },
                { QStringLiteral("VM_DOK_NIMI"), QStringLiteral("'Maksekorraldus'") },
                { QStringLiteral("VM_DOK_NR"), QStringLiteral("'17'") },
                { QStringLiteral("VM_DOK_KUUP"), QStringLiteral("'2026-02-05'") },
                { QStringLiteral("KANDE_HEAD_ID"), anEntry() } },
            { { QStringLiteral("VALJA_MAKSTA"), QStringLiteral("99999") },
                { QStringLiteral("TASUD_KOKKU"), QStringLiteral("99999") },
                { QStringLiteral("KINNITATUD"), QStringLiteral("NULL") },
                { QStringLiteral("STATE"), QStringLiteral("2") } } },
        { C, "PALGAORDERI_READ", Kind::Closed, "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed } },
        { C, "PALGAORDERI_KINNIPIDAMISED", Kind::Closed, "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed } },
        { C, "PALGAORDERI_MAKSUD", Kind::Closed, "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed } },
        { C, "PALGAORDERI_MAKSUD_TSD", Kind::Closed, "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed } },
        { C, "PALGAORDERI_TASUD_TSD", Kind::Closed, "PALGAORDERI_HEAD_ID", first, { PeriodConfirmed } },
        // A person's claim on a month's tax-free income, kept by the orders.
        { C, "PALGAORDERI_KUU_MVT", Reg },
        // The confirmed period keeps its dates and stays confirmed while
        // it has confirmed cards and orders.
        { C, "PALGA_PERIOODID", Kind::Closed, "P_PER_ID", first,
            { PeriodConfirmed,
                QStringLiteral("Palgaperioodi 01.01.2026-31.01.2026 kinnitatust ei saa maha võtta: sellel on "
                               "kinnitatud palga arvestuskaarte või palgaordereid!"),
                QStringLiteral("Palgaperiood 01.01.2026-31.01.2026 on kinnitatud, seda ei saa kustutada!") },
            {}, { { QStringLiteral("P_PER_LOPETATUD"), QStringLiteral("0") } },
            { QStringLiteral("P_PER_ALGUS"), QStringLiteral("P_PER_LOPP"),
                QStringLiteral("P_PER_LOPETATUD") },
            false },
        // Absences of a confirmed month: who, what and when; their texts
        // and the card or register entry they went into stay open.
        { C, "TEGELIK_PUHKUS", Kind::Closed, "TEGELIK_PUHKUS_ID", first, { PeriodConfirmed }, {}, {},
            { QStringLiteral("I_K_ID"), QStringLiteral("PUHKUSE_LIIK_KOOD"), QStringLiteral("T_P_ALGUS"),
                QStringLiteral("T_P_LOPP") } },
        { C, "TL_PEATUMISED", Kind::Closed, "TL_PEATUMISE_ID", first, { PeriodConfirmed }, {}, {},
            { QStringLiteral("I_K_ID"), QStringLiteral("TL_PEAT_LIIK_KOOD"), QStringLiteral("TL_P_ALGUS"),
                QStringLiteral("TL_P_LOPP") } },
        // A certificate released in a confirmed month keeps whose it is and
        // what benefit it gave, and its days are those of its release
        // periods; its number, dates of issue and submission, texts and
        // links stay open.
        { C, "HAIGUSLEHED", Kind::Closed, "HAIGUSLEHED_ID", first, { PeriodConfirmed }, {}, {},
            { QStringLiteral("I_K_ID"), QStringLiteral("HL_LIIK"), QStringLiteral("ESMANE_JARG"),
                QStringLiteral("HL_MAKSTA_HAIGUSHYV"), QStringLiteral("HL_ALGUS"), QStringLiteral("HL_LOPP"),
                QStringLiteral("HL_PAEVADE_ARV") },
            false },
        { C, "HAIGUSLEHE_READ", Kind::Closed, "HL_RIDA_ID", first, { PeriodConfirmed }, {},
            { { QStringLiteral("HAIGUSLEHED_ID"), QStringLiteral("2") } },
            { QStringLiteral("HL_RIDA_ID"), QStringLiteral("HAIGUSLEHED_ID"), QStringLiteral("HL_RIDA_ALGUS"),
                QStringLiteral("HL_RIDA_LOPP") } },
        // The hours and the work a confirmed month's pay was computed of.
        { C, "TOOAEG_KOKKU", Kind::Closed, "TOOAEG_KOKKU_ID", first, { PeriodConfirmed } },
        { C, "TEHTUD_TOOTEID", Kind::Closed, "TT_ID", first, { PeriodConfirmed } },
        { C, "TEHTUD_TOOYHIKUID", Kind::Closed, "TTY_ID", first, { PeriodConfirmed } },
        // What the hours were summed of: the shifts, their pauses and the
        // time worked on the days of a confirmed month.
        { C, "TOOGRAAFIK", Kind::Closed, "TOOGRAFFIK_ID", first, { PeriodConfirmed } },
        { C, "TOOGRAAFIKU_PAUSID", Kind::Closed, "TOOGRAAFIKU_PAUS_ID", first, { PeriodConfirmed } },
        { C, "TOOAEG", Kind::Closed, "TOOAEG_ID", first, { PeriodConfirmed } },
        { C, "VTP_KORR", Kind::Closed, "VTP_KORR_ID", first, { PeriodConfirmed }, {}, {},
            { QStringLiteral("VTP_KORR_KUUP"), QStringLiteral("I_K_ID"), QStringLiteral("VTP_KORR_PAEVI") } },
        // Fixed assets: an act of the locked January and what it was made of.
        { C, "PV_AKT_HEAD", Kind::Closed, "PV_AKT_HEAD_ID", first, { AssetsLocked },
            { { QStringLiteral("KANDE_HEAD_ID"), anEntry() },
                // Kept by the act's own trigger whatever is written.
                { QStringLiteral("MADE"), QStringLiteral("CURRENT_TIMESTAMP") },
                { QStringLiteral("MADE_BY"), QStringLiteral("'X'") },
                { QStringLiteral("DELETED_BY"), QStringLiteral("'X'") },
                { QStringLiteral("LAST_MOD"), QStringLiteral("CURRENT_TIMESTAMP") },
                { QStringLiteral("LAST_MOD_BY"), QStringLiteral("'X'") } } },
        { C, "PV_AKT_READ", Kind::Closed, "PV_AKT_HEAD_ID", first, { AssetsLocked } },
        // An asset keeps the accounts its locked months were posted on; its
        // component the depreciation computed (a run moves it forward).
        // Their acts hold them: neither is dropped.
        { C, "POHIVARA", Kind::Closed, "PV_ID", first, { AssetsLocked }, {}, {},
            { QStringLiteral("AMORDI_KULUKONTO"), QStringLiteral("YH_KULUKONTO"),
                QStringLiteral("YH_TULUKONTO"), QStringLiteral("PV_AKTIVAKONTO"),
                QStringLiteral("PV_KONTRAAKTIVAKONTO"), QStringLiteral("AMORT_TEH_LIIK"),
                QStringLiteral("YH_TEH_LIIK"), QStringLiteral("ALLKONTO_NUMBER") },
            false },
        { C, "POHIVARA_KOMPONENT", Kind::Closed, "PV_KOMP_ID", first, { AssetsLocked },
            { { QStringLiteral("ARVUTATUD_KUNI"), QStringLiteral("'2026-02-28'") } }, {},
            { QStringLiteral("ARVUTATUD_KUNI") }, false },
        { C, "PV_RESURSI_KASUTUS", Kind::Closed, "PV_RK_ID", first, { AssetsLocked } },
        // Written only by the procedures that keep their history, and the
        // period locks by the administrator.
        { C, "ARU_TIITEL_AJALUGU", Proc },
        { C, "EKRAANIVORMID_AJALUGU", Proc },
        { C, "KONTEERINGUD_AJALUGU", Proc },
        { C, "PERIOODI_LUKK", Proc },
        { C, "TRYKIVORMID_AJALUGU", Proc },
        // The outside services' secrets: the administrator's, handed to the
        // sending call by its procedure.
        { C, "VALISTEENUSE_SALADUSED", Proc },
        // The floor of entry numbers: written by no role, read by the posting.
        { C, "KANDE_NUMERDAJA", Proc },
        { C, "PUHASTA_DOK_VERSIOONID", Kind::Scratch },
        { C, "TEMP_D_K_VOLG_REF_K", Kind::Scratch },
        { C, "TEMP_INV_READ", Kind::Scratch },
        // The bookkeeper writes the parameters, but not the settings that
        // send the company's data elsewhere: the e-invoice operator's
        // address stands for them.
        { C, "SETUP_PARAMS", Kind::Closed, "PARAM_ID", serviceParam, { ServiceSetting } },
        // The registers and settings of the company.
        { C, "AKGRUPP", Reg },
        { C, "ALLKONTOD", Reg },
        { C, "ALLKONTO_GR_NUMBRID", Reg },
        { C, "ALLKONTO_NUMBRID", Reg },
        { C, "AMORDI_POHIMOTE", Reg },
        { C, "ARTIKKEL", Reg },
        { C, "ART_ALAMGRUPP", Reg },
        { C, "ART_GRUPP", Reg },
        { C, "ART_GRUPP_2", Reg },
        { C, "ART_GRUPP_3", Reg },
        { C, "ART_HANKIJAD", Reg },
        { C, "ART_KM_MAARAD", Reg },
        { C, "ART_LADU_KOGUS", Reg },
        { C, "ART_LAOKOHAD", Reg },
        { C, "ART_MM_VABAST", Reg },
        { C, "ART_RETSEPT", Reg },
        { C, "ART_VAR_TYYBID", Reg },
        { C, "ART_VAR_USE", Reg },
        { C, "ART_VAR_VALUES", Reg },
        { C, "ART_VAR_VAR", Reg },
        { C, "ARU_TIITEL", Reg },
        { C, "ARVE", Reg },
        { C, "CN8_KOOD", Reg },
        { C, "DOK_MENYYGRUPP", Reg },
        { C, "DOK_NUMERDAJA", Reg },
        { C, "DOK_TYYP", Reg },
        { C, "EKRAANIVORMID", Reg },
        { C, "EMTAKID", Reg },
        { C, "E_ARVE_IMP", Reg },
        { C, "E_ARVE_IMP_VASTED", Reg },
        { C, "E_KIRJA_VORMID", Reg },
        { C, "HK_KIR", Reg },
        { C, "HK_PAIS", Reg },
        { C, "HK_RIDA", Reg },
        { C, "IMP_AK_VAST", Reg },
        { C, "IMP_DEFS", Reg },
        { C, "IMP_SESS", Reg },
        { C, "IMP_SESS_ERRORS", Reg },
        { C, "IMP_TEHINGUD", Reg },
        { C, "INTR_VP_KANDED", Reg },
        { C, "INTR_VP_SESS", Reg },
        { C, "INV_PAIS", Reg },
        { C, "INV_READ", Reg },
        { C, "ISIK", Reg },
        { C, "ISIKUTE_POHI", Reg },
        { C, "ISIKU_AK_SEOS", Reg },
        { C, "ISIKU_ALGSALDOD", Reg },
        { C, "ISIKU_HARIDUS", Reg },
        { C, "ISIKU_KAARDID", Reg },
        { C, "ISIKU_K_AMETID", Reg },
        { C, "ISIKU_K_KLASS", Reg },
        { C, "ISIKU_LEPINGUD", Reg },
        { C, "ISIKU_MV_TULU", Reg },
        { C, "ISIKU_PALGAPAKETT", Reg },
        { C, "ISIKU_PANGAKONTO", Reg },
        { C, "ISIKU_POHIPUHKUS", Reg },
        { C, "ISIKU_TL_PEATUM", Reg },
        { C, "ISIKU_TM_MAARAD", Reg },
        { C, "ISIKU_TOOGRAAFIKUD", Reg },
        { C, "ISIKU_TOOTASUD", Reg },
        { C, "ISIKU_VARAD", Reg },
        { C, "ISIKU_YLAPEETAVAD", Reg },
        { C, "ISIK_TOOVOIMETUS_PENS", Reg },
        { C, "ITEM_INFO_FILES", Reg },
        { C, "I_K_KLASSID", Reg },
        { C, "KASSAAPARAADID", Reg },
        { C, "KAUGMYYK_KMREG", Reg },
        { C, "KINNIPIDAMISED", Reg },
        { C, "KM_MAARAD", Reg },
        { C, "KONTEERINGUD", Reg },
        { C, "KONTER_PROB", Reg },
        { C, "KONTOPLAAN", Reg },
        { C, "KORR_LOG", Reg },
        { C, "K_KLASS", Reg },
        { C, "K_TYYP", Reg },
        { C, "LAEKUMISE_PROBLEEMID", Reg },
        { C, "LAEKUMISTE_TEGEVUSED", Reg },
        { C, "LAEK_PROB_ARVED", Reg },
        { C, "LAEK_PROB_KAENDUSED", Reg },
        { C, "LAEK_PROB_MEMO_HEAD", Reg },
        { C, "LAEK_PROB_MEMO_KOHUST", Reg },
        { C, "LAEK_PROB_MEMO_TAGATISED", Reg },
        { C, "LDOK_SALDO_ARVUTUS", Reg },
        { C, "LEPING", Reg },
        { C, "LEPINGU_LIIK", Reg },
        { C, "LEPINGU_OBJEKTID", Reg },
        { C, "LEPING_ISE", Reg },
        { C, "LEP_GRAAF", Reg },
        { C, "LEP_INTR_AJALUGU", Reg },
        { C, "LEP_KAENDUSED", Reg },
        { C, "LEP_SEOS_LIIK", Reg },
        { C, "OBJEKTID", Reg },
        { C, "OBJ_HYPOTEEGID", Reg },
        { C, "GR_SUMMAD", Reg },
        { C, "LISAKULULIIK", Reg },
        { C, "LUBATUD_RVK_D", Reg },
        { C, "LUBATUD_RVK_K", Reg },
        { C, "L_ARU", Reg },
        { C, "L_LISA_KULUD", Reg },
        { C, "L_MYYK_KAART", Reg },
        { C, "MAKSE_T", Reg },
        { C, "MM_HALDURID", Reg },
        { C, "MYYGIMAKSUD", Reg },
        { C, "MYYGI_PAKENDID", Reg },
        { C, "OBJ_KLASS", Reg },
        { C, "OK_LEPINGUD", Reg },
        { C, "OMAKAPIT_KLASS", Reg },
        { C, "OMA_KASSAD", Reg },
        { C, "OMA_LADU", Reg },
        { C, "PAK_MAT", Reg },
        { C, "PALGA_KONST", Reg },
        { C, "PALGA_PAKETID", Reg },
        { C, "PALGA_VALEMID", Reg },
        { C, "PANGAD", Reg },
        { C, "PANGAKONTOD", Reg },
        { C, "PANGAKONTO_LIIK", Reg },
        { C, "PANK_AK_VAST", Reg },
        { C, "PARTNER", Reg },
        { C, "PARTNER_KOHT", Reg },
        { C, "PART_AK_VAST", Reg },
        { C, "PART_ALAMGRUPP", Reg },
        { C, "PART_ART_ERIHIND", Reg },
        { C, "PART_ART_ERIHIND_HIST", Reg },
        { C, "PART_ART_ERIH_TARNE_T", Reg },
        { C, "PART_ART_ERIH_TARNE_T_HIST", Reg },
        { C, "PART_GRUPP", Reg },
        { C, "PART_KONT", Reg },
        { C, "PART_LEP_SOODUST", Reg },
        { C, "PART_NOTES", Reg },
        { C, "PART_PANGAKONTOD", Reg },
        { C, "PART_SEOTUS", Reg },
        { C, "PART_TEATED", Reg },
        { C, "PART_TODO", Reg },
        { C, "POHIVARA_GRUPP", Reg },
        { C, "PROJEKT", Reg },
        { C, "PUHKUSE_GRAAFIK", Reg },
        { C, "PUHKUSE_LIIGID", Reg },
        { C, "PUHK_TASU_ERALD", Reg },
        { C, "PUHK_TASU_ERALD_R", Reg },
        { C, "PVV_PAIS", Reg },
        { C, "PVV_PART_VAST", Reg },
        { C, "PVV_READ", Reg },
        { C, "PV_KLASS", Reg },
        { C, "PV_RESURSI_YHIKUD", Reg },
        { C, "RES_KORRAS_KUNI", Reg },
        { C, "RES_LDOK_VOLG_ETTE", Reg },
        { C, "RES_MK_HEAD", Reg },
        { C, "RES_MK_LIIGID", Reg },
        { C, "RES_MK_LOG", Reg },
        { C, "RES_MK_READ", Reg },
        { C, "RMS_SA_KONTO_MAP", Reg },
        { C, "RMS_SA_PARAMS", Reg },
        { C, "RV_KLASS", Reg },
        { C, "R_ALLIKAD", Reg },
        { C, "R_RAHAVOO_KOODID", Reg },
        { C, "R_TEGEVUSALAD", Reg },
        { C, "R_TEH_PARTNERID", Reg },
        { C, "SOIDUAUTOD", Reg },
        { C, "STOCK_BALANCE", Reg },
        { C, "TARNE_T", Reg },
        { C, "TEGEVUSALAD", Reg },
        { C, "TEH_LIIK", Reg },
        { C, "TEH_LIIK_TRYKIVORMID", Reg },
        { C, "TG_KIRJELDUSE_PAUSID", Reg },
        { C, "TG_KIRJELDUSE_READ", Reg },
        { C, "TOOGRAAFIKU_KIRJELDUS", Reg },
        { C, "TOOTE_YHIKUD", Reg },
        { C, "TOO_YHIKUD", Reg },
        { C, "TRYKIVORMID", Reg },
        { C, "VALUUTAD", Reg },
        { C, "VAL_KURSS", Reg },
        { C, "VIIMASED_LAEKUMISED", Reg },
        { C, "VIIVIS_ARVUTATUD", Reg },
        { C, "VOLA_GRUPID", Reg },
        { C, "VOLA_GR_KONTOD", Reg },
        { C, "VOLA_SEISUNDID", Reg },
        { C, "W_ORDER_HEAD", Reg },
        { C, "W_ORDER_ITEMS", Reg },
        { C, "W_ORDER_PAYMENTS", Reg },
        { C, "W_ORDER_TYPES", Reg },
        { C, "W_ORDER_VAT", Reg },
        { C, "W_PAYMENT_METHODS", Reg },
        { C, "W_TRANSPORT_METHODS", Reg },
        // The common database: the companies, their users and locks, the
        // state's classifiers and the histories are kept by the procedures and
        // the administrator.
        { G, "ARU_TIITEL_AJALUGU", Proc },
        { G, "EKRAANIVORMID_AJALUGU", Proc },
        { G, "FIRMAD", Proc },
        { G, "FIR_LUKK", Proc },
        { G, "INFO_LINGID_INT", Proc },
        { G, "INT_LINK_PARAMS", Proc },
        { G, "KAS_FIRMAD", Proc },
        { G, "KONTEERINGUD", Proc },
        { G, "KONTEERINGUD_AJALUGU", Proc },
        { G, "MAKSU_KONSTANDID", Proc },
        { G, "PANGAKONTO_LIIK", Proc },
        { G, "RIIGID", Proc },
        { G, "ROLLID", Proc },
        { G, "SERVERS", Proc },
        { G, "TRYKIVORMID_AJALUGU", Proc },
        { G, "VALUUTAD", Proc },
        // The persons are written through their register's view, whose
        // triggers ask who writes; the users are the administrator's, and
        // of the usage statistics a bookkeeper adds and steps her own work.
        { G, "ISIKUD", Proc },
        { G, "KASUTAJAD", Proc },
        { G, "KOGUTUD", Proc },
        // The chart's parameters are the administrator's, their outside
        // services' secrets apart from them.
        { G, "YLD_PARAMS", Proc },
        { G, "YLD_VALISTEENUSE_SALADUSED", Proc },
        ownRows("F_K_STAT3", { QStringLiteral("TEGEMATA") }),
        ownRows("FIR_KAS_ACT", { QStringLiteral("*"), QStringLiteral("INSERT") }),
        // The shared registers and settings.
        { G, "AKGRUPP", Reg },
        { G, "AMETIASUTUSED", Reg },
        { G, "AMETID", Reg },
        { G, "AMETI_TYYBID", Reg },
        { G, "ART_KN_YHIKUD", Reg },
        { G, "ART_KONT_KLASSID", Reg },
        { G, "ARU_MEM", Reg },
        { G, "ARU_TIITEL", Reg },
        { G, "DOK_TYYP", Reg },
        { G, "EKRAANIVORMID", Reg },
        { G, "ESINDUSE_ALUS", Reg },
        { G, "FIRMA_MAKSULIIGID", Reg },
        { G, "FIR_HALD_VOLIKIRJAD", Reg },
        { G, "FIR_VAL_KURSS", Reg },
        { G, "FI_ARU_MAIN", Reg },
        { G, "FI_ARU_MAIN_FIRMA", Reg },
        { G, "FI_ARU_TYYP", Reg },
        { G, "HALDURITE_AJALUGU", Reg },
        { G, "HARIDUSTASE_LIIGID", Reg },
        { G, "H_HYVIT_ARVUT", Reg },
        { G, "H_HYVIT_ARVUT_R", Reg },
        { G, "IMP_DEFS", Reg },
        { G, "IMP_DLL", Reg },
        { G, "IMP_TEHINGUD", Reg },
        { G, "INCOTERMS", Reg },
        { G, "ISIK_DOK_LIIGID", Reg },
        { G, "ISTAT_TEH_LIIK", Reg },
        { G, "KAPITALI_LIIK", Reg },
        { G, "KMD_ARU_TYYP", Reg },
        { G, "KMD_MAIN", Reg },
        { G, "KM_MAARAD", Reg },
        { G, "KONTOPLAAN", Reg },
        { G, "KONTO_KORR", Reg },
        { G, "KONTROLLIJA_AJALUGU", Reg },
        { G, "KPLAAN_TYYP", Reg },
        { G, "K_KLASS", Reg },
        { G, "K_TYYP", Reg },
        { G, "LDOK_SALDO_ARVUTUS", Reg },
        { G, "LUBATUD_RVK_D", Reg },
        { G, "LUBATUD_RVK_K", Reg },
        { G, "L_ARU", Reg },
        { G, "MAJ_AASTAD", Reg },
        { G, "MAKSUTEATE_GRUPID", Reg },
        { G, "MAKSU_ETTEM_ARVUT", Reg },
        { G, "MAKSU_LIIGID", Reg },
        { G, "MAKSU_LIIGI_ARVUTUS", Reg },
        { G, "MAKSU_LIIGI_GR", Reg },
        { G, "OMAKAPIT_KLASS", Reg },
        { G, "PANGAD", Reg },
        { G, "PART_KONT", Reg },
        { G, "POHIVARA_GRUPP", Reg },
        { G, "PROBLEEMI_KONTOD", Reg },
        { G, "PV_ARVELE_ALAMPIIR", Reg },
        { G, "PV_KLASS", Reg },
        { G, "PYHAD", Reg },
        { G, "RV_KLASS", Reg },
        { G, "SEOTUSELIIGID", Reg },
        { G, "SOLTUVAD_KONTOD", Reg },
        { G, "TEH_LIIK", Reg },
        { G, "TEH_LIIK_TRYKIVORMID", Reg },
        { G, "TL_LOPETAM_LIIGID", Reg },
        { G, "TL_PEATUM_LIIGID", Reg },
        { G, "TOOTASU_LIIGID", Reg },
        { G, "TOOTASU_LIIGID_PSEAD", Reg },
        { G, "TOOTASU_LIIGID_SISE", Reg },
        { G, "TOOTASU_LIIGID_TSD", Reg },
        { G, "TOR_TOOTAMISE_LIIGID", Reg },
        { G, "TRANSPORDI_LIIK", Reg },
        { G, "TRYKIVORMID", Reg },
        { G, "TSD_ARU_TYYP", Reg },
        { G, "TSD_L1_KOOD", Reg },
        { G, "TSD_MAIN", Reg },
        { G, "TSD_MAIN_DET", Reg },
        { G, "TTL_TSD_ML", Reg },
        { G, "VAL_KURSS", Reg },
        { G, "VOLIKIRJA_LIIGID", Reg },
    };
    return all;
}

// The tables the system tables list, and the names the cases give, of one
// database.
QStringList named(Base base)
{
    QStringList out;
    for (const Table &t : tables())
        if (t.base == base) out << QLatin1String(t.name);
    // A table may have more closed records than one.
    out.removeDuplicates();
    out.sort();
    return out;
}

TEST_F(ClosedRecords, EveryTableIsClassifiedAndWrittenOnlyByWhomItsClassLets)
{
    for (const Base base : { Base::Company, Base::Common }) {
        const bool company = base == Base::Company;
        SCOPED_TRACE(company ? "company" : "common");
        const QString path = company ? database() : commonDatabase();
        auto mari = as(s_mari, QStringLiteral("ACCOUNTANT"), path);
        auto liis = as(s_liis, company ? QStringLiteral("READER") : CommonReaderRole, path);
        auto own = connect(sysdba(), path);
        const QString listed = QStringLiteral(
            "SELECT TRIM(RDB$RELATION_NAME) FROM RDB$RELATIONS WHERE COALESCE(RDB$SYSTEM_FLAG, 0) = 0 "
            "AND RDB$VIEW_BLR IS NULL %1 ORDER BY 1");
        // A new table fails here until it is given its class.
        EXPECT_EQ(selectColumn(*own, listed.arg(QString())), named(base));
        const QStringList scratch
            = selectColumn(*own, listed.arg(QStringLiteral("AND RDB$RELATION_TYPE IN (4, 5)")));

        QSet<QString> seen;
        for (const Table &t : tables()) {
            if (t.base != base) continue;
            const QString table = QLatin1String(t.name);
            if (seen.contains(table)) continue;
            seen.insert(table);
            SCOPED_TRACE(t.name);
            EXPECT_EQ(t.kind == Kind::Scratch, scratch.contains(table));
            if (t.kind == Kind::Scratch) continue;
            // Statements that change no row meet the rights alone. Each
            // with what the bookkeeper's rights let through.
            QStringList sqls, names;
            QList<bool> bookkeeperMay;
            const auto mayOwn = [&](const QString &what) {
                return t.own.contains(what)
                    || (what != QLatin1String("INSERT") && t.own.contains(QStringLiteral("*")));
            };
            const auto may = [&](const QString &what) {
                if (t.kind == Kind::Own) return mayOwn(what);
                return t.kind != Kind::Procedures;
            };
            for (const Column &col : columns(*own, table)) {
                sqls << QStringLiteral("UPDATE %1 SET \"%2\" = \"%2\" WHERE 1 = 0").arg(table, col.name);
                bookkeeperMay << may(col.name);
                names << QLatin1Char('"') + col.name + QLatin1Char('"');
            }
            sqls << QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %1 WHERE 1 = 0")
                        .arg(table, names.join(u','))
                 << QStringLiteral("DELETE FROM %1 WHERE 1 = 0").arg(table);
            bookkeeperMay << may(QStringLiteral("INSERT"))
                          << (t.kind != Kind::Own && may(QStringLiteral("DELETE")));
            const QStringList byMari = answers(*mari, sqls), byLiis = answers(*liis, sqls);
            for (int i = 0; i < sqls.size(); ++i) {
                EXPECT_EQ(byMari.at(i), bookkeeperMay.at(i) ? QString() : NoPrivilege)
                    << "ACCOUNTANT: " << sqls.at(i).toStdString();
                EXPECT_EQ(byLiis.at(i), NoPrivilege) << "reader: " << sqls.at(i).toStdString();
            }
        }
    }
}

TEST_F(ClosedRecords, EveryColumnOfAClosedRecordIsRefusedButTheOnesTheProgramsWriteLater)
{
    auto mari = as(s_mari, QStringLiteral("ACCOUNTANT"));
    auto liis = as(s_liis, QStringLiteral("READER"));
    for (const Table &c : tables()) {
        if (c.kind != Kind::Closed) continue;
        SCOPED_TRACE(c.name);
        const QString table = QLatin1String(c.name);
        const QString where = QStringLiteral(" WHERE %1 = %2").arg(QLatin1String(c.key), c.id());
        const QList<Column> cols = columns(*mari, table);
        ASSERT_FALSE(cols.isEmpty());
        ASSERT_NE(one(*mari, QStringLiteral("SELECT COUNT(*) FROM ") + table + where), QStringLiteral("0"));
        const auto has = [&](const QString &name) {
            return std::any_of(cols.begin(), cols.end(), [&](const Column &col) { return col.name == name; });
        };
        for (const QStringList &names : { c.open.keys(), c.values.keys(), c.closed })
            for (const QString &name : names)
                EXPECT_TRUE(has(name)) << "no column " << name.toStdString();

        const auto refused = [&](const QString &sql) {
            const QString got = answer(*mari, sql);
            EXPECT_TRUE(c.refusals.contains(got)) << sql.toStdString() << "\n-> " << got.toStdString();
        };
        QStringList statements;
        for (const Column &col : cols) {
            const auto update = [&](const QString &value) {
                return QStringLiteral("UPDATE %1 SET \"%2\" = %3").arg(table, col.name, value) + where;
            };
            if (c.open.contains(col.name)) {
                const QString sql = update(c.open.value(col.name));
                statements << sql;
                EXPECT_EQ(answer(*mari, sql), QString()) << sql.toStdString();
            }
            const QString sql = update(c.values.value(col.name, col.changed));
            if (c.closed.contains(col.name) || (c.closed.isEmpty() && !c.open.contains(col.name))) {
                statements << sql;
                refused(sql);
            } else if (!c.open.contains(col.name)) {
                // A column the lock does not keep meets the table's own
                // rules at most.
                statements << sql;
                const QString got = answer(*mari, sql);
                EXPECT_FALSE(c.refusals.contains(got)) << sql.toStdString() << "\n-> " << got.toStdString();
            }
        }
        if (c.insertAndDelete) {
            // A copy of the record under a new key, so that nothing but the
            // closed period or head stands in its way.
            QStringList names, values;
            for (const Column &col : cols) {
                names << QLatin1Char('"') + col.name + QLatin1Char('"');
                values << (col.name == cols.first().name ? names.last() + QStringLiteral(" + 1000000")
                                                         : names.last());
            }
            const QString copy = QStringLiteral("INSERT INTO %1 (%2) SELECT %3 FROM %1")
                                     .arg(table, names.join(u','), values.join(u','))
                + where;
            const QString drop = QStringLiteral("DELETE FROM ") + table + where;
            statements << copy << drop;
            refused(copy);
            refused(drop);
        }
        for (const QString &sql : statements)
            EXPECT_EQ(answer(*liis, sql), NoPrivilege) << sql.toStdString();
    }
}

// After the lock date what a user may change of a posted entry or a
// confirmed document stays as it was; a payment of the open period covers
// a debt of the closed one, the hours of an open month are written, and a
// certificate of a confirmed month gets a release period in an open one.
TEST_F(ClosedRecords, TheOpenPeriodIsAsBefore)
{
    auto mari = as(s_mari, QStringLiteral("ACCOUNTANT"));
    for (const QString &sql :
        { QStringLiteral("UPDATE KANDE_HEAD SET KANDE_SELGITUS = 'Parandatud' WHERE HEAD_ID = %1")
                .arg(s_openEntry),
            QStringLiteral(
                "UPDATE KANDE_READ SET REA_SELGITUS = 'Parandatud', ALLKONTO_NR = 2 WHERE HEAD_ID = %1")
                .arg(s_openEntry),
            QStringLiteral(
                "INSERT INTO RES_JAGUNEMINE (RES_V_ID, RES_LAEK_ID, KATTEKS_SUMMA, KASUTATUD_SUMMA) "
                "VALUES (1, 3, 7, 7)"),
            QStringLiteral("INSERT INTO TOOGRAAFIK (TOOGRAFFIK_ID, I_K_ID, TG_ALGUS, TG_LOPP) "
                           "VALUES (2, 1, '2026-02-02 08:00', '2026-02-02 16:00')"),
            QStringLiteral(
                "INSERT INTO TOOAEG (TOOAEG_ID, I_K_ID, TA_ALGUS) VALUES (2, 1, '2026-02-02 08:00')"),
            QStringLiteral(
                "INSERT INTO HAIGUSLEHE_READ (HL_RIDA_ID, HAIGUSLEHED_ID, HL_RIDA_ALGUS, HL_RIDA_LOPP) "
                "VALUES (2, 1, '2026-02-02', '2026-02-04')") }) {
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
