/*
 * Lists the debtors with balances on the problem accounts, together with their cases and the
 * actions taken on them. RefreshProblems drives the reading: it has the statements built, runs the
 * debtor block, copies its result to tamProbleemsedPartnerid and opens cases under debtors and
 * actions under cases, linked as master and detail. The window's choices reach the block partly as
 * conditions in its text and partly as context values, which must be set in the same transaction
 * before it runs. CollectNewProblems opens new cases and CloseProblem ends one. The queries and
 * statements share the transaction trAruanne.
 */
#include "common/subledger/probdebt.h"

#include "common/dbcore/companies.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/dbcore/rates.h"
#include "common/finders/filtertext.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/subledger/multiacctdata.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/uiservice.h"

#include <QRegularExpression>

namespace
{

// Tells a refusal over a competing row or lock from other failures. CollectNewProblems skips the
// candidate on true and gives up on false, so a code added here turns an error into a message.
bool pdHeldByAnother(const db::DbError &e)
{
    switch (e.gdsCode()) {
    // A unique index refuses a key another transaction holds, committed or not.
    case db::gds::unique_index:
    case db::gds::unique_key:
    case db::gds::lock_conflict:
    case db::gds::lock_timeout:
    case db::gds::update_conflict:
    case db::gds::deadlock:
        return true;
    default:
        return false;
    }
}

db::Field *pdField(const db::DataSet &ds, const char *name)
{
    return ds.FieldByName(QLatin1String(name));
}

// The choices travel to the debtor block as context values of the
// transaction, set by a statement of their own with bound values: the block
// keeps its own ":NAME" variables, and nothing the user chose is ever part
// of its text.
const char *const kPdPlanDate = "TOLVAR_PROB_PLAN";
const char *const kPdDoneDate = "TOLVAR_PROB_DONE";
const char *const kPdPartner = "TOLVAR_PROB_PARTNER";

// Reads a choice back inside the block. The value is stored as text, so it is cast; a choice that
// is not set gives NULL, and comparing with NULL finds no row. The name written into the SQL is
// one of the constants above, not user input.
QString pdContextDate(const char *name)
{
    return QStringLiteral("CAST(RDB$GET_CONTEXT('USER_TRANSACTION', '%1') AS DATE)").arg(QLatin1String(name));
}

QString pdContextInteger(const char *name)
{
    return QStringLiteral("CAST(RDB$GET_CONTEXT('USER_TRANSACTION', '%1') AS INTEGER)")
        .arg(QLatin1String(name));
}

} // namespace

// Takes a list or a filter. "1200;1210" for KONTO_NR gives KONTO_NR IN('1200','1210'); a text with
// <, >, =, ^ or ".." goes to FilterTextToSQL instead. A comma does not separate: "1200,1210" is
// one item. At least one account must be named, since an empty IN() is not valid SQL.
QString BuildAccountListCondition(const QString &text, const QString &field)
{
    if (text.contains(QRegularExpression(QStringLiteral("[<>=^]"))) || text.contains(QStringLiteral("..")))
        return QLatin1Char('(') + FilterTextToSQL(text, field, true, fvkText) + QLatin1Char(')');
    QStringList items;
    for (const QString &piece : text.split(QRegularExpression(QStringLiteral("[;\\r\\n]"))))
        if (!piece.trimmed().isEmpty()) items << db::QuoteLiteral(piece.trimmed());
    return field + QStringLiteral(" IN(") + items.join(QLatin1Char(',')) + QLatin1Char(')');
}

// --- problem accounts ------------------------------------------------------------------

QString TdmOMReskMitukontot::BuildProblemAccountFilter(
    bool quoted, const QString &field, const QString &extra)
{
    // Three shapes from one loop. For accounts 1200 and 1210 and field F: quoted without extra
    // gives F IN('1200','1210'); quoted with extra E gives (F='1200' AND E OR F='1210' AND E),
    // which relies on AND binding tighter than OR, so E must not hold a bare OR; unquoted gives
    // 1200;1210. The SQL shapes are closed in themselves, so callers can join them with AND.
    QString prefix, suffix, separator = QStringLiteral(";"), opening, closing;
    if (quoted && extra.isEmpty()) {
        separator = QStringLiteral(",");
        opening = field + QStringLiteral(" IN(");
        closing = QStringLiteral(")");
    } else if (quoted) {
        prefix = field + QLatin1Char('=');
        suffix = QStringLiteral(" AND ") + extra;
        separator = QStringLiteral(" OR ");
        opening = QStringLiteral("(");
        closing = QStringLiteral(")");
    }
    OpenProblemAccounts(false);
    QString result;
    for (quProbleemiKontod.First(); !quProbleemiKontod.Eof(); quProbleemiKontod.Next()) {
        const QString konto = pdField(quProbleemiKontod, "ALGNE_KONTO")->AsString().trimmed();
        if (konto.isEmpty()) continue;
        if (!result.isEmpty()) result += separator;
        result += prefix + (quoted ? db::QuoteLiteral(konto) : konto) + suffix;
    }
    // No accounts is an error rather than an empty condition, which would break the SQL around it
    // or lose the limit to the problem accounts.
    if (result.isEmpty()) throw EAppError(_("Probleemikontod määramata"));
    return opening + result + closing;
}

QString TdmOMReskMitukontot::GetProblemAccountCondition(const QString &field, const QString &extra)
{
    return BuildProblemAccountFilter(true, field, extra);
}

QString TdmOMReskMitukontot::GetProblemAccountList()
{
    return BuildProblemAccountFilter(false, QString(), QString());
}

// --- the datasets ----------------------------------------------------------------------

