/*
 * Checks the credit control window and its module for a company with leasing contracts: the debtor
 * list, the debt handler filter, the contract list and the making, saving and deleting of memos.
 * The fixture seeds one company, opens it before a test and starts the window with a QMdiArea, in
 * which the memo windows appear. Tests move the current row of the shared debtor table, and the
 * module's contract and memo queries follow it, so a test places the cursor on a debtor before it
 * reads them or presses a button. Message boxes go through a scripted UI service that supplies
 * answers and keeps the texts shown.
 */
#include "common/dbcore/maindata.h"
#include "common/shell/datasetfun.h"
#include "common/shell/dbcontrols.h"
#include "common/subledger/creditctl.h"
#include "common/subledger/kredliis.h"
#include "common/subledger/memodata.h"
#include "common/subledger/memowin.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>

namespace
{

// A company with leasing contracts, customers' side, problem account 1210
// (to 1290), loan balances on 1710. Debtors:
// - 51 (partner 951, cooperation partner 970): contract 701 of a kind with
//   debt handler 901 after 30 days, 100 due 2024-01-01, loan balance 4000;
//   contract 702, cancelled, 50 due 2024-03-01. Its case has a comment, a
//   done and a planned action.
// - 56 (partner 956): 90 due 2024-02-01 without a contract; its case is
//   finished.
// - 58 (partner 958): contract 703 with 100 due, and 130 paid without a
//   contract: a negative balance although one contract is in debt. Its case
//   was never started.
class LeasingCreditControl : public companytest::ProgramSuite<LeasingCreditControl>
{
public:
    // Rows for the common tables are written at once through commonSql; rows of the company are
    // collected in seed and handed to addCompany at the end. The list puts a row ahead of those
    // that refer to it, such as KANDE_HEAD before KANDE_READ, and new rows should keep to that.
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        commonSql(QStringLiteral("INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, "
                                 "SUUND) VALUES ('EE', '1210', '1290', 1)"));
        QStringList seed;
        for (const char *konto : { "1210", "1290", "1710" })
            seed << QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'K', 0)")
                        .arg(QLatin1String(konto));
        // Counts down as the parameters are added, so the four of them take the ids -80 to -83 and
        // do not collide.
        int param = -80;
        // These values tie the other rows together: 1710 is the account the loan balance is read
        // from, 1210 the debt account, and INK must equal both the code of the partner group and
        // the PART_G_KOOD of partner 970.
        for (const auto &[name, value] : { std::pair { "LEPINGUJAAGID", "1710" },
                 std::pair { "VOLAKONTOD_YLE_AJA", "1210" }, std::pair { "VOLAKONTOD_ARVE_ESITATUD", "1210" },
                 std::pair { "INKASSO_PARTNERI_GRUPP", "INK" } })
            seed << QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES "
                                   "(%1, '%2', '%3')")
                        .arg(param--)
                        .arg(QLatin1String(name), QLatin1String(value));
        // 900 becomes the agent of the three debtors, and 901 the debt handler named by the
        // contract kind. They are kept apart so that a mix-up of the two roles would show in the
        // handler columns.
        seed << QStringLiteral("INSERT INTO PART_GRUPP (PART_G_KOOD, PART_G_NIMI) VALUES ('INK', 'Inkasso')")
             << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP) "
                               "VALUES (900, 'Haldur', 'EE', 2, 1)")
             << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP) "
                               "VALUES (901, 'Menetleja', 'EE', 2, 1)")
             << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP, "
                               "PART_G_KOOD) VALUES (970, 'Kogur', 'EE', 1, 0, 'INK')");
        // The subaccount is the partner's id less 900, so 951 gets 51 and 958 gets 58. The tests
        // find a debtor by this subaccount, not by the partner id.
        for (int p : { 951, 956, 958 })
            seed << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, TYYP_KOOD, ISIKU_TYYP, "
                                   "AGENT_ID) VALUES (%1, 'Partner %1', 'EE', 1, 0, 900)")
                        .arg(p)
                 << QStringLiteral(
                        "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 0, %2)")
                        .arg(p)
                        .arg(p - 900);
        for (int ak : { 51, 56, 58 })
            seed << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', %1, 'Partner %1')").arg(ak);
        // Only 51 gets a subaccount on 1710, being the one debtor with a loan posting below.
        seed << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1710', 51, 'Laen 51')");

        // The three contracts share this kind, so a debtor gets handler 901 as soon as the
        // contract of its oldest debt is more than 30 days late. With due dates in early 2024 that
        // holds on whatever later day the tests run.
        seed << QStringLiteral(
            "INSERT INTO LEPINGU_LIIK (LEPINGU_LIIK_ID, LEPINGU_KLASS, NIMI, VOLA_MENETLEJA, "
            "PAEVI_MENETLEJA_VAHETUSENI) VALUES (1, 1, 'Liising', 901, 30)");
        // A null cancelled date stands for a contract still in force and is written as SQL NULL.
        struct Contract {
            int id, part;
            const char *nr, *signedOn, *cancelled, *comment;
        };
        for (const Contract &c : { Contract { 701, 951, "L-701", "2023-11-20", nullptr, "Auto" },
                 Contract { 702, 951, "L-702", "2023-10-01", "2024-04-01", "Traktor" },
                 Contract { 703, 958, "L-703", "2023-10-01", nullptr, "Paat" } }) {
            seed << QStringLiteral("INSERT INTO LEPING (LEPING_ID, NIMI, PART_ID) VALUES (%1, '%2', %3)")
                        .arg(c.id)
                        .arg(QLatin1String(c.nr))
                        .arg(c.part);
            // The signing date fills both LEPINGU_KUUP and JOUST_KUUP, since arg() replaces every
            // occurrence of the lowest marker. The cancellation date brings its own quotes,
            // because the marker %4 has to take an unquoted NULL as well.
            seed << QStringLiteral(
                "INSERT INTO LEPING_ISE (LEPING_ID, VERSIOON_L, STATE, LEPINGU_LIIK_ID, LEPINGU_LIIK_NIMI, "
                "LEPINGU_KLASS, PART_ID, LEPINGU_KUUP, JOUST_KUUP, TYHIST_KUUP, LEPING_KOMMENT, LAENUSUMMA, "
                "GRAAF_VAL) VALUES (%1, 1, 0, 1, 'Liising', 1, %2, '%3', '%3', %4, '%5', 5000, 'EUR')")
                        .arg(c.id)
                        .arg(c.part)
                        .arg(QLatin1String(c.signedOn))
                        .arg(c.cancelled ? QStringLiteral("'%1'").arg(QLatin1String(c.cancelled))
                                         : QStringLiteral("NULL"))
                        .arg(QLatin1String(c.comment));
        }
        // One posting: d is the debit and k the credit amount. The contract is text because it is
        // put into the SQL without quotes, either as a number or as the word NULL.
        struct Row {
            int ak;
            const char *konto;
            const char *contract;
            double d, k;
            const char *due;
        };
        // Raised before use, so the six postings get 830001 to 830006. The same number serves as
        // HEAD_ID, REA_ID and KANDE_NR, which makes each entry a head with exactly one row.
        int id = 830000;
        for (const Row &r :
            { Row { 51, "1210", "701", 100, 0, "2024-01-01" }, Row { 51, "1210", "702", 50, 0, "2024-03-01" },
                Row { 51, "1710", "701", 4000, 0, "2024-01-01" },
                Row { 56, "1210", "NULL", 90, 0, "2024-02-01" },
                Row { 58, "1210", "703", 100, 0, "2024-01-01" },
                Row { 58, "1210", "NULL", 0, 130, "2024-01-15" } }) {
            ++id;
            seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, VAL_KOOD, "
                                   "KANDE_SELGITUS) VALUES (%1, %1, 0, '2023-12-01', 'EUR', 'Arve %1')")
                        .arg(id);
            // Amounts are written twice, as D_SUM/K_SUM and as D_SUM_VAL/K_SUM_VAL, and agree
            // because everything is in EUR. The due date goes to RES_KUUP; the entry date is the
            // same for all rows, so only RES_KUUP can make one debt older than another.
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, LEPING_ID, VAL_KOOD, "
                "PVAL_KOOD, "
                "D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, KANDE_NR, RES_KUUP) VALUES "
                "(%1, %1, '%2', %3, %4, 'EUR', 'EUR', %5, %6, %5, %6, 0, '2023-12-01', %1, '%7')")
                        .arg(id)
                        .arg(QLatin1String(r.konto))
                        .arg(r.ak)
                        .arg(QLatin1String(r.contract))
                        .arg(r.d)
                        .arg(r.k)
                        .arg(QLatin1String(r.due));
        }
        // The three cases differ in their dates: 501 is started and open, 506 has LOPETATUD set,
        // 508 has no ALGATATUD. Case 501 has one action with TEOSTATUD_AEG and one with
        // PLANEERITUD_AEG, which is what separates done from planned when a memo is made.
        seed << QStringLiteral(
            "INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, SUUND, KOOSTOO_PART_ID, "
            "ALGATATUD, KOMMENT) VALUES (501, '1210', 51, 1, 970, '2024-05-01', 'Helistatud')")
             << QStringLiteral(
                    "INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, SUUND, "
                    "ALGATATUD, LOPETATUD) VALUES (506, '1210', 56, 1, '2024-05-01', '2024-06-01')")
             << QStringLiteral(
                    "INSERT INTO LAEKUMISE_PROBLEEMID (LAEK_PROB_ID, KONTO_NR, ALLKONTO_NR, SUUND, "
                    "ALGATATUD) VALUES (508, '1210', 58, 1, NULL)")
             << QStringLiteral(
                    "INSERT INTO LAEKUMISTE_TEGEVUSED (LAEK_TEG_ID, LAEK_PROB_ID, TEOSTATUD_AEG, "
                    "TEOSTAS, KOMMENT_1) VALUES (-11, 501, '2024-05-02', 'JUHAN', 'Meeldetuletus')")
             << QStringLiteral(
                    "INSERT INTO LAEKUMISTE_TEGEVUSED (LAEK_TEG_ID, LAEK_PROB_ID, PLANEERITUD_AEG, "
                    "PLANEERIS, KOMMENT_2) VALUES (-12, 501, '2024-06-03', 'RAAMAT', 'Helista uuesti')");
        // The optional leasing script is named as the schema here because the contract tables
        // filled above belong to a company of this kind.
        addCompany({ .code = QStringLiteral("LSC"),
            .file = QStringLiteral("lsc.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1"),
            .schema = testsupport::optionalCompanyScript(QStringLiteral("leasing")),
            .seed = seed });
    }

