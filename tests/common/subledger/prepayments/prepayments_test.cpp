#include "common/dbcore/maindata.h"
#include "common/reportfilters/printsetups.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/prepay.h"
#include "common/subledger/prepaydata.h"
#include "common/subledger/prepayprint.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLineEdit>
#include <QPointer>
#include <QRadioButton>
#include <QTableView>
#include <gtest/gtest.h>
#include <memory>

namespace
{

// Company PRE. Payables account 2110:
//   sub-account 9 "Aaa Tarnija": reference 201 debit 1000.00 (10.01) and
//     credit 400.00 (20.01), a debit of 50.00 without reference (01.02), a
//     corrected entry of 999.00 and a debit of 70.00 after the end date;
//     10.00 USD in debit (reference 205);
//   sub-account 10 "Bee": debit 250.00 only;
//   sub-account 11 "Cee": debit and credit of 300.00, settled;
//   sub-account 12 "Dee": a debit of 0.00 whose credit side is empty;
//   a debit of 80.00 without sub-account.
// Receivables account 1210: sub-account 7 credit 200.00, debit 50.00.
class Prepayments : public companytest::ProgramSuite<Prepayments>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1210', 'Ostjad', 2)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Hankijad', 3)",
        };
        for (const char *sub : { "'2110', 9, 'Aaa Tarnija'", "'2110', 10, 'Bee'", "'2110', 11, 'Cee'",
                 "'2110', 12, 'Dee'", "'1210', 7, 'Ostja'" })
            seed << QStringLiteral("INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES (%1)")
                        .arg(QLatin1String(sub));
        for (int ref : { 201, 203, 204, 205, 206 })
            seed << QStringLiteral("INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (%1, 'Arve %1')").arg(ref);
        const struct {
            int head;
            const char *account;
            const char *sub;
            const char *ref;
            const char *currency;
            const char *debit, *credit;
            const char *booked;
            int state;
        } rows[] = {
            { 1, "2110", "9", "201", "EUR", "1000", "0", "2024-01-10", 0 },
            { 2, "2110", "9", "201", "EUR", "0", "400", "2024-01-20", 0 },
            { 3, "2110", "9", "NULL", "EUR", "50", "0", "2024-02-01", 0 },
            { 4, "2110", "9", "201", "EUR", "999", "0", "2024-01-12", 1 },
            { 5, "2110", "9", "201", "EUR", "70", "0", "2024-04-15", 0 },
            { 6, "2110", "9", "205", "USD", "10", "0", "2024-02-05", 0 },
            { 7, "2110", "10", "203", "EUR", "250", "0", "2024-02-05", 0 },
            { 8, "2110", "11", "204", "EUR", "300", "0", "2024-02-06", 0 },
            { 9, "2110", "11", "204", "EUR", "0", "300", "2024-02-07", 0 },
            { 10, "2110", "12", "NULL", "EUR", "0", "NULL", "2024-02-08", 0 },
            { 11, "2110", "NULL", "NULL", "EUR", "80", "0", "2024-03-01", 0 },
            { 12, "1210", "7", "206", "EUR", "0", "200", "2024-01-15", 0 },
            { 13, "1210", "7", "206", "EUR", "50", "0", "2024-01-25", 0 },
        };
        for (const auto &r : rows) {
            seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_KUUP, "
                                   "DOK_TEG_NIMI, DOK_TEG_NR, KANDE_SELGITUS, DOK_TYYP) "
                                   "VALUES (%1, %1, %2, '%3', '%3', 'Arve', 'D-%1', 'Kanne %1', 'MEM')")
                        .arg(r.head)
                        .arg(r.state)
                        .arg(QLatin1String(r.booked));
            seed << QStringLiteral("INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, "
                                   "VAL_KOOD, D_SUM_VAL, K_SUM_VAL, KANDE_KUUP, STATE) "
                                   "VALUES (%1, %1, '%2', %3, %4, '%5', %6, %7, '%8', %9)")
                        .arg(r.head)
                        .arg(QLatin1String(r.account), QLatin1String(r.sub), QLatin1String(r.ref),
                            QLatin1String(r.currency), QLatin1String(r.debit), QLatin1String(r.credit),
                            QLatin1String(r.booked))
                        .arg(r.state);
        }
        addCompany({ .code = QStringLiteral("PRE"),
            .file = QStringLiteral("pre.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
    static std::unique_ptr<TdmEttemaksud> module(
        const char *account, int side, bool byReference, const char *from = "")
    {
        auto m = std::make_unique<TdmEttemaksud>();
        m->AlgKuup = QLatin1String(from);
        m->LoppKuup = QStringLiteral("31.03.2024");
        m->Konto = QLatin1String(account);
        m->KusSaldo = side;
        m->ArvedEraldi = byReference;
        return m;
    }
    static QString amount(const db::DataSet &ds, const char *field)
    {
        return QString::number(ds.FieldByName(QLatin1String(field))->AsFloat(), 'f', 2);
    }
    // The balances as "sub-account|currency|reference|paid|asked|balance".
    static QStringList balances(TdmEttemaksud &m)
    {
        QStringList out;
        for (m.quHead.First(); !m.quHead.Eof(); m.quHead.Next())
            out << QStringList { m.quHead.FieldByName(QStringLiteral("P_ALLKONTO_NR"))->AsString(),
                m.quHead.FieldByName(QStringLiteral("P_VAL_KOOD"))->AsString().trimmed(),
                m.quHead.FieldByName(QStringLiteral("NIMI"))->AsString(), amount(m.quHead, "TASUTUD"),
                amount(m.quHead, "TASUDA"), amount(m.quHead, "SALDO") }
                       .join(QLatin1Char('|'));
        m.quHead.First();
        return out;
    }
    // The entry numbers of the rows the module shows for the balance at index.
    static QStringList rowsOf(TdmEttemaksud &m, int index)
    {
        m.quHead.setRecNo(index);
        QStringList out;
        db::DataSet *rows = m.dsRead();
        if (!rows->Active()) return { QStringLiteral("closed") };
        for (rows->First(); !rows->Eof(); rows->Next())
            out << rows->FieldByName(QStringLiteral("KANDE_NR"))->AsString();
        return out;
    }
};

} // namespace

// A balance on the chosen side per sub-account and currency: both sides
// summed, one side alone, settled ones and corrected or later rows left out.
TEST_F(Prepayments, DebitBalancesOfPayables)
{
    auto m = module("2110", 0, false);
    m->BuildQuery();
    ASSERT_TRUE(m->OpenHead());
    EXPECT_EQ(balances(*m),
        QStringList({ "|EUR||80.00|0.00|80.00", "9|EUR||1050.00|400.00|650.00", "9|USD||10.00|0.00|10.00",
            "10|EUR||250.00|0.00|250.00", "12|EUR||0.00|0.00|0.00" }));
    // The rows behind each balance, those without sub-account included.
    EXPECT_EQ(rowsOf(*m, 0), QStringList({ "11" }));
    EXPECT_EQ(rowsOf(*m, 1), QStringList({ "1", "2", "3" }));
    EXPECT_EQ(rowsOf(*m, 2), QStringList({ "6" }));

    // Receivables: an advance received stands in credit.
    auto r = module("1210", 1, false);
    r->BuildQuery();
    ASSERT_TRUE(r->OpenHead());
    EXPECT_EQ(balances(*r), QStringList({ "7|EUR||200.00|50.00|150.00" }));
    // The debit side of the same account has nothing.
    auto d = module("1210", 0, false);
    d->BuildQuery();
    EXPECT_FALSE(d->OpenHead());
}

// Per reference: the rows without one form a balance of their own, with
// only their own rows; the start date limits the rows, not the balance.
TEST_F(Prepayments, PerReferenceAndFromTheStartDate)
{
    auto m = module("2110", 0, true, "15.01.2024");
    m->BuildQuery();
    ASSERT_TRUE(m->OpenHead());
    const QStringList shown = balances(*m);
    ASSERT_EQ(
        shown.mid(1, 2), QStringList({ "9|EUR||50.00|0.00|50.00", "9|EUR|Arve 201|1000.00|400.00|600.00" }));
    EXPECT_EQ(rowsOf(*m, 1), QStringList({ "3" }));
    EXPECT_EQ(m->dsRead(), &m->quReadNull);
    EXPECT_EQ(rowsOf(*m, 2), QStringList({ "2" })); // head 1 is before the start date
    EXPECT_EQ(m->dsRead(), &m->quRead);
}

// Sub-account bounds: both a range, one alone that sub-account; typed
// values that cannot be what their column holds are refused.
TEST_F(Prepayments, SubAccountBoundsAndBadValues)
{
    const struct {
        const char *from, *to;
        QStringList subs;
    } cases[] = {
        { "9", "10", { "9", "9", "10" } },
        { "10", "", { "10" } },
        { "", "12", { "12" } },
    };
    for (const auto &c : cases) {
        auto m = module("2110", 0, false);
        m->AkAlg = QLatin1String(c.from);
        m->AkLopp = QLatin1String(c.to);
        m->BuildQuery();
        ASSERT_TRUE(m->OpenHead()) << c.from << "-" << c.to;
        QStringList subs;
        for (const QString &line : balances(*m))
            subs << line.section(QLatin1Char('|'), 0, 0);
        EXPECT_EQ(subs, c.subs) << c.from << "-" << c.to;
    }
    const auto refused = [](auto change) {
        auto m = module("2110", 0, false);
        change(*m);
        EXPECT_THROW(m->BuildQuery(), EAppError);
    };
    refused([](TdmEttemaksud &m) { m.AkAlg = QStringLiteral("9'"); });
    refused([](TdmEttemaksud &m) { m.LoppKuup = QStringLiteral("32.13.2024"); });
    refused([](TdmEttemaksud &m) { m.ValKood = QStringLiteral("EURO"); });
    // A quote in an account is only a value.
    auto m = module("0' OR 1=1", 0, false);
    m->BuildQuery();
    EXPECT_FALSE(m->OpenHead());
}

// The command: the filter's values reach the module, the window shows the
// balances; nothing found closes the window with the message.
TEST_F(Prepayments, CommandFilterWindowAndEmptyReport)
{
    QCheckBox save, separate;
    script().answerModal([](QDialog &d) {
        auto &f = static_cast<TfmEttemaksuFilter &>(d);
        EXPECT_FALSE(f.edP_KONTO_LOPP->isVisibleTo(&f));
        f.edP_KONTO_ALG->setText(QStringLiteral("1210"));
        f.edP_KUUP_ALG->setText(QStringLiteral("01.01.2024"));
        f.ed_P_KUUP_LOPP->setText(QStringLiteral("31.03.2024"));
        f.SetKusSaldo(1);
        f.accept();
    });
    QPointer<TfmEttemaksud> w = subledger::RunPrepayments(&save, &separate, nullptr);
    ASSERT_TRUE(w);
    EXPECT_EQ(w->DataModule()->quHead.RecordCount(), 1);
    EXPECT_EQ(w->DataModule()->Konto, QStringLiteral("1210"));
    EXPECT_EQ(w->LinkCommand, QStringLiteral("ETTEMAKSUD"));
    EXPECT_TRUE(w->GetTsKeys().contains(QStringLiteral("KUS_SALDO=1")));
    auto *rows = static_cast<db::DataSetModel *>(w->grRead->model());
    EXPECT_EQ(rows->dataSet(), w->DataModule()->dsRead());
    db::DataSet *shown = w->DataModule()->dsRead();
    shown->FetchAll();
    EXPECT_EQ(shown->RecordCount(), 2);
    w->close();

    // A sub-account that is no number is refused by the filter's check.
    script().answerModal([](QDialog &d) {
        auto &f = static_cast<TfmEttemaksuFilter &>(d);
        QStringList messages;
        f.ed_P_AK_ALG->setText(QStringLiteral("x"));
        EXPECT_FALSE(f.CheckParams(messages));
        d.reject();
    });
    EXPECT_EQ(subledger::RunPrepayments(&save, &separate, nullptr), nullptr);

    script().answerModal([](QDialog &d) {
        auto &f = static_cast<TfmEttemaksuFilter &>(d);
        f.edP_KONTO_ALG->setText(QStringLiteral("1210"));
        f.edP_KUUP_ALG->setText(QStringLiteral("01.01.2024"));
        f.SetKusSaldo(0);
        f.accept();
    });
    QPointer<TfmEttemaksud> empty = subledger::RunPrepayments(&save, &separate, nullptr);
    EXPECT_EQ(script().last().text, QStringLiteral("Antud tingimustele vastab tühi aruanne"));
    EXPECT_TRUE(!empty || !empty->isVisible());
}

// Printing: zero balances only when asked; rows under each balance with the
// details, the rows without reference under theirs.
TEST_F(Prepayments, PrintZerosAndDetails)
{
    TfmEttemaksud w(module("2110", 0, true).release());
    w.setAttribute(Qt::WA_DeleteOnClose, false);
    w.DataModule()->BuildQuery();
    w.Refresh();
    const auto printed = [](TfmBaasQReport &r) {
        r.QuickRep1->Prepare();
        QStringList texts;
        for (int p = 0; p < r.QuickRep1->PageCount(); ++p)
            for (const report::TextRecord &t : r.QuickRep1->Page(p).Texts)
                texts << t.Text.trimmed();
        return texts;
    };
    script().answerModal([](QDialog &d) {
        auto &setup = static_cast<TfmDetPrint &>(d);
        setup.cbDetailid->setChecked(true);
        setup.cbNaitaNullised->setChecked(false);
        d.accept();
    });
    auto report = w.CreateReport();
    ASSERT_TRUE(report);
    const QStringList texts = printed(*report);
    EXPECT_TRUE(texts.contains(QStringLiteral("Bee")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Dee")));
    EXPECT_FALSE(texts.contains(QStringLiteral("Kanne 10"))); // the zero balance's row goes with it
    for (const char *entry : { "Kanne 1", "Kanne 2", "Kanne 3", "Kanne 6", "Kanne 7", "Kanne 11" })
        EXPECT_TRUE(texts.contains(QLatin1String(entry))) << entry;
    EXPECT_EQ(texts.count(QStringLiteral("Kanne 3")), 1);

    script().answerModal([](QDialog &d) {
        auto &setup = static_cast<TfmDetPrint &>(d);
        setup.cbDetailid->setChecked(false);
        setup.cbNaitaNullised->setChecked(true);
        d.accept();
    });
    auto zeros = w.CreateReport();
    ASSERT_TRUE(zeros);
    const QStringList all = printed(*zeros);
    EXPECT_TRUE(all.contains(QStringLiteral("Dee")));
    EXPECT_FALSE(all.contains(QStringLiteral("Kanne 1")));
    w.FormClose();
}
