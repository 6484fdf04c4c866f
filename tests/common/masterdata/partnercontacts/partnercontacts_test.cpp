/*
 * Tests the places, contact persons, contacts and related parties of a partner against a test
 * database. The fixture opens the data modules before each test, and its helpers insert places and
 * contacts by SQL where these are only background. The tests then work on the module's queries as
 * a form would: append, set or type fields, post, and compare the row with what the tables hold.
 * Several of them depend on which partner is current, and the replacement tests on whether
 * trBaasAndmed is already running when the call is made.
 */
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/masterdata/partnercontacts/partnersite.h"

namespace
{

class PartnerContacts : public PartnerDetailsSuite
{
protected:
    void SetUp() override
    {
        PartnerDetailsSuite::SetUp();
        // Opened here once for all tests of this fixture, so a test can use area() from its first
        // line.
        open();
    }
    TPartnerContactsModule &area() { return *md->PartnerContacts; }

    int addPlace(int partnerId, const QString &name)
    {
        // The key is drawn before the insert so that it can be returned; the callers need it to
        // refer to the place.
        const int id = int(db::GenId(dm->trBaasAndmed, QStringLiteral("PART_KOHT_ID_GEN")));
        exec(QStringLiteral("insert into PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI) values (%1, %2, '%3')")
                 .arg(id)
                 .arg(partnerId)
                 .arg(name));
        return id;
    }
    // The last argument goes into the statement as SQL text for PART_KOHT_ID: a key written as
    // digits, or the default null for a contact without a place.
    void addContact(int partnerId, int personId, const QString &extra = QStringLiteral("null"))
    {
        exec(QStringLiteral("insert into PART_KONT (PK_ID, PART_ID, ISIK_ID, PART_KOHT_ID) "
                            "values (next value for PK_ID_GEN, %1, %2, %3)")
                 .arg(partnerId)
                 .arg(personId)
                 .arg(extra));
    }
    // With display true this gives the text as a list shows it, with false the text an editor
    // starts from. The two can differ for the same row, as the phone and mail test shows.
    QString text(db::DataSet &ds, const char *field, bool display = true)
    {
        return ds.FieldByName(QLatin1String(field))->Text(display);
    }
};

} // namespace

// --- places ---------------------------------------------------------------------------------

TEST_F(PartnerContacts, ANewPlaceBelongsToTheCurrentPartnerAndShowsItsCountry)
{
    const int partner = addPartner(QStringLiteral("Kask"));
    showPartner(partner);
    db::Query &places = area().quPartneriKoht;
    places.Open();
    EXPECT_TRUE(places.IsEmpty());

    places.Append();
    // The row takes the current partner on Append, before anything is entered.
    EXPECT_EQ(places.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), partner);
    EXPECT_EQ(places.FieldByName(QStringLiteral("TOLLITSOONIS"))->AsInteger(), 0);
    // The refused Post leaves the new row open, so the lines below complete the same row rather
    // than starting another.
    EXPECT_THROW(places.Post(), db::DbError); // a place needs its name
    places.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Tartu ladu"));
    places.FieldByName(QStringLiteral("RIIGI_KOOD"))->setText(QStringLiteral("EE"));
    // Typed country codes are trimmed and put in capitals: " fi " ends up as "FI".
    places.FieldByName(QStringLiteral("AADR_COUNTRY_CODE"))->setText(QStringLiteral(" fi "));
    // Typed dates are read as day, month, year, so this is the first of February.
    places.FieldByName(QStringLiteral("KMREG_KUUP"))->setText(QStringLiteral("1.2.2024"));
    places.Post();

    const int id = places.FieldByName(QStringLiteral("PART_KOHT_ID"))->AsInteger();
    EXPECT_GT(id, 0);
    EXPECT_EQ(text(places, "RIIGI_NIMI"), QStringLiteral("Eesti"));
    EXPECT_EQ(places.FieldByName(QStringLiteral("AADR_COUNTRY_CODE"))->AsString(), QStringLiteral("FI"));
    EXPECT_EQ(
        value(QStringLiteral("select PART_ID from PARTNER_KOHT where PART_KOHT_ID = %1").arg(id)).toInt(),
        partner);
    EXPECT_EQ(
        value(QStringLiteral("select KMREG_KUUP from PARTNER_KOHT where PART_KOHT_ID = %1").arg(id)).toDate(),
        QDate(2024, 2, 1));
    // An unknown country code is refused while typing, by setText itself, whereas the missing name
    // was only noticed on Post.
    EXPECT_THROW(places.FieldByName(QStringLiteral("POSTAADR_COUNTRY_CODE"))->setText(QStringLiteral("XX")),
        EAppError);
}

