// An import library for the tests that hands over whatever its file says:
// one transaction per paragraph, one "NAME=value" line per variable, the
// value read as the variable's kind asks (dates and amounts as numbers), so
// that a test can give the program values no bank file would hold.

#define TOLVAR_IMPORT_LIBRARY
#include "common/desktop/importabi.h"

#include <cstdlib>
#include <fstream>
#include <string>
#include <utility>
#include <vector>

namespace
{

using Transaction = std::vector<std::pair<std::u16string, std::string>>;

// What a session handle points to: the whole file parsed in advance, and the place reached in it.
struct Session {
    std::vector<Transaction> transactions;
    size_t current = 0; // 1-based; 0 before the first
};

std::u16string wide(const std::string &text)
{
    return std::u16string(text.begin(), text.end()); // the files are ASCII
}

// Keeps the low byte of each unit, which is enough for ASCII paths. The text must end with a zero.
std::string narrow(const char16_t *text)
{
    std::string out;
    for (; *text; ++text)
        out += char(*text);
    return out;
}

Session *session(TolvarImportSession h)
{
    return reinterpret_cast<Session *>(h);
}

} // namespace

extern "C" {

// Expects the full path of a file, not a folder. If it cannot be opened, the kind is set to 0 and
// a null handle is returned; otherwise the caller owns the session until Lopeta.
TolvarImportSession Alusta(
    const char16_t *, int32_t *fileKind, char16_t *folderAndFile, int32_t, char16_t *, int32_t)
{
    std::ifstream file(narrow(folderAndFile));
    if (!file) {
        *fileKind = 0;
        return 0;
    }
    auto *s = new Session;
    s->transactions.emplace_back();
    for (std::string line; std::getline(file, line);) {
        // The line is cut at the first equals sign, so a value may contain others. A line without
        // one ends the paragraph, and several in a row do not produce empty transactions.
        const size_t equals = line.find('=');
        if (equals == std::string::npos) {
            if (!s->transactions.back().empty()) s->transactions.emplace_back();
            continue;
        }
        s->transactions.back().emplace_back(wide(line.substr(0, equals)), line.substr(equals + 1));
    }
    // A file that is empty or ends with a blank line leaves an empty transaction at the end, which
    // must not count as a line.
    if (s->transactions.back().empty()) s->transactions.pop_back();
    *fileKind = 1;
    return reinterpret_cast<TolvarImportSession>(s);
}

int32_t TehinguTyypToetatud(TolvarImportSession, const char16_t *type)
{
    return type[0] == 0 ? TOLVAR_IMPORT_CAN_READ : 0;
}

// A number from 1 up selects that transaction, anything lower the one after the current. Past the
// end the position returns to 0, so AnnaMuutujad gives nothing until another is found.
int32_t LeiaTehing(TolvarImportSession h, const char16_t *, const char16_t *, int32_t number)
{
    Session *s = session(h);
    s->current = number >= 1 ? size_t(number) : s->current + 1;
    if (s->current <= s->transactions.size()) return 1;
    s->current = 0;
    return 0;
}

int32_t LeiaGrupiRida(TolvarImportSession, const char16_t *, const char16_t *, int32_t)
{
    return 0;
}

int32_t AnnaMuutujad(TolvarImportSession h, const char16_t *, const char16_t *, TolvarImportVarList *list)
{
    Session *s = session(h);
    if (s->current == 0) return 0;
    for (const auto &[name, value] : s->transactions[s->current - 1]) {
        // Names the program's list does not know are skipped, so a test file may hold extra lines.
        const int32_t i = list->find(list->owner, name.c_str());
        if (i < 0) continue;
        switch (list->type(list->owner, i)) {
        case TOLVAR_IMPORT_VT_FLOAT:
            // strtod also reads "nan", "inf" and 1e300, and such values are what the tests want to
            // pass on.
            list->setFloat(list->owner, i, std::strtod(value.c_str(), nullptr));
            break;
        case TOLVAR_IMPORT_VT_DATE:
        case TOLVAR_IMPORT_VT_TIME:
        case TOLVAR_IMPORT_VT_DATETIME:
            list->setDate(list->owner, i, std::strtod(value.c_str(), nullptr));
            break;
        default:
            list->setText(list->owner, i, wide(value).c_str());
        }
    }
    return 1;
}

void PuhastaMuutujateList(TolvarImportVarList *list)
{
    for (int32_t i = 0; i < list->count(list->owner); ++i)
        list->clear(list->owner, i);
}

int32_t KinnitaViimaneTehing(TolvarImportSession, const char16_t *, int32_t)
{
    return 1;
}

int32_t SalvestaTehinguRida(
    TolvarImportSession, const char16_t *, const char16_t *, TolvarImportVarList *, int32_t)
{
    return 0;
}

// The null handle of a failed Alusta may be passed as well, since deleting a null pointer does
// nothing.
void Lopeta(TolvarImportSession h)
{
    delete session(h);
}
}
