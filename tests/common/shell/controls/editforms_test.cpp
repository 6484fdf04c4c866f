#include "common/shell/editforms.h"

#include "common/shell/datasetfun.h"
#include "common/shell/errortexts.h"
#include "common/shell/owncontrols.h"
#include "platform/db/dberror.h"
#include "platform/db/memtable.h"
#include "platform/ui/scripteduiservice.h"

#include <QApplication>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace
{

struct Partners {
    db::MemTable table;
    db::MemTable notes; // a second dataset of the form
    Partners()
    {
        table.addField(QStringLiteral("NIMI"), db::FieldType::String, 40);
        table.addField(QStringLiteral("KOOD"), db::FieldType::Integer);
        table.CreateDataSet();
        table.Append();
        table.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Mets OÜ"));
        table.FieldByName(QStringLiteral("KOOD"))->setAsInteger(7);
        table.Post();
        notes.addField(QStringLiteral("MARKUS"), db::FieldType::String, 40);
        notes.CreateDataSet();
    }
    QString name() const { return table.FieldByName(QStringLiteral("NIMI"))->AsString(); }
};

// A register edit form of the test's own: one data-aware name edit.
class TfmPartnerEdit : public TfmDataEditForm
{
public:
    TfmPartnerEdit(Partners &p, bool insert)
        : TfmDataEditForm(nullptr, &p.table, insert)
    {
        setWindowTitle(QStringLiteral("Partner"));
        edNimi = new TDBEdit(Panel1);
        edNimi->setDataSource(&p.table);
        edNimi->setDataField(QStringLiteral("NIMI"));
        auto *layout = new QVBoxLayout(Panel1);
        layout->addWidget(edNimi);
        AddDataSource(&p.notes);
    }
    TDBEdit *edNimi;
};

} // namespace

TEST(DataEditForm, SaveWritesTheTypedTextAndCloses)
{
    Partners p;
    TfmPartnerEdit form(p, false);
    EXPECT_EQ(form.btOk->text(), QStringLiteral("&Salvesta"));
    EXPECT_FALSE(form.btKustuta->isVisibleTo(&form));
    p.table.Edit();
    form.edNimi->setText(QStringLiteral("Kask AS")); // still only in the control
    p.notes.Append();
    p.notes.FieldByName(QStringLiteral("MARKUS"))->setAsString(QStringLiteral("m"));
    form.btOk->click();
    EXPECT_EQ(form.result(), ui::mrOk);
    EXPECT_EQ(p.name(), QStringLiteral("Kask AS"));
    EXPECT_EQ(p.table.State(), db::DataSetState::Browse);
    EXPECT_EQ(p.notes.RecordCount(), 1);
}

TEST(DataEditForm, FailedPostKeepsTheFormOpenAndEditing)
{
    Partners p;
    p.table.BeforePost = [](db::DataSet &) { throw std::runtime_error("Nimi on kohustuslik"); };
    TfmPartnerEdit form(p, false);
    ui::ScriptedScope boxes;
    p.table.Edit();
    form.edNimi->setText(QString());
    form.btOk->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Nimi on kohustuslik"));
    EXPECT_EQ(form.result(), ui::mrNone);
    EXPECT_EQ(p.table.State(), db::DataSetState::Edit);

    // The close box asks; Yes tries the save again, which fails: still open.
    boxes->answer(ui::mrYes).answer(ui::mrOk);
    form.show();
    EXPECT_FALSE(form.close());
    EXPECT_EQ(boxes->messages().size(), 3u);
    EXPECT_TRUE(form.isVisible());
}

// A database error of a save reaches the user with the window it came from;
// the server's codes stay for the callers that branch on them.
TEST(DataEditForm, DatabaseErrorOfASaveNamesTheWindow)
{
    Partners p;
    p.table.BeforePost = [](db::DataSet &) {
        throw db::DbError(QStringLiteral("violation of FOREIGN KEY constraint"), -530, db::gds::foreign_key);
    };
    TfmPartnerEdit form(p, false);
    p.table.Edit();
    try {
        form.SaveData();
        FAIL() << "the save went through";
    } catch (const db::DbError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Salvestamine (Partner): violation of FOREIGN KEY constraint"));
        EXPECT_EQ(e.sqlCode(), -530);
        EXPECT_EQ(e.gdsCode(), db::gds::foreign_key);
    }
    EXPECT_EQ(p.table.State(), db::DataSetState::Edit);

    InstallErrorTexts(); // as every program does at start
    ui::ScriptedScope boxes;
    form.btOk->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Salvestamine (Partner): Viidatud kirjet ei ole olemas."));
    EXPECT_EQ(form.result(), ui::mrNone);
}

TEST(DataEditForm, CancelClosesOrStaysAsTheFlagsSay)
{
    Partners p;
    {
        TfmPartnerEdit form(p, false);
        form.CloseOnCancel = false;
        p.table.Edit();
        form.edNimi->setText(QStringLiteral("muu"));
        form.btCancel->click();
        EXPECT_EQ(form.result(), ui::mrNone); // stays open
        EXPECT_EQ(p.table.State(), db::DataSetState::Browse);
        EXPECT_EQ(form.edNimi->text(), QStringLiteral("Mets OÜ"));
        EXPECT_EQ(p.name(), QStringLiteral("Mets OÜ"));
    }
    {
        // A new record closes whatever the flag says; so does Esc.
        TfmPartnerEdit form(p, true);
        form.CloseOnCancel = false;
        EXPECT_EQ(p.table.State(), db::DataSetState::Insert);
        form.reject();
        EXPECT_EQ(form.result(), ui::mrCancel);
        EXPECT_EQ(p.table.RecordCount(), 1);
    }
}

