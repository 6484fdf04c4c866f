/*
 * Evaluates accounting functions as text expressions against a small seeded company database and
 * compares their values, nulls and error texts with fixed expectations. The fixture builds a
 * finder, a master data module and an entry module for the tests. The entry module's subclass
 * supplies a fixed entry date and a row account that a test can change. An expression goes through
 * call() into EvalFunction, and what it writes for the entry stays on the entry transaction
 * trKanne until a test commits it. Tests therefore commit before they look for such rows from
 * outside, and closing() rolls back whatever is still open.
 */
#include "common/finders/otsija.h"
#include "common/journal/kanne.h"
#include "common/journal/kannefunc.h"
#include "common/masterdata/ladumaindata.h"
#include "common/masterdata/partners.h"
#include "common/shell/evaluator.h"
#include "platform/rtl/scopeguard.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/raisedby.h"

#include <QDate>

namespace
{

// Account 2110 of partner 7 (sub-account 5) and 2120, both in group 1; the
// customer reference V100 of sub-account 5 with 80.00 left open on 2120 in
// euros, settled on 2110.
QStringList FnPartnerSeed()
{
    // The three KANDE_READ rows decide the balance test: row 21 has 30 on both sides of 2110 and
    // nets to 0, row 22 leaves 80 in credit on 2120, and row 23 would add 1000 but is dated after
    // the entry date of 15 March 2024. Changing an amount or a date here changes the expected sums
    // there.
    return {
        "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R1', 'Põhitegevus')",
        "INSERT INTO RV_KLASS (RVK_ID, NIMI) VALUES ('R2', 'Investeering')",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID, DEF_RVK_ID_D, DEF_RVK_ID_K) "
        "VALUES ('1000', 'Kassa', 0, 'R1', 'R2')",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2110', 'Ostjad', 1)",
        "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('2120', 'Ostjad 2', 1)",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 5, 'Ostja OÜ')",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2120', 5, 'Ostja OÜ')",
        "INSERT INTO PARTNER (PART_ID, NIMI, KOOD, RIIGI_KOOD, EXT_PART_ID, DEF_SOODUSTUS) "
        "VALUES (7, 'Ostja OÜ', 'OST', 'EE', 'E-7', 2.5)",
        "INSERT INTO PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID, SEOTUD_ALATES, SEOTUD_KUNI) "
        "VALUES (1, 7, 3, '2024-01-01', '2024-06-30')",
        "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (7, 1, 5)",
        // Agents 8 and 11; partner 9 with agent 8, its place 30 without an
        // agent and place 31 with agent 11.
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (8, 'Agent Kaheksa', 'EE')",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (11, 'Agent Üksteist', 'EE')",
        "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD, AGENT_ID, VIITENUMBER) VALUES (9, 'Klient', 'EE', "
        "8, "
        "'777')",
        "INSERT INTO LEPING (LEPING_ID, NIMI, VIITE_NR) VALUES (6, 'Leping 6', '123')",
        "INSERT INTO LEPING (LEPING_ID, NIMI) VALUES (16, 'Leping ilma viiteta')",
        // "Kaks AS" under two numbers in group 1.
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2110', 6, 'Kaks AS')",
        "INSERT INTO ALLKONTOD (KONTO_NR, ALLKONTO_NR, ALLKONTO_NIMI) VALUES ('2120', 7, 'Kaks AS')",
        "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI) VALUES (30, 9, 'Ladu A')",
        "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, AGENT_ID) VALUES (31, 9, 'Ladu B', 11)",
        "INSERT INTO RES_KORRAS_KUNI (RES_KORRAS_KUNI_ID, KORRAS_KUNI, RES_OPT) VALUES (1, '2024-01-31', 1)",
        "INSERT INTO RES_KORRAS_KUNI (RES_KORRAS_KUNI_ID, KORRAS_KUNI, RES_OPT) VALUES (2, '2024-02-29', 1)",
        "INSERT INTO RES_KORRAS_KUNI (RES_KORRAS_KUNI_ID, KORRAS_KUNI, RES_OPT) VALUES (3, '2024-01-15', 2)",
        "INSERT INTO ARVE (ARVE_ID, NIMI, ALLKONTO_NR, AKG_ID, KLIENDI_VIIDE) VALUES (40, 'V100', 5, 1, "
        "'V100')",
        "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, VERSIOON, STATE, KANDE_KUUP, VAL_KOOD) "
        "VALUES (2, 2, 1, 0, '2024-02-01', 'EUR')",
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, VAL_KOOD, D_SUM_VAL, "
        "K_SUM_VAL, STATE, KANDE_KUUP) VALUES (21, 2, '2110', 5, 40, 'EUR', 30, 30, 0, '2024-02-01')",
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, VAL_KOOD, D_SUM_VAL, "
        "K_SUM_VAL, STATE, KANDE_KUUP) VALUES (22, 2, '2120', 5, 40, 'EUR', 0, 80, 0, '2024-02-01')",
        // After the entry date: not counted.
        "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, VAL_KOOD, D_SUM_VAL, "
        "K_SUM_VAL, STATE, KANDE_KUUP) VALUES (23, 2, '2120', 5, 40, 'EUR', 0, 1000, 0, '2024-09-01')",
    };
}

