/*
 * Tests the window that lists a partner's bank accounts, as a register over the current partner
 * and as a chooser for one fixed partner. The tests insert rows straight into PART_PANGAKONTOD,
 * open the window over the account query of the master data module, press its buttons and then
 * compare the query, the table and the window's result. That query outlives the window, so a test
 * destroys its list before it opens another or checks the query's text. Answers to dialogs are
 * queued in the boxes before the click that brings the dialog up, because the click does not
 * return until the dialog is done.
 */
#include "common/masterdata/partnerbanking.h"
#include "common/masterdata/partners.h"
#include "common/registers/banks.h"
#include "common/registers/partnerbankaccounts.h"
#include "common/registers/registerlinks.h"
#include "common/shell/helperfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/common/registers/partnerwindows/partnerwindowsite.h"

#include <QLabel>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <memory>

namespace
{

// Both openers lead to the same account query, so the position, master and text of that query are
// state shared by the test and the window it looks at.
class PartnerBankAccountsWindow : public PartnerWindowsSuite
{
protected:
    // Inserts an account at bank 1 of kind ARV. An empty number is stored as null, so a test can
    // have an account with just an IBAN or just a national number. The texts are pasted between
    // quotes as they are and must hold no apostrophe.
    int addAccount(int partnerId, const QString &bban, const QString &iban, int active, int main)
    {
        // The key is drawn before the insert and not by it, because the tests need it afterwards
        // to compare orders, to locate rows and to check ResultCode.
        const int id = int(db::GenId(dm->trBaasAndmed, QStringLiteral("GEN_PANGAKONTOD_ID")));
        // Makes an SQL literal: an empty text gives the word null, while 221020145685 gives the
        // same digits between single quotes. That is why the statement has no quotes around %3 and
        // %4.
        const auto text
            = [](const QString &t) { return t.isEmpty() ? QStringLiteral("null") : "'" + t + "'"; };
        run(QStringLiteral(
            "insert into PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, PKONTO_NR, IBAN, "
            "PKONTO_AKTIIVNE, POHIKONTO, PK_LIIK_KOOD) values (%1, %2, 1, %3, %4, %5, %6, 'ARV')")
                .arg(id)
                .arg(partnerId)
                .arg(text(bban), text(iban))
                .arg(active)
                .arg(main));
        return id;
    }
    // A Locate on this query also picks the row the window's buttons work on, as the choosing test
    // relies on.
    db::Query &accounts() { return md->PartnerBanking->quPartnPangaKontod; }
    // The list in register mode over the partner set's current partner.
    std::unique_ptr<TfmPartneriPangaKontod> openList(int partnerId, int readOnly = 0)
    {
        // The account set follows the partner set here, so the partner has to be current before
        // the list is opened.
        showPartner(partnerId);
        auto *list
            = TfmListBaas::NewList<TfmPartneriPangaKontod>(nullptr, 0, readOnly, true, &dm->trBaasAndmed);
        // Ownership passes to the test, so that list.reset() ends the window at a chosen moment,
        // before the shared query is checked or used again.
        return std::unique_ptr<TfmPartneriPangaKontod>(list);
    }
    // The list of a fixed partner as the finder opens it: the account set
    // taken off the partner set, choice mode, the query run.
    std::unique_ptr<TfmPartneriPangaKontod> openChooser(int partnerId)
    {
        // While the partner set is the master, the accounts are those of its current partner.
        // Without this step the partnerId given to the list would compete with that link.
        accounts().setMaster(nullptr);
        auto *list
            = TfmListBaas::NewList<TfmPartneriPangaKontod>(nullptr, partnerId, 0, false, &dm->trBaasAndmed);
        list->RunQuery(false);
        return std::unique_ptr<TfmPartneriPangaKontod>(list);
    }
    // The PKONTO_IDs in the order of the rows. FetchAll stands before RecordCount so that the loop
    // covers the whole result and not just the rows read so far.
    QList<int> accountOrder()
    {
        QList<int> out;
        accounts().FetchAll();
        const int key = accounts().FieldByName(QStringLiteral("PKONTO_ID"))->Index();
        for (int row = 0; row < accounts().RecordCount(); ++row)
            out << accounts().valueAt(row, key).toInt();
        return out;
    }
};

} // namespace

