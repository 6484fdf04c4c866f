#include "common/shell/helperfun.h"
#include "common/statements/arucache.h"
#include "tests/support/testsupport.h"

#include <QHash>
#include <gtest/gtest.h>
#include <map>

namespace arucache_test
{

// What one statement of the test world holds: its own values, and the links
// it reads while it is computed (each read value is kept under the link).
struct TStatement {
    std::map<QString, double> Values;
    QStringList Links;
    bool Fails = false;
};

int g_live = 0;

class TTestAru : public TdmCachedAruBaas
{
public:
    explicit TTestAru(const TStatement &s = {})
        : Statement(s)
    {
        ++g_live;
    }
    ~TTestAru() override { --g_live; }

    double GetValue(const QString &reference, bool &found) override
    {
        const auto it = Statement.Values.find(reference);
        found = it != Statement.Values.end();
        return found ? it->second : 0;
    }

    TStatement Statement;
    std::map<QString, bool> Read;
};

// Computes a module as the statement entries do: register, read the links,
// release with the result. A failed module is freed by whoever holds it.
std::unique_ptr<TTestAru> compute(std::unique_ptr<TTestAru> m, qint32 aruId, qint32 omaYld)
{
    m->Register(aruId, omaYld);
    try {
        for (const QString &link : m->Statement.Links) {
            bool found = false;
            const double v = GetKujuAruCacheValue(link, found);
            m->Read[link] = found;
            if (found) m->Statement.Values[link] = v;
        }
        if (m->Statement.Fails) throw EAppError(QStringLiteral("Rea: 3"));
    } catch (...) {
        TTestAru *raw = m.release();
        if (!raw->Release(false)) delete raw;
        throw;
    }
    m->Release(true);
    return m;
}

// Statements by key, and makers for the types computed on a miss that count
// what they were asked.
class ArucacheTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        g_live = 0;
        for (const char *type : { "KUJUARU", "XBRL_LISA_32", "XBRL_LISA_43", "XBRL_LISA_8", "XBRL_LISA_9" }) {
            SetKujuAruMaker(QString::fromLatin1(type),
                [this](const QString &aruTyyp, qint32 aruId, qint32 omaYld,
                    const QStringList &params) -> std::unique_ptr<TdmCachedAruBaas> {
                    const QString key = TExtKujuAruCache::MakeKey(aruTyyp, aruId, omaYld);
                    ++Asked[key];
                    ParamsSeen[key] = params;
                    if (!World.contains(key)) return nullptr;
                    auto m = std::make_unique<TTestAru>(World[key]);
                    m->AruTyyp = aruTyyp;
                    m->AruParams = params;
                    return compute(std::move(m), aruId, omaYld);
                });
        }
    }
    void TearDown() override
    {
        ClearKujuAruCache();
        for (const char *type : { "KUJUARU", "XBRL_LISA_32", "XBRL_LISA_43", "XBRL_LISA_8", "XBRL_LISA_9" })
            SetKujuAruMaker(QString::fromLatin1(type), {});
        EXPECT_EQ(g_live, 0) << "a statement outlived the cache";
    }

    static double value(const QString &link, bool &found) { return GetKujuAruCacheValue(link, found); }

    QHash<QString, TStatement> World;
    QHash<QString, int> Asked;
    QHash<QString, QStringList> ParamsSeen;
};

