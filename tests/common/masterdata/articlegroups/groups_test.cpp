/*
 * Exercises the article group module on a test database: new ids, groups and sub-groups,
 * suppliers, packaging and recipes. The tests append, edit and post through the module's data sets
 * as a user's input would, then read the tables with valueNow to see what was really stored.
 * Refusals are caught by groupsAppError, which turns an application error into its text, empty
 * when the post went through. Several checks depend on rows posted earlier in the same test, so
 * the order of the steps matters.
 */
#include "common/masterdata/articlegroups.h"
#include "common/masterdata/articles.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/common/masterdata/articlegroups/groupssite.h"
#include "tests/support/apperror.h"

#include <functional>

namespace
{

// Lets the tests give plain names and chain calls on a reference; the set must have a field of
// that name.
db::Field &groupsField(db::DataSet &dataSet, const char *name)
{
    return *dataSet.FieldByName(QLatin1String(name));
}

// The message of the application error the call raised; empty when none.
QString groupsAppError(const std::function<void()> &run)
{
    return testsupport::appErrorOf(run, QString());
}

} // namespace

using ArticleGroups = ArticleGroupsSuite;

TEST_F(ArticleGroups, NewGroupIdsComeFromTheDatabaseInTheCallersTransaction)
{
    TArticleGroupsModule &groups = *md->ArticleGroups;
    db::Query &group = groups.quArtGrupp;
    db::Transaction &t = dm->trBaasAndmed;
    const auto addGroup = [&group](int id, const char *name) {
        group.Append();
        groupsField(group, "ART_G_ID").setAsInteger(id);
        groupsField(group, "NIMI").setAsString(QString::fromUtf8(name));
        group.Post();
    };
    group.Open();

    // Max + 1 sees the groups posted in the transaction it runs in; the
    // build transaction does not see them before they are committed.
    const int next = groups.MakeArtGruppId(1, 2, -1, &t);
    EXPECT_EQ(next, valueNow(QStringLiteral("select coalesce(max(ART_G_ID), 0) + 1 from ART_GRUPP")).toInt());
    addGroup(next, "Tööriistad");
    // With 7 as the highest stored id, next is 8. Once 8 is posted, the call in the same
    // transaction gives 9, while the one without a transaction still gives 8.
    EXPECT_EQ(groups.MakeArtGruppId(1, 2, -1, &t), next + 1);
    EXPECT_EQ(groups.MakeArtGruppId(1, 2, -1), next);
    // The call just before passed no transaction, and the id query is then left on the build
    // transaction.
    EXPECT_EQ(groups.quGroupIdMaker.transaction(), &dm->trBuild);

    // Generated ids pass over the ones taken.
    addGroup(next + 1, "Kinnitid");
    // A step of 0 reads the generator without moving it. The statement after it adds the
    // difference that brings it to next - 1: with a counter of 3 and next at 8 it adds 4, which
    // makes 7. Generators stand outside transactions, so a rollback does not undo this.
    const qint64 counter
        = valueNow(QStringLiteral("select gen_id(GEN_ART_GRUPP_ID, 0) from RDB$DATABASE")).toLongLong();
    valueNow(QStringLiteral("select gen_id(GEN_ART_GRUPP_ID, %1) from RDB$DATABASE").arg(next - 1 - counter));
    // From 7 the generator would give 8 and then 9, both posted above, so the first free id is 10,
    // that is next + 2.
    EXPECT_EQ(groups.MakeArtGruppId(1, 1, 1, &t), next + 2);

    // Sub-groups are numbered apart from the groups.
    EXPECT_EQ(groups.MakeArtGruppId(2, 2, -1, &t),
        valueNow(QStringLiteral("select coalesce(max(ART_SUB_ID), 0) + 1 from ART_ALAMGRUPP")).toInt());
    // The first argument picks the table, 1 for groups and 2 for sub-groups; this call with 3 ends
    // in an exception instead of an id.
    EXPECT_THROW(groups.MakeArtGruppId(3, 1, 3, &t), std::exception);
}

