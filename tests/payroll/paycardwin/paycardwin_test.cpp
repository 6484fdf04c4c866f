/*
 * Tests the pay cards from the naming of their PDF files to the windows that list, confirm, edit
 * and print them. The confirmation walk is tried first on a table in memory with callbacks in
 * place of the real work, then through the list window on a company database. Before each window
 * test the fixture empties the pay tables and makes the same four cards, 11 to 14, so the expected
 * numbers hold in whatever order the tests run. The list's filter belongs to the module's dataset
 * and not to the window, so it is reset as well. Answers to boxes are set before the call that
 * shows them.
 */
#include "common/dbcore/maindata.h"
#include "common/finders/datasetfilter.h"
#include "payroll/paycalc/palgaarvestkaart.h"
#include "payroll/paycardwin/kaardikinnitus.h"
#include "payroll/paycardwin/kaarditrykk.h"
#include "payroll/paycardwin/palgaarvestkaardid.h"
#include "payroll/paycardwin/palgaarvestkaart.h"
#include "payroll/paydata/toopalkfirma.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/report/formdef.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

namespace paycardwintest
{
namespace
{

// --- file names ------------------------------------------------------------------------

TEST(PayDocFileNames, FollowTheRuleAndKeepToSafeCharacters)
{
    // Each refused character becomes a "_" of its own and runs are not joined: after "Säär" the
    // colon, the blank and the quote give three. Blanks at the ends of the company and the name
    // are dropped instead, as the second case shows.
    const struct {
        const char *prefix, *company, *person, *date, *number, *expected;
    } cases[] = {
        // The company code with only its first letter capital, the blank
        // of the name made "_".
        { "Tasuarvestuskaart-", "ABC", "Mari Tamm", "201803", "12",
            "Tasuarvestuskaart-Abc-Mari_Tamm-201803-nr-12" },
        { "Tasuarvestuskaart-", " abc  ", "  Mari Tamm ", "201803", "12",
            "Tasuarvestuskaart-Abc-Mari_Tamm-201803-nr-12" },
        // Estonian letters stay; what a file system or a shell refuses goes.
        { "Tasumakseorder-", "PALK", "Jüri Õunapuu/Säär: \"Ö\"?", "20240131", "7",
            "Tasumakseorder-Palk-Jüri_Õunapuu_Säär___Ö__-20240131-nr-7" },
        { "Tasumakseorder-", "x", "A!B;C[D]{E}|F*G<H>I\\J", "20240131", "8",
            "Tasumakseorder-X-A_B_C_D__E__F_G_H_I_J-20240131-nr-8" },
    };
    // The literals hold Estonian letters in UTF-8, so both the arguments and the expected name go
    // through fromUtf8.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(TdmTooPalkFirma::PayDocFileName(QString::fromUtf8(c.prefix), QString::fromUtf8(c.company),
                      QString::fromUtf8(c.person), QString::fromUtf8(c.date), QString::fromUtf8(c.number)),
            QString::fromUtf8(c.expected));
    }
}

// --- the confirmation walk ------------------------------------------------------------

// A list as the card list dataset has it: head, number, person, state and
// confirmation.
class ConfirmWalk : public ::testing::Test
{
protected:
    // Gives the walk each kind of row it has to tell apart: valid and unconfirmed (1, 4, 6), valid
    // and confirmed (2), new (3) and deleted but confirmed (5).
    void SetUp() override
    {
        list.addField(QStringLiteral("PALGA_AK_HEAD_ID"), db::FieldType::Integer);
        list.addField(QStringLiteral("PALGA_AK_NR"), db::FieldType::Integer);
        list.addField(QStringLiteral("ISIK_KOGUNIMI"), db::FieldType::String, 40);
        list.addField(QStringLiteral("STATE"), db::FieldType::Integer);
        // Null in this field is what marks a card as unconfirmed.
        list.addField(QStringLiteral("KINNITATUD"), db::FieldType::DateTime);
        list.CreateDataSet();
        const struct {
            int id, state;
            bool confirmed;
            const char *name;
        } rows[] = { { 1, 0, false, "Mari Tamm" }, { 2, 0, true, "Jüri Kask" }, { 3, 5, false, "Uus Kaart" },
            { 4, 0, false, "Peeter Paju" }, { 5, 2, true, "Kustutatud" }, { 6, 0, false, "Liis Lepp" } };
        for (const auto &r : rows) {
            list.Append();
            list.FieldByName(QStringLiteral("PALGA_AK_HEAD_ID"))->setAsInteger(r.id);
            // The number differs from the head id, 104 against 4, so a message that named the id
            // by mistake would not match.
            list.FieldByName(QStringLiteral("PALGA_AK_NR"))->setAsInteger(100 + r.id);
            list.FieldByName(QStringLiteral("ISIK_KOGUNIMI"))->setAsString(QString::fromUtf8(r.name));
            list.FieldByName(QStringLiteral("STATE"))->setAsInteger(r.state);
            if (r.confirmed)
                list.FieldByName(QStringLiteral("KINNITATUD"))->setAsDateTime(QDateTime::currentDateTime());
            list.Post();
        }
        // Appending leaves the cursor on the last row.
        list.First();
    }
    db::MemTable list;
    // Takes the boxes of the test, so that the end of the test can prove none was shown.
    ui::ScriptedScope boxes;
};

