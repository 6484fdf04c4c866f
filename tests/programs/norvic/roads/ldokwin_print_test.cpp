// The warehouse document window prints, previews and saves a confirmed sale
// as PDF from its "Dokument" menu, writes each of these to the document's
// action log and offers the kind's alternative print forms; the kind's
// print form follows the partner's document language.

#include "tests/programs/norvic/roads/ldokroad.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/channels/einvoice/ldokeinvoice.h"
#include "warehouse/documents/applygriddesc.h"
#include "warehouse/documents/ldokdesktop.h"
#include "warehouse/documents/ldokwindow.h"

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/inifiles.h"
#include "common/shell/mailer.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/report.h"
#include "platform/rtl/scopeguard.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QRegularExpression>
#include <QTableView>
#include <gtest/gtest.h>

#include <map>

#include <pugixml.hpp>

namespace norvicroad::printroad
{
namespace
{

// Starts a sale through the same menu path a user takes and hands back whatever window is then
// active. The cast gives null when that is not a document window, so callers assert on the result
// before they use it.
TfmLDokMDI *newSale(road::Norvic &norvic)
{
    norvic.menu({ QStringLiteral("Dokumendid"), QStringLiteral("Laodokument"), QStringLiteral("Uus"),
        QString::fromUtf8("Müük"), QString::fromUtf8("Müük") });
    road::settle(50);
    return qobject_cast<TfmLDokMDI *>(norvic.activeWindow());
}

// A sale to partner 1001 of ten PRUSS50, confirmed through the module.
TfmLDokMDI *confirmedSale(road::Norvic &norvic)
{
    // Keys go to whatever holds the focus, so the order matters: the partner field is clicked
    // before its number is typed, and the grid gets the focus before Insert adds the row.
    TfmLDokMDI *window = newSale(norvic);
    // Null is passed on instead of asserted here, so that the calling test can fail with the texts
    // of the boxes seen so far.
    if (!window) return nullptr;
    road::clickInto(*window, QStringLiteral("Partner"));
    road::type(QStringLiteral("1001"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    QTableView &rows = *window->grRead;
    rows.setFocus();
    road::press(Qt::Key_Insert);
    // Grid columns are found by the caption that belongs to a field name, so a changed caption or
    // column order does not break the typing. Tab goes on within the row after the article and
    // Return ends the input after the quantity.
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("PRUSS50"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("10"), Qt::Key_Return);
    road::settle(20);
    // Posting goes straight to the desktop, without the window's own button. Zero means success;
    // any other code is turned into its text for the failure message. This is an EXPECT because
    // googletest's ASSERT macros return without a value and so cannot stand in a function that
    // returns one.
    const int result = window->Desktop()->PostLDok();
    EXPECT_EQ(result, 0) << window->Desktop()->GetResultText(result).toStdString();
    // The posting went past the window, so the window has to be told to take over the new state
    // before a test looks at its menus.
    window->UpdateState();
    // Until the state's update calls it.
    window->updatePrintState();
    return window;
}

// Gives the log of one document as pairs of action code and note, in the order they were written.
// The tests compare the whole list, so one entry too many fails as surely as one too few. The
// codes they expect are 2 for a mail, 3 for a print, 4 for a preview and 5 for a saved PDF.
QList<QVariantList> logRows(road::Norvic &norvic, int headId)
{
    return norvic.companyRows(QStringLiteral(
        "SELECT TOIMING, SELGITUS FROM L_DOK_LOG WHERE L_DOK_HEAD_ID = %1 ORDER BY L_DOK_LOG_ID")
                                  .arg(headId));
}

// Joins the texts of the message boxes shown so far. It serves mostly as the failure message,
// since a refused step usually explains itself in a box.
QString seen(road::Norvic &norvic)
{
    return norvic.boxes().seenTexts().join(QLatin1Char('\n'));
}

// Prints go to this sink instead of a printer while the test runs.
struct PrintCatcher {
    // One entry for each report that reaches the sink, holding the copies it asked for: two prints
    // of one copy each give { 1, 1 }, while one print of two copies gives { 2 }.
    std::vector<int> copies;
    report::PrintSink previous;
    // The sink captures this object's address, so the catcher has to stay where it was built until
    // its destructor puts the previous sink back. Use it as a plain local and do not copy it.
    PrintCatcher()
    {
        previous
            = report::setPrintSink([this](report::Report &r) { copies.push_back(r.PrinterSettings.Copies); });
    }
    ~PrintCatcher() { report::setPrintSink(previous); }
};

// Mails are kept here instead of going to the mail program.
class PrintMailCatcher : public TMailer
{
public:
    // Not owned. The vector has to outlive the mailer, which is why the tests declare it before
    // the guard that swaps the mailers.
    std::vector<TMailMessage> *mails;
    explicit PrintMailCatcher(std::vector<TMailMessage> &to)
        : mails(&to)
    {
    }
    // Keeps a copy of the message and reports success, so the window goes on as after a real
    // sending. Only the attachment's path is kept, not its file, which lets a test check
    // afterwards whether the file still exists.
    bool Send(const TMailMessage &message) override
    {
        mails->push_back(message);
        return true;
    }
};

// The sales kind gets an alternative form named Arve EN for one test.
struct EnglishAlternative {
    // Stays null when the sales kind is not found. Constructor and destructor then do nothing
    // more, and the tests assert on it before they go on.
    TDocDesc *desc = nullptr;
    // Owned by this struct: the destructor takes it out of the kind's list and then deletes it.
    TTrykiVormData *entry = nullptr;
    EnglishAlternative()
    {
        // The description comes from the shared main data, not from a window, so a form added here
        // is seen by every window of the kind until the destructor removes it. The main data must
        // be there already, hence the tests build this object after norvic.start.
        desc = dmLaduMainData->DocDescs->StockDocDescs.FindDesc(
            { QStringLiteral("LADU"), QStringLiteral("MYYK"), 2 });
        if (!desc) return;
        entry = new TTrykiVormData;
        entry->TEH_LIIK_TRYKIVORM_ID = 9901;
        entry->TEH_LIIK_TRYKIVORM_NIMI = QStringLiteral("Arve EN");
        // The content is the built-in form, so the alternative can really be printed and differs
        // from the main form by its name and id. Content is filled by hand, and Loaded is set with
        // it so that the entry counts as already read.
        entry->Content = std::make_unique<QBuffer>();
        entry->Content->setData(TfmLDokMDI::BuiltInPrintForm());
        entry->Loaded = true;
        desc->ExtraPrintForms.Insert(entry, -1);
    }
    ~EnglishAlternative()
    {
        // The index is looked up again at the end because other forms may have shifted it. Removal
        // comes before the delete, so the list never holds a pointer to a freed entry.
        if (!desc) return;
        desc->ExtraPrintForms.Remove(desc->ExtraPrintForms.IndexOf(entry));
        delete entry;
    }
};

} // namespace

TEST(NorvicRoad, ANewSaleOffersNoPrintAndAKindWithoutAlternativesShowsNoAlternatives)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = newSale(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    // Plain commands are checked on their own action and the PDF submenu on its menuAction, which
    // is the entry a QMenu shows in its parent menu.
    EXPECT_FALSE(window->Trki1->isEnabled());
    EXPECT_FALSE(window->Vaata1->isEnabled());
    EXPECT_FALSE(window->mnuPDF->menuAction()->isEnabled());
    EXPECT_FALSE(window->mnuEArveSalvesta->isEnabled());
    EXPECT_FALSE(window->mnuEArveSaada->isEnabled());
    // The alternatives menus are hidden, not just disabled, because the demo's sales kind has no
    // extra forms. With EnglishAlternative in place the same five menus are expected to be
    // visible.
    for (QMenu *menu : { window->mnuTrykiAlt, window->mnuEelvaadeAlt, window->mnuPDFAlt, window->mnuSaadaAlt,
             window->mnuSalvSaadaAlt }) {
        ASSERT_TRUE(menu);
        EXPECT_FALSE(menu->menuAction()->isVisible()) << menu->title().toStdString();
    }
    // A print command reached anyway does nothing to a document being made.
    window->Trki1Click();
    EXPECT_FALSE(window->ExportPdf(QStringLiteral("/nonexistent/none.pdf"), false));
    EXPECT_EQ(norvic.boxes().pending(), 0);
}

TEST(NorvicRoad, AConfirmedSaleIsSavedAsPdfOverAnOldFileAndTheSaveIsLogged)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window = confirmedSale(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    // State 0 is the confirmed one. It is asserted before the menu checks, since an unconfirmed
    // document would have its print commands disabled and the later steps would fail for a less
    // obvious reason.
    ASSERT_EQ(window->Desktop()->GetLDokState(), 0) << seen(norvic).toStdString();
    const int headId = window->HeadId();
    EXPECT_TRUE(window->Trki1->isEnabled());
    EXPECT_TRUE(window->mnuPDF->menuAction()->isEnabled());

    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("arve.pdf"));
    {
        // The inner scope closes the file before the export writes over it. The old content does
        // not begin with %PDF, so the wait below cannot be satisfied by the file that was there
        // before.
        QFile old(pdf);
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write("vana fail");
    }
    // Handlers are queued before the menu command because the boxes open while that command runs.
    // They are queued in the order the boxes come: first the file chooser, then the question about
    // replacing the file.
    norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
    // The chooser asks before it replaces a file.
    norvic.boxes().answer(QStringLiteral("Jah"));
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
    // The file is opened anew on each try, so the check sees what is on the disk at that moment.
    // The first four bytes tell a PDF from the old text.
    ASSERT_TRUE(road::waitFor([&] {
        QFile f(pdf);
        return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
    })) << seen(norvic).toStdString();

    // The expected name and total are read from the database after the posting, so the test does
    // not depend on the prices of the demo data.
    const auto facts = norvic.companyRows(QStringLiteral(
        "SELECT TRIM(P.NIMI), H.KOIK_KOKKU_VAL FROM L_DOK_HEAD H JOIN PARTNER P ON P.PART_ID = "
        "H.PART_ID WHERE H.L_DOK_HEAD_ID = %1")
                                              .arg(headId));
    ASSERT_EQ(facts.size(), 1);
    // The VAT grid of the demo's sale sums the rows by rate: the print shows
    // those rows, not the ones the document keeps.
    const auto vat = norvic.companyRows(QStringLiteral(
        "SELECT TRIM(M.NIMI), (SELECT COUNT(*) FROM L_DOK_KM K WHERE K.L_DOK_HEAD_ID = %1) FROM "
        "L_DOK_READ R JOIN KM_MAARAD M ON M.KM_ID = R.KM_ID WHERE R.L_DOK_HEAD_ID = %1")
                                            .arg(headId));
    ASSERT_EQ(vat.size(), 1);
    // The document has no L_DOK_KM rows of its own, so a rate name found on the print has to come
    // from the sale's rows.
    EXPECT_EQ(vat[0][1].toInt(), 0);
    const QString text = road::pdfText(pdf);
    for (const QString &expected : { facts[0][0].toString(), QStringLiteral("PRUSS50"), vat[0][0].toString(),
             db::formatFloat(QStringLiteral("0.00"), facts[0][1].toDouble()) })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // Exactly one entry with the full path as its note: neither the confirming nor the answer
    // about replacing the file adds another.
    EXPECT_EQ(logRows(norvic, headId), (QList<QVariantList> { { 5, pdf } }));

    // An export that cannot write leaves no file and claims none.
    const QString missing = folder.filePath(QStringLiteral("puudub/arve.pdf"));
    // Starts as true so that only the export itself can turn it to false, either by its return
    // value or by throwing. The test accepts both ways of refusing. The folder "puudub" is never
    // created, so the file cannot be opened for writing.
    bool written = true;
    try {
        written = window->ExportPdf(missing, false);
    } catch (...) {
        written = false;
    }
    EXPECT_FALSE(written);
    EXPECT_FALSE(QFile::exists(missing));
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

// A sale and a purchase made from the menus print as invoices an Estonian
// bookkeeper sends and files: the company is the seller of the sale and the
// buyer of the purchase, each party with its full name, registry code, VAT
// number and address; the number, the date and due date, the reference,
// a row, the VAT by rate, the totals and the seller's bank account.
TEST(NorvicRoad, ASaleAndAPurchasePrintTheirSellerAndBuyerTheRightWayRound)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Each case drives one kind through the same steps. The reference number has to be the last
    // entry of typed, because the check of "Viitenumber:" takes typed.back(); a new head field
    // goes before it.
    const struct {
        const char *group, *kind, *partner;
        // Decides everything that swaps with the direction: who is printed as seller and buyer,
        // whether the printed number is the partner's or the company's own, whose bank account
        // appears and whether a price is typed in.
        bool partnerSells;
        // The head fields the user types: the supplier's own invoice number
        // and the reference number its payment carries.
        std::vector<std::pair<const char *, const char *>> typed;
    } cases[] = {
        { "Müük", "Müük", "1001", false, { { "Viitenumber", "1234561" } } },
        { "Ost", "Ost", "1013", true,
            { { "Dokumendi tegelik number", "RK-2026-77" }, { "Ostuviitenumber", "7654325" } } },
        // An order pays nobody, but its goods come from the partner.
        { "Ost", "Ostutellimus", "1013", true,
            { { "Dokumendi tegelik number", "TT-5" }, { "Ostuviitenumber", "7654325" } } },
    };
    testsupport::TempDir folder;
    // All kinds run in one company session, each in a new document window and with a PDF named
    // after the kind, so no case finds an earlier file and no question about replacing one has to
    // be answered.
    for (const auto &c : cases) {
        SCOPED_TRACE(QString::fromUtf8(c.kind).toStdString());
        TfmLDokMDI *window
            = ldokroad::newDocument(norvic, QString::fromUtf8(c.group), QString::fromUtf8(c.kind));
        ASSERT_TRUE(window) << seen(norvic).toStdString();
        road::clickInto(*window, QStringLiteral("Partner"));
        road::type(QLatin1String(c.partner));
        road::press(Qt::Key_Tab);
        road::settle(20);
        // Fields are found by their visible label and left with Tab before the next one is
        // clicked.
        for (const auto &[label, value] : c.typed) {
            road::clickInto(*window, QString::fromUtf8(label));
            road::type(QLatin1String(value));
            road::press(Qt::Key_Tab);
            road::settle(20);
        }
        QTableView &rows = *window->grRead;
        rows.setFocus();
        road::press(Qt::Key_Insert);
        road::typeCell(
            rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("PRUSS50"), Qt::Key_Tab);
        // On a sale the quantity is the last cell typed and Return ends the input. On a purchase
        // Tab goes on, since the price is typed by hand in the next step, with a decimal comma.
        road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("10"),
            c.partnerSells ? Qt::Key_Tab : Qt::Key_Return);
        if (c.partnerSells)
            road::typeCell(
                rows, 0, ldokroad::columnCaption(rows, "HIND_VAL"), QStringLiteral("2,35"), Qt::Key_Return);
        road::settle(20);
        // Confirms through the window's own button, unlike confirmedSale, so this way covers the
        // command a user presses. The window then needs no separate refresh from the test.
        road::click(*window, QStringLiteral("Sobib"));
        road::settle(20);
        ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
        const int headId = window->HeadId();

        const QString pdf = folder.filePath(QString::fromUtf8(c.kind) + QStringLiteral(".pdf"));
        norvic.boxes().handle([&](QWidget &chooser) { road::chooseFile(chooser, pdf); });
        road::windowMenu(*window,
            { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Salvesta PDF...") });
        ASSERT_TRUE(road::waitFor([&] {
            QFile f(pdf);
            return f.open(QIODevice::ReadOnly) && f.read(4) == "%PDF";
        })) << seen(norvic).toStdString();
        const QString text = road::pdfText(pdf);

        // The columns are read below by position, f[0] to f[21], so a new one belongs at the end.
        // The due date is the head's own or else the document date plus the days of the payment
        // term: 1 March with a term of 14 gives 15 March, and without a term it stays 1 March.
        // Each IBAN comes from one account, ordered by POHIKONTO descending and then by the lowest
        // id.
        const auto facts = norvic.companyRows(QStringLiteral(
            "SELECT H.DOK_NR, TRIM(H.DOK_TEG_NR), H.DOK_KUUP, COALESCE(H.MAKSETAHTAEG, H.DOK_KUUP + "
            "COALESCE(MT.AEG, 0)), H.KOKKU_KM_TA_VAL, H.KAIBEMAKS_VAL, H.KOIK_KOKKU_VAL, "
            "H.DOK_TASUMISELE_KUULUB_VAL, TRIM(P.FULL_NAME), TRIM(P.REGNR), TRIM(P.KMREGNR), "
            "TRIM(P.AADR), (SELECT FIRST 1 TRIM(PP.IBAN) FROM PART_PANGAKONTOD PP WHERE PP.PART_ID = "
            "P.PART_ID AND PP.PKONTO_AKTIIVNE = 1 ORDER BY PP.POHIKONTO DESC, PP.PKONTO_ID), "
            "(SELECT FIRST 1 TRIM(K.IBAN) FROM PANGAKONTOD K WHERE K.TRYKI_ARVEL = 1 ORDER BY "
            "K.POHIKONTO DESC, K.PKONTO_ID), TRIM(R.ART_ID), TRIM(A.NIMI), R.KOKKU_SOOD_VAL, "
            "TRIM(KM.NIMI), R.KM_MAKSUST_VAL, R.HIND_VAL, KM.MAAR, COALESCE(R.SOODUSTUS, 0) FROM L_DOK_HEAD "
            "H JOIN PARTNER P ON "
            "P.PART_ID = H.PART_ID "
            "LEFT JOIN MAKSE_T MT ON MT.MAKSE_T_ID = H.MAKSE_T_ID JOIN L_DOK_READ R ON "
            "R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID JOIN ARTIKKEL A ON A.ART_ID = R.ART_ID JOIN KM_MAARAD "
            "KM ON KM.KM_ID = R.KM_ID WHERE H.L_DOK_HEAD_ID = %1")
                                                  .arg(headId));
        // The joins give one line per document row, and one row was typed. That also lets the
        // document's whole VAT, f[5], stand for the VAT of the single rate further down.
        ASSERT_EQ(facts.size(), 1);
        const QVariantList &f = facts[0];
        const auto money
            = [](const QVariant &v) { return db::formatFloat(QStringLiteral("#,##0.00"), v.toDouble()); };
        const auto date = [](const QVariant &v) { return v.toDate().toString(QStringLiteral("dd.MM.yyyy")); };
        // With Unicode properties on, \s also matches such characters as the no-break space, which
        // text taken from a PDF may hold between a caption and its value.
        const auto found = [&](const QString &pattern) {
            return QRegularExpression(pattern, QRegularExpression::UseUnicodePropertiesOption)
                .match(text)
                .hasMatch();
        };
        // Builds a pattern for a caption followed by its value with any white space between them,
        // line breaks included. Both parts are escaped, so the dot in an amount such as 23.50
        // matches only a dot.
        const auto after = [](const QString &caption, const QString &value) {
            return QRegularExpression::escape(caption) + QStringLiteral("\\s+")
                + QRegularExpression::escape(value);
        };
        const auto &company = dmLaduMainData->Main->Company;
        const QString companyName = company.FIR_KOGUNIMI.trimmed();
        const QString partnerName = f[8].toString();
        // An empty name would reduce its pattern to the caption and the space after it, and the
        // seller and buyer checks would then pass with any name.
        ASSERT_FALSE(companyName.isEmpty());
        // A purchase prints the supplier's number as typed, such as RK-2026-77, and a sale the
        // number the document was given in DOK_NR.
        const QString number = c.partnerSells ? f[1].toString() : f[0].toString();
        // Every entry is a pattern searched for on its own in the whole text. The order within a
        // pattern matters, for instance that of the cells in a row, but the order of the entries
        // says nothing about the layout.
        const QStringList expected = {
            after(QString::fromUtf8("Müüja:"), c.partnerSells ? partnerName : companyName),
            after(QStringLiteral("Ostja:"), c.partnerSells ? companyName : partnerName),
            after(QStringLiteral("Arve nr:"), number),
            after(QString::fromUtf8("Arve kuupäev:"), date(f[2])),
            after(QString::fromUtf8("Maksetähtaeg:"), date(f[3])),
            after(QStringLiteral("Viitenumber:"), QLatin1String(c.typed.back().second)),
            after(QStringLiteral("Pangakonto:"), c.partnerSells ? f[12].toString() : f[13].toString()),
            QRegularExpression::escape(f[9].toString()),
            QRegularExpression::escape(f[10].toString()),
            QRegularExpression::escape(f[11].toString()),
            QRegularExpression::escape(company.REGNR.trimmed()),
            QRegularExpression::escape(company.KMREGNR.trimmed()),
            // The row: article, name, quantity, unit, price, discount, rate
            // and sum.
            QRegularExpression::escape(f[14].toString()) + QStringLiteral("\\s+")
                + QRegularExpression::escape(f[15].toString()) + QStringLiteral("\\s+10\\s+\\S+\\s+")
                + QRegularExpression::escape(money(f[19])) + QStringLiteral("\\s+")
                + QRegularExpression::escape(db::formatFloat(QStringLiteral("0.##"), f[21].toDouble()))
                + QStringLiteral("\\s+")
                + QRegularExpression::escape(db::formatFloat(QStringLiteral("0.##"), f[20].toDouble()))
                + QStringLiteral("\\s+") + QRegularExpression::escape(money(f[16])),
            // The VAT of the rate: what it taxes and the tax.
            QRegularExpression::escape(f[17].toString()) + QStringLiteral("\\s+")
                + QRegularExpression::escape(money(f[18])) + QStringLiteral("\\s+")
                + QRegularExpression::escape(money(f[5])),
            after(QString::fromUtf8("Summa käibemaksuta:"), money(f[4])),
            after(QString::fromUtf8("Käibemaks:"), money(f[5])),
            after(QStringLiteral("Kokku:"), money(f[6])),
            after(QStringLiteral("Tasuda:"), money(f[7])),
        };
        // Expected one by one and not asserted, so a single run lists all the patterns the print
        // lacks.
        for (const QString &pattern : expected)
            EXPECT_TRUE(found(pattern)) << pattern.toStdString() << "\n" << text.toStdString();
        // Makes sure the document really carries VAT. Without it the net sum and the total would
        // be equal, and a print that mixed them up would still pass.
        EXPECT_GT(f[6].toDouble(), f[4].toDouble());
        EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
    }
}

// A sale typed in with a discount on its row: the printed row shows its
// price, discount and sum so that they add up, and the reference number the
// kind made from the company's counter, with its 7-3-1 check digit, is on
// the print and in the e-invoice, whose file the schema accepts and whose
// parties keep their postcodes apart from their towns.
TEST(NorvicRoad, ATypedSalePrintsItsDiscountAndItsReferenceNumberAndTheEInvoiceCarriesIt)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    TfmLDokMDI *window
        = ldokroad::newDocument(norvic, QString::fromUtf8("Müük"), QString::fromUtf8("Müügiarve"));
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    road::clickInto(*window, QStringLiteral("Partner"));
    road::type(QStringLiteral("1002"));
    road::press(Qt::Key_Tab);
    road::settle(20);
    QTableView &rows = *window->grRead;
    rows.setFocus();
    road::press(Qt::Key_Insert);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "ART_ID"), QStringLiteral("LAUD22"), Qt::Key_Tab);
    road::typeCell(rows, 0, ldokroad::columnCaption(rows, "KOGUS"), QStringLiteral("10"), Qt::Key_Tab);
    // This column is addressed by its caption directly, and the same caption is later looked for
    // on the print.
    road::typeCell(rows, 0, QStringLiteral("Ale %"), QStringLiteral("10"), Qt::Key_Return);
    road::settle(20);
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
    const int headId = window->HeadId();

