// Bank-statement lines from import libraries: the check of a statement's
// operation codes and own accounts before the session opens, and the
// storing of each transaction as a line of the statement table.

#include "common/dbcore/maindata.h"
#include "common/desktop/importlibrary.h"
#include "common/desktop/importsession.h"
#include "common/desktop/kannedesktop.h"
#include "common/finders/otsija.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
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
    qint32 type;
};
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
    int width;
};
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
    return v && v->HasValue() && !v->IsNull();
}

// The trimmed text of a variable; empty when not given.
QString stmtText(TContInpVars &list, const char *name)
{
    const ContInpVar *v = list.FindObject(QLatin1String(name));
    return stmtGiven(v) ? v->AsString().trimmed() : QString();
}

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
    if (stmtGiven(v))
        params.ParamByName(QLatin1String(name)).setAsFloat(std::round(v->AsFloat() * 100) / 100);
    else
        params.ParamByName(QLatin1String(name)).Clear();
}

// A library's date is a number of days, which may be anything at all; the
// whole days 0 stand for no date.
bool stmtNoDay(rtl::TDateTime value)
{
    return std::isfinite(value) && std::trunc(value) == 0;
}

QDate stmtDay(const ContInpVar *v)
{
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
            if (!stmtNoDay(value) && !rtl::toQDateTime(value).isValid())
                return _(QStringLiteral("%1 on väljaspool kalendrit")).arg(caption);
        } else {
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
    QString line = number > 0 ? _(QStringLiteral("Väljavõtte rida %1")).arg(number)
                              : _(QStringLiteral("Väljavõtte rida"));
    if (!reference.isEmpty())
        line += QStringLiteral(" (") + _(QStringLiteral("viide %1")).arg(reference) + QLatin1Char(')');
    return line + QStringLiteral(": ") + what + QLatin1Char('.');
}

// The parts of a mapping row's name and how it is read.
struct MappingRow {
    QString name;
    bool opType = false; // its first "_" stands after its first character
};

bool stmtPatternMatches(const QString &pattern, const QString values[4])
{
    const QStringList parts = QString(pattern).remove(QLatin1Char(' ')).split(QLatin1Char('/'));
    for (int i = 0; i < 4 && i < parts.size(); ++i) {
        const QString &part = parts[i];
        if (part.isEmpty() || part == QLatin1String("*")) continue;
        if (part == QLatin1String("!") || part != values[i]) return false;
    }
    return true;
}

// The text with its first "%d" taken by a and the second by b.
QString stmtCounts(QString text, int a, int b)
{
    for (const int n : { a, b }) {
        const qsizetype at = text.indexOf(QLatin1String("%d"));
        if (at >= 0) text.replace(at, 2, QString::number(n));
    }
    return text;
}

} // namespace

