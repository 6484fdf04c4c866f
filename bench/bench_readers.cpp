// Five readers that once slowed down with the square of their input, each
// at 1,000 and 16,000 rows or items, timed per item: the item rows of a
// stored e-invoice walked as the import walks them, a list of the e-invoice
// binding read by index, the words of a designed report's formulas
// collected as a run starts, a business register answer whose companies
// are references read through the query, and one text row of many columns
// read column by column. A reader that is linear shows the same time per
// item at both sizes.
//
// Measured 2026-12-29 (RelWithDebInfo, medians of five repetitions, time per
// item at 1,000 and at 16,000, and their ratio):
//   rows of a stored invoice walked      1.33 us   1.37 us   1.03
//   list of item entries by index        1.63 us   1.95 us   1.20
//   formula words of a report level      0.35 us   0.42 us   1.20
//   register answer of references       13.4  us  15.9  us   1.19
//   one text row read column by column   0.29 us   0.33 us   1.14
// The same benches over the readers as they were before they walked their
// input once: 40 us and 807 us a row (20 times), 2.0 us and 6.4 us (3.2),
// 0.82 us and 7.4 us (9.1), 1.1 ms and at 4,000 already 4.4 ms a company
// (16,000 not waited for), 31 us and 420 us a column (13.7).
// The instructions per item are the same at both sizes (counted with
// callgrind: within 1 %, the formula words 8 % more, the register answer 6 %
// fewer); what is left of the ratio is memory: the node objects of 16,000
// rows no longer fit the caches, and with other work on the machine the walk
// of the rows gave 1.0 to 1.3 from run to run (once 1.8, its repetitions
// then spread by 28 %). Before a read document reserved its binding tables
// for its elements, growing them as a long list was read made it 1.3 to 1.7.

#include "bench/benchrun.h"
#include "common/businessregister/ariregapi.h"
#include "common/einvoice/einvoice.h"
#include "common/einvoiceimport/earveimp.h"
#include "common/exchange/textimport.h"
#include "common/shell/inifiles.h"
#include "platform/xml/xmldom.h"
#include "tests/support/businessregister/registerstandin.h"
#include "tests/support/testsupport.h"
#include "warehouse/reports/designed/aruanne.h"

#include <QApplication>
#include <QFile>
#include <benchmark/benchmark.h>

#include <memory>

