/*
 * Gives the statement list its one shared data module, its column catalogue and two process-wide
 * callbacks. PvvImportModule builds the module on first use; its constructor sets the select, the
 * write-back of marks and a handler that labels the fields at each opening. One column table feeds
 * both those labels and the list of shown columns, so the two agree. The callbacks start empty,
 * and the list works without them.
 */
#include "common/payments/pvvtabledata.h"

#include "common/dbcore/maindata.h"
#include "common/registers/registerdata.h"
#include "common/shell/language.h"
#include "platform/db/field.h"
#include "platform/db/tablesql.h"
#include "platform/rtl/formatsettings.h"

#include <QPointer>

namespace
{

using payments::PvvColumn;

// The order here is the order pvvShownColumns returns. A row with an empty label takes a caption
// made from its field name, and a row that leaves out the last member is not a subledger column.
// KANDE_STATE has no table prefix because it is the alias of a subselect in ListSelect. PVV_KELL
// has no row, since its value is shown inside the text of PVV_KUUP.
const PvvColumn PvvColumns[] = {
    { "OMA_PANGA_NIMI", "", "P.OMA_PANGA_NIMI" },
    { "PVV_KUUP", "Väljavõtte kuupäev", "P.PVV_KUUP" },
    { "OMA_PANGA_BIC", "", "P.OMA_PANGA_BIC" },
    { "STARTED", "Imporditud", "S.STARTED" },
    { "MADE_BY", "Importija", "S.MADE_BY" },
    { "COMMENTS", "ImpordiSelgitus", "S.COMMENTS" },
    { "IMP_SESS_ID", "", "S.IMP_SESS_ID" },
    { "PVV_REA_ID", "", "R.PVV_REA_ID" },
    { "PVV_ID", "", "R.PVV_ID" },
    { "PVV_REA_NR", "Rea nr", "R.PVV_REA_NR" },
    { "PANGA_VIIDE", "", "R.PANGA_VIIDE" },
    { "OMA_PANGAKONTO", "", "R.OMA_PANGAKONTO" },
    { "PKONTO_ID", "", "R.PKONTO_ID" },
    { "OPERATSIOON", "", "R.OPERATSIOON" },
    { "OPER_NIMI", "Operatsiooni nimi", "R.OPER_NIMI" },
    { "VALUUTA", "", "R.VALUUTA" },
    { "SUMMA", "", "R.SUMMA" },
    { "DEB_KRE", "Deebet/kreedit", "R.DEB_KRE" },
    { "TEHINGU_KUUP", "", "R.TEHINGU_KUUP" },
    { "MAKSE_KUUP", "", "R.MAKSE_KUUP" },
    { "PARTNER", "", "R.PARTNER" },
    { "PARTNER_PANK", "Partneri pank", "R.PARTNER_PANK" },
    { "PARTNER_PANGA_KOOD", "Partneri panga kood", "R.PARTNER_PANGA_KOOD" },
    { "PARTNER_PANK_BIC", "Partneri panga BIC", "R.PARTNER_PANK_BIC" },
    { "PARTNER_REGNR_IKOOD", "Partneri reg.kood/isikukood", "R.PARTNER_REGNR_IKOOD" },
    { "PARTNER_AADR", "Partneri aadress", "R.PARTNER_AADR" },
    { "PARTNER_RIIGI_KOOD", "Partneri riigi kood", "R.PARTNER_RIIGI_KOOD" },
    { "DOK_NR", "", "R.DOK_NR" },
    { "KLIENDI_VIIDE", "", "R.KLIENDI_VIIDE" },
    { "SELGITUS", "", "R.SELGITUS" },
    { "END_TO_END_ID", "Maksekorralduse tunnus", "R.END_TO_END_ID" },
    { "BTC_DOMAIN", "Tehingukoodi valdkond", "R.BTC_DOMAIN" },
    { "BTC_FAMILY", "Tehingukoodi rühm", "R.BTC_FAMILY" },
    { "BTC_SUBFAMILY", "Tehingukoodi alarühm", "R.BTC_SUBFAMILY" },
    { "INSTR_SUMMA", "Korralduse summa", "R.INSTR_SUMMA" },
    { "INSTR_VALUUTA", "Korralduse valuuta", "R.INSTR_VALUUTA" },
    { "TT_SUMMA", "Tehingu summa", "R.TT_SUMMA" },
    { "TT_VALUUTA", "Tehingu valuuta", "R.TT_VALUUTA" },
    { "TEH_LIIK_KOOD", "Tehinguliik", "R.TEH_LIIK_KOOD" },
    { "VAJA_KONTEERIDA", "", "R.VAJA_KONTEERIDA" },
    { "KONTEERITUD", "", "R.KONTEERITUD" },
    { "KANDE_NR", "", "R.KANDE_NR" },
    { "KANDE_STATE", "Kande olek", "KANDE_STATE" },
    { "RES_OPT", "Reskontro", "R.RES_OPT", true },
    { "VAJA_RESKONTRASSE_KANDA", "", "R.VAJA_RESKONTRASSE_KANDA", true },
    { "KANTUD_RESKONTRASSE", "", "R.KANTUD_RESKONTRASSE", true },
    { "RES_LAEK_ID", "", "R.RES_LAEK_ID", true },
    { "RES_V_ID", "", "R.RES_V_ID", true },
};

std::function<bool(bool)> &pvvWorkCheck()
{
    // A function-local static exists from the first call, so the check can be installed or asked
    // for at any point of startup.
    static std::function<bool(bool)> check;
    return check;
}

// These are the fields an edit of a list row writes back. A change to another field of the row
// does not reach PVV_READ through this query.
const QStringList PvvMarkColumns = { QStringLiteral("KANDE_NR"), QStringLiteral("KONTEERITUD"),
    QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("VAJA_KONTEERIDA"), QStringLiteral("RES_OPT"),
    QStringLiteral("VAJA_RESKONTRASSE_KANDA"), QStringLiteral("KANTUD_RESKONTRASSE"),
    QStringLiteral("RES_LAEK_ID"), QStringLiteral("RES_V_ID") };

} // namespace

