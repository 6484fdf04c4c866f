#pragma once

#include <QString>

class QFileDevice;

namespace rtl
{

// Why a file could not be opened, read or written, in Estonian: the
// operating system's own reasons come in English, and they reach the user
// inside the program's messages.
QString FileErrorText(const QFileDevice &file);
// The same for a reason the operating system or Qt gave as text.
QString FileErrorText(const QString &reason);

} // namespace rtl
