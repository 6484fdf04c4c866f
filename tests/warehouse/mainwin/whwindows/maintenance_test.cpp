// The main data module's members that the warehouse program's settings and
// maintenance commands write through: an integer company setting, a
// subledger check date and the cleaning of the document history.

#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "platform/db/dataset.h"
#include "platform/db/dberror.h"
#include "platform/db/query.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>
#include <gtest/gtest.h>

namespace
{

// WM keeps the subledger and allows cleaning; WO does neither.
class WhMaintenance : public companytest::CompanySuite<WhMaintenance>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("WM"),
            .file = QStringLiteral("wm.fdb"),
            .row
            = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, KASUTA_RESK = 1, PUHASTA_DOK_LUBATUD = 1"),
            .seed
            = { QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('W100', 'Kassa')") } });
        addCompany({ .code = QStringLiteral("WO"),
            .file = QStringLiteral("wo.fdb"),
            .row
            = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, KASUTA_RESK = 0, PUHASTA_DOK_LUBATUD = 0"),
            .seed
            = { QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('W100', 'Kassa')") } });
    }

protected:
    QVariant stored(const QString &name) const
    {
        return value(
            QStringLiteral("SELECT PARAM_INT_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = '%1'").arg(name));
    }
    qint64 changeCount() const
    {
        return value(QStringLiteral("SELECT GEN_ID(SETUP_PARAMS_CHANGE_VER, 0) FROM RDB$DATABASE"))
            .toLongLong();
    }
    int checkDates(int side) const
    {
        return value(QStringLiteral("SELECT COUNT(*) FROM RES_KORRAS_KUNI WHERE RES_OPT = %1").arg(side))
            .toInt();
    }

    // A warehouse document version with one row and one log line, and a
    // balance line that goes with it through its foreign key.
    static void addDocument(const QString &file, int id, int state, const QString &linkColumns = QString(),
        const QString &linkValues = QString())
    {
        const QString columns = linkColumns.isEmpty() ? QString() : QStringLiteral(", ") + linkColumns;
        const QString values = linkValues.isEmpty() ? QString() : QStringLiteral(", ") + linkValues;
        companySql(
            QStringLiteral("INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE%1) "
                           "VALUES (%2, %2, 'MYYK', 1, %3%4)")
                .arg(columns, QString::number(id), QString::number(state), values),
            file);
        companySql(QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, STATE) "
                                  "VALUES (%1, %1, 1, %2)")
                       .arg(id)
                       .arg(state),
            file);
        companySql(
            QStringLiteral("INSERT INTO L_DOK_LOG (L_DOK_HEAD_ID, TOIMING) VALUES (%1, 1)").arg(id), file);
        companySql(QStringLiteral("INSERT INTO L_DOK_SALDOD (L_DOK_SALDOD_ID, L_DOK_HEAD_ID) VALUES (%1, %1)")
                       .arg(id),
            file);
    }
    // A journal entry version with one row.
    static void addEntry(const QString &file, int id, int number, int state)
    {
        companySql(QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE) "
                                  "VALUES (%1, %2, %1, %3)")
                       .arg(id)
                       .arg(number)
                       .arg(state),
            file);
        companySql(QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, D_SUM, STATE) "
                                  "VALUES (%1, %1, 'W100', 10, %2)")
                       .arg(id)
                       .arg(state),
            file);
    }
    QList<int> ids(const QString &sql) const
    {
        QList<int> result;
        for (const QVariantList &row : rows(sql))
            result << row[0].toInt();
        return result;
    }
};

