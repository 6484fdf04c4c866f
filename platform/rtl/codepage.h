#pragma once

#include <QByteArray>
#include <QString>

namespace rtl
{

// Legacy 8-bit texts: ini files written by older versions, old stream
// strings, connections in ISO8859_1 or WIN125x. Names are the Firebird
// character-set names or Windows code page numbers ("WIN1257", "1257",
// "ISO8859_1", "UTF8", "NONE").
QString decode(const QByteArray &bytes, const QString &charSet);
QByteArray encode(const QString &text, const QString &charSet);

// The code page of the "system's ANSI code page" of the older programs.
// Windows-1257 unless set otherwise (TOLVAR_ANSI_CODEPAGE or setAnsiCodePage).
int ansiCodePage();
void setAnsiCodePage(int codePage);
QString ansiDecode(const QByteArray &bytes);
QByteArray ansiEncode(const QString &text);

// The OEM code page that stands beside the ANSI one: the character set of
// printers that take text as the old console did. Baltic 775 unless set
// otherwise (TOLVAR_OEM_CODEPAGE or setOemCodePage).
int oemCodePage();
void setOemCodePage(int codePage);
// ANSI bytes as OEM bytes, one for one: a character the OEM page lacks
// becomes "?", so the length never changes.
QByteArray ansiToOem(const QByteArray &bytes);

// True when the bytes form well-formed UTF-8 as the stream-string reader
// judges it: no overlong lead bytes, no UTF-16 surrogates (ED A0..BF),
// nothing above U+10FFFF, no sequence cut off by the end. The readers of
// 8-bit texts decide by it whether bytes are UTF-8 or the ANSI code page.
bool isWellFormedUtf8(const QByteArray &bytes);

} // namespace rtl
