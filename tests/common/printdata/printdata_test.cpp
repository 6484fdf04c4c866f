/*
 * Runs the print-data modules against a seeded company database and checks what they open, print
 * and export. A module's OpenData takes a record id and opens its datasets; a form, kept as bytes,
 * is then loaded over them and ends in a print sink or a PDF, where the tests read the text back.
 * Forms are built in code by small helpers, and one of them is also stored in the common database
 * so that it can be read back by id. The expected values come from the seed rows, so a change to a
 * seeded id, name, price or rate has to be carried into the tests. Changes a test makes outside
 * its own objects, such as the print sink or a user's row, are put back.
 */
#include "common/printdata/docprinterdata.h"
#include "common/printdata/payprinterdata.h"
#include "common/printdata/printerdata.h"
#include "common/shell/amountwords.h"
#include "platform/db/params.h"
#include "platform/report/formdef.h"
#include "platform/rtl/formatsettings.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QDate>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>

namespace printdatatest
{

// Rows for document 10, price list 7 and partner 1, which the tests open by these ids. LABID and
// PLIATS carry the KM22 rate of 22 percent, while KUMMI has no rate row and a list price of 0.
// KUMMI's special price starts the day after the seeding, by the database server's date, so a
// listing for today leaves it out. Only special price 1 has delivery terms.
QStringList PrintDataSeed()
{
    // Rows stand after the ones they refer to: partners and cash desks before the cash document,
    // articles before their prices, prices before their delivery terms. Keep that order when
    // adding rows, since a foreign key would refuse a child without its parent.
    return {
        "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, OMVORM, FULL_NAME, KASUTA_TEIST_KEELT, DEF_SOODUSTUS)"
        " VALUES (1, 'KASK', 'Kask', 'OÜ', 'Kask OÜ', 0, 5)",
        "INSERT INTO PARTNER (PART_ID, KOOD, NIMI) VALUES (2, 'TARN', 'Tarnija')",
        "INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (1, 'Peakassa')",
        "INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (2, 'Õuekassa')",
        "UPDATE OR INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro') MATCHING (VAL_KOOD)",
        "INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, DOK_KUUP, PART_ID, LAHTE_KASSA, SIHT_KASSA, VAL_KOOD, "
        "SUMMA,"
        " SELGITUS, MADE_BY) VALUES (10, 5, '2024-03-05', 1, 1, 2, 'EUR', 1234.5, 'Sularaha sissemakse', "
        "'ADMIN')",
        "INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) VALUES (1, 22, 'KM 22%', 'KM22', 'EE')",
        "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (1, 'Aiandus')",
        "INSERT INTO ART_GRUPP (ART_G_ID, NIMI) VALUES (2, 'Bürootarbed')",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK, NIMI_3, PART_ID) VALUES ('LABID', 'Labidas', 1, "
        "'tk',"
        " 'Spade', 2)",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK) VALUES ('PLIATS', 'Pliiats', 2, 'tk')",
        "INSERT INTO ARTIKKEL (ART_ID, NIMI, ART_G_ID, YHIK) VALUES ('KUMMI', 'Kustukumm', 2, 'tk')",
        "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD) VALUES (1, 'LABID', 'KM22')",
        "INSERT INTO ART_KM_MAARAD (ART_KM_MAARAD_ID, ART_ID, KM_KOOD) VALUES (2, 'PLIATS', 'KM22')",
        "INSERT INTO HK_PAIS (HK_ID, NIMI, VAL_KOOD) VALUES (7, 'Kevad', 'EUR')",
        "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (1, 7, 'PLIATS', 1)",
        "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (2, 7, 'LABID', 10)",
        "INSERT INTO HK_RIDA (HKR_ID, HK_ID, ART_ID, HIND) VALUES (3, 7, 'KUMMI', 0)",
        "INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (1, 'Kohale toodud')",
        "INSERT INTO TARNE_T (TARNE_T_ID, NIMI) VALUES (2, 'Lattu')",
        "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, HIND, KEHTIV_ALATES)"
        " VALUES (1, 1, 'LABID', 8, '2020-01-01')",
        "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, HIND) VALUES (2, 1, 'PLIATS', 0.5)",
        "INSERT INTO PART_ART_ERIHIND (PA_AR_ER_ID, PART_ID, ART_ID, HIND, KEHTIV_ALATES)"
        " VALUES (3, 1, 'KUMMI', 0.2, DATEADD(1 DAY TO CURRENT_DATE))",
        "INSERT INTO PART_ART_ERIH_TARNE_T (PA_AR_ER_ID, TARNE_T_ID) VALUES (1, 1)",
        "INSERT INTO PART_ART_ERIH_TARNE_T (PA_AR_ER_ID, TARNE_T_ID) VALUES (1, 2)",
    };
}

