/*
 * Drives the print form designer against a company and the common database and compares stored
 * forms byte for byte. makeCompanies() stores forms built by receiptForm() under fixed ids; tests
 * open them with loaded(), edit through the designer's actions and panel, and read rows back with
 * stored(). Tests that save a form back write to ids of their own, so that others can still
 * compare a row with a new receiptForm() of the same name. Questions and dialogs are answered from
 * boxes, where answers are queued before the action that needs them.
 */
#include "common/designers/descchoosers.h"
#include "common/designers/printdesigner.h"
#include "common/printdata/descstorage.h"
#include "common/printdata/docprinterdata.h"
#include "platform/db/memtable.h"
#include "platform/db/params.h"
#include "platform/report/formdef.h"
#include "platform/rtl/formatsettings.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QLineEdit>
#include <QProcess>
#include <QScopeGuard>
#include <QSpinBox>
#include <QStandardPaths>
#include <QTest>
#include <QTreeWidget>

namespace printdesignertest
{

// The cash receipt of the company: a title and the company's name.
QByteArray receiptForm(const QString &name)
{
    // Tests call this again and compare the bytes with a stored row to show that nothing was
    // written, so the same name must always give the same result.
    report::FormDefinition form;
    report::FormBand detail;
    detail.Name = QStringLiteral("QRBand1");
    detail.Type = report::BandType::Detail;
    detail.Height = 120;
    report::FormItem title;
    title.Name = QStringLiteral("lbPealkiri");
    title.Caption = QStringLiteral("Kassa sissetulekuorder");
    // The order of the items matters: the title becomes { 0, 0 } and the company field { 0, 1 },
    // and the tests select them by these pairs of band and item.
    detail.Items.push_back(title);
    report::FormItem company;
    company.Name = QStringLiteral("dbFirma");
    // Prints a field of a dataset instead of a fixed caption; for this company the text comes out
    // as "Trükiabi OÜ".
    company.Kind = report::FormItemKind::DBText;
    company.DataSet = QStringLiteral("OMA_FIRMA");
    company.DataField = QStringLiteral("FIR_KOGUNIMI");
    company.Top = 20;
    company.Width = 300;
    detail.Items.push_back(company);
    form.Bands.push_back(detail);
    // The name travels inside the form, beside the VORM_NIMI column of its row, so a form read
    // from a file still has one.
    form.UserData = { name };
    return form.Save();
}

// Turns the form into a quoted SQL literal, so that its text can stand directly in an INSERT
// statement.
QString formLiteral(const QString &name)
{
    return db::QuoteLiteral(QString::fromUtf8(receiptForm(name)));
}

// Loads the form into the report of data, lays out its pages and collects their texts page by
// page. Comparing two results shows whether two forms print the same. The caller opens the
// document with OpenData() first when fields of it are to be printed.
QStringList printedTexts(TfmBaasPrinterData &data, const QByteArray &stored)
{
    data.ReportPrinterDialog1->LoadFromBytes(stored);
    report::Report &r = *data.ReportPrinterDialog1->Report();
    r.Prepare();
    QStringList out;
    for (int i = 0; i < r.PageCount(); ++i)
        for (const report::TextRecord &t : r.Page(i).Texts)
            out << t.Text;
    return out;
}

// Fixture with one company, its document and its forms, and the dialog script. Tests start without
// the administrator right, so saving to the common database is refused.
class PrintDesigner : public companytest::CompanySuite<PrintDesigner>
{
public:
    // Sets up what the forms print from and what they are stored as. Document 10 names partner 1,
    // Kask OÜ, and the kind SISSE uses form 701 with TRYKIVORM_OMA 1, meaning the common database.
    // The forms are of class 1 except the letter form 651.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PDS"),
            .file = QStringLiteral("pds.fdb"),
            .row = QStringLiteral("NIMI = 'Trükiabi', OMVORM = 'OÜ'"),
            .seed = {
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, OMVORM, FULL_NAME) VALUES (1, 'KASK', 'Kask', "
                "'OÜ', 'Kask OÜ')",
                "INSERT INTO OMA_KASSAD (KASSA_ID, KASSA_NIMI) VALUES (1, 'Peakassa')",
                "UPDATE OR INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro') MATCHING (VAL_KOOD)",
                "INSERT INTO R_DOK (R_DOK_HEAD_ID, DOK_NR, DOK_KUUP, PART_ID, LAHTE_KASSA, SIHT_KASSA, "
                "VAL_KOOD, SUMMA,"
                " MADE_BY) VALUES (10, 5, '2024-03-05', 1, 1, 1, 'EUR', 12.5, 'ADMIN')",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TRYKIVORM_ID, TRYKIVORM_OMA)"
                " VALUES ('SISSE', 'Sissemakse', 701, 1)",
            } });
        // The same form under several ids lets one test save its own without changing what another
        // compares.
        for (int id : { 601, 611, 612, 613, 614, 621, 631, 632, 641 })
            companySql(
                QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                               "(%1, 1, 'Kassaorder', %2)")
                    .arg(id)
                    .arg(formLiteral(QStringLiteral("Kassaorder"))));
        // Another name than 'Kassaorder', so saving such a form over this row has to raise the
        // question about differing names.
        companySql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                                  "(602, 1, 'Teine', %1)")
                       .arg(formLiteral(QStringLiteral("Teine"))));
        // Starts like a stored form, but the body after the first line cannot be read; it serves
        // the test of a damaged form.
        companySql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                                  "(603, 1, 'Katki', 'TOLVAR-TRYKIVORM 1\n{ katki')"));
        // A letter form, of a class whose print data lives above the designers.
        companySql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                                  "(651, 14, 'Meenutus', %1)")
                       .arg(formLiteral(QStringLiteral("Meenutus"))));
        // Stored in the common database, so it is found with TDescPlace::Common and not among the
        // company's rows.
        commonSql(QStringLiteral("INSERT INTO TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) VALUES "
                                 "(701, 1, 'Üldorder', %1)")
                      .arg(formLiteral(QStringLiteral("Üldorder"))));
    }

