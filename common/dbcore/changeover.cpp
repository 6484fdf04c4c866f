// Leasing interest interim points and the EEK -> EUR changeover of a
// company's books: the checks and the calls of the company database's
// procedures that do the work.

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/transaction.h"

namespace
{

// Compared for equality in CheckChangeoverArgs, so neither an earlier nor a later day is accepted.
const QDate ChangeoverDay(2011, 1, 1);

// The platform's delimited-text split with ";": blanks outside double
// quotes separate entries too, and quotes group a value.
QStringList splitDelimited(const QString &text)
{
    QStringList entries;
    QString current;
    // pending means an entry is still owed although current may be empty, as after a semicolon or
    // an opening quote. Thus "a;" yields "a" and an empty entry, while "a" followed by a blank
    // yields just "a".
    bool inQuotes = false, pending = false;
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (inQuotes) {
            if (c == QLatin1Char('"')) {
                // A doubled quote inside quotes stands for one literal quote, and the extra step
                // of i skips its second half.
                if (i + 1 < text.size() && text.at(i + 1) == QLatin1Char('"')) {
                    current += c;
                    ++i;
                } else {
                    // The closing quote does not end the entry: text right after it is joined on,
                    // so "x y"z gives the single entry x yz.
                    inQuotes = false;
                }
            } else {
                current += c;
            }
        } else if (c == QLatin1Char('"')) {
            inQuotes = true;
            pending = true;
        } else if (c == QLatin1Char(';')) {
            entries << current;
            current.clear();
            pending = true;
        } else if (c.unicode() <= ' ') {
            // Tabs, line breaks and other control characters count as blanks here. A run of them
            // adds no empty entries, because only a non-empty current is stored.
            if (!current.isEmpty()) {
                entries << current;
                current.clear();
                pending = false;
            }
        } else {
            current += c;
            pending = true;
        }
    }
    if (pending || !current.isEmpty()) entries << current;
    return entries;
}

// A filter value typed as a whole number: converted and checked before it
// goes to the database; empty is "no filter".
QVariant integerFilter(const QString &typed)
{
    // Typed " 12 " gives 12, "12a" throws, and blanks alone give an invalid QVariant, which
    // ChangeoverArgs::bind turns into a cleared parameter.
    const QString text = typed.trimmed();
    if (text.isEmpty()) return QVariant();
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok) throw EAppError(QStringLiteral("'%1' ei ole täisarv").arg(text));
    return value;
}

// The text counterpart of integerFilter: blank input becomes an invalid QVariant rather than an
// empty string, so that bind can tell "no filter" from a value.
QVariant textFilter(const QString &typed)
{
    const QString text = typed.trimmed();
    return text.isEmpty() ? QVariant() : QVariant(text);
}

// Replaces the first %s only and returns a text without one unchanged. A translated message must
// therefore keep its %s for the name to appear.
QString replacePercentS(QString text, const QString &value)
{
    const qsizetype at = text.indexOf(QLatin1String("%s"));
    if (at >= 0) text.replace(at, 2, value);
    return text;
}

} // namespace

// --- interest interim points ------------------------------------------------------------

std::unique_ptr<QStringList> TFinanceModule::GetCalcAccountList(const QString &paramName)
{
    // The result is null when nothing is defined; otherwise the list has at least one entry and
    // each has the form name=value. Anything else throws, so callers need to test only for null.
    QString value;
    // A company parameter, even a blank one, hides the chart's.
    if (!dm->Params->GetParamStr(paramName, value, QString()))
        value = dm->Params->GetYldParam(paramName, dm->ChartId);
    value = value.trimmed();
    if (value.isEmpty()) return nullptr;

    // Colons are turned into equals signs before splitting, so "A:B" and "A=B" mean the same and
    // later code looks for one separator only.
    auto list
        = std::make_unique<QStringList>(splitDelimited(value.replace(QLatin1Char(':'), QLatin1Char('='))));
    // A closing semicolon leaves one empty entry at the end. "A=B;" is therefore accepted as a
    // single entry, while an empty entry elsewhere fails the check below.
    if (!list->isEmpty() && list->last().isEmpty()) list->removeLast();
    bool valid = !list->isEmpty();
    for (const QString &entry : *list) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        // Refuses an entry without a separator (-1), with an empty name (0) or with nothing after
        // the first separator. Further separators are let through: "A=B=C" is valid and is taken
        // apart in MakeInterimEntriesForList.
        if (eq <= 0 || eq == entry.size() - 1) valid = false;
    }
    if (!valid)
        throw EAppError(
            replacePercentS(_(QStringLiteral("Viga arvutuskontode kirjelduses '%s'")), paramName));
    return list;
}

