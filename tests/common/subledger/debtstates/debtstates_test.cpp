/*
 * Drives the debt state list, the account group list and the interest interim point command
 * against a test company, working the real windows through their edits and buttons. Modal windows
 * are answered by handlers queued in the fixture's scripted service, so a handler must be queued
 * before the click or call that opens its window. Results are read from the list's dataset, from
 * the window's result fields, or by SQL from the company database. The state list works on a query
 * that lives in the shared data module, so some tests also check what condition a window leaves it
 * in.
 */
#include "common/dbcore/finance.h"
#include "common/finders/otsija.h"
#include "common/masterdata/reminders.h"
#include "common/registers/choosers.h"
#include "common/shell/baaskoodnimi.h"
#include "common/shell/codelist.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/debtstates.h"
#include "common/subledger/interimpoints.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/masterdatasuite.h"

#include <QPlainTextEdit>
#include <QPushButton>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Company DS keeps leasing contracts: 1 (class 1) and 2 (class 2) are valid
// on 31.3.2021. Debt states: KOHUS "Kohtus", MAKSEGRAAFIK "Maksegraafikuga",
// NORMAAL "Normaalne" and O'KEEFE "O'Keefe erijuhtum"; partner 10 is in
// state KOHUS. Accounts 1200 "Ostjad" and 2200 "Hankijad".
class DebtStates : public companytest::MasterDataSuite<DebtStates>
{
public:
    static void makeCompanies()
    {
        // The contract table is part of the company's schema because the seed rows below insert
        // into it. A new table is open to its owner only, so other users reach it through the
        // grant to the two roles.
        const QStringList leasing = {
            QStringLiteral(
                "CREATE TABLE LEPING_ISE (LEPING_ID INTEGER NOT NULL PRIMARY KEY, LEPINGU_KLASS SMALLINT, "
                "STATE SMALLINT DEFAULT 0, JOUST_KUUP DATE, TYHIST_KUUP DATE)"),
            QStringLiteral("GRANT ALL ON LEPING_ISE TO ROLE ADMINN, ROLE ACCOUNTANT"),
        };
        // The account names matter as well as the numbers: the group test enters 1200 and 2200 and
        // expects to read back Ostjad and Hankijad.
        QStringList seed {
            QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1200', 'Ostjad', 1)"),
            QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2200', 'Hankijad', 3)"),
            QStringLiteral("INSERT INTO LEPING_ISE (LEPING_ID, LEPINGU_KLASS, STATE, JOUST_KUUP) "
                           "VALUES (1, 1, 0, '2020-01-01')"),
            QStringLiteral("INSERT INTO LEPING_ISE (LEPING_ID, LEPINGU_KLASS, STATE, JOUST_KUUP) "
                           "VALUES (2, 2, 0, '2020-01-01')"),
        };
        // Each string is a complete VALUES list: code, name and the letters flag, which is 0 for
        // KOHUS alone. The doubled apostrophe is SQL quoting, so the stored code is O'KEEFE with
        // one apostrophe.
        for (const char *state : { "'KOHUS', 'Kohtus', 0", "'MAKSEGRAAFIK', 'Maksegraafikuga', 1",
                 "'NORMAAL', 'Normaalne', 1", "'O''KEEFE', 'O''Keefe erijuhtum', 1" })
            seed << QStringLiteral("INSERT INTO VOLA_SEISUNDID (VOLA_SEIS_KOOD, VOLA_SEIS_NIMI, "
                                   "VS_SAAB_MEENUTUSKIRJU) VALUES (%1)")
                        .arg(QLatin1String(state));
        // Comes after the states so that the code KOHUS exists by the time the partner refers to
        // it.
        seed << QStringLiteral(
            "INSERT INTO PARTNER (PART_ID, NIMI, VOLA_SEIS_KOOD) VALUES (10, 'Võlgnik', 'KOHUS')");
        addCompany({ .code = QStringLiteral("DS"),
            .file = QStringLiteral("ds.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LIISINGUT = 1"),
            .schema = leasing,
            .seed = seed });
    }

protected:
    void SetUp() override
    {
        MasterDataSuite::SetUp();
        // A problem reported by the scripted service becomes a test failure. ADD_FAILURE is not
        // fatal, so the test runs on and can report more.
        boxes->setFailureHandler([](const QString &problem) { ADD_FAILURE() << problem.toStdString(); });
    }
    void TearDown() override
    {
        // Choosers are registered outside the fixture object, so one installed by a test would
        // still be there for the next test unless it is cleared here.
        finders::ClearChoosers();
        MasterDataSuite::TearDown();
    }

