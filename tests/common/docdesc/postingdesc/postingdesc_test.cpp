/*
 * Checks how posting descriptions are written to and read from bytes, how their groups name and
 * find things, and how input variables are built from definitions. The stream tests take bytes
 * from a stored fixture, from fillSample saved under a fixed date, or from Image, which assembles
 * older or damaged layouts piece by piece. Expected load failures go through loadError, which
 * turns the exception into a message to compare. Saving stamps the current date into the stream,
 * so a test that compares saved bytes needs a TodayOverride in force during the save.
 */
#include "common/docdesc/inputvars.h"
#include "common/docdesc/postingdesc.h"
#include "common/shell/datekeywords.h"
#include "common/shell/helperfun.h"
#include "tests/support/testsupport.h"

#include <QBuffer>
#include <QFile>
#include <QtEndian>
#include <gtest/gtest.h>

#include <random>

namespace postingdesctest
{

namespace
{

// Hand-made stream images, for formats our writer no longer produces.
class Image
{
public:
    // The length prefix counts UTF-8 bytes, not characters: "Kuupäev" has 7 characters but is
    // written as 8 followed by 8 bytes. An empty text is just four zero bytes.
    Image &text(const QString &t)
    {
        const QByteArray b = t.toUtf8();
        i32(qint32(b.size()));
        m_bytes += b;
        return *this;
    }
    // The byte order is fixed to little-endian, so the images are the same on any host and the
    // lowest byte comes first. Tests that patch a single byte of a number rely on that.
    Image &i32(qint32 v)
    {
        char b[4];
        qToLittleEndian(v, b);
        m_bytes.append(b, 4);
        return *this;
    }
    // A flag takes one byte, unlike the four of a number; writing it through i32 would shift
    // everything after it.
    Image &flag(bool v)
    {
        m_bytes += char(v ? 1 : 0);
        return *this;
    }
    // The running number makes each field recognisable after loading: texts(2, "s") writes "s0"
    // and "s1", so a reader that swaps or skips a field shows up as a wrong digit.
    Image &texts(int n, const QString &prefix)
    {
        for (int k = 0; k < n; ++k)
            text(prefix + QString::number(k));
        return *this;
    }
    // The reference points into the image. On a temporary Image it must be copied or used within
    // the same expression, as the callers here do.
    const QByteArray &bytes() const { return m_bytes; }

private:
    QByteArray m_bytes;
};

// A variable record without a leading "VER$INF" marker, which the reader reports as ReadVersion
// -1. The 3 after the label is read back as DataType.
Image &unmarkedVariable(Image &im, const QString &name)
{
    return im.text(name)
        .text(QStringLiteral("Silt"))
        .i32(3)
        .flag(true)
        .text(QString())
        .i32(2)
        .flag(false)
        .i32(-1)
        .texts(4, QStringLiteral("c"));
}

// The part that follows the groups. Its three numbers differ (1, 2, 0) and its texts have three
// prefixes, so a shifted read is visible: "h0" must land in KandeKuupVar, the 2 in ValKasutus and
// "q3", the last text, in PartNimiVar.
Image &head(Image &im)
{
    return im.texts(5, QStringLiteral("h"))
        .i32(1)
        .texts(2, QStringLiteral("p"))
        .i32(2)
        .texts(4, QStringLiteral("q"))
        .i32(0);
}

// The fixture's description; saved on 2.3.2024 it gives the fixture's bytes.
void fillSample(ContDesc &d)
{
    // A change to any stored value here must go together with a new fixture file, because the two
    // are compared byte by byte. The non-ASCII letters make byte and character lengths differ, and
    // the line break in Comment must survive unchanged.
    d.Name = QStringLiteral("Müük kassast");
    d.DokTyypKood = QStringLiteral("KO");
    d.TehLiikKood = QStringLiteral("MYYK");
    d.Comment = QStringLiteral("rida 1\r\nrida 2 ÕÄÖÜ");
    d.Created = rtl::toDateTime(QDate(2023, 5, 17));
    ContVarGroup *head = d.Groups[d.AddGroup()];
    // The truncation test finds the group count by searching for the number 2 followed by this
    // name, so this group must stay first and the sample must keep exactly two groups.
    head->Name = HeaderGroupName;
    ContVariableDesc *v = head->Variables[head->AddVariable()];
    v->VarName = QStringLiteral("KUUP");
    // This label is also a landmark: the "bad type code" case searches for it and overwrites the
    // byte right behind it, which belongs to DataType.
    v->VarLabel = QStringLiteral("Kuupäev");
    v->DataType = 3;
    v->Required = true;
    v->LookupSource = 2;
    v->LookupForced = true;
    v->AkOtsinguKonto = 1210;
    v->CheckExpression = QStringLiteral("KUUP<1");
    v->CheckFailedMess = QStringLiteral("Vale <#KUUP#>");
    v->WarnExpression = QStringLiteral("1");
    v->WarnMess = QStringLiteral("hoiatus");
    v->DefaultValue = QStringLiteral("$TODAY");
    v->Hidden = true;
    // A second variable left as created, so that a record with untouched fields is part of the
    // compared bytes too.
    head->AddVariable();
    TRowDesc *r = head->Rows[head->AddRow(-1)];
    const QString texts[]
        = { QStringLiteral("u"), QStringLiteral("r"), QStringLiteral("RIDA"), QStringLiteral("s") };
    r->UseCond = texts[0];
    r->RepeatCond = texts[1];
    r->ReaNimi = texts[2];
    r->ReaString = texts[3];
    r->Konto = QStringLiteral("1000");
    r->ViiteOtsing = 4;
    r->Dsumma = QStringLiteral("SUMMA*1.5");
    r->RVKlass = QStringLiteral("rv");
    r->RRmtpTehPart = QStringLiteral("tp");
    r->PVKlass = QStringLiteral("pv");
    r->FirEMTAK = QStringLiteral("em");
    r->MyygiMaksuLiik = QStringLiteral("mm");
    // This group gets neither variables nor rows, which puts zero counts into the stream.
    ContVarGroup *rows = d.Groups[d.AddGroup()];
    rows->Name = QStringLiteral("READ");
    d.Header.KandeKuupVar = QStringLiteral("KUUP");
    d.Header.ValKasutus = 2;
    d.Header.PartNimiKasutus = 1;
    d.Header.DefVal = QStringLiteral("EUR");
}

QByteArray fixture()
{
    // EXPECT is used because ASSERT cannot appear in a function that returns a value. If the file
    // does not open, the failure is recorded and the function still returns.
    QFile f(testsupport::fixturePath(QStringLiteral("postingdesc/sample.tolvarc")));
    EXPECT_TRUE(f.open(QIODevice::ReadOnly));
    return f.readAll();
}

// An empty result means the load succeeded. Exceptions of types other than EAppError are not
// caught, so they fail the calling test instead of passing as a refusal.
QString loadError(ContDesc &d, const QByteArray &bytes)
{
    try {
        d.LoadFromBytes(bytes);
    } catch (const EAppError &e) {
        return e.message();
    }
    return QString();
}

// Two distinct refusals: kWrong for bytes that do not form a valid description, kNewer for a
// well-formed version number above the supported one. The texts are compared literally.
const QString kWrong = QStringLiteral("Wrong file format");
const QString kNewer = QStringLiteral("Konteeringukirjelduse formaat on uuem kui kasutatav programm");

TEST(PostingDescStreamTest, WriterMatchesFixtureAndFixtureRoundTrips)
{
    // Must stay alive to the end of the test: the first and the last save both stamp Changed, and
    // both results are compared with the fixture.
    TodayOverride today(QDate(2024, 3, 2));
    ContDesc built;
    fillSample(built);
    EXPECT_EQ(built.SaveToBytes(), fixture());

    ContDesc read;
    read.LoadFromBytes(fixture());
    EXPECT_EQ(read.ReadVersion, 2);
    EXPECT_EQ(read.Name, built.Name);
    EXPECT_EQ(read.Comment, built.Comment);
    EXPECT_EQ(read.Created, built.Created);
    EXPECT_EQ(read.Changed, rtl::toDateTime(QDate(2024, 3, 2)));
    EXPECT_TRUE(read.Header == built.Header);
    ASSERT_EQ(read.Groups.Count(), 2);
    const ContVariableDesc *v = read.Groups[0]->FindVariable(QStringLiteral("KUUP"));
    ASSERT_TRUE(v);
    // Description, variable and row each carry their own version number: 2, 2 and 6 here. Raising
    // one does not imply raising the others.
    EXPECT_EQ(v->ReadVersion, 2);
    EXPECT_EQ(v->AkOtsinguKonto, 1210);
    EXPECT_TRUE(v->Hidden);
    EXPECT_EQ(v->DefaultValue, QStringLiteral("$TODAY"));
    const TRowDesc *r = read.Groups[0]->FindRow(QStringLiteral("RIDA"));
    ASSERT_TRUE(r);
    EXPECT_EQ(r->ReadVersion, 6);
    EXPECT_EQ(r->MyygiMaksuLiik, QStringLiteral("mm"));
    EXPECT_EQ(r->ViiteOtsing, 4);
    EXPECT_EQ(read.SaveToBytes(), fixture());
}

TEST(PostingDescStreamTest, SavingStampsChangedAndFillsTheWholeStream)
{
    ContDesc d;
    fillSample(d);
    // The buffer starts full of old content, so equality with the fixture holds only if the save
    // begins at the start and drops what is left behind the new data.
    QByteArray bytes(5000, 'x');
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::ReadWrite);
    {
        // The inner scope ends this override before the later date is set, so the two saves see
        // different days.
        TodayOverride today(QDate(2024, 3, 2));
        d.SaveToStream(buffer);
    }
    EXPECT_EQ(bytes, fixture());
    // A second save of the same object moves Changed to the new day but must leave Created as it
    // was.
    TodayOverride later(QDate(2025, 1, 9));
    d.SaveToStream(buffer);
    EXPECT_EQ(d.Changed, rtl::toDateTime(QDate(2025, 1, 9)));
    EXPECT_EQ(d.Created, rtl::toDateTime(QDate(2023, 5, 17)));

