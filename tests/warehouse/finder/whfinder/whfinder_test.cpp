/*
 * Checks the lookups of TdmOtsijaLadu against one seeded company database: texts resolved to keys,
 * register lists, document versions, stock, prices and recipes. The fixture replaces the global
 * choice-list link with a recorder that writes each showing into shown and picks the row named by
 * answer. A test therefore sets answer first, calls the finder, then compares the result and what
 * was shown. The tests share the seed's ids, codes and names, so a changed row can alter the
 * result of several of them.
 */
#include "common/masterdata/articleprops.h"
#include "common/masterdata/ladumaindata.h"
#include "common/registers/registerlinks.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "warehouse/finder/otsijaladu.h"

#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace
{

// What one showing of the simple choice list saw.
struct Shown {
    QString caption, keyField, settings;
    // The dash keeps a list without a start row apart from one started on an empty text.
    QString initial; // "-" when none was given
    // Trimmed and in row order, so a comparison also checks the sorting of the query.
    QStringList keys; // the key column of every row (the display column without a key)
};

// SetUp puts the recorder in place before the suite's own SetUp runs; opened() builds the finder
// on dm and md, and closing() frees it before the base closes. A test that leaves answer empty
// cancels each recorded list it meets.
class WarehouseFinder : public companytest::MasterDataSuite<WarehouseFinder>
{
public:
    // Some ids, codes and names overlap: desk 13 is named '12' beside desk 12, partner 103 has the
    // code '101' beside partner 101, and article 0012 has its own code as barcode. A new row that
    // matches a text used below can turn a direct hit into a list.
    static void makeCompanies()
    {
        // Stock of ABC comes from document rows: 301 moves 5 from warehouse 1 to 2, 302 brings 10
        // into 1, and 303 brings 100 into 1 but has state 1. Counting 303 would show at once, as
        // 105 instead of 5.
        const QStringList seed = {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, AADR) VALUES (1, 'Keskladu', 'Tartu mnt 1')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Pood')",
            "INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (12, 'Kassa A')",
            "INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (13, '12')",
            "INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (5, 'Põhikassa ')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, BAASHIND, VAL_KOOD) VALUES ('ABC', 'Mutter', 'tk', 2, "
            "'EUR')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, JOON_KOOD) VALUES ('0012', 'Polt', 'kg', '0012')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, JOON_KOOD) VALUES ('P2', 'Polt 2', 'tk', '777')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, BAASARTIKKEL) VALUES ('B1', 'Baas', 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI) VALUES ('Q1', 'O''Brien')",
            "INSERT INTO ART_RETSEPT (ART_RETSEPT_ID, ART_ID, ART_ID_RETSEPT, KOGUS) VALUES (1, 'B1', 'ABC', "
            "2)",
            "INSERT INTO ART_RETSEPT (ART_RETSEPT_ID, ART_ID, ART_ID_RETSEPT, KOGUS) VALUES (2, 'B1', 'P2', "
            "0.5)",
            "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, FULL_NAME, TYYP_KOOD, ISIKU_TYYP, E_POST, ARVE_EPOST, "
            "ARVE_EPOSTIGA, VIITENUMBER) VALUES (101, 'P001', 'Õun', 'Õun OÜ', 1, 2, 'info@oun.ee', NULL, 1, "
            "'555')",
            "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, TYYP_KOOD) VALUES (102, 'AG1', 'Agent Mari', 2)",
            "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, TYYP_KOOD) VALUES (103, '101', 'Pirn', 1)",
            "INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, TEH_LIIK_KOOD, ART_ID, "
            "TEKST_ARVEL, "
            "TEKST_ARVEL_2) VALUES ('M''1', 'Meeldetuletus', ' MK ', 'ABC', ' arvel ', 'teine')",
            "INSERT INTO RES_MK_LIIGID (RES_MK_LIIGID_ID, RES_MK_LIIGID_NIMI, TEH_LIIK_KOOD) VALUES ('M2', "
            "'Artiklita', 'MK')",
            // One document in three versions, and stock rows of ABC.
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE) VALUES (201, 7, "
            "'LADU', 1, 1)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE) VALUES (203, 7, "
            "'LADU', 3, 0)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE) VALUES (202, 7, "
            "'LADU', 2, 1)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, VIITENUMBER, "
            "LAHTE_LADU) "
            "VALUES (210, 8, 'LADU', 1, 0, '777', -1)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, LAHTE_LADU, SIHT_LADU, STATE, "
            "KOGUS, "
            "L_DOK_REA_NUM) VALUES (301, 203, 'ABC', 1, 2, 0, 5, 9001)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, SIHT_LADU, STATE, KOGUS) "
            "VALUES (302, 203, 'ABC', 1, 0, 10)",
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, SIHT_LADU, STATE, KOGUS, "
            "L_DOK_REA_NUM) "
            "VALUES (303, 202, 'ABC', 1, 1, 100, 9002)",
            "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS) VALUES (1, "
            "'ABC', 2, 3)",
            "INSERT INTO R_DOK (R_DOK_HEAD_ID, VIITENUMBER, SIHT_KASSA) VALUES (401, '888', -1)",
            "INSERT INTO R_DOK (R_DOK_HEAD_ID, VIITENUMBER, SIHT_KASSA) VALUES (402, '999', 5)",
            // Price lists: default, discount, both, and one replaced from a date.
            "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD, KASUTA_VAIKIMISI) VALUES (1, 'Vaikimisi', 'EUR', 1)",
            "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD, VAIKIMISI_SOODUS) VALUES (2, 'Soodus', 'EUR', 1)",
            "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD, KASUTA_VAIKIMISI, VAIKIMISI_SOODUS) VALUES (3, "
            "'Mõlemad', 'EUR', 1, 1)",
            "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD, ASENDUS_HK_ID, ASENDUS_HK_ALATES) "
            "VALUES (4, 'Vana', 'EUR', 2, DATE '2024-03-01')",
            "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (1, 1, 'ABC', 3)",
            "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (2, 2, 'ABC', 2.5)",
            "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (3, 3, 'ABC', 2.4)",
            "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, VAL_KOOD, HIND) VALUES (1, 101, "
            "'ABC', 'EUR', 1.9)",
            "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE, ART_VAR_DECIMALS, "
            "ART_VAR_TYYP_YHIK) VALUES (1, 'Värv', 0, 2, 'cm')",
            "INSERT INTO ART_VAR_VAR (ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0) VALUES (11, 1, "
            "'Punane')",
            "INSERT INTO ART_VAR_VAR (ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0, BAAS_ART_ID) "
            "VALUES (12, 1, 'Ainult baasi all', 'B1')",
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (1, 'Kruvid')",
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (2, 'Mutrid')",
            "INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (11, 1, 'Puidukruvid')",
            "INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (21, 2, 'M6')",
            "INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (3, 'Kohale')",
            "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI) VALUES (4, 'Ettemaks')",
            "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI) VALUES (5, '14 päeva')",
        };
        addCompany({ .code = QStringLiteral("LOTSI"), .file = QStringLiteral("lotsi.fdb"), .seed = seed });
    }

protected:
    void SetUp() override
    {
        boxes = std::make_unique<ui::ScriptedScope>();
        // The link is global, so the value found here is kept for TearDown to put back.
        saved = registers::Links().LihtValikuList;
        // Stands for the user at the choice list: notes what is offered, then chooses the row
        // whose key equals answer. False means cancelled, and code and name are then left
        // untouched.
        registers::Links().LihtValikuList
            = [this](const QString &caption, db::DataSet &list, const QString &keyField,
                  const QString &displayField, const QString &settings, const QString &, db::DataSet *,
                  const QString *initial, QString &code, QString &name) {
                  Shown s { caption, keyField, settings, initial ? *initial : QStringLiteral("-"), {} };
                  // The list may arrive closed, and its rows can be walked only when it is open.
                  // It is left open here; some tests check that the finder has closed its query
                  // afterwards.
                  if (!list.Active()) list.Open();
                  const QString shownKey = keyField.isEmpty() ? displayField : keyField;
                  for (list.First(); !list.Eof(); list.Next())
                      s.keys << list.FieldByName(shownKey)->AsString().trimmed();
                  // Recorded before the answer is looked at, so cancelled lists count in shown as
                  // well.
                  shown.push_back(s);
                  if (answer.isEmpty()) return false;
                  // An answer that is not among the rows cancels too: with answer B1 and a list
                  // without base articles, Locate fails and the lookup returns an empty key.
                  if (!list.Locate(shownKey, answer)) return false;
                  code = list.FieldByName(shownKey)->AsString();
                  name = displayField.isEmpty() ? QString() : list.FieldByName(displayField)->AsString();
                  return true;
              };
        ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
    }
    // The suite is taken down first, while the link, the choosers and the message boxes are still
    // in place.
    void TearDown() override
    {
        MasterDataSuite::TearDown();
        // The recorder captures this fixture; left in the global link it would point at a
        // destroyed object in the next test.
        registers::Links().LihtValikuList = saved;
        // Choosers live outside the fixture, and one installed by a test could otherwise answer
        // the lookups of a later one.
        finders::ClearChoosers();
        boxes.reset();
    }
    void opened() override
    {
        // The base comes first, because the finder is built on the objects behind dm and md.
        MasterDataSuite::opened();
        finder = std::make_unique<TdmOtsijaLadu>(*dm, *md);
    }
    void closing() override
    {
        // Reverse order of opened(): the finder goes before the base closes what it refers to.
        finder.reset();
        MasterDataSuite::closing();
    }

    // FindByKind as a field's lookup calls it.
    QString find(int kind, const QString &text, QString &name, bool choose = false, QString *number = nullptr,
        QString *extra3 = nullptr, const QString &secondKey = QString())
    {
        // The integer key and the first two extra texts are required by FindByKind but not looked
        // at by the tests, so they end here.
        int intKey = 0;
        QString e1, e2, e3;
        // number works both ways: for kind 11 a test sends group "0" and reads back "2", the group
        // of the chosen row. For kinds 9 and -9 it carries the base article mode.
        const QString key = finder->FindByKind(
            kind, text, &dm->trBaasAndmed, intKey, name, choose, false, e1, e2, e3, number, secondKey);
        if (extra3) *extra3 = e3;
        return key;
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsijaLadu> finder;
    decltype(registers::Links().LihtValikuList) saved;
    std::vector<Shown> shown;
    QString answer; // the key the list chooses; empty cancels
};

// --- lookup kinds ---------------------------------------------------------------------

TEST_F(WarehouseFinder, TextMatchesFindOneRowWithoutAList)
{
    struct Case {
        int kind;
        const char *text;
        const char *key, *name;
    };
    // Each text has one matching row, by id, code, barcode or name. The text 5 gives the name with
    // its trailing blank, as FindByKind passes the stored name on untrimmed.
    const Case cases[] = {
        { 13, "Kassa A", "12", "Kassa A" },
        { 13, "5", "5", "Põhikassa " },
        { 9, "abc", "ABC", "Mutter" }, // any letter case for a text that is not digits
        { 9, "0012", "0012", "Polt" }, // barcode and code of one article: one hit
        { 9, "777", "P2", "Polt 2" }, // by barcode
        { 9, "o'brien", "Q1", "O'Brien" }, // a quote is a letter like any other
        { 14, "P001", "101", "Õun" },
        { 14, "Õun", "101", "Õun" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        QString name;
        EXPECT_EQ(find(c.kind, QString::fromUtf8(c.text), name), QString::fromUtf8(c.key));
        EXPECT_EQ(name, QString::fromUtf8(c.name));
    }
    // answer is empty in this test, so a list would have been cancelled; this makes sure none was
    // even opened.
    EXPECT_TRUE(shown.empty());
}

// A text that fits two rows, or none, is decided by a chooser rather than by the finder. Desk and
// article lookups use the recorded list, partner lookups the ChoosePartner function.
TEST_F(WarehouseFinder, AmbiguousOrUnknownTextsOpenTheList)
{
    // Desk 12 and the desk named "12": the list stands on the code.
    answer = "13";
    QString name;
    // The blanks around 12 are dropped before matching. The text then fits desk 12 by id and desk
    // 13 by name, so the list opens on 12, and the answer 13 yields the desk whose name is "12".
    EXPECT_EQ(find(13, " 12 ", name), QStringLiteral("13"));
    EXPECT_EQ(name, QStringLiteral("12"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Oma kassad"));
    EXPECT_EQ(shown[0].initial, QStringLiteral("12"));

    // "101" is partner 101's id and partner 103's code: the partner
    // register chooses; an agent is never matched.
    QStringList asked;
    // Takes partner 103 on the first call and cancels on later ones. It captures locals of this
    // test, so it must not be called after the test has ended.
    finders::NamedChoosers().ChoosePartner = [&](const QString &text, db::Transaction *) {
        asked << text;
        return asked.size() == 1 ? QStringLiteral("103") : QString();
    };
    QString type;
    EXPECT_EQ(find(14, "101", name, false, nullptr, &type), QStringLiteral("103"));
    EXPECT_EQ(name, QStringLiteral("Pirn"));
    // Partner 102 has this exact name but is of type 2, so the text goes to the chooser, whose
    // cancelling gives an empty key.
    EXPECT_EQ(find(14, "Agent Mari", name), QString());
    EXPECT_EQ(asked, QStringList({ "101", "Agent Mari" }));

    // An unknown article opens the list narrowed to the names holding the text.
    shown.clear();
    // Cancels the coming list, as the rows offered are what counts. "pol" equals no code, barcode
    // or name but is part of Polt and Polt 2.
    answer.clear();
    EXPECT_EQ(find(9, "pol", name), QString());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].keys, QStringList({ "0012", "P2" }));
}

// The number text carries the mode: 2 leaves base articles only, 1 leaves them out. B1 is the one
// row of the seed with BAASARTIKKEL set.
TEST_F(WarehouseFinder, BaseArticleModesLimitMatchesAndLists)
{
    QString name;
    answer = "B1";
    // BAAS_ART_ID lookups (kind -9, mode 2) offer base articles only.
    QString mode = "2";
    EXPECT_EQ(find(-9, "Baas", name, false, &mode), QStringLiteral("B1"));
    EXPECT_TRUE(shown.empty());
    // choose set with an empty text asks for the list itself, even though it holds a single row.
    EXPECT_EQ(find(-9, "", name, true, &mode), QStringLiteral("B1"));
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].keys, QStringList({ "B1" }));
    EXPECT_EQ(shown[0].caption, QStringLiteral("Artikli valik"));
    // Mode 1 never offers a base article.
    mode = "1";
    shown.clear();
    // Baas is the exact name of B1, yet mode 1 drops that row, so the list opens. answer still
    // says B1, which the list does not hold, and the result is empty.
    EXPECT_EQ(find(9, "Baas", name, false, &mode), QString());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_FALSE(shown[0].keys.contains("B1"));
}