    const auto facts = norvic.companyRows(
        QStringLiteral("SELECT TRIM(H.VIITENUMBER), R.HIND_VAL, R.KOGUS, R.SOODUSTUS, R.KOKKU_SOOD_VAL FROM "
                       "L_DOK_HEAD H JOIN L_DOK_READ R ON R.L_DOK_HEAD_ID = H.L_DOK_HEAD_ID WHERE "
                       "H.L_DOK_HEAD_ID = %1")
            .arg(headId));
    ASSERT_EQ(facts.size(), 1);
    const QString reference = facts[0][0].toString();
    const double price = facts[0][1].toDouble(), discount = facts[0][3].toDouble(),
                 sum = facts[0][4].toDouble();
    EXPECT_EQ(discount, 10);
    // Multiplying by the remaining percent gives the amount in cents, so rounding there and
    // dividing by 100 rounds to cents. A price of 12.50 times 10 times 90 is 11250, which makes
    // 112.50. The tolerance of half a cent covers floating point noise.
    EXPECT_NEAR(sum, std::round(price * facts[0][2].toDouble() * (100 - discount)) / 100, 0.005);
    // The company's numbers are ten digits long, the last one the check
    // digit of weights 7, 3, 1 from the right.
    ASSERT_EQ(reference.size(), 10) << reference.toStdString();
    // Index 8 is the digit just before the check digit and gets weight 7, then come 3 and 1, and
    // the weights repeat. For 000000123 the sum is 3*7 + 2*3 + 1*1 = 28.
    int weighted = 0;
    const int weights[] = { 7, 3, 1 };
    for (int i = 0; i < 9; ++i)
        weighted += reference[8 - i].digitValue() * weights[i % 3];
    // The check digit fills the sum up to the next ten: 28 gives 2, so the whole number is
    // 0000001232. The outer remainder is for sums that already end in 0, where 10 - 0 would give
    // 10 instead of the digit 0.
    EXPECT_EQ(reference[9].digitValue(), (10 - weighted % 10) % 10) << reference.toStdString();

    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("arve.pdf"));
    const QString text = road::savedPdfText(*window, norvic.boxes(), pdf);
    ASSERT_FALSE(text.isEmpty());
    const auto money = [](double v) { return db::formatFloat(QStringLiteral("#,##0.00"), v); };
    // Quantity, unit, price, discount, rate and sum.
    const QString row = QStringLiteral("10\\s+\\S+\\s+") + QRegularExpression::escape(money(price))
        + QStringLiteral("\\s+10\\s+24\\s+") + QRegularExpression::escape(money(sum));
    EXPECT_TRUE(QRegularExpression(row).match(text).hasMatch()) << row.toStdString() << "\n"
                                                                << text.toStdString();
    EXPECT_TRUE(QRegularExpression(QStringLiteral("Ale %")).match(text).hasMatch()) << text.toStdString();
    EXPECT_GE(text.count(QRegularExpression(QStringLiteral("Viitenumber:\\s+") + reference)), 1)
        << text.toStdString();

    // The path is set through a free function and not on the window, so it outlives the document.
    // The scope guard below puts it back together with the ini key.
    SetEInvoiceSchemaPath(
        testsupport::sourceDir() + QStringLiteral("/common/einvoice/schema/e-invoice_ver1.2.xsd"));
    // The e-invoice goes under the company's documents folder, which the
    // later tests of the same company find as it was.
    const QString ini = dmTolvarMainData->GetCompanyIniFileName();
    // Used as the default when the key is read, so that a key that does not exist can be told from
    // one that is there but empty. The first is deleted again at the end, the second written back
    // as it was.
    const QString none = QStringLiteral("\x01");
    const QString kept = TUTF8IniFile(ini).ReadString(IniSectionPreferences, IniKeyFirmadokKataloog, none);
    // Set up before the ini file is changed, so the old state also comes back when one of the
    // assertions below leaves the test early.
    const auto restore = rtl::onScopeExit([&] {
        SetEInvoiceSchemaPath(QString());
        TUTF8IniFile file(ini);
        if (kept == none)
            file.DeleteKey(IniSectionPreferences, IniKeyFirmadokKataloog);
        else
            file.WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, kept);
    });
    TUTF8IniFile(ini).WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, folder.path());
    // The transaction is declared before the query that uses it, so the query is destroyed first.
    // The test itself only reads through it and ends it with a rollback after closing the query.
    db::Transaction t(&dmTolvarMainData->dbFirma);
    t.StartTransaction();
    db::Query list(&dmTolvarMainData->dbFirma, &t);
    // Selects just this document's head, so the writer has one invoice to make and its result has
    // to be 1.
    list.SQL
        = { QStringLiteral("SELECT L_DOK_HEAD_ID, STATE, DOK_NR, DOK_TEG_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, "
                           "PART_ID, MAKSE_T_ID, LAHTE_LADU, SIHT_LADU FROM L_DOK_HEAD WHERE "
                           "L_DOK_HEAD_ID = %1")
                  .arg(headId) };
    list.Open();
    QString file;
    norvic.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("OK"));
    // The call fills in file with the path of the XML it wrote, which is loaded from there below.
    // The open query is handed over, so it may be closed only after the call.
    ASSERT_EQ(warehouse::WriteLDokEInvoices(list, warehouse::eisFile, file, nullptr, true), 1)
        << seen(norvic).toStdString();
    list.Close();
    t.Rollback();
    pugi::xml_document xml;
    ASSERT_TRUE(xml.load_file(file.toUtf8().constData())) << file.toStdString();
    // Reads the text of the first node that matches the path. For a path without a match pugixml
    // gives an empty text and does not fail, so an absent element shows up as a mismatch in the
    // comparisons.
    const auto at
        = [&xml](const char *path) { return QString::fromUtf8(xml.select_node(path).node().text().get()); };
    // The e-invoice carries the reference in two places, with the invoice data and with the
    // payment data, and both have to agree with the document.
    EXPECT_EQ(at("//InvoiceInformation/PaymentReferenceNumber"), reference);
    EXPECT_EQ(at("//PaymentInfo/PaymentRefId"), reference);
    // An address line such as "10111 Tallinn" has to arrive split: the five characters 10111 as
    // the postal code and Tallinn as the city. A city that still holds a digit shows that the code
    // was left in it.
    for (const char *party : { "SellerParty", "BuyerParty" }) {
        SCOPED_TRACE(party);
        const QString base = QStringLiteral("//%1/ContactData/LegalAddress/").arg(QLatin1String(party));
        const QString town = at((base + QStringLiteral("City")).toUtf8().constData());
        const QString code = at((base + QStringLiteral("PostalCode")).toUtf8().constData());
        EXPECT_FALSE(town.isEmpty());
        EXPECT_EQ(code.size(), 5) << code.toStdString();
        EXPECT_FALSE(town.contains(QRegularExpression(QStringLiteral("\\d")))) << town.toStdString();
    }
}

