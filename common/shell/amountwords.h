#pragma once

#include <QString>

// A money amount written in words for printed documents. "EUR" and "EEK" get
// their currency words and cents in words; any other currency code (also an
// empty one) is written as given, followed by the cents as two digits.
QString AmountInWords(double amount, const QString &currency);
QString AmountInWordsEn(double amount, const QString &currency);
