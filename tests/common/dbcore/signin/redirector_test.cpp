#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/redirector.h"
#include "tests/common/dbcore/signin/testredirector.h"
#include "tests/support/testsupport.h"

#include <QElapsedTimer>
#include <QRegularExpression>
#include <gtest/gtest.h>

namespace
{

// The encoded name split into its enciphered part and the handshake number.
struct Encoded {
    QString cipher;
    qint32 number = 0;
    bool ok = false;
};

Encoded splitEncoded(const QString &text)
{
    Encoded e;
    const int blank = text.lastIndexOf(QLatin1Char(' '));
    if (blank < 0) return e;
    e.cipher = text.left(blank);
    e.number = text.mid(blank + 1).toInt(&e.ok);
    return e;
}

} // namespace

TEST(RedirectorRecord, TwelveLittleEndianBytesBothWays)
{
    TSignatureReq2 r;
    r.iSignature = -2;
    r.iRandom = 0x01020304;
    r.iSessionId = 0x7FFFFFFF;
    const QByteArray bytes = r.toBytes();
    ASSERT_EQ(bytes.size(), 12);
    EXPECT_EQ(bytes.toHex(), QByteArray("feffffff04030201ffffff7f"));
    TSignatureReq2 back;
    ASSERT_TRUE(TSignatureReq2::fromBytes(bytes, back));
    EXPECT_EQ(back.iSignature, -2);
    EXPECT_EQ(back.iRandom, 0x01020304);
    EXPECT_EQ(back.iSessionId, 0x7FFFFFFF);
    EXPECT_FALSE(TSignatureReq2::fromBytes(bytes.left(11), back));
}

TEST(RedirectorRecord, RequestCarriesSignatureAndNumber)
{
    for (int i = 0; i < 50; ++i) {
        const TSignatureReq2 r = CreateTolvar2Signature(-77);
        EXPECT_TRUE(redirector::IsValidRequest(r));
        EXPECT_GE(r.iRandom, redirector::RandomLow);
        EXPECT_LT(r.iRandom, redirector::RandomHigh);
        EXPECT_EQ(r.iSessionId, -77);
    }
    TSignatureReq2 forged = CreateTolvar2Signature(0);
    forged.iSignature += 1;
    EXPECT_FALSE(redirector::IsValidRequest(forged));
}

TEST(RedirectorCipher, CharacterEqualToKeyHighByteGoesUnchangedAndKeyStillAdvances)
{
    // Key 0x4100: its high byte is 'A', so a leading "A" combines to 0.
    const QString out = Encrypt(QStringLiteral("AA"), 0x4100);
    ASSERT_EQ(out.size(), 2);
    EXPECT_EQ(out[0], QLatin1Char('A'));
    // The second character sees the key advanced by the first one's byte.
    const quint16 next = quint16((0x4100 + 0x41) * redirector::CipherMultiplier + redirector::CipherAddend);
    const ushort combined = 0x41 ^ (next >> 8);
    EXPECT_EQ(out[1].unicode(), combined != 0 ? combined : ushort(0x41));
    EXPECT_EQ(redirector::Decrypt(out, 0x4100), QStringLiteral("AA"));

    // A combination that is not 0 replaces the character.
    EXPECT_EQ(Encrypt(QStringLiteral("B"), 0x4100), QString(QChar(ushort(0x42 ^ 0x41))));
}

TEST(RedirectorCipher, EncodedPathsDecodeBackWithTheSameKey)
{
    const QString paths[] = {
        QStringLiteral("/srv/tolvar/tolvar.fdb"),
        QStringLiteral("C:\\Andmed\\FIRMA.FDB"),
        QStringLiteral("/andmed/Õunaaed ja Šokolaad/ÄRI.fdb"),
        QStringLiteral("alias"),
    };
    for (const quint16 key : { quint16(1), quint16(0x4B00), quint16(0xFFFF), quint16(0x2F2F) }) {
        for (const QString &path : paths) {
            const QString encoded = DoEncodeTolvar2DbName_Int(path, key);
            EXPECT_TRUE(QRegularExpression(QStringLiteral("^(#[0-9A-F]{2,})*$")).match(encoded).hasMatch())
                << encoded.toStdString();
            QString back;
            ASSERT_TRUE(redirector::DecodeDbName(encoded, key, back));
            EXPECT_EQ(back, path) << key;
        }
    }
    // A key of 0 stands for the default key.
    EXPECT_EQ(DoEncodeTolvar2DbName_Int(QStringLiteral("/x.fdb"), 0),
        DoEncodeTolvar2DbName_Int(QStringLiteral("/x.fdb"), redirector::DefaultKey));
    EXPECT_EQ(DoEncodeTolvar2DbName_Int(QString(), 0x1234), QString());
    QString path;
    EXPECT_FALSE(redirector::DecodeDbName(QStringLiteral("41#42"), 1, path));
    EXPECT_FALSE(redirector::DecodeDbName(QStringLiteral("#4G"), 1, path));
}

// --- the exchange over TCP ----------------------------------------------------------