// An item that prints one field of a named dataset. Neither name is checked here; a wrong dataset
// name shows up only when the saved form is loaded.
report::FormItem printField(const QString &dataSet, const QString &field, int top)
{
    report::FormItem item;
    item.Kind = report::FormItemKind::DBText;
    item.DataSet = dataSet;
    item.DataField = field;
    item.Top = top;
    item.Width = 700;
    return item;
}

// An item whose text is computed from an expression. It is stored as plain text, so an unknown
// function is not noticed here but when the form is used.
report::FormItem printExpression(const QString &text, int top)
{
    report::FormItem item;
    item.Kind = report::FormItemKind::Expression;
    item.Expression = text;
    item.Top = top;
    item.Width = 700;
    return item;
}

// A cash receipt over the module's datasets: one detail band of lines.
QByteArray cashForm()
{
    // Returned as saved bytes, the same shape that the stored form and the export and print calls
    // use. Other tests make broken variants by replacing pieces of these bytes, so the quoted
    // names in the saved text matter to them.
    report::FormDefinition form;
    form.ReportTitle = QStringLiteral("Kassa sissetulekuorder");
    report::FormBand detail;
    detail.Type = report::BandType::Detail;
    detail.Height = 200;
    // The order of the pairs is the order of the printed lines, and the expected list in the cash
    // document test follows it. Adding or moving a pair means changing that list too.
    const std::vector<std::pair<QString, QString>> fields { { "OMA_FIRMA", "FIR_KOGUNIMI" },
        { "PARTNER", "FULL_NAME" }, { "SIHT_KASSA", "KASSA_NIMI" }, { "LAHTE_KASSA", "KASSA_NIMI" },
        { "VALUUTA", "NIMI" }, { "DOKUMENDI_KOOSTAJA", "KOGUNIMI" } };
    // Items are spaced 16 apart: the six fields sit at 0 to 80 and the expression below them at
    // 96, well within the band's height of 200.
    int top = 0;
    for (const auto &[ds, f] : fields) {
        detail.Items.push_back(printField(ds, f, top));
        top += 16;
    }
    // Joins a number field to text and passes the amount and currency on to the registered
    // function. For document 10 it starts with "Nr 5: ", followed by 1234.5 EUR in words.
    detail.Items.push_back(printExpression(
        QStringLiteral("'Nr ' + DOKUMENT.DOK_NR + ': ' + SUMMA_S0NADEGA(DOKUMENT.SUMMA, DOKUMENT.VAL_KOOD)"),
        top));
    form.Bands.push_back(detail);
    // Travels with the form through Save and loading; the cash document test reads it back from
    // the loaded form.
    form.UserData = { QStringLiteral("Kassaorder") };
    return form.Save();
}

// The "-" argument makes pdftotext write to standard output instead of a file. Runs of spaces and
// line breaks are folded to single spaces, because -layout pads the text to imitate the page; what
// is searched for must be folded the same way. If the tool doesn't start, the result is an empty
// string and the caller's text checks fail.
QString printedPdfText(const QString &pdf)
{
    QProcess p;
    p.start(QStringLiteral("pdftotext"), { QStringLiteral("-layout"), pdf, QStringLiteral("-") });
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput()).simplified();
}

// Collects the texts page by page, in the order the report recorded them, so a comparison with a
// list also checks the order.
QStringList reportTexts(const report::Report &r)
{
    QStringList out;
    for (int i = 0; i < r.PageCount(); ++i)
        for (const report::TextRecord &t : r.Page(i).Texts)
            out << t.Text;
    return out;
}

// Walks the dataset with its own cursor, so the caller's position is lost and the set is left on
// its first row. On a master dataset this would also change which detail rows are visible. An
// empty dataset gives an empty list.
QStringList columnValues(db::DataSet &ds, const QString &field)
{
    QStringList out;
    ds.First();
    while (!ds.Eof()) {
        out << ds.FieldByName(field)->AsString();
        ds.Next();
    }
    ds.First();
    return out;
}

