// Designed report descriptions through their stream: what this program
// writes, what an old program wrote, and streams that must be refused
// without touching the description open in memory.

#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/aruannestream.h"

#include <QDate>
#include <QtEndian>
#include <cstring>
#include <gtest/gtest.h>

namespace aruannestreamtest
{

namespace
{

// Bytes put together by hand, as another program would have written them.
class Bytes
{
public:
    // The lowest byte goes first whatever the machine's own order, so 1 is written as 01 00 00 00.
    // Calls can be chained, and their order is the order of the bytes.
    Bytes &i32(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_data.append(b, 4);
        return *this;
    }
    Bytes &flag(bool v)
    {
        m_data.append(char(v ? 1 : 0));
        return *this;
    }
    // The bits are copied into an integer first, because the byte order is set on integers; a
    // conversion by value would round the number instead of keeping its bits.
    Bytes &date(double v)
    {
        quint64 bits;
        std::memcpy(&bits, &v, 8);
        char b[8];
        qToLittleEndian(bits, b);
        m_data.append(b, 8);
        return *this;
    }
    // The length in front counts UTF-8 bytes, not characters: "Müük" has 4 characters but is
    // written as length 6 and 6 bytes. An empty text is just a zero length.
    Bytes &text(const QString &t)
    {
        const QByteArray u = t.toUtf8();
        i32(qint32(u.size()));
        m_data.append(u);
        return *this;
    }
    Bytes &raw(const QByteArray &b)
    {
        m_data.append(b);
        return *this;
    }
    // A block of fixed size with no length before it, so a reader must know kAruOptionBytes to
    // find the next field.
    Bytes &options(char fill = 0) { return raw(QByteArray(kAruOptionBytes, fill)); }
    const QByteArray &data() const { return m_data; }

private:
    QByteArray m_data;
};

// An old-format AruBaas record: six texts, options, sum columns.
void oldBaas(Bytes &b, const QString &title, const QString &name, int sums)
{
    b.text(title).text(name).text(QStringLiteral("MK")).text(QStringLiteral("")).text("").text("").options();
    b.i32(sums);
    // The stored index starts at 4 although the column stands first, so a test can tell an Id made
    // from the stored number, SUM4, from one made from the position, SUM0. The first flag is
    // HideZero.
    for (int i = 0; i < sums; ++i)
        b.text(QStringLiteral("KOGUS*HIND"))
            .text(QStringLiteral("Summa"))
            .flag(true)
            .text("")
            .text("")
            .options()
            .i32(i + 4)
            .flag(false);
}

void oldStockLevel(Bytes &b, const QString &name, int basis)
{
    b.flag(true).flag(false).flag(true).flag(false).i32(1); // own flags, Articles
    b.flag(true).flag(true).text(QStringLiteral("Artikkel")).text("Nimetus"); // no marker, no reserved ints
    // In order: the sort text, two flags, ShowMode 2, FirstCount 15, a flag, the basis and
    // NewPage.
    b.text(QStringLiteral("KOOD")).flag(false).flag(true).i32(2).i32(15).flag(false).i32(basis).flag(true);
    oldBaas(b, QStringLiteral("Tase"), name, 1);
}

QByteArray oldDescription(int levels)
{
    Bytes b;
    b.text(QStringLiteral("KUJUNDATAV LAOARUANNE VER 1"));
    oldBaas(b, QStringLiteral("Müük artiklite kaupa"), QStringLiteral("MYYK"), 0);
    // The level count is the last field before the levels, so with no levels its four bytes end
    // the stream; the damaged-count test cuts off just these and puts another count there.
    b.i32(levels);
    for (int i = 0; i < levels; ++i)
        oldStockLevel(b, QStringLiteral("GRUPP") + QString::number(i), 2);
    return b.data();
}

// A description with something in every member that is stored.
std::unique_ptr<LaoAruanne> fullDescription()
{
    auto aru = std::make_unique<LaoAruanne>(2, 3);
    aru->Comment = QStringLiteral("Kvartali müük; õ ä ö ü");
    aru->Created = rtl::toDateTime(QDate(2020, 5, 17));
    aru->Header->Title = QStringLiteral("Müük");
    aru->Header->Name = QStringLiteral("MYYK");
    aru->Header->DocTypes = QStringLiteral("MA,MK");
    aru->Header->TransKinds = QStringLiteral("1;2");
    aru->Header->Reserved1 = QStringLiteral("r1");
    aru->Header->Reserved2 = QStringLiteral("r2");
    aru->Header->Options[0] = 7;
    // 0xFF cannot occur in UTF-8, so an options block passed through a text conversion would not
    // come back equal.
    aru->Header->Options[39] = char(0xFF);
    AruLaoGrupp &g0 = *aru->Groups[0];
    g0.Basis = 2;
    g0.ChangesReservation = true;
    g0.WantsReceipt = true;
    g0.Articles = 0;
    g0.ShowName = false;
    g0.CodeTitle = QStringLiteral("Art.kood");
    g0.Extra1 = QStringLiteral("ARTIKKEL.YHIK");
    g0.Extra1Title = QStringLiteral("Ühik");
    g0.Extra2 = QStringLiteral("ARTIKKEL.NETOKAAL");
    g0.SortText = QStringLiteral("KOOD DESC");
    g0.ShowMode = 2;
    g0.FirstCount = 20;
    g0.NewPage = true;
    g0.DocTypes = QStringLiteral("MA");
    g0.Sums[0]->Formula = QStringLiteral("KOGUS_VALJA_PERIOODIL");
    g0.Sums[0]->Title = QStringLiteral("Kogus");
    g0.Sums[0]->HideZero = true;
    g0.Sums[2]->Formula = QStringLiteral("GRUPP0:SUM0*HIND");
    g0.Sums[2]->ShowTotal = true;
    g0.Sums[2]->Reserved2 = QStringLiteral("x");
    g0.Sums[2]->Options[5] = 1;
    AruLaoGrupp &g1 = *aru->Groups[1];
    g1.Basis = 6;
    g1.AsPrevious = false;
    g1.ChangesStock = false;
    g1.WantsPayment = true;
    // Extra1 stays empty on this level, so the column comes back from the stream in the first
    // place, not where it was set.
    g1.Extra2 = QStringLiteral("OMA_LADU.AADRESS");
    g1.Extra2Title = QStringLiteral("Aadress");
    return aru;
}

// The sizes are checked first because the loop indexes b with a's count. A failed ASSERT ends only
// this helper, not the test that called it, and needs a function returning void.
void expectSameSums(const AruBaas &a, const AruBaas &b)
{
    ASSERT_EQ(a.Sums.size(), b.Sums.size());
    for (size_t i = 0; i < a.Sums.size(); ++i) {
        const AruSumDef &x = *a.Sums[i], &y = *b.Sums[i];
        EXPECT_EQ(x.Id, y.Id);
        EXPECT_EQ(x.Index, y.Index);
        EXPECT_EQ(x.Formula, y.Formula);
        EXPECT_EQ(x.Title, y.Title);
        EXPECT_EQ(x.HideZero, y.HideZero);
        EXPECT_EQ(x.ShowTotal, y.ShowTotal);
        EXPECT_EQ(x.Reserved1, y.Reserved1);
        EXPECT_EQ(x.Reserved2, y.Reserved2);
        EXPECT_EQ(x.Options, y.Options);
    }
}

void expectSameBaas(const AruBaas &a, const AruBaas &b)
{
    EXPECT_EQ(a.Title, b.Title);
    EXPECT_EQ(a.Name, b.Name);
    EXPECT_EQ(a.DocTypes, b.DocTypes);
    EXPECT_EQ(a.TransKinds, b.TransKinds);
    EXPECT_EQ(a.Reserved1, b.Reserved1);
    EXPECT_EQ(a.Reserved2, b.Reserved2);
    EXPECT_EQ(a.Options, b.Options);
    expectSameSums(a, b);
}

// The message is compared whole, so a stream refused for another reason fails too. An exception of
// another type is not caught here and fails the test.
void expectRefused(const QByteArray &bytes, const QString &message)
{
    // One titled level and one sum column give something to lose: a reader that filled this object
    // as it went would change them before it reached the damage.
    LaoAruanne aru(1, 1);
    aru.Groups[0]->Title = QStringLiteral("avatud");
    try {
        aru.LoadFromBytes(bytes);
        ADD_FAILURE() << "read " << bytes.size() << " bytes without a word";
    } catch (const EAruStreamError &e) {
        EXPECT_EQ(e.message(), message);
    }
    // The description open before stays whole.
    ASSERT_EQ(aru.Groups.size(), 1u);
    EXPECT_EQ(aru.Groups[0]->Title, QStringLiteral("avatud"));
    EXPECT_EQ(aru.Header->Sums.size(), 1u);
}

const QString kBroken = QStringLiteral("Aruandekirjeldus on vigane või katkenud");
const QString kNewer = QStringLiteral("Aruandekirjelduse formaat on uuem kui kasutatav programm");

} // namespace

TEST(DesignedReportStream, CurrentFormatRoundTripKeepsEveryStoredMember)
{
    auto written = fullDescription();
    // Saving also stamps Modified on the object saved, so it has to come before the comparison of
    // Modified below.
    const QByteArray bytes = written->SaveToBytes();
    EXPECT_EQ(written->Modified, rtl::toDateTime(QDate::currentDate()));

    LaoAruanne read;
    read.LoadFromBytes(bytes);
    EXPECT_EQ(read.HeaderText, kAruMarker);
    EXPECT_EQ(read.Version, 3);
    EXPECT_EQ(read.Created, written->Created);
    EXPECT_EQ(read.Modified, written->Modified);
    EXPECT_EQ(read.Comment, written->Comment);
    expectSameBaas(*read.Header, *written->Header);
    EXPECT_EQ(read.Header->ReadVersion, 3);
    ASSERT_EQ(read.Groups.size(), 2u);
    for (size_t i = 0; i < 2; ++i) {
        const AruLaoGrupp &a = *read.Groups[i], &b = *written->Groups[i];
        SCOPED_TRACE(i);
        expectSameBaas(a, b);
        EXPECT_EQ(a.ReadVersion, 3);
        EXPECT_EQ(a.Sums[0]->ReadVersion, 3);
        EXPECT_EQ(a.ShowCode, b.ShowCode);
        EXPECT_EQ(a.ShowName, b.ShowName);
        EXPECT_EQ(a.CodeTitle, b.CodeTitle);
        EXPECT_EQ(a.NameTitle, b.NameTitle);
        EXPECT_EQ(a.SortText, b.SortText);
        EXPECT_EQ(a.HideZeroRows, b.HideZeroRows);
        EXPECT_EQ(a.SingleRows, b.SingleRows);
        EXPECT_EQ(a.ShowMode, b.ShowMode);
        EXPECT_EQ(a.FirstCount, b.FirstCount);
        EXPECT_EQ(a.AsPrevious, b.AsPrevious);
        EXPECT_EQ(a.Basis, b.Basis);
        EXPECT_EQ(a.NewPage, b.NewPage);
        EXPECT_EQ(a.ChangesStock, b.ChangesStock);
        EXPECT_EQ(a.ChangesReservation, b.ChangesReservation);
        EXPECT_EQ(a.WantsPayment, b.WantsPayment);
        EXPECT_EQ(a.WantsReceipt, b.WantsReceipt);
        EXPECT_EQ(a.Articles, b.Articles);
    }
    EXPECT_EQ(read.Groups[0]->Extra1, QStringLiteral("ARTIKKEL.YHIK"));
    EXPECT_EQ(read.Groups[0]->Extra1Title, QStringLiteral("Ühik"));
    EXPECT_EQ(read.Groups[0]->Extra2, QStringLiteral("ARTIKKEL.NETOKAAL"));
    // Only the second extra column in use: it is stored as the only one.
    EXPECT_EQ(read.Groups[1]->Extra1, QStringLiteral("OMA_LADU.AADRESS"));
    EXPECT_EQ(read.Groups[1]->Extra1Title, QStringLiteral("Aadress"));
    EXPECT_TRUE(read.Groups[1]->Extra2.isEmpty());
    EXPECT_NE(read.FindGroup(QStringLiteral("GRUPP1")), nullptr);

    // Written again unchanged, the bytes are the same.
    EXPECT_EQ(read.SaveToBytes(), bytes);
}

TEST(DesignedReportStream, WrittenBytesBeginWithMarkerVersionDatesAndComment)
{
    KassaAruanne aru(1, 0);
    aru.Comment = QStringLiteral("k");
    aru.Groups[0]->CashDocs = false;
    // The head below is built from aru.Modified, which this save sets; built earlier, it would
    // hold another date.
    const QByteArray bytes = aru.SaveToBytes();
    Bytes head;
    head.text(kAruMarker).i32(3).date(aru.Created).date(aru.Modified).text(QStringLiteral("k"));
    head.text(kAruMarker).i32(3); // the header record's own marker
    ASSERT_GE(bytes.size(), head.data().size());
    EXPECT_EQ(bytes.left(head.data().size()), head.data());
    // A cash level: its two flags, then the two show flags before the marker.
    Bytes level;
    // The leading 1 is the level count. Next come CashDocs, cleared above, and TransferDocs, left
    // on.
    level.i32(1)
        .flag(false)
        .flag(true)
        .flag(true)
        .flag(true)
        .text(kAruMarker)
        .i32(3)
        .text(QStringLiteral("Kood"));
    EXPECT_TRUE(bytes.contains(level.data()));

    KassaAruanne back;
    back.LoadFromBytes(bytes);
    ASSERT_EQ(back.Groups.size(), 1u);
    EXPECT_FALSE(back.Groups[0]->CashDocs);
    EXPECT_TRUE(back.Groups[0]->TransferDocs);
}

TEST(DesignedReportStream, OldFormatReadsAndComesOutCurrent)
{
    LaoAruanne aru;
    aru.LoadFromBytes(oldDescription(2));
    EXPECT_EQ(aru.Version, 1);
    EXPECT_EQ(aru.HeaderText, kAruOldHeader);
    // The old format stores no dates, so both get the fixed value of AruOldDate() and not the day
    // of reading.
    EXPECT_EQ(aru.Created, AruOldDate());
    EXPECT_EQ(aru.Modified, AruOldDate());
    EXPECT_TRUE(aru.Comment.isEmpty());
    EXPECT_EQ(aru.Header->Title, QStringLiteral("Müük artiklite kaupa"));
    // -1 marks a record read without a marker. It is separate from the version of the whole
    // description, which is 1 here.
    EXPECT_EQ(aru.Header->ReadVersion, -1);
    ASSERT_EQ(aru.Groups.size(), 2u);
    const AruLaoGrupp &g = *aru.Groups[1];
    EXPECT_EQ(g.ReadVersion, -1);
    EXPECT_TRUE(g.ChangesStock);
    EXPECT_TRUE(g.WantsPayment);
    EXPECT_EQ(g.Articles, 1);
    EXPECT_EQ(g.CodeTitle, QStringLiteral("Artikkel"));
    EXPECT_EQ(g.NameTitle, QStringLiteral("Nimetus"));
    EXPECT_EQ(g.SortText, QStringLiteral("KOOD"));
    EXPECT_EQ(g.ShowMode, 2);
    EXPECT_EQ(g.FirstCount, 15);
    EXPECT_EQ(g.Basis, 2);
    EXPECT_TRUE(g.NewPage);
    EXPECT_TRUE(g.Extra1.isEmpty());
    EXPECT_EQ(g.Name, QStringLiteral("GRUPP1"));
    EXPECT_EQ(g.DocTypes, QStringLiteral("MK"));
    ASSERT_EQ(g.Sums.size(), 1u);
    EXPECT_EQ(g.Sums[0]->Id, QStringLiteral("SUM4")); // from the stored index
    EXPECT_TRUE(g.Sums[0]->HideZero);

    // The old version is not kept on saving: records read as -1 come back as 3, while Created
    // keeps its old date.
    const QByteArray again = aru.SaveToBytes();
    LaoAruanne current;
    current.LoadFromBytes(again);
    EXPECT_EQ(current.Version, 3);
    EXPECT_EQ(current.Groups[1]->ReadVersion, 3);
    EXPECT_EQ(current.Groups[1]->Sums[0]->Formula, QStringLiteral("KOGUS*HIND"));
    EXPECT_EQ(current.Created, AruOldDate());
}

// A first text that is neither header is no error: it is taken as the
// header's place and the records follow. The marker compares exactly.
TEST(DesignedReportStream, UnknownFirstTextAndLowerCaseMarkerAreMembers)
{
    Bytes b;
    b.text(QStringLiteral("muu"));
    // Six texts in all, with the marker's look-alike as the title. Were it taken for a marker, the
    // next four bytes, the length 1 of "N", would be read as a version.
    b.text(QStringLiteral("ver$inf_laoaru")).text("N").text("").text("").text("").text("").options().i32(0);
    b.i32(0);
    LaoAruanne aru;
    aru.LoadFromBytes(b.data());
    EXPECT_EQ(aru.Version, 0);
    EXPECT_EQ(aru.Header->Title, QStringLiteral("ver$inf_laoaru"));
    EXPECT_EQ(aru.Header->Name, QStringLiteral("N"));
    EXPECT_TRUE(aru.Groups.empty());
}

TEST(DesignedReportStream, NewerFormatIsRefused)
{
    Bytes whole;
    // 4 is one above the version this program writes. Nothing follows the comment, so getting this
    // message and not the one for a broken stream shows that the version is judged before the
    // records are read.
    whole.text(kAruMarker).i32(4).date(0).date(0).text("");
    expectRefused(whole.data(), kNewer);

    // A record of a newer version inside a current description likewise.
    LaoAruanne aru(1, 1);
    QByteArray bytes = aru.SaveToBytes();
    Bytes header;
    header.text(kAruMarker).i32(3).date(aru.Created).date(aru.Modified).text("").text(kAruMarker);
    // The start of the stream, up to and including the header record's marker, is rebuilt only for
    // its length, which is the offset of that record's version. The lowest byte comes first, so
    // putting 4 there turns version 3 into 4 and moves nothing else.
    bytes[header.data().size()] = 4;
    expectRefused(bytes, kNewer);
}

TEST(DesignedReportStream, EleventhLevelIsRefused)
{
    LaoAruanne ten;
    ten.LoadFromBytes(oldDescription(10));
    EXPECT_EQ(ten.Groups.size(), 10u);
    expectRefused(oldDescription(11),
        QStringLiteral("Aruandekirjelduses on üle 10 taseme; nii palju tasemeid ei saa kasutada"));
}

// Counts and lengths a damaged stream gives: refused before anything is
// allocated or taken from beyond the stream's end.
TEST(DesignedReportStream, DamagedCountsAndLengthsAreRefused)
{
    const QString textLength = QStringLiteral("Aruandekirjelduses on vigase pikkusega tekst (%1 baiti)");
    struct Case {
        const char *what;
        QByteArray bytes;
        QString message;
    };
    Bytes negText, hugeText, longText, negSums, manySums, sumsBeyond, levelsBeyond, extras;
    negText.i32(-1);
    // Nearly 2 GB. The expected message names the length, so the cap is checked before the bytes
    // left are.
    hugeText.i32(0x7FFFFFF0);
    // A believable length with 5 bytes behind it, which only a comparison with the bytes left can
    // catch.
    longText.i32(100).raw("short");
    negSums.text(kAruOldHeader).text("").text("").text("").text("").text("").text("").options().i32(-5);
    // One above the cap, with nothing after it: the cap has to be tested first, or the answer
    // would be the broken-stream message that the 50 columns below get.
    manySums.text(kAruOldHeader)
        .text("")
        .text("")
        .text("")
        .text("")
        .text("")
        .text("")
        .options()
        .i32(kAruMaxSums + 1);
    sumsBeyond.text(kAruOldHeader).text("").text("").text("").text("").text("").text("").options().i32(50);
    levelsBeyond.raw(oldDescription(0).chopped(4)).i32(3);
    // A current level claiming three extra columns.
    extras.text(kAruMarker).i32(3).date(0).date(0).text("");
    extras.text(kAruMarker)
        .i32(3)
        .text("")
        .text("")
        .text("")
        .text("")
        .text("")
        .text("")
        .options()
        .i32(0)
        .i32(1);
    extras.flag(true)
        .flag(false)
        .flag(false)
        .flag(false)
        .i32(0)
        .flag(true)
        .flag(true)
        .text(kAruMarker)
        .i32(3);
    // Each title is followed by a reserved integer, which old levels lack. The 2 at the end is the
    // basis.
    extras.text("K").i32(0).text("N").i32(0).text("").flag(true).flag(false).i32(1).i32(0).flag(true).i32(2);
    // After NewPage comes the number of extra columns, 3 where two are the most. The filler keeps
    // the end of the stream far off, so it is the count that gets refused.
    extras.flag(false).i32(3).raw(QByteArray(200, 'x'));
    const Case cases[] = {
        { "negative text length", negText.data(), textLength.arg(-1) },
        { "text length beyond the cap", hugeText.data(), textLength.arg(0x7FFFFFF0) },
        { "text beyond the end", longText.data(), kBroken },
        { "negative sum count", negSums.data(), kBroken },
        { "sum count beyond the cap", manySums.data(),
            QStringLiteral("Aruandekirjelduses on liiga palju summaveerge (üle 1000)") },
        { "sum columns beyond the end", sumsBeyond.data(), kBroken },
        { "levels beyond the end", levelsBeyond.data(), kBroken },
        { "three extra columns", extras.data(),
            QStringLiteral("Aruandekirjelduses on tasemel üle kahe lisaveeru") },
        { "empty stream", QByteArray(), kBroken },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        expectRefused(c.bytes, c.message);
    }

    // Every cut of a good description is refused, never read as whole.
    const QByteArray good = fullDescription()->SaveToBytes();
    // A step of 7 lets the cuts fall at different places inside the 4-byte and 8-byte fields. Size
    // 0 is tried as well; the full size is not, as the loop stops below it.
    for (int size = 0; size < good.size(); size += 7) {
        SCOPED_TRACE(size);
        expectRefused(good.left(size), kBroken);
    }
}

TEST(DesignedReportStream, TextsNotInUtf8AreTakenInTheSystemCodePage)
{
    Bytes b;
    b.text(kAruOldHeader);
    // The title is put in as raw bytes, since text() would write UTF-8. 0xFC never occurs in
    // UTF-8, so the title cannot be decoded that way; in Windows-1252 it is ü. The escape ends at
    // k, which is no hex digit. The two zeros are the sum and level counts.
    b.i32(4).raw("M\xfc\xfck").text("").text("").text("").text("").text("").options().i32(0).i32(0);
    LaoAruanne aru;
    aru.LoadFromBytes(b.data());
    EXPECT_EQ(aru.Header->Title, QString::fromUtf8("Müük"));
}

} // namespace aruannestreamtest