TEST_F(WhMaintenance, AnIntegerSettingIsAddedChangedAndLeftAloneWhenItHoldsTheValue)
{
    TParamsModule &params = *dm->Params;
    EXPECT_TRUE(params.SetSetupParamInt(QStringLiteral("WM_UUS"), 3));
    EXPECT_EQ(stored(QStringLiteral("WM_UUS")), QVariant(3));
    // The new row gets the name and the value only.
    const auto row = rows(QStringLiteral("SELECT PARAM_ID, PARAM_STR_VALUE, PARAM_NUM_VALUE, PARAM_COMMENT "
                                         "FROM SETUP_PARAMS WHERE PARAM_NAME = 'WM_UUS'"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_GT(row[0][0].toInt(), 0);
    EXPECT_TRUE(row[0][1].isNull() && row[0][2].isNull() && row[0][3].isNull());

    EXPECT_TRUE(params.SetSetupParamInt(QStringLiteral("WM_UUS"), 7));
    EXPECT_EQ(stored(QStringLiteral("WM_UUS")), QVariant(7));

    // The stored value writes nothing: no change of the table is counted.
    const qint64 changes = changeCount();
    EXPECT_TRUE(params.SetSetupParamInt(QStringLiteral("WM_UUS"), 7));
    EXPECT_EQ(changeCount(), changes);

    // What another user stored since is what the value is compared with.
    companySql(QStringLiteral("UPDATE SETUP_PARAMS SET PARAM_INT_VALUE = 1 WHERE PARAM_NAME = 'WM_UUS'"));
    EXPECT_TRUE(params.SetSetupParamInt(QStringLiteral("WM_UUS"), 7));
    EXPECT_EQ(stored(QStringLiteral("WM_UUS")), QVariant(7));
}

TEST_F(WhMaintenance, AStoredNameIsMatchedTrimmedAndAnEmptyValueIsWritten)
{
    companySql(
        QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) VALUES ('WM_TYHI  ', 'x')"));
    EXPECT_TRUE(dm->Params->SetSetupParamInt(QStringLiteral("WM_TYHI"), 0));
    const auto row = rows(QStringLiteral("SELECT PARAM_INT_VALUE, PARAM_STR_VALUE FROM SETUP_PARAMS "
                                         "WHERE PARAM_NAME STARTING WITH 'WM_TYHI'"));
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0], QVariant(0));
    EXPECT_EQ(row[0][1].toString(), QStringLiteral("x"));
}

TEST_F(WhMaintenance, ARefusedSettingCancelsItsRowAndPassesTheErrorOn)
{
    // Longer than the column: the server refuses the new row.
    const QString name = QStringLiteral("WM_") + QString(45, QLatin1Char('X'));
    EXPECT_THROW(dm->Params->SetSetupParamInt(name, 1), db::DbError);
    EXPECT_EQ(dm->Params->quSetupParams.State(), db::DataSetState::Browse);
    // The module goes on working.
    EXPECT_TRUE(dm->Params->SetSetupParamInt(QStringLiteral("WM_PARAST"), 2));
    EXPECT_EQ(stored(QStringLiteral("WM_PARAST")), QVariant(2));
}

TEST_F(WhMaintenance, ACheckDateIsRecordedAndOpenCheckDatesShowItAfterwards)
{
    TFinanceCompaniesModule &fc = *dm->FinanceCompanies;
    const int payables = checkDates(1);
    dm->SetSubledgerCheckDate(1, QDate(2026, 3, 31));
    EXPECT_EQ(checkDates(1), payables + 1);
    EXPECT_FALSE(fc.trReskKorras.InTransaction());
    EXPECT_EQ(fc.GetPayablesCheckDate(), QDate(2026, 3, 31));

    fc.OpenSubledgerCheckDates();
    dm->SetSubledgerCheckDate(2, QDate(2026, 4, 30));
    ASSERT_TRUE(fc.trReskKorras.InTransaction());
    ASSERT_TRUE(fc.quMRKorras.Active());
    EXPECT_EQ(fc.quMRKorras.FieldByName(QStringLiteral("KORRAS_KUNI"))->AsDate(), QDate(2026, 4, 30));

    // A refused side leaves no row and the check dates open again.
    const int receivables = checkDates(2);
    EXPECT_THROW(dm->SetSubledgerCheckDate(3, QDate(2026, 5, 31)), db::DbError);
    EXPECT_TRUE(fc.trReskKorras.InTransaction());
    EXPECT_TRUE(fc.quORKorras.Active() && fc.quMRKorras.Active());
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM RES_KORRAS_KUNI WHERE RES_OPT NOT IN (1, 2)")).toInt(), 0);
    EXPECT_EQ(checkDates(2), receivables);
    fc.CloseSubledgerCheckDates();
}