TEST_F(ArticleGroups, ASubGroupPostsItsNewGroupFirstAndTakesTheCurrentGroup)
{
    TArticleGroupsModule &groups = *md->ArticleGroups;
    db::Query &group = groups.quArtGrupp;
    db::Query &sub = groups.quArtAllGrupp;
    db::Transaction &t = dm->trBaasAndmed;
    group.Open();
    EXPECT_EQ(groupsField(group, "ART_G_ID").DisplayLabel, QStringLiteral("Kood"));

    const int groupId = groups.MakeArtGruppId(1, 2, -1, &t);
    group.Append();
    groupsField(group, "ART_G_ID").setAsInteger(groupId);
    groupsField(group, "NIMI").setAsString(QStringLiteral("Aiatarbed"));
    groupsField(group, "IMB_BIN").setAsBytes("pilt");
    sub.Open();
    EXPECT_EQ(groupsField(sub, "ART_SUB_ID").DisplayLabel, QStringLiteral("Kood"));

    // Nothing here posts the group: starting a sub-group does it, which is why the group is back
    // in Browse and its name can be read from the table. The new row then takes an id that is
    // already stored.
    sub.Append();
    EXPECT_EQ(group.State(), db::DataSetState::Browse);
    EXPECT_EQ(
        valueNow(QStringLiteral("select NIMI from ART_GRUPP where ART_G_ID = %1").arg(groupId)).toString(),
        QStringLiteral("Aiatarbed"));
    // The picture is kept by other means.
    EXPECT_TRUE(
        valueNow(QStringLiteral("select IMB_BIN from ART_GRUPP where ART_G_ID = %1").arg(groupId)).isNull());
    EXPECT_EQ(groupsField(sub, "ART_G_ID").AsInteger(), groupId);

    // A sub-group started without a group is saved under the current one.
    groupsField(sub, "ART_G_ID").Clear();
    const int subId = groups.MakeArtGruppId(2, 1, 2, &t);
    groupsField(sub, "ART_SUB_ID").setAsInteger(subId);
    groupsField(sub, "NIMI").setAsString(QStringLiteral("Kastekannud"));
    sub.Post();
    EXPECT_EQ(valueNow(QStringLiteral("select ART_G_ID from ART_ALAMGRUPP where ART_SUB_ID = %1").arg(subId))
                  .toInt(),
        groupId);
    EXPECT_EQ(sub.RecordCount(), 1);
}

TEST_F(ArticleGroups, ExtraGroupingsKeepTypedCodesThatMayChange)
{
    TArticleGroupsModule &groups = *md->ArticleGroups;
    const struct {
        db::Query *query;
        const char *table, *key, *label;
    } cases[] = {
        { &groups.quArtGrupp2, "ART_GRUPP_2", "ART_G_ID_2", "LisaGrupiNimi2" },
        { &groups.quArtGrupp3, "ART_GRUPP_3", "ART_G_ID_3", "LisaGrupiNimi3" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.table);
        db::Query &q = *c.query;
        // Counts in the table itself, so the result does not depend on what the data set holds in
        // memory.
        const auto count = [&](const char *code) {
            return valueNow(QStringLiteral("select count(*) from %1 where %2 = '%3'")
                                .arg(QLatin1String(c.table), QLatin1String(c.key), QLatin1String(code)))
                .toInt();
        };
        q.Open();
        EXPECT_EQ(groupsField(q, "NIMI").DisplayLabel, QLatin1String(c.label));
        EXPECT_EQ(groupsField(q, "NIMI_2").DisplayLabel, QLatin1String(c.label) + QStringLiteral("_keel2"));
        q.Append();
        groupsField(q, c.key).setAsString(QStringLiteral("SUVI"));
        groupsField(q, "NIMI").setAsString(QStringLiteral("Suvekaup"));
        q.Post();
        // The key itself is changed, so the update has to find the row by its old code. If it
        // searched for SUVI24 it would match nothing, and SUVI would still be counted.
        q.Edit();
        groupsField(q, c.key).setAsString(QStringLiteral("SUVI24"));
        q.Post();
        EXPECT_EQ(count("SUVI"), 0);
        EXPECT_EQ(count("SUVI24"), 1);
        // The delete must go by the new code; with the one the row was added under it would leave
        // SUVI24 behind.
        q.Delete();
        EXPECT_EQ(count("SUVI24"), 0);
    }
}