protected:
    // A fatal assertion inside the base SetUp only returns from that function, so the macro is
    // needed to stop here too, before the company is opened and the window and module variants are
    // installed.
    void SetUp() override
    {
        ASSERT_NO_FATAL_FAILURE(ProgramSuite::SetUp());
        open(QStringLiteral("LSC"));
        subledger::InstallCreditControlWindow();
        subledger::InstallWarehouseCreditControl();
        subledger::InstallLeasingCreditControl();
    }
    // The area goes first and takes the windows inside it along. No event loop runs between tests,
    // so deletions put off with deleteLater have to be delivered by hand. Only then is the module
    // maker emptied, so that the installed variant does not carry over to tests of another kind,
    // and the base class torn down.
    void TearDown() override
    {
        area.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        subledger::SetCreditModuleMaker({});
        ProgramSuite::TearDown();
    }

    // Opens the window and remembers it for the helpers below. The cast gives null when another
    // window type, or none, comes back, so a test asserts on the result before it calls module()
    // or debtors(), which dereference window.
    TfmKredProbLiis *start()
    {
        window = dynamic_cast<TfmKredProbLiis *>(
            subledger::RunCreditControl(QString(), QStringLiteral("15;30"), area.get()));
        return window.data();
    }
    // Null when the window runs on a module other than the leasing one.
    TdmOMReskKredLiis *module() const { return dynamic_cast<TdmOMReskKredLiis *>(window->Module()); }
    db::MemTable &debtorList() const { return window->Module()->tamProbleemsedPartnerid; }
    // Subaccounts of the rows now visible, so an active filter counts. They are sorted because the
    // order of the list is not under test here. The walk leaves the table at its end: locate a
    // debtor again before relying on the current row.
    QList<int> debtors() const
    {
        QList<int> out;
        db::DataSet &t = debtorList();
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsInteger();
        std::sort(out.begin(), out.end());
        return out;
    }
    // Moves the table to the debtor and returns the field, or null when the list has no such row.
    // The field reads whatever row is current, so take its value before asking for another debtor.
    db::Field *debtorField(int ak, const char *name) const
    {
        db::DataSet &t = debtorList();
        if (!t.Locate(QStringLiteral("ALLKONTO_NR"), ak)) return nullptr;
        return t.FieldByName(QLatin1String(name));
    }
    // A combo box emits activated for a choice by the user, not for a value set from code. Without
    // the explicit signal the box would show the new key while the filter stayed as it was.
    void choose(TDBLookupComboBox *box, const QVariant &key)
    {
        box->setKeyValue(key);
        emit box->activated(box->currentIndex());
    }
    // Picks the memo windows out of the area; frames holding some other widget, or none, fail the
    // cast and are skipped.
    QList<TfmProblMemoL *> memoWindows() const
    {
        QList<TfmProblMemoL *> out;
        for (QMdiSubWindow *frame : area->subWindowList())
            if (auto *memo = qobject_cast<TfmProblMemoL *>(frame->widget())) out << memo;
        return out;
    }
    // The seeded due dates are fixed while the overdue days run up to today, so the expected
    // number has to be worked out at run time.
    static int daysSince(const QDate &date) { return int(date.daysTo(QDate::currentDate())); }

    std::unique_ptr<QMdiArea> area = std::make_unique<QMdiArea>();
    // Becomes null by itself when the window is destroyed along with the area.
    QPointer<TfmKredProbLiis> window;
};

} // namespace

