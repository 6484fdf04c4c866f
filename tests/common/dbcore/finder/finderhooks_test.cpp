#include "tests/common/dbcore/finder/findersite.h"

#include "common/dbcore/finance.h"
#include "common/dbcore/maindata.h"
#include "common/finders/filtertext.h"
#include "common/shell/helperfun.h"
#include "common/shell/listbaas.h"
#include "platform/db/transaction.h"

namespace
{

// A program's finder that knows the payment references of its documents.
class RefsFinder : public TdmOtsija
{
public:
    using TdmOtsija::TdmOtsija;
    bool IsViitenumberUsed(const QString &reference) override
    {
        asked << reference;
        return reference == QLatin1String("1236");
    }
    QStringList asked;
};

class FinderHooks : public FinderSuite
{
protected:
    void TearDown() override
    {
        if (dm->trBaasAndmed.InTransaction()) dm->trBaasAndmed.Rollback();
        FinderSuite::TearDown();
    }
};

} // namespace

// The list windows' finder button chooses from the kind's list (kinds that
// only answer when choosing prove the choose flag) in the list's
// transaction; the date ranges are the translator's.
TEST_F(FinderHooks, ListWindowsReachTheFinderWhileItLives)
{
    auto currencies = recordChooser(4, " EUR ", [](finders::TChooserCall &call) { call.name = "Euro"; });
    QString name;
    EXPECT_EQ(ListChooseByKind(4, QStringLiteral("eu"), &dm->trBaasAndmed, name), "EUR");
    EXPECT_EQ(name, "EUR") << "a currency is named by its code";
    ASSERT_EQ(currencies->calls.size(), 1u);
    EXPECT_EQ(currencies->calls[0].text, "eu");
    EXPECT_EQ(currencies->calls[0].transaction, &dm->trBaasAndmed);

    auto partners = recordChooser(14, "501", [](finders::TChooserCall &call) { call.name = "AS Puit"; });
    EXPECT_EQ(ListChooseByKind(14, QStringLiteral("Pu"), nullptr, name), "501");
    EXPECT_EQ(name, "AS Puit");
    EXPECT_EQ(ListChooseByKind(9999, QStringLiteral("Pu"), nullptr, name), QString()) << "an unknown kind";

    const rtl::TDateTime first = rtl::toDateTime(QDate(2024, 1, 1));
    const rtl::TDateTime last = rtl::toDateTime(QDate(2024, 1, 31));
    const struct {
        bool notNull;
        rtl::TDateTime from, to;
    } ranges[] = { { false, first, last }, { false, first, first }, { false, 0, last }, { true, 0, 0 },
        { false, 0, 0 } };
    for (const auto &r : ranges)
        EXPECT_EQ(ListDateRangeCondition(QStringLiteral("K.KUUP"), r.notNull, r.from, r.to),
            DateRangeToSQL(QStringLiteral("K.KUUP"), r.notNull, r.from, r.to));
    EXPECT_EQ(ListDateRangeCondition(QStringLiteral("K.KUUP"), false, first, last).count("BETWEEN"), 1);

    finder.reset();
    EXPECT_THROW(ListChooseByKind(14, QStringLiteral("Pu"), nullptr, name), EAppError);
    EXPECT_THROW(ListDateRangeCondition(QStringLiteral("K.KUUP"), false, first, last), EAppError);
    EXPECT_EQ(partners->calls.size(), 1u);
}

// The references ask the finder for the partner's linked sub-account (a
// sub-account of the partner's name is no link) and whether a number is in
// use, which a program's finder answers.
TEST_F(FinderHooks, ReferencesAskTheFinder)
{
    companySqlPublic("INSERT INTO PARTNER (PART_ID, NIMI, OMVORM, TYYP_KOOD) VALUES (961, 'Kuusk', 'AS', 1)");
    companySqlPublic(
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2120', 7, 'AS Kuusk')");
    companySqlPublic("INSERT INTO PARTNER (PART_ID, NIMI, OMVORM, TYYP_KOOD) VALUES (962, 'Pihl', 'AS', 1)");
    companySqlPublic("INSERT INTO PART_AK_VAST (AKG_ID, ALLKONTO_NR, PART_ID) VALUES (1, 8, 962)");

    auto &finance = *dm->Finance;
    ASSERT_TRUE(finance.PartnerSubAccountLink);
    ASSERT_TRUE(finance.ReferenceNumberInUse);
    EXPECT_EQ(finance.PartnerSubAccountLink(961, dm->trBaasAndmed), -1);
    EXPECT_EQ(finance.PartnerSubAccountLink(962, dm->trBaasAndmed), 8);
    EXPECT_FALSE(finance.ReferenceNumberInUse(QStringLiteral("1236"))) << "the base finder knows none";

    finder.reset();
    EXPECT_FALSE(finance.PartnerSubAccountLink);
    EXPECT_FALSE(finance.ReferenceNumberInUse);

    auto refs = std::make_unique<RefsFinder>(*dm);
    ASSERT_TRUE(finance.ReferenceNumberInUse);
    EXPECT_TRUE(finance.ReferenceNumberInUse(QStringLiteral("1236")));
    EXPECT_FALSE(finance.ReferenceNumberInUse(QStringLiteral("1249")));
    EXPECT_EQ(refs->asked, (QStringList { "1236", "1249" }));

    // A finder going while a newer one serves leaves the newer one's hooks.
    auto newer = std::make_unique<TdmOtsija>(*dm);
    refs.reset();
    ASSERT_TRUE(finance.ReferenceNumberInUse);
    EXPECT_FALSE(finance.ReferenceNumberInUse(QStringLiteral("1236")));
    EXPECT_NO_THROW(ListDateRangeCondition(QStringLiteral("D"), false, 0, 0));
    newer.reset();
    EXPECT_FALSE(finance.ReferenceNumberInUse);
}