TEST_F(PartnerContacts, APlaceChangePostsThePartnerBeingEditedFirst)
{
    const int partner = addPartner(QStringLiteral("Saar"));
    showPartner(partner);
    db::Query &partners = md->Partners->quPartner;
    db::Query &places = area().quPartneriKoht;
    places.Open();

    partners.Edit();
    // The change to the partner is deliberately left unposted, so only the Append on the places
    // can bring it into the database.
    partners.FieldByName(QStringLiteral("KOMMENT"))->setAsString(QStringLiteral("uus märkus"));
    places.Append();
    // Starting a place row has saved the partner and ended its editing; the comment text is
    // already readable by SQL although the place itself is cancelled afterwards.
    EXPECT_EQ(partners.State(), db::DataSetState::Browse);
    EXPECT_EQ(value(QStringLiteral("select KOMMENT from PARTNER where PART_ID = %1").arg(partner)).toString(),
        QStringLiteral("uus märkus"));
    places.Cancel();
}

TEST_F(PartnerContacts, ThePlacesOpenTheAgentLookupOnTheirTransactionAndCloseItWithoutThePartners)
{
    db::Query &agents = md->Partners->quAgentLU;
    db::Query &places = area().quPartneriKoht;
    db::Transaction own(&dm->dbFirma);
    // Without a master nothing supplies PART_ID, so it is set by hand below. The value -1 is no
    // partner's key; only the opening itself matters here.
    places.setMaster(nullptr);
    places.setTransaction(&own);
    places.ParamByName(QStringLiteral("PART_ID")).setAsInteger(-1);
    places.Open();
    EXPECT_TRUE(agents.Active());
    // The lookup has to run on the transaction of the places, not on the one it would use with the
    // partners.
    EXPECT_EQ(agents.transaction(), &own);
    places.Close();
    EXPECT_FALSE(agents.Active());

    // With the partners open the lookup stays.
    showPartner(addPartner(QStringLiteral("Mänd")));
    places.Open();
    places.Close();
    // The partner set still needs the agent lookup, so closing the places must not take it away.
    EXPECT_TRUE(agents.Active());
}