    // Takes ownership of the list window, which is destroyed when the pointer is reset or goes out
    // of scope. As a local of the test body it is gone before TearDown runs.
    template <class L, class... Args> std::unique_ptr<L> make(Args &&...args)
    {
        return std::unique_ptr<L>(TfmListBaas::NewList<L>(std::forward<Args>(args)...));
    }

    // Reads one field from all rows of the list, in the order the list shows them. A missing or
    // closed dataset gives an empty list, the same result as a search that finds nothing.
    static QStringList column(TfmListBaas &list, const char *field)
    {
        QStringList out;
        db::DataSet *ds = list.GetDataSet();
        if (!ds || !ds->Active()) return out;
        // All rows are fetched first because the loop below runs up to RecordCount.
        ds->FetchAll();
        const int at = ds->FieldNames().indexOf(QLatin1String(field));
        for (int r = 0; r < ds->RecordCount(); ++r)
            out << ds->textAt(r, at, false).trimmed();
        return out;
    }

    // Handlers are used up in the order in which windows open, one for each window. Messages and
    // shown windows are also recorded here for the checks.
    ui::ScriptedScope boxes;
};

// Decodes as UTF-8, so the literals may hold Estonian letters.
QStringList codes(std::initializer_list<const char *> list)
{
    QStringList out;
    for (const char *c : list)
        out << QString::fromUtf8(c);
    return out;
}

} // namespace