void TdmOMReskMitukontot::setupProblemData()
{
    // One transaction for the four: the context values set by bindProblemChoices belong to a
    // transaction, and a change posted through one query is seen by the others before it is
    // committed.
    for (db::Query *q : { &quProbleemsedPartnerid, &quProbleemid, &quKoikTegevused, &quValitudTegevused }) {
        q->setDatabase(trAruanne.DefaultDatabase());
        q->setTransaction(&trAruanne);
    }
    quProbleemsedPartnerid.Name = QStringLiteral("quProbleemsedPartnerid");
    quProbleemsedPartnerid.ReadOnly = true;
    quProbleemsedPartnerid.ParamCheck = false;
    tamProbleemsedPartnerid.Name = QStringLiteral("tamProbleemsedPartnerid");

    quProbleemid.Name = QStringLiteral("quProbleemid");
    // The cases follow the copied table, not the query, so :ALLKONTO_NR in their statement comes
    // from the debtor the table stands on.
    quProbleemid.setMaster(&tamProbleemsedPartnerid);
    const QString probColumns
        = QStringLiteral("ALGATATUD, ALLKONTO_NR, KAS_KOOD, KOMMENT, KONTO_NR, LAEK_PROB_ID, "
                         "LEPING_ID, LOPETATUD, PROJEKT_ID, VAL_KOOD, KOOSTOO_PART_ID");
    // The VALUES follow probColumns position by position; the generator stands in the sixth place,
    // that of LAEK_PROB_ID. A column added to one must be added to the other at the same place.
    quProbleemid.Update.InsertSQL = QStringLiteral(
        "INSERT INTO LAEKUMISE_PROBLEEMID (%1) VALUES (:ALGATATUD, :ALLKONTO_NR, :KAS_KOOD, :KOMMENT, "
        ":KONTO_NR, NEXT VALUE FOR GEN_LAEKUMISE_PROBLEEMID_ID, :LEPING_ID, :LOPETATUD, :PROJEKT_ID, "
        ":VAL_KOOD, :KOOSTOO_PART_ID)")
                                        .arg(probColumns);
    quProbleemid.Update.ModifySQL = QStringLiteral(
        "UPDATE LAEKUMISE_PROBLEEMID SET ALGATATUD = :ALGATATUD, ALLKONTO_NR = :ALLKONTO_NR, "
        "KAS_KOOD = :KAS_KOOD, KOMMENT = :KOMMENT, KONTO_NR = :KONTO_NR, LEPING_ID = :LEPING_ID, "
        "LOPETATUD = :LOPETATUD, PROJEKT_ID = :PROJEKT_ID, VAL_KOOD = :VAL_KOOD, "
        "KOOSTOO_PART_ID = :KOOSTOO_PART_ID WHERE LAEK_PROB_ID = :OLD_LAEK_PROB_ID");
    quProbleemid.Update.DeleteSQL
        = QStringLiteral("DELETE FROM LAEKUMISE_PROBLEEMID WHERE LAEK_PROB_ID = :OLD_LAEK_PROB_ID");

    const QString actionColumns
        = QStringLiteral("KOMMENT_1, KOMMENT_2, LAEK_PROB_ID, LAEK_TEG_ID, ON_ESMANE, "
                         "PLANEERIS, PLANEERITUD_AEG, TEOSTAS, TEOSTATUD_AEG");
    quKoikTegevused.Name = QStringLiteral("quKoikTegevused");
    quKoikTegevused.ReadOnly = true;
    // PLANEERIS and TEOSTAS are selected twice: the plain columns keep the stored codes and the
    // _NIMI copies are for display.
    quKoikTegevused.setSQL(QStringLiteral("SELECT ") + actionColumns
        + QStringLiteral(", PLANEERIS AS PLANEERIS_NIMI, TEOSTAS AS TEOSTAS_NIMI FROM LAEKUMISTE_TEGEVUSED "
                         "where LAEK_PROB_ID = :LAEK_PROB_ID ORDER BY LAEK_TEG_ID"));
    quKoikTegevused.setMaster(&quProbleemid);

    quValitudTegevused.Name = QStringLiteral("quValitudTegevused");
    quValitudTegevused.setMaster(&quProbleemid);
    // A LAEK_TEG_ID already in the row is kept and the generator is used only when it is NULL, so
    // an id given before the insert stays the id of the stored row.
    quValitudTegevused.Update.InsertSQL = QStringLiteral(
        "INSERT INTO LAEKUMISTE_TEGEVUSED (%1) VALUES (:KOMMENT_1, :KOMMENT_2, :LAEK_PROB_ID, "
        "COALESCE(:LAEK_TEG_ID, NEXT VALUE FOR GEN_LAEKUMISTE_TEGEVUSED_ID), :ON_ESMANE, :PLANEERIS, "
        ":PLANEERITUD_AEG, :TEOSTAS, :TEOSTATUD_AEG)")
                                              .arg(actionColumns);
    quValitudTegevused.Update.ModifySQL = QStringLiteral(
        "UPDATE LAEKUMISTE_TEGEVUSED SET KOMMENT_1 = :KOMMENT_1, KOMMENT_2 = :KOMMENT_2, "
        "LAEK_PROB_ID = :LAEK_PROB_ID, ON_ESMANE = :ON_ESMANE, PLANEERIS = :PLANEERIS, "
        "PLANEERITUD_AEG = :PLANEERITUD_AEG, TEOSTAS = :TEOSTAS, TEOSTATUD_AEG = :TEOSTATUD_AEG "
        "WHERE LAEK_TEG_ID = :OLD_LAEK_TEG_ID");
    quValitudTegevused.Update.DeleteSQL
        = QStringLiteral("DELETE FROM LAEKUMISTE_TEGEVUSED WHERE LAEK_TEG_ID = :OLD_LAEK_TEG_ID");
    // The list of all actions shows what was just saved.
    quValitudTegevused.AfterPost = [this](db::DataSet &) {
        // CommitRetaining stores the change and keeps the transaction and its open cursors in use;
        // a plain commit would end them.
        trAruanne.CommitRetaining();
        if (!quKoikTegevused.Active()) return;
        // Reopening loses the place in the list, so the id is noted first and located afterwards.
        // On an empty list the invalid QVariant skips the search.
        const QVariant id
            = quKoikTegevused.IsEmpty() ? QVariant() : pdField(quKoikTegevused, "LAEK_TEG_ID")->Value();
        quKoikTegevused.Close();
        quKoikTegevused.Open();
        if (id.isValid() && !id.isNull()) quKoikTegevused.Locate(QStringLiteral("LAEK_TEG_ID"), id);
    };
    quValitudTegevused.AfterDelete = quValitudTegevused.AfterPost;
    // Who planned and who did an action is the user who set its date.
    quValitudTegevused.BeforePost = [](db::DataSet &ds) {
        const QString user = dmMainData ? dmMainData->UserCode : QString();
        for (const auto &[date, who] :
            { std::pair { "PLANEERITUD_AEG", "PLANEERIS" }, std::pair { "TEOSTATUD_AEG", "TEOSTAS" } }) {
            db::Field *d = pdField(ds, date);
            db::Field *w = pdField(ds, who);
            // A cleared date takes the user with it. A user already there is kept, so when someone
            // else moves the date the first one still stands.
            if (d->IsNull())
                w->Clear();
            else if (w->IsNull())
                w->setAsString(user);
            // The name column shows the same user.
            if (db::Field *name = ds.FindField(QLatin1String(who) + QStringLiteral("_NIMI")))
                name->setValue(w->Value());
        }
    };
    // The name columns carry the user codes and show the users' names.
    for (db::Query *q : { &quKoikTegevused, &quValitudTegevused })
        q->AfterOpen = [](db::DataSet &ds) {
            for (const char *name : { "PLANEERIS_NIMI", "TEOSTAS_NIMI" })
                if (db::Field *f = ds.FindField(QLatin1String(name)))
                    f->OnGetText
                        = [](const db::Field &field, bool) { return ActionUserName(field.AsString()); };
        };
}

