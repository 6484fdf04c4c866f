#include "common/shell/dateinput.h"

#include "common/shell/conversions.h"
#include "platform/rtl/formatsettings.h"

QString FilterDateText(const QString &text, const QString &delimiters)
{
    QString keptOperators = QStringLiteral("<>=^");
    if (!delimiters.contains(QLatin1Char(';'))) keptOperators += QLatin1Char(';');
    QString s = text;
    s.replace(QStringLiteral(".."), QStringLiteral("^"));
    s = ReplaceMonthNames(s);

    const QChar separator = rtl::formatSettings().DateSeparator;
    QString result;
    result.reserve(s.size());
    for (QChar c : s) {
        if (c == separator || delimiters.contains(c))
            result += separator;
        else if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || keptOperators.contains(c))
            result += c;
    }
    return result;
}
