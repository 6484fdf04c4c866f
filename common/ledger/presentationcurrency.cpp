/*
 * Turns a currency code into a quoted SQL literal, checking its form first because callers splice
 * it into statement text: " eur " gives 'EUR', while "EU" or "E1R" raises EAppError.
 */
#include "common/ledger/presentationcurrency.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/params.h"

#include <QRegularExpression>

QString PresentationCurrencyLiteral(const QString &code)
{
    const QString currency = code.trimmed().toUpper();
    static const QRegularExpression currencyCode(QStringLiteral("^[A-Z]{3}$"));
    if (!currency.isEmpty() && !currencyCode.match(currency).hasMatch())
        throw EAppError(FillPlaces(
            _(QStringLiteral("'%s' ei ole sobiv %s")), { code, _(QStringLiteral("valuutakood")) }));
    return db::QuoteLiteral(currency);
}
