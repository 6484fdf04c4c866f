/*
 * Carries a database failure as an exception and turns it into a sentence for the user, in
 * Estonian where a translation is known. The error keeps the message that grows with added
 * contexts apart from the core text it began with, because the translation matches patterns
 * against the bare core. From that core userText takes one of three routes: the lines of a raised
 * user exception, a sentence chosen by the server's code, or a table of the layer's own messages.
 * The field caption and then the contexts are put in last. The tests for a lost connection or a
 * lock conflict read the code alone, so added context does not change their answer.
 */
#include "platform/db/dberror.h"

#include <QRegularExpression>

#include <optional>
#include <vector>

namespace db
{

// The core starts equal to the message; the two part when withContext lengthens the message. The
// base class gets a UTF-8 copy for what(), while m_message keeps the text as a QString.
DbError::DbError(const QString &message, int sqlCode, long gdsCode)
    : std::runtime_error(message.toStdString())
    , m_message(message)
    , m_core(message)
    , m_sqlCode(sqlCode)
    , m_gdsCode(gdsCode)
{
}

// Changes this error in place and returns it, so the call can be chained. userText swaps the name
// for the caption only when both are non-empty.
DbError &DbError::aboutField(const QString &name, const QString &caption)
{
    m_fieldName = name;
    m_fieldCaption = caption;
    return *this;
}

// Builds a new error and leaves this one as it was. The outermost context comes first: "M" wrapped
// in "a" and then in "b" has the message "b: a: M", the contexts b, a and the core "M".
DbError DbError::withContext(const QString &context) const
{
    DbError e(context + QStringLiteral(": ") + m_message, m_sqlCode, m_gdsCode);
    e.m_contexts = m_contexts;
    e.m_contexts.prepend(context);
    // The constructor has just set the core to the lengthened message. Without this line the
    // anchored patterns would miss, and userText would show the context twice.
    e.m_core = m_core;
    e.m_fieldName = m_fieldName;
    e.m_fieldCaption = m_fieldCaption;
    return e;
}

namespace
{

constexpr int userExceptionSqlCode = -836;

// "exception N", "-NAME", "-text" (one or more lines), "-At trigger ...".
QString raisedLines(const QString &message)
{
    const QStringList lines = message.split(QLatin1Char('\n'));
    QStringList text;
    for (int i = 2; i < lines.size(); ++i) {
        // Only the first line of a text has the dash; its further lines come without one and are
        // taken whole. A single dash is cut, so a text that starts with its own dash keeps that
        // one.
        const QString line = lines.at(i).startsWith(QLatin1Char('-')) ? lines.at(i).mid(1) : lines.at(i);
        if (line.startsWith(QLatin1String("At "))) break;
        text << line;
    }
    // A message of fewer than three lines does not have this layout and is returned whole rather
    // than as nothing.
    return text.isEmpty() ? message : text.join(QLatin1Char('\n'));
}

// One message of the layer: the English form with %1.. where the layer puts
// values, and the Estonian form with the same markers. A field or a dataset
// named in the Estonian form stands in double quotes, which is where a
// field's caption replaces its name.
struct LayerText {
    // A marker is % and one digit. A number may stand once in an English form, since it becomes
    // the name of a capture group and a pattern refuses two groups of one name. The Estonian form
    // may leave a marker out, as the one for "'%1' is not a valid %2" does.
    const char *english;
    const char *estonian;
};

// More particular forms come before the general ones they would also match.
const LayerText layerTexts[] = {
    { "Transaction has no database", "Tehingul ei ole andmebaasiühendust" },
    { "Statement has no transaction", "Päringul ei ole tehingut" },
    { "Stored procedure has no transaction", "Protseduuril ei ole tehingut" },
    { "Transaction is not active", "Tehing ei ole alanud" },
    { "Transaction is already active", "Tehing on juba alanud" },
    { "Cannot change the database of an active transaction", "Alanud tehingu andmebaasi ei saa muuta" },
    { "Database name is empty", "Andmebaasi nimi on andmata" },
    { "Database %1 is not connected", "Andmebaasiga %1 ei ole ühendust" },
    { "Database %1 is already connected", "Andmebaasiga %1 on juba ühendus" },
    { "Database error %1", "Andmebaasi viga %1" },
    { "SQL text is empty", "SQL-lause on tühi" },
    { "Dataset not open", "Andmed ei ole avatud" },
    { "Cannot modify a read-only dataset", "Neid andmeid ei saa muuta" },
    { "Dataset not in edit or insert mode (field '%1')",
        "Andmed ei ole muutmisel ega lisamisel (väli \"%1\")" },
    { "Dataset not in edit or insert mode", "Andmed ei ole muutmisel ega lisamisel" },
    { "Cannot perform this operation on an empty dataset", "Tühjade andmetega ei saa seda teha" },
    { "The edited row is no longer in the table", "Muudetud rida ei ole enam tabelis" },
    { "No current row: the statement is closed or at its end", "Päringul ei ole jooksvat rida" },
    { "Field '%1' not found", "Välja \"%1\" ei leitud" },
    { "Field %1 not found", "Välja \"%1\" ei leitud" },
    { "Field index %1 out of range", "Välja järjekorranumber %1 on lubatust väljas" },
    { "Field '%1' must have a value", "Väli \"%1\" peab olema täidetud" },
    { "'%1' must have a value", "Väli \"%1\" peab olema täidetud" },
    { "Field '%1' cannot be modified", "Välja \"%1\" ei saa muuta" },
    { "Field '%1' cannot be set while the calculated fields are worked out",
        "Välja \"%1\" ei saa arvutatud väljade arvutamise ajal muuta" },
    { "Cannot add calculated field '%1' to an open dataset",
        "Avatud andmetele ei saa lisada arvutatud välja \"%1\"" },
    { "A calculated field needs a name and a type", "Arvutatud väljal peab olema nimi ja tüüp" },
    { "Calculated field '%1' is declared twice", "Arvutatud väli \"%1\" on kirjeldatud kaks korda" },
    { "Calculated field '%1' has the name of another field", "Arvutatud väljal \"%1\" on teise välja nimi" },
    { "Cannot access field '%1' as type %2", "Välja \"%1\" ei saa lugeda tüübina %2" },
    { "%1 is not a valid value for field '%2'. The allowed range is %3 to %4",
        "%1 ei sobi välja \"%2\" väärtuseks. Lubatud on %3 kuni %4" },
    { "Field %1: value %2 does not fit an integer", "Väli \"%1\": väärtus %2 ei mahu täisarvu" },
    { "'%1' is not a valid integer", "\"%1\" ei ole sobiv täisarv" },
    { "'%1' is not a valid floating point value", "\"%1\" ei ole sobiv arv" },
    { "'%1' is not a valid date and time", "\"%1\" ei ole sobiv kuupäev ja kellaaeg" },
    { "'%1' is not a valid date", "\"%1\" ei ole sobiv kuupäev" },
    { "'%1' is not a valid time", "\"%1\" ei ole sobiv kellaaeg" },
    { "'%1' is not a valid boolean value", "\"%1\" ei ole sobiv jah/ei väärtus" },
    { "'%1' is not a valid %2", "\"%1\" ei ole sobiv väärtus" },
    { "cannot convert a value of type %1", "tüübi %1 väärtust ei saa teisendada" },
    { "%1 is out of the integer range", "%1 ei mahu täisarvu" },
    { "Parameter %1 not found", "Parameetrit %1 ei leitud" },
    { "Parameter index %1 out of range", "Parameetri järjekorranumber %1 on lubatust väljas" },
    { "Parameter %1: value \"%2\" cannot be converted to %3",
        "Parameetri %1 väärtust \"%2\" ei saa teisendada tüübiks %3" },
    { "Parameter %1: value %2 is out of range", "Parameetri %1 väärtus %2 on lubatust väljas" },
    { "Stored procedure name is empty", "Protseduuri nimi on andmata" },
    { "Stored procedure %1 not found", "Protseduuri %1 ei leitud" },
    { "The dataset of a blob stream is gone; its bytes were not stored",
        "Andmed suleti enne salvestamist; välja sisu jäi salvestamata" },
    { "Cannot delete: the query has no delete statement", "Neid andmeid ei saa kustutada" },
    { "The statement returns no rows; run it with ExecSQL", "Päring ei anna ridu" },
};

struct CompiledText {
    QRegularExpression english;
    QString estonian;
};

// "Field '%1' not found" as ^Field '(.*)' not found$.
const std::vector<CompiledText> &compiledTexts()
{
    // Built at the first call and kept for the life of the program. The list keeps the order of
    // layerTexts, on which the choice between overlapping forms depends.
    static const std::vector<CompiledText> texts = [] {
        static const QRegularExpression marker(QStringLiteral("%(\\d)"));
        std::vector<CompiledText> list;
        for (const LayerText &t : layerTexts) {
            const QString english = QString::fromUtf8(t.english);
            QString pattern = QStringLiteral("^");
            qsizetype from = 0;
            for (auto it = marker.globalMatch(english); it.hasNext();) {
                const auto m = it.next();
                // The fixed text between markers is escaped, as some forms hold brackets or full
                // stops that a pattern would read as its own signs.
                pattern += QRegularExpression::escape(english.mid(from, m.capturedStart() - from));
                // Here arg fills in the marker's digit, so %2 becomes the group v2. Naming the
                // groups lets the Estonian form use the values in another order.
                pattern += QStringLiteral("(?<v%1>.*?)").arg(m.captured(1));
                from = m.capturedEnd();
            }
            pattern += QRegularExpression::escape(english.mid(from)) + QStringLiteral("$");
            // A value may run over several lines, so the dot has to match line breaks as well.
            list.push_back({ QRegularExpression(pattern, QRegularExpression::DotMatchesEverythingOption),
                QString::fromUtf8(t.estonian) });
        }
        return list;
    }();
    return texts;
}

// The first form that matches the whole message wins. An empty optional means that none did, which
// leaves the fallback to the caller.
std::optional<QString> matchLayerText(const QString &message)
{
    for (const CompiledText &t : compiledTexts()) {
        const QRegularExpressionMatch m = t.english.match(message);
        if (!m.hasMatch()) continue;
        // One pass, so that a value holding "%1" stays as it is.
        QString text;
        for (qsizetype i = 0; i < t.estonian.size(); ++i) {
            const QChar c = t.estonian.at(i);
            if (c == QLatin1Char('%') && i + 1 < t.estonian.size() && t.estonian.at(i + 1).isDigit()) {
                // The increment steps over the digit, so it is not copied after the value. "Field
                // 'X' not found" has v1 = X and gives: Välja "X" ei leitud.
                text += m.captured(QStringLiteral("v") + t.estonian.at(++i));
                continue;
            }
            text += c;
        }
        return text;
    }
    return std::nullopt;
}

// A dataset's name in front of its message ("quArve: ") says nothing to a user.
const QRegularExpression &datasetPrefix()
{
    // The colon must follow the identifier directly, so "Field X: value 5 does not fit an integer"
    // is not taken for a prefixed message: a space follows "Field".
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]*: "));
    return re;
}

// Gives an empty string when nothing matches, which the callers test for to leave a detail out.
// The dot stops at a line break here, unlike in the layer's patterns.
QString firstMatch(const QString &message, const char *pattern, int group = 1)
{
    const QRegularExpression re(QString::fromLatin1(pattern));
    const QRegularExpressionMatch m = re.match(message);
    return m.hasMatch() ? m.captured(group) : QString();
}

// A field's own message follows its name: "Field 'X': 'abc' is not a valid integer".
std::optional<QString> translatedLayerText(const QString &message)
{
    // Tried before the table, because the reason after the name is itself a layer message that can
    // be matched only once the head is off.
    static const QRegularExpression fieldHead(
        QStringLiteral("^Field '([^']*)': (.*)$"), QRegularExpression::DotMatchesEverythingOption);
    const QRegularExpressionMatch field = fieldHead.match(message);
    if (field.hasMatch()) {
        const std::optional<QString> inner = matchLayerText(field.captured(2));
        // An unknown reason stays in English behind the Estonian head. The name goes into double
        // quotes, where userText looks for it. Both values are filled in by one arg call, so a
        // "%2" inside the name is not replaced.
        return QStringLiteral("Väli \"%1\": %2").arg(field.captured(1), inner.value_or(field.captured(2)));
    }
    return matchLayerText(message);
}

} // namespace