// The fixture shared by the tests below: one company, PRD, with the seed above, plus a print form
// in the common database.
class PrintData : public companytest::CompanySuite<PrintData>
{
public:
    static void makeCompanies()
    {
        // The legal form AS is stored apart from the name, yet the cash form prints "Trükikoda
        // AS", so the module has to join them. KASUTA_TEIST_KEELT is 1 here and reappears in a new
        // tax notice row.
        addCompany({ .code = QStringLiteral("PRD"),
            .file = QStringLiteral("prd.fdb"),
            .row = QStringLiteral("NIMI = 'Trükikoda', OMVORM = 'AS', KASUTA_TEIST_KEELT = 1"),
            .seed = PrintDataSeed() });
        // The form's expression contains single quotes, as in 'Nr ', so the text has to go through
        // QuoteLiteral to remain one SQL literal.
        commonSql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                                 "(501, 1, 'Kassaorder', %1)")
                      .arg(db::QuoteLiteral(QString::fromUtf8(cashForm()))));
    }
};

// Follows one document the whole way: stored form, print sink, loaded report, PDF file. The checks
// that need no outside tool come first, so they still run where the PDF tools are not installed.
TEST_F(PrintData, CashDocumentPrintsThroughItsStoredForm)
{
    TfmRDokPrinterData data;
    ASSERT_TRUE(data.OpenData(10));
    // The form is found only with false and 1, matching a row kept in the common database under
    // DOK_KLASS 1. The other two calls give empty bytes rather than an error.
    const QByteArray stored = data.ReadPrintForm(501, false, 1);
    ASSERT_FALSE(stored.isEmpty());
    EXPECT_TRUE(data.ReadPrintForm(501, false, 2).isEmpty());
    EXPECT_TRUE(data.ReadPrintForm(501, true).isEmpty());

    // In the order of the items in cashForm. Õuekassa precedes Peakassa because the form prints
    // SIHT_KASSA, desk 2, before LAHTE_KASSA, desk 1.
    const QStringList expected {
        QStringLiteral("Trükikoda AS"),
        QStringLiteral("Kask OÜ"),
        QStringLiteral("Õuekassa"),
        QStringLiteral("Peakassa"),
        QStringLiteral("Euro"),
        QStringLiteral("Eesnimi ADMIN"),
        QStringLiteral("Nr 5: ") + AmountInWords(1234.5, QStringLiteral("EUR")),
    };
    QStringList printed;
    // The sink receives the finished report in place of a printer. It holds a reference to the
    // local list, so the previous sink has to be set again before that list goes out of scope.
    report::PrintSink previous = report::setPrintSink([&](report::Report &r) { printed = reportTexts(r); });
    data.PrintForm(stored);
    report::setPrintSink(previous);
    EXPECT_EQ(printed, expected);

    // The dialog still holds the report after printing, so the preview settings it was given can
    // be read here.
    report::Report *loaded = data.ReportPrinterDialog1->Report();
    ASSERT_NE(loaded, nullptr);
    EXPECT_EQ(loaded->PreviewSettings.Zoom, 100);
    EXPECT_EQ(loaded->PreviewSettings.DefaultSaveType, QStringLiteral("pdf"));
    EXPECT_EQ(data.ReportPrinterDialog1->Form()->UserData, QStringList { QStringLiteral("Kassaorder") });

    testsupport::TempDir tmp;
    const QString pdf = tmp.filePath(QStringLiteral("order.pdf"));
    ASSERT_TRUE(data.ExportFormToPdf(stored, pdf));
    ASSERT_TRUE(QFile::exists(pdf));
    // Closing comes before the possible skip below, so that both are checked on machines without
    // the PDF tools as well.
    data.CloseAll();
    EXPECT_FALSE(data.DOKUMENT->Active());
    EXPECT_FALSE(data.OMA_FIRMA->Active());
    // GTEST_SKIP leaves the test at once, so the pdfinfo and pdftoppm checks further down are
    // passed over too.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty())
        GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    const QString text = printedPdfText(pdf);
    // Looks for each line anywhere in the text; the order was already checked on the printed
    // report.
    for (const QString &line : expected)
        EXPECT_TRUE(text.contains(line.simplified()))
            << line.toStdString() << " not in " << text.toStdString();

    // Other readers open it too: its page renders to a picture with ink.
    QProcess info;
    info.start(QStringLiteral("pdfinfo"), { pdf });
    ASSERT_TRUE(info.waitForFinished(30000));
    EXPECT_EQ(info.exitCode(), 0);
    EXPECT_TRUE(QString::fromUtf8(info.readAllStandardOutput()).contains(QStringLiteral("Pages:")));
    QProcess render;
    const QString stem = tmp.filePath(QStringLiteral("page"));
    // With -singlefile the tool adds no page number to the name, so the picture is exactly the
    // stem plus ".png". 50 dpi is enough to find a dark pixel and keeps the scan short.
    render.start(QStringLiteral("pdftoppm"),
        { QStringLiteral("-png"), QStringLiteral("-r"), QStringLiteral("50"), QStringLiteral("-singlefile"),
            pdf, stem });
    ASSERT_TRUE(render.waitForFinished(30000));
    EXPECT_EQ(render.exitCode(), 0);
    const QImage page(stem + QStringLiteral(".png"));
    ASSERT_FALSE(page.isNull());
    // One pixel darker than mid-grey, below 128 of 255, is enough, and both loops stop there. A
    // blank white page stays at 255 and fails.
    bool ink = false;
    for (int y = 0; y < page.height() && !ink; ++y)
        for (int x = 0; x < page.width() && !ink; ++x)
            ink = qGray(page.pixel(x, y)) < 128;
    EXPECT_TRUE(ink);
}

