/*
 * Exercises the lookup path of the finder: a field's name decides the kind of list, the kind
 * decides what the chooser is handed, and the chooser's answer goes back into the fields of the
 * row. Rows are mostly memory tables and the lists are recording choosers, so a test can compare
 * both sides, the recorded call and the resulting cells. The account and generator tests also
 * reach into the suite's company database, and the last test runs a lookup on a real query. Order
 * matters within a test, because LookupField leaves the row in edit while the set helper posts it.
 */
#include "tests/common/dbcore/finder/findersite.h"

#include "common/dbcore/maindata.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"

namespace
{

using finders::TChooserCall;
using finders::TLookupKind;

QString cell(db::DataSet &dataSet, const char *name)
{
    return dataSet.FieldByName(QLatin1String(name))->AsString();
}

// Posts the value at once, so the row is back in browse before the lookup under test runs. That is
// what lets a test see from the row's state whether the lookup itself began an edit.
void set(db::DataSet &dataSet, const char *name, const QVariant &v)
{
    dataSet.Edit();
    dataSet.FieldByName(QLatin1String(name))->setValue(v);
    dataSet.Post();
}

// Dereferences the result of FieldByName directly, so the name has to be one of the fields the
// table was made with.
db::Field &field(db::DataSet &dataSet, const char *name)
{
    return *dataSet.FieldByName(QLatin1String(name));
}

TEST_F(FinderSuite, FieldNamesMapToTheirKindAndPartnerFields)
{
    // An empty string stands for a partner field the kind does not have. isName tells which half
    // of the pair the looked-up name is: true for the name field, false for the key field.
    struct Case {
        const char *name;
        int kind;
        const char *key, *nameField, *extra1, *context, *contextDefault, *fallback, *second;
        bool isName;
    };
    // A kind alone does not settle a lookup. KM_KOOD and KM_ID share kind 12 and the same key and
    // name fields, yet their context defaults are "1" and "0". RIDA_LEPING_ID has PART_ID as a
    // fallback and no context field, and that difference decides whether the partner may be
    // written back after a choice.
    const Case cases[] = {
        { "VAL_NIMI", 4, "VAL_KOOD", "VAL_NIMI", "", "", "", "", "", true },
        { "PART_ID", 14, "PART_ID", "PART_NIMI", "", "", "", "", "", false },
        { "KM_KOOD", 12, "KM_ID", "KM_KOOD", "", "", "1", "", "", true },
        { "KM_ID", 12, "KM_ID", "KM_KOOD", "", "", "0", "", "", false },
        { "AMET_ID", 21, "AMET_KOOD", "AMET_NIMI", "", "AMET_ID", "", "", "", false },
        { "ART_RIIGI_KOOD_P", 58, "ART_RIIGI_KOOD_P", "", "", "", "", "", "", false },
        { "RIDA_LEPING_ID", 6, "RIDA_LEPING_ID", "RIDA_LEPING_NIMI", "", "", "", "PART_ID", "", false },
        { "I_K_ID", 48, "I_K_ID", "ISIK_KOGUNIMI", "OBJKL_KOOD", "I_K_VERSIOON", "", "", "", false },
        { "BAAS_ART_NIMI", -9, "BAAS_ART_ID", "BAAS_ART_NIMI", "", "", "2", "", "", true },
        { "ART_VAR_VAR_ID", 100, "ART_VAR_VAR_ID", "ART_VAR_VAR_VALUE_0", "", "ART_VAR_TYYP_ID", "", "",
            "ART_ID", false },
        { "TOOTJA_PART_NIMI", 14, "TOOTJA_PART_ID", "TOOTJA_PART_NIMI", "", "", "", "", "", true },
        { "KULUKONTO", 1, "KULUKONTO", "KULUKONTO_NIMI", "", "", "", "", "", false },
    };
    for (const Case &c : cases) {
        // A fresh record for each case, so a value left by the previous name cannot satisfy the
        // checks of the next one.
        TLookupKind lookup;
        ASSERT_TRUE(finder->GetLookupKind(QLatin1String(c.name), lookup)) << c.name;
        EXPECT_EQ(lookup.kind, c.kind) << c.name;
        EXPECT_EQ(lookup.keyField, QLatin1String(c.key)) << c.name;
        EXPECT_EQ(lookup.nameField, QLatin1String(c.nameField)) << c.name;
        EXPECT_EQ(lookup.extraField1, QLatin1String(c.extra1)) << c.name;
        EXPECT_EQ(lookup.contextKeyField, QLatin1String(c.context)) << c.name;
        EXPECT_EQ(lookup.contextKeyDefault, QLatin1String(c.contextDefault)) << c.name;
        EXPECT_EQ(lookup.contextKeyFallbackField, QLatin1String(c.fallback)) << c.name;
        EXPECT_EQ(lookup.secondKeyField, QLatin1String(c.second)) << c.name;
        EXPECT_EQ(lookup.isNameField, c.isName) << c.name;
    }

    TLookupKind unknown;
    // Filled with leftovers on purpose: a name that is not found has to reset the record as well
    // as answer false, or a caller reusing it would go on with the old kind.
    unknown.kind = 7;
    unknown.keyField = "X";
    EXPECT_FALSE(finder->GetLookupKind("PART_id", unknown)); // names arrive upper-cased
    EXPECT_EQ(unknown.kind, 0);
    EXPECT_TRUE(unknown.keyField.isEmpty());
}

TEST_F(FinderSuite, ChosenKeyNameAndExtraResultGoIntoTheRow)
{
    // The key comes back padded, " 12 ", and the row is expected to hold "12", so the answer is
    // trimmed before it is written.
    auto banks = recordChooser(53, " 12 ", [](TChooserCall &call) {
        call.name = "Pank";
        call.extraOut1 = "LV";
    });
    auto rows = table({ "PANK_ID", "PANGA_NIMI", "RIIGI_KOOD" });
    set(*rows, "RIIGI_KOOD", "EE");
    // The lookup starts from the name field, yet key, name and extra result all land in their own
    // fields. RIIGI_KOOD already holds "EE" and is overwritten with the chooser's "LV".
    ASSERT_TRUE(finder->LookupField(field(*rows, "PANGA_NIMI"), "  123 ", false, nullptr));
    // The lookup put the row into edit by itself and does not post it; that is left to the caller.
    EXPECT_EQ(rows->State(), db::DataSetState::Edit);
    EXPECT_EQ(cell(*rows, "PANK_ID"), "12");
    EXPECT_EQ(cell(*rows, "PANGA_NIMI"), "Pank");
    EXPECT_EQ(cell(*rows, "RIIGI_KOOD"), "LV");
    ASSERT_EQ(banks->calls.size(), 1u);
    EXPECT_EQ(banks->calls[0].text, "123");
    EXPECT_TRUE(banks->calls[0].byCode); // a text of digits is tried as a code first
    EXPECT_FALSE(banks->calls[0].byKey); // typed into the name field
}

TEST_F(FinderSuite, CurrencyListGivesTheCodeAsItsName)
{
    // The chooser answers with the name "Euro", but for this kind the name field gets the key, so
    // both cells end as "EUR".
    recordChooser(4, "EUR", [](TChooserCall &call) { call.name = "Euro"; });
    auto rows = table({ "VAL_KOOD", "VAL_NIMI" });
    ASSERT_TRUE(finder->LookupField(field(*rows, "VAL_NIMI"), "euro", true, nullptr));
    EXPECT_EQ(cell(*rows, "VAL_KOOD"), "EUR");
    EXPECT_EQ(cell(*rows, "VAL_NIMI"), "EUR");
}

TEST_F(FinderSuite, ContactListFollowsThePartnerAndWritesItBack)
{
    auto contacts = recordChooser(17, "7", [](TChooserCall &call) { call.intKey = 21; });
    auto rows = table({ "#ISIK_ID", "ISIK_NIMI", "#PART_ID" });

    // No partner: the general list (intKey below 1); the partner stays empty.
    ASSERT_TRUE(finder->LookupField(field(*rows, "ISIK_ID"), "Mari", false, nullptr));
    // The lookup left the row in edit; posting ends the first round before the second one sets a
    // partner.
    rows->Post();
    ASSERT_EQ(contacts->calls.size(), 1u);
    EXPECT_EQ(contacts->calls[0].intKey, 0);
    EXPECT_EQ(cell(*rows, "ISIK_ID"), "7");
    // The intKey set by the chooser is written to the context field although the row had no
    // partner when the list was opened.
    EXPECT_EQ(cell(*rows, "PART_ID"), "21");

    set(*rows, "PART_ID", 15);
    ASSERT_TRUE(finder->LookupField(field(*rows, "ISIK_ID"), "Mari", false, nullptr));
    // The row's partner, 15, goes in as the filter, and the 21 that comes back replaces it: the
    // context field is both input and output.
    EXPECT_EQ(contacts->calls[1].intKey, 15);
    EXPECT_EQ(cell(*rows, "PART_ID"), "21");
}

TEST_F(FinderSuite, FallbackPartnerFiltersTheContractsButIsNeverWritten)
{
    // The chooser changes intKey to 44 just as the contact list does with 21, but here PART_ID is
    // only a fallback. It filters the list with 15 and keeps 15 afterwards.
    auto contracts = recordChooser(6, "300", [](TChooserCall &call) { call.intKey = 44; });
    auto rows = table({ "#RIDA_LEPING_ID", "RIDA_LEPING_NIMI", "#PART_ID" });
    set(*rows, "PART_ID", 15);
    ASSERT_TRUE(finder->LookupField(field(*rows, "RIDA_LEPING_ID"), "Leping", false, nullptr));
    ASSERT_EQ(contracts->calls.size(), 1u);
    EXPECT_EQ(contracts->calls[0].intKey, 15);
    EXPECT_EQ(cell(*rows, "RIDA_LEPING_ID"), "300");
    EXPECT_EQ(cell(*rows, "PART_ID"), "15");
}

TEST_F(FinderSuite, NothingIsWrittenForReadOnlyCancelledOrUnservedLookups)
{
    auto countries = recordChooser(58, "LV");
    auto rows = table({ "RIIGI_KOOD", "RIIGI_NIMI", "ART_ID", "ART_NIMI", "YHIK" });
    set(*rows, "ART_ID", "A1");
    set(*rows, "YHIK", "tk");

    // The last argument asks for a read-only lookup. The chooser is still called, but its "LV" is
    // dropped, the result is false and the row is not even put into edit.
    EXPECT_FALSE(finder->LookupField(field(*rows, "RIIGI_KOOD"), "Läti", true, nullptr, true));
    EXPECT_EQ(countries->calls.size(), 1u); // the list opened
    EXPECT_EQ(rows->State(), db::DataSetState::Browse);
    EXPECT_TRUE(field(*rows, "RIIGI_KOOD").IsNull());

    // Replaces the chooser of kind 58 by one that answers an empty key, which counts as a
    // cancelled choice.
    recordChooser(58, "");
    EXPECT_FALSE(finder->LookupField(field(*rows, "RIIGI_KOOD"), "Läti", true, nullptr));
    EXPECT_TRUE(field(*rows, "RIIGI_KOOD").IsNull());

    // Articles are served by the warehouse program's finder only.
    EXPECT_FALSE(finder->LookupField(field(*rows, "ART_ID"), "A2", false, nullptr));
    EXPECT_EQ(cell(*rows, "ART_ID"), "A1");
    EXPECT_EQ(cell(*rows, "YHIK"), "tk");

    EXPECT_FALSE(finder->LookupField(field(*rows, "YHIK"), "kg", false, nullptr));
}

TEST_F(FinderSuite, KnownCountryCodeIsTakenWithoutTheList)
{
    // Would answer "FI" to whatever it is asked, so "EE" in the row together with an empty call
    // list proves that the typed code was resolved without it.
    auto countries = recordChooser(58, "FI", [](TChooserCall &call) { call.name = "Soome"; });
    auto rows = table({ "RIIGI_KOOD", "RIIGI_NIMI" });
    // The text is trimmed and upper-cased before it is compared, so " ee " is found as "EE", and
    // its name is filled in too.
    ASSERT_TRUE(finder->LookupField(field(*rows, "RIIGI_KOOD"), " ee ", false, nullptr));
    EXPECT_EQ(cell(*rows, "RIIGI_KOOD"), "EE");
    EXPECT_EQ(cell(*rows, "RIIGI_NIMI"), "Eesti");
    EXPECT_TRUE(countries->calls.empty());

    // "Soo" is not a known code, so the list is opened after all, still marked as a search by
    // code.
    ASSERT_TRUE(finder->LookupField(field(*rows, "RIIGI_KOOD"), "Soo", false, nullptr));
    ASSERT_EQ(countries->calls.size(), 1u);
    EXPECT_TRUE(countries->calls[0].byCode);
    EXPECT_EQ(cell(*rows, "RIIGI_KOOD"), "FI");
    EXPECT_EQ(cell(*rows, "RIIGI_NIMI"), "Soome");
}

TEST_F(FinderSuite, EmptyTextSearchesByTheKeyFieldsValue)
{
    auto accounts = recordChooser(1, "2110");
    auto rows = table({ "KONTO_NR", "KONTO_NIMI" });
    set(*rows, "KONTO_NR", " 2120 ");
    set(*rows, "KONTO_NIMI", "Nimi");
    // With no typed text the key field's value is the search text, trimmed from " 2120 " to
    // "2120", and byKey is set even though the lookup started from the name field. The "Nimi" in
    // that field is not used.
    ASSERT_TRUE(finder->LookupField(field(*rows, "KONTO_NIMI"), "", true, nullptr));
    ASSERT_EQ(accounts->calls.size(), 1u);
    EXPECT_EQ(accounts->calls[0].text, "2120");
    EXPECT_TRUE(accounts->calls[0].byKey);
    EXPECT_EQ(cell(*rows, "KONTO_NR"), "2110");
}

TEST_F(FinderSuite, SubAccountListGetsTheRowsAccountOrTheGroupsAccount)
{
    auto subAccounts = recordChooser(2, "5");
    auto withAccount = table({ "KONTO_NR", "#ALLKONTO_NR", "ALLKONTO_NIMI" });
    set(*withAccount, "KONTO_NR", "2120");
    ASSERT_TRUE(finder->LookupField(field(*withAccount, "ALLKONTO_NR"), "Puit", false, nullptr));
    // The account limits the list but is not part of the answer: the chosen 5 goes into
    // ALLKONTO_NR and KONTO_NR keeps "2120".
    EXPECT_EQ(subAccounts->calls.back().contextKey, "2120");
    EXPECT_EQ(cell(*withAccount, "ALLKONTO_NR"), "5");
    EXPECT_EQ(cell(*withAccount, "KONTO_NR"), "2120");

    // Gives account 2120 a further sub-account, so that it is the one answered for group 1 in the
    // lookup below.
    companySql(
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2120', 901, 'Grupi oma')");
    // This row has no KONTO_NR field, so the account handed to the list can come only from the
    // group in AKG_ID.
    auto withGroup = table({ "#AKG_ID", "#ALLKONTO_NR", "ALLKONTO_NIMI" });
    set(*withGroup, "AKG_ID", 1);
    ASSERT_TRUE(finder->LookupField(field(*withGroup, "ALLKONTO_NR"), "Puit", false, &dm->trBaasAndmed));
    EXPECT_EQ(subAccounts->calls.back().contextKey, "2120");
    EXPECT_EQ(subAccounts->calls.back().transaction, &dm->trBaasAndmed);
    // The row was committed, so no rollback takes it away. Left in place it would still count
    // among the group's sub-accounts when another test asks for the group's account.
    companySql("DELETE FROM ALLKONTOD WHERE ALLKONTO_NR = 901");
}

TEST_F(FinderSuite, ListNobodyInstalledIsReported)
{
    auto rows = table({ "#PROJEKT_ID", "PROJEKT_NIMI" });
    // Caught by hand because the message text is checked as well as the type of the error. FAIL
    // covers the case where the call returns normally.
    try {
        finder->LookupField(field(*rows, "PROJEKT_NIMI"), "Maja", false, nullptr);
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), "Projektide nimekiri ei ole saadaval");
    }
}