void TdmKanneDesktop::ReadBankStatement(const QString &tehLiik, int resOpt, bool chooseBySide)
{
    TImportSessionData &d = ImportData();
    TContInpVars list;
    for (const StatementVar &v : StatementVars)
        list.Insert(new ContInpVar(QLatin1String(v.name), v.type), -1);
    if (!FLibrary->GetVariables(SessionHandle, QString(), HeaderGroupName, list)) return;

    QString kind = tehLiik.trimmed();
    int option = resOpt;
    bool accepted = true;
    if (chooseBySide && kind.isEmpty()) {
        if (stmtText(list, "DEB_KRE") == QLatin1String("D")) {
            kind = DefaultTehLiikD;
            option = DefaultResOptD;
        } else {
            kind = DefaultTehLiikC;
            option = DefaultResOptC;
        }
        accepted = !kind.isEmpty();
    }

    if (accepted) {
        // The lines were checked before the session opened; a library that
        // answers otherwise the second time still stores nothing it should not.
        const QString bad = stmtBadValue(list);
        if (!bad.isEmpty()) {
            const QString reference = stmtText(list, "PANGA_VIIDE");
            FLibrary->ClearVariables(list);
            throw EAppError(stmtLineError(0, reference, bad));
        }
        d.trPvvImport.ensureStarted();
        if (!StatementPending) {
            db::SqlStatement &h = d.sqlNewHead;
            if (h.SQL().isEmpty())
                h.setSQL(QStringLiteral(
                    "insert into PVV_PAIS (PVV_ID, IMP_SESS_ID, OMA_PANGA_KOOD, OMA_PANGA_BIC, PVV_KUUP, "
                    "PVV_KELL)\n"
                    "values (:PVV_ID, :IMP_SESS_ID, :OMA_PANGA_KOOD, :OMA_PANGA_BIC, :PVV_KUUP, :PVV_KELL)"));
            d.CurrentPvvId = int(db::GenId(d.trPvvImport, QStringLiteral("GEN_PVV_PAIS_ID")));
            h.ParamByName(QStringLiteral("PVV_ID")).setAsInteger(d.CurrentPvvId);
            h.ParamByName(QStringLiteral("IMP_SESS_ID")).setAsInteger(ImpSessId);
            stmtBindText(h.params(), "OMA_PANGA_KOOD", stmtText(list, "OMA_PANGA_KOOD"), 3);
            stmtBindText(h.params(), "OMA_PANGA_BIC", stmtText(list, "OMA_PANGA_BIC"), 15);
            h.ParamByName(QStringLiteral("PVV_KUUP"))
                .setAsDate(stmtDay(list.FindObject(QStringLiteral("PVV_KUUP"))));
            const ContInpVar *kell = list.FindObject(QStringLiteral("PVV_KELL"));
            if (stmtGiven(kell))
                h.ParamByName(QStringLiteral("PVV_KELL"))
                    .setValue(rtl::toQDateTime(kell->AsDateTime()).time());
            else
                h.ParamByName(QStringLiteral("PVV_KELL")).Clear();
            h.ExecQuery();
            h.Close();
            StatementPending = true;
        }

        const QDate tehinguKuup = stmtDay(list.FindObject(QStringLiteral("TEHINGU_KUUP")));
        const ContInpVar *summa = list.FindObject(QStringLiteral("SUMMA"));
        bool duplicate = false;
        const QString viide = stmtText(list, "PANGA_VIIDE");
        if (!viide.isEmpty()) {
            db::Query &q = d.quDuplicate;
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
                const QString text = stmtText(list, column);
                stmtBindText(p, column, text, width);
                p.ParamByName(QLatin1String(column) + QStringLiteral("_TYHI"))
                    .setAsInteger(text.isEmpty() ? 1 : 0);
            }
            // A line stored with the end-to-end id appended to its
            // explanation is the same transaction.
            const QString selgitus = stmtText(list, "SELGITUS");
            const QString e2e = stmtText(list, "END_TO_END_ID");
            stmtBindText(p, "SELGITUS_E2E",
                !selgitus.isEmpty() && !e2e.isEmpty() ? selgitus + QLatin1Char(' ') + e2e : QString(), 1000);
            try {
                q.Open();
                duplicate = !q.IsEmpty();
                q.Close();
            } catch (...) {
                q.Close();
                throw;
            }
        }

        if (!duplicate) {
            db::SqlStatement &l = d.sqlNewLine;
            if (l.SQL().isEmpty()) {
                QStringList columns = { QStringLiteral("PVV_REA_ID"), QStringLiteral("PVV_ID"),
                    QStringLiteral("TEHINGU_KUUP"), QStringLiteral("SUMMA"), QStringLiteral("TT_SUMMA"),
                    QStringLiteral("TT_VALUUTA"), QStringLiteral("INSTR_SUMMA"),
                    QStringLiteral("INSTR_VALUUTA"), QStringLiteral("TEH_LIIK_KOOD"),
                    QStringLiteral("RES_OPT"), QStringLiteral("VAJA_RESKONTRASSE_KANDA"),
                    QStringLiteral("MAKSE_KUUP") };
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
            p.ParamByName(QStringLiteral("MAKSE_KUUP")).setAsDate(makse != tehinguKuup ? makse : QDate());
            l.ExecQuery();
            l.Close();
        }
    }

    FLibrary->ClearVariables(list);
    if (accepted) FLibrary->ConfirmTransaction(SessionHandle, QString(), 1);
}

