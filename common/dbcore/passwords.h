#pragma once

#include "common/dbcore/maindata.h"

#include "platform/db/connection.h"
#include "platform/db/transaction.h"

#include <QObject>
#include <QString>
#include <functional>
#include <memory>

// A second connection to a company database, as the signed-in user, for the
// password change: one per server, each Connect closing the previous one.
// The work on the connection goes through virtual members so that the walk
// over the servers can be tried without servers.
class TdmSyncFirBaas : public QObject
{
    Q_OBJECT
public:
    explicit TdmSyncFirBaas(QObject *owner = nullptr);
    ~TdmSyncFirBaas() override;

    db::Database dbSync;
    db::Transaction trSync; // read committed, record versions, no wait

    // Connects dbSync to the database file in the data folder of the main
    // server (the company code is not used) and starts trSync. A refused
    // connection raises its db::DbError.
    virtual void Connect(const QString &companyCode, const QString &fileName, const QString &userName,
        const QString &password, const QString &role, const QString &charset);
    // End trSync when it is active.
    virtual void Commit(bool retaining);
    virtual void Rollback(bool retaining);
    virtual bool Connected() const;
    // Sets a new password for the user of the connection, in trSync; the
    // caller commits.
    virtual void ChangeOwnPassword(const QString &newPassword);

    // MainServer, ":" when it is set, and the connect name of the file in
    // DataDir, all of the main data module.
    static QString DatabaseNameFor(const QString &fileName);
};

// "alter user <name> password <password>" with the name as a quoted
// identifier and the password as a string literal, so that neither can end
// its own part of the statement.
QString AlterUserPasswordSql(const QString &userName, const QString &password);

// Makes the sync module of a password change: a TdmSyncFirBaas unless a
// maker was set. Setting one hands back the previous (empty: the default).
using TSyncFirBaasMaker = std::function<std::unique_ptr<TdmSyncFirBaas>()>;
TSyncFirBaasMaker SetSyncFirBaasMaker(TSyncFirBaasMaker maker);
std::unique_ptr<TdmSyncFirBaas> MakeSyncFirBaas();

// The users register and the password change on every server of the installation. The main data module
// owns it (dmMainData->Passwords) and keeps it as long as it lives; every dataset here works on the
// owner's connections.
class TPasswordsModule
{
    TdmMainData *const dm; // the owner

public:
    explicit TPasswordsModule(TdmMainData &owner)
        : dm(&owner)
    {
    }
    // Sets the SQL, transactions and hooks of the datasets below; the owner
    // calls it once, when all its modules exist.
    void Build();

    // The users register of the common database, in its own transaction.
    db::Transaction trKasutajad { &dm->dbMainData };
    db::Query quKasutajad { &dm->dbMainData, &trKasutajad };
    // The servers of the installation with their base company databases,
    // walked by the password change.
    db::Query quFirmadScriptile { &dm->dbMainData, &dm->trDefault };

    // Rules of quKasutajad: the defaults of a new user (also for a
    // single-user query of the same columns), the row normalised before it
    // is saved, the display handler of ROLE_ID_UUS_FIRMA set when it opens.
    void quKasutajadNewRecord(db::DataSet &dataSet);
    void quKasutajadBeforePost(db::DataSet &dataSet);
    void quKasutajadAfterOpen(db::DataSet &dataSet);
    // "0" for none, else the trimmed role.
    static QString OnROLE_ID_UUS_FIRMAGetText(const db::Field &field, bool display);

    // Changes the signed-in user's password from the old to the new one on
    // every server that holds company databases, after proving the old one
    // on all of them; tells the user how far it got. True when the password
    // was changed everywhere (UserPassword then holds the new one).
    bool ChangePasswordOnAllServers(const QString &oldPassword, const QString &newPassword);
};
