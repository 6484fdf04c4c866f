/*
 * Fills company GRUPP with the fixed rows the tests look up by key, and sets the number format
 * ahead of each test. makeCompanies is static and describes the company database, while SetUp runs
 * on the test object. Tests name the keys and texts seeded here, such as property 71 with value
 * 81, so changing one of them means changing the expectations as well.
 */
#include "tests/common/masterdata/articlegroups/groupssite.h"

void ArticleGroupsSuite::makeCompanies()
{
    // Rows that others refer to come first: bank 721 and kind GRPK precede accounts 731 and 732.
    // Account 731 has a number and no IBAN, 732 the reverse, and VAT rate 912 belongs to FI
    // instead of EE; the web-shop tests depend on these differences.
    addCompany({ .code = QStringLiteral("GRUPP"),
        .file = QStringLiteral("grupp.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE'"),
        .seed = {
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD, KM_LIIK) "
            "VALUES (911, 20, 'Käibemaks 20%', 'G20', 'EE', 0)",
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD, KM_LIIK) "
            "VALUES (912, 24, 'ALV 24%', 'GF24', 'FI', 0)",
            "INSERT INTO PARTNER (PART_ID, NIMI, OMVORM, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP) "
            "VALUES (801, 'Kask', 'AS', 'EE', 1, 0)",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP) "
            "VALUES (802, 'Mets', 'EE', 1, 0)",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP) "
            "VALUES (803, 'Oja', 'EE', 1, 0)",
            "INSERT INTO PAK_MAT (PAK_MAT_ID, PAK_MAT_NIMI) VALUES (2, 'Plast')",
            "INSERT INTO PAK_MAT (PAK_MAT_ID, PAK_MAT_NIMI) VALUES (1, 'Paber')",
            "INSERT INTO PAK_MAT (PAK_MAT_ID, PAK_MAT_NIMI) VALUES (3, 'Klaas')",
            "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) "
            "VALUES (71, 'Värv', 3)",
            "INSERT INTO ART_VAR_TYYBID (ART_VAR_TYYP_ID, ART_VAR_TYYP_NIMI, ART_VAR_TYPE) "
            "VALUES (72, 'Kaal', 1)",
            "INSERT INTO ART_VAR_VAR (ART_VAR_VAR_ID, ART_VAR_TYYP_ID, ART_VAR_VAR_VALUE_0) "
            "VALUES (81, 71, 'Punane')",
            "INSERT INTO PANGAD (PANK_ID, PANGA_NIMI, RIIGI_KOOD) VALUES (721, 'Grupipank', 'EE')",
            "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI) VALUES ('GRPK', 'Arveldus')",
            "INSERT INTO PANGAKONTOD (PKONTO_ID, PKONTO_NR, PANK_ID, PK_LIIK_KOOD) "
            "VALUES (731, '221001', 721, 'GRPK')",
            "INSERT INTO PANGAKONTOD (PKONTO_ID, IBAN, PANK_ID, PK_LIIK_KOOD) "
            "VALUES (732, 'EE471000001020145685', 721, 'GRPK')",
            "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (741, 'Ettemaks', 0)",
            "INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (751, 'Kuller')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI) VALUES ('WMYA', 'Veebimüük')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI) VALUES ('WETT', 'Veebi ettemaks')",
        } });
    // Articles: a code and a name each; D1 is made from the base article B1.
    for (const char *code :
        { "S1", "S2", "P1", "P2", "R1", "R2", "R3", "R4", "R5", "R6", "R7", "R8", "B1", "F1", "F2", "T1" })
        companySql(
            QStringLiteral("INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('%1', 'Artikkel %1', 'tk')")
                .arg(QLatin1String(code)));
    // Runs after the loop because BAAS_ART_ID refers to the B1 row inserted there.
    companySql(QStringLiteral(
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, BAAS_ART_ID) VALUES ('D1', 'Tuletatud', 'tk', 'B1')"));
}

void ArticleGroupsSuite::SetUp()
{
    // Set before the base SetUp, so that whatever it opens already works with the decimal comma.
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    MasterDataSuite::SetUp();
}
