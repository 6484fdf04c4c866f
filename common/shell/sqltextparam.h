#pragma once

#include <QString>

// The parameter :paramName for a typed text, as a UTF8 text of the text's
// own length: "CAST(:P AS VARCHAR(n) CHARACTER SET UTF8)". Compared with a
// column, a bare parameter takes the column's size, and a longer text would
// be refused by the server instead of simply matching nothing.
QString SqlTextParam(const QString &paramName, const QString &text);
