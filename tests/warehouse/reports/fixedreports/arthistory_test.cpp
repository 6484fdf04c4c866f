// The article history on a real company database: the running quantity
// and cost balances against the stock after each movement, the opening
// row at a period start, one warehouse, one batch, typed values that stay
// values, and the checks of the parameters dialog.

#include "common/shell/owncontrols.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/rtl/datetime.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "warehouse/reports/arthistory.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QRadioButton>

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace arthistorytest
{
namespace
{

// A stock document of one row: into warehouse `into`, out of `from` (0 for
// none), at purchase cost `cost` per unit in and `out` in all out.
QStringList fraDoc(int id, const char *date, int rowNum, int from, int into, double qty, double cost,
    double out, const char *batch = nullptr, const char *tegNr = "")
{
    const auto ladu = [](int w) { return w > 0 ? QString::number(w) : QStringLiteral("NULL"); };
    return {
        QStringLiteral(
            "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TEG_NR, DOK_TYYP_KOOD, TEH_LIIK_KOOD, "
            "VERSIOON, STATE, DOK_KUUP, PART_ID, MUUDAB_LADU, LAHTE_LADU, SIHT_LADU, SELGITUS) VALUES "
            "(%1, %1, '%2', 'LADU', 'LS', 1, 0, '%3', 1, 1, %4, %5, 'Dok %1')")
            .arg(id)
            .arg(QLatin1String(tegNr), QLatin1String(date), ladu(from), ladu(into)),
        QStringLiteral(
            "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, REA_NR, L_DOK_REA_NUM, ART_ID, "
            "DOK_KUUP, LAHTE_LADU, SIHT_LADU, STATE, MUUDAB_LADU, KOGUS, SOETUS_SISSE, SOETUS_VALJA, "
            "PVAL_KOOD, SN_NUM) VALUES (%1, %1, 1, %2, 'ART', '%3', %4, %5, 0, 1, %6, %7, %8, 'EUR', %9)")
            .arg(id)
            .arg(rowNum)
            .arg(QLatin1String(date), ladu(from), ladu(into))
            .arg(qty)
            .arg(cost)
            .arg(out)
            .arg(batch ? QStringLiteral("'%1'").arg(QLatin1String(batch)) : QStringLiteral("NULL")),
    };
}

class ArtHistory : public companytest::ProgramSuite<ArtHistory>
{
public:
    static void makeCompanies()
    {
        QStringList seed {
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (1, 'Keskladu')",
            "INSERT INTO OMA_LADU (OMA_LADU_ID, NIMI) VALUES (2, 'Pood')",
            "INSERT INTO PARTNER (PART_ID, NIMI) VALUES (1, 'Tarnija')",
            "INSERT INTO ARTIKKEL (ART_ID, NIMI, YHIK, LADUSTATUD) VALUES ('ART', 'Artikkel', 'tk', 1)",
        };
        // 10 in at 2 (batch B1), 4 out for 8, 3 moved from 1 to 2 for 6,
        // then two documents of one day whose rows interleave by row number:
        // document 50 (row 2) after document 60 (row 1).
        seed << fraDoc(10, "2026-01-05", 1, 0, 1, 10, 2, 0, "B1", "S-1");
        seed << fraDoc(20, "2026-01-10", 1, 1, 0, 4, 0, 8, "B1");
        seed << fraDoc(30, "2026-01-15", 1, 1, 2, 3, 2, 6);
        seed << fraDoc(50, "2026-01-20", 2, 0, 1, 5, 3, 0);
        seed << fraDoc(60, "2026-01-20", 1, 2, 0, 1, 0, 2);
        // Not confirmed: never counted.
        seed << "INSERT INTO L_DOK_HEAD (L_DOK_HEAD_ID, DOK_NR, DOK_TYYP_KOOD, VERSIOON, STATE, DOK_KUUP, "
                "MUUDAB_LADU, SIHT_LADU) VALUES (70, 70, 'LADU', 1, 1, '2026-01-06', 1, 1)"
             << "INSERT INTO L_DOK_READ (L_DOK_READ_ID, L_DOK_HEAD_ID, ART_ID, DOK_KUUP, SIHT_LADU, STATE, "
                "MUUDAB_LADU, KOGUS, SOETUS_SISSE, PVAL_KOOD) VALUES (70, 70, 'ART', '2026-01-06', 1, 1, 1, "
                "99, 1, "
                "'EUR')";
        addCompany({ .code = QStringLiteral("ARTAJ"),
            .file = QStringLiteral("arthistory.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE', KASUTA_LADU = 1, RIIGI_KOOD = 'EE'"),
            .seed = seed });
    }

protected:
    struct Row {
        QString tyyp;
        int head;
        double kogus, kogusSaldo, summaSaldo;
    };
    static rtl::TDateTime day(int d) { return rtl::toDateTime(QDate(2026, 1, d)); }
    static std::vector<Row> run(TfmArtikliAjaluguAru &w, const warehouse::TArtAjaluguParams &p)
    {
        w.Params = p;
        w.RunReport();
        std::vector<Row> rows;
        db::MemTable &t = w.tamAruanne;
        for (t.First(); !t.Eof(); t.Next())
            rows.push_back({ t.FieldByName(QStringLiteral("DOK_TYYP"))->AsString().trimmed(),
                t.FieldByName(QStringLiteral("L_DOK_HEAD_ID"))->AsInteger(),
                t.FieldByName(QStringLiteral("KOGUS"))->AsFloat(),
                t.FieldByName(QStringLiteral("KOGUS_SALDO"))->AsFloat(),
                t.FieldByName(QStringLiteral("SUMMA_SALDO"))->AsFloat() });
        return rows;
    }
    static warehouse::TArtAjaluguParams params()
    {
        warehouse::TArtAjaluguParams p;
        p.ArtId = QStringLiteral("ART");
        p.EsitusVal = QStringLiteral("EUR");
        return p;
    }
    static void expectRows(const std::vector<Row> &got, const std::vector<Row> &want)
    {
        ASSERT_EQ(got.size(), want.size());
        for (size_t i = 0; i < want.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(got[i].tyyp, want[i].tyyp);
            EXPECT_EQ(got[i].head, want[i].head);
            EXPECT_DOUBLE_EQ(got[i].kogusSaldo, want[i].kogusSaldo);
            EXPECT_DOUBLE_EQ(got[i].summaSaldo, want[i].summaSaldo);
        }
    }
};

TEST_F(ArtHistory, TheRunningBalancesAreTheStockAfterEachMovement)
{
    TfmArtikliAjaluguAru w(nullptr);
    // All warehouses: the transfer is a row in and a row out and leaves the
    // balance where it was; the rows of the 20th go by row number first.
    expectRows(run(w, params()),
        {
            { "LADU", 10, 10, 10, 20 },
            { "LADU", 20, -4, 6, 12 },
            { "LADU", 30, 3, 9, 18 },
            { "LADU", 30, -3, 6, 12 },
            { "LADU", 60, -1, 5, 10 },
            { "LADU", 50, 5, 10, 25 },
        });
    EXPECT_TRUE(w.tamAruanne.FieldByName(QStringLiteral("LADU_ID"))->Visible);
    EXPECT_TRUE(w.tamAruanne.FieldByName(QStringLiteral("SN_NUM"))->Visible);
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Artikli ajalugu: artikkel 'ART'"));

    // From the 10th: the opening row holds what came before.
    warehouse::TArtAjaluguParams p = params();
    p.PerAlgus = day(10);
    p.PerLopp = day(15);
    expectRows(run(w, p),
        {
            { "ALG", 0, 0, 10, 20 },
            { "LADU", 20, -4, 6, 12 },
            { "LADU", 30, 3, 9, 18 },
            { "LADU", 30, -3, 6, 12 },
        });
    // The opening row has no quantity of its own and so no unit cost.
    w.tamAruanne.First();
    EXPECT_TRUE(w.tamAruanne.FieldByName(QStringLiteral("KOGUS"))->IsNull());
    EXPECT_TRUE(w.tamAruanne.FieldByName(QStringLiteral("SOETUS_HIND"))->IsNull());
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Artikli ajalugu: artikkel 'ART', 10.01.2026 - 15.01.2026"));

    // A start before any movement: an opening row of zeros.
    p = params();
    p.PerAlgus = day(1);
    p.PerLopp = day(5);
    expectRows(run(w, p), { { "ALG", 0, 0, 0, 0 }, { "LADU", 10, 10, 10, 20 } });

    // Warehouse 2 alone: its own stock, the column hidden.
    p = params();
    p.OmaLadu = QStringLiteral("2");
    expectRows(run(w, p), { { "LADU", 30, 3, 3, 6 }, { "LADU", 60, -1, 2, 4 } });
    EXPECT_FALSE(w.tamAruanne.FieldByName(QStringLiteral("LADU_ID"))->Visible);
    EXPECT_FALSE(w.tamAruanne.FieldByName(QStringLiteral("SN_NUM"))->Visible);
}

TEST_F(ArtHistory, BatchChoicesAndTypedValues)
{
    TfmArtikliAjaluguAru w(nullptr);
    warehouse::TArtAjaluguParams p = params();
    p.PartiiValik = 2;
    p.Partii = QStringLiteral("B1");
    expectRows(run(w, p), { { "LADU", 10, 10, 10, 20 }, { "LADU", 20, -4, 6, 12 } });
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Artikli ajalugu: artikkel 'ART', partii 'B1'"));
    p.PartiiValik = 3;
    EXPECT_EQ(run(w, p).size(), 4u);
    p.PartiiValik = 1;
    EXPECT_EQ(run(w, p).size(), 2u);

    // A quote in a typed code is part of the value.
    p = params();
    p.ArtId = QStringLiteral("ART' or '1'='1");
    EXPECT_TRUE(run(w, p).empty());
    p = params();
    p.PartiiValik = 2;
    p.Partii = QStringLiteral("x' or SN_NUM is null or '1'='1");
    EXPECT_TRUE(run(w, p).empty());
    p = params();
    p.OmaLadu = QStringLiteral("1 or 1=1");
    EXPECT_THROW(run(w, p), std::exception);
}

TEST_F(ArtHistory, TheBatchListGivesEachBatchsBalanceAtTheEndAndAtTheRowsDay)
{
    TfmArtikliAjaluguAru w(nullptr);
    struct Batch {
        QString code;
        double balance, atRow;
        bool operator==(const Batch &) const = default;
    };
    const auto batches = [&](const warehouse::TArtAjaluguParams &p, const QDate &rowDay) {
        db::Query &q = *w.quPartiiOtsija;
        q.Close();
        q.setSQL(warehouse::ArtPartiiValikSql(p).join(QLatin1Char('\n')));
        q.ParamByName(QStringLiteral("ART_ID")).setAsString(p.ArtId);
        q.ParamByName(QStringLiteral("DOK_KUUP")).setValue(rowDay);
        if (!w.trAruanne->InTransaction()) w.trAruanne->StartTransaction();
        q.Open();
        std::vector<Batch> got;
        for (q.First(); !q.Eof(); q.Next())
            got.push_back({ q.FieldByName(QStringLiteral("SN_NUM"))->AsString(),
                q.FieldByName(QStringLiteral("JAAK"))->AsFloat(),
                q.FieldByName(QStringLiteral("JAAK_KUUP"))->AsFloat() });
        q.Close();
        w.trAruanne->Commit();
        return got;
    };
    // Over all warehouses the transfer moves nothing; B1 was bought first.
    EXPECT_EQ(batches(params(), QDate(2026, 1, 7)), (std::vector<Batch> { { "B1", 6, 10 }, { "", 4, 0 } }));
    // In the shop: what came in and went out of it, up to the period end.
    warehouse::TArtAjaluguParams p = params();
    p.OmaLadu = QStringLiteral("2");
    p.PerLopp = day(16);
    EXPECT_EQ(batches(p, QDate(2026, 1, 20)), (std::vector<Batch> { { "", 3, 2 } }));
    // A quote in the article stays part of it.
    p = params();
    p.ArtId = QStringLiteral("ART' or '1'='1");
    EXPECT_TRUE(batches(p, QDate(2026, 1, 7)).empty());
}

TEST_F(ArtHistory, TheDialogRefusesWhatCannotRun)
{
    struct Case {
        const char *start, *end, *article, *ladu;
        int batchChoice;
        const char *message; // nullptr: accepted
    };
    const Case cases[] = {
        { "01.01.2026", "31.01.2026", "ART", "", 0, nullptr },
        { "", "", "", "", 0, "Määrake artikkel!" },
        { "", "", "ART", "", 2, "Määrake partii!" },
        { "", "", "ART", "x", 0, "Ladu peab olema täisarv: x" },
        { "32.01.2026", "", "ART", "", 0, "'32.01.2026' ei ole sobiv kuupäev" },
        { "31.01.2026", "01.01.2026", "ART", "", 0, "Perioodi lõpp on enne algust!" },
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.article);
        const size_t before = script().texts().size();
        TfmArtAjalAruParams dialog;
        dialog.edPerAlgus->setText(QString::fromUtf8(c.start));
        dialog.edPerLopp->setText(QString::fromUtf8(c.end));
        dialog.edArtKood->setText(QString::fromUtf8(c.article));
        dialog.cbKoikLaod->setChecked(*c.ladu == 0);
        dialog.edOmaLadu->setText(QString::fromUtf8(c.ladu));
        dialog.rbPartii[c.batchChoice]->setChecked(true);
        EXPECT_EQ(dialog.CheckParams(), c.message == nullptr);
        const QStringList texts = script().texts();
        if (c.message) {
            ASSERT_GT(size_t(texts.size()), before);
            EXPECT_EQ(texts.last(), QString::fromUtf8(c.message));
        } else {
            EXPECT_EQ(size_t(texts.size()), before);
            EXPECT_EQ(dialog.Params.PerAlgus, rtl::toDateTime(QDate(2026, 1, 1)));
        }
    }
}

} // namespace
} // namespace arthistorytest