// The entry's date and the current row's account as a test sets them.
class FnPartnerKanne : public TdmKanne
{
public:
    using TdmKanne::TdmKanne;
    // Read again at each call, so a test may change it between two expressions on the same module.
    QString RowAccount;
    // Handed over unchanged, blanks included, which lets a test check how a function treats an
    // untidy account number.
    QString GetReaKontoNr() override { return RowAccount; }
    rtl::TDateTime GetKandeKuup(rtl::TDateTime kuup) override
    {
        // A date of 0 counts as not given and becomes 15 March 2024; another date passes through.
        // The fixed day lies inside partner 7's relation (1 January to 30 June 2024) and between
        // the seeded rows of February and September, so results don't depend on the day the tests
        // run.
        return kuup != 0 ? kuup : rtl::toDateTime(QDate(2024, 3, 15));
    }
};

// Passes itself to CompanySuite as the template argument, so the base can reach the static
// makeCompanies() of this class.
class KanneFuncPartner : public companytest::CompanySuite<KanneFuncPartner>
{
public:
    static void makeCompanies()
    {
        addCompany(
            { .code = QStringLiteral("KFP"), .file = QStringLiteral("kfp.fdb"), .seed = FnPartnerSeed() });
    }

protected:
    // The build order matters: the entry module receives a plain pointer to the master data
    // module, so ladu must exist before k and outlive it.
    void opened() override
    {
        finder = std::make_unique<TdmOtsija>(*dm);
        ladu = std::make_unique<TdmLaduMainData>(*dm);
        // Starts without an agent of the user's own. The agent cases that expect null rely on
        // this, as that agent is the last fallback.
        ladu->Partners->CurrentAgentId = 0;
        k = std::make_unique<FnPartnerKanne>(*dm, ladu.get());
        // Gives functions that look at the current row a real account of group 1; the cash flow
        // test replaces it.
        k->RowAccount = QStringLiteral("2110");
    }
    // Also copes with a setup that stopped halfway, as k is tested before its transaction is
    // touched.
    void closing() override
    {
        // Has to come before k is reset, because the transaction is a member of k. It also drops
        // what a test wrote for the entry and didn't commit.
        if (k && k->trKanne.InTransaction()) k->trKanne.Rollback();
        // Released in the reverse order of opened(), so the entry module goes while the ladu it
        // points to still exists.
        k.reset();
        ladu.reset();
        finder.reset();
    }

    // Asks for no particular result type (vtUndefined), so a test can inspect the value as the
    // function returned it: its nullness with IsNull() or a conversion such as AsInt().
    VarData call(const QString &expression) { return k->EvalFunction(expression, vtUndefined); }
    // Compares only the text form. Where null has to be told from 0 or an empty text, the tests
    // use call() with IsNull() instead.
    QString text(const QString &expression) { return call(expression).AsText(); }

