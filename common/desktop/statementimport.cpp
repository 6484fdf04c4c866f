// Bank-statement lines from import libraries: the check of a statement's
// operation codes and own accounts before the session opens, and the
// storing of each transaction as a line of the statement table.

#include "common/dbcore/maindata.h"
#include "common/desktop/importlibrary.h"
#include "common/desktop/importsession.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/shell/cachedrecords.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/columns.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/uiservice.h"

#include <QTime>

#include <cmath>
#include <map>

namespace
{

// The values a statement line is read from, in the order the library gets
// them.
struct StatementVar {
    const char *name;
    // Types other than vtText also pick what stmtCheckVars asks for, since it inserts those
    // entries of the table and leaves the text ones out.
    qint32 type;
};
// ReadBankStatement asks for the whole table. A date or amount added here is also fetched during
// the check, but it is judged there only if stmtBadValue lists it too.
const StatementVar StatementVars[] = {
    { "OMA_PANGA_KOOD", vtText },
    { "PVV_KUUP", vtDateTime },
    { "TEHINGU_KUUP", vtDateTime },
    { "SUMMA", vtFloat },
    { "VALUUTA", vtText },
    { "OPERATSIOON", vtText },
    { "OMA_PANGAKONTO", vtText },
    { "PANGA_VIIDE", vtText },
    { "PARTNER_PANK", vtText },
    { "PARTNER", vtText },
    { "DOK_NR", vtText },
    { "SELGITUS", vtText },
    { "DEB_KRE", vtText },
    { "KLIENDI_VIIDE", vtText },
    { "TEHINGU_TYYP", vtText },
    { "PARTNER_PANGA_KOOD", vtText },
    { "PARTNER_REGNR_IKOOD", vtText },
    { "MAKSE_KUUP", vtDateTime },
    { "OPER_NIMI", vtText },
    { "BTC_DOMAIN", vtText },
    { "BTC_FAMILY", vtText },
    { "BTC_SUBFAMILY", vtText },
    { "PARTNER_AADR", vtText },
    { "PARTNER_RIIGI_KOOD", vtText },
    { "PARTNER_PANK_BIC", vtText },
    { "OMA_PANGA_BIC", vtText },
    { "PVV_KELL", vtDateTime },
    { "TT_SUMMA", vtFloat },
    { "TT_VALUUTA", vtText },
    { "INSTR_SUMMA", vtFloat },
    { "INSTR_VALUUTA", vtText },
    { "END_TO_END_ID", vtText },
};

// The line columns written from text values, with their widths.
struct StatementText {
    const char *column;
    // Longest text kept, in characters; stmtBindText cuts the rest off without a message.
    int width;
};
// Each name serves as column, SQL parameter and library variable at once, so the three must stay
// equal. TT_VALUUTA and INSTR_VALUUTA are bound separately in stmtWriteLine; listing them here as
// well would put their columns into the insert twice.
const StatementText StatementTexts[] = {
    { "VALUUTA", 3 },
    { "OPERATSIOON", 10 },
    { "OMA_PANGAKONTO", 34 },
    { "PANGA_VIIDE", 35 },
    { "PARTNER_PANK", 100 },
    { "PARTNER", 100 },
    { "PARTNER_AADR", 150 },
    { "PARTNER_RIIGI_KOOD", 10 },
    { "PARTNER_PANK_BIC", 15 },
    { "DOK_NR", 35 },
    { "SELGITUS", 1000 },
    { "DEB_KRE", 2 },
    { "KLIENDI_VIIDE", 30 },
    { "PARTNER_PANGA_KOOD", 3 },
    { "PARTNER_REGNR_IKOOD", 20 },
    { "OPER_NIMI", 50 },
    { "BTC_DOMAIN", 4 },
    { "BTC_FAMILY", 4 },
    { "BTC_SUBFAMILY", 4 },
    { "END_TO_END_ID", 35 },
};

bool stmtGiven(const ContInpVar *v)
{
    // The pointer is tested first, so the result of FindObject can be passed in directly. No
    // variable, no value and a null value all count as not given.
    return v && v->HasValue() && !v->IsNull();
}

// The trimmed text of a variable; empty when not given.
QString stmtText(TContInpVars &list, const char *name)
{
    const ContInpVar *v = list.FindObject(QLatin1String(name));
    return stmtGiven(v) ? v->AsString().trimmed() : QString();
}

// Storing and the duplicate search both bind through here with the same widths, so a long text is
// looked for in the form it was stored: a PARTNER of 120 characters is written as its first 100
// and searched by the same 100.
void stmtBindText(db::Params &params, const char *name, const QString &text, int width)
{
    // The table keeps an empty text as null.
    if (text.isEmpty())
        params.ParamByName(QLatin1String(name)).Clear();
    else
        params.ParamByName(QLatin1String(name)).setAsString(text.left(width));
}

// Binds a number or a date only when the library gave it.
void stmtBindFloat(db::Params &params, const char *name, const ContInpVar *v)
{
    // Rounds to two decimals, halves away from zero: 12.346 becomes 1234.6, then 1235, then 12.35.
    // The duplicate search binds SUMMA the same way, so it compares with the rounded amount that
    // was stored.
    if (stmtGiven(v))
        params.ParamByName(QLatin1String(name)).setAsFloat(std::round(v->AsFloat() * 100) / 100);
    else
        params.ParamByName(QLatin1String(name)).Clear();
}

// A library's date is a number of days, which may be anything at all; the
// whole days 0 stand for no date.
bool stmtNoDay(rtl::TDateTime value)
{
    // 0.75 is a time without a day and counts as no date, while 1.25 has a day. A value that is
    // not finite is not excused here, so stmtBadValue goes on to test it against the calendar.
    return std::isfinite(value) && std::trunc(value) == 0;
}

QDate stmtDay(const ContInpVar *v)
{
    // An invalid QDate is the answer both for a value not given and for day 0. PVV_KELL must not
    // be read through here, because a bare time of day would be lost.
    if (!stmtGiven(v)) return QDate();
    const rtl::TDateTime value = v->AsDateTime();
    return stmtNoDay(value) ? QDate() : rtl::toQDate(value);
}

// Amounts from here up do not fit the line's columns, which keep two
// decimals in eighteen digits.
constexpr double StmtAmountLimit = 1e16;

// What of the line cannot be stored as the library gave it: a date outside
// the calendar or an amount the table cannot hold; empty when all can.
QString stmtBadValue(TContInpVars &list)
{
    // Texts are not listed because binding shortens them to fit. The first bad value in this order
    // is the one reported. Captions are kept untranslated and go through _() when they are used.
    static const struct {
        const char *name;
        const char *caption;
        bool date;
    } checked[] = {
        { "PVV_KUUP", "väljavõtte kuupäev", true },
        { "PVV_KELL", "väljavõtte kellaaeg", true },
        { "TEHINGU_KUUP", "tehingu kuupäev", true },
        { "MAKSE_KUUP", "makse kuupäev", true },
        { "SUMMA", "summa", false },
        { "TT_SUMMA", "tehingu summa", false },
        { "INSTR_SUMMA", "algne summa", false },
    };
    for (const auto &c : checked) {
        const ContInpVar *v = list.FindObject(QLatin1String(c.name));
        if (!stmtGiven(v)) continue;
        const QString caption = _(QString::fromUtf8(c.caption));
        if (c.date) {
            const rtl::TDateTime value = v->AsDateTime();
            // Day 0 passes because it is stored as no date, and for PVV_KELL it is a plain time
            // such as 0.5 for noon.
            if (!stmtNoDay(value) && !rtl::toQDateTime(value).isValid())
                return _(QStringLiteral("%1 on väljaspool kalendrit")).arg(caption);
        } else {
            // The amount is tested after the same rounding that binding applies, and by size, so
            // large negative amounts are refused too. A value like 1e307 overflows to infinity
            // when multiplied by 100 and is still caught by the limit.
            const double value = v->AsFloat();
            if (!std::isfinite(value)) return _(QStringLiteral("%1 ei ole arv")).arg(caption);
            if (std::fabs(std::round(value * 100) / 100) >= StmtAmountLimit)
                return _(QStringLiteral("%1 on liiga suur")).arg(caption);
        }
    }
    return QString();
}

// The line named for the user: its place among the library's transactions
// when known, and the bank's reference when there is one.
QString stmtLineError(int number, const QString &reference, const QString &what)
{
    // Number 0 means the place is unknown, as when ReadBankStatement reports. With number 7,
    // reference AB12 and the text "summa on liiga suur" the result is "Väljavõtte rida 7 (viide
    // AB12): summa on liiga suur."
    QString line = number > 0 ? _(QStringLiteral("Väljavõtte rida %1")).arg(number)
                              : _(QStringLiteral("Väljavõtte rida"));
    if (!reference.isEmpty())
        line += QStringLiteral(" (") + _(QStringLiteral("viide %1")).arg(reference) + QLatin1Char(')');
    return line + QStringLiteral(": ") + what + QLatin1Char('.');
}

// The parts of a mapping row's name and how it is read.
struct MappingRow {
    QString name;
    // Decides what the row is compared with: the transaction type when true, the four-part code
    // pattern when false. "A_BC" gives true; "AB_C" and "_ABC" give false.
    bool opType = false; // its first "_" stands after its first character
};

bool stmtPatternMatches(const QString &pattern, const QString values[4])
{
    const QStringList parts = QString(pattern).remove(QLatin1Char(' ')).split(QLatin1Char('/'));
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.isEmpty() || part == QLatin1String("*")) continue;
        // "!" refuses whatever the value is, so the default rows such as "!/!/!/D" never make a
        // code known; they serve stmtReadMapping alone.
        if (part == QLatin1String("!") || part != values[i]) return false;
    }
    return true;
}

