/*
 * Evaluates accounting formulas given as text, such as $ART_KM_ID_TEHING('A1';'1'), against a
 * small seeded company database and compares each result with an expected string or number. The
 * seed fixes the ids, codes and dates that the expectations name, so the two have to change
 * together. The fixture builds the master data first, then the evaluator that works on it, and the
 * tests share both through its members. Most cases are rows of a table run by one helper; numeric
 * results and raised errors are checked separately.
 */
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/terms.h"
#include "common/masterdata/vatrates.h"
#include "common/shell/evaluator.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/raisedby.h"

#include <functional>

namespace
{

// Rates of the own country EE (1 ordinary, 2 zero, 3 tax-free, 4 not a
// turnover) and of FI; warehouses with a VAT number, one in a customs zone;
// partners at home, in the EU with and without a VAT number and outside
// it; delivery terms with each flag; payment terms.
QStringList VatFuncSeed()
{
    // Many rows exist for one branch of the cases below. A1 has both an EE and an FI rate, so the
    // country decides between ids 1 and 5. Contract 51 names no terms, which forces the fall back
    // to partner 1. Sub-account 6 has no row in PART_AK_VAST, so it leads to no partner. The
    // padded values ' Tallinn ' and ' FI999 ' and the blank INCOTERM_KOOD of term 12 show that
    // stored text is trimmed on reading.
    return {
        "INSERT INTO KM_MAARAD (KM_ID, KOOD, MAAR, RIIGI_KOOD, KM_LIIK, KASUTA_VAIKIMISI) "
        "VALUES (1, 'K20', 20, 'EE', 0, 1)",
        "INSERT INTO KM_MAARAD (KM_ID, KOOD, MAAR, RIIGI_KOOD, KM_LIIK) VALUES (2, 'K0', 0, 'EE', 0)",
        "INSERT INTO KM_MAARAD (KM_ID, KOOD, MAAR, RIIGI_KOOD, KM_LIIK) VALUES (3, 'MV', 0, 'EE', 1)",
        "INSERT INTO KM_MAARAD (KM_ID, KOOD, MAAR, RIIGI_KOOD, KM_LIIK) VALUES (4, 'EIK', 0, 'EE', 2)",
        "INSERT INTO KM_MAARAD (KM_ID, KOOD, MAAR, RIIGI_KOOD, KM_LIIK) VALUES (5, 'FI24', 24, 'FI', 0)",
        "INSERT INTO KM_MAARAD (KM_ID, KOOD, MAAR, RIIGI_KOOD, KM_LIIK) VALUES (6, 'FI0', 0, 'FI', 0)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, LADUSTATUD, ART_KMS_ERI) VALUES ('A1', 'Laud', 1, 0)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, LADUSTATUD, ART_KMS_ERI) VALUES ('A2', 'Teenus', 0, 0)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, LADUSTATUD, ART_KMS_ERI) VALUES ('A3', 'Kuld', 0, 2)",
        "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
        "VALUES (901, 'A1', 'K20', '2020-01-01')",
        "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
        "VALUES (902, 'A1', 'FI24', '2020-01-01')",
        "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
        "VALUES (903, 'A2', 'MV', '2020-01-01')",
        "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD, ART_KM_ALATES_KUUP) "
        "VALUES (904, 'A3', 'K20', '2020-01-01')",
        "INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_MAAR, MM_ALATES_KUUP, MM_ISIKUTYYP_JUR, MM_ISIKUTYYP_FIE, "
        "MM_ISIKUTYYP_TARBIJA) VALUES ('M1', 2.5, '2024-01-01', 1, 0, 0)",
        "INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_MAAR, MM_ALATES_KUUP, MM_KUNI_KUUP) "
        "VALUES ('M2', 1, '2020-01-01', '2021-12-31')",
        "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, RIIGI_KOOD, KMREGNR, KMREG_KUUP, MM_KOOD) "
        "VALUES (40, 'Keskladu', 'EE', 'EE100', '2020-01-01', 'M1')",
        "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, RIIGI_KOOD, KMREGNR, KMREG_KUUP, TOLLITSOONIS) "
        "VALUES (41, 'Tolliladu', 'EE', 'EE100', '2020-01-01', 1)",
        "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, RIIGI_KOOD, KMREGNR, KMREG_KUUP, MM_KOOD) "
        "VALUES (42, 'Vana ladu', 'FI', 'FI100', '2020-01-01', 'M2')",
        "INSERT INTO TARNE_T (TARNE_T_ID, NIMI, MTAMVV, INCOTERM_KOOD, INCOTERM_KOHT, TRANSP_LIIK_ID) "
        "VALUES (11, 'Ühendus', 1, 'DAP', ' Tallinn ', 3)",
        "INSERT INTO TARNE_T (TARNE_T_ID, NIMI, KAUGMYYK, INCOTERM_KOOD) VALUES (12, 'Kaugmüük', 1, '  ')",
        "INSERT INTO TARNE_T (TARNE_T_ID, NIMI, KASUTA_VAIKIMISI) VALUES (13, 'Vaikimisi', 1)",
        "INSERT INTO TARNE_T (TARNE_T_ID, NIMI, KPKKMS) VALUES (14, 'Paigaldus', 1)",
        "INSERT INTO TARNE_T (TARNE_T_ID, NIMI, KSEOM) VALUES (15, 'Eksport', 1)",
        "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG, ETTEMAKSU_PROTSENT, MAKSE_VIIS, PANK_ID) "
        "VALUES (21, '14 päeva', 14, 30.5, 2, 7)",
        "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG, KASUTA_VAIKIMISI) VALUES (22, '7 päeva', 7, 1)",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, KMREGNR, KMREG_KUUP, ISIKU_TYYP, JAEKLIENT, "
        "DEF_TARNE_T_ID, DEF_MAKSE_T_ID) VALUES (1, 'Kodu AS', 'EE', 'EE200', '2020-01-01', 0, 1, 11, 21)",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, KMREGNR, KMREG_KUUP, ISIKU_TYYP) "
        "VALUES (2, 'Soome Oy', 'FI', 'FI300', '2020-01-01', 0)",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, ISIKU_TYYP, JAEKLIENT) "
        "VALUES (3, 'Soome eraisik', 'FI', 1, 1)",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, ISIKU_TYYP) VALUES (4, 'US Inc', 'US', 0)",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, ISIKU_TYYP, JAEKLIENT) VALUES (5, 'Hulgi OÜ', 'EE', "
        "0, 0)",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, ISIKU_TYYP, JAEKLIENT) VALUES (6, 'Eesti eraisik', "
        "'EE', 1, 1)",
        "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, TOLLITSOONIS) VALUES (30, 2, 'Sadam', 1)",
        "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, RIIGI_KOOD, KMREGNR, KMREG_KUUP) "
        "VALUES (31, 1, 'Riia pood', 'LV', 'LV400', '2020-01-01')",
        "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, TARNE_T_ID, MAKSE_T_ID) VALUES (50, 'Leping', 1, 12, "
        "22)",
        "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID) VALUES (51, 'Tühi leping', 1)",
        "INSERT INTO KAUGMYYK_KMREG (KAUGMYYK_KMREG_ID, RIIGI_KOOD, KMREGNR, KMREG_KUUP, KMREG_KUSTUT_KUUP) "
        "VALUES (1, 'FI', ' FI999 ', '2024-01-01', NULL)",
        "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, BIC, RIIGI_KOOD, PARTNERTYYPI_AK_NR) "
        "VALUES (7, 'Pank A', 'HABAEE2X', 'EE', 55)",
        "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, BIC, RIIGI_KOOD) VALUES (8, 'Pank B', NULL, 'EE')",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Kodu AS')",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 6, 'Sidumata')",
        "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (1, 1, 5)",
    };
}

