/*
 * Drives the posting description editor in real windows inside an MDI area and checks what ends up
 * in the company and common databases. A test stores a row with insert(), opens it with open(),
 * edits through widgets and menu actions, and reads the row back with stored() or storedComment().
 * Dialogs are answered from a script, so an answer has to be queued in boxes before the action
 * that raises the dialog. TearDown closes what is still open and fails a test whose queued answers
 * were not used up.
 */
#include "common/dbcore/maindata.h"
#include "common/designers/descchoosers.h"
#include "common/designers/postingwindows.h"
#include "common/docdesc/postingdesc.h"
#include "common/printdata/descstorage.h"
#include "common/registers/selectionlists.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dataset.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/common/designers/postingeditor/postingsample.h"
#include "tests/support/installation/companysuite.h"

#include <QAction>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace postingeditor_test
{

// Has the name 'Müük' built in, so it fits only a description still called that, which is the
// default name insert() gives.
const QString ChangedElsewhere = QStringLiteral("'Müük': Kirjeldust on pärast avamist mujal muudetud ja "
                                                "salvestatud.\nKas kirjutame need muudatused üle?");
// Compared as a whole with the shown box, so the blank before the line break counts.
const QString RelinkWarning
    = QStringLiteral("Uude kohta salvestatud vormide kasutuselevõtt ei toimu automaatselt. \n"
                     "Vali vajalike tehinguliikide juures uus vorm käsitsi!");

// Fixture with one company, an MDI area that holds the editor windows, and the dialog script.
// Tests start as administrator; one that follows the ordinary user's path clears dm->UserIsAdmin
// itself.
class PostingWindows : public companytest::CompanySuite<PostingWindows>
{
public:
    // The company's chart kind is 'EE', the same value insert() gives a common row, so the first
    // test can expect 'EE' in edKPLAAN_ID for both places.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PKW"),
            .file = QStringLiteral("pkw.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'") });
    }

protected:
    void SetUp() override
    {
        // The script is made ready before the base SetUp, so a problem it reports while the
        // company is being set up already fails the test.
        boxes->setStrict(true);
        boxes->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        companytest::CompanySuite<PostingWindows>::SetUp();
        dm->UserIsAdmin = true;
        area.resize(1400, 900);
        area.show();
    }
    void TearDown() override
    {
        // Windows left open close without questions.
        for (QMdiSubWindow *w : area.subWindowList())
            if (auto *editor = qobject_cast<TfmContDesc *>(w->widget())) editor->Modified = false;
        // Modified was cleared just above because a changed editor asks before it closes, and no
        // answer is queued for that here.
        area.closeAllSubWindows();
        // Closing only schedules the deletion of a window. Delivering DeferredDelete by hand
        // destroys the editors now, before the base TearDown runs.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        companytest::CompanySuite<PostingWindows>::TearDown();
        // A left-over answer means that a dialog the test counted on never came up.
        EXPECT_EQ(boxes->pendingAnswers(), 0U) << "answers left unused";
    }

    // Stores a row through TDescStorage without any window and returns its id. A common row gets
    // the chart kind 'EE', a company row gets none. The content is handed on as given, so a test
    // can also store bytes that are no description.
    qint32 insert(TDescPlace place, const QByteArray &content, const QString &name = QStringLiteral("Müük"))
    {
        TDescRow row;
        row.Name = name;
        row.Content = content;
        if (place == TDescPlace::Common) row.KplaanId = QStringLiteral("EE");
        // The rows are the installation's, whoever the test signs in as.
        const bool admin = dm->UserIsAdmin;
        // A common row is needed even in cases that run as an ordinary user. The flag is put back
        // before returning, so the window under test sees the right the test has chosen.
        dm->UserIsAdmin = true;
        const qint32 id = TDescStorage().InsertRow(TDescKind::Posting, place, row);
        dm->UserIsAdmin = admin;
        return id;
    }
    // The stored row: its name and the description its content holds.
    std::optional<TDescRow> stored(TDescPlace place, qint32 id)
    {
        return TDescStorage().ReadRow(TDescKind::Posting, place, id);
    }
    // Parses the stored content anew, so a check on it covers the written bytes and not what a
    // window shows. The id must belong to an existing row, since the optional is dereferenced
    // directly.
    QString storedComment(TDescPlace place, qint32 id)
    {
        ContDesc desc;
        desc.LoadFromBytes(stored(place, id)->Content);
        return desc.Comment;
    }
    // Passes the place as 1 for common and 2 for company, the same codes that KONT_OMA holds in
    // TEH_LIIK. Returns null when the editor refuses the row, and
    // ARowWithoutADescriptionDoesNotOpen depends on that. The parent that gets resized is the MDI
    // subwindow around the editor.
    TfmContDescMDI_TP *open(TDescPlace place, qint32 id)
    {
        TfmContDescMDI_TP *w = EditFirmaTehingKonteering(&area, place == TDescPlace::Common ? 1 : 2, id);
        if (w) w->parentWidget()->resize(1100, 800);
        return w;
    }
    // Selecting everything first makes the typed keys replace the old comment. Key events mark the
    // description as modified the way a user's typing does, which the closing test needs.
    static void typeComment(TfmContDesc *w, const char *text)
    {
        w->mDescription->selectAll();
        QTest::keyClicks(w->mDescription, QString::fromUtf8(text));
    }
    // The chooser of "Salvesta nimega" picks the row, or adds one with "Lisa".
    void chooseRow(qint32 id)
    {
        // Only queues the handler; it runs later, while the chooser is open, so id is captured by
        // value. The cast to a reference throws if some other dialog comes up instead.
        boxes->answerModal([id](QDialog &dialog) {
            auto &list = dynamic_cast<TfmValiKont &>(dialog);
            list.RunQuery(true);
            if (id <= 0) {
                list.btLias->click();
                return;
            }
            // If the row is missing, ASSERT_TRUE leaves just this lambda, and AcceptSelection is
            // not called.
            ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("KONT_ID"), id));
            list.AcceptSelection();
        });
    }

    // Declared before area and therefore destroyed after it, so the script outlives the windows.
    ui::ScriptedScope boxes;
    QMdiArea area;
};

