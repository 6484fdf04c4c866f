// The EU sales list over a small company: buyers found by sub-account, by
// name and by a place's VAT number, a buyer outside the member states, a
// buyer without a country and entries without a partner.

#include "common/declarations/vdaru.h"
#include "common/declarations/vdaruwin.h"
#include "common/shell/helperfun.h"
#include "platform/db/datasetmodel.h"
#include "platform/db/field.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QScopeGuard>
#include <QTableView>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace vdaru_test
{
namespace
{

// One journal entry of March 2026 (unless dated otherwise): the head with
// its number and partner name, one row on the partner account (sub-account
// 0: none) and one sales row.
struct Entry {
    // Serves as both HEAD_ID and KANDE_NR, so it must be unique. The problem texts quote it, as in
    // "kanded 7;8;", so renumbering an entry changes expected strings too.
    int nr;
    // Stored in the head only. With no sub-account it is all that leads to the buyer; entries 4
    // and 5 differ in letter case, yet the report has one Beta Oy row and none for the other
    // spelling.
    const char *partName;
    int subAccount;
    const char *account;
    // Debited to 1210 and credited to the sales account. QString::arg writes a double with six
    // significant digits by default, so 1234.567 would reach the database as 1234.57.
    double credit;
    // Goes on the sales row only. For entry 10 it differs from the partner's own country and so
    // decides which VAT number is reported.
    const char *rowCountry; // NULL when empty
    const char *date = "2026-03-15";
};

const Entry kEntries[] = {
    { 1, "Alpha", 101, "3010", 1234.5, "DE" }, // goods, found by sub-account
    { 2, "Alpha", 101, "3020", 300, "DE" }, // services of the same buyer
    { 3, "Alpha", 101, "3030", 150, "DE" }, // triangular
    { 4, "Beta Oy", 0, "3010", 500, nullptr }, // found by name; number without prefix
    { 5, "BETA OY", 0, "3020", 0.4, nullptr }, // rounds to nothing
    { 6, "Gamma", 103, "3010", 200, nullptr }, // Norway
    { 7, "Tundmatu Klient", 0, "3020", 50, nullptr }, // no partner
    { 8, "Tundmatu Klient", 0, "3020", 25, nullptr },
    { 9, "Delta", 104, "3010", 70, nullptr }, // partner without a country
    { 10, "Epsilon", 105, "3010", 800, "LV" }, // the place in Latvia
    { 11, "Alpha", 101, "3010", 999, "DE", "2026-04-01" }, // next month
};

QStringList seed()
{
    // Account 1210 carries AKG_ID 1, the same group as the PART_AK_VAST rows below, and that is
    // what ties sub-account 101 on 1210 to partner 1. The sales accounts have AKG_ID 0 and no such
    // tie.
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
        QStringLiteral("INSERT INTO KM_MAARAD (KM_ID, MAAR, NIMI, KOOD, RIIGI_KOOD) "
                       "VALUES (1, 0, 'Ühendusesisene', 'KM0EU', 'EE')"),
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('1210', 'Ostjad', 1)"),
    };
    for (const char *account : { "3010", "3020", "3030" })
        out << QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'Müük', 0)")
                   .arg(QLatin1String(account));
    // id, name, VAT number, country, sub-account
    const char *partners[][5] = {
        { "1", "Alpha GmbH", "DE123456789", "DE", "101" },
        { "2", "Beta Oy", "12345678", "FI", "102" },
        { "3", "Gamma AS", "NO999888777", "NO", "103" },
        { "4", "Delta SIA", "", "", "104" },
        { "5", "Epsilon Ltd", "DE999999999", "DE", "105" },
    };
    // Each partner gets its sub-account in the same pass, Beta included, though no entry uses 102;
    // Beta is to be found by name alone.
    for (const auto &p : partners)
        out << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, KMREGNR, RIIGI_KOOD, TYYP_KOOD) "
                              "VALUES (%1, '%2', '%3', '%4', 1)")
                   .arg(QLatin1String(p[0]), QLatin1String(p[1]), QLatin1String(p[2]), QLatin1String(p[3]))
            << QStringLiteral("INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 1, %2)")
                   .arg(QLatin1String(p[0]), QLatin1String(p[4]));
    // Epsilon itself is German with a German number. Entry 10 has LV on its sales row, so the
    // report must show this place's number and country instead of DE999999999.
    out << QStringLiteral("INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, RIIGI_KOOD, KMREGNR) "
                          "VALUES (1, 5, 'Riia ladu', 'LV', 'LV40003000000')");
    // Runs on across entries, two rows for each, so eleven entries use 1 to 22. The corrected row
    // at the end takes 900 to stay clear of them.
    int rowId = 0;
    for (const Entry &e : kEntries) {
        out << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP, PART_NIMI) "
                              "VALUES (%1, %1, '%2', '%3')")
                   .arg(e.nr)
                   .arg(QLatin1String(e.date), QLatin1String(e.partName));
        // Each arg call fills the lowest markers still open, so the calls below must follow the
        // numbering: row, head, then date, account and sub-account together, debit, credit, then
        // VAT code and country. %6 and %7 occur twice because in euros the amount and the currency
        // amount are equal.
        const QString row = QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, VAL_KOOD, "
            "PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, KM_KOOD, RIIGI_KOOD) VALUES (%1, %2, 0, '%3', "
            "'%4', %5, 'EUR', 'EUR', %6, %7, %6, %7, %8, %9)");
        // The quotes are part of the value, so that an absent country becomes SQL NULL and not the
        // text 'NULL'.
        const QString country
            = e.rowCountry ? QStringLiteral("'%1'").arg(QLatin1String(e.rowCountry)) : QStringLiteral("NULL");
        // The buyer's side: it has the sub-account but neither VAT code nor country. The sales row
        // below has those but no sub-account, so a buyer found by sub-account is found through the
        // other row of the same entry.
        out << row.arg(++rowId)
                   .arg(e.nr)
                   .arg(QLatin1String(e.date), QStringLiteral("1210"),
                       e.subAccount ? QString::number(e.subAccount) : QStringLiteral("NULL"))
                   .arg(e.credit)
                   .arg(0)
                   .arg(QStringLiteral("NULL"), QStringLiteral("NULL"));
        out << row.arg(++rowId)
                   .arg(e.nr)
                   .arg(QLatin1String(e.date), QLatin1String(e.account), QStringLiteral("NULL"))
                   .arg(0)
                   .arg(e.credit)
                   .arg(QStringLiteral("'KM0EU'"), country);
    }
    // A corrected row never counts.
    out << QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, "
        "K_SUM, KM_KOOD, RIIGI_KOOD) VALUES (900, 1, 1, '2026-03-15', '3010', 'EUR', 'EUR', 0, 5000, "
        "'KM0EU', "
        "'DE')");
    return out;
}

