/*
 * Drives the data sets of the warehouse module against a real company database: warehouses, the
 * storage places and quantities of articles, the document searches and stock count acts. A test
 * inserts its rows with companySql, works on the sets reached through wh(), and checks cursor,
 * field texts and message boxes. Where stored data matters, it commits the transaction the set
 * belongs to and reads the tables with value() or rows(). Rows outlive a test, so the warehouse
 * keys are divided: 11 to 15 and 19 for the first test, 16 and 17 for the second, 18 for the
 * third, and 21 to 26 for the rest.
 */
#include "common/dbcore/params.h"
#include "common/masterdata/warehouses.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/masterdata/warehouses/stocksite.h"

namespace
{

// Adds helpers for the storage places. Except for openPlaces they work on the current row of
// quArtLaoKohad, so openPlaces has to come first and onPlace has to succeed before placeCode or
// mainFlag says anything about a given place.
class Warehouses : public StockSuite
{
protected:
    TWarehousesModule &wh() { return *md->Warehouses; }

    // The places of one article, through a master that stands on it.
    void openPlaces(db::Query &article, const char *artId)
    {
        article.setSQL(
            QStringLiteral("select ART_ID from ARTIKKEL where ART_ID = '%1'").arg(QLatin1String(artId)));
        // The master is opened before the detail, so that it already stands on its article when
        // the places are read.
        article.Open();
        // The set is given the address of the caller's query, so that query has to stay alive for
        // as long as the places are used.
        wh().quArtLaoKohad.setMaster(&article);
        wh().quArtLaoKohad.Open();
    }
    // Moves the cursor as well as answering. Callers wrap it in ASSERT_TRUE, because after a miss
    // the next Edit or Delete would hit some other place.
    bool onPlace(const char *code)
    {
        return wh().quArtLaoKohad.Locate(QStringLiteral("LAOKOHT_KOOD"), QLatin1String(code));
    }
    QString placeCode() { return wh().quArtLaoKohad.FieldByName(QStringLiteral("LAOKOHT_KOOD"))->AsString(); }
    // 1 marks the main place, 0 an extra one.
    int mainFlag() { return wh().quArtLaoKohad.FieldByName(QStringLiteral("POHIKOHT"))->AsInteger(); }
};

} // namespace