    // With no groups at all the stream must still be complete enough to load again.
    ContDesc empty;
    empty.Name = QStringLiteral("tühi");
    ContDesc back;
    back.LoadFromBytes(empty.SaveToBytes());
    EXPECT_EQ(back.Groups.Count(), 0);
    EXPECT_EQ(back.Name, empty.Name);
}

TEST(PostingDescStreamTest, OldHeaderReadsUnmarkedElementsAndIsWrittenNewest)
{
    // Variant 0 uses the old text header and reports version 1; variants 1 and 2 use the marker
    // with versions 0 and 1. The body is identical, so the same expectations apply to all three.
    for (int variant = 0; variant < 3; ++variant) {
        SCOPED_TRACE(variant);
        Image im;
        if (variant == 0)
            im.text(QStringLiteral("AUTOMAATKONTEERING VER 1"));
        else
            im.text(QStringLiteral("VER$INF")).i32(variant - 1); // versions 0 and 1 read alike
        // Three texts and then directly the group count: this layout has no dates or comment. That
        // is why both dates are expected as 1.1.1991 and the comment as empty.
        im.text(QStringLiteral("Vana")).text(QStringLiteral("D")).text(QStringLiteral("T"));
        im.i32(1).text(QStringLiteral("HEADER_GROUP")).i32(1);
        unmarkedVariable(im, QStringLiteral("V"));
        // One row without a marker: ten texts, a number, two more texts. ReaNimi is the third
        // text, "r2", and Ksumma the last, "s1"; fields the old layout lacks, such as RVKlass,
        // stay empty.
        im.i32(1).texts(10, QStringLiteral("r")).i32(1).texts(2, QStringLiteral("s"));
        head(im);

        ContDesc d;
        // Stale values set before loading. The old stream holds neither, so they must be reset by
        // the load rather than survive from the previous description.
        d.Comment = QStringLiteral("enne");
        d.ImpSessId = 7;
        d.LoadFromBytes(im.bytes());
        EXPECT_EQ(d.ReadVersion, variant == 0 ? 1 : variant - 1);
        EXPECT_EQ(d.Created, rtl::toDateTime(QDate(1991, 1, 1)));
        EXPECT_EQ(d.Changed, rtl::toDateTime(QDate(1991, 1, 1)));
        EXPECT_TRUE(d.Comment.isEmpty());
        EXPECT_EQ(d.ImpSessId, 0);
        const ContVarGroup *g = d.Groups[0];
        EXPECT_EQ(g->Variables[0]->ReadVersion, -1);
        EXPECT_EQ(g->Variables[0]->DataType, 3);
        EXPECT_FALSE(g->Variables[0]->Hidden);
        EXPECT_EQ(g->Rows[0]->ReadVersion, -1);
        EXPECT_EQ(g->Rows[0]->ReaNimi, QStringLiteral("r2"));
        EXPECT_EQ(g->Rows[0]->Ksumma, QStringLiteral("s1"));
        EXPECT_TRUE(g->Rows[0]->RVKlass.isEmpty());
        EXPECT_EQ(d.Header.PartNimiVar, QStringLiteral("q3"));
        EXPECT_EQ(d.Header.ValKasutus, 2);

        // Saving does not keep the version that was read: the description goes out as 2, its
        // variable as 2 and its row as 6.
        const QByteArray again = d.SaveToBytes();
        EXPECT_TRUE(again.startsWith(Image().text(QStringLiteral("VER$INF")).i32(2).bytes()));
        ContDesc back;
        back.LoadFromBytes(again);
        EXPECT_EQ(back.Groups[0]->Variables[0]->ReadVersion, 2);
        EXPECT_EQ(back.Groups[0]->Rows[0]->ReadVersion, 6);
    }
}

TEST(PostingDescStreamTest, RowOfAnOlderVersionGetsItsLaterFieldsEmpty)
{
    // A current description containing a row of version 3, since records are versioned separately.
    // The four zero numbers fill the sixteen bytes between the three names and the empty text.
    Image im;
    im.text(QStringLiteral("VER$INF"))
        .i32(2)
        .texts(3, QStringLiteral("n"))
        .i32(0)
        .i32(0)
        .i32(0)
        .i32(0)
        .text(QString());
    im.i32(1).text(QStringLiteral("G")).i32(0).i32(1);
    im.text(QStringLiteral("VER$INF"))
        .i32(3)
        .texts(10, QStringLiteral("r"))
        .i32(2)
        .texts(2, QStringLiteral("s"));
    // What version 3 holds beyond an unmarked row: one text for RVKlass, then six running from
    // KMMaar ("v3_0") to RRmtpTehPart ("v3_5").
    im.text(QStringLiteral("RV")).texts(6, QStringLiteral("v3_"));
    head(im);
    ContDesc d;
    d.LoadFromBytes(im.bytes());
    const TRowDesc *r = d.Groups[0]->Rows[0];
    EXPECT_EQ(r->ReadVersion, 3);
    EXPECT_EQ(r->RVKlass, QStringLiteral("RV"));
    EXPECT_EQ(r->KMMaar, QStringLiteral("v3_0"));
    EXPECT_EQ(r->RRmtpTehPart, QStringLiteral("v3_5"));
    EXPECT_TRUE(r->PVKlass.isEmpty());
    EXPECT_TRUE(r->FirEMTAK.isEmpty());
    EXPECT_TRUE(r->MyygiMaksuLiik.isEmpty());
    // If the reader had also tried to take the later row fields from the stream, it would have
    // eaten into this part and "h0" would not arrive here.
    EXPECT_EQ(d.Header.KandeKuupVar, QStringLiteral("h0"));
}

TEST(PostingDescStreamTest, BadHeadersAndNewerRecordsAreRefused)
{
    // The lambda confines the date override to building the sample; the patched copies below all
    // start from these bytes.
    const QByteArray valid = [] {
        TodayOverride today(QDate(2024, 3, 2));
        ContDesc d;
        fillSample(d);
        return d.SaveToBytes();
    }();
    const QByteArray marker = Image().text(QStringLiteral("VER$INF")).bytes();
    QByteArray newerVariable = valid;
    // The marker is 4 length bytes plus 7 letters, so searching from offset 11 skips the
    // description's own header and finds the first variable. The byte behind that marker is the
    // low byte of its version, changed from 2 to 3.
    const qsizetype varMarker = valid.indexOf(marker, marker.size());
    newerVariable[varMarker + marker.size()] = 3;
    QByteArray newerRow = valid;
    // The version is part of the search here: 6 is used by rows, while the description and its
    // variables carry 2.
    const qsizetype rowMarker = valid.indexOf(Image().text(QStringLiteral("VER$INF")).i32(6).bytes());
    newerRow[rowMarker + marker.size()] = 7;

    struct Case {
        const char *what;
        QByteArray bytes;
        QString message;
        // A refused header must leave the target untouched. When a record deeper in the stream is
        // refused, the old content is not checked.
        bool keepsOld;
    } cases[] = {
        { "empty", QByteArray(), kWrong, true },
        { "other header", Image().text(QStringLiteral("VER$INFX")).i32(2).bytes(), kWrong, true },
        { "newer", Image().text(QStringLiteral("VER$INF")).i32(3).bytes(), kNewer, true },
        { "newer variable", newerVariable, kNewer, false },
        { "newer row", newerRow, kNewer, false },
        { "bad type code",
            [&] {
                // Skips the label's 4 length bytes and its 8 bytes of text, landing at offset 12
                // on the low byte of DataType. Writing 9 there turns the valid 3 into a code the
                // reader refuses.
                QByteArray b = valid;
                const qsizetype at = b.indexOf(Image().text(QStringLiteral("Kuupäev")).bytes());
                b[at + 4 + QStringLiteral("Kuupäev").toUtf8().size()] = 9;
                return b;
            }(),
            kWrong, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        ContDesc d;
        // Gives the target a name and one group, so that a partly applied load would be noticed.
        d.Name = QStringLiteral("entine");
        d.AddGroup();
        EXPECT_EQ(loadError(d, c.bytes), c.message);
        if (c.keepsOld) {
            EXPECT_EQ(d.Name, QStringLiteral("entine"));
            EXPECT_EQ(d.Groups.Count(), 1);
        }
    }
}

// Every cut of a valid stream ends early somewhere: the reader must say so
// instead of reading on.
TEST(PostingDescStreamTest, TruncatedAndDamagedStreamsAreWrongFormat)
{
    const QByteArray valid = fixture();
    // Starts at 0, the empty stream, and stops one byte short of the full length, which would
    // load.
    for (qsizetype n = 0; n < valid.size(); ++n) {
        ContDesc d;
        ASSERT_EQ(loadError(d, valid.left(n)), kWrong) << n;
    }
    // Counts and lengths far beyond the rest.
    const qsizetype groupCount = valid.indexOf(Image().i32(2).text(HeaderGroupName).bytes());
    // A negative value, the largest 32-bit one, and 1000, which looks plausible but exceeds what
    // the remaining bytes can hold.
    for (qint32 bad : { -1, 0x7fffffff, 1000 }) {
        QByteArray b = valid;
        char raw[4];
        qToLittleEndian(bad, raw);
        b.replace(groupCount, 4, QByteArray(raw, 4));
        ContDesc d;
        EXPECT_EQ(loadError(d, b), kWrong) << bad;
        b = valid;
        b.replace(groupCount + 4, 4, QByteArray(raw, 4)); // the group name's length
        // The same object is loaded again after the first refusal, so a failed load must not spoil
        // the next one.
        EXPECT_EQ(loadError(d, b), kWrong) << bad;
    }
}

TEST(PostingDescStreamTest, RandomBytesNeverCrashTheReader)
{
    // The seed is fixed, so a failing round fails again on the next run.
    std::mt19937 random(20240302);
    const QByteArray valid = fixture();
    for (int round = 0; round < 3000; ++round) {
        QByteArray b;
        // Even rounds overwrite one to eight bytes of a valid stream, which reaches deep into the
        // records. Odd rounds are pure noise of up to 299 bytes.
        if (round % 2 == 0) {
            b = valid;
            const int flips = 1 + int(random() % 8);
            for (int k = 0; k < flips; ++k)
                b[qsizetype(random() % quint32(b.size()))] = char(random());
        } else {
            b.resize(qsizetype(random() % 300));
            for (char &c : b)
                c = char(random());
            // Half of the noise rounds get a valid header; without it they would be refused at
            // once and the code behind the header would hardly be reached.
            if (round % 4 == 1) b.prepend(Image().text(QStringLiteral("VER$INF")).i32(2).bytes());
        }
        ContDesc d;
        // Loading or refusing with EAppError are both fine; a crash or another exception type
        // fails the test.
        try {
            d.LoadFromBytes(b);
        } catch (const EAppError &) {
        }
    }
}

TEST(PostingDescModelTest, NamesPositionsAndExactLookups)
{
    ContVarGroup g(QStringLiteral("G"));
    g.AddRow(-1);
    g.AddRow(-1);
    // Position 0 inserts in front, and 99 is beyond the end and falls back to appending at index
    // 3. Names follow the order of creation, not position, hence UUS_RIDA3 comes first below.
    EXPECT_EQ(g.AddRow(0), 0);
    EXPECT_EQ(g.AddRow(99), 3);
    QStringList rows;
    g.FillRowNames(rows);
    EXPECT_EQ(rows, QStringList({ "UUS_RIDA3", "UUS_RIDA1", "UUS_RIDA2", "UUS_RIDA4" }));

    g.AddVariable();
    g.AddVariable();
    g.Variables[0]->DataType = 3;
    EXPECT_EQ(g.Variables[g.AddVariable()]->VarName, QStringLiteral("UUS_MUUTUJA3"));
    // Renaming frees the number 2, so the next new variable becomes UUS_MUUTUJA2 rather than 4.
    // The new name differs from the first variable's only in case, which the lookups below must
    // tell apart.
    g.Variables[1]->VarName = QStringLiteral("uus_muutuja1");
    g.Variables[1]->VarLabel = QStringLiteral("Silt");
    EXPECT_EQ(g.Variables[g.AddVariable()]->VarName, QStringLiteral("UUS_MUUTUJA2"));
    QStringList names;
    g.FillVariableNamesOfKind(names, 3);
    EXPECT_EQ(names, QStringList({ "UUS_MUUTUJA1" }));
    g.FillVariableNamesOfKind(names, 0);
    EXPECT_EQ(names.size(), 4);
    // With a separator, a variable that has a label is listed as name, separator, label. Finding
    // that form at index 1 shows that the list was refilled, not extended.
    g.FillVariableNames(names, QStringLiteral("\t"));
    EXPECT_EQ(names[1], QStringLiteral("uus_muutuja1\tSilt"));
    EXPECT_EQ(g.FindVariable(QStringLiteral("uus_muutuja1")), g.Variables[1]);
    EXPECT_EQ(g.FindVariable(QStringLiteral("UUS_MUUTUJA1")), g.Variables[0]);
    EXPECT_EQ(g.FindRow(QStringLiteral("uus_rida1")), nullptr);

    ContDesc d;
    d.AddGroup();
    // Renaming the first group releases its default name, so the second one is numbered 1 again.
    d.Groups[0]->Name = HeaderGroupName;
    d.AddGroup();
    EXPECT_EQ(d.Groups[1]->Name, QStringLiteral("UUS_GRUPP1"));
    EXPECT_EQ(FindContVarGroup(d, QStringLiteral("header_group")), nullptr);
    EXPECT_EQ(FindContVarGroup(d, HeaderGroupName), d.Groups[0]);
    EXPECT_THROW(d.Groups[2], EDynMasError);
}

TEST(InputVariableTest, MadeFromADefinition)
{
    ContVariableDesc def;
    def.VarName = QStringLiteral("KUUP");
    def.VarLabel = QStringLiteral("Kuupäev");
    def.DataType = 3;
    def.Required = true;
    def.AkOtsinguKonto = 5;
    def.WarnMess = QStringLiteral("w");
    def.DefaultValue = QStringLiteral("d");
    ContInpVar v(def);
    EXPECT_EQ(v.GetName(), QStringLiteral("KUUP"));
    EXPECT_EQ(v.GetCaption(), QStringLiteral("Kuupäev"));
    EXPECT_EQ(v.GetWarnMess(), QStringLiteral("w"));
    EXPECT_EQ(v.GetDefVal(), QStringLiteral("d"));
    EXPECT_TRUE(v.GetCheckExpression().isEmpty());
    EXPECT_TRUE(v.Required);
    EXPECT_EQ(v.AkOtsinguKonto, 5);
    // Without a value the date reads as zero instead of raising an error; HasValue is what tells
    // the two apart.
    EXPECT_EQ(v.AsDateTime(), 0.0);
    EXPECT_FALSE(v.HasValue());

    v.SetText(QStringLiteral("15.01.2018"));
    v.Resolved = true;
    v.LookupText->SetText(QStringLiteral("nimi"));
    // Clear must reach all three: the value, the Resolved mark and the separate LookupText.
    v.Clear();
    EXPECT_FALSE(v.HasValue());
    EXPECT_FALSE(v.Resolved);
    EXPECT_FALSE(v.LookupText->HasValue());
    // The type survives Clear: the text is still taken as a date because the definition's DataType
    // is 3.
    v.SetText(QStringLiteral("15.01.2018"));
    EXPECT_EQ(v.AsString(), QStringLiteral("15.01.2018"));
    EXPECT_EQ(v.Value->Type(), vtDate);

    // Built from a name and a value type instead of a definition. The integer type cuts 12.5 to
    // 12, while the variable's own DataType stays 0.
    ContInpVar i(QStringLiteral("N"), vtInt);
    i.SetFloat(12.5);
    EXPECT_EQ(i.AsInt(), 12);
    EXPECT_EQ(i.DataType, 0);
}

TEST(InputVariableTest, ListsFindExactNames)
{
    ContInputList<ContInpVar> list;
    auto *empty = new ContInpVar(QStringLiteral("x"));
    // An empty name is an ordinary key here: the lookup must return this very object, not null.
    empty->SetName(QString());
    list.Insert(new ContInpVar(QStringLiteral("Summa")), -1);
    list.Insert(new ContInpVar(QStringLiteral("SUMMA")), -1);
    list.Insert(empty, -1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("SUMMA")), 1);
    EXPECT_EQ(list.IndexOf(QStringLiteral("Summa")), 0);
    EXPECT_EQ(list.FindObject(QString()), empty);
    EXPECT_EQ(list.IndexOf(QStringLiteral("summa")), -1);
    // Three entries give the indexes 0 to 2, so 3 is the first one refused.
    EXPECT_THROW(list[3], EDynMasError);
}

} // namespace

} // namespace postingdesctest