TEST(ArucacheLinks, LinksSplitIntoTypeIdFlagAndReference)
{
    struct Case {
        const char *link;
        bool ok;
        const char *type;
        qint32 id;
        qint32 flag;
        const char *reference;
    } cases[] = {
        { "Oma12:R5:Sum3", true, "KUJUARU", 12, 1, "R5:Sum3" },
        { "Yld12:R5:Sum3", true, "KUJUARU", 12, 0, "R5:Sum3" },
        { "XBRL_LISA_812:X", true, "XBRL_LISA_8", 12, 0, "X" },
        { "XBRL_LISA_93:X", true, "XBRL_LISA_9", 3, 0, "X" },
        { "XBRL_LISA_327:AP_TULUD", true, "XBRL_LISA_32", 7, 0, "AP_TULUD" },
        { "XBRL_LISA_4301:A:B", true, "XBRL_LISA_43", 1, 0, "A:B" },
        { "OmaX:R1:Sum1", true, "KUJUARU", 0, 1, "R1:Sum1" },
        { "Yld:R1", true, "KUJUARU", 0, 0, "R1" },
        { "Oma12", false, "", 0, 0, "" },
        { "oma12:R1", false, "", 0, 0, "" },
        { "R5:Sum3", false, "", 0, 0, "" },
        { "XBRL_LISA_112:X", false, "", 0, 0, "" },
    };
    for (const Case &c : cases) {
        QString type, reference;
        qint32 id = -5, flag = -5;
        const bool ok = ParseKujuAruLink(QString::fromUtf8(c.link), type, id, flag, reference);
        SCOPED_TRACE(c.link);
        ASSERT_EQ(ok, c.ok);
        if (!ok) continue;
        EXPECT_EQ(type, QString::fromUtf8(c.type));
        EXPECT_EQ(id, c.id);
        EXPECT_EQ(flag, c.flag);
        EXPECT_EQ(reference, QString::fromUtf8(c.reference));
    }
    EXPECT_EQ(TExtKujuAruCache::MakeKey(QStringLiteral("KUJUARU"), 12, 1), QStringLiteral("KUJUARU:12:1"));
    EXPECT_EQ(TExtKujuAruCache::MakeKey(QStringLiteral("KUJUARU"), -1, -1), QStringLiteral("KUJUARU:-1:-1"));
}

TEST_F(ArucacheTest, WithoutCacheLinksAnswerNothingAndComputeNothing)
{
    World[QStringLiteral("KUJUARU:12:1")].Values[QStringLiteral("R1:Sum1")] = 5;
    bool found = true;
    EXPECT_EQ(value(QStringLiteral("Oma12:R1:Sum1"), found), 0);
    EXPECT_FALSE(found);
    EXPECT_TRUE(Asked.isEmpty());
    ClearKujuAruCache();
    EXPECT_EQ(KujuAruCache(), nullptr);
}

