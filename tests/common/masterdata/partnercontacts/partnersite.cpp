/*
 * Builds the two company databases the suite's tests share and gives each test a known starting
 * state. Rows that belong to the common database go in through commonSql, while tables and rows of
 * a single company travel in its schema list. Before each test the program directory and the
 * number separators are set. The helpers then work on the modules of the company the test has
 * opened: addPartner writes in the base-data transaction and showPartner moves the partner set to
 * a row, so neither can be called before a company is open.
 */
#include "tests/common/masterdata/partnercontacts/partnersite.h"

#include "common/masterdata/partners.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"

void PartnerDetailsSuite::makeCompanies()
{
    // The names hold letters such as õ and ü, so the texts are read as UTF-8 rather than Latin-1.
    for (const char *sql : {
             "INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU, ON_SEPA, ON_IBAN) VALUES ('EE', 'Eesti', 1, "
             "1, 1)",
             "INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU, ON_SEPA, ON_IBAN) VALUES ('FI', 'Soome', 1, "
             "1, 1)",
             "INSERT INTO SEOTUSELIIGID (SEOTUSELIIK_ID, SEOTUSELIIK_NIMI) VALUES (1, 'Emaettevõtja')",
             "INSERT INTO SEOTUSELIIGID (SEOTUSELIIK_ID, SEOTUSELIIK_NIMI) VALUES (2, 'Tütarettevõtja')",
         })
        commonSql(QString::fromUtf8(sql));

    // Web-shop orders name places too (the shop's order table is not part of
    // every company database).
    const QStringList placeReferences = {
        QStringLiteral(
            "CREATE TABLE W_ORDER_HEAD (W_ORDER_ID INTEGER NOT NULL PRIMARY KEY, PART_KOHT_ID INTEGER "
            "REFERENCES PARTNER_KOHT (PART_KOHT_ID))"),
        QStringLiteral("GRANT ALL ON W_ORDER_HEAD TO ROLE ADMINN"),
    };
    // One bank has a code and the other NULL, so both companies offer both cases.
    const QStringList banks = {
        QStringLiteral("INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, RIIGI_KOOD) VALUES (1, '22', "
                       "'Swedbank', 'EE')"),
        QStringLiteral("INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, RIIGI_KOOD) VALUES (2, NULL, "
                       "'Nordea Finland', 'FI')"),
    };
    // Leasing contracts, which direct debits follow.
    const QStringList leasing = {
        QStringLiteral("CREATE TABLE LEPING_ISE (LEPING_ID INTEGER NOT NULL PRIMARY KEY, PART_ID INTEGER, "
                       "VIITE_NR VARCHAR(30))"),
        QStringLiteral("GRANT ALL ON LEPING_ISE TO ROLE ADMINN"),
    };
    // The lists run together in order, so each table stands before the grant on it.
    addCompany({ .code = QStringLiteral("KONT"),
        .file = QStringLiteral("kont.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE', OTSEKORR_LUBATUD = 1"),
        .schema = placeReferences + banks });
    addCompany({ .code = QStringLiteral("LIIS"),
        .file = QStringLiteral("liis.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE', OTSEKORR_LUBATUD = 1"),
        .schema = leasing + banks });
}

void PartnerDetailsSuite::SetUp()
{
    SetExeDir(site->dir());
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
}

int PartnerDetailsSuite::addPartner(const QString &name, int personType, const QString &referenceNumber)
{
    // The id is drawn before the insert, so it can be returned without reading the row back.
    const int id = int(db::GenId(dm->trBaasAndmed, QStringLiteral("PART_ID_GEN")));
    dm->trBaasAndmed.ensureStarted();
    db::SqlStatement s(&dm->trBaasAndmed);
    s.setSQL(QStringLiteral("insert into PARTNER (PART_ID, NIMI, ISIKU_TYYP, VIITENUMBER) "
                            "values (:PART_ID, :NIMI, :ISIKU_TYYP, :VIITENUMBER)"));
    s.ParamByName(QStringLiteral("PART_ID")).setAsInteger(id);
    s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
    s.ParamByName(QStringLiteral("ISIKU_TYYP")).setAsInteger(personType);
    // An empty number leaves the parameter unset instead of passing an empty text.
    if (!referenceNumber.isEmpty()) s.ParamByName(QStringLiteral("VIITENUMBER")).setAsString(referenceNumber);
    // No commit follows: the row stays pending in trBaasAndmed.
    s.ExecQuery();
    s.Close();
    return id;
}

void PartnerDetailsSuite::showPartner(int partnerId)
{
    db::Query &partners = md->Partners->quPartner;
    // A set that is already open is not reread here, so add partners before the first call.
    if (!partners.Active()) partners.Open();
    // A failed assertion leaves only this helper; the calling test goes on unless it checks for
    // the failure itself.
    ASSERT_TRUE(partners.Locate(QStringLiteral("PART_ID"), partnerId)) << partnerId;
}
