/*
 * Drives the sub-account list, the finder that opens it, the replacement list and the list of
 * faulty numbers against a Firebird company database, with the user's answers scripted in advance.
 * A test seeds committed rows by SQL, queues answers on the shared `boxes` scope, then clicks a
 * button or calls the finder. Dialog scripts run inside that click, so the answers have to be
 * queued before it, and the locals a script captures are filled once the click returns. The
 * outcome is then read from the windows, from the grid's data set and from the database. The hooks
 * in `registers::Links()` and the global data module pointer outlive a test, so the fixture resets
 * them.
 */
#include "common/dbcore/finance.h"
#include "common/registers/accountchoosers.h"
#include "common/registers/faultysubaccounts.h"
#include "common/registers/personcardlist.h"
#include "common/registers/personcards.h"
#include "common/registers/registerlinks.h"
#include "common/registers/subaccountname.h"
#include "common/registers/subaccounts.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Accounts 1500 and 1510 share goods group 5; 2500 holds the persons'
// sub-accounts (group 7), 1200 the partners' (group 1); 4000 and 4100 have
// no group.
class SubAccountLists : public companytest::MasterDataSuite<SubAccountLists>
{
public:
    // Each row literal is the value list of one INSERT, so "'1500', 'Kaubad', 5" gives account
    // 1500 in group 5 and a new account needs just one more literal. The literals are UTF-8
    // because of names such as Töötajad.
    static void makeCompanies()
    {
        QStringList chart;
        for (const char *row : { "'1500', 'Kaubad', 5", "'1510', 'Kaubad teel', 5", "'2500', 'Töötajad', 7",
                 "'1200', 'Ostjad', 1", "'4000', 'Kulud', 0", "'4100', 'Muud kulud', 0" })
            chart << QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES (%1)")
                         .arg(QString::fromUtf8(row));
        addCompany({ QStringLiteral("AK"), QStringLiteral("ak.fdb"), QString(), {}, chart });
    }

protected:
    // Clears the journal rows and then the sub-accounts before the base SetUp runs. The tests
    // compare exact counts and row lists, so a row left by an earlier test would make them fail.
    // The settings on `dm` come after the base call, which has to provide the module first.
    void SetUp() override
    {
        for (const char *sql : { "DELETE FROM KANDE_READ", "DELETE FROM ALLKONTOD" })
            companySql(QString::fromUtf8(sql));
        MasterDataSuite::SetUp();
        // A borrowed pointer: the fixture keeps the ownership in `dm`, and TearDown sets the
        // global back to null before the base class takes the module down.
        dmTolvarMainData = dm.get();
        dm->UserFullAccess = true;
        // Problems that the scripted service reports become failures of the running test, with
        // their text in the log.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    // The hooks go first, because the tests install lambdas that capture their own locals by
    // reference, and those are gone by now. The list goes before the data module, since it was
    // opened on that module's transaction.
    void TearDown() override
    {
        registers::TRegisterLinks &links = registers::Links();
        links.FindPartnerAllkonto = {};
        links.OpenPersonCard = {};
        links.AllkontoKustutamine = {};
        list.reset();
        dmTolvarMainData = nullptr;
        MasterDataSuite::TearDown();
    }

    // Adds a sub-account by plain SQL, past the rules of the list, so a test can set up any mix of
    // numbers and names. The name goes into the statement as it stands and must therefore hold no
    // apostrophe.
    static void subAccount(const char *account, int number, const char *name)
    {
        companySql(
            QStringLiteral("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('%1', %2, "
                           "'%3')")
                .arg(QLatin1String(account))
                .arg(number)
                .arg(QString::fromUtf8(name)));
    }
    // Reads through the suite's own query and not through the list's data set, so it shows what
    // reached the database. A row becomes one text with its trimmed cells joined by colons, for
    // example "1500:Uus"; a NULL cell becomes an empty part.
    QStringList committed(const char *sql) const
    {
        QStringList out;
        for (const QVariantList &row : rows(QString::fromUtf8(sql))) {
            QStringList cells;
            for (const QVariant &cell : row)
                cells << cell.toString().trimmed();
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }

    // The list of an account as the register opens it, searched by a name
    // part (empty: all).
    TfmAllkontoList &openList(const QString &account, const QString &name = QString(), int readOnly = 0)
    {
        // The old list is destroyed first on purpose: the argument of the second reset is
        // evaluated before the old window goes, so without this line two lists would be alive at
        // once on the same transaction. References returned by an earlier call are invalid from
        // here on.
        list.reset();
        list.reset(TfmListBaas::NewList<TfmAllkontoList>(
            nullptr, readOnly, dm->Accounts->GetAccountName(account), account, false, &dm->trBaasAndmed));
        // The name part has to be in the field before the query runs, since RunQuery takes its
        // conditions from the search fields.
        list->edNimi->setText(name);
        list->RunQuery(false);
        return *list;
    }
    // The grid's rows as "number:name".
    static QStringList shownRows(TfmListTransBaas &l)
    {
        // Returns no rows both for a search without hits and for a data set that is missing or
        // closed. A test that must tell these apart checks Active() itself. FetchAll comes before
        // the loop so that RecordCount covers the entire result.
        QStringList out;
        db::DataSet *ds = l.GetDataSet();
        if (!ds || !ds->Active()) return out;
        ds->FetchAll();
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->textAt(r, 0).trimmed() + QLatin1Char(':') + ds->textAt(r, 1).trimmed();
        return out;
    }
    // Puts the cursor on a sub-account, as renaming and deleting work on the current row. A failed
    // ASSERT leaves just this helper; the test itself runs on with the failure recorded.
    void moveTo(int number) const
    {
        ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("ALLKONTO_NR"), number));
    }
    // Builds the script that answers the name dialog: it first saves the text the dialog proposes,
    // then types over it and presses OK. The script runs later, so `proposed` must point to
    // something that still exists then. Any other dialog makes the reference cast throw
    // std::bad_cast.
    static ui::ScriptedUiService::DialogScript typeName(const QString &name, QString *proposed = nullptr)
    {
        return [name, proposed](QDialog &d) {
            auto &dialog = dynamic_cast<TfmAllkontoNimi &>(d);
            if (proposed) *proposed = dialog.edNimi->text();
            dialog.edNimi->setText(name);
            dialog.btOk->click();
        };
    }

