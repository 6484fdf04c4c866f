/*
 * Tests the letters that ask partners to confirm their balances, from the check of the typed
 * conditions to the data given to a print form. Conditions are set on a data module, which builds
 * its queries from them; opening it reads the partners, and two debt lists, ours and theirs,
 * follow the current partner. The fixture fills a database with six partners, each made to hit one
 * rule of the selection. While a database is open, a global pointer leads to its main data and a
 * finder exists on it. Dialogs are answered by a script that has to be queued before they appear.
 */
#include "common/dbcore/maindata.h"
#include "common/finders/otsija.h"
#include "common/shell/helperfun.h"
#include "common/shell/owncontrols.h"
#include "common/subledger/saldoteatis.h"
#include "common/subledger/saldoteatisdata.h"
#include "common/subledger/saldoteatisprintdata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <gtest/gtest.h>
#include <memory>

namespace
{

TEST(SaldoTeatisFaults, EachMissingConditionGivesItsLineInOrder)
{
    const QString a = QStringLiteral("2110"), d = QStringLiteral("31.03.2024"), none;
    EXPECT_TRUE(SaldoTeatisFaults(true, true, a, a, d, d).isEmpty());
    EXPECT_TRUE(SaldoTeatisFaults(false, true, none, a, d, d).isEmpty()); // an off side needs no accounts
    // A date of blanks counts as missing. With both sides off no accounts are asked for; the line
    // about choosing at least one side comes instead, after the two dates.
    const QStringList all = SaldoTeatisFaults(false, false, none, none, QStringLiteral("  "), none);
    EXPECT_EQ(all,
        QStringList({ "Arvestuskuupäev kohustuslik", "Tagastuskuupäev kohustuslik",
            "Vähemalt üks käsitletavatest saldodest peab olema valitud" }));
    const QStringList accounts = SaldoTeatisFaults(true, true, QStringLiteral(" "), none, d, d);
    ASSERT_EQ(accounts.size(), 2);
    EXPECT_EQ(accounts.at(0), QStringLiteral("Kontod 'Meie võlg' kohustuslikud kui soovid näha meie võlga"));
    EXPECT_TRUE(accounts.at(1).contains(QStringLiteral("Nende võlg")));
}

// Liability account 2110 and receivable account 1210 on 31.03.2024:
//   1 "Oja"   2110: credit 100 EUR and 10 USD           (our debt, two currencies)
//   2 "Aas"   2110: debit 30 EUR                        (our prepayment)
//   3 "Mets"  1210: debit 50 EUR booked on 31.03        (their debt, debit side only)
//   4 "Kask"  1210: debit 20 and credit 20 EUR          (balanced)
//   5 "Tamm"  1210: debit 70 EUR booked on 01.04        (after the date)
//   6 "Vaher" 1210: debit 99 EUR in a cancelled entry   (not valid)
class SaldoTeatis : public companytest::CompanySuite<SaldoTeatis>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1210', 'Ostjad', 0)",
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Hankijad', 0)",
        };
        // Sub-account numbers are not repeated between the two accounts, so a number alone
        // identifies a partner in the expected lists.
        const struct {
            int sub;
            const char *account, *name;
        } subs[] = { { 1, "2110", "Oja" }, { 2, "2110", "Aas" }, { 3, "1210", "Mets" }, { 4, "1210", "Kask" },
            { 5, "1210", "Tamm" }, { 6, "1210", "Vaher" } };
        for (const auto &s : subs)
            seed << QStringLiteral(
                "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('%1', %2, '%3')")
                        .arg(QString::fromLatin1(s.account))
                        .arg(s.sub)
                        .arg(QString::fromLatin1(s.name));
        // One line per booking, with amounts only in the booking's own currency. State 0 is a
        // valid entry and 1 a cancelled one.
        const struct {
            const char *account;
            int sub;
            const char *currency;
            double debit, credit;
            const char *booked;
            int state;
        } rows[] = {
            { "2110", 1, "EUR", 0, 100, "2024-03-01", 0 },
            { "2110", 1, "USD", 0, 10, "2024-03-02", 0 },
            { "2110", 2, "EUR", 30, 0, "2024-03-03", 0 },
            { "1210", 3, "EUR", 50, 0, "2024-03-31", 0 },
            { "1210", 4, "EUR", 20, 0, "2024-03-04", 0 },
            { "1210", 4, "EUR", 0, 20, "2024-03-05", 0 },
            { "1210", 5, "EUR", 70, 0, "2024-04-01", 0 },
            { "1210", 6, "EUR", 99, 0, "2024-03-06", 1 },
        };
        int id = 0;
        for (const auto &r : rows) {
            ++id;
            // The row's counter serves as head id and entry number at once: arg replaces every %1
            // in the text, and the date likewise fills both %3 places. So each booking is an entry
            // of its own.
            seed << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_KUUP) "
                                   "VALUES (%1, %1, %2, '%3', '%3')")
                        .arg(id)
                        .arg(r.state)
                        .arg(QString::fromLatin1(r.booked));
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, VAL_KOOD, "
                "D_SUM_VAL, K_SUM_VAL, KANDE_KUUP, STATE) "
                "VALUES (%1, %1, '%2', %3, '%4', %5, %6, '%7', %8)")
                        .arg(id)
                        .arg(QString::fromLatin1(r.account))
                        .arg(r.sub)
                        .arg(QString::fromLatin1(r.currency))
                        .arg(r.debit)
                        .arg(r.credit)
                        .arg(QString::fromLatin1(r.booked))
                        .arg(r.state);
        }
        addCompany(
            { QStringLiteral("ST"), QStringLiteral("st.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    void SetUp() override
    {
        // The script is in place before the suite sets up and is taken down after it, so a dialog
        // shown during either is still caught.
        boxes = std::make_unique<ui::ScriptedScope>();
        (*boxes)->setFailureHandler([](const QString &what) { ADD_FAILURE() << what.toStdString(); });
        // A fatal failure in the base only returns from the base; the macro makes this method stop
        // as well.
        ASSERT_NO_FATAL_FAILURE(CompanySuite::SetUp());
    }
    void TearDown() override
    {
        CompanySuite::TearDown();
        boxes.reset();
    }
    void opened() override
    {
        // The global must be set before the tests create modules, which are given no database of
        // their own in this fixture.
        dmTolvarMainData = dm.get();
        finder = std::make_unique<TdmOtsija>(*dm);
    }
    void closing() override
    {
        // The finder was built on the main data, so it goes first. The global is cleared only if
        // it still points to this fixture's data, so a value set by someone else stays.
        finder.reset();
        if (dmTolvarMainData == dm.get()) dmTolvarMainData = nullptr;
    }

    // The defaults switch both sides on, with every partner, on the last day of March; a test
    // names only what it changes.
    struct Conditions {
        bool ours = true, theirs = true;
        int choice = 0;
        int sort = 0;
        QString subs;
        QString ourAccounts = QStringLiteral("2110");
        QString theirAccounts = QStringLiteral("1210");
        QString date = QStringLiteral("31.03.2024");
    };
    static std::unique_ptr<TdmSaldoTeatis> module(const Conditions &c)
    {
        auto m = std::make_unique<TdmSaldoTeatis>();
        m->ArvestusKuup = c.date;
        m->TagastusKuup = QStringLiteral("15.04.2024");
        m->MeieVolaKontod = c.ourAccounts;
        m->NendeVolaKontod = c.theirAccounts;
        m->Allkontod = c.subs;
        m->PartneriValik = c.choice;
        m->Sorteeri = c.sort;
        m->MeieVolg = c.ours;
        m->NendeVolg = c.theirs;
        // The queries are built from the fields, so this comes after all of them are set. It
        // throws EAppError for conditions it can't use, and no module is returned then.
        m->BuildQueries();
        return m;
    }
    // The partners' numbers, in the order of the query.
    static QStringList partners(TdmSaldoTeatis &m)
    {
        QStringList out;
        // Open gives false when nobody qualifies, and that becomes an empty list.
        if (!m.Open()) return out;
        for (m.quPartnerid.First(); !m.quPartnerid.Eof(); m.quPartnerid.Next())
            out << m.quPartnerid.FieldByName(QStringLiteral("ALLKONTO_NR"))->AsString();
        // Going back to the first partner matters to callers: the debt lists they read next belong
        // to the current partner.
        m.quPartnerid.First();
        return out;
    }
    // "EUR 100.00" per row of a debt list.
    static QStringList balances(db::DataSet &ds)
    {
        QStringList out;
        // The list of a side that is switched off isn't open, and reading it would make no sense;
        // it counts as having no rows.
        if (!ds.Active()) return out;
        for (ds.First(); !ds.Eof(); ds.Next())
            out << ds.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed() + QLatin1Char(' ')
                    + QString::number(ds.FieldByName(QStringLiteral("SALDO"))->AsFloat(), 'f', 2);
        return out;
    }

    std::unique_ptr<ui::ScriptedScope> boxes;
    std::unique_ptr<TdmOtsija> finder;
};

TEST_F(SaldoTeatis, PartnerChoiceSelectsByTheBalancesOfEachSide)
{
    // Choice 0 takes partners with any valid booking up to the date, 1 those with a debt, 2 those
    // with a prepayment and 3 both of these. On our side credit is debt: partner 1 has credits and
    // partner 2 a debit of 30, so they fall to 1 and 2.
    const struct {
        bool ours, theirs;
        int choice;
        QStringList expected;
    } cases[] = {
        { false, true, 0, { "3", "4" } }, // balanced partner 4 counts only here
        { false, true, 1, { "3" } },
        { false, true, 2, {} },
        { false, true, 3, { "3" } },
        { true, false, 0, { "1", "2" } },
        { true, false, 1, { "1" } },
        { true, false, 2, { "2" } },
        { true, false, 3, { "1", "2" } },
        { true, true, 1, { "1", "3" } },
        { true, true, 2, { "2" } },
    };
    for (const auto &c : cases) {
        Conditions cond;
        cond.ours = c.ours;
        cond.theirs = c.theirs;
        cond.choice = c.choice;
        auto m = module(cond);
        EXPECT_EQ(partners(*m), c.expected) << c.ours << c.theirs << c.choice;
        // The partners of the two sides are joined only when both are on; a single side needs one
        // select.
        EXPECT_EQ(m->quPartnerid.sqlText().contains(QStringLiteral("UNION")), c.ours && c.theirs);
        if (c.expected.isEmpty()) {
            EXPECT_FALSE(m->quPartnerid.Active());
        }
    }
}

TEST_F(SaldoTeatis, DebtListsShowEveryCurrencyWithABalanceForTheCurrentPartner)
{
    auto m = module({});
    ASSERT_EQ(partners(*m), QStringList({ "1", "2", "3", "4" }));
    // Currencies are not added together: partner 1 has a line for euros and another for dollars.
    EXPECT_EQ(balances(m->quMeieVolg), QStringList({ "EUR 100.00", "USD 10.00" }));
    EXPECT_EQ(balances(m->quNendeVolg), QStringList());
    // Moving the partner is enough for both lists to follow. For our debt the balance is credit
    // minus debit, here 0 - 30 = -30.
    m->quPartnerid.Next(); // 2: a prepayment is a negative debt
    EXPECT_EQ(balances(m->quMeieVolg), QStringList({ "EUR -30.00" }));
    m->quPartnerid.Next(); // 3: booked on the calculation date
    EXPECT_EQ(balances(m->quNendeVolg), QStringList({ "EUR 50.00" }));
    m->quPartnerid.Next(); // 4: balanced, so nothing to confirm
    EXPECT_EQ(balances(m->quNendeVolg), QStringList());
    EXPECT_EQ(balances(m->quMeieVolg), QStringList());
}

TEST_F(SaldoTeatis, SortSubAccountsAndDateNarrowTheList)
{
    Conditions byName;
    byName.sort = 1;
    // The module is a temporary, but it lives to the end of the full expression, so partners can
    // read from it.
    EXPECT_EQ(partners(*module(byName)), QStringList({ "2", "4", "3", "1" })); // Aas, Kask, Mets, Oja
    Conditions some;
    // The text may mix single numbers and ranges: this one means 1, 3 and 4, and leaves partner 2
    // out.
    some.subs = QStringLiteral("1; 3..4");
    EXPECT_EQ(partners(*module(some)), QStringList({ "1", "3", "4" }));
    Conditions later;
    later.date = QStringLiteral("1.4.2024"); // a short date is read as dd.mm.yyyy
    later.theirs = true;
    later.ours = false;
    // Partner 5 is booked on 1 April and joins once that day is the calculation date, since the
    // date itself is included.
    EXPECT_EQ(partners(*module(later)), QStringList({ "3", "4", "5" }));
    EXPECT_EQ(SaldoTeatisDateText(QStringLiteral("1.4.2024")), QStringLiteral("01.04.2024"));
}

TEST_F(SaldoTeatis, TypedTextsAreValuesNeverStatement)
{
    Conditions quoted;
    quoted.ourAccounts = QStringLiteral("2110' OR '1'='1");
    quoted.theirs = false;
    // The whole text is compared as one account number. No account has it, so the list is empty
    // rather than holding all partners.
    EXPECT_EQ(partners(*module(quoted)), QStringList());

    Conditions notNumbers;
    notNumbers.subs = QStringLiteral("1 OR 1=1");
    // Sub-accounts must read as numbers and ranges; other text is refused while the queries are
    // built, before anything is run.
    EXPECT_THROW(module(notNumbers), EAppError);
    Conditions badDate;
    badDate.date = QStringLiteral("31.02.2024");
    // The text has the form of a date, but February has no 31st.
    EXPECT_THROW(module(badDate), EAppError);
    Conditions noAccounts;
    noAccounts.theirAccounts.clear();
    // The receivable side is on by default, and a side that is on needs its accounts.
    EXPECT_THROW(module(noAccounts), EAppError);
}

TEST_F(SaldoTeatis, WindowShowsConditionsAndOnlyTheSidesThatAreOn)
{
    Conditions cond;
    cond.ours = false;
    // The module is handed to the window as a raw pointer, and this test doesn't delete it. After
    // FormClose the window has no module any more, so m must not be used past that point.
    auto *m = module(cond).release();
    ASSERT_TRUE(m->Open());
    auto w = std::make_unique<TfmSaldoTeatis>(nullptr, m);
    // The smart pointer owns the window. If closing deleted it too, it would be freed twice.
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    w->resize(600, 400);
    w->ArrangePanels();
    EXPECT_EQ(w->panMeieVolg->width(), 0);
    EXPECT_EQ(w->lbAllkontod->text(), QStringLiteral("Isikud: kõik"));
    // The module still holds account 2110 by default; the label is empty because the side is off,
    // not because the accounts are missing.
    EXPECT_EQ(w->lbMeieVolaKontod->text(), QString());
    EXPECT_EQ(w->lbMeieNoudeKontod->text(), QStringLiteral("Nõude kontod: 1210"));
    EXPECT_EQ(w->lbArvestusKuupaev->text(), QStringLiteral("Arvestuskuupäev: 31.03.2024"));
    EXPECT_TRUE(w->lbMeieVolad->font().bold());
    EXPECT_FALSE(m->quMeieVolg.Active());

    // No print form of the class anywhere: said so, nothing printed.
    EXPECT_FALSE(w->PrintLetters(2));
    EXPECT_EQ((*boxes)->texts().value(0), QStringLiteral("Ühtegi trükivormi ei ole kirjeldatud!"));
    w->FormClose();
    EXPECT_EQ(w->DataModule(), nullptr);
}

TEST_F(SaldoTeatis, FilterChecksBeforeItClosesAndCommandOpensTheWindow)
{
    TfmSaldoFilter filter;
    // The filter starts with sorting by name and with all partners.
    EXPECT_EQ(TfmSaldoFilter::ItemIndex(filter.rgSorteeri), 1);
    EXPECT_EQ(TfmSaldoFilter::ItemIndex(filter.rgPartneiValik), 0);
    filter.cbMeieVolg->setChecked(true);
    filter.btOkClick();
    // With faults found, OK only shows them and the filter isn't accepted. Our side is on and
    // nothing else is filled in, so three lines come: two dates and our accounts.
    EXPECT_NE(filter.result(), int(ui::mrOk));
    ASSERT_EQ((*boxes)->titles().value(0), QStringLiteral("Vead"));
    EXPECT_EQ((*boxes)->texts().value(0).split(QLatin1Char('\n')).size(), 3);

    // Nothing qualifies: told, no window.
    (*boxes)->answerModal([](QDialog &d) {
        auto &f = static_cast<TfmSaldoFilter &>(d);
        f.cbVolgMeile->setChecked(true);
        f.edNendeVolaKontod->setText(QStringLiteral("1210"));
        // Partner 6 has nothing but a cancelled entry, so these complete conditions are accepted
        // and still find nobody.
        f.edAllkontod->setText(QStringLiteral("6"));
        f.edArvestusKuup->setText(QStringLiteral("31.03.2024"));
        f.edTagastusKuup->setText(QStringLiteral("15.04.2024"));
        f.btOkClick();
    });
    EXPECT_EQ(subledger::RunSaldoTeatised(nullptr, nullptr), nullptr);
    // The box about the faults is still first in the record of texts, so the new message is read
    // from its end.
    EXPECT_EQ((*boxes)->texts().last(), QStringLiteral("Antud päringule vastab tühi aruanne"));

    QStringList link { QStringLiteral("NENDE_KONTOD=1210"), QStringLiteral("NENDE_VOLG=true"),
        QStringLiteral("ARVESTUS_KUUP=31.03.2024"), QStringLiteral("TAGASTUS_KUUP=15.04.2024"),
        QStringLiteral("PARTNERI_VALIK=1") };
    (*boxes)->answerModal(ui::mrOk);
    std::unique_ptr<TfmSaldoTeatis> w(subledger::RunSaldoTeatised(nullptr, nullptr, &link));
    ASSERT_TRUE(w);
    w->setAttribute(Qt::WA_DeleteOnClose, false);
    EXPECT_EQ(w->LinkCommand, QStringLiteral("SALDOTEATISED"));
    // The window gives its conditions back in the same key=value form that the link used.
    EXPECT_TRUE(w->GetTsKeys().contains(QStringLiteral("NENDE_KONTOD=1210")));
    EXPECT_EQ(w->DataModule()->PartneriValik, 1);
    // Of the partners on 1210 only 3 owes something by the date: 4 is balanced, 5 is booked later
    // and 6 is cancelled.
    EXPECT_EQ(w->DataModule()->quPartnerid.RecordCount(), 1);
}

TEST_F(SaldoTeatis, PrintDataKeepsEachPartnersBalancesApart)
{
    TfmSaldoTeatisPrinterData data;
    ASSERT_TRUE(data.OpenData());
    EXPECT_EQ(data.GetFormCount(), 0);
    auto addPartner = [&](int nr, const char *name,
                          std::initializer_list<std::pair<const char *, double>> debts) {
        data.PARTNERID.Append();
        data.PARTNERID.FieldByName(QStringLiteral("ALLKONTO_NR"))->setAsInteger(nr);
        data.PARTNERID.FieldByName(QStringLiteral("ALLKONTO_NIMI"))->setAsString(QString::fromLatin1(name));
        // The partner is posted before its debts are appended. The test writes no partner number
        // into the debt rows; they belong to the partner that is current at that moment.
        data.PARTNERID.Post();
        for (const auto &[currency, credit] : debts) {
            data.MEIE_VOLG.Append();
            data.MEIE_VOLG.FieldByName(QStringLiteral("VAL_KOOD"))
                ->setAsString(QString::fromLatin1(currency));
            data.MEIE_VOLG.FieldByName(QStringLiteral("D_SUM_VAL"))->setAsFloat(5);
            data.MEIE_VOLG.FieldByName(QStringLiteral("K_SUM_VAL"))->setAsFloat(credit);
            data.MEIE_VOLG.Post();
        }
    };
    addPartner(1, "Oja", { { "EUR", 100 }, { "USD", 10 } });
    addPartner(3, "Mets", { { "EUR", 50 } });
    // The filter goes on after filling, and from then on the list shows only the debts of the
    // current partner.
    data.MEIE_VOLG.setFiltered(true);
    data.PARTNERID.First();
    // The balance is worked out from the two amounts, credit minus the fixed debit of 5: 100 - 5 =
    // 95 and 10 - 5 = 5.
    EXPECT_EQ(balances(data.MEIE_VOLG), QStringList({ "EUR 95.00", "USD 5.00" }));
    data.PARTNERID.Next();
    EXPECT_EQ(balances(data.MEIE_VOLG), QStringList({ "EUR 45.00" }));
    EXPECT_EQ(data.PARTNER->Active(), true);

    data.FVormId = 7;
    EXPECT_THROW(data.PrintWithForm(2, QString()), EAppError); // no such form
}

} // namespace
