#pragma once

#include "platform/db/memtable.h"

#include <QObject>
#include <QString>

#include <memory>
#include <vector>

// The business register's public name completion: the typed part of a
// company name goes to its JSON endpoint in one GET, the suggestions come
// back as rows of cdsResult. The last answered text is kept, and typing it
// again reads no more.
//
// The endpoint is the installation's setting AriregisterNimeotsinguURL
// (section "Main" of tolvarini.ini); the request adds "/autocomplete.py".

inline const QString IniKeyAriregisterNimeotsinguURL = QStringLiteral("AriregisterNimeotsinguURL");

// The suggestions in the order the register gave them, one name a registry
// code.
class TAriregSuggestionList
{
public:
    struct TEntry {
        QString code;
        QString name;
    };
    // A code already listed keeps its place and takes the new name; an empty
    // name takes the code out.
    void Set(const QString &code, const QString &name);
    void Clear() { m_entries.clear(); }
    const std::vector<TEntry> &Entries() const { return m_entries; }
    int Count() const { return int(m_entries.size()); }

private:
    std::vector<TEntry> m_entries;
};

// Asks the endpoint for the text (percent-encoded UTF-8, so that it cannot
// add parameters of its own). Every element of the answer's array that is
// an object of exactly two members is a suggestion: the first member's
// value the name, the second's the code, the members' names not looked at.
// An answer that is not JSON raises "Bad JSON"; one whose top is not an
// array gives none. Returns the list filled, or null when no element was
// usable; the given list is cleared at the first usable element, without
// one a new list is made.
std::unique_ptr<TAriregSuggestionList> FetchAriregSuggestions(const QString &text);
TAriregSuggestionList *FetchAriregSuggestions(const QString &text, TAriregSuggestionList &list);

class TdmAriregAutoCompleter : public QObject
{
    Q_OBJECT
public:
    explicit TdmAriregAutoCompleter(QObject *owner = nullptr);
    ~TdmAriregAutoCompleter() override;

    // nimi (width 40), ariregistri_kood (width 9).
    db::MemTable cdsResult;

    // The suggestions for the text, standing on the first row; never null.
    // A repeat of the last answered text returns the rows held; a text that
    // got no suggestion is asked again. A failed request or "Bad JSON"
    // raises with the rows discarded and the last text forgotten.
    db::MemTable *Query(const QString &text);

    const QString &KoodFieldName() const { return m_koodFieldName; }
    const QString &NimiFieldName() const { return m_nimiFieldName; }

private:
    QString m_koodFieldName;
    QString m_nimiFieldName;
    bool m_answered = false;
    QString m_lastText;
};

// The program's module, null before the first AriregAutoCompleter() and
// after it is freed.
extern TdmAriregAutoCompleter *dmAriregAutoCompleter;
// dmAriregAutoCompleter, made on first use with the application as its
// owner.
TdmAriregAutoCompleter &AriregAutoCompleter();