TEST_F(DebtStates, TheStateListSearchesTheWholeCodeOrAPartOfTheName)
{
    auto list = make<TfmVolaSeisundid>(nullptr, &md->trLResMk, true, 0);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Võla seisundid"));
    EXPECT_EQ(column(*list, "VOLA_SEIS_KOOD"), codes({ "KOHUS", "MAKSEGRAAFIK", "NORMAAL", "O'KEEFE" }));
    // Both edits must match the same row: NORMAAL and Kohtus both exist, but on different rows, so
    // together they find nothing. The name matches on any part and without regard to case, so
    // "graaf" finds Maksegraafikuga and "o'keefe" finds O'Keefe erijuhtum. A name of spaces sets
    // no condition. Apostrophes are plain text to the search, so the two rows with '1'='1 find
    // nothing instead of the whole list.
    const struct {
        const char *code, *name;
        QStringList expected;
    } cases[] = {
        { " kohus ", "", {} }, // the code is matched as typed, not by case
        { " KOHUS ", "", codes({ "KOHUS" }) },
        { "KOH", "", {} }, // and whole
        { "", "graaf", codes({ "MAKSEGRAAFIK" }) },
        { "", "NORM", codes({ "NORMAAL" }) },
        { "", "   ", codes({ "KOHUS", "MAKSEGRAAFIK", "NORMAAL", "O'KEEFE" }) },
        { "O'KEEFE", "", codes({ "O'KEEFE" }) },
        { "", "o'keefe", codes({ "O'KEEFE" }) },
        { "NORMAAL", "Kohtus", {} },
        { "x' or '1'='1", "", {} },
        { "", "x' or '1'='1", {} },
    };
    // One window serves all cases, so both edits are set every time; otherwise the text of the
    // previous case would narrow the next search.
    for (const auto &c : cases) {
        list->edKood->setText(QString::fromUtf8(c.code));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->btOtsi->click();
        EXPECT_EQ(column(*list, "VOLA_SEIS_KOOD"), c.expected) << c.code << "/" << c.name;
    }
    EXPECT_TRUE(boxes->messages().empty());

    // "&Puhasta" empties both edits; the choice gives code and name.
    list->btPuhasta->click();
    EXPECT_TRUE(list->edKood->text().isEmpty() && list->edNimi->text().isEmpty());
    list->edNimi->setText(QStringLiteral("graaf"));
    list->btOtsi->click();
    // The search for "graaf" left a single row, so the row that OK takes is known.
    list->btOk->click();
    EXPECT_EQ(list->ResultCode, QStringLiteral("MAKSEGRAAFIK"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Maksegraafikuga"));
}

TEST_F(DebtStates, AStateIsAddedAndItsCodeRenamedWhereThePartnersUseIt)
{
    auto list = make<TfmVolaSeisundid>(nullptr, &md->trLResMk, true, 0);
    // A new state left alone in the letters box still gets letters.
    boxes->answerModal([](QDialog &d) {
        // The cast is to a reference, so it throws if some other window opened in place of the
        // expected one.
        auto &form = dynamic_cast<TfmVolaSeisundEdit &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Võla seisund"));
        // The item index runs opposite to the stored flag: item 0 is stored as 1 (gets letters)
        // and item 1 as 0. That is why INKASSO, left at item 0, is read back as 1, PANKROT with
        // item 1 as 0, and KOHUS, seeded with 0, opens at item 1.
        EXPECT_EQ(form.rgSaabMeenutuskirju->ItemIndex(), 0);
        form.edKood->setText(QStringLiteral("INKASSO"));
        form.edNimi->setText(QStringLiteral("Inkassos"));
        form.btOk->click();
    });
    list->btLias->click();
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmVolaSeisundEdit &>(d);
        form.edKood->setText(QStringLiteral("PANKROT"));
        form.edNimi->setText(QStringLiteral("Pankrotis"));
        form.rgSaabMeenutuskirju->ChooseItem(1);
        form.meSelgitus->setPlainText(QStringLiteral("Nõue esitatud haldurile"));
        form.btOk->click();
    });
    list->btLias->click();
    // INKASSO was given no explanation and is expected back as null, while PANKROT keeps the text
    // typed for it.
    EXPECT_EQ(rows(QStringLiteral("select VOLA_SEIS_KOOD, VS_SAAB_MEENUTUSKIRJU, VOLA_SEIS_SELGITUS "
                                  "from VOLA_SEISUNDID where VOLA_SEIS_KOOD in ('INKASSO', 'PANKROT') "
                                  "order by 1")),
        (QList<QVariantList> { { QStringLiteral("INKASSO"), 1, QVariant() },
            { QStringLiteral("PANKROT"), 0, QStringLiteral("Nõue esitatud haldurile") } }));

    // The state partner 10 is in gets a new code: the row found by the old
    // one changes, and the partner follows.
    list->edKood->setText(QStringLiteral("KOHUS"));
    // Narrows the list to KOHUS, so that the change button works on that row.
    list->btOtsi->click();
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmVolaSeisundEdit &>(d);
        EXPECT_EQ(form.rgSaabMeenutuskirju->ItemIndex(), 1);
        form.edKood->setText(QStringLiteral("KOHTUS"));
        form.btOk->click();
    });
    list->btMuuda->click();
    // A count of zero shows that the row itself was renamed and that no second row was added
    // beside the old one.
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from VOLA_SEISUNDID where VOLA_SEIS_KOOD = 'KOHUS'")).toInt(),
        0);
    EXPECT_EQ(value(QStringLiteral("select VOLA_SEIS_KOOD from PARTNER where PART_ID = 10")).toString(),
        QStringLiteral("KOHTUS"));
    EXPECT_TRUE(boxes->messages().empty());

    // The shared dataset gets back the whole list once the window goes.
    list.reset();
    // Four seeded states and two added ones make 6; the rename does not change the count. The last
    // search was for KOHUS, a code that no longer exists, so a condition left behind in the query
    // would give 0 rows.
    db::Query &states = md->Reminders->quVolaSeisundid;
    states.Open();
    states.FetchAll();
    EXPECT_EQ(states.RecordCount(), 6);
    EXPECT_EQ(states.transaction(), &md->trLResMk);
}

