/*
 * Exercises the dialog functions of namespace ui with a scripted service installed, so that no
 * call waits for a user. A test queues answers on the service, calls the functions as application
 * code would, then reads back what was recorded: titles, texts, kinds, buttons and results.
 * Messages, inputs, choosers and modal dialogs draw on one queue, so answers must be queued in the
 * order of the calls. An answer that does not fit its call goes to the failure handler, which the
 * fixture turns into a list. The last two tests do without the fixture and cover the nesting of
 * services and the conversion of filter strings.
 */
#include "platform/ui/scripteduiservice.h"

#include <QDialog>
#include <QDialogButtonBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

using ui::ScriptedUiService;

namespace
{

// Scripted service whose faults become test failures collected in a list, so
// a test can also assert that a fault was reported.
class ScriptedTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // Boxes of kind mtCustom opened without a title of their own take the application title,
        // so it needs a known value here.
        ui::setApplicationTitle(QStringLiteral("Tolvar Raamat"));
        boxes->setFailureHandler([this](const QString &m) { faults << m; });
    }
    // The title is kept outside the fixture, so it is cleared for the tests that follow.
    void TearDown() override { ui::setApplicationTitle(QString()); }

    // Puts its service in place for as long as the fixture lives. Googletest builds a new fixture
    // for each test, so the queue, the records and the fault list start empty.
    ui::ScriptedScope boxes;
    QStringList faults;
};

// A dialog whose OK refuses an empty name with an error box, as the suite's
// dialogs check their input before closing.
class NameDialog : public QDialog
{
public:
    NameDialog()
    {
        setWindowTitle(QStringLiteral("Uus partner"));
        edNimi = new QLineEdit(this);
        auto *buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
        btOk = buttons->button(QDialogButtonBox::Ok);
        // accept() is virtual, so the connection to QDialog::accept still runs the override below,
        // with its check for an empty name.
        connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
        connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
        auto *layout = new QVBoxLayout(this);
        layout->addWidget(edNimi);
        layout->addWidget(buttons);
    }
    void accept() override
    {
        if (edNimi->text().isEmpty()) {
            ui::ShowError(QStringLiteral("Nimi puudub"));
            // Returning without calling QDialog::accept() is what keeps the dialog open.
            return;
        }
        QDialog::accept();
    }
    QLineEdit *edNimi;
    QPushButton *btOk;
    // Counts show events, so a test can tell a dialog that stayed open from one that was closed
    // and shown again.
    int shows = 0;

protected:
    void showEvent(QShowEvent *e) override
    {
        ++shows;
        QDialog::showEvent(e);
    }
};

} // namespace

