/*
 * Drives the partner windows against a test company's database and checks what they show, what
 * they store and whose transaction they work in. The fixtures put rows in with plain SQL first,
 * then a test opens a list, form or dialog and presses its buttons. A modal window holds up the
 * click that opens it, so its answer is queued beforehand and runs inside that click. Windows
 * reached through a link or hook are replaced by a lambda that records its arguments. Most lambdas
 * hold references to locals of the test body, so they must not be called after it ends.
 */
#include "tests/common/registers/partnerregister/registersite.h"

#include "common/dbcore/financecompanies.h"
#include "common/dbcore/maindata.h"
#include "common/finders/partnerlinks.h"
#include "common/masterdata/partnerbanking.h"
#include "common/masterdata/partnercontacts.h"
#include "common/masterdata/partners.h"
#include "common/registers/partnercontactlist.h"
#include "common/registers/partnerlist.h"
#include "common/registers/partnernotes.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"

#include <QDate>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

namespace
{

// --- the finder's partner links ----------------------------------------------------------------

using PartnerLinks = PartnerRegisterSuite;

// Starts with 8001 on sub-account 5 and 8002 on 6, both in group 1, and 8003 on 4 in group 2
// alone. The finder calls then share one transaction that the test itself commits, so each lookup
// sees the changes made before it.
TEST_F(PartnerLinks, TheLinksWorkInTheCallersTransactionAndCommitNothing)
{
    for (int id : { 8001, 8002, 8003 })
        addPartner(QStringLiteral("PART_ID, NIMI, ISIKU_TYYP"), QStringLiteral("%1, 'P%1', 0").arg(id));
    linkPartner(8001, 5);
    linkPartner(8002, 6);
    companySql(QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (8003, 2, 4)"));

    db::Transaction t(&dm->dbFirma);
    EXPECT_EQ(finders::FindPartneriAllkonto(8001, t), 5);
    EXPECT_TRUE(t.Active()); // started and left running
    // Partner 8003 does have a row, 2/4, but the lookup passes over group 2 and reports -1 for no
    // link.
    EXPECT_EQ(finders::FindPartneriAllkonto(8003, t), -1); // a link of another group only

    // Moving a link takes it from the partner that had the sub-account.
    finders::SetPartAkSeos(8001, 1, t, 6);
    // Sub-account 6 belonged to 8002. After the move 8001 holds 6 in place of 5, and 8002 is left
    // with no link, hence -1.
    EXPECT_EQ(finders::FindPartneriAllkonto(8001, t), 6);
    EXPECT_EQ(finders::FindPartneriAllkonto(8002, t), -1);

    // A new link takes the group of the account.
    finders::AddPartAkSeos(9, 8002, t, QStringLiteral("2210"));
    // Account 2210 is seeded with group 1 and 1000 with group 0. So 9 becomes the group 1 link of
    // 8002, while 11 is stored for 8003 under group 0 and leaves its group 2 link alone.
    finders::AddPartAkSeos(11, 8003, t, QStringLiteral("1000"));
    EXPECT_EQ(finders::FindPartneriAllkonto(8002, t), 9);
    // The call has to throw: ADD_FAILURE is reached only when it returns. The error must also
    // leave the transaction usable, because the same one is committed below.
    try {
        finders::AddPartAkSeos(12, 8003, t, QStringLiteral("9999"));
        ADD_FAILURE() << "an unknown account was linked";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Tundmatu konto"));
    }

    // Nothing committed yet.
    EXPECT_EQ(committedCount(QStringLiteral("select count(*) from PART_AK_VAST where PART_ID = 8001 and "
                                            "ALLKONTO_NR = 5")),
        1);
    t.Commit();
    // Sorted by partner and group so the comparison does not hang on storage order. Sub-account 5
    // appears nowhere in the result, since moving 8001 to 6 replaced its row and added no second
    // one.
    const QList<QVariantList> links = rows(
        QStringLiteral("select PART_ID, AKG_ID, ALLKONTO_NR from PART_AK_VAST order by PART_ID, AKG_ID"));
    QStringList text;
    for (const QVariantList &row : links)
        text << QStringLiteral("%1/%2/%3").arg(row[0].toInt()).arg(row[1].toInt()).arg(row[2].toInt());
    EXPECT_EQ(text,
        (QStringList { QStringLiteral("8001/1/6"), QStringLiteral("8002/1/9"), QStringLiteral("8003/0/11"),
            QStringLiteral("8003/2/4") }));
}

// --- the list's other registers ------------------------------------------------------------

class PartnerRegisters : public PartnerRegisterSuite
{
protected:
    // Adds two firms and a private person on top of the emptied tables. Only 3001 carries the
    // reference number 777, which the single direct debit agreement also has.
    void SetUp() override
    {
        PartnerRegisterSuite::SetUp();
        // A failed ASSERT in the base SetUp only returns from that function, so the failure is
        // asked for here before more rows are written.
        if (HasFatalFailure()) return;
        // The base fixture does not empty this table, so agreements from an earlier test would
        // otherwise stay.
        companySql(QStringLiteral("DELETE FROM OK_LEPINGUD"));
        addPartner(QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP, VIITENUMBER"),
            QStringLiteral("3001, 'Mets', 'OÜ', 0, '777'"));
        addPartner(
            QStringLiteral("PART_ID, NIMI, OMVORM, ISIKU_TYYP"), QStringLiteral("3002, 'Puu', 'AS', 0"));
        addPartner(QStringLiteral("PART_ID, NIMI, ISIKU_TYYP"), QStringLiteral("3003, 'Mari Maasikas', 1"));
        companySql(QStringLiteral("INSERT INTO OK_LEPINGUD (OK_PANK_ID, VIITENUMBER) VALUES (1, '777')"));
    }
};

// The three registers must work in the transaction the list was given, not one of their own, and
// take over its read-only mode 0.
TEST_F(PartnerRegisters, PlacesBankAccountsAndNotesOpenOverTheListsTransaction)
{
    QStringList opened;
    db::Transaction *expected = &dm->trBaasAndmed;
    TfmPartneridList *list = registerList();
    // Queues the answer for one modal window, so it is called before each click. The cast to a
    // reference throws if another kind of window turns up. The pointer in what may be kept because
    // the callers pass string literals.
    const auto record = [&](const char *what) {
        (*boxes)->answerModal([&opened, what, expected, list](QDialog &d) {
            auto &shown = dynamic_cast<TfmListTransBaas &>(d);
            EXPECT_EQ(shown.GetTransaction(), expected);
            EXPECT_TRUE(shown.RegisterMode);
            // The two-string arg fills %1 and %2 in one go, and the mode then takes %3, giving for
            // example "places TfmPartneriKohadList 0".
            opened << QStringLiteral("%1 %2 %3")
                          .arg(QLatin1String(what), QLatin1String(shown.metaObject()->className()))
                          .arg(shown.ReadOnlyMode);
            if (QLatin1String(what) == QLatin1String("places")) {
                EXPECT_EQ(shown.ParentList, list);
            }
            // Closing the window lets the click return; without it the modal loop would go on.
            d.reject();
        });
    };
    record("places");
    list->btTegevuskohad->click();
    record("accounts");
    list->btPangaKontod->click();
    // The accounts query has the list's own partner set as its master, so it follows the row
    // selected there.
    EXPECT_EQ(md->PartnerBanking->quPartnPangaKontod.master(), &list->dsPartner);
    // The notes come through a link and not a dialog, so a lambda takes the place of the whole
    // window. The fixture's TearDown clears the link again.
    registers::Links().PartnerNotesList = [&](db::Transaction *t, int readOnly) {
        EXPECT_EQ(t, expected);
        opened << QStringLiteral("notes %1").arg(readOnly);
    };
    list->btMarkused->click();
    EXPECT_EQ(opened,
        (QStringList { QStringLiteral("places TfmPartneriKohadList 0"),
            QStringLiteral("accounts TfmPartneriPangaKontod 0"), QStringLiteral("notes 0") }));
}

// Runs the same steps under both settings. The contact window gives back the code 3003 each time,
// and the setting decides whether the partner list acts on it.
TEST_F(PartnerRegisters, AContactOpenedAsAPartnerIsShownWhereContactsArePartners)
{
    int openedWith = -1;
    for (const bool contacts : { false, true }) {
        SCOPED_TRACE(contacts ? "contacts are partners" : "contacts are no partners");
        dm->ContactsArePartners = contacts;
        TfmPartneridList *list = registerList();
        list->edNimi->setText(QStringLiteral("Mets"));
        ASSERT_EQ(search(*list), QList<int> { 3001 });
        (*boxes)->answerModal([&openedWith, list](QDialog &d) {
            auto &contactList = dynamic_cast<TfmPartneriKontaktidList &>(d);
            EXPECT_EQ(contactList.ParentList, list);
            // Stores the button's state as 0 or 1. The starting value -1 would remain if the
            // window never opened in the first pass.
            openedWith = !contactList.btAvaIsikPartnerina->isHidden();
            // "Ava" on the contact person 3003.
            contactList.ResultCode = QStringLiteral("3003");
            // ResultCode has to be set before this, since done ends the window and the list then
            // goes on with the result.
            d.done(ui::mrYes);
        });
        list->btPartneriKontaktid->click();
        EXPECT_EQ(openedWith, int(contacts));
        EXPECT_EQ(md->PartnerContacts->quPartKont.master(), &list->dsPartner);
        // With contacts as partners the list searches anew by code: 3003 stands in the code field,
        // the name "Mets" is cleared and the current row is 3003. Otherwise the earlier search and
        // row 3001 stay as they were.
        EXPECT_EQ(list->edKood->text(), contacts ? QStringLiteral("3003") : QString());
        EXPECT_EQ(list->edNimi->text(), contacts ? QString() : QStringLiteral("Mets"));
        EXPECT_EQ(
            list->dsPartner.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), contacts ? 3003 : 3001);
        // Destroys the window, so the second pass starts from a new list without the fields filled
        // in the first.
        lists.clear();
    }
}

// The company setting decides whether the button is there at all, and the current partner decides
// whether it can be pressed.
TEST_F(PartnerRegisters, DirectDebitsOnlyWhereAllowedAndForAPartnerWithAgreements)
{
    QString shownCaption, shownSection;
    db::DataSet *shownList = nullptr;
    // Stands in for the general choice list and keeps only the caption, the settings section and
    // the address of the data set, which is enough to tell which list was asked for.
    registers::Links().LihtValikuList
        = [&](const QString &caption, db::DataSet &list, const QString &, const QString &,
              const QString &section, const QString &, db::DataSet *, const QString *, QString &, QString &) {
              shownCaption = caption;
              shownSection = section;
              shownList = &list;
              return true;
          };
    dm->DirectDebitAllowed = false;
    // The list is never shown, so isVisible would be false in either case; isVisibleTo asks
    // whether the button would appear along with its window. The call to registerList is evaluated
    // before the argument, so lists.back() is already the new list.
    EXPECT_FALSE(registerList()->btOseKorr->isVisibleTo(lists.back().get()));
    lists.clear();

    dm->DirectDebitAllowed = true;
    TfmPartneridList *list = registerList();
    EXPECT_TRUE(list->btOseKorr->isVisibleTo(list));
    // Moving the cursor is enough to update the button: 3002 has no reference number and no
    // agreement, while 3001 matches the agreement through 777.
    ASSERT_TRUE(list->dsPartner.Locate(QStringLiteral("PART_ID"), 3002));
    EXPECT_FALSE(list->btOseKorr->isEnabled());
    ASSERT_TRUE(list->dsPartner.Locate(QStringLiteral("PART_ID"), 3001));
    EXPECT_TRUE(list->btOseKorr->isEnabled());
    list->btOseKorr->click();
    EXPECT_EQ(shownCaption, QStringLiteral("Partneri otsekorralduslepingud"));
    EXPECT_EQ(shownSection, QStringLiteral("PARTN_OK_LEPINGUD"));
    EXPECT_EQ(shownList, &md->PartnerBanking->quPartOtseKorr);
}

// --- the note ------------------------------------------------------------------------------

class PartnerNote : public PartnerRegisters
{
protected:
    // Leaves a new note in progress for partner 3001. The partner row is made current before the
    // append, so that the note belongs to it; the tests then build the form over this unsaved
    // record.
    void SetUp() override
    {
        PartnerRegisters::SetUp();
        if (HasFatalFailure()) return;
        db::Query &partner = md->Partners->quPartner;
        partner.Open();
        ASSERT_TRUE(partner.Locate(QStringLiteral("PART_ID"), 3001));
        notes().Open();
        notes().Append();
    }
    db::Query &notes() const { return md->Partners->quPartnerNotes; }
};

// Follows a note from the form's fields into the record and on to the table, where it must be
// found under partner 3001.
TEST_F(PartnerNote, TheFormWritesTheNoteAndOkPostsIt)
{
    TfmPartnerNoteEdit form;
    EXPECT_EQ(form.windowTitle(), QStringLiteral("Märkus"));
    EXPECT_EQ(form.dbeKuupaev->text(), QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    // The field reads the day first, so 01.02.2024 must arrive as 1 February and not 2 January.
    form.dbeKuupaev->setText(QStringLiteral("01.02.2024"));
    form.dbmKommentaarid->setPlainText(QStringLiteral("Helistada"));
    form.btOk->click();
    EXPECT_EQ(form.result(), int(ui::mrOk));
    // The append from SetUp had left the data set editing, so false here means that OK posted the
    // record.
    EXPECT_FALSE(notes().Editing());
    EXPECT_EQ(notes().FieldByName(QStringLiteral("KUUPAEV"))->AsDate(), QDate(2024, 2, 1));
    EXPECT_EQ(
        pendingValue(QStringLiteral("select NOTE_TEXT from PART_NOTES where PART_ID = 3001")).toString(),
        QStringLiteral("Helistada"));
}

TEST_F(PartnerNote, EnterInTheTextClosesTheFormAndCtrlEnterStartsALine)
{
    TfmPartnerNoteEdit form;
    form.dbmKommentaarid->setPlainText(QStringLiteral("Esimene"));
    // Setting the text leaves the cursor at the start. Without this move the new line and "Teine"
    // would land in front of "Esimene".
    form.dbmKommentaarid->moveCursor(QTextCursor::End);
    QTest::keyClick(form.dbmKommentaarid, Qt::Key_Return, Qt::ControlModifier);
    QTest::keyClicks(form.dbmKommentaarid, QStringLiteral("Teine"));
    // Still 0, so Ctrl+Enter has not ended the form with mrOk.
    EXPECT_EQ(form.result(), 0);
    QTest::keyClick(form.dbmKommentaarid, Qt::Key_Return);
    EXPECT_EQ(form.result(), int(ui::mrOk));
    // One line break only: the plain Enter that closed the form was not also typed into the text.
    EXPECT_EQ(notes().FieldByName(QStringLiteral("NOTE_TEXT"))->AsString(), QStringLiteral("Esimene\nTeine"));
}

// The field is filled first so that a search using its content would show up as "kirjutatud". The
// hook must run exactly once, with an empty text, and its false means that no partner was chosen.
TEST_F(PartnerNote, TheManagerButtonOpensThePartnerChoiceWithNothingTyped)
{
    QStringList searched;
    dm->FinanceCompanies->ChoosePartnerHook
        = [&searched](const QString &text, db::Transaction *, int &, QString &) {
              searched << text;
              return false;
          };
    TfmPartnerNoteEdit form;
    form.dbeKliendihaldur->setText(QStringLiteral("kirjutatud"));
    form.dbeKliendihaldur->ClickButton();
    EXPECT_EQ(searched, QStringList { QString() });
}

// --- the unlinked sub-accounts ---------------------------------------------------------------

class UnlinkedSubAccounts : public PartnerRegisterSuite
{
protected:
    // Builds one case for each condition of the list. Sub-account 7 is linked to partner 7001, and
    // sub-account 5 has the same name as the unlinked partner 7002, which the linking test relies
    // on.
    void SetUp() override
    {
        PartnerRegisterSuite::SetUp();
        if (HasFatalFailure()) return;
        addPartner(QStringLiteral("PART_ID, NIMI, ISIKU_TYYP"), QStringLiteral("7001, 'Puu', 0"));
        addPartner(QStringLiteral("PART_ID, NIMI, ISIKU_TYYP"), QStringLiteral("7002, 'Mets', 0"));
        const struct {
            const char *account;
            int number;
            const char *name;
        } subAccounts[] = { { "2110", 5, "Mets" }, { "2110", 6, "Kask" }, { "2110", 7, "Puu" },
            { "2110", 9, "Tamm" }, { "2110", 10, "Lepp" }, { "1000", 11, "Kassa" } };
        for (const auto &s : subAccounts)
            addSubAccount(s.account, s.number, QString::fromUtf8(s.name));
        linkPartner(7001, 7);
        int row = 0;
        // Writes one ledger row with the next REA_ID, from 1 to 8. The sums are passed as text so
        // that NULL can go into the statement unquoted: the row for 9 ends up as (6, 1, '2110', 9,
        // 30, NULL, 0).
        const auto entry
            = [&row](const char *account, int subAccount, const char *debit, const char *credit, int state) {
                  companySql(
                      QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, D_SUM, "
                                     "K_SUM, STATE) VALUES (%1, 1, '%2', %3, %4, %5, %6)")
                          .arg(++row)
                          .arg(QLatin1String(account))
                          .arg(subAccount)
                          .arg(QLatin1String(debit), QLatin1String(credit))
                          .arg(state));
              };
        // Together with the next row this leaves 100 - 40 = 60.
        entry("2110", 5, "100", "0", 0); // a balance, no link: listed
        entry("2110", 5, "0", "40", 0);
        entry("2110", 6, "50", "0", 0); // balanced
        entry("2110", 6, "0", "50", 0);
        entry("2110", 7, "80", "0", 0); // linked to a partner
        // In SQL 30 minus NULL is NULL, not 30, so a plain difference of the two sides would lose
        // this sub-account.
        entry("2110", 9, "30", "NULL", 0); // no credit side at all: listed
        entry("2110", 10, "70", "0", 1); // not a current entry
        entry("1000", 11, "90", "0", 0); // not a partners' account
    }

    // Turns the window's rows into "number name" texts. It reads by row number and does not move
    // the cursor, so a located row stays selected. A missing or closed data set gives an empty
    // list.
    static QStringList shown(TfmSeostamataPartnerid &window)
    {
        QStringList out;
        db::DataSet *list = window.DBGrid1Model->dataSet();
        if (!list || !list->Active()) return out;
        // Fetches the remaining rows before the loop counts them, so the result does not depend on
        // how far the grid has read.
        list->FetchAll();
        for (int row = 0; row < list->RecordCount(); ++row)
            out << QStringLiteral("%1 %2")
                       .arg(list->valueAt(row, list->FieldByName(QStringLiteral("ALLKONTO_NR"))->Index())
                                .toInt())
                       .arg(list->valueAt(row, list->FieldByName(QStringLiteral("ALLKONTO_NIMI"))->Index())
                                .toString());
        return out;
    }
};

// Of the six sub-accounts only 5 with 60 and 9 with 30 pass. The others each fail one condition: 6
// sums to 0, 7 has a partner, 10 has state 1 and 11 belongs to an account of group 0.
TEST_F(UnlinkedSubAccounts, ListsThePartnerSubAccountsWithABalanceAndNoLink)
{
    TfmSeostamataPartnerid window(nullptr, false);
    EXPECT_EQ(window.windowTitle(), QStringLiteral("Seostamata partnerid/allkontod"));
    EXPECT_EQ(shown(window), (QStringList { QStringLiteral("5 Mets"), QStringLiteral("9 Tamm") }));
    QStringList titles;
    QHeaderView *header = window.DBGrid1->horizontalHeader();
    // Walks the columns in the order seen on screen and leaves out the hidden ones, so the check
    // covers titles, order and visibility together.
    for (int visual = 0; visual < header->count(); ++visual)
        if (const int column = header->logicalIndex(visual); !window.DBGrid1->isColumnHidden(column))
            titles << window.DBGrid1Model->headerData(column, Qt::Horizontal).toString();
    EXPECT_EQ(titles, (QStringList { QStringLiteral("Allkonto nr."), QStringLiteral("Allkonto nimi") }));
}

// The second constructor argument changes which table counts as a link. Sub-account 5 now has a
// row in IMP_AK_VAST and drops out, while 7 comes in with its 80 because its row in PART_AK_VAST
// no longer matters.
TEST_F(UnlinkedSubAccounts, WithTheImportMapALinkIsACodeOfTheCompanyLink)
{
    companySql(
        QStringLiteral("INSERT INTO IMP_AK_VAST (ALLKONTO_NR, IMP_AK, KONTO_NR) VALUES (5, 'M-5', '2110')"));
    TfmSeostamataPartnerid window(nullptr, true);
    EXPECT_EQ(shown(window), (QStringList { QStringLiteral("7 Puu"), QStringLiteral("9 Tamm") }));
}

TEST_F(UnlinkedSubAccounts, LinkingRemovesTheSubAccountAndNothingChosenChangesNothing)
{
    TfmSeostamataPartnerid window(nullptr, false);
    ASSERT_TRUE(window.DBGrid1Model->dataSet()->Locate(QStringLiteral("ALLKONTO_NR"), 5));
    // No partner is chosen on this first click, so the list must come out the same.
    window.btSeosta->click();
    EXPECT_EQ(shown(window), (QStringList { QStringLiteral("5 Mets"), QStringLiteral("9 Tamm") }));

    // The window offers the sub-account's own name as the search text. The choice goes back
    // through the two reference arguments, and true says that they are filled.
    dm->FinanceCompanies->ChoosePartnerHook
        = [](const QString &text, db::Transaction *, int &id, QString &name) {
              EXPECT_EQ(text, QStringLiteral("Mets"));
              id = 7002;
              name = QStringLiteral("Mets");
              return true;
          };
    // Located again, so the second click does not depend on where the first one left the cursor.
    ASSERT_TRUE(window.DBGrid1Model->dataSet()->Locate(QStringLiteral("ALLKONTO_NR"), 5));
    window.btSeosta->click();
    EXPECT_EQ(shown(window), QStringList { QStringLiteral("9 Tamm") });
    EXPECT_EQ(value(QStringLiteral("select PART_ID from PART_AK_VAST where ALLKONTO_NR = 5")).toInt(), 7002);
}

// The command may end only a transaction it started itself, so it is run once with the transaction
// idle and once with it already running.
TEST_F(UnlinkedSubAccounts, TheMenuCommandRunsTheWindowInItsOwnNameLookupTransaction)
{
    db::Transaction &t = dm->FinanceCompanies->trNameLookup;
    // Must be idle at first; otherwise the check after the window closes would say nothing about
    // who ended it.
    ASSERT_FALSE(t.Active());
    QStringList seen;
    (*boxes)->answerModal([&seen](QDialog &d) {
        auto &window = dynamic_cast<TfmSeostamataPartnerid &>(d);
        seen = shown(window);
        window.btLopeta->click();
    });
    registers::ShowSeostamataPartnerid();
    EXPECT_EQ(seen, (QStringList { QStringLiteral("5 Mets"), QStringLiteral("9 Tamm") }));
    // Both the transaction and the query behind the window are closed again once the command
    // returns.
    EXPECT_FALSE(t.Active());
    EXPECT_FALSE(dm->FinanceCompanies->quSeostamataNimed.Active());

    // A transaction found running is left running.
    t.StartTransaction();
    (*boxes)->answerModal(ui::mrOk);
    registers::ShowSeostamataPartnerid();
    EXPECT_TRUE(t.Active());
    // The test started this one, so the test ends it.
    t.Rollback();
}

} // namespace
