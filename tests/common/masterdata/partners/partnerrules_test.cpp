/*
 * Drives the partner data set field by field and posts rows, to pin down which values it fills in,
 * which it copies between fields and which rows it refuses. A test takes a fresh row from the
 * fixture or a stored one by Locate, sets fields, and reads the results back from the same row,
 * since the rules run inside the set. setText stands for typing and setAsString for assignment by
 * code. Refusals are compared by message through postError, and a refused row stays in edit state
 * until it is cancelled or corrected.
 */
#include "tests/common/masterdata/partners/partnerssite.h"

#include "common/masterdata/partnercontacts.h"

#include "common/shell/helperfun.h"
#include "common/shell/language.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"

#include <QDate>

namespace
{

// Tests keep one reference to the module's own query, so a later newPartner() moves that same
// reference to the new row and its result may be ignored.
class PartnerRules : public PartnersSuite
{
protected:
    // A new partner in the open partner set.
    db::Query &newPartner()
    {
        db::Query &set = partners->quPartner;
        // Several tests append more than once, so the set is opened just the first time and stays
        // open for later rows.
        if (!set.Active()) set.Open();
        set.Append();
        // The country is given here so that tests of other rules need not supply it; the country
        // test clears it again to see where the value then comes from.
        field(set, "RIIGI_KOOD").setAsString(QStringLiteral("EE"));
        return set;
    }
};

} // namespace

TEST_F(PartnerRules, ANewPartnerIsOrdinaryAndManagedByTheUsersAgent)
{
    // The two agents' user names differ in case alone, so a match that ignored case could settle
    // on 901 instead of 900.
    addPartner(
        QStringLiteral("PART_ID, NIMI, TYYP_KOOD, SYSNIMI"), QStringLiteral("900, 'Agent Anne', 2, 'ADMIN'"));
    addPartner(
        QStringLiteral("PART_ID, NIMI, TYYP_KOOD, SYSNIMI"), QStringLiteral("901, 'Agent Aadu', 2, 'admin'"));

    // Before the agents are read the user has none.
    db::Query &set = newPartner();
    EXPECT_EQ(field(set, "TYYP_KOOD").AsInteger(), 1);
    EXPECT_EQ(field(set, "KM_VABASTUS_TOEND").AsInteger(), 0);
    EXPECT_TRUE(field(set, "AGENT_ID").IsNull());
    // The agent is put in when a row is appended, so this row is dropped and a new one made after
    // the agents have been read.
    set.Cancel();

    // The agent whose user name is the user's exactly.
    partners->RefreshAgents(true);
    EXPECT_EQ(partners->CurrentAgentId, 900);
    EXPECT_EQ(partners->CurrentAgentName, QStringLiteral("Agent Anne"));
    newPartner();
    EXPECT_EQ(field(set, "AGENT_ID").AsInteger(), 900);
    field(set, "NIMI").setAsString(QStringLiteral("Mets"));
    field(set, "ISIKU_TYYP").setAsInteger(0);
    set.Post();
    // The test never sets PART_ID; saving has to supply it, and the note below takes it over as
    // its own PART_ID.
    EXPECT_GT(field(set, "PART_ID").AsInteger(), 0);
    EXPECT_EQ(text(set, "AGENT_NIMI"), QStringLiteral("Agent Anne"));

    // A note of the partner: today, by the user's agent.
    db::Query &notes = partners->quPartnerNotes;
    // The notes belong to the current partner, so they are opened after the partner is posted and
    // has its number.
    notes.Open();
    notes.Append();
    EXPECT_EQ(field(notes, "KUUPAEV").AsDate(), QDate::currentDate());
    EXPECT_EQ(field(notes, "AGENT_ID").AsInteger(), 900);
    EXPECT_EQ(text(notes, "AGENT_NIMI"), QStringLiteral("Agent Anne"));
    EXPECT_EQ(field(notes, "PART_ID").AsInteger(), field(set, "PART_ID").AsInteger());
    field(notes, "NOTE_TEXT").setAsString(QStringLiteral("Helistada"));
    notes.Post();
    // The count is read in the shared base-data transaction, where the posted note is visible
    // although nothing has been committed.
    EXPECT_EQ(pendingValue(QStringLiteral("select count(*) from PART_NOTES")).toInt(), 1);

    // Another user is nobody's agent.
    dm->UserName = QStringLiteral("MUU");
    // The second refresh has to reset the agent: 900 and its name must give way to 0 and an empty
    // name, not linger from the previous user.
    partners->RefreshAgents(true);
    EXPECT_EQ(partners->CurrentAgentId, 0);
    EXPECT_EQ(partners->CurrentAgentName, QString());
}

