#include "common/finders/personlinks.h"
#include "common/registers/personcard.h"
#include "common/registers/personcards.h"
#include "common/registers/registerlinks.h"
#include "common/registers/subaccounts.h"
#include "common/shell/helperfun.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/personcardsuite.h"

#include <QDate>
#include <QLineEdit>
#include <QPushButton>
#include <memory>

namespace
{

// One company with the persons' account 2520 (sub-account group 7) and some
// of its sub-accounts, an Estonian and a Finnish bank; the classifier lists
// of the cards, shared by the companies, with a row each.
class PersonCard : public PersonCardSuite<PersonCard>
{
public:
    static void makeCompanies()
    {
        for (const char *sql : {
                 "INSERT INTO HARIDUSTASE_LIIGID VALUES ('KESK', 'Keskharidus')",
                 "INSERT INTO ISIK_DOK_LIIGID VALUES ('ID', 'ID-kaart')",
                 "INSERT INTO TL_LOPETAM_LIIGID VALUES ('TLS88', 'Koondamine', '88', 'EE')",
                 "INSERT INTO TL_PEATUM_LIIGID (TL_PEAT_LIIK_KOOD, TL_PEAT_LIIK_NIMI) VALUES ('AJA', "
                 "'Ajateenistus')",
                 "INSERT INTO TOOTASU_LIIGID VALUES ('PT', 'Puhkusetasu')",
                 "INSERT INTO AMETI_TYYBID VALUES ('2411', 'Raamatupidajad')",
                 "INSERT INTO AMETID (AMET_ID, AMET_KOOD, AMET_NIMI) VALUES (1, '2411', 'Pearaamatupidaja')",
             })
            commonSql(QString::fromUtf8(sql));
        addCompany({ .code = QStringLiteral("ISIK"),
            .file = QStringLiteral("isik.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = {
                QStringLiteral(
                    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2520', 'Töötajad', 7)"),
                QStringLiteral("INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, RIIGI_KOOD) "
                               "VALUES (1, '22', 'Swedbank', 'EE')"),
                QStringLiteral("INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, RIIGI_KOOD) "
                               "VALUES (2, NULL, 'Nordea Finland', 'FI')"),
                QStringLiteral(
                    "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2520', 951, "
                    "'Mari Seostaja')"),
                QStringLiteral(
                    "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2520', 952, "
                    "'Mari Omanik')"),
                QStringLiteral(
                    "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2520', 953, "
                    "'Mari Lahkunu')"),
            } });
    }

protected:
    std::unique_ptr<TdmIsikuKaart> makeCard() { return std::make_unique<TdmIsikuKaart>(*cards); }
    static db::Field &field(db::DataSet &ds, const char *name)
    {
        return *ds.FieldByName(QLatin1String(name));
    }

    // A new card filled with what saving needs, the card row posted; with a
    // sub-account link when subAccount is positive.
    void fillNewCard(TdmIsikuKaart &card, const QString &surname, int subAccount)
    {
        card.Open(true);
        card.New();
        db::DataSet &row = card.quIsikuKaart;
        field(row, "EESNIMI").setAsString(QStringLiteral("Mari"));
        field(row, "PERENIMI").setAsString(surname);
        field(row, "ISIKUKOOD").setAsString(QStringLiteral("48001010001"));
        field(row, "TOOSUHE_ALATES").setAsDate(QDate(2024, 3, 1));
        field(row, "MUUDAT_KIRJELDUS").setAsString(QStringLiteral("Tööleping"));
        row.Post();
        if (subAccount > 0) {
            card.quIsikuAllkVast.Append();
            field(card.quIsikuAllkVast, "AKG_ID").setAsInteger(7);
            field(card.quIsikuAllkVast, "ALLKONTO_NR").setAsInteger(subAccount);
            card.quIsikuAllkVast.Post();
        }
    }
    // A saved card: its key.
    int savedCard(const QString &surname, int subAccount)
    {
        auto card = makeCard();
        fillNewCard(*card, surname, subAccount);
        ui::ScriptedScope boxes;
        EXPECT_TRUE(card->Save());
        EXPECT_TRUE(boxes->messages().empty());
        return card->CardId;
    }
    // A saved card opened on its valid version, as the card window opens it.
    std::unique_ptr<TdmIsikuKaart> openValidCard(int key)
    {
        auto card = makeCard();
        card->CardId = key;
        card->CardVersion = 1;
        card->Open(false);
        return card;
    }
    int count(const QString &sql) { return value(sql).toInt(); }
};

} // namespace

// A new card gets its defaults, its key from the generator when it is
// posted, the employment start as its effective date when that is later,
// and becomes the valid version with the person's register row on save.
TEST_F(PersonCard, ANewCardIsPostedWithAGeneratedKeyAndSavedAsTheValidVersion)
{
    auto card = makeCard();
    ASSERT_TRUE(card->Open(true));
    EXPECT_EQ(card->CardId, -1);
    EXPECT_TRUE(card->quAmetid.IsEmpty());
    EXPECT_TRUE(card->quIsikuAllkVast.IsEmpty());
    ASSERT_TRUE(card->New());
    db::DataSet &row = card->quIsikuKaart;
    EXPECT_EQ(card->GetState(), 5);
    EXPECT_EQ(field(row, "VERSIOON").AsInteger(), 1);
    EXPECT_EQ(field(row, "ON_RESIDENT").AsInteger(), 1);
    EXPECT_EQ(field(row, "TOOKOHT_RIIGIS").AsInteger(), 1);
    EXPECT_EQ(field(row, "JUHATUSE_LIIGE").AsInteger(), 0);
    EXPECT_EQ(field(row, "STATE").Text(), QStringLiteral("UUS"));

    field(row, "EESNIMI").setAsString(QStringLiteral("Mari"));
    field(row, "PERENIMI").setAsString(QStringLiteral("Maasikas"));
    field(row, "ISIKUKOOD").setAsString(QStringLiteral("48001010001"));
    field(row, "TOOSUHE_ALATES").setText(QStringLiteral("01.03.2024"));
    field(row, "MUUDAT_JOUST_ALATES").setAsDate(QDate(2024, 5, 1));
    field(row, "MUUDAT_KIRJELDUS").setAsString(QStringLiteral("Tööleping"));
    field(row, "MAKSE_PAEV_ERI").setAsInteger(0);
    row.Post();
    const int key = card->CardId;
    EXPECT_GT(key, 0);
    EXPECT_EQ(field(row, "I_K_ID").AsInteger(), key);
    EXPECT_EQ(card->CardVersion, 1);
    EXPECT_EQ(field(row, "MUUDAT_JOUST_ALATES").AsDate(), QDate(2024, 3, 1));
    EXPECT_TRUE(field(row, "MAKSE_PAEV_ERI").IsNull());

    card->quIsikuAllkVast.Append();
    EXPECT_EQ(field(card->quIsikuAllkVast, "I_K_ID").AsInteger(), key);
    field(card->quIsikuAllkVast, "AKG_ID").setAsInteger(7);
    field(card->quIsikuAllkVast, "ALLKONTO_NR").setAsInteger(501);
    card->quIsikuAllkVast.Post();

    ui::ScriptedScope boxes;
    ASSERT_TRUE(card->Save());
    EXPECT_TRUE(boxes->messages().empty());
    EXPECT_EQ(card->GetState(), 0);
    EXPECT_EQ(version(key, 1), (QVariantList { 0, 1 }));
    const auto person = rows(
        QStringLiteral("select I_K_VERSIOON, ISIK_KOGUNIMI from ISIKUTE_POHI where I_K_ID = %1").arg(key));
    ASSERT_EQ(person.size(), 1);
    EXPECT_EQ(person.first(), (QVariantList { 1, QStringLiteral("Mari Maasikas") }));
}

// An earlier effective date stays as typed.
TEST_F(PersonCard, AnEffectiveDateBeforeTheEmploymentStartStays)
{
    auto card = makeCard();
    card->Open(true);
    card->New();
    db::DataSet &row = card->quIsikuKaart;
    field(row, "EESNIMI").setAsString(QStringLiteral("Jaan"));
    field(row, "PERENIMI").setAsString(QStringLiteral("Tamm"));
    field(row, "ISIKUKOOD").setAsString(QStringLiteral("38001010002"));
    field(row, "TOOSUHE_ALATES").setAsDate(QDate(2024, 3, 1));
    field(row, "MUUDAT_JOUST_ALATES").setAsDate(QDate(2024, 2, 1));
    row.Post();
    EXPECT_EQ(field(row, "MUUDAT_JOUST_ALATES").AsDate(), QDate(2024, 2, 1));
}

// New person keys come from a generator: two users who start new cards at
// the same time, neither having committed, get keys of their own and both
// save.
TEST_F(PersonCard, TwoUsersStartingNewCardsAtOnceGetDifferentKeys)
{
    auto first = makeCard();
    auto second = makeCard();
    fillNewCard(*first, QStringLiteral("Esimene"), 601);
    fillNewCard(*second, QStringLiteral("Teine"), 602);
    EXPECT_NE(first->CardId, second->CardId);
    ui::ScriptedScope boxes;
    EXPECT_TRUE(first->Save());
    EXPECT_TRUE(second->Save());
    EXPECT_EQ(count(QStringLiteral("select count(*) from ISIKUTE_POHI where I_K_ID in (%1, %2)")
                        .arg(first->CardId)
                        .arg(second->CardId)),
        2);
}

// Each check of a save shows its message titled "Isikukaart" and leaves
// the new card as it was.
TEST_F(PersonCard, SaveRefusesAnIncompleteCardWithItsMessage)
{
    struct Case {
        const char *column;
        const char *sql; // the column's value; null clears it
        const char *message;
        int subAccount;
    };
    const Case cases[] = {
        { "TOOSUHE_ALATES", "NULL", "VIGA: Veerg 'Töötab alates' on nõutav!", 701 },
        { "ISIKUKOOD", "NULL", "VIGA: Veerg 'Isikukood' on nõutav!", 702 },
        { "MUUDAT_KIRJELDUS", "'   '",
            "VIGA: Muudatuste jõustumise kuupäeva ja alusdokumentide veergude täitmine on nõutav!", 703 },
        { "MUUDAT_JOUST_ALATES", "NULL",
            "VIGA: Muudatuste jõustumise kuupäeva ja alusdokumentide veergude täitmine on nõutav!", 704 },
        { "EESNIMI", "'Mari'", "VIGA: Allkontoga seostamine on nõutav!", 0 },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.column);
        auto card = makeCard();
        fillNewCard(*card, QStringLiteral("Puudulik"), c.subAccount);
        // Cards that came in from elsewhere may lack what the row rules ask.
        const int key = card->CardId;
        card->trIsikuKaart.CommitRetaining();
        companySql(QStringLiteral("update ISIKU_KAARDID set %1 = %2 where I_K_ID = %3")
                       .arg(QLatin1String(c.column), QLatin1String(c.sql))
                       .arg(key));
        card->Open(false);
        ui::ScriptedScope boxes;
        EXPECT_FALSE(card->Save());
        ASSERT_EQ(boxes->messages().size(), 1u);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Isikukaart"));
        EXPECT_EQ(boxes->last().text, QString::fromUtf8(c.message));
        EXPECT_EQ(version(key, 1).value(0), 5);
        EXPECT_EQ(count(QStringLiteral("select count(*) from ISIKUTE_POHI where I_K_ID = %1").arg(key)), 0);
    }
}

