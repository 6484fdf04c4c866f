#include "payroll/finder/otsijapalk.h"
#include "payroll/paydata/kinnipidamised.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/puhkused/kinnipidamised.h"
#include "platform/db/field.h"
#include "tests/support/installation/companysuite.h"

#include <memory>

namespace deductionformtest
{
namespace
{

// The deduction form over a company's deductions, its tax-constant chooser
// standing in for the list the window library installs.
class DeductionForm : public companytest::ProgramSuite<DeductionForm>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("KINP"),
            .file = QStringLiteral("kinp.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = { QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) "
                                     "values (9401, 1, 'Mari Maasikas')") } });
    }

protected:
    void opened() override
    {
        companytest::ProgramSuite<DeductionForm>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
        finder = std::make_unique<TdmOtsijaPalk>(*dm);
        finder->MaksuKonstChooser = [this](const QString &text, db::Transaction *, QString &description) {
            startedFrom << text;
            description = QStringLiteral("Sotsiaalmaks");
            return chosen;
        };
    }
    void closing() override
    {
        finder.reset();
        palk.reset();
        companytest::ProgramSuite<DeductionForm>::closing();
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    std::unique_ptr<TdmOtsijaPalk> finder;
    QStringList startedFrom;
    QString chosen;
};

// "Maksumäär..." starts the chooser from the selected code without its
// prefix and puts the chosen code behind the prefix in place of the
// selection; a cancelled chooser leaves the formula as it was.
TEST_F(DeductionForm, ATaxRateReplacesTheSelectedOneInTheFormula)
{
    TdmKinniPidamised &data = KinniPidamisteAndmed(*palk);
    data.quKinniPidamised.Open();
    TfmKinniPidamine form(nullptr, data, true, 0);
    db::Field &formula = *data.quKinniPidamised.FieldByName(QStringLiteral("KP_VALEM"));
    formula.setAsString(QStringLiteral("BRUTO_SUMMA*MAKSU_MAAR_TULUMAKS+1"));
    const int at = int(QStringLiteral("BRUTO_SUMMA*").size());

    struct Case {
        const char *chosen, *formula;
    };
    const Case cases[] = {
        { "", "BRUTO_SUMMA*MAKSU_MAAR_TULUMAKS+1" },
        { "SOTSMAKS", "BRUTO_SUMMA*MAKSU_MAAR_SOTSMAKS+1" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.chosen);
        startedFrom.clear();
        chosen = QLatin1String(c.chosen);
        form.dbedVALEM->setSelection(at, int(QStringLiteral("MAKSU_MAAR_TULUMAKS").size()));
        form.InsertMaksuMaar();
        EXPECT_EQ(startedFrom, QStringList { QStringLiteral("TULUMAKS") });
        EXPECT_EQ(formula.AsString(), QLatin1String(c.formula));
    }
    data.quKinniPidamised.Cancel();
}

} // namespace
} // namespace deductionformtest
