/*
 * Checks how a company maps the rows of an FI report to sums of its statements: which formula a
 * row shows, what a dropped link writes, and when a change reaches the common database. The window
 * and the tests work on the same data module, so a test can move to a row and edit it there, then
 * press the window's buttons. Edits stay inside the module until they are saved. The table is
 * therefore read back by a separate query, which shows what others would see.
 */
#include "common/dbcore/maindata.h"
#include "common/dbcore/tradelookups.h"
#include "common/shell/linkmessenger.h"
#include "common/statements/fimapping.h"
#include "common/statements/fimappingwin.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>

namespace fimapping_test
{

// A statement-sum link as the designer drags it; company "-" leaves the
// company code out of a company statement's link.
QString SumLink(int id, const QString &sum, bool company = false, const QString &firm = QString())
{
    // The firm is used just for a company statement, and an empty one leaves its parameter out. An
    // empty sum also drops its parameter, which gives the refusal cases a link that is well formed
    // but incomplete.
    QStringList params;
    params << QStringLiteral("OMA_YLD=") + (company ? QStringLiteral("1") : QStringLiteral("0"));
    if (company && !firm.isEmpty()) params << QStringLiteral("_OMA_FIR_KOOD=") + firm;
    params << QStringLiteral("ARU_ID=") + QString::number(id);
    if (!sum.isEmpty()) params << QStringLiteral("!REA_SUM_KOOD=") + sum;
    params << QStringLiteral("edPerAlg=<#PER_ALG#>");
    return MakeLinkText(QStringLiteral("rastel"), QStringLiteral("<#FIR_KOOD#>"), QStringLiteral("KUJUARU"),
        ParamsToLinkText(&params), true);
}

class FIMapping : public companytest::CompanySuite<FIMapping>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("FIM"), .file = QStringLiteral("fim.fdb") });
        commonSql(
            QStringLiteral("insert into FI_ARU_TYYP (FI_ARU_TYYP_ID, FI_ARU_NIMI, FI_ARU_KOOD, KPLAAN_ID) "
                           "values (61, 'Bilanss', '6101', 'EST')"));
        // The three rows differ in what they fall back on: 611 and 612 have a general formula, 613
        // has none. 613 thus starts empty in both the general and the company formula.
        const char *rows[] = { "(611, 61, 'A10', 'Yld1:R1:Sum1', 'Raha')",
            "(612, 61, 'A20', 'Yld1:R2:Sum1', 'Nõuded')", "(613, 61, 'A30', null, 'Varud')" };
        for (const char *r : rows)
            commonSql(QStringLiteral("insert into FI_ARU_MAIN (FI_ARU_MAIN_ID, FI_ARU_TYYP_ID, ROW_SYMBOL, "
                                     "FORMULA_STRING, SELGITUS) values ")
                + QString::fromUtf8(r));
        // Another company's mapping of a row, which this company never sees.
        commonSql(QStringLiteral("insert into FI_ARU_MAIN_FIRMA (FI_ARU_MAIN_ID, FIR_KOOD, FORMULA_STRING) "
                                 "values (612, 'MUU', 'Oma9:R9:Sum9')"));
    }

protected:
    void SetUp() override
    {
        CompanySuite::SetUp();
        // Saved mappings outlive a test in the common database, so they are removed before the
        // next one. The record of MUU is kept, as the tests also check that it is neither shown
        // nor deleted.
        commonSql(QStringLiteral("delete from FI_ARU_MAIN_FIRMA where FIR_KOOD <> 'MUU'"));
    }

    // Reads the table by its own query and not through the module's datasets, so unsaved changes
    // don't show up. The fixed order lets the result be compared as a whole list.
    QList<QVariantList> mappings()
    {
        return testsupport::selectRows(dm->dbMainData,
            QStringLiteral(
                "select FI_ARU_MAIN_ID, FIR_KOOD, FORMULA_STRING, FIR_KOMMENT from FI_ARU_MAIN_FIRMA "
                "where FIR_KOOD <> 'MUU' order by FI_ARU_MAIN_ID"));
    }
    // Opens the types when they are closed, so a test that ended with CloseTypes needs no step of
    // its own to go on.
    TdmFI_Aru_Yld &module()
    {
        TdmFI_Aru_Yld &m = FI_Aru_Yld();
        if (!m.quFI_AruTyyp.Active()) m.OpenTypes();
        return m;
    }
    // Reads or writes the row the view stands on, so toRow has to come first.
    db::Field *mappingField(const char *name)
    {
        return module().quFI_AruMainFirMuut.FieldByName(QLatin1String(name));
    }
    bool toRow(int mainId)
    {
        return module().quFI_AruMainFirMuut.Locate(QStringLiteral("FI_ARU_MAIN_ID"), mainId);
    }
};

