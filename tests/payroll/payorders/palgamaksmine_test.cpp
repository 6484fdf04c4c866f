/*
 * Runs the salary payout list, TdmPalgaMaksmine, against a seeded company database, from finding
 * the day's orders to payment files, payout documents and posting. The fixture seeds persons,
 * banks, tax rates and posting data, and its helpers then add bank accounts and computed orders
 * for each test. A test creates its orders first, loads them with Taida(day), changes the rows in
 * memory and checks rows, files or database. Row numbers index m.Maksed and are looked up after
 * loading. No two tests share a payment day, so a day's list holds the orders of one test.
 */
#include "common/dbcore/maindata.h"
#include "common/payments/paymentorderfile.h"
#include "common/payments/sepaschema.h"
#include "payroll/paydata/toopalkfirma.h"
#include "payroll/payorders/palgamaksmine.h"
#include "payroll/payorders/palgaorder.h"
#include "platform/db/connection.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "programs/tolvar-admin/admin.h"
#include "programs/tolvar-admin/demoemployees.h"
#include "programs/tolvar-admin/demopayregisters.h"
#include "programs/tolvar-admin/demopaytaxes.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/paymentxml.h"
#include "tests/support/testsupport.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <memory>

namespace palgamaksminetest
{
namespace
{

// The IBAN of the company's own account, seeded with PKONTO_ID 1. The payment file must name it as
// the debtor account.
const QString OwnIban = QStringLiteral("EE382200221020145685");

// Valid Estonian IBANs of the persons' banks.
QString personIban(int n)
{
    // Sixteen digits follow the check digits of an Estonian IBAN: 22 and then a number padded with
    // zeros to 14 digits. The person number is multiplied by 7919, so different values of n give
    // different accounts; 22 and 66 serve as second accounts of persons 2 and 6.
    const QString bban = QStringLiteral("22%1").arg(1000000000LL + n * 7919LL, 14, 10, QLatin1Char('0'));
    int rest = 0;
    // The check digits come from the remainder by 97 of the account digits followed by EE00. A
    // letter counts as two digits (E is 14), so it shifts the remainder by 100 where a digit
    // shifts it by 10. Reducing at each step keeps the value small enough for an int.
    for (const QChar c : bban + QStringLiteral("EE00"))
        rest = c.isDigit() ? (rest * 10 + c.digitValue()) % 97 : (rest * 100 + c.unicode() - 'A' + 10) % 97;
    // The remainder is 0 to 96, so the check number is 2 to 98 and needs the zero padding below
    // 10. For n = 1 the account part is 2200001000007919, the remainder is 1 and the result is
    // EE972200001000007919.
    return QStringLiteral("EE%1").arg(98 - rest, 2, 10, QLatin1Char('0')) + bban;
}

// A company with the demo's tax formulas and constants, one own bank account
// in the home bank and persons 1 to 12 with cards; the accounts of the
// persons are each test's own.
class PalgaMaksmine : public companytest::ProgramSuite<PalgaMaksmine>
{
public:
    // Collects the company's own rows as SQL, creates the company with them, then adds the demo
    // data and the tax constants. Persons, the pay period and the banks have fixed ids here that
    // the helpers and tests repeat as plain numbers, so a change here must be followed there.
    static void makeCompanies()
    {
        QStringList seed;
        for (int person = 1; person <= 12; ++person) {
            // A single arg() call replaces every %1 in the text, so the person number becomes both
            // the card id and part of the family name. The tests find "Isik Nr2" and "Isik Nr6" in
            // messages by this name.
            seed << QStringLiteral("insert into ISIKU_KAARDID (I_K_ID, VERSIOON, STATE, EESNIMI, PERENIMI, "
                                   "TOOSUHE_ALATES, MUUDAT_JOUST_ALATES, KOG_PENS_ALATES) values (%1, 1, 0, "
                                   "'Isik', 'Nr%1', '2010-01-01', '2010-01-01', '2010-01-01')")
                        .arg(person);
            seed << QStringLiteral("insert into ISIKUTE_POHI (I_K_ID, I_K_VERSIOON, ISIK_KOGUNIMI) values "
                                   "(%1, 1, 'Isik Nr%1')")
                        .arg(person);
            seed << QStringLiteral(
                "insert into ISIKU_MV_TULU (I_K_ID, ALATES_KUUP) values (%1, '2010-01-01')")
                        .arg(person);
        }
        // Period 9 is the one order() writes into both the pay card and the order head.
        seed << QStringLiteral(
            "insert into PALGA_PERIOODID (P_PER_ID, P_PER_ALGUS, P_PER_LOPP) values (9, '2025-06-01', "
            "'2025-06-30')");
        for (const char *account : { "1020", "2300", "2310" })
            seed << QStringLiteral("insert into KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) values ('%1', "
                                   "'Konto %1', 0)")
                        .arg(QLatin1String(account));
        // Bank 901 has a BIC and a country and is the home bank of the tests. Bank 902 below has
        // neither; the refusal test depends on its empty country code and later fills it in.
        seed << QStringLiteral("insert into PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, BIC, RIIGI_KOOD) values "
                               "(901, '22', 'Kodupank', 'HABAEE2X', 'EE')");
        seed << QStringLiteral("insert into PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, BIC, RIIGI_KOOD) values "
                               "(902, '99', 'Kaugpank', '', '')");
        seed << QStringLiteral("update or insert into PANGAKONTO_LIIK (PK_LIIK_KOOD, PK_LIIK_NIMI, "
                               "LUBATUD_ARVEL) values ('ARV', 'Arvelduskonto', 1) matching (PK_LIIK_KOOD)");
        // PKONTO_ID 1 is what the tests hand to SeaOmaPKonto and to the file export. The account
        // number and the bank name reappear in the group title "221020145685, Kodupank".
        seed << QStringLiteral(
            "insert into PANGAKONTOD (PKONTO_ID, PKONTO_NR, IBAN, PANK_ID, PK_LIIK_KOOD, "
            "KONTO_NR, VAL_KOOD) values (1, '221020145685', '%1', 901, 'ARV', '1020', 'EUR')")
                    .arg(OwnIban);
        addCompany({ .code = QStringLiteral("PMAK"),
            .file = QStringLiteral("pmak.fdb"),
            .row = QStringLiteral("KASUTA_PALK = 1"),
            .seed = seed });

        // The fills below open connections of their own to the same databases, so the suite's
        // attachments are closed first.
        site->closeAttachments();
        // The demo data is split by database: this fill goes to the common one, the next to the
        // company's, where the order posting data is needed by the confirming test.
        fill(site->commonPath(), [](db::Transaction &t) {
            admin::fillDemoPayRegistersCommon(t);
            admin::fillDemoEmployeeRates(t);
            admin::fillDemoPayTaxes(t);
        });
        fill(site->companyPath(companyFile()), [](db::Transaction &t) {
            admin::fillDemoPayRegisters(t);
            admin::fillDemoPayOrderPosting(t);
        });
        // These constants are valid from 2016, so they are in force for the 2025 orders. The rates
        // are fractions (0.22 is 22 per cent), while the last entry is an amount in euros. They
        // are kept as text to go into the SQL unchanged.
        const char *const pay[][2]
            = { { "TULUMAKS", "0.22" }, { "KOGUMISPENSION", "0.02" }, { "TOOTUSKINDL_TOOTAJA", "0.016" },
                  { "TOOTUSKINDL_TOOANDJA", "0.008" }, { "SOTSMAKS", "0.33" }, { "SOTSM_KUUMAAR", "886" } };
        int id = 900;
        // The id is raised before use, so the six rows get 901 to 906. The two-argument arg()
        // fills %2 and %3 in one pass.
        for (const auto &c : pay)
            companySql(
                QStringLiteral("insert into PALGA_KONST (PALGA_KONST_ID, KONST_SYSNIMI, KEHTIV_ALATES, "
                               "VAARTUS, VAL_KOOD) values (%1, '%2', '2016-01-01', %3, 'EUR')")
                    .arg(++id)
                    .arg(QLatin1String(c[0]), QLatin1String(c[1])));
    }

