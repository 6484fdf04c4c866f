/*
 * Prints problem credit memos with the program's own report code and checks the texts that land on
 * the pages. The fixture seeds one company database with a full memo and a nearly empty one, and a
 * prepared report is flattened into a list of trimmed strings, page by page. One test goes through
 * the window's print action and catches the report in a print sink; the other builds the data
 * module and report directly. Expected texts are matched by order, so extra texts between them do
 * not fail a test. Two globals, the report environment and the main data pointer, are set for each
 * test and put back after it.
 */
#include "common/dbcore/maindata.h"
#include "common/shell/reportbase.h"
#include "common/subledger/memodata.h"
#include "common/subledger/memoprint.h"
#include "common/subledger/memowin.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/testsupport.h"

#include <QCoreApplication>
#include <QEvent>
#include <QMdiArea>

namespace
{

// Company MPM, with the leasing tables. Memo 1 (01.06.2024) of "Võlgnik OÜ"
// (reg.nr 10203040, manager "Haldur Hans"): contract "Auto L-1" with two
// collateral objects, one without an address, and contract "Traktor L-2"
// with one surety; an invoice on contract L-1 and a receipt. Memo 2
// (02.06.2024) of "Eraisik", who has no reg.nr: nothing but comments.
class MemoPrint : public companytest::MasterDataSuite<MemoPrint>
{
public:
    // Rows go in with the referenced ones first: manager 72 before the debtor who names him in
    // AGENT_ID, memo heads before their contracts, contracts before collateral and sureties. The
    // amounts are chosen so that the column totals differ from each single row. Partner 73 has a
    // reg.nr of two spaces rather than NULL, so the blank case covers a value that is present but
    // empty to the reader.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("MPM"),
            .file = QStringLiteral("mpm.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .schema = testsupport::optionalCompanyScript(QStringLiteral("leasing")),
            .seed = {
                QStringLiteral("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, TYYP_KOOD) VALUES (72, 'H', "
                               "'Haldur Hans', 2)"),
                QStringLiteral("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, OMVORM, REGNR, AGENT_ID) VALUES "
                               "(71, 'V', 'Võlgnik', 'OÜ', '10203040', 72)"),
                QStringLiteral("INSERT INTO PARTNER (PART_ID, KOOD, NIMI, REGNR) VALUES (73, 'E', "
                               "'Eraisik', '  ')"),
                QStringLiteral("INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID) VALUES (500, 'L-1', 71)"),
                QStringLiteral("INSERT INTO LAEK_PROB_MEMO_HEAD (LAEK_PROB_MEM_HEAD_ID, KUUPAEV, PART_ID, "
                               "AGENT_ID, KOMMENTAARID, TEGEVUSKAVA, VAL_KOOD) VALUES (1, '2024-06-01', 71, "
                               "72, 'Helistatud 03.05.' || ASCII_CHAR(13) || ASCII_CHAR(10) || 'Lubas "
                               "maksta', 'Saata meeldetuletus', 'EUR')"),
                QStringLiteral("INSERT INTO LAEK_PROB_MEMO_KOHUST (LAEK_PROB_MEMO_KOH_ID, "
                               "LAEK_PROB_MEM_HEAD_ID, LEPING_ID, LEPINGU_NR, SELGITUS, LEPINGU_JAAK, "
                               "VOLA_SUMMA, VOLAPAEVADE_ARV) VALUES (1, 1, 500, 'L-1', 'Auto L-1', 5000, "
                               "1500.5, 45)"),
                QStringLiteral("INSERT INTO LAEK_PROB_MEMO_KOHUST (LAEK_PROB_MEMO_KOH_ID, "
                               "LAEK_PROB_MEM_HEAD_ID, LEPINGU_NR, SELGITUS, LEPINGU_JAAK, VOLA_SUMMA, "
                               "VOLAPAEVADE_ARV) VALUES (2, 1, 'L-2', 'Traktor L-2', 2000, 300, 10)"),
                QStringLiteral("INSERT INTO OBJEKTID (OBJEKT_ID, OBJEKT_NIMI, OBJEKT_AADR) VALUES (1, "
                               "'Sõiduauto', 'Tartu mnt 1')"),
                QStringLiteral("INSERT INTO OBJEKTID (OBJEKT_ID, OBJEKT_NIMI) VALUES (2, 'Haagis')"),
                QStringLiteral("INSERT INTO LAEK_PROB_MEMO_TAGATISED (LAEK_PROB_MEMO_TAGAT_ID, "
                               "LAEK_PROB_MEMO_KOH_ID, OBJEKT_ID, OBJEKT_SUMMA, OBJEKT_KIIRREAL_VAARTUS) "
                               "VALUES (1, 1, 1, 4000, 2500)"),
                QStringLiteral("INSERT INTO LAEK_PROB_MEMO_TAGATISED (LAEK_PROB_MEMO_TAGAT_ID, "
                               "LAEK_PROB_MEMO_KOH_ID, OBJEKT_ID, OBJEKT_SUMMA, OBJEKT_KIIRREAL_VAARTUS) "
                               "VALUES (2, 1, 2, 500, 300)"),
                QStringLiteral("INSERT INTO LAEK_PROB_KAENDUSED (LAEK_PROB_KAENDUSED_ID, "
                               "LAEK_PROB_MEMO_KOH_ID, KAENDUS_LEPING_ID, KAENDUS_LEPINGU_NR, KAENDAJA, "
                               "VAARTUS) VALUES (1, 2, 900, 'K-900', 'Käendaja Kati', 1000)"),
                QStringLiteral(
                    "INSERT INTO LAEK_PROB_ARVED (LAEK_PROB_ARVED_ID, LAEK_PROB_MEM_HEAD_ID, "
                    "ARVE_KUUP, RES_KUUP, ARVE_NIMI, ARVE_SUMMA, LAEKUNUD_SUMMA, LEPING_ID) VALUES "
                    "(1, 1, '2024-04-01', '2024-04-15', 'Arve 17', 800, 200, 500)"),
                QStringLiteral("INSERT INTO VIIMASED_LAEKUMISED (VIIMASED_LAEKUMISED_ID, "
                               "LAEK_PROB_MEM_HEAD_ID, LAEK_KUUP, LAEK_SUMMA, LAEK_SELGITUS) VALUES (1, 1, "
                               "'2024-05-20', 200, 'Makse 20.05')"),
                QStringLiteral("INSERT INTO LAEK_PROB_MEMO_HEAD (LAEK_PROB_MEM_HEAD_ID, KUUPAEV, PART_ID, "
                               "KOMMENTAARID) VALUES (2, '2024-06-02', 73, 'Ei vasta')"),
            } });
    }