TEST_F(FIMapping, TheViewShowsEveryRowOfTheTypeWithThisCompanysFormula)
{
    commonSql(QStringLiteral("insert into FI_ARU_MAIN_FIRMA (FI_ARU_MAIN_ID, FIR_KOOD, FORMULA_STRING) "
                             "values (611, 'FIM', ' Oma3:R1:Sum2 ')"));
    db::Query &view = module().quFI_AruMainFirMuut;
    QStringList shown;
    // RowFormula takes the company's formula, trimmed, and falls back to the general one when that
    // is blank. 611 has both and shows Oma3:R1:Sum2 without its spaces, 612 shows the general
    // Yld1:R2:Sum1 since its other record belongs to MUU, and 613 has neither.
    for (view.First(); !view.Eof(); view.Next())
        shown << view.FieldByName(QStringLiteral("ROW_SYMBOL"))->AsString() + QLatin1Char('=')
                + TdmFI_Aru_Yld::RowFormula(view.FieldByName(QStringLiteral("FORMULA_STRING"))->AsString(),
                    view.FieldByName(QStringLiteral("FORMULA_STRING_YLD"))->AsString());
    EXPECT_EQ(shown, QStringList({ "A10=Oma3:R1:Sum2", "A20=Yld1:R2:Sum1", "A30=" }));
    EXPECT_EQ(
        TdmFI_Aru_Yld::RowFormula(QStringLiteral("   "), QStringLiteral("Yld1:R1:Sum1")), "Yld1:R1:Sum1");
}