    // Runs the work in one transaction on a private connection to the given database. If the work
    // throws, the commit is not reached.
    static void fill(const QString &path, const std::function<void(db::Transaction &)> &work)
    {
        db::Database database;
        admin::setupConnection(database, path, admin::Login());
        database.Connect();
        {
            // The inner block ends the scope and the transaction before Disconnect, as both depend
            // on the open connection.
            db::Transaction t(&database);
            db::TransactionScope scope(t);
            work(t);
            scope.commit();
        }
        database.Disconnect();
    }

protected:
    void opened() override
    {
        // The base class goes first because the payroll module below is built on dm.
        companytest::ProgramSuite<PalgaMaksmine>::opened();
        UseSourceTreeSepaSchema();
        palk = std::make_unique<TdmTooPalkFirma>(*dm);
    }
    void closing() override
    {
        // The module holds on to dm, so it is released before the base class closes, in the
        // reverse order of opened().
        palk.reset();
        companytest::ProgramSuite<PalgaMaksmine>::closing();
    }

    // A salary account of the person open from 2025.
    void account(int person, int bank, const QString &iban)
    {
        // The account number stays empty and only the IBAN is stored. Calling this twice for a
        // person gives two accounts valid at once, which is how the tests bring about the
        // ambiguous case.
        companySql(QStringLiteral("insert into ISIKU_PANGAKONTO (I_PK_ID, I_K_ID, I_PK_ALATES_KUUP, PANK_ID, "
                                  "I_PK_PKONTO_NR, I_PK_IBAN, VAL_KOOD, I_PK_ON_PALGAKONTO) values (%1, %2, "
                                  "'2025-01-01', %3, '', '%4', 'EUR', 1)")
                       .arg(++s_account)
                       .arg(person)
                       .arg(bank)
                       .arg(iban));
    }