// Gives the text to show for a user code: empty for a blank code, the trimmed name when there is
// one, and the code itself when the company data is not there to ask.
QString ActionUserName(const QString &userCode)
{
    const QString code = userCode.trimmed();
    if (code.isEmpty()) return QString();
    const QString name = dmMainData && dmMainData->Companies
        ? dmMainData->Companies->GetUserName(code).trimmed()
        : QString();
    // A user since removed is still named by the code.
    return name.isEmpty() ? code : name;
}

void TdmOMReskMitukontot::closeProblemData()
{
    // From detail to master, so that closing a master does not disturb a detail that is still
    // open.
    for (db::DataSet *ds : std::initializer_list<db::DataSet *> { &quValitudTegevused, &quKoikTegevused,
             &quProbleemid, &tamProbleemsedPartnerid, &quProbleemsedPartnerid })
        if (ds->Active()) ds->Close();
}

// --- the debtor block ------------------------------------------------------------------

// The pieces of the debtors' statement that its parts share.
struct TdmOMReskMitukontot::DebtorSqlParts {
    QString base; // the base currency, quoted
    QString balance; // a row's balance in it
    QString rowAccounts; // the journal rows on the problem accounts
    QString caseAccounts; // the cases on the problem accounts
    QString debtorFilter; // what the window asks of the debtor
    QString caseFilter; // what the window asks of the case
    QString loanAccounts; // the loan accounts whose balance is shown, or empty
    bool onlyPositive = false;
    bool leasing = false;
};

// Mode 0 rebuilds debtors and actions, 1 the debtors and 2 the actions. The case statement is
// written once, in whichever mode comes first. The statements only get their text here;
// RefreshProblems opens them.
void TdmOMReskMitukontot::BuildProblemQueries(int mode)
{
    if (mode == 0 || mode == 1) {
        // debtorSqlParts has to run before debtorBlockSql: besides the pieces it sets
        // LoanBalanceInSql, which decides whether the block looks up the loan balance.
        const QString sql = debtorBlockSql(debtorSqlParts());
        quProbleemsedPartnerid.Close();
        quProbleemsedPartnerid.setSQL(sql);
        // The largest balance comes first unless an order has already been set, which is then
        // kept.
        if (tamProbleemsedPartnerid.sortFields().isEmpty())
            tamProbleemsedPartnerid.setSortFields(QStringLiteral("PROBL_SALDO DESC"));
    }
    // The problem accounts are written into this text, so it goes stale if they change; clearing
    // ProblemSqlBuilt makes the next call write it anew.
    if (!ProblemSqlBuilt) {
        quProbleemid.setSQL(QStringLiteral("SELECT ALGATATUD, ALLKONTO_NR, KAS_KOOD, KOMMENT, KONTO_NR, "
                                           "LAEK_PROB_ID, LEPING_ID, LOPETATUD, PROJEKT_ID, VAL_KOOD, "
                                           "KOOSTOO_PART_ID FROM LAEKUMISE_PROBLEEMID WHERE ")
            + GetProblemAccountCondition(QStringLiteral("LAEKUMISE_PROBLEEMID.KONTO_NR"), QString())
            + QStringLiteral(" AND LAEKUMISE_PROBLEEMID.ALLKONTO_NR = :ALLKONTO_NR ORDER BY LAEK_PROB_ID"));
        ProblemSqlBuilt = true;
    }
    if (mode == 0 || mode == 2) quValitudTegevused.setSQL(problemActionSql());
}

// What the window asks of a case: its actions, their dates or its debtor.
QString TdmOMReskMitukontot::problemCaseFilter()
{
    // Returns text to append to the WHERE of the case subquery, so each condition starts with
    // "and". A date or partner that was not chosen adds no condition and leaves the list as wide
    // as it was, where a comparison with a NULL context value would empty it.
    const TProbleemiValikud &v = ProbleemiValikud;
    QString C;
    // Left with its bracket open: the cases below close it, with or without a date condition
    // inside.
    const QString actionExists = QStringLiteral(
        " EXISTS (SELECT * FROM LAEKUMISTE_TEGEVUSED where LAEKUMISTE_TEGEVUSED.LAEK_PROB_ID = "
        "LAEKUMISE_PROBLEEMID.LAEK_PROB_ID");
    switch (v.ProblemChoice) {
    case 1:
        break;
    case 2:
        C = QStringLiteral("\r\nand NOT") + actionExists
            + QStringLiteral(") AND LAEKUMISE_PROBLEEMID.LOPETATUD IS NULL");
        break;
    case 3:
        if (v.PlanDate.isValid())
            C = QStringLiteral("\r\nand") + actionExists
                + QStringLiteral(" AND LAEKUMISTE_TEGEVUSED.PLANEERITUD_AEG = ") + pdContextDate(kPdPlanDate)
                + QLatin1Char(')');
        break;
    case 4:
        if (v.DoneDate.isValid())
            C = QStringLiteral("\r\nand") + actionExists
                + QStringLiteral(" AND LAEKUMISTE_TEGEVUSED.TEOSTATUD_AEG = ") + pdContextDate(kPdDoneDate)
                + QLatin1Char(')');
        break;
    case 5:
        // ChosenPartner is compared with the sub-account number of the case, and 0 means none
        // chosen.
        if (v.ChosenPartner != 0)
            C = QStringLiteral("\r\nand LAEKUMISE_PROBLEEMID.ALLKONTO_NR = ") + pdContextInteger(kPdPartner);
        break;
    default:
        throw EAppError(_("Ootamatu ProbleemiValik väärtus"));
    }
    C += GetProblemExtraCondition(QStringLiteral("\r\nand"));
    return C;
}

