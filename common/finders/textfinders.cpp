/*
 * Turns typed texts, outside codes and bank account numbers into database keys and names. The
 * finders for typed texts first put their rules into one query for uniqueTextKey and open a
 * chooser list when no single key answers; FindAllkontoKontota and FindPartner go to their lists
 * at once, and the GetR methods read one row by its code through readCodeRow. The queries share
 * the scratch statement quKavalOtsija, so a row must be read before another finder runs. Typed
 * texts enter the SQL as parameters cast by textFinderParam.
 */
#include "common/dbcore/country.h"
#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/helperfun.h"
#include "platform/db/params.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"

#include <algorithm>
#include <optional>

namespace
{

// Closes the scratch statement however a text finder leaves.
struct CloseTextFinder {
    // A reference to the shared statement; the guard closes it but does not own it.
    db::SqlStatement &sql;
    ~CloseTextFinder() { sql.Close(); }
};

// Bank files write account numbers without the grouping blanks people type.
QString importedAccountNumber(const QString &text)
{
    // Plain and no-break blanks both go: "EE12 3456" becomes "EE123456". The case of letters stays
    // as it is.
    QString number = text;
    number.remove(QLatin1Char(' '));
    number.remove(QChar(0x00A0));
    return number;
}

// A typed text as a parameter of its own length: compared with a column
// directly it would take the column's size, and a text longer than the
// column would fail the statement instead of matching nothing.
QString textFinderParam(const QString &name, const QString &text)
{
    // The size counts UTF-16 units, never fewer than the characters, so the text fits its own
    // cast. An empty text still gets length 1, as VARCHAR(0) is not valid, and 8191 characters of
    // four bytes each are 32764 bytes, within Firebird's limit of 32765. The text "abc" gives
    // CAST(:TEKST AS VARCHAR(3) CHARACTER SET UTF8).
    const qsizetype length = std::clamp<qsizetype>(text.size(), 1, 8191);
    return QStringLiteral("CAST(:%1 AS VARCHAR(%2) CHARACTER SET UTF8)").arg(name).arg(length);
}

// A text of digits that may name a row by a number; none for other texts
// and for numbers no integer column holds.
std::optional<qint64> textFinderNumber(const QString &text)
{
    // toLongLong alone would also accept a sign, as in "-5", so the digits are checked first. A
    // number above 9223372036854775807 fails the conversion and is then tried only as text.
    if (text.isEmpty() || !IsDigitsOnly(text)) return std::nullopt;
    bool ok = false;
    const qint64 number = text.toLongLong(&ok);
    if (!ok) return std::nullopt;
    return number;
}

} // namespace

// --- the common steps ---------------------------------------------------------------------

QString TdmOtsija::uniqueTextKey(const QString &sql, db::Transaction *transaction,
    const std::function<void(db::SqlStatement &)> &bind, QString *second)
{
    // Without a transaction from the caller the query runs in Main->trBuild, which is started if
    // needed and left running.
    db::Transaction &tr = transaction ? *transaction : Main->trBuild;
    tr.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&tr);
    CloseTextFinder closing { quKavalOtsija };
    // The text must be set before bind runs, since the parameters bind looks up come from it.
    setScratchSql(sql);
    bind(quKavalOtsija);
    quKavalOtsija.ExecQuery();
    QString key;
    QString secondValue;
    // Several rows are fine as long as they carry the same key: 5 and 5 give "5", while 5 and 7
    // give an empty string. An empty result therefore means either nothing or too much, and the
    // callers open their list in both cases.
    for (bool first = true; !quKavalOtsija.Eof(); first = false) {
        const QString rowKey = quKavalOtsija.IsNull(0) ? QString() : quKavalOtsija.AsString(0).trimmed();
        if (first) {
            key = rowKey;
            if (second && !quKavalOtsija.IsNull(1)) secondValue = quKavalOtsija.AsString(1).trimmed();
        } else if (rowKey != key) {
            // Two rows answer the text: the user chooses.
            return QString();
        }
        quKavalOtsija.Next();
    }
    // Written only after all rows agree, so an ambiguous text leaves the caller's variable alone.
    // The value is that of the first row.
    if (second) *second = secondValue;
    return key;
}

