#pragma once

#include <QString>

// The text reduced to what a date or a date filter may contain: ".." becomes
// "^", month names become numbers, the date separator and every delimiter are
// written as the date separator, digits and "<", ">", "=", "^" stay (";" too
// unless it is a delimiter), anything else is dropped.
QString FilterDateText(const QString &text, const QString &delimiters);
