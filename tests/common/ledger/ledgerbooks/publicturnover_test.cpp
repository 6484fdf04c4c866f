/*
 * Checks the turnover per account and state-accounting code that TfmRRmtpKontoKaibmik shows, and
 * the statement that BuildRRmtpKaibmikSql makes for a filter. The first test sets the window's
 * filter fields, calls RunReport and reads the result query back as text; the window gets its
 * database from a callback that SetUp installs. The second needs no window and looks at the SQL
 * text, the bound parameters and the lines that restate the filter.
 */
#include "common/ledger/publicturnover.h"
#include "common/shell/conversions.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/ledgerfixture.h"

#include <QListWidget>
#include <gtest/gtest.h>

namespace
{

class PublicTurnover : public companytest::CompanySuite<PublicTurnover>
{
public:
    static void makeCompanies()
    {
        // The figures expected below come from the shared ledger seed, so a change of its amounts,
        // dates or codes changes them too.
        addCompany({ QStringLiteral("LT"), QStringLiteral("lt.fdb"), QStringLiteral("KPLAAN_ID = 'EE'"), {},
            ledgertest::ledgerSeed() });
    }

protected:
    void SetUp() override
    {
        CompanySuite::SetUp();
        // The callback looks up dm when it is called, not when it is installed.
        MDIBaasEnvironment().CompanyDatabase = [this] { return &dm->dbFirma; };
    }
    void TearDown() override
    {
        // Removed while the fixture still exists, since the callback holds its this pointer.
        MDIBaasEnvironment().CompanyDatabase = nullptr;
        CompanySuite::TearDown();
    }

    // The window's grid texts: account and TP, then the six amounts as shown.
    static QStringList rows(TfmRRmtpKontoKaibmik &w)
    {
        QStringList out;
        // RunReport has to come first: the query is read here but not opened.
        db::Query &q = *w.quAruanne;
        for (q.First(); !q.Eof(); q.Next()) {
            // An empty field keeps its place between the bars. "1000||80||109||189|" is account
            // 1000 without a TP code, with 80, 109 and 189 on the debit side and nothing on the
            // credit side.
            QStringList line;
            for (const char *name :
                { "KONTO_NR", "R_TEH_PART_KOOD", "D_ALG", "K_ALG", "D_PER", "K_PER", "D_LOPP", "K_LOPP" })
                line << q.FieldByName(QLatin1String(name))->Text().trimmed();
            out << line.join('|');
        }
        return out;
    }

    ui::ScriptedScope boxes;
};

QString amount(double value)
{
    return FloatToText(value);
}

} // namespace

