/*
 * Drives the period lock window as a user would, typing into grid cells, moving between rows and
 * pressing its buttons, and then reads the databases to see what was kept. A lock typed into a row
 * is saved when the current row changes or OK is pressed. It is stored in FIR_LUKK of the common
 * database, with a copy in PERIOODI_LUKK of the company database. Tests compare the cell, the
 * stored row, the copy and the module's cached dates, since a refused save must leave them in
 * agreement. Message boxes are scripted, so an answer has to be queued before the step that opens
 * the box.
 */
#include "common/dbcore/maindata.h"
#include "common/registers/periodlocks.h"
#include "common/shell/datekeywords.h"
#include "common/shell/owncontrols.h"
#include "common/shell/smalldialogs.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/rtl/formatsettings.h"
#include "platform/rtl/scopeguard.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QHeaderView>
#include <QPushButton>
#include <QTableView>

#include <memory>

namespace
{

// Companies of one installation: PLA uses the warehouse (with the management
// module) and payroll, PLB no add-on module, PLW a warehouse with a web
// shop. The locks are removed before every test.
class PeriodLockWindow : public companytest::CompanySuite<PeriodLockWindow>
{
public:
    static void makeCompanies()
    {
        const QString none = QStringLiteral(
            "KASUTA_LADU = 0, KASUTA_PALK = 0, KASUTA_POHIVARA = 0, KASUTA_JUHT = 0, KASUTA_LIISINGUT = 0");
        // These settings give PLA three rows in the window: finance as module 0, the warehouse as
        // 1 and payroll as 2. The tests rely on row and module number being the same here.
        addCompany({ .code = QStringLiteral("PLA"),
            .file = QStringLiteral("pla.fdb"),
            .row = QStringLiteral("KASUTA_LADU = 1, KASUTA_PALK = 1, KASUTA_POHIVARA = 0, KASUTA_JUHT = 1, "
                                  "KASUTA_LIISINGUT = 0") });
        addCompany({ .code = QStringLiteral("PLB"), .file = QStringLiteral("plb.fdb"), .row = none });
        addCompany({ .code = QStringLiteral("PLW"),
            .file = QStringLiteral("plw.fdb"),
            .row = QStringLiteral("KASUTA_LADU = 1, KASUTA_PALK = 0, KASUTA_POHIVARA = 0, KASUTA_JUHT = 0, "
                                  "KASUTA_LIISINGUT = 0, WSHOP_APIKEY = 'key'") });
    }

protected:
    void SetUp() override
    {
        // Problems reported by the scripted boxes become ordinary test failures, so the test runs
        // on and shows its other results.
        boxes->setStrict(true);
        boxes->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        // The typed dates are in this form, such as 31.12.2020. The settings are global, and the
        // guard held in formats puts the old ones back.
        rtl::formatSettings().ShortDateFormat = QStringLiteral("dd.mm.yyyy");
        rtl::formatSettings().DateSeparator = QLatin1Char('.');
        // Cleared before the base SetUp, so whatever that loads finds no lock left by an earlier
        // test.
        commonSql(QStringLiteral("DELETE FROM FIR_LUKK"));
        companytest::CompanySuite<PeriodLockWindow>::SetUp();
    }
    void TearDown() override
    {
        companytest::CompanySuite<PeriodLockWindow>::TearDown();
        // An answer left over means that an expected box never appeared, which the checks in the
        // test itself may not notice.
        EXPECT_EQ(boxes->pendingAnswers(), 0U) << "answers left unused";
    }