TEST_F(DebtStates, TheFinderChoosesAStateByCodeThenByName)
{
    // Registers the state list under number 71, the number RunChooser is called with below.
    subledger::InstallDebtStateChooser();
    ASSERT_TRUE(finders::HasChooser(71));
    const struct {
        const char *typed, *code, *name;
    } cases[] = {
        { "NORMAAL", "NORMAAL", "" },
        { "graafik", "", "graafik" }, // no such code: the name is searched
        { "", "", "" },
    };
    for (const auto &c : cases) {
        QString code, name;
        // The handler writes to locals by reference. That works because RunChooser returns only
        // after the window has closed, while both strings are still in scope.
        boxes->answerModal([&code, &name](QDialog &d) {
            auto &list = dynamic_cast<TfmVolaSeisundid &>(d);
            code = list.edKood->text();
            name = list.edNimi->text();
            list.btOk->click();
        });
        finders::TChooserCall call;
        call.text = QString::fromUtf8(c.typed);
        // The caller passes a transaction other than the one the query normally uses. The last
        // check of the test makes sure that the query is back on its own transaction afterwards.
        call.transaction = &dm->trBaasAndmed;
        const QString chosen = finders::RunChooser(71, call);
        EXPECT_EQ(code, QString::fromUtf8(c.code)) << c.typed;
        EXPECT_EQ(name, QString::fromUtf8(c.name)) << c.typed;
        // With nothing typed only the two empty edits are checked, not which state OK picks. In
        // the other cases a code must come back, and the name must be filled in along with it.
        if (*c.typed) {
            EXPECT_FALSE(chosen.isEmpty()) << c.typed;
            EXPECT_EQ(call.name.isEmpty(), chosen.isEmpty());
        }
    }
    EXPECT_EQ(md->Reminders->quVolaSeisundid.transaction(), &md->trLResMk);
}

TEST_F(DebtStates, AGroupAndItsAccountsAreEditedTogetherAndGoTogether)
{
    // A new group: its accounts are edited before the group was saved.
    boxes->answerModal([](QDialog &d) {
        // Five windows open inside one another, and their handlers are queued in opening order:
        // group list, group edit, account list, then one row window for each account. Each click
        // that opens a window returns only after the next handler has closed it.
        auto &list = dynamic_cast<TfmVolaGrupid &>(d);
        EXPECT_EQ(list.windowTitle(), QStringLiteral("Kontode võlagrupid"));
        EXPECT_FALSE(list.Panel1->isVisibleTo(&list));
        list.btLias->click();
        list.reject();
    });
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmVolaGruppEdit &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Kontode võlagrupp"));
        form.edNimi->setText(QStringLiteral("Liisingu nõuded"));
        form.edPrioriteet->setText(QStringLiteral("5"));
        form.edEelisJrk->setText(QStringLiteral("2"));
        // The account rows need a group to belong to, so the unsaved group must have its number by
        // the time this click returns; the next line checks that.
        form.edKontod->ClickButton();
        EXPECT_FALSE(form.edID->text().isEmpty());
        QStringList shown = form.edKontod->text().split(QLatin1Char(';'));
        // Sorted because the test does not depend on the order in which the edit joins the account
        // numbers.
        shown.sort();
        EXPECT_EQ(shown, codes({ "1200", "2200" }));
        form.btOk->click();
    });
    boxes->answerModal([](QDialog &d) {
        auto &accounts = dynamic_cast<TfmLihtEditList &>(d);
        EXPECT_EQ(accounts.windowTitle(), QStringLiteral("Kontod"));
        accounts.btLias->click();
        accounts.btLias->click();
        // 2200 is entered first, yet Ostjad (1200) is listed first, so the list does not follow
        // the order of entry.
        EXPECT_EQ(column(accounts, "KONTO_NIMI"), codes({ "Ostjad", "Hankijad" }));
        // Rejecting only closes the window. Both accounts stay, as the text in the group edit and
        // the count in the database show.
        accounts.reject();
    });
    for (const char *account : { "2200", "1200" })
        boxes->answerModal([account](QDialog &d) {
            auto &row = dynamic_cast<TfmBaasKoodNimi &>(d);
            row.DBEdit2->setText(QString::fromUtf8(account));
            row.BitBtn1->click();
        });
    // Argument 0 opens the list for editing; the read-only test passes 1.
    subledger::ShowVolaGrupid(0);
    // No answer left over means that all five windows really opened. Without this check a window
    // that never appeared would go unnoticed.
    EXPECT_EQ(boxes->pendingAnswers(), 0u);
    EXPECT_TRUE(boxes->messages().empty());
    const QVariant id
        = value(QStringLiteral("select VOLA_GR_ID from VOLA_GRUPID where VOLA_GR_NIMI = 'Liisingu nõuded'"));
    ASSERT_TRUE(id.isValid());
    EXPECT_EQ(rows(QStringLiteral("select VOLA_KATMISE_PRIORITEET, VOLA_KATMISE_EELIS_JRK, "
                                  "(select count(*) from VOLA_GR_KONTOD K where K.VOLA_GR_ID = G.VOLA_GR_ID) "
                                  "from VOLA_GRUPID G where VOLA_GR_ID = %1")
                       .arg(id.toInt())),
        (QList<QVariantList> { { 5, 2, 2 } }));

    // Deleting the group takes its accounts along.
    boxes->answerModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmVolaGrupid &>(d);
        list.btKustuta->click();
        list.reject();
    });
    // Answers the question asked when the delete button is clicked. It has to be queued before
    // ShowVolaGrupid, which does not return until the list closes.
    boxes->answer(ui::mrYes);
    subledger::ShowVolaGrupid(0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from VOLA_GRUPID")).toInt(), 0);
    EXPECT_EQ(value(QStringLiteral("select count(*) from VOLA_GR_KONTOD")).toInt(), 0);
}

