/*
 * Pins the conversions between stored 8-bit bytes and QString, and the check that tells
 * well-formed UTF-8 from other bytes. Most conversions get a character set name with the call,
 * while ansiDecode and ansiEncode take theirs from a code page number set beforehand. That number
 * outlives a test, so the test that changes it runs in a fixture that puts it back.
 */
#include "platform/rtl/codepage.h"

#include <gtest/gtest.h>

#include <stdexcept>

namespace
{

// Takes ints because a braced list of char would reject 0xD5 as a narrowing conversion where char
// is signed. The cast in the loop keeps the low eight bits, so values belong in 0 to 255.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int c : list)
        b += char(c);
    return b;
}

// Saves the code page before the test body and sets it again afterwards, even when an expectation
// fails, so later tests do not depend on the order.
class AnsiCodePage : public testing::Test
{
protected:
    void SetUp() override { m_saved = rtl::ansiCodePage(); }
    void TearDown() override { rtl::setAnsiCodePage(m_saved); }

private:
    int m_saved = 0;
};

} // namespace

TEST(CodePage, Win1257DecodesEstonianAndBalticLetters)
{
    const QByteArray stored
        = bytes({ 0xD5, 0xF5, 0xC4, 0xE4, 0xD6, 0xF6, 0xDC, 0xFC, 0xD0, 0xF0, 0xDE, 0xFE, 0x80 });
    const QString expected = QStringLiteral("ÕõÄäÖöÜüŠšŽž€");
    EXPECT_EQ(rtl::decode(stored, QStringLiteral("WIN1257")), expected);
    EXPECT_EQ(rtl::decode(stored, QStringLiteral("1257")), expected);
    EXPECT_EQ(rtl::encode(expected, QStringLiteral("win1257")), stored);
    // The name an XML declaration gives.
    EXPECT_EQ(rtl::decode(stored, QStringLiteral("windows-1257")), expected);
}

TEST(CodePage, Iso8859_1RoundTripAndUnmappable)
{
    EXPECT_EQ(rtl::decode(bytes({ 0x4F, 0xD5, 0xE4 }), QStringLiteral("ISO8859_1")), QStringLiteral("OÕä"));
    EXPECT_EQ(rtl::encode(QStringLiteral("Õun"), QStringLiteral("ISO8859_1")), bytes({ 0xD5, 'u', 'n' }));
    // Š is U+0160, above U+00FF where ISO 8859-1 ends, so it becomes a question mark instead of
    // raising an error.
    EXPECT_EQ(rtl::encode(QStringLiteral("Šokk"), QStringLiteral("ISO8859_1")), QByteArray("?okk"));
}

TEST(CodePage, UnmappableCharacterBecomesOneMark)
{
    // A three-byte UTF-8 character and a four-byte one with no Baltic mapping.
    EXPECT_EQ(rtl::encode(QStringLiteral("a中b😀c"), QStringLiteral("WIN1257")), QByteArray("a?b?c"));
}

TEST(CodePage, Utf8AndNoneAreUnchanged)
{
    const QString text = QStringLiteral("Õun ja 中");
    EXPECT_EQ(rtl::encode(text, QStringLiteral("UTF8")), text.toUtf8());
    EXPECT_EQ(rtl::decode(text.toUtf8(), QStringLiteral("NONE")), text);
    // QString compares null and empty as equal, so this asks for no text, not for a null result.
    EXPECT_EQ(rtl::decode(QByteArray(), QStringLiteral("WIN1257")), QString());
}

TEST(CodePage, UnknownCharacterSetIsAnError)
{
    EXPECT_THROW(rtl::decode("x", QStringLiteral("NO_SUCH_SET")), std::runtime_error);
}

TEST_F(AnsiCodePage, AnsiDecodeFollowsTheCodePage)
{
    rtl::setAnsiCodePage(1257);
    // 0xD5 is Õ in both code pages, so the last byte shows which one was used: 0xF0 is š in 1257
    // and ð in 1252.
    EXPECT_EQ(rtl::ansiDecode(bytes({ 0xD5, 'u', 'n', 0xF0 })), QStringLiteral("Õunš"));
    rtl::setAnsiCodePage(1252);
    EXPECT_EQ(rtl::ansiDecode(bytes({ 0xD5, 'u', 'n', 0xF0 })), QStringLiteral("Õunð"));
    EXPECT_EQ(rtl::ansiEncode(QStringLiteral("Õun")), bytes({ 0xD5, 'u', 'n' }));
}

TEST(Utf8Check, WellFormedByTheStreamStringRules)
{
    struct Case {
        QByteArray in;
        bool ok;
    };
    // The cases sit on both sides of each limit: after 0xE0 the second byte starts at 0xA0, after
    // 0xED it ends at 0x9F, after 0xF0 it starts at 0x90 and after 0xF4 it ends at 0x8F.
    const Case cases[] = {
        { QByteArray(), true }, { "plain", true }, { bytes({ 0xC3, 0x95, 'u', 'n' }), true },
        { bytes({ 0xC2, 0x80 }), true }, { bytes({ 0xDF, 0xBF }), true },
        { bytes({ 0xC0, 0x80 }), false }, // overlong lead
        { bytes({ 0xC1, 0xBF }), false }, // overlong lead
        { bytes({ 0xE0, 0x9F, 0x80 }), false }, // overlong three-byte
        { bytes({ 0xE0, 0xA0, 0x80 }), true }, { bytes({ 0xE1, 0x80, 0x80 }), true },
        { bytes({ 0xEC, 0xBF, 0xBF }), true }, { bytes({ 0xED, 0x9F, 0xBF }), true }, // up to U+D7FF
        { bytes({ 0xED, 0xA0, 0x80 }), false }, // a surrogate: 1257 "ķ", no-break space, "€"
        { bytes({ 0xED, 0xBF, 0xBF }), false }, { bytes({ 0xEE, 0x80, 0x80 }), true }, // from U+E000
        { bytes({ 0xEF, 0xBF, 0xBF }), true },
        { bytes({ 0xF0, 0x8F, 0xBF, 0xBF }), false }, // overlong four-byte
        { bytes({ 0xF0, 0x90, 0x80, 0x80 }), true }, { bytes({ 0xF3, 0xBF, 0xBF, 0xBF }), true },
        { bytes({ 0xF4, 0x8F, 0xBF, 0xBF }), true },
        { bytes({ 0xF4, 0x90, 0x80, 0x80 }), false }, // above U+10FFFF
        { bytes({ 0xF5, 0x80, 0x80, 0x80 }), false }, { bytes({ 0xFF }), false },
        { bytes({ 0x80 }), false }, // continuation without lead
        { bytes({ 'a', 0xC3 }), false }, // cut off by the end
        { bytes({ 0xE2, 0x82 }), false }, { bytes({ 0xF0, 0x90, 0x80 }), false },
        { bytes({ 0xC3, 'A' }), false }, // lead without continuation
        { bytes({ 0xE1, 0x80, 'A' }), false }, { bytes({ 0xD5, 'u', 'n' }), false }, // 8-bit "Õun"
    };
    for (const Case &c : cases)
        EXPECT_EQ(rtl::isWellFormedUtf8(c.in), c.ok) << c.in.toHex(' ').constData();
}
