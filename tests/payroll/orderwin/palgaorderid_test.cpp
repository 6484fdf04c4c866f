#include "common/finders/datasetfilter.h"
#include "payroll/orderwin/palgaorderid.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QTemporaryDir>
#include <memory>

namespace orderlisttest
{

class PayOrderList : public companytest::ProgramSuite<PayOrderList>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PALK"),
            .file = QStringLiteral("palk.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1") });
    }

protected:
    void opened() override
    {
        companytest::ProgramSuite<PayOrderList>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
    }
    void closing() override
    {
        delete TfmPalgaOrderid::Instance;
        palk.reset();
        companytest::ProgramSuite<PayOrderList>::closing();
    }
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(companytest::ProgramSuite<PayOrderList>::SetUp());
        for (const char *table : { "PALGAORDERI_READ", "PALGAORDERI_HEAD", "ISIKUTE_POHI" })
            companySql(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        companySql(QStringLiteral("delete from SETUP_PARAMS where PARAM_NAME = 'PALGAORD_TEH_LIIK'"));
        if (TMySQLDataSetFilter *filter = GetDataSetFilter(&palk->quPalgaOrderid)) {
            filter->ResetConditions();
            filter->Apply();
        }
        palk->quPalgaOrderid.Close();
        for (const auto &[id, name] : { std::pair { 1, "Mari Tamm" }, { 2, "Jüri Kask" } })
            companySql(QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values "
                                      "(%1, 1, '%2')")
                           .arg(id)
                           .arg(QString::fromUtf8(name)));
        // 21 not paid, 22 in payment, 23 paid, 24 deleted; 21 has two
        // salary rows.
        order(21, 1, 0, 0);
        order(22, 2, 0, 1);
        order(23, 1, 0, 2);
        order(24, 2, 2, 0);
        for (const auto &[id, head, kind] :
            { std::tuple { 1, 21, "KUUPALK" }, { 2, 21, "KUUPALK" }, { 3, 22, "PREEMIA" } })
            companySql(
                QStringLiteral("insert into PALGAORDERI_READ (PALGAORDERI_READ_ID, PALGAORDERI_HEAD_ID, "
                               "TOOTASU_LIIGID_KOOD, SUM_VAL) values (%1, %2, '%3', 10)")
                    .arg(id)
                    .arg(head)
                    .arg(QLatin1String(kind)));
    }

    void order(int id, int person, int state, int payment)
    {
        companySql(QStringLiteral("insert into PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, "
                                  "I_K_ID, MAKSE_SEISUND, DOK_KUUP, MAKSE_KUUP) values (%1, %1, %2, %3, %4, "
                                  "'2037-03-31', '2037-04-0%5')")
                       .arg(id)
                       .arg(state)
                       .arg(person)
                       .arg(payment)
                       .arg(id - 20));
    }

    QList<int> shown(TfmPalgaOrderid &window)
    {
        QList<int> numbers;
        db::DataSet &list = *window.MasterDataSet();
        for (list.First(); !list.Eof(); list.Next())
            numbers << list.FieldByName(QStringLiteral("PALGAORDERI_NR"))->AsInteger();
        return numbers;
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
};

TEST_F(PayOrderList, FiltersAreJoinedAndAReopenedListShowsThem)
{
    auto *window = new TfmPalgaOrderid(nullptr);
    EXPECT_EQ(shown(*window), QList<int>({ 21, 22, 23 }));
    const struct {
        const char *name;
        const char *person;
        int payment; // index of the payment-state choice
        bool validOnly;
        const char *payKind;
        const char *from, *until;
        QList<int> numbers;
    } cases[] = {
        { "not paid and in payment", "", 4, true, "", "", "", { 21, 22 } },
        { "paid", "", 3, true, "", "", "", { 23 } },
        { "deleted too", "", 0, false, "", "", "", { 21, 22, 23, 24 } },
        { "a pay kind once per order", "", 0, true, "KUUPALK", "", "", { 21 } },
        { "a person by name", "tamm", 0, true, "", "", "", { 21, 23 } },
        { "a person's name with an apostrophe", "o'brien", 0, true, "", "", "", {} },
        { "payment days", "", 0, true, "", "02.04.2037", "03.04.2037", { 22, 23 } },
    };
    for (const auto &c : cases) {
        window->edIsikKlassifFilt->setText(QString::fromUtf8(c.person));
        window->cbMakseSeisundFilt->setCurrentIndex(c.payment);
        window->cbAinultKehtivad->setChecked(c.validOnly);
        window->edTasuLiikFilt->setText(QLatin1String(c.payKind));
        window->edKuupA->setText(QLatin1String(c.from));
        window->edKuupL->setText(QLatin1String(c.until));
        ASSERT_TRUE(window->ApplyFilter()) << c.name;
        EXPECT_EQ(shown(*window), c.numbers) << c.name;
    }
    delete window;
    // The last conditions come back with the list.
    window = new TfmPalgaOrderid(nullptr);
    EXPECT_EQ(window->edKuupA->text(), QStringLiteral("02.04.2037"));
    EXPECT_EQ(shown(*window), QList<int>({ 22, 23 }));
    delete window;
}

TEST_F(PayOrderList, WithoutTheTransactionKindNothingIsPrintedOrPosted)
{
    auto *window = new TfmPalgaOrderid(nullptr);
    EXPECT_FALSE(window->PrintPalgaOrderid(3, true, 1));
    EXPECT_EQ(window->Konteeri(), 0);
    ASSERT_EQ(script().messages().size(), 2U);
    for (const auto &m : script().messages())
        EXPECT_EQ(m.text, QStringLiteral("VIGA: Palgaorderi tehinguliik määramata!"));

    // With a kind: an empty list writes no file and counts as done, and
    // nothing unconfirmed is posted.
    companySql(QStringLiteral("update or insert into SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) values "
                              "('PALGAORD_TEH_LIIK', 'PALGAORD') matching (PARAM_NAME)"));
    window->cbAinultKehtivad->setChecked(true);
    window->cbMakseSeisundFilt->setCurrentIndex(0);
    window->edIsikKlassifFilt->setText(QStringLiteral("nobody"));
    ASSERT_TRUE(window->ApplyFilter());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    script().answerFolder(dir.path());
    EXPECT_TRUE(window->PrintPalgaOrderid(3, true, 1));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    window->edIsikKlassifFilt->clear();
    ASSERT_TRUE(window->ApplyFilter());
    EXPECT_EQ(window->Konteeri(), 0);
    delete window;
}

} // namespace orderlisttest