// The text with its first "%d" taken by a and the second by b.
QString stmtCounts(QString text, int a, int b)
{
    // Each pass searches from the start again, which works because the earlier "%d" has by then
    // become digits. A text with a single "%d" takes a and ignores b.
    for (const int n : { a, b }) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at >= 0) text.replace(at, 2, QString::number(n));
    }
    return text;
}

// The session's statement head, written before its first line.
void stmtWriteHead(TImportSessionData &d, int impSessId, TContInpVars &list)
{
    db::SqlStatement &h = d.sqlNewHead;
    // The SQL is set on the first use and kept with the session data, so later calls just bind new
    // values.
    if (h.SQL().isEmpty())
        h.setSQL(QStringLiteral(
            "insert into PVV_PAIS (PVV_ID, IMP_SESS_ID, OMA_PANGA_KOOD, OMA_PANGA_BIC, PVV_KUUP, "
            "PVV_KELL)\n"
            "values (:PVV_ID, :IMP_SESS_ID, :OMA_PANGA_KOOD, :OMA_PANGA_BIC, :PVV_KUUP, :PVV_KELL)"));
    // The number is kept in the session data because the duplicate search and every line written
    // afterwards refer to the head by it.
    d.CurrentPvvId = int(db::GenId(d.trPvvImport, QStringLiteral("GEN_PVV_PAIS_ID")));
    h.ParamByName(QStringLiteral("PVV_ID")).setAsInteger(d.CurrentPvvId);
    h.ParamByName(QStringLiteral("IMP_SESS_ID")).setAsInteger(impSessId);
    stmtBindText(h.params(), "OMA_PANGA_KOOD", stmtText(list, "OMA_PANGA_KOOD"), 3);
    stmtBindText(h.params(), "OMA_PANGA_BIC", stmtText(list, "OMA_PANGA_BIC"), 15);
    h.ParamByName(QStringLiteral("PVV_KUUP")).setAsDate(stmtDay(list.FindObject(QStringLiteral("PVV_KUUP"))));
    const ContInpVar *kell = list.FindObject(QStringLiteral("PVV_KELL"));
    // Takes the time of day alone and bypasses stmtDay, which would turn a value such as 0.5 into
    // no date.
    if (stmtGiven(kell))
        h.ParamByName(QStringLiteral("PVV_KELL")).setValue(rtl::toQDateTime(kell->AsDateTime()).time());
    else
        h.ParamByName(QStringLiteral("PVV_KELL")).Clear();
    h.ExecQuery();
    h.Close();
}

