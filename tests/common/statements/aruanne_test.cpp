#include "common/shell/helperfun.h"
#include "common/shell/streamstring.h"
#include "common/statements/aruanne.h"

#include <QBuffer>
#include <QtEndian>
#include <gtest/gtest.h>

namespace aruanne_test
{

TAruMasterRida *AddRow(TAruanne &aru, qint32 nr, std::initializer_list<QString> sums = {})
{
    auto *row = static_cast<TAruMasterRida *>(aru.CreateRow());
    row->ReaNr = nr;
    int i = 1;
    for (const QString &s : sums)
        row->Sum(i++) = s;
    aru.InsertRow(row);
    return row;
}

// A row with every field set to something other than its default.
void FillRow(TAruMasterRida &r, int seed)
{
    r.ReaNr = 10 + seed;
    r.Eelmiselt = 2;
    r.Reserved = 77;
    r.GRAlus = 19;
    r.TeineDD = 6;
    r.ReaKursiPaev = 2;
    r.MuudaMark = 1;
    r.Naita = 0;
    r.NaitaNullid = 0;
    r.OnVeerutiitel = 1;
    r.Bold = 1;
    r.Italic = 1;
    r.Koef = -2.5;
    r.ReaString = QStringLiteral("Käibevara %1").arg(seed);
    for (int i = 1; i <= 15; ++i)
        r.Sum(i) = QStringLiteral("R%1:Sum%2").arg(seed).arg(i);
    int k = 0;
    for (QString *f : { &r.Konto, &r.Allkonto, &r.Isik, &r.Leping, &r.Projekt, &r.Valuuta, &r.Tekst,
             &r.Rahavoog, &r.PeidaKui, &r.KMKoodFilt, &r.RiikFilt, &r.RRmtpTehPartFilt, &r.RRmtpTegAlaFilt,
             &r.RRmtpAllikasFilt, &r.RRmtpRvKoodFilt, &r.PVKlassFilt, &r.OmaKapitaliKlassFilt,
             &r.ObjKlassFilt, &r.FirTegevusAlaFilt, &r.FirEMTAKFilt })
        *f = QStringLiteral("f%1-%2õ").arg(seed).arg(k++);
}

QStringList RowFields(const TAruMasterRida &r)
{
    QStringList l { QString::number(r.ReaNr), QString::number(r.Eelmiselt), QString::number(r.Reserved),
        QString::number(r.GRAlus), QString::number(r.TeineDD), QString::number(r.ReaKursiPaev),
        QString::number(r.MuudaMark), QString::number(r.Naita), QString::number(r.NaitaNullid),
        QString::number(r.OnVeerutiitel), QString::number(r.Bold), QString::number(r.Italic),
        QString::number(r.Koef), r.ReaString };
    for (int i = 1; i <= 15; ++i)
        l << r.Sum(i);
    for (const QString *f : { &r.Konto, &r.Allkonto, &r.Isik, &r.Leping, &r.Projekt, &r.Valuuta, &r.Tekst,
             &r.Rahavoog, &r.PeidaKui, &r.KMKoodFilt, &r.RiikFilt, &r.RRmtpTehPartFilt, &r.RRmtpTegAlaFilt,
             &r.RRmtpAllikasFilt, &r.RRmtpRvKoodFilt, &r.PVKlassFilt, &r.OmaKapitaliKlassFilt,
             &r.ObjKlassFilt, &r.FirTegevusAlaFilt, &r.FirEMTAKFilt })
        l << *f;
    return l;
}

void Int(QByteArray &b, qint32 v)
{
    char c[4];
    qToLittleEndian(v, c);
    b.append(c, 4);
}

void Text(QByteArray &b, const QString &t)
{
    QBuffer buf(&b);
    buf.open(QIODevice::WriteOnly | QIODevice::Append);
    WriteStreamString(buf, t);
}

QByteArray Header(qint32 version)
{
    QByteArray b("TV_ARUANDE_KIRJELDUS");
    Int(b, version);
    return b;
}

TEST(StatementModel, ReferencesAndRenumbering)
{
    TAruanne aru;
    TAruMasterRida *one = AddRow(aru, 1);
    AddRow(aru, 2, { QStringLiteral("R15:Sum1+R11:Sum1") });
    AddRow(
        aru, 3, { QStringLiteral("' R1:Sum1 on tekst"), QStringLiteral("  "), QStringLiteral("XR1:Sum2") });
    AddRow(aru, 4, { {}, {}, {}, QStringLiteral("R1:LoppsaldoBPK") });
    // An apostrophe makes a literal; R15: and R11: do not contain R1:, XR1: does.
    QStringList hits;
    EXPECT_FALSE(FindRowReferences(aru, one, &hits));
    EXPECT_EQ(hits, QStringList({ "Rida: 3  Summa: Sum3", "Rida: 4  Summa: Sum4" }));
    EXPECT_FALSE(FindRowReferences(aru, one));
    EXPECT_TRUE(FindRowReferences(aru, aru.MasterRow(1), &hits));
    EXPECT_TRUE(hits.isEmpty());

    struct Case {
        qint32 from, to;
        QString expected;
    };
    for (const Case &c : { Case { 7, 8, "R8:Sum1+R17:Sum2" }, Case { 0, 8, "R7:Sum1+R17:Sum2" },
             Case { 7, 7, "R7:Sum1+R17:Sum2" } }) {
        TAruanne a;
        AddRow(a, 7);
        TAruMasterRida *r = AddRow(a, 9, { QStringLiteral("R7:Sum1+R17:Sum2") });
        a.RenumberRow(c.from, c.to);
        EXPECT_EQ(r->Sum(1), c.expected) << c.from << "->" << c.to;
    }
}

TEST(StatementModel, TagsCopiesAndLists)
{
    EXPECT_EQ(GetTagName(1), "Sum1");
    EXPECT_EQ(GetTagName(16), "AlgsaldoBPK");
    EXPECT_EQ(GetTagName(57), "KVPerVal");
    EXPECT_EQ(GetTagName(58), "<#PER_ALG#>");
    EXPECT_EQ(GetTagName(69), "AutodeArvEmeVPer");
    for (int bad : { 0, -1, 70 }) {
        try {
            GetTagName(bad);
            ADD_FAILURE() << bad;
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), "Tundmatu TAG");
        }
    }

    TAruanne aru;
    TAruMasterRida *src = AddRow(aru, 0);
    FillRow(*src, 3);
    TAruMasterRida copy(&aru);
    copy.CopyFrom(*src);
    QStringList expected = RowFields(*src);
    expected[0] = QStringLiteral("0");
    EXPECT_EQ(RowFields(copy), expected);

    TAruMasterRida *b = AddRow(aru, 5);
    TAruMasterRida *c = AddRow(aru, 6);
    aru.MoveRowUp(src); // at the top: nothing
    aru.MoveRowDown(c); // at the bottom: nothing
    aru.MoveRowUp(c);
    EXPECT_EQ(aru.IndexOfRow(c), 1);
    EXPECT_EQ(aru.IndexOfRow(b), 2);
    EXPECT_EQ(aru.GetVisibleRow(-1), nullptr);
    EXPECT_EQ(aru.GetVisibleRow(aru.RowCount()), nullptr);
    EXPECT_EQ(aru.GetVisibleRow(2), b);
    EXPECT_EQ(c->GetListText(), "6\t");
    std::unique_ptr<TAruRida> removed(aru.RemoveRow(c));
    EXPECT_EQ(removed.get(), c);
    EXPECT_EQ(aru.RowCount(), 2);
    aru.Clear();
    aru.Clear();
    EXPECT_EQ(aru.RowCount(), 0);
}