// A change makes version 2 from the valid version 1 with its lists; saving
// it as an error correction replaces version 1 and marks it faulty.
TEST_F(PersonCard, AChangeMakesANewVersionThatReplacesTheValidOneOnSave)
{
    const int key = savedCard(QStringLiteral("Muudetav"), 801);
    auto card = openValidCard(key);
    {
        // The valid version is not for changing.
        ui::ScriptedScope boxes;
        EXPECT_THROW(card->quIsikuKaart.Edit(), db::Abort);
        EXPECT_THROW(card->quYlalPeetavad.Append(), db::Abort);
        EXPECT_EQ(boxes->texts(), QStringList(2, QStringLiteral("Dokument ei ole muutmise seisus!")));
    }
    // A dependant of version 1, written as the version's list.
    companySql(
        QStringLiteral("insert into ISIKU_YLAPEETAVAD (I_YLALP_ID, I_K_ID, VERSIOON, STATE, EESNIMI, "
                       "PERENIMI) values (gen_id(GEN_ISIKU_YLAPEETAVAD_ID, 1), %1, 1, 0, 'Laps', 'Muudetav')")
            .arg(key));

    card->AskChangeReason = [](int &reason) {
        reason = 2;
        return true;
    };
    ASSERT_TRUE(card->BeginChange());
    EXPECT_EQ(card->ChangeReason, 2);
    EXPECT_EQ(card->CardVersion, 2);
    EXPECT_EQ(card->GetState(), 3);
    EXPECT_EQ(card->quYlalPeetavad.RecordCount(), 1);
    EXPECT_EQ(version(key, 1).value(0), 4);
    // The new version's effective date and grounds are its own.
    EXPECT_TRUE(field(card->quIsikuKaart, "MUUDAT_JOUST_ALATES").IsNull());

    card->quIsikuKaart.Edit();
    field(card->quIsikuKaart, "TEL").setAsString(QStringLiteral("5551234"));
    field(card->quIsikuKaart, "MUUDAT_JOUST_ALATES").setAsDate(QDate(2024, 6, 1));
    field(card->quIsikuKaart, "MUUDAT_KIRJELDUS").setAsString(QStringLiteral("Telefon oli vale"));
    card->quIsikuKaart.Post();
    ui::ScriptedScope boxes;
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(version(key, 1), (QVariantList { 1, 2 }));
    EXPECT_EQ(version(key, 2), (QVariantList { 0, 1 }));
    EXPECT_EQ(
        value(QStringLiteral("select I_K_VERSIOON from ISIKUTE_POHI where I_K_ID = %1").arg(key)).toInt(), 2);
    EXPECT_EQ(
        count(QStringLiteral("select count(*) from ISIKU_YLAPEETAVAD where I_K_ID = %1 and STATE = 0 and "
                             "VERSIOON = 2")
                  .arg(key)),
        1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ISIKU_YLAPEETAVAD where I_K_ID = %1 and STATE = 1")
                        .arg(key)),
        1);
}