// A document's partner chooser lends the set the document's transaction:
// the lookups read there too, and the shared base-data transaction, which
// would otherwise stay open for the session, is not started.
TEST_F(PartnerRules, TheCardsLookupsFollowThePartnerSet)
{
    // These four lookups must open, change transaction and close together with the partner set;
    // the loops below check each of them.
    db::Query *lookups[] = { &partners->quMaksTingimusLu, &partners->quTarneTingimusLU,
        &partners->quHinnakiriLU, &partners->quAgentLU };
    db::Query &set = partners->quPartner;
    db::Transaction *home = set.transaction();
    // The shared transaction has to be idle beforehand, otherwise finding it idle after the open
    // would not show that the lookups left it alone.
    if (home->InTransaction()) home->Rollback();
    // The lent transaction is on the same database as the shared one, so the set and its lookups
    // find the same tables there.
    db::Transaction lent(home->DefaultDatabase());
    lent.StartTransaction();
    set.setTransaction(&lent);
    set.Open();
    for (db::Query *lookup : lookups) {
        EXPECT_TRUE(lookup->Active()) << lookup->Name.toStdString();
        EXPECT_EQ(lookup->transaction(), &lent) << lookup->Name.toStdString();
    }
    EXPECT_FALSE(home->InTransaction());
    // The set is closed before it changes transaction, and it gets its own one back before the
    // lent one is destroyed at the end of the test.
    set.Close();
    set.setTransaction(home);
    for (db::Query *lookup : lookups)
        EXPECT_FALSE(lookup->Active()) << lookup->Name.toStdString();
}

