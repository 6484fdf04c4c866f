// An import library of the tests that reads an ISO 20022 bank-to-customer
// statement (camt.053.001.02) with pugixml and serves its entries as
// accounting transactions: one transaction per Ntry, in file order over all
// statements. Alusta takes the file's path in the folder buffer.
//
// Transaction names it answers to (LeiaTehing): the empty name takes every
// entry; a name with "/" is a bank-transaction-code pattern domain/family/
// sub-family/side whose empty or "*" parts match anything; any other name
// is an operation type, "P_" followed by the entry's proprietary code.
// An entry's own outside document id is its bank reference, else its
// end-to-end id.

#define TOLVAR_IMPORT_LIBRARY
#include "common/desktop/importabi.h"

#include <pugixml.hpp>

#include <cmath>
#include <ctime>
#include <string>
#include <vector>

namespace
{

// Amounts and dates stay as the text of the file and are converted only when AnnaMuutujad hands
// them out. An empty string means the element was absent, and such a variable is then not set.
struct Entry {
    // Belongs to the statement but is repeated in each entry, because the entries of all
    // statements end up in one flat list.
    std::string ownAccount, ownBic, statementDate, statementTime;
    // The side is "D" or "C", not the code of the file, and is what the fourth part of a pattern
    // is compared with.
    std::string amount, currency, side, bookingDate, valueDate;
    std::string domain, family, subFamily, proprietary;
    std::string bankRef, endToEnd, partner, partnerAccount, partnerBic, partnerCountry, partnerAddress,
        partnerId, customerRef, explanation, instructedAmount, instructedCurrency, txAmount, txCurrency;
};

// The handle a caller holds is a pointer to this object: Alusta creates it, and Lopeta deletes it.
struct Session {
    std::vector<Entry> entries;
    // Index of the entry last found, -1 before the first search, so that a continuing search
    // begins at current + 1 = 0.
    int current = -1;
    // Set when a search finds nothing. It makes AnnaMuutujad refuse and the next continuing search
    // start over.
    bool pastEnd = false;
    std::u16string name; // of the last search
    int confirmed = 0;
};

std::string utf8(const char16_t *text)
{
    std::string out;
    for (; *text; ++text) {
        const unsigned c = *text;
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            // The upper bits go into the lead byte and the lower six into the next: 0x00D5 ("Õ")
            // gives C3 95.
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// Texts of the files are ASCII or Latin; enough for the tests.
std::u16string utf16(const std::string &text)
{
    std::u16string out;
    // No step in the loop head, because the lead byte decides whether one, two or three bytes are
    // used up.
    for (size_t i = 0; i < text.size();) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        if (c < 0x80) {
            out += char16_t(c);
            i += 1;
        } else if ((c & 0xE0) == 0xC0 && i + 1 < text.size()) {
            // The reverse of utf8: C3 95 gives (3 << 6) | 0x15 = 0xD5.
            out += char16_t(((c & 0x1F) << 6) | (text[i + 1] & 0x3F));
            i += 2;
        } else if (i + 2 < text.size()) {
            out += char16_t(((c & 0x0F) << 12) | ((text[i + 1] & 0x3F) << 6) | (text[i + 2] & 0x3F));
            i += 3;
        } else {
            // A sequence cut off at the end of the text stops the conversion and keeps what was
            // converted before it.
            break;
        }
    }
    return out;
}

// In pugixml a path that leads nowhere gives a null node, whose text is empty, so callers can ask
// for optional elements without checking. Of several matches the first is used.
std::string text(const pugi::xml_node &node, const char *path)
{
    return node.first_element_by_path(path).text().as_string();
}

// Days since 1899-12-30 of "YYYY-MM-DD" with the time of "hh:mm:ss" as the
// fraction; 0 for no date.
double dateValue(const std::string &date, const std::string &time = std::string())
{
    int y = 0, m = 0, d = 0;
    // Text that does not start with three numbers counts as no date, and setDate skips the 0.
    if (std::sscanf(date.c_str(), "%d-%d-%d", &y, &m, &d) != 3) return 0;
    std::tm t {};
    // std::tm counts years from 1900 and months from 0.
    t.tm_year = y - 1900;
    t.tm_mon = m - 1;
    t.tm_mday = d;
    t.tm_hour = 12;
    // 1970-01-01 is day 25569 counted from 1899-12-30. Noon of 1970-01-02 is 1.5 days after the
    // epoch, and floor makes it 1, giving 25570. Rounding down and not towards zero also keeps
    // earlier dates right: noon of 1969-12-31 is -0.5, which becomes -1.
    const double days = std::floor(double(timegm(&t)) / 86400.0) + 25569.0;
    int hh = 0, mm = 0, ss = 0;
    // A missing or unreadable time leaves the plain date; 06:00:00 adds 0.25.
    if (!time.empty() && std::sscanf(time.c_str(), "%d:%d:%d", &hh, &mm, &ss) == 3)
        return days + (hh * 3600 + mm * 60 + ss) / 86400.0;
    return days;
}

// The three element names must belong to the same side, debtor or creditor, or the name of one
// party would be paired with the account of the other.
void party(Entry &e, const pugi::xml_node &tx, const char *who, const char *account, const char *agent)
{
    const pugi::xml_node p = tx.first_element_by_path((std::string("RltdPties/") + who).c_str());
    e.partner = text(p, "Nm");
    e.partnerCountry = text(p, "PstlAdr/Ctry");
    std::string address;
    for (const pugi::xml_node line : p.child("PstlAdr").children("AdrLine"))
        address += (address.empty() ? "" : ", ") + std::string(line.text().as_string());
    e.partnerAddress = address;
    e.partnerId = text(p, "Id/OrgId/Othr/Id");
    // An organisation's id takes precedence; a private person's id is read only when there is
    // none.
    if (e.partnerId.empty()) e.partnerId = text(p, "Id/PrvtId/Othr/Id");
    e.partnerAccount = text(tx, (std::string("RltdPties/") + account + "/Id/IBAN").c_str());
    e.partnerBic = text(tx, (std::string("RltdAgts/") + agent + "/FinInstnId/BIC").c_str());
}

// Appends the entries to the session. False means that the XML could not be loaded or is no such
// statement; a statement without entries is still a success.
bool readFile(const std::string &path, Session &s)
{
    pugi::xml_document doc;
    if (!doc.load_file(path.c_str())) return false;
    // pugixml compares names literally, prefix included, so the elements have to be unprefixed.
    const pugi::xml_node root = doc.child("Document").child("BkToCstmrStmt");
    if (!root) return false;
    for (const pugi::xml_node stmt : root.children("Stmt")) {
        const std::string created = text(stmt, "CreDtTm");
        for (const pugi::xml_node ntry : stmt.children("Ntry")) {
            Entry e;
            e.ownAccount = text(stmt, "Acct/Id/IBAN");
            e.ownBic = text(stmt, "Acct/Svcr/FinInstnId/BIC");
            e.statementDate = created.substr(0, 10);
            // "2024-03-05T14:30:00" has 19 characters and gives "14:30:00". The length check is
            // required because substr throws when its start lies beyond the end, as it would for
            // an empty text.
            e.statementTime = created.size() >= 19 ? created.substr(11, 8) : std::string();
            e.amount = text(ntry, "Amt");
            e.currency = ntry.child("Amt").attribute("Ccy").as_string();
            // Whatever is not DBIT counts as money coming in, a missing indicator included.
            e.side = text(ntry, "CdtDbtInd") == "DBIT" ? "D" : "C";
            e.bookingDate = text(ntry, "BookgDt/Dt");
            e.valueDate = text(ntry, "ValDt/Dt");
            e.domain = text(ntry, "BkTxCd/Domn/Cd");
            e.family = text(ntry, "BkTxCd/Domn/Fmly/Cd");
            e.subFamily = text(ntry, "BkTxCd/Domn/Fmly/SubFmlyCd");
            e.proprietary = text(ntry, "BkTxCd/Prtry/Cd");
            // The first TxDtls supplies the details of the entry. Without one this is a null node,
            // and the fields read from it stay empty.
            const pugi::xml_node tx = ntry.first_element_by_path("NtryDtls/TxDtls");
            // The reference on the entry itself wins, then the one in its details, then the
            // proprietary one.
            e.bankRef = text(ntry, "AcctSvcrRef");
            if (e.bankRef.empty()) e.bankRef = text(tx, "Refs/AcctSvcrRef");
            if (e.bankRef.empty()) e.bankRef = text(tx, "Refs/Prtry/Ref");
            e.endToEnd = text(tx, "Refs/EndToEndId");
            // The other party: the debtor of money coming in, the creditor
            // of money going out, or whichever the bank names.
            const bool in = e.side == "C";
            const bool hasDebtor = bool(tx.first_element_by_path("RltdPties/Dbtr"));
            const bool hasCreditor = bool(tx.first_element_by_path("RltdPties/Cdtr"));
            // The debtor is also read when no creditor is named, whatever the side. Incoming money
            // that names only a creditor therefore gets the creditor as its partner.
            if ((in && hasDebtor) || !hasCreditor)
                party(e, tx, "Dbtr", "DbtrAcct", "DbtrAgt");
            else
                party(e, tx, "Cdtr", "CdtrAcct", "CdtrAgt");
            e.customerRef = text(tx, "RmtInf/Strd/CdtrRefInf/Ref");
            std::string explanation;
            for (const pugi::xml_node u : tx.child("RmtInf").children("Ustrd"))
                explanation += (explanation.empty() ? "" : " ") + std::string(u.text().as_string());
            e.explanation = explanation;
            e.instructedAmount = text(tx, "AmtDtls/InstdAmt/Amt");
            e.instructedCurrency
                = tx.first_element_by_path("AmtDtls/InstdAmt/Amt").attribute("Ccy").as_string();
            e.txAmount = text(tx, "AmtDtls/TxAmt/Amt");
            e.txCurrency = tx.first_element_by_path("AmtDtls/TxAmt/Amt").attribute("Ccy").as_string();
            // The order of this list is the order in which LeiaTehing counts and steps.
            s.entries.push_back(e);
        }
    }
    return true;
}

// A "!" matches nothing, not even a value of "!".
bool partMatches(const std::string &part, const std::string &value)
{
    return part.empty() || part == "*" || (part != "!" && part == value);
}

bool matches(const Entry &e, const std::u16string &name16)
{
    if (name16.empty()) return true;
    std::string name;
    // Spaces are dropped so that "PMNT / RCDT" equals "PMNT/RCDT".
    for (const char16_t c : name16)
        if (c != u' ') name += char(c);
    // Without a proprietary code an entry never matches here, so a bare "P_" selects nothing.
    if (name.find('/') == std::string::npos) return !e.proprietary.empty() && name == "P_" + e.proprietary;
    // "PMNT/RCDT//C" splits into PMNT, RCDT, an empty part and C, which takes incoming entries of
    // any sub-family.
    std::vector<std::string> parts(1);
    for (const char c : name) {
        if (c != '/') {
            parts.back() += c;
        } else {
            // Anything behind a fourth "/" is ignored.
            if (parts.size() == 4) break;
            parts.emplace_back();
        }
    }
    // A shorter pattern is filled up with empty parts, so "PMNT/RCDT" accepts every sub-family and
    // both sides.
    parts.resize(4);
    // Rows that only name a default kind select nothing of their own.
    if (parts[0] == "!") return false;
    return partMatches(parts[0], e.domain) && partMatches(parts[1], e.family)
        && partMatches(parts[2], e.subFamily) && partMatches(parts[3], e.side);
}

// Variables are looked up by name, and those the list does not have are passed over, so the caller
// decides what it receives. An empty value leaves the variable as it was.
void setText(TolvarImportVarList *list, const char16_t *name, const std::string &value)
{
    const int32_t i = list->find(list->owner, name);
    if (i >= 0 && !value.empty()) list->setText(list->owner, i, utf16(value).c_str());
}

void setFloat(TolvarImportVarList *list, const char16_t *name, const std::string &value)
{
    const int32_t i = list->find(list->owner, name);
    // The test for empty text has to come before the conversion, since std::stod throws when there
    // is no number.
    if (i >= 0 && !value.empty()) list->setFloat(list->owner, i, std::stod(value));
}

void setDate(TolvarImportVarList *list, const char16_t *name, double value)
{
    const int32_t i = list->find(list->owner, name);
    if (i >= 0 && value != 0) list->setDate(list->owner, i, value);
}

Session *session(TolvarImportSession h)
{
    return reinterpret_cast<Session *>(h);
}

} // namespace

extern "C" {

// On failure the session is freed at once and 0 returned, with the file kind and the comment
// untouched.
TolvarImportSession Alusta(const char16_t *, int32_t *fileKind, char16_t *folderAndFile, int32_t,
    char16_t *comment, int32_t commentCapacity)
{
    auto *s = new Session;
    const std::string path = utf8(folderAndFile);
    if (!readFile(path, *s)) {
        delete s;
        return 0;
    }
    *fileKind = 1;
    // Without a "/" find_last_of gives npos, and npos + 1 wraps to 0, so the whole path serves as
    // the file name.
    const std::u16string proposed = u"camt.053 " + utf16(path.substr(path.find_last_of('/') + 1));
    int32_t i = 0;
    // Stops one short of the capacity to leave room for the closing zero: a capacity of 10 keeps
    // nine characters.
    for (; i + 1 < commentCapacity && i < int32_t(proposed.size()); ++i)
        comment[i] = proposed[size_t(i)];
    comment[i] = 0;
    return reinterpret_cast<TolvarImportSession>(s);
}

// Only the empty type is readable; no type is reported as writable.
int32_t TehinguTyypToetatud(TolvarImportSession, const char16_t *type)
{
    return type[0] == 0 ? TOLVAR_IMPORT_CAN_READ : 0;
}

// Works in two ways. A number from 1 up picks that match counted from the first entry, regardless
// of earlier searches; 0 or less steps to the next match after the current one.
int32_t LeiaTehing(TolvarImportSession h, const char16_t *, const char16_t *transactionName, int32_t number)
{
    Session *s = session(h);
    const std::u16string name = transactionName;
    if (number >= 1) {
        int seen = 0;
        for (size_t i = 0; i < s->entries.size(); ++i)
            if (matches(s->entries[i], name) && ++seen == number) {
                s->current = int(i);
                s->pastEnd = false;
                s->name = name;
                return 1;
            }
        s->pastEnd = true;
        return 0;
    }
    // A search that ran out, or one for another name, begins again at the first entry. Otherwise,
    // with current at 2, it goes on at 3.
    const size_t from = s->pastEnd || name != s->name ? 0 : size_t(s->current + 1);
    s->name = name;
    for (size_t i = from; i < s->entries.size(); ++i)
        if (matches(s->entries[i], name)) {
            s->current = int(i);
            s->pastEnd = false;
            return 1;
        }
    s->pastEnd = true;
    return 0;
}

// Entries have no sub-rows here, so no group ever yields one.
int32_t LeiaGrupiRida(TolvarImportSession, const char16_t *, const char16_t *, int32_t)
{
    return 0;
}

int32_t AnnaMuutujad(
    TolvarImportSession h, const char16_t *, const char16_t *group, TolvarImportVarList *list)
{
    Session *s = session(h);
    // Needs a successful LeiaTehing first, and answers for the header group alone.
    if (s->current < 0 || s->pastEnd || std::u16string(group) != u"HEADER_GROUP") return 0;
    const Entry &e = s->entries[size_t(s->current)];
    setText(list, u"OMA_PANGAKONTO", e.ownAccount);
    setText(list, u"OMA_PANGA_BIC", e.ownBic);
    setDate(list, u"PVV_KUUP", dateValue(e.statementDate));
    // The same day as PVV_KUUP, but with the time of day as its fraction.
    setDate(list, u"PVV_KELL", dateValue(e.statementDate, e.statementTime));
    setDate(list, u"TEHINGU_KUUP", dateValue(e.bookingDate));
    setDate(list, u"MAKSE_KUUP", dateValue(e.valueDate));
    setFloat(list, u"SUMMA", e.amount);
    setText(list, u"VALUUTA", e.currency);
    setText(list, u"DEB_KRE", e.side);
    setText(list, u"OPERATSIOON", e.proprietary);
    // Built in the form matches() compares with, so a type read from one entry can be used as a
    // name to search for.
    setText(list, u"TEHINGU_TYYP", e.proprietary.empty() ? std::string() : "P_" + e.proprietary);
    setText(list, u"BTC_DOMAIN", e.domain);
    setText(list, u"BTC_FAMILY", e.family);
    setText(list, u"BTC_SUBFAMILY", e.subFamily);
    setText(list, u"PANGA_VIIDE", e.bankRef);
    setText(list, u"END_TO_END_ID", e.endToEnd);
    setText(list, u"PARTNER", e.partner);
    setText(list, u"PARTNER_PANK", e.partnerAccount);
    setText(list, u"PARTNER_PANK_BIC", e.partnerBic);
    setText(list, u"PARTNER_RIIGI_KOOD", e.partnerCountry);
    setText(list, u"PARTNER_AADR", e.partnerAddress);
    setText(list, u"PARTNER_REGNR_IKOOD", e.partnerId);
    setText(list, u"KLIENDI_VIIDE", e.customerRef);
    setText(list, u"SELGITUS", e.explanation);
    setFloat(list, u"INSTR_SUMMA", e.instructedAmount);
    setText(list, u"INSTR_VALUUTA", e.instructedCurrency);
    setFloat(list, u"TT_SUMMA", e.txAmount);
    setText(list, u"TT_VALUUTA", e.txCurrency);
    // The document id falls back to the end-to-end id, and stays unset when both are empty.
    setText(list, u"ExpExtDokId_Var", e.bankRef.empty() ? e.endToEnd : e.bankRef);
    return 1;
}

// Clears the values one by one through the list's own functions; the entries themselves are not
// removed here.
void PuhastaMuutujateList(TolvarImportVarList *list)
{
    for (int32_t i = 0; i < list->count(list->owner); ++i)
        list->clear(list->owner, i);
}

// Merely counts confirmations; neither the entry nor the search position changes.
int32_t KinnitaViimaneTehing(TolvarImportSession h, const char16_t *, int32_t)
{
    ++session(h)->confirmed;
    return 1;
}

// Saves nothing and says so with 0, which fits TehinguTyypToetatud offering reading alone.
int32_t SalvestaTehinguRida(
    TolvarImportSession, const char16_t *, const char16_t *, TolvarImportVarList *, int32_t)
{
    return 0;
}

// Ends the life of the session; the handle must not be used in another call afterwards.
void Lopeta(TolvarImportSession h)
{
    delete session(h);
}
}