protected:
    void SetUp() override
    {
        // Created before the base set-up and released last in TearDown, so that the scope also
        // covers what the base class does at both ends.
        boxes = std::make_unique<ui::ScriptedScope>();
        // The company line of other reports would name these.
        savedEnv = ReportEnvironment();
        ReportEnvironment().CompanyName = [] { return QStringLiteral("Liisingufirma AS"); };
        ReportEnvironment().CompanyRegCode = [] { return QStringLiteral("99887766"); };
        // A fatal failure inside the base set-up returns only from that function; the macro makes
        // this one stop as well.
        ASSERT_NO_FATAL_FAILURE(MasterDataSuite::SetUp());
    }
    void TearDown() override
    {
        // The area goes first, taking the windows shown in it along, while the company database
        // they read from is still open.
        area.reset();
        // No event loop runs here, so objects released with deleteLater would linger; this deletes
        // them before the base class tears down.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        MasterDataSuite::TearDown();
        ReportEnvironment() = savedEnv;
        boxes.reset();
    }
    void opened() override
    {
        MasterDataSuite::opened();
        // A plain pointer to an object that dm owns, taken only after the base class has done its
        // part of the opening.
        dmTolvarMainData = dm.get();
    }
    void closing() override
    {
        // Cleared before the base class closes, so that the global never points to a module that
        // is already gone.
        dmTolvarMainData = nullptr;
        MasterDataSuite::closing();
    }

    static QStringList printed(report::Report &r)
    {
        // Set before Prepare, so that a print time on the page does not depend on the clock.
        r.PrintTime = QDateTime(QDate(2024, 6, 3), QTime(9, 0));
        r.Prepare();
        QStringList texts;
        // Reading order is page by page, then the order of the records within a page. Trimming
        // removes only outer blanks; line breaks inside a text stay.
        for (int p = 0; p < r.PageCount(); ++p)
            for (const report::TextRecord &t : r.Page(p).Texts)
                texts << t.Text.trimmed();
        return texts;
    }

    // Expected amounts pass through the program's own formatter, so the tests spell out no decimal
    // or thousands separators.
    static QString money(double value) { return db::formatFloat(QStringLiteral("#,##0.00"), value); }

    // The first of the expected texts that does not follow the ones before
    // it in the printed order; empty when all do.
    static QString outOfOrder(const QStringList &texts, const QStringList &expected)
    {
        qsizetype from = 0;
        for (const QString &text : expected) {
            // Whole texts are compared, not parts of them. The search resumes after the last
            // match, so a text expected twice must be printed twice: with A, B, A printed,
            // expecting A, A succeeds at 0 and 2, while expecting B, B returns the second B.
            from = texts.indexOf(text, from);
            if (from < 0) return text;
            ++from;
        }
        return QString();
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();
    TReportEnvironment savedEnv;
};

} // namespace

