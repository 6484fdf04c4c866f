/*
 * Looks up which information item or forum thread is linked to a program object, and plugs that
 * lookup and the messenger's link commands into the shared window environment. Constructing the
 * module fills the environment's Ts callbacks; from then on windows reach it through those
 * callbacks, which go by way of the global dmTsData. A lookup turns the object's parameter lines
 * into one SQL condition each and runs it on a single reused statement and transaction. Destroying
 * the module that dmTsData points to takes the callbacks out again.
 */
#include "common/infolinks/tsdata.h"

#include "common/dbcore/maindata.h"
#include "common/shell/linkmessenger.h"
#include "common/shell/mdibaasenv.h"
#include "platform/db/params.h"

#include <QCoreApplication>
#include <QFileInfo>

TdmTsData *dmTsData = nullptr;

TdmTsData::TdmTsData(TdmMainData &mainData, QObject *owner)
    : QObject(owner)
    , trOtsiTSInfo(&mainData.dbMainData)
    , m_main(mainData)
{
    setObjectName(QStringLiteral("dmTsData"));
    // Read committed lets this transaction, which stays open between lookups, still see links that
    // others commit meanwhile.
    trOtsiTSInfo.Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    if (!dmTsData) dmTsData = this;

    TMDIBaasEnvironment &env = MDIBaasEnvironment();
    // The callbacks capture nothing and read dmTsData at each call, so without a module they
    // answer false.
    env.TsLinksEnabled = [] { return dmTsData && dmTsData->LinksEnabled(); };
    env.TsFindLink = [](const QString &kind, const QString &keys, bool primary, int &item, int &forum) {
        if (!dmTsData) return false;
        QStringList lines;
        LinkTextToParams(keys, lines);
        return dmTsData->GetLinks(kind, &lines, primary, item, forum);
    };
    env.TsOpenLink = [](int item, int forum) {
        if (auto *messenger = TMessageSenderKelTs::Instance()) messenger->SendInfoLink(item, forum);
    };
    env.TsSendNew = [](const QString &command, const QString &kind, const QString &keys, bool primary,
                        const QString &title, const QString &responder) {
        TMessageSenderKelTs *messenger = TMessageSenderKelTs::Instance();
        if (!messenger) return;
        // A command outside these five sends nothing. SELGITUS and INSTRUKTSIOON are sent without
        // the responder.
        if (command == QLatin1String("KYSIMUS"))
            messenger->SendKysimusLink(kind, keys, responder, primary, title);
        else if (command == QLatin1String("SELGITUS"))
            messenger->SendSelgitusLink(kind, keys, primary, title);
        else if (command == QLatin1String("SELGITA"))
            messenger->SendSelgitaLink(kind, keys, responder, primary, title);
        else if (command == QLatin1String("YLESANNE"))
            messenger->SendYlesanneLink(kind, keys, responder, primary, title);
        else if (command == QLatin1String("INSTRUKTSIOON"))
            messenger->SendInstruktsioonLink(kind, keys, primary, title);
    };
}

TdmTsData::~TdmTsData()
{
    // An instance that never became dmTsData leaves the global and the callbacks alone.
    if (dmTsData == this) {
        dmTsData = nullptr;
        TMDIBaasEnvironment &env = MDIBaasEnvironment();
        env.TsLinksEnabled = nullptr;
        env.TsFindLink = nullptr;
        env.TsOpenLink = nullptr;
        env.TsSendNew = nullptr;
    }
    sqlOtsijaYld.Close();
    if (trOtsiTSInfo.InTransaction()) {
        // An exception leaving a destructor would end the program, so a failed rollback is
        // swallowed.
        try {
            trOtsiTSInfo.Rollback();
        } catch (...) {
        }
    }
}

QString TdmTsData::ProgramName()
{
    if (auto *messenger = TMessageSenderKelTs::Instance()) return messenger->Program();
    // Without a messenger the name comes from the executable: kassa.exe gives KASSA.
    return QFileInfo(QCoreApplication::applicationFilePath()).completeBaseName().toUpper();
}

QString TdmTsData::CompanyName()
{
    auto *messenger = TMessageSenderKelTs::Instance();
    return messenger ? messenger->Company() : QString();
}

bool TdmTsData::LinksEnabled() const
{
    return m_main.UserIsOwnEmployee;
}

bool TdmTsData::GetLinks(
    const QString &action, const QStringList *params, bool primaryOnly, int &infoId, int &forumId)
{
    if (action.isEmpty() || !params) return false;
    if (!trOtsiTSInfo.InTransaction()) trOtsiTSInfo.StartTransaction();

    struct Pair {
        QString name, value;
    };
    QList<Pair> pairs;
    for (const QString &line : *params) {
        if (line.isEmpty()) continue;
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        // "A=5=7" gives name A and value "5=7"; a line without "=" becomes a name with an empty
        // value.
        pairs.append({ eq < 0 ? line : line.left(eq), eq < 0 ? QString() : line.mid(eq + 1) });
    }
    QString sql = QStringLiteral("SELECT L.INFO_ID, L.FOORUM_ID, L.LINK_TIITEL FROM INFO_LINGID_INT L"
                                 " WHERE L.PROG_ID = :PROG_ID AND L.FIR_KOOD = :FIR_KOOD"
                                 " AND L.ACTION_ID = :ACTION_ID");
    if (primaryOnly) sql += QStringLiteral(" AND L.ON_PRIMAARNE = 1");
    for (qsizetype i = 0; i < pairs.size(); ++i)
        sql += QStringLiteral(" AND EXISTS (SELECT 1 FROM INT_LINK_PARAMS P WHERE P.LINK_ID = L.LINK_ID"
                              " AND P.PARAM_NAME = :PN%1 AND P.PARAM_VALUE = :PV%1)")
                   .arg(i);
    sqlOtsijaYld.Close();
    sqlOtsijaYld.setSQL(sql);
    // Program and company are bound in upper case, the action exactly as given.
    sqlOtsijaYld.ParamByName(QStringLiteral("PROG_ID")).setValue(ProgramName().toUpper());
    sqlOtsijaYld.ParamByName(QStringLiteral("FIR_KOOD")).setValue(CompanyName().toUpper());
    sqlOtsijaYld.ParamByName(QStringLiteral("ACTION_ID")).setValue(action);
    for (qsizetype i = 0; i < pairs.size(); ++i) {
        sqlOtsijaYld.ParamByName(QStringLiteral("PN%1").arg(i)).setValue(pairs[i].name);
        sqlOtsijaYld.ParamByName(QStringLiteral("PV%1").arg(i)).setValue(pairs[i].value);
    }
    // Closes the statement on every way out, including an exception from ExecQuery; the
    // transaction stays open.
    struct Closer {
        db::SqlStatement &s;
        ~Closer() { s.Close(); }
    } closer { sqlOtsijaYld };
    sqlOtsijaYld.ExecQuery();
    if (sqlOtsijaYld.Eof()) return false;
    infoId = sqlOtsijaYld.IsNull(0) ? 0 : sqlOtsijaYld.AsInteger(0);
    forumId = sqlOtsijaYld.IsNull(1) ? 0 : sqlOtsijaYld.AsInteger(1);
    // A link with neither number above 0 counts as not found, though both outputs have been
    // overwritten by then.
    return infoId > 0 || forumId > 0;
}
