// The vocabulary of designed reports: grouping bases, parameters and what a
// level adds to its query.

#include "warehouse/reports/designed/aruanne.h"
#include "warehouse/reports/designed/grupeerimised.h"

#include <gtest/gtest.h>

namespace grupeerimisedtest
{

// Bases are addressed by row number: a level's Basis is an index into its table, and the other
// tests here set it to bare numbers such as 2, 6, 26 and 30. A row inserted in the middle would
// shift those meanings, so the captions pin chosen positions.
TEST(DesignedReportBases, LevelsNameTheRowsTheyRelyOn)
{
    AruLaoGrupp lao;
    AruKassaGrupp kassa;
    // Asserted, not merely expected, because row 30 is read below and exists only when the table
    // has 31 rows.
    ASSERT_EQ(lao.GetBasisTable().size(), 31u);
    ASSERT_EQ(kassa.GetBasisTable().size(), 7u);
    const std::pair<int, const char *> stock[] = { { 0, "Ei kasuta" }, { 2, "Artikkel" },
        { 5, "Artikli hankija" }, { 6, "Ladu" }, { 26, "Realisatsiooniladu" }, { 30, "Artikliklass" } };
    for (const auto &[row, caption] : stock)
        EXPECT_EQ(lao.GetBasis(row).Caption, QString::fromUtf8(caption)) << row;
    EXPECT_EQ(kassa.GetBasis(2).Caption, QStringLiteral("Kassa"));
    EXPECT_EQ(lao.GetBasis(lao.GetStoreBasis()).Caption, QStringLiteral("Ladu"));

    // Row 0 stands for no grouping in both tables, so it must name no link, key or table that a
    // query could pick up.
    for (const auto *table : { &LaoGrupeerimisAlused(), &KassaGrupeerimisAlused() }) {
        const AruGruppAlus &none = table->front();
        EXPECT_TRUE(none.LinkColumns.isEmpty() && none.KeyColumn.isEmpty() && none.Table.isEmpty());
    }
    for (const AruGruppAlus &row : KassaGrupeerimisAlused()) {
        // Cash rows link without an intermediate table. A RequiredBasis of 0 points at the unused
        // row, which means no other basis is needed.
        EXPECT_TRUE(row.ViaTable.isEmpty()) << row.Caption.toStdString();
        EXPECT_EQ(row.RequiredBasis, 0);
    }
    // A basis that needs another first names one of its own table.
    for (const AruGruppAlus &row : LaoGrupeerimisAlused())
        EXPECT_LT(row.RequiredBasis, 31);

    // The list starts with a stale entry to show that the call replaces the contents: 7 captions
    // remain, not 8.
    QStringList captions { QStringLiteral("vana") };
    kassa.GetBasisCaptions(captions);
    EXPECT_EQ(captions.size(), 7);
    EXPECT_EQ(captions.front(), QStringLiteral("Ei kasuta"));
}

TEST(DesignedReportBases, StoreParametersAreTheFirstOfTheirKind)
{
    // Exactly one definition has the lookup kind, and the front one has it, so a search by kind
    // and a read of the first entry find the same parameter.
    for (const auto &[table, lookup, name] : { std::tuple { &LaoAruParamDefs(), kLaoLookupKind, "LADU" },
             std::tuple { &KassaAruParamDefs(), kKassaLookupKind, "KASSA" } }) {
        int found = 0;
        for (const AruParamDef &p : *table)
            if (p.LookupSource == lookup) ++found;
        EXPECT_EQ(found, 1);
        EXPECT_EQ(table->front().Name, QLatin1String(name));
        EXPECT_EQ(table->front().LookupSource, lookup);
    }
    EXPECT_EQ(LaoAruParamDefs().size(), 24u);
    EXPECT_EQ(AruSumSuffixes().size(), 10u);
    EXPECT_STREQ(AruSumSuffixes()[1].Suffix, "_SISSE_PERIOODIL");
}

TEST(DesignedReportBases, AccountClassKeyIsSharedByBasisAndParameter)
{
    // The first number serves stocked articles and the second unstocked ones, both only where the
    // article has no class of its own. With LADUSTATUD null as well, the ELSE branch gives null.
    const QString expr = MakeArtKontKlassExpr(12, 0);
    EXPECT_EQ(expr,
        QStringLiteral("CASE WHEN ARTIKKEL.ART_KONT_KLASS_ID IS NULL AND LADUSTATUD=1 THEN 12 WHEN "
                       "ART_KONT_KLASS_ID IS NULL AND LADUSTATUD=0 THEN 0 ELSE ART_KONT_KLASS_ID END"));
    EXPECT_EQ(LaoGrupeerimisAlused()[30].KeyColumn, expr);
    EXPECT_EQ(LaoAruParamDefs()[13].FilterColumns, expr);
    // A key that is too long is cut to the maximum, not refused. The parameter table is asked for
    // again afterwards, since its filter has to follow the current key.
    SetArtKontKlassKey(QString(400, QLatin1Char('x')));
    EXPECT_EQ(ArtKontKlassKey().size(), kArtKontKlassKeyMax);
    EXPECT_EQ(LaoAruParamDefs()[13].FilterColumns, ArtKontKlassKey());
    // The key is shared by the whole process, so the plain column is put back for tests that run
    // later.
    SetArtKontKlassKey(QStringLiteral("ART_KONT_KLASS_ID"));
}

TEST(DesignedReportLevels, StockConditionsAndJoins)
{
    struct Case {
        bool stock, reservation, payment, receipt;
        int articles, basis;
        QStringList lines;
    };
    // Flags work in pairs: both set are joined with OR, one set gives a single term, none set
    // gives no line. Articles 2 keeps stocked articles, 1 the unstocked including null, 0 adds no
    // condition. Bases 26 and 5 add a line of their own at the end.
    const Case cases[] = {
        { true, false, false, false, 2, 2,
            { "AND (L_DOK_READ.MUUDAB_LADU = 1)", "AND ARTIKKEL.LADUSTATUD = 1" } },
        { true, true, true, true, 1, 26,
            { "AND (L_DOK_READ.MUUDAB_LADU = 1 OR L_DOK_READ.MUUDAB_BRONNI = 1)",
                "AND (L_DOK_READ.TAHAB_TASUMIST = 1 OR L_DOK_READ.TAHAB_LAEKUMIST = 1)",
                "AND (ARTIKKEL.LADUSTATUD = 0 OR ARTIKKEL.LADUSTATUD IS NULL)",
                "AND OMA_LADU.REALIS_PART_ID IS NOT NULL" } },
        { false, true, false, true, 0, 5,
            { "AND (L_DOK_READ.MUUDAB_BRONNI = 1)", "AND (L_DOK_READ.TAHAB_LAEKUMIST = 1)",
                "AND ART_HANKIJAD.POHIHANKIJA=1" } },
        { false, false, false, false, 0, 0, {} },
    };
    for (const Case &c : cases) {
        AruLaoGrupp g;
        g.ChangesStock = c.stock;
        g.ChangesReservation = c.reservation;
        g.WantsPayment = c.payment;
        g.WantsReceipt = c.receipt;
        g.Articles = c.articles;
        g.Basis = c.basis;
        QStringList lines;
        g.BuildWhere(lines);
        // Whole lists are compared, so the order of the conditions is fixed too.
        EXPECT_EQ(lines, c.lines);
    }

    // A level left at its defaults restricts articles to stocked ones, and that condition needs
    // ARTIKKEL joined.
    AruLaoGrupp g;
    JoinedTables joined;
    QStringList joins;
    g.BuildJoins(joins, joined);
    g.BuildJoins(joins, joined); // the article table is joined once
    EXPECT_EQ(joins, QStringList { "LEFT OUTER JOIN ARTIKKEL ON ARTIKKEL.ART_ID = L_DOK_READ.ART_ID" });
    ASSERT_EQ(joined.size(), 1u);
    EXPECT_EQ(joined[0]->GetId(), QStringLiteral("ARTIKKEL"));
    g.Articles = 0;
    // A fresh record of joined tables is needed here: with the old one ARTIKKEL would count as
    // joined already, and an empty result would prove nothing about Articles being 0.
    JoinedTables none;
    joins.clear();
    g.BuildJoins(joins, none);
    EXPECT_TRUE(joins.isEmpty());
}

TEST(DesignedReportLevels, CashConditionOnlyForOneKind)
{
    // Both kinds chosen and neither chosen come to the same thing, no condition. Only a single
    // choice filters on SULARAHA.
    for (const auto &[cash, transfer, line] : { std::tuple { true, true, "" },
             std::tuple { false, false, "" }, std::tuple { true, false, "AND R_DOK.SULARAHA = 1" },
             std::tuple { false, true, "AND R_DOK.SULARAHA = 0" } }) {
        AruKassaGrupp g;
        g.CashDocs = cash;
        g.TransferDocs = transfer;
        QStringList lines;
        g.BuildWhere(lines);
        EXPECT_EQ(lines.join(QString()), QLatin1String(line)) << cash << transfer;
    }
}

TEST(DesignedReportLevels, StoreBasisAndKeysNeverNull)
{
    AruLaoGrupp lao;
    AruKassaGrupp kassa;
    for (int basis : { 6, 26 }) {
        lao.Basis = basis;
        EXPECT_TRUE(lao.IsStoreBasis()) << basis;
    }
    lao.Basis = 2;
    EXPECT_FALSE(lao.IsStoreBasis());
    // KeyNeverNull judges the basis passed in, not the level's own, which is 2 here. It must also
    // accept -1, which is no row of the table.
    EXPECT_TRUE(lao.KeyNeverNull(-1));
    EXPECT_TRUE(lao.KeyNeverNull(30));
    EXPECT_FALSE(lao.KeyNeverNull(6));
    // 26 is a store basis for stock only. The cash table has 7 rows, so the number must be
    // answered with false there.
    kassa.Basis = 26;
    EXPECT_FALSE(kassa.IsStoreBasis());
    kassa.Basis = 2;
    EXPECT_TRUE(kassa.IsStoreBasis());
    EXPECT_FALSE(kassa.KeyNeverNull(2));

    QStringList fields;
    lao.GetRowFields(fields);
    kassa.GetRowFields(fields);
    EXPECT_EQ(fields.size(), 19);
    EXPECT_EQ(fields.last(), QStringLiteral("SUMMA"));
    EXPECT_TRUE(lao.IsCurrencyAmount(QStringLiteral("SM_VALJA")));
    EXPECT_FALSE(lao.IsCurrencyAmount(QStringLiteral("HIND_VAL")));
    EXPECT_FALSE(lao.IsCurrencyAmount(QStringLiteral("hind")));
}

TEST(DesignedReportLevels, VariablesAndLastSum)
{
    AruLaoGrupp g(4);
    // With no formula entered the last index is -1, while the highest possible index is the column
    // count less one.
    EXPECT_EQ(g.LastSumIndex(), -1);
    EXPECT_EQ(g.MaxSumIndex(), 3);
    g.Sums[0]->Formula = QStringLiteral(" kogus*HIND + GRUPP0:KOKKU - 5 ");
    g.Sums[2]->Formula = QStringLiteral("(Kogus#0)/hind;1,5");
    g.Sums[3]->Formula = QStringLiteral("   ");
    EXPECT_EQ(g.LastSumIndex(), 2); // the blank one before still counts
    g.CollectVariables();
    // Names are upper-cased and kept once, in order of first appearance, so the second formula's
    // Kogus and hind add nothing. Operators, brackets, # and ; separate, but a colon or comma does
    // not: GRUPP0:KOKKU and 1,5 stay whole. Plain numbers are collected as well.
    EXPECT_EQ(g.Variables, (QStringList { "KOGUS", "HIND", "GRUPP0:KOKKU", "5", "0", "1,5" }));

    QStringList ids { QStringLiteral("x") };
    // With false the ids are appended after what the list holds; with true the list is emptied
    // first, hence 5 entries and then 4.
    g.GetSumIds(ids, false);
    EXPECT_EQ(ids, (QStringList { "x", "SUM0", "SUM1", "SUM2", "SUM3" }));
    g.GetSumIds(ids, true);
    EXPECT_EQ(ids.size(), 4);

    // Clear keeps the columns and gives the level its defaults; no name.
    g.Name = QStringLiteral("GRUPP3");
    g.CodeTitle = QStringLiteral("x");
    g.Articles = 0;
    g.Clear();
    EXPECT_TRUE(g.Name.isEmpty());
    EXPECT_EQ(g.CodeTitle, QStringLiteral("Kood"));
    EXPECT_EQ(g.Articles, 2);
    EXPECT_EQ(g.Sums.size(), 4u);

    // The report names its levels from zero, so the third is GRUPP2, the form a formula uses in
    // GRUPP0:KOKKU. The header gets as many sums as the levels.
    LaoAruanne aru(3, 2);
    EXPECT_EQ(aru.Groups[2]->Name, QStringLiteral("GRUPP2"));
    EXPECT_EQ(aru.Header->Sums.size(), 2u);
    EXPECT_EQ(aru.Modified, AruOldDate());
    EXPECT_EQ(aru.Version, 0);
}

TEST(DesignedReportLevels, GridColumnsFollowTheLevel)
{
    AruLaoGrupp g(4);
    g.Basis = 2;
    g.NameTitle = QStringLiteral("Artikkel");
    // Extra2 is set before Extra1, yet the columns come out in number order. The table prefix is
    // dropped for the field name, and without a title that name is also the caption.
    g.Extra2 = QStringLiteral("ARTIKKEL.NETOKAAL");
    g.Extra1 = QStringLiteral("KOLBLIK_KUNI");
    g.Extra1Title = QStringLiteral("Kõlblik");
    // This sum has a title but no formula. It still gets a column because SUM1 after it has one,
    // whereas the two sums behind SUM1 get none.
    g.Sums[0]->Title = QStringLiteral("Tühi");
    g.Sums[1]->Formula = QStringLiteral("KOGUS");
    g.Sums[1]->Title = QStringLiteral("Kogus");
    QStringList got;
    for (const AruGridColumn &c : g.GridColumns())
        got << QStringLiteral("%1|%2|%3|%4").arg(c.Field, c.Caption).arg(c.Width).arg(c.Alignment);
    EXPECT_EQ(got,
        (QStringList { "KOOD|Kood|50|0", "NIMI|Artikkel|240|0", QString::fromUtf8("YHIK|Ühik|50|0"),
            QString::fromUtf8("KOLBLIK_KUNI|Kõlblik|50|0"), "NETOKAAL|NETOKAAL|50|0",
            QString::fromUtf8("SUM0|Tühi|100|1"), "SUM1|Kogus|100|1" }));

    // No name column, no unit either; no formula, no sum columns.
    AruLaoGrupp bare(2);
    bare.Basis = 2;
    bare.ShowName = false;
    ASSERT_EQ(bare.GridColumns().size(), 1u);
    // Basis 2 is a cash desk here, not an article, so no unit column joins the other two.
    AruKassaGrupp kassa(1);
    kassa.Basis = 2;
    EXPECT_EQ(kassa.GridColumns().size(), 2u);
}

} // namespace grupeerimisedtest