TEST(StatementStream, RoundTripAndOlderVersions)
{
    TAruanne aru;
    aru.AruNimi = QStringLiteral("Bilanss");
    aru.AruTiitel = QStringLiteral("Bilanss €");
    aru.AruKursiPaev = 2;
    aru.KehtivAlates = 45292;
    aru.KehtivKuni = 45657;
    aru.DetRidadeExpSummad = QStringLiteral("Sum1;Sum3");
    FillRow(*AddRow(aru, 0), 1);
    FillRow(*AddRow(aru, 0), 2);

    TAruanne back;
    back.LoadFromBytes(aru.SaveToBytes());
    EXPECT_EQ(back.StoredVersion, 9);
    EXPECT_EQ(back.AruNimi, aru.AruNimi);
    EXPECT_EQ(back.AruTiitel, aru.AruTiitel);
    EXPECT_EQ(back.AruKursiPaev, 2);
    EXPECT_EQ(back.KehtivAlates, 45292);
    EXPECT_EQ(back.KehtivKuni, 45657);
    EXPECT_EQ(back.DetRidadeExpSummad, aru.DetRidadeExpSummad);
    ASSERT_EQ(back.RowCount(), 2);
    for (int i = 0; i < 2; ++i)
        EXPECT_EQ(RowFields(*back.MasterRow(i)), RowFields(*aru.MasterRow(i)));

    // An empty statement: the header and a row count of 0.
    TAruanne empty;
    const QByteArray bytes = empty.SaveToBytes();
    EXPECT_EQ(bytes.size(), 20 + 4 + 4 + 4 + 4 + 8 + 8 + 4 + 4);
    EXPECT_EQ(qFromLittleEndian<qint32>(bytes.constData() + bytes.size() - 4), 0);

    // A version 1 description: what later versions added takes its default,
    // and written again it reads as version 9 with the same values.
    QByteArray v1 = Header(1);
    Text(v1, QStringLiteral("Vana"));
    Text(v1, QStringLiteral("Vana tiitel"));
    Int(v1, 1);
    for (qint32 v : { 4, 1, 0, 2, 3 })
        Int(v1, v);
    v1.append("\x01\x01\x00\x00\x01\x00", 6);
    {
        char d[8];
        double k = 1.5;
        quint64 bits;
        std::memcpy(&bits, &k, 8);
        qToLittleEndian(bits, d);
        v1.append(d, 8);
    }
    Text(v1, QStringLiteral("Rida"));
    for (int i = 1; i <= 9; ++i)
        Text(v1, QStringLiteral("S%1").arg(i));
    for (int i = 0; i < 7; ++i)
        Text(v1, QStringLiteral("F%1").arg(i));
    TAruanne old;
    old.KPLAAN_ID = QStringLiteral("EE");
    old.LoadFromBytes(v1);
    EXPECT_EQ(old.StoredVersion, 1);
    EXPECT_EQ(old.AruKursiPaev, 1);
    EXPECT_EQ(old.KehtivAlates, 0);
    EXPECT_TRUE(old.DetRidadeExpSummad.isEmpty());
    EXPECT_EQ(old.KPLAAN_ID, "EE");
    ASSERT_EQ(old.RowCount(), 1);
    const TAruMasterRida &r = *old.MasterRow(0);
    EXPECT_EQ(r.ReaNr, 4);
    EXPECT_EQ(r.Koef, 1.5);
    EXPECT_EQ(r.Sum(9), "S9");
    EXPECT_TRUE(r.Sum(10).isEmpty());
    EXPECT_EQ(r.Tekst, "F6");
    EXPECT_TRUE(r.Rahavoog.isEmpty() && r.KMKoodFilt.isEmpty() && r.PVKlassFilt.isEmpty()
        && r.FirEMTAKFilt.isEmpty());
    EXPECT_EQ(r.ReaKursiPaev, 0);
    TAruanne again;
    again.LoadFromBytes(old.SaveToBytes());
    EXPECT_EQ(again.StoredVersion, 9);
    EXPECT_EQ(again.AruNimi, "Vana");
    EXPECT_EQ(RowFields(*again.MasterRow(0)), RowFields(r));
}