TEST_F(ScriptedTest, ConvenienceBoxesHaveTheirTitlesKindsAndButtons)
{
    struct Case {
        std::function<void()> call;
        QString title;
        ui::DialogKind kind;
        ui::Buttons buttons;
        ui::Button enter;
    };
    // Each call is listed with what the service should record, not with what was passed. A second
    // argument of true moves the default of AskYesNo from Yes to No, and a request with mbNone is
    // recorded as a box with mbOK.
    const std::vector<Case> cases = {
        { [] { ui::ShowError("e"); }, "Viga", ui::mtError, ui::mbOK, ui::mbOK },
        { [] { ui::ShowWarning("w"); }, "Hoiatus", ui::mtWarning, ui::mbOK, ui::mbOK },
        { [] { ui::ShowInfo("i"); }, "Teade", ui::mtInformation, ui::mbOK, ui::mbOK },
        { [] { ui::ShowMessage("m"); }, "Tolvar Raamat", ui::mtCustom, ui::mbOK, ui::mbOK },
        { [] { ui::AskYesNo("q"); }, "Kinnita", ui::mtConfirmation, ui::mbYesNo, ui::mbYes },
        { [] { ui::AskYesNo("q", true); }, "Kinnita", ui::mtConfirmation, ui::mbYesNo, ui::mbNo },
        { [] { ui::Confirm("c"); }, "Kinnita", ui::mtConfirmation, ui::mbOKCancel, ui::mbOK },
        { [] { ui::MessageDlg("d", ui::mtCustom, ui::mbYesNoCancel, ui::mbCancel); }, "Tolvar Raamat",
            ui::mtCustom, ui::mbYesNoCancel, ui::mbCancel },
        { [] { ui::MessageDlg("d", ui::mtWarning, ui::mbAbortRetryIgnore); }, "Hoiatus", ui::mtWarning,
            ui::mbAbortRetryIgnore, ui::mbAbort },
        // A default the box does not have falls back to the usual one.
        { [] { ui::messageBox(ui::mtError, "Oma", "x", ui::mbOKCancel, ui::mbYes); }, "Oma", ui::mtError,
            ui::mbOKCancel, ui::mbOK },
        { [] { ui::messageBox(ui::mtError, "Tühi", "x", ui::mbNone); }, "Tühi", ui::mtError, ui::mbOK,
            ui::mbOK },
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        cases[i].call();
        const auto &s = boxes->last();
        SCOPED_TRACE(i);
        EXPECT_EQ(s.call, ScriptedUiService::Call::Message);
        EXPECT_EQ(s.title, cases[i].title);
        EXPECT_EQ(s.kind, cases[i].kind);
        EXPECT_EQ(s.buttons, cases[i].buttons);
        EXPECT_EQ(s.defaultButton, cases[i].enter);
        EXPECT_EQ(s.result, ui::resultOf(cases[i].enter)); // unscripted: Enter
        EXPECT_FALSE(s.scripted);
    }
    // An unscripted box is no fault while strict mode is off; it is simply answered by its default
    // button.
    EXPECT_TRUE(faults.isEmpty()) << faults.join('\n').toStdString();
}

TEST_F(ScriptedTest, AnswersAreTakenInOrderAcrossKinds)
{
    // Taken one per call in this order: mrNo makes AskYesNo false, the date goes to InputQuery,
    // and mrCancel is left for MessageDlg.
    boxes->answer(ui::mrNo).answerInput(QStringLiteral("31.01.2024")).answer(ui::mrCancel);
    EXPECT_FALSE(ui::AskYesNo(QStringLiteral("Kas kustutame?")));
    // Serves as the proposal on the way in and receives the answer on the way out.
    QString date = QStringLiteral("01.01.2024");
    EXPECT_TRUE(ui::InputQuery(QStringLiteral("Arvutus"), QStringLiteral("Sisestage kuupäev"), date));
    EXPECT_EQ(date, QStringLiteral("31.01.2024"));
    EXPECT_EQ(ui::MessageDlg(QStringLiteral("Jätkame?\r\nVõi mitte"), ui::mtConfirmation, ui::mbYesNoCancel),
        ui::mrCancel);

    ASSERT_EQ(boxes->shown().size(), 3u);
    EXPECT_EQ(boxes->shown()[1].title, QStringLiteral("Arvutus"));
    EXPECT_EQ(boxes->shown()[1].text, QStringLiteral("Sisestage kuupäev"));
    // The record keeps the proposal the user would have seen, not the answer that replaced it.
    EXPECT_EQ(boxes->shown()[1].value, QStringLiteral("01.01.2024"));
    // titles() and texts() list message boxes only, so the input "Arvutus" is absent although
    // shown() holds three entries.
    EXPECT_EQ(boxes->titles(), QStringList({ "Kinnita", "Kinnita" }));
    // The "\r\n" is recorded exactly as the caller passed it.
    EXPECT_EQ(boxes->texts(), QStringList({ "Kas kustutame?", "Jätkame?\r\nVõi mitte" }));
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
    EXPECT_TRUE(faults.isEmpty());
}

