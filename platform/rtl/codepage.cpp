#include "platform/rtl/codepage.h"

#include <QtGlobal>
#include <cerrno>
#include <iconv.h>
#include <stdexcept>

namespace rtl
{

namespace
{

int g_ansiCodePage = 0;
int g_oemCodePage = 0;

QByteArray iconvName(const QString &charSet)
{
    QString cs = charSet.trimmed().toUpper();
    bool isNumber = false;
    int cp = cs.toInt(&isNumber);
    if (isNumber) return cp == 65001 ? QByteArray("UTF-8") : "CP" + QByteArray::number(cp);
    // iconv knows "WINDOWS-1257" itself; only the Firebird form "WIN1257" needs
    // its number taken out.
    if (cs.startsWith(QLatin1String("WINDOWS-"))) return cs.toLatin1();
    if (cs.startsWith(QLatin1String("WIN"))) return "CP" + cs.mid(3).toLatin1();
    if (cs == QLatin1String("UTF8") || cs == QLatin1String("UNICODE_FSS") || cs == QLatin1String("UTF-8"))
        return "UTF-8";
    if (cs.startsWith(QLatin1String("ISO8859_"))) return "ISO-8859-" + cs.mid(8).toLatin1();
    if (cs.startsWith(QLatin1String("DOS"))) return "CP" + cs.mid(3).toLatin1();
    return cs.toLatin1();
}

struct IconvHandle {
    iconv_t cd;
    ~IconvHandle() { iconv_close(cd); }
};

// Length of the UTF-8 sequence that starts with this byte (1 for a stray one).
int utf8SequenceLength(unsigned char lead)
{
    if (lead >= 0xF0 && lead <= 0xF4) return 4;
    if (lead >= 0xE0) return lead <= 0xEF ? 3 : 1;
    if (lead >= 0xC2) return 2;
    return 1;
}

QByteArray convert(const QByteArray &in, const char *to, const char *from)
{
    iconv_t cd = iconv_open(to, from);
    if (cd == (iconv_t)-1)
        throw std::runtime_error(std::string("Unknown character set: ") + from + " -> " + to);
    IconvHandle handle { cd };
    const bool fromUtf8 = qstrcmp(from, "UTF-8") == 0;
    QByteArray out;
    out.resize(in.size() * 4 + 16);
    char *src = const_cast<char *>(in.constData());
    size_t srcLeft = size_t(in.size());
    char *dst = out.data();
    size_t dstLeft = size_t(out.size());
    auto grow = [&] {
        qsizetype used = dst - out.data();
        out.resize(out.size() * 2);
        dst = out.data() + used;
        dstLeft = size_t(out.size() - used);
    };
    while (srcLeft > 0) {
        size_t r = iconv(cd, &src, &srcLeft, &dst, &dstLeft);
        if (r != (size_t)-1) break;
        if (errno == E2BIG) {
            grow();
        } else {
            // A character without a mapping (or a broken byte): one
            // replacement mark for it, then go on. Coming from UTF-8 the
            // whole sequence is one character, not one mark per byte.
            size_t skip = fromUtf8 ? size_t(utf8SequenceLength(static_cast<unsigned char>(*src))) : 1;
            skip = qMin(skip, srcLeft);
            src += skip;
            srcLeft -= skip;
            if (dstLeft < 4) grow();
            *dst++ = '?';
            --dstLeft;
        }
    }
    out.resize(dst - out.data());
    return out;
}

// A code page set for the run, else the one the variable names, else the
// fallback; read once.
int codePageSetting(int &cache, const char *variable, int fallback)
{
    if (cache == 0) {
        bool ok = false;
        const int cp = qEnvironmentVariableIntValue(variable, &ok);
        cache = ok && cp > 0 ? cp : fallback;
    }
    return cache;
}

} // namespace

QString decode(const QByteArray &bytes, const QString &charSet)
{
    QByteArray name = iconvName(charSet);
    if (name == "UTF-8" || name == "NONE" || name.isEmpty()) return QString::fromUtf8(bytes);
    if (name == "ISO-8859-1") return QString::fromLatin1(bytes);
    return QString::fromUtf8(convert(bytes, "UTF-8", name.constData()));
}

QByteArray encode(const QString &text, const QString &charSet)
{
    QByteArray name = iconvName(charSet);
    if (name == "UTF-8" || name == "NONE" || name.isEmpty()) return text.toUtf8();
    if (name == "ISO-8859-1") return text.toLatin1();
    return convert(text.toUtf8(), name.constData(), "UTF-8");
}

int ansiCodePage()
{
    return codePageSetting(g_ansiCodePage, "TOLVAR_ANSI_CODEPAGE", 1257);
}

void setAnsiCodePage(int codePage)
{
    g_ansiCodePage = codePage;
}

QString ansiDecode(const QByteArray &bytes)
{
    return decode(bytes, QString::number(ansiCodePage()));
}
QByteArray ansiEncode(const QString &text)
{
    return encode(text, QString::number(ansiCodePage()));
}

int oemCodePage()
{
    return codePageSetting(g_oemCodePage, "TOLVAR_OEM_CODEPAGE", 775);
}

void setOemCodePage(int codePage)
{
    g_oemCodePage = codePage;
}

QByteArray ansiToOem(const QByteArray &bytes)
{
    const QByteArray from = iconvName(QString::number(ansiCodePage()));
    const QByteArray to = iconvName(QString::number(oemCodePage()));
    if (bytes.isEmpty() || from == to) return bytes;
    // Both sides are single-byte pages and the converter marks what it
    // cannot map byte by byte, so the result keeps the input's length.
    return convert(bytes, to.constData(), from.constData());
}

bool isWellFormedUtf8(const QByteArray &b)
{
    const auto *p = reinterpret_cast<const unsigned char *>(b.constData());
    qsizetype n = b.size(), i = 0;
    while (i < n) {
        unsigned char c = p[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int more;
        unsigned char lo = 0x80, hi = 0xBF;
        if (c >= 0xC2 && c <= 0xDF)
            more = 1;
        else if (c == 0xE0) {
            more = 2;
            lo = 0xA0;
        } else if (c == 0xED) {
            // ED A0..BF would be a UTF-16 surrogate, which UTF-8 never holds;
            // such bytes are 8-bit text: "ķ", a no-break space and "€" in 1257.
            more = 2;
            hi = 0x9F;
        } else if (c >= 0xE1 && c <= 0xEF)
            more = 2;
        else if (c == 0xF0) {
            more = 3;
            lo = 0x90;
        } else if (c >= 0xF1 && c <= 0xF3)
            more = 3;
        else if (c == 0xF4) {
            more = 3;
            hi = 0x8F;
        } else
            return false;
        if (i + more >= n) return false; // cut off by the end
        if (p[i + 1] < lo || p[i + 1] > hi) return false;
        for (int k = 2; k <= more; ++k)
            if (p[i + k] < 0x80 || p[i + k] > 0xBF) return false;
        i += more + 1;
    }
    return true;
}

} // namespace rtl