TEST_F(FinderSuite, EmptyTextClearsTheLookupsFieldsButNotItsContext)
{
    auto rows = table(
        { "#PART_KOHT_ID", "PART_KOHT_NIMI", "#PART_ID", "PANK_ID", "PANGA_NIMI", "RIIGI_KOOD", "X" });
    rows->Edit();
    // The first entry spells out std::pair so that the element type of the list can be deduced;
    // the other entries are converted to it.
    for (const auto &[name, v] :
        { std::pair { "PART_KOHT_ID", QVariant(3) }, { "PART_KOHT_NIMI", "Ladu" }, { "PART_ID", 15 },
            { "PANK_ID", "9" }, { "PANGA_NIMI", "Pank" }, { "RIIGI_KOOD", "EE" }, { "X", "x" } })
        field(*rows, name).setValue(v);

    finder->ClearLookupFields(field(*rows, "PART_KOHT_ID"), "");
    EXPECT_TRUE(field(*rows, "PART_KOHT_ID").IsNull());
    EXPECT_TRUE(field(*rows, "PART_KOHT_NIMI").IsNull());
    EXPECT_EQ(cell(*rows, "PART_ID"), "15");

    // Started from the name field, the clearing also takes the key and the extra field RIIGI_KOOD,
    // because the lookup writes those itself. PART_ID above stayed at 15 because it is a context
    // and not a result.
    finder->ClearLookupFields(field(*rows, "PANGA_NIMI"), "");
    EXPECT_TRUE(field(*rows, "PANK_ID").IsNull());
    EXPECT_TRUE(field(*rows, "PANGA_NIMI").IsNull());
    EXPECT_TRUE(field(*rows, "RIIGI_KOOD").IsNull());

    // A name no kind lists: only the field itself.
    finder->ClearLookupFields(field(*rows, "X"), "");
    EXPECT_TRUE(field(*rows, "X").IsNull());
}