namespace payments
{

QString pvvColumnLabel(const PvvColumn &c)
{
    // The label is translated at each call; the bytes are read as UTF-8 because the labels hold
    // letters such as õ and ü.
    return *c.label ? _(QString::fromUtf8(c.label)) : QString();
}

QString pvvColumnCaption(const PvvColumn &c)
{
    return *c.label ? pvvColumnLabel(c) : db::CaptionFromName(QLatin1String(c.field));
}

QList<const PvvColumn *> pvvShownColumns()
{
    bool subledger = false;
    // If the main data module cannot be had, the exception is swallowed and the flag stays false,
    // so the subledger columns are left out and the caller still gets a usable list.
    try {
        subledger = registers::MainDataModule().UsesSubledger;
    } catch (...) {
    }
    // The pointers lead into the static column table, so callers may keep them and must not free
    // them.
    QList<const PvvColumn *> shown;
    for (const PvvColumn &c : PvvColumns)
        if (!c.subledger || subledger) shown.append(&c);
    return shown;
}

std::function<void(TdmKanneDesktop *, bool)> &pvvModuleHook()
{
    // Whoever calls the hook must test it first, because calling an empty std::function throws.
    static std::function<void(TdmKanneDesktop *, bool)> hook;
    return hook;
}

} // namespace payments

// --- TdmPvvImport ------------------------------------------------------------------------------

TdmPvvImport::TdmPvvImport(TdmTolvarMainData &mainData, QObject *owner)
    : QObject(owner)
    , Main(mainData)
    , trPvvImport(&mainData.dbFirma)
    , quPvvImport(&mainData.dbFirma, &trPvvImport)
{
    setObjectName(QStringLiteral("dmPvvImport"));
    // Without waiting, a row locked by another user gives an error at once instead of holding up
    // the window.
    trPvvImport.Params = db::ReadCommittedNoWait();
    quPvvImport.Name = QStringLiteral("quPvvImport");
    quPvvImport.setSQL(ListSelect());
    quPvvImport.Update
        = db::TableUpdateSql(QStringLiteral("PVV_READ"), PvvMarkColumns, { QStringLiteral("PVV_REA_ID") });
    // With the insert and delete statements emptied, the generated update, keyed by PVV_REA_ID, is
    // the one left. The select must therefore go on returning PVV_REA_ID.
    quPvvImport.Update.InsertSQL.clear();
    quPvvImport.Update.DeleteSQL.clear();
    // Runs at each opening, so labels are set again after the select has been changed. A catalogue
    // column that the select lacks is skipped, while PVV_KUUP and PVV_KELL are asked for by name
    // and belong in each select used here.
    quPvvImport.AfterOpen = [](db::DataSet &ds) {
        for (const PvvColumn &c : PvvColumns)
            if (db::Field *f = ds.FindField(QLatin1String(c.field)))
                f->DisplayLabel = payments::pvvColumnLabel(c);
        // The statement's date carries its time when the bank gave one.
        ds.FieldByName(QStringLiteral("PVV_KUUP"))->OnGetText = [&ds](const db::Field &field, bool) {
            // A missing date gives an empty text even if a time is stored. With the formats
            // dd.MM.yyyy and hh:mm:ss, 5 March at 14:30 reads "05.03.2024 14:30:00", and with a
            // null time just "05.03.2024".
            if (field.IsNull()) return QString();
            QString text = db::formatDateTime(
                rtl::formatSettings().ShortDateFormat, QDateTime(field.AsDate(), QTime()));
            const db::Field *kell = ds.FieldByName(QStringLiteral("PVV_KELL"));
            if (!kell->IsNull())
                text += QLatin1Char(' ')
                    + db::formatDateTime(
                        rtl::formatSettings().LongTimeFormat, QDateTime(field.AsDate(), kell->AsTime()));
            return text;
        };
    };
}