QString EstonianLayerText(const QString &message)
{
    // The prefix is dropped only when the rest can be translated: "quArve: Dataset not open"
    // becomes "Andmed ei ole avatud". Otherwise the message is tried whole and, failing that,
    // returned unchanged with its prefix.
    const QRegularExpressionMatch prefix = datasetPrefix().match(message);
    if (prefix.hasMatch())
        if (std::optional<QString> text = translatedLayerText(message.mid(prefix.capturedLength())))
            return *text;
    return translatedLayerText(message).value_or(message);
}

// The code picks the sentence, and the names in it are dug out of the English message, so these
// patterns depend on the server's wording.
QString EstonianServerText(long gdsCode, const QString &message)
{
    // Where a constraint was broken, for whoever helps the user further.
    const QString table = firstMatch(message, "on table (\"[^\"]*\")");
    // The quotes are part of the captured group and are shown as they came.
    const QString constraint = firstMatch(message, "constraint (\"[^\"]*\")");
    const QString key = firstMatch(message, "Problematic key value is (.*)").trimmed();
    const QString keyLine = key.isEmpty() ? QString() : QStringLiteral("\nVõti: %1").arg(key);
    QStringList where;
    if (!table.isEmpty()) where << QStringLiteral("tabel %1").arg(table);
    if (!constraint.isEmpty()) where << QStringLiteral("piirang %1").arg(constraint);
    // Table "A" and constraint "B" give (tabel "A", piirang "B"). With one of them missing there
    // is no stray comma, and with both missing there are no brackets.
    const QString inBrackets
        = where.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(where.join(QStringLiteral(", ")));
    switch (gdsCode) {
    case gds::unique_key:
        // The key line is added after arg has run, so a "%1" inside a key value stays as it is.
        return QStringLiteral("Selline kirje on juba olemas%1.").arg(inBrackets) + keyLine;
    case gds::foreign_key:
        // One code covers both directions: a row that others still refer to, and a row that refers
        // to one that does not exist. Only the message tells them apart.
        if (message.contains(QLatin1String("references are present")))
            return QStringLiteral("Kirjet ei saa kustutada ega muuta, sest sellele viitavad teised kirjed%1.")
                       .arg(inBrackets)
                + keyLine;
        return QStringLiteral("Viidatud kirjet ei ole olemas%1.").arg(inBrackets) + keyLine;
    case gds::not_valid: {
        // The group runs up to a comma, so column "T"."F", gives "T"."F" with its quotes. That
        // lets userText put the caption in place of "F".
        const QString column = firstMatch(message, "validation error for column (\\S+),");
        if (message.contains(QLatin1String("*** null ***")))
            return QStringLiteral("Väli %1 peab olema täidetud.").arg(column);
        return QStringLiteral("Väli %1 ei saa sellist väärtust.").arg(column);
    }
    case gds::check_constraint:
        return QStringLiteral("Andmed ei vasta tabeli %1 tingimusele %2.")
            .arg(firstMatch(message, "on view or table (\\S+)"),
                firstMatch(message, "violates CHECK constraint (\\S+)"));
    // These four codes are also listed in isLockConflictCode; a code added to one list belongs in
    // the other, or the text and the test will disagree.
    case gds::lock_conflict:
    case gds::lock_timeout:
    case gds::update_conflict:
    case gds::deadlock:
        return QStringLiteral("Kirjet muudab praegu teine kasutaja. Proovige hiljem uuesti.");
    case gds::no_priv:
        return QStringLiteral("Teil ei ole selleks õigust.\n%1").arg(message);
    case gds::arith_except:
        // Text that is too long comes under the same code as numeric overflow and division by
        // zero, so the wording decides. "expected length 20" yields "lubatud 20 märki"; without a
        // length the limit is left out.
        if (message.contains(QLatin1String("string right truncation"))) {
            const QString allowed = firstMatch(message, "expected length (\\d+)");
            return allowed.isEmpty()
                ? QStringLiteral("Tekst on väljale liiga pikk.")
                : QStringLiteral("Tekst on väljale liiga pikk (lubatud %1 märki).").arg(allowed);
        }
        return QStringLiteral("Arvutusviga: arv on väljale liiga suur või jagatakse nulliga.");
    case gds::login:
        return QStringLiteral("Vale kasutajanimi või parool.");
    // The same seven codes make up isConnectionLostCode, and the two lists have to change
    // together.
    case gds::network_error:
    case gds::net_read_err:
    case gds::net_write_err:
    case gds::conn_lost:
    case gds::pipe_lost:
    case gds::shutdown:
    case gds::att_shutdown:
        return QStringLiteral("Ühendus andmebaasiga katkes.\n%1").arg(message);
    case gds::io_error:
        return QStringLiteral("Andmebaasi faili ei saa lugeda ega kirjutada.\n%1").arg(message);
    default:
        break;
    }
    // A code without a sentence of its own still shows the server's full message, so no detail is
    // lost.
    return QStringLiteral("Andmebaasi viga:\n%1").arg(message);
}