// Replacing moves every reference to the new place before the old one goes;
// deleting moves none, and a place still referenced then stays.
TEST_F(PartnerContacts, ReplacingAPlaceMovesItsReferencesAndDeletingLeavesThem)
{
    ui::ScriptedScope boxes;
    const int partner = addPartner(QStringLiteral("Kuusk"));
    const int person = addPartner(QStringLiteral("Juhan Juurikas"), 1);
    const int oldPlace = addPlace(partner, QStringLiteral("Vana"));
    const int newPlace = addPlace(partner, QStringLiteral("Uus"));
    const int spare = addPlace(partner, QStringLiteral("Varu"));
    // Four tables are made to refer to the old place: documents, own warehouses, web shop orders
    // and contacts. If one of them were not moved, its reference would still point to the old key.
    exec(QStringLiteral("insert into L_DOK_HEAD (L_DOK_HEAD_ID, VERSIOON, PART_KOHT_ID) values (1, 1, %1)")
             .arg(oldPlace));
    exec(
        QStringLiteral("insert into OMA_LADU (OMA_LADU_ID, NIMI, REALIS_PART_KOHT_ID) values (1, 'Ladu', %1)")
            .arg(oldPlace));
    exec(QStringLiteral("insert into W_ORDER_HEAD values (1, %1)").arg(oldPlace));
    addContact(partner, person, QString::number(oldPlace));
    // The order table is among those checked below, so the test insists on the setting that goes
    // with it.
    ASSERT_TRUE(dm->HasWebShopOrders);

    EXPECT_TRUE(area().ReplaceOrDeletePartnerPlace(partner, oldPlace, dm->trBaasAndmed, newPlace));
    EXPECT_TRUE(dm->trBaasAndmed.InTransaction()); // the caller's, left to it
    // Each statement reads without a condition, which works because this test puts just one row
    // into each of these tables.
    for (const char *sql :
        { "select PART_KOHT_ID from L_DOK_HEAD", "select REALIS_PART_KOHT_ID from OMA_LADU",
            "select PART_KOHT_ID from W_ORDER_HEAD", "select PART_KOHT_ID from PART_KONT" })
        EXPECT_EQ(value(QLatin1String(sql)).toInt(), newPlace) << sql;
    EXPECT_EQ(
        value(QStringLiteral("select PART_KOHT_ID from PART_KONT where PART_ID = %1").arg(partner)).toInt(),
        newPlace);
    EXPECT_EQ(value(QStringLiteral("select count(*) from PARTNER_KOHT where PART_KOHT_ID = %1").arg(oldPlace))
                  .toInt(),
        0);

    // Deleting the referenced place is refused by the database and shown.
    EXPECT_FALSE(area().ReplaceOrDeletePartnerPlace(partner, newPlace, dm->trBaasAndmed, 0));
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Tegevuskoha kustutamine"));
    EXPECT_EQ(boxes->last().kind, ui::mtError);
    EXPECT_TRUE(boxes->last().text.startsWith(QStringLiteral("Tekkis viga:\n")))
        << boxes->last().text.toStdString();
    // The refusal must leave the place where it was, and the same transaction has to remain usable
    // for the steps that follow.
    EXPECT_EQ(value(QStringLiteral("select count(*) from PARTNER_KOHT where PART_KOHT_ID = %1").arg(newPlace))
                  .toInt(),
        1);

    // An unreferenced place goes without touching anything else.
    EXPECT_TRUE(area().ReplaceOrDeletePartnerPlace(partner, spare, dm->trBaasAndmed, -1));
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from PARTNER_KOHT where PART_KOHT_ID = %1").arg(spare)).toInt(),
        0);
    // Deleting the spare place must not have changed the document, which still points to newPlace.
    EXPECT_EQ(value(QStringLiteral("select PART_KOHT_ID from L_DOK_HEAD where L_DOK_HEAD_ID = 1")).toInt(),
        newPlace);

    // Nothing to do.
    EXPECT_TRUE(area().ReplaceOrDeletePartnerPlace(partner, 0, dm->trBaasAndmed, newPlace));
    // Replacing a place by itself has to end before the deletion step, which would otherwise
    // remove the very place that the references point to.
    EXPECT_TRUE(area().ReplaceOrDeletePartnerPlace(partner, newPlace, dm->trBaasAndmed, newPlace));
    // Still the one message of the refused deletion, so neither of these two calls reported
    // anything.
    EXPECT_EQ(boxes->messages().size(), 1u);
}

// A replacement refused half way leaves no moved reference behind in the
// caller's transaction; one started here is committed when it succeeds.
TEST_F(PartnerContacts, AFailedReplacementMovesNothingAndASuccessfulOneIsCommitted)
{
    ui::ScriptedScope boxes;
    const int partner = addPartner(QStringLiteral("Vaher"));
    const int person = addPartner(QStringLiteral("Mari Mets"), 1);
    const int place = addPlace(partner, QStringLiteral("Pood"));
    exec(QStringLiteral("insert into L_DOK_HEAD (L_DOK_HEAD_ID, VERSIOON, PART_KOHT_ID) values (2, 1, %1)")
             .arg(place));
    exec(
        QStringLiteral("insert into OMA_LADU (OMA_LADU_ID, NIMI, REALIS_PART_KOHT_ID) values (2, 'Ladu', %1)")
            .arg(place));
    addContact(partner, person, QString::number(place));

    // The own warehouses refuse a place that is not there, after the
    // documents were moved.
    EXPECT_FALSE(area().ReplaceOrDeletePartnerPlace(partner, place, dm->trBaasAndmed, 999999));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Tegevuskoha asendamine"));
    // Reading the old key again shows that the document's move was undone, not merely that the
    // warehouse was left alone.
    EXPECT_EQ(
        value(QStringLiteral("select PART_KOHT_ID from L_DOK_HEAD where L_DOK_HEAD_ID = 2")).toInt(), place);
    EXPECT_EQ(value(QStringLiteral("select REALIS_PART_KOHT_ID from OMA_LADU where OMA_LADU_ID = 2")).toInt(),
        place);

    // Committed, so that a transaction of its own sees the rows.
    const int target = addPlace(partner, QStringLiteral("Uus pood"));
    // After this no transaction is running, so the next call has to start one itself and is then
    // responsible for committing it.
    dm->trBaasAndmed.Commit();
    EXPECT_TRUE(area().ReplaceOrDeletePartnerPlace(partner, place, dm->trBaasAndmed, target));
    EXPECT_TRUE(dm->trBaasAndmed.InTransaction()); // committed retaining
    // Read outside trBaasAndmed, because that transaction would see its own changes even if they
    // had never been committed.
    const auto committed = testsupport::selectRows(
        dm->dbFirma, QStringLiteral("select PART_KOHT_ID from L_DOK_HEAD where L_DOK_HEAD_ID = 2"));
    ASSERT_EQ(committed.size(), 1);
    EXPECT_EQ(committed.first().value(0).toInt(), target);
}