    // The window gets a plain pointer to the data module and does not own it, so it has to be
    // destroyed first.
    std::unique_ptr<TfmFirPerLukust> window() { return std::make_unique<TfmFirPerLukust>(nullptr, dm.get()); }
    static void lock(const char *company, int module, const char *date, const char *explanation = nullptr)
    {
        // Writes the row directly, past the window's rules, to set up a lock that already exists.
        // Without an explanation the column gets NULL and not an empty string.
        commonSql(QStringLiteral("INSERT INTO FIR_LUKK (FIR_KOOD, MOODULI_ID, LUKUS_KUNI, SELGITUS) "
                                 "VALUES ('%1', %2, '%3', %4)")
                      .arg(QLatin1String(company))
                      .arg(module)
                      .arg(QLatin1String(date))
                      .arg(explanation ? QStringLiteral("'%1'").arg(QLatin1String(explanation))
                                       : QStringLiteral("NULL")));
    }
    // The lock and explanation stored for the module: "date|explanation".
    QString stored(int module) const
    {
        const QList<QVariantList> found = testsupport::selectRows(dm->dbMainData,
            QStringLiteral(
                "select LUKUS_KUNI, SELGITUS from FIR_LUKK where FIR_KOOD = '%1' and MOODULI_ID = %2")
                .arg(dm->CompanyCode.trimmed())
                .arg(module));
        // No row gives "none", while a row without a date gives an empty part before the bar, as
        // in "|laoseis". The two cases mean different things to the tests.
        if (found.isEmpty()) return QStringLiteral("none");
        return found[0][0].toDate().toString(Qt::ISODate) + QLatin1Char('|') + found[0][1].toString();
    }
    // The company database's own copy of the module's lock: its date, empty
    // for none.
    QString copy(int module) const
    {
        // Reads committed rows, so a copy still pending in an open transaction does not count.
        return companytest::firstValue(
            companytest::committedRows(*dm,
                QStringLiteral("select LUKUS_KUNI from PERIOODI_LUKK where MOODULI_ID = %1").arg(module)))
            .toDate()
            .toString(Qt::ISODate);
    }
    static int column(TfmFirPerLukust &form, const char *field)
    {
        // Finds the column by field name, so the tests do not depend on the order of the grid's
        // columns.
        for (int c = 0; c < form.DBGrid1Model->columnCount(); ++c)
            if (form.DBGrid1Model->fieldOfColumn(c)->FieldName() == QLatin1String(field)) return c;
        ADD_FAILURE() << "no column " << field;
        return -1;
    }
    // Types into the cell as the grid's editor hands it over.
    static bool type(TfmFirPerLukust &form, int row, const char *field, const char *text)
    {
        const QModelIndex index = form.DBGrid1Model->index(row, column(form, field));
        // Making the cell current first matters: coming from another edited row, this step saves
        // that row before the new text is set. The result tells only whether the cell took the
        // text, not whether it was stored.
        form.DBGrid1->setCurrentIndex(index);
        return form.DBGrid1Model->setData(index, QString::fromUtf8(text), Qt::EditRole);
    }
    static void goToRow(TfmFirPerLukust &form, int row)
    {
        // Leaving an edited row is what saves it, so tests use this to save without pressing OK.
        form.DBGrid1->setCurrentIndex(form.DBGrid1Model->index(row, 0));
    }
    static QStringList texts(TfmFirPerLukust &form, const char *field)
    {
        QStringList result;
        // This is the field's index in the dataset and not a grid column. The texts are those
        // shown to the user, so module 0 reads FINANTS.
        const int index = form.quFirLukk.FieldByName(QLatin1String(field))->Index();
        for (int row = 0; row < form.quFirLukk.RecordCount(); ++row)
            result << form.quFirLukk.textAt(row, index);
        return result;
    }

    ui::ScriptedScope boxes;
    rtl::FormatSettingsGuard formats;
};

const QString Rights = QStringLiteral("Kasutajaõigused puuduvad!");
const QString AddOnsFirst = QStringLiteral("Lisamoodulid tuleb lukustada enne põhimoodulit");
const QString NeedsExplanation = QStringLiteral("Lukukuupäeva tagasisuunas nihutamisel on vajalik selgitus");

} // namespace