TEST_F(ConfirmWalk, EachCardOnItsOwnAFailureIsListedAndTheOthersGoOn)
{
    const struct {
        const char *what;
        // onlyCurrent limits the walk to the row under the cursor, repost picks confirmed cards
        // instead of unconfirmed ones, and confirm is off when cards are just posted again.
        bool onlyCurrent, repost, confirm;
        QList<int> taken;
    } cases[] = {
        { "confirm all: valid unconfirmed cards only", false, false, true, { 1, 4, 6 } },
        { "post again: valid confirmed cards only", false, true, false, { 2 } },
        { "the current card", true, false, true, { 4 } },
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        // The walk before may have left the cursor elsewhere, and the single-card case depends on
        // where it stands.
        list.First();
        if (c.onlyCurrent) list.Locate(QStringLiteral("PALGA_AK_HEAD_ID"), 4);
        // taken holds each card the callback was called for, refreshed those the walk reported as
        // done. Their difference is the failed card.
        QList<int> taken, refreshed;
        // Card 4 fails as a locked period would refuse it.
        const auto result = paycardwin::KinnitaKaardid(
            list, c.onlyCurrent, c.repost, c.confirm,
            [&](int id) {
                // Noted before the throw, so that a failed card counts as tried.
                taken << id;
                if (id == 4) throw EAppError(QStringLiteral("seotud palgaperiood(id) on kinnitatud!"));
                // The result says whether the card was confirmed without an entry; the walk lists
                // such cards in its message.
                return id == 6; // card 6 holds no amount: confirmed without an entry
            },
            [&](int id) { refreshed << id; });
        EXPECT_EQ(taken, c.taken);
        // Confirm all takes 1, 4 and 6; without the failed 4 it leaves 1 and 6, so the count is 2
        // and just these two are refreshed.
        QList<int> done = c.taken;
        done.removeAll(4);
        EXPECT_EQ(refreshed, done) << "only the cards done are refreshed";
        EXPECT_EQ(result.count, done.size());
        // The part about cards without an entry is expected only where card 6 was taken, and it
        // stands before the list of failures.
        const QString empty = c.taken.contains(6)
            ? QStringLiteral("\r\nNeist ilma kandeta, kaardil pole ühtki summat:\r\nkaart nr 106 (Liis Lepp)")
            : QString();
        if (c.taken.contains(4)) {
            // Stops here if the list of failures has another size, since its first entry is read
            // next.
            ASSERT_EQ(result.vead.size(), 1U);
            EXPECT_EQ(result.vead[0].headId, 4);
            EXPECT_EQ(result.Teade(),
                QStringLiteral("Kinnitatud kaarte: %1%2\r\nKinnitamata jäid:\r\n"
                               "kaart nr 104 (Peeter Paju): seotud palgaperiood(id) on kinnitatud!")
                    .arg(done.size())
                    .arg(empty));
        } else {
            EXPECT_TRUE(result.vead.empty());
            // With no failure Teade stays empty and there is nothing to show; called with true it
            // gives the count all the same.
            EXPECT_TRUE(result.Teade().isEmpty());
            EXPECT_EQ(result.Teade(true), QStringLiteral("Kinnitatud kaarte: %1").arg(done.size()));
        }
    }
    EXPECT_TRUE(boxes->shown().empty()) << "the walk shows no box per card";
}