// For kind 8 the text decides how the list opens: 2 is a warehouse id and becomes the start row
// with both rows kept, while pood is no id and filters the rows to warehouse 2 without a start
// row.
TEST_F(WarehouseFinder, RegisterListsStandOnTheKeyTheTextNames)
{
    struct Case {
        int kind;
        const char *text, *number;
        const char *caption, *initial;
        QStringList keys;
    };
    // An empty keys entry means the rows are not compared. For kind 78 the order counts: term 5,
    // '14 päeva', stands before 4, 'Ettemaks'.
    const Case cases[] = {
        { 8, "2", nullptr, "Oma laod", "2", { "1", "2" } },
        { 8, "pood", nullptr, "Oma laod", "-", { "2" } }, // a name narrows the rows
        { 15, "", nullptr, "Agendid", "-", { "102" } }, // agents only
        { 20, "3", nullptr, "Tarnetingimused", "3", { "3" } },
        { 78, "", "5", "Maksetingimused", "5", { "5", "4" } }, // the field's current term
        { 16, "", "3", "Hinnakirjad", "3", {} },
        { 70, "M'1", nullptr, "Meeldetuletus", "M'1", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        shown.clear();
        QString name;
        QString number = c.number ? QString::fromUtf8(c.number) : QString();
        // The key is ignored: answer is empty, so each list is recorded and cancelled.
        find(c.kind, QString::fromUtf8(c.text), name, false, c.number ? &number : nullptr);
        ASSERT_EQ(shown.size(), 1u);
        if (c.kind != 70) {
            EXPECT_EQ(shown[0].caption, QString::fromUtf8(c.caption));
        }
        EXPECT_EQ(shown[0].initial, QString::fromUtf8(c.initial));
        if (!c.keys.isEmpty()) {
            EXPECT_EQ(shown[0].keys, c.keys);
        }
    }
    // An installed list is used instead, and told how to search.
    finders::InstallChooser(8, [](finders::TChooserCall &call) {
        // For the text "1" the chooser is asked to search by key. What it puts into call.name
        // comes back as the name, and the blanks around its key are cut off.
        EXPECT_TRUE(call.byKey);
        call.name = "Ladu";
        return QStringLiteral(" 1 ");
    });
    QString name;
    EXPECT_EQ(find(8, "1", name), QStringLiteral("1"));
    EXPECT_EQ(name, QStringLiteral("Ladu"));
}

TEST_F(WarehouseFinder, SubGroupsAndPropertiesReturnTheirSecondKeys)
{
    QString name;
    // Without a group: every group's sub-groups, and the chosen one's group
    // comes back into the number text.
    answer = "21";
    // A group of 0 counts as none given, so the sub-groups 11 and 21 of both groups are offered.
    QString group = "0";
    EXPECT_EQ(find(11, "", name, false, &group), QStringLiteral("21"));
    // 21 belongs to group 2, so the caller's text changes from 0 to 2 along with the choice.
    EXPECT_EQ(group, QStringLiteral("2"));
    EXPECT_EQ(shown.back().keys.size(), 2);
    // Group 0 given directly needs the master data module's open group list.
    try {
        finder->FindArtAlamGrupp("", &dm->trBaasAndmed, nullptr, nullptr, 0);
        // Reached only when the call returned, so a lookup that no longer throws fails the test.
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Määra artikli grupp");
    }

    // The property type brings its unit, decimals and value type.
    answer = "1";
    QString unit, decimals, type;
    EXPECT_EQ(finder->FindArtVarTyyp("1", &dm->trBaasAndmed, "ABC", &unit, &decimals, &type, &name),
        QStringLiteral("1"));
    EXPECT_EQ(unit + "|" + decimals + "|" + type, QStringLiteral("cm|2|0"));

    // A value of the type: only those applying to the article; none
    // without a type when an article is given.
    answer = "11";
    QString valueType = "1";
    // Value 12 is of type 1 too but is bound to base article B1; nothing in the seed ties ABC to
    // B1 that way, so the list holds 11 alone.
    EXPECT_EQ(finder->FindArtVarVar("", &dm->trBaasAndmed, "ABC", &name, &valueType), QStringLiteral("11"));
    EXPECT_EQ(shown.back().keys, QStringList({ "11" }));
    EXPECT_EQ(name, QStringLiteral("Punane"));
    EXPECT_EQ(valueType, QStringLiteral("1"));
    // The query is reached through md and outlives the call, so the lookup has to close it again.
    EXPECT_FALSE(md->ArticleProps->quValiArtVarVar.Active());
    valueType.clear();
    // A cancelled list would give an empty key as well; the unchanged count shows that no list was
    // opened.
    const size_t before = shown.size();
    EXPECT_EQ(finder->FindArtVarVar("", &dm->trBaasAndmed, "ABC", &name, &valueType), QString());
    EXPECT_EQ(shown.size(), before);
}

TEST_F(WarehouseFinder, FinanceOnlyKindsGiveNothing)
{
    for (int kind : { 21, 22, 23, 59, 60, 61, 62, 63, 81 }) {
        // Starts filled, so an empty name afterwards proves that the lookup cleared it.
        QString name = "x";
        EXPECT_EQ(find(kind, "1", name, true), QString()) << kind;
        EXPECT_TRUE(name.isEmpty());
    }
    EXPECT_TRUE(shown.empty());
}

// --- views and document lookups ---------------------------------------------------------

TEST_F(WarehouseFinder, DocumentVersionsAndRows)
{
    int state = -1;
    // Number 7 has three versions; 203 is version 3 and the one in state 0.
    EXPECT_EQ(finder->FindLDokByNr(7, "LADU", &state), 203);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(finder->FindLDokByNr(7, "MUU", &state), 0);
    EXPECT_EQ(state, 0);
    // A type longer than the column, as a link may send, finds nothing.
    for (const QString &type : { QString(16, QLatin1Char('L')), QString(300, QLatin1Char('L')) })
        EXPECT_EQ(finder->FindLDokByNr(7, type), 0) << type.size();

    // The newest version with the skip flag: no list.
    EXPECT_EQ(finder->ShowLDokHistory(203, dm->trBaasAndmed, true), 203);
    EXPECT_TRUE(shown.empty());
    answer = "202";
    // 201 is version 1, so the list opens in spite of the flag, standing on the version asked for,
    // and 202 is chosen from it.
    EXPECT_EQ(finder->ShowLDokHistory(201, dm->trBaasAndmed, true), 202);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].keys, QStringList({ "203", "202", "201" }));
    EXPECT_EQ(shown[0].settings, QStringLiteral("L_DOK_AJALUGU"));
    EXPECT_EQ(shown[0].initial, QStringLiteral("201"));
    answer.clear();
    // Cancelling gives 0, not the id that was passed in.
    EXPECT_EQ(finder->ShowLDokHistory(201, dm->trBaasAndmed, false), 0);
    EXPECT_FALSE(finder->quLDokAjalugu.Active());

    // The next lookups return the document number, while the ids of row and head come back through
    // these references. Row 301 with number 9001 lies in head 203, which is document 7.
    int head = -1, row = -1;
    EXPECT_EQ(finder->LDokRowHead(301, dm->trBaasAndmed, head), 7);
    EXPECT_EQ(head, 203);
    EXPECT_EQ(finder->LDokRowHeadByNum(9001, dm->trBaasAndmed, row, head), 7);
    EXPECT_EQ(row, 301);
    EXPECT_EQ(finder->LDokRowHeadByNum(9002, dm->trBaasAndmed, row, head), 0); // state 1 does not count
    EXPECT_EQ(finder->LDokReaNumOfRow(301, dm->trBaasAndmed), 9001);
    EXPECT_EQ(finder->LDokRowIdOfNum(9001, dm->trBaasAndmed, 203), 301);
    // The row number exists, but in head 203; asked for in 202 it counts as not found.
    EXPECT_EQ(finder->LDokRowIdOfNum(9001, dm->trBaasAndmed, 202), 0);
    EXPECT_EQ(finder->LDokRowHead(0, dm->trBaasAndmed, head), 0);

    // The start day of a replacement counts already: on that day list 4 gives its successor 2. One
    // day earlier the result is 0, not the list's own id.
    EXPECT_EQ(finder->ValidPriceList(4, dm->trBaasAndmed, QDate(2024, 3, 1)), 2);
    EXPECT_EQ(finder->ValidPriceList(4, dm->trBaasAndmed, QDate(2024, 2, 29)), 0);
}

