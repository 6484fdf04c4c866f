/*
 * Seeds one common database and two company databases with small charts of accounts, then wraps
 * each test in a scripted UI and a freshly opened company. The open data module is also published
 * through the global dmTolvarMainData, which SetUp, reopen and TearDown keep in step with dm. The
 * helpers work the list windows through their own edits and buttons and read the grid's dataset
 * back. The account helper instead asks the company database, so a test can compare what is shown
 * with what is stored.
 */
#include "tests/common/registers/chartlists/chartsuite.h"

#include "common/dbcore/accounts.h"
#include "common/registers/registerlinks.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"

#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

const char *const ChartSuite::StateCompany = "CHRR";

namespace
{

// Codes are inserted before the rows that name them: kind P and class 2 come before account 3000,
// and 3010 comes before the row that makes it a dependent of 3000. Keep that order when adding
// rows. Both charts share these tables, so each row carries its KPLAAN_ID.
const char *const GeneralCharts[] = {
    "INSERT INTO K_TYYP (KPLAAN_ID, KT_KOOD, KT_NIMI) VALUES ('EE', 'A', 'Aktiva')",
    "INSERT INTO K_TYYP (KPLAAN_ID, KT_KOOD, KT_NIMI) VALUES ('EE', 'P', 'Passiva')",
    "INSERT INTO K_KLASS (KPLAAN_ID, KL_KOOD, KL_NIMI) VALUES ('EE', '1', 'Käibevara')",
    "INSERT INTO K_KLASS (KPLAAN_ID, KL_KOOD, KL_NIMI) VALUES ('EE', '2', 'Kohustused')",
    "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('EE', 'R1', 'Äritegevus')",
    "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('EE', 'R2', 'Laekumised')",
    "INSERT INTO RV_KLASS (KPLAAN_ID, RVK_ID, NIMI) VALUES ('EE', 'R3', 'Maksed')",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
    "VALUES ('EE', '1200', 'Ostjad', 'A', '1', 2)",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID, DEF_RVK_ID_K) "
    "VALUES ('EE', '3000', 'Müügitulu', 'P', '2', 0, 'R3')",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
    "VALUES ('EE', '3010', 'Muud tulud', 'P', '2', 0)",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
    "VALUES ('EE', '4000', 'Kulud', 'A', '1', 0)",
    "INSERT INTO LUBATUD_RVK_K (KONTO_NR, KPLAAN_ID, RVK_ID) VALUES ('3000', 'EE', 'R3')",
    "INSERT INTO SOLTUVAD_KONTOD (KPLAAN_ID, KONTO_NR, SOLTUV_KONTO) VALUES ('EE', '3000', '3010')",
    "INSERT INTO K_TYYP (KPLAAN_ID, KT_KOOD, KT_NIMI) VALUES ('RIIK', 'R', 'Riik')",
    "INSERT INTO K_KLASS (KPLAAN_ID, KL_KOOD, KL_NIMI) VALUES ('RIIK', '9', 'Riigi klass')",
    "INSERT INTO KONTOPLAAN (KPLAAN_ID, KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
    "VALUES ('RIIK', '5000', 'Riigikonto', 'R', '9', 0)",
};

// These tables have no chart column here, so the same rows can seed both companies. Account 1200
// is in group 3 but in group 2 in the general chart, while 3000, 3010 and 4000 are left out and
// exist only there.
const char *const CompanyChart[] = {
    "INSERT INTO K_TYYP (KT_KOOD, KT_NIMI) VALUES ('A', 'Aktiva')",
    "INSERT INTO K_TYYP (KT_KOOD, KT_NIMI) VALUES ('P', 'Passiva')",
    "INSERT INTO K_KLASS (KL_KOOD, KL_NIMI) VALUES ('1', 'Käibevara')",
    "INSERT INTO K_KLASS (KL_KOOD, KL_NIMI) VALUES ('2', 'Kohustused')",
    "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R1', 'Äritegevus')",
    "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R2', 'Laekumised')",
    "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R3', 'Maksed')",
    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID, ON_RAHA_KONTO, ISIK_K, "
    "PROJEKT_K, KASUTUSEL_ALATES) VALUES ('1000', 'Kassa', 'A', '1', 0, 1, 2, 1, '2020-01-01')",
    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
    "VALUES ('1010', 'Pank', 'A', '1', 0)",
    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
    "VALUES ('1200', 'Ostjad', 'A', '1', 3)",
};

} // namespace

