/*
 * Builds the company that the partner tests share and returns its tables to a known state before
 * each test. makeCompanies() creates the schema and lasting rows, SetUp() deletes what tests leave
 * behind and then opens the modules, and the helpers insert partners, read fields and turn a
 * failed post into text.
 */
#include "tests/common/masterdata/partners/partnerssite.h"

#include "common/shell/helperfun.h"
#include "platform/db/field.h"

void PartnersSuite::makeCompanies()
{
    for (const char *country : { "('EE', 'Eesti')", "('LV', 'Läti')", "('FI', 'Soome')" })
        commonSql(QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI) VALUES %1")
                      .arg(QString::fromUtf8(country)));
    const QStringList schema = {
        QStringLiteral("CREATE TABLE LEPING_ISE (LEPING_ID INTEGER NOT NULL PRIMARY KEY, PART_ID INTEGER)"),
        QStringLiteral("CREATE TABLE PARTNERI_DOK (DOK_ID INTEGER NOT NULL PRIMARY KEY, "
                       "PART_ID INTEGER NOT NULL REFERENCES PARTNER (PART_ID))"),
        QStringLiteral("GRANT ALL ON LEPING_ISE TO ROLE ADMINN, ROLE ACCOUNTANT"),
        QStringLiteral("GRANT ALL ON PARTNERI_DOK TO ROLE ADMINN, ROLE ACCOUNTANT"),
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)"),
    };
    addCompany({ .code = QStringLiteral("PART"), .file = QStringLiteral("part.fdb"), .schema = schema });
}

void PartnersSuite::SetUp()
{
    // Rows that refer to partners go before the partners, and AGENT_ID is emptied first because
    // agents are themselves rows of PARTNER.
    for (const char *sql : { "DELETE FROM PARTNERI_DOK", "DELETE FROM LEPING_ISE", "DELETE FROM PART_AK_VAST",
             "DELETE FROM ALLKONTOD", "UPDATE PARTNER SET AGENT_ID = NULL", "DELETE FROM PARTNER",
             "DELETE FROM EMTAKID", "DELETE FROM PART_ALAMGRUPP", "DELETE FROM PART_GRUPP",
             "DELETE FROM SETUP_PARAMS WHERE PARAM_NAME = 'PART_EMTAK_KOHUSTUSLIK'" })
        companySql(QLatin1String(sql));
    // The scripted boxes are in place before the modules open and are removed after they close, so
    // a message from either step meets the script.
    boxes = std::make_unique<ui::ScriptedScope>();
    ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
    // A borrowed pointer: md owns the module, so it is valid only while the test's modules exist.
    partners = md->Partners.get();
}

void PartnersSuite::TearDown()
{
    MasterDataSuite::TearDown();
    boxes.reset();
}

void PartnersSuite::addPartner(const QString &columns, const QString &values)
{
    // Both texts go into the statement as they are, so string values must bring their own quotes.
    companySql(QStringLiteral("INSERT INTO PARTNER (%1) VALUES (%2)").arg(columns, values));
}

QString PartnersSuite::postError(db::DataSet &dataSet)
{
    // Only EAppError becomes text; another exception leaves the helper and fails the test.
    try {
        dataSet.Post();
        return QString();
    } catch (const EAppError &e) {
        return e.message();
    }
}

QString PartnersSuite::text(const db::DataSet &dataSet, const char *name)
{
    return dataSet.FieldByName(QLatin1String(name))->AsString();
}

db::Field &PartnersSuite::field(db::DataSet &dataSet, const char *name)
{
    return *dataSet.FieldByName(QLatin1String(name));
}