    // A computed order of the person's confirmed card paid on the day; its
    // head id.
    int order(int person, const QDate &pay, double gross, bool cash = false)
    {
        // The new number serves as both the card's id and its PALGA_AK_NR, so the order line below
        // can refer to the card by the same value.
        const int card = ++s_card;
        companySql(
            QStringLiteral("insert into PALGA_AK_HEAD (PALGA_AK_HEAD_ID, PALGA_AK_NR, STATE, P_PER_ID, "
                           "I_K_ID, KINNITATUD) values (%1, %1, 0, 9, %2, current_timestamp)")
                .arg(card)
                .arg(person));
        // The order is built through the real order module instead of SQL, so the net pay and
        // taxes in it are those the program computes. The head is posted before the line is
        // appended, and both before the taxes are calculated.
        auto o = std::make_unique<TdmPalgaOrder>(*palk);
        o->KogubVead = true;
        o->Open(true);
        o->New();
        db::DataSet &h = o->quPalgaOrdHead;
        h.FieldByName(QStringLiteral("I_K_ID"))->setAsInteger(person);
        h.FieldByName(QStringLiteral("P_PER_ID"))->setAsInteger(9);
        h.FieldByName(QStringLiteral("VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
        // All three dates get the same day, so the tests can load the order by that day whichever
        // of them is used.
        for (const char *f : { "DOK_KUUP", "MAKSTA_KUUP", "MAKSE_KUUP" })
            h.FieldByName(QLatin1String(f))->setAsDate(pay);
        h.FieldByName(QStringLiteral("MAKSE_YLEK_SULAS"))->setAsInteger(cash ? 1 : 0);
        h.Post();
        db::DataSet &r = o->quPalgaOrdRead;
        r.Append();
        r.FieldByName(QStringLiteral("TOOTASU_LIIGID_KOOD"))->setAsString(QStringLiteral("KUUPALK"));
        // Ties the line to the card inserted above; the gross pay on the next lines is what the
        // taxes are computed from.
        r.FieldByName(QStringLiteral("PALGA_AK_NR"))->setAsInteger(card);
        r.FieldByName(QStringLiteral("PALGA_AK_VAL_KOOD"))->setAsString(QStringLiteral("EUR"));
        r.FieldByName(QStringLiteral("SUM_PALGA_AK_VAL"))->setAsFloat(gross);
        r.Post();
        // Needs the posted head and line, and must precede Save so that the computed amounts are
        // stored with the order.
        o->ArvutaMaksud();
        EXPECT_TRUE(o->Save());
        // Ends a transaction that Save may have left open, before the tests read the order through
        // another object.
        if (o->trTrans.InTransaction()) o->trTrans.Commit();
        return o->PalgaOrderiHeadId;
    }

    // Gives the index of the person's first row, or -1 if there is none. Callers index with the
    // result unchecked, so they assert the size of the list first.
    int rowOf(TdmPalgaMaksmine &m, int person)
    {
        for (int i = 0; i < m.Maksed.size(); ++i)
            if (m.Maksed[i].isikId == person) return i;
        return -1;
    }

    // Gives row indexes, not order or person ids, as the methods of TdmPalgaMaksmine take them.
    QList<int> all(const TdmPalgaMaksmine &m)
    {
        QList<int> rows;
        for (int i = 0; i < m.Maksed.size(); ++i)
            rows << i;
        return rows;
    }

    std::unique_ptr<TdmTooPalkFirma> palk;
    // Static, so the numbers run on from test to test in one program run and no id is handed out
    // twice.
    static inline int s_card = 0, s_account = 0;
};

// The orders of the day come once each, grouped by way and own account
// (cash first); a person with two open salary accounts is paid to neither
// until one is chosen, and is named.
TEST_F(PalgaMaksmine, TwoSalaryAccountsAreRefusedUntilOneIsChosen)
{
    const QDate day(2025, 6, 20);
    account(1, 901, personIban(1));
    account(2, 901, personIban(2));
    account(2, 901, personIban(22));
    // Four cases in one day: person 1 has one account, person 2 has two, person 3 is paid in cash
    // and person 4 has no account at all.
    order(1, day, 1500);
    order(2, day, 1800);
    order(3, day, 900, true);
    order(4, day, 1000);

    TdmPalgaMaksmine m(*palk);
    m.Taida(day, false);
    ASSERT_EQ(m.Maksed.size(), 4);
    const int two = rowOf(m, 2);
    EXPECT_EQ(m.Maksed[two].kontod.size(), 2);
    EXPECT_EQ(m.Maksed[two].konto(), nullptr);

    // No own account has been set yet, so the three transfers form one group with a placeholder
    // title after the cash group.
    auto sums = m.Summad();
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums[0].meieKoht, QStringLiteral("Sularahas"));
    EXPECT_EQ(sums[1].meieKoht, QStringLiteral("(meie pangakonto määramata)"));
    double total = 0;
    for (const TPalgaMakse &p : m.Maksed)
        if (!p.onSularaha()) total += p.valjaMaksta;
    EXPECT_NEAR(sums[1].maksmata, total, 0.001);

    // By bank: the home bank of person 1, none yet for person 2 (not chosen)
    // and 4 (no account), and cash.
    const auto banks = m.Pangad();
    // Here cash comes last, unlike in Summad. Persons 2 and 4 share the group with bank 0, since
    // neither has a chosen account to take a bank from.
    ASSERT_EQ(banks.size(), 3);
    EXPECT_EQ(banks[0].pankId, 901);
    EXPECT_EQ(m.PangaRead(banks[0]), QList<int> { rowOf(m, 1) });
    EXPECT_EQ(banks[1].pankId, 0);
    EXPECT_EQ(m.PangaRead(banks[1]), (QList<int> { two, rowOf(m, 4) }));
    EXPECT_EQ(banks[2].ylekSulas, 1);
    ASSERT_EQ(m.Valuutad().size(), 1);
    EXPECT_NEAR(m.Valuutad()[0].ylekandega, total, 0.001);

    // Sets the own account on the three transfers, leaving the cash row alone. The sums are a
    // snapshot, so they are fetched again to see the new title.
    EXPECT_TRUE(m.SeaOmaPKonto(m.SummaRead(sums[1]), 1));
    sums = m.Summad();
    ASSERT_EQ(sums.size(), 2);
    EXPECT_EQ(sums[1].meieKoht, QStringLiteral("221020145685, Kodupank"));

    QString teade;
    // A partial success still returns true: rows that can change do so, the others stay unpaid and
    // are reported. Person 4 is covered by the general first sentence, while person 2 is named
    // because a choice would help. The cash row needs no account.
    EXPECT_TRUE(m.SeaSeisund(all(m), MakseToos, false, teade));
    EXPECT_EQ(teade,
        QStringLiteral(
            "Osadel isikutel on pangakontod määramata!\r\nIsikul on mitu kehtivat palgakontot, vali "
            "üks: Isik Nr2"));
    EXPECT_EQ(m.Maksed[rowOf(m, 1)].seisund, MakseToos);
    EXPECT_EQ(m.Maksed[rowOf(m, 3)].seisund, MakseToos);
    EXPECT_EQ(m.Maksed[two].seisund, MakseMaksmata);
    EXPECT_EQ(m.Maksed[rowOf(m, 4)].seisund, MakseMaksmata);

    // The first argument is a row and the second a position in its kontod, counted from 0, so 1
    // picks the account added second. The same state change then passes and leaves the message
    // empty.
    m.ValiKonto(two, 1);
    EXPECT_TRUE(m.SeaSeisund({ two }, MakseToos, false, teade));
    EXPECT_EQ(teade, QString());
    EXPECT_EQ(m.Maksed[two].konto()->iban, personIban(22));
}

// The file of an own account's unpaid transfers: refused whole while a
// person is unpaid-for, else one payment per order, valid by the ISO schema,
// with the orders' count and sum; only a written file marks the orders.
TEST_F(PalgaMaksmine, ThePaymentFileCarriesEachOrderOnceAndMarksOnlyWhenWritten)
{
    const QDate day(2025, 6, 21);
    account(5, 901, personIban(5));
    account(6, 901, personIban(6));
    account(6, 901, personIban(66));
    account(7, 901, personIban(7));
    order(5, day, 1200);
    order(6, day, 2100);
    order(7, day, 1750.55);
    testsupport::TempDir folder;

    TdmPalgaMaksmine m(*palk);
    m.FailiKaust = folder.path();
    m.Taida(day, false);
    ASSERT_EQ(m.Maksed.size(), 3);
    m.SeaOmaPKonto(all(m), 1);
    QString teade;
    // Person 6 still has two accounts and none chosen. That one row stops the whole file: nothing
    // is written, and persons 5 and 7 keep their unpaid state too.
    EXPECT_FALSE(m.EkspordiMakseKorraldused(all(m), 1, payments::FormatIsoXml, teade));
    EXPECT_TRUE(teade.contains(QStringLiteral("Isik Nr6"))) << teade.toStdString();
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    for (const TPalgaMakse &p : m.Maksed)
        EXPECT_EQ(p.seisund, MakseMaksmata);

    // Picks the first account, so that the next refusal can come only from the missing folder.
    m.ValiKonto(rowOf(m, 6), 0);
    // A file the writer cannot put down marks nothing.
    m.FailiKaust = folder.filePath(QStringLiteral("puudub/ka"));
    EXPECT_FALSE(m.EkspordiMakseKorraldused(all(m), 1, payments::FormatIsoXml, teade));
    EXPECT_FALSE(teade.isEmpty());
    for (const TPalgaMakse &p : m.Maksed)
        EXPECT_EQ(p.seisund, MakseMaksmata);

    m.FailiKaust = folder.path();
    // Numbering starts at 100, so the three rows get 100, 101 and 102, and the setting itself
    // moves on to 103 for the next file.
    m.Ylekanne.vmDokNrGen = true;
    m.Ylekanne.vmDokNrAlates = 100;
    ASSERT_TRUE(m.EkspordiMakseKorraldused(all(m), 1, payments::FormatIsoXml, teade)) << teade.toStdString();
    ASSERT_TRUE(QFile::exists(m.ViimaneFail));
    const QByteArray bytes = testsupport::readAll(m.ViimaneFail);
    PaymentXml xml(bytes);
    ASSERT_TRUE(xml.ok());
    double sum = 0;
    for (const TPalgaMakse &p : m.Maksed)
        sum += p.valjaMaksta;
    EXPECT_EQ(xml.text(QStringLiteral("//p:GrpHdr/p:NbOfTxs")), QStringLiteral("3"));
    // The control sum must equal the sum of the net amounts, written with two decimals.
    EXPECT_EQ(xml.text(QStringLiteral("//p:GrpHdr/p:CtrlSum")), QString::number(sum, 'f', 2));
    EXPECT_EQ(xml.count(QStringLiteral("//p:CdtTrfTxInf")), 3);
    // Of person 6's two accounts the chosen one appears once and the other not at all.
    EXPECT_EQ(xml.count(QStringLiteral("//p:CdtrAcct/p:Id/p:IBAN[text()='%1']").arg(personIban(6))), 1);
    EXPECT_EQ(xml.count(QStringLiteral("//p:CdtrAcct/p:Id/p:IBAN[text()='%1']").arg(personIban(66))), 0);
    EXPECT_EQ(xml.text(QStringLiteral("//p:DbtrAcct/p:Id/p:IBAN")), OwnIban);

    QStringList numbers;
    for (const TPalgaMakse &p : m.Maksed) {
        EXPECT_EQ(p.seisund, MakseToos);
        EXPECT_EQ(p.vmDokNimi, QStringLiteral("Mk"));
        numbers << p.vmDokNr;
        // The document number given to the row also travels in the file as the end-to-end id,
        // which links a payment back to its order.
        EXPECT_EQ(xml.count(QStringLiteral("//p:PmtId/p:EndToEndId[text()='%1']").arg(p.vmDokNr)), 1);
    }
    EXPECT_EQ(numbers, (QStringList { QStringLiteral("100"), QStringLiteral("101"), QStringLiteral("102") }));
    EXPECT_EQ(m.Ylekanne.vmDokNrAlates, 103);

    // The schema of the outside world, not only the one the programs ship.
    // Beside the main tree, or beside a worktree's folder of trees.
    QString outside = testsupport::sourceDir() + QStringLiteral("/../shared/formats/pain.001.001.03.xsd");
    if (!QFile::exists(outside))
        outside = testsupport::sourceDir() + QStringLiteral("/../../shared/formats/pain.001.001.03.xsd");
    // By now the checks above have run, so a missing schema skips just the outside validation. The
    // schema has not been switched yet either, so leaving here needs no restoring.
    if (!QFile::exists(outside)) GTEST_SKIP() << "outside schema not found: " << outside.toStdString();
    // The choice of schema outlives this call, so the source tree's own is put back at the end. An
    // empty result from the validation means no errors.
    payments::SetSepaSchemaFile(outside);
    EXPECT_EQ(payments::ValidateSepaXml(bytes), QString());
    UseSourceTreeSepaSchema();
}

// A bank text format goes through the same writer: one record per order.
TEST_F(PalgaMaksmine, ATextFormatFileCarriesEachOrder)
{
    const QDate day(2025, 6, 25);
    account(3, 901, personIban(3));
    order(3, day, 1100);
    testsupport::TempDir folder;
    TdmPalgaMaksmine m(*palk);
    m.FailiKaust = folder.path();
    m.Taida(day, false);
    ASSERT_EQ(m.Maksed.size(), 1);
    m.SeaOmaPKonto(all(m), 1);
    QString teade;
    ASSERT_TRUE(m.EkspordiMakseKorraldused(all(m), 1, payments::FormatTH6Iban, teade)) << teade.toStdString();
    const QByteArray text = testsupport::readAll(m.ViimaneFail);
    // Counting the payee's IBAN in the raw bytes shows one record without tying the test to the
    // layout of the format.
    EXPECT_EQ(text.count(personIban(3).toLatin1()), 1) << text.toStdString();
    EXPECT_EQ(m.Maksed[0].seisund, MakseToos);
}

// The payee checks of the file, each refusing the whole file.
TEST_F(PalgaMaksmine, APaymentTheBankCannotTakeRefusesTheFile)
{
    const QDate day(2025, 6, 22);
    account(8, 902, personIban(8));
    order(8, day, 800);
    testsupport::TempDir folder;
    TdmPalgaMaksmine m(*palk);
    m.FailiKaust = folder.path();
    m.Taida(day, false);
    ASSERT_EQ(m.Maksed.size(), 1);
    m.SeaOmaPKonto(all(m), 1);
    QString teade;
    // A bank without a country is abroad, and not in the payments area.
    EXPECT_FALSE(m.EkspordiMakseKorraldused(all(m), 1, payments::FormatIsoXml, teade));
    EXPECT_EQ(teade, QStringLiteral("Välismaksete ekport ei ole veel toetatud!"));

    companySql(QStringLiteral("update PANGAD set RIIGI_KOOD = 'EE' where PANK_ID = 902"));
    // The rows were loaded with the old bank data, so the list is loaded again after the update.
    // The own account was set in memory and never saved, so it has to be set again as well.
    m.Taida(day, false);
    m.SeaOmaPKonto(all(m), 1);
    // With the country filled in, the export gets past the first refusal and reaches the date
    // check.
    m.Ylekanne.vmDokKpLiik = 0; // the order's own, past, payment date
    EXPECT_FALSE(m.EkspordiMakseKorraldused(all(m), 1, payments::FormatIsoXml, teade));
    EXPECT_EQ(teade, QStringLiteral("VIGA: Väljamakse kuupäev (22.06.2025) ei saa olla minevikus!"));
    EXPECT_TRUE(QDir(folder.path()).entryList(QDir::Files).isEmpty());
    EXPECT_EQ(m.Maksed[0].seisund, MakseMaksmata);
}

// Payout documents: a counter gives the rows without a number theirs, a row
// with one keeps it, numbering off takes the order number, an empty name
// the set of the row's kind.
TEST_F(PalgaMaksmine, PayoutDocumentsTakeTheCounterOrTheOrderNumber)
{
    const QDate day(2025, 6, 23);
    order(9, day, 700, true);
    order(10, day, 710, true);
    order(11, day, 720, true);
    TdmPalgaMaksmine m(*palk);
    m.Taida(day, false);
    ASSERT_EQ(m.Maksed.size(), 3);
    // The middle row gets a number in advance, to show that the counter passes over it without
    // using one up.
    m.Maksed[1].vmDokNr = QStringLiteral("7");
    TVmDokSeaded s;
    s.vmDokNrGen = true;
    s.vmDokNrAlates = 5;
    s.vmDokKpLiik = 0;
    // The counter is a separate variable that the call advances; the starting number in the
    // settings is not what the check below reads.
    int counter = s.vmDokNrAlates;
    EXPECT_TRUE(m.SeaVmDokAttrKoigile(all(m), s, counter, true, false, -1, QString()));
    // Traced from 5: the first row takes 5, the second keeps its 7, the third takes 6, and the
    // counter ends at 7.
    EXPECT_EQ(m.Maksed[0].vmDokNr, QStringLiteral("5"));
    EXPECT_EQ(m.Maksed[1].vmDokNr, QStringLiteral("7"));
    EXPECT_EQ(m.Maksed[2].vmDokNr, QStringLiteral("6"));
    EXPECT_EQ(counter, 7);
    for (const TPalgaMakse &p : m.Maksed)
        EXPECT_EQ(p.vmDokKuup, day);
    EXPECT_EQ(m.Maksed[0].vmDokNimi, QStringLiteral("Kvo"));

    // The number has to be cleared first, or the row would keep its 5 and the order number would
    // not be seen.
    m.Maksed[0].vmDokNr.clear();
    s.vmDokNrGen = false;
    EXPECT_TRUE(m.SeaVmDokAttr(0, s, counter, false, false, -1, QStringLiteral("KV")));
    EXPECT_EQ(m.Maksed[0].vmDokNr, QString::number(m.Maksed[0].orderNr));
    EXPECT_EQ(m.Maksed[0].vmDokNimi, QStringLiteral("KV"));
    // A required state the row is not in changes nothing.
    EXPECT_FALSE(m.SeaVmDokAttr(1, s, counter, true, true, MakseToos, QString()));

    // A kroon order paid after the changeover goes out in euros.
    QString currency = QStringLiteral("EEK");
    // At 15.6466 kroons to the euro, 15646.60 makes exactly 1000. The day before the changeover,
    // checked below, leaves both currency and amount as they were.
    double amount = 15646.60;
    m.TeisendaValuuta(currency, amount, QDate(2011, 1, 1));
    EXPECT_EQ(currency, QStringLiteral("EUR"));
    EXPECT_DOUBLE_EQ(amount, 1000);
    currency = QStringLiteral("EEK");
    amount = 100;
    m.TeisendaValuuta(currency, amount, QDate(2010, 12, 31));
    EXPECT_EQ(currency, QStringLiteral("EEK"));
    EXPECT_DOUBLE_EQ(amount, 100);
}

// Kinnita writes every changed row through the order: a paid order is
// confirmed and posted and leaves the list, one in progress stays in it,
// an unchanged one is not written.
TEST_F(PalgaMaksmine, ConfirmingPostsThePaidOrders)
{
    const QDate day(2025, 6, 24);
    account(12, 901, personIban(12));
    const int paid = order(12, day, 1300, true);
    const int inProgress = order(1, day, 1400);
    TdmPalgaMaksmine m(*palk);
    m.Taida(day, false);
    ASSERT_EQ(m.Maksed.size(), 2);
    const int cashRow = rowOf(m, 12), bankRow = rowOf(m, 1);
    QString teade;
    int counter = 0;
    // Cash is marked as paid out and the transfer as in progress, so that confirming meets both
    // outcomes in one run.
    ASSERT_TRUE(m.SeaSeisund({ cashRow }, MakseTeostatud, false, teade));
    m.SeaVmDokAttr(cashRow, m.Sularaha, counter, true, false, -1, QString());
    m.SeaOmaPKonto({ bankRow }, 1);
    ASSERT_TRUE(m.SeaSeisund({ bankRow }, MakseToos, false, teade)) << teade.toStdString();
    m.SeaVmDokAttr(bankRow, m.Ylekanne, counter, true, false, -1, QString());
    EXPECT_TRUE(m.OnMuudetud());

    QStringList vead;
    // The result counts the rows written. Both were changed, so it is 2, even though one of them
    // stays in the list.
    EXPECT_EQ(m.Kinnita(vead), 2);
    EXPECT_TRUE(vead.isEmpty()) << vead.join(QLatin1Char('\n')).toStdString();
    // The head is looked up by order number and STATE = 0 rather than by the saved id, so the
    // check holds even if confirming stores the order under a new head id. The inner count takes
    // the posting lines linked through KANDE_HEAD_ID.
    const auto heads = rows(QStringLiteral("select H.MAKSE_SEISUND, H.VM_DOK_NIMI, H.KINNITATUD, "
                                           "(select count(*) from KANDE_READ R where R.HEAD_ID = "
                                           "H.KANDE_HEAD_ID) from PALGAORDERI_HEAD H where H.STATE = 0 and "
                                           "H.PALGAORDERI_NR = (select PALGAORDERI_NR from PALGAORDERI_HEAD "
                                           "where PALGAORDERI_HEAD_ID = %1)")
                                .arg(paid));
    ASSERT_EQ(heads.size(), 1);
    EXPECT_EQ(heads[0][0].toInt(), MakseTeostatud);
    EXPECT_EQ(heads[0][1].toString().trimmed(), QStringLiteral("Kvo"));
    EXPECT_FALSE(heads[0][2].isNull());
    EXPECT_GT(heads[0][3].toInt(), 0);

    // Loading again shows what reached the database: the state and own account of the transfer
    // come back from there, and the cash order is gone.
    m.Taida(day, false);
    ASSERT_EQ(m.Maksed.size(), 1);
    EXPECT_EQ(m.Maksed[0].isikId, 1);
    EXPECT_EQ(m.Maksed[0].seisund, MakseToos);
    EXPECT_EQ(m.Maksed[0].pkontoId, 1);
    // A freshly loaded list has no changes, so a second confirmation writes nothing and returns 0.
    EXPECT_FALSE(m.OnMuudetud());
    EXPECT_EQ(m.Kinnita(vead), 0);
    (void)inProgress;
}

} // namespace
} // namespace palgamaksminetest
