/*
 * Takes the multi-account subledger from its filter dialog through the command to the window,
 * checking each alone and then together. The command runs the filter modally, so a test queues the
 * answer first and then calls it. The window shows a module's data sets, and closing it frees the
 * module the command made. Tests that build both on the stack turn off deletion on close and
 * unbind the module before it goes out of scope. Two global hooks, for making the module and for
 * opening an entry, are replaced by some tests and reset in the tear-down.
 */
#include "common/dbcore/maindata.h"
#include "common/desktop/entrysearch.h"
#include "common/shell/mdibaas.h"
#include "common/shell/owncontrols.h"
#include "common/shell/savecomplist.h"
#include "common/subledger/multiwin.h"
#include "common/subledger/multiwindata.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/txtexportrecorder.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QEvent>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>

namespace
{

// Company MW, sales side: partner 5 on 1210 with a claim of 100 and a
// payment of 30, partner 6 on 1220 with a claim of 40.
class MultiWin : public companytest::ProgramSuite<MultiWin>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        seed << QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1210', 'Nõuded', 0)")
             << QStringLiteral(
                    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1220', 'Muud', 0)")
             << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', 5, 'Partner 5')")
             << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1220', 6, 'Partner 6')");
        struct Row {
            const char *konto;
            int ak;
            double d, k;
            const char *kuup;
        };
        const Row entries[] = {
            { "1210", 5, 100, 0, "2024-02-10" },
            { "1210", 5, 0, 30, "2024-03-15" },
            { "1220", 6, 40, 0, "2024-04-20" },
        };
        int n = 0;
        for (const Row &r : entries) {
            // Head and line share one id, and n is also the entry number: the payment of 30 is the
            // second row, so it becomes 810002.
            const int id = 810000 + ++n;
            seed << QStringLiteral(
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_TYYP, "
                "KANDE_SELGITUS, VAL_KOOD) VALUES (%1, %2, 0, '%3', 'ARVE', 'Kanne %2', 'EUR')")
                        .arg(id)
                        .arg(n)
                        .arg(QLatin1String(r.kuup));
            // Each arg() fills the lowest marker left, in all its places, so the call order must
            // follow the numbering. %4 and %5 appear twice because the entries are in EUR and both
            // pairs of sums are equal; %6 serves as entry date and as RES_KUUP.
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, D_SUM, "
                "K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, KANDE_NR, RES_KUUP, REA_SELGITUS) "
                "VALUES (%1, %1, '%2', %3, 'EUR', %4, %5, %4, %5, 0, '%6', %7, '%6', 'Rida %7')")
                        .arg(id)
                        .arg(QLatin1String(r.konto))
                        .arg(r.ak)
                        .arg(r.d)
                        .arg(r.k)
                        .arg(QLatin1String(r.kuup))
                        .arg(n);
        }
        addCompany({ .code = QStringLiteral("MW"),
            .file = QStringLiteral("mw.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
    void SetUp() override { ASSERT_NO_FATAL_FAILURE(ProgramSuite::SetUp()); }
    void TearDown() override
    {
        // The hooks are global and hold lambdas that capture a test's locals by reference, so they
        // must not outlast the test.
        subledger::SetCreditModuleMaker(nullptr);
        desktop::SetEntryOpener(nullptr);
        ProgramSuite::TearDown();
    }

    // Runs the deletions that deleteLater() has put off, since no event loop runs between a test's
    // steps.
    static void flushDeletes() { QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete); }

    // The filter answered with the accounts, the end date, the rate and the
    // break days.
    void answerFilter(const QString &accounts, const QString &rate = QString())
    {
        // The lambda runs later, when the dialog opens, so it captures its texts by value. The
        // cast is unchecked: the next modal dialog has to be this filter.
        script().answerModal([accounts, rate](QDialog &d) {
            auto &f = static_cast<TfmOMResMituKontotFil &>(d);
            f.edP_KONTO_ALG->setText(accounts);
            f.ed_P_KUUP_LOPP->setText(QStringLiteral("31.05.2024"));
            f.edViivis->setText(rate);
            f.edMurdePaevad->setText(QStringLiteral("15,39"));
            f.accept();
        });
    }
};

// A module of the finance variant whose build fails.
class FailingModule : public TdmOMReskKredFin
{
public:
    // Throws a type other than the program's own EAppError, so the test can tell that this very
    // failure came through to the caller.
    void BuildSubledgerQueries() override { throw std::runtime_error("build failed"); }
};

// The parameter lines: empty texts and a zero rate add none; the choice
// and the sort always a line; the caption follows the side.
TEST_F(MultiWin, ParameterLinesAndCaption)
{
    // The numbers run through the choices 0 to 3 and the sorts 0 to 2; direction 1 is the sales
    // side and 0 the purchase side. In the second row 0.5, 3, 2, 0 give the rate line, "võlaga või
    // ettemaksuga", "saldo" and "Ostureskontro". Currencies come before references in the lines,
    // though not in the fields.
    struct Case {
        QString accounts, subAccounts, references, currencies;
        double rate;
        int choice, sort, direction;
        QStringList lines;
        QString caption;
    };
    const Case cases[] = {
        { {}, {}, {}, {}, 0, 0, 0, 1, { "Lõpukuupäev: 31.05.2024", "Näita: kõik", "Sorteeri: nimi" },
            "Müügireskontro" },
        { "1210;1220", "5", "A1", "EUR", 0.5, 3, 2, 0,
            { "Lõpukuupäev: 31.05.2024", "Konto(d): 1210;1220", "Allkonto(d): 5", "Valuuta(d): EUR",
                "Viited: A1", "Viivisemäär: 0.5", "Näita: ainult võlaga või ettemaksuga", "Sorteeri: saldo" },
            "Ostureskontro" },
        { "1210", {}, {}, {}, 0, 1, 1, 1,
            { "Lõpukuupäev: 31.05.2024", "Konto(d): 1210", "Näita: ainult võlaga", "Sorteeri: kood" },
            "Müügireskontro" },
        { {}, {}, {}, {}, 0, 2, 0, 1,
            { "Lõpukuupäev: 31.05.2024", "Näita: ainult ettemaksuga", "Sorteeri: nimi" }, "Müügireskontro" },
    };
    TfmOMReskMintuKontot w;
    // The window is on the stack, so it must not delete itself when closed.
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    for (const Case &c : cases) {
        TdmOMReskMitukontot m;
        // The start date is given for each case, yet no expected line mentions it.
        m.SetParams(c.accounts, c.subAccounts, QString(), c.rate, c.choice, c.sort, c.direction,
            QStringLiteral("31.05.2024"), QStringLiteral("01.01.1900"), c.references, c.currencies);
        w.SetModule(&m);
        EXPECT_EQ(w.ParamLines(), c.lines);
        EXPECT_EQ(w.windowTitle(), c.caption);
        // The module ends with this round while the window lives on, so it is unbound first; a
        // window without a module has no lines.
        w.SetModule(nullptr);
        EXPECT_TRUE(w.ParamLines().isEmpty());
    }
    EXPECT_TRUE(w.lbKaibed->font().bold());
    EXPECT_EQ(w.lbLepingud->text(), QStringLiteral("  Lepingud"));
}

// The filter: the start date and the "to" edits hidden, four choices, the
// rate and the break days checked; the end date is no period end and the
// accounts may name a setup parameter.
TEST_F(MultiWin, FilterControlsAndChecks)
{
    TfmOMResMituKontotFil f(nullptr, subledger::kMultiAccountSalesKey);
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Reskontra"));
    for (QWidget *hidden : std::initializer_list<QWidget *> { f.edP_KUUP_ALG, f.edP_KONTO_LOPP,
             f.ed_P_AK_LOPP, f.ed_P_VAL_KUNI, f.ed_P_ARVE_LOPP, f.cbArvedEraldi, f.cbLepingudEraldi })
        EXPECT_FALSE(hidden->isVisibleTo(&f)) << hidden->objectName().toStdString();
    EXPECT_TRUE(f.cbValEraldi->isVisibleTo(&f));
    EXPECT_FALSE(f.cbValEraldi->isChecked());
    QStringList items;
    // Direct children alone, in the order they were added, which makes the comparison check the
    // order of the choices too.
    for (QRadioButton *b : f.rgValik->findChildren<QRadioButton *>(Qt::FindDirectChildrenOnly))
        items << b->text();
    EXPECT_EQ(items, (QStringList { "Kõik", "Maksmata", "Ettemaksud", "Võlg v. ettemaks" }));
    EXPECT_FALSE(f.AlgKuupRequired());
    const TSaveCompInfo *end = f.SaveCompList->FindControl(f.ed_P_KUUP_LOPP);
    ASSERT_TRUE(end);
    EXPECT_EQ(end->Role, 0);
    EXPECT_EQ(f.SaveCompList->FindControl(f.edP_KONTO_ALG)->Kind, 2);
    EXPECT_EQ(f.SaveCompList->FindControl(f.edViivis)->Key, QStringLiteral("VIIVIS"));
    EXPECT_EQ(f.SaveCompList->FindControl(f.edMurdePaevad)->Key, QStringLiteral("MURDEPAEVAD"));

    struct Case {
        const char *rate, *days;
        bool ok;
    };
    // The comma is the decimal sign in the rate but the separator in the days: "0,5" is one
    // number, "15,39" two. Empty texts pass, since neither is required.
    for (const Case &c : { Case { "", "", true }, Case { "0,5", "15,39", true }, Case { "x", "", false },
             Case { "", "15,a", false } }) {
        // The same account passes in the first case, so a refusal further on comes from the rate
        // or the days.
        f.edP_KONTO_ALG->setText(QStringLiteral("1210"));
        f.edViivis->setText(QLatin1String(c.rate));
        f.edMurdePaevad->setText(QLatin1String(c.days));
        QStringList messages;
        EXPECT_EQ(f.CheckParams(messages), c.ok) << c.rate << " " << c.days;
    }
    f.edViivis->setText(QStringLiteral("0,5"));
    EXPECT_DOUBLE_EQ(f.Viivis(), 0.5);
}

// The command: the filter's values reach the finance module, its window
// shows the partners; closing the window frees the module.
TEST_F(MultiWin, CommandOpensTheWindowAndClosingFreesTheModule)
{
    QCheckBox save, separate;
    answerFilter(QStringLiteral("1210;1220"), QStringLiteral("0,5"));
    QPointer<TfmOMReskMintuKontot> w = subledger::RunMultiAccountSubledger(1, &save, &separate, nullptr);
    ASSERT_TRUE(w);
    QPointer<TdmOMReskMitukontot> m = w->Module();
    ASSERT_TRUE(m);
    EXPECT_TRUE(qobject_cast<TdmOMReskKredFin *>(m.data()));
    EXPECT_EQ(m->GetCurrentReskontraVorm(), w.data());
    EXPECT_EQ(m->GetDirection(), 1);
    // The filter hides its start date, and the module gets this early date in its place.
    EXPECT_EQ(m->GetStartDate(), QStringLiteral("01.01.1900"));
    EXPECT_EQ(m->GetEndDate(), QStringLiteral("31.05.2024"));
    EXPECT_DOUBLE_EQ(m->GetInterestRate(), 0.5);
    EXPECT_EQ(m->GetBreakPoints(), QStringLiteral("15,39"));
    EXPECT_EQ(w->windowTitle(), QStringLiteral("Müügireskontro"));
    EXPECT_EQ(w->LinkCommand, QStringLiteral("MYYGIRESK_MITUKONTOT"));
    // The saved key keeps the rate as typed, with a comma, while the module holds the number 0.5.
    EXPECT_TRUE(w->GetTsKeys().contains(QStringLiteral("VIIVIS=0,5")));
    // Partners 5 and 6; counted in the data set and again in the grid's model, to show that the
    // window is really bound to it.
    EXPECT_EQ(m->mdPais.RecordCount(), 2);
    EXPECT_EQ(w->DBGrid1->model()->rowCount(), 2);
    // Only the listed partner columns show, under the window's titles.
    QStringList shown;
    QHeaderView *header = w->DBGrid1->horizontalHeader();
    // Goes by position on screen and maps each to its model column, so the titles come out in the
    // order the user sees.
    for (int visual = 0; visual < header->count(); ++visual) {
        const int column = header->logicalIndex(visual);
        if (!w->DBGrid1->isColumnHidden(column))
            shown << w->DBGrid1->model()->headerData(column, Qt::Horizontal).toString();
    }
    EXPECT_EQ(shown, (QStringList { "Kood", "Nimi", "Val", "Algsaldo", "Küsitud", "Makstud", "Lõppsaldo" }));

    w->close();
    // The close just schedules the deletions; both pointers turn null once these are carried out.
    flushDeletes();
    EXPECT_TRUE(w.isNull());
    EXPECT_TRUE(m.isNull());

    // Cancelled: nothing is made.
    script().answerModal(ui::mrCancel);
    EXPECT_EQ(subledger::RunMultiAccountSubledger(0, &save, &separate, nullptr), nullptr);
}

// A build that fails frees the module and reaches the caller; no window.
TEST_F(MultiWin, FailedBuildFreesTheModule)
{
    QPointer<TdmOMReskKredFin> made;
    // The hook hands the module to the command and keeps a QPointer on it, which turns null when
    // the module is destroyed without owning it.
    subledger::SetCreditModuleMaker([&made] {
        made = new FailingModule;
        return made.data();
    });
    QCheckBox save, separate;
    answerFilter(QStringLiteral("1210"));
    EXPECT_THROW(subledger::RunMultiAccountSubledger(0, &save, &separate, nullptr), std::runtime_error);
    flushDeletes();
    // A null pointer would also fit a maker that never ran, but the exception above can come from
    // nowhere else than the module it made.
    EXPECT_TRUE(made.isNull());
}

// A movement opens its entry only with a HEAD_ID other than 0.
TEST_F(MultiWin, OpenEntryOfAMovement)
{
    QList<int> opened;
    desktop::SetEntryOpener([&opened](int headId) { opened << headId; });
    TdmOMReskMitukontot m;
    TfmOMReskMintuKontot w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.SetModule(&m);
    // With no current row there is nothing to open; the check that the list is empty further down
    // covers this call as well as the row with 0.
    w.DBGrid4DblClick(); // no rows
    for (int id : { 0, 810002 }) {
        m.mdReskLiikumised.Append();
        m.mdReskLiikumised.FieldByName(QStringLiteral("HEAD_ID"))->setAsInteger(id);
        m.mdReskLiikumised.Post();
    }
    // Appending leaves the cursor on the last row, so it has to go back to the one with HEAD_ID 0.
    m.mdReskLiikumised.First();
    w.DBGrid4DblClick();
    EXPECT_TRUE(opened.isEmpty());
    m.mdReskLiikumised.Next();
    // The menu action works on the current row, as the double click does; the list then holds one
    // id, so nothing was opened earlier.
    w.Avakanne1->trigger();
    EXPECT_EQ(opened, QList<int> { 810002 });
    w.SetModule(nullptr);
}

// The text export: the customer summary alone when it has the focus, else
// the movements, accounts and contracts; the partners always last.
TEST_F(MultiWin, ExportFollowsTheFocusedGrid)
{
    TdmOMReskMitukontot m;
    TfmOMReskMintuKontot w;
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.SetModule(&m);
    // A widget in a hidden window does not get the focus until the window is shown, and the export
    // depends on the focus.
    w.show();
    const auto exported = [&w] {
        testsupport::TxtExportRecorder exporter;
        EXPECT_TRUE(w.PrepareExport(exporter));
        QList<db::DataSet *> sets;
        for (int i = 0; i < exporter.DataSetCount(); ++i)
            sets << exporter.DataSetAt(i);
        // The pointers are to the module's own data sets, so they stay valid after the recorder is
        // gone and can be compared by address, order included.
        return sets;
    };
    w.DBGrid4->setFocus();
    EXPECT_EQ(
        exported(), (QList<db::DataSet *> { &m.mdReskLiikumised, &m.quKontod, &m.quLepingud, &m.mdPais }));
    // Moving the focus is the sole change between the two exports, so the shorter list follows
    // from it.
    w.DBGrid5->setFocus();
    EXPECT_EQ(exported(), (QList<db::DataSet *> { &m.mdKoond, &m.mdPais }));
    w.SetModule(nullptr);
}

} // namespace
