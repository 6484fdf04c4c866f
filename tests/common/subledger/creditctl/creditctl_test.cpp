#include "common/finders/datasetfilter.h"
#include "common/shell/dbcontrols.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/creditctl.h"
#include "common/subledger/multiwindata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QAbstractButton>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QPointer>
#include <QPushButton>
#include <QScopeGuard>
#include <QTableView>
#include <QToolButton>

namespace
{

// Company CRC, customers' side, problem account 1210 (to 1290). Rows due
// before today:
//   51: debit 150; an open case;
//   56: debit 90; an open case with one action done and one planned on
//       07.06.2024.
class CreditControl : public companytest::ProgramSuite<CreditControl>
{
public:
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        commonSql(QStringLiteral("INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, "
                                 "SUUND) VALUES ('EE', '1210', '1290', 1)"));
        QStringList seed;
        for (const char *konto : { "1210", "1290" })
            seed << QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'K', 0)")
                        .arg(QLatin1String(konto));
        const QPair<int, double> rows[] = { { 51, 150 }, { 56, 90 } };
        int id = 810000;
        for (const auto &[ak, sum] : rows) {
            ++id;
            seed << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', %1, 'Partner %1')").arg(ak);
            seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, VAL_KOOD) "
                                   "VALUES (%1, %1, 0, '2024-01-01', 'EUR')")
                        .arg(id);
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, "
                "PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, KANDE_NR, "
                "RES_KUUP) VALUES (%1, %1, '1210', %2, 'EUR', 'EUR', %3, 0, %3, 0, 0, "
                "'2024-01-01', %1, '2024-02-01')")
                        .arg(id)
                        .arg(ak)
                        .arg(sum);
        }
        seed
            << QStringLiteral("INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, SUUND) "
                              "VALUES (-1, '1210', 51, 1)")
            << QStringLiteral("INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, SUUND) "
                              "VALUES (-6, '1210', 56, 1)")
            << QStringLiteral("INSERT INTO LAEKUMISTE_TEGEVUSED (LAEK_TEG_ID, LAEK_PROB_ID, PLANEERITUD_AEG, "
                              "TEOSTATUD_AEG, TEOSTAS) VALUES (-1, -6, '2024-03-01', '2024-03-02', 'X')")
            << QStringLiteral("INSERT INTO LAEKUMISTE_TEGEVUSED (LAEK_TEG_ID, LAEK_PROB_ID, PLANEERITUD_AEG) "
                              "VALUES (-2, -6, '2024-06-07')");
        addCompany({ .code = QStringLiteral("CRC"),
            .file = QStringLiteral("crc.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramSuite::SetUp());
        open(QStringLiteral("CRC"));
    }
    void TearDown() override
    {
        if (window) window->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        ProgramSuite::TearDown();
    }

    TfmKredProbVorm *start(const QString &rate = QString())
    {
        window = subledger::RunCreditControl(rate, QStringLiteral("15;30"), nullptr);
        return window.data();
    }
    // The sub-accounts of the debtor list, in its order.
    QList<int> debtors() const
    {
        QList<int> out;
        db::DataSet &t = window->Module()->tamProbleemsedPartnerid;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger();
        return out;
    }
    QString stored(const QString &sql)
    {
        db::SqlStatement q(&dm->trBaasAndmed);
        q.setSQL(sql);
        q.ExecQuery();
        QStringList rows;
        for (; !q.Eof(); q.Next())
            rows << q.AsString(0).trimmed();
        q.Close();
        return rows.join(QLatin1Char('|'));
    }
    // The current debtor moved to the sub-account, with its first case.
    void onDebtor(int allkonto)
    {
        ASSERT_TRUE(
            window->Module()->tamProbleemsedPartnerid.Locate(QStringLiteral("ALLKONTO_NR"), allkonto));
        ASSERT_TRUE(window->Module()->quProbleemid.Active());
        ASSERT_FALSE(window->Module()->quProbleemid.IsEmpty());
    }

    QPointer<TfmKredProbVorm> window;
};

} // namespace