// First and last name joined by a space are compared with NIMI when a private person is posted:
// "Mari" and "Tamm" give "Mari Tamm", which is not "Mari Kask", so the post is refused. Empty
// parts are not compared, and an empty NIMI is filled from them, "Mari" alone giving "Mari"
// without a trailing space. A company may keep a different person's name, yet its empty NIMI is
// filled in the same way.
TEST_F(PartnerRules, ThePersonsNameAndThePartnersNameMustAgree)
{
    const struct {
        const char *what;
        int type; // -1: none
        const char *name;
        const char *first;
        const char *last;
        const char *error; // nullptr: posts
        const char *nameAfter;
    } cases[] = {
        { "same name", 1, "Mari Kask", "Mari", "Kask", nullptr, "Mari Kask" },
        { "other last name", 1, "Mari Kask", "Mari", "Tamm",
            "Isiku andmetes isiku nimi ja partneri nimi ei klapi", "Mari Kask" },
        { "no first and last name", 1, "Mari Kask", "", "", nullptr, "Mari Kask" },
        { "name from first and last", 1, "", "Mari", "Kask", nullptr, "Mari Kask" },
        { "first name alone", 1, "", "Mari", "", nullptr, "Mari" },
        { "company with a person", 0, "Mets", "Jaan", "Tamm", nullptr, "Mets" },
        { "any type takes the person's name", 0, "", "Jaan", "Tamm", nullptr, "Jaan Tamm" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db::Query &set = newPartner();
        // The type last, so that the name handlers leave the names as given.
        field(set, "NIMI").setAsString(QString::fromUtf8(c.name));
        field(set, "EESNIMI").setAsString(QString::fromUtf8(c.first));
        field(set, "PERENIMI").setAsString(QString::fromUtf8(c.last));
        field(set, "ISIKU_TYYP").setAsInteger(c.type);
        // postError returns an empty string when the row posts, so one comparison covers both the
        // accepted and the refused cases.
        EXPECT_EQ(postError(set), c.error ? QString::fromUtf8(c.error) : QString());
        EXPECT_EQ(text(set, "NIMI"), QString::fromUtf8(c.nameAfter));
        // A refused post leaves the row being edited; it is cancelled so that the next case starts
        // from a row of its own.
        if (set.Editing()) set.Cancel();
    }
}

TEST_F(PartnerRules, APrivatePersonsRegistrationNumberIsThePersonalCode)
{
    db::Query &set = newPartner();
    field(set, "NIMI").setAsString(QStringLiteral("Mari Kask"));
    field(set, "ISIKU_TYYP").setAsInteger(1);
    field(set, "ISIKUKOOD").setAsString(QStringLiteral("48001010001"));
    // Typing a number replaces the code that was there: 48001010001 becomes 48001010002 although
    // it was not empty.
    field(set, "REGNR").setAsString(QStringLiteral("48001010002"));
    // REGNR and ISIKUKOOD follow each other while being typed ...
    EXPECT_EQ(text(set, "ISIKUKOOD"), QStringLiteral("48001010002"));
    field(set, "ISIKUKOOD").setAsString(QStringLiteral("48001010003"));
    EXPECT_EQ(text(set, "REGNR"), QStringLiteral("48001010003"));
    // ... an empty personal code leaves the number, an empty number clears the code.
    field(set, "ISIKUKOOD").Clear();
    EXPECT_EQ(text(set, "REGNR"), QStringLiteral("48001010003"));
    field(set, "REGNR").setAsString(QStringLiteral("48001010005"));
    EXPECT_EQ(text(set, "ISIKUKOOD"), QStringLiteral("48001010005"));
    field(set, "REGNR").Clear();
    EXPECT_TRUE(field(set, "ISIKUKOOD").IsNull());

    // On saving, a differing number is refused and an empty one completed.
    field(set, "ISIKU_TYYP").Clear();
    // While the type is empty the two fields do not follow each other, which lets 10000001 and
    // 48001010004 stand side by side until the post compares them.
    field(set, "REGNR").setAsString(QStringLiteral("10000001"));
    field(set, "ISIKUKOOD").setAsString(QStringLiteral("48001010004"));
    field(set, "ISIKU_TYYP").setAsInteger(1);
    EXPECT_EQ(postError(set), QStringLiteral("Isiku andmetes isikukood ja partneri reg.nr ei klapi"));
    // The type is emptied before the number, because clearing REGNR of a private person would
    // clear ISIKUKOOD too and leave the post nothing to complete the number from.
    field(set, "ISIKU_TYYP").Clear();
    field(set, "REGNR").Clear();
    field(set, "ISIKU_TYYP").setAsInteger(1);
    EXPECT_EQ(postError(set), QString());
    // The row refused above is still the current one; its empty number was filled from the
    // personal code during the post.
    EXPECT_EQ(text(set, "REGNR"), QStringLiteral("48001010004"));

    // A company's numbers stay apart.
    newPartner();
    field(set, "NIMI").setAsString(QStringLiteral("Mets"));
    field(set, "ISIKU_TYYP").setAsInteger(0);
    field(set, "REGNR").setAsString(QStringLiteral("10000002"));
    EXPECT_TRUE(field(set, "ISIKUKOOD").IsNull());
    field(set, "ISIKUKOOD").setAsString(QStringLiteral("38001010000"));
    // With type 0 neither the typing nor the post ties the fields: 10000002 and 38001010000 are
    // saved as they stand.
    EXPECT_EQ(postError(set), QString());
    EXPECT_EQ(text(set, "REGNR"), QStringLiteral("10000002"));
}

TEST_F(PartnerRules, APrivatePersonsNameSplitsIntoFirstAndLastName)
{
    db::Query &set = newPartner();
    field(set, "ISIKU_TYYP").setAsInteger(1);
    // The name is split at its last space, so "Mari Anne Kask" gives "Mari Anne" and "Kask", and a
    // single word is a first name. The bytes c2 a0 are a no-break space in UTF-8, which separates
    // words like an ordinary one.
    const struct {
        const char *name;
        const char *first;
        const char *last; // nullptr: empty
    } cases[] = {
        { "Mari Anne Kask", "Mari Anne", "Kask" },
        { "Mari", "Mari", nullptr },
        { "Jaan\xc2\xa0Tamm", "Jaan", "Tamm" },
    };
    // The cases share one row, so "Mari" also shows that the last name "Kask" left by the case
    // before is emptied.
    for (const auto &c : cases) {
        field(set, "NIMI").setText(QString::fromUtf8(c.name));
        EXPECT_EQ(text(set, "EESNIMI"), QString::fromUtf8(c.first)) << c.name;
        EXPECT_EQ(field(set, "PERENIMI").IsNull(), c.last == nullptr) << c.name;
        if (c.last) {
            EXPECT_EQ(text(set, "PERENIMI"), QString::fromUtf8(c.last)) << c.name;
        }
    }
    // A first name of two words keeps them when the name is set again.
    field(set, "EESNIMI").setAsString(QStringLiteral("Mari"));
    field(set, "PERENIMI").setAsString(QStringLiteral("Anne Kask"));
    EXPECT_EQ(text(set, "NIMI"), QStringLiteral("Mari Anne Kask"));
    // Split afresh, this name would give "Mari Anne" and "Kask". The present parts already join to
    // it, so they are kept.
    field(set, "NIMI").setAsString(QStringLiteral("Mari Anne Kask"));
    EXPECT_EQ(text(set, "EESNIMI"), QStringLiteral("Mari"));
    // Typed first and last names are cleaned.
    field(set, "PERENIMI").setText(QStringLiteral("  Kuusk \t"));
    EXPECT_EQ(text(set, "PERENIMI"), QStringLiteral("Kuusk"));
    // Cleaning comes before joining: the spaces and the tab around "Kuusk" reach neither PERENIMI
    // nor NIMI.
    EXPECT_EQ(text(set, "NIMI"), QStringLiteral("Mari Kuusk"));
    // A private person's own name asks no business register.
    EXPECT_TRUE((*boxes)->shown().empty());

    // Not a private person: the names are left alone.
    field(set, "ISIKU_TYYP").setAsInteger(0);
    field(set, "NIMI").setAsString(QStringLiteral("Mets"));
    // With type 1 the new name would have replaced the first name by "Mets".
    EXPECT_EQ(text(set, "EESNIMI"), QStringLiteral("Mari"));
}

TEST_F(PartnerRules, ThePersonTypeComesFromTheLegalFormWhenNotGiven)
{
    // A legal form decides an empty type: OÜ gives 0 and FIE gives 2, and a form held in PREFIKS
    // counts as well. FIE also turns a given 0 into 2, but a given 1 stands even beside OÜ.
    // Without a form, both an empty type and -1 are refused and left as they were.
    const struct {
        const char *what;
        int type; // -2: empty
        const char *prefix;
        const char *form;
        const char *error;
        int typeAfter;
    } cases[] = {
        { "empty type, OÜ", -2, "", "OÜ", nullptr, 0 },
        { "empty type, FIE", -2, "", "FIE", nullptr, 2 },
        { "empty type, form before the name", -2, "KÜ", "", nullptr, 0 },
        { "empty type, no form", -2, "", "", "Partneri tüüp määramata", -2 },
        { "type -1, no form", -1, "", "", "Partneri tüüp määramata", -1 },
        { "legal person, no form", 0, "", "", nullptr, 0 },
        { "legal person, FIE", 0, "", "FIE", nullptr, 2 },
        { "private person, OÜ", 1, "", "OÜ", nullptr, 1 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        db::Query &set = newPartner();
        field(set, "NIMI").setAsString(QStringLiteral("Mets"));
        field(set, "PREFIKS").setAsString(QString::fromUtf8(c.prefix));
        field(set, "OMVORM").setAsString(QString::fromUtf8(c.form));
        // For -2 the field is not touched and stays null, whereas -1 is really stored; the two are
        // separate cases that end in the same error.
        if (c.type != -2) field(set, "ISIKU_TYYP").setAsInteger(c.type);
        EXPECT_EQ(postError(set), c.error ? QString::fromUtf8(c.error) : QString());
        const db::Field &type = field(set, "ISIKU_TYYP");
        // Null is mapped back to -2 so that an untouched type can be compared with the table.
        EXPECT_EQ(type.IsNull() ? -2 : type.AsInteger(), c.typeAfter);
        if (set.Editing()) set.Cancel();
    }
}

TEST_F(PartnerRules, ACompanyNeedsAnActivityCodeWhereTheCompanyAsksForIt)
{
    companySql(
        QStringLiteral("INSERT INTO EMTAKID (EMTAK_KOOD, EMTAK_NIMI) VALUES ('62011', 'Programmeerimine') "));
    companySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE) "
                              "VALUES ('PART_EMTAK_KOHUSTUSLIK', 1)"));
    // The setting has to be in the table before this call, which brings it into
    // PartnerEmtakRequired; the posts below depend on that flag.
    partners->IsPartnerEmtakRequired();
    ASSERT_TRUE(partners->PartnerEmtakRequired);
    // Asserted as a precondition, so that a company without contracts stops the test here instead
    // of failing in the cases.
    ASSERT_TRUE(dm->HasContracts);
    // Types 0 and 2 are refused without a code and type 1 is not. The last case repeats the first
    // with code 62011 and posts, so it is the missing code that was refused.
    const struct {
        int type;
        const char *code;
        bool refused;
    } cases[] = { { 0, "", true }, { 2, "", true }, { 1, "", false }, { 0, "62011", false } };
    for (const auto &c : cases) {
        db::Query &set = newPartner();
        field(set, "NIMI").setAsString(QStringLiteral("Mets"));
        field(set, "ISIKU_TYYP").setAsInteger(c.type);
        // An empty code is not assigned at all, so the field stays null as in a form where nobody
        // touched it.
        if (*c.code) field(set, "EMTAK_KOOD").setAsString(QLatin1String(c.code));
        EXPECT_EQ(postError(set), c.refused ? QStringLiteral("Partneri EMTAK määramata") : QString())
            << c.type << c.code;
        if (set.Editing()) set.Cancel();
    }
}

