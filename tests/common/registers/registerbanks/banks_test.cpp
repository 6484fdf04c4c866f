/*
 * Drives the bank, account-kind and company-account windows through their real controls and then
 * checks both the dataset behind them and the rows stored. Modal windows block the click that
 * opens them, so a test queues its handler or box answer first and then clicks; the handler runs
 * inside that click. Searches and choices are tried on the seeded banks 1, 2, 3 and 22. The
 * account form shares one dataset with the test, so a value can be seen first in the edited row
 * and, after trBuild is committed, in the table. Calls to other parts of the program go through
 * the hooks in registers::Links(), which tests replace with lambdas.
 */
#include "common/dbcore/banks.h"
#include "common/dbcore/companies.h"
#include "common/registers/banks.h"
#include "common/registers/registerlinks.h"
#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/common/registers/registerbanks/banksite.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <memory>

namespace
{

// Opens the lists directly, without the form or menu that would lead to them. The banks list runs
// in the transaction trBaasAndmed, while the kinds list is handed a dataset of the data module.
class RegisterBankLists : public RegisterBanksSuite
{
protected:
    std::unique_ptr<TfmPangad> banks(bool listMode, int readOnly = 0)
    {
        return openList<TfmPangad>(listMode, readOnly);
    }
    // Both fields are written on every call, so a text from an earlier search cannot narrow the
    // next one: search(list, "3", "") also empties the name.
    static void search(TfmPangad &list, const char *code, const char *name)
    {
        list.edKood->setText(QString::fromUtf8(code));
        list.edNimi->setText(QString::fromUtf8(name));
        list.btOtsi->click();
    }
    // The kinds list as the account form opens it, over the common kinds.
    std::unique_ptr<TfmPangaKontoLiigid> kinds(int readOnly)
    {
        // This query belongs to the data module and not to the list, so it may already be open
        // from an earlier use, and it must be open before the list gets it.
        db::Query &rows = dm->Companies->quPKontoLiigidYld;
        if (!rows.Active()) rows.Open();
        std::unique_ptr<TfmPangaKontoLiigid> list(
            TfmListBaas::NewList<TfmPangaKontoLiigid>(nullptr, readOnly));
        list->SetDataSet(&rows);
        return list;
    }
};

// The company's own bank accounts in their edit form: account 1 is only
// read, the tests that save use accounts of their own.
class RegisterCompanyBankAccount : public RegisterBanksSuite
{
protected:
    // The form and field() work on this same dataset, so after accountForm(1) a call such as
    // field("PK_LIIK_KOOD") reads the row the form is editing, unsaved changes included.
    db::Query &accounts() { return dm->Companies->quFirPangaKontod; }
    db::Field &field(const char *name) { return *accounts().FieldByName(QLatin1String(name)); }
    std::unique_ptr<TfmFirPangaKonto> accountForm(int account, int readOnly = 0)
    {
        // The form is given the dataset and no account number: it shows whichever row is current.
        // The dataset therefore has to be open and placed on the account before the form is made.
        if (!accounts().Active()) accounts().Open();
        EXPECT_TRUE(accounts().Locate(QStringLiteral("PKONTO_ID"), account));
        return std::make_unique<TfmFirPangaKonto>(nullptr, &accounts(), dm.get(), readOnly);
    }
    // Asks the table by SQL and not the dataset, so it shows what was really saved. The tests that
    // save commit trBuild before they call it. The column name goes into the statement as it
    // stands, so it must be a plain literal.
    QVariant storedAccount(int account, const char *column)
    {
        return value(QStringLiteral("select %1 from PANGAKONTOD where PKONTO_ID = %2")
                         .arg(QLatin1String(column))
                         .arg(account));
    }
};

} // namespace

// --- banks ---------------------------------------------------------------------------------------

