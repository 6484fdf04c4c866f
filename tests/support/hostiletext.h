#pragma once

// Texts for the writers' property tests: mostly plain, sometimes anything a
// user may type, paste or import: controls XML forbids, halves of surrogate
// pairs, U+FFFE and U+FFFF, XML's own specials, letters beyond the BMP and
// long runs. And the one outcome a writer may have: refused with a message
// and no file, or a file that parses (and meets its schema).

#include "platform/xml/xmlschema.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QString>
#include <functional>
#include <gtest/gtest.h>
#include <random>
#include <stdexcept>

namespace testsupport
{

class HostileTexts
{
public:
    explicit HostileTexts(unsigned seed)
        : m_random(seed)
    {
    }

    int below(int n) { return n <= 0 ? 0 : std::uniform_int_distribution<int>(0, n - 1)(m_random); }
    bool chance(int percent) { return below(100) < percent; }

    // Plain most of the time, so that files are written as well as refused.
    QString text(int usualLength = 20)
    {
        if (chance(60)) return plain(1 + below(usualLength));
        const int length = chance(10) ? 200 + below(2000) : 1 + below(usualLength);
        QString out;
        while (out.size() < length) {
            switch (below(10)) {
            case 0:
            case 1:
                out += QChar(char16_t(0x20 + below(0x5F)));
                break;
            case 2:
                out += QString::fromUtf8("<>&\"';]]>õäöüšžŠŽ€").at(below(18));
                break;
            case 3:
                out += QChar(char16_t(below(0x20)));
                break;
            case 4: {
                const char16_t odd[]
                    = { 0xFFFE, 0xFFFF, 0xFEFF, 0xFFFD, 0xD800, 0xDBFF, 0xDC00, 0xDFFF, 0x7F, 0x85 };
                out += QChar(odd[below(10)]);
                break;
            }
            case 5:
                out += QString::fromUcs4(std::u32string(1, char32_t(0x10000 + below(0xFFFF0))).c_str());
                break;
            case 6:
                out += QStringLiteral("]]>");
                break;
            case 7:
                out += QString::fromUtf8(" \t\r\n").at(below(4));
                break;
            case 8:
                out += QChar(char16_t(0x400 + below(0x100))); // Cyrillic
                break;
            default:
                out += QChar(char16_t(0xA0 + below(0xD7FF - 0xA0)));
                break;
            }
        }
        return out;
    }

    QString plain(int length)
    {
        QString out;
        for (int i = 0; i < length; ++i)
            out += QChar(char16_t(chance(80) ? 'a' + below(26) : '0' + below(10)));
        return out;
    }

private:
    std::mt19937 m_random;
};

// Runs one write of a file. A refusal is an exception with a message
// (EXMLError, EAppError, EEInvoiceError all are runtime errors) and leaves
// no file; a write leaves a file that parses, and that meets the schema
// when one is given. True when the file was written.
inline bool expectRefusedOrXml(
    const std::function<void()> &write, const QString &file, const QString &schemaFile = QString())
{
    QFile::remove(file);
    try {
        write();
    } catch (const std::runtime_error &e) {
        EXPECT_STRNE(e.what(), "");
        EXPECT_FALSE(QFile::exists(file)) << "a refused write left " << file.toStdString();
        return false;
    }
    if (!QFile::exists(file)) {
        ADD_FAILURE() << "neither refused nor written: " << file.toStdString();
        return false;
    }
    const QByteArray bytes = readAll(file);
    const TXmlSchemaCheck check
        = schemaFile.isEmpty() ? CheckXmlWellFormed(bytes) : CheckXmlAgainstSchema(schemaFile, bytes);
    EXPECT_TRUE(check.valid()) << check.reasons.join(QLatin1Char('\n')).toStdString() << "\n"
                               << bytes.left(2000).toStdString();
    return true;
}

} // namespace testsupport