// --- the card list on a company --------------------------------------------------------

class PayCardList : public companytest::ProgramSuite<PayCardList>
{
public:
    // The company gets no pay rows here. SetUp writes them for each test, because the tests change
    // them.
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PALK"),
            .file = QStringLiteral("palk.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1") });
    }

protected:
    void opened() override
    {
        companytest::ProgramSuite<PayCardList>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
    }
    // A window still held in Instance is deleted before the module, as it shows a dataset of that
    // module. Deleting a null pointer does nothing, so a test may have closed its window already.
    void closing() override
    {
        delete TfmPalgaArvestKaardid::Instance;
        palk.reset();
        companytest::ProgramSuite<PayCardList>::closing();
    }
    void SetUp() override
    {
        // If the base class cannot set up, the statements below would run without a company, so
        // the test ends here.
        ASSERT_NO_FATAL_FAILURE(companytest::ProgramSuite<PayCardList>::SetUp());
        // Card rows and totals go before the heads they belong to, and the heads before their
        // periods.
        for (const char *table : { "PALGA_AK_READ", "PALGA_AK_KOOND", "PALGA_AK_HEAD", "PALGA_PERIOODID",
                 "ISIKU_K_KLASS", "I_K_KLASSID", "ISIKUTE_POHI" })
            companySql(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        // The PDF test sets this parameter and also starts by expecting that it is not set.
        companySql(QStringLiteral("delete from SETUP_PARAMS where PARAM_NAME = 'PALGA_AK_TEH_LIIK'"));
        // The list's conditions outlive a window: each test starts with none.
        if (TMySQLDataSetFilter *filter = GetDataSetFilter(&palk->quPalgaArvestKaardid)) {
            filter->ResetConditions();
            filter->Apply();
        }
        // Closed so that the next window reads the new cards and not the rows of the test before.
        palk->quPalgaArvestKaardid.Close();
        // The procedure picks the id of the new period, so the id is kept in a field and not
        // written into the tests as a number.
        period
            = value(QStringLiteral("select UUS_P_PER_ID from UUS_PALGA_PER('2037-03-01', '2037-03-31', 0)"))
                  .toInt();
        for (const auto &[id, name] : { std::pair { 1, "Mari Tamm" }, { 2, "Jüri Kask" } })
            companySql(QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values "
                                      "(%1, 1, '%2')")
                           .arg(id)
                           .arg(QString::fromUtf8(name)));
        companySql(
            QStringLiteral("insert into I_K_KLASSID (I_K_KLASS_ID, I_K_KLASS_NIMI) values (7, 'Kontor')"));
        // Jüri is the one member of class 7, so a filter by class finds his cards and none of
        // Mari's.
        companySql(QStringLiteral("insert into ISIKU_K_KLASS (I_K_ID, I_K_KLASS_ID) values (2, 7)"));
        // 11 Mari, valid, with a salary row and totals; 12 Jüri, confirmed,
        // empty; 13 Mari, deleted; 14 Jüri, new.
        card(11, 1, 0, false);
        card(12, 2, 0, true);
        card(13, 1, 2, false);
        card(14, 2, 5, false);
        // Card 11 is the one card with totals; the other three count as empty when empty cards are
        // hidden.
        companySql(
            QStringLiteral("insert into PALGA_AK_KOOND (PALGA_AK_KOOND_ID, PALGA_AK_HEAD_ID, VAL_KOOD, "
                           "ARVESTATUD_VAL) values (11, 11, 'EUR', 1500)"));
    }

    // The id is used as the number too, so a list of numbers can be compared with ids directly.
    // The period must have been made before this is called.
    void card(int id, int person, int state, bool confirmed)
    {
        companySql(
            QStringLiteral("insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                           "I_K_ID, KINNITATUD) values (%1, %1, %2, %3, %4, %5)")
                .arg(id)
                .arg(state)
                .arg(period)
                .arg(person)
                .arg(confirmed ? QStringLiteral("CURRENT_TIMESTAMP") : QStringLiteral("NULL")));
    }

    // Reads the numbers in the order of the list and leaves the cursor behind the last row.
    QList<int> shown(TfmPalgaArvestKaardid &window)
    {
        QList<int> numbers;
        db::DataSet &list = *window.MasterDataSet();
        for (list.First(); !list.Eof(); list.Next())
            numbers << list.FieldByName(QStringLiteral("PALGA_AK_NR"))->AsInteger();
        return numbers;
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    int period = 0;
};