TdmOMReskMitukontot::DebtorSqlParts TdmOMReskMitukontot::debtorSqlParts()
{
    // Without the window no filters apply, and the block looks at the debtors with a case on the
    // problem accounts, whatever their balance.
    const bool window = ProbleemiVorm != nullptr;
    const TProbleemiValikud &v = ProbleemiValikud;
    DebtorSqlParts parts;
    parts.debtorFilter = window ? GetPartnerExistsCondition(QStringLiteral("\r\nand")) : QString();
    if (window) parts.caseFilter = problemCaseFilter();
    BaseCurrency = dmMainData ? dmMainData->GetBaseCurrency(QDate()) : QStringLiteral("EUR");
    parts.base = db::QuoteLiteral(BaseCurrency);
    parts.balance = BuildBalanceDiffSql(QStringLiteral("CURRENT_DATE"), QStringLiteral("PVAL_KOOD"),
        parts.base, QStringLiteral("KANDE_READ.D_SUM"), QStringLiteral("KANDE_READ.K_SUM"));
    parts.rowAccounts = GetProblemAccountCondition(QStringLiteral("KANDE_READ.KONTO_NR"), QString());
    parts.caseAccounts
        = GetProblemAccountCondition(QStringLiteral("LAEKUMISE_PROBLEEMID.KONTO_NR"), QString());
    parts.onlyPositive = window && v.OnlyPositive;
    parts.leasing = LeasingMode;
    // The loan accounts stay empty unless the leasing list was asked to show that balance, and an
    // empty text turns the lookup off.
    if (parts.leasing && window && v.LoanBalance && dmMainData && dmMainData->Params)
        dmMainData->Params->GetParamStr(QStringLiteral("LEPINGUJAAGID"), parts.loanAccounts, QString());
    parts.loanAccounts = parts.loanAccounts.trimmed();
    LoanBalanceInSql = !parts.loanAccounts.isEmpty();
    return parts;
}

// What is looked up for a debtor before it is output.
QStringList TdmOMReskMitukontot::debtorLookupSql(const DebtorSqlParts &parts) const
{
    const QString &B = parts.balance;
    const QString &P = parts.caseAccounts;
    const QString &loanAccounts = parts.loanAccounts;
    const bool L = parts.leasing;
    QStringList lookups;
    // The variables are emptied first because a SELECT INTO that finds no row leaves them as they
    // were, and the previous debtor's name would go out with this one. FIRST 1 is needed because a
    // debtor may have several cases, and a singleton select that returns more than one row is an
    // error in Firebird.
    lookups << QStringLiteral("      /* otsime valja partneri nime ja agendi */")
            << QStringLiteral("      NIMI = NULL; PART_ID = NULL; AGENT_ID = NULL; AGENT_NIMI = NULL;")
            << QStringLiteral("      SELECT FIRST 1 COALESCE(PARTNER.FULL_NAME, ALLKONTOD.ALLKONTO_NIMI), "
                              "PARTNER.PART_ID, PARTNER.AGENT_ID, PARTN_AGENDID.FULL_NAME")
            << QStringLiteral("      FROM LAEKUMISE_PROBLEEMID")
            << QStringLiteral(
                   "      JOIN ALLKONTOD ON ALLKONTOD.KONTO_NR = LAEKUMISE_PROBLEEMID.KONTO_NR AND "
                   "ALLKONTOD.ALLKONTO_NR = LAEKUMISE_PROBLEEMID.ALLKONTO_NR")
            << QStringLiteral("      JOIN KONTOPLAAN ON KONTOPLAAN.KONTO_NR = LAEKUMISE_PROBLEEMID.KONTO_NR")
            << QStringLiteral("      LEFT JOIN PART_AK_VAST ON PART_AK_VAST.ALLKONTO_NR = "
                              "ALLKONTOD.ALLKONTO_NR AND PART_AK_VAST.AKG_ID = KONTOPLAAN.AKG_ID")
            << QStringLiteral("      LEFT JOIN PARTNER ON PARTNER.PART_ID = PART_AK_VAST.PART_ID")
            << QStringLiteral("      LEFT JOIN PARTN_AGENDID ON PARTN_AGENDID.PART_ID = PARTNER.AGENT_ID")
            << QStringLiteral("      WHERE LAEKUMISE_PROBLEEMID.ALLKONTO_NR = :ALLKONTO_NR")
            << QStringLiteral("      INTO :NIMI, :PART_ID, :AGENT_ID, :AGENT_NIMI;");
    // With a limit of 30 days in the contract kind, 29 days overdue leaves the handler NULL and 30
    // sets it; a missing limit counts as 0. This needs the final PROBL_LEPING_ID and VOLA_PAEVI of
    // the debtor, which holds because the lookups run when the next debtor starts or after the
    // last row.
    if (L) {
        // The contract behind the oldest debt hands the debtor to the
        // debt handler of its kind once the debt is old enough.
        lookups
            << QStringLiteral("      VOLA_MENETLEJA = NULL; VOLA_MENETLEJA_NIMI = NULL;")
            << QStringLiteral("      IF (PROBL_LEPING_ID > 0 AND VOLA_PAEVI > 0) THEN")
            << QStringLiteral("        SELECT FIRST 1 LEPINGU_LIIK.VOLA_MENETLEJA, PARTN_AGENDID.FULL_NAME")
            << QStringLiteral("        FROM LEPING_ISE")
            << QStringLiteral("        LEFT JOIN LEPINGU_LIIK ON LEPINGU_LIIK.LEPINGU_LIIK_ID = "
                              "LEPING_ISE.LEPINGU_LIIK_ID AND LEPINGU_LIIK.LEPINGU_KLASS = "
                              "LEPING_ISE.LEPINGU_KLASS")
            << QStringLiteral("        LEFT JOIN PARTN_AGENDID ON PARTN_AGENDID.PART_ID = "
                              "LEPINGU_LIIK.VOLA_MENETLEJA")
            << QStringLiteral("        WHERE LEPING_ISE.LEPING_ID = :PROBL_LEPING_ID AND LEPING_ISE.STATE "
                              "IN (0, 4) AND LEPINGU_LIIK.VOLA_MENETLEJA IS NOT NULL")
            << QStringLiteral("        AND COALESCE(LEPINGU_LIIK.PAEVI_MENETLEJA_VAHETUSENI, 0) <= "
                              ":VOLA_PAEVI")
            << QStringLiteral("        INTO :VOLA_MENETLEJA, :VOLA_MENETLEJA_NIMI;")
            << QStringLiteral("      KOOSTOO_PART_ID = NULL; KOOSTOO_PART_NIMI = NULL;")
            << QStringLiteral("      SELECT FIRST 1 LAEKUMISE_PROBLEEMID.KOOSTOO_PART_ID, PARTNER.FULL_NAME")
            << QStringLiteral("      FROM LAEKUMISE_PROBLEEMID")
            << QStringLiteral("      LEFT JOIN PARTNER ON PARTNER.PART_ID = "
                              "LAEKUMISE_PROBLEEMID.KOOSTOO_PART_ID")
            << QStringLiteral("      WHERE ") + P
                + QStringLiteral(" AND LAEKUMISE_PROBLEEMID.ALLKONTO_NR = :ALLKONTO_NR AND "
                                 "LAEKUMISE_PROBLEEMID.LOPETATUD IS NULL")
            << QStringLiteral("      ORDER BY LAEKUMISE_PROBLEEMID.LAEK_PROB_ID")
            << QStringLiteral("      INTO :KOOSTOO_PART_ID, :KOOSTOO_PART_NIMI;")
            << QStringLiteral("      LAENU_JAAK_RMTP = NULL;");
        if (LoanBalanceInSql)
            lookups << QStringLiteral("      SELECT ") + B
                    + QStringLiteral(" FROM KANDE_READ WHERE KANDE_READ.STATE = 0 AND "
                                     "KANDE_READ.KANDE_KUUP <= CURRENT_DATE AND "
                                     "KANDE_READ.ALLKONTO_NR = :ALLKONTO_NR AND "
                                     "KANDE_READ.LEPING_ID > 0 AND ")
                    + BuildAccountListCondition(loanAccounts, QStringLiteral("KANDE_READ.KONTO_NR"))
                    << QStringLiteral("      INTO :LAENU_JAAK_RMTP;");
    }
    return lookups;
}