TEST_F(PartnerRules, ClientFlagsFollowEachOtherAndANewGroupClearsTheSubGroup)
{
    // The rule works in both directions: becoming a retail client raises KLIENT from 0 to 1, and
    // setting KLIENT to 0 takes the retail flag away.
    db::Query &set = newPartner();
    field(set, "KLIENT").setAsInteger(0);
    field(set, "JAEKLIENT").setAsInteger(1);
    EXPECT_EQ(field(set, "KLIENT").AsInteger(), 1);
    field(set, "KLIENT").setAsInteger(0);
    EXPECT_EQ(field(set, "JAEKLIENT").AsInteger(), 0);
    // A client that becomes retail stays a client.
    field(set, "KLIENT").setAsInteger(2);
    field(set, "JAEKLIENT").setAsInteger(1);
    // Just a zero is raised to 1; the 2 already there must not be overwritten.
    EXPECT_EQ(field(set, "KLIENT").AsInteger(), 2);

    field(set, "PART_SUB_KOOD").setAsString(QStringLiteral("S1"));
    field(set, "PART_SUB_NIMI").setAsString(QStringLiteral("Alamgrupp"));
    // A subgroup belongs to its group, so both its code and its name have to go when another group
    // is typed.
    field(set, "PART_G_KOOD").setText(QStringLiteral("G2"));
    EXPECT_TRUE(field(set, "PART_SUB_KOOD").IsNull());
    EXPECT_TRUE(field(set, "PART_SUB_NIMI").IsNull());
}

