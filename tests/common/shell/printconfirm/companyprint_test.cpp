/*
 * Checks what an open company and its data module supply to printing: the report header, the PDF
 * export filter and the place where copy counts are stored. The tests change the module or the
 * preferences, then build a fresh report or dialog and look at the result.
 */
#include "common/dbcore/eelistused.h"
#include "common/shell/inifiles.h"
#include "common/shell/printconfirm.h"
#include "common/shell/reportbase.h"
#include "platform/report/exportfilter.h"
#include "platform/report/report.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace printconfirmtest
{

class CompanyPrint : public companytest::CompanySuite<CompanyPrint>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PCF"),
            .file = QStringLiteral("pcf.fdb"),
            .row = QStringLiteral("REGNR = '10203040'") });
    }

protected:
    // A new form is prepared on each call, so the texts reflect the environment of that moment.
    // The header option is set before Prepare, which builds the page read here.
    static QStringList headerTexts()
    {
        TfmBaasQReport form;
        form.QuickRep1->Options.FirstPageHeader = true;
        form.QuickRep1->Prepare();
        QStringList texts;
        for (const report::TextRecord &t : form.QuickRep1->Page(0).Texts)
            texts << t.Text;
        return texts;
    }
    static bool pdfOffered()
    {
        for (const report::ExportFilterEntry &e : report::ExportFilters())
            if (e.Extension == QLatin1String("pdf")) return true;
        return false;
    }
};

TEST_F(CompanyPrint, ReportHeaderNamesTheOpenCompany)
{
    EXPECT_TRUE(headerTexts().contains(QStringLiteral("Firma PCF OÜ  10203040")));

    // The module still lives here, so the header must lose the name through the closing alone.
    dm->CloseCompany();
    for (const QString &text : headerTexts())
        EXPECT_FALSE(text.contains(QStringLiteral("PCF"))) << text.toStdString();

    // The module that goes takes its answers with it.
    dm.reset();
    // Both functions are empty now, so code that uses them has to test them before calling.
    EXPECT_FALSE(ReportEnvironment().CompanyName);
    EXPECT_FALSE(ReportEnvironment().CompanyRegCode);
}

TEST_F(CompanyPrint, PreviewsOfferPdfWhileTheModuleLives)
{
    EXPECT_TRUE(pdfOffered());
    dm.reset();
    EXPECT_FALSE(pdfOffered());
}

TEST_F(CompanyPrint, CopyCountsFollowThePreferencesWindow)
{
    TfmEelistused preferences;
    const QString companyFile = GetCompanyIniFileName(dm->CompanyCode);
    // The default is an empty string, so "" in the checks below means that no count was stored in
    // that file and section.
    const auto stored = [](const QString &file, const char *section) {
        return TIniFile(file).ReadString(QLatin1String(section), QStringLiteral("COPY_COUNT"), QString());
    };
    // Each call opens a new dialog, enters the count and confirms it with the button.
    const auto confirm = [](const QString &count) {
        TfmPrintConfirm dialog(
            nullptr, QStringLiteral("KVIITUNG"), QStringLiteral("S"), QString(), QString());
        dialog.Edit1->setText(count);
        dialog.BitBtn1->click();
    };

    // With both boxes checked the count goes to the company's file, in a section with "S" added to
    // the name: PRINT_KVIITUNGS.
    preferences.cbFirmaTrykkEraldi->setChecked(true);
    preferences.cbTehLiikTrykkEraldi->setChecked(true);
    confirm(QStringLiteral("2"));
    EXPECT_EQ(stored(companyFile, "PRINT_KVIITUNGS"), "2");
    EXPECT_EQ(stored(GetIniFileName(), "PRINT_KVIITUNGS"), "");

    // With both unchecked it goes to the general file under the plain name. The 2 stored earlier
    // sits in another section and cannot be mistaken for this result.
    preferences.cbFirmaTrykkEraldi->setChecked(false);
    preferences.cbTehLiikTrykkEraldi->setChecked(false);
    confirm(QStringLiteral("4"));
    EXPECT_EQ(stored(GetIniFileName(), "PRINT_KVIITUNG"), "4");
    EXPECT_EQ(stored(companyFile, "PRINT_KVIITUNG"), "");
}

} // namespace printconfirmtest