// The debtors with their balance and days overdue, one row a debtor.
QString TdmOMReskMitukontot::debtorBlockSql(const DebtorSqlParts &parts) const
{
    const QString &base = parts.base;
    const QString &B = parts.balance;
    const QString &A = parts.rowAccounts;
    const QString &P = parts.caseAccounts;
    const QString &X = parts.debtorFilter;
    const QString &C = parts.caseFilter;
    const bool O = parts.onlyPositive;
    const bool L = parts.leasing;
    // Written into the block twice, once where a new debtor starts and once after the loop,
    // because the last debtor has no successor to trigger its output.
    const QStringList lookups = debtorLookupSql(parts);
    // With contracts a debtor comes in several rows; it is output when
    // the next one starts, and only with a positive sum when asked so.
    const QString output = L && O ? QStringLiteral("    IF (ALLKONTO_NR > 0 AND PROBL_SALDO > 0) THEN BEGIN")
                                  : QStringLiteral("    IF (ALLKONTO_NR > 0) THEN BEGIN");

    // The block adds up rows sorted by debtor. Take (501, contract 1, 60), (501, contract 2, 40)
    // and (502, contract 3, 10): ALLKONTO_NR starts at 0, so the first row outputs nothing and
    // starts 501; the second brings the sum to 100; the third outputs 501 with 100 and starts 502;
    // the code after the loop outputs 502 with 10. Without leasing a debtor has one row and the
    // same steps hold.
    QStringList s;
    s << QStringLiteral("EXECUTE BLOCK RETURNS (ALLKONTO_NR INTEGER, NIMI VARCHAR(163), PART_ID INTEGER, "
                        "AGENT_ID INTEGER, AGENT_NIMI VARCHAR(163), PROBL_SALDO NUMERIC(18,4), "
                        "VAL_KOOD CHAR(3), VOLA_PAEVI INTEGER")
            + (L ? QStringLiteral(", PROBL_LEPING_ID INTEGER, VOLA_MENETLEJA INTEGER, "
                                  "VOLA_MENETLEJA_NIMI VARCHAR(163), KOOSTOO_PART_ID INTEGER, "
                                  "KOOSTOO_PART_NIMI VARCHAR(163), LAENU_JAAK_RMTP NUMERIC(18,4))")
                 : QStringLiteral(")"))
      << QStringLiteral("AS") << QStringLiteral("DECLARE VARIABLE CURR_ALLKONTO_NR INTEGER;")
      << QStringLiteral("DECLARE VARIABLE LEPING_ID INTEGER;")
      << QStringLiteral("DECLARE VARIABLE LEP_SALDO NUMERIC(18,4);")
      << QStringLiteral("DECLARE VARIABLE RES_KUUP DATE;")
      << QStringLiteral("DECLARE VARIABLE RES_KUUP_SALDO NUMERIC(18,4);")
      << QStringLiteral("DECLARE VARIABLE RES_KUUP_PAEVI INTEGER;")
      << QStringLiteral("BEGIN")
      // The amounts are in the base currency of today.
      << QStringLiteral("  ALLKONTO_NR = 0; VAL_KOOD = ") + base + QLatin1Char(';')
      // A debtor is one whose rows stand on the problem accounts and who
      // has a case: the case is asked for, never joined, so that a
      // debtor with several cases has each row of the journal counted
      // once in the balance.
      << QStringLiteral("  FOR SELECT KANDE_READ.ALLKONTO_NR, ")
            + (L ? QStringLiteral("KANDE_READ.LEPING_ID, ") : QString()) + B + QStringLiteral(" AS SALDO")
      << QStringLiteral("  FROM KANDE_READ")
      << QStringLiteral("  WHERE KANDE_READ.STATE = 0 AND KANDE_READ.RES_KUUP <= CURRENT_DATE AND ") + A
      << QStringLiteral("  AND EXISTS (SELECT * FROM LAEKUMISE_PROBLEEMID")
      << QStringLiteral("    WHERE LAEKUMISE_PROBLEEMID.ALLKONTO_NR = KANDE_READ.ALLKONTO_NR AND ") + P
      << QStringLiteral("    AND EXISTS (SELECT * FROM ALLKONTOD")
      << QStringLiteral("      JOIN KONTOPLAAN ON KONTOPLAAN.KONTO_NR = ALLKONTOD.KONTO_NR")
      << QStringLiteral("      LEFT JOIN PART_AK_VAST ON PART_AK_VAST.ALLKONTO_NR = ALLKONTOD.ALLKONTO_NR "
                        "AND PART_AK_VAST.AKG_ID = KONTOPLAAN.AKG_ID")
      << QStringLiteral("      LEFT JOIN PARTNER ON PARTNER.PART_ID = PART_AK_VAST.PART_ID")
      << QStringLiteral("      WHERE ALLKONTOD.KONTO_NR = LAEKUMISE_PROBLEEMID.KONTO_NR "
                        "AND ALLKONTOD.ALLKONTO_NR = LAEKUMISE_PROBLEEMID.ALLKONTO_NR")
            + X + QLatin1Char(')') + C + QLatin1Char(')')
      << (L ? QStringLiteral("  GROUP BY KANDE_READ.ALLKONTO_NR, KANDE_READ.LEPING_ID")
            : QStringLiteral("  GROUP BY KANDE_READ.ALLKONTO_NR"));
    // With one row a debtor HAVING can judge the whole balance. By contract it would drop single
    // contracts: a debtor with 100 and -30 would show 100 instead of 70, so leasing tests the
    // finished sum in output.
    if (O && !L) s << QStringLiteral("  HAVING ") + B + QStringLiteral(" > 0");
    // A new debtor is noticed by comparing with the row before, so the contracts of one debtor
    // must come together; without the order a debtor could be output several times.
    if (L) s << QStringLiteral("  ORDER BY KANDE_READ.ALLKONTO_NR");
    // Days overdue, traced: a balance of 100 with debits of 70 due 10 days ago and 50 due 40 days
    // ago. 100 - 70 leaves 30, so the next older date is taken; 30 - 50 is below 0.005, so the
    // debt is 40 days old. The limit lets a remainder under half a cent count as covered. A
    // negative balance lowers PROBL_SALDO but gives no days. With several contracts the highest
    // number of days wins and sets PROBL_LEPING_ID.
    s << (L ? QStringLiteral("  INTO :CURR_ALLKONTO_NR, :LEPING_ID, :LEP_SALDO")
            : QStringLiteral("  INTO :CURR_ALLKONTO_NR, :LEP_SALDO"))
      << QStringLiteral("  DO BEGIN")
      << QStringLiteral("    IF (CURR_ALLKONTO_NR IS DISTINCT FROM ALLKONTO_NR) THEN BEGIN") << output
      << lookups << QStringLiteral("      SUSPEND;") << QStringLiteral("    END")
      << QStringLiteral("    ALLKONTO_NR = CURR_ALLKONTO_NR; PROBL_SALDO = 0; VOLA_PAEVI = NULL;")
            + (L ? QStringLiteral(" PROBL_LEPING_ID = NULL;") : QString())
      << QStringLiteral("    END") << QStringLiteral("    IF (LEP_SALDO <> 0 AND ALLKONTO_NR > 0) THEN BEGIN")
      << QStringLiteral("    PROBL_SALDO = PROBL_SALDO + LEP_SALDO;")
      // The days overdue are those of the oldest debt still open when
      // the balance covers the newest debts first.
      << QStringLiteral("    IF (LEP_SALDO > 0) THEN")
      << QStringLiteral("      FOR SELECT KANDE_READ.RES_KUUP, ROUNDCENT(SUM(ESITUS_SUMD(CURRENT_DATE, "
                        "KANDE_READ.PVAL_KOOD, ")
            + base + QStringLiteral(", KANDE_READ.D_SUM)))")
      << QStringLiteral("      FROM KANDE_READ WHERE KANDE_READ.STATE = 0 AND KANDE_READ.ALLKONTO_NR = "
                        ":ALLKONTO_NR AND KANDE_READ.RES_KUUP <= CURRENT_DATE AND ")
            + A
            + (L ? QStringLiteral(" AND KANDE_READ.LEPING_ID IS NOT DISTINCT FROM :LEPING_ID") : QString())
      << QStringLiteral("      GROUP BY KANDE_READ.RES_KUUP ORDER BY KANDE_READ.RES_KUUP DESC")
      << QStringLiteral("      INTO :RES_KUUP, :RES_KUUP_SALDO DO BEGIN")
      << QStringLiteral("        LEP_SALDO = LEP_SALDO - COALESCE(RES_KUUP_SALDO, 0);")
      << QStringLiteral("        IF (LEP_SALDO < 0.005) THEN BEGIN")
      << QStringLiteral("          RES_KUUP_PAEVI = CURRENT_DATE - RES_KUUP;")
      << QStringLiteral("          IF (VOLA_PAEVI IS NULL OR VOLA_PAEVI < RES_KUUP_PAEVI) THEN BEGIN")
      << QStringLiteral("            VOLA_PAEVI = RES_KUUP_PAEVI;")
            + (L ? QStringLiteral(" IF (LEPING_ID IS NOT NULL) THEN PROBL_LEPING_ID = LEPING_ID;")
                 : QString())
      << QStringLiteral("          END") << QStringLiteral("          LEAVE;")
      << QStringLiteral("        END") << QStringLiteral("      END") << QStringLiteral("    END")
      << QStringLiteral("  END") << output << lookups << QStringLiteral("      SUSPEND;")
      << QStringLiteral("    END") << QStringLiteral("END");
    return s.join(QStringLiteral("\r\n"));
}