class RedirectorExchange : public ::testing::Test
{
protected:
    void SetUp() override
    {
        redirector::setHandshakeNumber(0);
        SetExeDir(dir.path());
    }
    void TearDown() override
    {
        SetExeDir(QString());
        redirector::setHandshakeNumber(0);
    }
    void setEncoded(const QString &value)
    {
        TIniFile(GetIniFileName()).WriteString(IniSectionMain, IniKeyEncodedDbNames, value);
    }

    testsupport::TempDir dir;
};

TEST_F(RedirectorExchange, KeyAndHandshakeNumberComeFromTheRedirector)
{
    const QString path = QStringLiteral("/srv/andmed/tolvar.fdb");
    TestRedirector server(TestRedirector::Mode::Answer, 0x5151, 987654321);

    const Encoded first = splitEncoded(DoEncodeTolvar2DbName(path, server.server()));
    ASSERT_TRUE(first.ok);
    EXPECT_EQ(first.number, 987654321);
    EXPECT_EQ(redirector::handshakeNumber(), 987654321);
    EXPECT_EQ(first.cipher, DoEncodeTolvar2DbName_Int(path, 0x5151));
    QString back;
    ASSERT_TRUE(redirector::DecodeDbName(first.cipher, 0x5151, back));
    EXPECT_EQ(back, path);
    EXPECT_EQ(server.lastRequest().iSessionId, 0);

    // The next request carries the number of the last exchange.
    DoEncodeTolvar2DbName(path, server.server());
    EXPECT_EQ(server.lastRequest().iSessionId, 987654321);
    EXPECT_EQ(server.connections(), 2);
    EXPECT_EQ(server.badRequests(), 0);
}

TEST_F(RedirectorExchange, KeyZeroFromTheRedirectorMeansTheDefaultKey)
{
    TestRedirector server(TestRedirector::Mode::Answer, 0, -5);
    const Encoded e = splitEncoded(DoEncodeTolvar2DbName(QStringLiteral("/a.fdb"), server.server()));
    ASSERT_TRUE(e.ok);
    EXPECT_EQ(e.number, -5);
    EXPECT_EQ(e.cipher, DoEncodeTolvar2DbName_Int(QStringLiteral("/a.fdb"), redirector::DefaultKey));
    // An empty path: a blank and the number.
    EXPECT_EQ(DoEncodeTolvar2DbName(QString(), server.server()), QStringLiteral(" -5"));
}

TEST_F(RedirectorExchange, PlainPathWhenTheRedirectorFailsInAnyWay)
{
    const QString path = QStringLiteral("/srv/tolvar.fdb");
    {
        TestRedirector shortReply(TestRedirector::Mode::Short);
        EXPECT_EQ(DoEncodeTolvar2DbName(path, shortReply.server()), path);
        EXPECT_EQ(shortReply.connections(), 1);
    }
    EXPECT_EQ(DoEncodeTolvar2DbName(path, QStringLiteral("127.0.0.1/%1").arg(closedPort())), path);
    EXPECT_EQ(DoEncodeTolvar2DbName(path, QStringLiteral("127.0.0.1/kolm")), path);
    EXPECT_EQ(DoEncodeTolvar2DbName(path, QStringLiteral("127.0.0.1/70000")), path);
    // A local connection still asks, with an empty host name, and falls back.
    EXPECT_EQ(DoEncodeTolvar2DbName(path, QString()), path);
    EXPECT_EQ(redirector::handshakeNumber(), 0);
}

TEST_F(RedirectorExchange, SilentRedirectorFallsBackWithinTheReadLimit)
{
    TestRedirector silent(TestRedirector::Mode::Silent);
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(DoEncodeTolvar2DbName(QStringLiteral("/x.fdb"), silent.server()), QStringLiteral("/x.fdb"));
    const qint64 waited = clock.elapsed();
    EXPECT_GE(waited, redirector::ReadTimeoutMs - 200);
    EXPECT_LT(waited, redirector::ReadTimeoutMs + 3000);
    EXPECT_EQ(silent.connections(), 1);
}

TEST_F(RedirectorExchange, ConnectNameFollowsEncodedDbNames)
{
    TestRedirector server(TestRedirector::Mode::Answer, 0x0102, 42);
    TdmTolvarMainData dm;
    dm.MainServer = server.server();
    const QString path = QStringLiteral("/srv/tolvar.fdb");

    // Off: the plain path, and not a byte to the redirector.
    setEncoded(QStringLiteral("0"));
    EXPECT_EQ(dm.GetConnectDbName(path), path);
    EXPECT_EQ(server.connections(), 0);

    // Missing means on.
    TIniFile(GetIniFileName()).DeleteKey(IniSectionMain, IniKeyEncodedDbNames);
    EXPECT_EQ(dm.GetConnectDbName(path), DoEncodeTolvar2DbName_Int(path, 0x0102) + QStringLiteral(" 42"));
    setEncoded(QStringLiteral("2"));
    EXPECT_NE(dm.GetConnectDbName(path), path);
    EXPECT_EQ(server.connections(), 2);
}
