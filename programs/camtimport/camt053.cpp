// The import library of ISO 20022 bank-to-customer statements (camt.053),
// shipped beside the programs and stored in the common database by
// tolvar-admin. It serves the file's entries as accounting transactions:
// one transaction per entry (Ntry) in file order over all statements, and
// one per transaction of a batched entry, whose own amounts then stand for
// the entry's.
//
// Alusta reads the file named in the folder buffer. Given a folder (or
// nothing) it asks the program to let the user choose a file; a file
// it cannot take is refused whole, with the reason in the user's words, so
// that no half statement reaches the table.
//
// Transaction names it answers to (LeiaTehing): the empty name takes every
// transaction; a name with "/" is a bank-transaction-code pattern domain/
// family/sub-family/side whose empty or "*" parts match anything; any other
// name is an operation type, "P_" followed by the entry's proprietary code.
// A transaction's own outside document id is its bank reference, else its
// end-to-end id, else the entry's reference with the transaction's place in
// the batch.

#define TOLVAR_IMPORT_LIBRARY
#include "common/desktop/importabi.h"

#include <pugixml.hpp>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <sys/stat.h>
#include <vector>

namespace
{

struct Entry {
    std::string ownAccount, ownBic, statementDate, statementTime;
    std::string amount, currency, side, bookingDate, valueDate;
    std::string domain, family, subFamily, proprietary;
    std::string bankRef, endToEnd, ownDocId, partner, partnerAccount, partnerBic, partnerCountry,
        partnerAddress, partnerId, customerRef, explanation, instructedAmount, instructedCurrency, txAmount,
        txCurrency;
};

struct Session {
    std::vector<Entry> entries;
    int current = -1;
    bool pastEnd = false;
    std::u16string name; // of the last search
};

// Why a file is refused, in the user's words.
struct Refusal {
    std::string text;
};

std::string utf8(const char16_t *text)
{
    std::string out;
    for (; *text; ++text) {
        unsigned c = *text;
        if (c >= 0xD800 && c <= 0xDBFF && text[1] >= 0xDC00 && text[1] <= 0xDFFF) {
            c = 0x10000 + ((c - 0xD800) << 10) + (unsigned(text[1]) - 0xDC00);
            ++text;
        }
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

// pugixml hands over the file's UTF-8; a byte that starts no sequence is
// taken as the Latin letter of its value rather than dropped.
std::u16string utf16(const std::string &text)
{
    std::u16string out;
    const auto byte = [&text](size_t i) { return static_cast<unsigned char>(text[i]); };
    for (size_t i = 0; i < text.size();) {
        const unsigned c = byte(i);
        size_t length = c < 0x80 ? 1
            : (c & 0xE0) == 0xC0 ? 2
            : (c & 0xF0) == 0xE0 ? 3
            : (c & 0xF8) == 0xF0 ? 4
                                 : 0;
        bool whole = length > 0 && i + length <= text.size();
        for (size_t k = 1; whole && k < length; ++k)
            whole = (byte(i + k) & 0xC0) == 0x80;
        if (!whole) {
            out += char16_t(c);
            i += 1;
            continue;
        }
        unsigned code = length == 1 ? c : c & (0xFF >> (length + 1));
        for (size_t k = 1; k < length; ++k)
            code = (code << 6) | (byte(i + k) & 0x3F);
        if (code >= 0x10000) {
            code -= 0x10000;
            out += char16_t(0xD800 + (code >> 10));
            out += char16_t(0xDC00 + (code & 0x3FF));
        } else {
            out += char16_t(code);
        }
        i += length;
    }
    return out;
}

void copyOut(const std::u16string &text, char16_t *buffer, int32_t capacity)
{
    if (!buffer || capacity <= 0) return;
    int32_t i = 0;
    for (; i + 1 < capacity && i < int32_t(text.size()); ++i)
        buffer[i] = text[size_t(i)];
    buffer[i] = 0;
}

std::string text(const pugi::xml_node &node, const char *path)
{
    return node.first_element_by_path(path).text().as_string();
}

std::string trimmed(std::string s)
{
    const size_t first = s.find_first_not_of(" \t\r\n");
    if (first == std::string::npos) return std::string();
    return s.substr(first, s.find_last_not_of(" \t\r\n") - first + 1);
}

std::string fileNameOf(const std::string &path)
{
    return path.substr(path.find_last_of('/') + 1);
}

// The value of a run of exactly `count` digits at `at`, or -1.
int digits(const std::string &text, size_t at, size_t count)
{
    if (at + count > text.size()) return -1;
    int value = 0;
    for (size_t i = at; i < at + count; ++i) {
        if (text[i] < '0' || text[i] > '9') return -1;
        value = value * 10 + (text[i] - '0');
    }
    return value;
}

// Days since 1899-12-30 of "YYYY-MM-DD" with the time of "hh:mm:ss" as the
// fraction; 0 for no date, not a number for a text that is no day of the
// calendar the programs keep (years 1 to 9999) or a time that is no time of
// day.
double dateValue(const std::string &date, const std::string &time = std::string())
{
    if (date.empty()) return 0;
    const int y = digits(date, 0, 4), m = digits(date, 5, 2), d = digits(date, 8, 2);
    if (date.size() != 10 || date[4] != '-' || date[7] != '-' || y < 1 || m < 1 || m > 12 || d < 1)
        return std::nan("");
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    static const int monthDays[] = { 31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31 };
    if (d > monthDays[m - 1] + (m == 2 && leap ? 1 : 0)) return std::nan("");
    // Whole days from 0000-03-01, so that a leap day ends its year.
    const int shifted = m > 2 ? y : y - 1;
    const long era = shifted / 400;
    const long yearOfEra = shifted - era * 400;
    const long dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + d - 1;
    const long dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
    const double days = double(era * 146097 + dayOfEra - 693899);
    if (time.empty()) return days;
    const int hh = digits(time, 0, 2), mm = digits(time, 3, 2), ss = digits(time, 6, 2);
    // 24:00:00 is the end of the day, as the schema allows.
    if (time.size() != 8 || time[2] != ':' || time[5] != ':' || hh < 0 || mm < 0 || mm > 59 || ss < 0
        || ss > 59 || hh > 24 || (hh == 24 && mm + ss > 0))
        return std::nan("");
    return days + (hh * 3600 + mm * 60 + ss) / 86400.0;
}

// A date element holds Dt or DtTm; the text of either.
std::string dateText(const pugi::xml_node &node, const char *path)
{
    const pugi::xml_node date = node.first_element_by_path(path);
    std::string day = text(date, "Dt");
    if (day.empty()) day = text(date, "DtTm");
    return day;
}

// The day of a date text, refused with the element named when it is no day
// of the calendar; empty for no date.
std::string dayOf(const std::string &date, const std::string &what)
{
    const std::string day = date.substr(0, 10);
    if (std::isnan(dateValue(day))) throw Refusal { what + " '" + date + "' ei ole õige kuupäev." };
    return day;
}

// An amount as the schema writes it: digits with at most one point.
bool isAmount(const std::string &s)
{
    if (s.empty()) return false;
    bool digit = false, point = false;
    for (const char c : s) {
        if (c >= '0' && c <= '9')
            digit = true;
        else if (c == '.' && !point)
            point = true;
        else
            return false;
    }
    return digit;
}

// The most whole digits an amount may have: amounts reach the program as
// doubles, which hold every cent exactly only below 2^53 hundredths.
constexpr size_t MaxWholeDigits = 13;

// An amount that is a number and fits the table, else refused with what
// it is named.
void checkAmount(const std::string &amount, const std::string &what)
{
    if (!isAmount(amount)) throw Refusal { what + " '" + amount + "' ei ole arv." };
    const size_t first = amount.find_first_not_of('0');
    const size_t point = amount.find('.');
    const size_t whole = first == std::string::npos || (point != std::string::npos && first >= point)
        ? 0
        : (point == std::string::npos ? amount.size() : point) - first;
    if (whole > MaxWholeDigits) throw Refusal { what + " '" + amount + "' on liiga suur." };
}

// Hundredths of a checked amount, read from its digits, so that the parts
// of a batch are compared without rounding on the way.
long long cents(const std::string &amount)
{
    const size_t point = amount.find('.');
    long long value = 0;
    for (size_t i = 0; i < amount.size() && i != point; ++i)
        value = value * 10 + (amount[i] - '0');
    std::string fraction = point == std::string::npos ? std::string() : amount.substr(point + 1);
    fraction.resize(3, '0');
    return value * 100 + (fraction[0] - '0') * 10 + (fraction[1] - '0') + (fraction[2] >= '5' ? 1 : 0);
}

std::string partName(int statement, const std::string &statementId, int entry)
{
    std::string where = "Väljavõtte " + std::to_string(statement);
    if (!statementId.empty()) where += " (" + statementId + ")";
    return where + " kande " + std::to_string(entry);
}

void party(Entry &e, const pugi::xml_node &tx, const char *who, const char *account, const char *agent)
{
    const pugi::xml_node p = tx.first_element_by_path((std::string("RltdPties/") + who).c_str());
    // Later versions of the format wrap the party in Pty.
    const pugi::xml_node person = p.child("Pty") ? p.child("Pty") : p;
    e.partner = text(person, "Nm");
    e.partnerCountry = text(person, "PstlAdr/Ctry");
    std::string address;
    for (const pugi::xml_node line : person.child("PstlAdr").children("AdrLine"))
        address += (address.empty() ? "" : ", ") + std::string(line.text().as_string());
    e.partnerAddress = address;
    e.partnerId = text(person, "Id/OrgId/Othr/Id");
    if (e.partnerId.empty()) e.partnerId = text(person, "Id/PrvtId/Othr/Id");
    const std::string accountPath = std::string("RltdPties/") + account + "/Id/";
    e.partnerAccount = text(tx, (accountPath + "IBAN").c_str());
    if (e.partnerAccount.empty()) e.partnerAccount = text(tx, (accountPath + "Othr/Id").c_str());
    const std::string agentPath = std::string("RltdAgts/") + agent + "/FinInstnId/";
    e.partnerBic = text(tx, (agentPath + "BIC").c_str());
    if (e.partnerBic.empty()) e.partnerBic = text(tx, (agentPath + "BICFI").c_str());
}

// The transaction's own details on top of the entry's; where names it in
// a refusal.
void details(Entry &e, const pugi::xml_node &tx, const std::string &where)
{
    if (!tx) return;
    std::string ref = text(tx, "Refs/AcctSvcrRef");
    if (ref.empty()) ref = text(tx, "Refs/Prtry/Ref");
    if (!ref.empty()) e.bankRef = ref;
    e.endToEnd = text(tx, "Refs/EndToEndId");
    if (e.endToEnd == "NOTPROVIDED") e.endToEnd.clear();
    // The other party: the debtor of money coming in, the creditor of money
    // going out, or whichever the bank names.
    const bool in = e.side == "C";
    const bool hasDebtor = bool(tx.first_element_by_path("RltdPties/Dbtr"));
    const bool hasCreditor = bool(tx.first_element_by_path("RltdPties/Cdtr"));
    if ((in && hasDebtor) || !hasCreditor)
        party(e, tx, "Dbtr", "DbtrAcct", "DbtrAgt");
    else
        party(e, tx, "Cdtr", "CdtrAcct", "CdtrAgt");
    for (const pugi::xml_node strd : tx.child("RmtInf").children("Strd")) {
        e.customerRef = text(strd, "CdtrRefInf/Ref");
        if (!e.customerRef.empty()) break;
    }
    std::string explanation;
    for (const pugi::xml_node u : tx.child("RmtInf").children("Ustrd"))
        explanation += (explanation.empty() ? "" : " ") + trimmed(u.text().as_string());
    e.explanation = explanation;
    e.instructedAmount = text(tx, "AmtDtls/InstdAmt/Amt");
    e.instructedCurrency = tx.first_element_by_path("AmtDtls/InstdAmt/Amt").attribute("Ccy").as_string();
    e.txAmount = text(tx, "AmtDtls/TxAmt/Amt");
    e.txCurrency = tx.first_element_by_path("AmtDtls/TxAmt/Amt").attribute("Ccy").as_string();
    // Only amounts that read as numbers are handed on; a number among them
    // is handed on only when it fits.
    if (isAmount(e.instructedAmount)) checkAmount(e.instructedAmount, where + " algne summa (InstdAmt)");
    if (isAmount(e.txAmount)) checkAmount(e.txAmount, where + " summa (TxAmt)");
}

std::string side(const std::string &indicator)
{
    return indicator == "CRDT" ? "C" : indicator == "DBIT" ? "D" : std::string();
}

// Entries only announced, not booked, are no part of the statement.
bool booked(const pugi::xml_node &ntry)
{
    std::string status = text(ntry, "Sts/Cd");
    if (status.empty()) status = trimmed(ntry.child("Sts").text().as_string());
    return status != "PDNG" && status != "INFO";
}

std::string parseError(const pugi::xml_parse_result &result)
{
    switch (result.status) {
    case pugi::status_end_element_mismatch:
        return "lõpusilt ei vasta algussildile";
    case pugi::status_unrecognized_tag:
    case pugi::status_bad_start_element:
    case pugi::status_bad_end_element:
        return "vigane silt";
    case pugi::status_bad_attribute:
        return "vigane atribuut";
    case pugi::status_no_document_element:
        return "dokumendi element puudub";
    default:
        return "vigane XML";
    }
}

int lineAt(const std::string &path, ptrdiff_t offset)
{
    FILE *f = std::fopen(path.c_str(), "rb");
    if (!f) return 0;
    int line = 1;
    for (ptrdiff_t i = 0; i < offset; ++i) {
        const int c = std::fgetc(f);
        if (c == EOF) break;
        if (c == '\n') ++line;
    }
    std::fclose(f);
    return line;
}

void readEntry(Session &s, const pugi::xml_node &stmt, const pugi::xml_node &ntry, const std::string &where)
{
    Entry e;
    e.ownAccount = text(stmt, "Acct/Id/IBAN");
    if (e.ownAccount.empty()) e.ownAccount = text(stmt, "Acct/Id/Othr/Id");
    e.ownBic = text(stmt, "Acct/Svcr/FinInstnId/BIC");
    if (e.ownBic.empty()) e.ownBic = text(stmt, "Acct/Svcr/FinInstnId/BICFI");
    const std::string created = text(stmt, "CreDtTm");
    e.statementDate = created.substr(0, 10);
    e.statementTime = created.size() >= 19 ? created.substr(11, 8) : std::string();

    e.amount = trimmed(text(ntry, "Amt"));
    if (e.amount.empty()) throw Refusal { where + " summa (Amt) puudub." };
    checkAmount(e.amount, where + " summa");
    e.currency = ntry.child("Amt").attribute("Ccy").as_string();
    if (e.currency.empty()) e.currency = text(stmt, "Acct/Ccy");
    const std::string indicator = trimmed(text(ntry, "CdtDbtInd"));
    e.side = side(indicator);
    if (e.side.empty())
        throw Refusal { where
            + (indicator.empty()
                    ? std::string(" deebeti või kreediti tunnus (CdtDbtInd) puudub.")
                    : " deebeti või kreediti tunnus '" + indicator + "' ei ole CRDT ega DBIT.") };
    e.bookingDate = dayOf(dateText(ntry, "BookgDt"), where + " kuupäev (BookgDt)");
    e.valueDate = dayOf(dateText(ntry, "ValDt"), where + " väärtuspäev (ValDt)");
    if (e.bookingDate.empty()) e.bookingDate = e.valueDate;
    if (e.bookingDate.empty()) throw Refusal { where + " kuupäev (BookgDt) puudub." };
    e.domain = text(ntry, "BkTxCd/Domn/Cd");
    e.family = text(ntry, "BkTxCd/Domn/Fmly/Cd");
    e.subFamily = text(ntry, "BkTxCd/Domn/Fmly/SubFmlyCd");
    e.proprietary = text(ntry, "BkTxCd/Prtry/Cd");
    e.bankRef = text(ntry, "AcctSvcrRef");

    std::vector<pugi::xml_node> parts;
    for (const pugi::xml_node dtls : ntry.children("NtryDtls"))
        for (const pugi::xml_node tx : dtls.children("TxDtls"))
            parts.push_back(tx);
    if (parts.size() <= 1) {
        details(e, parts.empty() ? pugi::xml_node() : parts.front(), where);
        e.ownDocId = !e.bankRef.empty() ? e.bankRef : e.endToEnd;
        s.entries.push_back(e);
        return;
    }

    // A batch: each transaction with its own amount and side, and together
    // exactly the entry, or the statement would not add up.
    const std::string entryRef = e.bankRef;
    long long total = 0;
    std::vector<Entry> made;
    for (size_t i = 0; i < parts.size(); ++i) {
        const pugi::xml_node tx = parts[i];
        const std::string part = where + " " + std::to_string(i + 1) + ". tehingu";
        Entry t = e;
        pugi::xml_node amount = tx.child("Amt");
        if (!amount) amount = tx.first_element_by_path("AmtDtls/TxAmt/Amt");
        t.amount = trimmed(amount.text().as_string());
        if (t.amount.empty()) throw Refusal { part + " summa (Amt) puudub." };
        checkAmount(t.amount, part + " summa");
        if (amount.attribute("Ccy")) t.currency = amount.attribute("Ccy").as_string();
        const std::string own = trimmed(text(tx, "CdtDbtInd"));
        if (!own.empty()) {
            t.side = side(own);
            if (t.side.empty())
                throw Refusal { part + " deebeti või kreediti tunnus '" + own + "' ei ole CRDT ega DBIT." };
        }
        details(t, tx, part);
        t.ownDocId = t.bankRef != entryRef && !t.bankRef.empty() ? t.bankRef
            : !t.endToEnd.empty()                                ? t.endToEnd
                                                                 : entryRef + "/" + std::to_string(i + 1);
        // Parts that overflow the sum cannot add up to an amount that fits.
        const long long signedCents = (t.side == e.side ? 1 : -1) * cents(t.amount);
        const bool overflow = __builtin_add_overflow(total, signedCents, &total);
        made.push_back(t);
        if (overflow) throw Refusal { where + " tehingute summa ei võrdu kande summaga " + e.amount + "." };
    }
    if (total != cents(e.amount))
        throw Refusal { where + " tehingute summa ei võrdu kande summaga " + e.amount + "." };
    s.entries.insert(s.entries.end(), made.begin(), made.end());
}

// Some banks write the elements with a namespace prefix ("ns2:Ntry"); the
// reading goes by the plain names. The walk climbs back by parent links instead
// of recursing, so a hostile file nested however deep cannot exhaust the stack.
void dropPrefixes(pugi::xml_node top)
{
    pugi::xml_node node = top;
    while (node) {
        if (node.type() == pugi::node_element) {
            const std::string name = node.name();
            const size_t colon = name.find(':');
            if (colon != std::string::npos) node.set_name(name.substr(colon + 1).c_str());
            if (node.first_child()) {
                node = node.first_child();
                continue;
            }
        }
        while (node != top && !node.next_sibling())
            node = node.parent();
        if (node == top) break;
        node = node.next_sibling();
    }
}

// Reads the whole file or refuses it.
void readFile(const std::string &path, Session &s)
{
    const std::string name = fileNameOf(path);
    FILE *probe = std::fopen(path.c_str(), "rb");
    if (!probe) throw Refusal { "Faili '" + path + "' ei saa lugeda." };
    std::fclose(probe);

    pugi::xml_document doc;
    const pugi::xml_parse_result parsed = doc.load_file(path.c_str());
    if (!parsed) {
        if (parsed.status == pugi::status_no_document_element || parsed.offset == 0)
            throw Refusal { "Fail '" + name + "' ei ole XML-fail ega camt.053 pangaväljavõte." };
        throw Refusal { "Fail '" + name + "' ei ole korrektne XML: " + parseError(parsed) + " (rida "
            + std::to_string(lineAt(path, parsed.offset)) + ")." };
    }
    const pugi::xml_node document = doc.document_element();
    const std::string rootName = document.name();
    const size_t colon = rootName.find(':');
    const std::string space
        = document
              .attribute(
                  colon == std::string::npos ? "xmlns" : ("xmlns:" + rootName.substr(0, colon)).c_str())
              .as_string();
    dropPrefixes(document);
    const pugi::xml_node root = document.child("BkToCstmrStmt");
    if (std::string(document.name()) != "Document" || !root
        || (!space.empty() && space.find("camt.053") == std::string::npos))
        throw Refusal { "Fail '" + name
            + "' ei ole camt.053 pangaväljavõte (ISO 20022 BkToCstmrStmt); valige panga väljavõttefail "
              "camt.053 vormingus." };

    int statement = 0;
    for (const pugi::xml_node stmt : root.children("Stmt")) {
        ++statement;
        const std::string id = text(stmt, "Id");
        if (text(stmt, "Acct/Id/IBAN").empty() && text(stmt, "Acct/Id/Othr/Id").empty())
            throw Refusal { "Väljavõttel " + std::to_string(statement) + (id.empty() ? "" : " (" + id + ")")
                + " puudub oma konto number (Acct/Id)." };
        const std::string created = text(stmt, "CreDtTm");
        if (!created.empty()
            && std::isnan(dateValue(
                created.substr(0, 10), created.size() >= 19 ? created.substr(11, 8) : std::string())))
            throw Refusal { "Väljavõtte " + std::to_string(statement) + (id.empty() ? "" : " (" + id + ")")
                + " koostamise aeg (CreDtTm) '" + created + "' ei ole õige kuupäev." };
        int entry = 0;
        for (const pugi::xml_node ntry : stmt.children("Ntry")) {
            ++entry;
            if (booked(ntry)) readEntry(s, stmt, ntry, partName(statement, id, entry));
        }
    }
    if (statement == 0) throw Refusal { "Failis '" + name + "' pole ühtegi väljavõtet (Stmt)." };
    if (s.entries.empty())
        throw Refusal { "Failis '" + name + "' pole ühtegi kirjendatud kannet, midagi pole importida." };
}

// The program hands over a folder to start from (which may be gone, or not
// set up at all) or the file the user chose.
bool namesAFile(const std::string &path)
{
    struct stat st {
    };
    return !path.empty() && ::stat(path.c_str(), &st) == 0 && !S_ISDIR(st.st_mode);
}

bool partMatches(const std::string &part, const std::string &value)
{
    return part.empty() || part == "*" || (part != "!" && part == value);
}

bool matches(const Entry &e, const std::u16string &name16)
{
    if (name16.empty()) return true;
    std::string name;
    for (const char16_t c : name16)
        if (c != u' ') name += char(c);
    if (name.find('/') == std::string::npos) return !e.proprietary.empty() && name == "P_" + e.proprietary;
    std::vector<std::string> parts(1);
    for (const char c : name) {
        if (c != '/') {
            parts.back() += c;
        } else {
            if (parts.size() == 4) break;
            parts.emplace_back();
        }
    }
    parts.resize(4);
    // Rows that only name a default kind select nothing of their own.
    if (parts[0] == "!") return false;
    return partMatches(parts[0], e.domain) && partMatches(parts[1], e.family)
        && partMatches(parts[2], e.subFamily) && partMatches(parts[3], e.side);
}

void setText(TolvarImportVarList *list, const char16_t *name, const std::string &value)
{
    const int32_t i = list->find(list->owner, name);
    if (i >= 0 && !value.empty()) list->setText(list->owner, i, utf16(value).c_str());
}

void setFloat(TolvarImportVarList *list, const char16_t *name, const std::string &value)
{
    const int32_t i = list->find(list->owner, name);
    if (i >= 0 && isAmount(value)) list->setFloat(list->owner, i, std::strtod(value.c_str(), nullptr));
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

TolvarImportSession Alusta(const char16_t *, int32_t *fileKind, char16_t *folderAndFile, int32_t,
    char16_t *comment, int32_t commentCapacity)
{
    const std::string path = utf8(folderAndFile);
    if (!namesAFile(path)) {
        *fileKind = TOLVAR_IMPORT_ASK_FILE;
        copyOut(u"camt.053 pangaväljavõte (*.xml)|*.xml|Kõik failid (*.*)|*.*", comment, commentCapacity);
        return 0;
    }
    auto *s = new Session;
    try {
        readFile(path, *s);
    } catch (const Refusal &r) {
        delete s;
        *fileKind = TOLVAR_IMPORT_REFUSED;
        copyOut(utf16(r.text), comment, commentCapacity);
        return 0;
    } catch (...) {
        delete s;
        *fileKind = TOLVAR_IMPORT_REFUSED;
        copyOut(utf16("Faili '" + fileNameOf(path) + "' ei saa lugeda."), comment, commentCapacity);
        return 0;
    }
    *fileKind = 1;
    copyOut(u"camt.053 " + utf16(fileNameOf(path)), comment, commentCapacity);
    return reinterpret_cast<TolvarImportSession>(s);
}

int32_t TehinguTyypToetatud(TolvarImportSession, const char16_t *type)
{
    return type[0] == 0 ? TOLVAR_IMPORT_CAN_READ : 0;
}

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

int32_t LeiaGrupiRida(TolvarImportSession, const char16_t *, const char16_t *, int32_t)
{
    return 0;
}

int32_t AnnaMuutujad(
    TolvarImportSession h, const char16_t *, const char16_t *group, TolvarImportVarList *list)
{
    Session *s = session(h);
    if (s->current < 0 || s->pastEnd || std::u16string(group) != u"HEADER_GROUP") return 0;
    const Entry &e = s->entries[size_t(s->current)];
    setText(list, u"OMA_PANGAKONTO", e.ownAccount);
    setText(list, u"OMA_PANGA_BIC", e.ownBic);
    setDate(list, u"PVV_KUUP", dateValue(e.statementDate));
    setDate(list, u"PVV_KELL", dateValue(e.statementDate, e.statementTime));
    setDate(list, u"TEHINGU_KUUP", dateValue(e.bookingDate));
    setDate(list, u"MAKSE_KUUP", dateValue(e.valueDate));
    setFloat(list, u"SUMMA", e.amount);
    setText(list, u"VALUUTA", e.currency);
    setText(list, u"DEB_KRE", e.side);
    setText(list, u"OPERATSIOON", e.proprietary);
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
    setText(list, u"ExpExtDokId_Var", e.ownDocId);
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

void Lopeta(TolvarImportSession h)
{
    delete session(h);
}
}
