#include "common/businessregister/ariregcompleter.h"

#include "common/dbcore/servicesettings.h"
#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "common/shell/urlreader.h"
#include "platform/db/field.h"

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QJsonValue>
#include <QUrl>

#include <cmath>
#include <optional>

TdmAriregAutoCompleter *dmAriregAutoCompleter = nullptr;

namespace
{

// Blanks outside the double-quoted strings go; every quote, an escaped one
// too, switches between inside and outside, as the register's answers have
// always been read.
QString withoutBlanks(const QString &text)
{
    QString out;
    out.reserve(text.size());
    bool inside = false;
    for (const QChar c : text) {
        if (c == u'"') inside = !inside;
        if (c == u' ' && !inside) continue;
        out += c;
    }
    return out;
}

// The member names of each element of the top array, in the order written,
// or nothing for an element that is no object: a parsed object keeps its
// members sorted by name, and the suggestion's meaning is in their order.
// The text is JSON already known to parse.
class MemberOrder
{
public:
    explicit MemberOrder(const QString &json)
        : s(json)
    {
    }

    std::vector<std::optional<QStringList>> elements()
    {
        std::vector<std::optional<QStringList>> found;
        space();
        if (!at(u'[')) return found;
        ++i;
        space();
        if (at(u']')) return found;
        while (i < s.size()) {
            space();
            if (at(u'{')) {
                found.emplace_back(memberNames());
            } else {
                skipValue();
                found.emplace_back(std::nullopt);
            }
            space();
            if (!at(u',')) break;
            ++i;
        }
        return found;
    }

private:
    bool at(char16_t c) const { return i < s.size() && s[i] == QChar(c); }
    void space()
    {
        while (i < s.size() && (s[i] == u' ' || s[i] == u'\t' || s[i] == u'\n' || s[i] == u'\r'))
            ++i;
    }
    QString rawString()
    {
        const qsizetype start = i;
        for (++i; i < s.size() && s[i] != u'"'; ++i)
            if (s[i] == u'\\') ++i;
        ++i;
        return s.mid(start, i - start);
    }
    void skipValue()
    {
        space();
        if (at(u'"')) {
            rawString();
        } else if (at(u'{') || at(u'[')) {
            int depth = 0;
            do {
                if (at(u'"')) {
                    rawString();
                    continue;
                }
                if (at(u'{') || at(u'[')) ++depth;
                if (at(u'}') || at(u']')) --depth;
                ++i;
            } while (depth > 0 && i < s.size());
        } else {
            while (i < s.size() && !at(u',') && !at(u']') && !at(u'}') && !at(u' ') && !at(u'\t')
                && !at(u'\n') && !at(u'\r'))
                ++i;
        }
    }
    QStringList memberNames()
    {
        QStringList names;
        ++i; // {
        space();
        while (at(u'"')) {
            const QString raw = rawString();
            names
                << QJsonDocument::fromJson(QStringLiteral("[%1]").arg(raw).toUtf8()).array().at(0).toString();
            space();
            ++i; // :
            skipValue();
            space();
            if (!at(u',')) break;
            ++i;
            space();
        }
        space();
        ++i; // }
        return names;
    }

    const QString &s;
    qsizetype i = 0;
};

QString valueText(const QJsonValue &value)
{
    if (value.isString()) return value.toString();
    if (value.isDouble()) {
        const double d = value.toDouble();
        if (d == std::floor(d) && std::fabs(d) < 9.0e15) return QString::number(qint64(d));
        return QString::number(d, 'g', 17);
    }
    if (value.isBool()) return value.toBool() ? QStringLiteral("true") : QStringLiteral("false");
    return QString();
}

// Fills the list from the answer; false when no element was usable.
bool readSuggestions(const QByteArray &reply, TAriregSuggestionList &list)
{
    const QString cleaned = withoutBlanks(QString::fromUtf8(reply));
    QJsonParseError error;
    const QJsonDocument document = QJsonDocument::fromJson(cleaned.toUtf8(), &error);
    if (error.error != QJsonParseError::NoError) throw EAppError(_("Bad JSON"));
    if (!document.isArray()) return false;
    const QJsonArray array = document.array();
    const std::vector<std::optional<QStringList>> order = MemberOrder(cleaned).elements();
    bool usable = false;
    for (qsizetype k = 0; k < array.size() && k < qsizetype(order.size()); ++k) {
        if (!array.at(k).isObject() || !order[size_t(k)]) continue;
        const QJsonObject object = array.at(k).toObject();
        const QStringList &names = *order[size_t(k)];
        // A name given twice leaves the object one member.
        if (names.size() != 2 || object.size() != 2) continue;
        if (!usable) list.Clear();
        usable = true;
        list.Set(valueText(object.value(names[1])), valueText(object.value(names[0])));
    }
    return usable;
}

} // namespace