protected:
    void SetUp() override
    {
        companytest::CompanySuite<PrintDesigner>::SetUp();
        // Storing into the common database is for administrators only; the
        // tests that need the right give it.
        ASSERT_TRUE(dm);
        dm->UserIsAdmin = false;
        // The script is not made strict here, and the tests let plain notices, such as a refused
        // save, pass without a queued answer. Questions still get theirs.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }

    // Makes an empty designer that is not tied to a row or a file yet. The print data is the one
    // of class 1 whatever dokKlass is passed, so a test of another class builds its designer
    // itself.
    std::unique_ptr<TReportDesignerForm_e_cpp> designer(int dokKlass = 1)
    {
        return std::make_unique<TReportDesignerForm_e_cpp>(
            nullptr, dokKlass, std::make_unique<TfmRDokPrinterData>());
    }
    // A designer on a company form; a load that fails fails the test.
    std::unique_ptr<TReportDesignerForm_e_cpp> loaded(int id, TDescPlace place = TDescPlace::Company)
    {
        // A function that returns a value cannot use ASSERT, so the window is handed back even
        // when the load has failed.
        auto w = designer();
        EXPECT_TRUE(w->LoadFromDatabase(place, id)) << id;
        return w;
    }
    // Reads the raw bytes through print data of its own, apart from any window. ReadPrintForm
    // takes a flag for the company's side, hence the negation of common.
    QByteArray stored(int id, bool common = false)
    {
        TfmBaasPrinterData data;
        return data.ReadPrintForm(id, !common);
    }
    // Joins title and text of the latest message, as in "Viga|...", so one comparison covers both.
    // Gives an empty string when no message was shown.
    QString lastBox() const
    {
        const auto shown = boxes->messages();
        return shown.empty() ? QString() : shown.back().title + QLatin1Char('|') + shown.back().text;
    }
    // A new label on the detail band, as the user adds it.
    static void addLabel(TReportDesignerForm_e_cpp &w)
    {
        // The menu adds to the current band, and receiptForm() makes the detail band number 0. On
        // a form just loaded the label becomes the third element.
        w.QRepDesigner1->SelectBand(0);
        w.LisaTekst1->trigger();
    }

    rtl::FormatSettingsGuard formats;
    ui::ScriptedScope boxes;
};

// The print data a library above the designers gives for its class: one
// dataset of its own.
class TLetterPrinterData : public TfmBaasPrinterData
{
public:
    // Members are constructed before this body runs, so the address handed over is that of a
    // finished table. The name is what DataList later shows for it.
    TLetterPrinterData() { AddDataSet(QStringLiteral("MEENUTUS"), &Letter); }
    db::MemTable Letter;
};

} // namespace printdesignertest

using printdesignertest::PrintDesigner;
using printdesignertest::printedTexts;
using printdesignertest::receiptForm;

