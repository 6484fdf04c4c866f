/*
 * Signs a user in to the common database and words the outcome. DoLogin stores the credentials in
 * the module, reads the server settings, then connects with one role after another until the
 * user's view row can be read; that row fills the user fields. Failures come back as LoginResult
 * codes, which the two text functions turn into messages, though a failed read of the view under
 * the last role can be thrown instead. GetLoginErrorMessage relies on the server and database that
 * DoLogin left in the module.
 */
#include "common/dbcore/signin.h"

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"

QString GetLoginErrorText(int code)
{
    switch (code) {
    case LoginOk:
        return QStringLiteral("OK");
    case LoginNoConnection:
        return QStringLiteral("tehniline viga, server ei tööta, puudub ühendus");
    case LoginUnknownUser:
        return QStringLiteral("tundmatu kasutaja");
    case LoginNoDatabase:
        return QStringLiteral("andmebaasi tee määramata");
    default:
        return QString();
    }
}

QString GetLoginErrorMessage(const TdmMainData &dm, int code)
{
    QString text = GetLoginErrorText(code);
    if (code == LoginNoConnection) {
        text += QStringLiteral("\n\nServer: ")
            + (dm.MainServer.isEmpty() ? QStringLiteral("(puudub, kohalik andmebaas)") : dm.MainServer)
            + QStringLiteral("\nAndmebaas: ") + dm.MainDatabase;
    }
    return text;
}

namespace
{

// Disconnects without letting a second failure hide the first one.
void disconnectQuietly(db::Database &database)
{
    try {
        database.Disconnect();
    } catch (const std::exception &) {
    }
}

} // namespace

int TdmTolvarMainData::DoLogin(const QString &userName, const QString &password, const QString &adminPassword)
{
    // Cleared first, so a failed attempt leaves no role flag of an earlier user behind.
    SignedInAsAccountant = false;
    SignedInAsReader = false;
    // Blanks around the name stay: the server decides what it makes of them.
    UserName = userName.toUpper();
    UserPassword = password;
    AdminPassword = adminPassword;

    {
        // Read afresh on every call; a missing file reads empty.
        TIniFile ini(GetIniFileName());
        MainServer = ini.ReadString(IniSectionMain, IniKeyMainServer, QString());
        MainDatabase = ini.ReadString(IniSectionMain, IniKeyMainDatabase, QString());
        MainCS = ini.ReadString(IniSectionMain, IniKeyMainCS, QString());
        DataDir = ini.ReadString(IniSectionMain, IniKeyDataDir, QString());
    }
    // Returns before the connection is touched; the credentials above are already replaced by
    // then.
    if (MainDatabase.isEmpty()) return LoginNoDatabase;

    dbMainData.Params.clear();
    const QStringList roles = { RoleAdminn, RoleAccountant, RoleReader };
    for (int i = 0; i < roles.size(); ++i) {
        const QString &role = roles[i];
        const bool lastRole = i == roles.size() - 1;
        // The role is a connection parameter, so each try starts from a closed connection.
        dbMainData.Disconnect();

        QString name = GetConnectDbName(MainDatabase);
        if (!MainServer.isEmpty()) name = MainServer + QLatin1Char(':') + name;
        dbMainData.DatabaseName = name;
        dbMainData.setParam(QStringLiteral("lc_ctype"), MainCS);
        dbMainData.setParam(QStringLiteral("user_name"), UserName);
        dbMainData.setParam(QStringLiteral("password"), UserPassword);
        dbMainData.setParam(QStringLiteral("sql_role_name"), role);

        try {
            dbMainData.Connect();
            quLogin.Close();
            quLogin.setSQL(QStringLiteral("SELECT * FROM KASUTAJA_LOGIN_VIEW"));
            quLogin.Open();
        } catch (const std::exception &e) {
            const auto *dbError = dynamic_cast<const db::DbError *>(&e);
            // The server does not know this name and password: no other
            // role can change that.
            if (dbError && dbError->gdsCode() == db::gds::login) {
                disconnectQuietly(dbMainData);
                return LoginUnknownUser;
            }
            if (dbMainData.Connected()) {
                // Connected, but the view is closed to this role.
                disconnectQuietly(dbMainData);
                // Under no role may this user read his own row: a user the
                // system does not know, whatever the server said about it.
                if (lastRole && dbError && dbError->gdsCode() == db::gds::no_priv) return LoginUnknownUser;
                if (lastRole && dbError)
                    throw dbError->withContext(_(QStringLiteral("Kasutaja %1 sisselogimine")).arg(UserName));
                if (lastRole) throw;
            }
            // Reached after a failed connect, or after a failed read under a role that is not the
            // last. When the last role cannot connect, the check below the loop returns
            // LoginNoConnection.
            continue;
        }
        SignedInAsAccountant = role == RoleAccountant;
        SignedInAsReader = role == RoleReader;
        break;
    }

    if (!dbMainData.Connected()) return LoginNoConnection;
    // The view could be read but holds no row for this user: the server knows the name, the system
    // does not.
    if (quLogin.IsEmpty()) {
        quLogin.Close();
        dbMainData.Disconnect();
        return LoginUnknownUser;
    }

    UserFirstName = db::col::text(quLogin, "EESNIMI");
    UserLastName = db::col::text(quLogin, "PERENIMI");
    UserCode = db::col::text(quLogin, "KAS_KOOD");
    UserPhone = db::col::text(quLogin, "TEL");
    UserEmail = db::col::text(quLogin, "E_POST");
    UserSmtpServer = db::col::text(quLogin, "SMTP_SERVER");
    // Only a positive number switches the SMTP login on, while the flags below take any number but
    // 0: -1 is off here and on there.
    UserSmtpAuth = db::col::integer(quLogin, "SMTP_AUTH") > 0;
    UserFax = db::col::text(quLogin, "FAX");
    UserPersonCode = db::col::text(quLogin, "ISIKUKOOD");
    UserFullAccess = db::col::integer(quLogin, "FULL_ACC") != 0;
    UserIsOwnEmployee = db::col::integer(quLogin, "OMA_TOOTAJA") != 0;
    UserIsAdmin = db::col::integer(quLogin, "IS_ADMIN") != 0;
    AllowedCompanyCount = db::col::integer(quLogin, "LUBATUD_FIRMASID");
    quLogin.Close();
    // Sign-in only reads through this transaction, so there is nothing to commit.
    if (trLogin.InTransaction()) trLogin.Rollback();

    // Stands outside the try above: an exception from here reaches the caller and does not become
    // a LoginResult.
    LoadPresentationCurrencies();
    return LoginOk;
}
