// The subsidiaries' and associates' notes over a small company: a
// subsidiary whose share changed mid-year, one whose relation ended, one
// without a sub-account, relations outside the span and an associate, with
// journal rows on and around the note's accounts.

#include "common/declarations/subsidiaries.h"
#include "common/declarations/subsidiarieswin.h"
#include "platform/db/field.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"

#include <QScopeGuard>
#include <gtest/gtest.h>

namespace subsidiaries_test
{
namespace
{

// Sub-account, account, date, debit less credit, fixed-asset classifier,
// state.
struct Row {
    int subAccount;
    const char *account;
    const char *date;
    double amount;
    const char *pvk;
    int state = 0;
};

const Row kRows[] = {
    { 201, "1500", "2015-05-01", 10000, "OST" }, // opening balance
    { 201, "1500", "2016-02-01", 2400.40, "OST" }, // acquisition
    { 201, "1500", "2016-08-01", -1000, "MYYK" }, // disposal
    { 201, "1510", "2016-09-01", -300, nullptr }, // dividends
    { 201, "1520", "2016-10-01", 55.56, nullptr },
    { 201, "1530", "2016-11-01", 100, nullptr }, // other
    { 201, "1500", "2016-05-01", 70, nullptr }, // on the account, no classifier
    { 201, "1500", "2017-01-05", 999, "OST" }, // after the period
    { 201, "1500", "2016-03-01", 5000, "OST", 1 }, // corrected
    { 299, "1500", "2016-04-01", 777, "OST" }, // a sub-account of nobody here
    { 203, "1500", "2015-12-31", 12400, nullptr }, // the associate
    { 203, "1500", "2016-03-01", 1400, "OST" },
};

QStringList seed()
{
    QStringList out = {
        QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'Euro')"),
    };
    for (const char *account : { "1500", "1510", "1520", "1530" })
        out << QStringLiteral(
            "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'Osalused', 1)")
                   .arg(QLatin1String(account));
    // id, name, registry code, country, sub-account (0: none)
    const char *partners[][5] = {
        { "1", "Tütar", "11111111", "EE", "201" },
        { "2", "Lõpetatud", "22222222", "LV", "0" },
        { "3", "Sidus", "33333333", "FI", "203" },
        { "4", "Vana", "44444444", "EE", "0" },
    };
    for (const auto &p : partners) {
        out << QStringLiteral("INSERT INTO PARTNER (PART_ID, NIMI, REGNR, RIIGI_KOOD, TYYP_KOOD) "
                              "VALUES (%1, '%2', '%3', '%4', 1)")
                   .arg(QLatin1String(p[0]), QString::fromUtf8(p[1]), QLatin1String(p[2]),
                       QLatin1String(p[3]));
        if (QLatin1String(p[4]) != QLatin1String("0"))
            out << QStringLiteral(
                "INSERT INTO PART_AK_VAST (PART_ID, AKG_ID, ALLKONTO_NR) VALUES (%1, 1, %2)")
                       .arg(QLatin1String(p[0]), QLatin1String(p[4]));
    }
    // partner, kind, from, to, share, activity
    const char *relations[][6] = {
        { "1", "1", "'2015-01-01'", "'2016-06-30'", "60", "Kaubandus" },
        { "1", "1", "'2016-07-01'", "NULL", "80", "Tootmine" },
        { "2", "1", "'2014-01-01'", "'2016-03-31'", "50", "Teenused" },
        { "3", "2", "NULL", "NULL", "30", "Ehitus" },
        { "4", "1", "'2010-01-01'", "'2015-06-30'", "100", "Vana" }, // over before the span
        { "4", "1", "'2017-01-01'", "NULL", "100", "Uus" }, // starts after it
    };
    int id = 0;
    for (const auto &r : relations)
        out << QStringLiteral(
            "INSERT INTO PART_SEOTUS (PART_SEOTUS_ID, PART_ID, SEOTUSELIIK_ID, SEOTUD_ALATES, "
            "SEOTUD_KUNI, OSALUSE_MAAR, TEGEVUSALA) VALUES (%1, %2, %3, %4, %5, %6, '%7')")
                   .arg(++id)
                   .arg(QLatin1String(r[0]), QLatin1String(r[1]), QLatin1String(r[2]), QLatin1String(r[3]),
                       QLatin1String(r[4]), QString::fromUtf8(r[5]));
    id = 0;
    for (const Row &r : kRows) {
        ++id;
        out << QStringLiteral("INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, KANDE_KUUP) VALUES (%1, %1, '%2')")
                   .arg(id)
                   .arg(QLatin1String(r.date));
        out << QStringLiteral(
            "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, STATE, KANDE_KUUP, KONTO_NR, ALLKONTO_NR, VAL_KOOD, "
            "PVAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, PVK_KOOD) VALUES (%1, %1, %2, '%3', '%4', %5, "
            "'EUR', 'EUR', %6, %7, %6, %7, %8)")
                   .arg(id)
                   .arg(r.state)
                   .arg(QLatin1String(r.date), QLatin1String(r.account))
                   .arg(r.subAccount)
                   .arg(r.amount > 0 ? r.amount : 0, 0, 'f', 3)
                   .arg(r.amount < 0 ? -r.amount : 0, 0, 'f', 3)
                   .arg(r.pvk ? QStringLiteral("'%1'").arg(QLatin1String(r.pvk)) : QStringLiteral("NULL"));
    }
    return out;
}

class Subsidiaries : public companytest::ProgramSuite<Subsidiaries>
{
public:
    static void makeCompanies()
    {
        const char *countries[][2] = { { "EE", "Eesti" }, { "LV", "Läti" }, { "FI", "Soome" } };
        for (const auto &c : countries)
            commonSql(
                QStringLiteral("INSERT INTO RIIGID (RIIGI_KOOD, RIIGI_NIMI, ON_EU) VALUES ('%1', '%2', 1)")
                    .arg(QLatin1String(c[0]), QString::fromUtf8(c[1])));
        // The shares' account by classifier: acquisitions and disposals;
        // the opening balance takes every row of the account.
        const char *params[][2] = { { "VP_LOPP", "1500" }, { "OMANDAMINE", "1500" },
            { "OMANDAMINE_PVK", "OST" }, { "MYYK", "1500" }, { "MYYK_PVK", "MYYK" }, { "DIVIDENDID", "1510" },
            { "KAKAKAOM", "1520" }, { "MUUD", "1530" } };
        for (const char *type : { "XBRL_LISA_8", "XBRL_LISA_9" })
            for (const auto &p : params)
                commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                         "VALUES ('%1_%2', 'EE', '%3')")
                              .arg(QLatin1String(type), QLatin1String(p[0]), QLatin1String(p[1])));
        addCompany({ .code = QStringLiteral("TSA"),
            .file = QStringLiteral("tsa.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed() });
    }

protected:
    std::unique_ptr<TdmTytarSidusAru> module(const char *type, const QDate &vpLopp = QDate(2015, 12, 31),
        const QDate &apAlgus = QDate(2016, 1, 1), const QDate &apLopp = QDate(2016, 12, 31))
    {
        auto m = std::make_unique<TdmTytarSidusAru>(*dm, QLatin1String(type));
        m->PerAlgus = rtl::toDateTime(apAlgus);
        m->PerLopp = rtl::toDateTime(apLopp);
        m->VPerAlgus = rtl::toDateTime(vpLopp.addYears(-1).addDays(1));
        m->VPerLopp = rtl::toDateTime(vpLopp);
        m->EsitusValuuta = QStringLiteral("EUR");
        return m;
    }

    // Amounts as the grid shows them: Estonian format, no-break space between
    // thousands.
    static QStringList tableRows(db::DataSet &table)
    {
        QStringList out;
        for (table.First(); !table.Eof(); table.Next()) {
            QStringList cells;
            for (int i = 0; i < table.FieldCount(); ++i)
                cells << table.Fields(i)->Text(true);
            out << cells.join(QLatin1Char('|'));
        }
        return out;
    }
};

TEST_F(Subsidiaries, OneRowPerPartnerWithSharesAtBothEndsAndTheMovements)
{
    auto m = module("XBRL_LISA_8");
    m->Calculate();
    // The changed share gives one row: the first start, the open end, the
    // last activity, each end's own share. The ended relation has no share
    // at the report end, and without a sub-account no money.
    EXPECT_EQ(tableRows(m->Aruanne),
        (QStringList {
            QString::fromUtf8("1|11111111|Tütar|EE|Eesti|Tootmine|80|60|01.01.2015||"
                              "10 000,00|2 400,40|-1 000,00|-300,00|55,56|100,00|11 255,96|201"),
            QString::fromUtf8("2|22222222|Lõpetatud|LV|Läti|Teenused||50|01.01.2014|31.03.2016|"
                              "0,00|0,00|0,00|0,00|0,00|0,00|0,00|-1"),
        }));
}

TEST_F(Subsidiaries, ComparisonEndInsideTheRelationsTakesItsShareAndBalance)
{
    // Both ends count whole days: the relation row ending on the comparison
    // end and the entry of that day are in.
    auto m = module("XBRL_LISA_8", QDate(2016, 6, 30), QDate(2016, 7, 1));
    m->Calculate();
    ASSERT_TRUE(m->Aruanne.Locate(QStringLiteral("PART_ID"), 1));
    const auto value
        = [&](const char *name) { return m->Aruanne.FieldByName(QLatin1String(name))->AsFloat(); };
    EXPECT_EQ(value("OSALUSE_MAAR_VPL"), 60);
    EXPECT_EQ(value("OSALUSE_MAAR_APL"), 80);
    EXPECT_DOUBLE_EQ(value("VP_LOPP"), 10000 + 2400.40 + 70);
    EXPECT_DOUBLE_EQ(value("OMANDAMINE"), 0);
    EXPECT_DOUBLE_EQ(value("MYYK"), -1000);
    // The partner whose relation ended before the comparison end is gone.
    EXPECT_FALSE(m->Aruanne.Locate(QStringLiteral("PART_ID"), 2));
}

TEST_F(Subsidiaries, AssociatesRoundedToThousands)
{
    auto m = module("XBRL_LISA_9");
    m->YmardTapsus = 2;
    m->Calculate();
    EXPECT_EQ(tableRows(m->Aruanne),
        QStringList {
            QString::fromUtf8("3|33333333|Sidus|FI|Soome|Ehitus|30|30|||12 000|1 000|0|0|0|0|13 000|203") });
    EXPECT_EQ(m->Aruanne.FieldByName(QStringLiteral("AP_LOPP"))->DisplayFormat, QStringLiteral("#,##0"));
}

TEST_F(Subsidiaries, MissingAccountFilterStopsOnlyWhenAPartnerNeedsIt)
{
    commonSql(QStringLiteral("DELETE FROM YLD_PARAMS WHERE PARAM_NAME = 'XBRL_LISA_9_MUUD'"));
    const auto restore = qScopeGuard([] {
        commonSql(QStringLiteral("INSERT INTO YLD_PARAMS (PARAM_NAME, KPLAAN_ID, PARAM_STR_VALUE) "
                                 "VALUES ('XBRL_LISA_9_MUUD', 'EE', '1530')"));
    });
    auto m = module("XBRL_LISA_9");
    EXPECT_EQ(testsupport::ErrorText([&] { m->Calculate(); }),
        QStringLiteral("Parameeter XBRL_LISA_9_MUUD väärtustamata"));
    EXPECT_FALSE(m->trAruanne.Active());

    // Type 8's partners read no type 9 filter; a type of no relation kind
    // lists nobody and reads none.
    auto other = module("XBRL_LISA_8");
    EXPECT_NO_THROW(other->Calculate());
    auto none = module("XBRL_LISA_7");
    EXPECT_NO_THROW(none->Calculate());
    EXPECT_TRUE(none->Aruanne.IsEmpty());
}

TEST_F(Subsidiaries, WindowShowsTheTableAndRecomputesIt)
{
    auto m = module("XBRL_LISA_8");
    m->YmardTapsus = 1;
    m->Calculate();
    TdmTytarSidusAru *data = m.get();
    TfmTytarSidusAru window(
        nullptr, QStringLiteral("XBRL_LISA_8"), QString::fromUtf8("Tütarettevõtjate aktsiad ja osad"));
    window.SetData(m.release());
    EXPECT_EQ(window.ReportDataSet(), &data->Aruanne);

    // A recompute starts from an empty table.
    window.RunReport();
    EXPECT_EQ(data->Aruanne.RecordCount(), 2);
    EXPECT_EQ(data->Aruanne.FieldByName(QStringLiteral("AP_LOPP"))->Text(true), QString::fromUtf8("11 256"));
}

} // namespace
} // namespace subsidiaries_test
