// The demo company's warehouse kinds as Norvic, started as its main starts
// it, makes them: a sales invoice, a purchase invoice and a goods issue,
// each with its partner and articles typed by code and its prices from the
// price lists, the form's formulas or the user, confirmed and posted into
// the balanced entry its posting description makes, with the stock and the
// partner's sub-account following; an edit and its cancel; and a process
// killed in the middle of confirming.

#include "common/dbcore/maindata.h"
#include "common/masterdata/ladumaindata.h"
#include "platform/db/field.h"
#include "platform/db/query.h"
#include "platform/db/transaction.h"
#include "tests/support/road/road.h"
#include "warehouse/documents/ldokdesktop.h"

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <map>
#include <memory>
#include <unistd.h>

namespace ldokdemotest
{
namespace
{

using warehouse::TdmLDokDesktop;

struct Line {
    const char *article;
    double kogus;
    double hind; // typed; 0: the kind prices it
};

class LDokDemo : public ::testing::Test
{
protected:
    void SetUp() override { norvic.start(QStringLiteral("RAAMATUPIDAJA"), QStringLiteral("DEMO1")); }
    void TearDown() override { module.reset(); }

    // The first partner that is a customer (or a supplier) of the demo.
    int partner(const char *role, QString *code = nullptr)
    {
        const auto rows = norvic.companyRows(
            QStringLiteral("SELECT FIRST 1 PART_ID, KOOD FROM PARTNER WHERE %1 = 1 AND RIIGI_KOOD = 'EE' "
                           "ORDER BY PART_ID")
                .arg(QLatin1String(role)));
        if (rows.isEmpty()) return 0;
        if (code) *code = rows[0][1].toString().trimmed();
        return rows[0][0].toInt();
    }

    db::Field &head(const char *name)
    {
        if (!module->quLDokHead.Editing()) module->quLDokHead.Edit();
        return *module->quLDokHead.FieldByName(QLatin1String(name));
    }
    // A cell typed into the rows' grid, which edits the row it stands on.
    db::Field &cell(const char *name)
    {
        if (!module->quLDokRead.Editing()) module->quLDokRead.Edit();
        return *module->quLDokRead.FieldByName(QLatin1String(name));
    }
    double headSum(const char *name)
    {
        return module->quLDokHead.FieldByName(QLatin1String(name))->AsFloat();
    }

    // A new document of the kind with its partner typed by code, its
    // warehouse and rows; the head id.
    int make(const char *kind, const QString &partnerCode, const QList<Line> &lines)
    {
        module = std::make_unique<TdmLDokDesktop>(*dmTolvarMainData, *dmLaduMainData);
        const int id = module->CreateLDok(QLatin1String(kind));
        if (id <= 0) return id;
        if (!partnerCode.isEmpty()) head("PART_ID").setText(partnerCode);
        head(module->TahabTasumist ? "SIHT_LADU" : "LAHTE_LADU").setAsInteger(1);
        module->quLDokHead.Post();
        for (const Line &l : lines) {
            module->quLDokRead.Append();
            cell("ART_ID").setText(QLatin1String(l.article));
            cell("KOGUS").setAsFloat(l.kogus);
            if (l.hind != 0) cell("HIND_VAL").setAsFloat(l.hind);
            if (module->quLDokRead.Editing()) module->quLDokRead.Post();
        }
        return id;
    }

