/*
 * Pins down the byte format of stored strings, a four-byte count followed by that many bytes of
 * text, along with the tag, replacement and path helpers beside it. Images are made either by the
 * writer through written() or by hand through stored(), which can also lie about the count, and
 * are then read back through StreamImage. Many tests put a second string behind the first, since a
 * reader that stops at the wrong byte fails on the next read. The ANSI code page is process-wide
 * state, so tests that change it use the AnsiCodePage fixture, which restores it.
 */
#include "common/shell/streamstring.h"

#include "platform/rtl/codepage.h"
#include "tests/support/apperror.h"
#include "tests/support/testsupport.h"

#include <QBuffer>
#include <gtest/gtest.h>

namespace
{

// Takes ints so that values above 0x7F can be listed without a cast on each, which narrowing in a
// char list would require.
QByteArray bytes(std::initializer_list<int> list)
{
    QByteArray b;
    for (int c : list)
        b += char(c);
    return b;
}

// The count is independent of the body, which lets tests claim more bytes than follow, or a
// negative number.
QByteArray stored(qint32 count, const QByteArray &body)
{
    QByteArray b(4, '\0');
    // Lowest byte first: 3 gives 03 00 00 00. The unsigned cast makes the shifts well defined for
    // negative counts, so -1 gives FF FF FF FF.
    for (int i = 0; i < 4; ++i)
        b[i] = char((quint32(count) >> (8 * i)) & 0xFF);
    return b + body;
}

// Reads the stream strings of a byte image with a read-only buffer.
class StreamImage
{
public:
    explicit StreamImage(const QByteArray &image)
        : m_image(image)
        , m_buffer(&m_image)
    {
        m_buffer.open(QIODevice::ReadOnly);
    }
    QBuffer &buffer() { return m_buffer; }

private:
    // Must be declared before the buffer, which is constructed with a pointer to it and reads from
    // it for its whole life.
    QByteArray m_image;
    QBuffer m_buffer;
};

QByteArray written(const QString &text)
{
    QByteArray image;
    QBuffer buffer(&image);
    buffer.open(QIODevice::WriteOnly);
    WriteStreamString(buffer, text);
    return image;
}

class AnsiCodePage : public testing::Test
{
protected:
    void SetUp() override { m_saved = rtl::ansiCodePage(); }
    // GoogleTest calls this after a failed assertion too, so a changed code page does not leak
    // into other tests.
    void TearDown() override { rtl::setAnsiCodePage(m_saved); }

private:
    int m_saved = 0;
};

} // namespace

// The count is in bytes, not characters: "Õun" has three characters but four bytes. An empty
// string is just a zero count, and 300 is 0x012C, stored as 2C 01.
TEST(StreamString, WritesCountAndUtf8)
{
    EXPECT_EQ(written(QStringLiteral("Õun")), bytes({ 4, 0, 0, 0, 0xC3, 0x95, 0x75, 0x6E }));
    EXPECT_EQ(written(QString()), bytes({ 0, 0, 0, 0 }));
    EXPECT_EQ(written(QString(300, QLatin1Char('x'))).left(4), bytes({ 0x2C, 0x01, 0, 0 }));
}

// The last text takes 140000 bytes, more than a 16-bit count could hold, and the third mixes UTF-8
// sequences of one to four bytes.
TEST(StreamString, RoundTripKeepsTheStreamAligned)
{
    const QStringList texts
        = { QStringLiteral("Õun"), QString(), QStringLiteral("šokk € 中 😀"), QString(70000, QChar(0x00F5)) };
    QByteArray image;
    for (const QString &t : texts)
        image += written(t);
    StreamImage in(image);
    for (const QString &t : texts) {
        // Starts non-empty, so the stored empty string passes only if the reader really overwrites
        // the variable.
        QString read = QStringLiteral("old");
        EXPECT_TRUE(ReadStreamString(in.buffer(), read));
        EXPECT_EQ(read, t);
    }
    EXPECT_TRUE(in.buffer().atEnd());
}