// A description of either database opens in its window, is changed, saved
// with "Salvesta" and opens again as saved; the common one only for an
// administrator, after a question.
TEST_F(PostingWindows, OpensEditsSavesAndReloads)
{
    struct Case {
        TDescPlace place;
        bool admin;
        QString caption; // %1 the id
        // Texts the save has to show, in order; empty when it must go through without a box. The
        // fixture's script has the same name, but is reached as plain boxes.
        QStringList boxes;
        // When false, the window must stay Modified, and the row and a newly opened window must
        // still show the sample's values.
        bool saved;
    };
    const Case cases[] = {
        { TDescPlace::Company, false, QStringLiteral("PKW : %1 : Müük - Konteeringu kirjeldus"), {}, true },
        { TDescPlace::Common, true, QStringLiteral("%1 : Müük - Konteeringu kirjeldus"),
            { "Kirjutame keskbaasi vormi üle?" }, true },
        { TDescPlace::Common, false, QStringLiteral("%1 : Müük - Konteeringu kirjeldus"),
            { "Keskbaasi salvestamine keelatud.\nKasuta \"Salvesta nimega\" menüüvalikut" }, false },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.caption.toStdString() + (c.admin ? " admin" : ""));
        dm->UserIsAdmin = c.admin;
        const qint32 id = insert(c.place, SampleBytes());
        TfmContDescMDI_TP *w = open(c.place, id);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->windowTitle(), c.caption.arg(id));
        EXPECT_EQ(w->edKPLAAN_ID->isEnabled(), c.place == TDescPlace::Common);
        EXPECT_EQ(w->edKPLAAN_ID->text(), QStringLiteral("EE"));
        EXPECT_EQ(w->edViimatiSalvestatud->text().isEmpty(), false);

        // A new variable in the head group, a row account and a new name.
        w->btNewVar->click();
        w->edVarName->selectAll();
        QTest::keyClicks(w->edVarName, "PARTNER");
        // Row 1 carries account 3000 in the sample, as the refused case checks at the end; 3100
        // below is the change to look for.
        ClickLine(w->lbRowNames, 1);
        w->edKonto->setText(QStringLiteral("3100"));
        w->edContName->setText(QStringLiteral("Müük teenus"));
        // The caption follows the name field before anything is saved: with id 7, "PKW : 7 : Müük
        // - ..." turns into "PKW : 7 : Müük teenus - ...".
        EXPECT_EQ(w->windowTitle(),
            c.caption.arg(id).replace(QStringLiteral("Müük"), QStringLiteral("Müük teenus")));
        boxes->clearShown();
        // One mrOk serves both the overwrite question and the refusal notice. The company case
        // raises no box, so an answer queued there would be left over and fail TearDown.
        if (!c.boxes.isEmpty()) boxes->answer(ui::mrOk);
        w->Salvesta1->trigger();
        EXPECT_EQ(boxes->texts(), c.boxes);
        EXPECT_EQ(w->Modified, !c.saved);

        const std::optional<TDescRow> row = stored(c.place, id);
        ASSERT_TRUE(row);
        EXPECT_EQ(row->Name, c.saved ? QStringLiteral("Müük teenus") : QStringLiteral("Müük"));
        if (c.place == TDescPlace::Common) {
            EXPECT_EQ(row->KplaanId, QStringLiteral("EE"));
        }

        // The edited window is still open. This second one loads the row anew, so it shows stored
        // values and not typed ones.
        TfmContDescMDI_TP *again = open(c.place, id);
        ASSERT_TRUE(again);
        EXPECT_EQ(again->edContName->text(), row->Name);
        ClickLine(again->lbRowNames, 1);
        if (c.saved) {
            // The new variable follows the sample's two. Only its name was typed, and that name is
            // expected in both columns.
            EXPECT_EQ(Lines(again->lbVarNames),
                (QStringList { "KUUP\tKuupäev", "SUMMA\tSumma", "PARTNER\tPARTNER" }));
            EXPECT_EQ(again->edKonto->text(), QStringLiteral("3100"));
        } else {
            EXPECT_EQ(Lines(again->lbVarNames), (QStringList { "KUUP\tKuupäev", "SUMMA\tSumma" }));
            EXPECT_EQ(again->edKonto->text(), QStringLiteral("3000"));
        }
        EXPECT_FALSE(again->Modified);
    }
}