// Tests read one set of company and common data; a test that adds to the common tables has to take
// its rows out again, as RejectedAccountFilterStopsTheCalculation does.
class VDAru : public companytest::ProgramSuite<VDAru>
{
public:
    static void makeCompanies()
    {
        // The last value is the membership flag. Norway is present with 0, so Gamma is reported as
        // outside the member states and not as having an unknown country.
        const char *countries[][3] = { { "EE", "Eesti", "1" }, { "DE", "Saksamaa", "1" },
            { "FI", "Soome", "1" }, { "LV", "Läti", "1" }, { "NO", "Norra", "0" } };
        for (const auto &c : countries)
            commonSql(
                QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('%1', '%2', %3)")
                    .arg(QLatin1String(c[0]), QString::fromUtf8(c[1]), QLatin1String(c[2])));
        // Goods and services by credit; triangular transactions by credit
        // less debit.
        const char *params[][2] = { { "VD_ARU_KAUP_K", "3010" }, { "VD_ARU_TEENUS_K", "3020" },
            { "VD_ARU_KOLMNURKTEHING_KD", "3030" } };
        for (const auto &p : params)
            commonSql(QStringLiteral(
                "INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) VALUES ('%1', 'EE', '%2')")
                          .arg(QLatin1String(p[0]), QLatin1String(p[1])));
        // KPLAAN_ID must equal the 'EE' of the account parameters above, as they are stored per
        // chart of accounts. The code VDF reappears in the proposed file names.
        addCompany({ .code = QStringLiteral("VDF"),
            .file = QStringLiteral("vdf.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', REGNR = '10203040'"),
            .seed = seed() });
    }

protected:
    // Period and currency must be set before Calculate, which reads them. The module is returned
    // by unique_ptr so that a test can hand it on to the window.
    std::unique_ptr<TdmVDAru> calculated(int month = 3)
    {
        auto module = std::make_unique<TdmVDAru>(*dm);
        module->Kuu = month;
        module->Aasta = 2026;
        module->EsitusValuuta = QStringLiteral("EUR");
        module->Calculate();
        return module;
    }

