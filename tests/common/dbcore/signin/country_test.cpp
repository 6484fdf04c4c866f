/*
 * Tests the rules that hang on the country and the connection: base currency by date, company
 * country, character set, collation clause, the list of presentation currencies and the currency
 * of a new limit. The currency and country tests need just a data module in memory. The fixtures
 * based on DatabaseSuite connect to real databases, because there the result depends on connecting
 * or on stored rows.
 */
#include "common/dbcore/country.h"
#include "common/dbcore/maindata.h"
#include "platform/db/memtable.h"
#include "platform/db/query.h"
#include "tests/support/testsupport.h"

#include <QObject>
#include <gtest/gtest.h>

namespace countrytest
{

using Kind = admin::DatabaseKind;

// The boundary is midnight: 23:59 on 31 December 2010 still gives EEK and 00:00 on the next day
// EUR.
TEST(BaseCurrency, ChangesFromKroonToEuroOnFirstJanuary2011)
{
    TdmTolvarMainData dm;
    const QString EEK = QStringLiteral("EEK"), EUR = QStringLiteral("EUR");
    EXPECT_EQ(dm.GetBaseCurrency(QDateTime(QDate(2010, 12, 31), QTime(23, 59))), EEK);
    EXPECT_EQ(dm.GetBaseCurrency(QDateTime(QDate(2011, 1, 1), QTime(0, 0))), EUR);
    EXPECT_EQ(dm.GetBaseCurrency(QDate(1995, 6, 1)), EEK);
    // No date: today, long after the changeover.
    EXPECT_EQ(dm.GetBaseCurrency(QDate()), EUR);
    EXPECT_EQ(dm.GetBaseCurrency(QDateTime()), EUR);

    // A missing date means the opposite of what it does for GetBaseCurrency(): there it stands for
    // today and gives EUR, here EEK stays EEK. Codes other than exactly "EEK" come back unchanged.
    const struct {
        const char *code;
        QDate date;
        const char *expected;
    } cases[] = {
        { "EEK", QDate(), "EEK" }, // no date counts as before the changeover
        { "EEK", QDate(2010, 12, 31), "EEK" },
        { "EEK", QDate(2011, 1, 1), "EUR" },
        { "eek", QDate(2012, 5, 1), "eek" }, // exact comparison
        { "USD", QDate(2012, 5, 1), "USD" },
        { "USD", QDate(2001, 5, 1), "USD" },
        { "", QDate(2012, 5, 1), "" },
    };
    for (const auto &c : cases)
        EXPECT_EQ(dm.CurrentCurrency(QString::fromLatin1(c.code), c.date), QString::fromLatin1(c.expected))
            << c.code << " " << c.date.toString(Qt::ISODate).toStdString();
    EXPECT_EQ(dm.CurrentCurrency(EEK, QDateTime(QDate(2011, 1, 1), QTime(0, 0))), EUR);
}

TEST(BaseCurrency, KroonIsValidAndConvertedOnlyOnItsSideOfTheChangeover)
{
    TdmTolvarMainData dm;
    const QString EEK = QStringLiteral("EEK");
    const QDateTime lastKroonMinute(QDate(2010, 12, 31), QTime(23, 59));
    const QDateTime firstEuroDay(QDate(2011, 1, 1), QTime(0, 0));
    EXPECT_TRUE(dm.IsCurrencyValid(EEK, lastKroonMinute));
    EXPECT_FALSE(dm.IsCurrencyValid(EEK, firstEuroDay));
    // Validity by date applies to the kroon; the euro already counts as valid in the last kroon
    // minute.
    EXPECT_TRUE(dm.IsCurrencyValid(QStringLiteral("USD"), firstEuroDay));
    EXPECT_TRUE(dm.IsCurrencyValid(QStringLiteral("EUR"), lastKroonMinute));

    // One euro is 15.6466 kroons, so the rate is 1 / 15.6466, about 0.0639. Multiplying back may
    // leave a rounding error, hence the tolerance.
    EXPECT_NEAR(dm.EurConversionRate(EEK, QDateTime(QDate(2011, 6, 30), QTime(12, 0))) * 15.6466, 1.0, 1e-12);
    // While the kroon is itself the base currency there is nothing to convert, and the rate is
    // exactly 1. USD also gets 1, so this function does not supply exchange rates for other
    // currencies.
    EXPECT_EQ(dm.EurConversionRate(EEK, lastKroonMinute), 1.0);
    EXPECT_EQ(dm.EurConversionRate(QStringLiteral("USD"), firstEuroDay), 1.0);
}

TEST(CountryCodes, CompanyCountriesFallBackToTheHomeCountry)
{
    TdmTolvarMainData dm;
    EXPECT_EQ(dm.GetCompanyCountryCode(), QStringLiteral("EE"));
    EXPECT_EQ(dm.GetCompanyRegCountry(), QStringLiteral("EE"));
    dm.Company.RIIGI_KOOD = QStringLiteral("LV");
    // Not open: the stored values do not count.
    EXPECT_EQ(dm.GetCompanyCountryCode(), QStringLiteral("EE"));
    // From here the values in Company are used, each on its own: LV as the country does not change
    // the regulation country, which stays at EE while its field is empty.
    dm.CompanyOpen = true;
    EXPECT_EQ(dm.GetCompanyCountryCode(), QStringLiteral("LV"));
    EXPECT_EQ(dm.GetCompanyRegCountry(), QStringLiteral("EE"));
    dm.Company.REGUL_RIIGI_KOOD = QStringLiteral("FI");
    EXPECT_EQ(dm.GetCompanyRegCountry(), QStringLiteral("FI"));
}

TEST(ConnectionCharset, UnicodeDatabaseOrMainCS)
{
    TdmTolvarMainData dm;
    EXPECT_EQ(dm.GetConnectionCharset(true), QStringLiteral("UTF8"));
    // Without MainCS the result is an empty string, not a default character set. A Unicode
    // database gets UTF8 whatever MainCS says.
    EXPECT_EQ(dm.GetConnectionCharset(false), QString());
    dm.MainCS = QStringLiteral("WIN1257");
    EXPECT_EQ(dm.GetConnectionCharset(false), QStringLiteral("WIN1257"));
    EXPECT_EQ(dm.GetConnectionCharset(true), QStringLiteral("UTF8"));
}

TEST(CollateClause, OnlyExactIso8859_1NeedsOne)
{
    const struct {
        const char *charset;
        const char *clause;
    } cases[] = {
        { "ISO8859_1", "COLLATE DE_DE" },
        { "iso8859_1", "" },
        { "UTF8", "" },
        { "WIN1257", "" },
        { "", "" },
    };
    for (const auto &c : cases) {
        // The database is never connected, so the clause is derived from the lc_ctype parameter
        // alone. Upper and lower case matter.
        db::Database d;
        d.Params = QStringList { QStringLiteral("user_name=SYSDBA") };
        d.setParam(QStringLiteral("lc_ctype"), QString::fromLatin1(c.charset));
        EXPECT_EQ(GetDbCollateClause(d), QString::fromLatin1(c.clause)) << c.charset;
    }
    db::Database none;
    EXPECT_EQ(GetDbCollateClause(none), QString());
}

class CollateOfConnections : public testsupport::DatabaseSuite
{
};

// Unlike GetDbCollateClause(), GetCollateClause() starts from a component and finds the connection
// it works on. It returns the clause remembered when that connection was last opened, so it does
// not follow later parameter changes by itself.
TEST_F(CollateOfConnections, EachConnectionKeepsTheClauseOfItsLastConnect)
{
    TdmTolvarMainData dm;
    dm.dbMainData.DatabaseName = databases().path(Kind::Common);
    dm.dbMainData.Params
        = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=ISO8859_1") };
    dm.dbFirma.DatabaseName = databases().path(Kind::Company);
    dm.dbFirma.Params = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
    dm.dbMainData.Connect();
    dm.dbFirma.Connect();

    db::Query onMain(&dm.dbMainData, &dm.trDefault);
    db::Query onFirma(&dm.dbFirma, &dm.trBuild);
    // A statement is given just a transaction, so its connection has to be found through that.
    db::SqlStatement statementOnMain(&dm.trDefault);
    db::SqlStatement statementOnFirma(&dm.trBuild);
    EXPECT_EQ(GetCollateClause(&onMain), QStringLiteral("COLLATE DE_DE"));
    EXPECT_EQ(GetCollateClause(&statementOnMain), QStringLiteral("COLLATE DE_DE"));
    EXPECT_EQ(GetCollateClause(&dm.quLogin), QStringLiteral("COLLATE DE_DE"));
    EXPECT_EQ(GetCollateClause(&onFirma), QString());
    EXPECT_EQ(GetCollateClause(&statementOnFirma), QString());

    // Other connections, other kinds of component, none at all.
    auto other = databases().connect(Kind::Common);
    // This connection carries the parameter that would call for a clause, but it is not one of the
    // two held by dm, so the result is empty.
    other->setParam(QStringLiteral("lc_ctype"), QStringLiteral("ISO8859_1"));
    db::Query onOther(other.get());
    db::MemTable table;
    QObject form;
    EXPECT_EQ(GetCollateClause(&onOther), QString());
    EXPECT_EQ(GetCollateClause(&table), QString());
    EXPECT_EQ(GetCollateClause(&form), QString());
    EXPECT_EQ(GetCollateClause(nullptr), QString());
    EXPECT_EQ(GetCollateClause(static_cast<db::DataSet *>(nullptr)), QString());

    // Kept over a disconnect, replaced at the next connect.
    dm.dbMainData.Disconnect();
    EXPECT_EQ(GetCollateClause(&onMain), QStringLiteral("COLLATE DE_DE"));
    // The new parameter takes effect through the Connect() that follows, which replaces the
    // remembered clause with an empty one.
    dm.dbMainData.setParam(QStringLiteral("lc_ctype"), QStringLiteral("UTF8"));
    dm.dbMainData.Connect();
    EXPECT_EQ(GetCollateClause(&onMain), QString());
    // The same in the other direction: a connection without a clause gains one on reconnecting.
    dm.dbFirma.Disconnect();
    dm.dbFirma.setParam(QStringLiteral("lc_ctype"), QStringLiteral("ISO8859_1"));
    dm.dbFirma.Connect();
    EXPECT_EQ(GetCollateClause(&onFirma), QStringLiteral("COLLATE DE_DE"));
}

class PresentationCurrencies : public testsupport::DatabaseSuite
{
};

TEST_F(PresentationCurrencies, QuotedFirstThenTheOthersEachInCodeOrder)
{
    auto owner = databases().connect(Kind::Common);
    // Clears the currencies already in the database, so that the expected list depends on the five
    // rows below alone.
    testsupport::executeSql(*owner, QStringLiteral("DELETE FROM VALUUTAD"));
    // The last value is ON_NOTEERITUD. Both 1 and 2 count as quoted, as SEK shows, and 0 as not
    // quoted.
    for (const char *row : { "('EUR', 'euro', 1)", "('USD', 'USA dollar', 1)", "('SEK', 'Rootsi kroon', 2)",
             "('EEK', 'Eesti kroon', 0)", "('LVL', 'Läti latt', 0)" })
        testsupport::executeSql(*owner,
            QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI, ON_NOTEERITUD) VALUES %1")
                .arg(QString::fromUtf8(row)));