// Being active outranks being the main account: the inactive main account ends up last, behind an
// active one that is not main. Between the two active accounts the main one leads.
TEST_F(PartnerBankAccountsWindow, ActiveAccountsComeFirstAndInactiveOnesAreStruckThrough)
{
    const int partner = addPartner(QStringLiteral("Kontodega"));
    const int inactiveMain = addAccount(partner, QStringLiteral("221020145685"), QString(), 0, 1);
    const int activeOther = addAccount(partner, QStringLiteral("221020145686"), QString(), 1, 0);
    const int activeMain = addAccount(partner, QString(), QStringLiteral("EE382200221020145685"), 1, 1);
    // Another partner's active main account. It would turn up in the compared order if the list
    // were not limited to the partner shown.
    addAccount(addPartner(QStringLiteral("Võõras")), QStringLiteral("1"), QString(), 1, 1);

    auto list = openList(partner);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Partneri pangakontod"));
    EXPECT_EQ(accountOrder(), (QList<int> { activeMain, activeOther, inactiveMain }));
    EXPECT_TRUE(list->btOtsi->isHidden());

    // Stops the test when the grid has some other delegate, since the loop below calls through
    // this pointer.
    auto *delegate = dynamic_cast<TPangaKontodDelegate *>(list->DBGrid1->itemDelegate());
    ASSERT_NE(delegate, nullptr);
    for (int row = 0; row < 3; ++row) {
        QStyleOptionViewItem option;
        // Asks the delegate directly for the font it would draw with, so nothing has to be
        // painted. Rows 0 and 1 are the active accounts and stay plain; row 2 is the inactive one.
        delegate->initStyleOption(&option, list->DBGrid1Model->index(row, 1));
        EXPECT_EQ(option.font.strikeOut(), row == 2) << row;
    }
}

