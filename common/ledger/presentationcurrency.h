#pragma once

#include <QString>

// A presentation currency as the SQL literal that the report queries put
// into their conversions: the code trimmed, upper-cased and quoted; empty
// gives '' (the currency of the books on each row's date). Anything but
// three letters raises EAppError, so nothing else reaches the statement.
QString PresentationCurrencyLiteral(const QString &code);