    // Turns each row into one string, so a failing comparison prints the whole report. The walk
    // leaves the table past its last row; a test that edits a row has to locate it first.
    static QStringList tableRows(db::DataSet &table)
    {
        QStringList out;
        db::Field *problems = table.FieldByName(QStringLiteral("VEAJUTT"));
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList cells;
            for (const char *name :
                { "RIIGI_KOOD", "KMREGNR", "PART_NIMI", "KAUP", "KOLMNURKTEHING", "TEENUS" })
                cells << table.FieldByName(QLatin1String(name))->AsString();
            // The problem column is read as its display text, the others as plain values: it is
            // the text a user sees that the expected strings hold.
            cells << problems->Text(true);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }

    QTemporaryDir dir;
};

// Alpha's three entries make one row, with 1234.5 rounded to 1235; the April entry of 999 and the
// corrected 5000 must not show in it. The two entries without a partner share a name and so one
// row, 50 + 25 = 75.
TEST_F(VDAru, RowsPerBuyerWithProblemsKeptInSight)
{
    auto vd = calculated();
    EXPECT_EQ(tableRows(vd->tamAruanne),
        (QStringList {
            "||Delta SIA|70|0|0|Riik määramata (kanded 9;)",
            "||Tundmatu Klient|0|0|75|Ei leia partneri vastet (kanded 7;8;)",
            "DE|DE123456789|Alpha GmbH|1235|150|300|",
            "FI|12345678|Beta Oy|500|0|0|",
            "LV|LV40003000000|Epsilon Ltd|800|0|0|",
            "NO|NO999888777|Gamma AS|200|0|0|Riik ei ole EL liikmesriik (kanded 6;)",
        }));
    // Counts rows and not entries: the row of Tundmatu Klient stands for two entries but is one
    // problem.
    EXPECT_EQ(vd->ProblemCount, 3);
    EXPECT_TRUE(vd->HasProblemRows());
    EXPECT_TRUE(vd->tamAruanne.FieldByName(QStringLiteral("VEAJUTT"))->Visible);
    // The buyer outside the member states stays out of the totals.
    EXPECT_DOUBLE_EQ(vd->KaupKokku, 1235 + 500 + 800 + 70);
    EXPECT_DOUBLE_EQ(vd->KolmnurktehingKokku, 150);
    EXPECT_DOUBLE_EQ(vd->TeenusKokku, 300 + 75);
}

TEST_F(VDAru, FileHoldsTheSoundRowsAfterTheWarning)
{
    auto vd = calculated();
    const QString file = dir.filePath(QStringLiteral("vd.xml"));
    // Answers are queued before the call, because SaveXml asks its question while it runs.
    script().answer(ui::mrYes);
    ASSERT_TRUE(vd->SaveXml(file));
    // Asserted, since front() on an empty list is undefined.
    ASSERT_EQ(script().messages().size(), 1u);
    const QString warning = script().messages().front().text;
    for (const char *line :
        { "Tundmatu Klient: Ei leia partneri vastet (kanded 7;8;)", "Delta SIA: Riik määramata (kanded 9;)",
            "NO NO999888777 Gamma AS: Riik ei ole EL liikmesriik (kanded 6;)" })
        EXPECT_TRUE(warning.contains(QString::fromUtf8(line))) << warning.toStdString();
    // A buyer without a problem is not listed, so the user sees only what will be missing from the
    // file.
    EXPECT_FALSE(warning.contains(QStringLiteral("Alpha"))) << warning.toStdString();
    // Compared as text so that a difference reads as lines.
    EXPECT_EQ(QString::fromUtf8(testsupport::readAll(file)),
        QString::fromUtf8(testsupport::readAll(testsupport::sourceDir()
            + QStringLiteral("/tests/common/declarations/fixtures/vd-2026-03.xml"))));
}