TEST_F(PeriodLockWindow, OneRowPerModuleTheCompanyUses)
{
    {
        // Set on the module directly, since the company's row has leasing switched off. Both flags
        // add to the title of the warehouse row and make no rows of their own.
        dm->UsesManagementModule = true;
        dm->UsesLeasing = true;
        auto form = window();
        EXPECT_EQ(form->windowTitle(), QStringLiteral("Perioodide lukustamine"));
        EXPECT_TRUE(form->btMuuda->isHidden());
        EXPECT_FALSE(form->btMuuda->isEnabled());
        QStringList titles;
        for (int c = 0; c < form->DBGrid1Model->columnCount(); ++c)
            titles << form->DBGrid1Model->headerData(c, Qt::Horizontal).toString();
        EXPECT_EQ(titles, (QStringList { "Moodul", "LukusKuni", "Selgitus", "Lukustaja", "LukustamAeg" }));
        EXPECT_EQ(texts(*form, "MOODULI_ID"), (QStringList { "FINANTS", "Ladu, Juht, Liising", "Palk" }));
        // Rows are only changed: an insert adds none.
        EXPECT_THROW(form->quFirLukk.Append(), db::Abort);
        // The refused insert must leave the three module rows as they were. The block then ends,
        // so this window is gone before another company is opened.
        EXPECT_EQ(form->quFirLukk.RecordCount(), 3);
    }
    open(QStringLiteral("PLB"));
    auto form = window();
    EXPECT_EQ(texts(*form, "MOODULI_ID"), QStringList { "FINANTS" });
    // With no add-on module the finance lock is free.
    EXPECT_TRUE(type(*form, 0, "LUKUS_KUNI", "31.12.2020"));
    form->btOk->click();
    EXPECT_EQ(form->result(), ui::mrOk);
    EXPECT_EQ(stored(0), QStringLiteral("2020-12-31|"));
    // OK also refreshes the module's cached lock dates, so the new lock counts without signing in
    // again.
    EXPECT_EQ(dm->ModuleLockDates[0], QDate(2020, 12, 31));
}

TEST_F(PeriodLockWindow, FinanceLockNeverPassesAnAddOnLock)
{
    auto form = window();
    // The warehouse has no lock yet: finance cannot be locked at all.
    boxes->answer(ui::mrOk);
    EXPECT_FALSE(type(*form, 0, "LUKUS_KUNI", "31.12.2020"));
    EXPECT_EQ(boxes->last().text, AddOnsFirst);
    // Drops what the refused entry left in the finance row, so moving on does not try to save it.
    form->quFirLukk.Cancel();

    EXPECT_TRUE(type(*form, 1, "LUKUS_KUNI", "31.01.2021"));
    EXPECT_TRUE(type(*form, 2, "LUKUS_KUNI", "31.12.2020")); // moving on saves the warehouse row
    // Moving away saves the payroll row, just as typing into payroll saved the warehouse row.
    goToRow(*form, 0);
    EXPECT_EQ(stored(1), QStringLiteral("2021-01-31|"));
    EXPECT_EQ(stored(2), QStringLiteral("2020-12-31|"));
    // Of 31.01.2021 for the warehouse and 31.12.2020 for payroll, the earlier one is the limit for
    // finance.
    EXPECT_EQ(form->EarliestAddOnLockDate, QDate(2020, 12, 31));

    // One day past the limit is refused, and the limit itself is accepted below.
    boxes->answer(ui::mrOk);
    EXPECT_FALSE(type(*form, 0, "LUKUS_KUNI", "1.1.2021"));
    EXPECT_EQ(boxes->last().text, AddOnsFirst);
    EXPECT_TRUE(type(*form, 0, "LUKUS_KUNI", "31.12.2020")); // the earliest add-on lock itself
    // Saving the finance row sets MainLockDate, which the check on the add-on rows below depends
    // on.
    goToRow(*form, 2);
    EXPECT_EQ(stored(0), QStringLiteral("2020-12-31|"));
    EXPECT_EQ(form->MainLockDate, QDate(2020, 12, 31));
    // Who and when come back from the database.
    EXPECT_FALSE(texts(*form, "MADE_BY")[0].trimmed().isEmpty());
    EXPECT_FALSE(texts(*form, "MADE")[0].isEmpty());

    // No add-on module goes before the finance lock.
    boxes->answer(ui::mrOk);
    // Payroll would go back to 30.11.2020, before the finance lock of 31.12.2020. The rule
    // therefore holds from both sides.
    EXPECT_FALSE(type(*form, 2, "LUKUS_KUNI", "30.11.2020"));
    EXPECT_EQ(boxes->last().text, QStringLiteral("Põhimoodul on juba lukus kuni '31.12.2020'"));
    // A text that is no date leaves the cell as it was.
    boxes->answer(ui::mrOk);
    EXPECT_FALSE(type(*form, 2, "LUKUS_KUNI", "x"));
    EXPECT_EQ(texts(*form, "LUKUS_KUNI")[2], QStringLiteral("31.12.2020"));
    form->btCancel->click();
    EXPECT_EQ(form->result(), ui::mrCancel);
    EXPECT_EQ(stored(2), QStringLiteral("2020-12-31|"));
}

