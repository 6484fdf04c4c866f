#include "common/subledger/subrefs.h"
#include "common/subledger/subrefsdata.h"
#include "common/subledger/subrefsprint.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/ui/scripteduiservice.h"
#include "tests/support/installation/companysuite.h"
#include "tests/support/txtexportrecorder.h"

#include <QAction>
#include <QCoreApplication>
#include <QHeaderView>
#include <QMenu>
#include <QSplitter>
#include <QTableView>

namespace
{

// Company REF, up to 31.01.2024:
//   purchases 2110, partner 7: reference 1 an invoice of 200 due 10.01;
//     reference 2 an advance of 50 paid; reference 3 two invoices, 30 and
//     20; reference 4 an invoice of 80 due 10.02;
//   sales 1210, partner 5: reference 5 invoices of 100 under contract 1 and
//     60 under contract 2;
//   sales 1210, partner 6: reference 6 a debt of 100 due 05.01, late
//     interest of 10 due 20.01 and a payment of 50;
//   purchases 2110, partner 8: an invoice of 25 without a reference and
//     reference 7 an invoice of 40.
class SubRefs : public companytest::ProgramSuite<SubRefs>
{
public:
    static void makeCompanies()
    {
        commonSql(QStringLiteral("INSERT INTO VALUUTAD (VAL_KOOD, NIMI) VALUES ('EUR', 'euro')"));
        QStringList seed;
        for (const char *konto : { "1210", "2110" })
            seed << QStringLiteral(
                "INSERT INTO KONTOPLAAN (KONTO_NR, KONTO_NIMI, AKG_ID) VALUES ('%1', 'K', 0)")
                        .arg(QLatin1String(konto));
        seed << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('2110', 7, 'Tarnija OÜ')")
             << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', 5, 'Ostja OÜ')")
             << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('1210', 6, 'Liisija AS')")
             << QStringLiteral("INSERT INTO ALLKONTOD VALUES ('2110', 8, 'Viiteta OÜ')");
        for (int arve = 1; arve <= 7; ++arve)
            seed << QStringLiteral("INSERT INTO ARVE (ARVE_ID, NIMI) VALUES (%1, 'Arve %1')").arg(arve);
        struct Row {
            int head;
            const char *konto;
            int ak, arve;
            double d, k;
            const char *kuup, *due;
            const char *leping;
            int paritolu;
        };
        const Row entries[] = {
            { 1, "2110", 7, 1, 0, 200, "2024-01-03", "2024-01-10", nullptr, 1 },
            { 2, "2110", 7, 2, 50, 0, "2024-01-05", nullptr, nullptr, 1 },
            { 3, "2110", 7, 3, 0, 30, "2024-01-06", "2024-02-10", nullptr, 1 },
            { 4, "2110", 7, 3, 0, 20, "2024-01-07", "2024-02-15", nullptr, 1 },
            { 5, "2110", 7, 4, 0, 80, "2024-01-08", "2024-02-10", nullptr, 1 },
            { 6, "1210", 5, 5, 100, 0, "2024-01-04", "2024-01-20", "1", 1 },
            { 7, "1210", 5, 5, 60, 0, "2024-01-09", "2024-01-25", "2", 1 },
            { 8, "1210", 6, 6, 100, 0, "2024-01-02", "2024-01-05", nullptr, 1 },
            { 9, "1210", 6, 6, 10, 0, "2024-01-15", "2024-01-20", nullptr, 5 },
            { 10, "1210", 6, 6, 0, 50, "2024-01-18", nullptr, nullptr, 1 },
            { 11, "2110", 8, 0, 0, 25, "2024-01-10", "2024-01-15", nullptr, 1 },
            { 12, "2110", 8, 7, 0, 40, "2024-01-11", "2024-01-20", nullptr, 1 },
        };
        for (const Row &r : entries) {
            const int headId = 800000 + r.head;
            seed << QStringLiteral(
                "INSERT INTO KANDE_HEAD (HEAD_ID, KANDE_NR, STATE, KANDE_KUUP, DOK_KUUP, "
                "DOK_TYYP, KANDE_SELGITUS, VAL_KOOD, PARITOLU, DOK_TEG_NR) VALUES (%1, %2, 0, "
                "'%3', '%3', 'ARVE', 'Kanne %2', 'EUR', %4, 'D%2')")
                        .arg(headId)
                        .arg(7000 + r.head)
                        .arg(QLatin1String(r.kuup))
                        .arg(r.paritolu);
            seed << QStringLiteral(
                "INSERT INTO KANDE_READ (REA_ID, HEAD_ID, KONTO_NR, ALLKONTO_NR, ARVE_ID, "
                "VAL_KOOD, D_SUM, K_SUM, D_SUM_VAL, K_SUM_VAL, STATE, KANDE_KUUP, DOK_KUUP, "
                "KANDE_NR, RES_KUUP, LEPING_ID, REA_SELGITUS) VALUES (%1, %1, '%2', %3, %4, "
                "'EUR', %5, %6, %5, %6, 0, '%7', '%7', %8, %9, %10, 'Rida %8')")
                        .arg(headId)
                        .arg(QLatin1String(r.konto))
                        .arg(r.ak)
                        .arg(r.arve ? QString::number(r.arve) : QStringLiteral("NULL"))
                        .arg(r.d)
                        .arg(r.k)
                        .arg(QLatin1String(r.kuup))
                        .arg(7000 + r.head)
                        .arg(
                            r.due ? QStringLiteral("'%1'").arg(QLatin1String(r.due)) : QStringLiteral("NULL"))
                        .arg(r.leping ? QLatin1String(r.leping) : QLatin1String("NULL"));
        }
        addCompany({ .code = QStringLiteral("REF"),
            .file = QStringLiteral("ref.fdb"),
            .row = QStringLiteral("KPLAAN_ID = 'EE'"),
            .seed = seed });
    }

protected:
    template <class M> std::unique_ptr<M> opened(const char *konto, int valik, bool lepEraldi = false)
    {
        auto m = std::make_unique<M>();
        m->AlgKuup = QStringLiteral("01.01.2024");
        m->LoppKuup = QStringLiteral("31.01.2024");
        m->KontoAlg = QLatin1String(konto);
        m->VolaValik = valik;
        m->Sorteeri = 1;
        m->ValEraldi = true;
        m->LepEraldi = lepEraldi;
        m->quAruRead.ParamByName(QStringLiteral("P_KUUP_ALG")).setAsDate(QDate(2024, 1, 1));
        m->quAruRead.ParamByName(QStringLiteral("P_KUUP_LOPP")).setAsDate(QDate(2024, 1, 31));
        m->BuildQuery();
        return m;
    }