TEST(DataEditForm, DeleteAsksUnlessTheRecordIsNew)
{
    Partners p;
    ui::ScriptedScope boxes;
    {
        TfmPartnerEdit form(p, true);
        form.btKustutaClick();
        EXPECT_TRUE(boxes->shown().empty());
        EXPECT_EQ(form.result(), ui::mrCancel);
        EXPECT_EQ(p.table.RecordCount(), 1);
    }
    TfmPartnerEdit form(p, false);
    boxes->answer(ui::mrNo);
    form.btKustutaClick();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Kustutame kirje ?"));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Partner"));
    EXPECT_EQ(p.table.RecordCount(), 1);
    EXPECT_EQ(form.result(), ui::mrNone);
    boxes->answer(ui::mrYes);
    form.btKustutaClick();
    EXPECT_EQ(p.table.RecordCount(), 0);
    EXPECT_EQ(form.result(), ui::mrOk);
}

TEST(DataEditForm, CloseQuestionOnlyWithChanges)
{
    Partners p;
    ui::ScriptedScope boxes;
    {
        TfmPartnerEdit form(p, false);
        form.show();
        EXPECT_TRUE(form.close());
        EXPECT_TRUE(boxes->shown().empty());
    }
    struct Case {
        int answer;
        bool closes;
        int result;
        const char *name;
    };
    const Case cases[] = {
        { ui::mrCancel, false, ui::mrNone, "Kuusk" },
        { ui::mrNo, true, ui::mrCancel, "Mets OÜ" },
        { ui::mrYes, true, ui::mrOk, "Kuusk" },
    };
    for (const Case &c : cases) {
        TfmPartnerEdit form(p, false);
        form.show();
        p.table.Edit();
        p.table.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Kuusk"));
        boxes->answer(c.answer);
        EXPECT_EQ(form.close(), c.closes);
        EXPECT_EQ(boxes->last().text, QStringLiteral("Andmeid on muudetud!\nKas salvestada ?"));
        EXPECT_EQ(boxes->last().buttons, ui::mbYesNoCancel);
        EXPECT_EQ(form.result(), c.result);
        EXPECT_EQ(p.name(), QString::fromUtf8(c.name));
        if (p.table.State() != db::DataSetState::Browse) p.table.Cancel();
    }
}

TEST(DataEditForm, ClearLookupKey)
{
    Partners p;
    db::MemTable list;
    list.addField(QStringLiteral("KOOD"), db::FieldType::Integer);
    list.addField(QStringLiteral("NIMI"), db::FieldType::String, 20);
    list.CreateDataSet();
    TfmPartnerEdit form(p, false);
    TDBLookupComboBox bound(form.Panel1), own(form.Panel1);
    for (TDBLookupComboBox *box : { &bound, &own }) {
        box->ListSource = &list;
        box->KeyField = QStringLiteral("KOOD");
        box->ListField = QStringLiteral("NIMI");
    }
    bound.DataSource = &p.table;
    bound.DataField = QStringLiteral("KOOD");
    own.setKeyValue(5);

    form.ClearDBLookupOnKeyDown(&bound, Qt::Key_Delete, Qt::ShiftModifier);
    EXPECT_EQ(p.table.State(), db::DataSetState::Browse);
    form.ClearDBLookupOnKeyDown(&bound, Qt::Key_Delete, Qt::NoModifier);
    EXPECT_EQ(p.table.State(), db::DataSetState::Edit);
    EXPECT_TRUE(p.table.FieldByName(QStringLiteral("KOOD"))->IsNull());
    form.ClearDBLookupOnKeyDown(&own, Qt::Key_Backspace, Qt::NoModifier);
    EXPECT_FALSE(own.KeyValue().isValid());
    p.table.Cancel();
}

TEST(SimpleEditBaas, OkPostsAndModalCloseAsksNothing)
{
    Partners p;
    ui::ScriptedScope boxes;
    {
        TfmSimpleEditBaas form(nullptr, &p.table);
        EXPECT_TRUE(form.FreeOnClose);
        p.table.Edit();
        p.table.FieldByName(QStringLiteral("NIMI"))->setAsString(QStringLiteral("Pärn"));
        form.btOk->click();
        EXPECT_EQ(form.result(), ui::mrOk);
        EXPECT_EQ(p.name(), QStringLiteral("Pärn"));
        EXPECT_EQ(p.table.State(), db::DataSetState::Browse);
    }
    {
        TfmSimpleEditBaas form(nullptr, &p.table);
        form.setModal(true);
        form.show();
        p.table.Edit();
        EXPECT_TRUE(form.close());
        EXPECT_EQ(form.result(), ui::mrCancel);
        EXPECT_TRUE(boxes->shown().empty());
        p.table.Cancel();
    }
    {
        // Shown without waiting, the close box asks.
        TfmSimpleEditBaas form(nullptr, &p.table);
        form.show();
        p.table.Edit();
        boxes->answer(ui::mrCancel);
        EXPECT_FALSE(form.close());
        boxes->answer(ui::mrYes);
        EXPECT_TRUE(form.close());
        EXPECT_EQ(form.result(), ui::mrOk);
        p.table.Cancel();
    }
}