// A line of another statement with the same reference, own account, side,
// day, amount and texts is the same transaction, read again.
bool stmtIsDuplicate(
    TImportSessionData &d, TContInpVars &list, const QDate &tehinguKuup, const ContInpVar *summa)
{
    const QString viide = stmtText(list, "PANGA_VIIDE");
    // Without a bank reference a line is never taken for a duplicate, however alike the rest may
    // be.
    if (viide.isEmpty()) return false;
    db::Query &q = d.quDuplicate;
    // The current statement is excluded, so two equal lines within one statement are both stored.
    // In SQL a comparison with null is not true, hence the _TYHI flags for the columns that may be
    // empty. Own account, side and amount have no such flag, so a line lacking one of them finds
    // no duplicate.
    if (q.SQL.isEmpty())
        q.setSQL(QStringLiteral(
            "select first 1 R.PVV_REA_ID from PVV_READ R\n"
            "where R.PVV_ID <> :PVV_ID and R.PANGA_VIIDE = :PANGA_VIIDE\n"
            "  and R.OMA_PANGAKONTO = :OMA_PANGAKONTO and R.DEB_KRE = :DEB_KRE\n"
            "  and R.TEHINGU_KUUP = :TEHINGU_KUUP and R.SUMMA = :SUMMA\n"
            "  and (R.PARTNER = :PARTNER or (R.PARTNER is null and :PARTNER_TYHI = 1))\n"
            "  and (R.PARTNER_PANK = :PARTNER_PANK or (R.PARTNER_PANK is null and :PARTNER_PANK_TYHI "
            "= 1))\n"
            "  and (R.DOK_NR = :DOK_NR or (R.DOK_NR is null and :DOK_NR_TYHI = 1))\n"
            "  and (R.KLIENDI_VIIDE = :KLIENDI_VIIDE or (R.KLIENDI_VIIDE is null and "
            ":KLIENDI_VIIDE_TYHI = 1))\n"
            "  and (R.SELGITUS = :SELGITUS or (R.SELGITUS is null and :SELGITUS_TYHI = 1)\n"
            "    or R.SELGITUS = :SELGITUS_E2E)"));
    q.Close();
    db::Params &p = q.params();
    p.ParamByName(QStringLiteral("PVV_ID")).setAsInteger(d.CurrentPvvId);
    stmtBindText(p, "PANGA_VIIDE", viide, 35);
    stmtBindText(p, "OMA_PANGAKONTO", stmtText(list, "OMA_PANGAKONTO"), 34);
    stmtBindText(p, "DEB_KRE", stmtText(list, "DEB_KRE"), 2);
    p.ParamByName(QStringLiteral("TEHINGU_KUUP")).setAsDate(tehinguKuup);
    stmtBindFloat(p, "SUMMA", summa);
    for (const auto &[column, width] :
        { std::pair { "PARTNER", 100 }, std::pair { "PARTNER_PANK", 100 }, std::pair { "DOK_NR", 35 },
            std::pair { "KLIENDI_VIIDE", 30 }, std::pair { "SELGITUS", 1000 } }) {
        // The flag lets an empty text match a null column. With no PARTNER given, PARTNER_TYHI is
        // 1 and rows with a null partner match; with a partner given it is 0 and those rows do
        // not.
        const QString text = stmtText(list, column);
        stmtBindText(p, column, text, width);
        p.ParamByName(QLatin1String(column) + QStringLiteral("_TYHI")).setAsInteger(text.isEmpty() ? 1 : 0);
    }
    // A line stored with the end-to-end id appended to its
    // explanation is the same transaction.
    const QString selgitus = stmtText(list, "SELGITUS");
    const QString e2e = stmtText(list, "END_TO_END_ID");
    // For "Rent" and id "E1" this searches for "Rent E1", cut to the column's 1000 characters. If
    // either part is empty the parameter is null and this alternative matches nothing.
    stmtBindText(p, "SELGITUS_E2E",
        !selgitus.isEmpty() && !e2e.isEmpty() ? selgitus + QLatin1Char(' ') + e2e : QString(), 1000);
    // The query is closed on both ways out, so a failed search does not leave it open for the next
    // line; the error still goes on to the caller.
    try {
        q.Open();
        const bool duplicate = !q.IsEmpty();
        q.Close();
        return duplicate;
    } catch (...) {
        q.Close();
        throw;
    }
}

