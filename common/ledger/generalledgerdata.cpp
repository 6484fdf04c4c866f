#include "common/ledger/generalledgerdata.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/reportlabels.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace ledger
{

namespace
{

bool glHasParam(db::Query *query, const char *name)
{
    return query && query->params().FindParam(QString::fromLatin1(name));
}

QString glTrimmedParam(db::Query *query, const char *name)
{
    if (!glHasParam(query, name)) return QString();
    return query->ParamByName(QString::fromLatin1(name)).AsString().trimmed();
}

bool glOptionSet(db::Query *query, const char *name)
{
    if (!glHasParam(query, name)) return false;
    const db::Param &param = query->ParamByName(QString::fromLatin1(name));
    return !param.IsNull() && param.AsInteger() != 0;
}

// The "blank" range of a code classifier, or its text for undetermined
// codes; empty when the query has no such parameters.
QString glClassifierRange(
    db::Query *query, const char *from, const char *to, const QString &caption, const QString &undetermined)
{
    if (!glHasParam(query, from)) return QString();
    if (glTrimmedParam(query, from) == QLatin1String("NULL")) return undetermined;
    return RangeTextFromParams(query, caption, QString::fromLatin1(from), QString::fromLatin1(to), false);
}

} // namespace

TFilterTexts FilterTexts(db::Query *query, bool stateAccounting)
{
    TFilterTexts t;
    t.EsitusVal = SetValueLabelFromParam(query, _("Esitusvaluuta"), QStringLiteral("P_ESITUS_VAL"), true);
    t.Kuupaev = RangeTextFromParams(
        query, _("Kuupäev"), QStringLiteral("P_KUUP_ALG"), QStringLiteral("P_KUUP_LOPP"), true);
    t.Konto = RangeTextFromParams(
        query, _("Konto"), QStringLiteral("P_KONTO_ALG"), QStringLiteral("P_KONTO_LOPP"), true);
    t.Allkonto = RangeTextFromParams(
        query, _("Allkonto"), QStringLiteral("P_AK_ALG"), QStringLiteral("P_AK_LOPP"), true);
    t.Projekt = glOptionSet(query, "P_PROJ_NULL")
        ? _("Ainult määramata projektiga")
        : RangeTextFromParams(
            query, _("Projekt"), QStringLiteral("P_PROJ_ALG"), QStringLiteral("P_PROJ_LOPP"), true);
    t.Leping = glOptionSet(query, "P_LEP_NULL")
        ? _("Ainult määramata lepinguga")
        : RangeTextFromParams(
            query, _("Leping"), QStringLiteral("P_LEP_ALG"), QStringLiteral("P_LEP_LOPP"), true);
    t.Valuuta = SetValueLabelFromParam(query, _("Valuuta"), QStringLiteral("P_VAL_KOOD"), true);
    t.KMKood = glTrimmedParam(query, "P_KM_KOOD") == QLatin1String("NULL")
        ? _("KM kood määramata")
        : SetValueLabelFromParam(query, _("KM kood"), QStringLiteral("P_KM_KOOD"), false);
    t.Riik = glTrimmedParam(query, "P_RIIGI_KOOD") == QLatin1String("NULL")
        ? _("Riik määramata")
        : SetValueLabelFromParam(query, _("Riik"), QStringLiteral("P_RIIGI_KOOD"), false);
    t.PVKlass = glTrimmedParam(query, "P_PVK_ALG") == QLatin1String("NULL")
        ? _("Põhivara kl määramata")
        : RangeTextFromParams(
            query, _("Põhivara kl"), QStringLiteral("P_PVK_ALG"), QStringLiteral("P_PVK_LOPP"), false);
    t.OBJKL = glClassifierRange(query, "P_OBJKL_ALG", "P_OBJKL_LOPP", _("Obkl"), _("Obkl määramata"));
    t.OMAKAPIT
        = glClassifierRange(query, "P_OMAKAPIT_ALG", "P_OMAKAPIT_LOPP", _("Okkl"), _("Okkl määramata"));
    t.TEGEVUSALA
        = glClassifierRange(query, "P_TEGEVUSALA_ALG", "P_TEGEVUSALA_LOPP", _("Takl"), _("Takl määramata"));
    t.EMTAK = glClassifierRange(query, "P_EMTAK_ALG", "P_EMTAK_LOPP", _("EMTAK kl"), _("EMTAK määramata"));
    if (stateAccounting) {
        const QString twoBlanks = QStringLiteral("  ");
        t.RRmtpFilt = JoinNonEmpty(t.RRmtpFilt,
            SetValueLabelFromParam(query, QStringLiteral("TP"), QStringLiteral("P_R_TEH_PART_KOOD"), false),
            twoBlanks);
        t.RRmtpFilt = JoinNonEmpty(t.RRmtpFilt,
            SetValueLabelFromParam(query, QStringLiteral("TT"), QStringLiteral("P_R_TEGEVUSALA_KOOD"), false),
            twoBlanks);
        t.RRmtpFilt = JoinNonEmpty(t.RRmtpFilt,
            SetValueLabelFromParam(query, QStringLiteral("A"), QStringLiteral("P_R_ALLIKAS_KOOD"), false),
            twoBlanks);
        t.RRmtpFilt = JoinNonEmpty(t.RRmtpFilt,
            SetValueLabelFromParam(query, QStringLiteral("R"), QStringLiteral("P_R_RAHAVOO_KOOD"), false),
            twoBlanks);
    }
    return t;
}

bool CompanyStateAccounting()
{
    return dmMainData && dmMainData->StateAccounting;
}

void SetQueryParam(db::Query &query, const QString &name, const QVariant &value)
{
    db::Param *param = query.params().FindParam(name);
    if (!param) return;
    // Qt 6 calls a default QDate not null, yet it is no date: an empty one.
    const bool empty = !value.isValid() || value.isNull()
        || (value.typeId() == QMetaType::QString && value.toString().trimmed().isEmpty())
        || (value.typeId() == QMetaType::QDate && !value.toDate().isValid());
    if (empty)
        param->Clear();
    else
        param->setValue(value);
}

TBalanceTotals SumBalanceTotals(db::DataSet &rows)
{
    TBalanceTotals t;
    db::Field *opening = rows.FieldByName(QStringLiteral("ALGSALDO"));
    db::Field *period = rows.FieldByName(QStringLiteral("PER_SALDO"));
    db::Field *closing = rows.FieldByName(QStringLiteral("LOPPSALDO"));
    db::Field *debit = rows.FieldByName(QStringLiteral("D_SUM"));
    db::Field *credit = rows.FieldByName(QStringLiteral("K_SUM"));
    const auto split = [](double value, double &plus, double &minus) {
        if (value > 0)
            plus += value;
        else
            minus -= value;
    };
    for (rows.First(); !rows.Eof(); rows.Next()) {
        split(opening->AsFloat(), t.ASPluss, t.ASMiinus);
        split(period->AsFloat(), t.PSPluss, t.PSMiinus);
        split(closing->AsFloat(), t.LSPluss, t.LSMiinus);
        t.DSum += debit->AsFloat();
        t.KSum += credit->AsFloat();
    }
    return t;
}

std::unique_ptr<db::Transaction> NewReportTransaction()
{
    auto transaction = std::make_unique<db::Transaction>(dmMainData ? &dmMainData->dbFirma : nullptr);
    transaction->Params = { QStringLiteral("read_committed"), QStringLiteral("rec_version"),
        QStringLiteral("nowait"), QStringLiteral("read") };
    return transaction;
}

void RestartReportTransaction(db::Transaction &transaction)
{
    if (transaction.Active()) transaction.Commit();
    transaction.StartTransaction();
}

} // namespace ledger