TEST_F(ArucacheTest, MissComputesOnceWithOwnersParametersAndClearFreesAll)
{
    TStatement &s12 = World[QStringLiteral("KUJUARU:12:1")];
    s12.Values[QStringLiteral("R5:Sum3")] = 1250.5;
    // Statement 12 and note 32 both read general statement 4: computed once.
    s12.Links << QStringLiteral("Yld4:R1:Sum1") << QStringLiteral("XBRL_LISA_320:AP_TULUD");
    World[QStringLiteral("XBRL_LISA_32:0:0")].Values[QStringLiteral("AP_TULUD")] = 7;
    World[QStringLiteral("XBRL_LISA_32:0:0")].Links << QStringLiteral("Yld4:R1:Sum1");
    World[QStringLiteral("KUJUARU:4:0")].Values[QStringLiteral("R1:Sum1")] = 3;

    CreateKujuAruCache({ QStringLiteral("edPerAlg=01.01.2026"), QStringLiteral("edPerLopp=31.12.2026"),
        QStringLiteral("aru_id=99"), QStringLiteral("_SKIP_PARAMS_DIALOG=0") });
    TExtKujuAruCache *cache = KujuAruCache();
    ASSERT_NE(cache, nullptr);
    EXPECT_EQ(cache->Owner()->AruId, -1);
    EXPECT_EQ(cache->Owner()->OmaYld, -1);
    EXPECT_FALSE(cache->KursidKontrollitud);

    // A second creation changes nothing, not even the owner's parameters.
    CreateKujuAruCache({ QStringLiteral("edPerAlg=01.01.2020") });
    EXPECT_EQ(KujuAruCache(), cache);
    EXPECT_EQ(
        AruParamValue(cache->Owner()->AruParams, QStringLiteral("edPerAlg")), QStringLiteral("01.01.2026"));

    bool found = false;
    EXPECT_EQ(value(QStringLiteral("Oma12:R5:Sum3"), found), 1250.5);
    EXPECT_TRUE(found);
    EXPECT_EQ(value(QStringLiteral("Oma12:R5:Sum3"), found), 1250.5);
    EXPECT_EQ(value(QStringLiteral("Oma12:R9:Sum1"), found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(value(QStringLiteral("XBRL_LISA_320:AP_TULUD"), found), 7);
    EXPECT_TRUE(found);

    EXPECT_EQ(Asked.value(QStringLiteral("KUJUARU:12:1")), 1);
    EXPECT_EQ(Asked.value(QStringLiteral("KUJUARU:4:0")), 1);
    EXPECT_EQ(Asked.value(QStringLiteral("XBRL_LISA_32:0:0")), 1);
    auto *s12module = static_cast<TTestAru *>(cache->Find(QStringLiteral("kujuaru:12:1")));
    ASSERT_NE(s12module, nullptr);
    EXPECT_EQ(s12module->Statement.Values[QStringLiteral("Yld4:R1:Sum1")], 3);

    const QStringList &p = ParamsSeen[QStringLiteral("KUJUARU:4:0")];
    EXPECT_EQ(AruParamValue(p, QStringLiteral("edPerLopp")), QStringLiteral("31.12.2026"));
    EXPECT_EQ(AruParamValue(p, QStringLiteral("OMA_YLD")), QStringLiteral("0"));
    EXPECT_EQ(AruParamValue(p, QStringLiteral("ARU_ID")), QStringLiteral("4"));
    EXPECT_EQ(AruParamValue(p, QStringLiteral("_SKIP_PARAMS_DIALOG")), QStringLiteral("1"));
    EXPECT_EQ(p.filter(QStringLiteral("ARU_ID="), Qt::CaseInsensitive).size(), 1)
        << p.join(u'|').toStdString();

    EXPECT_EQ(g_live, 3);
    ClearKujuAruCache();
    EXPECT_EQ(KujuAruCache(), nullptr);
    EXPECT_EQ(g_live, 0);
}

TEST_F(ArucacheTest, OnlyDesignedStatementsAndNotes32And43AreComputedOnAMiss)
{
    struct Case {
        const char *link;
        const char *key;
        bool computed;
    } cases[] = {
        { "Oma1:V", "KUJUARU:1:1", true },
        { "Yld1:V", "KUJUARU:1:0", true },
        { "XBRL_LISA_322:V", "XBRL_LISA_32:2:0", true },
        { "XBRL_LISA_433:V", "XBRL_LISA_43:3:0", true },
        { "XBRL_LISA_84:V", "XBRL_LISA_8:4:0", false },
        { "XBRL_LISA_95:V", "XBRL_LISA_9:5:0", false },
    };
    for (const Case &c : cases)
        World[QString::fromLatin1(c.key)].Values[QStringLiteral("V")] = 1;
    CreateKujuAruCache({});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.link);
        bool found = !c.computed;
        EXPECT_EQ(value(QString::fromLatin1(c.link), found), c.computed ? 1 : 0);
        EXPECT_EQ(found, c.computed);
        EXPECT_EQ(Asked.value(QString::fromLatin1(c.key)), c.computed ? 1 : 0);
    }

    // A type whose module has installed no maker yet answers not found.
    SetKujuAruMaker(QStringLiteral("XBRL_LISA_43"), {});
    World[QStringLiteral("XBRL_LISA_43:9:0")].Values[QStringLiteral("V")] = 1;
    bool found = true;
    EXPECT_EQ(value(QStringLiteral("XBRL_LISA_439:V"), found), 0);
    EXPECT_FALSE(found);
}

TEST_F(ArucacheTest, FailedOrMissingStatementIsNotComputedAgain)
{
    World[QStringLiteral("KUJUARU:3:1")].Fails = true;
    World[QStringLiteral("KUJUARU:3:1")].Values[QStringLiteral("V")] = 8;
    CreateKujuAruCache({});

    bool found = true;
    EXPECT_EQ(
        testsupport::ErrorText([&] { value(QStringLiteral("Oma3:V"), found); }), QStringLiteral("Rea: 3"));
    EXPECT_FALSE(found);
    EXPECT_EQ(g_live, 0) << "the failed statement is freed by the cache";
    EXPECT_TRUE(KujuAruCache()->HasKey(QStringLiteral("KUJUARU:3:1")));
    EXPECT_EQ(value(QStringLiteral("Oma3:V"), found), 0);
    EXPECT_FALSE(found);
    EXPECT_EQ(value(QStringLiteral("Yld77:V"), found), 0);
    EXPECT_EQ(value(QStringLiteral("Yld77:V"), found), 0);
    EXPECT_EQ(Asked.value(QStringLiteral("KUJUARU:3:1")), 1);
    EXPECT_EQ(Asked.value(QStringLiteral("KUJUARU:77:0")), 1);
}