    TdmTolvarMainData dm;
    dm.dbMainData.DatabaseName = databases().path(Kind::Common);
    dm.dbMainData.Params
        = QStringList { QStringLiteral("user_name=SYSDBA"), QStringLiteral("lc_ctype=UTF8") };
    dm.dbMainData.Connect();
    for (int pass = 0; pass < 2; ++pass) {
        // Rebuilding replaces the rows, it does not add to them.
        dm.LoadPresentationCurrencies();
        db::DataSet &list = *dm.tamEsitusValuutaLU;
        QStringList codes, names;
        QList<int> order;
        for (list.First(); !list.Eof(); list.Next()) {
            codes << list.FieldByName(QStringLiteral("VAL_KOOD"))->AsString();
            names << list.FieldByName(QStringLiteral("NIMI"))->AsString();
            order << list.FieldByName(QStringLiteral("EELISTUSJRK"))->AsInteger();
        }
        EXPECT_EQ(codes, (QStringList { "EUR", "SEK", "USD", "EEK", "LVL" }));
        // The number is the position in code order over all five currencies, EEK 1, EUR 2, LVL 3,
        // SEK 4, USD 5, with 1000 added for those not quoted. EEK thus gets 1001 and LVL 1003,
        // which puts them after USD with 5.
        EXPECT_EQ(order, (QList<int> { 2, 4, 5, 1001, 1003 }));
        EXPECT_EQ(names.first(), QStringLiteral("euro"));
        EXPECT_EQ(names.last(), QStringLiteral("Läti latt"));
    }
    // It only read: the transaction it started is gone again.
    EXPECT_FALSE(dm.trDefault.InTransaction());
    // One it found running stays.
    dm.trDefault.StartTransaction();
    // LoadPresentationCurrencies() may end only a transaction it started itself; ending this one
    // would cut off the caller's work.
    dm.LoadPresentationCurrencies();
    EXPECT_TRUE(dm.trDefault.InTransaction());
}

