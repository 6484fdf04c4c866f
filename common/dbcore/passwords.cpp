#include "common/dbcore/passwords.h"

#include "common/dbcore/maindata.h"
#include "common/shell/hourglass.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/uiservice.h"

// --- the second company connection ----------------------------------------------------

namespace
{

TSyncFirBaasMaker &syncMaker()
{
    static TSyncFirBaasMaker maker;
    return maker;
}

} // namespace

TSyncFirBaasMaker SetSyncFirBaasMaker(TSyncFirBaasMaker maker)
{
    TSyncFirBaasMaker previous = std::move(syncMaker());
    syncMaker() = std::move(maker);
    return previous;
}

std::unique_ptr<TdmSyncFirBaas> MakeSyncFirBaas()
{
    if (syncMaker()) return syncMaker()();
    return std::make_unique<TdmSyncFirBaas>();
}

TdmSyncFirBaas::TdmSyncFirBaas(QObject *owner)
    : QObject(owner)
    , trSync(&dbSync)
{
    dbSync.DefaultTransaction = &trSync;
    trSync.Params = db::ReadCommittedNoWait();
}

TdmSyncFirBaas::~TdmSyncFirBaas()
{
    // The transaction commits when it ends by itself.
    try {
        if (trSync.InTransaction()) trSync.Commit();
    } catch (const db::DbError &) {
        // The connection goes anyway; a destructor reports nothing.
    }
}

QString TdmSyncFirBaas::DatabaseNameFor(const QString &fileName)
{
    if (!dmMainData) return fileName;
    QString name;
    if (!dmMainData->MainServer.isEmpty()) name = dmMainData->MainServer + QLatin1Char(':');
    QString path = dmMainData->DataDir;
    // Paths on the servers here are written with "/"; a folder that already
    // ends in either separator gets none added.
    if (!path.isEmpty() && !path.endsWith(QLatin1Char('\\')) && !path.endsWith(QLatin1Char('/')))
        path += QLatin1Char('/');
    path += fileName;
    return name + dmMainData->GetConnectDbName(path);
}

void TdmSyncFirBaas::Connect(const QString &companyCode, const QString &fileName, const QString &userName,
    const QString &password, const QString &role, const QString &charset)
{
    Q_UNUSED(companyCode);
    if (trSync.InTransaction()) trSync.Commit();
    dbSync.Disconnect();
    dbSync.DatabaseName = DatabaseNameFor(fileName);
    QStringList params { QStringLiteral("user_name=") + userName, QStringLiteral("password=") + password };
    if (!role.isEmpty()) params << QStringLiteral("sql_role_name=") + role;
    // No character set named: the server's own default, rather than a
    // parameter that names none.
    if (!charset.isEmpty()) params << QStringLiteral("lc_ctype=") + charset;
    dbSync.Params = params;
    dbSync.Connect();
    trSync.StartTransaction();
}

void TdmSyncFirBaas::Commit(bool retaining)
{
    if (!trSync.InTransaction()) return;
    if (retaining)
        trSync.CommitRetaining();
    else
        trSync.Commit();
}

void TdmSyncFirBaas::Rollback(bool retaining)
{
    if (!trSync.InTransaction()) return;
    if (retaining)
        trSync.RollbackRetaining();
    else
        trSync.Rollback();
}

bool TdmSyncFirBaas::Connected() const
{
    return dbSync.Connected();
}

void TdmSyncFirBaas::ChangeOwnPassword(const QString &newPassword)
{
    // The name as the server knows the connected user: the one whose old
    // password this connection has just proved, in the server's spelling.
    const QString user = dbSync.currentUser();
    db::SqlStatement statement(&trSync);
    // A ":" in the password is text, not a parameter.
    statement.ParamCheck = false;
    statement.setSQL(AlterUserPasswordSql(user, newPassword));
    statement.ExecQuery();
    if (statement.Open()) statement.Close();
}