// Goes through the chooser from opening to closing: the accounts are those of the given partner
// although the partner set stands on another, OK works on active accounts only, and a new account
// goes to the given partner.
TEST_F(PartnerBankAccountsWindow, AFixedPartnersListChoosesOnlyAnActiveAccount)
{
    const int partner = addPartner(QStringLiteral("Maksja"));
    const int inactive = addAccount(partner, QStringLiteral("221020145685"), QString(), 0, 1);
    const int byIban
        = addAccount(partner, QStringLiteral("221020145686"), QStringLiteral("EE382200221020145685"), 1, 1);
    const int byBban = addAccount(partner, QStringLiteral("221020145687"), QString(), 1, 0);
    showPartner(addPartner(QStringLiteral("Praegune"))); // the partner set stands elsewhere
    // Taken before the window opens, as the text to which the query must have returned once the
    // window is gone.
    const QString designSql = accounts().sqlText();

    auto list = openChooser(partner);
    EXPECT_EQ(accountOrder(), (QList<int> { byIban, byBban, inactive }));
    // The partner's own settings are not shown without the partner set.
    EXPECT_TRUE(list->dbedMAKSEBILANSI_KOOD->isHidden());
    EXPECT_TRUE(list->dbcbMAKSE_PANGAKULUD->isHidden());

    EXPECT_THROW(list->ShowPartnerName(), EAppError); // the finder's reading is not there yet
    // Knows the fixed partner's id alone. Had the window asked for the current partner, it would
    // get an empty name and the label check would fail.
    registers::Links().GetPartnerName = [partner](int id, db::Transaction *) {
        return id == partner ? QStringLiteral("Maksja") : QString();
    };
    list->ShowPartnerName();
    EXPECT_EQ(list->lblPartnerNimi->text(), QStringLiteral("Maksja"));

    // An inactive account is passed over without a word; the list stays.
    ASSERT_TRUE(accounts().Locate(QStringLiteral("PKONTO_ID"), inactive));
    list->btOk->click();
    EXPECT_EQ(list->result(), 0);
    EXPECT_TRUE(list->ResultCode.isEmpty());

    const struct {
        int account;
        const char *name;
    } choices[] = {
        { byIban, "EE382200221020145685, Swedbank" }, // the IBAN when there is one
        { byBban, "221020145687, Swedbank" }, // else the national number
    };
    // The same open list makes both choices. The code is the account's key, and the name is the
    // account number followed by the bank's name.
    for (const auto &c : choices) {
        ASSERT_TRUE(accounts().Locate(QStringLiteral("PKONTO_ID"), c.account));
        list->btOk->click();
        EXPECT_EQ(list->result(), int(ui::mrOk));
        EXPECT_EQ(list->ResultCode, QString::number(c.account));
        EXPECT_EQ(list->ResultName, QString::fromUtf8(c.name));
        // Clears the dialog result, so that mrOk in the next round can come only from that round's
        // click.
        list->setResult(0);
    }

    // Adding here gives the account to the fixed partner.
    registers::Links().LookupField = [](db::Field &field, const QString &, db::Transaction *, bool) {
        // Plays the bank finder by writing the bank's key and country into the record being
        // edited, whatever field it was called for.
        field.dataSet()->FieldByName(QStringLiteral("PANK_ID"))->setAsInteger(1);
        field.dataSet()->FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(QStringLiteral("EE"));
    };
    boxes->answerModal([](QDialog &d) {
        // The cast is to a reference, so a dialog of another type throws here and is not filled in
        // by mistake.
        auto &form = dynamic_cast<TfmPartneriPangaKonto &>(d);
        form.dbedPANGA_NIMI->ClickButton();
        form.dbedIBAN->setText(QStringLiteral("EE382200221020145685"));
        form.btOk->click();
    });
    list->btLias->click();
    // Three accounts were inserted above and the form adds the fourth. The partner set still
    // stands on the other partner, so a new account that followed it would leave this count at 3.
    EXPECT_EQ(value(QStringLiteral("select count(*) from PART_PANGAKONTOD where PART_ID = %1").arg(partner))
                  .toInt(),
        4);

    // The window has to be destroyed before the text is compared, because the query is put back no
    // later than its destructor.
    list.reset();
    EXPECT_EQ(accounts().sqlText(), designSql); // the next window finds the set as it was
}