TEST_F(ArticleGroups, TheFirstSupplierIsTheMainOneAndMarkingAnotherMovesTheMark)
{
    db::Query &suppliers = md->ArticleGroups->quArtHankijad;
    suppliers.ParamByName(QStringLiteral("ART_ID")).setAsString(QStringLiteral("S1"));
    suppliers.Open();
    // The rule for the first supplier needs an article that has none yet.
    ASSERT_TRUE(suppliers.IsEmpty());
    // Adds a supplier of S1 and returns the main-supplier mark it started with.
    const auto addSupplier = [&suppliers](int partner, const char *code) {
        suppliers.Append();
        // Read straight after Append(), before any field is set, so this is the value the set
        // gives a new row by itself and not something the post changed.
        const int mark = groupsField(suppliers, "POHIHANKIJA").AsInteger();
        groupsField(suppliers, "ART_ID").setAsString(QStringLiteral("S1"));
        groupsField(suppliers, "PART_ID").setAsInteger(partner);
        // Entered as text, the way a user types it, so the blanks and the tab around "K-1" are
        // removed; the check below expects the bare code.
        groupsField(suppliers, "PART_ART_ID").setText(QString::fromUtf8(code));
        suppliers.Post();
        return mark;
    };
    // Joins the ids of all marked suppliers with commas, so a result of "801" shows both that 801
    // has the mark and that nobody else has it.
    const auto mainSuppliers = [this] {
        return valueNow(
            QStringLiteral("select list(PART_ID) from ART_HANKIJAD where ART_ID = 'S1' and POHIHANKIJA = 1"))
            .toString();
    };

    EXPECT_EQ(addSupplier(801, "  K-1\t "), 1);
    EXPECT_EQ(groupsField(suppliers, "PART_NIMI").AsString(), QStringLiteral("Kask AS"));
    EXPECT_EQ(groupsField(suppliers, "PART_ART_ID").AsString(), QStringLiteral("K-1"));
    EXPECT_EQ(groupsField(suppliers, "POHIHANKIJA").Text(), JahText);
    EXPECT_EQ(addSupplier(802, "M-1"), 0);
    EXPECT_EQ(mainSuppliers(), QStringLiteral("801"));

    // Marking the second one: the database clears the first, the set shows it.
    ASSERT_TRUE(suppliers.Locate(QStringLiteral("PART_ID"), 802));
    suppliers.Edit();
    // The mark is typed as a word, in lower case here, and stored as 1. The quantity below takes a
    // sum: "2*6" becomes 12.
    groupsField(suppliers, "POHIHANKIJA").setText(QStringLiteral("jah"));
    groupsField(suppliers, "MIN_TELLIMUS").setText(QStringLiteral("2*6"));
    suppliers.Post();
    // The cursor is still on the edited supplier after the post, although that row now comes first
    // in the set.
    EXPECT_EQ(groupsField(suppliers, "PART_ID").AsInteger(), 802);
    EXPECT_EQ(groupsField(suppliers, "MIN_TELLIMUS").AsFloat(), 12);
    EXPECT_EQ(mainSuppliers(), QStringLiteral("802"));
    // The marked supplier heads the list, and the former main one follows it with its mark at 0.
    suppliers.First();
    EXPECT_EQ(groupsField(suppliers, "PART_ID").AsInteger(), 802);
    suppliers.Next();
    EXPECT_EQ(groupsField(suppliers, "POHIHANKIJA").AsInteger(), 0);

    // A later supplier starts without the mark and leaves the existing one where it is.
    EXPECT_EQ(addSupplier(803, "O-1"), 0);
    EXPECT_EQ(mainSuppliers(), QStringLiteral("802"));
}