TEST_F(FinderSuite, TypedTextReachesTheFinderThroughTheMainDataModule)
{
    recordChooser(7, "11", [](TChooserCall &call) { call.name = "Maja"; });
    auto rows = table({ "#PROJEKT_ID", "PROJEKT_NIMI" });
    rows->Edit();
    // Goes through the data module and not the finder directly, which checks that a living finder
    // is hooked into text input: "maj" ends as project 11, "Maja".
    dm->SetInputText(&field(*rows, "PROJEKT_NIMI"), "maj");
    EXPECT_EQ(cell(*rows, "PROJEKT_ID"), "11");
    EXPECT_EQ(cell(*rows, "PROJEKT_NIMI"), "Maja");
    dm->SetInputText(&field(*rows, "PROJEKT_NIMI"), "");
    EXPECT_TRUE(field(*rows, "PROJEKT_ID").IsNull());

    // Destroying the finder also unhooks it. The same input is then stored as typed, with no list
    // opened, and dmOtsija is null.
    finder.reset();
    rows->Edit();
    dm->SetInputText(&field(*rows, "PROJEKT_NIMI"), "maj"); // the base stores the text
    EXPECT_EQ(cell(*rows, "PROJEKT_NIMI"), "maj");
    EXPECT_EQ(dmOtsija, nullptr);
}