// The command makes the finance variant's window, bound to the module with
// the credit-control options, and lists the debtors; closing the window
// frees the module.
TEST_F(CreditControl, CommandOpensTheBoundWindowAndClosingFreesTheModule)
{
    ASSERT_NE(start(), nullptr);
    EXPECT_NE(dynamic_cast<TfmKredProbFin *>(window.data()), nullptr);
    TdmOMReskMitukontot *module = window->Module();
    ASSERT_NE(module, nullptr);
    EXPECT_EQ(module->GetKredProbForm(), window.data());
    EXPECT_EQ(module->GetDirection(), 1);
    EXPECT_EQ(module->GetDebtChoice(), 3);
    EXPECT_DOUBLE_EQ(module->GetInterestRate(), 0.5);
    EXPECT_EQ(module->GetBreakPoints(), QStringLiteral("15;30"));
    EXPECT_TRUE(window->btKoik->isChecked());
    EXPECT_EQ(window->ActionChoice(), 2);
    EXPECT_EQ(debtors(), (QList<int> { 51, 56 }));
    // The finance window shows the debtor's currency.
    bool val = false;
    for (int c = 0; c < window->PartneridDBGrid->model()->columnCount(); ++c)
        if (!window->PartneridDBGrid->isColumnHidden(c)
            && window->PartneridDBGrid->model()->headerData(c, Qt::Horizontal).toString()
                == QStringLiteral("Val"))
            val = true;
    EXPECT_TRUE(val);

    QPointer<TdmOMReskMitukontot> alive(module);
    window->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
    EXPECT_TRUE(alive.isNull());
}

// A rate that is no number fails the command and leaves neither window nor
// module behind.
TEST_F(CreditControl, FailedStartFreesWhatItMade)
{
    EXPECT_ANY_THROW(start(QStringLiteral("abc")));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(window.isNull());
}

// "Teha" without a planned date asks the calendar; cancelled, every case is
// listed with "Kõik" down. A typed text that is no date sets no condition.
TEST_F(CreditControl, PlannedChoiceWithoutADate)
{
    ASSERT_NE(start(), nullptr);
    (*boxes)->answerModal([](QDialog &dialog) { dialog.reject(); });
    window->btTeha->click();
    EXPECT_TRUE(window->btKoik->isChecked());
    EXPECT_EQ(window->Module()->ProbleemiValikud.ProblemChoice, 1);
    EXPECT_EQ(debtors(), (QList<int> { 51, 56 }));

    window->EditBtn1->setText(QStringLiteral("kevad"));
    window->btTeha->click();
    EXPECT_TRUE(window->btTeha->isChecked());
    EXPECT_FALSE(window->PlanDate().isValid());
    EXPECT_EQ(debtors(), (QList<int> { 51, 56 }));

    // A date does narrow the list to the debtor with an action planned then.
    window->EditBtn1->setText(QStringLiteral("07.06.2024"));
    window->btTeha->click();
    EXPECT_EQ(window->PlanDate(), QDate(2024, 6, 7));
    EXPECT_EQ(debtors(), (QList<int> { 56 }));
}

// The done button marks a planned action done by the user today and, pressed
// again, takes both back; its caption names what it would do.
TEST_F(CreditControl, DoneButtonTogglesTheAction)
{
    ASSERT_NE(start(), nullptr);
    ASSERT_NO_FATAL_FAILURE(onDebtor(56));
    db::DataSet &actions = window->Module()->quValitudTegevused;
    ASSERT_TRUE(actions.Locate(QStringLiteral("LAEK_TEG_ID"), -2));
    EXPECT_EQ(window->Button1->text(), QStringLiteral("Tehtud"));
    window->Button1->click();
    EXPECT_EQ(actions.State(), db::DataSetState::Browse);
    EXPECT_EQ(window->Button1->text(), QStringLiteral("Tegemata"));
    const QString sql = QStringLiteral(
        "SELECT COALESCE(CAST(TEOSTATUD_AEG AS VARCHAR(10)), '-') || ':' || COALESCE(TEOSTAS, '-') "
        "FROM LAEKUMISTE_TEGEVUSED WHERE LAEK_TEG_ID = -2");
    const QString user = dm->UserCode.trimmed().isEmpty() ? QStringLiteral("-") : dm->UserCode.trimmed();
    EXPECT_EQ(stored(sql), QDate::currentDate().toString(Qt::ISODate) + QLatin1Char(':') + user);
    // The grid names the user.
    EXPECT_EQ(actions.FieldByName(QStringLiteral("TEOSTAS_NIMI"))->Text(), QStringLiteral("Eesnimi ADMIN"));

    ASSERT_TRUE(actions.Locate(QStringLiteral("LAEK_TEG_ID"), -2));
    window->Button1->click();
    EXPECT_EQ(window->Button1->text(), QStringLiteral("Tehtud"));
    EXPECT_EQ(stored(sql), QStringLiteral("-:-"));
}