    double stock(const char *article)
    {
        return norvic
            .companyRows(
                QStringLiteral("SELECT COALESCE(SUM(IIF(SIHT_LADU = 1, KOGUS, 0)) - SUM(IIF(LAHTE_LADU = "
                               "1, KOGUS, 0)), 0) FROM L_DOK_READ WHERE ART_ID = '%1' AND STATE = 0 "
                               "AND MUUDAB_LADU = 1")
                    .arg(QLatin1String(article)))[0][0]
            .toDouble();
    }
    // The debit less the credit of the posted entries on the account, on
    // the sub-account when one is given.
    double balance(const char *account, int subAccount = 0)
    {
        return norvic
            .companyRows(
                QStringLiteral("SELECT COALESCE(SUM(COALESCE(R.D_SUM, 0) - COALESCE(R.K_SUM, 0)), 0) "
                               "FROM KANDE_READ R JOIN KANDE_HEAD H ON H.HEAD_ID = R.HEAD_ID "
                               "WHERE H.STATE = 0 AND R.KONTO_NR = '%1'%2")
                    .arg(QLatin1String(account),
                        subAccount ? QStringLiteral(" AND R.ALLKONTO_NR = %1").arg(subAccount)
                                   : QString()))[0][0]
            .toDouble();
    }
    // The committed entry of the document, per account: debit less credit.
    std::map<QString, double> entry(int headId, int *state = nullptr)
    {
        std::map<QString, double> sums;
        const auto heads = norvic.companyRows(
            QStringLiteral("SELECT K.HEAD_ID, K.STATE FROM L_DOK_HEAD L JOIN KANDE_HEAD K ON K.HEAD_ID = "
                           "L.KANDE_HEAD_ID WHERE L.L_DOK_HEAD_ID = %1")
                .arg(headId));
        if (heads.isEmpty()) return sums;
        if (state) *state = heads[0][1].toInt();
        for (const auto &r : norvic.companyRows(
                 QStringLiteral("SELECT TRIM(KONTO_NR), COALESCE(D_SUM, 0) - COALESCE(K_SUM, 0) FROM "
                                "KANDE_READ WHERE HEAD_ID = %1")
                     .arg(heads[0][0].toInt())))
            sums[r[0].toString()] += r[1].toDouble();
        return sums;
    }
    int committedState(int headId)
    {
        const auto rows = norvic.companyRows(
            QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = %1").arg(headId));
        return rows.isEmpty() ? -1 : rows[0][0].toInt();
    }

    road::Norvic norvic;
    std::unique_ptr<TdmLDokDesktop> module;
};

double sum(const std::map<QString, double> &e)
{
    double total = 0;
    for (const auto &[account, value] : e)
        total += value;
    return total;
}

TEST_F(LDokDemo, ASalesInvoiceIsPricedConfirmedAndPostedWithTheStockAndTheCustomersAccountFollowing)
{
    QString code;
    const int customer = partner("KLIENT", &code);
    ASSERT_GT(customer, 0);
    const int subAccount = norvic
                               .companyRows(QStringLiteral(
                                   "SELECT ALLKONTO_NR FROM PART_AK_VAST WHERE PART_ID = %1 AND AKG_ID = 1")
                                                .arg(customer))[0][0]
                               .toInt();
    const double timber = stock("PRUSS50"), drills = stock("TRELL18");
    const double owed = balance("1200", subAccount);

    const int id = make("MYYK", code, { { "PRUSS50", 10, 0 }, { "TRELL18", 2, 0 } });
    ASSERT_GT(id, 0);
    EXPECT_EQ(module->quLDokHead.FieldByName(QStringLiteral("PART_ID"))->AsInteger(), customer);
    // Each row priced from the price lists and taxed at the rate of the day.
    module->quLDokRead.First();
    for (; !module->quLDokRead.Eof(); module->quLDokRead.Next()) {
        const auto f = [&](const char *n) { return module->quLDokRead.FieldByName(QLatin1String(n)); };
        SCOPED_TRACE(f("ART_ID")->AsString().toStdString());
        EXPECT_GT(f("HIND_VAL")->AsFloat(), 0);
        EXPECT_NEAR(f("KOKKU_VAL")->AsFloat(), f("KOGUS")->AsFloat() * f("HIND_VAL")->AsFloat(), 1e-9);
        EXPECT_EQ(f("KM_ID")->AsInteger(), 1); // 24 %
        EXPECT_GT(f("SOETUS_VALJA")->AsFloat(), 0);
    }
    const double net = headSum("KAUBAD_KOKKU_VAL"), vat = headSum("KAIBEMAKS_VAL"),
                 total = headSum("KOIK_KOKKU_VAL"), cost = headSum("KAUBA_SOETUS");
    EXPECT_GT(net, 0);
    EXPECT_NEAR(vat, std::round(net * 24) / 100, 0.005);
    EXPECT_NEAR(total, net + vat, 1e-9);
    EXPECT_NEAR(cost, 10 * 2.35 + 2 * 92.00, 1e-9);

    const int posted = module->PostLDok();
    ASSERT_EQ(posted, 0) << module->GetResultText(posted).toStdString();
    EXPECT_TRUE(norvic.boxes().seenTexts().filter(QStringLiteral("Viga")).isEmpty())
        << norvic.boxes().seenTexts().join(QLatin1Char('\n')).toStdString();
    EXPECT_EQ(committedState(id), 0);

    int entryState = -1;
    const auto e = entry(id, &entryState);
    EXPECT_EQ(entryState, 0);
    EXPECT_NEAR(sum(e), 0, 1e-9);
    const std::map<QString, double> expected
        = { { "1200", total }, { "4000", -net }, { "2210", -vat }, { "5000", cost }, { "1510", -cost } };
    EXPECT_EQ(e.size(), expected.size());
    for (const auto &[account, value] : expected) {
        SCOPED_TRACE(account.toStdString());
        ASSERT_TRUE(e.count(account));
        EXPECT_NEAR(e.at(account), value, 1e-9);
    }
    EXPECT_DOUBLE_EQ(stock("PRUSS50"), timber - 10);
    EXPECT_DOUBLE_EQ(stock("TRELL18"), drills - 2);
    EXPECT_NEAR(balance("1200", subAccount), owed + total, 1e-9);
    // The rows' insert trigger numbered them and gave them the kind; their
    // saves after the formulas ran keep both.
    EXPECT_EQ(norvic
                  .companyRows(QStringLiteral("SELECT COUNT(*) FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1 "
                                              "AND L_DOK_REA_NUM = L_DOK_READ_ID AND TEH_LIIK_KOOD = 'MYYK'")
                                   .arg(id))[0][0]
                  .toInt(),
        2);
}

// The VAT rows the sales form's statement sums from the stored rows: each
// row stored, changed or deleted shows in them and in the head's VAT, a
// change of the head alone leaves them.
TEST_F(LDokDemo, TheVatRowsFollowEveryStoredChangeOfTheRows)
{
    QString code;
    ASSERT_GT(partner("KLIENT", &code), 0);
    ASSERT_GT(make("MYYK", code, { { "PRUSS50", 10, 2.00 }, { "TRELL18", 2, 100.00 } }), 0);
    ASSERT_EQ(module->KMDataSet, &module->quKMStatic);
    // The VAT rows, the head's VAT and what the stored rows say they should be.
    const auto vat = [&] {
        db::Query &km = module->quKMStatic;
        QStringList shown;
        for (km.First(); !km.Eof(); km.Next())
            shown << QStringLiteral("%1/%2")
                         .arg(km.FieldByName(QStringLiteral("ALUNE_SUMMA"))->AsFloat())
                         .arg(km.FieldByName(QStringLiteral("MAKSU_SUMMA"))->AsFloat());
        return shown.join(QLatin1Char(' ')) + QStringLiteral(" = %1").arg(headSum("KAIBEMAKS_VAL"));
    };
    const auto stored = [&] {
        db::SqlStatement q(&module->trKanne);
        q.setSQL(QStringLiteral("SELECT SUM(KM_MAKSUST_VAL) FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1")
                     .arg(module->OpenHeadId));
        q.ExecQuery();
        const double base = q.AsFloat(0);
        q.Close();
        return QStringLiteral("%1/%2 = %3").arg(base).arg(base * 0.24).arg(std::round(base * 24) / 100);
    };
    EXPECT_EQ(vat(), "220/52.8 = 52.8");
    head("L_DOK_KIRJELDUS2").setAsString(QStringLiteral("Tarne reedel"));
    module->quLDokHead.Post();
    EXPECT_EQ(vat(), "220/52.8 = 52.8");
    // The quantity prices the row again from its list.
    module->quLDokRead.First();
    cell("KOGUS").setAsFloat(20);
    module->quLDokRead.Post();
    EXPECT_NE(vat(), "220/52.8 = 52.8");
    EXPECT_EQ(vat(), stored());
    module->quLDokRead.Last();
    module->quLDokRead.Delete();
    EXPECT_EQ(vat(), stored());
    EXPECT_EQ(module->quKMStatic.RecordCount(), 1);
    module->CancelLDok();
}

TEST_F(LDokDemo, APurchaseInvoiceAndAGoodsIssuePostTheirOwnEntries)
{
    QString code;
    ASSERT_GT(partner("HANKIJA", &code), 0);
    const double screws = stock("KRUVI45");

    ASSERT_GT(make("OST", code, { { "KRUVI45", 40, 5.50 } }), 0);
    const double net = headSum("KAUBAD_KOKKU_VAL"), vat = headSum("KAIBEMAKS_VAL");
    EXPECT_NEAR(net, 220.00, 1e-9);
    EXPECT_NEAR(vat, 52.80, 1e-9);
    const int purchase = module->GetHeadId();
    ASSERT_EQ(module->PostLDok(), 0);
    const auto bought = entry(purchase);
    EXPECT_NEAR(sum(bought), 0, 1e-9);
    EXPECT_NEAR(bought.at(QStringLiteral("2010")), -(net + vat), 1e-9);
    EXPECT_NEAR(bought.at(QStringLiteral("1510")), net, 1e-9);
    EXPECT_NEAR(bought.at(QStringLiteral("1560")), vat, 1e-9);
    EXPECT_DOUBLE_EQ(stock("KRUVI45"), screws + 40);

    // Handed out at the average cost of what the warehouse holds.
    ASSERT_GT(make("VALJ", QString(), { { "KRUVI45", 5, 0 } }), 0);
    const int issue = module->GetHeadId();
    const double cost = headSum("KAUBA_SOETUS");
    EXPECT_GT(cost, 5 * 5.50); // between the opening stock's cost and the purchase's
    EXPECT_LT(cost, 5 * 6.10);
    ASSERT_EQ(module->PostLDok(), 0);
    const auto issued = entry(issue);
    ASSERT_EQ(issued.size(), 2u);
    // The entry in cents, the document's cost to the tenth of a cent.
    EXPECT_NEAR(issued.at(QStringLiteral("5000")), std::round(cost * 100) / 100, 1e-9);
    EXPECT_NEAR(issued.at(QStringLiteral("1510")), -std::round(cost * 100) / 100, 1e-9);
    EXPECT_DOUBLE_EQ(stock("KRUVI45"), screws + 35);
}

TEST_F(LDokDemo, AnEditIsANewVersionAndItsCancelBringsThePostedOneBack)
{
    QString code;
    ASSERT_GT(partner("KLIENT", &code), 0);
    const double before = stock("LAUD22");
    ASSERT_GT(make("MYYK", code, { { "LAUD22", 4, 0 } }), 0);
    const int first = module->GetHeadId();
    ASSERT_EQ(module->PostLDok(), 0);
    const double total = headSum("KOIK_KOKKU_VAL");

    const int second = module->EditLDok(false);
    ASSERT_GT(second, 0);
    EXPECT_NE(second, first);
    EXPECT_EQ(module->quLDokHead.FieldByName(QStringLiteral("VERSIOON"))->AsInteger(), 2);
    module->quLDokRead.First();
    cell("KOGUS").setAsFloat(9);
    if (module->quLDokRead.Editing()) module->quLDokRead.Post();
    EXPECT_GT(headSum("KOIK_KOKKU_VAL"), total);

    ASSERT_EQ(module->CancelLDok(), 0);
    EXPECT_EQ(module->GetHeadId(), first);
    EXPECT_EQ(module->GetLDokState(), 0);
    EXPECT_NEAR(headSum("KOIK_KOKKU_VAL"), total, 1e-9);
    EXPECT_EQ(committedState(second), -1);
    EXPECT_DOUBLE_EQ(stock("LAUD22"), before - 4);

    // Edited and confirmed again, the new version's entry replaces the old.
    const int third = module->EditLDok(false);
    ASSERT_GT(third, 0);
    module->quLDokRead.First();
    cell("KOGUS").setAsFloat(6);
    if (module->quLDokRead.Editing()) module->quLDokRead.Post();
    ASSERT_EQ(module->PostLDok(), 0);
    EXPECT_DOUBLE_EQ(stock("LAUD22"), before - 6);
    int entryState = -1;
    const auto e = entry(third, &entryState);
    EXPECT_EQ(entryState, 0);
    EXPECT_NEAR(sum(e), 0, 1e-9);
    EXPECT_NEAR(e.at(QStringLiteral("1200")), headSum("KOIK_KOKKU_VAL"), 1e-9);
    EXPECT_NE(committedState(first), 0);
}

// The process dies after the database confirmed the version and while the
// entry is being built, before anything of the confirmation is committed:
// the document is left as it was before, in its editing state, with no
// stock moved and no posted entry of it.
TEST_F(LDokDemo, AProcessKilledWhileConfirmingLeavesNoHalfDocument)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    QString code;
    ASSERT_GT(partner("KLIENT", &code), 0);
    const double before = stock("NAEL70");
    const int last
        = norvic.companyRows(QStringLiteral("SELECT COALESCE(MAX(L_DOK_HEAD_ID), 0) FROM L_DOK_HEAD"))[0][0]
              .toInt();
    EXPECT_EXIT(
        {
            make("MYYK", code, { { "NAEL70", 3, 0 } });
            TdmLDokDesktop *m = module.get();
            m->OnGetSystemVar = [m](const QString &, bool &found) {
                found = false;
                db::SqlStatement s(&m->trKanne);
                s.setSQL(QStringLiteral("SELECT STATE FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID = :ID"));
                s.ParamByName(QStringLiteral("ID")).setValue(m->GetHeadId());
                s.ExecQuery();
                if (!s.Eof() && s.AsInteger(0) == 0) ::kill(::getpid(), SIGKILL);
                return 0.0;
            };
            m->PostLDok();
            std::_Exit(0);
        },
        ::testing::KilledBySignal(SIGKILL), "");