// A change cancelled in the reason dialog makes nothing.
TEST_F(PersonCard, AChangeCancelledInTheReasonDialogMakesNothing)
{
    const int key = savedCard(QStringLiteral("Loobuja"), 802);
    auto card = openValidCard(key);
    card->AskChangeReason = [](int &) { return false; };
    EXPECT_FALSE(card->BeginChange());
    EXPECT_EQ(card->ChangeReason, 1);
    EXPECT_EQ(card->CardVersion, 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ISIKU_KAARDID where I_K_ID = %1").arg(key)), 1);
}

// Cancel drops the version being changed with what was typed into it and
// shows the version it started from, valid again.
TEST_F(PersonCard, CancelDropsTheNewVersionAndReopensTheValidOne)
{
    const int key = savedCard(QStringLiteral("Katkestaja"), 803);
    auto card = openValidCard(key);
    ASSERT_TRUE(card->BeginChange());
    card->quIsikuKaart.Edit();
    field(card->quIsikuKaart, "TEL").setAsString(QStringLiteral("5559999"));
    card->quIsikuKaart.Post();
    ASSERT_TRUE(card->Cancel());
    EXPECT_EQ(card->CardVersion, 1);
    EXPECT_EQ(card->GetState(), 0);
    EXPECT_TRUE(field(card->quIsikuKaart, "TEL").IsNull());
    EXPECT_EQ(count(QStringLiteral("select count(*) from ISIKU_KAARDID where I_K_ID = %1").arg(key)), 1);
    EXPECT_EQ(version(key, 1).value(0), 0);
}

// A save the database refuses (another user holds the person's register
// row) reaches the caller and leaves the module's work pending; Cancel
// then rolls it back and the valid version stands as before.
TEST_F(PersonCard, AFailedSaveIsRolledBackByCancel)
{
    const int key = savedCard(QStringLiteral("Lukus"), 804);
    auto card = openValidCard(key);
    ASSERT_TRUE(card->BeginChange());
    card->quIsikuKaart.Edit();
    field(card->quIsikuKaart, "TEL").setAsString(QStringLiteral("5550000"));
    field(card->quIsikuKaart, "MUUDAT_JOUST_ALATES").setAsDate(QDate(2024, 7, 1));
    field(card->quIsikuKaart, "MUUDAT_KIRJELDUS").setAsString(QStringLiteral("Uus telefon"));
    card->quIsikuKaart.Post();

    pendingSql(
        QStringLiteral("update ISIKUTE_POHI set ISIK_KOGUNIMI = ISIK_KOGUNIMI where I_K_ID = %1").arg(key));
    ui::ScriptedScope boxes;
    EXPECT_THROW(card->Save(), db::DbError);
    dm->trBaasAndmed.Rollback();

    ASSERT_TRUE(card->Cancel());
    EXPECT_EQ(card->CardVersion, 1);
    EXPECT_EQ(version(key, 1).value(0), 0);
    EXPECT_EQ(count(QStringLiteral("select count(*) from ISIKU_KAARDID where I_K_ID = %1").arg(key)), 1);
    EXPECT_EQ(
        value(QStringLiteral("select I_K_VERSIOON from ISIKUTE_POHI where I_K_ID = %1").arg(key)).toInt(), 1);
}

// A valid card is deleted and restored; each only from its own state.
TEST_F(PersonCard, AValidCardIsDeletedAndRestored)
{
    const int key = savedCard(QStringLiteral("Kustutatav"), 805);
    auto card = openValidCard(key);
    EXPECT_FALSE(card->Delete(true)); // not deleted yet
    ASSERT_TRUE(card->Delete(false));
    EXPECT_EQ(card->GetState(), 2);
    EXPECT_FALSE(field(card->quIsikuKaart, "DELETED_BY").IsNull());
    EXPECT_EQ(version(key, 1).value(0), 2);
    EXPECT_FALSE(card->Delete(false));
    ASSERT_TRUE(card->Delete(true));
    EXPECT_EQ(card->GetState(), 0);
    EXPECT_TRUE(field(card->quIsikuKaart, "DELETED").IsNull());
    EXPECT_EQ(version(key, 1).value(0), 0);
}

// The finder's lookup of the card linked to a sub-account prefers a live
// card to a deleted one; linking moves the sub-account to its new person.
TEST_F(PersonCard, TheSubAccountLookupPrefersALiveCardAndLinkingMovesTheSubAccount)
{
    const int deleted = savedCard(QStringLiteral("Vana"), 911);
    const int live = savedCard(QStringLiteral("Uus"), 912);
    companySql(QStringLiteral("update ISIKU_KAARDID set STATE = 2 where I_K_ID = %1").arg(deleted));
    companySql(QStringLiteral("insert into ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) values (%1, 7, 901)")
                   .arg(deleted));
    companySql(QStringLiteral("insert into ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) values (%1, 7, 901)")
                   .arg(live));

    db::Transaction &t = dm->trBaasAndmed;
    int version = 0, state = -1;
    QString name;
    EXPECT_EQ(finders::FindAllkontoIsikud(901, 7, t, &version, &state, &name), live);
    EXPECT_EQ(version, 1);
    EXPECT_EQ(state, 0);
    EXPECT_EQ(name, QStringLiteral("Mari Uus"));
    EXPECT_EQ(finders::FindAllkontoIsikud(901, 1, t), 0);
    EXPECT_EQ(finders::FindAllkontoIsikud(0, 7, t), 0);
    EXPECT_EQ(finders::FindAllkontoIsikud(902, 7, t), 0);

    finders::SetIsikuAkSeos(deleted, 7, t, 901);
    EXPECT_EQ(finders::FindAllkontoIsikud(901, 7, t, nullptr, &state), deleted);
    EXPECT_EQ(state, 2);
    // In the caller's transaction only, until it commits.
    EXPECT_EQ(count(QStringLiteral("select count(*) from ISIKU_AK_SEOS where ALLKONTO_NR = 901")), 2);
    t.Commit();
    EXPECT_EQ(rows(QStringLiteral("select I_K_ID from ISIKU_AK_SEOS where ALLKONTO_NR = 901")),
        (QList<QVariantList> { { deleted } }));
}

// A period may end on the day it starts but not before.
TEST_F(PersonCard, APeriodMayNotEndBeforeItStarts)
{
    auto card = makeCard();
    fillNewCard(*card, QStringLiteral("Periood"), 0);
    db::Query &income = card->quMvTuluArvest;
    income.Append();
    field(income, "ALATES_KUUP").setAsDate(QDate(2024, 1, 10));
    field(income, "KUNI_KUUP").setAsDate(QDate(2024, 1, 9));
    ui::ScriptedScope boxes;
    EXPECT_THROW(income.Post(), db::Abort);
    EXPECT_EQ(
        boxes->last().text, QStringLiteral("VIGA: Perioodi lõpp ei saa olla väiksem perioodi algusest!"));
    field(income, "KUNI_KUUP").setAsDate(QDate(2024, 1, 10));
    income.Post();
    EXPECT_EQ(field(income, "MAX_MV_TULU").Text(), QStringLiteral("(vastavalt seadusele)"));
}

// Bank account numbers: what a row is saved with, or why it is refused.
TEST_F(PersonCard, BankAccountNumbersAreCheckedAndCompleted)
{
    auto card = makeCard();
    fillNewCard(*card, QStringLiteral("Pangaga"), 0);
    db::Query &accounts = card->quIsikuPangaKonto;
    accounts.Open();
    const auto append = [&](int bank, const char *country) {
        accounts.Append();
        EXPECT_EQ(field(accounts, "I_PK_ON_PALGAKONTO").Text(), QStringLiteral("Jah"));
        field(accounts, "PANK_ID").setAsInteger(bank);
        field(accounts, "RIIGI_KOOD").setAsString(QLatin1String(country));
        field(accounts, "I_PK_ALATES_KUUP").setAsDate(QDate(2024, 1, 1));
    };

    append(1, "EE");
    EXPECT_THROW(accounts.Post(), EAppError); // neither number
    field(accounts, "I_PK_IBAN").setText(QStringLiteral("EE00 bad"));
    field(accounts, "I_PK_PKONTO_NR").setAsString(QStringLiteral("221020145685"));
    EXPECT_THROW(accounts.Post(), EAppError); // an invalid IBAN, however good the BBAN
    field(accounts, "I_PK_IBAN").Clear();
    accounts.Post();
    EXPECT_EQ(field(accounts, "I_PK_IBAN").AsString(), QStringLiteral("EE382200221020145685"));
    EXPECT_GT(field(accounts, "I_PK_ID").AsInteger(), 0);

    append(2, "FI");
    field(accounts, "I_PK_PKONTO_NR").setAsString(QStringLiteral("123456"));
    accounts.Post();
    EXPECT_TRUE(field(accounts, "I_PK_IBAN").IsNull());

    append(1, "EE");
    field(accounts, "I_PK_IBAN").setText(QStringLiteral("ee382200221020145685"));
    EXPECT_EQ(field(accounts, "I_PK_IBAN").AsString(), QStringLiteral("EE382200221020145685"));
    EXPECT_EQ(field(accounts, "I_PK_PKONTO_NR").AsString(), QStringLiteral("221020145685"));
    accounts.Cancel();
}

// The names of the codes come from the card list module's code lists: they
// follow a code as it is typed, are empty for an unknown code, and come
// back with the rows.
TEST_F(PersonCard, TheNamesOfTheCodesAreLookedUpInTheClassifierLists)
{
    auto card = makeCard();
    fillNewCard(*card, QStringLiteral("Nimedega"), 0);
    db::DataSet &row = card->quIsikuKaart;
    row.Edit();
    field(row, "HARID_TASE_KOOD").setAsString(QStringLiteral("KESK"));
    field(row, "ISIK_DOK_KOOD").setAsString(QStringLiteral("ID"));
    field(row, "TL_LOPET_LIIK_KOOD").setAsString(QStringLiteral("POLE"));
    EXPECT_EQ(field(row, "HARID_TASE_NIMI").AsString(), QStringLiteral("Keskharidus"));
    EXPECT_TRUE(field(row, "TL_LOPET_LIIK_NIMI").IsNull());
    field(row, "TL_LOPET_LIIK_KOOD").setAsString(QStringLiteral("TLS88"));
    EXPECT_EQ(field(row, "TL_LOPET_LIIK_NIMI").AsString(), QStringLiteral("Koondamine"));
    row.Post();

    db::Query &positions = card->quAmetid;
    positions.Append();
    field(positions, "AMET_ID").setAsInteger(1);
    EXPECT_EQ(field(positions, "AMET_KOOD").AsString().trimmed(), QStringLiteral("2411"));
    EXPECT_EQ(field(positions, "AMET_NIMI").AsString(), QStringLiteral("Pearaamatupidaja"));
    EXPECT_EQ(field(positions, "AMET_ID").Text(), QStringLiteral("2411"));
    positions.Post();
    // An occupation added after the list was read is found when a position
    // takes it.
    commonSql(QStringLiteral(
        "INSERT INTO AMETID (AMET_ID, AMET_KOOD, AMET_NIMI) VALUES (2, '2411', 'Raamatupidaja')"));
    positions.Append();
    field(positions, "AMET_ID").setAsInteger(2);
    EXPECT_EQ(field(positions, "AMET_NIMI").AsString(), QStringLiteral("Raamatupidaja"));
    // Clearing the typed code clears the position, and its names with it.
    field(positions, "AMET_ID").setText(QString());
    EXPECT_TRUE(field(positions, "AMET_ID").IsNull());
    EXPECT_TRUE(field(positions, "AMET_NIMI").IsNull());
    positions.Cancel();

    db::Query &suspensions = card->quTLPeatamised;
    suspensions.Append();
    field(suspensions, "PEAT_ALATES").setAsDate(QDate(2024, 4, 1));
    field(suspensions, "TL_PEAT_LIIK_KOOD").setAsString(QStringLiteral("AJA"));
    suspensions.Post();
    db::Query &fees = card->quMakstudTasud;
    fees.Append();
    field(fees, "T_TASU_LIIK_KOOD").setAsString(QStringLiteral("PT"));
    fees.Post();

    card->Open(false);
    EXPECT_EQ(field(row, "ISIK_DOK_NIMI").AsString(), QStringLiteral("ID-kaart"));
    EXPECT_EQ(field(row, "TL_LOPET_LIIK_NIMI").AsString(), QStringLiteral("Koondamine"));
    ASSERT_EQ(positions.RecordCount(), 1);
    EXPECT_EQ(field(positions, "AMET_NIMI").AsString(), QStringLiteral("Pearaamatupidaja"));
    EXPECT_EQ(field(suspensions, "TL_PEAT_LIIK_NIMI").AsString(), QStringLiteral("Ajateenistus"));
    EXPECT_EQ(field(fees, "T_TASU_LIIK_NIMI").AsString(), QStringLiteral("Puhkusetasu"));
}

// A saved new card shows as saved: its row is read again by the key it got.
TEST_F(PersonCard, ASavedNewCardShowsItsSavedRow)
{
    auto card = makeCard();
    fillNewCard(*card, QStringLiteral("Salvestatud"), 921);
    ui::ScriptedScope boxes;
    ASSERT_TRUE(card->Save());
    ASSERT_FALSE(card->quIsikuKaart.IsEmpty());
    EXPECT_EQ(field(card->quIsikuKaart, "I_K_ID").AsInteger(), card->CardId);
    EXPECT_EQ(field(card->quIsikuKaart, "PERENIMI").AsString(), QStringLiteral("Salvestatud"));
    EXPECT_EQ(field(card->quIsikuKaart, "STATE").AsInteger(), 0);
}

// Linking chooses a sub-account of the persons' account in the sub-account
// list, searched by the person's name or the linked number; a sub-account of
// another live card is not taken, only that card offered to open; one of a
// deleted card moves to this person.
TEST_F(PersonCard, LinkingChoosesASubAccountAndOffersTheCardThatHoldsIt)
{
    const int holder = savedCard(QStringLiteral("Omanik"), 952);
    const int gone = savedCard(QStringLiteral("Lahkunu"), 953);
    companySql(QStringLiteral("update ISIKU_KAARDID set STATE = 2 where I_K_ID = %1").arg(gone));
    QList<std::pair<int, int>> opened;
    registers::Links().OpenPersonCard = [&opened](int id, int version) {
        opened << std::pair { id, version };
    };

    auto card = makeCard();
    card->Open(true);
    card->New();
    field(card->quIsikuKaart, "EESNIMI").setAsString(QStringLiteral("Mari"));
    field(card->quIsikuKaart, "PERENIMI").setAsString(QStringLiteral("Seostaja"));
    field(card->quIsikuKaart, "ISIKUKOOD").setAsString(QStringLiteral("48001010009"));
    field(card->quIsikuKaart, "TOOSUHE_ALATES").setAsDate(QDate(2024, 3, 1));
    field(card->quIsikuKaart, "MUUDAT_KIRJELDUS").setAsString(QStringLiteral("Tööleping"));
    const auto linked = [&card] {
        db::Query &link = card->quIsikuAllkVast;
        return link.IsEmpty() ? 0 : link.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger();
    };
    // The list's search as it opens, then the number chosen (0 cancels).
    const auto choose = [](QStringList *search, int number) {
        return [search, number](QDialog &d) {
            auto &list = dynamic_cast<TfmAllkontoList &>(d);
            *search = QStringList { list.edNr->text(), list.edNimi->text() };
            if (number == 0) {
                list.btCancel->click();
                return;
            }
            list.edNimi->clear();
            list.edNr->setText(QString::number(number));
            list.btOtsi->click();
            list.btOk->click();
        };
    };

    ui::ScriptedScope boxes;
    QStringList search;
    boxes->answerModal(choose(&search, 0));
    card->LinkAllkonto(); // the card row is posted first
    EXPECT_EQ(search, (QStringList { QString(), QStringLiteral("Mari Seostaja") }));
    EXPECT_GT(card->CardId, 0);
    EXPECT_EQ(linked(), 0);

    boxes->answerModal(choose(&search, 951));
    card->LinkAllkonto();
    EXPECT_EQ(linked(), 951);

    const QString question = QStringLiteral("Allkonto nr '952' on juba seotud isikukaardiga '%1', isiku nimi "
                                            "'Mari Omanik'.\r\nAvame isikukaardi?")
                                 .arg(holder);
    boxes->answerModal(choose(&search, 952)).answer(ui::mrNo);
    card->LinkAllkonto();
    EXPECT_EQ(search, (QStringList { QStringLiteral("951"), QString() }));
    EXPECT_EQ(boxes->last().text, question);
    EXPECT_EQ(linked(), 951);
    EXPECT_TRUE(opened.isEmpty());
    boxes->answerModal(choose(&search, 952)).answer(ui::mrYes);
    card->LinkAllkonto();
    EXPECT_EQ(opened, (QList<std::pair<int, int>> { { holder, 1 } }));
    EXPECT_EQ(linked(), 951);

    const size_t asked = boxes->messages().size();
    boxes->answerModal(choose(&search, 953));
    card->LinkAllkonto();
    EXPECT_EQ(boxes->messages().size(), asked);
    EXPECT_EQ(linked(), 953);
    EXPECT_EQ(opened.size(), 1);

    // Saved, the link is the person's.
    ASSERT_TRUE(card->Save());
    EXPECT_EQ(rows(QStringLiteral("select I_K_ID from ISIKU_AK_SEOS where ALLKONTO_NR = 953")),
        (QList<QVariantList> { { card->CardId } }));

    // A valid card is not linked.
    EXPECT_THROW(card->LinkAllkonto(), db::Abort);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Dokument ei ole muutmise seisus!"));
}

namespace
{

// The payroll program's build of the card, for one test.
struct PayrollCards {
    PayrollCards() { registers::SetPayrollPersonCards(true); }
    ~PayrollCards() { registers::SetPayrollPersonCards(false); }
};

} // namespace

// An employee paid to a bank needs exactly one pay account still valid after
// today; one paid in cash or gone needs none; an opening balance may not
// come before the employment.
TEST_F(PersonCard, ThePayrollCardNeedsOnePayAccountAndABalanceWithinTheEmployment)
{
    PayrollCards payroll;
    const QDate today = QDate::currentDate();
    struct Case {
        const char *what;
        QList<QDate> accountsUntil; // a null date: open
        bool cash, ended;
        QDate balance;
        QString message; // empty: saved
    };
    const QString noAccount
        = QStringLiteral("VIGA: Isikul tasude makseviis 'Pangakontole': Vajalik määrata pangakonto!");
    const Case cases[] = {
        { "ends tomorrow", { today.addDays(1) }, false, false, QDate(), {} },
        { "ends today", { today }, false, false, QDate(), noAccount },
        { "none", {}, false, false, QDate(), noAccount },
        { "two open", { QDate(), QDate() }, false, false, QDate(),
            QStringLiteral(
                "VIGA: Isikul saab olla samaaegselt vaid üks kehtiv tasude maksmise pangakonto!") },
        { "in cash", {}, true, false, QDate(), {} },
        { "left today", {}, false, true, QDate(), {} },
        { "balance on the start", { QDate() }, false, false, QDate(2024, 3, 1), {} },
        { "balance a day early", { QDate() }, false, false, QDate(2024, 2, 29),
            QStringLiteral("VIGA: Algsaldo kuupäev ei saa olla väiksem kui Töötab alates!") },
    };
    int subAccount = 720;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        auto card = makeCard();
        fillNewCard(*card, QStringLiteral("Palgaline"), ++subAccount);
        db::DataSet &row = card->quIsikuKaart;
        row.Edit();
        field(row, "PALK_YLEK_SULAS").setAsInteger(c.cash ? 1 : 0);
        if (c.ended) field(row, "TOOSUHTE_LOPP").setAsDate(today);
        row.Post();
        ASSERT_TRUE(card->quIsikuPangaKonto.Active()); // the payroll card opens its lists
        for (const QDate &until : c.accountsUntil) {
            db::Query &accounts = card->quIsikuPangaKonto;
            accounts.Append();
            field(accounts, "PANK_ID").setAsInteger(1);
            field(accounts, "RIIGI_KOOD").setAsString(QStringLiteral("EE"));
            field(accounts, "I_PK_ALATES_KUUP").setAsDate(QDate(2024, 3, 1));
            field(accounts, "I_PK_IBAN").setText(QStringLiteral("EE382200221020145685"));
            if (until.isValid()) field(accounts, "I_PK_KUNI_KUUP").setAsDate(until);
            accounts.Post();
        }
        if (c.balance.isValid()) {
            db::Query &balances = card->quIsikuAlgSaldod;
            balances.Append();
            field(balances, "ALGSALDO_KUUP").setAsDate(c.balance);
            field(balances, "SAADA_PUHKUSE_PAEVI").setAsInteger(3);
            balances.Post();
        }
        ui::ScriptedScope boxes;
        EXPECT_EQ(card->Save(), c.message.isEmpty());
        EXPECT_EQ(boxes->messages().empty() ? QString() : boxes->last().text, c.message);
    }
}