// Needs no company, as the flags are passed in directly. With both flags set the contracts win
// over the warehouse.
TEST(LeasingCreditModule, CompanyFlagsChooseTheVariant)
{
    struct Case {
        bool contracts, warehouse;
        const char *variant;
    };
    for (const Case &c : { Case { true, true, "dmOMReskKredLiis" }, Case { true, false, "dmOMReskKredLiis" },
             Case { false, true, "dmOMReskKredLadu" } }) {
        // The maker hands over ownership, so the module is deleted at the end of each round.
        std::unique_ptr<TdmOMReskKredFin> module(
            subledger::MakeCompanyCreditModule(c.contracts, c.warehouse));
        EXPECT_EQ(module->objectName(), QLatin1String(c.variant)) << c.contracts << c.warehouse;
    }
}

// The debtor list comes per contract: the balance is the debtor's, the days
// and the contract are those of the oldest open debt, and that contract's
// kind names the debt handler. The loan balance is computed only on demand.
TEST_F(LeasingCreditControl, DebtorsWithContractsDebtHandlersAndLoanBalance)
{
    ASSERT_NE(start(), nullptr) << qPrintable(script().texts().join('\n'));
    ASSERT_NE(module(), nullptr);
    // Asks whether the box would be visible once the window is shown, so the check does not depend
    // on the window being on screen.
    EXPECT_TRUE(window->cbArvutaLaenuJaak->isVisibleTo(window));
    EXPECT_EQ(debtors(), (QList<int> { 51, 56, 58 }));

    // 100 on contract 701 and 50 on 702 make 150. The 4000 on account 1710 is a loan balance and
    // must not be added to the debt.
    EXPECT_DOUBLE_EQ(debtorField(51, "PROBL_SALDO")->AsFloat(), 150);
    EXPECT_EQ(debtorField(51, "VAL_KOOD")->AsString().trimmed(), QStringLiteral("EUR"));
    // 701 fell due on 2024-01-01 and 702 on 2024-03-01, so the days, the contract and the handler
    // come from 701.
    EXPECT_EQ(debtorField(51, "VOLA_PAEVI")->AsInteger(), daysSince(QDate(2024, 1, 1)));
    EXPECT_EQ(debtorField(51, "PROBL_LEPING_ID")->AsInteger(), 701);
    EXPECT_EQ(debtorField(51, "VOLA_MENETLEJA")->AsInteger(), 901);
    EXPECT_EQ(debtorField(51, "VOLA_MENETLEJA_NIMI")->AsString().trimmed(), QStringLiteral("Menetleja"));
    EXPECT_EQ(debtorField(51, "KOOSTOO_PART_NIMI")->AsString().trimmed(), QStringLiteral("Kogur"));
    // Until the box is ticked the column is both empty and hidden.
    EXPECT_TRUE(debtorField(51, "LAENU_JAAK_RMTP")->IsNull());
    EXPECT_FALSE(debtorField(51, "LAENU_JAAK_RMTP")->Visible);

    // Without a contract there is no kind to name a handler, yet the overdue days are still
    // counted from the due date.
    EXPECT_TRUE(debtorField(56, "PROBL_LEPING_ID")->IsNull());
    EXPECT_TRUE(debtorField(56, "VOLA_MENETLEJA")->IsNull());
    EXPECT_EQ(debtorField(56, "VOLA_PAEVI")->AsInteger(), daysSince(QDate(2024, 2, 1)));
    // 100 owed on contract 703 less the 130 paid without a contract gives -30; the debtor is
    // listed all the same, because one contract is in debt.
    EXPECT_DOUBLE_EQ(debtorField(58, "PROBL_SALDO")->AsFloat(), -30);

    window->cbArvutaLaenuJaak->click();
    EXPECT_DOUBLE_EQ(debtorField(51, "LAENU_JAAK_RMTP")->AsFloat(), 4000);
    EXPECT_TRUE(debtorField(51, "LAENU_JAAK_RMTP")->Visible);
    // Unticking is checked only for hiding the column; whether the computed value stays in the
    // table is left open.
    window->cbArvutaLaenuJaak->click();
    EXPECT_FALSE(debtorField(51, "LAENU_JAAK_RMTP")->Visible);

    // With contracts the whole debtor must be in debt, not one contract.
    window->cbAinultProblSaldoga->click();
    // 58 drops out because its total is -30, although contract 703 alone has 100 open.
    EXPECT_EQ(debtors(), (QList<int> { 51, 56 }));
}