TEST_F(PayCardList, FiltersAreJoinedAndAReopenedListShowsThem)
{
    auto *window = new TfmPalgaArvestKaardid(nullptr);
    const struct {
        const char *what;
        // Index in the box that says how the person text is read: 0 as a person, 1 as a class.
        int personKind;
        // The person text is matched as part of the name, or as the id when it is a number: "2"
        // finds the cards of person 2 and not card 12 for its digit.
        const char *person, *periodText, *confirmed;
        bool onlyValid, hideEmpty;
        QList<int> expected;
    } cases[] = {
        { "valid cards at start", 0, "", "", "", true, false, { 11, 12 } },
        { "deleted and new ones too", 0, "", "", "", false, false, { 11, 12, 13, 14 } },
        { "confirmed", 0, "", "", "Jah", false, false, { 12 } },
        { "not confirmed", 0, "", "", "Ei", true, false, { 11 } },
        { "empty ones hidden", 0, "", "", "", false, true, { 11 } },
        { "a part of the name, in any case", 0, "tamm", "", "", false, false, { 11, 13 } },
        { "the person by id", 0, "2", "", "", false, false, { 12, 14 } },
        { "a class by name", 1, "kont", "", "", true, false, { 12 } },
        { "another period", 0, "", "99999", "", false, false, {} },
    };
    // Each case sets all six filters, so nothing is carried over from the case before.
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        window->cbIsikKlassTyypFilt->setCurrentIndex(c.personKind);
        window->edIsikKlassifFilt->setText(QString::fromUtf8(c.person));
        window->edPalgaPerFilt->setText(QString::fromUtf8(c.periodText));
        // Chosen by its text, so the case does not depend on the order of the entries.
        window->cbKinnitatudFilt->setCurrentIndex(
            window->cbKinnitatudFilt->findText(QString::fromUtf8(c.confirmed)));
        window->cbAinultKehtivad->setChecked(c.onlyValid);
        window->cbPeidaTyhjad->setChecked(c.hideEmpty);
        ASSERT_TRUE(window->ApplyFilter());
        EXPECT_EQ(shown(*window), c.expected);
    }

    // Three conditions at once: Jüri has 12 and 14, and of these 12 is confirmed. The kind of
    // person and the box for empty cards stay as the last case left them, at 0 and off.
    window->edIsikKlassifFilt->setText(QStringLiteral("Jüri"));
    window->cbKinnitatudFilt->setCurrentIndex(1);
    window->cbAinultKehtivad->setChecked(false);
    // Takes out the period 99999 of the last case, which would leave the list empty.
    window->edPalgaPerFilt->setText(QString());
    ASSERT_TRUE(window->ApplyFilter());
    delete window;
    // The new window has to fill its fields from the conditions kept with the dataset, and its
    // list must be filtered without a call of ApplyFilter.
    auto *again = new TfmPalgaArvestKaardid(nullptr);
    EXPECT_EQ(again->edIsikKlassifFilt->text(), QStringLiteral("Jüri"));
    EXPECT_EQ(again->cbKinnitatudFilt->currentText(), QStringLiteral("Jah"));
    EXPECT_FALSE(again->cbAinultKehtivad->isChecked());
    EXPECT_EQ(shown(*again), QList<int>({ 12 }));
    delete again;
}

