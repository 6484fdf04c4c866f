/*
 * Drives the statement designer through its own widgets and checks the list lines, titles,
 * messages and links that result. A small subclass sets where a statement belongs, so many cases
 * need no stored record at all. Where storage matters, one window writes and a second one reads,
 * so the checked values can't come from the first window's memory. Message boxes and modal lists
 * are answered by a scripted UI service, which each test installs before any window acts.
 */
#include "common/dbcore/accounts.h"
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/registers/choosers.h"
#include "common/registers/classifiers.h"
#include "common/registers/vatrateslist.h"
#include "common/statements/arustore.h"
#include "common/statements/designer.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMimeData>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>

namespace designer_test
{

// Reaches what the window keeps to itself: where it stands and the menu target.
class Designer : public TfmDesignTP
{
public:
    // Sets the record id and the company without loading anything. In these tests an empty company
    // stands for a general statement, a filled one for that company's own, and id -1 for a
    // statement with no record.
    void Place(qint32 id, const QString &company)
    {
        m_recordId = id;
        m_companyCode = company;
    }
    void MenuTarget(QLineEdit *edit) { m_menuTarget = edit; }
    // Asks the closing question without closing the window, so a test can go on with the same
    // object. False means the window stays.
    bool CloseQuery() { return FormCloseQuery(); }
    // Gives each list item as shown, number and name with a tab between. Comparing the whole list
    // checks order and count as well as texts.
    QStringList Lines() const
    {
        QStringList l;
        for (int i = 0; i < lbAruandeRead->count(); ++i)
            l << lbAruandeRead->item(i)->text();
        return l;
    }
};

class StatementDesigner : public companytest::CompanySuite<StatementDesigner>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("DSG"), .file = QStringLiteral("dsg.fdb") });
    }
};

TEST_F(StatementDesigner, OpenEditSaveAndReload)
{
    // The record exists beforehand with nothing but its key; the name and rows seen later come
    // from SaveAruanneToDb.
    companySql(QStringLiteral("insert into ARU_TIITEL (ARU_ID) values (730)"));
    {
        // The block drops the statement object and its transaction before a designer opens record
        // 730, so the window can show just what was stored.
        TAruanne aru;
        aru.AruNimi = QStringLiteral("Bilanss");
        for (qint32 nr : { 10, 20 }) {
            auto *row = static_cast<TAruMasterRida *>(aru.CreateRow());
            row->ReaNr = nr;
            row->ReaString = QStringLiteral("Rida %1").arg(nr);
            aru.InsertRow(row);
        }
        // Index 1 is the row numbered 20. Its formula names row 10 by number, which the
        // renumbering to 11 further down has to follow. Sum() counts from 1, while the edits in
        // edSum count from 0, so edSum[2] is Sum(3).
        aru.MasterRow(1)->Sum(1) = QStringLiteral("R10:Sum1*2");
        db::Transaction tr(&dm->dbFirma);
        ASSERT_TRUE(SaveAruanneToDb(aru, tr, 730, false));
    }
    ui::ScopedService<ui::ScriptedUiService> boxes;
    const QString company = dm->CompanyCode;
    {
        Designer d;
        // An empty file name makes the window read record 730 of the company. FilesAndSumLinks
        // uses the other way, a file name with id -1.
        ASSERT_TRUE(d.OpenFrom(QString(), 730, 0, company));
        EXPECT_EQ(d.windowTitle(), company + ":730:Bilanss");
        EXPECT_EQ(d.Lines(), QStringList({ "10\tRida 10", "20\tRida 20" }));
        EXPECT_FALSE(d.Modified());
        EXPECT_FALSE(d.edKPLAAN_ID->isEnabled());
        EXPECT_TRUE(d.btOtsiAllkonto->isEnabled());

        d.lbAruandeRead->setCurrentRow(0);
        d.btEdit->click();
        // Compared by pointer: the row in edit is the statement's own row object and not a copy.
        ASSERT_EQ(d.RowInEdit(), d.Aruanne().MasterRow(0));
        d.edReaNr->setText(QStringLiteral("11"));
        d.edSum[2]->setText(QStringLiteral("LoppsaldoBPK"));
        d.cbGRAlus->setCurrentIndex(7);
        // Typed with a decimal comma, and expected back as the number 0.5. That value is exact in
        // binary, so plain equality is enough after the reload.
        d.edKoef->setText(QStringLiteral("0,5"));
        // The row is still in edit here. Save has to store it first, or the list line would stay
        // at 10 and the reload would miss all four edits.
        d.Save();
        EXPECT_FALSE(d.Modified());
        EXPECT_EQ(d.Lines().at(0), "11\tRida 10");
        EXPECT_TRUE(boxes->shown().empty()) << boxes->texts().join('|').toStdString();
    }
    Designer again;
    ASSERT_TRUE(again.OpenFrom(QString(), 730, 0, company));
    const TAruMasterRida &first = *again.Aruanne().MasterRow(0);
    EXPECT_EQ(first.ReaNr, 11);
    EXPECT_EQ(first.Sum(3), "LoppsaldoBPK");
    EXPECT_EQ(first.GRAlus, 7);
    EXPECT_EQ(first.Koef, 0.5);
    // The other row follows the renumbered one.
    EXPECT_EQ(again.Aruanne().MasterRow(1)->Sum(1), "R11:Sum1*2");

    // A change not saved is asked about on closing; Cancel keeps the window.
    again.lbAruandeRead->setCurrentRow(0);
    again.btEdit->click();
    again.edReaNr->setText(QStringLiteral("12"));
    // The answer is given in advance, because the question is asked and settled inside CloseQuery.
    boxes->answer(ui::mrCancel);
    EXPECT_FALSE(again.CloseQuery());
    EXPECT_EQ(boxes->last().text, QStringLiteral("Andmeid on muudetud\nkas salvestame"));
}