// A row with two warehouses lowers the source and raises the target. Warehouse 1 has 10 - 5 = 5
// and warehouse 2 has 5; the 100 of row 303, in state 1, is left out.
TEST_F(WarehouseFinder, StockCountsAMoveForBothWarehouses)
{
    finder->ShowArtStock("ABC", dm->trBaasAndmed, 2);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Artikli 'ABC' laojäägid"));
    EXPECT_EQ(shown[0].initial, QStringLiteral("2"));
    db::Query &stock = finder->quArtLaoJaagid;
    // ShowArtStock leaves its query closed but still set up for ABC, so the test can open it again
    // to read the amounts.
    EXPECT_FALSE(stock.Active());
    stock.Open();
    ASSERT_TRUE(stock.Locate("OMA_LADU_ID", 1));
    EXPECT_DOUBLE_EQ(stock.FieldByName("LAOJAAK")->AsFloat(), 5.0); // 10 in, 5 out
    EXPECT_EQ(stock.FieldByName("NIMI")->AsString(), QStringLiteral("Keskladu - Tartu mnt 1"));
    ASSERT_TRUE(stock.Locate("OMA_LADU_ID", 2));
    EXPECT_DOUBLE_EQ(stock.FieldByName("LAOJAAK")->AsFloat(), 5.0);
    EXPECT_DOUBLE_EQ(stock.FieldByName("MIN_KOGUS")->AsFloat(), 3.0);
    stock.Close();
}