TEST(CapitalisationLimit, NewDateGivesBaseCurrencyOnlyToARowWithout)
{
    TdmTolvarMainData dm;
    db::MemTable limits;
    limits.addField(QStringLiteral("KEHTIV_ALATES"), db::FieldType::Date);
    limits.addField(QStringLiteral("VAL_KOOD"), db::FieldType::String, 3);
    limits.CreateDataSet();
    // Connects the module's change handler to a table in memory, so the rule runs without a
    // database. The handler receives the date field and fills VAL_KOOD in the same row.
    limits.FieldByName(QStringLiteral("KEHTIV_ALATES"))->OnChange
        = [&dm](db::Field &f) { dm.quFirPvArveleAlampKEHTIV_ALATESChange(f); };

    limits.Append();
    limits.FieldByName(QStringLiteral("KEHTIV_ALATES"))->setAsDate(QDate(2009, 6, 30));
    EXPECT_EQ(limits.FieldByName(QStringLiteral("VAL_KOOD"))->AsString(), QStringLiteral("EEK"));
    // The row already has a currency, so a date after the changeover leaves EEK in place.
    // Otherwise an amount entered in kroons would silently turn into euros.
    limits.FieldByName(QStringLiteral("KEHTIV_ALATES"))->setAsDate(QDate(2015, 1, 1));
    EXPECT_EQ(limits.FieldByName(QStringLiteral("VAL_KOOD"))->AsString(), QStringLiteral("EEK"));
    limits.Post();

    // A fresh row has no currency yet, so the same date now gives EUR.
    limits.Append();
    limits.FieldByName(QStringLiteral("KEHTIV_ALATES"))->setAsDate(QDate(2015, 1, 1));
    EXPECT_EQ(limits.FieldByName(QStringLiteral("VAL_KOOD"))->AsString(), QStringLiteral("EUR"));
    limits.Post();
}

} // namespace countrytest
