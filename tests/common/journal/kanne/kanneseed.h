#pragma once

#include <QStringList>

// The rows both entry-module suites start from: partner account 2110
// (group 1) with sub-account 5 linked to partner 7 of Latvia; free account
// 1000 with cash-flow rules, state accounting rules and allowed classes; a
// project, references, a contract, an object class and entry 1 with two rows.
inline QStringList KanneSeed()
{
    return {
        "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R1', 'Põhitegevus')",
        "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R2', 'Investeering')",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, ON_RAHA_KONTO, DEF_RVK_ID_D, ISIK_K, "
        "AK_K, "
        "EMTAK_K, R_TEH_PART_K, R_RAHAVOOG_K, KASUTUSEL_ALATES) "
        "VALUES ('1000', ' Kassa ', 0, 1, 'R1', 3, 1, 3, 3, 1, '2024-01-01')",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
        "INSERT INTO LUBATUD_RVK_D (KONTO_NR, RVK_ID) VALUES ('1000', 'R1')",
        "INSERT INTO LUBATUD_RVK_D (KONTO_NR, RVK_ID) VALUES ('1000', 'R2')",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Ostja OÜ')",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('1000', 5, 'Kassa 5')",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (7, 'Ostja OÜ', 'LV')",
        "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (7, 1, 5)",
        "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (3, 'Ehitus')",
        "INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (0, 'Nullviide')",
        "INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (4, 'Arve 4')",
        "INSERT INTO LEPING (LEPING_ID, NIMI, VIITE_NR) VALUES (6, 'Leping 6', '123')",
        "INSERT INTO OBJ_KLASS (OBJKL_KOOD, OBJKL_NIMI) VALUES ('O1', 'Objekt')",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, VAL_KOOD) "
        "VALUES (1, 1, 1, 5, '2024-03-01', 'EUR')",
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, PROJEKT_ID, D_SUM, "
        "OBJKL_KOOD) "
        "VALUES (1, 1, '2110', 5, 3, 10, 'O1')",
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, K_SUM) VALUES (2, 1, '1000', 10)",
    };
}