TEST_F(PayCardList, ConfirmAllTellsTheFailedCardsInOneBoxAndPostAgainAsksFirst)
{
    auto *window = new TfmPalgaArvestKaardid(nullptr);
    // Shows the deleted and the new card too, so that the walk itself has to pass them over and
    // not the filter.
    window->cbAinultKehtivad->setChecked(false);
    ASSERT_TRUE(window->ApplyFilter());
    QList<int> taken;
    // Stands in for the card module's confirmation. It sets KINNITATUD itself, as the real one
    // would leave the card confirmed, and returns false for a card that got its entry.
    window->Kinnitaja = [&](int id) {
        taken << id;
        companySql(QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = CURRENT_TIMESTAMP where "
                                  "PALGA_AK_HEAD_ID = %1")
                       .arg(id));
        return false;
    };
    script().clearShown();
    window->btKinnitaKoikClick();
    EXPECT_EQ(taken, QList<int>({ 11 })) << "confirmed, deleted and new cards stay as they are";
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Kinnitatud kaarte: 1") })
        << "the walk says what it did";
    script().clearShown();

    // A card the confirmation refuses is told with its reason, once.
    companySql(
        QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = NULL where PALGA_AK_HEAD_ID in (11, 12)"));
    // The update went past the open list, which still holds the old state of both cards; without a
    // new query the walk would judge by that.
    window->RunQuery();
    taken.clear();
    // This one just records and refuses 11. It writes nothing, so both cards stay unconfirmed in
    // the database afterwards.
    window->Kinnitaja = [&](int id) {
        taken << id;
        if (id == 11) throw EAppError(QStringLiteral("Maksepäev väärtustamata!"));
        return false;
    };
    window->btKinnitaKoikClick();
    EXPECT_EQ(taken, QList<int>({ 11, 12 })) << "the walk goes on after a failed card";
    // One box for the whole walk, with the count of cards done and the reason for the one refused.
    ASSERT_EQ(script().messages().size(), 1U);
    EXPECT_EQ(script().messages()[0].text,
        QStringLiteral("Kinnitatud kaarte: 1\r\nKinnitamata jäid:\r\nkaart nr 11 (Mari Tamm): Maksepäev "
                       "väärtustamata!"));

    // Cancel keeps the cards as they are.
    script().clearShown();
    taken.clear();
    // Set before the click, which asks its question and goes on with the answer at once.
    script().answer(ui::mrCancel);
    window->Konteeri1Click();
    EXPECT_TRUE(taken.isEmpty());
    EXPECT_EQ(script().messages()[0].text,
        QStringLiteral("Konteerime kõik nimekirjas nähtavad kinnitatud palgaarvestuskaardid uuesti?"));

    // OK posts again the confirmed cards only; a list without one posts
    // nothing.
    companySql(QStringLiteral(
        "update PALGA_AK_HEAD set KINNITATUD = CURRENT_TIMESTAMP where PALGA_AK_HEAD_ID = 12"));
    window->RunQuery();
    // The first round has card 12 confirmed and expects it alone. The second takes off all
    // confirmations and expects none. Card 11 would still throw, but being unconfirmed it is not
    // posted again.
    for (const auto &[confirmed, expected] :
        { std::pair { true, QList<int> { 12 } }, { false, QList<int> {} } }) {
        if (!confirmed) {
            companySql(QStringLiteral("update PALGA_AK_HEAD set KINNITATUD = NULL"));
            window->RunQuery();
        }
        // Each round looks at its own calls, so those of the round before have to go.
        taken.clear();
        script().answer(ui::mrOk);
        window->Konteeri1Click();
        EXPECT_EQ(taken, expected);
    }
    delete window;
}

// Kinnitaja is left unset here, so the click runs the real confirmation. Card 12 is already
// confirmed and the other two are not in the list at start, which leaves 11, and SetUp gives it no
// MAKSTA_KUUP.
TEST_F(PayCardList, TheCardModulesRefusalIsTheReasonListed)
{
    // The card module's own confirmation: a card without its expected pay
    // date is refused, named with the module's words, and stays as it was.
    auto *window = new TfmPalgaArvestKaardid(nullptr);
    script().clearShown();
    window->btKinnitaKoikClick();
    ASSERT_EQ(script().messages().size(), 1U);
    EXPECT_EQ(script().messages()[0].text,
        QStringLiteral(
            "Kinnitatud kaarte: 0\r\nKinnitamata jäid:\r\nkaart nr 11 (Mari Tamm): Vajalik määrata "
            "eeldatav maksekuupäev"));
    // The refusal must leave the card unconfirmed in the database, not just tell about it.
    EXPECT_TRUE(
        value(QStringLiteral("select KINNITATUD from PALGA_AK_HEAD where PALGA_AK_HEAD_ID = 11")).isNull());
    delete window;
}