TEST_F(RegisterBankLists, SearchesNameOrLegalNameAndIdOrBankCode)
{
    auto list = banks(true);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Pangad"));
    // Titles are compared in the order seen on screen, so a moved column fails here as well as a
    // renamed, hidden or added one.
    EXPECT_EQ(shownTitles(*list),
        (QStringList { QStringLiteral("ID"), QStringLiteral("Nimi"), QStringLiteral("BIC"),
            QStringLiteral("PangaKood"), QStringLiteral("Riigi kood"),
            QStringLiteral("Juriidilise isiku nimi") }));
    EXPECT_FALSE(list->btPrint->isHidden());
    EXPECT_FALSE(list->btEkspordi->isHidden());

    // Case does not matter for names, and the two fields narrow each other: code 22 alone finds
    // banks 22 and 1, and with "swed" just bank 1. LHV sorts before Swedbank, hence 22 before 1.
    // The last two rows hold pieces of SQL that must be searched for as ordinary text; were they
    // run as conditions, they could match every bank.
    const struct {
        const char *code, *name;
        QStringList expected; // ordered by name
    } cases[] = {
        { "", "swed", { "1" } },
        { "", "pank", { "22", "2" } }, // legal names
        { "22", "", { "22", "1" } }, // bank 22, and the bank whose code is 22
        { "10", "", { "2" } },
        { "HELS", "", { "3" } }, // a code that is no number
        { "2", "", { "2" } }, // exact, never a part
        { "22", "swed", { "1" } },
        { "1 or 1=1", "", {} },
        { "", "x' or 'a'='a", {} },
    };
    // All cases use one list, so each search must also replace the result of the one before,
    // including a return from no rows to some.
    for (const auto &c : cases) {
        search(*list, c.code, c.name);
        EXPECT_EQ(columnTexts(*list, QStringLiteral("PANK_ID")), c.expected) << c.code << '/' << c.name;
    }
}

