#include "common/subledger/multiacctdata.h"
#include "platform/db/field.h"
#include "tests/support/installation/companysuite.h"

#include <QCoreApplication>
#include <QEvent>
#include <QPointer>

namespace
{

// Company MA, sales side (claims in debit), the year from 01.01.2024 to
// 31.05.2024:
//   partner 5 on 1210 without a contract: claims 100 due 1.3 and 50 due
//     1.4, payments 30 on 15.3 and 200 on 1.5 (no due date of its own);
//     under contract 1 "Rent" a claim of 40 due 1.5; on 1220 a claim of 60
//     booked in 2023 and a payment of 25 in January;
//   partner 6: a prepayment of 20; partner 7: a claim of 80 booked on the
//     end date and one of 10 the day after; partner 8: 15 asked and paid.
class MultiAcct : public companytest::CompanySuite<MultiAcct>
{
public:
    static void makeCompanies()
    {
        QStringList seed;
        seed << QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1210', 'Nõuded', 0)")
             << QStringLiteral(
                    "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1220', 'Muud', 0)")
             << QStringLiteral("INSERT INTO LEPING (LEPING_ID, NIMI) VALUES (1, 'Rent')");
        for (int ak : { 5, 6, 7, 8 })
            seed << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', %1, 'Partner %1')").arg(ak);
        seed << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1220', 5, 'Teine nimi')");
        struct Row {
            const char *konto;
            int ak;
            double d, k;
            const char *kuup, *res;
            int leping;
        };
        const Row entries[] = {
            { "1210", 5, 100, 0, "2024-02-10", "2024-03-01", 0 },
            { "1210", 5, 50, 0, "2024-02-20", "2024-04-01", 0 },
            { "1210", 5, 0, 30, "2024-03-15", "2024-03-15", 0 },
            { "1210", 5, 0, 200, "2024-05-01", nullptr, 0 },
            { "1210", 5, 40, 0, "2024-04-20", "2024-05-01", 1 },
            { "1220", 5, 60, 0, "2023-12-01", "2023-12-15", 0 },
            { "1220", 5, 0, 25, "2024-01-10", "2024-01-10", 0 },
            { "1210", 6, 0, 20, "2024-03-01", "2024-03-01", 0 },
            { "1210", 7, 80, 0, "2024-05-31", "2024-06-15", 0 },
            { "1210", 7, 10, 0, "2024-06-01", "2024-06-15", 0 },
            { "1210", 8, 15, 0, "2024-02-01", "2024-02-10", 0 },
            { "1210", 8, 0, 15, "2024-02-05", "2024-02-05", 0 },
        };
        int n = 0;
        for (const Row &r : entries) {
            const int id = 800000 + ++n;
            seed << QStringLiteral(
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_TYYP, "
                "KANDE_SELGITUS, VAL_KOOD) VALUES (%1, %2, 0, '%3', 'ARVE', 'Kanne %2', 'EUR')")
                        .arg(id)
                        .arg(n)
                        .arg(QLatin1String(r.kuup));
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, LEPING_ID, "
                "VAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, KANDE_NR, "
                "RES_KUUP, REA_SELGITUS) VALUES (%1, %1, '%2', %3, %4, 'EUR', %5, %6, %5, %6, "
                "0, '%7', %8, %9, 'Rida %8')")
                        .arg(id)
                        .arg(QLatin1String(r.konto))
                        .arg(r.ak)
                        .arg(r.leping ? QString::number(r.leping) : QStringLiteral("NULL"))
                        .arg(r.d)
                        .arg(r.k)
                        .arg(QLatin1String(r.kuup))
                        .arg(n)
                        .arg(r.res ? QStringLiteral("'%1'").arg(QLatin1String(r.res))
                                   : QStringLiteral("NULL"));
        }
        addCompany({ .code = QStringLiteral("MA"),
            .file = QStringLiteral("ma.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
    // Sales side, sorted by code, interest 0.5 % a day, break points 15 and 39.
    static std::unique_ptr<TdmOMReskMitukontot> module(int debtChoice = 0,
        const QString &accounts = QString(), const QString &subAccounts = QString(),
        const QString &currencies = QString())
    {
        auto m = std::make_unique<TdmOMReskMitukontot>();
        m->SetParams(accounts, subAccounts, QStringLiteral("15,39"), 0.5, debtChoice, 1, 1,
            QStringLiteral("31.05.2024"), QStringLiteral("01.01.2024"), QString(), currencies);
        return m;
    }

    static QString partners(TdmOMReskMitukontot &m)
    {
        QStringList out;
        for (m.mdPais.First(); !m.mdPais.Eof(); m.mdPais.Next())
            out << QStringLiteral("%1 %2/%3/%4")
                       .arg(m.mdPais.FieldByName(QStringLiteral("KOOD"))->AsInteger())
                       .arg(m.mdPais.FieldByName(QStringLiteral("ALGSALDO"))->AsFloat())
                       .arg(m.mdPais.FieldByName(QStringLiteral("KYSITUD_PERIOODIL"))->AsFloat())
                       .arg(m.mdPais.FieldByName(QStringLiteral("SALDO_LOPUKS"))->AsFloat());
        return out.join(QLatin1Char(' '));
    }

    // Kind: amount covered/claim left/payment left days interest.
    static QStringList movements(TdmOMReskMitukontot &m)
    {
        QStringList out;
        db::MemTable &t = m.mdReskLiikumised;
        const auto f = [&t](const char *name) { return t.FieldByName(QLatin1String(name)); };
        for (t.First(); !t.Eof(); t.Next())
            out << QStringLiteral("%1:%2 %3/%4/%5 %6 %7")
                       .arg(f("REA_TYYP")->AsInteger())
                       .arg(f("DOK_SUMMA")->AsFloat())
                       .arg(f("KATTEKS")->AsFloat())
                       .arg(f("ARVE_SALDO")->AsFloat())
                       .arg(f("MAKSE_SALDO")->AsFloat())
                       .arg(f("PAEVI")->AsInteger())
                       .arg(f("VIIVIS")->AsFloat());
        return out;
    }

    static QString summary(TdmOMReskMitukontot &m)
    {
        QStringList out;
        db::MemTable &t = m.mdKoond;
        for (t.First(); !t.Eof(); t.Next())
            out << QStringLiteral("%1 %2=%3")
                       .arg(t.FieldByName(QStringLiteral("REA_LIIK"))->AsInteger())
                       .arg(t.FieldByName(QStringLiteral("SELGITUS"))->AsString())
                       .arg(t.FieldByName(QStringLiteral("SALDO"))->AsFloat());
        return out.join(QStringLiteral("; "));
    }
};

// A window of the tests: it only records what the module binds.
class FakeVorm : public TMitukontotVorm
{
public:
    void BindMitukontot(TdmOMReskMitukontot *module) override { bound = module; }
    TdmOMReskMitukontot *bound = nullptr;
};

class WindowedModule : public TdmOMReskMitukontot
{
public:
    TMitukontotVorm *InnerTeeReskontraVorm() override { return &resk; }
    TMitukontotVorm *InnerTeeProbleemiVorm() override { return &prob; }
    // The windows' lifetime is what these cases watch, not the debtors.
    void RefreshProblems(int) override { }
    FakeVorm resk, prob;
};

TEST_F(MultiAcct, PartnersFollowTheDebtChoiceAndTheEndDate)
{
    // Partner 5 owes 60 from before the start (1220); partner 7's claim
    // booked on the end date counts, the one of the next day does not;
    // partner 8 balances to zero.
    struct Case {
        int choice;
        const char *rows;
    } cases[] = {
        { 0, "5 60/190/-5 6 0/0/-20 7 0/80/80 8 0/15/0" },
        { 1, "7 0/80/80" },
        { 2, "5 60/190/-5 6 0/0/-20" },
        { 3, "5 60/190/-5 6 0/0/-20 7 0/80/80" },
    };
    for (const Case &c : cases) {
        auto m = module(c.choice);
        m->BuildSubledgerQueries();
        EXPECT_EQ(partners(*m).toStdString(), std::string(c.rows)) << c.choice;
    }

    // Without a start date nothing is before it.
    auto m = module(1);
    m->SetStartDate(QString());
    m->BuildSubledgerQueries();
    EXPECT_EQ(partners(*m), QStringLiteral("7 0/80/80"));
}

TEST_F(MultiAcct, TypedFiltersAreBoundNotWritten)
{
    auto m = module(0, QStringLiteral("1210"), QStringLiteral("5;7"), QStringLiteral("EUR"));
    m->BuildSubledgerQueries();
    EXPECT_EQ(partners(*m), QStringLiteral("5 0/190/-40 7 0/80/80"));
    for (db::Query *q : { &m->quPais, &m->quLepingud, &m->quKontod }) {
        EXPECT_FALSE(q->sqlText().contains(QStringLiteral("1210"))) << q->sqlText().toStdString();
        EXPECT_FALSE(q->sqlText().contains(QStringLiteral("EUR"))) << q->sqlText().toStdString();
    }
    // A partner's name is read for the accounts of the filter only.
    m->mdPais.First();
    EXPECT_EQ(m->mdPais.FieldByName(QStringLiteral("NIMI"))->AsString(), QStringLiteral("Partner 5"));

    // A quote in a typed account is a value like any other: no rows, and the
    // statement stays what it was.
    auto q = module(0, QStringLiteral("1210' OR '1'='1"));
    q->BuildSubledgerQueries();
    EXPECT_TRUE(q->mdPais.IsEmpty());

    // A typed sub-account that is no number is refused before anything opens.
    auto bad = module(0, QString(), QStringLiteral("5 OR 1=1"));
    EXPECT_THROW(bad->BuildSubledgerQueries(), std::exception);
    EXPECT_FALSE(bad->quPais.Active());
}

TEST_F(MultiAcct, ClaimsAndPaymentsAreMatchedFirstInFirstOut)
{
    auto m = module(0, QString(), QStringLiteral("5"));
    m->BuildSubledgerQueries();
    // The cursors stand on the first contract (none) and its first account.
    ASSERT_EQ(m->quLepingud.FieldByName(QStringLiteral("LEPING_ID"))->AsInteger(), 0);
    EXPECT_EQ(
        m->quLepingud.FieldByName(QStringLiteral("LEPING_NIMI"))->AsString(), QStringLiteral("MÄÄRAMATA"));
    ASSERT_EQ(
        m->quKontod.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed(), QStringLiteral("1210"));
    EXPECT_EQ(movements(*m),
        QStringList({ QStringLiteral("2:100 0/0/0 0 0"), QStringLiteral("3:30 30/70/0 14 2.1"),
            QStringLiteral("3:200 70/0/130 61 21.35"), QStringLiteral("2:50 0/0/0 0 0"),
            QStringLiteral("3:200 50/0/80 30 7.5"), QStringLiteral("5:200 0/0/80 0 0"),
            QStringLiteral("7:30.95 0/0/0 0 0"), QStringLiteral("5:80 0/0/0 0 0") }));

    // The summary runs over every contract and account of the partner: the
    // contract's claim of 40 is 30 days overdue, the opening 35 left on 1220
    // is not yet overdue and falls into the first interval.
    EXPECT_EQ(summary(*m).toStdString(),
        std::string("5 Ettemaksud kokku=80; 4 Võlad kokku=-5; 7 Viivised kokku=36.95; "
                    "6 Alla 15 päeva=35; 6 15 kuni 39 päeva=40; 6 39 ja enam päeva=0"));

    // The opening claim of 1220 is covered first, without days or interest.
    ASSERT_TRUE(m->quKontod.Locate(QStringLiteral("KONTO_NR"), QStringLiteral("1220")));
    EXPECT_EQ(movements(*m),
        QStringList({ QStringLiteral("3:25 25/35/0 0 0"), QStringLiteral("4:0 0/35/0 0 0"),
            QStringLiteral("6:35 0/0/0 0 0"), QStringLiteral("4:35 0/0/0 0 0"),
            QStringLiteral("7:0 0/0/0 0 0") }));

    // The contract's row selects only its own entries.
    ASSERT_TRUE(m->quLepingud.Locate(QStringLiteral("LEPING_ID"), 1));
    EXPECT_EQ(movements(*m),
        QStringList({ QStringLiteral("4:40 0/40/0 30 6"), QStringLiteral("6:40 0/0/0 0 0"),
            QStringLiteral("4:40 0/0/0 0 0"), QStringLiteral("7:6 0/0/0 0 0") }));
}

TEST_F(MultiAcct, BreakPointsMakeInclusiveIntervals)
{
    TdmOMReskMitukontot m;
    m.SetBreakPoints(QStringLiteral("15;39,"));
    const VaheVoladMass &v = m.GetVaheVolad();
    ASSERT_EQ(v.Count(), 3);
    auto &mass = const_cast<VaheVoladMass &>(v);
    EXPECT_EQ(mass.FindInterval(0), v[0]);
    EXPECT_EQ(mass.FindInterval(15), v[0]);
    EXPECT_EQ(mass.FindInterval(16), v[1]);
    EXPECT_EQ(mass.FindInterval(39), v[1]);
    EXPECT_EQ(mass.FindInterval(400), v[2]);
    EXPECT_EQ(m.mdKoond.RecordCount(), 6);

    m.SetBreakPoints(QString());
    EXPECT_EQ(v.Count(), 0);
    EXPECT_EQ(m.mdKoond.RecordCount(), 3);

    // A bad break point is refused with the rows made before it kept.
    try {
        m.SetBreakPoints(QStringLiteral("15,x"));
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("Sobimatu väärtus täisarvule: x"));
    }
    EXPECT_EQ(m.mdKoond.RecordCount(), 4);
}

TEST_F(MultiAcct, DirectionAndWindowsOfTheBase)
{
    TdmOMReskMitukontot m;
    m.SetDirection(0);
    EXPECT_EQ(m.GetKysitudSumma(), QStringLiteral("K_SUM_VAL"));
    EXPECT_EQ(m.GetMakstudSumma(), QStringLiteral("D_SUM_VAL"));
    m.SetDirection(2);
    EXPECT_THROW(m.GetKysitudSumma(), EAppError);
    EXPECT_THROW(m.GetMakstudSumma(), EAppError);
    try {
        m.ShowReskontraVorm();
        FAIL() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("TdmOMReskMitukontot::InnerTeeReskontraVorm"));
    }
}

TEST_F(MultiAcct, TheModuleGoesWithItsLastWindow)
{
    QPointer<WindowedModule> m = new WindowedModule;
    ASSERT_TRUE(m->ShowReskontraVorm());
    EXPECT_EQ(m->resk.bound, m.data());
    ASSERT_TRUE(m->ShowProbleemiVorm());

    m->SetReskontraVorm(nullptr);
    EXPECT_EQ(m->resk.bound, nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    ASSERT_FALSE(m.isNull());

    m->SetProbleemiVorm(nullptr);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(m.isNull());
}

} // namespace