// Follows a form all the way: edited with mouse, menu and panel, saved, loaded into a second
// designer, printed and exported to PDF.
TEST_F(PrintDesigner, EditedFormIsSavedReloadedAndPrintsTheSameTexts)
{
    auto w = loaded(601);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PDS : Kassaorder - Dokumendi trükivorm"));
    EXPECT_EQ(w->edVormiNimi->text(), QStringLiteral("Kassaorder"));
    EXPECT_FALSE(w->QRepDesigner1->Modified());

    // The user picks the band on the page and adds a field of the partner
    // and a label through the menu and the property panel.
    const QRectF area = w->QuickReport->BandArea(0);
    // The click aims below the two elements, which sit at 0 and 20 in a band 120 high, so that it
    // hits the band itself. The check of CurrentBand() confirms this.
    QTest::mouseClick(
        w->QuickReport, Qt::LeftButton, {}, QPoint(int(area.center().x()), int(area.top() + 80)));
    ASSERT_EQ(w->QRepDesigner1->CurrentBand(), 0);
    w->LisaAndmevali1->trigger();
    // The dataset is chosen before the field, and FULL_NAME must then be among the fields on
    // offer.
    w->PropertyPanel->cbDataSet->setCurrentText(QStringLiteral("PARTNER"));
    EXPECT_GE(w->PropertyPanel->cbDataField->findText(QStringLiteral("FULL_NAME")), 0)
        << "the fields are offered";
    w->PropertyPanel->cbDataField->setCurrentText(QStringLiteral("FULL_NAME"));
    // The field just added is what the panel edits, so the band is selected again before the label
    // is added to it.
    w->QRepDesigner1->SelectBand(0);
    w->LisaTekst1->trigger();
    w->PropertyPanel->edCaption->selectAll();
    QTest::keyClicks(w->PropertyPanel->edCaption, QStringLiteral("Maksja:"));
    w->PropertyPanel->spLeft->setValue(200);
    EXPECT_TRUE(w->QRepDesigner1->Modified());

    w->SaveSpeedButton->trigger();
    EXPECT_TRUE(boxes->shown().empty()) << lastBox().toStdString();
    EXPECT_FALSE(w->QRepDesigner1->Modified());
    // Kept to be compared with the stored form by what both print.
    const QByteArray edited = w->QRepDesigner1->SaveToBytes();

    auto again = loaded(601);
    const report::FormBand *band = again->QRepDesigner1->Band(0);
    ASSERT_TRUE(band);
    // Two elements from receiptForm() and two added ones make four: the partner field has index 2
    // and the label index 3.
    ASSERT_EQ(band->Items.size(), 4u);
    EXPECT_EQ(band->Items[2].DataSet + QLatin1Char('.') + band->Items[2].DataField,
        QStringLiteral("PARTNER.FULL_NAME"));
    EXPECT_EQ(band->Items[3].Caption, QStringLiteral("Maksja:"));
    EXPECT_EQ(band->Items[3].Left, 200);
    EXPECT_EQ(again->FormName, QStringLiteral("Kassaorder"));

    TfmBaasPrinterData &data = *again->PrinterData;
    // Opens document 10. Its PART_ID 1 leads to the partner whose FULL_NAME 'Kask OÜ' the new
    // field must print.
    ASSERT_TRUE(data.OpenData(10));
    const QByteArray reloaded = stored(601);
    const QStringList texts = printedTexts(data, reloaded);
    EXPECT_EQ(texts, printedTexts(data, edited));
    for (const char *text : { "Kassa sissetulekuorder", "Trükiabi OÜ", "Kask OÜ", "Maksja:" })
        EXPECT_TRUE(texts.contains(QString::fromUtf8(text))) << text;

    testsupport::TempDir dir;
    const QString pdf = dir.filePath(QStringLiteral("order.pdf"));
    ASSERT_TRUE(data.ExportFormToPdf(reloaded, pdf));
    // The export itself has to succeed everywhere. Reading the PDF back needs pdftotext, and where
    // that is not installed the test ends here as passed.
    if (QStandardPaths::findExecutable(QStringLiteral("pdftotext")).isEmpty()) return;
    QProcess p;
    // The "-" makes the tool write the text to standard output, where it is read below.
    p.start(QStringLiteral("pdftotext"), { pdf, QStringLiteral("-") });
    ASSERT_TRUE(p.waitForFinished(30000));
    const QString text = QString::fromUtf8(p.readAllStandardOutput());
    for (const char *expected : { "Kassa sissetulekuorder", "Trükiabi OÜ", "Kask OÜ", "Maksja:" })
        EXPECT_TRUE(text.contains(QString::fromUtf8(expected))) << expected << "\n" << text.toStdString();
}