TEST_F(PayCardList, ANewBlankCardIsAnExtraCardOfThePersonAndPeriod)
{
    TfmPalgaArvestKaart *window = paycardwin::NewPalgaArvestKaart(
        2, QStringLiteral("Jüri Kask"), period, QDate(2037, 3, 1), QDate(2037, 3, 31));
    ASSERT_TRUE(window);
    // 5 is the state of a new card, not yet saved. In it rows can be added, while confirming has
    // to wait.
    EXPECT_EQ(window->RecordState(), 5);
    EXPECT_TRUE(window->windowTitle().endsWith(QStringLiteral(" - UUS")))
        << window->windowTitle().toStdString();
    EXPECT_TRUE(window->windowTitle().contains(QStringLiteral("Jüri Kask")));
    EXPECT_TRUE(window->mnuLisaRida->isEnabled());
    EXPECT_FALSE(window->btKinnita->isEnabled());
    // A reference into the card's own module, good only as long as the window lives.
    db::DataSet &head = window->Kaart()->quPalgaAkHead;
    EXPECT_EQ(head.FieldByName(QStringLiteral("I_K_ID"))->AsInteger(), 2);
    EXPECT_EQ(head.FieldByName(QStringLiteral("P_PER_ID"))->AsInteger(), period);
    // The card is made as an extra card without being asked for one, and the period's dates are
    // taken over as its own.
    EXPECT_EQ(head.FieldByName(QStringLiteral("LISAKAART"))->AsInteger(), 1);
    EXPECT_EQ(head.FieldByName(QStringLiteral("P_PER_LOPP_ERI"))->AsDate(), QDate(2037, 3, 31));

    // A row's base pay kind is chosen only once the row has its pay kind.
    head.FieldByName(QStringLiteral("MAKSTA_KUUP"))->setAsDate(QDate(2037, 4, 10));
    window->mnuLisaRidaClick();
    auto *model = qobject_cast<db::DataSetModel *>(window->ReadDBGrid->model());
    ASSERT_TRUE(model);
    // The column is looked up by its field name, so the grid may change the order of its columns.
    int baseColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldOfColumn(c)->FieldName() == QLatin1String("TOOTASU_LIIK_ALUS")) baseColumn = c;
    ASSERT_GE(baseColumn, 0);
    script().clearShown();
    QStyleOptionViewItem option;
    // Asks the delegate for an editor directly, as the grid would at the start of an edit. Null
    // means the cell stays closed, and the box tells the reason.
    EXPECT_EQ(window->ReadDBGrid->itemDelegate()->createEditor(
                  window->ReadDBGrid, option, model->index(0, baseColumn)),
        nullptr);
    ASSERT_EQ(script().messages().size(), 1U);
    EXPECT_EQ(script().messages()[0].text, QStringLiteral("Tasuliik määramata!"));
    // Drops the row begun above, which has no pay kind, so that the save below deals with the head
    // alone.
    window->Kaart()->quPalgaAkRead.Cancel();

    // Saved with its expected pay date, it is a valid extra card of the
    // person in the period.
    script().clearShown();
    // click does nothing on a disabled button, so this also needs OK to be enabled on the new
    // card.
    window->btOk->click();
    EXPECT_TRUE(script().messages().empty()) << script().texts().join('\n').toStdString();
    EXPECT_EQ(window->RecordState(), 0);
    EXPECT_EQ(
        value(QStringLiteral("select count(*) from PALGA_AK_HEAD where I_K_ID = 2 and P_PER_ID = %1 and "
                             "LISAKAART = 1 and STATE = 0")
                  .arg(period))
            .toInt(),
        1);
    delete window;
}