TEST_F(StatementDesigner, RowCommands)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    Designer d;
    d.AddRow(false); // on an empty list: appended and selected
    EXPECT_EQ(d.Lines(), QStringList({ "0\t" }));
    EXPECT_EQ(d.lbAruandeRead->currentRow(), 0);
    EXPECT_TRUE(d.Modified());
    d.edReaNr->setText(QStringLiteral("7"));
    d.AddRow(true); // stores row 7 first
    d.edReaNr->setText(QStringLiteral("9"));
    // R7 and R17 stand side by side to show that renumbering matches whole row numbers. When row 7
    // becomes 8, R7 turns into R8, while the 7 inside R17 must stay.
    d.edSum[0]->setText(QStringLiteral("R7:Sum1+R17:Sum2"));
    d.EditRow(0);
    d.edReaNr->setText(QStringLiteral("8"));
    d.KeepRow();
    EXPECT_EQ(d.Aruanne().MasterRow(1)->Sum(1), "R8:Sum1+R17:Sum2");
    EXPECT_EQ(d.Lines(), QStringList({ "8\t", "9\t" }));

    // A referenced row stays.
    d.lbAruandeRead->setCurrentRow(0);
    // Row 8 is named in Sum1 of row 9, so the delete is refused: both rows remain, and the message
    // lists the row and the sum that depend on it.
    d.DeleteRow();
    EXPECT_EQ(d.Aruanne().RowCount(), 2);
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().title, "Viga, rida ei tohi kustutada");
    EXPECT_EQ(boxes->last().text, "Reast sõltuvad summad:\nRida: 9  Summa: Sum1");

    // A bad number keeps the row in edit, and Loobu brings the stored values back.
    d.EditRow(1);
    d.edReaNr->setText(QStringLiteral("abc"));
    // The throw must come before the row leaves edit. The typed text then stays in the field until
    // it is corrected or cancelled.
    EXPECT_ANY_THROW(d.KeepRow());
    EXPECT_NE(d.RowInEdit(), nullptr);
    d.CancelRow();
    EXPECT_EQ(d.edReaNr->text(), "9");

    // Copy, paste over the row in edit (number 0), delete the row in edit.
    d.lbAruandeRead->setCurrentRow(0);
    // Row 1 is still the row in edit although row 0 is selected, so the copy of row 0 lands on row
    // 1. It gets number 0 instead of a second 8, and the empty Sum1 of row 0 replaces the formula
    // that referred to row 8.
    d.CopyRow();
    EXPECT_TRUE(d.btAseta->isEnabled());
    d.PasteRow();
    EXPECT_EQ(d.edReaNr->text(), "0");
    EXPECT_EQ(d.edSum[0]->text(), "");
    d.lbAruandeRead->setCurrentRow(1);
    // Deleting the row in edit must also let go of it and empty the fields, or a later store would
    // write to a row that is gone. The selection moves to the row that is left.
    d.DeleteRow();
    EXPECT_EQ(d.RowInEdit(), nullptr);
    EXPECT_EQ(d.edReaNr->text(), "");
    EXPECT_EQ(d.lbAruandeRead->currentRow(), 0);

    // Value names: a list in the export sums; a row reference from another row.
    d.MenuTarget(d.edDetRidadeExpSummad);
    d.edDetRidadeExpSummad->setText(QStringLiteral("AlgsaldoBPK"));
    // 11 is the length of AlgsaldoBPK, so the cursor stands at the end. The next name is then
    // joined with a semicolon.
    d.edDetRidadeExpSummad->setCursorPosition(11);
    d.InsertTag(18);
    EXPECT_EQ(d.edDetRidadeExpSummad->text(), "AlgsaldoBPK;LoppsaldoBPK");
    // The new row is the one in edit, and selecting row 0 afterwards doesn't change that. A value
    // name inserted now therefore refers to another row and needs its number, R8.
    d.AddRow(true);
    d.lbAruandeRead->setCurrentRow(0);
    struct Case {
        QString before, after;
    };
    // In an empty sum the name gets the row prefix. After an opening quote that isn't closed the
    // cursor is inside a text, so the bare name goes in.
    for (const Case &c : { Case { "", "R8:AlgsaldoBPK" }, Case { "'x ", "'x AlgsaldoBPK" } }) {
        d.edSum[4]->setText(c.before);
        d.edSum[4]->setCursorPosition(c.before.size());
        d.MenuTarget(d.edSum[4]);
        d.InsertTag(16);
        EXPECT_EQ(d.edSum[4]->text(), c.after);
    }

    // No place to save to: said so, and still modified.
    boxes->clearShown();
    d.Save();
    EXPECT_TRUE(d.Modified());
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->last().text, "Ei ole teada, kuhu salvestada.\nKasuta salvesta nimega menüüvalikut");
}

