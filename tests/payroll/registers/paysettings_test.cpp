/*
 * Checks how the pay settings are read, judged for completeness and saved to SETUP_PARAMS, and who
 * may save them. Values travel in one TPalgaSeaded structure: Read fills it, HasMissingValues
 * judges it and Save writes it through the connection of the given main data module. The tests
 * compare the stored rows and not just the structure, because saving also tidies the values. The
 * last test signs in a second user to show that the refusal comes from the database and leaves the
 * table as it was.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/params.h"
#include "payroll/paydata/paysettings.h"
#include "platform/db/dberror.h"
#include "tests/support/installation/companysuite.h"

#include <gtest/gtest.h>

namespace
{

class PaySettings : public companytest::CompanySuite<PaySettings>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PSET"), .file = QStringLiteral("pset.fdb") });
    }
};

TEST_F(PaySettings, PayDayIsTheTypedNumber)
{
    // Blanks around the number are ignored, and text that is no number gives 0, the same as an
    // empty one. There is no upper limit here: 40 comes back as 40.
    const struct {
        const char *typed;
        int day;
    } cases[] = { { "15 ", 15 }, { "x", 0 }, { "40", 40 }, { "", 0 }, { " 0", 0 } };
    for (const auto &c : cases)
        EXPECT_EQ(paysettings::PayDayOf(QLatin1String(c.typed)), c.day) << c.typed;
}

TEST_F(PaySettings, AdministratorStoresAllSeven)
{
    // The company has no seed, so Read has to cope with settings that were never stored and give
    // empty texts and a false flag.
    paysettings::TPalgaSeaded empty = paysettings::Read(*dm);
    EXPECT_TRUE(paysettings::HasMissingValues(empty));
    EXPECT_TRUE(empty.makseaegPaev.isEmpty());
    EXPECT_FALSE(empty.kasutaMaksekorrYldSelgitus);

    paysettings::TPalgaSeaded values;
    // The blanks are deliberate: the stored value is expected without them.
    values.tlPeatLiikHaigusleht = QStringLiteral(" HAIGUS ");
    values.palgaAkTehLiik = QStringLiteral("PALK");
    values.palgaordTehLiik = QStringLiteral("PORD");
    values.puhkTasuEraldTehLiik = QStringLiteral("PERALD");
    values.makseaegPaev = QStringLiteral("15 ");
    // An empty explanation does not count as a missing value, although the flag to use it is set;
    // HasMissingValues still answers false.
    values.maksekorrYldSelgitus = QString();
    values.kasutaMaksekorrYldSelgitus = true;
    EXPECT_FALSE(paysettings::HasMissingValues(values));
    paysettings::Save(*dm, values);

    EXPECT_EQ(value(QStringLiteral("SELECT PARAM_STR_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = "
                                   "'TL_PEAT_LIIK_HAIGUSLEHT'")),
        QStringLiteral("HAIGUS"));
    EXPECT_EQ(value(QStringLiteral("SELECT PARAM_INT_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = "
                                   "'PALGA_MAKSEAEG_PAEVI'"))
                  .toInt(),
        15);
    // "Kasuta" without an explanation uses none.
    EXPECT_EQ(value(QStringLiteral("SELECT PARAM_INT_VALUE FROM SETUP_PARAMS WHERE PARAM_NAME = "
                                   "'KASUTA_MAKSEKORR_YLD_SELGITUS'"))
                  .toInt(),
        0);

    // The flag in the structure is still true from before. Now that there is an explanation, the
    // same flag is stored as set.
    values.maksekorrYldSelgitus = QStringLiteral("Palk");
    paysettings::Save(*dm, values);
    const paysettings::TPalgaSeaded read = paysettings::Read(*dm);
    EXPECT_EQ(read.palgaordTehLiik, QStringLiteral("PORD"));
    // Typed as "15 " and kept as the integer 15, the day comes back without its blank.
    EXPECT_EQ(read.makseaegPaev, QStringLiteral("15"));
    EXPECT_EQ(read.maksekorrYldSelgitus, QStringLiteral("Palk"));
    EXPECT_TRUE(read.kasutaMaksekorrYldSelgitus);
}

// The database keeps the right: a bookkeeper's connection writing the
// settings is refused and nothing of the save is left.
TEST_F(PaySettings, BookkeeperIsRefusedByTheDatabase)
{
    // Matching on the name makes this work whether or not the setting is already there. The known
    // old value ENNE shows later that the bookkeeper can read it and that it was not overwritten.
    companySql(QStringLiteral("UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) "
                              "VALUES ('PALGA_AK_TEH_LIIK', 'ENNE') MATCHING (PARAM_NAME)"));
    // The whole table is kept, in a fixed order, so that the comparison after the refused save
    // would also notice a setting that was written before the refusal came.
    const QList<QVariantList> before = rows(QStringLiteral(
        "SELECT PARAM_NAME, PARAM_STR_VALUE, PARAM_INT_VALUE FROM SETUP_PARAMS ORDER BY PARAM_NAME"));
    // The second user works through a data module of his own, so both the reading and the save
    // below run under his rights.
    auto bookkeeper = site->signIn(QStringLiteral("RAAMAT"), QStringLiteral("ACCOUNTANT"));
    bookkeeper->OpenCompany(companyCode(), bookkeeper->UserName, QString(), QStringLiteral("ACCOUNTANT"), 0);
    ASSERT_TRUE(bookkeeper->CompanyOpen);

    paysettings::TPalgaSeaded values = paysettings::Read(*bookkeeper);
    EXPECT_EQ(values.palgaAkTehLiik, QStringLiteral("ENNE"));
    values.tlPeatLiikHaigusleht = QStringLiteral("UUS");
    values.palgaAkTehLiik = QStringLiteral("UUS");
    values.makseaegPaev = QStringLiteral("10");
    try {
        paysettings::Save(*bookkeeper, values);
        ADD_FAILURE() << "saved";
    } catch (const db::DbError &e) {
        // The text is the one raised inside the database, taken out of the database error.
        EXPECT_EQ(e.raisedText(), QStringLiteral("Kasutajaõigused puuduvad!"));
    }
    EXPECT_EQ(rows(QStringLiteral("SELECT PARAM_NAME, PARAM_STR_VALUE, PARAM_INT_VALUE FROM SETUP_PARAMS "
                                  "ORDER BY PARAM_NAME")),
        before);
    // The bookkeeper's other settings stay his to write.
    EXPECT_NO_THROW(bookkeeper->Params->SetSetupParamInt(QStringLiteral("MUU_SEADE"), 3));
}

} // namespace