// --- persons and contacts -------------------------------------------------------------------

TEST_F(PartnerContacts, ANewContactPersonIsAPrivatePersonOfTheUsersAgentAndBecomesAPartner)
{
    const int agent = addPartner(QStringLiteral("Agent Smith"));
    // A new person takes its agent from these two values, so they are set before the Append.
    md->Partners->CurrentAgentId = agent;
    md->Partners->CurrentAgentName = QStringLiteral("Agent Smith");
    ASSERT_TRUE(dm->ContactsArePartners);
    // A step of 0 reads the generator without advancing it. A later key above this value must have
    // been drawn from the partner generator.
    const int lastPartnerKey = int(db::GenId(dm->trBaasAndmed, QStringLiteral("PART_ID_GEN"), 0));

    db::Query &persons = md->PartnerContacts->quKontIsikud;
    persons.Open();
    persons.Append();
    EXPECT_EQ(persons.FieldByName(QStringLiteral("ISIKU_TYYP"))->AsInteger(), 1);
    EXPECT_EQ(persons.FieldByName(QStringLiteral("AGENT_ID"))->AsInteger(), agent);
    EXPECT_EQ(text(persons, "AGENT_NIMI"), QStringLiteral("Agent Smith"));
    persons.FieldByName(QStringLiteral("EESNIMI"))->setAsString(QStringLiteral("Mari"));
    persons.FieldByName(QStringLiteral("PERENIMI"))->setAsString(QStringLiteral("Maasikas"));
    persons.FieldByName(QStringLiteral("ISIKUKOOD"))->setAsString(QStringLiteral("49001010000"));
    // The person stays in insert state after the refusal, so adding the country is enough for the
    // second Post.
    EXPECT_THROW(persons.Post(), db::DbError); // the country is required
    persons.FieldByName(QStringLiteral("RIIGI_KOOD"))->setText(QStringLiteral("EE"));
    persons.Post();

    const int id = persons.FieldByName(QStringLiteral("ISIK_ID"))->AsInteger();
    EXPECT_GT(id, lastPartnerKey); // a partner key
    EXPECT_EQ(text(persons, "KOGUNIMI"), QStringLiteral("Mari Maasikas"));
    // The person must also exist as a partner row under the same key, with the first and last name
    // joined by a space as NIMI and the personal code as REGNR.
    const auto partner = rows(
        QStringLiteral("select NIMI, FULL_NAME, REGNR, ISIKU_TYYP, AGENT_ID from PARTNER where PART_ID = %1")
            .arg(id));
    ASSERT_EQ(partner.size(), 1);
    EXPECT_EQ(partner[0][0].toString(), QStringLiteral("Mari Maasikas"));
    EXPECT_EQ(partner[0][2].toString(), QStringLiteral("49001010000"));
    EXPECT_EQ(partner[0][3].toInt(), 1);
    EXPECT_EQ(partner[0][4].toInt(), agent);

    // A new last name renames the private person.
    persons.Edit();
    // Only the last name is changed; the full name has to follow on Post.
    persons.FieldByName(QStringLiteral("PERENIMI"))->setAsString(QStringLiteral("Mustikas"));
    persons.Post();
    EXPECT_EQ(text(persons, "KOGUNIMI"), QStringLiteral("Mari Mustikas"));

    db::Query &name = md->PartnerContacts->quKontNimiLU;
    // This lookup is a query of its own, so it shows the new name only if the change has reached
    // the database.
    name.ParamByName(QStringLiteral("ISIK_ID")).setAsInteger(id);
    name.Open();
    EXPECT_EQ(name.FieldByName(QStringLiteral("KOGUNIMI"))->AsString(), QStringLiteral("Mari Mustikas"));
}