// 0xD5 would open a two-byte UTF-8 sequence, but 0x75 cannot continue one, so the body is not
// UTF-8 and the code page decides. Both pages have "Õ" at 0xD5.
TEST_F(AnsiCodePage, OlderEightBitTextReadsInTheAnsiCodePage)
{
    for (int cp : { 1257, 1252 }) {
        rtl::setAnsiCodePage(cp);
        StreamImage in(stored(3, bytes({ 0xD5, 0x75, 0x6E })));
        QString text;
        ReadStreamString(in.buffer(), text);
        EXPECT_EQ(text, QStringLiteral("Õun")) << cp;
    }
    // Bytes that are almost UTF-8 but for a cut sequence stay 8-bit text.
    rtl::setAnsiCodePage(1257);
    // C3 95 alone would be "Õ" in UTF-8, but the choice is made for the whole body: the lone F5 at
    // the end turns C3 and 95 into "Ć" and "•".
    StreamImage in(stored(4, bytes({ 'O', 0xC3, 0x95, 0xF5 })));
    QString text;
    ReadStreamString(in.buffer(), text);
    EXPECT_EQ(text, QStringLiteral("OĆ•õ"));
}

// Which stored bytes are UTF-8 and which are the 1257 code page: bytes that
// would be a UTF-16 surrogate in UTF-8 never are, and a leading U+FEFF is
// text like any other.
TEST_F(AnsiCodePage, StoredBytesReadAsUtf8OrAsTheCodePage)
{
    rtl::setAnsiCodePage(1257);
    // ED A0 80 and ED BF BF would be U+D800 and U+DFFF, the two ends of the surrogate range. Their
    // neighbours just outside it, U+D7FF and U+E000, must still read as UTF-8.
    const std::pair<QByteArray, QString> cases[] = {
        { bytes({ 0xED, 0xA0, 0x80 }), QStringLiteral("ķ\u00A0€") },
        { bytes({ 'L', 0xED, 0xBF, 0xBF }), QStringLiteral("Lķææ") },
        { bytes({ 0xED, 0x9F, 0xBF }), QString(QChar(0xD7FF)) },
        { bytes({ 0xEE, 0x80, 0x80 }), QString(QChar(0xE000)) },
        { bytes({ 0xEF, 0xBB, 0xBF, 'A' }), QString(QChar(0xFEFF)) + QLatin1Char('A') },
        { bytes({ 0xEF, 0xBB, 0xBF }), QString(QChar(0xFEFF)) },
        { bytes({ 'A', 0xEF, 0xBB, 0xBF }), QLatin1Char('A') + QString(QChar(0xFEFF)) },
        { bytes({ 0xC3, 0xB5 }), QStringLiteral("õ") },
    };
    for (const auto &[body, text] : cases) {
        StreamImage in(stored(qint32(body.size()), body));
        QString read;
        ReadStreamString(in.buffer(), read);
        EXPECT_EQ(read, text) << body.toHex(' ').constData();
    }
    // Written and read back, the leading mark has to survive; a decoder that strips it as a byte
    // order mark would return only "Õun".
    const QString marked = QString(QChar(0xFEFF)) + QStringLiteral("Õun");
    StreamImage again(written(marked));
    QString read;
    ReadStreamString(again.buffer(), read);
    EXPECT_EQ(read, marked);
}

TEST(StreamString, EmbeddedZeroCutsTheText)
{
    // The explicit size is needed because a QByteArray made from the bare literal would stop at
    // the zero. All five bytes are consumed although the text ends after "A".
    StreamImage in(stored(5, QByteArray("A\0BCD", 5)) + written(QStringLiteral("next")));
    QString text;
    ReadStreamString(in.buffer(), text);
    EXPECT_EQ(text, QStringLiteral("A"));
    ReadStreamString(in.buffer(), text);
    EXPECT_EQ(text, QStringLiteral("next"));
}

