#include "common/dbcore/accountnumbers.h"

namespace
{

// The domestic bank codes and the digit counts their account numbers may
// have; 0 fills a row with fewer counts and never matches.
struct TAccountBankCode {
    int code;
    int lengths[3];
};
constexpr TAccountBankCode AccountBankCodes[]
    = { { 16, { 9, 10, 12 } }, { 30, { 11, 12, 0 } }, { 99, { 11, 12, 0 } }, { 10, { 9, 14, 0 } },
          { 20, { 11, 0, 0 } }, { 33, { 12, 0, 0 } }, { 42, { 13, 0, 0 } }, { 22, { 6, 12, 0 } },
          { 11, { 10, 0, 0 } }, { 55, { 9, 0, 0 } }, { 93, { 10, 0, 0 } }, { 17, { 8, 11, 0 } },
          { 12, { 10, 0, 0 } }, { 88, { 12, 13, 0 } }, { 96, { 13, 0, 0 } }, { 83, { 10, 0, 0 } },
          { 77, { 12, 0, 0 } }, { 51, { 10, 0, 0 } }, { 75, { 14, 0, 0 } } };

// The limits come before any other work: longer texts are no account
// numbers, whatever their digits say.
constexpr int MaxBbanText = 28;
constexpr int MaxIbanText = 60;

// Only ASCII counts: a digit of another script or a letter with a mark is
// no character of an account number.
bool accountIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool accountIsCapital(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// The digits of a domestic number without its blanks; empty when anything
// but digits and blanks is in it.
QString accountBbanDigits(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) continue;
        if (!accountIsDigit(c)) return QString();
        digits += c;
    }
    return digits;
}

// The remainder of a digit string of any length divided by 97, taken nine
// digits and then the remainder plus seven digits at a time, so that no
// step passes nine digits.
int accountMod97(const QString &digits)
{
    qint64 remainder = 0;
    int pos = 0;
    bool first = true;
    while (pos < digits.size()) {
        const int take = first ? 9 : 7;
        const QString part = (first ? QString() : QString::number(remainder)) + digits.mid(pos, take);
        pos += take;
        first = false;
        remainder = part.toLongLong() % 97;
    }
    return int(remainder);
}

// Capital letters as their two-digit numbers, A = 10 ... Z = 35.
QString accountLettersToDigits(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (accountIsCapital(c))
            out += QString::number(c.unicode() - 'A' + 10);
        else
            out += c;
    }
    return out;
}

// What IsValidIban and IbanToBban share: the blank-free IBAN when its
// characters and mod-97 check are right, else empty.
QString accountCheckedIban(const QString &text)
{
    if (text.size() > MaxIbanText) return QString();
    QString bare;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) continue;
        if (!accountIsDigit(c) && !accountIsCapital(c)) return QString();
        bare += c;
    }
    if (bare.size() <= 4 || !accountIsCapital(bare.at(0)) || !accountIsCapital(bare.at(1))) return QString();
    if (accountMod97(accountLettersToDigits(bare.mid(4) + bare.left(4))) != 1) return QString();
    return bare;
}

} // namespace

bool IsValidBban(const QString &text, bool checkBankCode)
{
    if (text.size() > MaxBbanText) return false;
    const QString digits = accountBbanDigits(text);
    if (digits.size() < 4 || digits.size() > 14) return false;
    if (checkBankCode) {
        const int code = digits.left(2).toInt();
        bool known = false;
        for (const TAccountBankCode &row : AccountBankCodes) {
            if (row.code != code) continue;
            for (int length : row.lengths)
                if (length == digits.size()) known = true;
            break;
        }
        if (!known) return false;
    }
    static const int weights[] = { 7, 3, 1 };
    int sum = 0;
    for (int i = digits.size() - 2, w = 0; i >= 0; --i, w = (w + 1) % 3)
        sum += (digits.at(i).unicode() - '0') * weights[w];
    const int check = (10 - sum % 10) % 10;
    return digits.back().unicode() - '0' == check;
}

QString BbanToIban(const QString &text)
{
    if (!IsValidBban(text, true)) return QString();
    const QString digits = accountBbanDigits(text);
    // Two banks' numbers carry another code in the IBAN than in the
    // domestic number.
    QString bankCode = digits.left(2);
    if (bankCode == QLatin1String("11"))
        bankCode = QStringLiteral("22");
    else if (bankCode == QLatin1String("93"))
        bankCode = QStringLiteral("00");
    const QString account = digits.rightJustified(14, QLatin1Char('0'));
    const int remainder = accountMod97(accountLettersToDigits(bankCode + account + QStringLiteral("EE00")));
    return QStringLiteral("EE") + QStringLiteral("%1").arg(98 - remainder, 2, 10, QLatin1Char('0')) + bankCode
        + account;
}

QString IbanToBban(const QString &text)
{
    const QString bare = accountCheckedIban(text);
    if (bare.size() != 20 || !bare.startsWith(QLatin1String("EE"))) return QString();
    QString number = bare.mid(6);
    while (number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number;
}

bool IsValidIban(const QString &text)
{
    const QString bare = accountCheckedIban(text);
    if (bare.isEmpty()) return false;
    return !bare.startsWith(QLatin1String("EE")) || bare.size() == 20;
}