// --- the general ledger's rows ---------------------------------------------------

namespace
{

// The columns the module gives, as PEARAAMAT_L returns them.
enum GlColumn {
    glKandeKuup,
    glKandeNr,
    glDokTyyp,
    glDokTegNr,
    glReaSelgitus,
    glKontoNr,
    glAllkontoNr,
    glDSum,
    glKSum,
    glSaldo,
    glDSumVal,
    glKSumVal,
    glSaldoVal,
    glValKood,
    glHeadId,
    glDokNr,
    glDokTegNimi,
    glReaTyyp,
    glColumnCount
};

std::vector<db::FieldDef> glFieldDefs()
{
    using db::FieldType;
    const auto text = [](const char *name, int size) {
        return db::FieldDef { QString::fromLatin1(name), FieldType::String, size, 0, false };
    };
    const auto integer = [](const char *name) {
        return db::FieldDef { QString::fromLatin1(name), FieldType::Integer, 0, 0, false };
    };
    const auto amount = [](const char *name) {
        return db::FieldDef { QString::fromLatin1(name), FieldType::Float, 0, 4, false };
    };
    return { { QStringLiteral("KANDE_KUUP"), FieldType::Date, 0, 0, false }, integer("KANDE_NR"),
        text("DOK_TYYP", 10), text("DOK_TEG_NR", 25), text("REA_SELGITUS", 250), text("KONTO_NR", 10),
        integer("ALLKONTO_NR"), amount("D_SUM"), amount("K_SUM"), amount("SALDO"), amount("D_SUM_VAL"),
        amount("K_SUM_VAL"), amount("SALDO_VAL"), text("VAL_KOOD", 3), integer("HEAD_ID"), integer("DOK_NR"),
        text("DOK_TEG_NIMI", 50), integer("REA_TYYP") };
}

// The server's TRIM takes blanks only; a tab is text.
QString glTrimBlanks(const QString &text)
{
    qsizetype from = 0, to = text.size();
    while (from < to && text.at(from) == QLatin1Char(' '))
        ++from;
    while (to > from && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return from == 0 && to == text.size() ? text : text.mid(from, to - from);
}

QString glTrimTrailingBlanks(const QString &text)
{
    qsizetype to = text.size();
    while (to > 0 && text.at(to - 1) == QLatin1Char(' '))
        --to;
    return to == text.size() ? text : text.left(to);
}

// A CHAR column's value as the server pads it.
QString glPadded(const QString &text, int chars)
{
    return text.size() >= chars ? text : text.leftJustified(chars, QLatin1Char(' '));
}

// The first count characters as the server counts them: a character outside
// the basic plane is one, not two.
QString glLeftChars(const QString &text, int count)
{
    if (text.size() <= count) return text;
    qsizetype at = 0;
    for (int n = 0; n < count && at < text.size(); ++n)
        at += text.at(at).isHighSurrogate() && at + 1 < text.size() ? 2 : 1;
    return text.left(at);
}

// ROUNDCENT of the database to the last bit, so that the rows and the
// balances come out as the procedure gives them.
double glRoundCent(double x)
{
    const double cents = std::fabs(x) * 100;
    const double sign = x > 0 ? 1 : (x < 0 ? -1 : 0);
    return sign * std::floor(cents + 0.5 + cents * 1e-15) / 100 + 0e0;
}

// Amounts are summed in the columns' own unit, ten-thousandths, so that a
// balance is exact however many rows it runs over.
constexpr double kGlUnits = 10000.0;

qint64 glUnits(double value)
{
    return std::llround(value * kGlUnits);
}

QVariant glAmount(qint64 units)
{
    return double(units) / kGlUnits;
}

// A line's six amount cells, in units: debit, credit and balance, then the
// same in the row's currency.
void glSetAmounts(db::Row &row, const std::array<qint64, 6> &units)
{
    const GlColumn cells[6] = { glDSum, glKSum, glSaldo, glDSumVal, glKSumVal, glSaldoVal };
    for (int i = 0; i < 6; ++i)
        row[cells[i]] = glAmount(units[size_t(i)]);
}

// The rows of a range of accounts, each account found in the chart (every
// row's account is there) and its rows through KANDE_READ_KONTO_SALDO_IDX.
QString glChartRows()
{
    return QStringLiteral("KONTOPLAAN P JOIN KANDE_READ R ON R.KONTO_NR = P.KONTO_NR");
}

// The statement of a slot on the transaction with the text, made once;
// given its own text again it stays prepared.
db::SqlStatement &glStatement(std::unique_ptr<db::SqlStatement> &slot, db::Transaction *t, const QString &sql)
{
    if (!slot)
        slot = std::make_unique<db::SqlStatement>(t);
    else
        slot->setTransaction(t);
    slot->setSQL(sql);
    return *slot;
}

// Firebird's NULLIF(TRIM(x), '') IS NULL.
bool glBlank(const db::Param &param)
{
    return param.IsNull() || glTrimBlanks(param.AsString()).isEmpty();
}

// A date parameter as a date: true with an empty one when it is not given,
// false when its text is no date this side can read.
bool glDateParam(const db::Param &param, QDate &date)
{
    date = QDate();
    if (param.IsNull()) return true;
    if (param.Value().typeId() == QMetaType::QString && glTrimBlanks(param.AsString()).isEmpty()) return true;
    date = param.AsDate();
    return date.isValid();
}

// The general ledger as PEARAAMAT_L gives it. A ledger filtered by accounts
// and dates only, the usual one, is read here from one plain select of the
// period's rows with their heads and one aggregate of the openings per
// account; the opening and closing lines and the running balances are added
// as the rows pass. A range of accounts comes in the ledger's order from the
// server; one account's lines are read as KANDE_READ_KONTO_SALDO_IDX's
// bitmap finds them and put in its order here. A procedure's rows cost the server twice a plain select's, and
// its string functions and per-row currency test as much again. Any other
// filter, and a presentation currency that some row of the books is not in,
// is left to the procedure, which has every condition and the conversion.
class TGeneralLedgerQuery : public db::Query
{
public:
    using db::Query::Query;

protected:
    void internalOpen(std::vector<db::FieldDef> &defs) override;
    bool internalFetch(db::Row &row) override;
    void internalClose() override;

private:
    enum class Step { Account, Rows };
    bool filteredByAccountsAndDatesOnly() const;
    bool booksNeedConversion(db::Transaction *t, const QString &currency);
    void readOpenings(db::Transaction *t, const QString &accountCondition, const QString &from,
        const QString &to, const QDate &before, const QDate &yearStart);
    bool resultCarriedInto(db::Transaction *t, const QString &from, const QString &to);
    void readLineAccount();
    void startAccount();
    bool lineWaiting() const;
    void bufferLines();
    void writeLine(db::Row &row);
    void fillLine(db::Row &row, qint64 amounts[4]);
    void finishLine(db::Row &row, const qint64 amounts[4]);
    void writeOpening(db::Row &row) const;
    void writeClosing(db::Row &row) const;
    qint64 lineAmount(int column) const;

    struct Opening {
        QString account;
        qint64 debit = 0, credit = 0, debitVal = 0, creditVal = 0;
    };
    // A line of the one account read ahead, with its amounts, the running
    // balance still to come.
    struct Line {
        qint64 amounts[4] = {}; // debit, credit, and in the row's currency
        db::Row cells;
    };
    // A line's place in the ledger's order.
    struct LinePlace {
        qint64 day;
        qint64 number; // KANDE_NR; a line without one comes first
        qint64 rowId;
        size_t line;
        bool operator<(const LinePlace &o) const
        {
            if (day != o.day) return day < o.day;
            if (number != o.number) return number < o.number;
            return rowId < o.rowId;
        }
    };

    bool m_own = false;
    // Kept prepared from one opening to the next: a refresh, or a ledger
    // opened again with other dates, only binds and runs them.
    std::unique_ptr<db::SqlStatement> m_check, m_openingSums, m_chart, m_lines;
    QString m_lineAccount; // of the line the statement stands on, without its padding
    // The account when only one is asked for: every line is of it, equal to
    // it as the server compares (trailing blanks aside).
    QString m_oneAccount;
    std::vector<Opening> m_openings;
    size_t m_nextOpening = 0;
    // One account's lines are all read ahead and put in order here; a
    // range of accounts passes its rows from the statement as they come.
    bool m_buffered = false;
    std::vector<Line> m_bufferedLines;
    std::vector<LinePlace> m_order;
    size_t m_nextLine = 0;
    Step m_step = Step::Account;
    bool m_cents = false;
    QVariant m_start, m_end;
    QString m_account;
    QVariant m_accountCell;
    QVariant m_lastValKood;
    QVariant m_lastDokTyyp;
    QString m_lastValText;
    qint64 m_opening = 0, m_openingVal = 0;
    qint64 m_saldo = 0, m_saldoVal = 0;
    qint64 m_perD = 0, m_perK = 0, m_perDv = 0, m_perKv = 0;
};

bool TGeneralLedgerQuery::filteredByAccountsAndDatesOnly() const
{
    const db::Params &ps = const_cast<TGeneralLedgerQuery *>(this)->params();
    const auto isNull = [&ps](const char *name) {
        const db::Param *p = ps.FindParam(QString::fromLatin1(name));
        return !p || p->IsNull();
    };
    const auto blank = [&ps](const char *name) {
        const db::Param *p = ps.FindParam(QString::fromLatin1(name));
        return !p || glBlank(*p);
    };
    const auto notOne = [&ps](const char *name) {
        const db::Param *p = ps.FindParam(QString::fromLatin1(name));
        return !p || p->IsNull() || p->AsInteger() != 1;
    };
    for (const char *name : { "P_AK_ALG", "P_AK_LOPP", "P_PROJ_ALG", "P_PROJ_LOPP", "P_LEP_ALG", "P_LEP_LOPP",
             "P_R_TEH_PART_KOOD", "P_R_TEGEVUSALA_KOOD", "P_R_ALLIKAS_KOOD", "P_R_RAHAVOO_KOOD" })
        if (!isNull(name)) return false;
    for (const char *name : { "P_VAL_KOOD", "P_KM_KOOD", "P_RIIGI_KOOD", "P_PVK_ALG", "P_PVK_LOPP" })
        if (!blank(name)) return false;
    return notOne("P_LEP_NULL") && notOne("P_PROJ_NULL");
}

// Once per run, outside the rows: a row whose amounts the presentation
// currency would convert. The base currency of an empty code is the one of
// its day, as ESITUS_SUMD takes it: the kroon before 2011, the euro after.
bool TGeneralLedgerQuery::booksNeedConversion(db::Transaction *t, const QString &currency)
{
    QString empty = QStringLiteral("R.PVAL_KOOD IS NULL");
    if (currency == QLatin1String("EUR"))
        empty += QStringLiteral(" AND R.KANDE_KUUP < DATE '2011-01-01'");
    else if (currency == QLatin1String("EEK"))
        empty += QStringLiteral(" AND R.KANDE_KUUP >= DATE '2011-01-01'");
    // The column holds three characters: a code of another length is no
    // row's, and above a code of three lies what starts from the code with
    // its last character the next one. A range starting at the code itself
    // would walk every row of it.
    if (currency.size() != 3 || currency.at(2) == QChar(0xFFFF)) return true;
    QString after = currency;
    after[2] = QChar(after.at(2).unicode() + 1);
    db::SqlStatement &s = glStatement(m_check, t,
        QStringLiteral("SELECT FIRST 1 1 FROM KANDE_READ R\n"
                       "WHERE R.PVAL_KOOD < :E OR R.PVAL_KOOD >= :AFTER OR ")
            + empty);
    s.ParamByName(QStringLiteral("E")).setValue(currency);
    s.ParamByName(QStringLiteral("AFTER")).setValue(after);
    s.ExecQuery();
    const bool found = !s.Eof();
    s.Close();
    return found;
}

// Whether the earlier years' result of the income and expense accounts goes
// into an account of the range: the procedure then puts its sum in its place.
bool TGeneralLedgerQuery::resultCarriedInto(db::Transaction *t, const QString &from, const QString &to)
{
    db::SqlStatement s(t);
    s.setSQL(QStringLiteral("SELECT TULEMUSE_KONTO() FROM RDB$DATABASE"));
    s.ExecQuery();
    const QString account = s.Eof() || s.IsNull(0) ? QString() : glTrimBlanks(s.AsString(0));
    s.Close();
    return !account.isEmpty() && account.compare(from) >= 0 && account.compare(to) <= 0;
}

void TGeneralLedgerQuery::readOpenings(db::Transaction *t, const QString &accountCondition,
    const QString &from, const QString &to, const QDate &before, const QDate &yearStart)
{
    // The rounding to cents that every row takes with a presentation
    // currency: ROUND of the column is ROUNDCENT of its double.
    const QString debit = m_cents ? QStringLiteral("ROUND(R.D_SUM, 2)") : QStringLiteral("R.D_SUM");
    const QString credit = m_cents ? QStringLiteral("ROUND(R.K_SUM, 2)") : QStringLiteral("R.K_SUM");
    // One account needs no grouping, and its rows are then found through
    // the index's bitmap instead of walked in its order: half the time.
    const bool one = to.isNull();
    // An income or expense account opens the year at zero: its rows before
    // the year start are the earlier years' result. One account's kind is
    // asked once, so that its rows are bounded by the index alone.
    bool oneIsResult = false;
    if (one) {
        db::SqlStatement kind(t);
        kind.setSQL(QStringLiteral("SELECT ON_TULEMUSKONTO(:A) FROM RDB$DATABASE"));
        kind.ParamByName(QStringLiteral("A")).setValue(from);
        kind.ExecQuery();
        oneIsResult = !kind.Eof() && kind.AsInteger(0) == 1;
        kind.Close();
    }
    const QString earlierYears = one
        ? (oneIsResult ? QStringLiteral(" AND R.KANDE_KUUP >= :Y") : QString())
        : QStringLiteral(" AND (R.KANDE_KUUP >= :Y OR P.KT_KOOD IS NULL "
                         "OR P.KT_KOOD NOT IN ('TUL', 'MUTUL', 'KUL', 'MUKUL'))");
    db::SqlStatement &s = glStatement(m_openingSums, t,
        QStringLiteral("SELECT %1, SUM(%2), SUM(%3), SUM(R.D_SUM_VAL), SUM(R.K_SUM_VAL)\n"
                       "FROM %4\n"
                       "WHERE %5 AND R.STATE = 0 AND R.KANDE_KUUP < :S%7%6")
            .arg(one ? QStringLiteral("COUNT(*)") : QStringLiteral("P.KONTO_NR"), debit, credit,
                one ? QStringLiteral("KANDE_READ R") : glChartRows(), accountCondition,
                one ? QString() : QStringLiteral("\nGROUP BY P.KONTO_NR\nORDER BY P.KONTO_NR"),
                earlierYears));
    s.ParamByName(QStringLiteral("A")).setValue(from);
    if (!one) s.ParamByName(QStringLiteral("B")).setValue(to);
    s.ParamByName(QStringLiteral("S")).setValue(before);
    if (!earlierYears.isEmpty()) s.ParamByName(QStringLiteral("Y")).setValue(yearStart);
    const auto units = [&s](int i) { return s.IsNull(i) ? 0 : glUnits(s.AsFloat(i)); };
    for (s.ExecQuery(); !s.Eof(); s.Next()) {
        if (one && s.AsInteger(0) == 0) break;
        m_openings.push_back(
            { one ? from : glTrimTrailingBlanks(s.AsString(0)), units(1), units(2), units(3), units(4) });
    }
    s.Close();
}

void TGeneralLedgerQuery::internalOpen(std::vector<db::FieldDef> &defs)
{
    m_own = false;
    QDate start, end;
    if (!filteredByAccountsAndDatesOnly() || !glDateParam(ParamByName(QStringLiteral("P_KUUP_ALG")), start)
        || !glDateParam(ParamByName(QStringLiteral("P_KUUP_LOPP")), end)) {
        db::Query::internalOpen(defs);
        return;
    }
    db::Transaction *t = transaction();
    if (!t) throw db::DbError(Name + QStringLiteral(": Query has no transaction"));
    const db::Param &presentation = ParamByName(QStringLiteral("P_ESITUS_VAL"));
    const QString currency = presentation.IsNull() ? QString() : glTrimBlanks(presentation.AsString());
    m_cents = !currency.isEmpty();
    if (m_cents && booksNeedConversion(t, currency)) {
        db::Query::internalOpen(defs);
        return;
    }

    // A range open at one end is closed at the chart's first or last
    // account, as the procedure closes it; every row's account is in the
    // chart.
    QString from = glTrimBlanks(ParamByName(QStringLiteral("P_KONTO_ALG")).AsString());
    QString to = glTrimBlanks(ParamByName(QStringLiteral("P_KONTO_LOPP")).AsString());
    bool anyAccount = true;
    if (ParamByName(QStringLiteral("P_KONTO_ALG")).IsNull() || from.isEmpty()
        || ParamByName(QStringLiteral("P_KONTO_LOPP")).IsNull() || to.isEmpty()) {
        db::SqlStatement &chart = glStatement(
            m_chart, t, QStringLiteral("SELECT MIN(P.KONTO_NR), MAX(P.KONTO_NR) FROM KONTOPLAAN P"));
        chart.ExecQuery();
        anyAccount = !chart.IsNull(0);
        if (from.isEmpty()) from = chart.AsString(0);
        if (to.isEmpty()) to = chart.AsString(1);
        chart.Close();
    }
    // One account is bounded by the whole of the index's first three
    // columns. A range bounded by its accounts alone would read every row
    // of them, of any day, in the index's order: it goes through the chart
    // instead, each account bounded as one is, and the period's rows are
    // sorted.
    const bool one = from == to;
    const QString accounts
        = one ? QStringLiteral("R.KONTO_NR = :A") : QStringLiteral("P.KONTO_NR >= :A AND P.KONTO_NR <= :B");
    // The year of the period start opens the income and expense accounts.
    const QDate yearStart = start.isValid() ? QDate(start.year(), 1, 1) : QDate();
    if (anyAccount && start.isValid() && resultCarriedInto(t, from, to)) {
        db::Query::internalOpen(defs);
        return;
    }

    m_openings.clear();
    m_nextOpening = 0;
    m_start = start.isValid() ? QVariant(start) : QVariant();
    m_end = end.isValid() ? QVariant(end) : QVariant();
    if (anyAccount && start.isValid()) {
        // The opening holds the rows before the start that the period's end
        // still takes.
        const QDate before = end.isValid() && end < start ? end.addDays(1) : start;
        readOpenings(t, accounts, from, one ? QString() : to, before, yearStart);
    }

    glStatement(m_lines, t,
        QStringLiteral(
            "SELECT R.KANDE_KUUP, R.KANDE_NR, H.DOK_TYYP, H.DOK_TEG_NR, R.REA_SELGITUS, H.KANDE_SELGITUS,\n"
            "  R.KONTO_NR, R.ALLKONTO_NR, R.D_SUM, R.K_SUM, R.D_SUM_VAL, R.K_SUM_VAL, R.VAL_KOOD,\n"
            "  R.HEAD_ID, H.DOK_NR, H.DOK_TEG_NIMI%3\n"
            "FROM %1 LEFT JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID\n"
            "WHERE %2 AND R.STATE = 0 AND R.KANDE_KUUP BETWEEN :S AND :E%4")
            .arg(one ? QStringLiteral("KANDE_READ R") : glChartRows(), accounts,
                one ? QStringLiteral(", R.REA_ID") : QString(),
                one ? QString()
                    : QStringLiteral("\nORDER BY R.KONTO_NR, R.STATE, R.KANDE_KUUP, R.KANDE_NR, R.REA_ID")));
    m_lines->ParamByName(QStringLiteral("A")).setValue(from);
    if (!one) m_lines->ParamByName(QStringLiteral("B")).setValue(to);
    m_lines->ParamByName(QStringLiteral("S")).setValue(start.isValid() ? start : QDate(1, 1, 1));
    m_lines->ParamByName(QStringLiteral("E")).setValue(end.isValid() ? end : QDate(9999, 12, 31));
    m_oneAccount = one ? from : QString();
    m_lastValKood = QVariant();
    m_lastDokTyyp = QVariant();
    m_lastValText.clear();
    m_buffered = false;
    m_bufferedLines.clear();
    m_order.clear();
    if (anyAccount) {
        m_lines->ExecQuery();
        if (one) {
            bufferLines();
            m_buffered = true;
        }
        readLineAccount();
    }
    m_step = Step::Account;
    m_own = true;
    defs = glFieldDefs();
}

bool TGeneralLedgerQuery::lineWaiting() const
{
    return m_buffered ? m_nextLine < m_order.size() : m_lines->Open() && !m_lines->Eof();
}

void TGeneralLedgerQuery::readLineAccount()
{
    if (!lineWaiting())
        m_lineAccount.clear();
    else if (m_oneAccount.isNull())
        m_lineAccount = glTrimTrailingBlanks(m_lines->AsString(6));
    else
        m_lineAccount = m_oneAccount;
}

// The next account is the lower of the next opening's and the next line's.
void TGeneralLedgerQuery::startAccount()
{
    const bool line = lineWaiting();
    const Opening *opening = m_nextOpening < m_openings.size() ? &m_openings[m_nextOpening] : nullptr;
    if (opening && (!line || opening->account.compare(m_lineAccount) <= 0)) {
        m_account = opening->account;
        m_opening = opening->debit - opening->credit;
        m_openingVal = opening->debitVal - opening->creditVal;
        ++m_nextOpening;
    } else {
        m_account = m_lineAccount;
        m_opening = m_openingVal = 0;
    }
    m_accountCell = glPadded(m_account, 10);
    m_saldo = m_opening;
    m_saldoVal = m_openingVal;
    m_perD = m_perK = m_perDv = m_perKv = 0;
}

qint64 TGeneralLedgerQuery::lineAmount(int column) const
{
    if (m_lines->IsNull(column)) return 0;
    const double value = m_lines->AsFloat(column);
    return glUnits(m_cents ? glRoundCent(value) : value);
}

void TGeneralLedgerQuery::writeLine(db::Row &row)
{
    qint64 amounts[4];
    fillLine(row, amounts);
    finishLine(row, amounts);
}

// The cells of the statement's line but the running balances and the line's
// amounts in units: debit, credit, and the same in the row's currency.
void TGeneralLedgerQuery::fillLine(db::Row &row, qint64 amounts[4])
{
    const db::SqlStatement &s = *m_lines;
    // Every cell is set below or by finishLine.
    if (row.size() != glColumnCount) row.assign(glColumnCount, QVariant());
    row[glKandeKuup] = s.Value(0);
    row[glKandeNr] = s.Value(1);
    // A few document types run through the whole ledger: the rows share
    // one text of each instead of keeping a copy each.
    QVariant type = s.Value(2);
    if (type != m_lastDokTyyp) m_lastDokTyyp = std::move(type);
    row[glDokTyyp] = m_lastDokTyyp;
    row[glDokTegNr] = s.Value(3);
    // The row's text and its head's, joined where both are given, into one
    // text made once.
    const QString own = s.IsNull(4) ? QString() : glTrimBlanks(s.AsString(4));
    const QString head = s.IsNull(5) ? QString() : glTrimBlanks(s.AsString(5));
    if (own.isEmpty() || head.isEmpty()) {
        row[glReaSelgitus] = glLeftChars(own.isEmpty() ? head : own, 250);
    } else {
        QString joined;
        joined.reserve(own.size() + 3 + head.size());
        joined.append(own).append(QLatin1String(" / ")).append(head);
        row[glReaSelgitus] = glLeftChars(joined, 250);
    }
    row[glAllkontoNr] = s.Value(7);
    amounts[0] = lineAmount(8);
    amounts[1] = lineAmount(9);
    amounts[2] = s.IsNull(10) ? 0 : glUnits(s.AsFloat(10));
    amounts[3] = s.IsNull(11) ? 0 : glUnits(s.AsFloat(11));
    if (!s.IsNull(12)) {
        const QString code = s.AsString(12);
        if (code != m_lastValText || !m_lastValKood.isValid()) {
            m_lastValText = code;
            m_lastValKood = glPadded(glTrimTrailingBlanks(code), 3);
        }
        row[glValKood] = m_lastValKood;
    } else {
        row[glValKood] = QVariant();
    }
    row[glHeadId] = s.Value(13);
    row[glDokNr] = s.Value(14);
    row[glDokTegNimi] = s.Value(15);
    row[glReaTyyp] = 1;
}

void TGeneralLedgerQuery::finishLine(db::Row &row, const qint64 amounts[4])
{
    const qint64 debit = amounts[0], credit = amounts[1], debitVal = amounts[2], creditVal = amounts[3];
    row[glKontoNr] = m_accountCell;
    m_saldo += debit - credit;
    m_saldoVal += debitVal - creditVal;
    m_perD += debit;
    m_perK += credit;
    m_perDv += debitVal;
    m_perKv += creditVal;
    glSetAmounts(row, { debit, credit, m_saldo, debitVal, creditVal, m_saldoVal });
}

// The one account's lines, read in the order the engine finds them through
// the index's bitmap and sorted here as the index orders them: by day, then
// entry number (none first, as the index keeps them), then row. Walking the
// index in its order instead fetches the rows one by one in that order,
// going back to pages already read, and checks each row's key against the
// index: a tenth more of the engine's work for the lines.
void TGeneralLedgerQuery::bufferLines()
{
    db::SqlStatement &s = *m_lines;
    m_bufferedLines.clear();
    m_order.clear();
    m_nextLine = 0;
    for (; !s.Eof(); s.Next()) {
        Line &line = m_bufferedLines.emplace_back();
        line.cells.assign(glColumnCount, QVariant());
        fillLine(line.cells, line.amounts);
        m_order.push_back({ s.AsDate(0).toJulianDay(),
            s.IsNull(1) ? std::numeric_limits<qint64>::min() : qint64(s.AsInteger(1)), s.AsInteger(16),
            m_bufferedLines.size() - 1 });
    }
    s.Close();
    // Rows are mostly stored in the order they were posted, near the
    // ledger's own.
    if (!std::is_sorted(m_order.begin(), m_order.end())) std::sort(m_order.begin(), m_order.end());
}

void TGeneralLedgerQuery::writeOpening(db::Row &row) const
{
    row.assign(glColumnCount, QVariant());
    row[glKandeKuup] = m_start;
    row[glReaSelgitus] = QStringLiteral("Algsaldo");
    row[glKontoNr] = m_accountCell;
    row[glSaldo] = glAmount(m_opening);
    row[glSaldoVal] = glAmount(m_openingVal);
    row[glReaTyyp] = 0;
}

void TGeneralLedgerQuery::writeClosing(db::Row &row) const
{
    row.assign(glColumnCount, QVariant());
    row[glKandeKuup] = m_end;
    row[glReaSelgitus] = QStringLiteral("Kokku");
    row[glKontoNr] = m_accountCell;
    glSetAmounts(row, { m_perD, m_perK, m_saldo, m_perDv, m_perKv, m_saldoVal });
    row[glReaTyyp] = 2;
}

bool TGeneralLedgerQuery::internalFetch(db::Row &row)
{
    if (!m_own) return db::Query::internalFetch(row);
    if (m_step == Step::Account) {
        const bool line = lineWaiting();
        if (!line && m_nextOpening >= m_openings.size()) return false;
        startAccount();
        m_step = Step::Rows;
        if (m_start.isValid()) {
            writeOpening(row);
            return true;
        }
    }
    if (lineWaiting() && m_lineAccount == m_account) {
        if (m_buffered) {
            Line &line = m_bufferedLines[m_order[m_nextLine++].line];
            row = std::move(line.cells);
            finishLine(row, line.amounts);
        } else {
            writeLine(row);
            m_lines->Next();
        }
        readLineAccount();
        return true;
    }
    writeClosing(row);
    m_step = Step::Account;
    return true;
}

void TGeneralLedgerQuery::internalClose()
{
    if (m_lines) m_lines->Close();
    m_openings.clear();
    m_bufferedLines.clear();
    m_order.clear();
    m_buffered = false;
    m_own = false;
    db::Query::internalClose();
}

} // namespace

// --- the data module ------------------------------------------------------------

TdmPearaamat::TdmPearaamat(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmPearaamat"));
    trAruTrans = ledger::NewReportTransaction();
    quPearaamat = std::make_unique<TGeneralLedgerQuery>(trAruTrans->DefaultDatabase(), trAruTrans.get());
    quPearaamat->Name = QStringLiteral("quPearaamat");
    quPearaamat->setSQL(QStringLiteral(
        "SELECT KANDE_KUUP, KANDE_NR, DOK_TYYP, DOK_TEG_NR, REA_SELGITUS, KONTO_NR, ALLKONTO_NR, "
        "D_SUM, K_SUM, SALDO, D_SUM_VAL, K_SUM_VAL, SALDO_VAL, VAL_KOOD, HEAD_ID, DOK_NR, "
        "DOK_TEG_NIMI, REA_TYYP\n"
        "FROM PEARAAMAT_L(:P_KUUP_ALG, :P_KUUP_LOPP, :P_KONTO_ALG, :P_KONTO_LOPP, :P_AK_ALG, "
        ":P_AK_LOPP, :P_PROJ_ALG, :P_PROJ_LOPP, :P_VAL_KOOD, :P_LEP_ALG, :P_LEP_LOPP, :P_LEP_NULL, "
        ":P_PROJ_NULL, :P_KM_KOOD, :P_RIIGI_KOOD, :P_PVK_ALG, :P_PVK_LOPP, :P_R_TEH_PART_KOOD, "
        ":P_R_TEGEVUSALA_KOOD, :P_R_ALLIKAS_KOOD, :P_R_RAHAVOO_KOOD, :P_ESITUS_VAL)"));
    quPearaamat->AfterOpen = [](db::DataSet &ds) {
        db::SetDisplayLabels(ds,
            { { "DOK_NR", _("Dok.süs.nr") }, { "DOK_TEG_NIMI", _("Dok.teg.nimi") },
                { "DOK_TEG_NR", _("Dok.teg.nr") } });
        for (const char *amount : { "D_SUM", "K_SUM", "SALDO", "D_SUM_VAL", "K_SUM_VAL", "SALDO_VAL" })
            if (db::Field *f = ds.FindField(QString::fromLatin1(amount)))
                f->DisplayFormat = ledger::AmountFormat();
        db::HideFields(ds, { "HEAD_ID", "REA_TYYP" });
    };
}

TdmPearaamat::~TdmPearaamat()
{
    quPearaamat.reset();
    if (trAruTrans && trAruTrans->Active()) {
        try {
            trAruTrans->Commit();
        } catch (...) {
        }
    }
}

void TdmPearaamat::SetParam(const QString &name, const QVariant &value)
{
    ledger::SetQueryParam(*quPearaamat, name, value);
}