TEST_F(FinderSuite, ExtraKeyTakesTheChangedIntegerKey)
{
    // The chooser sets no name, and FindByKind then answers the key "M1" as the name. The intKey
    // it changed to 3 comes back as the text "3" in extraKey.
    auto terms = recordChooser(56, "M1", [](TChooserCall &call) {
        call.intKey = 3;
        call.extraOut1 = "PV";
    });
    int intKey = 0;
    QString name, e1, e2, e3, extraKey = "x";
    EXPECT_EQ(
        finder->FindByKind(56, "m", nullptr, intKey, name, false, false, e1, e2, e3, &extraKey, ""), "M1");
    EXPECT_EQ(terms->calls[0].intKey, 0); // not a number
    EXPECT_EQ(extraKey, "3");
    EXPECT_EQ(name, "M1");
    EXPECT_EQ(e1, "PV");

    // Kinds the base does not serve answer no key and no name.
    name = "old";
    EXPECT_EQ(finder->FindByKind(3, "m", nullptr, intKey, name, true, false, e1, e2, e3, nullptr, ""), "");
    EXPECT_EQ(name, "");
    // The assignment resets the 3 left by the first call and still passes the variable itself,
    // since an assignment yields an lvalue.
    EXPECT_EQ(
        finder->FindByKind(93, "m", nullptr, intKey = 0, name, true, false, e1, e2, e3, nullptr, ""), "");
}

