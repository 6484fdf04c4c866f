#pragma once

#include <QChar>

// The separators of the text export that the user may change. A character 0
// keeps what the export would write by itself.
struct TTxtExpSepSettings {
    QChar DecimalSep { 0 };
    bool UseThousandSep = false;
    QChar ThousandSep { 0 };
    QChar DateSep { 0 };
    QChar TimeSep { 0 };
    QChar FieldSep { u'\t' };
    QChar StringSep { 0 };

    bool operator==(const TTxtExpSepSettings &) const = default;
};
