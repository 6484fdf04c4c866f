/*
 * Builds the installation shared by the term and special price tests, and prepares each test. Rows
 * belonging to the company go in as its seed, while delivery clauses and transport kinds are
 * inserted into the common database. SetUp then fixes the decimal separator, runs the base setup
 * and loads the VAT rates that the price calculations depend on.
 */
#include "tests/common/masterdata/terms/termssite.h"

#include "common/masterdata/vatrates.h"

void PriceTermsSuite::makeCompanies()
{
    // The tests rely on these keys and values. ART22 has 22% VAT, ART20 has 20%, and ARTNO is left
    // without a rate. ART36 changes from T20 to T22 on 1.1.2024 and also has a Finnish rate. The
    // inserts into ART_KM_MAARAD name no columns, so their values must follow the column order of
    // the table.
    addCompany({ .code = QStringLiteral("HIND"),
        .file = QStringLiteral("hind.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE'"),
        .seed = {
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD, KM_LIIK) "
            "VALUES (901, 22, 'Käibemaks 22%', 'T22', 'EE', 0)",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD, KM_LIIK) "
            "VALUES (902, 20, 'Käibemaks 20%', 'T20', 'EE', 0)",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD, KM_LIIK) "
            "VALUES (903, 24, 'ALV 24%', 'FI24', 'FI', 0)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('ART22', 'Kruvi', 'tk')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('ART20', 'Mutter', 'tk')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('ARTNO', 'Teenus', 'h')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_KMS_ERI) VALUES ('ART36', 'Terastoru', 36)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_KMS_ERI) VALUES ('ART03', 'Erikord', 3)",
            "INSERT INTO ART_KM_MAARAD VALUES (1, 'ART22', 'T22', NULL)",
            "INSERT INTO ART_KM_MAARAD VALUES (2, 'ART20', 'T20', NULL)",
            "INSERT INTO ART_KM_MAARAD VALUES (3, 'ART36', 'T20', NULL)",
            "INSERT INTO ART_KM_MAARAD VALUES (4, 'ART36', 'T22', '2024-01-01')",
            "INSERT INTO ART_KM_MAARAD VALUES (5, 'ART36', 'FI24', NULL)",
            "INSERT INTO ART_KM_MAARAD VALUES (6, 'ART03', 'T20', '2010-01-01')",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP) "
            "VALUES (501, 'Kask', 'EE', 1, 0)",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP) "
            "VALUES (502, 'Mets', 'EE', 1, 0)",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP) "
            "VALUES (503, 'Oja', 'EE', 1, 0)",
            "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID) VALUES (601, 'Raamleping', 501)",
            "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD) VALUES (701, 'Testpank', 'EE')",
        } });
    commonSql(QStringLiteral("INSERT INTO INCOTERMS (INCOTERM_KOOD, INCOTERM_NIMI, INCOTERM_KOHT) "
                             "VALUES ('FCA', 'Franko vedaja', 'Tallinn')"));
    // EXW is given no place, so that one clause without a default place exists beside FCA.
    commonSql(QStringLiteral(
        "INSERT INTO INCOTERMS (INCOTERM_KOOD, INCOTERM_NIMI) VALUES ('EXW', 'Franko tehas')"));
    commonSql(QStringLiteral(
        "INSERT INTO TRANSPORDI_LIIK (TRANSP_LIIK_ID, TRANSP_LIIK_NIMI) VALUES (3, 'Maantee')"));
}

void PriceTermsSuite::SetUp()
{
    // Typed numbers such as "55,5" are read with this separator, whatever the machine's locale is.
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    // Leaves at once if the base setup failed, because the next line needs the master data module.
    ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
    md->Vat->LoadVatRates();
}