// The chart-of-accounts kind of a common description is chosen from the
// list of kinds and saved with it.
TEST_F(PostingWindows, ChartKindIsChosenFromTheKinds)
{
    const qint32 id = insert(TDescPlace::Common, SampleBytes());
    TfmContDescMDI_TP *w = open(TDescPlace::Common, id);
    ASSERT_TRUE(w);
    // Queued before ClickButton, because the list of kinds is modal and the click does not return
    // until it has been answered.
    boxes->answerModal([](QDialog &dialog) {
        auto &list = dynamic_cast<TfmLihtValikuList &>(dialog);
        db::DataSet *kinds = list.GetDataSet();
        for (kinds->First(); !kinds->Eof(); kinds->Next())
            if (kinds->FieldByName(QStringLiteral("KPLAAN_ID"))->AsString().trimmed()
                == QLatin1String("RIIK"))
                break;
        // The loop ends either on the RIIK row or past the last one, and Eof tells these apart.
        // AcceptSelection then takes the row the cursor rests on.
        ASSERT_FALSE(kinds->Eof());
        list.AcceptSelection();
    });
    w->edKPLAAN_ID->ClickButton();
    EXPECT_EQ(w->edKPLAAN_ID->text(), QStringLiteral("RIIK"));
    EXPECT_TRUE(w->Modified);
    // Answers the question about overwriting in the common database, which an administrator gets
    // on saving.
    boxes->answer(ui::mrOk);
    w->Salvesta1->trigger();
    EXPECT_EQ(stored(TDescPlace::Common, id)->KplaanId, QStringLiteral("RIIK"));
}

