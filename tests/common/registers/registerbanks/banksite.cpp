/*
 * Builds the two test companies and readies the surroundings each test runs in. The companies get
 * one shared list of seed statements; LIIS adds a leasing table and its rows. For each test the
 * set-up saves the program's hooks and makes unexpected boxes count as failures, and the tear-down
 * restores the hooks and checks that no queued answer is left over. While a company is open its
 * data module is also the program's global one. The remaining functions read the common database
 * or a list's grid and dataset for the tests to compare.
 */
#include "tests/common/registers/registerbanks/banksite.h"

#include "common/shell/inifiles.h"
#include "common/shell/listbaas.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "tests/support/testsupport.h"

#include <QHeaderView>
#include <QTableView>

void RegisterBanksSuite::makeCompanies()
{
    // These go into the common database. EUR is also seeded in the companies, while SEK, NOK, DKK,
    // CHF and XAU exist only here, so a company can still take them over.
    for (const char *sql : {
             "INSERT INTO VALUUTAD (VAL_KOOD, NIMI, YMARDUSTAPSUS, YMARDUSTAPSUSSULA) VALUES ('EUR', 'Euro', "
             "0.01, 0.05)",
             "INSERT INTO VALUUTAD (VAL_KOOD, NIMI, FIX_KURSS, YMARDUSTAPSUS, YMARDUSTAPSUSSULA) VALUES "
             "('SEK', "
             "'Rootsi kroon', NULL, 0.1, 0.5)",
             "INSERT INTO VALUUTAD (VAL_KOOD, NIMI, FIX_KURSS) VALUES ('NOK', 'Norra kroon', 1.5)",
             "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('DKK', 'Taani kroon')",
             "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('CHF', 'Šveitsi frank')",
             "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('XAU', 'Kuld')",
         })
        commonSql(QString::fromUtf8(sql));

    // The company refuses gold: a currency whose storing fails.
    const QStringList noGold = { QStringLiteral(
        "ALTER TABLE VALUUTAD ADD CONSTRAINT CHK_TEST_NO_GOLD CHECK (VAL_KOOD <> 'XAU')") };
    // The program's roles get their rights on the new table explicitly, since a table is otherwise
    // open just to its creator.
    const QStringList leasing = {
        QStringLiteral("CREATE TABLE LEPING_ISE (LEPING_ID INTEGER NOT NULL PRIMARY KEY, PART_ID INTEGER, "
                       "VIITE_NR VARCHAR(30), JOUST_KUUP DATE, TYHIST_KUUP DATE, STATE SMALLINT)"),
        QStringLiteral("GRANT ALL ON LEPING_ISE TO ROLE ADMINN, ROLE ACCOUNTANT"),
    };
    // Rows that others refer to come first: partners before contracts, and banks and the kind ARV
    // before the accounts that name them. Bank 1 has code 22 while another bank has the number 22,
    // so a search for 22 can meet both. The sequences restart at 100, above every seeded number,
    // so that rows added by a test do not collide with these.
    QStringList seed;
    for (const char *sql : {
             "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')",
             "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('USD', 'USA dollar')",
             "INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('GBP', 'Inglise nael')",
             "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP) VALUES (1, 'Kask', 0)",
             "INSERT INTO PARTNER (PART_ID, NIMI, ISIKU_TYYP) VALUES (2, 'Tamm', 0)",
             "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, VIITE_NR, SOLMITUD) VALUES (1, 'Rendileping', 1, "
             "'111', '2023-01-02')",
             "INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID, VIITE_NR) VALUES (2, 'Hooldusleping', 2, '222')",
             "INSERT INTO LEPING (LEPING_ID, NIMI) VALUES (3, 'Üldleping')",
             "INSERT INTO LEPING (LEPING_ID, NIMI) VALUES (4, 'Liising A')",
             "INSERT INTO LEPING (LEPING_ID, NIMI) VALUES (5, 'Liising B')",
             "ALTER SEQUENCE LEPING_ID_GEN RESTART WITH 100",
             "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, PANGA_JUR_NIMI, BIC, RIIGI_KOOD) VALUES "
             "(1, "
             "'22', 'Swedbank', 'Swedbank AS', 'HABAEE2X', 'EE')",
             "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, PANGA_JUR_NIMI, BIC, RIIGI_KOOD) VALUES "
             "(2, "
             "'10', 'SEB', 'AS SEB Pank', 'EEUHEE2X', 'EE')",
             "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, PANGA_JUR_NIMI, BIC, RIIGI_KOOD) VALUES "
             "(3, "
             "'HELS', 'Nordea', 'Nordea Bank Abp', 'NDEAFIHH', 'FI')",
             "INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, PANGA_JUR_NIMI, BIC, RIIGI_KOOD) VALUES "
             "(22, "
             "'77', 'LHV', 'AS LHV Pank', 'LHVBEE22', 'EE')",
             "ALTER SEQUENCE GEN_PANGAD_ID RESTART WITH 100",
             "INSERT INTO PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, LUBATUD_ARVEL) VALUES ('ARV', "
             "'Arvelduskonto', 1)",
             "INSERT INTO PANGAKONTOD (PKONTO_ID, PKONTO_NR, PANK_ID, PK_LIIK_KOOD, VAL_KOOD) VALUES (1, "
             "'221020145685', 1, 'ARV', 'EUR')",
             "INSERT INTO PANGAKONTOD (PKONTO_ID, PKONTO_NR, PANK_ID, PK_LIIK_KOOD, VAL_KOOD) VALUES (2, "
             "'221020145685', 1, 'ARV', 'EUR')",
             "INSERT INTO PANGAKONTOD (PKONTO_ID, PKONTO_NR, PANK_ID, PK_LIIK_KOOD, VAL_KOOD) VALUES (3, "
             "'221020145685', 1, 'ARV', 'EUR')",
             "ALTER SEQUENCE GEN_PANGAKONTOD_ID RESTART WITH 100",
         })
        seed << QString::fromUtf8(sql);
    // Added before the leasing rows join the seed, because VALU has no LEPING_ISE table to take
    // them. The refusal of gold applies to this company alone.
    addCompany({ .code = QStringLiteral("VALU"),
        .file = QStringLiteral("valu.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE'"),
        .schema = noGold,
        .seed = seed });

    // Contract 1 is in force, 2 cancelled, 3 in a state the lists leave
    // out, 4 under way; contract 5 has no leasing row.
    for (const char *sql : {
             "INSERT INTO LEPING_ISE (LEPING_ID, PART_ID, VIITE_NR, JOUST_KUUP, TYHIST_KUUP, STATE) VALUES "
             "(1, "
             "2, 'L1', '2024-03-01', NULL, 0)",
             "INSERT INTO LEPING_ISE (LEPING_ID, PART_ID, VIITE_NR, JOUST_KUUP, TYHIST_KUUP, STATE) VALUES "
             "(2, "
             "2, 'L2', '2024-01-01', '2024-06-30', 2)",
             "INSERT INTO LEPING_ISE (LEPING_ID, PART_ID, VIITE_NR, JOUST_KUUP, TYHIST_KUUP, STATE) VALUES "
             "(3, "
             "1, 'L3', '2024-02-01', NULL, 1)",
             "INSERT INTO LEPING_ISE (LEPING_ID, PART_ID, VIITE_NR, JOUST_KUUP, TYHIST_KUUP, STATE) VALUES "
             "(4, "
             "1, 'L4', NULL, NULL, 4)",
         })
        seed << QString::fromUtf8(sql);
    // Uses the same seed with the four leasing rows at its end. Contract 1 has partner 1 and
    // reference 111 in LEPING but partner 2 and L1 in LEPING_ISE, so a test can tell which table a
    // value was read from.
    addCompany({ .code = QStringLiteral("LIIS"),
        .file = QStringLiteral("liis.fdb"),
        .row = QStringLiteral("KPLAAN_ID = 'EE'"),
        .schema = leasing,
        .seed = seed });
}