TEST_F(ScriptedTest, ScriptThatDoesNotFitTheCallIsAFault)
{
    // A button the box does not offer: the default answers, the fault is told.
    boxes->answer(ui::mrYes);
    EXPECT_EQ(ui::MessageDlg(QStringLiteral("Salvestatud"), ui::mtInformation, ui::mbOK), ui::mrOk);
    // Asserted, because faults[0] is read next and must exist.
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Salvestatud")));

    // An input answer when a box comes: it stays queued for the input.
    boxes->answerInput(QStringLiteral("x"));
    ui::ShowError(QStringLiteral("Viga tekkis"));
    EXPECT_EQ(faults.size(), 2);
    // Only the input answer is left: the mrYes that did not fit was still used up by its box.
    EXPECT_EQ(boxes->pendingAnswers(), 1u);
    QString v;
    EXPECT_TRUE(ui::InputQuery(QStringLiteral("c"), QStringLiteral("p"), v));
    EXPECT_EQ(v, QStringLiteral("x"));
    // The service keeps its own list of faults alongside the calls to the handler, and the two
    // agree.
    EXPECT_EQ(boxes->problems().size(), 2);
}

TEST_F(ScriptedTest, StrictModeReportsAnUnscriptedBoxAndRaisesWithoutAHandler)
{
    // From here on a box without a queued answer is itself a fault, and the message must name both
    // its title and its text.
    boxes->setStrict(true);
    ui::ShowWarning(QStringLiteral("Periood on lukustatud!"));
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Hoiatus")));
    EXPECT_TRUE(faults[0].contains(QStringLiteral("Periood on lukustatud!")));

    // With no handler to take the fault, the service throws at the call that caused it.
    boxes->setFailureHandler(nullptr);
    EXPECT_THROW(ui::AskYesNo(QStringLiteral("Kas jätkame?")), ui::UnexpectedDialog);
    // The window boundary passes a script fault on instead of showing it.
    try {
        ui::Confirm(QStringLiteral("x"));
    } catch (...) {
        // showCurrentException works on the exception being handled, so it has to be called inside
        // a catch block.
        EXPECT_THROW(ui::showCurrentException(), ui::UnexpectedDialog);
    }
    // A box with a queued answer is no fault in strict mode, even with no handler set.
    boxes->answer(ui::mrYes);
    EXPECT_TRUE(ui::AskYesNo(QStringLiteral("Kas jätkame?")));
}

TEST_F(ScriptedTest, InputsKeepTheValueOnCancelAndHonourTheLimit)
{
    // One queue for three inputs: a cancel, a text of 300 characters that the limit cuts to 255,
    // and an answer for the password query.
    boxes->cancelInput().answerInput(QString(300, QLatin1Char('a'))).answerInput(QStringLiteral("salasõna"));
    QString value = QStringLiteral("vana");
    EXPECT_FALSE(ui::InputQuery(QStringLiteral("c"), QStringLiteral("p"), value));
    // A cancelled input must leave the caller's variable untouched.
    EXPECT_EQ(value, QStringLiteral("vana"));
    EXPECT_TRUE(ui::InputQuery(QStringLiteral("c"), QStringLiteral("p"), value, 255));
    EXPECT_EQ(value.size(), 255);
    QString password;
    EXPECT_TRUE(ui::PasswordQuery(QStringLiteral("Parool"), QStringLiteral("Sisestage parool"), password));
    EXPECT_EQ(password, QStringLiteral("salasõna"));
    EXPECT_TRUE(boxes->last().password);
    // Nothing queued: an input is cancelled, not answered with the proposal.
    EXPECT_FALSE(ui::InputQuery(QStringLiteral("c"), QStringLiteral("p"), value));
    // Differs from message boxes on purpose of the check: with nothing queued those take their
    // default button, while an input ends as cancelled.
    EXPECT_EQ(boxes->last().result, ui::mrCancel);
}

