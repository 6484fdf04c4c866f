/*
 * Runs the pay order list window and the window of a single order against a company database
 * holding a few known rows. Before a test, the fixture empties the order tables, resets the list's
 * filter and writes two persons and four orders; the test then sets the window's controls, calls
 * its methods and reads the result back from the datasets. Message boxes and modal dialogs go
 * through the script service, so an answer has to be queued before the call that opens its dialog.
 * The order window's test goes on from one step to the next: later checks build on the deduction
 * row that the earlier ones made.
 */
#include "common/finders/datasetfilter.h"
#include "common/registers/selectionlists.h"
#include "common/shell/owncontrols.h"
#include "payroll/orderwin/palgaorderaken.h"
#include "payroll/orderwin/palgaorderid.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgaorder.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPushButton>
#include <QStyleOptionViewItem>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <memory>

namespace orderlisttest
{

class PayOrderList : public companytest::ProgramSuite<PayOrderList>
{
public:
    static void makeCompanies()
    {
        addCompany({ .code = QStringLiteral("PALK"),
            .file = QStringLiteral("palk.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1") });
    }

protected:
    void opened() override
    {
        // The base goes first because the payroll module is built over *dm.
        companytest::ProgramSuite<PayOrderList>::opened();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
    }
    void closing() override
    {
        // Taken down in the reverse of the order of opening: the window, then the module with the
        // datasets, then what the base holds. Deleting a null Instance does nothing.
        delete TfmPalgaOrderid::Instance;
        palk.reset();
        companytest::ProgramSuite<PayOrderList>::closing();
    }
    void SetUp() override
    {
        // A fatal failure in the base ends this SetUp here, before statements are sent to a
        // company that may not be open.
        ASSERT_NO_FATAL_FAILURE(companytest::ProgramSuite<PayOrderList>::SetUp());
        // The rows are written again below with the same fixed keys, so the old ones must go
        // first. The order of the names matters too: pay rows point to orders, and orders to
        // persons.
        for (const char *table : { "PALGAORDERI_READ", "PALGAORDERI_HEAD", "ISIKUTE_POHI" })
            companySql(QStringLiteral("delete from %1").arg(QLatin1String(table)));
        // One test stores this parameter, and the same test begins by expecting it to be missing.
        companySql(QStringLiteral("delete from SETUP_PARAMS where PARAM_NAME = 'PALGAORD_TEH_LIIK'"));
        // Filter conditions outlive the window that set them, as the first test shows. Without the
        // reset, a test could open its list with the former test's payment days still applied and
        // miss orders.
        if (TMySQLDataSetFilter *filter = GetDataSetFilter(&palk->quPalgaOrderid)) {
            filter->ResetConditions();
            filter->Apply();
        }
        // Closed before the new rows are written, so that the next window opens the list afresh
        // and reads them.
        palk->quPalgaOrderid.Close();
        // The first element spells out std::pair and the second takes its type from it. The names
        // hold letters outside ASCII, hence fromUtf8 below.
        for (const auto &[id, name] : { std::pair { 1, "Mari Tamm" }, { 2, "Jüri Kask" } })
            companySql(QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values "
                                      "(%1, 1, '%2')")
                           .arg(id)
                           .arg(QString::fromUtf8(name)));
        // 21 not paid, 22 in payment, 23 paid, 24 deleted; 21 has two
        // salary rows.
        order(21, 1, 0, 0);
        order(22, 2, 0, 1);
        order(23, 1, 0, 2);
        order(24, 2, 2, 0);
        // Two rows of the same kind on order 21 let a test see whether a filter by pay kind lists
        // the order twice.
        for (const auto &[id, head, kind] :
            { std::tuple { 1, 21, "KUUPALK" }, { 2, 21, "KUUPALK" }, { 3, 22, "PREEMIA" } })
            companySql(
                QStringLiteral("insert into PALGAORDERI_READ (PALGAORDERI_READ_ID, PALGAORDERI_HEAD_ID, "
                               "TOOTASU_LIIGID_KOOD, SUM_VAL) values (%1, %2, '%3', 10)")
                    .arg(id)
                    .arg(head)
                    .arg(QLatin1String(kind)));
    }