namespace
{

constexpr int kSmall = 1000;

// The larger size; TOLVAR_BENCH_READERS_LARGE gives another, for a reader
// that is slow enough to make 16,000 a wait of many minutes.
int Large()
{
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("TOLVAR_BENCH_READERS_LARGE", &ok);
    return ok && n > 0 ? n : 16000;
}

QByteArray number(int i)
{
    return QByteArray::number(i);
}

// The item rows of one invoice as a stored invoice holds them: one item
// group of `rows` entries, each with its row number, text and sum.
QByteArray invoiceRows(int rows)
{
    QByteArray xml;
    xml.reserve(rows * 120);
    for (int i = 1; i <= rows; ++i)
        xml += "<ItemEntry><RowNo>" + number(i) + "</RowNo><Description>Kaup " + number(i)
            + "</Description><ItemSum>" + number(i % 97) + ".50</ItemSum></ItemEntry>";
    return "<InvoiceItem><InvoiceItemGroup>" + xml + "</InvoiceItemGroup></InvoiceItem>";
}

QByteArray storedInvoice(int rows)
{
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?><Invoice invoiceId=\"A-1\" regNumber=\"10000356\">"
           "<InvoiceInformation><Type type=\"DEB\"/><DocumentName>Arve</DocumentName>"
           "<InvoiceNumber>A-1</InvoiceNumber></InvoiceInformation>"
        + invoiceRows(rows) + "</Invoice>";
}

// The item rows of a stored invoice walked by path, as the import takes its
// rows for the document's rows, each row's text read.
void BM_InvoiceRowsWalk(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QByteArray xml = storedInvoice(rows);
    const QString rowsPath = QStringLiteral("InvoiceItem.InvoiceItemGroup.ItemEntry");
    const QString description = QStringLiteral("Description");
    IXMLInvoice invoice;
    for (auto _ : state) {
        // A fresh document for each walk, so that every row is bound on the
        // way as in a first walk; reading and freeing it are not timed.
        state.PauseTiming();
        invoice = IXMLInvoice();
        invoice = XMLQuery<TXMLInvoice>(TXMLDocument::LoadFromXML(xml)->GetDocBinding(
            QStringLiteral("Invoice"), [] { return std::unique_ptr<TXMLNode>(new TXMLInvoice); }));
        state.ResumeTiming();
        int walked = 0;
        for (IXMLNode row = FindXmlNode(invoice, rowsPath); row; row = NextXmlNode(row, rowsPath)) {
            benchmark::DoNotOptimize(FindXmlNode(row, description)->Text());
            ++walked;
        }
        if (walked != rows) state.SkipWithError("the walk missed rows");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// The same rows in an e-invoice file, read through the binding's list of
// item entries by index.
void BM_InvoiceListByIndex(benchmark::State &state)
{
    const int rows = int(state.range(0));
    const QByteArray xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><E_Invoice>"
                           "<Header><Date>2026-12-29</Date><FileId>1</FileId><Version>1.2</Version></Header>"
                           "<Invoice invoiceId=\"A-1\" regNumber=\"10000356\">"
        + invoiceRows(rows)
        + "</Invoice><Footer><TotalNumberInvoices>1</TotalNumberInvoices>"
          "<TotalAmount>0</TotalAmount></Footer></E_Invoice>";
    IXMLE_Invoice root;
    for (auto _ : state) {
        state.PauseTiming();
        root = IXMLE_Invoice();
        root = GetE_Invoice(TXMLDocument::LoadFromXML(xml));
        state.ResumeTiming();
        const IXMLItemEntryList entries = root->Get_Invoice()
                                              ->Get_Item(0)
                                              ->Get_InvoiceItem()
                                              ->Get_InvoiceItemGroup()
                                              ->Get_Item(0)
                                              ->Get_ItemEntry();
        const int count = entries->Count();
        for (int i = 0; i < count; ++i)
            benchmark::DoNotOptimize(entries->Get_Item(i)->Get_Description());
        if (count != rows) state.SkipWithError("the list missed rows");
    }
    state.SetItemsProcessed(state.iterations() * rows);
}

// A level of a designed report whose sums' formulas hold `words` words in
// all, ten to a formula, most of them distinct variables as a report of
// many articles' columns has them.
void BM_ReportFormulaWords(benchmark::State &state)
{
    const int words = int(state.range(0));
    constexpr int kWordsPerSum = 10;
    AruBaas level(words / kWordsPerSum);
    for (int s = 0; s < int(level.Sums.size()); ++s) {
        const QString n = QString::number(s);
        level.Sums[size_t(s)]->Formula
            = QStringLiteral("(kogus%1*hind%1 + GRUPP0:KOKKU%1 - 5) / "
                             "(ladu%1:kogus + kulu%1) * 1,5 + tasu%1 - soodus%1 + lisa%1")
                  .arg(n);
    }
    for (auto _ : state) {
        level.CollectVariables();
        benchmark::DoNotOptimize(level.Variables.size());
    }
    // Eight of each formula's ten words are its own; "5" and "1,5" repeat.
    if (level.Variables.size() != qsizetype(level.Sums.size()) * 8 + 2)
        state.SkipWithError("the words were not collected");
    state.SetItemsProcessed(state.iterations() * words);
}

// The register's answer of `companies` companies in the SOAP encoding's
// references: each item and each address an href to an element with its
// id after the response, as an RPC/encoded service may write it.
QByteArray referencedAnswer(int companies)
{
    QByteArray items, targets;
    items.reserve(companies * 40);
    targets.reserve(companies * 600);
    for (int i = 1; i <= companies; ++i) {
        const QByteArray n = number(i);
        const QByteArray code = number(10000000 + i);
        items += "<item href=\"#c" + n + "\"/>";
        targets += "<multiRef id=\"c" + n + "\" xsi:type=\"ns:rekvisiidid_ettevote\"><nimi>Ettevõte " + n
            + " OÜ</nimi><ariregistri_kood>" + code + "</ariregistri_kood><kmkr_nr>EE" + code
            + "</kmkr_nr><ettevotja_staatus>R</ettevotja_staatus><ettevotja_staatus_tekstina>Registrisse "
              "kantud</ettevotja_staatus_tekstina><ettevotja_aadress href=\"#a"
            + n + "\"/></multiRef><multiRef id=\"a" + n + "\"><asukoht_ettevotja_aadressis>Pikk tn " + n
            + "</asukoht_ettevotja_aadressis><asukoha_ehak_tekstina>Tallinn, Harju "
              "maakond</asukoha_ehak_tekstina><indeks_ettevotja_aadressis>10133</indeks_ettevotja_aadressis>"
              "<asukoha_ehak_kood>0784</asukoha_ehak_kood><ads_adr_id>"
            + n + "</ads_adr_id></multiRef>";
    }
    return "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
           "<SOAP-ENV:Envelope xmlns:SOAP-ENV=\"http://schemas.xmlsoap.org/soap/envelope/\" "
           "xmlns:xsi=\"http://www.w3.org/2001/XMLSchema-instance\" xmlns:ns=\""
        + QByteArray(registerstandin::kProducerNamespace)
        + "\"><SOAP-ENV:Body><ns:ettevotja_rekvisiidid_response><paring><nimi>Ettevõte</nimi></paring>"
          "<keha xsi:type=\"ns:ettevotja_rekvisiidid_vastus\"><ettevotjad>"
        + items + "</ettevotjad><leitud_ettevotjate_arv>" + number(companies)
        + "</leitud_ettevotjate_arv></keha></ns:ettevotja_rekvisiidid_response>" + targets
        + "</SOAP-ENV:Body></SOAP-ENV:Envelope>";
}

// The register's stand-in on this machine and a program folder whose
// settings point the query at it.
struct Register {
    testsupport::TempDir dir;
    registerstandin::RegisterStandIn standIn;
    Register()
    {
        SetExeDir(dir.path());
        registerstandin::WriteRegisterSettings(dir.path(), standIn.url());
    }
    ~Register() { SetExeDir(QString()); }
};

// A query by name answered with that many companies, read into the rows.
void BM_RegisterReferencedAnswer(benchmark::State &state)
{
    const int companies = int(state.range(0));
    Register site;
    site.standIn.setAnswer(registerstandin::kSoapPath, registerstandin::Soap(referencedAnswer(companies)));
    for (auto _ : state) {
        TdmAriregAPI module;
        const db::MemTable *rows = module.Query(QStringLiteral("Ettevõte"), false, companies);
        if (rows->RecordCount() != companies) state.SkipWithError("the answer lost companies");
    }
    state.SetItemsProcessed(state.iterations() * companies);
}

// One row of `columns` columns separated by semicolons, some quoted, opened
// and read column by column as an import reads a row.
void BM_TextRowColumns(benchmark::State &state)
{
    const int columns = int(state.range(0));
    testsupport::TempDir dir;
    QByteArray row;
    for (int i = 0; i < columns; ++i) {
        if (i) row += ';';
        row += i % 4 ? "väärtus " + number(i) : "\"jutumärkides; " + number(i) + "\"";
    }
    const QString file = dir.filePath(QStringLiteral("rida.txt"));
    {
        QFile out(file);
        if (!out.open(QIODevice::WriteOnly) || out.write(row + "\r\n") < 0) {
            state.SkipWithError("the file could not be written");
            return;
        }
    }
    for (auto _ : state) {
        TEHTextFileImp imp;
        imp.SetFieldSeparator(QLatin1Char(';'));
        imp.StringSeparator = QLatin1Char('"');
        imp.SetHasHeaderRow(false);
        imp.SetFileName(file);
        imp.SetIsActive(true);
        if (!imp.FirstRow() || imp.ColCount() != columns) {
            state.SkipWithError("the row was not cut into its columns");
            return;
        }
        for (int i = 0; i < columns; ++i)
            benchmark::DoNotOptimize(imp.GetColText(i));
    }
    state.SetItemsProcessed(state.iterations() * columns);
}

} // namespace

BENCHMARK(BM_InvoiceRowsWalk)->Arg(kSmall)->Arg(Large())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_InvoiceListByIndex)->Arg(kSmall)->Arg(Large())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReportFormulaWords)->Arg(kSmall)->Arg(Large())->Unit(benchmark::kMillisecond);
BENCHMARK(BM_RegisterReferencedAnswer)
    ->Arg(kSmall)
    ->Arg(Large())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_TextRowColumns)->Arg(kSmall)->Arg(Large())->Unit(benchmark::kMillisecond);

int main(int argc, char **argv)
{
    return benchenv::runOffscreen(argc, argv);
}
