// The Intrastat report on a company of its own: dispatches and arrivals
// summed by CN8 code, countries, transaction kind, delivery term and
// transport, a transfer between own warehouses in two countries, partners
// without a country, rows outside the EU and inside the own country, the
// goods movements report, and the codes checked against the public lists of
// the declaration (a fixture).

#include "common/registers/registerdata.h"
#include "platform/db/field.h"
#include "platform/db/transaction.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/testsupport.h"
#include "warehouse/reports/cn8list.h"
#include "warehouse/reports/intrastat.h"

#include <QFile>
#include <QTextStream>

#include <gtest/gtest.h>

#include <map>
#include <memory>

namespace intrastattest
{
namespace
{

QString frbHead(int id, int partner, const char *extra = "", const char *date = "2026-03-10")
{
    return QStringLiteral(
        "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, "
        "STATE, MUUDAB_LADU, DOK_KUUP, VAL_KOOD, PART_ID%1) VALUES (%2, %2, 'LADU', 'LS', 1, 0, 1, "
        "'%3', 'EUR', %4%5)")
        .arg(QLatin1String(
            *extra ? ", ISTAT_TEH_LIIK_KOOD, INCOTERM_KOOD, INCOTERM_KOHT, TRANSP_LIIK_ID" : ""))
        .arg(id)
        .arg(QLatin1String(date))
        .arg(partner > 0 ? QString::number(partner) : QStringLiteral("NULL"))
        .arg(*extra ? QStringLiteral(", ") + QLatin1String(extra) : QString());
}

// From warehouse "from" to warehouse "to" (0: none, the partner's side).
QString frbRow(
    int id, int head, const char *article, double quantity, double amount, double weight, int from, int to)
{
    return QStringLiteral("INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, KOGUS, "
                          "KOKKU_SOOD_VAL, NETOKAAL, LAHTE_LADU, SIHT_LADU, MUUDAB_LADU, STATE, DOK_KUUP) "
                          "VALUES (%1, %2, 1, '%3', %4, %5, %6, %7, %8, 1, 0, '2026-03-10')")
        .arg(id)
        .arg(head)
        .arg(QLatin1String(article))
        .arg(quantity)
        .arg(amount)
        .arg(weight)
        .arg(from > 0 ? QString::number(from) : QStringLiteral("NULL"))
        .arg(to > 0 ? QString::number(to) : QStringLiteral("NULL"));
}

bool frbEu(const QString &code)
{
    static const QStringList eu { "EE", "LV", "LT", "FI", "DE", "SE", "PL" };
    return eu.contains(code);
}

// Warehouses: 1 Tallinn (EE), 2 Riga (LV), 3 without a country.
// Partners: 1 Latvian, 2 Finnish with a German delivery place, 3 without a
// country, 4 Norwegian, 5 Estonian.
class Intrastat : public companytest::ProgramSuite<Intrastat>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, RIIGI_KOOD) VALUES (1, 'Tallinn', 'EE')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI, RIIGI_KOOD) VALUES (2, 'Riia', 'LV')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (3, 'Tartu')",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (1, 'Läti ostja', 'LV')",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (2, 'Soome ostja', 'FI')",
            "INSERT INTO PARTNER_KOHT (PART_KOHT_ID, PART_ID, NIMI, RIIGI_KOOD) VALUES (1, 2, 'Hamburg', "
            "'DE')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (3, 'Riigita')",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (4, 'Norra ostja', 'NO')",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (5, 'Eesti ostja', 'EE')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI) VALUES ('LS', 'Laoliikumine')",
            "INSERT INTO CN8_KOOD (CN8, NIMI) VALUES ('44071091', 'Okaspuidust saematerjal')",
            "INSERT INTO CN8_KOOD (CN8, NIMI) VALUES ('4407ab10', 'Tamme''st laud')",
            "INSERT INTO CN8_KOOD (CN8, NIMI) VALUES ('94036010', 'Puidust mööbel')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, CN8, KN_YHIK_KOOD, KN_YHIK_KOEF) "
            "VALUES ('LAUD', 'Laud', 'tk', 1, '44071091', 'm3', 0.5)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('TEENUS', 'Teenus', 'h', 0)",
        };
        // Two sales to Latvia on the same terms sum into one row; a third on
        // other terms stays apart.
        seed << frbHead(10, 1, "'11', 'FCA', 'Tallinn', 3") << frbRow(101, 10, "LAUD", 4, 100, 10, 1, 0);
        seed << frbHead(11, 1, "'11', 'FCA', 'Tallinn', 3") << frbRow(111, 11, "LAUD", 6, 150, 15, 1, 0);
        seed << frbHead(12, 1, "'11', 'DAP', 'Riia', 2") << frbRow(121, 12, "LAUD", 2, 50, 5, 1, 0);
        // To Finland's buyer delivered in Germany: the place's country counts.
        seed << frbHead(13, 2) << frbRow(131, 13, "LAUD", 1, 20, 2, 1, 0)
             << "UPDATE L_DOK_HEAD SET PART_KOHT_ID = 1 WHERE L_DOK_HEAD_ID = 13";
        // A partner without a country is in the company's country, so a sale
        // to it from Riga is a dispatch from Latvia to Estonia.
        seed << frbHead(14, 3) << frbRow(141, 14, "LAUD", 3, 30, 3, 2, 0);
        // Outside the EU and inside the own country: not Intrastat.
        seed << frbHead(15, 4) << frbRow(151, 15, "LAUD", 1, 10, 1, 1, 0);
        seed << frbHead(16, 5) << frbRow(161, 16, "LAUD", 1, 10, 1, 1, 0);
        // A transfer from Tallinn to Riga, and one from a warehouse without a
        // country (the company's) to Tallinn that is no border crossing.
        seed << frbHead(17, 0) << frbRow(171, 17, "LAUD", 8, 80, 8, 1, 2);
        seed << frbHead(18, 0) << frbRow(181, 18, "LAUD", 5, 50, 5, 3, 1);
        // Bought from Latvia into Tallinn.
        seed << frbHead(19, 1, "'11', 'EXW', 'Riia', 3") << frbRow(191, 19, "LAUD", 2, 40, 4, 0, 1);
        // A service never moves goods; a document of April is outside March.
        seed << frbHead(20, 1) << frbRow(201, 20, "TEENUS", 1, 99, 0, 1, 0);
        seed << frbHead(21, 1, "", "2026-04-02") << frbRow(211, 21, "LAUD", 7, 70, 7, 1, 0);
        addCompany({ .code = QStringLiteral("ISTAT"),
            .file = QStringLiteral("intrastat.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    static warehouse::TIntrastatSettings march()
    {
        warehouse::TIntrastatSettings s;
        s.perAlgus = QDate(2026, 3, 1);
        s.perLopp = QDate(2026, 3, 31);
        s.esitusVal = QStringLiteral("EUR");
        s.companyCountry = QStringLiteral("EE");
        return s;
    }
    static warehouse::TIntrastatResult run(const warehouse::TIntrastatSettings &s)
    {
        return warehouse::RunIntrastat(s, registers::MainDataModule().trBaasAndmed, frbEu);
    }
    // "flow from>to cn8 kind term place transport: quantity amount weight"
    static std::map<QString, QString> rows(const warehouse::TIntrastatResult &result)
    {
        std::map<QString, QString> out;
        for (const warehouse::TIntrastatRow &r : result.rows) {
            const QString key
                = QStringLiteral("%1 %2>%3 %4 %5/%6/%7/%8")
                      .arg(r.voog, r.lahteRiik, r.sihtRiik, r.cn8, r.tehLiik, r.incoterm, r.incotermKoht)
                      .arg(r.transpLiik);
            out[key] = QStringLiteral("%1 %2 %3").arg(r.kogus).arg(r.kokkuSoodVal).arg(r.netokaal);
        }
        return out;
    }
};

TEST_F(Intrastat, SumsByCodeCountriesAndTermsWithDispatchesAndArrivalsApart)
{
    const warehouse::TIntrastatResult result = run(march());
    const std::map<QString, QString> expected {
        // 10 pieces at 0.5 m3 each from two documents on the same terms
        { "L EE>LV 44071091 11/FCA/Tallinn/3", "5 250 25" },
        { "L EE>LV 44071091 11/DAP/Riia/2", "1 50 5" },
        { "L EE>DE 44071091 ///0", "0.5 20 2" },
        { "L LV>EE 44071091 ///0", "1.5 30 3" },
        { "L EE>LV 44071091 ///0", "4 80 8" },
        { "S EE>LV 44071091 ///0", "4 80 8" },
        { "S LV>EE 44071091 11/EXW/Riia/3", "1 40 4" },
    };
    EXPECT_EQ(rows(result), expected);
    for (const warehouse::TIntrastatRow &r : result.rows)
        EXPECT_EQ(r.cn8Nimi, "Okaspuidust saematerjal");

    // One header per flow and own country; the transfer shows under
    // Tallinn's dispatches and Riga's arrivals.
    std::map<QString, size_t> headers;
    for (const warehouse::TIntrastatHeader &h : result.headers)
        headers[h.voogNimi + QLatin1Char(' ') + h.omaRiik] = result.RowsOf(h).size();
    EXPECT_EQ(headers,
        (std::map<QString, size_t> {
            { "Lähetamine EE", 4 }, { "Lähetamine LV", 1 }, { "Saabumine EE", 1 }, { "Saabumine LV", 1 } }));
}

TEST_F(Intrastat, DirectionKindAndPeriodNarrowTheRows)
{
    warehouse::TIntrastatSettings s = march();
    s.suund = 2;
    EXPECT_EQ(run(s).rows.size(), 2u);
    s.suund = 1;
    s.tehLiikOk = true;
    EXPECT_EQ(run(s).rows.size(), 2u);
    s.tehLiikOk = false;
    s.perAlgus = QDate(2026, 4, 2);
    s.perLopp = QDate(2026, 4, 2);
    EXPECT_EQ(rows(run(s)), (std::map<QString, QString> { { "L EE>LV 44071091 ///0", "3.5 70 7" } }));
    s.perAlgus = QDate();
    s.perLopp = QDate();
    // The April sale to Latvia without terms is a row of its own beside the
    // transfer with the same key: the two sources are summed apart.
    EXPECT_EQ(run(s).rows.size(), 6u);
}

TEST_F(Intrastat, GoodsMovementsKeepOwnCountryAndOutsideTheEuAndFilterAPartner)
{
    warehouse::TIntrastatSettings s = march();
    s.koikLiikumised = true;
    const warehouse::TIntrastatResult result = run(s);
    const std::map<QString, QString> all = rows(result);
    EXPECT_EQ(all.count("L EE>NO 44071091 ///0"), 1u);
    // The Estonian buyer and the move out of the warehouse without a country,
    // each from its own source.
    QStringList home;
    for (const warehouse::TIntrastatRow &r : result.rows)
        if (r.voog == "L" && r.lahteRiik == "EE" && r.sihtRiik == "EE") home << QString::number(r.kogus);
    home.sort();
    EXPECT_EQ(home, QStringList({ "0.5", "2.5" }));
    s.partId = 4;
    EXPECT_EQ(rows(run(s)), (std::map<QString, QString> { { "L EE>NO 44071091 ///0", "0.5 10 1" } }));
}

TEST(IntrastatSettings, RefusesAnEndBeforeTheStartAndNamesThePeriod)
{
    warehouse::TIntrastatSettings s;
    s.perAlgus = QDate(2026, 3, 31);
    s.perLopp = QDate(2026, 3, 1);
    EXPECT_FALSE(warehouse::CheckIntrastatSettings(s).isEmpty());
    s.perLopp = s.perAlgus;
    EXPECT_TRUE(warehouse::CheckIntrastatSettings(s).isEmpty());
    s.suund = 3;
    EXPECT_EQ(warehouse::CheckIntrastatSettings(s), "Määrake suund");

    warehouse::TIntrastatSettings open;
    EXPECT_EQ(warehouse::IntrastatCaption(open), "Intrastat");
    open.koikLiikumised = true;
    open.partId = 7;
    open.esitusVal = "EUR";
    EXPECT_EQ(warehouse::IntrastatParamLines(open),
        QStringList({ "Lähetamine + Saabumine", "Esitusvaluuta: EUR", "Partner: 7" }));
    // A quote in the company's country cannot break out of its literal.
    open.companyCountry = "E'E";
    EXPECT_TRUE(warehouse::BuildIntrastatQuery(open).contains("'E''E'"));
}

// The lists the report checks with are the public ones, read from the fixture.
TEST(IntrastatCodes, MatchThePublicCodeLists)
{
    QFile file(testsupport::fixturePath(QStringLiteral("intrastat/codes.txt")));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly | QIODevice::Text));
    QTextStream in(&file);
    int checked = 0;
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        const QStringList parts = line.split(QLatin1Char(' '), Qt::SkipEmptyParts);
        ASSERT_EQ(parts.size(), 3) << line.toStdString();
        const bool valid = parts[2] == QLatin1String("yes");
        bool known = false;
        if (parts[0] == QLatin1String("nature"))
            known = warehouse::IsIntrastatTransactionNature(parts[1]);
        else if (parts[0] == QLatin1String("incoterm"))
            known = warehouse::IsIncotermCode(parts[1]);
        else if (parts[0] == QLatin1String("transport"))
            known = warehouse::IsIntrastatTransportMode(parts[1].toInt());
        else
            FAIL() << line.toStdString();
        EXPECT_EQ(known, valid) << line.toStdString();
        ++checked;
    }
    EXPECT_GT(checked, 0);

    warehouse::TIntrastatRow row;
    row.tehLiik = "13";
    row.incoterm = "fob";
    row.transpLiik = 6;
    EXPECT_EQ(warehouse::IntrastatCodeProblems(row),
        QStringList({ "Tundmatu tehingu liik: 13", "Tundmatu transpordi liik: 6" }));
}