TEST_F(PrintDesigner, EveryEditMarksTheFormAndClosingAsksAboutIt)
{
    // One kind of edit. Each runs on a newly loaded form and must set Modified and change the
    // saved bytes, or closing could drop the change without a question.
    struct Edit {
        const char *what;
        std::function<void(TReportDesignerForm_e_cpp &)> run;
    };
    const Edit edits[] = {
        { "an element added", [](TReportDesignerForm_e_cpp &w) { addLabel(w); } },
        { "an element moved by a key",
            [](TReportDesignerForm_e_cpp &w) {
                // The title has to be selected first, since the arrow key moves the selected
                // element.
                w.QRepDesigner1->SelectItems({ { 0, 0 } });
                QTest::keyClick(w.QuickReport, Qt::Key_Right);
            } },
        { "an element dragged",
            [](TReportDesignerForm_e_cpp &w) {
                const QPoint from = w.QuickReport->ItemRect({ 0, 1 }).center().toPoint();
                QTest::mousePress(w.QuickReport, Qt::LeftButton, {}, from);
                // Built by hand so that it reports the left button as held down: the fourth
                // argument says that no button caused the event, the fifth that the left one is
                // pressed. The drag goes 15 to the right and 4 down.
                QMouseEvent move(QEvent::MouseMove, QPointF(from + QPoint(15, 4)),
                    QPointF(from + QPoint(15, 4)), Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
                QCoreApplication::sendEvent(w.QuickReport, &move);
                QTest::mouseRelease(w.QuickReport, Qt::LeftButton, {}, from + QPoint(15, 4));
            } },
        { "a property changed",
            [](TReportDesignerForm_e_cpp &w) {
                w.QRepDesigner1->SelectItems({ { 0, 1 } });
                w.PropertyPanel->spHeight->setValue(30);
            } },
        { "the name typed",
            [](TReportDesignerForm_e_cpp &w) { QTest::keyClicks(w.edVormiNimi, QStringLiteral("2")); } },
        { "a band added", [](TReportDesignerForm_e_cpp &w) { w.LisaRiba1->actions().at(5)->trigger(); } },
        { "an element deleted",
            [](TReportDesignerForm_e_cpp &w) {
                w.QRepDesigner1->SelectItems({ { 0, 0 } });
                w.Kustuta1->trigger();
            } },
        { "the page changed",
            [](TReportDesignerForm_e_cpp &w) {
                // Brings up the settings of the page first, so the margin set next belongs to the
                // form and not to an element.
                w.AruandeSeaded1->trigger();
                w.PropertyPanel->spLeftMargin->setValue(20);
            } },
    };
    for (const Edit &edit : edits) {
        // Form 611 can be loaded again for each edit because closing is answered with No, so each
        // round starts from the same bytes.
        auto w = loaded(611);
        const QByteArray before = w->QRepDesigner1->SaveToBytes();
        edit.run(*w);
        EXPECT_TRUE(w->QRepDesigner1->Modified()) << edit.what;
        EXPECT_NE(w->QRepDesigner1->SaveToBytes(), before) << edit.what;
        boxes->answer(ui::mrNo);
        EXPECT_TRUE(w->close()) << edit.what;
        EXPECT_EQ(lastBox(), QStringLiteral("Hoiatus|Trükivormi on muudetud.\n Kas salvestame?"))
            << edit.what;
    }
    // Compared with a newly built form after all the edits: a single one that slipped into the row
    // would show here.
    EXPECT_EQ(stored(611), receiptForm(QStringLiteral("Kassaorder"))) << "No saved nothing";

    auto w = loaded(612);
    EXPECT_TRUE(w->close()) << "unmodified: no question";
    addLabel(*w);
    boxes->answer(ui::mrCancel);
    // Cancel keeps the window and its change, so the next close on the same window asks again.
    EXPECT_FALSE(w->close());
    boxes->answer(ui::mrYes);
    EXPECT_TRUE(w->close());
    // The test owns the designer, so it can still be asked for its bytes after it has closed.
    EXPECT_EQ(stored(612), w->QRepDesigner1->SaveToBytes()) << "Yes saved into the form's row";

    // A new form has no place to be saved to. Yes therefore ends in an error and the window
    // refuses to close, which keeps the label from being lost.
    auto fresh = designer();
    addLabel(*fresh);
    boxes->answer(ui::mrYes);
    EXPECT_FALSE(fresh->close());
    EXPECT_EQ(
        lastBox(), QStringLiteral("Viga|Ei tea kuhu salvestada,\n kasuta \"Salvesta nimega\" menüüvalikut?"));
}

TEST_F(PrintDesigner, FailedSaveIsShownAndTheFormStaysWhereItWas)
{
    struct Case {
        const char *what;
        std::function<void(TReportDesignerForm_e_cpp &)> run;
        // Expected title and text of the last box. An empty string stands for a damaged-form
        // error, of which only the beginning is checked.
        QString box;
    };
    const Case cases[] = {
        { "the target row is gone",
            [](TReportDesignerForm_e_cpp &w) { EXPECT_FALSE(w.SaveToDb(TDescPlace::Company, 999)); },
            QStringLiteral("Viga|Ei leia sobivat kirjeldust andmebaasis") },
        { "another form's row, overwrite declined",
            [this](TReportDesignerForm_e_cpp &w) {
                // The form being saved is called 'Kassaorder' and row 602 'Teine'; the difference
                // raises the question that is declined here.
                boxes->answer(ui::mrNo);
                EXPECT_FALSE(w.SaveToDb(TDescPlace::Company, 602));
            },
            QStringLiteral(
                "Hoiatus|Nimi ei ole sama andmebaasis valituga.\n Kas kirjutame olemasoleva üle?") },
        { "the common database without the right",
            [](TReportDesignerForm_e_cpp &w) { EXPECT_FALSE(w.SaveToDb(TDescPlace::Common, 701)); },
            QStringLiteral(
                "Viga|Üldbaasi salvestamine ei ole lubatud.\nKasuta \"Salvesta nimega\" menüüvalikut") },
        { "a field without its dataset",
            [](TReportDesignerForm_e_cpp &w) {
                // Adds a field and leaves its dataset unset, so the save has to be refused because
                // of the form itself and not because of its place.
                w.QRepDesigner1->SelectBand(0);
                w.LisaAndmevali1->trigger();
                w.SaveSpeedButton->trigger();
            },
            QString() },
    };
    for (const Case &c : cases) {
        auto w = loaded(613);
        addLabel(*w);
        const QString caption = w->windowTitle();
        // Drops the earlier boxes, so that lastBox() can only report one raised by this case.
        boxes->clearShown();
        c.run(*w);
        if (c.box.isEmpty())
            EXPECT_TRUE(lastBox().startsWith(QStringLiteral("Viga|Vigane trükivorm")))
                << lastBox().toStdString();
        else
            EXPECT_EQ(lastBox(), c.box) << c.what;
        // A failed save must not move the window: row, company and caption stay those of form 613
        // and the change stays marked, so a later save still goes there.
        EXPECT_EQ(w->Keeper->RecordId, 613) << c.what;
        EXPECT_EQ(w->Keeper->CompanyCode, QStringLiteral("PDS")) << c.what;
        EXPECT_EQ(w->windowTitle(), caption) << c.what;
        EXPECT_TRUE(w->QRepDesigner1->Modified()) << c.what;
        boxes->answer(ui::mrNo);
        w->close();
    }
    // Covers the form's own row and both existing targets, since a refused save may not have
    // written to any of them.
    EXPECT_EQ(stored(613), receiptForm(QStringLiteral("Kassaorder")));
    EXPECT_EQ(stored(602), receiptForm(QStringLiteral("Teine")));
    EXPECT_EQ(stored(701, true), receiptForm(QStringLiteral("Üldorder")));
}

// Plays two windows on row 614 against each other: whoever saves after the other has stored
// something is asked first, and No leaves the row as it is.
TEST_F(PrintDesigner, TwoWindowsOnOneFormDoNotOverwriteEachOther)
{
    auto first = loaded(614);
    auto second = loaded(614);
    addLabel(*first);
    first->SaveSpeedButton->trigger();
    // Kept so that the declined save below can be shown to have left exactly these bytes.
    const QByteArray firsts = stored(614);
    ASSERT_EQ(firsts, first->QRepDesigner1->SaveToBytes());

    second->QRepDesigner1->SelectItems({ { 0, 0 } });
    second->Kustuta1->trigger();
    boxes->answer(ui::mrNo);
    second->SaveSpeedButton->trigger();
    EXPECT_EQ(lastBox(),
        QStringLiteral("Hoiatus|'Kassaorder': Kirjeldust on pärast avamist mujal muudetud ja salvestatud.\n"
                       "Kas kirjutame need muudatused üle?"));
    EXPECT_EQ(stored(614), firsts);
    EXPECT_TRUE(second->QRepDesigner1->Modified());

    boxes->answer(ui::mrYes);
    second->SaveSpeedButton->trigger();
    // After Yes the row holds the second window's form without the title, and the label the first
    // window had saved is gone.
    EXPECT_EQ(stored(614), second->QRepDesigner1->SaveToBytes());
    EXPECT_FALSE(second->QRepDesigner1->Modified());
    // The first window now holds what is no longer stored: it is asked too.
    addLabel(*first);
    boxes->answer(ui::mrNo);
    first->SaveSpeedButton->trigger();
    // The first window declined, so the row must still hold what the second one stored.
    EXPECT_EQ(stored(614), second->QRepDesigner1->SaveToBytes());
}

TEST_F(PrintDesigner, CommonFormStoredForTheCompanyMovesTheKindsThatUseIt)
{
    // Opened without the administrator right: reading a common form is allowed, while both ways of
    // saving it back are refused with the same text.
    auto w = loaded(701, TDescPlace::Common);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Üldorder - Dokumendi trükivorm"));
    w->ldisesseandmebaasi1->trigger();
    EXPECT_EQ(lastBox(),
        QStringLiteral(
            "Viga|Üldbaasi salvestamine ei ole lubatud.\nKasuta \"Salvesta nimega\" menüüvalikut"));
    w->SaveSpeedButton->trigger();
    EXPECT_EQ(lastBox(),
        QStringLiteral(
            "Viga|Üldbaasi salvestamine ei ole lubatud.\nKasuta \"Salvesta nimega\" menüüvalikut"));

    addLabel(*w);
    int added = 0;
    // Runs inside the trigger below, while added is still in scope, and hands out the id of the
    // row it has made. An id of 0 would mean that the chooser never opened.
    boxes->answerModal([&added](QDialog &dialog) {
        auto &list = dynamic_cast<TfmValiTrykiVorm &>(dialog);
        list.AddRecord();
        added = list.ChosenId;
    });
    // Queued in the order the boxes come: first whether the kinds should follow, then the reminder
    // about the new place.
    boxes->answer(ui::mrYes); // move the kinds
    boxes->answer(ui::mrOk); // the new place is not taken into use by itself
    w->Firmaandmebaasi1->trigger();
    ASSERT_GT(added, 0);
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
    EXPECT_EQ(lastBox(),
        QStringLiteral("Hoiatus|Uude kohta salvestatud vormide kasutuselevõtt ei toimu automaatselt. \n"
                       "Vali vajalike tehinguliikide juures uus vorm käsitsi!"));
    // The kind pointed to { 701, 1 }, the common form; now it must point to the new row with 2 for
    // the company's own.
    EXPECT_EQ(rows(QStringLiteral(
                  "SELECT TRYKIVORM_ID, TRYKIVORM_OMA FROM TEH_LIIK WHERE TEH_LIIK_KOOD = 'SISSE'")),
        (QList<QVariantList> { { added, 2 } }));
    // The new row must carry the class and the name of the form, not just its content.
    EXPECT_EQ(
        rows(QStringLiteral("SELECT DOK_KLASS, VORM_NIMI FROM TRYKIVORMID WHERE VORM_ID = %1").arg(added)),
        (QList<QVariantList> { { 1, QStringLiteral("Üldorder") } }));
    EXPECT_EQ(stored(added), w->QRepDesigner1->SaveToBytes());
    EXPECT_EQ(stored(701, true), receiptForm(QStringLiteral("Üldorder")));
    // The company code now stands in front of the name, as the window works on the company's row
    // from here on.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PDS : Üldorder - Dokumendi trükivorm"));
    EXPECT_EQ(w->Keeper->RecordId, added);
}

TEST_F(PrintDesigner, FormsGoToFilesUnderTheClassExtension)
{
    // The answer depends on the class number. Besides plain extensions two others are fixed here:
    // class 7 gives a wildcard and class 20 an empty string.
    EXPECT_EQ(PrintFormExtension(2), QStringLiteral("ldt"));
    EXPECT_EQ(PrintFormExtension(16), QStringLiteral("istat_t"));
    EXPECT_EQ(PrintFormExtension(7), QStringLiteral("*.*"));
    EXPECT_EQ(PrintFormExtension(20), QString());

    auto w = designer();
    EXPECT_EQ(w->windowTitle(), QStringLiteral("uus - Dokumendi trükivorm"));
    // A new form has neither a row nor a file, so a plain save cannot tell where to write.
    w->SaveSpeedButton->trigger();
    EXPECT_EQ(
        lastBox(), QStringLiteral("Viga|Ei tea kuhu salvestada.\nKasuta \"Salvesta nimega\" menüüvalikut"));
    // The missing name is noticed before any row is chosen, so no answer for the chooser is
    // queued.
    w->Firmaandmebaasi1->trigger();
    EXPECT_EQ(lastBox(), QStringLiteral("Viga|Vormi kirjeldusel peab olema nimi"));
    QTest::keyClicks(w->edVormiNimi, QStringLiteral("Arve"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("uus - Arve - Dokumendi trükivorm"));

    testsupport::TempDir dir;
    const QString file = dir.filePath(QStringLiteral("arve.rdt"));
    boxes->answerFile(file);
    w->Faili1->trigger();
    // The file dialog is recorded with its filter as text; class 1 offers rdt files first.
    EXPECT_EQ(boxes->last().text, QStringLiteral("Trükivormi failid (*.rdt)|*.rdt|Kõik failid (*.*)|*.*"));
    EXPECT_EQ(w->windowTitle(), file + QStringLiteral(" - Arve - Dokumendi trükivorm"));
    addLabel(*w);
    // After the save to a file the plain save writes there again without asking. The reader below
    // finds the label added in between, which proves that this second save reached the file.
    w->SaveSpeedButton->trigger();
    EXPECT_FALSE(w->QRepDesigner1->Modified());

    auto reader = designer();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    reader->LoadFromStream(f);
    EXPECT_EQ(reader->edVormiNimi->text(), QStringLiteral("Arve"));
    EXPECT_EQ(reader->QRepDesigner1->SaveToBytes(), w->QRepDesigner1->SaveToBytes());
}

TEST_F(PrintDesigner, LoadingRefusesAnotherClassAndADamagedForm)
{
    auto ofClass2
        = std::make_unique<TReportDesignerForm_e_cpp>(nullptr, 2, std::make_unique<TfmBaasPrinterData>());
    // Row 601 exists but is of class 1. For a designer of class 2 it must count as not found.
    EXPECT_FALSE(ofClass2->LoadFromDatabase(TDescPlace::Company, 601));
    EXPECT_EQ(lastBox(), QStringLiteral("Viga|Ei leia sobivat kirjeldust andmebaasis"));
    // -1 means that the window is tied to no row.
    EXPECT_EQ(ofClass2->Keeper->RecordId, -1);

    auto w = designer();
    EXPECT_FALSE(w->LoadFromDatabase(TDescPlace::Company, 603));
    EXPECT_TRUE(lastBox().startsWith(QStringLiteral("Viga|Vigane trükivorm"))) << lastBox().toStdString();
    // After a damaged form the window must look like a new one. If it kept 603 as its place, a
    // later save would overwrite that row.
    EXPECT_EQ(w->Keeper->RecordId, -1);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("uus - Dokumendi trükivorm"));
}

TEST_F(PrintDesigner, SelectingAllSubElementsTakesTheContainersElements)
{
    auto w = loaded(621);
    // Adding the footer makes it the current band, so its number can be read next and the system
    // field lands in it as element 0.
    w->LisaRiba1->actions().at(6)->trigger(); // a page footer
    const int footer = w->QRepDesigner1->CurrentBand();
    w->LisaSysteemivali1->trigger();
    const QList<TDesignRef> detail { { 0, 0 }, { 0, 1 } };

    w->QRepDesigner1->SelectBand(0);
    w->SelectAllSpeedButton->trigger();
    EXPECT_EQ(w->QRepDesigner1->Selection(), detail) << "a band: its elements";
    w->QRepDesigner1->SelectItems({ { 0, 1 } });
    w->SelectAllSpeedButton->trigger();
    EXPECT_EQ(w->QRepDesigner1->Selection(), detail) << "an element: those beside it";
    // With nothing selected the whole form is taken: the two elements of the detail band and then
    // the footer's one.
    w->QRepDesigner1->ClearSelection();
    w->SelectAllSpeedButton->trigger();
    const QList<TDesignRef> all = detail + QList<TDesignRef> { { footer, 0 } };
    EXPECT_EQ(w->QRepDesigner1->Selection(), all) << "nothing: all";
    EXPECT_EQ(w->QRepDesigner1->BandsInPrintOrder(), (std::vector<int> { 0, footer }));
}

TEST_F(PrintDesigner, CaptionNamesThePlaceAndTheFormWithoutAnEmptySeparator)
{
    // One place and name with the caption they must give. A name of blanks counts as none, " Arve
    // " loses its blanks, and 701 without a company code gets no place at all in front.
    struct Case {
        const char *fileName;
        const char *companyCode;
        int recordId;
        const char *formName;
        const char *caption;
    } const cases[] = {
        { "", "", -1, "", "uus - Dokumendi trükivorm" },
        { "", "", -1, "  ", "uus - Dokumendi trükivorm" },
        { "", "", -1, " Arve ", "uus - Arve - Dokumendi trükivorm" },
        { "", "PDS", 601, "", "PDS : Dokumendi trükivorm" },
        { "", "PDS", 601, "Arve", "PDS : Arve - Dokumendi trükivorm" },
        { "", "", 701, "", "Dokumendi trükivorm" },
        { "/tmp/arve.rdt", "", -1, "", "/tmp/arve.rdt - Dokumendi trükivorm" },
    };
    auto w = designer();
    for (const Case &c : cases) {
        // The place is written straight into Keeper, without loading or saving. SetFormName comes
        // last because it builds the caption from these values.
        w->Keeper->FileName = QString::fromUtf8(c.fileName);
        w->Keeper->CompanyCode = QString::fromUtf8(c.companyCode);
        w->Keeper->RecordId = c.recordId;
        w->SetFormName(QString::fromUtf8(c.formName));
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption)) << c.caption;
    }
}

