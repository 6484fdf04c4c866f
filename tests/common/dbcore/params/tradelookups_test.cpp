/*
 * Checks that trade codes turn into the right names, against a common database seeded once with a
 * few rows per table. The name getters give an empty string for an unknown code, while the find
 * methods report success and leave their query on the row found. The seeded gaps, such as FCA's
 * null second name and the unused transport number 2, are there for the tests to hit.
 */
#include "common/dbcore/tradelookups.h"
#include "tests/common/dbcore/params/paramsfixture.h"

namespace
{

class Lookups : public ParamsDatabase
{
public:
    static void SetUpTestSuite()
    {
        // This function hides the base one, so the base set-up has to be called by hand, ahead of
        // the inserts.
        ParamsDatabase::SetUpTestSuite();
        for (const char *sql : {
                 "INSERT INTO ISTAT_TEH_LIIK VALUES ('11', 'Ost', 'Ostu-müügitehing')",
                 "INSERT INTO ISTAT_TEH_LIIK VALUES ('21', 'Tagastus', NULL)",
                 "INSERT INTO INCOTERMS VALUES ('EXW', 'Ex Works', 'Tehasest', 'Tallinn', 2010, NULL)",
                 "INSERT INTO INCOTERMS VALUES ('FCA', 'Free Carrier', NULL, 'Riia', 2010, NULL)",
                 "INSERT INTO INCOTERMS VALUES ('DAP', 'Delivered at Place', '', NULL, 2010, NULL)",
                 "INSERT INTO TRANSPORDI_LIIK VALUES (1, 'Meretransport')",
                 "INSERT INTO TRANSPORDI_LIIK VALUES (3, 'Maanteetransport')",
                 "INSERT INTO ART_KN_YHIKUD VALUES ('KGM', 'kg', 'kilogramm')",
                 "INSERT INTO SEOTUSELIIGID VALUES (0, 'Puudub')",
                 "INSERT INTO SEOTUSELIIGID VALUES (2, 'Emaettevõte')",
             })
            commonSql(QString::fromUtf8(sql));
    }
};

} // namespace

TEST_F(Lookups, NamesByCode)
{
    EXPECT_EQ(dm->TradeLookups->GetIntrastatKindName(QStringLiteral("21")), QStringLiteral("Tagastus"));
    // QString() equals any empty string, so a null and an empty result both pass.
    EXPECT_EQ(dm->TradeLookups->GetIntrastatKindName(QStringLiteral("99")), QString());
    EXPECT_EQ(dm->TradeLookups->GetIncotermPlace(QStringLiteral("FCA")), QStringLiteral("Riia"));
    EXPECT_EQ(dm->TradeLookups->GetTransportKindName(3), QStringLiteral("Maanteetransport"));
    EXPECT_EQ(dm->TradeLookups->GetTransportKindName(2), QString());
    EXPECT_EQ(dm->TradeLookups->GetCnUnitName(QStringLiteral("KGM")), QStringLiteral("kg"));
    EXPECT_EQ(dm->TradeLookups->GetRelationKindName(2), QStringLiteral("Emaettevõte"));
    EXPECT_EQ(dm->TradeLookups->GetRelationKindName(5), QString());
    // Codes compare exactly: case and blanks count.
    EXPECT_FALSE(dm->TradeLookups->FindCnUnit(QStringLiteral("kgm")));
    EXPECT_FALSE(dm->TradeLookups->FindCnUnit(QStringLiteral("KGM ")));
}

TEST_F(Lookups, IncotermNameInTheSecondLanguageWhenThereIsOne)
{
    // Flag 1 picks EXW's second name, while 0 and -1 pick the first. FCA has null and DAP an empty
    // text as second name, and both fall back to the first one.
    const struct {
        const char *code;
        int flag;
        const char *name;
    } cases[] = {
        { "EXW", 1, "Tehasest" },
        { "EXW", 0, "Ex Works" },
        { "EXW", -1, "Ex Works" },
        { "FCA", 1, "Free Carrier" },
        { "DAP", 2, "Delivered at Place" },
        { "XXX", 1, "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(dm->TradeLookups->GetIncotermName(QString::fromLatin1(c.code), c.flag),
            QString::fromLatin1(c.name))
            << c.code << " " << c.flag;
}

TEST_F(Lookups, BlankCodeAndTransportZeroOpenNothing)
{
    EXPECT_FALSE(dm->TradeLookups->FindIncoterm(QStringLiteral("   ")));
    // The inactive query shows that the blank code was turned away before any data was read.
    EXPECT_FALSE(dm->TradeLookups->quIncoterms.Active());
    EXPECT_FALSE(dm->TradeLookups->FindTransportKind(0));
    EXPECT_FALSE(dm->TradeLookups->quTranspordiLiigid.Active());
    // Relation kind 0 is an ordinary key.
    EXPECT_EQ(dm->TradeLookups->GetRelationKindName(0), QStringLiteral("Puudub"));
}

TEST_F(Lookups, FailedSearchStaysOnTheRowLastFound)
{
    ASSERT_TRUE(dm->TradeLookups->FindIncoterm(QStringLiteral("FCA")));
    // Asking again for the current code must succeed as well.
    EXPECT_TRUE(dm->TradeLookups->FindIncoterm(QStringLiteral("FCA")));
    EXPECT_FALSE(dm->TradeLookups->FindIncoterm(QStringLiteral("fca")));
    // The row still says FCA after the failed search for "fca", so the result has to be checked
    // before the row is read.
    EXPECT_EQ(dm->TradeLookups->quIncoterms.FieldByName(QStringLiteral("INCOTERM_KOOD"))->AsString(),
        QStringLiteral("FCA"));
}