bool gds::isConnectionLostCode(long gdsCode)
{
    switch (gdsCode) {
    case network_error:
    case net_read_err:
    case net_write_err:
    case conn_lost:
    case pipe_lost:
    case shutdown:
    case att_shutdown:
        return true;
    default:
        return false;
    }
}

bool gds::isLockConflictCode(long gdsCode)
{
    switch (gdsCode) {
    case lock_conflict:
    case lock_timeout:
    case update_conflict:
    case deadlock:
        return true;
    default:
        return false;
    }
}

bool DbError::isConnectionLost() const
{
    return gds::isConnectionLostCode(m_gdsCode);
}

bool DbError::isLockConflict() const
{
    return gds::isLockConflictCode(m_gdsCode);
}

// Works on the full message, not the core, and translates nothing. For a raised exception a
// one-line context vanishes all the same, since it stands on the first line, which raisedLines
// skips.
QString DbError::raisedText() const
{
    if (m_sqlCode != userExceptionSqlCode) return m_message;
    return raisedLines(m_message);
}

QString DbError::userText() const
{
    QString text;
    // Tested before the server code: a raised exception that also carries such a code would
    // otherwise lose its own text to a general sentence. With neither, the message is taken as the
    // layer's own.
    if (m_sqlCode == userExceptionSqlCode)
        text = raisedLines(m_core);
    else if (m_gdsCode != 0)
        text = EstonianServerText(m_gdsCode, m_core);
    else
        text = EstonianLayerText(m_core);
    // The quotes are part of the search, so a short name is not replaced inside a longer word.
    // With the name X and the caption Hind, Väli "X" peab olema täidetud becomes Väli "Hind" peab
    // olema täidetud.
    if (!m_fieldName.isEmpty() && !m_fieldCaption.isEmpty())
        text.replace(QLatin1Char('"') + m_fieldName + QLatin1Char('"'),
            QLatin1Char('"') + m_fieldCaption + QLatin1Char('"'));
    // The contexts go in front last, untranslated and out of reach of the caption swap. Contexts
    // b, a give "b: a: " and then the text.
    return m_contexts.isEmpty() ? text : m_contexts.join(QStringLiteral(": ")) + QStringLiteral(": ") + text;
}

} // namespace db