// Key -1 selects debtors with no handler, 0 lifts the filter and any other key is the handler's
// partner id. 56 has no contract and so no handler, while 51 and 58 both get 901 from their
// contract kind.
TEST_F(LeasingCreditControl, DebtHandlerFilter)
{
    ASSERT_NE(start(), nullptr) << qPrintable(script().texts().join('\n'));
    struct Case {
        int key;
        QList<int> shown;
    };
    // Key 0 has to stay last: the check after the loop expects no filter to be left on the table.
    for (const Case &c : { Case { -1, { 56 } }, Case { 901, { 51, 58 } }, Case { 0, { 51, 56, 58 } } }) {
        choose(window->dblcVolaMenetlejaFilt, c.key);
        EXPECT_EQ(module()->GetDebtHandlerFilter(), c.key);
        EXPECT_EQ(debtors(), c.shown) << c.key;
    }
    EXPECT_FALSE(debtorList().Filtered());
}

// The partner's valid contracts, cancelled ones last and marked.
TEST_F(LeasingCreditControl, PartnerContracts)
{
    ASSERT_NE(start(), nullptr) << qPrintable(script().texts().join('\n'));
    // The contract query follows the current debtor, so it is read only after the move to 51.
    ASSERT_TRUE(debtorList().Locate(QStringLiteral("ALLKONTO_NR"), 51));
    db::Query &contracts = module()->quPartneriLepinguteAndmed;
    ASSERT_TRUE(contracts.Active());
    QStringList seen;
    for (contracts.First(); !contracts.Eof(); contracts.Next())
        seen << contracts.FieldByName(QStringLiteral("NIMI"))->AsString().trimmed() + QLatin1Char(' ')
                + contracts.FieldByName(QStringLiteral("LEP_LOPETATUD"))->AsString().trimmed();
    // The name and the mark are joined by a blank, hence the trailing one in "L-701 ", whose mark
    // is empty. 702 was signed earlier but comes last because it is cancelled.
    EXPECT_EQ(seen, (QStringList { QStringLiteral("L-701 "), QStringLiteral("L-702 (lõpetatud)") }));
}

