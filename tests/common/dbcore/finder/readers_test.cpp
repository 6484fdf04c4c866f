/*
 * Checks the finder's read-only queries on articles, warehouses, agents, partner places and bank
 * account kinds. Callers say what they want by handing over pointers, and values not asked for
 * stay untouched. The article reader can join VAT rate, group and price into one read, and its
 * rate is compared with that of the separate rate function. Test rows are committed first and then
 * read in the company transaction, which is rolled back after each test.
 */
#include "tests/common/dbcore/finder/findersite.h"

#include "common/dbcore/maindata.h"
#include "platform/db/transaction.h"

namespace
{

class FinderReaders : public FinderSuite
{
protected:
    // The readers may leave the transaction they were given open, so it is ended here before the
    // base class takes the suite down.
    void TearDown() override
    {
        if (dm->trBaasAndmed.InTransaction()) dm->trBaasAndmed.Rollback();
        FinderSuite::TearDown();
    }
};

TEST_F(FinderReaders, ArticleVatRateAndItsNextChange)
{
    companySqlPublic("INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, RIIGI_KOOD) VALUES (801, 20, 'K20', 'EE')");
    companySqlPublic("INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, RIIGI_KOOD) VALUES (802, 22, 'K22', 'EE')");
    // The doubled quote is SQL's way of writing one, so the article's id is A'1. It checks that
    // ids with a quote reach the readers' queries unharmed.
    companySqlPublic("INSERT INTO ARTIKKEL (ART_ID, NIMI) VALUES ('A''1', 'Laud')");
    companySqlPublic("INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
                     "VALUES (1, 'A''1', 'K20', '2020-01-01')");
    companySqlPublic("INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
                     "VALUES (2, 'A''1', 'K22', '2025-07-01')");
    db::Transaction &tr = dm->trBaasAndmed;
    QDate from, next;
    int row = 0;
    // The date lies between the two rows, so the rate starting in 2020 applies and the start of
    // the second row is its next change. The blanks around the id are trimmed.
    EXPECT_EQ(finder->GetArtKMMaar(" A'1 ", "EE", QDate(2024, 1, 1), tr, &from, &row, &next), 801);
    EXPECT_EQ(from, QDate(2020, 1, 1));
    EXPECT_EQ(row, 1);
    EXPECT_EQ(next, QDate(2025, 7, 1));
    EXPECT_EQ(finder->GetArtKMMaar("A'1", "EE", QDate(2026, 1, 1), tr, nullptr, nullptr, &next), 802);
    // When no later row exists the next change is answered as the last day of 9999 and not as an
    // empty date, so a caller can compare dates without a special case.
    EXPECT_EQ(next, QDate(9999, 12, 31));
    // There is no rate for this country, so the answer is 0. The date and row outputs can be left
    // out.
    EXPECT_EQ(finder->GetArtKMMaar("A'1", "LV", QDate(2026, 1, 1), tr), 0);
}

TEST_F(FinderReaders, ArticleWithItsVatRateAnswersAsTheRateAlone)
{
    companySqlPublic("INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, RIIGI_KOOD) VALUES (811, 20, 'V20', 'EE')");
    companySqlPublic("INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, RIIGI_KOOD) VALUES (812, 22, 'V22', 'EE')");
    // The article's own special VAT kind beside the procedure's column of
    // the same name.
    companySqlPublic("INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_KMS_ERI) VALUES ('B''1', 'Laud', 36)");
    companySqlPublic("INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
                     "VALUES (11, 'B''1', 'V20', '2020-01-01')");
    companySqlPublic("INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
                     "VALUES (12, 'B''1', 'V22', '2025-07-01')");
    db::Transaction &tr = dm->trBaasAndmed;
    struct Case {
        const char *country;
        QDate date;
        bool next;
    };
    // Both readers must agree on the boundaries too: the last day before the first rate, a country
    // without rates, and an empty date, which stands for today.
    const Case cases[] = {
        { "EE", QDate(2024, 1, 1), true }, { "EE", QDate(2024, 1, 1), false },
        { "EE", QDate(2026, 1, 1), true }, // no next change
        { "EE", QDate(2019, 12, 31), true }, // before any rate
        { "LV", QDate(2026, 1, 1), false }, // none in the country
        { "EE", QDate(), false }, // today
    };
    for (const Case &c : cases) {
        // Declared inside the loop, so a case without a rate compares fresh empty values and not
        // those of the case before.
        QDate from, next;
        int row = 0;
        // The answer of the separate function is the yardstick for the joined read below, so no
        // expected ids are written into the cases.
        const int alone
            = finder->GetArtKMMaar("B'1", c.country, c.date, tr, &from, &row, c.next ? &next : nullptr);
        QString name;
        int special = 0;
        TdmOtsija::TArtikkelWanted::TVatRate rate { QLatin1String(c.country), c.date, c.next };
        TdmOtsija::TArtikkelWanted wanted;
        wanted.name = &name;
        wanted.specialVat = &special;
        wanted.vatRate = &rate;
        // Has to succeed for the cases without a rate as well: a missing rate gives kmId 0 but
        // does not hide the article.
        ASSERT_TRUE(finder->GetArtikkelData("B'1", tr, wanted))
            << c.country << ' ' << c.date.toString().toStdString();
        EXPECT_EQ(name, "Laud");
        EXPECT_EQ(special, 36);
        EXPECT_EQ(rate.kmId, alone) << c.country << ' ' << c.date.toString().toStdString();
        EXPECT_EQ(rate.appliesFrom, from) << c.country << ' ' << c.date.toString().toStdString();
        EXPECT_EQ(rate.rateRow, row) << c.country << ' ' << c.date.toString().toStdString();
        // The next change is compared only where it was asked for; otherwise neither call was told
        // to look for it.
        if (c.next) EXPECT_EQ(rate.nextChange, next) << c.country << ' ' << c.date.toString().toStdString();
    }
    TdmOtsija::TArtikkelWanted::TVatRate rate { "EE", QDate(2024, 1, 1), false };
    QString name;
    TdmOtsija::TArtikkelWanted wanted;
    wanted.name = &name;
    wanted.vatRate = &rate;
    EXPECT_FALSE(finder->GetArtikkelData("A2", tr, wanted)) << "no article, whatever its rate";
}

TEST_F(FinderReaders, ArticleWithItsGroupRateAndPriceInOneRead)
{
    companySqlPublic("INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (851, 'Toidud')");
    companySqlPublic("INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, RIIGI_KOOD) VALUES (821, 9, 'V9', 'EE')");
    companySqlPublic(
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, BAASHIND) VALUES ('C1', 'Leib', 851, 2.5)");
    companySqlPublic(
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, BAASHIND, VAL_KOOD) VALUES ('C2', 'Sai', 3, 'USD')");
    // Has no start date, so the rate holds on any day, and with no other row the next change is
    // the far end date.
    companySqlPublic("INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD) VALUES (21, 'C1', 'V9')");
    db::Transaction &tr = dm->trBaasAndmed;
    QString name, group;
    TdmOtsija::TArtikkelWanted::TVatRate rate { "EE", QDate(2024, 1, 1), true };
    TdmOtsija::TArtikkelWanted::TSalesPrice price;
    // Article C1 has no currency of its own and its base price is found for EUR. C2 is priced in
    // USD, so the same question finds no price there.
    price.currency = "EUR";
    price.date = QDate(2024, 1, 1);
    price.quantity = 3;
    TdmOtsija::TArtikkelWanted wanted;
    wanted.name = &name;
    wanted.groupName = &group;
    wanted.vatRate = &rate;
    wanted.salesPrice = &price;
    ASSERT_TRUE(finder->GetArtikkelData("C1", tr, wanted));
    EXPECT_EQ(name, "Leib");
    EXPECT_EQ(group, "Toidud");
    EXPECT_EQ(rate.kmId, 821);
    EXPECT_EQ(rate.nextChange, QDate(9999, 12, 31));
    EXPECT_TRUE(price.found);
    EXPECT_EQ(price.price, 2.5);
    EXPECT_FALSE(price.byQuantity) << "the base price holds for every quantity";

    // Priced in another currency: no price, the article and its rate read.
    rate = { "EE", QDate(2024, 1, 1), true };
    // Set to true beforehand, so the check below passes only if the read itself takes it back.
    price.found = true;
    ASSERT_TRUE(finder->GetArtikkelData("C2", tr, wanted));
    EXPECT_EQ(name, "Sai");
    // C2 has no VAT row at all. Neither that nor the missing price turns the read into a failure.
    EXPECT_EQ(rate.kmId, 0);
    EXPECT_FALSE(price.found);
}

TEST_F(FinderReaders, OwnWarehouseReadsOnlyWhatIsAsked)
{
    // Just one of the person flags is given, MM_ISIKUTYYP_FIE as 0. It makes the answer for sole
    // traders false, while the one for legal persons is expected to be true.
    companySqlPublic("INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_MAAR, MM_ALATES_KUUP, MM_ISIKUTYYP_FIE) "
                     "VALUES ('M1', 2.5, '2024-01-01', 0)");
    companySqlPublic("INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, TEL, TOLLITSOONIS, MM_KOOD) "
                     "VALUES (811, ' Ladu ', '555', 1, 'M1')");
    db::Transaction &tr = dm->trBaasAndmed;
    QString name, code, phone = "old";
    int zone = 0;
    double rate = 0;
    // Both start with the opposite of the expected answer, so a value that is not written fails
    // the check.
    bool legal = false, sole = true;
    QDate from;
    TdmOtsija::TOmaLaduWanted wanted;
    wanted.name = &name;
    wanted.customsZone = &zone;
    wanted.salesTaxCode = &code;
    wanted.salesTaxRate = &rate;
    wanted.salesTaxFrom = &from;
    wanted.taxLegalPersons = &legal;
    wanted.taxSoleTraders = &sole;
    ASSERT_TRUE(finder->GetOmaLaduData(811, tr, wanted));
    EXPECT_EQ(name, "Ladu");
    EXPECT_EQ(zone, 1);
    EXPECT_EQ(code, "M1");
    EXPECT_EQ(rate, 2.5);
    EXPECT_EQ(from, QDate(2024, 1, 1));
    EXPECT_TRUE(legal);
    EXPECT_FALSE(sole);
    // The warehouse has a phone number, but no pointer to this variable was put into wanted, so it
    // keeps its old text.
    EXPECT_EQ(phone, "old");
    EXPECT_EQ(finder->GetMyygiMaksuMaar("M1", tr), 2.5);
    EXPECT_EQ(finder->GetMyygiMaksuMaar("M'2", tr), 0.0);

    // The warehouse exists, but with nothing asked the answer is false. The two calls after it are
    // false because no such row exists.
    EXPECT_FALSE(finder->GetOmaLaduData(811, tr, {}));
    EXPECT_FALSE(finder->GetOmaLaduData(0, tr, wanted));
    EXPECT_FALSE(finder->GetOmaLaduData(812, tr, wanted));
}

TEST_F(FinderReaders, AgentPlaceAndCardReaders)
{
    // Type 2 makes this partner an agent. Partner 822 is stored without a type and is therefore
    // refused by the agent reader below, although the row exists.
    companySqlPublic("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, TYYP_KOOD) VALUES (821, 'AG ', 'Agent', 2)");
    companySqlPublic("INSERT INTO PARTNER (PART_ID, NIMI) VALUES (822, 'Klient')");
    companySqlPublic("INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, AADR, AGENT_ID, TOLLITSOONIS) "
                     "VALUES (823, 822, 'Pood ', 'Tee 1', 821, 1)");
    db::Transaction &tr = dm->trBaasAndmed;
    QString name, code;
    int card = -1;
    ASSERT_TRUE(finder->GetAgentData(821, tr, name, code, &card));
    EXPECT_EQ(name, "Agent");
    EXPECT_EQ(code, "AG "); // untrimmed
    // The agent has no card, which is answered as 0 in place of the -1 set above.
    EXPECT_EQ(card, 0);
    EXPECT_FALSE(finder->GetAgentData(822, tr, name, code)); // not an agent

    QString place, address;
    int agent = 0, partner = 0, zone = 0;
    // Outputs that are not wanted are passed as null and skipped. The name comes back without its
    // trailing blank, unlike the agent's code above.
    ASSERT_TRUE(finder->GetPartneriKohtData(
        823, tr, &place, nullptr, &address, nullptr, nullptr, nullptr, nullptr, &agent, &partner, &zone));
    EXPECT_EQ(place, "Pood");
    EXPECT_EQ(address, "Tee 1");
    EXPECT_EQ(agent, 821);
    EXPECT_EQ(partner, 822);
    EXPECT_EQ(zone, 1);
    EXPECT_FALSE(finder->GetPartneriKohtData(824, tr, &place));

    QString full = "old";
    EXPECT_FALSE(finder->GetIsikuKaartData(825, tr, &full));
    // A card that is not found leaves the output alone, in contrast to GetPartnerData, which
    // clears its record.
    EXPECT_EQ(full, "old");
}

TEST_F(FinderReaders, InvoiceBankAccountKindFromTheCommonDatabase)
{
    // Empties the table first, so the test does not depend on what the common database holds and
    // can check the answer for no kinds at all.
    commonSql("DELETE FROM PANGAKONTO_LIIK");
    EXPECT_EQ(finder->GetPangakontoLiigid(), "");
    commonSql(
        "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) VALUES ('A', 'Arvel', 1)");
    commonSql(
        "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) VALUES ('B', 'Muu', 0)");
    QString name;
    // Of the two kinds only A has LUBATUD_ARVEL set to 1, so B is passed over.
    EXPECT_EQ(finder->GetPangakontoLiigid(&name), "A");
    EXPECT_EQ(name, "Arvel");
    // No transaction was handed in, so the reader has to end the one it uses on the common
    // database itself.
    EXPECT_FALSE(dm->trDefault.InTransaction());
}

TEST_F(FinderReaders, ArticleReadsTheAskedValuesWithTheirJoins)
{
    companySqlPublic("INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (841, 'Mööbel')");
    // LADUSTATUD is 2 and PARTII_KOHUSTUSLIK is 1, so the two flags show that a value other than 0
    // is not enough to count as true.
    companySqlPublic(
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, LADUSTATUD, PARTII_KOHUSTUSLIK, BAASHIND) "
        "VALUES ('T1', ' Tool ', 841, 2, 1, 12.5)");
    companySqlPublic("INSERT INTO PARTNER (PART_ID, NIMI) VALUES (842, 'Tarnija')");
    companySqlPublic(
        "INSERT INTO ART_HANKIJAD (ART_HANKIJAD_ID, ART_ID, PART_ID, POHIHANKIJA) VALUES (1, 'T1', 842, 1)");
    companySqlPublic("INSERT INTO MYYGIMAKSUD (MM_KOOD) VALUES ('MB')");
    companySqlPublic("INSERT INTO MYYGIMAKSUD (MM_KOOD) VALUES ('MA')");
    // MB is stored before MA, yet MA is expected as the first exemption, so the order is by code
    // and not by the order of entry.
    companySqlPublic("INSERT INTO ART_MM_VABAST (ART_MM_VABAST_ID, ART_ID, MM_KOOD) VALUES (1, 'T1', 'MB')");
    companySqlPublic("INSERT INTO ART_MM_VABAST (ART_MM_VABAST_ID, ART_ID, MM_KOOD) VALUES (2, 'T1', 'MA')");
    QString name, group, exempt;
    bool stocked = true, batch = false;
    double price = 0;
    int supplier = 0, exemptions = 0;
    TdmOtsija::TArtikkelWanted wanted;
    wanted.name = &name;
    wanted.groupName = &group;
    wanted.stocked = &stocked;
    wanted.batchRequired = &batch;
    wanted.basePrice = &price;
    wanted.mainSupplier = &supplier;
    wanted.salesTaxExemptions = &exemptions;
    wanted.firstExemptSalesTax = &exempt;
    ASSERT_TRUE(finder->GetArtikkelData("T1", dm->trBaasAndmed, wanted));
    EXPECT_EQ(name, "Tool");
    EXPECT_EQ(group, QString::fromUtf8("Mööbel"));
    EXPECT_FALSE(stocked); // only 1 counts
    EXPECT_TRUE(batch);
    EXPECT_EQ(price, 12.5);
    EXPECT_EQ(supplier, 842);
    // Both exemptions are counted while the article is still read once, with its group and main
    // supplier from the same call.
    EXPECT_EQ(exemptions, 2);
    EXPECT_EQ(exempt, "MA");
    EXPECT_FALSE(finder->GetArtikkelData("T2", dm->trBaasAndmed, wanted));
    // The article exists, but an empty request is answered with false, as it is for the warehouse.
    EXPECT_FALSE(finder->GetArtikkelData("T1", dm->trBaasAndmed, {}));
}

} // namespace
