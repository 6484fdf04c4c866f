/*
 * Checks the company's currency list, the general list from which a currency is added to it, and
 * the dialog that asks for a daily rate. Adding crosses two databases: the choice is made from the
 * common one and the row is stored in the company's. The tests therefore also check what the
 * shared objects of dm are left with, namely the connection, the general transaction, the search
 * query and the storing procedure's transaction. Scripts for the modal choice are queued before
 * btLias is clicked, because that click returns only when the choice has ended.
 */
#include "common/dbcore/banks.h"
#include "common/dbcore/finance.h"
#include "common/registers/currencies.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/common/registers/registerbanks/banksite.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include <algorithm>
#include <memory>

namespace
{

class RegisterCurrencies : public RegisterBanksSuite
{
protected:
    // The register as the main menu opens it.
    std::unique_ptr<TfmValuutadList> registerList(int readOnly = 0)
    {
        return openList<TfmValuutadList>(true, readOnly);
    }
    // Sorted here, so the expected codes do not depend on the order in which the list shows its
    // rows.
    QStringList sortedCodes(const TfmListBaas &list)
    {
        QStringList codes = columnTexts(list, QStringLiteral("VAL_KOOD"));
        codes.sort();
        return codes;
    }
    // The column name is put into the statement as it stands, so pass a literal. Callers use
    // isValid() to ask whether the currency is stored and isNull() to ask whether the column is
    // empty.
    QVariant companyCurrency(const QString &code, const char *column)
    {
        return value(
            QStringLiteral("select %1 from VALUUTAD where VAL_KOOD = '%2'").arg(QLatin1String(column), code));
    }
    // The transaction on the common database, as opposed to dm->trBaasAndmed, which the company's
    // lists use.
    db::Transaction &generalTransaction() { return dm->Banks->trValuutadMain; }
};

// Works the choice list as a user would: searches by the code when one is
// given, and chooses or cancels.
ui::ScriptedUiService::DialogScript chooseInGeneralList(const QString &code, bool choose)
{
    // An empty code skips the search; with choose set, that would take whichever row is current.
    return [=](QDialog &dialog) {
        auto &choice = dynamic_cast<TfmValuutadLisamiseksList &>(dialog);
        if (!code.isEmpty()) {
            choice.edID->setText(code);
            // The general list opens with the search text of the list that called it, and both
            // conditions must hold, so a name left here could hide the code.
            choice.edNimi->clear();
            choice.btOtsi->click();
        }
        (choose ? choice.btOk : choice.btCancel)->click();
    };
}

} // namespace

TEST_F(RegisterCurrencies, SearchesTheCompanyListByExactCodeOrANamePart)
{
    auto list = registerList();
    EXPECT_EQ(list->windowTitle(), QStringLiteral("Valuutad"));
    EXPECT_EQ(
        shownTitles(*list), (QStringList { QStringLiteral("Valuuta kood"), QStringLiteral("Valuuta nimi") }));
    ASSERT_TRUE(list->GetDataSet()->Active()); // the register searched when it opened

    // Codes match whole and names by a part, both without regard to case: "l" finds the pound
    // through "nael" and the dollar, but not the euro.
    const struct {
        const char *code;
        const char *name;
        QStringList expected;
    } cases[] = {
        { "eur", "", { "EUR" } },
        { " usd ", "", { "USD" } },
        { "EU", "", {} }, // the code must match whole
        { "", "DOLL", { "USD" } },
        { "", "l", { "GBP", "USD" } },
        { "usd", "nael", {} }, // both conditions hold at once
        { "", "x' or 1=1 --", {} },
    };
    for (const auto &c : cases) {
        list->edID->setText(QString::fromUtf8(c.code));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->btOtsi->click();
        EXPECT_EQ(sortedCodes(*list), c.expected) << c.code << '/' << c.name;
        // Typed text must not become part of the statement, and the last case would leave its 1=1
        // there if it did.
        EXPECT_FALSE(
            dynamic_cast<db::Query *>(list->GetDataSet())->sqlText().contains(QStringLiteral("1=1")));
    }
}

