/*
 * Drives the account form against a company database: its layout, the choosers behind its buttons,
 * and the moment at which a choice is saved. The form works on the current row of the shared chart
 * query, so a test first opens the chart and locates an account, then builds the form. Answers to
 * choosers and message boxes are queued before the click that brings them up, because that click
 * returns only after the dialog has closed. Results are read from the query's row, from the form's
 * labels or from the database, depending on whether a change should be merely typed, posted or
 * committed.
 */
#include "common/dbcore/accounts.h"
#include "common/registers/accountform.h"
#include "common/registers/chartlist.h"
#include "common/registers/registerlinks.h"
#include "common/shell/baaskoodnimi.h"
#include "common/shell/codelist.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/common/registers/chartlists/chartsuite.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>

namespace
{

// Adds to the suite the steps that these tests repeat: placing the chart on an account, reading
// its row, and recording requested sub-account moves.
class AccountForm : public ChartSuite
{
protected:
    // The chart opened on the account, as the list leaves it for its form.
    db::Query &chartOn(const QString &number)
    {
        db::Query &chart = dm->Accounts->quFKontoplaan;
        chart.Open();
        // A failed Locate is reported but does not stop the test, so later failures may concern
        // another row; look at this message first.
        EXPECT_TRUE(chart.Locate(QStringLiteral("KONTO_NR"), number)) << number.toStdString();
        return chart;
    }
    QString field(const char *name) const
    {
        // Reads the query's current row, so edits that are not yet posted are included. A null
        // comes back as the text "NULL", which keeps it apart from an empty value.
        const db::Field *f = dm->Accounts->quFKontoplaan.FieldByName(QLatin1String(name));
        return f->IsNull() ? QStringLiteral("NULL") : f->AsString().trimmed();
    }
    void addAccount(const QString &number, int group)
    {
        // The first arg() fills both %1 places: number 1300 with group 0 gives the name 'Konto
        // 1300'. The text goes into the SQL unquoted, so pass digits only.
        companySql(QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, KT_KOOD, KL_KOOD, AKG_ID) "
                                  "VALUES ('%1', 'Konto %1', 'A', '1', %2)")
                       .arg(number)
                       .arg(group));
    }
    // The moves asked for, as "account old->new".
    void installMove(bool result)
    {
        // Each installation starts a fresh record, so a scenario sees only its own moves.
        m_moves.clear();
        // The installed operation is a global hook that captures this, so it is valid only while
        // the fixture lives. The result passed in decides whether the form sees the move as done
        // or refused.
        SetSubAccountMassOperation(
            [this, result](const QString &account, int oldGroup, int newGroup, db::Transaction *t, int, int) {
                // The move must run in the chart's own transaction; otherwise a refused move could
                // not be rolled back together with the group change.
                EXPECT_EQ(t, dm->Accounts->quFKontoplaan.transaction());
                m_moves << QStringLiteral("%1 %2->%3").arg(account).arg(oldGroup).arg(newGroup);
                return result;
            });
    }
    QStringList m_moves;
};

} // namespace

TEST_F(AccountForm, TheStateAccountingGroupAndThePersonsRuleFollowTheCompany)
{
    chartOn(QStringLiteral("1000"));
    {
        // The form lives in its own block, so it is gone before the chart is closed and another
        // company is opened.
        TfmFirmaKonto form;
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Konto"));
        EXPECT_TRUE(form.grRRmtpAsjad->isHidden());
        EXPECT_TRUE(form.rgrISIK_K->isHidden());
        // A hidden group leaves no gap: the button panel begins where the group would have begun,
        // and the form ends with the panel. For the state company below, the group's height and 2
        // pixels are added.
        EXPECT_EQ(form.height(), form.panButtons->height() + form.grRRmtpAsjad->y());
        EXPECT_EQ(form.panButtons->y() + form.panButtons->height(), form.height());
        EXPECT_FALSE(form.windowFlags() & Qt::WindowMinimizeButtonHint);
        EXPECT_FALSE(form.windowFlags() & Qt::WindowMaximizeButtonHint);

        // The row's values, as stored.
        EXPECT_EQ(form.dbedKONTO_NR->text(), QStringLiteral("1000"));
        EXPECT_EQ(form.dbtKT_KOOD->text(), QStringLiteral("A"));
        EXPECT_EQ(form.dbtAKG_NIMI->text(), QStringLiteral("Vaba"));
        EXPECT_TRUE(form.dbcbON_RAHA_KONTO->isChecked());
        EXPECT_EQ(form.rgrISIK_K->Value(), 2);
        EXPECT_EQ(form.rgrPROJEKT_K->Value(), 1);
        EXPECT_EQ(form.rgrLEPING_K->Value(), 0);
        EXPECT_EQ(form.rgrPROJEKT_K->Items[2]->text(), QStringLiteral("Kohustuslik"));
    }
    dm->Accounts->quFKontoplaan.Close();

    reopen(QString::fromLatin1(StateCompany));
    chartOn(QStringLiteral("1000"));
    TfmFirmaKontoMuut form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Firma konto"));
    EXPECT_FALSE(form.grRRmtpAsjad->isHidden());
    EXPECT_FALSE(form.rgrISIK_K->isHidden());
    EXPECT_EQ(
        form.height(), form.panButtons->height() + form.grRRmtpAsjad->y() + form.grRRmtpAsjad->height() + 2);
    // Being a child of the group box, this choice is shown and hidden along with it.
    EXPECT_EQ(form.rgrR_ALLIKAS_K->parentWidget(), form.grRRmtpAsjad);
}