// Finishing a case dates it today and keeps only its done actions.
TEST_F(CreditControl, FinishingKeepsTheDoneActions)
{
    ASSERT_NE(start(), nullptr);
    ASSERT_NO_FATAL_FAILURE(onDebtor(56));
    window->Button5->click();
    EXPECT_EQ(stored(QStringLiteral(
                  "SELECT CAST(LOPETATUD AS VARCHAR(10)) FROM LAEKUMISE_PROBLEEMID WHERE LAEK_PROB_ID = -6")),
        QDate::currentDate().toString(Qt::ISODate));
    EXPECT_EQ(stored(QStringLiteral("SELECT LAEK_TEG_ID FROM LAEKUMISTE_TEGEVUSED WHERE LAEK_PROB_ID = -6")),
        QStringLiteral("-1"));
}

// A title click sorts the debtor list and a second one turns the order;
// the click that ends a column move sorts nothing.
TEST_F(CreditControl, TitleClickSortsButAColumnMoveDoesNot)
{
    ASSERT_NE(start(), nullptr);
    QTableView *grid = window->PartneridDBGrid;
    int column = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Nr")) column = c;
    ASSERT_GE(column, 0);
    window->PartneridDBGridTitleClick(grid, column);
    EXPECT_EQ(debtors(), (QList<int> { 51, 56 }));
    window->PartneridDBGridTitleClick(grid, column);
    EXPECT_EQ(debtors(), (QList<int> { 56, 51 }));

    grid->horizontalHeader()->moveSection(0, 1);
    window->PartneridDBGridTitleClick(grid, column);
    EXPECT_EQ(debtors(), (QList<int> { 56, 51 }));
}

// The actions grid shows a database query through titles of its own; a
// title click sorts it there, a second one turns the order.
TEST_F(CreditControl, TitleClickSortsTheActions)
{
    companySql(QStringLiteral("INSERT INTO LAEKUMISTE_TEGEVUSED (LAEK_TEG_ID, LAEK_PROB_ID, PLANEERITUD_AEG) "
                              "VALUES (-7, -1, '2024-09-01')"));
    companySql(QStringLiteral("INSERT INTO LAEKUMISTE_TEGEVUSED (LAEK_TEG_ID, LAEK_PROB_ID, PLANEERITUD_AEG) "
                              "VALUES (-8, -1, '2024-08-01')"));
    InstallDataSetGridSorting();
    const auto sorting = qScopeGuard([] { RemoveDataSetGridSorting(); });
    ASSERT_NE(start(), nullptr);
    ASSERT_NO_FATAL_FAILURE(onDebtor(51));
    db::DataSet &actions = window->Module()->quValitudTegevused;
    const auto order = [&actions] {
        QList<int> out;
        for (actions.First(); !actions.Eof(); actions.Next())
            out << actions.FieldByName(QStringLiteral("LAEK_TEG_ID"))->AsInteger();
        return out;
    };
    QTableView *grid = window->DBGrid2;
    int column = -1;
    for (int c = 0; c < grid->model()->columnCount(); ++c)
        if (!grid->isColumnHidden(c)
            && grid->model()->headerData(c, Qt::Horizontal).toString() == QStringLiteral("Planeeritud"))
            column = c;
    ASSERT_GE(column, 0);
    window->PartneridDBGridTitleClick(grid, column);
    EXPECT_EQ(order(), (QList<int> { -8, -7 }));
    window->PartneridDBGridTitleClick(grid, column);
    EXPECT_EQ(order(), (QList<int> { -7, -8 }));
}
