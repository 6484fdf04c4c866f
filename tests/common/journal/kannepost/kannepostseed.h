/*
 * Supplies the SQL statements that fill a test company's database with the master data needed for
 * posting entries. KannePostSuite passes the returned list to addCompany as the company's seed;
 * nothing here opens a connection or runs a statement.
 */
#pragma once

#include <QStringList>

// Company KPO: a cash account 1000, revenue 3000, expense 4000, partner
// account 2110 (group 1) with sub-accounts 5 (linked to partner 7) and 25
// (linked to nobody), VAT accounts 2113 and 21162, a home-country VAT rate
// "20", document types of the classes 0 to 2, and partners that a head's
// partner name can match.
inline QStringList KannePostSeed()
{
    // Rows that others refer to come first: account 2110 before its sub-accounts, and partner 7
    // before the PART_AK_VAST row that ties it, through group 1, to sub-account 5. Some values are
    // edge cases and should stay odd: ' Müügiarve ' has blanks around it, type NIM has a NULL name
    // and partner 9 has ISIKU_TYYP -1. Where two literals stand in a row with no comma between,
    // they join into one statement; a comma there would split it into two broken ones.
    return {
        "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R1', 'Põhitegevus')",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, ON_RAHA_KONTO) VALUES ('1000', 'Kassa', 0, 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müügitulu', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('4000', 'Kulud', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2113', 'Käibemaks', 0)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('21162', 'Sisendkäibemaks', 0)",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Ostja OÜ')",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 25, 'Sidumata')",
        "INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME, RIIGI_KOOD, ISIKU_TYYP) "
        "VALUES (7, 'Ostja OÜ', 'Ostja OÜ', 'LV', 1)",
        "INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME, RIIGI_KOOD, ISIKU_TYYP) "
        "VALUES (8, 'Tarnija AS', 'Tarnija AS', 'EE', 1)",
        "INSERT INTO PARTNER (PART_ID, NIMI, FULL_NAME, RIIGI_KOOD, ISIKU_TYYP) "
        "VALUES (9, 'Tüübita OÜ', 'Tüübita OÜ', 'EE', -1)",
        "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (7, 1, 5)",
        "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK) "
        "VALUES (1, 20, 'Käibemaks 20%', '20', 1, 'EE', 0)",
        "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK) "
        "VALUES (2, 21, 'Läti 21%', 'LV21', 0, 'LV', 0)",
        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU) VALUES ('ARV', ' Müügiarve ', 1)",
        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU) VALUES ('OST', 'Ostuarve', 2)",
        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU) VALUES ('MEM', 'Memoriaal', 0)",
        "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU) VALUES ('NIM', NULL, 0)",
    };
}