TEST_F(VDAru, SaveStopsWhenTheWarningIsRefused)
{
    // The report is the same as in the test before; only the answer differs, so the missing file
    // is due to the refusal.
    auto vd = calculated();
    const QString file = dir.filePath(QStringLiteral("vd.xml"));
    script().answer(ui::mrNo);
    EXPECT_FALSE(vd->SaveXml(file));
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(VDAru, ASumNoIntegerHoldsIsRefusedAndNoFileIsLeft)
{
    auto vd = calculated();
    // Edit changes the current row, so the table must stand on Beta first. Beta has no problem and
    // its row therefore goes into the file.
    ASSERT_TRUE(vd->tamAruanne.Locate(QStringLiteral("PART_NIMI"), QStringLiteral("Beta Oy")));
    vd->tamAruanne.Edit();
    // Just above the largest signed 64-bit integer, about 9.223e18, so the sum fits a double but
    // no integer type of that width.
    vd->tamAruanne.FieldByName(QStringLiteral("KAUP"))->setAsFloat(9.3e18);
    vd->tamAruanne.Post();
    const QString file = dir.filePath(QStringLiteral("vd.xml"));
    // The report still has problem rows, so the warning has to be accepted before the writing is
    // reached.
    script().answer(ui::mrYes);
    try {
        vd->SaveXml(file);
        ADD_FAILURE() << "saved";
    } catch (const EAppError &e) {
        EXPECT_TRUE(e.message().contains(QStringLiteral("kaup"))) << e.message().toStdString();
    }
    // The refusal must not leave an empty or half-written file behind.
    EXPECT_FALSE(QFile::exists(file));
}

TEST_F(VDAru, EmptyMonthSavesNothing)
{
    // No entry is dated in February, so the table is open but empty. The comparison of all texts
    // below also shows that no problem warning is asked, only the one notice given.
    auto vd = calculated(2);
    EXPECT_TRUE(vd->tamAruanne.IsEmpty());
    EXPECT_FALSE(vd->HasProblemRows());
    EXPECT_EQ(vd->KaupKokku + vd->KolmnurktehingKokku + vd->TeenusKokku, 0);
    EXPECT_FALSE(vd->SaveXml(dir.filePath(QStringLiteral("vd.xml"))));
    EXPECT_EQ(script().texts(), QStringList { QStringLiteral("Tühi aruanne") });
}

TEST_F(VDAru, AskedNameIsProposedPerMonth)
{
    // Months 3 and 11 show the padding to two digits. The name needs only the period and the
    // company code, so nothing is calculated here.
    for (const auto &[month, name] :
        { std::pair { 3, "VD-VDF-2026-03.xml" }, std::pair { 11, "VD-VDF-2026-11.xml" } }) {
        TdmVDAru vd(*dm);
        vd.Kuu = month;
        vd.Aasta = 2026;
        EXPECT_EQ(vd.ProposedFileName(), QLatin1String(name));
    }
    auto vd = calculated();
    const QString file = dir.filePath(QStringLiteral("valitud.xml"));
    // An empty path makes SaveXml ask for one. The answers are used in this order: first the
    // problem warning, then the file dialog, which returns a name other than the proposed one.
    script().answer(ui::mrYes).answerFile(file);
    EXPECT_TRUE(vd->SaveXml(QString()));
    EXPECT_EQ(script().last().value, QStringLiteral("VD-VDF-2026-03.xml"));
    EXPECT_TRUE(script().last().save);
    EXPECT_TRUE(QFile::exists(file));

    // Cancelling the dialog counts as not saved, even after the warning was accepted.
    script().answer(ui::mrYes).cancelFile();
    EXPECT_FALSE(vd->SaveXml(QString()));
}

TEST_F(VDAru, RejectedAccountFilterStopsTheCalculation)
{
    // The translator's own message, and nothing left running.
    commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) VALUES "
                             "('VD_ARU_TEENUS_D', 'EE', '1000..')"));
    // The parameter is in the common tables, where the other tests would meet it; the guard
    // deletes it however this test ends.
    const auto restore = qScopeGuard(
        [] { commonSql(QStringLiteral("DELETE FROM YLD_PARAMS WHERE PARAM_NAME = 'VD_ARU_TEENUS_D'")); });
    // Built by hand and not through calculated(), which would let the exception out and leave no
    // module to look at afterwards.
    TdmVDAru vd(*dm);
    vd.Kuu = 3;
    vd.Aasta = 2026;
    vd.EsitusValuuta = QStringLiteral("EUR");
    try {
        vd.Calculate();
        ADD_FAILURE() << "no error";
    } catch (const EAppError &e) {
        EXPECT_EQ(e.message(), QStringLiteral("vigane avaldis"));
    }
    // Both must be reset although Calculate was left by an exception; otherwise the module would
    // still pass for busy.
    EXPECT_FALSE(vd.Calculating);
    EXPECT_FALSE(vd.trAruanne.Active());
}

