/*
 * Tests the VAT rate cache of the master data against a company database and a common database,
 * both filled with fixed rates. Each test starts with a freshly loaded cache, and the rates it
 * copied into the company are deleted at its end. A search that misses the cache can copy the rate
 * from the common database into the company and the cache, ask before doing so, or report that
 * nothing was found. Scripted UI services answer and record the boxes that this shows.
 */
#include "common/masterdata/vatrates.h"
#include "platform/db/dberror.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/masterdata/vatrates/masterdatasite.h"

namespace
{

// The company's rates, in KM_ID order as the cache takes them, and the
// common database's, of which the company lacks 30 and 31. Rate 11 of the
// common database clashes with the company's own 11.
class VatRateCache : public masterdatatest::MasterDataSuite<VatRateCache>
{
public:
    static void makeCompanies()
    {
        MasterDataSuite::makeCompanies();
        const QString rates = QStringLiteral(
            "INSERT INTO KM_MAARAD (KM_ID, KOOD, MAAR, NIMI, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK)");
        // Rate 12 has a code in mixed case and spaces around its name, and 14 has no country.
        // Three rates are flagged as default: 10 (FI), 14 and 15 (EE).
        companyInsert(rates,
            { "10, 'FI24', 24, 'Soome 24%', 1, 'FI', 0", "11, 'KM0', 0, 'Null', 0, 'EE', 0",
                "12, 'Km20', 20, ' Käibemaks 20% ', 0, 'EE', 0", "13, 'MV', 0, 'Maksuvaba', 0, 'EE', 1",
                "14, 'YLD', 9, 'Üldine', 1, NULL, 0", "15, 'KM22', 22, 'Käibemaks 22%', 1, 'EE', 0" });
        // Rates 30 and 31 are flagged as default here, so a copy that kept the flag would be
        // noticed in the company.
        commonInsert(rates,
            { "30, 'EIK', 0, 'Ei ole käive', 1, 'EE', 2", "31, 'LV21', 21, 'Läti 21%', 1, 'LV', 0",
                "11, 'XX5', 5, 'Kokkupõrge', 0, 'EE', 0" });
        // FI has both dates and stray spaces around its code and number, so trimming and both ends
        // of the period can be tested; LV has no end.
        companyInsert(
            QStringLiteral("INSERT INTO KAUGMYYK_KMREG (KAUGMYYK_KMREG_ID, RIIGI_KOOD, KMREGNR, KMREG_KUUP, "
                           "KMREG_KUSTUT_KUUP)"),
            { "1, 'FI ', ' FI123 ', '2021-01-01', '2023-06-30'", "2, 'LV', 'LV1', '2022-01-01', NULL" });
        commonSql(QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI) VALUES ('FI', 'Soome')"));
    }

protected:
    void SetUp() override
    {
        MasterDataSuite::SetUp();
        vat = md->Vat.get();
        vat->LoadVatRates();
    }
    void TearDown() override
    {
        // Rates copied by a test stay out of the next one.
        companySql(QStringLiteral("DELETE FROM KM_MAARAD WHERE KM_ID >= 30 OR KM_ID = 99"));
        MasterDataSuite::TearDown();
    }

    QList<int> cachedIds() const
    {
        QList<int> ids;
        for (const TKMInfo *info : *vat->VatRates)
            ids << info->KM_ID;
        return ids;
    }

    TVatRatesModule *vat = nullptr;
    rtl::FormatSettingsGuard formats;
};

} // namespace

TEST_F(VatRateCache, TheCompanysRatesAreCachedInOrderAndReadById)
{
    EXPECT_EQ(cachedIds(), (QList<int> { 10, 11, 12, 13, 14, 15 }));
    EXPECT_EQ(vat->GetVatRateCode(12), QStringLiteral("Km20"));
    // The question mark is a marker: it is replaced when the rate is found and left alone when it
    // isn't, which tells an empty country from one that wasn't written.
    QString country = QStringLiteral("?");
    EXPECT_EQ(vat->GetVatRateName(12, &country), QStringLiteral("Käibemaks 20%"));
    EXPECT_EQ(country, QStringLiteral("EE"));
    EXPECT_DOUBLE_EQ(vat->GetVatRatePercent(15), 22);
    EXPECT_EQ(vat->GetVatRateKind(13), 1);
    EXPECT_EQ(vat->GetVatRateCountry(14), QString());

    // A rate that is not cached: the empty value, the country untouched.
    country = QStringLiteral("?");
    // Rate 31 exists in the common database, yet the getters don't fetch it: reading by id stays
    // within the cache.
    EXPECT_EQ(vat->GetVatRateName(31, &country), QString());
    EXPECT_EQ(country, QStringLiteral("?"));
    EXPECT_EQ(vat->GetVatRateCode(31), QString());
    EXPECT_DOUBLE_EQ(vat->GetVatRatePercent(31), 0);
    EXPECT_EQ(vat->GetVatRateKind(31), 0);
}

