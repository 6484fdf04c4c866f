// Direct debits on the demo company, with Norvic started as its main starts
// it: the banks' contract files read into OK_LEPINGUD by each bank's rules,
// broken files refused whole, and the claims of November 2026 written as
// each bank's text file (compared byte for byte with files written from the
// banks' layouts) and as direct-debit e-invoices the schema accepts.

#include "common/dbcore/inifiles.h"
#include "common/dbcore/maindata.h"
#include "common/einvoice/einvoice.h"
#include "common/einvoiceop/eakerp.h"
#include "common/registers/selectionlists.h"
#include "common/shell/helperfun.h"
#include "common/shell/inifiles.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "platform/rtl/scopeguard.h"
#include "tests/support/operator/operatorstandin.h"
#include "tests/support/road/road.h"
#include "tests/support/testsupport.h"
#include "warehouse/subledger/directdebit/okdialogs.h"
#include "warehouse/subledger/directdebit/otsekorraldused.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QStandardPaths>
#include <QTabWidget>
#include <gtest/gtest.h>

#include <pugixml.hpp>

#include <memory>

namespace directdebittest
{
namespace
{

// Runs the direct-debit module against a real company database and compares what it leaves in the
// contract table, in the message boxes and on disk with fixture files and literals. The fixture
// starts the program, points the document folder at a temporary directory and makes partners,
// accounts and invoices once per database, while contracts are laid anew by the tests that need
// them. Invoices and contracts meet through the reference number alone, so the numbers in the
// invoice list, the contract files and the expected output must agree. Message boxes block, so
// their answers are queued before the call that raises them.
QString ddSchema()
{
    return testsupport::sourceDir() + QStringLiteral("/common/einvoice/schema/e-invoice_ver1.2.xsd");
}

QString ddFixture(const QString &name)
{
    return testsupport::fixturePath(QStringLiteral("directdebit/") + name);
}

// A file that cannot be opened yields a marker with its path instead of empty bytes. A comparison
// of two unreadable files therefore still fails, because their paths differ, and the failure names
// the file.
QByteArray ddBytes(const QString &path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing ") + path.toUtf8() + '>';
}

// What xmllint says of the file against the shipped schema: empty when it
// is valid, null when there is no xmllint.
QString ddSchemaReasons(const QString &file)
{
    // The result has three states, so callers must ask isNull() before they compare: Qt treats a
    // null and an empty string as equal, and a run without xmllint would otherwise pass as a valid
    // file.
    const QString program = QStandardPaths::findExecutable(QStringLiteral("xmllint"));
    if (program.isEmpty()) return QString();
    QProcess p;
    p.start(program, { QStringLiteral("--noout"), QStringLiteral("--schema"), ddSchema(), file });
    // The wait is also false when the process could not be started, so the exit status below is
    // read only for a run that ended within the minute.
    if (!p.waitForFinished(60000)) return QStringLiteral("xmllint did not finish");
    if (p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0) return QStringLiteral("");
    return QString::fromUtf8(p.readAllStandardError());
}

// Both ends belong to the period. claimsFile() spells the same two dates out in its file name, so
// a change here has to be made there too.
const QDate kFirst(2026, 11, 1), kLast(2026, 11, 30);

// Each test gets its own object and its own start of the program, but the database stays. Whatever
// a test commits is seen by the later ones, so tests either roll back, or clear a bank's contracts
// before they fill them.
class DirectDebit : public ::testing::Test
{
protected:
    void SetUp() override
    {
        SetEInvoiceSchemaPath(ddSchema());
        norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1"));
        // The company ini file outlives the temporary folder, which is why the folder is written
        // here for each test and taken out again in TearDown.
        TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
            .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, docs.path());
        // The module holds on to the company database, so it can be made only after the start has
        // opened that database.
        module = std::make_unique<TdmOtseKorraldused>(nullptr, &dmTolvarMainData->dbFirma);
        makeInvoicesOnce();
        // The boxes of the start and of the data set-up are forgotten here, so that seen() holds
        // only what the test itself causes.
        norvic.boxes().clearSeen();
    }
    void TearDown() override
    {
        // The module has to go first, while the database it was given still exists.
        module.reset();
        // GoogleTest calls TearDown even when SetUp failed, so the main data may not be there.
        if (dmTolvarMainData)
            TUTF8IniFile(dmTolvarMainData->GetCompanyIniFileName())
                .WriteString(IniSectionPreferences, IniKeyFirmadokKataloog, QString());
        SetEInvoiceSchemaPath(QString());
    }

    // Runs in a transaction of its own and commits at once, apart from the module's transaction. A
    // Rollback() on the module therefore never takes these rows back.
    void sql(const QString &statement)
    {
        db::Transaction t(&dmTolvarMainData->dbFirma);
        t.StartTransaction();
        db::SqlStatement s(&t);
        s.setSQL(statement);
        s.ExecQuery();
        t.Commit();
    }
    // Gives -1 for no row, an empty row and NULL alike. Callers can thus test for "<= 0" to mean
    // "not there yet", and a comparison with 0 fails when a procedure returned nothing.
    int value(const QString &statement)
    {
        const auto rows = norvic.companyRows(statement);
        return rows.isEmpty() || rows[0].isEmpty() || rows[0][0].isNull() ? -1 : rows[0][0].toInt();
    }