TEST(StreamString, ExpectedLengthMismatchLeavesTheTextAlone)
{
    StreamImage in(written(QStringLiteral("abc")));
    QString text = QStringLiteral("old");
    // The fourth argument is the length the caller expects. On a mismatch only the count has been
    // read, so the stream stands at 4, in front of the unread body.
    EXPECT_FALSE(ReadStreamString(in.buffer(), text, 0, 5));
    EXPECT_EQ(text, QStringLiteral("old"));
    EXPECT_EQ(in.buffer().pos(), 4);

    StreamImage again(written(QStringLiteral("abc")));
    EXPECT_TRUE(ReadStreamString(again.buffer(), text, 0, 3));
    EXPECT_EQ(text, QStringLiteral("abc"));
}

// Only four of the six bytes become text, but the other two are skipped as well, so the next
// string is found in its place.
TEST(StreamString, MaximumCutsTheTextButNotTheStream)
{
    StreamImage in(written(QStringLiteral("abcdef")) + written(QStringLiteral("next")));
    QString text;
    ReadStreamString(in.buffer(), text, 4);
    EXPECT_EQ(text, QStringLiteral("abcd"));
    ReadStreamString(in.buffer(), text);
    EXPECT_EQ(text, QStringLiteral("next"));

    // A cut inside "õ" keeps the UTF-8 reading of what comes before it.
    StreamImage utf(written(QStringLiteral("Õõ")));
    // The body is C3 95 C3 B5, and three bytes leave a lone C3 at the end. It is dropped;
    // otherwise the cut would make the text invalid UTF-8 and send it to the code page.
    ReadStreamString(utf.buffer(), text, 3);
    EXPECT_EQ(text, QStringLiteral("Õ"));
}

// A maximum does not excuse a damaged count: 10 bytes claimed with 3 present is an error even when
// only 5 are wanted.
TEST(StreamString, DamagedCountsAndShortStreamsAreErrors)
{
    struct Case {
        const char *what;
        QByteArray image;
        qint32 maxLength;
    };
    const Case cases[] = {
        { "negative count", stored(-1, "abc"), 0 },
        { "negative count with a maximum", stored(-5, "abc"), 10 },
        { "count past the end", stored(10, "abc"), 0 },
        { "count past the end with a maximum", stored(10, "abc"), 5 },
        { "count above the cap", stored(kStreamStringCap + 1, "abc"), 0 },
        { "count cut off", bytes({ 3, 0 }), 0 },
        { "empty stream", QByteArray(), 0 },
    };
    for (const Case &c : cases) {
        // A good string in front makes the reported position meaningful: it must be 6, where the
        // bad count starts, and not 0 or the place where reading stopped.
        QByteArray prefix = written(QStringLiteral("ok"));
        StreamImage in(prefix + c.image);
        QString text;
        ReadStreamString(in.buffer(), text);
        // Reset after the good read, so the check at the end shows that a failed read leaves the
        // caller's text untouched.
        text = QStringLiteral("old");
        try {
            ReadStreamString(in.buffer(), text, c.maxLength);
            ADD_FAILURE() << c.what << ": no error";
        } catch (const EStreamFormatError &e) {
            EXPECT_EQ(e.position(), prefix.size()) << c.what;
            EXPECT_FALSE(e.message().isEmpty());
        }
        EXPECT_EQ(text, QStringLiteral("old")) << c.what;
    }
}

TEST(StreamString, ShortReadOnASequentialStreamIsAnError)
{
    // A sequential device has no fixed size to compare a count with, so the shortage shows only
    // when fewer than 10 bytes arrive.
    testsupport::SequentialDevice pipe(written(QStringLiteral("Õun")) + stored(10, "abc"));
    QString text;
    ASSERT_TRUE(ReadStreamString(pipe, text));
    EXPECT_EQ(text, QStringLiteral("Õun"));
    text = QStringLiteral("old");
    EXPECT_THROW(ReadStreamString(pipe, text), EStreamFormatError);
    EXPECT_EQ(text, QStringLiteral("old"));
}

