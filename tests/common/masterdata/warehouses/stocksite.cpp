/*
 * Builds the one company database that the suite's tests share and puts the comma and date formats
 * in place before each of them. The seeded keys are literal because tests name them directly:
 * partner 501 with its place 551, agent 510, project 31, payment term 41 and the tax code LINN. A
 * changed key or name here therefore changes what those tests must expect.
 */
#include "tests/common/masterdata/warehouses/stocksite.h"

// Rows that are named by others come first: article group 1 is inserted before KRUVI, which refers
// to it, and partner 501 before its place 551.
void StockSuite::makeCompanies()
{
    addCompany({ .code = QStringLiteral("LADU"),
        .file = QStringLiteral("ladu.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE'"),
        .schema = testsupport::optionalCompanyScript(QStringLiteral("cashregisters")),
        .seed = {
            "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD, KM_LIIK) "
            "VALUES (902, 20, 'Käibemaks 20%', 'T20', 'EE', 0)",
            "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (1, 'Kinnitid')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, ART_G_ID, BAASHIND, VAL_KOOD) "
            "VALUES ('KRUVI', 'Kruvi', 'tk', 1, 1.5, 'EUR')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('MUTTER', 'Mutter', 'tk')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK) VALUES ('SEIB', 'Seib', 'tk')",
            "INSERT INTO ART_KM_MAARAD VALUES (1, 'KRUVI', 'T20', NULL)",
            "INSERT INTO ART_KM_MAARAD VALUES (2, 'MUTTER', 'T20', NULL)",
            "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, RIIGI_KOOD, TYYP_KOOD, E_POST, ARVE_EPOSTIGA) "
            "VALUES (501, 'K1', 'Kask', 'EE', 1, 'kask@example.com', 1)",
            "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI) VALUES (551, 501, 'Kase pood')",
            "INSERT INTO PARTNER (PART_ID, NIMI, TYYP_KOOD, SYSNIMI) VALUES (510, 'Agent Ants', 2, 'ANTS')",
            "INSERT INTO PROJEKT (PROJEKT_ID, NIMI) VALUES (31, 'Ehitus')",
            "INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG) VALUES (41, '14 päeva', 14)",
            "INSERT INTO MYYGIMAKSUD (MM_KOOD, MM_NIMI) VALUES ('LINN', 'Linna müügimaks')",
            "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('MYA', 'Müük', 2)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE) "
            "VALUES ('KMYYK', 'Kassamüük', 'MYA', 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE) "
            "VALUES ('KLAEK', 'Kassa laekumine', 'KSO', 1)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE) "
            "VALUES ('VANA', 'Vana müük', 'MYA', 0)",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE) "
            "VALUES ('OST', 'Ost', 'OSA', 1)",
        } });
}

void StockSuite::SetUp()
{
    // The tests type and read text in these formats: "12,5" must be read as 12.5, 120.5 must show
    // as "120,50", and "31.03.2024" must be taken as 31 March.
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
    rtl::formatSettings().DateSeparator = QLatin1Char('.');
    // Runs last, so the formats already hold while the base class does its own set-up.
    MasterDataSuite::SetUp();
}
