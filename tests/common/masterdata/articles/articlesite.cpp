/*
 * Builds the one company database that the article tests share and puts it in a known state before
 * each test. The seeding function turns a fixed list of SQL statements into the schema list of
 * company ART; the tests then name those articles, rates and groups by their literal keys.
 * Per-test setup fixes the number separators, lets the base suite make the modules and then fills
 * the VAT cache. The two helpers at the end fetch a field by name and open the article register
 * under a condition.
 */
#include "tests/common/masterdata/articles/articlesite.h"

#include "common/masterdata/articles.h"
#include "common/masterdata/vatrates.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

void ArticlesSuite::makeCompanies()
{
    // The order matters to a reader adding rows: a row stands after the rows whose keys it
    // carries. Groups come before sub-groups, sub-groups before articles, BAAS before KAPP, and
    // LAUD's rate row after both LAUD and rate '20'.
    const char *const rows[] = {
        // Rows the tests add with their own keys stay below the generated ones.
        "ALTER SEQUENCE GEN_ART_VAR_VAR_ID RESTART WITH 1000",
        "ALTER SEQUENCE GEN_ART_VAR_USE_ID RESTART WITH 1000",
        "ALTER SEQUENCE GEN_ART_VAR_VALUES_ID RESTART WITH 1000",
        "ALTER SEQUENCE GEN_MYYGI_PAKENDID_ID RESTART WITH 1000",
        "ALTER SEQUENCE GEN_ART_MM_VABAST_ID RESTART WITH 1000",
        "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK) "
        "VALUES (1, 20, 'Käibemaks 20%', '20', 1, 'EE', 0)",
        "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK) "
        "VALUES (2, 9, 'Käibemaks 9%', '9', 0, 'EE', 0)",
        "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK) "
        "VALUES (3, 22, 'Käibemaks 22%', '22', 0, 'EE', 0)",
        "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, KM_LIIK) "
        "VALUES (4, 24, 'ALV 24%', 'FI24', 0, 'FI', 0)",
        "INSERT INTO TEGEVUSALAD (TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI) VALUES ('47', "
        "'Jaekaubandus', 1)",
        "INSERT INTO EMTAKID (EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI) VALUES ('4759', 'Mööbli jaemüük', 1)",
        "INSERT INTO CN8_KOOD (CN8, NIMI) VALUES ('94033011', 'Puidust kontorimööbel')",
        "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (1, 'Mööbel')",
        "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (2, 'Teenused')",
        "INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (11, 1, 'Lauad')",
        "INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (12, 1, 'Toolid')",
        "INSERT INTO ART_ALAMGRUPP (ART_SUB_ID, ART_G_ID, NIMI) VALUES (21, 2, 'Paigaldus')",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, ART_SUB_ID, BAASHIND, VAL_KOOD, JOON_KOOD, "
        "LADUSTATUD, "
        "ON_AKTIIVNE, CN8) VALUES ('LAUD', 'Laud', 1, 11, 100, 'EUR', '4740000000017', 1, 1, '94033011')",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, ART_SUB_ID, BAASHIND, VAL_KOOD, JOON_KOOD, "
        "LADUSTATUD, "
        "ON_AKTIIVNE) VALUES ('TOOL', 'Tool', 1, 12, 25, 'EUR', '4740000000024', 1, 1)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, ART_SUB_ID, LADUSTATUD, ON_AKTIIVNE) "
        "VALUES ('VANA', 'Vana laud', 1, 11, 1, 0)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, ART_SUB_ID, LADUSTATUD, ON_AKTIIVNE, BAASARTIKKEL) "
        "VALUES ('BAAS', 'Baaskapp', 2, 21, 1, 1, 1)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, LADUSTATUD, ON_AKTIIVNE, BAAS_ART_ID) "
        "VALUES ('KAPP', 'Valge kapp', 1, 1, 'BAAS')",
        "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD) VALUES (NEXT VALUE FOR "
        "GEN_ART_KM_MAARAD_ID, "
        "'LAUD', '20')",
    };
    QStringList schemaSql;
    // The literals hold letters such as the ä of 'Käibemaks', so they must be read as UTF-8;
    // Latin-1 would turn each such letter into two wrong ones.
    for (const char *row : rows)
        schemaSql << QString::fromUtf8(row);
    addCompany({ .code = QStringLiteral("ART"),
        .file = QStringLiteral("art.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE'"),
        .schema = schemaSql });
}

void ArticlesSuite::SetUp()
{
    // Set before the base setup runs, so that anything it makes already works with a decimal comma
    // and a space between thousands.
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    MasterDataSuite::SetUp();
    // Has to follow the base setup, because md is used here.
    md->Vat->LoadVatRates();
}

// Hands back the data set's own field, not a copy, so a value set through it lands in the current
// row.
db::Field &ArticlesSuite::field(db::DataSet &dataSet, const char *name)
{
    return *dataSet.FieldByName(QString::fromUtf8(name));
}

void ArticlesSuite::openArticles(const QString &condition)
{
    // The condition becomes part of the select as SQL text, so the caller writes the quotes and
    // the alias, as in A.ART_ID = 'LAUD'. The text must be in place before Open.
    TFilterQuery &articles = md->Articles->quArtiklid;
    articles.setSQL(TArticlesModule::ArticleSelectSql(condition, true));
    articles.Open();
}