TEST_F(ArucacheTest, InteractiveStatementOwnsTheCacheUntilItsRelease)
{
    World[QStringLiteral("KUJUARU:6:1")].Values[QStringLiteral("X")] = 2;
    auto statement = std::make_unique<TTestAru>();
    statement->AruTyyp = QStringLiteral("KUJUARU");
    statement->AruParams << QStringLiteral("edPerAlg=01.01.2026");
    statement->Statement.Links << QStringLiteral("Oma6:X");

    statement = compute(std::move(statement), 5, 1);

    EXPECT_EQ(statement->Statement.Values[QStringLiteral("Oma6:X")], 2);
    EXPECT_EQ(AruParamValue(ParamsSeen[QStringLiteral("KUJUARU:6:1")], QStringLiteral("edPerAlg")),
        QStringLiteral("01.01.2026"));
    EXPECT_EQ(KujuAruCache(), nullptr);
    EXPECT_EQ(g_live, 1) << "the member went with the cache, the statement stays with its window";
}

TEST_F(ArucacheTest, ModuleThatGoesLeavesTheCache)
{
    World[QStringLiteral("KUJUARU:2:0")].Values[QStringLiteral("V")] = 4;
    World[QStringLiteral("KUJUARU:8:1")].Values[QStringLiteral("V")] = 9;

    // The owner's window closes before the owner released the cache.
    auto owner = std::make_unique<TTestAru>();
    owner->AruTyyp = QStringLiteral("KUJUARU");
    owner->Register(1, 1);
    bool found = false;
    EXPECT_EQ(value(QStringLiteral("Yld2:V"), found), 4);
    EXPECT_EQ(g_live, 2);
    owner.reset();
    EXPECT_EQ(KujuAruCache(), nullptr);
    EXPECT_EQ(g_live, 0);
    EXPECT_EQ(value(QStringLiteral("Yld2:V"), found), 0);
    EXPECT_FALSE(found);

    // A member that its client lets go is computed again, not read freed.
    CreateKujuAruCache({});
    auto member = std::make_unique<TTestAru>(World[QStringLiteral("KUJUARU:8:1")]);
    member->AruTyyp = QStringLiteral("KUJUARU");
    TTestAru *raw = compute(std::move(member), 8, 1).release();
    EXPECT_EQ(KujuAruCache()->Find(QStringLiteral("KUJUARU:8:1")), raw);
    delete raw;
    EXPECT_FALSE(KujuAruCache()->HasKey(QStringLiteral("KUJUARU:8:1")));
    EXPECT_EQ(value(QStringLiteral("Oma8:V"), found), 9);
    EXPECT_TRUE(found);
    EXPECT_EQ(Asked.value(QStringLiteral("KUJUARU:8:1")), 1);

    // Registering again under a key replaces and frees the module held there.
    auto again = std::make_unique<TTestAru>();
    again->AruTyyp = QStringLiteral("KUJUARU");
    TTestAru *second = compute(std::move(again), 8, 1).release();
    EXPECT_EQ(KujuAruCache()->Find(QStringLiteral("KUJUARU:8:1")), second);
    EXPECT_EQ(g_live, 1);
    ClearKujuAruCache();
    EXPECT_EQ(g_live, 0);
}

