#include "common/payments/ibanhelpers.h"

#include "common/shell/conversions.h"
#include "common/shell/language.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <cmath>

namespace payments
{

namespace
{

// The domestic bank codes and the digit counts their account numbers may
// have; 0 fills a row with fewer counts and never matches.
struct TIbanBankCode {
    int code;
    int lengths[3];
};
constexpr TIbanBankCode IbanBankCodes[]
    = { { 16, { 9, 10, 12 } }, { 30, { 11, 12, 0 } }, { 99, { 11, 12, 0 } }, { 10, { 9, 14, 0 } },
          { 20, { 11, 0, 0 } }, { 33, { 12, 0, 0 } }, { 42, { 13, 0, 0 } }, { 22, { 6, 12, 0 } },
          { 11, { 10, 0, 0 } }, { 55, { 9, 0, 0 } }, { 93, { 10, 0, 0 } }, { 17, { 8, 11, 0 } },
          { 12, { 10, 0, 0 } }, { 88, { 12, 13, 0 } }, { 96, { 13, 0, 0 } }, { 83, { 10, 0, 0 } },
          { 77, { 12, 0, 0 } }, { 51, { 10, 0, 0 } }, { 75, { 14, 0, 0 } } };

constexpr int MaxBbanText = 28;
constexpr int MaxIbanText = 60;

bool ibanIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}
bool ibanIsCapital(QChar c)
{
    return c >= QLatin1Char('A') && c <= QLatin1Char('Z');
}

// The digits of a domestic number without its blanks; empty when anything
// but digits and blanks is in it.
QString ibanBbanDigits(const QString &text)
{
    QString digits;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) continue;
        if (!ibanIsDigit(c)) return QString();
        digits += c;
    }
    return digits;
}

// The remainder of a digit string of any length divided by 97, taken nine
// digits and then the remainder plus seven digits at a time.
int ibanMod97(const QString &digits)
{
    qint64 remainder = 0;
    int pos = 0;
    bool first = true;
    while (pos < digits.size()) {
        const int take = first ? 9 : 7;
        QString part = (first ? QString() : QString::number(remainder)) + digits.mid(pos, take);
        pos += take;
        first = false;
        remainder = part.toLongLong() % 97;
    }
    return int(remainder);
}

// Capital letters as their two-digit numbers, A = 10 ... Z = 35.
QString ibanLettersToDigits(const QString &text)
{
    QString out;
    for (QChar c : text) {
        if (ibanIsCapital(c))
            out += QString::number(c.unicode() - 'A' + 10);
        else
            out += c;
    }
    return out;
}

// Steps shared by IsValidIban and IbanToBban: the blank-free IBAN when its
// characters and mod-97 check are right, else empty.
QString ibanCheckedText(const QString &text)
{
    if (text.size() > MaxIbanText) return QString();
    QString bare;
    for (QChar c : text) {
        if (c == QLatin1Char(' ')) continue;
        if (!ibanIsDigit(c) && !ibanIsCapital(c)) return QString();
        bare += c;
    }
    if (bare.size() <= 4 || !ibanIsCapital(bare.at(0)) || !ibanIsCapital(bare.at(1))) return QString();
    if (ibanMod97(ibanLettersToDigits(bare.mid(4) + bare.left(4))) != 1) return QString();
    return bare;
}

int ibanPartToInt(const QString &text, const QString &whole)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    if (!ok || text.isEmpty() || !ibanIsDigit(text.back()))
        throw EConvertError(_(QStringLiteral("%1 ei ole sobiv kuupäev")).arg(whole));
    return value;
}

} // namespace

rtl::TDateTime IsoDateToDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    const QDate date(
        ibanPartToInt(t.mid(0, 4), t), ibanPartToInt(t.mid(5, 2), t), ibanPartToInt(t.mid(8, 2), t));
    if (!date.isValid()) throw EConvertError(_(QStringLiteral("%1 ei ole sobiv kuupäev")).arg(t));
    return rtl::toDateTime(date);
}

QString DateToIsoStr(rtl::TDateTime value)
{
    if (std::trunc(value) == 0) return QString();
    return rtl::toQDate(value).toString(QStringLiteral("yyyy-MM-dd"));
}

QString DateTimeToIsoStr(rtl::TDateTime value)
{
    if (std::trunc(value) == 0) return QString();
    return rtl::toQDateTime(value).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss"));
}