void stmtWriteLine(TImportSessionData &d, TContInpVars &list, const QString &kind, int option,
    const QDate &tehinguKuup, const ContInpVar *summa)
{
    db::SqlStatement &l = d.sqlNewLine;
    // Columns and parameters come from one list, so they cannot fall out of step: A and B give
    // "(A, B)" and "(:A, :B)". A column added to the fixed part needs its own binding below, while
    // one added to StatementTexts is bound by the loop.
    if (l.SQL().isEmpty()) {
        QStringList columns = { QStringLiteral("PVV_REA_ID"), QStringLiteral("PVV_ID"),
            QStringLiteral("TEHINGU_KUUP"), QStringLiteral("SUMMA"), QStringLiteral("TT_SUMMA"),
            QStringLiteral("TT_VALUUTA"), QStringLiteral("INSTR_SUMMA"), QStringLiteral("INSTR_VALUUTA"),
            QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("RES_OPT"),
            QStringLiteral("VAJA_RESKONTRASSE_KANDA"), QStringLiteral("MAKSE_KUUP") };
        for (const StatementText &t : StatementTexts)
            columns << QLatin1String(t.column);
        l.setSQL(QStringLiteral("insert into PVV_READ (%1)\nvalues (:%2)")
                     .arg(columns.join(QStringLiteral(", ")), columns.join(QStringLiteral(", :"))));
    }
    db::Params &p = l.params();
    p.ParamByName(QStringLiteral("PVV_REA_ID"))
        .setAsInteger(int(db::GenId(d.trPvvImport, QStringLiteral("GEN_PVV_READ_ID"))));
    p.ParamByName(QStringLiteral("PVV_ID")).setAsInteger(d.CurrentPvvId);
    p.ParamByName(QStringLiteral("TEHINGU_KUUP")).setAsDate(tehinguKuup);
    stmtBindFloat(p, "SUMMA", summa);
    stmtBindFloat(p, "TT_SUMMA", list.FindObject(QStringLiteral("TT_SUMMA")));
    stmtBindText(p, "TT_VALUUTA", stmtText(list, "TT_VALUUTA"), 3);
    stmtBindFloat(p, "INSTR_SUMMA", list.FindObject(QStringLiteral("INSTR_SUMMA")));
    stmtBindText(p, "INSTR_VALUUTA", stmtText(list, "INSTR_VALUUTA"), 3);
    for (const StatementText &t : StatementTexts)
        stmtBindText(p, t.column, stmtText(list, t.column), t.width);
    // An option counts only together with a kind. Without a kind the line is stored with a null
    // kind and option 0, whatever option was passed in.
    if (!kind.isEmpty()) {
        p.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).setAsString(kind.left(10));
        p.ParamByName(QStringLiteral("RES_OPT")).setAsInteger(option);
        p.ParamByName(QStringLiteral("VAJA_RESKONTRASSE_KANDA")).setAsInteger(option > 0 ? 1 : 0);
    } else {
        p.ParamByName(QStringLiteral("TEH_LIIK_KOOD")).Clear();
        p.ParamByName(QStringLiteral("RES_OPT")).setAsInteger(0);
        p.ParamByName(QStringLiteral("VAJA_RESKONTRASSE_KANDA")).setAsInteger(0);
    }
    // A payment date is kept only when it is another day than the
    // transaction's.
    const QDate makse = stmtDay(list.FindObject(QStringLiteral("MAKSE_KUUP")));
    // With the transaction on 3 March, a payment date of 3 March is dropped and one of 5 March is
    // kept.
    p.ParamByName(QStringLiteral("MAKSE_KUUP")).setAsDate(makse != tehinguKuup ? makse : QDate());
    l.ExecQuery();
    l.Close();
}