TEST(NorvicRoad, PrintAndPreviewOfASaleAreLoggedAndAnAlternativeFormNamesItself)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Built after the start, which provides the main data, and before the window, so that the form
    // is there when the window fills its menus. As a later local than norvic it is also removed
    // before norvic goes.
    EnglishAlternative english;
    ASSERT_TRUE(english.desc);

    TfmLDokMDI *window = confirmedSale(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    const int headId = window->HeadId();
    for (QMenu *menu : { window->mnuTrykiAlt, window->mnuEelvaadeAlt, window->mnuPDFAlt, window->mnuSaadaAlt,
             window->mnuSalvSaadaAlt }) {
        EXPECT_TRUE(menu->menuAction()->isVisible()) << menu->title().toStdString();
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Arve EN"));
    }

    // Installed before the first print command, so no report of this test goes to a printer.
    PrintCatcher printer;
    // Each print asks in a box first, so each menu command gets its own answer queued just before
    // it.
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(*window, { QStringLiteral("Dokument"), QString::fromUtf8("Trüki") });
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(*window,
        { QStringLiteral("Dokument"), QString::fromUtf8("Trüki: alternatiivid"), QStringLiteral("Arve EN") });
    // The choice of an alternative lasts for one command. If the id stayed set, the preview below
    // would use Arve EN and its log entry would carry that name.
    EXPECT_EQ(window->AltPrintFormId(), 0);
    QString previewClass;
    // The class name is noted while the preview is open, because the window is closed within the
    // handler and can no longer be asked afterwards.
    norvic.boxes().handle([&](QWidget &preview) {
        previewClass = QString::fromLatin1(preview.metaObject()->className());
        road::click(preview, QStringLiteral("Sulge"));
    });
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Eelvaade") });
    // Cancelled copies print nothing and log nothing.
    norvic.boxes().answer(QStringLiteral("Loobu"));
    road::windowMenu(*window, { QStringLiteral("Dokument"), QString::fromUtf8("Trüki") });

    // A kind whose own form is gone prints nothing else in its place.
    TTrykiVormData &main = *english.desc->PrintForms[0];
    // The link is kept because the description is shared: without putting it back, later windows
    // of the kind would look for a form that does not exist.
    const TKujundVormID link = main.Link;
    // Changing the link alone would not be enough. The form has been read by the prints above and
    // would be used again, so Loaded is cleared to force a new read, which finds nothing under
    // 999999.
    main.Link = { 999999, 2 };
    main.Loaded = false;
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Eelvaade") });
    // Loaded is cleared a second time so that the next use reads the real form again and does not
    // keep the result of the failed look-up.
    main.Link = link;
    main.Loaded = false;
    EXPECT_TRUE(seen(norvic).contains(QString::fromUtf8("Ei leidnud trükivormi")))
        << seen(norvic).toStdString();

    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
    // Two prints of one copy each, the main form and the alternative. The cancelled print never
    // reached the sink.
    EXPECT_EQ(printer.copies, (std::vector<int> { 1, 1 }));
    EXPECT_EQ(previewClass, QStringLiteral("report::PreviewWindow"));
    // The note is null for the kind's own form and the name in brackets for an alternative.
    // Neither the cancelled print nor the preview that found no form leaves an entry.
    EXPECT_EQ(logRows(norvic, headId),
        (QList<QVariantList> { { 3, QVariant() }, { 3, QStringLiteral("[Arve EN]") }, { 4, QVariant() } }))
        << seen(norvic).toStdString();
}