// The sql must end right after the equals sign of the code comparison, because the cast parameter
// is appended to it. Only the first row is read. Without a row the callback does not run, so the
// caller's outputs keep their values and the result is false.
bool TdmOtsija::readCodeRow(const QString &sql, const QString &code, db::Transaction &transaction,
    const std::function<void(db::SqlStatement &)> &read)
{
    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseTextFinder closing { quKavalOtsija };
    setScratchSql(sql + textFinderParam(QStringLiteral("KOOD"), code));
    quKavalOtsija.ParamByName(QStringLiteral("KOOD")).setAsString(code);
    quKavalOtsija.ExecQuery();
    if (quKavalOtsija.Eof()) return false;
    // The callback gets the open statement on its row and must copy what it needs; the statement
    // closes on return.
    read(quKavalOtsija);
    return true;
}

// --- find or choose -----------------------------------------------------------------------

QString TdmOtsija::FindValuuta(const QString &text, db::Transaction *transaction)
{
    const QString typed = text.trimmed();
    // An empty text skips the query and goes straight to the list. The list receives the text as
    // typed, not trimmed.
    if (!typed.isEmpty()) {
        const QString param = textFinderParam(QStringLiteral("TEKST"), typed);
        // Both halves use the same named parameter, bound once. UNION drops repeated rows, so a
        // currency found by code and by name still gives one key.
        const QString key
            = uniqueTextKey(QStringLiteral("SELECT VAL_KOOD FROM VALUUTAD WHERE VAL_KOOD = %1\n"
                                           "UNION SELECT VAL_KOOD FROM VALUUTAD WHERE NIMI = %1")
                                .arg(param),
                transaction,
                [&](db::SqlStatement &s) { s.ParamByName(QStringLiteral("TEKST")).setAsString(typed); });
        if (!key.isEmpty()) return key;
    }
    finders::TChooserCall call;
    call.text = text;
    call.transaction = transaction;
    return finders::RunChooser(4, call).trimmed();
}

// Digits are tried as KM_ID and as MAAR, and any text as KOOD and NIMI regardless of case. All
// rules run in one query with equal weight: if "20" is the KM_ID of one row and the MAAR of
// another, neither wins and the list opens. When code is given it receives the KOOD of the row, or
// is cleared when nothing is found or chosen.
QString TdmOtsija::FindKMMaar(const QString &text, db::Transaction *transaction, bool byCode, QString *code)
{
    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        const std::optional<qint64> number = textFinderNumber(typed);
        // KOOD is selected only when the caller wants it; uniqueTextKey reads a second column only
        // when given somewhere to put it.
        const QString columns = code ? QStringLiteral("KM_ID, KOOD") : QStringLiteral("KM_ID");
        const QString collate = GetCollateClause(&quKavalOtsija);
        const QString param = textFinderParam(QStringLiteral("TEKST"), typed);
        QStringList rules;
        if (number) {
            rules << QStringLiteral("SELECT %1 FROM KM_MAARAD WHERE KM_ID = CAST(:NR AS BIGINT)").arg(columns)
                  << QStringLiteral("SELECT %1 FROM KM_MAARAD WHERE MAAR = CAST(:NR AS BIGINT)").arg(columns);
        }
        for (const char *column : { "KOOD", "NIMI" }) {
            const QString compared = collate.isEmpty() ? QLatin1String(column)
                                                       : QLatin1String(column) + QLatin1Char(' ') + collate;
            rules << QStringLiteral("SELECT %1 FROM KM_MAARAD WHERE UPPER(%2) = UPPER(%3)")
                         .arg(columns, compared, param);
        }
        QString foundCode;
        const QString key = uniqueTextKey(
            rules.join(QStringLiteral("\nUNION ")), transaction,
            [&](db::SqlStatement &s) {
                // The NR parameter is in the text only when the number rules were added, so it is
                // bound under the same condition.
                if (number) s.ParamByName(QStringLiteral("NR")).setAsLargeInt(*number);
                s.ParamByName(QStringLiteral("TEKST")).setAsString(typed);
            },
            code ? &foundCode : nullptr);
        if (!key.isEmpty()) {
            if (code) *code = foundCode;
            return key;
        }
    }
    // Cleared before the list opens, so a cancelled choice does not leave an old code beside an
    // empty key.
    if (code) code->clear();
    finders::TChooserCall call;
    call.text = text;
    call.transaction = transaction;
    call.byCode = byCode;
    const QString key = finders::RunChooser(12, call).trimmed();
    if (code && !key.isEmpty()) *code = call.name;
    return key;
}