    // Declared before `list`, so by the order of destruction it would still be there while a list
    // window is being destroyed.
    ui::ScriptedScope boxes;
    // Owns the window of the latest openList call. The tests work through references to it and
    // must not keep them across another openList.
    std::unique_ptr<TfmAllkontoList> list;
};

// --- the finder's choice ------------------------------------------------------------------------

TEST_F(SubAccountLists, ChoosingANumberOfTheGroupStoresItForTheAccount)
{
    // Number 3 exists under 1510 alone, yet it is looked up for 1500. As both accounts are in
    // group 5, the list offers it, and choosing it adds a row 3 "Kaup teel" to 1500, which the
    // last check reads back.
    subAccount("1510", 3, "Kaup teel");
    subAccount("1500", 4, "Kaup laos");
    bool labelShown = false;
    QStringList seen;
    // Runs while ChooseAllkonto waits for the list. Captured locals are checked after the call as
    // well, so a list that never opened leaves `seen` empty and `labelShown` false and fails the
    // test.
    boxes->answerModal([&](QDialog &d) {
        auto &l = dynamic_cast<TfmAllkontoList &>(d);
        seen = shownRows(l);
        labelShown = !l.lbKonto->isHidden();
        EXPECT_EQ(l.edNr->text(), QStringLiteral("3"));
        EXPECT_EQ(l.lbKonto->text(), QStringLiteral("1500 Kaubad"));
        l.btOk->click();
    });
    QString name;
    // The blanks around 3 must not turn it into a name: the list opens with "3" in the number
    // field. The true after the account shows the account label; the next test passes false there
    // and finds it hidden.
    EXPECT_EQ(registers::ChooseAllkonto(QStringLiteral(" 3 "), &dm->trBaasAndmed, QStringLiteral("1500"),
                  true, &name, QString(), false),
        QStringLiteral("3"));
    EXPECT_EQ(name, QStringLiteral("Kaup teel"));
    EXPECT_EQ(seen, QStringList { QStringLiteral("3:Kaup teel") });
    EXPECT_TRUE(labelShown);
    // The finder closes the list's query when it is done, so no open result stays behind on the
    // shared finance module.
    EXPECT_FALSE(dm->Finance->quAllkonto.Active());
    EXPECT_EQ(committed("select ALLKONTO_NIMI from ALLKONTOD where KONTO_NR = '1500' and ALLKONTO_NR = 3"),
        QStringList { QStringLiteral("Kaup teel") });
}

// A text counts as a number only if all of it is one and it is above zero. "0" and "2b" therefore
// go to the name field, where they match neither "Rent" nor "Elekter", while "Ele" finds
// sub-account 2.
TEST_F(SubAccountLists, TextsThatAreNoNumberSearchByNameAndCancellingChoosesNothing)
{
    subAccount("4000", 1, "Rent");
    subAccount("4000", 2, "Elekter");
    // Zero and mixed texts are names; the label hides when the caller asks.
    for (const QString &text : { QStringLiteral("Ele"), QStringLiteral("0"), QStringLiteral("2b") }) {
        SCOPED_TRACE(text.toStdString());
        QStringList seen;
        boxes->answerModal([&](QDialog &d) {
            auto &l = dynamic_cast<TfmAllkontoList &>(d);
            EXPECT_TRUE(l.edNr->text().isEmpty());
            EXPECT_EQ(l.edNimi->text(), text);
            EXPECT_TRUE(l.lbKonto->isHidden());
            seen = shownRows(l);
            l.btCancel->click();
        });
        // Starts with an old value to prove that cancelling empties the caller's name as well as
        // returning an empty code.
        QString name = QStringLiteral("vana");
        EXPECT_EQ(registers::ChooseAllkonto(
                      text, &dm->trBaasAndmed, QStringLiteral("4000"), false, &name, QString(), false),
            QString());
        EXPECT_EQ(name, QString());
        EXPECT_EQ(seen,
            text == QStringLiteral("Ele") ? QStringList { QStringLiteral("2:Elekter") } : QStringList());
    }
}

