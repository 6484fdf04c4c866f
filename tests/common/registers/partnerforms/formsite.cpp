/*
 * Prepares two small companies and offers the helpers with which the partner form tests write
 * partners and read back what was shown. The companies are described once in makeCompanies; SetUp
 * then makes the scripted boxes strict before the base suite starts, and TearDown clears the links
 * and preferences that tests replace for the whole process. Partners are written in a transaction
 * of their own and committed, so a form's dataset finds them only after it is opened again.
 */
#include "tests/common/registers/partnerforms/formsite.h"

#include "common/dbcore/preferences.h"
#include "common/masterdata/partners.h"
#include "common/registers/registerlinks.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/testsupport.h"

void PartnerFormsSuite::makeCompanies()
{
    // addPartner stores 'EE' on every partner, so this country must exist first; 'FI' is there for
    // tests that type another valid one.
    commonSql(QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU, ON_SEPA, ON_IBAN) VALUES "
                             "('EE', 'Eesti', 1, 1, 1)"));
    commonSql(QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU, ON_SEPA, ON_IBAN) VALUES "
                             "('FI', 'Soome', 1, 1, 1)"));
    const QStringList seed = {
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)"),
    };
    addCompany({ .code = QStringLiteral("PFRM"),
        .file = QStringLiteral("pfrm.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE'"),
        .seed = seed });
    // The same as PFRM but for the table LEPING_ISE, which the role ADMINN must be granted because
    // it is created here.
    addCompany({ .code = QStringLiteral("PFLS"),
        .file = QStringLiteral("pfls.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE'"),
        .schema = { QStringLiteral("CREATE TABLE LEPING_ISE (LEPING_ID INTEGER NOT NULL PRIMARY KEY, "
                                   "PART_ID INTEGER, VIITE_NR VARCHAR(30))"),
            QStringLiteral("GRANT ALL ON LEPING_ISE TO ROLE ADMINN") },
        .seed = seed });
}

void PartnerFormsSuite::SetUp()
{
    // Set before the base SetUp, so that a box raised while the company opens already counts as a
    // failure.
    boxes->setStrict(true);
    boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    SetExeDir(site->dir());
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    MasterDataSuite::SetUp();
}

void PartnerFormsSuite::TearDown()
{
    MasterDataSuite::TearDown();
    // Handlers installed by a test may capture its locals by reference, and those are gone by now.
    // A fresh object drops them before the next test can call one.
    registers::Links() = registers::TRegisterLinks();
    ProgramPreferences().reset();
    EXPECT_EQ(boxes->pendingAnswers(), 0u) << "answers left unused";
}

int PartnerFormsSuite::addPartner(
    const QString &name, int personType, const QString &extraColumns, const QString &extraValues)
{
    const int id = int(db::GenId(dm->trBaasAndmed, QStringLiteral("PART_ID_GEN")));
    db::Transaction t(&dm->dbFirma);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    // The extra columns and values are pasted in as SQL, so text needs its own quotes and both
    // lists the same length: RAAMV_NIMI with 'Mari' becomes ", RAAMV_NIMI" and ", 'Mari'".
    s.setSQL(QStringLiteral("insert into PARTNER (PART_ID, NIMI, ISIKU_TYYP, RIIGI_KOOD%1) "
                            "values (:PART_ID, :NIMI, :ISIKU_TYYP, 'EE'%2)")
                 .arg(extraColumns.isEmpty() ? QString() : QStringLiteral(", ") + extraColumns,
                     extraValues.isEmpty() ? QString() : QStringLiteral(", ") + extraValues));
    s.ParamByName(QStringLiteral("PART_ID")).setAsInteger(id);
    s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
    if (personType >= 0) s.ParamByName(QStringLiteral("ISIKU_TYYP")).setAsInteger(personType);
    s.ExecQuery();
    s.Close();
    scope.commit();
    return id;
}

void PartnerFormsSuite::run(const QString &sql) const
{
    testsupport::executeSql(dm->dbFirma, sql);
}

void PartnerFormsSuite::showPartner(int partnerId)
{
    db::Query &partners = md->Partners->quPartner;
    // A set left open would not hold a partner added since, so the select is run again.
    if (partners.Active()) partners.Close();
    partners.Open();
    ASSERT_TRUE(partners.Locate(QStringLiteral("PART_ID"), partnerId)) << partnerId;
}

QStringList PartnerFormsSuite::shownBoxes() const
{
    QStringList out;
    for (const auto &box : boxes->messages())
        out << box.title + QLatin1Char('|') + box.text;
    return out;
}

QStringList PartnerFormsSuite::columnValues(db::Query &dataSet, const char *column)
{
    QStringList out;
    if (!dataSet.Active()) return out;
    // All rows are fetched first, so that the loop over RecordCount reaches the last one. A closed
    // set gives the same empty list as one without rows.
    dataSet.FetchAll();
    const int index = dataSet.FieldByName(QLatin1String(column))->Index();
    for (int row = 0; row < dataSet.RecordCount(); ++row)
        out << dataSet.textAt(row, index);
    return out;
}