    // Members are destroyed in reverse order of declaration, so this order keeps ladu alive longer
    // than k even if closing() hasn't reset them.
    std::unique_ptr<TdmOtsija> finder;
    std::unique_ptr<TdmLaduMainData> ladu;
    std::unique_ptr<FnPartnerKanne> k;
};

TEST_F(KanneFuncPartner, CurrencyAccountAndPartnerValues)
{
    // The currency rows sit on both sides of the changeover: on 31 December 2010 EEK stays EEK, on
    // 1 January 2011 it becomes EUR, and USD is left alone on that same day. $POHI_VAL() without a
    // date gives EUR. An unknown account gives an empty code, not an error.
    const struct {
        const char *expression;
        const char *expected;
    } cases[] = {
        { "$ASENDUS_VAL('EEK';$ENCODEDATE('2010';'12';'31'))", "EEK" },
        { "$ASENDUS_VAL('EEK';$ENCODEDATE('2011';'1';'1'))", "EUR" },
        { "$ASENDUS_VAL('USD';$ENCODEDATE('2011';'1';'1'))", "USD" },
        { "$POHI_VAL($ENCODEDATE('2010';'12';'31'))", "EEK" },
        { "$POHI_VAL()", "EUR" },
        { "$KONTO_RV_D('1000')", "R1" },
        { "$KONTO_RV_K('1000')", "R2" },
        { "$KONTO_RV_D('9999')", "" },
        { "$PART_ID('OST')", "7" },
        { "$PART_ID('')", "0" },
        { "$AGENDI_OBJKL('0')", "" },
        { "$ISIKU_K_OBJKL('0')", "" },
        { "$PROBLEEMI_KONTO('2110';'1')", "" },
        { "$PROBLEEMI_KONTO()", "" },
    };
    // The failure message carries the expression, since the line number is the same for all rows
    // of the table.
    for (const auto &c : cases)
        EXPECT_EQ(text(QString::fromUtf8(c.expression)), QString::fromUtf8(c.expected)) << c.expression;

    // No agent anywhere: null, not 0.
    EXPECT_TRUE(call(QStringLiteral("$AGENT_PART('7')")).IsNull());
    // An id of 0 stands for no partner or agent and gives null here, while $AGENDI_OBJKL('0')
    // above gives an empty text.
    EXPECT_TRUE(call(QStringLiteral("$AGENDI_ALLKONTO('0')")).IsNull());
    EXPECT_TRUE(call(QStringLiteral("$PART_SOODUSTUS('0')")).IsNull());
}

TEST_F(KanneFuncPartner, CashFlowCodeOfTheRowAccount)
{
    // 171 and 1710 stand together on purpose: they give 101 and 109, so matching 1710 by its first
    // three digits would fail. " 24403 " shows that blanks around the number don't count.
    const struct {
        const char *account;
        const char *code;
    } cases[]
        = { { "1853", "215" }, { "1854", "109" }, { "171", "101" }, { " 24403 ", "107" }, { "1710", "109" } };
    for (const auto &c : cases) {
        // $RLL_KONTO_RV takes no argument, so the account can only reach it through the row.
        k->RowAccount = QString::fromUtf8(c.account);
        EXPECT_EQ(text(QStringLiteral("$RLL_KONTO_RV()")), QString::fromUtf8(c.code)) << c.account;
    }
    // An account of blanks counts as missing. The message has two spaces in a row because the
    // trimmed, empty number stands between them.
    k->RowAccount = QStringLiteral("  ");
    EXPECT_EQ(RaisedBy([this] { call(QStringLiteral("$RLL_KONTO_RV()")); }).text,
        QStringLiteral("Konto  määramata"));
}