    const auto docs = norvic.companyRows(
        QStringLiteral("SELECT L_DOK_HEAD_ID, STATE, KANDE_HEAD_ID FROM L_DOK_HEAD WHERE L_DOK_HEAD_ID > %1")
            .arg(last));
    ASSERT_EQ(docs.size(), 1);
    EXPECT_EQ(docs[0][1].toInt(), 5);
    EXPECT_EQ(norvic
                  .companyRows(
                      QStringLiteral("SELECT COUNT(*) FROM L_DOK_READ WHERE L_DOK_HEAD_ID = %1 AND STATE = 0")
                          .arg(docs[0][0].toInt()))[0][0]
                  .toInt(),
        0);
    EXPECT_DOUBLE_EQ(stock("NAEL70"), before);
    if (!docs[0][2].isNull()) {
        const auto entryState = norvic.companyRows(
            QStringLiteral("SELECT STATE FROM KANDE_HEAD WHERE HEAD_ID = %1").arg(docs[0][2].toInt()));
        ASSERT_EQ(entryState.size(), 1);
        EXPECT_NE(entryState[0][0].toInt(), 0);
    }
    // No posted entry without its valid document.
    EXPECT_EQ(norvic
                  .companyRows(QStringLiteral(
                      "SELECT COUNT(*) FROM KANDE_HEAD K WHERE K.STATE = 0 AND K.TEH_LIIK IN ('MYYK', 'OST', "
                      "'VALJ') AND NOT EXISTS (SELECT 1 FROM L_DOK_HEAD L WHERE L.KANDE_HEAD_ID = K.HEAD_ID "
                      "AND L.STATE = 0)"))[0][0]
                  .toInt(),
        0);
}

} // namespace
} // namespace ldokdemotest