TEST_F(PeriodLockWindow, MovingALockBackNeedsAnExplanation)
{
    open(QStringLiteral("PLB"));
    // Inserted before the window is made, so that it opens with the lock and its explanation in
    // place.
    lock("PLB", 0, "2020-12-31", "aasta");
    auto form = window();
    // A later date drops the explanation of the old lock; back again, the
    // lock needs a new one.
    EXPECT_TRUE(type(*form, 0, "LUKUS_KUNI", "31.01.2021"));
    EXPECT_TRUE(form->quFirLukk.FieldByName(QStringLiteral("SELGITUS"))->IsNull());
    // The cell accepts the earlier date, because the explanation is asked for only when the row is
    // saved.
    EXPECT_TRUE(type(*form, 0, "LUKUS_KUNI", "30.11.2020"));
    boxes->answer(ui::mrOk);
    form->btOk->click();
    EXPECT_EQ(boxes->last().text, NeedsExplanation);
    // The window stays open with the row still in edit and the cursor in the explanation cell, so
    // the user can go on from there. The stored lock is untouched.
    EXPECT_NE(form->result(), ui::mrOk);
    EXPECT_TRUE(form->quFirLukk.Editing());
    EXPECT_EQ(form->DBGrid1->currentIndex().column(), column(*form, "SELGITUS"));
    EXPECT_EQ(stored(0), QStringLiteral("2020-12-31|aasta"));

    EXPECT_TRUE(type(*form, 0, "SELGITUS", "parandus"));
    form->btOk->click();
    EXPECT_EQ(form->result(), ui::mrOk);
    // The explanation was the only thing missing: the date typed before the refusal is saved with
    // it.
    EXPECT_EQ(stored(0), QStringLiteral("2020-11-30|parandus"));
    EXPECT_EQ(dm->ModuleLockDates[0], QDate(2020, 11, 30));
    // The company database's triggers hold the same date.
    EXPECT_EQ(copy(0), QStringLiteral("2020-11-30"));
}

TEST_F(PeriodLockWindow, ALockTheCompanyDatabaseRefusesIsSavedNowhere)
{
    // Opened once with its rights, so that the copy is brought up to no lock.
    open(QStringLiteral("PLB"));
    companySql(QStringLiteral("REVOKE EXECUTE ON PROCEDURE PERIOODI_LUKK_INS_UPD FROM ROLE ADMINN"),
        QStringLiteral("plb.fdb"));
    // The suite's tests share the company database, so the right is given back on leaving the
    // test, even when a check returns early.
    const auto regrant = rtl::onScopeExit([] {
        companySql(QStringLiteral("GRANT EXECUTE ON PROCEDURE PERIOODI_LUKK_INS_UPD TO ROLE ADMINN"),
            QStringLiteral("plb.fdb"));
    });
    open(QStringLiteral("PLB"));
    auto form = window();
    EXPECT_TRUE(type(*form, 0, "LUKUS_KUNI", "30.11.2020"));
    boxes->answer(ui::mrOk);
    form->btOk->click();
    EXPECT_NE(form->result(), ui::mrOk);
    EXPECT_TRUE(boxes->last().text.startsWith(QStringLiteral("Lukustuskuupäeva salvestamine ebaõnnestus:\n")))
        << boxes->last().text.toStdString();
    // The lock is written to two databases, and a refusal by the company's must undo the common
    // one too. Otherwise the two would disagree on what is locked.
    EXPECT_EQ(stored(0), QStringLiteral("none"));
    EXPECT_EQ(copy(0), QString());
    // The cell goes back to empty as well, so the screen does not show a lock that was not saved.
    EXPECT_EQ(texts(*form, "LUKUS_KUNI")[0], QString());
}

