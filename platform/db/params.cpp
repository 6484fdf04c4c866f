/*
 * Converts parameter values between the types callers ask for, keeps a statement's parameter list,
 * and rewrites SQL with named markers into SQL with "?" markers. The As... readers turn a null
 * into zero or an empty value and raise through one shared helper when a value does not convert.
 * parseParams walks the text once, letting fb::skipQuoted pass over literals and comments so that
 * a colon inside them is no marker. Its distinct names have the form Params::reset takes, and both
 * compare names without regard to case.
 */
#include "platform/db/params.h"

#include "platform/db/fbutil.h"
#include "platform/rtl/datetime.h"

#include <QLocale>
#include <cmath>

namespace db
{

namespace
{

// Declared as not returning, so AsDate and AsDateTime can end on this call without a return value.
[[noreturn]] void mismatch(const QString &name, const QVariant &v, const char *type)
{
    // The arguments are filled in by one call, so a "%1" inside the value itself is shown as it is
    // and not replaced.
    throw DbError(QStringLiteral("Parameter %1: value \"%2\" cannot be converted to %3")
                      .arg(name, v.toString(), QLatin1String(type)));
}

// Numbers typed by people may use a decimal comma.
double textToDouble(const QString &text, bool *ok)
{
    // The text is tried as it stands first, and commas become points only when that fails: "1,5"
    // gives 1.5. A text with both signs, such as "1.234,5", becomes "1.234.5" and still leaves ok
    // false.
    QString t = text.trimmed();
    double v = t.toDouble(ok);
    if (!*ok) {
        t.replace(QLatin1Char(','), QLatin1Char('.'));
        v = t.toDouble(ok);
    }
    return v;
}

} // namespace

int Param::AsInteger() const
{
    // Reads the wide value first and then checks the range, so 2147483648 raises instead of
    // wrapping to a negative number.
    const qint64 v = AsLargeInt();
    if (v < INT_MIN || v > INT_MAX) mismatch(m_name, m_value, "an integer");
    return int(v);
}

qint64 Param::AsLargeInt() const
{
    if (IsNull()) return 0;
    bool ok = false;
    switch (m_value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: {
        const double d = m_value.toDouble();
        // The limit lies just under 2^63 (about 9.223e18), so llround cannot overflow. Halves
        // round away from zero: 2.5 gives 3 and -2.5 gives -3.
        if (!std::isfinite(d) || std::fabs(d) > 9.2e18) mismatch(m_name, m_value, "an integer");
        return qint64(std::llround(d));
    }
    case QMetaType::QString: {
        const QString t = m_value.toString().trimmed();
        // Whole numbers are read without passing through double, which would lose digits above
        // 2^53. Only other forms take the detour: "2,5" becomes 2.5 and then 3.
        qint64 v = t.toLongLong(&ok);
        if (!ok) {
            const double d = textToDouble(t, &ok);
            if (ok && std::isfinite(d) && std::fabs(d) < 9.2e18)
                v = qint64(std::llround(d));
            else
                ok = false;
        }
        if (!ok) mismatch(m_name, m_value, "an integer");
        return v;
    }
    case QMetaType::Bool:
        return m_value.toBool() ? 1 : 0;
    default: {
        const qint64 v = m_value.toLongLong(&ok);
        if (!ok) mismatch(m_name, m_value, "an integer");
        return v;
    }
    }
}

double Param::AsFloat() const
{
    if (IsNull()) return 0;
    bool ok = false;
    double v = m_value.typeId() == QMetaType::QString ? textToDouble(m_value.toString(), &ok)
                                                      : m_value.toDouble(&ok);
    if (!ok) mismatch(m_name, m_value, "a number");
    return v;
}

QString Param::AsString() const
{
    if (IsNull()) return QString();
    if (m_value.typeId() == QMetaType::QDate) return m_value.toDate().toString(QStringLiteral("dd.MM.yyyy"));
    if (m_value.typeId() == QMetaType::QByteArray) return QString::fromUtf8(m_value.toByteArray());
    return m_value.toString();
}

QDate Param::AsDate() const
{
    if (IsNull()) return QDate();
    switch (m_value.typeId()) {
    case QMetaType::QDate:
        return m_value.toDate();
    case QMetaType::QDateTime:
        return m_value.toDateTime().date();
    case QMetaType::QString:
        if (const QDate d = rtl::dateFromText(m_value.toString()); d.isValid()) return d;
        // Text that is no date falls through to the same error as an unsuitable type.
        break;
    default:
        break;
    }
    mismatch(m_name, m_value, "a date");
}

QDateTime Param::AsDateTime() const
{
    if (IsNull()) return QDateTime();
    switch (m_value.typeId()) {
    case QMetaType::QDateTime:
        return m_value.toDateTime();
    case QMetaType::QDate:
        // A date becomes its first moment in local time, which is not 00:00 on a day whose clock
        // change skips midnight.
        return m_value.toDate().startOfDay();
    case QMetaType::QString:
        if (const QDateTime dt = rtl::dateTimeFromText(m_value.toString()); dt.isValid()) return dt;
        break;
    default:
        break;
    }
    mismatch(m_name, m_value, "a timestamp");
}

QByteArray Param::AsBytes() const
{
    if (IsNull()) return QByteArray();
    if (m_value.typeId() == QMetaType::QByteArray) return m_value.toByteArray();
    return m_value.toString().toUtf8();
}

// --- Params

Param &Params::operator[](int i)
{
    if (i < 0 || i >= Count()) throw DbError(QStringLiteral("Parameter index %1 out of range").arg(i));
    return m_items[size_t(i)];
}

const Param &Params::operator[](int i) const
{
    // The cast lets one lookup serve both forms; the body it reaches changes nothing.
    return const_cast<Params *>(this)->operator[](i);
}

// Returns null when no name matches. The pointer leads into the vector, so it must not be kept
// across reset, which replaces the elements.
Param *Params::FindParam(const QString &name)
{
    // Names of other lengths never match (the case folding keeps the
    // length), and most of a statement's parameters are of other lengths.
    for (Param &p : m_items)
        if (p.Name().size() == name.size() && p.Name().compare(name, Qt::CaseInsensitive) == 0) return &p;
    return nullptr;
}

const Param *Params::FindParam(const QString &name) const
{
    return const_cast<Params *>(this)->FindParam(name);
}

Param &Params::ParamByName(const QString &name)
{
    Param *p = FindParam(name);
    if (!p) throw DbError(QStringLiteral("Parameter %1 not found").arg(name));
    return *p;
}

const Param &Params::ParamByName(const QString &name) const
{
    return const_cast<Params *>(this)->ParamByName(name);
}

QStringList Params::names() const
{
    QStringList out;
    for (const Param &p : m_items)
        out << p.Name();
    return out;
}

// The new list is built aside because FindParam still has to read the old values from m_items. Of
// names that differ only in case the first spelling stays: "ID", "id" gives one parameter ID. A
// name not known before starts as null.
void Params::reset(const QStringList &names)
{
    std::vector<Param> items;
    items.reserve(size_t(names.size()));
    for (const QString &n : names) {
        bool dup = false;
        for (const Param &p : items)
            if (p.Name().compare(n, Qt::CaseInsensitive) == 0) dup = true;
        if (dup) continue;
        Param p(n);
        if (const Param *old = FindParam(n)) p.setValue(old->Value());
        items.push_back(std::move(p));
    }
    m_items = std::move(items);
}

void Params::clearValues()
{
    for (Param &p : m_items)
        p.Clear();
}

// --- parsing

namespace
{

bool isIdentStart(QChar c)
{
    return c.isLetter() || c == QLatin1Char('_');
}

bool isIdentPart(QChar c)
{
    return c.isLetterOrNumber() || c == QLatin1Char('_') || c == QLatin1Char('$');
}

QChar closingQuote(QChar open)
{
    switch (open.unicode()) {
    case '(':
        return QLatin1Char(')');
    case '[':
        return QLatin1Char(']');
    case '{':
        return QLatin1Char('}');
    case '<':
        return QLatin1Char('>');
    default:
        return open;
    }
}

} // namespace

namespace fb
{

// Returns the length of the literal, quoted name or comment that starts at i, or 0 when none does;
// i must be inside the text. An unclosed one reaches to the end of the text.
int skipQuoted(const QString &s, int i)
{
    const int n = int(s.size());
    const QChar c = s[i];
    if (c == QLatin1Char('\'') || c == QLatin1Char('"')) {
        int j = i + 1;
        while (j < n) {
            if (s[j] == c) {
                // Both quotes are stepped over together, so 'it''s' is one literal of length 7 and
                // does not end at its third quote.
                if (j + 1 < n && s[j + 1] == c) { // doubled quote
                    j += 2;
                    continue;
                }
                return j + 1 - i;
            }
            ++j;
        }
        return n - i;
    }
    // In q'[it's]' the inner quote does not close the literal; only "]" followed by a quote does,
    // giving length 9. The check of the character before keeps the last letter of an identifier
    // ending in q from being taken as the opener.
    if ((c == QLatin1Char('q') || c == QLatin1Char('Q')) && i + 2 < n && s[i + 1] == QLatin1Char('\'')
        && (i == 0 || !isIdentPart(s[i - 1]))) {
        const QChar close = closingQuote(s[i + 2]);
        int j = i + 3;
        while (j + 1 < n && !(s[j] == close && s[j + 1] == QLatin1Char('\'')))
            ++j;
        // Without a closing pair the loop stops near the end and j + 2 may pass it, hence the cap
        // at n.
        return qMin(n, j + 2) - i;
    }
    if (c == QLatin1Char('-') && i + 1 < n && s[i + 1] == QLatin1Char('-')) {
        int j = i + 2;
        while (j < n && s[j] != QLatin1Char('\n'))
            ++j;
        // The line break is left out of the length and is copied later as ordinary text.
        return j - i;
    }
    if (c == QLatin1Char('/') && i + 1 < n && s[i + 1] == QLatin1Char('*')) {
        const int end = int(s.indexOf(QLatin1String("*/"), i + 2));
        return (end < 0 ? n : end + 2) - i;
    }
    return 0;
}

} // namespace fb

namespace
{

// The characters fb::skipQuoted or a parameter may start at; any other
// character is the statement's own text.
bool opensSqlPart(QChar c)
{
    // Each character that skipQuoted tests for must be listed here; otherwise parseParams would
    // copy past the start of a literal and could take a colon inside it for a parameter.
    return c == QLatin1Char('\'') || c == QLatin1Char('"') || c == QLatin1Char('q') || c == QLatin1Char('Q')
        || c == QLatin1Char('-') || c == QLatin1Char('/') || c == QLatin1Char(':');
}

} // namespace

// For "A = :ID or B = :id" the result is "A = ? or B = ?", with positions ID, id and names ID.
ParsedSql parseParams(const QString &sql)
{
    ParsedSql out;
    out.sql.reserve(sql.size());
    const int n = int(sql.size());
    int i = 0;
    while (i < n) {
        // The whole text is passed with an index, not a slice, because the test for a q literal
        // looks at the character before it.
        if (const int q = fb::skipQuoted(sql, i)) {
            out.sql += QStringView(sql).mid(i, q);
            i += q;
            continue;
        }
        const QChar c = sql[i];
        if (c == QLatin1Char(':')) {
            if (i + 1 < n && sql[i + 1] == QLatin1Char(':')) {
                out.sql += QLatin1String("::");
                i += 2;
                continue;
            }
            QString name;
            int j = i + 1;
            if (j < n && sql[j] == QLatin1Char('"')) {
                const int q = fb::skipQuoted(sql, j);
                // Drops the outer quotes and turns each doubled quote inside the name into one.
                name = sql.mid(j + 1, q - 2).replace(QStringLiteral("\"\""), QStringLiteral("\""));
                j += q;
            } else {
                while (j < n && isIdentPart(sql[j]))
                    ++j;
                // A name cannot begin with a digit, so the colon in "[1:5]" stays text. The length
                // test comes first and keeps sql[i + 1] inside the string.
                if (j > i + 1 && isIdentStart(sql[i + 1])) name = sql.mid(i + 1, j - i - 1);
            }
            if (name.isEmpty()) {
                // Only the colon is consumed; what follows it is scanned again and may open a
                // literal of its own.
                out.sql += c;
                ++i;
                continue;
            }
            out.sql += QLatin1Char('?');
            out.positions << name;
            bool seen = false;
            for (const QString &x : std::as_const(out.names))
                if (x.compare(name, Qt::CaseInsensitive) == 0) seen = true;
            if (!seen) out.names << name;
            i = j;
            continue;
        }
        // Up to the next character that may open a literal, a comment or a
        // parameter, the text is copied as it stands.
        int j = i + 1;
        while (j < n && !opensSqlPart(sql[j]))
            ++j;
        out.sql += QStringView(sql).mid(i, j - i);
        i = j;
    }
    return out;
}

QString DateLiteral(const QDate &date)
{
    // The word stands without quotes, so it suits an assigned value; a comparison "= NULL" is true
    // for no row.
    if (!date.isValid()) return QStringLiteral("NULL");
    return QLatin1Char('\'') + date.toString(QStringLiteral("dd.MM.yyyy")) + QLatin1Char('\'');
}

QString QuoteLiteral(const QString &text)
{
    QString quoted = text;
    // Inner quotes are doubled before the outer ones are added, which would otherwise be doubled
    // too. An empty or null text gives '' and not NULL.
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

} // namespace db