// With either switch on, a text for the partner account 1200 is resolved by the
// FindPartnerAllkonto hook and no list opens. With both off, the finder falls back to the ordinary
// list.
TEST_F(SubAccountLists, PartnerGroupsResolveThroughThePartner)
{
    QStringList asked;
    registers::Links().FindPartnerAllkonto
        = [&](const QString &text, db::Transaction *, QString &name, int &number, const QString &account) {
              asked << text + QLatin1Char('@') + account;
              name = QStringLiteral("Partner OÜ");
              number = 42;
              return text != QStringLiteral("keegi");
          };
    // `usePersons` goes to the data module and `matching` is the finder's last argument; `result`
    // and `name` are what the call must return and write.
    struct Case {
        int usePersons;
        bool matching;
        const char *account;
        const char *text;
        const char *result;
        const char *name;
    };
    const Case cases[] = {
        { 1, false, "1200", "Part", "42", "" }, // persons kept: the number only
        { 0, true, "1200", "Part", "42", "Partner OÜ" },
        { 0, true, "1200", "keegi", "", "" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.text);
        dm->UsePersons = c.usePersons;
        QString name;
        EXPECT_EQ(registers::ChooseAllkonto(QString::fromUtf8(c.text), &dm->trBaasAndmed,
                      QString::fromUtf8(c.account), true, &name, QString(), c.matching),
            QString::fromUtf8(c.result));
        EXPECT_EQ(name, QString::fromUtf8(c.name));
    }
    // One question to the hook per case makes three. The same number is expected again at the end,
    // which shows that the fallback to the list does not ask the hook.
    EXPECT_EQ(asked.size(), 3);
    EXPECT_TRUE(boxes->shown().empty()) << "no list opens for a partner group";

    // Neither switch: the partner account's own list.
    dm->UsePersons = 0;
    boxes->answerModal(ui::mrCancel);
    // A null name pointer is allowed: a caller that wants just the code need not supply one.
    registers::ChooseAllkonto(
        QString(), &dm->trBaasAndmed, QStringLiteral("1200"), true, nullptr, QString(), false);
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().call, ui::ScriptedUiService::Call::Modal);
    EXPECT_EQ(asked.size(), 3);
}

// --- adding -------------------------------------------------------------------------------------

TEST_F(SubAccountLists, AddingFiltersTheListToTheNewSubAccount)
{
    // "Olemas" does not match the search "Uu", so the list is empty at first and the row seen
    // after the addition can only be the new one.
    subAccount("1500", 1, "Olemas");
    TfmAllkontoList &l = openList(QStringLiteral("1500"), QStringLiteral("Uu"));
    QString proposed;
    // The blanks around the typed name are there to be removed: the row is stored and shown as
    // "Uus kaup".
    boxes->answerModal(typeName(QStringLiteral("  Uus kaup "), &proposed));
    l.btLias->click();
    EXPECT_EQ(proposed, QStringLiteral("Uu")) << "the name search is proposed";
    EXPECT_TRUE(l.edNimi->text().isEmpty());
    // The program picks the number, so the test reads it from the search field and does not assume
    // a value. The name search is emptied at the same time; left at "Uu" it would narrow the list
    // along with the number.
    const QString number = l.edNr->text();
    EXPECT_FALSE(number.isEmpty());
    EXPECT_EQ(shownRows(l), QStringList { number + QStringLiteral(":Uus kaup") });
    EXPECT_EQ(committed("select ALLKONTO_NR, ALLKONTO_NIMI from ALLKONTOD where ALLKONTO_NIMI = 'Uus kaup'"),
        QStringList { number + QStringLiteral(":Uus kaup") })
        << "the search commits the addition";

    // The opener's proposal comes before the search text.
    l.ProposedName = QStringLiteral("Pakutud");
    boxes->answerModal(typeName(QStringLiteral("Teine"), &proposed));
    l.btLias->click();
    EXPECT_EQ(proposed, QStringLiteral("Pakutud"));

    // A cancelled name adds nothing.
    boxes->answerModal(ui::mrCancel);
    l.btLias->click();
    // Three rows are "Olemas", "Uus kaup" and "Teine"; the cancelled dialog adds no fourth.
    EXPECT_EQ(committed("select count(*) from ALLKONTOD").value(0), QStringLiteral("3"));
}