TEST_F(RegisterCurrencies, OnlyAWritingUserGetsTheAddButtonAndNobodyEditsOrDeletes)
{
    // The add button needs a list made with a transaction and read-only 0; the values 1 and 2 both
    // take it away. The general list is made without a transaction and offers none.
    const struct {
        const char *what;
        // A function and not a finished list, since the cases differ in the arguments and in the
        // class made.
        std::function<TfmValuutadList *()> make;
        bool add;
    } cases[] = {
        { "plain", [] { return TfmListBaas::NewList<TfmValuutadList>(nullptr); }, false },
        { "register",
            [this] { return TfmListBaas::NewList<TfmValuutadList>(nullptr, 0, true, &dm->trBaasAndmed); },
            true },
        { "read-only register",
            [this] { return TfmListBaas::NewList<TfmValuutadList>(nullptr, 1, true, &dm->trBaasAndmed); },
            false },
        { "choice",
            [this] { return TfmListBaas::NewList<TfmValuutadList>(nullptr, 0, false, &dm->trBaasAndmed); },
            true },
        { "read-only choice",
            [this] { return TfmListBaas::NewList<TfmValuutadList>(nullptr, 2, false, &dm->trBaasAndmed); },
            false },
        { "general list", [] { return TfmListBaas::NewList<TfmValuutadLisamiseksList>(nullptr); }, false },
    };
    for (const auto &c : cases) {
        // Takes ownership; the general list derives from the company list, so one pointer type
        // holds both.
        std::unique_ptr<TfmValuutadList> list(c.make());
        EXPECT_EQ(!list->btLias->isHidden(), c.add) << c.what;
        EXPECT_TRUE(list->btKustuta->isHidden()) << c.what;
        EXPECT_TRUE(list->btMuuda->isHidden()) << c.what;
    }
    // As the main menu would after making it: the base's read-only switch
    // keeps the rule.
    auto list = registerList();
    list->SetReadOnly(1);
    EXPECT_TRUE(list->btLias->isHidden());
    // Lifting read-only brings the add button back but must not uncover the change button, which
    // this list does not offer.
    list->SetReadOnly(0);
    EXPECT_FALSE(list->btLias->isHidden());
    EXPECT_TRUE(list->btMuuda->isHidden());
}

TEST_F(RegisterCurrencies, ChoiceReturnsTheCurrencyCode)
{
    std::unique_ptr<TfmValuutadList> list(
        TfmListBaas::NewList<TfmValuutadList>(nullptr, 0, false, &dm->trBaasAndmed));
    // Typed in lower case, while the result below is GBP: the code returned is the stored one and
    // not the typed text.
    list->edID->setText(QStringLiteral("gbp"));
    QTest::keyClick(list->edID, Qt::Key_Return); // searches
    QTest::keyClick(list->edID, Qt::Key_Return); // chooses
    EXPECT_EQ(list->result(), ui::mrOk);
    EXPECT_EQ(list->ResultCode, QStringLiteral("GBP"));
}

