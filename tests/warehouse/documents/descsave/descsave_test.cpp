// The description editors as the warehouse program has them: a save into
// the company's database makes every kind that uses the description read
// it again at once, a closed transaction-kinds window with a change rebuilds
// the document menus, a save as the company's own that fails on the way
// takes the whole save back, and a row of another company is passed over
// in silence.

#include "common/designers/docformdesigners.h"
#include "common/designers/postingwindows.h"
#include "common/designers/tehliigid.h"
#include "common/docdesc/builtinforms.h"
#include "common/docdesc/postingdesc.h"
#include "common/docdesc/screenform.h"
#include "common/masterdata/docdescs.h"
#include "common/printdata/descstorage.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "programs/norvic/mainwin/fmainladu.h"
#include "tests/support/installation/masterdatasuite.h"
#include "tests/support/testsupport.h"
#include "warehouse/documents/descsaving.h"
#include "warehouse/mainwin/docrouter.h"

#include <QAction>
#include <QBuffer>
#include <QCoreApplication>
#include <QFile>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenu>
#include <gtest/gtest.h>

#include <memory>

namespace descsavetest
{
namespace
{

// Two kinds on one stored form and one posting description of the company;
// RIKE on a form of the common database, whose links the company refuses to
// move (a trigger stands for any failure after the row was written).
class DescSave : public companytest::MasterDataSuite<DescSave>
{
public:
    static void makeCompanies()
    {
        // Both kinds carry the same links, form 700 and posting 800, so one save has to reach two
        // kinds. The trigger divides by zero when an update gives RIKE a form link with EKR_OMA 2;
        // it does not run on insert, so a test can still add that kind.
        addCompany({ .code = QStringLiteral("DSAVE"),
            .file = QStringLiteral("dsave.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"),
            .seed = {
                "INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, DOK_KLASS) VALUES ('ARVE', 'Arve', 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA) VALUES ('MYYK', 'Müük', 'ARVE', 1, 700, 2, 800, 2)",
                "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, EKR_VORMI_ID, "
                "EKR_OMA, KONT_ID, KONT_OMA) VALUES ('HULGI', 'Hulgimüük', 'ARVE', 1, 700, 2, 800, 2)",
                "CREATE TRIGGER TEH_LIIK_RIKE FOR TEH_LIIK BEFORE UPDATE AS BEGIN "
                "IF (NEW.TEH_LIIK_KOOD = 'RIKE' AND NEW.EKR_OMA = 2) THEN NEW.EKR_VORMI_ID = 1 / 0; END",
            } });
    }

protected:
    void SetUp() override
    {
        // The scripted boxes come first so that anything shown during the rest of the setup is
        // caught by them.
        boxes = std::make_unique<ui::ScriptedScope>();
        warehouse::InstallDescriptionSaving();
        MasterDataSuite::SetUp();
        dm->UserIsAdmin = true;
        // The descriptions are stored before the main window is built, so what the program reads
        // from then on are these old texts.
        storeForm(700, QStringLiteral("Vana tiitel"));
        storePosting(800, QStringLiteral("Vana"));
        main = std::make_unique<TfmMainLadu>();
        main->RebuildDocumentMenus(false);
    }
    void TearDown() override
    {
        // subWindowList returns a list of its own, so closing windows does not disturb the loop.
        for (QMdiSubWindow *sub : main->MdiArea->subWindowList())
            sub->close();
        // No event loop runs in the test, so the deletions that closing has posted are delivered
        // by hand, while the main window still exists.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        main.reset();
        // An answer left over means that a box the test expected did not come up.
        EXPECT_EQ((*boxes)->pendingAnswers(), 0u) << "answers left unused";
        MasterDataSuite::TearDown();
        // These links are shared by the whole process. They are emptied so that a later suite does
        // not run with the warehouse program's handlers.
        TLaduFrame::InstallCommand(QStringLiteral("mnuTehinguliigidJaKonteeringudClick"), nullptr);
        TfmFirmaTehingudMDI::InstallLinks({});
        PostingEditorLinks() = {};
        ScreenFormDesignerLinks() = {};
        // Last, so that a box shown while the windows close still lands in the script.
        boxes.reset();
    }

