/*
 * Turns the dates and amounts of XML bank files into the program's values and back, and names
 * direct-debit banks by code. The readers give 0 for blank text and raise EConvertError for text
 * they cannot read; the date writers give an empty text for a zero date, so an unset date comes
 * back as unset. Nothing here keeps state between calls, and the user's number format has no
 * influence.
 */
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

int ibanPartToInt(const QString &text, const QString &whole)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    // toInt skips blanks around a number, so the last character is checked as well: "5 " is
    // refused. The empty test must come before back(), which needs at least one character.
    if (!ok || text.isEmpty() || text.back() < QLatin1Char('0') || text.back() > QLatin1Char('9'))
        throw EConvertError(_(QStringLiteral("%1 ei ole sobiv kuupäev")).arg(whole));
    return value;
}

} // namespace

rtl::TDateTime IsoDateToDate(const QString &text)
{
    const QString t = text.trimmed();
    if (t.isEmpty()) return 0;
    // "2024-03-05T10:00" gives 2024, 03 and 05 from positions 0, 5 and 8. A text cut short leaves
    // an empty part, which raises the error.
    const QDate date(
        ibanPartToInt(t.mid(0, 4), t), ibanPartToInt(t.mid(5, 2), t), ibanPartToInt(t.mid(8, 2), t));
    // Parts that are numbers can still make no day, as in 2023-02-30.
    if (!date.isValid()) throw EConvertError(_(QStringLiteral("%1 ei ole sobiv kuupäev")).arg(t));
    return rtl::toDateTime(date);
}

QString DateToIsoStr(rtl::TDateTime value)
{
    // Whole days decide: 0.5, a time without a date, also gives an empty text.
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
    // A text of commas alone also ends here.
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
    // 1234.5 is written as 1.23450000000000e+03: the digits without the point are 12345 and zeros,
    // and intLen becomes 4.
    QString digits = sci.left(ePos);
    digits.remove(QLatin1Char('.'));
    int intLen = sci.mid(ePos + 1).toInt() + 1;
    // For 0.05 the exponent is -2 and intLen -1, so one zero is put in front and all digits belong
    // to the fraction.
    if (intLen <= 0) {
        digits.prepend(QString(-intLen, QLatin1Char('0')));
        intLen = 0;
    }
    const int keepLen = intLen + decimals;
    if (digits.size() < keepLen + 1) digits += QString(keepLen + 1 - digits.size(), QLatin1Char('0'));
    QString kept = digits.left(keepLen);
    // The first digit dropped decides: 1.005 to 2 decimals keeps 100, meets a 5 and becomes 101,
    // that is 1.01.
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
        // The carry ran past the first digit: 9.99 to 1 decimal keeps 99, which turns to 00 and
        // then 100 with intLen 2, giving 10.0.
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
    // A negative value that rounds to zero loses its sign.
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