TEST_F(KanneFuncPartner, WrongArgumentCountsAreEvaluatorErrors)
{
    // The rows mark the bounds of the argument lists. $KONTOLOETELU_VIITE_SALDO fails with three
    // arguments and with six, while the balance test calls it with four and five; $PART_ID fails
    // with none and with two.
    const struct {
        const char *expression;
        int code;
    } cases[] = {
        { "$PART_ID()", eeMissingParameter },
        { "$PART_ID('OST';'x')", eeExtraParameter },
        { "$RLL_KONTO_RV('1')", eeExtraParameter },
        { "$VIITENUMBER_AUTO('1')", eeExtraParameter },
        { "$KONTOLOETELU_VIITE_SALDO('2110';'V100';'1')", eeMissingParameter },
        { "$KONTOLOETELU_VIITE_SALDO('2110';'V100';'1';'EUR';'5';'6')", eeExtraParameter },
        { "$LEIA_OM_VIITE_ARVE('a')", eeMissingParameter },
        { "$LEIA_LISA_EXT_ARVE()", eeMissingParameter },
        { "$ASENDUS_VAL('EEK';'0';'0')", eeExtraParameter },
        { "$LEP_VAL()", eeMissingParameter },
    };
    // Compares the error code, not the text, so a missing argument can't pass for a surplus one.
    for (const auto &c : cases)
        EXPECT_EQ(RaisedBy([&] { call(QString::fromUtf8(c.expression)); }).code, c.code) << c.expression;
}

TEST_F(KanneFuncPartner, ErrorsInTheSystemsWords)
{
    EXPECT_EQ(RaisedBy([this] { call(QStringLiteral("$PART_ID('PUUDU')")); }).text,
        QStringLiteral("Ei suuda leida partnerit koodiga: 'PUUDU'"));
    // Has to be off before the two calls below, as their messages say the functions may be used
    // only with the leasing module.
    dm->UsesLeasing = false;
    EXPECT_EQ(RaisedBy([this] { call(QStringLiteral("$LEIA_VIITE_LEP_PROJ('123')")); }).text,
        QStringLiteral("Funktsiooni $LEP_PROJEKT tohib kasutada ainult liisingumooduli konteeringutes"));
    EXPECT_EQ(RaisedBy([this] { call(QStringLiteral("$LEP_ON_TARBIJAKREDIIT('1')")); }).text,
        QStringLiteral(
            "Funktsiooni $LEP_ON_TARBIJAKREDIIT tohib kasutada ainult liisingumooduli konteeringutes"));
}

TEST_F(KanneFuncPartner, CustomerReferencesFoundAndMade)
{
    // Counted before the call to prove that looking up an empty reference adds no record, besides
    // returning null.
    const int before = value(QStringLiteral("select count(*) from ARVE")).toInt();
    EXPECT_TRUE(call(QStringLiteral("$LEIA_VIITE_ARVE('')")).IsNull());
    EXPECT_EQ(value(QStringLiteral("select count(*) from ARVE")).toInt(), before);
    EXPECT_EQ(call(QStringLiteral("$LEIA_VIITE_ARVE('V100')")).AsInt(), 40);

    // A reference made while an entry is built stays when the entry goes.
    const VarData made = call(QStringLiteral("$LEIA_LISA_VIITE_ARVE('V777';'7')"));
    ASSERT_TRUE(made.HasValue() && !made.IsNull());
    // The reference may have been made without opening the entry transaction, so it is started
    // here to give the rollback something to end.
    k->trKanne.ensureStarted();
    k->trKanne.Rollback();
    EXPECT_EQ(
        value(QStringLiteral("select ARVE_ID from ARVE where KLIENDI_VIIDE = 'V777'")).toInt(), made.AsInt());
}