// A user's personal code goes into the print data only while a form that
// prints it is loaded: the author's and the signed-in user's datasets give
// it to such a form, by field or by expression, and empty to every other,
// also to one loaded after it over the same open data.
TEST_F(PrintData, AUsersPersonalCodeReachesOnlyAFormThatPrintsIt)
{
    // ADMIN is both the author of document 10 and the signed-in user, so one row feeds both
    // datasets. The cases can then tell which of the two was given the code.
    commonSql(QStringLiteral(
        "UPDATE KASUTAJAD SET ISIKUKOOD = '38001010000' WHERE UPPER(TRIM(SYSNIMI)) = 'ADMIN'"));
    const auto formOf = [](std::vector<report::FormItem> items) {
        report::FormDefinition form;
        report::FormBand detail;
        detail.Type = report::BandType::Detail;
        detail.Height = 100;
        detail.Items = std::move(items);
        form.Bands.push_back(detail);
        return form.Save();
    };
    const QByteArray authorsCode
        = formOf({ printField(QStringLiteral("DOKUMENDI_KOOSTAJA"), QStringLiteral("ISIKUKOOD"), 0) });
    const QByteArray usersCode
        = formOf({ printExpression(QStringLiteral("'Kood ' + AKTIIVNE_KASUTAJA.ISIKUKOOD"), 0) });
    // Names a field ISIKUKOOD too, but of PARTNER. A check that looked at the field name alone
    // would wrongly release the user's code to this form.
    const QByteArray names
        = formOf({ printField(QStringLiteral("DOKUMENDI_KOOSTAJA"), QStringLiteral("KOGUNIMI"), 0),
            printExpression(QStringLiteral("'Kood ' + PARTNER.ISIKUKOOD"), 20) });
    const QString code = QStringLiteral("38001010000");
    struct Case {
        const char *what;
        QByteArray form;
        QString author, user;
    };
    // The order matters: the last form is loaded after two that did get the code, over the same
    // open data, and must find both fields empty again. The two strings are the values expected in
    // the author's and the signed-in user's dataset.
    const Case cases[] = {
        { "a form without it", names, QString(), QString() },
        { "the author's code", authorsCode, code, QString() },
        { "the user's code", usersCode, QString(), code },
        { "a form without it after them", cashForm(), QString(), QString() },
    };
    TfmRDokPrinterData data;
    ASSERT_TRUE(data.OpenData(10));
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        QStringList printed;
        report::PrintSink previous
            = report::setPrintSink([&](report::Report &r) { printed = reportTexts(r); });
        data.PrintForm(c.form);
        report::setPrintSink(previous);
        // Without these an empty code could simply mean that the dataset was closed.
        ASSERT_TRUE(data.DOKUMENDI_KOOSTAJA->Active());
        ASSERT_TRUE(data.AKTIIVNE_KASUTAJA->Active());
        EXPECT_EQ(data.DOKUMENDI_KOOSTAJA->FieldByName(QStringLiteral("ISIKUKOOD"))->AsString(), c.author);
        EXPECT_EQ(data.AKTIIVNE_KASUTAJA->FieldByName(QStringLiteral("ISIKUKOOD"))->AsString(), c.user);
        // The printed text has to contain the code exactly when one of the two datasets was given
        // it.
        EXPECT_EQ(printed.join(QLatin1Char('|')).contains(code), !c.author.isEmpty() || !c.user.isEmpty())
            << printed.join(QLatin1Char('|')).toStdString();
    }
    data.CloseAll();
    // The row is in the common database, outside this test's own objects, so the code is removed
    // again.
    commonSql(QStringLiteral("UPDATE KASUTAJAD SET ISIKUKOOD = NULL WHERE UPPER(TRIM(SYSNIMI)) = 'ADMIN'"));
}