    // The id serves as key and as order number, and gives the payment day too: 21 is paid on
    // 2037-04-01 and 24 on 2037-04-04. The date has room for one digit, so ids must stay within 21
    // to 29.
    void order(int id, int person, int state, int payment)
    {
        companySql(QStringLiteral("insert into PALGAORDERI_HEAD (PALGAORDERI_HEAD_ID, PALGAORDERI_NR, STATE, "
                                  "I_K_ID, MAKSE_SEISUND, DOK_KUUP, MAKSE_KUUP) values (%1, %1, %2, %3, %4, "
                                  "'2037-03-31', '2037-04-0%5')")
                       .arg(id)
                       .arg(state)
                       .arg(person)
                       .arg(payment)
                       .arg(id - 20));
    }

    // Walks the list from its first row to its end and leaves the cursor there. The numbers keep
    // the list's own order, so comparisons check the sorting as well as the content.
    QList<int> shown(TfmPalgaOrderid &window)
    {
        QList<int> numbers;
        db::DataSet &list = *window.MasterDataSet();
        for (list.First(); !list.Eof(); list.Next())
            numbers << list.FieldByName(QStringLiteral("PALGAORDERI_NR"))->AsInteger();
        return numbers;
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
};

TEST_F(PayOrderList, FiltersAreJoinedAndAReopenedListShowsThem)
{
    auto *window = new TfmPalgaOrderid(nullptr);
    // Order 24 is missing before a filter has been set: a fresh list already leaves out the
    // deleted ones.
    EXPECT_EQ(shown(*window), QList<int>({ 21, 22, 23 }));
    const struct {
        const char *name;
        const char *person;
        // The index differs from the stored MAKSE_SEISUND: choice 3 finds order 23, stored as 2,
        // choice 4 finds the stored 0 and 1, and choice 0 does not narrow the list.
        int payment; // index of the payment-state choice
        bool validOnly;
        const char *payKind;
        // Days are typed as dd.mm.yyyy and both ends count: 02.04.2037 to 03.04.2037 finds 22,
        // paid on the 2nd, and 23, paid on the 3rd.
        const char *from, *until;
        QList<int> numbers;
    } cases[] = {
        { "not paid and in payment", "", 4, true, "", "", "", { 21, 22 } },
        { "paid", "", 3, true, "", "", "", { 23 } },
        { "deleted too", "", 0, false, "", "", "", { 21, 22, 23, 24 } },
        { "a pay kind once per order", "", 0, true, "KUUPALK", "", "", { 21 } },
        { "a person by name", "tamm", 0, true, "", "", "", { 21, 23 } },
        { "a person's name with an apostrophe", "o'brien", 0, true, "", "", "", {} },
        { "payment days", "", 0, true, "", "02.04.2037", "03.04.2037", { 22, 23 } },
    };
    // Every case sets all six controls, empty ones included, so nothing is carried over from the
    // case before. The name with an apostrophe must give an empty list and not a failed query,
    // which is why ApplyFilter's result is checked apart from the rows.
    for (const auto &c : cases) {
        window->edIsikKlassifFilt->setText(QString::fromUtf8(c.person));
        window->cbMakseSeisundFilt->setCurrentIndex(c.payment);
        window->cbAinultKehtivad->setChecked(c.validOnly);
        window->edTasuLiikFilt->setText(QLatin1String(c.payKind));
        window->edKuupA->setText(QLatin1String(c.from));
        window->edKuupL->setText(QLatin1String(c.until));
        ASSERT_TRUE(window->ApplyFilter()) << c.name;
        EXPECT_EQ(shown(*window), c.numbers) << c.name;
    }
    delete window;
    // The last conditions come back with the list.
    window = new TfmPalgaOrderid(nullptr);
    // ApplyFilter is not called on this second window: both the text of the edit and the narrowed
    // list come from the last case, payment days 2 to 3 April.
    EXPECT_EQ(window->edKuupA->text(), QStringLiteral("02.04.2037"));
    EXPECT_EQ(shown(*window), QList<int>({ 22, 23 }));
    delete window;
}

TEST_F(PayOrderList, WithoutTheTransactionKindNothingIsPrintedOrPosted)
{
    auto *window = new TfmPalgaOrderid(nullptr);
    // SetUp has removed the parameter, so both calls must refuse, with one message each: two in
    // all, with the same text.
    EXPECT_FALSE(window->PrintPalgaOrderid(3, true, 1));
    EXPECT_EQ(window->Konteeri(), 0);
    ASSERT_EQ(script().messages().size(), 2U);
    for (const auto &m : script().messages())
        EXPECT_EQ(m.text, QStringLiteral("VIGA: Palgaorderi tehinguliik määramata!"));

    // With a kind: an empty list writes no file and counts as done, and
    // nothing unconfirmed is posted.
    companySql(QStringLiteral("update or insert into SETUP_PARAMS (PARAM_NAME, PARAM_STR_VALUE) values "
                              "('PALGAORD_TEH_LIIK', 'PALGAORD') matching (PARAM_NAME)"));
    window->cbAinultKehtivad->setChecked(true);
    window->cbMakseSeisundFilt->setCurrentIndex(0);
    // Matches neither Mari Tamm nor Jüri Kask, which leaves the list empty.
    window->edIsikKlassifFilt->setText(QStringLiteral("nobody"));
    ASSERT_TRUE(window->ApplyFilter());
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    // Queued before printing, so that a question for the folder finds its answer. A file written
    // there would show up in the listing below.
    script().answerFolder(dir.path());
    EXPECT_TRUE(window->PrintPalgaOrderid(3, true, 1));
    EXPECT_TRUE(QDir(dir.path()).entryList(QDir::Files).isEmpty());
    window->edIsikKlassifFilt->clear();
    ASSERT_TRUE(window->ApplyFilter());
    // The transaction kind is set and orders 21 to 23 are listed again, so the 0 now comes from
    // the orders themselves: SetUp wrote them with STATE 0, not confirmed.
    EXPECT_EQ(window->Konteeri(), 0);
    delete window;
}

// --- the pay order window's grids ------------------------------------------------------

// What a cell of the order's grids offers in a change: a choice button on
// the coded columns, nothing on those the cards and the database give,
// plain typing elsewhere.
enum class Cell { Button, None, Typed };

// Finds the column by its field name, asks the grid's delegate for an editor and judges the cell
// by what comes back: no editor is None, a TEditBtn is Button, another widget is Typed. Creating
// the editor can itself show a message, which one check below relies on. A column that is not
// found fails the test even where None was expected.
Cell cellOf(QTableView &grid, const char *column, int row = 0)
{
    auto *model = qobject_cast<db::DataSetModel *>(grid.model());
    if (!model) return Cell::None;
    for (int c = 0; c < model->columnCount(); ++c) {
        if (model->fieldOfColumn(c)->FieldName() != QLatin1String(column)) continue;
        QStyleOptionViewItem option;
        QWidget *editor = grid.itemDelegate()->createEditor(&grid, option, model->index(row, c));
        const Cell cell = !editor              ? Cell::None
            : qobject_cast<TEditBtn *>(editor) ? Cell::Button
                                               : Cell::Typed;
        // The editor was made with the grid as its parent and would otherwise stay there as long
        // as the grid does.
        delete editor;
        return cell;
    }
    ADD_FAILURE() << "no column " << column;
    return Cell::None;
}

// Trimmed, so that blanks padding a fixed-width column do not matter in comparisons.
QString text(db::DataSet &ds, const char *field)
{
    return ds.FieldByName(QLatin1String(field))->AsString().trimmed();
}

// Order 21 of Mari Tamm, paid on 1 April 2037, opened for a change: its
// rows, taxes and deductions take what their columns allow, a base pay
// kind only once the row has its pay kind, and a deduction only from the
// person's deductions of the payment day, with whom it is withheld for.
TEST_F(PayOrderList, TheOrderWindowsCellsChooseAsTheirColumnsAllow)
{
    // SetUp does not clear this table, and the keys 71 to 73 are written anew below.
    companySql(QStringLiteral("delete from KINNIPIDAMISED"));
    companySql(
        QStringLiteral("update or insert into PARTNER (PART_ID, NIMI, FULL_NAME) values (601, 'Ametiliit', "
                       "'Ametiliit') matching (PART_ID)"));
    // Measured against the payment day, 1 April 2037: 71 has no end, 72 runs to the end of the
    // year, and 73 ended on 31 March, one day too early. 71 is received by partner 601 and 72 by
    // person 2, so that a change from one to the other shows in both receiver columns.
    for (const char *values : { "71, 'Liikmemaks', '2037-01-01', null, null, 601",
             "72, 'Elatis', '2037-01-01', '2037-12-31', 2, null",
             "73, 'Vana laen', '2036-01-01', '2037-03-31', null, null" })
        companySql(QStringLiteral("insert into KINNIPIDAMISED (KINNIPIDAMISED_ID, KP_KIRJELDUS, KP_ALATES, "
                                  "KP_KUNI, KP_SAAJA_I_K_ID, KP_SAAJA_PART_ID, I_K_ID, KP_VALEM, "
                                  "KP_ENNE_TULUMAKSU) values (%1, 1, '10', 0)")
                       .arg(QString::fromUtf8(values)));
    // Gives the tax grid a first row, which the cell checks below ask about.
    companySql(QStringLiteral("insert into PALGAORDERI_MAKSUD (PALGAORDERI_MAKSUD_ID, PALGAORDERI_HEAD_ID, "
                              "ML_KOOD, SUM_VAL) values (1, 21, '0001', 5)"));
    // The suite's orders were written with their keys; a new version takes
    // its own.
    for (const char *generator : { "PALGAORDERI_HEAD_ID_GEN", "PALGAORDERI_READ_ID_GEN",
             "PALGAORDERI_MAKSUD_ID_GEN", "PO_KINNIPIDAMISED_ID_GEN" })
        companySql(QStringLiteral("alter sequence %1 restart with 100").arg(QLatin1String(generator)));

    auto *window = new TfmPalgaOrder(nullptr, 21, 1);
    ASSERT_EQ(window->RecordState(), 0);
    // Until btMuudaClick the window is for viewing, and typing in the grid must not start an edit.
    EXPECT_EQ(window->KinnipidamDBGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
    window->btMuudaClick();
    ASSERT_EQ(window->RecordState(), 3) << script().texts().join('\n').toStdString();
    window->PageControl1->setCurrentWidget(window->tabKinnipidam);
    window->PageControl1->setCurrentWidget(window->tabMaksud);
    EXPECT_NE(window->MaksudDBGrid->editTriggers(), QAbstractItemView::NoEditTriggers);
    // This local name hides the fixture's order() for the rest of the test.
    TdmPalgaOrder &order = *window->Order();
    ASSERT_FALSE(order.quPalgaOrdMaksud.IsEmpty());

    const struct {
        QTableView *grid;
        const char *column;
        Cell cell;
    } cells[] = {
        { window->ReadDBGrid, "TOOTASU_LIIGID_KOOD", Cell::Button },
        { window->ReadDBGrid, "TOOTASU_LIIK_ALUS", Cell::Button },
        { window->ReadDBGrid, "OBJKL_KOOD", Cell::Button },
        { window->ReadDBGrid, "PALGA_AK_NR", Cell::None },
        { window->ReadDBGrid, "SUM_PALGA_AK_VAL", Cell::None },
        { window->ReadDBGrid, "SUM_VAL", Cell::Typed },
        { window->MaksudDBGrid, "ML_KOOD", Cell::Button },
        { window->MaksudDBGrid, "SUM_VAL", Cell::Typed },
    };
    for (const auto &c : cells)
        EXPECT_EQ(cellOf(*c.grid, c.column), c.cell) << c.column;

    // A new row has no pay kind yet to take a base pay kind for.
    order.quPalgaOrdRead.Append();
    // Clears the messages shown so far, so that the count of one below belongs to the request for
    // the cell's editor.
    script().clearShown();
    EXPECT_EQ(cellOf(*window->ReadDBGrid, "TOOTASU_LIIK_ALUS"), Cell::None);
    ASSERT_EQ(script().messages().size(), 1U);
    EXPECT_EQ(script().messages()[0].text, QStringLiteral("Tasuliik määramata!"));
    // Drops the appended row, leaving the order's rows as they were for the steps that follow.
    order.quPalgaOrdRead.Cancel();

    // The first deduction from the choice of the payment day.
    db::DataSet &rows = order.quPalgaOrdKinnip;
    // Queues the handling of the next choice dialog and returns at once. The handler runs later,
    // when choose() has ended, so key and offered are captured by value: references to these
    // parameters would be dangling by then.
    const auto choose = [&](const char *key, QStringList *offered = nullptr) {
        script().answerModal([&, key, offered](QDialog &dialog) {
            // A cast to a reference throws when another kind of dialog has opened, so a wrong
            // dialog cannot pass unnoticed.
            auto &list = dynamic_cast<TfmLihtValikuList &>(dialog);
            EXPECT_EQ(list.windowTitle(), QStringLiteral("Kinnipidamise valik"));
            db::Query &choices = order.quValiKinniPidam;
            if (offered)
                for (choices.First(); !choices.Eof(); choices.Next())
                    *offered << text(choices, "KP_KIRJELDUS");
            // Reading the offered names has moved the choices to their end, so the key is located
            // after that. EXPECT lets OK be pressed even if the key is missing.
            EXPECT_TRUE(list.LocateKey(QLatin1String(key)));
            list.btOk->click();
        });
    };
    QStringList offered;
    choose("72", &offered);
    window->KinnipidamDBGridEditButtonClick();
    // Vana laen, which ended the day before payment, is not offered. Elatis (72) stands before
    // Liikmemaks (71), so the choice is not in key order.
    EXPECT_EQ(offered, QStringList({ QStringLiteral("Elatis"), QStringLiteral("Liikmemaks") }));
    // The choice has begun a new row and filled it, but not posted it: the sum is still to be
    // entered.
    ASSERT_EQ(rows.State(), db::DataSetState::Insert);
    EXPECT_EQ(text(rows, "KINNIPIDAMISED_ID"), QStringLiteral("72"));
    EXPECT_EQ(text(rows, "SELGITUS"), QStringLiteral("Elatis"));
    EXPECT_EQ(text(rows, "KP_SAAJA_KOGUNIMI"), QStringLiteral("Jüri Kask"));
    rows.FieldByName(QStringLiteral("SUM_VAL"))->setAsFloat(10);
    rows.Post();
    // The description comes with the chosen deduction and cannot be edited, while the partner who
    // receives it can still be chosen.
    EXPECT_EQ(cellOf(*window->KinnipidamDBGrid, "KP_KIRJELDUS"), Cell::None);
    EXPECT_EQ(cellOf(*window->KinnipidamDBGrid, "KP_SAAJA_PART_NIMI"), Cell::Button);

    // The cell's button offers the same choice; a deduction for a partner
    // takes the person receiving off the row.
    auto *model = qobject_cast<db::DataSetModel *>(window->KinnipidamDBGrid->model());
    int idColumn = -1;
    for (int c = 0; c < model->columnCount(); ++c)
        if (model->fieldOfColumn(c)->FieldName() == QLatin1String("KINNIPIDAMISED_ID")) idColumn = c;
    ASSERT_GE(idColumn, 0);
    QStyleOptionViewItem option;
    std::unique_ptr<QWidget> editor(window->KinnipidamDBGrid->itemDelegate()->createEditor(
        window->KinnipidamDBGrid, option, model->index(0, idColumn)));
    auto *button = qobject_cast<TEditBtn *>(editor.get());
    ASSERT_TRUE(button);
    // The key cannot be typed over; it changes through the choice behind the button.
    EXPECT_TRUE(button->isReadOnly());
    choose("71");
    button->ClickButton();
    // Released while the grid still exists. The editor has the grid as its parent, so the window's
    // deletion would destroy it first and the unique_ptr would then delete it again.
    editor.reset();
    EXPECT_EQ(text(rows, "KINNIPIDAMISED_ID"), QStringLiteral("71"));
    EXPECT_EQ(text(rows, "SELGITUS"), QStringLiteral("Liikmemaks"));
    // Deduction 72 had put Jüri Kask here. 71 has no person as receiver, so his name must go and
    // not stay beside the partner's.
    EXPECT_TRUE(rows.FieldByName(QStringLiteral("KP_SAAJA_KOGUNIMI"))->IsNull());
    EXPECT_EQ(text(rows, "KP_SAAJA_PART_NIMI"), QStringLiteral("Ametiliit"));

    // The same deduction again changes nothing.
    rows.Post();
    // Posted first, so the row is in Browse and an edit begun by the choice would show in the
    // state.
    choose("71");
    window->KinnipidamDBGridEditButtonClick();
    EXPECT_EQ(rows.State(), db::DataSetState::Browse);
    // Shows that the dialog did open and used its answer; without this, an unchanged state could
    // also mean that no choice was made.
    EXPECT_EQ(script().pendingAnswers(), 0U);

    // The window is still in its change, so that is given up before the window is deleted.
    EXPECT_TRUE(window->CancelRecord());
    delete window;
}

} // namespace orderlisttest