TEST_F(WhMaintenance, ACompanyWithoutTheSubledgerGetsNoCheckDate)
{
    open(QStringLiteral("WO"));
    dm->SetSubledgerCheckDate(1, QDate(2026, 3, 31));
    EXPECT_EQ(checkDates(1), 0);
}

// Documents 1xx and entries 5xx. 101 valid; 102 corrected, 103 deleted and
// 104 new go. 105 (editing version) and 106 (the valid one under edit)
// stay. 111 valid has the base document 112 (corrected), which credits 113
// (deleted): both stay. Entries: 501, 506 and 508 valid; 507 corrected,
// 503 deleted and 504 new go; the corrected 505 stays as the entry of the valid document 111,
// the corrected 502 as the entry of the kept 112.
TEST_F(WhMaintenance, CleaningDeletesTheInvalidVersionsAndKeepsWhatTheValidOnesNeed)
{
    const QString file = companyFile();
    addEntry(file, 501, 50, 0);
    addEntry(file, 502, 50, 1);
    addEntry(file, 503, 51, 2);
    addEntry(file, 504, 0, 5);
    addEntry(file, 505, 52, 1);
    addEntry(file, 506, 52, 0);
    addEntry(file, 507, 53, 1);
    addEntry(file, 508, 53, 0);
    addDocument(file, 101, 0);
    addDocument(file, 102, 1);
    addDocument(file, 103, 2);
    addDocument(file, 104, 5);
    addDocument(file, 105, 3);
    addDocument(file, 106, 4);
    addDocument(file, 111, 0, QStringLiteral("ALUSDOK_ID, KANDE_HEAD_ID"), QStringLiteral("112, 505"));
    addDocument(file, 112, 1, QStringLiteral("KREDITEERITUD_ID, KANDE_HEAD_ID"), QStringLiteral("113, 502"));
    addDocument(file, 113, 2);

    dm->CleanDocuments();

    EXPECT_EQ(ids(QStringLiteral("SELECT L_DOK_HEAD_ID FROM L_DOK_HEAD ORDER BY 1")),
        (QList<int> { 101, 105, 106, 111, 112, 113 }));
    EXPECT_EQ(ids(QStringLiteral("SELECT HEAD_ID FROM KANDE_HEAD ORDER BY 1")),
        (QList<int> { 501, 502, 505, 506, 508 }));
    // The rows, logs and balance lines went with their heads.
    for (const char *table : { "L_DOK_READ", "L_DOK_LOG", "L_DOK_SALDOD" })
        EXPECT_EQ(
            ids(QStringLiteral("SELECT DISTINCT L_DOK_HEAD_ID FROM %1 ORDER BY 1").arg(QLatin1String(table))),
            (QList<int> { 101, 105, 106, 111, 112, 113 }))
            << table;
    EXPECT_EQ(ids(QStringLiteral("SELECT HEAD_ID FROM KANDE_READ ORDER BY 1")),
        (QList<int> { 501, 502, 505, 506, 508 }));

    // Once is enough: a second run finds nothing more.
    dm->CleanDocuments();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD")).toInt(), 6);
}

TEST_F(WhMaintenance, ACompanyThatDoesNotAllowCleaningKeepsEveryVersion)
{
    open(QStringLiteral("WO"));
    addEntry(QStringLiteral("wo.fdb"), 701, 70, 2);
    addDocument(QStringLiteral("wo.fdb"), 601, 2);
    dm->CleanDocuments();
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = 601")).toInt(), 1);
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID = 701")).toInt(), 1);
}

} // namespace