// The actions of a case the window asks for.
QString TdmOMReskMitukontot::problemActionSql() const
{
    const bool window = ProbleemiVorm != nullptr;
    const TProbleemiValikud &v = ProbleemiValikud;
    const int choice = window ? v.ActionChoice : 2;
    QString tail;
    // Choice 0 keeps the actions done, 1 those not done, 2 both, and 3 the one with the highest
    // id: FIRST 1 in the select works together with the descending order in the tail.
    switch (choice) {
    case 0:
        tail = QStringLiteral(" AND TEOSTATUD_AEG IS NOT NULL");
        break;
    case 1:
        tail = QStringLiteral(" AND TEOSTATUD_AEG IS NULL");
        break;
    case 2:
        break;
    case 3:
        tail = QStringLiteral(" ORDER BY LAEK_TEG_ID DESC");
        break;
    default:
        throw EAppError(_("Ootamatu TegevuseValik väärtus"));
    }
    return QStringLiteral("SELECT ") + (choice == 3 ? QStringLiteral("FIRST 1") : QString())
        + QStringLiteral(" KOMMENT_1, KOMMENT_2, LAEK_PROB_ID, LAEK_TEG_ID, ON_ESMANE, PLANEERIS, "
                         "PLANEERITUD_AEG, TEOSTAS, TEOSTATUD_AEG, PLANEERIS AS PLANEERIS_NIMI, TEOSTAS AS "
                         "TEOSTAS_NIMI FROM LAEKUMISTE_TEGEVUSED where "
                         "LAEK_PROB_ID = :LAEK_PROB_ID")
        + tail;
}