TEST_F(KanneFuncPartner, OutsideIdReferenceGoesWithTheEntry)
{
    // The third argument goes into the record's name: sub-account 5 of partner 7 and '15' give
    // "5-15", checked below after the commit.
    const VarData first = call(QStringLiteral("$LEIA_LISA_EXT_ARVE('X-1';'7';'15')"));
    ASSERT_FALSE(first.IsNull());
    // Blanks around the id are ignored, so the same record is found. The '99' then has no effect:
    // the name stays "5-15".
    EXPECT_EQ(call(QStringLiteral("$LEIA_LISA_EXT_ARVE(' X-1 ';'7';'99')")).AsInt(), first.AsInt());
    EXPECT_EQ(pendingValue(QStringLiteral("select count(*) from ARVE where EXT_ARVE_ID = 'X-1'")).toInt(), 0)
        << "written on the entry's own transaction only";

    // A hostile id is a value like any other.
    const QString hostile = QStringLiteral("$LEIA_LISA_EXT_ARVE('x'' OR ''1''=''1';'7';'';'';'N''ame')");
    // Inside an expression a doubled quote stands for one quote, so the id arrives as x' OR '1'='1
    // and the name as N'ame. Had the id been read as a condition, the first record could have
    // matched; a different number shows it didn't.
    const VarData second = call(hostile);
    ASSERT_FALSE(second.IsNull());
    EXPECT_NE(second.AsInt(), first.AsInt());
    // The rows read below become visible outside the entry transaction only with this commit.
    k->trKanne.Commit();
    const auto row = rows(QStringLiteral("select NIMI, ALLKONTO_NR, AKG_ID, PART_ID, KLIENDI_VIIDE from ARVE "
                                         "where ARVE_ID = %1")
                              .arg(first.AsInt()));
    // Stops the test here if the row is missing, since the next lines index into it.
    ASSERT_EQ(row.size(), 1);
    EXPECT_EQ(row[0][0].toString(), QStringLiteral("5-15"));
    EXPECT_EQ(row[0][1].toInt(), 5);
    EXPECT_EQ(row[0][2].toInt(), 1);
    EXPECT_EQ(row[0][3].toInt(), 7);
    EXPECT_TRUE(row[0][4].isNull());
    EXPECT_EQ(value(QStringLiteral("select EXT_ARVE_ID from ARVE where NIMI = 'N''ame'")).toString(),
        QStringLiteral("x' OR '1'='1"));

    // Nothing to make without an id or a partner.
    EXPECT_TRUE(call(QStringLiteral("$LEIA_LISA_EXT_ARVE('  ';'7')")).IsNull());
    // The id is usable this time, but partner 0 leaves no sub-account to file the reference under.
    EXPECT_TRUE(call(QStringLiteral("$LEIA_LISA_EXT_ARVE('X-2';'0')")).IsNull());
}

TEST_F(KanneFuncPartner, BalanceOfAReferenceOverAnAccountList)
{
    // In the first row 2110 nets to 0 and 2120 has 80 open, so the sum is 80 and the account 2120.
    // The fifth argument is an upper limit: '50' cuts 80 to 50, and '0' cuts it to 0 but still
    // reports 2120. Where nothing is found, as with '2' as third argument, USD or an empty list,
    // the sum is 0 and the account stays empty.
    const struct {
        const char *expression;
        double sum;
        const char *konto;
    } cases[] = {
        { "$KONTOLOETELU_VIITE_SALDO('2110+2120';'V100';'1';'EUR')", 80, "2120" },
        { "$KONTOLOETELU_VIITE_SALDO(' 2110 + 2120 ';'V100';'1';'EUR';'50')", 50, "2120" },
        { "$KONTOLOETELU_VIITE_SALDO('2110+2120';'V100';'1';'EUR';'0')", 0, "2120" },
        { "$KONTOLOETELU_VIITE_SALDO('2120';'V100';'2';'EUR')", 0, "" },
        { "$KONTOLOETELU_VIITE_SALDO('2120';'V100';'1';'USD')", 0, "" },
        { "$KONTOLOETELU_VIITE_SALDO('';'V100';'1';'EUR')", 0, "" },
    };
    for (const auto &c : cases) {
        // Cleared for each row, or a case that expects no account could see the one left by the
        // case before.
        k->RefLookupKontoNr.clear();
        const VarData v = call(QString::fromUtf8(c.expression));
        EXPECT_DOUBLE_EQ(v.AsDouble(), c.sum) << c.expression;
        // The sum is returned and also kept in the module's running values; both have to agree.
        EXPECT_DOUBLE_EQ(k->Jooksvad.RefLookupSum, c.sum) << c.expression;
        EXPECT_EQ(k->RefLookupKontoNr, QString::fromUtf8(c.konto)) << c.expression;
        // The sub-account and the reference are filled in even where the sum is 0.
        EXPECT_EQ(k->RefLookupAllkontoNr, QStringLiteral("5")) << c.expression;
        EXPECT_EQ(k->RefLookupArveId, QStringLiteral("40")) << c.expression;
    }
    // An unknown reference filters on 0 and leaves the texts empty.
    EXPECT_EQ(call(QStringLiteral("$KONTOLOETELU_VIITE_SALDO('2120';'PUUDU';'1';'EUR')")).AsDouble(), 0);
    // The cases above left "40" here, so an empty text proves that a failed lookup resets it.
    EXPECT_TRUE(k->RefLookupArveId.isEmpty());
}