    void storeForm(int id, const QString &caption)
    {
        LDokForm form;
        form.MakeDefault(kWarehouseFormSales);
        form.Name = QStringLiteral("Vorm");
        form.Caption = caption;
        QByteArray content;
        // The buffer writes straight into content, so the bytes are there as soon as the form has
        // been saved.
        QBuffer buffer(&content);
        buffer.open(QIODevice::WriteOnly);
        form.SaveToStream(buffer);
        // MATCHING on the id makes this replace a row that exists and add one that does not.
        write(QStringLiteral("UPDATE OR INSERT INTO EKRAANIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) "
                             "VALUES (:ID, 2, 'Vorm', :SISU) MATCHING (VORM_ID)"),
            id, content);
    }
    void storePosting(int id, const QString &name)
    {
        ContDesc desc;
        desc.Name = name;
        // The name is put into the SQL text itself, so it must not hold a single quote; the id and
        // the content go as parameters.
        write(QStringLiteral("UPDATE OR INSERT INTO KONTEERINGUD (KONT_ID, KONTO_NIMI, KONT_SISU) "
                             "VALUES (:ID, '%1', :SISU) MATCHING (KONT_ID)")
                  .arg(name),
            id, desc.SaveToBytes());
    }
    // The statement passed in must have the parameters ID and SISU. The write has a transaction of
    // its own and commits it, so that the program's other transactions can see the row.
    void write(const QString &sql, int id, const QByteArray &content)
    {
        db::Transaction tr(&dm->dbFirma);
        tr.StartTransaction();
        db::SqlStatement q(&tr);
        q.setSQL(sql);
        q.ParamByName(QStringLiteral("ID")).setAsInteger(id);
        q.ParamByName(QStringLiteral("SISU")).setAsBytes(content);
        q.ExecQuery();
        tr.Commit();
    }

