// The sales revenue note over a company that sells into twelve member
// states, one country outside the Union and its own market: the small
// markets fold into one row, rows without a country or code take the
// company's own and the default ones, and the totals reach the statement
// cache.

#include "common/declarations/salesrevenue.h"
#include "common/shell/helperfun.h"
#include "platform/db/field.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace salesrevenue_test
{
namespace
{

struct Sale {
    const char *account;
    double credit, debit;
    const char *country; // NULL when empty
    const char *activity; // NULL: the default one
    const char *emtak; // NULL: the default one
    const char *date = "2026-06-15";
};

// The twelve EU markets share the activity and EMTAK account 3000, so the
// EMTAK table gets twelve codes of the same sizes.
const Sale kSales[] = {
    { "3000", 1000, 0, "DE", "T2", "E01" },
    { "3000", 200, 0, "FI", nullptr, "E02" },
    { "3000", 150, 0, "LV", nullptr, "E03" },
    { "3000", 120, 0, "LT", nullptr, "E04" },
    { "3000", 100, 0, "SE", nullptr, "E05" },
    { "3000", 99, 0, "DK", nullptr, "E06" },
    { "3000", 50, 0, "PL", nullptr, "E07" },
    { "3000", 40, 0, "FR", nullptr, "E08" },
    { "3000", 30, 0, "IT", nullptr, "E09" },
    { "3000", 20, 0, "ES", nullptr, "E10" },
    { "3000", 10, 0, "NL", nullptr, "E11" },
    { "3000", 5, 0, "BE", nullptr, "E12" },
    // Outside the Union, less a credit note; the same account's row with
    // no country is the company's own market and lands in neither table.
    { "3100", 300, 0, "NO", "T2", nullptr },
    { "3100", 0, 50, "NO", "T2", nullptr },
    { "3100", 70, 0, nullptr, "T2", nullptr },
    // An EU row on the non-EU account only stays out of both tables.
    { "3100", 40, 0, "DE", "T2", nullptr },
    // The comparison year.
    { "3000", 400, 0, "DE", "T2", "E01", "2025-06-15" },
};

QString sqlText(const char *text)
{
    return text ? QStringLiteral("'%1'").arg(QLatin1String(text)) : QStringLiteral("NULL");
}

QStringList seed()
{
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
        QStringLiteral("INSERT INTO TEGEVUSALAD (TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI) "
                       "VALUES ('T1', 'Kaubandus', 1)"),
        QStringLiteral("INSERT INTO TEGEVUSALAD (TEGEVUSALA_KOOD, TEGEVUSALA_NIMI, KASUTA_VAIKIMISI) "
                       "VALUES ('T2', 'Teenused', 0)"),
        QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3000', 'Müük EL', 0)"),
        QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('3100', 'Müük muu', 0)"),
        QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP) VALUES (1, 1, '2026-06-15')"),
    };
    for (int i = 1; i <= 12; ++i)
        out << QStringLiteral("INSERT INTO EMTAKID (EMTAK_KOOD, EMTAK_NIMI, KASUTA_VAIKIMISI) "
                              "VALUES ('E%1', 'Emtak %1', %2)")
                   .arg(i, 2, 10, QLatin1Char('0'))
                   .arg(i == 1 ? 1 : 0);
    int rowId = 0;
    for (const Sale &s : kSales)
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, VAL_KOOD, PVAL_KOOD, "
            "D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, RIIGI_KOOD, TEGEVUSALA_KOOD, EMTAK_KOOD) "
            "VALUES (%1, 1, 0, '%2', '%3', 'EUR', 'EUR', %4, %5, %4, %5, %6, %7, %8)")
                   .arg(++rowId)
                   .arg(QLatin1String(s.date), QLatin1String(s.account))
                   .arg(s.debit)
                   .arg(s.credit)
                   .arg(sqlText(s.country), sqlText(s.activity), sqlText(s.emtak));
    // A corrected row never counts.
    out << QStringLiteral(
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, VAL_KOOD, PVAL_KOOD, D_SUM, "
        "K_SUM, RIIGI_KOOD) VALUES (900, 1, 1, '2026-06-15', '3000', 'EUR', 'EUR', 0, 5000, 'DE')");
    return out;
}