// Price list 3 is flagged as default and as discount list and appears once, as discount. List 4
// has no row for ABC, which leaves the base price, three lists and one partner price: five rows.
TEST_F(WarehouseFinder, PricesShowEachSourceInOrder)
{
    finder->ShowArtPrices("ABC", dm->trBaasAndmed);
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Artikli 'ABC' hinnad"));
    db::Query &prices = finder->quArtHinnad;
    prices.Open();
    QStringList kinds;
    for (prices.First(); !prices.Eof(); prices.Next())
        kinds << prices.FieldByName("TYYP")->Text() + ":" + prices.FieldByName("NIMI")->AsString();
    ASSERT_EQ(kinds.size(), 5);
    EXPECT_EQ(kinds.mid(0, 4),
        QStringList({ "Baashind:", "Vaikimisi hinnakiri:Vaikimisi", "Soodushinnakiri:Mõlemad",
            "Soodushinnakiri:Soodus" }));
    EXPECT_TRUE(kinds[4].startsWith("Partneri erihind:")) << kinds[4].toStdString();
    EXPECT_EQ(prices.FieldByName("HIND_PVAL")->DisplayLabel, QStringLiteral("HindEUR"));
    prices.Close();
}

TEST_F(WarehouseFinder, SmallReaders)
{
    QString second, text, article, kind;
    // The quote in the id has to reach the database as part of the value. The kind comes back
    // trimmed, ' MK ' as MK, while the invoice text keeps its blanks.
    EXPECT_TRUE(finder->GetResMkLiikData("M'1", dm->trBaasAndmed, second, text, article, kind));
    EXPECT_EQ(kind + "|" + article + "|" + text + "|" + second, QStringLiteral("MK|ABC| arvel |teine"));
    // M2 exists but names no article and no invoice texts; it gives false just like an unknown id.
    EXPECT_FALSE(finder->GetResMkLiikData("M2", dm->trBaasAndmed, second, text, article, kind));
    EXPECT_FALSE(finder->GetResMkLiikData("x' or '1'='1", dm->trBaasAndmed, second, text, article, kind));

    // Used by a partner or a warehouse document; a cash document only with
    // an own target desk (below 0: free).
    EXPECT_TRUE(finder->IsViitenumberUsed("555"));
    EXPECT_FALSE(finder->IsViitenumberUsed("777")); // the document's source is below 0
    EXPECT_FALSE(finder->IsViitenumberUsed("888"));
    EXPECT_TRUE(finder->IsViitenumberUsed("999"));

    QString desk;
    // Unlike the name from FindByKind, this one is trimmed: it is stored with a blank at the end
    // and returned without.
    EXPECT_TRUE(finder->KassaNimiById(5, desk, dm->trBaasAndmed));
    EXPECT_EQ(desk, QStringLiteral("Põhikassa"));
    EXPECT_FALSE(finder->KassaNimiById(99, desk, dm->trBaasAndmed));
    // desk still held the name from the call before, so a failed read has to empty it.
    EXPECT_TRUE(desk.isEmpty());

    bool byMail = false;
    // The partner's ARVE_EPOST is null, so E_POST is used instead.
    EXPECT_EQ(finder->PartnerInvoiceEMail(101, dm->trBaasAndmed, &byMail), QStringLiteral("info@oun.ee"));
    EXPECT_TRUE(byMail);
    EXPECT_EQ(finder->PartnerInvoiceEMail(0, dm->trBaasAndmed), QString());

    strDokID doc;
    try {
        // ProblemDocList is not set yet, and without it the call raises an error instead of
        // returning a number.
        finder->ChooseProblemDoc(101, doc);
        ADD_FAILURE() << "no error";
    } catch (const std::exception &e) {
        EXPECT_STREQ(e.what(), "Probleemsed dokumendid ei ole saadaval");
    }
    // The function gives the id as text: ' 203 ' becomes 203 in spite of its blanks, an empty text
    // becomes -1.
    finder->ProblemDocList = [](int mode, strDokID &kind, int, db::Transaction &) {
        kind.DOK_TYYP_KOOD = "LADU";
        return mode == 101 ? QStringLiteral(" 203 ") : QString();
    };
    EXPECT_EQ(finder->ChooseProblemDoc(101, doc), 203);
    EXPECT_EQ(finder->ChooseProblemDoc(1, doc), -1);
}

