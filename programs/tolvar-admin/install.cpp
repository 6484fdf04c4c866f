#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/adminsql.h"
#include "programs/tolvar-admin/importlibs.h"

#include "platform/db/connection.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "platform/db/script.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QDateTime>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMultiMap>
#include <QRandomGenerator>
#include <QRegularExpression>
#include <QSettings>

#include <algorithm>
#include <initializer_list>
#include <tuple>

namespace admin
{

QString commonFileName()
{
    return QStringLiteral("tolvar.fdb");
}
QString updatesFileName()
{
    return QStringLiteral("FinUpdates.fdb");
}
QString baseFileName()
{
    return QStringLiteral("alusbaas.fdb");
}

namespace
{

using detail::firstValue;
using detail::hasRow;
using detail::inOwnWords;

// The code and name of the base database's row in FIRMAD.
const char kBaseCode[] = "ALUS";
const char kBaseName[] = "Alusbaas";

// A password for a database user that no person types: letters and digits
// only, so that no quoting or shell can change it on its way.
QString randomPassword()
{
    static const char alphabet[] = "ABCDEFGHJKLMNPQRSTUVWXYZabcdefghijkmnopqrstuvwxyz23456789";
    QString p;
    for (int i = 0; i < 24; ++i)
        p += QLatin1Char(alphabet[QRandomGenerator::system()->bounded(int(sizeof alphabet - 1))]);
    return p;
}

QString seconds(const QElapsedTimer &t)
{
    return QStringLiteral("%1 s").arg(double(t.elapsed()) / 1000.0, 0, 'f', 1);
}

// A company's lock of one module as the common database keeps it.
struct Lock {
    int module = 0;
    QDate until; // null: the module is open
    QString madeBy;
    QDateTime made;
};

class Installer
{
public:
    Installer(const InstallOptions &o, const Login &sysdba, const QString &schemaDir,
        const std::function<void(const QString &)> &progress)
        : m_o(o)
        , m_sysdba(sysdba)
        , m_schemaDir(schemaDir)
        , m_progress(progress)
    {
    }

    InstallResult run()
    {
        check();
        common();
        companyRights();
        lockRights();
        chartSecrets();
        commonReaders();
        chart();
        updates();
        server();
        base();
        administrator();
        readers();
        for (const QString &line : registerImportLibraries(m_common, { m_base }, m_sysdba))
            made(line);
        ini();
        if (!m_result.problems.isEmpty())
            say(QStringLiteral("The installation in %1 on %2 is not complete: %3 step(s) were left undone.")
                    .arg(m_dir, m_o.server)
                    .arg(m_result.problems.size()));
        else if (!m_result.changed)
            say(QStringLiteral("The installation in %1 on %2 is complete; nothing was changed.")
                    .arg(m_dir, m_o.server));
        say(QStringLiteral(
            "Desktops: put %1 beside the programs (rastel, norvic, sindor, amblet) and sign in as %2.")
                .arg(m_ini, m_admin));
        return m_result;
    }

private:
    void tell(const QString &line)
    {
        if (m_progress) m_progress(line);
    }
    // A line of the result, told at once.
    void say(const QString &line)
    {
        m_result.lines << line;
        tell(line);
    }
    void made(const QString &line)
    {
        m_result.changed = true;
        say(line);
    }
    void problem(const QString &line) { m_result.problems << line; }

    void check()
    {
        const QString server = m_o.server.trimmed();
        if (server.isEmpty() || server.contains(QLatin1Char(':')))
            throw AdminError(
                QStringLiteral("Give the server as HOST or HOST/PORT (--server), as the desktops reach it"));
        m_dir = m_o.dir.trimmed();
        while (m_dir.size() > 1 && m_dir.endsWith(QLatin1Char('/')))
            m_dir.chop(1);
        if (!m_dir.startsWith(QLatin1Char('/')))
            throw AdminError(
                QStringLiteral("Give the folder of the databases on the server as an absolute path (--dir)"));
        m_admin = checkedName(m_o.adminName.trimmed(), QStringLiteral("Administrator name"));
        m_updateUser = checkedName(m_o.updateUser.trimmed(), QStringLiteral("Update user"));
        if (m_o.iniFile.trimmed().isEmpty()) throw AdminError(QStringLiteral("No ini file given"));
        m_ini = QFileInfo(m_o.iniFile).absoluteFilePath();
        if (m_sysdba.password.isEmpty())
            throw AdminError(
                QStringLiteral("No password for %1: give --sysdba-password-file FILE (Debian's "
                               "/etc/firebird/3.0/SYSDBA.password will do), set TOLVAR_SYSDBA_PASSWORD, "
                               "or give --sysdba-password-file - and type it")
                    .arg(m_sysdba.user));
        const QString prefix = server + QLatin1Char(':') + m_dir + QLatin1Char('/');
        m_common = prefix + commonFileName();
        m_updates = prefix + updatesFileName();
        m_base = prefix + baseFileName();
        const db::DatabaseLocation l = db::parseDatabaseName(m_common);
        m_host = l.host;
        m_port = l.port;
    }

    std::unique_ptr<db::Database> connect(const QString &name)
    {
        auto d = std::make_unique<db::Database>();
        setupConnection(*d, name, m_sysdba);
        inOwnWords(name, m_sysdba.user, [&] { d->Connect(); });
        return d;
    }

    // Whether a database of the installation is there: a file the server
    // cannot open is missing; one that opens must hold `table`.
    bool present(const QString &name, const QString &table, const QString &what)
    {
        db::Database d;
        setupConnection(d, name, m_sysdba);
        try {
            d.Connect();
        } catch (const db::DbError &e) {
            if (e.gdsCode() == db::gds::io_error) return false;
            detail::throwInOwnWords(e, name, m_sysdba.user);
        }
        const bool complete = inOwnWords(name, m_sysdba.user, [&] {
            return hasRow(d, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = :NAME"),
                { { QStringLiteral("NAME"), table } });
        });
        d.Disconnect();
        if (!complete)
            throw AdminError(
                QStringLiteral("%1 exists but is no %2 of Tolvar (it has no %3); it is left as it is")
                    .arg(name, what, table));
        return true;
    }

    // True when the database was made now.
    bool createIfMissing(DatabaseKind kind, const QString &name, const QString &table, const QString &what)
    {
        if (present(name, table, what)) return false;
        tell(QStringLiteral("Making the %1 %2 from the schema scripts (this takes a while) ...")
                 .arg(what, name));
        QElapsedTimer t;
        t.start();
        createDatabase(kind, name, m_sysdba, m_schemaDir);
        made(QStringLiteral("Made the %1 %2 (%3)").arg(what, name, seconds(t)));
        return true;
    }

    void common()
    {
        m_commonMade = createIfMissing(DatabaseKind::Common, m_common, QStringLiteral("KASUTAJA_LOGIN_VIEW"),
            QStringLiteral("common database"));
    }