// Passes its own type to the base, which lets the base reach the static makeCompanies() without a
// fixture object. The objects under test belong to the fixture and are built in opened() and
// released in closing().
class KanneFuncVat : public companytest::CompanySuite<KanneFuncVat>
{
public:
    static void makeCompanies()
    {
        // Countries go through commonSql and not through the company's seed. UPDATE OR INSERT
        // without a MATCHING clause goes by the primary key, so a row that is already there is
        // updated instead of failing as a duplicate. ON_EU steers the rate cases: partners 2 and 3
        // in FI take the EU branches, partner 4 in US the other one.
        for (const char *row :
            { "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('EE', 'Eesti', 1)",
                "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('FI', 'Soome', 1)",
                "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('LV', 'Läti', 1)",
                "UPDATE OR INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('US', 'USA', 0)" })
            commonSql(QString::fromUtf8(row));
        addCompany(
            { .code = QStringLiteral("KFV"), .file = QStringLiteral("kfv.fdb"), .seed = VatFuncSeed() });
    }

protected:
    void SetUp() override
    {
        // Created before the base set-up and released after the base tear-down, so the scope
        // covers everything the base does in between. Keep this order if steps are added.
        boxes = std::make_unique<ui::ScriptedScope>();
        // A fatal failure inside the base would otherwise only end that function; the macro makes
        // it end this one too, and the test body is then not run.
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    void TearDown() override
    {
        CompanySuite::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        finder = std::make_unique<TdmOtsija>(*dm);
        ladu = std::make_unique<TdmLaduMainData>(*dm);
        // Rates and terms are loaded before the evaluator is created, so it starts with filled
        // master data.
        ladu->Vat->LoadVatRates();
        ladu->Terms->LoadPaymentTerms();
        // The evaluator gets a plain pointer, and ownership stays with the fixture. ladu therefore
        // has to exist before this line and outlive k.
        k = std::make_unique<TdmKanne>(*dm, ladu.get());
    }
    void closing() override
    {
        // Released in the reverse order of creation, k first because it was given a pointer to
        // ladu. Without these resets the objects would live until the fixture's destructor, which
        // runs after TearDown(). Resetting an empty pointer does nothing, so this also works if
        // opened() stopped halfway.
        k.reset();
        ladu.reset();
        finder.reset();
    }

    // A call's value as text, "<null>" for null and "<none>" for no value.
    QString value(const char *call)
    {
        const VarData v = k->EvalFunction(QString::fromUtf8(call), vtText);
        if (!v.HasValue()) return QStringLiteral("<none>");
        if (v.IsNull()) return QStringLiteral("<null>");
        return v.AsText();
    }

    // Both pointers refer to string literals, which live as long as the program, so nothing is
    // copied or freed.
    struct Case {
        const char *call;
        const char *expected;
    };
    void check(std::initializer_list<Case> cases)
    {
        for (const Case &c : cases) {
            // All cases share one EXPECT line, so the trace is what names the failing call in the
            // report. EXPECT_EQ does not stop the loop, and the remaining cases still run.
            SCOPED_TRACE(c.call);
            EXPECT_EQ(value(c.call), QString::fromUtf8(c.expected));
        }
    }

    // Members are destroyed in reverse order of declaration, so even without closing() k would go
    // before ladu, and boxes last.
    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLaduMainData> ladu;
    std::unique_ptr<TdmKanne> k;
};

TEST_F(KanneFuncVat, VatRatesAndTheirProperties)
{
    // Among the EE rates, id 2 has rate 0 and KM_LIIK 0, id 3 has KM_LIIK 1 and id 4 has KM_LIIK
    // 2, and these are the ids the three $KM_ID_ functions return. A missing or empty country
    // means the company's own, so $KM_ID_VABA('') gives 3 just as $KM_ID_VABA() does. A missing
    // rate id gives an empty code or 0, not an error.
    check({
        { "$KM_KOOD('1')", "K20" },
        { "$KM_KOOD('0')", "" },
        { "$KM_KOOD()", "" },
        { "$KM_LIIK('3')", "1" },
        { "$KM_LIIK()", "0" },
        { "$KM_ID_NULL()", "2" },
        { "$KM_ID_NULL('FI')", "6" },
        { "$KM_ID_VABA()", "3" },
        { "$KM_ID_VABA('')", "3" },
        { "$KM_ID_EIOLE('EE')", "4" },
        { "$ART_KM_ID('A1')", "1" },
        { "$ART_KM_ID('A1';'FI')", "5" },
        { "$ART_KM_ID('')", "<null>" },
        { "$ART_KMS_ERI('A3')", "2" },
        { "$ART_KMS_ERI('A1')", "0" },
    });
    EXPECT_DOUBLE_EQ(k->EvalFunction(QStringLiteral("$KM_MAAR('5')"), vtFloat).AsDouble(), 24);
    // A missing rate id yields a real zero. HasValue() is checked as well, because the number
    // alone would not tell a zero from no value.
    const VarData none = k->EvalFunction(QStringLiteral("$KM_MAAR()"), vtFloat);
    EXPECT_TRUE(none.HasValue());
    EXPECT_EQ(none.AsDouble(), 0);
}

// Partner, place, warehouse, article and delivery term decide the rate.
TEST_F(KanneFuncVat, TransactionVatRate)
{
    // The arguments are article, partner, place, warehouse, delivery term and day; only the
    // article is required, and '0' stands for none. The order of the rules matters: partner 2
    // under term 11 gets rate 2 from warehouse 40 but 4 from customs warehouse 41. For
    // 'A1';'3';'0';'40';'12', partner 3 is an FI consumer without a number, term 12 has KAUGMYYK
    // set and an FI registration exists, so the FI rate of A1 applies, id 5. Term 13 has no such
    // flag, and the result is the home rate, id 1.
    check({
        // No partner: the article's rate of the company's country.
        { "$ART_KM_ID_TEHING('A1')", "1" },
        { "$ART_KM_ID_TEHING(' ')", "<null>" },
        // A warehouse in a customs zone: not a turnover, whoever buys.
        { "$ART_KM_ID_TEHING('A1';'1';'0';'41')", "4" },
        { "$ART_KM_ID_TEHING('A1';'2';'0';'41';'11')", "4" },
        // A place in a customs zone: the zero rate.
        { "$ART_KM_ID_TEHING('A1';'2';'30';'40')", "2" },
        // Without an own VAT number (the company has none): the own rate.
        { "$ART_KM_ID_TEHING('A1';'2';'0';'0';'11')", "1" },
        // Special VAT kind 2.
        { "$ART_KM_ID_TEHING('A3';'2';'0';'40')", "4" },
        // A home partner keeps the own rate whatever the term.
        { "$ART_KM_ID_TEHING('A1';'1';'0';'40';'11')", "1" },
        { "$ART_KM_ID_TEHING('A1';'1';'0';'40';'15')", "1" },
        // EU partner with a VAT number under an intra-community term: zero
        // rate, or the tax-free one for an article whose own rate is tax-free.
        { "$ART_KM_ID_TEHING('A1';'2';'0';'40';'11')", "2" },
        { "$ART_KM_ID_TEHING('A2';'2';'0';'40';'11')", "3" },
        // ... and without that term: the own rate.
        { "$ART_KM_ID_TEHING('A1';'2';'0';'40';'12')", "1" },
        // EU consumer: distance sale with a registration there, installation
        // there, else at home.
        { "$ART_KM_ID_TEHING('A1';'3';'0';'40';'12')", "5" },
        { "$ART_KM_ID_TEHING('A1';'3';'0';'40';'14')", "5" },
        { "$ART_KM_ID_TEHING('A1';'3';'0';'40';'13')", "1" },
        { "$ART_KM_ID_TEHING('A1';'3';'0';'40')", "1" },
        // Outside the EU: an export term gives the zero rate, else the own rate
        // for a buyer without a number.
        { "$ART_KM_ID_TEHING('A1';'4';'0';'40';'15')", "2" },
        { "$ART_KM_ID_TEHING('A1';'4';'0';'40';'13')", "1" },
        // The place counts only with a partner.
        { "$ART_KM_ID_TEHING('A1';'0';'30';'40')", "1" },
    });
}

TEST_F(KanneFuncVat, DistanceSaleRegistrationOnTheDay)
{
    // The FI registration starts on 2024-01-01. On 2023-06-01 the distance sale that otherwise
    // gives rate 5 therefore falls back to the home rate 1, and on 2023-12-31, the last day before
    // the start, the number is empty. A country without a registration gives an empty string, not
    // null.
    check({
        { "$ART_KM_ID_TEHING('A1';'3';'0';'40';'12';$ENCODEDATE('2023';'6';'1'))", "1" },
        { "$KAUGMYYK_KMREGNR('FI')", "FI999" },
        { "$KAUGMYYK_KMREGNR('FI';$ENCODEDATE('2023';'12';'31'))", "" },
        { "$KAUGMYYK_KMREGNR('LV')", "" },
        { "$KAUGMYYK_KMREGNR('')", "" },
        { "$KAUGMYYK_KMREGNR()", "" },
    });
}

TEST_F(KanneFuncVat, SalesTax)
{
    // The arguments are article, partner, warehouse and an optional day. The warehouse supplies
    // the tax code: 40 carries M1, 42 carries M2 and 41 none. Partner 5 has JAEKLIENT 0, so
    // stocked A1 gives nothing while A2, with LADUSTATUD 0, gives M1. Partner 6 has ISIKU_TYYP 1,
    // and M1 is flagged only for MM_ISIKUTYYP_JUR.
    check({
        { "$MYYGIMAKS('A1';'1';'40')", "M1" },
        // A stocked article to a partner who is not a retail customer.
        { "$MYYGIMAKS('A1';'5';'40')", "" },
        { "$MYYGIMAKS('A2';'5';'40')", "M1" },
        // The tax applies to legal persons only.
        { "$MYYGIMAKS('A2';'6';'40')", "" },
        // Before the tax starts, and after it ended.
        { "$MYYGIMAKS('A2';'5';'40';$ENCODEDATE('2023';'12';'31'))", "" },
        { "$MYYGIMAKS('A2';'1';'42')", "" },
        { "$MYYGIMAKS('';'1';'40')", "" },
        { "$MYYGIMAKS('A1';'0';'40')", "" },
        { "$MYYGIMAKS('A1';'1';'41')", "" },
    });
    EXPECT_DOUBLE_EQ(k->EvalFunction(QStringLiteral("$MM_MAAR('M1')"), vtFloat).AsDouble(), 2.5);
}

TEST_F(KanneFuncVat, CountriesAndVatNumbers)
{
    // A place with its own data overrides the partner: place 31 gives LV and LV400, while partner
    // 1 alone gives EE200. Without a warehouse the country falls back to the company's EE. The
    // number of warehouse 40 is valid from 2020-01-01, so the day before gives an empty string.
    // Yes and no come back as "1" and "0", and the unknown warehouse 99 counts as no.
    check({
        { "$RIIK_ON_EU('FI')", "1" },
        { "$RIIK_ON_EU('US')", "0" },
        { "$RIIK_ON_EU('')", "0" },
        { "$RIIK_ON_EU()", "0" },
        { "$OMA_RIIK('42')", "FI" },
        { "$OMA_RIIK()", "EE" },
        { "$OMA_KMREGNR('40')", "EE100" },
        { "$OMA_KMREGNR('40';$ENCODEDATE('2019';'12';'31'))", "" },
        { "$OMA_KMKR('40')", "1" },
        { "$OMA_KMKR()", "0" },
        { "$OMA_TOLLITSOONIS('41')", "1" },
        { "$OMA_TOLLITSOONIS('40')", "0" },
        { "$OMA_TOLLITSOONIS('99')", "0" },
        { "$OMA_TOLLITSOONIS()", "0" },
        { "$PART_KOHT_RIIK('1';'31')", "LV" },
        { "$PART_KOHT_RIIK('2')", "FI" },
        { "$PART_KOHT_KMREGNR('1';'31')", "LV400" },
        { "$PART_KOHT_KMREGNR('1')", "EE200" },
        { "$PART_KOHT_KMKR('3')", "0" },
        { "$PART_KOHT_KMKR('2')", "1" },
        { "$PART_KOHT_TOLLITSOONIS('30')", "1" },
        { "$PART_KOHT_TOLLITSOONIS('0')", "0" },
    });
}

TEST_F(KanneFuncVat, DeliveryAndPaymentTerms)
{
    // What an unknown or missing id gives depends on the function: flags and days give 0,
    // $MAKSE_VIIS gives -1, and optional codes and ids give null. For the defaults, contract 50
    // gives term 12; contract 51 has none, so partner 1 gives 11; partner 2 has none either, so
    // the row with KASUTA_VAIKIMISI gives 13. An empty partner gives null and does not reach that
    // default.
    check({
        { "$TARNE_T_MTAMVV('11')", "1" },
        { "$TARNE_T_MTAMVV('12')", "0" },
        { "$TARNE_T_MTAMVV('99')", "0" },
        { "$TARNE_T_MTAMVV()", "0" },
        { "$TARNE_T_KSEOM('15')", "1" },
        { "$TARNE_T_KPKKMS('14')", "1" },
        { "$TARNE_T_KAUGMYYK('12')", "1" },
        { "$DEF_INCOTERM('11')", "DAP" },
        { "$DEF_INCOTERM('12')", "<null>" },
        { "$DEF_INCOTERM()", "<null>" },
        { "$DEF_INCOTERM_KOHT('11')", "Tallinn" },
        { "$DEF_TRANSP_LIIK('11')", "3" },
        { "$DEF_TRANSP_LIIK('12')", "<null>" },
        // Contract, then partner, then the default.
        { "$DEF_TARNE_T('1';'50')", "12" },
        { "$DEF_TARNE_T('1';'51')", "11" },
        { "$DEF_TARNE_T('1')", "11" },
        { "$DEF_TARNE_T('2')", "13" },
        { "$DEF_TARNE_T('')", "<null>" },
        { "$DEF_MAKSE_T('1';'50')", "22" },
        { "$DEF_MAKSE_T('1')", "21" },
        { "$DEF_MAKSE_T('2')", "22" },
        { "$DEF_MAKSE_T('')", "<null>" },
        { "$MAKSE_T_PAEVI('21')", "14" },
        { "$MAKSE_T_PAEVI('99')", "0" },
        { "$MAKSE_T_PAEVI()", "0" },
        { "$MAKSE_VIIS('21')", "2" },
        { "$MAKSE_VIIS('99')", "-1" },
        { "$MAKSE_VIIS()", "-1" },
        { "$MAKSE_T_PANK_ID('21')", "7" },
        { "$MAKSE_T_PANK_ID('22')", "<null>" },
        { "$MAKSE_T_PANK_ID()", "<null>" },
    });
    EXPECT_DOUBLE_EQ(k->EvalFunction(QStringLiteral("$MAKSE_T_ETTEM_PROTS('21')"), vtFloat).AsDouble(), 30.5);
    EXPECT_EQ(k->EvalFunction(QStringLiteral("$MAKSE_T_ETTEM_PROTS()"), vtFloat).AsDouble(), 0);
}

TEST_F(KanneFuncVat, WrongArgumentCountsAreEvaluatorErrors)
{
    // Each call has one argument too few or too many, which marks the limits of the signature.
    // $ART_KM_ID_TEHING takes one to six, so none is missing and a seventh is extra; $MYYGIMAKS
    // needs three, so two are too few.
    const struct {
        const char *call;
        int code;
    } cases[] = {
        { "$KM_MAAR('1';'2')", eeExtraParameter },
        { "$KM_ID_VABA('EE';'1')", eeExtraParameter },
        { "$ART_KM_ID()", eeMissingParameter },
        { "$ART_KM_ID_TEHING()", eeMissingParameter },
        { "$ART_KM_ID_TEHING('A1';'1';'0';'40';'11';'0';'7')", eeExtraParameter },
        { "$MYYGIMAKS('A1';'1')", eeMissingParameter },
        { "$MM_MAAR()", eeMissingParameter },
        { "$KAUGMYYK_KMREGNR('FI';'0';'1')", eeExtraParameter },
        { "$DEF_TARNE_T()", eeMissingParameter },
        { "$DEF_MAKSE_T('1';'50';'1')", eeExtraParameter },
        { "$MAKSE_VIIS('1';'2')", eeExtraParameter },
        { "$TARNE_T_KSEOM('1';'2')", eeExtraParameter },
        { "$BIC_PANGA_ID()", eeMissingParameter },
        { "$ALLK_PART_ID('5';'1')", eeExtraParameter },
        { "$PANGA_PARTNERITYYPI_ALLKONTO()", eeMissingParameter },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.call);
        // Goes through EvalExpression, whereas the other tests call EvalFunction. RaisedBy runs
        // the lambda and hands back the error as a code and a text; the code is compared, and the
        // text is only printed on a mismatch.
        const Raised r = RaisedBy([&] { k->EvalExpression(QString::fromUtf8(c.call), vtText); });
        EXPECT_EQ(r.code, c.code) << r.text.toStdString();
    }
}