// The two refusals come at different moments. A list without an account stops before the name
// dialog opens, while for an account that is not in the chart the name is asked first and the
// addition fails afterwards.
TEST_F(SubAccountLists, AddingNeedsAKnownAccount)
{
    // No account: refused before any dialog.
    list.reset(TfmListBaas::NewList<TfmAllkontoList>(nullptr));
    list->btLias->click();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Konto määramata"));

    // Empties the record of shown boxes so that the counts below concern the second half alone.
    boxes->clearShown();
    TfmAllkontoList &l = openList(QStringLiteral("9999"));
    boxes->answerModal(typeName(QStringLiteral("Kuhu")));
    l.btLias->click();
    // Counts messages() and not shown(), since the name dialog was shown here too and is recorded
    // as a modal call.
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].title, QStringLiteral("Viga"));
    EXPECT_EQ(boxes->messages()[0].text, QStringLiteral("Tundmatu konto"));
    EXPECT_EQ(committed("select count(*) from ALLKONTOD").value(0), QStringLiteral("0"));
}

// --- renaming -----------------------------------------------------------------------------------

TEST_F(SubAccountLists, RenamingAsksFirstAndRenamesTheWholeGroup)
{
    // Three rows share number 5 and name "Vana". 1500 and 1510 are in one group and must change
    // together; 4000 has no group and must keep its name although number and name are equal.
    subAccount("1500", 5, "Vana");
    subAccount("1510", 5, "Vana");
    subAccount("4000", 5, "Vana");
    TfmAllkontoList &l = openList(QStringLiteral("1500"), QStringLiteral("Van"));
    const char *names = "select KONTO_NR, ALLKONTO_NIMI from ALLKONTOD order by KONTO_NR";
    const QStringList before = committed(names);

    // No (Enter's answer) and Yes followed by a cancelled name change nothing.
    l.btMuuda->click();
    // No answer was queued for this question, so the service took the default button, which is No.
    // That is what a user gets who just presses Enter.
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Hoiatus!"));
    EXPECT_EQ(boxes->last().text,
        QStringLiteral(
            "Kas oled kindel, et soovid allkontot muuta?\r\nHOIATUS: see operatsioon muudab kõiki\r\n"
            "samasse gruppi kuuluvaid samanimelisi\r\nallkontosid!"));
    EXPECT_EQ(boxes->last().defaultButton, ui::mbNo);
    EXPECT_EQ(boxes->last().result, ui::mrNo);
    // The answers are used in the order of the dialogs: Yes to the warning, then a cancelled name
    // dialog. EditRecord returns 0 when nothing was renamed and 1 after a rename.
    boxes->answer(ui::mrYes).answerModal(ui::mrCancel);
    EXPECT_EQ(l.EditRecord(), 0);
    EXPECT_EQ(committed(names), before);

    QString shownName;
    boxes->answer(ui::mrYes).answerModal(typeName(QStringLiteral("Uus"), &shownName));
    EXPECT_EQ(l.EditRecord(), 1);
    EXPECT_EQ(shownName, QStringLiteral("Vana"));
    EXPECT_EQ(l.edNimi->text(), QStringLiteral("Uus")) << "the name search follows the new name";
    EXPECT_EQ(shownRows(l), QStringList { QStringLiteral("5:Uus") });
    // Commits the rename before committed() looks for it in the database.
    dm->trBaasAndmed.CommitRetaining();
    EXPECT_EQ(committed(names),
        (QStringList {
            QStringLiteral("1500:Uus"), QStringLiteral("1510:Uus"), QStringLiteral("4000:Vana") }));
}

// --- deleting -----------------------------------------------------------------------------------

TEST_F(SubAccountLists, DeletingNeedsFullAccessAndTheDeletionDialog)
{
    subAccount("1500", 1, "Kaup");
    // Counts the calls of the deletion dialog. It must stay 0, since a user without full access is
    // refused before the dialog is reached.
    int dialogs = 0;
    // Both a writable and a read-only list are tried, so the refusal is shown to hold without full
    // access in either mode.
    for (int readOnly : { 0, 1 }) {
        dm->UserFullAccess = false;
        TfmAllkontoList &l = openList(QStringLiteral("1500"), QString(), readOnly);
        // The generic parameter pack takes whatever arguments the hook passes. The result is true
        // after the increment, so a dialog reached by mistake would let the deletion go on and be
        // noticed.
        registers::Links().AllkontoKustutamine = [&](auto &&...) { return ++dialogs > 0; };
        boxes->clearShown();
        l.DeleteRecord();
        ASSERT_EQ(boxes->shown().size(), 1u);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
        EXPECT_EQ(boxes->last().text, QStringLiteral("Allkontot ei saa kustutada!"));
    }
    EXPECT_EQ(dialogs, 0);

    // Until the dialog is there, nothing is deleted without it.
    dm->UserFullAccess = true;
    // An empty hook is a state the list must handle: it tells the user that the dialog is not
    // available and keeps the row, where calling an empty std::function would throw.
    registers::Links().AllkontoKustutamine = {};
    TfmAllkontoList &l = openList(QStringLiteral("1500"));
    boxes->clearShown();
    l.btKustuta->click();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Allkonto kustutamise aken ei ole saadaval"));
    EXPECT_EQ(committed("select count(*) from ALLKONTOD").value(0), QStringLiteral("1"));
}