// The kind's forms by the partner's document language: a missing or empty
// language form gives way to the second-language one, then the main one;
// an alternative is its own form or none at all.
TEST(LDokPrintForms, TheLanguageFormFallsBackAndAnAlternativeNeverDoes)
{
    struct Case {
        const char *name;
        std::map<int, QByteArray> stored; // form id to its content
        int links[3]; // main, second, third language form ids (0: none)
        // The language is the position in links where the search begins: 0 main, 1 second, 2
        // third. An alternative of 0 asks for the kind's own forms, 70 is the one inserted below
        // and 71 belongs to no form.
        int language, alternative;
        QByteArray expected; // empty: none
    };
    // Two cases traced: in "an empty third" language 2 reads form 3, which has no content, finds
    // no second link and ends at form 1. In "a lost second" the link to form 2 exists but nothing
    // is stored under it, so form 1 is used again.
    const Case cases[] = {
        { "main for every language", { { 1, "main" } }, { 1, 0, 0 }, 2, 0, "main" },
        { "second for the second", { { 1, "main" }, { 2, "second" } }, { 1, 2, 0 }, 1, 0, "second" },
        { "second for the third", { { 1, "main" }, { 2, "second" } }, { 1, 2, 0 }, 2, 0, "second" },
        { "third for the third", { { 1, "main" }, { 2, "second" }, { 3, "third" } }, { 1, 2, 3 }, 2, 0,
            "third" },
        { "main for the main", { { 1, "main" }, { 2, "second" }, { 3, "third" } }, { 1, 2, 3 }, 0, 0,
            "main" },
        { "an empty third", { { 1, "main" }, { 3, "" } }, { 1, 0, 3 }, 2, 0, "main" },
        { "a lost second", { { 1, "main" } }, { 1, 2, 0 }, 1, 0, "main" },
        { "no form", {}, { 0, 0, 0 }, 0, 0, "" },
        { "the alternative", { { 1, "main" }, { 7, "alternative" } }, { 1, 0, 0 }, 1, 70, "alternative" },
        { "an unknown alternative", { { 1, "main" } }, { 1, 0, 0 }, 0, 71, "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh set, so nothing read in one case can answer for another.
        TStockDocDescSet set { 2 };
        TDocDesc &desc = *set.Add();
        int reads = 0;
        // Stands in for the database and returns null for anything that is not a stored print
        // form. The counter goes up before the look-up, so vain attempts count too. The lambda
        // refers to locals of this loop pass and is used only within it.
        desc.Provider = [&](int part, int id, bool, rtl::TDateTime &, int) -> std::unique_ptr<QIODevice> {
            ++reads;
            const auto found = c.stored.find(id);
            if (part != ddpPrintForm || found == c.stored.end()) return nullptr;
            auto stream = std::make_unique<QBuffer>();
            stream->setData(found->second);
            stream->open(QIODevice::ReadOnly);
            return stream;
        };
        for (int i = 0; i < 3; ++i)
            desc.PrintForms[size_t(i)]->Link = { c.links[i], c.links[i] ? 2 : 0 };
        // The form has two numbers: 70 is what a caller asks for and 7 is where its content is
        // stored. The case with alternative 70 therefore has to come out with the content under 7.
        auto *alternative = new TTrykiVormData;
        alternative->Link = { 7, 2 };
        alternative->TEH_LIIK_TRYKIVORM_ID = 70;
        alternative->TEH_LIIK_TRYKIVORM_NIMI = QStringLiteral("Arve EN");
        desc.ExtraPrintForms.Insert(alternative, -1);

        QIODevice *stream = desc.PrintFormStream(c.language, c.alternative);
        // The whole data of the buffer is compared, so the stream's read position plays no part.
        // No stream and an empty one both compare equal to an empty expectation.
        EXPECT_EQ(stream ? qobject_cast<QBuffer *>(stream)->data() : QByteArray(), c.expected);
        // Read on first use only.
        const int first = reads;
        // The same request again must not reach the provider. This holds for the failing cases as
        // well: a form that was looked for in vain is not looked for a second time.
        desc.PrintFormStream(c.language, c.alternative);
        EXPECT_EQ(reads, first);
    }
}

TEST(LDokPrintForms, TheAlternativesMenuListsTheKindsFormsAndHidesWhenThereAreNone)
{
    TStockDocDescSet set { 2 };
    TDocDesc &desc = *set.Add();
    for (const auto &[id, name] : { std::pair { 70, "Arve EN" }, std::pair { 71, "Saateleht" } }) {
        auto *form = new TTrykiVormData;
        form->Link = { id, 2 };
        form->TEH_LIIK_TRYKIVORM_ID = id;
        form->TEH_LIIK_TRYKIVORM_NIMI = QString::fromUtf8(name);
        desc.ExtraPrintForms.Insert(form, -1);
    }
    // The name is found by the form's id and not by its place in the list. An id that no form has,
    // here 72, gives an empty string.
    EXPECT_EQ(AltPrintFormName(desc, 71), QStringLiteral("Saateleht"));
    EXPECT_EQ(AltPrintFormName(desc, 72), QString());

    QMenu menu;
    // A leftover from an earlier filling. It has to be gone after the call, which is why two
    // actions are expected and not three.
    menu.addAction(QStringLiteral("vana"));
    QList<int> clicked;
    // Each action carries its form's id as data, and the callback receives the action itself.
    // Triggering the second one must therefore report 71, whatever its text is.
    TfmLDokMDI::FillAltPrintMenu(&menu, desc, [&](QAction *item) { clicked << item->data().toInt(); });
    ASSERT_EQ(menu.actions().size(), 2);
    EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("Arve EN"));
    EXPECT_EQ(menu.actions()[1]->text(), QStringLiteral("Saateleht"));
    EXPECT_TRUE(menu.menuAction()->isVisible());
    menu.actions()[1]->trigger();
    EXPECT_EQ(clicked, (QList<int> { 71 }));

    // The menu filled above is used again for a kind without forms, so this checks both that the
    // old entries are cleared and that a visible menu becomes hidden.
    TStockDocDescSet bare { 2 };
    TfmLDokMDI::FillAltPrintMenu(&menu, *bare.Add(), [](QAction *) {});
    EXPECT_TRUE(menu.actions().isEmpty());
    EXPECT_FALSE(menu.menuAction()->isVisible());
}