TEST_F(StatementDesigner, FilesAndSumLinks)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    QTemporaryDir dir;
    const QString file = dir.filePath(QStringLiteral("a.qra"));
    {
        Designer d;
        d.edAruNimi->setText(QStringLiteral("Kasum"));
        d.AddRow(true);
        // Id -1 and an empty company leave the file as the one place to save to. The title then
        // starts with an empty company part and ends with the file name.
        d.SaveTo(file, -1, QString());
        EXPECT_EQ(d.windowTitle(), ":Kasum:" + file);
        EXPECT_FALSE(d.Modified());
    }
    Designer fromFile;
    ASSERT_TRUE(fromFile.OpenFrom(file, -1, 0, QString()));
    EXPECT_EQ(fromFile.edAruNimi->text(), "Kasum");
    EXPECT_EQ(fromFile.Aruanne().RowCount(), 1);

    Designer source;
    source.Place(12, QStringLiteral("ABC"));
    source.AddRow(true);
    source.edReaNr->setText(QStringLiteral("10"));
    // The row number has been typed but not stored by any call here, yet the link must carry R10:
    // it goes by what the window shows now.
    const QString companyLink = source.BuildSumLink(3);
    source.Place(12, QString());
    const QString generalLink = source.BuildSumLink(3);
    source.Place(-1, QString());
    // Without a record id there is nothing a link could point to, so building one throws.
    EXPECT_ANY_THROW(source.BuildSumLink(1));

    struct Case {
        QString link;
        qint32 id;
        QString company, expected, error;
    };
    // The prefix tells whose statement is linked: Oma for the company's own, Yld for a general
    // one. Link and target both have id 12 in two of the general link cases, but just the general
    // target counts as linking to itself; company ABC's statement 12 is a different one. The last
    // case also has the source's own id and company and still reports an unsuitable link, so the
    // command is checked before that.
    for (const Case &c : { Case { companyLink, 7, "ABC", "Oma12:R10:Sum3", "" },
             Case { companyLink, 7, "", "", "Üldisest aruandest ei saa firma aruandele linkida" },
             Case { companyLink, 7, "XYZ", "", "Teise firma aruandele ei linkida" },
             Case { generalLink, 12, "", "", "Iseendale ei saa linkida" },
             Case { generalLink, 12, "ABC", "Yld12:R10:Sum3", "" },
             Case { "tekst", 12, "ABC", "", "Ei ole sobiv lingi tekst" },
             Case { QString(companyLink).replace("KUJUARU", "MUU"), 12, "ABC", "", "Ei ole sobiv link" } }) {
        // One service serves all the cases, so the texts of the case before must go first.
        boxes->clearShown();
        Designer target;
        target.Place(c.id, c.company);
        EXPECT_EQ(target.ValidateSumLink(c.link, true), c.expected) << c.error.toStdString();
        EXPECT_EQ(boxes->texts(), c.error.isEmpty() ? QStringList() : QStringList({ c.error }));
    }
}