// Deleting takes two steps: the dialog behind the hook collects an optional replacement and
// contract, then a question sums them up. The row goes only when the dialog is accepted and the
// question is answered with Yes.
TEST_F(SubAccountLists, TheDeletionQuestionDeletesOnYesOnly)
{
    subAccount("1500", 1, "Kaup A");
    subAccount("1500", 2, "Kaup B");
    // A journal row on sub-account 1, there to show at the end that the entry follows to the
    // replacement and does not keep a number that is gone.
    companySql(QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR) VALUES (1, 1, "
                              "'1500', 1)"));
    // A value of -1 means that nothing was chosen, and the question then leaves out the matching
    // part. The three cases add one part at a time.
    struct Case {
        int replacement;
        int contract;
        const char *question;
    };
    const Case cases[] = {
        { -1, -1, "Kustutame allkonto: \n1 Kaup A\n\nKas Sa ei sooviks tegevusest loobuda ?" },
        { 2, -1,
            "Kustutame allkonto: \n1 Kaup A\n ja asendame allkontoga:\n2 Kaup B\n\n"
            "Kas Sa ei sooviks tegevusest loobuda ?" },
        { 2, 7,
            "Kustutame allkonto: \n1 Kaup A\n ja asendame allkontoga:\n2 Kaup B\n ja seome kõrvaldatava "
            "allkonto "
            "ilma lepinguta liikumised lepinguga:\n7 Leping 7\n\nKas Sa ei sooviks tegevusest loobuda ?" },
    };
    TfmAllkontoList &l = openList(QStringLiteral("1500"));
    QString seenArgs;
    // Lets one installed hook serve all cases. It must point to a case before the delete button is
    // clicked, because the hook reads through it unchecked.
    const Case *current = nullptr;
    // Plays the dialog and answers through the reference parameters. Both names are filled even
    // when the numbers are -1, so the first case also proves that the question is built by the
    // numbers: "Kaup B" must not appear in it.
    registers::Links().AllkontoKustutamine
        = [&](QWidget *calling, bool partnerType, const QString &accountName, const QString &account,
              int number, const QString &name, db::Transaction *t, int &replacement, QString &replacementName,
              int &contract, QString &contractName) {
              EXPECT_EQ(calling, &l);
              EXPECT_EQ(t, &dm->trBaasAndmed);
              seenArgs = QStringLiteral("%1|%2|%3|%4|%5")
                             .arg(partnerType)
                             .arg(accountName, account)
                             .arg(number)
                             .arg(name);
              replacement = current->replacement;
              replacementName = QStringLiteral("Kaup B");
              contract = current->contract;
              contractName = QStringLiteral("Leping 7");
              return true;
          };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.question);
        current = &c;
        // Deletion takes the row under the cursor, so each round puts it back on sub-account 1.
        moveTo(1);
        boxes->clearShown();
        l.btKustuta->click(); // No, Enter's answer, keeps it
        ASSERT_EQ(boxes->shown().size(), 1u);
        EXPECT_EQ(boxes->last().title, QStringLiteral("Hoiatus"));
        EXPECT_EQ(boxes->last().text, QString::fromUtf8(c.question));
        EXPECT_EQ(boxes->last().result, ui::mrNo);
        EXPECT_EQ(seenArgs, QStringLiteral("0|Kaubad|1500|1|Kaup A"));
        EXPECT_EQ(shownRows(l).size(), 2);
    }
    EXPECT_EQ(committed("select count(*) from ALLKONTOD").value(0), QStringLiteral("2"));

    // Yes deletes, the entry moving to the replacement with the contract.
    moveTo(1);
    // `current` still points to the last case, so this run deletes 1 with replacement 2 and
    // contract 7. The array lives until the end of the test, which keeps the pointer valid.
    boxes->answer(ui::mrYes);
    l.btKustuta->click();
    EXPECT_EQ(shownRows(l), QStringList { QStringLiteral("2:Kaup B") });
    EXPECT_EQ(committed("select ALLKONTO_NR from ALLKONTOD where KONTO_NR = '1500'"),
        QStringList { QStringLiteral("2") });
    // The journal row now reads "2:7": sub-account 2 in place of 1, and the contract set on it
    // because it had none.
    EXPECT_EQ(
        committed("select ALLKONTO_NR, LEPING_ID from KANDE_READ"), QStringList { QStringLiteral("2:7") });

    // A cancelled dialog asks nothing and deletes nothing.
    registers::Links().AllkontoKustutamine = [](auto &&...) { return false; };
    boxes->clearShown();
    l.btKustuta->click();
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(shownRows(l), QStringList { QStringLiteral("2:Kaup B") });
}