void TAriregSuggestionList::Set(const QString &code, const QString &name)
{
    for (auto it = m_entries.begin(); it != m_entries.end(); ++it)
        if (it->code == code) {
            if (name.isEmpty())
                m_entries.erase(it);
            else
                it->name = name;
            return;
        }
    if (!name.isEmpty()) m_entries.push_back({ code, name });
}

TAriregSuggestionList *FetchAriregSuggestions(const QString &text, TAriregSuggestionList &list)
{
    const QString address
        = ServiceUrlSetting(IniKeyAriregisterNimeotsinguURL, QStringLiteral("Äriregistri nimeotsing"))
        + QStringLiteral("/autocomplete.py?nimi=") + QString::fromLatin1(QUrl::toPercentEncoding(text));
    QByteArray reply;
    WinInetHelper_GetURLData(address, reply);
    return readSuggestions(reply, list) ? &list : nullptr;
}

std::unique_ptr<TAriregSuggestionList> FetchAriregSuggestions(const QString &text)
{
    auto list = std::make_unique<TAriregSuggestionList>();
    if (!FetchAriregSuggestions(text, *list)) return nullptr;
    return list;
}

TdmAriregAutoCompleter::TdmAriregAutoCompleter(QObject *owner)
    : QObject(owner)
{
    setObjectName(QStringLiteral("dmAriregAutoCompleter"));
    cdsResult.Name = QStringLiteral("cdsResult");
    cdsResult.addField(QStringLiteral("nimi"), db::FieldType::String, 100);
    cdsResult.addField(QStringLiteral("ariregistri_kood"), db::FieldType::String, 11);
    cdsResult.AfterOpen = [](db::DataSet &set) {
        set.FieldByName(QStringLiteral("nimi"))->DisplayWidth = 40;
        set.FieldByName(QStringLiteral("ariregistri_kood"))->DisplayWidth = 9;
    };
    m_koodFieldName = QStringLiteral("ariregistri_kood");
    m_nimiFieldName = QStringLiteral("nimi");
}

TdmAriregAutoCompleter::~TdmAriregAutoCompleter()
{
    if (dmAriregAutoCompleter == this) dmAriregAutoCompleter = nullptr;
}

db::MemTable *TdmAriregAutoCompleter::Query(const QString &text)
{
    if (cdsResult.Active() && m_answered && text == m_lastText) return &cdsResult;
    if (cdsResult.Active())
        cdsResult.EmptyTable();
    else
        cdsResult.CreateDataSet();
    m_answered = false;
    m_lastText.clear();
    const std::unique_ptr<TAriregSuggestionList> list = FetchAriregSuggestions(text);
    if (!list) return &cdsResult;
    db::Field *code = cdsResult.FieldByName(m_koodFieldName);
    db::Field *name = cdsResult.FieldByName(m_nimiFieldName);
    for (const TAriregSuggestionList::TEntry &entry : list->Entries()) {
        cdsResult.Append();
        code->setAsString(entry.code);
        name->setAsString(entry.name);
        cdsResult.Post();
    }
    cdsResult.First();
    m_lastText = text;
    m_answered = true;
    return &cdsResult;
}

TdmAriregAutoCompleter &AriregAutoCompleter()
{
    if (!dmAriregAutoCompleter)
        dmAriregAutoCompleter = new TdmAriregAutoCompleter(QCoreApplication::instance());
    return *dmAriregAutoCompleter;
}