// Each broken form must be refused as a whole: no file, no report left in the dialog, nothing sent
// to the sink.
TEST_F(PrintData, FormsThatCannotBeUsedPrintNothing)
{
    QByteArray unknownDataSet = cashForm();
    // The quotes are part of the search, so only the whole name is replaced. If the saved form
    // were written differently, the replacement would find nothing, the form would export normally
    // and the case would fail as "exported".
    unknownDataSet.replace("\"VALUUTA\"", "\"PALGAD\"");
    QByteArray script = cashForm();
    script.replace("\"bands\"", "\"script\": \"DeleteFile('x')\", \"bands\"");
    QByteArray call = cashForm();
    call.replace("SUMMA_S0NADEGA(", "EXEC(");
    // The last text is the part of the error detail that names the cause, so a form refused for
    // some other reason doesn't pass.
    const struct {
        const char *what;
        QByteArray stored;
        const char *detail;
    } cases[] = {
        { "a dataset the module does not have", unknownDataSet, "unknown dataset PALGAD" },
        { "a script", script, "unknown entry \"script\"" },
        { "a function nobody registered", call, "unknown function EXEC" },
        { "bytes of another program", QByteArray("\x01\x02\x03 binary", 10), "not a print form" },
    };
    TfmRDokPrinterData data;
    ASSERT_TRUE(data.OpenData(10));
    testsupport::TempDir tmp;
    int prints = 0;
    report::PrintSink previous = report::setPrintSink([&](report::Report &) { ++prints; });
    for (const auto &c : cases) {
        // A good form first: a refused one must not leave it to print.
        data.ReportPrinterDialog1->LoadFromBytes(cashForm());
        // The path is made from the case name, so a file from one case can't be mistaken for
        // another's.
        const QString pdf = tmp.filePath(QString::fromLatin1(c.what) + QStringLiteral(".pdf"));
        try {
            data.ExportFormToPdf(c.stored, pdf);
            ADD_FAILURE() << c.what << ": exported";
        } catch (const report::FormError &e) {
            // The message carries the general Estonian wording, the detail the exact cause. A
            // different exception type isn't caught here and fails the test.
            EXPECT_TRUE(e.Message().startsWith(QStringLiteral("Vigane trükivorm"))) << c.what;
            EXPECT_TRUE(e.Detail().contains(QLatin1String(c.detail))) << c.what << ": " << e.what();
        }
        EXPECT_FALSE(QFile::exists(pdf)) << c.what;
        // The good form loaded before is gone as well, so printing now is a logic error instead of
        // a print of the wrong form.
        EXPECT_EQ(data.ReportPrinterDialog1->Report(), nullptr) << c.what;
        EXPECT_THROW(data.ReportPrinterDialog1->Print(), std::logic_error) << c.what;
    }
    report::setPrintSink(previous);
    EXPECT_EQ(prints, 0);
}

TEST_F(PrintData, AmountInWordsInExpressions)
{
    TfmBaasPrinterData data;
    // Three arguments with a whole 1 as the third give English words; 1.0, 0 or a fourth argument
    // give the default language. Text that is no number counts as 0, and a number in the
    // currency's place counts as no currency. The function name is found in lower case too.
    const struct {
        const char *text;
        QString words;
    } cases[] = {
        { "SUMMA_S0NADEGA(12.5)", AmountInWords(12.5, QString()) },
        { "SUMMA_S0NADEGA(12.5, 'EUR', 1)", AmountInWordsEn(12.5, QStringLiteral("EUR")) },
        { "SUMMA_S0NADEGA(12.5, 'EUR', 1.0)", AmountInWords(12.5, QStringLiteral("EUR")) },
        { "SUMMA_S0NADEGA(12.5, 'EUR', 0)", AmountInWords(12.5, QStringLiteral("EUR")) },
        { "SUMMA_S0NADEGA(12, 'EUR', 1, 5)", AmountInWords(12, QStringLiteral("EUR")) },
        { "SUMMA_S0NADEGA('sada', 'EUR')", AmountInWords(0, QStringLiteral("EUR")) },
        { "SUMMA_S0NADEGA(7, 5)", AmountInWords(7, QString()) },
        { "summa_s0nadega(3 * 100)", AmountInWords(300, QString()) },
    };
    for (const auto &c : cases) {
        report::Expression e = report::Expression::Parse(QString::fromLatin1(c.text));
        // These expressions use only literals and the function, so there are no datasets to bind
        // to.
        e.Bind(nullptr);
        const report::ExprValue v = e.Evaluate();
        EXPECT_EQ(v.type(), report::ExprValue::Type::Text) << c.text;
        EXPECT_EQ(v.asText(), c.words) << c.text;
    }
    // A call without arguments parses and binds; the mistake appears only as an error value on
    // evaluation.
    report::Expression none = report::Expression::Parse(QStringLiteral("SUMMA_S0NADEGA()"));
    none.Bind(nullptr);
    EXPECT_TRUE(none.Evaluate().isError());
    const report::ExprFunction *f = report::Functions().Find(QStringLiteral("SUMMA_S0NADEGA"));
    ASSERT_NE(f, nullptr);
    EXPECT_EQ(f->Description, QStringLiteral("SUMMA_S0NADEGA(<summa>,<valuuta>,<keel>)|Summa sõnadega"));
    EXPECT_EQ(f->Group, QStringLiteral("Tolvar"));
    EXPECT_EQ(f->ArgDescription, QStringLiteral("7NSN"));
}