TEST_F(KanneFuncPartner, AccountListTakesOnlyNumbers)
{
    // The lists mix valid numbers with other text; a letter inside a number or a minus sign in
    // front is enough to be refused.
    const char *hostile[] = {
        "2110+2120) OR (1=1",
        "2110 OR 1=1",
        "2120;DELETE FROM ARVE",
        "' OR ''='",
        "21x0",
        "-2120",
    };
    for (const char *list : hostile) {
        QString quoted = QString::fromUtf8(list);
        // Doubles the quotes so the whole list arrives as a single text argument. Otherwise the
        // expression itself would break before the list is checked.
        quoted.replace(QLatin1Char('\''), QStringLiteral("''"));
        const Raised r = RaisedBy(
            [&] { call(QStringLiteral("$KONTOLOETELU_VIITE_SALDO('%1';'V100';'1';'EUR')").arg(quoted)); });
        // Compares only the start of the message, as what follows may differ from list to list.
        EXPECT_TRUE(r.text.startsWith(QStringLiteral("Vigane konto number:")))
            << list << " " << r.text.toStdString();
    }
    // Reference 40 must still be there after the list that contains a DELETE.
    EXPECT_EQ(value(QStringLiteral("select count(*) from ARVE where ARVE_ID = 40")).toInt(), 1);
}

TEST_F(KanneFuncPartner, AgentOfPlaceThenPartnerThenTheUsersOwn)
{
    // Place 31 has its own agent 11; place 30 has none, so partner 9's agent 8 is taken. Place 30
    // given with partner 7 doesn't lead to agent 8, although the place belongs to partner 9.
    // $AGENT_TEGEVUSKOHT looks at the place alone and gives null for 30.
    const struct {
        const char *expression;
        int agent; // 0: null
    } cases[] = {
        { "$AGENT_TK_PART_DEF('9';'31')", 11 },
        { "$AGENT_TK_PART_DEF('9';'30')", 8 },
        { "$AGENT_TK_PART_DEF('9')", 8 },
        { "$AGENT_TK_PART_DEF('7';'30')", 0 },
        { "$AGENT_DEF()", 0 },
        { "$AGENT_PART('9')", 8 },
        { "$AGENT_TEGEVUSKOHT('31')", 11 },
        { "$AGENT_TEGEVUSKOHT('30')", 0 },
    };
    for (const auto &c : cases) {
        const VarData v = call(QString::fromUtf8(c.expression));
        if (c.agent == 0)
            EXPECT_TRUE(v.IsNull()) << c.expression;
        else
            EXPECT_EQ(v.AsInt(), c.agent) << c.expression;
    }
    // With an agent of the user's own, the two calls that gave null above now give 12. The seed
    // has no partner 12, so the number is returned without needing a partner row.
    ladu->Partners->CurrentAgentId = 12;
    EXPECT_EQ(call(QStringLiteral("$AGENT_TK_PART_DEF('7';'30')")).AsInt(), 12);
    EXPECT_EQ(call(QStringLiteral("$AGENT_DEF()")).AsInt(), 12);
}