TEST_F(PartnerContacts, AContactOfThePartnerShowsThePersonsOwnPhoneAndMailWhereItHasNone)
{
    const int partner = addPartner(QStringLiteral("Tamm"));
    const int person = addPartner(QStringLiteral("Jaan Tamm"), 1);
    const int place = addPlace(partner, QStringLiteral("Kontor"));
    // The person gets a phone and a mail address, and the contact below only a phone. That gives
    // one field where both have a value and one where only the person does.
    exec(QStringLiteral("update PARTNER set TEL = '555', E_POST = 'jaan@example.ee' where PART_ID = %1")
             .arg(person));
    showPartner(partner);

    db::Query &contacts = area().quPartKont;
    contacts.Open();
    contacts.Append();
    EXPECT_EQ(contacts.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), partner);
    EXPECT_EQ(contacts.FieldByName(QStringLiteral("ON_ESINDUSOIGUS"))->AsInteger(), 0);
    EXPECT_EQ(contacts.FieldByName(QStringLiteral("ON_TELL_OIGUS"))->AsInteger(), 1);
    // The key is entered as text, the way a lookup field receives it, and the names belonging to
    // the keys are checked after the save.
    contacts.FieldByName(QStringLiteral("ISIK_ID"))->setText(QString::number(person));
    contacts.FieldByName(QStringLiteral("PART_KOHT_ID"))->setText(QString::number(place));
    contacts.FieldByName(QStringLiteral("AMET"))->setAsString(QStringLiteral("juhataja"));
    contacts.FieldByName(QStringLiteral("TEL"))->setAsString(QStringLiteral("777"));
    contacts.Post();
    EXPECT_GT(contacts.FieldByName(QStringLiteral("PK_ID"))->AsInteger(), 0);
    EXPECT_EQ(text(contacts, "ISIK_NIMI"), QStringLiteral("Jaan Tamm"));
    EXPECT_EQ(text(contacts, "PART_KOHT_NIMI"), QStringLiteral("Kontor"));

    // TEL shows the contact's 777 in both modes and never the person's 555. E_POST is empty in the
    // contact, so a list shows the person's address while an editor starts empty and does not
    // present that address as the contact's own.
    const struct {
        const char *field;
        bool display;
        const char *shown;
    } cases[] = {
        { "TEL", true, "777" }, // the link's own
        { "TEL", false, "777" }, { "E_POST", true, "jaan@example.ee" }, // the person's, in a list
        { "E_POST", false, "" }, // not in an editor
        { "TEL2", true, "" }, // neither has one
    };
    for (const auto &c : cases)
        EXPECT_EQ(text(contacts, c.field, c.display), QLatin1String(c.shown)) << c.field << " " << c.display;
}

TEST_F(PartnerContacts, APartnerIsNotItsOwnContactWhereContactsArePartners)
{
    const int partner = addPartner(QStringLiteral("Pärn"));
    showPartner(partner);
    db::Query &contacts = area().quPartKont;
    contacts.Open();

    contacts.Append();
    contacts.FieldByName(QStringLiteral("ISIK_ID"))->setAsInteger(partner);
    try {
        contacts.Post();
        // FAIL leaves the test at once, so the checks below run only after the expected error.
        FAIL() << "saved";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Partnerit ei saa iseenda kontaktisikuks määrata"));
    }
    // The refused row is still open for input and has to be cancelled before the next Append.
    EXPECT_EQ(contacts.State(), db::DataSetState::Insert);
    contacts.Cancel();

    // Where persons are a register of their own, the same numbers name two
    // different things.
    dm->ContactsArePartners = false;
    contacts.Append();
    // The same key that was refused above is now accepted, so the check depends on this setting
    // and not on the numbers alone.
    contacts.FieldByName(QStringLiteral("ISIK_ID"))->setAsInteger(partner);
    EXPECT_NO_THROW(contacts.Post());
}