TEST_F(PrintData, DocumentsThatDoNotExistOpenNothing)
{
    TfmRDokPrinterData cash;
    TfmHKiriPrinterData priceList;
    TfmPartEriHindPrinterData prices;
    // The head pointers belong to the modules declared above, which outlive the loop. No seeded
    // record has the id 999, and a failed open must leave the company's dataset closed too, not
    // just the head.
    const struct {
        const char *what;
        TfmBaasPrinterData *data;
        db::DataSet *head;
    } cases[] = {
        { "cash document", &cash, cash.DOKUMENT.get() },
        { "price list", &priceList, priceList.DOKUMENDI_PAIS.get() },
        { "partner", &prices, prices.PARTNER.get() },
    };
    for (const auto &c : cases) {
        EXPECT_FALSE(c.data->OpenData(999)) << c.what;
        EXPECT_FALSE(c.head->Active()) << c.what;
        EXPECT_FALSE(c.data->OMA_FIRMA->Active()) << c.what;
    }
    // The tax notice differs: it opens with this id as well, since its rows are added in memory by
    // the caller, as the tax group test does.
    TfmMaksuTeatisPrinterData notice;
    EXPECT_TRUE(notice.OpenData(999));
    notice.CloseAll();
}

TEST_F(PrintData, TransactionsStartOnceAndRollBackWhenRunning)
{
    TfmRDokPrinterData data;
    // Nothing has been started yet, so this must pass quietly, as must the repeated call at the
    // end.
    data.RollbackTransactions();
    ASSERT_TRUE(data.OpenData(10));
    EXPECT_TRUE(data.trKesk.InTransaction());
    EXPECT_TRUE(data.trFirma.InTransaction());
    // A restart would have closed the datasets on them.
    data.StartTransactions();
    EXPECT_TRUE(data.DOKUMENT->Active());
    EXPECT_TRUE(data.OMA_FIRMA->Active());
    data.RollbackTransactions();
    EXPECT_FALSE(data.trKesk.InTransaction());
    EXPECT_FALSE(data.trFirma.InTransaction());
    data.RollbackTransactions();
}

TEST_F(PrintData, PriceListRowsWithVatAndWithoutZeroPrices)
{
    TfmHKiriPrinterData data;
    ASSERT_TRUE(data.OpenData(7));
    // The reference stays usable through the closing and reopening below, because the dataset
    // object itself is kept.
    db::DataSet &rows = *data.DOKUMENDI_READ;
    // Rows were seeded as PLIATS, LABID, KUMMI. They come out by group, Aiandus before
    // Bürootarbed, and by article name within it, Kustukumm before Pliiats.
    EXPECT_EQ(columnValues(rows, QStringLiteral("ART_ID")),
        (QStringList { QStringLiteral("LABID"), QStringLiteral("KUMMI"), QStringLiteral("PLIATS") }));
    // 10 with 22 percent is 12,2 and 1 is 1,22. KUMMI has no rate row, yet it must still be
    // listed, with 0.
    EXPECT_EQ(columnValues(rows, QStringLiteral("HIND_KM")),
        (QStringList { QStringLiteral("12,2"), QStringLiteral("0"), QStringLiteral("1,22") }));
    EXPECT_EQ(
        columnValues(rows, QStringLiteral("NIMI_3")), (QStringList { QStringLiteral("Spade"), {}, {} }));
    data.CloseData();

    // Set while the data is closed, and it must survive OpenData. With 1, KUMMI drops out because
    // its price is 0.
    data.DOKUMENDI_READ->ParamByName(QStringLiteral("PEIDA_NULLID")).setAsInteger(1);
    ASSERT_TRUE(data.OpenData(7));
    EXPECT_EQ(columnValues(rows, QStringLiteral("ART_ID")),
        (QStringList { QStringLiteral("LABID"), QStringLiteral("PLIATS") }));
    EXPECT_TRUE(data.quTrykiVormKesk->Active());
    EXPECT_TRUE(data.quTrykiVormFirma->Active());
}