TEST_F(RegisterBankLists, ChoiceReturnsTheBankAndItsCountry)
{
    // With listMode false the list is opened for choosing, so OK closes it with a result. The
    // country stays empty until a bank is taken.
    auto list = banks(false, 1);
    EXPECT_TRUE(list->ChosenBankCountry.isEmpty());
    // The name leaves just bank 3, so OK takes it without the test moving the cursor first.
    search(*list, "", "nordea");
    list->btOk->click();
    EXPECT_EQ(list->result(), ui::mrOk);
    EXPECT_EQ(list->ResultCode, QStringLiteral("3"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Nordea"));
    EXPECT_EQ(list->ChosenBankCountry, QStringLiteral("FI"));
}

TEST_F(RegisterBankLists, AddsABankThroughItsEditFormWhichWantsTheBic)
{
    auto list = banks(true);
    // Queued before btLias is clicked, since that click returns only when the edit form has
    // closed.
    boxes->answerModal([this](QDialog &dialog) {
        auto &form = dynamic_cast<TfmPankEdit &>(dialog);
        EXPECT_EQ(form.windowTitle(), QStringLiteral("Pank"));
        EXPECT_TRUE(form.edID->isReadOnly());
        form.edPangaNimi->setText(QStringLiteral("Coop Pank"));
        form.edRiik->setText(QStringLiteral("EE"));
        // The refusal comes in a message box of its own, so its answer must be waiting before OK
        // is clicked. The form stays open afterwards and the same handler goes on to fill in the
        // BIC.
        boxes->answer(ui::mrOk);
        form.btOk->click(); // refused by the dataset's own check
        EXPECT_EQ(boxes->last().text, QStringLiteral("Panga SWIFT/BIC on kohustuslik"));
        // Sent as key presses, the way a user types, and shown in capitals. The blank stays
        // visible in the field and is gone only in the stored value: "ekrd ee22" is shown as EKRD
        // EE22 and saved as EKRDEE22.
        QTest::keyClicks(form.edBIC, QStringLiteral("ekrd ee22"));
        EXPECT_EQ(form.edBIC->text(), QStringLiteral("EKRD EE22"));
        form.btOk->click();
    });
    list->btLias->click();
    // Looked up by name, because the number comes from a sequence the seed restarts at 100 and is
    // not known beforehand.
    const QList<QVariantList> stored
        = rows(QStringLiteral("select PANK_ID, BIC from PANGAD where PANGA_NIMI = 'Coop Pank'"));
    ASSERT_EQ(stored.size(), 1);
    EXPECT_GE(stored[0][0].toInt(), 100);
    EXPECT_EQ(stored[0][1].toString(), QStringLiteral("EKRDEE22"));
}

TEST_F(RegisterBankLists, SubAccountButtonAsksTheFinderByTheFieldOrTheBankName)
{
    auto list = banks(true);
    // Leaves Nordea as the one row, so both clicks on btMuuda below edit bank 3.
    search(*list, "3", "");
    QStringList askedFor;
    QString answerName;
    int answerNumber = 0;

    // Without the finder the button says so and changes nothing.
    boxes->answerModal([&](QDialog &dialog) {
        auto &form = dynamic_cast<TfmPankEdit &>(dialog);
        boxes->answer(ui::mrOk);
        form.edAllkonto->ClickButton();
        EXPECT_EQ(boxes->last().text, QStringLiteral("Partneri allkonto otsing ei ole saadaval"));
        form.btCancel->click();
    });
    list->btMuuda->click();

    // The finder answers from answerName and answerNumber, which the form's handler changes
    // between clicks; an empty name stands for nothing found. TearDown puts the earlier hooks
    // back.
    registers::Links().FindPartnerAllkonto = [&](const QString &text, db::Transaction *transaction,
                                                 QString &name, int &number, const QString &account) {
        askedFor << text;
        // The edit form must pass on the transaction its list was opened in, which openList sets
        // to trBaasAndmed.
        EXPECT_EQ(transaction, &dm->trBaasAndmed);
        EXPECT_TRUE(account.isEmpty());
        name = answerName;
        number = answerNumber;
        return !answerName.isEmpty();
    };
    boxes->answerModal([&](QDialog &dialog) {
        auto &form = dynamic_cast<TfmPankEdit &>(dialog);
        // Nothing found: the field stays empty.
        form.edAllkonto->ClickButton();
        EXPECT_TRUE(form.edAllkonto->text().isEmpty());
        // Found: its number goes into the field.
        answerName = QStringLiteral("Nordea Bank");
        answerNumber = 4711;
        form.edAllkonto->ClickButton();
        EXPECT_EQ(form.edAllkonto->text(), QStringLiteral("4711"));
        // A filled field is what is looked for.
        answerName.clear();
        // This search finds nothing, and the field must keep its 4711: that is the number saved by
        // OK and read from the table at the end.
        form.edAllkonto->ClickButton();
        form.btOk->click();
    });
    list->btMuuda->click();
    // The first two clicks met an empty field and so asked by the bank's name; the third asked by
    // the number the second had put there.
    EXPECT_EQ(askedFor,
        (QStringList { QStringLiteral("Nordea"), QStringLiteral("Nordea"), QStringLiteral("4711") }));
    EXPECT_EQ(value(QStringLiteral("select PARTNERTYYPI_AK_NR from PANGAD where PANK_ID = 3")).toInt(), 4711);
}

// --- bank-account kinds --------------------------------------------------------------------------

TEST_F(RegisterBankLists, EnterTakesTheHighlightedKindWithoutASearch)
{
    auto list = kinds(1);
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Pangakontode liigid"));
    EXPECT_TRUE(list->Panel1->isHidden());
    for (QPushButton *b : { list->btLias, list->btKustuta, list->btMuuda })
        EXPECT_TRUE(b->isHidden()) << b->objectName().toStdString();
    // The first of several rows, as a grid shows them: no question first.
    list->GetDataSet()->FetchAll();
    // Locate and the check of RecNo, which counts from 0, secure the starting point: the highlight
    // is on the first row before Enter is pressed, so nothing but that key makes the choice.
    ASSERT_TRUE(list->GetDataSet()->Locate(QStringLiteral("PK_LIIK_KOOD"), QStringLiteral("ARV")));
    ASSERT_EQ(list->GetDataSet()->RecNo(), 0);
    QTest::keyClick(list->DBGrid1, Qt::Key_Return);
    EXPECT_EQ(list->result(), ui::mrOk);
    EXPECT_EQ(list->ResultCode, QStringLiteral("ARV"));
    EXPECT_EQ(list->ResultName, QStringLiteral("Arvelduskonto"));
}

// --- the company's bank account ----------------------------------------------------------------

TEST_F(RegisterCompanyBankAccount, ShowsTheContractSwitchOnlyWithLeasingData)
{
    // The form is a temporary that is destroyed at the end of this statement, before open()
    // changes the company whose dataset it uses.
    EXPECT_TRUE(accountForm(1)->cbLubatudLepingul->isHidden());
    open(QStringLiteral("LIIS"));
    auto form = accountForm(1);
    EXPECT_FALSE(form->cbLubatudLepingul->isHidden());
    EXPECT_EQ(form->windowTitle(), QStringLiteral("Pangakonto"));
    // Bank name and BIC come from bank 1 and the kind's name from kind ARV, not from the account's
    // own row. LUBATUD_ARVEL is likewise a column of the kind, so its box shows the value but
    // cannot be changed here.
    EXPECT_EQ(form->edPangaNimi->text(), QStringLiteral("Swedbank"));
    EXPECT_EQ(form->edBIC->text(), QStringLiteral("HABAEE2X"));
    EXPECT_EQ(form->edPKontoLiigiNimi->text(), QStringLiteral("Arvelduskonto"));
    EXPECT_TRUE(form->cbLubatudArvel->isChecked());
    EXPECT_FALSE(form->cbLubatudArvel->isEnabled());
    EXPECT_EQ(form->cbPohikonto->toolTip(),
        QStringLiteral("Kas on põhikonto, st mitmese valiku korral eelistatud"));
}

TEST_F(RegisterCompanyBankAccount, KindButtonChoosesAmongTheCommonKinds)
{
    // The choice must work alike for both users; only the button for adding a kind differs. Each
    // round makes its own form and undoes its edit.
    for (bool admin : { false, true }) {
        dm->UserIsAdmin = admin;
        auto form = accountForm(1);
        boxes->answerModal([&](QDialog &dialog) {
            auto &list = dynamic_cast<TfmPangaKontoLiigid &>(dialog);
            EXPECT_EQ(list.btLias->isHidden(), !admin);
            // Opened on the account's kind.
            EXPECT_EQ(list.GetDataSet()->FieldByName(QStringLiteral("PK_LIIK_KOOD"))->AsString(),
                QStringLiteral("ARV"));
            ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("PK_LIIK_KOOD"), QStringLiteral("HOI")));
            list.btOk->click();
        });
        form->edPKontoLiik->ClickButton();
        // Checked in the dataset while the edit is still open. The name and the invoice box have
        // to follow the new code at once, without a save.
        EXPECT_EQ(field("PK_LIIK_KOOD").AsString(), QStringLiteral("HOI"));
        EXPECT_EQ(form->edPKontoLiigiNimi->text(), QStringLiteral("Hoiuskonto"));
        EXPECT_FALSE(form->cbLubatudArvel->isChecked());
        // Drops the unsaved kind, so account 1 is back on ARV for the next round and for the other
        // tests that read it.
        accounts().Cancel();
    }

    // Chosen and saved: the kind is copied into the company on the way.
    auto form = accountForm(2);
    boxes->answerModal([](QDialog &dialog) {
        auto &list = dynamic_cast<TfmPangaKontoLiigid &>(dialog);
        ASSERT_TRUE(list.GetDataSet()->Locate(QStringLiteral("PK_LIIK_KOOD"), QStringLiteral("KRE")));
        QTest::keyClick(list.DBGrid1, Qt::Key_Return);
    });
    form->edPKontoLiik->ClickButton();
    form->btOk->click();
    EXPECT_EQ(form->result(), ui::mrOk);
    dm->trBuild.CommitRetaining();
    EXPECT_EQ(storedAccount(2, "PK_LIIK_KOOD").toString(), QStringLiteral("KRE"));
    // The company is seeded with kind ARV alone, so a KRE row found here can only have come with
    // the save. value() reads the company's database, commonValue() the common one.
    EXPECT_EQ(value(QStringLiteral("select PK_LIIK_NIMI from PANGAKONTO_LIIK where PK_LIIK_KOOD = 'KRE'"))
                  .toString(),
        QStringLiteral("Krediitkaart"));
}