TEST_F(PeriodLockWindow, OnlyTheAdministratorsMoveALock)
{
    open(QStringLiteral("PLB"));
    // Only the company role decides: being the manager or having the administrator flag does not
    // help. The padded user code in the second case checks that a match with the manager gives no
    // right either.
    const struct {
        const char *role, *user, *manager;
        bool admin, allowed;
    } cases[] = {
        { "ADMINN", "RAAMAT", "", false, true },
        { "ACCOUNTANT", "RAAMAT    ", "RAAMAT", false, false }, // the company's manager
        { "ACCOUNTANT", "RAAMAT", "", true, false }, // an administrator user
        { "ACCOUNTANT", "RAAMAT", "JUHT", false, false },
    };
    int day = 1;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.role);
        dm->CompanyRole = QString::fromLatin1(c.role);
        dm->UserCode = QString::fromLatin1(c.user);
        dm->CompanyManager = QString::fromLatin1(c.manager);
        dm->UserIsAdmin = c.admin;
        auto form = window();
        // Each case types its own day, from 1.12.2020 to 4.12.2020, so the stored date at the end
        // tells which case was saved.
        const QString date = QStringLiteral("%1.12.2020").arg(day++);
        // Queued only where a box is expected, since TearDown reports an unused answer.
        if (!c.allowed) boxes->answer(ui::mrOk);
        EXPECT_EQ(type(*form, 0, "LUKUS_KUNI", date.toUtf8().constData()), c.allowed);
        if (!c.allowed) {
            EXPECT_EQ(boxes->last().text, Rights);
            EXPECT_FALSE(form->quFirLukk.Editing());
            boxes->answer(ui::mrOk);
            EXPECT_FALSE(type(*form, 0, "SELGITUS", "x"));
        }
        form->btOk->click();
        // A refused edit leaves nothing to save, so OK still closes the window.
        EXPECT_EQ(form->result(), ui::mrOk);
    }
    // The first case alone was allowed, so its date remains.
    EXPECT_EQ(stored(0), QStringLiteral("2020-12-01|"));
}

TEST_F(PeriodLockWindow, AnUnreadableStoredLockStopsTheEdit)
{
    open(QStringLiteral("PLB"));
    lock("PLB", 0, "2020-12-31");
    auto form = window();
    // An open transaction would go on with its old parameters. It is ended so that the next one
    // has to start with the unknown parameter set below, which makes it fail.
    if (dm->trDefault.InTransaction()) dm->trDefault.Commit();
    const QStringList params = dm->trDefault.Params;
    dm->trDefault.Params = QStringList { QStringLiteral("no_such_parameter") };
    boxes->answer(ui::mrOk);
    EXPECT_FALSE(type(*form, 0, "LUKUS_KUNI", "30.11.2020"));
    EXPECT_EQ(boxes->last().title, QStringLiteral("Viga"));
    EXPECT_TRUE(boxes->last().text.contains(QLatin1String("no_such_parameter")))
        << boxes->last().text.toStdString();
    // When the stored lock cannot be read there is nothing to compare the new date with, so the
    // edit must not begin.
    EXPECT_FALSE(form->quFirLukk.Editing());
    // Put back before the module is used again, or later transactions would fail in the same way.
    dm->trDefault.Params = params;
    EXPECT_EQ(stored(0), QStringLiteral("2020-12-31|"));
}

TEST_F(PeriodLockWindow, CalendarProposesTheEndOfLastMonth)
{
    open(QStringLiteral("PLB"));
    // With today fixed at 15.03.2021 the end of last month is 28.02.2021, whatever day the test is
    // run.
    TodayOverride today(QDate(2021, 3, 15));
    auto form = window();
    form->show();
    // The lock date's cell has the calendar button.
    const QModelIndex lockCell = form->DBGrid1Model->index(0, column(*form, "LUKUS_KUNI"));
    form->DBGrid1->setCurrentIndex(lockCell);
    form->DBGrid1->edit(lockCell);
    // The button belongs to the cell's editor, which exists only while the cell is being edited.
    auto *editor = qobject_cast<TEditBtn *>(form->DBGrid1->indexWidget(lockCell));
    ASSERT_NE(editor, nullptr);
    // The handler is queued before the click because the dialog is modal, and the click does not
    // return until the dialog is closed.
    boxes->answerModal([](QDialog &dialog) {
        auto &calendar = dynamic_cast<TdlgCalendar &>(dialog);
        EXPECT_EQ(calendar.ShownDate(), QDate(2021, 2, 28));
        calendar.btOk->click();
    });
    editor->ClickButton();
    // The chosen date is already in the row here, but it is stored only by OK.
    EXPECT_EQ(form->quFirLukk.FieldByName(QStringLiteral("LUKUS_KUNI"))->AsDate(), QDate(2021, 2, 28));
    form->btOk->click();
    EXPECT_EQ(stored(0), QStringLiteral("2021-02-28|"));

    // A row with a lock opens the calendar on it; Cancel changes nothing.
    auto again = window();
    boxes->answerModal([](QDialog &dialog) {
        EXPECT_EQ(dynamic_cast<TdlgCalendar &>(dialog).ShownDate(), QDate(2021, 2, 28));
        dialog.reject();
    });
    again->DBGrid1EditButtonClick();
    EXPECT_FALSE(again->quFirLukk.Editing());
}

