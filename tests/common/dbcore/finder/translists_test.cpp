/*
 * Runs the finder's lookup queries against real rows of a company database: transaction kinds,
 * import definitions, VAT rates and document types. The kind list is opened through OpenTehLiigid
 * in a transaction that the test hands over, then read back with ourKinds, which walks the whole
 * list and keeps the F2 codes. The filter lives in the finder and not in the list, so a test that
 * needs all the kinds sets both filters to zero before opening. After a test the list is bound
 * back to the module's base data transaction and that transaction is rolled back.
 */
#include "tests/common/dbcore/finder/findersite.h"

#include "common/dbcore/maindata.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"

#include <QStringList>

namespace
{

// Document types of two classes and three transaction kinds over them; the
// codes begin with F2 so that the other rows of the company stay out of the
// comparisons.
class FinderKindLists : public FinderSuite
{
protected:
    // The base set-up goes first, since the count below already reads through dm. A fatal failure
    // in it ends this method as well, so no row is inserted after a failed start.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(FinderSuite::SetUp());
        // The company outlives a test: the rows are made once.
        if (companytest::firstValue(
                companytest::committedRows(*dm, "SELECT COUNT(*) FROM DOK_TYYP WHERE DOK_TYYP_KOOD = 'F2D1'"))
                .toInt()
            > 0)
            return;
        // Document types go in before the kinds that name them. F2D1 is of class 7 and F2D2 of
        // class 8, which is what the class filter tells apart.
        companySqlPublic("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS) "
                         "VALUES ('F2D1', 'Aktid', 1, 7)");
        companySqlPublic("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, DOK_KLASS) "
                         "VALUES ('F2D2', 'Arved', 0, 8)");
        // The blanks around the name are deliberate: the list field is expected to come out
        // without them.
        companySqlPublic("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, "
                         "TEH_LIIK_KASUTUS, PVK_KOOD) VALUES ('F2A', ' Soetus ', 'F2D1', 1, 'PV1')");
        // F2B has no name, for the list field test, and its use is 0, so a filter on a use other
        // than zero cannot find it.
        companySqlPublic("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, "
                         "TEH_LIIK_KASUTUS) VALUES ('F2B', NULL, 'F2D2', 0)");
        companySqlPublic("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, "
                         "TEH_LIIK_KASUTUS) VALUES ('F2C', 'Amort', 'F2D1', 4)");
    }

    void TearDown() override
    {
        // An assertion that fails midway can leave the list bound to a transaction local to the
        // test and already destroyed. Binding it back comes before anything else is taken down.
        if (finder) finder->quLUTehLiik.setTransaction(&dm->trBaasAndmed);
        if (dm->trBaasAndmed.InTransaction()) dm->trBaasAndmed.Rollback();
        FinderSuite::TearDown();
    }

    // The codes of the open list that are ours, in the list's order.
    QStringList ourKinds() const
    {
        // The walk moves the list's own cursor and leaves it at the end, so a caller that wants a
        // certain row has to locate it afterwards.
        db::Query &list = finder->quLUTehLiik;
        QStringList codes;
        for (list.First(); !list.Eof(); list.Next()) {
            // The lists are compared exactly, so padding after a code would make equal kinds
            // differ.
            const QString code = list.FieldByName("TEH_LIIK_KOOD")->AsString().trimmed();
            if (code.startsWith(QLatin1String("F2"))) codes << code;
        }
        return codes;
    }
};