// The forms of the mapping's names and the default kinds of the two sides.
struct StatementMapping {
    std::vector<MappingRow> rows;
    // hasNames stays false when there are no rows or all their names are empty; stmtKnown then
    // accepts every transaction.
    bool usesOpType = false, usesPatterns = false, hasNames = false;
    // An empty kind means that side has no default, so its unknown lines cannot be taken in by
    // side.
    QString kindD, kindC;
    int optionD = 0, optionC = 0;
    bool both() const { return usesOpType && usesPatterns; }
    bool onlyOpType() const { return usesOpType && !usesPatterns; }
};

// Runs through the whole query and leaves it at its end; CheckStatementImport moves it back to the
// first row when the check is over.
StatementMapping stmtReadMapping(db::Query &map)
{
    StatementMapping m;
    bool setD = false, setC = false;
    for (map.First(); !map.Eof(); map.Next()) {
        MappingRow row;
        row.name = TrimBlanksAndControls(db::col::text(map, "SYS_NIMI"));
        row.opType = row.name.indexOf(QLatin1Char('_')) == 1;
        if (!row.name.isEmpty()) {
            m.hasNames = true;
            (row.opType ? m.usesOpType : m.usesPatterns) = true;
            // "!/!/!/D" sets the debit default, "!/!/!/C" the credit one, and any other name with
            // this beginning sets both. Once both sides are set, later default rows are ignored.
            if ((!setD || !setC) && row.name.startsWith(QLatin1String("!/!/!"))) {
                const QString kind = TrimBlanksAndControls(db::col::text(map, "TEH_LIIK_KOOD"));
                const int option = db::col::integer(map, "RES_OPT");
                if (row.name != QLatin1String("!/!/!/C")) {
                    m.kindD = kind;
                    m.optionD = option;
                    setD = true;
                }
                if (row.name != QLatin1String("!/!/!/D")) {
                    m.kindC = kind;
                    m.optionC = option;
                    setC = true;
                }
            }
        }
        // Rows without a name are kept as well, because stmtKnown lets such a row accept any
        // transaction.
        m.rows.push_back(row);
    }
    return m;
}