// Must run in trAruanne before the debtor query opens, since USER_TRANSACTION values live in the
// transaction that set them. The three are written on each call, so a choice from an earlier load
// does not linger.
void TdmOMReskMitukontot::bindProblemChoices()
{
    const TProbleemiValikud &v = ProbleemiValikud;
    db::SqlStatement set(&trAruanne);
    set.setSQL(QStringLiteral("SELECT RDB$SET_CONTEXT('USER_TRANSACTION', :NAME, :VALUE) FROM RDB$DATABASE"));
    const auto put = [&set](const char *name, const QString &value) {
        set.ParamByName(QStringLiteral("NAME")).setAsString(QLatin1String(name));
        if (value.isEmpty())
            set.ParamByName(QStringLiteral("VALUE")).Clear();
        else
            set.ParamByName(QStringLiteral("VALUE")).setAsString(value);
        set.ExecQuery();
        set.Close();
    };
    // ISO text, year first, casts to a date on the server whatever date format the user has.
    put(kPdPlanDate, v.PlanDate.isValid() ? v.PlanDate.toString(Qt::ISODate) : QString());
    put(kPdDoneDate, v.DoneDate.isValid() ? v.DoneDate.toString(Qt::ISODate) : QString());
    put(kPdPartner, v.ChosenPartner != 0 ? QString::number(v.ChosenPartner) : QString());
}

// Fills the table from the query. The controls are off during the copy so that nothing follows a
// half-filled table, and they are enabled again on the error path too.
void TdmOMReskMitukontot::loadProblemDebtors()
{
    if (!tamProbleemsedPartnerid.ControlsDisabled()) tamProbleemsedPartnerid.DisableControls();
    try {
        bindProblemChoices();
        quProbleemsedPartnerid.Open();
        // The order is read before the table is closed and put back after the copy, so a refresh
        // keeps what the list was sorted by.
        const QString sort = tamProbleemsedPartnerid.sortFields();
        tamProbleemsedPartnerid.Close();
        tamProbleemsedPartnerid.FieldDefs.clear();
        tamProbleemsedPartnerid.CopyFrom(quProbleemsedPartnerid);
        tamProbleemsedPartnerid.setSortFields(sort);
        tamProbleemsedPartnerid.First();
    } catch (...) {
        tamProbleemsedPartnerid.EnableControls();
        throw;
    }
    tamProbleemsedPartnerid.EnableControls();
}

void TdmOMReskMitukontot::ShowLoanBalanceColumn(bool visible)
{
    for (db::DataSet *ds : { static_cast<db::DataSet *>(&quProbleemsedPartnerid),
             static_cast<db::DataSet *>(&tamProbleemsedPartnerid) })
        if (db::Field *f = ds->FindField(QStringLiteral("LAENU_JAAK_RMTP"))) f->Visible = visible;
    if (ProbleemiVorm) ProbleemiVorm->ShowLoanBalanceColumn(visible);
}

// --- cases and actions -----------------------------------------------------------------

void TdmOMReskMitukontot::RefreshProblems(int mode)
{
    // Modes 0 and 1 reload the debtors and cases; mode 2 keeps both open on their current rows and
    // reopens the actions alone. Until the case statement has been written once, they are closed
    // whatever the mode.
    if (mode < 2 || !ProblemSqlBuilt) {
        quProbleemsedPartnerid.Close();
        quProbleemid.Close();
    }
    quKoikTegevused.Close();
    quValitudTegevused.Close();
    BuildProblemQueries(mode);
    // Must be active before loadProblemDebtors, which stores the context values in it.
    if (!trAruanne.Active()) trAruanne.StartTransaction();
    if (!quProbleemsedPartnerid.Active()) {
        loadProblemDebtors();
        if (LeasingMode) ShowLoanBalanceColumn(LoanBalanceInSql);
    }
    // Masters open before their details, whose parameters come from the master's current row.
    if (!quProbleemid.Active()) quProbleemid.Open();
    quKoikTegevused.Open();
    quValitudTegevused.Open();
}