// A sum link dragged in from another designer lands in the sum edit under
// the mouse, and only while a row is selected.
TEST_F(StatementDesigner, ADroppedSumLinkGoesIntoTheSumUnderTheMouse)
{
    ui::ScopedService<ui::ScriptedUiService> boxes;
    Designer source;
    source.Place(12, QStringLiteral("ABC"));
    source.AddRow(true);
    source.edReaNr->setText(QStringLiteral("10"));
    QMimeData link;
    link.setText(source.BuildSumLink(3));

    Designer target;
    target.Place(7, QStringLiteral("ABC"));
    // The positions below are read from widget geometry, which Qt's layouts settle when the window
    // is shown. Before that the centres would not match what is on screen.
    target.resize(1300, 700);
    target.show();
    // The group box takes the drag events for all its sums and finds the edit by position.
    // geometry() is relative to the parent, which suits events sent to the group.
    QWidget *sums = target.findChild<QWidget *>(QStringLiteral("grSummad"));
    ASSERT_TRUE(sums);
    const QPoint onSum2 = target.edSum[1]->geometry().center();
    const QPoint onTitle = target.findChild<QLabel *>(QStringLiteral("lblSum2"))->geometry().center();

    // No row selected: the sums take nothing.
    testsupport::sendDrag(sums, QEvent::DragEnter, onSum2, link);
    EXPECT_FALSE(testsupport::sendDrag(sums, QEvent::DragMove, onSum2, link).accepted);

    target.AddRow(true);
    ASSERT_GE(target.lbAruandeRead->currentRow(), 0);
    EXPECT_TRUE(testsupport::sendDrag(sums, QEvent::DragEnter, onSum2, link).accepted);
    // Entering is accepted for the group as a whole; each move is then judged by what lies under
    // the mouse. A sum's title takes nothing.
    EXPECT_FALSE(testsupport::sendDrag(sums, QEvent::DragMove, onTitle, link).accepted);
    EXPECT_TRUE(testsupport::sendDrag(sums, QEvent::DragMove, onSum2, link).accepted);
    target.edSum[1]->setText(QStringLiteral("R5:Sum1+"));
    // The link goes in at the cursor and doesn't replace the text, so the cursor is put after the
    // plus sign.
    target.edSum[1]->end(false);
    testsupport::sendDrag(sums, QEvent::Drop, onSum2, link);
    EXPECT_EQ(target.edSum[1]->text(), "R5:Sum1+Oma12:R10:Sum3");

    // A text that is no sum link is refused with its message and changes
    // nothing.
    QMimeData other;
    other.setText(QStringLiteral("tekst"));
    testsupport::sendDrag(sums, QEvent::DragEnter, onSum2, other);
    testsupport::sendDrag(sums, QEvent::Drop, onSum2, other);
    EXPECT_EQ(target.edSum[1]->text(), "R5:Sum1+Oma12:R10:Sum3");
    EXPECT_EQ(boxes->texts(), QStringList { "Ei ole sobiv lingi tekst" });
}