TEST_F(KanneFuncPartner, SubledgerInOrderUpTo)
{
    const bool kept = dm->UsesSubledger;
    // Puts the setting back on leaving the test, also when an exception ends it early.
    auto restore = rtl::onScopeExit([this, kept] { dm->UsesSubledger = kept; });
    dm->UsesSubledger = false;
    // With the subledger off the date is 0, whatever dates the table holds.
    EXPECT_EQ(call(QStringLiteral("$OSTURESK_KORRAS_KUNI()")).AsDateTime(), 0);
    dm->UsesSubledger = true;
    // The seed has 31 January and 29 February 2024 under RES_OPT 1, and the later one counts. The
    // sales date below comes from the single row under RES_OPT 2.
    EXPECT_EQ(
        call(QStringLiteral("$OSTURESK_KORRAS_KUNI()")).AsDateTime(), rtl::toDateTime(QDate(2024, 2, 29)));
    EXPECT_EQ(
        call(QStringLiteral("$MYYGIRESK_KORRAS_KUNI()")).AsDateTime(), rtl::toDateTime(QDate(2024, 1, 15)));
}

TEST_F(KanneFuncPartner, UnknownTaxConstantNamesDayAndCode)
{
    // The message shows the day as dd.mm.yyyy, so the day asked for has to reach the text and not
    // just the lookup.
    EXPECT_EQ(
        RaisedBy([this] { call(QStringLiteral("$MAKSU_MAAR('PUUDU';$ENCODEDATE('2024';'3';'15'))")); }).text,
        QStringLiteral("Ei leia '15.03.2024' maksumäära 'PUUDU'"));
}

TEST_F(KanneFuncPartner, ReferenceNumbersOfContractsAndPartners)
{
    // For a contract and partner together the contract's number wins: contract 6 gives 123, while
    // contract 16 has none and falls back to partner 9's 777. An unknown contract gives no value
    // instead of an error.
    const struct {
        const char *expression;
        const char *expected; // nullptr: no value
    } cases[] = {
        { "$VIITENUMBER_PARTNER('9')", "777" },
        { "$VIITENUMBER_PARTNER('0')", nullptr },
        { "$VIITENUMBER_LEPING('6')", "123" },
        { "$VIITENUMBER_LEPING('0')", nullptr },
        { "$VIITENUMBER_LEPING('99')", nullptr },
        { "$VIITENUMBER_LEPING_PARTNER('9';'6')", "123" },
        { "$VIITENUMBER_LEPING_PARTNER('9';'16')", "777" },
        { "$VIITENUMBER_LEPING_PARTNER('9')", "777" },
    };
    for (const auto &c : cases) {
        const VarData v = call(QString::fromUtf8(c.expression));
        // Asks HasValue(), not IsNull(): these functions are expected to set no value at all.
        if (!c.expected)
            EXPECT_FALSE(v.HasValue()) << c.expression;
        else
            EXPECT_EQ(v.AsText(), QString::fromUtf8(c.expected)) << c.expression;
    }
}