    // The partner of the code, made on the first call of the run.
    int partner(const char *code, const char *name, const char *registryCode, const char *address)
    {
        // The same query serves before and after the insert, so the id is read back and not
        // computed. The texts are pasted between quotes: an apostrophe in a name or address would
        // break the statement. A null registry code becomes an SQL NULL, which the last test
        // needs.
        const QString find
            = QStringLiteral("SELECT PART_ID FROM PARTNER WHERE KOOD = '%1'").arg(QLatin1String(code));
        if (value(find) <= 0)
            sql(QStringLiteral(
                "INSERT INTO PARTNER (PART_ID, KOOD, NIMI, KLIENT, RIIGI_KOOD, REGNR, AADR) VALUES "
                "(NEXT VALUE FOR PART_ID_GEN, '%1', '%2', 1, 'EE', %3, '%4')")
                    .arg(QLatin1String(code), QString::fromUtf8(name),
                        registryCode ? QStringLiteral("'%1'").arg(QLatin1String(registryCode))
                                     : QStringLiteral("NULL"),
                        QString::fromUtf8(address)));
        return value(find);
    }

    // A confirmed sales invoice of the given number leaving warehouse 1 (or
    // coming back into it), with n items at 3.50 and 24 % VAT.
    void invoice(int number, int partnerId, const char *reference, const QDate &date, int quantity,
        const char *explanation, int term = 0, bool leaves = true, const char *currency = "EUR")
    {
        // The stored procedure makes the document head and hands back its id. The statements below
        // then fill the row, the VAT line and the head by that id, and the posting comes last,
        // when all three are in place.
        const int head
            = value(QStringLiteral("SELECT HEAD_ID FROM UUS_L_DOK(%1, 'MYA', 0, 'ARVE')").arg(number));
        // The tax is rounded to cents here, and the document's total is the sum of the two. Two
        // items give 7.00 net, 1.68 tax and 8.68 in all; four give 14.00, 3.36 and 17.36.
        const double net = 3.5 * quantity, tax = std::round(net * 24) / 100;
        // The article's id and name are taken from ARTIKKEL, so the insert adds no row if PRUSS50
        // is gone. The same net sum fills the plain and the "VAL" columns; no exchange is
        // reckoned, not even for a kroon invoice.
        sql(QStringLiteral(
            "INSERT INTO L_DOK_READ (L_DOK_HEAD_ID, REA_NR, ART_ID, LISASTR, KM_ID, KOGUS, HIND, "
            "HIND_VAL, KOKKU, KOKKU_VAL, KOKKU_SOOD, KOKKU_SOOD_VAL, KM_MAKSUST, KM_MAKSUST_VAL) "
            "SELECT %1, 1, A.ART_ID, A.NIMI, %2, %3, 3.5, 3.5, %4, %4, %4, %4, %4, %4 "
            "FROM ARTIKKEL A WHERE A.ART_ID = 'PRUSS50'")
                .arg(head)
                .arg(vat24)
                .arg(quantity)
                .arg(net, 0, 'f', 2));
        sql(QStringLiteral(
            "INSERT INTO L_DOK_KM (L_DOK_HEAD_ID, KM_ID, ALUNE_SUMMA, MAKSU_SUMMA) VALUES (%1, %2, "
            "%3, %4)")
                .arg(head)
                .arg(vat24)
                .arg(net, 0, 'f', 2)
                .arg(tax, 0, 'f', 2));
        // The due date is the invoice date even when a payment term is given. The direction lies
        // in the two warehouse columns: a leaving invoice has 1 as source and no target, a
        // returning one the reverse. Qt reads "%12" as marker twelve, not as "%1" followed by a 2,
        // so the currency must stay the twelfth argument.
        sql(QStringLiteral("UPDATE L_DOK_HEAD SET DOK_KUUP = '%2', MAKSETAHTAEG = '%2', PART_ID = %3, "
                           "LAHTE_LADU = %4, SIHT_LADU = %5, MAKSE_T_ID = %6, DOK_TEG_NIMI = 'Arve', "
                           "SELGITUS = %7, VIITENUMBER = '%8', VAL_KOOD = '%12', PVAL_KOOD = '%12', "
                           "MUUDAB_LADU = 0, TAHAB_LAEKUMIST = 1, KOKKU_KM_TA = %9, KOKKU_KM_TA_VAL = %9, "
                           "KAIBEMAKS = %10, KAIBEMAKS_VAL = %10, KOIK_KOKKU = %11, KOIK_KOKKU_VAL = %11 "
                           "WHERE L_DOK_HEAD_ID = %1")
                .arg(head)
                .arg(date.toString(Qt::ISODate))
                .arg(partnerId)
                .arg(leaves ? QStringLiteral("1") : QStringLiteral("NULL"))
                .arg(leaves ? QStringLiteral("NULL") : QStringLiteral("1"))
                .arg(term > 0 ? QString::number(term) : QStringLiteral("NULL"))
                .arg(explanation ? QStringLiteral("'%1'").arg(QLatin1String(explanation))
                                 : QStringLiteral("NULL"))
                .arg(QLatin1String(reference))
                .arg(net, 0, 'f', 2)
                .arg(tax, 0, 'f', 2)
                .arg(net + tax, 0, 'f', 2)
                .arg(QLatin1String(currency)));
        // The procedure answers 0 when the document is posted. A failing ASSERT leaves only this
        // helper; the calling test or SetUp runs on.
        ASSERT_EQ(value(QStringLiteral("EXECUTE PROCEDURE POST_L_DOK(%1)").arg(head)), 0);
    }