// Two windows on one description: the second save finds the first one's and
// asks before it overwrites it.
TEST_F(PostingWindows, TwoWindowsOnOneDescriptionDoNotSilentlyOverwrite)
{
    const qint32 id = insert(TDescPlace::Company, SampleBytes());
    TfmContDescMDI_TP *first = open(TDescPlace::Company, id);
    TfmContDescMDI_TP *second = open(TDescPlace::Company, id);
    ASSERT_TRUE(first && second);

    typeComment(first, "esimese oma");
    first->Salvesta1->trigger();
    // Nobody else has saved the row since this window opened, so there is nothing to ask.
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(storedComment(TDescPlace::Company, id), QStringLiteral("esimese oma"));

    // The second window still works from the row as it was when opened, so the stored 'esimese
    // oma' counts as a change made elsewhere.
    typeComment(second, "teise oma");
    boxes->answer(ui::mrNo);
    second->Salvesta1->trigger();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Hoiatus"));
    EXPECT_EQ(boxes->last().text, ChangedElsewhere);
    EXPECT_EQ(storedComment(TDescPlace::Company, id), QStringLiteral("esimese oma"));
    EXPECT_TRUE(second->Modified);

    // The refused save left the edits in place, so the same save can be tried again. After Yes the
    // window counts as unmodified.
    boxes->answer(ui::mrYes);
    second->Salvesta1->trigger();
    EXPECT_EQ(storedComment(TDescPlace::Company, id), QStringLiteral("teise oma"));
    EXPECT_FALSE(second->Modified);

    // The first one now holds an old copy: it asks too.
    typeComment(first, "kolmas");
    boxes->clearShown();
    boxes->answer(ui::mrNo);
    first->Salvesta1->trigger();
    EXPECT_EQ(boxes->texts(), QStringList { ChangedElsewhere });
    EXPECT_EQ(storedComment(TDescPlace::Company, id), QStringLiteral("teise oma"));
}

// A save the database refuses is shown; the window keeps its place and its
// edits, and neither row changes.
TEST_F(PostingWindows, AFailedSaveIsShownAndKeepsThePlace)
{
    const qint32 id = insert(TDescPlace::Company, SampleBytes());
    // The target has another name than the description being saved, which brings up a question
    // before the database is asked to store anything.
    const qint32 target = insert(
        TDescPlace::Company, SampleBytes(false, QStringLiteral("Sihtkoht")), QStringLiteral("Sihtkoht"));
    TfmContDescMDI_TP *w = open(TDescPlace::Company, id);
    ASSERT_TRUE(w);
    // A name longer than the column holds.
    w->edContName->setText(QString(150, QLatin1Char('N')));
    chooseRow(target);
    boxes->answer(ui::mrYes).answer(ui::mrOk); // the target's name is another description's
    w->Firmaamdmebaasi1->trigger();
    ASSERT_EQ(boxes->messages().size(), 2U);
    // The wording of the refusal is not fixed here; a title and some text are enough.
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_FALSE(boxes->last().text.isEmpty());
    // The window must move to the target only after a successful save, or the next plain save
    // would go to the wrong row.
    EXPECT_EQ(w->Storage->RecordId, id);
    EXPECT_TRUE(w->Modified);
    EXPECT_EQ(stored(TDescPlace::Company, target)->Name, QStringLiteral("Sihtkoht"));
    EXPECT_EQ(stored(TDescPlace::Company, id)->Name, QStringLiteral("Müük"));

    // A row deleted meanwhile is not found; nothing moves either.
    companySql(QStringLiteral("DELETE FROM KONTEERINGUD WHERE KONT_ID = %1").arg(id));
    // The overlong name is taken back, so the missing row is the sole reason left for a failure.
    w->edContName->setText(QStringLiteral("Müük"));
    boxes->clearShown();
    boxes->answer(ui::mrOk);
    w->Salvesta1->trigger();
    EXPECT_EQ(boxes->texts(), QStringList { "Ei leia sobivat konteeringut andmebaasis" });
    EXPECT_EQ(w->Storage->RecordId, id);
    EXPECT_TRUE(w->Modified);
}

