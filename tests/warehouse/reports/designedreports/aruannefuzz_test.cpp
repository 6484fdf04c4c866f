// Damaged descriptions through the reader, with fixed seeds so that a
// failure comes back on every run: each is refused in our words or reads
// into a description that writes and reads back the same.

#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/aruannestream.h"

#include <cstring>
#include <gtest/gtest.h>
#include <random>

namespace aruannefuzztest
{

namespace
{

QByteArray sampleDescription()
{
    LaoAruanne aru(3, 3);
    aru.Comment = QStringLiteral("Näidis");
    aru.Header->Title = QStringLiteral("Laoseis");
    for (const auto &level : aru.Groups) {
        level->Basis = 6;
        level->Extra1 = QStringLiteral("OMA_LADU.NIMI");
        level->Sums[0]->Formula = QStringLiteral("KOGUS_SISSE_LOPUKS-KOGUS_VALJA_LOPUKS");
        level->Sums[1]->Title = QStringLiteral("Väärtus");
    }
    return aru.SaveToBytes();
}

// Flipped bytes, counts and lengths overwritten with odd values, cuts and
// inserted runs: what a damaged blob or file looks like.
QByteArray damaged(const QByteArray &sample, std::mt19937 &random)
{
    const auto below = [&](int n) { return std::uniform_int_distribution<int>(0, n - 1)(random); };
    QByteArray bytes = sample;
    const int edits = 1 + below(4);
    for (int e = 0; e < edits && !bytes.isEmpty(); ++e) {
        const int at = below(int(bytes.size()));
        switch (below(4)) {
        case 0:
            bytes[at] = char(below(256));
            break;
        case 1: {
            const qint32 odd[] = { -1, 0x7FFFFFFF, 11, 1001, 3, 4, 0x10000000, 2 };
            const qint32 v = odd[below(8)];
            if (at + 4 <= bytes.size()) std::memcpy(bytes.data() + at, &v, 4);
            break;
        }
        case 2:
            bytes.truncate(at);
            break;
        default:
            bytes.insert(at, QByteArray(1 + below(16), char(below(256))));
            break;
        }
    }
    return bytes;
}

} // namespace

TEST(DesignedReportFuzz, DamagedStreamsReadWholeOrAreRefused)
{
    const QByteArray sample = sampleDescription();
    int read = 0;
    int refused = 0;
    for (unsigned seed = 1; seed <= 1500; ++seed) {
        SCOPED_TRACE(seed);
        std::mt19937 random(seed);
        const QByteArray bytes = damaged(sample, random);
        LaoAruanne aru;
        try {
            aru.LoadFromBytes(bytes);
        } catch (const EAruStreamError &e) {
            EXPECT_TRUE(e.message().startsWith(QStringLiteral("Aruandekirjel"))) << e.message().toStdString();
            EXPECT_TRUE(aru.Groups.empty());
            ++refused;
            continue;
        }
        ++read;
        EXPECT_LE(aru.Groups.size(), size_t(kAruMaxLevels));
        const QByteArray written = aru.SaveToBytes();
        LaoAruanne again;
        again.LoadFromBytes(written);
        EXPECT_EQ(again.SaveToBytes(), written);
        if (HasFailure()) break;
    }
    if (!HasFailure()) {
        EXPECT_GT(read, 30);
        EXPECT_GT(refused, 30);
    }
}

} // namespace aruannefuzztest