TEST_F(RegisterCurrencies, AddingTakesTheCurrencyFoundByTheListsOwnSearchText)
{
    auto list = registerList();
    // No company currency has this name yet, but the general list has one, so the same text finds
    // nothing here and SEK there.
    list->edNimi->setText(QStringLiteral("rootsi"));
    list->btOtsi->click();
    EXPECT_TRUE(columnTexts(*list, QStringLiteral("VAL_KOOD")).isEmpty());

    QStringList openedWith, rowsShown;
    // Captures by reference, which holds because the script runs inside the btLias click below.
    // The texts are copied out while the dialog is open, for comparison afterwards.
    boxes->answerModal([&](QDialog &dialog) {
        auto &choice = dynamic_cast<TfmValuutadLisamiseksList &>(dialog);
        EXPECT_EQ(choice.windowTitle(), QStringLiteral("Vali valuuta"));
        EXPECT_TRUE(choice.btLias->isHidden());
        EXPECT_TRUE(choice.btKustuta->isHidden());
        EXPECT_TRUE(choice.btMuuda->isHidden());
        openedWith = { choice.edID->text(), choice.edNimi->text() };
        rowsShown = columnTexts(choice, QStringLiteral("VAL_KOOD"));
        choice.btOk->click();
    });
    list->btLias->click();
    EXPECT_EQ(openedWith, (QStringList { QString(), QStringLiteral("rootsi") }));
    EXPECT_EQ(rowsShown, QStringList { QStringLiteral("SEK") });

    // Stored in the company with the general list's values, and kept.
    EXPECT_EQ(companyCurrency(QStringLiteral("SEK"), "NIMI").toString(), QStringLiteral("Rootsi kroon"));
    EXPECT_DOUBLE_EQ(companyCurrency(QStringLiteral("SEK"), "YMARDUSTAPSUS").toDouble(), 0.1);
    EXPECT_DOUBLE_EQ(companyCurrency(QStringLiteral("SEK"), "YMARDUSTAPSUSSULA").toDouble(), 0.5);
    EXPECT_TRUE(companyCurrency(QStringLiteral("SEK"), "FIX_KURSS").isNull());
    // The list now shows only the new currency, found by its code.
    EXPECT_EQ(list->edID->text(), QStringLiteral("SEK"));
    // The name is emptied along with setting the code, so the new currency is found by its code
    // alone.
    EXPECT_TRUE(list->edNimi->text().isEmpty());
    EXPECT_EQ(columnTexts(*list, QStringLiteral("VAL_KOOD")), QStringList { QStringLiteral("SEK") });
    // The shared query is closed and the storing procedure is back on its usual transaction, ready
    // for its next user.
    EXPECT_FALSE(dm->Finance->quLeiaValuuta.Active());
    EXPECT_EQ(dm->Finance->spSalvestaValuuta.transaction(), &dm->trBaasAndmed);
}

// However the choice ends, the common database and its transaction are
// left as they were found.
TEST_F(RegisterCurrencies, AddingLeavesTheCommonDatabaseAsItFoundIt)
{
    // A code with stored set to false means that the choice was made but storing it was refused. A
    // case with generalActive needs connected as well, because its transaction is started on the
    // common database before the choice.
    const struct {
        const char *what;
        bool connected;
        bool generalActive;
        const char *code; // chosen; empty: cancelled
        bool stored;
    } cases[] = {
        { "disconnected, cancelled", false, false, "", false },
        { "disconnected, chosen", false, false, "NOK", true },
        { "disconnected, refused", false, false, "XAU", false },
        { "connected, cancelled", true, false, "", false },
        { "connected, chosen", true, false, "DKK", true },
        { "connected in a transaction, refused", true, true, "XAU", false },
        { "connected in a transaction, chosen", true, true, "CHF", true },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        auto list = registerList();
        // Disconnected only after the list is made, so the adding alone has to connect and to
        // disconnect again.
        if (!c.connected) dm->dbMainData.Disconnect();
        if (c.generalActive) generalTransaction().StartTransaction();
        const QString code = QString::fromUtf8(c.code);

        boxes->answerModal(chooseInGeneralList(code, !code.isEmpty()));
        const bool refused = !code.isEmpty() && !c.stored;
        // Queued after the dialog's script, in the order of appearance: first the choice, then the
        // error about storing it.
        if (refused) boxes->answer(ui::mrOk);
        list->btLias->click();
        if (refused) {
            EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
        }

        EXPECT_EQ(dm->dbMainData.Connected(), c.connected);
        EXPECT_EQ(generalTransaction().Active(), c.generalActive);
        EXPECT_FALSE(dm->Finance->quLeiaValuuta.Active());
        EXPECT_EQ(dm->Finance->spSalvestaValuuta.transaction(), &dm->trBaasAndmed);
        if (!code.isEmpty()) {
            EXPECT_EQ(companyCurrency(code, "VAL_KOOD").isValid(), c.stored) << c.code;
        }
        if (c.stored) {
            EXPECT_EQ(list->edID->text(), code);
        }

        // Ends the transaction and reconnects for the next case: the connected cases merely skip
        // the Disconnect and count on finding the database open.
        if (c.generalActive) generalTransaction().Rollback();
        if (!dm->dbMainData.Connected()) dm->dbMainData.Connect();
    }
    // The fixed rate travels with the currency: NOK has 1.5, while SEK in the test above has none
    // and stays null.
    EXPECT_DOUBLE_EQ(companyCurrency(QStringLiteral("NOK"), "FIX_KURSS").toDouble(), 1.5);
}