TEST_F(VatRateCache, ALoadReplacesEverythingTheCacheHeld)
{
    // A row in memory lets UpdateVatRateInfo be called without a query. Name, country, kind and
    // default flag are left unset and arrive as null.
    db::MemTable row;
    for (const char *name : { "KOOD", "NIMI", "RIIGI_KOOD" })
        row.addField(QLatin1String(name), db::FieldType::String, 100);
    for (const char *name : { "KM_ID", "KASUTA_VAIKIMISI", "KM_LIIK" })
        row.addField(QLatin1String(name), db::FieldType::Integer);
    row.addField(QStringLiteral("MAAR"), db::FieldType::Float);
    row.CreateDataSet();
    row.Append();
    row.FieldByName(QStringLiteral("KM_ID"))->setAsInteger(77);
    row.FieldByName(QStringLiteral("KOOD"))->setAsString(QStringLiteral(" VANA "));
    row.FieldByName(QStringLiteral("MAAR"))->setAsFloat(5);
    row.Post();

    // A row of an unknown id is appended, one of a cached id refills it.
    EXPECT_EQ(vat->UpdateVatRateInfo(77, row)->KOOD, QStringLiteral("VANA"));
    EXPECT_EQ(cachedIds().last(), 77);
    row.Edit();
    row.FieldByName(QStringLiteral("MAAR"))->setAsFloat(6);
    row.Post();
    TKMInfo *refilled = vat->UpdateVatRateInfo(77, row);
    EXPECT_DOUBLE_EQ(refilled->MAAR, 6);
    EXPECT_EQ(cachedIds().count(77), 1);

    // Id 77 was put into the cache alone and has no row in the database, so it must be gone after
    // the load.
    vat->LoadVatRates();
    EXPECT_EQ(cachedIds(), (QList<int> { 10, 11, 12, 13, 14, 15 }));
    EXPECT_FALSE(vat->quKaibemaksud.Active());
}

TEST_F(VatRateCache, RatesAreFoundByCountryKindAndRate)
{
    // EE has rate 0 twice, as 11 of kind 0 and as 13 of kind 1, and the kind picks between them.
    const struct {
        const char *country;
        int kind;
        double rate;
        int id;
    } cases[] = {
        { "EE", 0, 20, 12 },
        { "", 0, 20, 12 }, // the company's country
        { "EE", 0, 0, 11 },
        { "EE", 0, 22, 15 },
        { "EE", 1, 5, 13 }, // a tax-free rate whatever rate is asked
        { "FI", 0, 24, 10 },
    };
    ui::ScopedService<ui::ScriptedUiService> boxes;
    for (const auto &c : cases)
        EXPECT_EQ(vat->FindVatRateId(QString::fromUtf8(c.country), c.kind, c.rate), c.id)
            << c.country << " " << c.kind << " " << c.rate;
    EXPECT_EQ(vat->FindZeroVatRateId(QStringLiteral("EE")), 11);
    EXPECT_EQ(vat->FindTaxFreeVatRateId(QString()), 13);
    EXPECT_TRUE(boxes->shown().empty());
}

// Rate 15 is a default of EE and qualifies as well, yet the answer is 14, which stands before it
// in the cache.
TEST_F(VatRateCache, TheDefaultRateIsOfTheCompanysCountryOrOfNone)
{
    // 10 is a default of another country; 14 has no country.
    EXPECT_EQ(vat->GetDefaultVatRateId(), 14);
}

// The second lookup takes the code by reference and writes the stored spelling back, so km20
// becomes Km20. Its other argument is the question put before a copy, and an empty one asks
// nothing.
TEST_F(VatRateCache, CodesAreExactForOneLookupAndIgnoreCaseForTheOther)
{
    EXPECT_EQ(vat->FindVatRateIdByCode(QStringLiteral("Km20")), 12);
    EXPECT_EQ(vat->FindVatRateIdByCode(QStringLiteral("KM20")), 0);
    EXPECT_EQ(vat->FindVatRateIdByCode(QStringLiteral("LV21")), 0); // never read from the database

    QString code = QStringLiteral("km20");
    EXPECT_EQ(vat->FindVatRateByCode(code, QString()), 12);
    EXPECT_EQ(code, QStringLiteral("Km20"));
}