TEST_F(ArticleGroups, PackagingValidityMayNotEndBeforeItStarts)
{
    TArticleGroupsModule &groups = *md->ArticleGroups;
    db::Query &packaging = groups.quArtMyygiPakend;
    packaging.ParamByName(QStringLiteral("ART_ID")).setAsString(QStringLiteral("P1"));
    packaging.Open();
    // The test did not open the materials; opening the packaging set did.
    EXPECT_TRUE(groups.quPakendiMaterjalid.Active());
    EXPECT_EQ(groupsField(packaging, "MY_P_KOGUS").DisplayLabel, QStringLiteral("Kogus (kg)"));

    const QDate march(2024, 3, 1);
    // Only a period with both dates given and the end before the start is refused, here 2 March to
    // 1 March. Equal dates make a period of one day, and an empty QDate on either side leaves that
    // side open.
    const struct {
        QDate from, until;
        bool saved;
    } cases[] = {
        { march, march, true },
        { march.addDays(1), march, false },
        { march, QDate(), true },
        { QDate(), QDate(2023, 12, 31), true },
        { QDate(), QDate(), true },
    };
    for (const auto &c : cases) {
        const QString label
            = c.from.toString(Qt::ISODate) + QStringLiteral("..") + c.until.toString(Qt::ISODate);
        packaging.Append();
        groupsField(packaging, "ART_ID").setAsString(QStringLiteral("P1"));
        groupsField(packaging, "PAK_MAT_ID").setAsInteger(1);
        // Typed with a decimal comma; the loop after the reopening reads it back as 0.25.
        groupsField(packaging, "MY_P_KOGUS").setText(QStringLiteral("0,25"));
        groupsField(packaging, "MY_P_ALATES_KUUP").setAsDate(c.from);
        groupsField(packaging, "MY_P_KUNI_KUUP").setAsDate(c.until);
        const QString error = groupsAppError([&packaging] { packaging.Post(); });
        if (c.saved) {
            EXPECT_TRUE(error.isEmpty()) << label.toStdString() << ": " << error.toStdString();
        } else {
            EXPECT_EQ(error, QStringLiteral("Kehtivuse lõpukuupäev ei saa olla väiksem alguskuupäevast"))
                << label.toStdString();
            // A refused post keeps the row and what was entered in it. It has to be cancelled
            // here, or it would still be pending when the next case appends its own.
            EXPECT_EQ(packaging.State(), db::DataSetState::Insert) << label.toStdString();
            packaging.Cancel();
        }
    }

    // Open-ended rows first, then the latest end first; the material's name
    // follows its id.
    packaging.Close();
    // Reopening reads the rows in the order of the query instead of the order in which they were
    // added.
    packaging.Open();
    QList<QDate> ends;
    for (packaging.First(); !packaging.Eof(); packaging.Next()) {
        ends << groupsField(packaging, "MY_P_KUNI_KUUP").AsDate();
        EXPECT_EQ(groupsField(packaging, "PAK_MAT_NIMI").AsString(), QStringLiteral("Paber"));
        EXPECT_DOUBLE_EQ(groupsField(packaging, "MY_P_KOGUS").AsFloat(), 0.25);
    }
    // Four of the five cases were saved: two without an end, then 1 March 2024, then 31 December
    // 2023.
    EXPECT_EQ(ends, (QList<QDate> { QDate(), QDate(), march, QDate(2023, 12, 31) }));
    packaging.First();
    packaging.Edit();
    // The name changes as soon as the id is set, before any post. An id that no material has, such
    // as 99, empties the name instead of leaving the previous one standing.
    groupsField(packaging, "PAK_MAT_ID").setAsInteger(3);
    EXPECT_EQ(groupsField(packaging, "PAK_MAT_NIMI").AsString(), QStringLiteral("Klaas"));
    groupsField(packaging, "PAK_MAT_ID").setAsInteger(99);
    EXPECT_TRUE(groupsField(packaging, "PAK_MAT_NIMI").IsNull());
    packaging.Cancel();
}