// A choice on a row in browse state is posted by itself, while a choice on a row already in edit
// state waits for OK with the other edits. The test passes through both states in one visit to the
// form.
TEST_F(AccountForm, KindAndClassAreChosenAndSavedAtOnceOnARowNotBeingEdited)
{
    addAccount(QStringLiteral("1300"), 0);
    auto list = registerList();
    search(*list, QStringLiteral("1300"));

    // The lambda runs while the click on btMuuda further down is still waiting for the form, so
    // the form is open during these steps.
    expectModal<TfmFirmaKontoMuut>([this](TfmFirmaKontoMuut &f) {
        // Cancelling the chooser changes nothing.
        chooseInList(QString());
        f.btKontoLiik->click();
        EXPECT_EQ(field("KT_KOOD"), QStringLiteral("A"));
        EXPECT_EQ(dm->Accounts->quFKontoplaan.State(), db::DataSetState::Browse);

        chooseInList(QStringLiteral("P"));
        f.btKontoLiik->click();
        EXPECT_EQ(dm->Accounts->quFKontoplaan.State(), db::DataSetState::Browse) << "posted at once";
        EXPECT_EQ(f.dbtKT_KOOD->text(), QStringLiteral("P"));
        // This reads the row before OK is clicked, which shows that the choice was sent to the
        // database and not just kept in the query.
        EXPECT_EQ(
            pendingValue(QStringLiteral("select KT_KOOD from KONTOPLAAN where KONTO_NR = '1300'")).toString(),
            QStringLiteral("P"));

        // While the row is being edited the choice joins the typed changes.
        f.dbedKONTO_NIMI->setText(QStringLiteral("Laenud"));
        chooseInList(QStringLiteral("2"));
        f.btKKlass->click();
        EXPECT_EQ(dm->Accounts->quFKontoplaan.State(), db::DataSetState::Edit);
        EXPECT_EQ(field("KL_KOOD"), QStringLiteral("2"));
        EXPECT_EQ(field("KONTO_NIMI"), QStringLiteral("Laenud"));
        f.btOk->click();
    });
    list->btMuuda->click();
    // All three values are read once the form has closed: the type posted early, and the class and
    // name saved by OK.
    EXPECT_EQ(account("1300", "KT_KOOD"), QStringLiteral("P"));
    EXPECT_EQ(account("1300", "KL_KOOD"), QStringLiteral("2"));
    EXPECT_EQ(account("1300", "KONTO_NIMI"), QStringLiteral("Laenud"));
}

