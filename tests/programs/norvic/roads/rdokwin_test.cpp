// A cashier's road through the cash document window, from Norvic's menus on
// the demo company: a cash receipt and a cash payment are made from
// "Dokumendid → Kassadokument → Uus", filled in as the user types, looked
// up through the lists, confirmed with their journal entries, printed,
// previewed and saved as PDF; the payment is then changed and the change
// dropped, and deleted.

#include "tests/programs/norvic/roads/rdokroad.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/rdokdesktop.h"
#include "warehouse/documents/rdokwindow.h"

#include "common/masterdata/docdescs.h"
#include "common/masterdata/ladumaindata.h"
#include "common/shell/dbcontrols.h"
#include "platform/db/field.h"
#include "platform/report/report.h"

#include <QAction>
#include <QBuffer>
#include <QFile>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace norvicroad::rdokwinroad
{
namespace
{

using rdokroad::seen;
using rdokroad::typeInto;

// Prints go to this sink instead of a printer while the test runs.
struct TRDokwPrintCatcher {
    // One entry for each report printed, in order, holding its copy count. Two prints of one copy
    // each read as {1, 1}, so the list checks the number of prints and the copies together.
    std::vector<int> copies;
    report::PrintSink previous;
    TRDokwPrintCatcher()
    {
        // The sink captures this object, so it must stay a local that outlives every print made
        // while it is set. setPrintSink hands back the sink it replaces, which is kept for the
        // destructor.
        previous
            = report::setPrintSink([this](report::Report &r) { copies.push_back(r.PrinterSettings.Copies); });
    }
    // Run on every way out of the test, also when a failed ASSERT returns early, so later tests do
    // not print into a destroyed object.
    ~TRDokwPrintCatcher() { report::setPrintSink(previous); }
};

// The receipt kind gets an alternative form for one test.
struct TRDokwAlternative {
    // Stays null when the receipt kind is not found. The constructor then adds nothing, the
    // destructor does nothing, and the test stops at its check of this pointer.
    TDocDesc *desc = nullptr;
    // Owned here: the list of forms gets the bare pointer, and the destructor deletes it.
    TTrykiVormData *entry = nullptr;
    TRDokwAlternative()
    {
        // The lookup goes through the main data module, so the object is made only after
        // norvic.start has opened the company.
        desc = dmLaduMainData->DocDescs->CashDocDescs.FindDesc(
            { QStringLiteral("KASSA"), QStringLiteral("KSIS"), 1 });
        if (!desc) return;
        entry = new TTrykiVormData;
        entry->TEH_LIIK_TRYKIVORM_ID = 9902;
        entry->TEH_LIIK_TRYKIVORM_NIMI = QStringLiteral("Kassaorder EN");
        // The alternative is a copy of the built-in receipt form, put in memory with Loaded set by
        // hand. No row is written to the database for it, so there is none to remove afterwards.
        entry->Content = std::make_unique<QBuffer>();
        entry->Content->setData(TfmRDokMDI::BuiltInPrintForm(QStringLiteral("Cash receipt")));
        entry->Loaded = true;
        desc->ExtraPrintForms.Insert(entry, -1);
    }
    ~TRDokwAlternative()
    {
        if (!desc) return;
        // Taken out of the list before it is deleted, otherwise the list would keep a dangling
        // pointer. The index is looked up now instead of being remembered from the insertion.
        desc->ExtraPrintForms.Remove(desc->ExtraPrintForms.IndexOf(entry));
        delete entry;
    }
};

// The posted rows of the document's entry as "account debit credit".
QStringList entryRows(road::Norvic &norvic, int headId)
{
    // The larger debit sorts first, so a two-row entry comes out debit row, then credit row: a
    // receipt of 25.5 gives "1000 25.50 0.00" and "1200 0.00 25.50". The inner joins give an empty
    // list when the document has no entry in state 0.
    QStringList rows;
    for (const QVariantList &row : norvic.companyRows(QStringLiteral(
             "SELECT TRIM(R.KONTO_NR), R.D_SUM, R.K_SUM FROM R_DOK D JOIN KANDE_HEAD H ON H.HEAD_ID = "
             "D.KANDE_HEAD_ID JOIN KANDE_READ R ON R.HEAD_ID = H.HEAD_ID WHERE D.R_DOK_HEAD_ID = %1 AND "
             "H.STATE = 0 ORDER BY R.D_SUM DESC")
                                                          .arg(headId)))
        rows << QStringLiteral("%1 %2 %3")
                    .arg(row.value(0).toString())
                    .arg(row.value(1).toDouble(), 0, 'f', 2)
                    .arg(row.value(2).toDouble(), 0, 'f', 2);
    return rows;
}

} // namespace

TEST(NorvicRoad, ACashReceiptIsTypedInConfirmedWithItsEntryPrintedAndSavedAsPdf)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    // Declared after norvic and therefore destroyed before it, while the program it was given
    // still exists.
    rdokroad::TMadeCashDocs made(norvic);
    // In the list before the receipt window opens; the menus of alternatives checked further down
    // must each show this one entry.
    TRDokwAlternative english;
    ASSERT_TRUE(english.desc);
    TfmRDokMDI *window = rdokroad::newReceipt(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    // The states seen in these tests are 5 for a document just begun, 0 once it is confirmed and 3
    // while a change to it is open.
    EXPECT_EQ(window->DocState(), 5);
    EXPECT_EQ(window->windowTitle(), QStringLiteral("Kassa sissetulek"));
    // A receipt comes from the partner: the demo's form shows no source desk.
    EXPECT_TRUE(window->pnMeieKassa->isHidden());
    EXPECT_FALSE(window->pnSihtKassa->isHidden());
    // Before confirming, the document can be confirmed but not printed. The same buttons are
    // checked again after "Sobib", when the two have swapped.
    EXPECT_TRUE(window->btSobib->isEnabled());
    EXPECT_FALSE(window->Trki1->isEnabled());
    // The whole form has to fit on a screen 768 pixels high.
    EXPECT_LE(window->height(), 768);

    typeInto(*window, QStringLiteral("Partner"), QStringLiteral("1001"));
    // The target desk from its list, opened with Alt+O in its edit.
    norvic.boxes().answer(QStringLiteral("OK"));
    // The answer for the list is queued before the key that opens it, as with every box here. An
    // answer that no box used would show up in the pending() check at the end.
    road::clickInto(*window, QStringLiteral("Sihtkassa"));
    road::press(Qt::Key_O, Qt::AltModifier);
    road::settle(20);
    // Typed with a decimal comma, stored as 25.5 and printed as "25,50 EUR". The payment test
    // types its amount with a point, so both separators are covered.
    typeInto(*window, QStringLiteral("Summa"), QStringLiteral("25,5"));
    const auto partner
        = norvic.companyRows(QStringLiteral("SELECT TRIM(NIMI) FROM PARTNER WHERE KOOD = '1001'"));
    ASSERT_EQ(partner.size(), 1);
    // Only the beginning is compared, so the field may show more after the partner's name.
    EXPECT_TRUE(window->dblbPartNimi->text().startsWith(partner[0][0].toString()));
    EXPECT_EQ(window->dblbSihtKassaNimi->text(), QStringLiteral("Poe kassa"));

    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    // Read after confirming; every query on the stored document and its entry below uses this id.
    const int headId = window->HeadId();
    ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
    const auto stored = norvic.companyRows(
        QStringLiteral("SELECT STATE, SUMMA, SIHT_KASSA, LAHTE_KASSA FROM R_DOK WHERE R_DOK_HEAD_ID = %1")
            .arg(headId));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_EQ(stored[0][0].toInt(), 0);
    EXPECT_DOUBLE_EQ(stored[0][1].toDouble(), 25.5);
    // The desk picked by name from the list is stored by its number, 1. The source desk, hidden on
    // this form, must be null and not merely zero.
    EXPECT_EQ(stored[0][2].toInt(), 1);
    EXPECT_TRUE(stored[0][3].isNull());
    // The customer pays what he owes: the till against his receivable, on
    // his sub-account.
    EXPECT_EQ(entryRows(norvic, headId),
        (QStringList { QStringLiteral("1000 25.50 0.00"), QStringLiteral("1200 0.00 25.50") }))
        << seen(norvic).toStdString();
    // Both sides come from the database: the sub-account on the entry's 1200 row, and the one the
    // partner has in group 1. The test thus depends on no fixed sub-account number.
    EXPECT_EQ(norvic.companyRows(QStringLiteral(
                  "SELECT R.ALLKONTO_NR FROM R_DOK D JOIN KANDE_READ R ON R.HEAD_ID = D.KANDE_HEAD_ID "
                  "WHERE D.R_DOK_HEAD_ID = %1 AND R.KONTO_NR = '1200'")
                                     .arg(headId)),
        norvic.companyRows(QStringLiteral("SELECT V.ALLKONTO_NR FROM PARTNER P JOIN PART_AK_VAST V ON "
                                          "V.PART_ID = P.PART_ID AND V.AKG_ID = 1 WHERE P.KOOD = '1001'")));
    EXPECT_FALSE(window->btSobib->isEnabled());
    EXPECT_TRUE(window->btMuuda->isEnabled());
    EXPECT_TRUE(window->Trki1->isEnabled());

    // Set only now, just ahead of the first print, so the counts below start from an empty list.
    TRDokwPrintCatcher printer;
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(*window, { QStringLiteral("Dokument"), QString::fromUtf8("Trüki") });
    EXPECT_EQ(printer.copies, (std::vector<int> { 1 }));
    for (QMenu *menu : { window->mnuTrykiAlt, window->mnuEelvaadeAlt, window->mnuPDFAlt, window->mnuSaadaAlt,
             window->mnuSalvSaadaAlt }) {
        EXPECT_TRUE(menu->menuAction()->isVisible()) << menu->title().toStdString();
        // An ASSERT because the next line reads the first action, which an empty menu would not
        // have.
        ASSERT_EQ(menu->actions().size(), 1);
        EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("Kassaorder EN"));
    }
    norvic.boxes().answer(QStringLiteral("OK"));
    road::windowMenu(*window,
        { QStringLiteral("Dokument"), QString::fromUtf8("Trüki: alternatiivid"),
            QStringLiteral("Kassaorder EN") });
    // The list keeps the first print, so the alternative form adds a second entry of one copy.
    EXPECT_EQ(printer.copies, (std::vector<int> { 1, 1 }));
    // Back to 0 and not the entry's own 9902: picking an alternative holds for that one print and
    // does not carry over to the preview and the PDF that follow.
    EXPECT_EQ(window->AltPrintFormId(), 0);
    // Stays empty if no preview ever opens, so the comparison after the menu call also catches a
    // missing window.
    QString previewClass;
    norvic.boxes().handle([&](QWidget &preview) {
        previewClass = QString::fromLatin1(preview.metaObject()->className());
        road::click(preview, QStringLiteral("Sulge"));
    });
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Eelvaade") });
    EXPECT_EQ(previewClass, QStringLiteral("report::PreviewWindow"));

    testsupport::TempDir folder;
    const QString pdf = folder.filePath(QStringLiteral("kassa.pdf"));
    // The saved file is read back as text, which checks what the form really prints: its title,
    // the partner, the desk and the amount with two decimals.
    const QString text = road::savedPdfText(*window, norvic.boxes(), pdf);
    ASSERT_FALSE(text.isEmpty());
    for (const QString &expected : { QStringLiteral("Kassa sissetulek"), partner[0][0].toString(),
             QStringLiteral("Poe kassa"), QStringLiteral("25,50 EUR") })
        EXPECT_TRUE(text.contains(expected)) << expected.toStdString() << "\n" << text.toStdString();
    // An export that cannot write claims no file and leaves none.
    const QString missing = folder.filePath(QStringLiteral("puudub/kassa.pdf"));
    // Starts as true so that only a refusal can change it. Returning false and throwing both count
    // as one; the folder "puudub" is never created, so the file has nowhere to go.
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

// A customer pays an invoice at the till with its reference number: the
// receipt settles that invoice on his receivable.
TEST(NorvicRoad, ACashReceiptWithAnInvoicesReferenceNumberPaysThatInvoice)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rdokroad::TMadeCashDocs made(norvic);
    // One of his invoices of the autumn; the references of his own
    // reference number and of the declaration months' invoices start with 2.
    const auto invoice = norvic.companyRows(QStringLiteral(
        "SELECT FIRST 1 A.ARVE_ID, TRIM(A.KLIENDI_VIIDE), A.ALLKONTO_NR FROM ARVE A JOIN PARTNER P "
        "ON P.PART_ID = A.PART_ID WHERE P.KOOD = '1001' AND A.KLIENDI_VIIDE IS NOT NULL AND "
        "A.NIMI NOT CONTAINING '-2' ORDER BY A.ARVE_ID DESC"));
    // The query takes at most one invoice; without one there is no reference number to type and
    // the rows read below would not exist.
    ASSERT_EQ(invoice.size(), 1);
    TfmRDokMDI *window = rdokroad::newReceipt(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    typeInto(*window, QStringLiteral("Partner"), QStringLiteral("1001"));
    norvic.boxes().answer(QStringLiteral("OK"));
    road::clickInto(*window, QStringLiteral("Sihtkassa"));
    road::press(Qt::Key_O, Qt::AltModifier);
    road::settle(20);
    typeInto(*window, QStringLiteral("Summa"), QStringLiteral("40"));
    // The reference number is the only thing on the form that points to the invoice: partner and
    // desk are filled in as on any other receipt.
    typeInto(*window, QStringLiteral("Viitenumber"), invoice[0][1].toString());
    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
    const auto rows = norvic.companyRows(QStringLiteral(
        "SELECT R.ALLKONTO_NR, R.ARVE_ID, R.K_SUM FROM R_DOK D JOIN KANDE_READ R ON R.HEAD_ID = "
        "D.KANDE_HEAD_ID WHERE D.R_DOK_HEAD_ID = %1 AND R.KONTO_NR = '1200'")
                                             .arg(window->HeadId()));
    // Exactly one row on the receivable account means the 40 was not split over several invoices.
    // That row must carry the invoice's own sub-account and id.
    ASSERT_EQ(rows.size(), 1) << seen(norvic).toStdString();
    EXPECT_EQ(rows[0][0].toInt(), invoice[0][2].toInt());
    EXPECT_EQ(rows[0][1].toInt(), invoice[0][0].toInt());
    EXPECT_DOUBLE_EQ(rows[0][2].toDouble(), 40);
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

TEST(NorvicRoad, ACashPaymentTakesItsDeskFromTheListIsConfirmedChangedBackAndDeleted)
{
    road::Norvic norvic;
    norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    rdokroad::TMadeCashDocs made(norvic);
    TfmRDokMDI *window = rdokroad::newPayment(norvic);
    ASSERT_TRUE(window) << seen(norvic).toStdString();
    // The mirror of the receipt: money leaves a desk, so the source is shown and the target
    // hidden.
    EXPECT_FALSE(window->pnMeieKassa->isHidden());
    EXPECT_TRUE(window->pnSihtKassa->isHidden());

    typeInto(*window, QStringLiteral("Partner"), QStringLiteral("1002"));
    QStringList offered;
    // The handler runs while the list is open and copies the names out before closing it. With no
    // grid the list is still closed, and the empty result fails the comparison below.
    norvic.boxes().handle([&](QWidget &list) {
        road::settle(20);
        if (QAbstractItemView *grid = road::firstView(list))
            offered = road::column(*grid, QStringLiteral("Nimi"));
        road::click(list, QStringLiteral("OK"));
    });
    // Opened with the button here, where the receipt test uses Alt+O, so both ways into the list
    // are exercised.
    window->btOtsiLahteKassa->click();
    road::settle(20);
    EXPECT_EQ(offered, QStringList { QStringLiteral("Poe kassa") });
    EXPECT_EQ(window->dblbLahteKassaNimi->text(), QStringLiteral("Poe kassa"));
    typeInto(*window, QStringLiteral("Summa"), QStringLiteral("12.40"));

    road::click(*window, QStringLiteral("Sobib"));
    road::settle(20);
    // The id of the confirmed version, kept because the window moves to another id while a change
    // is open.
    const int first = window->HeadId();
    ASSERT_EQ(window->DocState(), 0) << seen(norvic).toStdString();
    EXPECT_EQ(entryRows(norvic, first),
        (QStringList { QStringLiteral("6000 12.40 0.00"), QStringLiteral("1000 0.00 12.40") }))
        << seen(norvic).toStdString();

    // A change is a second version; dropping it gives the first back.
    road::click(*window, QStringLiteral("Muuda"));
    road::settle(20);
    // The change has an id of its own and cannot itself be changed again until it is confirmed or
    // dropped.
    EXPECT_EQ(window->DocState(), 3);
    EXPECT_NE(window->HeadId(), first);
    EXPECT_FALSE(window->btMuuda->isEnabled());
    road::click(*window, QString::fromUtf8("Tühista"));
    road::settle(20);
    EXPECT_EQ(window->HeadId(), first);
    EXPECT_EQ(window->DocState(), 0);

    // Deleting closes the window and may destroy it. The guarded pointer turns null in that case,
    // so after the menu call only it is used, never the plain one.
    QPointer<TfmRDokMDI> watched(window);
    norvic.boxes().answer(QStringLiteral("Jah"));
    road::windowMenu(*window, { QStringLiteral("Dokument"), QStringLiteral("Kustuta") });
    EXPECT_TRUE(road::waitFor([&] { return watched.isNull() || !watched->isVisible(); }));
    // Deleting keeps the row and marks it with state 2, so the query must still find exactly one
    // row.
    EXPECT_EQ(
        norvic.companyRows(QStringLiteral("SELECT STATE FROM R_DOK WHERE R_DOK_HEAD_ID = %1").arg(first)),
        (QList<QVariantList> { { 2 } }));
    EXPECT_EQ(norvic.boxes().pending(), 0) << seen(norvic).toStdString();
}

} // namespace norvicroad::rdokwinroad