void RegisterBanksSuite::SetUp()
{
    // Copied before a test can replace a hook, since the hooks are shared by the whole program and
    // would otherwise carry over into later tests.
    m_links = registers::Links();
    // Comes before the base set-up, so that a box shown during it is caught too.
    boxes->setStrict(true);
    boxes->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
    rtl::formatSettings().DecimalSeparator = QLatin1Char(',');
    companytest::MasterDataSuite<RegisterBanksSuite>::SetUp();
    SetExeDir(site->dir());
}

// The leftover check comes last, so answers used up during the base tear-down still count as used.
// An answer left over means that a box the test expected never appeared.
void RegisterBanksSuite::TearDown()
{
    companytest::MasterDataSuite<RegisterBanksSuite>::TearDown();
    registers::Links() = m_links;
    EXPECT_EQ(boxes->pendingAnswers(), 0U) << "answers left unused";
}

void RegisterBanksSuite::opened()
{
    companytest::MasterDataSuite<RegisterBanksSuite>::opened();
    // A plain pointer for code that reaches the data through the global; dm remains the owner. It
    // is set anew at each opening, so it follows a test that changes from VALU to LIIS.
    dmTolvarMainData = dm.get();
}

void RegisterBanksSuite::closing()
{
    // Cleared while the module still exists, so the global never points at a destroyed one, and
    // only if it still points at this module, so another one set meanwhile is left alone.
    if (dmTolvarMainData == dm.get()) dmTolvarMainData = nullptr;
    companytest::MasterDataSuite<RegisterBanksSuite>::closing();
}