TEST(NorvicRoad, ASaleIsMailedToThePartnersInvoiceAddressUnderItsFileNameAndTheMailIsLogged)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    EnglishAlternative english;
    ASSERT_TRUE(english.desc);
    TfmLDokMDI *window = confirmedSale(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    const int headId = window->HeadId();
    // The partner's address for invoices comes first, and the general one is taken only when that
    // is null.
    const auto partner = norvic.companyRows(QStringLiteral(
        "SELECT COALESCE(P.ARVE_EPOST, P.E_POST), H.DOK_NR FROM L_DOK_HEAD H JOIN PARTNER P ON "
        "P.PART_ID = H.PART_ID WHERE H.L_DOK_HEAD_ID = %1")
                                                .arg(headId));
    ASSERT_EQ(partner.size(), 1);
    const QString address = partner[0][0].toString().trimmed();
    ASSERT_FALSE(address.isEmpty());
    const QString number = partner[0][1].toString();

    std::vector<TMailMessage> mails;
    // SetMailer hands back the mailer it replaces, and this guard holds it until its destructor
    // installs it again, also after a failed assertion. It is declared after mails, so the catcher
    // is out of use before its vector is destroyed.
    struct MailerBack {
        std::unique_ptr<TMailer> previous;
        ~MailerBack() { SetMailer(std::move(previous)); }
    } mailerBack { SetMailer(std::make_unique<PrintMailCatcher>(mails)) };
    // Sent twice, once with the kind's own form and once with the alternative, so the two mails
    // can be compared in order below.
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Saada e-postiga...") });
    road::windowMenu(*window,
        { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Saada e-postiga: alternatiivid"),
            QStringLiteral("Arve EN") });

    ASSERT_EQ(mails.size(), 2u) << seen(norvic).toStdString();
    // The company's only template writes the subject of every mail by hand.
    const QString subject = dmLaduMainData->Main->Company.FIR_KOGUNIMI.trimmed() + QStringLiteral(" arve nr ")
        + number.trimmed();
    EXPECT_EQ(mails[0].Subject, subject);
    EXPECT_EQ(mails[1].Subject, subject);
    for (const TMailMessage &mail : mails) {
        ASSERT_EQ(mail.Attachments.size(), 1);
        ASSERT_EQ(mail.To.size(), 1);
        EXPECT_EQ(mail.To[0].Address, address);
    }
    // The file name is made of the kind and the number, and an alternative adds its name before
    // the extension. Number 15 would give "Müük_15.pdf" and "Müük_15_Arve EN.pdf".
    EXPECT_EQ(mails[0].Attachments[0].Name, QString::fromUtf8("Müük_") + number + QStringLiteral(".pdf"));
    EXPECT_EQ(
        mails[1].Attachments[0].Name, QString::fromUtf8("Müük_") + number + QStringLiteral("_Arve EN.pdf"));
    // The mail's PDF is a temporary file, gone once the mail is handed over.
    EXPECT_FALSE(QFile::exists(mails[0].Attachments[0].Path));
    // A mail's note is the address it went to. An alternative form appends its name in brackets
    // after a space, while the kind's own form adds nothing.
    EXPECT_EQ(logRows(norvic, headId),
        (QList<QVariantList> { { 2, address }, { 2, address + QStringLiteral(" [Arve EN]") } }))
        << seen(norvic).toStdString();
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

// The kind's e-mail form writes the mail: its subject and body with the
// document's fields and the file's name, to its own recipients.
TEST(NorvicRoad, TheKindsMailFormGivesTheMailItsSubjectBodyAndRecipients)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Runs one statement in a transaction of its own and commits it, so that the window's later
    // reads can see the change. It captures nothing, so the guard below can keep a copy of it.
    auto companySql = [](const QString &sql) {
        db::Transaction t(&dmLaduMainData->Main->dbFirma);
        t.ensureStarted();
        db::SqlStatement s(&t);
        s.setSQL(sql);
        s.ExecQuery();
        s.Close();
        t.Commit();
    };
    // The texts between <# and #> are placeholders that the mailing has to replace with the
    // document's number and the name of the attached file.
    companySql(
        QStringLiteral("INSERT INTO E_KIRJA_VORMID (E_KIRJA_VORM_ID, E_KIRJA_VORM_NIMI, KIRJA_PEALKIRI, "
                       "TEKST_KIRJAL, SAAJA_E_POST) VALUES (9901, 'Arve kiri', 'Arve nr <#DOK_NR#>', "
                       "'Manuses <#DOK_FAILI_NIMI#>', 'koopia@demo.example')"));
    TDocDesc *desc = dmLaduMainData->DocDescs->StockDocDescs.FindDesc(
        { QStringLiteral("LADU"), QStringLiteral("MYYK"), 2 });
    ASSERT_TRUE(desc);
    // The members are filled in the order they are declared, and the kind's present mail form is
    // copied before the line below replaces it. The destructor first gives the kind its old form
    // back and then deletes the template, so the kind is never left pointing to a deleted row.
    struct Undo {
        TDocDesc *desc;
        int mailForm;
        std::function<void(const QString &)> sql;
        ~Undo()
        {
            desc->E_KIRJA_VORM_ID = mailForm;
            sql(QStringLiteral("DELETE FROM E_KIRJA_VORMID WHERE E_KIRJA_VORM_ID = 9901"));
        }
    } undo { desc, desc->E_KIRJA_VORM_ID, companySql };
    desc->E_KIRJA_VORM_ID = 9901;

    TfmLDokMDI *window = confirmedSale(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    const QString number = window->Desktop()->quLDokHead.FieldByName(QStringLiteral("DOK_NR"))->AsString();
    std::vector<TMailMessage> mails;
    struct MailerBack {
        std::unique_ptr<TMailer> previous;
        ~MailerBack() { SetMailer(std::move(previous)); }
    } mailerBack { SetMailer(std::make_unique<PrintMailCatcher>(mails)) };
    // Two templates: the choice opens on the kind's own and is taken.
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(
        *window, { QStringLiteral("Dokument"), QStringLiteral("PDF"), QStringLiteral("Saada e-postiga...") });

    ASSERT_EQ(mails.size(), 1u) << seen(norvic).toStdString();
    // Number 15 would give the subject "Arve nr 15" and the body "Manuses Müük_15.pdf". The
    // partner's address must not appear: the template's own recipient is the only one.
    EXPECT_EQ(mails[0].Subject, QStringLiteral("Arve nr ") + number);
    EXPECT_EQ(mails[0].Body, QString::fromUtf8("Manuses Müük_") + number + QStringLiteral(".pdf"));
    ASSERT_EQ(mails[0].To.size(), 1);
    EXPECT_EQ(mails[0].To[0].Address, QStringLiteral("koopia@demo.example"));
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

} // namespace norvicroad