TEST_F(ArticleGroups, TheMaterialsCopyIsLoadedOnlyWhenOpenedBeforeTheMaterials)
{
    TArticleGroupsModule &groups = *md->ArticleGroups;
    db::MemTable &copy = groups.tamPakendiMaterjalid;
    // Compares addresses: the source for the filtered materials is the copy itself, not another
    // set with the same rows.
    EXPECT_EQ(&groups.dsPakendiMaterjalidFilt, &copy);
    // Opening the copy opens the materials too and takes over their rows.
    copy.Open();
    EXPECT_TRUE(groups.quPakendiMaterjalid.Active());
    QStringList rows;
    for (copy.First(); !copy.Eof(); copy.Next())
        rows << groupsField(copy, "PAK_MAT_ID").AsString() + QLatin1Char(' ')
                + groupsField(copy, "PAK_MAT_NIMI").AsString();
    EXPECT_EQ(rows,
        (QStringList { QStringLiteral("1 Paber"), QStringLiteral("2 Plast"), QStringLiteral("3 Klaas") }));

    // Closing the materials closes the copy along with them, so the second half starts with both
    // closed and only the order of opening differs.
    groups.quPakendiMaterjalid.Close();
    EXPECT_FALSE(copy.Active());

    // Opened while the materials are open, the copy stays as it was.
    groups.quPakendiMaterjalid.Open();
    copy.Open();
    EXPECT_TRUE(copy.IsEmpty());
}

TEST_F(ArticleGroups, ARecipeThatContainsItsOwnArticleAtAnyDepthIsRefused)
{
    db::Query &recipe = md->ArticleGroups->quArtRetsept;
    // Opens the recipe of the article, adds one component and returns the text of the refusal,
    // empty when it was saved. After a refusal the new row is still pending, and the caller must
    // cancel it before the next call closes the set.
    const auto add = [&recipe](const char *article, const char *component) {
        recipe.Close();
        recipe.ParamByName(QStringLiteral("ART_ID")).setAsString(QLatin1String(article));
        recipe.Open();
        recipe.Append();
        groupsField(recipe, "ART_ID").setAsString(QLatin1String(article));
        groupsField(recipe, "ART_ID_RETSEPT").setAsString(QLatin1String(component));
        groupsField(recipe, "KOGUS").setText(QStringLiteral("1,5"));
        return groupsAppError([&recipe] { recipe.Post(); });
    };
    // Posted, not committed: the check reads the recipes of its transaction.
    // R2 is made of R3, R3 of R4; R5 of R6 and R7, which are both made of R8.
    const struct {
        const char *article, *component;
    } saved[]
        = { { "R2", "R3" }, { "R3", "R4" }, { "R5", "R6" }, { "R5", "R7" }, { "R6", "R8" }, { "R7", "R8" } };
    for (const auto &s : saved)
        ASSERT_EQ(add(s.article, s.component), QString()) << s.article << " " << s.component;

    // The rest of the message is the path found. For R4 made of R2 the walk goes down from R2 to
    // R3 and from there to R4, the article itself, which gives "R4 → R2 → R3 → R4". R8 is reached
    // from R5 both through R6 and through R7, and the message names the way through R6.
    const QString cycle = QStringLiteral("Retsept ei saa sisaldada iseennast: ");
    const struct {
        const char *article, *component;
        QString error;
    } cases[] = {
        { "R1", "R1", QStringLiteral("Artikkel ei saa olla iseenda koostisosa!") },
        { "R3", "R2", cycle + QStringLiteral("R3 → R2 → R3") },
        { "R4", "R2", cycle + QStringLiteral("R4 → R2 → R3 → R4") },
        { "R8", "R5", cycle + QStringLiteral("R8 → R5 → R6 → R8") },
        // A component shared by two branches is no cycle.
        { "R1", "R5", QString() },
        { "R6", "R7", QString() },
    };
    // Accepted rows stay posted for the cases after them. R6 made of R7 comes last, as it adds
    // another way from R5 down to R8.
    for (const auto &c : cases) {
        const std::string label = std::string(c.article) + " of " + c.component;
        EXPECT_EQ(add(c.article, c.component), c.error) << label;
        if (c.error.isEmpty()) {
            // The name and unit of the component are filled in from its article; the test itself
            // sets only the id and the quantity.
            EXPECT_EQ(groupsField(recipe, "ART_NIMI_RETSEPT").AsString(),
                QStringLiteral("Artikkel ") + QLatin1String(c.component))
                << label;
            EXPECT_EQ(groupsField(recipe, "YHIK").AsString(), QStringLiteral("tk")) << label;
            EXPECT_DOUBLE_EQ(groupsField(recipe, "KOGUS").AsFloat(), 1.5) << label;
        } else {
            EXPECT_EQ(recipe.State(), db::DataSetState::Insert) << label;
            recipe.Cancel();
        }
    }
    // R3 made of R4, saved in the preparation, is the one row expected here; R4 and R8 have none,
    // so no refused row reached the table.
    EXPECT_EQ(valueNow(QStringLiteral("select count(*) from ART_RETSEPT where ART_ID in ('R3', 'R4', 'R8')"))
                  .toInt(),
        1);
}