TEST_F(FIMapping, DroppedLinksWriteTheValueLinkOrAreRefused)
{
    const QString me = dm->CompanyCode.trimmed();
    struct Case {
        const char *name;
        QString text;
        const char *field; // "view", "general", "company"
        QString written; // empty: refused with error
        QString error;
    };
    // A company link without a company code is taken as the user's own; a code that differs is
    // refused. The part after R isn't checked to be a number, so Rabc passes, while statement id 0
    // counts as none. A general formula takes links to general statements alone, since it holds
    // for every company.
    const Case cases[] = {
        { "general statement", SumLink(12, "R10:Sum3"), "view", "Yld12:R10:Sum3", {} },
        { "own company statement", SumLink(7, "R5:Sum1", true, me), "view", "Oma7:R5:Sum1", {} },
        { "company statement without its code", SumLink(7, "R6:Sum2", true), "view", "Oma7:R6:Sum2", {} },
        { "row number kept as text", SumLink(4, "Rabc:Sum1"), "view", "Yld4:Rabc:Sum1", {} },
        { "another company's statement", SumLink(7, "R5:Sum1", true, "MUU"), "view", {},
            "Teise firma aruandele ei saa linkida" },
        { "no scheme", SumLink(12, "R10:Sum3").mid(QStringLiteral("kelbrin:").size()), "view", {},
            "Ei ole sobiv lingi tekst" },
        { "other command", SumLink(12, "R1:Sum1").replace("KUJUARU", "PEARAAMAT"), "view", {},
            "Ei ole sobiv link" },
        { "no sum", SumLink(12, QString()), "view", {}, "Ei ole sobiv link" },
        { "no statement", SumLink(0, "R1:Sum1"), "view", {}, "Ei ole sobiv link" },
        { "company statement on a general formula", SumLink(7, "R5:Sum1", true), "general", {},
            "Üldisest aruandest ei saa firma aruandele linkida" },
        { "general statement on a general formula", SumLink(2, "R1:Sum4"), "general", "Yld2:R1:Sum4", {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // A new service for each case, so the texts compared below belong to that case alone.
        ui::ScopedService<ui::ScriptedUiService> boxes;
        TdmFI_Aru_Yld &m = module();
        ASSERT_TRUE(toRow(613));
        m.quFI_AruMain.Open();
        ASSERT_TRUE(m.quFI_AruMain.Locate(QStringLiteral("FI_ARU_MAIN_ID"), 613));
        // The field dropped on decides the rule: the one from quFI_AruMain is the general formula,
        // the one from the view is the company's.
        db::Field *field = QLatin1String(c.field) == QLatin1String("general")
            ? m.quFI_AruMain.FieldByName(QStringLiteral("FORMULA_STRING"))
            : mappingField("FORMULA_STRING");
        const QString before = field->AsString();
        const bool ok = m.HandleDropTxtLink(nullptr, field, c.text);
        EXPECT_EQ(ok, c.error.isEmpty());
        EXPECT_EQ(field->AsString(), c.written.isEmpty() ? before : c.written);
        EXPECT_EQ(boxes->texts(), c.error.isEmpty() ? QStringList() : QStringList { c.error });
        // Whether the link was written or refused, the dataset must not be left in edit mode.
        EXPECT_FALSE(db::IsEditing(field->dataSet()));
        // Takes the written value back, so row 613 is empty again for the next case. module() then
        // opens the closed types anew.
        m.Discard();
        m.CloseTypes();
    }
}

TEST_F(FIMapping, TheCompanyRecordDatasetComparesItsOwnCompany)
{
    // The company's record is made without a formula, so that the company dataset has a record to
    // write into.
    commonSql(QStringLiteral("insert into FI_ARU_MAIN_FIRMA (FI_ARU_MAIN_ID, FIR_KOOD) values (611, 'FIM')"));
    ui::ScopedService<ui::ScriptedUiService> boxes;
    TdmFI_Aru_Yld &m = module();
    m.quFI_AruMain.Open();
    ASSERT_TRUE(m.quFI_AruMain.Locate(QStringLiteral("FI_ARU_MAIN_ID"), 611));
    m.quFI_AruMain_Fir.Open();
    ASSERT_FALSE(m.quFI_AruMain_Fir.IsEmpty());
    db::Field *f = m.quFI_AruMain_Fir.FieldByName(QStringLiteral("FORMULA_STRING"));
    // The refused link goes first. The single message checked at the end then shows that the
    // accepted one raised none.
    EXPECT_FALSE(m.HandleDropTxtLink(nullptr, f, SumLink(7, "R5:Sum1", true, "MUU")));
    EXPECT_TRUE(m.HandleDropTxtLink(nullptr, f, SumLink(7, "R5:Sum1", true, "FIM")));
    EXPECT_EQ(f->AsString(), "Oma7:R5:Sum1");
    EXPECT_EQ(boxes->texts(), QStringList { "Teise firma aruandele ei saa linkida" });
}

// Holds the window by a QPointer, which turns null when the window deletes itself. Tests create it
// after the scripted service, so it is destroyed first and a question asked on closing still finds
// the service in place.
class Window
{
public:
    Window()
        : w(new TfmFI_AruFirEdit)
    {
        w->resize(1000, 600);
        w->show();
    }
    ~Window()
    {
        if (w) w->close();
    }
    // Finds the column by its field name, so the tests don't depend on column order. The point is
    // in viewport coordinates. Rows count from 0, so row 2 is A30, the row with id 613. An unknown
    // field gives the point 0,0.
    QPoint cell(int row, const char *fieldName) const
    {
        auto *model = static_cast<db::DataSetModel *>(w->FI_AruMainFirMuutGrid->model());
        for (int c = 0; c < model->columnCount(); ++c)
            if (model->fieldOfColumn(c)->FieldName() == QLatin1String(fieldName))
                return w->FI_AruMainFirMuutGrid->visualRect(model->index(row, c)).center();
        return {};
    }
    // The window frees itself once it is closed.
    bool gone()
    {
        // Qt carries out a deferred delete from an event loop, and none runs in the test. Sending
        // those events here lets the window really go before the pointer is looked at.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        return w.isNull();
    }
    testsupport::DragAnswer drag(QEvent::Type type, int row, const char *fieldName, const QString &text)
    {
        QMimeData data;
        data.setText(text);
        // Sent to the viewport, because that is where an item view receives its drag events and
        // what visualRect measures from.
        return testsupport::sendDrag(w->FI_AruMainFirMuutGrid->viewport(), type, cell(row, fieldName), data);
    }
    QPointer<TfmFI_AruFirEdit> w;
};

TEST_F(FIMapping, ADropOnTheCompanyFormulaIsSavedByTheButton)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    Window win;
    const QString link = SumLink(12, "R10:Sum3");
    // Only the company formula column takes a drop.
    win.drag(QEvent::DragEnter, 2, "FORMULA_STRING_YLD", link);
    // The link is the same in all three moves, so the answer depends on the column alone.
    EXPECT_FALSE(win.drag(QEvent::DragMove, 2, "FORMULA_STRING_YLD", link).accepted);
    EXPECT_FALSE(win.drag(QEvent::DragMove, 2, "FIR_KOMMENT", link).accepted);
    EXPECT_TRUE(win.drag(QEvent::DragMove, 2, "FORMULA_STRING", link).accepted);
    EXPECT_TRUE(win.drag(QEvent::Drop, 2, "FORMULA_STRING", link).accepted);
    EXPECT_TRUE(mappings().isEmpty()) << "nothing is seen before the save";
    // A save that succeeds also closes the window, without any message.
    win.w->btSalvesta->click();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
    EXPECT_TRUE(win.gone());
    EXPECT_EQ(mappings(), QList<QVariantList>({ { 613, "FIM", "Yld12:R10:Sum3", QVariant() } }));
}

TEST_F(FIMapping, SavingCommitsOnlyTheMappingsAndAFailedSaveKeepsNothing)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    // Work of the shared common-database transaction stays its own.
    db::Transaction &shared = dm->TradeLookups->trMaksustamine;
    // Left open with an uncommitted type 99 in it through both saves below. A save that committed
    // this transaction as well would make the type visible.
    shared.StartTransaction();
    {
        db::SqlStatement s(&shared);
        s.setSQL(
            QStringLiteral("insert into FI_ARU_TYYP (FI_ARU_TYYP_ID, FI_ARU_NIMI, FI_ARU_KOOD, KPLAAN_ID) "
                           "values (99, 'Pooleli', '0000', 'EST')"));
        s.ExecQuery();
    }
    Window win;
    TdmFI_Aru_Yld &m = *dmFI_Aru_Yld;
    ASSERT_TRUE(toRow(611));
    // Row 611 is posted, but row 612 is left in edit. The button has to post it, and that is where
    // the save fails.
    m.quFI_AruMainFirMuut.Edit();
    mappingField("FIR_KOMMENT")->setValue(QStringLiteral("Kassa ja pank"));
    m.quFI_AruMainFirMuut.Post();
    ASSERT_TRUE(toRow(612));
    m.quFI_AruMainFirMuut.Edit();
    mappingField("FORMULA_STRING")->setValue(QString(150, QLatin1Char('x'))); // longer than the column
    win.w->btSalvesta->click();
    // Must stop the test if it fails, since the next check reads the first text.
    ASSERT_EQ(boxes->texts().size(), 1);
    EXPECT_TRUE(boxes->texts().at(0).startsWith("Mappingute salvestamine ebaõnnestus"))
        << boxes->texts().at(0).toStdString();
    EXPECT_FALSE(win.gone()) << "the window stays for another try";
    EXPECT_TRUE(mappings().isEmpty()) << "the earlier post went back with the failed one";
    // The rollback has taken all pending work back, so there is nothing left to ask about or to
    // save.
    EXPECT_FALSE(m.Modified);

    // The next save does not carry the rolled-back post along.
    boxes->clearShown();
    ASSERT_TRUE(toRow(613));
    m.quFI_AruMainFirMuut.Edit();
    mappingField("FIR_KOMMENT")->setValue(QStringLiteral("Varud"));
    win.w->btSalvesta->click();
    EXPECT_TRUE(boxes->texts().isEmpty()) << boxes->texts().join('|').toStdString();
    // Just the comment on 613 arrives; the one posted on 611 before the failure must not turn up
    // again.
    EXPECT_EQ(mappings(), QList<QVariantList>({ { 613, "FIM", QVariant(), "Varud" } }));
    EXPECT_TRUE(shared.InTransaction());
    // Read from outside the shared transaction, so an empty result shows that type 99 was never
    // committed.
    EXPECT_TRUE(testsupport::selectRows(
        dm->dbMainData, QStringLiteral("select 1 from FI_ARU_TYYP where FI_ARU_TYYP_ID = 99"))
                    .isEmpty());
    // Ends the test's own work in the shared transaction, so that type 99 doesn't reach the table
    // and later tests find no transaction open.
    shared.Rollback();
}