// Closing asks when anything changed; only a description that is saved
// afterwards (or whose changes the user drops) lets the window go.
TEST_F(PostingWindows, ClosingAChangedDescriptionAsks)
{
    // One way of closing a changed window: answer goes to the first question, after lists the
    // boxes that follow it, and comment is what the row must hold in the end.
    struct Case {
        const char *what;
        int answer;
        bool emptyName;
        bool closed;
        const char *comment;
        QStringList after;
    };
    const Case cases[] = {
        { "cancel", ui::mrCancel, false, false, "Müügiarve kanne", {} },
        { "drop", ui::mrNo, false, true, "Müügiarve kanne", {} },
        { "save", ui::mrYes, false, true, "muudetud", {} },
        { "no name", ui::mrYes, true, false, "Müügiarve kanne",
            { "Konteeringukirjeldusel peab olema nimi" } },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        const qint32 id = insert(TDescPlace::Company, SampleBytes());
        // QPointer turns null when the window is destroyed, which is how the test sees whether
        // closing went through.
        QPointer<TfmContDescMDI_TP> w = open(TDescPlace::Company, id);
        ASSERT_TRUE(w);
        // The same new comment is typed in each case, so finding the sample's "Müügiarve kanne" in
        // the row afterwards proves that nothing was written.
        typeComment(w, "muudetud");
        if (c.emptyName) w->edContName->clear();
        boxes->clearShown();
        boxes->answer(c.answer);
        for (qsizetype i = 0; i < c.after.size(); ++i)
            boxes->answer(ui::mrOk);
        w->parentWidget()->close();
        // A closed window is deleted later by a posted event; without delivering it here, w would
        // not be null yet.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ASSERT_FALSE(boxes->messages().empty());
        EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Kirjeldust on muudetud, kas salvestame"));
        EXPECT_EQ(boxes->messages()[0].buttons, ui::mbYesNoCancel);
        // Skips the question itself. In the "no name" case the user says Yes, the save is refused
        // with this one notice, and the window stays open.
        EXPECT_EQ(boxes->texts().mid(1), c.after);
        EXPECT_EQ(w.isNull(), c.closed);
        EXPECT_EQ(storedComment(TDescPlace::Company, id), QString::fromUtf8(c.comment));
    }
}

// A row that holds no description does not open, and the user learns why.
TEST_F(PostingWindows, ARowWithoutADescriptionDoesNotOpen)
{
    struct Case {
        QByteArray content;
        QString message;
    };
    // An empty message means that the text is not compared: for empty content the test asks only
    // for one box titled "Viga".
    const Case cases[] = {
        { QByteArrayLiteral("\x07\x00\x00\x00VER$INX"), QStringLiteral("Wrong file format") },
        { QByteArray(), QString() },
    };
    for (const Case &c : cases) {
        const qint32 id = insert(TDescPlace::Company, c.content);
        boxes->clearShown();
        boxes->answer(ui::mrOk);
        EXPECT_EQ(open(TDescPlace::Company, id), nullptr);
        ASSERT_EQ(boxes->messages().size(), 1U);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
        if (!c.message.isEmpty()) {
            EXPECT_EQ(boxes->last().text, c.message);
        }
    }
    boxes->clearShown();
    boxes->answer(ui::mrOk);
    EXPECT_EQ(open(TDescPlace::Company, 999999), nullptr);
    EXPECT_EQ(boxes->texts(), QStringList { "Ei leia sobivat konteeringut andmebaasis" });
    // A refused open must not leave an empty subwindow behind in the area.
    EXPECT_TRUE(area.subWindowList().isEmpty());
}