// The prefix goes only if it equals the country given, whatever its letter case. A number with
// another country's letters stays whole, as do EL123 for GR and any number when the country is
// empty.
TEST(VDAruPrefix, CountryPrefixIsTakenOffOnlyWhenItIsThere)
{
    const struct {
        const char *number, *country, *expected;
    } cases[] = {
        { "DE123456789", "DE", "123456789" },
        { "de123456789", "DE", "123456789" },
        { "12345678", "FI", "12345678" },
        { "FI12345678", "DE", "FI12345678" },
        { "EL123", "GR", "EL123" },
        { "LV4000", "", "LV4000" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(TdmVDAru::StripCountryPrefix(QLatin1String(c.number), QLatin1String(c.country)),
            QLatin1String(c.expected))
            << c.number;
}

TEST_F(VDAru, WindowShowsPeriodTotalsAndProblems)
{
    auto *window = new TfmVDAru;
    // The window takes over the module, so from here on the test reaches it through Data().
    window->SetData(calculated());
    EXPECT_EQ(window->windowTitle(), QStringLiteral("VD 3/2026"));
    ASSERT_EQ(window->lbAruParams->count(), 2);
    EXPECT_EQ(window->lbAruParams->item(0)->text(), QStringLiteral("Esitusvaluuta: EUR"));
    EXPECT_EQ(window->lbAruParams->item(1)->text(), QStringLiteral("Periood: 01.03.2026 ... 31.03.2026"));
    // Whole units, grouped as the format settings group them.
    EXPECT_EQ(window->lbKaupKokku->text(),
        QStringLiteral("Kaup: ") + db::formatFloat(QStringLiteral("#,##0"), 2605));
    EXPECT_EQ(window->lbKolmnurktehingKokku->text(), QStringLiteral("Kolmnurktehing: 150"));
    EXPECT_EQ(window->lbTeenusKokku->text(), QStringLiteral("Teenus: 375"));
    // Fetched once and used again after Refresh, so the grid must keep this same model.
    QAbstractItemModel *model = window->DBGrid1->model();
    QStringList titles;
    for (int c = 0; c < model->columnCount(); ++c)
        titles << model->headerData(c, Qt::Horizontal).toString();
    EXPECT_EQ(titles,
        (QStringList { "Riik", "Nimi", "KMKR number", "Kaup", "Kolmnurktehing", "Teenus", "PROBLEEMID" }));
    // Row 5 is Gamma, sixth in the report's order, and column 6 is the problem column, last of the
    // seven.
    EXPECT_EQ(
        model->data(model->index(5, 6)).toString(), QStringLiteral("Riik ei ole EL liikmesriik (kanded 6;)"));
    EXPECT_LE(window->sizeHint().width(), 1366);

    // Refresh computes again; a month without rows hides the problem column.
    window->Data()->Kuu = 2;
    // Changing Kuu alone shows nothing new; Refresh recalculates and then updates title, totals
    // and grid. The column count falls from 7 to 6 as February has no problem rows.
    window->Refresh();
    EXPECT_EQ(window->windowTitle(), QStringLiteral("VD 2/2026"));
    EXPECT_EQ(window->lbKaupKokku->text(), QStringLiteral("Kaup: 0"));
    EXPECT_EQ(model->rowCount(), 0);
    EXPECT_EQ(model->columnCount(), 6);
    window->close();
}

} // namespace
} // namespace vdaru_test