TEST_F(FinderKindLists, FiltersNarrowTheOpenListByUseOrDocumentClass)
{
    finder->OpenTehLiigid(dm->trBaasAndmed);
    ASSERT_EQ(ourKinds(), QStringList({ "F2A", "F2B", "F2C" }));

    struct Case {
        int use, documentClass;
        QStringList kinds;
    };
    // Zero in either place means no narrowing by it. Class 7 gives F2A and F2C, as both belong to
    // F2D1; use 3 is held by none of our kinds, so an empty list is a valid result.
    const Case cases[] = {
        { 1, 0, { "F2A" } },
        { 4, 0, { "F2C" } },
        { 0, 8, { "F2B" } },
        { 0, 7, { "F2A", "F2C" } },
        { 3, 0, {} },
        { 0, 0, { "F2A", "F2B", "F2C" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "use " << c.use << ", class " << c.documentClass);
        finder->SetTehLiikFilters(c.use, c.documentClass);
        EXPECT_EQ(finder->TehLiikFiltered(), c.use != 0 || c.documentClass != 0);
        // The open list is read again without being asked to.
        ASSERT_TRUE(finder->quLUTehLiik.Active());
        EXPECT_EQ(ourKinds(), c.kinds);
    }

    // Switched off, the list shows everything and the filter is kept for
    // the next time it is switched on.
    finder->SetTehLiikFilters(1, 0);
    finder->SetTehLiikFiltered(false);
    EXPECT_EQ(ourKinds(), QStringList({ "F2A", "F2B", "F2C" }));
    EXPECT_EQ(finder->TehLiikKasutusFilter, 1);
    finder->SetTehLiikFiltered(true);
    EXPECT_EQ(ourKinds(), QStringList({ "F2A" }));

    // Filters set directly count when the list is opened next.
    finder->quLUTehLiik.Close();
    // With the list closed, plain assignments have nothing to read again. The filter switch is
    // still on from the step above when the list opens with class 8.
    finder->TehLiikKasutusFilter = 0;
    finder->DokKlassFilter = 8;
    finder->OpenTehLiigid(dm->trBaasAndmed);
    EXPECT_EQ(ourKinds(), QStringList({ "F2B" }));
}

TEST_F(FinderKindLists, ListFieldJoinsTrimmedCodeAndNameAndOnlyTheShownFieldsAreVisible)
{
    // F2A and F2B differ in both use and class, so the list has to be open without a filter for
    // both to be found.
    finder->SetTehLiikFilters(0, 0);
    finder->OpenTehLiigid(dm->trBaasAndmed);
    db::Query &list = finder->quLUTehLiik;

    // The field reads below take the current row, so a failed search must stop the test here.
    ASSERT_TRUE(list.Locate("TEH_LIIK_KOOD", "F2A"));
    EXPECT_EQ(list.FieldByName("LIST_FIELD")->AsString(), "F2A : Soetus");
    EXPECT_EQ(list.FieldByName("PVK_KOOD")->AsString().trimmed(), "PV1");
    EXPECT_EQ(list.FieldByName("TEH_LIIK_KASUTUS")->AsInteger(), 1);
    EXPECT_EQ(list.FieldByName("DOK_KLASS")->AsInteger(), 7);
    EXPECT_EQ(list.FieldByName("DOK_TYYP_KOOD")->AsString().trimmed(), "F2D1");
    // A kind without a name still gets its code.
    ASSERT_TRUE(list.Locate("TEH_LIIK_KOOD", "F2B"));
    // The separator stays with its trailing blank even when nothing follows it.
    EXPECT_EQ(list.FieldByName("LIST_FIELD")->AsString(), "F2B : ");

    // Hidden fields can still be read, as the checks above do; only their display is switched off.
    for (const char *hidden : { "TEH_LIIK_KASUTUS", "PVK_KOOD", "DOK_KLASS", "LIST_FIELD" })
        EXPECT_FALSE(list.FieldByName(hidden)->Visible) << hidden;
    for (const char *shown : { "TEH_LIIK_KOOD", "DOK_TYYP_KOOD", "TEH_LIIK_NIMI" })
        EXPECT_TRUE(list.FieldByName(shown)->Visible) << shown;
}

// Comparing transaction pointers shows the binding alone. The uncommitted F2P shows where the
// query really reads: it is seen, then not seen, then seen again as the list moves between the two
// transactions.
TEST_F(FinderKindLists, ListIsReboundToTheCallersTransactionAndReadsInIt)
{
    // A kind added in the base data transaction and not committed: only a
    // list reading in that transaction sees it.
    pendingSql("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD) "
               "VALUES ('F2P', 'Pooleli', 'F2D2')");
    finder->SetTehLiikFilters(0, 0);
    finder->OpenTehLiigid(dm->trBaasAndmed);
    EXPECT_TRUE(ourKinds().contains("F2P"));

    // This transaction ends with the test, so the list must be bound elsewhere before that. The
    // last OpenTehLiigid does it.
    db::Transaction caller(&dm->dbFirma);
    finder->OpenTehLiigid(caller);
    EXPECT_EQ(finder->quLUTehLiik.transaction(), &caller);
    ASSERT_TRUE(finder->quLUTehLiik.Active());
    // F2A is checked next to it because an empty list would also lack F2P.
    EXPECT_FALSE(ourKinds().contains("F2P"));
    EXPECT_TRUE(ourKinds().contains("F2A"));

    finder->OpenTehLiigid(dm->trBaasAndmed);
    EXPECT_EQ(finder->quLUTehLiik.transaction(), &dm->trBaasAndmed);
    EXPECT_TRUE(ourKinds().contains("F2P"));
}

TEST_F(FinderKindLists, ImportDefinitionsOfOneKindByName)
{
    // The ids run against the names: 9201 is 'F2 b' and 9202 is 'F2 a'. The expected order a, b
    // therefore cannot come from the id or from the order of insertion.
    companySqlPublic(
        "INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI, PVV_VAHETABEL) VALUES (9201, 'F2 b', 1)");
    companySqlPublic(
        "INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI, PVV_VAHETABEL) VALUES (9202, 'F2 a', 1)");
    companySqlPublic(
        "INSERT INTO IMP_DEFS (IMP_DEF_ID, IMP_DEF_NIMI, PVV_VAHETABEL) VALUES (9203, 'F2 c', 0)");
    // The query is closed before its parameter changes, so each Open runs with the new value, and
    // closed again so that the next call starts the same way.
    const auto names = [this](int bankStatement) {
        db::Query &query = finder->quValiImport;
        query.Close();
        query.ParamByName("PVV_VAHETABEL").setAsInteger(bankStatement);
        query.Open();
        QStringList found;
        for (query.First(); !query.Eof(); query.Next()) {
            const QString name = query.FieldByName("IMP_DEF_NIMI")->AsString();
            if (name.startsWith(QLatin1String("F2"))) found << name;
        }
        query.Close();
        return found;
    };
    EXPECT_EQ(names(1), QStringList({ "F2 a", "F2 b" }));
    EXPECT_EQ(names(0), QStringList({ "F2 c" }));
    EXPECT_EQ(finder->quValiImport.transaction(), &dm->trBaasAndmed);
}

TEST_F(FinderKindLists, VatRateByIdAndDocumentTypes)
{
    companySqlPublic("INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD) VALUES (9211, 9.5, 'F2K')");
    companySqlPublic("INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD) VALUES (9212, NULL, 'F2N')");
    // A rate of NULL reads as 0.0, but an id without a row gives no value at all, so a caller can
    // tell a missing rate from a zero one. 9.5 is exact in binary and may be compared with plain
    // equality.
    EXPECT_EQ(finder->GetKMMaarById(9211), 9.5);
    EXPECT_EQ(finder->GetKMMaarById(9212), 0.0);
    EXPECT_FALSE(finder->GetKMMaarById(9219).has_value());

    db::Query &types = finder->quLeiaDokTyyp;
    types.Open();
    // The code is fixed-length text: compared trimmed.
    for (types.First(); !types.Eof(); types.Next())
        if (types.FieldByName("DOK_TYYP_KOOD")->AsString().trimmed() == "F2D1") break;
    // The loop ends either on F2D1 or past the last row; the second case must fail before any
    // field is read.
    ASSERT_FALSE(types.Eof());
    EXPECT_EQ(types.FieldByName("DOK_TYYP_NIMI")->AsString(), "Aktid");
    EXPECT_EQ(types.FieldByName("TEKITAB_TASU")->AsInteger(), 1);
    EXPECT_EQ(types.FieldByName("DOK_KLASS")->AsInteger(), 7);
    types.Close();
}

} // namespace
