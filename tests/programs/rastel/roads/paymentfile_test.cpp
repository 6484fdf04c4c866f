// The road of a user who pays a supplier: the payables report from the
// reports menu, a supplier's open invoice taken into the payment-file window
// and saved as an ISO 20022 credit transfer that the bank's schema takes.

#include "common/dbcore/maindata.h"
#include "common/payments/paymentfilewindow.h"
#include "common/payments/sepaschema.h"
#include "common/shell/datasetfun.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/debtsreport.h"
#include "common/subledger/subledgerdata.h"
#include "common/subledger/subrefs.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "programs/rastel/mainwin/fmain.h"
#include "tests/support/paymentxml.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemView>
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFileInfo>
#include <QGroupBox>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>
#include <libxml/xmlschemas.h>

namespace
{

using road::Rastel;

// The reasons the schema gives against a document; empty when it is valid.
QString SchemaErrors(const QString &schemaFile, const QByteArray &xml)
{
    // Must outlive the validation context below, because the error callback appends to it through
    // a raw pointer.
    QString errors;
    xmlSchemaParserCtxtPtr parser = xmlSchemaNewParserCtxt(schemaFile.toUtf8().constData());
    xmlSchemaPtr schema = parser ? xmlSchemaParse(parser) : nullptr;
    // XML_PARSE_NONET keeps libxml2 from fetching anything over the network while it reads. Text
    // that is not well-formed gives a null document.
    xmlDocPtr doc = xmlReadMemory(xml.constData(), int(xml.size()), nullptr, nullptr, XML_PARSE_NONET);
    // Broken input has to return a text here. An empty result means valid, so a file that could
    // not even be parsed would otherwise pass the check.
    if (!schema || !doc) {
        errors = QStringLiteral("schema or document unreadable");
    } else {
        xmlSchemaValidCtxtPtr check = xmlSchemaNewValidCtxt(schema);
        // libxml2 takes a plain C function pointer, so the lambda captures nothing and gets the
        // string through the user-data argument. Several errors are joined one after another into
        // the same string.
        xmlSchemaSetValidStructuredErrors(
            check,
            [](void *out, xmlErrorPtr error) {
                *static_cast<QString *>(out) += QString::fromUtf8(error->message);
            },
            &errors);
        // The result is 0 for a valid document, positive for a schema error and -1 for an internal
        // failure. The fallback text covers a failure that came without any message, which would
        // otherwise look like a valid file.
        if (xmlSchemaValidateDoc(check, doc) != 0 && errors.isEmpty()) errors = QStringLiteral("invalid");
        xmlSchemaFreeValidCtxt(check);
    }
    // Reached on both branches, so each pointer may be null. The validation context works on the
    // schema and has therefore been freed before it.
    if (doc) xmlFreeDoc(doc);
    if (schema) xmlSchemaFree(schema);
    if (parser) xmlSchemaFreeParserCtxt(parser);
    return errors;
}

// Follows one debt from the report row to the written XML. The reference, supplier, IBAN and sum
// are read before the payment window opens and compared with what the window and the file hold
// afterwards.
TEST(RastelRoad, ASupplierInvoiceFromThePayablesReportIntoAPaymentFile)
{
    Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    // The schema the programs ship beside themselves, from the source tree.
    UseSourceTreeSepaSchema();
    // A failed ASSERT returns from the test at once, so the schema setting is put back by a guard
    // and not by a last statement. Otherwise later tests in the same process would inherit the
    // path.
    const auto schemaBack = qScopeGuard([] { payments::SetSepaSchemaFile(QString()); });
    rastel.boxes().clearSeen();

    // Today's open items, one row each, references apart.
    rastel.boxes().answer(QStringLiteral("Ok"), [](QWidget &box) {
        // The cast to a reference throws std::bad_cast if some other box comes up first, so the
        // filter values cannot land in the wrong dialog. The answer is queued before the menu call
        // because the box appears during that call.
        auto &d = dynamic_cast<TfmDebKredVolgAruPar &>(box);
        d.ed_P_KUUP_LOPP->clear();
        TfmDebKredVolgAruPar::SetGroupIndex(d.rgrGrupeeri, 0);
        d.cbSEO_ARVE_ID->setChecked(true);
        d.cbKANDEREAD_ERALDI->setChecked(false);
        d.edKontod->clear();
        d.edALLKONTO_NR->clear();
        d.edLEPING_ID->clear();
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Hankijatele võlad ja ettemaksud") });
    auto *report = rastel.active<TfmDebKredVolgEtteAru>();
    ASSERT_NE(report, nullptr) << rastel.boxes().seenTexts().join('\n').toStdString();
    // Exactly one box since clearSeen above, the filter. A second one, such as a warning, fails
    // here with its text.
    EXPECT_EQ(rastel.boxes().seen().size(), 1) << rastel.boxes().seenTexts().join('\n').toStdString();

    // A home supplier's open invoice with a payment reference.
    db::MemTable &items = *report->tamAruRead;
    ASSERT_GT(items.RecordCount(), 0);
    QString reference, supplier;
    double debt = 0;
    // The break leaves the table standing on the matching row, and the PART_ID lookup and the drag
    // below both depend on that position. With debts of -20, 0 and 150, all with a reference and a
    // bank account, the loop stops at the third row with debt 150.
    for (items.First(); !items.Eof(); items.Next()) {
        debt = items.FieldByName(QStringLiteral("DOK_VOLG"))->AsFloat();
        reference = items.FieldByName(QStringLiteral("VIITENUMBER"))->AsString().trimmed();
        const QString bank = items.FieldByName(QStringLiteral("PART_PANGAKONTO"))->AsString();
        if (debt > 0 && !reference.isEmpty() && !bank.isEmpty()) {
            // Set only on a match, so an empty supplier after the loop means that no row
            // qualified. The debt and reference cannot show this, since they are overwritten on
            // each row.
            supplier = items.FieldByName(QStringLiteral("PART_NIMI"))->AsString().trimmed();
            break;
        }
    }
    ASSERT_FALSE(supplier.isEmpty()) << "no open supplier invoice in the demo";
    // The account with the highest POHIKONTO comes first, and the file is expected to pay to that
    // one. A supplier without accounts would give an empty list, on which first() may not be
    // called.
    const QList<QVariantList> iban = rastel.companyRows(
        QStringLiteral("SELECT B.IBAN FROM PART_PANGAKONTOD B WHERE B.PART_ID = %1 ORDER BY B.POHIKONTO DESC")
            .arg(items.FieldByName(QStringLiteral("PART_ID"))->AsInteger()));
    ASSERT_FALSE(iban.isEmpty());

    // "Maksefaili koostamine" of the report's document menu.
    ASSERT_TRUE(report->mnuLooMakseFail->isVisible());
    report->mnuLooMakseFail->trigger();
    road::settle();
    auto *payment = rastel.active<TfmMakseFailiKoostamine>();
    ASSERT_NE(payment, nullptr) << rastel.boxes().seenTexts().join('\n').toStdString();
    QTemporaryDir files;
    ASSERT_TRUE(files.isValid());
    // Sends the output to a fresh temporary directory instead of the company's own folder. The
    // directory starts empty, so the file count after saving needs no earlier listing, and it is
    // deleted when the test ends.
    payment->FilePlace = TMakseKorrPlace { files.path(), QStringLiteral("DEMO1") };

    // The row dropped on the payment window as the drag carries it.
    const std::unique_ptr<QMimeData> mime
        = subledger::DraggedDebtsMimeData(report->DragPayload(report->DBGrid1));
    // Drop events start out ignored, so isAccepted() is true only if a handler accepted the drag.
    // The enter has to come before the drop, because QApplication hands a drop to the widget that
    // accepted the enter. Both events keep a bare pointer to the mime data, which the unique_ptr
    // holds until after they are sent.
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(payment, &enter);
    ASSERT_TRUE(enter.isAccepted());
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(payment, &drop);
    ASSERT_EQ(payment->tamPartnerid.RecordCount(), 1);
    // The whole open debt of the dropped row is proposed for payment. For a row with a debt of 150
    // the total must be 150, with only floating-point rounding allowed for.
    EXPECT_DOUBLE_EQ(payment->TotalToPay(), debt);

    // The company's own account, ISO XML, tomorrow's value date, then "Salvesta": the first file
    // number as offered, and the message where the file went.
    payment->dblcbOmaPangaKonto->setKeyValue(1);
    // The account is set from code by its key, so the click handler is called by hand in place of
    // the user's click.
    payment->dblcbOmaPangaKontoClick();
    payment->cbFormaadiValik->setCurrentIndex(payment->cbFormaadiValik->findText(QStringLiteral("ISO_XML")));
    // Taken once, so that the typed date and the expected one agree even if midnight passes during
    // the test. On 30.04.2026 the field gets 01.05.2026 and the XML must hold 2026-05-01.
    const QDate valueDate = QDate::currentDate().addDays(1);
    payment->edMakseVaartusPaev->setText(valueDate.toString(QStringLiteral("dd.MM.yyyy")));
    rastel.boxes().clearSeen();
    // One handler for the file-number box and one for the closing message. They are queued before
    // the click, and pending() falls to 0 only when both have been used.
    rastel.boxes().handle([](QWidget &box) { static_cast<QDialog &>(box).accept(); });
    rastel.boxes().handle([](QWidget &box) { static_cast<QDialog &>(box).accept(); });
    QTest::mouseClick(static_cast<QPushButton *>(payment->btMakseKorrGen), Qt::LeftButton);
    road::waitFor([&] { return rastel.boxes().pending() == 0; }, 5000);
    const QStringList seen = rastel.boxes().seenTexts();
    // last() on an empty list is undefined, so the list is checked first.
    ASSERT_FALSE(seen.isEmpty());
    EXPECT_TRUE(seen.last().contains(QStringLiteral("salvestatud faili"))) << seen.join('\n').toStdString();

    const QStringList written = QDir(files.path()).entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1) << seen.join('\n').toStdString();
    const QByteArray xml = testsupport::readAll(files.filePath(written.first()));
    // Comparing with an empty string, instead of testing for emptiness, makes a failure print the
    // schema's messages.
    EXPECT_EQ(SchemaErrors(payments::SepaSchemaFile(), xml), QString());
    EXPECT_TRUE(xml.contains(("<Ref>" + reference + "</Ref>").toUtf8())) << xml.toStdString();
    EXPECT_TRUE(xml.contains(("<IBAN>" + iban.first().first().toString().trimmed() + "</IBAN>").toUtf8()));
    EXPECT_TRUE(
        xml.contains(("<ReqdExctnDt>" + valueDate.toString(Qt::ISODate) + "</ReqdExctnDt>").toUtf8()));
    EXPECT_TRUE(xml.contains(("<Nm>" + supplier + "</Nm>").toUtf8())) << xml.toStdString();
}

// The payment file is put together beside the report it takes rows from:
// opened from a maximised report, both stand side by side. "Salvesta"
// without an own account says so and keeps the value date typed; the
// own-account chooser opens on no account until one is chosen.
TEST(RastelRoad, ThePaymentFileWindowOpensBesideItsReportAndKeepsWhatWasTyped)
{
    Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    road::Boxes &boxes = rastel.boxes();
    boxes.answer(QStringLiteral("Ok"), [](QWidget &box) {
        auto &d = dynamic_cast<TfmDebKredVolgAruPar &>(box);
        d.ed_P_KUUP_LOPP->clear();
        TfmDebKredVolgAruPar::SetGroupIndex(d.rgrGrupeeri, 0);
        d.edKontod->clear();
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Hankijatele võlad ja ettemaksud") });
    auto *report = rastel.active<TfmDebKredVolgEtteAru>();
    ASSERT_NE(report, nullptr) << boxes.seenTexts().join('\n').toStdString();
    road::maximise(*report);
    // Without this precondition the later check that the report is no longer maximised would also
    // pass if it never had been.
    ASSERT_TRUE(report->FrameWindow()->isMaximized());

    road::windowMenu(*report, { QStringLiteral("Dokument"), QStringLiteral("Maksefaili koostamine") });
    road::settle();
    auto *payment = rastel.active<TfmMakseFailiKoostamine>();
    ASSERT_NE(payment, nullptr) << boxes.seenTexts().join('\n').toStdString();
    QWidget *reportFrame = report->FrameWindow();
    QWidget *paymentFrame = payment->FrameWindow();
    EXPECT_FALSE(reportFrame->isMaximized());
    EXPECT_FALSE(paymentFrame->isMaximized());
    EXPECT_TRUE(reportFrame->isVisible());
    // Edges that touch do not count as an overlap. A report at x 0 with width 600 covers 0 to 599,
    // so a payment window starting at 600 stands beside it. The printed positions show which of
    // the two strayed.
    EXPECT_FALSE(reportFrame->geometry().intersects(paymentFrame->geometry()))
        << "report " << reportFrame->geometry().x() << "+" << reportFrame->geometry().width() << ", payment "
        << paymentFrame->geometry().x() << "+" << paymentFrame->geometry().width();

    const QString valueDate = QDate::currentDate().addDays(3).toString(QStringLiteral("dd.MM.yyyy"));
    road::clickInto(*payment, QStringLiteral("Makse väärtuspäev"));
    road::type(valueDate);
    boxes.clearSeen();
    // A single handler is enough, because the save is refused for the missing account before any
    // file number is asked.
    boxes.handle([](QWidget &box) { static_cast<QDialog &>(box).accept(); });
    road::click(*payment, QStringLiteral("Salvesta"));
    road::waitFor([&] { return boxes.pending() == 0; }, 5000);
    ASSERT_FALSE(boxes.seenTexts().isEmpty());
    EXPECT_TRUE(boxes.seen().last().text.contains(QStringLiteral("Meie pangakonto määramata")))
        << boxes.seenTexts().join('\n').toStdString();
    // The refusal must leave the typed field alone, so the text is compared exactly as it was
    // entered.
    EXPECT_EQ(payment->edMakseVaartusPaev->text(), valueDate);

    // Nothing chosen: the chooser's list opens on no account.
    payment->dblcbOmaPangaKonto->showPopup();
    EXPECT_FALSE(payment->dblcbOmaPangaKonto->view()->currentIndex().isValid());
    payment->dblcbOmaPangaKonto->hidePopup();
    EXPECT_EQ(payment->windowTitle(), QStringLiteral("Maksefaili koostamine"));
}

// The company documents folder, typed into the preferences as the user sets
// it: "Süsteem" → "Eelistused", page "Üldist".
void setDocumentsFolder(Rastel &rastel, const QString &folder)
{
    rastel.boxes().handle([folder](QWidget &preferences) {
        // The work is put off to the dialog's own event loop, so the handler returns before the
        // page is changed. The folder is captured by value because the lambda runs later, and
        // passing the dialog as context drops the call if the dialog is destroyed first.
        QTimer::singleShot(0, &preferences, [&preferences, folder] {
            road::showTab(preferences, QStringLiteral("Üldist"));
            road::clickInto(
                preferences, QStringLiteral("Aktiivse firma dokumentide kataloog (kui erineb üldisest)"));
            // Typing adds to what the field holds, so the old path is removed first. With an empty
            // folder nothing is typed afterwards and the setting ends up blank.
            if (auto *edit = qobject_cast<QLineEdit *>(road::focused())) edit->clear();
            road::type(folder);
            road::click(preferences, QStringLiteral("OK"));
        });
    });
    rastel.menu({ QStringLiteral("Süsteem"), QStringLiteral("Eelistused") });
    road::settle(50);
}

// The demo gives its company a documents folder. A bookkeeper who has
// cleared it: the value date typed first stays through the drop, the first
// "Salvesta" is refused in an error box that says where the folder is set,
// and once it is set the file is written there with that value date.
TEST(RastelRoad, APaymentFileKeepsItsValueDateAndSaysWhereTheDocumentsFolderIsSet)
{
    Rastel rastel;
    rastel.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
    ASSERT_NE(dmMainData, nullptr);
    // Kept for the end of the test, where the same folder is written back into the preferences.
    const QString demoFolder = dmMainData->GetCompanyDocDir(false);
    ASSERT_FALSE(demoFolder.isEmpty());
    EXPECT_TRUE(QFileInfo(demoFolder).isDir()) << demoFolder.toStdString();
    setDocumentsFolder(rastel, QString());
    // Proves that the preferences dialog really cleared the setting. If it had not, the refusal
    // tested below could not occur.
    ASSERT_EQ(dmMainData->GetCompanyDocDir(false), QString());
    // The schema the programs ship beside themselves, from the source tree.
    UseSourceTreeSepaSchema();
    const auto schemaBack = qScopeGuard([] { payments::SetSepaSchemaFile(QString()); });
    road::Boxes &boxes = rastel.boxes();
    boxes.answer(QStringLiteral("Ok"), [](QWidget &box) {
        auto &d = dynamic_cast<TfmDebKredVolgAruPar &>(box);
        d.ed_P_KUUP_LOPP->clear();
        TfmDebKredVolgAruPar::SetGroupIndex(d.rgrGrupeeri, 0);
        d.cbSEO_ARVE_ID->setChecked(true);
        d.cbKANDEREAD_ERALDI->setChecked(false);
        d.edKontod->clear();
        d.edALLKONTO_NR->clear();
        d.edLEPING_ID->clear();
    });
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Hankijatele võlad ja ettemaksud") });
    auto *report = rastel.active<TfmDebKredVolgEtteAru>();
    ASSERT_NE(report, nullptr) << boxes.seenTexts().join('\n').toStdString();
    db::MemTable &items = *report->tamAruRead;
    QString reference;
    for (items.First(); !items.Eof(); items.Next()) {
        reference = items.FieldByName(QStringLiteral("VIITENUMBER"))->AsString().trimmed();
        if (items.FieldByName(QStringLiteral("DOK_VOLG"))->AsFloat() > 0 && !reference.isEmpty()
            && !items.FieldByName(QStringLiteral("PART_PANGAKONTO"))->AsString().isEmpty())
            break;
    }
    // A break leaves Eof() false, and running past the last row makes it true, so this alone tells
    // whether a row matched. The table again stays on that row for the drag.
    ASSERT_FALSE(items.Eof()) << "no open supplier invoice in the demo";

    road::windowMenu(*report, { QStringLiteral("Dokument"), QStringLiteral("Maksefaili koostamine") });
    road::settle();
    auto *payment = rastel.active<TfmMakseFailiKoostamine>();
    ASSERT_NE(payment, nullptr) << boxes.seenTexts().join('\n').toStdString();

    // The value date first, then the supplier's invoice dropped on the window.
    const QString valueDate = QDate::currentDate().addDays(2).toString(QStringLiteral("dd.MM.yyyy"));
    // Typed before the drop on purpose: the check after the drop shows that taking in a row does
    // not replace a date already entered.
    road::clickInto(*payment, QStringLiteral("Makse väärtuspäev"));
    road::type(valueDate);
    const std::unique_ptr<QMimeData> mime
        = subledger::DraggedDebtsMimeData(report->DragPayload(report->DBGrid1));
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    // Aimed at the grid's viewport, the widget that lies under the mouse in an item view, whereas
    // the first test sends its events to the window itself.
    QCoreApplication::sendEvent(payment->grPartnerid->viewport(), &enter);
    QDropEvent drop(QPointF(5, 5), Qt::CopyAction, mime.get(), Qt::LeftButton, Qt::NoModifier);
    QCoreApplication::sendEvent(payment->grPartnerid->viewport(), &drop);
    road::settle();
    ASSERT_EQ(payment->tamPartnerid.RecordCount(), 1) << boxes.seenTexts().join('\n').toStdString();
    EXPECT_EQ(payment->edMakseVaartusPaev->text(), valueDate);

    // The own account and the XML format.
    road::clickInto(*payment, QStringLiteral("Meie pangakonto"));
    road::press(Qt::Key_Down);
    payment->cbFormaadiValik->setCurrentIndex(payment->cbFormaadiValik->findText(QStringLiteral("ISO_XML")));
    // findText() gives -1 for a missing entry, which would leave the box without a selection. This
    // catches it before the save.
    ASSERT_EQ(payment->cbFormaadiValik->currentText(), QStringLiteral("ISO_XML"));

    // No documents folder yet: the number is asked, then the error.
    const QString nextNumber
        = rastel.companyRows(QStringLiteral("SELECT GEN_ID(MK_EXP_VM_DOK_NR_GEN, 0) FROM RDB$DATABASE"))
              .first()
              .first()
              .toString();
    // Starts as NoIcon, so the check for Critical also fails when the box was not a QMessageBox.
    QMessageBox::Icon icon = QMessageBox::NoIcon;
    boxes.clearSeen();
    boxes.handle([](QWidget &box) { static_cast<QDialog &>(box).accept(); });
    // Handlers are used in the order queued: the first accepts the number box, this one takes the
    // error box and notes its icon before closing it.
    boxes.handle([&icon](QWidget &box) {
        if (auto *m = qobject_cast<QMessageBox *>(&box)) icon = m->icon();
        road::click(box, QStringLiteral("OK"));
    });
    road::click(*payment, QStringLiteral("Salvesta"));
    road::waitFor([&] { return boxes.pending() == 0; }, 5000);
    ASSERT_FALSE(boxes.seenTexts().isEmpty());
    // Carriage returns are removed so that the text compares equal whether its lines break with CR
    // LF or with LF alone.
    EXPECT_EQ(QString(boxes.seen().last().text).remove(QLatin1Char('\r')),
        QStringLiteral("Viga: Firmadokumentide kataloog määramata!\n\n"
                       "Firmadokumentide kataloogi saab määrata menüüs Süsteem → Eelistused, lehel „Üldist“: "
                       "„Aktiivse firma dokumentide kataloog (kui erineb üldisest)“ või „Üldine "
                       "firmadokumentide juurkataloog“."));
    EXPECT_EQ(icon, QMessageBox::Critical);
    // The number taken for the file is given back.
    EXPECT_EQ(rastel.companyRows(QStringLiteral("SELECT GEN_ID(MK_EXP_VM_DOK_NR_GEN, 0) FROM RDB$DATABASE"))
                  .first()
                  .first()
                  .toString(),
        nextNumber);

    // The folder set where the box says, the file is written into it.
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    setDocumentsFolder(rastel, folder.path());
    boxes.clearSeen();
    // Three boxes are expected in this order: the file number, the question about creating the
    // folder, and the closing message. The temporary directory is new, so the subfolder does not
    // exist yet.
    boxes.handle([](QWidget &box) { static_cast<QDialog &>(box).accept(); });
    boxes.answer(QStringLiteral("OK")); // the payments' folder is made
    boxes.handle([&icon](QWidget &box) {
        if (auto *m = qobject_cast<QMessageBox *>(&box)) icon = m->icon();
        road::click(box, QStringLiteral("OK"));
    });
    // The same window is used again without refilling it, so the row, account, format and date
    // must all have survived the refusal.
    road::click(*payment, QStringLiteral("Salvesta"));
    road::waitFor([&] { return boxes.pending() == 0; }, 5000);
    EXPECT_EQ(boxes.pending(), 0) << boxes.seenTexts().join('\n').toStdString();
    EXPECT_TRUE(boxes.seen().last().text.contains(QStringLiteral("salvestatud faili")))
        << boxes.seenTexts().join('\n').toStdString();
    // The variable still holds Critical from the refused save, so Information can only come from
    // the new message.
    EXPECT_EQ(icon, QMessageBox::Information) << boxes.seen().last().text.toStdString();
    const QDir payments(folder.filePath(QStringLiteral("Maksekorr")));
    const QStringList written = payments.entryList(QDir::Files);
    ASSERT_EQ(written.size(), 1) << boxes.seenTexts().join('\n').toStdString();
    const QByteArray xml = testsupport::readAll(payments.filePath(written.first()));
    // The date was kept as typed text and is parsed back before it is compared: 03.05.2026 becomes
    // 2026-05-03.
    EXPECT_TRUE(xml.contains(("<ReqdExctnDt>"
        + QDate::fromString(valueDate, QStringLiteral("dd.MM.yyyy")).toString(Qt::ISODate) + "</ReqdExctnDt>")
                                 .toUtf8()))
        << xml.toStdString();
    EXPECT_TRUE(xml.contains(("<Ref>" + reference + "</Ref>").toUtf8())) << xml.toStdString();

    // The company's settings as they were, for the roads after this one.
    setDocumentsFolder(rastel, demoFolder);
    // The temporary folder disappears with this test, so a setting still pointing at it would
    // leave later tests with a missing directory.
    EXPECT_EQ(dmMainData->GetCompanyDocDir(false), demoFolder);
}

TEST(RastelRoad, TheSubledgerByReferencesAndTheReceivablesOpenFromTheMenus)
{
    Rastel rastel;
    rastel.start(QStringLiteral("ADMIN"), QStringLiteral("DEMO1"));
    rastel.boxes().clearSeen();

    // The period is fixed instead of taken from today, so the rows found do not depend on the day
    // the test runs.
    rastel.boxes().answer(QStringLiteral("OK"), [](QWidget &box) {
        auto &f = dynamic_cast<TfmOMResFil &>(box);
        f.edP_KUUP_ALG->setText(QStringLiteral("01.09.2026"));
        f.ed_P_KUUP_LOPP->setText(QStringLiteral("31.12.2026"));
        f.edP_KONTO_ALG->setText(QStringLiteral("2010"));
        f.cbArvedEraldi->setChecked(true);
    });
    rastel.menu(
        { QStringLiteral("Aruanded"), QStringLiteral("Teised reskontrod"), QStringLiteral("Ostureskontro") });
    auto *subledger = rastel.active<TfmOMResRef>();
    ASSERT_NE(subledger, nullptr) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_GT(subledger->DataModule()->quAruPais.RecordCount(), 0);

    // Accepted without changing any field, so the receivables open with the filter's own defaults.
    // The window has the same type as the payables report, and only the menu entry tells them
    // apart.
    rastel.boxes().answer(QStringLiteral("Ok"));
    rastel.menu({ QStringLiteral("Aruanded"), QStringLiteral("Klientide võlad ja ettemaksud") });
    auto *receivables = rastel.active<TfmDebKredVolgEtteAru>();
    ASSERT_NE(receivables, nullptr) << rastel.boxes().seenTexts().join('\n').toStdString();
    EXPECT_GT(receivables->tamAruRead->RecordCount(), 0);
    // The two filters and nothing else.
    EXPECT_EQ(rastel.boxes().seen().size(), 2) << rastel.boxes().seenTexts().join('\n').toStdString();
}

} // namespace