// What is read of each transaction: the codes the mapping matches by, and
// the dates and amounts, so that a line that cannot be stored refuses the
// file before anything is written.
void stmtCheckVars(TContInpVars &list, const StatementMapping &mapping)
{
    QStringList names;
    // Asks just for the codes the mapping's rows can use. Default rows count as patterns, so
    // whenever a default kind exists DEB_KRE is asked for too, and the check can choose by side.
    if (mapping.usesOpType) names << QStringLiteral("OPERATSIOON") << QStringLiteral("TEHINGU_TYYP");
    if (mapping.usesPatterns)
        names << QStringLiteral("BTC_DOMAIN") << QStringLiteral("BTC_FAMILY")
              << QStringLiteral("BTC_SUBFAMILY") << QStringLiteral("DEB_KRE");
    names << QStringLiteral("OMA_PANGAKONTO") << QStringLiteral("PANGA_VIIDE");
    for (const QString &n : names)
        list.Insert(new ContInpVar(n, vtText), -1);
    for (const StatementVar &v : StatementVars)
        if (v.type != vtText) list.Insert(new ContInpVar(QLatin1String(v.name), v.type), -1);
}

bool stmtKnown(const StatementMapping &mapping, const QString &type, const QString values[4])
{
    bool known = !mapping.hasNames;
    // The first matching row decides, and a row with an empty name matches anything. When the
    // mapping mixes both forms, each row is compared in its own way; when all names are operation
    // types, the type alone is compared and must be equal.
    for (const MappingRow &row : mapping.rows) {
        if (known) break;
        if (row.name.isEmpty())
            known = true;
        else if (mapping.both() ? row.opType : mapping.onlyOpType())
            known = row.name == type;
        else
            known = stmtPatternMatches(row.name, values);
    }
    return known;
}

// What the check found to tell.
struct StatementFindings {
    QStringList unknownCodes; // texts, or type=operation pairs
    // Id "0" marks an account that was not found; CheckStatementImport picks the accounts to
    // report by that text.
    std::vector<std::pair<QString, QString>> ownAccounts; // number, id
    int incomplete = 0, notImported = 0;
    // Turned false by one unknown code or one unknown own account, and never set back to true
    // during a check.
    bool result = true;
};

void stmtNoteUnknownCode(StatementFindings &found, const StatementMapping &mapping, const QString &type,
    const QString &operation, const QString values[4])
{
    // One entry is kept for each type, with the operation seen last: type X with operation A and
    // later with B leaves just "X=B".
    if (mapping.onlyOpType()) {
        const QString pair = type + QLatin1Char('=') + operation;
        bool replaced = false;
        for (QString &existing : found.unknownCodes)
            if (existing.section(QLatin1Char('='), 0, 0) == type) {
                existing = pair;
                replaced = true;
            }
        if (!replaced) found.unknownCodes << pair;
        return;
    }
    // The side is left out, so a code met on both debit and credit lines is listed once.
    QString code = values[0] + QLatin1Char('/') + values[1] + QLatin1Char('/') + values[2];
    if (mapping.usesOpType && !type.isEmpty()) code += QStringLiteral(" (") + type + QLatin1Char(')');
    if (!found.unknownCodes.contains(code)) found.unknownCodes << code;
}

void stmtNoteOwnAccount(StatementFindings &found, const QString &account, db::Transaction &tr)
{
    // Each different account number is looked up once per check, however many lines carry it.
    for (const auto &a : found.ownAccounts)
        if (a.first == account) return;
    // Without dmOtsija the id is 0, so the account counts as unknown and the import is refused.
    const int id = dmOtsija ? dmOtsija->FindOmaPangaKontoImp(account, tr) : 0;
    found.ownAccounts.push_back({ account, QString::number(id) });
    if (id == 0) found.result = false;
}

