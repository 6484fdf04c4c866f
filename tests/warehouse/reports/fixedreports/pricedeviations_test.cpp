// Price deviations on a real company database: the stock's average unit
// cost against the last purchase (the later head id on a tie), the show
// choices, a warehouse of its own, and typed values that stay values.

#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/reports/pricedeviations.h"

#include <QCheckBox>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <map>

namespace pricedeviationstest
{
namespace
{

// A row of a purchase (OAR, from partner 1) or another stock document.
QString fraRow(int id, const char *art, const char *kind, const char *date, int from, int into, double qty,
    double cost, double out)
{
    // A warehouse of 0 becomes NULL: a purchase has no source warehouse, only a target. The
    // placeholders for both stand without quotes, so NULL stays the SQL word and not a text.
    const auto ladu = [](int w) { return w > 0 ? QString::number(w) : QStringLiteral("NULL"); };
    // Each arg() call fills the lowest placeholders still left. The id takes both %1, so a row and
    // its head share one number; the five texts take %2 to %6; qty, cost and out take %7 to %9.
    // Changing the order of the calls would move values into other columns.
    return QStringLiteral(
        "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_TYYP_KOOD, DOK_KUUP, "
        "PART_ID, LAHTE_LADU, SIHT_LADU, STATE, MUUDAB_LADU, KOGUS, SOETUS_SISSE, SOETUS_VALJA, "
        "PVAL_KOOD) VALUES (%1, %1, '%2', '%3', '%4', 1, %5, %6, 0, 1, %7, %8, %9, 'EUR')")
        .arg(id)
        .arg(QLatin1String(art), QLatin1String(kind), QLatin1String(date), ladu(from), ladu(into))
        .arg(qty)
        .arg(cost)
        .arg(out);
}

class PriceDeviations : public companytest::ProgramSuite<PriceDeviations>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Pood')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (1, 'Tarnija')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, BAASHIND, VAL_KOOD) VALUES ('ODAV', "
            "'Odav', "
            "'tk', 1, 5, 'EUR')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, BAASHIND, VAL_KOOD) VALUES ('TASA', "
            "'Tasa', "
            "'tk', 1, 5, 'EUR')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD, BAASHIND, VAL_KOOD) VALUES ('OSTMATA', "
            "'Ostmata', 'tk', 1, 5, 'EUR')",
        };
        // ODAV: 10 at 2 and 10 at 4 on one day (head 12 the later): average 3,
        // last purchase 4. 5 moved to warehouse 2 at their cost 15.
        seed << fraRow(11, "ODAV", "OAR", "2026-01-05", 0, 1, 10, 2, 0)
             << fraRow(12, "ODAV", "OAR", "2026-01-05", 0, 1, 10, 4, 0)
             << fraRow(13, "ODAV", "LS", "2026-01-06", 1, 2, 5, 3, 15);
        // TASA: bought at 3, the same as the stock's cost.
        seed << fraRow(21, "TASA", "OAR", "2026-01-05", 0, 1, 4, 3, 0);
        // OSTMATA: never bought from a partner.
        seed << fraRow(31, "OSTMATA", "LS", "2026-01-05", 0, 1, 2, 1, 0);
        // Every head is an OAR of 5 January, also those of the LS rows 13 and 31. That OSTMATA is
        // expected to have no last purchase therefore rests on its row's kind, as the row too
        // carries partner 1.
        for (int head : { 11, 12, 13, 21, 31 })
            seed << QStringLiteral(
                "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, "
                "DOK_KUUP, MUUDAB_LADU) VALUES (%1, %1, 'OAR', 1, 0, '2026-01-05', 1)")
                        .arg(head);
        addCompany({ .code = QStringLiteral("HHALB"),
            .file = QStringLiteral("pricedeviations.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    struct Shown {
        // -1 stands for a NULL last purchase; the seeded costs are positive, so it can't be
        // mistaken for one.
        double kogus = 0, yhik = 0, viimane = -1;
    };
    // Params must be set before RunReport, which fills quAruanne. The rows are collected by
    // article id, so a second row of the same article would overwrite the first, and the map gives
    // them back in id order, whatever order the report has.
    static std::map<QString, Shown> run(TfmHinnaHalbedAru &w, const warehouse::THinnaHalbedParams &p)
    {
        w.Params = p;
        w.RunReport();
        std::map<QString, Shown> shown;
        db::DataSet &ds = *w.quAruanne;
        for (ds.First(); !ds.Eof(); ds.Next()) {
            const db::Field *last = ds.FieldByName(QStringLiteral("VIIMANE_OSTU_SOETUS"));
            shown[ds.FieldByName(QStringLiteral("ART_ID"))->AsString().trimmed()]
                = { ds.FieldByName(QStringLiteral("LAOJAAK"))->AsFloat(),
                      ds.FieldByName(QStringLiteral("LAOJAAK_YHIKU_SOETUS"))->AsFloat(),
                      last->IsNull() ? -1 : last->AsFloat() };
        }
        return shown;
    }
    static warehouse::THinnaHalbedParams params(int show)
    {
        warehouse::THinnaHalbedParams p;
        p.NaitaHalve = show;
        p.EsitusVal = QStringLiteral("EUR");
        p.Kuupaev = rtl::toDateTime(QDate(2026, 1, 31));
        return p;
    }
};

TEST_F(PriceDeviations, StockCostAgainstTheLastPurchase)
{
    TfmHinnaHalbedAru w(nullptr);
    std::map<QString, Shown> all = run(w, params(0));
    ASSERT_EQ(all.size(), 3u);
    // The transfer adds and takes off the same 5.
    EXPECT_DOUBLE_EQ(all[QStringLiteral("ODAV")].kogus, 20);
    // 20 pieces for 10*2 + 10*4 = 60, less the 15 moved out and plus 5*3 = 15 moved in: 60 / 20 =
    // 3.
    EXPECT_DOUBLE_EQ(all[QStringLiteral("ODAV")].yhik, 3);
    // Heads 11 and 12 have the same day; the 4 comes from 12, while a 2 would mean that the tie
    // had gone to 11.
    EXPECT_DOUBLE_EQ(all[QStringLiteral("ODAV")].viimane, 4);
    EXPECT_DOUBLE_EQ(all[QStringLiteral("TASA")].viimane, 3);
    EXPECT_DOUBLE_EQ(all[QStringLiteral("OSTMATA")].viimane, -1);

    struct Case {
        int show;
        QStringList articles;
    };
    // ODAV stands at 3 against 4, TASA at 3 against 3, OSTMATA at 1 against NULL. Equal costs are
    // no deviation, so TASA is absent from all three choices, and choice 3 leaves nothing.
    const Case cases[] = {
        { 1, { QStringLiteral("ODAV") } }, // deviating; never bought passes no comparison
        { 2, { QStringLiteral("ODAV") } }, // carried cheaper than last bought
        { 3, {} },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.show);
        QStringList got;
        for (const auto &[art, row] : run(w, params(c.show)))
            got << art;
        EXPECT_EQ(got, c.articles);
    }

    // Warehouse 2 holds the 5 moved there at 3 each; no purchase went there.
    warehouse::THinnaHalbedParams p = params(0);
    p.OmaLadu = QStringLiteral("2");
    all = run(w, p);
    // TASA and OSTMATA have no movement in warehouse 2, and an article without one gets no row
    // instead of a row of zeros.
    ASSERT_EQ(all.size(), 1u);
    EXPECT_DOUBLE_EQ(all[QStringLiteral("ODAV")].kogus, 5);
    EXPECT_DOUBLE_EQ(all[QStringLiteral("ODAV")].viimane, -1);
}

TEST_F(PriceDeviations, TypedValuesStayValues)
{
    TfmHinnaHalbedAru w(nullptr);
    warehouse::THinnaHalbedParams p = params(0);
    // As a value the whole text is an id that no article has, hence no rows; read as part of the
    // statement, its or would be true for all three articles.
    p.ArtId = QStringLiteral("ODAV' or '1'='1");
    EXPECT_TRUE(run(w, p).empty());
    p = params(0);
    p.ArtGrupp = QStringLiteral("1 or 1=1");
    EXPECT_THROW(run(w, p), std::exception);
}

TEST_F(PriceDeviations, TheDialogKeepsItsChoicesAndRefusesIdsThatAreNoNumbers)
{
    {
        // The first dialog lives in a block of its own, so it is gone before the second one reads
        // the kept choices. accept() is called directly, without showing the dialog; result()
        // stays 0 until an accept goes through.
        TfmHinnaHalbedAruParams dialog;
        dialog.cbKoikLaod->setChecked(false);
        dialog.edOmaLadu->setText(QStringLiteral("1"));
        dialog.edArtGrupp->setText(QStringLiteral("1 or 1=1"));
        dialog.accept();
        EXPECT_EQ(dialog.result(), 0) << "refused";
        EXPECT_EQ(script().texts().last(), QStringLiteral("Art.grupp peab olema täisarv: 1 or 1=1"));
        dialog.edArtGrupp->setText(QStringLiteral("3"));
        dialog.edKuupaev->setText(QStringLiteral("31.01.2026"));
        dialog.rbNaitaHalve[2]->setChecked(true);
        dialog.accept();
        ASSERT_EQ(dialog.result(), int(QDialog::Accepted));
        EXPECT_EQ(dialog.Params.ArtGrupp, QStringLiteral("3"));
        EXPECT_EQ(dialog.Params.NaitaHalve, 2);
    }
    // The next opening starts from them.
    TfmHinnaHalbedAruParams again;
    EXPECT_FALSE(again.cbKoikLaod->isChecked());
    EXPECT_EQ(again.edOmaLadu->text(), QStringLiteral("1"));
    EXPECT_EQ(again.edArtGrupp->text(), QStringLiteral("3"));
    EXPECT_EQ(again.edKuupaev->text(), QStringLiteral("31.01.2026"));
    EXPECT_TRUE(again.rbNaitaHalve[2]->isChecked());
}

} // namespace
} // namespace pricedeviationstest
