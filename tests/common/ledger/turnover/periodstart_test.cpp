// Where the opening balance ends and what gets converted, on both ways the
// sums are read: the whole ledger summed in one statement, and an account
// range read row by row.

#include "common/ledger/generalledgerdata.h"
#include "common/ledger/turnovercurrencydata.h"
#include "common/ledger/turnoverdata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "tests/support/balancefixture.h"
#include "tests/support/installation/companysuite.h"

#include <QDate>

#include <map>

namespace
{

using namespace balancetest;

const QDate jan1st2011(2011, 1, 1), jan31st2011(2011, 1, 31);

// One head with its rows; the base currency of the day is given as the
// journal writes it, or left empty as older rows have it.
QStringList entry(int headId, const char *date, const char *baseCurrency, const QStringList &rows)
{
    QStringList out;
    out << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, DOK_TYYP, "
                          "KANDE_SELGITUS, PVAL_KOOD) VALUES (%1, %1, 1, 0, '%2', 'MEM', 'Kanne %1', %3)")
               .arg(headId)
               .arg(QLatin1String(date), QLatin1String(baseCurrency));
    int rowId = headId * 10;
    for (const QString &row : rows)
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_NR, VERSIOON, KANDE_KUUP, "
            "DOK_TYYP, PVAL_KOOD, KONTO_NR, VAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL) "
            "VALUES (%1, %2, 0, %2, 1, '%3', 'MEM', %4, %5)")
                   .arg(++rowId)
                   .arg(headId)
                   .arg(QLatin1String(date), QLatin1String(baseCurrency), row);
    return out;
}

} // namespace