// For each table that can refer to a warehouse, the delete must end in one message box and
// db::Abort, while the warehouse, the row that uses it and earlier unsaved work all survive.
TEST_F(Warehouses, AWarehouseInUseIsKeptByTheDatabaseWithItsMessageAndNothingElseIsLost)
{
    // Cash desk 101 and price list 101 are there for case 15, whose cash register row names both.
    companySql(QStringLiteral("INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (101, 'Kassa')"));
    companySql(QStringLiteral("INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (101, 'Jaehind', 'EUR')"));
    // Cases 14 and 19 expect the same message from two different places: one names the warehouse
    // in SIHT_LADU of a document row, the other in LAHTE_LADU of a document head.
    const struct {
        // Also goes into the names, so case 11 works with 'Ladu 11' and 'Uus 11' and its counts
        // cannot mix with those of another case.
        int warehouse;
        const char *use; // the row that holds the warehouse
        const char *message; // what the database says about it
    } cases[] = {
        { 11, "INSERT INTO ART_LAOKOHAD VALUES (1101, 'KRUVI', 11, 'R1', 1)", "on artiklite asukohti" },
        { 12,
            "INSERT INTO ART_LADU_KOGUS (ART_LADU_KOGUS_ID, ART_ID, OMA_LADU_ID, MIN_KOGUS) "
            "VALUES (1201, 'KRUVI', 12, 5)",
            "miinimum- ja ostukoguseid" },
        { 13, "INSERT INTO INV_PAIS (INV_PAIS_ID, OMA_LADU_ID, INV_NIMI) VALUES (1301, 13, 'Aasta lõpp')",
            "on inventuure" },
        { 14,
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, SIHT_LADU, KOGUS) "
            "VALUES (1401, 1400, 'KRUVI', 14, 3)",
            "on laodokumentidel" },
        { 19, "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, VERSIOON, LAHTE_LADU) VALUES (1900, 19, 1, 19)",
            "on laodokumentidel" },
        { 15,
            "INSERT INTO KASSAAPARAADID (KASSA_AP_KOOD, KASSA_ID, OMA_LADU_ID, HK_ID, VAL_KOOD, "
            "YMARDUSTAPSUS, YMARDUSTAPSUSSULA, TEHLIIK_MYYK, LAEK_TEHLIIK) "
            "VALUES ('K15', 101, 15, 101, 'EUR', 0.01, 0.05, 'KMYYK', 'KLAEK')",
            "on kassaaparaadi ladu" },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.message);
        // The warehouse has to exist before the row that refers to it.
        companySql(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (%1, 'Ladu %1')")
                       .arg(c.warehouse));
        companySql(QString::fromUtf8(c.use));

        db::Query &laod = wh().quOmaLaod;
        laod.Open();
        // An unsaved change of the same transaction, made before the refused delete.
        laod.Append();
        laod.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Uus %1").arg(c.warehouse));
        laod.Post();
        // Append left the cursor on the new row, so it is moved back to the warehouse to be
        // deleted. The count taken next includes the new row.
        ASSERT_TRUE(laod.Locate(QStringLiteral("OMA_LADU_ID"), c.warehouse));
        const int count = laod.RecordCount();

        // Opened anew in each round, so that the single message expected below is the one of this
        // case.
        ui::ScriptedScope boxes;
        // The caller gets db::Abort rather than db::DbError, since the user has already been told
        // through the box. The next test covers errors that do pass through as DbError.
        EXPECT_THROW(laod.Delete(), db::Abort);
        // An assertion and not an expectation, because last() below needs a message to return.
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_TRUE(boxes->last().text.startsWith(QStringLiteral("Viga: ")))
            << boxes->last().text.toStdString();
        EXPECT_TRUE(boxes->last().text.contains(QString::fromUtf8(c.message)))
            << boxes->last().text.toStdString();
        // The database's text alone, without the exception's name or the
        // place in the trigger.
        EXPECT_FALSE(boxes->last().text.contains(QLatin1String("E_OMA_LADU_KASUTUSEL")));
        EXPECT_FALSE(boxes->last().text.contains(QLatin1String("At trigger")));
        // The refused row is still in the set and the cursor still stands on it.
        EXPECT_EQ(laod.RecordCount(), count);
        EXPECT_EQ(laod.FieldByName(QStringLiteral("OMA_LADU_ID"))->AsInteger(), c.warehouse);

        // Committing, not rolling back, shows that the transaction outlived the refusal. Had the
        // refusal undone all of it, the 'Uus' row would be missing below.
        dm->trBaasAndmed.Commit();
        EXPECT_EQ(
            value(QStringLiteral("select count(*) from OMA_LADU where OMA_LADU_ID = %1").arg(c.warehouse)),
            1);
        EXPECT_EQ(
            value(QStringLiteral("select count(*) from OMA_LADU where NIMI = 'Uus %1'").arg(c.warehouse)), 1);
    }
    // The place that held warehouse 11 must still be there too; a delete that took dependent rows
    // along would have removed it.
    EXPECT_EQ(value(QStringLiteral("select count(*) from ART_LAOKOHAD where ART_LAOKOHAD_ID = 1101")), 1);
}