TEST_F(VatRateCache, AMissingRateIsCopiedFromTheCommonDatabase)
{
    EXPECT_DOUBLE_EQ(vat->GetVatRatePercent(31), 0);
    // The company has no rate of LV, so the search goes on to the common database, finds 31 there
    // and adds it to the company's table and to the end of the cache.
    EXPECT_EQ(vat->FindVatRateId(QStringLiteral("LV"), 0, 21), 31);
    EXPECT_DOUBLE_EQ(vat->GetVatRatePercent(31), 21);
    EXPECT_EQ(vat->GetVatRateCode(31), QStringLiteral("LV21"));
    EXPECT_EQ(cachedIds().last(), 31);
    // In the company with the common id, and not as its default rate.
    EXPECT_EQ(
        companyText(QStringLiteral("SELECT KOOD, KASUTA_VAIKIMISI, KM_LIIK FROM KM_MAARAD WHERE KM_ID = 31")),
        "LV21|0|0");

    // Now cached: found again without another copy.
    EXPECT_EQ(vat->FindVatRateId(QStringLiteral("LV"), 0, 21), 31);
    EXPECT_EQ(cachedIds().count(31), 1);

    // Kind 2 of the company's country, asked by an empty country.
    EXPECT_EQ(vat->FindNonTurnoverVatRateId(QString()), 30);
    EXPECT_EQ(vat->GetVatRateKind(30), 2);
}

// Two transactions are left open, one with a new rate 99 and one with rate 15 renamed. If the copy
// committed either of them, that change would survive the rollbacks below. The final select finds
// 15 with its old name, 31 kept and 99 gone, so the copy was committed apart from both.
TEST_F(VatRateCache, ACopyCommitsNothingButItself)
{
    // Another window's pending work in the shared transactions.
    db::SqlStatement pending(&dm->trBaasAndmed);
    pending.setSQL(QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, KOOD, MAAR) VALUES (99, 'POOLELI', 1)"));
    pending.ExecQuery();
    db::SqlStatement pendingBuild(&dm->trBuild);
    pendingBuild.setSQL(QStringLiteral("UPDATE KM_MAARAD SET NIMI = 'muudetud' WHERE KM_ID = 15"));
    pendingBuild.ExecQuery();

    QString code = QStringLiteral("lv21");
    EXPECT_EQ(vat->FindVatRateByCode(code, QString()), 31);
    EXPECT_EQ(code, QStringLiteral("LV21"));

    EXPECT_TRUE(dm->trBaasAndmed.InTransaction());
    EXPECT_TRUE(dm->trBuild.InTransaction());
    dm->trBaasAndmed.Rollback();
    dm->trBuild.Rollback();
    EXPECT_EQ(companyText(
                  QStringLiteral("SELECT KM_ID, NIMI FROM KM_MAARAD WHERE KM_ID IN (15, 31, 99) ORDER BY 1")),
        "15|Käibemaks 22%; 31|Läti 21%");
}

TEST_F(VatRateCache, AFailedCopyCommitsNothingAndCachesNothing)
{
    db::SqlStatement pending(&dm->trBaasAndmed);
    pending.setSQL(QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, KOOD, MAAR) VALUES (99, 'POOLELI', 1)"));
    pending.ExecQuery();

    // The common rate 11 meets the condition, but the company has its own 11.
    ui::ScopedService<ui::ScriptedUiService> boxes;
    // The insert fails on the id, and the error reaches the caller as an exception; the message
    // box for a rate found nowhere isn't shown.
    EXPECT_THROW(vat->FindVatRateId(QStringLiteral("EE"), 0, 5), db::DbError);
    EXPECT_EQ(cachedIds(), (QList<int> { 10, 11, 12, 13, 14, 15 }));
    EXPECT_TRUE(boxes->shown().empty());

    EXPECT_TRUE(dm->trBaasAndmed.InTransaction());
    dm->trBaasAndmed.Rollback();
    // KM0 alone shows two things: rate 11 is still the company's own and not XX5, and the pending
    // 99 went with the rollback.
    EXPECT_EQ(companyText(QStringLiteral("SELECT KOOD FROM KM_MAARAD WHERE KM_ID IN (11, 99)")), "KM0");
}

TEST_F(VatRateCache, ARateFoundNowhereIsReportedAndGivesZero)
{
    // The message writes the rate with this separator: 7.5 becomes 7,5%, while 18 gets no
    // decimals. An empty country is named as EE. Kinds 1 and 2 have a text in place of the rate,
    // and kind 5 leaves that place empty, hence the two spaces.
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    const struct {
        const char *country;
        int kind;
        double rate;
        const char *text;
    } cases[] = {
        { "EE", 0, 7.5, "VIGA: Ei leia käibemaksumäära 7,5% (riik 'EE')!" },
        { "", 0, 18, "VIGA: Ei leia käibemaksumäära 18% (riik 'EE')!" },
        { "XX", 1, 0, "VIGA: Ei leia käibemaksumäära 'maksuvaba' (riik 'XX')!" },
        { "XX", 2, 0, "VIGA: Ei leia käibemaksumäära 'ei ole käive' (riik 'XX')!" },
        { "XX", 5, 0, "VIGA: Ei leia käibemaksumäära  (riik 'XX')!" },
    };
    for (const auto &c : cases) {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        EXPECT_EQ(vat->FindVatRateId(QString::fromUtf8(c.country), c.kind, c.rate), 0) << c.text;
        ASSERT_EQ(boxes->messages().size(), 1u) << c.text;
        EXPECT_EQ(boxes->last().text, QString::fromUtf8(c.text));
    }
}