// The memo window's "Trüki" prints the whole memo in order: the debtor with
// reg.nr and manager, each contract followed by its own collateral and
// sureties, the totals over the memo, the invoices, the receipts, comments
// with their line breaks, the action plan and the signature line.
TEST_F(MemoPrint, WindowPrintsWholeMemo)
{
    auto *window = new TfmProblMemoL(nullptr, nullptr, false, 1);
    window->ShowInMdiArea(area.get());
    QStringList texts;
    int prints = 0;
    // The sink refers to local variables, so it must be replaced before they go out of scope. The
    // report is read inside the call, while the reference is known to be valid.
    const report::PrintSink previous = report::setPrintSink([&](report::Report &r) {
        ++prints;
        texts = printed(r);
    });
    window->Trki1->trigger();
    // Restored ahead of the assertion, which would leave the test at once on failure.
    report::setPrintSink(previous);
    ASSERT_EQ(prints, 1);

    // The sums after "Kokku:" run over both contracts: 1500.5 + 300 = 1800.5 and 5000 + 2000 =
    // 7000, then collateral 4000 + 500 = 4500 and 2500 + 300 = 2800. "Haagis" has no address and
    // so no comma after it. The invoice row stores only contract id 500, yet "L-1" is printed. The
    // stored CR LF in the comments is expected as a single line feed.
    EXPECT_EQ(
        outOfOrder(texts,
            { QStringLiteral("Probleemkrediidi memo"), QStringLiteral("Kuupäev:"), QStringLiteral("Klient:"),
                QStringLiteral("Kliendihaldur:"), QStringLiteral("01.06.2024"),
                QStringLiteral("Võlgnik OÜ,  reg.nr/isikukood: 10203040"), QStringLiteral("Haldur Hans"),
                QStringLiteral("Kohustused toodete kaupa:"), QStringLiteral("Toode ja lepingu nr"),
                QStringLiteral("Auto L-1"), money(1500.5), money(5000), QStringLiteral("45"),
                QStringLiteral("Tagatis:"), QStringLiteral("Sõiduauto, Tartu mnt 1"),
                QStringLiteral("Tagatise väärtus:"), QStringLiteral("Tagat.kiirreal.väärtus:"), money(4000),
                money(2500), QStringLiteral("Tagatis:"), QStringLiteral("Haagis"), money(500), money(300),
                QStringLiteral("Traktor L-2"), money(300), money(2000), QStringLiteral("10"),
                QStringLiteral("Käendaja:"), QStringLiteral("Käendussumma:"), QStringLiteral("Käendaja Kati"),
                money(1000), QStringLiteral("Kokku:"), QStringLiteral("Võlad"), money(1800.5), money(7000),
                money(4500), money(2800), QStringLiteral("Käendused"), money(1000),
                QStringLiteral("Võlas olevad arved:"), QStringLiteral("Arvesumma"),
                QStringLiteral("01.04.2024"), QStringLiteral("Arve 17"), money(800), money(200),
                QStringLiteral("L-1"), QStringLiteral("Viimased laekumised (kuupäev, selgitus, summa):"),
                QStringLiteral("Laek.summa"), QStringLiteral("20.05.2024"), QStringLiteral("Makse 20.05"),
                money(200), QStringLiteral("Kommentaarid:"),
                QStringLiteral("Helistatud 03.05.\nLubas maksta"), QStringLiteral("Tegevuskava:"),
                QStringLiteral("Saata meeldetuletus"), QStringLiteral("Allkiri:") }),
        QString())
        << texts.join(QLatin1Char('|')).toStdString();
    // Each collateral and surety under its own contract only.
    EXPECT_EQ(texts.count(QStringLiteral("Tagatis:")), 2);
    // The order check tolerates extra texts, so repeated blocks have to be counted separately.
    EXPECT_EQ(texts.count(QStringLiteral("Käendaja:")), 1);
    for (const QString &text : texts)
        EXPECT_FALSE(
            text.contains(QStringLiteral("Liisingufirma")) || text.contains(QStringLiteral("99887766")))
            << text.toStdString();
}

// A memo without contracts, invoices and receipts keeps the contract heading
// and zero totals and leaves the other two sections out; a blank reg.nr adds
// nothing to the name.
TEST_F(MemoPrint, EmptySectionsLeftOut)
{
    // Declared before the report that uses it, and therefore destroyed after it; both are gone
    // before TearDown closes the company.
    TdmProblMemoL module(nullptr, false, 2);
    TfmProblMemoQRep report(nullptr, &module);
    const QStringList texts = printed(*report.QuickRep1);

    // This asks for an entry equal to the bare name, so a name followed by an empty reg.nr label
    // would fail.
    EXPECT_TRUE(texts.contains(QStringLiteral("Eraisik"))) << texts.join(QLatin1Char('|')).toStdString();
    // The five zeros stand for the same five totals as in the full memo, and each must be a
    // separate printed text. The action plan heading stays although this memo has no plan.
    EXPECT_EQ(outOfOrder(texts,
                  { QStringLiteral("Kohustused toodete kaupa:"), QStringLiteral("Toode ja lepingu nr"),
                      QStringLiteral("Kokku:"), money(0), money(0), money(0), money(0), money(0),
                      QStringLiteral("Kommentaarid:"), QStringLiteral("Ei vasta"),
                      QStringLiteral("Tegevuskava:"), QStringLiteral("Allkiri:") }),
        QString())
        << texts.join(QLatin1Char('|')).toStdString();
    // The full memo prints these same spellings, which shows that their absence here comes from
    // the missing rows.
    for (const char *absent : { "Tagatis:", "Käendaja:", "Võlas olevad arved:", "Arvesumma",
             "Viimased laekumised (kuupäev, selgitus, summa):", "Laek.summa" })
        EXPECT_FALSE(texts.contains(QString::fromUtf8(absent))) << absent;
}