QList<QVariantList> RegisterBanksSuite::commonRows(const QString &sql) const
{
    // Goes through the open module's own connection to the common database, so it can be called
    // only while a company is open.
    return testsupport::selectRows(dm->dbMainData, sql);
}

QVariant RegisterBanksSuite::commonValue(const QString &sql) const
{
    return companytest::firstValue(commonRows(sql));
}

QStringList RegisterBanksSuite::shownTitles(const TfmListBaas &list)
{
    QStringList titles;
    const QHeaderView *header = list.DBGrid1->horizontalHeader();
    // The header is walked by screen position and each position turned into the model's column,
    // because the two differ once a column has been moved: if column 2 stands first, position 0
    // gives 2. Hidden columns are passed over.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int logical = header->logicalIndex(visual);
        if (!header->isSectionHidden(logical))
            titles << list.DBGrid1Model->headerData(logical, Qt::Horizontal).toString();
    }
    return titles;
}

int RegisterBanksSuite::columnWidth(const TfmListBaas &list, const QString &field)
{
    // Model columns are tried in order and the first one showing the field decides; a column
    // without a field is skipped. The name must match in case as well.
    for (int column = 0; column < list.DBGrid1Model->columnCount(); ++column)
        if (const db::Field *f = list.DBGrid1Model->fieldOfColumn(column); f && f->FieldName() == field)
            return list.DBGrid1->columnWidth(column);
    // No column shows the field. A hidden column gives 0 instead, so the two cases can be told
    // apart.
    return -1;
}

QStringList RegisterBanksSuite::columnTexts(const TfmListBaas &list, const QString &field)
{
    QStringList texts;
    db::DataSet *ds = list.GetDataSet();
    // A missing or closed dataset gives an empty list, the same as one without rows.
    if (!ds || !ds->Active()) return texts;
    // Rows may be loaded only as the grid needs them, so all are fetched before they are counted;
    // otherwise the end of a long list could be left out.
    ds->FetchAll();
    const int index = ds->FieldByName(field)->Index();
    for (int row = 0; row < ds->RecordCount(); ++row)
        texts << ds->textAt(row, index).trimmed();
    return texts;
}