// Collects the contracts valid on the date, settles a session id unless mode is set, and then runs
// the stored procedure for each contract and list entry. A contractId above 0 narrows the run to
// that contract; with HasContracts set, 0 means all of them.
void TFinanceModule::MakeLeasingInterimSessions(
    int contractId, bool raiseWhenUndefined, const QDate &date, bool mode)
{
    dm->AssertPeriodOpen(0, date);
    const std::unique_ptr<QStringList> debit = GetCalcAccountList(QStringLiteral("VAHEPUNKTI_KONTOD_D"));
    const std::unique_ptr<QStringList> credit = GetCalcAccountList(QStringLiteral("VAHEPUNKTI_KONTOD_K"));
    // One list may be missing, and its side is then skipped. Only when both are undefined does
    // raiseWhenUndefined decide between an error and a silent return.
    if (!debit && !credit) {
        if (raiseWhenUndefined) throw EAppError(_(QStringLiteral("Arvutuskontod kirjeldamata")));
        return;
    }

    // The contract query, the session id and every procedure call share this transaction. The one
    // commit stands after the last contract, so an exception on the way never reaches it.
    db::Transaction own(&dm->dbFirma);
    db::TransactionScope scope(own);
    QList<QPair<int, int>> contracts; // id, class
    if (dm->HasContracts) {
        db::SqlStatement s(&own);
        // Both ends of the validity period are inclusive, and a null TYHIST_KUUP leaves it open.
        // The classes are limited to 1 and 2 because the loop below has a list for just these two.
        s.setSQL(QStringLiteral(
                     "SELECT LEPING_ID, LEPINGU_KLASS FROM LEPING_ISE"
                     " WHERE STATE=0 AND JOUST_KUUP<=:KUUP AND (TYHIST_KUUP IS NULL OR TYHIST_KUUP>=:KUUP)"
                     " AND LEPINGU_KLASS BETWEEN 1 AND 2")
            + (contractId > 0 ? QStringLiteral("\nAND LEPING_ID=:LEPING_ID") : QString())
            + QStringLiteral("\nORDER BY LEPING_ID"));
        s.ParamByName(QStringLiteral("KUUP")).setAsDate(date);
        // The parameter exists only when the matching condition was added to the SQL, so both
        // places must test contractId in the same way.
        if (contractId > 0) s.ParamByName(QStringLiteral("LEPING_ID")).setAsInteger(contractId);
        for (s.ExecQuery(); !s.Eof(); s.Next())
            contracts.append({ s.AsInteger(0), s.AsInteger(1) });
        // The rows are copied and the cursor closed before any procedure runs, so the procedures'
        // work cannot disturb the reading.
        s.Close();
        if (contracts.isEmpty()) throw EAppError(_(QStringLiteral("Ei leidnud ühtegi kehtivat lepingut")));
    } else {
        if (contractId == 0) throw EAppError(_(QStringLiteral("Leping määramata")));
        // Class 0 marks a contract whose class is unknown, and the loop below gives it both the
        // debit and the credit list.
        contracts.append({ contractId, 0 });
    }

    // Stays 0 when mode is set, and MakeInterimEntry then passes a null SESS_ID.
    int sessionId = 0;
    if (!mode) {
        const auto bindDate
            = [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("KUUP")).setAsDate(date); };
        dm->RunInOwnTransaction(
            QStringLiteral("select INTR_VP_SESS_ID from INTR_VP_SESS where INTR_VP_KUUP = :KUUP"),
            dm->dbFirma, &own, &sessionId, bindDate);
        // Still 0 after the lookup means that the date has no stored session. Firebird generators
        // work outside transaction control, so an id drawn here is not given back if the run
        // fails, and gaps in the ids are normal.
        if (sessionId == 0) {
            // One contract's run borrows an id; the session of the date
            // is stored by the first run for all contracts.
            if (contractId > 0)
                dm->RunInOwnTransaction(
                    QStringLiteral("select gen_id(GEN_INTR_VP_SESS_ID,1) from RDB$DATABASE"), dm->dbFirma,
                    &own, &sessionId);
            else
                dm->RunInOwnTransaction(
                    QStringLiteral("insert into INTR_VP_SESS (INTR_VP_KUUP) values (:KUUP) "
                                   "returning INTR_VP_SESS_ID"),
                    dm->dbFirma, &own, &sessionId, bindDate);
        }
    }

    // With both lists defined, contracts (7, class 1) and (9, class 2) give debit entries of kind
    // 1 for 7 and credit entries of kind 2 for 9. A contract whose list is undefined is passed
    // over without a message.
    for (const auto &[id, contractClass] : contracts) {
        if (debit && (contractClass == 0 || contractClass == 1))
            MakeInterimEntriesForList(1, *debit, date, id, mode, sessionId, own);
        if (credit && (contractClass == 0 || contractClass == 2))
            MakeInterimEntriesForList(2, *credit, date, id, mode, sessionId, own);
    }
    scope.commit();
}