TEST_F(ScriptedTest, FileAndFolderChoosers)
{
    const QString filter = QStringLiteral("XML failid|*.xml|Kõik failid|*.*");
    // Six answers for six calls: two saves, two opens and two folder choices. The first also
    // carries filter index 2, which must come back in the choice.
    boxes->answerFile(QStringLiteral("/tmp/arve"), 2)
        .answerFile(QStringLiteral("/tmp/arve.v1.xml"))
        .cancelFile()
        .answerFiles({ QStringLiteral("/a"), QStringLiteral("/b") })
        .answerFolder(QStringLiteral("/tmp/valjund"))
        .cancelFolder();

    ui::FileRequest r;
    r.mode = ui::FileRequest::Save;
    r.caption = QStringLiteral("Salvesta e-arve");
    r.filter = filter;
    r.defaultExt = QStringLiteral("xml");
    ui::FileChoice c = ui::chooseFile(r);
    EXPECT_TRUE(c.accepted);
    // "/tmp/arve" has no extension and gets the default one; "/tmp/arve.v1.xml" in the next call
    // already has one and stays as it is.
    EXPECT_EQ(c.files, QStringList { QStringLiteral("/tmp/arve.xml") });
    EXPECT_EQ(c.filterIndex, 2);
    EXPECT_TRUE(boxes->last().save);
    // For a chooser the record's text field holds the filter string as it was requested, before
    // any conversion.
    EXPECT_EQ(boxes->last().text, filter);

    EXPECT_EQ(ui::GetSaveFileName(QStringLiteral("s"), QStringLiteral("/tmp"), filter, QStringLiteral("xml")),
        QStringLiteral("/tmp/arve.v1.xml"));
    EXPECT_EQ(ui::GetOpenFileName(QStringLiteral("o"), QStringLiteral("/tmp"), filter), QString());
    // Two files for a chooser of one is a fault, and nothing is chosen.
    EXPECT_EQ(ui::GetOpenFileName(QStringLiteral("o"), QStringLiteral("/tmp"), filter), QString());
    // One fault for the whole test so far: cancelling a chooser is a normal answer and adds none.
    EXPECT_EQ(faults.size(), 1);

    QString folder = QStringLiteral("/home");
    EXPECT_TRUE(ui::GetFolder(QStringLiteral("Vali kaust"), folder));
    EXPECT_EQ(folder, QStringLiteral("/tmp/valjund"));
    EXPECT_FALSE(ui::GetFolder(QStringLiteral("Vali kaust"), folder));
    EXPECT_EQ(folder, QStringLiteral("/tmp/valjund"));
    // A folder chooser records the folder it started from, here the one chosen by the call before.
    EXPECT_EQ(boxes->last().value, QStringLiteral("/tmp/valjund"));
}

TEST_F(ScriptedTest, ModalDialogIsDrivenByTheScriptWithoutBlocking)
{
    NameDialog dialog;
    // First OK with an empty edit: the dialog's own check shows its box and
    // stays open; then the script types a name and OK closes it.
    boxes->answerModal([](QDialog &d) {
        // The script receives a plain QDialog; the cast holds because the only dialog run in this
        // test is a NameDialog.
        auto &nd = static_cast<NameDialog &>(d);
        EXPECT_TRUE(nd.isVisible());
        // Runs accept() with an empty edit, so ShowError is called while the modal call is still
        // in progress. Nothing is queued for that box, so its default OK answers it.
        nd.btOk->click();
        EXPECT_TRUE(nd.isVisible());
        nd.edNimi->setText(QStringLiteral("Kask OÜ"));
        nd.btOk->click();
    });
    EXPECT_EQ(ui::execModal(&dialog), ui::mrOk);
    EXPECT_EQ(dialog.edNimi->text(), QStringLiteral("Kask OÜ"));
    // The refused OK must not hide the dialog and show it again.
    EXPECT_EQ(dialog.shows, 1);
    EXPECT_FALSE(dialog.isVisible());

    // The modal call is entered when the dialog opens, ahead of the error box raised inside it.
    // Its result is known only at closing, yet is found in that first entry.
    ASSERT_EQ(boxes->shown().size(), 2u);
    EXPECT_EQ(boxes->shown()[0].call, ScriptedUiService::Call::Modal);
    EXPECT_EQ(boxes->shown()[0].title, QStringLiteral("Uus partner"));
    EXPECT_EQ(boxes->shown()[0].result, ui::mrOk);
    EXPECT_EQ(boxes->shown()[1].title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->shown()[1].text, QStringLiteral("Nimi puudub"));
    EXPECT_TRUE(faults.isEmpty());
}