TEST_F(PeriodLockWindow, CancelKeepsTheRowsSavedBefore)
{
    auto form = window();
    EXPECT_TRUE(type(*form, 1, "LUKUS_KUNI", "31.03.2021"));
    // Saves the warehouse row at once, while the payroll row typed next is still unsaved when
    // Cancel is pressed.
    goToRow(*form, 2);
    EXPECT_TRUE(type(*form, 2, "LUKUS_KUNI", "31.03.2021"));
    form->btCancel->click();
    EXPECT_EQ(stored(1), QStringLiteral("2021-03-31|"));
    // The warehouse lock is in the database, yet the cached date stays empty.
    EXPECT_EQ(stored(2), QStringLiteral("none"));
    // The cache is reloaded only by OK.
    EXPECT_FALSE(dm->ModuleLockDates[1].isValid());
}

TEST_F(PeriodLockWindow, WarehouseLockOfAWebShopRecalculatesTheBalances)
{
    open(QStringLiteral("PLW"));
    dm->WebShopEnabled = true;
    // Counts committed rows only, so the result shows what the save really left behind.
    const auto balances = [this] {
        return companytest::firstValue(
            companytest::committedRows(*dm, QStringLiteral("select count(*) from STOCK_BALANCE")))
            .toInt();
    };
    // One balance row is put in by hand so that its removal can be seen as the count goes from 1
    // to 0.
    companySql(QStringLiteral("INSERT INTO STOCK_BALANCE (OMA_LADU_ID, KOGUS) VALUES (1, 1)"),
        QStringLiteral("plw.fdb"));
    ASSERT_EQ(balances(), 1);

    // A warehouse row saved without a lock date drops the balances.
    auto form = window();
    EXPECT_TRUE(type(*form, 1, "SELGITUS", "laoseis"));
    goToRow(*form, 0);
    // The row exists with an explanation and no date, which is why the text starts with the bar.
    EXPECT_EQ(stored(1), QStringLiteral("|laoseis"));
    EXPECT_EQ(balances(), 0);

    // A refused recalculation leaves the stored lock, on the screen too.
    companySql(
        QStringLiteral("CREATE OR ALTER PROCEDURE CALC_STOCK_BALANCE (KUUPAEV DATE, OMA_LADU_ID INTEGER) "
                       "AS BEGIN EXCEPTION E_FINANTS 'Laoseis katki'; END"),
        QStringLiteral("plw.fdb"));
    // The cell takes the date, since the recalculation runs only when the row is saved. The
    // procedure replaced above now raises an exception on each call.
    EXPECT_TRUE(type(*form, 1, "LUKUS_KUNI", "31.03.2021"));
    boxes->answer(ui::mrOk);
    // Leaving the row starts the save and with it the failing recalculation, whose error text is
    // shown in the box.
    goToRow(*form, 0);
    EXPECT_EQ(boxes->last().title, QStringLiteral("Laojääkide saldode arvutus"));
    EXPECT_TRUE(boxes->last().text.contains(QLatin1String("Laoseis katki")));
    // The earlier row is back as it was, and neither the screen nor the company's copy keeps the
    // refused date.
    EXPECT_EQ(stored(1), QStringLiteral("|laoseis"));
    EXPECT_EQ(texts(*form, "LUKUS_KUNI")[1], QString());
    EXPECT_FALSE(form->quFirLukk.Editing());
    EXPECT_EQ(copy(1), QString());
}