// Splits each entry at its first two separators: "A=B=C" gives name A, value B and extra C. Any
// later separator stays in the extra text, so "A=B=C=D" gives extra "C=D".
void TFinanceModule::MakeInterimEntriesForList(int kind, const QStringList &list, const QDate &date,
    int contractId, bool mode, int sessionId, db::Transaction &transaction)
{
    if (contractId == 0) throw EAppError(_(QStringLiteral("Leping määramata")));
    for (const QString &entry : list) {
        const qsizetype eq = entry.indexOf(QLatin1Char('='));
        const QString name = eq < 0 ? entry : entry.left(eq);
        QString value = eq < 0 ? QString() : entry.mid(eq + 1);
        QString extra;
        const qsizetype second = value.indexOf(QLatin1Char('='));
        if (second >= 0) {
            // The extra text has to be taken before value is shortened, since both are cut from
            // the same string.
            extra = value.mid(second + 1);
            value = value.left(second);
        }
        MakeInterimEntry(kind, name, date, value, contractId, mode, sessionId, extra, transaction);
    }
}

// Runs the procedure once for one entry, inside the transaction handed in, so committing is left
// to the caller.
void TFinanceModule::MakeInterimEntry(int kind, const QString &name, const QDate &date, const QString &value,
    int contractId, bool mode, int sessionId, const QString &extra, db::Transaction &transaction)
{
    // The last argument is left out of the call when there is no extra text, and the binding below
    // repeats that condition. Changing one without the other would leave a marker unbound or bind
    // one that is not in the SQL.
    const QString sql
        = QStringLiteral("EXECUTE PROCEDURE TEE_INTR_VP_KANNE(:KUUP, :NIMI, :VAARTUS, :LIIK, :LEPING_ID, "
                         ":TEE_KANNE, :AINULT_ARVUTA, :SESS_ID")
        + (extra.isEmpty() ? QString() : QStringLiteral(", :LISATEKST")) + QLatin1Char(')');
    dm->RunInOwnTransaction(sql, dm->dbFirma, &transaction, nullptr, [&](db::SqlStatement &s) {
        s.ParamByName(QStringLiteral("KUUP")).setAsDate(date);
        s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
        s.ParamByName(QStringLiteral("VAARTUS")).setAsString(value);
        s.ParamByName(QStringLiteral("LIIK")).setAsInteger(kind);
        s.ParamByName(QStringLiteral("LEPING_ID")).setAsInteger(contractId);
        // The two flags are always opposite: mode false sends 1 and 0, mode true sends 0 and 1.
        s.ParamByName(QStringLiteral("TEE_KANNE")).setAsInteger(mode ? 0 : 1);
        s.ParamByName(QStringLiteral("AINULT_ARVUTA")).setAsInteger(mode ? 1 : 0);
        if (sessionId > 0)
            s.ParamByName(QStringLiteral("SESS_ID")).setAsInteger(sessionId);
        else
            s.ParamByName(QStringLiteral("SESS_ID")).Clear();
        if (!extra.isEmpty()) s.ParamByName(QStringLiteral("LISATEKST")).setAsString(extra);
    });
}

// --- EEK -> EUR changeover ---------------------------------------------------------------

void TFinanceModule::CheckChangeoverArgs(const QString &replaced, const QString &replacing, const QDate &date)
{
    // The codes must match exactly, so "eur" or a code with blanks is refused, as is a null date
    // further down. The three public changeover methods below call this before touching a
    // database.
    if (replaced != QLatin1String("EEK") || replacing != QLatin1String("EUR"))
        throw EAppError(QStringLiteral("Ainult EEK->EUR on toetatud"));
    if (date != ChangeoverDay) throw EAppError(QStringLiteral("EEK->EUR ülemineku kuupäev on 1.1.2011"));
}

namespace
{

// The procedures' arguments 1 to 14: the filter, then the cash account and
// the rounding gain and loss accounts of the chart. Every typed value is
// bound; numbers are converted and checked first.
struct ChangeoverArgs {
    // The element at index i is bound to :P(i+1), so the order must follow the procedures'
    // parameter lists.
    QList<QVariant> values;