// --- the daily rate ------------------------------------------------------------------------

TEST_F(RegisterCurrencies, DailyRateAsksTheNumeratorUpTo2010AndTheDivisorLater)
{
    // Two neighbouring days, one on each side of the changeover. With the flag set, edKurssJ is
    // held at 1 and edKurssK is asked; without it the two change places.
    const struct {
        QDate date;
        const char *dateText;
        bool divisorFixed;
    } cases[] = {
        { QDate(2010, 12, 31), "31.12.2010", true },
        { QDate(2011, 1, 1), "01.01.2011", false },
    };
    for (const auto &c : cases) {
        TfmPaevaKurss dialog;
        EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Sisesta valuutakurss"));
        dialog.show();
        dialog._lbValKood->setText(QStringLiteral("USD"));
        dialog.SetDate(c.date);
        // The entry desktop's rule: the flag is set up to the changeover.
        dialog.SetCurrency(c.divisorFixed ? QStringLiteral("EEK") : QStringLiteral("EUR"), c.divisorFixed);
        EXPECT_EQ(dialog._lbDate->text(), QLatin1String(c.dateText));
        QLineEdit *fixed = c.divisorFixed ? dialog.edKurssJ : dialog.edKurssK;
        QLineEdit *asked = c.divisorFixed ? dialog.edKurssK : dialog.edKurssJ;
        EXPECT_EQ(fixed->text(), QStringLiteral("1")) << c.dateText;
        EXPECT_FALSE(fixed->isEnabled()) << c.dateText;
        EXPECT_TRUE(asked->isEnabled()) << c.dateText;
        EXPECT_EQ(dialog.focusWidget(), asked) << c.dateText;
        EXPECT_EQ(dialog._lbKursiTabeliValInfo->text(),
            c.divisorFixed ? QStringLiteral("Kurss: (VAL/EEK):") : QStringLiteral("Kurss: (VAL/EUR):"));
        EXPECT_EQ(dialog._lbDate->font().pointSize(), 10);
    }
}

TEST_F(RegisterCurrencies, DailyRateOkTakesBothNumbersOrStaysOpenOnAText)
{
    TfmPaevaKurss dialog;
    // With the flag off KurssK is fixed at 1, so only edKurssJ is typed. The decimal comma is
    // understood: "15,6466" becomes 15.6466.
    dialog.SetCurrency(QStringLiteral("EUR"), false);
    dialog.edKurssJ->setText(QStringLiteral("15,6466"));
    dialog.btOk->click();
    EXPECT_EQ(dialog.result(), ui::mrOk);
    EXPECT_DOUBLE_EQ(dialog.KurssK, 1.0);
    EXPECT_DOUBLE_EQ(dialog.KurssJ, 15.6466);

    TfmPaevaKurss wrong;
    wrong.SetCurrency(QStringLiteral("EEK"), true);
    // Begins like a number but must be refused whole: KurssK stays 0.0 and does not become 1.2.
    wrong.edKurssK->setText(QStringLiteral("1,2x"));
    boxes->answer(ui::mrOk);
    wrong.btOk->click();
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_EQ(wrong.result(), 0);
    EXPECT_DOUBLE_EQ(wrong.KurssK, 0.0);
}