TEST_F(RegisterCompanyBankAccount, CheckBoxesStoreOneOrZeroAndTheBankButtonAsksTheFinder)
{
    auto form = accountForm(3);
    form->cbKoikValuutad->click();
    // The click alone must put the dataset into edit state; the test does not call Edit itself.
    EXPECT_EQ(accounts().State(), db::DataSetState::Edit);
    EXPECT_EQ(field("KOIK_VALUUTAD").AsInteger(), 1);
    // Ticked and cleared again, so the box itself has written the 0 that is expected, whatever the
    // field held before.
    form->cbPohikonto->click();
    form->cbPohikonto->click();
    EXPECT_EQ(field("POHIKONTO").Value(), QVariant(0));
    form->cbTrykiArvel->click();

    boxes->answer(ui::mrOk);
    form->edPangaNimi->ClickButton();
    EXPECT_EQ(boxes->last().text, QStringLiteral("Panga valik ei ole saadaval"));

    // Until this is set the button only shows the message checked above. The form must ask for the
    // field PANK_ID with an empty text and the transaction trBuild, and wants a choice to be
    // offered.
    registers::Links().LookupField = [this](db::Field &lookupField, const QString &text,
                                         db::Transaction *transaction, bool choose) {
        EXPECT_EQ(lookupField.FieldName(), QStringLiteral("PANK_ID"));
        EXPECT_TRUE(text.isEmpty());
        EXPECT_EQ(transaction, &dm->trBuild);
        EXPECT_TRUE(choose);
        // As the finder's choice of bank 2 writes it.
        lookupField.setAsInteger(2);
        lookupField.dataSet()->FieldByName(QStringLiteral("PANGA_NIMI"))->setAsString(QStringLiteral("SEB"));
    };
    form->edPangaNimi->ClickButton();
    EXPECT_EQ(form->edPangaNimi->text(), QStringLiteral("SEB"));

    form->btOk->click();
    dm->trBuild.CommitRetaining();
    EXPECT_EQ(storedAccount(3, "PANK_ID").toInt(), 2);
    EXPECT_EQ(storedAccount(3, "KOIK_VALUUTAD").toInt(), 1);
    EXPECT_EQ(storedAccount(3, "POHIKONTO").toInt(), 0);
    EXPECT_EQ(storedAccount(3, "TRYKI_ARVEL").toInt(), 1);
}