// A common description saved as the company's own: the company's kinds that
// used the common row follow it when the user agrees.
TEST_F(PostingWindows, SavedAsTheCompanysOwnTheKindsFollow)
{
    // An ordinary user may not overwrite the common row, but saving it as the company's own has to
    // work without the right.
    dm->UserIsAdmin = false;
    const qint32 common = insert(TDescPlace::Common, SampleBytes());
    // KONT_OMA 1 makes the kind point to the common row with this id.
    companySql(QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, KONT_ID, KONT_OMA) "
                              "VALUES ('MYYK', 'Müük', %1, 1)")
                   .arg(common));
    TfmContDescMDI_TP *w = open(TDescPlace::Common, common);
    ASSERT_TRUE(w);
    typeComment(w, "firma oma");
    chooseRow(0); // "Lisa": a new row
    boxes->answer(ui::mrYes); // the kinds follow
    w->Firmaamdmebaasi1->trigger();
    // The chooser does not count among the messages, so the question about the kinds is the single
    // one.
    ASSERT_EQ(boxes->messages().size(), 1U);
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("Muudame seosed ka nendel tehinguliikidel?")));
    EXPECT_TRUE(boxes->last().text.contains(QStringLiteral("MYYK")));

    // After the save the window works on the new row, so its id is read from the window and used
    // in the checks below.
    const qint32 own = w->Storage->RecordId;
    EXPECT_EQ(w->Storage->CompanyCode, QStringLiteral("PKW"));
    EXPECT_FALSE(w->Modified);
    // The chart kind can be edited for a common description but not for a company's own.
    EXPECT_FALSE(w->edKPLAAN_ID->isEnabled());
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PKW : %1 : Müük - Konteeringu kirjeldus").arg(own));
    EXPECT_EQ(storedComment(TDescPlace::Company, own), QStringLiteral("firma oma"));
    EXPECT_EQ(storedComment(TDescPlace::Common, common), QStringLiteral("Müügiarve kanne"));
    // Both link columns are read as one text. If the new row got id 5, the kind must have gone
    // from the common row's id with 1 to "5/2".
    EXPECT_EQ(
        value(QStringLiteral("SELECT KONT_ID || '/' || KONT_OMA FROM TEH_LIIK WHERE TEH_LIIK_KOOD = 'MYYK'"))
            .toString(),
        QStringLiteral("%1/2").arg(own));

    // Saved once more under another new row: nothing is linked to the
    // company row's old copy any more, and the user is reminded.
    typeComment(w, "teine koht");
    chooseRow(0);
    boxes->answer(ui::mrOk);
    // Clears only the record of boxes already shown; the answers queued just above must survive
    // it.
    boxes->clearShown();
    w->Firmaamdmebaasi1->trigger();
    EXPECT_EQ(boxes->texts(), QStringList { RelinkWarning });
    EXPECT_NE(w->Storage->RecordId, own);
}

// Files: "Salvesta nimega", "Faili" writes the description; one without a
// name writes nothing and stays changed.
TEST_F(PostingWindows, SavedToAFileAndRefusedWithoutAName)
{
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("myyk.tolvarc"));
    const qint32 id = insert(TDescPlace::Company, SampleBytes());
    TfmContDescMDI_TP *w = open(TDescPlace::Company, id);
    ASSERT_TRUE(w);

    w->edContName->clear();
    // Both answers are used up, so the file dialog comes up even though the missing name then
    // stops the save.
    boxes->answerFile(file).answer(ui::mrOk);
    w->Faili1->trigger();
    EXPECT_EQ(boxes->texts(), QStringList { "Konteeringukirjeldusel peab olema nimi" });
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_TRUE(w->Modified);
    EXPECT_EQ(w->Storage->RecordId, id);

    w->edContName->setText(QStringLiteral("Failis"));
    boxes->answerFile(file);
    w->Faili1->trigger();
    EXPECT_FALSE(w->Modified);
    QFile saved(file);
    ASSERT_TRUE(saved.open(QIODevice::ReadOnly));
    // The file is parsed by the same loader as a row's content.
    ContDesc desc;
    desc.LoadFromBytes(saved.readAll());
    EXPECT_EQ(desc.Name, QStringLiteral("Failis"));
    EXPECT_EQ(desc.Groups.Count(), 3);
    // The file keeps the company code of the row it came from.
    EXPECT_EQ(w->windowTitle(), QStringLiteral("PKW : Failis : %1 - Konteeringu kirjeldus").arg(file));
    typeComment(w, "failis muudetud");
    boxes->clearShown();
    // Once the description has gone to a file, a plain save needs neither a file dialog nor a
    // question.
    w->Salvesta1->trigger();
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_FALSE(w->Modified);
}

} // namespace postingeditor_test