TEST_F(PrintData, SpecialPricesValidTodayWithTheirDeliveryTerms)
{
    TfmPartEriHindPrinterData data;
    ASSERT_TRUE(data.OpenData(1));
    // A new module takes today as its date without being told.
    EXPECT_EQ(data.ValidOn, QDate::currentDate());
    db::DataSet &prices = *data.ERI_HINNAD;
    // The price from tomorrow on is not printed.
    EXPECT_EQ(columnValues(prices, QStringLiteral("ART_ID")),
        (QStringList { QStringLiteral("LABID"), QStringLiteral("PLIATS") }));
    // Several terms are joined in one text with a line break between them; a price without terms,
    // such as that of PLIATS, reads "(kõik)".
    EXPECT_EQ(columnValues(prices, QStringLiteral("TARNE_TINGIMUSED")),
        (QStringList { QStringLiteral("Kohale toodud\r\nLattu"), QStringLiteral("(kõik)") }));
    EXPECT_EQ(
        columnValues(prices, QStringLiteral("HANKIJA")), (QStringList { QStringLiteral("Tarnija"), {} }));
    // 8 with 22 percent is 9,76 and 0.5 is 0,61.
    EXPECT_EQ(columnValues(prices, QStringLiteral("HIND_KM")),
        (QStringList { QStringLiteral("9,76"), QStringLiteral("0,61") }));
    data.CloseAll();

    // Has to be set before OpenData, which must keep it. The KUMMI price begins on this day, so
    // the first day of validity counts as valid.
    data.ValidOn = QDate::currentDate().addDays(1);
    ASSERT_TRUE(data.OpenData(1));
    EXPECT_EQ(columnValues(prices, QStringLiteral("ART_ID")),
        (QStringList { QStringLiteral("LABID"), QStringLiteral("KUMMI"), QStringLiteral("PLIATS") }));
}

TEST_F(PrintData, TaxNoticeDetailsFollowTheirTaxGroup)
{
    TfmMaksuTeatisPrinterData data;
    ASSERT_TRUE(data.OpenData(0));
    data.DOKUMENDI_PAIS.Append();
    // Read straight after Append, before any field is set, so the 1 is filled in by the module; it
    // equals the value in the company's row.
    EXPECT_EQ(data.DOKUMENDI_PAIS.FieldByName(QStringLiteral("KASUTA_TEIST_KEELT"))->AsInteger(), 1);
    data.DOKUMENDI_PAIS.Post();

    // Serves both the group rows and their details. Only a table that has an ML_KOOD field gets
    // the tax code, so the group rows pass an empty one.
    auto add = [](db::MemTable &t, const QString &group, const QString &tax, double sum) {
        t.Append();
        t.FieldByName(QStringLiteral("ML_GR_KOOD"))->setAsString(group);
        if (t.FindField(QStringLiteral("ML_KOOD")))
            t.FieldByName(QStringLiteral("ML_KOOD"))->setAsString(tax);
        t.FieldByName(QStringLiteral("PER_SUMMA"))->setValue(sum);
        t.Post();
    };
    // The details are added first and with their groups mixed, so the right rows can't appear
    // below merely by their position.
    add(data.DOKUMENDI_REA_DETAILID, QStringLiteral("TULU"), QStringLiteral("TM"), 100);
    add(data.DOKUMENDI_REA_DETAILID, QStringLiteral("SOTS"), QStringLiteral("SM"), 330);
    add(data.DOKUMENDI_REA_DETAILID, QStringLiteral("TULU"), QStringLiteral("TK"), 16);
    add(data.DOKUMENDI_READ, QStringLiteral("SOTS"), QString(), 330);
    add(data.DOKUMENDI_READ, QStringLiteral("TULU"), QString(), 12345.5);

    // The separator is a program-wide setting; the guard must exist before the change so that it
    // can restore the old one when the test ends.
    rtl::FormatSettingsGuard guard;
    rtl::formatSettings().ThousandSeparator = QLatin1Char(' ');
    data.DOKUMENDI_READ.First();
    // The group table stands on SOTS, so one of the three details is visible. Reading the details
    // moves only their own cursor, and the Next below therefore goes from SOTS to TULU.
    EXPECT_EQ(columnValues(data.DOKUMENDI_REA_DETAILID, QStringLiteral("ML_KOOD")), QStringList { "SM" });
    data.DOKUMENDI_READ.Next();
    EXPECT_EQ(columnValues(data.DOKUMENDI_REA_DETAILID, QStringLiteral("ML_KOOD")),
        (QStringList { QStringLiteral("TM"), QStringLiteral("TK") }));
    // Text(true) gives the display form, with thousands separated and two decimals: 12345.5
    // becomes 12 345,50.
    EXPECT_EQ(data.DOKUMENDI_READ.FieldByName(QStringLiteral("PER_SUMMA"))->Text(true),
        QStringLiteral("12 345,50"));
    data.CloseAll();
    EXPECT_FALSE(data.DOKUMENDI_READ.Active());
}

