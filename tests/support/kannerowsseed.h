/*
 * Gives SQL lists for tests of entry rows; the callers run them. KanneRowsKeys and KanneRowsSeed
 * are for the company database, KanneRowsGeneralChart for the common one. The last two belong
 * together: the general chart holds accounts and a class that the seed leaves out, so a code can
 * be unknown to the company and still be found in the chart. Within each list the order counts, as
 * later statements build on earlier ones.
 */
#pragma once

#include <QStringList>

// The foreign keys of the entry rows that the repair of a missing account,
// cash-flow class or VAT code answers to.
inline QStringList KanneRowsKeys()
{
    // The unique constraint has to come first, since a foreign key can only refer to a column that
    // is unique or a primary key. A row with no VAT code passes the key, as NULL is not checked;
    // the seed's row 31 is such a row.
    return {
        "ALTER TABLE KM_MAARAD ADD CONSTRAINT KM_MAARAD_KOOD_UQ UNIQUE (KOOD)",
        "ALTER TABLE KANDE_READ ADD CONSTRAINT KANDE_READ_KM_KOOD_FK FOREIGN KEY (KM_KOOD) REFERENCES "
        "KM_MAARAD "
        "(KOOD)",
    };
}

// Accounts of every rule the row checks and the account change know, a
// partner sub-account, a default VAT rate, default activity and EMTAK
// codes, and entries: 1 new (presentation currency EUR), 2 new without a
// presentation currency, 3 valid (not editable) with one row, 4 new and of
// 2010 in kroons.
inline QStringList KanneRowsSeed()
{
    // Accounts 5500, 5510 and 5520 differ in KM_KOOD_K alone (3, 2, 1), and their names say
    // required, allowed and forbidden. 5300 allows the classes A and B on the debit side, so C
    // exists but is not on its list. 5400 is in use until 2023-12-31: closed for the entries of
    // March 2024, still open on the date of entry 4. Partner 7 leads to sub-account 5 through
    // group 1, which 2110 and 2120 share, but only 2110 has that sub-account. The explanation of
    // entry 1 repeats its document name, number and partner, so change them together.
    return {
        // The ids given below stay clear of what the generators hand out.
        "ALTER SEQUENCE KAN_HEAD_ID_GEN RESTART WITH 1000",
        "ALTER SEQUENCE REA_ID_GEN RESTART WITH 1000",
        "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('A', 'Põhitegevus')",
        "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('B', 'Investeering')",
        "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('C', 'Finants')",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, ON_RAHA_KONTO) VALUES ('1000', 'Kassa', 0, 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2120', 'Ostjad valuutas', 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2200', 'Hankijad', 3)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, PROJEKT_K) VALUES ('5000', 'Projektikulu', 0, "
        "3)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, AK_K, ARVE_K, RIIGI_KOOD_K) "
        "VALUES ('5100', 'Nõuded', 0, 3, 3, 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, AK_K, ARVE_K, LEPING_K, PROJEKT_K, KM_KOOD_K, "
        "RIIGI_KOOD_K, PVK_KOOD_K, OMAKAPIT_K, OBJKL_K, TEGEVUSALA_K, EMTAK_K) "
        "VALUES ('5200', 'Vaba', 0, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, DEF_RVK_ID_D, DEF_RVK_ID_K) "
        "VALUES ('5300', 'Rahavoo konto', 0, 'A', 'B')",
        "INSERT INTO LUBATUD_RVK_D (KONTO_NR, RVK_ID) VALUES ('5300', 'A')",
        "INSERT INTO LUBATUD_RVK_D (KONTO_NR, RVK_ID) VALUES ('5300', 'B')",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KASUTUSEL_KUNI) "
        "VALUES ('5400', 'Suletud', 0, '2023-12-31')",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KM_KOOD_K) VALUES ('5500', 'KM kohustuslik', "
        "0, 3)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KM_KOOD_K) VALUES ('5510', 'KM lubatud', 0, "
        "2)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, KM_KOOD_K) VALUES ('5520', 'KM keelatud', 0, "
        "1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, R_TEH_PART_K) VALUES ('5600', 'Riigi TP', 0, "
        "3)",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Ostja OÜ')",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (7, 'Ostja OÜ', 'LV')",
        "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (7, 1, 5)",
        "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (3, 'Ehitus')",
        "INSERT INTO KM_MAARAD (KM_ID, MAAR, KOOD, RIIGI_KOOD, KASUTA_VAIKIMISI) VALUES (801, 20, 'K20', "
        "'EE', 1)",
        "INSERT INTO TEGEVUSALAD (TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI) VALUES ('T1', "
        "'Kaubandus', 1)",
        "INSERT INTO EMTAKID (EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI) VALUES ('47', 'Jaekaubandus', 1)",
        "INSERT INTO R_ALLIKAD (R_ALLIKAS_KOOD, R_ALLIKAS_NIMI) VALUES ('S1', 'Riigieelarve')",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, VAL_KOOD, PVAL_KOOD, "
        "DOK_TEG_NIMI, DOK_TEG_NR, PART_NIMI, KANDE_SELGITUS) "
        "VALUES (1, 1, 1, 5, '2024-03-01', 'EUR', 'EUR', 'Arve', '345', 'Ostja OÜ', "
        "'arve 345. Ostja OÜ. Tasumine')",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, VAL_KOOD) "
        "VALUES (2, 2, 1, 5, '2024-03-01', 'EUR')",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, VAL_KOOD, PVAL_KOOD) "
        "VALUES (3, 3, 1, 0, '2024-03-01', 'EUR', 'EUR')",
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, PVAL_KOOD, STATE) "
        "VALUES (31, 3, '2110', 5, 'EUR', 'EUR', 0)",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, VAL_KOOD, PVAL_KOOD) "
        "VALUES (4, 4, 1, 5, '2010-06-01', 'EEK', 'EEK')",
    };
}

// The general chart EE of the common database: accounts and a cash-flow
// class the company lacks.
inline QStringList KanneRowsGeneralChart()
{
    // Accounts 4000 and 4100 and class R9 must stay out of KanneRowsSeed, or the company would no
    // longer lack them. The type A and the class 1 come before the accounts that name them. Every
    // row is under the chart EE, which the Installation constructor has already entered in
    // KPLAAN_TYYP.
    return {
        "INSERT INTO K_TYYP (KPLAAN_ID, KT_KOOD, KT_NIMI) VALUES ('EE', 'A', 'Aktiva')",
        "INSERT INTO K_KLASS (KPLAAN_ID, KL_KOOD, KL_NIMI) VALUES ('EE', '1', 'Käibevara')",
        "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('EE', 'R9', 'Uus klass')",
        "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
        "VALUES ('EE', '4000', 'Kulud', 'A', '1', 0)",
        "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
        "VALUES ('EE', '4100', 'Muud kulud', 'A', '1', 0)",
    };
}