// Each rule also compares PART_ID, so the same address at another partner cannot answer. The texts
// are compared without UPPER, unlike in FindKMMaar, which leaves upper and lower case to the
// columns' own collation.
QString TdmOtsija::FindPartneriKoht(
    const QString &text, db::Transaction *transaction, int partnerId, const QString &partnerName)
{
    const QString typed = text.trimmed();
    if (!typed.isEmpty()) {
        const std::optional<qint64> number = textFinderNumber(typed);
        const QString param = textFinderParam(QStringLiteral("TEKST"), typed);
        QStringList rules;
        if (number)
            rules << QStringLiteral("SELECT PART_KOHT_ID FROM PARTNER_KOHT WHERE PART_KOHT_ID = "
                                    "CAST(:NR AS BIGINT) AND PART_ID = :PART_ID");
        for (const char *column : { "AADR", "POSTAADR", "NIMI" })
            rules << QStringLiteral(
                "SELECT PART_KOHT_ID FROM PARTNER_KOHT WHERE %1 = %2 AND PART_ID = :PART_ID")
                         .arg(QLatin1String(column), param);
        const QString key
            = uniqueTextKey(rules.join(QStringLiteral("\nUNION ")), transaction, [&](db::SqlStatement &s) {
                  if (number) s.ParamByName(QStringLiteral("NR")).setAsLargeInt(*number);
                  s.ParamByName(QStringLiteral("TEKST")).setAsString(typed);
                  s.ParamByName(QStringLiteral("PART_ID")).setAsInteger(partnerId);
              });
        if (!key.isEmpty()) return key;
    }
    finders::TChooserCall call;
    call.text = text;
    call.transaction = transaction;
    // The list is given the same partner as the query, by id and by name.
    call.intKey = partnerId;
    call.secondKey = partnerName;
    return finders::RunChooser(18, call).trimmed();
}

// --- by outside keys ----------------------------------------------------------------------

int TdmOtsija::FindPartnerByExtID(const QString &text, db::Transaction &transaction, bool byExtId)
{
    // The text is compared as given, without trimming, against one of two fixed columns. The
    // result is 0 when no row matches, and the first row's id when several do.
    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseTextFinder closing { quKavalOtsija };
    setScratchSql(QStringLiteral("select PART_ID from PARTNER where %1 = %2")
                      .arg(byExtId ? QStringLiteral("EXT_PART_ID") : QStringLiteral("KOOD"),
                          textFinderParam(QStringLiteral("TEKST"), text)));
    quKavalOtsija.ParamByName(QStringLiteral("TEKST")).setAsString(text);
    quKavalOtsija.ExecQuery();
    return quKavalOtsija.Eof() || quKavalOtsija.IsNull(0) ? 0 : quKavalOtsija.AsInteger(0);
}