QString stmtUnknownCodesText(const StatementFindings &found, bool onlyOpType)
{
    if (found.unknownCodes.isEmpty()) return QString();
    // In the type-only form an entry "X=A" is turned round for the user and shown as "A (X)".
    QString m = _(QStringLiteral("Tundmatu pangaoperatsiooni tähis (tehinguliik):"));
    for (const QString &code : found.unknownCodes)
        m += QStringLiteral("\r\n")
            + (onlyOpType ? code.section(QLatin1Char('='), 1) + QStringLiteral(" (")
                        + code.section(QLatin1Char('='), 0, 0) + QLatin1Char(')')
                          : code);
    m += QStringLiteral("\r\n");
    // Each transaction with an unknown code raised exactly one of the two counters, so when a code
    // is listed at least one is above zero, and the last branch means that all such lines can be
    // stored incompletely.
    if (found.incomplete >= 1 && found.notImported >= 1)
        m += stmtCounts(_(QStringLiteral("Osade sellise tähisega ridade (%d tk) kohta tehakse mittetäielik "
                                         "kanne, ülejäänuid (%d tk) ei impordita ja need tuleb sisestada "
                                         "käsitsi!")),
            found.incomplete, found.notImported);
    else if (found.notImported >= 1)
        m += _(QStringLiteral("Sellise tähisega ridu (%d tk) ei impordita ja need tuleb sisestada käsitsi!"))
                 .replace(QStringLiteral("%d"), QString::number(found.notImported));
    else
        m += _(QStringLiteral("Sellise tähisega ridade (%d tk) kohta tehakse mittetäielik kanne!"))
                 .replace(QStringLiteral("%d"), QString::number(found.incomplete));
    m += QStringLiteral("\r\n")
        + _(QStringLiteral("Probleemi lahendamiseks võtke ühendust %s kasutajatoega."))
              .replace(QStringLiteral("%s"), QStringLiteral("Kelbrin OÜ"));
    return m;
}

} // namespace

void TdmKanneDesktop::ReadBankStatement(const QString &tehLiik, int resOpt, bool chooseBySide)
{
    TImportSessionData &d = ImportData();
    TContInpVars list;
    for (const StatementVar &v : StatementVars)
        list.Insert(new ContInpVar(QLatin1String(v.name), v.type), -1);
    // Nothing has been written at this point, and the transaction is left unconfirmed.
    if (!FLibrary->GetVariables(SessionHandle, QString(), HeaderGroupName, list)) return;

    QString kind = tehLiik.trimmed();
    int option = resOpt;
    bool accepted = true;
    // The side is consulted only when the caller gave no kind. Any side other than "D" takes the
    // credit default. The defaults are set by CheckStatementImport, which therefore has to run
    // first.
    if (chooseBySide && kind.isEmpty()) {
        if (stmtText(list, "DEB_KRE") == QLatin1String("D")) {
            kind = DefaultTehLiikD;
            option = DefaultResOptD;
        } else {
            kind = DefaultTehLiikC;
            option = DefaultResOptC;
        }
        // With no default for the side, the line is neither stored nor confirmed. When
        // chooseBySide is false an empty kind is still accepted, and the line is stored without
        // one.
        accepted = !kind.isEmpty();
    }

    if (accepted) {
        // The lines were checked before the session opened; a library that
        // answers otherwise the second time still stores nothing it should not.
        const QString bad = stmtBadValue(list);
        if (!bad.isEmpty()) {
            // The reference is read before the variables are cleared, as the message needs it.
            const QString reference = stmtText(list, "PANGA_VIIDE");
            FLibrary->ClearVariables(list);
            throw EAppError(stmtLineError(0, reference, bad));
        }
        d.trPvvImport.ensureStarted();
        // The head waits for the first accepted line, so a statement without one leaves no head.
        // It must come before the duplicate search, which needs CurrentPvvId; a statement made up
        // of duplicates therefore still gets its head.
        if (!StatementPending) {
            stmtWriteHead(d, ImpSessId, list);
            StatementPending = true;
        }
        const QDate tehinguKuup = stmtDay(list.FindObject(QStringLiteral("TEHINGU_KUUP")));
        const ContInpVar *summa = list.FindObject(QStringLiteral("SUMMA"));
        if (!stmtIsDuplicate(d, list, tehinguKuup, summa))
            stmtWriteLine(d, list, kind, option, tehinguKuup, summa);
    }

    // Cleared after the last use of summa, which points into the list.
    FLibrary->ClearVariables(list);
    // A duplicate is confirmed too, although no line is written for it. An exception above skips
    // the confirmation.
    if (accepted) FLibrary->ConfirmTransaction(SessionHandle, QString(), 1);
}