TEST_F(RegisterCompanyBankAccount, AReadOnlyFormChangesNothing)
{
    bool finderAsked = false;
    registers::Links().LookupField
        = [&](db::Field &, const QString &, db::Transaction *, bool) { finderAsked = true; };
    auto form = accountForm(1, 1);
    // The type is spelled out because a braced list is deduced only when all its pointers have the
    // same type.
    for (TDBEdit *edit : std::initializer_list<TDBEdit *> {
             form->edPKontoNr, form->edIBAN, form->edPKontoLiik, form->edValKood })
        EXPECT_TRUE(edit->isReadOnly()) << edit->objectName().toStdString();
    for (QCheckBox *box : { form->cbTrykiArvel, form->cbKoikValuutad, form->cbPohikonto })
        EXPECT_FALSE(box->isEnabled()) << box->objectName().toStdString();
    // No list opens (the strict service would fail) and the finder is not asked.
    form->edPKontoLiik->ClickButton();
    form->edPangaNimi->ClickButton();
    EXPECT_FALSE(finderAsked);
    EXPECT_EQ(accounts().State(), db::DataSetState::Browse);
}

TEST_F(RegisterCompanyBankAccount, AnAdministratorKeepsTheCommonKindsFromTheKindList)
{
    dm->UserIsAdmin = true;
    auto form = accountForm(1);
    const struct {
        const char *code;
        bool tick;
        int stored;
    } cases[] = { { "LII", true, 1 }, { "LAE", false, 0 } };
    boxes->answerModal([&](QDialog &dialog) {
        auto &list = dynamic_cast<TfmPangaKontoLiigid &>(dialog);
        for (const auto &c : cases) {
            // Queued from inside the outer handler, while the kinds list is open, as the kind's
            // form opens on top of it. One handler serves one click, so each case queues its own.
            boxes->answerModal([&](QDialog &kindDialog) {
                auto &kind = dynamic_cast<TfmPangaKontoLiik &>(kindDialog);
                EXPECT_EQ(kind.windowTitle(), QStringLiteral("Pangakonto liik"));
                kind.edKood->setText(QString::fromLatin1(c.code));
                kind.edNimetus->setText(QStringLiteral("Liik ") + QString::fromLatin1(c.code));
                kind.edNimetusEng->setText(QStringLiteral("Kind"));
                if (c.tick) kind.cbLubatudArvel->click();
                kind.btOk->click();
            });
            list.btLias->click();
            // Read while the list is still open, so each kind must be committed when its own form
            // is saved and not when the list closes.
            EXPECT_EQ(commonValue(QStringLiteral(
                                      "select LUBATUD_ARVEL from PANGAKONTO_LIIK where PK_LIIK_KOOD = '%1'")
                                      .arg(QLatin1String(c.code)))
                          .toInt(),
                c.stored)
                << c.code;
        }
        // Cancelling gives up only the choice for the account: the dataset stays in browse state,
        // while the kinds just added remain, as the last query shows.
        list.btCancel->click();
    });
    form->edPKontoLiik->ClickButton();
    EXPECT_EQ(accounts().State(), db::DataSetState::Browse);
    EXPECT_EQ(
        commonValue(QStringLiteral("select PK_LIIK_NIMI_ENG from PANGAKONTO_LIIK where PK_LIIK_KOOD = 'LII'"))
            .toString(),
        QStringLiteral("Kind"));
}