TEST_F(PartnerRules, BankChargesAreShownAndTypedAsWords)
{
    db::Query &set = newPartner();
    db::Field &charges = field(set, "MAKSE_PANGAKULUD");
    // A value without a word, such as 4, is shown as empty text, just like null.
    const struct {
        QVariant value;
        const char *shown;
    } shown[] = { { 1, "Kahasse" }, { 2, "Maksja" }, { 3, "Saaja" }, { 4, "" }, { QVariant(), "" } };
    for (const auto &s : shown) {
        charges.setValue(s.value);
        // The expected word goes through the same translation as the displayed one, so the check
        // does not depend on the interface language.
        EXPECT_EQ(charges.Text(), _(QString::fromUtf8(s.shown))) << s.value.toInt();
    }
    const struct {
        const char *typed;
        int before; // 0: empty
        int after; // 0: empty
    } typed[] = {
        { "Saaja", 1, 3 },
        { "Maksja", 0, 2 },
        { "Kahasse", 3, 1 },
        { "saaja", 2, 2 }, // another spelling changes nothing
        { " Saaja", 2, 2 }, // the word is compared as typed
        { "   ", 2, 0 },
    };
    // Each case first stores its starting value, with 0 standing for null, so an unknown word can
    // be seen to leave the 2 in place while blanks clear it.
    for (const auto &t : typed) {
        charges.setValue(t.before ? QVariant(t.before) : QVariant());
        charges.setText(QString::fromUtf8(t.typed));
        EXPECT_EQ(charges.IsNull() ? 0 : charges.AsInteger(), t.after) << t.typed;
    }
}