bool TdmKanneDesktop::CheckStatementImport(QString *message)
{
    TImportSessionData &d = ImportData();
    // The numbers of an earlier check are dropped, so a repeated check does not add to them.
    DeferredTransactions.clear();
    db::Query &map = d.quImpTehingud;
    const StatementMapping mapping = stmtReadMapping(map);
    DefaultTehLiikD = mapping.kindD;
    DefaultTehLiikC = mapping.kindC;
    DefaultResOptD = mapping.optionD;
    DefaultResOptC = mapping.optionC;
    TContInpVars list;
    stmtCheckVars(list, mapping);

    // Every transaction once.
    StatementFindings found;
    int t = 0;
    for (bool more = FLibrary->FindTransaction(SessionHandle, QString(), QString(), 1); more;
         more = FLibrary->FindTransaction(SessionHandle, QString(), QString(), 0)) {
        // Counted before the variables are read, so a transaction that yields none still keeps its
        // number, and messages and DeferredTransactions follow the library's order.
        ++t;
        if (!FLibrary->GetVariables(SessionHandle, QString(), HeaderGroupName, list)) continue;
        // One value that cannot be stored ends the check at once, with no choice offered to the
        // user. The text is made before the list is cleared because it reads the reference from
        // it.
        if (const QString bad = stmtBadValue(list); !bad.isEmpty()) {
            const QString text = stmtLineError(t, stmtText(list, "PANGA_VIIDE"), bad);
            FLibrary->ClearVariables(list);
            // The transaction used for the account lookups is closed first, so it does not stay
            // open while the message waits for the user.
            if (trKanne.InTransaction()) trKanne.Commit();
            ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), text);
            return false;
        }
        const QString type = stmtText(list, "TEHINGU_TYYP");
        const QString side = stmtText(list, "DEB_KRE");
        const QString values[4] = { stmtText(list, "BTC_DOMAIN"), stmtText(list, "BTC_FAMILY"),
            stmtText(list, "BTC_SUBFAMILY"), side };
        if (stmtKnown(mapping, type, values)) {
            // Own accounts are looked up for lines with a known code; the account of a line with
            // an unknown code is not examined here.
            stmtNoteOwnAccount(found, stmtText(list, "OMA_PANGAKONTO"), trKanne);
        } else {
            stmtNoteUnknownCode(found, mapping, type, stmtText(list, "OPERATSIOON"), values);
            // A line whose side has a default kind is noted by number and counted as incomplete;
            // the others are counted as not imported. Either way the result turns false, so the
            // user is asked.
            if ((!DefaultTehLiikD.isEmpty() && side == QLatin1String("D"))
                || (!DefaultTehLiikC.isEmpty() && side == QLatin1String("C"))) {
                DeferredTransactions.push_back(t);
                ++found.incomplete;
            } else {
                ++found.notImported;
            }
            found.result = false;
        }
        FLibrary->ClearVariables(list);
    }
    if (trKanne.InTransaction()) trKanne.Commit();
    map.First();
    if (found.result) return true;

    // What is wrong, and whether to go on.
    QString m = stmtUnknownCodesText(found, mapping.onlyOpType());
    // The caller gets the part about codes alone; it is copied before the question and the account
    // numbers are added.
    if (message && !found.unknownCodes.isEmpty()) *message = m;
    QString unknownAccounts;
    for (const auto &a : found.ownAccounts)
        if (a.second == QLatin1String("0")) unknownAccounts += QStringLiteral("\r\n") + a.first;
    // With unknown codes alone the user decides. The question is whether to break off, so Yes
    // returns false and any other answer lets the import go on.
    if (unknownAccounts.isEmpty())
        return ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")),
                   m + QStringLiteral("\r\n\r\n") + _(QStringLiteral("Katkestame impordi?")), ui::mbYesNo)
            != ui::mrYes;
    // The text is empty when all codes were known, and then no blank lines are put before the
    // accounts.
    if (!m.isEmpty()) m += QStringLiteral("\r\n\r\n");
    m += _(QStringLiteral("Tundmatu oma pangakonto number:")) + unknownAccounts;
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), m);
    // An unknown own account always stops the import, even if the unknown codes alone could have
    // been accepted.
    return false;
}