TEST_F(KanneFuncVat, BankData)
{
    // The BIC argument is trimmed before the search, and a blank one gives null although bank 8
    // has no BIC. An id that is not a number, 'x', gives null like the unknown 99. Sub-account 5
    // leads to partner 1 through its PART_AK_VAST row.
    check({
        { "$PANGA_PARTNERITYYPI_ALLKONTO('7')", "55" },
        { "$PANGA_PARTNERITYYPI_ALLKONTO('8')", "<null>" },
        { "$PANGA_PARTNERITYYPI_ALLKONTO('99')", "<null>" },
        { "$PANGA_PARTNERITYYPI_ALLKONTO('x')", "<null>" },
        { "$BIC_PANGA_ID(' HABAEE2X ')", "7" },
        { "$BIC_PANGA_ID('NONE')", "<null>" },
        { "$BIC_PANGA_ID(' ')", "<null>" },
        { "$ALLK_PART_ID('5')", "1" },
        { "$ALLK_PART_ID('6')", "<null>" },
        { "$ALLK_PART_ID('0')", "<null>" },
    });
}

// Arguments reach the database as values, never as statement text.
TEST_F(KanneFuncVat, ArgumentsAreValuesNotStatementText)
{
    // Inside a formula literal a doubled quote stands for one quote, so the first argument reads '
    // OR '1'='1. Pasted into a statement it would make the condition true for every row, and a
    // stored id or code would come back. Taken as a value it matches no row, so the results are
    // those of an unknown key.
    check({
        { "$ART_KM_ID_TEHING(''' OR ''1''=''1';'1';'0';'40')", "<null>" },
        { "$KAUGMYYK_KMREGNR(''' OR ''1''=''1')", "" },
        { "$MYYGIMAKS(''' OR 1=1 --';'1';'40')", "" },
        { "$BIC_PANGA_ID(''' OR ''1''=''1')", "<null>" },
    });
    // The seeded sales taxes have the rates 2.5 and 1, so a 0 shows that neither row was matched.
    EXPECT_EQ(k->EvalFunction(QStringLiteral("$MM_MAAR(''' OR ''1''=''1')"), vtFloat).AsDouble(), 0);
}

} // namespace