// --- the employee card --------------------------------------------------------------------------

TEST_F(SubAccountLists, TheCardLinkIsOfferedForThePersonsGroupOfAWritableList)
{
    subAccount("2500", 3, "Mari Maasikas");
    subAccount("1500", 3, "Kaup");
    struct Case {
        const char *account;
        int readOnly;
        bool enabled;
    };
    // Both conditions are needed. 2500 in the persons' group enables the button in a writable list
    // and not in a read-only one; 1500 in the goods group never gets it.
    for (const Case &c : { Case { "2500", 0, true }, Case { "2500", 1, false }, Case { "1500", 0, false } }) {
        SCOPED_TRACE(c.account);
        TfmAllkontoList &l = openList(QString::fromUtf8(c.account), QString(), c.readOnly);
        EXPECT_EQ(l.btIsikuKaart->isEnabled(), c.enabled);
    }
    // Reached in another group, it explains.
    boxes->clearShown();
    // Calls the handler directly, since click() does nothing on a disabled button. `list` is the
    // one opened last, for 1500.
    list->btIsikuKaartClick();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().text, QStringLiteral("Ei ole isiku tüüpi allkontode grupp"));
}

TEST_F(SubAccountLists, ALinkedCardOpensAndAnUnlinkedSubAccountIsLinked)
{
    subAccount("2500", 3, "Mari Maasikas");
    // Card 12 holds sub-account 3 (its version 4 marked deleted); card 30, a
    // namesake, has none.
    for (const char *sql : { "DELETE FROM ISIKU_AK_SEOS", "DELETE FROM ISIKU_KAARDID",
             "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, STATE) VALUES (12, 4, 'Mari', "
             "'Maasikas', 2)",
             "INSERT INTO ISIKU_KAARDID (I_K_ID, VERSIOON, EESNIMI, PERENIMI, STATE) VALUES (30, 1, 'Mari', "
             "'Maasikas', 0)",
             "INSERT INTO ISIKU_AK_SEOS (I_K_ID, AKG_ID, ALLKONTO_NR) VALUES (12, 7, 3)" })
        companySql(QString::fromUtf8(sql));
    TdmIsikuKaardid cards(*dm);
    TfmAllkontoList &l = openList(QStringLiteral("2500"));
    // The question about the card takes its title from the window, so a recognizable title is set
    // here and checked below.
    l.setWindowTitle(QStringLiteral("Vali allkonto"));
    QStringList opened;
    registers::Links().OpenPersonCard
        = [&](int card, int version) { opened << QStringLiteral("%1/%2").arg(card).arg(version); };

    // A card marked deleted is announced so; Yes opens it.
    boxes->answer(ui::mrYes);
    l.btIsikuKaart->click();
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Vali allkonto"));
    EXPECT_EQ(boxes->last().text,
        QStringLiteral(
            "Allkonto nr '3' on seotud isikukaardiga '12' (MÄRGITUD KUSTUTATUKS!), isiku nimi 'Mari "
            "Maasikas'.\r\nAvame isikukaardi ?"));
    EXPECT_EQ(opened, QStringList { QStringLiteral("12/4") });

    // With STATE 0 the words about the deletion mark must disappear from the question. The answer
    // is No this time, so `opened` stays at its one entry from before.
    companySql(QStringLiteral("UPDATE ISIKU_KAARDID SET STATE = 0 WHERE I_K_ID = 12"));
    boxes->clearShown();
    boxes->answer(ui::mrNo);
    l.btIsikuKaart->click();
    EXPECT_EQ(boxes->last().text,
        QStringLiteral("Allkonto nr '3' on seotud isikukaardiga '12', isiku nimi 'Mari Maasikas'.\r\nAvame "
                       "isikukaardi ?"));
    EXPECT_EQ(opened.size(), 1);

    // No card: the person card list is offered, searched by the sub-account's
    // name, and linking follows a second question.
    companySql(QStringLiteral("DELETE FROM ISIKU_AK_SEOS"));
    dm->trBaasAndmed.CommitRetaining();
    QStringList searched;
    // Chooses card 30 in the person card list and answers the linking
    // question after it.
    const auto chooseCard30 = [&](int linkAnswer) {
        // `linkAnswer` is captured by value because the parameter is gone when the script finally
        // runs; the test's own locals still exist then and are captured by reference.
        return [&, linkAnswer](QDialog &dialog) {
            auto &list = dynamic_cast<TfmIsikuKaardidList &>(dialog);
            db::DataSet *rows = list.GetDataSet();
            // Records which cards the name search found. The walk ends past the last row, so
            // Locate below has to set the cursor again.
            for (rows->First(); !rows->Eof(); rows->Next())
                searched << rows->FieldByName(QStringLiteral("I_K_ID"))->AsString();
            ASSERT_TRUE(rows->Locate(QStringLiteral("I_K_ID"), 30));
            // The first of several rows is taken only when confirmed.
            if (rows->RecNo() == 0) boxes->answer(ui::mrOk);
            // Queued from inside the script so that it lands behind a possible confirmation of the
            // first row. AcceptSelection and the linking question after it use the answers in that
            // order.
            boxes->answer(linkAnswer);
            list.AcceptSelection();
        };
    };
    boxes->clearShown();
    boxes->answer(ui::mrYes);
    boxes->answerModal(chooseCard30(ui::mrNo));
    l.btIsikuKaart->click();
    QStringList texts;
    // Keeps just the yes/no questions. The person list itself and a possible confirmation of its
    // first row are recorded too, and the second appears or not depending on the order of the
    // rows.
    for (const auto &shown : boxes->shown())
        if (shown.call == ui::ScriptedUiService::Call::Message && shown.buttons == ui::mbYesNo)
            texts << shown.text;
    EXPECT_EQ(texts,
        (QStringList {
            QStringLiteral("Allkontol nr '3' seost isikukaardiga pole.\r\nKas alustame seostamist ?"),
            QStringLiteral("Seome allkonto nr '3' isikukaardiga '30', isiku nimi 'Mari Maasikas' ?") }));
    EXPECT_TRUE(searched.contains(QStringLiteral("30"))) << searched.join(QLatin1Char(',')).toStdString();
    const QString linkCount = QStringLiteral("select count(*) from ISIKU_AK_SEOS where I_K_ID = 30");
    // Card 30 was chosen, but the second question was answered with No, so there is still no link.
    // The next round gives Yes to both and must create exactly one.
    EXPECT_EQ(value(linkCount).toInt(), 0);

    boxes->answer(ui::mrYes);
    boxes->answerModal(chooseCard30(ui::mrYes));
    l.btIsikuKaart->click();
    EXPECT_EQ(value(linkCount).toInt(), 1);
}