bool TdmKanneDesktop::CheckStatementImport(QString *message)
{
    TImportSessionData &d = ImportData();
    DefaultTehLiikD.clear();
    DefaultTehLiikC.clear();
    DefaultResOptD = 0;
    DefaultResOptC = 0;
    DeferredTransactions.clear();

    // 1. The forms of the names and the default kinds of the two sides.
    std::vector<MappingRow> rows;
    bool usesOpType = false, usesPatterns = false, hasNames = false;
    bool setD = false, setC = false;
    db::Query &map = d.quImpTehingud;
    for (map.First(); !map.Eof(); map.Next()) {
        MappingRow row;
        row.name = TrimmedText(map.FieldByName(QStringLiteral("SYS_NIMI")));
        row.opType = row.name.indexOf(QLatin1Char('_')) == 1;
        if (!row.name.isEmpty()) {
            hasNames = true;
            (row.opType ? usesOpType : usesPatterns) = true;
            if ((!setD || !setC) && row.name.startsWith(QLatin1String("!/!/!"))) {
                const bool onD = row.name != QLatin1String("!/!/!/C");
                const bool onC = row.name != QLatin1String("!/!/!/D");
                const QString kind = TrimmedText(map.FieldByName(QStringLiteral("TEH_LIIK_KOOD")));
                const db::Field *opt = map.FieldByName(QStringLiteral("RES_OPT"));
                const int option = opt->IsNull() ? 0 : opt->AsInteger();
                if (onD) {
                    DefaultTehLiikD = kind;
                    DefaultResOptD = option;
                    setD = true;
                }
                if (onC) {
                    DefaultTehLiikC = kind;
                    DefaultResOptC = option;
                    setC = true;
                }
            }
        }
        rows.push_back(row);
    }
    const bool both = usesOpType && usesPatterns;
    const bool onlyOpType = usesOpType && !usesPatterns;

    // 2. What is read of each transaction.
    TContInpVars list;
    QStringList names;
    if (usesOpType) names << QStringLiteral("OPERATSIOON") << QStringLiteral("TEHINGU_TYYP");
    if (usesPatterns)
        names << QStringLiteral("BTC_DOMAIN") << QStringLiteral("BTC_FAMILY")
              << QStringLiteral("BTC_SUBFAMILY") << QStringLiteral("DEB_KRE");
    names << QStringLiteral("OMA_PANGAKONTO") << QStringLiteral("PANGA_VIIDE");
    for (const QString &n : names)
        list.Insert(new ContInpVar(n, vtText), -1);
    // The dates and amounts, so that a line that cannot be stored refuses
    // the file before anything is written.
    for (const StatementVar &v : StatementVars)
        if (v.type != vtText) list.Insert(new ContInpVar(QLatin1String(v.name), v.type), -1);

    QStringList unknownCodes; // texts, or type=operation pairs
    std::vector<std::pair<QString, QString>> ownAccounts; // number, id
    int incomplete = 0, notImported = 0;
    bool result = true;

    // 3. Every transaction once.
    int t = 0;
    for (bool found = FLibrary->FindTransaction(SessionHandle, QString(), QString(), 1); found;
         found = FLibrary->FindTransaction(SessionHandle, QString(), QString(), 0)) {
        ++t;
        if (!FLibrary->GetVariables(SessionHandle, QString(), HeaderGroupName, list)) continue;
        if (const QString bad = stmtBadValue(list); !bad.isEmpty()) {
            const QString text = stmtLineError(t, stmtText(list, "PANGA_VIIDE"), bad);
            FLibrary->ClearVariables(list);
            if (trKanne.InTransaction()) trKanne.Commit();
            ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), text);
            return false;
        }
        const QString type = stmtText(list, "TEHINGU_TYYP");
        const QString side = stmtText(list, "DEB_KRE");
        const QString values[4] = { stmtText(list, "BTC_DOMAIN"), stmtText(list, "BTC_FAMILY"),
            stmtText(list, "BTC_SUBFAMILY"), side };
        bool known = !hasNames;
        for (const MappingRow &row : rows) {
            if (known) break;
            if (row.name.isEmpty()) {
                known = true;
            } else if (both ? row.opType : onlyOpType) {
                known = row.name == type;
            } else {
                known = stmtPatternMatches(row.name, values);
            }
        }
        if (!known) {
            if (onlyOpType) {
                const QString pair = type + QLatin1Char('=') + stmtText(list, "OPERATSIOON");
                bool replaced = false;
                for (QString &existing : unknownCodes)
                    if (existing.section(QLatin1Char('='), 0, 0) == type) {
                        existing = pair;
                        replaced = true;
                    }
                if (!replaced) unknownCodes << pair;
            } else {
                QString code = values[0] + QLatin1Char('/') + values[1] + QLatin1Char('/') + values[2];
                if (usesOpType && !type.isEmpty()) code += QStringLiteral(" (") + type + QLatin1Char(')');
                if (!unknownCodes.contains(code)) unknownCodes << code;
            }
            if ((!DefaultTehLiikD.isEmpty() && side == QLatin1String("D"))
                || (!DefaultTehLiikC.isEmpty() && side == QLatin1String("C"))) {
                DeferredTransactions.push_back(t);
                ++incomplete;
            } else {
                ++notImported;
            }
            result = false;
        } else {
            const QString account = stmtText(list, "OMA_PANGAKONTO");
            bool met = false;
            for (const auto &a : ownAccounts)
                met = met || a.first == account;
            if (!met) {
                const int id = dmOtsija ? dmOtsija->FindOmaPangaKontoImp(account, trKanne) : 0;
                ownAccounts.push_back({ account, QString::number(id) });
                if (id == 0) result = false;
            }
        }
        FLibrary->ClearVariables(list);
    }
    if (trKanne.InTransaction()) trKanne.Commit();

    // 4. Nothing to tell.
    map.First();
    if (result) return true;

    // 5. What is wrong, and whether to go on.
    QString m;
    bool ask = true;
    if (!unknownCodes.isEmpty()) {
        m = _(QStringLiteral("Tundmatu pangaoperatsiooni tähis (tehinguliik):"));
        for (const QString &code : unknownCodes)
            m += QStringLiteral("\r\n")
                + (onlyOpType ? code.section(QLatin1Char('='), 1) + QStringLiteral(" (")
                            + code.section(QLatin1Char('='), 0, 0) + QLatin1Char(')')
                              : code);
        m += QStringLiteral("\r\n");
        if (incomplete >= 1 && notImported >= 1)
            m += stmtCounts(
                _(QStringLiteral("Osade sellise tähisega ridade (%d tk) kohta tehakse mittetäielik "
                                 "kanne, ülejäänuid (%d tk) ei impordita ja need tuleb sisestada "
                                 "käsitsi!")),
                incomplete, notImported);
        else if (notImported >= 1)
            m += _(
                QStringLiteral("Sellise tähisega ridu (%d tk) ei impordita ja need tuleb sisestada käsitsi!"))
                     .replace(QStringLiteral("%d"), QString::number(notImported));
        else
            m += _(QStringLiteral("Sellise tähisega ridade (%d tk) kohta tehakse mittetäielik kanne!"))
                     .replace(QStringLiteral("%d"), QString::number(incomplete));
        m += QStringLiteral("\r\n")
            + _(QStringLiteral("Probleemi lahendamiseks võtke ühendust %s kasutajatoega."))
                  .replace(QStringLiteral("%s"), QStringLiteral("Kelbrin OÜ"));
        if (message) *message = m;
    }
    QString unknownAccounts;
    for (const auto &a : ownAccounts)
        if (a.second == QLatin1String("0")) unknownAccounts += QStringLiteral("\r\n") + a.first;
    if (!unknownAccounts.isEmpty()) {
        ask = false;
        if (!m.isEmpty()) m += QStringLiteral("\r\n\r\n");
        m += _(QStringLiteral("Tundmatu oma pangakonto number:")) + unknownAccounts;
    }
    if (ask)
        return ui::messageBox(ui::mtWarning, _(QStringLiteral("Hoiatus")),
                   m + QStringLiteral("\r\n\r\n") + _(QStringLiteral("Katkestame impordi?")), ui::mbYesNo)
            != ui::mrYes;
    ui::messageBox(ui::mtError, _(QStringLiteral("Viga")), m);
    return false;
}