    // Reference, [contract,] asked/paid/balance, explanation, dates, days.
    static QString refs(subledger::TRefLevel &level)
    {
        QStringList out;
        db::Query &q = level.quRefRead;
        const auto text = [&q](const char *name) {
            const db::Field *f = q.FieldByName(QLatin1String(name));
            return f->IsNull() ? QStringLiteral("-") : f->AsString();
        };
        for (q.First(); !q.Eof(); q.Next()) {
            QString lep = q.FieldByName(QStringLiteral("P_LEPING_ID"))->IsNull()
                ? QString()
                : QStringLiteral("/L") + text("P_LEPING_ID");
            out << QStringLiteral("%1%2 %3/%4/%5 '%6' %7 %8 %9")
                       .arg(text("P_REF_ID"), lep)
                       .arg(q.FieldByName(QStringLiteral("TASUDA"))->AsFloat())
                       .arg(q.FieldByName(QStringLiteral("TASUTUD"))->AsFloat())
                       .arg(q.FieldByName(QStringLiteral("VOLG"))->AsFloat())
                       .arg(text("SELGITUS"), text("DOK_KUUP"), text("MAKSE_KUUP"), text("PAEVI"));
        }
        q.First();
        return out.join(QStringLiteral(" | "));
    }

    // The rows the row query holds now: their sums.
    static QString rowSums(TdmOMResBaas &m)
    {
        QStringList out;
        db::Query &r = m.quAruRead;
        if (!r.Active()) return QStringLiteral("closed");
        for (r.First(); !r.Eof(); r.Next())
            if (r.FieldByName(QStringLiteral("REA_TYYP"))->AsInteger() != 4)
                out << QString::number(r.FieldByName(QStringLiteral("DOK_SUMMA"))->AsFloat());
        r.First();
        return out.join(QLatin1Char(' '));
    }
};

// The references of a purchase head under each debt choice, with their
// explanations and the days to their due dates from 31.01.2024.
TEST_F(SubRefs, PurchaseReferencesFollowTheDebtChoice)
{
    struct Case {
        int valik;
        const char *refs;
    } cases[] = {
        // An advance within a head of debts shows with "Maksmata"; two
        // documents leave the reference without dates; due 10.02 is ten
        // days ahead, 10.01 is 21 days past.
        { 1,
            "1 200/0/200 'Rida 7001' 03.01.2024 - -21 | 2 0/50/-50 'Rida 7002' 05.01.2024 - - | "
            "3 50/0/50 'Mitu arvet' - - - | 4 80/0/80 'Rida 7005' 08.01.2024 - 10" },
        // Overdue: only what fell due by the end date.
        { 2, "1 200/0/200 'Rida 7001' 03.01.2024 - -21" },
    };
    for (const Case &c : cases) {
        auto m = opened<TdmOResRef>("2110", c.valik);
        ASSERT_TRUE(m->OpenQuery()) << c.valik;
        EXPECT_EQ(refs(*m).toStdString(), std::string(c.refs)) << c.valik;
        m->CloseQuery();
        EXPECT_FALSE(m->quRefRead.Active());
    }
}

// The rows follow the current reference; an advance's rows are read as
// they stand, not as debts.
TEST_F(SubRefs, RowsFollowTheReference)
{
    auto m = opened<TdmOResRef>("2110", 1);
    ASSERT_TRUE(m->OpenQuery());
    EXPECT_EQ(rowSums(*m).toStdString(), "200");
    ASSERT_TRUE(m->quRefRead.Locate(QStringLiteral("P_REF_ID"), 2));
    EXPECT_EQ(m->quAruRead.ParamByName(QStringLiteral("VOLA_VALIK")).AsInteger(), 0);
    EXPECT_EQ(rowSums(*m).toStdString(), "50");
    ASSERT_TRUE(m->quRefRead.Locate(QStringLiteral("P_REF_ID"), 3));
    EXPECT_EQ(m->quAruRead.ParamByName(QStringLiteral("VOLA_VALIK")).AsInteger(), 1);
    EXPECT_EQ(rowSums(*m).toStdString(), "30 20");

    // The batches visit the references as their groups.
    QStringList visited;
    for (bool on = m->FirstGroup(); on; on = m->NextGroup())
        visited << QString::number(m->CurrentRefId()) + QLatin1Char(':') + rowSums(*m);
    EXPECT_EQ(visited.join(QLatin1Char(' ')).toStdString(), "1:200 2:50 3:30 20 4:80");
}

// The rows without a reference are a reference row of their own: they show
// under it alone, and the referenced rows only under their reference.
TEST_F(SubRefs, RowsWithoutAReferenceStayApart)
{
    for (int valik : { 0, 1 }) {
        auto m = opened<TdmOResRef>("2110", valik);
        ASSERT_TRUE(m->OpenQuery());
        ASSERT_TRUE(m->quAruPais.Locate(QStringLiteral("P_ALLKONTO_NR"), 8));
        const std::string listed = refs(*m).toStdString();
        EXPECT_EQ(listed.substr(0, listed.find(' ')), "-") << listed;
        EXPECT_EQ(rowSums(*m).toStdString(), "25") << valik;
        m->quRefRead.Next();
        EXPECT_EQ(m->CurrentRefId(), 7);
        EXPECT_EQ(rowSums(*m).toStdString(), "40") << valik;
    }
}

// Sales: late interest is kept per reference; with contracts apart a
// reference under two contracts is listed and read once per contract.
TEST_F(SubRefs, SalesReferencesAndContracts)
{
    auto m = opened<TdmMyResRef>("1210", 0);
    ASSERT_TRUE(m->OpenQuery());
    EXPECT_EQ(m->GetSuund(), 1);
    EXPECT_EQ(m->GetViivisArveId(), 5);
    EXPECT_EQ(rowSums(*m).toStdString(), "100 60");
    // The rows follow a move only while they are open.
    m->quAruPais.Next();
    EXPECT_EQ(m->GetViivisArveId(), 6);
    EXPECT_EQ(rowSums(*m).toStdString(), "100 10 50");
    m->CloseQuery();

    auto split = opened<TdmMyResRef>("1210", 0, true);
    ASSERT_TRUE(split->OpenQuery());
    const std::string listed = refs(*split).toStdString();
    EXPECT_NE(listed.find("5/L1 100/0/100"), std::string::npos) << listed;
    EXPECT_NE(listed.find("5/L2 60/0/60"), std::string::npos) << listed;
    EXPECT_EQ(rowSums(*split).toStdString(), "100");
    split->quRefRead.Next();
    EXPECT_EQ(rowSums(*split).toStdString(), "60");
}

// The leasing open items: payments cover late interest first, then the
// earliest debt; the items of a reference sum to its balance.
TEST_F(SubRefs, LeasingOpenItemsCoverByPriority)
{
    const auto items = [this](const char *procedure) {
        QStringList out;
        for (const QVariantList &r :
            rows(QStringLiteral("SELECT ARVE_ID, DOK_SUMMA, DOK_VOLG, TRIM(DOK_TYYP), "
                                "VOLA_KATMISE_PRIORITEET, RES_KUUP FROM %1('1210', 6, "
                                "'EUR', 0, 0, 1) ORDER BY RES_KUUP")
                     .arg(QLatin1String(procedure))))
            out << QStringLiteral("%1 %2/%3 %4 p%5 %6")
                       .arg(r[0].toInt())
                       .arg(r[1].toDouble())
                       .arg(r[2].toDouble())
                       .arg(r[3].toString())
                       .arg(r[4].toInt())
                       .arg(r[5].toDate().toString(QStringLiteral("dd.MM")));
        return out.join(QStringLiteral(" | ")).toStdString();
    };
    EXPECT_EQ(items("K_VOLG_REF2"), "6 100/60 ARVE p0 05.01");
    EXPECT_EQ(
        value(QStringLiteral("SELECT SUM(DOK_VOLG) FROM K_VOLG_REF('1210', 6, 'EUR', 0, 0, 1)")).toDouble(),
        60.0);
    // A credit balance is nobody's debt in debit, and the other way round.
    EXPECT_EQ(items("D_VOLG_REF2"), "");
    // Two debts under contracts: each its own item, nothing paid.
    EXPECT_EQ(
        value(QStringLiteral("SELECT COUNT(*) FROM K_VOLG_REF2('1210', 5, 'EUR', 0, 0, 1)")).toInt(), 2);
}

// The window puts the references between the heads and the rows and
// exports all three; the print nests rows under references.
TEST_F(SubRefs, WindowAndPrint)
{
    auto module = opened<TdmOResRef>("2110", 1);
    auto *window = new TfmOMResRef(nullptr, module.release());
    window->Refresh();
    auto *m = window->DataModule();
    ASSERT_TRUE(m->quAruPais.Active());
    auto *level = dynamic_cast<subledger::TRefLevel *>(m);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(window->dsRefRead->DataSet(), &level->quRefRead);
    EXPECT_EQ(window->Splitter1->indexOf(window->Splitter2), 1);
    EXPECT_EQ(window->Splitter2->indexOf(window->DBGrid1), 0);
    EXPECT_EQ(window->Splitter2->indexOf(window->grRead), 1);
    EXPECT_TRUE(window->Probleemsed1->menuAction()->isVisible());
    EXPECT_TRUE(window->mnuArvutaViivised->menuAction()->isVisible());

    // The references grid shows the window's order after every opening,
    // the hidden fields taking no column.
    for (int pass = 0; pass < 2; ++pass) {
        window->Refresh();
        QCoreApplication::processEvents();
        QStringList titles;
        QHeaderView *header = window->DBGrid1->horizontalHeader();
        for (int visual = 0; visual < header->count(); ++visual) {
            const int column = header->logicalIndex(visual);
            if (!window->DBGrid1->isColumnHidden(column))
                titles << window->DBGrid1->model()->headerData(column, Qt::Horizontal).toString();
        }
        EXPECT_EQ(titles.mid(0, 8),
            (QStringList {
                "Viide", "Selgitus", "Dok. kuup.", "Tähtaeg", "Küsitud", "Makstud", "Saldo", "Tähtajani" }))
            << pass;
    }
    testsupport::TxtExportRecorder exporter;
    ASSERT_TRUE(window->PrepareExport(exporter));
    ASSERT_EQ(exporter.DataSetCount(), 3);
    EXPECT_EQ(exporter.DataSetAt(0), &m->quAruRead);
    EXPECT_EQ(exporter.DataSetAt(1), &level->quRefRead);
    EXPECT_EQ(exporter.DataSetAt(2), &m->quAruPais);

    TfmOMResRepRef report;
    report.SetReportData(m);
    EXPECT_EQ(report.QRSubDetail2->DataSet, &level->quRefRead);
    EXPECT_EQ(report.QRSubDetail1->Master, report.QRSubDetail2);
    report.ShowDetails(true);
    report.QuickRep1->Prepare();
    EXPECT_GE(report.QuickRep1->PageCount(), 1);
    window->close();
    delete window;
}

} // namespace