// Opening, movement and closing per account and state-accounting codes, each
// balance shown on its side: valid rows only, up to the period end.
TEST_F(PublicTurnover, BalancesPerAccountAndCodes)
{
    // An invalid date or an empty text means that this condition is not set.
    struct Case {
        const char *title;
        QDate from, to;
        QString account, km, currency;
        QStringList expected;
    };
    // A zero that is shown as a figure, unlike the other side of the same balance, which stays
    // empty.
    const QString z = amount(0);
    // In March, account 1000 goes from 80 by 109 to 189, and debits of 109 + 7 equal credits of
    // 100 + 16. On 5 March the TP1 line is missing, because its 7 come later in the month. In
    // dollars every figure uses the one rate of the period end, the opening balance too: 80 / 0.8
    // is 100 and 109 / 0.8 is 136.25. The 100 on 2110 have a VAT code and drop out under NULL. An
    // account with a quote in it finds nothing and must not break the statement.
    const Case cases[] = {
        { "March", QDate(2024, 3, 1), QDate(2024, 3, 31), {}, {}, QStringLiteral("EUR"),
            { "1000||" + amount(80) + "||" + amount(109) + "||" + amount(189) + "|",
                "1000|TP1|" + z + "||" + amount(7) + "||" + amount(7) + "|",
                "2110|||" + amount(80) + "||" + amount(100) + "||" + amount(180),
                "3000||" + z + "|||" + amount(16) + "||" + amount(16) } },
        // A start alone is that one day; a movement of 0 is a debit zero.
        { "one day", QDate(2024, 3, 5), QDate(), {}, {}, QStringLiteral("EUR"),
            { "1000||" + amount(180) + "||" + amount(9) + "||" + amount(189) + "|",
                "2110|||" + amount(180) + "|" + z + "|||" + amount(180),
                "3000||" + z + "|||" + amount(9) + "||" + amount(9) } },
        // No dates: the whole history is movement.
        { "all", QDate(), QDate(), QStringLiteral("1000"), {}, QStringLiteral("EUR"),
            { "1000||" + z + "||" + amount(189) + "||" + amount(189) + "|",
                "1000|TP1|" + z + "||" + amount(7) + "||" + amount(7) + "|" } },
        // Converted at the period end: 189 euros at 0.8.
        { "in dollars", QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("1000"), {},
            QStringLiteral("USD"),
            { "1000||" + amount(100) + "||" + amount(136.25) + "||" + amount(236.25) + "|",
                "1000|TP1|" + z + "||" + amount(8.75) + "||" + amount(8.75) + "|" } },
        { "no VAT code", QDate(2024, 3, 1), QDate(2024, 3, 31), QStringLiteral("2110"),
            QStringLiteral("NULL"), QStringLiteral("EUR"),
            { "2110|||" + amount(80) + "|" + z + "|||" + amount(80) } },
        { "a quote", QDate(), QDate(), QStringLiteral("10'00"), {}, QStringLiteral("EUR"), {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.title);
        TfmRRmtpKontoKaibmik w;
        w.FAlgKuup = c.from;
        w.FLoppKuup = c.to;
        w.FKontoAlg = c.account;
        w.FKmKood = c.km;
        w.FEsitusValuuta = c.currency;
        w.RunReport();
        EXPECT_EQ(rows(w), c.expected);
    }
}

TEST_F(PublicTurnover, StatementBindsTheFilterAndChecksTheCurrency)
{
    // The fields cover the forms a condition can take: an end alone becomes a range from 0, a
    // start alone an equality, and a null flag or the text NULL becomes IS NULL.
    TRRmtpKaibmikParams p;
    p.FKontoLopp = QStringLiteral("2110");
    p.FAkAlg = 5;
    p.FProjNull = true;
    p.FLepLopp = 9;
    p.FPvkAlg = QStringLiteral("NULL");
    p.FRAllikasKood = QStringLiteral(" A1 ");
    p.FEsitusValuuta = QStringLiteral("EUR");
    const TRRmtpKaibmikSql sql = BuildRRmtpKaibmikSql(p);
    const QString text = sql.lines.join('\n');
    for (const char *part : { "KANDE_READ.KONTO_NR BETWEEN '0' AND :P_KONTO_LOPP",
             "KANDE_READ.ALLKONTO_NR=:P_AK_ALG", "KANDE_READ.PROJEKT_ID IS NULL",
             "KANDE_READ.LEPING_ID BETWEEN 0 AND :P_LEP_LOPP", "KANDE_READ.PVK_KOOD IS NULL",
             "KANDE_READ.R_ALLIKAS_KOOD=:P_R_ALLIKAS_KOOD", "STATE = 0", "'EUR'" })
        EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.toStdString();
    QStringList names;
    for (const auto &[name, value] : sql.params)
        names << name;
    // Conditions with IS NULL bind nothing, so project and asset class are missing here.
    EXPECT_EQ(names,
        QStringList({ "P_ALG", "P_LOPP", "P_JARGMINE", "P_KONTO_LOPP", "P_AK_ALG", "P_LEP_LOPP",
            "P_R_ALLIKAS_KOOD" }));
    EXPECT_EQ(sql.params.back().second.toString(), "A1");
    // Without dates the period is still bound, with limits wide enough to take in the whole
    // ledger.
    EXPECT_EQ(sql.params[0].second.toDate(), QDate(1700, 1, 1));
    EXPECT_EQ(sql.params[1].second.toDate(), QDate(2099, 12, 31));

    // Only the currency changes, so the exception can come from nothing else in the filter.
    p.FEsitusValuuta = QStringLiteral("EUR') --");
    EXPECT_THROW(BuildRRmtpKaibmikSql(p), EAppError);

    TRRmtpKaibmikParams lines;
    lines.FAlgKuup = QDate(2024, 3, 1);
    lines.FKontoAlg = QStringLiteral("1000");
    lines.FLepNull = true;
    lines.FKmKood = QStringLiteral("NULL");
    lines.FRTehPartKood = QStringLiteral("TP1");
    lines.FEsitusValuuta = QStringLiteral("EUR");
    // Unset conditions such as the sub-account are restated as "kõik", while the source code and
    // asset class, also unset, get no line.
    EXPECT_EQ(RRmtpKaibmikParamLines(lines),
        QStringList({ "Kuupäev: 01.03.2024", "Kontod: 1000", "Allkontod: kõik", "Projekt: kõik",
            "Ainult määramata lepinguga", "Valuuta: kõik", "KM kood määramata", "TP: TP1",
            "Esitusvaluuta: EUR" }));
}