TEST_F(FinderSuite, GeneratorsStepAndSet)
{
    // The checks are relative to the first value, because the sequence keeps its position between
    // runs. One step gives first + 1, and a further step of 10 gives first + 11.
    const int first = finder->NewGenID("FINDER_TEST_GEN", 1);
    EXPECT_EQ(finder->NewGenID("FINDER_TEST_GEN", 1), first + 1);
    EXPECT_EQ(finder->NewGenID("FINDER_TEST_GEN", 10), first + 11);
    // The users' roles may only step a sequence: setting moves it by the difference.
    finder->SetGenerator("FINDER_TEST_GEN", 500);
    // A step of 0 reads the current value without moving the sequence.
    EXPECT_EQ(finder->NewGenID("FINDER_TEST_GEN", 0), 500);
    // Setting also works downwards: from 500 to 20 the sequence is moved by -480.
    finder->SetGenerator("FINDER_TEST_GEN", 20);
    EXPECT_EQ(finder->NewGenID("FINDER_TEST_GEN", 0), 20);
    // Only a plain name reaches the statement.
    for (const char *name : { "FINDER_TEST_GEN, 1) FROM RDB$DATABASE --", "", "1GEN", "GEN ID" })
        EXPECT_THROW(finder->NewGenID(QString::fromLatin1(name), 1), EAppError) << name;
}

} // namespace

