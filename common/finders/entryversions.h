#pragma once

#include <QDate>
#include <QString>

namespace finders
{

// One version of a journal entry as the finder's version lookups give it.
struct TKandeVersion {
    int version = 0;
    int state = 0;
    QString docType; // trimmed
    int docNumber = 0;
    int entryNumber = 0;
    QDate entryDate;
    QDate docDate;
    int importSession = 0;
};

// What a caller wants of a version: version and state alone run the short
// statement, anything more the full one.
enum class KandeDetail { VersionOnly, FullVersion };

} // namespace finders