TEST_F(AccountForm, DefaultClassifiersComeFromTheCompanysClassifierChoice)
{
    addAccount(QStringLiteral("1310"), 0);
    chartOn(QStringLiteral("1310"));
    TfmFirmaKontoMuut form;

    // Nobody installed the choice: the user is told.
    boxes->answer(ui::mrOk);
    // With no chooser installed the click must end in a message and leave the field null; the
    // first "asked" entry below is empty for that reason.
    form.btValiDEF_RVK_ID_D->click();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Rahavoo klassifikaatori valik ei ole saadaval"));

    QStringList asked;
    QString answer = QStringLiteral("R2");
    // The hook holds answer and asked by reference, so assigning to answer later changes what the
    // next click receives.
    registers::Links().ChooseRVKlass = [&](const QString &current, db::Transaction *t) {
        EXPECT_EQ(t, &dm->trBaasAndmed);
        asked << current;
        return answer;
    };
    form.btValiDEF_RVK_ID_D->click();
    EXPECT_EQ(field("DEF_RVK_ID_D"), QStringLiteral("R2"));
    // Saved and read again: the default joined the allowed list.
    EXPECT_EQ(form.dbtLUBATUD_RVK_D_LIST->text(), QStringLiteral("R2"));
    EXPECT_EQ(dm->Accounts->quFKontoplaan.State(), db::DataSetState::Browse);

    // An empty answer stores null rather than an empty text.
    answer.clear();
    form.btValiDEF_RVK_ID_K->click();
    EXPECT_EQ(field("DEF_RVK_ID_K"), QStringLiteral("NULL"));
    answer = QStringLiteral("R3");
    form.btValiDEF_RVK_ID_D->click();
    // The chooser is handed the field's current value: nothing for the first two clicks, then R2,
    // which the first choice had stored in the D field.
    EXPECT_EQ(asked, (QStringList { QString(), QString(), QStringLiteral("R2") }));
    EXPECT_EQ(field("DEF_RVK_ID_D"), QStringLiteral("R3"));
    EXPECT_EQ(field("DEF_RVK_ID_K"), QStringLiteral("NULL"));
}

// A group change on a saved account goes through a question, the posting of the new group, the
// move of the sub-accounts and a commit. The scenarios leave that path at different points, and
// wherever they leave it the account must be back in group 3.
TEST_F(AccountForm, ChangingTheGroupOfAnExistingAccountMovesItsSubAccounts)
{
    // The scenarios use accounts of their own, since a committed change would alter the starting
    // group of the next one.
    for (const char *number : { "1401", "1402", "1403", "1404", "1405" })
        addAccount(QString::fromLatin1(number), 3);
    const QString question
        = QStringLiteral("NB! Olemasolevad allkontod tõstetakse ümber uude gruppi!\r\nJätkame?");
    installMove(true);

    // The same group again: nothing is asked or moved.
    chartOn(QStringLiteral("1401"));
    {
        TfmFirmaKontoMuut form;
        chooseInList(QStringLiteral("3"));
        form.btOtsiAKG->click();
        EXPECT_TRUE(boxes->messages().empty());
        EXPECT_TRUE(m_moves.isEmpty());
        EXPECT_EQ(dm->Accounts->quFKontoplaan.State(), db::DataSetState::Browse);

        // 3 to 5, and No: the account stays in 3.
        chooseInList(QStringLiteral("5"));
        boxes->answer(ui::mrNo);
        form.btOtsiAKG->click();
        EXPECT_EQ(boxes->last().title, QStringLiteral("Allkontogrupi muutmine"));
        EXPECT_EQ(boxes->last().text, question);
        EXPECT_EQ(boxes->last().buttons, ui::mbYesNo);
        // The question comes before the row is changed, so No has nothing to undo and no move is
        // requested.
        EXPECT_EQ(field("AKG_ID"), QStringLiteral("3"));
        EXPECT_TRUE(m_moves.isEmpty());

        // Yes: saved, moved and committed.
        chooseInList(QStringLiteral("5"));
        boxes->answer(ui::mrYes);
        form.btOtsiAKG->click();
        // The old group is recorded as 3 although the row has been given 5 by then, so the form
        // must remember it before writing the new one.
        EXPECT_EQ(m_moves, QStringList { "1401 3->5" });
        EXPECT_EQ(account("1401", "AKG_ID"), QStringLiteral("5"));
        EXPECT_EQ(form.dbtAKG_NIMI->text(), QStringLiteral("Kaup"));
    }

    // A refused move takes the group change back.
    installMove(false);
    chartOn(QStringLiteral("1402"));
    {
        TfmFirmaKontoMuut form;
        chooseInList(QStringLiteral("5"));
        boxes->answer(ui::mrYes);
        form.btOtsiAKG->click();
        EXPECT_EQ(m_moves, QStringList { "1402 3->5" });
        EXPECT_EQ(field("AKG_ID"), QStringLiteral("3"));
        // The row as the database sees it is checked too, because the group may already have been
        // posted when the move was refused.
        EXPECT_EQ(
            pendingValue(QStringLiteral("select AKG_ID from KONTOPLAAN where KONTO_NR = '1402'")).toInt(), 3);
    }

    // Without a move installed the change is refused and taken back.
    SetSubAccountMassOperation(nullptr);
    chartOn(QStringLiteral("1403"));
    {
        TfmFirmaKontoMuut form;
        chooseInList(QStringLiteral("5"));
        // Two boxes are due: Yes to the question, then OK to the message that moving is not
        // available.
        boxes->answer(ui::mrYes).answer(ui::mrOk);
        form.btOtsiAKG->click();
        EXPECT_EQ(
            boxes->last().text, QStringLiteral("Allkontode ümbertõstmine teise gruppi ei ole saadaval"));
        EXPECT_EQ(field("AKG_ID"), QStringLiteral("3"));
        EXPECT_EQ(account("1403", "AKG_ID"), QStringLiteral("3"));
    }

    // Group 0 asks nothing and still moves.
    installMove(true);
    chartOn(QStringLiteral("1404"));
    {
        TfmFirmaKontoMuut form;
        // Boxes from the earlier scenarios are still in the list, so the count is compared instead
        // of testing for an empty list.
        const size_t shown = boxes->messages().size();
        chooseInList(QStringLiteral("0"));
        form.btOtsiAKG->click();
        EXPECT_EQ(boxes->messages().size(), shown);
        EXPECT_EQ(m_moves, QStringList { "1404 3->0" });
        EXPECT_EQ(account("1404", "AKG_ID"), QStringLiteral("0"));
    }
}