double XmlStrToFloat(const QString &text)
{
    const QString t = text.trimmed();
    QString number;
    for (QChar c : t)
        if (c != QLatin1Char(',')) number += c;
    if (number.isEmpty()) return 0;
    bool ok = false;
    const double value = QLocale::c().toDouble(number, &ok);
    if (!ok || number.contains(QLatin1Char(' ')))
        throw EConvertError(_(QStringLiteral("Sobimatu väärtus float arvule:")) + QLatin1Char(' ') + text);
    return value;
}

QString FloatToXmlStr(double value, int decimals, bool fixedDecimals)
{
    if (decimals < 0) decimals = 0;
    // Rounded in decimal from the value's 15 significant digits, so that
    // 1.005 rounds up as written rather than down as stored.
    const QString sci = QString::number(std::fabs(value), 'e', 14);
    const int ePos = sci.indexOf(QLatin1Char('e'));
    QString digits = sci.left(ePos);
    digits.remove(QLatin1Char('.'));
    int intLen = sci.mid(ePos + 1).toInt() + 1;
    if (intLen <= 0) {
        digits.prepend(QString(-intLen, QLatin1Char('0')));
        intLen = 0;
    }
    const int keepLen = intLen + decimals;
    if (digits.size() < keepLen + 1) digits += QString(keepLen + 1 - digits.size(), QLatin1Char('0'));
    QString kept = digits.left(keepLen);
    if (digits.at(keepLen) >= QLatin1Char('5')) {
        int i = kept.size() - 1;
        for (; i >= 0; --i) {
            if (kept[i] == QLatin1Char('9')) {
                kept[i] = QLatin1Char('0');
            } else {
                kept[i] = QChar(kept[i].unicode() + 1);
                break;
            }
        }
        if (i < 0) {
            kept.prepend(QLatin1Char('1'));
            ++intLen;
        }
    }
    QString integerDigits = kept.left(intLen);
    while (integerDigits.size() > 1 && integerDigits.startsWith(QLatin1Char('0')))
        integerDigits.remove(0, 1);
    if (integerDigits.isEmpty()) integerDigits = QStringLiteral("0");
    QString frac = kept.mid(intLen);
    bool zero = true;
    for (QChar c : kept)
        if (c != QLatin1Char('0')) zero = false;
    if (!fixedDecimals)
        while (frac.endsWith(QLatin1Char('0')))
            frac.chop(1);
    QString out = (value < 0 && !zero) ? QStringLiteral("-") + integerDigits : integerDigits;
    if (!frac.isEmpty()) out += QLatin1Char('.') + frac;
    return out;
}

bool IsValidBban(const QString &text, bool checkBankCode)
{
    if (text.size() > MaxBbanText) return false;
    const QString digits = ibanBbanDigits(text);
    if (digits.size() < 4 || digits.size() > 14) return false;
    if (checkBankCode) {
        const int code = digits.left(2).toInt();
        bool known = false;
        for (const TIbanBankCode &row : IbanBankCodes) {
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
    const QString digits = ibanBbanDigits(text);
    QString bankCode = digits.left(2);
    if (bankCode == QLatin1String("11"))
        bankCode = QStringLiteral("22");
    else if (bankCode == QLatin1String("93"))
        bankCode = QStringLiteral("00");
    const QString account = digits.rightJustified(14, QLatin1Char('0'));
    const int remainder = ibanMod97(ibanLettersToDigits(bankCode + account + QStringLiteral("EE00")));
    return QStringLiteral("EE") + QStringLiteral("%1").arg(98 - remainder, 2, 10, QLatin1Char('0')) + bankCode
        + account;
}

QString IbanToBban(const QString &text)
{
    const QString bare = ibanCheckedText(text);
    if (bare.size() != 20 || !bare.startsWith(QLatin1String("EE"))) return QString();
    QString number = bare.mid(6);
    while (number.startsWith(QLatin1Char('0')))
        number.remove(0, 1);
    return number;
}

bool IsValidIban(const QString &text)
{
    const QString bare = ibanCheckedText(text);
    if (bare.isEmpty()) return false;
    return !bare.startsWith(QLatin1String("EE")) || bare.size() == 20;
}

QString OtseKorrPankName(int code)
{
    switch (code) {
    case 1:
        return QStringLiteral("Swedbank");
    case 2:
        return QStringLiteral("SEB pank");
    case 3:
        return QStringLiteral("Danske (Sampo) pank");
    case 4:
        return QStringLiteral("Nordea pank");
    case 5:
        return QStringLiteral("Krediidipank");
    case 6:
        return QStringLiteral("LHV pank");
    default:
        return QString();
    }
}

} // namespace payments