TEST_F(FIMapping, DiscardDeleteAndTheCloseQuestion)
{
    commonSql(QStringLiteral("insert into FI_ARU_MAIN_FIRMA (FI_ARU_MAIN_ID, FIR_KOOD, FORMULA_STRING) "
                             "values (612, 'FIM', 'Oma3:R1:Sum2')"));
    ui::ScopedService<ui::ScriptedUiService> boxes;
    {
        Window win;
        TdmFI_Aru_Yld &m = *dmFI_Aru_Yld;
        ASSERT_TRUE(toRow(611));
        m.quFI_AruMainFirMuut.Edit();
        mappingField("FORMULA_STRING")->setValue(QStringLiteral("Yld5:R1:Sum1"));
        m.quFI_AruMainFirMuut.Post();
        // The change on 611 is posted but not saved, so Cancel has to undo it. The mapping of 612,
        // stored before the window opened, remains.
        win.w->btCancel->click();
        EXPECT_TRUE(win.gone());
    }
    EXPECT_EQ(mappings(), QList<QVariantList>({ { 612, "FIM", "Oma3:R1:Sum2", QVariant() } }));

    Window win;
    TdmFI_Aru_Yld &m = *dmFI_Aru_Yld;
    // Deleting shows the row again with only its general formula; a row
    // without a company record loses nothing.
    for (int id : { 612, 613 }) {
        // The view lists the rows of the type and not the mappings, so the count stays 3 after
        // each delete, and the cursor has to be on the same row again.
        ASSERT_TRUE(toRow(id));
        m.DeleteMapping();
        EXPECT_EQ(mappingField("FI_ARU_MAIN_ID")->Value().toInt(), id);
        EXPECT_TRUE(mappingField("FORMULA_STRING")->IsNull());
        EXPECT_EQ(m.quFI_AruMainFirMuut.RecordCount(), 3);
    }
    // The deletion of 612 is still waiting to be saved, which is why closing has to ask.
    EXPECT_TRUE(m.Modified);
    boxes->answer(ui::mrCancel);
    win.w->FrameWindow()->close();
    ASSERT_FALSE(win.gone()) << "Cancel keeps the window";
    EXPECT_EQ(boxes->last().text, "Andmeid on muudetud!\r\nKas salvestada ?");
    EXPECT_EQ(boxes->last().title, "FI aruandesummade mappingud");
    // Yes saves and then closes. The deletion reaches the table at this point, and the window
    // goes.
    boxes->answer(ui::mrYes);
    win.w->FrameWindow()->close();
    EXPECT_TRUE(win.gone());
    EXPECT_TRUE(mappings().isEmpty());
    EXPECT_EQ(
        testsupport::selectRows(dm->dbMainData, QStringLiteral("select count(*) from FI_ARU_MAIN_FIRMA"))
            .value(0)
            .value(0)
            .toInt(),
        1)
        << "another company's record stays";
}

} // namespace fimapping_test