TEST(StatementStream, DamagedStreamsAreRefused)
{
    struct Case {
        const char *what;
        QByteArray bytes;
        bool foreign; // refused before anything was read
    };
    QByteArray wrongMagic("XX_ARUANDE_KIRJELDUS");
    Int(wrongMagic, 9);
    TAruanne good;
    FillRow(*AddRow(good, 0), 1);
    const QByteArray whole = good.SaveToBytes();
    for (const Case &c :
        { Case { "short text", QByteArray("tere\n"), true }, Case { "empty", QByteArray(), true },
            Case { "wrong magic", wrongMagic, true }, Case { "magic and version only", Header(9), false },
            Case { "ends inside a row", whole.left(whole.size() - 3), false } }) {
        TAruanne aru;
        aru.AruNimi = QStringLiteral("Enne");
        aru.AruTiitel = QStringLiteral("Enne");
        AddRow(aru, 1);
        try {
            aru.LoadFromBytes(c.bytes);
            ADD_FAILURE() << c.what;
        } catch (const EAppError &e) {
            if (c.foreign) {
                EXPECT_EQ(e.message(), "Tundmatu failiformaat") << c.what;
            }
        }
        EXPECT_EQ(aru.AruNimi, c.foreign ? "Enne" : "Viga") << c.what;
        EXPECT_EQ(aru.AruTiitel, c.foreign ? "Enne" : "Viga") << c.what;
        EXPECT_EQ(aru.RowCount(), c.foreign ? 1 : 0) << c.what;
    }
}

} // namespace aruanne_test