// A memo made of the current case carries the case's comment with the done
// actions and the planned ones as the plan; saved, it shows in the window's
// memo list, and a second one is only made when asked.
TEST_F(LeasingCreditControl, MakingASavingAMemo)
{
    ASSERT_NE(start(), nullptr) << qPrintable(script().texts().join('\n'));
    // The button works on the case of the current debtor, here 501, which is open.
    ASSERT_TRUE(debtorList().Locate(QStringLiteral("ALLKONTO_NR"), 51));
    db::Query &memos = module()->quProblMemoHead;
    ASSERT_TRUE(memos.Active());
    EXPECT_TRUE(memos.IsEmpty());

    window->btGenProblMemo->click();
    ASSERT_EQ(memoWindows().size(), 1) << qPrintable(script().texts().join('\n'));
    TfmProblMemoL *memo = memoWindows().front();
    db::Query &head = memo->Module()->quProblMemoHead;
    EXPECT_TRUE(memo->Module()->IsNewMemo);
    EXPECT_EQ(head.FieldByName(QStringLiteral("LAEK_PROB_ID"))->AsInteger(), 501);
    // A user is named, a user since gone by the code.
    EXPECT_EQ(head.FieldByName(QStringLiteral("KOMMENTAARID"))->AsString(),
        QStringLiteral("Helistatud\r\nJUHAN 02.05.2024:\r\nMeeldetuletus\r\n"));
    // Only action -12 belongs here: it has a planned time and its text in KOMMENT_2. The done
    // action -11 went to the comments.
    EXPECT_EQ(head.FieldByName(QStringLiteral("TEGEVUSKAVA"))->AsString(),
        QStringLiteral("Eesnimi RAAMAT 03.06.2024:\r\nHelista uuesti\r\n"));
    // Builds one text per contract, as number=debt/loan balance, so that a single comparison
    // covers the rows, their order and both amounts.
    QStringList obligations;
    db::Query &kohust = memo->Module()->quProblMemoKohust;
    for (kohust.First(); !kohust.Eof(); kohust.Next())
        obligations << kohust.FieldByName(QStringLiteral("LEPINGU_NR"))->AsString().trimmed()
                + QLatin1Char('=')
                + QString::number(kohust.FieldByName(QStringLiteral("VOLA_SUMMA"))->AsFloat())
                + QLatin1Char('/')
                + QString::number(kohust.FieldByName(QStringLiteral("LEPINGU_JAAK"))->AsFloat());
    // 701 has 100 on 1210 and 4000 on 1710; 702 has 50 on 1210 and no loan posting, which must
    // come out as 0.
    EXPECT_EQ(obligations, (QStringList { QStringLiteral("L-701=100/4000"), QStringLiteral("L-702=50/0") }));
    // The window's totals are the memo's.
    db::Query &totals = memo->Module()->quKokku;
    ASSERT_TRUE(totals.Active());
    EXPECT_DOUBLE_EQ(totals.FieldByName(QStringLiteral("VOLA_SUMMA"))->AsFloat(), 150);
    EXPECT_DOUBLE_EQ(totals.FieldByName(QStringLiteral("LEPINGU_JAAK"))->AsFloat(), 4000);

    // The window's memo list is not reopened by the test; saving in the memo window has to bring
    // the new row into it.
    memo->btSalvestaClick();
    ASSERT_FALSE(memos.IsEmpty());
    const int memoId = memo->Module()->GetMemoId();
    EXPECT_EQ(memos.FieldByName(QStringLiteral("LAEK_PROB_MEM_HEAD_ID"))->AsInteger(), memoId);

    // Asked again and cancelled: no second memo, the memo list in view.
    script().answer(ui::mrCancel);
    // Texts from earlier steps are dropped because the next check compares the complete list. The
    // answer is given before the click, since the question is asked while the click is still being
    // handled.
    script().clearShown();
    window->btGenProblMemo->click();
    EXPECT_EQ(script().texts(),
        QStringList { QStringLiteral("Probleemimemo on juba koostatud.\r\nKas teeme uue lisaks?") });
    EXPECT_EQ(memoWindows().size(), 1);
    EXPECT_EQ(window->PageControl1->currentWidget(), window->ProblMemodGrid->parentWidget());

    // Opening it again brings its window to front.
    window->btAvaProblMemo->click();
    // Still one window: the open memo is found again instead of being loaded a second time.
    EXPECT_EQ(memoWindows().size(), 1);

    // Deleted in its window, it leaves the list.
    script().answer(ui::mrYes);
    // The deletion asks for confirmation, which the answer just queued gives.
    memo->mnuKustutaClick();
    EXPECT_TRUE(memos.IsEmpty());
}