// Opens a case for sub-accounts with an overdue balance and no open case in the same account
// group. The candidates are read first; then an account is found for each and the case inserted. A
// refusal over another user's work skips one candidate, while another error takes back the cases
// of this run.
void TdmOMReskMitukontot::CollectNewProblems()
{
    // Committing first stores what was pending, so that the rollback at the end undoes this run
    // alone.
    if (trAruanne.Active())
        trAruanne.CommitRetaining();
    else
        trAruanne.StartTransaction();
    // The currency of the last build of the debtor list, or of today.
    const QString currency
        = BaseCurrency.isEmpty() && dmMainData ? dmMainData->GetBaseCurrency(QDate()) : BaseCurrency;
    const QString base = db::QuoteLiteral(currency);
    const QString D = BuildPresentationSumSql(
        QStringLiteral("CURRENT_DATE"), QStringLiteral("PVAL_KOOD"), base, QStringLiteral("D_SUM"), true);
    const QString K = BuildPresentationSumSql(
        QStringLiteral("CURRENT_DATE"), QStringLiteral("PVAL_KOOD"), base, QStringLiteral("K_SUM"), true);
    db::SqlStatement uued(&trAruanne);
    db::SqlStatement konto(&trAruanne);
    db::SqlStatement lisa(&trAruanne);
    bool done = false;
    try {
        // Cases are compared by account group, so an open case on one account of the group covers
        // the others. A row due today does not count yet, as its date must be before today.
        uued.setSQL(QStringLiteral("SELECT KP1.AKG_ID, KANDE_READ.ALLKONTO_NR, ") + D
            + QStringLiteral(" AS D, ") + K
            + QStringLiteral(
                " AS K FROM KANDE_READ JOIN KONTOPLAAN KP1 ON KP1.KONTO_NR = KANDE_READ.KONTO_NR WHERE ")
            + GetProblemAccountCondition(QStringLiteral("KANDE_READ.KONTO_NR"), QString())
            + QStringLiteral(
                " AND KANDE_READ.STATE = 0 AND KANDE_READ.RES_KUUP < CURRENT_DATE AND NOT EXISTS("
                "SELECT * FROM LAEKUMISE_PROBLEEMID JOIN KONTOPLAAN KP2 ON KP2.KONTO_NR = "
                "LAEKUMISE_PROBLEEMID.KONTO_NR WHERE LAEKUMISE_PROBLEEMID.ALLKONTO_NR = "
                "KANDE_READ.ALLKONTO_NR AND KP2.AKG_ID = KP1.AKG_ID AND "
                "LAEKUMISE_PROBLEEMID.LOPETATUD IS NULL) GROUP BY KP1.AKG_ID, KANDE_READ.ALLKONTO_NR"));
        // A group may hold several problem accounts with this sub-account; the first row is used,
        // which is the lowest account number.
        konto.setSQL(
            QStringLiteral("select ALLKONTOD.KONTO_NR from ALLKONTOD join KONTOPLAAN on KONTOPLAAN.KONTO_NR "
                           "= ALLKONTOD.KONTO_NR where KONTOPLAAN.AKG_ID = :AKG_ID and "
                           "ALLKONTOD.ALLKONTO_NR = :ALLKONTO_NR and ")
            + GetProblemAccountCondition(QStringLiteral("ALLKONTOD.KONTO_NR"), QString())
            + QStringLiteral(" order by ALLKONTOD.KONTO_NR"));
        // The unique index over the open cases makes a case opened by
        // another user meanwhile fail here rather than stand twice; the
        // failed insert takes back only itself.
        lisa.setSQL(
            QStringLiteral("insert into LAEKUMISE_PROBLEEMID (ALLKONTO_NR, KAS_KOOD, KONTO_NR, LAEK_PROB_ID, "
                           "VAL_KOOD, SUUND) values (:ALLKONTO_NR, :KAS_KOOD, :KONTO_NR, NEXT VALUE FOR "
                           "GEN_LAEKUMISE_PROBLEEMID_ID, :VAL_KOOD, :SUUND)"));
        struct Candidate {
            QVariant group;
            int allkonto;
        };
        // Read to the end before inserting, because the inserts change the table that the query's
        // NOT EXISTS looks at.
        QList<Candidate> rows;
        // Differences below 0.1 are left alone: D 100.00 and K 99.95 differ by 0.05 and open no
        // case, while 100.00 and 99.50 do. The sign is not looked at, so a surplus on the credit
        // side counts too.
        for (uued.ExecQuery(); !uued.Eof(); uued.Next())
            if (std::abs(uued.AsFloat(2) - uued.AsFloat(3)) >= 0.1)
                rows.append({ uued.Value(0), uued.AsInteger(1) });
        uued.Close();
        for (const Candidate &c : rows) {
            konto.ParamByName(QStringLiteral("AKG_ID")).setValue(c.group);
            konto.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(c.allkonto);
            konto.ExecQuery();
            const QString account = konto.Eof() ? QString() : konto.AsString(0).trimmed();
            konto.Close();
            if (account.isEmpty()) {
                ui::ShowMessage(_("Viga: Ei leia allkontot nr ") + QString::number(c.allkonto));
                continue;
            }
            lisa.ParamByName(QStringLiteral("ALLKONTO_NR")).setAsInteger(c.allkonto);
            lisa.ParamByName(QStringLiteral("KAS_KOOD"))
                .setAsString(dmMainData ? dmMainData->UserCode : QString());
            lisa.ParamByName(QStringLiteral("KONTO_NR")).setAsString(account);
            lisa.ParamByName(QStringLiteral("VAL_KOOD")).setAsString(currency);
            lisa.ParamByName(QStringLiteral("SUUND")).setAsInteger(GetDirection());
            try {
                lisa.ExecQuery();
            } catch (const db::DbError &e) {
                // Another user's case of the same key, committed or not,
                // or a row another user holds: the others need not wait
                // for that user.
                if (!pdHeldByAnother(e)) throw;
                ui::ShowMessage(_(QStringLiteral("Allkonto nr %1 (konto %2) probleemi ei lisatud: teine "
                                                 "kasutaja lisab või muudab seda praegu"))
                                    .arg(c.allkonto)
                                    .arg(account));
            }
        }
        trAruanne.CommitRetaining();
        done = true;
    } catch (...) {
        // Reached with done still false when a step or the commit failed: the cases inserted since
        // the start are undone, and the transaction stays active for the datasets open in it.
        if (!done && trAruanne.Active()) trAruanne.RollbackRetaining();
        throw;
    }
}

// Ends the current case as of today and removes its actions that were not done; those done stay as
// its history.
void TdmOMReskMitukontot::CloseProblem()
{
    if (!quProbleemid.Active() || quProbleemid.IsEmpty()) return;
    // The action datasets are closed while a separate statement deletes rows they may hold, and
    // reopened at the end to show what is left.
    quKoikTegevused.Close();
    quValitudTegevused.Close();
    const QVariant id = pdField(quProbleemid, "LAEK_PROB_ID")->Value();
    quProbleemid.Edit();
    pdField(quProbleemid, "LOPETATUD")->setAsDate(QDate::currentDate());
    quProbleemid.Post();
    db::SqlStatement del(&trAruanne);
    del.setSQL(QStringLiteral("delete   FROM LAEKUMISTE_TEGEVUSED where LAEK_PROB_ID = :LAEK_PROB_ID and "
                              "TEOSTATUD_AEG IS NULL"));
    del.ParamByName(QStringLiteral("LAEK_PROB_ID")).setValue(id);
    del.ExecQuery();
    trAruanne.CommitRetaining();
    quKoikTegevused.Open();
    quValitudTegevused.Open();
}

// Points the subledger at the debtor the list stands on. The accounts and the sub-account are
// replaced, while break points, interest, debt choice, order and direction are passed on as they
// stand.
void TdmOMReskMitukontot::ShowPartnerSubledger()
{
    if (!ProbleemiVorm || !tamProbleemsedPartnerid.Active() || tamProbleemsedPartnerid.IsEmpty()) return;
    // SetParams is given its dates as text, so they are written in the user's short date format.
    const auto text = [](const QDate &day) {
        return db::formatDateTime(rtl::formatSettings().ShortDateFormat, QDateTime(day, QTime(0, 0)));
    };
    SetParams(GetProblemAccountList(), pdField(tamProbleemsedPartnerid, "ALLKONTO_NR")->AsString(),
        BreakPoints, InterestRate, DebtChoice, SortOrder, Direction, text(QDate::currentDate()),
        text(QDate(1900, 1, 1)), QString(), QString());
    BuildSubledgerQueries();
}