namespace ldokdemotest
{
namespace
{

// The fee invoice of a reminder letter, made and cancelled through the
// document module the program installed for the letters.
TEST_F(LDokDemo, AReminderFeeInvoiceIsConfirmedWithItsOneRowAndCancelledWhole)
{
    const int customer = partner("KLIENT");
    ASSERT_GT(customer, 0);
    // The fee of the demo's letter kind: its transaction kind and article.
    const auto kind = norvic.companyRows(QStringLiteral(
        "SELECT TRIM(TEH_LIIK_KOOD), TRIM(ART_ID) FROM RES_MK_LIIGID WHERE RES_MK_LIIGID_ID = 'MK1'"));
    ASSERT_EQ(kind.size(), 1);
    const int headId = dmLaduMainData->MakeReminderDocument(kind[0][0].toString(), customer,
        QStringLiteral("Meeldetuletuse tasu"), kind[0][1].toString(), QStringLiteral("EUR"));
    ASSERT_GT(headId, 0);
    EXPECT_EQ(committedState(headId), 0);
    const auto heads = norvic.companyRows(
        QStringLiteral("SELECT PART_ID, SELGITUS, (SELECT COUNT(*) FROM L_DOK_READ R WHERE R.L_DOK_HEAD_ID = "
                       "H.L_DOK_HEAD_ID), (SELECT SUM(KOGUS) FROM L_DOK_READ R WHERE R.L_DOK_HEAD_ID = "
                       "H.L_DOK_HEAD_ID), H.KOIK_KOKKU_VAL, (SELECT SUM(V.DOK_SUMMA) FROM RES_VOLAD V "
                       "WHERE V.ALUSDOK_LIIK = 2 AND V.ALUSDOK_ID = H.L_DOK_HEAD_ID) FROM L_DOK_HEAD H "
                       "WHERE L_DOK_HEAD_ID = %1")
            .arg(headId));
    ASSERT_EQ(heads.size(), 1);
    EXPECT_EQ(heads[0][0].toInt(), customer);
    EXPECT_EQ(heads[0][1].toString(), QStringLiteral("Meeldetuletuse tasu"));
    EXPECT_EQ(heads[0][2].toInt(), 1);
    EXPECT_DOUBLE_EQ(heads[0][3].toDouble(), 1);
    // The fee is billed: the invoice has its total and the customer owes it.
    EXPECT_GT(heads[0][4].toDouble(), 0);
    EXPECT_NEAR(heads[0][5].toDouble(), heads[0][4].toDouble(), 0.005);

    dmLaduMainData->CancelReminderDocument(headId);
    EXPECT_EQ(committedState(headId), 2);
    int entryState = -1;
    entry(headId, &entryState);
    EXPECT_NE(entryState, 0) << "the cancelled invoice's entry still counts";
}

} // namespace
} // namespace ldokdemotest