void ChartSuite::makeCompanies()
{
    // The literals hold letters such as ä and ü, so they must be decoded as UTF-8; Latin-1 would
    // turn each into two characters.
    for (const char *sql : GeneralCharts)
        commonSql(QString::fromUtf8(sql));
    QStringList seed;
    for (const char *sql : CompanyChart)
        seed << QString::fromUtf8(sql);
    addCompany(
        { QStringLiteral("CHRT"), QStringLiteral("chrt.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    addCompany({ QString::fromLatin1(StateCompany), QStringLiteral("chrr.fdb"),
        QStringLiteral("KPLAAN_ID = 'RIIK', USE_ISIK = 1"), {}, seed });
}

void ChartSuite::SetUp()
{
    // Both settings come before the base SetUp, so a box raised while the company opens is
    // reported too. ADD_FAILURE marks the test as failed but lets it run on.
    boxes->setStrict(true);
    boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    MasterDataSuite::SetUp();
    dmTolvarMainData = dm.get();
}

void ChartSuite::TearDown()
{
    // Strict mode catches a box too many; this catches one too few. It is an EXPECT, so the
    // cleanup below runs even when it fails.
    EXPECT_EQ(boxes->pendingAnswers(), 0u) << "an expected box or dialog did not come";
    // These hooks outlive a single test. Resetting them keeps the next test from calling a lambda
    // whose captured locals are gone.
    registers::Links().ChooseRVKlass = nullptr;
    SetSubAccountMassOperation(nullptr);
    dmTolvarMainData = nullptr;
    MasterDataSuite::TearDown();
}

void ChartSuite::reopen(const QString &code)
{
    // The global only borrows the module that dm owns, so it is cleared before open() replaces the
    // modules and set again afterwards.
    dmTolvarMainData = nullptr;
    open(code);
    dmTolvarMainData = dm.get();
}

// The caller owns the list. It is given the address of dm's transaction, so release it before
// reopen() or TearDown().
std::unique_ptr<TfmKontoplaanList> ChartSuite::registerList(int readOnly)
{
    return std::unique_ptr<TfmKontoplaanList>(
        TfmListBaas::NewList<TfmKontoplaanList>(nullptr, readOnly, true, &dm->trBaasAndmed));
}

void ChartSuite::search(
    TfmKontoplaanList &list, const QString &number, const QString &name, const QString &type)
{
    // All three edits are written each time, so an argument left out clears the text of an earlier
    // search.
    list.edID->setText(number);
    list.edNimi->setText(name);
    list.edTyyp->setText(type);
    list.btOtsi->click();
}

QStringList ChartSuite::shownNumbers(TfmListBaas &list)
{
    QStringList out;
    db::DataSet *ds = list.GetDataSet();
    if (!ds || !ds->Active()) return out;
    // Rows are fetched first so that RecordCount covers the whole result. A closed dataset has
    // already returned an empty list, which looks the same as a search without hits.
    ds->FetchAll();
    const int column = ds->FieldByName(QStringLiteral("KONTO_NR"))->Index();
    for (int row = 0; row < ds->RecordCount(); ++row)
        out << ds->textAt(row, column).trimmed();
    return out;
}

QStringList ChartSuite::shownTitles(TfmListBaas &list)
{
    QStringList out;
    QHeaderView *header = list.DBGrid1->horizontalHeader();
    for (int visual = 0; visual < header->count(); ++visual) {
        // The loop counts screen positions, but isColumnHidden and headerData take logical
        // indexes. If logical column 2 is moved to the front, position 0 maps to 2 and its title
        // comes first.
        const int column = header->logicalIndex(visual);
        if (!list.DBGrid1->isColumnHidden(column))
            out << list.DBGrid1Model->headerData(column, Qt::Horizontal).toString();
    }
    return out;
}

QString ChartSuite::account(const QString &number, const QString &column) const
{
    const auto found
        = rows(QStringLiteral("select %1 from KONTOPLAAN where KONTO_NR = '%2'").arg(column, number));
    // For example, AKG_ID of 1200 in a newly seeded company gives "3", and an unknown number gives
    // an empty string.
    if (found.isEmpty()) return QString();
    const QVariant v = found.first().value(0);
    return v.isValid() && !v.isNull() ? v.toString().trimmed() : QStringLiteral("NULL");
}

void ChartSuite::chooseInList(const QString &code)
{
    // The script runs later, when the dialog opens, so the code is captured by value. A failed
    // ASSERT leaves only this lambda, and the test itself goes on.
    boxes->answerModal([code](QDialog &d) {
        auto *list = dynamic_cast<TfmListBaas *>(&d);
        ASSERT_NE(list, nullptr) << d.metaObject()->className();
        if (code.isEmpty()) {
            list->btCancel->click();
            return;
        }
        auto *id = list->findChild<QLineEdit *>(QStringLiteral("edID"));
        ASSERT_NE(id, nullptr);
        id->setText(code);
        list->btOtsi->click();
        ASSERT_TRUE(list->GetDataSet()->Active());
        ASSERT_FALSE(list->GetDataSet()->IsEmpty()) << code.toStdString();
        list->btOk->click();
    });
}