// Follows one register window through a new account and then through the partner's own setting,
// which is saved by the list's OK and dropped by its Cancel.
TEST_F(PartnerBankAccountsWindow, AddsAnAccountAndKeepsThePartnersForeignPaymentSettings)
{
    const int partner = addPartner(QStringLiteral("Uue kontoga"));
    auto list = openList(partner);
    EXPECT_EQ(list->lblPartnerNimi->text(), QString()); // shown on show
    list->ShowPartnerName();
    EXPECT_EQ(list->lblPartnerNimi->text(), QStringLiteral("Uue kontoga"));

    QStringList looked;
    // Writes down the call as field, typed text and mode. PANGA_NIMI||choose therefore means that
    // the bank's button was pressed with no text typed and a choice was asked for.
    registers::Links().LookupField = [&looked](db::Field &field, const QString &text, db::Transaction *,
                                         bool choose) {
        looked << field.FieldName() + QLatin1Char('|') + text + QLatin1Char('|') + (choose ? "choose" : "");
        // Only the key and the country are set here, yet the saved row holds Swedbank, so the
        // bank's name must follow from PANK_ID and not from this function.
        field.dataSet()->FieldByName(QStringLiteral("PANK_ID"))->setAsInteger(1);
        field.dataSet()->FieldByName(QStringLiteral("RIIGI_KOOD"))->setAsString(QStringLiteral("EE"));
    };
    boxes->answerModal([](QDialog &d) {
        auto &form = dynamic_cast<TfmPartneriPangaKonto &>(d);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Partneri pangakonto"));
        EXPECT_TRUE(form.cbPOHIKONTO->isChecked()); // the partner's first account
        EXPECT_TRUE(form.cbPKONTO_AKTIIVNE->isChecked());
        EXPECT_EQ(form.dbedPK_LIIK_NIMI->text(), QStringLiteral("Arvelduskonto"));
        form.dbedPANGA_NIMI->ClickButton();
        // Only the national number is typed. The saved IBAN is EE38, then 2200, then these twelve
        // digits: 221020145685 becomes EE382200221020145685.
        form.dbedPKONTO_NR->setText(QStringLiteral("221020145685"));
        form.dbedPKONTO_OMANIK_ERI->setText(QStringLiteral("Omanik"));
        // The box starts checked, so one click clears it. The account is saved as inactive but
        // still as the main one, which shows that the two flags do not depend on each other.
        form.cbPKONTO_AKTIIVNE->click();
        form.btOk->click();
    });
    list->btLias->click();
    EXPECT_EQ(looked, QStringList { QStringLiteral("PANGA_NIMI||choose") });
    const QList<QVariantList> saved = rows(QStringLiteral(
        "select IBAN, POHIKONTO, PKONTO_AKTIIVNE, PKONTO_OMANIK_ERI, PANGA_NIMI from PART_PANGAKONTOD "
        "where PART_ID = %1")
                                               .arg(partner));
    // The checks below index the first row, so the test must stop here if nothing was saved.
    ASSERT_EQ(saved.size(), 1);
    EXPECT_EQ(saved[0][0].toString(), QStringLiteral("EE382200221020145685")); // completed by the set
    EXPECT_EQ(saved[0][1].toInt(), 1);
    EXPECT_EQ(saved[0][2].toInt(), 0);
    EXPECT_EQ(saved[0][3].toString(), QStringLiteral("Omanik"));
    EXPECT_EQ(saved[0][4].toString(), QStringLiteral("Swedbank"));

    // The bearer of bank charges is a word on the screen and a code in the
    // record; OK saves it with the partner, Cancel drops it.
    db::Query &partners = md->Partners->quPartner;
    EXPECT_FALSE(list->dbcbMAKSE_PANGAKULUD->isHidden());
    list->dbcbMAKSE_PANGAKULUD->ChooseWord(QStringLiteral("Saaja"));
    // The code 3 is in the partner record as soon as the word is chosen. The select after OK then
    // shows that it has also reached the table.
    EXPECT_EQ(partners.FieldByName(QStringLiteral("MAKSE_PANGAKULUD"))->AsInteger(), 3);
    list->btOk->click();
    EXPECT_EQ(
        value(QStringLiteral("select MAKSE_PANGAKULUD from PARTNER where PART_ID = %1").arg(partner)).toInt(),
        3);

    // Assigning alone would build the new window before the old one is destroyed, and for a while
    // two windows would work on the same queries. The explicit reset prevents that.
    list.reset();
    list = openList(partner);
    EXPECT_EQ(list->dbcbMAKSE_PANGAKULUD->currentText(), QStringLiteral("Saaja"));
    list->dbcbMAKSE_PANGAKULUD->ChooseWord(QStringLiteral("Maksja"));
    list->btCancel->click();
    // Cancel must undo the change in the open record as well as leave the table alone: both still
    // give 3, the code saved for Saaja.
    EXPECT_EQ(partners.FieldByName(QStringLiteral("MAKSE_PANGAKULUD"))->AsInteger(), 3);
    EXPECT_EQ(
        value(QStringLiteral("select MAKSE_PANGAKULUD from PARTNER where PART_ID = %1").arg(partner)).toInt(),
        3);
}