    // A common database made before the server kept who changes and reads
    // the company rows still lets every accountant write every row and read
    // its secrets, and every user's personal code: the script of those
    // rights runs again on it.
    void companyRights()
    {
        if (m_commonMade) return;
        auto d = connect(m_common);
        inOwnWords(m_common, m_sysdba.user, [&] {
            const bool current
                = hasRow(*d,
                      QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'FIRMAD_OIGUS'"))
                && !hasRow(*d,
                    QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'FIRMAD' "
                                   "AND RDB$USER = 'ACCOUNTANT'"))
                && hasRow(*d,
                    QStringLiteral(
                        "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KASUTAJA_FIRMAD_VIEW' "
                        "AND RDB$VIEW_SOURCE CONTAINING 'READER'"))
                && hasRow(*d,
                    QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KASUTAJAD_VIEW'"))
                && hasRow(
                    *d, QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'ISIKUD_OIGUS'"))
                && hasRow(*d,
                    QStringLiteral(
                        "SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'ISIKUD_REGISTER_BI'"))
                && hasRow(*d,
                    QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'FIR_KAS_ACT_OIGUS'"))
                && !hasRow(*d,
                    QStringLiteral(
                        "SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER_TYPE = 13 "
                        "AND ((RDB$RELATION_NAME = 'ISIKUD' AND RDB$USER IN ('ADMINN', 'ACCOUNTANT') "
                        "AND RDB$PRIVILEGE IN ('I', 'U', 'D')) OR (RDB$RELATION_NAME IN "
                        "('FIR_KAS_ACT', 'F_K_STAT3', 'KOGUTUD') AND RDB$USER = 'ACCOUNTANT' "
                        "AND RDB$PRIVILEGE = 'D'))"));
            if (current) return;
            applySchemaScript(*d, DatabaseKind::Common, m_schemaDir, QStringLiteral("098_companyrights.sql"));
            m_companyRightsRan = true;
            made(QStringLiteral(
                "Gave %1 the rights on the company rows: an accountant changes only her own "
                "companies' rows and reads no secrets of another company, and a reader "
                "opens a company under the role READER; a user reads no other user's personal code or "
                "e-mail address, and a reader writes no person's data; the register of persons is "
                "written through ISIKUD_REGISTER only, and the usage statistics are the administrator's")
                     .arg(m_common));
        });
        d->Disconnect();
    }

    // A common database made before only an administrator moved a period
    // lock lets an accountant write FIR_LUKK and call a FIR_LUKK_INS_UPD
    // that asks nobody's role, so she could open a closed period and post
    // into it. Her write rights go (she keeps reading the locks), and the
    // procedure gets the schema's body with its refusal.
    void lockRights()
    {
        if (m_commonMade) return;
        auto d = connect(m_common);
        inOwnWords(m_common, m_sysdba.user, [&] {
            const bool accountantWrites = hasRow(*d,
                QStringLiteral(
                    "SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'FIR_LUKK' "
                    "AND RDB$USER = 'ACCOUNTANT' AND RDB$USER_TYPE = 13 AND RDB$PRIVILEGE <> 'S'"));
            const bool checksRole = hasRow(*d,
                QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'FIR_LUKK_INS_UPD' "
                               "AND RDB$PROCEDURE_SOURCE CONTAINING 'CURRENT_ROLE'"));
            if (!accountantWrites && checksRole) return;
            if (accountantWrites)
                detail::execute(*d,
                    QStringLiteral(
                        "REVOKE INSERT, UPDATE, DELETE, REFERENCES ON FIR_LUKK FROM ROLE ACCOUNTANT"));
            const bool hasException = hasRow(*d,
                QStringLiteral("SELECT 1 FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'E_FIR_LUKK_OIGUS'"));
            // The script's statements of the procedure and its exception, in
            // its order; the rest of it (a column of FIRMAD) is there already.
            QStringList statements;
            for (QString statement :
                db::splitScript(schemaText(QStringLiteral("common/080_companyform.sql")))) {
                if (!statement.contains(QLatin1String("FIR_LUKK_INS_UPD"))
                    && !statement.contains(QLatin1String("E_FIR_LUKK_OIGUS")))
                    continue;
                if (statement.contains(QLatin1String("CREATE EXCEPTION")) && hasException) continue;
                statement.replace(QRegularExpression(QStringLiteral("\\bCREATE\\s+PROCEDURE\\b")),
                    QStringLiteral("CREATE OR ALTER PROCEDURE"));
                statements << statement;
            }
            db::executeScript(*d,
                QStringLiteral("SET TERM ^ ;\n") + statements.join(QStringLiteral("^\n"))
                    + QStringLiteral("^\nSET TERM ; ^\n"),
                QStringLiteral("080_companyform.sql"));
            made(QStringLiteral("Made the period locks in %1 the administrator's: an accountant only reads "
                                "FIR_LUKK, and FIR_LUKK_INS_UPD refuses every role but ADMINN")
                     .arg(m_common));
        });
        d->Disconnect();
    }

    // A common database made before the charts' parameters were the
    // administrator's lets every bookkeeper change the e-invoice operator's
    // address and credentials for every company on a chart, and list the
    // operator's phrase and the register's password. Her writes go; the
    // secrets' table, trigger and procedure come from the schema and the
    // values stored move there (the trigger moves what the owner writes).
    // Before the reader's rights are granted again (below), their procedure
    // learns to leave the secrets' procedure out.
    void chartSecrets()
    {
        if (m_commonMade) return;
        auto d = connect(m_common);
        inOwnWords(m_common, m_sysdba.user, [&] {
            QStringList writers;
            for (const QString &role : { QStringLiteral("ACCOUNTANT"), QStringLiteral("READER") })
                if (hasRow(*d,
                        QStringLiteral(
                            "SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$RELATION_NAME = 'YLD_PARAMS' "
                            "AND RDB$USER_TYPE = 13 AND RDB$USER = :R AND RDB$PRIVILEGE <> 'S'"),
                        { { QStringLiteral("R"), role } }))
                    writers << role;
            const bool apart = hasRow(*d,
                QStringLiteral(
                    "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'YLD_VALISTEENUSE_SALADUSED'"));
            if (writers.isEmpty() && apart) return;
            for (const QString &role : writers)
                detail::execute(*d,
                    QStringLiteral("REVOKE INSERT, UPDATE, DELETE, REFERENCES ON YLD_PARAMS FROM ROLE %1")
                        .arg(role));
            if (!apart) {
                QString part;
                for (QString statement :
                    db::splitScript(schemaText(QStringLiteral("common/034_params.sql")))) {
                    if (!statement.contains(QLatin1String("YLD_VALISTEENUSE_SALADUS"))) continue;
                    const bool routine = statement.contains(QLatin1String("CREATE TRIGGER"))
                        || statement.contains(QLatin1String("CREATE PROCEDURE"));
                    part += routine
                        ? QStringLiteral("SET TERM ^ ;\n") + statement + QStringLiteral("^\nSET TERM ; ^\n")
                        : statement + QStringLiteral(";\n");
                }
                db::executeScript(*d, part, QStringLiteral("034_params.sql"));
                detail::execute(*d,
                    QStringLiteral(
                        "UPDATE YLD_PARAMS SET PARAM_STR_VALUE = PARAM_STR_VALUE WHERE TRIM(PARAM_NAME) "
                        "IN ('EAK_ERP_AUTH', 'EAK_ERP_OPERATOR_AUTH', 'ARIREG_PAROOL')"));
                if (hasRow(*d, QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'READER'")))
                    for (QString statement :
                        db::splitScript(schemaText(QStringLiteral("common/990_readerrights.sql")))) {
                        if (!statement.contains(QLatin1String("CREATE PROCEDURE GRANT_READER_RIGHTS")))
                            continue;
                        statement.replace(QRegularExpression(QStringLiteral("\\bCREATE\\s+PROCEDURE\\b")),
                            QStringLiteral("CREATE OR ALTER PROCEDURE"));
                        db::executeScript(*d,
                            QStringLiteral("SET TERM ^ ;\n") + statement
                                + QStringLiteral("^\nSET TERM ; ^\n"),
                            QStringLiteral("990_readerrights.sql"));
                    }
            }
            made(QStringLiteral("Made the charts' parameters of %1 the administrator's: an accountant only "
                                "reads YLD_PARAMS, and the outside services' passwords kept there reach the "
                                "programs through YLD_VALISTEENUSE_SALADUS")
                     .arg(m_common));
        });
        d->Disconnect();
    }

    // A common database made before readers signed in under a role of
    // their own gives every reader ACCOUNTANT there, with its writes: the
    // role is made, and each user who only reads is moved to it.
    void commonReaders()
    {
        if (m_commonMade) return;
        auto d = connect(m_common);
        inOwnWords(m_common, m_sysdba.user, [&] {
            if (!hasRow(*d, QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'READER'"))) {
                db::executeScript(*d, schemaText(QStringLiteral("common/990_readerrights.sql")),
                    QStringLiteral("990_readerrights.sql"));
                made(QStringLiteral("Made the role READER with a reader's rights in %1: a user who only "
                                    "reads her companies signs in under it")
                         .arg(m_common));
            } else if (m_companyRightsRan) {
                detail::execute(*d, QStringLiteral("EXECUTE PROCEDURE GRANT_READER_RIGHTS"));
            }
            QStringList users;
            {
                db::Transaction t(d.get());
                db::TransactionScope scope(t);
                db::SqlStatement s(&t);
                s.setSQL(QStringLiteral("SELECT DISTINCT UPPER(TRIM(K.SYSNIMI)) FROM KASUTAJAD K "
                                        "JOIN KAS_FIRMAD KF ON KF.KAS_KOOD = K.KAS_KOOD "
                                        "WHERE COALESCE(TRIM(K.SYSNIMI), '') <> ''"));
                for (s.ExecQuery(); !s.Eof(); s.Next())
                    users << s.AsString(0);
                s.Close();
                scope.commit();
            }
            for (const QString &user : users) {
                QString moved;
                try {
                    moved = settleSignInRole(*d, user);
                } catch (const AdminError &) {
                    // A name no database user can have signs in under no role.
                    continue;
                }
                if (!moved.isEmpty()) made(moved);
            }
        });
        d->Disconnect();
    }

    void chart()
    {
        auto d = connect(m_common);
        const QString id = startingChartId();
        inOwnWords(m_common, m_sysdba.user, [&] {
            if (hasRow(*d, QStringLiteral("SELECT 1 FROM KPLAAN_TYYP WHERE KPLAAN_ID = :ID"),
                    { { QStringLiteral("ID"), id } }))
                return;
            tell(QStringLiteral("Making the chart kind %1 with its general chart ...").arg(id));
            db::Transaction t(d.get());
            db::TransactionScope scope(t);
            db::SqlStatement s(&t);
            s.setSQL(QStringLiteral(
                "INSERT INTO KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI, KPLAAN_LIIK_R) VALUES (:ID, :NIMI, 0)"));
            s.ParamByName(QStringLiteral("ID")).setAsString(id);
            s.ParamByName(QStringLiteral("NIMI")).setAsString(startingChartName());
            s.ExecQuery();
            s.Close();
            // DEFAULT_IN: the accounts a new company's chart is filled with.
            s.setSQL(QStringLiteral("INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, DEFAULT_IN) "
                                    "VALUES (:ID, :NR, :NIMI, 1)"));
            const auto accounts = startingChart();
            for (const auto &[nr, name] : accounts) {
                s.ParamByName(QStringLiteral("ID")).setAsString(id);
                s.ParamByName(QStringLiteral("NR")).setAsString(nr);
                s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
                s.ExecQuery();
                s.Close();
            }
            scope.commit();
            made(QStringLiteral("Made the chart kind %1 \"%2\" with %3 accounts of the general chart")
                     .arg(id, startingChartName())
                     .arg(accounts.size()));
        });
        d->Disconnect();
    }

    bool signsIn(const QString &name, const QString &user, const QString &password)
    {
        if (password.isEmpty()) return false;
        db::Database d;
        setupConnection(d, name, Login { user, password, QString() });
        try {
            d.Connect();
        } catch (const db::DbError &e) {
            if (e.gdsCode() == db::gds::login) return false;
            detail::throwInOwnWords(e, name, user);
        }
        d.Disconnect();
        return true;
    }

    void updates()
    {
        createIfMissing(
            DatabaseKind::Updates, m_updates, QStringLiteral("FILES"), QStringLiteral("update database"));

        // The read-only user of the update database, with a password that
        // only the ini file knows. One that the ini file already holds and
        // that still works is kept.
        const QString iniUser
            = readIniValue(m_ini, QStringLiteral("Main"), QStringLiteral("UpdateUser")).trimmed();
        const QString iniPassword
            = iniUser.isEmpty() || iniUser.compare(m_updateUser, Qt::CaseInsensitive) == 0
            ? readIniValue(m_ini, QStringLiteral("Main"), QStringLiteral("UpdatePassword"))
            : QString();
        if (!userExists(m_updates, m_sysdba, m_updateUser)) {
            m_updatePassword = randomPassword();
            createUser(m_updates, m_sysdba, m_updateUser, m_updatePassword);
            made(QStringLiteral("Made the database user %1, who only reads the update database")
                     .arg(m_updateUser));
        } else if (signsIn(m_updates, m_updateUser, iniPassword)) {
            m_updatePassword = iniPassword;
        } else {
            m_updatePassword = randomPassword();
            setUserPassword(m_updates, m_sysdba, m_updateUser, m_updatePassword);
            made(QStringLiteral("Gave the database user %1 a new password, as %2 did not hold a working one: "
                                "copy %2 to the desktops again")
                     .arg(m_updateUser, m_ini));
        }

        // The update scripts grant to VERSIONUPDATER; another name gets the
        // same rights.
        auto d = connect(m_updates);
        inOwnWords(m_updates, m_sysdba.user, [&] {
            const QList<QPair<QString, QString>> rights = {
                { QStringLiteral("S"), QStringLiteral("SELECT ON FILES") },
                { QStringLiteral("S"), QStringLiteral("SELECT ON INIUPDATES") },
                { QStringLiteral("X"), QStringLiteral("EXECUTE ON PROCEDURE PUBLIC_CHANGES") },
            };
            bool granted = false;
            for (const auto &[privilege, what] : rights) {
                const QString object = what.section(QLatin1Char(' '), -1);
                if (hasRow(*d,
                        QStringLiteral(
                            "SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = :U AND RDB$USER_TYPE = 8 "
                            "AND RDB$RELATION_NAME = :O AND RDB$PRIVILEGE = :P"),
                        { { QStringLiteral("U"), m_updateUser }, { QStringLiteral("O"), object },
                            { QStringLiteral("P"), privilege } }))
                    continue;
                detail::execute(
                    *d, QStringLiteral("GRANT %1 TO USER %2").arg(what, detail::identifier(m_updateUser)));
                granted = true;
            }
            if (granted)
                made(QStringLiteral("Granted %1 the reading of the update database").arg(m_updateUser));
        });
        d->Disconnect();
    }

    void server()
    {
        auto d = connect(m_common);
        inOwnWords(m_common, m_sysdba.user, [&] {
            const QList<QPair<QString, QString>> key
                = { { QStringLiteral("HOST"), m_host }, { QStringLiteral("PORT"), m_port } };
            const QString select = QStringLiteral(
                "SELECT SERVER_ID FROM SERVERS WHERE UPPER(TRIM(SERVER_HOST)) = UPPER(:HOST) "
                "AND COALESCE(TRIM(SERVER_PORT), '') = :PORT ORDER BY SERVER_ID");
            m_serverId = firstValue(*d, select, key);
            if (!m_serverId.isEmpty()) return;
            const bool first = !hasRow(*d, QStringLiteral("SELECT 1 FROM SERVERS"));
            db::Transaction t(d.get());
            db::TransactionScope scope(t);
            db::SqlStatement s(&t);
            s.setSQL(QStringLiteral("INSERT INTO SERVERS (SERVER_ID, SERVER_NAME, SERVER_HOST, SERVER_PORT, "
                                    "DATA_DIR, IS_PRIMARY, "
                                    "USE_IN_ACCOUNT_AUTOCREATE) VALUES (GEN_ID(SERVERS_ID_GEN, 1), :NAME, "
                                    ":HOST, :PORT, :DIR, :PRIMARY, :AUTOCREATE) "
                                    "RETURNING SERVER_ID"));
            s.ParamByName(QStringLiteral("NAME")).setAsString(m_host);
            s.ParamByName(QStringLiteral("HOST")).setAsString(m_host);
            if (!m_port.isEmpty()) s.ParamByName(QStringLiteral("PORT")).setAsString(m_port);
            s.ParamByName(QStringLiteral("DIR")).setAsString(m_dir + QLatin1Char('/'));
            s.ParamByName(QStringLiteral("PRIMARY")).setAsInteger(first ? 1 : 0);
            s.ParamByName(QStringLiteral("AUTOCREATE")).setAsInteger(first ? 1 : 0);
            s.ExecQuery();
            m_serverId = s.AsString(0).trimmed();
            s.Close();
            scope.commit();
            made(QStringLiteral("Listed the server %1 in SERVERS (SERVER_ID %2%3)")
                     .arg(m_o.server.trimmed(), m_serverId, first ? QStringLiteral(", primary") : QString()));
        });
        d->Disconnect();
    }

    // A password change proves the old password on a base database of each
    // server; the installation keeps one of its own there.
    void base()
    {
        {
            auto d = connect(m_common);
            const bool hasBase = inOwnWords(m_common, m_sysdba.user, [&] {
                return hasRow(*d,
                    QStringLiteral("SELECT 1 FROM FIRMAD WHERE SERVER_ID = :ID AND ON_ALUSBAAS > 0 "
                                   "AND STAATUS = 0 AND FILE_NAME IS NOT NULL"),
                    { { QStringLiteral("ID"), m_serverId } });
            });
            d->Disconnect();
            if (hasBase) return;
        }
        createIfMissing(DatabaseKind::Company, m_base, QStringLiteral("KONTOPLAAN"),
            QStringLiteral("base database for the password change"));
        auto d = connect(m_common);
        inOwnWords(m_common, m_sysdba.user, [&] {
            const QString code = QString::fromLatin1(kBaseCode);
            // A row of that code is ours only when it names the base file.
            const QString file = firstValue(*d,
                QStringLiteral("SELECT COALESCE(FILE_NAME, '') || '.' FROM FIRMAD WHERE FIR_KOOD = :C"),
                { { QStringLiteral("C"), code } });
            if (!file.isEmpty() && file != baseFileName() + QLatin1Char('.'))
                throw AdminError(
                    QStringLiteral("Company code %1 is taken by another company in %2; the base database "
                                   "%3 cannot be registered under it")
                        .arg(code, m_common, m_base));
            db::Transaction t(d.get());
            db::TransactionScope scope(t);
            db::SqlStatement s(&t);
            s.setSQL(QStringLiteral("UPDATE OR INSERT INTO FIRMAD (FIR_KOOD, NIMI, FILE_NAME, KPLAAN_ID, "
                                    "ON_UNIKOOD, SERVER_ID, ON_ALUSBAAS, STAATUS) "
                                    "VALUES (:FIR_KOOD, :NIMI, :FILE_NAME, :KPLAAN_ID, 1, :SERVER_ID, 1, 0) "
                                    "MATCHING (FIR_KOOD)"));
            s.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(code);
            s.ParamByName(QStringLiteral("NIMI")).setAsString(QString::fromLatin1(kBaseName));
            s.ParamByName(QStringLiteral("FILE_NAME")).setAsString(baseFileName());
            s.ParamByName(QStringLiteral("KPLAAN_ID")).setAsString(startingChartId());
            s.ParamByName(QStringLiteral("SERVER_ID")).setAsInteger(m_serverId.toInt());
            s.ExecQuery();
            s.Close();
            scope.commit();
            made(QStringLiteral(
                "Registered %1 as company %2 \"%3\", the base database of the server for the password change")
                     .arg(baseFileName(), code, QString::fromLatin1(kBaseName)));
        });
        d->Disconnect();
    }

    void administrator()
    {
        if (!userExists(m_common, m_sysdba, m_admin)) {
            if (m_o.adminPassword.isEmpty())
                throw AdminError(
                    QStringLiteral("No password for the new administrator %1: set TOLVAR_ADMIN_PASSWORD or "
                                   "give --password-file FILE (\"-\" reads standard input)")
                        .arg(m_admin));
            createUser(m_common, m_sysdba, m_admin, m_o.adminPassword);
            made(QStringLiteral("Made the database user %1").arg(m_admin));
        }
        auto d = connect(m_common);
        const bool granted = inOwnWords(m_common, m_sysdba.user, [&] {
            return hasRow(*d,
                QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = :U AND RDB$USER_TYPE = 8 "
                               "AND RDB$RELATION_NAME = 'ADMINN' AND RDB$PRIVILEGE = 'M'"),
                { { QStringLiteral("U"), m_admin } });
        });
        const QString rowCode = inOwnWords(m_common, m_sysdba.user, [&] {
            return firstValue(*d,
                QStringLiteral("SELECT KAS_KOOD FROM KASUTAJAD WHERE UPPER(TRIM(SYSNIMI)) = :U"),
                { { QStringLiteral("U"), m_admin } });
        });
        QString code = m_o.adminCode.trimmed().isEmpty() ? m_admin.left(10) : m_o.adminCode.trimmed();
        const bool codeTaken = rowCode.isEmpty() && inOwnWords(m_common, m_sysdba.user, [&] {
            return hasRow(*d, QStringLiteral("SELECT 1 FROM KASUTAJAD WHERE KAS_KOOD = :C"),
                { { QStringLiteral("C"), code } });
        });
        d->Disconnect();
        if (!granted) {
            grantRoles(m_common, m_sysdba, m_admin, { QStringLiteral("ADMINN") });
            made(QStringLiteral("Granted ADMINN to %1 in %2").arg(m_admin, m_common));
        }
        if (rowCode.isEmpty()) {
            if (codeTaken)
                throw AdminError(
                    QStringLiteral("User code %1 belongs to another user in KASUTAJAD; give --code")
                        .arg(code));
            User u;
            u.code = code;
            u.sysName = m_admin;
            u.firstName = m_o.firstName.trimmed();
            u.lastName = m_o.lastName.trimmed();
            u.email = m_o.email.trimmed();
            u.isAdmin = true;
            u.fullAccess = true;
            u.ownEmployee = true;
            addUser(m_common, m_sysdba, u);
            made(QStringLiteral("Added %1 to the users (code %2) as the administrator").arg(m_admin, code));
        }
    }

    QString schemaText(const QString &relativePath)
    {
        const QString path = m_schemaDir + QLatin1Char('/') + relativePath;
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly))
            throw AdminError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()));
        return QString::fromUtf8(f.readAll());
    }