TEST_F(PartnerContacts, ThePartnersOfAContactPersonWithTheirPlaces)
{
    const int first = addPartner(QStringLiteral("Aas"));
    const int second = addPartner(QStringLiteral("Buss"));
    const int other = addPartner(QStringLiteral("Cello"));
    const int person = addPartner(QStringLiteral("Mari Kask"), 1);
    // A second person with a partner of its own. If the list ignored its ISIK_ID parameter,
    // "Cello" would turn up in it.
    const int stranger = addPartner(QStringLiteral("Jüri Kuusk"), 1);
    const int place = addPlace(second, QStringLiteral("Ladu 2"));
    addContact(first, person);
    addContact(second, person, QString::number(place));
    addContact(other, stranger);

    db::Query &persons = area().quKontIsikud;
    persons.Open();
    ASSERT_TRUE(persons.Locate(QStringLiteral("ISIK_ID"), person));
    db::Query &partners = area().quKontPart;
    // The parameter decides whose partners are read, so it is set before the query opens.
    partners.ParamByName(QStringLiteral("ISIK_ID")).setAsInteger(person);
    partners.Open();
    QStringList shown;
    for (partners.First(); !partners.Eof(); partners.Next())
        shown << text(partners, "PART_NIMI") + QLatin1Char('/') + text(partners, "PART_KOHT_NIMI");
    // Aas has no place and ends in a bare slash; Buss shows the place given to its contact.
    EXPECT_EQ(shown, (QStringList { QStringLiteral("Aas/"), QStringLiteral("Buss/Ladu 2") }));

    // The person list takes the list of its person's partners with it.
    persons.Close();
    EXPECT_FALSE(partners.Active());
}

// --- related parties ------------------------------------------------------------------------

TEST_F(PartnerContacts, ARelatedPartyWithItsKindPeriodAndShare)
{
    const int parent = addPartner(QStringLiteral("Emafirma"));
    const int daughter = addPartner(QStringLiteral("Tütar"));
    // This relation is inserted by SQL before the query opens, so the list holds one row that did
    // not come through the form.
    exec(QStringLiteral("insert into PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID) "
                        "values (next value for GEN_PART_SEOTUS_ID, %1, 1)")
             .arg(parent));

    db::Query &relations = area().quSeotudPartnerid;
    relations.Open();
    relations.Append();
    relations.FieldByName(QStringLiteral("PART_ID"))->setAsInteger(daughter);
    relations.FieldByName(QStringLiteral("SEOTUD_ALATES"))->setText(QStringLiteral("1.3.2023"));
    // A typed share may be a calculation with a decimal comma: 12,5*4 is stored as 50 and shown as
    // "50,00".
    relations.FieldByName(QStringLiteral("OSALUSE_MAAR"))->setText(QStringLiteral("12,5*4"));
    // The row keeps its typed date and share after the refusal, and setting the kind lets the same
    // row through.
    EXPECT_THROW(relations.Post(), db::DbError); // the kind is required
    relations.FieldByName(QStringLiteral("SEOTUSELIIK_ID"))->setAsInteger(2);
    relations.Post();

    EXPECT_GT(relations.FieldByName(QStringLiteral("PART_SEOTUS_ID"))->AsInteger(), 0);
    EXPECT_EQ(text(relations, "PART_NIMI"), QStringLiteral("Tütar"));
    EXPECT_EQ(text(relations, "SEOTUSELIIK_NIMI"), QStringLiteral("Tütarettevõtja"));
    EXPECT_EQ(relations.FieldByName(QStringLiteral("SEOTUD_ALATES"))->AsDate(), QDate(2023, 3, 1));
    EXPECT_DOUBLE_EQ(relations.FieldByName(QStringLiteral("OSALUSE_MAAR"))->AsFloat(), 50);
    EXPECT_EQ(text(relations, "OSALUSE_MAAR"), QStringLiteral("50,00"));

    // Read again: by partner name.
    relations.Close();
    // Opening again reads the rows from the database, including the one just posted, so both names
    // and kinds come from the query and not from the edited row.
    relations.Open();
    QStringList shown;
    for (relations.First(); !relations.Eof(); relations.Next())
        shown << text(relations, "PART_NIMI") + QLatin1Char('/') + text(relations, "SEOTUSELIIK_NIMI");
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("Emafirma/Emaettevõtja"), QStringLiteral("Tütar/Tütarettevõtja") }));
}