TEST_F(ScriptedTest, ModalResultsFollowTheOldNumbering)
{
    NameDialog dialog;
    // The name must be filled in, because answering mrOk goes through the dialog's own check.
    dialog.edNimi->setText(QStringLiteral("x"));
    boxes->answerModal(ui::mrOk).answerModal(ui::mrYes).answerModal(ui::mrCancel);
    EXPECT_EQ(ui::execModal(&dialog), ui::mrOk);
    EXPECT_EQ(ui::execModal(&dialog), ui::mrYes);
    EXPECT_EQ(ui::execModal(&dialog), ui::mrCancel);
    EXPECT_EQ(ui::execModal(&dialog), ui::mrCancel); // nothing queued
    EXPECT_TRUE(faults.isEmpty());

    // Answering OK runs the dialog's check: with an empty name it stays
    // open, which is reported, and the dialog ends as cancelled.
    dialog.edNimi->clear();
    boxes->answerModal(ui::mrOk);
    // With the name cleared, the queued mrOk leads to accept(), which shows the error box and
    // returns. The dialog is still open, so the service reports the fault and ends it as
    // cancelled.
    EXPECT_EQ(ui::execModal(&dialog), ui::mrCancel);
    ASSERT_EQ(faults.size(), 1);
    EXPECT_TRUE(faults[0].contains(QStringLiteral("left open")));
    // last() is the error box and not the dialog, whose entry was made earlier.
    EXPECT_EQ(boxes->last().text, QStringLiteral("Nimi puudub"));
    EXPECT_FALSE(dialog.isVisible());

    EXPECT_THROW(ui::execModal(nullptr), std::invalid_argument);
}

TEST_F(ScriptedTest, ExceptionsBecomeErrorBoxes)
{
    struct LayerError : std::runtime_error {
        using std::runtime_error::runtime_error;
    };
    struct Quiet : std::exception {
    };
    // A translator returns nullopt for an exception it does not know, leaving it to others. The
    // flag set for Quiet means no box is shown. The test does not remove its translators, so they
    // must not capture any of its locals.
    ui::addExceptionTranslator([](const std::exception &e) -> std::optional<ui::ErrorText> {
        if (dynamic_cast<const Quiet *>(&e)) return ui::ErrorText { QString(), true };
        if (auto *l = dynamic_cast<const LayerError *>(&e))
            return ui::ErrorText { QStringLiteral("Kihi viga: ") + QString::fromUtf8(l->what()), false };
        return std::nullopt;
    });
    // Throws for whatever it is asked about, yet every error below must still be reported with its
    // proper text.
    ui::addExceptionTranslator([](const std::exception &) -> std::optional<ui::ErrorText> {
        throw std::runtime_error("translator broke");
    });

    // The generic parameter keeps the concrete type, so "throw e" raises a LayerError as a
    // LayerError and the dynamic_cast in the translator can find it.
    auto raise = [](auto e) {
        try {
            throw e;
        } catch (...) {
            ui::showCurrentException();
        }
    };
    // The "€" and "ü" check that the bytes from what() are read as UTF-8.
    raise(std::runtime_error("Konto 1234 puudub ühikus €"));
    raise(LayerError("lukk"));
    raise(Quiet());
    // An int is no std::exception, so there is no message to take and the general text is shown;
    // the empty message in the next call gives the same text.
    raise(42);
    raise(std::runtime_error(""));

    // Five exceptions give four boxes, because Quiet shows none.
    EXPECT_EQ(boxes->titles(), QStringList({ "Viga", "Viga", "Viga", "Viga" }));
    EXPECT_EQ(boxes->texts(),
        QStringList({ QStringLiteral("Konto 1234 puudub ühikus €"), QStringLiteral("Kihi viga: lukk"),
            QStringLiteral("Tundmatu viga"), QStringLiteral("Tundmatu viga") }));
    EXPECT_EQ(boxes->last().kind, ui::mtError);
}