    // Readers came to work under a role of their own after the first
    // installations: the common database names it for them (the company
    // rights above), every company database of this server holds it with its
    // grants, and every reader registered for a company is granted it there.
    // Each is done only where it is missing.
    void readers()
    {
        auto d = connect(m_common);

        // The company files of this server and who reads each.
        QList<QPair<QString, QString>> companies;
        QMultiMap<QString, QString> readersOf;
        QMultiMap<QString, Lock> locksOf;
        inOwnWords(m_common, m_sysdba.user, [&] {
            db::Transaction t(d.get());
            db::TransactionScope scope(t);
            db::SqlStatement s(&t);
            s.setSQL(QStringLiteral("SELECT FIR_KOOD, TRIM(FILE_NAME) FROM FIRMAD WHERE SERVER_ID = :ID "
                                    "AND COALESCE(TRIM(FILE_NAME), '') <> '' ORDER BY FIR_KOOD"));
            s.ParamByName(QStringLiteral("ID")).setAsInteger(m_serverId.toInt());
            for (s.ExecQuery(); !s.Eof(); s.Next())
                companies.append({ s.AsString(0).trimmed(), s.AsString(1) });
            s.Close();
            s.setSQL(QStringLiteral("SELECT KF.FIR_KOOD, UPPER(TRIM(K.SYSNIMI)) FROM KAS_FIRMAD KF "
                                    "JOIN KASUTAJAD K ON K.KAS_KOOD = KF.KAS_KOOD "
                                    "WHERE KF.LUGEJA <> 0 AND KF.KLIENDIHALDUR <= 0 "
                                    "AND COALESCE(TRIM(K.SYSNIMI), '') <> ''"));
            for (s.ExecQuery(); !s.Eof(); s.Next())
                readersOf.insert(s.AsString(0).trimmed(), s.AsString(1));
            s.Close();
            s.setSQL(QStringLiteral("SELECT FIR_KOOD, MOODULI_ID, LUKUS_KUNI, MADE_BY, MADE FROM FIR_LUKK"));
            for (s.ExecQuery(); !s.Eof(); s.Next())
                locksOf.insert(s.AsString(0).trimmed(),
                    Lock { s.AsInteger(1), s.IsNull(2) ? QDate() : s.AsDate(2), s.AsString(3).trimmed(),
                        s.IsNull(4) ? QDateTime() : s.AsDateTime(4) });
            s.Close();
            scope.commit();
        });
        d->Disconnect();

        for (const auto &[code, file] : companies) {
            const QString name = m_o.server.trimmed() + QLatin1Char(':') + m_dir + QLatin1Char('/') + file;
            db::Database c;
            setupConnection(c, name, m_sysdba);
            try {
                c.Connect();
            } catch (const db::DbError &e) {
                // A company whose file is not there has nobody working in it.
                if (e.gdsCode() == db::gds::io_error) continue;
                detail::throwInOwnWords(e, name, m_sysdba.user);
            }
            inOwnWords(name, m_sysdba.user, [&] {
                // First, so that a database that also lacks the reader's
                // role gets its grants on the new objects with it below.
                lockCopy(c, name, locksOf.values(code));
                changeCounters(c, name);
                serviceSecrets(c, name);
                documentNumbers(c, name);
                payInputLocks(c, name);
                subledgerLocks(c, name);
                entryCounter(c, name);
                entryPosting(c, name);
                entryRowCheck(c, name);
                secondMainCard(c, name);
                leanerBodies(c, name);
                warehouseConfirmation(c, name);
                salesPriceQuantity(c, name);
                newDocumentKind(c, name);
                leanerDocumentChecks(c, name);
                partnerNameIndexes(c, name);
                articleRateLookup(c, name);
                entrySubaccountLookup(c, name);
                rowKindCopy(c, name);
                rowKeyNumber(c, name);
                rowIndexKeys(c, name);
                if (!hasRow(c, QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'READER'"))) {
                    db::executeScript(c, schemaText(QStringLiteral("company/990_readerrights.sql")),
                        QStringLiteral("990_readerrights.sql"));
                    made(QStringLiteral("Made the role READER with a reader's rights in %1").arg(name));
                }
                for (const QString &user : readersOf.values(code)) {
                    if (hasRow(c,
                            QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = :U "
                                           "AND RDB$USER_TYPE = 8 AND RDB$RELATION_NAME = 'READER' "
                                           "AND RDB$PRIVILEGE = 'M'"),
                            { { QStringLiteral("U"), user } }))
                        continue;
                    detail::execute(
                        c, QStringLiteral("GRANT READER TO USER %1").arg(detail::identifier(user)));
                    made(QStringLiteral("Granted READER to %1 in %2").arg(user, name));
                }
            });
            c.Disconnect();
        }
    }