// Returns the PANK_ID, or 0 when neither form is known. "ABCDEE22" is also searched as
// "ABCDEE22XXX" and the other way round; a code with another branch ending, or of another length,
// is searched only as it stands.
int TdmOtsija::FindPankByBIC(const QString &bic, db::Transaction &transaction)
{
    // Banks give their BIC with or without the branch code of the head
    // office; a bank file and the register need not agree.
    QString other;
    if (bic.size() == 11 && bic.mid(8) == QLatin1String("XXX"))
        other = bic.left(8);
    else if (bic.size() == 8)
        other = bic + QStringLiteral("XXX");

    transaction.ensureStarted();
    quKavalOtsija.Close();
    quKavalOtsija.setTransaction(&transaction);
    CloseTextFinder closing { quKavalOtsija };
    QString sql = QStringLiteral("SELECT PANK_ID FROM PANGAD WHERE BIC = ")
        + textFinderParam(QStringLiteral("BIC"), bic);
    if (!other.isEmpty())
        sql += QStringLiteral(" OR BIC = ") + textFinderParam(QStringLiteral("BIC2"), other);
    setScratchSql(sql);
    quKavalOtsija.ParamByName(QStringLiteral("BIC")).setAsString(bic);
    // BIC2 exists in the statement only when the second form was added above.
    if (!other.isEmpty()) quKavalOtsija.ParamByName(QStringLiteral("BIC2")).setAsString(other);
    quKavalOtsija.ExecQuery();
    return quKavalOtsija.Eof() || quKavalOtsija.IsNull(0) ? 0 : quKavalOtsija.AsInteger(0);
}

// Returns the PKONTO_ID of the own account that carries the number, 0 when none. With allowChoose
// the user is asked until an account answers or the list is left without a choice. The bank's name
// is written only when an account is found.
int TdmOtsija::FindOmaPangaKontoImp(
    const QString &number, db::Transaction &transaction, QString *bankName, bool allowChoose)
{
    const QString imported = importedAccountNumber(number);
    // One own account, by its id when given, whose imported number or IBAN
    // is the bank file's; 0 when none.
    const auto findImported = [&](int ownAccount) {
        transaction.ensureStarted();
        quKavalOtsija.Close();
        quKavalOtsija.setTransaction(&transaction);
        CloseTextFinder closing { quKavalOtsija };
        const QString param = textFinderParam(QStringLiteral("NR_IMP"), imported);
        // An ownAccount of 0 makes the last condition true for every row, so all own accounts are
        // searched; another value limits the search to that account. The left join keeps an
        // account whose bank row is missing.
        setScratchSql(QStringLiteral("select PANGAKONTOD.PKONTO_ID, PANGAD.PANGA_NIMI from PANGAKONTOD "
                                     "left join PANGAD on PANGAD.PANK_ID = PANGAKONTOD.PANK_ID where "
                                     "(PANGAKONTOD.PKONTO_NR_IMP = %1 or PANGAKONTOD.IBAN_IMP = %1) "
                                     "and (:PKONTO_ID = 0 or PANGAKONTOD.PKONTO_ID = :PKONTO_ID)")
                          .arg(param));
        quKavalOtsija.ParamByName(QStringLiteral("NR_IMP")).setAsString(imported);
        quKavalOtsija.ParamByName(QStringLiteral("PKONTO_ID")).setAsInteger(ownAccount);
        quKavalOtsija.ExecQuery();
        if (quKavalOtsija.Eof()) return 0;
        if (bankName) *bankName = quKavalOtsija.AsString(1).trimmed();
        return quKavalOtsija.AsInteger(0);
    };

    for (;;) {
        // Each round searches all accounts again before asking, so a number entered meanwhile on
        // an account other than the chosen one is found too.
        if (const int found = findImported(0); found != 0 || !allowChoose) return found;
        // The list lets the user enter the imported number on the right
        // account; it opens again until an account carries the number.
        int intKey = 0;
        QString name, extra1, extra2, extra3;
        const QString chosen = FindByKind(
            55, number, &transaction, intKey, name, true, false, extra1, extra2, extra3, nullptr, QString());
        // The way out for the user who gives up; without it the loop would open the list again.
        if (chosen.isEmpty()) return 0;
        bool ok = false;
        const int ownAccount = chosen.toInt(&ok);
        if (ok && ownAccount != 0) {
            // The choice alone is not enough, the account must carry the number by now. If account
            // 12 is chosen without it, findImported(12) gives 0 and the list opens again.
            if (const int found = findImported(ownAccount); found != 0) return found;
        }
    }
}

// --- lists that always open ---------------------------------------------------------------