    TDocDesc &kind(const char *code)
    {
        TDocDesc *desc = md->DocDescs->StockDocDescs.FindDescAt({ "ARVE", code, 2 });
        // Throws when the kind is missing, so the test fails with the kind's code as the message
        // instead of going on with a null pointer.
        if (!desc) throw std::logic_error(code);
        return *desc;
    }
    // Asks the program for the form it would use, not the table, so a form still held from before
    // a save would show up here as the old caption.
    QString formCaption(const char *code) { return warehouse::ScreenFormOf(kind(code)).Caption; }
    QString postingName(const char *code)
    {
        TDocDesc &desc = kind(code);
        // Loads the posting if it is not loaded yet. One loaded earlier is taken as it is, and
        // that is how a save which failed to discard it would be noticed.
        if (!desc.PostingLoaded) desc.LoadPart(ddpPosting, false);
        auto *posting = dynamic_cast<warehouse::TLaduPostingDesc *>(
            static_cast<TStockDocDescSet::Desc &>(desc).Posting.get());
        // A kind without a posting yields a text that no test expects, so the comparison fails
        // instead of crashing.
        if (!posting) return QStringLiteral("(puudub)");
        ContDesc read;
        read.LoadFromBytes(posting->Content);
        return read.Name;
    }
    QStringList newDocEntries() const
    {
        QStringList entries;
        for (QAction *entry : main->Item(QStringLiteral("UusLaodokument"))->menu()->actions())
            entries << entry->text();
        return entries;
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TfmMainLadu> main;
};

} // namespace

TEST_F(DescSave, ASaveIntoTheCompanyIsUsedAtOnceByEveryKindOfTheDescription)
{
    struct Case {
        const char *what;
        // An ASSERT in here leaves just the lambda. The test goes on, and the comparisons with the
        // new text then fail as well.
        std::function<void()> edit; // opens the editor, changes it, saves
        std::function<QString(const char *)> read;
        QString before, after;
    };
    const Case cases[] = {
        { "screen form",
            [] {
                // The first two arguments match the EKR_OMA and EKR_VORMI_ID of the seeded kinds:
                // 2 and 700. The failing save below opens a common form with 1 and its id.
                auto w = OpenScreenFormDesigner(2, 700, 2);
                ASSERT_TRUE(w);
                w->edCaption->setText(QStringLiteral("Uus tiitel"));
                // The save command is reached through the window's menu base. The cast is to a
                // reference, so a window of another type throws at once.
                dynamic_cast<TScreenFormSaveMenu &>(*w).Salvesta1->trigger();
            },
            [this](const char *code) { return formCaption(code); }, QStringLiteral("Vana tiitel"),
            QStringLiteral("Uus tiitel") },
        { "posting description",
            [this] {
                TfmContDescMDI_TP *w = EditFirmaTehingKonteering(main->MdiArea, 2, 800);
                ASSERT_TRUE(w);
                w->edContName->setText(QStringLiteral("Uus"));
                w->Salvesta1->trigger();
            },
            [this](const char *code) { return postingName(code); }, QStringLiteral("Vana"),
            QStringLiteral("Uus") },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Both kinds have read it; the second shares what the first read.
        EXPECT_EQ(c.read("MYYK"), c.before);
        EXPECT_EQ(c.read("HULGI"), c.before);
        (*boxes)->clearShown();

        c.edit();
        // Boxes of other kinds may appear; just an error box fails the case.
        for (const auto &box : (*boxes)->messages())
            EXPECT_NE(box.kind, ui::mtError) << box.text.toStdString();
        // Read with no reload asked for by the test: the save alone must have made both kinds drop
        // what they read above.
        EXPECT_EQ(c.read("MYYK"), c.after);
        EXPECT_EQ(c.read("HULGI"), c.after);
    }
}

TEST_F(DescSave, ClosingTheKindsWindowAfterAChangeRebuildsTheDocumentMenus)
{
    QAction *command = main->Item(QStringLiteral("mnuTehinguliigidJaKonteeringud"));
    ASSERT_TRUE(command->isEnabled());
    command->trigger();
    // The second trigger must find the window already open, which is why one subwindow is
    // expected.
    command->trigger();
    ASSERT_EQ(main->MdiArea->subWindowList().size(), 1);
    auto *kinds = qobject_cast<TfmFirmaTehingudMDI *>(main->MdiArea->subWindowList().front()->widget());
    ASSERT_TRUE(kinds);

    db::Query &rows = *kinds->quFirTeh;
    ASSERT_TRUE(rows.Locate(QStringLiteral("TEH_LIIK_KOOD"), QStringLiteral("HULGI")));
    rows.Edit();
    // No seeded kind has this name, so a menu entry bearing it can come from this change alone.
    rows.FieldByName(QStringLiteral("TEH_LIIK_NIMI"))->setAsString(QStringLiteral("Suurmüük"));
    rows.Post();
    // Posting the row is not enough: the menu keeps its old entries while the window stays open.
    EXPECT_FALSE(newDocEntries().contains(QStringLiteral("Suurmüük")));

    main->MdiArea->subWindowList().front()->close();
    // Delivers the posted deletion, as in TearDown, so the window is really gone before the menus
    // are looked at.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(main->MdiArea->subWindowList().isEmpty());
    EXPECT_TRUE(newDocEntries().contains(QStringLiteral("Suurmüük")));
    // The window was forgotten with its closing: the command makes a new one.
    command->trigger();
    EXPECT_EQ(main->MdiArea->subWindowList().size(), 1);
}

TEST_F(DescSave, AFailureAfterTheRowWasWrittenTakesTheWholeSaveAsBack)
{
    TDescValues common;
    {
        LDokForm form;
        form.MakeDefault(kWarehouseFormSales);
        form.Name = QStringLiteral("Üldine");
        common.Name = form.Name;
        common.DokKlass = 2;
        QBuffer buffer(&common.Content);
        buffer.open(QIODevice::WriteOnly);
        form.SaveToStream(buffer);
    }
    const qint32 commonId = TDescStorage().InsertRow(TDescKind::ScreenForm, TDescPlace::Common, common);
    // The kind starts out on the common form, with EKR_OMA 1. Moving it to the company's copy sets
    // 2, which is the update the trigger refuses.
    companySql(QStringLiteral("INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, AKTIIVNE, "
                              "EKR_VORMI_ID, EKR_OMA) VALUES ('RIKE', 'Rike', 'ARVE', 1, %1, 1)")
                   .arg(commonId));
    // The target row has neither name nor content, so whatever the save wrote and did not take
    // back would differ from the snapshot.
    TDescValues empty;
    empty.DokKlass = 2;
    const qint32 target = TDescStorage().InsertRow(TDescKind::ScreenForm, TDescPlace::Company, empty);
    const QString targetRow
        = QStringLiteral("SELECT VORM_NIMI, VORM_SISU FROM EKRAANIVORMID WHERE VORM_ID = %1").arg(target);
    const QList<QVariantList> before = rows(targetRow);
    // Takes the place of the dialog where a user picks the row to save into.
    ScreenFormDesignerLinks().ChooseRow = [target](QWidget *, int, TDescPlace) { return target; };
    int reloads = 0;
    const auto saved = ScreenFormDesignerLinks().DescriptionsChanged;
    // Wraps the handler already installed: it counts the call and passes it on, so a reload would
    // still do its normal work.
    ScreenFormDesignerLinks().DescriptionsChanged = [&](QWidget *sender) {
        ++reloads;
        saved(sender);
    };

    auto w = OpenScreenFormDesigner(1, commonId, 2);
    ASSERT_TRUE(w);
    w->edCaption->setText(QStringLiteral("Ei jää"));
    (*boxes)->clearShown();
    (*boxes)->answer(ui::mrYes).answer(ui::mrOk); // move the kinds; the error
    dynamic_cast<TScreenFormSaveMenu &>(*w).Firmaamdmebaasi1->trigger();

    ASSERT_FALSE((*boxes)->messages().empty());
    const auto error = (*boxes)->messages().back();
    EXPECT_EQ(error.kind, ui::mtError);
    // Just the start is compared, since what follows is not fixed by this test.
    EXPECT_TRUE(error.text.startsWith(QStringLiteral("Kirjeldust ei salvestatud.\n")))
        << error.text.toStdString();
    // The description was written before the kinds were moved, so an unchanged row shows that both
    // steps are undone together.
    EXPECT_EQ(rows(targetRow), before);
    EXPECT_EQ(rows(QStringLiteral("SELECT EKR_VORMI_ID, EKR_OMA FROM TEH_LIIK WHERE TEH_LIIK_KOOD = 'RIKE'")),
        (QList<QVariantList> { { commonId, 1 } }));
    // The editor still stands on the common description and still counts as changed, so the user's
    // edit is kept after the failure.
    EXPECT_EQ(w->Keeper->RecordId, commonId);
    EXPECT_TRUE(w->Keeper->CompanyCode.isEmpty());
    EXPECT_TRUE(w->Modified);
    EXPECT_EQ(reloads, 0);
}

TEST_F(DescSave, SalvestaIntoAFileLeavesTheMainWindowAsItWas)
{
    EXPECT_EQ(formCaption("MYYK"), QStringLiteral("Vana tiitel"));
    // Kept as pointers, not texts: a menu filled again with new actions of the same names would
    // count as a change.
    const QList<QAction *> entries = main->Item(QStringLiteral("UusLaodokument"))->menu()->actions();
    testsupport::TempDir dir;
    auto w = OpenScreenFormDesigner(2, 700, 2);
    ASSERT_TRUE(w);
    // With a file name set, the same Salvesta command writes to the file, although the form was
    // opened from row 700.
    w->Keeper->FileName = dir.filePath(QStringLiteral("vorm.eff"));
    w->edCaption->setText(QStringLiteral("Failis"));
    (*boxes)->clearShown();
    dynamic_cast<TScreenFormSaveMenu &>(*w).Salvesta1->trigger();

    EXPECT_TRUE((*boxes)->shown().empty());
    EXPECT_TRUE(QFile::exists(w->Keeper->FileName));
    EXPECT_FALSE(w->Modified);
    EXPECT_EQ(main->Item(QStringLiteral("UusLaodokument"))->menu()->actions(), entries);
    EXPECT_EQ(formCaption("MYYK"), QStringLiteral("Vana tiitel"));
}

TEST_F(DescSave, SalvestaPassesOverARowOfAnotherCompanyInSilence)
{
    auto w = OpenScreenFormDesigner(2, 700, 2);
    ASSERT_TRUE(w);
    // The test company is DSAVE, so the open row now counts as belonging to a different one.
    w->Keeper->CompanyCode = QStringLiteral("MUU");
    w->edCaption->setText(QStringLiteral("Teise firma"));
    (*boxes)->clearShown();
    dynamic_cast<TScreenFormSaveMenu &>(*w).Salvesta1->trigger();

    EXPECT_TRUE((*boxes)->shown().empty());
    // With no box shown, the mark that stays set is the sign that nothing was saved; the save into
    // a file above clears it.
    EXPECT_TRUE(w->Modified);
    EXPECT_EQ(formCaption("MYYK"), QStringLiteral("Vana tiitel"));
}

} // namespace descsavetest
