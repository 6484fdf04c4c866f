/*
 * Reads parameters back through the module's Params object and compares them with rows that the
 * suite writes once, before its first test. Company parameters come from SETUP_PARAMS by name,
 * chart parameters from YLD_PARAMS by name and chart. The tests also watch the query and the
 * transactions behind these calls, because a getter must leave both as its caller had them.
 */
#include "common/dbcore/params.h"
#include "tests/common/dbcore/params/paramsfixture.h"

namespace
{

const QString Name40 = QString(40, QLatin1Char('P'));

class Parameters : public ParamsDatabase
{
public:
    // Hides the function of the base class, so the base has to be called by name; it creates the
    // installation that companySql and commonSql write through.
    static void SetUpTestSuite()
    {
        ParamsDatabase::SetUpTestSuite();
        // The text is stored with spaces around it, so a reader that did not trim would fail the
        // comparison with "pikk nimi".
        companySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE, PARAM_NUM_VALUE, "
                                  "PARAM_STR_VALUE, PARAM_DATE_VALUE) VALUES ('%1', 7, 2.5, '  pikk nimi  ', "
                                  "'2021-03-04')")
                       .arg(Name40));
        // Only the name is given: the row exists but its value columns are null, which is a
        // different case from a missing row.
        companySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME) VALUES ('TYHI')"));
        // KASUM gets one row without a chart and one for EE, while KAHJUM has a row for RIIK only.
        // Each lookup can therefore hit one row, the other or none.
        commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                 "VALUES ('KASUM', NULL, 'yldine')"));
        commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                 "VALUES ('KASUM', 'EE', '2990')"));
        commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                 "VALUES ('KAHJUM', 'RIIK', '3990')"));
    }
};

} // namespace

TEST_F(Parameters, ReadByTheFirst40CharactersOfTheName)
{
    QString text;
    int number = 0;
    double amount = 0;
    QDate day;
    // 45 characters; the stored name is the first 40 of them, so the row is found only if the rest
    // is cut off.
    const QString longName = Name40 + QStringLiteral("XXXXX");
    EXPECT_TRUE(dm->Params->GetParamStr(longName, text, QStringLiteral("vaikimisi")));
    EXPECT_EQ(text, QStringLiteral("pikk nimi"));
    EXPECT_TRUE(dm->Params->GetParamInt(longName, number, -1));
    EXPECT_EQ(number, 7);
    EXPECT_TRUE(dm->Params->GetParamNum(Name40, amount, -1));
    EXPECT_DOUBLE_EQ(amount, 2.5);
    EXPECT_TRUE(dm->Params->GetParamDate(Name40, day, QDate()));
    EXPECT_EQ(day, QDate(2021, 3, 4));

    // The query is closed after every getter, and the transaction a getter
    // started is ended; one the caller started stays.
    EXPECT_FALSE(dm->Params->quFindParam.Active());
    EXPECT_FALSE(dm->Params->trSetupParams.InTransaction());
    dm->Params->trSetupParams.StartTransaction();
    EXPECT_TRUE(dm->Params->GetParamInt(longName, number, -1));
    EXPECT_TRUE(dm->Params->trSetupParams.InTransaction());
}

TEST_F(Parameters, MissingRowGivesTheDefaultNullColumnsGiveEmpty)
{
    QString text = QStringLiteral("x");
    int number = 0;
    double amount = 0;
    QDate day;
    EXPECT_FALSE(dm->Params->GetParamInt(QStringLiteral("POLE"), number, 42));
    EXPECT_EQ(number, 42);
    EXPECT_FALSE(dm->Params->GetParamStr(QStringLiteral("POLE"), text, QStringLiteral("vaikimisi")));
    EXPECT_EQ(text, QStringLiteral("vaikimisi"));
    EXPECT_FALSE(dm->Params->GetParamDate(QStringLiteral("POLE"), day, QDate(2000, 1, 1)));
    EXPECT_EQ(day, QDate(2000, 1, 1));

    // The row is found, so the result is true and the default is not used: the number below
    // becomes 0, not 42.
    EXPECT_TRUE(dm->Params->GetParamStr(QStringLiteral("TYHI"), text, QStringLiteral("vaikimisi")));
    EXPECT_EQ(text, QString());
    EXPECT_TRUE(dm->Params->GetParamInt(QStringLiteral("TYHI"), number, 42));
    EXPECT_EQ(number, 0);
    EXPECT_TRUE(dm->Params->GetParamNum(QStringLiteral("TYHI"), amount, 1.5));
    EXPECT_EQ(amount, 0);
    EXPECT_TRUE(dm->Params->GetParamDate(QStringLiteral("TYHI"), day, QDate(2000, 1, 1)));
    EXPECT_FALSE(day.isValid());

    // FindParam leaves the row open for the caller.
    EXPECT_TRUE(dm->Params->FindParam(QStringLiteral("TYHI")));
    EXPECT_TRUE(dm->Params->quFindParam.Active());
    EXPECT_FALSE(dm->Params->FindParam(QStringLiteral("POLE")));
}

TEST_F(Parameters, ChartParameterOfTheChartOrOfNoChart)
{
    // The chart code comes padded to ten characters and must still match the stored EE.
    EXPECT_EQ(dm->Params->GetYldParam(QStringLiteral("KASUM"), QStringLiteral("EE        ")),
        QStringLiteral("2990"));
    // A blank chart code selects the row whose KPLAAN_ID is null.
    EXPECT_EQ(
        dm->Params->GetYldParam(QStringLiteral("KASUM"), QStringLiteral("  ")), QStringLiteral("yldine"));
    EXPECT_EQ(dm->Params->GetYldParam(QStringLiteral("KAHJUM"), QString()), QString());
    EXPECT_EQ(
        dm->Params->GetYldParam(QStringLiteral("KAHJUM"), QStringLiteral("RIIK")), QStringLiteral("3990"));
    // A chart without a row of its own gives an empty text; it does not fall back to "yldine".
    EXPECT_EQ(dm->Params->GetYldParam(QStringLiteral("KASUM"), QStringLiteral("RIIK")), QString());
    // Its own transaction is committed; one the caller started stays.
    EXPECT_FALSE(dm->trYldParams.InTransaction());
    dm->trYldParams.StartTransaction();
    EXPECT_EQ(dm->Params->GetYldParam(QStringLiteral("KASUM"), QStringLiteral("EE")), QStringLiteral("2990"));
    EXPECT_TRUE(dm->trYldParams.InTransaction());
}

TEST_F(Parameters, AQuoteInANameIsOnlyAValue)
{
    QString text;
    // Pasted into the SQL text, this name would make the condition true for every row and the call
    // would return true.
    EXPECT_FALSE(dm->Params->GetParamStr(QStringLiteral("X' OR '1'='1"), text, QStringLiteral("d")));
    EXPECT_EQ(dm->Params->GetYldParam(QStringLiteral("KASUM' OR '1'='1"), QStringLiteral("EE")), QString());
}