    // GRANT_READER_RIGHTS as the schema has it now, over the one an older
    // database holds, so that running it grants nothing the reader lost.
    void readerRightsBody(db::Database &c)
    {
        replaceProcedures(c, QStringLiteral("company/990_readerrights.sql"), { "GRANT_READER_RIGHTS" });
    }

    // A company database made before the services' secrets were kept apart
    // lets every bookkeeper list the operator's phrase and the register's
    // password. Their table, trigger and procedure come from the schema,
    // the values stored move there (the trigger moves what the owner
    // writes), and the settings' view reads them from it.
    void serviceSecrets(db::Database &c, const QString &name)
    {
        if (hasRow(c,
                QStringLiteral(
                    "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'VALISTEENUSE_SALADUSED'")))
            return;
        // One older still lets a bookkeeper write the settings themselves:
        // the administrator's guard comes first.
        const bool guarded = hasRow(c,
            QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'SETUP_PARAMS_VALIST_BIUD'"));
        QString part;
        for (QString statement : db::splitScript(schemaText(QStringLiteral("company/034_params.sql")))) {
            if (!statement.contains(QLatin1String("VALISTEENUSE_SALADUS"))
                && (guarded || !statement.contains(QLatin1String("VALISTEENUSE_SEADE"))))
                continue;
            statement.replace(QRegularExpression(QStringLiteral("\\bCREATE\\s+(EXCEPTION|TRIGGER)\\b")),
                QStringLiteral("CREATE OR ALTER \\1"));
            const bool routine = statement.contains(QLatin1String("ALTER TRIGGER"))
                || statement.contains(QLatin1String("CREATE PROCEDURE"));
            part += routine
                ? QStringLiteral("SET TERM ^ ;\n") + statement + QStringLiteral("^\nSET TERM ; ^\n")
                : statement + QStringLiteral(";\n");
        }
        db::executeScript(c, part, QStringLiteral("034_params.sql"));
        detail::execute(c,
            QStringLiteral(
                "UPDATE SETUP_PARAMS SET PARAM_STR_VALUE = PARAM_STR_VALUE "
                "WHERE TRIM(PARAM_NAME) IN ('EAK_ERP_AUTH', 'EAK_ERP_OPERATOR_AUTH', 'ARIREG_PAROOL')"));
        if (hasRow(c,
                QStringLiteral(
                    "SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SETUP_PARAMS_VIEW'"))) {
            for (QString statement :
                db::splitScript(schemaText(QStringLiteral("company/990_readerrights.sql")))) {
                if (!statement.contains(QLatin1String("CREATE VIEW SETUP_PARAMS_VIEW"))
                    && !statement.contains(QLatin1String("TO VIEW SETUP_PARAMS_VIEW")))
                    continue;
                statement.replace(QRegularExpression(QStringLiteral("\\bCREATE\\s+VIEW\\b")),
                    QStringLiteral("CREATE OR ALTER VIEW"));
                db::executeScript(
                    c, statement + QStringLiteral(";\n"), QStringLiteral("990_readerrights.sql"));
            }
        }
        if (hasRow(c, QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'READER'"))) {
            readerRightsBody(c);
            detail::execute(c, QStringLiteral("EXECUTE PROCEDURE GRANT_READER_RIGHTS"));
        }
        made(QStringLiteral("Moved the outside services' passwords of %1 out of the settings bookkeepers "
                            "read; the programs get them through VALISTEENUSE_SALADUS")
                 .arg(name));
    }

    // A company database made before the valid warehouse and cash documents
    // of a type kept numbers of their own may hold two of them with one
    // number. The rule comes for each table that holds no such pair; where
    // there are some, they are told (type, number, each document's id and
    // date) and the rule stays off, for a person must say which document
    // keeps the number.
    void documentNumbers(db::Database &c, const QString &name)
    {
        struct Table {
            const char *table, *id, *index;
            bool cash;
        };
        static const Table tables[] = {
            { "L_DOK_HEAD", "L_DOK_HEAD_ID", "L_DOK_HEAD_KEHTIV_NR", false },
            { "R_DOK", "R_DOK_HEAD_ID", "R_DOK_KEHTIV_NR", true },
        };
        const QRegularExpression cashStatement(QStringLiteral("\\bR_DOK"));
        QStringList added;
        for (const Table &t : tables) {
            if (hasRow(c, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :I"),
                    { { QStringLiteral("I"), QLatin1String(t.index) } }))
                continue;
            QStringList clashes;
            {
                db::Transaction tr(&c);
                db::TransactionScope scope(tr);
                db::SqlStatement s(&tr);
                s.setSQL(QStringLiteral(
                    "SELECT TRIM(H.DOK_TYYP_KOOD), H.DOK_NR, H.%2, H.DOK_KUUP FROM %1 H\n"
                    "JOIN (SELECT TRIM(DOK_TYYP_KOOD) AS TYYP, DOK_NR FROM %1\n"
                    "      WHERE STATE IN (0, 4) AND DOK_NR IS NOT NULL AND DOK_TYYP_KOOD IS NOT NULL\n"
                    "      GROUP BY 1, 2 HAVING COUNT(*) > 1) D\n"
                    "  ON D.TYYP = TRIM(H.DOK_TYYP_KOOD) AND D.DOK_NR = H.DOK_NR\n"
                    "WHERE H.STATE IN (0, 4)\n"
                    "ORDER BY 1, 2, 3")
                             .arg(QLatin1String(t.table), QLatin1String(t.id)));
                QString key;
                for (s.ExecQuery(); !s.Eof(); s.Next()) {
                    const QString type = s.AsString(0).trimmed();
                    const QString number = s.AsString(1).trimmed();
                    const QString document
                        = QStringLiteral("%1 of %2")
                              .arg(s.AsString(2),
                                  s.IsNull(3) ? QStringLiteral("no date")
                                              : s.AsDate(3).toString(QStringLiteral("dd.MM.yyyy")));
                    if (type + QLatin1Char('/') + number != key) {
                        key = type + QLatin1Char('/') + number;
                        clashes
                            << QStringLiteral("type %1 number %2: documents %3").arg(type, number, document);
                    } else {
                        clashes.last() += QStringLiteral(", ") + document;
                    }
                }
                s.Close();
                scope.commit();
            }
            if (!clashes.isEmpty()) {
                problem(
                    QStringLiteral("Left off in %1 the rule that no two valid %2 of a type share a number "
                                   "(%3); numbers shared: %4. Give each document its own number and "
                                   "run install again.\n  %5")
                        .arg(name,
                            t.cash ? QStringLiteral("cash documents") : QStringLiteral("warehouse documents"),
                            QLatin1String(t.table))
                        .arg(clashes.size())
                        .arg(clashes.join(QStringLiteral("\n  "))));
                continue;
            }
            QString part;
            for (QString statement :
                db::splitScript(schemaText(QStringLiteral("company/121_docnumbers.sql")))) {
                if (statement.contains(cashStatement) != t.cash) continue;
                if (statement.contains(QLatin1String("CREATE TRIGGER"))) {
                    statement.replace(QRegularExpression(QStringLiteral("\\bCREATE\\s+TRIGGER\\b")),
                        QStringLiteral("CREATE OR ALTER TRIGGER"));
                    part
                        += QStringLiteral("SET TERM ^ ;\n") + statement + QStringLiteral("^\nSET TERM ; ^\n");
                } else {
                    part += statement + QStringLiteral(";\n");
                }
            }
            db::executeScript(c, part, QStringLiteral("121_docnumbers.sql"));
            added << QLatin1String(t.table);
        }
        if (!added.isEmpty())
            made(QStringLiteral("Made the valid documents of a type in %1 keep numbers of their own (%2)")
                     .arg(name, added.join(QStringLiteral(", "))));
    }

    // A company database made before the partner register had its indexes
    // on the names in capitals reads the whole register for each entry that
    // names its partner only by name (the VAT return's annex): they come.
    void partnerNameIndexes(db::Database &c, const QString &name)
    {
        if (!hasRow(c, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PARTNER'")))
            return;
        QStringList added;
        for (const auto &[index, column] : { std::pair { "PARTNER_NIMI_UPPER", "NIMI" },
                 std::pair { "PARTNER_FULL_NAME_UPPER", "FULL_NAME" } }) {
            if (hasRow(c,
                    QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = '%1'")
                        .arg(QLatin1String(index))))
                continue;
            detail::execute(c,
                QStringLiteral("CREATE INDEX %1 ON PARTNER COMPUTED BY (UPPER(%2))")
                    .arg(QLatin1String(index), QLatin1String(column)));
            added << QLatin1String(index);
        }
        if (!added.isEmpty())
            made(QStringLiteral("Made the partner register of %1 find a partner by name in capitals (%2)")
                     .arg(name, added.join(QStringLiteral(", "))));
    }

    // A company database made before an article's VAT rate was picked from
    // the article's own rates reads, for each rate of the country, every
    // article's rate of its code and sorts them: for each row typed on a
    // document and each article a list shows. The script's body replaces it.
    void articleRateLookup(db::Database &c, const QString &name)
    {
        const QStringList replaced
            = replaceOlderBodies(c, { { "company/052_articles.sql", "GET_ART_KM_MAAR", "V_KM_ID" } });
        if (replaced.isEmpty()) return;
        made(QStringLiteral("Made the VAT rate of an article in %1 read only the article's own rates (%2)")
                 .arg(name, replaced.join(QStringLiteral(", "))));
    }

    // A company database made before an entry's sub-accounts were checked
    // from the entry's own rows reads, at each posting, every journal row of
    // each account of a sub-account group: the script's bodies replace the
    // posting's and the check of rows written after it.
    void entrySubaccountLookup(db::Database &c, const QString &name)
    {
        const QStringList replaced = replaceOlderBodies(c,
            { { "company/071_entrylife.sql", "POST_KANNE", "EXISTS (SELECT 1 FROM KONTOPLAAN K" },
                { "company/071_entrylife.sql", "KANNE_ALLKONTOD", "EXISTS (SELECT 1 FROM KONTOPLAAN K" } });
        if (replaced.isEmpty()) return;
        made(QStringLiteral("Made the posting of %1 check the sub-accounts of the entry's own rows only (%2)")
                 .arg(name, replaced.join(QStringLiteral(", "))));
    }

    // A company database made before a warehouse row took its head's
    // transaction kind with the head's other values reads the head twice for
    // each row written: the script's body of the rows' insert trigger
    // replaces it, where the rows have the column.
    void rowKindCopy(db::Database &c, const QString &name)
    {
        if (!hasRow(c,
                QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'L_DOK_READ' "
                               "AND RDB$FIELD_NAME = 'TEH_LIIK_KOOD'"))
            || !hasRow(c,
                QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'L_DOK_READ_BI' "
                               "AND RDB$TRIGGER_SOURCE NOT CONTAINING 'V_TEH_LIIK'")))
            return;
        replaceTriggers(c, QStringLiteral("company/119_ldocuments.sql"), { "L_DOK_READ_BI" });
        made(QStringLiteral(
            "Made a warehouse row of %1 take its head's transaction kind with the head's other "
            "values (L_DOK_READ_BI)")
                 .arg(name));
    }

    // A company database made before a new warehouse row took its key and
    // number from the rows' insert trigger leaves a row the program hands
    // over keyless unnumbered: the script's body of the trigger replaces it,
    // where the rows have the transaction kind the body copies (an older
    // one gets the body with it above).
    void rowKeyNumber(db::Database &c, const QString &name)
    {
        if (!hasRow(c,
                QStringLiteral("SELECT 1 FROM RDB$RELATION_FIELDS WHERE RDB$RELATION_NAME = 'L_DOK_READ' "
                               "AND RDB$FIELD_NAME = 'TEH_LIIK_KOOD'"))
            || !hasRow(c,
                QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'L_DOK_READ_BI' "
                               "AND RDB$TRIGGER_SOURCE NOT CONTAINING 'NEW.REA_NR'")))
            return;
        replaceTriggers(c, QStringLiteral("company/119_ldocuments.sql"), { "L_DOK_READ_BI" });
        made(QStringLiteral("Made a new warehouse row of %1 take its key and row number from the rows' "
                            "insert trigger (L_DOK_READ_BI)")
                 .arg(name));
    }

    // A company database made before the rows' indexes of a value most rows
    // lack (of journal rows a reference, a dimension, a sub-account, the base
    // currency by date; of warehouse rows a batch, a merged document) ended
    // with the row's own key walks, for each row written, the long run of
    // equal keys of the rows without one: each such index is made again as
    // its script makes it.
    void rowIndexKeys(db::Database &c, const QString &name)
    {
        struct Index {
            const char *script;
            const char *index;
            const char *key = "REA_ID";
        };
        QStringList remade;
        for (const Index &ix : { Index { "company/078_entryreferences.sql", "KANDE_READ_ARVE_ID_IDX" },
                 Index { "company/095_ledgerturnover.sql", "KANDE_READ_PVAL_IDX" },
                 Index { "company/096_dimreport.sql", "KANDE_READ_DIM_KM_IDX" },
                 Index { "company/096_dimreport.sql", "KANDE_READ_DIM_LEPING_IDX" },
                 Index { "company/096_dimreport.sql", "KANDE_READ_DIM_PROJEKT_IDX" },
                 Index { "company/096_dimreport.sql", "KANDE_READ_DIM_PVK_IDX" },
                 Index { "company/096_dimreport.sql", "KANDE_READ_DIM_RIIK_IDX" },
                 Index { "company/096_dimreport.sql", "KANDE_READ_DIM_OMAKAPIT_IDX" },
                 Index { "company/096_dimreport.sql", "KANDE_READ_DIM_OBJKL_IDX" },
                 Index { "company/096_dimreport.sql", "KANDE_READ_DIM_TEGEVUSALA_IDX" },
                 Index { "company/096_dimreport.sql", "KANDE_READ_DIM_EMTAK_IDX" },
                 Index { "company/096_dimreport.sql", "KANDE_READ_DIM_MM_IDX" },
                 Index { "company/099_debtsreport.sql", "KANDE_READ_ALLKONTO_IDX" },
                 Index { "company/100_subledger.sql", "KANDE_READ_RESK_IDX" },
                 Index { "company/063_articlelists.sql", "L_DOK_READ_ART_SN", "L_DOK_READ_ID" },
                 Index { "company/088_ldokprint.sql", "L_DOK_READ_KOONDATAV", "L_DOK_READ_ID" } }) {
            const QList<QPair<QString, QString>> named { { QStringLiteral("I"), QLatin1String(ix.index) } };
            if (hasRow(c,
                    QStringLiteral("SELECT 1 FROM RDB$INDEX_SEGMENTS S WHERE S.RDB$INDEX_NAME = :I "
                                   "AND S.RDB$FIELD_NAME = :K"),
                    { named.first(), { QStringLiteral("K"), QLatin1String(ix.key) } }))
                continue;
            const QRegularExpression creation(
                QStringLiteral("\\bCREATE\\s+INDEX\\s+%1\\s+ON\\b").arg(QLatin1String(ix.index)));
            QString statement;
            for (const QString &s : db::splitScript(schemaText(QLatin1String(ix.script))))
                if (s.contains(creation)) statement = s;
            if (statement.isEmpty()) continue;
            if (hasRow(c, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = :I"), named))
                detail::execute(c, QStringLiteral("DROP INDEX %1").arg(QLatin1String(ix.index)));
            detail::execute(c, statement);
            remade << QLatin1String(ix.index);
        }
        if (remade.isEmpty()) return;
        made(QStringLiteral(
            "Made the rows' indexes of a value most rows lack in %1 end with the row's own key (%2)")
                 .arg(name, remade.join(QStringLiteral(", "))));
    }

    // A company database made before a confirmed pay period kept the hours,
    // the shifts and working times they were summed of, the work and the
    // certificates of incapacity its pay was computed of lets them be
    // rewritten under the confirmed cards: the triggers come (the script
    // makes or alters each, so one that has some gets the rest; the last
    // made is the sign of all). One whose payroll predates the period's own
    // check has nothing to hang them on and is left.
    void payInputLocks(db::Database &c, const QString &name)
    {
        if (hasRow(c,
                QStringLiteral(
                    "SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'TOOGRAAFIKU_PAUSID_LUKK'"))
            || !hasRow(c,
                QStringLiteral(
                    "SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'PALGAPERIOOD_LAHTI'")))
            return;
        db::executeScript(c, schemaText(QStringLiteral("company/154_payinputlocks.sql")),
            QStringLiteral("154_payinputlocks.sql"));
        made(QStringLiteral("Made the working time, the schedules, the work done and the certificates of "
                            "incapacity of a confirmed pay period in %1 refuse every write")
                 .arg(name));
    }

    // A company database made before the locks kept the warehouse program's
    // own debts, receipts and allocations of a locked period lets them be
    // rewritten under it: the triggers come (made or altered, the
    // allocations' the sign of all), where the lock copy is there.
    void subledgerLocks(db::Database &c, const QString &name)
    {
        if (hasRow(c,
                QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'RES_JAGUNEMINE_LUKK'"))
            || !hasRow(c, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'RES_LAEK'"))
            || !hasRow(
                c, QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'PERIOOD_LAHTI'")))
            return;
        db::executeScript(c, schemaText(QStringLiteral("company/155_subledgerlocks.sql")),
            QStringLiteral("155_subledgerlocks.sql"));
        made(QStringLiteral("Made the warehouse subledger's debts, receipts and allocations of a locked "
                            "period in %1 refuse every change of what their source gave")
                 .arg(name));
    }

    // A company database made before the programs read the change counters
    // through their procedure lets a reader step them: he could make every
    // program reload its registers, or miss a change. The procedure comes,
    // and the reader's rights are granted by the script's body of
    // GRANT_READER_RIGHTS, without the sequences.
    void changeCounters(db::Database &c, const QString &name)
    {
        if (hasRow(c,
                QStringLiteral(
                    "SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'MUUTUSTE_LOENDURID'")))
            return;
        db::executeScript(c, schemaText(QStringLiteral("company/130_changecounters.sql")),
            QStringLiteral("130_changecounters.sql"));
        if (hasRow(c, QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'READER'"))) {
            readerRightsBody(c);
            for (const char *sequence : { "BASEDATA_GEN", "SETUP_PARAMS_CHANGE_VER" }) {
                if (hasRow(c,
                        QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'READER' "
                                       "AND RDB$RELATION_NAME = :S AND RDB$PRIVILEGE = 'G'"),
                        { { QStringLiteral("S"), QLatin1String(sequence) } }))
                    detail::execute(c,
                        QStringLiteral("REVOKE USAGE ON SEQUENCE %1 FROM ROLE READER")
                            .arg(QLatin1String(sequence)));
            }
            detail::execute(c, QStringLiteral("EXECUTE PROCEDURE GRANT_READER_RIGHTS"));
        }
        made(QStringLiteral(
            "Made the change counters of %1 readable through MUUTUSTE_LOENDURID and stepped by "
            "the writers only")
                 .arg(name));
    }

    // The script's bodies of the named procedures, made or replaced in
    // their order in the script; the rest of the script is left alone.
    void replaceProcedures(db::Database &c, const QString &script, std::initializer_list<const char *> names)
    {
        replaceBodies(c, script, QStringLiteral("PROCEDURE"), names);
    }

    // The script's bodies of the named objects of one kind (PROCEDURE or
    // TRIGGER), made or replaced in their order in the script.
    void replaceBodies(db::Database &c, const QString &script, const QString &kind,
        std::initializer_list<const char *> names)
    {
        for (QString statement : db::splitScript(schemaText(script))) {
            const bool wanted = std::any_of(names.begin(), names.end(), [&](const char *object) {
                return statement.contains(QRegularExpression(
                    QStringLiteral("\\bCREATE\\s+%1\\s+%2\\b").arg(kind, QLatin1String(object))));
            });
            if (!wanted) continue;
            statement.replace(QRegularExpression(QStringLiteral("\\bCREATE\\s+%1\\b").arg(kind)),
                QStringLiteral("CREATE OR ALTER ") + kind);
            db::executeScript(c,
                QStringLiteral("SET TERM ^ ;\n") + statement + QStringLiteral("^\nSET TERM ; ^\n"),
                QFileInfo(script).fileName());
        }
    }

    // A company database made before entries were numbered in the posting
    // transaction draws the number from a sequence, outside it: a posting
    // that is rolled back (a killed client or server, a full disk) loses
    // its number and leaves a hole in the journal. The floor of the
    // numbers comes, past both the highest number and the sequence, the
    // posting is replaced by the one that numbers in its own transaction,
    // and the sequence, which nothing uses any more, goes with the roles'
    // rights on it. The reader gets no right on the floor.
    void entryCounter(db::Database &c, const QString &name)
    {
        if (hasRow(
                c, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'KANDE_NUMERDAJA'")))
            return;
        db::executeScript(c, schemaText(QStringLiteral("company/071_entrycounter.sql")),
            QStringLiteral("071_entrycounter.sql"));
        const bool sequence = hasRow(
            c, QStringLiteral("SELECT 1 FROM RDB$GENERATORS WHERE RDB$GENERATOR_NAME = 'KANDE_NR_GEN'"));
        if (sequence)
            detail::execute(c,
                QStringLiteral("UPDATE KANDE_NUMERDAJA SET VIIMANE_NR = "
                               "MAXVALUE(VIIMANE_NR, GEN_ID(KANDE_NR_GEN, 0)) WHERE ID = 1"));
        replaceProcedures(c, QStringLiteral("company/071_entrylife.sql"), { "POST_KANNE" });
        detail::execute(c, QStringLiteral("GRANT SELECT ON KANDE_NUMERDAJA TO PROCEDURE POST_KANNE"));
        const QString seed = detail::firstValue(c, QStringLiteral("SELECT VIIMANE_NR FROM KANDE_NUMERDAJA"));
        if (sequence) {
            QStringList grantees;
            {
                db::Transaction t(&c);
                db::TransactionScope scope(t);
                db::SqlStatement s(&t);
                s.setSQL(
                    QStringLiteral("SELECT DISTINCT TRIM(RDB$USER), RDB$USER_TYPE FROM RDB$USER_PRIVILEGES "
                                   "WHERE RDB$RELATION_NAME = 'KANDE_NR_GEN' AND RDB$OBJECT_TYPE = 14"));
                for (s.ExecQuery(); !s.Eof(); s.Next()) {
                    const int type = s.AsInteger(1);
                    const QString kind = type == 13 ? QStringLiteral("ROLE ")
                        : type == 5                 ? QStringLiteral("PROCEDURE ")
                        : type == 15                ? QStringLiteral("FUNCTION ")
                        : type == 2                 ? QStringLiteral("TRIGGER ")
                        : type == 8                 ? QStringLiteral("USER ")
                                                    : QString();
                    if (!kind.isEmpty()) grantees << kind + detail::identifier(s.AsString(0));
                }
                s.Close();
                scope.commit();
            }
            for (const QString &grantee : grantees)
                detail::execute(
                    c, QStringLiteral("REVOKE USAGE ON SEQUENCE KANDE_NR_GEN FROM %1").arg(grantee));
            // Something of the database's own still drawing from it keeps it.
            if (!hasRow(c,
                    QStringLiteral(
                        "SELECT 1 FROM RDB$DEPENDENCIES WHERE RDB$DEPENDED_ON_NAME = 'KANDE_NR_GEN'")))
                detail::execute(c, QStringLiteral("DROP SEQUENCE KANDE_NR_GEN"));
        }
        if (hasRow(c, QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'READER'"))) {
            readerRightsBody(c);
            if (hasRow(c,
                    QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'READER' "
                                   "AND RDB$RELATION_NAME = 'KANDE_NUMERDAJA'")))
                detail::execute(c, QStringLiteral("REVOKE ALL ON KANDE_NUMERDAJA FROM ROLE READER"));
        }
        made(QStringLiteral("Made %1 number its entries in the posting transaction: a posting that is rolled "
                            "back gives its number back (new numbers start after %2)")
                 .arg(name, seed));
    }

    // A procedure of a script, and a text only the script's body holds.
    struct NewerBody {
        const char *script;
        const char *procedure;
        const char *sign;
    };

    // The script's bodies of the procedures whose stored body lacks its
    // sign, made in place of the stored ones; the names of those replaced.
    QStringList replaceOlderBodies(db::Database &c, std::initializer_list<NewerBody> bodies)
    {
        QStringList replaced;
        for (const NewerBody &body : bodies) {
            if (!hasRow(c,
                    QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = :P "
                                   "AND RDB$PROCEDURE_SOURCE NOT CONTAINING :S"),
                    { { QStringLiteral("P"), QLatin1String(body.procedure) },
                        { QStringLiteral("S"), QLatin1String(body.sign) } }))
                continue;
            replaceProcedures(c, QLatin1String(body.script), { body.procedure });
            replaced << QLatin1String(body.procedure);
        }
        return replaced;
    }

    // A company database made before the posting wrote a new entry's head
    // once, and before the rows' lock check looked for a lock date before it
    // read the row's head, posts each entry at a third more of the server's
    // work: the script's bodies replace the two (the lock copy and the
    // entry counter above have brought the rest of both scripts).
    void entryPosting(db::Database &c, const QString &name)
    {
        const QStringList replaced = replaceOlderBodies(c,
            { { "company/071_entrylife.sql", "POST_KANNE", "V_NUMMERDATUD" },
                { "company/136_periodlocks.sql", "KANDE_REA_LUKK", "LUKUS_KUNI IS NOT NULL" } });
        if (replaced.isEmpty()) return;
        detail::execute(c, QStringLiteral("GRANT SELECT ON PERIOODI_LUKK TO PROCEDURE KANDE_REA_LUKK"));
        made(QStringLiteral("Made the posting of %1 write each new entry's head once and read a row's head "
                            "only under a lock date (%2)")
                 .arg(name, replaced.join(QStringLiteral(", "))));
    }

    // A company database made before the programs' documents posted an
    // entry's head before writing its rows lacks the check those rows get
    // instead of the posting's: the script's procedure comes with its
    // rights (a reader gets none: it raises only, and only a writer of
    // rows has a use for it).
    void entryRowCheck(db::Database &c, const QString &name)
    {
        if (hasRow(c,
                QStringLiteral("SELECT 1 FROM RDB$PROCEDURES WHERE RDB$PROCEDURE_NAME = 'KANNE_ALLKONTOD'")))
            return;
        replaceProcedures(c, QStringLiteral("company/071_entrylife.sql"), { "KANNE_ALLKONTOD" });
        for (const char *grant : { "GRANT SELECT ON KANDE_READ TO PROCEDURE KANNE_ALLKONTOD",
                 "GRANT SELECT ON ALLKONTOD TO PROCEDURE KANNE_ALLKONTOD",
                 "GRANT SELECT ON KONTOPLAAN TO PROCEDURE KANNE_ALLKONTOD",
                 "GRANT USAGE ON EXCEPTION E_KANNE TO PROCEDURE KANNE_ALLKONTOD",
                 "GRANT EXECUTE ON PROCEDURE KANNE_ALLKONTOD TO ROLE ADMINN, ROLE ACCOUNTANT" })
            detail::execute(c, QLatin1String(grant));
        made(QStringLiteral("Made %1 check the sub-accounts of entry rows written after their head was "
                            "posted (KANNE_ALLKONTOD)")
                 .arg(name));
    }

    // A company database made before the pay card's save refused a second
    // main card of a person's pay period saves one that another user made
    // while a period computation, which looks for the period's cards once
    // when it starts, was running: it gets the refusal's exception and the
    // save's body.
    void secondMainCard(db::Database &c, const QString &name)
    {
        if (!hasRow(c,
                QStringLiteral(
                    "SELECT 1 FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'E_PALGA_AK_TEINE_KAART'"))) {
            detail::execute(c,
                QStringLiteral("CREATE EXCEPTION E_PALGA_AK_TEINE_KAART "
                               "'Isikul on juba selle palgaperioodi põhiarvestuskaart olemas!'"));
            detail::execute(c,
                QStringLiteral(
                    "GRANT USAGE ON EXCEPTION E_PALGA_AK_TEINE_KAART TO ROLE ADMINN, ROLE ACCOUNTANT"));
        }
        const QStringList replaced = replaceOlderBodies(
            c, { { "company/145_paycards.sql", "POST_PALGA_AK", "E_PALGA_AK_TEINE_KAART" } });
        if (replaced.isEmpty()) return;
        for (const char *grant : { "GRANT SELECT ON PALGA_AK_READ TO PROCEDURE POST_PALGA_AK",
                 "GRANT ALL ON PALGA_AK_KOOND TO PROCEDURE POST_PALGA_AK",
                 "GRANT USAGE ON SEQUENCE PALGA_AK_KOOND_ID_GEN TO PROCEDURE POST_PALGA_AK",
                 "GRANT USAGE ON EXCEPTION E_PALGA_AK_TEINE_KAART TO PROCEDURE POST_PALGA_AK" })
            detail::execute(c, QLatin1String(grant));
        made(QStringLiteral("Made the save of a pay card in %1 refuse a second main card of a person's pay "
                            "period (POST_PALGA_AK)")
                 .arg(name));
    }

    // Bodies that give what an older database's give with less of the
    // server's work: the whole chart's turnover sheet sorts on two keys
    // where nothing is converted, and a card's total is written with its
    // state and a new card's totals once each. An older database keeps the
    // old body until install replaces it; a marker only the new body holds
    // tells which one it has.
    void leanerBodies(db::Database &c, const QString &name)
    {
        const QStringList replaced = replaceOlderBodies(c,
            { { "company/095_ledgerturnover.sql", "ARUANDE_KANDEREAD", "V_MUUNDA" },
                { "company/145_paycards.sql", "POST_PALGA_AK", "HAVING SUM(R.SUM_VAL) <> 0" } });
        if (replaced.isEmpty()) return;
        if (replaced.contains(QStringLiteral("POST_PALGA_AK")))
            for (const char *grant : { "GRANT SELECT ON PALGA_AK_READ TO PROCEDURE POST_PALGA_AK",
                     "GRANT ALL ON PALGA_AK_KOOND TO PROCEDURE POST_PALGA_AK",
                     "GRANT USAGE ON SEQUENCE PALGA_AK_KOOND_ID_GEN TO PROCEDURE POST_PALGA_AK" })
                detail::execute(c, QLatin1String(grant));
        made(QStringLiteral("Gave %1 the newer bodies of %2, which give the same results with less of the "
                            "server's work")
                 .arg(name, replaced.join(QStringLiteral(", "))));
    }

    // A company database made before a warehouse document's confirmation
    // made its rows valid before its head, and before the rows' lock check
    // looked for a lock date before it read the row's head, checks each
    // row's date three times over: the script's bodies replace the two.
    void warehouseConfirmation(db::Database &c, const QString &name)
    {
        const QStringList replaced = replaceOlderBodies(c,
            { { "company/119_ldocuments.sql", "POST_L_DOK", "while their head is still a draft" },
                { "company/136_periodlocks.sql", "L_DOK_REA_LUKK", "LUKUS_KUNI IS NOT NULL" } });
        if (replaced.isEmpty()) return;
        if (replaced.contains(QStringLiteral("L_DOK_REA_LUKK")))
            detail::execute(c, QStringLiteral("GRANT SELECT ON PERIOODI_LUKK TO PROCEDURE L_DOK_REA_LUKK"));
        made(QStringLiteral("Made the confirmation of %1's warehouse documents check each row's lock date "
                            "once, and only under a lock date (%2)")
                 .arg(name, replaced.join(QStringLiteral(", "))));
    }

    // A company database made before the sales price said whether another
    // quantity may be priced otherwise gives the price alone, which the
    // programs now read with that answer: the script's body replaces it.
    void salesPriceQuantity(db::Database &c, const QString &name)
    {
        const QStringList replaced
            = replaceOlderBodies(c, { { "company/086_stockcost.sql", "ART_MYYGI_HIND", "KOGUSEST" } });
        if (replaced.isEmpty()) return;
        made(QStringLiteral("Made the sales price of %1 say whether it holds for every quantity (%2)")
                 .arg(name, replaced.join(QStringLiteral(", "))));
    }

    // A company database made before a new warehouse document's head took
    // its kind's values with it refuses them, which the programs now give:
    // the script's body replaces it.
    void newDocumentKind(db::Database &c, const QString &name)
    {
        const QStringList replaced
            = replaceOlderBodies(c, { { "company/119_ldocuments.sql", "UUS_L_DOK", "TAHAB_LAEKUMIST" } });
        if (replaced.isEmpty()) return;
        made(QStringLiteral("Made a new warehouse document of %1 take its kind's values with its head (%2)")
                 .arg(name, replaced.join(QStringLiteral(", "))));
    }

    // The script's bodies of the named triggers, made or replaced; the rest
    // of the script is left alone.
    void replaceTriggers(db::Database &c, const QString &script, std::initializer_list<const char *> names)
    {
        replaceBodies(c, script, QStringLiteral("TRIGGER"), names);
    }

    // A company database made before the period-lock triggers asked for the
    // lock date first, before the confirmation looked for a stock count only
    // where one is dated on or after the document, and before the sales price
    // looked for a price list only for an article on one, does the same
    // checks with more of the server's work for every document row, journal
    // row and price: the scripts' bodies replace the stored ones that lack
    // the newer body's sign, with the index and rights they use.
    void leanerDocumentChecks(db::Database &c, const QString &name)
    {
        QStringList replaced;
        // Each trigger reads the lock copy, and a row's trigger its head.
        struct NewerTrigger {
            const char *trigger;
            const char *sign;
            const char *head;
        };
        for (const NewerTrigger &body : { NewerTrigger { "KANDE_HEAD_LUKK", "V_LUKK", nullptr },
                 NewerTrigger { "KANDE_READ_LUKK", "V_KONTROLL", "KANDE_HEAD" },
                 NewerTrigger { "L_DOK_HEAD_LUKK", "V_LUKK", nullptr },
                 NewerTrigger { "L_DOK_READ_LUKK", "V_KONTROLL", "L_DOK_HEAD" } }) {
            if (!hasRow(c,
                    QStringLiteral("SELECT 1 FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = :T "
                                   "AND RDB$TRIGGER_SOURCE NOT CONTAINING :S"),
                    { { QStringLiteral("T"), QLatin1String(body.trigger) },
                        { QStringLiteral("S"), QLatin1String(body.sign) } }))
                continue;
            replaceTriggers(c, QStringLiteral("company/136_periodlocks.sql"), { body.trigger });
            detail::execute(c,
                QStringLiteral("GRANT SELECT ON PERIOODI_LUKK TO TRIGGER %1")
                    .arg(QLatin1String(body.trigger)));
            if (body.head)
                detail::execute(c,
                    QStringLiteral("GRANT SELECT ON %1 TO TRIGGER %2")
                        .arg(QLatin1String(body.head), QLatin1String(body.trigger)));
            replaced << QLatin1String(body.trigger);
        }
        if (!hasRow(
                c, QStringLiteral("SELECT 1 FROM RDB$INDICES WHERE RDB$INDEX_NAME = 'INV_PAIS_ARV_KUUP'")))
            detail::execute(c, QStringLiteral("CREATE INDEX INV_PAIS_ARV_KUUP ON INV_PAIS (ARV_KUUP)"));
        replaced << replaceOlderBodies(c,
            { { "company/136_periodlocks.sql", "KANDE_REA_LUKK", "V_LUKK" },
                { "company/136_periodlocks.sql", "L_DOK_REA_LUKK", "V_LUKK" },
                { "company/119_ldocuments.sql", "L_DOK_INVENTUURIS", "NOT EXISTS (SELECT 1 FROM INV_PAIS" },
                { "company/119_ldocuments.sql", "POST_L_DOK", "OR EXISTS (SELECT 1 FROM INV_PAIS" },
                { "company/119_ldocuments.sql", "UUS_L_DOK", "IF (V_SUURIM >= V_NR)" },
                { "company/086_stockcost.sql", "ART_MYYGI_HIND", "KOGUSELE" } });
        // The confirmation looks for the counts itself (its body may also
        // have come from the warehouse confirmation's step above).
        if (!hasRow(c,
                QStringLiteral("SELECT 1 FROM RDB$USER_PRIVILEGES WHERE RDB$USER = 'POST_L_DOK' "
                               "AND RDB$RELATION_NAME = 'INV_PAIS' AND RDB$PRIVILEGE = 'S'")))
            detail::execute(c, QStringLiteral("GRANT SELECT ON INV_PAIS TO PROCEDURE POST_L_DOK"));
        if (replaced.isEmpty()) return;
        made(QStringLiteral(
            "Made the period-lock checks of %1 ask for the lock date first, its confirmation look "
            "for stock counts only where one is dated after the document and its sales price "
            "for price lists only where the article is on one (%2)")
                 .arg(name, replaced.join(QStringLiteral(", "))));
    }

    // A company database made before it kept its own copy of the period
    // locks lets anything be posted into a closed period by whoever calls
    // the journal's procedures: it gets the copy with its triggers, and the
    // copy starts from the company's locks in the common database, as the
    // administrator's program would bring it up.
    void lockCopy(db::Database &c, const QString &name, const QList<Lock> &locks)
    {
        if (hasRow(
                c, QStringLiteral("SELECT 1 FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'PERIOODI_LUKK'")))
            return;
        db::executeScript(c, schemaText(QStringLiteral("company/136_periodlocks.sql")),
            QStringLiteral("136_periodlocks.sql"));
        if (hasRow(c, QStringLiteral("SELECT 1 FROM RDB$ROLES WHERE RDB$ROLE_NAME = 'READER'")))
            detail::execute(c, QStringLiteral("EXECUTE PROCEDURE GRANT_READER_RIGHTS"));
        // Who set each lock and when, as the common database keeps it.
        QStringList dates;
        {
            db::Transaction t(&c);
            db::TransactionScope scope(t);
            db::SqlStatement s(&t);
            s.setSQL(QStringLiteral("INSERT INTO PERIOODI_LUKK (MOODULI_ID, LUKUS_KUNI, MADE_BY, MADE) "
                                    "VALUES (:MOODULI_ID, :LUKUS_KUNI, :MADE_BY, :MADE)"));
            for (const Lock &lock : locks) {
                s.ParamByName(QStringLiteral("MOODULI_ID")).setAsInteger(lock.module);
                s.ParamByName(QStringLiteral("LUKUS_KUNI")).setAsDate(lock.until);
                s.ParamByName(QStringLiteral("MADE_BY"))
                    .setAsString(lock.madeBy.isEmpty() ? m_sysdba.user : lock.madeBy);
                s.ParamByName(QStringLiteral("MADE"))
                    .setAsDateTime(lock.made.isValid() ? lock.made : QDateTime::currentDateTime());
                s.ExecQuery();
                s.Close();
                if (lock.until.isValid())
                    dates << QStringLiteral("module %1 until %2")
                                 .arg(lock.module)
                                 .arg(lock.until.toString(QStringLiteral("dd.MM.yyyy")));
            }
            scope.commit();
        }
        made(QStringLiteral("Made the company's own copy of its period locks in %1, which refuses writes "
                            "into a locked period (%2)")
                 .arg(name,
                     dates.isEmpty() ? QStringLiteral("no module is locked")
                                     : QStringLiteral("locked: ") + dates.join(QStringLiteral(", "))));
    }

    void ini()
    {
        QList<QPair<QString, QString>> values = {
            { QStringLiteral("MainServer"), m_o.server.trimmed() },
            { QStringLiteral("MainDatabase"), m_dir + QLatin1Char('/') + commonFileName() },
            { QStringLiteral("MainCS"), QStringLiteral("UTF8") },
            { QStringLiteral("DataDir"), m_dir + QLatin1Char('/') },
            // A plain Firebird server, no name redirector in front of it.
            { QStringLiteral("EncodedDbNames"), QStringLiteral("0") },
            { QStringLiteral("CheckUpdates"), QStringLiteral("1") },
            { QStringLiteral("UpdateUser"), m_updateUser },
            { QStringLiteral("UpdatePassword"), m_updatePassword },
        };
        // The programs know no address of the e-invoice operator: a new
        // installation gets the operator's public one as its setting, and
        // one the administrator changed stays as it is.
        if (!QSettings(m_ini, QSettings::IniFormat).contains(QStringLiteral("Main/EakErpURL")))
            values.append(
                { QStringLiteral("EakErpURL"), QStringLiteral("https://finance.omniva.eu/finance/erp/") });
        if (writeIniSection(m_ini, QStringLiteral("Main"), values, true))
            made(QStringLiteral(
                "Wrote the [Main] section of %1 (readable by its owner only: it holds the update password)")
                     .arg(m_ini));
    }

    const InstallOptions &m_o;
    const Login &m_sysdba;
    const QString m_schemaDir;
    const std::function<void(const QString &)> m_progress;
    InstallResult m_result;
    QString m_dir, m_admin, m_updateUser, m_ini;
    QString m_common, m_updates, m_base, m_host, m_port;
    QString m_serverId, m_updatePassword;
    bool m_commonMade = false;
    bool m_companyRightsRan = false;
};

} // namespace

InstallResult install(const InstallOptions &options, const Login &sysdba, const QString &schemaDir,
    const std::function<void(const QString &)> &progress)
{
    return Installer(options, sysdba, schemaDir, progress).run();
}

} // namespace admin