TEST_F(ArticleGroups, TheDetailsFollowTheArticleAndPostANewOneFirst)
{
    TArticleGroupsModule &groups = *md->ArticleGroups;
    db::Query &articles = md->Articles->quArtiklid;
    db::Query &suppliers = groups.quArtHankijad;
    db::Query &recipe = groups.quArtRetsept;
    articles.Open();
    ASSERT_TRUE(articles.Locate(QStringLiteral("ART_ID"), QStringLiteral("S2")));
    suppliers.Open();
    EXPECT_TRUE(suppliers.IsEmpty());
    suppliers.Append();
    // The article id was not set by the test: the supplier set follows the cursor of the articles
    // and gives a new row the current one.
    EXPECT_EQ(groupsField(suppliers, "ART_ID").AsString(), QStringLiteral("S2"));
    groupsField(suppliers, "PART_ID").setAsInteger(803);
    suppliers.Post();
    ASSERT_TRUE(articles.Locate(QStringLiteral("ART_ID"), QStringLiteral("S1")));
    // Moving to another article leaves the supplier set open but changes its rows: 803 was added
    // to S2 and must not be found under S1.
    EXPECT_TRUE(suppliers.Active());
    EXPECT_FALSE(suppliers.Locate(QStringLiteral("PART_ID"), 803));

    // A component added to an article not yet saved saves the article first.
    recipe.Open();
    articles.Append();
    groupsField(articles, "ART_ID").setText(QStringLiteral("R9"));
    groupsField(articles, "NIMI").setText(QStringLiteral("Komplekt"));
    // Starting a component posts the article still being entered, so R9 is in the table before a
    // recipe row refers to it.
    recipe.Append();
    EXPECT_EQ(articles.State(), db::DataSetState::Browse);
    EXPECT_EQ(valueNow(QStringLiteral("select NIMI from ARTIKKEL where ART_ID = 'R9'")).toString(),
        QStringLiteral("Komplekt"));
    EXPECT_EQ(groupsField(recipe, "ART_ID").AsString(), QStringLiteral("R9"));
    groupsField(recipe, "ART_ID_RETSEPT").setAsString(QStringLiteral("R9"));
    groupsField(recipe, "KOGUS").setAsFloat(2);
    EXPECT_EQ(groupsAppError([&recipe] { recipe.Post(); }),
        QStringLiteral("Artikkel ei saa olla iseenda koostisosa!"));
    // The refused row is still being inserted with its quantity, so it is enough to change the
    // component and post again.
    groupsField(recipe, "ART_ID_RETSEPT").setAsString(QStringLiteral("R8"));
    recipe.Post();
    EXPECT_EQ(valueNow(QStringLiteral("select count(*) from ART_RETSEPT where ART_ID = 'R9'")).toInt(), 1);
}