    // Throws when a rounding account is blank or a numeric filter is not a whole number, which
    // happens before any procedure is called. The cash account may be blank and is then passed as
    // null.
    ChangeoverArgs(TdmTolvarMainData &dm, const TFinanceModule::TChangeoverFilter &f)
    {
        const QString gain
            = dm.Params->GetYldParam(QStringLiteral("KORR_YMARD_TULUKONTO"), dm.ChartId).trimmed();
        const QString loss
            = dm.Params->GetYldParam(QStringLiteral("KORR_YMARD_KULUKONTO"), dm.ChartId).trimmed();
        const QString cash = dm.Params->GetYldParam(QStringLiteral("SULARAHA_KONTO"), dm.ChartId).trimmed();
        if (gain.isEmpty())
            throw EAppError(replacePercentS(
                _(QStringLiteral("Parameeter %s väärtustamata")), QStringLiteral("KORR_YMARD_TULUKONTO")));
        if (loss.isEmpty())
            throw EAppError(replacePercentS(
                QStringLiteral("Parameeter %s väärtustamata"), QStringLiteral("KORR_YMARD_KULUKONTO")));
        values = { textFilter(f.Account), integerFilter(f.SubAccount), integerFilter(f.ReferenceId),
            textFilter(f.VatCode), textFilter(f.CountryCode), integerFilter(f.ContractId),
            integerFilter(f.ProjectId), textFilter(f.StatePartner), textFilter(f.StateActivity),
            textFilter(f.StateSource), textFilter(f.StateCashFlow), textFilter(cash), QVariant(gain),
            QVariant(loss) };
    }

    // Builds one marker per value present at this moment, for example "(:P1, :P2)" for two values.
    // Extra arguments must therefore be appended before the call text is made.
    QString call(const QString &procedure) const
    {
        QStringList markers;
        for (int i = 1; i <= values.size(); ++i)
            markers << QStringLiteral(":P%1").arg(i);
        return QStringLiteral("EXECUTE PROCEDURE %1(%2)").arg(procedure, markers.join(QStringLiteral(", ")));
    }

    void bind(db::SqlStatement &s) const
    {
        for (int i = 0; i < values.size(); ++i) {
            db::Param &p = s.ParamByName(QStringLiteral("P%1").arg(i + 1));
            if (values.at(i).isValid())
                p.setValue(values.at(i));
            else
                p.Clear();
        }
    }
};

} // namespace

// Uses the 14 common arguments plus two flags: deletePrevious true with computeNew false sends
// :P15 = 1 and :P16 = 0.
void TFinanceModule::MakeCurrencyChangeoverEntries(const QString &replaced, const QString &replacing,
    const QDate &date, const TChangeoverFilter &filter, bool deletePrevious, bool computeNew)
{
    CheckChangeoverArgs(replaced, replacing, date);
    ChangeoverArgs args(*dm, filter);
    args.values << (deletePrevious ? 1 : 0) << (computeNew ? 1 : 0);
    dm->RunInOwnTransaction(args.call(QStringLiteral("TEE_SALDO_VAL_KORR_KANDED")), dm->dbFirma, nullptr,
        nullptr, [&](db::SqlStatement &s) { args.bind(s); });
}

// Takes the same 14 arguments but no flags, so args can stay const here.
void TFinanceModule::ConvertFutureEntries(
    const QString &replaced, const QString &replacing, const QDate &date, const TChangeoverFilter &filter)
{
    CheckChangeoverArgs(replaced, replacing, date);
    const ChangeoverArgs args(*dm, filter);
    dm->RunInOwnTransaction(args.call(QStringLiteral("TULEVIKU_KANDED_VAL_YLEMINEK")), dm->dbFirma, nullptr,
        nullptr, [&](db::SqlStatement &s) { args.bind(s); });
}

// Works on the common database, where the company's row is found by its trimmed code. Neither of
// the two methods above calls it, so the mark is a separate step for the caller.
void TFinanceModule::MarkChangeoverDone(const QString &replaced, const QString &replacing, const QDate &date)
{
    CheckChangeoverArgs(replaced, replacing, date);
    // 'NOW' is a Firebird date literal, so the time stored is the database server's and not this
    // computer's.
    dm->RunInOwnTransaction(
        QStringLiteral("UPDATE FIRMAD_VIEW SET EUR_KONV_TEHTUD = 'NOW' where FIR_KOOD = :FIR_KOOD"),
        dm->dbMainData, nullptr, nullptr, [&](db::SqlStatement &s) {
            s.ParamByName(QStringLiteral("FIR_KOOD")).setAsString(dm->CompanyCode.trimmed());
        });
}