// A balance row takes its currency from its date unless it has one, and an
// amount without a currency keeps the row from being posted.
TEST_F(PersonCard, OpeningBalancesCarryTheCurrencyOfTheirAmounts)
{
    PayrollCards payroll;
    auto card = makeCard();
    fillNewCard(*card, QStringLiteral("Algsaldoga"), 731);
    db::Query &balances = card->quIsikuAlgSaldod;
    balances.Append();
    EXPECT_EQ(field(balances, "VAL_KOOD").AsString().trimmed(), QStringLiteral("EUR"));
    field(balances, "ALGSALDO_KUUP").setAsDate(QDate(2010, 12, 31));
    EXPECT_EQ(field(balances, "VAL_KOOD").AsString().trimmed(), QStringLiteral("EUR"));
    field(balances, "VAL_KOOD").Clear();
    field(balances, "ALGSALDO_KUUP").setAsDate(QDate(2010, 12, 30));
    EXPECT_EQ(field(balances, "VAL_KOOD").AsString().trimmed(), QStringLiteral("EEK"));
    field(balances, "SAADA_PUHKUSE_PAEVI").setAsInteger(3);

    // Month 3's average-pay amount needs its currency, its vacation amount
    // being 0 or not.
    field(balances, "EELM_PER_TASUD_K_3").setAsInteger(500);
    try {
        balances.Post();
        ADD_FAILURE() << "posted";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Algsaldos eelm.per.tasusumma valuuta määramata"));
    }
    field(balances, "EP_TASUD_VAL_KOOD_3").setAsString(QStringLiteral("EEK"));
    field(balances, "MVT_ALGSUMMA").setAsInteger(100);
    field(balances, "VAL_KOOD").Clear();
    try {
        balances.Post();
        ADD_FAILURE() << "posted";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Algsaldos edasikantud mv. tulusumma valuuta määramata"));
    }
    field(balances, "VAL_KOOD").setAsString(QStringLiteral("EEK"));
    balances.Post();
    EXPECT_GT(field(balances, "ISIKU_ALGSALDO_ID").AsInteger(), 0);
}