// 58 has a case without a start date, which counts as no case at all; 56 has one with an end date.
// The two are told apart by the message, and neither may open a memo window.
TEST_F(LeasingCreditControl, NoMemoWithoutAnOpenCase)
{
    ASSERT_NE(start(), nullptr) << qPrintable(script().texts().join('\n'));
    struct Case {
        int ak;
        const char *message;
    };
    for (const Case &c : { Case { 58, "Ei leia probleemi!" }, Case { 56, "Probleem on juba lõpetatud!" } }) {
        ASSERT_TRUE(debtorList().Locate(QStringLiteral("ALLKONTO_NR"), c.ak));
        script().clearShown();
        window->btGenProblMemo->click();
        EXPECT_EQ(script().texts(), QStringList { QString::fromUtf8(c.message) }) << c.ak;
    }
    EXPECT_TRUE(memoWindows().isEmpty());
}

// The memo list of the window takes no new rows; the action plan of a memo
// is edited there only while the memo is not open in its own window, and is
// committed when posted.
TEST_F(LeasingCreditControl, ActionPlanInTheMemoList)
{
    // Inserted before the window starts, so that the memo is already in the list when debtor 51
    // becomes current.
    companySql(QStringLiteral("INSERT INTO LAEK_PROB_MEMO_HEAD (LAEK_PROB_MEM_HEAD_ID, KUUPAEV, PART_ID, "
                              "LAEK_PROB_ID, TEGEVUSKAVA) VALUES (-21, '2024-06-01', 951, 501, 'vana')"));
    ASSERT_NE(start(), nullptr) << qPrintable(script().texts().join('\n'));
    ASSERT_TRUE(debtorList().Locate(QStringLiteral("ALLKONTO_NR"), 51));
    db::Query &memos = module()->quProblMemoHead;
    ASSERT_FALSE(memos.IsEmpty());

    script().clearShown();
    // The refusal shows its message and then throws db::Abort, which leaves the query in Browse
    // rather than in a half-begun insert.
    EXPECT_THROW(memos.Append(), db::Abort);
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Probleemimemo tuleb enne koostada") });
    EXPECT_EQ(memos.State(), db::DataSetState::Browse);

    window->btAvaProblMemo->click();
    ASSERT_EQ(memoWindows().size(), 1);
    script().clearShown();
    // Answering No keeps the memo window in the background; the edit is refused in any case, as
    // the thrown Abort shows.
    script().answer(ui::mrNo);
    EXPECT_THROW(memos.Edit(), db::Abort);
    EXPECT_EQ(script().texts(),
        QStringList { QStringLiteral("Probleemimemo on juba avatud eraldi aknas. Näitame?") });
    memoWindows().front()->close();
    // Closing only schedules the deletion. Until it is delivered the memo could still count as
    // open in its own window, and the Edit below would be refused again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_TRUE(memoWindows().isEmpty());

    memos.Edit();
    memos.FieldByName(QStringLiteral("TEGEVUSKAVA"))->setAsString(QStringLiteral("uus kava"));
    window->btMemoPost->click();
    // Reads the table with a query of its own instead of the edited field, which would show the
    // new text even if nothing had been stored.
    EXPECT_EQ(value(QStringLiteral("SELECT TEGEVUSKAVA FROM LAEK_PROB_MEMO_HEAD WHERE "
                                   "LAEK_PROB_MEM_HEAD_ID = -21"))
                  .toString(),
        QStringLiteral("uus kava"));
}