TEST_F(VatRateCache, TheQuestionBeforeACopyDecides)
{
    QString code = QStringLiteral("lv21");
    {
        ui::ScopedService<ui::ScriptedUiService> boxes;
        boxes->answer(ui::mrNo);
        EXPECT_EQ(vat->FindVatRateByCode(code, QStringLiteral("Kopeerida?")), 0);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Kinnita"));
        EXPECT_EQ(boxes->last().text, QStringLiteral("Kopeerida?"));
    }
    EXPECT_EQ(code, QStringLiteral("lv21"));
    EXPECT_TRUE(companyRows(QStringLiteral("SELECT KM_ID FROM KM_MAARAD WHERE KM_ID = 31")).isEmpty());

    ui::ScopedService<ui::ScriptedUiService> boxes;
    boxes->answer(ui::mrYes);
    EXPECT_EQ(vat->FindVatRateByCode(code, QStringLiteral("Kopeerida?")), 31);
    EXPECT_EQ(code, QStringLiteral("LV21"));

    // A code neither database has: 0 without a message.
    QString unknown = QStringLiteral("ZZ");
    EXPECT_EQ(vat->FindVatRateByCode(unknown, QString()), 0);
    EXPECT_EQ(unknown, QStringLiteral("ZZ"));
    // The one message is the question answered with Yes; the search for ZZ added none.
    EXPECT_EQ(boxes->messages().size(), 1u);
}

// With a period of 2021-01-01 to 2023-06-30 the number is found on 2021-01-01 and 2023-06-29, but
// not on 2020-12-31 or 2023-06-30. The country is matched without regard to case, and the spaces
// in the stored values are dropped.
TEST_F(VatRateCache, DistanceSaleRegistrationsHoldFromTheirDateUntilTheDayBeforeTheirEnd)
{
    const struct {
        const char *country;
        QDate date;
        const char *number;
    } cases[] = {
        { "FI", QDate(2022, 5, 1), "FI123" },
        { "fi", QDate(2022, 5, 1), "FI123" },
        { "FI", QDate(2021, 1, 1), "FI123" },
        { "FI", QDate(2020, 12, 31), "" },
        { "FI", QDate(2023, 6, 29), "FI123" },
        { "FI", QDate(2023, 6, 30), "" },
        { "LV", QDate(), "LV1" }, // today
        { "SE", QDate(2022, 5, 1), "" },
    };
    for (const auto &c : cases) {
        EXPECT_EQ(
            vat->GetDistanceSaleVatRegNr(QString::fromUtf8(c.country), c.date), QString::fromUtf8(c.number))
            << c.country << " " << c.date.toString(Qt::ISODate).toStdString();
        EXPECT_EQ(vat->HasDistanceSaleVatReg(QString::fromUtf8(c.country), c.date), *c.number != 0);
    }
    // The list shows the country's name beside its code.
    db::Query &registrations = vat->quKaugMyykKmReg;
    registrations.First();
    EXPECT_EQ(registrations.FieldByName(QStringLiteral("RIIGI_NIMI"))->Text(true).toStdString(), "Soome");
}

// Rates 10 (FI) and 14 (no country) are left out, so 14 can be the default rate and still be
// missing from this list. The query opens when the number of users becomes 1 and closes when it is
// 0 again.
TEST_F(VatRateCache, TheLookupHoldsTheCompanysCountryWhileAListNeedsIt)
{
    md->SetVatLookupUsers(1);
    db::Query &lookup = vat->quKMLookup;
    ASSERT_TRUE(lookup.Active());
    QStringList shown;
    for (lookup.First(); !lookup.Eof(); lookup.Next())
        shown << lookup.FieldByName(QStringLiteral("LIST_FIELD"))->AsString();
    EXPECT_EQ(shown,
        (QStringList { QStringLiteral("KM22 - Käibemaks 22% - EE"),
            QStringLiteral("Km20 - Käibemaks 20% - EE"), QStringLiteral("KM0 - Null - EE"),
            QStringLiteral("MV - Maksuvaba - EE") }));
    md->SetVatLookupUsers(0);
    EXPECT_FALSE(lookup.Active());
}
