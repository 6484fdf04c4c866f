// Printing the Intrastat report through a print form of class 16: which
// form the print setup settles on when the remembered one is gone, what the
// setup remembers, the PDF of every flow header or of the selected one only,
// and the errors of a print that cannot go ahead. The company IPRA has two
// forms of its own, IPRB none (only one of another class); the common
// database has two.

#include "common/designers/descchoosers.h"
#include "platform/db/field.h"
#include "programs/tolvar-admin/demointrastatform.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/reports/intrastat.h"
#include "warehouse/reports/intrastatprint.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace intrastatprinttest
{
namespace
{

QString ipFormRow(int id, int docClass, const char *name)
{
    return QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                          "(%1, %2, '%3', %4)")
        .arg(id)
        .arg(docClass)
        .arg(QString::fromUtf8(name), testsupport::hexLiteral(admin::demoIntrastatForm()));
}

warehouse::TIntrastatRow ipRow(
    const char *flow, const char *from, const char *to, const char *cn8, double amount)
{
    warehouse::TIntrastatRow r;
    r.voog = QLatin1String(flow);
    r.lahteRiik = QLatin1String(from);
    r.sihtRiik = QLatin1String(to);
    r.cn8 = QLatin1String(cn8);
    r.cn8Nimi = QStringLiteral("Kaup ") + QLatin1String(cn8);
    r.valKood = QStringLiteral("EUR");
    r.kokkuSoodVal = amount;
    r.netokaal = 25;
    r.kogus = 5;
    r.knYhik = QStringLiteral("m3");
    r.soetusSumma = amount / 2;
    return r;
}

// Three flow headers; the Latvian dispatch belongs to the second only.
warehouse::TIntrastatResult ipResult()
{
    warehouse::TIntrastatResult result;
    result.headers = { { "L", "Lähetamine", "EE" }, { "L", "Lähetamine", "LV" }, { "S", "Saabumine", "EE" } };
    result.rows = { ipRow("L", "EE", "LV", "44071091", 1234.5), ipRow("L", "LV", "EE", "94036010", 300),
        ipRow("S", "LV", "EE", "73181595", 777.25) };
    return result;
}

warehouse::TIntrastatSettings ipMarch()
{
    warehouse::TIntrastatSettings s;
    s.perAlgus = QDate(2026, 3, 1);
    s.perLopp = QDate(2026, 3, 31);
    s.esitusVal = QStringLiteral("EUR");
    return s;
}

// The print setup's radio group as the user sets it, then its OK.
void ipAcceptSetup(QDialog &dialog, int radio)
{
    auto &setup = static_cast<warehouse::TfmIStatPrintSetup &>(dialog);
    setup.rgTryki->findChildren<QRadioButton *>().at(radio)->setChecked(true);
    setup.btOKClick();
}

class IntrastatPrint : public companytest::ProgramSuite<IntrastatPrint>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("IPRA"),
            .file = QStringLiteral("istatprint.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = { ipFormRow(911, 16, "Oma koond"), ipFormRow(912, 16, "Oma teine") } });
        addCompany({ .code = QStringLiteral("IPRB"),
            .file = QStringLiteral("istatprint2.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = { ipFormRow(921, 15, "Saldoteatis") } });
        commonSql(ipFormRow(901, 16, "Üld koond"));
        commonSql(ipFormRow(902, 16, "Üld teine"));
        commonSql(ipFormRow(903, 15, "Üld saldoteatis"));
    }

protected:
    // The PDF of the result with the print setup answered by the radio.
    QString printPdf(int radio, int currentHeader, const QString &section)
    {
        const QString file = dir.filePath(QStringLiteral("istat%1.pdf").arg(radio));
        script().answerModal([radio](QDialog &d) { ipAcceptSetup(d, radio); });
        EXPECT_TRUE(warehouse::PrintIntrastatWithForm(
            nullptr, section, ipMarch(), ipResult(), currentHeader, 3, file));
        return road::pdfText(file);
    }
    QTemporaryDir dir;
};

TEST_F(IntrastatPrint, RememberedFormFallsBackToTheFirstOfItsListOrToTheCommonList)
{
    struct Case {
        const char *company;
        int id;
        bool oma;
        int wantId;
        bool wantOma;
        const char *wantName;
    };
    const Case cases[] = {
        { "IPRA", 912, true, 912, true, "Oma teine" },
        { "IPRA", 955, true, 911, true, "Oma koond" }, // deleted: the first of the same list
        { "IPRA", 0, false, 911, true, "Oma koond" }, // nothing remembered: the company's first
        { "IPRA", 902, false, 902, false, "Üld teine" },
        { "IPRA", 955, false, 901, false, "Üld koond" },
        // The company has no form of the class: the choice moves to the
        // common list, whose first form stands in for the company's.
        { "IPRB", 912, true, 901, false, "Üld koond" },
        { "IPRB", 0, true, 901, false, "Üld koond" },
        { "IPRB", 902, false, 902, false, "Üld teine" },
    };
    for (const Case &c : cases) {
        open(QLatin1String(c.company));
        warehouse::TfmIStatPrinterData data;
        ASSERT_TRUE(data.OpenData());
        EXPECT_EQ(data.FormCount(), QLatin1String(c.company) == QLatin1String("IPRA") ? 4 : 2);
        int id = c.id;
        bool oma = c.oma;
        QString name;
        warehouse::LoadIStatPrintForm(data, id, oma, name);
        EXPECT_EQ(id, c.wantId) << c.company << " " << c.id;
        EXPECT_EQ(oma, c.wantOma) << c.company << " " << c.id;
        EXPECT_EQ(name, QString::fromUtf8(c.wantName)) << c.company << " " << c.id;
    }
}

TEST_F(IntrastatPrint, SetupRemembersFormAndChoiceInTheReportsSection)
{
    warehouse::TfmIStatPrinterData data;
    ASSERT_TRUE(data.OpenData());
    const QString section = QStringLiteral("INTRASTAT_MEELES");
    bool printAll = true;
    {
        warehouse::TfmIStatPrintSetup setup(nullptr, section, printAll, 3, &data);
        EXPECT_EQ(setup.lblTrykiVormNimi->text(), QStringLiteral("Oma: Oma koond"));
        EXPECT_FALSE(setup.btPrinter->isVisibleTo(&setup)); // no printer for a PDF
        // "..." opens the chooser of class 16 without its copy button; the
        // user takes the common list's second form.
        script().answerModal([](QDialog &d) {
            auto &chooser = static_cast<TfmTrykkOmaYld &>(d);
            EXPECT_FALSE(chooser.btKopeeri->isVisibleTo(&chooser));
            EXPECT_EQ(chooser.ListValue, 16);
            chooser.LocateCurrent(902, 1);
            chooser.btYldKasutaClick();
        });
        setup.btValiTrykiVorm->click();
        EXPECT_EQ(setup.lblTrykiVormNimi->text(), QStringLiteral("Üld: Üld teine"));
        ipAcceptSetup(setup, 1);
        EXPECT_EQ(setup.result(), int(ui::mrOk));
    }
    EXPECT_FALSE(printAll);
    EXPECT_EQ(data.FFormId, 902);
    EXPECT_FALSE(data.FFormOma);

    // The next print starts from what was chosen, whatever its caller asks.
    printAll = true;
    warehouse::TfmIStatPrintSetup again(nullptr, section, printAll, 1, &data);
    EXPECT_EQ(again.lblTrykiVormNimi->text(), QStringLiteral("Üld: Üld teine"));
    EXPECT_TRUE(again.rgTryki->findChildren<QRadioButton *>().at(1)->isChecked());
    EXPECT_TRUE(again.btPrinter->isVisibleTo(&again));
}

TEST_F(IntrastatPrint, PdfHoldsEveryHeaderWithItsRowsOrOnlyTheSelectedOne)
{
    const QString all = printPdf(0, 1, QStringLiteral("INTRASTAT_PDF"));
    for (const char *text : { "Intrastat", "01.03.2026", "31.03.2026", "44071091", "94036010", "73181595",
             "Saabumine", "1 234,50", "777,25", "Lk 1" })
        EXPECT_TRUE(all.contains(QString::fromUtf8(text))) << text << "\n" << all.toStdString();
    // Each row under its own header: the Estonian dispatch before the
    // Latvian one, the arrival last.
    EXPECT_LT(all.indexOf("44071091"), all.indexOf("94036010"));
    EXPECT_LT(all.indexOf("94036010"), all.indexOf("Saabumine"));
    EXPECT_LT(all.indexOf("Saabumine"), all.indexOf("73181595"));
    EXPECT_EQ(all.count("Lähetamine"), 2);

    const QString selected = printPdf(1, 1, QStringLiteral("INTRASTAT_PDF"));
    EXPECT_TRUE(selected.contains("94036010")) << selected.toStdString();
    for (const char *text : { "44071091", "73181595", "Saabumine" })
        EXPECT_FALSE(selected.contains(QString::fromUtf8(text))) << text;
    EXPECT_EQ(selected.count("Lähetamine"), 1);
}

TEST_F(IntrastatPrint, PrintThatCannotGoAheadSaysWhyAndPrintsNothing)
{
    // Cancelled in the setup: nothing written, false.
    const QString file = dir.filePath(QStringLiteral("loobutud.pdf"));
    script().answerModal(ui::mrCancel);
    EXPECT_FALSE(
        warehouse::PrintIntrastatWithForm(nullptr, "INTRASTAT_LOOBU", ipMarch(), ipResult(), 0, 3, file));
    EXPECT_FALSE(QFile::exists(file));

    warehouse::TfmIStatPrinterData data;
    ASSERT_TRUE(data.OpenData());
    struct Case {
        int formId;
        bool oma;
        int kind;
        const char *fileName;
        const char *message;
    };
    const Case cases[] = {
        { 902, true, 1, "", "Trükivorm määramata" }, // a common form looked for among the company's
        { 0, false, 1, "", "Trükivorm määramata" },
        { 911, true, 3, "  ", "Failinimi väärtustamata !" },
        { 911, true, 4, "x.pdf", "Ootamatu iPrintOpt" },
    };
    for (const Case &c : cases) {
        data.FFormId = c.formId;
        data.FFormOma = c.oma;
        EXPECT_EQ(testsupport::ErrorText([&] { data.PrintOrSave(c.kind, QString::fromLatin1(c.fileName)); }),
            QString::fromUtf8(c.message));
    }

    // OK without a form: told, and the setup stays open.
    bool printAll = true;
    warehouse::TfmIStatPrintSetup setup(nullptr, QStringLiteral("INTRASTAT_TYHI"), printAll, 1, nullptr);
    EXPECT_EQ(setup.lblTrykiVormNimi->text(), QStringLiteral("(valige trükivorm)"));
    setup.btOKClick();
    EXPECT_EQ(script().texts().value(0), QStringLiteral("Valige trükivorm!"));
    EXPECT_NE(setup.result(), int(ui::mrOk));

    // Neither database holds a form of the class: said so, no setup shown.
    open(QStringLiteral("IPRB"));
    commonSql("DELETE FROM TRYKIVORMID WHERE VORM_ID IN (901, 902)");
    const bool printed
        = warehouse::PrintIntrastatWithForm(nullptr, "INTRASTAT_TYHI", ipMarch(), ipResult(), 0, 3, file);
    commonSql(ipFormRow(901, 16, "Üld koond"));
    commonSql(ipFormRow(902, 16, "Üld teine"));
    EXPECT_FALSE(printed);
    EXPECT_EQ(script().texts().last(), QStringLiteral("Ühtegi trükivormi ei ole kirjeldatud!"));
}

} // namespace
} // namespace intrastatprinttest