TEST_F(DebtStates, AReadOnlyGroupListOnlyShows)
{
    companySql(
        QStringLiteral("INSERT INTO VOLA_GRUPID (VOLA_GR_ID, VOLA_GR_NIMI) VALUES (90, 'Vaatamiseks')"));
    companySql(QStringLiteral(
        "INSERT INTO VOLA_GR_KONTOD (VOLA_GR_KONTOD_ID, VOLA_GR_ID, KONTO_NR) VALUES (90, 90, '1200')"));
    boxes->answerModal([](QDialog &d) {
        auto &list = dynamic_cast<TfmVolaGrupid &>(d);
        EXPECT_EQ(column(list, "KONTOD"), codes({ "1200" }));
        // Hidden and disabled are checked separately, since a button that is only hidden could
        // still be triggered from code.
        for (QPushButton *b : { list.btLias, list.btMuuda, list.btKustuta })
            EXPECT_FALSE(b->isVisibleTo(&list) || b->isEnabled()) << b->objectName().toStdString();
        // A double click is no way round it.
        list.btOk->click();
        // Choosing still works in a read-only list: OK hands over the group's number as text.
        EXPECT_EQ(list.ResultCode, QStringLiteral("90"));
    });
    subledger::ShowVolaGrupid(1);
    // The list itself is the one window shown, so OK opened no edit window.
    EXPECT_EQ(boxes->shown().size(), 1u);
    // Leaves the group table empty, as the group test above expects a count of zero over the whole
    // table.
    companySql(QStringLiteral("DELETE FROM VOLA_GRUPID"));
}

// --- interest interim points ------------------------------------------------------------

TEST_F(DebtStates, TheInterimDialogClosesOnlyWithADate)
{
    TfmIntrVahepKoostamPar dialog;
    EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Intressi vahepunkti kannete koostamine"));
    EXPECT_TRUE(dialog.FVahepKuup.isNull());
    EXPECT_EQ(dialog.FVahepLepingId, 0);
    // A blank date keeps the dialog open without a message, whatever the contract is. 31.02.2021
    // has the right form but is no real day, so it is refused just like "homme". With a good date
    // the contract "5x" still stops the closing, " 7 " is read as 7 and an empty contract becomes
    // 0.
    const struct {
        const char *date, *contract;
        const char *message; // nullptr: none
        bool closes;
        QDate date_;
        int contract_;
    } cases[] = {
        { "  ", "5", nullptr, false, {}, 0 },
        { "31.02.2021", "", "31.02.2021  ei ole sobiv kuupäev", false, {}, 0 },
        { "homme", "", "homme  ei ole sobiv kuupäev", false, {}, 0 },
        { "31.03.2021", "5x", "Sobimatu väärtus täisarvule:", false, {}, 0 },
        { "31.03.2021", " 7 ", nullptr, true, QDate(2021, 3, 31), 7 },
        { "30.04.2021", "", nullptr, true, QDate(2021, 4, 30), 0 },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.date) + "/" + c.contract);
        // Messages pile up and a QDialog keeps its last result, so both are reset. Without that
        // the mrOk of one case would make the next one look closed.
        boxes->clearShown();
        dialog.setResult(0);
        dialog.edKuup->setText(QString::fromUtf8(c.date));
        dialog.edLeping->setText(QString::fromUtf8(c.contract));
        dialog.btOK->click();
        EXPECT_EQ(dialog.result() == ui::mrOk, c.closes);
        if (c.message) {
            // Fatal on purpose: the lines below read the last message, so there has to be one.
            ASSERT_EQ(boxes->messages().size(), 1u);
            EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
            // Only the start is compared, so the message may go on after it.
            EXPECT_TRUE(boxes->last().text.startsWith(QString::fromUtf8(c.message)))
                << boxes->last().text.toStdString();
        } else {
            EXPECT_TRUE(boxes->messages().empty());
        }
        // The kept values are checked only when the dialog closes; the date and contract in the
        // refused rows are fillers.
        if (c.closes) {
            EXPECT_EQ(dialog.FVahepKuup, c.date_);
            EXPECT_EQ(dialog.FVahepLepingId, c.contract_);
        }
    }
}