// --- the replacement choice ---------------------------------------------------------------------

TEST_F(SubAccountLists, TheReplacementListOnlyChooses)
{
    // Number 8 exists under 1510 alone. The list for 1500 offers it through the common group, but
    // unlike the finder it must not store it for 1500, as the last check confirms.
    subAccount("1510", 8, "Teisel kontol");
    std::unique_ptr<TfmAllkontoAsendamiseksList> l(TfmListBaas::NewList<TfmAllkontoAsendamiseksList>(
        nullptr, 1, QStringLiteral("Kaubad"), QStringLiteral("1500"), false, &dm->trBaasAndmed));
    EXPECT_EQ(l->windowTitle(), QStringLiteral("Otsi asendav allkonto"));
    EXPECT_EQ(l->GetDataSet(), &dm->Finance->quAllkontoAsendamiseks);
    // No way to add, delete, rename or export is offered, so this list cannot change the data
    // while a deletion is being prepared.
    for (QPushButton *b : { l->btLias, l->btKustuta, l->btMuuda, l->btEkspordi })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    // ChosenNumber is -1 until a row is accepted, the same value that stands for no replacement in
    // the deletion.
    EXPECT_EQ(l->ChosenNumber, -1);
    l->edNr->setText(QStringLiteral("8"));
    l->RunQuery(false);
    l->btOk->click();
    EXPECT_EQ(l->result(), ui::mrOk);
    EXPECT_EQ(l->ChosenNumber, 8);
    EXPECT_EQ(l->ResultCode, QStringLiteral("8"));
    EXPECT_EQ(l->ResultName, QStringLiteral("Teisel kontol"));
    EXPECT_EQ(
        committed("select count(*) from ALLKONTOD where KONTO_NR = '1500'").value(0), QStringLiteral("0"));
}

// Anything but a plain number in the number field ends the search with an error message, and the
// data set stays closed, so no rows of an earlier search remain in view.
TEST_F(SubAccountLists, ATypedNumberThatIsNoNumberFailsTheSearch)
{
    subAccount("1500", 1, "Kaup");
    TfmAllkontoList &l = openList(QStringLiteral("1500"));
    l.edNr->setText(QStringLiteral("1 or 1=1"));
    boxes->clearShown();
    l.RunQuery(false);
    ASSERT_EQ(boxes->messages().size(), 1u);
    EXPECT_EQ(boxes->messages()[0].kind, ui::mtError);
    EXPECT_FALSE(l.GetDataSet()->Active());
    // The wrong number has to go first; left in the field it would make the next search fail as
    // well.
    l.edNr->clear();
    l.edNimi->setText(QStringLiteral("   "));
    l.RunQuery(false);
    EXPECT_EQ(shownRows(l), QStringList { QStringLiteral("1:Kaup") })
        << "a name of blanks matches every name";
}

// --- faulty sub-accounts ------------------------------------------------------------------------