TEST_F(ArucacheTest, CycleOfLinksIsAnErrorNotAHalfComputedValue)
{
    struct Case {
        const char *name;
        std::vector<std::pair<const char *, const char *>> links; // key, link it reads
        const char *ownerKey; // an interactive owner computing, or null for a made owner
        const char *firstLink;
        const char *message;
    } cases[] = {
        { "itself", { { "KUJUARU:1:1", "Oma1:R1:Sum1" } }, nullptr, "Oma1:R1:Sum1",
            "Aruannete lingid moodustavad ringi: Oma1 → Oma1:R1:Sum1" },
        { "two statements", { { "KUJUARU:1:1", "Yld2:R1:Sum1" }, { "KUJUARU:2:0", "Oma1:R2:Sum1" } }, nullptr,
            "Oma1:R1:Sum1", "Aruannete lingid moodustavad ringi: Oma1 → Yld2:R1:Sum1 → Oma1:R2:Sum1" },
        { "through a note",
            { { "KUJUARU:1:1", "XBRL_LISA_434:A" }, { "XBRL_LISA_43:4:0", "Yld2:B" },
                { "KUJUARU:2:0", "XBRL_LISA_434:C" } },
            nullptr, "Oma1:R1:Sum1",
            "Aruannete lingid moodustavad ringi: XBRL_LISA_434 → Yld2:B → XBRL_LISA_434:C" },
        { "back to the interactive owner", { { "KUJUARU:6:1", "Oma5:Y" } }, "KUJUARU:5:1", "Oma6:X",
            "Aruannete lingid moodustavad ringi: Oma5 → Oma6:X → Oma5:Y" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        World.clear();
        Asked.clear();
        for (const auto &[key, link] : c.links) {
            World[QString::fromLatin1(key)].Links << QString::fromUtf8(link);
            World[QString::fromLatin1(key)].Values[QStringLiteral("R1:Sum1")] = 1;
        }
        QString error;
        if (c.ownerKey) {
            auto owner = std::make_unique<TTestAru>();
            owner->AruTyyp = QStringLiteral("KUJUARU");
            owner->Statement.Links << QString::fromUtf8(c.firstLink);
            error = testsupport::ErrorText([&] { compute(std::move(owner), 5, 1); });
        } else {
            CreateKujuAruCache({});
            bool found = true;
            error = testsupport::ErrorText([&] { value(QString::fromUtf8(c.firstLink), found); });
            EXPECT_FALSE(found);
            // Every statement of the cycle failed; none is read afterwards.
            for (const auto &[key, link] : c.links) {
                EXPECT_TRUE(KujuAruCache()->HasKey(QString::fromLatin1(key))) << key;
                EXPECT_EQ(KujuAruCache()->Find(QString::fromLatin1(key)), nullptr) << key;
            }
            EXPECT_EQ(value(QString::fromUtf8(c.firstLink), found), 0);
            EXPECT_FALSE(found);
            ClearKujuAruCache();
        }
        EXPECT_EQ(error, QString::fromUtf8(c.message));
        EXPECT_EQ(KujuAruCache(), nullptr);
        EXPECT_EQ(g_live, 0);
    }
}

TEST_F(ArucacheTest, CacheIsNotDissolvedUnderAStatementBeingComputed)
{
    CreateKujuAruCache({});
    TExtKujuAruCache *cache = KujuAruCache();
    SetKujuAruMaker(QStringLiteral("KUJUARU"), [](const QString &, qint32, qint32, const QStringList &) {
        ClearKujuAruCache();
        return std::unique_ptr<TdmCachedAruBaas>();
    });
    bool found = true;
    EXPECT_EQ(testsupport::ErrorText([&] { value(QStringLiteral("Oma1:X"), found); }),
        QStringLiteral("Aruannete vahemälu ei saa aruande arvutamise ajal tühjendada"));
    EXPECT_EQ(KujuAruCache(), cache);

    // Nor under a statement that registered and has not released yet.
    auto member = std::make_unique<TTestAru>();
    member->AruTyyp = QStringLiteral("KUJUARU");
    member->Register(2, 0);
    EXPECT_NE(testsupport::ErrorText([] { ClearKujuAruCache(); }), QString());
    EXPECT_EQ(KujuAruCache(), cache);
    member->Release(true);
    (void)member.release();
    ClearKujuAruCache();
    EXPECT_EQ(KujuAruCache(), nullptr);
}

} // namespace arucache_test