QString AlterUserPasswordSql(const QString &userName, const QString &password)
{
    QString name = userName;
    name.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QStringLiteral("alter user \"") + name + QStringLiteral("\" password ")
        + db::QuoteLiteral(password);
}

// --- the users register ------------------------------------------------------------------

namespace
{

const char *const UserColumns[] = { "E_POST", "EESNIMI", "FAX", "FULL_ACC", "IS_ADMIN", "KAS_KOOD",
    "PERENIMI", "SYSNIMI", "TEL", "TOLVAR_KOOD", "ISIKUKOOD", "SYNNIAEG", "OMA_TOOTAJA", "TS_EKSPERT",
    "TS_KORRASTAJA", "LAHKUNUD", "SMTP_SERVER", "SMTP_AUTH", "ROLE_ID_UUS_FIRMA", "ON_KASSA",
    "ON_SISSELOGIJA", "KASUTA_TEIST_KEELT", "KAMPAANIATE_HALDUR" };

// Switches the table keeps NOT NULL: an empty one in the form is stored as 0.
bool isRequiredSwitch(const QString &column)
{
    return column == QLatin1String("FULL_ACC") || column == QLatin1String("IS_ADMIN")
        || column == QLatin1String("OMA_TOOTAJA") || column == QLatin1String("SMTP_AUTH");
}

QString valueOf(const QString &column)
{
    if (isRequiredSwitch(column)) return QStringLiteral("COALESCE(CAST(:%1 AS SMALLINT), 0)").arg(column);
    return QLatin1Char(':') + column;
}

void buildUsersQuery(db::Query &query)
{
    QStringList columns;
    for (const char *c : UserColumns)
        columns << QLatin1String(c);

    query.setSQL(QStringLiteral("select ") + columns.join(QStringLiteral(", "))
        + QStringLiteral("\nfrom KASUTAJAD_VIEW\norder by EESNIMI, PERENIMI"));

    QStringList values, assignments;
    for (const QString &c : columns) {
        values << valueOf(c);
        assignments << c + QStringLiteral(" = ") + valueOf(c);
    }
    query.Update.InsertSQL = QStringLiteral("insert into KASUTAJAD (") + columns.join(QStringLiteral(", "))
        + QStringLiteral(")\nvalues (") + values.join(QStringLiteral(", ")) + QLatin1Char(')');
    query.Update.ModifySQL = QStringLiteral("update KASUTAJAD set\n")
        + assignments.join(QStringLiteral(",\n")) + QStringLiteral("\nwhere KAS_KOOD = :OLD_KAS_KOOD");
    query.Update.DeleteSQL = QStringLiteral("delete from KASUTAJAD where KAS_KOOD = :OLD_KAS_KOOD");
    query.Update.RefreshSQL = QStringLiteral("select ") + columns.join(QStringLiteral(", "))
        + QStringLiteral("\nfrom KASUTAJAD_VIEW where KAS_KOOD = :KAS_KOOD");
}

} // namespace

void TPasswordsModule::Build()
{
    trKasutajad.Params = db::ReadCommittedNoWait();
    quKasutajad.Name = QStringLiteral("quKasutajad");
    buildUsersQuery(quKasutajad);
    quKasutajad.OnNewRecord = [this](db::DataSet &ds) { quKasutajadNewRecord(ds); };
    quKasutajad.BeforePost = [this](db::DataSet &ds) { quKasutajadBeforePost(ds); };
    quKasutajad.AfterOpen = [this](db::DataSet &ds) { quKasutajadAfterOpen(ds); };

    quFirmadScriptile.Name = QStringLiteral("quFirmadScriptile");
    // Rows of one server stay together; a server's base database, if any,
    // comes on every row of it. The extra order keys only make the first row
    // of a server the same from one run to the next.
    quFirmadScriptile.setSQL(QStringLiteral(
        "select S.SERVER_ID, S.SERVER_HOST, S.SERVER_PORT, F.FIR_KOOD, F.FILE_NAME, F.ON_UNIKOOD\n"
        "from SERVERS S\n"
        "left join FIRMAD_VIEW F on F.SERVER_ID = S.SERVER_ID and F.ON_ALUSBAAS > 0 and F.STAATUS = 0\n"
        "  and F.FILE_NAME is not null\n"
        "where S.SERVER_HOST is not null\n"
        "order by S.SERVER_HOST, S.SERVER_PORT, S.SERVER_ID, F.FIR_KOOD"));
    quFirmadScriptile.ReadOnly = true;
}

