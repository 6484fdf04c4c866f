/*
 * Sets up the shared ground for the partner register tests: one company, emptied tables before
 * each test, scripted dialogs and helpers that write rows or open lists. SetUp clears the tables,
 * prepares the dialog script and only then starts the data modules; TearDown goes the other way,
 * windows first. The lists opened by the helpers are owned by the fixture, so a test uses the
 * returned pointer only until lists is cleared.
 */
#include "tests/common/registers/partnerregister/registersite.h"

#include "common/dbcore/maindata.h"
#include "common/registers/partnerlist.h"
#include "platform/db/field.h"
#include "platform/db/query.h"

#include <QPushButton>

void PartnerRegisterSuite::makeCompanies()
{
    // The trigger gives tests a database error on demand: writing an invoice with the reference
    // KEELATUD fails, and other rows pass. The grants let the trigger and the user roles raise the
    // exception.
    const QStringList schema = {
        QStringLiteral("CREATE EXCEPTION E_VIIDE_KEELATUD 'Viide on keelatud'"),
        QStringLiteral("CREATE TRIGGER ARVE_KEELATUD FOR ARVE ACTIVE BEFORE INSERT OR UPDATE POSITION 10 AS\n"
                       "BEGIN\n"
                       "  IF (NEW.KLIENDI_VIIDE = 'KEELATUD') THEN EXCEPTION E_VIIDE_KEELATUD;\n"
                       "END"),
        QStringLiteral("GRANT USAGE ON EXCEPTION E_VIIDE_KEELATUD TO TRIGGER ARVE_KEELATUD"),
        QStringLiteral("GRANT USAGE ON EXCEPTION E_VIIDE_KEELATUD TO ROLE ADMINN, ROLE ACCOUNTANT"),
    };
    // Accounts 2110 and 2210 share group 1 while 1000 has group 0, so tests can tell a partners'
    // account from another one.
    const QStringList seed = {
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)"),
        QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2210', 'Hankijad', 1)"),
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1000', 'Kassa', 0)"),
        // New partners' ids stay clear of the ones the tests give.
        QStringLiteral("ALTER SEQUENCE PART_ID_GEN RESTART WITH 50000"),
    };
    addCompany({ .code = QStringLiteral("PREG"),
        .file = QStringLiteral("preg.fdb"),
        .schema = schema,
        .seed = seed });
}

// Tables that refer to partners are emptied before PARTNER. AGENT_ID is set to null first, so that
// partners naming one another do not block the delete.
void PartnerRegisterSuite::SetUp()
{
    for (const char *sql : { "DELETE FROM ARVE", "DELETE FROM KANDE_READ", "DELETE FROM IMP_AK_VAST",
             "DELETE FROM PART_AK_VAST", "DELETE FROM ALLKONTOD", "DELETE FROM ALLKONTO_GR_NUMBRID",
             "DELETE FROM ALLKONTO_NUMBRID", "DELETE FROM PART_KONT", "DELETE FROM PARTNER_KOHT",
             "DELETE FROM PART_NOTES", "UPDATE PARTNER SET AGENT_ID = NULL", "DELETE FROM PARTNER" })
        companySql(QLatin1String(sql));
    // Made before the base SetUp, so a dialog raised while the modules start already meets the
    // script.
    boxes = std::make_unique<ui::ScriptedScope>();
    (*boxes)->setStrict(true);
    (*boxes)->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    // Returns from here if the base SetUp failed, so the lines below do not use a data module that
    // was not made.
    ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
    dmTolvarMainData = dm.get();
    // Replaces the partner card: it counts the calls, lets a test fill in the record through
    // fillCard and returns the answer the test has set. It holds this, so TearDown has to clear
    // it.
    registers::Links().PartnerEdit = [this](QWidget *, db::DataSet &partners, int) {
        ++cardShown;
        if (fillCard) fillCard(partners);
        return cardAnswer;
    };
}

// The windows go first because they use a transaction of the data module, which the base TearDown
// takes away. GoogleTest also runs this after a failed SetUp, so boxes may still be null.
void PartnerRegisterSuite::TearDown()
{
    lists.clear();
    registers::TRegisterLinks &links = registers::Links();
    links.PartnerEdit = nullptr;
    links.PartnerNotesList = nullptr;
    links.LihtValikuList = nullptr;
    dmTolvarMainData = nullptr;
    MasterDataSuite::TearDown();
    if (boxes) {
        EXPECT_EQ((*boxes)->pendingAnswers(), 0u) << "answers left unused";
    }
    boxes.reset();
}

// Both texts go into the statement as they are, so the caller quotes strings: "3003, 'Mari
// Maasikas', 1".
void PartnerRegisterSuite::addPartner(const QString &columns, const QString &values)
{
    companySql(QStringLiteral("INSERT INTO PARTNER (%1) VALUES (%2)").arg(columns, values));
}

void PartnerRegisterSuite::addSubAccount(const char *account, int number, const QString &name)
{
    companySql(
        QStringLiteral("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('%1', %2, '%3')")
            .arg(QLatin1String(account))
            .arg(number)
            .arg(name));
}

// Links in group 1 only; a test that needs another group writes the row itself.
void PartnerRegisterSuite::linkPartner(int partnerId, int subAccount)
{
    companySql(QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 1, %2)")
                   .arg(partnerId)
                   .arg(subAccount));
}

// Opens the list the way the register does. It goes into lists at once, so it is freed even if a
// later step throws. The transaction and modes are set before RunQuery, which works with them.
TfmPartneridList *PartnerRegisterSuite::registerList(int readOnly)
{
    auto *list = new TfmPartneridList();
    lists.emplace_back(list);
    list->AfterConstruction();
    list->SetTransaction(&dm->trBaasAndmed);
    list->RegisterMode = true;
    list->SetReadOnly(readOnly);
    list->RunQuery(false);
    return list;
}

// NewList does the setting up for a choice window; here the list is only taken into the fixture's
// ownership.
TfmPartneridList *PartnerRegisterSuite::choiceList(db::Transaction &transaction)
{
    auto *list = TfmListBaas::NewList<TfmPartneridList>(nullptr, 0, false, &transaction);
    lists.emplace_back(list);
    return list;
}

// Presses the search button and returns the partner ids in list order, such as 3001 alone for the
// name "Mets". A search that leaves the data set closed gives an empty list, the same as one that
// finds nothing.
QList<int> PartnerRegisterSuite::search(TfmPartneridList &list)
{
    list.btOtsi->click();
    QList<int> ids;
    db::DataSet &set = list.dsPartner;
    if (!set.Active()) return ids;
    set.FetchAll();
    const int column = set.FieldByName(QStringLiteral("PART_ID"))->Index();
    for (int row = 0; row < set.RecordCount(); ++row)
        ids << set.valueAt(row, column).toInt();
    return ids;
}