TEST_F(PayCardList, AConfirmedCardChangesOnlyOnceItsConfirmationIsTakenOff)
{
    const struct {
        int card;
        // The state the window shows, not the STATE column: card 12 has 0 in the table and shows
        // 15 because it is confirmed.
        int state;
        bool confirm;
        const char *menu;
        bool payOrder;
    } cases[] = { { 11, 0, true, "Kinnita", false }, { 12, 15, false, "Kinnitus maha", true } };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.card);
        auto *window = new TfmPalgaArvestKaart(nullptr, c.card, false);
        EXPECT_EQ(window->RecordState(), c.state);
        EXPECT_EQ(window->btKinnita->isEnabled(), c.confirm);
        // The menu entry is enabled both ways, as its text and its effect turn from confirming to
        // taking the confirmation off. The button confirms only, so it is off for card 12.
        EXPECT_TRUE(window->mnuKinnita->isEnabled());
        EXPECT_EQ(window->mnuKinnita->text(), QString::fromUtf8(c.menu));
        EXPECT_EQ(window->mnuKoostaPalgaOrder->isEnabled(), c.payOrder);
        // Enabled for the confirmed card as well; its refusal comes with a message on the click,
        // as tested below.
        EXPECT_TRUE(window->btMuuda->isEnabled());
        EXPECT_TRUE(window->HasDokId(c.card));
        EXPECT_FALSE(window->HasDokId(c.card + 1));
        delete window;
    }

    auto *window = new TfmPalgaArvestKaart(nullptr, 12, false);
    EXPECT_TRUE(window->windowTitle().startsWith(QStringLiteral("Palga arvestuskaart nr. 12 - Jüri Kask - ")))
        << window->windowTitle().toStdString();
    // The same rule as in the file name test: PALK becomes Palk, the blank a "_", and March 2037
    // gives 203703.
    EXPECT_EQ(window->GetDefaultFileName(QStringLiteral(".pdf")),
        QStringLiteral("Tasuarvestuskaart-Palk-Jüri_Kask-203703-nr-12.pdf"));
    script().clearShown();
    // The state must still be 15 after the click, so the window has not gone over to editing.
    window->btMuudaClick();
    EXPECT_EQ(window->RecordState(), 15);
    ASSERT_EQ(script().messages().size(), 1U);
    EXPECT_EQ(script().messages()[0].text, QStringLiteral("Dokument on kinnitatud, ei saa muuta!"));
    delete window;
}

// A card print form over the head and its rows.
QByteArray cardForm()
{
    report::FormDefinition form;
    form.ReportTitle = QStringLiteral("Palgaarvestuskaart");
    // The expression below names its field with this prefix, so the two have to agree.
    form.DataSet = QStringLiteral("DOKUMENDI_PAIS");
    report::FormBand detail;
    detail.Type = report::BandType::Detail;
    detail.Height = 40;
    report::FormItem item;
    item.Kind = report::FormItemKind::Expression;
    // Prints the number of the card in plain words, which is what the PDF test looks for in the
    // text of its files.
    item.Expression = QStringLiteral("'Kaart nr ' + DOKUMENDI_PAIS.PALGA_AK_NR");
    item.Width = 600;
    detail.Items.push_back(item);
    form.Bands.push_back(detail);
    // Returned as bytes, the way the form is stored in VORM_SISU.
    return form.Save();
}