void TPasswordsModule::quKasutajadNewRecord(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("OMA_TOOTAJA"))->setAsInteger(1);
    for (const char *name : { "ON_KASSA", "ON_SISSELOGIJA", "KASUTA_TEIST_KEELT", "KAMPAANIATE_HALDUR" })
        dataSet.FieldByName(QLatin1String(name))->setAsInteger(0);
}

void TPasswordsModule::quKasutajadBeforePost(db::DataSet &dataSet)
{
    db::Field *role = dataSet.FieldByName(QStringLiteral("ROLE_ID_UUS_FIRMA"));
    const QString roleText = role->IsNull() ? QString() : role->Value().toString().trimmed();
    if (roleText.isEmpty() || roleText == QLatin1String("0")) role->Clear();

    // Cash-desk and sign-in-only users are never administrators and never
    // have full access.
    if (dataSet.FieldByName(QStringLiteral("ON_KASSA"))->AsInteger() > 0
        || dataSet.FieldByName(QStringLiteral("ON_SISSELOGIJA"))->AsInteger() > 0) {
        dataSet.FieldByName(QStringLiteral("IS_ADMIN"))->setAsInteger(0);
        dataSet.FieldByName(QStringLiteral("FULL_ACC"))->setAsInteger(0);
    }
    // Only the firm's own employees manage campaigns.
    if (dataSet.FieldByName(QStringLiteral("OMA_TOOTAJA"))->AsInteger() == 0)
        dataSet.FieldByName(QStringLiteral("KAMPAANIATE_HALDUR"))->setAsInteger(0);
}

void TPasswordsModule::quKasutajadAfterOpen(db::DataSet &dataSet)
{
    dataSet.FieldByName(QStringLiteral("ROLE_ID_UUS_FIRMA"))->OnGetText
        = &TPasswordsModule::OnROLE_ID_UUS_FIRMAGetText;
}

QString TPasswordsModule::OnROLE_ID_UUS_FIRMAGetText(const db::Field &field, bool)
{
    if (field.IsNull()) return QStringLiteral("0");
    return field.Value().toString().trimmed();
}

// --- the password on all servers ------------------------------------------------------

namespace
{

// Server texts may quote what they were given; a password never reaches the
// screen that way.
QString withoutPasswords(QString text, const QString &oldPassword, const QString &newPassword)
{
    for (const QString &p : { oldPassword, newPassword })
        if (p.length() >= 4) text.replace(p, QStringLiteral("***"));
    return text;
}

QString messageOf(const std::exception &e)
{
    if (const auto *dbError = dynamic_cast<const db::DbError *>(&e)) return dbError->message();
    return ui::exceptionText(e).text;
}

struct TServerRow {
    QString key;
    QString companyCode;
    QString fileName;
    bool unicode = false;
};

// The rows of the server query, the first of each server only.
std::vector<TServerRow> serverRows(db::Query &query)
{
    std::vector<TServerRow> rows;
    query.First();
    while (!query.Eof()) {
        TServerRow row;
        row.key = query.FieldByName(QStringLiteral("SERVER_HOST"))->AsString().trimmed() + QLatin1Char('/')
            + query.FieldByName(QStringLiteral("SERVER_PORT"))->AsString().trimmed();
        if (rows.empty() || rows.back().key != row.key) {
            row.companyCode = query.FieldByName(QStringLiteral("FIR_KOOD"))->AsString().trimmed();
            row.fileName = query.FieldByName(QStringLiteral("FILE_NAME"))->AsString();
            row.unicode = query.FieldByName(QStringLiteral("ON_UNIKOOD"))->AsInteger() > 0;
            rows.push_back(row);
        }
        query.Next();
    }
    return rows;
}

class TBaseDbMissing : public std::runtime_error
{
public:
    TBaseDbMissing()
        : std::runtime_error("Base db missing")
    {
    }
};

} // namespace