TEST_F(PartnerRules, AddressCountryCodesMustBeKnownCountries)
{
    db::Query &set = newPartner();
    // The three address fields share one rule: " lv  " is trimmed and put in capitals before the
    // country is looked up.
    for (const char *name : { "AADR_COUNTRY_CODE", "POSTAADR_COUNTRY_CODE", "ARVE_POSTAADR_COUNTRY_CODE" }) {
        db::Field &code = field(set, name);
        code.setText(QStringLiteral(" lv  "));
        EXPECT_EQ(code.AsString(), QStringLiteral("LV")) << name;
        // An unknown code has to raise; reaching the next statement is itself a failure. The
        // message quotes the text as typed, spaces included, and the field keeps its earlier LV.
        try {
            code.setText(QStringLiteral(" xx "));
            ADD_FAILURE() << name << ": an unknown country was taken";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), QStringLiteral("Tundmatu riigi kood ' xx '"));
        }
        EXPECT_EQ(code.AsString(), QStringLiteral("LV")) << name;
        // Blank text is no unknown country: it empties the field without an error.
        code.setText(QStringLiteral(" "));
        EXPECT_TRUE(code.IsNull()) << name;
    }

    // A partner without a country takes its address's.
    field(set, "NIMI").setAsString(QStringLiteral("Mets"));
    field(set, "ISIKU_TYYP").setAsInteger(0);
    // newPartner() has set EE, which would keep the address's country from being taken over.
    field(set, "RIIGI_KOOD").Clear();
    field(set, "AADR_COUNTRY_CODE").setText(QStringLiteral("fi"));
    set.Post();
    EXPECT_EQ(text(set, "RIIGI_KOOD"), QStringLiteral("FI"));
    // The name is looked up for the code filled in by the post; FI is among the countries that
    // makeCompanies() inserts.
    EXPECT_EQ(field(set, "RIIGI_NIMI").Text(), QStringLiteral("Soome"));
    EXPECT_EQ(text(set, "FULL_NAME"), QStringLiteral("Mets"));
}

TEST_F(PartnerRules, APersonsRelatedPartnersAreChosenFromTheList)
{
    ASSERT_TRUE(dm->ContactsArePartners);
    addPartner(QStringLiteral("PART_ID, NIMI, ISIKU_TYYP"), QStringLiteral("4001, 'Mari Kask', 1"));
    addPartner(QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("4002, 'Mets', 'OÜ', 0"));
    // In this link PART_ID is the company, 4002, and ISIK_ID the person, 4001, who is the current
    // row in the calls below.
    companySql(QStringLiteral("INSERT INTO PART_KONT (PK_ID, PART_ID, ISIK_ID) VALUES (1, 4002, 4001)"));
    db::Query &set = partners->quPartner;
    set.Open();
    ASSERT_TRUE(set.Locate(QStringLiteral("PART_ID"), 4001));
    // The person is the contact of one partner.
    EXPECT_EQ(field(set, "SEOTUD_PART_ARV").AsInteger(), 1);

    int partnerId = 0;
    bool openAll = false;
    // Without a ChooseRelatedPartner handler the answer is false, just as when the user cancels.
    EXPECT_FALSE(partners->ShowPersonRelatedPartners(set, &partnerId, &openAll)); // no list to choose from

    QString shownTitle;
    QStringList shownPartners;
    // The handler captures this by reference, so changing it between calls presses another button
    // in the same dialog.
    int answer = ui::mrOk;
    partners->ChooseRelatedPartner
        = [&](db::DataSet &list, const QString &title, bool allButton, bool okOpens) {
              shownTitle = title;
              EXPECT_TRUE(allButton);
              EXPECT_TRUE(okOpens);
              for (list.First(); !list.Eof(); list.Next())
                  shownPartners << text(list, "PART_NIMI");
              // Reading the titles leaves the list at its end; it goes back to the first row
              // because the current row is the one chosen by OK.
              list.First();
              return answer;
          };
    EXPECT_TRUE(partners->ShowPersonRelatedPartners(set, &partnerId, &openAll));
    EXPECT_EQ(shownTitle, QStringLiteral("Isikuga seotud partnerid"));
    EXPECT_EQ(shownPartners, QStringList { QStringLiteral("Mets OÜ") });
    EXPECT_EQ(partnerId, 4002);
    EXPECT_FALSE(openAll);
    // The answer for all partners returns the person's own number, 4001, with openAll set, instead
    // of the number of a row in the list.
    answer = ui::mrAll;
    EXPECT_TRUE(partners->ShowPersonRelatedPartners(set, &partnerId, &openAll));
    EXPECT_EQ(partnerId, 4001);
    EXPECT_TRUE(openAll);
    answer = ui::mrCancel;
    EXPECT_FALSE(partners->ShowPersonRelatedPartners(set, &partnerId, &openAll));
    // The list must not stay open after the choice, whichever way the dialog ended.
    EXPECT_FALSE(md->PartnerContacts->quKontPart.Active());
}