// Every line ends in CR LF, the last one too: 6 bytes for "üks", 2 for the empty line and 6 for
// "kolm" make 14. An empty list is a zero count.
TEST(StreamString, StringListsAsCrLfText)
{
    const QStringList list = { QStringLiteral("üks"), QString(), QStringLiteral("kolm") };
    QByteArray image;
    QBuffer out(&image);
    out.open(QIODevice::WriteOnly);
    WriteStringListToStream(out, list);
    WriteStringListToStream(out, {});
    EXPECT_EQ(image,
        stored(14,
            "\xC3\xBC"
            "ks\r\n\r\nkolm\r\n")
            + stored(0, QByteArray()));

    StreamImage in(image);
    QStringList read = { QStringLiteral("old") };
    ReadStringListFromStream(in.buffer(), read);
    EXPECT_EQ(read, list);
    ReadStringListFromStream(in.buffer(), read);
    EXPECT_TRUE(read.isEmpty());

    // LF, CR and CR LF each end a line, and the break at the end adds no empty line.
    EXPECT_EQ(StringListFromText(QStringLiteral("a\nb\rc\r\n")),
        (QStringList { QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c") }));
}

namespace
{

// Tag B yields text that is itself a tag, to show whether values are expanded again. For unknown
// names found stays unset, and "ignored" must never reach a result.
QString expand(const QString &text)
{
    return ExpandTags(
        text,
        [](const QString &tag, bool &found) {
            if (tag == QLatin1String("A") || tag == QLatin1String("B") || tag.isEmpty()) {
                found = true;
                return tag == QLatin1String("A") ? QStringLiteral("1")
                    : tag == QLatin1String("B")  ? QStringLiteral("<#A#>")
                                                 : QStringLiteral("tühi");
            }
            return QStringLiteral("ignored");
        },
        QStringLiteral("<#"), QStringLiteral("#>"));
}

} // namespace

TEST(ExpandTags, ReplacesEveryTagOnce)
{
    EXPECT_EQ(expand(QStringLiteral("Nr <#A#>-<#A#>")), QStringLiteral("Nr 1-1"));
    EXPECT_EQ(
        expand(QStringLiteral("<#A#><#B#>!")), QStringLiteral("1<#A#>!")); // values are not expanded again
    // The "#" closes the opening mark and also starts the closing one, which leaves an empty tag
    // name for the evaluator.
    EXPECT_EQ(expand(QStringLiteral("x<#>y")), QStringLiteral("xtühiy")); // one "#" serves both
    EXPECT_EQ(expand(QString()), QString());
    // A null evaluator is accepted as long as the text holds no tag.
    EXPECT_EQ(
        ExpandTags(QStringLiteral("no tags # here"), nullptr, QStringLiteral("<#"), QStringLiteral("#>")),
        QStringLiteral("no tags # here"));
}

TEST(ExpandTags, ErrorsWithTheirFixedTexts)
{
    EXPECT_EQ(testsupport::appErrorOf([] { expand(QStringLiteral("Nr <#A")); }),
        QStringLiteral("Tag end expected"));
    EXPECT_EQ(testsupport::appErrorOf([] { expand(QStringLiteral("Nr <#A#> <#C#>")); }),
        QStringLiteral("Invalid tag: C"));
    // The same null evaluator becomes an error once there is a tag to evaluate.
    EXPECT_EQ(testsupport::appErrorOf([] {
        ExpandTags(QStringLiteral("<#A#>"), nullptr, QStringLiteral("<#"), QStringLiteral("#>"));
    }),
        QStringLiteral("Tag evaluation function not found"));
}

TEST(ExpandTags, LinesAssignedOnlyWhenChanged)
{
    const QStringList source = { QStringLiteral("a <#A#>"), QStringLiteral("b") };
    // One entry holding a line break, whose joined text equals the expanded source. Because the
    // texts match, dest is not assigned and keeps its single entry.
    QStringList dest = { QStringLiteral("a 1\r\nb") }; // same text, other lines
    ExpandTagsInLines(
        source, dest,
        [](const QString &, bool &found) {
            found = true;
            return QStringLiteral("1");
        },
        QStringLiteral("<#"), QStringLiteral("#>"));
    EXPECT_EQ(dest.size(), 1);

    // Now the texts differ, so dest is replaced and gets one entry per source line.
    dest.clear();
    ExpandTagsInLines(
        source, dest,
        [](const QString &, bool &found) {
            found = true;
            return QStringLiteral("2");
        },
        QStringLiteral("<#"), QStringLiteral("#>"));
    EXPECT_EQ(dest, (QStringList { QStringLiteral("a 2"), QStringLiteral("b") }));
}

// The scan runs left to right and continues behind each replacement: in "aaa" the first two
// letters become "b" and the single "a" left over stays. An empty search text changes nothing.
TEST(ReplaceAllText, EveryOccurrenceNeverTheInsertedText)
{
    struct Case {
        const char *text, *from, *to;
        bool ignoreCase;
        const char *result;
    };
    const Case cases[] = {
        { "<#PER_ALG#> - <#PER_ALG#>", "<#PER_ALG#>", "01.01.2018", false, "01.01.2018 - 01.01.2018" },
        { "aXa", "a", "aa", false, "aaXaa" }, // the inserted "a" is not searched again
        { "Abc abc", "ABC", "x", true, "x x" },
        { "Abc abc", "ABC", "x", false, "Abc abc" },
        { "abc", "ABC", "abc", true, "abc" }, // equal without case: nothing to do
        { "abc", "", "x", false, "abc" },
        { "aaa", "aa", "b", false, "ba" },
    };
    for (const Case &c : cases) {
        QString text = QString::fromLatin1(c.text);
        ReplaceAllText(text, QString::fromLatin1(c.from), QString::fromLatin1(c.to), c.ignoreCase);
        EXPECT_EQ(text, QString::fromLatin1(c.result)) << c.text;
    }
}

// PosFrom counts from 1, and the result is measured from the start of the text, not from the
// starting point: searching from 3 finds the second "bc" at 5. 0 means not found, which an empty
// search text also gives.
TEST(StreamStringHelpers, PosFromDirAndUpperCase)
{
    EXPECT_EQ(PosFrom(QStringLiteral("abcabc"), 1, QStringLiteral("bc")), 2);
    EXPECT_EQ(PosFrom(QStringLiteral("abcabc"), 3, QStringLiteral("bc")), 5);
    EXPECT_EQ(PosFrom(QStringLiteral("abcabc"), 6, QStringLiteral("bc")), 0);
    EXPECT_EQ(PosFrom(QStringLiteral("abc"), 1, QStringLiteral("B")), 0);
    EXPECT_EQ(PosFrom(QStringLiteral("abc"), 1, QString()), 0);

    // Both kinds of separator are recognised and the last one is kept; a bare file name gives an
    // empty string.
    EXPECT_EQ(ExtractDirWithDelimiter(QStringLiteral("C:\\Data\\x.txt")), QStringLiteral("C:\\Data\\"));
    EXPECT_EQ(ExtractDirWithDelimiter(QStringLiteral("/tmp/x.txt")), QStringLiteral("/tmp/"));
    EXPECT_EQ(ExtractDirWithDelimiter(QStringLiteral("x.txt")), QString());

    QString s = QStringLiteral("õun šokk");
    UpperCaseInPlace(s);
    EXPECT_EQ(s, QStringLiteral("ÕUN ŠOKK"));
}
