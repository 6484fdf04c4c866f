// Packaging quantities on a real company database: the packaging that the
// stock moves carry per material, within each packaging row's validity; the
// moves between own warehouses; one warehouse; domestic turnover; the
// period and the filters; the split by month and article; and the input
// that is refused.

#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/reports/pakkogus.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QListWidget>

#include <gtest/gtest.h>

#include <map>

namespace pakkogustest
{
namespace
{

// Seeds one company with five stock moves and two packaged articles, then checks the packaging
// quantities that TfmPakKogusAru computes from them. The helper here builds the SQL for a single
// move, makeCompanies gathers those rows with their master data, and run turns a finished report
// into sums per material. Two tests set Params on a window, call RunReport and read the open
// quAruanne. The last one drives the parameter dialog alone. The tests share the seed, so a
// changed quantity, date or warehouse there shifts expected figures in several places.
QString frc_row(int id, int head, const char *article, const char *type, double quantity, const char *from,
    const char *to, const char *day)
{
    // The arg calls fill the lowest free marker first, so their order must follow %1 to %8. The
    // warehouses %6 and %7 stand unquoted, which lets the caller pass either a number or the word
    // NULL for a side outside the company.
    return QStringLiteral(
        "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, ART_ID, DOK_TYYP_KOOD, "
        "KOGUS, LAHTE_LADU, SIHT_LADU, MUUDAB_LADU, STATE, DOK_KUUP) VALUES (%1, %2, 1, '%3', "
        "'%4', %5, %6, %7, 1, 0, '%8')")
        .arg(id)
        .arg(head)
        .arg(QLatin1String(article), QLatin1String(type))
        .arg(quantity)
        .arg(QLatin1String(from), QLatin1String(to), QLatin1String(day));
}

// Packaging: P1 carries 0.5 of paper always and 0.1 of plastic from
// 1.2.2026; P2 carries 2 of paper until 31.1.2026. Head 100 has no
// partner, head 101 a Finnish one.
class PakKogus : public companytest::ProgramSuite<PakKogus>
{
public:
    static void makeCompanies()
    {
        // Warehouses, partner, heads, articles and materials come before the rows that name their
        // ids. Keep that order when adding to the list.
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Pood')",
            "INSERT INTO PARTNER (PART_ID, NIMI, RIIGI_KOOD) VALUES (2, 'Soome ostja', 'FI')",
            "INSERT INTO TEH_LIIK (TEH_LIIK_KOOD, TEH_LIIK_NIMI, TELL_OPT) VALUES ('LS', 'Laoliikumine', 0)",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP) VALUES (100, 100, 'LADU', 'LS', 1, 0, '2026-01-01')",
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, VERSIOON, STATE, "
            "DOK_KUUP, PART_ID) VALUES (101, 101, 'ARVE', 'LS', 1, 0, '2026-02-10', 2)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('P1', 'Pudel', 'tk', 1)",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('P2', 'Kast', 'tk', 1)",
            "INSERT INTO PAK_MAT (PAK_MAT_ID, PAK_MAT_NIMI) VALUES (1, 'Paber')",
            "INSERT INTO PAK_MAT (PAK_MAT_ID, PAK_MAT_NIMI) VALUES (2, 'Plast')",
            "INSERT INTO MYYGI_PAKENDID (MY_P_ID, ART_ID, PAK_MAT_ID, MY_P_KOGUS) VALUES (1, 'P1', 1, 0.5)",
            "INSERT INTO MYYGI_PAKENDID (MY_P_ID, ART_ID, PAK_MAT_ID, MY_P_KOGUS, MY_P_ALATES_KUUP) VALUES "
            "(2, "
            "'P1', 2, 0.1, '2026-02-01')",
            "INSERT INTO MYYGI_PAKENDID (MY_P_ID, ART_ID, PAK_MAT_ID, MY_P_KOGUS, MY_P_KUNI_KUUP) VALUES (3, "
            "'P2', 1, 2, '2026-01-31')",
        };
        // The dates decide which packaging applies. Move 1 brings in 10 of P1 in January, before
        // the plastic starts, so it carries 5 of paper and no plastic. Move 2 takes out 4 in
        // February and carries 2 of paper and 0.4 of plastic.
        seed << frc_row(1, 100, "P1", "LADU", 10, "NULL", "1", "2026-01-10")
             << frc_row(2, 101, "P1", "ARVE", 4, "1", "NULL", "2026-02-10")
             << frc_row(3, 100, "P2", "LADU", 3, "NULL", "2", "2026-01-20")
             // after its packaging row's end: carries nothing
             << frc_row(4, 100, "P2", "LADU", 1, "2", "NULL", "2026-02-05")
             // from warehouse 1 to 2
             << frc_row(5, 100, "P1", "LADU", 2, "1", "2", "2026-02-15");
        addCompany({ .code = QStringLiteral("PAKK"),
            .file = QStringLiteral("pakkogus.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    using Sums = std::map<QString, std::pair<double, double>>; // material: in, out

    // Rows are keyed by material alone, and a repeated material would overwrite the earlier pair
    // instead of adding to it. Use this only for params that give one row per material, without a
    // split by period or article.
    static Sums run(TfmPakKogusAru &window)
    {
        window.RunReport();
        Sums sums;
        db::Query &q = *window.quAruanne;
        for (q.First(); !q.Eof(); q.Next())
            sums[q.FieldByName(QStringLiteral("PAK_MAT_NIMI"))->AsString().trimmed()]
                = { q.FieldByName(QStringLiteral("PAK_KOGUS_SISSE"))->AsFloat(),
                      q.FieldByName(QStringLiteral("PAK_KOGUS_VALJA"))->AsFloat() };
        return sums;
    }
};

TEST_F(PakKogus, PackagingSumsPerMaterial)
{
    struct Case {
        const char *name;
        warehouse::TPakKogusParams params;
        Sums sums;
    };
    using P = warehouse::TPakKogusParams;
    // Paper in is 10 x 0.5 + 3 x 2 = 11 over both warehouses, and paper out is 4 x 0.5 = 2.
    // Counting the internal move of 2 pieces raises warehouse 1 to 3 of paper and 0.6 of plastic
    // out, and gives warehouse 2 another 1 of paper, 6 + 1 = 7, and 0.2 of plastic in. The
    // domestic case has no plastic line because the only plastic outside the internal move left
    // with the Finnish document.
    const Case cases[] = {
        // Every warehouse, the move between two of them left out.
        { "all", P {}, { { "Paber", { 11, 2 } }, { "Plast", { 0, 0.4 } } } },
        // Other warehouses' rows still show, at 0.
        { "warehouse 1", P { .OmaLaduId = 1 }, { { "Paber", { 5, 2 } }, { "Plast", { 0, 0.4 } } } },
        { "warehouse 1 with internal", P { .OmaLaduId = 1, .ArvestaSiseKaivet = true },
            { { "Paber", { 5, 3 } }, { "Plast", { 0, 0.6 } } } },
        { "warehouse 2 with internal", P { .OmaLaduId = 2, .ArvestaSiseKaivet = true },
            { { "Paber", { 7, 0 } }, { "Plast", { 0.2, 0 } } } },
        // A document without a partner is domestic; the Finnish one is not.
        { "domestic", P { .AinultSiseriiklikKaive = true }, { { "Paber", { 11, 0 } } } },
        { "February", P { .PerAlgus = QDate(2026, 2, 1), .PerLopp = QDate(2026, 2, 28) },
            { { "Paber", { 0, 2 } }, { "Plast", { 0, 0.4 } } } },
        { "document type", P { .DokTyypFilt = QStringLiteral("ARVE") },
            { { "Paber", { 0, 2 } }, { "Plast", { 0, 0.4 } } } },
        { "quote in a filter", P { .DokTyypFilt = QStringLiteral("A' OR '1'='1") }, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        TfmPakKogusAru window;
        window.Params = c.params;
        const Sums sums = run(window);
        // Equal sizes rule out extra materials, and the count check below rules out missing ones,
        // so at() cannot throw.
        ASSERT_EQ(sums.size(), c.sums.size());
        for (const auto &[material, expected] : c.sums) {
            SCOPED_TRACE(material.toStdString());
            ASSERT_EQ(sums.count(material), 1u);
            // Values such as 0.1 and 0.6 have no exact double, hence a tolerance instead of
            // equality.
            EXPECT_NEAR(sums.at(material).first, expected.first, 1e-9);
            EXPECT_NEAR(sums.at(material).second, expected.second, 1e-9);
        }
    }
}

TEST_F(PakKogus, ByMonthAndArticleEveryNonZeroGroupIsARow)
{
    TfmPakKogusAru window;
    // GrupeeriPer 1 splits by month; the value 2 used further down splits by year.
    window.Params = { .ArtiklidEraldi = true, .GrupeeriPer = 1 };
    window.RunReport();
    std::map<QString, std::pair<double, double>> rows; // "year/month article material": article in, out
    db::Query &q = *window.quAruanne;
    for (q.First(); !q.Eof(); q.Next())
        rows[QStringLiteral("%1/%2 %3 %4")
                 .arg(q.FieldByName(QStringLiteral("AASTA"))->AsInteger())
                 .arg(q.FieldByName(QStringLiteral("KUU"))->AsInteger())
                 .arg(q.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed(),
                     q.FieldByName(QStringLiteral("PAK_MAT_NIMI"))->AsString().trimmed())]
            = { q.FieldByName(QStringLiteral("ART_KOGUS_SISSE"))->AsFloat(),
                  q.FieldByName(QStringLiteral("ART_KOGUS_VALJA"))->AsFloat() };
    // These are pieces of the article, not weights of packaging, so the February sale of 4 P1
    // appears in full under both paper and plastic. Move 4 gives no row since its packaging had
    // ended, and move 5 is internal and left out.
    const std::map<QString, std::pair<double, double>> expected {
        { "2026/1 P1 Paber", { 10, 0 } },
        { "2026/1 P2 Paber", { 3, 0 } },
        { "2026/2 P1 Paber", { 0, 4 } },
        { "2026/2 P1 Plast", { 0, 4 } },
    };
    EXPECT_EQ(rows, expected);
    EXPECT_EQ(q.FieldByName(QStringLiteral("PAK_KOGUS_SISSE"))->DisplayLabel, QStringLiteral("KogusSisse"));

    // By year there is no month column.
    window.Params = { .GrupeeriPer = 2 };
    // The same window runs again, and its columns must follow the new grouping instead of keeping
    // the month from the first run.
    window.RunReport();
    EXPECT_NE(window.quAruanne->FindField(QStringLiteral("AASTA")), nullptr);
    EXPECT_EQ(window.quAruanne->FindField(QStringLiteral("KUU")), nullptr);
}

TEST_F(PakKogus, TheDialogChecksItsValuesAndTheWindowListsThem)
{
    // One dialog serves all the steps and keeps its field texts, so each step builds on the values
    // left by the one before.
    TfmPakKogusAruParams dialog;
    dialog.edKuupaev->setText(QStringLiteral("01.03.2026"));
    dialog.edKuupaevKuni->setText(QStringLiteral("28.02.2026"));
    EXPECT_FALSE(dialog.CheckParams());
    // Shown messages accumulate, so only the latest belongs to this check.
    EXPECT_EQ(script().texts().last(), QStringLiteral("Perioodi lõpp on enne algust!"));
    dialog.edKuupaevKuni->setText(QStringLiteral("31.13.2026"));
    EXPECT_FALSE(dialog.CheckParams());
    EXPECT_EQ(script().texts().last(), QStringLiteral("'31.13.2026' ei ole sobiv kuupäev"));
    dialog.edKuupaevKuni->setText(QStringLiteral("31.03.2026"));
    dialog.edOmaLadu->setText(QStringLiteral("1 OR 1=1"));
    // A warehouse that is not a number raises an exception, whereas the bad dates above show a
    // message and return false.
    EXPECT_THROW(dialog.CheckParams(), EAppError);

    dialog.edOmaLadu->setText(QStringLiteral("2"));
    dialog.cbArvestaSiseKaivet->setChecked(true);
    dialog.cbAinultSiseriiklikKaive->setChecked(true);
    // The blanks around the code must be gone in the parameter line expected below.
    dialog.edTehLiikFilt->setText(QStringLiteral(" LS "));
    ASSERT_TRUE(dialog.CheckParams());
    EXPECT_EQ(warehouse::PakKogusParamLines(dialog.Params()),
        (QStringList { "Alates: 01.03.2026", "Kuni: 31.03.2026", "Ladu: 2", "Arvestatud ka sisekäivet",
            "Ainult siseriiklik käive", "Dok.teh.liik: LS" }));

    // Without a warehouse the internal moves box does not count.
    dialog.edOmaLadu->clear();
    // The dialog is never shown, so isVisible would be false in any case; isVisibleTo tells
    // whether the box itself was hidden.
    EXPECT_FALSE(dialog.cbArvestaSiseKaivet->isVisibleTo(&dialog));
    ASSERT_TRUE(dialog.CheckParams());
    // The box was ticked earlier and nothing here unticks it, so the false must come from the
    // empty warehouse.
    EXPECT_FALSE(dialog.Params().ArvestaSiseKaivet);
}

} // namespace
} // namespace pakkogustest
