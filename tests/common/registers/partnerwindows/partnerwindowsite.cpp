/*
 * Lays out the two companies of the partner window tests and wraps each test with its setting up
 * and clearing. Rows come in through addPartner, which commits them in its own transaction, and
 * are then brought up by showPartner in the partners query the windows work on; shownBoxes turns
 * the message boxes recorded meanwhile into text that can be compared.
 */
#include "tests/common/registers/partnerwindows/partnerwindowsite.h"

#include "common/dbcore/preferences.h"
#include "common/masterdata/partners.h"
#include "common/registers/registerlinks.h"
#include "common/shell/inifiles.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/testsupport.h"

void PartnerWindowsSuite::makeCompanies()
{
    commonSql(QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU, ON_SEPA, ON_IBAN) VALUES "
                             "('EE', 'Eesti', 1, 1, 1)"));
    const QStringList banks = {
        QStringLiteral("INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, RIIGI_KOOD) VALUES (1, '22', "
                       "'Swedbank', 'EE')"),
        QStringLiteral("INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) "
                       "VALUES ('ARV', 'Arvelduskonto', 1)"),
    };
    addCompany({ .code = QStringLiteral("PWIN"),
        .file = QStringLiteral("pwin.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE'"),
        .seed = banks });
    // Leasing contracts: purchase orders are no contact's right there.
    addCompany({ .code = QStringLiteral("PWLS"),
        .file = QStringLiteral("pwls.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE'"),
        .schema = { QStringLiteral("CREATE TABLE LEPING_ISE (LEPING_ID INTEGER NOT NULL PRIMARY KEY, "
                                   "PART_ID INTEGER, VIITE_NR VARCHAR(30))"),
            QStringLiteral("GRANT ALL ON LEPING_ISE TO ROLE ADMINN") } });
}

void PartnerWindowsSuite::SetUp()
{
    // The box rules and the folder are set before the base SetUp, so a box raised while the
    // modules open already counts as a failure.
    boxes->setStrict(true);
    boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    SetExeDir(site->dir());
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    MasterDataSuite::SetUp();
}

void PartnerWindowsSuite::TearDown()
{
    MasterDataSuite::TearDown();
    // Links() is shared by the whole program, so hooks a test has set, with the locals they may
    // capture, are dropped here.
    registers::Links() = registers::TRegisterLinks();
    ProgramPreferences().reset();
    // A reply left over means that a box the test expected never came.
    EXPECT_EQ(boxes->pendingAnswers(), 0u) << "answers left unused";
}

int PartnerWindowsSuite::addPartner(const QString &name, int personType)
{
    const int id = int(db::GenId(dm->trBaasAndmed, QStringLiteral("PART_ID_GEN")));
    db::Transaction t(&dm->dbFirma);
    db::TransactionScope scope(t);
    db::SqlStatement s(&t);
    s.setSQL(QStringLiteral("insert into PARTNER (PART_ID, NIMI, ISIKU_TYYP, RIIGI_KOOD) "
                            "values (:PART_ID, :NIMI, :ISIKU_TYYP, 'EE')"));
    s.ParamByName(QStringLiteral("PART_ID")).setAsInteger(id);
    s.ParamByName(QStringLiteral("NIMI")).setAsString(name);
    // A negative type leaves the parameter unset and the column null: a partner whose type is not
    // known.
    if (personType >= 0) s.ParamByName(QStringLiteral("ISIKU_TYYP")).setAsInteger(personType);
    s.ExecQuery();
    s.Close();
    scope.commit();
    return id;
}

void PartnerWindowsSuite::run(const QString &sql) const
{
    testsupport::executeSql(dm->dbFirma, sql);
}

void PartnerWindowsSuite::showPartner(int partnerId)
{
    db::Query &partners = md->Partners->quPartner;
    // Reopened so that a row committed since the last opening is read.
    if (partners.Active()) partners.Close();
    partners.Open();
    // A failed ASSERT returns from this function alone; the test that called it runs on.
    ASSERT_TRUE(partners.Locate(QStringLiteral("PART_ID"), partnerId)) << partnerId;
}

QStringList PartnerWindowsSuite::shownBoxes() const
{
    QStringList out;
    for (const auto &box : boxes->messages())
        out << box.title + QLatin1Char('|') + box.text;
    return out;
}