TdmPvvImport::~TdmPvvImport() = default;

QString TdmPvvImport::ListSelect()
{
    // There is no where or order clause, so callers can append their own. The inner joins leave
    // out a line whose head or session is missing. The entry's state comes from a subselect
    // because an entry may have several versions: with versions 1, 2 and 3 the line stays one row
    // and shows the state of version 3, where a plain join would give three rows. A line without
    // an entry gets null.
    return QStringLiteral(
        "select P.OMA_PANGA_NIMI, P.PVV_KUUP, P.PVV_KELL, P.OMA_PANGA_BIC, S.STARTED, S.MADE_BY, "
        "S.COMMENTS, S.IMP_SESS_ID, R.PVV_REA_ID, R.PVV_ID, R.PVV_REA_NR, R.PANGA_VIIDE, R.OMA_PANGAKONTO, "
        "R.PKONTO_ID, R.OPERATSIOON, R.OPER_NIMI, R.VALUUTA, R.SUMMA, R.DEB_KRE, R.TEHINGU_KUUP, "
        "R.MAKSE_KUUP, R.PARTNER, R.PARTNER_PANK, R.PARTNER_PANGA_KOOD, R.PARTNER_PANK_BIC, "
        "R.PARTNER_REGNR_IKOOD, R.PARTNER_AADR, R.PARTNER_RIIGI_KOOD, R.DOK_NR, R.KLIENDI_VIIDE, "
        "R.SELGITUS, R.END_TO_END_ID, R.BTC_DOMAIN, R.BTC_FAMILY, R.BTC_SUBFAMILY, R.INSTR_SUMMA, "
        "R.INSTR_VALUUTA, R.TT_SUMMA, R.TT_VALUUTA, R.TEH_LIIK_KOOD, R.VAJA_KONTEERIDA, R.KONTEERITUD, "
        "R.KANDE_NR, R.RES_OPT, R.VAJA_RESKONTRASSE_KANDA, R.KANTUD_RESKONTRASSE, R.RES_LAEK_ID, "
        "R.RES_V_ID,\n"
        "  (select first 1 H.STATE from KANDE_HEAD H where H.KANDE_NR = R.KANDE_NR "
        "order by H.VERSIOON desc) as KANDE_STATE\n"
        "from PVV_READ R\n"
        "join PVV_PAIS P on P.PVV_ID = R.PVV_ID\n"
        "join IMP_SESS S on S.IMP_SESS_ID = P.IMP_SESS_ID");
}

void TdmPvvImport::DeleteSession(int impSessId, db::Transaction *transaction)
{
    db::Transaction &tr = transaction ? *transaction : trPvvImport;
    // A transaction handed in is started too if it is idle, and its owner must then end it.
    if (!tr.InTransaction()) tr.StartTransaction();
    db::SqlStatement del(&tr);
    // The row in IMP_SESS itself stays; a session without heads simply drops out of the list
    // through the joins.
    del.setSQL(QStringLiteral("delete from PVV_PAIS where IMP_SESS_ID = :IMP_SESS_ID"));
    del.ParamByName(QStringLiteral("IMP_SESS_ID")).setValue(impSessId);
    del.ExecQuery();
    del.Close();
    // Reached only if the delete succeeded. Retaining keeps the transaction open for the list that
    // reads on it, but it also commits marks still pending there.
    if (!transaction) tr.CommitRetaining();
}

namespace payments
{

TdmPvvImport &PvvImportModule()
{
    // The main data module owns this object as its parent. QPointer turns null when that parent
    // deletes it, so the next call builds a new module instead of returning a dangling reference.
    static QPointer<TdmPvvImport> module;
    if (!module) {
        TdmTolvarMainData &dm = registers::MainDataModule();
        module = new TdmPvvImport(dm, &dm);
    }
    return *module;
}

void SetStatementWorkCheck(std::function<bool(bool showReason)> check)
{
    pvvWorkCheck() = std::move(check);
}

bool StatementWorkRunning(bool showReason)
{
    // The first test keeps an empty check from being called and makes the answer false until one
    // is installed.
    return pvvWorkCheck() && pvvWorkCheck()(showReason);
}

void SetStatementModuleHook(std::function<void(TdmKanneDesktop *module, bool posting)> hook)
{
    pvvModuleHook() = std::move(hook);
}

} // namespace payments