QString TdmOtsija::FindAllkontoKontota(const QString &text, db::Transaction *transaction, QString *name)
{
    const auto &choose = finders::NamedChoosers().ChooseAllkontoKontota;
    if (!choose) finders::RaiseChooserNotAvailable(QStringLiteral("Allkontode koondotsing"));
    // The list shows the main data module's shared query; the next user
    // opens it anew.
    auto closeShared = rtl::onScopeExit([this] {
        if (Main->Finance) Main->Finance->quAllkontoKontota.Close();
    });
    const QString typed = text.trimmed();
    // The text goes to the list either as a number or as a name, with the other left empty: "1201"
    // is passed as the number, "Kask" as the name.
    const bool byNumber = !typed.isEmpty() && IsDigitsOnly(typed);
    QString number, chosenName;
    if (!choose(byNumber ? typed : QString(), byNumber ? QString() : typed, transaction, number, chosenName))
        return QString();
    if (name) *name = chosenName;
    return number.trimmed();
}

// Opens the list even when the text names one partner exactly. An empty key means no choice, and
// name and subAccount are then left as they were.
QString TdmOtsija::FindPartner(const QString &text, db::Transaction *transaction, const QString &account,
    QString &name, int *subAccount, bool replacing, bool readOnly)
{
    finders::TChooserCall call;
    call.text = text;
    call.transaction = transaction;
    call.contextKey = account;
    call.replacing = replacing;
    call.readOnly = readOnly;
    const QString key = finders::RunChooser(14, call).trimmed();
    if (key.isEmpty()) return key;
    name = call.name;
    // A text that is empty or not a number gives 0 here, as toInt does on failure.
    if (subAccount) *subAccount = call.extraOut1.trimmed().toInt();
    return key;
}

// --- state-accounting codes ---------------------------------------------------------------

bool TdmOtsija::GetRAllikasNimi(const QString &code, QString &name, db::Transaction &transaction)
{
    // The code is compared as given, without trimming. On false the name keeps its old value, so
    // the result has to be checked before the name is used; the two methods below work the same
    // way.
    return readCodeRow(QStringLiteral("SELECT R_ALLIKAS_NIMI FROM R_ALLIKAD WHERE R_ALLIKAS_KOOD = "), code,
        transaction, [&name](db::SqlStatement &s) { name = s.AsString(0); });
}

bool TdmOtsija::GetRTegevusalaNimi(const QString &code, QString &name, db::Transaction &transaction)
{
    return readCodeRow(
        QStringLiteral("SELECT R_TEGEVUSALA_NIMI FROM R_TEGEVUSALAD WHERE R_TEGEVUSALA_KOOD = "), code,
        transaction, [&name](db::SqlStatement &s) { name = s.AsString(0); });
}

bool TdmOtsija::GetRRahavooNimi(const QString &code, QString &name, db::Transaction &transaction)
{
    return readCodeRow(QStringLiteral("SELECT R_RAHAVOO_NIMI FROM R_RAHAVOO_KOODID WHERE R_RAHAVOO_KOOD = "),
        code, transaction, [&name](db::SqlStatement &s) { name = s.AsString(0); });
}

// All four outputs come from one row and stay unchanged when the code is unknown.
bool TdmOtsija::GetRTehPartnerData(const QString &code, QString &name, QString &regNr, QDate &validFrom,
    QDate &validTo, db::Transaction &transaction)
{
    return readCodeRow(QStringLiteral("SELECT R_TEH_PART_NIMI, R_TEH_PART_REGNR, R_TEH_PART_ALATES, "
                                      "R_TEH_PART_KUNI FROM R_TEH_PARTNERID WHERE R_TEH_PART_KOOD = "),
        code, transaction, [&](db::SqlStatement &s) {
            name = s.AsString(0);
            // A NULL registration number becomes an empty string and a NULL date an invalid QDate,
            // so values from an earlier call do not remain and a caller can test a date with
            // isValid().
            regNr = s.IsNull(1) ? QString() : s.AsString(1);
            validFrom = s.IsNull(2) ? QDate() : s.AsDate(2);
            validTo = s.IsNull(3) ? QDate() : s.AsDate(3);
        });
}