TEST(CN8List, QueryBindsTheTypedTextsAndMatchesTheCodeAsAPrefix)
{
    EXPECT_EQ(warehouse::CN8QueryLines("  ", "", "COLLATE ET"),
        QStringList({ "select CN8, NIMI, ALATES_AASTA, KUNI_AASTA from CN8_KOOD", "ORDER BY CN8" }));
    const QStringList both = warehouse::CN8QueryLines(" O'Neil ", " 44 ", "COLLATE ET");
    ASSERT_EQ(both.size(), 4);
    EXPECT_TRUE(both[1].startsWith("WHERE NIMI COLLATE ET CONTAINING "));
    EXPECT_TRUE(both[2].startsWith("AND UPPER(CN8) LIKE UPPER("));
    EXPECT_FALSE(both.join(' ').contains("O'Neil"));
    EXPECT_EQ(warehouse::CN8ClassificationUrl("https://x.example"),
        "https://x.example/view_xml.htm?id=4440285&siteLanguage=ee");
}

} // namespace
} // namespace intrastattest

namespace intrastattest
{
namespace
{

// The list on the same company: the typed texts go to the server bound.
TEST_F(Intrastat, CN8ListSearchesByCodePrefixAndName)
{
    struct Case {
        const char *code, *name;
        QStringList found;
    };
    const Case cases[] = {
        { "", "", { "44071091", "4407ab10", "94036010" } },
        { "4407AB", "", { "4407ab10" } }, // any letter case
        { "", "PUIDU", { "44071091", "94036010" } }, // anywhere in the description
        { "", "Tamme's", { "4407ab10" } }, // the quote is a plain character
        { "44", "mööbel", {} },
    };
    for (const Case &c : cases) {
        std::unique_ptr<warehouse::TfmCN8List> list(TfmListBaas::NewList<warehouse::TfmCN8List>(
            nullptr, &registers::MainDataModule().trBaasAndmed, true, 1));
        list->edKood->setText(QString::fromUtf8(c.code));
        list->edNimi->setText(QString::fromUtf8(c.name));
        list->DoSearch(list->edKood);
        QStringList found;
        db::DataSet *ds = list->GetDataSet();
        for (ds->First(); !ds->Eof(); ds->Next())
            found << ds->FieldByName(QStringLiteral("CN8"))->AsString().trimmed();
        EXPECT_EQ(found, c.found) << c.code << " " << c.name;
    }
}

} // namespace
} // namespace intrastattest