namespace
{

TEST_F(FinderSuite, ContactOfAPartnersContactListIsChosenWithinItsOwnList)
{
    auto contacts = recordChooser(17, "34");
    db::Query list(&dm->dbFirma, &dm->trBaasAndmed);
    // The condition matches no stored row, so the query opens empty but with its fields known, and
    // the appended row is the only one.
    list.setSQL("select PK_ID, PART_ID, ISIK_ID, AMET as ISIK_NIMI from PART_KONT where PK_ID = -1");
    list.Open();
    list.Append();
    list.FieldByName("PART_ID")->setAsInteger(15);
    list.FieldByName("ISIK_ID")->setAsInteger(33);
    list.FieldByName("ISIK_NIMI")->setAsString(" Mari ");
    // With empty text this list is searched by the trimmed name, "Mari", while the old key 33
    // travels as secondKey. The account list, by contrast, takes the key itself as its text. No
    // transaction is passed, so the query's own one reaches the chooser.
    ASSERT_TRUE(finder->LookupField(*list.FieldByName("ISIK_ID"), "", false, nullptr));
    ASSERT_EQ(contacts->calls.size(), 1u);
    EXPECT_EQ(contacts->calls[0].intKey, 0); // the partner is not the context here
    EXPECT_EQ(contacts->calls[0].secondKey, "33");
    EXPECT_EQ(contacts->calls[0].text, "Mari");
    EXPECT_EQ(contacts->calls[0].transaction, &dm->trBaasAndmed);
    EXPECT_EQ(list.FieldByName("ISIK_ID")->AsInteger(), 34);
    EXPECT_EQ(list.FieldByName("PART_ID")->AsInteger(), 15);
    // Drops the appended row before the transaction under the query is rolled back, so nothing of
    // it is stored.
    list.Cancel();
    dm->trBaasAndmed.Rollback();
}

} // namespace