// What the print-form designer lists: every dataset with its fields, also
// before anything is open.
TEST_F(PrintData, DatasetsAndFieldsForTheDesigner)
{
    TfmRDokPrinterData cash;
    // Compared as a whole list, so a new dataset or a changed order in the module has to be
    // repeated here.
    EXPECT_EQ(cash.DataSetNames(),
        (QStringList { "OMA_FIRMA", "AKTIIVNE_KASUTAJA", "DOKUMENDI_KOOSTAJA", "DOKUMENT", "PARTNER",
            "SIHT_KASSA", "LAHTE_KASSA", "VALUUTA" }));
    auto names = [](const std::vector<db::FieldDef> &defs) {
        QStringList out;
        for (const db::FieldDef &d : defs)
            out << d.name;
        return out;
    };
    // Asked for in lower case on purpose: dataset names are found regardless of case.
    const QStringList company = names(cash.DataSetFields(QStringLiteral("oma_firma")));
    for (const char *f : { "FIR_KOGUNIMI", "MAKSU_VIITENR_YLDINE", "KASUTA_TEIST_KEELT", "KMREG_KUUP" })
        EXPECT_TRUE(company.contains(QLatin1String(f))) << f;
    EXPECT_TRUE(names(cash.DataSetFields(QStringLiteral("DOKUMENT"))).contains(QStringLiteral("SUMMA")));
    EXPECT_FALSE(cash.DOKUMENT->Active());
    // An unknown name gives an empty list, not an error.
    EXPECT_TRUE(cash.DataSetFields(QStringLiteral("PALGAD")).empty());

    TfmMaksuTeatisPrinterData notice;
    EXPECT_TRUE(names(notice.DataSetFields(QStringLiteral("DOK_KOKKU_READ")))
                    .contains(QStringLiteral("VIIVISE_IBAN_4")));
    EXPECT_FALSE(notice.DOK_KOKKU_READ.Active());

    TfmPalgaOrdPrinterData order;
    TfmPalgaAkPrinterData card;
    for (const char *name : { "DOKUMENDI_PAIS", "DOKUMENDI_READ", "ISIKU_KAART", "ISIKU_PANGAKONTOD",
             "PALGA_AK_READ", "PALGA_AK_TTY_KOOND", "PALGAORDERI_KINNIPIDAMISED", "PALGAORDERI_MAKSUD" })
        EXPECT_TRUE(order.DataSetNames().contains(QLatin1String(name))) << name;
    for (const char *name : { "KOOND_READ", "TOOAEG_KOKKU", "PALGA_AK_TTY_KOOND" })
        EXPECT_TRUE(card.DataSetNames().contains(QLatin1String(name))) << name;
    // The payroll modules are not opened here; only the SQL text is checked, to make sure that
    // each head query selects by its own document's key.
    EXPECT_TRUE(order.DOKUMENDI_PAIS->sqlText().contains(
        QStringLiteral("PALGAORDERI_HEAD_ID = :PALGAORDERI_HEAD_ID")));
    EXPECT_TRUE(card.DOKUMENDI_PAIS->sqlText().contains(
        QStringLiteral("PALGA_AK_HEAD.PALGA_AK_HEAD_ID = :PALGA_AK_HEAD_ID")));
}

} // namespace printdatatest