// The counterpart of the refusal: a free warehouse is deleted without any box, and a failure of
// another kind reaches the caller unchanged, also without a box.
TEST_F(Warehouses, AnUnusedWarehouseGoesAndOtherErrorsAreNotSwallowed)
{
    companySql(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, AADR) VALUES (16, 'Tühi', 'Tee 1')"));
    db::Query &laod = wh().quOmaLaod;
    db::Query &lookup = wh().quluSihtLadu;
    // The lookup is opened while warehouse 16 still exists. Finding it first and missing it after
    // the delete proves that the list was read again.
    lookup.Open();
    laod.Open();
    ASSERT_TRUE(lookup.Locate(QStringLiteral("OMA_LADU_ID"), 16));
    // Name and address are joined with " - " into one text for the list.
    EXPECT_EQ(lookup.FieldByName(QStringLiteral("LIST_FIELD"))->AsString(), QStringLiteral("Tühi - Tee 1"));

    ui::ScriptedScope boxes;
    ASSERT_TRUE(laod.Locate(QStringLiteral("OMA_LADU_ID"), 16));
    laod.Delete();
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_FALSE(lookup.Locate(QStringLiteral("OMA_LADU_ID"), 16)); // read again after the delete

    // An error that is not the database's own refusal reaches the caller as it is.
    companySql(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (17, 'Teine')"));
    // Warehouse 17 was inserted after the set had been opened, so the set is read again to find
    // it.
    laod.Close();
    laod.Open();
    ASSERT_TRUE(laod.Locate(QStringLiteral("OMA_LADU_ID"), 17));
    // The statement names another table than OMA_LADU, so the delete fails for a reason that has
    // nothing to do with the warehouse being in use.
    laod.Update.DeleteSQL
        = QStringLiteral("delete from OMA_LADU_PUUDUB where OMA_LADU_ID = :OLD_OMA_LADU_ID");
    EXPECT_THROW(laod.Delete(), db::DbError);
    EXPECT_TRUE(boxes->shown().empty());
    // The failed delete must not drop the row from the set either.
    EXPECT_TRUE(laod.Locate(QStringLiteral("OMA_LADU_ID"), 17));
    // The test commits nothing itself, so warehouses 16 and 17 may still be there for later tests;
    // keep those keys out of other tests.
    dm->trBaasAndmed.Rollback();
}

TEST_F(Warehouses, NewWarehouseTakesItsKeyOnPostAndTheLookupListsOwnWarehousesFirst)
{
    // The name starts with AAA so that order by name alone would put this warehouse before 'ABC
    // pood'. It comes last in the lookup because of its partner, which makes the check with Last()
    // below meaningful.
    companySql(QStringLiteral(
        "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, REALIS_PART_ID, REALIS_PART_KOHT_ID, MM_KOOD) "
        "VALUES (18, 'AAA konsignatsioon', 501, 551, 'LINN')"));
    db::Query &laod = wh().quOmaLaod;
    db::Query &lookup = wh().quluSihtLadu;
    lookup.Open();
    laod.Open();
    ASSERT_TRUE(laod.Locate(QStringLiteral("OMA_LADU_ID"), 18));
    // The warehouse row holds just the keys 501, 551 and LINN; the names come from the rows seeded
    // for the suite.
    EXPECT_EQ(laod.FieldByName(QStringLiteral("REALIS_PART_NIMI"))->AsString(), QStringLiteral("Kask"));
    EXPECT_EQ(
        laod.FieldByName(QStringLiteral("REALIS_PART_KOHT_NIMI"))->AsString(), QStringLiteral("Kase pood"));
    EXPECT_EQ(laod.FieldByName(QStringLiteral("MM_NIMI"))->AsString(), QStringLiteral("Linna müügimaks"));
    EXPECT_FALSE(laod.FieldByName(QStringLiteral("REALIS_PART_NIMI"))->ReadOnly);

    laod.Append();
    EXPECT_THROW(laod.Post(), db::DbError); // the name is required
    // The refused Post leaves the new row in editing, so the name can be filled in and posted
    // without another Append.
    laod.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("ABC pood"));
    laod.Post();
    // The test gives no key; it is read back from the set once Post has succeeded.
    const int id = laod.FieldByName(QStringLiteral("OMA_LADU_ID"))->AsInteger();
    EXPECT_GT(id, 0);

    // The lookup was read again: own warehouses by name, the consignment one last.
    ASSERT_TRUE(lookup.Locate(QStringLiteral("OMA_LADU_ID"), id));
    lookup.Last();
    EXPECT_EQ(lookup.FieldByName(QStringLiteral("OMA_LADU_ID"))->AsInteger(), 18);
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(value(QStringLiteral("select NIMI from OMA_LADU where OMA_LADU_ID = %1").arg(id)),
        QStringLiteral("ABC pood"));
}