// Opens the same account twice, first as administrator and then as ordinary user. Either may pick
// a kind from the common list; the difference lies in the ReadOnlyMode the list is opened with.
TEST_F(PartnerBankAccountsWindow, TheKindIsChosenFromTheCommonListWhichOnlyAnAdministratorChanges)
{
    const int partner = addPartner(QStringLiteral("Liigiga"));
    addAccount(partner, QStringLiteral("221020145685"), QString(), 1, 1);
    auto list = openList(partner);

    QStringList asked;
    for (const bool admin : { true, false }) {
        dm->UserIsAdmin = admin;
        // The two handlers are nested because the dialogs are: the kinds list opens from inside
        // the account form. Its answer is queued while the form's handler runs, just before the
        // button that needs it. The references they capture stay valid, since both run within the
        // click on btMuuda.
        boxes->answerModal([&](QDialog &d) {
            auto &form = dynamic_cast<TfmPartneriPangaKonto &>(d);
            boxes->answerModal([&](QDialog &kindsDialog) {
                auto &kinds = dynamic_cast<TfmPangaKontoLiigid &>(kindsDialog);
                db::DataSet *rows = kinds.GetDataSet();
                // Notes where the kinds list stood when it opened and whether it could be changed,
                // before the row is moved: ARV|0 for the administrator, ARV|1 for the other user.
                asked << rows->FieldByName(QStringLiteral("PK_LIIK_KOOD"))->AsString().trimmed()
                        + QLatin1Char('|') + QString::number(kinds.ReadOnlyMode);
                // A failed assertion leaves this handler alone; the form's handler and the test go
                // on.
                ASSERT_TRUE(rows->Locate(QStringLiteral("PK_LIIK_KOOD"), QStringLiteral("HOI")));
                kinds.AcceptSelection();
            });
            form.dbedPK_LIIK_NIMI->ClickButton();
            EXPECT_EQ(form.dbedPK_LIIK_NIMI->text(), QStringLiteral("Hoiuskonto"));
            // Leaving by Cancel keeps the account at ARV. The second round therefore starts from
            // the same kind, and both notes begin with ARV.
            form.btCancel->click();
        });
        list->btMuuda->click();
    }
    // The list stands on the account's kind; only an administrator may change kinds.
    EXPECT_EQ(asked, (QStringList { QStringLiteral("ARV|0"), QStringLiteral("ARV|1") }));
    EXPECT_EQ(accounts().FieldByName(QStringLiteral("PK_LIIK_KOOD"))->AsString(), QStringLiteral("ARV"));
}

// Read-only covers the partner's payment settings as well as the accounts, although the settings
// belong to another record.
TEST_F(PartnerBankAccountsWindow, AReadOnlyListChangesNeitherAccountsNorSettings)
{
    const int partner = addPartner(QStringLiteral("Vaataja"));
    addAccount(partner, QStringLiteral("221020145685"), QString(), 1, 1);
    auto list = openList(partner, 1);
    for (QPushButton *b : { list->btLias, list->btKustuta, list->btMuuda })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    EXPECT_FALSE(list->dbedMAKSEBILANSI_KOOD->isEnabled());
    EXPECT_FALSE(list->dbcbMAKSE_PANGAKULUD->isEnabled());
    // Sets the word from code, past the disabled control. The partner set must still be in Browse,
    // that is, no edit may have begun.
    list->dbcbMAKSE_PANGAKULUD->ChooseWord(QStringLiteral("Maksja"));
    EXPECT_EQ(md->Partners->quPartner.State(), db::DataSetState::Browse);
}

TEST_F(PartnerBankAccountsWindow, DeletingAnAccountAsksFirst)
{
    const int partner = addPartner(QStringLiteral("Kustutab"));
    const int account = addAccount(partner, QStringLiteral("221020145685"), QString(), 1, 1);
    auto list = openList(partner);
    // The answers are used in the order given: the first click gets No and the row stays, the
    // second gets Yes and the row goes.
    boxes->answer(ui::mrNo).answer(ui::mrYes);
    list->btKustuta->click();
    const QString count
        = QStringLiteral("select count(*) from PART_PANGAKONTOD where PKONTO_ID = %1").arg(account);
    EXPECT_EQ(value(count).toInt(), 1);
    list->btKustuta->click();
    EXPECT_EQ(value(count).toInt(), 0);
    EXPECT_EQ(shownBoxes().last(), QStringLiteral("Kinnita|Kas soovid kirjet kustutada?"));
}