class FaultySubAccounts : public SubAccountLists
{
protected:
    // Runs the base SetUp first, since that empties the table. Number 5 is faulty in the goods
    // group because 1500 and 1510 name it differently, while 6 "Sama" has one name in both and
    // must not be listed.
    void SetUp() override
    {
        SubAccountLists::SetUp();
        subAccount("1500", 5, "Alfa");
        subAccount("1510", 5, "Beeta");
        subAccount("1500", 6, "Sama");
        subAccount("1510", 6, "Sama");
        subAccount("4000", 5, "Gamma"); // no group: never listed
        subAccount("4100", 5, "Delta");
    }
    // Gives the window to the caller, who destroys it before TearDown by leaving the test. No
    // search is started here; the tests read the rows straight after opening.
    std::unique_ptr<TfmHaigedAllkontod> openFaulty(int readOnly)
    {
        std::unique_ptr<TfmHaigedAllkontod> w(
            TfmListBaas::NewList<TfmHaigedAllkontod>(nullptr, readOnly, true, &dm->trBaasAndmed));
        return w;
    }
    // Joins the first four columns of each row, for example "5:1500:5:Alfa". A closed data set
    // gives no rows, but unlike in shownRows the data set itself must exist.
    static QStringList faultyRows(TfmHaigedAllkontod &w)
    {
        QStringList out;
        db::DataSet *ds = w.GetDataSet();
        if (!ds->Active()) return out;
        ds->FetchAll();
        for (int r = 0; r < ds->RecordCount(); ++r) {
            QStringList cells;
            for (int c = 0; c < 4; ++c)
                cells << ds->textAt(r, c).trimmed();
            out << cells.join(QLatin1Char(':'));
        }
        return out;
    }
};

// Repair works through the ordinary list: the button opens the list of the row's account, filtered
// to the faulty number, and renaming there makes the group agree on one name. The faulty list then
// loads again and has nothing left to show.
TEST_F(FaultySubAccounts, RenamingAFaultyNumberRepairsIt)
{
    auto w = openFaulty(0);
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Probleemsed allkontod"));
    EXPECT_TRUE(w->Panel1->isHidden());
    EXPECT_TRUE(w->btLias->isHidden());
    EXPECT_TRUE(w->btKustuta->isHidden());
    EXPECT_FALSE(w->btMuuda->isHidden());
    EXPECT_EQ(w->btMuuda->text(), QStringLiteral("&Paranda"));
    EXPECT_EQ(
        faultyRows(*w), (QStringList { QStringLiteral("5:1500:5:Alfa"), QStringLiteral("5:1510:5:Beeta") }));

    // The second row: its account's list on the number, renamed there.
    ASSERT_TRUE(w->GetDataSet()->Locate(QStringLiteral("KONTO_NR"), QStringLiteral("1510")));
    // The outer dialog's script queues the answers for the two inner dialogs just before it clicks
    // the rename button, because they open while this script is still running.
    boxes->answerModal([&](QDialog &d) {
        auto &l = dynamic_cast<TfmAllkontoList &>(d);
        EXPECT_EQ(l.AccountNr, QStringLiteral("1510"));
        EXPECT_EQ(l.edNr->text(), QStringLiteral("5"));
        EXPECT_FALSE(l.lbKonto->isHidden());
        boxes->answer(ui::mrYes).answerModal(typeName(QStringLiteral("Alfa")));
        l.btMuuda->click();
        l.btOk->click();
    });
    w->btMuuda->click();
    EXPECT_TRUE(faultyRows(*w).isEmpty());
    // 4000 and 4100 use number 5 too, but belong to no group, so the repair leaves their names
    // alone.
    EXPECT_EQ(committed("select KONTO_NR, ALLKONTO_NIMI from ALLKONTOD where ALLKONTO_NR = 5 order by 1"),
        (QStringList { QStringLiteral("1500:Alfa"), QStringLiteral("1510:Alfa"), QStringLiteral("4000:Gamma"),
            QStringLiteral("4100:Delta") }));

    // OK closes at once.
    boxes->clearShown();
    w->btOk->click();
    EXPECT_TRUE(boxes->shown().empty());
    EXPECT_EQ(w->result(), ui::mrOk);
}

TEST_F(FaultySubAccounts, AReadOnlyUserSeesTheChoiceButCannotRename)
{
    auto w = openFaulty(1);
    EXPECT_TRUE(w->btMuuda->isHidden());
    // Starts as true so that the check fails if the list never opens and the script does not run.
    bool renameOffered = true;
    boxes->answerModal([&](QDialog &d) {
        auto &l = dynamic_cast<TfmAllkontoList &>(d);
        renameOffered = !l.btMuuda->isHidden();
        l.btCancel->click();
    });
    // With the button hidden, a double click is the way in that remains. The signal is sent
    // directly with the first row's index, without a mouse event.
    emit w->DBGrid1->doubleClicked(w->DBGrid1->model()->index(0, 0));
    ASSERT_EQ(boxes->shown().size(), 1u);
    EXPECT_FALSE(renameOffered);
    // The choice was looked at and cancelled, so both faulty rows are still listed.
    EXPECT_EQ(faultyRows(*w).size(), 2);
}

} // namespace