// Covers the mark on new places and how it moves. The database clears the old mark by itself, so
// the set has to be read again after Post to show both rows correctly.
TEST_F(Warehouses, TheFirstPlaceIsTheMainPlaceAndMarkingAnotherClearsTheFormer)
{
    companySql(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (21, 'Põhiladu')"));
    companySql(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (22, 'Kõrvalladu')"));
    db::Query article(&dm->dbFirma, &dm->trBaasAndmed);
    openPlaces(article, "MUTTER");
    db::Query &places = wh().quArtLaoKohad;
    // Returns the mark as it stands before Post, which is what the set proposes for the new row
    // and not what the database made of it.
    const auto addPlace = [&](int warehouse, const char *code) {
        places.Append();
        places.FieldByName(QStringLiteral("OMA_LADU_ID"))->setAsInteger(warehouse);
        // setText takes the value the way a user types it, and the blanks around " A-01 " are gone
        // when the code is read back.
        places.FieldByName(QStringLiteral("LAOKOHT_KOOD"))->setText(QString::fromLatin1(code));
        const int mark = mainFlag();
        places.Post();
        return mark;
    };
    EXPECT_EQ(addPlace(21, " A-01 "), 1);
    // addPlace does not set the article; it comes from the master query.
    EXPECT_EQ(places.FieldByName(QStringLiteral("ART_ID"))->AsString(), QStringLiteral("MUTTER"));
    EXPECT_EQ(placeCode(), QStringLiteral("A-01"));
    EXPECT_EQ(addPlace(21, "A-02"), 0);
    // B-01 is the first place in warehouse 22 and still gets 0, because the article already has
    // places in warehouse 21.
    EXPECT_EQ(addPlace(22, "B-01"), 0);

    // The user marks the second place: the database clears the first one's
    // mark, and the set shows it standing on the marked place.
    ASSERT_TRUE(onPlace("A-02"));
    places.Edit();
    // The mark is typed and shown as a word: "jah" is stored as 1, and a 0 reads "Ei" below.
    places.FieldByName(QStringLiteral("POHIKOHT"))->setText(QStringLiteral("jah"));
    places.Post();
    EXPECT_EQ(placeCode(), QStringLiteral("A-02"));
    EXPECT_EQ(mainFlag(), 1);
    // The test did not edit A-01 itself, so the 0 found here is the database's change, seen
    // through the set.
    ASSERT_TRUE(onPlace("A-01"));
    EXPECT_EQ(mainFlag(), 0);
    EXPECT_EQ(places.FieldByName(QStringLiteral("POHIKOHT"))->Text(), QStringLiteral("Ei"));
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(value(QStringLiteral("select LAOKOHT_KOOD from ART_LAOKOHAD where ART_ID = 'MUTTER' and "
                                   "OMA_LADU_ID = 21 and POHIKOHT = 1")),
        QStringLiteral("A-02"));
}

// A main place is refused while its warehouse has extra places for the article. The refusal is an
// EAppError with its own text, not a database error.
TEST_F(Warehouses, AMainPlaceGoesOnlyAfterTheExtraPlacesOfItsWarehouse)
{
    companySql(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (23, 'Ladu 23')"));
    companySql(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (24, 'Ladu 24')"));
    // Inserted directly, so that the marks are fixed: warehouse 23 has main place P1 and extra
    // place P2, warehouse 24 has Q1 alone.
    companySql(QStringLiteral("INSERT INTO ART_LAOKOHAD VALUES (2301, 'SEIB', 23, 'P1', 1)"));
    companySql(QStringLiteral("INSERT INTO ART_LAOKOHAD VALUES (2302, 'SEIB', 23, 'P2', 0)"));
    companySql(QStringLiteral("INSERT INTO ART_LAOKOHAD VALUES (2401, 'SEIB', 24, 'Q1', 1)"));
    db::Query article(&dm->dbFirma, &dm->trBaasAndmed);
    openPlaces(article, "SEIB");
    db::Query &places = wh().quArtLaoKohad;

    ASSERT_TRUE(onPlace("P1"));
    // Caught by hand because the text of the exception is checked as well as its type.
    try {
        places.Delete();
        ADD_FAILURE() << "the main place was deleted";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Enne artikli põhikoha kustutamist tuleb kustutada lisakohad"));
    }
    EXPECT_EQ(places.RecordCount(), 3);
    EXPECT_EQ(placeCode(), QStringLiteral("P1")); // the scan left the cursor where it was

    // The extra place goes; then the main place does, as the main place of
    // the other warehouse is no extra place of its own.
    const char *const order[] = { "P2", "P1", "Q1" };
    // The order carries the test: P1 was refused above and goes once P2 is gone, though Q1 still
    // exists in warehouse 24.
    for (const char *code : order) {
        ASSERT_TRUE(onPlace(code));
        places.Delete();
    }
    EXPECT_TRUE(places.IsEmpty());
    dm->trBaasAndmed.Commit();
    EXPECT_EQ(value(QStringLiteral("select count(*) from ART_LAOKOHAD where ART_ID = 'SEIB'")), 0);
}

// Quantities typed as text are worked out before they are stored, and the set runs in
// trArtLaduKogused, apart from the transaction of the warehouses.
TEST_F(Warehouses, QuantitiesTakeCalculationsAndTheirOwnTransaction)
{
    companySql(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (25, 'Ladu 25')"));
    db::Query &quantities = wh().quArtLaduKogused;
    quantities.Open();
    quantities.Append();
    quantities.FieldByName(QStringLiteral("ART_ID"))->setAsString(QStringLiteral("KRUVI"));
    quantities.FieldByName(QStringLiteral("OMA_LADU_ID"))->setAsInteger(25);
    // A calculation is accepted as input: "2*5" is stored as 10.
    quantities.FieldByName(QStringLiteral("MIN_KOGUS"))->setText(QStringLiteral("2*5"));
    quantities.FieldByName(QStringLiteral("OSTU_KOGUS"))->setText(QStringLiteral("12,5"));
    quantities.Post();
    EXPECT_GT(quantities.FieldByName(QStringLiteral("ART_LADU_KOGUS_ID"))->AsInteger(), 0);
    // Posting must not have started the warehouse transaction; it would be running if the set
    // belonged to it.
    EXPECT_FALSE(dm->trBaasAndmed.InTransaction());
    md->trArtLaduKogused.Commit();
    // MADE_BY was not set by the test; it holds the user the company was opened as.
    EXPECT_EQ(rows(QStringLiteral("select MIN_KOGUS, OSTU_KOGUS, MADE_BY from ART_LADU_KOGUS "
                                  "where ART_ID = 'KRUVI' and OMA_LADU_ID = 25")),
        (QList<QVariantList> { { 10.0, 12.5, QStringLiteral("ADMIN") } }));
}

// Documents 9001 and 9002 share family 900, and 9002 names 9001 as its base. The partner, place,
// project, term and agent names must come from the joined tables.
TEST_F(Warehouses, TheDocumentFindersOpenWithTheirJoinedNames)
{
    companySql(
        QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, "
                       "DOK_KUUP, DOK_PEREKOND_ID) VALUES (9001, 1, 'TELL', 1, 0, '2024-01-05', 900)"));
    companySql(QStringLiteral(
        "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, DOK_KUUP, "
        "DOK_PEREKOND_ID, ALUSDOK_ID, PART_ID, PART_KOHT_ID, PROJEKT_ID, MAKSE_T_ID, AGENT_ID, "
        "KOIK_KOKKU_VAL) "
        "VALUES (9002, 2, 'ARVE', 1, 0, '2024-02-01', 900, 9001, 501, 551, 31, 41, 510, 120.5)"));
    companySql(QStringLiteral("INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, PART_ID, SUMMA, STATE) "
                              "VALUES (9101, 7, 501, 50, 0)"));

    db::Query &documents = wh().quOtsiLDok;
    // The condition is added to the end of the set's own statement, which works as long as that
    // statement has no where or order by of its own. The sorting puts 9001 first, so that Next()
    // reaches 9002.
    documents.setSQL(documents.sqlText()
        + QStringLiteral("\nwhere LH1.L_DOK_HEAD_ID in (9001, 9002)\n"
                         "order by LH1.L_DOK_HEAD_ID"));
    documents.Open();
    // All rows are fetched first, so that RecordCount gives the full number and not just the rows
    // read so far.
    documents.FetchAll();
    ASSERT_EQ(documents.RecordCount(), 2);
    // Reads the current row, so the same field name answers for 9001 before Next() and for 9002
    // after it.
    const auto text = [&](const char *name) { return documents.FieldByName(QLatin1String(name))->Text(); };
    // Document 9001 was inserted without a base document; the field shows 0 for it, not an empty
    // text.
    EXPECT_EQ(text("ALUSDOK_ID"), QStringLiteral("0"));
    EXPECT_EQ(text("PERE_ALUSDOK_ID"), QStringLiteral("9001"));
    documents.Next();
    EXPECT_EQ(text("PART_NIMI"), QStringLiteral("Kask"));
    EXPECT_EQ(text("PART_KOOD"), QStringLiteral("K1"));
    EXPECT_EQ(text("PART_EPOST"), QStringLiteral("kask@example.com"));
    EXPECT_EQ(text("PARTNER_KOHT_NIMI"), QStringLiteral("Kase pood"));
    EXPECT_EQ(text("PROJ_NIMI"), QStringLiteral("Ehitus"));
    EXPECT_EQ(text("MAKSE_T_NIMI"), QStringLiteral("14 päeva"));
    EXPECT_EQ(text("DOK_AGENT_NIMI"), QStringLiteral("Agent Ants"));
    EXPECT_EQ(text("ALUSDOK_ID"), QStringLiteral("9001"));
    EXPECT_EQ(text("PERE_ALUSDOK_ID"), QStringLiteral("9001")); // the family's first document
    EXPECT_EQ(documents.FieldByName(QStringLiteral("PERE_ALUSDOK_KUUP"))->AsDate(), QDate(2024, 1, 5));
    EXPECT_EQ(text("KOIK_KOKKU_VAL"), QStringLiteral("120,50"));
    // Compared with the shared helper, so the test holds for whatever wording GetDokStateText
    // gives state 0.
    EXPECT_EQ(text("STATE"), GetDokStateText(0));
    EXPECT_EQ(
        documents.FieldByName(QStringLiteral("DOK_TYYP_KOOD"))->DisplayLabel, QStringLiteral("Dok.tüüp"));

    db::Query &cash = wh().quOtsiRDok;
    cash.setSQL(cash.sqlText() + QStringLiteral("\nwhere R_DOK.R_DOK_HEAD_ID = 9101"));
    cash.Open();
    EXPECT_EQ(cash.FieldByName(QStringLiteral("PART_NIMI"))->AsString(), QStringLiteral("Kask"));
    EXPECT_EQ(cash.FieldByName(QStringLiteral("STATE"))->Text(), GetDokStateText(0));

    // The log of a document is written in the document search's transaction.
    db::SqlStatement &log = wh().sqlLDokLog;
    // The log statement is run directly and not by opening a set, so its transaction is started
    // here if the search above has not left it running.
    md->trOtsiLDok.ensureStarted();
    log.ParamByName(QStringLiteral("DOK_ID")).setAsInteger(9002);
    log.ParamByName(QStringLiteral("TOIMING")).setAsInteger(3);
    log.ParamByName(QStringLiteral("SELGITUS")).setAsString(QStringLiteral("Trükitud"));
    log.ExecQuery();
    md->trOtsiLDok.Commit();
    // The log key is not among the parameters, yet it must be filled in the stored row.
    EXPECT_EQ(rows(QStringLiteral("select TOIMING, SELGITUS, L_DOK_LOG_ID is not null from L_DOK_LOG "
                                  "where L_DOK_HEAD_ID = 9002")),
        (QList<QVariantList> { { 3, QStringLiteral("Trükitud"), true } }));
}

// Checks the texts made from the codes of an act, including unknown and null codes, and then the
// values a newly added act gets.
TEST_F(Warehouses, StockCountActsShowTheirStateStageAndDocuments)
{
    companySql(QStringLiteral("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (26, 'Ladu 26')"));
    // Document 9003 has state 2 and must be shown with "(kustutatud)" after its number; 9004 has
    // state 0 and is shown without it.
    companySql(
        QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE) "
                       "VALUES (9003, 17, 'MAHA', 1, 2)"));
    companySql(
        QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE) "
                       "VALUES (9004, 18, 'PEALE', 1, 0)"));
    const struct {
        int id;
        // Put into the insert statement as it stands, so it must hold four SQL values in this
        // order.
        const char *values; // KINNITATUD, INV_TYYP, PUUDU_L_DOK_ID, YLE_L_DOK_ID
        // For act 2601 the stage 1 shows as "Esimene" but is edited as "1". Codes without a word
        // appear as their number, as stage 3 in 2603 and state 7 in 2604, and null gives an empty
        // text.
        const char *state, *stage, *stageEdit, *shortage, *surplus;
    } cases[] = {
        { 2601, "0, 1, 9003, 9004", "Pooleli", "Esimene", "1", "MAHA 17 (kustutatud)", "PEALE 18" },
        { 2602, "1, 2, 9004, NULL", "Kinnitatud", "Teine", "2", "PEALE 18", "" },
        { 2603, "2, 3, NULL, NULL", "Tühistatud", "3", "3", "", "" },
        { 2604, "7, NULL, NULL, NULL", "7", "", "", "", "" },
        { 2605, "NULL, NULL, NULL, NULL", "", "", "", "", "" },
    };
    for (const auto &c : cases)
        companySql(
            QStringLiteral("INSERT INTO INV_PAIS (INV_PAIS_ID, OMA_LADU_ID, INV_NIMI, KINNITATUD, INV_TYYP, "
                           "PUUDU_L_DOK_ID, YLE_L_DOK_ID) VALUES (%1, 26, 'Akt %1', %2)")
                .arg(c.id)
                .arg(QLatin1String(c.values)));

    db::Query &acts = wh().quOtsiInvAkt;
    acts.setSQL(acts.sqlText() + QStringLiteral("\nwhere INV_PAIS.OMA_LADU_ID = 26"));
    acts.Open();
    // Opening the acts must have opened the warehouses as well; the test does not open them
    // itself.
    EXPECT_TRUE(wh().quOmaLaod.Active());
    for (const auto &c : cases) {
        SCOPED_TRACE(c.id);
        ASSERT_TRUE(acts.Locate(QStringLiteral("INV_PAIS_ID"), c.id));
        // With display false the lambda returns the text offered for editing instead of the one
        // shown.
        const auto text = [&](const char *name, bool display = true) {
            return acts.FieldByName(QLatin1String(name))->Text(display);
        };
        EXPECT_EQ(text("KINNITATUD"), QString::fromUtf8(c.state));
        EXPECT_EQ(text("INV_TYYP"), QString::fromUtf8(c.stage));
        EXPECT_EQ(text("INV_TYYP", false), QString::fromUtf8(c.stageEdit));
        EXPECT_EQ(text("PUUDU_DOK_NR"), QString::fromUtf8(c.shortage));
        EXPECT_EQ(text("YLE_DOK_NR"), QString::fromUtf8(c.surplus));
    }
    // The cursor is still on the last case, 2605; the name is found there although its other
    // values are null.
    EXPECT_EQ(acts.FieldByName(QStringLiteral("OMA_LADU_NIMI"))->AsString(), QStringLiteral("Ladu 26"));
    EXPECT_FALSE(acts.FieldByName(QStringLiteral("DELETED"))->Visible);

    // A new act: its key on post, open as long as nothing says otherwise.
    acts.Append();
    acts.FieldByName(QStringLiteral("OMA_LADU_ID"))->setAsInteger(26);
    acts.FieldByName(QStringLiteral("INV_NIMI"))->setAsString(QStringLiteral("Kvartal"));
    // Read in the dd.mm.yyyy format from SetUp, so the stored date is 31 March 2024.
    acts.FieldByName(QStringLiteral("ARV_KUUP"))->setText(QStringLiteral("31.03.2024"));
    acts.Post();
    const int id = acts.FieldByName(QStringLiteral("INV_PAIS_ID"))->AsInteger();
    EXPECT_GT(id, 0);
    md->trOtsiInvAkt.Commit();
    // KINNITATUD was not set above and must be stored as 0, the code shown as "Pooleli", and not
    // as null.
    EXPECT_EQ(
        rows(QStringLiteral("select KINNITATUD, ARV_KUUP from INV_PAIS where INV_PAIS_ID = %1").arg(id)),
        (QList<QVariantList> { { 0, QDate(2024, 3, 31) } }));
}