TEST_F(PayCardList, PdfFilesOnePerCardNamedByTheRule)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    auto *window = new TfmPalgaArvestKaardid(nullptr);
    // The list at start holds the two valid cards, and these are the ones the files are counted
    // against.
    ASSERT_EQ(shown(*window), QList<int>({ 11, 12 }));

    // No transaction kind set: nothing is asked or written.
    EXPECT_EQ(window->TrykiKaardid(TfmPalgaArvestKaardid::TTrykk::Pdf, true), 0);
    ASSERT_EQ(script().messages().size(), 1U);
    EXPECT_EQ(
        script().messages()[0].text, QStringLiteral("VIGA: Palga arvestuskaardi tehinguliik määramata!"));

    // A kind without a print form.
    companySql(QStringLiteral("update or insert into DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI, TEKITAB_TASU, "
                              "DOK_KLASS) values ('PALK', 'Palgadokument', 0, 0) matching (DOK_TYYP_KOOD)"));
    companySql(
        QStringLiteral("update or insert into TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, DOK_TYYP_KOOD, "
                       "AKTIIVNE) values ('PALK', 'Palgaarvestus', 'PALK', 1) matching (TEH_LIIK_KOOD)"));
    // With the kind set the run gets past the first check and stops at the next one, as the kind
    // has no form yet.
    companySql(QStringLiteral("update or insert into SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) values "
                              "('PALGA_AK_TEH_LIIK', 'PALK') matching (PARAM_NAME)"));
    script().clearShown();
    // Has the very name that card 11 will get, so the later run meets a file that is already
    // there.
    const QString old = dir.filePath(QStringLiteral("Tasuarvestuskaart-Palk-Mari_Tamm-203703-nr-11.pdf"));
    {
        QFile f(old);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("vana");
    }
    script().answerFolder(dir.path());
    EXPECT_EQ(window->TrykiKaardid(TfmPalgaArvestKaardid::TTrykk::Pdf, true), 0);
    EXPECT_EQ(script().messages().back().text, QStringLiteral("VIGA: Trükivorm määramata!"));

    // With the form: one file per listed card.
    companySql(QStringLiteral("delete from TRYKIVORMID where VORM_ID = 9101"));
    {
        // The form is binary and goes in as a parameter, not as SQL text. The block ends the
        // statement and its transaction before the next companySql, and the commit makes the form
        // visible to it.
        db::Transaction t(&dm->dbFirma);
        db::SqlStatement insert(&t);
        insert.setSQL(
            QStringLiteral("insert into TRYKIVORMID (VORM_ID, DOK_KLASS, VORM_NIMI, VORM_SISU) values "
                           "(9101, 0, 'Kaart', :VORM_SISU)"));
        insert.ParamByName(QStringLiteral("VORM_SISU")).setAsBytes(cardForm());
        insert.ExecQuery();
        insert.Close();
        t.Commit();
    }
    companySql(QStringLiteral(
        "update TEH_LIIK set TRYKIVORM_ID = 9101, TRYKIVORM_OMA = 2 where TEH_LIIK_KOOD = 'PALK'"));
    script().clearShown();
    script().answerFolder(dir.path());
    // The result is the number of files written, one for each of the two cards in the list.
    EXPECT_EQ(window->TrykiKaardid(TfmPalgaArvestKaardid::TTrykk::Pdf, true), 2);
    EXPECT_TRUE(script().messages().empty());
    // Sorted by name, so Jüri's file comes before Mari's although his card has the higher number.
    QStringList files = QDir(dir.path()).entryList({ QStringLiteral("*.pdf") }, QDir::Files, QDir::Name);
    EXPECT_EQ(files,
        QStringList({ QStringLiteral("Tasuarvestuskaart-Palk-Jüri_Kask-203703-nr-12.pdf"),
            QStringLiteral("Tasuarvestuskaart-Palk-Mari_Tamm-203703-nr-11.pdf") }));
    // Needs the program pdftotext on the machine; without it the wait fails and the test stops
    // here. "-" sends the text to standard output.
    QProcess text;
    text.start(QStringLiteral("pdftotext"), { old, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished());
    // The old file of the name is this card's PDF now.
    const QString printed = QString::fromUtf8(text.readAllStandardOutput());
    EXPECT_TRUE(printed.contains(QStringLiteral("Kaart nr 11"))) << printed.toStdString();
    // A file must hold its own card and not the whole list.
    EXPECT_FALSE(printed.contains(QStringLiteral("Kaart nr 12")));

    // Every card of the list's condition in one run: the deleted and the
    // new card, which the list leaves out, are not printed.
    const QString all = dir.filePath(QStringLiteral("koik.pdf"));
    QString error;
    // The condition is taken from the list's own filter, which at start lets through valid cards
    // only. All cards go into the one file named by all.
    ASSERT_TRUE(paycardwin::TrykiPalgaAk(0, QStringLiteral("PALK"), paycardwin::TTrykiViis::Pdf, 1, all,
        &error, GetDataSetFilter(window->MasterDataSet())->Condition))
        << error.toStdString();
    // The process object can be used again because the first run has finished and its output has
    // been read.
    text.start(QStringLiteral("pdftotext"), { all, QStringLiteral("-") });
    ASSERT_TRUE(text.waitForFinished());
    const QString allText = QString::fromUtf8(text.readAllStandardOutput());
    for (const char *card : { "Kaart nr 11", "Kaart nr 12" })
        EXPECT_TRUE(allText.contains(QLatin1String(card))) << allText.toStdString();
    for (const char *card : { "Kaart nr 13", "Kaart nr 14" })
        EXPECT_FALSE(allText.contains(QLatin1String(card))) << allText.toStdString();
    delete window;
}

} // namespace
} // namespace paycardwintest