TEST_F(WarehouseFinder, RecipeRowsGoIntoTheDocument)
{
    // ChooseRecipe appends to the data set it is given, so a table with the two fields checked
    // here is enough.
    db::MemTable rows;
    rows.addField("ART_ID", db::FieldType::String, 20);
    rows.addField("KOGUS", db::FieldType::Float);
    rows.CreateDataSet();

    answer = "B1";
    (*boxes)->answerInput("2,5");
    // The typed amount has a decimal comma and is read as 2.5. It multiplies the recipe of B1: 2 x
    // 2.5 = 5 of ABC and 0.5 x 2.5 = 1.25 of P2.
    finder->ChooseRecipe(rows, dm->trBaasAndmed, QString());
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0].caption, QStringLiteral("Retsepti valik"));
    EXPECT_EQ(shown[0].keys, QStringList({ "B1" })); // articles with a recipe only
    ASSERT_EQ(rows.RecordCount(), 2);
    rows.First();
    EXPECT_EQ(rows.FieldByName("ART_ID")->AsString(), QStringLiteral("ABC"));
    EXPECT_DOUBLE_EQ(rows.FieldByName("KOGUS")->AsFloat(), 5.0);
    rows.Next();
    EXPECT_DOUBLE_EQ(rows.FieldByName("KOGUS")->AsFloat(), 1.25);

    // Quantity 0: the rows come without quantities.
    (*boxes)->answerInput("0");
    finder->ChooseRecipe(rows, dm->trBaasAndmed, QString());
    // Rows are appended, not replaced: two from the first call and two from this one.
    ASSERT_EQ(rows.RecordCount(), 4);
    rows.Last();
    EXPECT_TRUE(rows.FieldByName("KOGUS")->IsNull());

    // An article without a recipe.
    answer = "ABC";
    // Takes the place of the recorded list for articles. ABC is a part in the recipe of B1 but has
    // no recipe of its own.
    finders::InstallChooser(9, [](finders::TChooserCall &call) {
        EXPECT_TRUE(call.replacing); // recipes only
        return QStringLiteral("ABC");
    });
    // The error must leave the target as it was, so the four rows from above are counted again.
    EXPECT_THROW(finder->ChooseRecipe(rows, dm->trBaasAndmed, "ABC"), std::exception);
    EXPECT_EQ(rows.RecordCount(), 4);
}

} // namespace