    // The six banks under their old codes with their BICs, each partner's
    // account at every one of them, and the invoices of November 2026: one
    // per bank, two for Swedbank, and one that comes back into the
    // warehouse, which the bank files leave out.
    void makeInvoicesOnce()
    {
        // These three are read before the early return because they are members of the new fixture
        // object and start at 0 in each test, though the rows they point to were made long before.
        vat24 = value(QStringLiteral("SELECT FIRST 1 KM_ID FROM KM_MAARAD WHERE KOOD = '24'"));
        first = partner("OTSE1", "Otse Klient, Üks", "10000001", "Pikk 1, Tallinn, 10111");
        second = partner("OTSE2", "Teine; Maksja", "10000002", "Lai 2, Tartu, 51003");
        // The first invoice stands for the whole set. Without this stop each test would add the
        // accounts and invoices again, since their inserts, unlike those of the banks, have no
        // MATCHING clause.
        if (value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE DOK_NR = 880001")) > 0) return;
        const char *bics[6] = { "HABAEE2X", "EEUHEE2X", "FOREEE2X", "NDEAEE2X", "EKRDEE22", "LHVBEE22" };
        // Takes the first account kind allowed on an invoice, so that the accounts made below can
        // be named in one. The row is indexed directly, so the demo data must have at least one
        // such kind.
        const QString kind
            = norvic
                  .companyRows(QStringLiteral("SELECT FIRST 1 PK_LIIK_KOOD FROM PANGAKONTO_LIIK WHERE "
                                              "LUBATUD_ARVEL = 1 ORDER BY PK_LIIK_KOOD"))[0][0]
                  .toString();
        // The six banks get the ids 901 to 906, clear of the program's own numbering 1 to 6 used
        // by BankCode() and the contracts. MATCHING overwrites a bank row already there under such
        // an id.
        for (int id = 1; id <= 6; ++id) {
            sql(QStringLiteral(
                "UPDATE OR INSERT INTO PANGAD (PANK_ID, PANGA_KOOD, PANGA_NIMI, BIC, RIIGI_KOOD) "
                "VALUES (%1, '%2', 'Otsekorralduspank %3', '%4', 'EE') MATCHING (PANK_ID)")
                    .arg(900 + id)
                    .arg(directdebit::BankCode(id))
                    .arg(id)
                    .arg(QLatin1String(bics[id - 1])));
            for (int p : { first, second }) {
                // The account tells whose it is and at which bank: "EE", 1 or 2 for the partner,
                // the bank's number, twelve zeros and 11 or 22. The first partner at bank 1 has
                // EE1100000000000011, the account the e-invoice test looks for.
                const QString iban = QStringLiteral("EE") + QString::number(p == first ? 1 : 2)
                    + QString::number(id) + QStringLiteral("000000000000") + (p == first ? "11" : "22");
                sql(QStringLiteral(
                    "INSERT INTO PART_PANGAKONTOD (PKONTO_ID, PART_ID, PANK_ID, IBAN, PK_LIIK_KOOD, "
                    "POHIKONTO) VALUES (NEXT VALUE FOR GEN_PANGAKONTOD_ID, %1, %2, '%3', '%4', 1)")
                        .arg(p)
                        .arg(900 + id)
                        .arg(iban, kind));
            }
        }
        sql(QStringLiteral("UPDATE OR INSERT INTO MAKSE_T (MAKSE_T_ID, NIMI, AEG, MAKSE_VIIS) VALUES (8814, "
                           "'14 päeva', 14, 0) MATCHING (MAKSE_T_ID)"));
        const QDate day(2026, 11, 10);
        // The reference number decides the bank: 70018 and 70034 are in the contracts of bank 1,
        // 80012 in those of bank 2, 90016 and 90029 of bank 3, then 40015, 50019 and 60013 of
        // banks 4 to 6. That makes eight invoices, of which the last comes back into the
        // warehouse. The comma and semicolon in the first explanation test the separators of the
        // text files.
        invoice(880001, first, "70018", day, 2, "Kaup, mai; juuni");
        invoice(880002, second, "70034", day, 4, nullptr);
        invoice(880003, second, "80012", day, 2, "Kaup", 8814);
        invoice(880004, first, "90016", day, 2, nullptr);
        invoice(880005, second, "40015", day, 2, nullptr);
        invoice(880006, first, "50019", day, 2, nullptr);
        invoice(880007, second, "60013", day, 2, nullptr);
        invoice(880008, first, "90029", day, 2, nullptr, 0, false);
    }

    // The contracts of the demo's banks as the files and the hand give them.
    void contracts()
    {
        // Banks 1 to 3 are read from files, which replace their lists. Banks 4 to 6 have no
        // readable format, so their lists are emptied and filled by hand. Nothing is committed
        // here: a test that needs the contracts outside the module's transaction must commit them
        // itself.
        module->ImportContracts(1, ddFixture(QStringLiteral("leping-hansa.csv")), false);
        module->ImportContracts(2, ddFixture(QStringLiteral("leping-seb.csv")), false);
        module->ImportContracts(3, ddFixture(QStringLiteral("leping-sampo.csv")), false);
        for (const auto &[bank, reference] : { std::pair { 4, "40015" }, { 5, "50019" }, { 6, "60013" } }) {
            module->DeleteBankContracts(bank);
            module->InsertContract(bank, QLatin1String(reference));
        }
    }
    // The bank's contracts as the module's transaction sees them.
    QStringList held(int bank)
    {
        // Reading through the module's own transaction shows rows that are not committed yet,
        // which is what the import tests look at before they roll back.
        db::Query q(&dmTolvarMainData->dbFirma, &module->Transaction());
        q.setSQL(
            QStringLiteral("SELECT VIITENUMBER FROM OK_LEPINGUD WHERE OK_PANK_ID = %1 ORDER BY 1").arg(bank));
        q.Open();
        QStringList found;
        for (q.First(); !q.Eof(); q.Next())
            found << q.FieldByName(QStringLiteral("VIITENUMBER"))->AsString();
        return found;
    }
    QString seen() { return norvic.boxes().seenTexts().join(QLatin1Char('\n')); }
    // The closing slash matters, because file names are joined straight onto this text.
    QString target() { return docs.path() + QStringLiteral("/Otsekorr/"); }
    QString claimsFile(int bank, const char *extension)
    {
        return target() + directdebit::BankFileKey(bank) + QStringLiteral("-2026-11-01-2026-11-30.")
            + QLatin1String(extension);
    }

    // Members go in reverse order, so the module would be destroyed before the folder and the
    // running program, even if TearDown had not dropped it already.
    road::Norvic norvic;
    testsupport::TempDir docs;
    std::unique_ptr<TdmOtseKorraldused> module;
    int vat24 = 0, first = 0, second = 0;
};

TEST_F(DirectDebit, EachBanksContractFileLoadsByItsOwnRules)
{
    // One old contract each for a bank whose file will be read and for one whose file cannot be.
    // The first must vanish with the import, the second must stay.
    module->InsertContract(1, QStringLiteral("11111"));
    module->InsertContract(4, QStringLiteral("44444"));
    EXPECT_EQ(module->ImportContracts(1, ddFixture(QStringLiteral("leping-hansa.csv")), false), 3);
    EXPECT_EQ(module->ImportContracts(2, ddFixture(QStringLiteral("leping-seb.csv")), false), 1);
    EXPECT_EQ(module->ImportContracts(3, ddFixture(QStringLiteral("leping-sampo.csv")), false), 2);
    // The file replaces the bank's list; status "a" is no "A"; blanks go,
    // an apostrophe stays.
    EXPECT_EQ(held(1), (QStringList { "70018", "70034", "7004'7" }));
    EXPECT_EQ(held(2), QStringList { "80012" });
    EXPECT_EQ(held(3), (QStringList { "90016", "90029" }));

    // Nordea, Krediidipank and LHV send no file the program can read: told,
    // and their contracts stay.
    for (int bank : { 4, 5, 6 }) {
        norvic.boxes().answer(QStringLiteral("OK"));
        EXPECT_EQ(module->ImportContracts(bank, ddFixture(QStringLiteral("leping-nordea.csv")), false), 0);
        EXPECT_TRUE(seen().contains(
            directdebit::BankName(bank) + QStringLiteral(": Lepingute impordiformaat pole teada")))
            << seen().toStdString();
    }
    EXPECT_EQ(held(4), QStringList { "44444" });
    // With the last argument true no file is read: the bank's list is emptied, and the count of
    // contracts is 0.
    EXPECT_EQ(module->ImportContracts(4, QString(), true), 0);
    EXPECT_EQ(held(4), QStringList());
    // Takes back the imports and the hand-made rows alike, so the contract table is left as the
    // test found it.
    module->Transaction().Rollback();
}

TEST_F(DirectDebit, ABrokenContractFileIsToldInEstonianAndLoadsNothing)
{
    struct Case {
        int bank;
        const char *file, *told;
    };
    const Case cases[] = {
        { 3, "leping-seb.csv",
            "Danske (Sampo) pank: fail 'leping-seb.csv' ei ole selle panga lepingute fail" },
        { 1, "leping-vigane.txt", "Swedbank: fail 'leping-vigane.txt' ei ole selle panga lepingute fail" },
        { 2, "leping-seb-pikk.csv",
            "SEB pank: rida 3: viitenumber '1234567890123456789012345678901' on pikem" },
        { 1, "puudub.csv", "Swedbank: Ei leia faili" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.file);
        module->DeleteBankContracts(c.bank);
        // The contract is left uncommitted on purpose. The import has to undo its own changes and
        // no more: if it rolled the whole transaction back, 12345 would be lost as well and the
        // check after the catch would fail.
        module->InsertContract(c.bank, QStringLiteral("12345"));
        try {
            module->ImportContracts(c.bank, ddFixture(QLatin1String(c.file)), false);
            ADD_FAILURE() << "the file was taken";
        } catch (const EAppError &e) {
            EXPECT_TRUE(QString::fromUtf8(e.what()).startsWith(QString::fromUtf8(c.told))) << e.what();
        }
        EXPECT_EQ(held(c.bank), QStringList { "12345" });
    }
    module->Transaction().Rollback();
}

TEST_F(DirectDebit, AContractRunTakesTheChoiceOfAllSixBanksAndAFailureUndoesAllOfIt)
{
    const auto dialog = TdmOtseKorraldused::ContractDialog;
    // The dialog hook is static and shared by all modules of the process, so it is put back on
    // each way out of the test, a thrown exception included.
    const auto restore = rtl::onScopeExit([dialog] { TdmOtseKorraldused::ContractDialog = dialog; });
    directdebit::TContractChoices choices;
    // Stands in for the user: it hands over the current choices and reports OK. They are captured
    // by reference, so a later choose() changes what the next run gets.
    TdmOtseKorraldused::ContractDialog
        = [&](TdmOtseKorraldused &, const QString &, directdebit::TContractChoices &c) {
              c = choices;
              return true;
          };
    for (const auto &[bank, reference] : { std::pair { 1, "11111" }, { 5, "55555" }, { 6, "66666" } }) {
        module->DeleteBankContracts(bank);
        module->InsertContract(bank, QLatin1String(reference));
    }
    // The starting rows are committed, since a failed run has to fall back to exactly these.
    module->Transaction().Commit();
    const QString source = ddFixture(QString());
    // Reads from outside the module's transaction, unlike held(), and so shows what a run has
    // really made permanent.
    auto committed = [&](int bank) {
        QStringList found;
        for (const QVariantList &row : norvic.companyRows(
                 QStringLiteral("SELECT VIITENUMBER FROM OK_LEPINGUD WHERE OK_PANK_ID = %1 ORDER BY 1")
                     .arg(bank)))
            found << row[0].toString();
        return found;
    };
    // Banks count from 1 and the arrays from 0, so bank 6 is element 5.
    auto choose = [&](int bank, int action, const char *file = "") {
        choices.Action[bank - 1] = action;
        choices.FileName[bank - 1] = QLatin1String(file);
    };
    choose(1, directdebit::caReadFile, "leping-hansa.csv");
    choose(5, directdebit::caNone);

    // A broken file of the second bank, or a name that leads out of the
    // folder, undoes what the run did for the first.
    for (const auto &[bank, file] :
        { std::pair { 2, "leping-seb-pikk.csv" }, { 2, "../directdebit/leping-seb.csv" } }) {
        SCOPED_TRACE(file);
        // The second name leads out of the folder and straight back to a file that exists and can
        // be read. Only a check of the name itself can refuse it; a check that the file is there
        // would let it through.
        choose(bank, directdebit::caReadFile, file);
        EXPECT_THROW(module->ImportContractsDialog(source, &dmTolvarMainData->dbFirma), EAppError);
        // Bank 1's file is good, and bank 5 was to be emptied. That both keep their old contract
        // shows that the run is one unit over all banks.
        EXPECT_EQ(committed(1), QStringList { "11111" });
        EXPECT_EQ(committed(5), QStringList { "55555" });
    }

    // Krediidipank's "none" and LHV's file are carried out like the others'.
    choose(2, directdebit::caNothing);
    choose(6, directdebit::caReadFile, "leping-nordea.csv");
    // Two boxes are awaited: the one about LHV's unknown format and the closing summary. The
    // unknown format does not stop the run, and LHV's old contract stays.
    norvic.boxes().answer(QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("OK"));
    EXPECT_TRUE(module->ImportContractsDialog(source, &dmTolvarMainData->dbFirma));
    EXPECT_TRUE(seen().contains(QStringLiteral("LHV pank: Lepingute impordiformaat pole teada")))
        << seen().toStdString();
    EXPECT_TRUE(seen().contains(QStringLiteral("Lepingud imporditud:\nSwedbank: imporditi 3 lepingut")))
        << seen().toStdString();
    EXPECT_EQ(committed(1), (QStringList { "70018", "70034", "7004'7" }));
    EXPECT_EQ(committed(5), QStringList());
    EXPECT_EQ(committed(6), QStringList { "66666" });
}

TEST_F(DirectDebit, TheContractDialogStopsAtTheFirstBankItCannotCarryOut)
{
    const QString source = ddFixture(QString());
    TfmOkLepImpParams dialog(nullptr, *module, source);
    struct Case {
        TfmOkLepImpParams::TAction action;
        const char *file, *told;
    };
    // All four faults are put on the first bank, and each pass overwrites its action and file
    // name, so the dialog stops there before it looks at the others. "%1" stands for the source
    // folder, filled in below.
    const Case cases[] = {
        { TfmOkLepImpParams::acReadFile, "", "Swedbank: Failinimi väärtustamata!" },
        { TfmOkLepImpParams::acReadFile, "puudub.csv", "Swedbank: Ei leia faili '%1puudub.csv'!" },
        { TfmOkLepImpParams::acReadFile, "../directdebit/leping-hansa.csv",
            "Swedbank: Ei leia faili '%1../directdebit/leping-hansa.csv'!" },
        { TfmOkLepImpParams::acByHand, "", "Swedbank: Lepingud kontrollimata / sisestamata!" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.told);
        dialog.SetAction(1, c.action);
        dialog.SetFileName(1, QLatin1String(c.file));
        norvic.boxes().clearSeen();
        norvic.boxes().answer(QStringLiteral("OK"));
        dialog.btOkClick();
        QString told = QString::fromUtf8(c.told);
        // QString::arg() warns when the text has no marker, so it is called only for the messages
        // that name a path.
        if (told.contains(QLatin1String("%1"))) told = told.arg(source);
        EXPECT_TRUE(seen().endsWith(told)) << seen().toStdString();
        EXPECT_NE(dialog.result(), QDialog::Accepted);
    }
    // The unchecked bank's tab is shown to be checked.
    EXPECT_EQ(dialog.PageControl1->currentIndex(), 1);

    // Emptying a bank's list is asked first; Cancel keeps the dialog.
    for (int bank : { 1, 2, 3 })
        dialog.SetChecked(bank, true);
    // Bank 1 is still set to "by hand" from the last case above, and the marks just set let it
    // pass. Two banks are now to be emptied, and both must be named in a single question.
    dialog.SetAction(4, TfmOkLepImpParams::acNone);
    dialog.SetAction(6, TfmOkLepImpParams::acNone);
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("Loobu"));
    dialog.btOkClick();
    EXPECT_EQ(seen(),
        QStringLiteral(
            "Kinnita: Nordea pank: kustutame kõik olemasolevad lepingud ?\nLHV Pank: kustutame kõik "
            "olemasolevad lepingud ?\n"));
    EXPECT_NE(dialog.result(), QDialog::Accepted);
    // The same dialog object is used again after Cancel, which shows that the refusal kept the
    // choices made in it.
    norvic.boxes().answer(QStringLiteral("OK"));
    dialog.btOkClick();
    EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

TEST_F(DirectDebit, ABanksTabShowsAndTakesOnlyThatBanksContracts)
{
    contracts();
    TfmOkLepImpParams dialog(nullptr, *module, ddFixture(QString()));
    dialog.PageControl1->setCurrentIndex(2); // "SEB lepingud"
    db::Query &rows = module->quLepingudEdit;
    ASSERT_TRUE(rows.Active());
    QStringList shown;
    // Text(true) gives the text the grid displays, so the bank column shows the bank's name
    // instead of its number, while AsString gives the stored reference.
    for (rows.First(); !rows.Eof(); rows.Next())
        shown << rows.FieldByName(QStringLiteral("OK_PANK_ID"))->Text(true) + QLatin1Char(' ')
                + rows.FieldByName(QStringLiteral("VIITENUMBER"))->AsString();
    EXPECT_EQ(shown, QStringList { "SEB pank 80012" });
    EXPECT_FALSE(dialog.findChild<QRadioButton *>(QStringLiteral("rgActionSebEyp_3"))->isEnabled());

    // A new row is the tab's bank's whatever is typed into the bank column,
    // and its number is kept without the blanks around it.
    rows.Append();
    // The text goes in as if typed by the user. Bank 5 is asked for, and the row must still be
    // stored under bank 2, whose tab is open.
    rows.FieldByName(QStringLiteral("OK_PANK_ID"))->setText(QStringLiteral("5"));
    rows.FieldByName(QStringLiteral("VIITENUMBER"))->setAsString(QStringLiteral(" 80038 "));
    rows.Post();
    // companyRows() reads outside the module's transaction, so the new row has to be committed
    // before it can be found there.
    module->Transaction().Commit();
    EXPECT_EQ(norvic.companyRows(QStringLiteral("SELECT OK_PANK_ID, VIITENUMBER FROM OK_LEPINGUD WHERE "
                                                "VIITENUMBER = '80038'")),
        (QList<QVariantList> { { 2, QStringLiteral("80038") } }));
}

TEST_F(DirectDebit, TheClaimsDialogWantsBothDatesAndAnActionItCanTakeAndRemembersThem)
{
    const QString send = QStringLiteral("Saada e-Arvekeskus ERP kaudu");
    {
        // The third argument decides whether the last action can be chosen: with 3, as here, it
        // can, and with 0, as in the second dialog, its button is disabled.
        TfmOkExpParams dialog(nullptr, send, 3, target());
        dialog.edKuupA->setText(QStringLiteral("01.11.2026"));
        dialog.edKuupL->clear();
        norvic.boxes().answer(QStringLiteral("OK"));
        EXPECT_FALSE(dialog.ReadParams());
        EXPECT_TRUE(seen().endsWith(QStringLiteral("Määra arvete perioodi otspunktid!")))
            << seen().toStdString();
        dialog.edKuupL->setText(QStringLiteral("30.11.2026"));
        dialog.rbTegevus[2]->setChecked(true);
        // Accepting the dialog is what stores the dates and the action, and the second dialog
        // below reads them back.
        dialog.btOkClick();
        EXPECT_EQ(dialog.result(), QDialog::Accepted);
        EXPECT_EQ(dialog.AlatesKuup, kFirst);
        EXPECT_EQ(dialog.KuniKuup, kLast);
        EXPECT_EQ(dialog.Tegevus, 2);
    }
    // Without the operator "Saada" cannot be taken, nor is it remembered.
    TfmOkExpParams dialog(nullptr, send, 0, target());
    EXPECT_EQ(dialog.edKuupA->text(), QStringLiteral("01.11.2026"));
    EXPECT_EQ(dialog.edKuupL->text(), QStringLiteral("30.11.2026"));
    EXPECT_FALSE(dialog.rbTegevus[2]->isEnabled());
    EXPECT_EQ(dialog.rbTegevus[2]->text(), send);
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    // The dates were restored, but the remembered action could not be, so no action is chosen and
    // the parameters are refused for that reason alone.
    EXPECT_FALSE(dialog.ReadParams());
    EXPECT_TRUE(seen().endsWith(QStringLiteral("Vali tegevus!"))) << seen().toStdString();
}

TEST_F(DirectDebit, TheClaimsOfAPeriodAreEachBanksOwnFile)
{
    contracts();
    module->Transaction().Commit();
    // The missing folder is made after a question; the three banks without
    // a claims layout are told; then the files are listed.
    for (int i = 0; i < 5; ++i)
        norvic.boxes().answer(QStringLiteral("OK"));
    QString dir = target();
    module->MakeClaims(dir, false, directdebit::coBankText, kFirst, kLast);
    EXPECT_EQ(module->WrittenFiles,
        (QStringList { claimsFile(1, "txt"), claimsFile(2, "txt"), claimsFile(3, "txt") }))
        << seen().toStdString();
    for (const char *key : { "hansa", "seb_eyp", "sampo" }) {
        SCOPED_TRACE(key);
        EXPECT_EQ(ddBytes(target() + QLatin1String(key) + QStringLiteral("-2026-11-01-2026-11-30.txt")),
            ddBytes(ddFixture(QStringLiteral("noue-%1.txt").arg(QLatin1String(key)))));
    }
    for (int bank : { 4, 5, 6 })
        EXPECT_TRUE(seen().contains(
            directdebit::BankName(bank) + QStringLiteral(": Maksenõuete ekspordiformaat pole teada")));
    EXPECT_TRUE(seen().contains(QStringLiteral("Otsekorralduste maksenõuded salvestatud faili:\n* ")));
}

TEST_F(DirectDebit, AKroonInvoiceOf2010IsClaimedInEuros)
{
    // 36 items at 3.50 make 126.00, and with 30.24 tax 156.24 kroons; divided by 15.6466 that is
    // 9.9856, written as 9.99. The 2010 date keeps this invoice out of the periods of the other
    // tests.
    if (value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE DOK_NR = 880010")) <= 0)
        invoice(880010, first, "90058", QDate(2010, 12, 20), 36, nullptr, 0, true, "EEK");
    // Bank 3 keeps just this one contract, so its file can hold no line but the one compared
    // below.
    module->DeleteBankContracts(3);
    module->InsertContract(3, QStringLiteral("90058"));
    module->Transaction().Commit();
    // A standing answer for each box with this caption, whereas answer() on the next line serves
    // one box, here the question about the folder.
    norvic.boxes().whenever(QStringLiteral("Otsekorralduste eksport"), QStringLiteral("OK"));
    norvic.boxes().answer(QStringLiteral("OK"));
    QString dir = target();
    // The period reaches over the whole month around the invoice of 20 December. In the expected
    // line the comma of the payer's name has become a blank, and the letter Ü is the single byte
    // DC, so the file is not UTF-8.
    module->MakeClaims(dir, false, directdebit::coBankText, QDate(2010, 12, 1), QDate(2010, 12, 31));
    // 156.24 kroons at 15.6466 to the euro.
    EXPECT_EQ(ddBytes(target() + QStringLiteral("sampo-2010-12-01-2010-12-31.txt")),
        QByteArray("\"90058\";\"9.99\";\"EUR\";\"20101220\";\"Otse Klient  \xdcks\";\"10000001\";\"90058\";"
                   "\"Arve 880010\";\"720\";\r\n"))
        << seen().toStdString();
}

TEST_F(DirectDebit, DirectDebitEInvoicesOfEveryBankPassTheSchemaAndNameThePayersAccount)
{
    contracts();
    module->Transaction().Commit();
    norvic.boxes().whenever(QStringLiteral("Otsekorralduste eksport"), QStringLiteral("OK"));
    norvic.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("OK"));
    norvic.boxes().whenever(QStringLiteral("E-arvete koostamine"), QStringLiteral("OK"));
    QString dir = target();
    module->MakeClaims(dir, false, directdebit::coEInvoiceFile, kFirst, kLast);
    // Every bank with an invoice gets its file; the invoice coming back into
    // the warehouse is claimed too (Danske has two).
    ASSERT_EQ(module->WrittenFiles.size(), 6) << seen().toStdString();
    // Banks 1 and 3 have two invoices each and the other four one each: 2 + 1 + 2 + 1 + 1 + 1 = 8.
    EXPECT_EQ(module->EInvoiceCount, 8);
    for (int bank = 1; bank <= 6; ++bank) {
        SCOPED_TRACE(bank);
        const QString file = claimsFile(bank, "xml");
        EXPECT_TRUE(module->WrittenFiles.contains(file));
        const QString reasons = ddSchemaReasons(file);
        // A null result means that xmllint is not installed. The skip leaves the whole test, so
        // the checks of the XML below are not made either.
        if (reasons.isNull()) GTEST_SKIP() << "xmllint (libxml2-utils, installed by make test) is missing";
        EXPECT_EQ(reasons, QString()) << reasons.toStdString();
    }
    pugi::xml_document doc;
    ASSERT_TRUE(doc.load_file(claimsFile(1, "xml").toUtf8().constData()));
    const pugi::xml_node invoice = doc.select_node("//Invoice[@invoiceId='880001']").node();
    ASSERT_TRUE(invoice);
    // The three values come from the data set-up: the BIC of bank 1, the first partner's account
    // there and the reference number of the contract.
    EXPECT_STREQ(invoice.attribute("channelId").value(), "HABAEE2X");
    EXPECT_STREQ(invoice.attribute("channelAddress").value(), "EE1100000000000011");
    EXPECT_STREQ(invoice.attribute("serviceId").value(), "70018");
    EXPECT_TRUE(seen().contains(QStringLiteral("Koostatud 8 e-arvet.\nTulemus salvestatud faili")))
        << seen().toStdString();
}

TEST_F(DirectDebit, SentThroughTheOperatorEveryClaimGoesToTheInternetBankInOneRequest)
{
    // A local server takes the operator's place and records each request, so the test can count
    // them and read the body that was sent.
    operatorstandin::OperatorStandIn server;
    server.setAnswer(QStringLiteral("EInvoice"),
        operatorstandin::Reply("<erp:EInvoiceResponse><erp:ErrorCode>0</erp:ErrorCode>"
                               "<erp:Message>OK</erp:Message></erp:EInvoiceResponse>"));
    auto setting = [&](const char *name, const QString &text) {
        road::ownerCompanySql(QStringLiteral(
            "UPDATE OR INSERT INTO SETUP_PARAMS (PARAM_ID, PARAM_NAME, PARAM_STR_VALUE) VALUES "
            "(NEXT VALUE FOR PARAM_ID_GEN, '%1', '%2') MATCHING (PARAM_NAME)")
                                  .arg(QLatin1String(name), text));
    };
    setting(eakerp::kAuth, QStringLiteral("otse-fraas-3"));
    setting(eakerp::kUrl, server.url());
    // The flag is lowered once the settings are written, and lowered again after they are deleted,
    // so it never stays up across a change of them.
    dmTolvarMainData->CompanyOnceFlag = false;
    // Deletes the operator's settings on each way out, a failed ASSERT included; otherwise the
    // later tests on this database would find an operator set up. Being declared after the server,
    // this runs before the server goes.
    const auto forget = rtl::onScopeExit([] {
        road::ownerCompanySql(QStringLiteral("DELETE FROM SETUP_PARAMS WHERE PARAM_NAME IN ('%1', '%2')")
                                  .arg(QLatin1String(eakerp::kAuth), QLatin1String(eakerp::kUrl)));
        if (dmTolvarMainData) dmTolvarMainData->CompanyOnceFlag = false;
    });
    contracts();
    module->Transaction().Commit();
    const QString caption = QStringLiteral("Saada e-Arvekeskus ERP kaudu");
    norvic.boxes().whenever(QStringLiteral("Kinnita"), QStringLiteral("OK"));
    norvic.boxes().whenever(caption, QStringLiteral("OK"));
    QString dir = target();
    module->MakeClaims(dir, false, directdebit::coEInvoiceSend, kFirst, kLast);
    EXPECT_EQ(module->EInvoiceCount, 8);
    EXPECT_TRUE(seen().contains(caption + QStringLiteral(": Saadetud 8 e-arvet."))) << seen().toStdString();
    ASSERT_EQ(server.requests().size(), 1);
    const QByteArray body = server.last(QStringLiteral("EInvoice")).body;
    pugi::xml_document sent;
    ASSERT_TRUE(sent.load_buffer(body.constData(), size_t(body.size())));
    // The elements in the request may bear a namespace prefix, so they are matched by local name.
    // A plain "//Invoice" would not find a prefixed one.
    EXPECT_EQ(sent.select_nodes("//*[local-name()='Invoice'][@channelId]").size(), 8u);
    EXPECT_EQ(sent.select_nodes("//*[local-name()='Extension'][@extensionId='eakChannel']/"
                                "*[local-name()='InformationContent'][text()='INTERNET_BANK']")
                  .size(),
        8u);
    // Nothing is saved in the folder when the claims are sent.
    EXPECT_FALSE(QDir(target()).exists());
}

TEST_F(DirectDebit, NothingIsWrittenWithoutInvoicesOrWithAPartnerLackingItsRegistryCode)
{
    contracts();
    module->Transaction().Commit();
    norvic.boxes().answer(QStringLiteral("OK"));
    QString dir = target();
    // None of the invoices made by these tests lies in January 2026, so the contracts are there
    // but nothing matches them.
    module->MakeClaims(dir, false, directdebit::coBankText, QDate(2026, 1, 1), QDate(2026, 1, 31));
    EXPECT_TRUE(seen().contains(QStringLiteral("Ei leidnud ühtegi sobivat arvet")));
    EXPECT_TRUE(module->WrittenFiles.isEmpty());

    // A partner without a registry code stops the run before any file: the
    // invoices are shown with OK disabled, though no preview was asked.
    const int nameless = partner("OTSE3", "Kolmas Klient", nullptr, "Turu 3, Pärnu, 80010");
    if (value(QStringLiteral("SELECT COUNT(*) FROM L_DOK_HEAD WHERE DOK_NR = 880009")) <= 0)
        invoice(880009, nameless, "90032", QDate(2026, 10, 5), 1, nullptr);
    module->InsertContract(3, QStringLiteral("90032"));
    module->Transaction().Commit();
    norvic.boxes().clearSeen();
    norvic.boxes().answer(QStringLiteral("OK"));
    // Starts as true, so the check below also fails if the list never came up and the handler did
    // not run.
    bool okEnabled = true;
    norvic.boxes().handle([&](QWidget &box) {
        auto *list = qobject_cast<TfmLihtValikuList *>(&box);
        ASSERT_TRUE(list);
        okEnabled = list->btOk->isEnabled();
        // The list window waits for the user, so the handler has to close it, or MakeClaims would
        // not return.
        list->reject();
    });
    module->MakeClaims(dir, false, directdebit::coBankText, QDate(2026, 10, 1), QDate(2026, 10, 31));
    EXPECT_TRUE(seen().contains(QStringLiteral("Viga: Partneri reg.nr väärtustamata!")))
        << seen().toStdString();
    EXPECT_FALSE(okEnabled);
    EXPECT_TRUE(module->WrittenFiles.isEmpty());
    // Not even the folder is made, so the partner's data are checked before anything touches the
    // disk.
    EXPECT_FALSE(QDir(target()).exists());
}

} // namespace
} // namespace directdebittest