class SalesRevenue : public companytest::ProgramSuite<SalesRevenue>
{
public:
    static void makeCompanies()
    {
        commonSql(
            QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('NO', 'Norra', 0)"));
        for (const char *code :
            { "EE", "DE", "FI", "LV", "LT", "SE", "DK", "PL", "FR", "IT", "ES", "NL", "BE" })
            commonSql(QStringLiteral(
                "INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('%1', 'Riik %1', 1)")
                          .arg(QLatin1String(code)));
        const char *params[][2] = { { "XBRL_LISA_32_MYYK_EL_SISE", "3000" },
            { "XBRL_LISA_32_MYYK_EL_VALJA", "3100" }, { "XBRL_LISA_32_MYYK_TAKL", "3000..3100" } };
        for (const auto &p : params)
            commonSql(QStringLiteral(
                "INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) VALUES ('%1', 'EE', '%2')")
                          .arg(QLatin1String(p[0]), QLatin1String(p[1])));
        addCompany({ .code = QStringLiteral("MTF"),
            .file = QStringLiteral("mtf.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', RIIGI_KOOD = 'EE'"),
            .seed = seed() });
    }

protected:
    std::unique_ptr<TdmMyygiTuluAru> module(bool comparison)
    {
        auto note = std::make_unique<TdmMyygiTuluAru>(*dm);
        note->PerAlgus = rtl::toDateTime(QDate(2026, 1, 1));
        note->PerLopp = rtl::toDateTime(QDate(2026, 12, 31));
        note->VordlusPeriood = comparison;
        if (comparison) {
            note->VPerAlgus = rtl::toDateTime(QDate(2025, 1, 1));
            note->VPerLopp = rtl::toDateTime(QDate(2025, 12, 31));
        }
        note->YmardTapsus = 1;
        note->EsitusValuuta = QStringLiteral("EUR");
        return note;
    }

    // "code|name|AP|VP" a row, in the table's order.
    static QStringList rows(db::DataSet &table)
    {
        QStringList out;
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList cells;
            for (int i = 0; i < table.FieldCount(); ++i)
                cells << table.Fields(i)->Text(false);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(SalesRevenue, SmallMarketsFoldIntoOneRowAndTotalsStay)
{
    auto note = module(false);
    note->Calculate();

    // 100 is exactly a tenth of the largest and stays; 99 and below fold.
    EXPECT_EQ(rows(note->Myyk_EL_Sise),
        (QStringList { "DE|Riik DE|1000|", "|Muud Euroopa Liidu riigid|254|0", "FI|Riik FI|200|",
            "LV|Riik LV|150|", "LT|Riik LT|120|", "SE|Riik SE|100|" }));
    EXPECT_DOUBLE_EQ(note->ElSiseAP, 1824);
    EXPECT_EQ(rows(note->Myyk_EL_Valja), (QStringList { "NO|Norra|250|" }));

    // Without a threshold the ten largest stay whatever their size.
    const QStringList emtak = rows(note->Myyk_EMTAK);
    ASSERT_EQ(emtak.size(), 11);
    EXPECT_EQ(emtak.last(), QStringLiteral("|Muud|15|0"));
    // The rows of the non-EU account without a code take the default E01.
    EXPECT_EQ(emtak.first(), QStringLiteral("E01|Emtak 01|1360|"));

    // Rows without an activity count for the default one.
    EXPECT_EQ(rows(note->Myyk_Takl), (QStringList { "T2|Teenused|1360|", "T1|Kaubandus|824|" }));

    bool found = false;
    const struct {
        const char *reference;
        double value;
        bool found;
    } links[] = {
        { "Myyk_EL_Sise_AP_Kokku", 1824, true }, { "Myyk_EL_Sise_VP_Kokku", 0, true },
        { "Myyk_EL_Valja_AP_Kokku", 250, true }, { "Myyk_Takl_AP_Kokku", 2184, true },
        { "Myyk_Takl_VP_Kokku", 0, true }, { "Myyk_EMTAK_AP_Kokku", 0, false }, // the window's only
        { "myyk_el_sise_ap_kokku", 0, false }, // compared exactly
    };
    for (const auto &l : links) {
        EXPECT_DOUBLE_EQ(note->GetValue(QLatin1String(l.reference), found), l.value) << l.reference;
        EXPECT_EQ(found, l.found) << l.reference;
    }
    EXPECT_DOUBLE_EQ(note->EmtakAP, 2184);
    EXPECT_EQ(
        note->Myyk_EL_Sise.FieldByName(QStringLiteral("AP_TULUD"))->DisplayFormat, QStringLiteral("#,##0"));
}

TEST_F(SalesRevenue, ComparisonPeriodFillsTheVpColumnsAndReachesTheCache)
{
    CreateKujuAruCache({});
    const auto dissolve = qScopeGuard([] { ClearKujuAruCache(); });
    auto note = module(true);
    note->Calculate();
    EXPECT_EQ(rows(note->Myyk_EL_Sise).first(), QStringLiteral("DE|Riik DE|1000|400"));

    bool found = false;
    EXPECT_DOUBLE_EQ(GetKujuAruCacheValue(QStringLiteral("XBRL_LISA_32:Myyk_EL_Sise_VP_Kokku"), found), 400);
    EXPECT_TRUE(found);
    EXPECT_DOUBLE_EQ(GetKujuAruCacheValue(QStringLiteral("XBRL_LISA_32:Myyk_Takl_VP_Kokku"), found), 400);
    note.reset();
}

TEST_F(SalesRevenue, MissingAccountFilterStopsBeforeAnyQuery)
{
    commonSql(QStringLiteral("DELETE FROM YLD_PARAMS WHERE PARAM_NAME = 'XBRL_LISA_32_MYYK_EL_VALJA'"));
    const auto restore = qScopeGuard([] {
        commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) VALUES "
                                 "('XBRL_LISA_32_MYYK_EL_VALJA', 'EE', '3100')"));
    });
    auto note = module(false);
    EXPECT_EQ(testsupport::ErrorText([&] { note->Calculate(); }),
        QStringLiteral("Parameeter XBRL_LISA_32_MYYK_EL_VALJA väärtustamata"));
    EXPECT_TRUE(note->Myyk_EL_Sise.IsEmpty());
    EXPECT_FALSE(note->trAruanne.Active());
}

} // namespace
} // namespace salesrevenue_test