// A general statement's VAT-rate and class filters are chosen from the
// common database's lists, the classes of the chart kind typed in the
// designer; a company statement's VAT rate from the company's rates. Either
// way the filter gets the rate's code, which journal rows keep.
TEST_F(StatementDesigner, FilterListsFollowWhereTheStatementBelongs)
{
    commonSql(QStringLiteral("insert into KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI) values ('DSGK', 'Disain')"));
    commonSql(QStringLiteral("insert into KPLAAN_TYYP (KPLAAN_ID, KPLAAN_NIMI) values ('DSGM', 'Muu')"));
    // Each chart kind gets one class of each sort, coded with the kind's last letter: DSGK gives
    // PK, RK and OK, DSGM gives PM, RM and OM. A list that ignored the kind would show at least
    // two.
    for (const char *kind : { "DSGK", "DSGM" }) {
        const QString k = QString::fromLatin1(kind);
        commonSql(QStringLiteral(
            "insert into PV_KLASS (PVK_KOOD, KPLAAN_ID, PVK_NIMI) values ('P%1', '%2', 'Vara')")
                      .arg(k.right(1), k));
        commonSql(
            QStringLiteral("insert into RV_KLASS (RVK_ID, KPLAAN_ID, NIMI) values ('R%1', '%2', 'Raha')")
                .arg(k.right(1), k));
        commonSql(QStringLiteral("insert into OMAKAPIT_KLASS (OMAKAPIT_KOOD, KPLAAN_ID, OMAKAPIT_NIMI) "
                                 "values ('O%1', '%2', 'Kapital')")
                      .arg(k.right(1), k));
    }
    // Y24 is added to the common database and F9 to the company's, so the code that can be picked
    // tells which list was opened.
    commonSql(QStringLiteral("insert into KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, "
                             "KM_LIIK) values (91, 24, 'Üldine 24%', 'Y24', 0, 'EE', 0)"));
    companySql(QStringLiteral("insert into KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, KASUTA_VAIKIMISI, RIIGI_KOOD, "
                              "KM_LIIK) values (92, 9, 'Firma 9%', 'F9', 0, 'EE', 0)"));
    ui::ScopedService<ui::ScriptedUiService> boxes;
    Designer d;
    d.Place(12, QString());
    // The spaces around the kind must not count: the class lists below still have to find DSGK.
    d.edKPLAAN_ID->setText(QStringLiteral(" DSGK "));
    d.AddRow(true);

    struct Case {
        QLineEdit *edit;
        const char *list; // the chooser's object name
        QString pick; // typed into the list's code search
        QString expected;
    };
    const Case cases[] = {
        { d.edPVKlassFilt, "fmPVKlassListYld", "PK", "PK" },
        { d.edRahavoog, "fmRVKlassListYld", "RK", "RK" },
        { d.edOmaKapitaliKlassFilt, "fmOmaKapitKlassListYld", "OK", "OK" },
        { d.edKMKoodFilt, "fmKMMaaradLisamiseksList", "Y24", "Y24" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.list);
        int listed = -1;
        // Runs while ChooseFilterValue has its list open. The references it captures are still
        // alive then, as the call is made within the same turn of the loop.
        boxes->answerModal([&](QDialog &dialog) {
            EXPECT_EQ(dialog.objectName(), QString::fromLatin1(c.list));
            auto &list = dynamic_cast<TfmListBaas &>(dialog);
            // Counted before the code search. Afterwards the search itself would leave one row,
            // and the check on the chart kind would prove nothing.
            listed = list.DBGrid1->model()->rowCount();
            if (auto *classes = dynamic_cast<TfmKlassifListBaas *>(&list)) {
                classes->edID->setText(c.pick);
            } else {
                // A cast to a reference throws when the dialog is of another type, so a wrong list
                // can't pass unnoticed.
                dynamic_cast<TfmKMMaaradList &>(list).edKood->setText(c.pick);
            }
            list.btOtsi->click();
            list.btOk->click();
        });
        d.ChooseFilterValue(c.edit);
        EXPECT_EQ(c.edit->text(), c.expected);
        // Only the classes of the typed chart kind are offered.
        if (QLatin1String(c.list) != QLatin1String("fmKMMaaradLisamiseksList")) {
            EXPECT_EQ(listed, 1);
        }
    }
    // Choosing must not leave the common database's transaction open. If that database isn't
    // connected, the second half isn't evaluated.
    EXPECT_FALSE(dm->dbMainData.Connected() && dm->Accounts->trValiKonto.InTransaction());

    // A company statement takes the company's rate by its code, not its id,
    // through the finder as the program has it.
    dmTolvarMainData = dm.get();
    TdmOtsija finder(*dm);
    registers::InstallChoosers();
    // Declared after the finder and before the window, so on leaving the window goes first, then
    // the choosers and the global pointer are reset, and the finder goes last. Without the reset,
    // later tests in the same process would meet a pointer set here.
    const auto restore = rtl::onScopeExit([] {
        finders::ClearChoosers();
        dmTolvarMainData = nullptr;
    });
    Designer company;
    company.Place(12, dm->CompanyCode);
    company.AddRow(true);
    boxes->answerModal([](QDialog &dialog) {
        auto &list = dynamic_cast<TfmKMMaaradList &>(dialog);
        EXPECT_EQ(list.objectName(), QStringLiteral("fmKMMaaradList"));
        list.edKood->setText(QStringLiteral("F9"));
        list.btOtsi->click();
        list.btOk->click();
    });
    company.ChooseFilterValue(company.edKMKoodFilt);
    EXPECT_EQ(company.edKMKoodFilt->text(), "F9");
    EXPECT_TRUE(boxes->messages().empty()) << boxes->texts().join('|').toStdString();
}

} // namespace designer_test