TEST_F(KanneFuncPartner, SubAccountByNameFoundChosenOrAdded)
{
    // The choosers are shared beyond this fixture and closing() doesn't clear them. Left in place,
    // the one below would keep a reference to a local list that no longer exists.
    auto clear = rtl::onScopeExit([] { finders::ClearChoosers(); });
    QStringList asked;
    finders::NamedChoosers().ChoosePartnerAllkontole = [&asked](const QString &text, const QString &account,
                                                           db::Transaction *, int &number, QString &name) {
        asked << text + QLatin1Char('/') + account;
        // Picks 7, the number "Kaks AS" has on 2120, although the question is about 2110. A result
        // of 7 can therefore only come from the chooser, not from a lookup on 2110, which would
        // give 6.
        number = 7;
        name = QStringLiteral("Kaks AS");
        return true;
    };
    EXPECT_TRUE(call(QStringLiteral("$LEIA_LISA_ALLKONTO('  ')")).IsNull());
    EXPECT_EQ(call(QStringLiteral("$LEIA_LISA_ALLKONTO('Ostja OÜ')")).AsInt(), 5);
    EXPECT_EQ(call(QStringLiteral("$LEIA_LISA_ALLKONTO('Ostja OÜ';'2120';'1')")).AsInt(), 5);
    // The same company name however its legal form is written and placed.
    EXPECT_EQ(call(QStringLiteral("$LEIA_LISA_ALLKONTO('osaühing  OSTJA')")).AsInt(), 5);
    // Checks just that a number comes back without the user being asked, and leaves open which
    // one.
    EXPECT_EQ(call(QStringLiteral("$LEIA_LISA_ALLKONTO('Kaks AS';'';'0')")).AsInt() > 0, true);
    EXPECT_TRUE(asked.isEmpty());
    // Two numbers for one name: the user chooses.
    EXPECT_EQ(call(QStringLiteral("$LEIA_LISA_ALLKONTO('Kaks AS';'2110';'1')")).AsInt(), 7);
    EXPECT_EQ(asked, QStringList { QStringLiteral("Kaks AS/2110") });

    // No match in mode 0: a new sub-account of the account, with the entry.
    const VarData added = call(QStringLiteral("$LEIA_LISA_ALLKONTO('Uus Firma OÜ';'1000')"));
    ASSERT_FALSE(added.IsNull());
    // Committed first, so that the new sub-account can be read outside the entry transaction.
    k->trKanne.Commit();
    EXPECT_EQ(value(QStringLiteral(
                        "select ALLKONTO_NIMI from ALLKONTOD where KONTO_NR = '1000' and ALLKONTO_NR = %1")
                        .arg(added.AsInt()))
                  .toString()
                  .trimmed(),
        QStringLiteral("Uus Firma OÜ"));
}

TEST_F(KanneFuncPartner, PurchaseReferencesAndPartnerFacts)
{
    // Made once through the module's own reference transaction, then found
    // by either finder under the partner's sub-account.
    EXPECT_TRUE(call(QStringLiteral("$LEIA_OSTU_VIITE_ARVE('OV-1';'7')")).IsNull());
    const VarData made = call(QStringLiteral("$LEIA_LISA_OSTU_VIITE_ARVE('OV-1';'7')"));
    ASSERT_FALSE(made.IsNull());
    // Found without committing the entry, because the reference was stored in a transaction of its
    // own.
    EXPECT_EQ(
        value(QStringLiteral("select ARVE_ID from ARVE where OSTU_VIIDE = 'OV-1'")).toInt(), made.AsInt());
    EXPECT_EQ(call(QStringLiteral("$LEIA_OSTU_VIITE_ARVE(' OV-1 ';'7')")).AsInt(), made.AsInt());
    // Here the partner is the third argument; the second is left empty.
    EXPECT_EQ(call(QStringLiteral("$LEIA_OM_VIITE_ARVE('OV-1';'';'7')")).AsInt(), made.AsInt());
    EXPECT_TRUE(call(QStringLiteral("$LEIA_OM_VIITE_ARVE('';'')")).IsNull());

    // Partner 7's relation 3 ends on 30 June 2024: without a date it is still valid and gives 3,
    // on 1 July it gives 0. The discount 2.5 is the partner's default from the seed.
    const struct {
        const char *expression;
        double expected;
    } cases[] = {
        { "$PART_EXT_ID('E-7')", 7 },
        { "$PART_SEOTUS('7')", 3 },
        { "$PART_SEOTUS('7';$ENCODEDATE('2024';'7';'1'))", 0 },
        { "$PART_SOODUSTUS('7';'0';$NOW_DATE())", 2.5 },
    };
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(call(QString::fromUtf8(c.expression)).AsDouble(), c.expected) << c.expression;
    // Partner 9 has no default discount in the seed, which gives null and not 0.
    EXPECT_TRUE(call(QStringLiteral("$PART_SOODUSTUS('9';'0';$NOW_DATE())")).IsNull());
    // 'OST' is partner 7's code, not its outside id, so $PART_EXT_ID doesn't accept it, though
    // $PART_ID does.
    EXPECT_EQ(RaisedBy([this] { call(QStringLiteral("$PART_EXT_ID('OST')")); }).text,
        QStringLiteral("Ei suuda leida partnerit koodiga: 'OST'"));
}

} // namespace