TEST_F(ScriptedTest, CursorIsRestoredOnEveryExitAndOverRestoringIsAFault)
{
    try {
        // Both guards live inside the try block, so unwinding destroys inner and then outer before
        // the handler runs, and the depth goes from 2 back to 0.
        ui::WaitCursor outer;
        ui::CursorGuard inner(Qt::BusyCursor);
        EXPECT_EQ(boxes->cursorDepth(), 2);
        throw std::runtime_error("x");
    } catch (const std::runtime_error &) {
    }
    EXPECT_EQ(boxes->cursorDepth(), 0);
    // The history keeps the shapes in the order they were set and does not shrink when they are
    // restored.
    EXPECT_EQ(boxes->cursorHistory(), (std::vector<Qt::CursorShape> { Qt::WaitCursor, Qt::BusyCursor }));
    // The depth is already 0, so there is nothing left to restore and the call must be reported.
    ui::service().restoreOverrideCursor();
    EXPECT_EQ(faults.size(), 1);
}

TEST(UiService, ScopedServicesNestAndRestore)
{
    // Remembered by address, to prove that the very same service is back after both scopes have
    // ended.
    ui::UiService *original = &ui::service();
    {
        ui::ScriptedScope outer;
        {
            ui::ScriptedScope inner;
            EXPECT_EQ(&ui::service(), inner.get());
            ui::ShowInfo(QStringLiteral("sisemine"));
            EXPECT_EQ(inner->shown().size(), 1u);
        }
        EXPECT_EQ(&ui::service(), outer.get());
        // The message shown inside went to the inner service alone.
        EXPECT_TRUE(outer->shown().empty());
    }
    EXPECT_EQ(&ui::service(), original);
}

TEST(UiService, VclFiltersBecomeQtFilters)
{
    struct Case {
        QString vcl;
        QStringList qt;
    };
    // A filter is a row of label and pattern pairs split at "|", with ";" between patterns turned
    // into a space. A label that already ends in its own patterns does not get them twice, a text
    // without a bar serves as both label and pattern, and an empty pattern becomes "*".
    const std::vector<Case> cases = {
        { "", {} },
        { "Tekst|*.txt", { "Tekst (*.txt)" } },
        { "Pangafailid|*.xml;*.txt|Kõik failid|*.*", { "Pangafailid (*.xml *.txt)", "Kõik failid (*.*)" } },
        { "Tekst (*.txt)|*.txt", { "Tekst (*.txt)" } },
        // Brackets that are not the patterns get the real ones after them.
        { "Pildid (jpg, png)|*.jpg;*.png", { "Pildid (jpg, png) (*.jpg *.png)" } },
        { "*.csv", { "*.csv (*.csv)" } },
        { "Kõik|", { "Kõik (*)" } },
    };
    for (const Case &c : cases)
        EXPECT_EQ(ui::toQtFilters(c.vcl), c.qt) << c.vcl.toStdString();

    EXPECT_EQ(ui::withDefaultExt("/tmp/arve", "xml"), "/tmp/arve.xml");
    EXPECT_EQ(ui::withDefaultExt("/tmp/arve", ".xml"), "/tmp/arve.xml");
    // An extension already present wins over the default one.
    EXPECT_EQ(ui::withDefaultExt("/tmp/arve.txt", "xml"), "/tmp/arve.txt");
    // Only the file name counts: the dot in the folder "/tmp.d" is not taken for an extension.
    EXPECT_EQ(ui::withDefaultExt("/tmp.d/arve", "xml"), "/tmp.d/arve.xml");
    EXPECT_EQ(ui::withDefaultExt("/tmp/arve", ""), "/tmp/arve");
}