TEST_F(DebtStates, TheCommandKeepsItsDialogAndHandsTheValuesOver)
{
    companySql(QStringLiteral("DELETE FROM INTR_VP_KANDED"));
    companySql(QStringLiteral("DELETE FROM INTR_VP_SESS"));
    // The pattern covers both the _D and the _K parameter, so the first call finds no accounts set
    // up.
    companySql(QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME LIKE 'VAHEPUNKTI%'"));
    // Gives each entry as contract/kind and date, for example "1/1 2021-03-31". Sorting by
    // contract and kind keeps the comparison independent of the order of insertion.
    const auto entries = [this] {
        QStringList out;
        for (const QVariantList &r :
            rows(QStringLiteral("select LEPING_ID, LIIK, INTR_VP_KUUP from INTR_VP_KANDED order by 1, 2")))
            out << QStringLiteral("%1/%2 %3")
                       .arg(r[0].toInt())
                       .arg(r[1].toInt())
                       .arg(r[2].toDate().toString(Qt::ISODate));
        return out;
    };

    // Nothing to make the entries with: the refusal reaches the caller.
    boxes->answerModal([](QDialog &d) {
        auto &dialog = dynamic_cast<TfmIntrVahepKoostamPar &>(d);
        dialog.edKuup->setText(QStringLiteral("31.03.2021"));
        dialog.edLeping->setText(QStringLiteral("2"));
        dialog.btOK->click();
    });
    try {
        subledger::KoostaIntrVahepunktiKanded();
        // Reached only if the command returns normally; the refusal jumps straight to the catch.
        ADD_FAILURE() << "no refusal";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Arvutuskontod kirjeldamata"));
    }

    companySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) "
                              "VALUES ('VAHEPUNKTI_KONTOD_D', '2010:8010')"));
    companySql(QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) "
                              "VALUES ('VAHEPUNKTI_KONTOD_K', '2020:8020')"));
    open(); // a fresh module reads what was just stored
    // The second use shows what the first one accepted; an empty contract is
    // every valid contract.
    QString shownDate, shownContract;
    // The first call failed after its dialog had been accepted, so the values it took must still
    // be shown here: 31.03.2021 and 2. Clearing the contract then widens the run from contract 2
    // to both seeded contracts.
    boxes->answerModal([&](QDialog &d) {
        auto &dialog = dynamic_cast<TfmIntrVahepKoostamPar &>(d);
        shownDate = dialog.edKuup->text();
        shownContract = dialog.edLeping->text();
        dialog.edLeping->clear();
        dialog.btOK->click();
    });
    const size_t cursorsBefore = boxes->cursorHistory().size();
    subledger::KoostaIntrVahepunktiKanded();
    EXPECT_EQ(shownDate, QStringLiteral("31.03.2021"));
    EXPECT_EQ(shownContract, QStringLiteral("2"));
    // The history must grow, so the command did change the cursor, and a depth of 0 shows that
    // every change was undone by the end.
    EXPECT_GT(boxes->cursorHistory().size(), cursorsBefore);
    EXPECT_EQ(boxes->cursorDepth(), 0);
    EXPECT_EQ(entries(), QStringList({ QStringLiteral("1/1 2021-03-31"), QStringLiteral("2/2 2021-03-31") }));

    // Cancel makes nothing.
    boxes->answerModal(ui::mrCancel);
    subledger::KoostaIntrVahepunktiKanded();
    // The two entries from the previous run remain and no others were added.
    EXPECT_EQ(entries().size(), 2);
    // The dialog outlives each command, so it is deleted here by hand. The accessor must then give
    // null and not the address of the deleted dialog.
    delete subledger::IntrVahepDialog();
    EXPECT_EQ(subledger::IntrVahepDialog(), nullptr);
}