// An appended row has no earlier group and no sub-accounts to move, so the choice only fills the
// field and the row stays in insert state.
TEST_F(AccountForm, ANewAccountOnlyTakesTheGroup)
{
    installMove(true);
    db::Query &chart = dm->Accounts->quFKontoplaan;
    chart.Open();
    chart.Append();
    chart.FieldByName(QStringLiteral("KONTO_NR"))->setAsString(QStringLiteral("1500"));
    TfmFirmaKontoMuut form;
    chooseInList(QStringLiteral("7"));
    form.btOtsiAKG->click();
    EXPECT_TRUE(boxes->messages().empty());
    EXPECT_TRUE(m_moves.isEmpty());
    EXPECT_EQ(chart.State(), db::DataSetState::Insert);
    EXPECT_EQ(field("AKG_ID"), QStringLiteral("7"));
    EXPECT_EQ(form.dbtAKG_NIMI->text(), QStringLiteral("Aruandev isik, töötaja"));
    // Drops the unsaved row, so that nothing tries to post it when the chart is closed.
    chart.Cancel();
}

// The button opens a list, and the list's own button opens an edit form, so two modal dialogs are
// nested. The inner expectation is set inside the outer handler, right before the click that needs
// it.
TEST_F(AccountForm, AllowedClassifierListsAreEditedInTheSimpleList)
{
    addAccount(QStringLiteral("1600"), 0);
    chartOn(QStringLiteral("1600"));
    TfmFirmaKontoMuut form;

    expectModal<TfmLihtEditList>([this](TfmLihtEditList &list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Lubatud rahavoo klassifikaatorid kreeditis"));
        EXPECT_EQ(list.GetDataSet(), &dm->Accounts->quFLubatRvkKre);
        EXPECT_EQ(list.FCodeField, QStringLiteral("KONTO_NR"));
        // The account number belongs to the form's account and cannot be changed here. The tester
        // enters only R1, and the new row is still found under 1600 afterwards.
        EXPECT_FALSE(list.FCodeEditable);
        expectModal<TfmBaasKoodNimi>([](TfmBaasKoodNimi &edit) {
            EXPECT_FALSE(edit.DBEdit2->isEnabled());
            edit.DBEdit1->setText(QStringLiteral("R1"));
            edit.BitBtn1->click();
        });
        list.btLias->click();
        // Cancel closes the list without taking back the row added in it, as the count of one
        // below shows.
        list.btCancel->click();
    });
    form.btLubatudRvkKreListEdit->click();
    EXPECT_EQ(rows(QStringLiteral("select RVK_ID from LUBATUD_RVK_K where KONTO_NR = '1600'")).size(), 1);
    EXPECT_EQ(form.dbtLUBATUD_RVK_K_LIST->text(), QStringLiteral("R1"));

    // The second button must open the other side's list; only the title is needed to tell them
    // apart.
    expectModal<TfmLihtEditList>([](TfmLihtEditList &list) {
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Lubatud rahavoo klassifikaatorid deebetis"));
        list.btCancel->click();
    });
    form.btLubatudRvkDebListEdit->click();
}