bool TPasswordsModule::ChangePasswordOnAllServers(const QString &oldPassword, const QString &newPassword)
{
    TMyHourGlassSQL wait;
    std::unique_ptr<TdmSyncFirBaas> sync;

    struct CloseQuery {
        db::Query &q;
        ~CloseQuery()
        {
            try {
                if (q.Active()) q.Close();
            } catch (...) {
            }
        }
    } closer { quFirmadScriptile };

    auto rollbackSync = [&sync] {
        if (!sync) return;
        try {
            if (sync->Connected()) sync->Rollback(false);
        } catch (...) {
            // The error that brought us here is the one to tell.
        }
    };
    auto connectTo = [&](const TServerRow &row) {
        if (!sync) sync = MakeSyncFirBaas();
        sync->Connect(row.companyCode, row.fileName, dm->UserName, oldPassword, QString(),
            dm->GetConnectionCharset(row.unicode));
    };

    // Phase one proves the old password on every server and changes nothing.
    enum class Refusal { None, Login, Unsupported } refusal = Refusal::None;
    std::vector<TServerRow> rows;
    QString currentKey;
    try {
        if (quFirmadScriptile.Active()) quFirmadScriptile.Close();
        quFirmadScriptile.Open();
        rows = serverRows(quFirmadScriptile);
        for (const TServerRow &row : rows) {
            currentKey = row.key;
            if (row.companyCode.isEmpty()) throw TBaseDbMissing();
            connectTo(row);
            sync->Commit(false);
        }
    } catch (const db::DbError &e) {
        rollbackSync();
        refusal = e.gdsCode() == db::gds::login ? Refusal::Login : Refusal::Unsupported;
    } catch (const std::exception &e) {
        rollbackSync();
        ui::ShowMessage(currentKey + QStringLiteral(": VIGA: ")
            + withoutPasswords(messageOf(e), oldPassword, newPassword));
        refusal = Refusal::Unsupported;
    }
    // Nothing to change anywhere would otherwise read as a changed password.
    if (refusal == Refusal::None && rows.empty()) refusal = Refusal::Unsupported;
    if (refusal != Refusal::None) {
        ui::ShowMessage(refusal == Refusal::Login
                ? QStringLiteral("VIGA: Kasutajaõigused puuduvad või vale parool")
                : QStringLiteral("Parooli muutmine ei ole toetatud"));
        return false;
    }

    // Phase two: once one server has the new password, the others are still
    // tried, so that as few as possible are left behind.
    bool changed = false;
    bool failed = false;
    for (const TServerRow &row : rows) {
        try {
            connectTo(row);
            sync->ChangeOwnPassword(newPassword);
            sync->Commit(false);
            changed = true;
        } catch (const std::exception &e) {
            rollbackSync();
            ui::ShowMessage(row.key + QStringLiteral(": VIGA: ")
                + withoutPasswords(messageOf(e), oldPassword, newPassword));
            failed = true;
            if (!changed) break;
        }
    }

    if (!failed) {
        dm->UserPassword = newPassword;
        ui::ShowMessage(QStringLiteral("Teie parool on muudetud"));
        return true;
    }
    if (changed)
        ui::ShowMessage(
            QStringLiteral("VIGA: Parooli muutmine ebaõnnestus. Probleemi lahendamiseks võtke ühendust "
                           "Tolvar kasutajatoega"));
    else
        ui::ShowMessage(QStringLiteral("Parooli muutmine ei õnnestunud"));
    return false;
}
