/*
 * Seeds one company with a handful of sales and purchase entries and checks the subledger against
 * hand-computed figures, from the query module up to the window, the filter form and the printout.
 * A module is filled with its conditions, BuildQuery composes the statements and OpenQuery runs
 * them; the rows read afterwards belong to the current head, so cursor position matters
 * throughout. The tests share the company's database. Entries that a test books would change the
 * balances other tests expect, so the seed uses head ids above 900000 and everything below that
 * counts as made and can be deleted. Dialogs are answered by a script that is queued before the
 * call that opens them.
 */
#include "common/desktop/kannedesktop.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/latefee.h"
#include "common/subledger/subledger.h"
#include "common/subledger/subledgerdata.h"
#include "common/subledger/subledgerprint.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDate>
#include <QGroupBox>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>

namespace
{

// Company RES, dated in January 2024:
//   sales 1210, partner 5 "Ostja OÜ": reference 1 invoice 100 due 15.01,
//     paid 40 on 20.01; reference 2 invoice 50 due 01.03;
//   sales 1210, partner 6 "Teine AS": reference 3 invoice 30 due 10.01 paid
//     in full; reference 4 a prepayment of 20;
//   purchases 2110, partner 7 "Tarnija OÜ": reference 5 invoice 200 due 10.01.
// Problem accounts: 1210 to 1290 (interest 1211/8220), 2110 to 2190
// (interest 2111/8500).
class Subledger : public companytest::ProgramSuite<Subledger>
{
public:
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        // The texts come back in the booked entries: LISASTR follows ">>>" in a transfer,
        // VIIVISE_NK_SELGITUS does so in an interest entry. SUUND is 1 for the receivable and 0
        // for the payable.
        commonSql(QStringLiteral(
            "INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, SUUND, LISASTR, "
            "VIIVISE_NOUDEKONTO, VIIVISE_TULUKONTO, VIIVISE_NK_SELGITUS) "
            "VALUES ('EE', '1210', '1290', 1, 'Probleemne nõue', '1211', '8220', 'Viivis')"));
        commonSql(QStringLiteral(
            "INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, SUUND, LISASTR, "
            "VIIVISE_NOUDEKONTO, VIIVISE_TULUKONTO, VIIVISE_NK_SELGITUS) "
            "VALUES ('EE', '2110', '2190', 0, 'Probleemne võlg', '2111', '8500', 'Viivis')"));
        QStringList seed;
        // Account 1220 gets entries but no row in PROBLEEMI_KONTOD, which the refusal test depends
        // on. Account 1290 exists without seeded entries and so serves as the empty report.
        for (const char *konto : { "1210", "1290", "1211", "8220", "2110", "2190", "2111", "8500", "1220" })
            seed << QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'K', 0)")
                        .arg(QLatin1String(konto));
        seed << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', 5, 'Ostja OÜ')")
             << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', 6, 'Teine AS')")
             << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('2110', 7, 'Tarnija OÜ')")
             << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1220', 5, 'Ostja OÜ')");
        for (int arve = 1; arve <= 6; ++arve)
            seed << QStringLiteral("INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (%1, 'Arve %1')").arg(arve);
        // A daily rate of 0.0005 and a threshold of 0 days: 60 open for 5 days gives 60 * 0.0005 *
        // 5 = 0.15, the amount the interest test expects.
        seed << QStringLiteral(
            "INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_NUM_VALUE) VALUES ('VIIVISE_MAAR', 0.0005)")
             << QStringLiteral("INSERT INTO SETUP_PARAMS (PARAM_NAME, PARAM_INT_VALUE) VALUES "
                               "('VIIVIS_ALATES_YLET_PAEVI', 0)");
        // One entry with a single row: d and k are its debit and credit, ak the partner and arve
        // the reference. A null due is stored as NULL, which is how payments are told from
        // invoices in the overdue choice.
        struct Row {
            int head;
            const char *konto;
            int ak, arve;
            double d, k;
            const char *kuup, *due;
        };
        // Entry 8 puts partner 5 on a second account, 1220, so a report on 1210 that let other
        // accounts in would show 70 too much. Changing any amount or date here shifts the expected
        // strings of most tests below.
        const Row entries[] = {
            { 1, "1210", 5, 1, 100, 0, "2024-01-05", "2024-01-15" },
            { 2, "1210", 5, 1, 0, 40, "2024-01-20", nullptr },
            { 3, "1210", 5, 2, 50, 0, "2024-01-10", "2024-03-01" },
            { 4, "1210", 6, 3, 30, 0, "2024-01-02", "2024-01-10" },
            { 5, "1210", 6, 3, 0, 30, "2024-01-08", nullptr },
            { 6, "1210", 6, 4, 0, 20, "2024-01-12", nullptr },
            { 7, "2110", 7, 5, 0, 200, "2024-01-03", "2024-01-10" },
            { 8, "1220", 5, 6, 70, 0, "2024-01-04", "2024-01-09" },
        };
        for (const Row &r : entries) {
            // Heads 900001 to 900008. madeRows and dropMade split seeded from booked entries at
            // 900000, so seeded ids must stay above it. The visible numbers are 9001 to 9008 and
            // turn up in expected texts such as "Kanne 9001".
            const int headId = 900000 + r.head;
            seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_TYYP, "
                                   "KANDE_SELGITUS, VAL_KOOD, PART_NIMI) VALUES (%1, %2, 0, '%3', 'ARVE', "
                                   "'Kanne %2', 'EUR', 'Partner')")
                        .arg(headId)
                        .arg(9000 + r.head)
                        .arg(QLatin1String(r.kuup));
            // Each arg call fills the lowest marker left, so the calls must keep the order of the
            // numbers. %6 and %7 occur twice because the sums in EUR and in the entry's currency
            // are equal. The quotes around the due date come with the value, since NULL has to
            // stand unquoted.
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, VAL_KOOD, "
                "D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, KANDE_NR, RES_KUUP, "
                "REA_SELGITUS) VALUES (%1, %2, '%3', %4, %5, 'EUR', %6, %7, %6, %7, 0, '%8', %9, "
                "%10, 'Rida %9')")
                        .arg(headId)
                        .arg(headId)
                        .arg(QLatin1String(r.konto))
                        .arg(r.ak)
                        .arg(r.arve)
                        .arg(r.d)
                        .arg(r.k)
                        .arg(QLatin1String(r.kuup))
                        .arg(9000 + r.head)
                        .arg(r.due ? QStringLiteral("'%1'").arg(QLatin1String(r.due))
                                   : QStringLiteral("NULL"));
        }
        // The chart id 'EE' has to equal the KPLAAN_ID of the problem accounts above, or the
        // lookup by chart would not find them.
        addCompany({ .code = QStringLiteral("RES"),
            .file = QStringLiteral("res.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
    // A sales (suund 1) or purchase module over one account, up to 31.01.2024.
    template <class M = TdmMyyRes> std::unique_ptr<M> module(const char *konto, int valik, bool refEraldi)
    {
        // The module is returned before BuildQuery, so a test can still change a condition. The
        // choices used below are 0 for everything, 1 for debts, 2 for overdue and 3 for
        // prepayments.
        auto m = std::make_unique<M>();
        m->AlgKuup = QStringLiteral("01.01.2024");
        m->LoppKuup = QStringLiteral("31.01.2024");
        m->KontoAlg = QLatin1String(konto);
        m->VolaValik = valik;
        m->Sorteeri = 1;
        m->RefEraldi = refEraldi;
        m->ValEraldi = true;
        // The period is given twice, as text in the module's fields and as typed dates in the row
        // query, and the two must agree unless a test separates them on purpose.
        m->quAruRead.ParamByName(QStringLiteral("P_KUUP_ALG")).setAsDate(QDate(2024, 1, 1));
        m->quAruRead.ParamByName(QStringLiteral("P_KUUP_LOPP")).setAsDate(QDate(2024, 1, 31));
        return m;
    }
    // Builds the statements but leaves them unopened, which is the state the window tests hand
    // over: there Refresh does the opening.
    template <class M = TdmMyyRes> std::unique_ptr<M> built(const char *konto, int valik, bool refEraldi)
    {
        auto m = module<M>(konto, valik, refEraldi);
        m->BuildQuery();
        return m;
    }

    // Gives each head as "partner asked/paid/balance", for example "5 150/40/110". It ends on the
    // first head again, because the row query follows the current head.
    static QString heads(TdmOMResBaas &m)
    {
        QStringList out;
        db::Query &h = m.quAruPais;
        for (h.First(); !h.Eof(); h.Next())
            out << QStringLiteral("%1 %2/%3/%4")
                       .arg(h.FieldByName(QStringLiteral("P_ALLKONTO_NR"))->AsInteger())
                       .arg(h.FieldByName(QStringLiteral("TASUDA"))->AsFloat())
                       .arg(h.FieldByName(QStringLiteral("TASUTUD"))->AsFloat())
                       .arg(h.FieldByName(QStringLiteral("VOLG"))->AsFloat());
        h.First();
        return out.join(QLatin1Char(' '));
    }

    // Gives the rows of the current head only, as "type:sum/covered/balance". In the expected
    // strings 23 is a debt still open, 21 a debt paid in full, 3 a payment and 4 the total of a
    // reference.
    static QString rowsOf(TdmOMResBaas &m)
    {
        QStringList out;
        db::Query &r = m.quAruRead;
        for (r.First(); !r.Eof(); r.Next())
            out << QStringLiteral("%1:%2/%3/%4")
                       .arg(r.FieldByName(QStringLiteral("REA_TYYP"))->AsInteger())
                       .arg(r.FieldByName(QStringLiteral("DOK_SUMMA"))->AsFloat())
                       .arg(r.FieldByName(QStringLiteral("KATTEKS"))->AsFloat())
                       .arg(r.FieldByName(QStringLiteral("ARVE_SALDO"))->AsFloat());
        r.First();
        return out.join(QLatin1Char(' '));
    }

    // Leaves the cursor on the row it finds, and that is its real purpose: the transfer and the
    // window's menu act on the current row. On false the cursor is at the end, so callers assert
    // the result before going on.
    static bool toRow(TdmOMResBaas &m, int kind, int arve)
    {
        db::Query &r = m.quAruRead;
        for (r.First(); !r.Eof(); r.Next())
            if (r.FieldByName(QStringLiteral("REA_TYYP"))->AsInteger() == kind
                && r.FieldByName(QStringLiteral("ARVE_ID"))->AsInteger() == arve)
                return true;
        return false;
    }

    // The rows of the entries of an origin made after the seed: account,
    // debit and credit.
    QStringList madeRows(int paritolu) const
    {
        // Origin 4 is the problem transfer and 5 the interest entry. Sorting by head and row makes
        // the order of the two sides part of what is compared. The last three texts go in with one
        // arg call, so a percent sign inside one is not taken for a marker.
        QStringList out;
        for (const QVariantList &r : rows(QStringLiteral(
                 "SELECT TRIM(R.KONTO_NR), R.D_SUM_VAL, R.K_SUM_VAL, H.DOK_TYYP, H.KANDE_KUUP, "
                 "H.KANDE_SELGITUS "
                 "FROM KANDE_HEAD H JOIN KANDE_READ R ON R.HEAD_ID = H.HEAD_ID "
                 "WHERE H.STATE = 0 AND H.PARITOLU = %1 AND H.HEAD_ID < 900000 ORDER BY H.HEAD_ID, R.REA_ID")
                                              .arg(paritolu)))
            out << QStringLiteral("%1 %2/%3 %4 %5 %6")
                       .arg(r[0].toString())
                       .arg(r[1].toDouble())
                       .arg(r[2].toDouble())
                       .arg(r[3].toString().trimmed(), r[4].toDate().toString(QStringLiteral("dd.MM")),
                           r[5].toString());
        return out;
    }

    // Called at the start of a test as well as at its end, since a failed ASSERT leaves a test
    // before its last line. The interest progress is emptied whole because the seed puts nothing
    // there; a leftover row would make a later run count fewer days.
    void dropMade() const
    {
        companySql(QStringLiteral("DELETE FROM KANDE_READ WHERE HEAD_ID < 900000"));
        companySql(QStringLiteral("DELETE FROM KANDE_HEAD WHERE HEAD_ID < 900000"));
        companySql(QStringLiteral("DELETE FROM VIIVIS_ARVUTATUD"));
    }
};

// The head statement in both forms, for each debt choice: partners with
// their asked, paid and balance.
TEST_F(Subledger, HeadsFollowTheDebtChoice)
{
    // Partner 5 is asked 100 + 50 and has paid 40, hence 150/40/110; partner 6 is asked 30 and has
    // paid 30 + 20, hence 30/50/-20. With references apart the choice works on each reference:
    // prepayments drop reference 3, which nets to zero, and keep 0/20/-20. In the overdue case the
    // balance is only reference 1's 100 - 40 = 60, while asked and paid still cover both
    // references, so the three figures do not add up there by design of the expectation.
    struct Case {
        bool refEraldi;
        int valik;
        const char *heads;
    } cases[] = {
        { false, 0, "5 150/40/110 6 30/50/-20" },
        { false, 1, "5 150/40/110" },
        { false, 3, "6 30/50/-20" },
        { false, 4, "5 150/40/110 6 30/50/-20" },
        // Only rows due by the end date count; the payments have no due date.
        { false, 2, "5 100/0/100 6 30/0/30" },
        // A reference that sums to zero stays with "Kõik".
        { true, 0, "5 150/40/110 6 30/50/-20" },
        { true, 1, "5 150/40/110" },
        // Overdue: the overdue parts of the references; partner 6 nets a
        // paid invoice and a prepayment and is not overdue.
        { true, 2, "5 150/40/60" },
        { true, 3, "6 0/20/-20" },
    };
    for (const Case &c : cases) {
        auto m = module("1210", c.valik, c.refEraldi);
        m->BuildQuery();
        ASSERT_TRUE(m->OpenQuery()) << c.valik;
        EXPECT_EQ(heads(*m).toStdString(), std::string(c.heads))
            << "refs " << c.refEraldi << " choice " << c.valik;
        m->CloseQuery();
    }

    // Nothing matches: no heads.
    auto none = module("1290", 0, false);
    none->BuildQuery();
    // An empty result is told by false, not by an exception, and the head query is not left open.
    EXPECT_FALSE(none->OpenQuery());
    EXPECT_FALSE(none->quAruPais.Active());
}

// The totals are summed over the heads: 150 + 30 asked gives 180, and 110 - 20 gives a balance of
// 90.
TEST_F(Subledger, TotalsPerCurrencyAndTypedBoundsAreChecked)
{
    auto m = module("1210", 0, false);
    m->ValEraldi = false;
    m->BuildQuery();
    ASSERT_TRUE(m->OpenQuery());
    ASSERT_EQ(m->tamAruPaisKokku.RecordCount(), 1);
    // Without currencies apart the heads have no currency: an empty code.
    EXPECT_EQ(m->tamAruPaisKokku.FieldByName(QStringLiteral("VAL_KOOD"))->AsString(), QString());
    EXPECT_DOUBLE_EQ(m->tamAruPaisKokku.FieldByName(QStringLiteral("TASUDA"))->AsFloat(), 180);
    EXPECT_DOUBLE_EQ(m->tamAruPaisKokku.FieldByName(QStringLiteral("VOLG"))->AsFloat(), 90);
    m->CloseQuery();

    // A typed bound reaches the statement as a value, never as its text.
    auto quoted = module("1' OR 1=1", 0, false);
    // This text is short enough to be accepted as an account number; as a value it matches no
    // account, so the report is empty. Spliced into the statement it would have changed the
    // condition instead.
    quoted->BuildQuery();
    EXPECT_FALSE(quoted->OpenQuery());
    auto tooLong = module("1210' OR '1'='1", 0, false);
    EXPECT_THROW(tooLong->BuildQuery(), EAppError);
    auto bad = module("1210", 0, false);
    // A partner number must be a number as a whole: the leading 5 is not picked out of the text,
    // and BuildQuery throws before anything is run.
    bad->AkAlg = QStringLiteral("5 OR 1=1");
    EXPECT_THROW(bad->BuildQuery(), EAppError);
}

// A debt is followed by the payments that cover it and then by the total of its reference. Partner
// 6's prepayment of 20 has no debt to cover, so it shows 3:20/0/0 and its reference totals 0/0/0.
TEST_F(Subledger, RowsPairPaymentsWithDebtsByReference)
{
    auto m = module("1210", 0, true);
    m->BuildQuery();
    ASSERT_TRUE(m->OpenQuery());
    // Partner 5: the payment covers 40 of reference 1, reference 2 stays open.
    EXPECT_EQ(
        rowsOf(*m).toStdString(), std::string("23:100/40/60 3:40/40/0 4:100/40/60 23:50/0/50 4:50/0/50"));
    // Moving the head is enough to change the rows; nothing is reopened in between.
    m->quAruPais.Next();
    EXPECT_EQ(rowsOf(*m).toStdString(), std::string("21:30/30/0 3:30/30/0 4:30/30/0 3:20/0/0 4:0/0/0"));
    m->CloseQuery();

    // Overdue only: reference 2 is not due by the end date.
    auto overdue = module("1210", 2, true);
    overdue->BuildQuery();
    ASSERT_TRUE(overdue->OpenQuery());
    EXPECT_EQ(rowsOf(*overdue).toStdString(), std::string("23:100/40/60 3:40/40/0 4:100/40/60"));
}

// A debt moves to the problem account: the sales debt leaves the
// receivable's credit, the purchase debt the payable's debit.
TEST_F(Subledger, ProblemTransferBooksTheOpenBalance)
{
    dropMade();
    auto sales = module("1210", 1, true);
    sales->BuildQuery();
    ASSERT_TRUE(sales->OpenQuery());
    ASSERT_TRUE(toRow(*sales, 23, 1));
    // The amount is the open balance of the row the cursor stands on, 100 - 40 = 60, not the
    // invoice sum, and the entry takes the report's end date.
    sales->KannaReaProbleemseks(false);
    EXPECT_EQ(madeRows(4),
        (QStringList { QStringLiteral("1210 0/60 MEM 31.01 Kanne 9001 >>> Probleemne nõue"),
            QStringLiteral("1290 60/0 MEM 31.01 Kanne 9001 >>> Probleemne nõue") }));
    // Both halves book with origin 4, so without this madeRows would list the sales entry again
    // among the purchase ones.
    dropMade();

    // The base module does the purchase side. With the sides mirrored the payable is debited with
    // 200 and the problem account credited.
    auto purchases = module<TdmOMResBaas>("2110", 1, true);
    purchases->LoppKuup = QStringLiteral("31.12.2999"); // a future end date: dated today
    purchases->BuildQuery();
    ASSERT_TRUE(purchases->OpenQuery());
    ASSERT_TRUE(toRow(*purchases, 23, 5));
    purchases->KannaReaProbleemseks(false);
    const QString today = QDate::currentDate().toString(QStringLiteral("dd.MM"));
    EXPECT_EQ(madeRows(4),
        (QStringList { QStringLiteral("2110 200/0 MEM %1 Kanne 9007 >>> Probleemne võlg").arg(today),
            QStringLiteral("2190 0/200 MEM %1 Kanne 9007 >>> Probleemne võlg").arg(today) }));
    // The transfer has credited or debited the seeded accounts, so leaving it would alter the
    // heads and rows that other tests count on.
    dropMade();
}

// Reference 6 is an open debt of 70 on account 1220, so the row itself qualifies for a transfer
// and only the account's lookup can refuse it.
TEST_F(Subledger, AccountWithoutProblemAccountIsRefusedBeforeAnyEntry)
{
    auto m = module("1220", 1, true);
    m->BuildQuery();
    ASSERT_TRUE(m->OpenQuery());
    ASSERT_TRUE(toRow(*m, 23, 6));
    try {
        m->KannaReaProbleemseks(false);
        FAIL() << "no problem account";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Kontole: 1220 ei ole määratud probleemi kontot"));
    }
    // Both entry objects are still null, which shows that the account is looked up before an entry
    // is opened and that there is nothing to cancel.
    EXPECT_FALSE(m->KanneAlus);
    EXPECT_FALSE(m->KanneUus);
    // A miss is not remembered: a definition added now is found.
    EXPECT_FALSE(m->FindProbleemiKonto(QStringLiteral("1220")));
    commonSql(QStringLiteral("INSERT INTO PROBLEEMI_KONTOD (KPLAAN_ID, ALGNE_KONTO, PROBLEEMI_KONTO, SUUND) "
                             "VALUES ('EE', '1220', '1290', 1)"));
    EXPECT_TRUE(m->FindProbleemiKonto(QStringLiteral("1220")));
    EXPECT_EQ(m->ProbKonto, QStringLiteral("1290"));
    // The definition went into the common database, so it is taken out again; otherwise account
    // 1220 would have a problem account in whichever test runs next.
    commonSql(QStringLiteral("DELETE FROM PROBLEEMI_KONTOD WHERE ALGNE_KONTO = '1220'"));
}

// An entry the engine refuses to post is not a transfer made: it is
// cancelled, nothing stays behind, and the refusal is told.
class OneSidedTransfer : public TdmMyyRes
{
public:
    // Adds the usual pair and deletes the row added last, which leaves an entry with one side. It
    // returns true so that the failure shows up only when the entry is posted, not while its rows
    // are being added.
    bool AddKandeRead(const QString &konto1, const QString &konto2, double summa, int suund) override
    {
        TdmMyyRes::AddKandeRead(konto1, konto2, summa, suund);
        KanneUus->quKandeRead.Last();
        KanneUus->quKandeRead.Delete();
        return true;
    }
};

// Covers the same refusal on two paths: the transfer of one row lets the exception out, the
// transfer of a whole head catches it and asks.
TEST_F(Subledger, RefusedTransferIsCancelledAndReported)
{
    dropMade();
    auto m = module<OneSidedTransfer>("1210", 1, true);
    m->BuildQuery();
    ASSERT_TRUE(m->OpenQuery());
    ASSERT_TRUE(toRow(*m, 23, 1));
    // Counts the calls of ShowEntry. It has to stay 0, because an entry that was cancelled must
    // not be opened for the user.
    int shown = 0;
    m->ShowEntry = [&shown](int) { ++shown; };
    script().answer(ui::mrYes); // "Kanne ei ole tasakaalus, kas loobume salvestamisest?"
    try {
        m->KannaReaProbleemseks(true);
        FAIL() << "the refused entry counted as made";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Kannet ei saanud salvestada: Kanne pole tasakaalus"));
    }
    EXPECT_EQ(shown, 0);
    EXPECT_FALSE(m->KanneUus);
    // The count ignores STATE, so a head left behind in any state would be noticed, not just a
    // posted one.
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID < 900000")).toInt(), 0);

    // In a batch the refusal is asked about, and No stops the partner.
    script().answer(ui::mrYes).answer(ui::mrNo);
    // The two queued answers are used in the order of the boxes: Yes gives up saving the
    // unbalanced entry, No then answers the question about the error.
    m->KannaPaisProbleemseks();
    EXPECT_TRUE(script().last().text.startsWith(QStringLiteral("Tekkis viga:\nKannet ei saanud salvestada")));
    EXPECT_EQ(value(QStringLiteral("SELECT COUNT(*) FROM KANDE_HEAD WHERE HEAD_ID < 900000")).toInt(), 0);
}

// With a rate of 0.0005 and 1000 open, a day costs 0.5. Counting starts on the later of two days,
// the one after the due date plus grace and the one given as alates, and includes the last day:
// 11.01 to 20.01 is 10 days and 5.0, while grace 5 starts on 16.01 and leaves 5 days and 2.5. The
// threshold is compared with the days overdue and does not shorten the count.
TEST(LateInterest, DaysAndAmount)
{
    const QDate due(2024, 1, 10), until(2024, 1, 20);
    const QDate none = subledger::ViivisAlgusPaev();
    struct Case {
        double saldo;
        int threshold, grace;
        QDate alates;
        double amount;
        int days;
    } cases[] = {
        { 1000, 0, 0, none, 5.0, 10 },
        { 1000, 15, 0, none, 0, -1 }, // 10 days overdue is below 15
        { 1000, 0, 5, none, 2.5, 5 }, // from 16.01
        { 1000, 0, 0, QDate(2024, 1, 16), 2.5, 5 }, // stored up to 15.01
        { 1000, 0, 0, QDate(2024, 1, 6), 5.0, 10 }, // stored before the due date
        { 0, 0, 0, none, 0, -1 },
        { -50, 0, 0, none, 0, -1 },
    };
    for (const Case &c : cases) {
        // Starting from -1 makes "no interest" distinguishable from a count of zero days.
        int days = -1;
        const double amount
            = subledger::ViiviseSumma(c.saldo, due, until, c.alates, { 0.0005, c.threshold, c.grace }, days);
        EXPECT_DOUBLE_EQ(amount, c.amount) << c.saldo << " " << c.threshold << " " << c.grace;
        EXPECT_EQ(days, c.days) << c.saldo << " " << c.threshold << " " << c.grace;
    }
}

// Interest of partner 5's overdue debt (60 open since 15.01) up to 20.01:
// 5 days at 0,05 %; the progress is stored, and a second run in the same
// module asks no date and books nothing more.
TEST_F(Subledger, InterestIsBookedOnceAndItsProgressKept)
{
    dropMade();
    auto m = module("1210", 2, true);
    m->BuildQuery();
    ASSERT_TRUE(m->OpenQuery());
    // Reference 2 is due on 01.03 and adds nothing. The 40 was paid only on 20.01, yet the
    // expected 0.15 is counted on the open 60 for all five days, not on the earlier 100.
    script().answerInput(QStringLiteral("20.01.2024"));
    m->CalcViivisPais(true, false);
    EXPECT_EQ(madeRows(5),
        (QStringList { QStringLiteral("8220 0/0.15 MEM 20.01 Kanne 9001 >>> Viivis. 5 päeva."),
            QStringLiteral("1211 0.15/0 MEM 20.01 Kanne 9001 >>> Viivis. 5 päeva.") }));
    // Progress is kept under the interest account 1211 and the partner, with no reference, even
    // though the report has references apart. COALESCE is needed because one NULL would turn the
    // whole concatenated text into NULL.
    EXPECT_EQ(
        value(QStringLiteral("SELECT TRIM(KONTO_NR) || ' ' || ALLKONTO_NR || ' ' || COALESCE(ARVE_ID, 0) "
                             "|| ' ' || VIIVIS_ARVUTATUD_KUNI FROM VIIVIS_ARVUTATUD"))
            .toString(),
        QStringLiteral("1211 5 0 2024-01-20"));

    // Clears what the first run displayed, so the single box counted next can only come from the
    // second run. No date is queued for it, as the module keeps the one already given.
    script().clearShown();
    m->CalcViivisPais(true, false);
    ASSERT_EQ(script().shown().size(), 1u);
    EXPECT_EQ(script().last().text, QStringLiteral("Viivis on juba arvutatud kuni '20.01.2024'"));
    EXPECT_EQ(madeRows(5).size(), 2);
    dropMade();
}

// "Future" here is measured against the report's end date: 26.01.2024 is refused because the
// report ends on 25.01.2024.
TEST_F(Subledger, InterestDateCannotBeInTheFuture)
{
    auto m = module("1210", 2, true);
    m->LoppKuup = QStringLiteral("25.01.2024");
    // The script plays three steps: a date that is too late, OK on the refusal, and a cancel when
    // the question returns. The cancel is what ends the asking and makes PrepareViivis return
    // false.
    script().answerInput(QStringLiteral("26.01.2024")).answer(ui::mrOk).cancelInput();
    EXPECT_FALSE(m->PrepareViivis());
    EXPECT_TRUE(script().texts().contains(QStringLiteral("Viiviseid ei saa tulevikku arvutada!")));
    // The question comes back with the latest date allowed.
    EXPECT_EQ(script().last().answer, QStringList());
    EXPECT_FALSE(m->ViivisValmis);
}

// The window: caption, interest menu, the row-dependent transfer command,
// and what closing does.
TEST_F(Subledger, WindowFollowsTheModuleAndItsRows)
{
    // Interest can be calculated only when both conditions hold, references apart and a choice of
    // debts; the second and third case each break one of them.
    struct Case {
        bool refs;
        int valik;
        bool interest;
        const char *caption;
    } cases[] = {
        { true, 1, true, "Müügireskontra - ainult võlad" },
        { true, 3, false, "Müügireskontra - ainult ettemaksud" },
        { false, 1, false, "Müügireskontra - ainult võlad" },
    };
    for (const Case &c : cases) {
        // The window takes over the module, hence release(). The title is then the given caption
        // followed by the debt choice.
        auto *w = new TfmOMReskontra(nullptr, built("1210", c.valik, c.refs).release());
        w->SetCaption(QStringLiteral("Müügireskontra"));
        w->Refresh();
        EXPECT_EQ(w->windowTitle(), QString::fromUtf8(c.caption));
        EXPECT_EQ(w->mnuArvutaViivised->isEnabled(), c.interest) << c.caption;
        EXPECT_EQ(w->mnuViivisValitudVolale->isEnabled(), c.interest) << c.caption;
        EXPECT_EQ(w->lbRefEraldi->text(),
            c.refs ? QStringLiteral("Referentsid eraldi") : QStringLiteral("Referentsid koos"));
        if (c.valik == 1) {
            ASSERT_TRUE(toRow(*w->DataModule(), 23, 1));
            EXPECT_TRUE(w->Kannavalitudvlgprobleemseks1->isEnabled());
            // Steps from the open debt to the row after it, which is not one; with references
            // apart that is the payment of 40. The command has to follow the cursor without a
            // refresh.
            w->DataModule()->quAruRead.Next();
            EXPECT_FALSE(w->Kannavalitudvlgprobleemseks1->isEnabled());
        }
        TdmOMResBaas *dm = w->DataModule();
        // The read transaction stays open while the window shows its data. After FormClose the
        // window no longer has the module, so dm must not be used past that call.
        EXPECT_TRUE(dm->trAruTrans.Active());
        w->FormClose();
        EXPECT_EQ(w->DataModule(), nullptr);
        delete w;
    }

    // Nothing to show: told, and the window goes.
    QPointer<TfmOMReskontra> empty = new TfmOMReskontra(nullptr, built("1290", 0, false).release());
    script().clearShown();
    empty->Refresh();
    EXPECT_EQ(script().last().text, QStringLiteral("Antud päringule vastab tühi aruanne"));
    // The window goes through a deferred delete, and no event loop is running here to carry it
    // out, so the event is delivered by hand before the pointer is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(empty.isNull());
    // Does nothing when the window is gone, as the pointer is then null; it frees the window if
    // the expectation above failed.
    delete empty.data();
}

// The module starts out empty and gets all its conditions from the form. Currencies apart is not
// ticked here, so the expected true comes from the form's initial state.
TEST_F(Subledger, FilterFillsTheModule)
{
    TfmOMResFil f(nullptr, QStringLiteral("MYYGIRESKONTRA"), QStringLiteral("Müügireskontra tingimused"));
    f.edP_KUUP_ALG->setText(QStringLiteral("01.01.2024"));
    f.ed_P_KUUP_LOPP->setText(QStringLiteral("31.01.2024"));
    f.edP_KONTO_ALG->setText(QStringLiteral("1210"));
    f.ed_P_ARVE_ALG->setText(QStringLiteral("1"));
    f.cbArvedEraldi->setChecked(true);
    f.cbLepingudEraldi->setChecked(true);
    f.SetValikIndex(2);
    TdmMyyRes m;
    f.FillModule(m);
    EXPECT_TRUE(m.RefEraldi && m.LepEraldi && m.ValEraldi);
    EXPECT_EQ(m.VolaValik, 2);
    EXPECT_EQ(m.ArveAlg, QStringLiteral("1"));
    EXPECT_EQ(m.quAruRead.ParamByName(QStringLiteral("P_KUUP_LOPP")).AsDate(), QDate(2024, 1, 31));
    EXPECT_FALSE(f.UsesEsitusValuuta());

    // Contracts can be kept apart only within references, so unticking the one clears and locks
    // the other.
    f.cbArvedEraldi->setChecked(false);
    EXPECT_FALSE(f.cbLepingudEraldi->isChecked());
    EXPECT_FALSE(f.cbLepingudEraldi->isEnabled());
    // Contracts apart without references apart, as loaded conditions may
    // leave the boxes, keeps nothing apart.
    f.cbLepingudEraldi->setChecked(true);
    // The same module is filled a second time, so FillModule has to write false over the true
    // values of the first call.
    f.FillModule(m);
    EXPECT_FALSE(m.RefEraldi || m.LepEraldi);
}

// A period date that is no date stops the report, start and end alike,
// after the box that names it; an empty one is no bound.
TEST_F(Subledger, FilterRefusesAPeriodDateThatIsNoDate)
{
    struct Case {
        const char *alg, *lopp;
        const char *refused; // nullptr: accepted
    } cases[] = {
        { "1.1.2024", "31.01.2024", nullptr },
        { "", "", nullptr },
        { "32.01.2024", "31.01.2024", "32.01.2024" },
        { "31.02.2024", "", "31.02.2024" },
        { "01.01.2024", "31.13.2024", "31.13.2024" },
    };
    for (const Case &c : cases) {
        TfmOMResFil f(nullptr, QStringLiteral("OSTURESKONTRA"), QStringLiteral("Ostureskontra tingimused"));
        f.edP_KUUP_ALG->setText(QString::fromUtf8(c.alg));
        f.ed_P_KUUP_LOPP->setText(QString::fromUtf8(c.lopp));
        TdmOMResBaas m;
        script().clearShown();
        if (!c.refused) {
            f.FillModule(m);
            for (const char *param : { "P_KUUP_ALG", "P_KUUP_LOPP" }) {
                const db::Param &p = m.quAruRead.ParamByName(QLatin1String(param));
                // In the accepted cases both dates are given or both are empty, so the start alone
                // tells what to expect of either parameter. An empty date leaves the parameter
                // null.
                EXPECT_EQ(p.IsNull(), *c.alg == 0) << c.alg << ' ' << param;
            }
            if (*c.alg) {
                EXPECT_EQ(m.quAruRead.ParamByName(QStringLiteral("P_KUUP_ALG")).AsDate(), QDate(2024, 1, 1));
            }
            EXPECT_TRUE(script().shown().empty()) << c.alg;
            continue;
        }
        const QString text = QString::fromUtf8(c.refused);
        // A refusal comes twice, as a box with the date in quotes and as an exception without them
        // that keeps the report from starting.
        try {
            f.FillModule(m);
            ADD_FAILURE() << c.refused << " accepted";
        } catch (const EAppError &e) {
            EXPECT_EQ(e.message(), text + QStringLiteral(" ei ole sobiv kuupäev"));
        }
        // Exactly one box: the first bad date ends the filling, and the good one beside it raises
        // no message.
        ASSERT_EQ(script().shown().size(), 1u) << c.refused;
        EXPECT_EQ(script().last().text, QStringLiteral("'%1' ei ole sobiv kuupäev").arg(text));
    }
}

// The grids show the window's titles, the rows in the window's order, and
// no keys, from the first opening on.
TEST_F(Subledger, GridsShowTheirTitlesAndNoKeys)
{
    TfmOMReskontra w(nullptr, built("1210", 0, false).release());
    w.Refresh();
    QCoreApplication::processEvents();
    // Walks the columns by their position on screen and translates each to its model column,
    // because the header may be arranged differently from the model. Hidden columns are left out,
    // which is how key columns would be caught.
    const auto titles = [](QTableView *grid) {
        QStringList out;
        QHeaderView *header = grid->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (!grid->isColumnHidden(column))
                out << grid->model()->headerData(column, Qt::Horizontal).toString();
        }
        return out;
    };
    EXPECT_EQ(titles(w.grRead),
        (QStringList { "Kuupäev", "Mak.kuup.", "Dok. summa", "Katteks", "Arve saldo", "Makse saldo",
            "Selgitus", "Kanne", "Dokument", "-nr.", "Projekt" }));
    const QStringList heads = titles(w.grPais);
    for (const char *title :
        { "Konto nr.", "Ak. nr.", "Allkonto nimi (partner)", "Küsitud", "Makstud", "Saldo" })
        EXPECT_TRUE(heads.contains(QString::fromUtf8(title))) << title;
    // Six titles are checked by name and the number of visible columns is seven, so a key column
    // that became visible would show up here even though its title is not listed.
    EXPECT_EQ(heads.size(), 7);
    w.FormClose();
}

// "Valitud" prints the current head alone, without totals; "Kõik" every
// head, its rows with "Detailid", and the totals.
TEST_F(Subledger, PrintAllOrTheCurrentHead)
{
    TfmOMReskontra w(nullptr, built("1210", 0, true).release());
    w.setWindowTitle(QStringLiteral("Müügireskontra"));
    w.Refresh();
    // Prepare lays out the pages, and only then are there texts to collect; they are gathered
    // across all pages in order.
    const auto printed = [](TfmBaasQReport &r) {
        r.QuickRep1->Prepare();
        QStringList texts;
        for (int p = 0; p < r.QuickRep1->PageCount(); ++p)
            for (const report::TextRecord &t : r.QuickRep1->Page(p).Texts)
                texts << t.Text;
        return texts;
    };

    // Queued before CreateReport, because that call waits for the dialog. The cast relies on the
    // print setup being the dialog that opens next. Index 1 is "Valitud", and after Refresh the
    // current head is partner 5.
    script().answerModal([](QDialog &d) {
        auto &setup = static_cast<TfmOMResPrint &>(d);
        setup.SetTrykiIndex(1);
        setup.cbDetailid->setChecked(false);
        d.accept();
    });
    auto selected = w.CreateReport();
    ASSERT_TRUE(selected);
    const QStringList one = printed(*selected);
    EXPECT_TRUE(one.contains(QStringLiteral("Ostja OÜ")));
    EXPECT_FALSE(one.contains(QStringLiteral("Teine AS")));
    EXPECT_FALSE(one.contains(QStringLiteral("Kokku")));
    EXPECT_FALSE(one.contains(QStringLiteral("Katteks")));

    // Confirms the dialog as it opens, so this also pins the defaults: all heads, with details.
    script().answerModal(ui::mrOk);
    auto all = w.CreateReport();
    ASSERT_TRUE(all);
    const QStringList every = printed(*all);
    EXPECT_TRUE(every.contains(QStringLiteral("Teine AS")));
    EXPECT_TRUE(every.contains(QStringLiteral("Kokku")));
    EXPECT_TRUE(every.contains(QStringLiteral("Rida 9002")));
    EXPECT_EQ(every.count(QStringLiteral("Katteks")), 2); // the rows' captions under each head

    // Cancelling the setup gives no report at all, and callers have to check for null.
    script().answerModal(ui::mrCancel);
    EXPECT_FALSE(w.CreateReport());
    w.FormClose();
}

} // namespace