// Company PS: the last day of the kroon, 156.466 kroons being 10 euros, then
// the first two days of the euro, one of them with its base currency left
// empty; 5.555 euros make a row that is no whole cent. The 20 euros of cash
// carry a VAT code, a project and a partner code, the 5.555 a sub-account.
class PeriodStart : public companytest::CompanySuite<PeriodStart>
{
public:
    static void makeCompanies()
    {
        QStringList seed = {
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('1000', 'Kassa')"),
            QStringLiteral("INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI) VALUES ('3000', 'Müük')"),
            QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
            QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EEK', 'Kroon')"),
            QStringLiteral("INSERT INTO DOK_TYYP (DOK_TYYP_KOOD, DOK_TYYP_NIMI) VALUES ('MEM', 'Memoriaal')"),
        };
        seed << entry(1, "2010-12-31", "'EEK'",
            { "'1000', 'EEK', 156.466, 0, 156.466, 0", "'3000', 'EEK', 0, 156.466, 0, 156.466" });
        seed << entry(
            2, "2011-01-01", "'EUR'", { "'1000', 'EUR', 20, 0, 20, 0", "'3000', 'EUR', 0, 20, 0, 20" });
        seed << entry(3, "2011-01-02", "NULL",
            { "'1000', 'EUR', 5.555, 0, 5.555, 0", "'3000', 'EUR', 0, 5.555, 0, 5.555" });
        // The dimensions of two euro rows, for the filters.
        seed << QStringLiteral("UPDATE KANDE_READ SET KM_KOOD = '20', PROJEKT_ID = 7, R_TEH_PART_KOOD = "
                               "'TP1' WHERE REA_ID = 21");
        seed << QStringLiteral("UPDATE KANDE_READ SET ALLKONTO_NR = 3 WHERE REA_ID = 31");
        addCompany(
            { QStringLiteral("PS"), QStringLiteral("ps.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {}, seed });
    }

protected:
    template <class Module> static void january(Module &m, const QString &presentation)
    {
        m.SetParam(QStringLiteral("P_KUUP_ALG"), jan1st2011);
        m.SetParam(QStringLiteral("P_KUUP_LOPP"), jan31st2011);
        m.SetParam(QStringLiteral("P_LEP_NULL"), 0);
        m.SetParam(QStringLiteral("P_PROJ_NULL"), 0);
        m.SetParam(
            QStringLiteral("P_ESITUS_VAL"), presentation.isEmpty() ? QVariant() : QVariant(presentation));
    }
    // The accounts of the sheet with their five amounts.
    static std::map<QString, Amounts> sheet(TdmKaibmik &module)
    {
        db::Query &q = *module.quKaibmikPais;
        q.Open();
        std::map<QString, Amounts> out;
        for (q.First(); !q.Eof(); q.Next()) {
            const auto f
                = [&](const char *name) { return q.FieldByName(QString::fromLatin1(name))->AsFloat(); };
            out[q.FieldByName(QStringLiteral("KONTO_NR"))->AsString().trimmed()]
                = { f("ALGSALDO"), f("D_SUM"), f("K_SUM"), f("PER_SALDO"), f("LOPPSALDO") };
        }
        return out;
    }
};

TEST_F(PeriodStart, OpeningEndsTheDayBeforeAndOnlyOtherBaseCurrenciesConvert)
{
    struct Case {
        const char *name;
        QString presentation;
        bool accountRange;
        Amounts cash; // account 1000
    };
    // In euros the kroon row is the 10 euros of the opening balance and the
    // rows of the euro stay as they are, rounded to cents; without a
    // presentation currency every amount is the books' own.
    const QList<Case> cases = {
        { "whole ledger in euros", QStringLiteral("EUR"), false, { 10, 25.56, 0, 25.56, 35.56 } },
        { "account range in euros", QStringLiteral("EUR"), true, { 10, 25.56, 0, 25.56, 35.56 } },
        { "whole ledger as booked", QString(), false, { 156.466, 25.555, 0, 25.555, 182.021 } },
        { "account range as booked", QString(), true, { 156.466, 25.555, 0, 25.555, 182.021 } },
        // In kroons the code of every euro row sorts above the presentation
        // currency's, and the empty one of the second day is the euro too:
        // both convert at the fixed rate, the kroons stay.
        { "whole ledger in kroons", QStringLiteral("EEK"), false, { 156.47, 399.85, 0, 399.85, 556.32 } },
        { "account range in kroons", QStringLiteral("EEK"), true, { 156.47, 399.85, 0, 399.85, 556.32 } },
    };
    for (const Case &c : cases) {
        TdmKaibmik module;
        january(module, c.presentation);
        module.SetParam(QStringLiteral("P_PEIDA_NULLID"), 0);
        if (c.accountRange) {
            module.SetParam(QStringLiteral("P_KONTO_ALG"), QStringLiteral("1000"));
            module.SetParam(QStringLiteral("P_KONTO_LOPP"), QStringLiteral("3000"));
        }
        const std::map<QString, Amounts> got = sheet(module);
        const Amounts &cash = c.cash;
        const Amounts sales { -cash.opening, 0, cash.debit, -cash.debit, -cash.closing };
        EXPECT_EQ(got,
            (std::map<QString, Amounts> {
                { QStringLiteral("1000"), cash }, { QStringLiteral("3000"), sales } }))
            << c.name;
    }
}

TEST_F(PeriodStart, LedgerAndCurrencySheetOpenWithTheConvertedKroons)
{
    TdmPearaamat ledger;
    january(ledger, QStringLiteral("EUR"));
    ledger.SetParam(QStringLiteral("P_KONTO_ALG"), QStringLiteral("1000"));
    ledger.SetParam(QStringLiteral("P_KONTO_LOPP"), QStringLiteral("1000"));
    db::Query &q = *ledger.quPearaamat;
    const auto ledgerLines = [&q] {
        q.Close();
        q.Open();
        QStringList rows;
        for (q.First(); !q.Eof(); q.Next())
            rows << QStringLiteral("%1 %2 %3 %4")
                        .arg(q.FieldByName(QStringLiteral("REA_TYYP"))->AsInteger())
                        .arg(q.FieldByName(QStringLiteral("KANDE_KUUP"))->AsDate().toString(Qt::ISODate))
                        .arg(q.FieldByName(QStringLiteral("D_SUM"))->AsFloat())
                        .arg(q.FieldByName(QStringLiteral("SALDO"))->AsFloat());
        return rows;
    };
    EXPECT_EQ(ledgerLines(),
        QStringList({ "0 2011-01-01 0 10", "1 2011-01-01 20 30", "1 2011-01-02 5.56 35.56",
            "2 2011-01-31 25.56 35.56" }));
    // A date left empty is no start, not a date out of range.
    ledger.SetParam(QStringLiteral("P_KUUP_ALG"), QDate());
    EXPECT_EQ(ledgerLines(),
        QStringList({ "1 2010-12-31 10 10", "1 2011-01-01 20 30", "1 2011-01-02 5.56 35.56",
            "2 2011-01-31 35.56 35.56" }));

    TdmKaibmikVal currencies;
    january(currencies, QStringLiteral("EUR"));
    currencies.SetParam(QStringLiteral("P_KONTO_ALG"), QStringLiteral("1000"));
    currencies.SetParam(QStringLiteral("P_KONTO_LOPP"), QStringLiteral("1000"));
    currencies.SetParam(QStringLiteral("P_PEIDA_NULLID"), 0);
    currencies.quKaibmikPais->Open();
    db::Query &v = *currencies.quKaibmikVal;
    v.Open();
    QStringList lines;
    for (v.First(); !v.Eof(); v.Next())
        lines << QStringLiteral("%1 %2 %3 %4")
                     .arg(v.FieldByName(QStringLiteral("VAL_KOOD"))->AsString().trimmed())
                     .arg(v.FieldByName(QStringLiteral("ALGSALDO"))->AsFloat())
                     .arg(v.FieldByName(QStringLiteral("ALGSALDO_VAL"))->AsFloat())
                     .arg(v.FieldByName(QStringLiteral("LOPPSALDO"))->AsFloat());
    EXPECT_EQ(lines, QStringList({ "EEK 10 156.466 10", "EUR 0 0 25.56" }));
}

// A dimension condition keeps the whole ledger from being summed in one
// statement: every condition must still reach the rows.
TEST_F(PeriodStart, DimensionConditionsFilterTheWholeLedger)
{
    const Amounts taxed { 0, 20, 0, 20, 20 };
    struct Case {
        const char *name;
        QVariant value;
        std::map<QString, Amounts> expected;
    };
    const QList<Case> cases = {
        { "P_KM_KOOD", QStringLiteral("20"), { { QStringLiteral("1000"), taxed } } },
        { "P_KM_KOOD", QStringLiteral("NULL"),
            { { QStringLiteral("1000"), { 156.466, 5.555, 0, 5.555, 162.021 } },
                { QStringLiteral("3000"), { -156.466, 0, 25.555, -25.555, -182.021 } } } },
        { "P_PROJ_ALG", 7, { { QStringLiteral("1000"), taxed } } },
        { "P_R_TEH_PART_KOOD", QStringLiteral("TP1"), { { QStringLiteral("1000"), taxed } } },
        { "P_AK_ALG", 3, { { QStringLiteral("1000"), { 0, 5.555, 0, 5.555, 5.555 } } } },
    };
    for (const Case &c : cases) {
        TdmKaibmik module;
        january(module, QString());
        module.SetParam(QStringLiteral("P_PEIDA_NULLID"), 0);
        module.SetParam(QString::fromLatin1(c.name), c.value);
        const std::map<QString, Amounts> got = sheet(module);
        EXPECT_EQ(got, c.expected) << c.name << " " << c.value.toString().toStdString();
    }
}