TEST_F(PrintDesigner, ClassesAboveTheDesignersOpenWithThePrintDataTheirLibraryGives)
{
    using printdesignertest::TLetterPrinterData;
    // The class of form 651, which the designers have no print data for until some is registered.
    constexpr int letters = 14;
    // The registration outlives the window and would reach into other tests. The guard takes it
    // back even when an ASSERT leaves the test early.
    const auto takeBack = qScopeGuard([] { RegisterPrinterData(letters, {}); });
    // Until the library gives its print data the class opens nothing, and
    // says nothing either: the command is not there yet.
    EXPECT_FALSE(CreatePrinterData(letters));
    EXPECT_FALSE(OpenPrintFormDesigner(letters, TDescPlace::Company, 651));
    EXPECT_TRUE(boxes->shown().empty()) << lastBox().toStdString();

    // Counts the calls of the registered function: opening 651 makes the first print data and
    // CreatePrintFormDesigner the second, so 2 is expected below.
    int made = 0;
    RegisterPrinterData(letters, [&made] {
        ++made;
        return std::make_unique<TLetterPrinterData>();
    });
    auto w = OpenPrintFormDesigner(letters, TDescPlace::Company, 651);
    ASSERT_TRUE(w) << lastBox().toStdString();
    EXPECT_EQ(w->DokKlass, letters);
    EXPECT_EQ(w->Keeper->RecordId, 651);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PDS : Meenutus - Dokumendi trükivorm"));
    EXPECT_TRUE(dynamic_cast<TLetterPrinterData *>(w->PrinterData.get()));
    // The top level of DataList names the datasets of the print data, so the letter's own table
    // must appear there.
    QStringList dataSets;
    for (int i = 0; i < w->DataList->topLevelItemCount(); ++i)
        dataSets << w->DataList->topLevelItem(i)->text(0);
    EXPECT_TRUE(dataSets.contains(QStringLiteral("MEENUTUS"))) << dataSets.join(' ').toStdString();
    // Each window gets print data of its own.
    auto fresh = CreatePrintFormDesigner(letters);
    ASSERT_TRUE(fresh);
    EXPECT_EQ(made, 2);
    EXPECT_NE(fresh->PrinterData.get(), w->PrinterData.get());
    // A form of another class is still refused.
    EXPECT_FALSE(OpenPrintFormDesigner(letters, TDescPlace::Company, 601));
    EXPECT_EQ(lastBox(), QStringLiteral("Viga|Ei leia sobivat kirjeldust andmebaasis"));

    // A class the designers know keeps its own print data.
    RegisterPrinterData(1, [] { return std::make_unique<TLetterPrinterData>(); });
    const auto takeBackCash = qScopeGuard([] { RegisterPrinterData(1, {}); });
    EXPECT_TRUE(dynamic_cast<TfmRDokPrinterData *>(CreatePrinterData(1).get()));

    // An empty function takes the registration back, after which the class again has no print
    // data.
    RegisterPrinterData(letters, {});
    EXPECT_FALSE(CreatePrinterData(letters));
}
