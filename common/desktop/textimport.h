#pragma once

// Journal entries from text files in the older product generation's
// layout.

#include "common/exchange/textimport.h"

#include <QString>
#include <QStringList>

// The text as the older generation's files write values: split at the
// separator, a quoted value may hold separators and doubled quotes.
QStringList SplitDelimitedLine(const QString &line, QChar separator, QChar quote);
